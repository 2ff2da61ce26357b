// The graphic team scoring: the competitors of a range score points by their
// place, the members sharing a team key form a team whose best members make
// its total, and the teams are listed in rank order after a summary of the
// first six.

#include <QHash>
#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "reports/PrintReport.h"
#include "reports/ReportWording.h"
#include "reports/TeamScoringSteps.h"
#include "scoring/Ranks.h"
#include "scoring/ReportOrderSnapshot.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"

namespace {
// Scores competitors by place, groups them into teams and prints the ranked teams with their
// members. Four step functions do the arithmetic on plain vectors, while the report method sorts
// Comps, feeds them and copies their answers back. It sorts three times: by result for the points,
// by team to form the teams, and by team rank to print. Values that must survive a sort are stored
// in the competitor, because a position means something else afterwards. The performance flag runs
// through the steps and reverses what is better: high points there, low points in the
// participation format.
const QString Unit = QStringLiteral("Print");
QString L(const QString& s) { return Language(s); }
}  // namespace

// ---------------------------------------------------------------- steps

int WorldCupPoints(int place)
{
    // Places count from 1, so place 2 reads table[1] and gives 80. The range test keeps 0 and
    // places beyond the table from reading outside it; they earn 0.
    static const int table[WorldCupPlaces] = {100, 80, 60, 50, 45, 40, 36, 32, 29, 26, 24, 22, 20, 18, 16,
                                              15,  14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1};
    return place >= 1 && place <= WorldCupPlaces ? table[place - 1] : 0;
}

// Expects results sorted best first, with the zeros for no finish at the end. For 61000, 61500,
// 61500, 62000, 0, 0, the participation format gives 1, 2, 2, 4, 5, 5 and the performance format
// 100, 80, 80, 50, 0, 0.
std::vector<int> TeamPlacePoints(const std::vector<int>& resultsInOrder, bool performance)
{
    std::vector<int> points(resultsInOrder.size(), 0);
    int finishers = 0;
    int place = 0;
    int previous = 0;
    for (size_t i = 0; i < resultsInOrder.size(); ++i) {
        const int result = resultsInOrder[i];
        if (result == 0) {
            // Non-finishers share one place after the last finisher. The finisher count is
            // complete at this point just because the zeros come last.
            if (!performance)
                points[i] = finishers + 1;
            continue;
        }
        ++finishers;
        // Equal results keep the earlier place, and the next different one takes the number of
        // finishers so far. After two competitors in place 2 comes place 4.
        if (finishers == 1 || result != previous)
            place = finishers;
        previous = result;
        points[i] = performance ? WorldCupPoints(place) : place;
    }
    return points;
}

// Equal keys must be adjacent and members in results order, since a change of key opens a team and
// the first count members are taken as its best. TStart and TFini are indexes into keys from 0,
// not positions in Comps. Empty input gives no teams.
std::vector<TeamScoreType> FormTeams(const std::vector<QString>& keys, const std::vector<int>& points, int count,
                                     bool performance, std::vector<bool>& counts)
{
    std::vector<TeamScoreType> teams;
    counts.assign(keys.size(), false);
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        if (i == 0 || keys[static_cast<size_t>(i)] != keys[static_cast<size_t>(i - 1)]) {
            TeamScoreType t;
            t.TStart = i;
            t.TName = keys[static_cast<size_t>(i)];
            teams.push_back(t);
        }
        TeamScoreType& t = teams.back();
        t.TFini = i;
        // Members beyond count still extend the team through TFini, but add no points and do not
        // enter the tie-break list.
        if (i - t.TStart < count) {
            const int p = points[static_cast<size_t>(i)];
            t.MemberPoints.push_back(p);
            // In the performance format, a member without points is kept in MemberPoints but not
            // marked as used. In the participation format, a non-finisher's points count like the
            // others.
            if (!performance || p != 0) {
                t.Sum += p;
                counts[static_cast<size_t>(i)] = true;
            }
        }
    }
    for (TeamScoreType& t : teams) {
        // Size is judged by all members, finishers or not. With count 3, a participation team of
        // two with 1 and 4 points is incomplete and gets the special total, while its Sum stays 5
        // for CompareTeams. A performance team is never incomplete and keeps whatever it has
        // earned.
        t.Incomplete = !performance && t.TFini - t.TStart + 1 < count;
        t.TTot = t.Incomplete ? NotEnoughForTeamTotal : t.Sum;
    }
    return teams;
}

