#pragma once
// "Cross Country Timing - Dual Start": the cross-country timing screen with two start lanes (always run 1). Created
// anew by each opening while it does not show (a hidden earlier one is freed first); RunNumber is set before it shows.

#include "timing/screens/XCTimingWindow.h"

class TXCTiming2StartForm : public XCTimingWindow {
    Q_OBJECT

public:
    explicit TXCTiming2StartForm(QWidget* parent = nullptr);
    ~TXCTiming2StartForm() override;
};

// The window while it exists; nullptr otherwise.
TXCTiming2StartForm* XCTiming2StartForm();
