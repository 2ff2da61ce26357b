/*
 * Builds the competitor grid of the main window: which columns a race has, what each row says, and
 * how the table is refreshed. The race header selects a layout, the model keeps that layout with
 * one entry per competitor, and a row's texts are made only when the view first asks for them.
 * RefreshCompetitorGrid drives it all: it shows the header, reads the options, resets the model
 * and then restores the selection. Rows are counted from 0 and competitors from 1. The model
 * points into the race store instead of copying it, so a change there needs a new refresh to show.
 */
#include "app/CompetitorGrid.h"

#include <QItemSelectionModel>

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <limits>

#include "app/HeaderSheets.h"
#include "app/MainForm.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/Heats.h"
#include "scoring/Judged.h"
#include "scoring/ParaClasses.h"
#include "scoring/Points.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"

namespace {
const QString unit = QStringLiteral("CompetitorGrid");

// Columns 0 to 8 are common to all layouts; the columns that depend on the kind of race start at
// 9.
constexpr int FixedColumns = 9;
constexpr int MaxCrossRounds = 5;
constexpr int JudgedRounds = 3;

const char* const FixedTitles[FixedColumns] = {"Bib",  "St #", "NAT#/FIS#", "Name",    "YOB",
                                               "Team", "Club", "Class",     "    Pts."};
// An empty hint means no tooltip for that heading.
const char* const FixedHints[FixedColumns] = {"Sort by Bib",  "Sort by St #",  "",
                                              "Sort by Name", "Sort by YOB",   "Sort by Team",
                                              "Sort by Club", "Sort by Class", ""};

// Masters races below FIS level show no points: this test blanks the seed points, the race points
// and the run-based heading of the last column.
bool IsMastersNational(const HeaderDataType& header) { return header.Masters && !IsFISLevelRace(header); }

QString RankSuffix(int rank) { return QStringLiteral(" (") + QString::number(rank) + QStringLiteral(")"); }

// Points in hundredths as the grid shows them.
QString PointsText(int32_t points) { return FixedToStr(points, 8, 2); }

void SetColumn(GridLayout& layout, int column, const QString& title, const QString& hint = QString())
{
    // The index is not checked, so Columns must be resized first. Leaving out the hint erases the
    // one the column had.
    layout.Columns[static_cast<size_t>(column)] = GridColumn{title, hint};
}

void SetWidths(GridLayout& layout, int first, std::initializer_list<int32_t> widths)
{
    // Writes consecutive widths from first on and does not enlarge Widths.
    int c = first;
    for (int32_t w : widths)
        layout.Widths[static_cast<size_t>(c++)] = w;
}

// Title of the cross round played i-th of r (counted from the last).
QString CrossRoundTitle(int fromLast)
{
    switch (fromLast) {
    case 0: return QStringLiteral("   Finals");
    case 1: return QStringLiteral(" Semi-Fin");
    case 2: return QStringLiteral("Quarter-F");
    case 3: return QStringLiteral(" Qualifier");
    default: return QStringLiteral("    Pre-Q");
    }
}

// The race points of the last column in the run-based kinds (use 0).
QString RacePointsCell(const SexType& half, const CompetitorType& c, int slot)
{
    // Snowboard races award points by overall place, the others by time. Run 9999 stands for the
    // combined result, as in the Combined column. Points remain at NoRacePoints, and the cell
    // blank, when a snowboarder has no combined result of status 1.
    const HeaderDataType& header = half.NonComp.Header;
    int32_t points = NoRacePoints;
    QChar nextDigit = QLatin1Char(' ');
    if (header.Snowboard) {
        if (GetRunStatus(c, 9999) == 1)
            points = PlacePoints(RankInRun(c, slot, 9999), nextDigit);
    } else {
        points = RacePointsFromTime(c, 1, half.NumberComps);
    }
    // Tested after the calculation because NoRacePoints can come from either branch.
    if (IsMastersNational(header) || points == NoRacePoints || IsParallelRace(header))
        return QString();
    QString text = PointsText(points);
    // PlacePoints can hand back one more digit beyond the hundredths. Points of 1234 with the
    // digit 5 read 12.345; a blank or null digit adds nothing.
    if (nextDigit != QLatin1Char(' ') && !nextDigit.isNull())
        text += nextDigit;
    return text;
}

QString XCPointsCell(const SexType& half, const CompetitorType& c, const GridSettings& settings)
{
    // An alternate use takes the column over completely, even in a race that is not scored.
    if (settings.AltColumnUse != 0)
        return AltColumnText(c, settings.AltColumnUse);
    const int32_t points = RacePointsFromTime(c, 1, half.NumberComps);
    if (half.NonComp.Header.ScoredRace && points != NoRacePoints)
        return PointsText(points);
    return QString();
}

// A start time of day (ms) as the grid shows it: the first count characters.
QString StartTimeText(int64_t ms, int count)
{
    // Limits the value before it is narrowed to 32 bits: a negative time becomes 0, and one that
    // is too large becomes the maximum instead of wrapping round.
    const int64_t clamped = std::clamp<int64_t>(ms, 0, std::numeric_limits<int32_t>::max());
    // At the race's own precision: the shared precision is whatever the
    // last result text set, which would make the first row differ.
    return FormatXCTime(static_cast<int32_t>(clamped), 12).left(count);
}
}  // namespace

