/*
 * Collects a sender, a reply address and checked recipients, then mails the transmittal of the
 * active session destination. Each show refills the fields from the defaults and the list from two
 * sources: preset addresses first, then the user's own from the saved list. NumProtected marks the
 * border between them and decides what may be deleted and what is saved. Sending checks the input,
 * swaps the list for a status text, locks the controls and posts the request. A reply closes the
 * window, while an exception unlocks it and brings the list back.
 */
#include "exchange/windows/SkiDataEMailForm2.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/logic/ThreadedPost.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "exchange/Mail.h"
#include "exchange/TransmittalMail.h"
#include "reports/TransmittalSession.h"

namespace {
TSkiDataEMailForm2* instance = nullptr;
const QString Unit = QStringLiteral("SkiDataEMail2");

QListWidgetItem* AddItem(QListWidget& list, const QString& address, bool checked)
{
    // Giving the list as parent appends the item and makes the list its owner. The check box
    // appears once a check state has been set.
    auto* item = new QListWidgetItem(address, &list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}
}  // namespace

TSkiDataEMailForm2::TSkiDataEMailForm2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SkiDataEMailForm2"));
    setWindowTitle(QStringLiteral("Email transmittal"));

    FromNameEdit = new QLineEdit(this);
    FromNameEdit->setObjectName(QStringLiteral("FromNameEdit"));
    ReplyToEdit = new QLineEdit(this);
    ReplyToEdit->setObjectName(QStringLiteral("ReplyToEdit"));

    RecipientsGroup = new QGroupBox(QStringLiteral("Recipients"), this);
    RecipientsGroup->setObjectName(QStringLiteral("RecipientsGroup"));
    RecipientList = new QListWidget(RecipientsGroup);
    RecipientList->setObjectName(QStringLiteral("RecipientList"));
    StatusMemo = new QPlainTextEdit(RecipientsGroup);
    StatusMemo->setObjectName(QStringLiteral("StatusMemo"));
    StatusMemo->setReadOnly(true);
    // The memo shares the group box with the recipient list, and only one of them shows at a time:
    // the list while editing, the memo while sending.
    StatusMemo->hide();
    auto* groupLayout = new QVBoxLayout(RecipientsGroup);
    groupLayout->addWidget(RecipientList);
    groupLayout->addWidget(StatusMemo);

    const auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QLatin1String(text), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    AddRecipientButton = button("AddRecipientButton", "Add Recipient");
    DeleteRecipientButton = button("DeleteRecipientButton", "Delete Recipient");
    SendButton = button("SendButton", "Send E-Mail");
    SendButton->setDefault(true);
    CancelButton = button("CancelButton", "Cancel");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Your Name"), FromNameEdit);
    form->addRow(QStringLiteral("Your Email"), ReplyToEdit);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(AddRecipientButton);
    listButtons->addWidget(DeleteRecipientButton);
    listButtons->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SendButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(RecipientsGroup, 1);
    layout->addLayout(listButtons);
    layout->addLayout(buttons);

