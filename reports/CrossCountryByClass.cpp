// Two more result lists of a one-run cross-country race, text only: the
// results with sex, class, team and distance, and the same grouped by class
// with ranks within each class.

#include <algorithm>

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "reports/CrossCountryCells.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWording.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"

namespace {
// Goes to LOG_CATCH together with a number of its own for each report, which tells the two apart.
const QString Unit = QStringLiteral("Print");
QString L(const QString& s) { return Language(s); }

// The national number in a national race, else the FIS number, in 9.
QString NumberCell(const HeaderDataType& h, const CompetitorType& c)
{
    return PadLeft(h.RaceLevel == QLatin1Char('U') ? c.USSANumber : c.FISNumber, 9);
}

// The run-1 time at tenths, or 8 blanks and the result text.
QString ResultCell(const CompetitorType& c)
{
    // The time cell is 11 characters wide (12 less the first), so a three-letter result text
    // behind 8 blanks ends in the same column.
    return c.Time[1].Status == 1 ? XCRunTimeCell(c.Time[1]) : Spaces(8) + XCRunResultText(c, 1);
}

// Page length of the class list, the count a later page starts at and the
// count above which a new class starts on a new page.
constexpr int ClassPageLines = 54;
// classHeading adds 5 to this, so the first competitor on a later page is written at count 13 and
// 41 of them fit (13 to 53).
constexpr int ClassPageStart = 8;
// At count 46 a new class still fits: 2 blank lines and 5 for the heading give 53, which leaves
// room for one competitor before the break at 54.
constexpr int ClassStartLimit = 46;
}  // namespace

// False comes back only when the options window is not set or is cancelled. The last parameter has
// no name because it has no effect here. Without sortFirst the slots must already be in run-1
// result order, since the ranks are taken from the positions.
bool PrintReport::XCResults2(int startComp, int finiComp, bool sortFirst, bool)
{
    try {
        DoingGraphicsReportScope textOnly(false);
        XCPrecisionScope precision;
        ClearPreview();
        ReportOptionsWanted wanted;
        wanted.WantOfficials = true;
        // Asked before the sort, so a cancel returns before this method reorders the competitors
        // or writes a line.
        if (!ctx_.ShowReportOptions || !ctx_.ShowReportOptions(wanted, ctx_.ReportOptions))
            return false;
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        if (sortFirst)
            SortByRun(1, startComp, finiComp, true);
        const bool official = ctx_.ReportOptions.OfficialResults;
        const int code = official ? 8 : 7;
        XCResultHeader(L(official ? QStringLiteral("OFFICIAL RESULTS") : QStringLiteral("UNOFFICIAL RESULTS")));
        AddReportLine(QString());
        AddReportLine(Dashes(80));
        // Kept as a lambda because NextStartListLine takes it as well, to repeat the column heads
        // on a new page.
        auto heads = [&] {
            AddReportLine(L(QStringLiteral("     BIB            COMPETITOR                                             FINAL")));
            AddReportLine(L(h.RaceLevel == QLatin1Char('U')
                                ? QStringLiteral("RANK  Nr  USSA Nr   SURNAME+NAME             SEX CLASS    TEAM  DISTANCE    TIME")
                                : QStringLiteral("RANK  Nr   FIS Nr   SURNAME+NAME             SEX CLASS    TEAM  DISTANCE    TIME")));
            AddReportLine(QString());
        };
        heads();
        int count = 15;
        int page = 1;
        XCRankCounter ranks;
        for (int i = startComp; i <= finiComp; ++i) {
            NextStartListLine(count, page, code, heads);
            const CompetitorType& c = half.Comps[i];
            QString line;
            if (c.Time[1].Status == 1)
                line = IntRight(ranks.Next(i - startComp + 1, RunElapsedAtPrecision(c.Time[1], 1)), 3) +
                       QLatin1Char(' ');
            else {
                // A blank line parts each group of equal status from the one before. The test on i
                // keeps the look back inside the range.
                if (i > startComp && half.Comps[i - 1].Time[1].Status != c.Time[1].Status) {
                    AddReportLine(QString());
                    // The blank line takes up room too, so the page is checked again before the
                    // competitor is written.
                    NextStartListLine(count, page, code, heads);
                }
                line = Spaces(4);
            }
            // The columns up to the result add up to 69, rank included; the 11 of the time bring
            // the line to 80, the width of the dashes.
            line += PadLeft(c.Bib, 4) + NumberCell(h, c) + Spaces(3) + PadRight(c.Name, 27) + XCSexLetter(c) +
                    Spaces(2) + PadRight(c.CompClass, 4) + Spaces(3) + PadRight(c.Team, 5) +
                    IntRightOrBlank(c.Distance, 6) + QLatin1Char(' ') + ResultCell(c);
            AddReportLine(line);
        }
        EndStartListPages(count, page, code);
    }
    LOG_CATCH(Unit, 7250)
    return true;
}

