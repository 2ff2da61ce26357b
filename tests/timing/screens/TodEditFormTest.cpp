// The time-of-day editor and the audit window as the operator uses them:
// fields typed and left, pasted, status radios clicked, OK and Cancel, the
// run columns of two- and three-run races, and the audit window's grid.

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "core/TimeTexts.h"
#include "scoring/AuditLines.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/WhileModal.h"
#include "timing/screens/AuditForm.h"
#include "timing/screens/TODEditForm.h"

namespace {

constexpr int64_t Second = 1000000;

// The tests work on a copy of a competitor in the form's TODComp, either in a form shown directly
// or through RunTODEditor, which returns the edited copy.
class TodEditFormTest : public HalfTest {
protected:
    TodEditFormTest() : HalfTest(2) {}

    // Run 1 is 1:01.23 and run 2 is 1:04.48, both started at 10:00:00. Only run 1 has an audit
    // line, which is what tells the two runs' counts apart later.
    static CompetitorType TwoRuns()
    {
        CompetitorType c;
        c.Bib = QStringLiteral("7");
        c.Name = QStringLiteral("LAMBERT, Elise");
        SetRunMs(c, 1, 61230);
        SetRunMs(c, 2, 64480);
        AddAuditLine(c.Time[1], QStringLiteral("1:01.23"), QString::fromLatin1(AuditSourceSingleCourse));
        return c;
    }
    // The editor shown (not modally) on a copy, its window active.
    void Show(TTODEditForm& form, const CompetitorType& c)
    {
        form.TODComp = c;
        form.show();
        form.activateWindow();
        // Keyboard focus belongs to the active window; until this one is active, focusWidget()
        // would not give the edit that TypeAndLeave checks for.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Types into an edit and leaves it with Tab.
    static void TypeAndLeave(TTODEditForm& form, const QString& name, const QString& text)
    {
        // The text is applied when the edit loses focus, so the helper confirms that the edit had
        // the focus and that Tab took it away. A failed assertion ends only this helper, and the
        // calling test goes on.
        QLineEdit* edit = form.Edit(name);
        ASSERT_NE(edit, nullptr) << name.toStdString();
        edit->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), edit);
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), edit);
    }
    static QAbstractButton* Radio(TTODEditForm& form, int run, int index)
    {
        // Runs count from 1 and the groups from 0. The button index is not the status: button 1 is
        // DNS, 2 is TIME (status 1) and 3 is DNF (status 2).
        return form.StatusRadios[static_cast<size_t>(run - 1)]->button(index);
    }
    static QString Cell(const QTableWidget* grid, int row, int column)
    {
        // A table cell that was never filled has no item, which counts as empty text here.
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text() : QString();
    }
};

