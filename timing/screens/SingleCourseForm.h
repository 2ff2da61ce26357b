#pragma once
// The single-course timing screen: the alpine timing window's flavour for
// every run of a race that the three-run screen does not take. It exists
// from start-up to the end of the program.

#include "timing/screens/AlpineTimingScreen.h"

class TSingleCourseForm : public TAlpineTimingScreen {
    Q_OBJECT

public:
    explicit TSingleCourseForm(QWidget* parent = nullptr);
    ~TSingleCourseForm() override;

    // The companion program's snapshot of what the screen shows (one line).
    QString BrackwinData() const;
    // The signed difference of a competitor (slot) from the leader of
    // runNumber, on resultWanted; empty when there is none.
    QString DifferenceFromWinnerString(int whoIAm, int runNumber, int resultWanted) const;
};

// The window of the run; nullptr before it is created and after it is gone.
TSingleCourseForm* SingleCourseForm();
