/*
 * Checks which results, running counts and clears the timing screens and the main window send to a
 * scoreboard, and on which board. Except in the test of the options, a caller function runs
 * against a recording target that turns each call into a line of text. The test then compares the
 * recorded list, so order and surplus calls matter too. The fixtures share two competitors whose
 * times give the second one different places in a run and in a total. Finish cases come from
 * parameter tables; the count tests loop over local tables and empty the recording between rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Defaults.h"
#include "tests/support/HalfFixture.h"
#include "timing/devices/input/TimingSetup.h"
#include "timing/devices/output/ScoreboardCallers.h"

namespace {

using Calls = std::vector<std::string>;

// Stands in for the board the callers write to. Each override appends one text holding its
// arguments, so a wrong board, place, time or course shows up as a readable difference in the
// failed comparison.
class RecordingTarget : public ScoreboardTarget {
public:
    int NumberOfBoards() const override { return boards; }
    // The time t is in milliseconds, so 41.00 s is recorded as "ms 41000". In the expected texts
    // crs is 1 or 2 for a run and 3 for a combined time, but cross-country sends 0 and the
    // dual-course totals keep their course's own 1 or 2.
    void ResultToScoreboard(int board, const QString& bib, int place, int32_t t, int crs) override
    {
        calls.push_back(QStringLiteral("result %1 bib %2 place %3 ms %4 crs %5")
                            .arg(board)
                            .arg(bib)
                            .arg(place)
                            .arg(t)
                            .arg(crs)
                            .toStdString());
    }
    // The start is a time of day in milliseconds, not a duration. A caller that wants earlier runs
    // included moves it back, which makes the elapsed time on the board larger by the same amount.
    void ScoreboardCountFrom(int board, const QString& bib, int32_t startTime, int crs) override
    {
        calls.push_back(
            QStringLiteral("count %1 bib %2 from %3 crs %4").arg(board).arg(bib).arg(startTime).arg(crs).toStdString());
    }
    void ClearScoreboardCount(int board) override
    {
        calls.push_back(QStringLiteral("clear %1").arg(board).toStdString());
    }
    // One board unless a test raises it. The number decides whether a total moves to board 2 and,
    // for the dual course, whether totals and counts go out at all.
    int boards = 1;
    Calls calls;
};

constexpr int32_t Start2 = 36600000;  // 10:10:00, the PC time of the 2nd run's start
constexpr int32_t Start3 = 37200000;  // 10:20:00

// Bib 7 (slot 1) and bib 12 (slot 2), the competitor the board is told of:
//            run 1   run 2   run 3   1+2     total of 3
//   bib 7    40.00   60.00   40.00   100.00  140.00
//   bib 12   41.00   50.00   45.00    91.00  136.00
// so bib 12 ranks 2nd in runs 1 and 3 and 1st in run 2 and the totals.
class CallersTest : public HalfTest {
protected:
    explicit CallersTest(int numRuns) : HalfTest(numRuns) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ResetWorkingTimingData();
        // The order of the two Append calls fixes the slots: bib 7 gets 1 and bib 12 gets 2, which
        // C() and the literal 2 in the caller arguments rely on. This reference is used again
        // after the second Append, so it has to stay valid while the list grows.
        CompetitorType& other = Append();
        other.Bib = QStringLiteral("7");
        SetRunMs(other, 1, 40000);
        SetRunMs(other, 2, 60000);
        CompetitorType& c = Append();
        c.Bib = QStringLiteral("12");
        SetRunMs(c, 1, 41000);
        SetRunMs(c, 2, 50000);
        c.Time[2].SystemStart = Start2;
        // This is 10:00:00, ten minutes before run 2. Bib 7 gets no start times because no test
        // counts for it.
        c.Time[1].SystemStart = 36000000;
        // The third run cuts bib 12's lead from 9 s after two runs (91.00 against 100.00) to 4 s
        // (136.00 against 140.00), so it stays 1st in total although it loses run 3.
        if (H().NumRuns == 3) {
            SetRunMs(other, 3, 40000);
            SetRunMs(c, 3, 45000);
            c.Time[3].SystemStart = Start3;
        }
    }
    // Returns the stored entry itself. A test that changes its bib, status or times through this
    // reference changes what the callers are handed afterwards.
    static CompetitorType& C() { return Comp(2); }

    RecordingTarget target;
};

// One row of a finish table. The World Cup, 2nd-run and type values go into the options and boards
// into the target; expected lists the calls in sending order, and an empty list means that nothing
// may go out.
struct FinishCase {
    // Becomes part of the GoogleTest name, so it must be unique within its table and may hold only
    // letters, digits and underscores.
    const char* name;
    int run;
    bool worldCup;
    bool only2nd;
    int type;
    int boards;
    Calls expected;

    // Fills the three options that the finish tables vary. SavedWorldCupFormat keeps its default,
    // since it is the count tests that vary it.
    ScoreboardCallerOptions Options() const
    {
        ScoreboardCallerOptions options;
        options.WorldCupFormat = worldCup;
        options.Only2ndRun = only2nd;
        options.Type = type;
        return options;
    }
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// failure messages; without it the struct would be dumped as raw bytes.
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

// ---------------------------------------------------------------- single course

class SingleCourseCallersTest : public CallersTest, public ::testing::WithParamInterface<FinishCase> {
protected:
    SingleCourseCallersTest() : CallersTest(2) {}
};

TEST_P(SingleCourseCallersTest, FinishSendsTheRunAndTheCombined)
{
    const FinishCase& p = GetParam();
    // The fixture starts with both runs timed, so the run 1 rows have to empty run 2 to match a
    // race still in its first run.
    if (p.run == 1)
        C().Time[2] = TimeType{};  // run 2 not done yet
    target.boards = p.boards;
    const ScoreboardCallerOptions options = p.Options();
    // The 2 after the competitor is bib 12's slot, not a run; the run is the last argument.
    SingleCourseFinishToScoreboard(target, options, C(), 2, QStringLiteral("12"), p.run);
    EXPECT_EQ(target.calls, p.expected);
}

// After the name come the run, World Cup choice, 2nd-run-only choice, type and number of boards.
// In run 2 bib 12 has 50.00 against 60.00, so place 1; the combined is 41000 + 50000 = 91000
// against 100000, again place 1, and goes out with crs 3. Types 14, 15 and 16 get no combined. The
// World Cup choice holds back run 2's own result but leaves run 1 alone.
INSTANTIATE_TEST_SUITE_P(
    Table, SingleCourseCallersTest,
    ::testing::Values(
        FinishCase{"run1", 1, false, false, 2, 1, {"result 1 bib 12 place 2 ms 41000 crs 1"}},
        FinishCase{"run1WorldCupStillSendsRun1", 1, true, false, 2, 1, {"result 1 bib 12 place 2 ms 41000 crs 1"}},
        FinishCase{"run2ThenCombined",
                   2,
                   false,
                   false,
                   2,
                   1,
                   {"result 1 bib 12 place 1 ms 50000 crs 2", "result 1 bib 12 place 1 ms 91000 crs 3"}},
        FinishCase{"twoBoardsPutTheCombinedOnBoard2",
                   2,
                   false,
                   false,
                   12,
                   2,
                   {"result 1 bib 12 place 1 ms 50000 crs 2", "result 2 bib 12 place 1 ms 91000 crs 3"}},
        FinishCase{"worldCupOnlyTheCombined", 2, true, false, 2, 1, {"result 1 bib 12 place 1 ms 91000 crs 3"}},
        FinishCase{"only2ndRun", 2, false, true, 2, 1, {"result 1 bib 12 place 1 ms 50000 crs 2"}},
        FinishCase{"text1NoCombined", 2, false, false, 14, 1, {"result 1 bib 12 place 1 ms 50000 crs 2"}},
        FinishCase{"text2NoCombined", 2, false, false, 15, 1, {"result 1 bib 12 place 1 ms 50000 crs 2"}},
        FinishCase{"quorvaneNoCombined", 2, false, false, 16, 1, {"result 1 bib 12 place 1 ms 50000 crs 2"}},
        // The World Cup choice drops the run's result even where the
        // combined cannot follow: the board shows nothing of the run.
        FinishCase{"worldCupOnTextOutputSendsNothing", 2, true, false, 14, 1, {}}),
    [](const ::testing::TestParamInfo<FinishCase>& info) { return std::string(info.param.name); });

class SingleCourseCountTest : public CallersTest {
protected:
    SingleCourseCountTest() : CallersTest(2) {}
};

// With the saved World Cup choice, run 2 counts from its start less the run 1 time: 36600000 -
// 41000 = 36559000, so the board starts at 41 s instead of 0. The start stays put when run 1 has
// no valid time, when only the working choice is set, and in run 1, which has nothing before it.
TEST_F(SingleCourseCountTest, TheSavedWorldCupChoiceCountsFromTheCombinedStart)
{
    struct Case {
        const char* name;
        int run;
        bool savedWorldCup;
        bool workingWorldCup;
        int run1Status;
        std::string expected;
    };
    const Case cases[] = {
        {"run2", 2, false, false, 1, "count 1 bib 12 from 36600000 crs 2"},
        {"worldCupRun2", 2, true, false, 1, "count 1 bib 12 from 36559000 crs 2"},
        {"onlyTheSavedChoiceCounts", 2, false, true, 1, "count 1 bib 12 from 36600000 crs 2"},
        {"run1WithoutATime", 2, true, false, 2, "count 1 bib 12 from 36600000 crs 2"},
        {"run1", 1, true, false, 1, "count 1 bib 12 from 36000000 crs 1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Set on every pass, because the competitor is shared by all rows and the status 2 of one
        // row would otherwise carry over into the next.
        C().Time[1].Status = k.run1Status;
        ScoreboardCallerOptions options;
        options.SavedWorldCupFormat = k.savedWorldCup;
        options.WorldCupFormat = k.workingWorldCup;
        target.calls.clear();
        SingleCourseCountToScoreboard(target, options, QStringLiteral("12"), &C(), k.run);
        EXPECT_EQ(target.calls, Calls{k.expected});
    }
}

// An empty bib with no competitor clears the board. A bib that has no competitor, and the
// forerunner bib FA even with a competitor and valid times, must send neither a result, a count
// nor a clear.
TEST_F(SingleCourseCountTest, NobodyOnCourseClearsAndForerunnersSendNothing)
{
    const ScoreboardCallerOptions options;
    SingleCourseCountToScoreboard(target, options, QString(), nullptr, 2);
    EXPECT_EQ(target.calls, Calls{"clear 1"});

    target.calls.clear();
    SingleCourseCountToScoreboard(target, options, QStringLiteral("99"), nullptr, 2);
    // Renaming the stored competitor makes it a forerunner for the four calls below. The recording
    // is not emptied between them, so the one check at the end covers them all together with the
    // unknown bib 99.
    C().Bib = QStringLiteral("FA");
    SingleCourseCountToScoreboard(target, options, QStringLiteral("FA"), &C(), 2);
    SingleCourseFinishToScoreboard(target, options, C(), 2, QStringLiteral("FA"), 2);
    ThreeRunFinishToScoreboard(target, options, C(), 2, QStringLiteral("FA"), 2);
    ThreeRunCountToScoreboard(target, options, QStringLiteral("FA"), &C(), 2);
    EXPECT_TRUE(target.calls.empty());
}

// ---------------------------------------------------------------- three runs

class ThreeRunCallersTest : public CallersTest, public ::testing::WithParamInterface<FinishCase> {
protected:
    ThreeRunCallersTest() : CallersTest(3) {}
};

// No run is emptied here, so the run 1 row also proves that later times already in the list do not
// bring a cumulative along with run 1.
TEST_P(ThreeRunCallersTest, FinishSendsTheRunAndTheCumulative)
{
    const FinishCase& p = GetParam();
    target.boards = p.boards;
    const ScoreboardCallerOptions options = p.Options();
    ThreeRunFinishToScoreboard(target, options, C(), 2, QStringLiteral("12"), p.run);
    EXPECT_EQ(target.calls, p.expected);
}

// Run 3 goes out with crs 2 and the cumulative with crs 3. After run 3 bib 12 has 41000 + 50000 +
// 45000 = 136000 against 140000, so place 1 overall, while 45.00 against 40.00 is place 2 in the
// run. The World Cup choice drops a run's result only if a cumulative follows: type 15 still gets
// 50000 here, whereas the single course's type 14 row expects nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ThreeRunCallersTest,
    ::testing::Values(FinishCase{"run1", 1, true, false, 2, 1, {"result 1 bib 12 place 2 ms 41000 crs 1"}},
                      FinishCase{"run2ThenRuns1And2",
                                 2,
                                 false,
                                 false,
                                 2,
                                 1,
                                 {"result 1 bib 12 place 1 ms 50000 crs 2", "result 1 bib 12 place 1 ms 91000 crs 3"}},
                      FinishCase{"run3IsCourse2ThenTheTotal",
                                 3,
                                 false,
                                 false,
                                 2,
                                 1,
                                 {"result 1 bib 12 place 2 ms 45000 crs 2", "result 1 bib 12 place 1 ms 136000 crs 3"}},
                      FinishCase{"twoBoards",
                                 3,
                                 false,
                                 false,
                                 4,
                                 2,
                                 {"result 1 bib 12 place 2 ms 45000 crs 2", "result 2 bib 12 place 1 ms 136000 crs 3"}},
                      FinishCase{
                          "worldCupOnlyTheTotal", 3, true, false, 2, 1, {"result 1 bib 12 place 1 ms 136000 crs 3"}},
                      // Without a cumulative to go out, the World Cup choice keeps the run.
                      FinishCase{"worldCupOnly2nd", 3, true, true, 2, 1, {"result 1 bib 12 place 2 ms 45000 crs 2"}},
                      FinishCase{"worldCupText2", 2, true, false, 15, 1, {"result 1 bib 12 place 1 ms 50000 crs 2"}},
                      FinishCase{"quorvane", 2, false, false, 16, 1, {"result 1 bib 12 place 1 ms 50000 crs 2"}}),
    [](const ::testing::TestParamInfo<FinishCase>& info) { return std::string(info.param.name); });

class ThreeRunCountTest : public CallersTest {
protected:
    ThreeRunCountTest() : CallersTest(3) {}
};

TEST_F(ThreeRunCountTest, WorldCupFinishWithoutACumulativeKeepsTheRun)
{
    // Run 2 keeps its own time and place, 50.00 against 60.00, so its result is still there to
    // send once the cumulative falls away.
    C().Time[1].Status = 2;  // DNF in run 1: no time for runs 1 and 2
    ScoreboardCallerOptions options;
    options.WorldCupFormat = true;
    options.Type = 2;
    ThreeRunFinishToScoreboard(target, options, C(), 2, QStringLiteral("12"), 2);
    EXPECT_EQ(target.calls, Calls{"result 1 bib 12 place 1 ms 50000 crs 2"});
}

// The main window call takes no options, so no total follows. Its arguments are slot 2 and run 3,
// and the third run's crs becomes 2 just as in the timing screen's finish.
TEST_F(ThreeRunCountTest, TheMainWindowsThirdRunGoesAsCourse2)
{
    MainWindowRunToScoreboard(target, C(), 2, 3);
    EXPECT_EQ(target.calls, Calls{"result 1 bib 12 place 2 ms 45000 crs 2"});
}

// Run 3 less runs 1 and 2 is 37200000 - 91000 = 37109000, and run 2 less run 1 is 36600000 - 41000
// = 36559000. Types 14 and 15 keep the real start, but type 16 is moved back even though its
// finish gets no cumulative. A failed run 1 leaves no sum to subtract. Unlike a finish, a count
// for run 3 keeps crs 3.
TEST_F(ThreeRunCountTest, TheSavedWorldCupChoiceCountsFromTheCumulativeBefore)
{
    struct Case {
        const char* name;
        int run;
        bool savedWorldCup;
        int type;
        int run1Status;
        std::string expected;
    };
    const Case cases[] = {
        {"run3", 3, false, 2, 1, "count 1 bib 12 from 37200000 crs 3"},
        {"worldCupRun3LessRuns1And2", 3, true, 2, 1, "count 1 bib 12 from 37109000 crs 3"},
        {"worldCupRun2LessRun1", 2, true, 2, 1, "count 1 bib 12 from 36559000 crs 2"},
        {"textOutput1", 3, true, 14, 1, "count 1 bib 12 from 37200000 crs 3"},
        {"textOutput2", 3, true, 15, 1, "count 1 bib 12 from 37200000 crs 3"},
        {"quorvaneCounts", 3, true, 16, 1, "count 1 bib 12 from 37109000 crs 3"},
        {"nothingBefore", 3, true, 2, 2, "count 1 bib 12 from 37200000 crs 3"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        C().Time[1].Status = k.run1Status;
        ScoreboardCallerOptions options;
        options.SavedWorldCupFormat = k.savedWorldCup;
        options.Type = k.type;
        target.calls.clear();
        ThreeRunCountToScoreboard(target, options, QStringLiteral("12"), &C(), k.run);
        EXPECT_EQ(target.calls, Calls{k.expected});
    }
    target.calls.clear();
    ThreeRunCountToScoreboard(target, ScoreboardCallerOptions{}, QString(), nullptr, 3);
    EXPECT_EQ(target.calls, Calls{"clear 1"});
}

// ---------------------------------------------------------------- other callers

class OtherCallersTest : public CallersTest {
protected:
    OtherCallersTest() : CallersTest(2) {}
};

TEST_F(OtherCallersTest, CrossCountryAndTheMainWindowSendOneResultToBoard1)
{
    // The last argument selects the time: 9999 yields the total, 91000 with place 1, while the 1
    // passed further down yields run 1's 41000 with place 2. Both go out with crs 0.
    CrossCountryFinishToScoreboard(target, C(), 2, QStringLiteral("12"), 9999);
    MainWindowRunToScoreboard(target, C(), 2, 1);
    MainWindowRunToScoreboard(target, C(), 2, 2);
    // Forerunners are the timing screens' concern: the main window sends.
    C().Bib = QStringLiteral("FB");
    CrossCountryFinishToScoreboard(target, C(), 2, QStringLiteral("FB"), 1);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    EXPECT_EQ(target.calls,
              (Calls{"result 1 bib 12 place 1 ms 91000 crs 0", "result 1 bib 12 place 2 ms 41000 crs 1",
                     "result 1 bib 12 place 1 ms 50000 crs 2", "result 1 bib FB place 2 ms 41000 crs 0"}));
}

// The last argument picks the course: false means run 1 on board 1, true means run 2 on board 2.
// On two boards the total follows on the same board with the course's own crs, so 91000 appears
// once as crs 1 and once as crs 2. With a single board the total is left out.
TEST_F(OtherCallersTest, DualCourseFinishesAddTheTotalOnTwoBoards)
{
    DualCourseFinishToScoreboard(target, C(), 2, QStringLiteral("12"), false);
    EXPECT_EQ(target.calls, Calls{"result 1 bib 12 place 2 ms 41000 crs 1"});

    target.boards = 2;
    target.calls.clear();
    DualCourseFinishToScoreboard(target, C(), 2, QStringLiteral("12"), false);
    DualCourseFinishToScoreboard(target, C(), 2, QStringLiteral("12"), true);
    EXPECT_EQ(target.calls,
              (Calls{"result 1 bib 12 place 2 ms 41000 crs 1", "result 1 bib 12 place 1 ms 91000 crs 1",
                     "result 2 bib 12 place 1 ms 50000 crs 2", "result 2 bib 12 place 1 ms 91000 crs 2"}));

    // No total yet: the course's own result only.
    C().Time[2].Status = 2;
    target.calls.clear();
    DualCourseFinishToScoreboard(target, C(), 2, QStringLiteral("12"), false);
    EXPECT_EQ(target.calls, Calls{"result 1 bib 12 place 2 ms 41000 crs 1"});
}

// A single board gets neither a count nor a clear from the dual course. With two, each course
// counts on its own board from its own run's start, and an empty course clears only its own board.
TEST_F(OtherCallersTest, DualCourseCountsOnlyOnTwoBoardTypes)
{
    DualCourseCountToScoreboard(target, false, QStringLiteral("12"), &C());
    DualCourseCountToScoreboard(target, true, QString(), nullptr);
    EXPECT_TRUE(target.calls.empty());

    target.boards = 2;
    DualCourseCountToScoreboard(target, false, QStringLiteral("12"), &C());
    DualCourseCountToScoreboard(target, true, QStringLiteral("12"), &C());
    DualCourseCountToScoreboard(target, true, QString(), nullptr);
    EXPECT_EQ(target.calls,
              (Calls{"count 1 bib 12 from 36000000 crs 1", "count 2 bib 12 from 36600000 crs 2", "clear 2"}));
}

// The working and saved World Cup choices are given opposite values and then swapped, so reading
// either one from the wrong place fails. The options are a snapshot and have to be fetched again
// after the change.
TEST_F(OtherCallersTest, TheOptionsComeFromTheWorkingAndTheSavedSetUp)
{
    WorkingTimingData().SBWorldCupFormat = true;
    WorkingTimingData().SBOnly2ndRun = true;
    WorkingTimingData().SBIndex = 15;
    Defaults().TimingData.SBWorldCupFormat = false;
    ScoreboardCallerOptions o = CurrentScoreboardCallerOptions();
    EXPECT_TRUE(o.WorldCupFormat);
    EXPECT_FALSE(o.SavedWorldCupFormat);
    EXPECT_TRUE(o.Only2ndRun);
    EXPECT_EQ(o.Type, 15);
    WorkingTimingData().SBWorldCupFormat = false;
    Defaults().TimingData.SBWorldCupFormat = true;
    o = CurrentScoreboardCallerOptions();
    EXPECT_FALSE(o.WorldCupFormat);
    EXPECT_TRUE(o.SavedWorldCupFormat);
}

}  // namespace
