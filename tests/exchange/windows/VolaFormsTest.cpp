// The Vola windows offscreen: the list of events with its folder and its
// change, the documentation link, OK's checks with the running program's
// warning, and the link's write-back of a saved race.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "exchange/windows/Vola2Form.h"
#include "exchange/windows/VolaOpenForm.h"
#include "platform/Processes.h"
#include "platform/SettingsStore.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/SkiAlpStandIn.h"
#include "tests/support/TempConfigHome.h"
#include "tests/support/VolaTwin.h"

namespace {

// Holds both Vola windows over a temporary events folder. Their hooks are replaced by lambdas that
// read or fill the members below, so a test sets running and then looks at closes or opened.
class VolaFormsTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // The trailing slash matters: the window shows the folder with it, and the tests compare
        // against this very string.
        folder = QDir(dir.path()).filePath(QStringLiteral("Vola Events")) + QLatin1Char('/');
        twin = std::make_unique<VolaTwin>(folder);
        Defaults().VolaPath = folder;
        // The list window is never given the link, yet its OK uses the link's hooks, as the test
        // of the running program shows. The link is therefore made first and, in TearDown,
        // released last.
        link = std::make_unique<TVola2Form>();
        // Reads the member at each call, so a test can change running after the windows are made.
        link->VolaIsRunning = [this] { return running; };
        link->CloseProgram = [this] { ++closes; };
        form = std::make_unique<TVolaOpenForm>();
        form->OpenWebPage = [this](const QString& address) { opened << address; };
    }
    void TearDown() override
    {
        form.reset();
        link.reset();
        DataFolderTest::TearDown();
    }
    // OK on the grid row of event n.
    void PressOkOn(int n)
    {
        // Events count from 1 and grid rows from 0, so event 7 is row 6.
        form->Grid->setCurrentCell(n - 1, 1);
        form->OKButton->click();
    }

    TempConfigHome config;
    QString folder;
    std::unique_ptr<VolaTwin> twin;
    std::unique_ptr<TVola2Form> link;
    std::unique_ptr<TVolaOpenForm> form;
    bool running = false;
    int closes = 0;
    QStringList opened;
};

TEST_F(VolaFormsTest, ListShowsTwoHundredEventsOfTheFolder)
{
    twin->MakeEvent(2, QStringLiteral("Harrowmeade Cup"), QStringLiteral("Slalom"), QStringLiteral("45000"));
    // The file of event 3 is no database. Its row is expected to stay without a title while the
    // rest of the list is still filled.
    twin->MakeDamagedEvent(3, "not a database");
    form->show();  // lists the folder
    QTableWidget& grid = *form->Grid;
    // An assertion, because the cells read below would be null pointers if the rows were missing.
    ASSERT_EQ(grid.rowCount(), 200);
    EXPECT_EQ(grid.item(199, 0)->text(), QStringLiteral("200"));
    EXPECT_EQ(grid.item(1, 1)->text(), QStringLiteral("Harrowmeade Cup"));
    EXPECT_EQ(grid.item(1, 2)->text(), QStringLiteral("Slalom"));
    EXPECT_EQ(grid.item(1, 3)->text(), VolaDateText(QStringLiteral("45000")));
    EXPECT_EQ(grid.item(2, 1)->text(), QString());
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), QStringLiteral("Title"));
    EXPECT_EQ(grid.columnWidth(1), 350);
    EXPECT_EQ(form->Label3->text(), folder);
    EXPECT_EQ(form->Label4->text(), DefaultVolaPath());
    // isVisible() is true only while the window itself is shown, so this check has to come before
    // hide(). Once the window is hidden, the later check uses isHidden(), which tells the label's
    // own state whatever its parent does.
    EXPECT_TRUE(form->Label4->isVisible());  // the folder is not the default one
    form->hide();

    // An empty folder setting becomes the Wine drive's SkiAlp Pro folder.
    Defaults().VolaPath.clear();
    // Listing does more than read: with an empty setting it also stores the default folder in the
    // defaults.
    form->ListVolaEvents();
    EXPECT_EQ(Defaults().VolaPath, QDir::homePath() + QStringLiteral("/.wine/drive_c/SkiAlpPro/Events/"));
    EXPECT_TRUE(form->Label4->isHidden());
}

