#pragma once
// "Assign BX/SX Ranks": the boarder-cross and ski-cross heat ranks window.
// It shows the riders of one heat of one round of the current race half
// (Bib, Name, Rank); a digit typed into a rider's "Rank" cell becomes the
// rider's place in the heat and, while "Move top n to next round" is
// checked, puts an advancing rider into the heat of the next round that this
// heat feeds. The window is a tool window that stays on top; it exists from
// start-up to the end of the program, and the main window's "BX/SX Ranks"
// menu sets RoundNumber and shows it.
//
// What a key does is the plain function AssignHeatRank below, so tests call
// it without a display. Handlers catch and log (unit "AssignBXRanks") and
// leave the grid as it was.

#include <QDialog>
#include <QString>

#include "core/RaceRecords.h"

class QCheckBox;
class QPushButton;
class QTableWidget;

// ---------------------------------------------------------------- heat settings

// A cross event needs at least as many riders in a heat as advance from it
// (and neither number below 0): with fewer, the heats of the next round
// cannot be worked out. Settings that fail the check are refused with
// HeatSettingsRefusedText: no rank is taken while they stand (the window
// shows the text), and the header's settings should not accept them.
bool BXHeatSettingsValid(int numberInHeat, int numberAdvance);
bool BXHeatSettingsValid(const HeaderDataType& header);
extern const QString HeatSettingsRefusedText;

// ---------------------------------------------------------------- key rule

// The heat of round - 1 into which rank in heat of round puts a rider: for
// ranks 1..BXNumberAdvance (heat - 1) div (BXNumberInHeat div
// BXNumberAdvance) + 1, consecutive heats feeding one heat; in round 2 of an
// event with a small final, ranks BXNumberAdvance + 1 .. 2 x BXNumberAdvance
// go to heat 2 (the small final). 0 when the rank puts the rider nowhere
// (round 1, rank 0, a rank that does not advance) and with refused settings.
int NextRoundHeat(const HeaderDataType& header, int round, int heat, int rank);

// A key typed in the "Rank" cell of the rider with bib in heat of round of
// the current half. Only a digit 0..BXNumberInHeat is taken (anything else,
// Enter and letters included, changes nothing): it becomes the rider's Rank
// in the round. With moveTop and round > 1 a rank that advances sets the
// rider's Heat in round - 1 (NextRoundHeat); a rank lowered from one that
// advanced to one that does not takes the rider out of that heat again,
// when the rider still stands in the heat the old rank put it in and holds
// no rank there yet. The rider is stamped changed. False when nothing was
// stored: an unknown bib, a key not taken, refused heat settings, a fault
// (logged).
bool AssignHeatRank(int round, int heat, const QString& bib, QChar digit, bool moveTop);

// "Add Comp. to heat": the competitor with the bib joins heat of round with
// no rank and is stamped changed; an unknown bib shows the warning "Unable
// to find bib '<bib>'". False when nobody was added.
bool AddCompetitorToHeat(int round, int heat, const QString& bib);

// The caption: "Assign SX Ranks, Round " in a freeski race, else "Assign BX
// Ranks, Round ", then the round, ", Heat " and the heat.
QString AssignBXRanksCaption(const HeaderDataType& header, int round, int heat);

// ---------------------------------------------------------------- window

class TAssignBXRanksForm : public QDialog {
    Q_OBJECT

public:
    explicit TAssignBXRanksForm(QWidget* parent = nullptr);
    ~TAssignBXRanksForm() override;

    // The round being ranked (1 the final round .. 5), set before showing.
    int RoundNumber = 1;
    // The heat shown; 1 whenever the window is shown.
    int CurrentHeat = 1;

    QTableWidget* RankGrid = nullptr;
    QCheckBox* MoveTopCheckBox = nullptr;
    QPushButton* PreviousHeatButton = nullptr;
    QPushButton* NextHeatButton = nullptr;
    QPushButton* AddCompButton = nullptr;

    // Fills the grid with the riders of CurrentHeat in RoundNumber, sets the
    // caption and enables the heat buttons.
    void FillGrid();
    // A key typed in the grid's current cell (see AssignHeatRank).
    void RankKeyPress(QChar key);

    void PreviousHeatButtonClick();
    void NextHeatButtonClick();
    void AddCompButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The window of the run; nullptr before it is created and after it is gone.
TAssignBXRanksForm* AssignBXRanksForm();
