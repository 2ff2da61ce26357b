// The main window's creation, its start-up sequence (the start-up of the
// whole program), activation and resize.

#include "app/MainFormStartup.h"
#include "exchange/LiveResultsRequests.h"
#include "app/MainFormReports.h"
#include "app/ModalDialogs.h"
#include "competitors/lists/PointsLists.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QTimer>

#include "app/AboutBox.h"
#include "app/HelpWindows.h"
#include "app/LongLivedWindows.h"
#include "app/MainForm.h"
#include "app/TindrelApplication.h"
#include "app/UpdateCheck.h"
#include "competitors/NewSeasonForm.h"
#include "competitors/OfficialsDBForm.h"
#include "core/ChangeStamps.h"
#include "core/CodeTables.h"
#include "core/CompetitorLists.h"
#include "core/CoreHooks.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/DropDownLists.h"
#include "core/ErrorLog.h"
#include "core/Nations.h"
#include "core/Prompt.h"
#include "core/RaceFileSafety.h"
#include "core/RaceLifecycle.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/SafeSave.h"
#include "core/TextHelpers.h"
#include "exchange/FISLiveQueue.h"
#include "platform/DiskSpace.h"
#include "scoring/LiveResultQueue.h"
#include "scoring/ProgramRandom.h"
#include "scoring/windows/KeyPadLogTimerForm.h"
#include "timing/devices/BrackwinServerForm.h"
#include "timing/devices/CodiForm.h"
#include "timing/devices/DakForm.h"
#include "timing/devices/LogSerialOutputForm.h"
#include "timing/devices/TimerSimulatorForm.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/TimerPorts.h"
#include "timing/screens/SingleCourseForm.h"

namespace {
const QString unit = QStringLiteral("Main");
}  // namespace

// ================================================================ decisions

bool DiskSpaceIsLow(int64_t freeBytes) { return freeBytes < LowDiskSpaceBytes; }

// The byte count is printed in full and without separators, so 1048576 free bytes read "(1048576
// bytes)".
QString LowDiskSpaceText(const QString& drive, int64_t freeBytes)
{
    return QStringLiteral("Drive ") + drive + QStringLiteral(": is low on available disk space (") +
           QString::number(freeBytes) + QStringLiteral(" bytes)") + QStringLiteral("\r\r") +
           QStringLiteral("Ideally, please close the software and free up space before continuing") +
           QStringLiteral("\r\r") + QStringLiteral("Close Now?");
}

// The limit falls in the year after the season's number: season 2026 gives 30 November 2027.
QDate SeasonLimitDate(int32_t season) { return QDate(season + 1, 11, 30); }

// Chooses the notice by the days left until SeasonLimitDate: below 0 an error, 0 to 59 an
// information with a countdown, from 60 on nothing. For season 2026, 1 October 2027 is 60 days
// ahead and stays silent, while 2 October gives the first notice.
SeasonNotice SeasonNoticeFor(const QDate& today, int32_t season, const QString& versionCaption,
                             const QString& revisionCaption)
{
    SeasonNotice notice;
    const QDate limit = SeasonLimitDate(season);
    // daysTo returns 0 when either date is invalid, which would pass for the last day of the
    // season, so such dates leave the notice as constructed.
    if (!limit.isValid() || !today.isValid())
        return notice;
    const QString text = versionCaption + QLatin1Char(' ') + revisionCaption + QStringLiteral("\r\r") +
                         QStringLiteral("This version may not be valid for the coming season.") +
                         QStringLiteral("\r\r") + QStringLiteral("An update is typically available in early November") +
                         QStringLiteral("\r") + QStringLiteral("once we hear of any changes to points and/or rules.") +
                         QStringLiteral("\r\r") + QStringLiteral("Thank You.");
    const qint64 daysLeft = today.daysTo(limit);
    if (daysLeft < 0) {
        notice.Box = SeasonNotice::Kind::Error;
        notice.Text = text;
    } else if (daysLeft < 60) {
        notice.Box = SeasonNotice::Kind::Information;
        // The limit day itself counts as a remaining day, hence the + 1: 59 days ahead reads "60
        // days remaining", and on 30 November the text says 1.
        notice.Text =
            text + QStringLiteral("   (") + QString::number(daysLeft + 1) + QStringLiteral(" days remaining)");
    }
    return notice;
}

