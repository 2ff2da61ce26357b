#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "app/AboutBox.h"
#include "app/LongLivedWindows.h"
#include "app/MainForm.h"
#include "app/ProgramStart.h"
#include "app/TindrelApplication.h"
#include "app/UpdateCheck.h"
#include "competitors/NewSeasonForm.h"
#include "competitors/OfficialsDBForm.h"
#include "core/ChangeQueue.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/Nations.h"
#include "core/NotThereYet.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "platform/DiskSpace.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/LoopbackTimerPeer.h"
#include "tests/support/PseudoTerminal.h"
#include "timing/devices/BrackwinServerForm.h"
#include "timing/devices/CodiForm.h"
#include "timing/devices/DakForm.h"
#include "timing/devices/LogSerialOutputForm.h"
#include "timing/devices/TimingTestForm.h"

namespace {

// Each test starts the program against its own home, configuration,
// documents and runtime folders, with the maker's addresses switched off.
class StartUpTest : public GlobalsTest {
protected:
    // The old environment is recorded before the first change, so that TearDown can put it back.
    // The variables are redirected before settings are written or the defaults state is reset,
    // because those steps should already see the test's own folders.
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // Stops before any path is built from a temporary folder that could not be made.
        ASSERT_TRUE(tmp.isValid());
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_DOCUMENTS_DIR"})
            saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        home = tmp.filePath(QStringLiteral("home"));
        const QString runtime = tmp.filePath(QStringLiteral("runtime"));
        QDir().mkpath(home);
        QDir().mkpath(runtime);
        // Access for the owner alone is what the XDG base directory rules ask of a runtime folder.
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", tmp.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        // Left unset so that the documents folder follows from HOME, which is where dataFolder()
        // expects it.
        qunsetenv("XDG_DOCUMENTS_DIR");
        for (const QString& setting : {UpdatePageSetting, ErrorReportSetting, DownloadPageSetting})
            SettingsWriteString(ProgramSettingsKey, setting, QString());
        ResetDefaultsFileState();
        TMainForm::OnStartUpStep = nullptr;
        // The season's first start offers the new-season window: cancelled.
        TNewSeasonForm::ModalStandIn = [this](TNewSeasonForm& form) {
            // Keeps the season text the window was opened with, for the first-start test to
            // compare. The Rejected result stands for Cancel.
            newSeasonOffered = form.SeasonText;
            return static_cast<int>(QDialog::Rejected);
        };
    }
    void TearDown() override
    {
        DestroyLongLivedWindows();
        TNewSeasonForm::ModalStandIn = nullptr;
        TMainForm::OnStartUpStep = nullptr;
        SetFreeDiskSpaceFunction(nullptr);
        SetApplicationExceptionHandler(nullptr);
        ResetDefaultsFileState();
        for (const auto& s : saved) {
            // A variable that was not set before is removed again; an empty value would not be the
            // same state.
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
        GlobalsTest::TearDown();
    }

    // Ends with a slash because it is compared with DataPath() as a whole string.
    QString dataFolder() const { return home + QStringLiteral("/Documents/Harrowmeade/Tindrel/"); }

    // A data folder with a defaults file naming a saved race, as a previous
    // run leaves them; then the program's state as at a new start.
    QString prepareSavedRace()
    {
        // Sets the path that DataPath() returns, so it has to run before the folder is made and
        // the race is named.
        InitDataPath();
        QDir().mkpath(DataPath());
        InitDefaults();
        const QString race = DataPath() + QStringLiteral("Slalom.Tindrel");
        // EXPECT and not ASSERT, as the fatal form returns without a value and does not compile in
        // a function that returns a string.
        EXPECT_TRUE(NewRace(race, false));
        EXPECT_TRUE(SaveDefaultsFile());
        // An old time stamp: any write shows.
        QFile file(race);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
        file.close();
        // Drops the race and the defaults held in memory, so that only the files on disk carry
        // over. The scripted prompt is installed again after the reset.
        ResetAllGlobals();
        SetPrompt(&prompt);
        ResetDefaultsFileState();
        return race;
    }

    // Builds a new QFileInfo on every call, since one that is kept may answer from its cache and
    // miss a write.
    static QDateTime modified(const QString& path) { return QFileInfo(path).lastModified(); }

    // The splash minimum has to be set between creating the windows and FormShow, which runs the
    // steps; at 0 the test need not wait for it. A failed assertion here returns to the calling
    // test, which then runs on.
    void runStartUp()
    {
        CreateLongLivedWindows();
        ASSERT_NE(MainForm(), nullptr);
        MainForm()->SplashMinimumMs = 0;
        MainForm()->FormShow();
    }

    // The expected record of a complete run: 1 to 38 in ascending order, with no gap and no
    // repeat.
    std::vector<int> allSteps() const
    {
        std::vector<int> steps;
        for (int i = 1; i <= 38; ++i)
            steps.push_back(i);
        return steps;
    }

    QTemporaryDir tmp;
    QString home;
    // Stays empty if the new-season window was not offered.
    QString newSeasonOffered;
    // The name points to a string literal in SetUp, so it stays valid without a copy.
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> saved;
};

TEST_F(StartUpTest, FirstStartWritesTheFoldersAndTheDefaultsFileAndComesUpWithAClearedRace)
{
    // The state before start-up, to show that the 1 found further down was set by it.
    EXPECT_EQ(Race().CurrentSex, 0);
    runStartUp();
    TMainForm* form = MainForm();
    EXPECT_EQ(form->StartUpStepsRun, allSteps());

    EXPECT_EQ(DataPath(), dataFolder());
    EXPECT_TRUE(QFileInfo(dataFolder()).isDir());
    EXPECT_EQ(newSeasonOffered, QStringLiteral("2026 / 27"));
    EXPECT_TRUE(QFileInfo(DigitalScoreboardLogosFolder()).isDir());
    ASSERT_TRUE(QFileInfo(DefaultsFileName()).isFile());
    // Written from the built-in values, then read back.
    EXPECT_EQ(Defaults().Options.MinutesPerSave, 5);
    EXPECT_EQ(Defaults().FFactors.FNumber[1], 1250);
    EXPECT_TRUE(Defaults().CurrentRace.isEmpty());
    EXPECT_NE(Defaults().MastersClassData.ClassItem[1].ClassAge, 0);

    // No race file: the race in memory had no current sex and is cleared.
    EXPECT_EQ(Race().CurrentSex, 1);
    // Asks whether the pages would show if the form did, so it does not matter whether the form
    // itself is on screen.
    EXPECT_FALSE(form->PageControl1->isVisibleTo(form));

    // Nothing to ask or report on a first start.
    for (const auto& s : prompt.shown)
        EXPECT_NE(s.kind, QStringLiteral("error")) << s.text.toStdString();

    // The state start-up leaves behind.
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_FALSE(form->TerminateRequested());
    EXPECT_FALSE(AboutBox()->isVisible());
    // The box is hidden by now, and isVisible() would be false for its button as well; hence the
    // question relative to the box.
    EXPECT_TRUE(AboutBox()->OKButton->isVisibleTo(AboutBox()));
    EXPECT_TRUE(AboutBox()->LoadingLabel->isHidden());
    EXPECT_EQ(form->LiveResultsScriptExt, QStringLiteral("php"));
    EXPECT_EQ(form->PDFDialogFolder, DataPath());
    EXPECT_EQ(form->SnowboardToddBox->pos(), QPoint(630, 490));
    EXPECT_EQ(TimingTestForm()->TimerPortItems, QStringList{QStringLiteral("none")});
    EXPECT_EQ(LogSerialOutputForm()->ComboBox1Items, QStringList{QStringLiteral("none")});
    EXPECT_TRUE(BrackwinServerForm()->IdTCPServer1Active);
    EXPECT_TRUE(BrackwinServerForm()->ServerTimer->isActive());
    EXPECT_EQ(form->PortLabel->text(), QStringLiteral("Port : 7511"));
    EXPECT_TRUE(form->IPLabel->text().startsWith(QStringLiteral("IP of this computer : ")));
    EXPECT_NE(CodiForm(), nullptr);
    // The queue may hold other entries in any order, so the loop looks for the two that matter.
    // The first must match in description and data, the second by description alone.
    bool software = false, header = false;
    for (const QueueItemType& item : ChangeQueue()) {
        software |= item.Description == QLatin1String("Software") &&
                    item.Data == QLatin1String("Software|<Software>TL</Software>");
        header |= item.Description == QLatin1String("Header1");
    }
    EXPECT_TRUE(software);
    EXPECT_TRUE(header);
}

TEST_F(StartUpTest, ASavedRaceIsLoadedAndNothingIsSavedBeforeTheClockStarts)
{
    const QString race = prepareSavedRace();
    const QDateTime stamp = modified(race);
    // Two signs of a save are watched, this recorded time and the file's time stamp.
    const double lastSave = LastSaveTime();
    std::vector<std::pair<int, bool>> clock;
    bool savedEarly = false;
    // Called for each start-up step. Looking for a save every time catches one made midway, and
    // the state of the clock is kept with the step number for the loop below.
    TMainForm::OnStartUpStep = [&](int step) {
        clock.push_back({step, MainForm()->Timer1->isActive()});
        savedEarly |= modified(race) != stamp || LastSaveTime() != lastSave;
    };
    runStartUp();
    EXPECT_EQ(MainForm()->StartUpStepsRun, allSteps());
    EXPECT_FALSE(savedEarly);
    EXPECT_EQ(modified(race), stamp);
    EXPECT_EQ(LastSaveTime(), lastSave);
    // Steps 1 to 25 must find the clock stopped and steps 26 to 38 must find it running, so it
    // starts between the reports of 25 and 26.
    for (const auto& [step, active] : clock)
        EXPECT_EQ(active, step > 25) << step;

    EXPECT_EQ(Defaults().CurrentRace, race);
    EXPECT_EQ(Race().CurrentSex, 1);
    EXPECT_TRUE(MainForm()->PageControl1->isVisibleTo(MainForm()));
    EXPECT_EQ(MainForm()->PageControl1->currentWidget(), MainForm()->TabSheetHeader);
}

TEST_F(StartUpTest, AMissingRaceFileIsReportedAndTheRaceComesUpCleared)
{
    const QString race = prepareSavedRace();
    // The defaults file still names the race when start-up goes to load it.
    QFile::remove(race);
    runStartUp();
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_TRUE(prompt.Texts().contains(QStringLiteral("Unable to find race file:\r\r") + race +
                                        QStringLiteral("\r\rYour current race has not been changed.")));
    EXPECT_EQ(Race().CurrentSex, 1);
    // The missing file does not cut the sequence short.
    EXPECT_EQ(MainForm()->StartUpStepsRun, allSteps());
}

TEST_F(StartUpTest, DakAndCodiSettingsReachTheirWindows)
{
    InitDataPath();
    QDir().mkpath(DataPath());
    InitDefaults();
    // The four numbers differ from each other, so a value that lands in the wrong control shows.
    Defaults().DakPortNum = 3;
    Defaults().CodiPortNum = 4;
    Defaults().CodiFont = 2;
    Defaults().CodiFreezeIntervalTime = 7;
    // Entry 2 belongs to UDPIPEdit2 and UDPCheckBox2. Its port is stored as text and reaches the
    // output as the number 4002.
    PeripheralSettings().DakUDP[2] = {QStringLiteral("127.0.0.1"), QStringLiteral("4002"), true};
    ASSERT_TRUE(SaveDefaultsFile());
    // Clears the defaults in memory, so that the numbers checked below have to come from the file.
    ResetDefaults();
    runStartUp();
    EXPECT_EQ(DakForm()->DakPortNum, 3);
    // The Dak window's second UDP target, saved checked, is active again.
    EXPECT_EQ(DakForm()->UDPIPEdit2->text(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(DakForm()->UDPCheckBox2->isChecked());
    EXPECT_TRUE(DakForm()->Output().UDPTarget(2).Checked);
    EXPECT_EQ(DakForm()->Output().UDPTarget(2).Port, 4002);
    ASSERT_NE(CodiForm(), nullptr);
    // The saved values in the controls, the others as designed.
    const TCodiForm::CodiSettingsType expected{4, 1, 2, 430, 400, 542, 360, 450, 320, 5, 3, 0, 0, 0, 7};
    // The first, third and last values are the port, font and freeze interval saved above: 4, 2
    // and 7.
    EXPECT_EQ(CodiForm()->Settings(), expected);
    // isHidden() looks at the button's own state, so the answer does not depend on the main window
    // being on screen.
    EXPECT_FALSE(MainForm()->CodiControlButton->isHidden());
    MainForm()->CodiControlButton->click();
    EXPECT_TRUE(CodiForm()->isVisible());
    EXPECT_FALSE(MainForm()->DakControlButton->isHidden());
    MainForm()->DakControlButton->click();
    EXPECT_TRUE(DakForm()->isVisible());
    // The officials database is open.
    EXPECT_TRUE(OfficialsDBForm()->IsFDConnReady());
}

TEST_F(StartUpTest, LowDiskSpaceAnsweredYesRunsEveryStepAndEndsWithoutSaving)
{
    const QString race = prepareSavedRace();
    const QDateTime stamp = modified(race);
    // Reports 1048576 free bytes, a tenth of the 10485760 at which space stops counting as low,
    // whatever the real disk holds.
    SetFreeDiskSpaceFunction([](const QString&) { return DiskSpaceInfo{1048576, QStringLiteral("/")}; });
    prompt.QueueAnswer(true);
    std::vector<int> steps;
    bool clockRan = false;
    TMainForm::OnStartUpStep = [&](int step) {
        // RunProgram creates the windows itself, so the first step is the earliest point here at
        // which the main form can be reached to shorten the splash.
        if (step == 1)
            MainForm()->SplashMinimumMs = 0;
        steps.push_back(step);
        clockRan |= MainForm()->Timer1->isActive();
    };
    const int result = RunProgram(&prompt);
    EXPECT_EQ(result, 0);
    // Yes does not break off start-up: all 38 steps still run, but the clock stays off throughout,
    // and the race file keeps its old stamp.
    EXPECT_EQ(steps, allSteps());
    EXPECT_FALSE(clockRan);
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(prompt.shown.front().kind, QStringLiteral("confirm"));
    EXPECT_EQ(prompt.shown.front().text,
              QStringLiteral("Drive /: is low on available disk space (1048576 bytes)\r\rIdeally, please close the "
                             "software and free up space before continuing\r\rClose Now?"));
    EXPECT_EQ(modified(race), stamp);
    // RunProgram takes its windows down before it returns, so nothing is left for TearDown to
    // destroy.
    EXPECT_EQ(MainForm(), nullptr);
    EXPECT_TRUE(LongLivedWindowsCreated().isEmpty());
}

TEST_F(StartUpTest, ASecondCopyIsRefusedBeforeAnyWindowExists)
{
    // Held until the end of the test, so that RunProgram finds the place taken.
    SingleInstanceGuard first;
    ASSERT_TRUE(first.TryAcquire());
    bool started = false;
    TMainForm::OnStartUpStep = [&](int) { started = true; };
    EXPECT_EQ(RunProgram(&prompt), 0);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown.front().kind, QStringLiteral("error"));
    EXPECT_EQ(
        prompt.shown.front().text,
        QStringLiteral("Tindrel Software\r\rProgram is already running. You can not start more than one instance"));
    EXPECT_FALSE(started);
    EXPECT_EQ(MainForm(), nullptr);
    // The refusal comes before even the data folder is made.
    EXPECT_FALSE(QFileInfo::exists(dataFolder()));
}

TEST_F(StartUpTest, FNumberNoticeUpdatesTheDefaultsFileOnYes)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        InitDataPath();
        QDir().mkpath(DataPath());
        InitDefaults();
        // One entry off is enough to raise the question: 700 where 730 is expected.
        Defaults().FFactors.FNumber[2] = 700;
        ASSERT_TRUE(SaveDefaultsFile());
        ResetDefaults();
        prompt.shown.clear();
        prompt.QueueAnswer(yes);
        runStartUp();
        // Counted over all prompts, since others may appear around it; the question must come
        // exactly once.
        int asked = 0;
        for (const auto& s : prompt.shown)
            asked += s.text.startsWith(QStringLiteral("The Default FNumbers, which are used when a new race is\r"));
        EXPECT_EQ(asked, 1);
        DestroyLongLivedWindows();
        // The memory is cleared and the file loaded again, so the check sees what was saved and
        // not what was left in memory.
        ResetDefaults();
        ASSERT_TRUE(LoadDefaultsFile());
        EXPECT_EQ(Defaults().FFactors.FNumber[2], yes ? 730 : 700);
        // Gives the second pass a fresh state, as it starts the program again in the same folders.
        ResetAllGlobals();
        SetPrompt(&prompt);
        ResetDefaultsFileState();
    }
}

