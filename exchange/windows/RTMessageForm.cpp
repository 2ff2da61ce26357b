/*
 * Lets the user send, time-limit or clear a message for the live results page, with an optional
 * copy to FIS Live. The radio buttons and fields are turned into a plan by PlanRTMessage; the plan
 * is queued with QueueLiveResult and, where it says so, passed to the SendToFISLive callback. The
 * window keeps its state in its controls, and the chosen radio button outlives the closing of the
 * window. ClearWhenTimingResumes depends on that: it reads the button later and sends the clear
 * through the same path as a click on Send.
 */
#include "exchange/windows/RTMessageForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/ErrorLog.h"
#include "exchange/LiveResultsExtras.h"
#include "scoring/LiveResultQueue.h"

namespace {
TRTMessageForm* instance = nullptr;
const QString Unit = QStringLiteral("RTMessage");
const QString ServiceName = QStringLiteral("Quorvane");

// Returns the widget with its own type, so a control can be created, named and stored in a single
// expression.
template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
}  // namespace

TRTMessageForm::TRTMessageForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RTMessageForm"));
    setWindowTitle(ServiceName + QStringLiteral(" - Send a Message"));
    instance = this;

    RadioButton1 = Named(new QRadioButton(QStringLiteral("Clear any Message"), this), "RadioButton1");
    RadioButton2 = Named(new QRadioButton(QStringLiteral("Send Message"), this), "RadioButton2");
    RadioButton3 = Named(new QRadioButton(QStringLiteral("Send Message and then erase after "), this), "RadioButton3");
    RadioButton4 =
        Named(new QRadioButton(QStringLiteral("Send Message, erase when timing resumes"), this), "RadioButton4");
    // All four buttons have the window as parent, which makes them exclude each other; one is
    // checked from the start so that a choice always exists.
    RadioButton1->setChecked(true);

    MinutesCombo = Named(new QComboBox(this), "MinutesCombo");
    MinutesCombo->addItems({QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"),
                            QStringLiteral("30"), QStringLiteral("45"), QStringLiteral("60"), QStringLiteral("120")});
    MinutesCombo->setCurrentIndex(0);
    // A choice is made from the list only: keys never change it.
    MinutesCombo->installEventFilter(this);
    MinutesLabel = Named(new QLabel(QStringLiteral("minutes"), this), "MinutesLabel");

    MessageCombo = Named(new QComboBox(this), "MessageCombo");
    MessageCombo->setEditable(true);
    // Pressing Enter on a typed message must not add it to the list of usual messages.
    MessageCombo->setInsertPolicy(QComboBox::NoInsert);
    MessageCombo->addItems({QStringLiteral("Course hold, racing will resume shortly"),
                            QStringLiteral("First run is complete"), QStringLiteral("Second run will start shortly"),
                            QStringLiteral("Race has finished, results are still unofficial"),
                            QStringLiteral("Race has finished, results are official")});
    // Adding items to an empty combo selects the first one. Index -1 takes that away, leaving the
    // line empty so that the placeholder shows.
    MessageCombo->setCurrentIndex(-1);
    MessageCombo->lineEdit()->setPlaceholderText(QStringLiteral("Key in Message or select from drop down"));
    MessageCombo->setMinimumWidth(360);

    FISLiveCheckBox = Named(new QCheckBox(QStringLiteral("Send to FIS Live as well (just basic send or clear)"), this),
                            "FISLiveCheckBox");
    FISLiveCheckBox->setChecked(true);

    SendButton = Named(new QPushButton(QStringLiteral("Send"), this), "SendButton");
    SendButton->setDefault(true);

    auto* timed = new QHBoxLayout();
    timed->addWidget(RadioButton3);
    timed->addWidget(MinutesCombo);
    timed->addWidget(MinutesLabel);
    timed->addStretch();
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(SendButton);
    auto* top = new QVBoxLayout(this);
    top->addWidget(RadioButton1);
    top->addWidget(RadioButton2);
    top->addLayout(timed);
    top->addWidget(RadioButton4);
    top->addWidget(MessageCombo);
    top->addWidget(FISLiveCheckBox);
    top->addLayout(buttons);

    // The clicked signal comes from the user only. A setChecked in code does not raise it, so such
    // code must call RadioButton1Click itself.
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        connect(radio, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(SendButton, &QPushButton::clicked, this, [this] { SendButtonClick(); });
}

