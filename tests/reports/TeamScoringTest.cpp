// The graphic team scoring: points by place, teams and their ranks as
// tables, then the rows the report leaves in the graphic model.

#include "core/RaceStore.h"
#include "reports/TeamScoringSteps.h"
#include "tests/reports/ReportFixture.h"

namespace {

// Hands the list straight to TeamPlacePoints. A result of 0 stands for a competitor without a
// time, and the points come back in the same positions as the results.
std::vector<int> Points(const std::vector<int>& results, bool performance)
{
    return TeamPlacePoints(results, performance);
}

TEST(TeamScoringSteps, PlacesAndPoints)
{
    // Participation: ties share a place and the next skips; a non-finisher
    // scores the number of finishers + 1.
    EXPECT_EQ(Points({50, 51, 51, 53, 0, 0}, false), (std::vector<int>{1, 2, 2, 4, 5, 5}));
    // With no finishers at all, the number of finishers + 1 is 1, so everybody scores 1.
    EXPECT_EQ(Points({0, 0}, false), (std::vector<int>{1, 1}));
    // Performance: the World Cup table by place, ties alike.
    EXPECT_EQ(Points({50, 51, 51, 53, 0}, true), (std::vector<int>{100, 80, 80, 50, 0}));

    std::vector<int> thirty;
    // Thirty different results, 1001 to 1030, so that each place of the table is taken exactly
    // once.
    for (int i = 1; i <= 30; ++i)
        thirty.push_back(1000 + i);
    EXPECT_EQ(Points(thirty, true), (std::vector<int>{100, 80, 60, 50, 45, 40, 36, 32, 29, 26, 24, 22, 20, 18, 16,
                                                      15,  14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1}));
    // Two tied at 30th both earn the point of 30th; the next is 32nd.
    std::vector<int> tied = thirty;
    // This repeats the last result, so indexes 29 and 30 share 30th place. The 1031 after them is
    // 32nd, past the end of the table, and earns 0.
    tied.push_back(1030);
    tied.push_back(1031);
    const std::vector<int> p = Points(tied, true);
    EXPECT_EQ(p[29], 1);
    EXPECT_EQ(p[30], 1);
    EXPECT_EQ(p[31], 0);
    // Places run from 1 to 30; the values just outside either end give 0.
    EXPECT_EQ(WorldCupPoints(0), 0);
    EXPECT_EQ(WorldCupPoints(31), 0);
}

// Teams from "key:points" members in team order.
std::vector<TeamScoreType> Teams(const QStringList& members, int count, bool performance,
                                 std::vector<bool>* counts = nullptr)
{
    // Keys and points are parallel lists: entry i of both describes the same member. The text
    // before the first colon is the key and the rest is the number, so "A:4" gives "A" and 4.
    std::vector<QString> keys;
    std::vector<int> points;
    for (const QString& m : members) {
        keys.push_back(m.section(':', 0, 0));
        points.push_back(m.section(':', 1).toInt());
    }
    // FormTeams fills one flag per member here, so a local vector is needed even when the caller
    // passes no counts pointer.
    std::vector<bool> c;
    std::vector<TeamScoreType> teams = FormTeams(keys, points, count, performance, c);
    if (counts)
        *counts = c;
    return teams;
}

TEST(TeamScoringSteps, TeamsCountTheirFirstMembers)
{
    std::vector<bool> counts;
    // With three to count, A scores 1 + 4 + 5 = 10 and its fourth member is left out.
    std::vector<TeamScoreType> t = Teams({"A:1", "A:4", "A:5", "A:7", "B:2", "B:3"}, 3, false, &counts);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].TTot, 10);
    EXPECT_FALSE(t[0].Incomplete);
    // TStart and TFini are zero-based and inclusive, and they also span members who do not count:
    // A's four members are 0 to 3.
    EXPECT_EQ(t[0].TStart, 0);
    EXPECT_EQ(t[0].TFini, 3);
    EXPECT_TRUE(t[1].Incomplete);
    // The total of a short team is a marker, while Sum keeps the real 2 + 3 = 5. Its members are
    // still flagged as counting.
    EXPECT_EQ(t[1].TTot, NotEnoughForTeamTotal);
    EXPECT_EQ(t[1].Sum, 5);
    EXPECT_EQ(counts, (std::vector<bool>{true, true, true, false, true, true}));

    // A complete team keeps a real total of 999 or more.
    t = Teams({"Z:332", "Z:333", "Z:334", "Y:335", "Y:336", "Y:337"}, 3, false);
    // 332 + 333 + 334 = 999 is also the figure the report shows for a team that is too small, so
    // Incomplete, not the total, has to tell the two apart.
    EXPECT_FALSE(t[0].Incomplete);
    EXPECT_EQ(t[0].TTot, 999);
    EXPECT_EQ(t[1].TTot, 1008);

    // Performance: only members with points count; no team is incomplete.
    t = Teams({"A:100", "A:0", "A:0", "B:1"}, 3, true, &counts);
    EXPECT_EQ(counts, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(t[0].TTot, 100);
    EXPECT_FALSE(t[1].Incomplete);
    EXPECT_EQ(t[1].TTot, 1);
}

