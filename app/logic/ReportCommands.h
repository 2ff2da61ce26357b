#pragma once
// The main window's Report pop-up as a table, and the conventions every
// report command follows: SortFirst from the autosort option or "Sort
// first ?", the range of the grid's selection, the text preview shown only
// for a true result, the graphic options window before a graphic report
// with the graphic switch set for exactly the command's time, and the grid
// refreshed afterwards. The commands reach the windows through
// ReportCommandViews, so the conventions are tested without a display.

#include <QList>
#include <QString>
#include <functional>

#include "core/RaceRecords.h"

// One item of the pop-up, in the pop-up's order. Parent is the Name of the
// sub-menu holding it (empty: the top level). An item is named after its
// handler without "Click", except the two sub-menus that the main window's
// layout shows and hides by the name of their text item's handler ("Points
// List" and "Penalty Report"), whose text items are then named
// "...OriginalFormat1".
struct ReportMenuEntry {
    QString Name;
    QString Caption;
    QString Parent;
    bool SubMenu = false;
    // Hidden as designed.
    bool Hidden = false;
    // The report the item makes is part of the program.
    bool Built = false;
    // In a masters race the item makes the masters report.
    bool MastersReport = false;
    // The races whose report the item can make (empty: every race).
    std::function<bool(const HeaderDataType&)> Allowed;
};

const QList<ReportMenuEntry>& ReportMenuEntries();

// Whether an item can be chosen in a race half: its report is built and the
// race is one the item allows. Sub-menus are enabled while any item under
// them is.
bool ReportItemEnabled(const QString& name, const HeaderDataType& header);

// The graphic first-run start list's title: "Start List" for one run, else
// "Run 1 Start List".
QString FirstRunStartListTitle(const HeaderDataType& header);

// "Race Results": the report a race half gets, the first that matches in
// this order. The graphic item takes the judged branch only in snowboard
// races, and only its last branch is graphic (the others make their text
// reports).
enum class RaceResultsBranch {
    CrossCountry = 1,       // XC: XCResults or XCPursuitResults (none for other XC kinds)
    Judged = 2,             // halfpipe, slopestyle or big air of snowboard or freestyle
    CrossEvent = 3,         // snowboard or freestyle cross: RaceResults
    AlpineParallel = 4,     // AlpinePGSFinalResults after its warning
    SnowboardParallel = 5,  // SnowboardPGSFinalResults after its warning
    Masters = 6,            // MastersReports(4)
    Other = 7,              // RaceResults
};
RaceResultsBranch RaceResultsBranchOf(const HeaderDataType& header, bool graphic);

// The include question of the second-run lists: in a race of RaceType 5 or
// at the national level "Include DNFs, DQs and DNSs in the start list ?",
// true for Yes; elsewhere false without asking.
bool IncludeNonFinishersInSecondRunList(const HeaderDataType& header);

// What the commands need of the windows.
class ReportCommandViews {
public:
    virtual ~ReportCommandViews() = default;
    virtual bool AutoSort() = 0;
    // The selection's range: every competitor for a single selected row.
    virtual int FirstSelectedRow() = 0;
    virtual int LastSelectedRow() = 0;
    // The text preview, modally.
    virtual void ShowPrintPreview() = 0;
    // The graphic switch that makes entry points fill the graphic report.
    virtual void SetDoingGraphicsReport(bool on) = 0;
    // The graphic options window with the title preset (and the condensed
    // layout, 0 for none), modally; true for "Generate Report".
    virtual bool ShowGraphicOptions(const QString& title, int condensedNum) = 0;
    virtual void GenerateReport() = 0;
    // The graphic options window's zebra striping box.
    virtual bool ZebraStriping() = 0;
    virtual void SetZebraStriping(bool on) = 0;
    virtual void RefreshCompetitorGrid() = 0;
};

// A report entry point over First..Last of the current half; true when the
// report was made.
using ReportEntryPoint = std::function<bool(int first, int last, bool sortFirst)>;

enum class ReportSort {
    // The convention: autosort or "Sort first ?".
    Ask,
    // Never sorted and nothing asked.
    Never,
    // Always sorted and nothing asked.
    Always,
};

// The text convention: SortFirst, the range, the entry point, the preview
// only when it returns true, the grid refreshed. Failures are logged (unit
// "Main", site) and end the command.
// refresh, when given, says whether the grid is refreshed afterwards.
void RunTextReport(ReportCommandViews& views, int site, ReportSort sort, const ReportEntryPoint& entry,
                   const std::function<bool()>& refresh = nullptr);
// The graphic convention: SortFirst, the range, the switch set, the options
// window with the title; on "Generate Report" the entry point and, when it
// returns true, GenerateReport; the switch cleared on every path; the grid
// refreshed. A three-run report in a race of another number of runs says
// "This report requires a three-run race." and does nothing else. Without
// zebra striping, the box is cleared after "Generate Report" for the entry
// point and the rendering and then has its state again, on every path.
void RunGraphicReport(ReportCommandViews& views, int site, ReportSort sort, const QString& title, int condensedNum,
                      const ReportEntryPoint& entry, bool needsThreeRuns = false,
                      const HeaderDataType* header = nullptr, bool withoutZebraStriping = false);
