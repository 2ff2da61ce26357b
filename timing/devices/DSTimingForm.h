#pragma once
// The on-screen timing board ("Digital Scoreboard"): a 1920 x 1080 window
// for a public display that shows the competitor on course with a running
// time, each finisher's results for a while and the paged list of the ten
// best. Its logic is DigitalTimingBoard; the window copies the board's face
// onto its labels and grid, writing only what differs, so the large labels
// do not flicker. It exists from start-up to the end of the program; closing
// it only hides it.

#include <QDialog>
#include <array>

#include "timing/screens/logic/DigitalBoards.h"

class QLabel;
class QTableWidget;
class QTimer;

class TDSTimingForm : public QDialog {
    Q_OBJECT

public:
    explicit TDSTimingForm(QWidget* parent = nullptr);
    ~TDSTimingForm() override;

    // A timing screen gave the bib a finish / took it out of its finished
    // grid (both do nothing while the board is hidden).
    void AddToQueue(const QString& bib);
    void RemoveFromQueue(const QString& bib);

    // The timers' ticks (100 ms and 500 ms); nothing while hidden.
    void Timer1Timer();
    void LeadersTimerTimer();

    // Widget writes since the window was made (a tick that changes nothing
    // writes none).
    int WidgetWrites() const { return writes_; }

    DigitalTimingBoard Board;

    QTimer* Timer1 = nullptr;
    QTimer* LeadersTimer = nullptr;
    QLabel* NameLabel = nullptr;
    QLabel* TeamLabel = nullptr;
    QLabel* ClubLabel = nullptr;
    QLabel* ClassLabel = nullptr;
    // Rows 1..3 at 0..2: R11..R18, R21..R28, R31..R38.
    std::array<std::array<QLabel*, 8>, 3> Digits{};
    std::array<QLabel*, 3> RankLabels{};    // R1..R3
    std::array<QLabel*, 3> StatusLabels{};  // ST1..ST3
    std::array<QLabel*, 3> RunLabels{};
    QLabel* ResultsCaption = nullptr;
    QLabel* PageLabel = nullptr;
    QLabel* LogoLabel = nullptr;
    QTableWidget* LeadersGrid = nullptr;
    QLabel* Image1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormShow();
    void ApplyFace();
    void Text(QLabel* label, const QString& text);
    void Visible(QWidget* widget, bool visible);
    void Cell(int row, int column, const QString& text);
    void CellColour(int row, uint32_t colour);

    int writes_ = 0;
};

// The window of the run; nullptr before it is created and after it is gone.
TDSTimingForm* DSTimingForm();

// The family of the boards' grids: Tahoma where it is installed, else Arial
// (or the font that stands in for Arial), whose narrower figures fit the
// result columns.
QString BoardGridFamily();
