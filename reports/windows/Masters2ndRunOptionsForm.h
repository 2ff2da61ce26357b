#pragma once
// Masters: the second-run start list options.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TMasters2ndRunOptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TMasters2ndRunOptionsForm(QWidget* parent = nullptr);
    ~TMasters2ndRunOptionsForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TMasters2ndRunOptionsForm* Masters2ndRunOptionsForm();
