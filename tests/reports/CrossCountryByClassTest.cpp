// The alternative cross-country results and the results by class, written
// out by hand from their column tables: ties at tenths, the non-finisher
// groups, the class ranks, the new-page answer and the class that starts too
// low on a page, in English and in French.

#include "tests/reports/CrossCountryFixture.h"

namespace {
const QString IndividualEvent = QStringLiteral("C R O S S   C O U N T R Y   1 0 K M   C L A S S I C  ");
}  // namespace

TEST_F(CrossCountryTest, AlternativeResultsWithSexClassTeamAndDistance)
{
    Load("xc-individual.Tindrel");
    ASSERT_TRUE(engine.XCResults2(1, 9, true, false));
    ReportOptionsWanted onlyOfficial;
    onlyOfficial.WantOfficials = true;
    EXPECT_EQ(wanted, onlyOfficial);
    auto person = [](const QString& bib, const QString& name, const QString& cls, const QString& team) {
        return r(bib, 4) + r("I100" + bib, 9) + sp(3) + l(name, 27) + "M" + sp(2) + l(cls, 4) + sp(3) + l(team, 5) +
               r("10", 6) + " ";
    };
    QStringList expected = HarrowTitle();
    expected << HarrowHeader(IndividualEvent, "OFFICIAL RESULTS") << "" << dash(80)
             << "     BIB            COMPETITOR                                             FINAL"
             << "RANK  Nr  USSA Nr   SURNAME+NAME             SEX CLASS    TEAM  DISTANCE    TIME"
             << "";
    expected << "  1 " + person("5", "NORTH, Nils", "U18", "VT") + "     1:02.3"
             << "  1 " + person("2", "EAST, Erik", "U20", "NH") + "     1:02.3"
             << "  3 " + person("7", "SOUTH, Sam", "U18", "ME") + "     1:03.4"
             << "  3 " + person("3", "LAKE, Lars", "U18", "NY") + "     1:03.4"
             << "  5 " + person("1", "WEST, Wes", "U18", "VT") + "     1:05.0"
             << ""
             << sp(4) + person("4", "GLEN, Gus", "U18", "ME") + sp(8) + "DNS"
             << ""
             << sp(4) + person("8", "RIDGE, Rob", "U20", "VT") + sp(8) + "DNF"
             << sp(4) + person("6", "BROOK, Ben", "U18", "NH") + sp(8) + "DNF"
             << ""
             << sp(4) + person("9", "VALE, Vic", "U20", "NY") + sp(8) + "DSQ";
    expected << Blanks(15) << HarrowFooter("DM8", 1);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

TEST_F(CrossCountryTest, AlternativeResultsCancelledLeaveAnEmptyPreview)
{
    Load("xc-individual.Tindrel");
    engine.SetLines({"an earlier report"});
    answerOk = false;
    EXPECT_FALSE(engine.XCResults2(1, 9, true, false));
    EXPECT_TRUE(engine.Lines().isEmpty());
}

// A Canadian race in French: the title, the footer and the translated
// keys in French, the keys the wording has not in English.
TEST_F(CrossCountryTest, ResultsByClassInFrench)
{
    Load("xc-individual.Tindrel");
    H().Country = QStringLiteral("CAN");
    Defaults().ReportLanguage = 1;
    prompt.QueueAnswer(false);
    engine.XCResultsByClass(1, 9, true);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, "Start each class on a new page");

    auto person = [](const QString& rank, const QString& bib, const QString& name, const QString& cls,
                     const QString& team) {
        return (rank.isEmpty() ? sp(5) : r(rank, 3) + sp(2)) + r(bib, 5) + r("I100" + bib, 9) + sp(3) + l(name, 28) +
               l(cls, 4) + sp(3) + l(team, 5) + r("10", 6) + " ";
    };
    auto heading = [](const QString& cls) {
        return QStringList{
            c80("CLASS :  " + cls),
            c80("------------"),
            "",
            "       BIB            COMPETITOR----------------------------------------   FINAL",
            "RANK    Nr  USSA Nr   SURNAME+NAME               CLASS   TEAM   DISTANCE    TIME",
            "",
        };
    };
    QStringList expected = {
        c80("U.S. SKI & SNOWBOARD"),
        "",
        c80("Nordic Cup"),
        "",
        c80("CODEX NAT No. X0101"),
        l("Harrow Nordic", 55) + r("18 JANVIER 2025", 25),
        l("Harrow Peak", 50) + r("East", 30),
        dash(80),
        "",
        c80("RESULTS BY CLASS"),
        "",
        dash(80),
        "",
    };
    // The tie at tenths shares rank 2 and the next is 4; the first of U20
    // is 1 although faster than the last of U18.
    expected << heading("U18")
             << person("1", "5", "NORTH, Nils", "U18", "VT") + "     1:02.3"
             << person("2", "7", "SOUTH, Sam", "U18", "ME") + "     1:03.4"
             << person("2", "3", "LAKE, Lars", "U18", "NY") + "     1:03.4"
             << person("4", "1", "WEST, Wes", "U18", "VT") + "     1:05.0"
             << person("", "4", "GLEN, Gus", "U18", "ME") + sp(8) + "DNS"
             << person("", "6", "BROOK, Ben", "U18", "NH") + sp(8) + "DNF"
             << "" << "" << heading("U20")
             << person("1", "2", "EAST, Erik", "U20", "NH") + "     1:02.3"
             << person("", "8", "RIDGE, Rob", "U20", "VT") + sp(8) + "DNF"
             << person("", "9", "VALE, Vic", "U20", "NY") + sp(8) + "DSQ";
    // 11, +5, 6 lines, +2, +5, 3 lines: 32, filled to 54.
    const QString data = QStringLiteral("DONNÉES TRAITÉES PAR HARROWMEADE SOFTWARE");
    expected << Blanks(22) << ""
             << "18-01-25 / " + l("Harrow Peak", 25) + sp(20) + l(sp(7) + "X0101", 17) + "DM0 / 1" << dash(80)
             << data + r("CHRONOMÉTRAGE ALGE", 80 - int(data.size())) << PageMarker;
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

class CrossCountryClassPagesTest : public CrossCountryTest {
protected:
    // Finishers of classes "A" and "B" in result order, a second apart.
    void MakeClasses(int inA, int inB)
    {
        CommonHeader();
        H().RaceName = QStringLiteral("Nordic Cup");
        H().RaceType = 1;
        H().NumRuns = 1;
        H().XCRaceType = 1;
        for (int i = 1; i <= inA + inB; ++i) {
            CompetitorType& c = Skier(QString::number(i), "SKIER " + QString::number(i), QString(), QString(), 0,
                                      i <= inA ? "A" : "B");
            Timed(c, 1, At(10, i, 0), 60000 + 1000 * i, 1);
        }
    }
    // The page of each competitor's line, by bib.
    QList<int> PagesOfLines(int count)
    {
        QList<int> pages;
        int page = 1;
        for (const QString& line : engine.Lines()) {
            if (line == PageMarker)
                ++page;
            for (int i = 1; i <= count; ++i)
                if (line.mid(5, 5) == r(QString::number(i), 5) && line.contains("SKIER " + QString::number(i) + " "))
                    pages << page;
        }
        return pages;
    }
    // The page lengths between markers.
    QList<int> PageLengths()
    {
        QList<int> lengths{0};
        for (const QString& line : engine.Lines()) {
            if (line == PageMarker)
                lengths << 0;
            else
                ++lengths.last();
        }
        lengths.removeLast();
        return lengths;
    }
};

TEST_F(CrossCountryClassPagesTest, NewPagePerClassOnYes)
{
    MakeClasses(2, 2);
    prompt.QueueAnswer(true);
    engine.XCResultsByClass(1, 4, false);
    EXPECT_EQ(PagesOfLines(4), (QList<int>{1, 1, 2, 2}));
    // Page 1 counts 11 for the title block, 5 for the heading and a line
    // each, filled up to 54; page 2 restarts at 8 after the title and a blank.
    EXPECT_EQ(PageLengths(), (QList<int>{13 + 6 + 2 + (54 - 18) + 4, 9 + 6 + 2 + (54 - 15) + 4}));
    const QStringList& lines = engine.Lines();
    const qsizetype second = lines.indexOf(PageMarker) + 1;
    EXPECT_EQ(lines[second + 8], QString());
    EXPECT_EQ(lines[second + 9], c80("CLASS :  B"));
    EXPECT_TRUE(lines[lines.indexOf(PageMarker) - 3].endsWith("DM0 / 1"));
}

// With No a class still starts on a new page once 47 lines are used: the
// first class of 30 ends at count 46 (11 + 5 + 30) and the next follows on
// the page; one more and it moves on.
TEST_F(CrossCountryClassPagesTest, NoBreaksWhenAClassStartsAtFortySeven)
{
    for (const int inA : {30, 31}) {
        SCOPED_TRACE(inA);
        Half().NumberComps = 0;
        MakeClasses(inA, 2);
        prompt.QueueAnswer(false);
        engine.XCResultsByClass(1, inA + 2, false);
        const QList<int> pages = PagesOfLines(inA + 2);
        ASSERT_EQ(pages.size(), inA + 2);
        EXPECT_EQ(pages[inA - 1], 1);
        EXPECT_EQ(pages[inA], inA == 30 ? 1 : 2);
    }
}
