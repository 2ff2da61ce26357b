/*
 * Creates, saves, loads, backs up, clears and switches the global race through real files in a
 * temporary folder. The fixture points the data path at that folder and registers fake windows.
 * Each test then names a race file in Defaults().CurrentRace or passes a path, and calls the
 * lifecycle functions. Results are read from three places: the global race and its stamps, the
 * bytes on disk, and the ordered list of window calls, with messages collected in prompt.shown.
 * Because all this state is global, a test that raises a flag such as SetLoadingRace lowers it
 * again before it goes on.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "core/ChangeQueue.h"
#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/CoreHooks.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DelphiDateTime.h"
#include "core/Paths.h"
#include "core/RaceContext.h"
#include "core/RaceFileReader.h"
#include "core/RaceFileState.h"
#include "core/RaceFileWriter.h"
#include "core/RaceLifecycle.h"
#include "core/RaceLogs.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// Both halves get this same key, so a test can look for it in memory and as plain text in a
// written file.
const QString raceKey = QStringLiteral("0123456789abcdef0123456789abcdef");

// Records what the lifecycle asks of the main window.
class FakeLifecycleViews : public RaceLifecycleViews {
public:
    void SetStatusText(const QString& text) override { calls << QStringLiteral("status:") + text; }
    // A bool goes through arg() as a number, so the entries read "page:1" or "page:0". The
    // expected lists in the tests depend on that spelling.
    void SetPageControlVisible(bool visible) override { calls << QStringLiteral("page:%1").arg(visible); }
    void SetMainPanelVisible(bool visible) override { calls << QStringLiteral("main:%1").arg(visible); }
    void SetRaceMenuItemsEnabled(bool enabled) override { calls << QStringLiteral("menus:%1").arg(enabled); }
    void ShowWaitingPanel(const QString& caption) override { calls << QStringLiteral("wait:") + caption; }
    void HideWaitingPanel() override { calls << QStringLiteral("wait-hide"); }
    void SelectFirstCompetitorRow() override { calls << QStringLiteral("row1"); }
    // Stands in for the moment when the window handles waiting input. The call is recorded first,
    // then the switching flag is sampled, and last the test's hook runs, which may call back into
    // the lifecycle.
    void ProcessPendingMessages() override
    {
        calls << QStringLiteral("pending");
        // Once one call finds the flag down, the result stays false, so a single check at the end
        // covers all the calls before it.
        changingDuringPending = changingDuringPending && ChangingGender();
        if (onPending)
            onPending();
    }
    void SetMainWindowTitle() override { calls << QStringLiteral("title"); }
    void SetupMainWindowForRaceType() override { calls << QStringLiteral("layout"); }
    void Vola2SaveTimes() override { calls << QStringLiteral("vola"); }
    void VolaRaceOpened() override { calls << QStringLiteral("vola-opened"); }
    void FISSocket2Create() override { calls << QStringLiteral("fis-socket"); }

    // Compares whole entries: Count("status:") finds the calls that emptied the status text but
    // not "status:Saving Race".
    int Count(const QString& call) const { return static_cast<int>(calls.count(call)); }

    QStringList calls;
    std::function<void()> onPending;
    // Starts true and would also stay true if no messages were ever processed, so it proves
    // something only together with "pending" entries in calls.
    bool changingDuringPending = true;
};

// Counts what the main window is asked to show. The race name kept from each header ends in the
// half's number when FillRace made the race, which tells the tests which half was shown.
class FakeMainViews : public MainWindowViews {
public:
    void RefreshCompetitorGrid() override { ++grids; }
    void HeaderToScreen(NonCompType& nonComp) override { shownRaceNames << nonComp.Header.RaceName; }
    void LoadPointsLists() override { ++pointsLoads; }
    int grids = 0;
    int pointsLoads = 0;
    QStringList shownRaceNames;
};

// Keeps "exists" and "is showing" as two separate sets, so that a test can model a screen that has
// been created but is hidden.
class FakeScreens : public TimingScreenQuery {
public:
    bool Exists(TimingScreen screen) const override { return existing.count(screen) > 0; }
    bool Showing(TimingScreen screen) const override { return showing.count(screen) > 0; }
    void BringToFront(TimingScreen screen) override { fronted.push_back(screen); }
    int SingleCourseRunNumber() const override { return 1; }
    // Puts the screen in both sets. For a hidden screen a test inserts into existing alone.
    void Show(TimingScreen screen)
    {
        existing.insert(screen);
        showing.insert(screen);
    }
    std::set<TimingScreen> existing;
    std::set<TimingScreen> showing;
    std::vector<TimingScreen> fronted;
};

// Gives each test its own data folder and fake windows, plus helpers that build a small race and
// look at files, backups and the change queue.
class RaceLifecycleTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, so that the data path and the views registered below
        // are laid over its state and not the other way round.
        GlobalsTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its folder.
        ASSERT_TRUE(dir.isValid());
        // The Backups folder is looked for under the data path, so from here on backups land in
        // the temporary folder.
        AssignDataPath(dir.path());
        SetBuiltInDefaults();
        SetRaceLifecycleViews(&views);
        SetMainWindowViews(&mainViews);
    }

    QString PathOf(const QString& name) const { return JoinPath(dir.path(), name); }

    // A file that can't be opened gives an empty array, just as an empty file does. A check that
    // some text is absent therefore needs a second check that the file exists or holds other text.
    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not
    // the test that called it.
    static void WriteBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // A small registered race in both halves, current half 1.
    static void FillRace(const QString& raceName)
    {
        // Fills the global race in place. Fields not named here keep the values they had.
        RaceType& race = Race();
        race.CurrentSex = 1;
        for (int s = 1; s <= 2; ++s) {
            SexType& half = race.Sexes[s];
            // The half's number is appended to the name and added to the id below: FillRace("REG")
            // gives REG1 with id 71 and REG2 with id 72. Tests use these to tell the halves apart.
            half.NonComp.Header.RaceName = raceName + QString::number(s);
            half.NonComp.Header.RaceType = 2;
            half.NonComp.Header.NumRuns = 2;
            half.NonComp.RTData.RTRaceID = 70 + s;
            half.NonComp.RTData.RTRaceKey = raceKey;
            half.NumberComps = 2;
            half.Comps[1].Bib = QStringLiteral("1");
            half.Comps[1].Name = QStringLiteral("ALPHA, Ann");
            half.Comps[2].Bib = QStringLiteral("2");
            half.Comps[2].Name = QStringLiteral("BRAVO, Bea");
        }
    }

    // Writes a race file of the race without touching the lifecycle state.
    static void WriteRaceFile(const QString& path, const QString& raceName)
    {
        // The race in memory is copied and put back afterwards. What a test later finds in memory
        // after a load can then only have come from the file.
        auto saved = std::make_unique<RaceType>(Race());
        FillRace(raceName);
        // SaveCurrentRace takes the path as an argument, so Defaults().CurrentRace needn't be
        // changed to write the file.
        ASSERT_TRUE(SaveCurrentRace(path, true));
        Race() = *saved;
    }

    static bool ChangeQueueHas(const QString& description, const QString& data)
    {
        // Both texts must match exactly and in the same record. The record's place in the queue
        // doesn't matter.
        for (const QueueItemType& item : ChangeQueue())
            if (item.Description == description && item.Data == data)
                return true;
        return false;
    }

    QStringList Backups() const
    {
        // Sorting by name puts GS00001 before GS00002, so the lists can be compared directly. If
        // the folder doesn't exist the list is empty.
        return QDir(PathOf(QStringLiteral("Backups")))
            .entryList({QStringLiteral("*.Tindrel")}, QDir::Files, QDir::Name);
    }

    // Deletes the folder with all its files when the fixture is destroyed.
    QTemporaryDir dir;
    FakeLifecycleViews views;
    FakeMainViews mainViews;
};

// ---------------------------------------------------------------- new race

TEST_F(RaceLifecycleTest, NewFisRaceFromTheDefaults)
{
    // Two kinds of defaults are set up here: some must reach the new race unchanged (name,
    // delegate, gates, F-value, graphics), while the seed numbers and the start time must be
    // replaced. Each differs from the expected replacement, so a value copied by mistake would
    // show.
    Defaults().Header.RaceName = QStringLiteral("DEFAULT CUP");
    Defaults().Header.NumInTopSeed = 15;
    Defaults().Header.NumToReverse = 12;
    Defaults().Officials.TD.Name = QStringLiteral("DELEGATE, Tom");
    Defaults().RunData[2].NumGates = 55;
    // Delphi times are fractions of a day, so 0.5 is noon, or 43200 seconds. The new race must
    // hold 5:00 instead, which is 18000 seconds.
    Defaults().RunData[2].StartTime = 0.5;
    Defaults().FFactors.FNumber[2] = 777;
    Defaults().ReportGraphics[1][2].ImageName = QStringLiteral("logo");
    // Leftovers of an earlier race: the timing log and the raw data must both be empty once the
    // new race exists.
    AddToTimingLog(QStringLiteral("old line"), false);
    RawDataList() << QStringLiteral("raw");
    const int version = RaceContextVersion();

    const QString path = PathOf(QStringLiteral("Cup.Tindrel"));
    // The second argument asks for a FIS race, which gives level F below. With false the level
    // stays at the default U.
    ASSERT_TRUE(NewRace(path, true));

    // Delphi dates count whole days, so adding 1 gives the next day, the date a new race is
    // expected to carry.
    const double tomorrow = DateToDelphi(QDate::currentDate()) + 1;
    EXPECT_EQ(Race().CurrentSex, 1);
    for (int s = 1; s <= 2; ++s) {
        SCOPED_TRACE(s);
        const NonCompType& nonComp = Race().Sexes[s].NonComp;
        EXPECT_EQ(nonComp.Header.RaceName, QStringLiteral("DEFAULT CUP"));
        EXPECT_EQ(nonComp.Header.RaceLevel, QLatin1Char('F'));
        EXPECT_EQ(nonComp.Header.RaceDate, tomorrow);
        // The defaults hold 15 and 12, but a FIS race gets 30 for both.
        EXPECT_EQ(nonComp.Header.NumInTopSeed, 30);
        EXPECT_EQ(nonComp.Header.NumToReverse, 30);
        EXPECT_EQ(nonComp.Officials.TD.Name, QStringLiteral("DELEGATE, Tom"));
        EXPECT_EQ(nonComp.RunData[2].NumGates, 55);
        // All three runs are checked, so run 2 with its noon default must have been overwritten
        // too.
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(DelphiTimeToSeconds(nonComp.RunData[r].StartTime), 5 * 3600) << r;
        EXPECT_EQ(nonComp.FFactors.FNumber[2], 777);
        EXPECT_EQ(Race().Sexes[s].NumberComps, 0);
    }
    EXPECT_EQ(Race().ReportGraphics[1][2].ImageName, QStringLiteral("logo"));

    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(Bytes(path).contains("TimingLog"));  // saved without the logs
    EXPECT_EQ(Defaults().CurrentRace, path);
    EXPECT_EQ(LastGoodRaceFile(), path);
    EXPECT_TRUE(DefaultsFileExists());
    // Creating a race also queues the clear record, the same one ClearRace leaves.
    EXPECT_TRUE(ChangeQueueHas(QStringLiteral("ClearRace"), QStringLiteral("ClearRace")));
    EXPECT_TRUE(TimingLogLines().isEmpty());
    EXPECT_TRUE(RawDataList().isEmpty());
    EXPECT_GT(RaceContextVersion(), version);
}

TEST_F(RaceLifecycleTest, NewRaceHoldsTheFactorsItsFileReadsBackAs)
{
    // Defaults without alpine combined values (the defaults window read back
    // with that row blank), a slalom F-value and a Kinder Kombi maximum of
    // their own.
    FFactorsDataType& defaults = Defaults().FFactors;
    // Zeros in slot 5 must be filled in by NewRace with 1000, 990 and 990. The 777 in slot 2 must
    // survive, and so must the zero in slot 6, which shows that not every zero is replaced.
    defaults.FNumber[5] = 0;
    defaults.USSAMaxSeed[5] = 0;
    defaults.FISMaxSeed[5] = 0;
    defaults.FNumber[2] = 777;
    defaults.FISMaxSeed[6] = 0;
    const QString path = PathOf(QStringLiteral("Factors.Tindrel"));
    ASSERT_TRUE(NewRace(path, false));
    // This has to be a copy and not a reference: LoadRaceFile below replaces the race, and a
    // reference would compare the loaded values with themselves.
    const FFactorsDataType made = Race().Sexes[1].NonComp.FFactors;
    EXPECT_EQ(made.FNumber[5], 1000);
    EXPECT_EQ(made.USSAMaxSeed[5], 990);
    EXPECT_EQ(made.FISMaxSeed[5], 990);
    EXPECT_EQ(made.FNumber[2], 777);
    EXPECT_EQ(made.FISMaxSeed[6], 0);

    // Reading the file back must give the same factors in both halves. If NewRace had left the
    // zeros in memory, the race would change its factors merely by being reloaded.
    ASSERT_TRUE(LoadRaceFile(path));
    for (int s = 1; s <= 2; ++s) {
        const FFactorsDataType& read = Race().Sexes[s].NonComp.FFactors;
        EXPECT_TRUE(read.FNumber == made.FNumber) << s;
        EXPECT_TRUE(read.USSAMaxSeed == made.USSAMaxSeed) << s;
        EXPECT_TRUE(read.FISMaxSeed == made.FISMaxSeed) << s;
    }
}

TEST_F(RaceLifecycleTest, NewNationalRaceKeepsTheDefaultLevel)
{
    ASSERT_TRUE(NewRace(PathOf(QStringLiteral("Club.Tindrel")), false));
    EXPECT_EQ(Race().Sexes[1].NonComp.Header.RaceLevel, QLatin1Char('U'));
    EXPECT_EQ(Race().Sexes[2].NonComp.Header.RaceLevel, QLatin1Char('U'));
}

TEST_F(RaceLifecycleTest, NewRaceFailuresLeaveTheRaceAsItWas)
{
    // A filled race, a current file and a last good file are put in place first, so that anything
    // a failed NewRace took over would be visible.
    FillRace(QStringLiteral("KEEP"));
    Defaults().CurrentRace = PathOf(QStringLiteral("Keep.Tindrel"));
    SetLastGoodRaceFile(Defaults().CurrentRace);
    const auto before = std::make_unique<RaceType>(Race());

    // The folder does not exist: the writer's message, nothing taken over.
    const QString unreachable = PathOf(QStringLiteral("missing/New.Tindrel"));
    EXPECT_FALSE(NewRace(unreachable, true));
    // ASSERT and not EXPECT, because the next line reads element 0 and must not run on an empty
    // list.
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("Unable to save race file:")));

    // Refused while a race is loading: no file, no message.
    SetLoadingRace(true);
    EXPECT_FALSE(NewRace(PathOf(QStringLiteral("New.Tindrel")), false));
    SetLoadingRace(false);
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("New.Tindrel"))));
    EXPECT_EQ(prompt.shown.size(), 1u);

    EXPECT_TRUE(Race() == *before);
    EXPECT_EQ(Defaults().CurrentRace, PathOf(QStringLiteral("Keep.Tindrel")));
    // Not even the clear record may be queued, since neither attempt got as far as replacing the
    // race.
    EXPECT_TRUE(ChangeQueue().empty());
}

// ---------------------------------------------------------------- save

TEST_F(RaceLifecycleTest, SaveWritesTheCurrentRaceWithItsLogs)
{
    FillRace(QStringLiteral("SAVED"));
    AddToTimingLog(QStringLiteral("impulse"), false);
    const QString path = PathOf(QStringLiteral("Saved.Tindrel"));
    Defaults().CurrentRace = path;
    // Taken before the save, because the check below wants a strictly later tick. An unchanged one
    // fails.
    const auto tickBefore = LastSaveTick();

    ASSERT_TRUE(SaveRace());
    EXPECT_GT(LastSaveTick(), tickBefore);
    EXPECT_EQ(LastGoodRaceFile(), path);
    const QByteArray text = Bytes(path);
    EXPECT_TRUE(text.contains("<RaceName>SAVED1</RaceName>"));
    EXPECT_TRUE(text.contains("<Log>impulse"));
    // The whole list is compared, so the status text must be set, then emptied, with no other
    // window call in between.
    EXPECT_EQ(views.calls, (QStringList{QStringLiteral("status:Saving Race"), QStringLiteral("status:")}));
    EXPECT_EQ(views.Count(QStringLiteral("vola")), 0);
}

TEST_F(RaceLifecycleTest, SaveWithoutARaceFileOnlySetsTheSaveTime)
{
    // No race file has been named here. SaveRace then counts as successful and moves the save time
    // on, but writes nothing and leaves the window alone.
    const auto tickBefore = LastSaveTick();
    EXPECT_TRUE(SaveRace());
    EXPECT_GT(LastSaveTick(), tickBefore);
    EXPECT_TRUE(views.calls.isEmpty());
}

TEST_F(RaceLifecycleTest, SaveIsRefusedWhileLoadingOrBusy)
{
    FillRace(QStringLiteral("BUSY"));
    const QString path = PathOf(QStringLiteral("Busy.Tindrel"));
    Defaults().CurrentRace = path;
    const auto tickBefore = LastSaveTick();
    const double timeBefore = LastSaveTime();

    // The two flags are raised one after the other, never together, so each is shown to refuse the
    // save by itself.
    SetLoadingRace(true);
    EXPECT_FALSE(SaveRace());
    SetLoadingRace(false);
    SetReadingRaceFile(true);
    EXPECT_FALSE(SaveRace());
    SetReadingRaceFile(false);

    // A refused save must not look like a completed one: tick and time both stay as they were.
    EXPECT_EQ(LastSaveTick(), tickBefore);
    EXPECT_EQ(LastSaveTime(), timeBefore);
    EXPECT_FALSE(QFileInfo::exists(path));
    // A refusal is silent. Only a save that was tried and failed shows a message.
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_TRUE(views.calls.isEmpty());
}

TEST_F(RaceLifecycleTest, FailedSaveKeepsTheFileAndTheLastGoodName)
{
    FillRace(QStringLiteral("FIRST"));
    // The name fits the Vola event pattern, so the save that succeeds must also call
    // Vola2SaveTimes.
    const QString path = PathOf(QStringLiteral("Event007.Tindrel"));
    Defaults().CurrentRace = path;
    ASSERT_TRUE(SaveRace());
    EXPECT_EQ(views.Count(QStringLiteral("vola")), 1);  // a Vola event race writes its times back
    const QByteArray onDisk = Bytes(path);

    // A half the writer cannot write: a count beyond the slots.
    SetLastGoodRaceFile(PathOf(QStringLiteral("Other.Tindrel")));
    Race().Sexes[1].NumberComps = 501;
    // Copied after the count is set to 501, so the comparison at the end expects the bad count to
    // be still there: a failed save doesn't repair or reset the race.
    const auto before = std::make_unique<RaceType>(Race());
    // Drops the calls of the first save, so the zero Vola calls expected below belong to the
    // failed save alone.
    views.calls.clear();
    EXPECT_FALSE(SaveRace());
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_TRUE(prompt.shown.back().text.startsWith(QStringLiteral("Unable to save race file:")));
    EXPECT_EQ(Bytes(path), onDisk);
    EXPECT_EQ(LastGoodRaceFile(), PathOf(QStringLiteral("Other.Tindrel")));
    EXPECT_EQ(views.Count(QStringLiteral("vola")), 0);
    // The status text is emptied on the failure path as well, so "Saving Race" doesn't stay on the
    // screen.
    EXPECT_EQ(views.calls.last(), QStringLiteral("status:"));
    EXPECT_TRUE(Race() == *before);
}

// ---------------------------------------------------------------- save as

TEST_F(RaceLifecycleTest, SaveAsWithoutTheRegistration)
{
    FillRace(QStringLiteral("REG"));
    const QString oldPath = PathOf(QStringLiteral("Old.Tindrel"));
    const QString newPath = PathOf(QStringLiteral("New.Tindrel"));
    Defaults().CurrentRace = oldPath;
    // Writes the old file with its registration, so there is something to compare with after the
    // race moves to the new name.
    ASSERT_TRUE(SaveRace());
    QStringList opened;
    // Collects each name the handler is given. Comparing the list with one element proves both the
    // path and that there was a single call.
    SetRaceFileOpenedHandler([&opened](const QString& name) { opened << name; });
    const int version = RaceContextVersion();

    // With false the registration is dropped from the new file and from memory, while the old file
    // keeps its own.
    ASSERT_TRUE(SaveRaceAs(newPath, false));

    const QByteArray oldText = Bytes(oldPath);
    const QByteArray newText = Bytes(newPath);
    EXPECT_TRUE(oldText.contains("<RTRaceID>71</RTRaceID>"));
    EXPECT_TRUE(oldText.contains("<RTRaceKey>" + raceKey.toLatin1() + "</RTRaceKey>"));
    // The elements must be missing altogether. An id written as 0 would fail here too.
    EXPECT_FALSE(newText.contains("RTRaceID"));
    EXPECT_FALSE(newText.contains("RTRaceKey"));
    EXPECT_TRUE(newText.contains("<Name>BRAVO, Bea</Name>"));
    // Both halves lose id and key. Names and competitor counts are checked beside them to show
    // that nothing else was emptied with them.
    for (int s = 1; s <= 2; ++s) {
        EXPECT_EQ(Race().Sexes[s].NonComp.RTData.RTRaceID, 0);
        EXPECT_TRUE(Race().Sexes[s].NonComp.RTData.RTRaceKey.isEmpty());
        EXPECT_EQ(Race().Sexes[s].NonComp.Header.RaceName, QStringLiteral("REG") + QString::number(s));
        EXPECT_EQ(Race().Sexes[s].NumberComps, 2);
    }
    EXPECT_EQ(Defaults().CurrentRace, newPath);
    EXPECT_EQ(LastGoodRaceFile(), newPath);
    EXPECT_EQ(opened, QStringList{newPath});
    EXPECT_EQ(views.Count(QStringLiteral("title")), 1);
    EXPECT_TRUE(DefaultsFileExists());
    EXPECT_GT(RaceContextVersion(), version);
}

TEST_F(RaceLifecycleTest, SaveAsKeepingTheRegistration)
{
    FillRace(QStringLiteral("REG"));
    // No current file is named in this test, so Save As also has to work for a race that has none
    // yet.
    const QString newPath = PathOf(QStringLiteral("Kept.Tindrel"));
    ASSERT_TRUE(SaveRaceAs(newPath, true));
    // 72 is the id of half 2 (70 + 2), which shows that the second half's registration is kept as
    // well.
    EXPECT_TRUE(Bytes(newPath).contains("<RTRaceID>72</RTRaceID>"));
    EXPECT_EQ(Race().Sexes[2].NonComp.RTData.RTRaceID, 72);
    EXPECT_EQ(Race().Sexes[2].NonComp.RTData.RTRaceKey, raceKey);
}

TEST_F(RaceLifecycleTest, FailedSaveAsChangesNothing)
{
    FillRace(QStringLiteral("REG"));
    const QString oldPath = PathOf(QStringLiteral("Old.Tindrel"));
    Defaults().CurrentRace = oldPath;
    ASSERT_TRUE(SaveRace());
    const QByteArray onDisk = Bytes(oldPath);
    const auto before = std::make_unique<RaceType>(Race());

    // The folder is missing, so the write fails. The call also asks for the registration to be
    // dropped, so the comparison with the copy below proves that ids and keys are still in memory
    // after the failure.
    EXPECT_FALSE(SaveRaceAs(PathOf(QStringLiteral("nowhere/New.Tindrel")), false));
    SetLoadingRace(true);
    EXPECT_FALSE(SaveRaceAs(PathOf(QStringLiteral("New.Tindrel")), false));
    SetLoadingRace(false);

    EXPECT_TRUE(Race() == *before);
    EXPECT_EQ(Defaults().CurrentRace, oldPath);
    EXPECT_EQ(LastGoodRaceFile(), oldPath);
    EXPECT_EQ(Bytes(oldPath), onDisk);
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("New.Tindrel"))));
    EXPECT_EQ(views.Count(QStringLiteral("title")), 0);
}

// ---------------------------------------------------------------- backups

TEST_F(RaceLifecycleTest, BackupOnlyAfterAChange)
{
    FillRace(QStringLiteral("GS"));
    Defaults().CurrentRace = PathOf(QStringLiteral("GS.Tindrel"));
    // Two backups are made below, fewer than the 10 set here, so both must be in the list at the
    // end.
    Defaults().Options.BackupsToKeep = 10;

    // Nothing changed since the start: no save, no backup.
    BackupRace();
    EXPECT_TRUE(Backups().isEmpty());
    // BackupRace saves the race before copying it, but only if there is a change. Without one not
    // even the race file is written.
    EXPECT_FALSE(QFileInfo::exists(Defaults().CurrentRace));

    // Moves the change stamp on, which is what makes the next BackupRace act.
    StampCompetitorChange(Race().Sexes[1].Comps[1]);
    const auto tickBefore = LastBackupTick();
    BackupRace();
    EXPECT_GT(LastBackupTick(), tickBefore);
    BackupRace();  // no change in between
    // The two calls made one backup. Its name is the race file's base name with a five-digit
    // number: GS and 1 give GS00001.
    EXPECT_EQ(Backups(), QStringList{QStringLiteral("GS00001.Tindrel")});
    // After a backup the two stamps are equal, and that is how the second call knew it had nothing
    // to do.
    EXPECT_EQ(BackupChangeStamp(), LastChangeStamp());

    UpdateChangeQueue(QStringLiteral("Header1"), QStringLiteral("Header1|changed"));  // a queued record counts too
    BackupRace();
    EXPECT_EQ(Backups(), (QStringList{QStringLiteral("GS00001.Tindrel"), QStringLiteral("GS00002.Tindrel")}));
    // The backup must match the race file byte for byte.
    EXPECT_EQ(Bytes(PathOf(QStringLiteral("Backups/GS00002.Tindrel"))), Bytes(Defaults().CurrentRace));
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(RaceLifecycleTest, FailedBackupShowsTheMessageAndTriesAgain)
{
    FillRace(QStringLiteral("GS"));
    Defaults().CurrentRace = PathOf(QStringLiteral("GS.Tindrel"));
    const QString backups = PathOf(QStringLiteral("Backups"));
    // A plain file takes the name the folder needs, so creating the folder fails on any platform
    // without changing permissions.
    WriteBytes(backups, "not a folder");
    StampCompetitorChange(Race().Sexes[1].Comps[1]);

    BackupRace();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Unable to complete race backup.\r\rCannot create backup folder: ") +
                                        JoinPath(DataPath(), QStringLiteral("Backups")));
    // The backup stamp stays at 0, so the change still counts as not backed up and the next call
    // tries again.
    EXPECT_EQ(BackupChangeStamp(), 0);
    EXPECT_TRUE(QFileInfo::exists(Defaults().CurrentRace));  // the save itself went through

    ASSERT_TRUE(QFile::remove(backups));
    // No new change is stamped before this call. It acts only because the failed attempt left the
    // old change open, and it takes number 1 because no backup was written before.
    BackupRace();
    EXPECT_EQ(Backups(), QStringList{QStringLiteral("GS00001.Tindrel")});
    EXPECT_EQ(BackupChangeStamp(), LastChangeStamp());
}

TEST_F(RaceLifecycleTest, NoBackupWhenTheSaveIsRefused)
{
    FillRace(QStringLiteral("GS"));
    Defaults().CurrentRace = PathOf(QStringLiteral("GS.Tindrel"));
    StampCompetitorChange(Race().Sexes[1].Comps[1]);
    // The loading flag makes the save inside BackupRace refuse, and without a save no backup may
    // be made.
    SetLoadingRace(true);
    BackupRace();
    SetLoadingRace(false);
    EXPECT_TRUE(Backups().isEmpty());
    // The change stays open, so a later call can still back it up.
    EXPECT_EQ(BackupChangeStamp(), 0);
}

// ---------------------------------------------------------------- load

TEST_F(RaceLifecycleTest, LoadTakesTheRaceAndFillsTheWindow)
{
    const QString path = PathOf(QStringLiteral("Load.Tindrel"));
    // The helper puts the old race back afterwards, so the names found after LoadRace must have
    // been read from the file.
    WriteRaceFile(path, QStringLiteral("LOADED"));
    Defaults().CurrentRace = path;

    ASSERT_TRUE(LoadRace());
    EXPECT_FALSE(LoadingRace());
    EXPECT_EQ(Race().Sexes[2].NonComp.Header.RaceName, QStringLiteral("LOADED2"));
    EXPECT_EQ(Race().Sexes[1].Comps[2].Name, QStringLiteral("BRAVO, Bea"));
    EXPECT_EQ(LastGoodRaceFile(), path);
    EXPECT_EQ(Defaults().CurrentRace, path);
    // A single header is shown, that of half 1. Half 2 is loaded too but not put on the screen.
    EXPECT_EQ(mainViews.shownRaceNames, QStringList{QStringLiteral("LOADED1")});
    EXPECT_EQ(mainViews.pointsLoads, 1);
    // The order is part of the check: sheets and menus are switched on before reading, the layout
    // is set up while the loading text still shows, and the text is emptied last.
    EXPECT_EQ(views.calls,
              (QStringList{QStringLiteral("page:1"), QStringLiteral("menus:1"), QStringLiteral("status:Loading Race"),
                           QStringLiteral("layout"), QStringLiteral("status:")}));
}

TEST_F(RaceLifecycleTest, LoadWithoutARaceHidesTheSheets)
{
    // Having no race file is a normal start and not an error: the call returns true, and the
    // sheets and menus are switched off.
    EXPECT_TRUE(LoadRace());
    EXPECT_EQ(views.calls, (QStringList{QStringLiteral("page:0"), QStringLiteral("menus:0")}));
    EXPECT_FALSE(LoadingRace());
}

TEST_F(RaceLifecycleTest, MissingFileFallsBackToTheLastGoodFile)
{
    FillRace(QStringLiteral("HELD"));
    const QString good = PathOf(QStringLiteral("Good.Tindrel"));
    // Good.Tindrel is never written. Falling back therefore only changes the current name, and the
    // race in memory stays instead of being read again.
    SetLastGoodRaceFile(good);
    const QString missing = PathOf(QStringLiteral("Gone.Tindrel"));
    Defaults().CurrentRace = missing;
    const auto before = std::make_unique<RaceType>(Race());

    EXPECT_FALSE(LoadRace());
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Unable to find race file:\r\r") + missing +
                                        QStringLiteral("\r\rYour current race has not been changed."));
    EXPECT_EQ(Defaults().CurrentRace, good);
    EXPECT_TRUE(Race() == *before);
    // The loading flag has to come down on the failure path too, because saves are refused for as
    // long as it is up.
    EXPECT_FALSE(LoadingRace());
    EXPECT_EQ(views.calls.last(), QStringLiteral("status:"));
}

TEST_F(RaceLifecycleTest, BrokenFileFallsBackAndKeepsTheRace)
{
    FillRace(QStringLiteral("HELD"));
    const QString good = PathOf(QStringLiteral("Good.Tindrel"));
    SetLastGoodRaceFile(good);
    const QString broken = PathOf(QStringLiteral("Broken.Tindrel"));
    // Starts like a race file but breaks off inside the first half with its elements still open,
    // so the failure comes only after reading has begun.
    WriteBytes(broken, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<KRB_USSA_FIS_Race>\r\n  <Men>\r\n");
    Defaults().CurrentRace = broken;
    const auto before = std::make_unique<RaceType>(Race());

    EXPECT_FALSE(LoadRace());
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("Unable to load race file:")));
    EXPECT_EQ(Defaults().CurrentRace, good);
    // Nothing read before the break may reach the race in memory.
    EXPECT_TRUE(Race() == *before);
    EXPECT_TRUE(mainViews.shownRaceNames.isEmpty());
}

// ---------------------------------------------------------------- older races

QString OlderNotice(const QString& oldName, const QString& newName)
{
    // Builds the notice expected for an older race. Both names are full paths, and \r is the line
    // break, as in the other messages.
    return oldName +
           QStringLiteral(
               "\r\rThe file being loaded is in the .xml format used by older versions of this "
               "software.\rThe race will be saved in the new .Tindrel format with the name:\r\r") +
           newName;
}

TEST_F(RaceLifecycleTest, OlderRaceContinuesUnderTheNewName)
{
    // The file is written by the current writer, so only its .xml ending makes LoadRace treat it
    // as an older race.
    const QString older = PathOf(QStringLiteral("Slalom.xml"));
    WriteRaceFile(older, QStringLiteral("OLDER"));
    const QByteArray olderBytes = Bytes(older);
    Defaults().CurrentRace = older;

    ASSERT_TRUE(LoadRace());
    const QString converted = PathOf(QStringLiteral("Slalom.Tindrel"));
    // The load itself changes the current name, from Slalom.xml to Slalom.Tindrel in the same
    // folder.
    EXPECT_EQ(Defaults().CurrentRace, converted);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("information"));
    EXPECT_EQ(prompt.shown[0].text, OlderNotice(older, converted));
    EXPECT_TRUE(DefaultsFileExists());
    EXPECT_EQ(Race().Sexes[1].NonComp.Header.RaceName, QStringLiteral("OLDER1"));
    EXPECT_FALSE(QFileInfo::exists(converted));  // written by the next save

    ASSERT_TRUE(SaveRace());
    EXPECT_TRUE(Bytes(converted).contains("<RaceName>OLDER1</RaceName>"));
    // Converting never writes to the older file: it must hold the same bytes after the load and
    // the save.
    EXPECT_EQ(Bytes(older), olderBytes);
}

TEST_F(RaceLifecycleTest, OlderRaceNeverReplacesAnExistingRaceFile)
{
    // The ending is in capitals here, so it must be recognised whatever its case.
    const QString older = PathOf(QStringLiteral("Slalom.XML"));
    WriteRaceFile(older, QStringLiteral("OLDER"));
    const QString existing = PathOf(QStringLiteral("Slalom.Tindrel"));
    // Slalom.Tindrel and Slalom (2).Tindrel are both taken, so the search for a free name must go
    // on to Slalom (3).Tindrel and not stop after one try.
    const QString second = PathOf(QStringLiteral("Slalom (2).Tindrel"));
    WriteRaceFile(existing, QStringLiteral("NEWER"));
    WriteRaceFile(second, QStringLiteral("NEWER2"));
    const QByteArray existingBytes = Bytes(existing);
    const QByteArray secondBytes = Bytes(second);
    Defaults().CurrentRace = older;

    ASSERT_TRUE(LoadRace());
    const QString free = PathOf(QStringLiteral("Slalom (3).Tindrel"));
    EXPECT_EQ(Defaults().CurrentRace, free);
    ASSERT_EQ(prompt.shown.size(), 1u);
    // The extra sentence names the first file that was in the way, Slalom.Tindrel, and not the
    // numbered one.
    EXPECT_EQ(prompt.shown[0].text, OlderNotice(older, free) + QStringLiteral("\r\rA race file named ") + existing +
                                        QStringLiteral(" exists already and is left as it is."));

    // The file is written only now, so this is the moment at which an existing race could have
    // been overwritten.
    ASSERT_TRUE(SaveRace());
    EXPECT_EQ(Bytes(existing), existingBytes);
    EXPECT_EQ(Bytes(second), secondBytes);
    EXPECT_TRUE(Bytes(free).contains("<RaceName>OLDER1</RaceName>"));
}

TEST_F(RaceLifecycleTest, BrokenOlderRaceKeepsItsName)
{
    const QString older = PathOf(QStringLiteral("Broken.xml"));
    WriteBytes(older, "<KRB_USSA_FIS_Race>\r\n");
    SetLastGoodRaceFile(PathOf(QStringLiteral("Good.Tindrel")));
    Defaults().CurrentRace = older;
    EXPECT_FALSE(LoadRace());
    // The name is converted only when the file could be read. After a failure the current name is
    // the last good file and not Broken.Tindrel.
    EXPECT_EQ(Defaults().CurrentRace, PathOf(QStringLiteral("Good.Tindrel")));
    // The load error is the only message, so the notice about the new format isn't shown for a
    // file that can't be read.
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("Unable to load race file:")));
}

// ---------------------------------------------------------------- clear

TEST_F(RaceLifecycleTest, ClearEmptiesTheRaceButKeepsItsName)
{
    FillRace(QStringLiteral("FULL"));
    // Starts on half 2 with a hidden competitor, so that the return to half 1 and the clearing of
    // the hidden list can be seen.
    Race().CurrentSex = 2;
    Race().Sexes[2].NumberHidden = 1;
    Race().Sexes[2].HiddenComps[1].Bib = QStringLiteral("9");
    Defaults().CurrentRace = PathOf(QStringLiteral("Full.Tindrel"));
    AddToTimingLog(QStringLiteral("impulse"), false);
    RawDataList() << QStringLiteral("raw");
    // Four rows, one of them filled, must shrink to the two an empty key pad log has, and the
    // position must go from 2 to -1.
    KeyPadLog().Rows.resize(4);
    KeyPadLog().Rows[1][0] = QStringLiteral("stamp");
    KeyPadLog().PosInGrid = 2;
    const int version = RaceContextVersion();

    ClearRace();

    EXPECT_EQ(Race().CurrentSex, 1);
    for (int s = 1; s <= 2; ++s) {
        EXPECT_EQ(Race().Sexes[s].NumberComps, 0);
        EXPECT_EQ(Race().Sexes[s].NumberHidden, 0);
        // A count of 0 isn't enough: the slot itself must be blank, or old data could come back
        // when the count grows again.
        EXPECT_TRUE(Race().Sexes[s].Comps[1].Bib.isEmpty());
        // The half equals a newly built one, so ClearRace doesn't copy names or factors from the
        // defaults as NewRace does.
        EXPECT_TRUE(Race().Sexes[s].NonComp == NonCompType{});
    }
    EXPECT_TRUE(Race().Sexes[2].HiddenComps[1].Bib.isEmpty());
    // The graphics are the exception to clearing to blank: in both rows, slots 1 and 3 hold
    // "default" and the rest stay empty. Comparing the whole table covers the empty ones as well.
    ReportGraphicsType graphics;
    graphics[1][1].ImageName = graphics[1][3].ImageName = QStringLiteral("default");
    graphics[2][1].ImageName = graphics[2][3].ImageName = QStringLiteral("default");
    EXPECT_TRUE(Race().ReportGraphics == graphics);
    EXPECT_TRUE(TimingLogLines().isEmpty());
    EXPECT_TRUE(RawDataList().isEmpty());
    EXPECT_EQ(KeyPadLog().Rows.size(), 2u);
    EXPECT_EQ(KeyPadLog().PosInGrid, -1);
    EXPECT_TRUE(ChangeQueueHas(QStringLiteral("ClearRace"), QStringLiteral("ClearRace")));
    // The half is queued as its own record, with the description, a bar and then the element with
    // the new value.
    EXPECT_TRUE(ChangeQueueHas(QStringLiteral("CurrentSex"), QStringLiteral("CurrentSex|<CurrentSex>1</CurrentSex>")));
    EXPECT_GT(RaceContextVersion(), version);
    EXPECT_EQ(Defaults().CurrentRace, PathOf(QStringLiteral("Full.Tindrel")));
}

// ---------------------------------------------------------------- switching the half

TEST_F(RaceLifecycleTest, ChangeSexSwitchesToTheOtherHalf)
{
    FillRace(QStringLiteral("HALF"));
    Defaults().CurrentRace = PathOf(QStringLiteral("Half.Tindrel"));
    const int version = RaceContextVersion();

    ChangeSex();

    EXPECT_EQ(Race().CurrentSex, 2);
    EXPECT_FALSE(ChangingGender());
    // The list below holds two "pending" calls, so the flag was really sampled, and it was up both
    // times.
    EXPECT_TRUE(views.changingDuringPending);
    EXPECT_TRUE(ChangeQueueHas(QStringLiteral("CurrentSex"), QStringLiteral("CurrentSex|<CurrentSex>2</CurrentSex>")));
    EXPECT_GT(RaceContextVersion(), version);
    EXPECT_EQ(mainViews.shownRaceNames, QStringList{QStringLiteral("HALF2")});
    EXPECT_EQ(mainViews.pointsLoads, 1);
    // The sheets and the panel are hidden and the waiting text is up before messages are first
    // processed. They come back only after the second round, so the user never sees a half-filled
    // window. The socket call comes last, when the new half is in place.
    EXPECT_EQ(views.calls,
              (QStringList{QStringLiteral("row1"), QStringLiteral("page:0"), QStringLiteral("main:0"),
                           QStringLiteral("wait:changing sex, please wait...."), QStringLiteral("pending"),
                           QStringLiteral("title"), QStringLiteral("status:"), QStringLiteral("layout"),
                           QStringLiteral("pending"), QStringLiteral("wait-hide"), QStringLiteral("main:1"),
                           QStringLiteral("page:1"), QStringLiteral("fis-socket")}));
    EXPECT_FALSE(LoadingRace());

    // A second switch leads back to half 1, so the call toggles between the two.
    ChangeSex();
    EXPECT_EQ(Race().CurrentSex, 1);
}

TEST_F(RaceLifecycleTest, SecondSwitchDuringASwitchIsRefused)
{
    FillRace(QStringLiteral("HALF"));
    Defaults().CurrentRace = PathOf(QStringLiteral("Half.Tindrel"));
    int nested = 0;
    // The menu's shortcut pressed again while the first switch lets window
    // messages run.
    views.onPending = [&nested] {
        // Only the first round of messages tries to switch again; later ones just count. An
        // accepted inner switch would add two rounds of its own and make the count 4 instead of 2.
        if (nested++ == 0)
            ChangeSex();
    };

    ChangeSex();

    EXPECT_EQ(nested, 2);  // the outer switch's two waits only
    EXPECT_EQ(Race().CurrentSex, 2);
    EXPECT_EQ(views.Count(QStringLiteral("fis-socket")), 1);
    // The inner call must stop before its first window call, so the row is selected only once.
    EXPECT_EQ(views.Count(QStringLiteral("row1")), 1);
    EXPECT_FALSE(ChangingGender());
}

TEST_F(RaceLifecycleTest, ChangeSexIsRefusedWhileABlockingTimingScreenShows)
{
    struct Case {
        TimingScreen screen;
        bool blocks;
        bool broughtToFront;
    };
    const Case cases[] = {
        {TimingScreen::SingleCourse, true, true}, {TimingScreen::ThreeRun, true, true},
        {TimingScreen::XCTiming, true, true},     {TimingScreen::DualCourse, true, true},
        {TimingScreen::XCTiming2Start, true, true},
    };
    FillRace(QStringLiteral("HALF"));
    Defaults().CurrentRace = PathOf(QStringLiteral("Half.Tindrel"));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.screen));
        // A new object for each case, so exactly one screen exists and shows at a time.
        FakeScreens screens;
        screens.Show(c.screen);
        SetTimingScreens(&screens);
        // Half, queue, messages and calls are put back before each case, so that nothing left by
        // the case before can satisfy the checks.
        Race().CurrentSex = 1;
        ClearChangeQueue();
        prompt.shown.clear();
        views.calls.clear();

        EXPECT_EQ(IsSexChangeBlocked(), c.blocks);
        ChangeSex();

        if (c.blocks) {
            EXPECT_EQ(Race().CurrentSex, 1);
            ASSERT_EQ(prompt.shown.size(), 1u);
            EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("warning"));
            EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Sorry, Can't change sex while timing screen is enabled"));
            // The refusal comes before anything is queued or shown, and the warning is its only
            // trace apart from the screen being brought to the front.
            EXPECT_TRUE(ChangeQueue().empty());
            EXPECT_TRUE(views.calls.isEmpty());
            EXPECT_EQ(screens.fronted.size(), c.broughtToFront ? 1u : 0u);
            if (c.broughtToFront) {
                EXPECT_EQ(screens.fronted[0], c.screen);
            }
        } else {
            EXPECT_EQ(Race().CurrentSex, 2);
            EXPECT_TRUE(prompt.shown.empty());
        }
        // The registered object is local to this loop pass, so the pointer has to be withdrawn
        // before the object is destroyed.
        SetTimingScreens(nullptr);
    }

    // A cross-country screen that exists but is hidden does not block.
    FakeScreens hidden;
    // Goes into existing only, so the screen exists but doesn't show, and the switch must go
    // through.
    hidden.existing.insert(TimingScreen::XCTiming);
    SetTimingScreens(&hidden);
    Race().CurrentSex = 1;
    ChangeSex();
    EXPECT_EQ(Race().CurrentSex, 2);
    SetTimingScreens(nullptr);
}

TEST_F(RaceLifecycleTest, ChangeSexWithoutARaceFileDoesNothing)
{
    FillRace(QStringLiteral("HALF"));
    // No current file is named, so the call returns without a message even though the race in
    // memory is filled.
    ChangeSex();
    EXPECT_EQ(Race().CurrentSex, 1);
    EXPECT_TRUE(views.calls.isEmpty());
    EXPECT_TRUE(ChangeQueue().empty());
}

// ---------------------------------------------------------------- small questions

TEST_F(RaceLifecycleTest, SexTitleAndOtherSex)
{
    Race().CurrentSex = 1;
    EXPECT_EQ(SexTitle(), QStringLiteral("MEN"));
    EXPECT_EQ(OtherSex(), 2);
    Race().CurrentSex = 2;
    EXPECT_EQ(SexTitle(), QStringLiteral("WOMEN"));
    EXPECT_EQ(OtherSex(), 1);
    // Set on half 2, which is the current one, so the title changes from WOMEN to MASTERS: the
    // flag takes precedence over the half's own title.
    Race().Sexes[2].NonComp.Header.Masters = true;
    EXPECT_EQ(SexTitle(), QStringLiteral("MASTERS"));
    // 0 is neither half. OtherSex then gives 1, so a caller still gets a usable index, and the
    // title is empty.
    Race().CurrentSex = 0;
    EXPECT_EQ(OtherSex(), 1);
    EXPECT_TRUE(SexTitle().isEmpty());
}

// The Vola link keeps each Vola race as it was created or loaded, so its
// first save compares with that; other races give it nothing.
TEST_F(RaceLifecycleTest, VolaRaceCreatedOrLoadedIsHandedToTheLink)
{
    // Counts add up over the whole test: 1 after creating, 2 after loading, and still 2 after the
    // plain race and the failed load.
    const QString vola = PathOf(QStringLiteral("Event007.Tindrel"));
    ASSERT_TRUE(NewRace(vola, true));
    EXPECT_EQ(views.Count(QStringLiteral("vola-opened")), 1);
    ASSERT_TRUE(LoadRace());
    EXPECT_EQ(views.Count(QStringLiteral("vola-opened")), 2);
    // Has the same three digits but a different word before them, so the digits alone don't make a
    // Vola race.
    const QString plain = PathOf(QStringLiteral("Race007.Tindrel"));
    ASSERT_TRUE(NewRace(plain, true));
    ASSERT_TRUE(LoadRace());
    EXPECT_EQ(views.Count(QStringLiteral("vola-opened")), 2);
    // A failed load hands nothing over.
    Defaults().CurrentRace = PathOf(QStringLiteral("Event008.Tindrel"));
    // Event008 fits the pattern but the file doesn't exist, so the load fails before the link is
    // told.
    EXPECT_FALSE(LoadRace());
    EXPECT_EQ(views.Count(QStringLiteral("vola-opened")), 2);
}

// Runs without the fixture, because the name check needs neither a folder nor windows. It
// therefore resets the globals itself, before and after using them.
TEST(RaceLifecycleVolaTest, EventRaceNames)
{
    struct Case {
        const char* name;
        bool vola;
    };
    // To match, a name needs a folder before it, then "Event", three digits other than 000, and
    // ".Tindrel", with upper and lower case as written. Either slash may end the folder: Event007
    // passes after a backslash and Event123 after a forward slash.
    const Case cases[] = {
        {"C:\\Races\\Event007.Tindrel", true},
        {"C:\\Races\\Event000.Tindrel", false},
        {"C:\\Races\\Event07.Tindrel", false},
        {"C:\\Races\\MyEvent123.Tindrel", false},
        {"/home/timer/Races/Event123.Tindrel", true},
        {"/home/timer/Races/event123.Tindrel", false},
        {"/home/timer/Races/Event123.tindrel", false},
        {"/home/timer/Races/EventABC.Tindrel", false},
        {"Event007.Tindrel", false},  // no folder at all
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsVolaEventRaceName(QString::fromUtf8(c.name)), c.vola) << c.name;

    ResetAllGlobals();
    // The form without an argument takes the name from the defaults. The file needn't exist, since
    // only the text is examined.
    Defaults().CurrentRace = QStringLiteral("/srv/races/Event042.Tindrel");
    EXPECT_TRUE(IsVolaEventRace());
    ResetAllGlobals();
}

TEST_F(RaceLifecycleTest, StartValues)
{
    EXPECT_EQ(JudgeScoreMode(), 5);
    EXPECT_EQ(BackupChangeStamp(), 0);
    EXPECT_TRUE(RaceValueList().isEmpty());
    EXPECT_FALSE(ChangingGender());
    // Delphi times count in days, so 1.0 / 86400 is one second and the tolerance is one minute.
    // The save time starts at about now and not at zero.
    EXPECT_NEAR(LastSaveTime(), NowDelphi(), 1.0 / 86400 * 60);
    // The backup time also starts near now: a start at zero would make the last backup look far
    // older than a minute.
    EXPECT_LT(MillisecondsSinceLastBackup(), 60000);
}

}  // namespace
