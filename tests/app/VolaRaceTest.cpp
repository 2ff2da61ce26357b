// A race timed from a Vola event through the main window: "Open Vola Race"
// makes and loads the event's race file, every save writes the runs back,
// and Abort at the running-program warning closes through the shut-down.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/FileCommands.h"
#include "app/MainForm.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "exchange/windows/Vola2Form.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/VolaTwin.h"

namespace {

class ChosenVolaEvent : public FileCommandViews {
public:
    QString NewRaceFileName(const QString&, const QString&) override { return QString(); }
    QString OpenRaceFileName(const QString&, const QString&) override { return QString(); }
    QString SaveRaceFileName(const QString&, const QString&) override { return QString(); }
    YesNoCancel AskYesNoCancel(const QString&) override { return YesNoCancel::Cancel; }
    bool ChooseVolaEvent(int& eventNumber) override
    {
        eventNumber = event;
        return event > 0;
    }
    void SetRT() override {}
    void StopRTTimer() override {}
    void StartRTTimer() override {}
    void Pause(int) override {}
    int event = 0;
};

class RecordedCloseSteps : public TMainForm::CloseSteps {
public:
    void FISLiveSendFinished() override {}
    int FISLiveQueueCount() override { return 0; }
    QString LiveResultsPending() override { return QString(); }
    bool TimingScreenShowing() override { return false; }
    void ScreenToHeader() override { steps << QStringLiteral("ScreenToHeader"); }
    bool SaveRace() override
    {
        steps << QStringLiteral("SaveRace");
        return true;
    }
    void DisableInput() override {}
    void StoreDakSettings() override {}
    void StoreCodiSettings() override {}
    void StopFISLive() override {}
    void SendDiagnostics() override {}
    void PostErrorReport() override { steps << QStringLiteral("PostErrorReport"); }
    QStringList steps;
};

class VolaRaceTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        AssignDataPath(dir.path());
        folder = QDir(dir.path()).filePath(QStringLiteral("Events/"));
        twin = std::make_unique<VolaTwin>(folder);
        Defaults().VolaPath = folder;
    }
    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<VolaTwin> twin;
};

TEST_F(VolaRaceTest, OpenedEventIsTimedAndEverySaveWritesItsRuns)
{
    twin->MakeEvent(7, QStringLiteral("Giant Slalom"), QString(), QStringLiteral("45000"));
    TMainForm form;
    TVola2Form link;
    link.Link.BusyTimeoutMs = 50;
    ChosenVolaEvent views;
    views.event = 7;
    form.FileCommandViewsInUse = &views;
    ASSERT_TRUE(form.OpenVolaFile1->isEnabled());
    form.OpenVolaFile1->trigger();
    const QString raceFile = QDir(folder).filePath(QStringLiteral("Event007.Tindrel"));
    ASSERT_EQ(Defaults().CurrentRace, raceFile);
    ASSERT_TRUE(QFileInfo::exists(raceFile));

    // Competitors entered and timed after the race was opened reach Vola
    // at the first save.
    SexType& half = CurrentHalf();
    half.NumberComps = 2;
    half.Comps[1].Bib = QStringLiteral("1");
    half.Comps[2].Bib = QStringLiteral("2");
    ASSERT_TRUE(SaveRace());  // the snapshot of the opened race had nobody yet
    half.Comps[1].Time[1].Status = 1;
    half.Comps[1].Time[1].MicroStart = 36000000000LL;
    half.Comps[1].Time[1].MicroFinish = 36000000000LL + 61234000;
    half.Comps[2].Time[1].Status = 2;
    ASSERT_TRUE(SaveRace());
    EXPECT_EQ(VolaTwin::Rows(twin->TimesFile(7), 1), (QVector<VolaTwin::TimesRow>{{1, 0, 61230, 0}, {2, 2, 0, 0}}));

    // The program started again without a race, the event opened: the
    // snapshot is the race as loaded, so the first save writes the runs
    // timed since; one blocked by Vola's lock goes at the save after.
    Defaults().CurrentRace.clear();
    TVola2Form restarted;
    restarted.Link.BusyTimeoutMs = 50;
    form.OpenVolaFile1->trigger();
    ASSERT_EQ(Defaults().CurrentRace, raceFile);
    ASSERT_EQ(CurrentHalf().NumberComps, 2);
    CurrentHalf().Comps[2].Time[2].Status = 4;
    {
        VolaTwin::Lock vola(twin->TimesFile(7));
        ASSERT_TRUE(SaveRace());  // the race file itself is saved
    }
    EXPECT_TRUE(VolaTwin::Rows(twin->TimesFile(7), 2).isEmpty());
    ASSERT_TRUE(SaveRace());
    EXPECT_EQ(VolaTwin::Rows(twin->TimesFile(7), 2), (QVector<VolaTwin::TimesRow>{{2, 3, 0, 0}}));
}

TEST_F(VolaRaceTest, AbortAtTheRunningWarningClosesThroughTheShutDown)
{
    TMainForm form;
    RecordedCloseSteps steps;
    form.CloseStepsInUse = &steps;
    Defaults().CurrentRace = QDir(dir.path()).filePath(QStringLiteral("Race.Tindrel"));
    TVola2Form link;
    link.VolaIsRunning = [] { return true; };
    EXPECT_FALSE(link.CheckVolaOpen());  // no answer queued: Abort
    EXPECT_TRUE(steps.steps.isEmpty());  // not at once: after the dialog's loop
    QCoreApplication::processEvents();
    EXPECT_EQ(steps.steps, (QStringList{"ScreenToHeader", "SaveRace", "PostErrorReport"}));
}

}  // namespace
