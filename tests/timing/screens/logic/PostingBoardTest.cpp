/*
 * Fills a half with competitors, ticks a PostingBoard and compares the text, colours and labels it
 * then holds. The board is read after a tick, because changes to the store, the clock or the view
 * reach its cells there. Row 0 holds the headers and rows 1 to 25 the competitors, repeated in a
 * right half that begins at HalfOffset(). Durations are counted in ticks of half a second, so 60
 * ticks stand for 30 seconds.
 */
#include <gtest/gtest.h>

#include "core/RaceStore.h"
#include "tests/timing/screens/logic/BoardFixture.h"
#include "timing/screens/logic/PostingBoard.h"

namespace {

class PostingBoardTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        board.Showing = true;
    }
    // The bibs of one page, left half then right half.
    QStringList Bibs() const
    {
        QStringList bibs;
        // Starts at row 1 to leave out the headers, and reads the left half to its end before the
        // right, which is the order of the places. Empty cells are skipped, so a page that is not
        // full gives a shorter list.
        for (int first : {0, board.HalfOffset()})
            for (int row = 1; row <= 25; ++row)
                if (!board.Cell(first, row).isEmpty())
                    bibs << board.Cell(first, row);
        return bibs;
    }
    QStringList HalfRow(int first, int row) const
    {
        QStringList cells;
        for (int k = 0; k < board.HalfColumns(); ++k)
            cells << board.Cell(first + k, row);
        return cells;
    }
    QStringList Headers() const { return HalfRow(0, 0); }

    PostingBoard board{Describer()};
};

TEST_F(PostingBoardTest, BibsSortAsTextKeysAndEqualKeysKeepTheirOrder)
{
    for (const char* bib : {"123", "A1", "1000", "12", "7"})
        Competitor(QString::fromLatin1(bib), QStringLiteral("N"));
    board.Tick();
    // As text, 1000 comes before 123 because 0 is less than 2 in the second character. 7 and A1
    // come before 12 because their keys begin with more blanks.
    EXPECT_EQ(Bibs(), QStringList({"7", "A1", "12", "1000", "123"}));

    // A count of 0 starts a new field for the same board, and none of the first five bibs may show
    // up in the next list.
    Half().NumberComps = 0;
    Competitor(QStringLiteral("007"), QStringLiteral("Zeros"));
    Competitor(QStringLiteral("7"), QStringLiteral("First seven"));
    Competitor(QStringLiteral("B"), QStringLiteral("Letter"));
    Competitor(QStringLiteral("7"), QStringLiteral("Second seven"));
    board.Tick();
    // "   B" < "  7 " < "007 ": blanks before digits.
    EXPECT_EQ(Bibs(), QStringList({"B", "7", "7", "007"}));
    // The equal bibs can be told apart by name alone. B takes row 1, so the two sevens must be in
    // rows 2 and 3 in the order they were entered.
    EXPECT_EQ(board.Cell(1, 2), QStringLiteral(" First seven"));
    EXPECT_EQ(board.Cell(1, 3), QStringLiteral(" Second seven"));
    EXPECT_EQ(PostingBoard::BibKey(QStringLiteral("7")), QStringLiteral("  7 "));
    EXPECT_EQ(PostingBoard::BibKey(QStringLiteral("1000")), QStringLiteral("1000"));
}

