// The DNF list's pop-up, the intermediate pop-up and the two settings
// dialogs of the alpine timing screens.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <array>
#include <cstdlib>

#include "tests/support/GlobalsFixture.h"
#include "timing/screens/DNFPopUpForm.h"
#include "timing/screens/EditIntervalMinTimesForm.h"
#include "timing/screens/IntervalPopUpForm.h"
#include "timing/screens/SetMinimumTimeForm.h"

namespace {

// Drives the pop-ups and settings dialogs directly, without a timing screen behind them. A test
// fills an entries struct or the header and run data, builds the form from it, and then reads the
// widgets or clicks them. The pop-ups leave their answer in public fields that stay readable after
// the form has hidden itself, while the dialogs answer through their result code and a text
// getter. No form is run modally, so each click can be followed at once by its checks.
class PopUpFormsTest : public GlobalsTest {};

TEST_F(PopUpFormsTest, DNFPopUpShowsItsEntriesAndLeavesTheCode)
{
    DNFPopUpEntries e;
    e.Caption = QStringLiteral("Bib - 4&5");
    e.UndoDNF.Enabled = false;
    e.TODFix.Visible = false;
    TDNFPopUpForm form(e);
    EXPECT_TRUE(form.windowFlags() & Qt::Tool);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Bib - 4&5"));
    // The rules gave no captions: the designed ones stay.
    EXPECT_EQ(form.UndoDNFLabel->text(), QStringLiteral("&Undo DNF (put back on course)"));
    EXPECT_EQ(form.TODFixLabel->text(), QStringLiteral("TOD &Fix"));
    EXPECT_FALSE(form.UndoDNFLabel->isEnabled());
    // The form has not been shown yet, so isVisible() would be false for every label. isHidden()
    // is true only for a label that was itself hidden.
    EXPECT_TRUE(form.TODFixLabel->isHidden());

    struct Case {
        TPopUpEntryLabel* label;
        int code;
    };
    // A disabled label would ignore the click in the loop below, so the entry is enabled and
    // handed to the existing form again.
    e.UndoDNF.Enabled = true;
    form.SetEntries(e);
    for (const Case& c :
         {Case{form.UndoDNFLabel, 1}, Case{form.EditLabel, 2}, Case{form.TODEditLabel, 9}, Case{form.CancelLabel, 0}}) {
        SCOPED_TRACE(c.code);
        // Each choice hides the form, so it is shown again for the next one. Cancel comes last
        // with code 0, which must replace the 9 left by the entry before it.
        form.show();
        c.label->click();
        EXPECT_EQ(form.puAction, c.code);
        EXPECT_FALSE(form.isVisible());
    }

    // Centred in the work area; a drag far away comes back.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    form.CentreOn(nullptr);
    form.show();
    // QRect::center() works in whole pixels, so an odd and an even width can put the two centres
    // one pixel apart.
    EXPECT_LE(std::abs(QRect(form.pos(), form.size()).center().x() - area.center().x()), 1);
    const QPoint opened(form.OriginalLeft, form.OriginalTop);
    // The limit counts from the position where the form opened: 2000 pixels down is cut to 400,
    // and the untouched x stays as it was.
    form.move(opened + QPoint(0, 2000));
    EXPECT_EQ(form.pos(), opened + QPoint(0, 400));
}

TEST_F(PopUpFormsTest, IntervalPopUpLeavesTheActionAndItsNumber)
{
    IntervalPopUpEntries e;
    e.Caption = QStringLiteral("Bib - FA Intervals");
    // Everything in these two lists starts disabled, so an enabled label further down can only
    // come from the entries switched on next.
    for (auto* list : {&e.FalseInt, &e.IntMissed})
        for (PopUpEntry& p : *list)
            p.Enabled = false;
    // The entry arrays count from 0 and the form's labels from 1, so FalseInt[1] here is
    // FalseIntLabel[2] below.
    e.FalseInt[1].Enabled = true;  // intermediate 2 has a time
    e.IntMissed[1].Enabled = true;
    // A caption given here replaces the designed one. Entries without a caption keep theirs, as
    // "&Int 1 missed" shows.
    e.IntMissed[2] = {QStringLiteral("undo In&t 3 missed"), true, true};
    e.FalseSpeed[0].Enabled = false;
    TIntervalPopUpForm form(e);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Bib - FA Intervals"));
    EXPECT_TRUE(form.windowFlags() & Qt::Tool);
    EXPECT_EQ(form.FalseIntLabel[2]->text(), QStringLiteral("False Int &2"));
    EXPECT_EQ(form.IntMissedLabel[1]->text(), QStringLiteral("&Int 1 missed"));
    EXPECT_EQ(form.IntMissedLabel[3]->text(), QStringLiteral("undo In&t 3 missed"));
    EXPECT_EQ(form.MissedSpeedLabel[3]->text(), QStringLiteral("Speed 3 missed"));
    EXPECT_TRUE(form.FalseIntLabel[2]->isEnabled());
    EXPECT_FALSE(form.FalseIntLabel[1]->isEnabled());
    EXPECT_FALSE(form.FalseSpeedLabel[1]->isEnabled());

    struct Case {
        TPopUpEntryLabel* label;
        int action, puInt, puSpeed;
    };
    // The action tells which list was clicked, and the number goes to puInt or puSpeed. A missed
    // speed also reports through puInt: the third one gives action 4, puInt 3, puSpeed 0. The
    // order matters too, since puInt must fall from 3 back to 0 when the false speed follows the
    // missed intermediate.
    for (const Case& c : {Case{form.FalseIntLabel[2], 1, 2, 0}, Case{form.IntMissedLabel[3], 2, 3, 0},
                          Case{form.FalseSpeedLabel[2], 3, 0, 2}, Case{form.MissedSpeedLabel[3], 4, 3, 0},
                          Case{form.CancelLabel, 0, 0, 0}}) {
        SCOPED_TRACE(c.action);
        form.show();
        c.label->click();
        EXPECT_EQ(form.puAction, c.action);
        EXPECT_EQ(form.puInt, c.puInt);
        EXPECT_EQ(form.puSpeed, c.puSpeed);
    }

    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QEvent leave(QEvent::Leave);
    // sendEvent() delivers at once and does not take ownership, so events on the stack are fine
    // and no real mouse pointer is needed.
    QCoreApplication::sendEvent(form.MissedSpeedLabel[1], &enter);
    EXPECT_TRUE(form.MissedSpeedLabel[1]->font().bold());
    QCoreApplication::sendEvent(form.MissedSpeedLabel[1], &leave);
    EXPECT_FALSE(form.MissedSpeedLabel[1]->font().bold());
}

TEST_F(PopUpFormsTest, MinimumTimeDialogOpensEmptyAndGivesTheTrimmedText)
{
    TSetMinimumTimeForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Minimum Time"));
    EXPECT_EQ(form.Label1->text(),
              QStringLiteral("Give a minimum time before a finish is accepted for a competitor. Give as seconds (sss) "
                             "or minutes and seconds (m:ss), or 0 for none. "));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("Be quite sure nobody will get a time less than this !"));
    EXPECT_TRUE(form.MinimumTimeEdit->text().isEmpty());
    form.MinimumTimeEdit->setText(QStringLiteral("  1:30 "));
    EXPECT_EQ(form.MinimumTimeText(), QStringLiteral("1:30"));
    form.show();
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Rejected is also what a new dialog reports, so Cancel is tried after OK has left Accepted
    // behind.
    form.show();
    form.CancelButton->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(PopUpFormsTest, IntermediateSettingsEnableTheHalfsIntermediatesAndTraps)
{
    struct Case {
        int intervals, traps;
        std::array<bool, 6> intOn;
        std::array<bool, 3> trapOn;
    };
    // The first intermediate and the first trap stay enabled even when the half has none. Above
    // that the count decides: 2 and 2 enable the first two of each.
    for (const Case& c : {Case{0, 0, {true, false, false, false, false, false}, {true, false, false}},
                          Case{2, 2, {true, true, false, false, false, false}, {true, true, false}},
                          Case{6, 3, {true, true, true, true, true, true}, {true, true, true}}}) {
        SCOPED_TRACE(testing::Message() << c.intervals << " " << c.traps);
        HeaderDataType h;
        h.NumIntervals = c.intervals;
        h.STData.STNumSTs = c.traps;
        TEditIntervalMinTimesForm form(h, RunDataType{});
        for (int k = 1; k <= 6; ++k) {
            // The form's arrays count from 1, the expected ones from 0.
            EXPECT_EQ(form.IntervalEdit[k]->isEnabled(), c.intOn[static_cast<size_t>(k - 1)]) << k;
            EXPECT_EQ(form.IntervalLabel[k]->isEnabled(), c.intOn[static_cast<size_t>(k - 1)]) << k;
        }
        // The second index picks one of a trap's three boxes, and all three follow their trap.
        for (int t = 1; t <= 3; ++t)
            for (int f = 1; f <= 3; ++f)
                EXPECT_EQ(form.SpeedTrapEdit[t][f]->isEnabled(), c.trapOn[static_cast<size_t>(t - 1)]) << t;
    }
}

TEST_F(PopUpFormsTest, IntermediateSettingsShowAndGiveTheValuesInOrder)
{
    HeaderDataType h;
    h.NumIntervals = 1;
    h.STData.STNumSTs = 2;
    h.STData.STMinTime[2] = 3;
    h.STData.STMinSpeed[2] = 40;
    h.STData.STMaxSpeed[2] = 90;
    RunDataType run;
    run.IntervalMinTime[1] = 20;
    run.IntervalMinTime[6] = 66;
    TEditIntervalMinTimesForm form(h, run);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Intermediate / Speed Trap Timing Setting"));
    ASSERT_EQ(form.PageControl1->count(), 2);
    EXPECT_EQ(form.PageControl1->tabText(0), QStringLiteral("Intermediates"));
    EXPECT_EQ(form.PageControl1->tabText(1), QStringLiteral("Speed Traps"));
    // The object names carry the same indices as the arrays: trap, then field, for the speed
    // boxes.
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("EditS22")), form.SpeedTrapEdit[2][2]);
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("Edit6")), form.IntervalEdit[6]);
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    // The traps' minimum times go back as they came, never shown.
    for (int t = 1; t <= 3; ++t)
        EXPECT_TRUE(form.SpeedTrapEdit[t][1]->isHidden()) << t;
    EXPECT_EQ(form.SpeedTrapLabel[2]->text(), QStringLiteral("Speed 2"));

    form.SpeedTrapEdit[3][1]->setText(QStringLiteral("x"));  // past the validator: the session judges it
    // Disabled edits give their texts too: the session stores all 15.
    EXPECT_EQ(form.Texts(),
              (QStringList{"20", "0", "0", "0", "0", "66", "0", "0", "0", "3", "40", "90", "x", "0", "0"}));
}

