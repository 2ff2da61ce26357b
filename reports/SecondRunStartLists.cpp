// The start lists of runs 2 and 3: the second-run order (the reversed
// finishers of run 1, DNQ beyond the qualifiers, the non-finishers and the
// collegiate team seeding) shared by every run-2 list, the full and condensed
// text lists of run 2, and the graphic lists of runs 2 and 3, full and
// condensed.

#include <algorithm>

#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWording.h"
#include "reports/SecondRunStartLists.h"
#include "scoring/FieldQueries.h"
#include "scoring/ParaClasses.h"
#include "scoring/Points.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"
#include "scoring/StartOrders.h"

namespace {
// Log entries carry this unit name with a number from 1400 up; each catch has its own number, so
// keep the numbers distinct when adding one.
const QString Unit = QStringLiteral("Print");
QString L(const QString& s) { return Language(s); }

// Both conditions must hold: a para event below FIS level is listed like an ordinary race, without
// category groups and guide rows.
bool IsParaFIS(const HeaderDataType& h) { return h.ParaEvent && IsFISLevelRace(h); }

// No team has this name: the first member listed always differs from it.
const QString NoTeamYet = QStringLiteral("**xyzzy**");

// The values match the numbers stored in Time[run].Status. Zero does double duty:
// MarkNotQualifiedForSecondRun reads a 0 in run 2 as free to be overwritten, while the lists print
// a 0 as DNS. The value 3 has no name here and falls to the default branches below.
constexpr int StatusDNS = 0;
constexpr int StatusTime = 1;
constexpr int StatusDNF = 2;
constexpr int StatusDSQ = 4;
constexpr int StatusDNQ = 5;
constexpr int StatusNPS = 6;

// The run number is the index itself, so runs count from 1. The combined-run code 9997 must not be
// passed here; that goes through GetRunStatus.
int RunStatus(const CompetitorType& c, int run) { return c.Time[run].Status; }

// The run-1 non-finishers a list takes.
struct Included {
    // Everything is off by default, so a list leaves out the non-finishers unless its caller asks
    // for them.
    bool DNF = false;
    bool DSQ = false;
    bool DNS = false;
    bool Any() const { return DNF || DSQ || DNS; }
};

// Listed for run 2: a run-1 time or an included failure, never a run-2 DNQ.
bool KeptForRunTwo(const CompetitorType& c, const Included& in)
{
    // Tested before run 1, because a competitor beyond the qualifiers does have a run-1 time and
    // would otherwise be kept by the switch.
    if (RunStatus(c, 2) == StatusDNQ)
        return false;
    switch (RunStatus(c, 1)) {
    case StatusTime: return true;
    case StatusDNF: return in.DNF;
    case StatusDSQ: return in.DSQ;
    case StatusDNS: return in.DNS;
    // DNQ, NPS and unnamed values in run 1 cannot be asked for by a box, so they stay off the
    // list.
    default: return false;
    }
}

// The status that decides run 3: the run-1 status, or run 2's after a run-1
// time.
int RunThreeDecider(const CompetitorType& c)
{
    // A failure in run 1 wins over whatever run 2 holds: DSQ then DNS gives DSQ, while a time then
    // DNF gives DNF. A time in both runs gives StatusTime.
    const int first = RunStatus(c, 1);
    return first == StatusTime ? RunStatus(c, 2) : first;
}

// Mirrors KeptForRunTwo one run later. A run-2 DNQ needs no test of its own: after a run-1 time
// the decider returns 5, which falls to the default and is left out.
bool KeptForRunThree(const CompetitorType& c, const Included& in)
{
    if (RunStatus(c, 3) == StatusDNQ)
        return false;
    switch (RunThreeDecider(c)) {
    // The run number 9997 asks for runs 1 and 2 together. Two valid statuses are not enough; a
    // total of zero or less keeps the competitor off the list.
    case StatusTime: return GetRunTime(c, 9997) > 0;
    case StatusDNF: return in.DNF;
    case StatusDSQ: return in.DSQ;
    case StatusDNS: return in.DNS;
    default: return false;
    }
}

// The graphic window's Include boxes; a hidden box counts as not ticked.
Included GraphicIncludes(const GraphicWindowChoices& g)
{
    Included in;
    // A box can stay ticked while it is hidden, so its visibility is tested too; otherwise the
    // list would take competitors for a choice the user cannot see.
    in.DSQ = g.IncludeDSQs && g.IncludeDSQsVisible;
    in.DNF = g.IncludeDNFs && g.IncludeDNFsVisible;
    in.DNS = g.IncludeDNSs && g.IncludeDNSsVisible;
    return in;
}

// The run-result boxes of the condensed lists count only while they show
// (as in the window's count of selected fields).
bool RunResultBox(const GraphicWindowChoices& g) { return g.Condensed[6] && g.CondensedVisible[6]; }
bool RunResultWithRankBox(const GraphicWindowChoices& g) { return g.Condensed[7] && g.CondensedVisible[7]; }

// The fixed width of 9 serves the text lists; a graphic cell is aligned by its field, so the
// padding is taken off.
QString TrimmedTime(int ms) { return FormatMilliseconds(ms, 9).trimmed(); }

// A run of an earlier run's cell in the run-3 list.
QString RunCell(const CompetitorType& c, int run)
{
    // Each status gets a text, so that a non-finisher's row shows why a time is lacking. A status
    // without a name here leaves the cell empty.
    switch (RunStatus(c, run)) {
    case StatusDNS: return QStringLiteral("DNS");
    case StatusTime: return TrimmedTime(GetRunTime(c, run));
    case StatusDNF: return QStringLiteral("DNF");
    case StatusDSQ: return QStringLiteral("DSQ");
    case StatusDNQ: return QStringLiteral("DNQ");
    case StatusNPS: return QStringLiteral("NPS");
    default: return QString();
    }
}

// The time of runs 1 and 2 when it counts, else empty.
QString RunsOneAndTwoTime(const CompetitorType& c, int minimum)
{
    // Status and time are both tested: a total can exist without counting. Both callers pass a
    // minimum of 1, so a total of 0 ms gives an empty text and not a zero time.
    const int ms = GetRunTime(c, 9997);
    return GetRunStatus(c, 9997) == StatusTime && ms >= minimum ? TrimmedTime(ms) : QString();
}

// The collegiate seeding is asked before the race is touched; only when
// the list sorts.
bool AskTeamSeeding(bool sortFirst)
{
    // The order of the tests matters: an unsorted list or a race outside USCSA returns before the
    // prompt, so the user is not asked a question without effect.
    if (!sortFirst || !CurrentHalf().NonComp.Header.USCSAEvent)
        return false;
    return Prompt().Confirm(
        QStringLiteral("Use the USCSA \"Sullivan Seeding System\" instead of the usual sorting method?"));
}

// Says which steps PutInSecondRunOrder takes after the reversal. Keep is read only when
// NonFinishers is set; setting Keep alone changes nothing.
struct SecondRunOrdering {
    bool NonFinishers = false;  // the non-finishers' tail
    Included Keep;              // the non-finishers kept in place
    bool ParaFinishersOnly = false;
    bool TeamSeeding = false;
};

// Puts start..fini into the start order of run 2 and returns how many the
// reversal put in reverse order. In a para race of the full graphic list fini
// moves back to the last run-1 finisher.
int PutInSecondRunOrder(PrintReport& engine, int start, int& fini, const SecondRunOrdering& o)
{
    // The steps build on each other: reversal first, then the DNQ marks, the para grouping, the
    // non-finishers' tail and last the team seeding, which works on the order left by all the
    // others. Competitors are moved within the race itself, so the new order outlasts the list.
    SexType& half = CurrentHalf();
    const HeaderDataType& h = half.NonComp.Header;
    // The count returned can be larger than NumToReverse when a tie widens the group, for instance
    // 17 for 15; the full text list sizes its first page by it.
    const int reversed = SortBibboFirstRun(start, fini, h.NumToReverse);
    if (IsFISLevelRace(h) && h.NumRuns >= 2 && h.NumQual2ndRun != 0)
        engine.MarkNotQualifiedForSecondRun(start, fini);
    if (o.ParaFinishersOnly) {
        // The non-finishers are taken to stand at the end by now. With start 1, fini 10 and no
        // time in slots 9 and 10, fini becomes 8. It is the caller's own variable, so the caller's
        // row loop ends at 8 as well. The walk stops at start even if nobody has a time.
        while (fini > start && RunStatus(half.Comps[fini], 1) != StatusTime)
            --fini;
        SortByParaCategory(start, fini, true);
    }
    if (o.NonFinishers)
        SortSecondRunNonFinishers(start, fini, o.Keep.DNF, o.Keep.DSQ, o.Keep.DNS);
    if (o.TeamSeeding)
        SortTeamSecondRun(start, fini);
    return reversed;
}

// The heads both full graphic lists begin with.
void StartListHeads(GraphicReportModel& model, int& item, int& left, int nameWidth, bool para)
{
    // The order of these six heads must match cells 1 to 6 in StartListCells. The variables item
    // and left are the caller's, which goes on with them to add its run columns from field 7.
    model.SetField(item, left, 20, 20, false, QLatin1Char('R'), QLatin1Char(' ') + L(QStringLiteral("St #")));
    model.SetField(item, left, 20, 10, true, QLatin1Char('R'), QLatin1Char(' ') + L(QStringLiteral("Bib")));
    model.SetField(item, left, nameWidth, 5, true, QLatin1Char('L'), L(QStringLiteral("Name")));
    model.SetField(item, left, 30, 20, false, QLatin1Char('R'), QStringLiteral("  ") + L(QStringLiteral("YB")));
    model.SetField(item, left, 50, 10, false, QLatin1Char('L'),
                   L(para ? QStringLiteral("SpCl") : QStringLiteral("Club")));
    model.SetField(item, left, 40, 0, false, QLatin1Char('L'), L(QStringLiteral("NAT")));
}

// The cells 1 to 6 of a row of both full graphic lists: the slot as the
// start number, bib, name, year, club (para class in a para race), nation.
void StartListCells(GraphicReportModel& model, int row, int k, const CompetitorType& c, bool para)
{
    // The start number is the slot in the race, not a count of rows. When slot 4 is left out, the
    // row after 3 is numbered 5.
    model.SetCell(row, 1, QString::number(k));
    model.SetCell(row, 2, c.Bib);
    model.SetCell(row, 3, c.Name);
    model.SetCell(row, 4, IntRightOrBlank(c.YearOfBirth, 0));
    model.SetCell(row, 5, para ? c.ParaClass : c.ClubQuota);
    model.SetCell(row, 6, c.Team);
}

QString StartListLegend() { return L(QStringLiteral("ST #     Start Number          YB     Year of Birth")); }

}  // namespace