// Classes are found by comparing neighbours, so without sortFirst the slots must already be
// grouped by class and in result order within each. A class split in two would get two headings
// and two sets of ranks.
void PrintReport::XCResultsByClass(int start, int fini, bool sortFirst)
{
    try {
        DoingGraphicsReportScope textOnly(false);
        XCPrecisionScope precision;
        ClearPreview();
        const bool newPagePerClass = Prompt().Confirm(L(QStringLiteral("Start each class on a new page")));
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        if (sortFirst) {
            // Result first, class second: the ranks count on the result order still holding inside
            // each class after the class sort.
            SortForResults(start, fini);
            SortByClass(start, fini, true);
        }
        AddPageTitle();
        AddReportLine(QString());
        AddReportLine(CenterText(L(QStringLiteral("RESULTS BY CLASS")), 80));
        AddReportLine(QString());
        AddReportLine(Dashes(80));
        AddReportLine(QString());
        int count = 11;
        int page = 1;
        // Moves count on itself, so callers add only the blank lines they write before it.
        auto classHeading = [&](const QString& className) {
            AddReportLine(CenterText(L(QStringLiteral("CLASS :  ")) + className, 80));
            AddReportLine(CenterText(QStringLiteral("------------"), 80));
            AddReportLine(QString());
            AddReportLine(L(QStringLiteral("       BIB            COMPETITOR----------------------------------------   FINAL")));
            AddReportLine(L(h.RaceLevel == QLatin1Char('U')
                                ? QStringLiteral("RANK    Nr  USSA Nr   SURNAME+NAME               CLASS   TEAM   DISTANCE    TIME")
                                : QStringLiteral("RANK    Nr   FIS Nr   SURNAME+NAME               CLASS   TEAM   DISTANCE    TIME")));
            AddReportLine(QString());
            count += 5;
        };
        // Does nothing until the page is full; then it closes the page and repeats the heading of
        // the class that goes on.
        auto pageBreak = [&](const QString& className) {
            if (count < ClassPageLines)
                return;
            AddReportFooter(0, page);
            ++page;
            AddPageTitle();
            AddReportLine(QString());
            count = ClassPageStart;
            classHeading(className);
        };
        auto fillPage = [&] {
            while (count < ClassPageLines) {
                AddReportLine(QString());
                ++count;
            }
        };
        // Keeps the loop off slots beyond the last competitor. If nothing is left, the report is a
        // title, blank lines and the footer.
        const int last = std::min(fini, half.NumberComps);
        if (start <= last) {
            QString className = ClassText(half.Comps[start]);
            classHeading(className);
            int classFirst = start;
            XCRankCounter ranks;
            for (int i = start; i <= last; ++i) {
                // className already belongs to slot i here, because the end of the previous pass
                // switched it.
                pageBreak(className);
                const CompetitorType& c = half.Comps[i];
                // The position counts from the first slot of the class: with classFirst 12, slot
                // 14 has position 3.
                QString line = c.Time[1].Status == 1
                                   ? IntRight(ranks.Next(i - classFirst + 1, RunElapsedAtPrecision(c.Time[1], 1)), 3) +
                                         Spaces(2)
                                   : Spaces(5);
                line += PadLeft(c.Bib, 5) + NumberCell(h, c) + Spaces(3) + PadRight(c.Name, 28) +
                        PadRight(c.CompClass, 4) + Spaces(3) + PadRight(c.Team, 5) + IntRightOrBlank(c.Distance, 6) +
                        QLatin1Char(' ') + ResultCell(c);
                AddReportLine(line);
                ++count;
                if (i < last && ClassText(half.Comps[i + 1]) != className) {
                    className = ClassText(half.Comps[i + 1]);
                    classFirst = i + 1;
                    // The old counter still holds the last time of the class before. A faster
                    // first finisher of the new class would not exceed it and would be given the
                    // old rank.
                    ranks = XCRankCounter();
                    if (newPagePerClass || count > ClassStartLimit) {
                        // Filling up brings count to at least 54, so the pageBreak that follows is
                        // certain to start a page and write the new heading.
                        fillPage();
                        pageBreak(className);
                    } else {
                        AddBlankLines(2);
                        count += 2;
                        classHeading(className);
                    }
                }
            }
        }
        // Blank lines push the footer to the foot of the last page; from count 40 that takes 14.
        fillPage();
        AddReportFooter(0, page);
    }
    LOG_CATCH(Unit, 7251)
}
