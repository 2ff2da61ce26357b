// The graphic intermediate reports: for a range of competitors of the
// current half, the time from the start to each intermediate, between two
// intermediates and from the last one to the finish, the run results and,
// when asked for, the speeds through the traps; every time with its rank.
// Numbers 1..10 cover races of one or two runs and are laid out from the
// tables below; 11..13 cover a three-run slalom with 1..3 intermediates.

#include <climits>
#include <vector>

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "reports/IntermediateCodes.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWording.h"
#include "scoring/Ranks.h"
#include "scoring/ReportOrderSnapshot.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"
#include "scoring/SpeedTraps.h"

namespace {
const QString Unit = QStringLiteral("Print");
QString L(const QString& s) { return Language(s); }
QString N(int v) { return QString::number(v); }

// Stands for the total code in the tables: runs 1 + 2 (9997) in a
// three-run slalom, else the total (9999).
constexpr int Total = -1;

int TotalCode() { return IntermediateTotalCode(); }
int Resolved(int code) { return code == Total ? TotalCode() : code; }

// ---------------------------------------------------------------- layouts of 1..10

// One column of the report: its heading (translated; a time, speed or
// result heading after `Blanks` blanks), place and, for those columns, the
// width of the rank column that follows it (0: none).
struct Column {
    QString Heading;
    int Width;
    int Padding;
    char Justify;
    int Blanks;
    int RankWidth;
};
Column Plain(const QString& heading, int width, int padding, char justify)
{
    return {heading, width, padding, justify, 0, 0};
}
Column Value(const QString& heading, int width, int blanks, int rankWidth = 30)
{
    return {heading, width, 0, 'R', blanks, rankWidth};
}

// A cell pair of a row: a time of the code with its rank, a result of the
// code with its rank (or without), or the speed of a run through trap 1 as
// number and unit.
enum class PairKind { Time, Result, ResultNoRank, Speed };
struct CellPair {
    int Cell;
    PairKind Kind;
    int Code;  // a result code or Total; the run for a speed
};
CellPair T(int cell, int code) { return {cell, PairKind::Time, code}; }
CellPair R(int cell, int code) { return {cell, PairKind::Result, code}; }
CellPair RN(int cell, int code) { return {cell, PairKind::ResultNoRank, code}; }
CellPair S(int cell, int run) { return {cell, PairKind::Speed, run}; }

// A row of a competitor: the first one has rank, bib and name; the others
// have a label in the name column (after `Blanks` blanks, translated).
struct RowLayout {
    const char* Label;
    int Blanks;
    std::vector<CellPair> Pairs;
};

enum class RankBy { Run1, Total, TotalInThreeRun };
enum class SortBy { Run1, Combined };

struct Layout {
    std::vector<Column> Columns;
    bool ClubAndTeam;  // cells 3 and 4 club and team, the name in 5; else the name in 3
    RankBy Rank;
    SortBy Sort;
    int SpeedRows;  // speed rows per competitor when speeds are included
    std::vector<RowLayout> Rows;
};

const char* const SecondRun = "second run:";
const char* const Combined = "combined:";

const Layout* LayoutOf(int number)
{
    static const Layout layouts[10] = {
        // 1 "1 Intermediate, 2 Runs"
        {{Plain("Rank", 30, 5, 'R'), Plain("Bib", 20, 20, 'R'), Plain("Class", 35, 5, 'L'), Plain("Team", 35, 5, 'L'),
          Plain("Name", 120, 5, 'L'), Value("St to Int", 55, 7), Value("Int to Fin", 55, 7), Value("Result", 55, 7),
          Value("Combined", 60, 7)},
         true,
         RankBy::Total,
         SortBy::Combined,
         2,
         {{nullptr, 0, {T(6, 11), T(8, 61), R(10, 1)}}, {SecondRun, 5, {T(6, 21), T(8, 71), R(10, 2), R(12, Total)}}}},
        // 2 "2 Intermediates, 1 Run"
        {{Plain("Rank", 30, 5, 'R'), Plain("Bib", 20, 20, 'R'), Plain("Class", 35, 5, 'L'), Plain("Team", 35, 5, 'L'),
          Plain("Name", 120, 5, 'L'), Value("St to Int1", 55, 7), Value("Int1 to Int2", 55, 7),
          Value("Int2 to Fin", 55, 7), Value("Result", 60, 7)},
         true,
         RankBy::Run1,
         SortBy::Run1,
         1,
         {{nullptr, 0, {T(6, 11), T(8, 112), T(10, 62), R(12, 1)}}}},
        // 3 "2 Intermediates, 2 Runs"
        {{Plain("Rank", 30, 5, 'R'), Plain("Bib", 20, 20, 'R'), Plain("Class", 35, 5, 'L'), Plain("Team", 35, 5, 'L'),
          Plain("Name", 120, 5, 'L'), Value("St to Int1", 55, 7), Value("Int1 to Int2", 55, 7),
          Value("Int2 to Fin", 55, 7), Value("Result", 60, 7)},
         true,
         RankBy::Total,
         SortBy::Combined,
         2,
         {{nullptr, 0, {T(6, 11), T(8, 112), T(10, 62), R(12, 1)}},
          {SecondRun, 5, {T(6, 21), T(8, 212), T(10, 72), R(12, 2)}},
          {Combined, 7, {R(12, Total)}}}},
        // 4 "3 Intermediates, 1 Run"
        {{Plain("Rank", 30, 5, 'R'), Plain("Bib", 20, 20, 'R'), Plain("Name", 120, 5, 'L'), Value("St to Int1", 55, 7),
          Value("Int1 to Int2", 55, 7), Value("Int2 to Int3", 55, 7), Value("Int3 to Fin", 55, 7),
          Value("Result", 55, 7)},
         false,
         RankBy::Run1,
         SortBy::Run1,
         1,
         {{nullptr, 0, {T(4, 11), T(6, 112), T(8, 123), T(10, 63), R(12, 1)}}}},
        // 5 "1 Intermediate, 1 Run"
        {{Plain("Rank", 30, 5, 'R'), Plain("Bib", 20, 20, 'R'), Plain("Class", 40, 5, 'L'), Plain("Team", 40, 5, 'L'),
          Plain("Name", 150, 5, 'L'), Value("St to Int", 65, 9), Value("Int to Fin", 65, 9), Value("Result", 65, 9)},
         true,
         RankBy::Run1,
         SortBy::Run1,
         1,
         {{nullptr, 0, {T(6, 11), T(8, 61), R(10, 1)}}}},
        // 6 "1 Intermediate, 1 Speed Trap, 1 Run"
        {{Plain("Rank", 30, 5, 'R'), Plain("Bib", 20, 20, 'R'), Plain("Class", 35, 5, 'L'), Plain("Team", 35, 5, 'L'),
          Plain("Name", 120, 5, 'L'), Value("St to Int1", 55, 7), Value("Int1 to Fin", 55, 7), Value("Speed", 55, 11),
          Value("Result", 60, 7)},
         true,
         RankBy::Run1,
         SortBy::Run1,
         1,
         {{nullptr, 0, {T(6, 11), T(8, 61), S(10, 1), R(12, 1)}}}},
        // 7 "1 Intermediate, 1 Speed Trap, 2 Runs"
        {{Plain("Rank", 30, 5, 'R'), Plain("Bib", 20, 20, 'R'), Plain("Class", 35, 5, 'L'), Plain("Team", 35, 5, 'L'),
          Plain("Name", 120, 5, 'L'), Value("St to Int1", 55, 7), Value("Int1 to Fin", 55, 7), Value("Speed", 55, 11),
          Value("Result", 60, 7)},
         true,
         RankBy::Total,
         SortBy::Combined,
         1,
         {{nullptr, 0, {T(6, 11), T(8, 61), S(10, 1), R(12, 1)}},
          {SecondRun, 5, {T(6, 21), T(8, 71), S(10, 2), R(12, 2)}},
          {Combined, 7, {R(12, Total)}}}},
        // 8 "2 Intermediates, 1 Speed Trap, 1 Run"
        {{Plain("Rank", 30, 5, 'R'), Plain("Bib", 20, 20, 'R'), Plain("Name", 120, 5, 'L'), Value("St to Int1", 55, 7),
          Value("Int1 to Int2", 55, 7), Value("Int2 to Fin", 55, 7), Value("Speed", 55, 11), Value("Result", 55, 7)},
         false,
         RankBy::Run1,
         SortBy::Run1,
         1,
         {{nullptr, 0, {T(4, 11), T(6, 112), T(8, 62), S(10, 1), R(12, 1)}}}},
        // 9 "3 Intermediates, 1 Speed Trap, 1 Run"
        {{Plain("Rank", 30, 5, 'R'), Plain("Bib", 20, 20, 'R'), Plain("Name", 110, 5, 'L'),
          Value("St to Int1", 50, 5, 25), Value("Int1 to Int2", 50, 5, 25), Value("Int2 to Int3", 50, 5, 25),
          Value("Int3 to Fin", 50, 5, 25), Value("Speed", 50, 8), Value("Result", 55, 5, 0)},
         false,
         RankBy::Run1,
         SortBy::Run1,
         1,
         {{nullptr, 0, {T(4, 11), T(6, 112), T(8, 123), T(10, 63), S(12, 1), RN(14, 1)}}}},
        // 10 "3 Intermediates, 2 Runs"
        {{Plain("Rank", 30, 5, 'R'), Plain("Bib", 20, 20, 'R'), Plain("Name", 120, 5, 'L'), Value("St to Int1", 55, 7),
          Value("Int1 to Int2", 55, 7), Value("Int2 to Int3", 55, 7), Value("Int3 to Fin", 55, 7),
          Value("Result", 55, 7)},
         false,
         RankBy::TotalInThreeRun,
         SortBy::Combined,
         2,
         {{nullptr, 0, {T(4, 11), T(6, 112), T(8, 123), T(10, 63), R(12, 1)}},
          {SecondRun, 5, {T(4, 21), T(6, 212), T(8, 223), T(10, 73), R(12, 2)}},
          {Combined, 7, {R(12, Total)}}}},
    };
    return number >= 1 && number <= 10 ? &layouts[number - 1] : nullptr;
}

// ---------------------------------------------------------------- cells

// "(" rank ")", empty without a rank.
QString RankCell(int rank) { return rank > 0 ? QLatin1Char('(') + N(rank) + QLatin1Char(')') : QString(); }

// Rows through this writer: once the table refuses a row (it is full) no
// further row is asked for.
class RowWriter {
public:
    explicit RowWriter(GraphicReportModel& model) : model_(model) {}
    // The next style-1 row, or 0 once the table is full.
    int Next()
    {
        if (full_)
            return 0;
        const int row = model_.NewRow(1);
        full_ = row == 0;
        return row;
    }
    bool Full() const { return full_; }
    void Set(int row, int cell, const QString& text) { model_.SetCell(row, cell, text); }

private:
    GraphicReportModel& model_;
    bool full_ = false;
};

void TimeCells(RowWriter& out, int row, int cell, const CompetitorType& c, int slot, int code)
{
    out.Set(row, cell, RunTimeThousandthsText(c, code).trimmed());
    out.Set(row, cell + 1, RankCell(RankInRun(c, slot, code)));
}

void ResultCells(RowWriter& out, int row, int cell, const CompetitorType& c, int slot, int code)
{
    out.Set(row, cell, RunResultText(c, code).trimmed());
    out.Set(row, cell + 1, RankCell(RankInRun(c, slot, code)));
}

// The speed of the run through trap 1 split at its first blank into number
// and unit; both empty without a speed.
void SpeedCells(RowWriter& out, int row, int cell, const CompetitorType& c, int run)
{
    const QString speed = SpeedTrapSpeedWithUnit(c.Time[run], 1).trimmed();
    const int blank = int(speed.indexOf(QLatin1Char(' ')));
    if (blank < 0)
        return;
    out.Set(row, cell, speed.left(blank));
    out.Set(row, cell + 1, speed.mid(blank + 1));
}

// Headings and style 1 of the columns, from item 0 and left 40.
void SetColumns(GraphicReportModel& model, const std::vector<Column>& columns)
{
    int item = 0;
    int left = 40;
    for (const Column& col : columns) {
        model.SetField(item, left, col.Width, col.Padding, false, QLatin1Char(col.Justify),
                       Spaces(col.Blanks) + L(col.Heading));
        if (col.RankWidth > 0)
            model.SetField(item, left, col.RankWidth, 0, false, QLatin1Char('R'), QString());
    }
}

// What numbers 1..10 and 11..13 both set before their columns.
void StartGraphicReport(PrintReport& e)
{
    e.BeginGraphicList(QStringLiteral("INTERMEDIATE REPORT"));
}

// ---------------------------------------------------------------- numbers 1..10

class IntermediateReport {
public:
    IntermediateReport(PrintReport& engine, const Layout& layout)
        : e_(engine), layout_(layout), out_(engine.Model()), nameCell_(layout.ClubAndTeam ? 5 : 3)
    {
    }
    void Write(int number, int start, int fini, bool sortFirst);

private:
    int RankCode() const;
    void Competitor(int slot);
    void SpeedLegend();

