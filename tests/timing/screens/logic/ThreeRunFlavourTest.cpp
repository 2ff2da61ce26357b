/*
 * Pins down which result codes, headings and scoreboard courses the three-run and single-course
 * screens use in a run, and how a three-run session behaves once shown. The table tests question a
 * bare ScreenFlavour that is given just its kind and run. The session tests store results through
 * the fixture, show a run, feed in bibs, starts and finishes, and read back the recorded outputs,
 * FIS messages, audit lines and error log. Header changes, the World Cup option and the FIS switch
 * are in place before ShowRun.
 */
#include <gtest/gtest.h>

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TimeTexts.h"
#include "scoring/AuditLines.h"
#include "tests/timing/screens/logic/SessionFixture.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

// One screen and run with the answers ScreenFlavour has to give. The numbers are plain ints filled
// by position, so two swapped columns still compile.
struct CodeRow {
    ScreenKind kind;
    int run;
    int cumulative, previous, intermediate1, first, second, combined, column, course;
    const char* dnfHeading;
    const char* firstHeading;
};

class FlavourCodeTest : public ::testing::TestWithParam<CodeRow> {};

TEST_P(FlavourCodeTest, GivesTheCodesOfItsScreenAndRun)
{
    const CodeRow& r = GetParam();
    ScreenFlavour f;
    f.Kind = r.kind;
    f.Run = r.run;
    EXPECT_EQ(f.CumulativeCode(), r.cumulative);
    EXPECT_EQ(f.PreviousCode(), r.previous);
    // The DNF list shows the result from before the current run, so it shares a table column with
    // PreviousCode.
    EXPECT_EQ(f.DNFColumnCode(), r.previous);
    EXPECT_EQ(f.IntermediateResultCode(1), r.intermediate1);
    EXPECT_EQ(f.FirstResultCode(), r.first);
    EXPECT_EQ(f.SecondResultRun(), r.second);
    EXPECT_EQ(f.CombinedResultCode(), r.combined);
    EXPECT_EQ(f.CurrentRunColumn(), r.column);
    EXPECT_EQ(f.ScoreboardCourse(), r.course);
    EXPECT_EQ(f.DNFColumnHeading(), QString::fromLatin1(r.dnfHeading));
    EXPECT_EQ(f.ResultHeadings(3).first(), QString::fromLatin1(r.firstHeading));
    EXPECT_EQ(f.ResultHeadings(1), QStringList{QStringLiteral("Time")});
}

// The screens part in run 3: three-run timing folds the first two runs into 9997, headed Run 1 +
// 2, and stays in column 7 on course 2, while single course moves on to column 8 and course 3. In
// run 2 they differ in the cumulative and combined codes alone.
INSTANTIATE_TEST_SUITE_P(
    Table, FlavourCodeTest,
    ::testing::Values(CodeRow{ScreenKind::ThreeRun, 1, 1, 0, 11, 1, 2, 9997, 6, 1, "", "1st Run"},
                      CodeRow{ScreenKind::ThreeRun, 2, 9997, 1, 91, 1, 2, 9997, 7, 2, "1st Run", "1st Run"},
                      CodeRow{ScreenKind::ThreeRun, 3, 9999, 9997, 401, 9997, 3, 9999, 7, 2, "Run 1 + 2", "Run 1 + 2"},
                      CodeRow{ScreenKind::SingleCourse, 1, 1, 0, 11, 1, 2, 9999, 6, 1, "", "1st Run"},
                      CodeRow{ScreenKind::SingleCourse, 2, 9999, 1, 91, 1, 2, 9999, 7, 2, "1st Run", "1st Run"},
                      CodeRow{ScreenKind::SingleCourse, 3, 9999, 0, 401, 1, 2, 9999, 8, 3, "1st Run", "1st Run"}));

