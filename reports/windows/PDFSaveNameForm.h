#pragma once
// The PDF file name dialog: the chosen file and the name it gets on the
// Quorvane live results service (at most 20 characters). Shown modally by
// the PDF upload; it exists from start-up to the end of the program.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class TPDFSaveNameForm : public QDialog {
    Q_OBJECT

public:
    explicit TPDFSaveNameForm(QWidget* parent = nullptr);
    ~TPDFSaveNameForm() override;

    QLabel* FileNameLabel = nullptr;  // the chosen file's name
    QLabel* NameLabel = nullptr;
    QLineEdit* NameEdit = nullptr;  // at most 20 characters
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // Before showing: the chosen file and the name offered on the service
    // (cut to 20 characters).
    void Prepare(const QString& fileName, const QString& offeredName);
    // The name typed.
    QString Name() const;
};

// The window of the run; nullptr before it is created and after it is gone.
TPDFSaveNameForm* PDFSaveNameForm();
