/*
 * Sets the timer's clock and clears its memory over one of two routes. Both buttons first ask
 * whether PtbLink is open and use it if so; otherwise they write a text command to the timer's
 * serial port. The hour and minute start from the computer's clock at each show and can be typed
 * or stepped with the arrows. The dialog keeps only a reference to the port controller, which must
 * therefore outlive it.
 */
#include "timing/devices/PTBOptionsForm.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "core/TextHelpers.h"
#include "timing/devices/input/TimerPorts.h"

namespace {
const QString Unit = QStringLiteral("PTBOptions");

QToolButton* arrowButton(QWidget* parent, Qt::ArrowType arrow, const QString& name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(arrow);
    // While the arrow is held down, clicked is emitted again and again, so the value keeps
    // stepping.
    b->setAutoRepeat(true);
    return b;
}
}  // namespace

// Steps the number and wraps it at both ends. With max 23, "23" up gives 24 and so 0, and "0" down
// gives -1 and so 23. A typed value far above the range also lands on 0: "75" down with max 59
// gives 74, which is still too large.
int PtbWrappedStep(const QString& text, int step, int max)
{
    const int64_t value = StrToInt64Safe(text.trimmed()) + step;
    if (value > max)
        return 0;
    if (value < 0)
        return max;
    // The value now lies in 0..max, so the narrowing cast loses nothing.
    return static_cast<int>(value);
}

TPTBOptionsForm::TPTBOptionsForm(TimerPortController& ports, QWidget* parent) : QDialog(parent), ports_(ports)
{
    setObjectName(QStringLiteral("PTBOptionsForm"));
    setWindowTitle(QStringLiteral("PTB605 / CP705"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    Label = new QLabel(QStringLiteral("Send the time you want to synchronize to, then when an input is received the "
                                      "timer will start from that time."),
                       this);
    Label->setObjectName(QStringLiteral("Label"));
    Label->setWordWrap(true);
    layout->addWidget(Label);

    auto* timeRow = new QHBoxLayout;
    // Digits only, and an empty field is allowed too. It does not check the range, so 99 can be
    // typed. Both fields share this one validator, which the dialog owns.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    // Builds one field with its caption and two arrows. The pointers are passed by reference so
    // that the dialog's own members are filled in.
    auto addEdit = [&](QLineEdit*& edit, QToolButton*& up, QToolButton*& down, const QString& name, const QString& caption,
                       int max) {
        timeRow->addWidget(new QLabel(caption, this));
        edit = new QLineEdit(this);
        edit->setObjectName(name + QStringLiteral("Edit"));
        edit->setValidator(digits);
        edit->setMaxLength(3);
        // The width is measured in the field's own font, so it follows the font size: four digits
        // and a small margin.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        timeRow->addWidget(edit);
        auto* arrows = new QVBoxLayout;
        arrows->setSpacing(0);
        up = arrowButton(this, Qt::UpArrow, name + QStringLiteral("Up"));
        down = arrowButton(this, Qt::DownArrow, name + QStringLiteral("Down"));
        arrows->addWidget(up);
        arrows->addWidget(down);
        timeRow->addLayout(arrows);
        // A local copy of the pointer for the two handlers, which run long after this helper has
        // returned.
        QLineEdit* e = edit;
        connect(up, &QToolButton::clicked, this, [e, max]() { e->setText(QString::number(PtbWrappedStep(e->text(), 1, max))); });
        connect(down, &QToolButton::clicked, this,
                [e, max]() { e->setText(QString::number(PtbWrappedStep(e->text(), -1, max))); });
    };
    addEdit(HourEdit, HourUp, HourDown, QStringLiteral("Hour"), QStringLiteral("Hour"), 23);
    addEdit(MinuteEdit, MinuteUp, MinuteDown, QStringLiteral("Minute"), QStringLiteral("Minute"), 59);
    timeRow->addStretch();
    layout->addLayout(timeRow);

    auto* buttons = new QHBoxLayout;
    SendButton = new QPushButton(QStringLiteral("&Send"), this);
    SendButton->setObjectName(QStringLiteral("SendButton"));
    ClearMemoryButton = new QPushButton(QStringLiteral("&Clear Memory"), this);
    ClearMemoryButton->setObjectName(QStringLiteral("ClearMemoryButton"));
    buttons->addWidget(SendButton);
    buttons->addWidget(ClearMemoryButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    // In a dialog, Enter in a text field would otherwise press an auto-default button and send a
    // command unasked.
    SendButton->setAutoDefault(false);
    ClearMemoryButton->setAutoDefault(false);

    connect(SendButton, &QPushButton::clicked, this, [this]() { SendButtonClick(); });
    connect(ClearMemoryButton, &QPushButton::clicked, this, [this]() { ClearMemoryButtonClick(); });
}

void TPTBOptionsForm::showEvent(QShowEvent* event)
{
    try {
        // Each show replaces what was typed earlier with the current time.
        const QTime now = QTime::currentTime();
        HourEdit->setText(QString::number(now.hour()));
        MinuteEdit->setText(QString::number(now.minute()));
    }
    LOG_CATCH(Unit, 1)
    QDialog::showEvent(event);
}

void TPTBOptionsForm::ClearMemoryButtonClick()
{
    try {
        // An open link has its own call for this; the serial route takes a one-letter command.
        if (ports_.PtbLink.IsOpen())
            ports_.PtbLink.ClearMemory();
        else
            ports_.TimerSerial.WriteText(QByteArrayLiteral("C"));
    }
    LOG_CATCH(Unit, 2)
}

void TPTBOptionsForm::SendButtonClick()
{
    try {
        // The date is not asked for: the computer's present date goes along with the time entered.
        const QDate today = QDate::currentDate();
        // The 64-bit values are passed on unreduced, so the conversion below judges the number
        // that was entered.
        const int64_t hour = StrToInt64Safe(HourEdit->text());
        const int64_t minute = StrToInt64Safe(MinuteEdit->text());
        if (ports_.PtbLink.IsOpen()) {
            const std::optional<PtbDateTimeRecord> record = PtbDateTimeRecordFor(today, hour, minute);
            // No record means that the time could not be converted; it is logged and nothing is
            // sent.
            if (!record) {
                LogError(Unit, 3, QStringLiteral("Time value out of range: %1:%2").arg(hour).arg(minute));
                return;
            }
            ports_.PtbLink.SetDateTime(*record);
            // Ends here so that the time is not sent over the serial port as well.
            return;
        }
        // The encoding uses one byte per character, so the size below is the number of bytes to be
        // sent.
        const QByteArray command = EncodeCp1252(PtbBdmyCommand(today, hour, minute));
        // The command goes out whole or not at all. The comparison is strict: a command of 20
        // bytes needs at least 21 bytes of free space.
        if (command.size() < ports_.TimerSerial.FreeWriteSpace())
            ports_.TimerSerial.WriteText(command);
    }
    LOG_CATCH(Unit, 4)
}
