/*
 * Runs the operator's timing window: it draws the start gate, the course, the finishers, the
 * leaders and the DNF list, and turns keys, clicks and pop-up choices into calls on Session, which
 * holds the timing state. Timer1 polls Session ten times a second; Session asks for drawing
 * through OnRedraw, rows_ works out the cell texts, and the drawn texts are copied back to
 * Session.View. FormShow has to be accepted by the session before the poll starts, and closing
 * asks the session first. Pop-ups opened from the grids halt the poll until their action is done.
 */
#include "timing/screens/AlpineTimingScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <functional>

#include "competitors/NotesForm.h"
#include "core/CompetitorLists.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "core/UndoStacks.h"
#include "timing/devices/RTNMCustomForm.h"
#include "timing/devices/TimingLogForm.h"
#include "timing/devices/TimingPopUpForm.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/output/CustomScoreboard.h"
#include "timing/devices/output/ScoreboardEngine.h"
#include "timing/devices/output/ScoreboardTest.h"
#include "timing/screens/DNFPopUpForm.h"
#include "timing/screens/EditIntervalMinTimesForm.h"
#include "timing/screens/GridCells.h"
#include "timing/screens/IntervalPopUpForm.h"
#include "timing/screens/SetMinimumTimeForm.h"
#include "timing/screens/TimingScreenRegistry.h"
#include "timing/screens/logic/ScreenBasics.h"
#include "timing/screens/logic/PopUpRules.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

const QString PracticeText = QStringLiteral(
    "Practice Mode\r\rBecause a timer has not been configured via the\r'Timing | Setup and Test' menu option the "
    "Timing\rScreen will be in practice mode.\r\rThis allows you to do manual starts and finishes\rvia clicking "
    "buttons (in red) or function keys\rso that timing scenarios can be practiced without\ra timer attached.\r\r"
    "Times are always to the whole second and a time\raudit entry showing it as a practice time is\rcreated."
    "\r\rNEVER USE PRACTICE TIMES AS REAL TIMES!");

// Qt's own headers are hidden and its cell editing is off: column titles are ordinary cells in row
// 0, written by SetUpColumns, and typing into the start gate goes through eventFilter instead.
QTableWidget* MakeGrid(QWidget* parent, const char* name, int rows, int columns)
{
    auto* grid = new QTableWidget(rows, columns, parent);
    grid->setObjectName(QLatin1String(name));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setWordWrap(false);
    grid->setFocusPolicy(Qt::StrongFocus);
    return grid;
}

// The draw methods call this on each redraw, so a grid that already has the right count is left
// alone.
void SetRowCount(QTableWidget* grid, int rows)
{
    if (grid->rowCount() != rows)
        grid->setRowCount(rows);
}

}  // namespace

// ---------------------------------------------------------------- RunNumber

TAlpineTimingScreen::RunNumberField& TAlpineTimingScreen::RunNumberField::operator=(int32_t run)
{
    // The run is held in Session.RunNumber, in the flavour and, for a single course, in the window
    // registry. Assigning through this field keeps them in step; writing Session.RunNumber
    // directly would leave the other two behind.
    screen_.Session.RunNumber = run;
    screen_.Session.Flavour.Run = run;
    if (screen_.Session.Flavour.Kind == ScreenKind::SingleCourse)
        TimingScreenWindows().SetSingleCourseRunNumber(run);
    return *this;
}

TAlpineTimingScreen::RunNumberField::operator int32_t() const { return screen_.Session.RunNumber; }

// ---------------------------------------------------------------- creation

