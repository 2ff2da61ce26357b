// The collegiate team scoring (the best three class "A" members of a team,
// ghost times for the missing ones) and the children's club scoring in
// French (per Custom 1 group, the average of each club's times within 150 %
// of the run's best). Both are 80-column text reports with their own page
// header and a 50-line page.
//
// Both sort the whole half: teams and groups are made from every slot, so
// sorting only the selected range would split a team or a group into pieces
// and list its members twice.

#include "reports/CollegiateAndClubScoring.h"

#include <algorithm>

#include "core/ErrorLog.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "scoring/Ranks.h"
#include "scoring/ReportOrderSnapshot.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"

namespace {
// Each report works out its scores first and then walks the sorted slots again to print them.
// USCSATeamScoring gets its teams from ComputeTeamScores, which also sorts the half and marks the
// competitors whose times counted; the printing reads both. LaurentienneKidsTeamReport sorts by
// Custom 1 and calls ComputeClubScores once per group, which sorts again inside that group. In
// both, ranking needs a list already sorted by total. A ScoringPage carries the line count and
// page number through the header and finish functions, which must be called in turn.
const QString Unit = QStringLiteral("Print");

// A page of either report: its line count and number, ended with blank
// lines up to line 50 and the footer.
struct ScoringPage {
    // Holds a reference to the report engine, so it must not outlive it. The number starts at 0
    // because PageLine raises it before printing, which makes the first page 1.
    explicit ScoringPage(PrintReport& e) : e(e) {}
    PrintReport& e;
    int count = 0;
    int number = 0;

    // 10 blanks, the race name centred in 60 and the page number.
    void PageLine()
    {
        ++number;
        e.AddReportLine(Spaces(10) + CenterText(CurrentHalf().NonComp.Header.RaceName, 60) + QStringLiteral("   Page ") +
                        QString::number(number));
    }
    // Leaves count as it is; the next page header sets it anew. A page that already stands at 51
    // gets no blank lines, just the footer.
    void Finish()
    {
        while (count < 50) {
            e.AddReportLine(QString());
            ++count;
        }
        e.AddReportFooter(0, number);
    }
};

QString RaceDateText() { return FormatDateCode(RaceDateCode(CurrentHalf().NonComp.Header), 2); }

// A 64-bit total printed as the Integer milliseconds of a time.
QString TotalText(int64_t ms, int width) { return FormatMilliseconds(static_cast<int32_t>(ms), width); }

void AddTeamScoringPageHeader(ScoringPage& page, int64_t ghostTime)
{
    try {
        page.PageLine();
        page.e.AddReportLine(QString());
        page.e.AddReportLine(CenterText(QStringLiteral("USCSA Team Scoring ") + RaceDateText(), 80));
        page.e.AddReportLine(QString());
        page.e.AddReportLine(
            CenterText(QStringLiteral("Best three 'A' team members's combined times make up the team's total time"), 80));
        page.e.AddReportLine(CenterText(
            QStringLiteral("If needed ghost times of ") + TotalText(ghostTime, 7) + QStringLiteral(" will be used."), 80));
        page.e.AddReportLine(QString());
        // The seven lines added above. The count is assigned rather than raised, which is what
        // starts a new page's count after Finish.
        page.count = 7;
    }
    LOG_CATCH(Unit, 8351)
}

void FinishTeamScoringPage(ScoringPage& page)
{
    try {
        page.Finish();
    }
    LOG_CATCH(Unit, 8352)
}

void AddClubScoringPageHeader(ScoringPage& page)
{
    try {
        page.PageLine();
        page.e.AddReportLine(QString());
        page.e.AddReportLine(CenterText(QStringLiteral("DLS Club Scoring/DLS Résultats par Équipe ") + RaceDateText(), 80));
        page.e.AddReportLine(QString());
        // The four lines added above; a line added to this header must be counted here too.
        page.count = 4;
    }
    LOG_CATCH(Unit, 8361)
}

void FinishClubScoringPage(ScoringPage& page)
{
    try {
        page.Finish();
    }
    LOG_CATCH(Unit, 8362)
}

// "+" for a time of the run that counted for its club.
bool CountsForClub(const CompetitorType& c, int run, int limit)
{
    // A time of 0 is no time and does not count; a time equal to the limit does. Scoring and
    // printing both use this test, so the plus signs match the times in the average.
    const int ms = RunResultMs(c, run);
    return ms != 0 && ms <= limit;
}
}  // namespace

