/*
 * Drives the judges' keypad window against a halfpipe race with one rider, three judges and two
 * runs. The scoring tests append records to the shared keypad log, call the timer handler
 * themselves, and then look at the grid and the stored runs. The form's calls to the outside go to
 * stubs that are set before a form is built. Lines and runs count from 1 in the click calls and
 * the race data, but from 0 in the grid model and the run buttons.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <vector>

#include "core/ErrorLog.h"
#include "core/NotThereYet.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "scoring/windows/KeyPadForm.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class KeyPadFormTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        ResetKeyPadFormSeams();
        Race().CurrentSex = 1;
        HeaderDataType& h = Race().Sexes[1].NonComp.Header;
        h.Freestyle = true;
        h.RaceType = 1;
        h.SnowboardRounds = 1;
        h.SnowboardCurrentRound = 1;
        // With three judges a line needs scores from keypads 2, 3 and 4 before it can be accepted.
        h.SnowboardNumJudges = 3;
        h.SnowboardBestOf = 2;
        h.SnowboardNumBest = 1;
        SexType& half = Race().Sexes[1];
        half.NumberComps = 1;
        // Comps counts from 1. Keypad() files its records under this same bib, which is how they
        // find the rider.
        half.Comps[1].Bib = QStringLiteral("12");
        half.Comps[1].Name = QStringLiteral("Ann Dale");
        KeyPadFormSeams seams;
        seams.SendToDak = [this](int frame, const QString& text) { dak.emplace_back(frame, text); };
        seams.SetDakDisplayChoice = [](int) {};
        seams.RefreshKeyPadLog = [] {};
        seams.AnnouncerLeaderRows = [](const std::vector<QStringList>&) {};
        seams.ShowKeyPadLog = [this] { ++logShown; };
        SetKeyPadFormSeams(seams);
    }
    void TearDown() override
    {
        // Some stubs hold a pointer to this fixture, so they have to go before it is destroyed.
        ResetKeyPadFormSeams();
        GlobalsTest::TearDown();
    }
    static void Keypad(int keypad, const QString& score)
    {
        // An empty log has two rows, the second one blank. The first record takes the blank row's
        // place at index 1; the next one finds a stamp there and is simply appended.
        std::vector<KeyPadLogRow>& rows = KeyPadLog().Rows;
        if (rows.size() == 2 && rows[1][KeyPadStampColumn].isEmpty())
            rows.pop_back();
        rows.push_back({QStringLiteral("46000 10:00:00 am"), QString::number(keypad), QString(), QStringLiteral("12"),
                        score, QString()});
    }
    static QString Shown(const TKeyPadForm& form, int row, int column)
    {
        return form.ScoresGrid->model()->index(row, column).data().toString();
    }

    std::vector<std::pair<int, QString>> dak;
    int logShown = 0;
};

TEST_F(KeyPadFormTest, OpensOnTheChosenRunAndShowsTheGridsHeadings)
{
    TKeyPadForm form;
    EXPECT_EQ(KeyPadForm(), &form);
    // Set before show(), because the form takes the run over when it is shown: run 2 becomes
    // button id 1 and RunIndex 1.
    form.InitialRunNumber = 2;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Keypad Interface"));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 100);
    EXPECT_EQ(form.RunNumberButtons->checkedId(), 1);
    EXPECT_EQ(form.Scoring().RunIndex, 1);
    EXPECT_FALSE(form.RunNumberButtons->button(2)->isVisible()) << "best of two runs";
    EXPECT_EQ(form.RoundDescriptionLabel->text(), QStringLiteral("1 - Finals"));
    QAbstractItemModel* model = form.ScoresGrid->model();
    // Judges A to C take columns 2 to 4, which leaves column 5 without a heading.
    EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("   - C - "));
    EXPECT_EQ(model->headerData(5, Qt::Horizontal).toString(), QString()) << "three judges";
    EXPECT_EQ(form.LeaderGrid->horizontalHeaderItem(3)->text(), QStringLiteral("  Run 2"));
    EXPECT_EQ(form.LeaderGrid->horizontalHeaderItem(4)->text(), QString());
    EXPECT_FALSE(form.AnnouncerScreenButton->isEnabled());

    form.ShowKeyPadLogButton->click();
    EXPECT_EQ(logShown, 1);
    form.DakControlButton->click();
    EXPECT_TRUE(NotThereYetMessages().join(QLatin1Char('\n')).contains(QStringLiteral("TDakForm")));
    form.close();
}

TEST_F(KeyPadFormTest, ARestoredWindowKeepsTheRunTheOperatorChose)
{
    TKeyPadForm form;
    form.InitialRunNumber = 2;
    form.show();
    form.RunNumberButtons->button(0)->click();
    ASSERT_EQ(form.Scoring().RunIndex, 0);
    // Restoring shows the window a second time while InitialRunNumber is still 2. Applying it
    // again would move the operator off run 1.
    form.showMinimized();
    QCoreApplication::processEvents();
    form.showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.RunNumberButtons->checkedId(), 0);
    EXPECT_EQ(form.Scoring().RunIndex, 0);

    Keypad(2, QStringLiteral("8.5"));
    Keypad(3, QStringLiteral("9.0"));
    Keypad(4, QStringLiteral("8.0"));
    // Keypad 1 with an empty score accepts the line, so this test needs no click and no queued
    // answer.
    Keypad(1, QString());
    form.SkerrowCheckBox->setChecked(false);
    form.Timer1Timer();
    const HalfPipeScoresType& round = Race().Sexes[1].Comps[1].HalfPRound[1];
    // RunIndex 0 is Run[1]. The untouched Run[2] shows that the scores did not land in the initial
    // run.
    EXPECT_EQ(round.Run[1].Status, 1);
    EXPECT_EQ(round.Run[2].Status, 0);
    form.close();
}

TEST_F(KeyPadFormTest, TheTimerTakesTheKeypadsAndAClickAcceptsTheLine)
{
    TKeyPadForm form;
    form.InitialRunNumber = 2;
    form.SkerrowCheckBox->setChecked(false);
    form.show();
    Keypad(2, QStringLiteral("8.5"));
    Keypad(3, QStringLiteral("9.0"));
    // Called directly, so the test does not have to wait for the 100 ms timer.
    form.Timer1Timer();
    ASSERT_EQ(form.ScoresGrid->model()->rowCount(), 1);
    EXPECT_EQ(Shown(form, 0, KeyPadNameCol), QStringLiteral("Ann Dale"));
    EXPECT_EQ(Shown(form, 0, 3), QStringLiteral("  9.0"));
    // Two of the three judges have scored, so the line cannot be accepted yet.
    EXPECT_FALSE(form.ReadyForOK(1));
    EXPECT_FALSE(form.StatusClockPanel->text().isEmpty());

    Keypad(4, QStringLiteral("8.0"));
    form.Timer1Timer();
    EXPECT_TRUE(form.ReadyForOK(1));
    const QRect dakCell = form.ScoresGrid->visualRect(form.ScoresGrid->model()->index(0, KeyPadDakCol));
    // A real click on the viewport also tests the grid's signal connection, which a direct call of
    // ScoresGridClick would bypass.
    QTest::mouseClick(form.ScoresGrid->viewport(), Qt::LeftButton, {}, dakCell.center());
    EXPECT_EQ(Shown(form, 0, KeyPadDakCol), QStringLiteral("<---"));

    // Accepting by click asks first, so the answer has to be queued before the call.
    prompt.QueueAnswer(true);
    form.ScoresGridClick(1, KeyPadStatusCol);
    EXPECT_EQ(Shown(form, 0, KeyPadStatusCol), QStringLiteral("OK"));
    const JudgedRunType& run = Race().Sexes[1].Comps[1].HalfPRound[1].Run[2];
    EXPECT_EQ(run.Status, 1);
    // Scores are kept in hundredths: the 8.5 from keypad 2, the first judge, is stored as 850.
    EXPECT_EQ(run.Score[1], 850);
    EXPECT_EQ(form.LeaderGrid->item(0, 1)->text(), QStringLiteral("Ann Dale"));
    // The total is the sum of the three judges: 8.5 + 9.0 + 8.0 = 25.50.
    EXPECT_EQ(form.LeaderGrid->item(0, 5)->text(), QStringLiteral("25.50 (1)"));
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(KeyPadFormTest, CloseBoxAndEscAskFirstWhileALineIsOpen)
{
    TKeyPadForm form;
    form.show();
    // One score out of three leaves the line open, which is what makes closing ask.
    Keypad(2, QStringLiteral("8.5"));
    form.Timer1Timer();

    // No answer is queued, and the prompt then counts as refused.
    form.close();  // No
    EXPECT_EQ(prompt.Texts().back(), KeyPadTexts::CloseQuery);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.Timer1->isActive());
    QTest::keyClick(&form, Qt::Key_Escape);  // No
    // The count of two shows that Escape asked its own question and did not slip past the check
    // made for the close box.
    EXPECT_EQ(prompt.Texts().size(), 2);
    EXPECT_TRUE(form.isVisible());

    prompt.QueueAnswer(true);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // The timer stops only with a close that goes through; after a refusal it has to keep taking
    // scores.
    EXPECT_FALSE(form.Timer1->isActive());
}

}  // namespace
