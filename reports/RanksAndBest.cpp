// Results with ranks and results by best run: run 1, run 2 and the total
// (or the best run), each with its rank. A three-run slalom goes to the
// shared results list with its order kept.

#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWording.h"
#include "scoring/Ranks.h"
#include "scoring/ReportOrderSnapshot.h"
#include "scoring/ResultTexts.h"
#include "scoring/Sort.h"

namespace {
// Both reports log under this one unit, so the site number passed to RanksReport is what tells
// their log entries apart.
const QString Unit = QStringLiteral("Print");

// What tells the two reports apart.
struct RanksKind {
    bool byBest = false;
    QString title;
    QString lastHead;
    // Handed to RunResultWithRankText for the last column. In the by-best report the same 9998
    // also goes to SortByRun, so the sort and the column must be changed together.
    int lastCode = 9999;
    // Read only on the three-run slalom path, where it goes to PrintResultsList.
    int listMode = 1;
};

RanksKind WithRanks() { return {false, QStringLiteral("RESULTS WITH RANKS"), QStringLiteral("TOTAL"), 9999, 1}; }
RanksKind ByBest() { return {true, QStringLiteral("RESULTS BY BEST"), QStringLiteral("BEST"), 9998, 4}; }

// Shared body of both reports. The order matters: options first, then the sort, then either the
// shared list or the page loop below.
bool RanksReport(PrintReport& e, ReportContext& ctx, const RanksKind& kind, int start, int fini, bool sortFirst,
                 int site)
{
    try {
        // A named local created before the sort, so it lives through the sort and the printing
        // until the try block is left.
        TReportOrderSnapshot snapshot(IsThreeRunSlalom());
        e.ClearPreview();
        ReportOptionsWanted wanted;
        wanted.WantClub = true;
        // With no callback, or when it returns false, nothing is sorted or printed, but the
        // preview has already been cleared.
        if (!ctx.ShowReportOptions || !ctx.ShowReportOptions(wanted, ctx.ReportOptions))
            return false;
        if (sortFirst) {
            if (kind.byBest)
                SortByRun(9998, start, fini, true);
            else
                SortForResults(start, fini);
        }
        e.ClearPreview();
        if (IsThreeRunSlalom()) {
            e.PrintResultsList(start, fini, kind.listMode, NoPenalty, kind.title, false);
            return true;
        }
        SexType& half = CurrentHalf();
        const bool clubYear = ctx.ReportOptions.ClubYearOnResults;
        // Used for page 1 and after each page break, so the heads stay the same throughout. The
        // club or nation wording follows the same clubYear flag as the row text below.
        auto columnHeads = [&] {
            e.AddReportLine(QString());
            e.AddReportLine(QStringLiteral(" ST BIB COMPETITOR------------------------"));
            e.AddReportLine((clubYear ? QStringLiteral(" NO  NO SURNAME+NAME           CLS CLUB/YR   RUN 1         RUN 2         ")
                                      : QStringLiteral(" NO  NO SURNAME+NAME           CLS  NAT/YR   RUN 1         RUN 2         ")) +
                            kind.lastHead);
            e.AddReportLine(QString());
        };
        e.MakeReportHeader(kind.title);
        e.AddReportLine(QString());
        e.AddReportLine(Dashes(80));
        columnHeads();
        // Starting at 27 leaves room for 15 competitors on page 1, while later pages take 42. With
        // 20 competitors, the 16th raises count to 43, which closes page 1 and resets count to 1;
        // page 2 ends with count at 5.
        int count = 27;
        int page = 1;
        for (int k = start; k <= fini; ++k) {
            const CompetitorType& c = half.Comps[k];
            if (++count > 42) {
                if (page == 1)
                    e.AddBlankLines(1);
                e.AddReportFooter(0, page);
                ++page;
                e.AddPageTitle();
                columnHeads();
                count = 1;
            }
            // The result texts right-aligned in 8; the longer text of a
            // disqualification without a time stays whole.
            const QString year =
                c.YearOfBirth == 0 ? Spaces(3) : QLatin1Char('/') + ZeroPadInt(c.YearOfBirth % 100, 2);
            // The year takes three characters either way: 2004 gives "/04" and an unknown year
            // gives three blanks, so the run columns stay in line.
            e.AddReportLine(PadLeft(c.StartNumber, 3) + PadLeft(c.Bib, 4) + SnowSeedMark(c) + PadRight(c.Name, 23) +
                            PadRight(ClassText(c), 3) + PadLeft(clubYear ? c.ClubQuota : c.Team, 5) + year +
                            RunResultText(c, 1).rightJustified(8) + RankCell(RankInRun(c, k, 1)) +
                            RunResultText(c, 2).rightJustified(8) + RankCell(RankInRun(c, k, 2)) +
                            RunResultWithRankText(c, kind.lastCode));
        }
        // Fills up the last page so its footer sits at the bottom: a count of 5 adds 37 blank
        // lines. An empty range prints no rows and adds 15.
        e.AddBlankLines(std::max(0, 42 - count));
        e.AddReportFooter(0, page);
        return true;
    }
    LOG_CATCH(Unit, site)
    return true;
}
}  // namespace

bool PrintReport::ResultsWithRanks(int start, int fini, bool sortFirst)
{
    return RanksReport(*this, ctx_, WithRanks(), start, fini, sortFirst, 7701);
}

bool PrintReport::ResultsByBest(int start, int fini, bool sortFirst)
{
    return RanksReport(*this, ctx_, ByBest(), start, fini, sortFirst, 7702);
}
