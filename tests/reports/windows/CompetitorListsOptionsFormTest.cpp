/*
 * Checks the options window of the competitor lists, both its design and the way a report reaches
 * it. While a window exists, ShowCompetitorListOptions() holds a function that shows it and fills
 * a CompetitorListChoices on OK. Each use first queues the user's work with WhenShown and then
 * calls that function, since the work runs from a timer once the window's event loop turns.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "reports/CompetitorListChoices.h"
#include "reports/windows/CompetitorListsOptionsForm.h"
#include "tests/reports/windows/OptionsFormWork.h"
#include "tests/support/HalfFixture.h"

namespace {

class CompetitorListsOptionsFormTest : public HalfTest {
protected:
    CompetitorListsOptionsFormTest() : HalfTest(2) {}
};

TEST_F(CompetitorListsOptionsFormTest, DesignAndFirstItems)
{
    TCompetitorListsOptionsForm form;
    EXPECT_EQ(form.windowTitle(), "Competitor List Options");
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(form.OptionsGroup->title(), "Options:");
    EXPECT_EQ(Captions(form.OptionsGroup), QStringList({"Nation/Year", "Club/Year"}));
    EXPECT_EQ(form.ExtraGroup->title(), "Extra field on report:");
    EXPECT_EQ(Captions(form.ExtraGroup), QStringList({"-- not used --", "Amount Paid", "Custom 1", "Custom 2",
                                                      "Cross Reference 1", "Cross Reference 2"}));
    EXPECT_EQ(form.OptionsItems->checkedId(), 0);
    EXPECT_EQ(form.ExtraItems->checkedId(), 0);
}

TEST_F(CompetitorListsOptionsFormTest, SeamReadsTheItemsWhichStayForTheNextList)
{
    {
        // The inner block ends the window's life before the last check of the test.
        TCompetitorListsOptionsForm form;
        ASSERT_TRUE(ShowCompetitorListOptions());
        CompetitorListChoices choices;
        bool visible = false;
        WhenShown(
            form,
            [&] {
                visible = form.OptionsGroup->isVisible();
                form.OptionsItems->button(1)->click();
                form.ExtraItems->button(4)->click();
            },
            true);
        // The first argument decides whether the nation/club group is shown: true here, false in
        // the second call.
        ASSERT_TRUE(ShowCompetitorListOptions()(true, choices));
        EXPECT_TRUE(visible);
        EXPECT_EQ(choices.OptionsGroup, 1);
        EXPECT_EQ(choices.ExtraGroup, 4);

        // Shown again: the items as left; the nation/club choice hidden;
        // Cancel leaves the choices alone.
        CompetitorListChoices again;
        again.ExtraGroup = 2;
        // No item has the id -1, so this value would remain if the queued work did not run.
        int extraShown = -1;
        WhenShown(
            form,
            [&] {
                visible = form.OptionsGroup->isVisible();
                extraShown = form.ExtraItems->checkedId();
                form.ExtraItems->button(5)->click();
            },
            false);
        EXPECT_FALSE(ShowCompetitorListOptions()(false, again));
        EXPECT_FALSE(visible);
        // Item 4 was kept from the OK before. The click on item 5 is then cancelled, so the
        // caller's own 2 stays.
        EXPECT_EQ(extraShown, 4);
        EXPECT_EQ(again.ExtraGroup, 2);
        EXPECT_EQ(again.OptionsGroup, 0);
    }
    EXPECT_FALSE(ShowCompetitorListOptions()) << "the seam goes with the window";
}

}  // namespace