// ---------------------------------------------------------------- collegiate scores

void SortTeamsByTotal(QList<TeamType>& teams)
{
    try {
        // A stable sort keeps teams with equal totals in the order in which they were collected,
        // which is that of SortByTeam.
        std::stable_sort(teams.begin(), teams.end(),
                         [](const TeamType& a, const TeamType& b) { return a.Total < b.Total; });
    }
    LOG_CATCH(Unit, 8353)
}

// Expects the list sorted by total, since it compares a team with the one before it. Totals of
// 180000, 185000, 185000 and 190000 give ranks 1, 2, 2 and 4.
void RankTeams(QList<TeamType>& teams)
{
    try {
        for (qsizetype i = 0; i < teams.size(); ++i)
            teams[i].Rank = (i > 0 && teams[i].Total == teams[i - 1].Total) ? teams[i - 1].Rank : int(i) + 1;
    }
    LOG_CATCH(Unit, 8354)
}

// Collects the teams in one pass over the sorted slots and fills the gaps with ghost times in a
// second one, because the ghost time depends on the slowest counting time of all teams. After an
// exception the caller gets what was collected so far.
TeamScores ComputeTeamScores()
{
    TeamScores scores;
    try {
        SexType& half = CurrentHalf();
        const int n = half.NumberComps;
        // A one-run race is scored by run 1, any other by the combined result, which has the run
        // number 9999.
        const int code = half.NonComp.Header.NumRuns == 1 ? 1 : 9999;
        // The time sort comes first and the team sort second, so that a team's slots stand
        // together. Taking the first three as the best three relies on the team sort keeping the
        // time order inside a team.
        SortByRun(code, 1, n, true);
        SortByTeam(1, n, true);
        int64_t slowest = 0;
        int worstPlace = 0;
        for (int k = 1; k <= n; ++k) {
            CompetitorType& c = half.Comps[k];
            // Cleared for everyone, so that a mark from an earlier scoring does not put a star on
            // the printout.
            c.USCSACounts = false;
            // The test for slot 1 comes first, which avoids reading slot 0 and makes sure that a
            // team exists before last() is used below.
            if (k == 1 || c.Team != half.Comps[k - 1].Team) {
                TeamType team;
                team.TeamName = c.Team;
                scores.Teams.append(team);
            }
            TeamType& team = scores.Teams.last();
            const int ms = RunResultMs(c, code);
            // Taken from everyone with a time, not just the members who count, so a missing member
            // is placed behind the whole field.
            if (ms > 0)
                worstPlace = std::max(worstPlace, RankInRun(c, k, code));
            if (c.USCSAClass == QLatin1String("A") && ms > 0 && team.NumUsed < 3) {
                c.USCSACounts = true;
                ++team.NumUsed;
                team.Total += ms;
                team.PlacePoints += RankInClass(c, k, code);
                slowest = std::max<int64_t>(slowest, ms);
            }
        }
        // Multiplying before dividing keeps the whole milliseconds: a slowest time of 125333 gives
        // 13786630 and then 137866. If nobody counted, the ghost time is 0.
        scores.GhostTime = slowest * 110 / 100;
        for (TeamType& team : scores.Teams)
            for (int missing = team.NumUsed; missing < 3; ++missing) {
                // A team with one counting member gets two ghost times. If the worst place of the
                // field is 48, it also gets 49 place points twice, 98 in all.
                team.Total += scores.GhostTime;
                team.PlacePoints += worstPlace + 1;
            }
        SortTeamsByTotal(scores.Teams);
        RankTeams(scores.Teams);
    }
    LOG_CATCH(Unit, 8355)
    return scores;
}

