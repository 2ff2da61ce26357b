/*
 * Pins how typed judge scores become a stored snowboard run and how a stored run is shown again.
 * The plain tests cover the conversions between texts and numbers by themselves. The fixture tests
 * send a whole entry (bib, five score texts, status text) through StoreJudgeScores, then look at
 * the rider, the change stamp and the error log. Scores are held in hundredths, and the store and
 * show calls take the run number while the round is the header's current one.
 */
#include <gtest/gtest.h>

#include "core/ChangeStamps.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "scoring/JudgeScoreEntry.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// A halfpipe in round 2 with riders 12 and 15; rider 12's run 2 holds a
// sixth judge's score.
class JudgeScoreEntryTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        Race().CurrentSex = 1;
        SexType& half = CurrentHalf();
        half.NonComp.Header.Snowboard = true;
        half.NonComp.Header.SnowboardCurrentRound = 2;
        half.NonComp.Header.SnowboardNumJudges = 6;
        // The count is raised before it serves as the index, so slots start at 1: bib 12 is
        // Comps[1] and bib 15 is Comps[2]. The tests address the riders by these slots.
        for (const char* bib : {"12", "15"})
            half.Comps[++half.NumberComps].Bib = QString::fromLatin1(bib);
        // An entry carries five scores only, so a store must leave this one alone. A value other
        // than 0 makes an overwrite visible.
        Run(1, 2).Score[6] = 777;
    }
    static JudgedRunType& Run(int slot, int run) { return EntryRun(CurrentHalf(), slot, run); }
    // Scores left out of the braces are empty texts: {"85.5"} is a score for A and blanks for B to
    // E.
    static JudgeScoresEntry Entry(const char* bib, std::array<QString, 5> scores, const char* status)
    {
        return {QString::fromLatin1(bib), scores, QString::fromLatin1(status)};
    }
};

}  // namespace

// The codes do not follow the order of the list (OK is first but has code 1, DSQ is fourth but has
// code 4), so a list position cannot stand in for a code.
TEST(JudgeStatus, TextsAndCodesBothWays)
{
    EXPECT_EQ(JudgeStatusTexts(), QStringList({"OK", "DNS", "DNF", "DSQ"}));
    const std::pair<const char*, int> pairs[] = {{"DNS", 0}, {"OK", 1}, {"DNF", 2}, {"DSQ", 4}};
    for (const auto& [text, code] : pairs) {
        EXPECT_EQ(JudgeStatusCode(QString::fromLatin1(text)), code) << text;
        EXPECT_EQ(JudgeStatusText(code), QString::fromLatin1(text)) << code;
    }
    // Codes the list has no text for show as DNS.
    for (int code : {3, 5, 6, 255})
        EXPECT_EQ(JudgeStatusText(code), QStringLiteral("DNS")) << code;
}

TEST(JudgeScores, FieldTextsAndTheirRange)
{
    // A blank field is a valid 0, while nullopt is kept for texts that are refused. The upper
    // limit is what uint16_t holds in hundredths: 655.35 gives 65535, and 655.36 would need 65536.
    // The value counts and not the length of the text, so leading zeros do no harm.
    const std::pair<const char*, std::optional<uint16_t>> cases[] = {
        {"", 0},
        {"85.5", 8550},
        {"85.50", 8550},
        {"8.25", 825},
        {"0", 0},
        {"655.35", 65535},
        {"655.36", std::nullopt},
        {"-1", std::nullopt},
        {"abc", std::nullopt},
        {"8,5", std::nullopt},
        // Blanks around a score count for nothing.
        {" 8.5", 850},
        {"8.5 ", 850},
        {"   ", 0},
        {"0000000000000000085.5", 8550},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, score] : cases)
        EXPECT_EQ(JudgeScoreFromText(QString::fromLatin1(text)), score) << text;
    EXPECT_EQ(JudgeScoreText(8550), QStringLiteral("85.50"));
    EXPECT_EQ(JudgeScoreText(0), QStringLiteral("0.00"));
}

TEST(JudgeScores, FieldEIsShownForFiveJudgesOrMore)
{
    EXPECT_FALSE(JudgeEShown(3));
    EXPECT_FALSE(JudgeEShown(4));
    EXPECT_TRUE(JudgeEShown(5));
    EXPECT_TRUE(JudgeEShown(6));
}

