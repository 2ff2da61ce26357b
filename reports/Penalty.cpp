// The race penalty: the seed points of the best five of the top group at the
// finish (A) and of the best five at the start (B), less the race points of
// A's five (C), divided by 10; then the para fixed penalty, the category
// adder, the header's applied penalty and the national cap. The calculation
// writes its "PENALTY CALCULATION" block as text and, for the graphic
// report, as rows; the menu's penalty report runs it at the race's level and
// for the national list.
//
// Points are hundredths throughout and the arithmetic stays in integers.

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/CodeTables.h"
#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWording.h"
#include "reports/TransmittalSession.h"
#include "scoring/ParaClasses.h"
#include "scoring/Points.h"
#include "scoring/Ranks.h"
#include "scoring/ReportOrderSnapshot.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"

namespace {
const QString Unit = QStringLiteral("Print");
QString L(const QString& s) { return Language(s); }

// ParaFixedPenalty's "no fixed penalty".
constexpr int32_t NoParaLimit = 99999;
// In hundredths, so 500.00 points.
constexpr int32_t CanadianNationalCap = 50000;

// Points in hundredths with two decimals, right-aligned in width (0: no
// padding).
QString Pts(int64_t points, int width) { return FixedToStr(points, width, 2); }
// Graphic cells get no padding, since the alignment comes from the style of the row.
QString PtsCell(int64_t points) { return FixedToStr(points, 0, 2); }

// Sum / 10 rounded half up, in integers: floor((sum + 5) / 10).
int64_t TenthRoundedHalfUp(int64_t sum)
{
    // Integer division in C++ truncates toward zero, so a negative value with a remainder needs
    // one less to become a floor. A sum of 1235 gives 1240 / 10 = 124; a sum of -7 gives n = -2, a
    // quotient of 0 and, after the correction, -1.
    const int64_t n = sum + 5;
    int64_t q = n / 10;
    if (n % 10 != 0 && n < 0)
        --q;
    return q;
}

// Narrower than a test for level U alone: the list label must be USSA or NAT as well. It decides
// how missing finish places count in C and whether the national minimum is checked.
bool IsNationalRace(const HeaderDataType& h)
{
    return h.RaceLevel == QLatin1Char('U') && (h.LGB == QLatin1String("USSA") || h.LGB == QLatin1String("NAT"));
}

// The maximum seed points of the discipline for the race's list.
int32_t PenaltyMaxPoints(const HeaderDataType& h, const FFactorsDataType& ff)
{
    // The race type indexes the seed tables, so types outside 1 to 10 are turned away before the
    // lookup. Their maximum of 0 also caps every seed at 0.
    if (h.RaceType < 1 || h.RaceType > 10)
        return 0;
    // The tables hold whole points; the factor 100 brings them to the hundredths used in the
    // calculation.
    return (IsFISLevelRace(h) ? ff.FISMaxSeed[h.RaceType] : ff.USSAMaxSeed[h.RaceType]) * 100;
}

// The U.S. national minimum penalty of the discipline in whole points; 0
// for none.
int NationalMinimumPenalty(int raceType)
{
    switch (raceType) {
    case 1: return 180;
    case 2: return 100;
    case 3: return 110;
    case 4: return 135;
    case 5: return 125;
    default: return 0;
    }
}

// Status 1, a finished run, and unknown values have no word, and callers must cope with the empty
// string.
QString StatusWord(int status)
{
    switch (status) {
    case 0: return QStringLiteral("DNS");
    case 2: return QStringLiteral("DNF");
    case 4: return QStringLiteral("DSQ");
    case 5: return QStringLiteral("DNQ");
    case 6: return QStringLiteral("NPS");
    default: return QString();
    }
}

// The result column of the best five at the start, right-aligned in 6: the
// rank in the total for a competitor with race points, else the first
// failed run's status.
QString PenaltyResultText(const CompetitorType& c, int slot, bool hasRacePoints)
{
    QString text;
    const HeaderDataType& h = CurrentHalf().NonComp.Header;
    if (hasRacePoints)
        text = QString::number(RankInRun(c, slot, 9999));
    else if (h.NumRuns == 3 && IsPlainAlpineSlalom(h)) {
        // Walks to the first run that is not finished and stops at run 3 at the latest, so the
        // index stays within the three runs. Statuses 1, 2 for the first two runs give "DNF2";
        // three finished runs without race points give "-".
        int run = 1;
        while (run < 3 && c.Time[run].Status == 1)
            ++run;
        const int status = c.Time[run].Status;
        text = status == 1 ? QStringLiteral("-") : StatusWord(status);
        if (status != 1 && !text.isEmpty())
            text += QString::number(run);
    } else if (c.Time[1].Status == 1) {
        // With the first run finished, the second decides the text. Status 6 or a finished second
        // run leaves the column blank.
        const int status = c.Time[2].Status;
        if (status == 0 || status == 2 || status == 4 || status == 5)
            text = L(StatusWord(status) + QLatin1Char('2'));
    } else if (c.Time[1].Status == 2)
        text = L(QStringLiteral("DNF1"));
    else if (c.Time[1].Status == 4)
        text = L(QStringLiteral("DSQ1"));
    return PadLeft(text, 6);
}

// Row style 2 is the one-cell title style, and an empty row of it serves as spacing.
void AddPenaltyBlankRow(GraphicReportModel& model) { model.NewRow(2); }

void AddPenaltyTitleRow(GraphicReportModel& model, const QString& text)
{
    const int row = model.NewRow(2);
    model.SetCell(row, 1, text);
}

// Row style 3 has a label cell followed by three amount cells. PenaltyReport places those amounts
// under the points, best five and race points columns.
void AddPenaltyTotalsRow(GraphicReportModel& model, const QString& a, const QString& b, const QString& c,
                         const QString& d)
{
    const int row = model.NewRow(3);
    model.SetCell(row, 1, a);
    model.SetCell(row, 2, b);
    model.SetCell(row, 3, c);
    model.SetCell(row, 4, d);
}

// The text, or nothing, of the national minimum-penalty warning.
QString MinimumPenaltyWarning(const HeaderDataType& h, int minimum, int penalty)
{
    // The minimum comes in whole points and is printed as it is, while the penalty comes in
    // hundredths and goes through Pts. The carriage returns are the line breaks of the message.
    const QString m = QString::number(minimum);
    return QStringLiteral("U.S. Ski & Snowboard national penalty: fewer than 10 finishers.\r\rThe minimum for ") +
           DisciplineCode(h) + QStringLiteral(" is ") + m + QStringLiteral(". The applied national penalty is ") +
           Pts(penalty, 0) + QStringLiteral(".") + QStringLiteral("\r") +
           QStringLiteral("Set the national applied penalty in Header to at least ") + m +
           QStringLiteral(" and regenerate the transmittal.") + QStringLiteral("\r\r") +
           QStringLiteral("This minimum is for U.S. national scoring, not the FIS penalty.");
}
}  // namespace

