#pragma once
// The main window of the program.

#include <QMainWindow>
#include <QString>
#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/logic/PointsListSelections.h"
#include "core/RaceRecords.h"

struct PointsListChoices;

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTableWidget;

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    // Builds the widgets only; what the window does when it is created is
    // FormCreate, which the creation of the long-lived windows calls.
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // ---- start-up (MainFormStartup.cpp)
    // Creation handler: the FIS Live queue, the hidden audit items, the
    // exception handler, grid titles and widths.
    void FormCreate();
    // The start-up sequence of the whole program; runs once, queued after
    // the window is first shown.
    void FormShow();
    // Activation: refills the grid while a timing screen shows.
    void FormActivate();
    // Resize (and the "Larger Text" box): panel and box widths, column
    // widths, grid font.
    void FormResize();

    // Logs an exception that reached the event loop (" Global Exception!!! "
    // and its class, unit "Main", site 3471); shows nothing.
    static void GlobalExceptionHandler(const std::exception* e);

    // Asks the program to end once the start-up sequence is over: the rest
    // of the sequence runs, the clock is not started, and the program ends
    // with exit code 0 without the closing sequence (no save).
    void TerminateApplication();
    bool TerminateRequested() const { return terminateRequested_; }

    // The fill of the serial-port selectors at start-up: "none" and the
    // number of every port present.
    void SetAvailableSerialPorts();
    // Steps of the start-up: the defaults file's older name renamed to the
    // current one (never over an existing file); the class-age question; the
    // new-season window.
    void RenameOldDefaultsFile();
    void CheckClassAges();
    void CheckNewSeason();

    // Help menu and link labels of the main window.
    void ListofImprovements1Click();
    void About1Click();
    void CanadianPointsHelpButtonClick();
    void Label149Click();
    void Label196Click();
    // Timing > "&Setup and Test": the timing set-up window, modally; then
    // its set-up saved with the defaults and the window laid out again.
    void SetupAndTestClick();
    // The timer simulator, when the saved set-up has a TAG Heuer PTB 605 on
    // a serial port as the 1st timer.
    void ManualTimerButtonClick();
    // "Dak Control": shows the Dak board's window.
    void DakButton1Click();
    // "CODI Control": shows the CODI window.
    void CodiButtonClick();
    // Move the "Additional Options" box 40 pixels left, right, up, down.
    void Label190Click();
    void Label193Click();
    void Label194Click();
    void Label195Click();

    // Base column widths of the competitor grid, columns 0 to 20.
    static constexpr int CompGridColumns = 21;
    std::array<int32_t, CompGridColumns> CompGridColWidths{};

    QString RTExtraHeaderSent;
    QString StartTimeToSet;
    // The live results service: base address (a setting) and script
    // extension.
    QString LiveResultsURL;
    QString LiveResultsScriptExt;

    // The least time the About window shows as the splash, in milliseconds.
    int SplashMinimumMs = 3000;
    // The steps of the start-up sequence that ran, in order, and a watcher
    // told of each step before it runs (tests).
    std::vector<int> StartUpStepsRun;
    static inline std::function<void(int step)> OnStartUpStep;
    // Initial folder of the PDF file dialog.
    QString PDFDialogFolder;

    // ---- widgets of the start-up, the sheets and the About and help windows
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetCompetitors = nullptr;
    QWidget* TabSheetHeader = nullptr;
    QWidget* TabSheetOfficials = nullptr;
    QWidget* TabSheetFactors = nullptr;
    QWidget* TabSheetIntervals = nullptr;
    QWidget* TabQuorvane = nullptr;
    QWidget* TabSheetCompanion = nullptr;
    QWidget* MainPanel = nullptr;
    // Shown while the half is switched.
    QLabel* WaitingPanel = nullptr;
    QTableView* CompGrid = nullptr;
    QTableWidget* ACARoleStringGrid = nullptr;
    QGroupBox* SecondRunGroupBox = nullptr;
    QCheckBox* LargeTextCheckBox = nullptr;
    QPushButton* ManualTimerButton = nullptr;
    QPushButton* DakControlButton = nullptr;
    QPushButton* CodiControlButton = nullptr;
    QPushButton* CanadianPointsHelpButton = nullptr;
    QGroupBox* SnowboardToddBox = nullptr;
    QLabel* Label190 = nullptr;
    QLabel* Label193 = nullptr;
    QLabel* Label194 = nullptr;
    QLabel* Label195 = nullptr;
    QLabel* Label146 = nullptr;
    QLabel* Label196 = nullptr;
    QLabel* Label149 = nullptr;
    QLabel* IPLabel = nullptr;
    QLabel* PortLabel = nullptr;
    QLabel* RTStatusLabel = nullptr;
    QMenu* AuditReport = nullptr;
    QAction* Audit3rdRun = nullptr;
    QAction* AuditAllRuns = nullptr;
    QMenu* Timing1 = nullptr;
    QAction* SetupAndTest1 = nullptr;
    QAction* HalfPipewithKeyPads1 = nullptr;
    QAction* HalfPipewithKeyPadsDivider = nullptr;
    QAction* KeyPadLog1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* ListofImprovements1 = nullptr;
    QAction* About1 = nullptr;
    QMenu* CompPopUpMenu = nullptr;
    QAction* ThirdRunToScoreboard1 = nullptr;

    // The FIS Live items of a third run and the "&3rd Run to Scoreboard"
    // pop-up item.
    void AddFISLiveThreeRunItems();

    // ---- "Run to Scoreboard" (MainFormScoreboardCommands.cpp)
    // The grid pop-up's items: run 1, 2 or 3 of the competitor in the
    // selected row to scoreboard 1, with their checks and warnings.
    void N1stRuntoScoreboard1Click();
    void N2ndRuntoScoreboard1Click();
    void ThirdRunToScoreboardClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildStartUpWidgets();
    void RunStartUpStep(int step);
    void CloseSplash();
    void LoadHeaderDropDownLists();
    void MoveAdditionalOptionsBox(int dx, int dy, int site);
    bool formShowQueued_ = false;
    bool formShowRan_ = false;
    bool terminateRequested_ = false;
    std::chrono::steady_clock::time_point splashStart_{};
    class MainFormLifecycleViews* lifecycleViews_ = nullptr;