bool ClassAgesNeedUpdate(const ClassDataType& classes)
{
    // The class table is used from index 1. One "J-3" among the first eight entries is enough to
    // mark the table as due, and entry 9 is not looked at.
    for (int i = 1; i <= 8; ++i)
        if (classes.ClassItem[i].ClassDescription == QLatin1String("J-3"))
            return true;
    return false;
}

void SetUpdatedClassAges(ClassDataType& classes)
{
    // Clearing the table first keeps old values out of the fields and entries that are not set
    // below. Afterwards no "J-3" is left, so ClassAgesNeedUpdate turns false and the question is
    // not asked again.
    classes.ClassItem.Fill(ClassItemType{});
    const std::pair<int32_t, const char*> ages[] = {{7, "U8"},   {9, "U10"},  {11, "U12"}, {13, "U14"},
                                                    {15, "U16"}, {17, "U18"}, {20, "U21"}, {98, "SR"}};
    int i = 1;
    for (const auto& [age, description] : ages) {
        classes.ClassItem[i].ClassAge = age;
        classes.ClassItem[i].ClassDescription = QLatin1String(description);
        ++i;
    }
    // Entry 9 closes the table with age 99 and no description, one above the 98 of "SR".
    classes.ClassItem[9].ClassAge = 99;
    classes.ClassItem[9].ClassDescription.clear();
}

bool FFactorsNeedUpdate(const FFactorsDataType& factors)
{
    // The order is DH, SL, GS, SG, AC, and FNumber counts from 1 while this array counts from 0.
    // FFactorsQuestion repeats the same five numbers as text, so a change here has to be made
    // there too.
    const int32_t expected[] = {1250, 730, 1010, 1190, 1360};
    for (int i = 1; i <= 5; ++i)
        if (factors.FNumber[i] != expected[i - 1])
            return true;
    return false;
}

const QString FFactorsQuestion = QStringLiteral(
    "The Default FNumbers, which are used when a new race is\rcreated, need to be updated.\r\rThey should "
    "be:\r     DH  1250\r     SL     730\r     GS   1010\r     SG   1190\r     AC   1360\r\rUpdate now?\r\r"
    "(Note: this changes the Defaults, not the Current Race)");

// Tied to one season: a program whose season is not 2026 gets false whatever the flag says.
bool NewSeasonDue(int32_t season, bool factorsUpdated2627x) { return season == 2026 && !factorsUpdated2627x; }

// The result is never negative, which matters because step 24 converts it to an unsigned sleep
// time. With a minimum of 3000 ms, 1200 ms elapsed leave 1800, and 3000 or more leave 0.
int64_t SplashRemainingMs(int64_t elapsedMs, int64_t minimumMs)
{
    return elapsedMs >= minimumMs ? 0 : minimumMs - elapsedMs;
}

QString CompGridTitleHint(int column)
{
    // Column 2 and the columns from 8 on have no hint and get an empty string.
    switch (column) {
    case 0: return QStringLiteral("Sort by Bib");
    case 1: return QStringLiteral("Sort by St #");
    case 3: return QStringLiteral("Sort by Name");
    case 4: return QStringLiteral("Sort by YOB");
    case 5: return QStringLiteral("Sort by Team");
    case 6: return QStringLiteral("Sort by Club");
    case 7: return QStringLiteral("Sort by Class");
    default: return QString();
    }
}

std::array<int32_t, 21> BaseCompGridColWidths()
{
    // The braces zero the whole table, so the 12 columns after the first nine keep a base width of
    // 0. The nine widths add up to 425.
    std::array<int32_t, 21> widths{};
    const int32_t first[] = {25, 30, 65, 130, 30, 35, 35, 35, 40};
    for (int i = 0; i < 9; ++i)
        widths[static_cast<size_t>(i)] = first[i];
    return widths;
}

// Spreads the window's width beyond 800 evenly over the columns, starting from the base widths at
// each call, so repeated resizing never adds up. At width 1000 with 21 columns, 200 extra pixels
// give 9 each with 11 left over: the first 11 columns grow by 10 and the other 10 by 9. Columns
// with a base width of 0 receive their share too.
std::vector<int32_t> CompGridWidthsFor(int windowWidth, const std::array<int32_t, 21>& base, int columnCount)
{
    std::vector<int32_t> widths;
    // This also keeps the division by columnCount further down from dividing by zero.
    if (columnCount <= 0)
        return widths;
    const int count = std::min<int>(columnCount, static_cast<int>(base.size()));
    widths.assign(base.begin(), base.begin() + count);
    // Columns beyond the base table (none today) start at zero.
    widths.resize(static_cast<size_t>(columnCount), 0);
    if (windowWidth > 800) {
        const int extra = windowWidth - 800;
        const int each = extra / columnCount;
        const int rest = extra % columnCount;
        for (int c = 0; c < columnCount; ++c)
            widths[static_cast<size_t>(c)] += each + (c < rest ? 1 : 0);
    }
    return widths;
}

