#pragma once
// "Cross Country Timing": the one-lane cross-country timing screen. Created anew by each opening while it does not show (a
// hidden earlier one is freed first); RunNumber is set before it shows.

#include <QDialog>

class TXCTimingForm : public QDialog {
    Q_OBJECT

public:
    explicit TXCTimingForm(QWidget* parent = nullptr);
    ~TXCTimingForm() override;

    int RunNumber = 1;
};

// The window while it exists; nullptr otherwise.
TXCTimingForm* XCTimingForm();
