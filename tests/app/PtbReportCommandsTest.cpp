// The Report pop-up's "Reports to Printing Timer" commands: the sort
// question, the range, the preview window filled, shown modally and freed,
// printing on the box, the grid refreshed; and the layout's inputs.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "app/CompetitorGrid.h"
#include "app/MainForm.h"
#include "app/MainFormReports.h"
#include "app/MainFormViews.h"
#include "app/ModalDialogs.h"
#include "app/logic/MainWindowLayout.h"
#include "core/Defaults.h"
#include "core/RaceStore.h"
#include "platform/PtbBoxLibrary.h"
#include "tests/support/HalfFixture.h"
#include "timing/devices/PTBReportForm.h"
#include "timing/devices/TimingTestForm.h"

namespace {

// Three competitors are listed in the reverse of their start order, with a simulated box behind
// the timing window. Preview windows never wait for a user: the modal hook counts them, copies
// their text and presses OK.
class PtbReportCommandsTest : public HalfTest {
protected:
    PtbReportCommandsTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        H().RaceName = QStringLiteral("Box Cup");
        for (int i = 1; i <= 3; ++i) {
            CompetitorType& c = Comp(Add());
            c.Name = QStringLiteral("Racer%1").arg(i);
            // Racer1 gets start number 3, Racer2 gets 2 and Racer3 gets 1, so a sort by start
            // number visibly turns the list round.
            c.StartNumber = QString::number(4 - i);
        }
        SetPtbBoxLibrary(&box);
        timing = std::make_unique<TTimingTestForm>();
        form = std::make_unique<TMainForm>();
        RefreshCompetitorGrid(Half());
        // Takes the place of the modal wait and returns the dialog's result to the command. A
        // dialog of another type fails the test and counts as rejected.
        ModalDialogHook() = [this](QDialog& d) {
            auto* report = qobject_cast<TPTBReportForm*>(&d);
            EXPECT_NE(report, nullptr);
            if (!report)
                return int(QDialog::Rejected);
            ++shown;
            // Copied before OK is pressed, because the command frees the window afterwards and the
            // tests look at the text later.
            memo = report->Memo->toPlainText().split(QLatin1Char('\n'));
            report->show();
            report->OKButton->click();
            return report->result();
        };
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it goes first. The box is withdrawn only after the
        // windows that may use it are gone.
        ModalDialogHook() = nullptr;
        form.reset();
        timing.reset();
        SetPtbBoxLibrary(nullptr);
        HalfTest::TearDown();
    }
    // Counts by exact text, so other prompts do not disturb the number. It adds up over the whole
    // test, as does shown, while memo holds only the latest preview.
    int asked() const
    {
        int n = 0;
        for (const auto& s : prompt.shown)
            n += s.text == QStringLiteral("Sort first ?");
        return n;
    }
    SimulatedPtbBoxLibrary box;
    std::unique_ptr<TTimingTestForm> timing;
    std::unique_ptr<TMainForm> form;
    int shown = 0;
    QStringList memo;
};

}  // namespace

TEST_F(PtbReportCommandsTest, StartListAsksToSortShowsThePreviewAndPrintsOnTheBox)
{
    timing->Ports.PtbLink.SetPort(2);
    ASSERT_TRUE(timing->Ports.PtbLink.Open());
    Defaults().Options.AutoSort = false;
    PrintPopUpPopup(*form);
    for (const char* name : {"StartList4", "N2ndRunStartList1", "Results4"}) {
        QAction* item = form->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(item->isEnabled()) << name;
    }

    // The answer is queued before the item is chosen, since the command asks while it runs.
    prompt.QueueAnswer(true);
    PrintPopUpItemClick(*form, QStringLiteral("StartList4"));
    EXPECT_EQ(asked(), 1);
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(memo.size(), 10);
    // Lines are 24 characters wide: the 7 of the race name leave 17, split as 8 before and 9
    // after.
    EXPECT_EQ(memo[1], QStringLiteral("        Box Cup         "));
    // Competitor rows start at index 5, so the three racers fill 5 to 7. Racer3 leads with start
    // number 1.
    EXPECT_EQ(memo[5], QStringLiteral("1  3        Racer3      "));
    EXPECT_EQ(memo[7], QStringLiteral("3  1        Racer1      "));
    // Sorted, and the grid shows it.
    EXPECT_EQ(Order(), "3 2 1");
    EXPECT_EQ(form->CompGrid->model()->index(0, 0).data().toString(), QStringLiteral("3"));
    // Printed once on the box: every memo line, 24 characters and a zero byte.
    ASSERT_EQ(box.PrinterLines().size(), 10);
    // Building a QByteArray from a literal stops at its terminator, so the zero byte is appended
    // explicitly, making 25 bytes.
    EXPECT_EQ(box.PrinterLines()[5], QByteArray("1  3        Racer3      ") + '\0');
}

TEST_F(PtbReportCommandsTest, ResultsWithAutosortAskNothingAndNoSortKeepsTheOrder)
{
    // No box: the lines go to the timer's printer, never to the box.
    Defaults().Options.AutoSort = true;
    // Two runs of 40000 ms total 80000 ms, the 1:20.00 in the report. Only this competitor has
    // times, so it takes the first row.
    SetRunMs(Comp(3), 1, 40000);
    SetRunMs(Comp(3), 2, 40000);
    PrintPopUpItemClick(*form, QStringLiteral("Results4"));
    EXPECT_EQ(asked(), 0);
    ASSERT_EQ(memo.size(), 10);
    EXPECT_EQ(memo[3 + 2], QStringLiteral("1  3  Racer3     1:20.00"));
    EXPECT_TRUE(box.PrinterLines().isEmpty());

    Defaults().Options.AutoSort = false;
    // No is queued as the answer, so the order noted on the next line must survive the report.
    prompt.QueueAnswer(false);
    const std::string before = Order();
    PrintPopUpItemClick(*form, QStringLiteral("N2ndRunStartList1"));
    EXPECT_EQ(asked(), 1);
    EXPECT_EQ(Order(), before);
    // The counter still includes the results preview from the first half of this test.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(memo[4], QStringLiteral("Bib  Name      1st Run Pl"));
}

TEST_F(PtbReportCommandsTest, TheMenuShowsForAnOpenBoxOrAPrintingTimer)
{
    EXPECT_FALSE(LayoutInputOf(*form, Race()).PrintingTimerOpen);
    EXPECT_FALSE(LayoutInputOf(*form, Race()).TimerCanPrint);
    timing->Ports.PtbLink.SetPort(2);
    ASSERT_TRUE(timing->Ports.PtbLink.Open());
    EXPECT_TRUE(LayoutInputOf(*form, Race()).PrintingTimerOpen);
    // An open box would itself count as a printer, so the link is closed to let the timer type
    // alone decide the answer below.
    timing->Ports.PtbLink.Close();
    // A TAG Heuer CP 540 on serial prints.
    timing->TimingData.SerialLAN = 0;
    timing->TimingData.TimerIndex = 23;
    EXPECT_TRUE(LayoutInputOf(*form, Race()).TimerCanPrint);
}
