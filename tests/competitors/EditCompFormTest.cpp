// The competitor editor and its sub-editors driven through their controls
// (offscreen): cancel leaves the race as it was, OK writes back only while
// the change stamp holds, the name check, the page keys, cross-country
// times, judge scores and heats.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "competitors/DSQJudgeAndNoteForm.h"
#include "competitors/EditBXForm.h"
#include "competitors/EditCompForm.h"
#include "competitors/EditJudgeScoresForm.h"
#include "core/ChangeStamps.h"
#include "core/CoreHooks.h"
#include "core/RaceFileWriter.h"
#include "core/RaceStore.h"
#include "scoring/AuditLines.h"
#include "tests/support/HalfFixture.h"

namespace {

// Sends the focus-out event straight to the widget, so its handler runs before this returns and
// the field need not really have had the focus.
void leave(QWidget* field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

// Enters text as a user would. setText clears the modified flag of a line edit, so the flag has to
// be set after it and before the focus leaves.
void type(QLineEdit* field, const QString& text)
{
    field->setText(text);
    field->setModified(true);
    leave(field);
}

// Gives every test two competitors: bib 7 with a timed first run, and bib 8 to collide with.
// Competitor 1 in the tests is the one with bib 7.
class EditCompFormTest : public HalfTest {
protected:
    EditCompFormTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        H().RaceType = 3;
        H().RaceLevel = QLatin1Char('F');
        H().LGB = QStringLiteral("USSA");
        CompetitorType& c = Append();
        c.Bib = QStringLiteral("7");
        c.Name = QStringLiteral("DOE, Jane");
        c.UssaPoints[3] = 123456;  // 1234.56
        // 61234567 microseconds is 1:01.234567. The digits past the hundredths are there to show
        // whether an edit loses them.
        SetRunMicro(c, 1, 61234567);
        c.Time[1].MicroInterval[1] = TenOClock + 30000000;
        // One audit line to begin with; the button text and the count after an edit build on it.
        AddAuditLine(c.Time[1], QStringLiteral("1:01.23"), QStringLiteral("Electronic Time"));
        StampCompetitorChange(c);
        CompetitorType& other = Append();
        other.Bib = QStringLiteral("8");
        other.Name = QStringLiteral("ROE, Ann");
    }
    // Turns the race into the lines of its file, so a comparison covers whatever would be saved
    // and not just a few fields.
    static QStringList RaceText() { return BuildRaceFileLines(Race(), false); }
};

TEST_F(EditCompFormTest, CancelLeavesTheRaceByteForByte)
{
    const QStringList before = RaceText();
    TEditCompForm form;
    form.LoadCompetitor(Half(), 1);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Competitor Insert / Edit"));
    EXPECT_EQ(form.NationalPoints[3]->text(), QStringLiteral("1234.56"));
    // Both edits are completed by a focus-out before the cancel, so the form has already processed
    // them when it is dismissed.
    type(form.RunResultEdit[1], QStringLiteral("DSQ"));
    type(form.Edit5, QStringLiteral("CHANGED, Name"));
    form.BitBtn2->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(RaceText(), before);
}

TEST_F(EditCompFormTest, OkWritesBackOnlyWhileTheChangeStampHolds)
{
    TEditCompForm form;
    form.LoadCompetitor(Half(), 1);
    form.show();
    EXPECT_TRUE(form.TODEditButton->isVisible() && !form.TODEditButton->isEnabled());
    EXPECT_FALSE(form.AuditButton[1]->isEnabled());
    EXPECT_EQ(form.AuditButton[1]->text(), QStringLiteral("1st Run Audit (1)"));

    // Retyped at the same hundredths: the run stays to the microsecond.
    type(form.RunResultEdit[1], QStringLiteral("61.23"));
    // 61.23 seconds equals the stored 61.234567 at hundredths, so the stored time is kept rather
    // than cut to 61.230000. The comparison takes in the whole run record.
    EXPECT_EQ(form.EditComp.Time[1], Comp(1).Time[1]);
    // A duplicate bib warns and blocks nothing.
    type(form.Edit1, QStringLiteral("8"));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("8\r\rCompetitor with this bib already exists!"));
    type(form.Edit1, QStringLiteral("7"));
    // Differs from the stored time at hundredths, so unlike the retyped 61.23 this counts as an
    // edit and adds an audit line.
    type(form.RunResultEdit[1], QStringLiteral("1:02.00"));
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The points were shown as 1234.56 and never touched; reading the form back must give the same
    // 123456.
    EXPECT_EQ(form.EditComp.UssaPoints[3], 123456);
    // One line from the fixture plus one for the new time. Retyping the same time added none.
    EXPECT_EQ(CountAuditLines(form.EditComp.Time[1]), 2);
    EXPECT_TRUE(form.EditComp.Time[1].Audit[1].endsWith(QStringLiteral("Edit Competitor")));