// Below a window width of 560 the result is negative; FormResize raises it to 0.
int StatusPanel1Width(int windowWidth) { return windowWidth - 560; }
// Half of the width beyond 800 goes to the box: 1000 gives 100 + 392 = 492. The integer division
// drops an odd pixel, so 1001 gives 492 as well.
int SecondRunBoxWidth(int windowWidth) { return (windowWidth - 800) / 2 + 392; }
// A width of exactly 1200 is still too narrow.
bool LargeTextEnabled(int windowWidth) { return windowWidth > 1200; }

// Returns the point size and row height to apply, or nullopt when the font can stay. A ticked box
// on a window too narrow for large text counts as not large, so a grid at 10 points goes back to 8
// points with rows of 20.
std::optional<GridFontChoice> GridFontFor(int currentPointSize, bool largeTextEnabled, bool largeTextChecked)
{
    const bool large = largeTextEnabled && largeTextChecked;
    if (currentPointSize != 8 && !large)
        return GridFontChoice{8, 20};
    if (currentPointSize != 12 && large)
        return GridFontChoice{10, 22};
    return std::nullopt;
}

// These numbers are the case labels of RunStartUpStep. A new step needs a case there and a place
// in this list, since FormShow runs what is listed here.
std::vector<int> StartUpStepOrder()
{
    std::vector<int> steps;
    for (int step = 1; step <= 38; ++step)
        steps.push_back(step);
    return steps;
}

QString UnableToWriteDataFolderText(const QString& dataFolder)
{
    return QStringLiteral(
               "Unable to write to the Default folder.\rThis will need to be corrected before the software\rwill "
               "run because it means race files would not be\rable to be saved.\r\rThere may be an issue with "
               "permissions, or with\rvirus protection software.\r\rDefault folder: \r") +
           dataFolder;
}

const QString OneDriveNotice = QStringLiteral(
    "Your current location for saving files is a \"OneDrive\" folder.\r\rPlease take the option under Edit | "
    "Options | Default Folder\rto change this because using a OneDrive folder can cause errors\rwhen race data "
    "is saved!");

namespace {
// The drop-down lists of the header tab: list name and the combo box it
// fills. The officials' name boxes use their own names as list names.
std::vector<std::pair<QString, QString>> headerDropDownLists()
{
    // These six lists have names of their own, so the pair is needed to tie each one to its combo
    // box.
    std::vector<std::pair<QString, QString>> lists = {{QStringLiteral("State"), QStringLiteral("ComboBox21")},
                                                      {QStringLiteral("Division"), QStringLiteral("ComboBox23")},
                                                      {QStringLiteral("Club"), QStringLiteral("ComboBox24")},
                                                      {QStringLiteral("SkiArea"), QStringLiteral("ComboBox25")},
                                                      {QStringLiteral("Weather"), QStringLiteral("ComboBox28")},
                                                      {QStringLiteral("Snow"), QStringLiteral("ComboBox27")}};
    // Numbers missing from the ranges, such as 3 to 5 and 17, get no list. Adding a box here is
    // enough for LoadHeaderDropDownLists to fill it, provided a QComboBox of that object name
    // exists in the window.
    QStringList names{QStringLiteral("ComboBox1"), QStringLiteral("ComboBox2")};
    for (int n = 6; n <= 16; ++n)
        names << QStringLiteral("ComboBox%1").arg(n);
    names << QStringLiteral("ComboBox18") << QStringLiteral("ComboBox19");
    for (int n = 29; n <= 50; ++n)
        names << QStringLiteral("ComboBox%1").arg(n);
    for (QChar c : QStringLiteral("ABCDE"))
        names << QStringLiteral("ComboBoxR3FR") + c;
    for (const QString& name : names)
        lists.emplace_back(name, name);
    return lists;
}
}  // namespace

// ================================================================ creation