TEST_F(PostingBoardTest, PagesOfFiftyStayThirtySecondsTheLastHalfASecondLessPerEmptyPlace)
{
    struct Case {
        int competitors;
        // Ticks that each page stays up before the next one replaces it. Left empty, the case
        // checks the label and cells but not the timing.
        std::vector<int> pageTicks;
        const char* label;
    };
    // With 51 competitors the second page holds one and has 49 empty places, so it stays 60 - 49 =
    // 11 ticks. A full page of 50 stays the whole 60.
    const Case cases[] = {
        {0, {}, " Page 1 / 1"},
        {50, {}, " Page 1 / 1"},
        {51, {60, 11}, " Page 1 / 2"},
        {101, {60, 60, 11}, " Page 1 / 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.competitors);
        Half().NumberComps = 0;
        for (int i = 1; i <= c.competitors; ++i)
            Competitor(QString::number(i), QStringLiteral("N%1").arg(i));
        // A new board for each case, so that page and tick count do not carry over from the case
        // before.
        PostingBoard b(Describer());
        b.Showing = true;
        b.Tick();
        EXPECT_EQ(b.PageLabel, QString::fromLatin1(c.label));
        EXPECT_EQ(b.Cell(0, 1), c.competitors ? QStringLiteral("1") : QString());
        // Place 50 is the last row of the right half: 25 rows on the left and 25 on the right.
        EXPECT_EQ(b.Cell(b.HalfOffset(), 25), c.competitors >= 50 ? QStringLiteral("50") : QString());
        if (c.pageTicks.empty())
            continue;
        // Begins at 1 because the tick above already showed page 1.
        std::vector<int> ticks{1};
        int page = 1;
        // Runs until one page more than expected has begun, since a page's length is known once
        // the next replaces it. For 51 competitors the counts end as 60, 11 and 1.
        while (ticks.size() <= c.pageTicks.size()) {
            b.Tick();
            if (b.LeaderPage() == page) {
                ++ticks.back();
                continue;
            }
            page = b.LeaderPage();
            ticks.push_back(1);
            if (page == 2) {
                EXPECT_EQ(b.Cell(0, 1), QStringLiteral("51"));
                EXPECT_EQ(b.Cell(0, 2), c.competitors > 51 ? QStringLiteral("52") : QString());
            }
        }
        // Drops the page that has just begun, whose count is not complete.
        ticks.pop_back();
        EXPECT_EQ(ticks, c.pageTicks);
    }
}

TEST_F(PostingBoardTest, RowsShowEachRunAndTheTotalWithRanksAndNothingForDNS)
{
    CompetitorType& a = Competitor(QStringLiteral("1"), QStringLiteral("Alpha"));
    a.CompClass = QStringLiteral("U14");
    a.ClubQuota = QStringLiteral("MMSC");
    Timed(a, 1, 50000);
    Timed(a, 2, 51000);
    CompetitorType& b = Competitor(QStringLiteral("2"), QStringLiteral("Bravo"));
    Timed(b, 1, 49000);  // run 2 DNS
    board.Tick();
    EXPECT_EQ(Headers(), QStringList({"Bib", " Name", "Class", "Run 1", "Rnk", "Run 2", "Rnk", "Total", "Rnk"}));
    // Bravo's 49.00 beats 50.00 in run 1, so Alpha is second there but first in run 2. The total
    // is 50 + 51 = 101 seconds, shown as 1:41.00, and it ranks first because Bravo has no total.
    EXPECT_EQ(HalfRow(0, 1), QStringList({"1", " Alpha", "U14", "50.00", "2", "51.00", "1", "1:41.00", "1"}));
    EXPECT_EQ(HalfRow(0, 2), QStringList({"2", " Bravo", "", "49.00", "1", "", "", "", ""}));
    EXPECT_EQ(board.RaceName, QStringLiteral("MEN - ") + H().RaceName);

    // "Club instead of Class" checked on the screen: the next tick shows clubs.
    view.ClubInsteadOfClass = true;
    board.Tick();
    EXPECT_EQ(board.Cell(2, 0), QStringLiteral("Club"));
    EXPECT_EQ(board.Cell(board.HalfOffset() + 2, 0), QStringLiteral("Club"));
    EXPECT_EQ(board.Cell(2, 1), QStringLiteral("MMSC"));
}

TEST_F(PostingBoardTest, TheThreeRunScreenGivesTwentyFourColumnsAndRunsOneAndTwoTotalled)
{
    H().NumRuns = 3;
    CompetitorType& a = Competitor(QStringLiteral("5"), QStringLiteral("Echo"));
    Timed(a, 1, 50000);
    Timed(a, 2, 52000);
    board.Tick();
    // Three runs in the header data do not widen the board; the wider layout comes with the
    // three-run source set next.
    ASSERT_EQ(board.ColumnCount(), 20);
    threeRunSource = true;
    run = 2;
    board.Tick();
    ASSERT_EQ(board.ColumnCount(), 24);
    // Eleven columns to a half with two between them: the right half starts at 11 + 2 = 13, and 13
    // + 11 = 24 columns.
    EXPECT_EQ(board.HalfOffset(), 13);
    EXPECT_EQ(Headers(), QStringList({"Bib", " Name", "Class", "Run 1", "Rnk", "Run 2", "Rnk", "Run 3", "Rnk",
                                      "Run 1+2", "Rnk"}));
    EXPECT_EQ(HalfRow(13, 0), Headers());
    EXPECT_EQ(HalfRow(0, 1), QStringList({"5", " Echo", "", "50.00", "1", "52.00", "1", "", "", "1:42.00", "1"}));
    EXPECT_EQ(board.LeaderPage(), 1) << "a new run restarts at page 1";
    // In run 3 the same column changes its header from "Run 1+2" to "Total".
    run = 3;
    board.Tick();
    EXPECT_EQ(board.Cell(9, 0), QStringLiteral("Total"));
}

TEST_F(PostingBoardTest, RowsFadeFromTheRunsFinishOrStartAndEmptyWithoutASource)
{
    CompetitorType& a = Competitor(QStringLiteral("1"), QStringLiteral("Alpha"));
    Timed(a, 1, 50000);
    CompetitorType& onCourse = Competitor(QStringLiteral("2"), QStringLiteral("Bravo"));
    onCourse.Time[1].SystemStart = clock.Ms;
    Competitor(QStringLiteral("3"), QStringLiteral("Charlie"));  // never started: from midnight
    // Moves on by Alpha's 50 second run and 70 seconds more. Alpha is still tinted, while Bravo,
    // 120 seconds after the start, is already back to white.
    clock.Ms += 50000 + 70000;
    board.Tick();
    EXPECT_EQ(board.Colour(0, 1), 0xFFFFAAu);
    EXPECT_EQ(board.Colour(8, 1), 0xFFFFAAu);
    EXPECT_EQ(board.Colour(0, 2), 0xFFFFFFu);
    EXPECT_EQ(board.Colour(0, 3), 0xFFFFFFu);
    clock.Ms = 36000 * 1000 + 30000;
    board.Tick();
    EXPECT_EQ(board.Colour(0, 2), 0xFFFF00u) << "on course for half a minute";

    sourceOn = false;
    board.Tick();
    EXPECT_EQ(board.Cell(0, 1), QString());
    EXPECT_EQ(board.PageLabel, QString());
    EXPECT_EQ(board.RaceName, QString());
    EXPECT_EQ(board.Cell(0, 0), QStringLiteral("Bib")) << "the headers stay";
}

TEST_F(PostingBoardTest, TheSponsorCaptionsSwapEveryThirtySeconds)
{
    std::vector<int> swaps;
    for (int t = 1; t <= 130; ++t) {
        const bool before = board.PresenterVisible;
        board.Tick();
        // Exactly one of the two captions is visible after each tick.
        EXPECT_NE(board.PresenterVisible, board.DesignerVisible);
        if (board.PresenterVisible != before)
            swaps.push_back(t);
    }
    // 130 ticks take in the swaps at 60 and 120 and end before a third could come at 180.
    EXPECT_EQ(swaps, (std::vector<int>{60, 120}));
}

}  // namespace
