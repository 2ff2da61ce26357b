// The Summit SRT1000 units' link over the simulated units: the channel table
// and the raw line, one record a poll with the time read quietly, the clock
// synchronisation's buffer and the five initialisation steps; and the
// records through the controller's tick steps into the queue and the raw
// data.

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <stdexcept>
#include <vector>

#include "core/ErrorLog.h"
#include "platform/SRT1000Library.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/RecordedImpulses.h"
#include "timing/devices/input/Srt1000Link.h"
#include "timing/devices/input/TimerLineParser.h"
#include "timing/devices/input/TimerPorts.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

// Unit d, input i, the time text as the library delivers it (with its one
// extra character).
SrtRecord Record(int32_t device, int32_t input, const QByteArray& timeText)
{
    SrtRecord r;
    r.SetInteger(3, device);
    r.SetInteger(7, input);
    r.SetText(8, timeText);
    return r;
}

// Simulated units that can fail in one call (after recording it) and keep
// the last synchronisation buffer whole.
class Units : public SimulatedSrtTimerLibrary {
public:
    QString failIn;
    SrtSynchText lastSynch{};

    void setNumberOfTimers(int32_t count) override
    {
        SimulatedSrtTimerLibrary::setNumberOfTimers(count);
        failHere(QStringLiteral("dll_set_number_of_timers"));
    }
    void setCommPort(int32_t port) override
    {
        SimulatedSrtTimerLibrary::setCommPort(port);
        failHere(QStringLiteral("dll_set_comm_port"));
    }
    void resetTimers() override
    {
        SimulatedSrtTimerLibrary::resetTimers();
        failHere(QStringLiteral("dll_reset_timers"));
    }
    void synchTimers(int32_t method, SrtSynchText& text) override
    {
        lastSynch = text;
        SimulatedSrtTimerLibrary::synchTimers(method, text);
    }

private:
    void failHere(const QString& call) const
    {
        if (failIn == call)
            throw std::runtime_error("the units did not answer");
    }
};

class Srt1000LinkTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        SetSrtTimerLibrary(&units);
        QObject::connect(&link, &Srt1000Link::TimingRecord, [this](int32_t device, int32_t input, int32_t ms) {
            records.push_back({device, input, ms});
        });
    }

    Units units;
    Srt1000Link link;
    // What the link handed on: unit, input, ms.
    std::vector<std::array<int32_t, 3>> records;
};

TEST_F(Srt1000LinkTest, ChannelTable)
{
    struct Case {
        int32_t device, input;
        int channel;
    };
    const int32_t big = std::numeric_limits<int32_t>::max();
    const Case cases[] = {
        {1, 1, 1},  {1, 8, 8}, {1, 9, 0},  {1, 0, 0},     {2, 1, 9},       {2, 4, 12}, {2, 5, 0},
        {3, 1, 13}, {3, 2, 0}, {4, 1, 14}, {5, 1, 15},    {6, 1, 16},      {6, 2, 0},  {7, 1, 0},
        {9, 1, 0},  {0, 0, 0}, {-1, 5, 0}, {big, big, 0}, {-big, -big, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Srt1000Channel(c.device, c.input), c.channel) << c.device << "/" << c.input;
}

TEST_F(Srt1000LinkTest, RawLineHasTheTimeInThousandthsWithoutBlanks)
{
    EXPECT_EQ(Srt1000RawLine(1, 8, 37'230'456), QStringLiteral("Device 1 Input 8 at 10:20:30.456"));
    EXPECT_EQ(Srt1000RawLine(2, 5, 61'005), QStringLiteral("Device 2 Input 5 at 1:01.005"));
}

TEST_F(Srt1000LinkTest, EachPollTakesOneRecordAndReadsItsTime)
{
    // The extra character after the time is dropped: kept, the time would
    // read .456 instead of .450.
    units.AddRecord(Record(1, 8, "10:20:30.456"));
    units.AddRecord(Record(3, 2, "102030451x"));

    EXPECT_TRUE(link.Poll());
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0], (std::array<int32_t, 3>{1, 8, 37'230'450}));
    EXPECT_EQ(units.PendingRecords(), 1);

    EXPECT_TRUE(link.Poll());
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1], (std::array<int32_t, 3>{3, 2, 37'230'451}));

    // Nothing waits: nothing is handed on.
    EXPECT_TRUE(link.Poll());
    EXPECT_EQ(records.size(), 2);
    EXPECT_EQ(units.Calls(), QStringList(3, QStringLiteral("dll_get_next_timer_record(1)")));
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(Srt1000LinkTest, AnInvalidTimeIsLoggedNotHandedOnAndShowsNoBox)
{
    units.AddRecord(Record(1, 3, "10:2a:30.456x"));
    units.AddRecord(Record(1, 4, "1:2:3:4x"));
    units.AddRecord(Record(1, 5, "10:20:30.000x"));

    link.Poll();
    link.Poll();
    EXPECT_EQ(records.size(), 0);
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(ErrorCount(), 2);
    EXPECT_TRUE(ErrorLogText().startsWith(QStringLiteral("SummitSRT1000 "))) << ErrorLogText().toStdString();
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("10:2a:30.456"))) << ErrorLogText().toStdString();

    // The next record is read as usual.
    link.Poll();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0], (std::array<int32_t, 3>{1, 5, 37'230'000}));

    int32_t device = -1, input = -1, ms = -1;
    units.AddRecord(Record(2, 1, "99:99:99:99x"));
    link.CheckKeyPads(device, input, ms);
    EXPECT_EQ(device, 0);
}

