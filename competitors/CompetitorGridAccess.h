#pragma once
// What the competitor windows need of the main window's competitor grid. The
// main window installs its own; without one every call does nothing and
// every question answers 0 or false. Rows are competitor slots of the
// current half (1-based).

class CompetitorGridAccess {
public:
    virtual ~CompetitorGridAccess() = default;
    // Refill the grid from the current half; this also enables the grid's
    // buttons again and drops an extra empty row.
    virtual void RefreshCompetitorGrid() {}
    // Select the row of the slot.
    virtual void SelectCompetitorRow(int row) { (void)row; }
    // The first and last selected rows; 0 when nothing is selected.
    virtual int FirstSelectedRow() const { return 0; }
    virtual int LastSelectedRow() const { return 0; }
    // Disable the buttons that would change the list while a block is moved:
    // "&Edit Comp", "&Delete", "&Find", "Sort", "&Move", "Report" and
    // "Other Options". The next refresh enables them again.
    virtual void DisableListButtons() {}
    // Show or hide the "Assign Bibs" wait panel; shown, it is painted at once
    // (no event loop runs meanwhile).
    virtual void SetAssignBibsWaitPanelVisible(bool visible) { (void)visible; }
};

// The access in use; nullptr goes back to the silent default. Not owned.
CompetitorGridAccess& CompetitorGrid();
void SetCompetitorGridAccess(CompetitorGridAccess* access);
