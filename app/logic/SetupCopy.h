#pragma once
// Copying a race half's set-up from the other half: what each copy button of
// the set-up sheets takes from the other half and what it leaves alone. The
// window asks the questions, runs the copy and refreshes.

#include <QString>
#include <vector>

#include "core/RaceRecords.h"

// The header sheet's copy: the header fields the button takes (the race
// codes, penalties, speed traps, second course, overriding points range,
// judges, jury, report graphics and ACA officials stay), with the
// homologation numbers of the three runs.
void CopyHeaderFromOtherHalf(NonCompType& current, const NonCompType& other);
// The factors the header copy compares before it asks about the factors:
// FNumber, USSAMaxSeed and FISMaxSeed 1..10, CategoryAdder 1..4.
bool FactorsDiffer(const FFactorsDataType& a, const FFactorsDataType& b);
// The whole officials record, the judges, their functions and the head
// judge; the jury and the ACA officials stay.
void CopyOfficialsFromOtherHalf(NonCompType& current, const NonCompType& other);
// The ACA officials' count and all their entries.
void CopyACAOfficialsFromOtherHalf(NonCompType& current, const NonCompType& other);
// Weather, snow, temperatures and, for each of the three runs, the start
// time, gates, direction changes and the ten forerunners (names and
// numbers); homologation, minimum times, referee fields and forerunners'
// times stay.
void CopyRunDataFromOtherHalf(NonCompType& current, const NonCompType& other);
// The live results settings but the race type, sex, start time, the
// registration and the display options.
void CopyLiveResultsFromOtherHalf(NonCompType& current, const NonCompType& other);
// The whole factors record (the points-list choices included).
void CopyFactorsFromOtherHalf(NonCompType& current, const NonCompType& other);

// A per-person copy button: the fields it sets and the texts they get from
// the other half. Empty for a name that is no copy button.
struct FieldText {
    QString Field;  // object name of the control
    QString Text;
    bool operator==(const FieldText&) const = default;
};
std::vector<FieldText> PersonCopyFields(const QString& button, const NonCompType& other);
// The 21 per-person copy buttons, in the sheet's order.
const std::vector<QString>& PersonCopyButtons();
