#pragma once
// The window that asks whether to send the diagnostics at exit, with the
// sender's name, e-mail and comments. It exists from start-up to the end of
// the program.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TCaptureDiagnosticsSendForm : public QDialog {
    Q_OBJECT

public:
    explicit TCaptureDiagnosticsSendForm(QWidget* parent = nullptr);
    ~TCaptureDiagnosticsSendForm() override;

    QLabel* Label1 = nullptr;
    QLineEdit* NameEdit = nullptr;
    QLineEdit* EmailEdit = nullptr;
    QLineEdit* CommentsEdit = nullptr;
    QPushButton* SendButton = nullptr;
    QPushButton* DontSendButton = nullptr;
};

// The window of the run; nullptr before it is created and after it is gone.
TCaptureDiagnosticsSendForm* CaptureDiagnosticsSendForm();
