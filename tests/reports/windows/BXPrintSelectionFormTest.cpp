// "Boarder X Rounds to Print": the boxes, captions and height for each
// number of rounds, the boxes enabled only with "Select Rounds :", and the
// command's function giving back the choices on OK only.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "reports/windows/BXPrintSelectionForm.h"
#include "tests/support/WhileModal.h"

namespace {

// Gives the boxes in number order, hidden ones included, so a caller that wants just those on
// screen must test isHidden() itself.
QList<QCheckBox*> Boxes(const TBXPrintSelectionForm& f)
{
    return {f.CheckBox1, f.CheckBox2, f.CheckBox3, f.CheckBox4, f.CheckBox5};
}

TEST(BXPrintSelectionFormTest, BoxesCaptionsAndHeightFollowTheRounds)
{
    // One row of the table: what a window built for this number of rounds must show.
    struct Case {
        int rounds;
        int height;
        QStringList shown;  // captions of the boxes shown, in order
    };
    // The heights follow 133 + 24 * rounds, so 3 rounds give 133 + 72 = 205. One round still shows
    // two boxes, as two rounds do, though its window is 24 pixels lower. The third box reads
    // "Qualifier" with three rounds and "Quarter-F" from four on.
    const Case cases[] = {
        {1, 157, {"Finals", "Semi Finals"}},
        {2, 181, {"Finals", "Semi Finals"}},
        {3, 205, {"Finals", "Semi Finals", "Qualifier"}},
        {4, 229, {"Finals", "Semi Finals", "Quarter-F", "Qualifier"}},
        {5, 253, {"Finals", "Semi Finals", "Quarter-F", "Qualifier", "Qualifier"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rounds);
        TBXPrintSelectionForm form(c.rounds);
        form.show();
        EXPECT_EQ(form.windowTitle(), "Boarder X Rounds to Print");
        EXPECT_EQ(form.height(), c.height);
        EXPECT_EQ(BXPrintSelectionHeight(c.rounds), c.height);
        QStringList shown;
        for (QCheckBox* b : Boxes(form))
            if (!b->isHidden())
                shown << b->text();
        EXPECT_EQ(shown, c.shown);
        // Each box 24 pixels below the one before; OK inside the window.
        EXPECT_EQ(form.CheckBox2->y() - form.CheckBox1->y(), 24);
        EXPECT_LE(form.OKButton->geometry().bottom(), c.height);
        // A hidden box counts as 0 here, so OK has to lie below the shown boxes alone.
        for (QCheckBox* b : Boxes(form))
            EXPECT_GT(form.OKButton->y(), b->isHidden() ? 0 : b->geometry().bottom());
    }
}

TEST(BXPrintSelectionFormTest, BoxesAreEnabledOnlyWhileSelectRoundsIsChosen)
{
    // Five rounds show all five boxes, so none is left out of the checks by being hidden.
    TBXPrintSelectionForm form(5);
    form.show();
    EXPECT_TRUE(form.AllRoundsButton->isChecked());
    EXPECT_EQ(form.SelectedRoundsButton->text(), "Select Rounds :");
    for (QCheckBox* b : Boxes(form)) {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_FALSE(b->isChecked());
    }
    form.SelectedRoundsButton->click();
    for (QCheckBox* b : Boxes(form))
        EXPECT_TRUE(b->isEnabled());
    // A disabled button ignores click(), so this tick can be set only after "Select Rounds :" has
    // enabled the boxes.
    form.CheckBox2->click();
    form.AllRoundsButton->click();
    for (QCheckBox* b : Boxes(form))
        EXPECT_FALSE(b->isEnabled());
    // The tick stays but counts for nothing while "All Rounds" is chosen.
    EXPECT_TRUE(form.CheckBox2->isChecked());
    const BXRoundsChoices all = form.Choices();
    EXPECT_TRUE(all.AllRounds);
    // Selected() counts rounds from 1. Box 2 alone is ticked, yet all five rounds must come back
    // as selected.
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(all.Selected(i));
}

TEST(BXPrintSelectionFormTest, TheCommandGetsTheChoicesOnOkOnly)
{
    HeaderDataType header;
    header.SnowboardRounds = 3;
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        BXRoundsChoices choices;
        // Starts as the opposite of the expected answer, so the check below fails if the command
        // never assigns its result.
        bool answer = !ok;
        EXPECT_TRUE(WhileModal<TBXPrintSelectionForm>([&] { answer = RunBXPrintSelection(nullptr, header, choices); },
                                                      [ok](TBXPrintSelectionForm& form) {
                                                          // 205 is the height for three rounds, which shows
                                                          // that the header's SnowboardRounds reached the
                                                          // window.
                                                          EXPECT_EQ(form.height(), 205);
                                                          form.SelectedRoundsButton->click();
                                                          form.CheckBox1->click();
                                                          form.CheckBox3->click();
                                                          (ok ? form.OKButton : form.CancelButton)->click();
                                                      }));
        EXPECT_EQ(answer, ok);
        // After Cancel the choices are still as constructed, with AllRounds true.
        EXPECT_EQ(choices.AllRounds, !ok);
        EXPECT_EQ(choices.Selected(1), true);
        // Round 2 tells the two passes apart. After OK just boxes 1 and 3 are ticked, so it is
        // false; after Cancel all rounds count, so it is true. Rounds 1 and 3 are true either way.
        EXPECT_EQ(choices.Selected(2), !ok);
        EXPECT_EQ(choices.Selected(3), true);
    }
}

}  // namespace
