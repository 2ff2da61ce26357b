/*
 * Sets the same values on a whole block of competitors in two steps. CheckBlockEdit turns the
 * window's texts into a plan of actions and values, tidying the texts on the way; ApplyBlockEdit
 * then writes that plan to the slots and parses nothing itself. It must be given only a plan whose
 * check returned true, since a refused check leaves the plan half filled. BlockEditRunStatusMode
 * decides for both the layout and the check whether the first-run text is a time or a result.
 */
#include "competitors/logic/BlockEdit.h"

#include "competitors/logic/AmountPaid.h"

#include <limits>

#include "core/ChangeStamps.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/RunTimes.h"

namespace {

// Stored as the amount when the text reads "Comp"; it is the largest value a 32-bit field holds.
constexpr int32_t CompAmount = 2147483647;
const QString Star = QStringLiteral("*");

bool FitsInt32(int64_t v)
{
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// A plain text field: Keep when blank, Clear for "*", else Set.
BlockAction TextAction(QString& text, QString& value)
{
    // Trimming in place lets the window show the tidied text. The value is written only for Set,
    // so for Keep and Clear it stays as it was.
    text = TrimText(text);
    if (text.isEmpty())
        return BlockAction::Keep;
    if (text == Star)
        return BlockAction::Clear;
    value = text;
    return BlockAction::Set;
}

template <typename Field>
void ApplyText(BlockAction action, Field& field, const QString& value)
{
    if (action == BlockAction::Clear)
        field.clear();
    else if (action == BlockAction::Set)
        field = value;
}

// The value and its cleared form must have the very same type or the template does not deduce,
// which is why the callers write int32_t{0}, int64_t{0} or a QChar. Keep matches neither branch.
template <typename Field, typename Value>
void ApplyValue(BlockAction action, Field& field, Value value, Value cleared)
{
    if (action == BlockAction::Clear)
        field = cleared;
    else if (action == BlockAction::Set)
        field = value;
}

// Values are compared exactly, so "Alpine" and "ALPINE" are listed separately. The member pointer
// picks the field, letting teams, clubs and classes share one loop.
QStringList Distinct(const SexType& half, QString CompetitorType::*field)
{
    QStringList values;
    for (int i = 1; i <= half.NumberComps; ++i) {
        const QString& v = half.Comps[i].*field;
        if (!v.isEmpty() && !values.contains(v))
            values << v;
    }
    return values;
}

}  // namespace

bool BlockEditRunStatusMode(const HeaderDataType& header)
{
    return IsAlpineRace(header) && (header.RaceLevel == QLatin1Char('A') || header.RaceLevel == QLatin1Char('M'));
}

BlockEditLayout BlockEditLayoutFor(const HeaderDataType& header)
{
    BlockEditLayout layout;
    const bool statusMode = BlockEditRunStatusMode(header);
    layout.Distance = header.XC;
    layout.XCSeed = header.XC;
    layout.PublishedStart = header.XC;
    // One control serves both uses, a start time for XC and a first-run result in status mode,
    // which is why its caption is chosen below.
    layout.ActualStart = header.XC || statusMode;
    layout.Run2Start = header.XC && header.XCRaceType == 3;
    layout.Heat =
        (header.Snowboard || header.Freestyle) && (IsHalfPipe(header) || IsSlopestyle(header) || IsBigAir(header));
    layout.USCSAClass = header.USCSAEvent;
    layout.ActualStartCaption = statusMode ? QStringLiteral("1st Run Result") : QStringLiteral("Actual Start Time");
    return layout;
}

QString BlockEditCaption(int count)
{
    return QStringLiteral("Block Edit - ") + QString::number(count) + QStringLiteral(" competitors");
}

QString BlockEditCountText(int count)
{
    return QStringLiteral("Changes apply to all ") + QString::number(count) +
           QStringLiteral(" competitors in the block");
}

QStringList DistinctTeams(const SexType& half) { return Distinct(half, &CompetitorType::Team); }
QStringList DistinctClubs(const SexType& half) { return Distinct(half, &CompetitorType::ClubQuota); }
QStringList DistinctClasses(const SexType& half) { return Distinct(half, &CompetitorType::CompClass); }

QString SexExitText(const QString& text)
{
    // Not trimmed, so "m" gives "M" but " M" is emptied.
    const QString t = text.toUpper();
    if (t == QStringLiteral("M") || t == QStringLiteral("F") || t == Star)
        return t;
    return QString();
}

bool CheckBlockEdit(const HeaderDataType& header, BlockEditTexts& texts, BlockEditPlan& plan)
{
    try {
        // Starting from a fresh plan leaves each field at Keep unless its text below says
        // otherwise.
        plan = BlockEditPlan();
        plan.Team = TextAction(texts.Team, plan.TeamText);
        plan.Club = TextAction(texts.Club, plan.ClubText);
        plan.CompClass = TextAction(texts.CompClass, plan.ClassText);

        texts.Sex = SexExitText(texts.Sex);
        if (!TrimText(texts.Sex).isEmpty()) {
            // SexExitText leaves one character or none, so the first character is the whole text.
            // For "*" the stored character goes unused, because the action is Clear.
            plan.Sex = texts.Sex == Star ? BlockAction::Clear : BlockAction::Set;
            plan.SexChar = texts.Sex.at(0);
        }

        texts.Distance = TrimText(texts.Distance);
        if (texts.Distance == Star) {
            plan.Distance = BlockAction::Clear;
        } else if (!texts.Distance.isEmpty()) {
            // Up to 18 digits fit 64 bits, so longer numbers are refused unread; 3000000000 is
            // read and then fails the 32-bit test.
            const bool tooLong = IsAllDigits(texts.Distance) && texts.Distance.size() > 18;
            const int64_t distance = tooLong ? 0 : StrToInt64Safe(texts.Distance);
            if (tooLong || !FitsInt32(distance)) {
                Prompt().Warning(QStringLiteral("'") + texts.Distance +
                                 QStringLiteral("' is too big for the Distance"));
                return false;
            }
            plan.Distance = BlockAction::Set;
            plan.DistanceValue = static_cast<int32_t>(distance);
        }

        plan.XCSeed = TextAction(texts.XCSeed, plan.XCSeedText);

        // "*" comes back from the exit text as "0.00", so it sets the amount to 0 instead of
        // taking a Clear path. A number too big comes back as typed, and AmountHundredths then
        // refuses it with the warning below.
        texts.AmountPaid = TrimText(AmountPaidExitText(texts.AmountPaid, QStringLiteral("BlockEdit.pas"), 1));
        if (!texts.AmountPaid.isEmpty()) {
            plan.AmountPaid = BlockAction::Set;
            if (texts.AmountPaid == QStringLiteral("Comp")) {
                plan.AmountPaidValue = CompAmount;
            } else if (!AmountHundredths(texts.AmountPaid, plan.AmountPaidValue)) {
                Prompt().Warning(QStringLiteral("'") + texts.AmountPaid +
                                 QStringLiteral("' is too big for the Amount Paid"));
                return false;
            }
        }

        plan.Notes = TextAction(texts.Notes, plan.NotesText);

        texts.PublishedStart = TrimText(texts.PublishedStart);
        if (texts.PublishedStart == Star) {
            plan.PublishedStart = BlockAction::Clear;
        } else if (!texts.PublishedStart.isEmpty()) {
            if (!ParseTimeText(texts.PublishedStart, plan.PublishedStartMs))
                return false;
            plan.PublishedStart = BlockAction::Set;
        }

        texts.ActualStart = TrimText(texts.ActualStart);
        // In this mode the text names a result: "dnf2" sets status 8. Any other text, "*"
        // included, gives 0 and leaves both the status and the start time at Keep.
        if (BlockEditRunStatusMode(header)) {
            const QString code = texts.ActualStart.toUpper();
            const int status = code == QStringLiteral("NPS2")   ? 10
                               : code == QStringLiteral("DNS2") ? 7
                               : code == QStringLiteral("DNF2") ? 8
                               : code == QStringLiteral("DSQ2") ? 9
                                                                : 0;
            if (status != 0) {
                plan.Run1Status = BlockAction::Set;
                plan.Run1StatusValue = status;
            }
        } else if (texts.ActualStart == Star) {
            plan.ActualStart = BlockAction::Clear;
        } else if (!texts.ActualStart.isEmpty()) {
            if (!ParseMicroTimeText(texts.ActualStart, plan.ActualStartMicro))
                return false;
            plan.ActualStart = BlockAction::Set;
        }

        texts.Run2Start = TrimText(texts.Run2Start);
        if (texts.Run2Start == Star) {
            plan.Run2Start = BlockAction::Clear;
        } else if (!texts.Run2Start.isEmpty()) {
            if (!ParseMicroTimeText(texts.Run2Start, plan.Run2StartMicro))
                return false;
            plan.Run2Start = BlockAction::Set;
        }

        texts.Heat = TrimText(texts.Heat);
        if (!texts.Heat.isEmpty()) {
            plan.Heat = texts.Heat == Star ? BlockAction::Clear : BlockAction::Set;
            plan.HeatChar = texts.Heat.at(0);
        }

        plan.Custom1 = TextAction(texts.Custom1, plan.Custom1Text);
        plan.Custom2 = TextAction(texts.Custom2, plan.Custom2Text);

        texts.USCSAClass = TrimText(texts.USCSAClass);
        if (!texts.USCSAClass.isEmpty()) {
            plan.USCSAClass = BlockAction::Set;
            plan.USCSAClassText = texts.USCSAClass;
        }
        return true;
    }
    LOG_CATCH("BlockEdit.pas", 2)
    return false;
}

void ApplyBlockEdit(SexType& half, int first, int last, const BlockEditPlan& plan)
{
    try {
        // The slots are used as given, so first must be at least 1 and last no more than
        // NumberComps.
        for (int i = first; i <= last; ++i) {
            CompetitorType& c = half.Comps[i];
            // The stamp is set even when the plan is all Keep.
            StampCompetitorChange(c);
            ApplyText(plan.Team, c.Team, plan.TeamText);
            ApplyText(plan.Club, c.ClubQuota, plan.ClubText);
            ApplyText(plan.CompClass, c.CompClass, plan.ClassText);
            ApplyValue(plan.Sex, c.MastersSex, plan.SexChar, QChar(QLatin1Char(' ')));
            ApplyValue(plan.Distance, c.Distance, plan.DistanceValue, int32_t{0});
            ApplyText(plan.XCSeed, c.XCSeed, plan.XCSeedText);
            ApplyValue(plan.AmountPaid, c.AmountPaid, plan.AmountPaidValue, int32_t{0});
            ApplyText(plan.Notes, c.Notes, plan.NotesText);
            ApplyValue(plan.PublishedStart, c.Time[1].AssStart, plan.PublishedStartMs, int32_t{0});
            ApplyValue(plan.ActualStart, c.Time[1].MicroStart, plan.ActualStartMicro, int64_t{0});
            // CheckBlockEdit sets either this status or the start time above, never both.
            if (plan.Run1Status == BlockAction::Set)
                SetRunStatus(c, 1, plan.Run1StatusValue);
            ApplyValue(plan.Run2Start, c.Time[2].MicroStart, plan.Run2StartMicro, int64_t{0});
            // The heat shares MastersSex with the sex and is applied later, so it wins when both
            // are set. Clearing it writes a null character, where clearing the sex writes a blank.
            ApplyValue(plan.Heat, c.MastersSex, plan.HeatChar, QChar());
            ApplyText(plan.Custom1, c.Custom[1], plan.Custom1Text);
            ApplyText(plan.Custom2, c.Custom[2], plan.Custom2Text);
            if (plan.USCSAClass == BlockAction::Set) {
                // Classes A and B go only to competitors with a USCSANumber; the others in the
                // block keep their class. Any other class text reaches the whole block.
                const bool needsNumber =
                    plan.USCSAClassText == QStringLiteral("A") || plan.USCSAClassText == QStringLiteral("B");
                if (!needsNumber || !c.USCSANumber.isEmpty())
                    c.USCSAClass = plan.USCSAClassText;
            }
        }
    }
    LOG_CATCH("BlockEdit.pas", 3)
}