public:
    // Clock, shut-down, file commands and update check

    // ---- status bar and clock (MainFormClock.cpp)
    // The status bar's panels, numbered from 0: 0 the status text ("Saving
    // Race"), 1 the competitor count, 2 the live results data still to be
    // sent, 3 the clock.
    static constexpr int StatusPanelCount = 4;
    class QLabel* StatusPanels[StatusPanelCount] = {};
    class QStatusBar* StatusBar1 = CreateStatusBar1();
    QString StatusPanelText(int panel) const;
    void SetStatusPanelText(int panel, const QString& text);

    // The 300-ms clock: status-bar clock, autosave, backups. Created stopped;
    // start-up starts it once it is done.
    class QTimer* Timer1 = CreateTimer1();
    // Set while a tick runs; a tick that finds it set returns at once.
    bool InTimer1 = false;
    // Date-time of the last tick at which no timing screen was showing.
    double LastCompDisplayFromTimer = 0;

    // What one tick reads of the clocks: the time of day (a date-time, for
    // the clock text) and the steady milliseconds since the last save and
    // the last backup (for the intervals, so setting the computer's clock
    // neither stops nor floods them).
    struct ClockReading {
        double Now = 0;
        qint64 MillisecondsSinceSave = 0;
        qint64 MillisecondsSinceBackup = 0;
    };
    class ClockSourceType {
    public:
        virtual ~ClockSourceType() = default;
        virtual ClockReading Read() = 0;
    };
    // The clocks in use; nullptr reads the system's (tests put a fake in).
    ClockSourceType* ClockSource = nullptr;
    static ClockReading SystemClockReading();

    // "dddd, mmm d, yyyy  h:nn:ss am/pm      " in English.
    static QString ClockText(double now);
    // True when the interval is switched on (minutes > 0) and more than that
    // many minutes have passed.
    static bool IntervalElapsed(qint32 minutes, qint64 elapsedMilliseconds);

    void Timer1Timer();
    // The sex switch from a click on the status bar (and Change Gender).
    void StatusBar1Click();

    // ---- shut-down (MainFormClose.cpp)
    enum class CloseOutcome { StayOpen, Close, EndProcessAtOnce };

    // The steps of closing that reach other windows and files; the program's
    // own are used unless a test puts others in.
    class CloseSteps {
    public:
        virtual ~CloseSteps() = default;
        virtual void FISLiveSendFinished() = 0;
        virtual int FISLiveQueueCount() = 0;
        // Status panel 2: live results data still to be sent.
        virtual QString LiveResultsPending() = 0;
        virtual bool TimingScreenShowing() = 0;
        virtual void ScreenToHeader() = 0;
        virtual bool SaveRace() = 0;
        // No more edits once the race is saved for the last time.
        virtual void DisableInput() = 0;
        // The Dak port and the CODI settings into Defaults, each followed by
        // saving the defaults file.
        virtual void StoreDakSettings() = 0;
        virtual void StoreCodiSettings() = 0;
        virtual void StopFISLive() = 0;
        virtual void SendDiagnostics() = 0;
        virtual void PostErrorReport() = 0;
    };
    CloseSteps* CloseStepsInUse = nullptr;

    // The close handler's sequence: the questions, the last save (any
    // failure up to here keeps the window open), then the remaining steps,
    // each logged and passed over when it fails.
    static CloseOutcome RunCloseSequence(CloseSteps& steps);

    struct ErrorReportFields {
        QString VersionNumber;
        QString RevisionNumber;
        QString SubRevision;
        QString ComputerName;
        QString UserName;
        QString DateCreated;
        QString Log;
    };
    // The "log" field: count, the log, the session start, the closing time
    // and the timer in use.
    static QString ErrorReportLog(int errorCount, const QString& errorLogText, const QString& sessionStartText,
                                  double now, const QString& timerData);
    // "&software=Tindrel&ver=...&log=...", every value percent-encoded.
    static QString BuildErrorReportBody(const ErrorReportFields& fields);

    void FormClose(CloseOutcome& action);
    void Exit1Click();

    // ---- File menu (FileCommands.cpp)
    class QAction* New1 = nullptr;
    class QAction* Open1 = nullptr;
    class QAction* OpenVolaFile1 = nullptr;
    class QAction* Save1 = nullptr;
    class QAction* SaveAs1 = nullptr;
    class QAction* CopyRace1 = nullptr;
    class QAction* EmailRaceFile1 = nullptr;
    class QAction* Tospecify1 = nullptr;
    class QAction* Fromspecify1 = nullptr;
    class QAction* ChangeSex1 = nullptr;
    class QAction* SwapGender1 = nullptr;
    // The Import submenu's action, and its items.
    class QAction* Import1 = nullptr;
    class QAction* ImportCustom1 = nullptr;
    class QAction* RegistrationfilefromUSSA1 = nullptr;
    class QAction* CompImportclickfordetails1 = nullptr;
    class QAction* CompImport2 = nullptr;
    class QAction* Export1 = nullptr;
    class QAction* Exit1 = nullptr;
    // Made after the item pointers above, which it fills.
    class QMenu* File1 = CreateFileMenu();
    // The items a race in hand enables (those whose commands exist).
    void SetRaceMenuItemsEnabled(bool enabled);
    // File > Export (MainFormExport.cpp).
    void Export1Click();
    // The file dialogs and questions of the commands; the program's own
    // unless a test puts others in.
    class FileCommandViews* FileCommandViewsInUse = nullptr;

    void New1Click();
    void Open1Click();
    void OpenVolaFile1Click();
    // File > Import > "&Import from any Comma or Tab separated file"
    // (MainFormImport.cpp).
    void ImportCustomClick();
    void Save1Click();
    void SaveAs1Click();
    void Reopen1Click(const QString& fileName);
    void ChangeSex1Click();
    void Tospecify1Click();
    void Fromspecify1Click();
    void EMailRaceFile1Click();
    void BuildRecentRacesMenu();
    // The fixed imports (MainFormImportCommands.cpp).
    void RegistrationfilefromUSSA1Click();
    void CompImportclickfordetails1Click();
    void CompImport2Click();

    // ---- software update check (UpdateCheck.cpp)
    void CheckForSoftwareUpdate();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class QStatusBar* CreateStatusBar1();
    class QTimer* CreateTimer1();
    class QMenu* CreateFileMenu();
    // True while the close sequence runs: a second close request meanwhile
    // is ignored.
    bool Closing = false;

