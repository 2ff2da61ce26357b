/*
 * Feeds impulses to the timing queue through AddTime and checks the rows they leave in the times,
 * dual and speed trap grids. A row gets its number, input text and time; the delay filter may then
 * mark it as ignored. Readers poll for the next row whose Action is empty, and SetTimeAction marks
 * a row as used. Sequence numbers count from 1 in each grid and start again after Reset. The
 * fixture gives the queue its own settings, clock and screen query, so a test changes delays,
 * traps and visible screens by plain assignment.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <map>
#include <random>
#include <vector>

#include "core/CoreHooks.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/SpeedTraps.h"
#include "tests/support/GlobalsFixture.h"
#include "timing/devices/input/TimingQueue.h"

namespace {

// Times in these tests are microseconds, whereas the input delays and the clock are milliseconds.
constexpr int64_t Hour = 3600LL * 1000 * 1000;
constexpr int64_t Second = 1000LL * 1000;

// Microseconds since midnight. Finer parts are added by the caller: At(10, 0, 5, 1) + 7 is
// 10:00:05.001007.
int64_t At(int h, int m, int s, int ms = 0) { return h * Hour + m * 60 * Second + s * Second + ms * 1000LL; }

class FakeScreens final : public TimingScreenQuery {
public:
    // A screen that is not in the map neither exists nor shows, so a test starts without screens
    // and switches one on by setting its entry to true.
    std::map<TimingScreen, bool> showing;
    bool Exists(TimingScreen s) const override { return showing.count(s) > 0; }
    bool Showing(TimingScreen s) const override { return showing.count(s) && showing.at(s); }
    void BringToFront(TimingScreen) override {}
    int SingleCourseRunNumber() const override { return 0; }
};

// Keeps each call as text with the trap and the time, so a test can compare the calls and their
// order in one step.
class RecordingReceiver final : public SpeedTrapReceiver {
public:
    std::vector<QString> calls;
    void SpeedTrapStartReceived(int trap, int64_t microTime) override
    {
        calls.push_back(QStringLiteral("start %1 %2").arg(trap).arg(microTime));
    }
    void SpeedTrapEndReceived(int trap, int64_t microTime) override
    {
        calls.push_back(QStringLiteral("end %1 %2").arg(trap).arg(microTime));
    }
};

class TimingQueueTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // Needed for the tests that expect ErrorCount() to be 0 or 1: a failure inside the queue
        // shows up only there.
        SetErrorLoggingOn(true);
        // 2.5 seconds in milliseconds. The first cell applies to starts, the second to the finish
        // and the other channels.
        data.InputDelay[1][1] = 2500;
        data.InputDelay[1][2] = 2500;
        // The queue gets the address of the fixture's record, so changes a test makes to data
        // later take effect without another call.
        queue().SetTimingData(&data);
        queue().SetClock([this] { return clockMs; });
        SetTimingScreens(&screens);
        Race().CurrentSex = 1;
    }
    TimingEventQueue& queue() { return TimingQueue(); }
    // Rows count from 1 here, as the sequence numbers do, while model indexes count from 0:
    // timesRow(1) is the row at index 0.
    const TimingQueueRow& timesRow(int n) { return queue().TimesGrid().Row(n); }
    const TimingQueueRow& dualRow(int n) { return queue().DualGrid().Row(n); }

    struct Event {
        bool ok = false;
        int32_t seq = 0, channel = 0, stime = 0;
        int64_t micro = 0;
    };
    // Polls either grid. The caller's seq is the reader's cursor: it goes in as the last row seen
    // and comes back moved. The other values are preset to -7, a number no test queues, so that a
    // failed read can be shown to have left them alone.
    Event poll(int32_t& seq, bool dual = false)
    {
        Event e;
        e.channel = -7;
        e.micro = -7;
        e.stime = -7;
        e.ok = dual ? DualTimeAvailable(seq, e.channel, e.micro, e.stime)
                    : TimeAvailable(seq, e.channel, e.micro, e.stime);
        e.seq = seq;
        return e;
    }

    TimingDataType data;
    FakeScreens screens;
    // 10:05:07.456 as milliseconds of the day. The odd 456 shows that the system time of a row is
    // cut to whole seconds.
    int32_t clockMs = (10 * 3600 + 5 * 60 + 7) * 1000 + 456;
};

// ---------------------------------------------------------------- rows

TEST_F(TimingQueueTest, FreshGridFillsItsEmptyRowThenAppends)
{
    TimingQueueModel& grid = queue().TimesGrid();
    // One row is shown although no event is queued; the first impulse fills it, and only the
    // second one makes the grid longer.
    EXPECT_EQ(grid.rowCount(), 1);  // the empty data row of a fresh grid
    EXPECT_EQ(grid.columnCount(), 5);
    EXPECT_EQ(grid.data(grid.index(0, 0)).toString(), QString());
    QStringList headers;
    for (int c = 0; c < 5; ++c)
        headers << grid.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, QStringList({"Seq #", "Input", "From Timer", "Action", "System Time"}));

    std::vector<int> written;
    // Serves as the context of the connection. It is declared after the vector and so destroyed
    // before it, which ends the connection while the vector the lambda writes to still exists.
    QObject listener;  // the connection ends with the test
    QObject::connect(&grid, &TimingQueueModel::RowWritten, &listener, [&](int row) { written.push_back(row); });
    // The arguments are the channel for the times grid, the channel for the dual grid, the time
    // and the timer's input. A channel of 0 leaves that grid out.
    AddTime(2, 0, At(10, 0, 0, 12) + 345, 2);
    EXPECT_EQ(grid.rowCount(), 1);
    AddTime(3, 0, At(11, 0, 0), 3);
    EXPECT_EQ(grid.rowCount(), 2);
    ASSERT_FALSE(written.empty());
    // The signal gives model rows counted from 0, so the first impulse reports 0.
    EXPECT_EQ(written.front(), 0);
    EXPECT_EQ(written.back(), 1);  // the new row, for the view to select

    const QStringList row1 = {grid.data(grid.index(0, 0)).toString(), grid.data(grid.index(0, 1)).toString(),
                              grid.data(grid.index(0, 2)).toString(), grid.data(grid.index(0, 3)).toString(),
                              grid.data(grid.index(0, 4)).toString()};
    // The name is padded to 15 characters before the number. The time keeps all six decimals: 12
    // ms and 345 microseconds read .012345.
    EXPECT_EQ(row1, QStringList({"1", "Finish         2", "10:00:00.012345", "", "10:05:07"}));
    EXPECT_EQ(timesRow(2).Input(), QStringLiteral("Int 1          3"));
    EXPECT_EQ(queue().TimeSequence(), 2);
    EXPECT_EQ(queue().DualGrid().EventCount(), 0);
    EXPECT_EQ(ErrorCount(), 0);
}

// Every kind of row gives its cells' texts from its values: the Input text
// of its grid, the time or "DNF", and the System Time once it is written (a
// line whose filter check fails keeps the row as far as it got).
TEST_F(TimingQueueTest, CellTextsOfEveryGrid)
{
    data.STStart[1] = 5;
    AddTime(0, 0, At(10, 0, 0), 5);         // speed trap only
    AddTime(0, 4, At(10, 0, 1) + 20, 4);    // dual only
    AddTime(1042, 0, -1, 1042);             // net-time DNF
    AddTime(3, 0, 2147483648LL * 1000, 3);  // beyond the filter's milliseconds
    // The error comes from the last line. Its time is 2147483648 ms, one more than a 32-bit
    // integer holds, so the filter check fails after the sequence number and input text are set;
    // the time, action and system time stay empty.
    EXPECT_EQ(ErrorCount(), 1);

    auto cells = [](const TimingQueueModel& grid, int row) {
        QStringList texts;
        for (int c = 0; c < TimingQueueModel::ColumnCount; ++c)
            texts << grid.data(grid.index(row, c)).toString();
        return texts;
    };
    EXPECT_EQ(cells(queue().SpeedGrid(), 0),
              QStringList({"1", "5", "10:00:00.000000", "Speed 1 Start", "10:05:07"}));
    EXPECT_EQ(cells(queue().DualGrid(), 0), QStringList({"1", "Right Finish   4", "10:00:01.000020", "", "10:05:07"}));
    // A net-time channel is 1000 plus the bib, so 1042 shows as E42.
    EXPECT_EQ(cells(queue().TimesGrid(), 0), QStringList({"1", "E42", "DNF", "", "10:05:07"}));
    EXPECT_EQ(cells(queue().TimesGrid(), 1), QStringList({"2", "Int 1          3", "", "", ""}));
    EXPECT_EQ(timesRow(2).SystemTime(), QString());
    EXPECT_EQ(dualRow(1).SystemTime(), QStringLiteral("10:05:07"));
    EXPECT_EQ(dualRow(1).SystemTimeMs, (10 * 3600 + 5 * 60 + 7) * 1000);
}

// Rows never move: a row held by reference while thousands of lines are
// queued stays where it was and keeps its values, across the blocks rows
// are kept in, whether the event loop runs between the lines (each new block
// is then made ready ahead) or not (the line makes it); a cleared grid keeps
// its ready block and starts afresh.
TEST_F(TimingQueueTest, RowsStayInPlaceWhileTheQueueGrows)
{
    // The checks below read row 4 * Block + 1, so this number must stay above four blocks if the
    // block size is ever raised.
    constexpr int Lines = 5000;
    constexpr int Block = static_cast<int>(TimingQueueRows::BlockSize);
    // Lines are 3 seconds apart, more than the delay of 2.5 seconds, so the filter ignores none
    // and every Action stays empty.
    auto lineTime = [](int n) { return At(10, 0, 0) + int64_t{n} * 3000000; };
    TimingQueueModel& grid = queue().TimesGrid();
    for (bool eventLoop : {true, false}) {
        SCOPED_TRACE(eventLoop ? "event loop" : "no event loop");
        queue().Reset();
        // Lets the block that is made ready in the event loop appear, so both rounds start with a
        // spare one.
        QCoreApplication::processEvents();
        ASSERT_TRUE(grid.SpareReady());

        AddTime(2, 0, lineTime(1), 2);
        EXPECT_FALSE(grid.SpareReady());  // the first row took it
        // Held as a reference and as an address through the whole growth. If rows moved, the
        // address would differ and the reference would no longer be valid.
        const TimingQueueRow& first = grid.Row(1);
        const TimingQueueRow* const where = &first;
        int notReady = 0;
        for (int i = 2; i <= Lines; ++i) {
            if (eventLoop) {
                // Runs before each line, so the count stays 0 only if a spare block was ready
                // again by the time the next line came, including right after a block was started.
                QCoreApplication::processEvents();
                notReady += grid.SpareReady() ? 0 : 1;
            }
            AddTime(2, 0, lineTime(i), 2);
        }
        EXPECT_EQ(notReady, 0);
        // Without the event loop nothing has made a new spare since the first row used it, yet all
        // lines were queued.
        if (!eventLoop) {
            EXPECT_FALSE(grid.SpareReady());
        }

        EXPECT_EQ(&grid.Row(1), where);
        EXPECT_EQ(first.Seq, 1);
        EXPECT_EQ(first.Input(), QStringLiteral("Finish         2"));
        EXPECT_EQ(first.FromTimer(), QStringLiteral("10:00:03.000000"));
        EXPECT_EQ(first.SystemTime(), QStringLiteral("10:05:07"));
        ASSERT_EQ(grid.EventCount(), Lines);
        // The rows on both sides of a block edge, where a wrong block or offset would show first,
        // and the last line.
        for (int n : {Block, Block + 1, 2 * Block, 2 * Block + 1, 4 * Block + 1, Lines}) {
            EXPECT_EQ(grid.Row(n).Seq, n) << n;
            EXPECT_EQ(grid.Row(n).MicroTime, lineTime(n)) << n;
            EXPECT_EQ(grid.Row(n).FromTimer(), TrimText(FormatMicroseconds(lineTime(n), 15))) << n;
            EXPECT_TRUE(grid.Row(n).Action.isEmpty()) << n;
        }
        // Sequence number Block + 1 is the first row of the second block. Its model index is
        // Block, since indexes count from 0.
        queue().SetTimeAction(Block + 1, QStringLiteral("Finish 7"));
        EXPECT_EQ(grid.data(grid.index(Block, TimingQueueModel::ActionColumn)).toString(),
                  QStringLiteral("Finish 7"));
    }

    // Makes a spare ready again before the reset, which must empty the grid without giving that
    // block up.
    QCoreApplication::processEvents();
    ASSERT_TRUE(grid.SpareReady());
    queue().Reset();
    EXPECT_TRUE(grid.SpareReady());
    EXPECT_EQ(grid.EventCount(), 0);
    EXPECT_EQ(grid.rowCount(), 1);
    AddTime(2, 0, At(11, 0, 0), 2);
    EXPECT_EQ(grid.Row(1).Seq, 1);
    EXPECT_EQ(grid.Row(1).FromTimer(), QStringLiteral("11:00:00.000000"));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(TimingQueueTest, ChannelsDecideTheGrids)
{
    AddTime(0, 3, At(10, 0, 0), 3);  // dual only
    EXPECT_EQ(queue().TimesGrid().EventCount(), 0);
    ASSERT_EQ(queue().DualGrid().EventCount(), 1);
    EXPECT_EQ(dualRow(1).Input(), QStringLiteral("Right Start    3"));

    // None of these is a channel from 1 to 16 or a net time. 999 lies just below 1000, the lowest
    // net-time channel used here, so nothing is queued in either grid.
    for (int64_t channel : {-1LL, 17LL, 999LL})
        AddTime(channel, channel, At(10, 0, 0), 1);
    EXPECT_EQ(queue().TimesGrid().EventCount(), 0);
    EXPECT_EQ(queue().DualGrid().EventCount(), 1);

    AddTime(16, 16, At(10, 0, 0), 16);  // channels without a name still queue
    EXPECT_EQ(timesRow(1).Input(), QString(15, QLatin1Char(' ')) + QStringLiteral("16"));
    EXPECT_EQ(dualRow(2).Input(), QString(15, QLatin1Char(' ')) + QStringLiteral("16"));
    EXPECT_EQ(queue().TimeSequenceDual(), 2);
}

TEST_F(TimingQueueTest, NetTimesQueueInBothGridsUnfiltered)
{
    // A time of -1 stands for DNF. The same bib follows at once with a real time, which a delay
    // filter would have had to look at.
    AddTime(1042, 1042, -1, 1042);
    AddTime(1042, 1042, 62345000, 1042);
    AddTime(1000, 1000, -1, 1000);  // bib 0: no DNF text, the time reads 0
    EXPECT_EQ(timesRow(1).Input(), QStringLiteral("E42"));
    EXPECT_EQ(timesRow(1).FromTimer(), QStringLiteral("DNF"));
    EXPECT_EQ(dualRow(1).Input(), QStringLiteral("E42"));
    EXPECT_EQ(dualRow(1).FromTimer(), QStringLiteral("DNF"));
    EXPECT_EQ(timesRow(2).FromTimer(), QStringLiteral("1:02.345000"));
    EXPECT_EQ(timesRow(3).FromTimer(), QString());

    int32_t seq = 0, dualSeq = 0;
    // What the readers return for the three rows: the DNF marker -1 comes back as -1000, a normal
    // time unchanged, and the row of bib 0, whose time cell is empty, as 0.
    const std::vector<std::pair<int32_t, int64_t>> expected = {{1042, -1000}, {1042, 62345000}, {1000, 0}};
    for (const auto& [channel, micro] : expected) {
        const Event e = poll(seq);
        ASSERT_TRUE(e.ok);  // no net time is ignored, however close together
        EXPECT_EQ(e.channel, channel);
        EXPECT_EQ(e.micro, micro);
        const Event d = poll(dualSeq, true);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.channel, channel);
        EXPECT_EQ(d.micro, micro);
    }
}

// ---------------------------------------------------------------- delay filter

struct DelayCase {
    bool dual;
    int64_t channel;
    int64_t micro;
    bool ignored;
};

TEST_F(TimingQueueTest, DelayFilterTable)
{
    data.InputDelay[1][1] = 2500;  // start
    data.InputDelay[1][2] = 1000;  // finish and every other channel
    // The cases run in order and build on each other, since an accepted time becomes the reference
    // of its channel and an ignored one does not. After 10:00:00, the impulse at 10:00:01 is
    // ignored; 10:00:02.600 is then 2600 ms after 10:00:00 and accepted, though only 1600 ms after
    // the ignored one. On channel 12 the 999 microseconds are cut off, so 10:00:03.500 counts as
    // 1000 ms later and passes. Inserting a case can change the results after it.
    const std::vector<DelayCase> table = {
        {false, 1, At(10, 0, 0), false},
        {false, 1, At(10, 0, 1), true},
        {false, 1, At(10, 0, 2, 600), false},
        {false, 1, At(9, 59, 59), false},  // earlier: accepted, the new reference
        {false, 1, At(10, 0, 1), true},    // within 2.5 s of 09:59:59
        {false, 1, At(10, 0, 1, 499), true},
        {false, 1, At(10, 0, 1, 500), false},  // reference + delay is outside
        {false, 2, At(10, 0, 1, 600), false},  // each channel its own reference
        {false, 2, At(10, 0, 2, 599), true},   // finish delay 1000 ms
        {false, 2, At(10, 0, 2, 600), false},
        {false, 3, At(10, 0, 2, 300), false},
        {false, 3, At(10, 0, 2, 500), true},  // intermediates use the finish delay
        {false, 9, At(10, 0, 2, 500), false},
        {false, 9, At(10, 0, 2, 500), true},  // the same time again is inside
        {false, 12, At(10, 0, 2, 500) + 999, false},
        {false, 12, At(10, 0, 3, 500), false},  // whole milliseconds are compared
        {true, 1, At(10, 0, 0), false},         // the dual grid has its own references
        {true, 1, At(10, 0, 2), true},          // left start: start delay
        {true, 3, At(10, 0, 0), false},
        {true, 3, At(10, 0, 1, 500), false},  // right start: finish delay
        {true, 3, At(10, 0, 2), true},
        {true, 4, At(10, 0, 2), false},
    };
    // Each impulse goes into one grid only, so every grid needs its own count to find the row just
    // added.
    int timesRowNo = 0, dualRowNo = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const DelayCase& c = table[i];
        if (c.dual)
            AddTime(0, c.channel, c.micro, c.channel);
        else
            AddTime(c.channel, 0, c.micro, c.channel);
        const TimingQueueRow& row = c.dual ? dualRow(++dualRowNo) : timesRow(++timesRowNo);
        EXPECT_EQ(row.Action, c.ignored ? QStringLiteral("Ignored (delay)") : QString()) << "case " << i;
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(TimingQueueTest, FirstImpulseAfterResetIsNeverIgnored)
{
    // A timer zeroed to 00:00:00 sends its first impulses within the delay.
    for (int round = 0; round < 2; ++round) {
        // The reset must drop the filter's references along with the rows. If the 00:00:01 of the
        // first round were kept, the same time in the second would be 0 ms after it and be
        // ignored.
        queue().Reset();
        AddTime(1, 1, At(0, 0, 1), 1);
        // Time 0 is a valid impulse, so it must not be mistaken for a missing time or for one
        // within the delay of an initial 0.
        AddTime(2, 2, 0, 2);
        // One second after the accepted start on the same channel, so the filter does work from
        // the second impulse on.
        AddTime(1, 1, At(0, 0, 2), 1);
        EXPECT_EQ(timesRow(1).Action, QString());
        EXPECT_EQ(timesRow(2).Action, QString());
        EXPECT_EQ(timesRow(3).Action, QStringLiteral("Ignored (delay)"));
        EXPECT_EQ(dualRow(1).Action, QString());
        EXPECT_EQ(dualRow(2).Action, QString());
        EXPECT_EQ(dualRow(3).Action, QStringLiteral("Ignored (delay)"));
        EXPECT_EQ(queue().TimeSequence(), 3);  // counted from 1 again after the reset
    }
}

TEST_F(TimingQueueTest, IgnoredImpulsesReachTheLogOnlyWhileTheirScreenShows)
{
    // Queues an impulse that is accepted and a second one a second later, inside the 2.5 seconds.
    // Each call uses a channel and grid not used before, as an older reference at 10:00:00 would
    // have the first impulse ignored too and add a log line.
    auto ignoreOne = [&](int64_t channel, bool dual) {
        if (dual) {
            AddTime(0, channel, At(10, 0, 0), channel);
            AddTime(0, channel, At(10, 0, 1), channel);
        } else {
            AddTime(channel, 0, At(10, 0, 0), channel);
            AddTime(channel, 0, At(10, 0, 1), channel);
        }
    };
    ignoreOne(1, false);  // option off
    Defaults().Options.IncludeIgnoredTimesInLog = true;
    ignoreOne(2, false);  // no screen showing
    screens.showing[TimingScreen::ThreeRun] = true;
    ignoreOne(3, false);
    // Same channel in the other grid: the visible ThreeRun screen counts for the times grid, not
    // for the dual one.
    ignoreOne(3, true);  // the dual screen does not show
    screens.showing[TimingScreen::DualCourse] = true;
    ignoreOne(4, true);
    // Two of the five ignored impulses are logged, the ones queued with the option on and the
    // screen of their grid showing.
    EXPECT_EQ(TimingLogLines(),
              QStringList({QStringLiteral("Input 3 ignored ") + FormatMicroseconds(At(10, 0, 1), 15),
                           QStringLiteral("Input 4 ignored ") + FormatMicroseconds(At(10, 0, 1), 15)}));
    EXPECT_EQ(TimingLogLines().first(), QStringLiteral("Input 3 ignored 10:00:01.000000"));
}

// ---------------------------------------------------------------- readers

TEST_F(TimingQueueTest, ReadersTakeUnusedRowsBySequenceNumber)
{
    int32_t seq = 0;
    EXPECT_FALSE(poll(seq).ok);  // nothing queued

    AddTime(1, 0, At(10, 0, 0), 1);
    // The system time is taken when a line is queued, so the second row has 10:05:09 and the first
    // keeps 10:05:07.
    clockMs += 2000;
    AddTime(2, 0, At(10, 0, 5, 1) + 7, 2);
    Event e = poll(seq);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.seq, 1);
    EXPECT_EQ(e.channel, 1);
    EXPECT_EQ(e.micro, At(10, 0, 0));
    EXPECT_EQ(e.stime, (10 * 3600 + 5 * 60 + 7) * 1000);  // whole seconds
    // Reading does not mark a row. It counts as used once its Action has a text.
    SetTimeAction(1, QStringLiteral("Start 12"));
    e = poll(seq);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.seq, 2);
    EXPECT_EQ(e.micro, At(10, 0, 5, 1) + 7);
    EXPECT_EQ(e.stime, (10 * 3600 + 5 * 60 + 9) * 1000);
    EXPECT_EQ(timesRow(1).Action, QStringLiteral("Start 12"));

    // Nothing newer: false, TSequence and the outs untouched.
    e = poll(seq);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.seq, 2);
    EXPECT_EQ(e.channel, -7);
    EXPECT_EQ(e.micro, -7);
    EXPECT_EQ(e.stime, -7);

    // Used rows are passed over; when every later row is used the cursor
    // stops at the last one.
    AddTime(3, 0, At(10, 1, 0), 3);
    AddTime(4, 0, At(10, 1, 0), 4);
    AddTime(5, 0, At(10, 1, 0), 5);
    SetTimeAction(3, QStringLiteral("x"));
    SetTimeAction(4, QStringLiteral("x"));
    e = poll(seq);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.seq, 5);
    EXPECT_EQ(e.channel, 5);
    SetTimeAction(5, QStringLiteral("x"));
    AddTime(6, 0, At(10, 1, 0), 6);
    AddTime(7, 0, At(10, 1, 0), 7);
    SetTimeAction(6, QStringLiteral("x"));
    SetTimeAction(7, QStringLiteral("x"));
    // Rows 6 and 7 are both used. The read fails, yet seq moves from 5 to 7, so the next poll need
    // not pass over them again.
    e = poll(seq);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.seq, 7);
    EXPECT_EQ(e.channel, -7);

    // A reader that starts over sees the one unused row only.
    SetTimeAction(2, QString());
    // A cursor below zero is accepted and searches from the first row.
    int32_t fromStart = -3;
    e = poll(fromStart);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.seq, 2);

    // No such row: nothing happens.
    SetTimeAction(0, QStringLiteral("x"));
    SetTimeAction(8, QStringLiteral("x"));
    // The dual grid is empty in this test, so its row 1 does not exist either.
    SetTimeActionDual(1, QStringLiteral("x"));
    EXPECT_EQ(queue().TimesGrid().EventCount(), 7);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(TimingQueueTest, DualReaderAndActions)
{
    AddTime(0, 1, At(10, 0, 0), 1);
    AddTime(0, 4, At(10, 0, 30), 2);
    int32_t seq = 0;
    Event e = poll(seq, true);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.channel, 1);
    SetTimeActionDual(e.seq, QStringLiteral("Left start"));
    e = poll(seq, true);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.channel, 4);
    EXPECT_EQ(e.micro, At(10, 0, 30));
    EXPECT_EQ(dualRow(1).Action, QStringLiteral("Left start"));
    // A second reader with a cursor of its own passes over row 1, which is used, and gets row 2
    // again, because the first reader took it without setting an action.
    int32_t again = 0;
    EXPECT_EQ(poll(again, true).seq, 2);
    int32_t single = 0;
    // The impulses had 0 as their times channel, so a reader of the times grid finds nothing.
    EXPECT_FALSE(poll(single).ok);
}

// The reader gives exactly what the grid's text gives back: the time to the
// microsecond, and 0 for a time the grid shows empty.
TEST_F(TimingQueueTest, ReadTimeMatchesTheGridText)
{
    // The seed is fixed, so every run tries the same times.
    std::mt19937_64 random(7);
    // The edges: zero, both sides of one millisecond, the last microsecond of a minute, of a day
    // and of 99 hours, a negative time, and the largest 32-bit millisecond count with and without
    // microseconds added.
    std::vector<int64_t> times = {0,
                                  1,
                                  999,
                                  1000,
                                  1001,
                                  At(0, 0, 59, 999) + 999,
                                  At(23, 59, 59, 999) + 999,
                                  -5,
                                  At(99, 59, 59, 999) + 999,
                                  2147483647000LL,
                                  2147483647000LL + 5};
    for (int i = 0; i < 200; ++i)
        times.push_back(static_cast<int64_t>(random() % static_cast<uint64_t>(At(24, 0, 0))));
    int32_t seq = 0;
    for (int64_t t : times) {
        AddTime(1000 + 5, 0, t, 1005);  // a net time: never filtered
        const Event e = poll(seq);
        ASSERT_TRUE(e.ok);
        // The cell text is parsed back and compared with the number the reader gave, so the stored
        // value and its text cannot drift apart unnoticed.
        QString text = queue().TimesGrid().Row(e.seq).FromTimer();
        ParseResultStatus(text);
        EXPECT_EQ(e.micro, StrToInt64Safe(text)) << t;
    }
}

// ---------------------------------------------------------------- speed traps

TEST_F(TimingQueueTest, SpeedTrapsRouteToTheAlpineScreen)
{
    RecordingReceiver single, threeRun;
    SetSpeedTrapReceiver(TimingScreen::SingleCourse, &single);
    SetSpeedTrapReceiver(TimingScreen::ThreeRun, &threeRun);
    data.STStart[1] = 5;
    data.STEnd[1] = 6;
    data.STStart[2] = 6;  // input 6 ends trap 1 and starts trap 2
    data.STEnd[2] = 7;
    // Only trap 1 is in use. Impulses for trap 2 still get a row in the speed grid but are not
    // passed on to a screen.
    CurrentHalf().NonComp.Header.STData.STNumSTs = 1;

    AddTime(0, 0, At(10, 0, 0), 5);  // no screen: a row, no call
    screens.showing[TimingScreen::SingleCourse] = true;
    AddTime(3, 0, At(10, 0, 1), 5);
    AddTime(4, 0, At(10, 0, 2), 6);  // trap 2 is beyond STNumSTs: row only
    // Now both alpine screens show. The call goes to ThreeRun alone, so the list of SingleCourse
    // stays at two entries.
    screens.showing[TimingScreen::ThreeRun] = true;
    AddTime(0, 0, At(10, 0, 3), 6);
    AddTime(0, 0, At(10, 0, 4), 0);  // input 0 matches no unused trap

    const TimingQueueModel& speed = queue().SpeedGrid();
    std::vector<QString> actions;
    for (int n = 1; n <= speed.EventCount(); ++n)
        actions.push_back(speed.Row(n).Input() + QLatin1Char('|') + speed.Row(n).Action);
    // Four impulses give six rows, since input 6 adds two each time: the end of trap 1 and the
    // start of trap 2.
    EXPECT_EQ(actions, (std::vector<QString>{"5|Speed 1 Start", "5|Speed 1 Start", "6|Speed 1 End", "6|Speed 2 Start",
                                             "6|Speed 1 End", "6|Speed 2 Start"}));
    EXPECT_EQ(speed.Row(6).Seq, 6);
    EXPECT_EQ(speed.Row(1).FromTimer(), QStringLiteral("10:00:00.000000"));
    EXPECT_EQ(single.calls, (std::vector<QString>{QStringLiteral("start 1 %1").arg(At(10, 0, 1)),
                                                  QStringLiteral("end 1 %1").arg(At(10, 0, 2))}));
    EXPECT_EQ(threeRun.calls, (std::vector<QString>{QStringLiteral("end 1 %1").arg(At(10, 0, 3))}));
    // These two come from the impulses sent with channels 3 and 4; the others had channel 0.
    EXPECT_EQ(queue().TimesGrid().EventCount(), 2);  // the speed check adds no queue rows
}

TEST_F(TimingQueueTest, StartAndFinishAreNoSpeedTrapWhileAnAlpineScreenShows)
{
    RecordingReceiver single;
    SetSpeedTrapReceiver(TimingScreen::SingleCourse, &single);
    // The trap uses inputs 1 and 2, which the impulses below also send as start and finish
    // channels.
    data.STStart[1] = 1;
    data.STEnd[1] = 2;
    CurrentHalf().NonComp.Header.STData.STNumSTs = 3;

    for (TimingScreen screen : {TimingScreen::SingleCourse, TimingScreen::ThreeRun}) {
        // Cleared first, so that each alpine screen is shown to suppress the trap on its own.
        screens.showing.clear();
        screens.showing[screen] = true;
        AddTime(1, 1, At(10, 0, 0), 1);
        AddTime(2, 2, At(10, 0, 9), 2);
    }
    EXPECT_EQ(queue().SpeedGrid().EventCount(), 0);
    EXPECT_TRUE(single.calls.empty());

    // Mapped to another channel, the same inputs are speed-trap impulses.
    screens.showing.clear();
    screens.showing[TimingScreen::SingleCourse] = true;
    // Input 1 now arrives as channel 3, so it starts the trap and the receiver is called.
    AddTime(3, 0, At(10, 1, 0), 1);
    // The dual screen does not suppress them.
    screens.showing.clear();
    screens.showing[TimingScreen::DualCourse] = true;
    AddTime(1, 1, At(10, 1, 5), 1);
    // One row each from the last two impulses. The second made no call, because no alpine screen
    // was showing to receive it.
    EXPECT_EQ(queue().SpeedGrid().EventCount(), 2);
    EXPECT_EQ(single.calls, (std::vector<QString>{QStringLiteral("start 1 %1").arg(At(10, 1, 0))}));
}

// ---------------------------------------------------------------- delay edits

TEST_F(TimingQueueTest, DelayEdits)
{
    // Too large, too small and empty. Each is replaced by 2.50 after a beep and then an error
    // message that begins with the rejected text.
    for (const QString& bad : {QStringLiteral("60"), QStringLiteral("0"), QString()}) {
        prompt.shown.clear();
        EXPECT_EQ(DelayEditExitText(bad), QStringLiteral("2.50"));
        ASSERT_EQ(prompt.shown.size(), 2u);
        EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("beep"));
        EXPECT_EQ(prompt.shown[1].kind, QStringLiteral("error"));
        EXPECT_EQ(prompt.shown[1].text, bad + QStringLiteral("\r\rMust be within the range 0.01 to 59.99 seconds"));
    }
    prompt.shown.clear();
    EXPECT_EQ(DelayEditExitText(QStringLiteral("0.5")), QStringLiteral("0.50"));
    // Both ends of the range are themselves allowed, and neither causes a prompt.
    EXPECT_EQ(DelayEditExitText(QStringLiteral("59.99")), QStringLiteral("59.99"));
    EXPECT_EQ(DelayEditExitText(QStringLiteral("0.01")), QStringLiteral("0.01"));
    EXPECT_TRUE(prompt.shown.empty());

    TimingDataType t;
    // The edits are in seconds and the record in milliseconds: 0.50 becomes 500 in the start cell
    // and 2.50 becomes 2500 in the other.
    ApplyDelayEdits(t, QStringLiteral("0.50"), QStringLiteral("2.50"));
    EXPECT_EQ(t.InputDelay[1][1], 500);
    EXPECT_EQ(t.InputDelay[1][2], 2500);
    // A stored 0 counts as not set and shows the default; other values are divided by 1000.
    EXPECT_EQ(DelayEditText(0), QStringLiteral("2.50"));
    EXPECT_EQ(DelayEditText(1250), QStringLiteral("1.25"));

    QString typed;
    // Digits, the point, backspace and tab pass. The letter, the minus and the blank are dropped,
    // so no negative number can be typed.
    for (QChar c : QStringLiteral("1a.5-\b\t 9"))
        if (DelayEditKeyAccepted(c))
            typed += c;
    EXPECT_EQ(typed, QStringLiteral("1.5\b\t9"));
}

}  // namespace