    PrintReport& e_;
    const Layout& layout_;
    RowWriter out_;
    const int nameCell_;  // K: the name column, which also holds the labels
};

int IntermediateReport::RankCode() const
{
    switch (layout_.Rank) {
    case RankBy::Run1: return 1;
    case RankBy::Total: return TotalCode();
    case RankBy::TotalInThreeRun: return IsThreeRunSlalom() ? TotalCode() : 1;
    }
    return 1;
}

void IntermediateReport::Competitor(int slot)
{
    const CompetitorType& c = CurrentHalf().Comps[slot];
    bool first = true;
    for (const RowLayout& rowLayout : layout_.Rows) {
        const int row = out_.Next();
        if (row == 0)
            return;
        if (first) {
            out_.Set(row, 1, IntRightOrBlank(RankInRun(c, slot, RankCode()), 3));
            out_.Set(row, 2, c.Bib);
            if (layout_.ClubAndTeam) {
                // Headed "Class", as the report always printed it.
                out_.Set(row, 3, c.ClubQuota);
                out_.Set(row, 4, c.Team);
            }
            out_.Set(row, nameCell_, c.Name);
            first = false;
        } else
            out_.Set(row, nameCell_, Spaces(rowLayout.Blanks) + L(QLatin1String(rowLayout.Label)));
        for (const CellPair& p : rowLayout.Pairs) {
            switch (p.Kind) {
            case PairKind::Time: TimeCells(out_, row, p.Cell, c, slot, Resolved(p.Code)); break;
            case PairKind::Result: ResultCells(out_, row, p.Cell, c, slot, Resolved(p.Code)); break;
            case PairKind::ResultNoRank: out_.Set(row, p.Cell, RunResultText(c, Resolved(p.Code)).trimmed()); break;
            case PairKind::Speed: SpeedCells(out_, row, p.Cell, c, p.Code); break;
            }
        }
    }
    if (!e_.IntermediatesGraphicsIncludeSpeeds)
        return;
    const int traps = CurrentHalf().NonComp.Header.STData.STNumSTs;
    for (int r = 1; r <= layout_.SpeedRows; ++r) {
        const int row = out_.Next();
        if (row == 0)
            return;
        const TimeType& run = c.Time[r];
        const QString lead = layout_.SpeedRows == 2 ? QStringLiteral("     run ") + N(r) + QStringLiteral(":   ")
                                                    : QStringLiteral("     ");
        out_.Set(row, nameCell_,
                 lead + SpeedTrapSpeedText(run, 1).trimmed() + QLatin1Char(' ') + SpeedUnitText(run, 1));
        for (int t = 2; t <= 3 && t <= traps; ++t) {
            out_.Set(row, nameCell_ + 2 * t - 3, SpeedTrapSpeedText(run, t).trimmed());
            out_.Set(row, nameCell_ + 2 * t - 2, SpeedUnitText(run, t));
        }
    }
}

// An empty row, then one row per trap: ordinal, "Speed", its description
// and its length.
void IntermediateReport::SpeedLegend()
{
    out_.Next();
    const STDataType& st = CurrentHalf().NonComp.Header.STData;
    const char* const ordinals[] = {"1st", "2nd", "3rd"};
    for (int t = 1; t <= st.STNumSTs; ++t) {
        // A trap number beyond 3 (a damaged count) throws here, before the
        // ordinals are read.
        const QString description = st.STDescription[t];
        const int length = st.STLength[t];
        const int row = out_.Next();
        if (row == 0)
            return;
        if (st.STNumSTs > 1)
            out_.Set(row, nameCell_ - 2, QLatin1String(ordinals[t - 1]));
        out_.Set(row, nameCell_ - 1, QStringLiteral("Speed"));
        out_.Set(row, nameCell_, description);
        out_.Set(row, nameCell_ + 1,
                 FixedToStr(length, 0, 2) + (st.STDistanceUnits == 0 ? QStringLiteral(" ft") : QStringLiteral(" M")));
    }
}

void IntermediateReport::Write(int number, int start, int fini, bool sortFirst)
{
    GraphicReportModel& model = e_.Model();
    StartGraphicReport(e_);
    e_.GraphicsSetForerunnersAndCourseConditions();
    SetColumns(model, layout_.Columns);
    model.SetReportStyle(1);
    if (sortFirst) {
        if (layout_.Sort == SortBy::Run1)
            SortByRun(1, start, fini, true);
        else if (IsThreeRunSlalom())
            SortByRun(TotalCode(), start, fini, true);
        else
            SortForResults(start, fini);
    }
    for (int k = start; k <= fini && !out_.Full(); ++k)
        Competitor(k);
    if (e_.IntermediatesGraphicsIncludeSpeeds && !out_.Full())
        SpeedLegend();
    e_.AddReportFooter(number, 1);
}

// ---------------------------------------------------------------- numbers 11..13

QString SegmentHeading(int j, int n)
{
    if (j == 1)
        return n == 1 ? QStringLiteral("St to Int") : QStringLiteral("St to Int1");
    if (j <= n)
        return QStringLiteral("Int") + N(j - 1) + QStringLiteral(" to Int") + N(j);
    return n == 1 ? QStringLiteral("Int to Fin") : QStringLiteral("Int") + N(n) + QStringLiteral(" to Fin");
}

// The slots start..fini in report order: as they stand, or when sortFirst
// by the total, those without a valid total after the others; equal keys
// keep their order.
QList<int> ThreeRunOrder(int start, int fini, bool sortFirst)
{
    QList<int> order;
    QList<int> keys;
    const SexType& half = CurrentHalf();
    for (int k = start; k <= fini; ++k) {
        const CompetitorType& c = half.Comps[k];
        const int total = RunResultMs(c, 9999);
        const int key = sortFirst && GetRunStatus(c, 9999) == 1 && total > 0 ? total : INT_MAX;
        int at = int(order.size());
        while (sortFirst && at > 0 && keys[at - 1] > key)
            --at;
        order.insert(at, k);
        keys.insert(at, key);
    }
    return order;
}

// "Run 1 + 2" (9997, runs 1..2) and "Combined" (9999, runs 1..3): the
// result with its rank, else the text of the first run that has no time, or
// "-".
void CombinedCells(RowWriter& out, int row, const CompetitorType& c, int slot, int code, int lastRun)
{
    constexpr int cell = 12;
    if (RunResultMs(c, code) > 0) {
        ResultCells(out, row, cell, c, slot, code);
        return;
    }
    for (int r = 1; r <= lastRun; ++r)
        if (GetRunStatus(c, r) != 1) {
            out.Set(row, cell, RunResultText(c, r).trimmed());
            return;
        }
    out.Set(row, cell, QStringLiteral("-"));
}

bool ThreeRunIntermediates(PrintReport& e, int number, int start, int fini, bool sortFirst)
{
    TReportOrderSnapshot order(IsThreeRunSlalom());
    GraphicReportModel& model = e.Model();
    model.ClearReportData();
    const SexType& half = CurrentHalf();
    const HeaderDataType& h = half.NonComp.Header;
    if (h.NumRuns != 3 || !IsPlainAlpineSlalom(h)) {
        Prompt().Information(QStringLiteral("This intermediate report requires a three-run slalom race."));
        return false;
    }
    if (start < 1 || fini > half.NumberComps || start > fini || fini > MaxCompetitors)
        return false;
    bool built = false;
    try {
        const int n = number - 10;
        StartGraphicReport(e);
        const int date = RaceDateCode(h);
        model.SetHeaderField(QStringLiteral("DateEdit"),
                             L(FormatDateCode(date, 7)) + QLatin1Char(' ') + FormatDateCode(date, 5) +
                                 QLatin1Char(' ') + L(QStringLiteral("Start Time")) + QLatin1Char(' ') +
                                 StartTimeText(half.NonComp.RunData[1].StartTime) + QStringLiteral(" / ") +
                                 StartTimeText(half.NonComp.RunData[2].StartTime) + QStringLiteral(" / ") +
                                 StartTimeText(half.NonComp.RunData[3].StartTime),
                             true);
        e.GraphicsSetForerunnersAndCourseConditions();

        std::vector<Column> columns = {Plain("Rank", 30, 5, 'R'), Plain("Bib", 20, 20, 'R')};
        if (n < 3) {
            columns.push_back(Plain("Class", 35, 5, 'L'));
            columns.push_back(Plain("Team", 35, 5, 'L'));
        }
        columns.push_back(Plain("Name", 120, 5, 'L'));
        for (int j = 1; j <= n + 1; ++j)
            columns.push_back(Value(SegmentHeading(j, n), 55, 7));
        columns.push_back(Value("Result", 55, 7));
        if (n == 1)
            columns.push_back(Value("Combined", 60, 7));
        SetColumns(model, columns);
        model.SetReportStyle(1);

        const int labelCell = n == 3 ? 3 : 5;
        const int firstTimeCell = labelCell + 1;
        const int resultCell = n == 1 ? 10 : 12;
        RowWriter out(model);
        for (int slot : ThreeRunOrder(start, fini, sortFirst)) {
            const CompetitorType& c = half.Comps[slot];
            for (int r = 1; r <= 3; ++r) {
                const int row = out.Next();
                out.Set(row, 2, c.Bib);
                if (r == 1) {
                    out.Set(row, 1, IntRightOrBlank(RankInRun(c, slot, 9999), 3));
                    if (n < 3) {
                        out.Set(row, 3, ClassText(c));
                        out.Set(row, 4, c.Team);
                    }
                    out.Set(row, labelCell, c.Name);
                } else
                    out.Set(row, labelCell, Spaces(5) + L(QStringLiteral("Run ") + N(r) + QLatin1Char(':')));
                for (int j = 1; j <= n + 1; ++j)
                    TimeCells(out, row, firstTimeCell + 2 * (j - 1), c, slot, SegmentCode(r, j, n));
                ResultCells(out, row, resultCell, c, slot, r);
            }
            int row = out.Next();
            out.Set(row, 2, c.Bib);
            out.Set(row, labelCell, QStringLiteral("  ") + L(QStringLiteral("Run 1 + 2")));
            CombinedCells(out, row, c, slot, 9997, 2);
            row = out.Next();
            out.Set(row, 2, c.Bib);
            out.Set(row, labelCell, QStringLiteral("  ") + L(QStringLiteral("Combined")));
            CombinedCells(out, row, c, slot, 9999, 3);
            if (out.Full())
                break;
        }
        e.AddReportFooter(number, 1);
        built = true;
    }
    LOG_CATCH(Unit, 7501)
    // An error while the rows are built leaves no rows.
    if (!built)
        model.ClearReportData();
    return model.ReportData().NumLines > 0;
}
}  // namespace

bool PrintReport::GraphicsIntermediateReports(int reportNumber, int start, int fini, bool sortFirst)
{
    try {
        const DoingGraphicsReportScope graphic(true);
        if (reportNumber >= 11 && reportNumber <= 13)
            return ThreeRunIntermediates(*this, reportNumber, start, fini, sortFirst);
        const Layout* layout = LayoutOf(reportNumber);
        if (layout == nullptr)
            return false;
        try {
            // The race order of a three-run slalom comes back after the report
            // (also after an error); elsewhere the sort stays in the race.
            TReportOrderSnapshot order(IsThreeRunSlalom());
            IntermediateReport report(*this, *layout);
            report.Write(reportNumber, start, fini, sortFirst);
        }
        LOG_CATCH(Unit, 7500)
        return model_.ReportData().NumLines > 0;
    }
    LOG_CATCH(Unit, 7502)
    return false;
}