    connect(AddRecipientButton, &QPushButton::clicked, this, &TSkiDataEMailForm2::AddRecipientButtonClick);
    connect(DeleteRecipientButton, &QPushButton::clicked, this, &TSkiDataEMailForm2::DeleteRecipientButtonClick);
    connect(SendButton, &QPushButton::clicked, this, &TSkiDataEMailForm2::SendButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // editingFinished comes when a field loses the focus or Enter is pressed, so edits are stored
    // without waiting for Send.
    connect(FromNameEdit, &QLineEdit::editingFinished, this, &TSkiDataEMailForm2::FromNameEditExit);
    connect(ReplyToEdit, &QLineEdit::editingFinished, this, &TSkiDataEMailForm2::ReplyToEditExit);
    resize(460, 420);
    instance = this;
}

TSkiDataEMailForm2::~TSkiDataEMailForm2()
{
    // A field that loses the focus while the window is taken down must not
    // call back into this half-destroyed window.
    FromNameEdit->disconnect(this);
    ReplyToEdit->disconnect(this);
    if (instance == this)
        instance = nullptr;
}

void TSkiDataEMailForm2::showEvent(QShowEvent* event)
{
    // Filled before the base class handles the show. Check marks made earlier are lost with the
    // old items.
    FormShow();
    QDialog::showEvent(event);
}

void TSkiDataEMailForm2::ShowRecipients()
{
    // Undoes the status view of SendButtonClick; needed both for a new show and after a failed
    // send.
    StatusMemo->hide();
    StatusMemo->clear();
    RecipientList->show();
    RecipientsGroup->setTitle(QStringLiteral("Recipients"));
}

void TSkiDataEMailForm2::FormShow()
{
    try {
        setWindowTitle(QStringLiteral("Email ") + DestinationName(TheTransmittalSession().ActiveDestination) +
                       QStringLiteral(" transmittal"));
        ShowRecipients();
        const DefaultsType& defaults = Defaults();
        {
            // Filling the fields is not the user leaving them.
            const QSignalBlocker nameBlock(FromNameEdit);
            const QSignalBlocker replyBlock(ReplyToEdit);
            FromNameEdit->setText(defaults.EmailFromName);
            ReplyToEdit->setText(defaults.EmailFromEmail);
        }
        RecipientList->clear();
        // The presets must go in first, since rows 0 to NumProtected - 1 are taken to be theirs.
        // With two presets, rows 0 and 1 are protected and row 2 is the first the user may delete.
        const QStringList presets = TransmittalPresetRecipients(CurrentHalf().NonComp.Header);
        for (const QString& address : presets)
            AddItem(*RecipientList, address, true);
        NumProtected = int(presets.size());
        QStringList added;
        // Remembered so that SaveEmailList does not replace a list that could not be read with the
        // few addresses on screen.
        listReadFailed_ = !ReadEmailList(added);
        // The user's own addresses start unchecked, unlike the presets, so each mailing goes only
        // to those picked for it.
        for (const QString& address : added)
            AddItem(*RecipientList, address, false);
    }
    LOG_CATCH(Unit, 8430)
}

void TSkiDataEMailForm2::AddRecipientButtonClick()
{
    try {
        QString address;
        if (!Prompt().InputQuery(QStringLiteral("Add E-Mail recipient"), QStringLiteral("Give E-Mail address"),
                                 address))
            return;
        // Trimmed before the test, so an answer of blanks adds nothing.
        address = address.trimmed();
        if (address.isEmpty())
            return;
        // The item goes to the end, past the presets, so it is saved and can be deleted. It is
        // checked now but comes back unchecked at the next show.
        RecipientList->setCurrentItem(AddItem(*RecipientList, address, true));
        SaveEmailList();
    }
    LOG_CATCH(Unit, 8431)
}

void TSkiDataEMailForm2::DeleteRecipientButtonClick()
{
    try {
        const int row = RecipientList->currentRow();
        // No current row gives -1, which would otherwise pass the NumProtected test below as a
        // preset.
        if (row < 0)
            return;
        const QString address = RecipientList->item(row)->text();
        if (row < NumProtected) {
            Prompt().Warning(address + QStringLiteral("\r\r") + QStringLiteral("Can't delete this recipient,") +
                             QStringLiteral("\r") + QStringLiteral("uncheck if you don't want to send them mail"));
            return;
        }
        if (!Prompt().Confirm(address + QStringLiteral("\r\r") +
                              QStringLiteral("Are you sure you want to delete this recipient")))
            return;
        // takeItem removes the item and hands over its ownership, so it has to be deleted here.
        // The save comes after, or the address would be written back.
        delete RecipientList->takeItem(row);
        SaveEmailList();
    }
    LOG_CATCH(Unit, 8432)
}

void TSkiDataEMailForm2::SaveEmailList()
{
    try {
        if (listReadFailed_)
            return;
        QStringList added;
        // Only the rows after the presets are saved: with NumProtected 2 and five rows, rows 2 to
        // 4. Check marks are not kept. The leading :: picks the free function, as the member of
        // the same name would hide it.
        for (int i = NumProtected; i < RecipientList->count(); ++i)
            added << RecipientList->item(i)->text();
        ::SaveEmailList(ReplyToEdit->text(), added);
    }
    LOG_CATCH(Unit, 8433)
}

void TSkiDataEMailForm2::FromNameEditExit()
{
    try {
        // Stored at once, so the name is kept even if the window is then cancelled.
        Defaults().EmailFromName = FromNameEdit->text().trimmed();
        SaveDefaults();
    }
    LOG_CATCH(Unit, 8434)
}

void TSkiDataEMailForm2::ReplyToEditExit()
{
    try {
        const QString reply = ReplyToEdit->text().trimmed();
        // Only a warning: the user may go on, and the list is saved with the address as it stands.
        // An empty address is refused later, by SendButtonClick.
        if (reply.isEmpty() || !reply.contains(QLatin1Char('@')))
            Prompt().Warning(QStringLiteral("Must have a valid Reply To E-Mail address"));
        SaveEmailList();
    }
    LOG_CATCH(Unit, 8435)
}

QString TSkiDataEMailForm2::BuildEmailRequest(const QString& ToAddresses, const QString& SubjectText) const
{
    // The name and reply address are read from the fields at the moment of the call, not from the
    // defaults.
    return BuildTransmittalEmailRequest(TheTransmittalSession(), ToAddresses, SubjectText, ReplyToEdit->text(),
                                        FromNameEdit->text());
}

void TSkiDataEMailForm2::SendButtonClick()
{
    try {
        // The checks run from cheap to thorough, and each one that fails returns before the view
        // changes, so the user can correct the input and press Send again.
        QStringList to;
        for (int i = 0; i < RecipientList->count(); ++i)
            if (RecipientList->item(i)->checkState() == Qt::Checked)
                to << RecipientList->item(i)->text().trimmed();
        if (to.isEmpty()) {
            Prompt().Error(QStringLiteral("Must have at least 1 recipient checked to send mail"));
            return;
        }
        DefaultsType& defaults = Defaults();
        // The limit holds only for the default server; a user's own SMTP server is not limited
        // here. A count equal to MaxDefaultServerRecipients still passes.
        if (to.size() > MaxDefaultServerRecipients && !defaults.UseUsersSMTPServer) {
            Prompt().Error(TooManyRecipientsText(int(to.size())));
            return;
        }
        const QString reply = ReplyToEdit->text().trimmed();
        if (reply.isEmpty()) {
            Prompt().Error(QStringLiteral("Reply Address must be provided to send Email"));
            return;
        }
        // Saved before the addresses are checked, so what the user typed is kept even when a fault
        // stops the mail.
        defaults.EmailFromName = FromNameEdit->text().trimmed();
        defaults.EmailFromEmail = reply;
        SaveDefaults();
        // The reply address is checked together with the recipients, and all faults are shown in
        // one box, one per line.
        const QStringList faults = TransmittalAddressFaults(to, reply);
        if (!faults.isEmpty()) {
            Prompt().Error(
                QStringLiteral("The following error(s) will need to be corrected before the file can be sent:\r\r") +
                faults.join(QLatin1Char('\r')));
            return;
        }

        RecipientList->hide();
        StatusMemo->show();
        RecipientsGroup->setTitle(QStringLiteral("Status"));
        StatusMemo->setPlainText(QStringLiteral("Sending, please wait (may take a minute or two)..."));
        const TransmittalSession& session = TheTransmittalSession();
        const QString subject = TransmittalSubject(CurrentHalf().NonComp.Header);
        const QString toAddresses = to.join(QLatin1Char(';'));
        const int d = session.ActiveDestination;
        // Used for the status line only. A destination outside the list counts as 0: with two
        // reports, indexes 0 and 1 are valid and 2 gives 0.
        const qsizetype hardCopyLength =
            d >= 0 && d < int(session.GeneratedReports.size()) ? session.GeneratedReports[d].size() : 0;
        StatusMemo->appendPlainText(QStringLiteral("Including text results (") + QString::number(hardCopyLength) +
                                    QStringLiteral(" characters) and XML attachment."));
        // Built while the fields are still as the user left them; an exception here is handled by
        // the same catch as a failed post.
        const QString request = BuildEmailRequest(toAddresses, subject);
        // The controls are locked before events are processed. The other way round, a waiting
        // click on Send could start a second mail from inside this one. Processing the events then
        // lets the status text appear before the post starts.
        SetSending(true);
        QCoreApplication::processEvents();
        // Asked before this post starts, since afterwards the answer could refer to this one;
        // ShowMailReply needs it to explain the result.
        const bool otherPostRunning = HTTPPostBusy();
        QString answer;
        ThreadedHTTPPost(MailEndpointAddress(), request, answer);
        // Unlocked before the reply is shown, because this window is kept from now on and must be
        // usable at its next show.
        SetSending(false);
        ShowMailReply(answer, otherPostRunning, HTTPPostLastError());
        accept();
    } catch (const std::exception& e) {
        // The list comes back so that the user can mend what failed.
        SetSending(false);
        ShowRecipients();
        Prompt().Error(QStringLiteral("Unable to send the transmittal:\r\r") + ExceptionMessage(e));
        LogError(Unit, 8436, ExceptionClassName(e), &e);
    } catch (...) {
        // Something that is not a std::exception carries no text to show, so it is logged without
        // a box; the controls and the list still come back.
        SetSending(false);
        ShowRecipients();
        LogError(Unit, 8437, QStringLiteral("Exception"), nullptr);
    }
}

void TSkiDataEMailForm2::SetSending(bool sending)
{
    sending_ = sending;
    // Cancel is locked as well, but Escape and the title bar do not go through the button;
    // reject() stops those by testing sending_.
    for (QWidget* w : std::initializer_list<QWidget*>{FromNameEdit, ReplyToEdit, AddRecipientButton,
                                                      DeleteRecipientButton, SendButton, CancelButton})
        w->setEnabled(!sending);
}

void TSkiDataEMailForm2::reject()
{
    // While a mail is on its way the request to close is ignored. accept() does not pass through
    // here, so a finished send can still close the window.
    if (!sending_)
        QDialog::reject();
}

TSkiDataEMailForm2* SkiDataEMailForm2() { return instance; }
