// The Report pop-up's commands of the other disciplines in the main window:
// race results by race kind, the cross-country penalty, the graphic
// intermediate reports' speed question and the three-run-only kinds.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QMenu>
#include <QTimer>

#include "app/MainFormReports.h"
#include "core/Defaults.h"
#include "core/RaceFileReader.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "reports/GraphicReportModel.h"
#include "reports/windows/BXPrintSelectionForm.h"
#include "reports/windows/PrintGraphicsNewForm.h"
#include "reports/windows/ReportOptionsForm.h"
#include "tests/app/ReportPopUpFixture.h"

namespace {

// Each test sets the shared race header, queues whatever answers the command will need, fires the
// command with Choose, and then reads the preview text in shownPreview, the questions in
// prompt.shown or a flag of the report engine. A command that opens a modal window does not return
// until that window closes, so the step that closes it has to be scheduled before Choose is
// called. Header, defaults and engine flags outlive a single command, so tests that run several
// commands reset them in between.
class DisciplineReportCommandsTest : public ReportPopUpTest {
protected:
    void SetUp() override
    {
        ReportPopUpTest::SetUp();
        Defaults().Options.AutoSort = true;
        for (int i = 1; i <= 6; ++i) {
            Comp(i).Bib = QString::number(i);
            Comp(i).Team = QStringLiteral("CAN");
            // Racer 1 gets 61000 and racer 6 gets 66000, so list order, bib order and time order
            // agree.
            SetRunMs(Comp(i), 1, 60000 + 1000 * i);
        }
    }
    // The texts asked, in order.
    QStringList Asked() const
    {
        // Questions pile up over several commands until a test clears prompt.shown, so this may
        // include those of earlier commands.
        QStringList texts;
        for (const auto& s : prompt.shown)
            texts << s.text;
        return texts;
    }
    // Accepts the report options window when it shows.
    void AcceptOptionsWhenShown(TReportOptionsForm& options)
    {
        // The zero timer fires only once an event loop runs, which is inside the modal window. It
        // fires once, so each command that shows the window needs its own call beforehand.
        QTimer::singleShot(0, &options, [&options] { options.accept(); });
    }
};

TEST_F(DisciplineReportCommandsTest, RaceResultsMakeTheReportOfTheRaceKind)
{
    // Cross country, individual start: the options window, then the results.
    {
        // The options window lives only in this block; the sprint and halfpipe commands below run
        // without it.
        TReportOptionsForm options;
        H().XC = true;
        H().XCRaceType = 1;
        AcceptOptionsWhenShown(options);
        Choose("RaceResults1");
        EXPECT_TRUE(shownPreview.contains(QStringLiteral("RESULTS"))) << shownPreview.toStdString();
        EXPECT_TRUE(shownPreview.contains(QStringLiteral("Racer1, Ann")));
    }
    // A sprint has no results report, and nothing is asked.
    H().XCRaceType = 4;
    // Cleared so that the empty check below speaks for the sprint command alone.
    prompt.shown.clear();
    Choose("RaceResults1");
    EXPECT_TRUE(shownPreview.isEmpty());
    EXPECT_TRUE(prompt.shown.empty());
    H().XC = false;

    // A snowboard halfpipe: the judged final results with the TD block.
    H().Snowboard = true;
    H().RaceType = 1;
    H().SnowboardRounds = 1;
    H().SnowboardNumJudges = 3;
    H().SnowboardBestOf = 1;
    H().SnowboardNumBest = 1;
    Choose("RaceResultsGraphicsFormat");
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("TECHNICAL DELEGATE"))) << shownPreview.toStdString();
    H().Snowboard = false;
}

TEST_F(DisciplineReportCommandsTest, ParallelFinalResultsFollowTheWarningAndNeverSort)
{
    H().RaceType = 7;
    // SetUp turned automatic sorting on; with it off, the missing "Sort first ?" below means
    // something.
    Defaults().Options.AutoSort = false;
    // Taken before both commands, so the comparison at the end covers the cancelled one as well.
    const std::string before = Order();
    // Cancel on the warning: nothing.
    prompt.QueueAnswer(false);
    Choose("RaceResults1");
    EXPECT_TRUE(shownPreview.isEmpty());
    // Must stop the test here, since the next lines index the first entry.
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("okcancel"));
    EXPECT_TRUE(prompt.shown[0].text.contains(QStringLiteral("(if 16 or 32 qualifiers)")));
    // OK: the final results in the current order, no "Sort first ?".
    prompt.QueueAnswer(true);
    Choose("RaceResults1");
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("Racer1, Ann"))) << shownPreview.toStdString();
    EXPECT_FALSE(Asked().contains(QStringLiteral("Sort first ?")));
    EXPECT_EQ(Order(), before);
}