public:
    // ---- header sheets and their transfer (MainFormHeader*.cpp)
    // Builds the set-up sheets' controls (header, run data, officials,
    // factors, intervals, live results, FIS Live); called once by the
    // constructor.
    void BuildHeaderSheets();
    // Every control of the sheets from one race half's block, normalising
    // the record as it goes; ends with the per-discipline layout.
    void HeaderToScreen(NonCompType& nonComp);
    // The controls back into the block; nothing while a race is loading.
    void ScreenToHeader(NonCompType& nonComp);
    // The controls into the block as ScreenToHeader reads them, with no
    // message and no control written back; nothing when the store would be
    // refused.
    void ScreenToHeaderQuietly(NonCompType& nonComp);
    // The event items of the chosen discipline, item 0 selected.
    void SetRaceTypeOptions();
    class QWidget* TabSheetRunData = nullptr;
    class QWidget* TabSheetFISLive = nullptr;
    // A control of the sheets by object name; nullptr for a name the sheets
    // do not have.
    class QWidget* HeaderControl(const QString& name) const;
    // The item index of a radio group of the sheets (SportGroup,
    // RaceTypeGroup, ClassicOrFree, PGSQualifyingRadio, PGSPSLRadio,
    // FISLiveRadio), -1 for none or for a name that is no radio group.
    // Setting an item runs the group's click handler when the index changes;
    // -1 clears the selection.
    int RadioGroupIndex(const QString& name) const;
    void SetRadioGroupIndex(const QString& name, int index);
    // True while HeaderToScreen fills the controls: ScreenToHeader does
    // nothing meanwhile and a nested HeaderToScreen returns at once (the
    // outer one fills every control).
    bool HeaderFilling() const { return headerFilling_; }

private:
    class HeaderSheetControls* headerSheets_ = nullptr;
    bool headerFilling_ = false;
    bool headerStoring_ = false;
    // The notes window has been filled from a half at least once.
    bool notesShown_ = false;

