// The set-up window's USB panel: the ALGE Timy on USB.
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/ErrorLog.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/TimyWebLinks.h"
#include "timing/devices/USBTimyForm.h"
#include "timing/devices/input/LanUsbTimerTypes.h"

namespace {
const QString unit = QStringLiteral("TimingTest");
}

void TTimingTestForm::BuildUSBPanel()
{
    // The cast gives nullptr when the panel has no layout or one that is not a box. The controls
    // are still made then, as children of the panel, so the other methods can use their pointers.
    auto* row = qobject_cast<QBoxLayout*>(TimerUSBPanel->layout());
    USBTimyStatusLabel = new QLabel(UsbTimyTexts::StatusNotConnected, TimerUSBPanel);
    USBTimyStatusLabel->setObjectName(QStringLiteral("USBTimyStatusLabel"));
    USBTimyStatusLabel->setVisible(false);
    USBTimyControl = new QPushButton(QStringLiteral("Timy Control"), TimerUSBPanel);
    USBTimyControl->setObjectName(QStringLiteral("USBTimyControl"));
    USBTimyControl->setVisible(false);
    // The "#" target is a dummy that only makes the text clickable. The real address is looked up
    // at the click, in Label39Click.
    Label39 = new QLabel(QStringLiteral("Timy3 help: <a href=\"#\">Click Here</a>"), TimerUSBPanel);
    Label39->setObjectName(QStringLiteral("Label39"));
    Label39->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    if (row) {
        row->addWidget(USBTimyStatusLabel);
        row->addWidget(USBTimyControl);
        row->addWidget(Label39);
    }
    // The activated signal comes from the user's choice only, so code that sets the index does not
    // run USBTimerTypeChange. Picking the same entry again does.
    connect(USBTimerType, &QComboBox::activated, this, [this]() { USBTimerTypeChange(); });
    connect(USBTimyControl, &QPushButton::clicked, this, [this]() { USBTimyControlClick(); });
    connect(Label39, &QLabel::linkActivated, this, [this]() { Label39Click(); });
    connect(&Ports.UsbLink, &UsbTimyLink::ConnectionChanged, this, [this]() { ShowUSBTimyStatus(); });
}

void TTimingTestForm::ShowUSBTimyStatus()
{
    try {
        USBTimyStatusLabel->setText(Ports.UsbLink.StatusText());
    }
    LOG_CATCH(unit, 13381)
}

// Takes over the chosen type together with its default mapping, which replaces the mapping held
// until then. An index outside the table, such as -1 for no selection, changes nothing. The index
// must be stored before SetUSBTimerStuff, which reads it from TimingData.
void TTimingTestForm::USBTimerTypeChange()
{
    try {
        const int index = USBTimerType->currentIndex();
        if (!USBTimersTable::InRange(index))
            return;
        TimingData.USBTimerIndex = index;
        TimingData.TimerMapping = USBTimers[index].DefaultMapping;
        SetUSBTimerStuff();
        MappingButtonRule();
        Ports.UpdateTimerPrinterControls();
        ShowControllerValues();
    }
    LOG_CATCH(unit, 13382)
}

// Derives what is visible from the stored index: 0 hides the status and the control button, 1
// shows both, 2 shows the status alone. The guide button also depends on the serial side: type 14
// on port 3 shows it, on port 0 it does not.
void TTimingTestForm::SetUSBTimerStuff()
{
    try {
        USBTimyStatusLabel->setVisible(TimingData.USBTimerIndex > 0);
        USBTimyControl->setVisible(TimingData.USBTimerIndex == 1);
        // The guide button: an ALGE Timy is the active timer, on serial (type
        // 14 on a port) or on USB (the Timy chosen).
        Ports.TimyGuideVisible =
            (TimerSerialRadio->isChecked() && TimingData.TimerSerialPort > 0 && TimingData.TimerIndex == 14) ||
            (TimerUSBRadio->isChecked() && USBTimerType->currentText() != QLatin1String("none") &&
             TimingData.USBTimerIndex == 1);
        TIMY3GuideButton->setVisible(Ports.TimyGuideVisible);
        ShowUSBTimyStatus();
    }
    LOG_CATCH(unit, 13383)
}

void TTimingTestForm::USBTimyControlClick()
{
    try {
        if (TUSBTimyForm* window = USBTimyForm()) {
            window->exec();
            return;
        }
        // Start-up makes the window; without it, one for this showing.
        TUSBTimyForm window(this, &Ports.UsbLink);
        // This window gets the form's own link, so it shows the same connection. exec() returns
        // only once the window is closed, so a local object lives long enough.
        window.exec();
    }
    LOG_CATCH(unit, 13384)
}

void TTimingTestForm::Label39Click()
{
    try {
        OpenTimyWebPage(TimyLinkAddress(TimyWebLinks::Timy3HelpSetting, TimyWebLinks::BuiltInTimy3Help));
    }
    LOG_CATCH(unit, 13385)
}

// The radio button's state and the index are handed over with each tick, not tested here, so the
// link also learns when USB is not chosen.
void TTimingTestForm::LANUSBTimerTimer()
{
    try {
        // The USB step: a plugged-in Timy opens within a second while USB
        // and the Timy are chosen (the LAN timer's lines arrive by themselves).
        if (TimingData.SerialLAN == 2)
            Ports.UsbLink.AutoOpenTick(TimerUSBRadio->isChecked(), TimingData.USBTimerIndex);
    }
    LOG_CATCH(unit, 13386)
}
