/*
 * Builds the Report menu as a flat table, decides which entries a race can use, and runs the
 * report commands under common rules. Entries are linked only by parent names, and
 * ReportItemEnabled walks those links to enable a sub-menu through its children. The two Run
 * functions settle sorting first, then read the selected rows, call the report's entry point and
 * show the output only if it returns true. Scope objects hold the graphic switch and the zebra
 * striping box for the length of a graphic command, so early returns and exceptions also put them
 * back. Exceptions are logged within each guarded step, which lets the grid refresh follow a
 * failed report.
 */
#include "app/logic/ReportCommands.h"

#include <QHash>
#include <optional>

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"

namespace {

// The unit name under which LOG_CATCH logs the failures caught in this file.
const QString unit = QStringLiteral("Main");

// The order of the calls is the order of the entries, so moving a line moves the item among those
// with the same parent.
QList<ReportMenuEntry> BuildEntries()
{
    QList<ReportMenuEntry> e;
    // Shared by reference with the helpers below: in() sets it, and each later sub() or item()
    // takes its value at that moment. A forgotten in() would put the items under the previous
    // sub-menu.
    QString parent;
    // A sub-menu is pushed with Built false, because its state comes from its children and not
    // from a report of its own.
    const auto sub = [&e, &parent](const char* name, const QString& caption, bool hidden = false) {
        e.push_back({QLatin1String(name), caption, parent, true, hidden, false, false});
    };
    // Built is false unless the call says otherwise, so an item added with only a name and a
    // caption stays disabled. The three flags are positional: built, masters, hidden.
    const auto item = [&e, &parent](const char* name, const QString& caption, bool built = false, bool masters = false,
                                    bool hidden = false) {
        e.push_back({QLatin1String(name), caption, parent, false, hidden, built, masters});
    };
    const auto in = [&parent](const char* name) { parent = QLatin1String(name); };
    // The last count items allow only the races of allowed.
    const auto allow = [&e](int count, const std::function<bool(const HeaderDataType&)>& allowed) {
        // Counts back from the end of the list: with 10 entries and a count of 2, entries 9 and 8
        // are changed. The count must not exceed the entries pushed so far, and the call must
        // directly follow the items it is meant for.
        for (int i = 1; i <= count; ++i)
            e[e.size() - i].Allowed = allowed;
    };
    // The cross-country penalty has text lines only: its graphic report would
    // be empty.
    const auto notCrossCountry = [](const HeaderDataType& h) { return !h.XC; };
    const auto formats = [&item](const char* graphic, const char* original, bool built, bool masters = false) {
        // Both items get the same built and masters flags; where the two formats differ, they are
        // added one by one instead.
        item(graphic, QStringLiteral("&Graphics Format"), built, masters);
        item(original, QStringLiteral("&Original Format"), built, masters);
    };

    in("");
    sub("Language1", QStringLiteral("Report Language (English)"));
    in("Language1");
    item("English1", QStringLiteral("Change to English"), true);
    item("French1", QStringLiteral("Change to French"), true);
    in("");
    // The flags read built, not masters, hidden. Hidden plays no part in ReportItemEnabled, which
    // still reports such an item as enabled.
    item("DefineHeaderandFooterGraphics1", QStringLiteral("Define Header and Footer Graphics"), true, false, true);
    sub("PointsList1", QStringLiteral("Points List"));
    in("PointsList1");
    formats("GraphicsFormatPointsList", "PointsListOriginalFormat1", true);

    in("");
    sub("PrintFirstRun1", QStringLiteral("First Run"));
    in("PrintFirstRun1");
    // The sub-menus of a level are pushed together with its plain items, and their own children
    // follow further down after in(). A parent's children therefore need not stand next to it in
    // the table.
    sub("FirstRunStartList1", QStringLiteral("Start List"));
    sub("FirstRunCondensedStartList1", QStringLiteral("Condensed Start List"));
    item("StartListforhandtimers1", QStringLiteral("Start List for hand timers"), true);
    sub("FirstRunResults1", QStringLiteral("Results"));
    item("TrainingResults1", QStringLiteral("Training Results"), true);
    item("Timesforproofing2", QStringLiteral("Times for proofing"), true);
    item("RefereeReport1", QStringLiteral("Referee Report"), true);
    in("FirstRunStartList1");
    formats("StartListGraphicsFormat1", "StartListOldFormat1", true, true);
    in("FirstRunCondensedStartList1");
    item("StartListCondensedGraphicsFormat", QStringLiteral("Graphics Format 2 Columns"), true);
    item("GraphicsFormat3Column1", QStringLiteral("Graphics Format 3 Columns"), true);
    item("CondensedStartList1", QStringLiteral("&Original Format"), true);
    in("FirstRunResults1");
    formats("Run1ResultsGraphicsFormat1", "Results1", true, true);

    in("");
    sub("PrintSecondRun1", QStringLiteral("Second Run"));
    in("PrintSecondRun1");
    sub("SecondRunStartList1", QStringLiteral("Start List"));
    sub("SecondRunCondensedStartList1", QStringLiteral("Condensed Start List"));
    sub("SecondRunResults1", QStringLiteral("Results"));
    item("Timesforproofing1", QStringLiteral("Times for proofing"), true);
    item("RefereeReport2", QStringLiteral("Referee Report"), true);
    in("SecondRunStartList1");
    // In a masters race only the original second-run list makes the masters report.
    item("StartListCondensedGraphicsFormatRun2", QStringLiteral("&Graphics Format"), true);
    item("StartList2", QStringLiteral("&Original Format"), true, true);
    in("SecondRunCondensedStartList1");
    item("GraphicsFormat2ColumnsRun2", QStringLiteral("Graphics Format 2 Columns"), true);
    item("GraphicsFormat3ColumnsRun2", QStringLiteral("Graphics Format 3 Columns"), true);
    item("CondensedStartList2", QStringLiteral("&Original Format"), true);
    in("SecondRunResults1");
    // Unlike the first-run results, these two are not marked as masters reports.
    formats("Run2ResultsGraphicsFormat1", "Results2", true);

    in("");
    sub("ThirdRunPrintMenuItem", QStringLiteral("Third Run"));
    in("ThirdRunPrintMenuItem");
    item("StartList6", QStringLiteral("Start List"), true);
    sub("ThirdRunCondensedStartList1", QStringLiteral("Condensed Start List"));
    item("Results6", QStringLiteral("Results"), true);
    item("imesForProofing1", QStringLiteral("Times For Proofing"), true);
    item("RefereeReport3", QStringLiteral("Referee Report"), true);
    in("ThirdRunCondensedStartList1");
    item("N2Column1", QStringLiteral("2 Column"), true);
    item("N3Column1", QStringLiteral("3 Column"), true);

    in("");
    sub("ResultsCurrentRound1", QStringLiteral("Current Round"));
    in("ResultsCurrentRound1");
    item("StartList3", QStringLiteral("Start List"), true);
    item("StartListforhandtimers2", QStringLiteral("Start List for hand timers"), true);
    item("Results3", QStringLiteral("Results"), true);

    in("");
    sub("PGSQualifier1", QStringLiteral("PGS Qualifier"));
    in("PGSQualifier1");
    // Has no command.
    item("StartListoriginal1", QStringLiteral("Start List (original)"));
    item("StartList5", QStringLiteral("Start List (new)"), true);
    item("Results5", QStringLiteral("Results"), true);

    in("");
    item("XCStartListReport", QStringLiteral("Start List"), true);
    item("N2ndRunStartListforFreestyle1", QStringLiteral("2nd Run Start List (for Freestyle)"), true);
    item("StartListforFinalsbrackets1", QStringLiteral("Start List for Finals (brackets)"), true);
    item("BXQualifyingResultswhenbest21", QStringLiteral("BX/SX Qualifying Results (when best/2)"), true);
    item("BoarderXHeats1", QStringLiteral("Boarder X / Ski Cross Heats"), true);
    sub("RaceResultsMenu1", QStringLiteral("Race Results"));
    in("RaceResultsMenu1");
    // Which report a race gets depends on its kind (the masters branch among them).
    item("RaceResultsGraphicsFormat", QStringLiteral("&Graphics Format"), true);
    item("RaceResults1", QStringLiteral("&Original Format"), true);
    in("");
    item("TrainingResults2", QStringLiteral("Training Results"), true);
    item("RaceResultsdifferentXCformat1", QStringLiteral("Race Results (different XC format)"), true, false, true);
    item("XCResultsbyClass1", QStringLiteral("XC Results by Class"), true, false, true);
    sub("PenaltyReport1", QStringLiteral("Penalty Report"));
    in("PenaltyReport1");
    item("GraphicsFormatPenalty", QStringLiteral("&Graphics Format"), true);
    // Reaches only the graphic item just above. In a cross-country race that item is disabled, but
    // the original format below has no such limit and keeps the Penalty Report sub-menu enabled.
    allow(1, notCrossCountry);
    item("PenaltyReportOriginalFormat1", QStringLiteral("&Original Format"), true);
    in("");
    item("PointReport1", QStringLiteral("Point Report"), true, false, true);
    item("ParaTimeDetails1", QStringLiteral("Para Time Details"), true);
    item("TransmittalSheet1", QStringLiteral("Transmittal Sheet"), true);
    sub("CompetitorLists1", QStringLiteral("Competitor Lists"));
    in("CompetitorLists1");
    item("NameOrder1", QStringLiteral("Name Order"), true);
    item("TeamOrder1", QStringLiteral("Team Order"), true);
    item("ClubOrder1", QStringLiteral("Club Order"), true);
    item("ClassOrder1", QStringLiteral("Class Order "), true);
    item("PointsOrder1", QStringLiteral("Points Order"), true);
    item("CurrentOrder1", QStringLiteral("Current Order"), true);
    item("withAllPoints1", QStringLiteral("with All Points"), true);

    in("");
    sub("IntermediateReportsGraphics1", QStringLiteral("Intermediate Reports (Graphics)"));
    in("IntermediateReportsGraphics1");
    item("N1Intermediate1Run1", QStringLiteral("1 Intermediate, 1 Run"), true);
    item("N1Intermediate1SpeedTrap1Run1", QStringLiteral("1 Intermediate, 1 Speed Trap, 1 Run"), true);
    item("OneIntermediate2RunsShort1", QStringLiteral("1 Intermediate, 2 Runs"), true);
    item("N1Intermediate1SpeedTrap2Runs1", QStringLiteral("1 Intermediate, 1 Speed Trap, 2 Runs"), true);
    item("N1Intermediate3Runs1", QStringLiteral("1 Intermediate, 3 Runs"), true);
    item("N2Intermediates1Run1", QStringLiteral("2 Intermediates, 1 Run"), true);
    item("N2Intermediate21SpeedTrap1Run1", QStringLiteral("2 Intermediates, 1 Speed Trap, 1 Run"), true);
    item("N2Intermediates2Runs1", QStringLiteral("2 Intermediates, 2 Runs"), true);
    item("N2Intermediates3Runs1", QStringLiteral("2 Intermediates, 3 Runs"), true);
    item("N3Intermediates1Run1", QStringLiteral("3 Intermediates, 1 Run"), true);
    item("N3Intermediates1SpeedTrap1Run1", QStringLiteral("3 Intermediates, 1 Speed Trap, 1 Run"), true);
    item("N3Intermediates2Runs1", QStringLiteral("3 Intermediates, 2 Runs"), true);
    item("N3Intermediates3Runs1", QStringLiteral("3 Intermediates, 3 Runs"), true);
    in("");
    sub("IntervalReports1", QStringLiteral("Intermediate Reports (orginal)"));
    in("IntervalReports1");
    item("N1Interval1RunRace1", QStringLiteral("1 Intermediate, 1 Run Race"), true);
    item("N1Interval1SpeedTrap1RunRace1", QStringLiteral("1 Intermediate, 1 Speed Trap, 1 Run"), true);
    item("N1Intermediate1SpeedTrap2Run1", QStringLiteral("1 Intermediate, 1 Speed Trap, 2 Run"), true);
    item("N1Interval2RunRace1", QStringLiteral("1 Intermediate, 2 Run Race"), true);
    item("N1Interval2RunLong1", QStringLiteral("1 Intermediate, 2 Run, Long"), true);
    item("N2Intervals1RunShort1", QStringLiteral("2 Intermediates, 1 Run Short"), true);
    item("N2Interval1SpeedTrap1RunShort1", QStringLiteral("2 Intermediates, 1 Speed Trap, 1 Run Short"), true);
    item("N2Intervals1RunLong1", QStringLiteral("2 Intermediates, 1 Run Long (+speed)"), true);
    item("N2Intervals2RunShort1", QStringLiteral("2 Intermediates, 2 Run Short"), true);
    item("N2Intervals2RunsLong1", QStringLiteral("2 Intermediates, 2 Runs Long"), true);
    item("N3Intervals1RunShort1", QStringLiteral("3 Intermediates, 1 Run, Short"), true);
    item("N3Intermediates1SpeedTrap1RunShort1", QStringLiteral("3 Intermediates, 1 Speed Trap, 1 Run Short"), true);
    item("N3Intervals1RunLong1", QStringLiteral("3 Intermediates, 1 Run, Long (+speed)"), true);
    item("N4Intervals1RunLong1", QStringLiteral("4 Intermediates, 1 Run, Long (+speed)"), true);
    item("N5Intervals1RunLong1", QStringLiteral("5 Intermediates, 1 Run, Long (+speed)"), true);
    item("N6Intervals1RunLong1", QStringLiteral("6 Intermediates, 1 Run, Long (+speed)"), true);
    in("");
    item("USCSATeamScoring1", QStringLiteral("USCSA Team Scoring"), true);
    item("TeamScoring1", QStringLiteral("Team Scoring (click for details)"), true);
    sub("ReportstoPTB605ver131", QStringLiteral("Reports to Printing Timer"));
    in("ReportstoPTB605ver131");
    item("StartList4", QStringLiteral("Start List"), true);
    item("N2ndRunStartList1", QStringLiteral("2nd Run Start List"), true);
    item("Results4", QStringLiteral("Results"), true);

    in("");
    sub("Other1", QStringLiteral("Other"));
    in("Other1");
    item("RaceResultswithRanks1", QStringLiteral("Race Results with Ranks"), true);
    sub("ResultsbyClass1", QStringLiteral("Results by Class"));
    item("ResultsbyBestTime1", QStringLiteral("Results by Best Time"), true);
    sub("AuditReport", QStringLiteral("TD Result Audit Report"));
    item("SeedCards1", QStringLiteral("Seed Cards"), true);
    item("FinancialReport1", QStringLiteral("Financial Report"), true);
    item("NotesReport1", QStringLiteral("Notes Report"), true);
    item("QuotaReport1", QStringLiteral("Quota Report"), true);
    item("LaurentiennedeSkikids10TeamReport1", QStringLiteral("DLS Club Scoring/DLS Résultats par Équipe"), true);
    in("ResultsbyClass1");
    item("N1stRun2", QStringLiteral("1st Run"), true);
    item("N2ndRun2", QStringLiteral("2nd Run"), true);
    // A third level: this sits in ResultsbyClass1, which itself sits in Other1. Enabling Other1
    // may thus take several recursive steps.
    sub("ResultsByClassCombined", QStringLiteral("Combined"));
    in("ResultsByClassCombined");
    item("WithJustTimes2", QStringLiteral("With Just Times"), true);
    item("WithRanksforEachRun2", QStringLiteral("With Ranks for Each Run"), true);
    in("AuditReport");
    item("Audit1stRun", QStringLiteral("1st Run"), true);
    item("Audit2ndRun", QStringLiteral("2nd Run"), true);
    item("AuditBothRuns", QStringLiteral("Both Runs"), true);

    in("");
    // The Live Results tab connects it and enables it for a registered half.
    item("UploadUserPDFtoQuorvane1", QStringLiteral("Upload User PDF to Quorvane"));
    return e;
}

// Runs fn; anything it throws is logged and ends the command.
template <typename F>
void Guarded(int site, F&& fn)
{
    try {
        // A return inside fn leaves only fn, not the function that called Guarded, so a later
        // Guarded step of the same command still runs.
        fn();
    }
    LOG_CATCH(unit, site)
}

// Turns the convention into a plain yes or no before the entry point runs. The sorting itself is
// left to the entry point, which receives the answer as sortFirst.
bool SortFirstOf(ReportCommandViews& views, ReportSort sort)
{
    if (sort == ReportSort::Never)
        return false;
    if (sort == ReportSort::Always)
        return true;
    // The autosort option is tested first, so the question appears only when it is off.
    return views.AutoSort() || Prompt().Confirm(QStringLiteral("Sort first ?"));
}

// Clears the zebra striping box for its lifetime.
class WithoutZebraStripingScope {
public:
    // The present state is read in the initializer list, before the body clears the box; reading
    // it later would always save false.
    explicit WithoutZebraStripingScope(ReportCommandViews& views) : views_(views), previous_(views.ZebraStriping())
    {
        views_.SetZebraStriping(false);
    }
    ~WithoutZebraStripingScope()
    {
        // A destructor is noexcept by default, so an exception leaving it would end the program.
        // It is caught here and logged instead.
        try {
            views_.SetZebraStriping(previous_);
        }
        LOG_CATCH(unit, 6411)
    }
    // A copy would restore the box a second time, at the end of its own life.
    WithoutZebraStripingScope(const WithoutZebraStripingScope&) = delete;
    WithoutZebraStripingScope& operator=(const WithoutZebraStripingScope&) = delete;

private:
    // Held by reference and not owned, so the views must outlive the scope.
    ReportCommandViews& views_;
    bool previous_;
};

// Sets the graphic switch for its lifetime.
class DoingGraphicsScope {
public:
    explicit DoingGraphicsScope(ReportCommandViews& views) : views_(views) { views_.SetDoingGraphicsReport(true); }
    // Switches off instead of restoring an earlier state, so these scopes must not be nested: the
    // inner one would end graphic mode for the outer one too.
    ~DoingGraphicsScope() { views_.SetDoingGraphicsReport(false); }
    DoingGraphicsScope(const DoingGraphicsScope&) = delete;
    DoingGraphicsScope& operator=(const DoingGraphicsScope&) = delete;

private:
    ReportCommandViews& views_;
};

}  // namespace

