/*
 * Runs the dialog in which timers and scoreboards are set up and tested. A user's choice is
 * written into the port controller, Ports, whose change handler then runs; ShowControllerValues
 * afterwards copies the controller's state back into the widgets. The constructor builds the
 * window and starts the ticks, and Initialize then loads the set-up into it. One tick polls the
 * timers, serves the scoreboard and checks the ports; a slower one has the port list looked at
 * while the window is visible; a third belongs to LAN and USB timers. The scoreboard engine takes
 * its settings from the working set-up before each check.
 */
#include "timing/devices/TimingTestForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/NotThereYet.h"
#include "core/Prompt.h"
#include "core/RaceLogs.h"
#include "platform/PtbBoxLibrary.h"
#include "platform/SerialPortList.h"
#include "timing/devices/InputMappingForm.h"
#include "timing/devices/LogSerialOutputForm.h"
#include "timing/devices/PortListItems.h"
#include "timing/devices/TIMY3GuideForm.h"
#include "timing/devices/input/LanUsbTimerTypes.h"
#include "timing/devices/input/TimerLineParser.h"
#include "timing/devices/input/TimingLogPort.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"

namespace {
const QString unit = QStringLiteral("TimingTest");
const QString none = QStringLiteral("none");
// Points at the form constructed last and is null while there is none. TimingTestForm() and
// ScoreboardOutput() hand it to the rest of the program.
TTimingTestForm* instance = nullptr;

// The port ranges are plain text and are not computed, so a change in the port numbering has to be
// repeated here by hand. The doubled backslashes reach the user as single ones, and %20 is how
// QSettings writes a space inside a key of an INI file.
const QString serialMissingText = QStringLiteral(
    " Where is my serial port?\r\r"
    "Ports are numbered by their device names, so a port keeps its number\r"
    "from one start to the next and when its adapter is plugged in again:\r\r"
    "    - /dev/ttyS0 to /dev/ttyS31: 1 to 32 (ports of the computer)\r"
    "    - /dev/ttyACM0 to /dev/ttyACM31: 33 to 64 (USB modem-type adapters)\r"
    "    - added device paths: 65 to 100 (see 2. below)\r"
    "    - /dev/ttyUSB0 to /dev/ttyUSB26: 101 to 127 (USB serial adapters)\r\r"
    "The lists show each port's number with its device beside it.\r\r"
    "A port plugged in while this window is open is listed within a second.\r\r"
    "1. A port that is listed but does not open: your user needs access to\r"
    "   the device. On most systems serial devices belong to the group\r"
    "   'dialout'; add your user to it (sudo usermod -aG dialout <user>),\r"
    "   then log out and in again.\r\r"
    "2. A device with another name (a /dev/serial/by-id link, an on-board\r"
    "   port with a name of its own, a pseudo-terminal standing in for a\r"
    "   timer) is listed once its path is added, in either place:\r\r"
    "    - the environment variable TINDREL_EXTRA_SERIAL_PORTS\r\r"
    "    - the file ~/.config/Harrowmeade/Tindrel.conf, under [Software]:\r"
    "      Harrowmeade\\Tindrel\\Extra%20Serial%20Ports=/dev/serial/by-id/...\r\r"
    "   Several paths are separated by ':' or ';'. The first added path is\r"
    "   65, the second 66, and so on (the environment's paths first).");

QLabel* fixedLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    return l;
}

QComboBox* portCombo(const QString& name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    // Click focus keeps the list out of the Tab order. Together with the event filter that
    // buildWindow installs, this stops a stray key from changing a port or timer type.
    c->setFocusPolicy(Qt::ClickFocus);
    // Wide enough for its items whenever they change.
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

// Makes a read-only view of one of the queue's models. A Qt view does not own the model given to
// it, so the model has to live at least as long as the view; the connection below also keeps a
// reference to it.
QTableView* queueGrid(const QString& name, TimingQueueModel& model, QWidget* parent)
{
    auto* v = new QTableView(parent);
    v->setObjectName(name);
    v->setModel(&model);
    v->verticalHeader()->setVisible(false);
    v->verticalHeader()->setDefaultSectionSize(18);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every column as wide as its title and its widest entry. The grid only
    // grows: each written row widens a column its text does not fit, so a
    // burst of impulses costs the same per row however long the queue is
    // (measuring every row on each new one made a long queue ever slower).
    QHeaderView* header = v->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    v->resizeColumnsToContents();
    // The view is the context object of this connection, so Qt drops the connection when the view
    // is destroyed and the captured pointer is not used after that.
    QObject::connect(&model, &TimingQueueModel::RowWritten, v, [v, &model](int row) {
        QHeaderView* h = v->horizontalHeader();
        const QFontMetrics metrics(v->font());
        // Room for the focus frame on both sides plus 8 spare pixels. With a frame margin of 2
        // this is 2 * 2 + 8 = 12, so a text 50 pixels wide needs 62: a column of 60 grows to 62,
        // and one of 80 stays as it is.
        const int margin = 2 * v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 8;
        for (int column = 0; column < model.columnCount(); ++column) {
            const int needed =
                metrics.horizontalAdvance(model.data(model.index(row, column)).toString()) + margin;
            if (needed > h->sectionSize(column))
                h->resizeSection(column, needed);
        }
        const QModelIndex index = model.index(row, 0);
        // The row just written becomes the selected one and is scrolled into view, so the grid
        // follows the latest impulse. A selection made by the user lasts only until the next row
        // is written.
        v->selectRow(row);
        v->scrollTo(index);
    });
    return v;
}
}  // namespace