TEST_F(DisciplineReportCommandsTest, MastersRaceResultsAskTheOfficialChoiceThenMakeTheMastersList)
{
    H().Masters = true;
    for (int i = 1; i <= 6; ++i) {
        Comp(i).MastersSex = QLatin1Char('M');
        // Odd racers land in class 2 (1 + 3 % 2 = 2) and even ones in class 1, so both class
        // headings have entries.
        Comp(i).CompClass = QString::number(1 + i % 2);
    }
    TReportOptionsForm options;
    // Cancel in the options window: nothing.
    QTimer::singleShot(0, &options, [&options] { options.reject(); });
    Choose("RaceResults1");
    EXPECT_TRUE(shownPreview.isEmpty());
    // OK: the full-header question, then the list by class.
    AcceptOptionsWhenShown(options);
    // Answers no to the full-header question; the list is still made.
    prompt.QueueAnswer(false);
    Choose("RaceResults1");
    EXPECT_TRUE(Asked().contains(QStringLiteral("Full Header (forerunners etc.) ?")));
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("CLASS 1:"))) << shownPreview.toStdString();
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("CLASS 2:")));
}

TEST_F(DisciplineReportCommandsTest, TheCrossCountryPenaltyIsAText)
{
    ASSERT_TRUE(LoadRaceFile(QStringLiteral(TINDREL_TEST_DATA "/reports/xc-individual.Tindrel")));
    // The load replaced the six racers of SetUp, so the grid is filled again from the loaded race.
    RefreshCompetitorGrid(CurrentHalf());
    PrintPopUpPopup(*form);
    EXPECT_TRUE(Item("PenaltyReportOriginalFormat1")->isEnabled());
    EXPECT_FALSE(Item("GraphicsFormatPenalty")->isEnabled());
    Choose("PenaltyReportOriginalFormat1");
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("PENALTY CALCULATION"))) << shownPreview.toStdString();
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("THE BEST 5 AT FINISH:")));
}

TEST_F(DisciplineReportCommandsTest, TheHeatsCommandAsksForTheRoundsFirst)
{
    ASSERT_TRUE(LoadRaceFile(QStringLiteral(TINDREL_TEST_DATA "/reports/cross-three-rounds.Tindrel")));
    RefreshCompetitorGrid(CurrentHalf());
    // The window layout checked below depends on the file having three rounds.
    ASSERT_EQ(CurrentHalf().NonComp.Header.SnowboardRounds, 3);
    // The starting values are ones the checks reject, so a timer callback that never ran or gave
    // up early cannot pass unnoticed.
    int height = 0;
    QString lastBox;
    bool fourthShown = true;
    // The inner callback runs after this lambda has returned, so ok is captured by value; the
    // results are references to locals of the test, which live long enough.
    const auto answer = [&](bool ok) {
        QTimer::singleShot(0, form.get(), [&, ok] {
            auto* window = qobject_cast<TBXPrintSelectionForm*>(QApplication::activeModalWidget());
            // Leaves only the callback, not the test.
            ASSERT_NE(window, nullptr);
            height = window->height();
            lastBox = window->CheckBox3->text();
            // Asks whether the box would show inside its window, whatever the state of the
            // window's own parents.
            fourthShown = window->CheckBox4->isVisibleTo(window);
            if (ok)
                window->OKButton->click();
            else
                window->CancelButton->click();
        });
    };
    answer(false);
    Choose("BoarderXHeats1");
    EXPECT_TRUE(shownPreview.isEmpty());
    EXPECT_EQ(height, 253 - 2 * 24);
    EXPECT_EQ(lastBox, QStringLiteral("Qualifier"));
    EXPECT_FALSE(fourthShown);
    answer(true);
    Choose("BoarderXHeats1");
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("Heat : Final"))) << shownPreview.toStdString();
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("SEMIFINAL")));
}