const QList<ReportMenuEntry>& ReportMenuEntries()
{
    // Built on the first call and then kept, so references to the list and its entries stay valid
    // for the rest of the run.
    static const QList<ReportMenuEntry> entries = BuildEntries();
    return entries;
}

bool ReportItemEnabled(const QString& name, const HeaderDataType& header)
{
    // Maps each name to its position, filled once because the table does not change afterwards.
    // Names must be unique: QHash::insert replaces an earlier value, so a repeated name would find
    // only its last entry.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const QList<ReportMenuEntry>& e = ReportMenuEntries();
        for (int i = 0; i < e.size(); ++i)
            h.insert(e[i].Name, i);
        return h;
    }();
    const QList<ReportMenuEntry>& entries = ReportMenuEntries();
    const auto it = index.constFind(name);
    // An unknown name counts as disabled and is not reported as an error.
    if (it == index.cend())
        return false;
    const ReportMenuEntry& e = entries[*it];
    // An empty Allowed must be tested before the call, since calling an empty std::function
    // throws.
    if (!e.SubMenu)
        return e.Built && (!e.Allowed || e.Allowed(header));
    // Searches the whole table for children and stops at the first enabled one, going down through
    // nested sub-menus. The recursion ends only as long as no sub-menu is its own ancestor. A
    // sub-menu without children is disabled.
    for (const ReportMenuEntry& child : entries)
        if (child.Parent == name && ReportItemEnabled(child.Name, header))
            return true;
    return false;
}

