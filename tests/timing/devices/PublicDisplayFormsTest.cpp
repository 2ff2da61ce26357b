// The time-of-day display, its text editor and the clock window; the logo
// slideshow over a folder of real pictures and its information window, with
// the texts and the display time through a defaults save and load.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Nations.h"
#include "tests/support/DataFolderFixture.h"
#include "timing/devices/DSLogoExplanationForm.h"
#include "timing/devices/DSLogosForm.h"
#include "timing/devices/DSTODEditForm.h"
#include "timing/devices/DSTODForm.h"
#include "timing/devices/DSTimeForm.h"

namespace {

// Joins the eight clock cells, hours to seconds with the colons, into one text. An empty cell is
// written as an underscore, so it can be told from a cell that holds a blank: "________" is a
// clock never filled, "  :  :  " one showing only its colons.
QString CellsText(const std::array<QLabel*, 8>& cells)
{
    QString text;
    for (QLabel* cell : cells)
        text += cell->text().isEmpty() ? QStringLiteral("_") : cell->text();
    return text;
}

class PublicDisplayFormsTest : public DataFolderTest {};

// ---------------------------------------------------------------- time of day

TEST_F(PublicDisplayFormsTest, DisplayShowsTheClockAndTheTextsExactlyAsTyped)
{
    TDSTODForm display;
    EXPECT_EQ(display.size(), QSize(1920, 1080));
    EXPECT_EQ(CellsText(display.Cells), QStringLiteral("  :  :  "));
    // Texts count from 1: the first goes above the clock, the second and third below it. These
    // hold what a label could take for a shortcut mark or for markup.
    Defaults().DSTODText[1] = QStringLiteral("A & B && C");
    Defaults().DSTODText[2] = QStringLiteral("<b>Bold</b> &Co");
    Defaults().DSTODText[3] = QString();
    // A fixed time makes the result exact. 13:05:09 is shown on a 12-hour clock, with a blank in
    // place of the leading zero: " 1:05:09".
    display.Clock = [] { return QTime(13, 5, 9); };

    // Hidden, the tick writes nothing.
    display.Timer1Timer();
    EXPECT_EQ(CellsText(display.Cells), QStringLiteral("  :  :  "));
    EXPECT_TRUE(display.TopLabel->text().isEmpty());

    display.show();
    display.Timer1Timer();
    EXPECT_EQ(CellsText(display.Cells), QStringLiteral(" 1:05:09"));
    EXPECT_EQ(display.TopLabel->text(), QStringLiteral("A & B && C"));
    EXPECT_EQ(display.BottomLabel1->text(), QStringLiteral("<b>Bold</b> &Co"));
    EXPECT_TRUE(display.BottomLabel2->text().isEmpty());
    // Both settings keep the text as typed. With automatic text format the label would draw <b> as
    // bold, and with a buddy it would take a single & as a shortcut mark and swallow it.
    for (QLabel* label : {display.TopLabel, display.BottomLabel1, display.BottomLabel2}) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->buddy(), nullptr);
    }
    EXPECT_TRUE(display.Timer1->isActive());
    EXPECT_EQ(display.Timer1->interval(), 1000);

    // Closing hides; the window stays for the next showing.
    display.close();
    EXPECT_FALSE(display.isVisible());
    // The window can still be reached through the global after closing, so closing did not destroy
    // it.
    EXPECT_EQ(DSTODForm(), &display);
}

TEST_F(PublicDisplayFormsTest, DisplayIsPlacedBesideTheMainWindow)
{
    // The main window must carry this object name and be shown before the display is. From (200,
    // 150) the display then goes to (230, 180), whatever position it was moved to earlier.
    QWidget main;
    main.setObjectName(QStringLiteral("MainForm"));
    main.move(200, 150);
    main.show();
    TDSTODForm display;
    display.move(0, 0);
    display.show();
    EXPECT_EQ(display.pos(), main.pos() + QPoint(30, 30));
}

