#pragma once
// A half for the public boards: competitors appended by the tests, a scripted
// clock at 10:00:00 and a source screen the tests set by hand (its kind, run
// and what it shows), with two screens' sessions as the source's identity.

#include <memory>

#include "core/Defaults.h"
#include "tests/support/HalfFixture.h"
#include "tests/timing/screens/logic/SessionFixture.h"
#include "timing/screens/logic/DigitalTimingSource.h"
#include "timing/screens/logic/TimingScreenView.h"
#include "timing/screens/logic/TimingSession.h"

class BoardTest : public HalfTest {
protected:
    explicit BoardTest(int numRuns = 2) : HalfTest(numRuns) {}

    void SetUp() override
    {
        HalfTest::SetUp();
        SetTimingScreenClock(&clock);
        Defaults().TimingData.SBDisplayTime = 2;
        single = std::make_unique<TimingSession>(ScreenKind::SingleCourse);
        threeRun = std::make_unique<TimingSession>(ScreenKind::ThreeRun);
        view.StartGrid.SetSize(2, 9);
        view.OnCourseGrid.SetSize(8, 9);
    }
    void TearDown() override
    {
        ResetTimingSeams();
        HalfTest::TearDown();
    }

    // The source as DescribeActiveTimingScreen gives it.
    bool Describe(TimingSourceType& s) const
    {
        s = TimingSourceType{};
        if (!sourceOn)
            return false;
        s.Form = threeRunSource ? threeRun.get() : single.get();
        s.ThreeRun = threeRunSource;
        s.Run = run;
        s.View = &view;
        s.StartGrid = &view.StartGrid;
        s.OnCourseGrid = &view.OnCourseGrid;
        s.FinishedGrid = &view.FinishedGrid;
        s.LeadersGrid = &view.LeadersGrid;
        s.ClubInsteadOfClass = view.ClubInsteadOfClass;
        return TimingSourceCodes(threeRunSource, run, s.ResultCode, s.PreviousCode, s.TotalCode);
    }
    auto Describer()
    {
        return [this](TimingSourceType& s) { return Describe(s); };
    }

    // A competitor appended with bib and name.
    static CompetitorType& Competitor(const QString& bib, const QString& name)
    {
        CompetitorType& c = Append();
        c.Bib = bib;
        c.Name = name;
        return c;
    }
    // Run r timed ms, its start impulse at the PC time startMs (10:00:00
    // unless given).
    static void Timed(CompetitorType& c, int r, int ms, int32_t startMs = 36000 * 1000)
    {
        SetRunMs(c, r, ms);
        c.Time[r].SystemStart = startMs;
    }
    // The bib in the on-course grid's first starter's row / at the start.
    void OnCourse(const QString& bib) { view.OnCourseGrid.SetCell(7, 1, bib); }
    void NextStarter(const QString& bib, const QString& name)
    {
        view.StartGrid.SetCell(1, 1, bib);
        view.StartGrid.SetCell(1, 2, name);
    }

    ScriptedClock clock;
    TimingScreenView view;
    bool sourceOn = true;
    bool threeRunSource = false;
    int run = 1;
    std::unique_ptr<TimingSession> single;
    std::unique_ptr<TimingSession> threeRun;
};