// The order matters here. The engine is given the addresses of serial lines inside Ports, the
// window has to exist before the controller's signals are connected to methods that touch its
// widgets, and the ticks start last so that the first one finds everything in place.
TTimingTestForm::TTimingTestForm(QWidget* parent)
    : QDialog(parent), TimingData(WorkingTimingData()), Ports(WorkingTimingData())
{
    setObjectName(QStringLiteral("TimingTestForm"));
    setWindowTitle(QStringLiteral("Setup and Test Timing"));
    instance = this;
    try {
        // Cancel gives no value at all, while OK on an empty field gives an empty string.
        // TimerPrinterButtonClick relies on this difference to send nothing after Cancel.
        InputBox = [this](const QString& title, const QString& label, const QString& text) -> std::optional<QString> {
            bool ok = false;
            const QString answer = QInputDialog::getText(this, title, label, QLineEdit::Normal, text, &ok);
            if (!ok)
                return std::nullopt;
            return answer;
        };
        scoreboard_ = std::make_unique<ScoreboardEngine>(*scoreboardClock_, &Ports.SBSerial, &Ports.TimerSerial);
        connectPrintingBoxLine();
        // The settings are copied before each check, so a change in the working set-up reaches the
        // board at the next tick without anyone having to tell the engine.
        CheckScoreboard = [this]() {
            SyncScoreboardSettings();
            scoreboard_->CheckScoreboard();
        };
        buildWindow();

        // The timing log's port opens through the serial layer.
        LogSerialPort().SetOpener([](int port) { return OpenSerialLineOut(port); });

        // The controller reports back through these signals instead of touching widgets. They can
        // arrive outside a user action, for instance when bytes come in or the port list changes
        // during a tick.
        connect(&Ports, &TimerPortController::ViewChanged, this, [this]() { ShowControllerValues(); });
        connect(&Ports, &TimerPortController::RawDataAdded, this,
                [this](int timer, const QString& text) { appendRawView(timer, text); });
        connect(&Ports, &TimerPortController::PortItemsChanged, this,
                [this](const QStringList& items) { portItemsChanged(items); });
        connect(&Ports, &TimerPortController::SRT1000SetupWanted, this, [this]() { ShowSRT1000Setup(); });

        // Creation: the Timer page first, the boards reset, the line buffers
        // empty.
        PageControl->setCurrentWidget(TimerPage);
        // The settings go in before the reset, so that the board type and port of the working
        // set-up are already in place when the engine resets its boards.
        SyncScoreboardSettings();
        scoreboard_->ResetScoreboardBoards();
        RTNMScoreboardString.clear();
        TimerParser(1).Clear();
        TimerParser(2).Clear();

        Timer1 = new QTimer(this);
        // Ten ticks a second. A tick that arrives while the previous one is still at work is
        // dropped by the flag in Timer1Timer.
        Timer1->setInterval(100);
        connect(Timer1, &QTimer::timeout, this, &TTimingTestForm::Timer1Timer);
        Timer1->start();
        PortManagerTimer = new QTimer(this);
        // This interval is what the help text's promise rests on, that a newly plugged-in port is
        // listed within a second.
        PortManagerTimer->setInterval(1000);
        connect(PortManagerTimer, &QTimer::timeout, this, &TTimingTestForm::PortManagerTimerTimer);
        PortManagerTimer->start();
        // Neither an interval nor a start is given here. TimerSerialRadioClick sets 1000 ms for
        // USB or 250 ms for LAN and starts it, and stops it again for a serial timer.
        LANUSBTimer = new QTimer(this);
        connect(LANUSBTimer, &QTimer::timeout, this, &TTimingTestForm::LANUSBTimerTimer);
    }
    LOG_CATCH(unit, 13101)
}

TTimingTestForm::~TTimingTestForm()
{
    // The pointer is cleared only if it still refers to this form. If a second form was created in
    // the meantime, destroying the older one leaves the newer one reachable.
    if (instance == this)
        instance = nullptr;
}

