#pragma once
// Block edit: the same values set on every competitor of a block of slots of
// the current half. A blank text leaves a field unchanged, "*" clears it, any
// other text sets it. Every text is checked once before any competitor
// changes, so a refused value changes nothing.

#include <QString>

#include <QStringList>
#include <cstdint>
#include "competitors/logic/AmountPaid.h"

#include "core/RaceRecords.h"

// The texts of the window's controls. Hidden controls give empty texts.
struct BlockEditTexts {
    QString Team;
    QString Club;
    QString CompClass;
    QString Sex;  // taken untrimmed
    QString Distance;
    QString XCSeed;
    QString AmountPaid;
    QString Notes;
    QString PublishedStart;
    QString ActualStart;  // the first-run result at alpine level A or M
    QString Run2Start;
    QString Heat;
    QString Custom1;
    QString Custom2;
    QString USCSAClass;
};

// Which controls show for the half, and the first-run field's caption.
struct BlockEditLayout {
    bool Distance = false;
    bool XCSeed = false;
    bool PublishedStart = false;
    bool ActualStart = false;
    bool Run2Start = false;
    bool Heat = false;
    bool USCSAClass = false;
    QString ActualStartCaption;
};
BlockEditLayout BlockEditLayoutFor(const HeaderDataType& header);

// An alpine race of level A or M: the first-run field is a status.
bool BlockEditRunStatusMode(const HeaderDataType& header);

QString BlockEditCaption(int count);
QString BlockEditCountText(int count);

// The distinct non-empty teams, clubs and classes of the half, in the order met.
QStringList DistinctTeams(const SexType& half);
QStringList DistinctClubs(const SexType& half);
QStringList DistinctClasses(const SexType& half);

// The sex field on leaving it: upper-cased; anything but M, F or * emptied.
QString SexExitText(const QString& text);

// What the block edit does with one field.
enum class BlockAction { Keep, Clear, Set };

// The checked values of a block edit.
struct BlockEditPlan {
    BlockAction Team = BlockAction::Keep, Club = BlockAction::Keep, CompClass = BlockAction::Keep,
                Sex = BlockAction::Keep, Distance = BlockAction::Keep, XCSeed = BlockAction::Keep,
                AmountPaid = BlockAction::Keep, Notes = BlockAction::Keep, PublishedStart = BlockAction::Keep,
                ActualStart = BlockAction::Keep, Run1Status = BlockAction::Keep, Run2Start = BlockAction::Keep,
                Heat = BlockAction::Keep, Custom1 = BlockAction::Keep, Custom2 = BlockAction::Keep,
                USCSAClass = BlockAction::Keep;
    QString TeamText, ClubText, ClassText, XCSeedText, NotesText, Custom1Text, Custom2Text, USCSAClassText;
    QChar SexChar, HeatChar;
    int32_t DistanceValue = 0;
    int32_t AmountPaidValue = 0;
    int32_t PublishedStartMs = 0;
    int64_t ActualStartMicro = 0;
    int32_t Run1StatusValue = 0;
    int64_t Run2StartMicro = 0;
};

// Checks every text once. The texts come back trimmed (times in their normal
// form, the sex untrimmed) for the window to show. A refused text shows one
// warning (the time parsers' own) and gives false; the plan is then unused.
bool CheckBlockEdit(const HeaderDataType& header, BlockEditTexts& texts, BlockEditPlan& plan);

// Stamps each competitor of slots first..last changed and applies the plan,
// field by field in the window's order.
void ApplyBlockEdit(SexType& half, int first, int last, const BlockEditPlan& plan);
