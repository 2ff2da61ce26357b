#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/HalfFixture.h"
#include "timing/devices/input/SerialLineOut.h"
#include "timing/devices/output/ScoreboardEngine.h"

namespace {

constexpr int32_t Hour = 3600000;
constexpr int32_t Day = 24 * Hour;

class ScriptedClock : public ScoreboardClock {
public:
    int64_t SteadyMs() override { return steady; }
    int32_t TimeOfDayMs() override { return tod; }
    int64_t steady = 1000;
    int32_t tod = 10 * Hour;
};

// A scoreboard line that notes the steady time of every write.
class TimedLine : public SerialLineOut {
public:
    explicit TimedLine(ScriptedClock& clock) : clock(clock) {}
    int FreeWriteSpace() override { return free; }
    void WriteText(const QByteArray& text) override { writes.push_back({clock.steady, text.toStdString()}); }
    bool IsOpen() override { return open; }

    struct Write {
        int64_t at;
        std::string text;
    };
    std::vector<Write> writes;
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const Write& w : writes)
            out.push_back(w.text);
        return out;
    }
    int free = 4096;
    bool open = true;

private:
    ScriptedClock& clock;
};

class CountingFeed : public CustomScoreboardFeed {
public:
    bool Active() override { return true; }
    bool DisplayCompetitor() override { return true; }
    void SendCompetitorOutput() override { ++competitorOutputs; }
    void SendClearOutput() override { ++clearOutputs; }
    int competitorOutputs = 0;
    int clearOutputs = 0;
};

// Type 2 (usual format) with a freeze of 10 s, bibs 1..21 in the half.
class ScoreboardEngineTest : public HalfTest {
protected:
    ScoreboardEngineTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        for (int i = 1; i <= 21; ++i)
            Add();
        engine.Settings.FreezeSeconds = 10;
        engine.Settings.Baud = 9600;
        engine.Formats.Options.Type = SBType::Alge;
    }
    // 100 ms ticks of the set-up window's timer.
    void RunFor(int ms)
    {
        for (int t = 0; t < ms; t += 100) {
            clock.steady += 100;
            clock.tod = (clock.tod + 100) % Day;
            engine.CheckScoreboard();
        }
    }
    static std::string AlgeFinish(int bib)
    {
        return "\r" + QString::number(bib).rightJustified(3).toStdString() + "       : 1:02.345 1\r";
    }
    static std::string AlgeRunning(const char* ta) { return std::string("\r  7       :") + ta + ".\r"; }
    static inline const std::string AlgeBlank = "          :  :  .   \r";

    ScriptedClock clock;
    TimedLine line{clock};
    TimedLine timerLine{clock};
    ScoreboardEngine engine{clock, &line, &timerLine};
};

TEST_F(ScoreboardEngineTest, TwoFinishersThreeSecondsApartAreEachHeldForTheFreeze)
{
    engine.ResultToScoreboard(1, "1", 1, 62345, 1);
    RunFor(100);
    const int64_t first = clock.steady;
    RunFor(2900);
    engine.ResultToScoreboard(1, "2", 1, 62345, 1);
    RunFor(25000);
    ASSERT_EQ(line.writes.size(), 3u);
    EXPECT_EQ(line.writes[0].text, AlgeFinish(1));
    EXPECT_EQ(line.writes[1].text, AlgeFinish(2));
    EXPECT_EQ(line.writes[1].at, first + 10100);
    EXPECT_EQ(line.writes[2].text, AlgeBlank);
    EXPECT_EQ(line.writes[2].at, first + 20200);
}

// A start during the freeze only records; the count follows the results,
// one text per whole second.
TEST_F(ScoreboardEngineTest, CountDuringTheFreezeStartsAfterIt)
{
    engine.ResultToScoreboard(1, "1", 1, 62345, 1);
    RunFor(100);
    const int64_t shown = clock.steady;
    RunFor(1900);
    engine.ScoreboardCountFrom(1, "7", clock.tod, 1);
    EXPECT_EQ(line.writes.size(), 1u);
    RunFor(8200 + 3000);
    const std::vector<std::string> expected = {AlgeFinish(1), AlgeRunning("  : 8"), AlgeRunning("  : 9"),
                                               AlgeRunning("  :10"), AlgeRunning("  :11")};
    EXPECT_EQ(line.Texts(), expected);
    ASSERT_EQ(line.writes.size(), expected.size());
    // The count started 1.9 s after the result went up: 8.3 s at the first
    // running text, then each text on the first tick of its second.
    EXPECT_EQ(line.writes[1].at, shown + 10200);
    EXPECT_EQ(line.writes[2].at, shown + 11000);
    EXPECT_EQ(line.writes[3].at, shown + 12000);
}

