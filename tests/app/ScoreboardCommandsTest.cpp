// The grid pop-up's "Run to Scoreboard" items on the real main window,
// offscreen: the scoreboard is an ALGE board on a pseudo-terminal opened by
// the timing set-up window, and the text reaches it on the engine's tick.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/CompetitorGrid.h"
#include "app/MainForm.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "platform/SerialPortList.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TimingSetupStartUp.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

class ScoreboardCommandsTest : public HalfTest {
protected:
    ScoreboardCommandsTest() : HalfTest(3) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        AssignDataPath(dir.path());
        H().RaceType = 2;  // slalom: three runs allow the 3rd run item
        ASSERT_TRUE(pty.OpenAsOnlySerialPort());

        // An ALGE board ("Usual Data Format") on its own port.
        Defaults().TimingData.SBSerialPort = 65;
        Defaults().TimingData.SBIndex = 2;
        Defaults().TimingData.SBBaud = 9600;
        setup = std::make_unique<TTimingTestForm>();
        LoadTimingSetup(*setup);
        TimerPortController& ports = setup->Ports;
        ports.ScoreboardTypeSetUp = [&ports] {
            ports.SBType = 2;
            ports.SBBaudItems = {QStringLiteral("2400"), QStringLiteral("9600")};
            ports.SBBaud = QStringLiteral("9600");
        };
        setup->Initialize();
        ASSERT_TRUE(setup->Ports.SBSerial.IsOpen());
        // The test runs the engine's tick itself; the engine follows the
        // set-up as every tick makes it.
        setup->Timer1->stop();
        setup->SyncScoreboardSettings();

        form = std::make_unique<TMainForm>();
        form->AddFISLiveThreeRunItems();
    }
    void TearDown() override
    {
        form.reset();
        setup.reset();
        HalfTest::TearDown();
    }
    void SelectRow(int row)
    {
        RefreshCompetitorGrid(Half());
        QAbstractItemModel* m = form->CompGrid->model();
        ASSERT_GE(m->rowCount(), row);
        form->CompGrid->selectionModel()->setCurrentIndex(
            m->index(row - 1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    QAction* Item(const char* name) const
    {
        auto* a = form->findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    QStringList Warnings() const { return prompt.Texts(QStringLiteral("warning")); }

    QTemporaryDir dir;
    PtyPair pty;
    std::unique_ptr<TTimingTestForm> setup;
    std::unique_ptr<TMainForm> form;
};

TEST_F(ScoreboardCommandsTest, TheFirstRunGoesOutOnTheEnginesNextTick)
{
    CompetitorType& leader = Append();
    leader.Bib = QStringLiteral("3");
    SetRunMs(leader, 1, 61000);
    CompetitorType& c = Append();
    c.Bib = QStringLiteral("7");
    SetRunMs(c, 1, 62340);
    SelectRow(2);

    QAction* first = Item("N1stRuntoScoreboard1");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isEnabled());
    // Whatever the set-up sent the board when its port opened.
    QCoreApplication::processEvents();
    pty.ReadMaster();
    first->trigger();
    // Queued for the board: nothing on the line before the tick.
    QCoreApplication::processEvents();
    EXPECT_TRUE(pty.ReadMaster().isEmpty());

    setup->CheckScoreboard();
    // CR, bib in 3, 7 blanks, ":", " 1:02", ".", "340", place 2 in 2, CR.
    const QByteArray expected("\r  7       : 1:02.340 2\r");
    QByteArray seen;
    EXPECT_TRUE(WaitFor([&] {
        seen += pty.ReadMaster();
        return seen.contains(expected);
    })) << seen.toHex(' ').toStdString();
    EXPECT_TRUE(Warnings().isEmpty());
}

TEST_F(ScoreboardCommandsTest, TheSecondAndThirdRunGoAsCourse2)
{
    CompetitorType& c = Append();
    c.Bib = QStringLiteral("7");
    SetRunMs(c, 1, 62340);
    SetRunMs(c, 2, 5430);
    SetRunMs(c, 3, 600000);
    SelectRow(1);
    ScoreboardEngine& engine = setup->Scoreboard();

    Item("N2ndRuntoScoreboard1")->trigger();
    Item("ThirdRunToScoreboard1")->trigger();
    // Both are queued on board 1; the ALGE text carries no course.
    ASSERT_EQ(engine.SBDisplays[1].Queue.size(), 2);
    EXPECT_EQ(engine.SBDisplays[1].Queue[0], QByteArray("\r  7       :  : 5.430 1\r"));
    EXPECT_EQ(engine.SBDisplays[1].Queue[1], QByteArray("\r  7       :10:00.000 1\r"));
}

TEST_F(ScoreboardCommandsTest, EachItemWarnsWithoutCompetitorsAndKeepsToItsRaces)
{
    Item("N1stRuntoScoreboard1")->trigger();
    Item("N2ndRuntoScoreboard1")->trigger();
    Item("ThirdRunToScoreboard1")->trigger();
    EXPECT_EQ(Warnings(), (QStringList{QStringLiteral("1st Run to Scoreboard\r\rNo competitors in race yet!"),
                                       QStringLiteral("2nd Run to Scoreboard\r\rNo competitors in race yet!"),
                                       QStringLiteral("3rd Run to Scoreboard\r\rNo competitors in race yet!")}));

    // A one-run race: neither the 2nd nor the 3rd run item acts.
    prompt.shown.clear();
    H().NumRuns = 1;
    Item("N2ndRuntoScoreboard1")->trigger();
    Item("ThirdRunToScoreboard1")->trigger();
    EXPECT_TRUE(prompt.shown.empty());

    // With a competitor but no row chosen the 3rd run sends nothing.
    H().NumRuns = 3;
    CompetitorType& c = Append();
    c.Bib = QStringLiteral("7");
    RefreshCompetitorGrid(Half());
    form->CompGrid->selectionModel()->clear();
    form->CompGrid->setCurrentIndex(QModelIndex());
    Item("ThirdRunToScoreboard1")->trigger();
    EXPECT_TRUE(setup->Scoreboard().SBDisplays[1].Queue.isEmpty());
    EXPECT_TRUE(prompt.shown.empty());
}

}  // namespace
