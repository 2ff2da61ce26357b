/*
 * Queues the set-up messages for one run and polls the sender until its pending count falls to
 * zero. showEvent and the Retry button both enter StartSetup, which either shows a reason for
 * refusing or queues the messages and starts Timer1. Timer1Timer then looks at the sender on each
 * tick and finally swaps the status text for a result. Sender, Messages and RunNum must be set
 * before the window is shown. Closing stops the timer but withdraws nothing already queued.
 */
#include "exchange/windows/FISLiveSetRunForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ErrorLog.h"
#include "exchange/FISLiveRaceMessages.h"
#include "exchange/FISLiveSender.h"

namespace {

TFISLiveSetRunForm* instance = nullptr;
const QString Unit = QStringLiteral("FISLiveSetRun");
const QString CheckMark = QStringLiteral("\u2713");

QLabel* NewLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A run outside 1 to 3 gives an empty title, not a refusal; StartSetup does the checking through
// FISLiveRunAllowed.
QString TitleOf(int run)
{
    switch (run) {
    case 1: return QStringLiteral("FIS Live Set for 1st Run");
    case 2: return QStringLiteral("FIS Live Set for 2nd Run");
    case 3: return QStringLiteral("FIS Live Set for 3rd Run");
    default: return QString();
    }
}

}  // namespace

