#pragma once
// The window that e-mails the transmittal of the active destination through
// the maker's mail endpoint: the preset recipients of the race half (checked,
// not deletable), the recipients the user added (kept in "EMailList.txt"),
// the sender's name and reply address. It exists from start-up to the end of
// the program.

#include <QDialog>
#include <QString>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TSkiDataEMailForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TSkiDataEMailForm2(QWidget* parent = nullptr);
    ~TSkiDataEMailForm2() override;

    QLineEdit* FromNameEdit = nullptr;
    QLineEdit* ReplyToEdit = nullptr;
    // "Recipients" while the list shows, "Status" while sending.
    QGroupBox* RecipientsGroup = nullptr;
    // Checkable items: the presets first, then the added recipients.
    QListWidget* RecipientList = nullptr;
    QPlainTextEdit* StatusMemo = nullptr;
    QPushButton* AddRecipientButton = nullptr;
    QPushButton* DeleteRecipientButton = nullptr;
    QPushButton* SendButton = nullptr;
    QPushButton* CancelButton = nullptr;
    // The presets at the top of the list.
    int NumProtected = 0;

    // Rebuilds the window for the active destination (done when shown).
    void FormShow();
    // "Add Recipient": asks for an address, adds it checked, saves the list.
    void AddRecipientButtonClick();
    // "Delete Recipient": the current item, unless it is a preset.
    void DeleteRecipientButtonClick();
    // Writes the reply address and the added recipients to "EMailList.txt".
    void SaveEmailList();
    // Leaving the name field stores it in the defaults.
    void FromNameEditExit();
    // Leaving the reply field checks it and saves the list.
    void ReplyToEditExit();
    // "Send E-Mail": checks the recipients, posts the mail and closes.
    void SendButtonClick();
    // The form data of the mail for the active destination; raises
    // EProgramError with the text to show when it cannot be made.
    QString BuildEmailRequest(const QString& ToAddresses, const QString& SubjectText) const;

    // Closing waits while a mail is being posted.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowRecipients();
    // While a mail is posted the window takes no command (the post runs the
    // event loop).
    void SetSending(bool sending);

    bool sending_ = false;
    // "EMailList.txt" could not be read when the window was shown: it is
    // not written over, so its recipients are not lost.
    bool listReadFailed_ = false;
};

// The window of the run; nullptr before it is created and after it is gone.
TSkiDataEMailForm2* SkiDataEMailForm2();
