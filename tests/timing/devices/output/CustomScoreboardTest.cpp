#include "timing/devices/output/CustomScoreboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreHooks.h"
#include "core/ErrorLog.h"
#include "scoring/Sort.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/ScreenShowing.h"
#include "tests/support/ScriptedScoreboardClock.h"
#include "timing/devices/input/SerialLineOut.h"
#include "timing/devices/output/DakOutput.h"
#include "timing/devices/output/ReportDefinition.h"

namespace {

class RecordingSender : public DatagramSender {
public:
    void SendDatagram(const QString& address, uint16_t port, const QByteArray& bytes) override
    {
        sent.push_back({address, port, bytes});
    }
    struct Datagram {
        QString address;
        uint16_t port;
        QByteArray bytes;
    };
    std::vector<Datagram> sent;
};

// A two-run race of `count` competitors, slot i with bib i; the templates of
// a leader page "<" + bib in 3 per row + ">" CR, alternate rows "~" + the
// bib in 2 (of competitor 1: rows past the leaders name nobody).
class CustomScoreboardTest : public HalfTest {
protected:
    CustomScoreboardTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ResetReportDefinitionState();
        data.CustomSBLStart = QStringLiteral("'<'");
        data.CustomSBLData = QStringLiteral("[BIB,L,3]");
        data.CustomSBLAlt = QStringLiteral("'~' + [BIB,L,2]");
        data.CustomSBLEnd = QStringLiteral("'>#13.'");
        data.CustomSBLNum = 5;
        data.CustomSBLFreeze = 3;
    }
    void TearDown() override
    {
        SetTimingScreens(nullptr);
        ResetReportDefinitionState();
        HalfTest::TearDown();
    }

    static void AddCompetitors(int count)
    {
        for (int i = 0; i < count; ++i)
            Add();
    }
    // Runs the page timer for so many seconds; the texts sent on the line.
    std::vector<std::string> Pages(int seconds)
    {
        for (int s = 0; s < seconds; ++s)
            board.PageTimerTick();
        std::vector<std::string> pages;
        for (const QByteArray& w : line.Writes)
            pages.push_back(w.toStdString());
        return pages;
    }
    static std::string Bibs()
    {
        std::string bibs;
        for (int p = 1; p <= Half().NumberComps; ++p)
            bibs += Comp(p).Bib.toStdString() + " ";
        return bibs;
    }

    TimingDataType data;
    RecordingSerialLine line;
    RecordingSender udp;
    CustomScoreboard board{data, &line, &udp};
};

// Twelve totals, the fastest the last in the list: the pages walk the
// leaders 1-5, 6-10, 11-15 (13 to 15 from the alternate template), then
// start again; the list keeps its order.
TEST_F(CustomScoreboardTest, LeaderPagesWalkTheLeadersWithoutSortingTheRace)
{
    AddCompetitors(12);
    for (int i = 1; i <= 12; ++i) {
        SetRunMs(Comp(i), 1, 40000 - 100 * i);
        SetRunMs(Comp(i), 2, 41000 - 100 * i);
    }
    const std::string before = Bibs();
    SortKeys()[1] = 4711;
    board.SetMode(CustomDisplayLeaders);
    EXPECT_EQ(Pages(10), (std::vector<std::string>{"<12 11 10 9  8  >\r", "<7  6  5  4  3  >\r", "<2  1  ~1 ~1 ~1 >\r",
                                                   "<12 11 10 9  8  >\r"}));
    EXPECT_EQ(Bibs(), before);
    EXPECT_EQ(SortKeys()[1], 4711);
    EXPECT_EQ(board.CustomPageStart, 6);
    EXPECT_EQ(board.CustomPageTick, 10);
}