void PrintReport::USCSATeamScoring(int, int)
{
    try {
        TReportOrderSnapshot snapshot(IsThreeRunSlalom());
        ClearPreview();
        // This must run before any printing: it leaves the slots in team order, sets the marks for
        // the stars and supplies the ghost time that the page header shows.
        const TeamScores scores = ComputeTeamScores();
        const SexType& half = CurrentHalf();
        const bool threeRun = IsThreeRunSlalom();
        ScoringPage page(*this);
        AddTeamScoringPageHeader(page, scores.GhostTime);
        for (const TeamType& team : scores.Teams) {
            if (page.count > 42) {
                FinishTeamScoringPage(page);
                AddTeamScoringPageHeader(page, scores.GhostTime);
            }
            AddReportLine(QStringLiteral("Team : ") + team.TeamName);
            QString total = QStringLiteral("Total Time : ") + TotalText(team.Total, 8) + QStringLiteral("   Rank : ") +
                            QString::number(team.Rank);
            // Three counting members add no note, two add the singular wording, and one or none
            // print 2 or 3 ghost times.
            if (team.NumUsed == 2)
                total += QStringLiteral("   1 Ghost Time Used");
            else if (team.NumUsed < 2)
                total += QStringLiteral("   ") + QString::number(3 - team.NumUsed) + QStringLiteral(" Ghost Times Used");
            total += QStringLiteral("   ") + QString::number(team.PlacePoints) + QStringLiteral(" Place Points");
            AddReportLine(total);
            AddReportLine(threeRun
                              ? QStringLiteral(" Bib Class     Name                   Run 1        Run 2        Run 3")
                              : QStringLiteral(
                                    " Bib Class     Name                   Run 1        Run 2      Combined      Used"));
            AddReportLine(RepeatChar(QLatin1Char('_'), 80));
            page.count += 4;
            // The teams are now in order of their totals while the slots are still in team order,
            // so a team's members are found by name over the whole half.
            for (int k = 1; k <= half.NumberComps; ++k) {
                const CompetitorType& c = half.Comps[k];
                if (c.Team != team.TeamName)
                    continue;
                QString line = PadLeft(c.Bib, 4) + QLatin1Char(' ') + PadRight(c.USCSAClass, 5) + QLatin1Char(' ') +
                               PadRight(c.Name, 23) + QLatin1Char(' ') + PadRight(RunResultWithRankText(c, 1), 13) +
                               PadRight(RunResultWithRankText(c, 2), 13);
                // With three runs a competitor takes two lines. The page check comes after the
                // second one, so the pair is never split between pages.
                if (threeRun) {
                    line += PadRight(RunResultWithRankText(c, 3), 13);
                    AddReportLine(line);
                    ++page.count;
                    line = Spaces(5) + PadLeft(c.Bib, 4) + Spaces(2) + Language(QStringLiteral("Combined")) +
                           QStringLiteral(": ");
                }
                line += PadRight(RunResultWithRankText(c, 9999), 13);
                const int classRank = RankInClass(c, k, 9999);
                line += classRank > 0 ? PadRight(QLatin1Char('(') + QString::number(classRank) + QLatin1Char(')'), 4)
                                      : Spaces(4);
                if (c.USCSACounts)
                    line += QLatin1Char('*');
                AddReportLine(line);
                ++page.count;
                // Checked after the line is written, so a page can reach 51 before it is closed.
                // The members then go on under a new page header without the team heading.
                if (page.count > 50) {
                    FinishTeamScoringPage(page);
                    AddTeamScoringPageHeader(page, scores.GhostTime);
                }
            }
            AddReportLine(QString());
            ++page.count;
        }
        FinishTeamScoringPage(page);
    }
    LOG_CATCH(Unit, 8356)
}

// ---------------------------------------------------------------- club scores

void SortClubsByTotal(QList<ClubQuotaType>& clubs, int index)
{
    try {
        // The index picks run 1, run 2 or, with 3, the sum of both. NoClubResult is larger than
        // the times compared with it, so clubs without a result move to the end.
        std::stable_sort(clubs.begin(), clubs.end(), [index](const ClubQuotaType& a, const ClubQuotaType& b) {
            return a.Total[index] < b.Total[index];
        });
    }
    LOG_CATCH(Unit, 8363)
}

// Needs SortClubsByTotal with the same index just before it. A club without a result gets rank 0,
// which the report reads as not ranked; as those clubs stand last, they take no place from the
// others.
void RankClubs(QList<ClubQuotaType>& clubs, int index)
{
    try {
        for (qsizetype i = 0; i < clubs.size(); ++i) {
            ClubQuotaType& club = clubs[i];
            if (club.Total[index] == NoClubResult)
                club.Rank[index] = 0;
            else if (i > 0 && club.Total[index] == clubs[i - 1].Total[index])
                club.Rank[index] = clubs[i - 1].Rank[index];
            else
                club.Rank[index] = int(i) + 1;
        }
    }
    LOG_CATCH(Unit, 8364)
}

