// The public boards' windows offscreen: what a tick writes, hiding, the
// display image, plain text, the posting board's layouts. With
// TINDREL_SCREENSHOT_DIR set (under Xvfb), pictures of both boards mid-run.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/TestTimingClock.h"
#include "timing/devices/DSDisplayImageForm.h"
#include "timing/devices/DSPostingBoardForm.h"
#include "timing/devices/DSTimingForm.h"
#include "timing/screens/logic/TimingSeams.h"
#include "timing/screens/logic/TimingSession.h"

namespace {

// Gives the board windows a race, a clock that moves only when a test moves it, and the screen
// data they draw from. The tests call the timer methods directly, so each tick happens at a known
// moment.
class BoardWindowTest : public HalfTest {
protected:
    BoardWindowTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        SetTimingScreenClock(&clock);
        Defaults().TimingData.SBDisplayTime = 2;
        // Emptied here and again in TearDown, so that a picture left in the settings cannot hide
        // the leaders in another test.
        PeripheralSettings().DSReplacementGraphic.clear();
        session = std::make_unique<TimingSession>(ScreenKind::SingleCourse);
        view.StartGrid.SetSize(2, 9);
        view.OnCourseGrid.SetSize(8, 9);
        H().RaceName = QStringLiteral("Harrowmeade Cup Slalom");
    }
    void TearDown() override
    {
        ResetTimingSeams();
        PeripheralSettings().DSReplacementGraphic.clear();
        HalfTest::TearDown();
    }
    // Builds the function through which a board asks for its data. It captures the fixture and
    // reads run, view and session at each call, so a test may change them after the board is made.
    // The window must not outlive the fixture.
    DigitalTimingBoard::Describe Describer()
    {
        return [this](TimingSourceType& s) {
            // Starts from an empty record, so nothing from an earlier call stays. A caller that
            // adds fields of its own has to do so after this function has run.
            s = TimingSourceType{};
            s.Form = session.get();
            s.Run = run;
            s.View = &view;
            s.StartGrid = &view.StartGrid;
            s.OnCourseGrid = &view.OnCourseGrid;
            s.ClubInsteadOfClass = view.ClubInsteadOfClass;
            // The result tells the board whether codes were found for this run; false selects the
            // two-run form.
            return TimingSourceCodes(false, run, s.ResultCode, s.PreviousCode, s.TotalCode);
        };
    }
    // A field of n, every one with run 1; the first `second` of them with
    // run 2 too. Starts 10:00:00 by the PC clock.
    void Field(int n, int second = 0)
    {
        // Names repeat after 12 competitors and teams after 6, so in larger fields the bib is what
        // tells two of them apart.
        static const char* names[] = {"Maren Oswald",  "Tilde Brannock", "Ines Halvorsen", "Cora Lindqvist",
                                      "Petra Vaskova", "Juna Mereth",    "Ola Strand",     "Nell Carrow",
                                      "Rhea Doukas",   "Siv Arneberg",   "Hanne Torvik",   "Lise Moreau"};
        static const char* teams[] = {"NOR", "USA", "SUI", "AUT", "CZE", "ITA"};
        for (int i = 1; i <= n; ++i) {
            CompetitorType& c = Append();
            c.Bib = QString::number(i);
            c.Name = QString::fromLatin1(names[(i - 1) % 12]);
            c.Team = QString::fromLatin1(teams[(i - 1) % 6]);
            c.ClubQuota = QStringLiteral("SC%1").arg(i % 7);
            c.CompClass = QStringLiteral("U%1").arg(14 + 2 * (i % 3));
            // The remainder scatters the times so that bib order is not rank order. With n = 12,
            // bib 1 gets 48000 + 317 * 7 + 13 = 50232 ms and bib 12 gets 48000 + 0 + 156 = 48156
            // ms. The 13 * i part keeps times apart, so there are no ties.
            SetRunMs(c, 1, 48000 + 317 * ((i * 7) % n) + 13 * i);
            // Milliseconds since midnight: 10:00:00 less one hour, so run 1 started at 9:00:00.
            c.Time[1].SystemStart = 36000 * 1000 - 3600 * 1000;
            if (i <= second) {
                SetRunMs(c, 2, 49000 + 291 * ((i * 5) % n) + 11 * i);
                // Run 2 starts 40 seconds apart, counted from 9:50:00: bib 1 at 9:50:40 and bib 10
                // at 9:56:40.
                c.Time[2].SystemStart = 36000 * 1000 - 600 * 1000 + 40000 * i;
            }
        }
    }

