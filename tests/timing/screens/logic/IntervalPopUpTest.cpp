// The intermediate pop-up: what it offers for a run, what its choices do to
// the run's intermediates and traps, and the missed marks in the race file.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/Defaults.h"
#include "core/Paths.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "scoring/Ranks.h"
#include "scoring/RunTimes.h"
#include "scoring/SpeedTraps.h"
#include "tests/timing/screens/logic/SessionFixture.h"
#include "timing/devices/input/TimingSetup.h"
#include "timing/screens/logic/PopUpRules.h"

namespace {

// Covers both sides of the intermediate pop-up: IntervalPopUpFor derives the entries from the half
// and the run, and IntervalPopUpAction applies a choice. In an intermediate or a trap's start, 0
// means nothing yet, -1 marked missed, and a positive value a time. The action's second argument
// picks the choice: 0 cancel, 1 false intermediate, 2 intermediate missed or its undo, 3 false
// speed, 4 speed missed or its undo. The third is the number of the intermediate or trap, counted
// from 1.
class IntervalPopUpTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        ShowRun(1);
    }
    // Intermediate 2 and the start of trap 1 share timer input 4.
    static void LinkTrapToIntermediate2()
    {
        // The link exists because the timer mapping and the trap's start both hold input 4.
        // TimerIndex has to match the first index of TimerMapping, so changing one of these values
        // alone breaks the link.
        TimingDataType& data = WorkingTimingData();
        data.TimerIndex = 1;
        data.TimerMapping[1][4] = 4;
        data.STStart[1] = 4;
    }
};

TEST_F(IntervalPopUpTest, EntriesFollowTheHalfAndTheRun)
{
    // These counts are the upper limits for the entries: intermediates 4 to 6 and trap 3 must come
    // out disabled whatever the run holds.
    H().NumIntervals = 3;
    H().STData.STNumSTs = 2;
    TimeType& run = Run(1);
    run.MicroStart = Tod(10, 0, 0);
    run.MicroInterval[1] = Tod(10, 0, 20);
    run.MicroInterval[2] = -1;
    run.MicroStartOfSpeed[1] = Tod(10, 0, 30);  // a speed: entry and exit
    run.MicroEndOfSpeed[1] = Tod(10, 0, 31);
    run.MicroStartOfSpeed[2] = -1;
    // Guards the setup: without a real speed in trap 1 the False Speed 1 row would fail for the
    // wrong reason.
    ASSERT_GT(SpeedTrapSpeed(run, 1), 0);

    const IntervalPopUpEntries p = IntervalPopUpFor(*session, QStringLiteral("1"));
    EXPECT_EQ(p.Caption, QStringLiteral("Bib - 1 Intervals"));
    // The entry is a reference into p, so p has to outlive the table.
    struct Row {
        const PopUpEntry& entry;
        const char* caption;
        bool enabled;
    };
    // The arrays count from 0, so IntMissed[1] is intermediate 2. A missed mark can be removed as
    // a false intermediate, but False Speed needs a speed, so the missed trap 2 has it disabled.
    // The missed entry turns into its own undo once the mark is set.
    const Row rows[] = {
        {p.FalseInt[0], "False Int &1", true},   // a time
        {p.FalseInt[1], "False Int &2", true},   // the missed mark
        {p.FalseInt[2], "False Int &3", false},  // nothing yet
        {p.FalseInt[3], "False Int &4", false},  // beyond the half's three
        {p.IntMissed[0], "&Int 1 missed", true},         {p.IntMissed[1], "undo I&nt 2 missed", true},
        {p.IntMissed[2], "In&t 3 missed", true},         {p.IntMissed[5], "Int 6 missed", false},
        {p.FalseSpeed[0], "False Speed 1", true},        {p.FalseSpeed[1], "False Speed 2", false},  // missed: no speed
        {p.FalseSpeed[2], "False Speed 3", false},       {p.SpeedMissed[0], "Speed 1 missed", true},
        {p.SpeedMissed[1], "undo Speed 2 missed", true}, {p.SpeedMissed[2], "Speed 3 missed", false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.entry.Caption, QString::fromUtf8(r.caption));
        EXPECT_EQ(r.entry.Enabled, r.enabled) << r.caption;
    }

    // Nobody with the bib: what the half has, nothing of a run.
    const IntervalPopUpEntries none = IntervalPopUpFor(*session, QStringLiteral("99"));
    // Intermediate 3 was disabled for bib 1, which has no time there. With no run to look at, the
    // half's counts alone decide, and no caption offers an undo.
    EXPECT_TRUE(none.FalseInt[2].Enabled);
    EXPECT_TRUE(none.FalseSpeed[1].Enabled);
    EXPECT_EQ(none.IntMissed[1].Caption, QStringLiteral("I&nt 2 missed"));

    // Neither intermediates nor traps: only Cancel.
    H().NumIntervals = 0;
    H().STData.STNumSTs = 0;
    const IntervalPopUpEntries bare = IntervalPopUpFor(*session, QStringLiteral("1"));
    for (int k = 0; k < 6; ++k)
        EXPECT_FALSE(bare.FalseInt[k].Enabled || bare.IntMissed[k].Enabled) << k;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(bare.FalseSpeed[i].Enabled || bare.SpeedMissed[i].Enabled) << i;
    EXPECT_TRUE(bare.Cancel.Enabled);
}

