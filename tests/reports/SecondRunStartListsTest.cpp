// The start lists of runs 2 and 3: who gets DNQ, the first page of a widened
// reversal, the four text layouts, the team time, who is listed, the
// condensed text list, and the graphic lists' rows.

#include <map>
#include <set>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "reports/SecondRunStartLists.h"
#include "tests/reports/ReportFixture.h"

namespace {
// The graphic window's Include boxes (all shown or all hidden) and the bibs
// a list then shows.
struct IncludeCase {
    const char* what;
    bool dsq, dnf, dns, shown;
    // Compared with the start numbers in cell 1. They equal the bibs because the racers are
    // entered in bib order and these calls do not sort.
    QStringList listed;
};

// The helpers work on the global race data and on the two outputs. Racer and FortyFinishers enter
// the field, the engine lists it, and CompetitorLines with BibOf and SlotOf reads the text list,
// while CellOfRows and Row read the graphic table. DNQ marks are read from the race itself, since
// a list may write them there.
class SecondRunListsTest : public ReportTest {
protected:
    void SetIncludeBoxes(const IncludeCase& c)
    {
        GraphicWindowChoices& g = ctx.GraphicWindow;
        g.IncludeDSQs = c.dsq;
        g.IncludeDNFs = c.dnf;
        g.IncludeDNSs = c.dns;
        // One flag sets all three boxes, and all six values are written each time, so nothing
        // carries over from the case before.
        g.IncludeDSQsVisible = g.IncludeDNFsVisible = g.IncludeDNSsVisible = c.shown;
    }

    // A competitor with a run-1 result: a time of ms, or ms 0 and a status.
    static CompetitorType& Racer(int bib, int ms, int status = 1, const QString& team = QStringLiteral("QC"))
    {
        CompetitorType& c = Person(QString::number(bib), QStringLiteral("RACER, No%1").arg(bib), team);
        // The competitor is returned by reference, so a test can go on to set a class, a guide or
        // a run-2 result on the stored entry.
        SetRunMsOrUntimed(c, 1, ms, status);
        return c;
    }
    // 40 run-1 finishers, bib n in 50.00 + n tenths; with the tie bib 31 has
    // the time of bib 30. Entered slowest first, so no slot matches a rank.
    static void FortyFinishers(bool tieAt30)
    {
        // The table of cases calls this repeatedly. Each slot must be wiped before the count goes
        // to 0, because the lists of an earlier case leave DNQ marks and a sorted order behind.
        for (int k = 1; k <= Half().NumberComps; ++k)
            Comp(k) = CompetitorType();
        Half().NumberComps = 0;
        // Bib 40 lands in slot 1 and bib 1 in slot 40. Bib 30 has 53000 ms, and with the tie bib
        // 31 has the same.
        for (int bib = 40; bib >= 1; --bib)
            Racer(bib, 50000 + 100 * (bib == 31 && tieAt30 ? 30 : bib));
        Racer(41, 0, 2);  // a run-1 DNF has no rank
    }
    // Collects bibs rather than slots, so the answer is the same before and after a list sorts the
    // race. Status 5 in run 2 is the DNQ mark.
    static std::set<int> DnqBibs()
    {
        std::set<int> out;
        for (int k = 1; k <= Half().NumberComps; ++k)
            if (Comp(k).Time[2].Status == 5)
                out.insert(Comp(k).Bib.toInt());
        return out;
    }
    // Both ends are included: Bibs(32, 40) holds nine numbers.
    static std::set<int> Bibs(int from, int to)
    {
        std::set<int> out;
        for (int b = from; b <= to; ++b)
            out.insert(b);
        return out;
    }
    // The competitor lines of the text list (they end in the columns to
    // write in).
    QStringList CompetitorLines() const
    {
        QStringList out;
        // The underlined space for the run-2 time tells a competitor's line from headings, footers
        // and filler.
        for (const QString& line : engine.Lines())
            if (line.contains(QStringLiteral("   ______ ")))
                out << line;
        return out;
    }
    // The slot fills the first three columns and the bib the next five. Text that is not a number
    // gives 0.
    static int BibOf(const QString& line) { return line.mid(3, 5).trimmed().toInt(); }
    static int SlotOf(const QString& line) { return line.left(3).trimmed().toInt(); }

    // Cell n of every style-1 row of the graphic table.
    QStringList CellOfRows(int n) const
    {
        QStringList out;
        const ReportDataType& d = model.ReportData();
        // Titles and guide lines have other styles and are passed over. A blank row of style 1
        // counts, however, and yields an empty text.
        for (int row = 1; row <= d.NumLines; ++row)
            if (d.Lines[row].Style == 1)
                out << d.Lines[row].Cells[n];
        return out;
    }
    const ReportLineType& Row(int row) const { return model.ReportData().Lines[row]; }
};

QStringList Numbers(std::initializer_list<int> values)
{
    QStringList out;
    for (int v : values)
        out << QString::number(v);
    return out;
}
}  // namespace

// ---------------------------------------------------------------- DNQ

