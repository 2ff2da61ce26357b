/*
 * Pins down which fields of a run record travel with a time and which stay with the competitor. A
 * helper builds a filled record, and one test puts such records through clearing, swapping and
 * moving in turn, reading the outcome after each step.
 */
#include <gtest/gtest.h>

#include "core/RunRecords.h"

namespace {

// Times are in microseconds: 36000000000 is ten o'clock, and the finish 61 seconds later is
// 36061000000. SystemStart holds ten o'clock in milliseconds and does not follow the start
// argument.
TimeType TimedRun(int64_t start, const QString& auditLine)
{
    TimeType run;
    run.Status = 1;
    run.MicroStart = start;
    run.MicroFinish = start + 61000000;
    run.MicroInterval[2] = start + 30000000;
    run.SystemStart = 36000000;
    run.StartSequence = 4;
    run.FinishSequence = 9;
    run.GateNumber = 12;
    run.AssStart = 36000000;
    run.DSQRule = QStringLiteral("614.3");
    run.Audit[1] = auditLine;
    return run;
}

// Clearing and swapping runs hand over the timed fields only: the audit
// trail, the disqualification's details, gate and published start stay with
// the competitor they belong to.
TEST(RunRecordsTest, ClearsAndSwapsKeepTheAuditTrailWithItsCompetitor)
{
    TimeType run = TimedRun(36000000000LL, QStringLiteral("1/2/2026,10:00:00 am, 1:01.00, TOD Edit"));
    ClearRunKeepAudit(run);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.MicroStart, 0);
    EXPECT_EQ(run.MicroFinish, 0);
    EXPECT_EQ(run.MicroInterval[2], 0);
    // Clearing resets the gate number too, whereas a swap leaves it in place, as the 12 still
    // found in a further down shows.
    EXPECT_EQ(run.GateNumber, 0);
    EXPECT_EQ(run.Audit[1], QStringLiteral("1/2/2026,10:00:00 am, 1:01.00, TOD Edit"));

    TimeType a = TimedRun(36000000000LL, QStringLiteral("a"));
    // A default record has zero times, so the zero start found in a afterwards proves that the
    // exchange runs both ways.
    TimeType b;
    b.Audit[1] = QStringLiteral("b");
    b.DSQRule = QStringLiteral("b-rule");
    SwapRunTimingFields(a, b);
    EXPECT_EQ(b.Status, 1);
    EXPECT_EQ(b.MicroStart, 36000000000LL);
    EXPECT_EQ(b.MicroFinish, 36061000000LL);
    EXPECT_EQ(b.MicroInterval[2], 36030000000LL);
    EXPECT_EQ(b.SystemStart, 36000000);
    EXPECT_EQ(b.FinishSequence, 9);
    EXPECT_EQ(b.Audit[1], QStringLiteral("b"));
    EXPECT_EQ(b.DSQRule, QStringLiteral("b-rule"));
    EXPECT_EQ(a.MicroStart, 0);
    EXPECT_EQ(a.Audit[1], QStringLiteral("a"));
    EXPECT_EQ(a.GateNumber, 12);

    TimeType from = TimedRun(36000000000LL, QStringLiteral("from"));
    TimeType to = TimedRun(40000000000LL, QStringLiteral("to"));
    // A move goes one way: the source ends with zeros, not with the 40000000000 the target held
    // before.
    MoveRunTimingFields(from, to);
    EXPECT_EQ(to.MicroStart, 36000000000LL);
    EXPECT_EQ(to.Audit[1], QStringLiteral("to"));
    EXPECT_EQ(from.Status, 0);
    EXPECT_EQ(from.MicroStart, 0);
    EXPECT_EQ(from.MicroFinish, 0);
    EXPECT_EQ(from.Audit[1], QStringLiteral("from"));
}

}  // namespace