TEST(TeamScoringSteps, RanksAreDenseAndCompleteTeamsComeFirst)
{
    struct Case {
        const char* what;
        QStringList members;
        int count;
        bool performance;
        QString expected;  // team names in rank order with their ranks
    };
    // In the first row both teams total 12, and B's best member with 1 beats A's with 2. In the
    // second the best members are equal as well, so B's 4 beats A's 5. For the missing member, A
    // has 1 and two gaps against B's 5, 6 and one gap, so B leads despite A's better first member.
    // In performance, B's 80 + 50 = 130 beats 101.
    const Case cases[] = {
        {"equal totals split by the best member", {"A:2", "A:3", "A:7", "B:1", "B:5", "B:6"}, 3, false, "B1 A2"},
        {"then by the second", {"A:1", "A:5", "A:6", "B:1", "B:4", "B:7"}, 3, false, "B1 A2"},
        {"equal teams share a rank, the next gets rank + 1",
         {"A:1", "A:5", "A:6", "B:1", "B:5", "B:6", "C:2", "C:5", "C:9", "D:3", "D:5", "D:9"},
         3,
         false,
         "A1 B1 C2 D3"},
        {"a two-member team ranks behind every complete team",
         {"A:1", "A:2", "B:10", "B:11", "B:12"},
         3,
         false,
         "B1 A2"},
        {"complete teams over 999 rank by their totals, the incomplete last",
         {"A:1", "A:2", "Y:335", "Y:336", "Y:337", "Z:332", "Z:333", "Z:334"},
         3,
         false,
         "Z1 Y2 A3"},
        {"an incomplete team's missing member counts as the worst", {"A:1", "B:5", "B:6"}, 3, false, "B1 A2"},
        {"performance: most points first", {"A:100", "A:1", "B:80", "B:50"}, 2, true, "B1 A2"},
        {"performance: nobody counts, every team ties", {"A:0", "B:0", "C:0"}, 3, true, "A1 B1 C1"},
        {"performance: a smaller team with no more points ties", {"A:0", "A:0", "A:0", "B:0"}, 3, true, "A1 B1"},
        {"performance: missing members score nothing", {"A:100", "A:0", "A:0", "B:100", "C:100", "C:1"}, 3, true,
         "C1 A2 B2"},
    };
    for (const Case& c : cases) {
        // Adds the description of the row to a failure message, since all rows share one
        // expectation.
        SCOPED_TRACE(c.what);
        std::vector<TeamScoreType> teams = Teams(c.members, c.count, c.performance);
        QStringList got;
        // RankTeams runs once, before the first pass, and yields indexes into teams in rank order.
        // The teams vector itself stays in the order FormTeams gave it.
        for (int i : RankTeams(teams, c.performance))
            got << teams[static_cast<size_t>(i)].TName + QString::number(teams[static_cast<size_t>(i)].TRank);
        EXPECT_EQ(got.join(' '), c.expected);
    }
}

// ---------------------------------------------------------------- the report

class TeamScoringReport : public ReportTest {
protected:
    // Runs before each test; the graphics switch is set last so that the base set-up cannot change
    // it afterwards.
    void SetUp() override
    {
        ReportTest::SetUp();
        SetDoingGraphicsReport(true);
    }
    // A finisher of every run of the race in ms (0: DNF in run 1).
    CompetitorType& Racer(const QString& bib, const QString& name, const QString& team, int ms,
                          const QString& club = QString(), int year = 0)
    {
        CompetitorType& c = Person(bib, name, team, club, year);
        // NumRuns is read here, so a test that needs another number of runs must set it before
        // adding racers.
        for (int r = 1; r <= H().NumRuns; ++r) {
            // Every run gets the same time, so a total is ms times the number of runs. Without a
            // time only run 1 carries the DNF status, and later runs are left at 0.
            if (ms > 0)
                SetRunMs(c, r, ms);
            else
                c.Time[r].Status = r == 1 ? 2 : 0;
        }
        return c;
    }
    // Bibs in stored order, positions 1 to NumberComps, which shows whether a report has
    // rearranged the competitors.
    QStringList Bibs() const
    {
        QStringList out;
        for (int p = 1; p <= Half().NumberComps; ++p)
            out << Comp(p).Bib;
        return out;
    }
};

