#pragma once
// The window of the Summit Systems SRT1000 cross-country timer units.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TSummitSRT1000Form : public QDialog {
    Q_OBJECT

public:
    explicit TSummitSRT1000Form(QWidget* parent = nullptr);
    ~TSummitSRT1000Form() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TSummitSRT1000Form* SummitSRT1000Form();
