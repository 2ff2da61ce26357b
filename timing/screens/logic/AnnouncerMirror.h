#pragma once
// The single-course announcer screen's copy of the alpine timing screen in
// use: every tick it follows the source that DescribeActiveTimingScreen
// gives and says what to change on the window (grid sizes, the cells whose
// text differs, the status panels, the caption), so the window writes only
// what changed. It reads the source's plain view, never a widget.

#include <QString>
#include <array>
#include <vector>

#include "timing/screens/logic/DigitalTimingSource.h"
#include "timing/screens/logic/TimingScreenView.h"

class TimingSession;

// The four grids, top to bottom.
enum class AnnouncerGrid { Start = 0, OnCourse = 1, Finished = 2, Leaders = 3 };

struct AnnouncerUpdate {
    struct CellWrite {
        int Grid;  // AnnouncerGrid
        int Row;
        int Column;
        QString Text;
    };
    std::array<bool, 4> Resized{};  // the grid took the source's row and column counts
    std::vector<CellWrite> Cells;
    bool PanelsRebuilt = false;   // the panel count (and widths) changed
    std::vector<int> PanelTexts;  // panels whose text changed
    bool CaptionChanged = false;
    bool SourceChanged = false;  // another source or run: the widths anew
    bool Empty() const
    {
        return Cells.empty() && !PanelsRebuilt && PanelTexts.empty() && !CaptionChanged && !SourceChanged &&
               Resized == std::array<bool, 4>{};
    }
};

class AnnouncerMirror {
public:
    // The design the window starts as: 15 columns per grid.
    static constexpr int DesignColumns = 15;
    static constexpr std::array<int, 4> DesignRows = {2, 9, 5, 5};
    AnnouncerMirror();

    // One tick: the active timing screen, or none.
    AnnouncerUpdate Tick();
    // The same for a given source (nullptr: none).
    AnnouncerUpdate Follow(const TimingSourceType* source);

    // What the window shows.
    const GridText& Grid(AnnouncerGrid grid) const { return grids_[static_cast<size_t>(grid)]; }
    const std::vector<QString>& StatusTexts() const { return statusTexts_; }
    const std::vector<int>& StatusWidths() const { return statusWidths_; }
    const QString& Caption() const { return caption_; }
    // The source followed at the last tick (nullptr for none) and its run.
    const TimingSession* SourceForm = nullptr;
    int SourceRun = 0;
    // The source's nine column widths.
    std::array<int, 9> SourceColWidths = ColWidthsDefault;

private:
    std::array<GridText, 4> grids_;
    std::vector<QString> statusTexts_;
    std::vector<int> statusWidths_;
    QString caption_;
};

// Takes over the source grid's row and column counts when they differ, then
// copies every cell whose text differs, noting each write.
void MirrorGrid(const GridText& source, GridText& shown, AnnouncerGrid grid, AnnouncerUpdate& update);

// The column widths of the four grids: the source's widths, and the window
// width above 600 pixels handed out one pixel at a time to the columns in
// turn (column 0 first). At most nine columns take part: the start grid's
// column count, up to 9; the result has that many widths.
std::vector<int> AnnouncerColumnWidths(const std::array<int, 9>& widths, int startColumns, int windowWidth);

// The finished box's height in a window of the given height.
int AnnouncerFinishedHeight(int windowHeight);