// ================================================================ alternate column

QString AltColumnTitle(int use)
{
    // These numbers are shared with AltColumnText and with the order of the menu tables further
    // down; a new use has to be added to all of them. 0 and unknown numbers mean race points.
    switch (use) {
    case 1: return QStringLiteral("Amnt Paid");
    case 2: return QStringLiteral("Custom 1");
    case 3: return QStringLiteral("Custom 2");
    case 4: return QStringLiteral("X Ref 1");
    case 5: return QStringLiteral("X Ref 2");
    case 6: return QStringLiteral("Para Class");
    default: return QStringLiteral("Race Pts");
    }
}

QString AltColumnText(const CompetitorType& competitor, int use)
{
    try {
        // Use 0 yields an empty text here, because race points need the whole half; the callers
        // compute those themselves.
        switch (use) {
        case 1:
            // Nothing paid is left blank, and AmountPaidComp is a marker, not a sum, so it must be
            // caught before the amount is formatted.
            if (competitor.AmountPaid == 0)
                return QString();
            if (competitor.AmountPaid == AmountPaidComp)
                return QStringLiteral("Comp");
            return FixedToStr(competitor.AmountPaid, 0, 2);
        case 2: return competitor.Custom[1];
        case 3: return competitor.Custom[2];
        case 4: return competitor.XRef[1];
        case 5: return competitor.XRef[2];
        case 6: return competitor.ParaClass + QLatin1Char(' ') + ParaCategoryDescription(competitor.ParaClass);
        default: return QString();
        }
    }
    LOG_CATCH(unit, 100)
    return QString();
}

// ================================================================ layout