// Creates the widgets with parents, so Qt deletes them together with the dialog. The page builders
// called from here have to run before the connections and the event filter loop at the end,
// because those use lists such as SBPort, CustomSBPortCombo and LANTimerType that are not created
// in this method itself.
void TTimingTestForm::buildWindow()
{
    auto* top = new QHBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Stretch 3 here against 2 for the queue on the right: of the 980 pixels set at the end, the
    // pages get roughly three fifths and the queue two fifths, unless a minimum size asks for
    // more.
    top->addWidget(PageControl, 3);

    // ---- Timer page
    TimerPage = new QWidget(PageControl);
    TimerPage->setObjectName(QStringLiteral("TimerPage"));
    auto* tp = new QVBoxLayout(TimerPage);
    auto* kinds = new QGroupBox(QStringLiteral("Timer Connection"), TimerPage);
    auto* kl = new QHBoxLayout(kinds);
    TimerSerialRadio = new QRadioButton(QStringLiteral("Serial"), kinds);
    TimerSerialRadio->setObjectName(QStringLiteral("TimerSerialRadio"));
    TimerLANRadio = new QRadioButton(QStringLiteral("LAN"), kinds);
    TimerLANRadio->setObjectName(QStringLiteral("TimerLANRadio"));
    TimerUSBRadio = new QRadioButton(QStringLiteral("USB"), kinds);
    TimerUSBRadio->setObjectName(QStringLiteral("TimerUSBRadio"));
    TimerSerialRadio->setChecked(true);
    kl->addWidget(TimerSerialRadio);
    kl->addWidget(TimerLANRadio);
    kl->addWidget(TimerUSBRadio);
    kl->addStretch();
    DeviceManagerButton = new QPushButton(QStringLiteral("Device Manager"), kinds);
    DeviceManagerButton->setObjectName(QStringLiteral("DeviceManagerButton"));
    kl->addWidget(DeviceManagerButton);
    tp->addWidget(kinds);
    // The clicked signal comes from the user and not from setChecked. Code that checks one of
    // these buttons, as Initialize does, therefore has to call TimerSerialRadioClick itself.
    for (QRadioButton* r : {TimerSerialRadio, TimerLANRadio, TimerUSBRadio})
        connect(r, &QRadioButton::clicked, this, [this]() { TimerSerialRadioClick(); });

    TimerSerialPanel = new QWidget(TimerPage);
    TimerSerialPanel->setObjectName(QStringLiteral("TimerSerialPanel"));
    auto* sp = new QGridLayout(TimerSerialPanel);
    TimerPort = portCombo(QStringLiteral("TimerPort"), TimerSerialPanel);
    TimerType = portCombo(QStringLiteral("TimerType"), TimerSerialPanel);
    // The position of an entry is the timer type number: the chosen index is stored as
    // Ports.TimerType, and types 15 and 17 are looked up by row. Inserting or reordering entries
    // would change the meaning of saved set-ups.
    TimerType->addItems(TimerTypeListItems());
    setTimerDisabledItems(TimerType);
    setSrt1000TypeItem();
    sp->addWidget(fixedLabel(QStringLiteral("Serial Port"), TimerSerialPanel), 0, 0);
    sp->addWidget(TimerPort, 0, 1);
    SerialMissingButton = new QPushButton(QStringLiteral("Serial port missing"), TimerSerialPanel);
    SerialMissingButton->setObjectName(QStringLiteral("SerialMissingButton"));
    sp->addWidget(SerialMissingButton, 0, 2);
    sp->addWidget(fixedLabel(QStringLiteral("Timer"), TimerSerialPanel), 1, 0);
    sp->addWidget(TimerType, 1, 1, 1, 2);
    auto* lineBox = new QWidget(TimerSerialPanel);
    auto* ll = new QHBoxLayout(lineBox);
    ll->setContentsMargins(0, 0, 0, 0);
    TimerBaudLabel = new QLabel(lineBox);
    TimerBaudLabel->setObjectName(QStringLiteral("TimerBaudLabel"));
    TimerParityLabel = new QLabel(lineBox);
    TimerParityLabel->setObjectName(QStringLiteral("TimerParityLabel"));
    TimerBitsLabel = new QLabel(lineBox);
    TimerBitsLabel->setObjectName(QStringLiteral("TimerBitsLabel"));
    TimerStopBitsLabel = new QLabel(lineBox);
    TimerStopBitsLabel->setObjectName(QStringLiteral("TimerStopBitsLabel"));
    ll->addWidget(fixedLabel(QStringLiteral("Baud:"), lineBox));
    ll->addWidget(TimerBaudLabel);
    ll->addWidget(fixedLabel(QStringLiteral("Parity:"), lineBox));
    ll->addWidget(TimerParityLabel);
    ll->addWidget(fixedLabel(QStringLiteral("Bits:"), lineBox));
    ll->addWidget(TimerBitsLabel);
    ll->addWidget(fixedLabel(QStringLiteral("Stop Bits:"), lineBox));
    ll->addWidget(TimerStopBitsLabel);
    ll->addStretch();
    sp->addWidget(lineBox, 2, 0, 1, 3);
    tp->addWidget(TimerSerialPanel);

    TimerLANPanel = new QWidget(TimerPage);
    TimerLANPanel->setObjectName(QStringLiteral("TimerLANPanel"));
    buildLanPanel();
    // Only the serial panel starts visible, in step with the radio button checked above.
    // TimerSerialRadioClick switches the three panels from then on.
    TimerLANPanel->setVisible(false);
    tp->addWidget(TimerLANPanel);

    TimerUSBPanel = new QWidget(TimerPage);
    TimerUSBPanel->setObjectName(QStringLiteral("TimerUSBPanel"));
    auto* up = new QHBoxLayout(TimerUSBPanel);
    USBTimerType = portCombo(QStringLiteral("USBTimerType"), TimerUSBPanel);
    USBTimerType->addItems(USBTimerTypeListItems());
    up->addWidget(fixedLabel(QStringLiteral("USB Timer"), TimerUSBPanel));
    up->addWidget(USBTimerType, 1);
    BuildUSBPanel();
    TimerUSBPanel->setVisible(false);
    tp->addWidget(TimerUSBPanel);

    auto* buttons = new QHBoxLayout();
    MappingButton = new QPushButton(QStringLiteral("&Input Mapping"), TimerPage);
    MappingButton->setObjectName(QStringLiteral("MappingButton"));
    // Created without a caption, because the text depends on the timer type. ShowControllerValues
    // fills it in.
    PTBOptionsButton = new QPushButton(TimerPage);
    PTBOptionsButton->setObjectName(QStringLiteral("PTBOptionsButton"));
    TIMY3GuideButton = new QPushButton(QStringLiteral("Timy3 Quickstart Guide"), TimerPage);
    TIMY3GuideButton->setObjectName(QStringLiteral("TIMY3GuideButton"));
    buttons->addWidget(MappingButton);
    buttons->addWidget(PTBOptionsButton);
    buttons->addWidget(TIMY3GuideButton);
    buttons->addStretch();
    tp->addLayout(buttons);

    // The timer printer controls are placed by pixel (they move with the
    // connection kind).
    auto* printerBox = new QWidget(TimerPage);
    printerBox->setObjectName(QStringLiteral("TimerPrinterBox"));
    // The box has no layout, since its children are placed by pixel, so it cannot tell the page
    // how much room it needs. Without a minimum height the page could squeeze it until the
    // controls vanish. ShowControllerValues works the height out again whenever the controls move.
    printerBox->setMinimumHeight(150);
    TimerPrinterLabel = new QLabel(QStringLiteral("Timer Printer:"), printerBox);
    TimerPrinterLabel->setObjectName(QStringLiteral("TimerPrinterLabel"));
    TimerPrinterCheckBox = new QCheckBox(QStringLiteral("Enable Timer Printing"), printerBox);
    TimerPrinterCheckBox->setObjectName(QStringLiteral("TimerPrinterCheckBox"));
    TimerPrinterButton = new QPushButton(QStringLiteral("Test Message To Printer"), printerBox);
    TimerPrinterButton->setObjectName(QStringLiteral("TimerPrinterButton"));
    TimerPrinterLabel->move(8, 66);
    TimerPrinterCheckBox->move(100, 66);
    TimerPrinterButton->move(100, 86);
    TimerPrinterCheckBox->setChecked(PeripheralSettings().TimerPrintingEnabled);
    ReconfiguringPanel = new QLabel(TimerPortTexts::Reconfiguring, printerBox);
    ReconfiguringPanel->setObjectName(QStringLiteral("ReconfiguringPanel"));
    ReconfiguringPanel->move(8, 8);
    ReconfiguringPanel->setVisible(false);
    auto* delays = new QWidget(printerBox);
    auto* dl = new QHBoxLayout(delays);
    dl->setContentsMargins(0, 0, 0, 0);
    StartDelay = new QLineEdit(delays);
    StartDelay->setObjectName(QStringLiteral("StartDelay"));
    FinishDelay = new QLineEdit(delays);
    FinishDelay->setObjectName(QStringLiteral("FinishDelay"));
    StartDelay->setMaximumWidth(60);
    FinishDelay->setMaximumWidth(60);
    dl->addWidget(fixedLabel(QStringLiteral("Start Delay"), delays));
    dl->addWidget(StartDelay);
    dl->addWidget(fixedLabel(QStringLiteral("Finish Delay"), delays));
    dl->addWidget(FinishDelay);
    delays->move(8, 116);
    // No layout manages this strip from outside, so it has to take its size from its contents
    // here. ShowControllerValues later uses that height to work out the minimum height of the box.
    delays->adjustSize();
    tp->addWidget(printerBox);

    RawData = new QPlainTextEdit(TimerPage);
    RawData->setObjectName(QStringLiteral("RawData"));
    RawData->setReadOnly(true);
    // Once the limit is reached, Qt removes the oldest lines for each new one, so a timer that
    // sends for hours cannot make the view grow without end. Setting a limit also turns off the
    // undo history of the view.
    RawData->setMaximumBlockCount(RawDataLines::DefaultMaxLines);
    RawData->setLineWrapMode(QPlainTextEdit::NoWrap);
    tp->addWidget(fixedLabel(QStringLiteral("Raw Data"), TimerPage));
    tp->addWidget(RawData, 1);
    PageControl->addTab(TimerPage, QStringLiteral("Timer"));

    // ---- 2nd Timer page
    Timer2Page = new QWidget(PageControl);
    Timer2Page->setObjectName(QStringLiteral("Timer2Page"));
    auto* t2 = new QVBoxLayout(Timer2Page);
    auto* g2 = new QGridLayout();
    TimerPort2 = portCombo(QStringLiteral("TimerPort2"), Timer2Page);
    TimerType2 = portCombo(QStringLiteral("TimerType2"), Timer2Page);
    // This is a list of its own, but again the index is the type number and is stored as
    // Ports.TimerType2. The disabling of single entries is done separately below, because
    // setTimerDisabledItems is used for the 1st timer's list.
    TimerType2->addItems(TimerTypeListItemsTwo());
    // The 2nd timer takes neither the printing timer box (polled for the 1st
    // timer only) nor the cross-country units.
    if (auto* model2 = qobject_cast<QStandardItemModel*>(TimerType2->model()))
        for (int type : {15, 17})
            if (QStandardItem* item = model2->item(type))
                item->setEnabled(false);
    g2->addWidget(fixedLabel(QStringLiteral("Serial Port"), Timer2Page), 0, 0);
    g2->addWidget(TimerPort2, 0, 1);
    g2->addWidget(fixedLabel(QStringLiteral("Timer"), Timer2Page), 1, 0);
    g2->addWidget(TimerType2, 1, 1);
    auto* line2 = new QWidget(Timer2Page);
    auto* l2 = new QHBoxLayout(line2);
    l2->setContentsMargins(0, 0, 0, 0);
    Timer2BaudLabel = new QLabel(line2);
    Timer2BaudLabel->setObjectName(QStringLiteral("Timer2BaudLabel"));
    Timer2ParityLabel = new QLabel(line2);
    Timer2ParityLabel->setObjectName(QStringLiteral("Timer2ParityLabel"));
    Timer2BitsLabel = new QLabel(line2);
    Timer2BitsLabel->setObjectName(QStringLiteral("Timer2BitsLabel"));
    Timer2StopBitsLabel = new QLabel(line2);
    Timer2StopBitsLabel->setObjectName(QStringLiteral("Timer2StopBitsLabel"));
    l2->addWidget(fixedLabel(QStringLiteral("Baud:"), line2));
    l2->addWidget(Timer2BaudLabel);
    l2->addWidget(fixedLabel(QStringLiteral("Parity:"), line2));
    l2->addWidget(Timer2ParityLabel);
    l2->addWidget(fixedLabel(QStringLiteral("Bits:"), line2));
    l2->addWidget(Timer2BitsLabel);
    l2->addWidget(fixedLabel(QStringLiteral("Stop Bits:"), line2));
    l2->addWidget(Timer2StopBitsLabel);
    l2->addStretch();
    g2->addWidget(line2, 2, 0, 1, 2);
    t2->addLayout(g2);
    auto* b2 = new QHBoxLayout();
    MappingButton2 = new QPushButton(QStringLiteral("&Input Mapping"), Timer2Page);
    MappingButton2->setObjectName(QStringLiteral("MappingButton2"));
    PTBOptionsButton2 = new QPushButton(Timer2Page);
    PTBOptionsButton2->setObjectName(QStringLiteral("PTBOptionsButton2"));
    b2->addWidget(MappingButton2);
    b2->addWidget(PTBOptionsButton2);
    b2->addStretch();
    t2->addLayout(b2);
    RawData2 = new QPlainTextEdit(Timer2Page);
    RawData2->setObjectName(QStringLiteral("RawData2"));
    RawData2->setReadOnly(true);
    RawData2->setMaximumBlockCount(RawDataLines::DefaultMaxLines);
    RawData2->setLineWrapMode(QPlainTextEdit::NoWrap);
    t2->addWidget(fixedLabel(QStringLiteral("Raw Data"), Timer2Page));
    t2->addWidget(RawData2, 1);
    PageControl->addTab(Timer2Page, QStringLiteral("2nd Timer"));

    // ---- scoreboard pages
    buildScoreboardPage();
    buildCustomScoreboardPage();

    // ---- the queue
    auto* right = new QVBoxLayout();
    ViewGroup = new QGroupBox(QStringLiteral("View"), this);
    ViewGroup->setObjectName(QStringLiteral("ViewGroup"));
    auto* vg = new QHBoxLayout(ViewGroup);
    ViewTimesRadio = new QRadioButton(QStringLiteral("Start / Fin / Int"), ViewGroup);
    ViewDualRadio = new QRadioButton(QStringLiteral("Dual Timing"), ViewGroup);
    ViewSpeedRadio = new QRadioButton(QStringLiteral("Speed Trap"), ViewGroup);
    // Checked before the toggled signals are connected, so no handler runs for it. The stack has
    // to start on the matching grid by itself.
    ViewTimesRadio->setChecked(true);
    vg->addWidget(ViewTimesRadio);
    vg->addWidget(ViewSpeedRadio);
    vg->addWidget(ViewDualRadio);
    right->addWidget(ViewGroup);
    // The three grids take one place; the View group chooses the one shown.
    GridStack = new QStackedWidget(this);
    TimesGrid = queueGrid(QStringLiteral("TimesGrid"), TimingQueue().TimesGrid(), GridStack);
    DualGrid = queueGrid(QStringLiteral("DualGrid"), TimingQueue().DualGrid(), GridStack);
    SpeedGrid = queueGrid(QStringLiteral("SpeedGrid"), TimingQueue().SpeedGrid(), GridStack);
    // A stacked widget shows the first page added to it, so TimesGrid has to go in first to agree
    // with the radio button checked above.
    GridStack->addWidget(TimesGrid);
    GridStack->addWidget(DualGrid);
    GridStack->addWidget(SpeedGrid);
    right->addWidget(GridStack, 1);
    top->addLayout(right, 2);
    // A change of view emits toggled twice, once for the button switched off and once for the one
    // switched on. Acting only on the latter leaves the choice of grid independent of the order in
    // which the two arrive.
    connect(ViewTimesRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            GridStack->setCurrentWidget(TimesGrid);
    });
    connect(ViewDualRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            GridStack->setCurrentWidget(DualGrid);
    });
    connect(ViewSpeedRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            GridStack->setCurrentWidget(SpeedGrid);
    });

    // ---- user actions (the lists act on the user's choice only)
    connect(TimerPort, &QComboBox::activated, this,
            [this]() { setTimerPortsFromList(TimerPort, TimerPortController::ChangedList::TimerPort); });
    connect(TimerType, &QComboBox::activated, this,
            [this]() { setTimerPortsFromList(TimerType, TimerPortController::ChangedList::TimerType); });
    // The new value is stored in Ports before the change handler runs, because the handler takes
    // no argument for it and works from the controller's own fields. The same order holds for the
    // other lists below.
    connect(TimerPort2, &QComboBox::activated, this, [this]() {
        Ports.TimerPort2 = PortListValue(TimerPort2);
        TimerPort2Change();
    });
    connect(TimerType2, &QComboBox::activated, this, [this]() {
        Ports.TimerType2 = TimerType2->currentIndex();
        TimerType2Change();
    });
    connect(SBPort, &QComboBox::activated, this, [this]() {
        Ports.SBPort = PortListValue(SBPort);
        TimerPortChange(TimerPortController::ChangedList::SBPort);
    });
    connect(CustomSBPortCombo, &QComboBox::activated, this, [this]() {
        try {
            Ports.CustomSBPortCombo = PortListValue(CustomSBPortCombo);
            Ports.CustomSBPortComboChange();
            ShowControllerValues();
        }
        // Qt does not support exceptions that travel out of a slot into its event loop, so this
        // lambda catches them itself. Most other handlers have the same catch in the method they
        // call, each with its own number to tell the places apart in the error log.
        LOG_CATCH(unit, 13124)
    });
    connect(MappingButton, &QPushButton::clicked, this, [this]() { MappingButtonClick(); });
    connect(MappingButton2, &QPushButton::clicked, this, [this]() { MappingButton2Click(); });
    connect(PTBOptionsButton, &QPushButton::clicked, this, [this]() { PTBOptionsButtonClick(); });
    connect(PTBOptionsButton2, &QPushButton::clicked, this, [this]() { PTBOptionsButtonClick(); });
    connect(DeviceManagerButton, &QPushButton::clicked, this, [this]() { DeviceManagerButtonClick(); });
    connect(SerialMissingButton, &QPushButton::clicked, this, [this]() { SerialMissingButtonClick(); });
    connect(TimerPrinterCheckBox, &QCheckBox::clicked, this, [this]() { TimerPrinterCheckBoxClick(); });
    connect(TimerPrinterButton, &QPushButton::clicked, this, [this]() { TimerPrinterButtonClick(); });
    connect(TIMY3GuideButton, &QPushButton::clicked, this, [this]() { TIMY3GuideButtonClick(); });
    // Qt emits editingFinished on Return or Enter and when the field loses the focus. Both fields
    // share one handler, which tidies the field just left and then applies both delays.
    connect(StartDelay, &QLineEdit::editingFinished, this, [this]() { StartDelayExit(StartDelay); });
    connect(FinishDelay, &QLineEdit::editingFinished, this, [this]() { StartDelayExit(FinishDelay); });

    // These lists lose their keyboard handling in eventFilter. A list added to the window later
    // has to be named here as well, or the keys and type-ahead search will change it.
    for (QComboBox* c :
         {TimerPort, TimerType, LANTimerType, USBTimerType, TimerPort2, TimerType2, SBPort, CustomSBPortCombo})
        c->installEventFilter(this);
    StartDelay->installEventFilter(this);
    FinishDelay->installEventFilter(this);
    resize(980, 620);
}

