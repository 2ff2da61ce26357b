#pragma once
// The window that e-mails the open race file through the maker's mail
// endpoint; it exists from start-up to the end of the program.

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QLabel;

class TEmailRaceFileForm : public QDialog {
    Q_OBJECT

public:
    explicit TEmailRaceFileForm(QWidget* parent = nullptr);
    ~TEmailRaceFileForm() override;

    QLineEdit* ToEdit = nullptr;
    QLineEdit* FromNameEdit = nullptr;
    QLineEdit* FromEmailEdit = nullptr;
    QLineEdit* SubjectEdit = nullptr;
    QPlainTextEdit* CommentMemo = nullptr;
    QPushButton* ToHarrowmeadeButton = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    // Covers the window while the mail is sent.
    QLabel* SendingPanel = nullptr;

    // "To Harrowmeade": the maker's support address into "To".
    void ToHarrowmeadeButtonClick();
    // "OK (send)": stores the fields in the defaults, checks them, saves the
    // race and posts the mail; the window closes once the reply is shown.
    void OKButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
};

// The window of the run; nullptr before it is created and after it is gone.
TEmailRaceFileForm* EmailRaceFileForm();