TEST_F(ScoreboardEngineTest, ClearWhileShowingBlanksAfterTheFreeze)
{
    engine.ResultToScoreboard(1, "1", 1, 62345, 1);
    RunFor(100);
    engine.ScoreboardCountFrom(1, "7", clock.tod, 1);
    RunFor(1000);
    engine.ClearScoreboardCount(1);
    EXPECT_EQ(line.writes.size(), 1u);
    RunFor(12000);
    EXPECT_EQ(line.Texts(), (std::vector<std::string>{AlgeFinish(1), AlgeBlank}));
    EXPECT_EQ(engine.SBDisplays[1].CurrentMode, ScoreboardEngine::ModeIdle);
}

TEST_F(ScoreboardEngineTest, TwentyFirstFinishIsDroppedButFeedsTheCustomBoard)
{
    CountingFeed feed;
    engine.CustomFeed = &feed;
    engine.Settings.FreezeSeconds = 3;
    for (int bib = 1; bib <= 21; ++bib)
        engine.ResultToScoreboard(1, QString::number(bib), 1, 62345, 1);
    RunFor(80000);
    std::vector<std::string> expected;
    for (int bib = 1; bib <= 20; ++bib)
        expected.push_back(AlgeFinish(bib));
    expected.push_back(AlgeBlank);
    EXPECT_EQ(line.Texts(), expected);
    EXPECT_EQ(feed.competitorOutputs, 21);
    EXPECT_EQ(engine.ScoreboardCompIndex, 21);
    EXPECT_EQ(feed.clearOutputs, 1);
}

// The custom board's competitor is range-checked: a sort or delete can leave
// the index beyond the list.
TEST_F(ScoreboardEngineTest, ScoreboardCompetitorOutsideTheListIsNone)
{
    engine.ScoreboardCompIndex = 21;
    EXPECT_NE(engine.ScoreboardCompetitor(), nullptr);
    for (int index : {0, 22, 500, -1}) {
        engine.ScoreboardCompIndex = index;
        EXPECT_EQ(engine.ScoreboardCompetitor(), nullptr) << index;
    }
}

// A board last written at 17:00 takes a result at 09:00 the next morning at
// once, and a count across midnight shows the seconds since its start.
TEST_F(ScoreboardEngineTest, OvernightNeitherStallsNorCountsBackwards)
{
    clock.tod = 17 * Hour;
    engine.ResultToScoreboard(1, "1", 1, 62345, 1);
    RunFor(100);
    clock.steady += 16LL * Hour;
    clock.tod = 9 * Hour;
    engine.ResultToScoreboard(1, "2", 1, 62345, 1);
    RunFor(100);
    EXPECT_EQ(line.Texts(), (std::vector<std::string>{AlgeFinish(1), AlgeFinish(2)}));

    line.writes.clear();
    RunFor(20000);  // the blank
    clock.tod = Day - 2000;
    engine.ScoreboardCountFrom(1, "7", clock.tod, 1);
    RunFor(5500);
    ASSERT_FALSE(line.writes.empty());
    EXPECT_EQ(line.writes.back().text, AlgeRunning("  : 5"));
}

TEST_F(ScoreboardEngineTest, TagHeuerAt1200BaudGetsNoRunningTime)
{
    engine.Formats.Options.Type = SBType::TagHeuer502;
    for (int baud : {1200, 2400}) {
        engine.Settings.Baud = baud;
        line.writes.clear();
        engine.ScoreboardCountFrom(1, "7", clock.tod, 1);
        RunFor(3000);
        EXPECT_EQ(line.writes.size(), baud == 1200 ? 0u : 3u) << baud;
        engine.ClearScoreboardCount(1);
    }
}

TEST_F(ScoreboardEngineTest, SouthernCrossGetsTheBibLineThenOneCountFrom)
{
    engine.Formats.Options.Type = SBType::SouthernCross;
    engine.ScoreboardCountFrom(1, "7", clock.tod, 1);
    ASSERT_EQ(line.writes.size(), 1u);
    EXPECT_EQ(line.writes[0].text, std::string("\0S1  7", 6) + std::string(22, ' ') + std::string("\n\0", 2));
    RunFor(6000);
    ASSERT_EQ(line.writes.size(), 2u);
    EXPECT_EQ(line.writes[1].at, 1000 + 2100);
    EXPECT_EQ(line.writes[1].text, std::string("\0T1 0H 00M 02.000S\n\0", 20));
}

TEST_F(ScoreboardEngineTest, HL990FinishGoesOutAtOnceAndAgainWhenShown)
{
    engine.Formats.Options.Type = SBType::HL990;
    engine.ResultToScoreboard(1, "12", 3, 62345, 1);
    ASSERT_EQ(line.writes.size(), 1u);
    RunFor(100);
    ASSERT_EQ(line.writes.size(), 2u);
    EXPECT_EQ(line.writes[0].text, line.writes[1].text);
}