    TestTimingClock clock;
    TimingScreenView view;
    std::unique_ptr<TimingSession> session;
    int run = 1;
};

// Counts the writes to widgets over ticks with nothing new, then over one that changes a single
// digit.
TEST_F(BoardWindowTest, TimingBoardWritesOnlyWhatChangesAndNothingOnAnIdleTick)
{
    Field(12, 0);
    TDSTimingForm form;
    form.Board = DigitalTimingBoard(Describer());
    // Wipes the finished run and leaves just a start 20 seconds ago, which puts bib 12 on course.
    Half().Comps[12].Time[1] = TimeType{};
    Half().Comps[12].Time[1].SystemStart = clock.Ms - 20000;
    view.OnCourseGrid.SetCell(7, 1, QStringLiteral("12"));
    form.show();
    EXPECT_EQ(form.size(), QSize(1920, 1080));
    form.Timer1Timer();
    form.LeadersTimerTimer();
    EXPECT_EQ(form.NameLabel->text(), QStringLiteral("12  Lise Moreau"));
    // Element 3 is the tens of the seconds and element 4 the units, so 20 seconds on course show
    // "2" and then "0".
    EXPECT_EQ(form.Digits[1][3]->text(), QStringLiteral("2"));
    EXPECT_EQ(form.LeadersGrid->item(1, 2)->text().left(1), QStringLiteral(" "));

    // The first ticks fill the window, so counting starts after them.
    const int settled = form.WidgetWrites();
    form.Timer1Timer();
    form.LeadersTimerTimer();
    EXPECT_EQ(form.WidgetWrites(), settled) << "an idle tick writes no widget";

    // A second later only the seconds' digit changes.
    clock.Ms += 1000;
    form.Timer1Timer();
    EXPECT_EQ(form.WidgetWrites(), settled + 1);
    EXPECT_EQ(form.Digits[1][4]->text(), QStringLiteral("1"));
}

TEST_F(BoardWindowTest, AHiddenBoardIgnoresTicksAndFinishersAndClosingOnlyHides)
{
    Field(3);
    TDSTimingForm form;
    form.Board = DigitalTimingBoard(Describer());
    EXPECT_EQ(DSTimingForm(), &form);
    // Finishers are dropped while the window is hidden, so no backlog builds up for the next
    // opening.
    form.AddToQueue(QStringLiteral("1"));
    EXPECT_EQ(form.Board.NumInQueue(), 0);
    const int before = form.WidgetWrites();
    form.Timer1Timer();
    form.LeadersTimerTimer();
    EXPECT_EQ(form.WidgetWrites(), before);
    // The timers go on running behind a hidden window; it is the tick itself that does nothing
    // then.
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 100);
    EXPECT_EQ(form.LeadersTimer->interval(), 500);

    form.show();
    form.AddToQueue(QStringLiteral("1"));
    EXPECT_EQ(form.Board.NumInQueue(), 1);
    // The window is a local variable here, so closing must hide it and not delete it. It also
    // stays the one that DSTimingForm() returns.
    form.close();
    EXPECT_TRUE(form.isHidden());
    EXPECT_EQ(DSTimingForm(), &form);
    // Showing again empties the queue.
    form.show();
    EXPECT_EQ(form.Board.NumInQueue(), 0);
}

TEST_F(BoardWindowTest, RaceTextsShowAsTypedNeverAsMarkup)
{
    Field(1);
    Half().Comps[1].Name = QStringLiteral("<b>Bold</b> &amp;");
    Half().Comps[1].Team = QStringLiteral("<i>T</i>");
    view.StartGrid.SetCell(1, 1, QStringLiteral("1"));
    view.StartGrid.SetCell(1, 2, Half().Comps[1].Name);
    TDSTimingForm form;
    form.Board = DigitalTimingBoard(Describer());
    form.show();
    form.Timer1Timer();
    // Both the tags and the "&amp;" come through as typed, after the bib and two spaces.
    EXPECT_EQ(form.NameLabel->text(), QStringLiteral("1  <b>Bold</b> &amp;"));
    for (QLabel* label : form.findChildren<QLabel*>()) {
        // A QLabel by default guesses whether its text is markup, so plain text has to be set on
        // each one. The label for the picture is left out.
        if (label != form.Image1) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        }
    }

    TDSPostingBoardForm posting;
    for (QLabel* label : posting.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}

