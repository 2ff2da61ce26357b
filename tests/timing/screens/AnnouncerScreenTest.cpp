// The single-course announcer screen following a single-course timing
// screen offscreen: the column widths at a window width, the empty screen
// without a source, and a copy that writes only the cells that changed.
// With TINDREL_SCREENSHOT_DIR set (under Xvfb, as the README says), a
// picture of the announcer screen in the middle of a run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "core/RaceStore.h"
#include "tests/support/HalfFixture.h"
#include "timing/devices/SingleCourseAnnouncerForm.h"
#include "timing/screens/SingleCourseForm.h"
#include "timing/screens/TimingScreenRegistry.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

// Runs a single-course timing window that never appears on a display and checks that the announcer
// window takes over its title, grids and column widths. The two meet through the registry from
// TimingScreenWindows(), which SetUp empties and installs, along with a clock set by hand, before
// a test opens the screen. Tests feed starts and finishes to the screen's session, redraw its
// View, call the announcer's Timer1Timer and compare the grids with that View. Closing the screen
// has to leave the announcer blank.
class AnnouncerScreenTest : public HalfTest {
protected:
    AnnouncerScreenTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        TimingScreenWindows().Clear();
        SetTimingScreens(&TimingScreenWindows());
        SetTimingScreenClock(&clock);
        const char* names[] = {"Anna Lindqvist", "Marta Oyelaran", "Chloe Brandt",   "Sofia Marchetti",
                               "Ines Carvalho",  "Julia Novak",    "Emma Fairbairn", "Lea Hoffmann"};
        const char* teams[] = {"NOR", "CAN", "GER", "ITA", "POR", "CZE", "GBR", "AUT"};
        for (int i = 1; i <= 8; ++i) {
            CompetitorType& c = Append();
            c.Bib = QString::number(i);
            c.Name = QString::fromLatin1(names[i - 1]);
            c.Team = QString::fromLatin1(teams[i - 1]);
            c.CompClass = QStringLiteral("U16");
        }
    }
    void TearDown() override
    {
        // The follower goes before the window it reads. The screen may be null here, since the
        // screenshot test can skip before opening one.
        announcer.reset();
        if (screen) {
            // Racers a test left on course are dropped first, so that close() meets an empty
            // course.
            screen->Session.OnCourse = {};
            screen->close();
        }
        screen.reset();
        TimingScreenWindows().Clear();
        // The clock is a member of the fixture, so the global pointer to it must be gone before
        // the fixture is destroyed.
        SetTimingScreenClock(nullptr);
        HalfTest::TearDown();
    }
    void OpenScreen()
    {
        screen = std::make_unique<TSingleCourseForm>();
        screen->RunNumber = 1;
        screen->setAttribute(Qt::WA_DontShowOnScreen);
        screen->show();
        QApplication::processEvents();
    }
    // Moves the clock and returns a matching stamp in microseconds, with 0.37 s added for each
    // unit of seconds % 7 so that run times get varied fractions. At(95) sets the clock to
    // 36095000 ms and returns ten o'clock plus 96.48 s, as 95 % 7 is 4. The stamp can lead the
    // clock by up to 2.22 s.
    int64_t At(int seconds)
    {
        clock.Ms = 36000 * 1000 + seconds * 1000;
        return TenOClock + int64_t{seconds} * 1000000 + 370000 * (seconds % 7);
    }
    void Start(int bib, int seconds)
    {
        TimingSession& s = screen->Session;
        s.StartBibCell = QString::number(bib);
        s.CommitStartBib();
        s.StartReceived(0, clock.Ms, At(seconds));
    }
    static QString Cell(const QTableWidget* grid, int row, int column)
    {
        // A cell never written has no item; it reads as empty text, so it equals a blank cell of
        // the view.
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text() : QString();
    }
    // The announcer's grids hold what the screen's view holds.
    void ExpectSameAsScreen()
    {
        const TimingScreenView& v = screen->Session.View;
        const std::pair<const GridText*, QTableWidget*> pairs[] = {{&v.StartGrid, announcer->StartGrid},
                                                                   {&v.OnCourseGrid, announcer->OnCourseGrid},
                                                                   {&v.FinishedGrid, announcer->FinishedGrid},
                                                                   {&v.LeadersGrid, announcer->LeadersGrid}};
        for (const auto& [model, grid] : pairs) {
            // Sizes are checked before cells. A failed ASSERT leaves only this helper, and the
            // calling test runs on.
            ASSERT_EQ(grid->rowCount(), model->RowCount()) << grid->objectName().toStdString();
            ASSERT_EQ(grid->columnCount(), model->ColumnCount());
            for (int r = 0; r < model->RowCount(); ++r)
                for (int c = 0; c < model->ColumnCount(); ++c)
                    ASSERT_EQ(Cell(grid, r, c), model->Cell(r, c))
                        << grid->objectName().toStdString() << " " << r << "," << c;
        }
    }

    struct Clock : TimingClock {
        // Starts at ten o'clock in milliseconds and stands still until At() moves it.
        int32_t Ms = 36000 * 1000;
        int32_t TimeOfDayMs() const override { return Ms; }
    } clock;
    std::unique_ptr<TSingleCourseForm> screen;
    // Built with the fixture, so it exists before SetUp runs and before there is a timing screen
    // to follow.
    std::unique_ptr<TSingleCourseAnnouncerForm> announcer = std::make_unique<TSingleCourseAnnouncerForm>();
};

