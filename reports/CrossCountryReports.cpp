// The text reports of a cross-country race: the common header, the start
// list, the second-day start list of a pursuit, the results of one run, the
// pursuit results and the cross-country penalty calculation. They write text
// only, also when the graphic command calls them.
//
// Pages break when the line count passes 42, with one blank line more before
// the footer on the first page; footer codes 3 start lists, 8 official, 7
// unofficial results, 9 the penalty.

#include <cstdint>

#include "core/CodeTables.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "reports/CrossCountryCells.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWording.h"
#include "scoring/Points.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"

namespace {
const QString Unit = QStringLiteral("Print");
QString L(const QString& s) { return Language(s); }

// Selects the national columns (number, class, team and year); any other level gets the FIS
// layout.
bool IsNational(const HeaderDataType& h) { return h.RaceLevel == QLatin1Char('U'); }
bool IsMassStart(const HeaderDataType& h) { return h.XCRaceType == 2; }

// The points counted for the penalty: the seed points, 160.00 without any.
int64_t PenaltyCountedPoints(int32_t seed) { return seed == DefaultPoints() ? 16000 : seed; }

// Sum / 3.75 rounded half up, in integers: sum x 4 / 15 is never an exact
// half, so floor((8 x sum + 15) / 30) is the rounded value.
int64_t PenaltyFromTotal(int64_t total)
{
    // With a total of 10000 (100.00 points) n is 80015 and q becomes 2667, that is 26.67.
    const int64_t n = 8 * total + 15;
    int64_t q = n / 30;
    // Integer division in C++ cuts toward zero, while the formula needs the floor. For a total of
    // -10, n is -65 and the quotient -2 has to become -3.
    if (n % 30 != 0 && n < 0)
        --q;
    return q;
}
}  // namespace

// ---------------------------------------------------------------- the header

void PrintReport::XCResultHeader(const QString& description)
{
    try {
        const SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const OfficialsDataType& o = half.NonComp.Officials;
        const int sex = Race().CurrentSex;
        AddPageTitle();
        AddReportLine(QString());
        QString event;
        // XCRaceType counts only while XC is set, and the pursuit is tested before the technique
        // in ClassicOrFree. With XC off the name comes from RaceType.
        if (h.XC && h.XCRaceType == 3)
            event = SportHeading(h) + QStringLiteral("PURSUIT ") + SexNameUpper(sex);
        else if (h.XC)
            event = SportHeading(h) + EventName(ctx_.ClassicOrFree + 1).trimmed() + QLatin1Char(' ');
        else
            event = SportHeading(h) + EventName(h.RaceType).trimmed() + QLatin1Char(' ') + SexNameUpper(sex);
        AddReportLine(CenterText(SpreadLetters(event.toUpper()), 80));
        AddReportLine(CenterText(description, 80));
        // Run 1 supplies the start time for every report that uses this header, the second-day
        // start list included.
        AddReportLine(Spaces(68) + QStringLiteral("START: ") + StartTimeText(half.NonComp.RunData[1].StartTime));
        // The right-hand block begins at column 46: in the rows below, the labels take 17
        // characters and the names 29. A translated label of another length would shift its row.
        AddReportLine(PadRight(L(QStringLiteral("JURY")), 46) + L(QStringLiteral("TECHNICAL DATA")));
        AddReportLine(QString());
        // 10 digits and " M" make 12 characters, which after a 22-character label end at column
        // 80, like the 27-wide location after "COURSE ".
        auto metres = [](int32_t m) { return IntRight(m, 10) + QStringLiteral(" M"); };
        AddReportLine(L(QStringLiteral("TD")) + (IsFISLevelRace(h) ? QStringLiteral(" FIS ") : Spaces(5)) + Spaces(10) +
                      PadRight(o.TD.Name, 29) + L(QStringLiteral("COURSE ")) + PadLeft(h.RaceLocation, 27));
        AddReportLine(L(QStringLiteral("CHIEF OF COMP.   ")) + PadRight(o.ChiefOfRace.Name, 29) +
                      L(QStringLiteral("HD - Height Difference")) + metres(h.XCHD));
        AddReportLine(L(QStringLiteral("CHIEF OF COURSE  ")) + PadRight(o.ChiefOfCrs.Name, 29) +
                      L(QStringLiteral("MC - Maximum Climb    ")) + metres(h.XCMC));
        AddReportLine(L(QStringLiteral("JURY MEMBERS #1  ")) + PadRight(h.XCJury[1].Name, 29) +
                      L(QStringLiteral("TC - Total Climb      ")) + metres(h.XCTC));
        AddReportLine(L(QStringLiteral("             #2  ")) + PadRight(h.XCJury[2].Name, 29));
        AddReportLine(QString());
        // Not translated: the labels are the cross-country ones in both.
        AddReportLine(QStringLiteral("WEATHER: ") + PadRight(h.Weather, 37) + QStringLiteral("SNOW TEMP: ") +
                      QString::number(h.StartTemp) + QStringLiteral(" C     AIR TEMP: ") + QString::number(h.FinishTemp) +
                      QStringLiteral(" C"));
    }
    LOG_CATCH(Unit, 7200)
}

