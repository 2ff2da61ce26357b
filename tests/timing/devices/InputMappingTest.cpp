/*
 * Drives the input mapping window for the 1st and 2nd timer and checks what it shows and what it
 * stores. Each test fills the working timing data first, because the window takes its caption,
 * number of inputs and list choices from it. The window is then either built directly, to read its
 * widgets, or run through OpenInputMappingForm, to see what OK and Cancel leave behind. Results
 * are read from the working set-up, from the defaults in memory and from the defaults file.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/WhileModal.h"
#include "timing/devices/InputMappingForm.h"
#include "timing/devices/input/InputMapping.h"
#include "timing/devices/input/LanUsbTimerTypes.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

// Gives each test reset working data and a data folder of its own, so a defaults file written by
// one test can't be found by the next.
class InputMappingTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ResetWorkingTimingData();
        // A failed assertion here keeps the test body from running, so no test goes on without a
        // usable folder.
        ASSERT_TRUE(dir.isValid());
        AssignDataPath(dir.path());
    }
    void TearDown() override
    {
        // The working data outlives the fixture object, so it is reset here too and not only at
        // the start.
        ResetWorkingTimingData();
        GlobalsTest::TearDown();
    }

    // A serial 1st timer of the type with its default mapping.
    static void serialTimer(int type)
    {
        // The type is the index into ExternalTimers. Timer 1 gets that entry's default mapping,
        // which tests later compare against to see that nothing changed.
        TimingDataType& d = WorkingTimingData();
        d.SerialLAN = 0;
        d.TimerIndex = static_cast<int8_t>(type);
        d.TimerMapping = ExternalTimers[type].DefaultMapping;
        // The defaults start equal to the working data, so a later difference in either comes from
        // the window.
        Defaults().TimingData = d;
    }

    // Runs OpenInputMappingForm with `act` working on the shown window.
    static bool open(int timer, const std::function<void(TInputMappingForm&)>& act)
    {
        // The call returns only once the window closes, so `act` has to end with a click on OK or
        // Cancel. `ok` stays false if the window is never opened.
        bool ok = false;
        EXPECT_TRUE(WhileModal<TInputMappingForm>([&]() { ok = OpenInputMappingForm(timer); }, act));
        return ok;
    }

    // A user's choice in a list.
    static void choose(QComboBox* combo, int item)
    {
        combo->setCurrentIndex(item);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // by hand.
        emit combo->activated(item);
    }

    // Counts the inputs whose list and label are both shown. It asks isHidden and not isVisible,
    // since widgets on the tab page that isn't current are never visible, and row 2 would then
    // count 0.
    static int visibleRows(const TInputMappingForm& f, int row)
    {
        int n = 0;
        // Inputs are counted from 1; 16 is the most a row can show.
        for (int i = 1; i <= 16; ++i)
            n += !f.MyComboBox[row][i]->isHidden() && !f.MyLabel[row][i]->isHidden();
        return n;
    }

    QTemporaryDir dir;
};

TEST_F(InputMappingTest, ATimyShowsEightInputsWithItsDefaultDualMapping)
{
    serialTimer(14);
    TInputMappingForm form(1);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Input Mapping for ALGE TIMY  (default 9600)"));
    EXPECT_EQ(form.MaxInputs, 8);
    EXPECT_EQ(visibleRows(form, 1), 8);
    EXPECT_EQ(visibleRows(form, 2), 8);
    EXPECT_TRUE(form.InputHeading2->isHidden());
    // The label is the timer's own name for an input, here one lower than its index: input 1 is
    // Channel 0 and input 8 is Channel 7.
    EXPECT_EQ(form.MyLabel[1][1]->text(), QStringLiteral("Channel 0"));
    EXPECT_EQ(form.MyLabel[2][8]->text(), QStringLiteral("Channel 7"));
    // One item for each mapping value from 0 (not used) to 12; the item's index is the value
    // stored.
    EXPECT_EQ(form.MyComboBox[1][1]->count(), 13);
    EXPECT_EQ(form.MyComboBox[1][2]->currentText(), QStringLiteral("Finish"));
    EXPECT_EQ(form.MyComboBox[2][3]->currentText(), QStringLiteral("- not used -"));
    EXPECT_EQ(form.MyComboBox[2][4]->currentText(), QStringLiteral("Right (Blue) Start"));
    EXPECT_EQ(form.MyComboBox[2][5]->currentText(), QStringLiteral("Right (Blue) Finish"));
    EXPECT_EQ(form.MyComboBox[2][1]->itemText(2), QStringLiteral("Left (Red) Finish"));
    EXPECT_EQ(form.PageControl->currentIndex(), 0);
    // Each list is wide enough for its longest item.
    for (int row = 1; row <= 2; ++row) {
        // Pages count from 0 and rows from 1. The page has to be current, or its lists don't get
        // their final width.
        form.PageControl->setCurrentIndex(row - 1);
        QComboBox* combo = form.MyComboBox[row][1];
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i)
            widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
        // Strictly greater, because the frame and the arrow need room beside the text.
        EXPECT_GT(combo->sizeHint().width(), widest) << row;
        // Laid out once the page shows.
        EXPECT_TRUE(QTest::qWaitFor([combo] { return combo->width() >= combo->sizeHint().width(); }, 1000))
            << row << ": " << combo->width() << " < " << combo->sizeHint().width();
    }
    form.PageControl->setCurrentIndex(0);

    // Sixteen inputs bring the second column's headings.
    serialTimer(1);
    TInputMappingForm sixteen(1);
    sixteen.show();
    EXPECT_EQ(visibleRows(sixteen, 1), 16);
    EXPECT_FALSE(sixteen.InputHeading2->isHidden());
}

TEST_F(InputMappingTest, TheMappedTimerDecidesCaptionAndInputs)
{
    struct Case {
        int timer;
        int serialLAN;
        int type;  // of the connection in use (timer 2: its serial type)
        const char* caption;
        int inputs;
        const char* firstName;
    };
    // The same index means another timer on each connection: type 1 is a 16-input TAG Heuer on the
    // LAN (1) but an 8-input Timy on USB (2).
    const Case cases[] = {
        {1, 0, 19, "Input Mapping for OMEGA TL5005", 3, "Start"},
        {1, 1, 3, "Input Mapping for LAN Microgate RTPro and REIPro", 8, "Start"},
        {1, 1, 1, "Input Mapping for LAN TAG Heuer CP 540/545", 16, "Input 1"},
        {1, 2, 1, "Input Mapping for USB ALGE Timy", 8, "Channel 0"},
        // Timer 2 reads the serial table even while timer 1 is on the LAN.
        {2, 1, 16, "2nd Timer Input Mapping for MicroGate RTPro / REIPro/ REI2", 8, "Start"},
        {2, 0, 5, "2nd Timer Input Mapping for ALGE TdC8000 Plus", 10, "Start on A (c0)"},
    };
    for (const Case& c : cases) {
        ResetWorkingTimingData();
        TimingDataType& d = WorkingTimingData();
        d.SerialLAN = c.serialLAN;
        // Left at the Timy in the LAN and USB cases, so a window that read the serial table by
        // mistake would show the wrong caption.
        d.TimerIndex = 14;
        // For timer 2 on a LAN set-up this is 1, the 16-input entry, so reading the LAN table
        // would show 16 inputs where 8 are expected.
        d.LANTimerIndex = c.serialLAN == 1 && c.timer == 1 ? c.type : 1;
        d.USBTimerIndex = c.serialLAN == 2 ? c.type : 0;
        d.TimerIndexTwo = c.timer == 2 ? static_cast<int8_t>(c.type) : 0;
        if (c.timer == 1 && c.serialLAN == 0)
            d.TimerIndex = static_cast<int8_t>(c.type);
        TInputMappingForm form(c.timer);
        form.show();
        EXPECT_EQ(form.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(form.MaxInputs, c.inputs) << c.caption;
        EXPECT_EQ(visibleRows(form, 1), c.inputs) << c.caption;
        EXPECT_EQ(form.MyLabel[1][1]->text(), QString::fromLatin1(c.firstName)) << c.caption;
        // The speed trap lists hold "not used" and then one item per input, so 8 inputs give 9
        // items.
        EXPECT_EQ(form.STCombo[1][1]->count(), c.inputs + 1) << c.caption;
    }
}

TEST_F(InputMappingTest, OkTakesTheMappingIntoBothSetUpsAndWritesTheDefaultsFile)
{
    serialTimer(14);
    WorkingTimingData().TimerIndexTwo = 14;
    // A value set by hand, so the window must show the 2nd timer's own mapping.
    WorkingTimingData().TimerMappingTwo[1][3] = 9;
    const bool ok = open(2, [](TInputMappingForm& f) {
        EXPECT_EQ(f.MapTimerNum, 2);
        EXPECT_EQ(f.MyComboBox[1][3]->currentText(), QStringLiteral("Hand Timing Start"));
        choose(f.MyComboBox[1][3], 12);
        choose(f.MyComboBox[2][1], 4);
        f.OKButton->click();
    });
    EXPECT_TRUE(ok);
    for (const TimingDataType* d : {&WorkingTimingData(), &Defaults().TimingData}) {
        EXPECT_EQ(d->TimerMappingTwo[1][3], 12);
        EXPECT_EQ(d->TimerMappingTwo[2][1], 4);
        // Mapping timer 2 must leave timer 1's mapping alone.
        EXPECT_EQ(d->TimerMapping, ExternalTimers[14].DefaultMapping);
    }
    ASSERT_TRUE(QFileInfo::exists(DefaultsFileName()));
    // What was written comes back on the next start.
    Defaults().TimingData = TimingDataType{};
    // The set-up in memory was emptied just before, so the 12 can only come from the file.
    ASSERT_TRUE(LoadDefaultsFile());
    EXPECT_EQ(Defaults().TimingData.TimerMappingTwo[1][3], 12);
}

TEST_F(InputMappingTest, CancelKeepsSpeedTrapAndSimultaneousStartButDropsTheMapping)
{
    serialTimer(14);
    const bool ok = open(1, [](TInputMappingForm& f) {
        choose(f.MyComboBox[1][1], 5);
        // The first index is the speed trap, the second its start (1) or end (2), so this sets
        // STEnd[2] to 6.
        choose(f.STCombo[2][2], 6);
        f.DualSimultaneousStartCheckBox->click();
        f.CancelButton->click();
    });
    EXPECT_FALSE(ok);
    for (const TimingDataType* d : {&WorkingTimingData(), &Defaults().TimingData}) {
        EXPECT_EQ(d->TimerMapping, ExternalTimers[14].DefaultMapping);
        EXPECT_EQ(d->STEnd[2], 6);
        EXPECT_TRUE(d->DualSimultaneousStart);
    }
    // The kept values are in memory only; Cancel doesn't write them out.
    EXPECT_FALSE(QFileInfo::exists(DefaultsFileName()));
}

TEST_F(InputMappingTest, StoredValuesOutsideTheListsShowNotUsedAndStayUnlessEdited)
{
    serialTimer(14);
    TimingDataType& d = WorkingTimingData();
    d.STStart[1] = 12;  // beyond the Timy's eight inputs
    d.STEnd[1] = 5;
    d.TimerMapping[1][6] = 20;  // only a damaged defaults file holds this
    // Row 2 has a shorter list than row 1: 9 is Hand Timing Start in row 1 but lies outside row
    // 2's choices.
    d.TimerMapping[2][7] = 9;
    const bool ok = open(1, [](TInputMappingForm& f) {
        EXPECT_EQ(f.STCombo[1][1]->currentText(), QStringLiteral("not used"));
        // Value 5 is the fifth input, which the Timy names Channel 4.
        EXPECT_EQ(f.STCombo[1][2]->currentText(), QStringLiteral("Channel 4"));
        EXPECT_EQ(f.MyComboBox[1][6]->currentText(), QStringLiteral("- not used -"));
        EXPECT_EQ(f.MyComboBox[2][7]->currentText(), QStringLiteral("- not used -"));
        choose(f.MyComboBox[2][7], 1);
        f.OKButton->click();
    });
    EXPECT_TRUE(ok);
    // Showing "not used" must not turn into storing it: 12 and 20 come through OK unchanged, and
    // only the entry chosen by the user is replaced.
    EXPECT_EQ(WorkingTimingData().STStart[1], 12);
    EXPECT_EQ(WorkingTimingData().TimerMapping[1][6], 20);
    EXPECT_EQ(WorkingTimingData().TimerMapping[2][7], 1);
}

TEST_F(InputMappingTest, KeysDoNotChangeTheListsAndTheInfoButtonExplains)
{
    serialTimer(14);
    TInputMappingForm form(1);
    form.show();
    QComboBox* mapping = form.MyComboBox[1][1];
    mapping->setFocus();
    QTest::keyClick(mapping, Qt::Key_Down);
    QTest::keyClick(mapping, Qt::Key_End);
    // In a plain combo box Down would move to item 2 and End to item 12; here the list and the
    // form's map both stay at 1.
    EXPECT_EQ(mapping->currentIndex(), 1);
    EXPECT_EQ(form.Map[1][1], 1);
    QTest::keyClick(form.STCombo[1][1], Qt::Key_Down);
    EXPECT_EQ(form.STCombo[1][1]->currentIndex(), 0);
    EXPECT_EQ(WorkingTimingData().STStart[1], 0);

    form.MixedGenderInfoButton->click();
    // Asserted, not just expected, because the next lines read the first entry.
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("information"));
    EXPECT_EQ(prompt.shown[0].text,
              QStringLiteral("If this is checked a Left Start or a\rRight Start will trigger both starts!"));
}

}  // namespace
