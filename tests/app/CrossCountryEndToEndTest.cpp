// Cross-country runs timed as an organiser times them: the ALGE TdC 8000
// Plus on a pseudo-terminal, the screen opened from the main window
// offscreen. One lane: the real recording's starts paired with the bibs that
// "Load Start...." queued, its finishes with the bibs keyed in the order they
// came; every start and finish is the recording's to the millisecond, the
// leaders follow the run times and the saved race keeps it all. Two lanes:
// the input mapped to "Intermediate 1" and "#" start lane 2, and men and
// women are each ranked in their own half.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <vector>

#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "scoring/Ranks.h"
#include "scoring/RunTimes.h"
#include "tests/app/AlgeTimerScreenFixture.h"
#include "tests/support/TestTimingClock.h"
#include "tests/support/WhileModal.h"
#include "timing/screens/XCTiming2StartForm.h"
#include "timing/screens/XCTiming2StartLoadStartOptionsForm.h"
#include "timing/screens/XCTimingForm.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

int32_t MsOfDay(const QString& hms)
{
    const QStringList p = hms.split(QLatin1Char(':'));
    // The timer's ten-thousandths, cut to the millisecond as the hub keeps
    // microseconds and the screen milliseconds.
    const QStringList s = p[2].split(QLatin1Char('.'));
    return ((p[0].toInt() * 60 + p[1].toInt()) * 60 + s[0].toInt()) * 1000 + s.value(1).left(3).toInt();
}

