// The paced queue in front of a serial line: texts in order, pauses that hold
// everything behind them, and the room test made when a text is written.

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/SteppedScheduler.h"
#include "timing/devices/input/PacedSerialLine.h"
#include "timing/devices/input/SerialLineOut.h"

namespace {

TEST(PacedSerialLine, TextsWaitInOrderBehindAPauseAndTestTheirRoomWhenWritten)
{
    RecordingSerialLine line;
    SteppedScheduler scheduler;
    PacedSerialLine paced(&line, &scheduler);

    paced.Send("A", 10);
    paced.Pause(300);
    paced.Send("B", 10);
    paced.Send(QByteArray(50, 'L'), 100);  // needs more than 100 free
    paced.Pause(50);
    paced.Send("C", 10);
    EXPECT_EQ(line.Writes, QList<QByteArray>{"A"});
    EXPECT_TRUE(paced.Pausing());

    // Room was plenty when it was queued; at its turn only 100 are free.
    line.FreeSpace = 100;
    scheduler.Advance(299);
    EXPECT_EQ(line.Writes.size(), 1);
    scheduler.Advance(1);
    EXPECT_EQ(line.Writes, (QList<QByteArray>{"A", "B"}));
    // A text sent during the second pause queues behind C.
    paced.Send("D", 10);
    scheduler.Advance(50);
    EXPECT_EQ(line.Writes, (QList<QByteArray>{"A", "B", "C", "D"}));
    EXPECT_FALSE(paced.Pausing());
    // Idle again: a text goes out at once.
    paced.Send("E", 10);
    EXPECT_EQ(line.Writes.back(), QByteArray("E"));
}

TEST(PacedSerialLine, AClosedOrMissingLineDropsAndALineGoneDuringAPauseIsNotTouched)
{
    RecordingSerialLine line;
    line.Open = false;
    SteppedScheduler scheduler;
    {
        PacedSerialLine paced(&line, &scheduler);
        paced.Send("A", 0);
        EXPECT_TRUE(line.Writes.isEmpty());
        paced.SetLine(nullptr);
        paced.Send("B", 0);
        paced.Pause(100);
    }
    // The pause ends after its line is gone.
    scheduler.Advance(100);
    EXPECT_TRUE(line.Writes.isEmpty());
}

TEST(PacedSerialLine, AWriterRunsAtItsTurnWithTheLine)
{
    RecordingSerialLine line;
    SteppedScheduler scheduler;
    PacedSerialLine paced(&line, &scheduler);
    paced.Pause(10);
    int freeSeen = -1;
    paced.Do([&](SerialLineOut* l) { freeSeen = l->FreeWriteSpace(); });
    line.FreeSpace = 42;
    scheduler.Advance(10);
    EXPECT_EQ(freeSeen, 42);
}

}  // namespace