void TMainForm::FormCreate()
{
    // The inner block logs its own failures, so an exception in the queue or menu set-up still
    // lets the role grid and the defaults hooks below be prepared.
    try {
        try {
            InitFISLiveQueue();
            AddFISLiveThreeRunItems();

            Audit3rdRun = AuditReport->addAction(QStringLiteral("3rd Run"));
            Audit3rdRun->setObjectName(QStringLiteral("Audit3rdRun"));
            // The data is the runs value that the click passes to AdditionalAuditClick: 4 for the
            // 3rd run, 0 for all runs.
            Audit3rdRun->setData(4);
            Audit3rdRun->setVisible(false);
            AuditAllRuns = AuditReport->addAction(QStringLiteral("All Runs"));
            AuditAllRuns->setObjectName(QStringLiteral("AuditAllRuns"));
            AuditAllRuns->setData(0);
            AuditAllRuns->setVisible(false);
            // The number is copied into the lambda at this point, so both setData calls have to
            // come before the loop; later changes to the data would not reach the click.
            for (QAction* audit : {Audit3rdRun, AuditAllRuns})
                connect(audit, &QAction::triggered, this,
                        [this, runs = audit->data().toInt()] { AdditionalAuditClick(*this, runs); });

            SetApplicationExceptionHandler(&TMainForm::GlobalExceptionHandler);

            // The seed comes from a running counter so that random sequences differ from one start
            // to the next.
            SeedProgramRandom(static_cast<uint64_t>(PerformanceCounterNow()));
            InTimer1 = false;

            // The grid's titles and hints come from its model, laid out for
            // the race kind at every refresh.
            CompGridColWidths = BaseCompGridColWidths();
            SetKeyPadWindowOpen(false);

            HalfPipewithKeyPads1->setVisible(false);
            HalfPipewithKeyPadsDivider->setVisible(false);
            KeyPadLog1->setVisible(false);
            RTExtraHeaderSent.clear();
        }
        LOG_CATCH(unit, 3505)

        ACARoleStringGrid->setRowCount(2);
        ACARoleStringGrid->setColumnCount(static_cast<int>(ACARoleColWidths.size()));
        ACARoleStringGrid->setHorizontalHeaderLabels(ACARoleTitles);
        ACARoleStringGrid->verticalHeader()->setVisible(false);
        int total = 0;
        for (int c = 0; c < static_cast<int>(ACARoleColWidths.size()); ++c) {
            ACARoleStringGrid->setColumnWidth(c, ACARoleColWidths[static_cast<size_t>(c)]);
            total += ACARoleColWidths[static_cast<size_t>(c)];
        }
        // The grid is fixed at 25 pixels more than its columns, so changed entries in
        // ACARoleColWidths carry over to its width.
        ACARoleStringGrid->setFixedWidth(total + 25);

        // What reading the defaults file hands to this window and its
        // neighbours.
        DefaultsFileHooksType& hooks = DefaultsFileHooks();
        // The log form is looked up when the hook is called, not now, so the hook can be stored
        // before that form exists. Without the form the offered list is empty.
        hooks.LogSerialPortsOffered = [] {
            return LogSerialOutputForm() ? LogSerialOutputForm()->ComboBox1Items : QStringList();
        };
        hooks.OpenLogSerialPort = [](int port) {
            if (LogSerialOutputForm())
                LogSerialOutputForm()->OpenLogSerialPort(port);
        };
        // The hooks are held outside this window and may be called after it is gone. QPointer
        // turns null when the window is destroyed, and the hook then does nothing.
        const QPointer<TMainForm> form(this);
        hooks.ShowCompanionPort = [form](const QString& text) {
            if (form)
                form->PortLabel->setText(text);
        };
    }
    LOG_CATCH(unit, 3660)
}

void TMainForm::GlobalExceptionHandler(const std::exception* e) { LogGlobalException(e); }

// Sets a flag and returns. The start-up steps that follow still run, step 25 leaves Timer1
// stopped, and FormShow ends the event loop when the sequence is over.
void TMainForm::TerminateApplication() { terminateRequested_ = true; }

// ================================================================ start-up

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window, and must not begin the start-up. The zero timer lets this show event finish first
    // and runs FormShow from the event loop, which its exit(0) needs to have any effect.
    if (!formShowQueued_ && !event->spontaneous()) {
        formShowQueued_ = true;
        QTimer::singleShot(0, this, &TMainForm::FormShow);
    }
}

void TMainForm::FormShow()
{
    if (formShowRan_)
        return;
    // Set before the steps run, because dialogs and processEvents inside them handle further
    // events that could lead back here.
    formShowRan_ = true;
    StartUpStepsRun.clear();
    try {
        for (int step : StartUpStepOrder()) {
            // The number is recorded before the step runs, so after an exception the last entry
            // names the step that failed. The steps after it are skipped.
            StartUpStepsRun.push_back(step);
            if (OnStartUpStep)
                OnStartUpStep(step);
            RunStartUpStep(step);
        }
    }
    LOG_CATCH(unit, 2067)
    // A sequence ended by an exception leaves no splash on the screen.
    try {
        CloseSplash();
    }
    LOG_CATCH(unit, 2067)
    if (terminateRequested_)
        QCoreApplication::exit(0);
}

