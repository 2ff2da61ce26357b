/*
 * Turns the time-of-day fields of a competitor's runs into edit texts and back, applies the status
 * rules, and writes the edited copy back. EditTimeOfDayInSlot hands a copy to the editor, which
 * works on it through TodEditModel. Open takes that copy and records an audit key per run. Texts
 * and radio choices are then applied to TODComp, and the status rules have to come after them
 * because they read the stored status and times. AddAuditLinesAtOK compares fresh keys with those
 * from Open, so it belongs before the copy is returned for writing.
 */
#include "timing/screens/logic/TodEdit.h"

#include "core/ChangeStamps.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RunRecords.h"
#include "core/TimeTexts.h"
#include "scoring/AuditLines.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/SpeedTraps.h"

const QString TodDNSClearText =
    QStringLiteral("To set as a DNS all other fields should be cleared.\r\rClear now?");
const QString TodNoTimeText = QStringLiteral("Cannot set to 'Time' without a start and finish.");
const QString TodDNFClearText =
    QStringLiteral("To set as a DNF the finish field should be cleared.\r\rClear now?");
const QString TodQuickEntryHelpText = QStringLiteral(
    "Time of day information may be entered to the microsecond\r"
    "based on a 24 hour clock using the format hh:mm:ss.xxxxxx\r"
    "or a subset of that.\r"
    "Examples:    15:23:41.7729   or   8:12:9.77\r"
    "\r"
    "This is difficult for data entry so the software will fill\r"
    "in the colons if missing, giving a valid format of\r"
    "hhmmss.xxxx or a subset\r"
    "Examples:    152341.7729   is equivalent to 15:23:41.7729\r"
    "                        81209.77    is equivalent to 8:12:09.77\r"
    "\r"
    "If the point (.) is omitted it is assumed to be a time of\r"
    "day to 1/100 of a second (such as off a simple stopwatch)\r"
    "in the format hhmmsshh or a subset\r"
    "Examples:   15234177  is equivalent to 15:23:41.77\r"
    "                   8120977   is equivalent to 8:12:09.77"
);

namespace {

constexpr char Unit[] = "TODEdit";

// Status codes of the radio's items, in item order.
constexpr std::array<int, 6> RadioCodes = {6, 0, 1, 2, 4, 5};

// Builds one entry per edit: 20 for run 1, which has six intermediates, and 17 each for runs 2 and
// 3, which have three. The push order is the order callers see, so moving an add call reorders the
// table.
std::vector<TodField> BuildFields()
{
    // Paste buttons of start, intermediates 1..6, finish, trap starts 1..3
    // and trap ends 1..3, per run (0: the run has no such edit).
    struct PasteRow {
        int start;
        std::array<int, 6> ints;
        int finish;
        std::array<int, 3> trapStarts;
        std::array<int, 3> trapEnds;
    };
    // The button numbers follow no formula: the trap starts of run 2 are 20, 23, 26 and its ends
    // 21, 24, 25. They are therefore written out instead of being counted up.
    const std::array<PasteRow, 3> paste = {{
        {1, {2, 3, 4, 5, 6, 7}, 8, {9, 10, 11}, {12, 13, 14}},
        {15, {16, 17, 18, 0, 0, 0}, 19, {20, 23, 26}, {21, 24, 25}},
        {27, {28, 29, 30, 0, 0, 0}, 31, {32, 34, 37}, {33, 35, 36}},
    }};
    std::vector<TodField> fields;
    for (int r = 1; r <= 3; ++r) {
        const PasteRow& p = paste[r - 1];
        const QString run = QStringLiteral("Run%1").arg(r);
        auto add = [&](TodFieldKind kind, int index, int button, const QString& name) {
            fields.push_back({r, kind, index, button, run + name});
        };
        add(TodFieldKind::Start, 0, p.start, QStringLiteral("StartEdit"));
        // Stopping at 3 for runs 2 and 3 keeps the zero entries of their rows from becoming
        // fields.
        const int ints = r == 1 ? 6 : 3;
        for (int k = 1; k <= ints; ++k)
            add(TodFieldKind::Intermediate, k, p.ints[k - 1], QStringLiteral("Int%1Edit").arg(k));
        add(TodFieldKind::Finish, 0, p.finish, QStringLiteral("FinishEdit"));
        for (int t = 1; t <= 3; ++t)
            add(TodFieldKind::SpeedStart, t, p.trapStarts[t - 1], QStringLiteral("Speed%1StartEdit").arg(t));
        for (int t = 1; t <= 3; ++t)
            add(TodFieldKind::SpeedEnd, t, p.trapEnds[t - 1], QStringLiteral("Speed%1EndEdit").arg(t));
        add(TodFieldKind::HandStart, 0, 0, QStringLiteral("HandStart"));
        add(TodFieldKind::HandFinish, 0, 0, QStringLiteral("HandFini"));
        add(TodFieldKind::HandElapsed, 0, 0, QStringLiteral("HandElapsed"));
        add(TodFieldKind::SysBStart, 0, 0, QStringLiteral("SysBStart"));
        add(TodFieldKind::SysBFinish, 0, 0, QStringLiteral("SysBFini"));
        add(TodFieldKind::SysBElapsed, 0, 0, QStringLiteral("SysBElapsed"));
    }
    return fields;
}

}  // namespace

