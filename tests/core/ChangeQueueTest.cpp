/*
 * Exercises the queue of changed records and the answers given to a companion that asks for the
 * next change after a stamp it already knows. Queue entries and competitors of both halves carry
 * stamps from one rising series, and the search takes the smallest stamp above the requested one
 * from all of them. An answer is either that record or the request echoed back, with a screen
 * snapshot added under certain conditions. The twelve-hour memo time and the clearing of the
 * keypad log are checked at the end.
 */
#include <gtest/gtest.h>

#include "core/ChangeQueue.h"
#include "core/ChangeStamps.h"
#include "core/RaceFileWriter.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class ChangeQueueTest : public GlobalsTest {};

TEST_F(ChangeQueueTest, SameDataChangesNothingNewDataTakesANewerStamp)
{
    UpdateChangeQueue(QStringLiteral("Header1"), QStringLiteral("Header1|a"));
    ASSERT_EQ(ChangeQueue().size(), 1u);
    // The description is the key of an entry. Sending the same data again must leave both the
    // entry's stamp and the last change stamp alone; other data replaces the entry in place, so
    // the queue keeps its size of 1.
    const int64_t first = ChangeQueue()[0].Stamp;
    EXPECT_EQ(LastChangeStamp(), first);

    UpdateChangeQueue(QStringLiteral("Header1"), QStringLiteral("Header1|a"));
    EXPECT_EQ(ChangeQueue()[0].Stamp, first);
    EXPECT_EQ(LastChangeStamp(), first);  // no needless backup

    UpdateChangeQueue(QStringLiteral("Header1"), QStringLiteral("Header1|b"));
    ASSERT_EQ(ChangeQueue().size(), 1u);
    EXPECT_GT(ChangeQueue()[0].Stamp, first);
    EXPECT_EQ(ChangeQueue()[0].Data, QStringLiteral("Header1|b"));
    EXPECT_EQ(LastChangeStamp(), ChangeQueue()[0].Stamp);
}

TEST_F(ChangeQueueTest, TheThousandAndFirstRecordIsDropped)
{
    // Fills the queue to its limit with distinct descriptions. One more new description is then
    // refused without moving the last change stamp, since nothing was recorded.
    for (int i = 1; i <= MaxChangeQueueEntries; ++i)
        UpdateChangeQueue(QStringLiteral("D%1").arg(i), QStringLiteral("x"));
    const int64_t last = LastChangeStamp();
    UpdateChangeQueue(QStringLiteral("one more"), QStringLiteral("x"));
    EXPECT_EQ(ChangeQueue().size(), static_cast<size_t>(MaxChangeQueueEntries));
    EXPECT_EQ(LastChangeStamp(), last);
    // An existing description may still change.
    UpdateChangeQueue(QStringLiteral("D5"), QStringLiteral("y"));
    EXPECT_GT(LastChangeStamp(), last);
}

TEST_F(ChangeQueueTest, StampsOfATightLoopStrictlyIncrease)
{
    // Many passes can fall within one clock tick, so equal stamps would be possible if the clock
    // were used as it is. Equal stamps would make a reader that asks for "newer than" miss a
    // change.
    int64_t previous = 0;
    for (int i = 0; i < 10000; ++i) {
        UpdateChangeQueue(QStringLiteral("Header1"), QString::number(i));
        ASSERT_GT(ChangeQueue()[0].Stamp, previous) << i;
        previous = ChangeQueue()[0].Stamp;
    }
}

// Competitors and queue entries with chosen stamps: men 1 (30), men 2 (0,
// never stamped), women 1 (20), women 2 (30, ties with men 1) and a queue
// entry that ties with both.
class NextChangeTest : public ChangeQueueTest {
protected:
    // The base fixture must run first, as the queue entry made here has to be entry 0. Its real
    // stamp becomes the base to which the other stamps are added, which keeps them all above zero.
    void SetUp() override
    {
        ChangeQueueTest::SetUp();
        UpdateChangeQueue(QStringLiteral("ClearRace"), QStringLiteral("ClearRace"));
        queueStamp = ChangeQueue()[0].Stamp;
        Race().Sexes[1].NumberComps = 2;
        Race().Sexes[2].NumberComps = 2;
        Race().Sexes[1].Comps[1].ChangeStamp = queueStamp + 30;
        Race().Sexes[2].Comps[1].ChangeStamp = queueStamp + 20;
        Race().Sexes[2].Comps[2].ChangeStamp = queueStamp + 30;
        // Above NumberComps: not a candidate.
        Race().Sexes[1].Comps[3].ChangeStamp = queueStamp + 1;
        // Writing ChangeStamp directly bypasses the last change stamp, so it is set by hand to the
        // largest stamp in use.
        SetLastChangeStamp(queueStamp + 30);
    }
    // Builds the expected record of a competitor: its stamp, a pipe, then the competitor as
    // pipe-separated text.
    static QString comp(int sex, int slot)
    {
        const CompetitorType& c = Race().Sexes[sex].Comps[slot];
        return QString::number(c.ChangeStamp) + QLatin1Char('|') + PipeCompText(c, false, sex);
    }
    int64_t queueStamp = 0;
};

