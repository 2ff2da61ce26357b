#pragma once
// The new-season and housekeeping window.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TNewSeasonForm : public QDialog {
    Q_OBJECT

public:
    explicit TNewSeasonForm(QWidget* parent = nullptr);
    ~TNewSeasonForm() override;

    // Shown modally by the start-up's new-season check; the window's result.
    // Until the window is built it is not shown: that is logged once and the
    // result is NotShown, which is no answer of the user's.
    static constexpr int NotShown = -1;
    int ShowModal();
};

// The window of the run; nullptr before it is created and after it is gone.
TNewSeasonForm* NewSeasonForm();
