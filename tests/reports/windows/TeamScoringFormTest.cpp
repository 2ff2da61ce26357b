/*
 * Checks the window that asks how teams are to be scored, as first built and then as a report
 * meets it, through the function that ShowTeamScoringOptions() returns. That function and
 * TeamScoringForm() are there while a window exists and empty once it is gone. Clicks are handed
 * to WhenShown before the function is called, because the call waits for the window to close. A
 * choice is the position of an item from 0 and is written back only on Continue.
 */
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "reports/TeamScoringChoices.h"
#include "reports/windows/TeamScoringForm.h"
#include "tests/reports/windows/OptionsFormWork.h"
#include "tests/support/HalfFixture.h"

namespace {

class TeamScoringFormTest : public HalfTest {
protected:
    TeamScoringFormTest() : HalfTest(2) {}
};

TEST_F(TeamScoringFormTest, DesignAndFirstItems)
{
    TTeamScoringForm form;
    EXPECT_EQ(form.windowTitle(), "Team Scoring");
    // Building the window is enough to register it; it has not been shown here.
    EXPECT_EQ(TeamScoringForm(), &form);
    EXPECT_EQ(form.BasedOnRadioGroup->title(), "Based on");
    // The order of the captions matters, not just their wording, since the position is what a
    // report receives: 2 stands for "5 Competitors".
    EXPECT_EQ(Captions(form.BasedOnRadioGroup), QStringList({"3 Competitors", "4 Competitors", "5 Competitors"}));
    EXPECT_EQ(Captions(form.TeamFieldRadioGroup), QStringList({"Team/Area/Nation", "Club/Quota"}));
    EXPECT_EQ(form.FormatRadioGroup->title(), "Format");
    EXPECT_EQ(Captions(form.FormatRadioGroup),
              QStringList({"Participation-based", "Performance-based (Championship)"}));
    EXPECT_EQ(form.BasedOnItems->checkedId(), 0);
    EXPECT_EQ(form.TeamFieldItems->checkedId(), 0);
    EXPECT_EQ(form.FormatItems->checkedId(), 0);
    EXPECT_TRUE(form.ExplanationMemo->isReadOnly());
    EXPECT_TRUE(form.ExplanationMemo->toPlainText().contains("Participation-based"));
    EXPECT_TRUE(form.ExplanationMemo->toPlainText().contains("Performance-based"));
    EXPECT_EQ(form.OKButton->text(), "Continue");
}

TEST_F(TeamScoringFormTest, ContinueReadsTheItemsCancelKeepsTheChoices)
{
    {
        TTeamScoringForm form;
        ASSERT_TRUE(ShowTeamScoringOptions());
        TeamScoringChoices choices;
        // The last argument says how the window is closed: true for Continue, false for Cancel.
        WhenShown(
            form,
            [&] {
                form.BasedOnItems->button(2)->click();
                form.TeamFieldItems->button(1)->click();
                form.FormatItems->button(1)->click();
            },
            true);
        // The first pair of parentheses fetches the function, the second runs it with the choices
        // to fill.
        ASSERT_TRUE(ShowTeamScoringOptions()(choices));
        EXPECT_EQ(choices.BasedOn, 2);
        EXPECT_EQ(choices.TeamField, 1);
        EXPECT_EQ(choices.Format, 1);

        // Cancel after changing an item: the choices stay as they were.
        WhenShown(
            form, [&] { form.BasedOnItems->button(1)->click(); }, false);
        EXPECT_FALSE(ShowTeamScoringOptions()(choices));
        // The click on item 1 before Cancel must not reach the choices, which keep the 2 from the
        // round before.
        EXPECT_EQ(choices.BasedOn, 2);

        // The window keeps its items for the next report.
        TeamScoringChoices next;
        WhenShown(
            form, [] {}, true);
        ASSERT_TRUE(ShowTeamScoringOptions()(next));
        // The cancelled click still stands in the window itself, so a fresh set of choices gets 1
        // and not 2, while Format keeps the item clicked in the first round.
        EXPECT_EQ(next.BasedOn, 1);
        EXPECT_EQ(next.Format, 1);
    }
    // Checked after the inner block, whose end destroys the window.
    EXPECT_FALSE(ShowTeamScoringOptions());
    EXPECT_EQ(TeamScoringForm(), nullptr);
}

}  // namespace
