/*
 * Lets the user pick the number of timer units and a serial port and start the units, or give up
 * on the timer. The window keeps no settings of its own: port and timer type go straight into the
 * set-up window's Ports and TimingData, and the unit count into the peripheral settings.
 * Initialisation runs synchronously through the set-up window's link, and OK becomes available
 * once that reports the units as running. Handlers reach the set-up window through a helper that
 * throws when it is missing, inside their own try blocks.
 */
#include "timing/devices/SummitSRT1000Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "platform/SRT1000Library.h"
#include "timing/devices/TimingLogForm.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/TimerPorts.h"

namespace {
const QString unit = QStringLiteral("SummitSRT1000");
TSummitSRT1000Form* instance = nullptr;

QStringList oneToNine()
{
    QStringList items;
    for (int i = 1; i <= 9; ++i)
        items << QString::number(i);
    return items;
}

// A list that is not editable selects its first entry when it is filled, so both boxes start at
// "1" until FormShow sets them.
QComboBox* pickOnlyCombo(const QString& name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    c->addItems(oneToNine());
    return c;
}

// The set-up window the units' settings belong to; its absence is a fault of
// the program's start-up.
TTimingTestForm& setUpWindow()
{
    TTimingTestForm* form = TimingTestForm();
    // Throwing spares the callers a null check: each calls this inside its try block, and nothing
    // after the call runs.
    if (!form)
        throw EProgramError(QStringLiteral("The timing set-up window does not exist"));
    return *form;
}
}  // namespace