TEST_F(NextChangeTest, PicksTheSmallestNewerStampCompetitorsFirstOnTies)
{
    const QString entry = QString::number(queueStamp) + QStringLiteral("|ClearRace");
    // A request of 0 or below returns the oldest real change. Men 2 has stamp 0, which is greater
    // than -7, yet it is not returned: a stamp of 0 means never changed.
    EXPECT_EQ(NextChangeAfter(0), entry);
    EXPECT_EQ(NextChangeAfter(-7), entry);
    EXPECT_EQ(NextChangeAfter(queueStamp), comp(2, 1));
    EXPECT_EQ(NextChangeAfter(queueStamp + 20), comp(1, 1));  // men before women on a tie
    // Nothing is newer than +30, so the answer is the bare stamp without a record.
    EXPECT_EQ(NextChangeAfter(queueStamp + 30), QString::number(queueStamp + 30));

    // A competitor that ties with a queue entry comes first.
    Race().Sexes[2].Comps[1].ChangeStamp = queueStamp;
    EXPECT_EQ(NextChangeAfter(-1), comp(2, 1));
}

TEST_F(NextChangeTest, AnswersFollowTheRequestsRules)
{
    const QString snap = QStringLiteral("|SCourse|<S>4</S>");
    // The callback supplies only the part after the screen name; CompanionAnswer puts "|SCourse"
    // in front of it.
    auto snapshot = [] { return QStringLiteral("|<S>4</S>"); };
    const QString last = QString::number(queueStamp + 30);
    const QString first = QString::number(queueStamp) + QStringLiteral("|ClearRace");
    struct Case {
        QString request;
        bool showing;
        QString answer;
    };
    // A snapshot follows only when a screen is showing and no record is sent. A text that is not a
    // number may have up to 15 characters (the one ending in o) and is echoed without a snapshot
    // at 16, while an 18-digit number still gets one. A request containing a pipe gets none, since
    // the pipe separates the fields of the answer.
    const Case cases[] = {
        {QStringLiteral("0"), false, first},
        {QStringLiteral("0"), true, first},                   // a record: never a snapshot
        {QStringLiteral(" 0"), false, QStringLiteral(" 0")},  // not "0" and reads as 0
        {QStringLiteral("00"), false, QStringLiteral("00")},
        {QStringLiteral("00"), true, QStringLiteral("00") + snap},
        {last, false, last},
        {last, true, last + snap},
        {QStringLiteral("123456789012345678"), true, QStringLiteral("123456789012345678") + snap},
        {QStringLiteral("abc"), true, QStringLiteral("abc") + snap},
        {QStringLiteral("abcdefghijklmno"), true, QStringLiteral("abcdefghijklmno") + snap},
        {QStringLiteral("abcdefghijklmnop"), true, QStringLiteral("abcdefghijklmnop")},
        {QStringLiteral("a|b"), true, QStringLiteral("a|b")},
        {QStringLiteral(""), true, snap},
    };
    for (const Case& c : cases) {
        QString answer;
        EXPECT_TRUE(CompanionAnswer(c.request, c.showing, snapshot, answer));
        EXPECT_EQ(answer, c.answer) << c.request.toStdString() << " " << c.showing;
    }
    // Nothing newer than a stamp that is not quite the newest: the stamp.
    QString answer;
    // With both +30 stamps removed, the newest record left is women 1 at +20. A request for +25
    // therefore finds nothing, although the last change stamp still says +30.
    Race().Sexes[1].Comps[1].ChangeStamp = 0;
    Race().Sexes[2].Comps[2].ChangeStamp = 0;
    EXPECT_TRUE(CompanionAnswer(QString::number(queueStamp + 25), true, snapshot, answer));
    EXPECT_EQ(answer, QString::number(queueStamp + 25) + snap);
}

TEST_F(ChangeQueueTest, MemoTimesUseTheTwelveHourClock)
{
    // Hour 0 is shown as 12am and hour 12 as 12pm. Minutes and seconds are padded to two digits
    // but the hour is not, and the text ends in a comma and two blanks.
    EXPECT_EQ(CompanionMemoTime(QTime(0, 5, 7)), QStringLiteral("12:05:07am,  "));
    EXPECT_EQ(CompanionMemoTime(QTime(9, 5, 3)), QStringLiteral("9:05:03am,  "));
    EXPECT_EQ(CompanionMemoTime(QTime(12, 30, 0)), QStringLiteral("12:30:00pm,  "));
    EXPECT_EQ(CompanionMemoTime(QTime(23, 59, 59)), QStringLiteral("11:59:59pm,  "));
}

TEST_F(ChangeQueueTest, KeyPadLogClearLeavesHeadingAndOneEmptyRow)
{
    // Starts with more rows than remain afterwards, a filled cell and a set position, so that each
    // of the three has to be reset by the call.
    KeyPadLog().Rows.resize(5);
    KeyPadLog().Rows[3][3] = QStringLiteral("17");
    KeyPadLog().PosInGrid = 4;
    ClearKeyPadLog();
    ASSERT_EQ(KeyPadLog().Rows.size(), 2u);
    EXPECT_EQ(KeyPadLog().Rows[0][1], QStringLiteral("KeyPad"));
    for (const auto& cell : KeyPadLog().Rows[1])
        EXPECT_TRUE(cell.isEmpty());
    EXPECT_EQ(KeyPadLog().PosInGrid, -1);
}

}  // namespace
