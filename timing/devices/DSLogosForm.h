#pragma once
// The digital scoreboard logo slideshow (its interval is kept with the defaults file's peripheral settings).
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TDSLogosForm : public QDialog {
    Q_OBJECT

public:
    explicit TDSLogosForm(QWidget* parent = nullptr);
    ~TDSLogosForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TDSLogosForm* DSLogosForm();
