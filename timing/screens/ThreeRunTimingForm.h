#pragma once
// The three-run timing screen: the alpine timing window's flavour for a
// three-run alpine race half (neither para nor snowboard), with its own
// result codes, headings and caption. Created the first time it is needed
// and kept.

#include "timing/screens/AlpineTimingScreen.h"

class TThreeRunTimingForm : public TAlpineTimingScreen {
    Q_OBJECT

public:
    explicit TThreeRunTimingForm(QWidget* parent = nullptr);
    ~TThreeRunTimingForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TThreeRunTimingForm* ThreeRunTimingForm();
// The window, made the first time it is needed and entered in the timing
// screens' registry; the caller owns a window made here.
TThreeRunTimingForm* CreateThreeRunTimingForm();
