// The text intermediate and speed reports: for the competitors of a range,
// the times from the start to each intermediate, between intermediates and
// on to the finish, the results and the speeds, each time with its rank.
// Short layouts write a competitor's columns across; long layouts set two
// competitors side by side, mirrored, one row per timing point.

#include "reports/IntervalReportLayouts.h"

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "reports/IntermediateCodes.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "scoring/Ranks.h"
#include "scoring/ReportOrderSnapshot.h"
#include "scoring/ResultTexts.h"
#include "scoring/Sort.h"
#include "scoring/SpeedTraps.h"

namespace {
// Prints one intermediate or speed report to the preview for the competitors in slots start to
// fini. A static table describes the reports as data, and IntervalReports looks up its number
// there, sorts the slots if asked, writes the title, then prints block after block. The short path
// turns a row of cells into a line of columns; the long path puts two neighbouring slots side by
// side. The table is built once for the whole run of the program, so codes that depend on the race
// stand in it as marks and are resolved while printing. Sorting has to come before printing,
// because the blocks read the competitors by slot.
const QString Unit = QStringLiteral("Print");

// ---------------------------------------------------------------- the cells of a line

using K = IntervalCellKind;

// The meaning of code depends on the kind: a result code for ranks, times and results, a run
// number for a speed, and unused for bib, class, team, name and text.
IntervalCell MakeCell(K kind, int code = 0)
{
    IntervalCell p;
    p.kind = kind;
    p.code = code;
    return p;
}
// Two widths apply to a rank. In L(Rank(1, 3), 5) the number is first set right-aligned in 3
// characters, then the column is padded to 5, so rank 7 becomes two blanks, the 7 and two blanks.
IntervalCell Rank(int code, int width)
{
    IntervalCell p = MakeCell(K::Rank, code);
    p.rankWidth = width;
    return p;
}
IntervalCell Bib() { return MakeCell(K::Bib); }
IntervalCell Cls() { return MakeCell(K::Class); }
IntervalCell Team() { return MakeCell(K::Team); }
IntervalCell Name() { return MakeCell(K::Name); }
IntervalCell RT(int code) { return MakeCell(K::TimeWithRank, code); }
IntervalCell RR(int code) { return MakeCell(K::ResultWithRank, code); }
IntervalCell RRCut(int code) { return MakeCell(K::ResultWithRankCut, code); }
IntervalCell RS(int code) { return MakeCell(K::Result, code); }
IntervalCell SP(int run) { return MakeCell(K::Speed, run); }
IntervalCell Text(const QString& text)
{
    IntervalCell p = MakeCell(K::Text);
    p.text = text;
    return p;
}
IntervalCell Blanks(int count) { return Text(Spaces(count)); }
// L, R and Started take the cell by value and hand back a changed copy, so they can be nested, as
// in Started(1, L(RS(1), 8)). A cell given to neither L nor R keeps width 0 and prints at its
// natural length.
IntervalCell L(IntervalCell p, int width)
{
    p.width = width;
    p.right = false;
    return p;
}
IntervalCell R(IntervalCell p, int width)
{
    p.width = width;
    p.right = true;
    return p;
}
// Such a cell is dropped with its padding when the run was not started, so whatever followed it
// would slide to the left. The layouts therefore use it only as the last cell of a line.
IntervalCell Started(int run, IntervalCell p)
{
    p.startedRun = run;
    return p;
}

// A mark and not a real code: the table outlives a single race, while the total code differs
// between races.
constexpr int total = TotalCodeMark;

// The rows of a one-run long layout with n intermediates after its first:
// intermediate k - 1 to k with the time to k, then the last to the finish
// with the run.
std::vector<IntervalLongRow> OneRunRows(int n)
{
    // For n = 2 this gives row a, Int1 to Int2 with the time to Int2, and row b, Int2 to the
    // finish with code 1, the run itself. The time to Int1 is missing here because longBlock
    // writes it in the competitor's first row. For n = 1 the loop adds nothing and the finish row
    // becomes a.
    std::vector<IntervalLongRow> rows;
    // The label must stay 9 characters long, since the right-hand competitor starts directly after
    // it. Two blanks, Int, one digit and three blanks make 9; a two-digit k would push the right
    // half over by one.
    for (int k = 2; k <= n; ++k)
        rows.push_back({char('a' + k - 2), IntermediateToIntermediateCode(1, k - 1, k), StartToIntermediateCode(1, k),
                        QStringLiteral("  Int") + QString::number(k) + QStringLiteral("   ")});
    rows.push_back({char('a' + n - 1), IntermediateToFinishCode(1, n), 1, QStringLiteral("   End   ")});
    return rows;
}

// Leaves longLayout false and rows empty, so the printer takes the path over lines. The count has
// to match the number of lines given, blank ones included, because page breaks are worked out from
// it and not from what was printed.
IntervalReportLayout Short(int number, const char* caption, int counted, IntervalSort sort, const QString& heading,
                           SpeedDescriptionPlace speeds, int rule, std::vector<IntervalLine> lines)
{
    IntervalReportLayout r;
    r.number = number;
    r.caption = QString::fromLatin1(caption);
    r.linesCounted = counted;
    r.sort = sort;
    r.heading = QStringList{heading};
    r.speedDescriptions = speeds;
    r.ruleLength = rule;
    r.lines = std::move(lines);
    return r;
}

// Fixes what the long reports share: bib order, an 80-character rule and trap descriptions after
// the legend exactly when speed lines are wanted. The lines member stays empty, so such a layout
// must not reach shortBlock.
IntervalReportLayout Long(int number, const char* caption, int counted, const QStringList& legend,
                          std::vector<IntervalLongRow> rows, bool speedLines)
{
    IntervalReportLayout r;
    r.number = number;
    r.caption = QString::fromLatin1(caption);
    r.longLayout = true;
    r.linesCounted = counted;
    r.sort = IntervalSort::ByBib;
    r.heading = legend;
    r.speedDescriptions = speedLines ? SpeedDescriptionPlace::AfterLegend : SpeedDescriptionPlace::None;
    r.ruleLength = 80;
    r.rows = std::move(rows);
    r.speedLines = speedLines;
    return r;
}

std::vector<IntervalReportLayout> MakeLayouts()
{
    using S = IntervalSort;
    using D = SpeedDescriptionPlace;
    // Entries have to stay in ascending number, as the header promises. The widths of a line's
    // cells must be changed together with its heading text, which is a plain string lined up by
    // hand.
    std::vector<IntervalReportLayout> t;
    // The first line of 12 is the line of 5 ranked by the total.
    auto fiveLine = [](int rankCode) {
        return IntervalLine{L(Rank(rankCode, 0), 4), L(Bib(), 4),   L(Cls(), 5),    L(Team(), 5),
                            L(Name(), 16),           L(RR(11), 12), L(RR(112), 12), L(RR(62), 14),
                            Started(1, L(RS(1), 8))};
    };

    t.push_back(Short(2, "1 Intermediate, 1 Run Race", 1, S::RunOneOrResults,
                      " Pl  Bib   Cls  Team   Name           start to int1    int1 to fin      Time   ", D::None, 80,
                      {{L(Rank(1, 3), 5), L(Bib(), 6), L(Cls(), 5), L(Team(), 5), L(Name(), 17), L(RT(11), 15),
                        L(RT(61), 15), L(RR(1), 15)}}));
    // The second line has no rank or name, so its start is filled to the same column: 19 blanks
    // and 15 characters of text make 34, like 5 + 4 + 4 + 4 + 17 above. The times of run 2 thus
    // stand under those of run 1.
    t.push_back(Short(3, "1 Intermediate, 2 Run Race", 2, S::TotalOrResults,
                      " Pl Bib Cls Team    Name             st to int1   int1 to fin       Time    Combined", D::None,
                      80,
                      {{L(Rank(total, 3), 5), L(Bib(), 4), L(Cls(), 4), L(Team(), 4), L(Name(), 17), L(RT(11), 14),
                        L(RT(61), 14), L(RR(1), 14)},
                       {Blanks(19), Text(QStringLiteral("second run     ")), L(RT(21), 14), L(RT(71), 14), L(RR(2), 14),
                        L(RS(total), 15)}}));
    t.push_back(Short(5, "2 Intermediates, 1 Run Short", 1, S::RunOneOrResults,
                      "Pl  Bib  Cls Team  Name          St to Int1  Int1 to Int2  Int2 to Fin    Time", D::None, 80,
                      {fiveLine(1)}));
    // Five counted lines: the first row that longBlock writes itself, the three rows here and the
    // blank line after the block. Row a closes run 1, rows b and c carry on through run 2, and the
    // last cumulative result is the race total.
    t.push_back(Long(7, "1 Intermediate, 2 Run, Long", 5,
                     {"       a = Int1 - Fin1      b = St2 - Int1 run2     c = Int1 run2 - End"},
                     {{'a', 61, 1, QStringLiteral("  Fin1   ")},
                      {'b', 21, 91, QStringLiteral("  Int1   ")},
                      {'c', 71, total, QStringLiteral("   End   ")}},
                     false));
    t.push_back(Long(9, "2 Intermediates, 1 Run Long (+speed)", 4,
                     {"                     a = Int1 - Int2      b = Int2 - End"}, OneRunRows(2), true));
    t.push_back(Long(11, "2 Intermediates, 2 Runs Long", 7,
                     {"         1st Run:                     a = Int1 - Int2    b = Int2 - Fin",
                      "         2nd Run:   c = St - Int1     d = Int1 - Int2    e = Int2 - End"},
                     {{'a', 112, 12, QStringLiteral("  Int2   ")},
                      {'b', 62, 1, QStringLiteral("  Fin1   ")},
                      {'c', 21, 91, QStringLiteral("  Int1   ")},
                      {'d', 212, 92, QStringLiteral("  Int2   ")},
                      {'e', 72, total, QStringLiteral("   End   ")}},
                     false));
    // The lines are kept in step by their sums: 8 + 7 + 19 is 34, where the first line's interval
    // columns begin, and 8 + 8 + 56 is 72, where its last column begins. The empty fourth line
    // prints as a blank line between competitors and is part of the count of 4.
    t.push_back(Short(12, "2 Intermediates, 2 Run Short", 4, S::TotalOrResults,
                      "Pl  Bib  Cls Team  Name              St to I1    I1 to I2    I2 to Fin      Time", D::None, 80,
                      {fiveLine(total),
                       {Blanks(8), Text(QStringLiteral("2nd Run")), Blanks(19), L(RR(21), 12), L(RR(212), 12),
                        L(RR(72), 14), Started(2, L(RS(2), 8))},
                       {Blanks(8), Text(QStringLiteral("Combined")), Blanks(56), L(RS(total), 8)},
                       {}}));
    t.push_back(Short(13, "3 Intermediates, 1 Run, Short", 1, S::Results,
                      "Pl  Bib  Name          St to Int1  Int1 to Int2  Int2 to Int3  Int3 to Fin    Time", D::None, 82,
                      {{L(Rank(1, 0), 4), L(Bib(), 4), L(Name(), 16), L(RR(11), 12), L(RR(112), 12), L(RR(123), 12),
                        L(RR(63), 14), Started(1, L(RS(1), 8))}}));
    t.push_back(Long(14, "3 Intermediates, 1 Run, Long (+speed)", 5,
                     {"              a = Int1 - Int2     b = Int2 - Int3      c = Int3 - End"}, OneRunRows(3), true));
    t.push_back(Long(15, "4 Intermediates, 1 Run, Long (+speed)", 6,
                     {"   a = Int1 - Int2     b = Int2 - Int3      c = Int3 - Int4     d = Int4 - End"}, OneRunRows(4),
                     true));
    t.push_back(Long(16, "5 Intermediates, 1 Run, Long (+speed)", 7,
                     {"   a=Int1-Int2     b=Int2-Int3     c=Int3-Int4     d=Int4-Int5     e=Int5-End"}, OneRunRows(5),
                     true));
    t.push_back(Long(17, "6 Intermediates, 1 Run, Long (+speed)", 8,
                     {"a=Int1-Int2   b=Int2-Int3   c=Int3-Int4   d=Int4-Int5   e=Int5-Int6   f=Int6-End"},
                     OneRunRows(6), true));
    t.push_back(Short(
        18, "1 Intermediate, 1 Speed Trap, 1 Run", 1, S::Results,
        " Pl Bib   Name            start to int1    int1 to fin        Speed       Time", D::BeforeHeading, 80,
        {{L(Rank(1, 3), 5), L(Bib(), 4), L(Name(), 17), L(RT(11), 15), L(RT(61), 15), R(SP(1), 11), L(RR(1), 15)}}));
    t.push_back(Short(19, "2 Intermediates, 1 Speed Trap, 1 Run Short", 1, S::Results,
                      "Pl  Bib  Name          St to Int1  Int1 to Int2  Int2 to Fin     Speed      Time",
                      D::BeforeHeading, 80,
                      {{L(Rank(1, 0), 4), L(Bib(), 4), L(Name(), 16), L(RR(11), 12), L(RR(112), 12), L(RR(62), 13),
                        R(SP(1), 11), Started(1, L(RS(1), 8))}}));
    t.push_back(Short(20, "3 Intermediates, 1 Speed Trap, 1 Run Short", 1, S::Results,
                      "Pl  Bib  Name         St to Int1  Int1 to Int2  Int2 to Int3  Int3 to Fin   Speed   Time",
                      D::None, 89,
                      {{L(Rank(1, 0), 4), L(Bib(), 4), L(Name(), 15), L(RR(11), 12), L(RR(112), 12), L(RR(123), 12),
                        L(RR(63), 12), R(SP(1), 10), Started(1, L(RS(1), 8))}}));
    // The rank goes by the total only in a three-run slalom and by run 1 otherwise. The second
    // line starts with 18 + 7 = 25 characters to match 4 + 4 + 17 in the first, and the combined
    // result goes on after it, beyond the first line's last column.
    t.push_back(Short(21, "1 Intermediate, 1 Speed Trap, 2 Run", 2, S::TotalOrResults,
                      " Pl Bib   Name            start to int1  int1 to fin     Speed     Time       Combined",
                      D::BeforeHeading, 89,
                      {{L(Rank(TotalOrRunOneMark, 3), 4), L(Bib(), 4), L(Name(), 17), L(RT(11), 14), L(RT(61), 14),
                        R(SP(1), 9), L(RR(1), 15)},
                       {Blanks(18), Text(QStringLiteral("Run 2  ")), L(RT(21), 14), L(RT(71), 14), R(SP(2), 9),
                        L(RR(2), 15), L(RRCut(total), 12)}}));
    return t;
}

// The code a cell asks for in this race.
int CodeInRace(int code, int totalCode, bool threeRunSlalom)
{
    // With a total code of 9997 in a three-run slalom, both marks give 9997; in another race the
    // first gives 9999 and the second gives 1. Positive values pass unchanged, which is why the
    // run number of a speed cell can go through here too.
    if (code == TotalCodeMark)
        return totalCode;
    if (code == TotalOrRunOneMark)
        return threeRunSlalom ? totalCode : 1;
    return code;
}

QString Fitted(const IntervalCell& p, const QString& text)
{
    if (p.width <= 0)
        return text;
    return p.right ? PadLeft(text, p.width) : PadRight(text, p.width);
}
}  // namespace

