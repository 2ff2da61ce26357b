// The cross-country timing windows offscreen: the grids as the engine fills
// them, bibs keyed with Enter, impulses through the 200 ms poll, the labels of
// the edit in use, the keyboard impulses of the two-lane window, "Load
// Start....", "Ins Bottom" and the close question; and the picture of the
// one-lane screen for the documentation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "core/CompetitorLists.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/TestTimingClock.h"
#include "tests/support/WhileModal.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/screens/TimingScreenRegistry.h"
#include "timing/screens/XCTiming2StartForm.h"
#include "timing/screens/XCTiming2StartLoadStartOptionsForm.h"
#include "timing/screens/XCTimingForm.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

// Plays the operator of the one-lane and two-lane windows with key presses, button clicks and
// queued impulses, then compares the grids with the run times stored in the half's competitors.
// The fixture installs the scripted clock, the window registry and the main-window views before a
// test opens a window, and takes them away only after the windows are gone. Bibs and impulses
// travel separately and are paired by the window's engine, so most checks come after both have
// arrived. The screenshot test feeds the engine directly instead of going through the queue.
constexpr int32_t T0 = 36'000'000;  // 10:00:00.000

// Counts the refresh requests, which lets the close test tell a refused close (count stays 0) from
// a completed one (count becomes 1).
class GridRefreshes : public MainWindowViews {
public:
    int refreshed = 0;
    void RefreshCompetitorGrid() override { ++refreshed; }
};