// Calculates and writes the penalty for positions st to fini. The result comes back through
// penalty in hundredths, or as NoPenalty when nothing can be computed. Positions must start above
// 0, because the searches below use 0 for "nobody found". Besides the result it sets the penalty
// before the applied one for its level and penaltyAppliedForGraphicsReport.
void PrintReport::DoPenaltyReport(bool sortFirst, bool createTheReport, int& penalty, int st, int fini)
{
    try {
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        // Cross-country has a calculation of its own, which takes over the same arguments and the
        // same result variable.
        if (h.XC) {
            DoXCPenaltyReport(sortFirst, createTheReport, penalty, st, fini);
            return;
        }
        // Its warning waits until CreateRept (and whatever the caller
        // changed) is back.
        ReportRaceChange warningsAfterwards(*this, nullptr);
        // Declared after warningsAfterwards on purpose: C++ destroys locals in reverse order, so
        // this scope ends first and the warnings come out afterwards.
        CreateReptScope reportScope(*this, createTheReport);
        // The top group is read from list positions, so a caller that passes sortFirst as false
        // must have the range in penalty order already. A parallel race keeps the order it has.
        if (sortFirst && !IsParallelRace(h))
            SortForPenalty(st, fini);
        const bool fisLevel = IsFISLevelRace(h);
        // One competitor alone gives no penalty, except in a para event at FIS level, where the
        // calculation goes on.
        if (st == fini && !(h.ParaEvent && fisLevel)) {
            penalty = NoPenalty;
            return;
        }
        // Race points of the range, by position from st.
        QList<int32_t> racePoints;
        // Race points are computed once, after the sort, and looked up by position afterwards.
        // Sorting the range again below this point would attach them to the wrong competitors.
        for (int k = st; k <= fini; ++k)
            racePoints << RacePointsFromTime(half.Comps[k], st, fini);
        auto rpOf = [&](int k) { return racePoints[k - st]; };
        auto hasRp = [&](int k) { return rpOf(k) != NoRacePoints; };
        // Without a single competitor with race points there is nothing to
        // compute: the penalty must be worked out by hand.
        if (std::none_of(racePoints.cbegin(), racePoints.cend(), [](int32_t p) { return p != NoRacePoints; })) {
            penalty = NoPenalty;
            return;
        }

        const bool graphic = DoingGraphicsReport();
        const bool rows = DoingGraphicsPenaltyReport();
        // In a graphic report the design's title and footer belong to the
        // penalty only while it writes its rows.
        const bool frame = !graphic || rows;
        const bool french = ReportInFrench();
        const bool national = IsNationalRace(h);
        const QString list = ListLabel(h);
        const int32_t maxPoints = PenaltyMaxPoints(h, half.NonComp.FFactors);
        auto seed = [&](int k) { return CompetitorSeedPoints(half.Comps[k]); };
        // The cap applies to the sums only; the choice of the best five compares the uncapped seed
        // points.
        auto capped = [&](int k) { return std::min(seed(k), maxPoints); };

        // ---------------------------------------------------------- title
        if (frame)
            AddPageTitle();
        const QString d = EventDescription(h, L(EventName(h.RaceType).trimmed()));
        DescriptionHold = d;
        AddReportLine(CenterText(
            SpreadLetters((d.trimmed() + QStringLiteral("  ") + L(SexNameUpper(Race().CurrentSex))).toUpper()), 80));
        AddReportLine(CenterText(french ? QStringLiteral("CALCUL DE PÉNALITÉ ") + list
                                        : list + QStringLiteral(" PENALTY CALCULATION"),
                                 80));
        AddReportLine(QString());
        AddReportLine(L(QStringLiteral(" THE BEST 10 AT FINISH:")));
        AddReportLine(QString());
        if (french) {
            AddReportLine(QStringLiteral("RÉSULTAT   No    CODE   CONCURRENTS                  POINTS      5      POINTS"));
            AddReportLine(QStringLiteral(" COURSE   BIB           NOM et PRÉNOM                 ") + PadLeft(list, 4) +
                          QStringLiteral("   MEILLEURS  COURSE"));
        } else {
            AddReportLine(QStringLiteral("  RACE    BIB    CODE   COMPETITOR                     ") + PadLeft(list, 4) +
                          QStringLiteral("   BEST 5      RACE"));
            AddReportLine(QStringLiteral(" RESULT   NR.           SURNAME+NAME                 POINTS             POINTS"));
        }
        AddReportLine(QString());

        // ---------------------------------------------------------- the top group
        const int inRange = std::max(0, fini - st + 1);
        // With fewer than ten in the range the group is the whole range. Otherwise it grows past
        // ten while the next competitor ties with the last one: if the 10th and 11th have equal
        // race points and the 12th does not, n10 is 11. The hasRp test stops competitors without
        // race points, who all share one value, from counting as a tie.
        int n10 = inRange;
        if (inRange >= 10) {
            n10 = 10;
            while (st + n10 <= fini && hasRp(st + n10 - 1) && rpOf(st + n10) == rpOf(st + n10 - 1))
                ++n10;
        }
        const int topLast = st + n10 - 1;
        // Both values are taken over the whole range, not just the top group. The highest race
        // points fill missing places in C for national races, and the finishers go to
        // ParaFixedPenalty.
        int32_t maxRacePoints = 0;
        int finishers = 0;
        for (int k = st; k <= fini; ++k) {
            if (hasRp(k))
                maxRacePoints = std::max(maxRacePoints, rpOf(k));
            if (RunResultMs(half.Comps[k], 9999) > 0)
                ++finishers;
        }

        // Best 5 at the finish: among equal seed points the one placed lower.
        QList<int> finishPicks;
        // Each round picks the lowest seed points not yet taken. The loop runs from the bottom up
        // and compares strictly, so the first one met wins a tie: with 20.00 at positions 3 and 8,
        // position 8 is picked first. This matters for C, which takes the race points of those
        // picked. With too few candidates the remaining rounds add nothing.
        for (int round = 0; round < 5; ++round) {
            int best = 0;
            int32_t bestSeed = INT32_MAX;
            for (int k = topLast; k >= st; --k) {
                if (!hasRp(k) || finishPicks.contains(k))
                    continue;
                const int32_t s = seed(k);
                if (s < bestSeed) {
                    bestSeed = s;
                    best = k;
                }
            }
            if (best != 0)
                finishPicks << best;
        }

        int64_t a = 0, b = 0, c = 0;
        int overMaximum = 0;
        auto personCells = [&](int row, const CompetitorType& comp) {
            model_.SetCell(row, 2, comp.Bib);
            model_.SetCell(row, 3, CompetitorListNumber(comp));
            model_.SetCell(row, 4, comp.Name);
            model_.SetCell(row, 5, comp.ClubQuota);
            model_.SetCell(row, 6, comp.Team);
        };
        auto personText = [&](const CompetitorType& comp) {
            return PadLeft(comp.Bib, 7) + PadLeft(CompetitorListNumber(comp), 9) + Spaces(2) + PadRight(comp.Name, 29);
        };
        if (rows) {
            AddPenaltyBlankRow(model_);
            AddPenaltyTitleRow(model_, L(QStringLiteral("Best 10 at Finish")));
            AddPenaltyBlankRow(model_);
        }
        for (int i = 1; i <= n10; ++i) {
            const int k = st + i - 1;
            if (!hasRp(k))
                continue;
            const CompetitorType& comp = half.Comps[k];
            // A competitor tied with the one before gets no rank, so a tie for second shows as 1,
            // 2, blank, 4. The test on i comes first and keeps k - 1 inside the range.
            const bool showRank = !(i > 1 && rpOf(k) == rpOf(k - 1));
            const bool picked = finishPicks.contains(k);
            // Race points are limited to the same maximum as the seed points before they go into
            // C.
            const int32_t limitedRp = std::min(rpOf(k), maxPoints);
            QString line = (showRank ? IntRight(i, 6) : Spaces(6)) + personText(comp) + Pts(seed(k), 6);
            if (picked) {
                // A and C grow in the same step, so both are built from the same five competitors.
                // The others of the group are listed with their uncapped seed points and add
                // nothing.
                line += Pts(capped(k), 9) + Pts(limitedRp, 10);
                a += capped(k);
                c += limitedRp;
                // Counts only picks strictly above the maximum, and feeds ParaFixedPenalty further
                // down.
                if (seed(k) > maxPoints)
                    ++overMaximum;
            }
            AddReportLine(line);
            if (rows) {
                const int row = model_.NewRow(1);
                if (showRank)
                    model_.SetCell(row, 1, QString::number(i));
                personCells(row, comp);
                model_.SetCell(row, 7, PtsCell(seed(k)));
                if (picked) {
                    model_.SetCell(row, 8, PtsCell(capped(k)));
                    model_.SetCell(row, 9, PtsCell(limitedRp));
                }
            }
        }
        // Each place short of five counts with the maximum in A: three picks and a maximum of
        // 330.00 add 660.00. In a national race it also adds the highest race points of the range
        // to C; elsewhere C gets nothing, which makes the penalty higher.
        for (int missing = int(finishPicks.size()); missing < 5; ++missing) {
            a += maxPoints;
            QString line = Spaces(24) + PadRight(QStringLiteral("-"), 29) + Pts(maxPoints, 15);
            if (national) {
                line += Pts(maxRacePoints, 10);
                c += maxRacePoints;
            } else
                line += PadLeft(QStringLiteral("0.00"), 10);
            AddReportLine(line);
            if (rows)
                AddPenaltyBlankRow(model_);
        }

        // ---------------------------------------------------------- best 5 at the start
        AddReportLine(QString());
        AddReportLine(L(QStringLiteral(" THE BEST 5 AT START:")));
        AddReportLine(QString());
        if (rows) {
            AddPenaltyBlankRow(model_);
            AddPenaltyTitleRow(model_, L(QStringLiteral("Best 5 at Start")));
            AddPenaltyBlankRow(model_);
        }
        QList<int> startPicks;
        // The best at the start come from the whole range, not from the top group, and need no
        // finish. Those with status 0 or 6 in the first run are left out because they did not
        // start. The loop ends early when nobody is left.
        while (startPicks.size() < 5) {
            int best = 0;
            int32_t bestSeed = INT32_MAX;
            for (int k = st; k <= fini; ++k) {
                const CompetitorType& comp = half.Comps[k];
                const int status = comp.Time[1].Status;
                if (startPicks.contains(k) || status == 0 || status == 6)
                    continue;
                const int32_t s = seed(k);
                // Equal seed points go to the lower start number. The test on best keeps the
                // comparison from reading position 0 before anyone has been found.
                if (s < bestSeed || (best != 0 && s == bestSeed && comp.StartNumber < half.Comps[best].StartNumber)) {
                    bestSeed = s;
                    best = k;
                }
            }
            if (best == 0)
                break;
            startPicks << best;
        }
        for (int k : startPicks) {
            const CompetitorType& comp = half.Comps[k];
            // A competitor with race points shows the rank in the total, one without shows where
            // the race ended.
            const QString result = PenaltyResultText(comp, k, hasRp(k));
            // B sums the capped points, and the line prints that same capped value, so the printed
            // column adds up to B.
            b += capped(k);
            AddReportLine(result + personText(comp) + Pts(capped(k), 6));
            if (rows) {
                const int row = model_.NewRow(1);
                model_.SetCell(row, 1, result.trimmed());
                personCells(row, comp);
                model_.SetCell(row, 7, PtsCell(capped(k)));
            }
        }
        // Missing starters count with the maximum as well, so B is always a sum of five values.
        for (int missing = int(startPicks.size()); missing < 5; ++missing) {
            b += maxPoints;
            AddReportLine(Spaces(24) + PadRight(QStringLiteral("-"), 29) + Pts(maxPoints, 6));
            if (rows) {
                const int row = model_.NewRow(1);
                model_.SetCell(row, 4, QStringLiteral("-----"));
                model_.SetCell(row, 7, PtsCell(maxPoints));
            }
        }

        // ---------------------------------------------------------- totals
        const QString dashes8 = Dashes(8);
        // The totals end under the columns they sum. A list line is 6 + 47 wide before the points,
        // so the points end at 59, the best five at 68 and the race points at 78; B ends at 50 +
        // 9, A at 59 + 9 and C at 69 + 9.
        AddReportLine(QString());
        AddReportLine(L(QStringLiteral("TOTALS")) + Spaces(46) + dashes8);
        if (french) {
            AddReportLine(PadRight(QStringLiteral("(B)  POINTS") + list + QStringLiteral(" DES 5 MEILLEURS AU DÉPART"), 50) +
                          Pts(b, 9) + QStringLiteral("  ") + dashes8);
            AddReportLine(PadRight(QStringLiteral("(A)  POINTS") + list + QStringLiteral(" DES 5 MEILLEURS DANS LES 10 PREMIERS"),
                                   59) +
                          Pts(a, 9) + QStringLiteral("   ") + dashes8);
        } else {
            AddReportLine(PadRight(QStringLiteral("(B) ") + list + QStringLiteral(" POINTS OF BEST 5 AT START"), 50) +
                          Pts(b, 9) + QStringLiteral("  ") + dashes8);
            AddReportLine(PadRight(QStringLiteral("(A) ") + list + QStringLiteral(" POINTS OF BEST 5 TO FINISH IN TOP 10"), 59) +
                          Pts(a, 9) + QStringLiteral("   ") + dashes8);
        }
        AddReportLine(PadRight(L(QStringLiteral("(C)  RACE POINTS OF CORRESPONDING COMPETITORS")), 69) + Pts(c, 9));
        AddReportLine(QString());
        if (rows) {
            const QString line6 = QStringLiteral("______");
            AddPenaltyBlankRow(model_);
            AddPenaltyTotalsRow(model_, L(QStringLiteral("TOTALS")), line6, QString(), QString());
            const QString bLabel = french ? QStringLiteral("Points ") + list +
                                                QStringLiteral(" des 5 meilleurs ayant pris le depart (B)")
                                          : list + QLatin1Char(' ') + L(QStringLiteral("Points of Best 5 at Start (B)"));
            const QString aLabel = french ? QStringLiteral("Points ") + list +
                                                QStringLiteral(" des 5 meilleurs parmi les 10 premiers (A)")
                                          : list + QLatin1Char(' ') +
                                                L(QStringLiteral("Points of Best 5 at Finish in Top 10 (A)"));
            AddPenaltyTotalsRow(model_, bLabel, PtsCell(b), line6, QString());
            AddPenaltyTotalsRow(model_, aLabel, QString(), PtsCell(a), line6);
            AddPenaltyTotalsRow(model_, L(QStringLiteral("Race Points of Corresponding Competitors (C)")), QString(),
                                QString(), PtsCell(c));
        }

        // ---------------------------------------------------------- the penalty
        const int64_t sum = a + b - c;
        int64_t p = TenthRoundedHalfUp(sum);
        penalty = int(p);
        AddReportLine(L(QStringLiteral("CALCULATED PENALTY ")) + Pts(a, 7) + QStringLiteral(" +") + Pts(b, 7) +
                      QStringLiteral(" -") + Pts(c, 7) + QStringLiteral(" : 10  =") + Spaces(18) +
                      FixedToStr(sum, 9, 3));
        AddReportLine(Spaces(22) + QStringLiteral("(A)      (B)      (C)"));
        AddReportLine(QString());
        AddReportLine(L(QStringLiteral("ROUNDED")) + Spaces(63) + Pts(p, 8));
        if (rows) {
            AddPenaltyBlankRow(model_);
            AddPenaltyTotalsRow(model_, L(QStringLiteral("Calculated Penalty (A+B-C) : 10 =>")), QString(), QString(),
                                FixedToStr(sum, 0, 3));
            AddPenaltyBlankRow(model_);
            AddPenaltyTotalsRow(model_, L(QStringLiteral("Rounded")), QString(), QString(), PtsCell(p));
        }

        // A para limit replaces the calculated penalty altogether, it is not a cap on it. It comes
        // before the category adder, which is therefore added to the fixed penalty too.
        const int32_t limit = ParaFixedPenalty(finishers, overMaximum, maxPoints);
        if (limit != NoParaLimit) {
            p = limit;
            penalty = int(p);
            AddReportLine(QStringLiteral("FIS PARA FIXED PENALTY (Points Rules 3.4.4)") + Pts(p, 12));
            if (rows)
                AddPenaltyTotalsRow(model_, QStringLiteral("FIS Para Fixed Penalty (3.4.4)"), QString(), QString(),
                                    PtsCell(p));
        }

        const int adder = GetCategoryAdder(half);
        const bool aus = h.Country.toUpper() == QLatin1String("AUS");
        // At FIS level the adder line is written even when the adder is 0. Below that level it
        // appears only for Australia and only with an adder.
        if (fisLevel || (aus && adder != 0)) {
            // The adder is in whole points and is brought to hundredths here.
            const int64_t adderPoints = int64_t(adder) * 100;
            AddReportLine(PadRight(L(fisLevel ? QStringLiteral("CATEGORY ADDER") : QStringLiteral("SSA ADDER")), 24) +
                          Spaces(46) + Pts(adderPoints, 8));
            p += adderPoints;
            penalty = int(p);
            if (rows)
                AddPenaltyTotalsRow(model_, L(fisLevel ? QStringLiteral("Category Adder") : QStringLiteral("SSA Adder")),
                                    QString(), QString(), PtsCell(adderPoints));
        }
        AddReportLine(QString());
        // Kept before the header's penalty can replace the value, and separately per level, so a
        // FIS run and a national run do not overwrite each other.
        if (fisLevel)
            FISPenaltyBeforeApplied = int(p);
        else
            USSAPenaltyBeforeApplied = int(p);
        if (rows) {
            AddPenaltyTotalsRow(model_, L(QStringLiteral("Calculated Penalty")), QString(), QString(), PtsCell(p));
            AddPenaltyBlankRow(model_);
        }

        // An applied penalty of 0 in the header means none was set and leaves the calculated
        // value. Any other value replaces it, adder included.
        if (fisLevel && h.FISAppPenalty != 0)
            p = h.FISAppPenalty;
        else if (h.RaceLevel == QLatin1Char('U') && h.USSAAppPenalty != 0)
            p = h.USSAAppPenalty;
        // The cap comes after the header's value and so limits that one as well: 52000 becomes
        // 50000.
        if (h.Country == QLatin1String("CAN") && h.RaceLevel == QLatin1Char('U') && p > CanadianNationalCap)
            p = CanadianNationalCap;
        penalty = int(p);
        penaltyAppliedForGraphicsReport = penalty;
        if (rows)
            AddPenaltyTotalsRow(model_, L(QStringLiteral("Penalty Applied")), QString(), QString(), PtsCell(p));

        // The text block closes with the signature line and the technical delegate's name; the
        // number sign is left out when there is no number.
        const OfficialsDataType& officials = half.NonComp.Officials;
        AddReportLine(L(QStringLiteral("PENALTY APPLIED:   ")) + Spaces(50) + Pts(p, 9));
        AddReportLine(QString());
        AddReportLine(Spaces(37) + RepeatChar(QLatin1Char('_'), 23));
        AddReportLine(Spaces(37) + PadRight(officials.TD.Name, 26) +
                      (officials.TDFISNumber.isEmpty() ? QString() : QLatin1Char('#') + officials.TDFISNumber));
        if (frame)
            AddReportFooter(9, 1);

        // ---------------------------------------------------------- the U.S. national minimum
        if (national && (inRange < 10 || !hasRp(st + 9))) {
            const int minimum = NationalMinimumPenalty(h.RaceType);
            // The minimum is in whole points and p in hundredths: for a minimum of 100, a penalty
            // of 8500 (85.00) warns. The check only warns and leaves the penalty as it is.
            if (minimum != 0 && p < int64_t(minimum) * 100) {
                TransmittalSession& session = TheTransmittalSession();
                const QString text = MinimumPenaltyWarning(h, minimum, penalty);
                // Outside an export each calculation may warn. During an export the warning is
                // tied to destination 1 and shown once, with the flag in the session remembering
                // it across calculations.
                if (!session.ExportActive)
                    ReportWarning(text);
                else if (session.ActiveDestination == 1 && !session.PenaltyWarningShown) {
                    session.PenaltyWarningShown = true;
                    ReportWarning(text);
                }
            }
        }
    }
    LOG_CATCH(Unit, 1101)
}