// The About box doubles as the splash. Its OK button and loading label are put back here so that
// About1Click later shows a normal dialog. A hidden box is left alone, which makes the second call
// from FormShow, after step 24, harmless.
void TMainForm::CloseSplash()
{
    TAboutBox* about = AboutBox();
    if (!about || !about->isVisible())
        return;
    about->hide();
    about->OKButton->setVisible(true);
    about->LoadingLabel->setVisible(false);
}

// Runs one step by number. Several steps depend on earlier ones, so a change of order has to be
// checked against what each of them reads.
void TMainForm::RunStartUpStep(int step)
{
    switch (step) {
    case 1: TBrackwinServerForm::UpdateChangeQueue(CompanionSoftwareDescription, CompanionSoftwareData); break;
    // Comes before the steps that use DataPath(): the disk check, the folder creation and write
    // test, and steps 36 and 37.
    case 2: InitDataPath(); break;
    // Has to happen before step 12, so that settings under the old file name are found under the
    // current one.
    case 3: RenameOldDefaultsFile(); break;
    case 4: {
        // Every path has a file system here: the one that holds the data
        // folder, or will hold it once step 9 makes it.
        const DiskSpaceInfo space = FreeDiskSpace(DataPath());
        // The question appears only when space is low. Answering yes just marks the program to
        // end, so the next steps are still carried out.
        if (DiskSpaceIsLow(space.FreeBytes) && Prompt().Confirm(LowDiskSpaceText(space.MountPoint, space.FreeBytes)))
            TerminateApplication();
        break;
    }
    case 5: {
        TAboutBox* about = AboutBox();
        const SeasonNotice notice =
            SeasonNoticeFor(QDate::currentDate(), about->Season, about->Version->text(), about->RevisionLabel->text());
        if (notice.Box == SeasonNotice::Kind::Error)
            Prompt().Error(notice.Text);
        else if (notice.Box == SeasonNotice::Kind::Information)
            Prompt().Information(notice.Text);
        break;
    }
    case 6:
        LoadLiveResultsSettings();
        // The leading :: selects the free function, since the window has a member of the same
        // name.
        LiveResultsURL = ::LiveResultsURL();
        LiveResultsScriptExt = ::LiveResultsScriptExt();
        break;
    case 7:
        // Fills the port lists before step 12 reads the defaults, because the
        // LogSerialPortsOffered hook hands out the list stored here.
        SetAvailableSerialPorts();
        PeripheralSettings().SerialPortForLog = 0;
        break;
    case 8: {
        // Step 24 measures the splash's minimum time from this moment.
        splashStart_ = std::chrono::steady_clock::now();
        TAboutBox* about = AboutBox();
        about->OKButton->setVisible(false);
        about->LoadingLabel->setVisible(true);
        about->show();
        about->raise();
        // Paint the splash; clicks and keys wait until start-up is over.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        break;
    }
    case 9:
        // mkpath also makes missing parent folders. A failure is only reported here; the write
        // test in step 11 is what marks the program to end.
        if (!QDir(DataPath()).exists() && !QDir().mkpath(DataPath()))
            Prompt().Error(UnableToCreateDataPathText + DataPath());
        break;
    case 10: {
        const QString logos = DigitalScoreboardLogosFolder();
        if (!QDir(logos).exists() && !QDir().mkpath(logos))
            Prompt().Error(UnableToCreateLogoFolderText + logos);
        break;
    }
    case 11:
        if (!CanWriteToFolder(DataPath())) {
            Prompt().Error(UnableToWriteDataFolderText(DataPath()));
            TerminateApplication();
        }
        // What saves cut short by a crash or power loss left behind.
        RemoveStaleTempFilesOfDataFolder(DataPath());
        break;
    // Steps 18, 21, 23, 28, 32 and 35 work with Defaults(), so the defaults have to be read before
    // them.
    case 12: InitDefaults(); break;
    case 13: PageControl1->setCurrentWidget(TabSheetHeader); break;
    case 14:
        // A loaded race must have a CurrentSex of 1 or 2. Another value, such as 0, is taken as no
        // usable race, and an empty one replaces it.
        LoadRace();
        if (Race().CurrentSex != 1 && Race().CurrentSex != 2)
            ClearRace();
        break;
    case 15: {
        LoadOfficialsList(OfficialsList());
        const QString folder = PointsListFolder();
        if (!folder.isEmpty() && !QDir(folder).exists())
            QDir().mkpath(folder);
        FindPointsListFiles();
        break;
    }
    case 16:
        LookupCombo = nullptr;
        FindText.clear();
        break;
    case 17: LoadHeaderDropDownLists(); break;
    // Hands the saved set-up to the timing form before step 27 initialises it and step 32 may
    // connect its LAN timer.
    case 18: TimingTestForm()->TimingData = Defaults().TimingData; break;
    case 19: SnowboardToddBox->move(630, 490); break;
    case 20: BrackwinServerForm()->IdTCPServer1Active = true; break;
    case 21: {
        ManualTimerButton->setVisible(true);
        AdoptLongLivedWindow(new TKeyPadLogTimerForm());
        const DefaultsType& d = Defaults();
        if (TDakForm* dak = DakForm())
            dak->RestoreUDPOutputs();
        // Port number 0 stands for no saved port, and the port is then left as it is.
        if (d.DakPortNum != 0) {
            DakForm()->DakPortNum = d.DakPortNum;
            DakForm()->DakPortBoxChange();
        }
        SingleCourseForm()->DakControlBox->setVisible(true);
        DakControlButton->setVisible(true);
        // CODI: the controls from the defaults (each value not 0), then the
        // saved port opened and the generator reset with those controls.
        auto* codi = new TCodiForm();
        AdoptLongLivedWindow(codi);
        TCodiForm::CodiSettingsType c = TCodiForm::SavedSettings(d);
        c.CodiPortNum = 0;  // opened below
        codi->FillSettings(c);
        if (d.CodiPortNum != 0) {
            codi->CodiPortNum = d.CodiPortNum;
            codi->CodiPortBoxChange();
            codi->ResetButtonClick();
        }
        CodiControlButton->setVisible(true);
        // Follows the race loaded in step 14, and comes after the control buttons above have been
        // made visible.
        RaceLifecycleViewsInUse().SetupMainWindowForRaceType();
        break;
    }
    case 22:
        // The live results sheet is set up by the live results client.
        break;
    case 23:
        // Lets waiting paint events through before the update check; clicks and keys stay queued.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        CheckForSoftwareUpdate();
        CheckClassAges();
        break;
    case 24: {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - splashStart_)
                .count();
        const int64_t rest = SplashRemainingMs(elapsed, SplashMinimumMs);
        // Sleeps on the window's own thread, so nothing is repainted or answered until the rest of
        // the minimum has passed.
        if (rest > 0)
            QThread::msleep(static_cast<unsigned long>(rest));
        CloseSplash();
        break;
    }
    case 25:
        // A program that is about to end starts no clock: nothing may save on
        // the way out.
        if (!terminateRequested_)
            Timer1->start();
        break;
    case 26: StartTimeToSet.clear(); break;
    case 27: TimingTestForm()->Initialize(); break;
    case 28: CheckNewSeason(); break;
    case 29:
        RTStatusLabel->clear();
        ClearLiveResultQueue();
        break;
    case 30: {
        IPLabel->setText(QStringLiteral("IP of this computer : ") + LocalIPAddress());
        TBrackwinServerForm* server = BrackwinServerForm();
        PortLabel->setText(QStringLiteral("Port : ") + QString::number(server->Port()));
        // The first round is run directly, so its work does not wait for the timer's first
        // interval.
        server->ServerTimerTimer();
        server->ServerTimer->start();
        break;
    }
    case 31: break;
    case 32: {
        const TimingDataType& timing = Defaults().TimingData;
        // Connects without a click when the saved set-up has SerialLAN at 1 and a LAN timer
        // chosen; index 0 means none.
        if (timing.SerialLAN == 1 && timing.LANTimerIndex != 0)
            TimingTestForm()->LANConnectButtonClick();
        break;
    }
    case 33: break;
    case 34:
        if (PeripheralSettings().CaptureDiagnostics)
            AboutBox()->SaveInitialDiagnostics();
        break;
    case 35:
        // Declining saves nothing, so the same question returns at the next start.
        if (FFactorsNeedUpdate(Defaults().FFactors) && Prompt().Confirm(FFactorsQuestion)) {
            // With its own catch, a failed save is logged and steps 36 to 38 still run; without it
            // the exception would end the sequence.
            try {
                SetFFactors();
                SaveDefaultsFile();
            }
            LOG_CATCH(unit, 2079)
        }
        break;
    case 36: PDFDialogFolder = DataPath(); break;
    case 37:
        if (IsOneDriveFolder(DataPath()))
            Prompt().Warning(OneDriveNotice);
        break;
    case 38: OfficialsDBForm()->InitOfficialsDB(); break;
    default: break;
    }
}