// ---------------------------------------------------------------- start lists

bool PrintReport::XCStartList(int start, int fini, bool sortFirst)
{
    try {
        DoingGraphicsReportScope textOnly(false);
        XCPrecisionScope precision;
        ClearPreview();
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const bool mass = IsMassStart(h);
        // In a mass start all share one start time, so the bib gives the order; otherwise the
        // published start times do. Without sortFirst the list is printed in the order the caller
        // left.
        if (sortFirst) {
            if (mass)
                SortByBib(start, fini, true);
            else
                SortByPublishedStartTime(start, fini, true);
        }
        // For a mass start heads prints this behind 75 blanks, right under the time in the header,
        // where 68 blanks and the 7 characters of "START: " come before it.
        const QString startTime = StartTimeText(half.NonComp.RunData[1].StartTime);
        // Called once for the first page and also handed to NextStartListLine, so that a new page
        // can carry the same column heads.
        auto heads = [&] {
            AddReportLine(L(QStringLiteral(" BIB  COMPETITOR----------------   SEX  CLASS DISTANCE  TEAM  POINTS       START")));
            AddReportLine(L(IsNational(h)
                                ? QStringLiteral("  Nr  SURNAME+NAME                               KM             NAT         TIME")
                                : QStringLiteral("  Nr  SURNAME+NAME                               KM             FIS         TIME")));
            // A mass or wave start has one start for all, shown here.
            AddReportLine(mass ? Spaces(75) + startTime : QString());
        };
        XCResultHeader(L(QStringLiteral("START LIST")));
        AddReportLine(Dashes(80));
        heads();
        int count = 16;
        int page = 1;
        for (int i = start; i <= fini; ++i) {
            NextStartListLine(count, page, 3, heads);
            const CompetitorType& c = half.Comps[i];
            const int32_t seed = CompetitorSeedPoints(c);
            // Seed points of 0 print as 10 blanks, the same width as 8 for the points and 2 behind
            // them. The line is thus 70 wide in both cases and the start time fills it to 80.
            QString line = PadLeft(c.Bib, 4) + Spaces(2) + PadRight(c.Name, 27) + Spaces(3) + XCSexLetter(c) + Spaces(4) +
                   PadRight(ClassText(c), 5) + IntRightOrBlank(c.Distance, 5) + PadLeft(c.Team, 9) +
                   (seed == 0 ? Spaces(10) : PointsToStr(seed, 8, 2) + Spaces(2));
            // An AssStart of 0 means no start time to show, so the cell is left off. XCFirstTen
            // drops the point and the tenth.
            if (!mass && c.Time[1].AssStart != 0)
                line += XCFirstTen(c.Time[1].AssStart);
            AddReportLine(line);
        }
        EndStartListPages(count, page, 3);
    }
    LOG_CATCH(Unit, 7201)
    return true;
}

