/*
 * Collects a first start time, an interval and a group size, and on OK writes published start
 * times for FirstComp..LastComp of the current half. Each time field is parsed when focus leaves
 * it, into StartTime and CustomInterval; BitBtn1Click calculates with those values and uses the
 * texts of the time fields just for its empty checks and the confirmation. The event filter holds
 * typing to digits and separators. OK runs BitBtn1Click rather than accept directly, so a refusal
 * leaves the dialog open with nothing written.
 */
#include "competitors/AssignedStartForm.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "competitors/logic/StartTimes.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"

namespace {
const QString unit = QStringLiteral("AssignedStarts.pas");
const QString timeHint = QStringLiteral(
    "hh:mm:ss.hh,  or in hundredth as hhmmsshh|Time in the format hh:mm:ss.hh,  "
    "or in hundredths as hhmmsshh");

// Keys a field takes: Backspace and the listed characters; every other key
// that would type a character is discarded.
bool KeyAllowed(const QKeyEvent& key, const QString& characters)
{
    // Tested by key code ahead of the text test, so the answer does not depend on what text the
    // platform attaches to Backspace.
    if (key.key() == Qt::Key_Backspace)
        return true;
    const QString text = key.text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return true;  // navigation and editing keys type nothing
    // With the digits as the list, 5 passes and a colon is refused; the time fields list the colon
    // and the point too, so both pass there.
    return text.size() == 1 && characters.contains(text.at(0));
}
}  // namespace

TAssignedStartForm::TAssignedStartForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AssignedStartForm"));
    setWindowTitle(QStringLiteral("Set Published Start Times"));
    auto* layout = new QGridLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral(
        "This sets the published start times of the competitors, for a race where they start one at a time or "
        "in small groups. The time is not used by itself: only when \"Copy Published to Actual Start Time\" "
        "is taken too."));
    layout->addWidget(Memo1, 0, 0, 1, 3);

    layout->addWidget(new QLabel(QStringLiteral("First Competitor Start Time"), this), 1, 0);
    FirstStartTimeEdit = new QLineEdit(this);
    FirstStartTimeEdit->setObjectName(QStringLiteral("FirstStartTimeEdit"));
    FirstStartTimeEdit->setToolTip(timeHint);
    layout->addWidget(FirstStartTimeEdit, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("hh:mm:ss.hh or subset"), this), 1, 2);

    layout->addWidget(new QLabel(QStringLiteral("Number per Interval"), this), 2, 0);
    NumPerInterval = new QLineEdit(QStringLiteral("1"), this);
    NumPerInterval->setObjectName(QStringLiteral("NumPerInterval"));
    layout->addWidget(NumPerInterval, 2, 1);

    layout->addWidget(new QLabel(QStringLiteral("Every"), this), 3, 0);
    auto* every = new QVBoxLayout;
    // All five buttons have the dialog as parent, and Qt makes radio buttons of one parent
    // exclusive, so Custom belongs to the same choice although it sits in a layout of its own.
    Button15 = new QRadioButton(QStringLiteral("15 Seconds"), this);
    Button30 = new QRadioButton(QStringLiteral("30 Seconds"), this);
    Button45 = new QRadioButton(QStringLiteral("45 Seconds"), this);
    Button60 = new QRadioButton(QStringLiteral("Minute"), this);
    ButtonCustom = new QRadioButton(QStringLiteral("Custom"), this);
    Button30->setChecked(true);
    for (QRadioButton* b : {Button15, Button30, Button45, Button60})
        every->addWidget(b);
    auto* custom = new QHBoxLayout;
    custom->addWidget(ButtonCustom);
    CustomTimeEdit = new QLineEdit(this);
    CustomTimeEdit->setObjectName(QStringLiteral("CustomTimeEdit"));
    CustomTimeEdit->setToolTip(timeHint);
    // Hidden to match the 30 second default; ButtonCustomClick brings it up.
    CustomTimeEdit->setVisible(false);
    custom->addWidget(CustomTimeEdit);
    CustomFormatLabel = new QLabel(QStringLiteral("hh:mm:ss.hh or subset"), this);
    custom->addWidget(CustomFormatLabel);
    every->addLayout(custom);
    layout->addLayout(every, 3, 1, 1, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    BitBtn1 = buttons->button(QDialogButtonBox::Ok);
    CancelButton = buttons->button(QDialogButtonBox::Cancel);
    layout->addWidget(buttons, 4, 0, 1, 3);

    // Connected to the button itself, not to the box's accepted signal, because the dialog may
    // close only after the checks in BitBtn1Click have passed.
    connect(BitBtn1, &QPushButton::clicked, this, &TAssignedStartForm::BitBtn1Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonCustom, &QRadioButton::clicked, this, &TAssignedStartForm::ButtonCustomClick);
    // clicked is not raised by setChecked, so code that selects a button itself must also set
    // whether CustomTimeEdit is visible.
    for (QRadioButton* b : {Button15, Button30, Button45, Button60})
        connect(b, &QRadioButton::clicked, this, &TAssignedStartForm::Button15Click);
    for (QLineEdit* e : {FirstStartTimeEdit, CustomTimeEdit, NumPerInterval})
        e->installEventFilter(this);
}

void TAssignedStartForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        // Set at each show so that the title carries the NumComps in force then; the constructor's
        // title has no count.
        setWindowTitle(QStringLiteral("Set Published Start Times (") + QString::number(NumComps) +
                       QStringLiteral(" Competitors)"));
    }
    LOG_CATCH(unit, 1)
}

bool TAssignedStartForm::eventFilter(QObject* watched, QEvent* event)
{
    try {
        if (event->type() == QEvent::KeyPress) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            // True from an event filter swallows the key, hence the negation: an allowed key
            // returns false and goes on to the edit. Just key presses are judged here, so text
            // pasted from the edit's menu is first checked when the field is left.
            if (watched == NumPerInterval)
                return !KeyAllowed(key, QStringLiteral("0123456789"));
            if (watched == FirstStartTimeEdit || watched == CustomTimeEdit)
                return !KeyAllowed(key, QStringLiteral("0123456789.:"));
        } else if (event->type() == QEvent::FocusOut) {
            // The exit handlers run before the edit itself sees the event, which then still
            // reaches it through the base class call at the end.
            if (watched == FirstStartTimeEdit)
                FirstStartTimeEditExit();
            else if (watched == CustomTimeEdit)
                CustomTimeEditExit();
            else if (watched == NumPerInterval)
                NumPerIntervalExit();
        }
    }
    LOG_CATCH(unit, 2)
    return QDialog::eventFilter(watched, event);
}

void TAssignedStartForm::FirstStartTimeEditExit()
{
    try {
        QString text = FirstStartTimeEdit->text();
        // A text that does not parse is emptied, and BitBtn1Click refuses an empty first time.
        // This is where StartTime gets its value, so a first time put in by code needs this call
        // as well before OK.
        if (!ParseTimeText(text, StartTime))
            text.clear();
        FirstStartTimeEdit->setText(text);
    }
    LOG_CATCH(unit, 3)
}

void TAssignedStartForm::CustomTimeEditExit()
{
    try {
        QString text = CustomTimeEdit->text();
        // Works as for the first time, but the emptied field stops OK just when Custom is the
        // chosen interval.
        if (!ParseTimeText(text, CustomInterval))
            text.clear();
        CustomTimeEdit->setText(text);
    }
    LOG_CATCH(unit, 4)
}

void TAssignedStartForm::NumPerIntervalExit()
{
    try {
        // An entry of 0 brings the error and is put back to 1.
        if (StrToInt64Safe(NumPerInterval->text()) < 1) {
            Prompt().Error(QStringLiteral("Must be at least 1 person per start interval"));
            NumPerInterval->setText(QStringLiteral("1"));
        }
    }
    LOG_CATCH(unit, 5)
}

void TAssignedStartForm::ButtonCustomClick()
{
    CustomTimeEdit->setVisible(true);
    CustomTimeEdit->setFocus();
}

// Shared by the four fixed intervals. The custom text and CustomInterval are kept, so going back
// to Custom shows the earlier entry again.
void TAssignedStartForm::Button15Click() { CustomTimeEdit->setVisible(false); }

void TAssignedStartForm::BitBtn1Click()
{
    try {
        if (TrimText(FirstStartTimeEdit->text()).isEmpty()) {
            Prompt().Warning(QStringLiteral("Must enter a Start Time for the First Competitor"));
            return;
        }
        const bool custom = ButtonCustom->isChecked();
        // The custom field is checked just when its button is chosen; with a fixed interval its
        // content does not matter.
        if (custom && TrimText(CustomTimeEdit->text()).isEmpty()) {
            Prompt().Warning(QStringLiteral("Must enter an time between each start if 'Custom' is selected"));
            return;
        }
        // 30 seconds is the fallback of the chain, so its button is not tested. CustomInterval is
        // passed along whatever the choice.
        const StartInterval choice = Button15->isChecked()   ? StartInterval::Seconds15
                                     : Button45->isChecked() ? StartInterval::Seconds45
                                     : Button60->isChecked() ? StartInterval::Minute
                                     : custom                ? StartInterval::Custom
                                                             : StartInterval::Seconds30;
        const int32_t interval = StartIntervalMs(choice, CustomInterval);
        // Read afresh from the text and raised to at least 1, so an entry of 0 that the exit
        // handler has not yet replaced counts as 1 in the calculations below.
        const int64_t perInterval = std::max<int64_t>(1, StrToInt64Safe(NumPerInterval->text()));
        // Kept in 64 bits so that a large field or a long interval can be compared with the limit
        // before the value is narrowed to 32 bits for the confirmation.
        const int64_t last = PublishedStartOf(NumComps, StartTime, interval, perInterval);
        // Refused before anything changes: the last time must fit the record.
        if (last > MaxPublishedStart) {
            Prompt().Warning(PublishedStartsTooLateText(NumComps));
            return;
        }
        // The operator sees the first time as the field shows it and the last time as calculated;
        // declining returns to the open dialog.
        if (!Prompt().InformationOkCancel(
                PublishedStartsConfirmation(NumComps, FirstStartTimeEdit->text(), static_cast<int32_t>(last))))
            return;
        // Uses the same start, interval and group size as the limit check. NumComps sized that
        // check and the message, while FirstComp and LastComp choose who is written, so the three
        // must agree.
        SetPublishedStartTimes(CurrentHalf(), FirstComp, LastComp, StartTime, interval, perInterval);
        accept();
    }
    LOG_CATCH(unit, 6)
}
