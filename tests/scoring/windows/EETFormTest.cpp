#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "scoring/AuditLines.h"
#include "scoring/EET.h"
#include "scoring/windows/EETForm.h"
#include "tests/support/HalfFixture.h"

namespace {

constexpr int64_t Second = 1000000;

// Rows of the window: references 1..5, missed 1..3, references 6..10.
constexpr int MissedRow1 = 6, MissedRow2 = 7, MissedRow3 = 8;

// Ten good references (bibs 1..10), each 0.01 .. 0.10 s slow by hand (hand
// elapsed times); three missed competitors 21..23 with hand times 61.23,
// 62.00 and 63.00 s. The average difference is 0.06 s. Set 3, run 1.
class EETFormTest : public HalfTest {
public:
    EETFormTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        Header().RaceType = 3;
        AddEETField(QStringLiteral("S"), 0);
        for (int i = 1; i <= 10; ++i)
            Run(i).Alt1Elapsed = (ElectronicMs(i) + 10 * i) * 1000;
        Run(11).Alt1Elapsed = 61234567;
        Run(12).Alt1Elapsed = 62 * Second;
        Run(13).Alt1Elapsed = 63 * Second;
        form = EETForm();
        ASSERT_NE(form, nullptr);
        form->EETnum = 3;
    }

    void TearDown() override
    {
        form->hide();
        HalfTest::TearDown();
    }

    // Everything typed in as the official would: bibs of the needed missed
    // competitors first, then the references.
    void FillSet(int numEETs)
    {
        Set().NumEETs = numEETs;
        Set().InputData = EETBasedOnElapsed;
        Set().EETComp[1] = numEETs >= 1 ? QStringLiteral("21") : QString();
        Set().EETComp[2] = QStringLiteral("22");
        Set().EETComp[3] = numEETs == 2 ? QStringLiteral("23") : QString();
        for (int i = 1; i <= 10; ++i)
            Set().GoodComp[i] = QString::number(i);
    }

    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        edit->setModified(true);
    }

    EETDataType& Set() { return Half().NonComp.EETData[3]; }
    TimeType& Run(int competitor, int run = 1) { return Half().Comps[competitor].Time[run]; }

    TEETForm* form = nullptr;
};

TEST_F(EETFormTest, RowsMapToReferencesAndMissedSlots)
{
    const QString kinds[] = {"GOOD", "GOOD", "GOOD", "GOOD", "GOOD", "EET", "EET",
                             "EET",  "GOOD", "GOOD", "GOOD", "GOOD", "GOOD"};
    const int numbers[] = {1, 2, 3, 4, 5, 1, 2, 3, 6, 7, 8, 9, 10};
    for (int row = 1; row <= EETRowCount; ++row) {
        EXPECT_EQ(EETRowKind(row), kinds[row - 1]) << row;
        EXPECT_EQ(EETRowNumber(row), numbers[row - 1]) << row;
        EXPECT_EQ(EETRowOf(kinds[row - 1], numbers[row - 1]), row);
    }
    EXPECT_THROW(EETRowOf("EET", 4), ERangeError);
}

