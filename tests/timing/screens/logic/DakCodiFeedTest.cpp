// What the timing session sends the Dak board and the CODI overlay while the
// Dak box shows: when the followed bib moves on, which intermediate and
// speeds the competitor line holds, and the overlay's times to beat, freezes
// and move-on, with the codes of each run.

#include <gtest/gtest.h>

#include "core/RaceState.h"
#include "core/TextHelpers.h"
#include "scoring/ResultTexts.h"
#include "tests/timing/screens/logic/SessionFixture.h"
#include "timing/devices/output/CodiCommands.h"

namespace {

// The recording outputs with the Dak and CODI calls as lines too: "dak 3
// <line>", "dak choice 3", "series clear", "page <text>", "series 5",
// "codi tobeat 61000", "codi clear tobeat", "codi clear place", "codi
// reset". The time to beat is the real rule's.
class FeedOutputs : public RecordingOutputs {
public:
    bool fast = true;
    CodiTimingSettings codi;
    bool DakAvailable() const override { return true; }
    bool DakFastData() const override { return fast; }
    void SetDakDisplayChoice(int choice) override { calls << QStringLiteral("dak choice %1").arg(choice); }
    void SendToDak(int frame, const QString& text) override { calls << QStringLiteral("dak %1 ").arg(frame) + text; }
    void DakClearSeries() override { calls << QStringLiteral("series clear"); }
    void DakAddToSeries(const QString& page) override { calls << QStringLiteral("page ") + page; }
    void DakStartSeries(int frame) override { calls << QStringLiteral("series %1").arg(frame); }
    bool CodiAvailable() const override { return true; }
    CodiTimingSettings CodiSettings() const override { return codi; }
    void CodiDisplayTimeToBeat(int32_t ms) override { calls << QStringLiteral("codi tobeat %1").arg(ms); }
    void CodiClearTimeToBeat() override { calls << QStringLiteral("codi clear tobeat"); }
    void CodiClearPlace() override { calls << QStringLiteral("codi clear place"); }
    void CodiReset() override { calls << QStringLiteral("codi reset"); }
    int32_t CodiToBeat(int ownSlot, int runCode, int resultCode) const override
    {
        return ::CodiToBeat(ownSlot, runCode, resultCode);
    }
    // The last competitor line sent.
    QString LastLine() const
    {
        const QStringList all = With(QStringLiteral("dak "));
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if (!it->startsWith(QStringLiteral("dak choice")))
                return it->mid(6);
        return {};
    }
};

class DakCodiFeedTest : public SessionTest {
protected:
    explicit DakCodiFeedTest(ScreenKind kind = ScreenKind::SingleCourse, int runs = 2) : SessionTest(kind, runs) {}
    void SetUp() override
    {
        SessionTest::SetUp();
        SetTimingOutputs(&feed);
    }
    void ShowWithBox(int run)
    {
        session->DakBoxVisible = true;
        ShowRun(run);
    }
    // Ticks for ms of the scripted clock, one per 100 ms.
    void Ticks(int ms)
    {
        for (int t = 0; t < ms; t += 100) {
            clock.Ms += 100;
            session->Tick();
        }
    }
    // A finished run of slot i: started at the PC time start, lasting ms.
    void Timed(int i, int run, int32_t start, int ms)
    {
        SetRunMs(Comp(i), run, ms);
        Comp(i).Time[run].SystemStart = start;
    }
    FeedOutputs feed;
};

TEST_F(DakCodiFeedTest, AutoNextBibMovesOnOnlyAfterTheHold)
{
    // Finished grid 3 (newest), 2; bib 4 next to finish; 5 at the start.
    const int32_t t0 = clock.Ms;
    Timed(2, 1, t0 - 80000, 50000);
    Timed(3, 1, t0 - 70000, 50000);
    ShowWithBox(1);
    session->Finished = {QStringLiteral("3"), QStringLiteral("2")};
    session->StartBibKeep = QStringLiteral("5");
    // 3 finished at t0 - 20000 and 2 at t0 - 30000; hold 10 s.
    struct Case {
        const char* name;
        QString follow;
        QString onCourse;
        QString start;
        int32_t dnfAt;  // 0: no DNF
        QString after;
        bool over;  // the hold is over: the difference is emptied
    };
    const Case cases[] = {
        {"an older finisher gives way to the next more recent", "2", "4", "5", 0, "3", true},
        {"the newest finisher to the next to finish", "3", "4", "5", 0, "4", true},
        {"nobody on course: the bib at the start", "3", "", "5", 0, "5", true},
        {"a forerunner at the start: the finisher stays", "3", "", "FA", 0, "3", true},
        {"the newest DNF, its hold over", "6", "4", "5", t0 - 11000, "4", true},
        {"the newest DNF within its hold", "6", "4", "5", t0 - 9000, "6", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session->OnCourse = {c.onCourse, QString(), QString(), QString()};
        session->StartBibKeep = c.start;
        session->DNFList.clear();
        Comp(6).Time[1].Status = 0;
        if (c.dnfAt != 0) {
            Comp(6).Time[1].Status = 2;
            Comp(6).Time[1].SystemDNF = c.dnfAt;
            session->DNFList.push_back({QStringLiteral("6"), QStringLiteral("Name 6"), QString()});
        }
        session->BibToDak = c.follow;
        session->DakDiffString = QStringLiteral("+1.00");
        session->DakSendCompetitor();
        EXPECT_EQ(session->BibToDak, c.after);
        EXPECT_EQ(session->DakDiffString.isEmpty(), c.over);
    }
    // Within the hold nothing moves; the line goes to frame 3 as Single Page.
    session->OnCourse = {QStringLiteral("4"), QString(), QString(), QString()};
    Comp(3).Time[1].SystemStart = t0 - 55000;  // finished 5 s ago
    session->BibToDak = QStringLiteral("3");
    feed.calls.clear();
    session->DakSendCompetitor();
    EXPECT_EQ(session->BibToDak, QStringLiteral("3"));
    ASSERT_EQ(feed.calls.size(), 2);
    EXPECT_EQ(feed.calls[0], QStringLiteral("dak choice 3"));
    EXPECT_TRUE(feed.calls[1].startsWith(QStringLiteral("dak 3 3   Name 3"))) << feed.calls[1].toStdString();
    EXPECT_EQ(feed.LastLine().size(), 165);
}

TEST_F(DakCodiFeedTest, TheLineHoldsTheNewestIntermediateWithinItsHoldAndSpeedTwoAlways)
{
    H().NumIntervals = 6;
    H().STData.STNumSTs = 2;
    H().STData.STLength[2] = 10000;
    ShowWithBox(1);
    TypeStartBib(QStringLiteral("1"));
    StartNow(TenOClock);
    session->BibToDak = QStringLiteral("1");
    TimeType& t = Run(1);
    const int64_t s = t.MicroStart;
    t.MicroInterval[2] = s + 20000000;
    t.MicroInterval[4] = s + 30000000;
    t.MicroInterval[5] = s + 33000000;  // never shown
    t.MicroInterval[3] = -1;            // missed
    t.MicroEndOfSpeed[1] = s + 25000000;
    t.MicroStartOfSpeed[1] = s + 24900000;
    t.MicroStartOfSpeed[2] = s + 25000000;
    t.MicroEndOfSpeed[2] = s + 25100000;
    const auto part = [&](int from, int width) { return feed.LastLine().mid(from, width); };
    clock.Ms = t.SystemStart + 33000;  // intermediate 4 passed 3 s ago
    session->DakSendCompetitor();
    EXPECT_TRUE(part(109, 15).startsWith(RunResultWithRankText(Comp(1), 14).left(8))) << part(109, 21).toStdString();
    EXPECT_NE(part(130, 10).trimmed(), QString());
    EXPECT_NE(part(140, 11).trimmed(), QString());
    // Both past the hold of 10 s: no intermediate, no speed 1; speed 2 stays.
    clock.Ms = t.SystemStart + 45000;
    session->DakSendCompetitor();
    EXPECT_EQ(part(109, 31), QString(31, QLatin1Char(' ')));
    EXPECT_NE(part(140, 11).trimmed(), QString());
    // Intermediate 2 alone within the hold.
    t.MicroInterval[4] = 0;
    t.MicroInterval[2] = s + 40000000;
    session->DakSendCompetitor();
    EXPECT_TRUE(part(109, 15).startsWith(RunResultWithRankText(Comp(1), 12).left(8)));
}

TEST_F(DakCodiFeedTest, CodiShowsTheTimeToBeatWSecondsAheadAndMovesOnFSecondsAfterTheFinish)
{
    feed.codi.ToBeatTime = 3;
    feed.codi.FreezeTime = 5;
    Timed(2, 1, 1, 61000);  // the leader: 61.00
    ShowWithBox(1);
    TypeStartBib(QStringLiteral("1"));
    session->BibToCodi = QStringLiteral("1");
    StartNow(TenOClock);
    EXPECT_EQ(feed.With(QStringLiteral("codi count")), QStringList{"codi count 0"});
    Ticks(58000);
    EXPECT_TRUE(feed.With(QStringLiteral("codi tobeat")).isEmpty());
    Ticks(100);
    EXPECT_EQ(feed.With(QStringLiteral("codi tobeat")), QStringList{"codi tobeat 61000"});
    EXPECT_TRUE(session->CodiToBeatDisplayed);
    Ticks(5000);  // shown once only
    EXPECT_EQ(feed.With(QStringLiteral("codi tobeat")).size(), 1);

    // The finish stops the clock; F seconds later the next competitor.
    TypeStartBib(QStringLiteral("3"));
    FinishNow(TenOClock + 64000000);
    EXPECT_EQ(feed.With(QStringLiteral("codi stop")), QStringList{"codi stop 64000 ' 2 ' 61000"});
    feed.calls.clear();
    Ticks(5000);
    EXPECT_TRUE(feed.With(QStringLiteral("codi reset")).isEmpty());
    Ticks(1000);
    EXPECT_EQ(feed.With(QStringLiteral("codi reset")).size(), 1);
    // Nobody on course: the bib at the start, no clock.
    EXPECT_EQ(session->BibToCodi, QStringLiteral("3"));
    EXPECT_TRUE(feed.With(QStringLiteral("codi count")).isEmpty());
}

TEST_F(DakCodiFeedTest, WithoutALeaderNothingShowsButTheFlagIsSetAndAFreezeEndsAfterF)
{
    feed.codi.FreezeTime = 4;
    feed.codi.FreezeInterval = 1;
    ShowWithBox(1);
    TypeStartBib(QStringLiteral("1"));
    session->BibToCodi = QStringLiteral("1");
    StartNow(TenOClock);
    Ticks(200);
    EXPECT_TRUE(session->CodiToBeatDisplayed);
    EXPECT_FALSE(session->CodiIntToBeatDisplayed);  // 0 to beat is never ahead
    // A to-beat of 0, which the CODI window does not send.
    EXPECT_EQ(feed.With(QStringLiteral("codi tobeat")), QStringList{"codi tobeat 0"});

    // Intermediate 1 (channel 3) freezes the clock at its split with the
    // rank; F seconds later cleared and counting on.
    feed.calls.clear();
    Impulse(3, TenOClock + 200000);
    EXPECT_EQ(feed.With(QStringLiteral("codi stop")), QStringList{"codi stop 200 ' 1 ' 0"});
    EXPECT_EQ(session->CodiIntFreezeTime, clock.Ms);
    feed.calls.clear();
    Ticks(4000);
    EXPECT_TRUE(feed.With(QStringLiteral("codi clear")).isEmpty());
    Ticks(100);
    EXPECT_EQ(feed.calls.mid(feed.calls.indexOf(QStringLiteral("codi clear tobeat")), 3),
              (QStringList{"codi clear tobeat", "codi clear place", "codi count 4300"}));
    EXPECT_EQ(session->CodiIntFreezeTime, 0);
}

TEST_F(DakCodiFeedTest, LeadersMakePagesOfFiveFromFrameFive)
{
    Timed(1, 1, 1, 62000);
    Timed(2, 1, 1, 61000);
    Timed(4, 1, 1, 61000);  // tied with 2: after it
    Timed(5, 1, 1, 63000);
    ShowWithBox(1);
    feed.calls.clear();
    session->DakSendLeaders();
    ASSERT_EQ(feed.calls.size(), 3);
    EXPECT_EQ(feed.calls[0], QStringLiteral("series clear"));
    const QString page = feed.calls[1].mid(5);
    EXPECT_EQ(page.size(), 200);
    // Bib 4, class 6, name 20, time right in 7, rank left in 3.
    EXPECT_EQ(page.left(40), QStringLiteral("2         Name 2              1:01.001  "));
    EXPECT_EQ(page.mid(40, 4), QStringLiteral("4   "));
    EXPECT_EQ(page.mid(77, 3), QStringLiteral("1  "));  // tied with 2
    EXPECT_EQ(page.mid(80, 40), QStringLiteral("1         Name 1              1:02.003  "));
    EXPECT_EQ(page.mid(160), QString(40, QLatin1Char(' ')));
    EXPECT_EQ(feed.calls[2], QStringLiteral("series 5"));

    // Nobody timed: an empty series that does not start.
    for (int i = 1; i <= 6; ++i)
        Comp(i).Time[1] = TimeType();
    feed.calls.clear();
    session->DakSendLeaders();
    EXPECT_EQ(feed.calls, QStringList{"series clear"});
}

class ThreeRunRaceOnSingleCourseTest : public DakCodiFeedTest {
protected:
    ThreeRunRaceOnSingleCourseTest() : DakCodiFeedTest(ScreenKind::SingleCourse, 3) {}
};

TEST_F(ThreeRunRaceOnSingleCourseTest, RunThreeUsesTheThreeRunCodes)
{
    // Bib 1 has runs 1 and 2; its run 3 is timed. Bib 2 leads on 9999.
    Timed(1, 1, 1, 30000);
    Timed(1, 2, 1, 31000);
    Timed(2, 1, 1, 29000);
    Timed(2, 2, 1, 30000);
    Timed(2, 3, 1, 30000);
    ShowWithBox(3);
    TypeStartBib(QStringLiteral("1"));
    session->BibToCodi = QStringLiteral("1");
    StartNow(TenOClock);
    // The clock counts on from runs 1 and 2 together (9997), not run 1.
    EXPECT_EQ(feed.With(QStringLiteral("codi count")), QStringList{"codi count 61000"});
    FinishNow(TenOClock + 32000000);
    // Stopped at the total with its rank and the leader's total to beat.
    EXPECT_EQ(feed.With(QStringLiteral("codi stop")), QStringList{"codi stop 93000 ' 2 ' 89000"});

    // Off course the line shows 9997, run 3 and 9999 on frame 4.
    session->BibToDak = QStringLiteral("1");
    session->DakAutoNextBib = false;
    feed.calls.clear();
    session->DakSendCompetitor();
    const QString times = feed.LastLine().mid(64, 45);
    EXPECT_EQ(times, PadRight(RunResultWithRankIfStarted(Comp(1), 9997), 15) +
                         PadRight(RunResultWithRankIfStarted(Comp(1), 3), 15) +
                         PadRight(RunResultWithRankIfStarted(Comp(1), 9999), 15));
    EXPECT_TRUE(feed.With(QStringLiteral("dak 4 ")).size() == 1);
}

}  // namespace
