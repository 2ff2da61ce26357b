/*
 * Takes one or more bibs as text and hands them, with the caller's run number, to the race
 * messages object. The caller sets Messages and RunNum before showing; showEvent displays the run
 * and empties the edit, and OK passes the text on unparsed before closing. The constructor
 * registers the window in a file-level pointer, which the free function at the end returns.
 */
#include "exchange/windows/FISLiveSendResultsForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/ErrorLog.h"
#include "exchange/FISLiveRaceMessages.h"

namespace {
TFISLiveSendResultsForm* instance = nullptr;
const QString Unit = QStringLiteral("FISLiveSendResults");
}  // namespace

TFISLiveSendResultsForm::TFISLiveSendResultsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FISLiveSendResultsForm"));
    setWindowTitle(QStringLiteral("FIS Live Send Results"));
    instance = this;

    RunLabel = new QLabel(this);
    RunLabel->setObjectName(QStringLiteral("RunLabel"));
    auto* caption = new QLabel(QStringLiteral("Bib or Bibs"), this);
    caption->setObjectName(QStringLiteral("BibCaption"));
    BibEdit = new QLineEdit(this);
    BibEdit->setObjectName(QStringLiteral("BibEdit"));
    caption->setBuddy(BibEdit);
    auto* hint = new QLabel(QStringLiteral("For more than one bib separate by commas"), this);
    hint->setObjectName(QStringLiteral("HintLabel"));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Push buttons in a dialog are auto-default, so without this a focused Cancel would take Enter
    // from OK.
    CancelButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);

    auto* top = new QVBoxLayout(this);
    top->addWidget(RunLabel);
    top->addWidget(caption);
    top->addWidget(BibEdit);
    top->addWidget(hint);
    top->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
}

TFISLiveSendResultsForm::~TFISLiveSendResultsForm()
{
    // If a second window was built later, the pointer belongs to that one and must survive this
    // one.
    if (instance == this)
        instance = nullptr;
}

void TFISLiveSendResultsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimised; a reset
    // then would wipe bibs half typed.
    if (event->spontaneous())
        return;
    try {
        RunLabel->setText(QStringLiteral("Run ") + QString::number(RunNum));
        BibEdit->clear();
        BibEdit->setFocus();
    }
    LOG_CATCH(Unit, 8680)
}

void TFISLiveSendResultsForm::OKButtonClick()
{
    try {
        // With no Messages the window just closes. accept() comes last, so an exception in the
        // resend skips it and the window stays open.
        if (Messages)
            Messages->FISLiveSendResultsForBibs(BibEdit->text(), RunNum);
        accept();
    }
    LOG_CATCH(Unit, 8681)
}

void TFISLiveSendResultsForm::CancelButtonClick()
{
    try {
        reject();
    }
    LOG_CATCH(Unit, 8682)
}

TFISLiveSendResultsForm* FISLiveSendResultsForm() { return instance; }
