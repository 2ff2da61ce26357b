// A run timed as a new user times it: the ALGE TdC 8000 Plus on a
// pseudo-terminal, "&1st Run" from the main window, bib 1 typed where "FA"
// waits, and a real race recording written line by line while the screen's
// own 100 ms timer runs. Every bib gets the timer's own run time, and the
// race saved and loaded again keeps the times, statuses and audit lines.
// A TAG Heuer CP 520/705 on the line is sent XON when the screen shows.
#include <gtest/gtest.h>

#include <QFile>
#include <QTableWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "scoring/Ranks.h"
#include "scoring/RunTimes.h"
#include "tests/app/AlgeTimerScreenFixture.h"

namespace {

// One competitor's impulses as the timer wrote them.
struct Recorded {
    int Bib = 0;
    int32_t RTMs = 0;  // the timer's own run time, hundredths
};

class SingleCourseTimingEndToEndTest : public AlgeTimerScreenTest {
protected:
    // The recording: lines, and the bibs in start order with the timer's RT.
    void ReadRecording()
    {
        lines = RecordingLines();
        for (const QString& line : lines) {
            const QStringList p = line.simplified().split(QLatin1Char(' '));
            if (p.size() < 3)
                continue;
            if (p[1] == QLatin1String("C0"))
                starts.push_back({p[0].toInt(), 0});
            else if (p[1] == QLatin1String("RT")) {
                const QStringList hms = p[2].split(QLatin1Char(':'));
                const int32_t ms = (hms[0].toInt() * 3600 + hms[1].toInt() * 60) * 1000 +
                                   static_cast<int32_t>(hms[2].toDouble() * 1000 + 0.5);
                for (Recorded& r : starts)
                    if (r.Bib == p[0].toInt())
                        r.RTMs = ms;
            }
        }
    }
    // A half of those bibs in start order.
    void MakeField()
    {
        for (const Recorded& r : starts) {
            CompetitorType& c = Append();
            c.Bib = QString::number(r.Bib);
            c.StartNumber = c.Bib;
            c.Name = QStringLiteral("U12 RACER %1").arg(r.Bib);
        }
    }

    QStringList lines;
    std::vector<Recorded> starts;
};

TEST_F(SingleCourseTimingEndToEndTest, RecordedRunGivesTheTimersOwnTimes)
{
    ReadRecording();
    ASSERT_EQ(starts.size(), 64u);
    MakeField();
    OpenFirstRun();
    EXPECT_EQ(screen->Session.StartBibKeep, "FA");
    EXPECT_EQ(screen->RunNumber, 1);
    TypeAtStart(QStringLiteral("1"));
    ASSERT_EQ(screen->Session.StartBibKeep, "1");

    for (const QString& line : lines)
        Write(line);
    ASSERT_TRUE(WaitFor([this] { return screen->Session.OnCourse[0].isEmpty(); }));
    EXPECT_TRUE(prompt.shown.empty()) << prompt.Texts().join(QLatin1Char('|')).toStdString();

    // Every run at hundredths is the timer's RT, with status TIME, and the
    // ranks follow the RTs.
    std::vector<Recorded> byTime = starts;
    std::stable_sort(byTime.begin(), byTime.end(),
                     [](const Recorded& a, const Recorded& b) { return a.RTMs < b.RTMs; });
    for (const Recorded& r : starts) {
        const int slot = SlotOf(r.Bib);
        ASSERT_GT(slot, 0) << r.Bib;
        const CompetitorType& c = Half().Comps[slot];
        EXPECT_EQ(c.Time[1].Status, 1) << r.Bib;
        EXPECT_EQ((c.Time[1].MicroFinish - c.Time[1].MicroStart) / 10000 * 10, r.RTMs) << r.Bib;
        EXPECT_EQ(GetRunTime(c, 1), r.RTMs) << r.Bib;
        int better = 0;
        for (const Recorded& o : starts)
            better += o.RTMs < r.RTMs ? 1 : 0;
        EXPECT_EQ(RankInRun(c, slot, 1), better + 1) << r.Bib;
        EXPECT_EQ(ActionOf(c.Time[1].StartSequence), "Start  to " + c.Bib) << r.Bib;
        EXPECT_EQ(ActionOf(c.Time[1].FinishSequence), "Finish  to " + c.Bib) << r.Bib;
    }
    // The leaders grid shows the fastest first.
    ASSERT_TRUE(WaitFor([&] {
        const QTableWidgetItem* item = screen->LeadersGrid->item(1, 1);
        return item && item->text() == QString::number(byTime.front().Bib);
    }));

    // Saved and loaded: times, statuses and the audit lines come back.
    const auto before = std::make_unique<SexType>(Half());
    ASSERT_TRUE(SaveRace());
    ClearRace();
    ASSERT_TRUE(LoadRace());
    for (const Recorded& r : starts) {
        const int slot = SlotOf(r.Bib);
        const TimeType& was = before->Comps[slot].Time[1];
        const TimeType& now = Half().Comps[slot].Time[1];
        EXPECT_EQ(now.MicroStart, was.MicroStart) << r.Bib;
        EXPECT_EQ(now.MicroFinish, was.MicroFinish) << r.Bib;
        EXPECT_EQ(now.Status, 1) << r.Bib;
        EXPECT_TRUE(now.Audit[1].endsWith(QLatin1String("Electronic Time (via Single Course Timing)")))
            << r.Bib << " " << now.Audit[1].toStdString();
    }
}

class TagHeuerTimerTest : public AlgeTimerScreenTest {
protected:
    QString TimerName() const override { return QStringLiteral("TAG Heuer CP 520/705"); }
};

TEST_F(TagHeuerTimerTest, TimerIsSentXonWhenTheScreenShows)
{
    CompetitorType& c = Append();
    c.Bib = QStringLiteral("1");
    pty.ReadMaster();  // whatever the port's opening sent
    OpenFirstRun();
    QByteArray sent;
    ASSERT_TRUE(WaitFor([&] {
        sent += pty.ReadMaster();
        return !sent.isEmpty();
    }));
    EXPECT_EQ(sent, QByteArray(1, '\x11'));
}

}  // namespace