TEST_F(JudgeScoreEntryTest, StoresJudgesAToEAndTheStatusAndStampsTheRider)
{
    const int64_t before = CurrentHalf().Comps[1].ChangeStamp;
    ASSERT_TRUE(StoreJudgeScores(CurrentHalf(), 2, Entry("12", {"85.5", "80", "", "7.25", "90.1"}, "OK")));

    const JudgedRunType& r = Run(1, 2);
    EXPECT_EQ(r.Score[1], 8550);
    EXPECT_EQ(r.Score[2], 8000);
    EXPECT_EQ(r.Score[3], 0);
    EXPECT_EQ(r.Score[4], 725);
    EXPECT_EQ(r.Score[5], 9010);
    EXPECT_EQ(r.Score[6], 777);
    EXPECT_EQ(r.Status, 1);
    EXPECT_GT(CurrentHalf().Comps[1].ChangeStamp, before);
    // The rider carries the newest stamp given out, not merely a newer one than before.
    EXPECT_EQ(LastChangeStamp(), CurrentHalf().Comps[1].ChangeStamp);
    // Only the current round's run was written.
    EXPECT_EQ(CurrentHalf().Comps[1].HalfPRound[1], HalfPipeScoresType());
    EXPECT_EQ(Run(1, 1), JudgedRunType());

    // A second store replaces the scores of A to E instead of merging them: judge B's 8000 from
    // the first entry becomes 0 because the field is blank now.
    ASSERT_TRUE(StoreJudgeScores(CurrentHalf(), 2, Entry("12", {"85.5"}, "DNF")));
    EXPECT_EQ(Run(1, 2).Status, 2);
    EXPECT_EQ(Run(1, 2).Score[2], 0);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(JudgeScoreEntryTest, StoresNothingForAnUnknownBibOrABadScore)
{
    // Whole riders are copied, so that a change in any compared field shows, not just one in the
    // scores.
    const CompetitorType before12 = CurrentHalf().Comps[1];
    const CompetitorType before15 = CurrentHalf().Comps[2];
    const int64_t stamp = LastChangeStamp();
    EXPECT_FALSE(StoreJudgeScores(CurrentHalf(), 2, Entry("99", {"85.5"}, "OK")));
    EXPECT_FALSE(StoreJudgeScores(CurrentHalf(), 2, Entry("", {"85.5"}, "OK")));
    // A bib that is not found is refused quietly; a score that cannot be read is logged.
    EXPECT_EQ(ErrorCount(), 0);

    // One bad field keeps the whole entry out, and says so in the log.
    EXPECT_FALSE(StoreJudgeScores(CurrentHalf(), 2, Entry("12", {"85.5", "700"}, "OK")));
    EXPECT_FALSE(StoreJudgeScores(CurrentHalf(), 2, Entry("12", {"abc"}, "OK")));
    // One log entry for each refused entry: 700 would be 70000 hundredths, past 65535, and abc is
    // no number.
    EXPECT_EQ(ErrorCount(), 2);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("abc")));
    EXPECT_TRUE(CurrentHalf().Comps[1] == before12);
    EXPECT_TRUE(CurrentHalf().Comps[2] == before15);
    EXPECT_EQ(LastChangeStamp(), stamp);
}

TEST_F(JudgeScoreEntryTest, ShowsTheRunOfTheRider)
{
    // Slot 2 is bib 15. Judges 2 to 4 stay at 0 and are shown as 0.00, not as blanks.
    JudgedRunType& r = Run(2, 3);
    r.Score[1] = 8550;
    r.Score[5] = 7000;
    r.Status = 2;

    const JudgeScoresView view = ShowJudgeScores(CurrentHalf(), 3, QStringLiteral("15"));
    ASSERT_TRUE(view.Found);
    EXPECT_EQ(view.Index, 2);
    EXPECT_EQ(view.Scores, (std::array<QString, 5>{"85.50", "0.00", "0.00", "0.00", "70.00"}));
    EXPECT_EQ(view.StatusText, QStringLiteral("DNF"));
    // With a status other than OK the result names the status in place of a score, although judges
    // 1 and 5 gave one.
    EXPECT_EQ(view.ResultText, QStringLiteral("Result:  DNF"));

    EXPECT_FALSE(ShowJudgeScores(CurrentHalf(), 3, QStringLiteral("99")).Found);
}
