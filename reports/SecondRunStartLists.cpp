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
#include "scoring/ParaClasses.h"
#include "scoring/Points.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"
#include "scoring/StartOrders.h"

namespace {
const QString Unit = QStringLiteral("Print");
QString L(const QString& s) { return Language(s); }

bool IsParaFIS(const HeaderDataType& h) { return h.ParaEvent && IsFISLevelRace(h); }

// No team has this name: the first member listed always differs from it.
const QString NoTeamYet = QStringLiteral("**xyzzy**");

constexpr int StatusDNS = 0;
constexpr int StatusTime = 1;
constexpr int StatusDNF = 2;
constexpr int StatusDSQ = 4;
constexpr int StatusDNQ = 5;
constexpr int StatusNPS = 6;

int RunStatus(const CompetitorType& c, int run) { return c.Time[run].Status; }

// The run-1 non-finishers a list takes.
struct Included {
    bool DNF = false;
    bool DSQ = false;
    bool DNS = false;
    bool Any() const { return DNF || DSQ || DNS; }
};

// Listed for run 2: a run-1 time or an included failure, never a run-2 DNQ.
bool KeptForRunTwo(const CompetitorType& c, const Included& in)
{
    if (RunStatus(c, 2) == StatusDNQ)
        return false;
    switch (RunStatus(c, 1)) {
    case StatusTime: return true;
    case StatusDNF: return in.DNF;
    case StatusDSQ: return in.DSQ;
    case StatusDNS: return in.DNS;
    default: return false;
    }
}

// The status that decides run 3: the run-1 status, or run 2's after a run-1
// time.
int RunThreeDecider(const CompetitorType& c)
{
    const int first = RunStatus(c, 1);
    return first == StatusTime ? RunStatus(c, 2) : first;
}

bool KeptForRunThree(const CompetitorType& c, const Included& in)
{
    if (RunStatus(c, 3) == StatusDNQ)
        return false;
    switch (RunThreeDecider(c)) {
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
    in.DSQ = g.IncludeDSQs && g.IncludeDSQsVisible;
    in.DNF = g.IncludeDNFs && g.IncludeDNFsVisible;
    in.DNS = g.IncludeDNSs && g.IncludeDNSsVisible;
    return in;
}

// The run-result boxes of the condensed lists count only while they show
// (as in the window's count of selected fields).
bool RunResultBox(const GraphicWindowChoices& g) { return g.Condensed[6] && g.CondensedVisible[6]; }
bool RunResultWithRankBox(const GraphicWindowChoices& g) { return g.Condensed[7] && g.CondensedVisible[7]; }

QString TrimmedTime(int ms) { return FormatMilliseconds(ms, 9).trimmed(); }

// A run of an earlier run's cell in the run-3 list.
QString RunCell(const CompetitorType& c, int run)
{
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
    const int ms = GetRunTime(c, 9997);
    return GetRunStatus(c, 9997) == StatusTime && ms >= minimum ? TrimmedTime(ms) : QString();
}

// The collegiate seeding is asked before the race is touched; only when
// the list sorts.
bool AskTeamSeeding(bool sortFirst)
{
    if (!sortFirst || !CurrentHalf().NonComp.Header.USCSAEvent)
        return false;
    return Prompt().Confirm(
        QStringLiteral("Use the USCSA \"Sullivan Seeding System\" instead of the usual sorting method?"));
}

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
    SexType& half = CurrentHalf();
    const HeaderDataType& h = half.NonComp.Header;
    const int reversed = SortBibboFirstRun(start, fini, h.NumToReverse);
    if (IsFISLevelRace(h) && h.NumRuns >= 2 && h.NumQual2ndRun != 0)
        engine.MarkNotQualifiedForSecondRun(start, fini);
    if (o.ParaFinishersOnly) {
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

// The styles of the para group and guide rows.
void SaveParaStyles(GraphicReportModel& model)
{
    model.SaveStyleItem(2, 1, 60, 500, true, QLatin1Char('L'));
    model.SaveStyleItem(3, 1, 200, 250, false, QLatin1Char('L'));
    for (int i = 2; i <= 16; ++i) {
        model.SaveStyleItem(2, i, 600, 1, true, QLatin1Char('L'));
        model.SaveStyleItem(3, i, 600, 1, true, QLatin1Char('L'));
    }
}

// A para category's group row when it differs from the last one written,
// after an empty row between groups.
void ParaGroupRows(GraphicReportModel& model, const CompetitorType& c, int& lastGroup)
{
    const int group = ParaCategoryOf(c);
    if (lastGroup != -1 && group == lastGroup)
        return;
    if (lastGroup != -1)
        model.NewRow(1);
    const int row = model.NewRow(2);
    model.SetCell(row, 1, SexName(Race().CurrentSex) + QStringLiteral(" / ") + ParaCategoryDescription(c.ParaClass));
    lastGroup = group;
}

void GuideRow(GraphicReportModel& model, const CompetitorType& c)
{
    if (ParaCategoryOf(c) != ParaVisionImpaired)
        return;
    const int guide = model.NewRow(3);
    model.SetCell(guide, 1, QStringLiteral("Guide: ") + c.ParaGuide);
}

QString StartListLegend() { return L(QStringLiteral("ST #     Start Number          YB     Year of Birth")); }

// The condensed graphic list of run 2 in two or three columns.
void CondensedRunTwo(PrintReport& engine, int start, int fini, bool sortFirst, int columns)
{
    GraphicReportModel& model = engine.Model();
    const GraphicWindowChoices& g = engine.Context().GraphicWindow;
    const Included in = GraphicIncludes(g);
    const bool teamMode = AskTeamSeeding(sortFirst);
    engine.GraphicsReportType = g.CondensedStartListTitle;
    model.ClearReportStyles();
    model.ClearReportData();
    model.SetHeaderField(QStringLiteral("RunNumEdit"), L(QStringLiteral("RUN 2")), true);
    model.SetJuryBandVisible(false);
    model.SetBottomBands(false, false);
    engine.AddPageTitle();
    const bool two = columns == 2;
    const bool result = RunResultBox(g);
    const bool withRank = RunResultWithRankBox(g);
    const QList<int> lefts = two ? QList<int>{40, 370} : QList<int>{40, 260, 480};
    const QList<int> firsts = two ? QList<int>{0, 5} : QList<int>{0, 3, 6};
    for (int group = 0; group < columns; ++group) {
        int item = firsts[group];
        int left = lefts[group];
        if (g.Condensed[1])
            model.SetField(item, left, 30, 10, false, QLatin1Char('R'), QLatin1Char(' ') + L(QStringLiteral("St #")));
        model.SetField(item, left, two ? 25 : 20, 10, true, QLatin1Char('R'), L(QStringLiteral("Bib")));
        model.SetField(item, left, two ? 140 : 125, two ? 5 : 0, true, QLatin1Char('L'), L(QStringLiteral("Name")));
        if (g.Condensed[2])
            model.SetField(item, left, 30, 10, false, QLatin1Char('R'), QStringLiteral("  ") + L(QStringLiteral("YB")));
        if (g.Condensed[3])
            model.SetField(item, left, 40, 0, false, QLatin1Char('L'), L(QStringLiteral("Club")));
        if (g.Condensed[4])
            model.SetField(item, left, 40, 0, false, QLatin1Char('L'), L(QStringLiteral("NAT")));
        if (g.Condensed[5])
            model.SetField(item, left, 40, 0, false, QLatin1Char('L'), L(QStringLiteral("Class")));
        if (g.Condensed[8])
            model.SetField(item, left, 35, 5, false, QLatin1Char('R'), L(QStringLiteral("Points")));
        if (two ? result || withRank : result)
            model.SetField(item, left, 40, 0, false, QLatin1Char('R'), L(QStringLiteral("Run 1")));
        if (two && withRank)
            model.SetField(item, left, 40, 0, false, QLatin1Char('L'), QString());
    }
    model.SetReportStyle(1);
    SexType& half = CurrentHalf();
    if (sortFirst) {
        SecondRunOrdering o;
        o.NonFinishers = in.Any();
        o.Keep = in;
        o.TeamSeeding = teamMode;
        PutInSecondRunOrder(engine, start, fini, o);
        // The list begins with its first run-1 finisher unless DNFs are
        // included, which also renumbers "Start #" from there.
        if (!in.DNF)
            while (start < fini && RunStatus(half.Comps[start], 1) != StatusTime)
                ++start;
    }
    auto entry = [&](int row, int firstCell, int k) {
        const CompetitorType& c = half.Comps[k];
        int cell = firstCell;
        if (g.Condensed[1])
            model.SetCell(row, cell++, QString::number(k - start + 1));
        model.SetCell(row, cell++, c.Bib);
        model.SetCell(row, cell++, c.Name);
        if (g.Condensed[2])
            model.SetCell(row, cell++, IntRightOrBlank(c.YearOfBirth, 0));
        if (g.Condensed[3])
            model.SetCell(row, cell++, c.ClubQuota);
        if (g.Condensed[4])
            model.SetCell(row, cell++, c.Team);
        if (g.Condensed[5])
            model.SetCell(row, cell++, c.CompClass);
        if (g.Condensed[8])
            model.SetCell(row, cell++, FixedToStr(CompetitorSeedPoints(c), 0, 2));
        if (result || withRank)
            model.SetCell(row, cell++, RunResultText(c, 1).trimmed());
        if (two && withRank) {
            const int rank = RankInRun(c, k, 1);
            model.SetCell(row, cell++,
                          rank >= 1 ? QStringLiteral(" (") + QString::number(rank) + QLatin1Char(')') : QString());
        }
    };
    auto kept = [&](int k) { return k <= fini && KeptForRunTwo(half.Comps[k], in); };
    for (int k = start; k <= fini;) {
        const int rows = g.TopGraphic && k == start ? 41 : 45;
        for (int i = 0; i < rows; ++i) {
            const int row = model.NewRow(1);
            if (kept(k))
                entry(row, 1, k);
            for (int group = 1; group < columns; ++group)
                if (kept(k + group * rows))
                    entry(row, firsts[group] + 1, k + group * rows);
            ++k;
        }
        k += (columns - 1) * rows;
    }
    engine.AddReportFooter(9, 9);
}
}  // namespace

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
        const int qualifying = half.NonComp.Header.NumQual2ndRun;
        if (qualifying <= 0)
            return;
        // By rank, not by place in the list: the reversal has already moved
        // the fastest down, and a rank shared by a tie keeps all its members.
        for (int k = std::max(start, 1); k <= fini && k <= half.NumberComps; ++k) {
            CompetitorType& c = half.Comps[k];
            if (RunStatus(c, 1) == StatusTime && RunStatus(c, 2) == 0 && RankInRun(c, k, 1) > qualifying)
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
        ClearPreview();
        bool includeClub = false;
        if (AnyClubQuota(half, start, fini)) {
            const PromptAnswer a = Prompt().ConfirmYesNoCancel(L(QStringLiteral("Include Club/Quota")));
            if (a == PromptAnswer::Cancel)
                return false;
            includeClub = a == PromptAnswer::Yes;
        }
        const bool teamMode = AskTeamSeeding(sortFirst);
        int reversed = 0;
        if (sortFirst) {
            SecondRunOrdering o;
            o.NonFinishers = includeDnfDq;
            o.Keep = {true, true, includeDNS};
            o.TeamSeeding = teamMode;
            reversed = PutInSecondRunOrder(*this, start, fini, o);
        }
        const HeaderDataType& h = half.NonComp.Header;
        const bool national = h.RaceLevel == QLatin1Char('U');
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
        const Included in{includeDnfDq, includeDnfDq, includeDNS};
        for (int k = start; k <= fini; ++k) {
            const CompetitorType& c = half.Comps[k];
            if (!KeptForRunTwo(c, in))
                continue;
            if (++linesOnPage > 42) {
                if (pageNumber == 1)
                    AddBlankLines(1);
                AddReportFooter(5, pageNumber);
                ++pageNumber;
                AddPageTitle();
                columnHeader();
                linesOnPage = 1;
            }
            QString line = IntRight(k, 3) + PadLeft(c.Bib, 5) + QStringLiteral("  ");
            if (national) {
                line += PadRight(c.Name, includeClub ? 27 : 33) + QLatin1Char(' ') + PadRight(ClassText(c), 3) +
                        PadLeft(c.Team, 5);
                if (includeClub)
                    line += QLatin1Char('/') + PadRight(c.ClubQuota, 5);
                line += c.YearOfBirth == 0 ? Spaces(3) : QLatin1Char('/') + ZeroPadInt(c.YearOfBirth % 100, 2);
                line += RunStatus(c, 1) == StatusTime ? FormatMilliseconds(GetRunTime(c, 1), 9) : Spaces(9);
                if (teamMode && c.TeamTimeValid == 1 && c.Team != lastTeam) {
                    lastTeam = c.Team;
                    line += QStringLiteral("   ______ ") + FormatMilliseconds(c.TeamTime, 7);
                } else
                    line += QStringLiteral("   ______  ______");
            } else {
                line += PadRight(c.Name, includeClub ? 35 : 40) + PadLeft(c.Team, 5);
                line += includeClub ? QLatin1Char('/') + PadRight(c.ClubQuota, 5) : QStringLiteral(" ");
                line += QLatin1Char(' ') + FormatMinutesSeconds(GetRunTime(c, 1)) + QStringLiteral("   ______  ______");
            }
            AddReportLine(line);
        }
        while (linesOnPage < 42) {
            AddReportLine(QString());
            ++linesOnPage;
        }
        AddReportFooter(5, pageNumber);
    }
    LOG_CATCH(Unit, 1401)
    return true;
}

bool PrintReport::SecondRunStartListCondensed(int start, int fini, bool sortFirst, bool includeDnfDq, bool includeDNS)
{
    try {
        CondensedOptionsChoices& o = ctx_.CondensedOptions;
        o.FirstRunResultVisible = true;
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
        int teamWidth = 5;
        for (int k = start; k <= fini; ++k)
            if (half.Comps[k].Team.size() > 4)
                teamWidth = 6;
        int nameWidth = 23;
        if (o.Class)
            nameWidth -= 4;
        if (o.YearOfBirth)
            nameWidth -= 5;
        if (o.Team)
            nameWidth -= teamWidth;
        if (o.ClubQuota)
            nameWidth -= 6;
        if (o.SeedPoints)
            nameWidth -= 7;
        // Without the run-1 failures the list ends with the last finisher;
        // this also leaves off DNS competitors at the end of the list, with
        // or without includeDNS.
        if (!includeDnfDq)
            while (fini >= start && RunStatus(half.Comps[fini], 1) != StatusTime)
                --fini;
        while (fini >= start && RunStatus(half.Comps[fini], 2) == StatusDNQ)
            --fini;
        const Included in{includeDnfDq, includeDnfDq, includeDNS};
        // An entry is 40 characters; fields that leave the run-1 result no
        // room cut it, so the right entry stays in column 41.
        auto entry = [&](int k, bool right) {
            const CompetitorType& c = half.Comps[k];
            QString e = IntRight(k, 3) + PadLeft(c.Bib, 4) + SnowSeedMark(c);
            if (o.Class)
                e += PadRight(ClassText(c), 4);
            if (o.YearOfBirth)
                e += IntRight(c.YearOfBirth, 4) + QLatin1Char(' ');
            if (o.Team)
                e += PadRight(c.Team, teamWidth);
            if (o.ClubQuota)
                e += PadRight(c.ClubQuota, 6);
            if (o.SeedPoints)
                e += FixedToStr(CompetitorSeedPoints(c), 6, 2) + QLatin1Char(' ');
            const QString r = RunResultText(c, 1).trimmed();
            const int len = int(r.size());
            if (right)
                e += PadRight(c.Name, nameWidth + 8 - len) + QLatin1Char(' ') + r;
            else
                e += PadRight(c.Name, nameWidth + 7 - len) + QLatin1Char(' ') + r + QLatin1Char(' ');
            return e.left(40);
        };
        auto kept = [&](int k) { return k <= fini && KeptForRunTwo(half.Comps[k], in); };
        for (int k = start; k <= fini; k += 55) {
            AddCondensedStartListHeader(2);
            for (int i = 0; i < 55; ++i) {
                const bool left = kept(k + i);
                const bool right = kept(k + i + 55);
                QString line;
                if (left)
                    line += entry(k + i, false);
                if (right)
                    line += (left ? QString() : Spaces(40)) + entry(k + i + 55, true);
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
        const bool teamMode = AskTeamSeeding(sortFirst);
        GraphicsReportType = QStringLiteral("START LIST");
        model_.ClearReportStyles();
        model_.ClearReportData();
        model_.SetHeaderField(QStringLiteral("RunNumEdit"), L(QStringLiteral("RUN 2")), true);
        AddPageTitle();
        MakeReportHeader(QString());
        int item = 0;
        int left = 40;
        model_.SetField(item, left, 20, 20, false, QLatin1Char('R'), QLatin1Char(' ') + L(QStringLiteral("St #")));
        model_.SetField(item, left, 20, 10, true, QLatin1Char('R'), QLatin1Char(' ') + L(QStringLiteral("Bib")));
        model_.SetField(item, left, 210, 5, true, QLatin1Char('L'), L(QStringLiteral("Name")));
        model_.SetField(item, left, 30, 20, false, QLatin1Char('R'), QStringLiteral("  ") + L(QStringLiteral("YB")));
        model_.SetField(item, left, 50, 10, false, QLatin1Char('L'),
                        L(para ? QStringLiteral("SpCl") : QStringLiteral("Club")));
        model_.SetField(item, left, 40, 0, false, QLatin1Char('L'), L(QStringLiteral("NAT")));
        model_.SetField(item, left, 50, 40, false, QLatin1Char('R'), L(QStringLiteral("1st Run")));
        model_.SetField(item, left, 50, 0, false, QLatin1Char('R'), L(QStringLiteral("2nd Run")));
        model_.SetField(item, left, 50, 0, false, QLatin1Char('R'), L(QStringLiteral("Total")));
        model_.SetReportStyle(1);
        if (para)
            SaveParaStyles(model_);
        GraphicsSetForerunnersAndCourseConditions();
        model_.SetHeaderField(QStringLiteral("LegendEdit"), StartListLegend(), true);
        if (sortFirst) {
            SecondRunOrdering o;
            o.NonFinishers = in.Any();
            o.Keep = in;
            o.ParaFinishersOnly = para;
            o.TeamSeeding = teamMode;
            PutInSecondRunOrder(*this, start, fini, o);
        }
        QString lastTeam = NoTeamYet;
        int lastGroup = -1;
        for (int k = start; k <= fini; ++k) {
            const CompetitorType& c = half.Comps[k];
            if (!KeptForRunTwo(c, in))
                continue;
            if (para)
                ParaGroupRows(model_, c, lastGroup);
            const int row = model_.NewRow(1);
            model_.SetCell(row, 1, QString::number(k));
            model_.SetCell(row, 2, c.Bib);
            model_.SetCell(row, 3, c.Name);
            model_.SetCell(row, 4, IntRightOrBlank(c.YearOfBirth, 0));
            model_.SetCell(row, 5, para ? c.ParaClass : c.ClubQuota);
            model_.SetCell(row, 6, c.Team);
            if (RunStatus(c, 1) == StatusTime)
                model_.SetCell(row, 7, TrimmedTime(GetRunTime(c, 1)));
            if (teamMode && c.TeamTimeValid == 1 && c.Team != lastTeam) {
                lastTeam = c.Team;
                model_.SetCell(row, 9, FormatMilliseconds(c.TeamTime, 7).trimmed());
            }
            if (para)
                GuideRow(model_, c);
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
        model_.SetField(item, left, 20, 20, false, QLatin1Char('R'), QLatin1Char(' ') + L(QStringLiteral("St #")));
        model_.SetField(item, left, 20, 10, true, QLatin1Char('R'), QLatin1Char(' ') + L(QStringLiteral("Bib")));
        model_.SetField(item, left, 180, 5, true, QLatin1Char('L'), L(QStringLiteral("Name")));
        model_.SetField(item, left, 30, 20, false, QLatin1Char('R'), QStringLiteral("  ") + L(QStringLiteral("YB")));
        model_.SetField(item, left, 50, 10, false, QLatin1Char('L'),
                        L(para ? QStringLiteral("SpCl") : QStringLiteral("Club")));
        model_.SetField(item, left, 40, 0, false, QLatin1Char('L'), L(QStringLiteral("NAT")));
        model_.SetField(item, left, 50, 5, false, QLatin1Char('R'), Spaces(6) + L(QStringLiteral("Run 1")));
        model_.SetField(item, left, 50, 5, false, QLatin1Char('R'), Spaces(6) + L(QStringLiteral("Run 2")));
        model_.SetField(item, left, 60, 0, false, QLatin1Char('R'), Spaces(6) + QStringLiteral("R1 + R2"));
        model_.SetField(item, left, 50, 0, false, QLatin1Char('R'), Spaces(6) + L(QStringLiteral("Run 3")));
        model_.SetReportStyle(1);
        if (para)
            SaveParaStyles(model_);
        model_.SetHeaderField(QStringLiteral("LegendEdit"), StartListLegend(), true);
        if (start >= 1 && start <= fini && fini <= MaxCompetitors && fini <= half.NumberComps) {
            if (sortFirst)
                SortBibboRuns1And2(start, fini, h.NumToReverse);
            int lastGroup = -1;
            for (int k = start; k <= fini; ++k) {
                const CompetitorType& c = half.Comps[k];
                if (!KeptForRunThree(c, in))
                    continue;
                if (para)
                    ParaGroupRows(model_, c, lastGroup);
                const int row = model_.NewRow(1);
                model_.SetCell(row, 1, QString::number(k));
                model_.SetCell(row, 2, c.Bib);
                model_.SetCell(row, 3, c.Name);
                model_.SetCell(row, 4, IntRightOrBlank(c.YearOfBirth, 0));
                model_.SetCell(row, 5, para ? c.ParaClass : c.ClubQuota);
                model_.SetCell(row, 6, c.Team);
                model_.SetCell(row, 7, RunCell(c, 1));
                model_.SetCell(row, 8, RunCell(c, 2));
                model_.SetCell(row, 9, RunsOneAndTwoTime(c, 1));
                if (para)
                    GuideRow(model_, c);
            }
        }
        AddReportFooter(9, 9);
    }
    LOG_CATCH(Unit, 1404)
}

void PrintReport::GraphicsCondensedStartListRun2(int start, int fini, bool sortFirst)
{
    try {
        CondensedRunTwo(*this, start, fini, sortFirst, 2);
    }
    LOG_CATCH(Unit, 1405)
}

void PrintReport::GraphicsCondensedStartListRun2_3column(int start, int fini, bool sortFirst)
{
    try {
        CondensedRunTwo(*this, start, fini, sortFirst, 3);
    }
    LOG_CATCH(Unit, 1406)
}

void PrintReport::GraphicsCondensedStartListRun3(int start, int fini, bool sortFirst)
{
    try {
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        if (h.NumRuns != 3 || (model_.CondensedNum != 3 && model_.CondensedNum != 4))
            return;
        const GraphicWindowChoices& g = ctx_.GraphicWindow;
        const int selected = NumCondensedSelected(g);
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
        const int date = RaceDateCode(h);
        model_.SetHeaderField(QStringLiteral("DateEdit"),
                              L(FormatDateCode(date, 7)) + QLatin1Char(' ') + FormatDateCode(date, 5) +
                                  QLatin1Char(' ') + L(QStringLiteral("Start Time")) + QLatin1Char(' ') +
                                  StartTimeText(half.NonComp.RunData[3].StartTime),
                              true);
        const int columns = model_.CondensedNum == 3 ? 2 : 3;
        const bool two = columns == 2;
        const bool result = RunResultBox(g);
        const int cellsPerColumn = selected + 2;
        int item = 0;
        for (int t = 0; t < columns; ++t) {
            int left = two ? 330 * t + 40 : 220 * t + 40;
            const int nameWidth = (two ? 140 : 125) - (result ? 15 : 0);
            if (g.Condensed[1])
                model_.SetField(item, left, 30, 10, false, QLatin1Char('R'),
                                QLatin1Char(' ') + L(QStringLiteral("St #")));
            model_.SetField(item, left, two ? 25 : 20, 10, true, QLatin1Char('R'), L(QStringLiteral("Bib")));
            model_.SetField(item, left, nameWidth, two ? 5 : 0, true, QLatin1Char('L'), L(QStringLiteral("Name")));
            if (g.Condensed[2])
                model_.SetField(item, left, 30, 10, false, QLatin1Char('R'),
                                QStringLiteral("  ") + L(QStringLiteral("YB")));
            if (g.Condensed[3])
                model_.SetField(item, left, 40, 0, false, QLatin1Char('L'), L(QStringLiteral("Club")));
            if (g.Condensed[4])
                model_.SetField(item, left, 40, 0, false, QLatin1Char('L'), L(QStringLiteral("NAT")));
            if (g.Condensed[5])
                model_.SetField(item, left, 40, 0, false, QLatin1Char('L'), L(QStringLiteral("Class")));
            if (g.Condensed[8])
                model_.SetField(item, left, 35, 5, false, QLatin1Char('R'), L(QStringLiteral("Points")));
            if (result)
                model_.SetField(item, left, 55, 0, false, QLatin1Char('R'), QStringLiteral("  R1+R2"));
        }
        model_.SetReportStyle(1);
        if (start >= 1 && start <= fini && fini <= MaxCompetitors && fini <= half.NumberComps) {
            if (sortFirst)
                SortBibboRuns1And2(start, fini, h.NumToReverse);
            QList<int> list;
            for (int k = start; k <= fini; ++k)
                if (KeptForRunThree(half.Comps[k], in))
                    list << k;
            const int n = int(list.size());
            const int firstPageRows = g.TopGraphic ? 41 : 45;
            if (CondensedRowsNeeded(n, columns, firstPageRows) > MaxReportRows) {
                LogError(Unit, 1407, QStringLiteral("Too many competitors for this condensed report."));
                return;
            }
            auto fill = [&](int row, int firstCell, int k) {
                const CompetitorType& c = half.Comps[k];
                int cell = firstCell;
                auto addNextCondensedCell = [&](const QString& text) { model_.SetCell(row, cell++, text); };
                if (g.Condensed[1])
                    addNextCondensedCell(QString::number(k - start + 1));
                addNextCondensedCell(c.Bib);
                addNextCondensedCell(c.Name);
                if (g.Condensed[2])
                    addNextCondensedCell(IntRightOrBlank(c.YearOfBirth, 0));
                if (g.Condensed[3])
                    addNextCondensedCell(c.ClubQuota);
                if (g.Condensed[4])
                    addNextCondensedCell(c.Team);
                if (g.Condensed[5])
                    addNextCondensedCell(c.CompClass);
                if (g.Condensed[8])
                    addNextCondensedCell(FixedToStr(CompetitorSeedPoints(c), 0, 2));
                if (result) {
                    QString text = RunsOneAndTwoTime(c, 1);
                    if (text.isEmpty()) {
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
            for (int p = 0; p < n;) {
                const int rows = p == 0 ? firstPageRows : 45;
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