// Gives the old defaults file the current name. When both files exist the rename fails, and the
// two stay as they are.
void TMainForm::RenameOldDefaultsFile()
{
    try {
        const QString oldName = OldDefaultsFileName();
        // QFile::rename never replaces an existing file.
        if (QFile::exists(oldName))
            QFile::rename(oldName, DefaultsFileName());
    }
    LOG_CATCH(unit, 1637)
}

void TMainForm::CheckClassAges()
{
    try {
        // A reference into the defaults, so the new ages set through it are what SaveDefaultsFile
        // writes. With Cancel the old table stays and the question comes back at the next start.
        ClassDataType& classes = Defaults().ClassData;
        if (ClassAgesNeedUpdate(classes) && Prompt().WarningOkCancel(ClassAgesQuestion)) {
            SetUpdatedClassAges(classes);
            SaveDefaultsFile();
        }
    }
    LOG_CATCH(unit, 1679)
}

// FactorsUpdated2627x is only read here, not set. As long as it stays false, a program of season
// 2026 opens the window at each start.
void TMainForm::CheckNewSeason()
{
    try {
        if (NewSeasonDue(AboutBox()->Season, Defaults().FactorsUpdated2627x)) {
            NewSeasonForm()->SeasonText = SeasonLabelText(AboutBox()->Season);
            NewSeasonForm()->ShowModal();
        }
    }
    LOG_CATCH(unit, 1625)
}