// What shows by EET type T, data D, number N and whether the missed bibs
// needed are entered (M).
TEST_F(EETFormTest, LayoutFollowsTheSetUp)
{
    struct Case {
        int T, D, N;
        bool enterMissed;
        bool M, row1, row3, startCol, finishCol, elapsedCol, basedOn, editable;
        const char* electronic;
        const char* apply;
    };
    const Case cases[] = {
        {0, 1, 0, true, true, false, false, false, false, true, true, true, "Electronic Time",
         "&Apply EET to Competitor(s)"},
        {0, 0, 1, true, true, true, false, true, true, true, true, false, "Electronic Time",
         "&Apply EETs to Competitors"},
        {1, 0, 2, true, true, true, true, true, false, false, false, false, "Electronic TOD",
         "&Apply EETs to Competitors"},
        {2, 1, 2, true, true, true, true, false, true, false, false, true, "Electronic TOD",
         "&Apply EETs to Competitors"},
        {0, 1, 1, false, false, true, false, false, false, true, true, true, "Electronic Time",
         "&Apply EETs to Competitors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("T%1 D%2 N%3 %4").arg(c.T).arg(c.D).arg(c.N).arg(c.enterMissed).toStdString());
        SetUp();
        FillSet(c.N);
        if (!c.enterMissed)
            Set().EETComp[1].clear();  // two needed, only slot 2 entered
        Set().EETType = c.T;
        Set().InputData = c.D;
        const EETWindowView v = BuildEETWindowView(3);

        EXPECT_EQ(v.ReferenceBibsVisible, c.M);
        EXPECT_EQ(v.Rows[1].BibVisible, c.M);
        EXPECT_EQ(v.Rows[1].ElectronicVisible, c.M);
        EXPECT_EQ(v.Rows[1].StartVisible, c.startCol && c.M);
        EXPECT_EQ(v.Rows[13].FinishVisible, c.finishCol && c.M);
        EXPECT_EQ(v.Rows[13].ElapsedVisible, c.elapsedCol && c.M);
        EXPECT_EQ(v.Rows[MissedRow1].RowVisible, c.row1);
        EXPECT_EQ(v.Rows[MissedRow1].BibVisible, c.row1);
        EXPECT_TRUE(v.Rows[MissedRow2].RowVisible);
        EXPECT_EQ(v.Rows[MissedRow3].RowVisible, c.row3);
        EXPECT_EQ(v.Rows[MissedRow2].StartVisible, c.startCol);
        EXPECT_EQ(v.Rows[MissedRow2].FinishVisible, c.finishCol);
        EXPECT_EQ(v.Rows[MissedRow2].ElapsedVisible, c.elapsedCol);
        EXPECT_EQ(v.StartHeadingVisible, c.startCol);
        EXPECT_EQ(v.FinishHeadingVisible, c.finishCol);
        EXPECT_EQ(v.ElapsedHeadingVisible, c.elapsedCol);
        EXPECT_EQ(v.BasedOnVisible, c.basedOn);
        EXPECT_EQ(v.ElapsedEditable, c.editable);
        EXPECT_EQ(v.NoteVisible, c.T != 0);
        EXPECT_EQ(v.ElectronicHeading, QString::fromLatin1(c.electronic));
        EXPECT_EQ(v.ApplyCaption, QString::fromLatin1(c.apply));
        EXPECT_FALSE(v.HintsVisible);
    }

    // Nothing entered yet: the hints show and no reference box does.
    SetUp();
    const EETWindowView empty = BuildEETWindowView(3);
    EXPECT_TRUE(empty.HintsVisible);
    EXPECT_FALSE(empty.Rows[1].BibVisible);
    EXPECT_FALSE(empty.ApplyEnabled);
    // A bib left in slot 1 from an earlier choice of two: with one EET the
    // row and all its boxes stay hidden.
    Set().EETComp[1] = QStringLiteral("21");
    const EETWindowView stray = BuildEETWindowView(3);
    EXPECT_FALSE(stray.Rows[MissedRow1].RowVisible);
    EXPECT_FALSE(stray.Rows[MissedRow1].StartNumberVisible);
    EXPECT_FALSE(stray.Rows[MissedRow1].ElapsedVisible);
}

TEST_F(EETFormTest, ShowsDifferencesAverageAndEETs)
{
    FillSet(1);
    const EETWindowView v = BuildEETWindowView(3);
    ASSERT_TRUE(v.ApplyEnabled);
    EXPECT_EQ(TrimText(v.Rows[1].Difference), QStringLiteral("+0.01"));
    EXPECT_FALSE(v.Rows[1].DifferenceNegative);
    EXPECT_EQ(TrimText(v.Rows[1].Electronic), QStringLiteral("1:00.11"));
    EXPECT_EQ(v.Rows[1].StartNumber, QStringLiteral("S1"));
    EXPECT_EQ(TrimText(v.Rows[1].Elapsed), QStringLiteral("1:00.12"));
    EXPECT_EQ(TrimText(v.Total), QStringLiteral("+0.55"));
    EXPECT_EQ(TrimText(v.Average), QStringLiteral("+0.06"));
    EXPECT_EQ(TrimText(v.Rows[MissedRow1].EET), QStringLiteral("1:01.17"));
    EXPECT_EQ(TrimText(v.Rows[MissedRow2].EET), QStringLiteral("1:01.94"));
    EXPECT_EQ(v.Rows[MissedRow1].Status, QStringLiteral("<--- EET Not Applied"));
    EXPECT_EQ(v.Rows[MissedRow3].Status, QStringLiteral("<------------ EET"));
    EXPECT_EQ(v.NumEETsIndex, 1);
    EXPECT_EQ(v.RunIndex, 0);
    EXPECT_EQ(ErrorCount(), 0);
}

// The window opened offscreen: set-up clicks, bibs and times typed into
// its boxes are stored in the race when the box is left.
TEST_F(EETFormTest, WindowStoresWhatIsTyped)
{
    form->show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("EET (Electronic Equivalent Time)"));
    EXPECT_TRUE(form->RunRadio->button(2)->isHidden());  // not a three-run slalom
    EXPECT_TRUE(form->SpeedButton1->isEnabled());
    EXPECT_FALSE(form->BibEdit[1]->isVisibleTo(form));

    form->NumEETsRadio->button(1)->click();
    EXPECT_EQ(Set().NumEETs, 1);
    EXPECT_FALSE(form->ApplyButton->isEnabled());
    EXPECT_EQ(form->ApplyButton->text(), QStringLiteral("&Apply EETs to Competitors"));
    form->SourceRadio->button(1)->click();
    EXPECT_EQ(Set().SourceNum, 1);
    form->SourceRadio->button(0)->click();
    form->InputDataRadio->button(1)->click();
    EXPECT_EQ(Set().InputData, 1);

    // Leaving a bib box (the focus moving on) stores the bib.
    Type(form->BibEdit[MissedRow2], QStringLiteral(" 22 "));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(form->BibEdit[MissedRow2], &out);
    EXPECT_EQ(Set().EETComp[2], QStringLiteral("22"));
    EXPECT_EQ(form->BibEdit[MissedRow2]->text(), QStringLiteral("22"));
    // Focus that leaves the window (a message box) is no leaving of the box.
    Type(form->BibEdit[MissedRow1], QStringLiteral("21"));
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(form->BibEdit[MissedRow1], &away);
    EXPECT_TRUE(Set().EETComp[1].isEmpty());
    form->BibExit(MissedRow1);
    EXPECT_EQ(Set().EETComp[1], QStringLiteral("21"));
    EXPECT_TRUE(form->BibEdit[1]->isVisibleTo(form));  // both missed bibs entered

    for (int i = 1; i <= 10; ++i) {
        const int row = i <= 5 ? i : i + 3;
        Type(form->BibEdit[row], QString::number(i));
        form->BibExit(row);
    }
    EXPECT_TRUE(form->ApplyButton->isEnabled());
    EXPECT_EQ(TrimText(form->AverageLabel->text()), QStringLiteral("+0.06"));
    EXPECT_EQ(form->AverageLabel->palette().color(QPalette::WindowText), QColor(Qt::blue));

    // A backup elapsed time typed for a missed competitor.
    Type(form->ElapsedEdit[MissedRow2], QStringLiteral("1:02.5"));
    form->TimeExit(MissedRow2, 3);
    EXPECT_EQ(Run(12).Alt1Elapsed, 62500000);
    EXPECT_EQ(TrimText(form->EETLabel[MissedRow2]->text()), QStringLiteral("1:02.44"));
    EXPECT_EQ(prompt.shown.size(), 0u);

    // Hand times of day go to the start and finish of the chosen source.
    form->EETTypeRadio->button(1)->click();
    form->SourceRadio->button(1)->click();
    Type(form->StartEdit[MissedRow1], QStringLiteral("100523.4567"));
    form->TimeExit(MissedRow1, 1);
    EXPECT_EQ(Run(11).Alt2Start, 36323456700LL);
    EXPECT_EQ(Run(11).Alt1Start, 0);
}