// Asks for no options, so unlike the result reports it has no path that returns false.
bool PrintReport::XCPursuit2ndRunStartList(int start, int fini, bool sortFirst)
{
    try {
        DoingGraphicsReportScope textOnly(false);
        XCPrecisionScope precision;
        ClearPreview();
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const bool national = IsNational(h);
        if (sortFirst) {
            // The time-of-day sort has to come second because the last sort settles the order of
            // the list. Swapped, the list would come out in run-1 order.
            SortByRun(1, start, fini, true);
            SortByTimeOfDayKind(3, start, fini, true);
        }
        auto heads = [&] {
            AddReportLine(Spaces(50) + L(QStringLiteral("SEED")));
            // XCClassic tells the technique of the first day. That day's result is the left of the
            // two columns, the start for the second day the right one.
            AddReportLine(L(h.XCClassic
                                ? QStringLiteral("  BIB  COMPETITOR------------------------        POINTS    CLASSIC   FREESTYLE")
                                : QStringLiteral("  BIB  COMPETITOR------------------------        POINTS   FREESTYLE   CLASSIC")));
            AddReportLine(L(national
                                ? QStringLiteral("   Nr  SURNAME+NAME           CLS  NAT/YR          NAT       TIME      START")
                                : QStringLiteral("   Nr  SURNAME+NAME                   NAT          FIS       TIME      START")));
            AddReportLine(QString());
        };
        // The title names the second day's technique, so it is the opposite of XCClassic.
        XCResultHeader(L(h.XCClassic ? QStringLiteral("FREESTYLE START LIST") : QStringLiteral("CLASSIC START LIST")));
        AddReportLine(Dashes(80));
        heads();
        int count = 16;
        int page = 1;
        for (int i = start; i <= fini; ++i) {
            NextStartListLine(count, page, 3, heads);
            const CompetitorType& c = half.Comps[i];
            QString line = PadLeft(c.Bib, 6) + QLatin1Char(' ') + PadRight(c.Name, 23);
            // Both branches fill 28 columns (3+5+3+14+3 and 8+3+7+7+3), so the first-day result
            // begins at column 58 in either layout.
            if (national)
                line += PadRight(ClassText(c), 3) + PadLeft(c.Team, 5) + XCYearCell(c) +
                        PointsToStr(NATPointsForRace(c), 14, 2) + Spaces(3);
            else
                line += Spaces(8) + PadRight(c.Team, 3) + Spaces(7) + PointsToStr(FISPointsForRace(c), 7, 2) + Spaces(3);
            // Trimmed first, because the text may carry leading blanks that would defeat the right
            // alignment in 9 columns. A competitor without a time gets the result text in the same
            // place.
            line += PadLeft(XCRunResultText(c, 1).trimmed(), 9);
            // Dividing by 1000 gives the milliseconds XCFirstTen takes: 36000000000 becomes
            // 36000000, which is 10:00:00. The division must come before the cast, since the
            // undivided value does not fit in 32 bits.
            if (c.Time[2].MicroStart != 0)
                line += QLatin1Char(' ') + XCFirstTen(int32_t(c.Time[2].MicroStart / 1000));
            AddReportLine(line);
        }
        EndStartListPages(count, page, 3);
    }
    LOG_CATCH(Unit, 7202)
    return true;
}

// ---------------------------------------------------------------- results