TEST_F(SecondRunListsTest, NotQualifiedGoesByRunOneRankWhateverTheOrder)
{
    // The three ways to the marking. Both lists sort the race first; the direct call finds it as
    // entered, slowest first, and must reach the same result.
    enum class Via { TextList, GraphicList, DirectlyUnsorted };
    struct Case {
        const char* what;
        QChar level;
        int qualify, reverse;
        bool tie;
        Via via;
        std::set<int> dnq;
    };
    // The expected sets follow the rank. In a tie at 30th, bib 31 also has rank 30 and qualifies,
    // so the marks begin at bib 32; without the tie, bib 31 has rank 31 and is out. Bib 41, a
    // run-1 DNF, is in none of the sets because it has no rank to judge.
    const Case cases[] = {
        // Reversing 31 of them puts the winner in slot 31, past the 30
        // qualifying slots: the rank, not the slot, decides.
        {"30 of 30 with a tie at 30th", 'F', 30, 30, true, Via::TextList, Bibs(32, 40)},
        {"the graphic list, the same", 'F', 30, 30, true, Via::GraphicList, Bibs(32, 40)},
        {"30 qualify, 15 reversed", 'F', 30, 15, false, Via::TextList, Bibs(31, 40)},
        {"none qualifying is no limit", 'F', 0, 15, false, Via::TextList, {}},
        {"a national race marks none", 'U', 30, 30, true, Via::TextList, {}},
        {"called on an unsorted list", 'F', 30, 30, true, Via::DirectlyUnsorted, Bibs(32, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FortyFinishers(c.tie);
        H().RaceLevel = c.level;
        H().NumQual2ndRun = c.qualify;
        H().NumToReverse = c.reverse;
        switch (c.via) {
        case Via::TextList: {
            ASSERT_TRUE(engine.SecondRunStartList(1, 41, true, false, false));
            QSet<int> listed;
            for (const QString& line : CompetitorLines())
                listed.insert(BibOf(line));
            // Checks both directions: whoever is marked must be absent from the list, and every
            // other finisher must be on it.
            for (int bib = 1; bib <= 40; ++bib)
                EXPECT_EQ(listed.contains(bib), !c.dnq.count(bib)) << "bib " << bib;
            break;
        }
        case Via::GraphicList: {
            DoingGraphicsReportScope graphic;
            engine.GraphicsStartListRun2(1, 41, true);
            const QStringList bibs = CellOfRows(2);
            EXPECT_TRUE(bibs.contains("1")) << "the winner starts";
            EXPECT_TRUE(bibs.contains("30") && bibs.contains("31")) << "the tied 30th both start";
            EXPECT_FALSE(bibs.contains("32"));
            break;
        }
        case Via::DirectlyUnsorted: engine.MarkNotQualifiedForSecondRun(1, 41); break;
        }
        // The marks are compared after each of the three ways, so the text list, the graphic list
        // and the direct call are held to one rule.
        EXPECT_EQ(DnqBibs(), c.dnq);
    }
    EXPECT_EQ(ErrorCount(), 0);
}

// In a para race the ranks of the results are by category; who qualifies
// for run 2 is still decided over the whole field.
TEST_F(SecondRunListsTest, ParaRaceQualifiesOverTheWholeField)
{
    H().RaceLevel = QLatin1Char('F');
    H().ParaEvent = true;
    // Ranked by category, bibs 1 and 2 would be first and second in LW11, and bibs 3 and 4 each
    // first in theirs, so all four would fall within the limit of 2. Over the whole field bibs 3
    // and 4 are third and fourth and do not qualify.
    H().NumQual2ndRun = 2;
    const struct {
        int bib, ms;
        const char* cls;
    } racers[] = {{1, 50000, "LW11"}, {2, 51000, "LW11"}, {3, 52000, "AS4"}, {4, 53000, "LW6/8-2"}};
    for (const auto& x : racers)
        Racer(x.bib, x.ms).ParaClass = x.cls;
    engine.MarkNotQualifiedForSecondRun(1, 4);
    EXPECT_EQ(DnqBibs(), (std::set<int>{3, 4}));
}

TEST_F(SecondRunListsTest, ListingAgainChangesNoMarkAndClearsNone)
{
    FortyFinishers(true);
    H().RaceLevel = QLatin1Char('F');
    H().NumQual2ndRun = 30;
    H().NumToReverse = 30;
    int jury = 0;
    // Bib 3 has to be searched for, because the entry order puts it in slot 38.
    for (int k = 1; k <= 41; ++k)
        if (Comp(k).Bib == "3")
            jury = k;
    Comp(jury).Time[2].Status = 5;  // a jury's DNQ on a qualifier
    ASSERT_TRUE(engine.SecondRunStartList(1, 41, true, false, false));
    const QStringList first = engine.Lines();
    // The rank alone gives 32 to 40. Bib 3 is added because a mark already there must stay, even
    // on a competitor whose rank qualifies.
    std::set<int> expected = Bibs(32, 40);
    expected.insert(3);
    EXPECT_EQ(DnqBibs(), expected);
    // The second listing meets a sorted race that already carries marks. It must neither count the
    // marked ones differently nor mark anybody further, and the text must match line for line.
    ASSERT_TRUE(engine.SecondRunStartList(1, 41, true, false, false));
    EXPECT_EQ(DnqBibs(), expected);
    EXPECT_EQ(engine.Lines(), first);
}

// ---------------------------------------------------------------- text list

TEST_F(SecondRunListsTest, WidenedReversalOfFifteenFillsTheFirstPage)
{
    // The 15th, 16th and 17th tie: 17 are reversed.
    for (int bib = 1; bib <= 20; ++bib)
        Racer(bib, 50000 + 100 * (bib <= 17 ? std::min(bib, 15) : bib));
    // Bibs 15, 16 and 17 all have 51.50, so a cut after 15 would split a tie. The reversal
    // therefore takes in all three.
    H().NumToReverse = 15;
    ASSERT_TRUE(engine.SecondRunStartList(1, 20, true, false, false));
    const QStringList pages = engine.Lines().join('\n').split(PageMarker);
    ASSERT_GE(pages.size(), 2);
    QList<int> pageOne;
    for (const QString& line : pages[0].split('\n'))
        if (line.contains("   ______ "))
            pageOne << BibOf(line);
    // The three tied in the order the reversal gives them, then 14 .. 1.
    ASSERT_EQ(pageOne.size(), 17);
    // Compared as a set, since the order among the three tied is not fixed here. The fourteen
    // after them must follow exactly.
    EXPECT_EQ(QSet<int>(pageOne.begin(), pageOne.begin() + 3), QSet<int>({15, 16, 17}));
    EXPECT_EQ(pageOne.mid(3), QList<int>({14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    const QStringList second = pages[1].split('\n').filter("   ______ ");
    ASSERT_FALSE(second.isEmpty());
    // Bib 18 is the first one outside the reversal. It opens the second page and keeps slot 18, so
    // the page break falls where the reversal ends.
    EXPECT_EQ(BibOf(second[0]), 18);
    EXPECT_EQ(SlotOf(second[0]), 18);
}

TEST_F(SecondRunListsTest, FourLayoutsAreEightyOneWide)
{
    // Room for the run-2 time and the total, to be written in by hand: 17 characters.
    const QString tail = "   ______  ______";
    const QString name = "ABLE, Ann";
    struct Case {
        QChar level;
        PromptAnswer club;
        QString heads;
        QString line;
    };
    // The name takes whatever width the other columns leave. With class, club and year: 10 + 27 +
    // 4 + 14 + 9 + 17 = 81. With level F and no club: 10 + 40 + 6 + 8 + 17 = 81. Level F shows
    // neither class nor year, so its names are wider.
    const Case cases[] = {
        {'U', PromptAnswer::Yes, " NO   NO  SURNAME+NAME                CLS  NAT/CLUB /YR  1st RUN  2nd RUN    TIME",
         "  1    7  " + l(name, 27) + " J2 " + "   QC/MSA  /05" + "    58.76" + tail},
        {'U', PromptAnswer::No, " NO   NO  SURNAME+NAME                      CLS  NAT/YR  1st RUN  2nd RUN    TIME",
         "  1    7  " + l(name, 33) + " J2 " + "   QC/05" + "    58.76" + tail},
        {'F', PromptAnswer::Yes, " NO   NO  SURNAME+NAME                         NAT/CLUB  1st RUN  2nd RUN    TIME",
         "  1    7  " + l(name, 35) + "   QC/MSA  " + "   58.76" + tail},
        {'F', PromptAnswer::No, " NO   NO  SURNAME+NAME                              NAT  1st RUN  2nd RUN    TIME",
         "  1    7  " + l(name, 40) + "   QC " + "   58.76" + tail},
    };
    CompetitorType& c = Person("7", name, "QC", "MSA", 2005);
    c.CompClass = "J2";
    SetRunMs(c, 1, 58760);
    for (const Case& k : cases) {
        SCOPED_TRACE(QString(k.level).toStdString() + (k.club == PromptAnswer::Yes ? " with club" : " without club"));
        H().RaceLevel = k.level;
        // The competitor has a club, so each listing asks the question and uses up one queued
        // answer.
        prompt.QueueThreeWay(k.club);
        ASSERT_TRUE(engine.SecondRunStartList(1, 1, true, true, true));
        const QStringList lines = engine.Lines();
        // The dashes of this list are 81 wide and those of the race header 80, so the search finds
        // the start of the list itself. The line before it is a blank that belongs to the expected
        // text.
        const qsizetype dashLine = lines.indexOf(dash(81));
        ASSERT_GT(dashLine, 0);
        const QString head1 = " ST  BIB  COMPETITOR-----------------------------------    TIME     TIME    TOTAL";
        QStringList expected = {"", dash(81), "", head1, k.heads, "", k.line};
        // Skips the leading blank and checks the expected texts themselves, so a slip in the table
        // above shows up as a wrong width and not only as a mismatch.
        for (const QString& s : expected.mid(1)) {
            if (!s.isEmpty()) {
                EXPECT_EQ(s.size(), 81) << s.toStdString();
            }
        }
        if (k.level == QLatin1Char('U') && k.club == PromptAnswer::Yes) {
            // The whole page below the race header.
            for (int i = 28; i < 42; ++i)
                expected << "";
            expected << ""
                     << "13-01-24 / " + l("Mont Area", 25) + l("LIST: NAT24", 20) + l(sp(7) + "A1234", 17) + "GM5 / 1"
                     << dash(80) << "DATA PROCESSING BY HARROWMEADE SOFTWARE" + r("TIMING ALGE", 41) << PageMarker;
            // Taken to the end of the output, so this case also proves that nothing follows the
            // first page marker. The other layouts compare only their first seven lines.
            EXPECT_TRUE(SameLines(expected, lines.mid(dashLine - 1)));
            EXPECT_TRUE(lines.contains(CenterText("START LIST - 2nd RUN", 80)));
        } else {
            EXPECT_TRUE(SameLines(expected, lines.mid(dashLine - 1, expected.size())));
        }
    }
    EXPECT_EQ(prompt.shown.back().text, "Include Club/Quota");

    // Cancel at the club question writes nothing and sorts nothing.
    prompt.QueueThreeWay(PromptAnswer::Cancel);
    // The last layout left its lines behind. They are cleared first, so that an empty result
    // speaks for the cancelled call.
    engine.ClearPreview();
    EXPECT_FALSE(engine.SecondRunStartList(1, 1, true, true, true));
    EXPECT_TRUE(engine.Lines().isEmpty());
}

TEST_F(SecondRunListsTest, TeamTimeOnTheFirstListedMemberOfEachTeam)
{
    // This flag brings up the question about the seeding system. With a yes, teams with three
    // scorers are seeded by their team time.
    H().USCSAEvent = true;
    // AAA: three scorers and a fourth; BBB: three scorers; CCC: two, no team
    // time.
    const struct {
        int bib, ms;
        const char* team;
    } racers[] = {{1, 50000, "AAA"}, {2, 51000, "AAA"}, {3, 52000, "AAA"}, {4, 70000, "AAA"}, {5, 55000, "BBB"},
                  {6, 56000, "BBB"}, {7, 57000, "BBB"}, {8, 53000, "CCC"}, {9, 54000, "CCC"}};
    for (const auto& x : racers)
        Racer(x.bib, x.ms, 1, x.team);

    // The question comes before the race is touched.
    struct WatchingPrompt : ScriptedPrompt {
        // Holds the order of the race at the moment the question appears. It must still be the
        // entry order, which shows that sorting waits for the answer.
        std::string orderAtQuestion;
        bool Confirm(const QString& text) override
        {
            orderAtQuestion = Order();
            return ScriptedPrompt::Confirm(text);
        }
    } watching;
    SetPrompt(&watching);
    watching.QueueAnswer(true);
    ASSERT_TRUE(engine.SecondRunStartList(1, 9, true, false, false));
    // The fixture's prompt goes back in as soon as the list is done, because the watching one is a
    // local object and ends with the test.
    SetPrompt(&prompt);
    ASSERT_EQ(watching.shown.size(), 1u);
    EXPECT_EQ(watching.shown[0].text, "Use the USCSA \"Sullivan Seeding System\" instead of the usual sorting method?");
    EXPECT_EQ(watching.orderAtQuestion, "1 2 3 4 5 6 7 8 9");

    std::map<int, QString> tails;
    QList<int> order;
    for (const QString& line : CompetitorLines()) {
        EXPECT_EQ(line.size(), 81);
        // The last 17 characters hold either two blanks to write in or one blank and the team
        // time.
        tails[BibOf(line)] = line.right(17);
        order << BibOf(line);
    }
    // Those without a team time first, slowest first; then BBB and AAA, each
    // from its slowest scorer.
    EXPECT_EQ(order, QList<int>({4, 9, 8, 7, 6, 5, 3, 2, 1}));
    const QString plain = "   ______  ______";
    // AAA has 50 + 51 + 52 = 153 seconds, or 2:33.00; its fourth racer with 70.00 is not counted.
    // BBB has 55 + 56 + 57 = 168, or 2:48.00. Each time stands only on the team's first listed
    // scorer, bibs 3 and 7.
    const std::map<int, QString> expected = {
        {4, plain}, {9, plain}, {8, plain}, {7, "   ______ 2:48.00"}, {6, plain}, {5, plain}, {3, "   ______ 2:33.00"},
        {2, plain}, {1, plain}};
    EXPECT_EQ(tails, expected);

    // No: the usual order and no team times.
    prompt.QueueAnswer(false);
    ASSERT_TRUE(engine.SecondRunStartList(1, 9, true, false, false));
    for (const QString& line : CompetitorLines())
        EXPECT_TRUE(line.endsWith(plain)) << line.toStdString();
}

TEST_F(SecondRunListsTest, IncludeFlagsDecideWhoIsListedUnderTheirSlotNumbers)
{
    Racer(1, 50000);
    Racer(2, 0, 2);                               // DNF
    Racer(3, 0, 4);                               // DSQ
    Racer(4, 0, 0);                               // DNS
    // Bib 5 has a valid run-1 time but is marked DNQ for run 2. Like bib 6, it stays off the list
    // whichever flags are set.
    SetRunMsOrUntimed(Racer(5, 51000), 2, 0, 5);  // DNQ in run 2
    Racer(6, 0, 6);                               // NPS
    Racer(7, 52000);
    struct Case {
        // The text list has one flag for DNF and DSQ together, unlike the graphic window with its
        // separate boxes.
        bool dnfDq, dns;
        QList<int> listed;
    };
    const Case cases[] = {
        {false, false, {1, 7}},
        {true, false, {1, 2, 3, 7}},
        {false, true, {1, 4, 7}},
        {true, true, {1, 2, 3, 4, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dnfDq) + std::to_string(c.dns));
        // Without sorting, slot and bib are the same number. Those left out keep their slot
        // numbers, so in the first case bib 7 is listed as 7 and not as 2.
        ASSERT_TRUE(engine.SecondRunStartList(1, 7, false, c.dnfDq, c.dns));
        QList<int> listed;
        for (const QString& line : CompetitorLines()) {
            listed << SlotOf(line);
            EXPECT_EQ(line.size(), 81);
            // Bib 2 is the DNF. Its time column must be blank but still nine wide, so that the
            // places to write in stay aligned.
            if (SlotOf(line) == 2) {
                EXPECT_EQ(line.mid(55, 9), sp(9)) << "no run-1 time";
            }
        }
        EXPECT_EQ(listed, c.listed);
    }
}

TEST_F(SecondRunListsTest, CondensedListKeepsItsColumnsAndItsEndRule)
{
    // Slot 1 is a DNF, left out without the failures; slot 58 a DNS inside
    // the list, slot 60 a DNS at its end.
    for (int bib = 1; bib <= 60; ++bib)
        Racer(bib, bib == 1 ? 0 : 50000 + 10 * bib, bib == 1 ? 2 : bib == 58 || bib == 60 ? 0 : 1);
    // The callback copies what the engine offers into one of these and hands back the other. It
    // holds both by reference, so ticking more fields later changes the answer for the second
    // list.
    CondensedOptionsChoices seen;
    CondensedOptionsChoices ticked;
    ctx.ShowCondensedOptions = [&](CondensedOptionsChoices& o) {
        seen = o;
        o = ticked;
        return true;
    };
    // The flags ask for no sorting, no DNF or DSQ, but DNS.
    ASSERT_TRUE(engine.SecondRunStartListCondensed(1, 60, false, false, true));
    EXPECT_TRUE(seen.FirstRunResultVisible);
    QStringList lines = engine.Lines();
    const qsizetype head = lines.indexOf(
        QStringLiteral("St# Bib                            Run1 St# Bib                             Run1"));
    ASSERT_GE(head, 0);
    EXPECT_EQ(lines[head - 2].left(24), "CONDENSED 2ND RUN START ");
    // The left entry of slot 1 is not kept: the right one stays in column 41.
    EXPECT_EQ(lines[head + 1], sp(40) + " 56  56 " + l("RACER, No56", 26) + " 50.56");
    // The page runs down the left column and then the right, 55 entries each: slot 2 stands beside
    // slot 57 and slot 3 beside 58.
    EXPECT_EQ(lines[head + 2],
              "  2   2 " + l("RACER, No2", 25) + " 50.02 " + " 57  57 " + l("RACER, No57", 26) + " 50.57");
    EXPECT_EQ(lines[head + 3],
              "  3   3 " + l("RACER, No3", 25) + " 50.03 " + " 58  58 " + l("RACER, No58", 28) + " DNS");
    EXPECT_EQ(lines[head + 4],
              "  4   4 " + l("RACER, No4", 25) + " 50.04 " + " 59  59 " + l("RACER, No59", 26) + " 50.59");
    // The trailing DNS is dropped although DNS competitors are included.
    EXPECT_EQ(lines[head + 5], "  5   5 " + l("RACER, No5", 25) + " 50.05 ");

    // Every field ticked leaves the name no room; the line stays within 80
    // and the right entry in column 41.
    ticked.Class = ticked.YearOfBirth = ticked.Team = ticked.ClubQuota = ticked.SeedPoints = true;
    // A five-letter team takes still more of the line, which puts the narrowing to a harder test.
    Comp(3).Team = "SUI-A";
    const int errors = ErrorCount();
    ASSERT_TRUE(engine.SecondRunStartListCondensed(1, 60, false, false, true));
    EXPECT_EQ(ErrorCount(), errors);
    lines = engine.Lines();
    // Counts the line of slot 56, so that the check on its ending cannot pass merely because no
    // line matched.
    int entries = 0;
    for (const QString& line : lines) {
        EXPECT_LE(line.size(), 80) << line.toStdString();
        // The fields give way, never the run-1 result.
        if (line.startsWith(sp(40) + " 56")) {
            ++entries;
            EXPECT_TRUE(line.endsWith(" 50.56")) << line.toStdString();
        }
        if (line.startsWith("  2   2")) {
            // The result of the left entry fills columns 33 to 39. Finding it there shows that the
            // ticked fields were cut before it and did not push it to the right.
            EXPECT_EQ(line.mid(33, 7), " 50.02 ") << line.toStdString();
        }
    }
    EXPECT_EQ(entries, 1);

    ctx.ShowCondensedOptions = [](CondensedOptionsChoices&) { return false; };
    // Sorting is asked for this time, so finding bib 1 still in slot 1 says something about the
    // cancelled call.
    EXPECT_FALSE(engine.SecondRunStartListCondensed(1, 60, true, false, true));
    EXPECT_EQ(Comp(1).Bib, "1") << "Cancel sorts nothing";
}

// ---------------------------------------------------------------- graphic lists

TEST_F(SecondRunListsTest, GraphicRunTwoTakesOnlyTheShownIncludeBoxes)
{
    Racer(1, 50000);
    Racer(2, 0, 4);  // DSQ
    Racer(3, 0, 2);  // DNF
    Racer(4, 0, 0);  // DNS
    // Bib 5 did not qualify and bib 6 is NPS. No box covers either, so even the case with all
    // boxes ticked leaves them out.
    SetRunMsOrUntimed(Racer(5, 51000), 2, 0, 5);
    Racer(6, 0, 6);  // NPS
    // The last case ticks all three boxes but hides them. A hidden box counts as not ticked, so
    // only the finisher is left.
    const IncludeCase cases[] = {
        {"no box", false, false, false, true, Numbers({1})},
        {"DSQs", true, false, false, true, Numbers({1, 2})},
        {"DNFs", false, true, false, true, Numbers({1, 3})},
        {"DNSs", false, false, true, true, Numbers({1, 4})},
        {"all", true, true, true, true, Numbers({1, 2, 3, 4})},
        {"all ticked but hidden", true, true, true, false, Numbers({1})},
    };
    DoingGraphicsReportScope graphic;
    for (const IncludeCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetIncludeBoxes(c);
        engine.GraphicsStartListRun2(1, 6, false);
        // The start numbers are those of the slots, with gaps where somebody is left out.
        EXPECT_EQ(CellOfRows(1), c.listed);
        // value(0) gives an empty text if there are no rows, so an empty list fails the check
        // without stopping the test.
        EXPECT_EQ(CellOfRows(7).value(0), "50.00");
    }
    EXPECT_EQ(engine.GraphicsReportType, "START LIST");
    EXPECT_EQ(model.Field("RunNumEdit").Text.value_or(""), "RUN 2");
}

TEST_F(SecondRunListsTest, GraphicRunTwoShowsTheTeamTimeInTheTotalColumnOnce)
{
    H().USCSAEvent = true;
    for (int bib = 1; bib <= 3; ++bib)
        Racer(bib, 50000 + 1000 * bib, 1, "AAA");
    Racer(4, 60000, 1, "BBB");
    prompt.QueueAnswer(true);
    DoingGraphicsReportScope graphic;
    engine.GraphicsStartListRun2(1, 4, true);
    EXPECT_EQ(CellOfRows(2), Numbers({4, 3, 2, 1}));
    // 51 + 52 + 53 = 156 seconds, or 2:36.00, on bib 3, the first listed of AAA. Bib 4 is alone in
    // its team, has no team time and starts first.
    EXPECT_EQ(CellOfRows(9), QStringList({"", "2:36.00", "", ""}));
    EXPECT_EQ(CellOfRows(8), QStringList({"", "", "", ""})) << "run 2 is written in by hand";
}

TEST_F(SecondRunListsTest, GraphicRunThreeDecidesByTheFirstFailedRun)
{
    H().NumRuns = 3;
    // Sets the run-2 result of a racer whose run 1 is already entered.
    auto both = [](CompetitorType& c, int ms2, int status2) { SetRunMsOrUntimed(c, 2, ms2, status2); };
    both(Racer(1, 50000), 51000, 1);
    both(Racer(2, 50000), 0, 4);  // J is run 2's DSQ
    Racer(3, 0, 2);               // J is run 1's DNF
    both(Racer(4, 50000), 0, 0);  // J is run 2's DNS
    CompetitorType& dnq = Racer(5, 50000);
    both(dnq, 51000, 1);
    // Bib 5 has finished both runs, yet a DNQ for run 3 keeps it off the list in every case below.
    dnq.Time[3].Status = 5;
    both(Racer(6, 50000), 0, 1);     // a run-2 TIME without a time: no sum
    both(Racer(7, 0, 4), 51000, 1);  // J is run 1's DSQ
    // Bib 7 goes with the DSQ box although it has a time in run 2, because run 1 failed first. The
    // case with all boxes stays last, since the columns checked after the loop are read from its
    // rows.
    const IncludeCase cases[] = {
        {"no box", false, false, false, true, Numbers({1})}, {"DSQs", true, false, false, true, Numbers({1, 2, 7})},
        {"DNFs", false, true, false, true, Numbers({1, 3})}, {"DNSs", false, false, true, true, Numbers({1, 4})},
        {"hidden", true, true, true, false, Numbers({1})},   {"all", true, true, true, true, Numbers({1, 2, 3, 4, 7})},
    };
    DoingGraphicsReportScope graphic;
    for (const IncludeCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetIncludeBoxes(c);
        engine.GraphicsStartListRun3(1, 7, false);
        EXPECT_EQ(CellOfRows(1), c.listed);
    }
    // Runs 1 and 2 by status, their sum only when it counts, run 3 empty.
    EXPECT_EQ(CellOfRows(7), QStringList({"50.00", "50.00", "DNF", "50.00", "DSQ"}));
    // Bib 3 has no run-2 result at all and therefore shows DNS there. Bib 7 still shows its 51.00,
    // although it does not count.
    EXPECT_EQ(CellOfRows(8), QStringList({"51.00", "DSQ", "DNS", "DNS", "51.00"}));
    // Only bib 1 has a time in both runs: 50.00 + 51.00 = 1:41.00.
    EXPECT_EQ(CellOfRows(9), QStringList({"1:41.00", "", "", "", ""}));
    EXPECT_EQ(CellOfRows(10), QStringList({"", "", "", "", ""}));
    EXPECT_EQ(model.Field("RunNumEdit").Text.value_or(""), "RUN 3");
    EXPECT_TRUE(model.Bands().ThreeRunHeader);

    // A race of two runs gets no run-3 list at all.
    H().NumRuns = 2;
    model.ClearReportData();
    // A marker value: if it is still there afterwards, the call returned before it set up a
    // report.
    engine.GraphicsReportType = "earlier";
    engine.GraphicsStartListRun3(1, 7, false);
    EXPECT_EQ(model.ReportData().NumLines, 0);
    EXPECT_EQ(engine.GraphicsReportType, "earlier");
}

TEST_F(SecondRunListsTest, ParaRunTwoListsFinishersByCategoryInStartOrder)
{
    H().RaceLevel = QLatin1Char('F');
    H().ParaEvent = true;
    H().NumToReverse = 4;
    // Run-1 order 3 4 1 2 5 6; the first four start reversed: 2 1 4 3, then
    // 5 6. Each category keeps that order.
    const struct {
        int bib, ms, status;
        const char* cls;
    } racers[] = {{1, 60000, 1, "AS4"},  {2, 61000, 1, "AS4"},  {3, 57000, 1, "LW6/8-2"}, {4, 58000, 1, "LW6/8-2"},
                  {5, 70000, 1, "LW11"}, {6, 72000, 1, "LW11"}, {7, 0, 2, "AS4"},         {8, 0, 0, "LW11"}};
    for (const auto& x : racers) {
        CompetitorType& c = Racer(x.bib, x.ms, x.status);
        c.ParaClass = x.cls;
        c.ParaGuide = "GUIDE, " + QString::number(x.bib);
    }
    GraphicWindowChoices& g = ctx.GraphicWindow;
    // Both boxes are ticked, and still bib 7, a DNF, and bib 8, a DNS, are absent from the
    // expected rows: the list by category holds finishers only.
    g.IncludeDNFs = g.IncludeDNSs = true;
    DoingGraphicsReportScope graphic;
    engine.GraphicsStartListRun2(1, 8, true);
    QStringList rows;
    for (int row = 1; row <= model.ReportData().NumLines; ++row)
        rows << QString::number(Row(row).Style) + ":" + Row(row).Cells[1] + ":" + Row(row).Cells[2] + ":" +
                    Row(row).Cells[5];
    // The start numbers run on from one category to the next, and a blank row of style 1 stands
    // between categories. Each racer was given a guide, but the guide line appears only under the
    // vision impaired.
    const QStringList expected = {"2:Men / Vision Impaired::",
                                  "1:1:2:AS4",
                                  "3:Guide: GUIDE, 2::",
                                  "1:2:1:AS4",
                                  "3:Guide: GUIDE, 1::",
                                  "1:::",
                                  "2:Men / Standing::",
                                  "1:3:4:LW6/8-2",
                                  "1:4:3:LW6/8-2",
                                  "1:::",
                                  "2:Men / Sitting::",
                                  "1:5:5:LW11",
                                  "1:6:6:LW11"};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(model.ReportStyle(2).Items[1].Width, 500);
    EXPECT_EQ(DnqBibs(), std::set<int>{});
}

TEST_F(SecondRunListsTest, CondensedRunThreeFillsColumnsDownEachPage)
{
    H().NumRuns = 3;
    for (int bib = 1; bib <= 100; ++bib)
        SetRunMs(Racer(bib, 50000), 2, 50000 + 10 * bib);
    // A single failure, listed because of the DNF box. Its time cell must then hold the status and
    // not a sum.
    Comp(2).Time[2].Status = 2;
    GraphicWindowChoices& g = ctx.GraphicWindow;
    g.IncludeDNFs = true;
    g.Condensed[6] = true;  // the time of runs 1 and 2
    DoingGraphicsReportScope graphic;

    // Two columns, Start # and the time: four cells an entry; the first page
    // holds 41 rows under the top graphic.
    model.CondensedNum = 3;
    g.Condensed[1] = true;
    g.TopGraphic = true;
    engine.GraphicsCondensedStartListRun3(1, 100, false);
    // A reference to the live table, so the checks after the second and third calls read the new
    // state through the same name.
    const ReportDataType& d = model.ReportData();
    // The first page takes 2 * 41 = 82 entries. The other 18 go down the left column of the second
    // page, one row each.
    ASSERT_EQ(d.NumLines, 41 + 18);
    EXPECT_EQ(Row(1).Cells[1], "1");
    EXPECT_EQ(Row(1).Cells[2], "1");
    EXPECT_EQ(Row(1).Cells[3], "RACER, No1");
    EXPECT_EQ(Row(1).Cells[4], "1:40.01");
    // With four cells an entry, the second group begins at cell 5 and its bib is in cell 6. The
    // entry beside the first is 1 + 41 = 42.
    EXPECT_EQ(Row(1).Cells[6], "42");
    EXPECT_EQ(Row(2).Cells[4], "DNF");
    EXPECT_EQ(Row(41).Cells[2], "41");
    EXPECT_EQ(Row(41).Cells[6], "82");
    EXPECT_EQ(Row(42).Cells[2], "83");
    EXPECT_EQ(Row(42).Cells[6], "") << "entries 83..100 fill the left column only";
    EXPECT_EQ(Row(59).Cells[2], "100");
    EXPECT_EQ(model.ReportStyle(1).Items[5].Left, 370) << "the second group at 330 + 40";
    EXPECT_EQ(model.ReportStyle(1).Items[3].Width, 125) << "the name 15 narrower with the time";

    // Three columns, the time alone: three cells an entry, 45 rows.
    model.CondensedNum = 4;
    g.Condensed[1] = false;
    g.TopGraphic = false;
    engine.GraphicsCondensedStartListRun3(1, 100, false);
    // Without the top graphic a page holds 45 rows, and three columns offer 135 places, so one
    // page is enough. The columns begin with entries 1, 46 and 91; the third ends in row 10 with
    // entry 100.
    ASSERT_EQ(d.NumLines, 45);
    EXPECT_EQ(Row(1).Cells[1], "1");
    EXPECT_EQ(Row(1).Cells[4], "46");
    EXPECT_EQ(Row(1).Cells[7], "91");
    EXPECT_EQ(Row(10).Cells[7], "100");
    EXPECT_EQ(Row(11).Cells[4], "56");
    EXPECT_EQ(Row(11).Cells[7], "");

    // Too many fields: the warning and nothing else.
    g.Condensed[2] = true;
    // The marker shows that the refusal comes before the report type is set, and the row count
    // below that it comes before the table is cleared.
    engine.GraphicsReportType = "earlier";
    engine.GraphicsCondensedStartListRun3(1, 100, false);
    EXPECT_EQ(prompt.shown.back().kind, "warning");
    EXPECT_EQ(prompt.shown.back().text, "Too many fields selected for this condensed report!");
    EXPECT_EQ(engine.GraphicsReportType, "earlier");
    EXPECT_EQ(d.NumLines, 45) << "the rows stay as they were";
}

TEST_F(SecondRunListsTest, CondensedRowsAreCountedPageByPage)
{
    // A list of the race's 500 slots never comes near the table's 3000
    // rows; the count still refuses more.
    EXPECT_EQ(CondensedRowsNeeded(82, 2, 41), 41);
    // 82 entries fill a page of 41 rows in two columns, so the 83rd opens a new page and adds a
    // row. In the same way, 136 entries in three columns are a full page of 135 and one more: 46
    // rows.
    EXPECT_EQ(CondensedRowsNeeded(83, 2, 41), 42);
    EXPECT_EQ(CondensedRowsNeeded(90, 2, 45), 45);
    EXPECT_EQ(CondensedRowsNeeded(136, 3, 45), 46);
    EXPECT_EQ(CondensedRowsNeeded(0, 2, 45), 0);
    EXPECT_LE(CondensedRowsNeeded(500, 2, 41), MaxReportRows);
    // Two columns need at least 6100 / 2 = 3050 rows, more than the table holds.
    EXPECT_GT(CondensedRowsNeeded(6100, 2, 45), MaxReportRows);
}

TEST_F(SecondRunListsTest, CondensedRunTwoWithRankShowsTiesAlike)
{
    Racer(1, 50000);
    Racer(2, 50000);
    Racer(3, 51000);
    Racer(4, 0, 2);
    GraphicWindowChoices& g = ctx.GraphicWindow;
    g.IncludeDNFs = true;
    // Box 7 shows the run-1 time together with its rank, which takes two cells: the time in cell 3
    // and the rank in cell 4.
    g.Condensed[7] = true;
    model.CondensedNum = 3;
    DoingGraphicsReportScope graphic;
    engine.GraphicsCondensedStartListRun2(1, 4, false);
    EXPECT_EQ(CellOfRows(3).mid(0, 4), QStringList({"50.00", "50.00", "51.00", "DNF"}));
    // Equal times share rank 1 and the next racer has rank 3. A DNF keeps its row but has no rank.
    EXPECT_EQ(CellOfRows(4).mid(0, 4), QStringList({" (1)", " (1)", " (3)", ""}));
    EXPECT_EQ(model.ReportStyle(1).Items[3].Width, 40) << "the run-1 column";
    // A heading without any text would read as a question mark, so this tells an empty heading
    // from one that was not set.
    EXPECT_EQ(model.Field("H4").Text.value_or("?"), "") << "the rank's empty heading";
}

TEST_F(SecondRunListsTest, CondensedRunTwoStartsAfterLeadingNonFinishersWithoutDNFs)
{
    // The team seeding starts those without a team time first, a DSQ among
    // them; without "Include DNFs" the list begins at the first finisher.
    H().USCSAEvent = true;
    Racer(1, 50000, 1, "AAA");
    Racer(2, 51000, 1, "AAA");
    Racer(3, 52000, 1, "AAA");
    Racer(4, 0, 4, "BBB");
    GraphicWindowChoices& g = ctx.GraphicWindow;
    g.Condensed[1] = true;
    g.IncludeDSQs = true;
    model.CondensedNum = 3;
    DoingGraphicsReportScope graphic;
    struct Case {
        bool dnfs;
        QStringList numbers, bibs;
    };
    // Without the DNFs the leading DSQ is passed over although its own box is ticked, and the
    // numbering begins at the first finisher: bib 3 is start number 1. With them, bib 4 is listed
    // first and bib 3 becomes number 2.
    const Case cases[] = {
        {false, Numbers({1, 2, 3}), Numbers({3, 2, 1})},
        {true, Numbers({1, 2, 3, 4}), Numbers({4, 3, 2, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dnfs ? "with DNFs" : "without DNFs");
        g.IncludeDNFs = c.dnfs;
        // Each call asks about the seeding system again, so an answer is queued for every case.
        prompt.QueueAnswer(true);
        engine.GraphicsCondensedStartListRun2(1, 4, true);
        EXPECT_EQ(CellOfRows(1).mid(0, c.numbers.size()), c.numbers);
        EXPECT_EQ(CellOfRows(2).mid(0, c.bibs.size()), c.bibs);
        // The place after the last expected bib must be empty or absent, which shows that the list
        // ends there.
        EXPECT_EQ(CellOfRows(2).value(c.bibs.size()), "");
    }
}