// Foretells the rows a page-by-page fill will make, before a row exists. A page needs as many rows
// as its first column, which is filled first. With 200 entries, 2 columns and 41 first-page rows:
// 41 rows take 82 entries, 45 more take 90, and the last 28 need 28 rows, 114 in all. The count
// must follow the fill loop of GraphicsCondensedStartListRun3, and columns must be at least 1 for
// the loop to end.
int CondensedRowsNeeded(int entries, int columns, int firstPageRows)
{
    int rows = 0;
    for (int p = 0, page = 0; p < entries; ++page) {
        const int perColumn = page == 0 ? firstPageRows : 45;
        rows += std::min(perColumn, entries - p);
        p += perColumn * columns;
    }
    return rows;
}

// ---------------------------------------------------------------- DNQ

void PrintReport::MarkNotQualifiedForSecondRun(int start, int fini)
{
    try {
        SexType& half = CurrentHalf();
        // Zero or less means no limit, and nobody is marked.
        const int qualifying = half.NonComp.Header.NumQual2ndRun;
        if (qualifying <= 0)
            return;
        // By rank, not by place in the list: the reversal has already moved
        // the fastest down, and a rank shared by a tie keeps all its members.
        // The rank is over the whole field of run 1 (a para race's ranks by
        // category would let each category qualify its own number).
        QList<int32_t> times;
        // Filled from competitor 1 without gaps, whatever start is, so competitor k is found at
        // times[k - 1].
        for (int j = 1; j <= half.NumberComps; ++j)
            times << ResultTimeThatCounts(half.Comps[j], 1);
        // One more than the number of strictly faster valid times. Times of 50, 51, 51 and 52
        // seconds rank 1, 2, 2 and 4; with two qualifying places the first three stay and the
        // fourth becomes DNQ. A time of zero or less ranks 0, which is below the limit and cannot
        // be marked.
        const auto fieldRank = [&times](int32_t own) {
            if (own <= 0)
                return 0;
            return 1 + int(std::count_if(times.cbegin(), times.cend(), [own](int32_t t) { return t > 0 && t < own; }));
        };
        // The range is clamped to the field, since both Comps and times are indexed by k.
        for (int k = std::max(start, 1); k <= fini && k <= half.NumberComps; ++k) {
            CompetitorType& c = half.Comps[k];
            // Only an empty run 2 is marked, so a result already entered there is not overwritten.
            // The mark goes into the race data: KeptForRunTwo then leaves the competitor out of
            // later lists too, even unsorted ones. Nothing here takes a mark back when the limit
            // is raised.
            if (RunStatus(c, 1) == StatusTime && RunStatus(c, 2) == 0 && fieldRank(times[k - 1]) > qualifying)
                SetRunStatus(c, 2, StatusDNQ);
        }
    }
    LOG_CATCH(Unit, 1400)
}

