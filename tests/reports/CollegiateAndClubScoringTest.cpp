// The collegiate team scoring and the children's club scoring: their pages
// written out by hand, and the scores computed on their own.

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "core/ErrorLog.h"
#include "core/RaceRecords.h"
#include "core/RaceStore.h"
#include "reports/CollegiateAndClubScoring.h"
#include "scoring/Sort.h"
#include "tests/reports/ReportFixture.h"

namespace {

// Fills a small race in memory and checks the two scorings at two levels. Some tests run the whole
// report and compare its text with lines built by the local helpers; others call the compute, sort
// and rank functions directly and check bare numbers. The two fixtures share one pattern: a helper
// adds a competitor with times, a second enters a fixed field, and others build the page pieces.
// Runs and slots count from 1. Scoring may reorder the race and set flags on the competitors, so a
// test that scores twice sets NumberComps back to 0 and enters the field again.
class CollegiateScoringTest : public ReportTest {
protected:
    // USCSAClass decides whether a member may count for the team, while CompClass is the class in
    // which the last printed place is taken. A second run with status 2 and no time prints as DNF
    // and leaves the competitor without a combined time.
    CompetitorType& Member(const QString& bib, const QString& name, const QString& team, const QString& uscsaClass,
                           const QString& compClass, int run1, int run2, int run2Status = 1)
    {
        CompetitorType& c = Person(bib, name, team);
        c.USCSAClass = uscsaClass;
        c.CompClass = compClass;
        SetRunMs(c, 1, run1);
        SetRunMsOrUntimed(c, 2, run2, run2Status);
        return c;
    }
    // Alpha: four "A" members, the fourth not counted. Bravo: two "A"
    // members and a faster "B". Charlie: an "A" without a total and an
    // individual, so no member counts. Added out of order.
    void ThreeTeams()
    {
        Member("9", "Ivy, Ida", "Charlie", "Individual", "M2", 60000, 61000);
        Member("3", "Cedar, Cy", "Alpha", "A", "M1", 54000, 55000);
        Member("6", "Fir, Flo", "Bravo", "A", "M1", 58000, 60000);
        Member("1", "Ash, Amy", "Alpha", "A", "M1", 50000, 51000);
        // Hazel has the fastest first run but no second one, so this entry counts in a one-run
        // race and drops out in a two-run race.
        Member("8", "Hazel, Hal", "Charlie", "A", "M1", 47000, 0, 2);
        Member("4", "Dale, Di", "Alpha", "A", "M1", 56000, 57000);
        // Gus has the fastest combined time of the field, 1:38.50, so a scoring that ignored the
        // "A" rule would show up at once in Bravo's total.
        Member("7", "Gum, Gus", "Bravo", "B", "M2", 49000, 49500);
        Member("2", "Birch, Ben", "Alpha", "A", "M1", 52000, 53000);
        Member("5", "Elm, Eve", "Bravo", "A", "M1", 51000, 52000);
    }
    // These seven lines are the count with which a page starts, which the fill in EndPage and the
    // page break test rely on. The ghost time is passed as printed text, empty when no member
    // counts.
    static QStringList PageHeader(int page, const QString& ghost)
    {
        // The name is centred by hand in 60 columns after a margin of 10: 26 + 8 + 26 for the
        // eight letters of "Test Cup". Another race name would need other padding.
        return {sp(10) + sp(26) + "Test Cup" + sp(26) + "   Page " + QString::number(page),
                "",
                c80("USCSA Team Scoring  1/13/24"),
                "",
                c80("Best three 'A' team members's combined times make up the team's total time"),
                c80("If needed ghost times of " + ghost + " will be used."),
                ""};
    }
    // The second argument is the rest of the line after the label: total, rank, ghost times if
    // there are some, and place points. The head takes four lines of the page count.
    static QStringList TeamHead(const QString& team, const QString& totalLine)
    {
        return {"Team : " + team, "Total Time : " + totalLine,
                " Bib Class     Name                   Run 1        Run 2      Combined      Used", QString(80, '_')};
    }
    // The bracketed places beside the times are taken over the whole race, but the separate place
    // column is the place within the class. Gus is first in both, while Amy is second overall on
    // the combined time and first in M1. The star marks a member whose time went into the team
    // total.
    static QString Line(const QString& bib, const QString& cls, const QString& name, const QString& run1,
                        const QString& run2, const QString& total, const QString& place, bool counts)
    {
        return r(bib, 4) + " " + l(cls, 5) + " " + l(name, 23) + " " + l(run1, 13) + l(run2, 13) + l(total, 13) +
               l(place, 4) + (counts ? "*" : "");
    }
    // The first argument is the number of lines already used on the page. Blanks fill it up to 50
    // before the footer; a count of 50 or more adds none.
    static QStringList EndPage(int count, int page)
    {
        QStringList out;
        for (; count < 50; ++count)
            out << "";
        return out << CanadianFooter(page);
    }
};

TEST_F(CollegiateScoringTest, BestThreeAMembersWithGhostTimesAndPlacePoints)
{
    ThreeTeams();
    engine.USCSATeamScoring(1, Half().NumberComps);

    // Counted: Alpha 1, 2, 3 (places in class M1: 1, 3, 4); Bravo 5 and 6
    // (2, 6), the slowest counted 1:58.00, so the ghost is 2:09.80; worst
    // place of all 8.
    QStringList expected = PageHeader(1, "2:09.80");
    // Alpha adds 1:41.00, 1:45.00 and 1:49.00 to 5:15.00, and its places 1 + 3 + 4 give 8 points.
    // Di's 1:53.00 is the fourth "A" time and stays out, so it has no star.
    expected << TeamHead("Alpha", " 5:15.00   Rank : 1   8 Place Points")
             << Line("1", "A", "Ash, Amy", "   50.00 (3)", "   51.00 (2)", " 1:41.00 (2)", "(1)", true)
             << Line("2", "A", "Birch, Ben", "   52.00 (5)", "   53.00 (4)", " 1:45.00 (4)", "(3)", true)
             << Line("3", "A", "Cedar, Cy", "   54.00 (6)", "   55.00 (5)", " 1:49.00 (5)", "(4)", true)
             << Line("4", "A", "Dale, Di", "   56.00 (7)", "   57.00 (6)", " 1:53.00 (6)", "(5)", false) << "";
    // Bravo has 1:43.00 + 1:58.00 and one ghost of 2:09.80, which is the slowest counted time plus
    // 10 %, together 5:50.80. The ghost scores one place worse than the last of the race, 8 + 1 =
    // 9, so the points are 2 + 6 + 9 = 17.
    expected << TeamHead("Bravo", " 5:50.80   Rank : 2   1 Ghost Time Used   17 Place Points")
             << Line("7", "B", "Gum, Gus", "   49.00 (2)", "   49.50 (1)", " 1:38.50 (1)", "(1)", false)
             << Line("5", "A", "Elm, Eve", "   51.00 (4)", "   52.00 (3)", " 1:43.00 (3)", "(2)", true)
             << Line("6", "A", "Fir, Flo", "   58.00 (8)", " 1:00.00 (7)", " 1:58.00 (7)", "(6)", true) << "";
    // With nobody counted the team is made of three ghosts: 3 x 2:09.80 = 6:29.40 and 3 x 9 = 27
    // points. Hazel is listed last because she has no combined time.
    expected << TeamHead("Charlie", " 6:29.40   Rank : 3   3 Ghost Times Used   27 Place Points")
             << Line("9", "Indiv", "Ivy, Ida", " 1:00.00 (9)", " 1:01.00 (8)", " 2:01.00 (8)", "(2)", false)
             << Line("8", "A", "Hazel, Hal", "   47.00 (1)", "     DNF", "", "", false) << "";
    // The page has used 31 lines: 7 for the header, then 9, 8 and 7 for the teams, each with its
    // head, members and closing blank.
    expected << EndPage(31, 1);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
    EXPECT_EQ(Order(), "1 2 3 4 7 5 6 9 8") << "the scoring order stays in the race";
}

// The selection plays no part: the whole half is sorted and scored, so a
// partial range of an unsorted half lists each team once with its full total.
TEST_F(CollegiateScoringTest, PartialRangeGivesTheSameReport)
{
    ThreeTeams();
    engine.USCSATeamScoring(1, Half().NumberComps);
    // The lines are copied, not held by reference, because the second report replaces the engine's
    // text before the two are compared.
    const QStringList whole = engine.Lines();
    Half().NumberComps = 0;
    ThreeTeams();
    engine.USCSATeamScoring(3, 5);
    EXPECT_TRUE(SameLines(whole, engine.Lines()));
    // The count matches whole lines only, so a second heading for Alpha, as an unsorted field
    // could cause, would raise it to 2.
    EXPECT_EQ(engine.Lines().count("Team : Alpha"), 1);
}

// A line that takes the count past 50 ends the page there, and the team's
// list goes on under the next page's header.
TEST_F(CollegiateScoringTest, LongTeamFlowsOntoTheNextPage)
{
    // Each racer is 0.01 s slower than the one before, so the sorted order equals the bib order
    // and bib 41 must be the first line of page two. All are "B", so nobody counts and no ghost
    // time exists.
    for (int i = 1; i <= 45; ++i)
        Member(QString::number(i), "Racer", "Alpha", "B", "M1", 50000 + 10 * i, 50000);
    engine.USCSATeamScoring(1, 45);
    const QStringList& lines = engine.Lines();
    // Header 7, team head 4, 40 members (count 51), then the footer at once.
    ASSERT_GT(lines.size(), 70);
    // The footer puts four lines before the marker, so the marker has index 55 and the next page
    // begins at 56. Its seven header lines put the first member at index 63.
    EXPECT_EQ(lines.indexOf(PageMarker), 7 + 4 + 40 + 4);
    EXPECT_EQ(lines.mid(56, 7), PageHeader(2, ""));
    EXPECT_TRUE(lines[63].startsWith("  41 B     Racer"));
    EXPECT_EQ(lines.count(PageMarker), 2);
}

TEST_F(CollegiateScoringTest, CountsFlagOnlyTheCountedMembers)
{
    ThreeTeams();
    // Setting the flag on everybody first shows that the scoring also clears it; otherwise flags
    // left from an earlier scoring would go on marking members 4, 7, 8 and 9.
    for (int k = 1; k <= Half().NumberComps; ++k)
        Comp(k).USCSACounts = true;
    ComputeTeamScores();
    QStringList counted;
    for (int k = 1; k <= Half().NumberComps; ++k)
        if (Comp(k).USCSACounts)
            counted << Comp(k).Bib;
    EXPECT_EQ(counted, QStringList({"1", "2", "3", "5", "6"}));
}

TEST_F(CollegiateScoringTest, OneRunRaceScoresByRunOneTwoRunRaceByTheTotal)
{
    // In a one-run race Hazel's missing second run does not matter; in two
    // runs she has no total and Charlie's only "A" member drops out.
    struct Case {
        int numRuns;
        int64_t alpha, bravo, charlie, ghost;
    };
    // The ghost follows the race length: the slowest counted time is Flo's 58.00 in one run,
    // giving 63.80, and her 1:58.00 in two, giving 2:09.80. Charlie goes from Hazel's 47.00 plus
    // two ghosts to three ghosts.
    for (const Case& k : {Case{1, 156000, 109000 + 63800, 47000 + 2 * 63800, 63800},
                          Case{2, 315000, 221000 + 129800, 3 * 129800, 129800}}) {
        Half().NumberComps = 0;
        H().NumRuns = k.numRuns;
        ThreeTeams();
        const TeamScores s = ComputeTeamScores();
        ASSERT_EQ(s.Teams.size(), 3) << k.numRuns;
        EXPECT_EQ(s.GhostTime, k.ghost) << k.numRuns;
        EXPECT_EQ(s.Teams[0].TeamName, "Alpha") << k.numRuns;
        EXPECT_EQ(s.Teams[0].Total, k.alpha) << k.numRuns;
        EXPECT_EQ(s.Teams[1].Total, k.bravo) << k.numRuns;
        EXPECT_EQ(s.Teams[2].Total, k.charlie) << k.numRuns;
    }
}

TEST_F(CollegiateScoringTest, EqualTotalsShareTheRankAndTheNextSkips)
{
    struct Case {
        QList<int64_t> totals;
        QList<int> ranks;
    };
    // The totals are given in rising order because ranks are handed out along the list. After two
    // teams at rank 1 the third gets its position, 3. All zeros is the case where no member
    // counts, and the empty list must pass through untouched.
    for (const Case& k : {Case{{100, 100, 200}, {1, 1, 3}}, Case{{100, 200, 200, 300}, {1, 2, 2, 4}},
                          Case{{0, 0, 0}, {1, 1, 1}}, Case{{}, {}}}) {
        QList<TeamType> teams;
        for (int64_t t : k.totals) {
            TeamType team;
            team.Total = t;
            teams << team;
        }
        RankTeams(teams);
        QList<int> ranks;
        for (const TeamType& t : teams)
            ranks << t.Rank;
        EXPECT_EQ(ranks, k.ranks);
    }

    // Two teams with the same combined times lead, in the order of their
    // names.
    Member("1", "Ash, Amy", "Zulu", "A", "M1", 20000, 20000);
    Member("2", "Birch, Ben", "Mike", "A", "M1", 20000, 20000);
    Member("3", "Cedar, Cy", "Echo", "A", "M1", 25000, 25000);
    // The slowest counted time is Echo's 50.00, so the ghost is 55.00. Zulu and Mike both reach
    // 40.00 + 2 x 55.00 = 2:30.00 and Echo 2:40.00. Zulu was entered first, so Mike in front
    // proves the order by name.
    const TeamScores s = ComputeTeamScores();
    ASSERT_EQ(s.Teams.size(), 3);
    EXPECT_EQ(s.Teams[0].TeamName + s.Teams[1].TeamName + s.Teams[2].TeamName, "MikeZuluEcho");
    EXPECT_EQ(QList<int>({s.Teams[0].Rank, s.Teams[1].Rank, s.Teams[2].Rank}), QList<int>({1, 1, 3}));
}

TEST_F(CollegiateScoringTest, WithoutCountedMembersEveryTeamTiesFirst)
{
    Member("1", "Ash, Amy", "Zulu", "B", "M1", 50000, 51000);
    Member("2", "Birch, Ben", "Mike", "Individual", "M1", 52000, 53000);
    Member("3", "Cedar, Cy", "Echo", "A", "M1", 54000, 0, 2);
    const TeamScores s = ComputeTeamScores();
    // With no counted time there is nothing to take 10 % from, so the ghost is zero and the totals
    // are zero too. The place points still come from the worst place in the race.
    EXPECT_EQ(s.GhostTime, 0);
    ASSERT_EQ(s.Teams.size(), 3);
    for (const TeamType& t : s.Teams) {
        EXPECT_EQ(t.Rank, 1) << t.TeamName.toStdString();
        EXPECT_EQ(t.Total, 0);
        EXPECT_EQ(t.PlacePoints, 3 * (2 + 1)) << "worst place 2 of the two totals";
    }
}

TEST_F(CollegiateScoringTest, ThreeRunSlalomListsTwoLinesAndKeepsTheOrder)
{
    H().NumRuns = 3;
    H().RaceType = 2;
    CompetitorType& b = Member("12", "Birch, Ben", "Alpha", "A", "M1", 52000, 53000);
    SetRunMs(b, 3, 54000);
    CompetitorType& a = Member("11", "Ash, Amy", "Alpha", "A", "M1", 50000, 51000);
    SetRunMs(a, 3, 52000);
    engine.USCSATeamScoring(1, 2);
    // With three runs the third takes the column of the combined time, which moves with the place
    // and the star to a second line per member.
    const QStringList lines = engine.Lines();
    const QString head = " Bib Class     Name                   Run 1        Run 2        Run 3";
    const qsizetype at = lines.indexOf(head);
    ASSERT_GT(at, 0);
    const QStringList expected = {
        head,
        QString(80, '_'),
        "  11 A     " + l("Ash, Amy", 23) + " " + l("   50.00 (1)", 13) + l("   51.00 (1)", 13) + l("   52.00 (1)", 13),
        sp(5) + "  11  Combined: " + l(" 2:33.00 (1)", 13) + "(1) *",
        "  12 A     " + l("Birch, Ben", 23) + " " + l("   52.00 (2)", 13) + l("   53.00 (2)", 13) + l("   54.00 (2)", 13),
        sp(5) + "  12  Combined: " + l(" 2:39.00 (2)", 13) + "(2) *",
        ""};
    EXPECT_EQ(lines.mid(at, expected.size()), expected);
    // The ghost is 2:39.00 plus 10 %, 2:54.90, so the total is 2:33.00 + 2:39.00 + 2:54.90 =
    // 8:06.90. Places 1 + 2 and a ghost place of 3 make 6 points.
    EXPECT_EQ(lines[at - 1], "Total Time : " + QString(" 8:06.90") + "   Rank : 1   1 Ghost Time Used   6 Place Points");
    EXPECT_EQ(Order(), "12 11") << "a three-run slalom keeps its order";
}

// The club scoring: groups U10, U12 and U14 (Custom 1), added out of order.
class ClubScoringTest : public ReportTest {
protected:
    // The group is stored twice: Custom 1 is what the field is grouped by, CompClass is what the
    // "Cat." column prints. In the second run status 0 shows as DNS and status 2 as DNF.
    CompetitorType& Kid(const QString& bib, const QString& name, const QString& group, const QString& club, int run1,
                        int run2, int run2Status = 1)
    {
        CompetitorType& c = Person(bib, name, "QC", club);
        c.CompClass = group;
        c.Custom[1] = group;
        SetRunMs(c, 1, run1);
        SetRunMsOrUntimed(c, 2, run2, run2Status);
        return c;
    }
    void ThreeGroups()
    {
        Kid("33", "Oak, Ola", "U14", "OKA", 32000, 0, 0);
        Kid("21", "Tern, Tia", "U12", "TRC", 55000, 56000);
        Kid("16", "Teal, Ted", "U10", "TRC", 46000, 0, 0);
        Kid("12", "Moss, Mia", "U10", "MSA", 60000, 44000);  // exactly 150 % of 40.00
        Kid("31", "Oat, Oz", "U14", "OKA", 30000, 0, 0);
        // One hundredth beyond the U10 limit of 1:00.00, next to Mia exactly on it, so the two
        // together pin down that the limit itself is included.
        Kid("14", "Mint, Max", "U10", "MSA", 60010, 0, 2);
        Kid("22", "Toad, Tom", "U12", "TRC", 57000, 58000);
        Kid("11", "Maple, Meg", "U10", "MSA", 40000, 42000);
        Kid("15", "Tansy, Tam", "U10", "TRC", 45000, 43000);
        Kid("32", "Olive, Oli", "U14", "OKA", 31000, 0, 0);
        Kid("13", "Mole, Moe", "U10", "MSA", 50000, 46000);
        Kid("23", "Tulip, Tui", "U12", "TRC", 59000, 60000);
    }
    static QStringList PageHeader(int page)
    {
        return {sp(10) + sp(26) + "Test Cup" + sp(26) + "   Page " + QString::number(page), "",
                c80("DLS Club Scoring/DLS Résultats par Équipe  1/13/24"), ""};
    }
    static QStringList ClubHead()
    {
        return {"Dos  Cat.    Nom-Prenom                 Manc 1    Calc       Manc 2    Calc", QString(75, '_')};
    }
    // The 3 is fixed text because the clubs that meet the requirement in this field have exactly
    // three valid times in the run.
    static QString Used(int run, const QString& average, int rank)
    {
        return "Nombre de temps valide ,manche " + QString::number(run) + " :   3   Temps moyen : " + average +
               "   Rang : " + QString::number(rank);
    }
    // The plus marks a time that goes into the club's average. The two runs are marked separately,
    // so a competitor can count in one and not in the other.
    static QString Line(const QString& bib, const QString& cls, const QString& name, const QString& run1, bool plus1,
                        const QString& run2, bool plus2)
    {
        return r(bib, 4) + " " + l(cls, 5) + " " + l(name, 25) + " " + l(run1, 15) + (plus1 ? "+" : " ") + sp(5) +
               l(run2, 15) + (plus2 ? "+" : " ");
    }
    static QString NotMet() { return "Team requirement not met. Must have 3 competitors with a time in each race"; }
    static QStringList EndPage(int count, int page)
    {
        QStringList out;
        for (; count < 50; ++count)
            out << "";
        return out << CanadianFooter(page);
    }
};

TEST_F(ClubScoringTest, AveragesWithinOneHundredFiftyPercentPerGroupInFrench)
{
    ThreeGroups();
    engine.LaurentienneKidsTeamReport(1, Half().NumberComps);

    QStringList expected = PageHeader(1);
    expected << "U10" << "Meilleur Temps 1 = 40.00   150% Time = 1:00.00"
             << "Meilleur Temps 2 = 42.00   150% Time = 1:03.00" << "";
    // Run one averages 40.00, 1:00.00 and 50.00 to 50.00, run two 42.00, 44.00 and 46.00 to 44.00,
    // together 1:34.00. The bracketed places are over the whole race: Meg is fourth in run one
    // behind the three of U14, though she leads U10.
    expected << "U10   Équipe : MSA" << Used(1, "   50.00", 1) << Used(2, "   44.00", 1)
             << sp(40) + "Temps total :  1:34.00   Rang : 1" << ClubHead()
             << Line("11", "U10", "Maple, Meg", "   40.00 (4)", true, "   42.00 (1)", true)
             << Line("12", "U10", "Moss, Mia", " 1:00.00 (11)", true, "   44.00 (3)", true)
             << Line("13", "U10", "Mole, Moe", "   50.00 (7)", true, "   46.00 (4)", true)
             << Line("14", "U10", "Mint, Max", " 1:00.01 (12)", false, "     DNF", false) << "";
    // TRC has two valid times in run one and one in run two. The message appears once although
    // both runs fall short, and no average or total is printed.
    expected << "U10   Équipe : TRC" << NotMet() << ClubHead()
             << Line("15", "U10", "Tansy, Tam", "   45.00 (5)", true, "   43.00 (2)", true)
             << Line("16", "U10", "Teal, Ted", "   46.00 (6)", true, "     DNS", false) << "";
    // TRC closed the group before and opens this one: listed again.
    expected << "U12" << "Meilleur Temps 1 = 55.00   150% Time = 1:22.50"
             << "Meilleur Temps 2 = 56.00   150% Time = 1:24.00" << "";
    expected << "U12   Équipe : TRC" << Used(1, "   57.00", 1) << Used(2, "   58.00", 1)
             << sp(40) + "Temps total :  1:55.00   Rang : 1" << ClubHead()
             << Line("21", "U12", "Tern, Tia", "   55.00 (8)", true, "   56.00 (5)", true)
             << Line("22", "U12", "Toad, Tom", "   57.00 (9)", true, "   58.00 (6)", true)
             << Line("23", "U12", "Tulip, Tui", "   59.00 (10)", true, " 1:00.00 (7)", true) << "";
    expected << "U14" << "Meilleur Temps 1 = 30.00   150% Time = 45.00"
             << "Meilleur Temps 2 =   NA    150% Time =   NA" << "";
    // At line 44 the next club starts a new page.
    expected << EndPage(44, 1) << PageHeader(2);
    // The runs are judged separately: run one still gets its average and rank, and the message
    // stands where the line for run two would be. Without both there is no total line.
    expected << "U14   Équipe : OKA" << Used(1, "   31.00", 1) << NotMet() << ClubHead()
             << Line("31", "U14", "Oat, Oz", "   30.00 (1)", true, "     DNS", false)
             << Line("32", "U14", "Olive, Oli", "   31.00 (2)", true, "     DNS", false)
             << Line("33", "U14", "Oak, Ola", "   32.00 (3)", true, "     DNS", false) << "";
    expected << EndPage(13, 2);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
    EXPECT_EQ(Order(), "11 12 13 14 15 16 21 22 23 31 32 33");

    QTemporaryDir dir;
    const QString path = dir.filePath("clubs.txt");
    ASSERT_EQ(engine.SaveToFile(path, 1), PrintReport::SaveOutcome::Saved);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The saved file holds one byte per accented letter and ends lines with CR LF. The hex escapes
    // end where they should only because "s" and "q" are not hex digits; a letter from a to f
    // there would be read into the escape.
    EXPECT_TRUE(bytes.contains("DLS R\xE9sultats par \xC9quipe"));
    EXPECT_TRUE(bytes.contains("U10   \xC9quipe : MSA\r\n"));
}

TEST_F(ClubScoringTest, PartialRangeGivesTheSameReport)
{
    ThreeGroups();
    engine.LaurentienneKidsTeamReport(1, Half().NumberComps);
    const QStringList whole = engine.Lines();
    Half().NumberComps = 0;
    ThreeGroups();
    engine.LaurentienneKidsTeamReport(4, 9);
    EXPECT_TRUE(SameLines(whole, engine.Lines()));
    EXPECT_EQ(engine.Lines().count("U12"), 1);
}

TEST_F(ClubScoringTest, ClubScoresOfOneGroup)
{
    ThreeGroups();
    // A group is scored as a range of slots, so its members must stand together first; in the
    // order of entry slots 1 to 6 would mix all three groups.
    SortByCustom(1, Half().NumberComps, 1, false, true);
    // U10 sits in slots 1..6 once sorted by group.
    const ClubScores s = ComputeClubScores(1, 6);
    EXPECT_EQ(s.Best[1], 40000);
    EXPECT_EQ(s.Limit[1], 60000);
    ASSERT_EQ(s.Clubs.size(), 2);
    const ClubQuotaType& msa = s.Clubs[0];
    const ClubQuotaType& trc = s.Clubs[1];
    EXPECT_EQ(msa.ClubQuotaName, "MSA");
    EXPECT_EQ(msa.NumUsed[1], 3) << "the time at exactly 150 % counts, the one beyond it not";
    // Index 3 is the sum of the two run averages, 50000 + 44000, and exists only when both runs
    // have a result.
    EXPECT_EQ(msa.Total[3], 94000);
    EXPECT_EQ(trc.NumUsed[1], 2);
    EXPECT_EQ(trc.Total[1], NoClubResult);
    EXPECT_EQ(trc.Total[3], NoClubResult);
    // Rank 0 means not ranked; it goes with NoClubResult and is not a place ahead of 1.
    EXPECT_EQ(trc.Rank[1], 0);
    EXPECT_EQ(trc.Rank[3], 0);
}

TEST_F(ClubScoringTest, AveragesOfLongTimesDoNotOverflow)
{
    // Three times of about 11.6 days: their sum passes 32 bits.
    for (int i = 1; i <= 3; ++i)
        Kid(QString::number(i), "Slow, S", "U10", "MSA", 1000000000 + 10 * i, 1000000000 + 20 * i);
    // The sum of run one is 3000000060, above the signed 32-bit maximum of 2147483647, while the
    // average 1000000020 fits again. Only the adding needs the wider type.
    const ClubScores s = ComputeClubScores(1, 3);
    ASSERT_EQ(s.Clubs.size(), 1);
    EXPECT_EQ(s.Clubs[0].Total[1], 1000000020);
    EXPECT_EQ(s.Clubs[0].Total[2], 1000000040);
    EXPECT_EQ(s.Clubs[0].Rank[1], 1);
}

TEST_F(ClubScoringTest, RanksOfClubTotals)
{
    struct Case {
        QList<int> totals;  // in the order given; sorted before ranking
        QList<int> ranks;
    };
    for (const Case& k : {Case{{300, 100, 100}, {1, 1, 3}}, Case{{NoClubResult, 200, 100}, {1, 2, 0}},
                          Case{{NoClubResult, NoClubResult}, {0, 0}}}) {
        QList<ClubQuotaType> clubs;
        for (int t : k.totals) {
            ClubQuotaType c;
            c.Total[2] = t;
            clubs << c;
        }
        // Ranking walks the list in order, so the sort has to come first. It puts NoClubResult at
        // the end: that club, 200 and 100 become 100, 200 and the club without a result, ranked 1,
        // 2 and 0.
        SortClubsByTotal(clubs, 2);
        RankClubs(clubs, 2);
        QList<int> ranks;
        for (const ClubQuotaType& c : clubs)
            ranks << c.Rank[2];
        EXPECT_EQ(ranks, k.ranks);
    }
}

}  // namespace