TAlpineTimingScreen::TAlpineTimingScreen(ScreenKind kind, QWidget* parent)
    : QDialog(parent), Session(kind), rows_(Session)
{
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowMinMaxButtonsHint);
    setModal(false);
    // Qt holds back the resize event of a window that is not shown yet, so this does not reach
    // ApplyLayout before the grids exist.
    resize(808, 600);
    // The right-hand controls are laid out for an 8-point font.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    StartGrid = MakeGrid(Panel2, "StartGrid", 2, 9);
    // The filter sees key presses before the grid does, which is how bib entry works at all on a
    // grid without edit triggers.
    StartGrid->installEventFilter(this);
    StartMessageLabel =
        Named<QLabel>(this, "StartMessageLabel", QStringLiteral("Key in Bib Number to change Comp at start. "));
    Label1 = Named<QLabel>(this, "Label1", QStringLiteral("Forunners start with 'F' so 'FA' is forunner A etc."));
    Label1->setToolTip(Label1->text());
    for (QLabel* label : {StartMessageLabel, Label1})
        label->setWordWrap(true);
    PressEnterLabel = Named<QLabel>(this, "PressEnterLabel", QStringLiteral("Press [Enter]  when finished"));
    PressEnterLabel->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    PressEnterLabel->hide();
    CautionLabel = Named<QLabel>(this, "CautionLabel",
                                 QStringLiteral("CAUTION!!!!         Bib in start already has a time for this run!"));
    CautionLabel->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    CautionLabel->hide();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    GroupBox1 = Named<QGroupBox>(Panel1, "GroupBox1", QStringLiteral("On Course"));
    // Competitors stand on the odd rows, each with its intermediate line on the even row below;
    // OnCourseGridClick uses that parity to choose the pop-up.
    OnCourseGrid = MakeGrid(GroupBox1, "OnCourseGrid", 9, 9);

    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    GroupBox3 = Named<QGroupBox>(Panel4, "GroupBox3", QStringLiteral("Finished"));
    FinishedGrid = MakeGrid(GroupBox3, "FinishedGrid", 1, 9);
    LeadersBox = Named<QGroupBox>(Panel4, "LeadersBox", QStringLiteral("Leaders"));
    LeadersGrid = MakeGrid(LeadersBox, "LeadersGrid", 2, 9);
    TrashBox = Named<QGroupBox>(this, "TrashBox", QStringLiteral("Trash (DNF)"));
    TrashGrid = MakeGrid(TrashBox, "TrashGrid", 2, 2);

    FalseStartButton = Named<QPushButton>(this, "FalseStartButton", QStringLiteral("False &Start"));
    FalseFinishButton = Named<QPushButton>(this, "FalseFinishButton", QStringLiteral("False &Finish"));
    UndoFSButton = Named<QPushButton>(this, "UndoFSButton", QStringLiteral("Undo False Start"));
    UndoFFButton = Named<QPushButton>(this, "UndoFFButton", QStringLiteral("Undo False Finish"));
    // Hidden until the handlers set below report that there is something to undo.
    UndoFSButton->hide();
    UndoFFButton->hide();
    BlockStartButton = Named<QPushButton>(this, "BlockStartButton", QStringLiteral("block"));
    BlockStartButton->setToolTip(QStringLiteral("block all start impulses"));
    BlockFinishButton = Named<QPushButton>(this, "BlockFinishButton", QStringLiteral("block"));
    BlockFinishButton->setToolTip(QStringLiteral("block all finish impulses"));
    PracticeStartButton = Named<QPushButton>(this, "PracticeStartButton", QStringLiteral("Practice Start [F11]"));
    PracticeFinishButton = Named<QPushButton>(this, "PracticeFinishButton", QStringLiteral("Practice Finish [F12]"));
    for (QPushButton* b : {PracticeStartButton, PracticeFinishButton}) {
        b->setStyleSheet(QStringLiteral("color: red"));
        b->hide();
    }
    MinimumTimeLabel = Named<QLabel>(this, "MinimumTimeLabel", QStringLiteral("Minimum Time: none"));
    MinimumTimeButton = Named<QPushButton>(this, "MinimumTimeButton", QStringLiteral("&Min. Time"));
    NumIntervalsLabel = Named<QLabel>(this, "NumIntervalsLabel", QStringLiteral("No Intermediates"));
    IntervalMinTimesButton =
        Named<QPushButton>(this, "IntervalMinTimesButton", QStringLiteral("&Int / Sp Trp Settings"));
    IntervalMinTimesLabel1 = Named<QLabel>(this, "IntervalMinTimesLabel1");
    IntervalMinTimesLabel2 = Named<QLabel>(this, "IntervalMinTimesLabel2");
    IntervalInstructionLabel =
        Named<QLabel>(this, "IntervalInstructionLabel", QStringLiteral("Click an intermediate line to correct it"));
    Label4 = Named<QLabel>(this, "Label4");
    Label5 = Named<QLabel>(this, "Label5");

    TimingLogButton = Named<QPushButton>(this, "TimingLogButton", QStringLiteral("Timing &Log"));
    NotesButton = Named<QPushButton>(this, "NotesButton", QStringLiteral("Notes"));
    NotesButton->setToolTip(QStringLiteral("Brings up the screen to keep notes"));
    DigitalSBButton = Named<QPushButton>(this, "DigitalSBButton", QStringLiteral("Announcer / Digital Scoreboards"));
    RTMessageButton = Named<QPushButton>(this, "RTMessageButton", QStringLiteral("Quorvane Message"));
    RTMessageButton->setEnabled(false);
    CloseButton = Named<QPushButton>(this, "CloseButton", QStringLiteral("&Close"));
    LargeTextCheckBox = Named<QCheckBox>(this, "LargeTextCheckBox", QStringLiteral("Larger Text"));
    LargeTextLabel = Named<QLabel>(this, "LargeTextLabel");
    IgnoreSnowSeedCheckBox = Named<QCheckBox>(this, "IgnoreSnowSeedCheckBox", QStringLiteral("Ignore Snow Seed"));
    IgnoreSnowSeedCheckBox->hide();

    NetTimesPanel = new QWidget(this);
    NetTimesPanel->setObjectName(QStringLiteral("NetTimesPanel"));
    NetTimesPanel->setStyleSheet(QStringLiteral("background: #ffffc0"));
    Timerlabel = Named<QLabel>(NetTimesPanel, "Timerlabel");
    auto* netText =
        new QLabel(QStringLiteral("Timing managed on timer : The software will accept only net times from the timer."),
                   NetTimesPanel);
    netText->setGeometry(4, 20, 560, 18);
    Timerlabel->setGeometry(4, 2, 560, 18);
    NetTimesPanel->hide();

    DakControlBox = Named<QGroupBox>(this, "DakControlBox", QStringLiteral("Dak Control"));
    DakControlBox->hide();
    RTNMCombo = new QComboBox(this);
    RTNMCombo->setObjectName(QStringLiteral("RTNMCombo"));
    // Nothing is chosen between choices, so the selector shows its caption.
    RTNMCombo->setPlaceholderText(QStringLiteral("RTNM Screen Select..."));
    RTNMCombo->installEventFilter(this);
    RTNMCombo->hide();

    StatusBar1 = new QWidget(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    for (size_t i = 0; i < StatusPanels.size(); ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        StatusPanels[i]->setFrameShape(QFrame::Panel);
        StatusPanels[i]->setFrameShadow(QFrame::Sunken);
    }

    PracticeStartKey = new QShortcut(QKeySequence(Qt::Key_F11), this);
    PracticeFinishKey = new QShortcut(QKeySequence(Qt::Key_F12), this);
    // The keys stay off until FormShow knows whether the session is in practice mode; otherwise
    // F11 and F12 would make starts and finishes with a real timer attached.
    PracticeStartKey->setEnabled(false);
    PracticeFinishKey->setEnabled(false);

    // Handlers: each catches at its boundary and redraws what it changed.
    const auto act = [this](int site, auto&& body) {
        // The body is copied into the handler, so it outlives this constructor. RedrawAll stands
        // inside the try, so a body that throws skips the redraw, and the site number tells the
        // log which control it was.
        return [this, site, body]() {
            try {
                body();
                RedrawAll();
            }
            LOG_CATCH(Session.Flavour.UnitName(), site)
        };
    };
    connect(FalseStartButton, &QPushButton::clicked, this, act(7201, [this] { Session.FalseStartButtonClick(); }));
    connect(FalseFinishButton, &QPushButton::clicked, this, act(7202, [this] { Session.FalseFinishButtonClick(); }));
    connect(UndoFSButton, &QPushButton::clicked, this, act(7203, [this] { Session.UndoFSButtonClick(); }));
    connect(UndoFFButton, &QPushButton::clicked, this, act(7204, [this] { Session.UndoFFButtonClick(); }));
    // Button and function key share one handler, so that both ways of making a practice impulse
    // behave alike.
    const auto practiceStart = act(7205, [this] { Session.PracticeStartButtonClick(); });
    const auto practiceFinish = act(7206, [this] { Session.PracticeFinishButtonClick(); });
    connect(PracticeStartButton, &QPushButton::clicked, this, practiceStart);
    connect(PracticeFinishButton, &QPushButton::clicked, this, practiceFinish);
    connect(PracticeStartKey, &QShortcut::activated, this, practiceStart);
    connect(PracticeFinishKey, &QShortcut::activated, this, practiceFinish);
    connect(BlockStartButton, &QPushButton::clicked, this, act(7207, [this] {
                Session.BlockStartButtonClick();
                // Blocking widens the button from 32 to 252 pixels and is an input of the layout,
                // so the window is laid out again after the state changes.
                FormResize();
            }));
    connect(BlockFinishButton, &QPushButton::clicked, this, act(7208, [this] {
                Session.BlockFinishButtonClick();
                FormResize();
            }));
    connect(MinimumTimeButton, &QPushButton::clicked, this, act(7209, [this] { MinimumTimeButtonClick(); }));
    connect(IntervalMinTimesButton, &QPushButton::clicked, this, act(7210, [this] { IntervalMinTimesButtonClick(); }));
    connect(TimingLogButton, &QPushButton::clicked, this, act(7211, [] {
                if (TTimingLogForm* log = TimingLogForm()) {
                    log->show();
                    log->raise();
                }
            }));
    connect(NotesButton, &QPushButton::clicked, this, act(7214, [] {
                if (TNotesForm* notes = NotesForm()) {
                    notes->show();
                    notes->raise();
                    notes->activateWindow();
                }
            }));
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(LargeTextCheckBox, &QCheckBox::toggled, this, act(7212, [this] { FormResize(); }));
    // toggled also fires when FormShow sets the box from the session; the handler then only writes
    // the same value back.
    connect(IgnoreSnowSeedCheckBox, &QCheckBox::toggled, this,
            act(7213, [this] { Session.IgnoreSnowSeed = IgnoreSnowSeedCheckBox->isChecked(); }));
    // These slots do not go through act, because each of the methods called has its own catch and
    // decides itself what to redraw.
    connect(StartGrid, &QTableWidget::cellClicked, this, [this](int row, int column) { StartGridClick(row, column); });
    connect(OnCourseGrid, &QTableWidget::cellClicked, this, [this](int row, int) { OnCourseGridClick(row); });
    connect(FinishedGrid, &QTableWidget::cellClicked, this, [this](int row, int) { FinishedGridClick(row); });
    connect(LeadersGrid, &QTableWidget::cellClicked, this, [this](int row, int) { LeadersGridClick(row); });
    connect(TrashGrid, &QTableWidget::cellClicked, this, [this](int row, int) { TrashGridClick(row); });
    // activated comes only from the operator's choice, not from setCurrentIndex, and also when the
    // same entry is picked twice.
    connect(RTNMCombo, &QComboBox::activated, this, [this](int index) { RTNMComboChange(index); });

    // ApplyLayout reads CustomSBRadio and the Dak box, so these calls must stay ahead of the
    // FormResize that ends the constructor.
    BuildDakBox();
    BuildOutputControls();

    // Only the interval is set here; FormShow starts the timer once the session has accepted the
    // show.
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, [this] { tick(); });
    // The callback captures this window, so the destructor clears it again before the members go.
    Session.OnRedraw = [this](const RedrawRequest& what) { Redraw(what); };

    // The undo buttons follow their stacks while this window is the one
    // that shows them.
    SetUndoButtonHandler(UndoFSStack(), RegistryScreen(), [this](bool visible) { UndoFSButton->setVisible(visible); });
    SetUndoButtonHandler(UndoFFStack(), RegistryScreen(), [this](bool visible) { UndoFFButton->setVisible(visible); });
    TimingScreenWindows().SetWindow(RegistryScreen(), this);
    SetActiveTimingSession(kind, &Session);
    // The columns follow the race half at each show; the window exists from
    // start-up, before any race is loaded.
    FormResize();
}

