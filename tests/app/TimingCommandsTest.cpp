// The main window's ways to the timing hardware windows: Timing > "&Setup
// and Test" and its link on the intermediates sheet, and the manual timer
// button that shows the timer simulator.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/MainForm.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "platform/SerialPortList.h"
#include "tests/support/GlobalsFixture.h"
#include "timing/devices/TimerSimulatorForm.h"
#include "timing/devices/TimingTestForm.h"

namespace {

class TimingCommandsTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        AssignDataPath(dir.path());
        UseNoSerialPorts();
        timing = std::make_unique<TTimingTestForm>();
        simulator = std::make_unique<TTimerSimulatorForm>();
        form = std::make_unique<TMainForm>();
    }
    void TearDown() override
    {
        form.reset();
        simulator.reset();
        timing.reset();
        GlobalsTest::TearDown();
    }
    // While the set-up window is open, the user chooses the 1st timer and
    // closes the window.
    void ChooseTimerWhenShown(int timerIndex)
    {
        QTimer::singleShot(0, timing.get(), [this, timerIndex] {
            EXPECT_TRUE(timing->isModal() || timing->isVisible());
            timing->TimingData.TimerIndex = static_cast<int8_t>(timerIndex);
            timing->TimingData.TimerSerialPort = 65;
            timing->MappingButtonRule();
            timing->accept();
        });
    }
    QPushButton* SheetMappingButton() const
    {
        return qobject_cast<QPushButton*>(form->HeaderControl(QStringLiteral("MappingButton")));
    }

    QTemporaryDir dir;
    std::unique_ptr<TTimingTestForm> timing;
    std::unique_ptr<TTimerSimulatorForm> simulator;
    std::unique_ptr<TMainForm> form;
};

TEST_F(TimingCommandsTest, SetupAndTestSavesTheSetUpAndKeepsTheLinkOnTheSheet)
{
    ASSERT_NE(SheetMappingButton(), nullptr);
    ChooseTimerWhenShown(1);
    form->SetupAndTest1->trigger();
    EXPECT_EQ(Defaults().TimingData.TimerIndex, 1);
    EXPECT_EQ(Defaults().TimingData.TimerSerialPort, 65);
    EXPECT_TRUE(QFileInfo::exists(DefaultsFileName()));
    // A timer is set: the sheet's input mapping is usable, and the link
    // back to the set-up stays.
    EXPECT_TRUE(SheetMappingButton()->isEnabled());
    EXPECT_TRUE(form->Label146->isHidden());
    EXPECT_FALSE(form->Label196->isHidden());

    // The link opens the same window.
    ChooseTimerWhenShown(2);
    form->Label196Click();
    EXPECT_EQ(Defaults().TimingData.TimerIndex, 2);
    EXPECT_FALSE(form->Label196->isHidden());
}

TEST_F(TimingCommandsTest, ManualTimerShowsTheSimulatorOnlyForAPrintingTimerOnAPort)
{
    ASSERT_TRUE(form->ManualTimerButton->isEnabled());
    struct Case {
        int port;
        int index;
        bool shown;
    };
    for (const Case c : {Case{0, 2, false}, Case{65, 1, false}, Case{65, 2, true}}) {
        SCOPED_TRACE(testing::Message() << c.port << " " << c.index);
        simulator->hide();
        prompt.shown.clear();
        Defaults().TimingData.TimerSerialPort = static_cast<int8_t>(c.port);
        Defaults().TimingData.TimerIndex = static_cast<int8_t>(c.index);
        form->ManualTimerButton->click();
        EXPECT_EQ(simulator->isVisible(), c.shown);
        EXPECT_FALSE(simulator->isModal());
        if (c.shown) {
            EXPECT_TRUE(prompt.shown.empty());
        } else {
            ASSERT_EQ(prompt.shown.size(), 1u);
            EXPECT_EQ(prompt.shown.front().kind, QStringLiteral("warning"));
            EXPECT_EQ(prompt.shown.front().text,
                      QStringLiteral("Need to have a timer serial port selected and timer index must be 2 (PTB605)"));
        }
    }
}

}  // namespace