TRTMessageForm::~TRTMessageForm()
{
    if (instance == this)
        instance = nullptr;
}

void TRTMessageForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Being restored by the window system is not a new opening and leaves the controls alone.
    if (!event->spontaneous())
        FormShow();
}

bool TRTMessageForm::eventFilter(QObject* watched, QEvent* event)
{
    try {
        // Returning true swallows the key before the combo sees it. Mouse events are not listed
        // and go on to the base class, so picking from the list still works.
        if (watched == MinutesCombo && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
                                        event->type() == QEvent::ShortcutOverride))
            return true;
    }
    LOG_CATCH(Unit, 8793)
    return QDialog::eventFilter(watched, event);
}

// A callback that was never set counts as FIS Live being off.
bool TRTMessageForm::FISLiveOn() const { return FISLiveActive && FISLiveActive(); }

void TRTMessageForm::FormShow()
{
    try {
        FISLiveCheckBox->setEnabled(FISLiveOn());
    }
    LOG_CATCH(Unit, 8790)
}

void TRTMessageForm::RadioButton1Click()
{
    try {
        if (RadioButton1->isChecked())
            MessageCombo->setEditText(QString());
        // The timed and until-timing choices have no FIS Live form, so the box is greyed for them.
        // Greying leaves its check mark as it was, so it is ready again when the user goes back to
        // a plain send.
        FISLiveCheckBox->setEnabled((RadioButton1->isChecked() || RadioButton2->isChecked()) && FISLiveOn());
    }
    LOG_CATCH(Unit, 8791)
}

void TRTMessageForm::SendButtonClick()
{
    try {
        // Clear stands for RadioButton1 and is what remains when none of the other three is
        // checked.
        RTMessageChoice choice = RTMessageChoice::Clear;
        if (RadioButton2->isChecked())
            choice = RTMessageChoice::Send;
        else if (RadioButton3->isChecked())
            choice = RTMessageChoice::SendForMinutes;
        else if (RadioButton4->isChecked())
            choice = RTMessageChoice::SendUntilTimingResumes;
        // The minutes go in with every choice, and the box's check mark even when it is greyed;
        // the choice and FISLiveOn go along so that PlanRTMessage can weigh them.
        const RTMessagePlan plan =
            PlanRTMessage(choice, MessageCombo->currentText(), MinutesCombo->currentText().toInt(),
                          FISLiveCheckBox->isChecked(), FISLiveOn());
        // The message is queued before FIS Live is tried, so an exception from that callback
        // cannot lose it; it would only leave the window open.
        QueueLiveResult(QLatin1Char('M'), plan.Minutes, plan.Text, QString(), QString());
        if (plan.ToFISLive && SendToFISLive)
            SendToFISLive(plan.FISLiveText);
        // The window is closed but not destroyed, and RadioButton4 stays checked for
        // ClearWhenTimingResumes to find.
        close();
    }
    LOG_CATCH(Unit, 8792)
}

void TRTMessageForm::ClearWhenTimingResumes()
{
    try {
        // With another choice nothing is sent. After a clear RadioButton1 is the checked one, so a
        // second call does nothing until the user picks RadioButton4 again.
        if (!RadioButton4->isChecked())
            return;
        // The button must change before SendButtonClick reads it, or the old message would be
        // queued again instead of a clear.
        RadioButton1->setChecked(true);
        RadioButton1Click();
        MessageCombo->setEditText(QString());
        SendButtonClick();
    }
    LOG_CATCH(Unit, 8794)
}

TRTMessageForm* RTMessageForm() { return instance; }