    // A timing screen stored a finish meanwhile: the record stays.
    prompt.shown.clear();
    // Refers to the record in the race, not to the form's copy, so what follows happens behind the
    // open editor's back.
    CompetitorType& live = Comp(1);
    live.Time[2].Status = 1;
    live.Time[2].MicroStart = TenOClock;
    live.Time[2].MicroFinish = TenOClock + 59000000;
    // Moves the stamp away from the one the form loaded, which is what the write-back compares.
    StampCompetitorChange(live);
    // Must be a copy: a reference would follow any overwrite and the comparison below would always
    // hold.
    const CompetitorType meanwhile = live;
    EXPECT_FALSE(form.WriteBackIfUnchanged(Half(), 1));
    EXPECT_EQ(Comp(1), meanwhile);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("information"));
    EXPECT_TRUE(prompt.shown[0].text.startsWith(
        QStringLiteral("New timing data arrived for this competitor while the editor was open.")));
}

TEST_F(EditCompFormTest, NameIsRequiredAndPageKeysSaveAndAsk)
{
    TEditCompForm form;
    form.ClearEditComp();
    form.show();
    EXPECT_EQ(form.NationalPoints[1]->text(), QStringLiteral("999.99"));
    QKeyEvent pgDn(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    // Goes to a plain field instead of the form, since the page keys have to work from wherever
    // the focus is. sendEvent does not take ownership, so the same event object is sent again
    // further down.
    QApplication::sendEvent(form.Edit2, &pgDn);
    EXPECT_FALSE(form.WantNext);
    // Zero is the result of a dialog that has not finished. The missing name stops the save and
    // the step to the next competitor alike.
    EXPECT_EQ(form.result(), 0);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Cannot create a competitor without a name"));

    // No focus-out follows, so the page key itself has to pick up the text still sitting in the
    // field.
    form.Edit5->setText(QStringLiteral("NEW, One"));
    QApplication::sendEvent(form.Edit2, &pgDn);
    EXPECT_TRUE(form.WantNext);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.EditComp.Name, QStringLiteral("NEW, One"));
    EXPECT_EQ(form.EditComp.ChangeStamp, 0);

    // Enter never closes the dialog.
    TEditCompForm again;
    again.ClearEditComp();
    again.show();
    again.Edit5->setText(QStringLiteral("X"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(again.Edit5, &enter);
    EXPECT_EQ(again.result(), 0);
    // Needed beside the result check, because a rejected dialog also has the result 0.
    EXPECT_TRUE(again.isVisible());
}

TEST_F(EditCompFormTest, CrossCountryNpsKeepsTheTimedStart)
{
    H().XC = true;
    H().XCRaceType = 1;
    TEditCompForm form;
    form.LoadCompetitor(Half(), 1);
    form.show();
    EXPECT_TRUE(form.Edit33->isVisible());
    EXPECT_FALSE(form.RunResultEdit[1]->isVisible());
    type(form.Edit33, QStringLiteral("NPS"));
    EXPECT_EQ(form.EditComp.Time[1].Status, 6);
    // The start must survive NPS, since the finish typed next is measured from it.
    EXPECT_EQ(form.EditComp.Time[1].MicroStart, TenOClock);
    EXPECT_EQ(form.Edit33->text(), QStringLiteral("NPS"));
    // A time of day, not a duration: 10:01:02.5 less the start at 10:00:00 gives the 1:02.5 shown.
    type(form.Edit33, QStringLiteral("10:01:02.5"));
    EXPECT_EQ(form.EditComp.Time[1].Status, 1);
    EXPECT_EQ(form.ElapsedLabel->text(), QStringLiteral("1:02.5"));
}

TEST_F(EditCompFormTest, JudgeScoresRefuseOutOfSlotAndKeepAnUnchangedStatus)
{
    H().SnowboardNumJudges = 5;
    H().SnowboardBestOf = 2;
    TEditJudgeScoresForm form;
    form.HPScores.Run[1].Score[1] = 4000;
    // The status list shows this value as DNS, so writing the shown text back would change it. The
    // form may replace it only once the user has changed the status.
    form.HPScores.Run[2].Status = 6;  // NPS
    form.HPScores.Run[2].Score[6] = 1234;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit Judge Scores"));
    // With five judges set, slot 6 is still shown.
    EXPECT_TRUE(form.ScoreEdit(1, 5)->isVisible());
    EXPECT_TRUE(form.ScoreEdit(1, 6)->isVisible());
    EXPECT_FALSE(form.RunBox(3)->isVisible());
    EXPECT_EQ(form.StatusCombo(2)->currentText(), QStringLiteral("DNS"));

    form.ScoreEdit(1, 1)->setText(QStringLiteral("400"));
    leave(form.ScoreEdit(1, 1));
    // A refused entry leaves the stored 4000 alone and puts its text, 40.00, back into the field.
    EXPECT_EQ(form.HPScores.Run[1].Score[1], 4000);
    EXPECT_EQ(form.ScoreEdit(1, 1)->text(), QStringLiteral("40.00"));
    form.ScoreEdit(1, 2)->setText(QStringLiteral("85.5"));
    leave(form.ScoreEdit(1, 2));
    // Scores are kept in hundredths, so 85.5 becomes 8550.
    EXPECT_EQ(form.HPScores.Run[1].Score[2], 8550);
    // Editing run 1 must not touch run 2, neither its status nor the score in slot 6.
    EXPECT_EQ(form.HPScores.Run[2].Status, 6);
    EXPECT_EQ(form.HPScores.Run[2].Score[6], 1234);

    // Typing in a run's score sets its status to OK.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    // The key goes to run 2, whose status was left as it was until now.
    QApplication::sendEvent(form.ScoreEdit(2, 1), &key);
    EXPECT_EQ(form.StatusCombo(2)->currentText(), QStringLiteral("OK"));
    form.OKButton->click();
    EXPECT_EQ(form.HPScores.Run[2].Status, 1);
}

TEST_F(EditCompFormTest, HeatsAreCorrectedAndCancelKeepsTheCopy)
{
    H().Snowboard = true;
    H().BXNumberInHeat = 4;
    H().BXNumberAdvance = 2;
    TEditBXForm form;
    // Set before the form is shown, as the title and the heat range both depend on the round.
    form.BXRoundNum = 3;  // 4 heats
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit BoarderX, Round 3"));
    EXPECT_EQ(form.HeatRangeLabel->text(), QStringLiteral("0..4"));
    EXPECT_EQ(form.RankEdit->text(), QString());
    form.HeatEdit->setText(QStringLiteral("9"));
    leave(form.HeatEdit);
    // 9 lies above the range 0..4 and is pulled down to its upper end instead of being refused.
    EXPECT_EQ(form.HeatEdit->text(), QStringLiteral("4"));
    form.BitBtn1->click();
    EXPECT_EQ(form.BXScore.Heat, 4);
    EXPECT_EQ(form.BXScore.Rank, 0);  // never touched

    TEditBXForm cancelled;
    cancelled.show();
    // Left without a focus-out, so the text is still pending when the dialog is cancelled.
    cancelled.HeatEdit->setText(QStringLiteral("1"));
    cancelled.BitBtn2->click();
    EXPECT_EQ(cancelled.BXScore, BXScoresType());
}

TEST_F(EditCompFormTest, JudgeAndNoteComeBackOnlyOnOk)
{
    // The editor uses this very object for its judge and note dialog, as the labels read below
    // show, so it must stay alive through the button click.
    TDSQJudgeAndNoteForm dsq;
    // Set before the load, because the editor works on a copy taken at that moment. Status 4 is
    // what makes the judge button appear.
    Comp(1).Time[1].Status = 4;
    TEditCompForm form;
    form.LoadCompetitor(Half(), 1);
    form.show();
    ASSERT_TRUE(form.JudgeNoteButton[1]->isVisible());
    // Queued before the click, which does not return until the inner dialog closes. The callback
    // runs inside that dialog's event loop and presses its OK; without it the click would hang.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(dsq.ResultLabel->text(), QStringLiteral("DSQ Run 1"));
        EXPECT_EQ(dsq.BibLabel->text(), QStringLiteral("7"));
        dsq.JudgeEdit->setText(QStringLiteral("J. Smith"));
        dsq.OKButton->click();
    });
    form.JudgeNoteButton[1]->click();
    EXPECT_EQ(form.DSQJudge[1], QStringLiteral("J. Smith"));
    // After the inner OK the name is held by the form alone. The form's own OK then moves it into
    // EditComp.
    EXPECT_TRUE(Comp(1).Time[1].DSQGateJudge.isEmpty());
    form.OKButton->click();
    EXPECT_EQ(form.EditComp.Time[1].DSQGateJudge, QStringLiteral("J. Smith"));
}

}  // namespace

