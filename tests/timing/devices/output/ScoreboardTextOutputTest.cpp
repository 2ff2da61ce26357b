#include <gtest/gtest.h>

#include <string>

#include "core/CoreHooks.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/ScreenShowing.h"
#include "timing/devices/output/ScoreboardFormats.h"

namespace {

std::string Text(const QByteArray& b) { return b.toStdString(); }

// The fixed-column lines of the text outputs: SMITHSON (bib 12) 50.00 and
// 51.00, FAST (bib 13) 48.00 and 52.00.
class ScoreboardTextOutputTest : public HalfTest {
protected:
    ScoreboardTextOutputTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        CompetitorType& a = Append();
        a.Bib = "12";
        a.Name = "SMITHSON, Anna";
        a.Team = "CAN";
        a.ClubQuota = "WHI";
        a.CompClass = "U16";
        SetRunMs(a, 1, 50000);
        CompetitorType& b = Append();
        b.Bib = "13";
        b.Name = "FAST, Bo";
        SetRunMs(b, 1, 48000);
        formats.Options.Type = SBType::TextOutput1;
    }
    void GiveSecondRuns()
    {
        SetRunMs(Comp(1), 2, 51000);
        SetRunMs(Comp(2), 2, 52000);
    }
    ScoreboardFormats formats;
};

TEST_F(ScoreboardTextOutputTest, FormatOneFinishLines)
{
    // Slower than the leader: "+"; the club closes a run-1 line (96 + CR).
    EXPECT_EQ(Text(formats.TextOutputFinish("12", 1)),
              "  12SMITHSON, Anna      CAN      50.00   +2.00          FAST, Bo                  48.00   2WHI  \r");
    // The leader against the next: "-".
    EXPECT_EQ(Text(formats.TextOutputFinish("13", 1)),
              "  13FAST, Bo" + std::string(12 + 3, ' ') +
                  "      48.00   -2.00          SMITHSON, Anna            50.00   1     \r");
    // A combined line has no club (91 + CR).
    GiveSecondRuns();
    EXPECT_EQ(Text(formats.TextOutputFinish("12", 3)),
              "  12SMITHSON, Anna      CAN    1:41.00   +1.00          FAST, Bo                1:40.00   2\r");
    // Alone in the field: no leader, 49 blanks.
    Comp(2).Time[1].Status = 0;
    Comp(2).Time[2].Status = 0;
    const QByteArray alone = formats.TextOutputFinish("12", 1);
    EXPECT_EQ(alone.size(), 97);
    EXPECT_EQ(Text(alone.mid(38, 49)), std::string(49, ' '));
    EXPECT_TRUE(formats.TextOutputFinish("99", 1).isEmpty());
}

TEST_F(ScoreboardTextOutputTest, FormatOneRunningLines)
{
    EXPECT_EQ(Text(formats.TextOutputRunning("12", 12345, 1)),
              "  12SMITHSON, Anna      CAN      12.                    FAST, Bo                  48.00    WHI  \r");
    // In run 2 the running time adds run 1.
    EXPECT_EQ(Text(formats.TextOutputRunning("12", 12345, 2)),
              "  12SMITHSON, Anna      CAN    1:02.                    FAST, Bo                  48.00    WHI  \r");
    EXPECT_TRUE(formats.RunningTexts(1, "99", 12345, 1).isEmpty());
}

TEST_F(ScoreboardTextOutputTest, FormatTwoLines)
{
    formats.Options.Type = SBType::TextOutput2;
    GiveSecondRuns();
    EXPECT_EQ(Text(formats.TextOutputFinish("12", 2)),
              "  12SMITHSON, Anna      CAN  U16       50.00    2     51.00    1   1:41.00    2\r");
    EXPECT_EQ(Text(formats.TextOutputRunning("12", 12345, 2)),
              "  12SMITHSON, Anna      CAN  U16       50.00    2     12.                      \r");
    EXPECT_EQ(formats.TextOutputRunning("12", 12345, 1).size(), 80);
}

// A character outside the basic plane goes out as one "?" byte and takes one
// column, so the columns after it stay where the board reads them.
TEST_F(ScoreboardTextOutputTest, ACharacterOutsideTheBasicPlaneTakesOneColumn)
{
    Comp(1).Name = QStringLiteral("SMITH😀, Anna");
    formats.Options.Type = SBType::TextOutput2;
    GiveSecondRuns();
    EXPECT_EQ(Text(formats.TextOutputFinish("12", 2)),
              "  12SMITH?, Anna" + std::string(8, ' ') + "CAN  U16       50.00    2     51.00    1   1:41.00    2\r");
    EXPECT_EQ(formats.TextOutputRunning("12", 12345, 1).size(), 80);

    formats.Options.Type = SBType::Infomaster3;
    EXPECT_EQ(Text(formats.FinishText(1, "12", 3, 62345, 1)), " 1:02.34B 12 R 3SMITH?  \r");
}

TEST_F(ScoreboardTextOutputTest, ThreeRunScreenGivesItsOwnLine)
{
    ScreenShowing screens(TimingScreen::ThreeRun);
    SetTimingScreens(&screens);
    // Without the screen's source the race's line stays.
    EXPECT_EQ(formats.TextOutputFinish("12", 1).size(), 97);
    formats.ThreeRun.ScoreboardText = [](const QString& bib, int format, bool running, int ms) {
        return bib + QStringLiteral(" %1 %2 %3\r").arg(format).arg(running).arg(ms);
    };
    EXPECT_EQ(Text(formats.TextOutputFinish("12", 1)), "12 14 0 0\r");
    EXPECT_EQ(Text(formats.TextOutputRunning("7", 4000, 1)), "7 14 1 4000\r");
    SetTimingScreens(nullptr);
}

}  // namespace