GridLayout GridLayoutFor(const HeaderDataType& header, const GridSettings& settings, const CompGridWidths& widths,
                         const GridLayout& previous)
{
    // Works only from its arguments. The order of the tests matters: judged and cross events are
    // recognised before XC, and only what remains is divided by number of runs.
    GridLayout layout;
    // Starts from the stored widths, so a column without a width of its own below keeps the one it
    // had.
    layout.Widths = widths;
    layout.Columns.resize(FixedColumns);
    for (int c = 0; c < FixedColumns; ++c)
        SetColumn(layout, c, QLatin1String(FixedTitles[c]), QLatin1String(FixedHints[c]));
    SetColumn(layout, 2, settings.NumberColumnTitle);

    if (header.XC) {
        // Replaces title and hint, so an XC race has neither a start number heading nor its sort
        // tooltip.
        SetColumn(layout, 1, QString());
        SetColumn(layout, 7, QStringLiteral("Sex/Class/Dist"));
        layout.Widths[7] = 70;
    } else {
        // Needed because the widths carry over: without it the 70 of an XC race would stay when an
        // alpine race is opened next.
        layout.Widths[7] = 35;
    }

    // Used by the run-based layouts only; the XC layouts take their heading straight from
    // AltColumnTitle.
    const QString altTitle = IsMastersNational(header) ? QString() : AltColumnTitle(settings.AltColumnUse);

    if (IsHalfPipe(header) || IsSlopestyle(header) || IsBigAir(header)) {
        layout.Kind = GridKind::Judged;
        layout.Columns.resize(14);
        SetColumn(layout, 9, QStringLiteral("    Run 1"));
        SetColumn(layout, 10, QStringLiteral("    Run 2"));
        SetColumn(layout, 11, QStringLiteral("    Run 3"));
        SetColumn(layout, 12, QStringLiteral("    Total"));
        SetColumn(layout, 13, QStringLiteral("PreQ"));
        SetWidths(layout, 9, {60, 60, 60, 60, 30});
    } else if (IsCrossEvent(header)) {
        layout.Kind = GridKind::Cross;
        // More rounds than a competitor keeps results of cannot be shown.
        const int r = std::clamp<int>(header.SnowboardRounds, 0, MaxCrossRounds);
        // Kept in the layout so that Refresh and GridRowTexts can compare it with the header and
        // notice a round count that was cut to fit.
        layout.Rounds = r;
        SetWidths(layout, 0, {25, 30, 60, 120, 25, 30, 30, 30, 30});
        // Nine fixed columns, three for times, r rounds and the rank. With r = 3 that makes 16:
        // the rounds are in 12 to 14 and the rank is in 15.
        layout.Columns.resize(static_cast<size_t>(r + 13));
        SetColumn(layout, 9, QStringLiteral("     Time1"));
        SetColumn(layout, 10, QStringLiteral("    Time2"));
        SetColumn(layout, 11, QStringLiteral("    Best"));
        SetWidths(layout, 9, {50, 50, 50});
        // Earliest round first. With r = 3, column 12 gets CrossRoundTitle(2), Quarter-F, column
        // 13 the semi-final and column 14 the finals.
        for (int i = 1; i <= r; ++i) {
            SetColumn(layout, i + 11, CrossRoundTitle(r - i));
            layout.Widths[static_cast<size_t>(i + 11)] = 35;
        }
        SetColumn(layout, r + 12, QStringLiteral("Rank"));
        layout.Widths[static_cast<size_t>(r + 12)] = 30;
    } else if (header.XC) {
        const QString alt = AltColumnTitle(settings.AltColumnUse);
        if (header.XCRaceType == 1 || header.XCRaceType == 2 || header.XCRaceType == 4) {
            layout.Kind = GridKind::XCSingle;
            layout.Columns.resize(13);
            SetColumn(layout, 9, QStringLiteral("Seed"));
            // The heading follows the value shown: type 2 shows the start time recorded with the
            // run, the other two the assigned one.
            SetColumn(layout, 10,
                      header.XCRaceType == 2 ? QStringLiteral("      Start") : QStringLiteral("  Published Start"));
            SetColumn(layout, 11, QStringLiteral("        Result"));
            SetColumn(layout, 12, QStringLiteral("   ") + alt);
            SetWidths(layout, 9, {30, 90, 80, 80});
        } else if (header.XCRaceType == 3) {
            layout.Kind = GridKind::XCPursuit;
            layout.Columns.resize(15);
            SetColumn(layout, 9, QStringLiteral("Seed"));
            SetColumn(layout, 10, QStringLiteral(" Pub. Start"));
            const QString classic = QStringLiteral("    Classic");
            const QString free = QStringLiteral("  Freestyle");
            // Column 11 holds run 1 and column 12 run 2 whatever the style; XCClassic only says
            // which style was skied first.
            SetColumn(layout, 11, header.XCClassic ? classic : free);
            SetColumn(layout, 12, header.XCClassic ? free : classic);
            SetColumn(layout, 13, QStringLiteral("     Total"));
            SetColumn(layout, 14, QStringLiteral("  ") + alt);
            SetWidths(layout, 9, {30, 50, 50, 50, 50, 50});
        } else {
            // An unknown type keeps the columns from 9 on as they were.
            layout.Kind = GridKind::XCOther;
            // Only headings are carried over. GridRowTexts writes nothing into these columns, so
            // they appear empty.
            for (size_t c = FixedColumns; c < previous.Columns.size(); ++c)
                layout.Columns.push_back(previous.Columns[c]);
        }
    } else if (header.NumRuns >= 3) {
        layout.Kind = GridKind::ThreeRuns;
        layout.Columns.resize(15);
        SetColumn(layout, 9, QStringLiteral("  Time 1"), QStringLiteral("Sort by Time 1"));
        SetColumn(layout, 10, QStringLiteral("  Time 2"), QStringLiteral("Sort by Time 2"));
        SetColumn(layout, 11, QStringLiteral("  Time 3"), QStringLiteral("Sort by Time 3"));
        SetColumn(layout, 12, QStringLiteral("Run 1 + 2"), QStringLiteral("Sort by Run 1 + 2"));
        SetColumn(layout, 13, QStringLiteral("Combined"), QStringLiteral("Sort by Combined"));
        SetColumn(layout, 14, altTitle);
        // The extra time columns need room, so name, year and team get fixed widths here.
        layout.Widths[3] = 95;
        layout.Widths[4] = 25;
        layout.Widths[5] = 35;
        // Fills columns 9 to 14: three times, runs 1 + 2, combined and the last column.
        SetWidths(layout, 9, {60, 60, 60, 70, 65, 50});
    } else if (header.NumRuns != 2) {
        // Three or more runs are already dealt with, so this takes 1 as well as 0 or a negative
        // count.
        layout.Kind = GridKind::OneRun;
        layout.Columns.resize(11);
        SetColumn(layout, 9, QStringLiteral("   Time"), QStringLiteral("Sort by Time"));
        SetColumn(layout, 10, altTitle);
        SetWidths(layout, 9, {80, 80});
    } else {
        layout.Kind = GridKind::TwoRuns;
        layout.Columns.resize(13);
        // In a parallel race the two columns stand for the two courses, so they carry the course
        // names and offer no sort hint.
        if (IsParallelRace(header)) {
            SetColumn(layout, 9, QStringLiteral("    ") + settings.LeftCourseColor);
            SetColumn(layout, 10, QStringLiteral("    ") + settings.RightCourseColor);
        } else {
            SetColumn(layout, 9, QStringLiteral("    Time 1"), QStringLiteral("Sort by Time 1"));
            SetColumn(layout, 10, QStringLiteral("    Time 2"), QStringLiteral("Sort by Time 2"));
        }
        SetColumn(layout, 11, QStringLiteral("Combined"), QStringLiteral("Sort by Combined"));
        SetColumn(layout, 12, altTitle);
        SetWidths(layout, 9, {80, 80, 80, 70});
    }
    return layout;
}

