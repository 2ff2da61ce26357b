#pragma once
// Help on the digital scoreboard logos and their display time.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TDSLogoExplanationForm : public QDialog {
    Q_OBJECT

public:
    explicit TDSLogoExplanationForm(QWidget* parent = nullptr);
    ~TDSLogoExplanationForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TDSLogoExplanationForm* DSLogoExplanationForm();