namespace {
// -1 when a ranks before b, 1 when after, 0 when equal.
int CompareTeams(const TeamScoreType& a, const TeamScoreType& b, bool performance)
{
    auto better = [performance](long long x, long long y) { return performance ? x > y : x < y; };
    // The tests run in order of weight, and a later one decides just when the earlier ones are
    // equal. Incomplete teams come after complete ones whatever their points, and among themselves
    // the larger team leads.
    if (a.Incomplete != b.Incomplete)
        return a.Incomplete ? 1 : -1;
    if (a.Incomplete && a.MemberPoints.size() != b.MemberPoints.size())
        return a.MemberPoints.size() > b.MemberPoints.size() ? -1 : 1;
    if (a.Sum != b.Sum)
        return better(a.Sum, b.Sum) ? -1 : 1;
    // Equal sums are split by comparing members from the best down. In the performance format,
    // (100, 60) beats (80, 80); in the participation format, (1, 4, 5) beats (2, 3, 5).
    const size_t n = std::max(a.MemberPoints.size(), b.MemberPoints.size());
    for (size_t k = 0; k < n; ++k) {
        const bool hasA = k < a.MemberPoints.size();
        const bool hasB = k < b.MemberPoints.size();
        // A missing member counts as the worst there is: in the championship
        // format that is no points, so (100) and (100, 0, 0) are equal.
        if (hasA != hasB && !performance)
            return hasA ? -1 : 1;
        const long long pa = hasA ? a.MemberPoints[k] : 0;
        const long long pb = hasB ? b.MemberPoints[k] : 0;
        if (pa != pb)
            return better(pa, pb) ? -1 : 1;
    }
    return 0;
}
}  // namespace

// Writes TRank into the teams and returns their indexes in rank order. The teams themselves do not
// move, so indexes the caller holds stay valid.
std::vector<int> RankTeams(std::vector<TeamScoreType>& teams, bool performance)
{
    std::vector<int> order(teams.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort leaves fully equal teams in the order they came in, so the printed order of
    // a tie is repeatable.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return CompareTeams(teams[static_cast<size_t>(a)], teams[static_cast<size_t>(b)], performance) < 0;
    });
    int rank = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        // Ranks have no gaps, unlike the places of competitors: two teams tied for first are both
        // 1 and the next is 2. Comparing with the neighbour is enough because equal teams stand
        // together after the sort.
        if (k == 0 || CompareTeams(teams[static_cast<size_t>(order[k - 1])], teams[static_cast<size_t>(order[k])],
                                   performance) != 0)
            ++rank;
        teams[static_cast<size_t>(order[k])].TRank = rank;
    }
    return order;
}

// ---------------------------------------------------------------- the report