TEST_F(EETFormTest, UnknownBibIsRefusedAndTheStoredOneShowsAgain)
{
    FillSet(0);
    form->show();
    Type(form->BibEdit[MissedRow2], QStringLiteral("99"));
    form->BibExit(MissedRow2);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("99\r\rBib Not Found"));
    EXPECT_EQ(Set().EETComp[2], QStringLiteral("22"));
    EXPECT_EQ(form->BibEdit[MissedRow2]->text(), QStringLiteral("22"));

    // Clearing the box clears the bib; the backup times stay in the race.
    Type(form->BibEdit[MissedRow2], QString());
    form->BibExit(MissedRow2);
    EXPECT_TRUE(Set().EETComp[2].isEmpty());
    EXPECT_EQ(Run(12).Alt1Elapsed, 62 * Second);
}

// A mistyped time keeps the stored value, with the parser's message; an
// empty box clears it; a row without a known bib stores nothing.
TEST_F(EETFormTest, TimesAreStoredOnlyWhenTheyAreTimes)
{
    FillSet(0);
    EXPECT_FALSE(SetEETTime(3, "EET", 3, 2, QStringLiteral("1:0x.5")));
    EXPECT_EQ(Run(12).Alt1Elapsed, 62 * Second);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("warning"));
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("Invalid characters in Time")));

    form->show();
    Type(form->ElapsedEdit[MissedRow2], QStringLiteral("1::2:3"));
    form->TimeExit(MissedRow2, 3);
    EXPECT_EQ(Run(12).Alt1Elapsed, 62 * Second);
    EXPECT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(TrimText(form->ElapsedEdit[MissedRow2]->text()), QStringLiteral("1:02.00"));

    EXPECT_TRUE(SetEETTime(3, "EET", 3, 2, QStringLiteral("  ")));
    EXPECT_EQ(Run(12).Alt1Elapsed, 0);

    EXPECT_FALSE(SetEETTime(3, "EET", 1, 3, QStringLiteral("10:00:00")));  // slot 3 holds no bib
    Set().EETComp[3] = QStringLiteral("23");
    Run(13).Alt1Start = 5;
    Half().Comps[13].Bib = QStringLiteral("24");  // the bib no longer names anyone
    EXPECT_FALSE(SetEETTime(3, "EET", 1, 3, QStringLiteral("10:00:00")));
    EXPECT_EQ(Run(13).Alt1Start, 5);
    EXPECT_EQ(prompt.shown.size(), 2u);
}