TEST_F(TodEditFormTest, LeavingAFieldAppliesAndShowsItInNormalForm)
{
    TTODEditForm form;
    Show(form, TwoRuns());
    EXPECT_EQ(form.CompLabel->text(), "7    LAMBERT, Elise");
    EXPECT_TRUE(form.CompLabel->font().bold());
    EXPECT_EQ(form.Edit(QStringLiteral("Run1StartEdit"))->text(), "10:00:00.000000");
    EXPECT_EQ(form.FinishLabels[0]->text().trimmed(), "1:01.23");

    TypeAndLeave(form, QStringLiteral("Run1Int1Edit"), QStringLiteral("152341.7729"));
    EXPECT_EQ(form.Edit(QStringLiteral("Run1Int1Edit"))->text(), "15:23:41.772900");
    // Digits without colons are read as hhmmss with a fraction: 15:23:41 is 55421 seconds, and
    // .7729 adds 772900 microseconds.
    EXPECT_EQ(form.TODComp.Time[1].MicroInterval[1], 55421772900);

    // A finish moved on: the run time beside it follows.
    TypeAndLeave(form, QStringLiteral("Run1FinishEdit"), QStringLiteral("100102.5"));
    EXPECT_EQ(form.Edit(QStringLiteral("Run1FinishEdit"))->text(), "10:01:02.500000");
    // The start is 10:00:00, so moving the finish to 10:01:02.5 makes the run 62.5 seconds.
    EXPECT_EQ(form.FinishLabels[0]->text().trimmed(), "1:02.50");

    // A refused text: its warning, and the field shows what it held.
    TypeAndLeave(form, QStringLiteral("Run2StartEdit"), QStringLiteral("10:75:00"));
    EXPECT_EQ(prompt.Texts(QStringLiteral("warning")).size(), 1);
    EXPECT_EQ(form.Edit(QStringLiteral("Run2StartEdit"))->text(), "10:00:00.000000");
    // 75 minutes is refused, so the working copy keeps its start as well as the field its text.
    EXPECT_EQ(form.TODComp.Time[2].MicroStart, TenOClock);

    // Emptied: 0.
    TypeAndLeave(form, QStringLiteral("Run2SysBElapsed"), QStringLiteral("1:05.5"));
    // This field holds a duration, not a time of day: 1:05.5 is 65.5 seconds in microseconds.
    EXPECT_EQ(form.TODComp.Time[2].Alt2Elapsed, 65500000);
    TypeAndLeave(form, QStringLiteral("Run2SysBElapsed"), QString());
    EXPECT_EQ(form.TODComp.Time[2].Alt2Elapsed, 0);
}