// ================================================================ labels

QString ResultAuditText(const SexType& half)
{
    try {
        const HeaderDataType& header = half.NonComp.Header;
        // The run count is also the limit of the loop below, so a count outside 1 to 3 ends here
        // before it is used as an index.
        if (!(IsAlpineRace(header) || header.Masters) || header.NumRuns < 1 || header.NumRuns > 3)
            return QString();
        int electronic = 0, imported = 0, manual = 0;
        // Competitors are stored from index 1; the clamp keeps a damaged count inside the table.
        const int n = std::clamp<int>(half.NumberComps, 0, MaxCompetitors);
        for (int i = 1; i <= n; ++i) {
            for (int run = 1; run <= header.NumRuns; ++run) {
                // Only the first audit line of each run counts, and a run without one is left out
                // of all three totals.
                const QString& line = half.Comps[i].Time[run].Audit[1];
                if (line.isEmpty())
                    continue;
                // Import is looked for first, so a line that mentions both Import and Electronic
                // counts as imported. A line with neither word counts as manual.
                if (line.contains(QLatin1String("Import")))
                    ++imported;
                else if (!line.contains(QLatin1String("Electronic")))
                    ++manual;
                else
                    ++electronic;
            }
        }
        // With no audit lines at all the text is empty, which makes RefreshCompetitorGrid hide the
        // label.
        if (electronic + imported + manual == 0)
            return QString();
        return QStringLiteral("Result Audit: ") + QString::number(electronic) +
               QStringLiteral(" Electronic Results, ") + QString::number(imported) + QStringLiteral(" Imported, ") +
               QString::number(manual) + QStringLiteral(" Manual ( marked with a leading * )");
    }
    LOG_CATCH(unit, 110)
    return QString();
}

QString HiddenCompetitorsText(int numberHidden)
{
    if (numberHidden <= 0)
        return QString();
    return QString::number(numberHidden) + PluralS(QStringLiteral(" competitor"), numberHidden) +
           QStringLiteral(" hidden");
}

// ================================================================ rows

