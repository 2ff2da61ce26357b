#pragma once
// The posting board as plain values: every competitor of the current half in
// bib order, fifty to a page in two halves of 25 rows, with each run's
// result and rank and the total. It follows the same timing screen as the
// on-screen timing board and pages by itself; the window copies the cells
// and colours onto its grid, writing only what differs.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "timing/screens/logic/DigitalBoards.h"

class PostingBoard {
public:
    static constexpr int Rows = 26;  // the header and 25
    static constexpr int TicksPerPage = 60;
    static constexpr int LogoSwapTicks = 60;

    explicit PostingBoard(DigitalTimingBoard::Describe describe = DescribeActiveTimingScreen);

    bool Showing = false;

    // The window was shown: paging and the sponsor swap restart.
    void Shown();
    // LeadersTimer (500 ms).
    void Tick();

    // The grid: 20 columns in the two-run layout, 24 in the three-run one.
    bool ThreeRunColumns() const { return threeRun_; }
    int ColumnCount() const { return threeRun_ ? 24 : 20; }
    // Columns of one half, its offset and the total column within it.
    int HalfColumns() const { return threeRun_ ? 11 : 9; }
    int HalfOffset() const { return HalfColumns() + 2; }
    QString Cell(int column, int row) const;
    uint32_t Colour(int column, int row) const;

    QString RaceName;
    QString PageLabel;
    // "Presented by:" and its picture, against "Designed by:" and its picture.
    bool PresenterVisible = true;
    bool DesignerVisible = false;

    int LeaderPage() const { return paging_.Page; }
    int LeaderCounter() const { return paging_.Counter; }

    // The sort key of a bib: numbers 1..999 right-aligned in 3 and a blank,
    // any other bib right-aligned in 4; keys compare as texts.
    static QString BibKey(const QString& bib);

private:
    void SetThreeRunColumns(bool threeRun);
    void ApplyLayout();
    void SetPostingCell(int column, int row, const QString& text);
    void SetPostingRowColour(int firstColumn, int row, uint32_t colour);
    void EmptyRows();

    DigitalTimingBoard::Describe describe_;
    const TimingSession* sourceForm_ = nullptr;
    int sourceRun_ = 0;
    int sourceSex_ = 0;
    bool threeRun_ = false;
    int logoSwapCounter_ = 0;
    BoardPaging paging_;
    // [row][column]
    std::vector<std::vector<QString>> cells_;
    std::vector<std::vector<uint32_t>> colours_;
};
