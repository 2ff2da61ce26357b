#pragma once
// The three-run single-course timing screen. Until it is built it is never
// shown, so no timing screen counts as showing.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>
#include <cstdint>

class TThreeRunTimingForm : public QDialog {
    Q_OBJECT

public:
    explicit TThreeRunTimingForm(QWidget* parent = nullptr);
    ~TThreeRunTimingForm() override;

    // The run timed (1..3), set before the screen is shown.
    int32_t RunNumber = 1;
};

// The window of the run; nullptr before it is created and after it is gone.
TThreeRunTimingForm* ThreeRunTimingForm();
// The window, made the first time it is needed and entered in the timing
// screens' registry; the caller owns a window made here.
TThreeRunTimingForm* CreateThreeRunTimingForm();
