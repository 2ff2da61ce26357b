/*
 * Lets the user pick the port for the timing log and ties the window to the program's log port. A
 * choice in the list goes to ComboBox1Change, which passes it to the port and then reads
 * SerialPortForLog to learn whether it was taken. Each show rebuilds the list from ComboBox1Items
 * and that setting, so changed items appear at the next show. The constructor also publishes a
 * test for an open port, which the destructor withdraws.
 */
#include "timing/devices/LogSerialOutputForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "scoring/SmallHelpers.h"
#include "timing/devices/PortListItems.h"
#include "timing/devices/input/TimingLogPort.h"

namespace {
const QString Unit = QStringLiteral("TimingLogToSerial");

TLogSerialOutputForm* instance = nullptr;
}  // namespace

TLogSerialOutputForm::TLogSerialOutputForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LogSerialOutputForm"));
    setWindowTitle(QStringLiteral("Timing Log to Serial Port"));

    Label1 = new QLabel(QStringLiteral("Data will be sent at 9600 N81"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Typing never changes the port: only a choice from the list does.
    ComboBox1->installEventFilter(this);
    USCSACheckBox = new QCheckBox(QStringLiteral("Use for USCSA data output for video"), this);
    USCSACheckBox->setObjectName(QStringLiteral("USCSACheckBox"));
    USCSACheckBox->setVisible(false);
    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ComboBox1);
    layout->addWidget(Label1);
    layout->addWidget(USCSACheckBox);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);

    // Only a user's choice emits activated, so refilling the list from code does not choose a port
    // again.
    connect(ComboBox1, &QComboBox::activated, this,
            [this](int index) { ComboBox1Change(PortListValue(ComboBox1, index)); });
    // clicked does not fire for setChecked, so showing the stored state in showEvent does not
    // write it back.
    connect(USCSACheckBox, &QCheckBox::clicked, this, [](bool checked) { SetUSCSAVideoOutput(checked); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

    // The function captures nothing of this window; it asks the shared port each time it is
    // called.
    LogSerialVideoView().LogSerialPortOpen = [] { return LogSerialPort().IsOpen(); };
    instance = this;
}

TLogSerialOutputForm::~TLogSerialOutputForm()
{
    // Only the published window closes the port. An older window destroyed after a newer one was
    // made leaves the port and the open test alone.
    if (instance == this) {
        instance = nullptr;
        // The port stays open until the program ends, when this window goes.
        LogSerialPort().Close();
        LogSerialVideoView().LogSerialPortOpen = nullptr;
    }
}

// The list is not touched here; it picks up the new port at the next show.
void TLogSerialOutputForm::OpenLogSerialPort(int port) { LogSerialPort().OpenLogSerialPort(port); }

void TLogSerialOutputForm::ComboBox1Change(const QString& itemText)
{
    try {
        LogSerialPort().ChoosePort(itemText);
        // A refused port puts the box back on "none".
        if (PeripheralSettings().SerialPortForLog == 0)
            FillPortList(ComboBox1, ComboBox1Items.isEmpty() ? QStringList{QStringLiteral("none")} : ComboBox1Items,
                         QStringLiteral("none"));
    }
    LOG_CATCH(Unit, 103)
}

void TLogSerialOutputForm::ShowUSCSACheckBox(bool shown)
{
    try {
        // Lasts until the next show event, which works out the visibility again.
        USCSACheckBox->setVisible(shown);
    }
    LOG_CATCH(Unit, 101)
}

void TLogSerialOutputForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        const int port = PeripheralSettings().SerialPortForLog;
        const QString current = port == 0 ? QStringLiteral("none") : QString::number(port);
        // Works on a copy, so ComboBox1Items keeps its contents. A set port that is not in the
        // list is appended: with "none", 1 and 2 listed and port 4 set, the box offers "none", 1,
        // 2 and 4, with 4 selected.
        QStringList items = ComboBox1Items;
        if (!items.contains(current))
            items << current;
        FillPortList(ComboBox1, items, current);
        USCSACheckBox->setChecked(USCSAVideoOutput());
        // The box belongs to collegiate events only.
        const int sex = Race().CurrentSex;
        // The sex is tested first, so CurrentHalf() is called only when it is 1 or 2.
        USCSACheckBox->setVisible((sex == 1 || sex == 2) && CurrentHalf().NonComp.Header.USCSAEvent);
    }
    LOG_CATCH(Unit, 102)
}

bool TLogSerialOutputForm::eventFilter(QObject* watched, QEvent* event)
{
    // Key releases are stopped as well as presses, but for the port box only; the other widgets
    // keep their keys.
    if (watched == ComboBox1 && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return true;
    return QDialog::eventFilter(watched, event);
}

TLogSerialOutputForm* LogSerialOutputForm() { return instance; }
