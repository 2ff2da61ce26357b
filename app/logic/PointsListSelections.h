#pragma once
// The main window's points-list selectors and the race half's choices: which
// of the half's list arrays a race kind uses, which selectors show and store
// which entries, when a new choice asks about reloading the competitors, and
// what reloading tells the user.

#include <QString>
#include <QStringList>

#include "core/RaceRecords.h"

// The kinds that decide the list array, first match wins in this order.
enum class PointsListKind { Para, Alpine, CrossCountry, Snowboard, Masters, Freeski, None };
PointsListKind PointsListKindOf(const HeaderDataType& header);

// The texts of the six selectors.
struct PointsListSelectorTexts {
    QString NationalMen;    // PointsListUSSAMenCombo
    QString NationalWomen;  // PointsListUSSAWomenCombo
    QString FISMen;         // PointsListFISMenCombo
    QString FISWomen;       // PointsListFISWomenCombo
    QString Officials;      // PointsListOfficialsCombo
    QString Para;           // ParaPointsListDropDown
    bool operator==(const PointsListSelectorTexts&) const = default;
};

// The half's choices into the texts of the selectors its kind uses; the
// others keep their texts. An alpine race shows the program-wide officials
// choice (the defaults' SeedListUsed entry 5).
void ShowPointsListSelections(const NonCompType& nonComp, const FFactorsDataType& defaultsFactors,
                              PointsListSelectorTexts& texts);
// The mirror image: the texts of the selectors the kind uses into the same
// entries; an alpine race's national men entry only when its text, trimmed,
// is not empty, and its officials text into the half's own entry 5.
void StorePointsListChoices(NonCompType& nonComp, const PointsListSelectorTexts& texts);

// A new officials choice: alpine, masters and snowboard races store it in
// the half's entry 5 and in the defaults' entry 5 of the same array; other
// kinds store it nowhere (false).
bool StoreOfficialsChoice(NonCompType& nonComp, FFactorsDataType& defaultsFactors, const QString& text);

// After a new national or FIS choice: ask about reloading when the half has
// competitors and the current sex's text of that pair is not "none".
bool ReloadQuestionNeeded(int numberComps, int sex, const QString& menText, const QString& womenText);
inline const QString ReloadFromPointsListsQuestion = QStringLiteral(
    "Reload from Points Lists?\r\rThere are already competitors for this race !\rFor those competitors to use "
    "the points from the\rnewly selected list you may take the option to\r'Reload from Points Lists' from the "
    "'Other\rOptions' menu on the Competitors Tab, or click\r'Yes' below to do it now...");

// "Reload Points from Points Lists": its message when neither list holds
// entries (nothing is changed then), and its closing box: "Finished", the
// list that was not loaded (its points were left as they were), and the bibs
// whose points were not found.
inline const QString NoPointsListLoadedText = QStringLiteral(
    "Neither the national nor the FIS points list is loaded.\r\rChoose the points lists for this race on the "
    "'Factors / Lists...' tab; nothing was changed.");
QString ReloadFinishedText(const QStringList& misses, bool nationalNotLoaded, bool fisNotLoaded);