// ---------------------------------------------------------------- text lists

bool PrintReport::SecondRunStartList(int start, int fini, bool sortFirst, bool includeDnfDq, bool includeDNS)
{
    try {
        SexType& half = CurrentHalf();
        // Cleared before the questions, so a Cancel below leaves an empty preview.
        ClearPreview();
        bool includeClub = false;
        // Asked only when somebody in the range has a club or quota to show.
        if (AnyClubQuota(half, start, fini)) {
            const PromptAnswer a = Prompt().ConfirmYesNoCancel(L(QStringLiteral("Include Club/Quota")));
            // Leaves before the sort, so the race order is untouched. False tells the caller that
            // the list was cancelled.
            if (a == PromptAnswer::Cancel)
                return false;
            includeClub = a == PromptAnswer::Yes;
        }
        const bool teamMode = AskTeamSeeding(sortFirst);
        // Stays 0 for an unsorted list, which then keeps the usual 27 lines on page one. If 15
        // were to be reversed and 17 were, the first page gets 27 - 2 = 25.
        int reversed = 0;
        if (sortFirst) {
            SecondRunOrdering o;
            o.NonFinishers = includeDnfDq;
            // DNF and DSQ can be fixed to true because the tail is sorted only when includeDnfDq
            // is set; DNS still follows its own choice.
            o.Keep = {true, true, includeDNS};
            o.TeamSeeding = teamMode;
            reversed = PutInSecondRunOrder(*this, start, fini, o);
        }
        const HeaderDataType& h = half.NonComp.Header;
        const bool national = h.RaceLevel == QLatin1Char('U');
        // One closure serves both the first page and NextStartListLine, so the heads cannot differ
        // between them. The four head texts belong to the column widths in the row loop below;
        // change them together.
        auto columnHeader = [&] {
            AddReportLine(QString());
            AddReportLine(
                L(QStringLiteral(" ST  BIB  COMPETITOR-----------------------------------    TIME     TIME    TOTAL")));
            QString heads;
            if (national)
                heads = includeClub
                            ? QStringLiteral(
                                  " NO   NO  SURNAME+NAME                CLS  NAT/CLUB /YR  1st RUN  2nd RUN    TIME")
                            : QStringLiteral(
                                  " NO   NO  SURNAME+NAME                      CLS  NAT/YR  1st RUN  2nd RUN    TIME");
            else
                heads = includeClub
                            ? QStringLiteral(
                                  " NO   NO  SURNAME+NAME                         NAT/CLUB  1st RUN  2nd RUN    TIME")
                            : QStringLiteral(
                                  " NO   NO  SURNAME+NAME                              NAT  1st RUN  2nd RUN    TIME");
            AddReportLine(L(heads));
            AddReportLine(QString());
        };
        MakeReportHeader(L(QStringLiteral("START LIST - 2nd RUN")));
        AddBlankLines(1);
        AddReportLine(Dashes(81));
        columnHeader();
        // The first page holds exactly the reversed group when a tie at the
        // 15th place widened it.
        int linesOnPage = h.NumToReverse == 15 && reversed > 15 ? 27 - (reversed - 15) : 27;
        int pageNumber = 1;
        QString lastTeam = NoTeamYet;
        // Unlike the sort's Keep, this must follow includeDnfDq itself, because it decides who is
        // printed, sorted or not.
        const Included in{includeDnfDq, includeDnfDq, includeDNS};
        for (int k = start; k <= fini; ++k) {
            const CompetitorType& c = half.Comps[k];
            if (!KeptForRunTwo(c, in))
                continue;
            // Called after the test above, so a competitor who is left out uses up no line of the
            // page.
            NextStartListLine(linesOnPage, pageNumber, 5, columnHeader);
            QString line = IntRight(k, 3) + PadLeft(c.Bib, 5) + QStringLiteral("  ");
            if (national) {
                // Both layouts take 42 characters up to the year: 33 + 1 + 3 + 5 without the club,
                // and 27 + 1 + 3 + 5 + 1 + 5 with it. The name gives up the six characters of the
                // slash and club, so the times stay in their column.
                line += PadRight(c.Name, includeClub ? 27 : 33) + QLatin1Char(' ') + PadRight(ClassText(c), 3) +
                        PadLeft(c.Team, 5);
                if (includeClub)
                    line += QLatin1Char('/') + PadRight(c.ClubQuota, 5);
                // Only the last two digits are printed: 2005 gives "/05". An unknown year becomes
                // three spaces, the same width, to keep the times in line.
                line += c.YearOfBirth == 0 ? Spaces(3) : QLatin1Char('/') + ZeroPadInt(c.YearOfBirth % 100, 2);
                line += RunStatus(c, 1) == StatusTime ? FormatMilliseconds(GetRunTime(c, 1), 9) : Spaces(9);
                // The team time stands once, at the first listed member with a valid one, in place
                // of the total. For rows of teams A, A, B it appears in the first and third. Only
                // the last printed team is remembered, so members of a team must stand together.
                // Both endings are 17 characters wide.
                if (teamMode && c.TeamTimeValid == 1 && c.Team != lastTeam) {
                    lastTeam = c.Team;
                    line += QStringLiteral("   ______ ") + FormatMilliseconds(c.TeamTime, 7);
                } else
                    line += QStringLiteral("   ______  ______");
            } else {
                // Here too the club's six characters come off the layout: 40 + 5 + 1 without it
                // and 35 + 5 + 1 + 5 with it are both 46.
                line += PadRight(c.Name, includeClub ? 35 : 40) + PadLeft(c.Team, 5);
                line += includeClub ? QLatin1Char('/') + PadRight(c.ClubQuota, 5) : QStringLiteral(" ");
                line += QLatin1Char(' ') + FormatMinutesSeconds(GetRunTime(c, 1)) + QStringLiteral("   ______  ______");
            }
            AddReportLine(line);
        }
        EndStartListPages(linesOnPage, pageNumber, 5);
    }
    LOG_CATCH(Unit, 1401)
    return true;
}

