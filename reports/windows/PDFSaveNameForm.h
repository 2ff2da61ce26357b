#pragma once
// The PDF file name dialog.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TPDFSaveNameForm : public QDialog {
    Q_OBJECT

public:
    explicit TPDFSaveNameForm(QWidget* parent = nullptr);
    ~TPDFSaveNameForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TPDFSaveNameForm* PDFSaveNameForm();