TEST(FlavourTextTest, CaptionsAndSourcesOfEachScreen)
{
    ScreenFlavour three{ScreenKind::ThreeRun, 1};
    EXPECT_EQ(three.Caption(QStringLiteral("Main"), 3), QStringLiteral("3 Run Timing, 1st Run  - Main"));
    EXPECT_EQ(three.ElectronicSource(), QStringLiteral("Electronic Time (via Three Run Timing)"));
    EXPECT_EQ(three.PracticeSource(), QStringLiteral("Practice Time (via Three Run Timing)"));
    EXPECT_EQ(three.UnitName(), QStringLiteral("ThreeRunTiming"));
    EXPECT_FALSE(three.MapsForerunners());
    ScreenFlavour single{ScreenKind::SingleCourse, 2};
    EXPECT_EQ(single.Caption(QStringLiteral("Main"), 2), QStringLiteral("Main - 2nd RUN"));
    // The flavour is still in run 2; passing 1 instead of 2 is what drops the run suffix.
    EXPECT_EQ(single.Caption(QStringLiteral("Main"), 1), QStringLiteral("Main"));
    EXPECT_EQ(single.ElectronicSource(), QStringLiteral("Electronic Time (via Single Course Timing)"));
    EXPECT_EQ(single.UnitName(), QStringLiteral("SingleCourse"));
}

// The three-run session in each run: leaders by the result after the run,
// the DNF list's earlier result, the board's course and the CODI count.
class ThreeRunSessionCodeTest : public ThreeRunSessionTest, public ::testing::WithParamInterface<int> {};

TEST_P(ThreeRunSessionCodeTest, UsesTheCodesOfTheRun)
{
    const int r = GetParam();
    // Bib 1 leads after each run before r but not after r; bib 2 is DNF in r.
    for (int run = 1; run < r; ++run) {
        SetRunMs(Comp(1), run, 40000);
        SetRunMs(Comp(2), run, 41000);
        SetRunMs(Comp(3), run, 42000);
    }
    SetRunMs(Comp(1), r, 60000);
    SetRunMs(Comp(3), r, 40000);
    Run(2, r).Status = 2;
    ShowRun(r);
    EXPECT_EQ(TimePrecision(), 100);
    session->RefreshLeaders();
    // For r = 3, bib 1 has 40 + 40 + 60 = 140 s and bib 3 has 42 + 42 + 40 = 124 s. Ranking by the
    // runs before r would put bib 1 first.
    EXPECT_EQ(session->Leaders, (std::vector<int>{3, 1}));
    ASSERT_EQ(session->DNFList.size(), 1u);
    // Bib 2 was second before r: 41 s against 40 and 42, then 82 s against 80 and 84, which reads
    // 1:22.00. Run 1 has nothing earlier to show.
    EXPECT_EQ(session->DNFList[0].Earlier.trimmed(),
              r == 1 ? QString() : (r == 2 ? QStringLiteral("41.00 (2)") : QStringLiteral("1:22.00 (2)")));

    session->DakBoxVisible = true;
    session->BibToCodi = QStringLiteral("4");
    TypeStartBib(QStringLiteral("4"));
    SetRunMs(Comp(4), 1, 39000);
    // For r = 2 this is the run about to start, so it stays empty. The CODI count begins at what
    // bib 4 brings along: 0, 39000 or 39000 + 39000 = 78000 ms.
    if (r == 3)
        SetRunMs(Comp(4), 2, 39000);
    StartNow(Tod(11, 0, 0));
    EXPECT_EQ(outputs.With(QStringLiteral("codi")),
              QStringList{QStringLiteral("codi count %1").arg(r == 1 ? 0 : (r == 2 ? 39000 : 78000))});
    FinishNow(Tod(11, 0, 45));
    const QStringList boards = outputs.With(QStringLiteral("board"));
    ASSERT_FALSE(boards.isEmpty());
    EXPECT_TRUE(boards[0].endsWith(QStringLiteral("course %1").arg(r == 1 ? 1 : 2))) << boards[0].toStdString();
    // From run 2 on, a finish sends a second board line.
    EXPECT_EQ(boards.size(), r == 1 ? 1 : 2);
    EXPECT_EQ(AuditLineSource(Run(4, r), 1).trimmed(), QString::fromLatin1(AuditSourceThreeRun));
}

INSTANTIATE_TEST_SUITE_P(Runs, ThreeRunSessionCodeTest, ::testing::Values(1, 2, 3));