TEST_F(TeamScoringReport, OneRunParticipationRows)
{
    H().NumRuns = 1;
    Racer("1", "ALPHA, Ann", "CAN", 50000, "MSC", 2005);
    Racer("2", "BRAVO, Bo", "USA", 51000);
    Racer("3", "CHARLIE, Cy", "CAN", 51000);
    Racer("4", "DELTA, Di", "USA", 52000);
    Racer("5", "ECHO, Ed", "SUI", 53000);
    Racer("6", "FOXTROT, Fy", "CAN", 54000);
    Racer("7", "GOLF, Gi", "USA", 0);
    Racer("8", "HOTEL, Ho", "SUI", 55000);
    // The seed flag shows up as the star in front of the bib, "*8".
    Comp(8).SnowSeed = true;
    engine.GraphicsTeamScoringReport(1, 8);

    EXPECT_EQ(engine.GraphicsReportType, "TEAM SCORING");
    EXPECT_EQ(Columns(10), QStringList({"Rank @40/20 -R", "Bib @80/20 BR", "Name @110/150 BL", "  YB @265/30 -R",
                                        "Class @305/30 -R", "Club @345/40 -L", "NAT @385/40 -L",
                                        "      Time @425/50 -R", "  Team Points @485/80 BR", "Used @565/20 BR"}));
    const ReportStyleType& s2 = model.ReportStyle(2);
    EXPECT_EQ(s2.Items[1], (ReportStyleItemType{40, 460, true, QLatin1Char('L')}));
    EXPECT_EQ(s2.Items[7], (ReportStyleItemType{655, 25, false, QLatin1Char('R')}));
    EXPECT_EQ(s2.Items[16], (ReportStyleItemType{680, 1, true, QLatin1Char('L')}));

    // Places 1, 2, 2, 4, 5, 6, 7 and the DNF 8th; SUI has two members.
    const QStringList expected = {
        "2:TEAM SETTINGS: Participation Based Format, Best 3 Competitors, NAT used as 'Team'|1st|CAN|9||||||",
        "2:|2nd|USA|14||||||",
        "2:|3rd|SUI|999||||||",
        "2:1st    Team 'CAN'    Total of 9|||||||||",
        "1:1| 1|ALPHA, Ann|2005||MSC|CAN|50.00|1|*",
        "1:2| 3|CHARLIE, Cy||||CAN|51.00|2|*",
        "1:6| 6|FOXTROT, Fy||||CAN|54.00|6|*",
        "2:|||||||||",
        "2:2nd    Team 'USA'    Total of 14|||||||||",
        "1:2| 2|BRAVO, Bo||||USA|51.00|2|*",
        "1:4| 4|DELTA, Di||||USA|52.00|4|*",
        "1:| 7|GOLF, Gi||||USA||8|*",
        "2:|||||||||",
        "2:Team 'SUI' - not enough participants for a team score|||||||||",
        "1:5| 5|ECHO, Ed||||SUI|53.00|5|",
        "1:7|*8|HOTEL, Ho||||SUI|55.00|7|",
    };
    // CAN totals 1 + 2 + 6 = 9. USA is complete only because the DNF counts with 7 finishers + 1 =
    // 8, giving 2 + 4 + 8 = 14. SUI has two of the three members needed and shows 999.
    QStringList rows = Rows(10);
    EXPECT_EQ(rows, expected);
    // The team fields stay; the range stays in team order.
    EXPECT_EQ(Bibs(), QStringList({"1", "3", "6", "2", "4", "7", "5", "8"}));
    EXPECT_EQ(Comp(8).TeamTotal, 999);
    EXPECT_EQ(Comp(8).TeamRank, 3);
    // The flag is set although the team is incomplete, yet the Used column of its rows stays
    // empty: the star needs more than this flag.
    EXPECT_TRUE(Comp(8).CountsForTeam);
    EXPECT_EQ(Comp(4).ScoringTeam, "USA");
}

