/*
 * Checks the options window for the Masters second run start list: its captions, the choices it
 * hands back, and the report that asks for them. The window and the report meet in the shared
 * TheReportContext(), which holds both the function that shows the window and the choices kept
 * between reports. As showing the window waits for the user, WhenShown has to queue the clicks
 * before the function or the report is called.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/windows/Masters2ndRunOptionsForm.h"
#include "tests/reports/windows/OptionsFormWork.h"
#include "tests/support/HalfFixture.h"

namespace {

class Masters2ndRunOptionsFormTest : public HalfTest {
protected:
    Masters2ndRunOptionsFormTest() : HalfTest(2) {}
    // The choices live in the shared context and would outlast the test, so they go back to their
    // defaults here.
    void TearDown() override
    {
        TheReportContext().Masters2ndRun = Masters2ndRunChoices{};
        HalfTest::TearDown();
    }
};

TEST_F(Masters2ndRunOptionsFormTest, DesignAndFirstChoices)
{
    TMasters2ndRunOptionsForm form;
    EXPECT_EQ(form.windowTitle(), "Masters - 2nd Run Start List - Options");
    EXPECT_EQ(form.Label1->text(),
              "This will sort the competitors by class (in the order listed under the sort option "
              "'Running Order by Class') and then:");
    // The lookup is by Qt object name, so the name given to the control must match its member
    // name.
    EXPECT_EQ(form.findChild<QCheckBox*>("SortCheckBox"), form.SortCheckBox);
    EXPECT_EQ(form.SortCheckBox->text(), "Sort before creating report");
    EXPECT_EQ(form.findChild<QGroupBox*>("DNFRadio"), form.DNFRadio);
    // "&&" shows one "&" and makes no shortcut.
    EXPECT_EQ(form.DNFRadio->title(), " First Run DNF && DSQ Competitors ");
    EXPECT_TRUE(QKeySequence::mnemonic(form.DNFRadio->title()).isEmpty());
    EXPECT_EQ(Captions(form.DNFRadio),
              QStringList({"Will run at the end of their class", "Will run after all competitors with times",
                           "Don't get a 2nd run"}));
    EXPECT_EQ(form.FullHeaderCheckBox->text(), "Report should have a full header (foreunners etc.)");
    EXPECT_EQ(form.TimeOrderRadio->title(), " Within each class competitors should be sorted  by ");
    EXPECT_EQ(Captions(form.TimeOrderRadio),
              QStringList({"Bibbo reversing the top 5", "Fastest to Slowest", "Slowest to Fastest"}));
    // An untouched window must give the same values as a default-constructed Masters2ndRunChoices,
    // so the two sets of defaults have to be changed together.
    EXPECT_EQ(form.ControlsToChoices(), Masters2ndRunChoices{});
    const Masters2ndRunChoices first = form.ControlsToChoices();
    EXPECT_TRUE(first.SortFirst);
    EXPECT_TRUE(first.FullHeader);
    EXPECT_EQ(first.DNFRadio, 0);
    EXPECT_EQ(first.TimeOrderRadio, 0);
}

// OK hands the choices back and they are there for the next report; Cancel
// leaves them as they were.
TEST_F(Masters2ndRunOptionsFormTest, OKKeepsTheChoicesCancelLeavesThem)
{
    TMasters2ndRunOptionsForm form;
    ASSERT_TRUE(TheReportContext().ShowMasters2ndRunOptions);
    // A reference to the context's own choices, not a copy, so what OK writes here is what the
    // next report finds.
    Masters2ndRunChoices& choices = TheReportContext().Masters2ndRun;
    WhenShown(
        form,
        [&] {
            form.DNFItems->button(2)->click();
            form.TimeOrderItems->button(1)->click();
            form.FullHeaderCheckBox->click();
        },
        true);
    EXPECT_TRUE(TheReportContext().ShowMasters2ndRunOptions(choices));
    EXPECT_EQ(choices.DNFRadio, 2);
    EXPECT_EQ(choices.TimeOrderRadio, 1);
    EXPECT_FALSE(choices.FullHeader);
    EXPECT_TRUE(choices.SortFirst);

    Masters2ndRunChoices seen;
    WhenShown(
        form,
        [&] {
            // Read before the clicks that follow, so it holds what the window offered on opening:
            // the values accepted with OK above.
            seen = form.ControlsToChoices();
            form.SortCheckBox->click();
            form.DNFItems->button(0)->click();
        },
        false);
    // This copy has to be taken before the call, since choices refers to the very object the
    // window could change.
    const Masters2ndRunChoices before = choices;
    EXPECT_FALSE(TheReportContext().ShowMasters2ndRunOptions(choices));
    EXPECT_EQ(seen, before) << "the last choices are preselected";
    EXPECT_EQ(choices, before);
}

// The report reaches the window through the context; without the window the
// report ends as after Cancel.
TEST_F(Masters2ndRunOptionsFormTest, TheSecondRunListAsksTheWindow)
{
    H().Masters = true;
    // Three men of class 4 with first runs of 41, 42 and 43 seconds and no second run yet.
    for (int i = 1; i <= 3; ++i) {
        CompetitorType& c = Append();
        c.Bib = QString::number(i);
        c.MastersSex = QLatin1Char('M');
        c.CompClass = QStringLiteral("4");
        SetRunMs(c, 1, 40000 + 1000 * i);
    }
    // The shared engine is used because the window puts its function into the shared context.
    PrintReport& engine = TheReportEngine();
    {
        TMasters2ndRunOptionsForm form;
        // No work is needed, just Cancel: the report then returns 2 and leaves no lines.
        WhenShown(
            form, [] {}, false);
        EXPECT_EQ(engine.MastersReports(3, 1, 3, true), 2);
        EXPECT_TRUE(engine.Lines().isEmpty());
        WhenShown(
            form, [&] { form.FullHeaderCheckBox->setChecked(false); }, true);
        // After OK the same call returns 1 and the list is there, under its class heading.
        EXPECT_EQ(engine.MastersReports(3, 1, 3, true), 1);
        EXPECT_TRUE(engine.Lines().join('\n').contains("CLASS 4:  Men"));
    }
    // The window has gone with the block above and its function with it, so the report returns 2,
    // as it did for Cancel.
    EXPECT_FALSE(TheReportContext().ShowMasters2ndRunOptions);
    EXPECT_EQ(engine.MastersReports(3, 1, 3, true), 2);
}

}  // namespace