TEST_F(StartUpTest, ClassAgeQuestionUpdatesTheDefaultsFileOnOk)
{
    InitDataPath();
    QDir().mkpath(DataPath());
    // CheckClassAges is called directly on a form of the test's own, without running the start-up
    // steps.
    TMainForm form;
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        SetBuiltInDefaults();
        // Entry 2 raises the question. Entry 12 lies outside the nine new classes and shows
        // whether the update clears the rest: its age ends at 0 on OK and stays 60 on Cancel.
        Defaults().ClassData.ClassItem[2] = {9, QStringLiteral("J-3")};
        Defaults().ClassData.ClassItem[12] = {60, QStringLiteral("OLD")};
        ASSERT_TRUE(SaveDefaultsFile());
        prompt.shown.clear();
        prompt.QueueAnswer(ok);
        form.CheckClassAges();
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown.front().kind, QStringLiteral("okcancel"));
        EXPECT_EQ(prompt.shown.front().text,
                  QStringLiteral("Update the default class ages and descriptions\rto U16/U18 etc. per rule 607.3 ?"));
        ResetDefaults();
        ASSERT_TRUE(LoadDefaultsFile());
        EXPECT_EQ(Defaults().ClassData.ClassItem[2].ClassDescription,
                  ok ? QStringLiteral("U10") : QStringLiteral("J-3"));
        EXPECT_EQ(Defaults().ClassData.ClassItem[12].ClassAge, ok ? 0 : 60);
        // 99 for either answer, because the built-in defaults and the update agree on this entry.
        EXPECT_EQ(Defaults().ClassData.ClassItem[9].ClassAge, 99);
    }
    // Without "J-3" nothing is asked.
    prompt.shown.clear();
    // The last pass accepted the update and loaded it back, so the description is gone from memory
    // by now.
    form.CheckClassAges();
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(StartUpTest, AdditionalOptionsBoxMovesAndStartUpPutsItBack)
{
    CreateLongLivedWindows();
    TMainForm* form = MainForm();
    form->SplashMinimumMs = 0;
    // Moved out of sight (as the saved window may have it) ...
    for (int i = 0; i < 30; ++i)
        form->Label193Click();
    // Each click moves the box 40 to the right, and 30 * 40 = 1200.
    EXPECT_EQ(form->SnowboardToddBox->pos(), QPoint(630 + 1200, 490));
    // ... it is back in place after start-up.
    form->FormShow();
    EXPECT_EQ(form->SnowboardToddBox->pos(), QPoint(630, 490));
    form->Label190Click();
    form->Label194Click();
    // One click on each of the two labels takes 40 off x and 40 off y, starting from 630, 490.
    EXPECT_EQ(form->SnowboardToddBox->pos(), QPoint(590, 450));
    form->Label193Click();
    form->Label193Click();
    form->Label195Click();
    form->Label195Click();
    form->Label195Click();
    // From 590, 450, two clicks to the right give 590 + 80 = 670 and three down give 450 + 120 =
    // 570.
    EXPECT_EQ(form->SnowboardToddBox->pos(), QPoint(670, 570));
}

TEST_F(StartUpTest, SavedLanTimerConnectsAtStartUp)
{
    LoopbackTimerPeer peer;
    // The peer has to listen before start-up tries to connect, and before its port number is saved
    // below.
    ASSERT_TRUE(peer.Listen());
    InitDataPath();
    QDir().mkpath(DataPath());
    InitDefaults();
    Defaults().TimingData.SerialLAN = 1;
    Defaults().TimingData.LANTimerIndex = 1;
    Defaults().TimingData.LANTimerIP = QStringLiteral("127.0.0.1");
    Defaults().TimingData.LANTimerPort = peer.Port();
    ASSERT_TRUE(SaveDefaultsFile());
    ResetDefaults();
    runStartUp();
    ASSERT_NE(TimingTestForm(), nullptr);
    // The connection is made while events are processed, so the test waits until both ends agree:
    // the label in the window and the client seen by the peer.
    EXPECT_TRUE(WaitFor([&]() {
        return TimingTestForm()->LANTimerStatusLabel->text() == QStringLiteral("Connected") && peer.HasClient();
    }));
    EXPECT_EQ(TimingTestForm()->LANTimerIPLabel->text(), QStringLiteral("127.0.0.1"));
}

}  // namespace
