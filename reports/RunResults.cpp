// The results of one run: the finishers in result order with their rank,
// then a section for each kind of non-finisher; and the graphic results of
// run 3 of a three-run race with the information block of all three runs.

#include <climits>

#include "core/CompetitorLists.h"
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
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"

namespace {
const QString Unit = QStringLiteral("Print");
// Texts go in whole, run number included, because the lookup matches entire keys: "RUN 1" is a key
// of the graphic table, "RUN " with a blank and no number is not.
QString L(const QString& s) { return Language(s); }

// The section title of a status in the report of a run ("" for a section
// without a title).
QString SectionTitleFor(int run, int status, bool threeRunSlalom)
{
    const bool run3 = run == 3 && threeRunSlalom;
    // Run 3 gets its own number only in a three-run slalom; in other races it is titled like run
    // 2, as RunResults also does for the report title.
    const QString n = run3 ? QStringLiteral("3") : run == 1 ? QStringLiteral("1") : QStringLiteral("2");
    switch (status) {
    case 6: return L(QStringLiteral("NOT PERMITTED TO START RUN ") + n);
    case 0: return L(QStringLiteral("DID NOT START RUN ") + n);
    case 2: return L(QStringLiteral("DID NOT FINISH RUN ") + n);
    case 4: return L(QStringLiteral("DISQUALIFIED RUN ") + n);
    case 5: return run3 ? L(QStringLiteral("DID NOT QUALIFY FOR RUN 3")) : QString();
    default: break;
    }
    // Statuses 7 to 10 are outcomes of run 2 and have a title only in the report of run 1. In the
    // report of another run they give an empty title.
    if (run != 1)
        return QString();
    switch (status) {
    case 10: return L(QStringLiteral("NOT PERMITTED TO START RUN 2"));
    case 7: return L(QStringLiteral("DID NOT START RUN 2"));
    case 8: return L(QStringLiteral("DID NOT FINISH RUN 2"));
    case 9: return L(QStringLiteral("DISQUALIFIED RUN 2"));
    default: return QString();
    }
}

// Makes bibs comparable as text in four columns. A number from 1 to 999 is right-aligned in three
// with a blank behind it: 7 gives "  7 ", 12 gives " 12 ", while 12A gives " 12A". So 7 sorts
// before 12, and 12 before 12A. Other bibs, such as 1000, use all four columns.
QString BibSortText(const QString& bib)
{
    const QString b = bib.trimmed();
    bool ok = false;
    const int n = b.toInt(&ok);
    if (ok && n >= 1 && n <= 999)
        return PadLeft(QString::number(n), 3) + QLatin1Char(' ');
    return PadLeft(b, 4);
}

// The slots of first..last (at most NumberComps) whose status in the run
// is the status, in their present order.
QList<int> SlotsWithStatus(const SexType& half, int first, int last, int run, int status)
{
    QList<int> out;
    // The range is cut to 1..NumberComps, so a wide range reads no slot outside the list, and a
    // reversed one gives an empty result. Slot numbers are collected rather than records because
    // RankInRun and DifferenceFromWinnerString ask for the slot.
    for (int k = std::max(first, 1); k <= last && k <= half.NumberComps; ++k)
        if (half.Comps[k].Time[run].Status == status)
            out << k;
    return out;
}
}  // namespace