bool PrintReport::XCResults(int startComp, int finiComp, bool sortFirst, bool forSkiData)
{
    try {
        DoingGraphicsReportScope textOnly(false);
        XCPrecisionScope precision;
        ClearPreview();
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const bool national = IsNational(h);
        // A reference, not a copy: the values set below for the transmittal are written into
        // ctx_.ReportOptions itself.
        ReportOptionsChoices& options = ctx_.ReportOptions;
        if (forSkiData) {
            // The transmittal's hard copy: the official list by bib, no
            // penalty, for the race's own list.
            options.IncludeUSSAResults = national;
            options.IncludeFISResults = IsFISLevelRace(h);
            options.OfficialResults = true;
            options.StartNumberOnResults = false;
            options.IncludePenaltyReport = false;
        } else {
            ReportOptionsWanted wanted;
            wanted.WantOfficials = true;
            // An unset window counts as cancelled. The return comes before the sort and the first
            // report line.
            if (!ctx_.ShowReportOptions || !ctx_.ShowReportOptions(wanted, options))
                return false;
        }
        // The ranks below are taken from positions, so a caller that passes false must have put
        // the range in run-1 result order.
        if (sortFirst)
            SortByRun(1, startComp, finiComp, true);
        const bool official = options.OfficialResults;
        const int code = official ? 8 : 7;
        const bool scored = h.ScoredRace;
        const QString suffix = scored ? QStringLiteral("PTS") : QString();
        // In a scored race the heads also show the F value and a points column; the closing suffix
        // stays empty otherwise.
        auto heads = [&] {
            if (scored) {
                AddReportLine(PadLeft(QStringLiteral("F=") + QString::number(GetFValue(half.NonComp.FFactors)), 80));
                AddReportLine(L(QStringLiteral("       BIB            COMPETITOR-----------------------------      FINAL    RACE")));
            } else
                AddReportLine(L(QStringLiteral("       BIB            COMPETITOR-----------------------------      FINAL")));
            AddReportLine(
                L(national ? QStringLiteral("RANK    Nr   USSA Nr  SURNAME+NAME                CLS  NAT/YR       TIME     ")
                           : QStringLiteral("RANK    Nr   FIS Nr   SURNAME+NAME                        NAT       TIME     ")) +
                suffix);
            AddReportLine(QString());
        };
        XCResultHeader(L(official ? QStringLiteral("OFFICIAL RESULTS") : QStringLiteral("UNOFFICIAL RESULTS")));
        AddReportLine(QString());
        AddReportLine(Dashes(80));
        heads();
        int count = 15;
        int page = 1;
        XCRankCounter ranks;
        for (int i = startComp; i <= finiComp; ++i) {
            NextStartListLine(count, page, code, heads);
            const CompetitorType& c = half.Comps[i];
            const TimeType& run = c.Time[1];
            const bool finisher = run.Status == 1;
            QString line;
            // The position counts from startComp, so a range beginning at slot 101 still starts
            // with rank 1. Times are compared as cut for printing: if positions 4 and 5 show the
            // same time both get 4, and the next slower one gets 6.
            if (finisher)
                line = IntRight(ranks.Next(i - startComp + 1, RunElapsedAtPrecision(run, 1)), 3) + Spaces(2);
            else {
                // A change of status is set off by a blank line. It can fill the page, hence the
                // second check before the competitor's own line.
                if (i > startComp && run.Status != half.Comps[i - 1].Time[1].Status) {
                    AddReportLine(QString());
                    NextStartListLine(count, page, code, heads);
                }
                line = Spaces(5);
            }
            line += PadLeft(c.Bib, 5);
            // Both layouts take 51 columns here (9+3+28+3+5+3 and 9+3+28+8+3). With the 10 before
            // them, the 11 of the time and the 8 of the points, a scored line comes to 80.
            if (national)
                line += PadLeft(c.USSANumber, 9) + Spaces(3) + PadRight(c.Name, 28) + PadRight(ClassText(c), 3) +
                        PadLeft(c.Team, 5) + XCYearCell(c);
            else
                line += PadLeft(c.FISNumber, 9) + Spaces(3) + PadRight(c.Name, 28) + Spaces(8) + PadRight(c.Team, 3);
            // Race points are printed only for finishers of a scored race; the others get their
            // result text where the time would end.
            if (finisher) {
                line += XCRunTimeCell(run);
                if (scored)
                    line += FixedToStr(RacePointsFromTime(c, startComp, finiComp), 8, 2);
            } else
                line += Spaces(8) + XCRunResultText(c, 1);
            AddReportLine(line);
        }
        EndStartListPages(count, page, code);
    }
    LOG_CATCH(Unit, 7203)
    return true;
}

