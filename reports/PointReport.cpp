// The snowboard point report: the five best-ranked starters by their list
// points, their total and average, the scale the average calls for with its
// entry points, and the scale the race uses after the level's limits. The
// calculation is the scoring library's; this repeats its table look-up to
// print the calculated scale.
//
// Points are hundredths throughout.

#include <cstdint>

#include "core/CodeTables.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/RaceLifecycle.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "scoring/Points.h"

namespace {
const QString Unit = QStringLiteral("Print");

QString Pts(int64_t points, int width) { return FixedToStr(points, width, 2); }
}  // namespace

// The calculation has to run before the writing, because the report's last scale line reads
// RaceValue(). Each step has a handler of its own, so the log tells a failed calculation (7902)
// from a failed page (7900).
bool PrintReport::SnowboardPointReport()
{
    try {
        CalcRaceValue(CurrentHalf());
    }
    LOG_CATCH(Unit, 7902)
    return WritePointReport();
}

bool PrintReport::WritePointReport()
{
    try {
        const QStringList list = RaceValueList();
        // This check also keeps the loop below inside the list: with four entries its lower bound,
        // size - 5, would be -1. It stands before ClearPreview(), so a refusal leaves the earlier
        // preview as it was.
        if (list.size() < 5) {
            Prompt().Warning(
                QStringLiteral("The competition must have at least 5 starters to calculate a Points Level!"));
            return false;
        }
        const SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const QString listLabel = IsFISLevelRace(h) ? QStringLiteral("FIS") : h.LGB;
        ClearPreview();
        AddPageTitle();
        DescriptionHold = EventDescription(h, EventName(h.RaceType));
        AddReportLine(CenterText(
            SpreadLetters(
                (TrimText(DescriptionHold) + QStringLiteral("  ") + SexNameUpper(Race().CurrentSex)).toUpper()),
            80));
        AddReportLine(CenterText(listLabel + QStringLiteral(" POINT REPORT"), 80));
        AddReportLine(QString());
        AddReportLine(QStringLiteral(" THE BEST 5 WHO STARTED:"));
        AddReportLine(QString());
        AddReportLine(QStringLiteral("           BIB    CODE   COMPETITOR                     ") +
                      PadLeft(listLabel, 4));
        AddReportLine(QStringLiteral("           NR.           SURNAME+NAME                 POINTS"));
        AddReportLine(QString());

        int64_t total = 0;
        // The best entries stand at the end of the list, so the loop walks backwards: with 12
        // entries it takes indexes 11 down to 7.
        for (qsizetype k = list.size() - 1; k >= list.size() - 5; --k) {
            const QString& line = list.at(k);
            bool ok = false;
            // Each list line has fixed columns: six for the points, then three for the
            // competitor's slot. "  1850 17" reads as 1850 (18.50 points) and slot 17.
            const int slot = line.mid(6, 3).trimmed().toInt(&ok);
            // A damaged line names no competitor: it is left out, the rest
            // of the report stands.
            if (!ok || slot < 1 || slot > half.NumberComps) {
                LogError(Unit, 7901, QStringLiteral("Bad point list line '%1'").arg(line));
                continue;
            }
            // Unreadable points end the whole report through the exception, whereas a bad slot
            // costs just its own line.
            const int32_t points = line.left(6).toInt(&ok);
            if (!ok)
                throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(line.left(6)));
            total += points;
            const CompetitorType& c = half.Comps[slot];
            AddReportLine(Spaces(7) + PadLeft(c.Bib, 7) + PadLeft(CompetitorListNumber(c), 9) + QStringLiteral("  ") +
                          PadRight(c.Name, 29) + Pts(CompetitorSeedPoints(c), 6));
        }
        AddReportLine(Spaces(52) + QStringLiteral("--------"));
        AddReportLine(Spaces(46) + QStringLiteral(" TOTAL") + Pts(total, 8));
        const int64_t average = total / 5;
        AddReportLine(QString());
        AddReportLine(Spaces(44) + QStringLiteral(" AVERAGE") + Pts(average, 8));
        // Rounds up to the next whole point: an average of 1846 becomes (1945 / 100) * 100 = 1900,
        // while an exact 1800 stays 1800.
        const int64_t rounded = ((average + 99) / 100) * 100;
        AddReportLine(QString());
        RaceValueScale scale;
        // When the look-up finds no scale, the calculated line is left out and the scale used is
        // still printed. Scale values are whole points, so they are multiplied by 100 to suit
        // Pts(), which expects hundredths.
        if (RaceValueScaleFor(rounded, scale))
            AddReportLine(QStringLiteral(" CALULATED POINT SCALE : ") + Pts(int64_t{scale.Value} * 100, 8) +
                          QStringLiteral("    ENTRY POINTS : ") + Pts(int64_t{scale.EntryPoints} * 100, 8));
        AddReportLine(QString());
        AddReportLine(QStringLiteral(" POINT SCALE USED :      ") + Pts(int64_t{RaceValue()} * 100, 8));
        AddBlankLines(20);
        AddReportFooter(9, 1);
    }
    LOG_CATCH(Unit, 7900)
    return true;
}