ClubScores ComputeClubScores(int first, int last)
{
    ClubScores scores;
    // Starting at NoClubResult lets the first real time become the best one, and the value stays
    // as the sign that nobody in the group had a time in that run.
    scores.Best.Fill(NoClubResult);
    scores.Limit.Fill(NoClubResult);
    try {
        // The club sort must come second, since the loop below starts a club wherever ClubQuota
        // changes from one slot to the next.
        SortByBib(first, last, true);
        SortByClubQuota(first, last, true);
        const SexType& half = CurrentHalf();
        QList<int64_t> sums;  // the times of the run being scored, per club
        for (int run = 1; run <= 2; ++run) {
            for (int k = first; k <= last; ++k) {
                if (k < 1 || k > MaxCompetitors)
                    continue;
                const int ms = RunResultMs(half.Comps[k], run);
                if (ms > 0 && ms < scores.Best[run])
                    scores.Best[run] = ms;
            }
            // The product is made in 64 bits so that it cannot overflow. A best time of 40001
            // gives 120003 and, halved, 60001: a time of 60001 still counts and 60002 does not.
            if (scores.Best[run] != NoClubResult)
                scores.Limit[run] = int(int64_t{3} * scores.Best[run] / 2);
            const int limit = scores.Limit[run];

            // Clubs are matched by position: the second change of club in run 2 is the same club
            // as in run 1. That holds because the slots are not sorted between the runs and the
            // club list is sorted only after both.
            int clubCount = 0;
            // Sets the sums back to 0 for the new run and keeps their number, so sums stays
            // parallel to the club list; both grow together below.
            sums.fill(0);
            for (int k = first; k <= last; ++k) {
                const CompetitorType& c = half.Comps[k];
                if (k == first || c.ClubQuota != half.Comps[k - 1].ClubQuota) {
                    // One club too many ends the whole computation here, before this run's
                    // averages and before any rank.
                    if (clubCount == MaxClubQuotas) {
                        LogError(Unit, 8365, QStringLiteral("NumClubQuotas exceeded array bounds."));
                        return scores;
                    }
                    ++clubCount;
                    // True in run 1 only; in run 2 the clubs are already there and are counted
                    // through again.
                    if (clubCount > scores.Clubs.size()) {
                        ClubQuotaType club;
                        club.ClubQuotaName = c.ClubQuota;
                        scores.Clubs.append(club);
                        sums.append(0);
                    }
                }
                if (CountsForClub(c, run, limit)) {
                    ClubQuotaType& club = scores.Clubs[clubCount - 1];
                    ++club.NumUsed[run];
                    sums[clubCount - 1] += RunResultMs(c, run);
                }
            }
            for (qsizetype i = 0; i < scores.Clubs.size(); ++i) {
                ClubQuotaType& club = scores.Clubs[i];
                // At least three counting times are needed, which also rules out a division by
                // zero. The average drops the fraction: 50000, 52000 and 53000 add up to 155000
                // and give 51666.
                club.Total[run] = club.NumUsed[run] < 3 ? NoClubResult : int(sums[i] / club.NumUsed[run]);
            }
        }
        // The total is the sum of the two averages and needs both; adding NoClubResult as if it
        // were a time would give a false total.
        for (ClubQuotaType& club : scores.Clubs)
            club.Total[3] = (club.Total[1] == NoClubResult || club.Total[2] == NoClubResult)
                                ? NoClubResult
                                : int(int64_t{club.Total[1]} + club.Total[2]);
        // Every pass sorts the list anew, but the ranks stay stored in the clubs. Index 3 must
        // come last, because the report prints the clubs in the order that this loop leaves.
        for (int index = 1; index <= 3; ++index) {
            SortClubsByTotal(scores.Clubs, index);
            RankClubs(scores.Clubs, index);
        }
    }
    LOG_CATCH(Unit, 8366)
    return scores;
}