// One window is opened and hidden four times. The setting is read at each opening, so the cases
// also check that nothing stays from the one before.
TEST_F(BoardWindowTest, ADisplayImageReplacesTheLeadersAtTheNextOpening)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("sponsor.png"));
    QImage image(938, 636, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(good));
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    // Closing writes the bytes to disk before the window tries to load the file.
    f.close();

    TDSTimingForm form;
    form.Board = DigitalTimingBoard(Describer());
    struct Case {
        QString file;
        bool imageShown;
        bool picture;
    };
    // An empty name or a missing file leaves the leaders showing without an error. A file that is
    // there but cannot be read as a picture still takes their place, with an empty image and one
    // logged error. The empty name follows the good picture, so the old picture must be cleared.
    const Case cases[] = {{good, true, true}, {QString(), false, false}, {broken, true, false},
                          {dir.filePath(QStringLiteral("gone.png")), false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        PeripheralSettings().DSReplacementGraphic = c.file;
        // The log keeps counting over the cases, so each one looks at the difference.
        const int errors = ErrorCount();
        form.show();
        EXPECT_EQ(form.Image1->isHidden(), !c.imageShown);
        EXPECT_EQ(form.LeadersGrid->isHidden(), c.imageShown);
        EXPECT_EQ(form.PageLabel->isHidden(), c.imageShown);
        EXPECT_EQ(!form.Image1->pixmap().isNull(), c.picture);
        EXPECT_EQ(ErrorCount() - errors, c.file == broken ? 1 : 0);
        form.hide();
    }
}

TEST_F(BoardWindowTest, DisplayImageWindowKeepsTheChosenFileInTheSettings)
{
    TDSDisplayImageForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Single Course Digital Scoreboard Display Image"));
    EXPECT_TRUE(form.GraphicEdit->isReadOnly());
    const QString note = QStringLiteral(
        "Note: If the Digital Scoreboard screen is already being displayed\rit will need to be closed and reopened "
        "for this to take effect.");

    // Sets the answer of the next file dialog. The test makes no such file, so the window must
    // take the name without loading the picture.
    prompt.QueueOpenFile(QStringLiteral("/pictures/finish.png"));
    form.SpeedButton1Click();
    EXPECT_EQ(form.GraphicEdit->text(), QStringLiteral("/pictures/finish.png"));
    EXPECT_EQ(PeripheralSettings().DSReplacementGraphic, QStringLiteral("/pictures/finish.png"));
    EXPECT_EQ(prompt.Texts(QStringLiteral("information")), QStringList{note});
    EXPECT_EQ(prompt.openFilters,
              QStringList{QStringLiteral("Image Files (*.bmp *.gif *.jpg *.jpeg *.png *.tif *.tiff)")});

    // Cancel, or a blank name, keeps what was chosen and says nothing.
    prompt.QueueOpenFile(std::nullopt);
    form.SpeedButton1Click();
    prompt.QueueOpenFile(QStringLiteral("  "));
    form.SpeedButton1Click();
    EXPECT_EQ(PeripheralSettings().DSReplacementGraphic, QStringLiteral("/pictures/finish.png"));
    EXPECT_EQ(prompt.Texts(QStringLiteral("information")).size(), 1);

    form.SpeedButton2Click();
    EXPECT_EQ(form.GraphicEdit->text(), QString());
    EXPECT_EQ(PeripheralSettings().DSReplacementGraphic, QString());
    // Two notes in total, one for choosing and one for clearing; the two attempts in between added
    // none.
    EXPECT_EQ(prompt.Texts(QStringLiteral("information")), QStringList({note, note}));
}

