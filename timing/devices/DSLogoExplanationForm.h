#pragma once
// "Digital Scoreboard Logos - Information / Display Time": explains the logo
// slideshow (the picture formats, the order, the stacking over the other
// boards, the ideal picture size), names the logo folder and sets how long
// each logo stays (1 to 60 seconds). OK sets the slideshow's display time
// and saves the defaults file; Cancel changes nothing. Shown modally; it
// exists from start-up to the end of the program. Handlers log under
// "DSLogoExplanation".

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

class TDSLogoExplanationForm : public QDialog {
    Q_OBJECT

public:
    explicit TDSLogoExplanationForm(QWidget* parent = nullptr);
    ~TDSLogoExplanationForm() override;

    QLabel* ExplanationLabel = nullptr;
    QLabel* Label4 = nullptr;        // the logo folder
    QSpinBox* SpinEdit1 = nullptr;   // "Display Time (seconds)"
    QPushButton* BitBtn1 = nullptr;  // OK
    QPushButton* BitBtn2 = nullptr;  // Cancel

    static const QString ExplanationText;

    // The spin box from the stored display time, Label4 the folder.
    void FormShow();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
};

// The window of the run; nullptr before it is created and after it is gone.
TDSLogoExplanationForm* DSLogoExplanationForm();