TAlpineTimingScreen::~TAlpineTimingScreen()
{
    // Polling ends first, then everything that holds a pointer to this window is unhooked: the
    // redraw callback, the run lookup of the custom leaders board and the two undo handlers, whose
    // stacks do not belong to the window.
    Timer1.stop();
    Session.OnRedraw = nullptr;
    if (Session.Flavour.ThreeRun())
        FollowThisRunOnCustomLeaders(false);
    SetUndoButtonHandler(UndoFSStack(), RegistryScreen(), nullptr);
    SetUndoButtonHandler(UndoFFStack(), RegistryScreen(), nullptr);
    // Only its own registration is withdrawn: if another window of this kind has registered its
    // session since, that one stays active.
    if (ActiveTimingSession(Session.Flavour.Kind) == &Session)
        SetActiveTimingSession(Session.Flavour.Kind, nullptr);
}

TimingScreen TAlpineTimingScreen::RegistryScreen() const
{
    return Session.Flavour.Kind == ScreenKind::ThreeRun ? TimingScreen::ThreeRun : TimingScreen::SingleCourse;
}

// ---------------------------------------------------------------- show and close

void TAlpineTimingScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Running FormShow for those would start the session anew in the middle of a race.
    if (!event->spontaneous())
        FormShow();
}

void TAlpineTimingScreen::FormShow()
{
    // Order matters here: the window and session are registered, the session accepts or refuses,
    // then columns, title and controls are set, and the poll starts near the end. SetUpColumns
    // must come before FormResize, because the layout takes its column count from the start grid.
    const QString unit = Session.Flavour.UnitName();
    try {
        // Clears a mark left by an earlier show, so that the next close asks the session again.
        closingChecked_ = false;
        // Looks like a self-assignment, but it goes through the field's operator= and so passes
        // the session's run on to the flavour and the registry.
        RunNumber = Session.RunNumber;
        TimingScreenWindows().SetWindow(RegistryScreen(), this);
        SetActiveTimingSession(Session.Flavour.Kind, &Session);
        rows_.ForgetLoggedBibs();
        ShowDakBoxForScreen();
        // isHidden tells the box's own state; isVisible would also be false whenever the window
        // around it is not on screen.
        Session.DakBoxVisible = !DakControlBox->isHidden();
        const QString refusal = Session.ShowRefusal();
        TTimingTestForm* setup = TimingTestForm();
        // A set-up form that does not exist counts as no timer set.
        if (!Session.Show(setup && setup->TimerSet())) {
            // Nothing is timed: say why and close, rather than look ready.
            Timer1.stop();
            Prompt().Warning(refusal);
            // With this mark closeEvent skips FormClose, so a session that never started is not
            // asked whether it may stop. The close itself is queued because this code still runs
            // inside the show event.
            closingChecked_ = true;
            QMetaObject::invokeMethod(
                this, [this] { close(); }, Qt::QueuedConnection);
            return;
        }
        if (Session.PracticeMode)
            Prompt().Information(PracticeText);
        PracticeStartKey->setEnabled(Session.PracticeMode);
        PracticeFinishKey->setEnabled(Session.PracticeMode);
        IgnoreSnowSeedCheckBox->setChecked(Session.IgnoreSnowSeed);

        // XON for the TAG Heuer timers that wait for it.
        if (setup && setup->Ports.TimerSerial.IsOpen()) {
            const int type = setup->TimingData.TimerIndex;
            if (TimerWantsDC1(type))
                setup->Ports.TimerSerial.WriteText(QByteArray(1, '\x11'));
        }

        const TimingDataType& saved = Defaults().TimingData;
        // The selector needs both a scoreboard port and one of the two text-output types, 14 or
        // 15; it goes by the saved settings.
        RTNMCombo->setVisible(saved.SBSerialPort != 0 && (saved.SBIndex == 14 || saved.SBIndex == 15));
        FillRTNMCombo();
        if (Session.Flavour.ThreeRun())
            FollowThisRunOnCustomLeaders(true);
        ShowOutputControls();

        SetUpColumns();
        UpdateTitle();
        const HeaderDataType& header = CurrentHalf().NonComp.Header;
        const bool intervals = header.NumIntervals > 0;
        NumIntervalsLabel->setText(intervals ? QString::number(header.NumIntervals) +
                                                   (header.NumIntervals == 1 ? QStringLiteral(" Intermediate")
                                                                             : QStringLiteral(" Intermediates"))
                                             : QStringLiteral("No Intermediates"));
        for (QWidget* w :
             {static_cast<QWidget*>(IntervalInstructionLabel), static_cast<QWidget*>(IntervalMinTimesButton),
              static_cast<QWidget*>(IntervalMinTimesLabel1), static_cast<QWidget*>(IntervalMinTimesLabel2)})
            w->setVisible(intervals);
        FormResize();
        // Reached only when the session accepted the show, and only after the columns and the
        // layout are ready for the first redraw.
        Timer1.start();
        RedrawAll();
        // Row 1, column 1 is the bib cell of the start gate; with the focus on its grid the
        // operator can type a bib at once.
        StartGrid->setCurrentCell(1, 1);
        StartGrid->setFocus();
    }
    LOG_CATCH(unit, 7220)
}

void TAlpineTimingScreen::UpdateTitle()
{
    // The main window's title is looked up by object name each time, so a changed title is picked
    // up at the next show. Without such a window the caption is built from an empty string.
    QString mainCaption;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("MainForm")) {
            mainCaption = w->windowTitle();
            break;
        }
    }
    setWindowTitle(Session.Flavour.Caption(mainCaption, CurrentHalf().NonComp.Header.NumRuns));
    Session.View.Caption = windowTitle();
}

