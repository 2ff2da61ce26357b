// The main window's judging commands: "HP / SS Judges Scores" > "Run 1".."Run
// 3", "HP / SS with KeyPads" > "1st Run".."3rd Run" and the clock's freeing
// of the keypad windows; and the way of a keypad message from the timer
// library through the keypad log and the keypad window into the run.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/MainForm.h"
#include "core/ChangeStamps.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/KeyPadRecords.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "platform/SRT1000Library.h"
#include "platform/SerialPortList.h"
#include "scoring/KeyPadSeams.h"
#include "scoring/windows/AssignJudgesScoresForm.h"
#include "scoring/windows/KeyPadForm.h"
#include "scoring/windows/KeyPadLogTimerForm.h"
#include "tests/support/GlobalsFixture.h"
#include "timing/devices/DakForm.h"
#include "timing/devices/KeyPadLogForm.h"
#include "timing/devices/TimingTestForm.h"

namespace {

class StillClock : public TMainForm::ClockSourceType {
public:
    TMainForm::ClockReading Read() override { return {}; }
};

// A halfpipe of two runs with three judges in round 1 and rider 12; the
// program's timer library is the simulated units.
class JudgingCommandsTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        AssignDataPath(dir.path());
        UseNoSerialPorts();
        Race().CurrentSex = 1;
        HeaderDataType& h = CurrentHalf().NonComp.Header;
        h.Snowboard = true;
        h.SnowboardCurrentRound = 1;
        h.SnowboardNumJudges = 3;
        h.SnowboardBestOf = 2;
        CompetitorType& c = CurrentHalf().Comps[++CurrentHalf().NumberComps];
        c.Bib = QStringLiteral("12");
        c.Name = QStringLiteral("RIDER, Ann");
        SetSrtTimerLibrary(&units);
        SetKeyPadWindowOpen(false);

        scores = std::make_unique<TAssignJudgesScoresForm>();
        log = std::make_unique<TKeyPadLogForm>();
        form = std::make_unique<TMainForm>();
        form->ClockSource = &clock;
    }
    void TearDown() override
    {
        delete KeyPadForm();
        delete KeyPadLogTimerForm();
        SetKeyPadWindowOpen(false);
        form.reset();
        log.reset();
        scores.reset();
        TKeyPadLogTimerForm::KeyPadLogChanged = nullptr;
        ResetKeyPadFormSeams();
        GlobalsTest::TearDown();
    }
    void SetRunsBox(const QString& text)
    {
        auto* box = qobject_cast<QComboBox*>(form->HeaderControl(QStringLiteral("ScoreBestOfCombo")));
        ASSERT_NE(box, nullptr);
        box->setEditText(text);
        box->setCurrentText(text);
    }
    QStringList Warnings() const { return prompt.Texts(QStringLiteral("warning")); }

    QTemporaryDir dir;
    SimulatedSrtTimerLibrary units;
    StillClock clock;
    std::unique_ptr<TAssignJudgesScoresForm> scores;
    std::unique_ptr<TKeyPadLogForm> log;
    std::unique_ptr<TMainForm> form;
};

}  // namespace

TEST_F(JudgingCommandsTest, JudgesScoresItemsShowTheEntryWindowForTheirRun)
{
    ASSERT_NE(form->AssignJudgesScores1, nullptr);
    EXPECT_EQ(form->AssignJudgesScores1->title(), QStringLiteral("HP / SS Judges Scores"));
    EXPECT_TRUE(form->OtherOptionsPopUp->actions().contains(form->AssignJudgesScores1->menuAction()));
    const std::pair<QAction*, int> items[] = {{form->Run11, 1}, {form->Run21, 2}, {form->Run31, 3}};
    for (const auto& [item, run] : items) {
        item->trigger();
        EXPECT_EQ(scores->RunNumber, run);
        EXPECT_TRUE(scores->isVisible());
        EXPECT_FALSE(scores->isModal());
        EXPECT_EQ(scores->GroupBox1->title(), QStringLiteral("Run %1").arg(run));
    }

    // The window moves the main grid to the rider it shows.
    scores->Edit6->setText(QStringLiteral("12"));
    scores->ShowJudgeScores();
    EXPECT_EQ(form->CurrentCompetitorRow(), 1);
}