void PrintReport::LaurentienneKidsTeamReport(int, int)
{
    try {
        ClearPreview();
        ScoringPage page(*this);
        AddClubScoringPageHeader(page);
        SexType& half = CurrentHalf();
        const int n = half.NumberComps;
        // Brings each group's slots together, which the search for the end of a group below
        // depends on.
        SortByCustom(1, n, 1, false, true);
        int first = 1;
        while (first <= n) {
            int last = first;
            // The test against n comes first, so the slot after the last one is not read.
            while (last < n && half.Comps[last + 1].Custom[1] == half.Comps[first].Custom[1])
                ++last;
            const QString group = half.Comps[first].Custom[1];
            // Sorts the slots from first to last and no others, so the limits of this group and
            // the groups after it stay valid.
            const ClubScores scores = ComputeClubScores(first, last);
            AddReportLine(group);
            for (int run = 1; run <= 2; ++run) {
                const QString r = QString::number(run);
                if (scores.Best[run] == NoClubResult)
                    AddReportLine(QStringLiteral("Meilleur Temps ") + r + QStringLiteral(" =   NA    150% Time =   NA"));
                else
                    AddReportLine(QStringLiteral("Meilleur Temps ") + r + QStringLiteral(" = ") +
                                  TrimText(FormatMilliseconds(scores.Best[run], 8)) + QStringLiteral("   150% Time = ") +
                                  TrimText(FormatMilliseconds(scores.Limit[run], 8)));
            }
            AddReportLine(QString());
            page.count += 4;
            for (const ClubQuotaType& club : scores.Clubs) {
                if (page.count > 42) {
                    FinishClubScoringPage(page);
                    AddClubScoringPageHeader(page);
                }
                AddReportLine(group + QStringLiteral("   Équipe : ") + club.ClubQuotaName);
                // An average is printed for a run with at least three counting times, the same
                // minimum as in the scoring. The number of these lines varies from 0 to 2, so they
                // are counted here and not in the fixed four below.
                for (int run = 1; run <= 2; ++run)
                    if (club.NumUsed[run] >= 3) {
                        AddReportLine(QStringLiteral("Nombre de temps valide ,manche ") + QString::number(run) +
                                      QStringLiteral(" : ") + IntRight(club.NumUsed[run], 3) +
                                      QStringLiteral("   Temps moyen : ") + FormatMilliseconds(club.Total[run], 8) +
                                      QStringLiteral("   Rang : ") + QString::number(club.Rank[run]));
                        ++page.count;
                    }
                if (club.Rank[3] == 0)
                    AddReportLine(
                        QStringLiteral("Team requirement not met. Must have 3 competitors with a time in each race"));
                else
                    AddReportLine(Spaces(40) + QStringLiteral("Temps total : ") + FormatMilliseconds(club.Total[3], 8) +
                                  QStringLiteral("   Rang : ") + QString::number(club.Rank[3]));
                AddReportLine(QStringLiteral("Dos  Cat.    Nom-Prenom                 Manc 1    Calc       Manc 2    Calc"));
                AddReportLine(RepeatChar(QLatin1Char('_'), 75));
                page.count += 4;
                // The club list is in order of totals and the slots are in club order, so the
                // members are matched by name, within this group alone because a club can appear
                // in several groups.
                for (int k = first; k <= last; ++k) {
                    const CompetitorType& c = half.Comps[k];
                    if (c.ClubQuota != club.ClubQuotaName)
                        continue;
                    AddReportLine(PadLeft(c.Bib, 4) + QLatin1Char(' ') + PadRight(c.CompClass, 5) + QLatin1Char(' ') +
                                  PadRight(c.Name, 25) + QLatin1Char(' ') + PadRight(RunResultWithRankText(c, 1), 15) +
                                  (CountsForClub(c, 1, scores.Limit[1]) ? QLatin1Char('+') : QLatin1Char(' ')) +
                                  Spaces(5) + PadRight(RunResultWithRankText(c, 2), 15) +
                                  (CountsForClub(c, 2, scores.Limit[2]) ? QLatin1Char('+') : QLatin1Char(' ')));
                    ++page.count;
                    if (page.count > 50) {
                        FinishClubScoringPage(page);
                        AddClubScoringPageHeader(page);
                    }
                }
                AddReportLine(QString());
                ++page.count;
            }
            first = last + 1;
        }
        // Closes the page still open after the last group; with no competitors this gives a single
        // page of header and footer.
        FinishClubScoringPage(page);
    }
    LOG_CATCH(Unit, 8367)
}