void TAlpineTimingScreen::closeEvent(QCloseEvent* event)
{
    // closingChecked_ is tested first, so a close that has already been decided does not call
    // FormClose.
    if (closingChecked_ || FormClose()) {
        // Not QDialog's close handling: it would reject, which closes again.
        closingChecked_ = false;
        if (Session.Flavour.ThreeRun())
            FollowThisRunOnCustomLeaders(false);
        CloseOutputControls();
        event->accept();
        return;
    }
    // The event is ignored only when the session declined to close; FormClose returned before
    // stopping Timer1, so the timing goes on undisturbed.
    event->ignore();
}

bool TAlpineTimingScreen::FormClose()
{
    // Returns false only when Session.Close() declines. A caught exception falls through to true,
    // so an error while closing cannot lock the operator in the window.
    const QString unit = Session.Flavour.UnitName();
    try {
        if (!Session.Close())
            return false;  // the operator keeps timing
        Timer1.stop();
        MainWindowViewsInUse().RefreshCompetitorGrid();
    }
    LOG_CATCH(unit, 7221)
    return true;
}

// ---------------------------------------------------------------- the poll

void TAlpineTimingScreen::tick()
{
    try {
        // The session works with a flag instead of the widget, so the flag is refreshed before
        // each poll. The catch around both keeps one bad tick from reaching Qt's event loop.
        Session.DakBoxVisible = !DakControlBox->isHidden();
        Session.Tick();
    }
    LOG_CATCH(Session.Flavour.UnitName(), 7222)
}

void TAlpineTimingScreen::RedrawAll()
{
    RedrawRequest all;
    all.OnCourse = all.Finished = all.Leaders = all.Start = all.DNF = all.Buttons = true;
    Redraw(all);
}

void TAlpineTimingScreen::Redraw(const RedrawRequest& what)
{
    try {
        // The time of day is taken once, before the first row, rather than separately for each row
        // drawn.
        rows_.BeginRedraw(TimingScreenClock().TimeOfDayMs());
        if (what.Start)
            DrawStart();
        if (what.OnCourse)
            DrawOnCourse();
        if (what.Finished)
            DrawFinished();
        if (what.Leaders)
            DrawLeaders();
        if (what.DNF)
            DrawDNF();
        // Runs on each redraw, whatever the request says, and with it the status bar and its
        // clock. SyncView has to come last, since it reads back what was drawn.
        DrawButtons();
        SyncView(what);
    }
    LOG_CATCH(Session.Flavour.UnitName(), 7223)
}

void TAlpineTimingScreen::SyncView(const RedrawRequest& what)
{
    // Session.View gets the texts as they stand in the widgets, not as the session would compute
    // them. The model is sized to the grid first, so rows that have gone from the grid go from the
    // copy too.
    TimingScreenView& view = Session.View;
    const auto copy = [](const QTableWidget* grid, GridText& model) {
        model.SetSize(grid->rowCount(), grid->columnCount());
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                model.SetCell(r, c, CellText(grid, r, c));
    };
    // Only the grids this redraw wrote.
    if (what.Start)
        copy(StartGrid, view.StartGrid);
    if (what.OnCourse)
        copy(OnCourseGrid, view.OnCourseGrid);
    if (what.Finished)
        copy(FinishedGrid, view.FinishedGrid);
    if (what.Leaders)
        copy(LeadersGrid, view.LeadersGrid);
    // Copied without looking at the request, because DrawButtons may have changed these texts on
    // any redraw.
    view.StatusTexts.resize(StatusPanels.size());
    view.StatusWidths.resize(StatusPanels.size());
    for (size_t i = 0; i < StatusPanels.size(); ++i) {
        view.StatusTexts[i] = StatusPanels[i]->text();
        view.StatusWidths[i] = StatusPanels[i]->width();
    }
}

void TAlpineTimingScreen::DrawRow(QTableWidget* grid, TimingGrid kind, int row, const QString& bib)
{
    WriteRow(grid, row, rows_.FillCompetitorRow(kind, row, grid->rowCount(), bib));
}

void TAlpineTimingScreen::WriteRow(QTableWidget* grid, int row, const CompetitorRow& r)
{
    // Unchanged means the cells already show the right text, so nothing is written and nothing
    // repainted.
    if (r.What == CompetitorRow::Outcome::Unchanged)
        return;
    // Grids have 7 or 9 columns while a filled row is read up to index 8, so both limits are
    // needed.
    const int columns = grid->columnCount();
    for (int c = 0; c < columns && c < 9; ++c)
        SetCell(grid, row, c, r.Cells[static_cast<size_t>(c)]);
    // The intermediate line takes the next grid row, so a caller whose rows can carry one must
    // leave row + 1 free.
    if (r.HasIntermediateLine) {
        for (int c = 0; c < columns && c < 9; ++c)
            SetCell(grid, row + 1, c, r.IntermediateLine[static_cast<size_t>(c)]);
    }
}

void TAlpineTimingScreen::DrawStart()
{
    // While the operator types, the cell shows what was typed.
    if (!Session.EditingStartBib)
        DrawRow(StartGrid, TimingGrid::Start, 1, Session.StartBibKeep);
}

void TAlpineTimingScreen::DrawOnCourse()
{
    // OnCourseRows turns a slot of Session.OnCourse into its grid row; both are walked with the
    // same index, so a slot has a fixed place on the screen even when the ones before it are
    // empty.
    for (size_t i = 0; i < OnCourseRows.size(); ++i)
        DrawRow(OnCourseGrid, TimingGrid::OnCourse, OnCourseRows[i], Session.OnCourse[i]);
}

void TAlpineTimingScreen::DrawFinished()
{
    const int n = static_cast<int>(std::min<qsizetype>(Session.Finished.size(), MaxFinishedRows));
    // At least one row is kept. With no finishers that row is drawn with an empty bib, as the last
    // finisher's texts would otherwise stay in it.
    SetRowCount(FinishedGrid, std::max(n, 1));
    if (n == 0)
        DrawRow(FinishedGrid, TimingGrid::Finished, 0, QString());
    for (int r = 0; r < n; ++r)
        DrawRow(FinishedGrid, TimingGrid::Finished, r, Session.Finished[r]);
}

void TAlpineTimingScreen::DrawLeaders()
{
    const int n = static_cast<int>(std::min<size_t>(Session.Leaders.size(), MaxLeaders));
    // Row 0 holds the titles, so leader r goes to row r + 1 and three leaders need four rows. The
    // minimum of 2 keeps one blank line under the titles when there are none.
    SetRowCount(LeadersGrid, std::max(n + 1, 2));
    if (n == 0)
        DrawRow(LeadersGrid, TimingGrid::Leaders, 1, QString());
    for (int r = 0; r < n; ++r) {
        const CompetitorRow row = rows_.FillCompetitorRowForSlot(TimingGrid::Leaders, r + 1, LeadersGrid->rowCount(),
                                                                 Session.Leaders[static_cast<size_t>(r)]);
        WriteRow(LeadersGrid, r + 1, row);
    }
}