TEST_F(IntervalPopUpTest, TheLinkedTrapFollowsItsIntermediate)
{
    LinkTrapToIntermediate2();
    TimeType& run = Run(1);
    // Intermediate 2 and the trap's start get the same time, as one impulse on the shared input
    // would give them.
    run.MicroInterval[2] = Tod(10, 0, 40);
    run.MicroStartOfSpeed[1] = Tod(10, 0, 40);
    run.MicroEndOfSpeed[1] = Tod(10, 0, 41);

    session->IntervalPopUpAction(QStringLiteral("1"), 2, 2);  // missed
    EXPECT_EQ(run.MicroInterval[2], -1);
    // The trap's start takes over the missed mark, and its exit is cleared to 0, because an exit
    // without an entry gives no speed.
    EXPECT_EQ(run.MicroStartOfSpeed[1], -1);
    EXPECT_EQ(run.MicroEndOfSpeed[1], 0);
    EXPECT_EQ(Log().last(), QStringLiteral("Bib 1    intermeditae 2 missed run 1"));

    session->IntervalPopUpAction(QStringLiteral("1"), 2, 2);  // undo
    // The undo goes back to 0, not to the time that was there before, so the times are set again
    // below for the next choice.
    EXPECT_EQ(run.MicroInterval[2], 0);
    EXPECT_EQ(run.MicroStartOfSpeed[1], 0);
    EXPECT_EQ(Log().last(), QStringLiteral("Bib 1    undo missed interval 2 run 1"));

    run.MicroInterval[2] = Tod(10, 0, 40);
    run.MicroStartOfSpeed[1] = Tod(10, 0, 40);
    run.MicroEndOfSpeed[1] = Tod(10, 0, 41);
    session->IntervalPopUpAction(QStringLiteral("1"), 1, 2);  // false
    EXPECT_EQ(run.MicroInterval[2], 0);
    EXPECT_EQ(run.MicroStartOfSpeed[1], 0);
    EXPECT_EQ(run.MicroEndOfSpeed[1], 0);
    EXPECT_EQ(Log().last(), QStringLiteral("Bib 1    false interval 2 run 1"));

    // The trap's own entries: missed never touches the exit, false clears both.
    run.MicroStartOfSpeed[1] = Tod(10, 0, 40);
    run.MicroEndOfSpeed[1] = Tod(10, 0, 41);
    session->IntervalPopUpAction(QStringLiteral("1"), 4, 1);
    EXPECT_EQ(run.MicroStartOfSpeed[1], -1);
    EXPECT_EQ(run.MicroEndOfSpeed[1], Tod(10, 0, 41));
    EXPECT_EQ(Log().last(), QStringLiteral("Bib 1    speed 1 missed run 1"));
    session->IntervalPopUpAction(QStringLiteral("1"), 4, 1);
    EXPECT_EQ(run.MicroStartOfSpeed[1], 0);
    EXPECT_EQ(Log().last(), QStringLiteral("Bib 1    undo missed speed 1 run 1"));
    // The undo before this left the exit at 10:00:41, so the false speed still has a value to
    // clear.
    session->IntervalPopUpAction(QStringLiteral("1"), 3, 1);
    EXPECT_EQ(run.MicroEndOfSpeed[1], 0);
    EXPECT_EQ(Log().last(), QStringLiteral("Bib 1    false speed 1 run 1"));
}

