#pragma once
// The rules of the time-of-day editor ("Time of Day / Intermediate / Speed
// Trap Edit"): the fields of a run as texts and back, the status radio, the
// status rules with their questions, the labels beside the fields, the audit
// lines added at OK, and the opening contract that writes the edited copy
// back only while nobody else changed the competitor. The window only builds
// its controls from the field table and calls these.
//
// Every box goes through Prompt().

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/RaceRecords.h"

// ---------------------------------------------------------------- texts
extern const QString TodDNSClearText;
extern const QString TodNoTimeText;
extern const QString TodDNFClearText;
extern const QString TodQuickEntryHelpText;

// ---------------------------------------------------------------- fields
// What an edit of a run column holds.
enum class TodFieldKind {
    Start,
    Intermediate,  // index 1..6 (1..3 in runs 2 and 3)
    Finish,
    SpeedStart,  // index 1..3
    SpeedEnd,    // index 1..3
    HandStart,
    HandFinish,
    HandElapsed,
    SysBStart,
    SysBFinish,
    SysBElapsed,
};

struct TodField {
    int Run = 1;  // 1..3
    TodFieldKind Kind = TodFieldKind::Start;
    int Index = 0;  // intermediate or trap number, 0 for the others
    // The number in the paste button's name (SpeedButton<n>); 0: no button.
    int PasteButton = 0;
    // The edit's name, "Run1StartEdit", "Run2Int3Edit", "Run1HandFini" ...
    QString EditName;
};

// The 54 edits of the three columns, run by run in the column's order:
// start, intermediates, finish, trap starts, trap ends, hand and System B.
const std::vector<TodField>& TodFields();

// The field of the run that an edit stands for.
int64_t& TodFieldValue(TimeType& run, const TodField& field);
int64_t TodFieldValue(const TimeType& run, const TodField& field);

// A field as the edit shows it: the time of day to the microsecond, empty for 0.
QString TodFieldText(int64_t micro);

// The value of an edit left with text over a field holding current: 0 for
// an empty text, the time of day when the parser takes it, else current
// (the parser has shown its warning). A taken text is rewritten in normal form.
int64_t ParseTODField(QString& text, int64_t current);

// ---------------------------------------------------------------- status radio
// Item index -> status code: 0 NPS 6, 1 DNS 0, 2 TIME 1, 3 DNF 2, 4 DSQ 4,
// 5 DNQ 5; another index gives DNS.
int TodStatusOfRadio(int index);
// The item that shows a status; codes outside the table (the combined-event
// codes 7..14) show as DNS.
int TodRadioOfStatus(int status);

// ---------------------------------------------------------------- status rules
// What one pass of the rules does for the status chosen.
enum class TodRuleAction {
    None,
    AskClearRun,     // DNS with a start: "Clear now?" (Yes: the run's times go)
    RefuseTime,      // TIME without a start before the finish: the warning, then NewStatus
    AskClearFinish,  // DNF with a finish: "Clear now?" (Yes: the finish goes)
};
struct TodRuleStep {
    TodRuleAction Action = TodRuleAction::None;
    int NewStatus = 0;  // the status after a refused TIME
};
TodRuleStep TodStatusRule(int status, int64_t start, int64_t finish);

// Runs the rules on run as a click on its status radio does: the question or
// warning of the status, and once more when a rule changed the status (a TIME
// refused for a finish before the start becomes DNF and then asks to clear the
// finish). DNS "Clear now?" Yes clears the run but keeps its audit lines.
void RunTodStatusRules(TimeType& run);

// ---------------------------------------------------------------- labels
// Intermediate k of run r: the time from the start at thousandths; empty
// when there is none.
QString TodIntermediateLabel(const CompetitorType& comp, int run, int k);
// The run time at the race's precision when the run has a start and a later
// finish (and so only for a timed run); empty otherwise.
QString TodFinishLabel(const CompetitorType& comp, int run);
// The speed of trap t with its unit; the no-speed text "    ? " only while
// the trap has a time, empty when both of its times are 0.
QString TodSpeedLabel(const TimeType& run, int trap);
// "LAST, First" after the bib and four blanks.
QString TodCompetitorLabel(const CompetitorType& comp);
// "1st Run Audit (n)", "2nd Run Audit (n)", "3rd Run Audit (n)".
QString TodAuditButtonText(const TimeType& run, int runNumber);

// ---------------------------------------------------------------- the working copy
// The editor's state over its copy: what the window shows and what it
// applies back, which status radios the operator clicked, and what the
// runs looked like at open for the audit at OK.
class TodEditModel {
public:
    // The copy to edit; runs is the number of run columns shown (2 or 3).
    void Open(const CompetitorType& comp, int runs);

    CompetitorType TODComp;
    int Runs = 3;

    // One edit left: its text (normalised in place) into its field.
    void ApplyText(const TodField& field, QString& text);
    // The radio and the "From EET" box of run r. The radio's code is stored
    // only once the operator clicked a radio of that run, so a status that
    // the radio cannot show (7..14) stays as it was.
    void ApplyRunChoices(int run, int radioIndex, bool fromEET);
    // A click on a radio of run r (before the fields are applied).
    void StatusClicked(int run);
    bool StatusPicked(int run) const;
    // The rules of run r on the status now stored.
    void RunStatusRules(int run);
    // At OK: a "TOD Edit" line on each run whose finish label or status
    // changed since the copy was opened.
    void AddAuditLinesAtOK();

    // The text compared at OK: the finish label, the radio's item and, for a
    // status the radio cannot show, the code itself.
    QString AuditKey(int run) const;

private:
    std::array<QString, 3> original_;
    std::array<bool, 3> picked_{};
};

// ---------------------------------------------------------------- opening contract
enum class TodEditOutcome { Written, DroppedStale, Cancelled };

// The editor over the competitor in slot of half: a copy goes to editor with
// the change stamp remembered; an edited copy that comes back is written
// over the competitor and stamped only while its stamp is the one
// remembered, otherwise dropped with the information StaleEditText() (core/ChangeStamps.h).
using TodEditorCall = std::function<std::optional<CompetitorType>(const CompetitorType&)>;
TodEditOutcome EditTimeOfDayInSlot(SexType& half, int slot, const TodEditorCall& editor);