// ---------------------------------------------------------------- fields

const std::vector<TodField>& TodFields()
{
    // Built on the first call and kept until the program ends, so references to the table and its
    // entries stay valid.
    static const std::vector<TodField> fields = BuildFields();
    return fields;
}

// Returns a reference into run itself, so assigning to the result changes the run. Index is used
// directly as the subscript: intermediate 1 is element 1, not element 0.
int64_t& TodFieldValue(TimeType& run, const TodField& field)
{
    switch (field.Kind) {
    case TodFieldKind::Start:
        return run.MicroStart;
    case TodFieldKind::Intermediate:
        return run.MicroInterval[field.Index];
    case TodFieldKind::Finish:
        return run.MicroFinish;
    case TodFieldKind::SpeedStart:
        return run.MicroStartOfSpeed[field.Index];
    case TodFieldKind::SpeedEnd:
        return run.MicroEndOfSpeed[field.Index];
    case TodFieldKind::HandStart:
        return run.Alt1Start;
    case TodFieldKind::HandFinish:
        return run.Alt1Fini;
    case TodFieldKind::HandElapsed:
        return run.Alt1Elapsed;
    case TodFieldKind::SysBStart:
        return run.Alt2Start;
    case TodFieldKind::SysBFinish:
        return run.Alt2Fini;
    case TodFieldKind::SysBElapsed:
        return run.Alt2Elapsed;
    }
    // Reached only by a Kind outside the enum; it gives such a value a valid reference to return.
    return run.MicroStart;
}

int64_t TodFieldValue(const TimeType& run, const TodField& field)
{
    // Casting const away lets both overloads share one switch. The value is only read and returned
    // as a copy, so the const run is not changed.
    return TodFieldValue(const_cast<TimeType&>(run), field);
}

QString TodFieldText(int64_t micro) { return FormatMicroseconds(micro, 15).trimmed(); }

int64_t ParseTODField(QString& text, int64_t current)
{
    // Blanks alone count as empty: the edit loses them and the field becomes 0, which the rules
    // and labels treat as no time.
    if (text.trimmed().isEmpty()) {
        text.clear();
        return 0;
    }
    int64_t micro = 0;
    if (ParseTimeOfDayText(text, micro))
        return micro;
    return current;
}

// ---------------------------------------------------------------- status radio

int TodStatusOfRadio(int index)
{
    // The range is checked while index is still signed; after the cast, -1 would be a huge
    // subscript.
    if (index < 0 || index >= static_cast<int>(RadioCodes.size()))
        return 0;
    return RadioCodes[static_cast<size_t>(index)];
}

int TodRadioOfStatus(int status)
{
    for (size_t i = 0; i < RadioCodes.size(); ++i)
        if (RadioCodes[i] == status)
            return static_cast<int>(i);
    // Item 1 is DNS, so the mapping does not always survive a round trip: status 9 gives item 1,
    // which gives status 0. AuditKey uses that difference to recognise such codes.
    return 1;
}

