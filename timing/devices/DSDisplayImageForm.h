#pragma once
// The digital scoreboard display image (its graphic is kept with the defaults file's peripheral settings).
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TDSDisplayImageForm : public QDialog {
    Q_OBJECT

public:
    explicit TDSDisplayImageForm(QWidget* parent = nullptr);
    ~TDSDisplayImageForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TDSDisplayImageForm* DSDisplayImageForm();
