// Judge scores, status bytes, heat and rank corrections.
#include <gtest/gtest.h>

#include "competitors/logic/JudgeScoreRules.h"

namespace {

TEST(JudgeScoreRulesTest, ScoresFitTheSlotOrAreRefused)
{
    // Scores are kept in hundredths with a ceiling of 32767, so 327.67 fits and 327.68 is refused.
    // Empty text and letters count as a score of 0.
    const struct {
        const char* text;
        bool taken;
        uint16_t score;
    } cases[] = {{"85.5", true, 8550},    {"", true, 0},        {"abc", true, 0},
                 {"327.67", true, 32767}, {"327.68", false, 7}, {"1000", false, 7},
                 {"-1", false, 7},        {"-0.5", false, 7},   {"99999999999999", false, 7}};
    for (const auto& k : cases) {
        // The 7 shows that a refusal leaves the old score alone.
        uint16_t score = 7;
        EXPECT_EQ(ParseJudgeScore(QLatin1String(k.text), score), k.taken) << k.text;
        EXPECT_EQ(score, k.score) << k.text;
    }
    EXPECT_EQ(JudgeScoreText(8550), QStringLiteral("85.50"));
    EXPECT_EQ(JudgeScoreText(0), QStringLiteral("0.00"));
}

TEST(JudgeScoreRulesTest, StatusBytesSurviveUnlessTheirListChanged)
{
    // A byte survives while the list still shows its own text; otherwise the text decides, so 6
    // with OK becomes 1.
    for (uint8_t stored : {0, 1, 2, 4, 6})
        EXPECT_EQ(ReadJudgeStatus(stored, JudgeStatusItem(stored)), stored) << int(stored);
    EXPECT_EQ(JudgeStatusItem(6), QStringLiteral("DNS"));
    EXPECT_EQ(ReadJudgeStatus(6, QStringLiteral("OK")), 1);
    EXPECT_EQ(ReadJudgeStatus(1, QStringLiteral("DSQ")), 4);
    EXPECT_EQ(JudgeStatusByte(QStringLiteral("whatever")), 1);
}

TEST(JudgeScoreRulesTest, HeatAndRankAreCorrectedIntoRange)
{
    // Heat 0 is valid and stays; a negative heat goes to the highest, as does rank 0.
    EXPECT_EQ(ClampHeat(9, 4), 4);
    EXPECT_EQ(ClampHeat(-1, 4), 4);
    EXPECT_EQ(ClampHeat(0, 4), 0);
    EXPECT_EQ(ClampHeat(3, 4), 3);
    EXPECT_EQ(ClampRank(0, 4), 4);  // an empty field
    EXPECT_EQ(ClampRank(5, 4), 4);
    EXPECT_EQ(ClampRank(1, 4), 1);
}

}  // namespace
