// The set-up window's LAN panel: the LAN timer's type and address, the
// connection's state, "Connect", "Change IP" and the CP 540's note.
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/LanTimerLines.h"
#include "timing/devices/input/LanUsbTimerTypes.h"

namespace {
// Passed to each LOG_CATCH below with a number that differs from handler to handler, so an entry
// can be traced to one of them.
const QString unit = QStringLiteral("TimingTest");

// The line breaks are bare carriage returns, and a doubled one leaves an empty line. Keep to that
// when adding text, since the string goes to the prompt in one piece.
const QString lanInfoText = QStringLiteral(
    "TAG Heuer CP 540\r\r"
    "The data from the 540 can be obtained via a LAN. Plug the Ethernet\r"
    "cable into your LAN and there should be almost nothing left to do!\r"
    "There is a small range of IP addresses that can be set for the 540\r"
    "(via the Parameters menu in the 540), with the default being:\r"
    "192.168.1.50\r"
    "If you change the IP setting in the timer you will need to change\r"
    "the IP listed on this screen to match.\r"
    "Once you see 'Connected' on this screen you should be ready to go\r"
    "but always check you are receiving data to be sure.\r\r"
    "Note:\r"
    "- The Ethernet option in the 540 is always 'off' when it starts.\r"
    "  So whenever you start the timer you will need to turn it on if\r"
    "  communicating via LAN.\r"
    "- Some routers may not use the 192.168.1.xxx range of addresses.\r"
    "  The default range or the mask may need to be changed in the\r"
    "  settings for the router.");

// Any state but NotConnected counts, so an attempt still under way is treated like a finished
// connection: it blocks a second "Connect" and is closed before the type or address changes.
bool connectedOrConnecting(const LanTimerLink& link)
{
    return link.ConnectionState() != LanTimerLink::State::NotConnected;
}
}  // namespace

void TTimingTestForm::buildLanPanel()
{
    auto* lp = new QGridLayout(TimerLANPanel);
    LANTimerType = new QComboBox(TimerLANPanel);
    LANTimerType->setObjectName(QStringLiteral("LANTimerType"));
    LANTimerType->setEditable(false);
    LANTimerType->setFocusPolicy(Qt::ClickFocus);
    LANTimerType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The list must keep the order of LANTimers: LANTimerTypeChange uses the chosen row directly
    // as the index into that table.
    LANTimerType->addItems(LANTimerTypeListItems());
    lp->addWidget(new QLabel(QStringLiteral("LAN Timer"), TimerLANPanel), 0, 0);
    lp->addWidget(LANTimerType, 0, 1, 1, 3);

    lp->addWidget(new QLabel(QStringLiteral("IP Address:"), TimerLANPanel), 1, 0);
    LANTimerIPLabel = new QLabel(TimerLANPanel);
    LANTimerIPLabel->setObjectName(QStringLiteral("LANTimerIPLabel"));
    LANTimerIPLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lp->addWidget(LANTimerIPLabel, 1, 1);
    ChangeIPButton = new QPushButton(QStringLiteral("Change IP"), TimerLANPanel);
    ChangeIPButton->setObjectName(QStringLiteral("ChangeIPButton"));
    lp->addWidget(ChangeIPButton, 1, 2);

    lp->addWidget(new QLabel(QStringLiteral("Status:"), TimerLANPanel), 2, 0);
    // The first text is read from the link itself, because StateChanged reports later changes and
    // not the state the link is already in.
    LANTimerStatusLabel = new QLabel(LanTimerLink::StateText(Ports.LanLink.ConnectionState()), TimerLANPanel);
    LANTimerStatusLabel->setObjectName(QStringLiteral("LANTimerStatusLabel"));
    lp->addWidget(LANTimerStatusLabel, 2, 1);
    LANConnectButton = new QPushButton(QStringLiteral("Connect"), TimerLANPanel);
    LANConnectButton->setObjectName(QStringLiteral("LANConnectButton"));
    lp->addWidget(LANConnectButton, 2, 2);

    LANInfoButton = new QPushButton(QStringLiteral("TAG Heuer CP 540"), TimerLANPanel);
    LANInfoButton->setObjectName(QStringLiteral("LANInfoButton"));
    LANInfoButton->setVisible(false);
    lp->addWidget(LANInfoButton, 1, 3);
    // Column 4 holds no widget. Giving it the stretch lets it take the spare width, so the
    // controls stay together at the left.
    lp->setColumnStretch(4, 1);

    // activated comes from a user's choice and not from setCurrentIndex, so code can set the list
    // without closing the link. It also comes when the same row is picked again, which puts the
    // type's defaults back.
    connect(LANTimerType, &QComboBox::activated, this, [this]() { LANTimerTypeChange(); });
    connect(LANConnectButton, &QPushButton::clicked, this, [this]() { LANConnectButtonClick(); });
    connect(ChangeIPButton, &QPushButton::clicked, this, [this]() { ChangeIPButtonClick(); });
    connect(LANInfoButton, &QPushButton::clicked, this, [this]() { LANInfoButtonClick(); });
    connect(&Ports.LanLink, &LanTimerLink::StateChanged, this, [this](LanTimerLink::State state) {
        try {
            LANTimerStatusLabel->setText(LanTimerLink::StateText(state));
        }
        LOG_CATCH(unit, 13263)
    });
}

