#pragma once
// The manual time entry window: results, or start and finish times of day,
// typed bib by bib. It exists from start-up to the end of the program and is
// shown modelessly beside the main window by its commands.

#include <QDialog>

class TTimeEntryForm : public QDialog {
    Q_OBJECT

public:
    explicit TTimeEntryForm(QWidget* parent = nullptr);
    ~TTimeEntryForm() override;

    // What is entered: 1..3 the result of that run; 11 / 12 start / finish
    // time of day of run 1; 21 / 22 of run 2. The field's label follows.
    void SetRunNumber(int runNumber);
    int RunNumber() const { return runNumber_; }

private:
    int runNumber_ = 1;
};

// The window of the run; nullptr before it is created and after it is gone.
TTimeEntryForm* TimeEntryForm();