TEST_F(AnnouncerScreenTest, WithoutATimingScreenItIsEmptyAndCalledAnnouncer)
{
    // The tick runs from creation on, hidden or not.
    EXPECT_TRUE(announcer->Timer1.isActive());
    EXPECT_EQ(announcer->Timer1.interval(), 100);
    EXPECT_FALSE(announcer->isVisible());

    OpenScreen();
    // The tick is called directly, so the test need not wait for the 100 ms timer.
    announcer->Timer1Timer();
    EXPECT_EQ(announcer->windowTitle(), screen->windowTitle());
    ASSERT_EQ(announcer->StatusPanels.size(), 3u);
    EXPECT_FALSE(announcer->StatusPanels[1]->text().isEmpty());
    EXPECT_FALSE(Cell(announcer->StartGrid, 0, 1).isEmpty());

    screen->close();
    // The screen is closed but not destroyed, so the announcer has to let go of it on the closing
    // alone.
    announcer->Timer1Timer();
    EXPECT_EQ(announcer->windowTitle(), QStringLiteral("Announcer"));
    for (QTableWidget* grid :
         {announcer->StartGrid, announcer->OnCourseGrid, announcer->FinishedGrid, announcer->LeadersGrid})
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                EXPECT_EQ(Cell(grid, r, c), QString()) << grid->objectName().toStdString() << r << "," << c;
    for (const QLabel* panel : announcer->StatusPanels)
        EXPECT_EQ(panel->text(), QString());
    EXPECT_EQ(announcer->Mirror().SourceForm, nullptr);
}