TEST_F(PublicDisplayFormsTest, EditorCancelKeepsAndOkStoresAndSavesTheTexts)
{
    Defaults().DSTODText[1] = QStringLiteral("Old above");
    Defaults().DSTODText[2] = QStringLiteral("Old below");
    Defaults().DSTODText[3] = QStringLiteral("Old last");
    TDSTODForm display;
    display.show();
    TDSTODEditForm editor;
    EXPECT_TRUE(editor.windowFlags() & Qt::WindowStaysOnTopHint);
    // The constructor leaves the fields empty; the stored texts are filled in at each showing.
    EXPECT_TRUE(editor.Edit1->text().isEmpty());

    editor.show();
    EXPECT_EQ(editor.Edit2->text(), QStringLiteral("Old below"));
    // Typing changes the preview at once, but the stored text stays as it is until OK.
    editor.Edit1->setText(QStringLiteral("Slalom & GS"));
    EXPECT_EQ(editor.TopLabel->text(), QStringLiteral("Slalom & GS"));
    EXPECT_EQ(editor.TopLabel->textFormat(), Qt::PlainText);
    editor.BitBtn2->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(Defaults().DSTODText[1], QStringLiteral("Old above"));
    // The display takes its texts from the defaults at each tick, so a tick is needed to prove
    // that Cancel left them alone.
    display.Timer1Timer();
    EXPECT_EQ(display.TopLabel->text(), QStringLiteral("Old above"));

    // Reopened, the stored texts come back; Clear empties fields and preview.
    editor.show();
    EXPECT_EQ(editor.Edit1->text(), QStringLiteral("Old above"));
    editor.ClearButton->click();
    // Clear touches only the editor. The stored texts change with the OK further down, which is
    // why the second text ends up empty.
    for (QLineEdit* e : {editor.Edit1, editor.Edit2, editor.Edit3})
        EXPECT_TRUE(e->text().isEmpty());
    EXPECT_TRUE(editor.BottomLabel2->text().isEmpty());
    editor.Edit1->setText(QStringLiteral("Welcome && good luck"));
    editor.Edit3->setText(QStringLiteral("Bib 7 <next>"));
    // OK stores the three texts, saves the defaults file and hides the editor; the display follows
    // at its next tick.
    editor.BitBtn1->click();
    EXPECT_FALSE(editor.isVisible());
    display.Timer1Timer();
    EXPECT_EQ(display.TopLabel->text(), QStringLiteral("Welcome && good luck"));
    EXPECT_TRUE(display.BottomLabel1->text().isEmpty());
    EXPECT_EQ(display.BottomLabel2->text(), QStringLiteral("Bib 7 <next>"));

    // The defaults file holds them.
    Defaults().DSTODText.Fill(QString());
    // The texts in memory were wiped just before, so what is found now can only come from the
    // file.
    ASSERT_TRUE(LoadDefaultsFile());
    EXPECT_EQ(Defaults().DSTODText[1], QStringLiteral("Welcome && good luck"));
    EXPECT_TRUE(Defaults().DSTODText[2].isEmpty());
    EXPECT_EQ(Defaults().DSTODText[3], QStringLiteral("Bib 7 <next>"));
}

TEST_F(PublicDisplayFormsTest, EditorPreviewShowsTheClockWhileShown)
{
    TDSTODEditForm editor;
    editor.Clock = [] { return QTime(9, 5, 7); };
    // A tick while the editor is hidden must leave the cells as they were built, with blanks and
    // colons.
    editor.Timer1Timer();
    EXPECT_EQ(CellsText(editor.Cells), QStringLiteral("  :  :  "));
    editor.show();
    editor.Timer1Timer();
    EXPECT_EQ(CellsText(editor.Cells), QStringLiteral(" 9:05:07"));
}

TEST_F(PublicDisplayFormsTest, ClockWindowRunsOnlyWhileShown)
{
    TDSTimeForm clock;
    clock.Clock = [] { return QTime(12, 0, 0); };
    EXPECT_EQ(clock.windowTitle(), QStringLiteral("Time of Day"));
    EXPECT_EQ(clock.BottomLabel1->text(), QStringLiteral("Public Racing Today at 2pm"));
    EXPECT_EQ(clock.BottomLabel2->text(), QStringLiteral("Register at the Race Dept."));
    // Unlike the large display, this window has nothing in its cells, not even colons, until it is
    // shown.
    EXPECT_EQ(CellsText(clock.Cells), QStringLiteral("________"));
    EXPECT_FALSE(clock.Timer1->isActive());
    clock.show();
    // Filled by the showing itself, without waiting for the first tick. Noon shows as 12, not as
    // 0.
    EXPECT_EQ(CellsText(clock.Cells), QStringLiteral("12:00:00"));
    EXPECT_TRUE(clock.Timer1->isActive());
    clock.close();
    // Closing stops the timer, so a hidden clock costs no ticks.
    EXPECT_FALSE(clock.Timer1->isActive());
}

