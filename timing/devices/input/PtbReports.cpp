/*
 * Builds the three printed lists as text lines from the competitors of the current half. Each
 * function sorts if asked, adds the head, reads one competitor per position and adds the tail. The
 * sort works on the shared race data, so the new order can be seen outside the list as well. An
 * error during the sort therefore gives an empty list, and one in the loop gives a list without
 * its two closing lines.
 */
#include "timing/devices/input/PtbReports.h"

#include <optional>

#include "core/ErrorLog.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "scoring/Ranks.h"
#include "scoring/ReportOrderSnapshot.h"
#include "scoring/ResultTexts.h"
#include "scoring/Sort.h"
#include "scoring/StartOrders.h"

namespace {

const QString Unit = QStringLiteral("PTBReport");
constexpr int Width = 24;

// The lines before the competitors.
void addHead(QStringList& lines, const QString& title, const QString& columns)
{
    lines << QString() << CenterText(CurrentHalf().NonComp.Header.RaceName, Width)
          << CenterText(title + SexNameUpper(Race().CurrentSex), Width) << QString() << columns;
}

void addTail(QStringList& lines) { lines << QString() << QString(); }

}  // namespace

QStringList PTBStartList(int start, int fini, bool sortFirst)
{
    QStringList lines;
    try {
        if (sortFirst)
            SortByStartNumber(start, fini, true);
        addHead(lines, QStringLiteral("Start List - "), QStringLiteral("St Bib Team   Name"));
        SexType& half = CurrentHalf();
        // Both ends are included; with start above fini only head and tail are printed.
        for (int i = start; i <= fini; ++i) {
            const CompetitorType& c = half.Comps[i];
            // The widths 3 + 4 + 4 + 1 + 12 fill the 24 columns, so widening one field means
            // narrowing another.
            lines << PadRight(c.StartNumber, 3) + PadRight(c.Bib, 4) + PadRight(c.Team, 4) + QLatin1Char(' ') +
                         PadRight(c.Name, 12);
        }
        addTail(lines);
    }
    LOG_CATCH(Unit, 1)
    return lines;
}

QStringList PTB2ndRunStartList(int start, int fini, bool sortFirst)
{
    QStringList lines;
    try {
        SexType& half = CurrentHalf();
        if (sortFirst)
            SortBibboFirstRun(start, fini, half.NonComp.Header.NumToReverse);
        addHead(lines, QStringLiteral("2nd Run Start - "), QStringLiteral("Bib  Name      1st Run Pl"));
        for (int i = start; i <= fini; ++i) {
            const CompetitorType& c = half.Comps[i];
            // 4 + 9 + 8 + 3 makes 24. The rank is asked for with the position i, so it must be
            // read after the sort.
            lines << PadRight(c.Bib, 4) + PadRight(c.Name, 9) + PadLeft(RunResultText(c, 1), 8) +
                         IntRight(RankInRun(c, i, 1), 3);
        }
        addTail(lines);
    }
    LOG_CATCH(Unit, 2)
    return lines;
}

QStringList PTBFinalResults(int start, int fini, bool sortFirst)
{
    QStringList lines;
    try {
        // A three-run slalom's order is the timing screens' and stays.
        const TReportOrderSnapshot snapshot(IsThreeRunSlalom());
        SexType& half = CurrentHalf();
        // Must follow the snapshot, which has to record the order before the sort. It stays in
        // scope until the rows are built.
        if (sortFirst)
            SortForResults(start, fini);
        const int code = half.NonComp.Header.NumRuns == 1 ? 1 : 9999;
        addHead(lines, QStringLiteral("Results - "), QStringLiteral("Pl Bib  Name      Result"));
        for (int i = start; i <= fini; ++i) {
            const CompetitorType& c = half.Comps[i];
            // Trimmed because its length sets the name's width; padding blanks would cost letters
            // of the name.
            const QString r = RunResultText(c, code).trimmed();
            const int rank = RankInRun(c, i, code);
            // Rank 0 means no place and prints as blanks, not as "0".
            const QString place = rank == 0 ? QString() : QString::number(rank);
            // With the result "1:02.35" (7 characters) the name gets 10, and 3 + 3 + 10 + 1 + 7 is
            // 24.
            lines << PadRight(place, 3) + PadRight(c.Bib, 3) + PadRight(c.Name, 17 - static_cast<int>(r.size())) +
                         QLatin1Char(' ') + r;
        }
        addTail(lines);
    }
    LOG_CATCH(Unit, 3)
    return lines;
}