void TTimingTestForm::setTimerDisabledItems(QComboBox* combo)
{
    // The printing timer box and the cross-country timer units are reached
    // through their makers' libraries: their types start disabled and are
    // offered to the 1st timer when a library is there.
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    // The model a QComboBox creates for itself is a QStandardItemModel. With another kind of model
    // there are no items to switch off, and the list stays fully enabled.
    if (!model)
        return;
    // Both types are switched off first, and 15 may then be switched on again below. Type 17 stays
    // off as far as this method goes. buildWindow calls setSrt1000TypeItem right after it; in the
    // reverse order this loop would undo anything enabled there.
    for (int type : {15, 17})
        if (QStandardItem* item = model->item(type))
            item->setEnabled(false);
    // The printing timer box: timer 1 only, and only with its maker's library.
    if (combo == TimerType)
        if (QStandardItem* item = model->item(15)) {
            // The entry stays in the list even without the library, so the row numbers of later
            // types do not shift. The tooltip then tells the user why it cannot be chosen, and an
            // empty tooltip removes that message.
            const bool available = PtbBoxLibrary().available();
            item->setEnabled(available);
            item->setToolTip(available ? QString() : PtbLibraryNotAvailableText);
        }
}

// Returning true swallows the key press and returning false lets the widget have it. Events other
// than key presses, and keys for other widgets, go on to QDialog.
bool TTimingTestForm::eventFilter(QObject* watched, QEvent* event)
{
    try {
        if (event->type() == QEvent::KeyPress) {
            if (watched == StartDelay || watched == FinishDelay) {
                auto* key = static_cast<QKeyEvent*>(event);
                const QString text = key->text();
                // Editing and navigation keys pass without a check. Several of them carry a
                // control character as their text, Backspace for example, and would otherwise be
                // judged as if that character were being typed.
                if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                    key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Delete ||
                    key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                    return false;
                // The test for empty text has to come first, because at(0) needs at least one
                // character. Keys without text that are not in the list above, such as Home or a
                // function key, are swallowed too.
                return text.isEmpty() || !DelayEditKeyAccepted(text.at(0));
            }
            if (qobject_cast<QComboBox*>(watched)) {
                // The lists change by the mouse only.
                return true;
            }
        }
    }
    LOG_CATCH(unit, 13102)
    return QDialog::eventFilter(watched, event);
}