public:
    // (header sheets: end)

    // ---- header field handlers, race kind options, rounds and judges
    // (MainFormHeaderHandlers*.cpp)
    // Connects the handlers to the sheets' controls (found by name); called
    // once by the constructor after BuildHeaderSheets.
    void ConnectHeaderHandlers();
    // The common exit handler: ScreenToHeader for the current half.
    void Edit43Exit();
    // Before a command that saves, closes, switches the half or opens
    // another race: the sheet field that has the focus and has not been
    // left is stored as if it were left now (its exit handler runs, with its
    // checks and messages). The focus stays where it is.
    void StoreFocusedField();
    // For the clock's saves: the field being typed into is stored into the
    // current half without running its exit handler, with no message and
    // nothing written into a control, so typing goes on undisturbed. Its exit
    // handler still runs when the field is left.
    void StoreFocusedFieldQuietly();
    // Text fields: capitals (and trimmed for the codes), then the copy.
    void Edit3Exit();
    void Edit4Exit();
    void Edit84Exit();
    void USSARaceCodeFemaleEditExit();
    void Edit7Enter();
    void Edit7Exit();
    void FISCodeEditExit();
    // Remembered drop-downs: capitals, the entry joins its list, the copy.
    void ComboBox21Exit();
    void ComboBox23Exit();
    void ComboBox24Exit();
    void ComboBox25Exit();
    void ComboBox28Exit();
    void ComboBox27Exit();
    void ComboBox26Exit();
    // Elevations and lengths ("nnnnF" in feet), with the vertical drops.
    void Edit11Exit();
    void Edit12Exit();
    void Edit27Exit();
    void Edit85Exit();
    void Edit86Exit();
    void Edit88Exit();
    // Halfpipe length and width in hundredths.
    void Edit66Exit();
    void Edit67Exit();
    void Edit53Exit();
    // Temperatures ("nnF" in Fahrenheit), on every change.
    void Edit46Change();
    void Edit47Change();
    // Changes with side effects.
    void Edit3Change();
    void ComboBox25Change();
    void DateTimePicker3Exit();
    void Edit44Change();
    void Edit45Change();
    void ComboBox20Change();
    void CheckBox2Exit();
    // "Set to US Settings", "Set to Canadian Settings", USCSA information.
    void SpeedButton29Click();
    void SpeedButton30Click();
    void SpeedButton33Click();
    // Enter in a sheet field: the next field of its container.
    void MoveToNextField(class QWidget* field);

    // Race kind, sport and event options.
    void SportGroupClick();
    void RaceTypeGroupClick();
    void TelemarkCheckBoxClick();
    void ParaEventCheckBoxClick();
    void ParaEventButtonClick();
    void ParaPointsListInfoButtonClick();
    void AlpineCombinedLinkLabelClick();
    void XCHDEditExit(class QLineEdit* edit);
    void SSAAdderSpeedButtonClick();
    void NumSTComboChange();
    void TabSheetIntervalsShow();
    // The input mapping of the 1st timer ("&Input Mapping" on the intervals
    // sheet).
    void MappingButtonClick();
    void HideHelpButtonClick();
    void HideTimesInfoButtonClick();
    void CanHideHelpButtonClick();
    void CanHideButtonClick();
    // True while the event group has the keyboard focus: a change of event
    // then is the user's click, not one made by code.
    bool EventGroupFocused = false;

    // Rounds, judges and qualification settings.
    void CurrentRoundComboExit();
    void NumberJudgesComboExit();
    void ScoreBestComboExit();
    void HalfPAverageBoxClick();
    void HalfPDropHiLowBoxClick();
    void SBOverwritePtsRangeCheckClick();
    void PGSQualifyingRadioClick();
    void PGSPSLRadioClick();
    void PGSDualQualifier1Click();
    void SCEvent1ComboChange();

private:
    // What ConnectHeaderHandlers connected, undone as the window goes and
    // before its controls do, so that no handler runs on a window half
    // taken down.
    struct HeaderHandlerConnections {
        HeaderHandlerConnections() = default;
        HeaderHandlerConnections(const HeaderHandlerConnections&) = delete;
        HeaderHandlerConnections& operator=(const HeaderHandlerConnections&) = delete;
        ~HeaderHandlerConnections();
        class HeaderHandlerFilter* Filter = nullptr;
        std::vector<QMetaObject::Connection> Connections;
    };
    HeaderHandlerConnections headerHandlerConnections_;
    // Handlers that are running, by handler and the state they run for: a
    // handler reached again for the same state returns at once, so every
    // cascade of code-set controls ends.
    std::vector<QString> runningHeaderHandlers_;
    friend class HeaderHandlerFilter;
    friend class HeaderHandlerGuard;

