// The points list: the competitors with their list number, name, class,
// club or nation, year of birth and the seed points of the race's list.

#include "core/CodeTables.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWording.h"
#include "scoring/Points.h"
#include "scoring/Sort.h"

namespace {
const QString Unit = QStringLiteral("Print");
QString L(const QString& s) { return Language(s); }
}  // namespace

// Adds three lines in either layout, the last one blank. The widths here must follow those of the
// rows in PointsList(), where level U and the other levels also have separate layouts. clubYear
// changes the wording for level U alone.
void PrintReport::AddPointsListColumnHeader(bool clubYear)
{
    const HeaderDataType& h = CurrentHalf().NonComp.Header;
    if (h.RaceLevel == QLatin1Char('U')) {
        AddReportLine(Spaces(12) + PadRight(h.LGB, 4) + Spaces(6) + L(QStringLiteral("COMPETITOR")) +
                      QStringLiteral("-----------------------------    NAT"));
        AddReportLine(Spaces(12) + QStringLiteral("NO        ") + L(QStringLiteral("SURNAME+NAME  ")) +
                      (clubYear ? QStringLiteral("              CLS CLUB/YR  POINTS")
                                : QStringLiteral("              CLS  NAT/YR  POINTS")));
    } else {
        AddReportLine(Spaces(15) + QStringLiteral("CODE    ") + L(QStringLiteral("COMPETITOR")) +
                      QStringLiteral("----------------------      FIS"));
        AddReportLine(Spaces(23) + L(QStringLiteral("SURNAME+NAME  ")) + QStringLiteral("               NAT    POINTS"));
    }
    AddReportLine(QString());
}

// Lists positions start to fini, both included, as text lines and, for a graphic report, also as
// model rows. The paging runs in both modes; AddPageTitle() and AddReportFooter() choose the right
// output themselves.
bool PrintReport::PointsList(int start, int fini, bool sortFirst)
{
    try {
        ClearPreview();
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const bool graphic = DoingGraphicsReport();
        if (graphic) {
            // This clears the model's styles and data, so it has to come before the fields are
            // defined. The six SetField calls set the column order that SetCell follows below with
            // columns 1 to 6.
            BeginGraphicList(QStringLiteral("POINTS LIST"));
            GraphicsSetForerunnersAndCourseConditions();
            int item = 0;
            int left = 80;
            const QString label = ListLabel(h);
            model_.SetField(item, left, 60, 40, false, QLatin1Char('R'),
                            QStringLiteral("   ") + L(label + QStringLiteral(" Code")));
            model_.SetField(item, left, 180, 5, true, QLatin1Char('L'), L(QStringLiteral("Name")));
            model_.SetField(item, left, 30, 20, false, QLatin1Char('R'), QStringLiteral("  ") + L(QStringLiteral("YB")));
            model_.SetField(item, left, 40, 10, false, QLatin1Char('L'), L(QStringLiteral("Club")));
            model_.SetField(item, left, 40, 30, false, QLatin1Char('L'), L(QStringLiteral("NAT")));
            model_.SetField(item, left, 60, 55, false, QLatin1Char('R'), L(label + QStringLiteral(" Points")));
            model_.SetReportStyle(1);
        } else if (!IsFISLevelRace(h)) {
            // The options are asked for just in text mode and below FIS level. If no dialog is
            // installed or the user cancels, the method returns false, with the preview already
            // cleared.
            ReportOptionsWanted wanted;
            wanted.WantClub = true;
            if (!ctx_.ShowReportOptions || !ctx_.ShowReportOptions(wanted, ctx_.ReportOptions))
                return false;
        }
        // Read after the dialog, so that it holds the answer just given.
        const bool clubYear = ctx_.ReportOptions.ClubYearOnResults;
        // The sort has to precede the loop, which reads the competitors by position.
        if (sortFirst)
            SortByListPoints(start, fini, !h.Snowboard);
        AddPageTitle();
        AddReportLine(QString());
        const QString d = EventDescription(h, EventName(h.RaceType));
        DescriptionHold = d;
        AddReportLine(CenterText(
            SpreadLetters((d.trimmed() + QStringLiteral("  ") + SexNameUpper(Race().CurrentSex)).toUpper()), 80));
        AddReportLine(CenterText(L(QStringLiteral("POINTS LIST")), 80));
        AddReportLine(QString());
        AddPointsListColumnHeader(clubYear);
        // The first page has three lines that later pages lack: the event, the list title and a
        // blank. Starting at 3 allows for them, so page one takes 37 competitors and later pages
        // 40, at the same page height.
        int count = 3;
        int page = 1;
        for (int k = start; k <= fini; ++k) {
            const CompetitorType& c = half.Comps[k];
            // The footer and the new heading are written before the competitor that no longer
            // fits. That competitor is then the first of the new page, hence the reset to 1 and
            // not 0.
            if (++count > 40) {
                AddBlankLines(2);
                AddReportFooter(1001, page);
                ++page;
                AddPageTitle();
                AddReportLine(QString());
                AddPointsListColumnHeader(clubYear);
                count = 1;
            }
            if (graphic) {
                const int row = model_.NewRow(1);
                model_.SetCell(row, 1, CompetitorListNumber(c));
                model_.SetCell(row, 2, c.Name);
                model_.SetCell(row, 3, IntRightOrBlank(c.YearOfBirth, 0));
                model_.SetCell(row, 4, c.ClubQuota);
                model_.SetCell(row, 5, c.Team);
                model_.SetCell(row, 6, FixedToStr(CompetitorSeedPoints(c), 6, 2).trimmed());
            } else if (h.RaceLevel == QLatin1Char('U')) {
                // The year is cut to two digits, 2005 giving "/05". An unknown year of 0 gives
                // three spaces instead, which keeps the points column in line.
                AddReportLine(Spaces(12) + PadLeft(c.USSANumber, 8) + Spaces(2) + PadRight(c.Name, 28) +
                              PadRight(ClassText(c), 3) + PadLeft(clubYear ? c.ClubQuota : c.Team, 5) +
                              (c.YearOfBirth == 0 ? Spaces(3) : QLatin1Char('/') + ZeroPadInt(c.YearOfBirth % 100, 2)) +
                              PointsToStr(NATPointsForRace(c), 8, 2));
            } else {
                AddReportLine(Spaces(12) + PadLeft(c.FISNumber, 8) + Spaces(3) + PadRight(c.Name, 28) + QLatin1Char(' ') +
                              PadRight(c.Team, 3) + PointsToStr(FISPointsForRace(c), 10, 2));
            }
        }
        // Fills the last page up to 40 so that its footer sits as low as on the full pages. An
        // empty range gives 37 blank lines here.
        while (count < 40) {
            AddReportLine(QString());
            ++count;
        }
        AddBlankLines(2);
        AddReportFooter(1001, page);
    }
    LOG_CATCH(Unit, 40)
    return true;
}
