// The race office's reports: the fee summary and its lists, the notes, and
// the seed cards on each label sheet, their pages written out by hand.

#include "core/RaceRecords.h"
#include "core/RaceStore.h"
#include "tests/reports/ReportFixture.h"

namespace {

// Checks printed office pages line by line: a test adds competitors to the race in memory, runs
// one report over a range of them, and compares the output with lines assembled by the helpers
// here. EndPage closes an expected page from the number of lines counted below the title, so that
// number must match what the test appended. Payer and SeedCardsTest's Racer build federation
// numbers from the bib, so an expected line can be traced back to its competitor. Sorting reports
// reorder the race itself, which some tests check through Order().
class OfficeReportsTest : public ReportTest {
protected:
    static QStringList TitleBlock() { return CanadianTitle(); }
    static QStringList Footer(int page) { return CanadianFooter(page); }
    static QString Sport() { return c80("G I A N T   S L A L O M     M E N"); }
    // The page's end: blank lines until count reaches 44, two more, footer.
    static void EndPage(QStringList& lines, int count, int page)
    {
        // The title block is not part of count. A count of 36 gives eight blanks here; 44 or more
        // gives none, but the two extra blanks and the footer still follow.
        for (; count < 44; ++count)
            lines << "";
        lines << "" << "" << Footer(page);
    }
    // Ten counted lines below the title. With the eight summary lines the tests append, the count
    // before the first list is 18.
    static QStringList FeeHead(const QString& fee)
    {
        QStringList out = TitleBlock();
        out << "" << Sport() << c80("FINANCIAL REPORT") << "" << "" << c80("RACE FEE IS  $" + fee) << ""
            << sp(16) + " NUMBER OF          ACTUAL             IDEAL"
            << sp(16) + "COMPETITORS         AMOUNT            AMOUNT         DIFFERENCE" << "";
        return out;
    }
    // Labels must come padded to 14 characters, so that the count ends in column 24, as it does
    // after the shorter TOTAL label with its width of 19.
    static QString Summary(const QString& label, int count, const QString& actual, const QString& ideal,
                           const QString& diff)
    {
        return label + r(QString::number(count), 10) + r(actual, 18) + r(ideal, 18) + r(diff, 18);
    }
    static QString Rule()
    {
        // The underscores end in columns 24, 42, 60 and 78, the right edges of the count and the
        // three amounts.
        return sp(19) + "_____" + sp(11) + "_______" + sp(11) + "_______" + sp(11) + "_______";
    }
    // Five lines, so a list adds five plus its entries to the page count.
    static QStringList ListHead(const QString& name)
    {
        return {"", "",
                l(name, 16) + "ACA     COMPETITOR-----------------------------  ACA    AMOUNT",
                sp(11) + "BIB    NO     SURNAME+NAME                 CLS NAT/YR POINTS     PAID", ""};
    }
    // A fee list line of a competitor without class, seed points 999.99.
    static QString FeeLine(const QString& bib, const QString& number, const QString& name, const QString& team,
                           const QString& year, const QString& paid)
    {
        // A complimentary entry passes an empty paid text, and its line then ends at the points
        // without trailing spaces.
        return sp(10) + r(bib, 4) + " " + r(number, 8) + "  " + l(name, 28) + " " + sp(3) + " " + l(team, 3) + year +
               " 999.99" + (paid.isEmpty() ? QString() : r(paid, 9));
    }
    // Amounts are in cents: 3000 prints as 30.00. A year of 0 prints as three blanks, 2005 as /05.
    CompetitorType& Payer(const QString& bib, const QString& name, int32_t paid, int year = 0)
    {
        CompetitorType& c = Person(bib, name, "QC", "MSA", year);
        c.USSANumber = "N" + bib;
        c.AmountPaid = paid;
        return c;
    }
};

TEST_F(OfficeReportsTest, FeeSummaryAndListsOfASortedRange)
{
    H().RaceFee = 2500;
    Payer("1", "Over, Olga", 3000, 2005);
    Payer("2", "Free, Fred", AmountPaidComp);
    Payer("3", "Under, Uma", 2000, 2010);
    Payer("4", "Right, Rob", 2500);
    engine.FinancialReport(1, 4, true);

    QStringList expected = FeeHead("25.00");
    // The complimentary entry counts among the 4 competitors but not in the money: 25.00 + 20.00 +
    // 30.00 is 75.00 paid, and the ideal is three fees of 25.00, not four.
    expected << Summary("PAID CORRECTLY", 1, "25.00", "25.00", "0.00") << "COMP          " + r("1", 10)
             << Summary("UNDER PAID    ", 1, "20.00", "25.00", "-5.00")
             << Summary("OVER PAID     ", 1, "30.00", "25.00", "5.00") << Rule()
             << "TOTAL" + r("4", 19) + r("75.00", 18) + r("75.00", 18) + r("0.00", 18) << "" << "";
    // Correct payers get no list, so Right, Rob appears only in the summary.
    expected << ListHead("COMP") << FeeLine("2", "N2", "Free, Fred", "QC", "   ", "");
    expected << ListHead("UNDER PAID") << FeeLine("3", "N3", "Under, Uma", "QC", "/10", "20.00");
    expected << ListHead("OVER PAID") << FeeLine("1", "N1", "Over, Olga", "QC", "/05", "30.00");
    EndPage(expected, 18 + 3 * 6, 1);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
    // By amount: 20.00, 25.00, 30.00, then the complimentary entry last, although its list prints
    // first.
    EXPECT_EQ(Order(), "3 4 1 2") << "the sorted order stays in the race";
}

TEST_F(OfficeReportsTest, OnlyComplimentaryEntriesShowNoAmounts)
{
    H().RaceFee = 4000;
    Payer("7", "Guest, Gil", AmountPaidComp, 1999);
    Payer("8", "Guest, Hal", AmountPaidComp);
    // The range is positions in the race, not bibs: 1 to 2 covers bibs 7 and 8.
    engine.FinancialReport(1, 2, false);

    QStringList expected = FeeHead("40.00");
    expected << Summary("PAID CORRECTLY", 0, "0.00", "0.00", "0.00") << "COMP          " + r("2", 10)
             << Summary("UNDER PAID    ", 0, "0.00", "0.00", "0.00")
             << Summary("OVER PAID     ", 0, "0.00", "0.00", "0.00") << Rule()
             << "TOTAL" + r("2", 19) + r("0.00", 18) + r("0.00", 18) + r("0.00", 18) << "" << "";
    expected << ListHead("COMP") << FeeLine("7", "N7", "Guest, Gil", "QC", "/99", "")
             << FeeLine("8", "N8", "Guest, Hal", "QC", "   ", "");
    // One list heading and two entries: the empty under-paid and over-paid lists print no heading.
    EndPage(expected, 18 + 5 + 2, 1);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

// 500 over-payments of 50,000.00 on a fee of 45,000.00: the sum and the fee
// times the count pass 32 bits; the list runs over 13 pages without
// repeating its heading.
TEST_F(OfficeReportsTest, AmountsSumInSixtyFourBitsAndTheListFlowsOverPages)
{
    H().RaceFee = 4500000;
    for (int i = 1; i <= 500; ++i)
        Payer(QString::number(i), "Rich, R", 5000000);
    // In cents the sums are 2,500,000,000 paid and 2,250,000,000 ideal, both above the signed
    // 32-bit limit of 2,147,483,647.
    engine.FinancialReport(1, 500, false);
    const QStringList& lines = engine.Lines();
    ASSERT_GT(lines.size(), 30);
    EXPECT_EQ(lines[21], Summary("OVER PAID     ", 500, "25000000.00", "22500000.00", "2500000.00"));
    EXPECT_EQ(lines[23], "TOTAL" + r("500", 19) + r("25000000.00", 18) + r("22500000.00", 18) +
                             r("2500000.00", 18));
    // Page 1 holds 21 lines (counts 23..43), each further page 43.
    EXPECT_EQ(lines.count(PageMarker), 13);
    EXPECT_EQ(lines.count(ListHead("OVER PAID")[2]), 1);
    // The first line after the first page marker. Ten lines from there are the eight-line title,
    // one blank and entry 22, since page 1 ended with entry 21.
    const int secondTitle = int(lines.indexOf(PageMarker)) + 1;
    const QStringList secondPage = TitleBlock() << "" << FeeLine("22", "N22", "Rich, R", "QC", "   ", "50000.00");
    EXPECT_EQ(lines.mid(secondTitle, 10), secondPage);
}

TEST_F(OfficeReportsTest, NotesStayOnOneLineAndBlankNotesAreLeftOut)
{
    // The carriage return and the line feed each become a space, hence the two spaces in the
    // expected line.
    Person("5", "Zed, Zoe", "ON").Notes = "Needs\r\nlift pass";
    Person("6", "Able, Al", "BC").Notes = " \t ";
    Person("9", "Best, Bo", "QC").Notes = "Late";
    engine.NotesReport(1, 3, true);

    QStringList expected = TitleBlock();
    expected << "" << Sport() << c80("NOTES REPORT") << "" << "" << "BIB  NAME                 NAT    NOTES" << ""
             << "   9 " + l("Best, Bo", 20) + " QC  " + l("Late", 50)
             << "   5 " + l("Zed, Zoe", 20) + " ON  " + l("Needs  lift pass", 50);
    EndPage(expected, 7 + 2, 1);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
    // Sorted by name. Bib 6 takes its place in the order although its whitespace-only note prints
    // no line.
    EXPECT_EQ(Order(), "6 9 5");
}

TEST_F(OfficeReportsTest, NotesReportWithoutNotesIsAnEmptyPage)
{
    Person("1", "A, A", "QC");
    engine.NotesReport(1, 1, false);
    QStringList expected = TitleBlock();
    expected << "" << Sport() << c80("NOTES REPORT") << "" << "" << "BIB  NAME                 NAT    NOTES" << "";
    EndPage(expected, 7, 1);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

class SeedCardsTest : public OfficeReportsTest {
protected:
    CompetitorType& Racer(const QString& bib, const QString& name, const QString& club)
    {
        CompetitorType& c = Person(bib, name, "CAN", club);
        c.USSANumber = "N" + bib;
        c.FISNumber = "F" + bib;
        // Points are in hundredths and carry the bib: bib 1 has 45.01 national and 12.01 FIS
        // points, so a card with another racer's points shows up.
        c.UssaPoints[3] = 4500 + bib.toInt();
        c.FisPoints[3] = 1200 + bib.toInt();
        return c;
    }
};

TEST_F(SeedCardsTest, TwoColumnCardsLeaveTheLastRightCardOut)
{
    Racer("1", "Ash, Amy", "MSA");
    Racer("2", "Birch, Ben", "TRC");
    Racer("3", l("Cedar, Cy", 31), "OKA");
    engine.SeedCardOptions.IncludeClubQuota = true;
    engine.SeedCards(1, 3);
    const QString nat = "      ACA  GS   ";
    // A row of cards repeats every eight lines. The third card has no right neighbour, so its
    // lines stop at the left column's padding, including the eight spaces after the points.
    const QStringList expected = {"",
                                  "",
                                  l("Ash, Amy", 31) + "Birch, Ben",
                                  l("N1", 10) + l("CAN  MSA  ", 21) + l("N2", 10) + "CAN TRC",
                                  "",
                                  "",
                                  nat + "  45.01" + sp(8) + nat + "  45.02",
                                  "",
                                  "",
                                  "",
                                  l("Cedar, Cy", 31),
                                  l("N3", 10) + l("CAN  OKA  ", 21),
                                  "",
                                  "",
                                  nat + "  45.03" + sp(8),
                                  "",
                                  "",
                                  PageMarker};
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

TEST_F(SeedCardsTest, NationalLineOfANationalRaceFollowsTheLayout)
{
    Racer("4", "Dale, Di", "MSA");
    engine.SeedCardOptions.IncludeUSSA = false;
    // This layout prints the national line even with IncludeUSSA off; the two-column layout below
    // drops it for the same racer.
    engine.SeedCardOptions.Layout = SeedCardLayout::BigWide;
    engine.SeedCards(1, 1);
    EXPECT_TRUE(SameLines({"", l("Dale, Di", 20), l("N4", 10) + l("CAN", 5) + sp(5) + "   ACA  GS     45.04", "",
                           PageMarker},
                          SavedLines()))
        << "wide labels print the national line of a national race";

    engine.SeedCardOptions.Layout = SeedCardLayout::Avery5161;
    engine.SeedCards(1, 1);
    EXPECT_TRUE(SameLines({"", l("Dale, Di", 31), l("N4", 10) + l("CAN  " + sp(5), 21), "", "", PageMarker}, SavedLines()))
        << "two-column labels follow the box";
}

TEST_F(SeedCardsTest, FisRaceCardsAndPagesOfEachSheet)
{
    H().RaceLevel = QLatin1Char('F');
    for (int i = 1; i <= 21; ++i)
        Racer(QString::number(i), "R" + QString::number(i), "");
    engine.SeedCardOptions.Layout = SeedCardLayout::BigWide;
    engine.SeedCards(1, 10);
    const QStringList& wide = engine.Lines();
    // In a FIS race the card shows the F number instead of the N number, and the FIS points join
    // the name line above the national ones.
    EXPECT_EQ(wide.mid(0, 4), QStringList({"", l("R1", 20) + "   FIS  GS     12.01",
                                           l("F1", 10) + l("CAN", 5) + sp(5) + "   ACA  GS     45.01", ""}));
    // One leading blank and nine cards of three lines fill indexes 0 to 27, so the marker is at 28
    // and the tenth card opens page 2.
    EXPECT_EQ(wide.mid(1 + 27, 3), QStringList({PageMarker, "", l("R10", 20) + "   FIS  GS     12.10"}));
    EXPECT_EQ(wide.count(PageMarker), 2);

    struct Case {
        SeedCardLayout layout;
        int markers;  // 21 cards are 11 rows
    };
    // Eleven rows tell the sheets apart: three pages mean four or five rows a page, two pages mean
    // six to ten.
    for (const Case& c : {Case{SeedCardLayout::Avery5163, 3}, Case{SeedCardLayout::Avery5161, 2}}) {
        engine.SeedCardOptions.Layout = c.layout;
        engine.SeedCards(1, 21);
        EXPECT_EQ(engine.Lines().count(PageMarker), c.markers);
    }
    // Reads the output of the loop's last pass, the Avery5161 layout, with two cards side by side.
    EXPECT_TRUE(engine.Lines().contains("      FIS  GS     12.01" + sp(8) + "      FIS  GS     12.02"));
}

}  // namespace