// The maker's boards: one changed position per board at most every 200 ms,
// from the right; blanked after start-up, then a finish.
TEST_F(ScoreboardEngineTest, MakersBoardsChangeOneCharacterAtATime)
{
    engine.Formats.Options.Type = SBType::Makers;
    engine.ResetScoreboardBoards();
    RunFor(4000);
    std::vector<std::string> blanks;
    for (char p = '0'; p <= '9'; ++p)
        blanks.push_back(std::string("0") + p + " \r");
    EXPECT_EQ(line.Texts(), blanks);
    for (size_t i = 1; i < line.writes.size(); ++i)
        EXPECT_EQ(line.writes[i].at - line.writes[i - 1].at, 200);

    line.writes.clear();
    engine.ResultToScoreboard(1, "12", 3, 62345, 1);  // " 12 310234"
    RunFor(4000);
    EXPECT_EQ(line.Texts(),
              (std::vector<std::string>{"004\r", "013\r", "022\r", "030\r", "041\r", "053\r", "072\r", "081\r"}));
    // A count start on the maker's board: the bib and seven blanks.
    RunFor(10000);
    engine.ScoreboardCountFrom(1, "7", clock.tod, 1);
    EXPECT_EQ(engine.SBDisplays[1].ToSend, "  7       ");
    // A bib the board cannot show blanks the field instead of leaving the
    // last finisher's bib and place up.
    engine.ResultToScoreboard(1, "12", 3, 62345, 1);
    RunFor(11000);
    engine.ScoreboardCountFrom(1, "1000", clock.tod, 1);
    EXPECT_EQ(engine.SBDisplays[1].ToSend.left(5), "     ");
}

// The text outputs repeat their line once a second while results show and
// while idle; a blank board repeats the blank line.
TEST_F(ScoreboardEngineTest, TextOutputRepeatsItsLineOnceASecond)
{
    engine.Formats.Options.Type = SBType::TextOutput2;
    engine.ResultToScoreboard(1, "12", 1, 0, 1);
    RunFor(2500);
    ASSERT_EQ(line.writes.size(), 3u);
    const std::string finish = line.writes[0].text;
    EXPECT_EQ(finish.size(), 80u);
    EXPECT_EQ(line.writes[1].text, finish);
    EXPECT_EQ(line.writes[2].at - line.writes[1].at, 1100);
    RunFor(10000);
    const std::string blank = std::string(98, ' ') + "\r";
    ASSERT_GE(line.writes.size(), 2u);
    EXPECT_EQ(line.writes.back().text, blank);
    EXPECT_EQ(line.writes[line.writes.size() - 2].text, blank);
    EXPECT_EQ(engine.SBDisplays[1].CurrentMode, ScoreboardEngine::ModeIdle);
}

// Where a text goes: the board's own line, or the 1st timer's line it shares
// (a printing timer box's display, nothing on a cross-country unit's line).
TEST_F(ScoreboardEngineTest, SendToScoreboardRouting)
{
    const QByteArray text("\0S1 7\n\0", 7);
    QList<QByteArray> box;
    engine.PrintingTimerBoxLine = [&](const QByteArray& l) { box << l; };
    struct Case {
        const char* label;
        bool shares;
        int timerType;
        bool open;
        int free;
        size_t own, timer, box;
    };
    for (const Case c :
         {Case{"own line", false, 0, true, 8, 1, 0, 0}, Case{"no room", false, 0, true, 7, 0, 0, 0},
          Case{"own line closed", false, 0, false, 4096, 0, 0, 0}, Case{"timer's line", true, 1, true, 8, 0, 1, 0},
          Case{"timer's line without room", true, 1, true, 7, 0, 0, 0},
          Case{"printing timer box", true, 15, true, 4096, 0, 0, 1},
          Case{"cross-country units", true, 17, true, 4096, 0, 0, 0}}) {
        SCOPED_TRACE(c.label);
        line.writes.clear();
        timerLine.writes.clear();
        box.clear();
        engine.Settings.SharesTimerLine = c.shares;
        engine.Settings.TimerType = c.timerType;
        line.open = timerLine.open = c.open;
        line.free = timerLine.free = c.free;
        engine.SendToScoreboard(text);
        EXPECT_EQ(line.writes.size(), c.own);
        EXPECT_EQ(timerLine.writes.size(), c.timer);
        EXPECT_EQ(static_cast<size_t>(box.size()), c.box);
        for (const auto& w : line.writes)
            EXPECT_EQ(w.text, text.toStdString());  // NULs intact
        for (const auto& w : timerLine.writes)
            EXPECT_EQ(w.text, text.toStdString());
        if (!box.isEmpty()) {
            EXPECT_EQ(box[0].toStdString(), "\n" + text.toStdString() + std::string(16, ' ') + std::string(1, '\0'));
        }
    }
}

}  // namespace
