/*
 * Drives the race header's sheets of a real TMainForm and checks both the widgets and the race
 * record behind them. A test usually fills the record through H() or NC(), calls Show() to bring
 * it to the screen, then changes a widget and, for fields that act on losing the focus, calls
 * Leave(). The record, the defaults and the error log are globals shared with the window, and
 * message boxes are collected in prompt instead of being answered by a user. Except in the last
 * fixture the window is never shown, so focus events are sent by hand.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <memory>

#include "app/HeaderSheets.h"
#include "app/MainForm.h"
#include "app/logic/HeaderRules.h"
#include "core/CoreHooks.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Paths.h"
#include "core/RaceFileState.h"
#include "core/RaceStore.h"
#include "scoring/ParaClasses.h"
#include "tests/support/GlobalsFixture.h"

namespace {

const QString Sport = QStringLiteral("SportGroup");
const QString Event = QStringLiteral("RaceTypeGroup");

class HeaderHandlersTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // Set before the window is built; tests of the women's half change it to 2 before they
        // fill the record, because CurrentHalf() is asked again on each use.
        Race().CurrentSex = 1;
        form = std::make_unique<TMainForm>();
    }
    void TearDown() override
    {
        // The window goes first, while the globals it works on are still set up.
        form.reset();
        GlobalsTest::TearDown();
    }

    static NonCompType& NC() { return CurrentHalf().NonComp; }
    static HeaderDataType& H() { return NC().Header; }

    template <typename T = QWidget>
    T* W(const char* name) const
    {
        // The name is the widget's object name and T must fit its class, otherwise findChild gives
        // null. The expectation reports the name but does not stop the test, so the caller still
        // gets the null pointer.
        T* w = form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The sheets from the record, as after loading a race: the radio groups
    // follow the header.
    void Show()
    {
        // The loading flag is up only while the sheets are filled. The discipline is first set to
        // -1, no choice, so that whatever the header holds counts as a change.
        SetLoadingRace(true);
        form->SetRadioGroupIndex(Sport, -1);
        form->HeaderToScreen(NC());
        SetLoadingRace(false);
    }

    // The field loses the focus to another field of the window.
    static void Leave(QWidget* w)
    {
        // sendEvent delivers at once, so the field's handler has finished when this returns. No
        // other widget receives the focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }

    static void Choose(QComboBox* combo, const QString& text)
    {
        const int i = combo->findText(text);
        // A fatal check in a helper ends only the helper: the test itself runs on with the old
        // choice.
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
    }

    // Events are compared by caption because an index means different things per discipline:
    // Slalom is item 1 for alpine but item 0 for snowboard.
    QString EventText() const
    {
        auto* events = W<TRadioGroup>("RaceTypeGroup");
        return events->ItemText(events->ItemIndex());
    }

    // Counts since the test began or last cleared prompt.shown, so a second box of the same kind
    // gives 2.
    int Boxes(const QString& kind) const
    {
        int n = 0;
        for (const auto& s : prompt.shown)
            n += s.kind == kind;
        return n;
    }

    CompetitorType& Add(const QString& team, const QString& paraClass = QString())
    {
        SexType& half = CurrentHalf();
        // Competitors are numbered from 1: the count is raised first, so the first one added sits
        // in Comps[1] with bib 1 and slot 0 is not used.
        CompetitorType& c = half.Comps[++half.NumberComps];
        c.Bib = QString::number(half.NumberComps);
        c.Team = team;
        c.ParaClass = paraClass;
        return c;
    }

    std::unique_ptr<TMainForm> form;
};

// ---------------------------------------------------------------- discipline and event cascades

TEST_F(HeaderHandlersTest, AlpineToMastersKeepsTheEventToSnowboardStartsAtItemZero)
{
    // For these alpine events the race type is the item index plus one: type 3 is item 2, Giant
    // Slalom.
    H().RaceType = 3;
    H().NumRuns = 2;
    Show();
    ASSERT_EQ(EventText(), QStringLiteral("Giant Slalom"));

    form->SetRadioGroupIndex(Sport, MastersSport);
    EXPECT_EQ(EventText(), QStringLiteral("Giant Slalom"));
    EXPECT_TRUE(H().Masters);
    EXPECT_EQ(H().RaceType, 3);

    form->SetRadioGroupIndex(Sport, AlpineSport);
    EXPECT_EQ(EventText(), QStringLiteral("Giant Slalom"));
    EXPECT_FALSE(H().Masters);

    // Snowboard has its own list of events, so Giant Slalom is not carried over: item 0, Slalom,
    // is chosen and stored as race type 1.
    form->SetRadioGroupIndex(Sport, SnowboardSport);
    EXPECT_EQ(EventText(), QStringLiteral("Slalom"));
    EXPECT_TRUE(H().Snowboard);
    EXPECT_EQ(H().RaceType, 1);
    EXPECT_EQ(ShownEventIndex(), 0);
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(HeaderHandlersTest, MastersInTheWomensHalfIsRefusedOnceAndTheCascadeEnds)
{
    Race().CurrentSex = 2;
    H().RaceType = 3;
    H().NumRuns = 2;
    Show();

    form->SetRadioGroupIndex(Sport, MastersSport);
    // Putting the group back to alpine is itself a change of discipline; exactly one warning shows
    // that this does not start the refusal again.
    ASSERT_EQ(Boxes(QStringLiteral("warning")), 1);
    EXPECT_EQ(prompt.shown.front().text, MastersForWomenText());
    EXPECT_EQ(form->RadioGroupIndex(Sport), AlpineSport);
    EXPECT_FALSE(H().Masters);
    // Back to the header's discipline, with the event it had.
    EXPECT_EQ(EventText(), QStringLiteral("Giant Slalom"));
    EXPECT_EQ(H().RaceType, 3);
}

TEST_F(HeaderHandlersTest, RefusedDisciplineGoesBackToTheHeadersOwn)
{
    Race().CurrentSex = 2;
    // The way back must come from the header: a fixed return to alpine would pass the test above
    // but fail here.
    H().Snowboard = true;
    H().RaceType = 2;
    Show();
    form->SetRadioGroupIndex(Sport, MastersSport);
    EXPECT_EQ(Boxes(QStringLiteral("warning")), 1);
    EXPECT_EQ(form->RadioGroupIndex(Sport), SnowboardSport);
    EXPECT_TRUE(H().Snowboard);
}

TEST_F(HeaderHandlersTest, EventChosenWhileUnregisteredNamesTheLiveResultsRaceType)
{
    H().RaceType = 1;
    Show();
    form->SetRadioGroupIndex(Event, 1);
    EXPECT_EQ(W<QComboBox>("RTRaceTypeCombo")->currentText(), QStringLiteral("Slalom"));
    EXPECT_EQ(NC().RTData.RTRaceType, QStringLiteral("Slalom"));
    EXPECT_EQ(H().RaceType, 2);

    // A race ID other than zero counts as registered. The header still moves on to type 3, but the
    // live results keep Slalom.
    NC().RTData.RTRaceID = 77;
    form->SetRadioGroupIndex(Event, 2);
    EXPECT_EQ(W<QComboBox>("RTRaceTypeCombo")->currentText(), QStringLiteral("Slalom"));
    EXPECT_EQ(H().RaceType, 3);
}

TEST_F(HeaderHandlersTest, TelemarkAndParaBoxesStoreAndEnd)
{
    Show();
    W<QCheckBox>("TelemarkCheckBox")->setChecked(true);
    EXPECT_TRUE(H().TelemarkEvent);
    W<QCheckBox>("ParaEventCheckBox")->setChecked(true);
    EXPECT_TRUE(H().ParaEvent);
    EXPECT_EQ(W<QLineEdit>("FISCodeEdit")->maxLength(), 6);
    W<QCheckBox>("ParaEventCheckBox")->setChecked(false);
    EXPECT_FALSE(H().ParaEvent);
    EXPECT_EQ(W<QLineEdit>("FISCodeEdit")->maxLength(), 6);  // not set back
}

TEST_F(HeaderHandlersTest, ThreeRunSlalomWithTelemarkIsRefusedAndNothingChanges)
{
    H().TelemarkEvent = true;
    H().RaceName = QStringLiteral("Old");
    Show();
    W<QLineEdit>("Edit3")->setText(QStringLiteral("New"));
    // Copied after the edit, so anything that typing itself changes is already in it. The refused
    // event must then write nothing more to the record.
    const NonCompType before = NC();
    form->SetRadioGroupIndex(Event, 12);
    EXPECT_GE(Boxes(QStringLiteral("error")), 1);
    EXPECT_TRUE(NC() == before);
}

TEST_F(HeaderHandlersTest, ParaRaceGetsItsPointsListFolder)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // The folder starts out empty and is deleted with the QTemporaryDir, so the Para folder found
    // below can only come from checking the box.
    AssignDataPath(data.path());
    Show();
    W<QCheckBox>("ParaEventCheckBox")->setChecked(true);
    EXPECT_TRUE(QDir(JoinPath(DataPath(), QStringLiteral("Points Lists/Para"))).exists());
}

TEST_F(HeaderHandlersTest, CombinedEventsStoreAndLayTheCourseOut)
{
    H().RaceType = 5;
    H().NumRuns = 1;
    H().SCEventOne = QStringLiteral("Downhill");
    Show();
    ASSERT_EQ(EventText(), QStringLiteral("Alpine Combined"));
    // isHidden() tells whether the widget itself was hidden. isVisible() would be no use, being
    // false for every child of a window that is not shown.
    EXPECT_FALSE(W("Edit27")->isHidden());
    Choose(W<QComboBox>("SCEvent1Combo"), QStringLiteral("Slalom"));
    EXPECT_EQ(H().SCEventOne, QStringLiteral("Slalom"));
    EXPECT_TRUE(W("Edit27")->isHidden());
}

// ---------------------------------------------------------------- para factors

const ParaDataType& ParaRow(const char* cls)
{
    // The name must match exactly, so the table is asked for LW2 although the competitor below
    // carries LW 2 with a blank. An unknown class throws, which fails the calling test.
    for (const ParaDataType& row : ParaClasses())
        if (row.ParaClass == QLatin1String(cls))
            return row;
    throw ERangeError("no such class");
}

TEST_F(HeaderHandlersTest, ParaFactorsFollowAUsersClickOnTheEventOnly)
{
    H().ParaEvent = true;
    H().RaceType = 2;
    H().NumRuns = 2;
    Add(QStringLiteral("CAN"), QStringLiteral("LW 2"));
    Show();
    ASSERT_EQ(EventText(), QStringLiteral("Slalom"));

    // Chosen by code: no refresh.
    form->SetRadioGroupIndex(Event, 2);
    EXPECT_EQ(CurrentHalf().Comps[1].ParaFactor, 0);
    EXPECT_TRUE(prompt.shown.empty());

    // Stands in for the user's click: with the flag set, the same call that did nothing to the
    // factors above now refreshes them.
    form->EventGroupFocused = true;
    form->SetRadioGroupIndex(Event, 0);  // Downhill
    // Downhill takes Factors[4] of the class row. The competitor's LW 2 must find the row LW2 for
    // this to hold.
    EXPECT_EQ(CurrentHalf().Comps[1].ParaFactor, ParaRow("LW2").Factors[4]);
    ASSERT_EQ(prompt.Texts(), QStringList{ParaFactorsUpdatedText()});

    // A value that no refresh would give, to show that the factor is left alone and not set again
    // or cleared.
    CurrentHalf().Comps[1].ParaFactor = 1234;
    form->SetRadioGroupIndex(Event, 7);  // Alpine Combined: no factor, still the box
    EXPECT_EQ(CurrentHalf().Comps[1].ParaFactor, 1234);
    EXPECT_EQ(Boxes(QStringLiteral("information")), 2);
}

// ---------------------------------------------------------------- rounds and best-of

TEST_F(HeaderHandlersTest, FewerRoundsBringTheCurrentRoundToTheLast)
{
    H().Snowboard = true;
    H().RaceType = 4;  // HalfPipe
    H().SnowboardRounds = 3;
    H().SnowboardCurrentRound = 3;
    Show();
    auto* rounds = W<QComboBox>("NumberRoundsCombo");
    auto* current = W<QComboBox>("CurrentRoundCombo");
    ASSERT_EQ(current->currentText(), QStringLiteral("3 - Quarter-Finals"));

    // Rounds count down to the finals, which are round 1. With only 2 rounds left the current
    // round 3 is out of range and comes down to 2.
    Choose(rounds, QStringLiteral("2 - Semi-F/Finals only"));
    Leave(rounds);
    EXPECT_EQ(current->currentText(), QStringLiteral("2 - Semi-Finals"));
    EXPECT_EQ(H().SnowboardRounds, 2);
    EXPECT_EQ(H().SnowboardCurrentRound, 2);

    // Round 1 lies within the 2 rounds, so it is stored as chosen.
    Choose(current, QStringLiteral("1 - Finals"));
    Leave(current);
    EXPECT_EQ(H().SnowboardCurrentRound, 1);
}

TEST_F(HeaderHandlersTest, BestOfIsCheckedForJudgedEventsOnly)
{
    H().Snowboard = true;
    H().RaceType = 4;  // HalfPipe
    H().SnowboardBestOf = 2;
    H().SnowboardNumBest = 1;
    Show();
    auto* best = W<QComboBox>("ScoreBestCombo");
    // The best 3 of 2 runs cannot be scored, so on leaving the field 3 is cut to SnowboardBestOf,
    // 2.
    best->setCurrentText(QStringLiteral("3"));
    Leave(best);
    EXPECT_EQ(best->currentText(), QStringLiteral("2"));
    EXPECT_EQ(H().SnowboardNumBest, 2);
}

TEST_F(HeaderHandlersTest, CrossEventAdvancingIsNotChecked)
{
    H().Snowboard = true;
    H().RaceType = 5;  // Snowboardcross
    H().BXNumberInHeat = 8;
    H().BXNumberAdvance = 2;
    H().SnowboardBestOf = 2;
    Show();
    auto* best = W<QComboBox>("ScoreBestCombo");
    // For a cross event the same box holds how many advance from a heat. The 4 is above
    // SnowboardBestOf, yet it stays and goes to BXNumberAdvance.
    best->setCurrentText(QStringLiteral("4"));
    Leave(best);
    EXPECT_EQ(best->currentText(), QStringLiteral("4"));
    EXPECT_EQ(H().BXNumberAdvance, 4);
}

TEST_F(HeaderHandlersTest, ParallelQualifyingSetsTheSnowboardRuns)
{
    H().Snowboard = true;
    H().RaceType = 6;  // PGS \ PSL
    H().NumRuns = 2;
    H().PGSHowQualify = 1;
    Show();
    // Item 0 qualifies on one run and item 1 on two, and the header's run count follows the choice
    // both ways.
    form->SetRadioGroupIndex(QStringLiteral("PGSQualifyingRadio"), 0);
    EXPECT_EQ(H().PGSHowQualify, 0);
    EXPECT_EQ(H().NumRuns, 1);
    form->SetRadioGroupIndex(QStringLiteral("PGSQualifyingRadio"), 1);
    EXPECT_EQ(H().NumRuns, 2);
}

// Only the dual course screen can exist here, and only when a test sets dual. An existing screen
// also counts as showing, and each request to bring it to the front is counted.
class FakeTimingScreens : public TimingScreenQuery {
public:
    bool Exists(TimingScreen s) const override { return s == TimingScreen::DualCourse && dual; }
    bool Showing(TimingScreen s) const override { return Exists(s); }
    void BringToFront(TimingScreen s) override { broughtToFront += s == TimingScreen::DualCourse; }
    int SingleCourseRunNumber() const override { return 0; }
    bool dual = false;
    int broughtToFront = 0;
};

TEST_F(HeaderHandlersTest, DualQualifierGuards)
{
    FakeTimingScreens screens;
    // The pointer is to a local object, while the window lives until TearDown. It must therefore
    // be taken back before the test body ends.
    SetTimingScreens(&screens);
    Show();
    form->PGSDualQualifier1Click();
    EXPECT_EQ(prompt.Texts(), QStringList{NoCompetitorsToTimeText()});

    // Texts() lists each box since the last clearing, so the first message has to go before the
    // second is compared.
    prompt.shown.clear();
    Add(QStringLiteral("CAN"));
    screens.dual = true;
    form->PGSDualQualifier1Click();
    EXPECT_EQ(prompt.Texts(), QStringList{AlreadyTimingText()});
    EXPECT_EQ(screens.broughtToFront, 1);
    SetTimingScreens(nullptr);
}

// ---------------------------------------------------------------- field conversions

TEST_F(HeaderHandlersTest, FeetBecomeMetresWithTheVerticalDrop)
{
    Show();
    auto* start = W<QLineEdit>("Edit11");
    auto* finish = W<QLineEdit>("Edit12");
    // 5000 feet times 0.3048 is 1524 metres; the F is what asks for the conversion.
    start->setText(QStringLiteral("5000F"));
    Leave(start);
    EXPECT_EQ(start->text(), QStringLiteral("1524"));
    EXPECT_EQ(H().StartElev, 1524);
    // Without an F the number is already metres. The drop is start less finish: 1524 - 1000 = 524.
    finish->setText(QStringLiteral("1000"));
    Leave(finish);
    EXPECT_EQ(W<QLabel>("Label68")->text(), QStringLiteral("524"));
    finish->setText(QStringLiteral("5000f"));
    Leave(finish);
    EXPECT_EQ(H().FinishElev, 1524);
    EXPECT_EQ(W<QLabel>("Label68")->text(), QString());  // no drop: empty

    auto* xc = W<QLineEdit>("XCHDEdit");
    // 3281 feet is 1000.05 metres, shown as a whole 1000.
    xc->setText(QStringLiteral("3281f"));
    Leave(xc);
    EXPECT_EQ(xc->text(), QStringLiteral("1000"));
}

TEST_F(HeaderHandlersTest, AnOversizedNumberIsBroughtBackAndLaterFieldsStillStore)
{
    Show();
    auto* start = W<QLineEdit>("Edit11");
    // Too large for a 32-bit int, whose highest value is 2147483647, so it comes back as 0.
    start->setText(QStringLiteral("99999999999"));
    // Edit4 is never left itself. Its text reaches the record when Edit11 is left, which shows
    // that the bad number does not cut the storing short.
    W<QLineEdit>("Edit4")->setText(QStringLiteral("Upper Run"));
    Leave(start);
    EXPECT_EQ(start->text(), QStringLiteral("0"));
    EXPECT_EQ(H().StartElev, 0);
    EXPECT_EQ(H().RaceLocation, QStringLiteral("Upper Run"));
}

TEST_F(HeaderHandlersTest, HalfpipeSizesAndTemperatures)
{
    Show();
    auto* length = W<QLineEdit>("Edit66");
    // 500 feet is 152.4 metres. The field shows two decimals and the record keeps hundredths of a
    // metre, so 15240.
    length->setText(QStringLiteral("500F"));
    Leave(length);
    EXPECT_EQ(length->text(), QStringLiteral("152.40"));
    EXPECT_EQ(H().HalfPLength, 15240);

    auto* temp = W<QLineEdit>("Edit47");
    // The digits alone change nothing; the F completes the entry and (50 - 32) * 5 / 9 gives 10.
    QTest::keyClicks(temp, QStringLiteral("50F"));
    EXPECT_EQ(temp->text(), QStringLiteral("10"));  // at once, before leaving
    // Below zero works the same way: (-4 - 32) * 5 / 9 = -20.
    temp->setText(QStringLiteral("-4F"));
    EXPECT_EQ(temp->text(), QStringLiteral("-20"));
    temp->setText(QStringLiteral("32"));
    EXPECT_EQ(temp->text(), QStringLiteral("32"));
}

TEST_F(HeaderHandlersTest, CapitalsTrimAndRememberedLists)
{
    Defaults().Options.AutoCapitalize = true;
    Show();
    auto* code = W<QLineEdit>("Edit7");
    // The code is both trimmed and put in capitals, while the race name further down gets capitals
    // but keeps its leading blank.
    code->setText(QStringLiteral("  nat11.5015 "));
    Leave(code);
    EXPECT_EQ(H().USSARaceCode, QStringLiteral("NAT11.5015"));
    auto* name = W<QLineEdit>("Edit3");
    name->setText(QStringLiteral(" spring cup"));
    Leave(name);
    EXPECT_EQ(H().RaceName, QStringLiteral(" SPRING CUP"));
}

// ---------------------------------------------------------------- side effects

TEST_F(HeaderHandlersTest, LiveResultsFieldsFollowWhileUnregistered)
{
    Show();
    W<QLineEdit>("Edit3")->setText(QStringLiteral("Winter Cup"));
    EXPECT_EQ(W<QLineEdit>("RTRaceNameEdit")->text(), QStringLiteral("Winter Cup"));
    QTest::keyClicks(W<QComboBox>("ComboBox25"), QStringLiteral("Hill"));
    EXPECT_EQ(W<QLineEdit>("RTResortEdit")->text(), QStringLiteral("H"));  // an empty field takes it once

    // Once the race has an ID, the live results name no longer follows the header's.
    NC().RTData.RTRaceID = 5;
    W<QLineEdit>("Edit3")->setText(QStringLiteral("Other"));
    EXPECT_EQ(W<QLineEdit>("RTRaceNameEdit")->text(), QStringLiteral("Winter Cup"));
}

TEST_F(HeaderHandlersTest, AbbreviationCaptionsAndTheNationalLevel)
{
    // With the national level chosen, its entry in the level list is named after the abbreviation.
    // A new abbreviation must therefore rename the entry, the captions and the grid's column
    // heading together.
    H().RaceLevel = QLatin1Char('U');
    Show();
    W<QLineEdit>("Edit44")->setText(QStringLiteral("ACA"));
    EXPECT_EQ(W<QComboBox>("ComboBox20")->currentText(), QStringLiteral("ACA"));
    EXPECT_EQ(W<QLabel>("Label54")->text(), QStringLiteral("ACA Code"));
    EXPECT_EQ(W<QLabel>("Label121")->text(), QStringLiteral("ACA Number"));
    EXPECT_EQ(form->CompGrid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("ACA/FIS#"));

    // Lower case is accepted for the country: aus brings the adder field up and USA takes it away.
    W<QLineEdit>("Edit45")->setText(QStringLiteral("aus"));
    EXPECT_FALSE(W("SSAAdderEdit")->isHidden());
    W<QLineEdit>("Edit45")->setText(QStringLiteral("USA"));
    EXPECT_TRUE(W("SSAAdderEdit")->isHidden());
}

TEST_F(HeaderHandlersTest, ANonNationalLevelChecksScored)
{
    Show();
    auto* level = W<QComboBox>("ComboBox20");
    auto* scored = W<QCheckBox>("ScoredCheckBox");
    // Unchecked first, so that the two levels can be told apart: the national one leaves the box
    // alone, FIS checks it and stores it.
    scored->setChecked(false);
    Choose(level, QStringLiteral("USSA"));
    EXPECT_FALSE(scored->isChecked());
    Choose(level, QStringLiteral("FIS"));
    EXPECT_TRUE(scored->isChecked());
    EXPECT_TRUE(H().ScoredRace);
    EXPECT_EQ(H().RaceLevel, QLatin1Char('F'));
}

TEST_F(HeaderHandlersTest, CountryButtonsSetTheNationalSeedMaxima)
{
    Show();
    W<QAbstractButton>("SpeedButton30")->click();
    EXPECT_EQ(H().Country, QStringLiteral("CAN"));
    EXPECT_EQ(H().GoverningBody, QStringLiteral("ALPINE CANADA ALPIN"));
    EXPECT_EQ(H().LGB, QStringLiteral("ACA"));
    // The seed maxima are used from index 1 to 6; the array below starts at 0, hence i - 1 there.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(NC().FFactors.USSAMaxSeed[i], 500) << i;
    EXPECT_EQ(prompt.Texts(), QStringList{CanadianSettingsInfoText()});
    EXPECT_EQ(W<QLabel>("Label54")->text(), QStringLiteral("ACA Code"));

    prompt.shown.clear();
    W<QAbstractButton>("SpeedButton29")->click();
    EXPECT_EQ(H().Country, QStringLiteral("USA"));
    EXPECT_EQ(H().LGB, QStringLiteral("NAT"));
    // Unlike the Canadian button, which gives 500 throughout, this one sets different values and
    // shows no box.
    const int us[6] = {820, 360, 530, 660, 660, 660};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(NC().FFactors.USSAMaxSeed[i], us[i - 1]) << i;
    EXPECT_EQ(W<QLineEdit>("Edit90")->text(), QStringLiteral("660"));
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(HeaderHandlersTest, CanadianCodeNoteWhileTheCodeHasTheFocus)
{
    H().Country = QStringLiteral("CAN");
    Show();
    auto* code = W<QLineEdit>("Edit7");
    auto* note = W("CanCodexInstructionsGroupBox");
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(code, &in);
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->pos(), QPoint(320, 261));
    Leave(code);
    EXPECT_TRUE(note->isHidden());
    H().Country = QStringLiteral("USA");
    // The country is read when the focus arrives, so changing the record is enough and the sheets
    // need not be shown again.
    QApplication::sendEvent(code, &in);
    EXPECT_TRUE(note->isHidden());
}

// ---------------------------------------------------------------- keys

TEST_F(HeaderHandlersTest, AmpersandOnlyOutsideCanadianRaces)
{
    Show();
    auto* name = W<QLineEdit>("Edit3");
    QTest::keyClicks(name, QStringLiteral("A&B"));
    EXPECT_EQ(name->text(), QStringLiteral("A&B"));
    name->clear();
    // The filter asks for the country at each key. The ampersand is dropped and the letters around
    // it still arrive.
    H().Country = QStringLiteral("CAN");
    QTest::keyClicks(name, QStringLiteral("A&B"));
    EXPECT_EQ(name->text(), QStringLiteral("AB"));
}

TEST_F(HeaderHandlersTest, MouseOnlyCombosIgnoreKeys)
{
    Show();
    for (const char* name : {"NumSTCombo", "NumIntervalsCombo", "NumberRoundsCombo", "SCEvent1Combo"}) {
        auto* combo = W<QComboBox>(name);
        const QString before = combo->currentText();
        // A plain combo box would step to the next item on Down, and a typed character would
        // search for an entry starting with it. Both must leave the choice as it was.
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClicks(combo, QStringLiteral("2"));
        EXPECT_EQ(combo->currentText(), before) << name;
    }
}

TEST_F(HeaderHandlersTest, EnterMovesWithinTheGroupAndStaysAtItsEnd)
{
    H().RaceType = 2;
    // Three runs are needed for the run 3 fields to be on the sheet.
    H().NumRuns = 3;
    Show();
    // The window is not shown (that would start the program): the field
    // that gets the focus is the window's focus widget.
    form->PageControl1->setCurrentWidget(form->TabSheetRunData);
    // Only fields that would be visible take part in the move, so the right sheet has to be
    // current. isVisibleTo() answers as if the window itself were shown.
    auto* gates = W<QLineEdit>("EditR3Gates");
    auto* directions = W<QLineEdit>("EditR3Directions");
    auto* first = W<QComboBox>("ComboBoxR3FRA");
    auto* last = W<QComboBox>("ComboBoxR3FRE");
    ASSERT_TRUE(gates->isVisibleTo(form.get()));

    gates->setText(QStringLiteral("42"));
    QTest::keyClick(gates, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), directions);
    EXPECT_EQ(gates->text(), QStringLiteral("42"));  // Enter itself is swallowed

    // A disabled field is passed over, so Enter goes on to the one after it.
    directions->setEnabled(false);
    QTest::keyClick(gates, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), first);

    // There is no wrap from the last field of the group to its first.
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), last);

    // The header's fields move among the header's.
    form->PageControl1->setCurrentWidget(form->TabSheetHeader);
    auto* start = W<QLineEdit>("Edit11");
    QTest::keyClick(start, Qt::Key_Enter);
    // The next field is XCHDEdit when the current layout has it, otherwise the move goes on to
    // Edit12.
    EXPECT_EQ(form->focusWidget(), W("XCHDEdit")->isVisibleTo(form.get()) ? W("XCHDEdit") : W("Edit12"));
}

// ---------------------------------------------------------------- buttons

TEST_F(HeaderHandlersTest, HideNonCanadiansHidesAndRefreshesTheCount)
{
    // Lower case also counts as Canadian. Of three competitors only the USA one is hidden, and
    // NumberComps drops to 2 because hidden ones are counted apart.
    Add(QStringLiteral("can"));
    Add(QStringLiteral("CAN"));
    Add(QStringLiteral("USA"));
    Show();
    W<QAbstractButton>("CanHideButton")->click();
    EXPECT_EQ(CurrentHalf().NumberComps, 2);
    EXPECT_EQ(CurrentHalf().NumberHidden, 1);
    EXPECT_EQ(prompt.Texts(), QStringList{NonCanadiansHiddenText()});
    EXPECT_TRUE(form->StatusPanelText(1).endsWith(QStringLiteral("2 Comps + 1 Hidden")))
        << form->StatusPanelText(1).toStdString();
}

TEST_F(HeaderHandlersTest, InformationButtons)
{
    Show();
    W<QAbstractButton>("SpeedButton33")->click();
    W<QAbstractButton>("SSAAdderSpeedButton")->click();
    W<QAbstractButton>("HideTimesInfoButton")->click();
    W<QAbstractButton>("CanHideHelpButton")->click();
    // The lists are compared in order, so each button must show exactly its own text.
    EXPECT_EQ(prompt.Texts(),
              (QStringList{USCSAEventInfoText(), SSAAdderInfoText(), HideTimesInfoText(), CanHideHelpText()}));
}

}  // namespace

namespace {

// The window shown and active, without running the program's start-up
// (its queued first-show step never gets an event loop here).
class ActiveHeaderHandlersTest : public HeaderHandlersTest {
protected:
    // Qt gives a widget the keyboard focus only in the active window, so showing the form is not
    // enough.
    void Activate()
    {
        form->show();
        QApplication::setActiveWindow(form.get());
    }
};

TEST_F(ActiveHeaderHandlersTest, ARealFocusMoveLeavesTheFieldAndGoingAwayRunsNoHandler)
{
    Show();
    Activate();
    auto* start = W<QLineEdit>("Edit11");
    start->setFocus();
    // Some platforms never make the window active; the focus change below would then prove
    // nothing.
    if (!start->hasFocus())
        GTEST_SKIP() << "no keyboard focus on this platform";
    start->setText(QStringLiteral("5000F"));
    // A real focus move replaces Leave() here: Edit11 loses the focus and its handler converts and
    // stores the feet.
    W<QLineEdit>("Edit12")->setFocus();
    EXPECT_EQ(start->text(), QStringLiteral("1524"));
    EXPECT_EQ(H().StartElev, 1524);

    // A field keeps the focus while the window is taken down.
    W<QLineEdit>("Edit12")->setText(QStringLiteral("700F"));
    // Destroying the window takes the focus from Edit12, which must not run its handler: 700F
    // would store 213 metres. TearDown's own reset then finds an empty pointer and does nothing.
    form.reset();
    EXPECT_EQ(H().FinishElev, 0);
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