bool PrintReport::SecondRunStartListCondensed(int start, int fini, bool sortFirst, bool includeDnfDq, bool includeDNS)
{
    try {
        // A reference into the context, so what the user picks in the window is kept there after
        // the list is done.
        CondensedOptionsChoices& o = ctx_.CondensedOptions;
        o.FirstRunResultVisible = true;
        // Without a window to ask, the list is not made either. The question comes before the sort
        // and ClearPreview, so a refusal leaves both the race order and the old preview as they
        // were.
        if (!ctx_.ShowCondensedOptions || !ctx_.ShowCondensedOptions(o))
            return false;
        if (sortFirst) {
            SecondRunOrdering order;
            order.NonFinishers = includeDnfDq;
            order.Keep = {true, true, includeDNS};
            PutInSecondRunOrder(*this, start, fini, order);
        }
        ClearPreview();
        const SexType& half = CurrentHalf();
        // Measured over the whole range, before the end is cut off below, and handed to each entry
        // so that all have the same layout.
        const int teamWidth = CondensedTeamWidth(half, start, fini);
        const int nameWidth = CondensedNameWidth(o, 23, teamWidth);
        // Without the run-1 failures the list ends with the last finisher;
        // this also leaves off DNS competitors at the end of the list, with
        // or without includeDNS.
        if (!includeDnfDq)
            while (fini >= start && RunStatus(half.Comps[fini], 1) != StatusTime)
                --fini;
        // Places on the page go by slot, so a tail of DNQs would print as blank places or even
        // empty pages. If everybody is cut off, fini ends at start - 1 and no page is made.
        while (fini >= start && RunStatus(half.Comps[fini], 2) == StatusDNQ)
            --fini;
        const Included in{includeDnfDq, includeDnfDq, includeDNS};
        // An entry is 40 characters; fields that leave the run-1 result no
        // room cut it, so the right entry stays in column 41.
        auto entry = [&](int k, bool right) {
            // The run-1 result is set flush right by taking its length from the name's room. With
            // a name width of 20 and the result "58.31", the left entry has 22 for the name and 7
            // for the tail, the right one 23 and 6: 29 either way. The left tail ends in a space,
            // which separates the two entries.
            const CompetitorType& c = half.Comps[k];
            QString e = IntRight(k, 3) + PadLeft(c.Bib, 4) + SnowSeedMark(c) + CondensedFields(o, c, teamWidth);
            const QString r = RunResultText(c, 1).trimmed();
            const int len = int(r.size());
            const QString tail = right ? QLatin1Char(' ') + r : QLatin1Char(' ') + r + QLatin1Char(' ');
            e += PadRight(c.Name, nameWidth + (right ? 8 : 7) - len);
            // Fields that leave no room shorten what stands before the
            // result, never the result itself.
            if (e.size() + tail.size() > 40)
                e = e.left(std::max<qsizetype>(0, 40 - tail.size()));
            return e + tail;
        };
        // The limit is tested first, because the page loop asks for slots beyond fini, which must
        // not be read.
        auto kept = [&](int k) { return k <= fini && KeptForRunTwo(half.Comps[k], in); };
        // A page takes 110 slots: 1 to 55 on the left and 56 to 110 on the right, then 111 starts
        // the next page. Half of the step is here and the other half at the end of the body.
        for (int k = start; k <= fini; k += 55) {
            AddCondensedStartListHeader(2);
            for (int i = 0; i < 55; ++i) {
                const bool left = kept(k + i);
                const bool right = kept(k + i + 55);
                QString line;
                if (left)
                    line += entry(k + i, false);
                // When only the right entry exists, 40 spaces stand in for the left one, so it
                // still begins in column 41.
                if (right)
                    line += (left ? QString() : Spaces(40)) + entry(k + i + 55, true);
                // Blank lines are added as well, so each page has its 55 lines and the footer
                // stays at the same height.
                AddReportLine(line);
            }
            AddPageFooter();
            k += 55;
        }
    }
    LOG_CATCH(Unit, 1402)
    return true;
}

