// The para time details: every competitor of the range grouped by para
// category, with the class, the factor, the measured run times and total and
// the factored ones; a guide row under a vision-impaired competitor. The
// rows go to the graphic report; the preview gets the title and the heads.

#include "reports/ParaTimeDetails.h"

#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWording.h"
#include "scoring/ParaClasses.h"
#include "scoring/ResultTexts.h"
#include "scoring/Sort.h"

namespace {
const QString Unit = QStringLiteral("Print");
QString L(const QString& s) { return Language(s); }
}  // namespace

// The hook lives in a function-local static, so it is built on the first call and shared by the
// whole process. The accessor returns it by reference, so assigning to the result installs a hook
// that stays until someone assigns an empty function again.
std::function<void(const CompetitorType& competitor)>& ParaTimeRowHook()
{
    static std::function<void(const CompetitorType&)> hook;
    return hook;
}

// Works on the inclusive range start to fini of the current half and leaves that range sorted by
// category. Two outputs grow side by side: model_ receives the rows with the times, while
// AddReportLine receives just the title and the column heads.
bool PrintReport::ParaTimeDetails(int start, int fini)
{
    try {
        ClearPreview();
        BeginGraphicList(QStringLiteral("PARA TIME DETAILS"));
        GraphicsSetForerunnersAndCourseConditions();

        // The fields are set in the same order as cells 1 to 11 of a competitor row below.
        // Inserting or moving a field here means renumbering the SetCell calls too, or the times
        // land under the wrong heads.
        int item = 0;
        int left = 50;
        model_.SetField(item, left, 20, 10, true, QLatin1Char('R'), L(QStringLiteral("Bib")));
        model_.SetField(item, left, 160, 5, true, QLatin1Char('L'), L(QStringLiteral("Name")));
        model_.SetField(item, left, 40, 10, false, QLatin1Char('L'), L(QStringLiteral("NAT")));
        model_.SetField(item, left, 50, 0, false, QLatin1Char('L'), L(QStringLiteral("SpCl")));
        model_.SetField(item, left, 45, 0, false, QLatin1Char('R'), Spaces(3) + L(QStringLiteral("Factor")));
        model_.SetField(item, left, 45, 0, false, QLatin1Char('R'), Spaces(5) + L(QStringLiteral("Run 1")));
        model_.SetField(item, left, 45, 0, false, QLatin1Char('R'), Spaces(5) + L(QStringLiteral("Run 2")));
        model_.SetField(item, left, 45, 10, false, QLatin1Char('R'), Spaces(3) + L(QStringLiteral("Total")));
        model_.SetField(item, left, 45, 0, false, QLatin1Char('R'), Spaces(3) + L(QStringLiteral("Disc 1")));
        model_.SetField(item, left, 45, 0, false, QLatin1Char('R'), Spaces(3) + L(QStringLiteral("Disc 2")));
        model_.SetField(item, left, 45, 0, false, QLatin1Char('R'), L(QStringLiteral("Disc Tot")));
        model_.SetReportStyle(1);
        // Row style 4 carries the category heading and style 5 the guide line. Each uses its first
        // cell only, so that cell is wide and cells 2 to 16 are set one unit wide at 600.
        model_.SaveStyleItem(4, 1, 40, 500, true, QLatin1Char('L'));
        model_.SaveStyleItem(5, 1, 100, 250, false, QLatin1Char('L'));
        for (int i = 2; i <= 16; ++i) {
            model_.SaveStyleItem(4, i, 600, 1, true, QLatin1Char('L'));
            model_.SaveStyleItem(5, i, 600, 1, true, QLatin1Char('L'));
        }

        SortByBib(start, fini, true);
        SortForResults(start, fini);
        // The category sort has to be the last one: the loop below opens a heading whenever the
        // category changes, so a category split over the list would get several headings.
        SortByParaCategory(start, fini, true);

        const SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        AddPageTitle();
        AddReportLine(QString());
        DescriptionHold = EventName(h.RaceType);
        AddReportLine(CenterText(
            SpreadLetters((TrimText(DescriptionHold) + QStringLiteral("  ") + SexNameUpper(Race().CurrentSex)).toUpper()),
            80));
        AddReportLine(CenterText(L(QStringLiteral("PARA TIME DETAILS")), 80));
        AddReportLine(QString());
        // The race level picks the heads: level U shows the list's own label and the club or
        // nation columns, the other levels show the FIS heads.
        if (h.RaceLevel == QLatin1Char('U')) {
            AddReportLine(Spaces(12) + PadRight(h.LGB, 4) + QStringLiteral("      ") + L(QStringLiteral("COMPETITOR")) +
                          QStringLiteral("-----------------------------    NAT"));
            AddReportLine(Spaces(12) + QStringLiteral("NO        ") + L(QStringLiteral("SURNAME+NAME  ")) +
                          (ctx_.ReportOptions.ClubYearOnResults ? QStringLiteral("              CLS CLUB/YR  POINTS")
                                                                : QStringLiteral("              CLS  NAT/YR  POINTS")));
        } else {
            AddReportLine(Spaces(15) + QStringLiteral("CODE    ") + L(QStringLiteral("COMPETITOR")) +
                          QStringLiteral("----------------------      FIS"));
            AddReportLine(Spaces(23) + L(QStringLiteral("SURNAME+NAME  ")) +
                          QStringLiteral("               NAT    POINTS"));
        }
        AddReportLine(QString());
        // This count serves just the blank lines before the footer; it goes up by one per
        // competitor, while headings and guide rows do not change it.
        int count = 3;

        int lastCategory = 0;
        for (int k = start; k <= fini; ++k) {
            ++count;
            const CompetitorType& c = half.Comps[k];
            const int category = ParaCategoryOf(c);
            // The test on k == start gives the first competitor a heading whatever its category
            // value is, so the initial 0 of lastCategory never has to differ from a real category.
            // Later headings are preceded by an empty row.
            if (k == start || category != lastCategory) {
                if (k != start)
                    model_.NewRow(1);
                const int heading = model_.NewRow(4);
                model_.SetCell(heading, 1,
                               SexName(Race().CurrentSex) + QStringLiteral(" / ") +
                                   ParaCategoryDescription(c.ParaClass));
                lastCategory = category;
            }
            // The measured times come from a copy without the factor:
            // the race itself is never changed for the report.
            CompetitorType measured = c;
            measured.ParaFactor = 0;
            const int row = model_.NewRow(1);
            model_.SetCell(row, 1, c.Bib);
            model_.SetCell(row, 2, c.Name);
            model_.SetCell(row, 3, c.Team);
            model_.SetCell(row, 4, c.ParaClass);
            // The factor is an integer with four implied decimals, so 9512 appears as 0.9512.
            model_.SetCell(row, 5, FixedToStr(c.ParaFactor, 6, 4).trimmed());
            model_.SetCell(row, 6, RunResultText(measured, 1).trimmed());
            model_.SetCell(row, 7, RunResultText(measured, 2).trimmed());
            // 9999 in place of a run number asks for the total, here and in the factored cells
            // below.
            model_.SetCell(row, 8, RunResultText(measured, 9999).trimmed());
            // Calling an empty std::function throws, so the hook is tested first. A hook that
            // throws leaves this row with cells 1 to 8 filled and the factored cells unset.
            if (ParaTimeRowHook())
                ParaTimeRowHook()(c);
            model_.SetCell(row, 9, RunResultText(c, 1).trimmed());
            model_.SetCell(row, 10, RunResultText(c, 2).trimmed());
            model_.SetCell(row, 11, RunResultText(c, 9999).trimmed());
            // The guide row follows directly after its competitor's row, so the two stay together
            // within the category.
            if (category == ParaVisionImpaired) {
                const int guide = model_.NewRow(5);
                model_.SetCell(guide, 1, QStringLiteral("Guide: ") + c.ParaGuide);
            }
        }
        // Pads the preview before the footer: 20 competitors give a count of 23 and so 17 + 2
        // blank lines, and from 37 competitors on just the 2 remain.
        AddBlankLines(std::max(0, 40 - count) + 2);
        AddReportFooter(0, 1);
    }
    LOG_CATCH(Unit, 7740)
    return true;
}
