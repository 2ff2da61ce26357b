#pragma once
// The window that e-mails a race file.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TEmailRaceFileForm : public QDialog {
    Q_OBJECT

public:
    explicit TEmailRaceFileForm(QWidget* parent = nullptr);
    ~TEmailRaceFileForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TEmailRaceFileForm* EmailRaceFileForm();