TEST_F(VolaFormsTest, ChangeStoresTheFolderWithASeparatorAndSavesTheDefaults)
{
    // This folder is given without a trailing slash, so the slash expected in the setting must
    // have been added by the change.
    VolaTwin other(QDir(dir.path()).filePath(QStringLiteral("Other")));
    other.MakeEvent(9, QStringLiteral("Elsewhere"), QString(), QString());
    form->ListVolaEvents();
    prompt.QueueFolder(other.Folder());
    form->SpeedButton1->click();
    EXPECT_EQ(prompt.Texts(QStringLiteral("folder")), QStringList{QStringLiteral("Select a directory")});
    EXPECT_EQ(prompt.folderStarts, QStringList{folder});
    EXPECT_EQ(Defaults().VolaPath, other.Folder() + QLatin1Char('/'));
    // Event 9 is in row 8. Its title shows that the change lists the new folder at once, with no
    // further call.
    EXPECT_EQ(form->Grid->item(8, 1)->text(), QStringLiteral("Elsewhere"));
    // Clears the value in memory, so that the one found after loading can only have come from the
    // defaults file.
    Defaults().VolaPath.clear();
    ASSERT_TRUE(LoadDefaultsFile());
    EXPECT_EQ(Defaults().VolaPath, other.Folder() + QLatin1Char('/'));

    // Cancel keeps the folder.
    form->SpeedButton1->click();
    EXPECT_EQ(Defaults().VolaPath, other.Folder() + QLatin1Char('/'));
}

TEST_F(VolaFormsTest, DocumentationLinkOpensTheSettingsPage)
{
    // Three states of the setting are tried in turn: not set opens the built-in page, an address
    // opens that address, and an empty text opens nothing. Three calls therefore leave two
    // addresses.
    form->Label6Click();
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, VolaDocumentationPageSetting,
                                    QStringLiteral("https://example.org/vola")));
    // Emits the label's signal instead of calling the method, which also proves that the two are
    // connected.
    emit form->Label6->linkActivated(QStringLiteral("vola"));
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, VolaDocumentationPageSetting, QString()));
    form->Label6Click();  // switched off
    EXPECT_EQ(opened, (QStringList{QStringLiteral("https://www.harrowmeade.com/tindrel/help/vola"),
                                   QStringLiteral("https://example.org/vola")}));
}

TEST_F(VolaFormsTest, OkChecksTheChosenEvent)
{
    // Event 4 gets its race file but no times file, event 5 has both but no title, and event 1 is
    // never made. Each one thus fails a different check of OK.
    twin->MakeEvent(4, QStringLiteral("No times"), QString(), QString(), true, false);
    twin->MakeEvent(5, QString(), QString(), QString());
    twin->MakeEvent(7, QStringLiteral("Giant Slalom"), QString(), QStringLiteral("45000"));
    form->ListVolaEvents();
    PressOkOn(1);
    PressOkOn(4);
    PressOkOn(5);
    EXPECT_EQ(prompt.Texts(QStringLiteral("warning")),
              (QStringList{QStringLiteral("Vola Race file not found!\r") + twin->EventFile(1),
                           QStringLiteral("Vola Times file not found!\r") + twin->TimesFile(4),
                           QStringLiteral("Vola Race file 5 is empty!")}));
    EXPECT_EQ(form->result(), QDialog::Rejected);
    // An event that fails these checks is turned down before the question about the running
    // program comes up.
    EXPECT_TRUE(prompt.Texts(QStringLiteral("abortretry")).isEmpty());

    // A double click is OK.
    form->Grid->setCurrentCell(6, 1);
    emit form->Grid->cellDoubleClicked(6, 1);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->VolaRaceNumber, 7);
}