TEST_F(Srt1000LinkTest, TheTimeBufferIsReadToItsTwentyTwoBytes)
{
    // Buffer 8 full to its last byte with no NUL, buffer 9 right behind it:
    // read past its end the time would end in "x99" and not read.
    SrtRecord r = Record(1, 1, "00000000010:20:30.456x");
    r.SetText(9, "999");
    ASSERT_EQ(r.Text(8).size(), SrtTextBufferSize);
    units.AddRecord(r);
    int32_t device = 0, input = 0, ms = 0;
    link.CheckKeyPads(device, input, ms);
    EXPECT_EQ(device, 1);
    EXPECT_EQ(input, 1);
    EXPECT_EQ(ms, 37'230'456);
}

TEST_F(Srt1000LinkTest, SyncTimersPassesTheTextAndKeepsTheBuffersZero)
{
    link.SyncTimers(1, QStringLiteral("7:5:00"));
    link.SyncTimers(0, QString());
    EXPECT_EQ(units.Calls(), (QStringList{QStringLiteral("dll_synch_timers(1, \"7:5:00\")"),
                                          QStringLiteral("dll_synch_timers(0, \"\")")}));

    // 250 characters: 201 are passed, the 202nd byte stays the zero.
    link.SyncTimers(1, QString(250, QLatin1Char('9')));
    EXPECT_EQ(units.Calls().last(),
              QStringLiteral("dll_synch_timers(1, \"") + QString(201, QLatin1Char('9')) + QStringLiteral("\")"));
    EXPECT_EQ(units.lastSynch[200], '9');
    EXPECT_EQ(units.lastSynch[201], '\0');
}

TEST_F(Srt1000LinkTest, InitializationStepsInOrderWithTheirCaptions)
{
    const QString init = QStringLiteral("dll_initialize_dll_task(0, \"\")");
    const QString count = QStringLiteral("dll_set_number_of_timers(3)");
    const QString port = QStringLiteral("dll_set_comm_port(7)");
    const QString start = QStringLiteral("dll_start_communicating_with_timers()");
    const QString reset = QStringLiteral("dll_reset_timers()");
    struct Case {
        const char* name;
        bool reset;
        QString failIn;
        bool ok;
        QStringList events;  // library calls and [captions] as they came
        int logged;
    };
    const Case cases[] = {
        {"all five steps",
         true,
         {},
         true,
         {init, "[Step 1]", count, "[Step 2]", port, "[Step 3]", start, "[Step 4]", reset, "[Step 5]", "[Running]"},
         0},
        {"no reset: step 5 skipped",
         false,
         {},
         true,
         {init, "[Step 1]", count, "[Step 2]", port, "[Step 3]", start, "[Step 4]", "[Running]"},
         0},
        {"an error in step 3 stops the rest",
         true,
         "dll_set_comm_port",
         false,
         {init, "[Step 1]", count, "[Step 2]", port},
         1},
        {"an error in step 5: no Running",
         true,
         "dll_reset_timers",
         false,
         {init, "[Step 1]", count, "[Step 2]", port, "[Step 3]", start, "[Step 4]", reset},
         1},
    };
    for (const Case& c : cases) {
        Units fresh;
        fresh.failIn = c.failIn;
        SetSrtTimerLibrary(&fresh);
        ResetErrorLog();
        SetErrorLoggingOn(true);
        Srt1000Link units1;
        QStringList events;
        qsizetype seen = 0;
        auto takeCalls = [&]() {
            for (; seen < fresh.Calls().size(); ++seen)
                events << fresh.Calls()[seen];
        };
        const bool ok = units1.RunInitialization(3, 7, c.reset, [&](const QString& caption) {
            takeCalls();
            events << QLatin1Char('[') + caption + QLatin1Char(']');
        });
        takeCalls();
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(events, c.events) << c.name;
        EXPECT_EQ(ErrorCount(), c.logged) << c.name;
        if (c.logged) {
            EXPECT_TRUE(ErrorLogText().startsWith(QStringLiteral("SummitSRT1000 "))) << c.name;
        }
    }
}

