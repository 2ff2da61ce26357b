/*
 * Saves the current race and mails it through an HTTP post from a modal-style dialog. Showing the
 * window refills the address fields from the shared defaults, and OK writes them back before
 * anything is checked. From there the order is strict: faults stop the attempt, then the race is
 * saved, the request built and posted, and the reply shown. A panel laid over the window marks the
 * wait, so each way out after it appears has to hide it again.
 */
#include "exchange/windows/EmailRaceFileForm.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/logic/ThreadedPost.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "exchange/Mail.h"

namespace {
TEmailRaceFileForm* instance = nullptr;
const QString Unit = QStringLiteral("EMailRaceFile");

// The comment's lines end in CR LF, as every text mailed does.
QString CommentText(const QPlainTextEdit& memo)
{
    QString text = memo.toPlainText();
    // toPlainText() separates lines with a lone LF, so a plain replace cannot double a CR: "a\nb"
    // becomes "a\r\nb".
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}
}  // namespace

TEmailRaceFileForm::TEmailRaceFileForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EmailRaceFileForm"));
    setWindowTitle(QStringLiteral("Email Race File"));

    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    ToEdit = edit("ToEdit");
    FromNameEdit = edit("FromNameEdit");
    FromEmailEdit = edit("FromEmailEdit");
    SubjectEdit = edit("SubjectEdit");
    CommentMemo = new QPlainTextEdit(this);
    CommentMemo->setObjectName(QStringLiteral("CommentMemo"));

    ToHarrowmeadeButton = new QPushButton(QStringLiteral("To Harrowmeade"), this);
    ToHarrowmeadeButton->setObjectName(QStringLiteral("ToHarrowmeadeButton"));
    OKButton = new QPushButton(QStringLiteral("OK (send)"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* toRow = new QHBoxLayout;
    toRow->addWidget(ToEdit, 1);
    toRow->addWidget(ToHarrowmeadeButton);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("To"), toRow);
    form->addRow(QStringLiteral("Your Name"), FromNameEdit);
    form->addRow(QStringLiteral("Your Email"), FromEmailEdit);
    form->addRow(QStringLiteral("Subject"), SubjectEdit);
    form->addRow(QStringLiteral("Comment"), CommentMemo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // The panel stays out of the layout so that it can lie over the other controls; its size is
    // set just before it is shown.
    SendingPanel = new QLabel(QStringLiteral("Sending, please wait  (may take a minute or two) ..."), this);
    SendingPanel->setObjectName(QStringLiteral("SendingPanel"));
    SendingPanel->setAlignment(Qt::AlignCenter);
    SendingPanel->setAutoFillBackground(true);
    SendingPanel->hide();

    connect(ToHarrowmeadeButton, &QPushButton::clicked, this, &TEmailRaceFileForm::ToHarrowmeadeButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TEmailRaceFileForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(480, 360);
    instance = this;
}

TEmailRaceFileForm::~TEmailRaceFileForm()
{
    // Only the registered window clears the pointer, so destroying an older one leaves a newer one
    // reachable.
    if (instance == this)
        instance = nullptr;
}

void TEmailRaceFileForm::showEvent(QShowEvent* event)
{
    try {
        SendingPanel->hide();
        // The subject is filled from the race header only while it is empty, so text already there
        // survives the next show; the three address fields below are overwritten.
        if (SubjectEdit->text().isEmpty())
            SubjectEdit->setText(CurrentHalf().NonComp.Header.RaceName);
        const DefaultsType& defaults = Defaults();
        ToEdit->setText(defaults.EmailTo);
        FromNameEdit->setText(defaults.EmailFromName);
        FromEmailEdit->setText(defaults.EmailFromEmail);
    }
    LOG_CATCH(Unit, 8480)
    QDialog::showEvent(event);
}

void TEmailRaceFileForm::ToHarrowmeadeButtonClick()
{
    try {
        ToEdit->setText(SupportAddress());
    }
    LOG_CATCH(Unit, 8481)
}

void TEmailRaceFileForm::OKButtonClick()
{
    try {
        DefaultsType& defaults = Defaults();
        // The entries are stored before the check, so a rejected address is still there the next
        // time the window opens.
        defaults.EmailTo = ToEdit->text();
        defaults.EmailFromName = FromNameEdit->text();
        defaults.EmailFromEmail = FromEmailEdit->text();
        SaveDefaults();

        const QStringList faults = RaceFileMailFaults(ToEdit->text(), FromEmailEdit->text(), SubjectEdit->text());
        if (!faults.isEmpty()) {
            Prompt().Error(
                QStringLiteral("The following error(s) will need to be corrected before the file can be sent:\r\r") +
                faults.join(QLatin1Char('\r')));
            return;
        }

        // The panel is fitted to the window's present size and raised above its siblings;
        // processEvents() then lets it be painted before the save and the post hold up this
        // handler.
        SendingPanel->setGeometry(rect());
        SendingPanel->raise();
        SendingPanel->show();
        QCoreApplication::processEvents();
        // Saving first lets the request be built from the race as it now stands; a failed save
        // ends the attempt with the window still open.
        if (!SaveRace()) {
            SendingPanel->hide();
            return;
        }
        const QString request =
            BuildRaceFileEmailRequest(ToEdit->text(), FromEmailEdit->text(), FromNameEdit->text(),
                                      SubjectEdit->text(), CommentText(*CommentMemo), Defaults().CurrentRace);
        if (request.isEmpty()) {
            SendingPanel->hide();
            return;
        }
        // This is read before the post starts, because afterwards it could not tell another post
        // from this one.
        const bool otherPostRunning = HTTPPostBusy();
        QString reply;
        ThreadedHTTPPost(MailEndpointAddress(), request, reply);
        SendingPanel->hide();
        ShowMailReply(reply, otherPostRunning, HTTPPostLastError());
        accept();
    }
    // An exception skips the hide() calls above, so the one after the handler uncovers the window
    // again.
    LOG_CATCH(Unit, 8482)
    SendingPanel->hide();
}

TEmailRaceFileForm* EmailRaceFileForm() { return instance; }