void TAlpineTimingScreen::DrawDNF()
{
    const int n = static_cast<int>(Session.DNFList.size());
    SetRowCount(TrashGrid, std::max(n + 1, 2));
    const int columns = TrashGrid->columnCount();
    // Row 1 exists even for an empty list, so it is blanked first; otherwise the last entry would
    // remain after its competitor had been taken back.
    for (int c = 0; c < columns; ++c)
        SetCell(TrashGrid, 1, c, QString());
    for (int r = 0; r < n; ++r) {
        const DNFListRow& d = Session.DNFList[static_cast<size_t>(r)];
        SetCell(TrashGrid, r + 1, 0, d.Bib);
        SetCell(TrashGrid, r + 1, 1, d.Name);
        SetCell(TrashGrid, r + 1, 2, d.Earlier);
    }
}

void TAlpineTimingScreen::DrawButtons()
{
    // Brings the controls in line with the session and decides nothing itself. While a bib is
    // typed, the False Start button and the two hints make way for the [Enter] prompt, which sits
    // where the first hint was.
    const bool editing = Session.EditingStartBib;
    FalseStartButton->setEnabled(FalseStartEnabled(Session));
    FalseFinishButton->setEnabled(FalseFinishEnabled(Session));
    FalseStartButton->setVisible(!editing);
    StartMessageLabel->setVisible(!editing);
    Label1->setVisible(!editing);
    PressEnterLabel->setVisible(editing);
    CautionLabel->setVisible(Session.CautionVisible);
    PracticeStartButton->setVisible(Session.PracticeMode);
    PracticeFinishButton->setVisible(Session.PracticeMode);
    NetTimesPanel->setVisible(Session.NetTimesOnly);
    // Compared before it is set, as this runs on each redraw and the text seldom differs; the text
    // helper below does the same.
    if (Timerlabel->text() != Session.NetTimerName)
        Timerlabel->setText(Session.NetTimerName);
    IgnoreSnowSeedCheckBox->setVisible(Session.SnowSeedBoxVisible);
    const auto block = [](QPushButton* button, bool blocked, const QString& what) {
        const QString caption =
            blocked ? what + QStringLiteral(" is BLOCKED - click here to unblock") : QStringLiteral("block");
        // The caption doubles as the record of the state drawn last: when it fits, font, colour
        // and width fit as well and are not set again.
        if (button->text() == caption)
            return;
        button->setText(caption);
        QFont font = button->font();
        font.setBold(blocked);
        font.setPointSize(blocked ? 8 : 7);
        button->setFont(font);
        button->setStyleSheet(blocked ? QStringLiteral("color: red") : QString());
        // ApplyLayout uses the same widths, 252 and 32; change them in both places, or the button
        // jumps at the next resize.
        button->resize(blocked ? 252 : 32, button->height());
    };
    block(BlockStartButton, Session.StartBlocked, QStringLiteral("START"));
    block(BlockFinishButton, Session.FinishBlocked, QStringLiteral("FINISH"));
    const auto text = [](QLabel* label, const QString& t) {
        if (label->text() != t)
            label->setText(t);
    };
    text(MinimumTimeLabel, Session.MinimumTimeText);
    text(IntervalMinTimesLabel1, Session.IntervalMinTimesText1);
    text(IntervalMinTimesLabel2, Session.IntervalMinTimesText2);
    text(StatusPanels[0], Session.StatusCountsText);
    text(StatusPanels[1], Session.SexTitleText);
    text(StatusPanels[2], Session.ClockText);
}

void TAlpineTimingScreen::SetUpColumns()
{
    // Six columns are fixed, Rank to Class, which leaves one result column for a single run and
    // three for more runs.
    const int numRuns = CurrentHalf().NonComp.Header.NumRuns;
    const int columns = numRuns <= 1 ? 7 : 9;
    for (QTableWidget* grid : {StartGrid, OnCourseGrid, FinishedGrid, LeadersGrid}) {
        grid->clearContents();
        grid->setColumnCount(columns);
    }
    SetRowCount(FinishedGrid, 1);
    SetRowCount(LeadersGrid, 2);
    QStringList titles{QStringLiteral("Rank"), QStringLiteral("Bib"),  QStringLiteral("Name"),
                       QStringLiteral("Team"), QStringLiteral("Club"), QStringLiteral("Class")};
    titles += Session.Flavour.ResultHeadings(numRuns);
    // The on-course and finished grids get no titles: DrawFinished writes its first finisher to
    // row 0, so a title there would be overwritten.
    for (QTableWidget* grid : {StartGrid, LeadersGrid}) {
        for (int c = 0; c < columns && c < titles.size(); ++c)
            SetCell(grid, 0, c, titles[c]);
    }
    const bool firstRun = Session.RunNumber <= 1;
    TrashGrid->clearContents();
    // From the second run on, a third column shows what each entry carries from earlier. The
    // widths are shared out again for it, 35 + 160 or 25 + 105 + 65, 195 pixels either way.
    TrashGrid->setColumnCount(firstRun ? 2 : 3);
    SetRowCount(TrashGrid, 2);
    SetCell(TrashGrid, 0, 0, QStringLiteral("Bib"));
    SetCell(TrashGrid, 0, 1, QStringLiteral("Name"));
    if (firstRun) {
        TrashGrid->setColumnWidth(0, 35);
        TrashGrid->setColumnWidth(1, 160);
    } else {
        SetCell(TrashGrid, 0, 2, Session.Flavour.DNFColumnHeading());
        TrashGrid->setColumnWidth(0, 25);
        TrashGrid->setColumnWidth(1, 105);
        TrashGrid->setColumnWidth(2, 65);
    }
    for (QTableWidget* grid : {StartGrid, LeadersGrid, TrashGrid}) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            // Title cells stay enabled but lose the selectable flag, so a click does not highlight
            // them. item() is null for a cell that was never written, hence the test.
            if (QTableWidgetItem* item = grid->item(0, c))
                item->setFlags(Qt::ItemIsEnabled);
        }
    }
}

// ---------------------------------------------------------------- layout

void TAlpineTimingScreen::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TAlpineTimingScreen::FormResize()
{
    // Called from the constructor, each show, each resize and the controls that alter the layout;
    // an exception ends here so that it does not pass through a Qt event handler.
    try {
        ApplyLayout();
    }
    LOG_CATCH(Session.Flavour.UnitName(), 7224)
}