void TTimingTestForm::LANTimerTypeChange()
{
    try {
        // The link still points at the old type's address, so it is closed before the settings
        // change. This happens even if the index then proves out of range.
        if (connectedOrConnecting(Ports.LanLink))
            Ports.LanLink.Close();
        const int index = LANTimerType->currentIndex();
        // currentIndex is -1 while nothing is chosen, and the table must not be read with that.
        if (!LANTimersTable::InRange(index))
            return;
        TimingData.LANTimerIndex = index;
        // The leading :: is needed: inside this class the plain name LANTimerType means the combo
        // box, not the table's type.
        const ::LANTimerType& type = LANTimers[index];
        // The type's defaults replace mapping, address and port together, so an address entered
        // with "Change IP" must be entered again after a type change.
        TimingData.TimerMapping = type.DefaultMapping;
        TimingData.LANTimerIP = type.DefaultIP;
        TimingData.LANTimerPort = type.Port;
        LANTimerIPLabel->setText(TimingData.LANTimerIP);
        // These are row numbers in LANTimers. If rows are added or moved there, this test must
        // follow.
        LANInfoButton->setVisible(index == 1 || index == 2);
        MappingButtonRule();
        // Whether the timer prints follows the type (a CP 540 does).
        Ports.UpdateTimerPrinterControls();
        ShowControllerValues();
    }
    LOG_CATCH(unit, 13264)
}

void TTimingTestForm::LANConnectButtonClick()
{
    try {
        // A second "Connect" while connecting (or connected) is ignored.
        if (connectedOrConnecting(Ports.LanLink))
            return;
        const int32_t port = TimingData.LANTimerPort;
        // The stored port is wider than quint16, and a plain cast would wrap: 70000 would become
        // 4464. Values outside 0 to 65535 are passed as 0 instead.
        Ports.LanLink.SetTarget(TimingData.LANTimerIP, port >= 0 && port <= 65535 ? static_cast<quint16>(port) : 0);
        // A new connection starts without the last one's unfinished line.
        Ports.LanLines.Clear();
        Ports.LanLink.Open();
    }
    LOG_CATCH(unit, 13265)
}

void TTimingTestForm::ChangeIPButtonClick()
{
    try {
        // Starts as the present address, so the user edits it rather than typing it anew.
        QString answer = TimingData.LANTimerIP;
        // Cancel changes nothing (and leaves the connection alone).
        if (!Prompt().InputQuery(QStringLiteral("LAN Timer"), QStringLiteral("Enter IP Address of Timer"), answer))
            return;
        const LanTimerIPCheck check = CheckLanTimerIP(answer);
        if (!check.Ok) {
            Prompt().Error(check.Error);
            return;
        }
        // The address already in use: nothing to change either.
        const LanTimerIPCheck current = CheckLanTimerIP(TimingData.LANTimerIP);
        // Both addresses go through the same check before they are compared. If the stored one
        // fails it, the new address is taken without comparison.
        if (current.Ok && current.Address == check.Address)
            return;
        // Closed only once the new address is accepted, so a rejected or unchanged entry leaves a
        // running connection alone. Nothing reconnects here; the user presses "Connect" again.
        if (connectedOrConnecting(Ports.LanLink))
            Ports.LanLink.Close();
        TimingData.LANTimerIP = check.Address;
        LANTimerIPLabel->setText(TimingData.LANTimerIP);
    }
    LOG_CATCH(unit, 13266)
}

void TTimingTestForm::LANInfoButtonClick()
{
    try {
        Prompt().Information(lanInfoText);
    }
    LOG_CATCH(unit, 13267)
}