const std::vector<IntervalReportLayout>& IntervalReportLayouts()
{
    // Built on the first call and never changed afterwards, so references and pointers into it
    // stay valid until the program ends.
    static const std::vector<IntervalReportLayout> layouts = MakeLayouts();
    return layouts;
}

const IntervalReportLayout* IntervalReportLayoutOf(int number)
{
    // A plain search by number, since the numbers have gaps: 5 finds an entry, 4 and 6 end in
    // null. Callers have to check for null before they use the result.
    for (const IntervalReportLayout& layout : IntervalReportLayouts())
        if (layout.number == number)
            return &layout;
    return nullptr;
}

// With sortFirst false the slots are printed in the order they already have. A number without a
// layout still gives a page with title and footer, but no sort, column heading or competitors.
void PrintReport::IntervalReports(int reportNumber, int start, int fini, bool sortFirst)
{
    try {
        const bool threeRun = IsThreeRunSlalom();
        // The snapshot and the precision scope are named locals so that they last until the report
        // ends; as unnamed temporaries they would be gone after their own line.
        TReportOrderSnapshot snapshot(threeRun);
        TimePrecisionScope precision;
        const int totalCode = TotalCodeFor(threeRun);
        ClearPreview();
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const IntervalReportLayout* layout = IntervalReportLayoutOf(reportNumber);

        if (sortFirst && layout) {
            switch (layout->sort) {
            case IntervalSort::RunOneOrResults:
                // The layouts with this order print the rank in run 1, so in a race of several
                // runs the order must follow run 1 as well, or the rank column would not run
                // upwards.
                if (h.NumRuns >= 2)
                    SortByRun(1, start, fini, true);
                else
                    SortForResults(start, fini);
                break;
            case IntervalSort::TotalOrResults:
                if (threeRun)
                    SortByRun(totalCode, start, fini, true);
                else
                    SortForResults(start, fini);
                break;
            case IntervalSort::ByBib:
                SortByBib(start, fini, true);
                // Shown only when the sort has really been made here; a call with sortFirst false
                // gets no note.
                Prompt().Information(QStringLiteral("Note: This report is sorted by Bib"));
                break;
            case IntervalSort::Results: SortForResults(start, fini); break;
            }
        }

        AddPageTitle();
        AddBlankLines(1);
        // DescriptionHold is a member, so this text replaces what was in it and remains after the
        // report.
        DescriptionHold = SportHeading(h) + EventName(h.RaceType);
        AddReportLine(CenterText(
            SpreadLetters(
                (TrimText(DescriptionHold) + QStringLiteral("  ") + SexNameUpper(Race().CurrentSex)).toUpper()),
            80));
        AddReportLine(CenterText(Language(QStringLiteral("INTERMEDIATE REPORT")), 80));
        AddBlankLines(2);

        const STDataType& st = h.STData;
        auto speedDescriptions = [&] {
            // Traps count from 1, at most three are described, and one without a description is
            // passed over while the others keep their numbers. A single trap is written as "Speed
            // =" without a number.
            for (int t = 1; t <= st.STNumSTs && t <= 3; ++t) {
                if (st.STDescription[t].isEmpty())
                    continue;
                AddReportLine(st.STNumSTs == 1 ? QStringLiteral("     Speed = ") + st.STDescription[t]
                                               : QStringLiteral("     Speed ") + QString::number(t) +
                                                     QStringLiteral(" = ") + st.STDescription[t]);
            }
        };
        // Runs once for the first page and again after each page break. Its lines are not added to
        // lineCount, so a longer heading makes the page longer without moving the break.
        auto columnHeading = [&] {
            if (!layout)
                return;
            if (layout->longLayout) {
                AddReportLine(CenterText(h.RaceName, 79));
                AddBlankLines(1);
            }
            if (layout->speedDescriptions == SpeedDescriptionPlace::BeforeHeading)
                speedDescriptions();
            for (const QString& line : layout->heading)
                AddReportLine(line);
            if (layout->speedDescriptions == SpeedDescriptionPlace::AfterLegend)
                speedDescriptions();
            AddReportLine(Dashes(layout->ruleLength));
        };

        // Starts at 4 on the first page but at 1 on later ones, which lack the event title. With
        // one counted line per competitor, the first page takes 40 competitors (4 to 43) and a
        // later page 43.
        int lineCount = 4;
        int page = 1;
        auto closePage = [&] {
            while (lineCount < 44) {
                AddBlankLines(1);
                ++lineCount;
            }
            AddBlankLines(2);
            AddReportFooter(reportNumber, page);
        };
        // Called before a block and not after it, so a list that ends exactly on a full page does
        // not leave an empty page with only a heading. A block that starts below 44 is printed
        // whole and may run past it: with 5 lines each, a first page takes blocks at 4, 9 and so
        // on up to 39, and breaks at 44.
        auto breakPageIfFull = [&] {
            if (lineCount < 44)
                return;
            closePage();
            ++page;
            AddPageTitle();
            lineCount = 1;
            columnHeading();
        };
        columnHeading();

        // Gives the bare text; width and alignment are added by Fitted. The slot is passed besides
        // the competitor because the rank lookup needs it.
        auto cellText = [&](const IntervalCell& p, const CompetitorType& c, int slot) -> QString {
            const int code = CodeInRace(p.code, totalCode, threeRun);
            switch (p.kind) {
            case K::Rank: return IntRightOrBlank(RankInRun(c, slot, code), p.rankWidth);
            case K::Bib: return c.Bib;
            case K::Class: return c.CompClass;
            case K::Team: return c.Team;
            case K::Name: return c.Name;
            case K::TimeWithRank: return RunTimeThousandthsWithRank(c, code);
            case K::ResultWithRank: return RunResultWithRankText(c, code);
            case K::ResultWithRankCut: return RunResultWithRankText(c, code).mid(1);
            case K::Result: return RunResultText(c, code);
            case K::Speed: return SpeedTrapSpeedWithUnit(c.Time[code], 1);
            case K::Text: return p.text;
            }
            return QString();
        };
        auto shortBlock = [&](int slot) {
            const CompetitorType& c = half.Comps[slot];
            for (const IntervalLine& cells : layout->lines) {
                QString line;
                for (const IntervalCell& p : cells) {
                    // Skipping leaves out the cell completely, where a blank result would still be
                    // padded to its width.
                    if (p.startedRun != 0 && c.Time[p.startedRun].Status == 0)
                        continue;
                    line += Fitted(p, cellText(p, c, slot));
                }
                AddReportLine(line);
            }
        };
        // The caller must pass withRight as false when slot + 1 is beyond the range, since that
        // slot is read here without another check. Without a right competitor, the lines end after
        // the middle label.
        auto longBlock = [&](int slot, bool withRight) {
            const CompetitorType& a = half.Comps[slot];
            const CompetitorType* b = withRight ? &half.Comps[slot + 1] : nullptr;
            // The left half is 4 + 15 + 1 + 4 + 12 = 36 characters, followed by the 9 of the
            // label. The rows below reach the same 36 with 7 + 2 + 15 + 12, so the labels form one
            // column down the middle.
            QString line = PadRight(a.Bib, 4) + PadRight(a.Name, 15) + QLatin1Char(' ') + PadRight(a.CompClass, 4) +
                           PadRight(RunResultWithRankText(a, 11), 12) + QStringLiteral("  Int1   ");
            if (b)
                line += PadRight(RunResultWithRankText(*b, 11), 12) + PadRight(b->CompClass, 4) +
                        PadRight(b->Name, 15) + QLatin1Char(' ') + PadRight(b->Bib, 4);
            AddReportLine(line);
            for (const IntervalLongRow& row : layout->rows) {
                const int s = CodeInRace(row.segmentCode, totalCode, threeRun);
                const int cum = CodeInRace(row.cumulativeCode, totalCode, threeRun);
                const QString letter = QString(QLatin1Char(row.letter)) + QLatin1Char(':');
                line = Spaces(7) + letter + PadRight(RunResultWithRankText(a, s), 15) +
                       PadRight(RunResultWithRankText(a, cum), 12) + row.label;
                // Mirrored: the cumulative result comes first, next to the label, and the segment
                // stands outside, so that the cumulative results of both competitors can be
                // compared across the middle.
                if (b)
                    line += PadRight(RunResultWithRankText(*b, cum), 12) + Spaces(2) + letter + Spaces(2) +
                            PadRight(RunResultWithRankText(*b, s), 15);
                AddReportLine(line);
            }
            if (layout->speedLines) {
                // The speeds are those of run 1. Both forms of the label are 14 characters long,
                // so the right-hand speed ends in the same column with one trap or several.
                for (int t = 1; t <= st.STNumSTs && t <= 3; ++t) {
                    line =
                        PadLeft(SpeedTrapSpeedWithUnit(a.Time[1], t), 32) +
                        (st.STNumSTs == 1 ? QStringLiteral("     Speed    ")
                                          : QStringLiteral("     Speed") + QString::number(t) + QStringLiteral("   "));
                    if (b)
                        line += PadLeft(SpeedTrapSpeedWithUnit(b->Time[1], t), 10);
                    AddReportLine(line);
                }
            }
            AddBlankLines(1);
        };

        if (layout) {
            for (int slot = start; slot <= fini; ++slot) {
                // Pairs are counted from start, not from slot 1: the range 4 to 7 gives 4 with 5
                // and 6 with 7. The second of a pair is skipped before the page check and the
                // count, because its block has already been printed.
                if (layout->longLayout && (slot - start) % 2 != 0)
                    continue;
                breakPageIfFull();
                // In a range of odd length the last competitor stands alone: for 1 to 5, slot 5 is
                // printed with an empty right side.
                if (layout->longLayout)
                    longBlock(slot, slot + 1 <= fini);
                else
                    shortBlock(slot);
                lineCount += layout->linesCounted;
            }
        }
        // Outside the check for a layout, so the last page gets its footer even when no block was
        // printed.
        closePage();
    }
    LOG_CATCH(Unit, 7400)
}