TEST_F(VolaFormsTest, RunningVolaIsWarnedAboutUntilClosedOrAborted)
{
    twin->MakeEvent(7, QStringLiteral("Giant Slalom"), QString(), QString());
    SkiAlpStandIn skiAlp;
    // Uses the real process check in place of the flag, so this part also covers finding the
    // program by its name.
    link->VolaIsRunning = [] { return ProcessIsRunning(VolaProgramName); };
    form->ListVolaEvents();

    // Retry with the program still there asks again; Retry after it ended
    // goes on.
    prompt.QueueAnswer(true);
    prompt.QueueAnswer(true);
    int asked = 0;
    // Runs while a question is open. The program ends during the second one, so the check after
    // the first Retry still finds it and the check after the second does not: two warnings, then
    // OK goes on.
    prompt.whileAsking = [&] {
        if (++asked == 2)
            skiAlp.End();
    };
    PressOkOn(7);
    EXPECT_EQ(prompt.Texts(QStringLiteral("abortretry")), QStringList(2, VolaRunningWarning));
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(closes, 0);

    // Abort: the window closes without an event and the program is asked to
    // close.
    running = true;
    link->VolaIsRunning = [this] { return running; };
    // Drops the callback of the first part, which would otherwise go on counting questions.
    prompt.whileAsking = nullptr;
    // The first part left the window accepted. Without this reset, the check below could not tell
    // that Abort kept it from being accepted again.
    form->setResult(0);
    form->VolaRaceNumber = 0;
    // No answer is queued for this question, and the prompt then counts as Abort.
    PressOkOn(7);
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(closes, 1);
}

TEST_F(VolaFormsTest, LinkWritesTheSavedRaceOfItsEvent)
{
    twin->MakeEvent(7, QStringLiteral("Giant Slalom"), QString(), QString());
    // The event number comes from the race's file name: Event007 leads to the times file of event
    // 7.
    Defaults().CurrentRace = QDir(folder).filePath(QStringLiteral("Event007.Tindrel"));
    RaceType& race = Race();
    race.CurrentSex = 1;
    race.Sexes[1].NumberComps = 1;
    race.Sexes[1].Comps[1].Bib = QStringLiteral("12");
    // Called before the status is changed, in the order of a real session: the race is opened,
    // edited, then saved.
    link->VolaRaceOpened();
    race.Sexes[1].Comps[1].Time[1].Status = 2;
    link->Vola2SaveTimes();
    // Bib "12" arrives as the number 12 and status 2 stands next to it; the last two values are 0,
    // as the test sets no time.
    EXPECT_EQ(VolaTwin::Rows(twin->TimesFile(7), 1), (QVector<VolaTwin::TimesRow>{{12, 2, 0, 0}}));
}

// The picture in the README: a twin folder of a few events (made with
// TINDREL_SCREENSHOT_DIR=docs; skipped otherwise).
TEST_F(VolaFormsTest, Screenshot)
{
    const QByteArray shots = qgetenv("TINDREL_SCREENSHOT_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR is not set";
    twin->MakeEvent(1, QStringLiteral("Harrowmeade Cup"), QStringLiteral("GS Men"), QStringLiteral("46068"));
    twin->MakeEvent(2, QStringLiteral("Harrowmeade Cup"), QStringLiteral("GS Women"), QStringLiteral("46068"));
    twin->MakeEvent(3, QStringLiteral("Club Championship"), QStringLiteral("Slalom"), QStringLiteral("46070"));
    twin->MakeEvent(5, QStringLiteral("Junior Series"), QStringLiteral("Super-G"), QStringLiteral("46075"));
    form->show();
    // Selects row 2, which is event 3. Event 4 is not made, so the picture also shows an empty row
    // between filled ones.
    form->Grid->setCurrentCell(2, 1);
    form->resize(form->sizeHint().width(), 460);
    // The image is not written if the folder named by the variable does not exist, and the test
    // then fails.
    EXPECT_TRUE(form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/vola-open-window.png")));
}

}  // namespace