TEST_F(PopUpFormsTest, IntermediateSettingsNameTheSpeedUnit)
{
    // Only 0 means miles; 1 and 2 share the kilometre caption.
    for (const auto& [units, caption] :
         {std::pair{0, "Miles per hour"}, std::pair{1, "KM per hour"}, std::pair{2, "KM per hour"}}) {
        HeaderDataType h;
        h.STData.STSpeedUnits = units;
        TEditIntervalMinTimesForm form(h, RunDataType{});
        EXPECT_EQ(form.SpeedUnitsLabel->text(), QString::fromLatin1(caption)) << units;
    }
}

TEST_F(PopUpFormsTest, IntermediateSettingsTakeThreeDigitsTypedOrPasted)
{
    RunDataType run;
    run.IntervalMinTime[1] = 1234;  // longer than a box takes: shown whole
    HeaderDataType h;
    // Two intermediates make the second box usable for typing. The first trap needs no count, as
    // it is enabled even with none.
    h.NumIntervals = 2;
    TEditIntervalMinTimesForm form(h, run);
    // A QLineEdit maximum length would cut text set by code to 3 digits. A validator only judges
    // what the user enters, so all four survive.
    EXPECT_EQ(form.IntervalEdit[1]->text(), QStringLiteral("1234"));
    form.show();

    for (QLineEdit* edit : {form.IntervalEdit[2], form.SpeedTrapEdit[1][3]}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        edit->clear();
        edit->setFocus();
        // Typed keys are judged one by one, so a refused key does not stop those after it.
        QTest::keyClicks(edit, QStringLiteral("4a5-67"));
        EXPECT_EQ(edit->text(), QStringLiteral("456"));  // the letter, the sign and the 4th digit refused

        edit->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("7x"));
        // A paste is judged as a whole: "7x" leaves the box empty instead of keeping the 7, and
        // "1234" is not shortened to "123".
        edit->paste();
        EXPECT_EQ(edit->text(), QString());
        QGuiApplication::clipboard()->setText(QStringLiteral("1234"));
        edit->paste();
        EXPECT_EQ(edit->text(), QString());
        QGuiApplication::clipboard()->setText(QStringLiteral("89"));
        edit->paste();
        EXPECT_EQ(edit->text(), QStringLiteral("89"));
    }
}

}  // namespace