TEST_F(TodEditFormTest, PasteButtonsFillTheirOwnEdit)
{
    TTODEditForm form;
    Show(form, TwoRuns());
    struct Case {
        int button;
        const char* edit;
    };
    // One finish, one trap start and one trap end, spread over both runs, so a button wired to its
    // neighbour's edit would show up.
    const Case cases[] = {{19, "Run2FinishEdit"}, {23, "Run2Speed2StartEdit"}, {12, "Run1Speed1EndEdit"}};
    for (const Case& c : cases) {
        // The surrounding spaces must not stop the text from being read.
        QGuiApplication::clipboard()->setText(QStringLiteral(" 100105.01 "));
        QToolButton* button = form.PasteButton(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_EQ(button->toolTip(), "Paste from Clipboard");
        button->click();
        EXPECT_EQ(form.Edit(QString::fromLatin1(c.edit))->text(), "10:01:05.010000") << c.edit;
    }
    // 10:01:05.01 is 65 seconds and 10000 microseconds after ten o'clock. The stored values are
    // checked too, since a paste has to reach the copy without the field being left by hand.
    EXPECT_EQ(form.TODComp.Time[2].MicroFinish, TenOClock + 65 * Second + 10000);
    EXPECT_EQ(form.TODComp.Time[2].MicroStartOfSpeed[2], TenOClock + 65 * Second + 10000);
    EXPECT_EQ(form.TODComp.Time[1].MicroEndOfSpeed[1], TenOClock + 65 * Second + 10000);
    // The hand and backup fields have none; the help button is not one.
    EXPECT_EQ(form.PasteButton(22), nullptr);
    // findChildren also counts buttons that are hidden, so the total does not depend on which run
    // columns show.
    EXPECT_EQ(form.findChildren<QToolButton*>().size(), 36);

    form.HelpButton->click();
    ASSERT_EQ(prompt.Texts(QStringLiteral("information")).size(), 1);
    EXPECT_EQ(prompt.Texts(QStringLiteral("information"))[0], TodQuickEntryHelpText);
    EXPECT_TRUE(TodQuickEntryHelpText.endsWith(QLatin1String("8120977   is equivalent to 8:12:09.77")));
}

TEST_F(TodEditFormTest, ThirdRunColumnOnlyOutsideTwoRunRaces)
{
    for (int runs : {1, 2, 3}) {
        // Set before the form is made, with a new form for each count, so that the layout is built
        // for that number of runs.
        H().NumRuns = runs;
        TTODEditForm form;
        Show(form, TwoRuns());
        EXPECT_EQ(form.width(), runs == 2 ? 655 : 976) << runs;
        // The rule is "not two", not "three or more": a one-run race shows the third column as
        // well.
        EXPECT_EQ(form.RunGroups[2]->isVisible(), runs != 2) << runs;
        EXPECT_EQ(form.RunGroups[0]->title(), "Run 1");
        EXPECT_EQ(form.AuditButtons[0]->text(), "1st Run Audit (1)");
        EXPECT_EQ(form.AuditButtons[1]->text(), "2nd Run Audit (0)");
        // Every column fits its group box.
        for (QGroupBox* box : form.RunGroups) {
            if (box->isVisible()) {
                EXPECT_LE(box->geometry().right(), form.width()) << runs;
            }
        }
    }
}

TEST_F(TodEditFormTest, StatusClickRunsTheRulesTwiceWhenTheyChangeTheStatus)
{
    CompetitorType c = TwoRuns();
    c.Time[2].Status = 2;
    // The finish is at 9:59:55, five seconds before the start, so the run has no usable time.
    c.Time[2].MicroFinish = TenOClock - 5 * Second;  // before the start
    TTODEditForm form;
    Show(form, c);
    ASSERT_TRUE(Radio(form, 2, 3)->isChecked());
    // Queued before the click because the question comes up, and is answered, while click() is
    // still running.
    prompt.QueueAnswer(true);
    Radio(form, 2, 2)->click();  // TIME
    // TIME is refused for want of a run time and the status falls back to DNF. That change runs
    // the rules again, now for DNF, which asks about clearing the finish; the queued yes sets it
    // to 0.
    EXPECT_EQ(prompt.Texts(), (QStringList{TodNoTimeText, TodDNFClearText}));
    EXPECT_TRUE(Radio(form, 2, 3)->isChecked());
    EXPECT_EQ(form.TODComp.Time[2].Status, 2);
    EXPECT_EQ(form.TODComp.Time[2].MicroFinish, 0);
    EXPECT_EQ(form.Edit(QStringLiteral("Run2FinishEdit"))->text(), "");
}

TEST_F(TodEditFormTest, OKGivesTheCopyWithItsAuditLineCancelGivesNothing)
{
    const CompetitorType c = TwoRuns();
    std::optional<CompetitorType> edited;
    ASSERT_TRUE(WhileModal<TTODEditForm>([&] { edited = RunTODEditor(c, nullptr); },
                                         [](TTODEditForm& form) {
                                             // The text is set without leaving the field, so OK
                                             // itself has to take it up.
                                             form.Edit(QStringLiteral("Run2FinishEdit"))->setText("100100.8");
                                             form.OKButton->click();
                                         }));
    ASSERT_TRUE(edited);
    // 80 hundredths of 10000 microseconds each, giving a run of 1:00.80.
    EXPECT_EQ(edited->Time[2].MicroFinish, TenOClock + 60 * Second + 80 * 10000);
    // Run 1 was not touched and keeps its single line, while run 2, which had none, gains one.
    EXPECT_EQ(CountAuditLines(edited->Time[1]), 1);
    ASSERT_EQ(CountAuditLines(edited->Time[2]), 1);
    EXPECT_EQ(AuditLineResult(edited->Time[2], 1), "1:00.80");

    ASSERT_TRUE(WhileModal<TTODEditForm>([&] { edited = RunTODEditor(c, nullptr); },
                                         [](TTODEditForm& form) {
                                             form.Edit(QStringLiteral("Run2FinishEdit"))->setText("100100.8");
                                             form.CancelButton->click();
                                         }));
    // The optional still held the first result before this second call, so being empty shows that
    // Cancel really returned nothing.
    EXPECT_FALSE(edited);
}

TEST_F(TodEditFormTest, CombinedEventStatusSurvivesAnUntouchedOK)
{
    CompetitorType c = TwoRuns();
    // Status 9 has no radio of its own and is displayed as DNS. OK must not write the displayed
    // status back unless the operator clicked a radio.
    c.Time[2].Status = 9;
    std::optional<CompetitorType> edited;
    ASSERT_TRUE(WhileModal<TTODEditForm>([&] { edited = RunTODEditor(c, nullptr); },
                                         [](TTODEditForm& form) {
                                             EXPECT_TRUE(Radio(form, 2, 1)->isChecked());  // shown as DNS
                                             form.Edit(QStringLiteral("Run2Int1Edit"))->setText("10:00:21");
                                             form.OKButton->click();
                                         }));
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->Time[2].Status, 9);
    EXPECT_EQ(edited->Time[2].MicroInterval[1], TenOClock + 21 * Second);
    // Only an intermediate time changed, neither result nor status, and that adds no audit line.
    EXPECT_EQ(CountAuditLines(edited->Time[2]), 0);
}