void TAlpineTimingScreen::ApplyLayout()
{
    // Collects the sizes and switches that matter, has the free function work out the numbers, and
    // then only places widgets. It can run at any time after construction and as often as wanted.
    ResizeInputs in;
    in.W = width();
    in.H = height();
    in.Columns = StartGrid->columnCount();
    in.StartBlocked = Session.StartBlocked;
    in.FinishBlocked = Session.FinishBlocked;
    in.CustomSBRadioVisible = !CustomSBRadio->isHidden();
    in.LargeTextChecked = LargeTextCheckBox->isChecked();
    // The :: is needed: without it the name finds this class's own FormResize, which takes no
    // arguments.
    const ResizeLayout l = ::FormResize(in);

    if (LargeTextCheckBox->isEnabled() != l.LargeTextEnabled)
        LargeTextCheckBox->setEnabled(l.LargeTextEnabled);
    // Fonts and row heights are touched only when the point size changes, since this runs for
    // every pixel of a window drag. The row height also becomes the smallest section size, so the
    // header's own minimum does not hold the rows taller.
    if (layoutFont_ != l.FontPoints) {
        layoutFont_ = l.FontPoints;
        for (QTableWidget* grid : {StartGrid, OnCourseGrid, TrashGrid, FinishedGrid, LeadersGrid}) {
            QFont font = grid->font();
            font.setPointSize(l.FontPoints);
            grid->setFont(font);
            grid->verticalHeader()->setMinimumSectionSize(l.RowHeight);
            grid->verticalHeader()->setDefaultSectionSize(l.RowHeight);
        }
    }
    const int rowHeight = l.RowHeight;
    // The vertical bands: start gate, on course, then finished and leaders;
    // the status bar at the bottom.
    const int statusHeight = 20;
    Panel2->setGeometry(0, 0, l.Panel4Width, l.Panel2Height);
    StartGrid->setGeometry(4, 4, l.StartGridWidth, l.Panel2Height - 8);
    Panel1->setGeometry(0, l.Panel2Height, l.GroupBox1Width, l.Panel1Height);
    GroupBox1->setGeometry(0, 0, l.GroupBox1Width, l.Panel1Height);
    OnCourseGrid->setGeometry(4, 18, l.GroupBox1Width - 8, l.Panel1Height - 22);
    const int lowerTop = l.Panel2Height + l.Panel1Height;
    // The lower band gets what the two upper bands and the status bar leave: at height 600 with
    // lowerTop 300 that is 280. In a very low window it stops at two rows and 40 pixels, 76 for
    // rows of 18, and runs under the status bar instead of vanishing.
    const int lowerHeight = std::max(height() - lowerTop - statusHeight, 2 * rowHeight + 40);
    Panel4->setGeometry(0, lowerTop, l.Panel4Width, lowerHeight);
    // The finished list takes its wanted height but never more than half of the band; the leaders
    // get the rest.
    const int finishedHeight = std::min(l.GroupBox3Height, lowerHeight / 2);
    GroupBox3->setGeometry(0, 0, l.Panel4Width, finishedHeight);
    FinishedGrid->setGeometry(4, 18, l.Panel4Width - 8, finishedHeight - 22);
    LeadersBox->setGeometry(0, finishedHeight, l.Panel4Width, lowerHeight - finishedHeight);
    LeadersGrid->setGeometry(4, 18, l.Panel4Width - 8, lowerHeight - finishedHeight - 22);
    StatusBar1->setGeometry(0, height() - statusHeight, width(), statusHeight);
    // The status bar is split for three panels. At width 808 a share is 269, so the panels start
    // at 0, 269 and 538, and each is 267 wide.
    const int panelWidth = width() / 3;
    for (size_t i = 0; i < StatusPanels.size(); ++i)
        StatusPanels[i]->setGeometry(static_cast<int>(i) * panelWidth, 1, panelWidth - 2, statusHeight - 2);

    for (int c = 0; c < 9; ++c) {
        for (QTableWidget* grid : {StartGrid, OnCourseGrid, FinishedGrid, LeadersGrid}) {
            // Columns 7 and 8 are missing in a single-run race, so the column number is checked
            // before the width is compared.
            if (c < grid->columnCount() && grid->columnWidth(c) != l.ColumnWidths[static_cast<size_t>(c)])
                grid->setColumnWidth(c, l.ColumnWidths[static_cast<size_t>(c)]);
        }
    }

    // The right-hand controls keep their distance from the right edge.
    struct Place {
        QWidget* widget;
        int top;
        int width;
    };
    // Tops in the table count from p1, the lower edge of the start band, or from lowerTop, so the
    // controls move with the bands beside them.
    const int p1 = l.Panel2Height;
    // ::FormResize returns the left edges by name, so this table supplies the widget, top and
    // width for each name. The array size must equal the number of entries: a larger one would
    // leave entries with null pointers at the end.
    const std::array<std::pair<const char*, Place>, 25> places = {{
        {"FalseStartButton", {FalseStartButton, p1 + 6, 88}},
        {"UndoFSButton", {UndoFSButton, p1 + 6, 120}},
        {"PressEnterLabel", {PressEnterLabel, 6, 228}},
        {"StartMessageLabel", {StartMessageLabel, 2, 236}},
        {"Label1", {Label1, 30, 144}},
        {"FalseFinishButton", {FalseFinishButton, p1 + 36, 88}},
        {"UndoFFButton", {UndoFFButton, p1 + 36, 120}},
        {"TimingLogButton", {TimingLogButton, p1 + 96, 100}},
        {"MinimumTimeLabel", {MinimumTimeLabel, p1 + 126, 120}},
        {"MinimumTimeButton", {MinimumTimeButton, p1 + 122, 96}},
        {"NumIntervalsLabel", {NumIntervalsLabel, p1 + 152, 100}},
        {"IntervalMinTimesButton", {IntervalMinTimesButton, p1 + 180, 150}},
        {"IntervalMinTimesLabel1", {IntervalMinTimesLabel1, p1 + 148, 120}},
        {"IntervalMinTimesLabel2", {IntervalMinTimesLabel2, p1 + 162, 120}},
        {"Label4", {Label4, p1 + 206, 220}},
        {"IntervalInstructionLabel", {IntervalInstructionLabel, p1 + 206, 220}},
        {"Label5", {Label5, p1 + 220, 220}},
        {"CloseButton", {CloseButton, height() - statusHeight - 34, 88}},
        {"DigitalSBButton", {DigitalSBButton, lowerTop + 84, 180}},
        {"RTMessageButton", {RTMessageButton, lowerTop + 112, 110}},
        {"NotesButton", {NotesButton, lowerTop + l.NotesButtonTop - 75, 110}},
        {"IgnoreSnowSeedCheckBox", {IgnoreSnowSeedCheckBox, lowerTop + l.IgnoreSnowSeedTop - 75, 130}},
        {"CustomSBRadio", {CustomSBRadio, lowerTop + l.CustomSBRadioTop - 75, 220}},
        {"LargeTextCheckBox", {LargeTextCheckBox, lowerTop + 58, 150}},
        {"LargeTextLabel", {LargeTextLabel, lowerTop + 76, 220}},
    }};
    // A name without an entry in the table is passed over, and a widget that Lefts does not name
    // keeps its present place.
    for (const auto& [name, left] : l.Lefts) {
        for (const auto& [placeName, place] : places) {
            if (name == QLatin1String(placeName)) {
                // Word-wrapped labels have a height that depends on the width given, so they are
                // asked for it; other widgets use their size hint. Within this block the local
                // height hides the window's height().
                const int height = place.widget->hasHeightForWidth() ? place.widget->heightForWidth(place.width)
                                                                     : place.widget->sizeHint().height();
                place.widget->setGeometry(left, place.top, place.width, height);
                break;
            }
        }
    }
    BlockStartButton->move(l.BlockStartLeft, p1 + 66);
    BlockFinishButton->move(l.BlockFinishLeft, p1 + 66 + 26);
    // The widths are set here as well as in DrawButtons, because a layout can run before the next
    // redraw. FINISH sits 26 pixels below START, so a widened button does not cover the other.
    BlockStartButton->resize(Session.StartBlocked ? 252 : 32, 22);
    BlockFinishButton->resize(Session.FinishBlocked ? 252 : 32, 22);
    PracticeStartButton->setGeometry(width() - 232, p1 + 66, 116, 24);
    PracticeFinishButton->setGeometry(width() - 232, p1 + 92, 116, 24);
    CautionLabel->setGeometry(8, l.Panel2Height - 16, l.StartGridWidth, 16);
    // Covers the lowest 40 pixels of the on-course band instead of having a band of its own.
    NetTimesPanel->setGeometry(8, lowerTop - 40, std::min(570, l.Panel4Width - 8), 40);
    // The DNF list to the right of the finished and leaders lists.
    const int rightLeft = width() - 236;
    // The Dak box, when it shows, above the DNF list.
    const int dakHeight = DakControlBox->isHidden() ? 0 : 150;
    // A visible Dak box pushes the list down by 150, its own 146 and a gap of 4, and shortens it
    // by as much. With a lower band of 500 the list is 260 high without the box and 110 with it,
    // and never under 80.
    TrashBox->setGeometry(rightLeft, lowerTop + 190 + dakHeight, 228, std::max(lowerHeight - 240 - dakHeight, 80));
    TrashGrid->setGeometry(4, 18, 220, TrashBox->height() - 22);
    DakControlBox->setGeometry(rightLeft, lowerTop + 190, 228, 146);
    RTNMCombo->setGeometry(rightLeft, lowerTop + 30, 150, 22);
}