TEST_F(DisciplineReportCommandsTest, TheRunTimeAuditItemsWorkOnlyInAThreeRunSlalom)
{
    form->FormCreate();
    ASSERT_NE(form->Audit3rdRun, nullptr);
    ASSERT_NE(form->AuditAllRuns, nullptr);
    PrintPopUpPopup(*form);
    EXPECT_FALSE(form->Audit3rdRun->isEnabled());
    EXPECT_FALSE(form->AuditAllRuns->isEnabled());

    H().RaceType = 2;
    H().NumRuns = 3;
    // Confirms that race type 2 with 3 runs meets the condition the menu items depend on.
    ASSERT_TRUE(IsThreeRunSlalom());
    // The layout shows them in a three-run slalom.
    form->SetupMainWindowForRaceType();
    // The enabled states are read only after the pop-up handler has run again on the changed
    // header.
    PrintPopUpPopup(*form);
    EXPECT_TRUE(form->Audit3rdRun->isEnabled());
    EXPECT_TRUE(form->AuditAllRuns->isEnabled());
    QString shown;
    // Polls every 10 ms until the preview is visible, copies its text and rejects it, which lets
    // the trigger below return. It has to be started first.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, preview.get(), [this, &shown] {
        if (preview->isVisible()) {
            shown = preview->PrintPreviewEdit->toPlainText();
            preview->reject();
        }
    });
    watch.start();
    form->Audit3rdRun->trigger();
    EXPECT_TRUE(shown.contains(QStringLiteral("Run 3 - No Audit Entries"))) << shown.toStdString();
    // Run 1 must be absent, which tells this item apart from an audit of all runs.
    EXPECT_FALSE(shown.contains(QStringLiteral("Run 1 - ")));
}

TEST_F(DisciplineReportCommandsTest, GraphicIntermediatesAskAboutSpeedTrapsOnlyWhereTheyShowThem)
{
    TPrintGraphicsNewForm window;
    // Replaces the preview step with nothing, so generating a report opens no further window.
    window.ShowPreview = [](TGraphicReportPreview&) {};
    const auto generate = [&window] { QTimer::singleShot(0, &window, [&window] { window.GenerateReportClick(); }); };
    PrintReport& engine = TheReportEngine();
    struct Case {
        const char* item;
        int traps;
        bool asked;
    };
    // The second and third cases both have two traps, so the differing result comes from the menu
    // item and not from the trap count.
    const Case cases[] = {
        {"N2Intermediates1Run1", 0, false},
        {"N2Intermediates1Run1", 2, true},
        {"N1Intermediate1SpeedTrap1Run1", 2, false},
    };
    for (const Case& c : cases) {
        H().STData.STNumSTs = c.traps;
        // Without this reset the yes from the second case would still be set when the third
        // expects false.
        engine.IntermediatesGraphicsIncludeSpeeds = false;
        prompt.shown.clear();
        if (c.asked)
            prompt.QueueAnswer(true);
        generate();
        Choose(c.item);
        EXPECT_EQ(Asked().contains(QStringLiteral("Add speed trap data?")), c.asked) << c.item << c.traps;
        // The queued answer is yes, so the flag ends up true exactly where the question was asked.
        EXPECT_EQ(engine.IntermediatesGraphicsIncludeSpeeds, c.asked) << c.item << c.traps;
    }
    // Opening the submenu starts every report without speeds.
    auto* submenu = form->findChild<QMenu*>(QStringLiteral("IntermediateReportsGraphics1"));
    ASSERT_NE(submenu, nullptr);
    // Set by hand so that the reset is visible; the signal is then emitted without opening the
    // menu.
    engine.IntermediatesGraphicsIncludeSpeeds = true;
    emit submenu->aboutToShow();
    EXPECT_FALSE(engine.IntermediatesGraphicsIncludeSpeeds);
}

TEST_F(DisciplineReportCommandsTest, ThreeRunIntermediatesDoNothingInATwoRunRace)
{
    TPrintGraphicsNewForm window;
    bool shown = false;
    // Records whether the window is open at the first event loop turn, and closes it so that a
    // wrongly opened window cannot block the test.
    QTimer::singleShot(0, &window, [&window, &shown] {
        shown = window.isVisible();
        window.reject();
    });
    H().NumRuns = 2;
    // Starts as true so that a command resetting the flag before giving up would be noticed.
    TheReportEngine().IntermediatesGraphicsIncludeSpeeds = true;
    for (const char* item : {"N1Intermediate3Runs1", "N2Intermediates3Runs1", "N3Intermediates3Runs1"}) {
        Choose(item);
        EXPECT_TRUE(prompt.shown.empty()) << item;
        EXPECT_TRUE(TheReportEngine().IntermediatesGraphicsIncludeSpeeds) << item;
    }
    // If no command ran an event loop, the timer is still pending; this fires it while the window
    // and the flag still exist.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
}

}  // namespace