TEST_F(AnnouncerScreenTest, ColumnsShareTheWidthAbove600InTurn)
{
    OpenScreen();
    // The screen's nine widths add up to 541.
    const std::array<int, 9> w = screen->Session.View.ColWidths;
    int sum = 0;
    for (int x : w)
        sum += x;
    ASSERT_EQ(sum, 541);
    announcer->setAttribute(Qt::WA_DontShowOnScreen);
    announcer->show();
    announcer->resize(700, 900);
    announcer->Timer1Timer();
    for (QTableWidget* grid :
         {announcer->StartGrid, announcer->OnCourseGrid, announcer->FinishedGrid, announcer->LeadersGrid}) {
        ASSERT_EQ(grid->columnCount(), 9);
        // The 100 pixels above 600 give nine columns 11 each, and the one left over goes to the
        // first column, hence 12 there.
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(grid->columnWidth(c), w[static_cast<size_t>(c)] + (c == 0 ? 12 : 11))
                << grid->objectName().toStdString() << " " << c;
    }
    EXPECT_EQ(announcer->FinishedGroupBox->height(), (900 - 350) / 2);

    // At 600 pixels or less the widths are the screen's own.
    announcer->resize(600, 700);
    // No tick is called after this resize, so the resize alone must lay out the columns.
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(announcer->LeadersGrid->columnWidth(c), w[static_cast<size_t>(c)]) << c;
    // The same sum as above: (700 - 350) / 2.
    EXPECT_EQ(announcer->FinishedGroupBox->height(), 175);
    // The grids' type and rows.
    EXPECT_EQ(announcer->OnCourseGrid->font().pixelSize(), 19);
    EXPECT_EQ(announcer->OnCourseGrid->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(announcer->OnCourseGrid->rowHeight(0), 26);
}

TEST_F(AnnouncerScreenTest, WritesOnlyTheCellsThatChanged)
{
    OpenScreen();
    // The first fill happens before the counter is connected, otherwise its writes would be
    // counted too.
    announcer->Timer1Timer();
    ExpectSameAsScreen();

    int writes = 0;
    // The counter is a local captured by reference, so the grids must not change once the test
    // body has ended.
    for (QTableWidget* grid :
         {announcer->StartGrid, announcer->OnCourseGrid, announcer->FinishedGrid, announcer->LeadersGrid})
        QObject::connect(grid, &QTableWidget::itemChanged, [&writes] { ++writes; });
    // An idle tick writes nothing.
    announcer->Timer1Timer();
    EXPECT_EQ(writes, 0);

    // Bib 1 starts: the cells that differ between the two views are the
    // only ones written.
    const TimingScreenView before = screen->Session.View;
    Start(1, 0);
    screen->RedrawAll();
    const TimingScreenView& after = screen->Session.View;
    int differing = 0;
    const std::pair<const GridText*, const GridText*> grids[] = {{&before.StartGrid, &after.StartGrid},
                                                                 {&before.OnCourseGrid, &after.OnCourseGrid},
                                                                 {&before.FinishedGrid, &after.FinishedGrid},
                                                                 {&before.LeadersGrid, &after.LeadersGrid}};
    for (const auto& [b, a] : grids) {
        ASSERT_EQ(b->RowCount(), a->RowCount());
        for (int r = 0; r < a->RowCount(); ++r)
            for (int c = 0; c < a->ColumnCount(); ++c)
                differing += b->Cell(r, c) != a->Cell(r, c) ? 1 : 0;
    }
    // Without a real change the comparison below would pass as 0 equals 0.
    ASSERT_GT(differing, 0);
    announcer->Timer1Timer();
    EXPECT_EQ(writes, differing);
    ExpectSameAsScreen();
    EXPECT_EQ(Cell(announcer->OnCourseGrid, 7, 1), QStringLiteral("1"));
}

TEST_F(AnnouncerScreenTest, ScreenshotOfTheAnnouncerScreenMidRun)
{
    const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    OpenScreen();
    TimingSession& s = screen->Session;
    // Five finishers, then three on course.
    for (int bib = 1; bib <= 5; ++bib) {
        // Each bib finishes before the next one starts in call order, though the clock steps back
        // in between: bib 1 runs from second 40 to 98, then bib 2 from 80 to 136.
        Start(bib, 40 * bib);
        s.FinishReceived(0, At(40 * bib + 55 + (bib * 3) % 5));
    }
    Start(6, 300);
    Start(7, 330);
    Start(8, 350);
    s.StartBibCell = QString();
    // Called only to move the clock: bibs 6, 7 and 8 have then been out for 72, 42 and 22 seconds.
    At(372);
    for (int i = 0; i < 4; ++i)
        screen->tick();
    screen->RedrawAll();
    announcer->resize(1920, 1080);
    announcer->setAttribute(Qt::WA_DontShowOnScreen);
    announcer->show();
    // Copies the redrawn view at the final window size; the wait after it lets pending events run
    // before the grab.
    announcer->Timer1Timer();
    QTest::qWait(100);
    // save() returns false when the picture can't be written, so a folder that doesn't exist fails
    // the test.
    ASSERT_TRUE(announcer->grab().save(QDir(folder).filePath(QStringLiteral("screenshot-announcer.png"))));
}

}  // namespace