// ---------------------------------------------------------------- status rules

TodRuleStep TodStatusRule(int status, int64_t start, int64_t finish)
{
    switch (status) {
    case 0:
        if (start != 0)
            return {TodRuleAction::AskClearRun, 0};
        break;
    case 1:
        // With a nonzero start, the second test also catches a missing finish, since 0 is below
        // any positive start. The new status depends on the start alone: start 500 with finish 400
        // gives 2, and start 0 gives 0 whatever the finish.
        if (start == 0 || start >= finish)
            return {TodRuleAction::RefuseTime, start != 0 ? 2 : 0};
        break;
    case 2:
        if (finish != 0)
            return {TodRuleAction::AskClearFinish, 2};
        break;
    default:
        break;
    }
    // NewStatus merely repeats the status here; RunTodStatusRules reads it only for RefuseTime.
    return {TodRuleAction::None, status};
}

void RunTodStatusRules(TimeType& run)
{
    // A refused TIME changes the status, and the rules of the new status run
    // once more; no rule changes a status it has just set, so two passes do.
    for (int pass = 0; pass < 2; ++pass) {
        const TodRuleStep step = TodStatusRule(run.Status, run.MicroStart, run.MicroFinish);
        switch (step.Action) {
        case TodRuleAction::None:
            return;
        case TodRuleAction::AskClearRun:
            // Answering No leaves both the times and the DNS status in place.
            if (Prompt().Confirm(TodDNSClearText))
                ClearRunKeepAudit(run);
            return;
        case TodRuleAction::AskClearFinish:
            if (Prompt().Confirm(TodDNFClearText))
                run.MicroFinish = 0;
            return;
        case TodRuleAction::RefuseTime:
            Prompt().Warning(TodNoTimeText);
            // The break leaves the switch, not the loop, so the new status gets its own pass. With
            // start 500 and finish 400 the second pass asks to clear the finish; with finish 0 it
            // ends without a question.
            run.Status = step.NewStatus;
            break;
        }
    }
}

// ---------------------------------------------------------------- labels

QString TodIntermediateLabel(const CompetitorType& comp, int run, int k)
{
    // GetRunTime takes run and intermediate in one number: intermediate 3 of run 2 is 23. The bare
    // run number, as in TodFinishLabel, asks for the run time.
    const int ms = GetRunTime(comp, 10 * run + k);
    return ms == 0 ? QString() : FormatMillisecondsThousandths(ms, 12);
}

QString TodFinishLabel(const CompetitorType& comp, int run)
{
    const TimeType& t = comp.Time[run];
    if (t.MicroStart == 0 || t.MicroFinish <= t.MicroStart)
        return QString();
    const int ms = GetRunTime(comp, run);
    return ms == 0 ? QString() : FormatMillisecondsAt(ms, 12, RaceTimePrecision());
}

QString TodSpeedLabel(const TimeType& run, int trap)
{
    const QString speed = SpeedTrapSpeedWithUnit(run, trap);
    // The literal must match the no-speed text of SpeedTrapSpeedWithUnit blank for blank;
    // otherwise an unused trap would show the question mark instead of staying empty.
    if (speed != QLatin1String("    ? "))
        return speed;
    const bool timed = run.MicroStartOfSpeed[trap] != 0 || run.MicroEndOfSpeed[trap] != 0;
    return timed ? speed : QString();
}

QString TodCompetitorLabel(const CompetitorType& comp) { return comp.Bib + QStringLiteral("    ") + comp.Name; }

QString TodAuditButtonText(const TimeType& run, int runNumber)
{
    static const std::array<const char*, 3> names = {"1st", "2nd", "3rd"};
    // A run number outside 1..3 is labelled as the first run, which keeps the subscript inside
    // names.
    const int i = runNumber >= 1 && runNumber <= 3 ? runNumber - 1 : 0;
    return QString::fromLatin1(names[static_cast<size_t>(i)]) + QStringLiteral(" Run Audit (") +
           QString::number(CountAuditLines(run)) + QLatin1Char(')');
}

