#pragma once
// "Seed Card": the label sheet and what goes on the seed cards. The points
// box names the race's national list; it and the separator above the boxes
// show only in a FIS level race: a national race always prints the national
// points. The window is made for one command and freed after it, so every
// command starts from the defaults.

#include <QDialog>

#include "core/RaceRecords.h"
#include "reports/SeedCardChoices.h"

class QCheckBox;
class QFrame;
class QPushButton;
class QRadioButton;

class TSeedCardForm : public QDialog {
    Q_OBJECT

public:
    explicit TSeedCardForm(const HeaderDataType& header, QWidget* parent = nullptr);

    // The points box and the separator for the race (every showing does
    // this).
    void PrepareForRace();
    // The choices as the seed card report reads them.
    SeedCardChoices Choices() const;

    QRadioButton* Avery5163 = nullptr;
    QRadioButton* Avery5161 = nullptr;
    QRadioButton* BigWide = nullptr;
    QFrame* Panel3 = nullptr;
    QCheckBox* IncludeClubQuota = nullptr;
    QCheckBox* IncludeUSSA = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    HeaderDataType header_;
};

// The "Seed Cards" command's window: made for the race half's header, shown
// modally and freed. True for OK, with choices filled from the window;
// Cancel leaves choices as they were.
bool RunSeedCardOptions(QWidget* parent, const HeaderDataType& header, SeedCardChoices& choices);