// ---------------------------------------------------------------- the start gate

bool TAlpineTimingScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Nothing can be typed into the RTNM selector (a typed letter would
    // choose a screen); a choice is made only from its list.
    if (watched == RTNMCombo && event->type() == QEvent::KeyPress) {
        // Returning true swallows the key. Tab and Backtab get through so that the keyboard focus
        // can still leave the selector.
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key != Qt::Key_Tab && key != Qt::Key_Backtab;
    }
    if (watched == StartGrid) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // StartGridKeyPress returns true on every path, so the grid never handles a key
            // itself. That keeps the arrows from moving the cell and Escape from reaching the
            // dialog while a bib is being entered.
            return StartGridKeyPress(key->key(), key->text());
        }
        if (event->type() == QEvent::FocusOut && Session.EditingStartBib) {
            // Leaving the grid in the middle of an edit counts as [Enter], so a typed bib is not
            // left unconfirmed. False is returned so that the grid still gets its focus event.
            StartGridKeyPress(Qt::Key_Return, QString());
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TAlpineTimingScreen::StartGridKeyPress(int key, const QString& text)
{
    try {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The session has no access to the grid, so the typed text is handed over before
            // StartGridExit ends the edit. The redraw then shows the bib that the session holds
            // afterwards.
            Session.StartBibCell = CellText(StartGrid, 1, 1);
            Session.StartGridExit();
            RedrawAll();
            StartGrid->setCurrentCell(1, 1);
            return true;
        }
        // The first key of an edit replaces the bib shown; the next ones
        // add to it.
        QString bib = Session.EditingStartBib ? CellText(StartGrid, 1, 1) : QString();
        if (key == Qt::Key_Backspace) {
            // As the first key of an edit this works on an empty text and so clears the cell;
            // after "12" it leaves "1".
            bib.chop(1);
        } else if (key == Qt::Key_Tab) {
            // Takes the bib already shown into the edit unchanged, so it can be added to or
            // confirmed with [Enter].
            bib = CellText(StartGrid, 1, 1);
        } else if (text.size() == 1 && text[0].isLetterOrNumber() && text[0].unicode() < 128) {
            // Only a single ASCII letter or digit arrives here, and letters become capitals: "f"
            // and then "a" give "FA".
            bib += text.toUpper();
        } else {
            return true;  // every other key is swallowed
        }
        Session.StartBibCell = bib;
        // From here on DrawStart leaves the cell alone, so the text is written directly below. The
        // session gets the new text first.
        Session.BeginStartBibEdit();
        SetCell(StartGrid, 1, 1, bib);
        // A full redraw is not needed for a keystroke: the buttons swap for the prompt, and
        // SyncView is told to copy just the start grid.
        DrawButtons();
        RedrawRequest typed;
        typed.Start = true;
        SyncView(typed);
        return true;
    }
    LOG_CATCH(Session.Flavour.UnitName(), 7225)
    return true;
}

// Escape and other ways of rejecting a dialog would hide it without a question; going through
// close() brings them to closeEvent and so to the session's check.
void TAlpineTimingScreen::reject() { close(); }

// ---------------------------------------------------------------- clicks

QPoint TAlpineTimingScreen::PopUpPlace(int offset) const
{
    // Beside the grids, at the height of the grid clicked; where this is not
    // the program's screen of its kind, at a fixed place.
    if (TimingScreenWindows().Window(RegistryScreen()) != this) {
        LogError(Session.Flavour.UnitName(), 7291,
                 Session.Flavour.ThreeRun() ? QStringLiteral("ThreeRunTimingForm is not assigned")
                                            : QStringLiteral("SingleCourseForm is not assigned"));
        return {100, 100};
    }
    // Measured from the outer frame, title bar included: a window at (50, 40) and an offset of 200
    // put the pop-up at (420, 240).
    const QPoint topLeft = frameGeometry().topLeft();
    return {topLeft.x() + 370, topLeft.y() + offset};
}

void TAlpineTimingScreen::StartGridClick(int row, int column)
{
    try {
        // A click on the bib column only moves the cursor there for typing. The other columns of
        // row 1 open the pop-up, and only while the timer runs; row 0 holds titles.
        if (Session.TimerRunning && column != 1 && row == 1)
            ShowCompetitorPopUp(static_cast<int>(TimingGrid::Start), PopUpOffset(TimingGrid::Start), row,
                                CellText(StartGrid, row, 1));
        StartGrid->setCurrentCell(1, 1);
    }
    LOG_CATCH(Session.Flavour.UnitName(), 7226)
}

void TAlpineTimingScreen::OnCourseGridClick(int row)
{
    try {
        // The bib is copied before a pop-up opens, because the actions and redraws that follow can
        // put another competitor on this row. An empty bib opens neither pop-up.
        const QString bib = CellText(OnCourseGrid, row, 1);
        if (row % 2 == 1)
            ShowCompetitorPopUp(static_cast<int>(TimingGrid::OnCourse), PopUpOffset(TimingGrid::OnCourse), row, bib);
        else
            ShowIntervalPopUp(bib);
        // Moves the current cell off the clicked line without sending the grid's signals.
        const QSignalBlocker quiet(OnCourseGrid);
        OnCourseGrid->setCurrentCell(0, OnCourseGrid->currentColumn());
    }
    LOG_CATCH(Session.Flavour.UnitName(), 7227)
}

void TAlpineTimingScreen::FinishedGridClick(int row)
{
    try {
        // The finished grid has no title row, so row 0 is a finisher; a blank row ends in the
        // empty-bib check of ShowCompetitorPopUp.
        ShowCompetitorPopUp(static_cast<int>(TimingGrid::Finished), PopUpOffset(TimingGrid::Finished), row,
                            CellText(FinishedGrid, row, 1));
    }
    LOG_CATCH(Session.Flavour.UnitName(), 7228)
}

void TAlpineTimingScreen::LeadersGridClick(int row)
{
    try {
        if (row >= 1)
            ShowCompetitorPopUp(static_cast<int>(TimingGrid::Leaders), PopUpOffset(TimingGrid::Leaders), row,
                                CellText(LeadersGrid, row, 1));
    }
    LOG_CATCH(Session.Flavour.UnitName(), 7229)
}