TEST_F(PublicDisplayFormsTest, TimeOfDayScreenshot)
{
    // Makes a picture only when a folder is given in the environment. An ordinary run counts this
    // as skipped, not as passed.
    const QString shots = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    Defaults().DSTODText[1] = QStringLiteral("Harrowmeade Cup GS");
    Defaults().DSTODText[2] = QStringLiteral("2nd run starts at 1:30");
    Defaults().DSTODText[3] = QStringLiteral("Results & awards at the lodge");
    TDSTODForm display;
    display.Clock = [] { return QTime(10, 42, 17); };
    display.show();
    display.Timer1Timer();
    ASSERT_TRUE(display.grab().save(QDir(shots).filePath(QStringLiteral("screenshot-time-of-day.png"))));
}

// ---------------------------------------------------------------- logos

class LogoSlideshowTest : public PublicDisplayFormsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the logos folder is asked for after it. The folder is
        // then created, because the tests write pictures into it straight away.
        PublicDisplayFormsTest::SetUp();
        folder = DigitalScoreboardLogosFolder();
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    // Writes a small picture of a single colour, so that one pixel is enough to tell which logo is
    // showing. The format is given apart from the name, so the extension does not decide what is
    // written.
    void Picture(const char* name, QColor colour, const char* format)
    {
        QImage image(64, 32, QImage::Format_RGB32);
        image.fill(colour);
        QImageWriter writer(QDir(folder).filePath(QLatin1String(name)), format);
        ASSERT_TRUE(writer.write(image)) << name << ": " << writer.errorString().toStdString();
    }
    void Bytes(const char* name, const QByteArray& bytes)
    {
        QFile f(QDir(folder).filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The fixture folder: seven logos in this order, two files never shown.
    void Fill()
    {
        // Two names that differ only in case are two logos, which needs a file system that keeps
        // them apart.
        Picture("A.jpg", Qt::red, "jpeg");
        Picture("a.jpg", Qt::green, "jpeg");
        Picture("b.bmp", Qt::blue, "bmp");
        Picture("c.png", Qt::yellow, "png");
        // A PNG signature followed by rubbish.
        Bytes("d-broken.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(200, '\x7f'));
        Bytes("e.wmf", QByteArray("\xd7\xcd\xc6\x9a", 4) + QByteArray(60, '\0'));
        // Capitals in the extension do not matter and X sorts after e, so the order ignores case.
        // This is the seventh logo; y.tiff and notes.txt are the two that are not taken.
        Picture("X.TIF", Qt::magenta, "tiff");
        Picture("y.tiff", Qt::cyan, "tiff");
        Bytes("notes.txt", "not a picture");
    }
    // Any pixel inside the picture would do, since each has one colour throughout.
    QColor Shown(const TDSLogosForm& logos) const { return logos.Image1->Picture().pixelColor(10, 10); }
    QString folder;
};

TEST_F(LogoSlideshowTest, ShowsTheFolderInOrderSkippingWhatCannotBeLoaded)
{
    Fill();
    TDSLogosForm logos;
    EXPECT_EQ(logos.windowTitle(), QStringLiteral("Harrowmeade Timing - Logos"));
    EXPECT_FALSE(logos.Timer1->isActive());
    logos.show();
    EXPECT_TRUE(logos.Timer1->isActive());
    // LogoNum counts from 0 while the caption counts from 1. Showing the window loads the first
    // logo without waiting for a tick.
    EXPECT_EQ(logos.LogoNum(), 0);
    EXPECT_EQ(logos.windowTitle(), QStringLiteral("Harrowmeade Timing - Logo 1 of 7"));
    // JPEG is lossy: compare the colour's main channel.
    EXPECT_GT(Shown(logos).red(), 200);
    EXPECT_LT(Shown(logos).green(), 60);

    // Taken after the first logo is up, so that the comparison below covers only the errors of the
    // round.
    const int errorsBefore = ErrorCount();
    struct Expected {
        int logoNum;
        const char* caption;
        QColor colour;
    };
    // The broken PNG and the WMF keep the picture and the caption of c.png.
    const Expected round[] = {
        {1, "Logo 2 of 7", Qt::green},  {2, "Logo 3 of 7", Qt::blue},   {3, "Logo 4 of 7", Qt::yellow},
        {4, "Logo 4 of 7", Qt::yellow}, {5, "Logo 4 of 7", Qt::yellow}, {6, "Logo 7 of 7", Qt::magenta},
        {0, "Logo 1 of 7", Qt::red},
    };
    // The second pass meets the same two bad files again, and the error count must not grow.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Expected& e : round) {
            logos.Timer1Timer();
            EXPECT_EQ(logos.LogoNum(), e.logoNum);
            EXPECT_EQ(logos.windowTitle(), QStringLiteral("Harrowmeade Timing - ") + QLatin1String(e.caption));
            const QColor c = Shown(logos);
            // A margin of 40 for each channel absorbs the JPEG loss and still tells these colours
            // apart, as their channels are either 0 or 255.
            EXPECT_NEAR(c.red(), e.colour.red(), 40) << e.logoNum;
            EXPECT_NEAR(c.green(), e.colour.green(), 40) << e.logoNum;
            EXPECT_NEAR(c.blue(), e.colour.blue(), 40) << e.logoNum;
        }
        // Each of the two is logged once, however often its turn comes.
        EXPECT_EQ(ErrorCount(), errorsBefore + 2) << "pass " << pass;
    }
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("d-broken.png")));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("e.wmf")));

    // Closed and reopened, it goes on with the next logo.
    logos.resize(1950, 1100);
    logos.close();
    // Closing puts the window back to its own size, so a size changed by hand does not last to the
    // next showing.
    EXPECT_EQ(logos.size(), QSize(1904, 1041));
    EXPECT_FALSE(logos.Timer1->isActive());
    // Hidden, a tick does not move on: the number stays at 0, where the second pass ended. The
    // next showing then steps to 1.
    logos.Timer1Timer();
    EXPECT_EQ(logos.LogoNum(), 0);
    logos.show();
    EXPECT_EQ(logos.LogoNum(), 1);
}

