// Temporary changes of the race made by a report: put back on every path,
// and the report's warnings wait for the last of them.

#include <stdexcept>

#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "scoring/Points.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/ScriptedPrompt.h"

namespace {
// Records the race level and the points fallback at each warning.
class StateRecordingPrompt : public ScriptedPrompt {
public:
    void Warning(const QString& text) override
    {
        ScriptedPrompt::Warning(text);
        seen << QString(CurrentHalf().NonComp.Header.RaceLevel) + (FISPointsFallback() ? "+" : "-");
    }
    QStringList seen;
};

class ReportRaceChangeTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        SetPrompt(&prompt);
        H().RaceLevel = QLatin1Char('F');
        SetFISPointsFallback(false);
    }
    void TearDown() override
    {
        SetPrompt(nullptr);
        ReportTest::TearDown();
    }
    StateRecordingPrompt prompt;
};
}  // namespace

TEST_F(ReportRaceChangeTest, AnErrorThroughTheGuardsPutsTheRaceBackAndThenWarns)
{
    try {
        ReportRaceChange outer(engine, nullptr);
        NationalLevelScope level(engine, true);
        CreateReptScope noLines(engine, false);
        EXPECT_EQ(H().RaceLevel, QLatin1Char('U'));
        EXPECT_TRUE(FISPointsFallback());
        engine.ReportWarning("first");
        engine.ReportWarning("second");
        engine.ReportWarning("first");
        EXPECT_TRUE(prompt.seen.isEmpty()) << "no box while the race is altered";
        throw std::runtime_error("midway");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(H().RaceLevel, QLatin1Char('F'));
    EXPECT_FALSE(FISPointsFallback());
    EXPECT_TRUE(engine.CreateRept);
    EXPECT_EQ(engine.RaceChangesInForce(), 0);
    // Each warning once, in order, with the race as it was.
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[0].text, "first");
    EXPECT_EQ(prompt.shown[1].text, "second");
    EXPECT_EQ(prompt.seen, (QStringList{"F-", "F-"}));
    // Outside any change a warning shows at once.
    engine.ReportWarning("now");
    EXPECT_EQ(prompt.shown.size(), 3u);
}