// The leading :: selects the free function. Without it the name would resolve to this method,
// which would call itself without end.
QStringList TTimingTestForm::SerialPortNames() const { return ::SerialPortNames(); }

// An empty list of ports is shown as the single entry "none", so the list box is not left blank
// and the user can still see that no port is chosen.
void TTimingTestForm::fillPortList(QComboBox* combo, const QStringList& items, const QString& shown)
{
    FillPortList(combo, items.isEmpty() ? QStringList{none} : items, shown);
}

// Brings the set-up into the controller and the widgets. It is meant to run while the window is
// hidden: TimerSerialRadioClick, called from here for LAN and USB, replaces the mapping with the
// timer's default when the window is visible. It may run again later, since the queue is reset and
// the fields are simply written anew.
void TTimingTestForm::Initialize()
{
    try {
        Ports.PortItems = TimerPortItems.isEmpty() ? QStringList{none} : TimerPortItems;
        TimerPrinterCheckBox->setChecked(PeripheralSettings().TimerPrintingEnabled);
        Ports.TimerPrinterChecked = TimerPrinterCheckBox->isChecked();
        // Ports not present, the lists (the scoreboards' too).
        Ports.InitializeLists();
        // The delays and the queue.
        ApplyTimingSetupDefaults(TimingData);
        // Read after the defaults have been applied, so the fields show the values that will be in
        // force. Element 1 is the start delay and element 2 the finish delay.
        StartDelay->setText(DelayEditText(InputDelayElement(TimingData, 1)));
        FinishDelay->setText(DelayEditText(InputDelayElement(TimingData, 2)));
        TimingQueue().Reset();
        // The scoreboard page's type.
        Ports.InitializeScoreboardType();
        // The connection kind; LAN and USB run the kind's handler (the
        // saved mapping is kept: the window is not showing).
        {
            // Setting an index from code emits a change signal just as a user's choice can. The
            // blockers hold those signals back until the end of this block. A saved index outside
            // its table is ignored and the list keeps its current entry.
            const QSignalBlocker b1(LANTimerType);
            const QSignalBlocker b2(USBTimerType);
            if (LANTimersTable::InRange(TimingData.LANTimerIndex))
                LANTimerType->setCurrentIndex(TimingData.LANTimerIndex);
            LANTimerIPLabel->setText(TimingData.LANTimerIP);
            if (USBTimersTable::InRange(TimingData.USBTimerIndex))
                USBTimerType->setCurrentIndex(TimingData.USBTimerIndex);
        }
        // 2 stands for USB and 1 for LAN; any other value selects the serial connection. Since
        // setChecked does not emit clicked, the handler is called directly for the first two.
        if (TimingData.SerialLAN == 2) {
            TimerUSBRadio->setChecked(true);
            TimerSerialRadioClick();
        } else if (TimingData.SerialLAN == 1) {
            TimerLANRadio->setChecked(true);
            TimerSerialRadioClick();
        } else {
            TimerSerialRadio->setChecked(true);
        }
        // The timer ports and the scoreboard's.
        Ports.ApplyTimerSettings();
        Ports.ApplyTimer2Settings();
        SetUSBTimerStuff();
        ShowControllerValues();
        // The custom scoreboard's page and port.
        Ports.InitializeCustomScoreboard();
        // The tick.
        if (!Timer1->isActive())
            Timer1->start();
    }
    LOG_CATCH(unit, 13103)
}

// Names the connection kind and the type text shown in its list, for example "Timer: LAN, "
// followed by the chosen entry. The last return is reached when no radio button is checked or when
// an exception has been logged. The closing carriage return is this program's line break for
// messages.
QString TTimingTestForm::TimerDataForErrorLog() const
{
    try {
        if (TimerSerialRadio->isChecked())
            return QStringLiteral("Timer: Serial, ") + TimerType->currentText() + QStringLiteral("\r");
        if (TimerLANRadio->isChecked())
            return QStringLiteral("Timer: LAN, ") + LANTimerType->currentText() + QStringLiteral("\r");
        if (TimerUSBRadio->isChecked())
            return QStringLiteral("Timer: USB, ") + USBTimerType->currentText() + QStringLiteral("\r");
    }
    LOG_CATCH(unit, 13104)
    return QStringLiteral("Timer : none!?\r");
}

TimingDataType TTimingTestForm::TimingDataForDefaults() const { return Ports.TimingDataForDefaults(); }

bool TTimingTestForm::TimerSet() const { return TimerSetRule(TimingData); }
bool TTimingTestForm::CP540() const { return CP540Rule(TimingData); }
bool TTimingTestForm::TIMY() const { return Ports.TIMY(); }
bool TTimingTestForm::REI2() const { return Ports.REI2(); }

void TTimingTestForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Ports.Showing = true;
    FormShow();
}