// The graphic column heads, styles and legend of the run results (also of
// the three-run results of run 3).
void PrintReport::AddRunResultsGraphicColumns(int start, int fini)
{
    const SexType& half = CurrentHalf();
    int item = 0;
    int left = 60;
    // The order of these eight fields is the cell order the row code relies on: 1 rank, 2 bib, 3
    // name, 4 year, 5 club, 6 nation, 7 time, 8 difference. Moving a field means renumbering the
    // SetCell calls in RunResults and GraphicsRunThreeResults.
    model_.SetField(item, left, 20, 20, true, QLatin1Char('R'), L(QStringLiteral("Rank")));
    model_.SetField(item, left, 20, 10, true, QLatin1Char('R'), L(QStringLiteral("Bib")));
    model_.SetField(item, left, 250, 5, true, QLatin1Char('L'), L(QStringLiteral("Name")));
    model_.SetField(item, left, 30, 20, false, QLatin1Char('R'), QStringLiteral("  ") + L(QStringLiteral("YB")));
    model_.SetField(item, left, 40, 10, false, QLatin1Char('L'), L(QStringLiteral("Club")));
    model_.SetField(item, left, 40, 20, false, QLatin1Char('L'), L(QStringLiteral("NAT")));
    model_.SetField(item, left, 50, 10, false, QLatin1Char('R'), Spaces(6) + L(QStringLiteral("Time")));
    model_.SetField(item, left, 40, 0, false, QLatin1Char('R'), Spaces(6) + L(QStringLiteral("Diff.")));
    // Style 1 is for finisher rows. It has to be set before style 3 is built, which copies from
    // it.
    model_.SetReportStyle(1);
    // Style 2 is for section titles: a single item 500 wide, starting at 60, holds the whole text.
    // Items 2 to 16 receive no text.
    model_.SaveStyleItem(2, 1, 60, 500, true, QLatin1Char('L'));
    for (int i = 2; i <= 16; ++i)
        model_.SaveStyleItem(2, i, 600, 1, true, QLatin1Char('L'));
    // Style 3, for non-finishers, takes items 1 to 6 from style 1 so that bib, name, year, club
    // and nation stand under the finishers' columns. Its item 7 starts where the time would, but
    // is 200 wide and left-aligned to hold a disqualification reason.
    const ReportStyleType& s1 = model_.ReportStyle(1);
    for (int i = 1; i <= 6; ++i)
        model_.SaveStyleItem(3, i, s1.Items[i].Left, s1.Items[i].Width, s1.Items[i].Bold, s1.Items[i].Justify);
    model_.SaveStyleItem(3, 7, s1.Items[7].Left, 200, false, QLatin1Char('L'));
    for (int i = 8; i <= 16; ++i)
        model_.SaveStyleItem(3, i, 600, 1, true, QLatin1Char('L'));
    GraphicsSetForerunnersAndCourseConditions();
    // The snowseed part of the legend appears only when AnySnowSeed finds one in start..fini; the
    // year of birth part is always there.
    model_.SetHeaderField(QStringLiteral("LegendEdit"),
                          (AnySnowSeed(half, start, fini) ? QStringLiteral("*     Snowseed          ") : QString()) +
                              L(QStringLiteral("YB     Year of Birth")),
                          true);
}