// The last parameter has no name and no effect. False comes back only when the options window is
// not set or is cancelled.
bool PrintReport::XCPursuitResults(int startComp, int finiComp, bool sortFirst, bool)
{
    try {
        DoingGraphicsReportScope textOnly(false);
        XCPrecisionScope precision;
        ClearPreview();
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const bool national = IsNational(h);
        ReportOptionsWanted wanted;
        wanted.WantOfficials = true;
        if (!ctx_.ShowReportOptions || !ctx_.ShowReportOptions(wanted, ctx_.ReportOptions))
            return false;
        if (sortFirst) {
            // The pursuit sort runs last and so decides the order from which the ranks are
            // counted.
            SortByRun(1, startComp, finiComp, true);
            SortPursuitResults(startComp, finiComp);
        }
        const bool official = ctx_.ReportOptions.OfficialResults;
        const int code = official ? 8 : 7;
        const bool scored = h.ScoredRace;
        auto heads = [&] {
            const QString race = scored ? QStringLiteral("RACE") : QString();
            const QString pts = scored ? QStringLiteral("PTS") : QString();
            // The F value is set to end at column 84 because a scored line here is that wide: 47
            // up to the team, 8 and 10 for the two runs, 9 for the total and 10 for the points.
            if (scored)
                AddReportLine(PadLeft(QStringLiteral("F=") + QString::number(GetFValue(half.NonComp.FFactors)), 84));
            AddReportLine(L((h.XCClassic
                                 ? QStringLiteral("   BIB          COMPETITOR--------------------- CLASSIC FREESTYLE    TOTAL      ")
                                 : QStringLiteral("   BIB          COMPETITOR---------------------FREESTYLE CLASSIC     TOTAL      ")) +
                            race));
            AddReportLine(L((national
                                 ? QStringLiteral("PL  Nr   USSA   SURNAME+NAME        CLS   TM/YR   TIME     TIME       TIME       ")
                                 : QStringLiteral("PL  Nr    FIS   SURNAME+NAME                NAT   TIME     TIME       TIME       ")) +
                            pts));
            AddReportLine(QString());
        };
        XCResultHeader(L(official ? QStringLiteral("OFFICIAL RESULTS") : QStringLiteral("UNOFFICIAL RESULTS")));
        AddReportLine(QString());
        AddReportLine(Dashes(80));
        heads();
        int count = 15;
        int page = 1;
        XCRankCounter ranks;
        for (int i = startComp; i <= finiComp; ++i) {
            NextStartListLine(count, page, code, heads);
            const CompetitorType& c = half.Comps[i];
            // A rank needs a valid time on both days. It is compared on the same GetRunTime value
            // that is printed as the total, and equal totals share it.
            const bool day1 = c.Time[1].Status == 1;
            const bool day2 = c.Time[2].Status == 1;
            QString line = day1 && day2 ? PadRight(QString::number(ranks.Next(i - startComp + 1, GetRunTime(c, 9999))), 3)
                                        : Spaces(3);
            line += PadLeft(c.Bib, 3);
            // Either layout takes 41 columns, so the times begin at column 47 in both.
            if (national)
                line += PadLeft(c.USSANumber, 9) + QLatin1Char(' ') + PadRight(c.Name, 20) + PadRight(ClassText(c), 3) +
                        PadLeft(c.Team, 5) + XCYearCell(c);
            else
                line += PadLeft(c.FISNumber, 9) + QLatin1Char(' ') + PadRight(c.Name, 28) + PadRight(c.Team, 3);
            // The ten characters would not fit the 8 columns of the first run, so the leading
            // blanks go before the cell is aligned again. A time of 41:07 ends up as 3 blanks and
            // 5 characters.
            auto runCell = [](const TimeType& run, int width) {
                return PadLeft(XCFirstTen(RunElapsedAtPrecision(run, 1)).trimmed(), width);
            };
            // Without a valid first day only that day's result text is shown and the second day is
            // not looked at. With a first day alone, its time is followed by the result text of
            // run 2.
            if (day1) {
                line += runCell(c.Time[1], 8);
                if (day2) {
                    // Taking 9 characters from the second one on leaves out the point and the
                    // tenth, so the total shows whole seconds like the two runs.
                    line += runCell(c.Time[2], 10) + XCTime12(GetRunTime(c, 9999)).mid(1, 9);
                    if (scored)
                        line += Spaces(2) + FixedToStr(RacePointsFromTime(c, startComp, finiComp), 8, 2);
                } else
                    line += PadLeft(XCRunResultText(c, 2), 8);
            } else
                line += PadLeft(XCRunResultText(c, 1), 8);
            AddReportLine(line);
        }
        EndStartListPages(count, page, code);
    }
    LOG_CATCH(Unit, 7204)
    return true;
}