TEST_F(TeamScoringReport, TwoRunColumnsAndCells)
{
    CompetitorType& a = Racer("1", "ALPHA, Ann", "CAN", 50000);
    Racer("2", "BRAVO, Bo", "CAN", 51000);
    Racer("3", "CHARLIE, Cy", "CAN", 52000);
    // ALPHA keeps a run 1 time but has no finish in run 2, and therefore no total.
    a.Time[2].Status = 2;
    a.Time[2].MicroFinish = 0;
    // Value 1 selects the club as the team, as the settings row below confirms. No racer here has
    // a club, so all share the empty name.
    engine.TeamScoringOptions.TeamField = 1;
    engine.GraphicsTeamScoringReport(1, 3);
    EXPECT_EQ(Columns(14),
              QStringList({"Rank @40/20 -R", " Bib @70/20 BR", "Name @95/120 BL", "  YB @220/30 -R", "Class @260/30 -R",
                           "Club @300/45 -L", "NAT @345/30 -L", "      Run 1 @375/40 -R", " @415/25 -R",
                           "      Run 2 @440/50 -R", " @490/25 -R", "      Total @515/60 -R",
                           "  Team Points @575/70 BR", "Used @645/20 BR"}));
    const QStringList rows = Rows(14);
    // Three summary rows, one team heading and three members. The summary takes three rows even
    // for a single team, which is why rows[2] is blank.
    ASSERT_EQ(rows.size(), 7);
    EXPECT_TRUE(
        rows[0].startsWith("2:TEAM SETTINGS: Participation Based Format, Best 3 Competitors, Club used as 'Team'|"));
    // The club is empty: one team of three with places 1, 2 and the DNF 3.
    EXPECT_EQ(rows[2], "2:|||||||||||||");
    EXPECT_EQ(rows[3], "2:1st    Team ''    Total of 6|||||||||||||");
    // Two runs of 51.00 make 1:42.00. BRAVO is second in run 1 behind ALPHA's 50.00 and first in
    // run 2, where ALPHA has no time.
    EXPECT_EQ(rows[4], "1:1| 2|BRAVO, Bo||||CAN|51.00|(2)|51.00|(1)|1:42.00|1|*");
    // Two finishers + 1 gives the DNF 3 points, and the team 1 + 2 + 3 = 6.
    EXPECT_EQ(rows[6], "1:| 1|ALPHA, Ann||||CAN|50.00|(1)|DNF|||3|*");
}

TEST_F(TeamScoringReport, ThreeRunSlalomKeepsItsOrder)
{
    H().NumRuns = 3;
    H().RaceType = 2;
    Racer("1", "ALPHA, Ann", "USA", 52000);
    Racer("2", "BRAVO, Bo", "CAN", 50000);
    Racer("3", "CHARLIE, Cy", "USA", 51000);
    engine.GraphicsTeamScoringReport(1, 3);
    // Grouped by team the order would be 1, 3, 2. The rows are grouped that way, but the
    // competitors end up where they started.
    EXPECT_EQ(Bibs(), QStringList({"1", "2", "3"}));
    const QStringList rows = Rows(13);
    // Two incomplete teams: the one missing fewer members first.
    ASSERT_EQ(rows.size(), 9);
    // USA lacks one of three members and CAN lacks two, so USA leads although CAN has the fastest
    // racer.
    EXPECT_EQ(rows[3], "2:Team 'USA' - not enough participants for a team score||||||||||||");
    EXPECT_EQ(rows[7], "2:Team 'CAN' - not enough participants for a team score||||||||||||");
    EXPECT_EQ(rows[8], "1:1| 2|BRAVO, Bo||||CAN|50.00|50.00|50.00|2:30.00|1|");
    // The team fields stay on the competitors after the order is put back.
    EXPECT_EQ(Comp(3).TeamPoints, 2);
    EXPECT_EQ(Comp(1).TeamPoints, 3);
}

TEST_F(TeamScoringReport, PerformanceGivesNoPointsForADisqualifiedTime)
{
    H().NumRuns = 1;
    // Value 1 selects the performance format, where first place is worth 100.
    engine.TeamScoringOptions.Format = 1;
    // The 49.00 stays stored and is faster than BRAVO's 50.00, so only the status can keep it from
    // taking first place.
    Racer("1", "ALPHA, Ann", "CAN", 49000).Time[1].Status = 4;
    Racer("2", "BRAVO, Bo", "CAN", 50000);
    engine.GraphicsTeamScoringReport(1, 2);
    EXPECT_EQ(Comp(1).TeamPoints, 100);
    EXPECT_EQ(Comp(1).Bib, "2");
    EXPECT_EQ(Comp(2).TeamPoints, 0);
    EXPECT_FALSE(Comp(2).CountsForTeam);
    // The team total is written to every member, including one who adds nothing to it.
    EXPECT_EQ(Comp(2).TeamTotal, 100);
}

TEST_F(TeamScoringReport, ARangeBeyondTheCompetitorsWritesNothing)
{
    H().NumRuns = 1;
    Racer("1", "ALPHA, Ann", "CAN", 50000);
    Racer("2", "BRAVO, Bo", "CAN", 49000);
    // An earlier report's rows never stay behind.
    engine.GraphicsTeamScoringReport(1, 2);
    ASSERT_GT(model.ReportData().NumLines, 0);
    const QStringList order = Bibs();
    // Only two competitors exist, so a range ending at 3 is refused as a whole: the rows of the
    // first report are cleared and the order it left is not touched.
    engine.GraphicsTeamScoringReport(1, 3);
    EXPECT_EQ(model.ReportData().NumLines, 0);
    EXPECT_EQ(Bibs(), order);
}

}  // namespace