TEST_F(IntervalPopUpTest, TakingBackAPublishedIntermediateClearsItOnFisLive)
{
    fis.active = true;
    Run(1).MicroInterval[1] = Tod(10, 0, 20);
    session->IntervalPopUpAction(QStringLiteral("1"), 2, 1);  // timed, now missed
    session->IntervalPopUpAction(QStringLiteral("1"), 2, 1);  // undo: nothing published
    session->IntervalPopUpAction(QStringLiteral("1"), 2, 1);  // untimed, missed
    Run(1).MicroInterval[2] = Tod(10, 0, 30);
    session->IntervalPopUpAction(QStringLiteral("1"), 1, 2);  // false
    // A clear is sent when a real time is taken back, as in the first and last calls. The two in
    // between go from -1 to 0 and from 0 to -1, where nothing had been published. The last number
    // is the intermediate.
    EXPECT_EQ(fis.Sent(), (QStringList{QStringLiteral("clear 1 1"), QStringLiteral("clear 1 2")}));
}

TEST_F(IntervalPopUpTest, OpeningThePopUpStampsEvenWhenCancelled)
{
    const int64_t before = Comp(2).ChangeStamp;
    session->StampForIntervalPopUp(QStringLiteral("2"));
    EXPECT_GT(Comp(2).ChangeStamp, before);
    // Copied after the stamp, so the comparison shows what Cancel alone does.
    const CompetitorType unchanged = Comp(2);
    session->IntervalPopUpAction(QStringLiteral("2"), 0, 0);  // Cancel
    EXPECT_EQ(Comp(2), unchanged);
}

TEST_F(IntervalPopUpTest, MissedMarksSurviveTheRaceFileAndCountAsNothing)
{
    QTemporaryDir dir;
    // Saving and loading use this path, so the test works in a temporary folder that is removed
    // when dir goes out of scope.
    Defaults().CurrentRace = JoinPath(dir.path(), QStringLiteral("Marks.Tindrel"));
    SetRunMs(Comp(1), 1, 60000);
    SetRunMs(Comp(2), 1, 61000);
    // Bib 2 gets a real split of 20 s to be ranked against bib 1's missed mark.
    Run(2).MicroInterval[1] = Run(2).MicroStart + 20000000;
    Run(1).MicroInterval[1] = -1;
    Run(1).MicroStartOfSpeed[1] = -1;
    Run(1).MicroEndOfSpeed[1] = Run(1).MicroStart + 30000000;
    ASSERT_TRUE(SaveRace());
    // Wiped in memory after the save, so the -1 found after loading must come from the file.
    Run(1).MicroInterval[1] = 0;
    ASSERT_TRUE(LoadRace());

    const CompetitorType& c = CurrentHalf().Comps[1];
    EXPECT_EQ(c.Time[1].MicroInterval[1], -1);
    EXPECT_EQ(c.Time[1].MicroStartOfSpeed[1], -1);
    EXPECT_EQ(GetRunTime(c, 11), 0);
    EXPECT_EQ(RankInRun(c, 1, 11), 0);
    EXPECT_EQ(SpeedTrapSpeed(c.Time[1], 1), 0);
    // Bib 2 ranks first with its 20 s. Taken as a time, bib 1's -1 would be the smaller value and
    // push it to second.
    EXPECT_EQ(RankInRun(CurrentHalf().Comps[2], 2, 11), 1);
}

}  // namespace
