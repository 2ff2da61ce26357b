/*
 * Builds the main window and connects it to the race library. The constructor makes the tabs, grid
 * and menus in BuildStartUpWidgets, lets the other builders add to them, and only then publishes
 * the window through MainForm() and two view objects. Through those objects the race-file routines
 * change the status text, panels and grid without knowing the window class. The destructor
 * withdraws them before the widgets go. Object names matter throughout, because some items are
 * found by name and not through a member.
 */
#include "app/MainForm.h"

#include "app/MainFormViews.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "app/AboutBox.h"
#include "app/CompetitorGrid.h"
#include "app/FISLiveTimingSink.h"
#include "app/MainFormEditMenu.h"
#include "app/MainFormReports.h"
#include "app/MainFormSortMenu.h"
#include "app/MainFormStartup.h"
#include "app/WindowHelpers.h"
#include "core/ErrorLog.h"
#include "core/RaceLifecycle.h"
#include "exchange/windows/Vola2Form.h"
#include "timing/devices/CodiForm.h"
#include "timing/devices/ShowModeless.h"

namespace {
// Set at the end of the constructor and cleared in the destructor, so code that runs while the
// window is being built gets null from MainForm().
TMainForm* mainFormInstance = nullptr;
// The grid refresh and status count the race library reaches.
MainFormGridViews* gridViews = nullptr;

// Makes a label that looks like a link and gives it its object name. It does nothing when clicked
// until OnLabelClick attaches a handler.
QLabel* linkLabel(const QString& text, const char* name, QWidget* parent)
{
    QLabel* label = LinkLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}
}  // namespace

// What the race-file routines show through the main window.
class MainFormLifecycleViews : public RaceLifecycleViews {
public:
    // Keeps a reference, so the form has to outlive this object. TMainForm owns it and deletes it
    // in its destructor.
    explicit MainFormLifecycleViews(TMainForm& form) : form_(form) {}
    void SetStatusText(const QString& text) override { form_.SetStatusPanelText(0, text); }
    void FISSocket2Create() override { form_.FISSocket2Create(); }
    // Hides or shows all the tabs at once. WaitingPanel is beside the tab control, not inside it,
    // so it can stay in view meanwhile.
    void SetPageControlVisible(bool visible) override
    {
        if (form_.PageControl1)
            form_.PageControl1->setVisible(visible);
    }
    // Affects only the grid and the button row of the Competitors tab; the other tabs stay as they
    // are.
    void SetMainPanelVisible(bool visible) override
    {
        if (form_.MainPanel)
            form_.MainPanel->setVisible(visible);
    }
    void SetRaceMenuItemsEnabled(bool enabled) override { form_.SetRaceMenuItemsEnabled(enabled); }
    // The caption is painted only when events are processed, so a routine that keeps the thread
    // busy needs ProcessPendingMessages after this call for the user to see it.
    void ShowWaitingPanel(const QString& caption) override
    {
        form_.WaitingPanel->setText(caption);
        form_.WaitingPanel->setVisible(true);
    }
    void HideWaitingPanel() override { form_.WaitingPanel->setVisible(false); }
    // Does nothing for a race without competitors, since there is no row 0 to select.
    void SelectFirstCompetitorRow() override
    {
        if (form_.CompGrid && form_.CompGrid->model() && form_.CompGrid->model()->rowCount() > 0)
            form_.CompGrid->selectRow(0);
    }
    // Lets the window repaint during a long race-file routine. Clicks and keys are held back until
    // normal event handling resumes; otherwise the user could start another command in the middle
    // of the work.
    void ProcessPendingMessages() override { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    void SetMainWindowTitle() override { form_.SetMainWindowTitle(); }
    void SetupMainWindowForRaceType() override { form_.SetupMainWindowForRaceType(); }
    // Vola2Form() is null when that window does not exist, for instance before the start-up has
    // reached it; there is then nothing to save.
    void Vola2SaveTimes() override
    {
        if (TVola2Form* link = Vola2Form())
            link->Vola2SaveTimes();
    }
    void VolaRaceOpened() override
    {
        if (TVola2Form* link = Vola2Form())
            link->VolaRaceOpened();
    }

private:
    TMainForm& form_;
};

// The order of the calls counts: the widgets first, then the builders that add to them, and the
// registration with the race library last, when there is a complete window to act on.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Tindrel"));
    // Comes before every other builder, as it makes the pages, the button row and the menus of the
    // window.
    BuildStartUpWidgets();
    BuildHeaderSheets();
    ConnectHeaderHandlers();
    CreateEditMenu(*this);
    // The button row first: the Sort pop-up attaches itself to its button.
    BuildCompetitorCommands();
    CreateSortPopUp(*this);
    // The Report button and its pop-up (which holds AuditReport).
    CreatePrintPopUp(*this);
    // The settings commands, the points-list selectors, the officials
    // look-up and the copy buttons (the EET items before the views look
    // them up).
    BuildSettingsCommands();
    // "Send SkiData (XML) Files" in the Activities menu and the button row.
    BuildTransmittalCommands();
    // FIS Live's sender, the FIS Live tab's sending controls and its timer.
    BuildFISLiveCommands();
    // The Live Results tab's registration column, links and help boxes.
    BuildLiveResultsCommands();
    // The judges' scores items of the Other Options pop-up.
    BuildJudgingCommands();
    // The display, time entry and BX ranks items.
    BuildDisplayCommands();
    // The openers of the dual and cross-country screens and the time editors.
    BuildTimeEditCommands();
    resize(1024, 700);
    // From here on the race-file routines reach this window. Registering earlier could let a call
    // arrive before the widgets it uses exist.
    lifecycleViews_ = new MainFormLifecycleViews(*this);
    SetRaceLifecycleViews(lifecycleViews_);
    mainFormInstance = this;
    // gridViews is shared by the whole source file and not a member. If a second main window is
    // made, its views replace those of the first; deleting null on the first occasion does
    // nothing.
    delete gridViews;
    gridViews = new MainFormViews(*this);
    SetMainWindowViews(gridViews);
}