TEST_F(BoardWindowTest, PostingBoardLayoutsAndAnIdleTick)
{
    Field(30, 10);
    TDSPostingBoardForm form;
    form.Board = PostingBoard(Describer());
    // Two halves of 9 columns with a two-column divider at 9 and 10 make 20, so the right half
    // starts at column 11.
    ASSERT_EQ(form.LeadersGrid->columnCount(), 20);
    EXPECT_EQ(form.LeadersGrid->rowCount(), 26);
    EXPECT_EQ(form.LeadersGrid->columnWidth(9), 6);
    EXPECT_EQ(form.LeadersGrid->columnWidth(10), 4);
    EXPECT_EQ(form.LeadersGrid->columnWidth(7), 135);
    // Column 18 is the right half's match for column 7, as 18 - 11 = 7, and is 10 pixels narrower.
    EXPECT_EQ(form.LeadersGrid->columnWidth(18), 125);
    EXPECT_EQ(form.LeadersGrid->item(3, 10)->background().color(), QColor(Qt::white));
    EXPECT_EQ(form.LeadersGrid->item(3, 9)->background().color(), QColor(0, 0, 255));
    EXPECT_FALSE(form.PresenterLabel->isHidden());
    EXPECT_TRUE(form.DesignerLabel->isHidden());
    // The rank columns' line, leading included, is at most 25 pixels.
    EXPECT_LE(QFontMetrics(form.LeadersGrid->item(1, 4)->font()).height(), 25);

    form.show();
    form.LeadersTimerTimer();
    EXPECT_EQ(form.RaceNameLabel->text(), QStringLiteral("MEN - Harrowmeade Cup Slalom"));
    EXPECT_EQ(form.PageLabel->text(), QStringLiteral(" Page 1 / 1"));
    EXPECT_EQ(form.LeadersGrid->item(1, 0)->text(), QStringLiteral("1"));
    // Row 0 holds the headings, so a half has 25 lines. Place 30 is the fifth on the right, 30 -
    // 25 = 5, and the whole field fits on one page.
    EXPECT_EQ(form.LeadersGrid->item(5, 11)->text(), QStringLiteral("30"));
    const int settled = form.WidgetWrites();
    form.LeadersTimerTimer();
    EXPECT_EQ(form.WidgetWrites(), settled) << "an idle tick writes no widget";

    // The inner call comes first because it empties the record, which would wipe ThreeRun. The
    // codes are then looked up again in the three-run form and replace the two-run ones.
    form.Board = PostingBoard([this](TimingSourceType& s) {
        const bool ok = Describer()(s);
        s.ThreeRun = true;
        H().NumRuns = 3;
        return ok && TimingSourceCodes(true, run, s.ResultCode, s.PreviousCode, s.TotalCode);
    });
    form.LeadersTimerTimer();
    // A tick alone rebuilds the grid of the open window. Each half now has 11 columns, so the
    // divider moves to 11 and 12 and the right half starts at 13.
    ASSERT_EQ(form.LeadersGrid->columnCount(), 24);
    EXPECT_EQ(form.LeadersGrid->columnWidth(11), 6);
    EXPECT_EQ(form.LeadersGrid->columnWidth(12), 4);
    EXPECT_EQ(form.LeadersGrid->item(0, 22)->text(), QStringLiteral("Run 1+2"));
    EXPECT_EQ(form.LeadersGrid->item(5, 13)->text(), QStringLiteral("30"));
}

// ---------------------------------------------------------------- pictures

TEST_F(BoardWindowTest, ScreenshotTimingBoardAndPostingBoardMidRun)
{
    // Without the variable the test is skipped. The folder has to exist, since saving a picture
    // does not create it.
    const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    // The function from Describer() reads this member when called, so both boards below show run
    // 2.
    run = 2;
    Field(24, 9);
    // Bib 10 is on course in run 2, 47 seconds after the start.
    CompetitorType& c = Half().Comps[10];
    c.Time[2] = TimeType{};
    // A start 47.3 seconds ago and no finish time keep the running clock on the board.
    c.Time[2].SystemStart = clock.Ms - 47300;
    view.OnCourseGrid.SetCell(7, 1, QStringLiteral("10"));
    // Bib 9 finished 40 seconds ago: its row is still yellow.
    Half().Comps[9].Time[2].SystemStart = clock.Ms - 40000 - 55000;
    SetRunMs(Half().Comps[9], 2, 55000);

    TDSTimingForm board;
    board.Board = DigitalTimingBoard(Describer());
    board.show();
    board.Timer1Timer();
    board.LeadersTimerTimer();
    EXPECT_TRUE(board.grab().save(QDir(folder).filePath(QStringLiteral("screenshot-timing-board.png"))));

    TDSPostingBoardForm posting;
    posting.Board = PostingBoard(Describer());
    posting.show();
    posting.LeadersTimerTimer();
    EXPECT_TRUE(posting.grab().save(QDir(folder).filePath(QStringLiteral("screenshot-posting-board.png"))));
}

}  // namespace