// Tabbing through a box that shows a stored time with four decimals must
// not cut the stored microseconds.
TEST_F(EETFormTest, LeavingAnUntouchedBoxStoresNothing)
{
    FillSet(0);
    Set().EETType = EETStartTime;
    Run(12).Alt1Start = TenOClock + 123456;
    form->show();
    EXPECT_EQ(TrimText(form->StartEdit[MissedRow2]->text()), QStringLiteral("10:00:00.1234"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(form->StartEdit[MissedRow2], &out);
    EXPECT_EQ(Run(12).Alt1Start, TenOClock + 123456);
}

TEST_F(EETFormTest, RunThreeOnlyInAThreeRunSlalom)
{
    FillSet(0);
    Set().EETrun = 2;
    form->show();
    EXPECT_EQ(form->RunRadio->checkedId(), -1);
    EXPECT_FALSE(form->ApplyButton->isEnabled());
    EXPECT_FALSE(StoreEETChoice(3, EETChoice::Run, 2));
    form->RunRadio->button(1)->click();
    EXPECT_EQ(Set().EETrun, 1);
    form->hide();

    Header().RaceType = 2;
    Header().NumRuns = 3;
    form->show();
    EXPECT_FALSE(form->RunRadio->button(2)->isHidden());
    form->RunRadio->button(2)->click();
    EXPECT_EQ(Set().EETrun, 2);
}

TEST_F(EETFormTest, ApplyingAnElapsedEETSetsTheRun)
{
    FillSet(1);
    Run(11).MicroStart = TenOClock;  // started, finish missed
    Run(11).Status = 2;
    form->show();
    form->ApplyButton->click();

    const TimeType& a = Run(11);
    EXPECT_EQ(a.MicroStart, TenOClock);
    EXPECT_EQ(a.MicroFinish, TenOClock + 61170000);
    EXPECT_EQ(a.Status, 1);
    EXPECT_TRUE(a.FromEET);
    EXPECT_EQ(AuditLineSource(a, 1), QStringLiteral(" EET Time (EET 3)"));
    EXPECT_EQ(AuditLineResult(a, 1), QStringLiteral("1:01.17"));
    EXPECT_NE(Half().Comps[11].ChangeStamp, 0);

    // No start time of day: the run starts 1 µs after midnight.
    const TimeType& b = Run(12);
    EXPECT_EQ(b.MicroStart, 1);
    EXPECT_EQ(b.MicroFinish, 1 + 61940000);
    EXPECT_EQ(AuditLineSource(b, 1), QStringLiteral(" EET Time (EET #3)"));
    EXPECT_EQ(form->StatusLabel[MissedRow1]->text(), QStringLiteral("<----- EET Applied"));
    EXPECT_EQ(form->StatusLabel[MissedRow2]->text(), QStringLiteral("<----- EET Applied"));

    // Applying again writes the same times and adds a second line.
    form->ApplyButton->click();
    EXPECT_EQ(CountAuditLines(Run(11)), 2);
    EXPECT_EQ(Run(11).MicroFinish, TenOClock + 61170000);
}

// In a para race the applied raw time must read as applied.
TEST_F(EETFormTest, AppliedEETReadsAppliedInAParaRace)
{
    FillSet(0);
    Header().ParaEvent = true;
    for (int i = 1; i <= 13; ++i)
        Half().Comps[i].ParaFactor = 9000;
    EXPECT_EQ(ApplyEETs(3), 1);
    EXPECT_EQ(Run(12).MicroFinish - Run(12).MicroStart, 61940000);
    EXPECT_EQ(BuildEETWindowView(3).Rows[MissedRow2].Status, QStringLiteral("<----- EET Applied"));
}

// A bib left in a slot the window does not show is never applied.
TEST_F(EETFormTest, OnlyTheShownMissedSlotsAreApplied)
{
    FillSet(2);
    Set().NumEETs = 0;  // back to one EET: slots 1 and 3 are hidden
    const TimeType before1 = Run(11);
    const TimeType before3 = Run(13);
    EXPECT_EQ(ApplyEETs(3), 1);
    EXPECT_EQ(Run(11), before1);
    EXPECT_EQ(Run(13), before3);
    EXPECT_TRUE(Run(12).FromEET);

    Set().NumEETs = 1;
    EXPECT_EQ(ApplyEETs(3), 2);
    EXPECT_TRUE(Run(11).FromEET);
    EXPECT_EQ(Run(13), before3);
}

TEST_F(EETFormTest, TimeOfDayEETsSetTheTimeAndTheStatus)
{
    struct Case {
        int type;
        int64_t start, finish;  // the missed run's times of day before
        int statusBefore, statusAfter;
        const char* source;
    };
    const Case cases[] = {
        {EETFinishTime, TenOClock, 0, 2, 1, " EET Finish TOD (EET 3)"},
        {EETFinishTime, 0, 0, 0, 0, " EET Finish TOD (EET 3)"},  // no start: status kept
        {EETStartTime, 0, TenOClock + 70 * Second, 0, 1, " EET Start TOD (EET 3)"},
        {EETStartTime, 0, 0, 0, 2, " EET Start TOD (EET 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        SetUp();
        FillSet(0);
        Set().EETType = c.type;
        for (int i = 1; i <= 10; ++i) {
            TimeType& t = Run(i);
            (c.type == EETStartTime ? t.Alt1Start : t.Alt1Fini) =
                (c.type == EETStartTime ? t.MicroStart : t.MicroFinish) + 2000;
        }
        TimeType& m = Run(12);
        m.MicroStart = c.start;
        m.MicroFinish = c.finish;
        m.Status = c.statusBefore;
        (c.type == EETStartTime ? m.Alt1Start : m.Alt1Fini) = TenOClock + 5 * Second + 7;
        EXPECT_EQ(ApplyEETs(3), 1);
        EXPECT_EQ(c.type == EETStartTime ? m.MicroStart : m.MicroFinish, TenOClock + 5 * Second + 7 - 2000);
        EXPECT_EQ(m.Status, c.statusAfter);
        EXPECT_TRUE(m.FromEET);
        EXPECT_EQ(AuditLineSource(m, 1), QString::fromLatin1(c.source));
    }
}

TEST_F(EETFormTest, HelpBoxAndEnterAsTab)
{
    form->show();
    form->SpeedButton22->click();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("information"));
    const QStringList lines = prompt.shown[0].text.split(QLatin1Char('\r'));
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0], QStringLiteral("Time of day information may be entered to the microsecond"));
    EXPECT_TRUE(lines[4].isEmpty());
    EXPECT_EQ(lines[9], QStringLiteral("                        81209.77    is equivalent to 8:12:09.77"));
    EXPECT_TRUE(lines[10].isEmpty());

    // Enter moves on as Tab does, and leaving the box accepts it.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->BibEdit[MissedRow2]->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->BibEdit[MissedRow2]);
    QTest::keyClicks(form->BibEdit[MissedRow2], QStringLiteral("22"));
    QTest::keyClick(form->BibEdit[MissedRow2], Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), form->BibEdit[MissedRow2]);
    EXPECT_EQ(Set().EETComp[2], QStringLiteral("22"));
    EXPECT_TRUE(form->isVisible());
}

}  // namespace

// "Print" hands the program's printing the set and the rows as the window
// shows them; without it installed the click is logged, never silent.
TEST_F(EETFormTest, PrintHandsOverTheShownView)
{
    FillSet(1);
    form->show();
    ASSERT_TRUE(form->SpeedButton1->isEnabled());
    form->SpeedButton1->click();
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("EET 7930 EProgramError"))) << ErrorLogText().toStdString();

    int printed = 0;
    EETWindowView seen;
    EETPrintSeam() = [&](int n, const EETWindowView& v) {
        printed = n;
        seen = v;
    };
    form->SpeedButton1->click();
    EETPrintSeam() = nullptr;
    EXPECT_EQ(printed, 3);
    EXPECT_EQ(seen.Rows[1].Bib, form->BibEdit[1]->text());
    EXPECT_EQ(TrimText(seen.Rows[MissedRow2].EET), QStringLiteral("1:01.94"));
    EXPECT_EQ(TrimText(seen.Average), QStringLiteral("+0.06"));
}