TEST_F(ThreeRunSessionTest, TheWorldCupOptionSendsTheCombinedOnlyWhenThereIsOne)
{
    WorkingTimingData().SBWorldCupFormat = true;
    Defaults().TimingData.SBWorldCupFormat = true;
    SetRunMs(Comp(1), 1, 50000);
    ShowRun(2);
    TypeStartBib(QStringLiteral("1"));
    StartNow(Tod(11, 0, 0));
    StartNow(Tod(11, 0, 20));  // 2 has no first run
    // The board runs the combined time of the next to finish.
    EXPECT_EQ(outputs.With(QStringLiteral("count")),
              QStringList{QStringLiteral("count 1 bib 1 from %1 course 2").arg(clock.Ms - 50000)});
    FinishNow(Tod(11, 0, 51));
    EXPECT_EQ(outputs.With(QStringLiteral("count")).last(),
              QStringLiteral("count 1 bib 2 from %1 course 2").arg(clock.Ms));
    FinishNow(Tod(11, 1, 10));
    // Bib 1 has 50000 + 51000 = 101000 ms, sent as the combined time on course 3. Bib 2 ran from
    // 11:00:20 to 11:01:10, so its plain 50000 ms goes to course 2.
    EXPECT_EQ(outputs.With(QStringLiteral("board")),
              (QStringList{QStringLiteral("board 1 bib 1 place 1 ms 101000 course 3"),
                           QStringLiteral("board 1 bib 2 place 1 ms 50000 course 2")}));
}

TEST_F(ThreeRunSessionTest, ForerunnerCodesAreStoredAsShownAndFisLiveIsAskedForTheRun)
{
    fis.active = true;
    ShowRun(2);
    EXPECT_EQ(Half().Comps[500].Bib, QStringLiteral("FA"));
    TypeStartBib(QStringLiteral("1"));
    StartNow(Tod(11, 0, 0));
    // The run is announced ahead of each bib message. Once bib 1 has started, bib 2 follows as
    // next without being typed.
    EXPECT_EQ(fis.messages,
              (QStringList{QStringLiteral("prepare 2"), QStringLiteral("nextstart 1"), QStringLiteral("prepare 2"),
                           QStringLiteral("start 1"), QStringLiteral("prepare 2"), QStringLiteral("nextstart 2")}));
    // No "dns" on this screen when the operator replaces the waiting bib.
    fis.messages.clear();
    TypeStartBib(QStringLiteral("4"));
    EXPECT_EQ(fis.Sent(), QStringList{QStringLiteral("nextstart 4")});
}

// One way to make the show fail. The name ends up in the test's name, so it must be unique and
// free of spaces and punctuation.
struct RefusalCase {
    const char* name;
    int run;
    std::function<void(HeaderDataType&, SessionScreens&)> prepare;
    const char* text;
};

class ThreeRunRefusalTest : public ThreeRunSessionTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ThreeRunRefusalTest, ARefusedShowLogsItsTextAndAssignsNothing)
{
    const RefusalCase& c = GetParam();
    c.prepare(H(), screens);
    ShowRun(c.run);
    EXPECT_FALSE(session->Showing);
    EXPECT_EQ(session->ShowRefusal(), QString::fromLatin1(c.text));
    EXPECT_TRUE(ErrorLogText().contains(QString::fromLatin1(c.text)));
    // A time queued after the refusal gets no action from the tick and leaves no log entry.
    Queue(1, Tod(10, 0, 0));
    session->Tick();
    EXPECT_EQ(Action(1), QString());
    EXPECT_EQ(Log(), QStringList());
}

// A case breaks one condition at a time, so its text can be traced to that condition. Run 4 is the
// first value past the valid range.
INSTANTIATE_TEST_SUITE_P(
    Table, ThreeRunRefusalTest,
    ::testing::Values(RefusalCase{"RunOutOfRange", 4, [](HeaderDataType&, SessionScreens&) {},
                                  "Set ThreeRunTimingForm.RunNumber to 1, 2 or 3 before Show."},
                      RefusalCase{"TwoRuns", 1, [](HeaderDataType& h, SessionScreens&) { h.NumRuns = 2; },
                                  "This timing screen requires a three-run Alpine event."},
                      RefusalCase{"Para", 1, [](HeaderDataType& h, SessionScreens&) { h.ParaEvent = true; },
                                  "This timing screen requires a three-run Alpine event."},
                      RefusalCase{"Snowboard", 1, [](HeaderDataType& h, SessionScreens&) { h.Snowboard = true; },
                                  "This timing screen requires a three-run Alpine event."},
                      RefusalCase{"OtherScreenShows", 1,
                                  [](HeaderDataType&, SessionScreens& s) { s.otherShowing = true; },
                                  "Close the other timing screen before opening three-run timing."}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

}  // namespace
