// A real ALGE TdC 8001 recording of one run replayed through the timer-line
// parser into the timing event queue and the one-lane cross-country engine:
// the starts queued by "Load Start....", the finish bibs keyed in the order
// the competitors arrived. Every start and finish is the recorded C0 and C1
// to the millisecond, every run is TIME and the leaders follow the run times.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <map>

#include "scoring/RunTimes.h"
#include "tests/timing/screens/logic/XcTimingFixture.h"
#include "timing/devices/input/TimerLineParser.h"

namespace {

class XcTimingReplayTest : public XcTimingTest {
protected:
    struct Recorded {
        QString Bib;
        int32_t StartMs = 0;
        int32_t FinishMs = 0;
    };

    static int32_t LineMs(const QString& text)
    {
        const QStringList hms = text.split(QLatin1Char(':'));
        const QStringList sf = hms[2].split(QLatin1Char('.'));
        return ((hms[0].toInt() * 60 + hms[1].toInt()) * 60 + sf[0].toInt()) * 1000 + sf[1].left(3).toInt();
    }
};

TEST_F(XcTimingReplayTest, RecordedRunGivesTheRecordedStartsAndFinishes)
{
    QFile file(QStringLiteral(TINDREL_TEST_DATA "/alge-tdc8001/u12-run1.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::vector<Recorded> field;  // start order
    std::map<QString, size_t> byBib;
    for (const QString& line : lines) {
        const QStringList p = line.simplified().split(QLatin1Char(' '));
        if (p.size() < 3)
            continue;
        const QString bib = QString::number(p[0].toInt());
        if (p[1] == QLatin1String("C0")) {
            byBib[bib] = field.size();
            field.push_back({bib, LineMs(p[2]), 0});
        } else if (p[1] == QLatin1String("C1")) {
            field[byBib.at(bib)].FinishMs = LineMs(p[2]);
        }
    }
    ASSERT_EQ(field.size(), 64u);

    // The field in start order, replacing the fixture's.
    SexType& half = Half();
    half.NumberComps = 0;
    Race().Sexes[2].NumberComps = 0;
    for (const Recorded& r : field) {
        CompetitorType& c = Append();
        c = CompetitorType();
        c.Bib = r.Bib;
        c.Name = QStringLiteral("U12 RACER ") + r.Bib;
    }

    TimingDataType setup;
    setup.TimerMapping[1][1] = 1;  // C0, the start
    setup.TimerMapping[1][2] = 2;  // C1, the finish
    TimerLineParser parser{1};
    parser.SetTimingData(&setup);
    parser.SetSink(&QueueImpulseSink());

    Show();
    engine->LoadStartQueues(2, 0);
    ASSERT_EQ(engine->QueueOf(Q::StartLane1).Count(), 64);
    for (const QString& line : lines) {
        const QStringList p = line.simplified().split(QLatin1Char(' '));
        if (p.size() >= 2 && p[1] == QLatin1String("C1"))
            engine->KeyBib(Q::Finish, QString::number(p[0].toInt()));
        parser.ProcessBytes(5, line.toLatin1() + '\r');
        engine->Poll();
    }
    EXPECT_TRUE(engine->QueueOf(Q::StartLane1).Empty());
    EXPECT_TRUE(engine->QueueOf(Q::Finish).Empty());

    for (size_t i = 0; i < field.size(); ++i) {
        const TimeType& run = Half().Comps[static_cast<int>(i) + 1].Time[1];
        EXPECT_EQ(run.MicroStart, int64_t{field[i].StartMs} * 1000) << field[i].Bib.toStdString();
        EXPECT_EQ(run.MicroFinish, int64_t{field[i].FinishMs} * 1000) << field[i].Bib.toStdString();
        EXPECT_EQ(run.Status, 1) << field[i].Bib.toStdString();
    }

    // The leaders: run time at tenths, equal times in slot order.
    std::vector<size_t> order(field.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    auto tenths = [&](size_t i) { return (field[i].FinishMs - field[i].StartMs) / 100; };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return tenths(a) < tenths(b); });
    const XcGrid leaders = engine->LeadersGrid();
    for (int row = 0; row < XcTimingEngine::LeaderRows; ++row) {
        const Recorded& r = field[order[static_cast<size_t>(row)]];
        EXPECT_EQ(leaders.Rows[static_cast<size_t>(row)][0], r.Bib) << row;
        EXPECT_EQ(GetRunTime(Half().Comps[static_cast<int>(order[static_cast<size_t>(row)]) + 1], 1),
                  tenths(order[static_cast<size_t>(row)]) * 100);
    }
    EXPECT_TRUE(prompt.shown.empty()) << prompt.Texts().join(" | ").toStdString();
}

}  // namespace