std::vector<QString> GridRowTexts(SexType& half, int slot, const GridLayout& layout, const GridSettings& settings,
                                  bool& roundFault)
{
    // One cell per column of the layout, all blank to begin with. If something throws on the way,
    // the cells filled so far are still returned and the rest stay blank.
    std::vector<QString> cells(layout.Columns.size());
    try {
        const HeaderDataType& header = half.NonComp.Header;
        CompetitorType& c = half.Comps[slot];
        // A column the layout does not have is skipped, so the code below need not check the
        // number of columns.
        auto set = [&cells](int column, const QString& text) {
            if (column >= 0 && column < static_cast<int>(cells.size()))
                cells[static_cast<size_t>(column)] = text;
        };

        set(0, c.Bib);
        // Left blank for XC, which has no heading here either. A snow seed is marked by a star
        // after the number padded to four places: 12 becomes "12  *".
        if (!header.XC)
            set(1, c.SnowSeed ? PadRight(c.StartNumber, 4) + QLatin1Char('*') : c.StartNumber);
        set(2, header.USCSAEvent && settings.USCSAShowNumber ? c.USCSANumber : CompetitorListNumber(c));
        set(3, c.Name);
        set(4, IntRightOrBlank(c.YearOfBirth, 0));
        set(5, c.Team);
        set(6, c.ClubQuota);

        // Writes the default into the store, not just into the cell. Refresh has already done this
        // for its rows, so it matters when a row is made by another caller.
        if ((header.Masters || header.XC) && c.MastersSex != QLatin1Char('F') && c.MastersSex != QLatin1Char('M'))
            c.MastersSex = QLatin1Char('M');
        const QString cls = header.USCSAEvent && settings.USCSAShowClass ? c.USCSAClass : c.CompClass;
        if (header.Masters)
            set(7, QString(c.MastersSex) + QLatin1Char(' ') + cls);
        else if (header.XC)
            set(7, QString(c.MastersSex) + QLatin1Char('/') + cls +
                       (c.Distance != 0 ? QLatin1Char('/') + QString::number(c.Distance) : QString()));
        else
            set(7, cls);
        if (!IsMastersNational(header))
            set(8, FixedToStr(CompetitorSeedPoints(c), 0, 2));

        // The points or alternate column is last in the run-based layouts, at 10, 12 or 14, so it
        // is addressed from the end.
        const int last = static_cast<int>(cells.size()) - 1;
        switch (layout.Kind) {
        case GridKind::Judged: {
            const int k = header.SnowboardCurrentRound;
            // Checked before HalfPRound is indexed. An invalid round leaves the judged columns
            // blank, while the fixed cells set above remain.
            if (k < 1 || k > JudgedRounds) {
                roundFault = true;
                break;
            }
            const HalfPipeScoresType& round = c.HalfPRound[k];
            set(9, PadLeft(JudgedRunStatusText(round.Run[1]), 10));
            // Runs that do not belong to the format stay blank instead of showing the status of a
            // run that is not held.
            if (header.SnowboardBestOf >= 2)
                set(10, PadLeft(JudgedRunStatusText(round.Run[2]), 10));
            if (header.SnowboardBestOf >= 3)
                set(11, PadLeft(JudgedRunStatusText(round.Run[3]), 10));
            set(12, PadLeft(JudgedTotalText(round), 10));
            if (c.SnowboardPreQ)
                set(13, QStringLiteral("  Y"));
            break;
        }
        case GridKind::Cross: {
            set(9, RunResultWithRankText(c, 1));
            set(10, RunResultWithRankText(c, 2));
            set(11, RunResultWithRankText(c, 4));
            const int r = layout.Rounds;
            // BXRound counts back from the final while the columns run forward, hence r - i + 1:
            // with three rounds, column 12 shows BXRound[3] and column 14 shows BXRound[1], the
            // final.
            if (header.SnowboardRounds != r)
                roundFault = true;  // rounds beyond the heat results stay empty
            else
                for (int i = 1; i <= r; ++i)
                    set(i + 11, HeatRankText(c.BXRound[r - i + 1]));
            set(r + 12, IntRightOrBlank(BXOverallRank(c, slot), 0) + QLatin1Char(' '));
            break;
        }
        case GridKind::XCSingle: {
            // MicroStart is in microseconds and is divided by 1000 to give the milliseconds
            // StartTimeText expects; AssStart is passed on as it is.
            const TimeType& run1 = c.Time[1];
            set(9, c.XCSeed);
            set(10, QStringLiteral("    ") + (header.XCRaceType == 2 ? StartTimeText(run1.MicroStart / 1000, 9)
                                                                     : StartTimeText(run1.AssStart, 10)));
            QString result = QStringLiteral("    ") + XCRunResultText(c, 1);
            // Only a run of status 1 gets a rank; for any other the result text stands alone.
            if (GetRunStatus(c, 1) == 1)
                result += RankSuffix(RankInRun(c, slot, 1));
            set(11, result);
            set(12, XCPointsCell(half, c, settings));
            break;
        }
        case GridKind::XCPursuit: {
            set(9, c.XCSeed);
            set(10, StartTimeText(c.Time[1].AssStart, 10));
            // The run number gives the column: run 1 goes to 11 and run 2 to 12, matching the two
            // style headings.
            for (int run = 1; run <= 2; ++run) {
                QString text = QLatin1Char(' ') + XCRunResultText(c, run);
                if (GetRunStatus(c, run) == 1)
                    text += RankSuffix(RankInRun(c, slot, run));
                set(10 + run, text);
            }
            QString total = QLatin1Char(' ') + XCRunResultText(c, 9999);
            // The total is ranked only when both runs have status 1, so someone with one valid run
            // shows a total text without a rank.
            if (GetRunStatus(c, 1) == 1 && GetRunStatus(c, 2) == 1)
                total += RankSuffix(RankInRun(c, slot, 9999));
            set(13, total);
            set(14, XCPointsCell(half, c, settings));
            break;
        }
        case GridKind::XCOther: break;
        case GridKind::ThreeRuns:
        case GridKind::TwoRuns:
        case GridKind::OneRun:
            set(9, RunResultWithRankMarked(c, 1));
            // 9997 is the sum of the first two runs and 9999 the combined result. A one-run race
            // has neither column and goes straight on to the last one.
            if (layout.Kind == GridKind::ThreeRuns) {
                set(10, RunResultWithRankMarked(c, 2));
                set(11, RunResultWithRankMarked(c, 3));
                set(12, RunResultWithRankText(c, 9997));
                set(13, RunResultWithRankText(c, 9999));
            } else if (layout.Kind == GridKind::TwoRuns) {
                set(10, RunResultWithRankMarked(c, 2));
                set(11, RunResultWithRankText(c, 9999));
            }
            set(last,
                settings.AltColumnUse == 0 ? RacePointsCell(half, c, slot) : AltColumnText(c, settings.AltColumnUse));
            break;
        }
    }
    LOG_CATCH(unit, 120)
    return cells;
}