TEST_F(CustomScoreboardTest, WithoutTimesEveryCompetitorIsADataRow)
{
    AddCompetitors(12);
    board.SetMode(CustomDisplayLeaders);
    EXPECT_EQ(Pages(7),
              (std::vector<std::string>{"<1  2  3  4  5  >\r", "<6  7  8  9  10 >\r", "<11 12 ~1 ~1 ~1 >\r"}));
    // A first time: only the competitors with a run 1 time are leaders.
    SetRunMs(Comp(9), 1, 30000);
    SetRunMs(Comp(4), 1, 31000);
    line.Clear();
    EXPECT_EQ(Pages(3), (std::vector<std::string>{"<9  4  ~1 ~1 ~1 >\r"}));
}

// Equal results put the higher start number first, as the result order
// does; competitors without a total are alternate rows while totals exist.
TEST_F(CustomScoreboardTest, EqualResultsAndMissingTotals)
{
    AddCompetitors(4);
    for (int i = 1; i <= 4; ++i) {
        Comp(i).StartNumber = QString::number(10 + i);
        SetRunMs(Comp(i), 1, 30000);
    }
    SetRunMs(Comp(1), 2, 30000);
    SetRunMs(Comp(2), 2, 30000);
    SetRunMs(Comp(3), 2, 29000);
    EXPECT_EQ(LeaderOrder(9999), (QList<int>{3, 2, 1, 4}));
    data.CustomSBLNum = 4;
    board.SetMode(CustomDisplayLeaders);
    EXPECT_EQ(Pages(1), (std::vector<std::string>{"<3  2  1  ~1 >\r"}));
}

// While the three-run screen shows, the leaders are those with a time for
// the cumulative code of its run, equal times in list order.
TEST_F(CustomScoreboardTest, ThreeRunScreenListsTheCumulativeTimes)
{
    AddCompetitors(4);
    for (int i = 2; i <= 4; ++i)
        SetRunMs(Comp(i), 1, 30000);
    SetRunMs(Comp(2), 2, 31000);
    SetRunMs(Comp(4), 2, 31000);
    SetRunMs(Comp(3), 2, 30000);
    ScreenShowing screens(TimingScreen::ThreeRun);
    SetTimingScreens(&screens);
    board.ThreeRunTimingRun = []() { return 2; };
    data.CustomSBLNum = 2;
    board.SetMode(CustomDisplayLeaders);
    EXPECT_EQ(Pages(7), (std::vector<std::string>{"<3  2  >\r", "<4  ~1 >\r", "<3  2  >\r"}));
}

TEST_F(CustomScoreboardTest, NobodyInTheHalfSendsNothingAndCountsNoSecond)
{
    board.SetMode(CustomDisplayLeaders);
    EXPECT_TRUE(Pages(5).empty());
    EXPECT_EQ(board.CustomPageTick, 0);
    EXPECT_TRUE(udp.sent.empty());
}

// Serial needs more than 200 bytes free, a leader page room for all of it;
// UDP gets every text while checked, with the same Windows-1252 bytes.
TEST_F(CustomScoreboardTest, SendPolicy)
{
    const QString text = QStringLiteral("Zoë");
    const QByteArray bytes("Zo\xEB");
    const struct {
        bool open;
        int free;
        bool page;
        bool udpChecked;
        bool serialSent;
    } cases[] = {
        {true, 201, false, false, true}, {true, 200, false, false, false},  {true, 4, true, false, true},
        {true, 3, true, true, false},    {false, 4096, false, true, false},
    };
    board.UDPHost = QStringLiteral("127.0.0.1");
    board.UDPPort = 5001;
    for (const auto& c : cases) {
        line.Clear();
        udp.sent.clear();
        line.Open = c.open;
        line.FreeSpace = c.free;
        data.CustomSBUDPChecked = c.udpChecked;
        board.SendText(text, c.page);
        EXPECT_EQ(line.Writes, c.serialSent ? QList<QByteArray>{bytes} : QList<QByteArray>{}) << c.free;
        ASSERT_EQ(udp.sent.size(), c.udpChecked ? 1u : 0u) << c.free;
        if (c.udpChecked) {
            EXPECT_EQ(udp.sent[0].bytes, bytes);
            EXPECT_EQ(udp.sent[0].address, QStringLiteral("127.0.0.1"));
            EXPECT_EQ(udp.sent[0].port, 5001);
        }
    }
    line.Open = false;
    EXPECT_TRUE(board.Active());
    data.CustomSBUDPChecked = false;
    EXPECT_FALSE(board.Active());
}