void TAlpineTimingScreen::TrashGridClick(int row)
{
    try {
        const QString bib = CellText(TrashGrid, row, 0);
        // This list has its bib in column 0, not 1 as in the other grids. The pop-up opens only
        // while the fourth on-course slot is empty.
        if (row < 1 || !Session.OnCourse[3].isEmpty() || bib.isEmpty())
            return;
        TDNFPopUpForm popUp(DNFPopUpFor(Session, bib), this);
        popUp.CentreOn(this);
        // Capturing the bib by reference is sound because RunPopUp calls the action before it
        // returns, while the copy above still exists.
        RunPopUp(popUp, [this, &bib](int action) { Session.DNFPopUpAction(bib, action); });
    }
    LOG_CATCH(Session.Flavour.UnitName(), 7230)
    RedrawAll();
}

// This screen's poll stops while a pop-up is open and until its action is
// done, and runs again afterwards only when it ran before; impulses that
// come meanwhile are taken after the action, so an action on a row never
// meets an impulse that came while the operator chose it.
void TAlpineTimingScreen::RunPopUp(TPopUpList& popUp, const std::function<void(int)>& action)
{
    Session.StopPoll();
    const bool wasRunning = Timer1.isActive();
    // exec() runs its own event loop, in which a running timer would go on calling tick().
    Timer1.stop();
    try {
        popUp.exec();
        // The action belongs inside the try: whether it or the pop-up throws, the lines below
        // still restart the poll, and the screen does not stop timing.
        action(popUp.puAction);
    }
    LOG_CATCH(Session.Flavour.UnitName(), 7292)
    Session.RestartPoll();
    if (wasRunning)
        Timer1.start();
}

void TAlpineTimingScreen::ShowCompetitorPopUp(int gridKind, int offset, int selectedRow, const QString& bib)
{
    if (bib.isEmpty())
        return;
    try {
        // The Dak entries follow this screen's own box as it is now.
        Session.DakBoxVisible = !DakControlBox->isHidden();
        TTimingPopUpForm popUp(CompetitorPopUpFor(Session, gridKind, selectedRow, bib), this);
        popUp.PlaceAt(PopUpPlace(offset), this);
        RunPopUp(popUp, [&](int action) { Session.CompetitorPopUpAction(gridKind, selectedRow, bib, action); });
    }
    LOG_CATCH(Session.Flavour.UnitName(), 7231)
    // Whatever was chosen, the finished grid's selection goes back to row 0
    // without opening another pop-up.
    {
        const QSignalBlocker quiet(FinishedGrid);
        FinishedGrid->setCurrentCell(0, FinishedGrid->currentColumn());
    }
    RedrawAll();
}

void TAlpineTimingScreen::ShowIntervalPopUp(const QString& bib)
{
    if (bib.isEmpty())
        return;
    try {
        const IntervalPopUpEntries entries = IntervalPopUpFor(Session, bib);
        // Follows the empty-bib check above, so nothing is stamped for a click on a blank line.
        Session.StampForIntervalPopUp(bib);
        TIntervalPopUpForm popUp(entries, this);
        popUp.PlaceAt(PopUpPlace(PopUpOffset(TimingGrid::OnCourse)), this);
        RunPopUp(popUp, [&](int action) {
            // Action 3 carries the value from puSpeed; the other actions use puInt.
            Session.IntervalPopUpAction(bib, action, action == 3 ? popUp.puSpeed : popUp.puInt);
        });
    }
    LOG_CATCH(Session.Flavour.UnitName(), 7232)
    RedrawAll();
}

void TAlpineTimingScreen::MinimumTimeButtonClick()
{
    // Unlike the grid pop-ups, this dialog leaves Timer1 running, so the session is still polled
    // while it is open. ShowMinimumTime runs after a cancel too, and act then redraws the label.
    TSetMinimumTimeForm dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        Session.SetMinimumTimeText(dialog.MinimumTimeText());
    Session.ShowMinimumTime();
}

void TAlpineTimingScreen::IntervalMinTimesButtonClick()
{
    const SexType& half = CurrentHalf();
    // Used as an index into RunData, so it is held within 1 to 3; a run number of 0 edits the
    // first run.
    const int run = std::clamp(static_cast<int>(Session.RunNumber), 1, 3);
    TEditIntervalMinTimesForm dialog(half.NonComp.Header, half.NonComp.RunData[run], this);
    if (dialog.exec() == QDialog::Accepted)
        Session.SetIntervalMinTimes(dialog.Texts());
    Session.ShowIntervalMinTimes();
}

// ---------------------------------------------------------------- scoreboard selectors

void TAlpineTimingScreen::FillRTNMCombo()
{
    // The signals are blocked for the whole refill, since clearing and adding entries move the
    // current index.
    const QSignalBlocker quiet(RTNMCombo);
    RTNMCombo->clear();
    const auto& texts = Defaults().RTNM;
    // The stored texts count from 1 and the entries from 0, so text 3 becomes entry 2, the custom
    // one. Those entry numbers are what RTNMScreenSelect expects, which makes the order part of
    // the protocol.
    for (int i = 1; i <= 30; ++i)
        RTNMCombo->addItem(texts[i]);
    // Adding to an empty combo box selects its first entry; -1 undoes that and brings the caption
    // back.
    RTNMCombo->setCurrentIndex(-1);
}

void TAlpineTimingScreen::RTNMComboChange(int index)
{
    try {
        if (index >= 0) {
            // The custom lines are asked for first, so the board switches
            // screens only once the operator has typed them.
            if (index == RTNMSelect::CustomEntry) {
                if (TRTNMCustomForm* custom = RTNMCustomForm())
                    custom->exec();
            }
            // The code, its 100 ms pause and the second text queue on the
            // scoreboard's paced line; the board's other texts wait behind.
            ScoreboardEngine* engine = ScoreboardOutput();
            PacedSerialLine* line = engine ? engine->ScoreboardPacedLine() : nullptr;
            // Without an engine or a paced line nothing is sent. The custom lines are read only
            // now, after the dialog has closed, and a missing form yields an empty list, which
            // goes out as blanks.
            if (line) {
                const TRTNMCustomForm* custom = RTNMCustomForm();
                RTNMScreenSelect(index, *line, custom ? custom->Lines() : QStringList());
            }
        }
    }
    LOG_CATCH(Session.Flavour.UnitName(), 7233)
    const QSignalBlocker quiet(RTNMCombo);
    // Outside the try, so the caption returns even after an error, and the same entry can be
    // chosen again.
    RTNMCombo->setCurrentIndex(-1);
}

void TAlpineTimingScreen::FollowThisRunOnCustomLeaders(bool follow)
{
    try {
        TTimingTestForm* setup = TimingTestForm();
        if (!setup)
            return;
        // A reference to the function slot kept by the set-up window, so the assignments below
        // change the slot itself. FormShow fills it for the three-run screen; closing and
        // destroying the window empty it.
        std::function<int()>& seam = setup->CustomSB().ThreeRunTimingRun;
        if (follow) {
            // The guarded pointer turns null when the window is destroyed, so a late call returns
            // run 0 instead of reading a dead object. The run is looked up at each call, which
            // lets the board follow a change of run.
            const QPointer<TAlpineTimingScreen> screen(this);
            seam = [screen]() -> int { return screen ? static_cast<int32_t>(screen->RunNumber) : 0; };
        } else {
            seam = nullptr;
        }
    }
    LOG_CATCH(Session.Flavour.UnitName(), 7234)
}
