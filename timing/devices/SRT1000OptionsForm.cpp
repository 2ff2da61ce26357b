/*
 * Sends a clock time to the SRT units through the link owned by the timing set-up window. Each
 * showing presets the hour and minute from Clock; Send passes the edited values, while the sync
 * button passes no text at all. The link is looked up at each click, so the set-up window must
 * exist by then but not when this form is built. A missing window becomes an exception that the
 * click handler logs.
 */
#include "timing/devices/SRT1000OptionsForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/ErrorLog.h"
#include "timing/devices/TimingTestForm.h"

namespace {
const QString unit = QStringLiteral("SRT1000Options");
TSRT1000OptionsForm* instance = nullptr;

// Wrapping joins the ends of the range: one step up from 23 gives 0, and one step down from 0
// gives 23 for the hours or 59 for the minutes.
QSpinBox* wrappingEdit(const QString& name, int maximum, QWidget* parent)
{
    auto* e = new QSpinBox(parent);
    e->setObjectName(name);
    e->setRange(0, maximum);
    e->setWrapping(true);
    return e;
}

// Throws instead of returning a null pointer, so callers can use the reference directly but must
// call it inside their try block. The reference belongs to the set-up window and should not be
// kept.
Srt1000Link& unitsLink()
{
    TTimingTestForm* form = TimingTestForm();
    if (!form)
        throw EProgramError(QStringLiteral("The timing set-up window does not exist"));
    return form->Ports.SrtLink;
}
}  // namespace

TSRT1000OptionsForm::TSRT1000OptionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SRT1000OptionsForm"));
    setWindowTitle(QStringLiteral("SRT 1000 Options"));
    setModal(true);
    instance = this;
    // The time source can be replaced after construction; FormShow reads it at the next showing.
    Clock = []() { return QTime::currentTime(); };

    HourEdit = wrappingEdit(QStringLiteral("HourEdit"), 23, this);
    MinuteEdit = wrappingEdit(QStringLiteral("MinuteEdit"), 59, this);
    SendButton = new QPushButton(QStringLiteral("&Send"), this);
    SendButton->setObjectName(QStringLiteral("SendButton"));
    SyncToComputerButton = new QPushButton(QStringLiteral("Sync to Computer Time"), this);
    SyncToComputerButton->setObjectName(QStringLiteral("SyncToComputerButton"));
    OKButton = new QPushButton(QStringLiteral("&OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(QStringLiteral("Hour"), this), 0, 0);
    grid->addWidget(HourEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Minute"), this), 1, 0);
    grid->addWidget(MinuteEdit, 1, 1);
    grid->addWidget(SendButton, 0, 2, 2, 1);
    layout->addLayout(grid);
    layout->addWidget(SyncToComputerButton);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(OKButton);
    layout->addLayout(buttons);

    connect(SendButton, &QPushButton::clicked, this, [this]() { SendButtonClick(); });
    connect(SyncToComputerButton, &QPushButton::clicked, this, [this]() { SyncToComputerButtonClick(); });
    connect(OKButton, &QPushButton::clicked, this, [this]() { OKButtonClick(); });
}

TSRT1000OptionsForm::~TSRT1000OptionsForm()
{
    // Clears the pointer only if it still refers to this form, so a later instance stays
    // registered.
    if (instance == this)
        instance = nullptr;
}

void TSRT1000OptionsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TSRT1000OptionsForm::FormShow()
{
    try {
        // Read once for both edits. Two readings around 7:59 and 8:00 could combine into 7:00. An
        // unset Clock falls back to the system time.
        const QTime now = Clock ? Clock() : QTime::currentTime();
        HourEdit->setValue(now.hour());
        MinuteEdit->setValue(now.minute());
    }
    LOG_CATCH(unit, 13531)
}

void TSRT1000OptionsForm::SendButtonClick()
{
    try {
        // Unpadded: hour 7, minute 5 is "7:5:00".
        unitsLink().SyncTimers(1, QString::number(HourEdit->value()) + QLatin1Char(':') +
                                      QString::number(MinuteEdit->value()) + QStringLiteral(":00"));
    }
    LOG_CATCH(unit, 13532)
}

void TSRT1000OptionsForm::SyncToComputerButtonClick()
{
    try {
        // The hour and minute edits play no part here, so changes typed into them are not sent.
        unitsLink().SyncTimers(0, QString());
    }
    LOG_CATCH(unit, 13533)
}

void TSRT1000OptionsForm::OKButtonClick()
{
    try {
        // Closes without sending; edited values reach the units only through Send.
        accept();
    }
    LOG_CATCH(unit, 13534)
}

TSRT1000OptionsForm* SRT1000OptionsForm() { return instance; }