namespace {

// A timing screen finds its competitors by bib, so the bib cannot be
// changed while any of the five shows.
class OneScreenShowing : public TimingScreenQuery {
public:
    // Reports exactly one screen as existing and showing, so each of the five can be tried alone.
    explicit OneScreenShowing(TimingScreen s) : screen(s) {}
    bool Exists(TimingScreen s) const override { return s == screen; }
    bool Showing(TimingScreen s) const override { return s == screen; }
    void BringToFront(TimingScreen) override {}
    int SingleCourseRunNumber() const override { return 0; }
    TimingScreen screen;
};

TEST_F(EditCompFormTest, TheBibIsLockedWhileAnyTimingScreenShows)
{
    for (const TimingScreen screen : {TimingScreen::SingleCourse, TimingScreen::ThreeRun, TimingScreen::DualCourse,
                                      TimingScreen::XCTiming, TimingScreen::XCTiming2Start}) {
        SCOPED_TRACE(static_cast<int>(screen));
        OneScreenShowing showing(screen);
        // Has to come before the form is loaded and shown, so that the editor sees the screen when
        // it decides whether the bib can be edited.
        SetTimingScreens(&showing);
        TEditCompForm form;
        form.LoadCompetitor(Half(), 1);
        form.show();
        EXPECT_FALSE(form.Edit1->isEnabled());
        // Drops the pointer before the local object it names goes out of scope at the end of the
        // pass. The check above is a non-fatal EXPECT, so a failure still gets here.
        SetTimingScreens(nullptr);
    }
    // The counterpart: with no screens registered the bib can be edited, so the lock above came
    // from the screen and not from the form's default.
    TEditCompForm form;
    form.LoadCompetitor(Half(), 1);
    form.show();
    EXPECT_TRUE(form.Edit1->isEnabled());
}

}  // namespace