// ================================================================ model

CompGridModel::CompGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // Before the first Refresh the grid shows just the nine fixed columns and one blank row. That
    // row already has its cells, so CellText does not try to make it.
    layout_ = GridLayoutFor(HeaderDataType{}, GridSettings{}, CompGridWidths{}, GridLayout{});
    layout_.Columns.resize(FixedColumns);
    rows_.assign(1, std::vector<QString>(layout_.Columns.size()));
}

void CompGridModel::Refresh(SexType& half, const GridSettings& settings, CompGridWidths& widths)
{
    beginResetModel();
    try {
        // Cleared before anything can fail: if a later step throws, no row is made from the store
        // of an earlier refresh.
        half_ = nullptr;
        settings_ = settings;
        // The old layout goes in as previous, which is where an unknown XC type finds the headings
        // to keep.
        layout_ = GridLayoutFor(half.NonComp.Header, settings, widths, layout_);
        // Hands the adjusted widths back to the caller, so they are the starting point of the next
        // refresh.
        widths = layout_.Widths;
        rows_.clear();
        const HeaderDataType& header = half.NonComp.Header;
        const int n = std::clamp<int>(half.NumberComps, 0, MaxCompetitors);
        // An empty race still gets one blank row, so rowCount is 1 here although there is no
        // competitor behind it.
        if (n == 0) {
            rows_.assign(1, std::vector<QString>(layout_.Columns.size()));
        } else {
            // The steps that write the store run for every row now; the texts
            // of a row are made when the view first asks for them.
            if (header.Snowboard)
                CalcRaceValue(half);
            // Done for all rows because texts are made on demand: otherwise a row never scrolled
            // into view would keep a missing letter in the store.
            if (header.Masters || header.XC)
                for (int r = 1; r <= n; ++r) {
                    QChar& sex = half.Comps[r].MastersSex;
                    if (sex != QLatin1Char('F') && sex != QLatin1Char('M'))
                        sex = QLatin1Char('M');
                }
            // Found from the header alone and logged once per refresh. CellText ignores the fault
            // flag of the single rows, which would repeat the same message.
            const bool badJudgedRound =
                layout_.Kind == GridKind::Judged &&
                (header.SnowboardCurrentRound < 1 || header.SnowboardCurrentRound > JudgedRounds);
            const bool badCrossRounds = layout_.Kind == GridKind::Cross && header.SnowboardRounds != layout_.Rounds;
            if (badJudgedRound || badCrossRounds)
                LogError(unit, 130, QStringLiteral("ERangeError"), nullptr);
            // Rows that were just cleared come back without cells, and an empty row means "not
            // made yet" to CellText.
            rows_.resize(static_cast<size_t>(n));
            // Set last, when the rows match the store. The store must outlive this pointer, that
            // is, stay in place until the next Refresh.
            half_ = &half;
        }
    }
    LOG_CATCH(unit, 131)
    endResetModel();
}

QString CompGridModel::CellText(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return QString();
    auto& cells = rows_[static_cast<size_t>(row)];
    // Makes the row on first use and keeps it, so later reads cost nothing but also do not see
    // changes in the store. Row 0 is competitor 1, hence row + 1.
    if (cells.empty() && half_) {
        bool roundFault = false;
        cells = GridRowTexts(*half_, row + 1, layout_, settings_, roundFault);
        if (cells.empty())
            cells.resize(layout_.Columns.size());
    }
    if (column < 0 || column >= static_cast<int>(cells.size()))
        return QString();
    return cells[static_cast<size_t>(column)];
}

void CompGridModel::AddEmptyRow()
{
    const int row = static_cast<int>(rows_.size());
    beginInsertRows(QModelIndex(), row, row);
    // The row gets at least one cell, because an empty one would be taken for a row not made yet,
    // and CellText would then ask for a competitor past the last one.
    rows_.emplace_back(std::max<size_t>(layout_.Columns.size(), 1));
    endInsertRows();
}

int CompGridModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent must answer 0.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CompGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(layout_.Columns.size());
}

void CompGridModel::SetActiveRow(int row)
{
    if (row == activeRow_)
        return;
    const int old = activeRow_;
    activeRow_ = row;
    const int last = columnCount() - 1;
    // Both rows need repainting: the old one loses its bold font and the new one gains it. A row
    // outside the table, such as one that vanished in a refresh, is skipped.
    for (int r : {old, row})
        if (r >= 0 && r < rowCount() && last >= 0)
            emit dataChanged(index(r, 0), index(r, last), {Qt::FontRole});
}

QVariant CompGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole)
        return CellText(index.row(), index.column());
    if (role == Qt::FontRole && index.row() == activeRow_) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return QVariant();
}

QVariant CompGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headings go to the base class, which numbers them from 1; the section check keeps the
    // index below within the layout.
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(layout_.Columns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn& column = layout_.Columns[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole)
        return column.Title;
    if (role == Qt::ToolTipRole && !column.Hint.isEmpty())
        return column.Hint;
    if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return QVariant();
}

// ================================================================ view

void CompGridView::paintEvent(QPaintEvent* event)
{
    try {
        // Must live for the whole base paint: that is when the view calls data(), missing rows are
        // made and their ranks are looked up.
        const RankTableScope ranks;
        QTableView::paintEvent(event);
    }
    LOG_CATCH(unit, 8880)
}

// ================================================================ the main window

GridSettings& MainGridSettings()
{
    // One object for the whole run, so options chosen from the menu survive from one refresh to
    // the next.
    static GridSettings settings;
    return settings;
}

namespace {
template <typename T>
T* Child(TMainForm& form, const char* name)
{
    // Gives nullptr when no such child exists or when it has another type, so callers test the
    // result before use.
    return form.findChild<T*>(QLatin1String(name));
}

void EnableChild(TMainForm& form, const char* name, bool on)
{
    if (auto* w = Child<QWidget>(form, name))
        w->setEnabled(on);
}

void ClearSportGroup(TMainForm& form)
{
    // The group may be either of two classes; the first match by type is used, and nothing happens
    // when there is neither.
    if (auto* radios = Child<TRadioGroup>(form, "SportGroup")) {
        radios->SetItemIndex(-1);
    } else if (auto* group = Child<QButtonGroup>(form, "SportGroup")) {
        const bool exclusive = group->exclusive();
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for the loop and then put back.
        group->setExclusive(false);
        for (QAbstractButton* b : group->buttons())
            b->setChecked(false);
        group->setExclusive(exclusive);
    }
}

// The position in this table is the alternate use number, so its order must agree with
// AltUseCaptions and AltColumnTitle.
const char* const AltUseItems[7] = {"AltUseRacePts",         "AltUseAmountPaid",      "AltUseCustom1",  "AltUseCustom2",
                                    "AltUseCrossReference1", "AltUseCrossReference2", "AltUseParaClass"};
const char* const AltUseCaptions[7] = {"Race Pts",          "Amount Paid",       "Custom 1",  "Custom 2",
                                       "Cross Reference 1", "Cross Reference 2", "Para Class"};
}  // namespace

