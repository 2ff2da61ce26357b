#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <stdexcept>

#include "app/MainForm.h"
#include "core/ChangeStamps.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DelphiDateTime.h"
#include "core/ErrorLog.h"
#include "core/Paths.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// Counts the saves by the status text each one shows, and lets a test run
// something in the middle of a save.
class SaveSpy : public RaceLifecycleViews {
public:
    void SetStatusText(const QString& text) override
    {
        if (text != QLatin1String("Saving Race"))
            return;
        ++saves;
        if (duringSave)
            duringSave();
    }
    int saves = 0;
    std::function<void()> duringSave;
};

class FakeClock : public TMainForm::ClockSourceType {
public:
    TMainForm::ClockReading Read() override
    {
        if (raise)
            throw std::runtime_error("clock fault");
        return reading;
    }
    TMainForm::ClockReading reading;
    bool raise = false;
};

double At(int year, int month, int day, int h, int m, int s)
{
    return DateToDelphi(QDate(year, month, day)) + TimeToDelphi(QTime(h, m, s));
}

class ClockTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        AssignDataPath(dir.path());
        form = std::make_unique<TMainForm>();
        SetRaceLifecycleViews(&spy);
        form->ClockSource = &clock;
        clock.reading.Now = At(2026, 1, 5, 9, 30, 0);
    }
    void TearDown() override
    {
        form.reset();
        SetRaceLifecycleViews(nullptr);
        GlobalsTest::TearDown();
    }
    // A race on disk, current, with one change since the last backup.
    void OpenNewRace()
    {
        ASSERT_TRUE(NewRace(JoinPath(dir.path(), QStringLiteral("Clock.Tindrel")), false));
        spy.saves = 0;
    }
    int BackupFiles() const
    {
        return QDir(JoinPath(dir.path(), QStringLiteral("Backups"))).entryList(QDir::Files).size();
    }
    void Tick(qint64 sinceSave, qint64 sinceBackup)
    {
        clock.reading.MillisecondsSinceSave = sinceSave;
        clock.reading.MillisecondsSinceBackup = sinceBackup;
        form->Timer1Timer();
    }

    QTemporaryDir dir;
    SaveSpy spy;
    FakeClock clock;
    std::unique_ptr<TMainForm> form;
};