// Names and teams go out as typed: an apostrophe with "+" is no operator
// and "#1." in data is no character code.
TEST_F(CustomScoreboardTest, CompetitorOutputSendsDataAsTyped)
{
    AddCompetitors(2);
    Comp(2).Name = QStringLiteral("D'ARCY, Ann");
    Comp(2).Team = QStringLiteral("Ski+Board");
    Comp(1).Team = QStringLiteral("#1.");
    board.TimeText = QStringLiteral("'#2.' + FULLNAME + '/' + TEAM + [TIME,R,11] + '#13.'");
    ScoreboardTime() = 77090;
    ScoreboardCompIndex() = 2;
    board.SendCompetitorOutput();
    board.TimeText = QStringLiteral("TEAM");
    ScoreboardCompIndex() = 1;
    board.SendCompetitorOutput();
    EXPECT_EQ(line.Writes, (QList<QByteArray>{"\x02"
                                              "D'ARCY, Ann/Ski+Board    1:17.09\r",
                                              "#1."}));
    EXPECT_FALSE(DefinitionError());
}

// An index left beyond the list by a sort or a deletion names nobody: no
// competitor and no clear output.
TEST_F(CustomScoreboardTest, IndexOutsideTheHalfSendsNothing)
{
    AddCompetitors(3);
    board.TimeText = QStringLiteral("'T'");
    board.ClearText = QStringLiteral("'C'");
    for (int index : {0, 4, -1, 501}) {
        ScoreboardCompIndex() = index;
        board.SendCompetitorOutput();
        board.SendClearOutput();
    }
    EXPECT_TRUE(line.Writes.isEmpty());
    ScoreboardCompIndex() = 3;
    board.SendClearOutput();
    EXPECT_EQ(line.Writes, QList<QByteArray>{"C"});
}

TEST_F(CustomScoreboardTest, TestButtonsShowCompetitorOneAtTheTestTime)
{
    AddCompetitors(2);
    ScoreboardCompIndex() = 2;
    board.TimeText = QStringLiteral("[BIB,L,2] + TIME");
    board.ClearText = QStringLiteral("'clear ' + BIB");
    board.TestCompetitorOutput();
    board.TestClearOutput();
    EXPECT_EQ(line.Writes, (QList<QByteArray>{"1 1:23:45.67", "clear 1"}));
    EXPECT_EQ(ScoreboardTime(), 5025678);
}

// A bad template sends nothing (no empty text either), tells the window
// once per output, and sends again once the error is cleared.
TEST_F(CustomScoreboardTest, BadTemplateBlanksUntilTheErrorIsCleared)
{
    AddCompetitors(1);
    int told = 0;
    board.AfterOutput = [&told]() { ++told; };
    ScoreboardCompIndex() = 1;
    data.CustomSBUDPChecked = true;
    board.TimeText = QStringLiteral("[BIB,L]");
    board.SendCompetitorOutput();
    board.TimeText = QStringLiteral("BIB");
    board.SendCompetitorOutput();
    EXPECT_TRUE(line.Writes.isEmpty());
    EXPECT_TRUE(udp.sent.empty());
    EXPECT_EQ(told, 2);
    ClearDefinitionError();
    board.SendCompetitorOutput();
    EXPECT_EQ(line.Writes, QList<QByteArray>{"1"});
    EXPECT_EQ(udp.sent.size(), 1u);
    EXPECT_EQ(told, 2);
    // A leader page whose row template is bad is not sent cut short.
    line.Clear();
    data.CustomSBLData = QStringLiteral("[BIB");
    board.SetMode(CustomDisplayLeaders);
    board.PageTimerTick();
    EXPECT_TRUE(line.Writes.isEmpty());
    EXPECT_EQ(told, 3);
}