void TTimingTestForm::hideEvent(QHideEvent* event)
{
    // Closing the window (close box, Esc) ends a scoreboard test; minimising
    // it does not.
    if (TestingScoreboard && !event->spontaneous())
        StopTestButtonClick();
    // A minimised window that Qt reports with a spontaneous hide event passes here too, so Showing
    // becomes false although no test is stopped. Restoring the window goes through showEvent,
    // which sets it again.
    Ports.Showing = false;
    QDialog::hideEvent(event);
}

void TTimingTestForm::FormShow()
{
    try {
        const int type = TimingData.TimerIndex;
        // These types are sent one byte, hex 11, each time the window is shown, and only if the
        // 1st timer's port is open already. Nothing is opened for it here.
        if (Ports.TimerSerial.IsOpen() && (type == 1 || type == 2 || type == 15 || type == 20))
            Ports.TimerSerial.WriteText(QByteArray(1, '\x11'));
        // While the window is hidden, appendRawView drops its text, so the views have gaps at this
        // point. The lists behind them are kept up regardless and supply the whole text again.
        refillRawViews();
        ShowControllerValues();
    }
    LOG_CATCH(unit, 13105)
}

// Replaces the text instead of adding to it, so lines already on view are not doubled. Moving the
// cursor to the end scrolls each view to its latest line.
void TTimingTestForm::refillRawViews()
{
    RawData->setPlainText(RawDataList().join(QLatin1Char('\n')));
    RawData2->setPlainText(Ports.RawData2Lines.join(QLatin1Char('\n')));
    RawData->moveCursor(QTextCursor::End);
    RawData2->moveCursor(QTextCursor::End);
}