void RefreshCompetitorGrid(SexType& half)
{
    TMainForm* form = MainForm();
    if (!form || !form->CompGrid)
        return;
    try {
        auto* model = qobject_cast<::CompGridModel*>(form->CompGrid->model());
        if (!model)
            return;
        const HeaderDataType& header = half.NonComp.Header;

        if (auto* audit = Child<QLabel>(*form, "AuditLabel")) {
            const QString text = ResultAuditText(half);
            audit->setText(text);
            audit->setVisible(!text.isEmpty());
        }
        // The header is shown once, before anything reads what it shows
        // (the USCSA boxes, the normalised header the layout is made from).
        // The discipline and the event are shown only while no discipline
        // is chosen: the choice is cleared first so they always follow the
        // header.
        ClearSportGroup(*form);
        MainWindowViewsInUse().HeaderToScreen(half.NonComp);

        GridSettings& settings = MainGridSettings();
        // Read only after HeaderToScreen, which may have changed the boxes. Without a box the
        // previous setting stays.
        if (auto* box = Child<QAbstractButton>(*form, "USCSAShowNumber"))
            settings.USCSAShowNumber = box->isChecked();
        if (auto* box = Child<QAbstractButton>(*form, "USCSAShowClass"))
            settings.USCSAShowClass = box->isChecked();
        // A parallel race's run columns carry the courses' colours.
        settings.LeftCourseColor = LeftCourseName();
        settings.RightCourseColor = RightCourseName();
        // The selection and the current row outlive the refresh, as far as
        // the rows still exist.
        QItemSelectionModel* selection = form->CompGrid->selectionModel();
        // Taken before the model is reset, since a reset drops the view's selection and current
        // row. Several selected ranges are reduced to one span from the first to the last selected
        // row.
        int top = -1, bottom = -1;
        const int current = form->CompGrid->currentIndex().row();
        if (selection)
            for (const QItemSelectionRange& r : selection->selection()) {
                top = top < 0 ? r.top() : std::min(top, r.top());
                bottom = std::max(bottom, r.bottom());
            }
        model->Refresh(half, settings, form->CompGridColWidths);
        const int rows = model->rowCount();
        if (selection && rows > 0 && (current >= 0 || top >= 0)) {
            // Falls back to the last row when the old one is gone: current row 9 in a grid that
            // now has 8 rows becomes row 7.
            const int row = std::min(current >= 0 ? current : top, rows - 1);
            // NoUpdate moves the current row without selecting it; the selection is restored
            // separately, and only if its first row still exists.
            selection->setCurrentIndex(model->index(row, 0), QItemSelectionModel::NoUpdate);
            if (top >= 0 && top < rows)
                selection->select(QItemSelection(model->index(top, 0), model->index(std::min(bottom, rows - 1), 0)),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        // The set of columns can differ from the last refresh, so hidden columns of the old layout
        // must not stay hidden in the new one.
        for (int c = 0; c < model->columnCount(); ++c)
            form->CompGrid->setColumnHidden(c, false);

        if (auto* a = Child<QAction>(*form, "SecondRun1"))
            a->setEnabled(header.NumRuns >= 2);
        if (auto* a = Child<QAction>(*form, "Combined1"))
            a->setEnabled(header.NumRuns >= 2);
        if (auto* a = Child<QAction>(*form, "FISPoints1"))
            a->setVisible(IsFISLevelRace(header));

        // Taken from the competitor count and not from the rows, because an empty race still has
        // its one blank row.
        const bool any = half.NumberComps > 0;
        for (const char* name : {"EditCompButton", "DeleteButton", "OtherOptionsButton", "FindButton", "SortButton",
                                 "PrintButton", "MoveButton"})
            EnableChild(*form, name, any);

        ShowCompetitorCount();

        const QString hidden = HiddenCompetitorsText(half.NumberHidden);
        EnableChild(*form, "ExposeButton", half.NumberHidden > 0);
        if (auto* label = Child<QLabel>(*form, "HiddenLabel")) {
            label->setText(hidden);
            label->setVisible(!hidden.isEmpty());
        }

        // Comes last, when columns, widths and labels have their new state.
        form->FormResize();
    }
    LOG_CATCH(unit, 140)
}

void SetAltColumnUse(int use)
{
    try {
        // An unknown number falls back to the race points instead of leaving the column without a
        // use.
        if (use < 0 || use > 6)
            use = 0;
        MainGridSettings().AltColumnUse = use;
        // Keeps the menu in step when the use is set from code. setChecked does not emit
        // triggered, so this does not call itself again through the menu.
        if (TMainForm* form = MainForm())
            for (int i = 0; i < 7; ++i)
                if (auto* a = Child<QAction>(*form, AltUseItems[i]))
                    a->setChecked(i == use);
        RefreshCompetitorGrid(CurrentHalf());
    }
    LOG_CATCH(unit, 150)
}

QMenu* CreateAltColumnUseMenu(QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("Alternate Use for \"Race Pts\" Column"), parent);
    menu->setObjectName(QStringLiteral("AlternateUseforRacePtsColumn1"));
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    for (int i = 0; i < 7; ++i) {
        QAction* a = menu->addAction(QLatin1String(AltUseCaptions[i]));
        // SetAltColumnUse finds the actions by these names below the main window, so the menu's
        // parent must belong to that window.
        a->setObjectName(QLatin1String(AltUseItems[i]));
        a->setCheckable(true);
        a->setChecked(i == 0);
        group->addAction(a);
        // Captures i by value, because the loop variable is gone when the action is triggered.
        QObject::connect(a, &QAction::triggered, menu, [i] { SetAltColumnUse(i); });
    }
    return menu;
}

// ================================================================ views

void MainFormGridViews::RefreshCompetitorGrid() { ::RefreshCompetitorGrid(CurrentHalf()); }

// Reads the same status panel, number 1, that the setter below writes; the two indexes must stay
// equal.
QString MainFormGridViews::CompetitorCountPanelText() const { return form_.StatusPanelText(1); }

void MainFormGridViews::SetCompetitorCountPanelText(const QString& text) { form_.SetStatusPanelText(1, text); }
