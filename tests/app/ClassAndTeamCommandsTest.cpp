// The Report pop-up's proofing, referee, results-by-class and team-scoring
// commands in the main window.

#include <gtest/gtest.h>

#include <QEvent>
#include <QFile>
#include <QTimer>
#include <memory>

#include "core/Defaults.h"
#include "core/RaceFileReader.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "reports/TeamScoringChoices.h"
#include "scoring/RunTimes.h"
#include "reports/windows/GraphicReportPreview.h"
#include "reports/windows/PrintGraphicsNewForm.h"
#include "tests/app/ReportPopUpFixture.h"

namespace {

// Runs a callback each time the watched window is shown.
class ShowWatcher final : public QObject {
public:
    // The filter is installed on construction and Qt removes it when the watcher is destroyed, so
    // a watcher local to a test stops with that test.
    ShowWatcher(QObject* watched, std::function<void()> shown) : shown_(std::move(shown))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The callback runs before the window handles its own show event; the event is then passed
        // on, so the window behaves as usual.
        if (event->type() == QEvent::Show)
            shown_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> shown_;
};

// Gives each test a scored two-run race with six racers, 1 to 3 in class J1 and 4 to 6 in J2, and
// puts back the global hooks that the tests replace.
class ClassAndTeamCommandsTest : public ReportPopUpTest {
protected:
    void SetUp() override
    {
        ReportPopUpTest::SetUp();
        H().NumRuns = 2;
        H().ScoredRace = true;
        for (int i = 1; i <= 6; ++i) {
            CompetitorType& c = Comp(i);
            c.CompClass = i <= 3 ? QStringLiteral("J1") : QStringLiteral("J2");
            c.Time[1].Status = 1;
            SetRunElapsed(c, 1, 40000 + 100 * i);
            c.Time[2].Status = 1;
            // Run 2 reverses the order of run 1: racer 1 leads J1 in run 1 with 40100, racer 3 in
            // run 2 with 49700. A report that used the wrong run would show other times and
            // another leader.
            SetRunElapsed(c, 2, 50000 - 100 * i);
        }
        // Racer 6 did not start run 2.
        Comp(6).Time[2] = TimeType{};
        Defaults().Options.AutoSort = false;
    }
    void TearDown() override
    {
        // These hooks outlive the test, and the lambdas put in them capture its locals by
        // reference. Left in place, they would be called with dangling references by a later test.
        TheReportContext().ShowReportOptions = savedOptions;
        ShowTeamScoringOptions() = nullptr;
        prompt.whileAsking = nullptr;
        ReportPopUpTest::TearDown();
    }
    // Saves the race and keeps a copy of the file under a name of its own.
    QString SaveNow(const QString& copyName)
    {
        EXPECT_TRUE(SaveRace());
        const QString copy = dir.filePath(copyName);
        // QFile::copy refuses to overwrite, so an earlier copy of the same name has to go first.
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(Defaults().CurrentRace, copy));
        return copy;
    }
    // Initialized when the fixture is constructed, before a test body can replace the hook, so it
    // holds the original for TearDown.
    std::function<bool(const ReportOptionsWanted&, ReportOptionsChoices&)> savedOptions =
        TheReportContext().ShowReportOptions;
};

// Saves the race at four moments while the report is being made and then reads each file back, so
// a value changed only for the duration of the report would show up in one of them.
TEST_F(ClassAndTeamCommandsTest, ResultsByClassOfTheSecondRunNeverAltersTheRace)
{
    Defaults().CurrentRace = dir.filePath(QStringLiteral("class.Tindrel"));
    const auto before = std::make_unique<SexType>(Half());
    // An autosave at each moment the program waits for the user: the
    // questions, the options window and the preview.
    QStringList saved;
    // The number of files so far makes the names differ: asked0 for the first question, asked1 for
    // the second.
    prompt.whileAsking = [&] { saved << SaveNow(QStringLiteral("asked%1.Tindrel").arg(saved.size())); };
    prompt.QueueAnswer(true);  // Sort first ?
    prompt.QueueAnswer(false);  // Start each class on a new page
    TheReportContext().ShowReportOptions = [&](const ReportOptionsWanted&, ReportOptionsChoices&) {
        saved << SaveNow(QStringLiteral("options.Tindrel"));
        return true;
    };
    const ShowWatcher watcher(preview.get(), [&] { saved << SaveNow(QStringLiteral("preview.Tindrel")); });

    Choose("N2ndRun2");

    EXPECT_TRUE(shownPreview.contains(QStringLiteral("RESULTS BY CLASS 2ND RUN"))) << shownPreview.toStdString();
    // Run 2's times stood in for run 1's: the fastest of run 2 (Racer3,
    // 49.70) leads class 1.
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("49.70"))) << shownPreview.toStdString();
    // Has to come before the loop below, which loads each saved file over the current race.
    EXPECT_EQ(Half(), *before);
    // Two questions, the options window and the preview make four; fewer would mean that one of
    // these moments passed without a save.
    ASSERT_EQ(saved.size(), 4);
    for (const QString& file : saved) {
        ASSERT_TRUE(LoadRaceFile(file)) << file.toStdString();
        const SexType& read = CurrentHalf();
        EXPECT_EQ(read.NonComp.Header.NumRuns, 2) << file.toStdString();
        EXPECT_TRUE(read.NonComp.Header.ScoredRace) << file.toStdString();
        ASSERT_EQ(read.NumberComps, 6);
        for (int i = 1; i <= 6; ++i) {
            EXPECT_EQ(read.Comps[i].Name, before->Comps[i].Name) << file.toStdString();
            EXPECT_EQ(read.Comps[i].Time[1], before->Comps[i].Time[1]) << file.toStdString() << " " << i;
            EXPECT_EQ(read.Comps[i].Time[2], before->Comps[i].Time[2]) << file.toStdString() << " " << i;
        }
    }
}