// Adds the text exactly as received, without a line break of its own, so pieces of one line join
// up. Timer number 1 goes to the first view and any other number to the second.
void TTimingTestForm::appendRawView(int timerNumber, const QString& viewText)
{
    try {
        // The view is filled again when the window is shown.
        if (!isVisible() || viewText.isEmpty())
            return;
        QPlainTextEdit* view = timerNumber == 1 ? RawData : RawData2;
        // A cursor of its own on the document leaves the view's cursor alone, so text the user has
        // selected for copying stays selected while new data arrives.
        QTextCursor cursor(view->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(viewText);
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    }
    LOG_CATCH(unit, 13106)
}

void TTimingTestForm::AddRawDataLine(int timerNumber, const QString& line) { Ports.AddRawDataLine(timerNumber, line); }
void TTimingTestForm::AddRawDataText(int timerNumber, const QString& text) { Ports.AddRawDataText(timerNumber, text); }

void TTimingTestForm::Timer1Timer()
{
    // A message box or modal window opened during a tick runs its own event loop, in which this
    // timer goes on firing. Such nested ticks are dropped here, so that the links and ports are
    // not read from inside an unfinished read.
    if (InTimerTimer)
        return;
    InTimerTimer = true;
    try {
        // Steps 1 and 2: the box or the units; a failed poll skips the rest
        // of this tick.
        if (Ports.PollTimerLinks(KeyPadWindowOpen())) {
            // The scoreboard is served after every successful poll, even while the ports are not
            // set up yet; only the port check waits for PortSetupDone.
            CheckScoreboard();
            if (PortSetupDone())
                Ports.CheckTimerPorts();
        }
    }
    // The flag is cleared after the catch, so a tick that ends in an exception does not block all
    // later ones.
    LOG_CATCH(unit, 13107)
    InTimerTimer = false;
}

// Makes the checked connection kind the current one. It runs on a user's click and from
// Initialize. First SerialLAN and the LAN/USB tick are set, then the mapping rule and the default
// mapping that depend on SerialLAN, then the display; waiting LAN bytes come last, because they
// are decoded with the mapping chosen just before.
void TTimingTestForm::TimerSerialRadioClick()
{
    try {
        TimerSerialPanel->setVisible(TimerSerialRadio->isChecked());
        TimerLANPanel->setVisible(TimerLANRadio->isChecked());
        TimerUSBPanel->setVisible(TimerUSBRadio->isChecked());
        const bool showing = isVisible();
        // LAN and USB timers do not use the serial port, so it is set to "none" and the
        // controller's normal change handling gives it up. If it is "none" already, the handler is
        // not run again.
        auto releaseSerialPort = [this]() {
            if (Ports.TimerPort != none) {
                Ports.TimerPort = none;
                Ports.TimerPortChange(TimerPortController::ChangedList::TimerPort);
            }
        };
        if (TimerUSBRadio->isChecked()) {
            TimingData.SerialLAN = 2;
            LANUSBTimer->setInterval(1000);
            LANUSBTimer->start();
            // Choosing USB again lets the timer open the Timy after a Close.
            Ports.UsbLink.AllowAutoOpen();
            releaseSerialPort();
        } else if (TimerLANRadio->isChecked()) {
            TimingData.SerialLAN = 1;
            LANInfoButton->setVisible(TimingData.LANTimerIndex == 1 || TimingData.LANTimerIndex == 2);
            LANUSBTimer->setInterval(250);
            LANUSBTimer->start();
            releaseSerialPort();
        } else if (TimerSerialRadio->isChecked()) {
            // Only the choice of serial closes a connected LAN link. Going from LAN to USB leaves
            // it open, which is why bytes can be waiting when LAN is chosen again.
            if (Ports.LanLink.ConnectionState() == LanTimerLink::State::Connected)
                Ports.LanLink.Close();
            LANUSBTimer->stop();
            TimingData.SerialLAN = 0;
        }
        // Has to follow the assignment of SerialLAN above, since the rule is worked out from
        // TimingData.
        MappingButtonRule();
        // Choosing a kind in the visible window replaces the input mapping with the default of
        // that kind's current timer. With USB chosen and USBTimerIndex 2, for example, the mapping
        // becomes USBTimers[2].DefaultMapping. An index outside its table leaves the mapping
        // unchanged, and so does a call while the window is hidden.
        if (showing) {
            if (TimingData.SerialLAN == 2 && USBTimersTable::InRange(TimingData.USBTimerIndex))
                TimingData.TimerMapping = USBTimers[TimingData.USBTimerIndex].DefaultMapping;
            else if (TimingData.SerialLAN == 1 && LANTimersTable::InRange(TimingData.LANTimerIndex))
                TimingData.TimerMapping = LANTimers[TimingData.LANTimerIndex].DefaultMapping;
            else if (TimingData.SerialLAN == 0 && ExternalTimersTable::InRange(TimingData.TimerIndex))
                TimingData.TimerMapping = ExternalTimers[TimingData.TimerIndex].DefaultMapping;
        }
        // This works out the visibility flags inside the controller, and ShowControllerValues only
        // copies them, so the two calls cannot change places.
        Ports.UpdateTimerPrinterControls();
        ShowControllerValues();
        // What the LAN timer sent while another kind was chosen waited for
        // it (decoded with the LAN timer's mapping).
        if (TimingData.SerialLAN == 1 && Ports.LanLink.BytesWaiting() > 0)
            Ports.ReceiveBytes(1, Ports.LanLink);
    }
    LOG_CATCH(unit, 13108)
}

void TTimingTestForm::MappingButtonRule()
{
    // The :: selects the free function of the same name, which holds the rule itself. The result
    // is also stored in Ports, because ShowControllerValues sets the button from there and would
    // otherwise bring back the earlier state.
    Ports.MappingButtonEnabled = ::MappingButtonRule(TimingData);
    MappingButton->setEnabled(Ports.MappingButtonEnabled);
}

// The one options button does different work by timer type: 1, 2 and 15 open the printing box
// options, 17 opens its own options, and 6 and 7 offer a change of baud rate. Any other type does
// nothing.
void TTimingTestForm::PTBOptionsButtonClick()
{
    try {
        const int type = TimingData.TimerIndex;
        if (type == 1 || type == 2 || type == 15) {
            showPtbOptions();
            return;
        }
        if (type == 17) {
            SRT1000OptionsClick();
            return;
        }
        if (type != 6 && type != 7)
            return;
        // The rate is taken from the label, which shows the controller's current value. The
        // question, the command bytes and the closing message are all derived from this one text.
        // Cancel leaves before anything is sent.
        const QString current = TimerBaudLabel->text();
        const QString other = S4OtherBaud(current);
        if (!Prompt().WarningOkCancel(TimerPortTexts::S4BaudQuestion(current, other)))
            return;
        Ports.TimerSerial.WriteText(S4BaudChangeBytes(current));
        Prompt().Information(TimerPortTexts::S4BaudDone(other));
    }
    LOG_CATCH(unit, 13109)
}

void TTimingTestForm::openMappingWindow(int timerNumber)
{
    // On OK the window puts the mapping into the working and the saved
    // set-up and writes the defaults file.
    OpenInputMappingForm(timerNumber, this);
}

void TTimingTestForm::MappingButtonClick()
{
    try {
        openMappingWindow(1);
    }
    LOG_CATCH(unit, 13110)
}

void TTimingTestForm::MappingButton2Click()
{
    try {
        openMappingWindow(2);
    }
    LOG_CATCH(unit, 13111)
}

// Copies the user's choice into the controller before the change handler runs. Port lists show the
// device beside the number, so their value is taken through PortListValue, while for a timer type
// the index itself is the value.
void TTimingTestForm::setTimerPortsFromList(QComboBox* combo, TimerPortController::ChangedList sender)
{
    if (combo == TimerPort)
        Ports.TimerPort = PortListValue(TimerPort);
    else if (combo == TimerType)
        Ports.TimerType = TimerType->currentIndex();
    TimerPortChange(sender);
}

// The sender tells the controller which list was changed; the scoreboard port comes through here
// as well. The display is refreshed afterwards because the controller may have altered more than
// the one field, such as the line labels or the enabled states.
void TTimingTestForm::TimerPortChange(TimerPortController::ChangedList sender)
{
    try {
        Ports.TimerPortChange(sender);
        ShowControllerValues();
    }
    LOG_CATCH(unit, 13112)
}

void TTimingTestForm::TimerPort2Change()
{
    try {
        Ports.TimerPort2Change();
        ShowControllerValues();
    }
    LOG_CATCH(unit, 13113)
}

void TTimingTestForm::TimerType2Change()
{
    try {
        Ports.TimerType2Change();
        ShowControllerValues();
    }
    LOG_CATCH(unit, 13114)
}

void TTimingTestForm::DeviceManagerButtonClick()
{
    try {
        QString text = QStringLiteral("Serial ports of this computer:\r");
        // The list is read anew on each click, so it shows the ports present now and not those
        // found when the window was opened. With the numbering in the help text, a first USB
        // adapter appears as "101  /dev/ttyUSB0".
        const QList<SerialPortEntry> ports = SerialPortList();
        if (ports.isEmpty())
            text += QStringLiteral("\r  (none found)");
        for (const SerialPortEntry& p : ports)
            text += QStringLiteral("\r  ") + QString::number(p.Number) + QStringLiteral("  ") + p.DevicePath;
        text += QStringLiteral(
            "\r\rA port can only be used when your user may open its device\r"
            "(on most systems: as a member of the group 'dialout').");
        Prompt().Information(text);
    }
    LOG_CATCH(unit, 13115)
}

void TTimingTestForm::SerialMissingButtonClick()
{
    try {
        Prompt().Information(serialMissingText);
    }
    LOG_CATCH(unit, 13116)
}

void TTimingTestForm::TimerPrinterCheckBoxClick()
{
    try {
        // The state is kept twice: in the controller for the display and the port handling, and in
        // PeripheralSettings, from which Initialize sets the check box again.
        Ports.TimerPrinterChecked = TimerPrinterCheckBox->isChecked();
        PeripheralSettings().TimerPrintingEnabled = Ports.TimerPrinterChecked;
        Ports.UpdateTimerPrinterControls();
        ShowControllerValues();
    }
    LOG_CATCH(unit, 13117)
}

void TTimingTestForm::TimerPrinterButtonClick()
{
    try {
        const std::optional<QString> text = InputBox(QStringLiteral("Send to Timer Printer"),
                                                     QStringLiteral("To send :"), QStringLiteral("Test Message"));
        // Cancel gives no value and sends nothing. A text accepted with OK is passed on even if it
        // is empty.
        if (text)
            SendToPrinter(*text);
    }
    LOG_CATCH(unit, 13118)
}

void TTimingTestForm::TIMY3GuideButtonClick()
{
    try {
        // The guide may not have been created, in which case the click does nothing. exec() waits
        // until the guide is closed, while the timers of this window go on ticking.
        if (TTIMY3GuideForm* guide = TIMY3GuideForm())
            guide->exec();
    }
    LOG_CATCH(unit, 13119)
}

// The field is tidied before the delays are applied, so what is stored matches what is shown.
// Writing back only a changed text leaves the cursor and undo history of an already tidy field
// alone, and setText does not emit editingFinished, so the handler is not called again by it.
void TTimingTestForm::StartDelayExit(QLineEdit* edit)
{
    try {
        const QString text = DelayEditExitText(edit->text());
        if (text != edit->text())
            edit->setText(text);
        ApplyDelayEdits(TimingData, StartDelay->text(), FinishDelay->text());
    }
    LOG_CATCH(unit, 13120)
}

void TTimingTestForm::PortManagerTimerTimer()
{
    try {
        if (!isVisible())
            return;
        // Stopped during the look at the ports, so a slow one, or one that opens a message, cannot
        // be entered a second time. The next interval then counts from the end of this one.
        PortManagerTimer->stop();
        try {
            Ports.PortManagerTimerTimer();
        }
        // This inner catch lets the restart below happen even if the look at the ports fails. With
        // the outer one alone, a single exception would leave the timer stopped for good.
        LOG_CATCH(unit, 13121)
        PortManagerTimer->start();
    }
    LOG_CATCH(unit, 13122)
}

// Hands the same list to the copies kept here and, if it exists, to the serial log window.
// TimerPortItems is also the list Initialize puts back into the controller. The list boxes
// themselves are filled from Ports.PortItems by ShowControllerValues.
void TTimingTestForm::portItemsChanged(const QStringList& items)
{
    TimerPortItems = items;
    TimerPort2Items = items;
    SBPortItems = items;
    CustomSBPortComboItems = items;
    if (TLogSerialOutputForm* log = LogSerialOutputForm())
        log->ComboBox1Items = items;
    ShowControllerValues();
}

// Copies state one way, from the controller to the widgets, and can be called after any change. A
// value written straight to a widget whose state is held in Ports is lost at the next call, so
// change the controller's field instead.
void TTimingTestForm::ShowControllerValues()
{
    // Setting widgets can lead back here through their signals. The nested call returns at once,
    // and the outer one finishes the display.
    if (showingValues_)
        return;
    showingValues_ = true;
    try {
        const QStringList& items = Ports.PortItems;
        fillPortList(TimerPort, items, Ports.TimerPort);
        fillPortList(TimerPort2, items, Ports.TimerPort2);
        fillPortList(SBPort, items, Ports.SBPort);
        fillPortList(CustomSBPortCombo, items, Ports.CustomSBPortCombo);
        {
            // The type lists are set without signals, so that showing a type is not taken for a
            // change of type.
            const QSignalBlocker b1(TimerType);
            const QSignalBlocker b2(TimerType2);
            TimerType->setCurrentIndex(Ports.TimerType);
            TimerType2->setCurrentIndex(Ports.TimerType2);
        }
        TimerBaudLabel->setText(Ports.TimerLabels.Baud);
        TimerParityLabel->setText(Ports.TimerLabels.Parity);
        TimerBitsLabel->setText(Ports.TimerLabels.Bits);
        TimerStopBitsLabel->setText(Ports.TimerLabels.StopBits);
        Timer2BaudLabel->setText(Ports.Timer2Labels.Baud);
        Timer2ParityLabel->setText(Ports.Timer2Labels.Parity);
        Timer2BitsLabel->setText(Ports.Timer2Labels.Bits);
        Timer2StopBitsLabel->setText(Ports.Timer2Labels.StopBits);
        for (QWidget* w : {static_cast<QWidget*>(TimerType), static_cast<QWidget*>(TimerBaudLabel),
                           static_cast<QWidget*>(TimerParityLabel), static_cast<QWidget*>(TimerBitsLabel),
                           static_cast<QWidget*>(TimerStopBitsLabel)})
            w->setEnabled(Ports.TimerTypeEnabled);
        for (QWidget* w : {static_cast<QWidget*>(TimerType2), static_cast<QWidget*>(Timer2BaudLabel),
                           static_cast<QWidget*>(Timer2ParityLabel), static_cast<QWidget*>(Timer2BitsLabel),
                           static_cast<QWidget*>(Timer2StopBitsLabel)})
            w->setEnabled(Ports.Timer2TypeEnabled);
        MappingButton->setEnabled(Ports.MappingButtonEnabled);
        MappingButton2->setEnabled(Ports.MappingButton2Enabled);
        // Every type the controller enables the button for has its options.
        const bool optionsUsable = Ports.OptionsButtonEnabled;
        for (QPushButton* b : {PTBOptionsButton, PTBOptionsButton2}) {
            // The buttons are created without a text, so an empty caption from the controller
            // falls back to "Options" instead of leaving them blank.
            b->setText(Ports.OptionsButtonCaption.isEmpty() ? QStringLiteral("Options") : Ports.OptionsButtonCaption);
            b->setEnabled(optionsUsable);
        }
        TimerPrinterLabel->setVisible(Ports.TimerPrinterVisible);
        TimerPrinterCheckBox->setVisible(Ports.TimerPrinterVisible);
        TimerPrinterButton->setVisible(Ports.TimerPrinterVisible);
        TimerPrinterButton->setEnabled(Ports.TimerPrinterButtonEnabled);
        // With a LAN timer the printer controls sit below the LAN fields.
        const bool lan = TimingData.SerialLAN == 1;
        // The whole group moves by the same 38 pixels for a LAN timer: the label from 66 to 104,
        // the button from 86 to 124 and the delays from 116 to 154. Change these numbers together,
        // or the rows will overlap.
        TimerPrinterLabel->move(TimerPrinterLabel->x(), lan ? 104 : 66);
        TimerPrinterCheckBox->move(TimerPrinterCheckBox->x(), lan ? 104 : 66);
        TimerPrinterButton->move(TimerPrinterButton->x(), lan ? 124 : 86);
        // The delays keep below the printer controls.
        QWidget* delays = StartDelay->parentWidget();
        delays->move(delays->x(), lan ? 154 : 116);
        // Grows or shrinks the box with its lowest row, as no layout does it. With a strip 25
        // pixels high this gives 116 + 25 + 4 = 145, or 183 with a LAN timer.
        delays->parentWidget()->setMinimumHeight(delays->y() + delays->height() + 4);
        TIMY3GuideButton->setVisible(Ports.TimyGuideVisible);
        ReconfiguringPanel->setVisible(Ports.ReconfiguringVisible);
        showScoreboardPageValues();
    }
    LOG_CATCH(unit, 13123)
    showingValues_ = false;
}

namespace {
// Held outside the form, so it can be set while no form exists. Timer1Timer passes it to the
// controller at each poll.
bool keyPadWindowOpen = false;
}

bool KeyPadWindowOpen() { return keyPadWindowOpen; }
void SetKeyPadWindowOpen(bool open) { keyPadWindowOpen = open; }

TTimingTestForm* TimingTestForm() { return instance; }

// Gives null while no form exists, so callers have to check. The pointer should not be kept:
// SetScoreboardClock replaces the engine, and the form's end destroys it.
ScoreboardEngine* ScoreboardOutput() { return instance ? &instance->Scoreboard() : nullptr; }

ScoreboardClock& TTimingTestForm::OutputClock() { return *scoreboardClock_; }

ScoreboardEngine& TTimingTestForm::Scoreboard() { return *scoreboard_; }

// Passing null goes back to the form's own system clock. A clock passed in is not owned by the
// form and has to outlive its use here. Since the engine is built anew, the steps the constructor
// took for the first one are repeated: the printing box line, the settings and the reset.
void TTimingTestForm::SetScoreboardClock(ScoreboardClock* clock)
{
    scoreboardClock_ = clock ? clock : &systemClock_;
    // The engine keeps its clock; a new one starts from fresh board states.
    scoreboard_ = std::make_unique<ScoreboardEngine>(*scoreboardClock_, &Ports.SBSerial, &Ports.TimerSerial);
    connectPrintingBoxLine();
    SyncScoreboardSettings();
    scoreboard_->ResetScoreboardBoards();
}

// Copies the set-up into the engine, which does not look at TimingData itself. It has to run
// before the engine is checked or reset, and a new scoreboard setting has no effect until it is
// copied here or in syncScoreboardPageSettings.
void TTimingTestForm::SyncScoreboardSettings()
{
    ScoreboardEngineSettings& s = scoreboard_->Settings;
    s.SBSerialPort = TimingData.SBSerialPort;
    s.Baud = TimingData.SBBaud;
    // The freeze time is the saved set-up's: the field's edits count once
    // the window has been closed.
    s.FreezeSeconds = Defaults().TimingData.SBDisplayTime;
    // A board whose type list shows "none" gets nothing: its own port is held
    // closed, and it is not written through the timer's line.
    s.SharesTimerLine = Ports.SBWrittenThroughTimerPort();
    s.TimerType = TimingData.TimerIndex;
    // The engine gets a plain pointer while this form keeps the ownership. Setting it at each sync
    // keeps the engine in step when the form's object is replaced or absent.
    scoreboard_->CustomFeed = customSB_.get();
    ScoreboardOptions& o = scoreboard_->Formats.Options;
    o.Type = TimingData.SBIndex;
    o.AlgeFormat = TimingData.SBAlgeFormat;
    o.TAG980intensity = TimingData.TAG980intensity;
    syncScoreboardPageSettings();
}