// ---------------------------------------------------------------- graphic lists

void PrintReport::GraphicsStartListRun2(int start, int fini, bool sortFirst)
{
    try {
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const Included in = GraphicIncludes(ctx_.GraphicWindow);
        const bool para = IsParaFIS(h);
        // Asked before the report model is cleared and before the sort.
        const bool teamMode = AskTeamSeeding(sortFirst);
        GraphicsReportType = QStringLiteral("START LIST");
        model_.ClearReportStyles();
        model_.ClearReportData();
        model_.SetHeaderField(QStringLiteral("RunNumEdit"), L(QStringLiteral("RUN 2")), true);
        AddPageTitle();
        MakeReportHeader(QString());
        int item = 0;
        int left = 40;
        StartListHeads(model_, item, left, 210, para);
        model_.SetField(item, left, 50, 40, false, QLatin1Char('R'), L(QStringLiteral("1st Run")));
        model_.SetField(item, left, 50, 0, false, QLatin1Char('R'), L(QStringLiteral("2nd Run")));
        model_.SetField(item, left, 50, 0, false, QLatin1Char('R'), L(QStringLiteral("Total")));
        // The heads belong to style 1, which the competitor rows below are made with.
        model_.SetReportStyle(1);
        if (para)
            SaveParaStyles();
        GraphicsSetForerunnersAndCourseConditions();
        model_.SetHeaderField(QStringLiteral("LegendEdit"), StartListLegend(), true);
        if (sortFirst) {
            SecondRunOrdering o;
            // Without a ticked box there is no tail to arrange. Those who are not wanted are
            // dropped by KeptForRunTwo in the row loop.
            o.NonFinishers = in.Any();
            o.Keep = in;
            o.ParaFinishersOnly = para;
            o.TeamSeeding = teamMode;
            // May lower fini in a para race, so the row loop must come after it and use the
            // changed value.
            PutInSecondRunOrder(*this, start, fini, o);
        }
        QString lastTeam = NoTeamYet;
        // Kept outside the loop because ParaGroupRows needs the group of the row before; -1 stands
        // for no group yet.
        int lastGroup = -1;
        for (int k = start; k <= fini; ++k) {
            const CompetitorType& c = half.Comps[k];
            if (!KeptForRunTwo(c, in))
                continue;
            // Comes before NewRow, so that a group's heading rows stand above its first
            // competitor.
            if (para)
                ParaGroupRows(c, lastGroup);
            const int row = model_.NewRow(1);
            StartListCells(model_, row, k, c, para);
            // An included non-finisher has no run-1 time, and the cell stays unset. Cell 8, the
            // second run, is left open for everybody.
            if (RunStatus(c, 1) == StatusTime)
                model_.SetCell(row, 7, TrimmedTime(GetRunTime(c, 1)));
            if (teamMode && c.TeamTimeValid == 1 && c.Team != lastTeam) {
                lastTeam = c.Team;
                // Cell 9 is the Total column, which holds the team time at the first listed member
                // of each team, as in the text list.
                model_.SetCell(row, 9, FormatMilliseconds(c.TeamTime, 7).trimmed());
            }
            if (para)
                GuideRow(c);
        }
        AddReportFooter(9, 9);
    }
    LOG_CATCH(Unit, 1403)
}

