#pragma once
// The text intermediate reports, one table entry per report number: its
// menu caption, its layout, the lines a competitor's block counts on the
// page, the order it sorts to, its column heading and the cells of its
// lines (short layout) or the rows after the first (long layout).

#include <QString>
#include <QStringList>
#include <vector>

// Result codes that stand for a code fixed per race.
// The total code (9997 in a three-run slalom, else 9999).
inline constexpr int TotalCodeMark = -1;
// The total code in a three-run slalom, else run 1.
inline constexpr int TotalOrRunOneMark = -2;

enum class IntervalCellKind {
    Rank,  // IntRightOrBlank(RankInRun(code), rankWidth)
    Bib,
    Class,  // CompClass
    Team,
    Name,
    TimeWithRank,       // RunTimeThousandthsWithRank(code)
    ResultWithRank,     // RunResultWithRankText(code)
    ResultWithRankCut,  // RunResultWithRankText(code) without its first character
    Result,             // RunResultText(code)
    Speed,              // SpeedTrapSpeedWithUnit(Time[code], trap 1)
    Text,               // the text as it is
};

struct IntervalCell {
    IntervalCellKind kind = IntervalCellKind::Text;
    int code = 0;        // the result code, or the run of a speed
    int width = 0;       // padded and cut to it; 0 leaves the text as it is
    bool right = false;  // right-aligned in width instead of left
    int rankWidth = 0;   // of a rank
    int startedRun = 0;  // 1..3: written only when that run's status is not 0 (DNS)
    QString text;        // of a text cell
};
using IntervalLine = std::vector<IntervalCell>;

// A row of the long layout after the first: "       a:" with the segment
// and the cumulative result on the left, the label in the middle, mirrored
// on the right.
struct IntervalLongRow {
    char letter = 'a';
    int segmentCode = 0;
    int cumulativeCode = 0;
    QString label;  // 9 characters
};

enum class IntervalSort {
    RunOneOrResults,  // by run 1 when the race has two runs or more, else the results order
    TotalOrResults,   // by the total code in a three-run slalom, else the results order
    ByBib,            // by bib, then the note that says so
    Results,          // the results order
};

// Where the lines describing the speed traps go in the heading.
enum class SpeedDescriptionPlace { None, BeforeHeading, AfterLegend };

struct IntervalReportLayout {
    int number = 0;
    QString caption;
    bool longLayout = false;
    int linesCounted = 0;
    IntervalSort sort = IntervalSort::Results;
    // The heading line (short) or the legend lines (long), before the rule.
    QStringList heading;
    SpeedDescriptionPlace speedDescriptions = SpeedDescriptionPlace::None;
    int ruleLength = 80;
    std::vector<IntervalLine> lines;    // short layout: the lines of a block
    std::vector<IntervalLongRow> rows;  // long layout: the rows after the first
    bool speedLines = false;            // long layout: a speed line per trap
};

// Every text report, in the order of their numbers.
const std::vector<IntervalReportLayout>& IntervalReportLayouts();
// The layout of a report number; null for a number without one.
const IntervalReportLayout* IntervalReportLayoutOf(int number);
