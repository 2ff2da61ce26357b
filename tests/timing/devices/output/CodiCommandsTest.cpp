// The CODI character generator's commands, byte for byte (every backslash
// is the character itself), the room test, and the time to beat.

#include <gtest/gtest.h>

#include "core/TimeTexts.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/SteppedScheduler.h"
#include "timing/devices/input/PacedSerialLine.h"
#include "timing/devices/input/SerialLineOut.h"
#include "timing/devices/output/CodiCommands.h"

namespace {

// Commands run from codi through paced to the recording line. Each member refers to one declared
// before it, so the order of declaration must stay.
class CodiTest : public HalfTest {
protected:
    CodiTest() : HalfTest(2) {}
    RecordingSerialLine line;
    SteppedScheduler scheduler;
    PacedSerialLine paced{&line, &scheduler};
    CodiOutput codi{paced};
};

TEST_F(CodiTest, RoutinesSendTheirCommandsByteForByte)
{
    // Each entry of bytes is one write, so the table fixes how commands are split into writes as
    // well as their order.
    struct Case {
        const char* name;
        std::function<void(CodiOutput&)> call;
        QList<QByteArray> bytes;
    };
    // The time digits are hours, minutes, seconds and hundredths, two each, cut and not rounded:
    // 83456 ms is 1:23.456 and gives 00012345. A difference is the time less the time to beat:
    // 61230 - 60000 gives +1.23, and 154560 - 157850 gives -3.29. Places are set right in six
    // characters.
    const Case cases[] = {
        {"CountFrom 83456",
         [](CodiOutput& c) { c.CodiCountFrom(83456); },
         {R"(\EE\\)", R"(\ET\00012345\\)", R"(\ED\1\1\\)", R"(\EB\1\1\\)"}},
        {"StopAt with a difference and a place",
         [](CodiOutput& c) { c.CodiStopAt(61230, QStringLiteral("3"), 60000); },
         {R"(\ED\0\1\\)", R"(\EB\0\1\\)", R"(\TU\2\+1.23\\)", R"(\ET\00010123\\)", R"(\TU\3\     3\\)",
          R"(\ED\1\1\\)"}},
        {"the Stop Count button",
         [](CodiOutput& c) { c.CodiStopAt(154560, QStringLiteral("(89)"), 157850); },
         {R"(\ED\0\1\\)", R"(\EB\0\1\\)", R"(\TU\2\-3.29\\)", R"(\ET\00023456\\)", R"(\TU\3\  (89)\\)",
          R"(\ED\1\1\\)"}},
        {"a single blank place sends no place, ToBeat 0 no difference",
         [](CodiOutput& c) { c.CodiStopAt(1000, QStringLiteral(" "), 0); },
         {R"(\ED\0\1\\)", R"(\EB\0\1\\)", R"(\ET\00000100\\)", R"(\ED\1\1\\)"}},
        {"an empty place is six blanks, an equal time 0.00",
         [](CodiOutput& c) { c.CodiStopAt(5000, QString(), 5000); },
         {R"(\ED\0\1\\)", R"(\EB\0\1\\)", R"(\TU\2\0.00\\)", R"(\ET\00000500\\)", R"(\TU\3\      \\)", R"(\ED\1\1\\)"}},
        {"a long place keeps its first six",
         [](CodiOutput& c) { c.CodiStopAt(0, QStringLiteral("1234567"), 0); },
         {R"(\ED\0\1\\)", R"(\EB\0\1\\)", R"(\ET\00000000\\)", R"(\TU\3\123456\\)", R"(\ED\1\1\\)"}},
        {"the Start Codi Count button",
         [](CodiOutput& c) {
             // The start time is stored first and the count then begins from it: 123400 ms is
             // 2:03.40, sent as 00020340.
             c.SetCodiCountFromTime(123400);
             c.StartCodiPrimaryCount();
         },
         {R"(\EE\\)", R"(\ET\00020340\\)", R"(\ED\1\1\\)", R"(\EB\1\1\\)"}},
        {"a negative time counts from the digits of 0",
         [](CodiOutput& c) { c.CodiCountFrom(-500); },
         {R"(\EE\\)", R"(\ET\00000000\\)", R"(\ED\1\1\\)", R"(\EB\1\1\\)"}},
        {"ShowSpeed",
         [](CodiOutput& c) { c.CodiShowSpeed(QStringLiteral(" 88.5 km/h")); },
         {R"(\ED\0\1\\)", R"(\EB\0\1\\)", R"(\ET\ 88.5 km/h\\)", R"(\ED\1\1\\)"}},
        {"a to-beat of 10:23.45 is kept whole",
         [](CodiOutput& c) { c.CodiDisplayTimeToBeat(623450); },
         {R"(\TU\2\10:23.45\\)"}},
        {"a to-beat of 0 sends nothing", [](CodiOutput& c) { c.CodiDisplayTimeToBeat(0); }, {}},
        {"the difference keeps every digit",
         [](CodiOutput& c) { c.CodiStopAt(700000, QStringLiteral(" "), 60000); },
         {R"(\ED\0\1\\)", R"(\EB\0\1\\)", R"(\TU\2\+10:40.00\\)", R"(\ET\00114000\\)", R"(\ED\1\1\\)"}},
        {"clears",
         [](CodiOutput& c) {
             c.CodiClearTimeToBeat();
             c.CodiClearPlace();
         },
         {R"(\TU\2\ \\)", R"(\TU\3\ \\)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one codi and one line, so the writes of the case before are dropped. No
        // time is advanced because commands go straight out while no pause is running.
        line.Clear();
        c.call(codi);
        EXPECT_EQ(line.Writes, c.bytes);
    }
}

TEST_F(CodiTest, ThousandthsStayWholeAndHoursKeepTwoDigits)
{
    SetTimePrecision(1000);
    EXPECT_EQ(Codi::TimeText(623456), QStringLiteral("10:23.456"));
    // The precision outlives the call that set it, so it is put back here. The same 623456 ms then
    // loses its last digit without rounding.
    ResetTimePrecision();
    EXPECT_EQ(Codi::TimeText(623456), QStringLiteral("10:23.45"));
    // 123 hours keep their first two digits, 12, followed by 01, 01 and 23 for the 1:01.23 left
    // over. The text stays eight digits long.
    EXPECT_EQ(Codi::Digits(3600000 * 123 + 61230), QByteArray("12010123"));
}

TEST_F(CodiTest, WithAHundredBytesFreeOrAClosedPortNothingGoesOut)
{
    line.FreeSpace = 100;
    codi.CodiShowSpeed(QStringLiteral("88"));
    codi.CodiStopAt(61230, QStringLiteral("3"), 60000);
    codi.Reset();
    // Reset sends part of its commands after a pause of 300 ms; letting it pass shows that those
    // are held back too.
    scheduler.Advance(300);
    EXPECT_TRUE(line.Writes.isEmpty());
    // The room is raised beyond the 100 refused above, so that the closed line is what this second
    // check tests.
    line.FreeSpace = 101;
    line.Open = false;
    codi.CodiCountFrom(1000);
    EXPECT_TRUE(line.Writes.isEmpty());
}

TEST_F(CodiTest, ResetPausesThreeHundredMillisecondsBeforeItsDefinitions)
{
    // Only the leading digit of the choice is kept, so Color holds "5".
    codi.Fields.Color = QStringLiteral("5 Yellow").left(1);
    codi.Reset();
    codi.CodiCountFrom(1000);  // waits behind the pause
    EXPECT_EQ(line.Writes, QList<QByteArray>{R"(\SR\\)"});
    // One millisecond short of the pause nothing more may have gone out; the next step completes
    // the 300.
    scheduler.Advance(299);
    EXPECT_EQ(line.Writes.size(), 1);
    scheduler.Advance(1);
    EXPECT_EQ(line.Writes.mid(1, 3), (QList<QByteArray>{R"(\ES\430\400\5\1\MM:SS.TS\0\1\\)",
                                                        R"(\DT\2\1,542\360\5\1\R\\)", R"(\DT\3\450\320\5\1\L\\)"}));
    // The count was asked for during the pause. It must follow the three definitions and may not
    // overtake them.
    EXPECT_EQ(line.Writes.mid(4).first(), QByteArray(R"(\EE\\)"));
}

TEST_F(CodiTest, ToBeatIsTheFastestOtherCompetitorFirstInListOnTies)
{
    for (int i = 0; i < 4; ++i)
        Add();
    // Only the asker timed: nothing to beat.
    SetRunMs(Comp(1), 1, 50000);
    // The first argument is the asking slot, which is left out of the search. The second is the
    // run searched for the fastest time, the third the run whose time is returned. With nobody
    // else timed the answer is 0.
    EXPECT_EQ(CodiToBeat(1, 1, 1), 0);
    SetRunMs(Comp(2), 1, 61000);
    SetRunMs(Comp(3), 1, 60000);
    SetRunMs(Comp(4), 1, 60000);
    SetRunMs(Comp(3), 2, 55000);
    // Slot 4 ties in run 1 but is much faster in run 2, so picking the wrong one of the two would
    // return 44000.
    SetRunMs(Comp(4), 2, 44000);
    // Slot 3 and 4 tie in run 1: slot 3's run 2 is given.
    EXPECT_EQ(CodiToBeat(1, 1, 2), 55000);
    // Slot 1 is no longer the asker, so its 50.00 counts and beats the tied 60.00.
    EXPECT_EQ(CodiToBeat(3, 1, 1), 50000);
    EXPECT_EQ(CodiToBeat(2, 1, 1), 50000);
}

}  // namespace