void TMainForm::SetAvailableSerialPorts()
{
    TTimingTestForm* timing = TimingTestForm();
    if (!timing)
        return;
    // Every port list gets the same items, so a port can be picked for any of the purposes. The
    // names come from the timing form, and without it the log form's list is left unchanged too.
    const QStringList items = PortItemsOfNames(timing->SerialPortNames());
    timing->TimerPortItems = items;
    timing->TimerPort2Items = items;
    timing->SBPortItems = items;
    timing->CustomSBPortComboItems = items;
    if (TLogSerialOutputForm* log = LogSerialOutputForm())
        log->ComboBox1Items = items;
}

void TMainForm::LoadHeaderDropDownLists()
{
    for (const auto& [listName, comboName] : headerDropDownLists()) {
        auto* combo = findChild<QComboBox*>(comboName);
        if (!combo)
            continue;
        // The box's present items are the starting content handed to LoadDropDownList, and what
        // the list holds afterwards goes back into the box.
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        LoadDropDownList(listName, items);
        // clear() also wipes the text, so it is saved first and restored last. In an editable box
        // it returns even if the new list lacks it; otherwise it only selects a matching item.
        const QString text = combo->currentText();
        combo->clear();
        combo->addItems(items);
        combo->setCurrentText(text);
    }
}