public:
    // (header handlers: end)

    // ---- per-discipline layout and window title (MainFormLayout.cpp)
    void SetupMainWindowForRaceType();
    void SetMainWindowTitle();
    void UpdateEETMenuCaptions();
    // (layout: end)

    // ---- the Competitors tab's commands (MainFormCompetitorCommands.cpp)
    // The button row above the grid, the wait panel of the bib list, the
    // Other Options pop-up with the competitor commands, the grid's pop-up
    // and the grid's mouse, key and title handlers; called once by the
    // constructor.
    void BuildCompetitorCommands();
    class QWidget* CompToolPanel = nullptr;
    class QPushButton* InsertCompButton = nullptr;
    class QPushButton* EditCompButton = nullptr;
    class QPushButton* DeleteButton = nullptr;
    class QPushButton* FindButton = nullptr;
    class QPushButton* MoveButton = nullptr;
    class QPushButton* HideButton = nullptr;
    class QPushButton* ExposeButton = nullptr;
    class QPushButton* SortButton = nullptr;
    class QPushButton* OtherOptionsButton = nullptr;
    class QPushButton* StatsButton = nullptr;
    // The Report button; opens PrintPopUp (MainFormReports.cpp).
    class QPushButton* PrintButton = nullptr;
    class QLabel* AssignBibsWaitPanel = nullptr;
    class QMenu* OtherOptionsPopUp = nullptr;
    // The text last typed at the Find prompt.
    QString FindText;

    // The range of the grid's selection: a block, or every competitor when
    // a single row is selected; 1 on error.
    int FirstSelectedRow() const;
    int LastSelectedRow() const;
    // The selection's first and last rows as they are (0 for none).
    void SelectionEnds(int& top, int& bottom) const;
    // The grid's current row as a slot (0 for none) and its selection.
    int CurrentCompetitorRow() const;
    void SelectCompetitorRow(int row);

    // Grid commands.
    void InsertCompButtonClick();
    void EditCompButtonClick();
    void DeleteButtonClick();
    void FindButtonClick();
    void MoveButtonClick();
    void HideButtonClick();
    void ExposeButtonClick();
    void SwapCompetitorstotheotherSex1Click();
    void SwapFirstLastNames1Click();
    // With the competitor editor open: a new competitor after the current
    // row, the current competitor edited, and the editor's follow-up.
    void InsertCompetitor();
    void EditCompetitor();
    void EditorFollowUp();
    // Bibs and start numbers.
    void AutomaticallyAssignBibsStartNumbers1Click();
    void ReassignBibs2Click();
    void ClearBibs1Click();
    void ReassignStartNumbers2Click();
    void SetManually1Click();
    void ClearStartNumbers1Click();
    void AssignSnowSeed1Click();
    // Start times.
    void AssignedStartsClick();
    void CopyAssignedStartsClick();
    void SetStartTimeClick();
    void PursuitSet2ndRunStartTimes1Click();
    void ClearTimes1Click();
    // Grid interaction.
    void CompGridTitleClick(int column);
    void CompGridClick();
    void CompGridKeyPress(int key, const QString& text);
    void CompGridRightClick(const class QPoint& pos);
    void UpdateSelectionHints();
    void PageControl1Change();
    void StatsButtonClick();
    void OtherOptionsButtonMouseUp();
    // (competitor commands: end)

    // ---- timing commands (MainFormTimingCommands.cpp)
    // The Timing menu's runs and logs, the course-colour item
    // (disabled until its window exists) and the companion sheet's
    // buttons; called once by the constructor after the Timing menu is made.
    void BuildTimingCommands();
    QAction* FirstRunTiming = nullptr;
    QAction* SecondRunTiming = nullptr;
    QAction* ThirdRunTimingMenuOption = nullptr;
    class QMenu* TimingLog1 = nullptr;
    QAction* View2 = nullptr;  // "Timing &Log" > "&View"
    QAction* Clear2 = nullptr;
    QAction* OutputtoSerialPort1 = nullptr;
    QAction* View1 = nullptr;  // "Key Pad Log" > "&View"
    QAction* Clear1 = nullptr;
    QPushButton* ServerButton = nullptr;
    QPushButton* PortButton = nullptr;

    // The header is copied in first; then the run's timing screen.
    void FirstRunTimingClick();
    void SecondRunTimingClick();
    void ThirdRunTimingMenuOptionClick();
    // The single-course or three-run screen for the run, or the refusal.
    void OpenSingleCourseTiming(int run);
    void View1Click();
    void Clear1Click();
    void View2Click();
    void Clear2Click();
    void OutputtoSerialPort1Click();
    void ServerButtonClick();
    void PortButtonClick();

    // (end of block)

    // ---- judging and keypad commands (MainFormTimingCommands.cpp)
    // The Other Options pop-up's "HP / SS Judges Scores" > "Run 1".."Run 3";
    // called once by the constructor after the pop-up is made. (The
    // "HP / SS with KeyPads" items are made with the timing commands.)
    void BuildJudgingCommands();
    class QMenu* AssignJudgesScores1 = nullptr;  // "HP / SS Judges Scores"
    QAction* Run11 = nullptr;
    QAction* Run21 = nullptr;
    QAction* Run31 = nullptr;
    QAction* N1stRun1 = nullptr;  // "HP / SS with KeyPads" > "1st Run"
    QAction* N2ndRun1 = nullptr;
    QAction* N3rdRun1 = nullptr;

    // The judges' score entry window for run 1, 2 or 3 (modeless).
    void Run11Click();
    void Run21Click();
    void Run31Click();
    // "1st Run" first asks that the header's number of runs is set; the
    // others open the keypads at once.
    void N1stRun1Click();
    void N2ndRun1Click();
    void N3rdRun1Click();
    // The judges' keypad window for the run with its keypad-log timer, when
    // the saved 1st timer is the Summit Systems SRT1000; else the warning
    // KeyPadsNeedSRT1000Text.
    void OpenKeyPadWindow(int run);
    // The clock's step: once the keypad window no longer shows, its
    // keypad-log timer is stopped and both windows are freed.
    void CloseKeyPadWindowsWhenClosed();
    static const QString KeyPadsNeedSRT1000Text;
    static const QString KeyPadLibraryMissingText;
    static const QString SetNumberOfRunsText;

    // (judging and keypad commands: end)

    // ---- display, time entry and BX ranks commands (MainFormDisplayCommands.cpp)
    // The Timing menu's "Digital Scoreboards" (time of day and logos), the
    // companion sheet's time-of-day button, the Other Options pop-up's
    // "BX/SX Ranks" and "Enter Time Of Day" (disabled until the time entry
    // window exists) and the Timing menu's "1st Run (Dual Starts)" (disabled
    // until the two-lane screen exists); called once by the constructor
    // after the timing and judging commands.
    void BuildDisplayCommands();
    class QMenu* DigitalScoreboards1 = nullptr;
    class QMenu* TimeofDaywithoptionaltext1 = nullptr;
    QAction* Display1 = nullptr;  // time of day "Display"
    QAction* Hide1 = nullptr;
    QAction* EditTextonDisplay1 = nullptr;
    class QMenu* DisplayLogos1 = nullptr;
    QAction* Display2 = nullptr;  // logos "Display"
    QAction* Hide2 = nullptr;
    QAction* InformationDisplayTime1 = nullptr;
    QPushButton* SpeedButton15 = nullptr;  // companion sheet, no caption
    class QMenu* BXRanks1 = nullptr;       // "BX/SX Ranks"
    QAction* Round11 = nullptr;            // "Finals Round"
    QAction* Round21 = nullptr;
    QAction* Round31 = nullptr;
    QAction* Round41 = nullptr;
    QAction* Round51 = nullptr;
    class QMenu* EnterTimeOfDay1 = nullptr;
    QAction* N1stRunDualStarts1 = nullptr;

    // Before the time-of-day items show: "Display" enabled while the display
    // is hidden, "Hide" while it shows.
    void imeofDaywithoptionaltext1DrawItem();
    // "Display" shows the time-of-day display, or closes it when it shows;
    // "Hide" closes it.
    void Display1Click();
    void Hide1Click();
    // The same for the logo slideshow.
    void Display2Click();
    void Hide2Click();
    // The time-of-day text editor (modeless).
    void EditTextonDisplay1Click();
    // The logo information window (modal).
    void InformationDisplayTime1Click();
    // The clock window "Time of Day" (modeless).
    void SpeedButton15Click();
    // The BX/SX heat ranks window for round 1 (the final) .. 5 (modeless).
    void ShowBXRanks(int round);

    // (display, time entry and BX ranks commands: end)

    // ---- dual-course and cross-country screens, time editors (MainFormTimeEditCommands.cpp)
    // Connects "Enter Times (Elapsed)", "Enter Time Of Day", "Edit
    // &TOD/Intermediates", "T&OD Fix", "Course Colors for Duals" and "1st Run
    // (Dual Starts)", and adds the "TOD Edit" and "TOD Fix" buttons; called
    // once by the constructor after the display commands.
    void BuildTimeEditCommands();
    QPushButton* TODEditButton = nullptr;
    QPushButton* TODFixButton = nullptr;
    // The one-lane cross-country screen for run 1 or 2, and the two-lane one:
    // refused without competitors; "Already Timing!" while either shows;
    // otherwise a fresh window (a hidden earlier one freed).
    void OpenXCTimingScreen(int run);
    void N1stRunDualStarts1Click();
    // True (after "Already Timing!") when a cross-country screen shows.
    bool BringShowingCrossCountryScreen();
    void CourseColorsforDual1Click();
    // The competitor grid's focused row (1-based), else the selection's top.
    int FocusedCompetitorRow() const;
    // The time-of-day editor and the impulse fix on the focused competitor;
    // each writes back only while the competitor's change stamp is unchanged.
    void TimeofDayIntervals1Click();
    void TODFixButtonClick();
    // The time entry window for a run (1..3) or a start / finish time of day
    // (11, 12, 21, 22), beside the main window.
    void ShowTimeEntry(int runNumber, const QString& caption);
    void AssignTimes1Click();
    void Start1Click();
    void Finish1Click();
    void forStartRun21Click();
    void Finishof2ndRunpursuit1Click();