RaceResultsBranch RaceResultsBranchOf(const HeaderDataType& h, bool graphic)
{
    // Tested ahead of the rest, so a masters cross-country race gets the cross-country report and
    // not the masters one.
    if (h.XC)
        return RaceResultsBranch::CrossCountry;
    const bool snowboardOrFreestyle = h.Snowboard || h.Freestyle;
    const bool judged = IsHalfPipe(h) || IsSlopestyle(h) || IsBigAir(h);
    // For a freestyle halfpipe the text item stops here with Judged, while the graphic item needs
    // the Snowboard flag and goes on to the tests below.
    if ((graphic ? h.Snowboard : snowboardOrFreestyle) && judged)
        return RaceResultsBranch::Judged;
    if (snowboardOrFreestyle && IsCrossEvent(h))
        return RaceResultsBranch::CrossEvent;
    // A parallel race that is not alpine takes the snowboard branch whether or not its Snowboard
    // flag is set.
    if (IsParallelRace(h))
        return IsAlpineRace(h) ? RaceResultsBranch::AlpineParallel : RaceResultsBranch::SnowboardParallel;
    if (h.Masters)
        return RaceResultsBranch::Masters;
    return RaceResultsBranch::Other;
}

bool IncludeNonFinishersInSecondRunList(const HeaderDataType& header)
{
    // Returns early only when both conditions fail: RaceType 5 is enough at any level, and level
    // 'U' is enough for any type.
    if (header.RaceType != 5 && header.RaceLevel != QLatin1Char('U'))
        return false;
    // Each call opens the question again, so a command that needs the answer twice should keep it.
    return Prompt().Confirm(QStringLiteral("Include DNFs, DQs and DNSs in the start list ?"));
}

