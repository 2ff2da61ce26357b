#pragma once
// "Cross Country Timing": the one-lane cross-country timing screen. Created anew by each opening while it does not show
// (a hidden earlier one is freed first); RunNumber is set before it shows.

#include "timing/screens/XCTimingWindow.h"

class TXCTimingForm : public XCTimingWindow {
    Q_OBJECT

public:
    explicit TXCTimingForm(QWidget* parent = nullptr);
    ~TXCTimingForm() override;
};

// The window while it exists; nullptr otherwise.
TXCTimingForm* XCTimingForm();