// Builds the report of one run for slots start..fini, as graphic rows or as text lines. The order
// of steps matters: options, snapshot, sort, header, finishers, then sections. False means that
// the options window was cancelled or absent, or that the run 3 report refused its range; an
// exception is logged and still ends in true.
bool PrintReport::RunResults(int run, int start, int fini, bool sortFirst)
{
    try {
        const bool graphic = DoingGraphicsReport();
        // Only the graphic report of run 3 goes to its own layout; the text report of that run
        // stays on the path below.
        if (graphic && run == 3 && CurrentHalf().NonComp.Header.NumRuns == 3) {
            TReportOrderSnapshot snapshot(IsThreeRunSlalom());
            return GraphicsRunThreeResults(start, fini, sortFirst);
        }
        // Every question comes before the race is touched.
        if (!graphic) {
            // Exactly one of the two club sections is offered, depending on whether the race is
            // FIS level.
            const bool fis = IsFISLevelRace(CurrentHalf().NonComp.Header);
            ReportOptionsWanted wanted;
            wanted.WantOfficials = true;
            wanted.WantNumber = true;
            wanted.WantClub = !fis;
            wanted.WantClubFIS = fis;
            ClearPreview();
            // The function is tested before the call because calling an empty std::function
            // throws. Leaving here comes before the sort, so a cancelled report does not reorder
            // the competitors.
            if (!ctx_.ShowReportOptions || !ctx_.ShowReportOptions(wanted, ctx_.ReportOptions))
                return false;
        }
        TReportOrderSnapshot snapshot(IsThreeRunSlalom());
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const bool threeRun = IsThreeRunSlalom();
        const bool national = h.RaceLevel == QLatin1Char('U');
        const ReportOptionsChoices& opt = ctx_.ReportOptions;
        if (graphic) {
            GraphicsReportType =
                ctx_.GraphicWindow.Official ? QStringLiteral("OFFICIAL RESULTS") : QStringLiteral("UNOFFICIAL RESULTS");
            model_.ClearReportStyles();
            model_.ClearReportData();
            model_.SetHeaderField(QStringLiteral("RunNumEdit"), L(QStringLiteral("RUN ") + QString::number(run)), true);
        }
        int pageNumber = 1;
        // Everything below reads half.Comps in slot order. Without this sort the finishers appear
        // as the slots happen to stand, and equal ranks need not be neighbours.
        if (sortFirst)
            SortByRun(run, start, fini, true);
        ClearPreview();
        QString title = opt.OfficialResults ? QStringLiteral("OFFICIAL RESULTS") : QStringLiteral("UNOFFICIAL RESULTS");
        // A race of one run needs no run in its title: "UNOFFICIAL RESULTS". Run 1 of two gives
        // "UNOFFICIAL RESULTS - 1st Run".
        if (run == 1)
            title += h.NumRuns == 1 ? QString() : QStringLiteral(" - 1st Run");
        else if (run == 3 && threeRun)
            title += QStringLiteral(" - 3rd Run");
        else
            title += QStringLiteral(" - 2nd Run");
        MakeReportHeader(title);
        // In English the fixed parts and padded fields add up to 79 columns (9+21+6+22+8+3+5+3+2),
        // just inside the 80 dashes below, as long as no value outgrows its field.
        AddReportLine(L(QStringLiteral("WEATHER: ")) + PadRight(h.Weather, 21) + L(QStringLiteral("SNOW: ")) +
                      PadRight(h.Snow, 22) + L(QStringLiteral("TEMP. S:")) + IntRight(h.StartTemp, 3) +
                      L(QStringLiteral(" C F:")) + IntRight(h.FinishTemp, 3) + QStringLiteral(" C"));
        AddReportLine(Dashes(80));
        AddReportLine(QString());

        // columnHeader captures this by reference, so a page break inside a section repeats that
        // section's title under the column heads. It is empty while the finishers are written.
        QString sectionTitle;
        auto columnHeader = [&] {
            if (DoingGraphicsReport()) {
                AddRunResultsGraphicColumns(start, fini);
                return;
            }
            AddReportLine(Spaces(8) + L(QStringLiteral(" PL   ")) +
                          L(opt.StartNumberOnResults ? QStringLiteral(" ST") : QStringLiteral("BIB")) +
                          L(QStringLiteral("  COMPETITOR")) + RepeatChar(QLatin1Char('-'), 29) +
                          L(QStringLiteral("     FINAL")));
            if (national)
                AddReportLine(Spaces(8) + L(QStringLiteral("       Nr  SURNAME+NAME")) + Spaces(16) +
                              L(opt.ClubYearOnResults ? QStringLiteral("CLS CLUB/YY      TIME")
                                                      : QStringLiteral("CLS  NAT/YY      TIME")));
            else
                AddReportLine(Spaces(8) + L(QStringLiteral("       Nr  SURNAME+NAME")) + Spaces(24) +
                              L(QStringLiteral("NAT      TIME")));
            AddReportLine(QString());
            if (!sectionTitle.isEmpty()) {
                AddReportLine(sectionTitle);
                AddReportLine(QString());
            }
        };
        int linesOnPage = 0;
        // Called before a competitor's line is written; breaks once the count has passed 42. Page
        // one starts at 28 and so takes 15 lines (counts 28 to 42). A later page starts at 1 and
        // takes 42, or at 3 and takes 40 when the section title is repeated.
        auto checkBreak = [&] {
            if (graphic || linesOnPage <= 42)
                return;
            if (pageNumber == 1)
                AddBlankLines(1);
            AddReportFooter(4, pageNumber);
            ++pageNumber;
            AddPageTitle();
            AddBlankLines(1);
            columnHeader();
            linesOnPage = sectionTitle.isEmpty() ? 1 : 3;
        };
        // Pads to 43, the first count at which checkBreak breaks, so calling the two in turn
        // forces a new page.
        auto fillPage = [&] {
            while (linesOnPage < 43) {
                AddReportLine(QString());
                ++linesOnPage;
            }
        };
        auto numberText = [&](const CompetitorType& c) {
            return PadLeft(opt.StartNumberOnResults ? c.StartNumber : c.Bib, 6);
        };
        // Gives 11 columns in both layouts: eight blanks and a team of three, or class (3), club
        // or team (5) and year (3). A birth year of 2007 prints as "/07"; year 0, unknown, leaves
        // three blanks to keep the width.
        auto teamYear = [&](const CompetitorType& c) {
            if (!national)
                return Spaces(8) + PadRight(c.Team, 3);
            return PadRight(ClassText(c), 3) + PadLeft(opt.ClubYearOnResults ? c.ClubQuota : c.Team, 5) +
                   (c.YearOfBirth == 0 ? Spaces(3) : QLatin1Char('/') + ZeroPadInt(c.YearOfBirth % 100, 2));
        };

        columnHeader();
        linesOnPage = 28;
        // Finishers: the rank shows once per tie, compared with the line
        // written before.
        int previousRank = -1;
        // Every finisher's rank against one table: nothing below changes a
        // competitor.
        const RankTableScope ranks;
        for (int k : SlotsWithStatus(half, start, fini, run, 1)) {
            const CompetitorType& c = half.Comps[k];
            checkBreak();
            const int rank = RankInRun(c, k, run);
            // Relies on ties standing next to each other: ranks 1, 2, 2, 4 print as 1, 2, blank,
            // 4. A rank of 0 or less prints blank too.
            const bool showRank = rank > 0 && rank != previousRank;
            previousRank = rank;
            const int time = GetRunTime(c, run);
            if (graphic) {
                const int row = model_.NewRow(1);
                model_.SetCell(row, 1, showRank ? QString::number(rank) : QString());
                model_.SetCell(row, 2, SnowSeedMark(c) + c.Bib);
                model_.SetCell(row, 3, c.Name);
                model_.SetCell(row, 4, IntRightOrBlank(c.YearOfBirth, 0));
                model_.SetCell(row, 5, c.ClubQuota);
                model_.SetCell(row, 6, c.Team);
                model_.SetCell(row, 7, FormatMilliseconds(time, 10).trimmed());
                model_.SetCell(row, 8, DifferenceFromWinnerString(k, run, run));
            } else {
                // Rank 11, number 6, gap 2, name 28 and team 11 make 58 columns before the time
                // part. Non-finisher lines use the same widths, with blanks for the rank.
                AddReportLine((showRank ? IntRight(rank, 11) : Spaces(11)) + numberText(c) + Spaces(2) +
                              PadRight(c.Name, 28) + teamYear(c) + (national ? QString() : Spaces(3)) +
                              (national ? FormatMilliseconds(time, 10) : FormatMinutesSeconds(time)));
            }
            ++linesOnPage;
        }

        // Writes one section, even when it has no members. The title is set before a page break
        // can happen and cleared at the end, so that a later break does not repeat it.
        auto section = [&](int status) {
            sectionTitle = SectionTitleFor(run, status, threeRun);
            const QList<int> members = SlotsWithStatus(half, start, fini, run, status);
            if (graphic) {
                model_.NewRow(2);
                const int titleRow = model_.NewRow(2);
                QString text = sectionTitle;
                // With a count of 0 the title stands alone, without a number. The word competitor
                // is translated first and put in the plural afterwards, since only the singular is
                // a key.
                const int n = CountWithStatusInRun(half, start, fini, run, status, true);
                if (n > 0)
                    text += QStringLiteral(":   ") + QString::number(n) + QLatin1Char(' ') +
                            PluralS(L(QStringLiteral("competitor")), n);
                model_.SetCell(titleRow, 1, text);
                for (int k : members) {
                    const CompetitorType& c = half.Comps[k];
                    const int row = model_.NewRow(3);
                    model_.SetCell(row, 2, SnowSeedMark(c) + c.Bib);
                    model_.SetCell(row, 3, c.Name);
                    model_.SetCell(row, 4, IntRightOrBlank(c.YearOfBirth, 0));
                    model_.SetCell(row, 5, c.ClubQuota);
                    model_.SetCell(row, 6, c.Team);
                    if (status == 4)
                        model_.SetCell(row, 7, DSQReasonText(c.Time[run]));
                }
            } else {
                // With more than 38 lines used, the section moves to a new page: at 39, fillPage
                // adds four blank lines to reach 43 and checkBreak then breaks. Otherwise one
                // blank line sets it off from the lines above.
                if (linesOnPage > 38) {
                    fillPage();
                    checkBreak();
                } else {
                    AddReportLine(QString());
                    ++linesOnPage;
                }
                AddReportLine(QStringLiteral("  ") + sectionTitle);
                ++linesOnPage;
                if (!members.isEmpty()) {
                    AddReportLine(QString());
                    ++linesOnPage;
                }
                for (int k : members) {
                    const CompetitorType& c = half.Comps[k];
                    checkBreak();
                    QString line = Spaces(11) + numberText(c) + Spaces(2) + PadRight(c.Name, 28) + teamYear(c);
                    if (status == 4)
                        line += Spaces(3) + DSQReasonText(c.Time[run]);
                    AddReportLine(line);
                    ++linesOnPage;
                }
            }
            sectionTitle.clear();
        };
        // These four sections come in every report, empty or not: not permitted to start, did not
        // start, did not finish, disqualified.
        for (int status : {6, 0, 2, 4})
            section(status);
        if (run == 3 && threeRun)
            section(5);
        // Run 2 outcomes held in the run 1 record get a section only when someone in the range has
        // one, unlike the four above.
        for (int status : {10, 7, 8, 9})
            if (AnyWithStatusInRun(half, start, fini, 1, status))
                section(status);
        // Fills the last page too, so its footer comes at the same line count as on a full page.
        if (!graphic)
            fillPage();
        AddReportFooter(4, pageNumber);
    }
    LOG_CATCH(Unit, 60)
    return true;
}