TEST_F(ClassAndTeamCommandsTest, ResultsByClassOfTheFirstRunOfAThreeRunSlalom)
{
    H().NumRuns = 3;
    H().RaceType = 2;
    for (int i = 1; i <= 6; ++i) {
        Comp(i).Time[3].Status = 1;
        // Run 3 gives 45010 for racer 1 up to 45060 for racer 6.
        SetRunElapsed(Comp(i), 3, 45000 + 10 * i);
    }
    const auto before = std::make_unique<SexType>(Half());
    prompt.QueueAnswer(true);
    prompt.QueueAnswer(false);
    TheReportContext().ShowReportOptions = [](const ReportOptionsWanted&, ReportOptionsChoices&) { return true; };
    Choose("N1stRun2");
    // The one-run class list of run 1, not the three-run results list.
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("RESULTS BY CLASS 1ST RUN"))) << shownPreview.toStdString();
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("CLASS :  J1")));
    EXPECT_FALSE(shownPreview.contains(QStringLiteral("Run 3"))) << shownPreview.toStdString();
    // Racer 1's total over three runs is 40100 + 49900 + 45010 = 135010, or 2:15.01. Its absence
    // shows that no total was printed.
    EXPECT_FALSE(shownPreview.contains(QStringLiteral("2:15.01")));
    EXPECT_EQ(Half(), *before);
}

// Both questions are answered as usual and only the options window is cancelled, so the command
// has to give up at that last step, with no preview and the race unchanged.
TEST_F(ClassAndTeamCommandsTest, CancelInTheClassOptionsWindowMakesNothing)
{
    const auto before = std::make_unique<SexType>(Half());
    prompt.QueueAnswer(true);
    prompt.QueueAnswer(false);
    TheReportContext().ShowReportOptions = [](const ReportOptionsWanted&, ReportOptionsChoices&) { return false; };
    Choose("N1stRun2");
    EXPECT_TRUE(shownPreview.isEmpty());
    EXPECT_EQ(Half(), *before);
}

TEST_F(ClassAndTeamCommandsTest, ThirdRunProofingNeedsAThreeRunRace)
{
    Choose("imesForProofing1");
    EXPECT_TRUE(shownPreview.isEmpty());
    // The fixture's race has two runs. Comparing the whole list also proves that no other question
    // was asked.
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("This report requires a three-run race.")});
    // Run 2's proofing lists only those with a run-2 time.
    prompt.shown.clear();
    prompt.QueueAnswer(false);
    Choose("Timesforproofing1");
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("TIMES FOR PROOFING - 2nd RUN"))) << shownPreview.toStdString();
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("Racer5, Ann")));
    // SetUp cleared racer 6's second run, while racer 5 has a time in both.
    EXPECT_FALSE(shownPreview.contains(QStringLiteral("Racer6, Ann")));
}

TEST_F(ClassAndTeamCommandsTest, TeamScoringCancelledFirstShowsNoReportOptions)
{
    TPrintGraphicsNewForm window;
    bool optionsShown = false;
    const ShowWatcher watcher(&window, [&] {
        optionsShown = true;
        // Queued rather than called at once, so the window finishes showing before it is closed
        // and the test does not wait for a user.
        QTimer::singleShot(0, &window, [&window] { window.reject(); });
    });
    bool asked = false;
    // Returning false stands for Cancel. The flag proves that the choices were really asked for;
    // without it, the missing options window could just mean that the command did nothing.
    ShowTeamScoringOptions() = [&](TeamScoringChoices&) {
        asked = true;
        return false;
    };
    Choose("TeamScoring1");
    EXPECT_TRUE(asked);
    EXPECT_FALSE(optionsShown);
    // Continue: the report options come next.
    ShowTeamScoringOptions() = [](TeamScoringChoices& c) {
        c.BasedOn = 1;
        return true;
    };
    Choose("TeamScoring1");
    EXPECT_TRUE(optionsShown);
    // The choice made in the hook has to reach the report engine, not just the local copy handed
    // to the hook.
    EXPECT_EQ(TheReportEngine().TeamScoringOptions.BasedOn, 1);
}

TEST_F(ClassAndTeamCommandsTest, KidsClubScoringExplainsItselfFirst)
{
    Choose("LaurentiennedeSkikids10TeamReport1");
    // An assertion that stops the test, because the next lines index the first entry.
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("information"));
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("This generates a team report as follows:\r\r")));
    EXPECT_TRUE(prompt.shown[0].text.endsWith(QStringLiteral("- The Custom 1 field is used to split groups")));
    // The explanation is information only: the report follows without an answer being queued.
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("DLS Club Scoring"))) << shownPreview.toStdString();
}

TEST_F(ClassAndTeamCommandsTest, TheRefereeReportOfAMissingRunOnlySaysSo)
{
    TPrintGraphicsNewForm window;
    Choose("RefereeReport3");
    // The race has two runs, so the third run's report ends with this one message.
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("The selected run is not available for this race.")});
}

}  // namespace