TEST_F(JudgingCommandsTest, KeyPadItemsCheckTheRunsAndTheTimer)
{
    EXPECT_TRUE(form->HalfPipewithKeyPads1->isEnabled());
    ASSERT_NE(form->HalfPipewithKeyPads1->menu(), nullptr);
    EXPECT_EQ(form->HalfPipewithKeyPads1->menu()->actions(),
              (QList<QAction*>{form->N1stRun1, form->N2ndRun1, form->N3rdRun1}));

    // "1st Run" with an empty runs box stops at the runs check.
    SetRunsBox(QString());
    Defaults().TimingData.TimerIndex = 17;
    form->N1stRun1->trigger();
    EXPECT_EQ(Warnings(), QStringList{TMainForm::SetNumberOfRunsText});
    EXPECT_EQ(KeyPadForm(), nullptr);

    // "2nd Run" has no runs check; without the SRT1000 as the saved timer it
    // warns and opens nothing.
    prompt.shown.clear();
    Defaults().TimingData.TimerIndex = 3;
    form->N2ndRun1->trigger();
    EXPECT_EQ(Warnings(), QStringList{TMainForm::KeyPadsNeedSRT1000Text});
    EXPECT_EQ(KeyPadForm(), nullptr);
    EXPECT_FALSE(KeyPadWindowOpen());

    // "1st Run" with the runs set goes on to the timer's check.
    prompt.shown.clear();
    SetRunsBox(QStringLiteral("2"));
    form->N1stRun1->trigger();
    EXPECT_EQ(Warnings(), QStringList{TMainForm::KeyPadsNeedSRT1000Text});

    // The SRT1000 saved but its library missing (as on this system): said
    // so, and no window waits for scores that cannot come.
    prompt.shown.clear();
    Defaults().TimingData.TimerIndex = 17;
    MissingSrtTimerLibrary missing([](const QString&) {});
    SetSrtTimerLibrary(&missing);
    form->N2ndRun1->trigger();
    EXPECT_EQ(Warnings(), QStringList{TMainForm::KeyPadLibraryMissingText});
    EXPECT_EQ(KeyPadForm(), nullptr);
    EXPECT_FALSE(KeyPadWindowOpen());
    SetSrtTimerLibrary(&units);
}

TEST_F(JudgingCommandsTest, TheKeyPadWindowRunsWithItsLogTimerUntilTheClockFreesThem)
{
    Defaults().TimingData.TimerIndex = 17;
    form->N2ndRun1->trigger();
    EXPECT_TRUE(Warnings().isEmpty());
    TKeyPadForm* keyPad = KeyPadForm();
    ASSERT_NE(keyPad, nullptr);
    EXPECT_TRUE(keyPad->isVisible());
    EXPECT_EQ(keyPad->InitialRunNumber, 2);
    ASSERT_NE(KeyPadLogTimerForm(), nullptr);
    EXPECT_TRUE(KeyPadLogTimerForm()->KeyPadTimer->isActive());
    EXPECT_FALSE(KeyPadLogTimerForm()->isVisible());
    EXPECT_TRUE(KeyPadWindowOpen());

    // Asked again while it shows: the same window, no second timer.
    TKeyPadLogTimerForm* logTimer = KeyPadLogTimerForm();
    form->N3rdRun1->trigger();
    EXPECT_EQ(KeyPadForm(), keyPad);
    EXPECT_EQ(KeyPadLogTimerForm(), logTimer);

    // The clock leaves them while the window shows, frees both once it is
    // closed.
    form->Timer1Timer();
    EXPECT_EQ(KeyPadForm(), keyPad);
    keyPad->hide();
    form->Timer1Timer();
    EXPECT_EQ(KeyPadForm(), nullptr);
    EXPECT_EQ(KeyPadLogTimerForm(), nullptr);
    EXPECT_FALSE(KeyPadWindowOpen());

    // Opened again: fresh windows.
    SetRunsBox(QStringLiteral("2"));
    form->N1stRun1->trigger();
    ASSERT_NE(KeyPadForm(), nullptr);
    EXPECT_EQ(KeyPadForm()->InitialRunNumber, 1);
    EXPECT_TRUE(KeyPadLogTimerForm()->KeyPadTimer->isActive());
}

