/*
 * Tests how a typed digit ranks a rider in a boarder cross heat and carries the rider on to the
 * next round, first through the plain functions, then through the window that calls on them.
 * Rounds count down to the final, round 1, and a heat of 0 means the rider is in no heat of that
 * round. The fixture seeds round 3 only, so what appears in rounds 2 and 1 comes from the test or
 * the code under test. Window tests also check the grid, the prompts and the number of refreshes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "scoring/windows/AssignBXRanksForm.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// Counts the refreshes of the main window's competitor grid.
class CountingViews : public MainWindowViews {
public:
    void RefreshCompetitorGrid() override { ++refreshes; }
    int refreshes = 0;
};

// A boarder cross of three rounds: 4 riders a heat, 2 advancing, a small
// final. Round 3 has four heats; bibs 11..14 ride heat 1, 21..24 heat 2,
// 31..34 heat 3, 41..44 heat 4.
class AssignBXRanksTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        Race().CurrentSex = 1;
        HeaderDataType& h = Header();
        h.Snowboard = true;
        h.SnowboardRounds = 3;
        h.BXNumberInHeat = 4;
        h.BXNumberAdvance = 2;
        h.BXConsolationHeat = true;
        SexType& half = CurrentHalf();
        for (int heat = 1; heat <= 4; ++heat)
            for (int k = 1; k <= 4; ++k) {
                // The pre-increment fills Comps from index 1 and keeps NumberComps equal to the
                // last index in use.
                CompetitorType& c = half.Comps[++half.NumberComps];
                c.Bib = QString::number(10 * heat + k);
                c.Name = QStringLiteral("RIDER, ") + c.Bib;
                c.BXRound[3].Heat = static_cast<uint16_t>(heat);
            }
        SetMainWindowViews(&views);
    }
    HeaderDataType& Header() { return CurrentHalf().NonComp.Header; }
    CompetitorType& Rider(const QString& bib)
    {
        int index = 0;
        // ASSERT_TRUE cannot be used in a function that returns a value, so a missing bib is
        // reported without stopping the test. The returned reference points into the store, which
        // lets tests set heats and ranks through it.
        EXPECT_TRUE(FindCompetitorByBib(CurrentHalf(), bib, index)) << bib.toStdString();
        return CurrentHalf().Comps[index];
    }
    BXScoresType& Round(const QString& bib, int round) { return Rider(bib).BXRound[round]; }

    CountingViews views;
};

// ---------------------------------------------------------------- key rule

TEST_F(AssignBXRanksTest, DigitsSetTheRankAndMoveAdvancingRiders)
{
    // Heat 2 of round 3: 3 sets the rank only; 1 also puts the rider into
    // heat 1 of round 2; 9 is more than a heat holds.
    EXPECT_TRUE(AssignHeatRank(3, 2, QStringLiteral("21"), QLatin1Char('3'), true));
    EXPECT_EQ(Round("21", 3).Rank, 3);
    EXPECT_EQ(Round("21", 2), BXScoresType());
    EXPECT_TRUE(AssignHeatRank(3, 2, QStringLiteral("22"), QLatin1Char('1'), true));
    EXPECT_EQ(Round("22", 3).Rank, 1);
    // With 2 of 4 advancing, two heats fill one: heats 1 and 2 feed heat 1, heats 3 and 4 feed
    // heat 2. The rank there stays 0 until that heat is ranked itself.
    EXPECT_EQ(Round("22", 2).Heat, 1);
    EXPECT_EQ(Round("22", 2).Rank, 0);
    EXPECT_FALSE(AssignHeatRank(3, 2, QStringLiteral("23"), QLatin1Char('9'), true));
    EXPECT_EQ(Round("23", 3).Rank, 0);

    // Heats 3 and 4 feed heat 2 of the next round.
    EXPECT_TRUE(AssignHeatRank(3, 4, QStringLiteral("42"), QLatin1Char('2'), true));
    EXPECT_EQ(Round("42", 2).Heat, 2);
    // Without "Move top" only the rank is set.
    EXPECT_TRUE(AssignHeatRank(3, 3, QStringLiteral("31"), QLatin1Char('1'), false));
    EXPECT_EQ(Round("31", 3).Rank, 1);
    EXPECT_EQ(Round("31", 2).Heat, 0);
    // A rank in the final round moves nobody.
    EXPECT_TRUE(AssignHeatRank(1, 1, QStringLiteral("11"), QLatin1Char('1'), true));
    EXPECT_EQ(Round("11", 1).Rank, 1);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(AssignBXRanksTest, SemiFinalRanksFillTheBigAndTheSmallFinal)
{
    Round("11", 2).Heat = 1;
    Round("12", 2).Heat = 1;
    Round("13", 2).Heat = 1;
    EXPECT_TRUE(AssignHeatRank(2, 1, QStringLiteral("11"), QLatin1Char('1'), true));
    EXPECT_TRUE(AssignHeatRank(2, 1, QStringLiteral("12"), QLatin1Char('3'), true));
    EXPECT_TRUE(AssignHeatRank(2, 1, QStringLiteral("13"), QLatin1Char('4'), true));
    // From round 2, ranks 1 and 2 lead to heat 1 of round 1, the big final. With BXConsolationHeat
    // set, ranks 3 and 4 lead to heat 2, the small one.
    EXPECT_EQ(Round("11", 1).Heat, 1);
    EXPECT_EQ(Round("12", 1).Heat, 2);
    EXPECT_EQ(Round("13", 1).Heat, 2);

    // From the small final to the big final and back.
    EXPECT_TRUE(AssignHeatRank(2, 1, QStringLiteral("12"), QLatin1Char('2'), true));
    // A corrected rank moves the rider across at once, which is possible because the final has not
    // ranked 12 yet.
    EXPECT_EQ(Round("12", 1).Heat, 1);
    EXPECT_TRUE(AssignHeatRank(2, 1, QStringLiteral("12"), QLatin1Char('3'), true));
    EXPECT_EQ(Round("12", 1).Heat, 2);
    // Rank 0 takes the rider out of the small final again.
    EXPECT_TRUE(AssignHeatRank(2, 1, QStringLiteral("13"), QLatin1Char('0'), true));
    EXPECT_EQ(Round("13", 2).Rank, 0);
    EXPECT_EQ(Round("13", 1).Heat, 0);

    // Without a small final ranks 3 and 4 go nowhere.
    Header().BXConsolationHeat = false;
    Round("14", 2).Heat = 1;
    // The rank itself is still accepted, hence true; just the move is left out.
    EXPECT_TRUE(AssignHeatRank(2, 1, QStringLiteral("14"), QLatin1Char('3'), true));
    EXPECT_EQ(Round("14", 1).Heat, 0);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(AssignBXRanksTest, LoweringARankTakesTheRiderOutOfTheNextHeat)
{
    EXPECT_TRUE(AssignHeatRank(3, 2, QStringLiteral("21"), QLatin1Char('1'), true));
    EXPECT_EQ(Round("21", 2).Heat, 1);
    EXPECT_TRUE(AssignHeatRank(3, 2, QStringLiteral("21"), QLatin1Char('3'), true));
    EXPECT_EQ(Round("21", 3).Rank, 3);
    // Rank 1 had put the rider into heat 1. Rank 3 is not among the two that advance, so the heat
    // goes back to 0.
    EXPECT_EQ(Round("21", 2).Heat, 0);

    // Once the next heat has ranked the rider, the rider stays there.
    EXPECT_TRUE(AssignHeatRank(3, 2, QStringLiteral("22"), QLatin1Char('2'), true));
    // Stands for a next heat that already has a result, which would be lost if the lower rank took
    // the rider out.
    Round("22", 2).Rank = 4;
    EXPECT_TRUE(AssignHeatRank(3, 2, QStringLiteral("22"), QLatin1Char('4'), true));
    EXPECT_EQ(Round("22", 2).Heat, 1);

    // A rider added to the next heat by hand, not by an advancing rank here,
    // stays too.
    Round("23", 2).Heat = 2;
    // Rider 23 had rank 0 in this heat, so no advancing rank is withdrawn. Heat 2 is not the one
    // this heat feeds either; that is heat 1.
    EXPECT_TRUE(AssignHeatRank(3, 2, QStringLiteral("23"), QLatin1Char('4'), true));
    EXPECT_EQ(Round("23", 2).Heat, 2);
    // As does one whom the rank put into a heat before "Move top" was
    // switched off.
    EXPECT_TRUE(AssignHeatRank(3, 2, QStringLiteral("24"), QLatin1Char('1'), true));
    // With the last argument false the next round is left alone in both directions: the rank
    // becomes 3 and the place in heat 1 remains.
    EXPECT_TRUE(AssignHeatRank(3, 2, QStringLiteral("24"), QLatin1Char('3'), false));
    EXPECT_EQ(Round("24", 2).Heat, 1);
}

TEST_F(AssignBXRanksTest, OnlyDigitsAreTaken)
{
    ASSERT_TRUE(AssignHeatRank(3, 1, QStringLiteral("11"), QLatin1Char('2'), true));
    // A copy, not a reference, so that it keeps the state to compare with.
    const CompetitorType before = Rider("11");
    // Enter, letters, Backspace, blanks and digits of other scripts never
    // clear a rank.
    for (QChar key : {QChar(u'\r'), QChar(u'a'), QChar(u'X'), QChar(u'\b'), QChar(u' '), QChar(u'-'), QChar(0x0663)}) {
        // U+0663 counts as a digit for QChar::isDigit(), so the key rule has to compare with '0'
        // to '9' themselves.
        EXPECT_FALSE(AssignHeatRank(3, 1, QStringLiteral("11"), key, true)) << int(key.unicode());
        EXPECT_EQ(Rider("11"), before);
    }
    EXPECT_FALSE(AssignHeatRank(3, 1, QStringLiteral("99"), QLatin1Char('1'), true));
    EXPECT_FALSE(AssignHeatRank(3, 1, QString(), QLatin1Char('1'), true));
    // A digit stamps the rider changed.
    EXPECT_TRUE(AssignHeatRank(3, 1, QStringLiteral("11"), QLatin1Char('2'), true));
    // The rank was 2 already, yet typing 2 again raises the stamp: it follows the accepted key,
    // not a change of value.
    EXPECT_GT(Rider("11").ChangeStamp, before.ChangeStamp);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(AssignBXRanksTest, FewerRidersInAHeatThanAdvanceAreRefused)
{
    // The arguments are riders in a heat and riders advancing. The second must lie between 0 and
    // the first, both ends allowed, so 2 of 2 and 0 of 0 pass.
    EXPECT_TRUE(BXHeatSettingsValid(4, 2));
    EXPECT_TRUE(BXHeatSettingsValid(2, 2));
    EXPECT_TRUE(BXHeatSettingsValid(6, 0));
    EXPECT_TRUE(BXHeatSettingsValid(0, 0));
    EXPECT_FALSE(BXHeatSettingsValid(2, 3));
    EXPECT_FALSE(BXHeatSettingsValid(0, 1));
    EXPECT_FALSE(BXHeatSettingsValid(-4, -2));
    EXPECT_FALSE(BXHeatSettingsValid(4, -1));

    Header().BXNumberInHeat = 2;
    Header().BXNumberAdvance = 3;
    // 0 means no next heat. With the fixture's settings, rank 1 in heat 2 of round 3 leads to heat
    // 1.
    EXPECT_EQ(NextRoundHeat(Header(), 3, 2, 1), 0);
    const CompetitorType before = Rider("21");
    EXPECT_FALSE(AssignHeatRank(3, 2, QStringLiteral("21"), QLatin1Char('1'), true));
    EXPECT_EQ(Rider("21"), before);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(AssignBXRanksTest, AddCompetitorToHeat)
{
    // An earlier heat and rank in round 2, so the test shows that adding the rider replaces the
    // heat and clears the rank.
    Round("44", 2) = {2, 3};
    EXPECT_TRUE(AddCompetitorToHeat(2, 1, QStringLiteral("44")));
    EXPECT_EQ(Round("44", 2).Heat, 1);
    EXPECT_EQ(Round("44", 2).Rank, 0);
    EXPECT_GT(Rider("44").ChangeStamp, 0);
    EXPECT_FALSE(AddCompetitorToHeat(2, 1, QStringLiteral("X9")));
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("Unable to find bib 'X9'")});
}

// ---------------------------------------------------------------- window

TEST_F(AssignBXRanksTest, WindowShowsAHeatAndTakesTypedRanks)
{
    // Must exist and be in place before the form is shown, because the expected position is
    // relative to it: 20 + 490 = 510 and 30 + 100 = 130.
    auto mainWindow = std::make_unique<QWidget>();
    mainWindow->setObjectName(QStringLiteral("MainForm"));
    mainWindow->move(20, 30);
    auto form = std::make_unique<TAssignBXRanksForm>();
    EXPECT_EQ(AssignBXRanksForm(), form.get());
    EXPECT_TRUE(form->windowFlags() & Qt::Tool);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form->MoveTopCheckBox->text(), QStringLiteral("Move top n to next round"));
    EXPECT_TRUE(form->MoveTopCheckBox->isChecked());

    form->RoundNumber = 3;
    // A leftover value: showing the form must go back to heat 1 but keep the round.
    form->CurrentHeat = 4;
    form->show();
    EXPECT_EQ(form->pos(), QPoint(510, 130));
    EXPECT_EQ(form->CurrentHeat, 1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Assign BX Ranks, Round 3, Heat 1"));
    EXPECT_EQ(form->MoveTopCheckBox->text(), QStringLiteral("Move top 2 to next round"));
    QTableWidget* grid = form->RankGrid;
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->columnWidth(0), 40);
    EXPECT_EQ(grid->columnWidth(1), 150);
    EXPECT_EQ(grid->columnWidth(2), 40);
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Rank"));
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("12"));
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("RIDER, 12"));
    EXPECT_EQ(grid->item(1, 2)->text(), QString());
    EXPECT_FALSE(grid->item(1, 0)->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(grid->item(1, 2)->flags() & Qt::ItemIsSelectable);
    // The current cell starts in the Rank column of the first row, so a typed digit reaches rider
    // 11 without a click.
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), 2);
    EXPECT_FALSE(form->PreviousHeatButton->isEnabled());
    EXPECT_TRUE(form->NextHeatButton->isEnabled());

    // A digit is stored, shown and the main grid refreshed; Enter and a
    // letter leave the rank.
    QTest::keyClick(grid, Qt::Key_1);
    EXPECT_EQ(Round("11", 3).Rank, 1);
    EXPECT_EQ(Round("11", 2).Heat, 1);
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("1"));
    EXPECT_EQ(views.refreshes, 1);
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_A);
    EXPECT_EQ(Round("11", 3).Rank, 1);
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("1"));
    EXPECT_TRUE(form->isVisible());

    grid->setCurrentCell(2, 2);
    QTest::keyClick(grid, Qt::Key_4);
    EXPECT_EQ(Round("13", 3).Rank, 4);
    EXPECT_EQ(grid->item(2, 2)->text(), QStringLiteral("4"));

    // Through the heats.
    for (int heat = 2; heat <= 4; ++heat) {
        form->NextHeatButton->click();
        EXPECT_EQ(form->CurrentHeat, heat);
        EXPECT_EQ(grid->item(0, 0)->text(), QString::number(10 * heat + 1));
    }
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Assign BX Ranks, Round 3, Heat 4"));
    EXPECT_FALSE(form->NextHeatButton->isEnabled());
    EXPECT_TRUE(form->PreviousHeatButton->isEnabled());
    form->PreviousHeatButton->click();
    EXPECT_EQ(form->CurrentHeat, 3);

    // Round 2, heat 1 now holds the rider that advanced.
    form->hide();
    form->RoundNumber = 2;
    form->show();
    // Rider 13 with rank 4 did not advance, so 11 is alone here. The form takes up the new round
    // when it is shown again.
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("11"));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(AssignBXRanksTest, WindowOfAnEmptyHeatAndOfAFreeskiRace)
{
    Header().Freestyle = true;
    TAssignBXRanksForm form;
    form.RoundNumber = 1;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Assign SX Ranks, Round 1, Heat 1"));
    // A heat without riders still has one blank row. Its Rank cell cannot be selected, and the 1
    // typed below causes no refresh.
    ASSERT_EQ(form.RankGrid->rowCount(), 1);
    EXPECT_EQ(form.RankGrid->item(0, 0)->text(), QString());
    EXPECT_FALSE(form.RankGrid->item(0, 2)->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(form.NextHeatButton->isEnabled());  // the small final
    QTest::keyClick(form.RankGrid, Qt::Key_1);
    EXPECT_EQ(views.refreshes, 0);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(AssignBXRanksTest, WindowWarnsOfRefusedHeatSettings)
{
    TAssignBXRanksForm form;
    form.RoundNumber = 3;
    form.show();
    // Changed after the form is shown, so the check has to happen when the key is typed and not
    // just on opening. 5 advancing from a heat of 4 breaks the rule.
    Header().BXNumberAdvance = 5;
    QTest::keyClick(form.RankGrid, Qt::Key_1);
    EXPECT_EQ(Round("11", 3).Rank, 0);
    EXPECT_EQ(prompt.Texts(), QStringList{HeatSettingsRefusedText});
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(AssignBXRanksTest, WindowAddsACompetitorToTheHeat)
{
    TAssignBXRanksForm form;
    form.RoundNumber = 2;
    form.show();
    // Must be called before the click. The click opens a modal dialog and does not return until it
    // closes, so the zero timer fires inside the dialog's event loop and answers it from there.
    auto answer = [](const QString& text) {
        QTimer::singleShot(0, [text] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Add to heat"));
            EXPECT_EQ(box->labelText(), QStringLiteral("Bib to add to heat"));
            box->setTextValue(text);
            box->accept();
        });
    };
    answer(QStringLiteral("32"));
    form.AddCompButton->click();
    ASSERT_EQ(form.RankGrid->rowCount(), 1);
    EXPECT_EQ(form.RankGrid->item(0, 0)->text(), QStringLiteral("32"));
    // Adding by hand does not follow the feeding rule: 32 rides heat 3, which feeds heat 2, but
    // lands in heat 1, the one on show.
    EXPECT_EQ(Round("32", 2).Heat, 1);

    answer(QStringLiteral("77"));
    form.AddCompButton->click();
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("Unable to find bib '77'")});
    // The failed add leaves 32 as the only rider in the grid.
    EXPECT_EQ(form.RankGrid->rowCount(), 1);
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
