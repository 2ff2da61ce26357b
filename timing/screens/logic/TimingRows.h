#pragma once
// What the alpine timing screens draw, as plain values: the cells of one row
// of the start, on-course, finished or leaders grid for a bib (with the
// intermediate line under an on-course row), the false-start and
// false-finish button states, and the window's layout for its size. The
// window only writes these into its widgets, and only where a cell's text
// differs from what it shows.
//
// Bibs are only ever looked up here, never created: a bib that belongs to no
// competitor leaves its row as it is and is logged once.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/RaceRecords.h"
#include "timing/screens/logic/TimingSession.h"

// The four grids a competitor row is drawn in; the values are the grid kinds
// the competitor pop-up is opened with.
enum class TimingGrid { Start = 1, OnCourse = 2, Finished = 3, Leaders = 4 };

// Vertical offset of the competitor pop-up below the screen's top for a grid.
int PopUpOffset(TimingGrid grid);

// Ranks and results-with-rank of the current half, each code's field of
// times read once: a rank costs a search instead of a walk over the whole
// half per cell. The answers are those of RankInRun and
// RunResultWithRankText. The row builder keeps one while no competitor has
// changed (the change stamps), so the redraws of an unchanged race read the
// times only once.
class RankCache {
public:
    RankCache();
    // The codes a redraw will rank by: their times are read together, in
    // one pass over the half, the first time any of them is needed.
    void Expect(std::initializer_list<int> codes);
    int Rank(const CompetitorType& competitor, int code);
    QString ResultWithRank(const CompetitorType& competitor, int code);
    // The same, remembered per slot and code.
    QString ResultWithRank(const CompetitorType& competitor, int slot, int code);

private:
    const std::vector<int>& Times(int code);
    std::unordered_map<int, std::vector<int>> times_;
    std::vector<int> expected_;
    QHash<qint64, QString> texts_;
    // Ranks within para categories (a FIS-level para race) are left to
    // RankInRun itself.
    bool byCategory_ = false;
    bool prepared_ = false;  // the half is read at the first rank asked
};

// One row as the row builder leaves it.
struct CompetitorRow {
    enum class Outcome {
        Unchanged,  // bad row or a bib of no competitor: nothing is written
        Cleared,    // empty bib: every cell empty (and the intermediate line)
        Filled,
    };
    Outcome What = Outcome::Unchanged;
    std::array<QString, 9> Cells{};
    // On course, with intermediates or speed traps: the row below is written
    // too (emptied when the bib is empty).
    bool HasIntermediateLine = false;
    std::array<QString, 9> IntermediateLine{};
};

// Fills the rows of one screen. It remembers which bibs it has already
// logged as belonging to no competitor, so a row that keeps such a bib is
// logged once, not on every tick.
class TimingRowBuilder {
public:
    explicit TimingRowBuilder(const TimingSession& session);

    // Starts a redraw: ranks are read afresh, the running times use nowMs
    // (the PC time of day in ms).
    void BeginRedraw(int32_t nowMs);
    // Row `row` of a grid of rowCount rows for the bib as shown.
    CompetitorRow FillCompetitorRow(TimingGrid grid, int row, int rowCount, const QString& bib);
    // The same for a competitor known by its slot (the leaders).
    CompetitorRow FillCompetitorRowForSlot(TimingGrid grid, int row, int rowCount, int slot);
    // Forgets the bibs logged (a new show).
    void ForgetLoggedBibs() { loggedBibs_.clear(); }

private:
    CompetitorRow Fill(TimingGrid grid, int row, int rowCount, const QString& bib, int slot);
    bool FindSlot(const QString& bib, int& slot);
    void FillResults(TimingGrid grid, const CompetitorType& c, int slot, int run, CompetitorRow& out);
    void FillIntermediateLine(const CompetitorType& c, int run, CompetitorRow& out);
    const TimingSession& session_;
    int32_t nowMs_ = 0;
    RankCache ranks_;
    // What the ranks were read for: the newest change stamp, the half, its
    // size and the run.
    struct RanksOf {
        int64_t Stamp = -1;
        const SexType* Half = nullptr;
        int NumberComps = -1;
        int Run = 0;
        bool operator==(const RanksOf&) const = default;
    } ranksOf_;
    QSet<QString> loggedBibs_;
    // The slot each bib was last found in: used again while that slot still
    // holds the bib, so a redraw does not walk the list for every row.
    QHash<QString, int> lastSlots_;
};

// "False &Start": somebody is on course. "False &Finish": somebody has
// finished and fewer than four are on course.
bool FalseStartEnabled(const TimingSession& session);
bool FalseFinishEnabled(const TimingSession& session);

// ---------------------------------------------------------------- layout

struct ResizeInputs {
    int W = 808;  // the window's outer width and height
    int H = 600;
    int Columns = 9;  // the start grid's column count
    bool StartBlocked = false;
    bool FinishBlocked = false;
    bool CustomSBRadioVisible = false;
    bool LargeTextChecked = false;
};

struct ResizeLayout {
    int StartGridWidth = 0;
    int GroupBox1Width = 0;  // "On Course"
    int Panel4Width = 0;
    int GroupBox3Height = 0;  // "Finished"
    // The left of each control kept at a distance from the right edge.
    std::vector<std::pair<QString, int>> Lefts;
    int BlockStartLeft = 0;
    int BlockFinishLeft = 0;
    int CustomSBRadioTop = 0;
    int NotesButtonTop = 0;
    int IgnoreSnowSeedTop = 0;
    std::array<int, 9> ColumnWidths{};
    bool LargeTextEnabled = false;
    bool LargeLayout = false;
    int Panel2Height = 0;
    int FontPoints = 0;
    int RowHeight = 0;
    int Panel1Height = 0;
};

ResizeLayout FormResize(const ResizeInputs& in);