// Each registration is withdrawn only if it is still this window's own, since a later main window
// may have put its own in place. The child widgets are deleted after this body, by the base
// classes.
TMainForm::~TMainForm()
{
    // The timing screens stop reaching FIS Live before its sender goes.
    if (fisTimingSink_ && &FisLive() == fisTimingSink_.get())
        SetFisLive(nullptr);
    // Unregistering comes before the delete below, so the race library is not left with a pointer
    // to a deleted object.
    if (&RaceLifecycleViewsInUse() == lifecycleViews_)
        SetRaceLifecycleViews(nullptr);
    delete lifecycleViews_;
    // When a newer main window has taken over, the instance pointer and gridViews belong to that
    // one and are left alone.
    if (mainFormInstance == this) {
        if (&MainWindowViewsInUse() == gridViews)
            SetMainWindowViews(nullptr);
        delete gridViews;
        gridViews = nullptr;
        mainFormInstance = nullptr;
    }
}

// Makes the widgets that the later builders and the start-up rely on. Each has a parent, so Qt
// deletes them with the window and the members are plain pointers that own nothing.
void TMainForm::BuildStartUpWidgets()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainCentral"));
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(4, 4, 4, 0);
    PageControl1 = new QTabWidget(central);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    centralLayout->addWidget(PageControl1);
    WaitingPanel = new QLabel(central);
    WaitingPanel->setObjectName(QStringLiteral("WaitingPanel"));
    WaitingPanel->setAlignment(Qt::AlignCenter);
    // Explicit hiding lasts: the label does not appear when the window is shown, only when
    // ShowWaitingPanel asks for it.
    WaitingPanel->setVisible(false);
    centralLayout->addWidget(WaitingPanel);
    setCentralWidget(central);

    // Competitors: the grid and the buttons below it.
    TabSheetCompetitors = new QWidget(PageControl1);
    TabSheetCompetitors->setObjectName(QStringLiteral("TabSheetCompetitors"));
    auto* competitorsLayout = new QVBoxLayout(TabSheetCompetitors);
    // One panel around the grid and its buttons lets SetMainPanelVisible switch them together.
    MainPanel = new QWidget(TabSheetCompetitors);
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    auto* panelLayout = new QVBoxLayout(MainPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    CompGrid = new CompGridView(MainPanel);
    CompGrid->setObjectName(QStringLiteral("CompGrid"));
    // The leading :: looks the type up at global scope, past any member of the form with the same
    // name. The grid is the model's parent and deletes it.
    auto* competitorModel = new ::CompGridModel(CompGrid);
    CompGrid->setModel(competitorModel);
    // Has to follow setModel, which gives the view a new selection model; a connection made
    // earlier, or kept across another setModel, would listen to the wrong one. The model is the
    // context object, so the connection ends with it. With no current row the index is invalid and
    // SetActiveRow gets -1.
    connect(CompGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, competitorModel,
            [competitorModel](const QModelIndex& current) { competitorModel->SetActiveRow(current.row()); });
    CompGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The user can select one unbroken block of whole rows, such as rows 3 to 7, but not rows 3
    // and 7 alone.
    CompGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // No bar appears when the columns are wider than the view, so their widths have to be kept
    // within it.
    CompGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CompGrid->verticalHeader()->setDefaultSectionSize(20);
    // No click or key opens an editor in a cell, so the grid itself only shows and selects.
    CompGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CompGrid->verticalHeader()->setVisible(false);
    CompGrid->horizontalHeader()->setStretchLastSection(false);
    panelLayout->addWidget(CompGrid, 1);
    auto* gridLabels = new QHBoxLayout;
    // The pointers to this label and the next are not kept, so their object names are the way to
    // find them later. Both start hidden; the stretch between them keeps one at the left and the
    // other at the right.
    auto* auditLabel = new QLabel(MainPanel);
    auditLabel->setObjectName(QStringLiteral("AuditLabel"));
    auditLabel->setVisible(false);
    auto* hiddenLabel = new QLabel(MainPanel);
    hiddenLabel->setObjectName(QStringLiteral("HiddenLabel"));
    hiddenLabel->setVisible(false);
    gridLabels->addWidget(auditLabel);
    gridLabels->addStretch(1);
    gridLabels->addWidget(hiddenLabel);
    panelLayout->addLayout(gridLabels);
    // The alternate-use items of the Other Options pop-up, found by name.
    CreateAltColumnUseMenu(this);
    auto* buttons = new QHBoxLayout;
    SecondRunGroupBox = new QGroupBox(QStringLiteral("2nd Run"), MainPanel);
    SecondRunGroupBox->setObjectName(QStringLiteral("SecondRunGroupBox"));
    // The box gets no contents here, so this minimum is what reserves its height in the row.
    SecondRunGroupBox->setMinimumHeight(36);
    buttons->addWidget(SecondRunGroupBox);
    ManualTimerButton = new QPushButton(QStringLiteral("Manual Timer"), MainPanel);
    ManualTimerButton->setObjectName(QStringLiteral("ManualTimerButton"));
    DakControlButton = new QPushButton(QStringLiteral("Dak Control"), MainPanel);
    DakControlButton->setObjectName(QStringLiteral("DakControlButton"));
    CodiControlButton = new QPushButton(QStringLiteral("CODI Control"), MainPanel);
    CodiControlButton->setObjectName(QStringLiteral("CodiControlButton"));
    // Shown by the start-up.
    for (QPushButton* b : {ManualTimerButton, DakControlButton, CodiControlButton}) {
        // A hidden button takes no room in the layout, so the row closes up around those that are
        // not shown.
        b->setVisible(false);
        buttons->addWidget(b);
    }
    connect(ManualTimerButton, &QPushButton::clicked, this, &TMainForm::ManualTimerButtonClick);
    connect(DakControlButton, &QPushButton::clicked, this, &TMainForm::DakButton1Click);
    connect(CodiControlButton, &QPushButton::clicked, this, &TMainForm::CodiButtonClick);
    LargeTextCheckBox = new QCheckBox(QStringLiteral("Larger Text"), MainPanel);
    LargeTextCheckBox->setObjectName(QStringLiteral("LargeTextCheckBox"));
    buttons->addWidget(LargeTextCheckBox);
    buttons->addStretch(1);
    panelLayout->addLayout(buttons);
    competitorsLayout->addWidget(MainPanel);
    // A tab's index follows from the order of the addTab calls: Competitors is 0 here, Header 1,
    // and so on to Brackwin with 6. Moving a block changes the indexes of the tabs after it.
    PageControl1->addTab(TabSheetCompetitors, QStringLiteral("Competitors"));

    // Header: the "Additional Options" box keeps a position of its own, which
    // its L/R/U/D labels change.
    TabSheetHeader = new QWidget(PageControl1);
    TabSheetHeader->setObjectName(QStringLiteral("TabSheetHeader"));
    SnowboardToddBox = new QGroupBox(QStringLiteral("Additional Options"), TabSheetHeader);
    SnowboardToddBox->setObjectName(QStringLiteral("SnowboardToddBox"));
    // The box is placed by hand and spans x 630 to 830 and y 490 to 570 of the page. It must stay
    // out of any layout of the page, which would override the position that the four labels
    // change.
    SnowboardToddBox->setGeometry(630, 490, 200, 80);
    auto* moves = new QHBoxLayout(SnowboardToddBox);
    Label190 = linkLabel(QStringLiteral("L"), "Label190", SnowboardToddBox);
    Label193 = linkLabel(QStringLiteral("R"), "Label193", SnowboardToddBox);
    Label194 = linkLabel(QStringLiteral("U"), "Label194", SnowboardToddBox);
    Label195 = linkLabel(QStringLiteral("D"), "Label195", SnowboardToddBox);
    for (QLabel* l : {Label190, Label193, Label194, Label195})
        moves->addWidget(l);
    // Shown by the layout of the judged events.
    SnowboardToddBox->setVisible(false);
    // QLabel has no clicked signal, so the handler is attached through this helper. The lambda
    // keeps a plain pointer to the form, which is the ancestor of the label.
    OnLabelClick(Label190, [this] { Label190Click(); });
    OnLabelClick(Label193, [this] { Label193Click(); });
    OnLabelClick(Label194, [this] { Label194Click(); });
    OnLabelClick(Label195, [this] { Label195Click(); });
    PageControl1->addTab(TabSheetHeader, QStringLiteral("Header"));

    // Officials: the additional officials' roles.
    TabSheetOfficials = new QWidget(PageControl1);
    TabSheetOfficials->setObjectName(QStringLiteral("TabSheetOfficials"));
    auto* officialsLayout = new QVBoxLayout(TabSheetOfficials);
    ACARoleStringGrid = new QTableWidget(TabSheetOfficials);
    ACARoleStringGrid->setObjectName(QStringLiteral("ACARoleStringGrid"));
    // The alignment keeps the grid at its own size in the top left corner; without it the layout
    // would stretch it across the page. Rows and columns are not set up here.
    officialsLayout->addWidget(ACARoleStringGrid, 0, Qt::AlignLeft | Qt::AlignTop);
    officialsLayout->addStretch(1);
    PageControl1->addTab(TabSheetOfficials, QStringLiteral("Officials"));

    // F-factors: the help on the Canadian points lists.
    TabSheetFactors = new QWidget(PageControl1);
    TabSheetFactors->setObjectName(QStringLiteral("TabSheetFactors"));
    auto* factorsLayout = new QVBoxLayout(TabSheetFactors);
    CanadianPointsHelpButton = new QPushButton(QStringLiteral("CAN"), TabSheetFactors);
    CanadianPointsHelpButton->setObjectName(QStringLiteral("CanadianPointsHelpButton"));
    connect(CanadianPointsHelpButton, &QPushButton::clicked, this, &TMainForm::CanadianPointsHelpButtonClick);
    factorsLayout->addWidget(CanadianPointsHelpButton, 0, Qt::AlignLeft);
    factorsLayout->addStretch(1);
    PageControl1->addTab(TabSheetFactors, QStringLiteral("F Factors / Lists"));

    // Intervals: the pointer to the timing set-up.
    TabSheetIntervals = new QWidget(PageControl1);
    TabSheetIntervals->setObjectName(QStringLiteral("TabSheetIntervals"));
    auto* intervalsLayout = new QVBoxLayout(TabSheetIntervals);
    // Reads as one sentence with the label below it, "... once a timer is set in 'Timer | Setup
    // and Test'". It is split in two so that only the second part is a link.
    Label146 = new QLabel(QStringLiteral("Input mapping is available once a timer is set in"), TabSheetIntervals);
    Label146->setObjectName(QStringLiteral("Label146"));
    Label196 = linkLabel(QStringLiteral("'Timer | Setup and Test'"), "Label196", TabSheetIntervals);
    OnLabelClick(Label196, [this] { Label196Click(); });
    intervalsLayout->addWidget(Label146);
    intervalsLayout->addWidget(Label196);
    intervalsLayout->addStretch(1);
    PageControl1->addTab(TabSheetIntervals, QStringLiteral("Intervals"));

    // Live results.
    TabQuorvane = new QWidget(PageControl1);
    TabQuorvane->setObjectName(QStringLiteral("TabQuorvane"));
    auto* liveLayout = new QVBoxLayout(TabQuorvane);
    Label149 = linkLabel(QStringLiteral("www.quorvane.com"), "Label149", TabQuorvane);
    OnLabelClick(Label149, [this] { Label149Click(); });
    // Empty at first, so nothing shows below the link until a status is set.
    RTStatusLabel = new QLabel(TabQuorvane);
    RTStatusLabel->setObjectName(QStringLiteral("RTStatusLabel"));
    liveLayout->addWidget(Label149);
    liveLayout->addWidget(RTStatusLabel);
    liveLayout->addStretch(1);
    PageControl1->addTab(TabQuorvane, QStringLiteral("Live Results"));

    // The companion program's sheet: where Brackwin finds this computer.
    TabSheetCompanion = new QWidget(PageControl1);
    TabSheetCompanion->setObjectName(QStringLiteral("TabSheetCompanion"));
    auto* companionLayout = new QVBoxLayout(TabSheetCompanion);
    IPLabel = new QLabel(QStringLiteral("IP of this computer : "), TabSheetCompanion);
    IPLabel->setObjectName(QStringLiteral("IPLabel"));
    // Lets the user mark the address with the mouse and copy it to the other computer. The text
    // here is only the prefix; the address is still to be added.
    IPLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PortLabel = new QLabel(QStringLiteral("Port : "), TabSheetCompanion);
    PortLabel->setObjectName(QStringLiteral("PortLabel"));
    companionLayout->addWidget(IPLabel);
    companionLayout->addWidget(PortLabel);
    companionLayout->addStretch(1);
    PageControl1->addTab(TabSheetCompanion, QStringLiteral("Brackwin"));

    // Menus after the File menu. Commands whose windows are not part of the
    // program yet are disabled.
    Timing1 = menuBar()->addMenu(QStringLiteral("&Timing"));
    Timing1->setObjectName(QStringLiteral("Timing1"));
    // The timing set-up, in every race kind.
    SetupAndTest1 = Timing1->addAction(QStringLiteral("&Setup and Test"));
    SetupAndTest1->setObjectName(QStringLiteral("SetupAndTest1"));
    connect(SetupAndTest1, &QAction::triggered, this, &TMainForm::SetupAndTestClick);
    Timing1->addSeparator();
    HalfPipewithKeyPads1 = Timing1->addAction(QStringLiteral("HP / SS with KeyPads"));
    HalfPipewithKeyPads1->setObjectName(QStringLiteral("HalfPipewithKeyPads1"));
    // A separator is an action too, so it can be shown or hidden like the items. Its object name
    // differs from the member name, and a search for the member's name would find nothing.
    HalfPipewithKeyPadsDivider = Timing1->addSeparator();
    // The layout shows the divider with the keypad items by this name.
    HalfPipewithKeyPadsDivider->setObjectName(QStringLiteral("HalfPipeKeyPadDivider"));
    KeyPadLog1 = Timing1->addAction(QStringLiteral("Key Pad Log"));
    KeyPadLog1->setObjectName(QStringLiteral("KeyPadLog1"));
    for (QAction* a : {HalfPipewithKeyPads1, KeyPadLog1})
        a->setEnabled(false);
    // The runs, the logs and the companion server's buttons.
    BuildTimingCommands();

    // Added after BuildTimingCommands, so Help stands to the right of Timing and of any menu that
    // call may add.
    Help1 = menuBar()->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    ListofImprovements1 = Help1->addAction(QStringLiteral("&List of Improvements"));
    ListofImprovements1->setObjectName(QStringLiteral("ListofImprovements1"));
    About1 = Help1->addAction(QStringLiteral("&About Tindrel Software"));
    About1->setObjectName(QStringLiteral("About1"));
    connect(ListofImprovements1, &QAction::triggered, this, &TMainForm::ListofImprovements1Click);
    connect(About1, &QAction::triggered, this, &TMainForm::About1Click);

    // Starts empty and is not tied to a widget here.
    CompPopUpMenu = new QMenu(this);
    CompPopUpMenu->setObjectName(QStringLiteral("CompPopUpMenu"));

    // The signal fires when code changes the box as well as on a click. Its value is ignored
    // because FormResize takes no argument. Connecting last means nothing above can trigger a
    // resize of a half-built window.
    connect(LargeTextCheckBox, &QCheckBox::toggled, this, [this](bool) { FormResize(); });
}

// Callers must allow for null: it is what they get before the constructor has finished and while
// the child widgets are being deleted.
TMainForm* MainForm() { return mainFormInstance; }

void TMainForm::CodiButtonClick()
{
    // Qt does not support exceptions that leave a slot and pass through its event loop, so a
    // failure to make or show the window is caught and logged here. The main window stays usable.
    try {
        ShowModeless(CodiForm());
    }
    LOG_CATCH(QStringLiteral("Main"), 9864)
}