void PrintReport::GraphicsTeamScoringReport(int start, int fini)
{
    // Taken before the sorts below rearrange Comps. It is declared outside the try block, so it
    // lives until the method is left, also when an exception is thrown inside.
    const TReportOrderSnapshot snapshot(IsThreeRunSlalom());
    try {
        const TimePrecisionScope precision;
        // This is a copy, so the same choices apply from the first heading to the last row.
        // BasedOn counts up from a team of three: 0 means the best 3, 2 the best 5.
        const TeamScoringChoices options = TeamScoringOptions;
        const int count = options.BasedOn + 3;
        const bool performance = options.Format == 1;
        const bool byClub = options.TeamField == 1;
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        // The rows of an earlier report never stay behind, not even when the
        // range is refused.
        BeginGraphicList(QStringLiteral("TEAM SCORING"));
        // Positions run from 1 to NumberComps, and an empty range is refused too. The exception
        // skips all sorting and goes to the handler at the end.
        if (start < 1 || fini > half.NumberComps || start > fini)
            throw std::out_of_range("team scoring range outside the competitors");

        int item = 0;
        int left = 40;
        // Carries item and left through the whole series of headings, so the order of the calls
        // below decides the cell numbers that the rows use.
        auto field = [&](int width, int padding, bool bold, char justify, const QString& heading) {
            model_.SetField(item, left, width, padding, bold, QLatin1Char(justify), heading);
        };
        const QString two = QStringLiteral("  ");
        const QString six = QString(6, QLatin1Char(' '));
        const bool threeRuns = IsThreeRunSlalom();
        const int numRuns = h.NumRuns;
        // The three layouts have 10, 13 and 14 fields. The competitor rows further down choose by
        // the same tests in the same order, so a field added here needs its cell there.
        if (numRuns == 1) {
            field(20, 20, false, 'R', L(QStringLiteral("Rank")));
            field(20, 10, true, 'R', L(QStringLiteral("Bib")));
            field(150, 5, true, 'L', L(QStringLiteral("Name")));
            field(30, 10, false, 'R', two + L(QStringLiteral("YB")));
            field(30, 10, false, 'R', L(QStringLiteral("Class")));
            field(40, 0, false, 'L', L(QStringLiteral("Club")));
            field(40, 0, false, 'L', L(QStringLiteral("NAT")));
            field(50, 10, false, 'R', six + L(QStringLiteral("Time")));
            field(80, 0, true, 'R', two + L(QStringLiteral("Team Points")));
            field(20, 0, true, 'R', L(QStringLiteral("Used")));
        } else if (threeRuns) {
            field(20, 5, false, 'R', L(QStringLiteral("Rank")));
            field(20, 5, true, 'R', L(QStringLiteral("Bib")));
            field(110, 5, true, 'L', L(QStringLiteral("Name")));
            field(30, 5, false, 'R', L(QStringLiteral("YB")));
            field(30, 5, false, 'L', L(QStringLiteral("Class")));
            field(30, 5, false, 'L', L(QStringLiteral("Club")));
            field(25, 5, false, 'L', L(QStringLiteral("NAT")));
            field(55, 5, false, 'R', L(QStringLiteral("Run 1")));
            field(55, 5, false, 'R', L(QStringLiteral("Run 2")));
            field(55, 5, false, 'R', L(QStringLiteral("Run 3")));
            field(60, 5, false, 'R', L(QStringLiteral("Total")));
            field(65, 5, true, 'R', L(QStringLiteral("Team Points")));
            field(25, 0, true, 'R', L(QStringLiteral("Used")));
        } else {
            field(20, 10, false, 'R', L(QStringLiteral("Rank")));
            field(20, 5, true, 'R', QStringLiteral(" ") + L(QStringLiteral("Bib")));
            field(120, 5, true, 'L', L(QStringLiteral("Name")));
            field(30, 10, false, 'R', two + L(QStringLiteral("YB")));
            field(30, 10, false, 'R', L(QStringLiteral("Class")));
            field(45, 0, false, 'L', L(QStringLiteral("Club")));
            field(30, 0, false, 'L', L(QStringLiteral("NAT")));
            field(40, 0, false, 'R', six + L(QStringLiteral("Run 1")));
            // This field and the one after Run 2 have no heading; they hold the rank within the
            // run in brackets, cells 9 and 11.
            field(25, 0, false, 'R', QString());
            field(50, 0, false, 'R', six + L(QStringLiteral("Run 2")));
            field(25, 0, false, 'R', QString());
            field(60, 0, false, 'R', six + L(QStringLiteral("Total")));
            field(70, 0, true, 'R', two + L(QStringLiteral("Team Points")));
            field(20, 0, true, 'R', L(QStringLiteral("Used")));
        }
        model_.SetReportStyle(1);
        // Style 2 serves the summary and the team headings. Cell 1 takes the long text, and cells
        // 2 to 4 and 5 to 7 are two blocks of rank, team and total. The remaining cells are one
        // unit wide at 680, clear of both blocks.
        model_.SaveStyleItem(2, 1, 40, 460, true, QLatin1Char('L'));
        model_.SaveStyleItem(2, 2, 510, 20, false, QLatin1Char('L'));
        model_.SaveStyleItem(2, 3, 530, 30, false, QLatin1Char('L'));
        model_.SaveStyleItem(2, 4, 560, 25, false, QLatin1Char('R'));
        model_.SaveStyleItem(2, 5, 605, 20, false, QLatin1Char('L'));
        model_.SaveStyleItem(2, 6, 625, 30, false, QLatin1Char('L'));
        model_.SaveStyleItem(2, 7, 655, 25, false, QLatin1Char('R'));
        for (int i = 8; i <= ReportCellCount; ++i)
            model_.SaveStyleItem(2, i, 680, 1, true, QLatin1Char('L'));

        // Points by place in results order; the total of a competitor with
        // a run that is not a time (a DSQ that kept its time too) is 0, no
        // finish.
        for (int p = start; p <= fini; ++p) {
            // The marks of an earlier run of the report are cleared, and the team key is set now
            // because the second sort and the grouping depend on it.
            CompetitorType& c = half.Comps[p];
            c.TeamPoints = 0;
            c.CountsForTeam = false;
            c.ScoringTeam = byClub ? c.ClubQuota : c.Team;
        }
        SortForResults(start, fini);
        std::vector<int> results;
        for (int p = start; p <= fini; ++p)
            results.push_back(GetRunTime(half.Comps[p], 9999));
        const std::vector<int> points = TeamPlacePoints(results, performance);
        // Points match competitors by position just until the next sort, so they are stored in the
        // competitor here. With start 5, points[0] belongs to position 5.
        for (int p = start; p <= fini; ++p)
            half.Comps[p].TeamPoints = points[static_cast<size_t>(p - start)];

        // Teams, each with its members in results order.
        SortByScoringTeam(start, fini, true);
        std::vector<QString> keys;
        std::vector<int> teamOrderPoints;
        // Collected after the team sort, so that keys and points have the same order and i in
        // FormTeams stands for position start + i.
        for (int p = start; p <= fini; ++p) {
            keys.push_back(half.Comps[p].ScoringTeam);
            teamOrderPoints.push_back(half.Comps[p].TeamPoints);
        }
        std::vector<bool> counts;
        std::vector<TeamScoreType> teams = FormTeams(keys, teamOrderPoints, count, performance, counts);
        const std::vector<int> ranked = RankTeams(teams, performance);
        // The next sort moves the members, so TStart and TFini no longer locate a team. The
        // printing loop finds it by name through this table, which holds indexes into teams.
        QHash<QString, int> teamOf;
        for (int t = 0; t < static_cast<int>(teams.size()); ++t) {
            const TeamScoreType& team = teams[static_cast<size_t>(t)];
            teamOf.insert(team.TName, t);
            // Total, rank and mark are copied while positions still match the team ranges, and
            // before SortByTeamRank puts the competitors in printing order.
            for (int i = team.TStart; i <= team.TFini; ++i) {
                CompetitorType& c = half.Comps[start + i];
                c.CountsForTeam = counts[static_cast<size_t>(i)];
                c.TeamTotal = team.TTot;
                c.TeamRank = team.TRank;
            }
        }
        SortByTeamRank(start, fini, true);

        // The settings and the first six teams: rows 1..3 hold teams 1 and
        // 4, 2 and 5, 3 and 6.
        int summary[3];
        // All three rows are made first, because the fourth to sixth teams go back into them
        // beside the first three.
        for (int k = 0; k < 3; ++k)
            summary[k] = model_.NewRow(2);
        model_.SetCell(summary[0], 1,
                       QStringLiteral("TEAM SETTINGS: ") +
                           (performance ? QStringLiteral("Performance Based Format, ")
                                        : QStringLiteral("Participation Based Format, ")) +
                           QStringLiteral("Best ") + QString::number(count) + QStringLiteral(" Competitors, ") +
                           (byClub ? QStringLiteral("Club used as 'Team'") : QStringLiteral("NAT used as 'Team'")));
        // The fifth team, k = 4, goes to the middle row from cell 5. With fewer than six teams,
        // the remaining cells stay empty.
        for (size_t k = 0; k < ranked.size() && k < 6; ++k) {
            const TeamScoreType& team = teams[static_cast<size_t>(ranked[k])];
            const int row = summary[k % 3];
            const int cell = k < 3 ? 2 : 5;
            model_.SetCell(row, cell, OrdinalText(QString::number(team.TRank)));
            model_.SetCell(row, cell + 1, team.TName);
            model_.SetCell(row, cell + 2, QString::number(team.TTot));
        }

        for (int p = start; p <= fini; ++p) {
            const CompetitorType& c = half.Comps[p];
            const TeamScoreType& team = teams[static_cast<size_t>(teamOf.value(c.ScoringTeam))];
            // A new heading depends on the team key, not on the rank, so tied teams still get
            // their own headings. The first position is tested first, which keeps p - 1 inside the
            // range.
            if (p == start || c.ScoringTeam != half.Comps[p - 1].ScoringTeam) {
                if (p != start)
                    model_.NewRow(2);
                QString text;
                if (team.Incomplete)
                    text = QStringLiteral("Team '") + team.TName +
                           QStringLiteral("' - not enough participants for a team score");
                else if (team.TTot == 0)
                    text = QStringLiteral("Team '") + team.TName + QStringLiteral("' - no competitors earning points");
                else
                    text = OrdinalText(QString::number(team.TRank)) + QStringLiteral("    Team '") + team.TName +
                           QStringLiteral("'    Total of ") + QString::number(team.TTot);
                model_.SetCell(model_.NewRow(2), 1, text);
            }
            const int row = model_.NewRow(1);
            // The run number picks the ranking: run 1 in a one-run race, otherwise the total. A
            // rank of 0 is left blank.
            const int rank = RankInRun(c, p, numRuns == 1 ? 1 : 9999);
            model_.SetCell(row, 1, rank == 0 ? QString() : QString::number(rank));
            model_.SetCell(row, 2, SnowSeedMark(c) + c.Bib);
            model_.SetCell(row, 3, c.Name);
            model_.SetCell(row, 4, c.YearOfBirth == 0 ? QString() : QString::number(c.YearOfBirth));
            model_.SetCell(row, 5, c.CompClass);
            model_.SetCell(row, 6, c.ClubQuota);
            model_.SetCell(row, 7, c.Team);
            // FormTeams marks members of incomplete teams as well, so the team has to be tested
            // here too before the asterisk is printed.
            const QString used = c.CountsForTeam && !team.Incomplete ? QStringLiteral("*") : QString();
            const QString total = FormatMilliseconds(GetRunTime(c, 9999), 10).trimmed();
            if (numRuns == 1) {
                model_.SetCell(row, 8, total);
                // The one-run layout leaves zero points blank; the other two layouts print the 0.
                model_.SetCell(row, 9, c.TeamPoints == 0 ? QString() : QString::number(c.TeamPoints));
                model_.SetCell(row, 10, used);
            } else if (threeRuns) {
                model_.SetCell(row, 8, RunResultText(c, 1).trimmed());
                model_.SetCell(row, 9, RunResultText(c, 2).trimmed());
                model_.SetCell(row, 10, RunResultText(c, 3).trimmed());
                model_.SetCell(row, 11, RunResultText(c, 9999).trimmed());
                model_.SetCell(row, 12, QString::number(c.TeamPoints));
                model_.SetCell(row, 13, used);
            } else {
                for (int run = 1; run <= 2; ++run) {
                    // Run 1 uses cells 8 and 9, run 2 cells 10 and 11: the time first, then its
                    // rank.
                    const int cell = 6 + 2 * run;
                    const int ms = GetRunTime(c, run);
                    // A run without a time shows its result text instead, and its rank cell stays
                    // empty.
                    if (ms == 0) {
                        model_.SetCell(row, cell, RunResultText(c, run).trimmed());
                    } else {
                        model_.SetCell(row, cell, FormatMilliseconds(ms, 10).trimmed());
                        model_.SetCell(
                            row, cell + 1,
                            QStringLiteral("(") + QString::number(RankInRun(c, p, run)) + QStringLiteral(")"));
                    }
                }
                model_.SetCell(row, 12, total);
                model_.SetCell(row, 13, QString::number(c.TeamPoints));
                model_.SetCell(row, 14, used);
            }
        }
        AddReportFooter(99, 1);
    }
    LOG_CATCH(Unit, 8300)
}