void PrintReport::GraphicsStartListRun3(int start, int fini, bool sortFirst)
{
    try {
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        // Leaves before the model is cleared, so in a race without three runs the report shown
        // before stays.
        if (h.NumRuns != 3)
            return;
        const Included in = GraphicIncludes(ctx_.GraphicWindow);
        const bool para = IsParaFIS(h);
        GraphicsReportType = QStringLiteral("START LIST");
        model_.ClearReportStyles();
        model_.ClearReportData();
        model_.SetHeaderField(QStringLiteral("RunNumEdit"), L(QStringLiteral("RUN 3")), true);
        AddPageTitle();
        MakeReportHeader(QString());
        SetThreeRunInformationBlock();
        int item = 0;
        int left = 40;
        // The name is 30 narrower than in the run-2 list, 180 against 210, because four run
        // columns follow and not three.
        StartListHeads(model_, item, left, 180, para);
        model_.SetField(item, left, 50, 5, false, QLatin1Char('R'), Spaces(6) + L(QStringLiteral("Run 1")));
        model_.SetField(item, left, 50, 5, false, QLatin1Char('R'), Spaces(6) + L(QStringLiteral("Run 2")));
        model_.SetField(item, left, 60, 0, false, QLatin1Char('R'), Spaces(6) + QStringLiteral("R1 + R2"));
        model_.SetField(item, left, 50, 0, false, QLatin1Char('R'), Spaces(6) + L(QStringLiteral("Run 3")));
        model_.SetReportStyle(1);
        if (para)
            SaveParaStyles();
        model_.SetHeaderField(QStringLiteral("LegendEdit"), StartListLegend(), true);
        // Both the sort and the row loop index the competitors by this range. If it is empty or
        // reaches beyond the field, the list still gets its heads and footer, but no rows.
        if (start >= 1 && start <= fini && fini <= MaxCompetitors && fini <= half.NumberComps) {
            // Run 3 uses the same NumToReverse as run 2, applied to the first two runs together.
            // Neither DNQ marks nor the team seeding are applied here.
            if (sortFirst)
                SortBibboRuns1And2(start, fini, h.NumToReverse);
            int lastGroup = -1;
            for (int k = start; k <= fini; ++k) {
                const CompetitorType& c = half.Comps[k];
                if (!KeptForRunThree(c, in))
                    continue;
                if (para)
                    ParaGroupRows(c, lastGroup);
                const int row = model_.NewRow(1);
                StartListCells(model_, row, k, c, para);
                model_.SetCell(row, 7, RunCell(c, 1));
                model_.SetCell(row, 8, RunCell(c, 2));
                // Empty unless the total of both runs counts; the two cells before it then show
                // the status that spoiled it.
                model_.SetCell(row, 9, RunsOneAndTwoTime(c, 1));
                if (para)
                    GuideRow(c);
            }
        }
        AddReportFooter(9, 9);
    }
    LOG_CATCH(Unit, 1404)
}