// Sorts a list of slot numbers and leaves half.Comps in place. Finishers and sections both walk
// that list, so its order decides both.
bool PrintReport::GraphicsRunThreeResults(int start, int fini, bool sortFirst)
{
    try {
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        // The range is checked before the model is cleared, so a refused call leaves the previous
        // graphic data intact. A start equal to fini is accepted and reports one competitor.
        if (h.NumRuns != 3 || start < 1 || start > fini || fini > 500 || fini > half.NumberComps)
            return false;
        // INT_MAX puts everyone without a usable run 3 time behind the timed finishers, including
        // a status 1 whose time is 0 or less.
        auto key = [&](int k) {
            const TimeType& t = half.Comps[k].Time[3];
            const int ms = GetRunTime(half.Comps[k], 3);
            return t.Status == 1 && ms > 0 ? ms : INT_MAX;
        };
        QList<int> list;
        for (int k = start; k <= fini; ++k)
            list << k;
        if (sortFirst) {
            // Insertion by key; on equal keys the greater bib text first.
            for (qsizetype i = 1; i < list.size(); ++i) {
                const int k = list[i];
                qsizetype j = i;
                // Example: slots 4, 5, 6 with 61200, 60850 and 61200 ms and bibs 12, 7 and 30
                // become 5, 6, 4. Non-finishers all share INT_MAX, so within their sections the
                // higher bibs come first.
                auto before = [&](int a, int b) {
                    const int ka = key(a), kb = key(b);
                    if (ka != kb)
                        return ka < kb;
                    return BibSortText(half.Comps[a].Bib) > BibSortText(half.Comps[b].Bib);
                };
                while (j > 0 && before(k, list[j - 1])) {
                    list[j] = list[j - 1];
                    --j;
                }
                list[j] = k;
            }
        }
        GraphicsReportType =
            ctx_.GraphicWindow.Official ? QStringLiteral("OFFICIAL RESULTS") : QStringLiteral("UNOFFICIAL RESULTS");
        model_.ClearReportStyles();
        model_.ClearReportData();
        model_.SetHeaderField(QStringLiteral("RunNumEdit"), L(QStringLiteral("RUN 3")), true);
        AddPageTitle();
        MakeReportHeader(QString());
        SetThreeRunInformationBlock();

        AddRunResultsGraphicColumns(start, fini);

        // Fills cells 2 to 6, which mean the same in styles 1 and 3; rank, time, difference and
        // reason are left to the caller.
        auto cells = [&](int row, const CompetitorType& c) {
            model_.SetCell(row, 2, SnowSeedMark(c) + c.Bib);
            model_.SetCell(row, 3, c.Name);
            model_.SetCell(row, 4, IntRightOrBlank(c.YearOfBirth, 0));
            model_.SetCell(row, 5, c.ClubQuota);
            model_.SetCell(row, 6, c.Team);
        };
        int previousRank = -1;
        const RankTableScope ranks;
        for (int k : list) {
            const CompetitorType& c = half.Comps[k];
            if (c.Time[3].Status != 1)
                continue;
            const int row = model_.NewRow(1);
            cells(row, c);
            const int ms = GetRunTime(c, 3);
            // A finisher without a time keeps a row with bib and name but no rank, time or
            // difference. It also resets previousRank, so the next timed row shows its rank even
            // if it equals the last one shown.
            if (ms > 0) {
                const int rank = RankInRun(c, k, 3);
                if (rank > 0 && rank != previousRank)
                    model_.SetCell(row, 1, QString::number(rank));
                previousRank = rank;
                model_.SetCell(row, 7, FormatMilliseconds(ms, 10).trimmed());
                model_.SetCell(row, 8, DifferenceFromWinnerString(k, 3, 3));
            } else
                previousRank = -1;
        }
        // showWhenEmpty keeps the title of a section without members. Below, only the
        // not-qualified section passes false and so vanishes when nobody has status 5.
        auto section = [&](int status, bool showWhenEmpty, const QString& title) {
            QList<int> members;
            for (int k : list)
                if (half.Comps[k].Time[3].Status == status)
                    members << k;
            const int n = int(members.size());
            if (n == 0 && !showWhenEmpty)
                return;
            // This row stays empty as a gap; the next one takes the title.
            model_.NewRow(2);
            const int titleRow = model_.NewRow(2);
            QString text = L(title);
            if (n > 0)
                text += QStringLiteral(":   ") + QString::number(n) + QLatin1Char(' ') +
                        PluralS(L(QStringLiteral("competitor")), n);
            model_.SetCell(titleRow, 1, text);
            for (int k : members) {
                const int row = model_.NewRow(3);
                cells(row, half.Comps[k]);
                if (status == 4)
                    model_.SetCell(row, 7, DSQReasonText(half.Comps[k].Time[3]));
            }
        };
        section(6, true, QStringLiteral("NOT PERMITTED TO START RUN 3"));
        section(0, true, QStringLiteral("DID NOT START RUN 3"));
        section(2, true, QStringLiteral("DID NOT FINISH RUN 3"));
        section(4, true, QStringLiteral("DISQUALIFIED RUN 3"));
        section(5, false, QStringLiteral("DID NOT QUALIFY FOR RUN 3"));
        AddReportFooter(4, 1);
    }
    LOG_CATCH(Unit, 61)
    return true;
}