public:
    // ---- settings commands, points lists, officials look-up and the copies
    // from the other half (MainFormSettingsCommands.cpp, MainFormPointsLists.cpp,
    // MainFormOfficials.cpp, MainFormCopyCommands.cpp); built once by the
    // constructor after the sheets' handlers.
    void BuildSettingsCommands();
    class QMenu* Activities1 = nullptr;
    QAction* LoadPointsLists1 = nullptr;
    QAction* Defaults1 = nullptr;
    QAction* Options1 = nullptr;
    QAction* Classes1 = nullptr;
    QAction* CaptureDiagnostics1 = nullptr;
    QAction* ReloadFromSeedList1 = nullptr;
    class QMenu* EETElectronicEquivTimes1 = nullptr;

    // "&Defaults" (Ctrl+D): the defaults window modally, read back on OK.
    void Defaults1Click();
    // "&Options" and "&Classes": the window created, shown modally, freed.
    void Options1Click();
    void Classes1Click();
    // "&Capture Diagnostics": the capture window, the defaults file saved,
    // then the snapshot (checked) or the captured text emptied (unchecked).
    void CaptureDiagnostics1Click();
    // "&Load Points Lists" and "Download Points Lists": the points-list
    // window modally.
    void LoadPointsLists1Click();
    void LoadPointsListButtonClick();
    // The EET window on slot n (1..10), then the EET captions and the grid.
    void OpenEETWindow(int n);

    // Points-list selectors.
    PointsListSelectorTexts SelectorTexts() const;
    void ShowPointsListSelections(const NonCompType& nonComp);
    void StorePointsListChoices();
    // The selectors' items from discovery (the texts shown stay).
    void FillPointsListSelectors(const PointsListChoices& choices);
    void PointsListUSSAMenComboChange();
    void PointsListFISMenComboChange();
    void PointsListOfficialsComboChange();
    void ParaPointsListDropDownChange();
    // The national and FIS lists of the current half, read again only when
    // the half, its points-list folder or its chosen files changed since
    // they were last read; the choices found again when the folder or the
    // race kind changed.
    void LoadPointsLists();
    // "Reload Points from Points Lists".
    void ReloadFromSeedList1Click();
    // The collegiate list's download button and labels.
    class QPushButton* USCSADownloadButton = nullptr;
    class QLabel* USCSALabel2 = nullptr;
    class QLabel* USCSADownloadingLabel = nullptr;
    void USCSADownloadButtonClick();
    // The collegiate event: its switch, the download's help, the grid's two
    // display switches and the upload.
    class QPushButton* USCSADownloadHelpButton = nullptr;
    class QCheckBox* USCSAShowClass = nullptr;
    class QCheckBox* USCSAShowNumber = nullptr;
    void USCSACheckBoxClick();
    void USCSAShowClassClick();
    void USCSADownloadHelpButtonClick();
    void SendUSCSAButtonClick();

    // ---- FIS Live's sending side (MainFormFISLive.cpp): the program's one
    // sender over its TCP transport, the FIS Live tab's controls and timer;
    // called once by the constructor.
    void BuildFISLiveCommands();
    class FISLiveSender& FISLive();
    class FISLiveRaceMessages& FISLiveMessages();
    struct FISLiveRaceState FISLiveState() const;
    class QCheckBox* FISLiveCheckBox = nullptr;
    class QCheckBox* FISLiveLogCheckBox = nullptr;
    class QLabel* FISLiveQueueSizeLabel = nullptr;
    class QLabel* FISLiveConnectedLabel = nullptr;
    class QLabel* FISLiveNotConnectedLabel = nullptr;
    class QPlainTextEdit* FISLiveMemo = nullptr;
    class QTimer* FISLiveTimer = nullptr;
    // "Other Options": the FIS Live menu of run set-up, resends, clearing
    // and the pending messages; "Send a Message".
    class QPushButton* FISLiveOtherOptionsButton = nullptr;
    class QPushButton* FISLiveMessageButton = nullptr;
    class QMenu* FISLiveSendMenu = nullptr;
    QList<QAction*> FISLiveRun2Items;
    // "Set for 1st Run" / "Set for 2nd Run": the set-up window after its
    // warnings; the help label opens the FIS Live help page.
    class QPushButton* FISLiveSetRun1Button = nullptr;
    class QPushButton* FISLiveSetRun2Button = nullptr;
    class QLabel* FISLiveWikiLabel = nullptr;
    // What the run-3 items add (AddFISLiveThreeRunItems): the six run-3
    // items with their separator, the run-3 button, the grid's "3rd Run to
    // FIS Live".
    QAction* FFISThreeRunSeparator = nullptr;
    QList<QAction*> FFISThreeRunItems;
    class QPushButton* FFISLiveSetRun3Button = nullptr;
    QAction* FISLiveRun3GridItem = nullptr;
    // The grid's "1st/2nd Run to FIS Live".
    QAction* N1stRuntoFISLive1 = nullptr;
    QAction* N2ndRuntoFISLive1 = nullptr;
    void BuildFISLiveSendMenu();
    void FISLiveOtherOptionsButtonMouseUp();
    void FISLiveMessageButtonClick();
    void FISLiveSetRun1ButtonClick();
    void FISLiveSetRun2ButtonClick();
    void FISLiveWikiLabelClick();
    // Shows the set-up window for a run (after the caller's questions).
    void FISLiveShowSetRun(int runNum);
    // The bib window for a run.
    void FISLiveSendAllResultsSpecificBibs(int runNum);
    // The grid's "Run to FIS Live" for the selected competitor.
    void FISLiveRunToFISLive(int runNum);
    // Enables the run-2 and run-3 items and buttons by the race's runs;
    // also called by the clock.
    void UpdateFISLiveRunItems();
    // The run-3 items and button by their tag (1 to 7).
    void FISLiveRun3Command(int tag);
    void FISLiveTimerTimer();
    void FISLiveCheckBoxClick();
    void FISLiveRadioClick();
    void FISLiveLogCheckBoxClick();
    // A new client for the current half (the sex switch), collecting a
    // finished send and ending the connection (the close).
    void FISSocket2Create();
    void FISLiveSendFinished();
    void FISSocket2DisconnectAndFree();

    // ---- The Live Results tab (MainFormLiveResults.cpp): registration with
    // the live results service, the registered race's links and commands,
    // its help boxes and the upload timer; called once by the constructor.
    void BuildLiveResultsCommands();
    class QPushButton* RTRegisterRaceButton = nullptr;
    class QLabel* RTRegisteredLabel1 = nullptr;
    class QLabel* RTRegisteredLabel2 = nullptr;
    class QLabel* RTQueueLabel = nullptr;
    class QPushButton* RTUploadButton = nullptr;
    class QToolButton* RTUploadAllHelpButton = nullptr;
    class QPushButton* RTOtherOptionsButton = nullptr;
    class QMenu* RTOptionPopup = nullptr;
    QAction* SendAMessage1 = nullptr;
    QAction* ManageAttachedReports1 = nullptr;
    QAction* WebSiteLinktoThisRace1 = nullptr;
    QAction* UploadPDF1 = nullptr;
    class QLabel* RTIDLabel = nullptr;
    class QLabel* RTLinkLabel1 = nullptr;
    class QLabel* RTLinkLabel2 = nullptr;
    class QPushButton* RTLink2Clipboard = nullptr;
    class QToolButton* RTPasswordHelpButton = nullptr;
    class QToolButton* SendDataInfoButton = nullptr;
    class QPushButton* HowToUseLTButton = nullptr;
    class QPushButton* RTLoadLogosButton = nullptr;
    class QToolButton* RTLogoHelpButton = nullptr;
    // The diagnostic aids: the requests' text and the replies; hidden.
    class QLineEdit* RTredirectEdit = nullptr;
    class QPlainTextEdit* RTTraceMemo = nullptr;
    class QTimer* RTTimer = nullptr;
    // The tab for the current half: filled-in defaults, registered or not.
    void SetRT();
    // The service's base address, without a trailing "/".
    QString LiveResultsBase() const;
    // The race's page on the service.
    QString RTRacePage(int32_t raceId) const;
    void RTOtherOptionsButtonMouseUp();
    void SendAMessage1Click();
    void WebSiteLinktoThisRace1Click();
    void RTLinkLabel2Click();
    void RTLink2ClipboardClick();
    void RTUploadAllHelpButtonClick();
    void RTPasswordHelpButtonClick();
    void SendDataInfoButtonClick();
    // "Register Race" / "Un-Register Race".
    void RTRegisterRaceButtonClick();
    void RTSendDataCheckboxClick();
    void RTHideTimesComboChange();
    // The header's race date: the tab's follows it while not registered.
    void DateTimePicker1Change();
    // The upload of the queue, driven by RTTimer.
    class LiveResultsUpload& RTUpload();
    // The Other Options menu's attachments and PDF upload, and the
    // explanation window.
    void ManageAttachedReports1Click();
    void UploadPDF1Click();
    void HowToUseLTButtonClick();
    // "Load Logos from Quorvane": the service's logos into both choices.
    void RTLoadLogosButtonClick();
    // The preview of the chosen "Name" and "Resort" logos.
    void RTLocationLogoComboChange();
    void RTRaceLogoComboChange();
    // The race name and ski area lose any "<...>" tag when left.
    void RTResortEditExit();
    void RTRaceNameEditExit();

    // Results transmittals to the federations (MainFormTransmittals.cpp):
    // the Activities item and the button of the "Factors / Lists" sheet;
    // called once by the constructor, after the settings commands.
    void BuildTransmittalCommands();
    QAction* SendSkiDataFile1 = nullptr;
    class QPushButton* SkiDataButton = nullptr;
    void SendSkiDataFile1Click();
    // What the results file reads of this window.
    struct FisXmlContext TransmittalContext() const;

    // Officials look-up of the name fields.
    class QFrame* OfficialLookupPanel = nullptr;
    class QListWidget* OfficialsListBox = nullptr;
    class QComboBox* LookupCombo = nullptr;
    class QLineEdit* LookupNumberEdit = nullptr;
    QString OfficialNameHold;
    class QPushButton* ExpandACARolesButton = nullptr;
    void NameFieldEnter(class QComboBox* field);
    void ComboBox6Change();
    void ComboBox6Exit(class QComboBox* field);
    void ShowOfficialMatches(const QString& text);
    void AcceptOfficialMatch();
    void OfficialsListBoxClick();
    // Up and Down in the look-up list; false when the panel is hidden.
    bool MoveOfficialMatch(int step);
    void RefreshACAOfficialsGrid();
    void ACARoleStringGridClickCell(int row, int column);
    void ExpandACARolesButtonClick();

    // Copies from the other half.
    void PersonCopyButtonClick(const QString& button);
    void CopyHeaderFromOtherGenderButtonClick();
    void CopyFactorsListsButtonClick();
    void CopyOfficialsButtonClick();
    void SpeedButton35Click();
    void CopyRunDataButtonClick();
    void CopyIntervalSpeedDataButtonClick();
    void CopyLTFromOtherGenderButtonClick();