// The engine feeds the board: a finish shows its time, a count the whole
// seconds from 2 s after its start; one index and one time for both.
TEST_F(CustomScoreboardTest, EngineFeedsFinishAndRunningTimes)
{
    ScriptedScoreboardClock clock{1000, 36000000};
    RecordingSerialLine boardLine;
    ScoreboardEngine engine(clock, &boardLine);
    engine.Formats.Options.Type = 2;
    engine.CustomFeed = &board;
    AddCompetitors(3);
    board.TimeText = QStringLiteral("BIB + ' ' + TIME");
    board.ClearText = QStringLiteral("'clear'");
    engine.ResultToScoreboard(1, QStringLiteral("2"), 1, 62345, 1);
    EXPECT_EQ(line.Writes, QList<QByteArray>{"2    1:02.34"});
    EXPECT_EQ(ScoreboardCompIndex(), 2);
    EXPECT_EQ(&engine.ScoreboardTime, &ScoreboardTime());
    line.Clear();
    engine.ClearScoreboards();
    engine.ScoreboardCountFrom(1, QStringLiteral("3"), clock.timeOfDay - 5500, 1);
    for (int i = 0; i < 25; ++i) {
        clock.Advance(100);
        engine.CheckScoreboard();
    }
    ASSERT_GE(line.Writes.size(), 2);
    EXPECT_EQ(line.Writes[0], QByteArray("clear"));
    EXPECT_EQ(line.Writes[1], QByteArray("3       7.00"));
    EXPECT_EQ(line.Writes.back(), QByteArray("3       8.00"));
    // Another mode: the feed still sets index and time, but sends nothing.
    line.Clear();
    board.SetMode(CustomDisplayLeaders);
    engine.ResultToScoreboard(1, QStringLiteral("1"), 1, 50000, 1);
    EXPECT_TRUE(line.Writes.isEmpty());
    EXPECT_EQ(ScoreboardCompIndex(), 1);
}

TEST_F(CustomScoreboardTest, SendViaUDPNeedsAnAddressAndAPort)
{
    const struct {
        const char* ip;
        const char* port;
        bool accepted;
    } cases[] = {
        {"", "5001", false},        {"  ", "5001", false},        {"127.0.0.1", "0", false},
        {"127.0.0.1", "x", false},  {"127.0.0.1", "", false},     {"127.0.0.1", "70000", false},
        {"127.0.0.1", "-5", false}, {" 10.0.0.2 ", "5001", true},
    };
    for (const auto& c : cases) {
        prompt.shown.clear();
        data.CustomSBUDPIP = QString::fromLatin1(c.ip);
        data.CustomSBUDPPort = QString::fromLatin1(c.port);
        EXPECT_EQ(board.UDPCheckBoxClick(true), c.accepted) << c.ip << "/" << c.port;
        EXPECT_EQ(data.CustomSBUDPChecked, c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(prompt.shown.empty());
        } else {
            ASSERT_EQ(prompt.shown.size(), 1u);
            EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
            EXPECT_EQ(prompt.shown[0].text, QStringLiteral("IP and Port number must be entered first!"));
        }
    }
    EXPECT_EQ(board.UDPHost, QStringLiteral("10.0.0.2"));
    EXPECT_EQ(board.UDPPort, 5001);
    // Unchecking needs nothing.
    data.CustomSBUDPIP.clear();
    EXPECT_FALSE(board.UDPCheckBoxClick(false));
    EXPECT_FALSE(data.CustomSBUDPChecked);
}

}  // namespace