// Returns false when the options were not confirmed or when no penalty could be computed, and true
// otherwise.
bool PrintReport::PenaltyReport(bool sortFirst, int st, int fini)
{
    // Declared outside the try blocks because the second one examines it after the first has
    // finished.
    int penalty = 0;
    try {
        const bool graphic = DoingGraphicsReport();
        if (!graphic) {
            // Every question comes before the race is touched.
            ClearPreview();
            // A national race needs no question: its options are fixed to the national results.
            // These values are written to the shared report options and stay there after the
            // report.
            if (CurrentHalf().NonComp.Header.RaceLevel == QLatin1Char('U')) {
                ctx_.ReportOptions.IncludeUSSAResults = true;
                ctx_.ReportOptions.IncludeFISResults = false;
            } else {
                ReportOptionsWanted wanted;
                wanted.WantInclude = true;
                wanted.WantClubFIS = true;
                // A missing options dialog counts the same as a cancelled one, and nothing has
                // been sorted or written by then.
                if (!ctx_.ShowReportOptions || !ctx_.ShowReportOptions(wanted, ctx_.ReportOptions))
                    return false;
            }
        }
        {
            // The warnings of the calculation wait until the order and the
            // switches below are back.
            ReportRaceChange warningsAfterwards(*this, nullptr);
            // The snapshot is declared after warningsAfterwards, so it is destroyed first and the
            // competitor order is back before a held warning appears.
            TReportOrderSnapshot snapshot(IsThreeRunSlalom());
            const HeaderDataType& h = CurrentHalf().NonComp.Header;
            if (graphic) {
                BeginGraphicList(QStringLiteral("PENALTY CALCULATION"), true);
                GraphicsSetForerunnersAndCourseConditions();
                const QString list = ListLabel(h);
                int item = 0;
                int left = 40;
                // Nine fields in the order of the cells that DoPenaltyReport fills, from the rank
                // in 1 to the race points in 9.
                model_.SetField(item, left, 40, 10, true, QLatin1Char('R'), L(QStringLiteral("Rank")));
                model_.SetField(item, left, 20, 10, true, QLatin1Char('R'), L(QStringLiteral("Bib")));
                model_.SetField(item, left, 60, 20, false, QLatin1Char('R'),
                                QStringLiteral("   ") + L(list + QStringLiteral(" Code")));
                model_.SetField(item, left, 150, 5, true, QLatin1Char('L'), L(QStringLiteral("Name")));
                model_.SetField(item, left, 40, 0, false, QLatin1Char('L'), L(QStringLiteral("Club")));
                model_.SetField(item, left, 40, 10, false, QLatin1Char('L'), L(QStringLiteral("NAT")));
                model_.SetField(item, left, 60, 30, false, QLatin1Char('R'), L(list + QStringLiteral(" Points")));
                model_.SetField(item, left, 40, 30, false, QLatin1Char('R'), L(QStringLiteral("Best 5")));
                model_.SetField(item, left, 40, 0, false, QLatin1Char('R'), L(QStringLiteral("Race Points")));
                model_.SetReportStyle(1);
                // Styles 2 and 3 are derived from style 1, so the fields must be complete before
                // this point. Changing a column width above moves the totals along with it.
                const ReportStyleType& s1 = model_.ReportStyle(1);
                model_.SaveStyleItem(2, 1, 40, 500, true, QLatin1Char('L'));
                for (int i = 2; i <= 16; ++i)
                    model_.SaveStyleItem(2, i, 600, 1, true, QLatin1Char('L'));
                const ReportStyleItemType& nat = s1.Items[6];
                // The label cell starts at 40 and ends at the right edge of the nation column,
                // item 6. If that column began at 400 with a width of 40, the label would be 400
                // wide and end at 440.
                model_.SaveStyleItem(3, 1, 40, nat.Left + nat.Width - 40, true, QLatin1Char('R'));
                // Total cells 2, 3 and 4 copy the position of items 7, 8 and 9, so B, A and C
                // stand under the points, best five and race points they sum.
                for (int i = 2; i <= 4; ++i)
                    model_.SaveStyleItem(3, i, s1.Items[i + 5].Left, s1.Items[i + 5].Width, true, QLatin1Char('R'));
                for (int i = 5; i <= 16; ++i)
                    model_.SaveStyleItem(3, i, 600, 1, true, QLatin1Char('L'));
                // DoPenaltyReport writes its graphic rows only while this switch is on; it must be
                // set before the call and is reset when the scope ends.
                DoingGraphicsPenaltyReportScope rows(true);
                DoPenaltyReport(sortFirst, true, penalty, st, fini);
            } else if (IsFISLevelRace(h)) {
                // A race at FIS level can be calculated twice, once at its own level and once for
                // the national list with the level switched for the time of the scope. Both runs
                // use the same variable, so the check at the end sees the last one.
                if (ctx_.ReportOptions.IncludeFISResults)
                    DoPenaltyReport(sortFirst, true, penalty, st, fini);
                if (ctx_.ReportOptions.IncludeUSSAResults) {
                    NationalLevelScope nationalLevel(*this, true);
                    DoPenaltyReport(sortFirst, true, penalty, st, fini);
                }
            } else
                DoPenaltyReport(sortFirst, true, penalty, st, fini);
        }
    }
    LOG_CATCH(Unit, 1102)
    try {
        // Tested after the block above has closed, so the order and the switches are already
        // restored when this warning is shown.
        if (penalty == NoPenalty) {
            ReportWarning(QStringLiteral("Penalty must be calculated manually because\rless than 10 competitors finished"));
            return false;
        }
    }
    LOG_CATCH(Unit, 1103)
    return true;
}