class XcTimingWindowTest : public HalfTest {
protected:
    XcTimingWindowTest() : HalfTest(2) {}
    // The base set-up comes first because the lines after it change the half and add racers to it.
    // The clock, registry and views must be in place before Open creates a window.
    void SetUp() override
    {
        HalfTest::SetUp();
        H().XC = true;
        H().XCRaceType = 1;
        AddRacers(6);
        TimingScreenWindows().Clear();
        SetTimingScreens(&TimingScreenWindows());
        SetTimingScreenClock(&clock);
        // The lambda reads clock.Ms at each call, so a test that sets the clock later moves the
        // queue's time as well.
        TimingQueue().SetClock([this] { return clock.Ms; });
        SetMainWindowViews(&views);
    }
    void TearDown() override
    {
        // The windows are destroyed while the clock, views and registry they were opened with are
        // still installed. Resetting those first would leave a live window, with its poll, running
        // without them.
        one.reset();
        two.reset();
        SetMainWindowViews(nullptr);
        ResetTimingSeams();
        TimingScreenWindows().Clear();
        HalfTest::TearDown();
    }
    // The run number is set before the window is shown, and the wait for activation matters
    // because the tests type into focused edits. A failed assertion here returns from Open only;
    // the calling test goes on.
    template <class W>
    void Open(std::unique_ptr<W>& w)
    {
        w = std::make_unique<W>();
        w->RunNumber = 1;
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // QTableWidget gives a null item for a cell never filled or out of range, so both read as an
    // empty string and a missing row fails a comparison instead of crashing.
    static QString Cell(const QTableWidget* g, int row, int column)
    {
        const QTableWidgetItem* item = g->item(row, column);
        return item ? item->text() : QString();
    }
    static QString Header(const QTableWidget* g, int column)
    {
        const QTableWidgetItem* item = g->horizontalHeaderItem(column);
        return item ? item->text() : QString();
    }
    // Focus is set explicitly because the windows mark the label of the edit in use, and Return is
    // what hands the typed bib over.
    static void Key(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Impulses into the queue; the window's own poll takes them.
    void Impulse(int channel, int32_t ms)
    {
        // The queue takes microseconds. The widening to 64 bits must come before the
        // multiplication: 36,000,000 ms becomes 36,000,000,000, which does not fit in 32 bits.
        TimingQueue().AddTime(channel, 0, int64_t{ms} * 1000, channel);
        // Waiting 450 ms spans two full 200 ms poll periods, so the impulse has been taken when
        // the checks run.
        QTest::qWait(450);
    }

    // Members are destroyed in reverse order, so the clock and the views, declared ahead of the
    // windows, outlive them.
    TestTimingClock clock;
    GridRefreshes views;
    std::unique_ptr<TXCTimingForm> one;
    std::unique_ptr<TXCTiming2StartForm> two;
};

TEST_F(XcTimingWindowTest, OneLaneWindowKeysBibsAndTakesImpulses)
{
    Open(one);
    EXPECT_EQ(one->windowTitle(), "Cross Country Timing");
    EXPECT_GE(one->minimumWidth(), 800);
    EXPECT_GE(one->minimumHeight(), 550);
    EXPECT_EQ(TimingScreenWindows().Window(TimingScreen::XCTiming), one.get());
    for (const QTableWidget* g :
         {one->StartQueueGrid, one->FinishQueueGrid, one->StartDoneGrid, one->FinishDoneGrid, one->LeadersGrid}) {
        EXPECT_EQ(g->columnWidth(0), 50) << g->objectName().toStdString();
        EXPECT_EQ(g->columnWidth(1), 80);
        EXPECT_EQ(g->columnWidth(2), 220);
    }
    EXPECT_EQ(Header(one->StartQueueGrid, 0), "empty");
    EXPECT_EQ(Header(one->StartDoneGrid, 1), "Start Time");
    EXPECT_EQ(one->LeadersGrid->rowCount(), 9);
    EXPECT_TRUE(one->Memo1->toPlainText().contains("- Key in bib, followed by [Enter]"));
    EXPECT_FALSE(one->Panel(XcTimingEngine::StartLane1).Dup->isEnabled());

    Key(one->StartBibEdit, "2");
    EXPECT_TRUE(one->StartBibEdit->text().isEmpty());
    EXPECT_EQ(Header(one->StartQueueGrid, 0), "1 Comp");
    EXPECT_EQ(Cell(one->StartQueueGrid, 0, 1), "2");
    EXPECT_EQ(Cell(one->StartQueueGrid, 0, 2), "Racer 2");
    EXPECT_TRUE(one->StartBibLabel->font().bold());
    EXPECT_TRUE(one->StartBibLabel->isEnabled());
    EXPECT_FALSE(one->FinishBibLabel->isEnabled());

    // "!" is an ordinary character on the one-lane window.
    one->FinishBibEdit->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(one->FinishBibEdit, "!");
    EXPECT_EQ(one->FinishBibEdit->text(), "!");
    one->FinishBibEdit->clear();
    EXPECT_TRUE(one->FinishBibLabel->font().bold());
    EXPECT_FALSE(one->StartBibLabel->font().bold());

    // Bib 2 is already waiting, so this impulse completes the pair: the start is stored, the bib
    // leaves the queue, and Dup and Undo become available.
    Impulse(1, T0);
    EXPECT_EQ(Half().Comps[2].Time[1].MicroStart, int64_t{T0} * 1000);
    EXPECT_EQ(Cell(one->StartDoneGrid, 0, 0), "2");
    EXPECT_EQ(Header(one->StartQueueGrid, 0), "empty");
    EXPECT_TRUE(one->Panel(XcTimingEngine::StartLane1).Dup->isEnabled());
    EXPECT_TRUE(one->Panel(XcTimingEngine::StartLane1).Undo->isEnabled());

    // The finish arrives in the other order: the time waits alone until the bib is keyed. 61,000
    // ms after the start gives 1:01.0.
    Impulse(2, T0 + 61000);
    EXPECT_EQ(Header(one->FinishQueueGrid, 0), "1 Time");
    Key(one->FinishBibEdit, "2");
    EXPECT_EQ(Half().Comps[2].Time[1].Status, 1);
    EXPECT_EQ(Cell(one->FinishDoneGrid, 0, 1), "1:01.0 (1)");
    EXPECT_EQ(Cell(one->LeadersGrid, 0, 0), "2");
}

TEST_F(XcTimingWindowTest, ClosingAsksWhileEntriesWaitAndRefreshesTheMainGrid)
{
    Open(one);
    Key(one->StartBibEdit, "1");
    // Answers are queued before the click because the question is asked, and answered, while the
    // click is being handled. The first answer refuses, so the window must stay and the main grid
    // must not be refreshed.
    prompt.QueueAnswer(false);
    one->CloseButton->click();
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(prompt.shown.back().text,
              "Data may be lost!\r\r- The start queue is not empty\r\r\rAre you sure you want "
              "to close?");
    EXPECT_TRUE(one->isVisible());
    EXPECT_EQ(views.refreshed, 0);
    prompt.QueueAnswer(true);
    one->CloseButton->click();
    EXPECT_FALSE(one->isVisible());
    EXPECT_EQ(views.refreshed, 1);
    // Closed: impulses stay in the queue.
    Impulse(1, T0);
    // Bib 1 is still in the start queue, so a poll that kept running would have given it T0. The 0
    // shows that it stopped with the close.
    EXPECT_EQ(Half().Comps[1].Time[1].MicroStart, 0);
}

TEST_F(XcTimingWindowTest, InsBottomAsksThroughThePrompt)
{
    Open(one);
    Key(one->StartBibEdit, "1");
    prompt.QueueInput(QStringLiteral("4"));
    one->Panel(XcTimingEngine::StartLane1).InsertBottom->click();
    EXPECT_EQ(prompt.inputCaptions.value(0), "Insert bib at bottom of queue");
    EXPECT_EQ(one->StartQueueGrid->rowCount(), 2);
    // The bottom row is the head of the queue, so bib 4 is placed ahead of bib 1, and its row
    // carries 1 in column 0.
    EXPECT_EQ(Cell(one->StartQueueGrid, 1, 1), "4");
    EXPECT_EQ(Cell(one->StartQueueGrid, 1, 0), "1");
}

TEST_F(XcTimingWindowTest, TwoLaneWindowTakesKeyboardImpulsesWithoutTypingThem)
{
    Open(two);
    EXPECT_EQ(two->windowTitle(), "Cross Country Timing - Dual Start");
    EXPECT_EQ(TimingScreenWindows().Window(TimingScreen::XCTiming2Start), two.get());
    EXPECT_EQ(Header(two->StartQueueGrid, 0), "Start");
    EXPECT_EQ(Header(two->Start2QueueGrid, 0), "Start2");
    EXPECT_EQ(two->Start2QueueGrid->columnWidth(2), 120);
    EXPECT_EQ(two->StartDoneGrid->columnCount(), 4);
    EXPECT_EQ(two->StartDoneGrid->columnWidth(2), 170);
    EXPECT_EQ(two->Panel(XcTimingEngine::StartLane1).RemoveTop->text(), "Rem Top    ");
    EXPECT_EQ(two->Panel(XcTimingEngine::Finish).RemoveTop->text(), "Remove Top    ");
    EXPECT_EQ(two->Panel(XcTimingEngine::StartLane2).InputLabel->text(), "uses input \"Interval 1\"");

    Key(two->Start2BibEdit, "2");
    EXPECT_EQ(Header(two->Start2QueueGrid, 1), " Bib");
    EXPECT_EQ(two->Start2QueueGrid->columnWidth(2), 140);
    EXPECT_FALSE(two->FinishBibLabel->font().bold());
    // The clock is set before the keys because "#" is stamped with it: 36,001,234 ms is stored as
    // 36,001,234,000 microseconds. The key starts lane 2 and is swallowed, which leaves only "12"
    // in the finish edit.
    clock.Ms = T0 + 1234;
    two->FinishBibEdit->setFocus();
    QTest::keyClicks(two->FinishBibEdit, "12#");
    EXPECT_EQ(two->FinishBibEdit->text(), "12");
    EXPECT_EQ(Half().Comps[2].Time[1].MicroStart, int64_t{T0 + 1234} * 1000);
    EXPECT_EQ(Cell(two->StartDoneGrid, 0, 3), "  2");
    EXPECT_TRUE(two->Panel(XcTimingEngine::StartLane2).Undo->isEnabled());
    EXPECT_FALSE(two->Panel(XcTimingEngine::StartLane1).Undo->isEnabled());

    // Channel 3 feeds lane 2 only.
    Key(two->StartBibEdit, "1");
    // A bib waits in each lane, so an impulse sent to the wrong one would show up as a start time
    // on bib 1.
    Key(two->Start2BibEdit, "4");
    Impulse(3, T0 + 5000);
    EXPECT_EQ(Half().Comps[4].Time[1].MicroStart, int64_t{T0 + 5000} * 1000);
    EXPECT_EQ(Half().Comps[1].Time[1].MicroStart, 0);
}

TEST_F(XcTimingWindowTest, LoadStartUsesTheChosenOptions)
{
    Open(two);
    // The click does not return while the options dialog is open, so the second lambda operates
    // the dialog from inside and ends by pressing a button that closes it.
    const bool ran = WhileModal<TXCTiming2StartLoadStartOptionsForm>(
        [&] { two->LoadAllButton->click(); },
        [](TXCTiming2StartLoadStartOptionsForm& options) {
            EXPECT_EQ(options.windowTitle(), "Load Start Options....");
            EXPECT_TRUE(options.LoadOptionsRadio->isVisibleTo(&options));
            EXPECT_EQ(options.LoadOption(), 0);
            EXPECT_EQ(options.LoadOrder(), 0);
            options.SetLoadOption(1);
            options.SetLoadOrder(2);
            options.OKButton->click();
        });
    ASSERT_TRUE(ran);
    // Option 1 with order 2 splits the six racers three to a lane, with bib 2 at the head of lane
    // 1 and bib 1 at the head of lane 2.
    EXPECT_EQ(two->Engine.QueueOf(XcTimingEngine::StartLane1).Count(), 3);
    EXPECT_EQ(Cell(two->StartQueueGrid, 2, 1), "2");  // the head: the first even bib
    EXPECT_EQ(Cell(two->Start2QueueGrid, 2, 1), "1");

    // On the one-lane window the lane choice is hidden.
    Open(one);
    const bool ranOne = WhileModal<TXCTiming2StartLoadStartOptionsForm>(
        [&] { one->LoadAllButton->click(); },
        [](TXCTiming2StartLoadStartOptionsForm& options) {
            EXPECT_FALSE(options.LoadOptionsRadio->isVisibleTo(&options));
            options.CancelButton->click();
        });
    ASSERT_TRUE(ranOne);
    // Cancel must load nothing, so the queue is as empty as when the window opened.
    EXPECT_TRUE(one->Engine.QueueOf(XcTimingEngine::StartLane1).Empty());
}

// The one-lane screen with bibs and times waiting, a few starts and
// finishes, and the leaders.
TEST_F(XcTimingWindowTest, ScreenshotOfTheCrossCountryScreen)
{
    const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    SexType& half = Half();
    // Drops the six racers from SetUp, so the picture shows just the twelve named ones.
    half.NumberComps = 0;
    const char* names[] = {"BERGSTROM, Anna", "CALDWELL, Jess",   "DUPONT, Margaux", "ERIKSEN, Sofie",
                           "FONTAINE, Chloe", "GALLAGHER, Niamh", "HOLLAND, Tess",   "IVERSEN, Kari",
                           "JANSSEN, Lotte",  "KOWALSKI, Ola",    "LAMBERT, Elise",  "MORRISON, Kate"};
    const char* teams[] = {"USA", "CAN", "NOR", "FRA"};
    for (int i = 0; i < 12; ++i) {
        CompetitorType& c = Append();
        c.Bib = QString::number(i + 1);
        c.Name = QLatin1String(names[i]);
        c.Team = QLatin1String(teams[i % 4]);
    }
    // 10:15:00, later than every start and finish fed in below; the last is at 10:13:21.250.
    clock.Ms = T0 + 900000;
    Open(one);
    one->resize(1180, 640);
    XcTimingEngine& e = one->Engine;
    for (int bib = 1; bib <= 8; ++bib)
        e.BibEntered(XcTimingEngine::StartLane1, QString::number(bib));
    // Eight bibs but six times, which leaves two bibs waiting at the start. Bib 3, for example,
    // gets 90,051 ms after ten, that is 10:01:30.051.
    for (int bib = 1; bib <= 6; ++bib)
        e.TimeReceived(XcTimingEngine::StartLane1, bib, T0 + 30000 * bib + 17 * bib);
    // The finish order differs from the start order. The four times that follow are 9,311 ms
    // apart, from 10:12:00.000 to 10:12:27.933.
    for (int bib : {2, 1, 4, 3})
        e.BibEntered(XcTimingEngine::Finish, QString::number(bib));
    for (int k = 0; k < 4; ++k)
        e.TimeReceived(XcTimingEngine::Finish, 10 + k, T0 + 720000 + 9000 * k + 311 * k);
    e.BibEntered(XcTimingEngine::Finish, QStringLiteral("6"));
    e.BibEntered(XcTimingEngine::Finish, QStringLiteral("5"));
    // Two finish times wait for their bibs.
    e.TimeReceived(XcTimingEngine::Finish, 20, T0 + 790000);
    e.TimeReceived(XcTimingEngine::Finish, 21, T0 + 795432);
    e.TimeReceived(XcTimingEngine::Finish, 22, T0 + 801250);
    e.RefreshLeaders();
    one->Draw();
    for (int i = 0; i < 3; ++i)
        QTest::qWait(100);
    // A picture that cannot be saved, for instance because the folder does not exist, fails the
    // test instead of skipping it.
    ASSERT_TRUE(one->grab().save(QDir(folder).filePath(QStringLiteral("xc-timing-screen.png"))));
}

}  // namespace