TSummitSRT1000Form::TSummitSRT1000Form(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SummitSRT1000Form"));
    setWindowTitle(QStringLiteral("Summit Systems SRT1000"));
    setModal(true);
    instance = this;

    TitleLabel = new QLabel(QStringLiteral("Initialize Summit Systems SRT1000 Timer(s)"), this);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    QFont big = TitleLabel->font();
    big.setBold(true);
    TitleLabel->setFont(big);
    NumberOfTimersCombo = pickOnlyCombo(QStringLiteral("NumberOfTimersCombo"), this);
    SerialPortCombo = pickOnlyCombo(QStringLiteral("SerialPortCombo"), this);
    ResetTimersCheckBox = new QCheckBox(QStringLiteral("Reset Timers"), this);
    ResetTimersCheckBox->setObjectName(QStringLiteral("ResetTimersCheckBox"));
    ResetTimersCheckBox->setChecked(true);
    ResetNoteLabel = new QLabel(QStringLiteral("'Reset Timers' will clear the timer(s) and sync them to 0. Use the "
                                               "option on the 'Setup and Test' screen to sync to any other time."),
                                this);
    ResetNoteLabel->setObjectName(QStringLiteral("ResetNoteLabel"));
    ResetNoteLabel->setWordWrap(true);
    InitializeButton = new QPushButton(QStringLiteral("Initialize SRT 1000 Timer(s)"), this);
    InitializeButton->setObjectName(QStringLiteral("InitializeButton"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // Stays disabled until InitializeButtonClick has brought the units up.
    OKButton->setEnabled(false);
    NoTimerButton = new QPushButton(QStringLiteral("No Timer or Different Timer"), this);
    NoTimerButton->setObjectName(QStringLiteral("NoTimerButton"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TitleLabel);
    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(QStringLiteral("Number of Devices (Timers)"), this), 0, 0);
    grid->addWidget(NumberOfTimersCombo, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Serial Port"), this), 1, 0);
    grid->addWidget(SerialPortCombo, 1, 1);
    layout->addLayout(grid);
    layout->addWidget(ResetTimersCheckBox);
    layout->addWidget(ResetNoteLabel);
    layout->addWidget(InitializeButton);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(NoTimerButton);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    layout->addLayout(buttons);
    resize(420, 260);

    // The activated signal comes from a choice by the user and not from setCurrentIndex. FormShow
    // can therefore set the box without the port being written back to the set-up window.
    connect(SerialPortCombo, &QComboBox::activated, this, [this]() { SerialPortComboChange(); });
    connect(InitializeButton, &QPushButton::clicked, this, [this]() { InitializeButtonClick(); });
    connect(OKButton, &QPushButton::clicked, this, [this]() { OKButtonClick(); });
    connect(NoTimerButton, &QPushButton::clicked, this, [this]() { NoTimerButtonClick(); });
}

TSummitSRT1000Form::~TSummitSRT1000Form()
{
    // Clears the pointer just when it still refers to this window and not to one created later.
    if (instance == this)
        instance = nullptr;
}

void TSummitSRT1000Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// A saved count that is not among "1" to "9" leaves the count box at its present choice.
void TSummitSRT1000Form::FormShow()
{
    try {
        setWindowTitle(QStringLiteral("Tindrel, ") + AboutVersionText());
        // The number of units saved last time (the defaults file keeps it).
        if (const int saved = NumberOfTimersCombo->findText(PeripheralSettings().SRTNumDevices.trimmed()); saved >= 0)
            NumberOfTimersCombo->setCurrentIndex(saved);
        // A port outside "1".."9" leaves the box empty; the units still get
        // the set-up window's port.
        SerialPortCombo->setCurrentIndex(SerialPortCombo->findText(setUpWindow().Ports.TimerPort));
    }
    LOG_CATCH(unit, 13521)
}

void TSummitSRT1000Form::SerialPortComboChange()
{
    try {
        // An empty box has no port to store; going on would overwrite the timer port with an empty
        // text.
        if (SerialPortCombo->currentIndex() < 0)
            return;
        TTimingTestForm& setUp = setUpWindow();
        const QString port = SerialPortCombo->currentText();
        // The port is kept twice, as text in Ports and as a number in TimingData. Both are set
        // before the set-up window is told to show its values, so that they agree: picking "3"
        // stores "3" and its number.
        setUp.Ports.TimerPort = port;
        setUp.TimingData.TimerSerialPort = static_cast<int8_t>(PortNumberOfText(port));
        setUp.ShowControllerValues();
    }
    LOG_CATCH(unit, 13522)
}

void TSummitSRT1000Form::InitializeButtonClick()
{
    try {
        TTimingTestForm& setUp = setUpWindow();
        // Checked before anything is stored, so without the library the saved unit count stays as
        // it was.
        if (!SrtTimerLibrary().available()) {
            Prompt().Warning(SrtLibraryNotAvailableText);
            return;
        }
        const int units = NumberOfTimersCombo->currentText().toInt();
        // Saved before the run, so the count is remembered even when the initialisation does not
        // succeed.
        PeripheralSettings().SRTNumDevices = NumberOfTimersCombo->currentText();
        // Taken from the set-up window and not from the box, which is empty for a port outside its
        // list. A port picked here is already there, put in by SerialPortComboChange.
        const int port = PortNumberOfText(setUp.Ports.TimerPort);
        // Each step's caption is painted at once: the steps do not return to
        // the event loop.
        const bool running = setUp.Ports.SrtLink.RunInitialization(units, port, ResetTimersCheckBox->isChecked(),
                                                                   [this](const QString& caption) {
                                                                       InitializeButton->setText(caption);
                                                                       InitializeButton->repaint();
                                                                   });
        // If the units are not running, both buttons stay as they were, and the user can
        // initialise again.
        if (running) {
            OKButton->setEnabled(true);
            // With the units running, this window no longer offers to set their timer to none.
            NoTimerButton->setEnabled(false);
        }
    }
    LOG_CATCH(unit, 13523)
}

void TSummitSRT1000Form::NoTimerButtonClick()
{
    try {
        TTimingTestForm& setUp = setUpWindow();
        // The timer is described in two places, Ports and TimingData, and each has a port and a
        // type or index. All four values change together, or the two would disagree about whether
        // there is a timer.
        setUp.Ports.TimerPort = QStringLiteral("none");
        setUp.Ports.TimerType = 0;
        setUp.TimingData.TimerIndex = 0;
        setUp.TimingData.TimerSerialPort = 0;
        setUp.ShowControllerValues();
        Prompt().Information(SRT1000NoTimerText);
        // Ends the modal call with Rejected, where OK ends it with Accepted, so a caller can tell
        // the two apart. The values above are stored in either case and are not undone by the
        // rejection.
        reject();
    }
    LOG_CATCH(unit, 13524)
}

// Has nothing to save: the port was stored when it was picked and the unit count when the units
// were initialised.
void TSummitSRT1000Form::OKButtonClick()
{
    try {
        accept();
    }
    LOG_CATCH(unit, 13525)
}

TSummitSRT1000Form* SummitSRT1000Form() { return instance; }