// ---------------------------------------------------------------- the working copy

void TodEditModel::Open(const CompetitorType& comp, int runs)
{
    // TODComp has to be set before the loop below, because AuditKey reads it. Keys are taken for
    // all three runs even when two columns are shown.
    TODComp = comp;
    Runs = runs == 2 ? 2 : 3;
    // Forgets clicks from an earlier Open, which would otherwise let ApplyRunChoices overwrite a
    // status the operator had not touched.
    picked_ = {};
    for (int r = 1; r <= 3; ++r)
        original_[static_cast<size_t>(r - 1)] = AuditKey(r);
}

void TodEditModel::ApplyText(const TodField& field, QString& text)
{
    if (field.Run > Runs)
        return;
    // The reference serves as both the fallback for the parser and the place the result goes, so a
    // refused text leaves the field unchanged.
    int64_t& value = TodFieldValue(TODComp.Time[field.Run], field);
    value = ParseTODField(text, value);
}

void TodEditModel::ApplyRunChoices(int run, int radioIndex, bool fromEET)
{
    if (run < 1 || run > Runs)
        return;
    TimeType& t = TODComp.Time[run];
    // StatusClicked must come first for a new choice to be stored. FromEET below is stored without
    // that condition.
    if (picked_[static_cast<size_t>(run - 1)])
        t.Status = TodStatusOfRadio(radioIndex);
    t.FromEET = fromEET;
}

void TodEditModel::StatusClicked(int run)
{
    if (run >= 1 && run <= 3)
        picked_[static_cast<size_t>(run - 1)] = true;
}

bool TodEditModel::StatusPicked(int run) const
{
    return run >= 1 && run <= 3 && picked_[static_cast<size_t>(run - 1)];
}

void TodEditModel::RunStatusRules(int run)
{
    if (run < 1 || run > Runs)
        return;
    RunTodStatusRules(TODComp.Time[run]);
}

QString TodEditModel::AuditKey(int run) const
{
    const int status = TODComp.Time[run].Status;
    const int radio = TodRadioOfStatus(status);
    QString key = TodFinishLabel(TODComp, run) + QString::number(radio);
    // Without the suffix, replacing status 9 by DNS would go unnoticed, as both show item 1. The
    // key ends in "1/9" before and "1" after, so the run gets its audit line.
    if (TodStatusOfRadio(radio) != status)
        key += QLatin1Char('/') + QString::number(status);
    return key;
}

void TodEditModel::AddAuditLinesAtOK()
{
    // An edit that leaves label and status alike, such as a changed trap time, adds no line. The
    // keys in original_ are not refreshed, so a second call would add the same lines again.
    for (int r = 1; r <= 3; ++r)
        if (AuditKey(r) != original_[static_cast<size_t>(r - 1)])
            AddAuditLine(TODComp.Time[r], RunResultWithDSQReason(TODComp, r), QString::fromLatin1(AuditSourceTODEdit));
}

// ---------------------------------------------------------------- opening contract

TodEditOutcome EditTimeOfDayInSlot(SexType& half, int slot, const TodEditorCall& editor)
{
    try {
        // A full copy, not a reference: its ChangeStamp must still hold the value from before the
        // editor ran when it is compared below.
        const CompetitorType copy = half.Comps[slot];
        const std::optional<CompetitorType> edited = editor(copy);
        if (!edited)
            return TodEditOutcome::Cancelled;
        // Looked up only after the editor returns, so the stamp comparison sees the competitor as
        // it is now.
        CompetitorType& comp = half.Comps[slot];
        if (!WriteBackIfUnchanged(comp, copy.ChangeStamp, *edited))
            return TodEditOutcome::DroppedStale;
        // Stamped only after a successful write, so a dropped edit does not mark the competitor as
        // changed.
        StampCompetitorChange(comp);
        return TodEditOutcome::Written;
    }
    LOG_CATCH(Unit, 1)
    return TodEditOutcome::Cancelled;
}