// ---------------------------------------------------------------- the penalty

void PrintReport::DoXCPenaltyReport(bool sortFirst, bool createTheReport, int& penalty, int st, int fini)
{
    // Until the calculation is through, the caller holds "no penalty".
    penalty = NoPenalty;
    try {
        // createTheReport goes only into this scope. Nothing below tests it, so the penalty is
        // worked out with either value.
        CreateReptScope reportScope(*this, createTheReport);
        DoingGraphicsReportScope textOnly(false);
        XCPrecisionScope precision;
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        // The first five slots are taken as the five best, so without sortFirst the range must
        // already be in the order of the penalty sort.
        if (sortFirst)
            SortForPenalty(st, fini);
        // Five competitors are needed: with st 1 and fini 4 the fifth slot would be 5, outside the
        // range. This return and the next leave the caller with NoPenalty and come before the
        // title is written.
        if (st + 4 > fini)
            return;
        auto rp = [&](int k) { return RacePointsFromTime(half.Comps[k], st, fini); };
        // Looking at the fifth alone is enough when the order is right, since those before it are
        // at least as good.
        if (rp(st + 4) == NoRacePoints)
            return;
        // Every competitor tied with the fifth is listed.
        int n = 5;
        // The range test stands first so that rp is not asked for a slot past fini. If the fifth,
        // sixth and seventh have equal points and the eighth has more, n ends at 7.
        while (st + n <= fini && rp(st + n) == rp(st + n - 1))
            ++n;
        auto seed = [&](int k) { return CompetitorSeedPoints(half.Comps[k]); };
        // Of the first five, the best seed (the first on equal points) and the
        // worst of the other four (the later on equal points) do not count.
        int best = st;
        // Seeds of 20, 15, 30, 15 and 30 points make the second the best and the fifth the worst.
        // The 20, 30 and 15 left over total 65.00, for a penalty of 17.33.
        for (int k = st + 1; k <= st + 4; ++k)
            if (seed(k) < seed(best))
                best = k;
        // 0 stands for none chosen yet, so the first slot met that is not the best is taken
        // whatever its points.
        int worst = 0;
        // Runs from the fifth slot back to the first, so the strict comparison keeps the later of
        // two equal seeds.
        for (int k = st + 4; k >= st; --k)
            if (k != best && (worst == 0 || seed(k) > seed(worst)))
                worst = k;

        const bool fis = IsFISLevelRace(h);
        const QString level = fis ? QStringLiteral("FIS") : h.LGB;
        AddPageTitle();
        DescriptionHold = SportHeading(h) + EventName(h.RaceType);
        AddReportLine(CenterText(
            SpreadLetters((DescriptionHold.trimmed() + Spaces(2) + SexNameUpper(Race().CurrentSex)).toUpper()), 80));
        AddReportLine(CenterText(level + L(QStringLiteral(" PENALTY CALCULATION")), 80));
        AddReportLine(QString());
        AddReportLine(L(QStringLiteral(" THE BEST 5 AT FINISH:")));
        AddReportLine(QString());
        AddReportLine(L(QStringLiteral("  RACE    BIB    CODE   COMPETITOR                                ")) +
                      PadLeft(level, 4));
        AddReportLine(L(QStringLiteral(" RESULT   NR.           SURNAME+NAME                  TIME      POINTS   3 USED")));
        AddReportLine(QString());
        int64_t total = 0;
        for (int k = 1; k <= n; ++k) {
            const int slot = st + k - 1;
            const CompetitorType& c = half.Comps[slot];
            // The place is printed only when the race points rise; a competitor tied with the one
            // before gets blanks, not the same number again.
            QString line = k == 1 || rp(slot) > rp(slot - 1) ? IntRight(k, 6) : Spaces(6);
            line += PadLeft(c.Bib, 7) + PadLeft(CompetitorListNumber(c), 9) + Spaces(2) + PadRight(c.Name, 27) +
                    PadLeft(XCRunResultText(c, 1), 9) + FixedToStr(seed(slot), 10, 2);
            // Those listed only for a tie with the fifth show their seed but do not count. As best
            // and worst are different slots, exactly three of the first five enter the total.
            if (k <= 5 && slot != best && slot != worst) {
                // The column before shows the seed as it stands. Only the counted value has 160.00
                // in place of the default points, so the two can differ on one line.
                const int64_t counted = PenaltyCountedPoints(seed(slot));
                total += counted;
                line += FixedToStr(counted, 9, 2);
            }
            AddReportLine(line);
        }
        AddBlankLines(2);
        AddReportLine(Spaces(71) + QStringLiteral("--------"));
        AddReportLine(Spaces(35) + PadRight(QStringLiteral("TOTAL"), 35) + FixedToStr(total, 9, 2));
        AddReportLine(QString());
        int64_t result = PenaltyFromTotal(total);
        AddReportLine(Spaces(35) + PadRight(QStringLiteral("CALCULATED PENALTY  (Total / 3.75)"), 35) +
                      FixedToStr(result, 9, 2));
        AddReportLine(QString());
        // Stored before an applied penalty can replace result, so these members keep the
        // calculated value.
        if (fis)
            FISPenaltyBeforeApplied = int(result);
        else
            USSAPenaltyBeforeApplied = int(result);
        // An applied penalty of 0 means none is set and the calculated one stands. A FIS-level
        // race without a FIS value still goes on to the national test.
        if (fis && h.FISAppPenalty != 0)
            result = h.FISAppPenalty;
        else if (IsNational(h) && h.USSAAppPenalty != 0)
            result = h.USSAAppPenalty;
        const OfficialsDataType& o = half.NonComp.Officials;
        AddReportLine(Spaces(35) + PadRight(QStringLiteral("PENALTY APPLIED:"), 35) + FixedToStr(result, 9, 2));
        AddBlankLines(3);
        AddReportLine(Spaces(37) + RepeatChar(QLatin1Char('_'), 23));
        AddReportLine(Spaces(37) + PadRight(o.TD.Name, 26) +
                      (o.TDFISNumber.isEmpty() ? QString() : QLatin1Char('#') + o.TDFISNumber));
        AddBlankLines(4);
        // The page number is fixed at 1, as this report has no page break however many tied
        // competitors it lists.
        AddReportFooter(9, 1);
        // Set as the last step, so an exception further up leaves NoPenalty in place. The caller
        // gets the penalty applied, which may differ from the calculated one.
        penalty = int(result);
    }
    LOG_CATCH(Unit, 7205)
}