// ================================================================ activation and resize

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The event arrives both when the window gains and when it loses activation; isActiveWindow
    // keeps the gaining case.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TMainForm::FormActivate()
{
    try {
        TimingScreenQuery& screens = TimingScreens();
        // The grid is refreshed on return to this window only while a timing screen is showing.
        // XCTiming is asked about separately, and its existence is tested before whether it shows.
        if (IsTimingScreenShowing() ||
            (screens.Exists(TimingScreen::XCTiming) && screens.Showing(TimingScreen::XCTiming)))
            MainWindowViewsInUse().RefreshCompetitorGrid();
    }
    LOG_CATCH(unit, 7616)
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

// Derives every size from the window's current width, so it can be called at any time and in any
// number without the layout drifting.
void TMainForm::FormResize()
{
    try {
        const int w = width();
        // The panel may not exist yet when an early resize arrives. The lower bound of 0 covers
        // narrow windows: a width of 500 would give -60.
        if (StatusPanels[1])
            StatusPanels[1]->setFixedWidth(std::max(0, StatusPanel1Width(w)));
        SecondRunGroupBox->setFixedWidth(std::max(0, SecondRunBoxWidth(w)));

        // The model decides the number of columns, which changes with its layout, while
        // CompGridColWidths stays the untouched base.
        const std::vector<int32_t> widths = CompGridWidthsFor(w, CompGridColWidths, CompGrid->model()->columnCount());
        for (int c = 0; c < static_cast<int>(widths.size()); ++c)
            CompGrid->setColumnWidth(c, widths[static_cast<size_t>(c)]);

        // Must come before GridFontFor, which is given the box's enabled state. Disabling does not
        // clear the tick, so large text returns once the window is wide enough again.
        LargeTextCheckBox->setEnabled(LargeTextEnabled(w));
        QFont font = CompGrid->font();
        if (const auto choice =
                GridFontFor(font.pointSize(), LargeTextCheckBox->isEnabled(), LargeTextCheckBox->isChecked())) {
            font.setPointSize(choice->PointSize);
            CompGrid->setFont(font);
            // The row height goes with the font: 20 pixels for 8 points, 22 for 10.
            CompGrid->verticalHeader()->setDefaultSectionSize(choice->RowHeight);
        }
    }
    LOG_CATCH(unit, 10572)
}

// ================================================================ help and link labels

void TMainForm::ListofImprovements1Click()
{
    try {
        // Lives on the stack: exec() blocks until the window is closed, and the form is destroyed
        // on leaving the block.
        TSoftwareUpdatesForm form(this);
        form.exec();
    }
    LOG_CATCH(unit, 12483)
}

void TMainForm::About1Click()
{
    try {
        if (AboutBox())
            ShowModal(*AboutBox());
    }
    LOG_CATCH(unit, 3758)
}

void TMainForm::CanadianPointsHelpButtonClick()
{
    try {
        TCanPointsHelpForm form(this);
        form.exec();
    }
    LOG_CATCH(unit, 10797)
}

void TMainForm::Label149Click()
{
    try {
        OpenWebPage(LiveResultsWebSite());
    }
    LOG_CATCH(unit, 9955)
}

// Shifts the box by the given pixels from where it stands, so repeated clicks add up. From (630,
// 490), one click on Label190 leads to (590, 490). The site number is logged on failure and tells
// which of the four labels was clicked.
void TMainForm::MoveAdditionalOptionsBox(int dx, int dy, int site)
{
    try {
        SnowboardToddBox->move(SnowboardToddBox->x() + dx, SnowboardToddBox->y() + dy);
    }
    LOG_CATCH(unit, site)
}

void TMainForm::Label190Click() { MoveAdditionalOptionsBox(-40, 0, 9966); }
void TMainForm::Label193Click() { MoveAdditionalOptionsBox(40, 0, 9977); }
void TMainForm::Label194Click() { MoveAdditionalOptionsBox(0, -40, 9988); }
void TMainForm::Label195Click() { MoveAdditionalOptionsBox(0, 40, 9999); }

// The link on the intermediates sheet leads to the same window as the menu
// command, with the same saving afterwards.
void TMainForm::Label196Click() { SetupAndTestClick(); }

void TMainForm::SetupAndTestClick()
{
    try {
        // The set-up window, modally; what it holds afterwards is the saved
        // set-up (a port missing at start-up stays saved).
        if (TTimingTestForm* timing = TimingTestForm()) {
            // The result of exec() is not looked at, so the set-up is saved however the window is
            // closed.
            timing->exec();
            Defaults().TimingData = timing->TimingDataForDefaults();
            SaveDefaults();
            // Comes after the new set-up has been stored in Defaults(), so that the window is
            // arranged with the new values in place.
            SetupMainWindowForRaceType();
            // The input mapping of the intermediates sheet follows the set-up.
            TabSheetIntervalsShow();
        }
    }
    LOG_CATCH(unit, 10010)
}

void TMainForm::ManualTimerButtonClick()
{
    try {
        // The simulator speaks as a TAG Heuer PTB 605 on the 1st timer's port.
        const TimingDataType& timing = Defaults().TimingData;
        // Both conditions refer to the saved set-up, so a port or timer just picked counts once
        // SetupAndTestClick has stored it.
        if (timing.TimerSerialPort != 0 && timing.TimerIndex == 2) {
            if (TTimerSimulatorForm* simulator = TimerSimulatorForm()) {
                // The window opens without blocking this one. If it is already open, raise and
                // activateWindow bring it to the front and give it the keyboard.
                simulator->show();
                simulator->raise();
                simulator->activateWindow();
            }
        } else {
            Prompt().Warning(
                QStringLiteral("Need to have a timer serial port selected and timer index must be 2 (PTB605)"));
        }
    }
    LOG_CATCH(unit, 10011)
}