// The condensed graphic list of run 2 in two or three columns.
void PrintReport::GraphicsCondensedStartListRun2Columns(int start, int fini, bool sortFirst, int columns)
{
    // No try block here: both callers have their own, so the log number tells the two-column from
    // the three-column list.
    const GraphicWindowChoices& g = ctx_.GraphicWindow;
    const Included in = GraphicIncludes(g);
    const bool teamMode = AskTeamSeeding(sortFirst);
    GraphicsReportType = g.CondensedStartListTitle;
    model_.ClearReportStyles();
    model_.ClearReportData();
    model_.SetHeaderField(QStringLiteral("RunNumEdit"), L(QStringLiteral("RUN 2")), true);
    model_.SetJuryBandVisible(false);
    model_.SetBottomBands(false, false);
    AddPageTitle();
    const bool two = columns == 2;
    const bool result = RunResultBox(g);
    const bool withRank = RunResultWithRankBox(g);
    const QList<int> lefts = two ? QList<int>{40, 370} : QList<int>{40, 260, 480};
    // The field number before each column's first. Two columns have room for five fields each,
    // three columns for three; further fields would run into the numbers of the next column.
    const QList<int> firsts = two ? QList<int>{0, 5} : QList<int>{0, 3, 6};
    for (int group = 0; group < columns; ++group) {
        int item = firsts[group];
        int left = lefts[group];
        SetCondensedHeads(item, left, 30, two ? 25 : 20, two ? 140 : 125, two ? 5 : 0);
        // With two columns either box brings the time; the box with the rank adds a second,
        // untitled field for the rank behind it.
        if (two ? result || withRank : result)
            model_.SetField(item, left, 40, 0, false, QLatin1Char('R'), L(QStringLiteral("Run 1")));
        if (two && withRank)
            model_.SetField(item, left, 40, 0, false, QLatin1Char('L'), QString());
    }
    model_.SetReportStyle(1);
    SexType& half = CurrentHalf();
    if (sortFirst) {
        SecondRunOrdering o;
        o.NonFinishers = in.Any();
        o.Keep = in;
        o.TeamSeeding = teamMode;
        PutInSecondRunOrder(*this, start, fini, o);
        // The list begins with its first run-1 finisher unless DNFs are
        // included, which also renumbers "Start #" from there.
        if (!in.DNF)
            while (start < fini && RunStatus(half.Comps[start], 1) != StatusTime)
                ++start;
    }
    // Cells are counted on from firstCell, so a field that is not chosen leaves no gap. They must
    // be written in the order in which the heads were set above.
    auto entry = [&](int row, int firstCell, int k) {
        const CompetitorType& c = half.Comps[k];
        int cell = firstCell;
        // Counts from the first slot listed: with start moved to 3, slot 7 is number 5. Slots left
        // out in between still count.
        if (g.Condensed[1])
            model_.SetCell(row, cell++, QString::number(k - start + 1));
        model_.SetCell(row, cell++, c.Bib);
        model_.SetCell(row, cell++, c.Name);
        SetCondensedCells(row, cell, c);
        if (result || withRank)
            model_.SetCell(row, cell++, RunResultText(c, 1).trimmed());
        if (two && withRank) {
            // A competitor without a rank gets an empty cell, so that no "(0)" is printed.
            const int rank = RankInRun(c, k, 1);
            model_.SetCell(row, cell++,
                           rank >= 1 ? QStringLiteral(" (") + QString::number(rank) + QLatin1Char(')') : QString());
        }
    };
    // The test against fini must come first, since it keeps Comps from being read past the end of
    // the list.
    auto kept = [&](int k) { return k <= fini && KeptForRunTwo(half.Comps[k], in); };
    FillCondensedColumns(start, fini, columns, firsts, kept, entry);
    AddReportFooter(9, 9);
}

void PrintReport::GraphicsCondensedStartListRun2(int start, int fini, bool sortFirst)
{
    try {
        GraphicsCondensedStartListRun2Columns(start, fini, sortFirst, 2);
    }
    LOG_CATCH(Unit, 1405)
}

void PrintReport::GraphicsCondensedStartListRun2_3column(int start, int fini, bool sortFirst)
{
    try {
        GraphicsCondensedStartListRun2Columns(start, fini, sortFirst, 3);
    }
    LOG_CATCH(Unit, 1406)
}