TEST_F(JudgingCommandsTest, KeyPadScoresReachTheLogTheKeyPadWindowAndTheRun)
{
    Defaults().TimingData.TimerIndex = 17;
    form->N2ndRun1->trigger();
    TKeyPadForm* keyPad = KeyPadForm();
    TKeyPadLogTimerForm* logTimer = KeyPadLogTimerForm();
    ASSERT_NE(keyPad, nullptr);
    ASSERT_NE(logTimer, nullptr);
    // The windows' timers are driven by hand.
    keyPad->Timer1->stop();
    logTimer->KeyPadTimer->stop();

    units.AddRecord(KeyPadRecord(2, QStringLiteral("8.5"), QStringLiteral("12")));
    units.AddRecord(KeyPadRecord(3, QStringLiteral("9"), QStringLiteral("12")));
    units.AddRecord(KeyPadRecord(4, QStringLiteral("8.0"), QStringLiteral("12")));
    const int64_t before = CurrentHalf().Comps[1].ChangeStamp;

    for (int tick = 0; tick < 3; ++tick)
        logTimer->KeyPadTimerTimer();
    // The log window shows the three rows.
    ASSERT_EQ(KeyPadLog().Rows.size(), 4u);
    EXPECT_EQ(log->Model->rowCount(), 3);
    EXPECT_EQ(KeyPadLog().Rows[3][KeyPadJudgeColumn], QStringLiteral("   C"));

    keyPad->Timer1Timer();
    const KeyPadScoring& s = keyPad->Scoring();
    ASSERT_EQ(s.FindLine(QStringLiteral("12")), 1);
    EXPECT_EQ(s.Line(1).Hundredths[0], 850);
    EXPECT_EQ(s.Line(1).Hundredths[1], 900);
    EXPECT_EQ(s.Line(1).Hundredths[2], 800);
    EXPECT_EQ(CurrentHalf().Comps[1].HalfPRound[1].Run[2].Status, 0);

    // The head judge's OK accepts the line into run 2.
    units.AddRecord(KeyPadRecord(1, QString(), QStringLiteral("12")));
    logTimer->KeyPadTimerTimer();
    keyPad->Timer1Timer();
    const JudgedRunType& run = CurrentHalf().Comps[1].HalfPRound[1].Run[2];
    EXPECT_EQ(run.Score[1], 850);
    EXPECT_EQ(run.Score[2], 900);
    EXPECT_EQ(run.Score[3], 800);
    EXPECT_EQ(run.Status, 1);
    EXPECT_GT(CurrentHalf().Comps[1].ChangeStamp, before);
    EXPECT_EQ(s.Cell(1, KeyPadStatusCol), KeyPadTexts::StatusOK);
    // Every record was asked for as the keypad log asks.
    for (const QString& call : units.Calls())
        EXPECT_EQ(call, QStringLiteral("dll_get_next_timer_record(0)"));
}

TEST_F(JudgingCommandsTest, TheKeyPadWindowReachesTheDakBoardAndTheKeyPadLog)
{
    TDakForm dak;
    const KeyPadFormSeams& seams = KeyPadSeams();
    seams.ClearSeries();
    seams.AddToSeries(QStringLiteral("page 1"));
    seams.AddToSeries(QStringLiteral("page 2"));
    EXPECT_EQ(dak.Output().SeriesPages(), QStringList({"page 1", "page 2"}));
    seams.SetDakDisplayChoice(DakDisplaySinglePage);
    EXPECT_EQ(dak.DisplayChoice(), DakDisplaySinglePage);

    seams.ShowKeyPadLog();
    EXPECT_TRUE(log->isVisible());
    seams.ShowDakControl();
    EXPECT_TRUE(dak.isVisible());
}