private:
    void ConnectPointsListSelectors();
    void ConnectOfficialsLookup();
    void ConnectCopyButtons();
    void PointsListSelectorChosen(class QComboBox* selector);
    // The refresh after the header and live results copies.
    void RefreshAfterHeaderCopy();
    // Replaces a sheet field's exit handler.
    void SetFieldExit(QWidget* field, std::function<void()> handler);
    // The national and FIS lists read again; onlyWhenChanged: only when what
    // they were read for changed.
    void ReadNationalList(bool onlyWhenChanged);
    void ReadFISList(bool onlyWhenChanged);
    // What each list was read for last; unset: to be read again.
    std::optional<QString> nationalListReadFor_;
    std::optional<QString> fisListReadFor_;
    QString choicesKey_;

    // FIS Live's sender and its transport (MainFormFISLive.cpp).
    void FISLiveEnablePassword();
    // The sheets stored in the current half: what the race information and
    // the codex read.
    void FISLiveStoreSheets();
    std::shared_ptr<class FISLiveSender> fisLive_;
    std::shared_ptr<class FISLiveTcpTransport> fisTransport_;
    // The race messages over the sender, and the timing screens' way to them.
    std::shared_ptr<class FISLiveRaceMessages> fisMessages_;
    std::shared_ptr<class TFISLiveTimingSink> fisTimingSink_;
    std::shared_ptr<class LiveResultsUpload> rtUpload_;

public:
    // (settings and look-ups: end)
};

// The main window of the run; nullptr before it is created and after it is
// gone.
TMainForm* MainForm();