TEST_F(LogoSlideshowTest, EmptyOrMissingFolderSaysSoAndKeepsThePicture)
{
    // PNG keeps colours exactly, so the checks below can compare for equality.
    Picture("only.png", Qt::blue, "png");
    TDSLogosForm logos;
    logos.show();
    EXPECT_EQ(logos.windowTitle(), QStringLiteral("Harrowmeade Timing - Logo 1 of 1"));
    // The file is removed while its logo is showing. The next tick reads the folder again and
    // finds it empty: the number becomes -1, the caption names the folder, and the last picture
    // stays.
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(QStringLiteral("only.png"))));
    const QString none = QStringLiteral("Harrowmeade Timing - No logos found in folder ") + folder;
    logos.Timer1Timer();
    EXPECT_EQ(logos.windowTitle(), none);
    EXPECT_EQ(logos.LogoNum(), -1);
    EXPECT_EQ(Shown(logos), QColor(Qt::blue));
    // A folder that is gone gives the same caption as an empty one.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    logos.Timer1Timer();
    EXPECT_EQ(logos.windowTitle(), none);
    EXPECT_EQ(Shown(logos), QColor(Qt::blue));
}

TEST_F(LogoSlideshowTest, DisplayTimeOfTwelveSecondsSurvivesTheDefaultsFile)
{
    // Built before the time is changed and never shown here, to check that OK also reaches a
    // slideshow window that already exists.
    TDSLogosForm logos;
    TDSLogoExplanationForm info;
    EXPECT_EQ(info.SpinEdit1->minimum(), 1);
    EXPECT_EQ(info.SpinEdit1->maximum(), 60);
    info.show();
    // The field is in seconds and the setting in milliseconds: 5 here is 5000 there.
    EXPECT_EQ(info.SpinEdit1->value(), 5);
    EXPECT_EQ(info.Label4->text(), folder);
    EXPECT_TRUE(info.ExplanationLabel->text().contains(QStringLiteral("1904 pixels wide by 1041 pixels high.")));

    // Cancel changes nothing.
    info.SpinEdit1->setValue(30);
    info.BitBtn2->click();
    EXPECT_EQ(PeripheralSettings().DSLogoInterval, 5000);

    info.show();
    // The field is filled again at each showing, so the 30 that was cancelled is gone.
    EXPECT_EQ(info.SpinEdit1->value(), 5);
    info.SpinEdit1->setValue(12);
    info.BitBtn1->click();
    EXPECT_FALSE(info.isVisible());
    EXPECT_EQ(PeripheralSettings().DSLogoInterval, 12000);
    // The running window's timer takes the new time at once, 12 seconds as 12000, without being
    // reopened.
    EXPECT_EQ(logos.Timer1->interval(), 12000);

    // As after a restart: the value read back from the file.
    PeripheralSettings().DSLogoInterval = 5000;
    // The setting was put back to 5000 first, so 12000 proves that OK wrote it to the file.
    ASSERT_TRUE(LoadDefaultsFile());
    EXPECT_EQ(PeripheralSettings().DSLogoInterval, 12000);
    // A window made after the load has to run at the saved time once it is shown.
    TDSLogosForm restarted;
    restarted.show();
    EXPECT_EQ(restarted.Timer1->interval(), 12000);
    info.show();
    EXPECT_EQ(info.SpinEdit1->value(), 12);
}

}  // namespace
