#pragma once
// A cross-country race for the cross-country engine: men current with bibs
// 1..6 ("Man 1".., teams "M1"..), women with bibs 7 and 8 and a second bib 3
// ("Woman 7", "Woman 8", "Woman 3"); a scripted clock, recording outputs, the
// real timing event queue and timing log. Every question or warning a test
// does not announce with Expect fails it.

#include <memory>

#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "tests/support/HalfFixture.h"
#include "tests/timing/screens/logic/SessionFixture.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/screens/logic/XcTimingEngine.h"

class XcTimingTest : public HalfTest {
protected:
    using Q = XcTimingEngine;

    explicit XcTimingTest(int lanes = 1) : HalfTest(2), lanes_(lanes) {}

    void SetUp() override
    {
        HalfTest::SetUp();
        H().XC = true;
        H().XCRaceType = 1;
        for (int i = 1; i <= 6; ++i) {
            CompetitorType& c = Append();
            c.Bib = QString::number(i);
            c.Name = QStringLiteral("Man %1").arg(i);
            c.Team = QStringLiteral("M%1").arg(i);
        }
        SexType& women = Race().Sexes[2];
        women.NonComp.Header = H();
        for (const char* bib : {"7", "8", "3"}) {
            CompetitorType& c = women.Comps[++women.NumberComps];
            c.Bib = QString::fromLatin1(bib);
            c.Name = QStringLiteral("Woman ") + c.Bib;
            c.Team = QStringLiteral("W") + c.Bib;
        }
        SetTimingScreenClock(&clock);
        SetTimingOutputs(&outputs);
        TimingQueue().SetClock([this] { return clock.Ms; });
        engine = std::make_unique<XcTimingEngine>(lanes_);
    }

    void TearDown() override
    {
        int shown = 0;
        for (const auto& s : prompt.shown)
            if (s.kind != QStringLiteral("beep"))
                ++shown;
        EXPECT_EQ(shown, expected_) << "boxes: " << prompt.Texts().join(" | ").toStdString();
        engine.reset();
        ResetTimingSeams();
        HalfTest::TearDown();
    }

    void Show(int run = 1)
    {
        engine->RunNumber = run;
        logStart = TimingLogCount();
        engine->Show(QString());
    }

    // An impulse on the channel at h:m:s.ms, and one poll.
    void Impulse(int channel, int32_t ms)
    {
        TimingQueue().AddTime(channel, 0, int64_t{ms} * 1000, channel);
        engine->Poll();
    }
    static int32_t Ms(int h, int m, int s, int ms = 0) { return ((h * 60 + m) * 60 + s) * 1000 + ms; }

    QStringList Log() const { return TimingLogLines().mid(logStart); }
    // The queue's rows, row 1 first, as "place:bib-or-time".
    std::string Rows(Q::Queue q) const
    {
        QStringList out;
        for (const QStringList& r : engine->QueueGrid(q).Rows)
            out << r[0] + QLatin1Char(':') + r[1].trimmed();
        return out.join(QLatin1Char(' ')).toStdString();
    }
    QString Header0(Q::Queue q) const { return engine->QueueGrid(q).Headers[0]; }

    static TimeType& Man(int i, int run = 1) { return Race().Sexes[1].Comps[i].Time[run]; }
    static TimeType& Woman(int i, int run = 1) { return Race().Sexes[2].Comps[i].Time[run]; }

    // A question answered, or a warning or information.
    void Expect(bool answer = false)
    {
        ++expected_;
        prompt.QueueAnswer(answer);
    }

    ScriptedClock clock;
    RecordingOutputs outputs;
    std::unique_ptr<XcTimingEngine> engine;
    int logStart = 0;

private:
    int lanes_;
    int expected_ = 0;
};

class XcTiming2Test : public XcTimingTest {
protected:
    XcTiming2Test() : XcTimingTest(2) {}
};