TEST_F(Srt1000LinkTest, WithoutTheLibraryNothingIsInitialized)
{
    SetSrtTimerLibrary(nullptr);
    EXPECT_FALSE(Srt1000TypeUsable());
    QStringList captions;
    EXPECT_FALSE(link.RunInitialization(1, 1, true, [&](const QString& c) { captions << c; }));
    EXPECT_TRUE(captions.isEmpty());
    EXPECT_TRUE(ErrorLogText().contains(SrtLibraryNotAvailableText));

    SetSrtTimerLibrary(&units);
    EXPECT_TRUE(Srt1000TypeUsable());
}

// ------------------------------------------------------------------ through the controller

class Srt1000ControllerTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        SetSrtTimerLibrary(&units);
        ports = std::make_unique<TimerPortController>(WorkingTimingData());
        WorkingTimingData().SerialLAN = 0;
        WorkingTimingData().TimerIndex = 17;
        WorkingTimingData().TimerMapping = recorded_impulses::TableMapping();
        SetImpulseSink(&sink);
    }
    void TearDown() override
    {
        SetImpulseSink(nullptr);
        ports.reset();
        GlobalsTest::TearDown();
    }

    SimulatedSrtTimerLibrary units;
    recorded_impulses::RecordingSink sink;
    std::unique_ptr<TimerPortController> ports;
};

TEST_F(Srt1000ControllerTest, OneRecordATickIntoTheQueueAndTheRawDataNoneWhileKeypadsAreOpen)
{
    using recorded_impulses::Impulse;
    using recorded_impulses::In;
    units.AddRecord(Record(1, 8, "10:20:30.456x"));
    units.AddRecord(Record(1, 1, "10:2a:30.000x"));  // does not read
    units.AddRecord(Record(2, 5, "10:20:31.000x"));  // no channel
    units.AddRecord(Record(6, 1, "10:20:32.5x"));
    const QString first = QStringLiteral("Device 1 Input 8 at 10:20:30.456\r\n");

    EXPECT_TRUE(ports->PollTimerLinks(false));
    EXPECT_EQ(sink.got, (std::vector<Impulse>{In(8, 37'230'456'000)}));
    EXPECT_EQ(ports->RawDataText.Text(), first);
    EXPECT_EQ(units.PendingRecords(), 3);

    // The judges' keypads are open: their records are the keypad log's.
    const qsizetype calls = units.Calls().size();
    EXPECT_TRUE(ports->PollTimerLinks(true));
    EXPECT_EQ(units.Calls().size(), calls);
    EXPECT_EQ(units.PendingRecords(), 3);

    // A time that does not read: neither queued nor in the raw data, no box.
    EXPECT_TRUE(ports->PollTimerLinks(false));
    EXPECT_EQ(sink.got.size(), 1u);
    EXPECT_EQ(ports->RawDataText.Text(), first);
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(ErrorCount(), 1);

    // Unit 2 input 5: the raw data only; unit 6 input 1: channel 16.
    ports->PollTimerLinks(false);
    ports->PollTimerLinks(false);
    EXPECT_EQ(sink.got, (std::vector<Impulse>{In(8, 37'230'456'000), In(16, 37'232'500'000)}));
    EXPECT_EQ(ports->RawDataText.Text(), first + QStringLiteral("Device 2 Input 5 at 10:20:31.000\r\n") +
                                             QStringLiteral("Device 6 Input 1 at 10:20:32.500\r\n"));

    // Another type: the units are not polled.
    WorkingTimingData().TimerIndex = 1;
    units.AddRecord(Record(1, 2, "10:20:33.000x"));
    ports->PollTimerLinks(false);
    EXPECT_EQ(units.PendingRecords(), 1);
}

}  // namespace