TFISLiveSetRunForm::TFISLiveSetRunForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FISLiveSetRunForm"));
    setWindowTitle(QStringLiteral("FIS Live Set Run"));
    instance = this;

    // The status on the left takes whatever width the steps panel leaves.
    StatusLabel = NewLabel(QStringLiteral("StatusLabel"), QStringLiteral("Sending, please wait...."), this);
    StatusLabel->setWordWrap(true);
    StatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FinishedLabel = NewLabel(QStringLiteral("FinishedLabel"), QString(), this);
    FinishedLabel->setWordWrap(true);
    FinishedLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // FinishedLabel shares the left column with StatusLabel, so one of the two is kept hidden.
    FinishedLabel->hide();
    auto* left = new QVBoxLayout();
    left->addWidget(StatusLabel, 1);
    left->addWidget(FinishedLabel, 1);

    auto* steps = new QFrame(this);
    steps->setObjectName(QStringLiteral("StepsPanel"));
    steps->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(steps);
    Step1Label = NewLabel(QStringLiteral("Step1Label"), QStringLiteral("1. Send Race/Run Information"), steps);
    Step2Label = NewLabel(QStringLiteral("Step2Label"), QStringLiteral("2. Send Start List"), steps);
    Step3Label = NewLabel(QStringLiteral("Step3Label"), QStringLiteral("3. Set to Display Run Data"), steps);
    Step4Label = NewLabel(QStringLiteral("Step4Label"), QStringLiteral("4. Wait for FIS replies"), steps);
    Check1 = NewLabel(QStringLiteral("Check1"), CheckMark, steps);
    Check2 = NewLabel(QStringLiteral("Check2"), CheckMark, steps);
    Check3 = NewLabel(QStringLiteral("Check3"), CheckMark, steps);
    Check4 = NewLabel(QStringLiteral("Check4"), CheckMark, steps);
    // Each pair is a mark and its step; row i of the grid holds the pair numbered i + 1.
    QLabel* const rows[4][2] = {{Check1, Step1Label}, {Check2, Step2Label}, {Check3, Step3Label}, {Check4, Step4Label}};
    for (int i = 0; i < 4; ++i) {
        rows[i][0]->hide();
        grid->addWidget(rows[i][0], i, 0);
        grid->addWidget(rows[i][1], i, 1);
    }
    // The marks' column keeps its width while they are hidden.
    grid->setColumnMinimumWidth(0, Check1->fontMetrics().horizontalAdvance(CheckMark) + 4);
    grid->setColumnStretch(1, 1);

    auto* body = new QHBoxLayout();
    body->addLayout(left, 1);
    body->addWidget(steps, 0);

    RetryButton = new QPushButton(QStringLiteral("Retry"), this);
    RetryButton->setObjectName(QStringLiteral("RetryButton"));
    RetryButton->setAutoDefault(false);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(RetryButton);
    buttons->addWidget(OKButton);

    auto* top = new QVBoxLayout(this);
    top->addLayout(body, 1);
    top->addLayout(buttons);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);

    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(RetryButton, &QPushButton::clicked, this, [this] { RetryButtonClick(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    // However the window closes (OK, Escape, the title bar) the watch ends.
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
}

TFISLiveSetRunForm::~TFISLiveSetRunForm()
{
    if (instance == this)
        instance = nullptr;
}

void TFISLiveSetRunForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A restore from minimised also arrives here, as a spontaneous event; without this test it
    // would start the set-up again.
    if (event->spontaneous())
        return;
    try {
        setWindowTitle(TitleOf(RunNum));
        StartSetup();
    }
    LOG_CATCH(Unit, 8674)
}

// The refusals return before the marks, the skipped count or the timer are touched. Retry pressed
// while messages are still pending therefore changes only the status text, and a watch already
// running goes on to its result.
void TFISLiveSetRunForm::StartSetup()
{
    try {
        FinishedLabel->hide();
        StatusLabel->show();
        StatusLabel->setText(QStringLiteral("Sending, please wait...."));
        // The null tests come first so that Active() is called on a real sender and the lines
        // below can use both pointers.
        if (!Sender || !Messages || !Sender->Active()) {
            StatusLabel->setText(QStringLiteral("Enable FIS Live before setting up the run."));
            return;
        }
        if (!Messages->FISLiveRunAllowed(RunNum)) {
            StatusLabel->setText(QStringLiteral("This run is not available for the current race format."));
            return;
        }
        // The end of the set-up is recognised by a pending count of zero, so older messages must
        // be gone first or they would hold up the result.
        if (Sender->PendingCount() > 0) {
            StatusLabel->setText(QStringLiteral("Pending FIS messages: close this window and resolve them first."));
            return;
        }
        for (QLabel* check : {Check1, Check2, Check3, Check4})
            check->hide();
        Step1Label->setText(QStringLiteral("1. Send Race/Run Information"));
        Step2Label->setText(QStringLiteral("2. Send Start List"));
        Step3Label->setText(QStringLiteral("3. Set to Display Run Data"));
        Step4Label->setText(QStringLiteral("4. Wait for FIS replies"));
        StatusLabel->setText(QStringLiteral("Queued; waiting for replies from FIS..."));
        // Taken before anything is queued, so that skips during this set-up can be told from
        // earlier ones. With 4 here and 5 at the end, 5 > 4 gives the warning text; 4 at the end
        // gives the text for replies received.
        FSkippedAtStart = Sender->SkippedCount();
        Messages->FISLiveSendRaceInformation(RunNum);
        Messages->FISLiveSendStartList(RunNum);
        Messages->FISLiveActivateRun(RunNum);
        Timer1->start(2000);
    }
    LOG_CATCH(Unit, 8675)
}

void TFISLiveSetRunForm::Timer1Timer()
{
    try {
        if (!Sender) {
            Timer1->stop();
            return;
        }
        // Tested before the pending count, so a paused queue is reported even when that count is
        // zero. The timer is left running, so a resumed queue is noticed at the next tick.
        if (Sender->QueuePaused()) {
            StatusLabel->setText(QStringLiteral("Sending paused. Close and review the FIS log / Other Options."));
            return;
        }
        if (Sender->PendingCount() != 0)
            return;
        Timer1->stop();
        // Only totals are read from the sender, so the marks appear together once nothing is
        // pending. They appear after skipped messages too; the text below carries the difference.
        for (QLabel* check : {Check1, Check2, Check3, Check4})
            check->show();
        StatusLabel->hide();
        FinishedLabel->setText(Sender->SkippedCount() > FSkippedAtStart
                                   ? QStringLiteral("Setup finished with unconfirmed/skipped messages. Check FIS Live "
                                                    "Skipped.txt and the FIS display.")
                                   : QStringLiteral("FIS replies received - verify the FIS display"));
        FinishedLabel->show();
    }
    LOG_CATCH(Unit, 8676)
}

void TFISLiveSetRunForm::RetryButtonClick()
{
    try {
        StartSetup();
    }
    LOG_CATCH(Unit, 8677)
}

void TFISLiveSetRunForm::OKButtonClick()
{
    try {
        accept();
    }
    LOG_CATCH(Unit, 8678)
}

void TFISLiveSetRunForm::FormClose()
{
    try {
        // The window object outlives its closing, so a timer left running would go on polling
        // while it is hidden.
        Timer1->stop();
    }
    LOG_CATCH(Unit, 8679)
}

TFISLiveSetRunForm* FISLiveSetRunForm() { return instance; }