TEST_F(TodEditFormTest, AuditButtonShowsTheWorkingCopy)
{
    TTODEditForm form;
    Show(form, TwoRuns());
    // Added after the form was shown, so the two rows below can only come from the copy as it
    // stands when the button is clicked.
    AddAuditLine(form.TODComp.Time[1], QStringLiteral("1:02.00"), QString::fromLatin1(AuditSourceTODEdit));
    ASSERT_TRUE(WhileModal<TAuditForm>([&] { form.AuditButtons[0]->click(); },
                                       [](TAuditForm& audit) {
                                           EXPECT_EQ(audit.windowTitle(), "Result Audit");
                                           EXPECT_EQ(audit.Run(), 1);
                                           EXPECT_EQ(audit.BibLabel->text(), "7");
                                           EXPECT_EQ(audit.NameLabel->text(), "LAMBERT, Elise");
                                           EXPECT_EQ(audit.AuditGrid->rowCount(), 2);
                                           // The newest line is in row 0. Its source is shown with
                                           // a leading space.
                                           EXPECT_EQ(Cell(audit.AuditGrid, 0, 3), " TOD Edit");
                                           audit.BitBtn1->click();
                                       }));
}

TEST_F(TodEditFormTest, AuditGridRowsPerRun)
{
    CompetitorType c;
    c.Bib = QStringLiteral("7");
    const QDateTime first(QDate(2026, 1, 9), QTime(8, 0, 0));
    for (int i = 1; i <= 20; ++i)
        AddAuditLineAt(c.Time[2], QStringLiteral("1:%1.00").arg(10 + i), QStringLiteral("Source %1").arg(i),
                       first.addSecs(60 * i));
    TAuditForm form;
    form.AuditComp = c;
    form.SetRun(2);
    form.show();
    ASSERT_EQ(form.AuditGrid->columnCount(), 4);
    const int widths[4] = {80, 70, 140, 330};
    for (int col = 0; col < 4; ++col)
        EXPECT_GE(form.AuditGrid->columnWidth(col), widths[col]);
    EXPECT_EQ(form.AuditGrid->horizontalHeaderItem(1)->text(), "& Time");
    // 20 lines: the header and 20 rows, newest first.
    ASSERT_EQ(form.AuditGrid->rowCount(), 20);
    EXPECT_EQ(Cell(form.AuditGrid, 0, 2), "1:30.00");
    EXPECT_EQ(Cell(form.AuditGrid, 0, 1), "8:20:00 am");
    // The oldest line comes last, in row 19.
    EXPECT_EQ(Cell(form.AuditGrid, 19, 3), " Source 1");

    // A run without lines: the header and one blank row, also after a run
    // with lines was shown.
    form.RunButtons->button(0)->click();
    // Button 0 is run 1, which has no lines. The grid must shrink from 20 rows to one, and that
    // row must not keep text from run 2.
    ASSERT_EQ(form.AuditGrid->rowCount(), 1);
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(Cell(form.AuditGrid, 0, col), "") << col;

    EXPECT_EQ(form.RunRadio->title(), " Run (click to change) ");
    EXPECT_EQ(form.Label3->text(), "Most recent entry is listed first:");
    EXPECT_TRUE(form.Memo1->toPlainText().contains(
        QLatin1String("- Audit entries are stored with the race but are encrypted. They cannot be edited or\n  deleted.")));
}

}  // namespace