TEST_F(ClockTest, AutosaveComesOnlyAfterMoreThanTheMinutesSet)
{
    OpenNewRace();
    Defaults().Options.MinutesPerSave = 5;
    struct Case {
        qint64 elapsed;
        bool saves;
    };
    const Case cases[] = {{0, false}, {299'999, false}, {300'000, false}, {300'300, true}, {3'600'000, true}};
    for (const Case& c : cases) {
        spy.saves = 0;
        Tick(c.elapsed, 0);
        EXPECT_EQ(spy.saves, c.saves ? 1 : 0) << c.elapsed;
    }

    // Switched off: never a save, the clock still runs.
    for (int minutes : {0, -3}) {
        Defaults().Options.MinutesPerSave = minutes;
        spy.saves = 0;
        clock.reading.Now = At(2026, 1, 5, 10, 0, 0);
        Tick(100'000'000, 0);
        EXPECT_EQ(spy.saves, 0) << minutes;
        EXPECT_EQ(form->StatusPanelText(3), QStringLiteral("Monday, Jan 5, 2026  10:00:00 am      "));
    }
}

TEST_F(ClockTest, SettingTheComputersClockBackDoesNotHoldTheAutosaveBack)
{
    OpenNewRace();
    Defaults().Options.MinutesPerSave = 5;
    // The time of day jumped back an hour after the last save; five minutes
    // and a bit have passed all the same.
    clock.reading.Now = LastSaveTime() - 1.0 / 24;
    Tick(300'300, 0);
    EXPECT_EQ(spy.saves, 1);

    // Set forward an hour a second after a save: no flood of saves.
    spy.saves = 0;
    clock.reading.Now = LastSaveTime() + 1.0 / 24;
    Tick(1'000, 0);
    EXPECT_EQ(spy.saves, 0);

    // The real clocks: the intervals are counted on the steady clock.
    const TMainForm::ClockReading real = TMainForm::SystemClockReading();
    EXPECT_GE(real.MillisecondsSinceSave, 0);
    EXPECT_LT(real.MillisecondsSinceSave, 60'000);
}

TEST_F(ClockTest, BackupIsMadeOncePerChange)
{
    OpenNewRace();
    Defaults().Options.MinutesPerBackup = 5;
    Tick(0, 300'300);
    EXPECT_EQ(BackupFiles(), 1);
    // A second interval without a change: no second backup.
    Tick(0, 300'300);
    EXPECT_EQ(BackupFiles(), 1);

    CurrentHalf().NumberComps = 1;
    StampCompetitorChange(CurrentHalf().Comps[1]);
    Tick(0, 300'300);
    EXPECT_EQ(BackupFiles(), 2);

    // Backups off.
    Defaults().Options.MinutesPerBackup = 0;
    StampCompetitorChange(CurrentHalf().Comps[1]);
    Tick(0, 100'000'000);
    EXPECT_EQ(BackupFiles(), 2);
}

TEST(ClockText, EnglishTwelveHourClockWithItsBlanks)
{
    const struct {
        double now;
        const char* text;
    } cases[] = {
        {At(2026, 1, 5, 0, 5, 0), "Monday, Jan 5, 2026  12:05:00 am      "},
        {At(2026, 1, 5, 12, 0, 0), "Monday, Jan 5, 2026  12:00:00 pm      "},
        {At(2025, 11, 30, 13, 7, 9), "Sunday, Nov 30, 2025  1:07:09 pm      "},
        {At(2024, 2, 29, 23, 59, 59), "Thursday, Feb 29, 2024  11:59:59 pm      "},
        {At(2026, 9, 12, 11, 59, 59), "Saturday, Sep 12, 2026  11:59:59 am      "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMainForm::ClockText(c.now), QString::fromLatin1(c.text));
    // A fraction of a second never rounds up into the next second.
    EXPECT_EQ(TMainForm::ClockText(At(2026, 1, 5, 0, 5, 0) + 0.9 / 86400),
              QStringLiteral("Monday, Jan 5, 2026  12:05:00 am      "));
}

TEST_F(ClockTest, TickDuringASaveReturnsAtOnce)
{
    OpenNewRace();
    Defaults().Options.MinutesPerSave = 5;
    bool guardSeen = false;
    int nestedTicks = 0;
    spy.duringSave = [&] {
        // A modal box of the save would let the timer in here.
        guardSeen = form->InTimer1;
        if (nestedTicks++ == 0)
            Tick(300'300, 0);
    };
    Tick(300'300, 0);
    EXPECT_TRUE(guardSeen);
    EXPECT_EQ(nestedTicks, 1);
    EXPECT_EQ(spy.saves, 1);
    EXPECT_FALSE(form->InTimer1);
}

TEST_F(ClockTest, ThrowingTickIsLoggedAndTheNextTickRuns)
{
    SetErrorLoggingOn(true);
    clock.raise = true;
    form->Timer1Timer();
    EXPECT_FALSE(form->InTimer1);
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(ErrorLogText().startsWith(QStringLiteral("Main 2148 std::runtime_error")))
        << ErrorLogText().toStdString();

    clock.raise = false;
    clock.reading.Now = At(2026, 1, 5, 0, 5, 0);
    form->Timer1Timer();
    EXPECT_EQ(form->StatusPanelText(3), QStringLiteral("Monday, Jan 5, 2026  12:05:00 am      "));
}

TEST_F(ClockTest, TimerRunsEvery300MsOnceStarted)
{
    ASSERT_NE(form->Timer1, nullptr);
    EXPECT_EQ(form->Timer1->interval(), 300);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->StatusPanelText(3), QStringLiteral("Time         "));
}

TEST_F(ClockTest, StatusBarClickSwitchesTheSexUnlessWaitingOrMasters)
{
    OpenNewRace();
    ASSERT_EQ(Race().CurrentSex, 1);

    // Live results data waiting: Yes (wait) keeps the sex.
    form->SetStatusPanelText(2, QStringLiteral("*"));
    prompt.QueueAnswer(true);
    form->StatusBar1Click();
    EXPECT_EQ(Race().CurrentSex, 1);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text,
              QStringLiteral("Wait for Quorvane data?\r\rThere is still Quorvane data to be sent for this sex\rYou "
                             "should wait until it's all sent\r\rWait?"));
    prompt.QueueAnswer(false);
    form->StatusBar1Click();
    EXPECT_EQ(Race().CurrentSex, 2);

    // A masters half stays.
    form->SetStatusPanelText(2, QString());
    CurrentHalf().NonComp.Header.Masters = true;
    form->ChangeSex1Click();
    EXPECT_EQ(Race().CurrentSex, 2);
}

}  // namespace
