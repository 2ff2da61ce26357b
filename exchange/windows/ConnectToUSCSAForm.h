#pragma once
// "Send Race to USCSA": turns the current half's results into the collegiate
// association's results file and uploads it to the association's FTP server
// or saves it to a file the user sends by hand. It exists from start-up to
// the end of the program; the main window shows it modally.

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TConnectToUSCSAForm : public QDialog {
    Q_OBJECT

public:
    explicit TConnectToUSCSAForm(QWidget* parent = nullptr);
    ~TConnectToUSCSAForm() override;

    QLineEdit* Edit1 = nullptr;      // race code
    QComboBox* ComboBox1 = nullptr;  // race type
    QLineEdit* Edit2 = nullptr;      // name
    QLineEdit* Edit3 = nullptr;      // e-mail
    QLineEdit* Edit4 = nullptr;      // phone
    QLabel* ProgressLabel = nullptr;
    QListWidget* ProgressBox = nullptr;
    QPushButton* SendButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* CloseButton = nullptr;

    // The program's version and revision written into the file; the program
    // sets them from its About window at start-up.
    QString VersionNumber;
    QString RevisionNumber;

    // What the race type box shows: the item picked, else its text
    // ("select..." until a type is picked, or the two stored letters).
    QString RaceTypeText() const;

    void FormShow();
    // Stores the five fields in the half and the defaults and saves the
    // defaults file.
    void FormClose();
    void Edit1Change();
    void SaveButtonClick();
    void SendButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString saveFolder_;  // the save dialog's folder once it has one
};

// The window of the run; nullptr before it is created and after it is gone.
TConnectToUSCSAForm* ConnectToUSCSAForm();