class CrossCountryEndToEndTest : public AlgeTimerScreenTest {
protected:
    void SetUp() override
    {
        AlgeTimerScreenTest::SetUp();
        H().XC = true;
        H().NumRuns = 1;
    }
    void TearDown() override
    {
        // The queues may hold entries: the close question is answered.
        for (XCTimingWindow* w : std::initializer_list<XCTimingWindow*>{XCTimingForm(), XCTiming2StartForm()})
            if (w) {
                w->hide();
                delete w;
            }
        SetTimingScreenClock(nullptr);
        AlgeTimerScreenTest::TearDown();
    }
    // One timer line; waits until the open cross-country screen has taken it.
    void Line(XCTimingWindow& screen, const QString& line)
    {
        const int32_t before = TimingQueue().TimeSequence();
        pty.Write(line.toLatin1() + '\r');
        ASSERT_TRUE(WaitFor([before] { return TimingQueue().TimeSequence() > before; })) << line.toStdString();
        ASSERT_TRUE(WaitFor([&screen] { return screen.Engine.TimeSequence >= TimingQueue().TimeSequence(); }))
            << line.toStdString();
    }
    static void Key(QLineEdit* edit, const QString& text)
    {
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    static QString Cell(const QTableWidget* grid, int row, int column)
    {
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text().trimmed() : QString();
    }
};

struct Recorded {
    QString Bib;
    int32_t Start = 0;
    int32_t Finish = 0;
};

TEST_F(CrossCountryEndToEndTest, RecordedRunThroughTheQueues)
{
    const QStringList lines = RecordingLines();
    std::vector<Recorded> runs;  // in start order
    for (const QString& line : lines) {
        const QStringList p = line.simplified().split(QLatin1Char(' '));
        if (p.size() >= 3 && p[1] == QLatin1String("C0"))
            runs.push_back({QString::number(p[0].toInt()), MsOfDay(p[2]), 0});
        if (p.size() >= 3 && p[1] == QLatin1String("C1"))
            for (Recorded& r : runs)
                if (r.Bib == QString::number(p[0].toInt()))
                    r.Finish = MsOfDay(p[2]);
    }
    ASSERT_EQ(runs.size(), 64u);
    for (const Recorded& r : runs) {
        CompetitorType& c = Append();
        c.Bib = r.Bib;
        c.Name = QStringLiteral("XC RACER ") + r.Bib;
    }
    form->HeaderToScreen(Half().NonComp);
    form->SetupMainWindowForRaceType();
    ASSERT_TRUE(form->FirstRunTiming->isEnabled());
    form->FirstRunTiming->trigger();
    TXCTimingForm* xc = XCTimingForm();
    ASSERT_NE(xc, nullptr);
    ASSERT_TRUE(WaitFor([xc] { return xc->isVisible() && xc->Engine.Showing(); }));
    EXPECT_FALSE(screen->isVisible());

    // Every competitor without a start waits at the start, in list order.
    ASSERT_TRUE(WhileModal<TXCTiming2StartLoadStartOptionsForm>(
        [xc] { xc->LoadAllButton->click(); },
        [](TXCTiming2StartLoadStartOptionsForm& options) { options.OKButton->click(); }));
    EXPECT_EQ(xc->Engine.QueueOf(XcTimingEngine::StartLane1).Count(), 64);

    // The recording as the timer sends it; each finisher's bib keyed when
    // its finish arrives.
    for (const QString& line : lines) {
        const QStringList p = line.simplified().split(QLatin1Char(' '));
        if (p.size() < 3 || !p[1].startsWith(QLatin1Char('C'))) {
            pty.Write(line.toLatin1() + '\r');
            continue;
        }
        Line(*xc, line);
        if (p[1] == QLatin1String("C1"))
            Key(xc->FinishBibEdit, QString::number(p[0].toInt()));
    }
    EXPECT_TRUE(xc->Engine.QueueOf(XcTimingEngine::StartLane1).Empty());
    EXPECT_TRUE(xc->Engine.QueueOf(XcTimingEngine::Finish).Empty());
    EXPECT_TRUE(prompt.shown.empty()) << prompt.Texts().join(QLatin1Char('|')).toStdString();

    for (const Recorded& r : runs) {
        const TimeType& t = Half().Comps[SlotOf(r.Bib.toInt())].Time[1];
        EXPECT_EQ(t.MicroStart, int64_t{r.Start} * 1000) << r.Bib.toStdString();
        EXPECT_EQ(t.MicroFinish, int64_t{r.Finish} * 1000) << r.Bib.toStdString();
        EXPECT_EQ(t.Status, 1) << r.Bib.toStdString();
    }
    // The leaders: the nine best run times, best first.
    std::vector<Recorded> byTime = runs;
    const auto shownTime = [this](const Recorded& r) { return GetRunTime(Half().Comps[SlotOf(r.Bib.toInt())], 1); };
    std::stable_sort(byTime.begin(), byTime.end(),
                     [&shownTime](const Recorded& a, const Recorded& b) { return shownTime(a) < shownTime(b); });
    xc->Engine.RefreshLeaders();
    xc->Draw();
    for (int row = 1; row <= 9; ++row)
        EXPECT_EQ(Cell(xc->LeadersGrid, row - 1, 0), byTime[static_cast<size_t>(row - 1)].Bib) << row;

    // Saved and loaded: the times stay.
    xc->hide();
    ASSERT_TRUE(SaveRace());
    ClearRace();
    ASSERT_TRUE(LoadRace());
    for (const Recorded& r : runs) {
        const TimeType& t = Half().Comps[SlotOf(r.Bib.toInt())].Time[1];
        EXPECT_EQ(t.MicroFinish - t.MicroStart, int64_t{r.Finish - r.Start} * 1000) << r.Bib.toStdString();
    }
}

// The two-lane screen: lane 2 is fed by the input mapped to "Intermediate 1".
class TwoLaneEndToEndTest : public CrossCountryEndToEndTest {
protected:
    void MapTimer(TimerMappingType& mapping) override { mapping[1][3] = 3; }  // c2 -> "Intermediate 1"
};

TEST_F(TwoLaneEndToEndTest, LaneTwoStartsAndEachHalfRanksItsOwn)
{
    // Men 1 and 2 (current), women 101 and 102; the women are slower than
    // both men, so among the men they would rank 3 and 4.
    for (const char* bib : {"1", "2"}) {
        CompetitorType& c = Append();
        c.Bib = QString::fromLatin1(bib);
        c.Name = QStringLiteral("MAN ") + c.Bib;
    }
    SexType& women = Race().Sexes[2];
    women.NonComp.Header = H();
    for (const char* bib : {"101", "102"}) {
        CompetitorType& c = women.Comps[++women.NumberComps];
        c.Bib = QString::fromLatin1(bib);
        c.Name = QStringLiteral("WOMAN ") + c.Bib;
    }
    TestTimingClock clock;
    clock.Ms = MsOfDay(QStringLiteral("10:00:20.0000"));
    SetTimingScreenClock(&clock);
    form->HeaderToScreen(Half().NonComp);
    form->SetupMainWindowForRaceType();
    form->N1stRunDualStarts1->trigger();
    TXCTiming2StartForm* two = XCTiming2StartForm();
    ASSERT_NE(two, nullptr);
    ASSERT_TRUE(WaitFor([two] { return two->isVisible() && two->Engine.Showing(); }));

    Key(two->StartBibEdit, QStringLiteral("1"));
    Key(two->Start2BibEdit, QStringLiteral("101"));
    Line(*two, QStringLiteral(" 0001 C0  10:00:00.0000 00"));
    Line(*two, QStringLiteral(" 0002 C2  10:00:10.0000 00"));
    // "#" in any bib edit starts lane 2 at the PC's time of day.
    Key(two->Start2BibEdit, QStringLiteral("2"));
    QTest::keyClick(two->FinishBibEdit, Qt::Key_NumberSign);
    EXPECT_TRUE(two->FinishBibEdit->text().isEmpty());
    Key(two->StartBibEdit, QStringLiteral("102"));
    Line(*two, QStringLiteral(" 0003 C0  10:00:30.0000 00"));

    for (const char* bib : {"1", "2", "101", "102"})
        Key(two->FinishBibEdit, QString::fromLatin1(bib));
    Line(*two, QStringLiteral(" 0004 C1  10:01:00.0000 00"));  // 1: 60 s
    Line(*two, QStringLiteral(" 0005 C1  10:01:25.0000 00"));  // 2: 65 s
    Line(*two, QStringLiteral(" 0006 C1  10:01:30.0000 00"));  // 101: 80 s
    Line(*two, QStringLiteral(" 0007 C1  10:02:00.0000 00"));  // 102: 90 s

    const auto runOf = [](const SexType& half, const char* bib) -> const CompetitorType& {
        for (int i = 1; i <= half.NumberComps; ++i)
            if (half.Comps[i].Bib == QLatin1String(bib))
                return half.Comps[i];
        return half.Comps[0];
    };
    const SexType& men = Race().Sexes[1];
    EXPECT_EQ(GetRunTime(runOf(men, "1"), 1), 60000);
    EXPECT_EQ(GetRunTime(runOf(men, "2"), 1), 65000);
    EXPECT_EQ(GetRunTime(runOf(women, "101"), 1), 80000);
    EXPECT_EQ(GetRunTime(runOf(women, "102"), 1), 90000);
    EXPECT_EQ(runOf(men, "2").Time[1].MicroStart, int64_t{clock.Ms} * 1000);
    EXPECT_EQ(Race().CurrentSex, 1);

    // The finish-done grid ranks each in its own half: the women 1 and 2.
    two->Draw();
    QStringList shown;
    for (int row = 1; row <= 4; ++row)
        shown << Cell(two->FinishDoneGrid, row - 1, 0) + QLatin1Char(' ') + Cell(two->FinishDoneGrid, row - 1, 1);
    EXPECT_TRUE(shown[0].startsWith(QLatin1String("102 ")) && shown[0].endsWith(QLatin1String("(2)")))
        << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown[1].startsWith(QLatin1String("101 ")) && shown[1].endsWith(QLatin1String("(1)")))
        << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown[2].endsWith(QLatin1String("(2)"))) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown[3].endsWith(QLatin1String("(1)"))) << shown.join(QLatin1Char('|')).toStdString();
}

}  // namespace