QString FirstRunStartListTitle(const HeaderDataType& header)
{
    // Any count other than 1 gets the longer title, 0 included.
    return header.NumRuns == 1 ? QStringLiteral("Start List") : QStringLiteral("Run 1 Start List");
}

void RunTextReport(ReportCommandViews& views, int site, ReportSort sort, const ReportEntryPoint& entry,
                   const std::function<bool()>& refresh)
{
    Guarded(site, [&] {
        // The question comes before the selection is read, so the range is the one in force once
        // the user has answered.
        const bool sortFirst = SortFirstOf(views, sort);
        const int last = views.LastSelectedRow();
        const int first = views.FirstSelectedRow();
        // An exception in the entry point skips the preview as well, because both are in the same
        // guarded step.
        if (entry(first, last, sortFirst))
            views.ShowPrintPreview();
    });
    // A report may have sorted the half, also one that failed half-way.
    Guarded(site, [&] {
        // The callback is asked only after the report has run, so its answer can depend on what
        // the report did. Without a callback the grid is refreshed.
        if (!refresh || refresh())
            views.RefreshCompetitorGrid();
    });
}

void RunGraphicReport(ReportCommandViews& views, int site, ReportSort sort, const QString& title, int condensedNum,
                      const ReportEntryPoint& entry, bool needsThreeRuns, const HeaderDataType* header,
                      bool withoutZebraStriping)
{
    // The check needs a header: with needsThreeRuns set but a null header, the report goes ahead
    // unchecked. A two-run race gets the message and returns before the graphic switch, the sort
    // question and the grid refresh.
    if (needsThreeRuns && header && header->NumRuns != 3) {
        Guarded(site, [] { Prompt().Information(QStringLiteral("This report requires a three-run race.")); });
        return;
    }
    Guarded(site, [&] {
        // Declared first so that it is destroyed last: the switch stays on through the options
        // window, the entry point and the rendering, and is off again before the grid refresh
        // below.
        const DoingGraphicsScope graphics(views);
        const bool sortFirst = SortFirstOf(views, sort);
        const int last = views.LastSelectedRow();
        const int first = views.FirstSelectedRow();
        // Cancelling leaves only the lambda: the entry point is not called, the switch is cleared
        // on the way out, and the grid is still refreshed.
        if (!views.ShowGraphicOptions(title, condensedNum))
            return;
        // Declared outside the if so that it lasts until the lambda ends; inside, the box would be
        // restored before the entry point ran. It is filled only after the options window closes,
        // so the state saved and later restored includes any change made there.
        std::optional<WithoutZebraStripingScope> zebra;
        if (withoutZebraStriping)
            zebra.emplace(views);
        if (entry(first, last, sortFirst))
            views.GenerateReport();
    });
    // A guarded step of its own, so the grid is refreshed even when the report above threw; a
    // failure here is logged under the same site.
    Guarded(site, [&] { views.RefreshCompetitorGrid(); });
}