void PrintReport::GraphicsCondensedStartListRun3(int start, int fini, bool sortFirst)
{
    try {
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        // Only two layouts exist: CondensedNum 3 makes two columns and 4 makes three. Other values
        // return with the old report intact.
        if (h.NumRuns != 3 || (model_.CondensedNum != 3 && model_.CondensedNum != 4))
            return;
        const GraphicWindowChoices& g = ctx_.GraphicWindow;
        const int selected = NumCondensedSelected(g);
        // Checked before the model is cleared, so after the warning the user still has the report
        // from before.
        if (selected > model_.CondensedNumAllowed()) {
            ReportWarning(QStringLiteral("Too many fields selected for this condensed report!"));
            return;
        }
        const Included in = GraphicIncludes(g);
        GraphicsReportType = g.CondensedStartListTitle;
        model_.ClearReportStyles();
        model_.ClearReportData();
        model_.SetHeaderField(QStringLiteral("RunNumEdit"), L(QStringLiteral("RUN 3")), true);
        model_.SetJuryBandVisible(false);
        model_.SetBottomBands(false, false);
        AddPageTitle();
        // The date field also carries the start time, taken from the data of run 3.
        const int date = RaceDateCode(h);
        model_.SetHeaderField(QStringLiteral("DateEdit"),
                              L(FormatDateCode(date, 7)) + QLatin1Char(' ') + FormatDateCode(date, 5) +
                                  QLatin1Char(' ') + L(QStringLiteral("Start Time")) + QLatin1Char(' ') +
                                  StartTimeText(half.NonComp.RunData[3].StartTime),
                              true);
        const int columns = model_.CondensedNum == 3 ? 2 : 3;
        const bool two = columns == 2;
        const bool result = RunResultBox(g);
        // Bib and name stand in each column besides the selected fields. With three selected, the
        // first column has cells 1 to 5 and the second begins at 6. The heads are numbered
        // straight on through item, so each column must set exactly this many.
        const int cellsPerColumn = selected + 2;
        int item = 0;
        for (int t = 0; t < columns; ++t) {
            int left = two ? 330 * t + 40 : 220 * t + 40;
            // The result field takes 15 from the name: 140 becomes 125 with two columns, and 125
            // becomes 110 with three.
            const int nameWidth = (two ? 140 : 125) - (result ? 15 : 0);
            SetCondensedHeads(item, left, 30, two ? 25 : 20, nameWidth, two ? 5 : 0);
            if (result)
                model_.SetField(item, left, 55, 0, false, QLatin1Char('R'), QStringLiteral("  R1+R2"));
        }
        model_.SetReportStyle(1);
        if (start >= 1 && start <= fini && fini <= MaxCompetitors && fini <= half.NumberComps) {
            if (sortFirst)
                SortBibboRuns1And2(start, fini, h.NumToReverse);
            // The kept slots are gathered first, so the columns fill without holes; the places on
            // the page go by the index in this list.
            QList<int> list;
            for (int k = start; k <= fini; ++k)
                if (KeptForRunThree(half.Comps[k], in))
                    list << k;
            const int n = int(list.size());
            // A graphic at the top of the first page costs four rows.
            const int firstPageRows = g.TopGraphic ? 41 : 45;
            // Tested before a competitor row is made, so the list is refused as a whole and not
            // cut off in the middle.
            if (CondensedRowsNeeded(n, columns, firstPageRows) > MaxReportRows) {
                LogError(Unit, 1407, QStringLiteral("Too many competitors for this condensed report."));
                return;
            }
            auto fill = [&](int row, int firstCell, int k) {
                const CompetitorType& c = half.Comps[k];
                int cell = firstCell;
                auto addNextCondensedCell = [&](const QString& text) { model_.SetCell(row, cell++, text); };
                // The number comes from the slot, not from the place in the list: if slots 1, 2
                // and 4 are kept, the numbers printed are 1, 2 and 4.
                if (g.Condensed[1])
                    addNextCondensedCell(QString::number(k - start + 1));
                addNextCondensedCell(c.Bib);
                addNextCondensedCell(c.Name);
                SetCondensedCells(row, cell, c);
                if (result) {
                    QString text = RunsOneAndTwoTime(c, 1);
                    if (text.isEmpty()) {
                        // Without a total that counts, the status that settled the first two runs
                        // takes its place; other statuses leave the cell empty.
                        switch (RunThreeDecider(c)) {
                        case StatusDNS: text = QStringLiteral("DNS"); break;
                        case StatusDNF: text = QStringLiteral("DNF"); break;
                        case StatusDSQ: text = QStringLiteral("DSQ"); break;
                        default: break;
                        }
                    }
                    addNextCondensedCell(text);
                }
            };
            // With two columns and 41 rows, the first row of page one holds entries 0 and 41, and
            // page two starts at entry 82. This stepping is what CondensedRowsNeeded counts
            // beforehand.
            for (int p = 0; p < n;) {
                const int rows = p == 0 ? firstPageRows : 45;
                // The last page makes only the rows its first column needs: 60 entries left over
                // two columns of 45 make 45 rows, with 15 entries in the second column. The test
                // of i against n leaves the other cells alone.
                for (int r = 0; r < std::min(rows, n - p); ++r) {
                    const int row = model_.NewRow(1);
                    for (int column = 0; column < columns; ++column) {
                        const int i = column * rows + p + r;
                        if (i < n)
                            fill(row, column * cellsPerColumn + 1, list[i]);
                    }
                }
                p += rows * columns;
            }
        }
        AddReportFooter(9, 9);
    }
    LOG_CATCH(Unit, 1408)
}
