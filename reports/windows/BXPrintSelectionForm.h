#pragma once
// "Boarder X Rounds to Print": which rounds of a cross event the heats
// report prints, every round or those ticked. One box per round, 24 pixels
// apart (round 1 the finals, the last box the first round raced, which reads
// "Qualifier"); the boxes of rounds the event does not hold are hidden and
// the window is shorter by 24 pixels for each. The boxes are enabled only
// while "Select Rounds :" is chosen. The window is made for one command and
// freed after it, so it always starts from "All Rounds" and no box ticked.

#include <QDialog>

#include "core/RaceRecords.h"
#include "reports/ReportContext.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

// The window's height for a cross event of rounds rounds (1..5; a value
// outside counts as the nearer end): 253 - (5 - rounds) x 24.
int BXPrintSelectionHeight(int rounds);

class TBXPrintSelectionForm : public QDialog {
    Q_OBJECT

public:
    // rounds: the race half's SnowboardRounds.
    explicit TBXPrintSelectionForm(int rounds, QWidget* parent = nullptr);

    // Shows and hides the boxes, sets the "Qualifier" caption and the height
    // for the rounds, then UpdateRoundBoxes (every showing does this).
    void PrepareForRounds();
    // Each box enabled exactly while "Select Rounds :" is chosen.
    void UpdateRoundBoxes();
    // The choices as the heats report reads them.
    BXRoundsChoices Choices() const;

    QRadioButton* AllRoundsButton = nullptr;       // "All Rounds"
    QRadioButton* SelectedRoundsButton = nullptr;  // "Select Rounds :"
    QCheckBox* CheckBox1 = nullptr;                // "Finals"
    QCheckBox* CheckBox2 = nullptr;                // "Semi Finals"
    QCheckBox* CheckBox3 = nullptr;                // "Quarter-F"
    QCheckBox* CheckBox4 = nullptr;                // "Qualifier"
    QCheckBox* CheckBox5 = nullptr;                // "Pre Qualifier"
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int rounds_;
};

// The "Boarder X / Ski Cross Heats" command's window: made for the header's
// rounds, shown modally and freed. True for OK, with choices filled from the
// window; Cancel leaves choices as they were.
bool RunBXPrintSelection(QWidget* parent, const HeaderDataType& header, BXRoundsChoices& choices);
