// The time-of-day editor's rules without its window: field texts, the status
// radio, the status rules and their questions, the labels, the audit lines
// at OK and the write-back that keeps timing data stored meanwhile.

#include <gtest/gtest.h>

#include "core/ChangeStamps.h"
#include "core/TimeTexts.h"
#include "scoring/AuditLines.h"
#include "scoring/ResultTexts.h"
#include "tests/support/HalfFixture.h"
#include "timing/screens/logic/TodEdit.h"

namespace {

// Drives a TodEditModel the way its window would and checks the copy it holds in TODComp. A model
// test opens a competitor, types or clicks through the fixture's helpers, then calls
// AddAuditLinesAtOK and reads the audit lines off the copy. Parsing, status rules, labels and
// write-back are free functions and are called directly. Message boxes land in prompt, which keeps
// what was shown and gives out queued answers, so it is cleared between rounds of one test. Times
// are microseconds of the day, hence the scale of Second.
constexpr int64_t Second = 1000000;

class TodEditTest : public HalfTest {
protected:
    TodEditTest() : HalfTest(2) {}

    static const TodField& Field(const QString& name)
    {
        for (const TodField& f : TodFields())
            if (f.EditName == name)
                return f;
        // A non-fatal failure, because googletest's fatal ones need a function that returns void;
        // the first field is returned so that the reference stays valid.
        ADD_FAILURE() << "no edit " << name.toStdString();
        return TodFields().front();
    }
    // What the window does when an edit is left: every edit is applied; here
    // the one typed into, the others as they show.
    static void Type(TodEditModel& model, const QString& name, const QString& text)
    {
        for (const TodField& f : TodFields()) {
            if (f.Run > model.Runs)
                continue;
            // Untouched fields are formatted from the copy and parsed again, so a format that lost
            // microseconds would alter a run nobody edited.
            QString shown = f.EditName == name ? text : TodFieldText(TodFieldValue(model.TODComp.Time[f.Run], f));
            model.ApplyText(f, shown);
        }
        ApplyRadios(model);
    }
    // The radios as they show the copy (or as the operator set them).
    static void ApplyRadios(TodEditModel& model, int run = 0, int radio = -1)
    {
        for (int r = 1; r <= model.Runs; ++r) {
            const TimeType& t = model.TODComp.Time[r];
            // With the defaults no r equals run 0, so each run gets the radio of its own status.
            // For a combined code such as 9 that is radio 1, which the model must not take for a
            // choice of DNS.
            model.ApplyRunChoices(r, r == run ? radio : TodRadioOfStatus(t.Status), t.FromEET);
        }
    }
    // A click on radio item index of run r, as the window handles it.
    static void Click(TodEditModel& model, int run, int index)
    {
        // Must come before the radios are applied: it tells the model that this run's radio is a
        // choice. Without it a radio that merely displays a combined status would look the same as
        // a click on DNS.
        model.StatusClicked(run);
        ApplyRadios(model, run, index);
        // Last, because the rules judge the status that the radio has just put into the copy.
        model.RunStatusRules(run);
    }
    // Builds a competitor with run 1 only, in seconds after ten o'clock: Timed(0, 61) runs from
    // 10:00:00 to 10:01:01, a result of 1:01. A finishSecond of 0 means no finish, not a finish at
    // ten, while a startSecond of 0 is a real start.
    static CompetitorType Timed(int64_t startSecond, int64_t finishSecond, int status = 1)
    {
        CompetitorType c;
        c.Bib = QStringLiteral("7");
        c.Name = QStringLiteral("LAMBERT, Elise");
        c.Time[1].Status = status;
        c.Time[1].MicroStart = TenOClock + startSecond * Second;
        c.Time[1].MicroFinish = finishSecond == 0 ? 0 : TenOClock + finishSecond * Second;
        return c;
    }
};

TEST_F(TodEditTest, FieldTextsThroughTheTimeOfDayParser)
{
    // The value the field held before; refused input must give it back unchanged.
    const int64_t kept = TenOClock;
    struct Case {
        const char* typed;
        int64_t value;
        const char* shown;    // the text after the parse
        const char* warning;  // start of the warning, empty for none
    };
    // 15:23:41 is 55421 seconds, so .7729 gives 55421772900. Digits without a point are read in
    // pairs, with 77 as hundredths in 15234177. Blank text is a valid 0, and the last row is the
    // final microsecond of the day.
    const Case cases[] = {
        {"152341.7729", 55421772900, "15:23:41.772900", ""},
        {"15234177", 55421770000, "15:23:41.770000", ""},
        {"8:12:9.77", 29529770000, "8:12:09.770000", ""},
        {"81209.77", 29529770000, "8:12:09.770000", ""},
        {"", 0, "", ""},
        {"   ", 0, "", ""},
        {"1", kept, "1", "Invalid format for time '1'"},
        {"1a", kept, "1a", "Invalid characters in Time\r'1a'"},
        {"25:00:00", kept, "25:00:00", "Invalid format for time '25:00:00'"},
        {"10:75:00", kept, "10:75:00", "Invalid format for time '10:75:00'"},
        {"10:00:60", kept, "10:00:60", "Invalid format for time '10:00:60'"},
        {"23:59:59.999999", 86399999999, "23:59:59.999999", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompt.shown.clear();
        // Not const, because the parser rewrites accepted text in its full form and leaves refused
        // text as typed for the operator to correct.
        QString text = QString::fromLatin1(c.typed);
        EXPECT_EQ(ParseTODField(text, kept), c.value);
        EXPECT_EQ(text, QString::fromLatin1(c.shown));
        const QStringList warnings = prompt.Texts(QStringLiteral("warning"));
        if (*c.warning == '\0') {
            EXPECT_TRUE(prompt.shown.empty());
        } else {
            // Fatal, since the next line indexes the list; a miss here also ends the remaining
            // cases.
            ASSERT_EQ(warnings.size(), 1);
            EXPECT_TRUE(warnings[0].startsWith(QString::fromLatin1(c.warning))) << warnings[0].toStdString();
        }
    }
    EXPECT_EQ(TodFieldText(55421772900), "15:23:41.772900");
    // Together with the blank rows above this makes 0 and empty text one value, no time, in both
    // directions.
    EXPECT_EQ(TodFieldText(0), "");
}

TEST_F(TodEditTest, FieldTableHasTheEditsAndPasteButtonsOfEachRun)
{
    // The runs do not have equal shares: run 1 has an Int6 edit, while run 2 stops at three
    // intermediates, which is why MicroInterval[4] stays 0 below.
    EXPECT_EQ(TodFields().size(), 54u);
    struct Case {
        const char* edit;
        int button;
    };
    // The button numbers do not follow a start-then-end order and cannot be computed: in run 2,
    // speed trap 3 has 26 for its start but 25 for its end.
    const Case cases[] = {
        {"Run1StartEdit", 1},         {"Run1Int6Edit", 7},         {"Run1FinishEdit", 8},
        {"Run1Speed3StartEdit", 11},  {"Run1Speed1EndEdit", 12},   {"Run2StartEdit", 15},
        {"Run2FinishEdit", 19},       {"Run2Speed2StartEdit", 23}, {"Run2Speed3StartEdit", 26},
        {"Run2Speed3EndEdit", 25},    {"Run3Speed3StartEdit", 37}, {"Run3Speed1EndEdit", 33},
        {"Run3Speed3EndEdit", 36},    {"Run1HandFini", 0},         {"Run3SysBElapsed", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Field(QString::fromLatin1(c.edit)).PasteButton, c.button) << c.edit;
    // Every field of a run is an edit of its own.
    TimeType run;
    // TodFieldValue gives a reference into the run, so adding one marks the member behind each
    // edit. A member bound to two edits would read 2, and one bound to none would stay 0.
    for (const TodField& f : TodFields())
        if (f.Run == 2)
            TodFieldValue(run, f) += 1;
    EXPECT_EQ(run.MicroInterval[3], 1);
    EXPECT_EQ(run.MicroInterval[4], 0);
    EXPECT_EQ(run.MicroEndOfSpeed[2], 1);
    EXPECT_EQ(run.Alt2Elapsed, 1);
    EXPECT_EQ(run.MicroStart + run.MicroFinish + run.Alt1Start + run.Alt1Fini + run.Alt1Elapsed + run.Alt2Start +
                  run.Alt2Fini,
              7);
}

TEST_F(TodEditTest, StatusRadioShowsCombinedCodesAsDNS)
{
    // Indexed by status code, giving the radio item. Code 3 and codes 7 to 14 have no item of
    // their own and fall to item 1.
    const int shown[15] = {1, 2, 3, 1, 4, 5, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int code = 0; code <= 14; ++code)
        EXPECT_EQ(TodRadioOfStatus(code), shown[code]) << code;
    // Indexed by radio item, giving the status. The two tables are not inverses: 9 shows as item
    // 1, and item 1 gives 0, so storing the displayed radio would lose a combined status.
    const int codes[6] = {6, 0, 1, 2, 4, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(TodStatusOfRadio(i), codes[i]);
}

TEST_F(TodEditTest, StatusRuleTable)
{
    const int64_t s = TenOClock, f = TenOClock + 60 * Second;
    struct Case {
        int status;
        int64_t start, finish;
        TodRuleAction action;
        int newStatus;
    };
    // A refused time becomes 2 when there is a start and 0 when there is none. The finish must be
    // strictly later, so s to s is refused too. DNS asks only when a start is present, whereas a
    // lone finish passes.
    const Case cases[] = {
        {0, s, f, TodRuleAction::AskClearRun, 0},    {0, 0, 0, TodRuleAction::None, 0},
        {0, 0, f, TodRuleAction::None, 0},           {1, s, f, TodRuleAction::None, 1},
        {1, s, 0, TodRuleAction::RefuseTime, 2},     {1, 0, f, TodRuleAction::RefuseTime, 0},
        {1, f, s, TodRuleAction::RefuseTime, 2},     {1, s, s, TodRuleAction::RefuseTime, 2},
        {2, s, f, TodRuleAction::AskClearFinish, 2}, {2, s, 0, TodRuleAction::None, 2},
        {4, s, f, TodRuleAction::None, 4},           {5, s, 0, TodRuleAction::None, 5},
        {6, s, f, TodRuleAction::None, 6},
    };
    for (const Case& c : cases) {
        // The rule only returns a decision; showing the box and changing the run is left to
        // RunTodStatusRules.
        const TodRuleStep step = TodStatusRule(c.status, c.start, c.finish);
        EXPECT_EQ(step.Action, c.action) << c.status << " " << c.start << " " << c.finish;
        EXPECT_EQ(step.NewStatus, c.newStatus) << c.status << " " << c.start << " " << c.finish;
    }
}

TEST_F(TodEditTest, TimeRefusedGoesToDNFAndAsksAboutTheFinishOnlyWhenThereIsOne)
{
    // A start of 10:00:00 and no finish: the warning, DNF, no question.
    TimeType run = Timed(0, 0, 0).Time[1];
    run.Status = 1;
    RunTodStatusRules(run);
    EXPECT_EQ(prompt.Texts(), QStringList{TodNoTimeText});
    EXPECT_EQ(run.Status, 2);

    // A finish before the start: the warning, DNF, then "Clear now?" for the
    // finish; Yes clears it and keeps the start.
    prompt.shown.clear();
    // Start 10:01:00, finish 10:00:30. The refusal sets status 2, and that new status is judged in
    // turn, which brings the second box.
    run = Timed(60, 30, 1).Time[1];
    // Queued before the call because the question is answered while the rules run.
    prompt.QueueAnswer(true);
    RunTodStatusRules(run);
    EXPECT_EQ(prompt.Texts(), (QStringList{TodNoTimeText, TodDNFClearText}));
    EXPECT_EQ(prompt.shown[1].kind, "confirm");
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.MicroFinish, 0);
    EXPECT_EQ(run.MicroStart, TenOClock + 60 * Second);

    // No start at all: DNS, and DNS without a start asks nothing.
    prompt.shown.clear();
    run = TimeType{};
    run.Status = 1;
    RunTodStatusRules(run);
    EXPECT_EQ(prompt.Texts(), QStringList{TodNoTimeText});
    EXPECT_EQ(run.Status, 0);
}

TEST_F(TodEditTest, DNSClearNowKeepsTheAuditLinesAndNoKeepsTheTimes)
{
    CompetitorType c = Timed(0, 61);
    c.Time[1].MicroInterval[1] = TenOClock + 20 * Second;
    c.Time[1].GateNumber = 12;
    // The same result from two sources, so that only the source tells the lines apart when their
    // order is checked at the end.
    AddAuditLine(c.Time[1], QStringLiteral("1:01.00"), QString::fromLatin1(AuditSourceSingleCourse));
    AddAuditLine(c.Time[1], QStringLiteral("1:01.00"), QString::fromLatin1(AuditSourceTimeEntry));

    TodEditModel no;
    no.Open(c, 2);
    // No answer is queued, and the prompt then counts as No: the status changes but the times
    // stay.
    Click(no, 1, 1);  // DNS, answered No
    EXPECT_EQ(prompt.Texts(), QStringList{TodDNSClearText});
    EXPECT_EQ(no.TODComp.Time[1].Status, 0);
    EXPECT_EQ(no.TODComp.Time[1].MicroFinish, c.Time[1].MicroFinish);

    TodEditModel yes;
    yes.Open(c, 2);
    prompt.QueueAnswer(true);
    Click(yes, 1, 1);
    const TimeType& run = yes.TODComp.Time[1];
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.MicroStart, 0);
    EXPECT_EQ(run.MicroFinish, 0);
    EXPECT_EQ(run.MicroInterval[1], 0);
    EXPECT_EQ(run.GateNumber, 0);
    // Clearing empties the times and the gate number but must spare the run's history.
    EXPECT_EQ(CountAuditLines(run), 2);
    yes.AddAuditLinesAtOK();
    ASSERT_EQ(CountAuditLines(yes.TODComp.Time[1]), 3);
    EXPECT_EQ(AuditLineSource(yes.TODComp.Time[1], 1).trimmed(), AuditSourceTODEdit);
    EXPECT_EQ(AuditLineSource(yes.TODComp.Time[1], 3).trimmed(), AuditSourceSingleCourse);
}

TEST_F(TodEditTest, AuditAtOKOnlyForARunWhoseResultChanged)
{
    CompetitorType c = Timed(0, 61);
    c.Time[2] = Timed(0, 65).Time[1];

    // An intermediate, a speed trap and a hand time: no line.
    TodEditModel model;
    model.Open(c, 2);
    Type(model, QStringLiteral("Run1Int2Edit"), QStringLiteral("10:00:30"));
    Type(model, QStringLiteral("Run2Speed1StartEdit"), QStringLiteral("10:00:40"));
    Type(model, QStringLiteral("Run1HandStart"), QStringLiteral("95959.9"));
    EXPECT_EQ(model.TODComp.Time[1].MicroInterval[2], TenOClock + 30 * Second);
    // 95959.9 reads as 9:59:59.9, a tenth of a second before ten, hence 100000 microseconds less.
    EXPECT_EQ(model.TODComp.Time[1].Alt1Start, TenOClock - 100000);
    model.AddAuditLinesAtOK();
    EXPECT_EQ(CountAuditLines(model.TODComp.Time[1]), 0);
    EXPECT_EQ(CountAuditLines(model.TODComp.Time[2]), 0);

    // A new finish for run 2: one line on run 2, with the new result.
    TodEditModel finish;
    finish.Open(c, 2);
    Type(finish, QStringLiteral("Run2FinishEdit"), QStringLiteral("10:01:07.5"));
    finish.AddAuditLinesAtOK();
    EXPECT_EQ(CountAuditLines(finish.TODComp.Time[1]), 0);
    ASSERT_EQ(CountAuditLines(finish.TODComp.Time[2]), 1);
    EXPECT_EQ(AuditLineResult(finish.TODComp.Time[2], 1), RunResultWithDSQReason(finish.TODComp, 2).simplified());
    // 10:01:07.5 less the start at 10:00:00.
    EXPECT_EQ(AuditLineResult(finish.TODComp.Time[2], 1), "1:07.50");
    EXPECT_EQ(AuditLineSource(finish.TODComp.Time[2], 1), " TOD Edit");

    // A status changed by a radio: a line too.
    TodEditModel status;
    status.Open(c, 2);
    Click(status, 1, 4);  // DSQ
    status.AddAuditLinesAtOK();
    EXPECT_EQ(status.TODComp.Time[1].Status, 4);
    EXPECT_EQ(CountAuditLines(status.TODComp.Time[1]), 1);
}

TEST_F(TodEditTest, CombinedEventStatusStaysUnlessARadioIsClicked)
{
    CompetitorType c = Timed(0, 61, 9);  // DSQ2
    TodEditModel model;
    model.Open(c, 2);
    EXPECT_EQ(TodRadioOfStatus(model.TODComp.Time[1].Status), 1);
    // Typing also applies the radios of both runs, so radio 1 reaches run 1 here without a click
    // and must leave the 9 alone.
    Type(model, QStringLiteral("Run1Int1Edit"), QStringLiteral("10:00:20"));
    model.AddAuditLinesAtOK();
    EXPECT_EQ(model.TODComp.Time[1].Status, 9);
    EXPECT_EQ(CountAuditLines(model.TODComp.Time[1]), 0);

    // Clicking a radio is the operator's choice, and the change is audited,
    // DNS included although the radio showed DNS already.
    TodEditModel picked;
    picked.Open(c, 2);
    Click(picked, 1, 1);  // DNS, "Clear now?" answered No
    EXPECT_EQ(picked.TODComp.Time[1].Status, 0);
    picked.AddAuditLinesAtOK();
    EXPECT_EQ(CountAuditLines(picked.TODComp.Time[1]), 1);
}

TEST_F(TodEditTest, HiddenThirdRunIsNeverApplied)
{
    CompetitorType c = Timed(0, 61);
    c.Time[3].Status = 9;
    c.Time[3].MicroStart = 5;
    TodEditModel model;
    model.Open(c, 2);
    // Even a reported click must not open run 3 when the model was opened for two runs. The empty
    // text below would otherwise clear the start, and radio 2 would replace the 9.
    model.StatusClicked(3);
    QString empty;
    model.ApplyText(Field(QStringLiteral("Run3StartEdit")), empty);
    model.ApplyRunChoices(3, 2, true);
    EXPECT_EQ(model.TODComp.Time[3], c.Time[3]);
}

TEST_F(TodEditTest, LabelsBesideTheFields)
{
    CompetitorType c = Timed(0, 61);
    c.Time[1].MicroFinish += 234567;  // 1:01.234567
    c.Time[1].MicroInterval[1] = TenOClock + 20 * Second + 123456;
    EXPECT_EQ(TodFinishLabel(c, 1).trimmed(), "1:01.23");
    // The label is padded to a fixed width, which is why the text checks trim it.
    EXPECT_EQ(TodFinishLabel(c, 1).size(), 12);
    EXPECT_EQ(TodIntermediateLabel(c, 1, 1).trimmed(), "20.123");
    EXPECT_EQ(TodIntermediateLabel(c, 1, 2), "");

    // No finish label without a start, or with a finish not after it.
    CompetitorType noStart = c;
    noStart.Time[1].MicroStart = 0;
    EXPECT_EQ(TodFinishLabel(noStart, 1), "");
    EXPECT_EQ(TodFinishLabel(Timed(60, 30), 1), "");
    // Nor for a run that is not timed.
    EXPECT_EQ(TodFinishLabel(Timed(0, 61, 2), 1), "");

    // The speed trap's "    ? " only while the trap holds a time.
    TimeType run;
    EXPECT_EQ(TodSpeedLabel(run, 1), "");
    run.MicroStartOfSpeed[1] = TenOClock;
    EXPECT_EQ(TodSpeedLabel(run, 1), "    ? ");
    EXPECT_EQ(TodSpeedLabel(run, 2), "");

    EXPECT_EQ(TodCompetitorLabel(c), "7    LAMBERT, Elise");
    AddAuditLine(c.Time[2], QStringLiteral("DNS"), QString::fromLatin1(AuditSourceTimeEntry));
    EXPECT_EQ(TodAuditButtonText(c.Time[1], 1), "1st Run Audit (0)");
    EXPECT_EQ(TodAuditButtonText(c.Time[2], 2), "2nd Run Audit (1)");
    EXPECT_EQ(TodAuditButtonText(c.Time[3], 3), "3rd Run Audit (0)");
}

TEST_F(TodEditTest, WriteBackOnlyWhileTheStampIsUnchanged)
{
    CompetitorType& comp = Append();
    comp = Timed(0, 0, 0);
    // Stamped after the assignment, which replaced the whole record, its stamp included.
    StampCompetitorChange(comp);
    const int64_t opened = comp.ChangeStamp;
    const int slot = Half().NumberComps;

    // Unchanged: written and stamped.
    EXPECT_EQ(EditTimeOfDayInSlot(Half(), slot,
                                  [](const CompetitorType& copy) {
                                      // The callback stands for the open editor: it gets a copy
                                      // and returns the edited one, or an empty optional for
                                      // Cancel.
                                      CompetitorType edited = copy;
                                      edited.Time[1].MicroFinish = TenOClock + 61 * Second;
                                      return std::optional<CompetitorType>(edited);
                                  }),
              TodEditOutcome::Written);
    EXPECT_EQ(comp.Time[1].MicroFinish, TenOClock + 61 * Second);
    EXPECT_GT(comp.ChangeStamp, opened);
    EXPECT_TRUE(prompt.shown.empty());

    // A finish stored (and stamped) while the editor is open: the edit goes.
    const TimeType before = comp.Time[1];
    EXPECT_EQ(EditTimeOfDayInSlot(Half(), slot,
                                  [&](const CompetitorType& copy) {
                                      // Writes to the live record, not the copy, as a timing
                                      // screen would while the editor is open.
                                      comp.Time[1].MicroFinish = TenOClock + 70 * Second;
                                      // The stamp is what reveals the change; without it the
                                      // write-back would put the old finish back over the new one.
                                      StampCompetitorChange(comp);
                                      CompetitorType edited = copy;
                                      // A visible edit, so the start still being there afterwards
                                      // proves that nothing of the copy was written.
                                      edited.Time[1].MicroStart = 0;
                                      return std::optional<CompetitorType>(edited);
                                  }),
              TodEditOutcome::DroppedStale);
    EXPECT_EQ(prompt.Texts(QStringLiteral("information")), QStringList{StaleEditText()});
    EXPECT_EQ(comp.Time[1].MicroStart, before.MicroStart);
    EXPECT_EQ(comp.Time[1].MicroFinish, TenOClock + 70 * Second);

    // Cancel: nothing written, nothing stamped.
    const CompetitorType kept = comp;
    EXPECT_EQ(EditTimeOfDayInSlot(Half(), slot, [](const CompetitorType&) { return std::optional<CompetitorType>(); }),
              TodEditOutcome::Cancelled);
    EXPECT_EQ(comp, kept);
}

}  // namespace
