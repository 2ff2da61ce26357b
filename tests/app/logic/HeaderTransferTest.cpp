// The transfer between the set-up sheets and a race half, without widgets:
// the event and level tables, the conversions, the normalisations, the
// three-run refusal and numbers too big for their field. (The round trip of
// every binding for each race kind runs through the widgets.)
#include <gtest/gtest.h>

#include <QSet>
#include <memory>

#include "app/logic/HeaderTransfer.h"
#include "core/ErrorLog.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/RecordFiller.h"

namespace {

// A fixed day number passed as the current date, so the date defaults expected below do not depend
// on the day the tests run.
constexpr double Today = 46000;

// One record and one form per test. GoogleTest builds a new fixture object for each test, so
// changes made by one test are gone before the next. Tests that loop over cases reset both members
// themselves.
class HeaderTransferTest : public GlobalsTest {
protected:
    // Tests start over by assigning a new NonCompType to *nc. That replaces the contents but keeps
    // the object, so a reference taken to nc->Header stays valid.
    std::unique_ptr<NonCompType> nc = std::make_unique<NonCompType>();
    HeaderFormModel form;

    // Shows the block, then the writes are forgotten: the form is what the
    // window would show.
    void Show()
    {
        // A failed ASSERT leaves only this helper, and the calling test carries on with whatever
        // the form holds by then.
        ASSERT_TRUE(HeaderToForm(*nc, form, Today));
        form.ClearWrites();
    }
    // Hands the result back so that a test can tell a refusal from a store. Writes the store makes
    // to the form stay in its log, which Show has emptied beforehand.
    HeaderStoreResult Store() { return FormToHeader(form, *nc); }
};

// ---------------------------------------------------------------- events

TEST(HeaderEventTable, AlpineEventShownFromRaceTypeAndRuns)
{
    // index is the event expected on the form; storedRaceType is what the by-reference race type
    // must hold after the call.
    struct Case {
        int32_t raceType, numRuns;
        int index;
        int32_t storedRaceType;
    };
    // Race type 2 is split by its runs: 3 gives event 12, 1 gives 6, and other counts such as 7
    // give 1. Type 7 gives 10 whatever the runs. A pair with no event of its own, such as type 9,
    // type -4 or type 6 with three runs, falls back to event 1 and has its race type rewritten to
    // 2.
    const Case cases[] = {
        {2, 3, 12, 2}, {2, 1, 6, 2}, {2, 2, 1, 2}, {2, 7, 1, 2},  {7, 1, 10, 7}, {7, 2, 10, 7},
        {7, 3, 10, 7}, {9, 2, 1, 2}, {0, 0, 1, 2}, {-4, 1, 1, 2}, {5, 2, 7, 5},  {6, 1, 8, 6},
        {6, 2, 9, 6},  {6, 3, 1, 2}, {1, 2, 4, 1}, {1, 1, 0, 1},  {1, 5, 0, 1},  {4, 2, 11, 4},
        {4, 1, 3, 4},  {3, 1, 5, 3}, {3, 2, 2, 3}, {3, 3, 2, 3},
    };
    for (const Case& c : cases) {
        // A copy, because the call may rewrite it, while the failure messages still need the type
        // that went in.
        int32_t raceType = c.raceType;
        EXPECT_EQ(AlpineEventShown(raceType, c.numRuns), c.index) << c.raceType << "/" << c.numRuns;
        EXPECT_EQ(raceType, c.storedRaceType) << c.raceType << "/" << c.numRuns;
    }
}

// Turns each index into race type and runs and back again. Two events sharing the same pair would
// fail here, since a pair can come back as only one index.
TEST(HeaderEventTable, EveryAlpineEventReadsBackToItself)
{
    const QStringList items = EventItemsFor(AlpineSport);
    ASSERT_EQ(items.size(), 13);
    EXPECT_EQ(items[10], QStringLiteral("PGS \\ PSL"));
    for (int i = 0; i < 13; ++i) {
        // Starting from 0 matters: 0 and 0 are shown as event 1, so an event whose fields were
        // left unwritten would read back as 1 and fail for the other twelve indexes.
        int32_t raceType = 0, numRuns = 0;
        ASSERT_TRUE(AlpineEventFields(i, raceType, numRuns));
        EXPECT_EQ(AlpineEventShown(raceType, numRuns), i) << items[i].toStdString();
    }
    // Preset to values that are not the defaults, to show that a refused index leaves both outputs
    // alone. The indexes -1 and 13 lie just outside the valid 0 to 12.
    int32_t raceType = 4, numRuns = 1;
    EXPECT_FALSE(AlpineEventFields(-1, raceType, numRuns));
    EXPECT_FALSE(AlpineEventFields(13, raceType, numRuns));
    EXPECT_EQ(raceType, 4);
    EXPECT_EQ(numRuns, 1);
}

// In the cases checked here the race type is the event index plus one, so Super-G at index 2
// becomes 3. The run count follows rules that differ by discipline and flags.
TEST(HeaderEventTable, OtherDisciplinesMapTheEventIndex)
{
    int32_t raceType = 0, numRuns = 0;
    SnowboardEventFields(2, false, false, raceType, numRuns);  // Super-G
    EXPECT_EQ(raceType, 3);
    EXPECT_EQ(numRuns, 1);
    // The second flag decides the runs of this event: one without it, two with it.
    SnowboardEventFields(4, false, false, raceType, numRuns);  // Snowboardcross
    EXPECT_EQ(numRuns, 1);
    SnowboardEventFields(4, false, true, raceType, numRuns);
    EXPECT_EQ(raceType, 5);
    EXPECT_EQ(numRuns, 2);
    // Here the first flag decides instead: set it gives one run, clear it gives two. The HalfPipe
    // call below has both flags set and still gets two runs.
    SnowboardEventFields(5, true, false, raceType, numRuns);  // PGS, one-run qualifying
    EXPECT_EQ(raceType, 6);
    EXPECT_EQ(numRuns, 1);
    SnowboardEventFields(5, false, false, raceType, numRuns);
    EXPECT_EQ(numRuns, 2);
    SnowboardEventFields(3, true, true, raceType, numRuns);  // HalfPipe
    EXPECT_EQ(raceType, 4);
    EXPECT_EQ(numRuns, 2);

    // Cross-country gets a variable of its own, as its event number goes to a separate field of
    // the record. Index 1 becomes type 2 with one run, index 2 becomes type 3 with two.
    int32_t xcRaceType = 0;
    CrossCountryEventFields(1, xcRaceType, numRuns);
    EXPECT_EQ(xcRaceType, 2);
    EXPECT_EQ(numRuns, 1);
    CrossCountryEventFields(2, xcRaceType, numRuns);
    EXPECT_EQ(xcRaceType, 3);
    EXPECT_EQ(numRuns, 2);

    // The freeski call takes account of the run count it is handed, so the count is set before the
    // calls. Slopestyle brings 5 down to 2, event 0 keeps 1, and Ski Cross with its flag set
    // raises 1 to 2.
    numRuns = 5;
    FreeskiEventFields(2, false, raceType, numRuns);  // Slopestyle
    EXPECT_EQ(raceType, 3);
    EXPECT_EQ(numRuns, 2);
    numRuns = 1;
    FreeskiEventFields(0, false, raceType, numRuns);
    EXPECT_EQ(numRuns, 1);
    FreeskiEventFields(1, true, raceType, numRuns);  // Ski Cross
    EXPECT_EQ(raceType, 2);
    EXPECT_EQ(numRuns, 2);
}

TEST(HeaderLevelTable, LettersAndItemsBothWays)
{
    const QStringList items = RaceLevelItems();
    ASSERT_EQ(items.size(), 14);
    // The position of a letter is its item index: U is 0, F is 1, Q is 12. Other tests here select
    // a level by index, so reordering the items would change which letter they store.
    const QString letters = QStringLiteral("UFACWNEJTKLMQS");
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(RaceLevelLetter(i), letters[i]);
        EXPECT_EQ(RaceLevelIndex(letters[i]), i);
    }
    EXPECT_EQ(items[3], QStringLiteral("National Champs."));
    // Unknown input has a fixed answer both ways: -1 for a letter that is not in the table or a
    // null character, and a null character for an index past the end.
    EXPECT_EQ(RaceLevelIndex(QLatin1Char('Z')), -1);
    EXPECT_EQ(RaceLevelIndex(QChar()), -1);
    EXPECT_TRUE(RaceLevelLetter(14).isNull());
}

TEST(HeaderItems, AdvancingChoicesAreTheDivisorsBelowTheHeatSize)
{
    // The heat size itself is left out: 6 gives 1, 2 and 3, and 12 stops at 6. A size of 1
    // therefore has no choice at all, and neither has zero or a negative size. The largest 32-bit
    // number is prime, which leaves it the single choice 1.
    EXPECT_EQ(AdvanceItems(6), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(AdvanceItems(4), (QStringList{"1", "2"}));
    EXPECT_EQ(AdvanceItems(12), (QStringList{"1", "2", "3", "4", "6"}));
    EXPECT_TRUE(AdvanceItems(1).isEmpty());
    EXPECT_TRUE(AdvanceItems(0).isEmpty());
    EXPECT_TRUE(AdvanceItems(-8).isEmpty());
    // A damaged file's heat size costs no time.
    EXPECT_EQ(AdvanceItems(2147483647).size(), 1);
}

TEST(HeaderItems, BXInfoTextHasOneLinePerRound)
{
    // Each round doubles the heats here, because 2 of 4 advance and two heats are needed to fill
    // one of the next. That makes 4 in 1 heat, 8 in 2 and 16 in 4. Each line ends with a carriage
    // return, and a single heat is written in the singular.
    HeaderDataType h;
    h.BXNumberInHeat = 4;
    h.BXNumberAdvance = 2;
    h.SnowboardRounds = 3;
    EXPECT_EQ(BXInfoText(h), QStringLiteral("4 competitors in 1 heat round 1\r8 in 2 heats round 2\r"
                                            "16 in 4 heats round 3\r"));
    // With a consolation heat the first line already has two heats, so one round of 4 gives 8
    // competitors in 2 heats. No rounds give an empty text.
    h.BXConsolationHeat = true;
    h.SnowboardRounds = 1;
    EXPECT_EQ(BXInfoText(h), QStringLiteral("8 competitors in 2 heats round 1\r"));
    h.SnowboardRounds = 0;
    EXPECT_EQ(BXInfoText(h), QString());
}

// ---------------------------------------------------------------- showing

TEST_F(HeaderTransferTest, DisciplineAndEventAreShownOnlyWhileNoDisciplineIsChosen)
{
    // Type 9 is no alpine event. Showing it selects Slalom and also changes the record to type 2,
    // so HeaderToForm writes to the block it is given.
    nc->Header.RaceType = 9;
    nc->Header.NumRuns = 2;
    ASSERT_TRUE(HeaderToForm(*nc, form, Today));
    EXPECT_EQ(form.Index("SportGroup"), AlpineSport);
    EXPECT_EQ(form.Text("RaceTypeGroup"), QStringLiteral("Slalom"));
    EXPECT_EQ(nc->Header.RaceType, 2);

    // The items are loaded with item 0 selected, then the event selected.
    std::vector<int> eventIndexes;
    int height = 0;
    // The form itself only tells the final selection. The order of the selections can be read from
    // the write log alone, which is why it is searched here.
    for (const FormWrite& w : form.Writes())
        if (w.Name == QLatin1String("RaceTypeGroup")) {
            if (w.Kind == FormWrite::What::Index)
                eventIndexes.push_back(w.Number);
            if (w.Kind == FormWrite::What::Height)
                height = w.Number;
        }
    // First 0 from loading the items, then 1 for Slalom. In the reverse order the loading would
    // wipe out the selection and leave the first event chosen.
    EXPECT_EQ(eventIndexes, (std::vector<int>{0, 1}));
    EXPECT_EQ(height, 178);

    // With a discipline chosen, both radios stay as they are.
    form.ClearWrites();
    // The record now says snowboard while the form still says alpine. The choice already on the
    // form wins, and neither radio group is written. This is why other tests set SportGroup back
    // to -1 before they show a changed record.
    nc->Header.Snowboard = true;
    nc->Header.RaceType = 4;
    ASSERT_TRUE(HeaderToForm(*nc, form, Today));
    for (const FormWrite& w : form.Writes())
        EXPECT_TRUE(w.Name != QLatin1String("SportGroup") && w.Name != QLatin1String("RaceTypeGroup"))
            << w.Name.toStdString();
    EXPECT_EQ(form.Index("SportGroup"), AlpineSport);
}

TEST_F(HeaderTransferTest, EventOfEachDisciplineIsShown)
{
    // set is a plain function pointer, so the lambdas in the table cannot capture anything. event
    // is the text expected as selected, empty when no event matches.
    struct Case {
        void (*set)(HeaderDataType&);
        int sport;
        QString event;
        int height;
    };
    // Snowboard types 7 and 12 share one event on the form. Cross-country is read from XCRaceType
    // instead of RaceType. Freeski type 8 matches no event, so the items are loaded but nothing is
    // selected. The height goes with the list: 178 for the masters events, 110 for the others
    // here.
    const Case cases[] = {
        {[](HeaderDataType& h) { h.Masters = true, h.RaceType = 3, h.NumRuns = 1; }, MastersSport,
         QStringLiteral("1 Run Giant Slalom"), 178},
        {[](HeaderDataType& h) { h.Snowboard = true, h.RaceType = 7; }, SnowboardSport, QStringLiteral("Slopestyle"),
         110},
        {[](HeaderDataType& h) { h.Snowboard = true, h.RaceType = 12; }, SnowboardSport, QStringLiteral("Slopestyle"),
         110},
        {[](HeaderDataType& h) { h.XC = true, h.XCRaceType = 3; }, CrossCountrySport, QStringLiteral("2 Day Pursuit"),
         110},
        {[](HeaderDataType& h) { h.Freestyle = true, h.RaceType = 4; }, FreeskiSport, QStringLiteral("Big Air"), 110},
        {[](HeaderDataType& h) { h.Freestyle = true, h.RaceType = 8; }, FreeskiSport, QString(), 110},
    };
    for (const Case& c : cases) {
        *nc = NonCompType();
        // The form has to be renewed together with the record. A discipline left from the previous
        // case would keep the next one from being shown.
        form = HeaderFormModel();
        c.set(nc->Header);
        ASSERT_TRUE(HeaderToForm(*nc, form, Today));
        EXPECT_EQ(form.Index("SportGroup"), c.sport);
        EXPECT_EQ(form.Text("RaceTypeGroup"), c.event);
        EXPECT_EQ(form.Items("RaceTypeGroup"), EventItemsFor(c.sport));
    }
}

TEST_F(HeaderTransferTest, NormalisesTheRecordAsItShows)
{
    HeaderDataType& h = nc->Header;
    // The values that follow are mostly out of range or unset on purpose, and a few good ones are
    // mixed in to prove that they survive.
    h.Snowboard = true;
    h.RaceType = 4;  // HalfPipe
    h.SnowboardLevel = 0;
    h.SnowboardRounds = 3;
    // The current round may not pass the number of rounds, so 5 comes down to 3.
    h.SnowboardCurrentRound = 5;
    h.SnowboardNumJudges = 7;
    // Limited by the best-of count, not by the seven judges: 3 comes down to 2.
    h.SnowboardNumBest = 3;
    h.SnowboardBestOf = 2;
    h.HalfPJudgeFunction[2] = QStringLiteral("Style");
    nc->FFactors.XCFNumber[2] = 1200;
    // A time is a fraction of a day, so 1.5 is not a time of day. It is replaced by 5/24, five in
    // the morning.
    nc->RTData.RTTime = 1.5;
    // Must come before Show, because the bad time is logged while the record is being shown.
    SetErrorLoggingOn(true);
    Show();

    EXPECT_EQ(h.SnowboardLevel, 4);
    EXPECT_EQ(form.Text("SnowboardLevelCombo"), QStringLiteral("Level 4   260-50"));
    EXPECT_EQ(h.SnowboardCurrentRound, 3);
    EXPECT_EQ(form.Text("CurrentRoundCombo"), QStringLiteral("3 - Quarter-Finals"));
    EXPECT_EQ(form.Items("NumberRoundsCombo"), JudgedRoundItems());
    EXPECT_EQ(form.Text("NumberRoundsCombo"), QStringLiteral("3 - Quarter-F/Semi-F/Finals"));
    EXPECT_EQ(h.SnowboardNumJudges, 5);
    EXPECT_EQ(form.Text("NumberJudgesCombo"), QStringLiteral("5"));
    EXPECT_EQ(h.SnowboardNumBest, 2);
    EXPECT_EQ(form.Text("ScoreBestCombo"), QStringLiteral("2"));
    // This array counts from 0 and the record's functions from 1, hence the i - 1 below. Only
    // function 2 was given, so the other five are filled with their defaults.
    const QString functions[] = {
        "Motion", "Style", "Amplitude", "Overall Impression", "Overall Impression", "Overall Impression"};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(h.HalfPJudgeFunction[i], functions[i - 1]);
    EXPECT_EQ(form.Text("Edit60"), QStringLiteral("Style"));
    // Unset factors are filled one at a time: numbers 1 and 3 get 800 and 600, while the 1200
    // already in number 2 is kept.
    EXPECT_EQ(nc->FFactors.XCFNumber[1], 800);
    EXPECT_EQ(nc->FFactors.XCFNumber[2], 1200);
    EXPECT_EQ(nc->FFactors.XCFNumber[3], 600);
    EXPECT_EQ(form.Text("Edit71"), QStringLiteral("600"));
    EXPECT_DOUBLE_EQ(nc->RTData.RTTime, 5.0 / 24.0);
    EXPECT_DOUBLE_EQ(form.DateTime("RTTimePicker"), 5.0 / 24.0);
    EXPECT_DOUBLE_EQ(nc->RTData.RTDate, Today);
    // Just the time is logged. The date was never set, and an unset date is filled in silently.
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Invalid RTTime: 1.5"))) << ErrorLogText().toStdString();
}

TEST_F(HeaderTransferTest, RoundsOfCrossAndJudgedEventsAreBroughtIntoRange)
{
    struct Case {
        bool freeski;
        int32_t raceType;
        int32_t rounds;
        int32_t expected;
        int items;
    };
    // A bad count goes to the default of the event, not to the nearest limit: ski cross turns 9
    // into 3 although 5 is allowed. Freeski halfpipe and slopestyle turn 0 and 4 into 2. The
    // snowboard giant slalom keeps its 9, as the range applies only to cross and judged events.
    const Case cases[] = {
        {true, 2, 9, 3, 5},                       // ski cross
        {true, 2, 5, 5, 5},  {true, 1, 0, 2, 3},  // freeski halfpipe
        {true, 3, 4, 2, 3},                       // freeski slopestyle
        {false, 2, 9, 9, 5},                      // snowboard giant slalom: the design items, no range
    };
    for (const Case& c : cases) {
        *nc = NonCompType();
        form = HeaderFormModel();
        nc->Header.Freestyle = c.freeski;
        nc->Header.Snowboard = !c.freeski;
        nc->Header.RaceType = c.raceType;
        nc->Header.SnowboardRounds = c.rounds;
        Show();
        EXPECT_EQ(nc->Header.SnowboardRounds, c.expected) << c.raceType << "/" << c.rounds;
        EXPECT_EQ(form.Items("NumberRoundsCombo").size(), c.items);
    }
}

TEST_F(HeaderTransferTest, CrossEventShowsHeatSizesAndItsDivisors)
{
    // A cross event reuses two controls of the judged events: NumberJudgesCombo shows the size of
    // a heat, and ScoreBestCombo shows how many advance from it.
    HeaderDataType& h = nc->Header;
    h.Snowboard = true;
    h.RaceType = 5;
    h.BXNumberInHeat = 6;
    h.BXNumberAdvance = 3;
    h.SnowboardRounds = 2;
    Show();
    EXPECT_EQ(form.Items("NumberJudgesCombo"), HeatSizeItems());
    EXPECT_EQ(form.Text("NumberJudgesCombo"), QStringLiteral("6"));
    EXPECT_EQ(form.Items("ScoreBestCombo"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(form.Text("ScoreBestCombo"), QStringLiteral("3"));
    EXPECT_EQ(form.Text("BXInfoLabel"), QStringLiteral("6 competitors in 1 heat round 1\r12 in 2 heats round 2\r"));

    h.BXNumberInHeat = 4;
    // With no discipline chosen, the second Show takes discipline and event from the record again,
    // as a new form does.
    form.SetIndex("SportGroup", -1);
    Show();
    EXPECT_EQ(form.Items("ScoreBestCombo"), (QStringList{"1", "2"}));
}

TEST_F(HeaderTransferTest, LiveResultsDateAndTimeDefaults)
{
    SetErrorLoggingOn(true);
    // Negative values are invalid, not merely missing, so each is both replaced and logged with
    // the value it had.
    nc->RTData.RTDate = -3;
    nc->RTData.RTTime = -0.25;
    Show();
    EXPECT_DOUBLE_EQ(nc->RTData.RTDate, Today);
    EXPECT_DOUBLE_EQ(nc->RTData.RTTime, 5.0 / 24.0);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Invalid RTDate: -3")));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Invalid RTTime: -0.25")));

    // Zero is no value yet: defaulted without a log line.
    const int errors = ErrorCount();
    nc->RTData.RTDate = 0;
    nc->RTData.RTTime = 0;
    form.SetIndex("SportGroup", -1);
    Show();
    EXPECT_DOUBLE_EQ(nc->RTData.RTDate, Today);
    EXPECT_DOUBLE_EQ(nc->RTData.RTTime, 5.0 / 24.0);
    // The count was taken after the first Show, so this proves that the second one filled in both
    // zeros without logging.
    EXPECT_EQ(ErrorCount(), errors);
}

// ---------------------------------------------------------------- conversions

TEST_F(HeaderTransferTest, ConversionsShowAndReadBack)
{
    // A new record shows how emptiness looks, which differs by field: the fee reads none, an
    // elevation is blank, a plain count is 0 and a length is 0.00.
    Show();
    EXPECT_EQ(form.Text("Edit5"), QStringLiteral("none"));
    EXPECT_EQ(form.Text("Edit11"), QString());
    EXPECT_EQ(form.Text("Edit53"), QStringLiteral("0"));
    EXPECT_EQ(form.Text("Edit72"), QStringLiteral("0"));
    EXPECT_EQ(form.Text("Edit65"), QStringLiteral("0.00"));
    // This prompt and the one in the logo box stand for an empty field. The store below must turn
    // both back into empty strings instead of saving the prompt.
    EXPECT_EQ(form.Text("SCEvent1Combo"), QStringLiteral("choose"));
    EXPECT_EQ(form.Text("RTLocationLogoCombo"), QStringLiteral("click button below then select..."));
    // The check box is the opposite of the field behind it: checked means that RTDontSend is
    // false.
    EXPECT_TRUE(form.Checked("RTSendDataCheckbox"));
    EXPECT_EQ(form.Text("NumIntervalsCombo"), QStringLiteral("none"));

    // field reads the number back out of the record after the store, so one loop can check
    // controls whose fields lie in different parts of it.
    struct Case {
        const char* control;
        QString text;
        std::function<int32_t(const NonCompType&)> field;
        int32_t expected;
    };
    // Fees, penalties and lengths with decimals are kept in hundredths: 12.5 is stored as 1250, 3
    // as 300 and 150.5 as 15050. Text that is no number, such as none, abc or an empty box,
    // becomes 0, and so does 1,000 because of its comma. Spaces around a number are ignored, and a
    // temperature may be negative.
    const Case numbers[] = {
        {"Edit5", QStringLiteral("12.5"), [](const NonCompType& n) { return n.Header.RaceFee; }, 1250},
        {"Edit8", QStringLiteral("none"), [](const NonCompType& n) { return n.Header.USSAAppPenalty; }, 0},
        {"Edit10", QStringLiteral("3"), [](const NonCompType& n) { return n.Header.FISAppPenalty; }, 300},
        {"Edit11", QString(), [](const NonCompType& n) { return n.Header.StartElev; }, 0},
        {"Edit12", QStringLiteral("1,000"), [](const NonCompType& n) { return n.Header.FinishElev; }, 0},
        {"Edit27", QStringLiteral(" 2400 "), [](const NonCompType& n) { return n.Header.CrsLength; }, 2400},
        {"Edit47", QStringLiteral("-12"), [](const NonCompType& n) { return n.Header.StartTemp; }, -12},
        {"Edit66", QStringLiteral("150.5"), [](const NonCompType& n) { return n.Header.HalfPLength; }, 15050},
        {"STLength2Edit", QStringLiteral("100"), [](const NonCompType& n) { return n.Header.STData.STLength[2]; },
         10000},
        {"Edit30", QStringLiteral("abc"), [](const NonCompType& n) { return n.FFactors.FNumber[3]; }, 0},
        {"NumIntervalsCombo", QStringLiteral("4"), [](const NonCompType& n) { return n.Header.NumIntervals; }, 4},
        {"NumberRoundsCombo", QStringLiteral("3"), [](const NonCompType& n) { return n.Header.SnowboardRounds; }, 3},
    };
    for (const Case& c : numbers)
        form.SetText(c.control, c.text);
    // The tab is dropped from the race name. The report line below loses the spaces at both ends
    // and keeps those between its words.
    form.SetText("Edit3", QStringLiteral("Spring\tCup"));
    form.SetText("ExtraLineForReportEdit", QStringLiteral("  sponsored by X  "));
    form.SetText("SCEvent2Combo", QStringLiteral("Slalom"));
    // Nothing selected counts as no speed traps, and the field gets 0.
    form.SetIndex("NumSTCombo", -1);
    form.SetChecked("RTSendDataCheckbox", false);
    ASSERT_EQ(Store(), HeaderStoreResult::Stored);
    for (const Case& c : numbers)
        EXPECT_EQ(c.field(*nc), c.expected) << c.control;
    EXPECT_EQ(nc->Header.RaceName, QStringLiteral("SpringCup"));
    EXPECT_EQ(nc->Header.ExtraLineForReport, QStringLiteral("sponsored by X"));
    EXPECT_EQ(nc->Header.SCEventOne, QString());
    EXPECT_EQ(nc->Header.SCEventTwo, QStringLiteral("Slalom"));
    EXPECT_EQ(nc->Header.STData.STNumSTs, 0);
    EXPECT_TRUE(nc->RTData.RTDontSend);
    EXPECT_EQ(nc->RTData.RTLocationLogo, QString());
    // The trap length is rewritten in its shown form.
    bool rewritten = false;
    // The test typed 100, so a logged write of 100.00 can only come from the store.
    for (const FormWrite& w : form.Writes())
        rewritten |= w.Name == QLatin1String("STLength2Edit") && w.Text == QLatin1String("100.00");
    EXPECT_TRUE(rewritten);
    EXPECT_EQ(form.Text("STLength2Edit"), QStringLiteral("100.00"));
}

TEST_F(HeaderTransferTest, CrossCountryReadsTechniqueAndDistance)
{
    nc->Header.XC = true;
    nc->Header.XCRaceType = 2;
    nc->Header.XCClassic = true;
    Show();
    EXPECT_EQ(form.Text("ClassicOrFree"), QStringLiteral("Classic"));
    // Item 0 is Classic, so choosing item 1 must clear the flag.
    form.SetIndex("ClassicOrFree", 1);
    form.SetText("XCDistanceEdit", QStringLiteral("10\tkm"));
    ASSERT_EQ(Store(), HeaderStoreResult::Stored);
    EXPECT_FALSE(nc->Header.XCClassic);
    // The cross-country event also goes into the general race type, so both fields hold 2 after
    // the store.
    EXPECT_EQ(nc->Header.RaceType, 2);
    // Unlike the race name, the distance keeps its tab.
    EXPECT_EQ(nc->Header.XCDistance, QStringLiteral("10\tkm"));
    EXPECT_EQ(nc->Header.NumRuns, 1);

    // Other races leave technique and distance alone.
    form.SetIndex("SportGroup", AlpineSport);
    // Alpine event 2 is the giant slalom, stored as race type 3. The store also clears the
    // cross-country flag, while the distance from the earlier race stays in the record.
    form.SetIndex("RaceTypeGroup", 2);
    form.SetText("XCDistanceEdit", QStringLiteral("5 km"));
    ASSERT_EQ(Store(), HeaderStoreResult::Stored);
    EXPECT_EQ(nc->Header.XCDistance, QStringLiteral("10\tkm"));
    EXPECT_EQ(nc->Header.RaceType, 3);
    EXPECT_FALSE(nc->Header.XC);
}

TEST_F(HeaderTransferTest, LevelIsReadFromTheComboItems)
{
    nc->Header.RaceLevel = QLatin1Char('Q');
    Show();
    EXPECT_EQ(form.Text("ComboBox20"), QStringLiteral("FQUA"));
    // The first item follows the governing body's abbreviation.
    QStringList items = RaceLevelItems();
    // The first item can carry another text than the table gives it. The level must therefore be
    // found by the place of the text among the items shown, where place 0 is U, and not by a fixed
    // wording.
    items[0] = QStringLiteral("NAT");
    FormValue v;
    v.Items = items;
    v.Text = QStringLiteral("NAT");
    v.Index = 0;
    form.Take("ComboBox20", v);
    ASSERT_EQ(Store(), HeaderStoreResult::Stored);
    EXPECT_EQ(nc->Header.RaceLevel, QLatin1Char('U'));

    // A text that is no item leaves the level as it is; an unknown letter
    // shows nothing.
    v.Text = QStringLiteral("Regional");
    form.Take("ComboBox20", v);
    ASSERT_EQ(Store(), HeaderStoreResult::Stored);
    EXPECT_EQ(nc->Header.RaceLevel, QLatin1Char('U'));
    // The letter X is in no table, so the box is left without a selection instead of keeping the
    // one from before.
    nc->Header.RaceLevel = QLatin1Char('X');
    Show();
    EXPECT_EQ(form.Text("ComboBox20"), QString());
    EXPECT_EQ(form.Index("ComboBox20"), -1);
}

TEST_F(HeaderTransferTest, MastersAtNationalLevelIsNeverScored)
{
    nc->Header.Masters = true;
    nc->Header.RaceLevel = QLatin1Char('U');
    Show();
    // The box is checked, yet masters at level U must be stored as not scored.
    form.SetChecked("ScoredCheckBox", true);
    ASSERT_EQ(Store(), HeaderStoreResult::Stored);
    EXPECT_FALSE(nc->Header.ScoredRace);
    // Item 1 is level F. The check box is not touched again, so the second store also shows that
    // the first one overruled the field but left the box as the user set it.
    form.SetIndex("ComboBox20", 1);
    ASSERT_EQ(Store(), HeaderStoreResult::Stored);
    EXPECT_TRUE(nc->Header.ScoredRace);
}

TEST_F(HeaderTransferTest, NoDisciplineChosenLeavesTheKindOfRace)
{
    nc->Header.Snowboard = true;
    nc->Header.RaceType = 4;
    nc->Header.NumRuns = 2;
    Show();
    // Without a discipline the event cannot be interpreted, so the flags, race type and runs
    // already in the record must stay.
    form.SetIndex("SportGroup", -1);
    ASSERT_EQ(Store(), HeaderStoreResult::Stored);
    EXPECT_TRUE(nc->Header.Snowboard);
    EXPECT_EQ(nc->Header.RaceType, 4);
    EXPECT_EQ(nc->Header.NumRuns, 2);
}

// ---------------------------------------------------------------- refusal and faults

TEST_F(HeaderTransferTest, ThreeRunSlalomOutsidePlainAlpineIsRefusedAndNothingStored)
{
    struct Case {
        int sport;
        bool telemark;
        bool para;
    };
    // Event 12 is the three-run slalom. The cases break its conditions one at a time: Telemark,
    // Para, and a discipline other than alpine.
    const Case refused[] = {{AlpineSport, true, false}, {AlpineSport, false, true}, {MastersSport, false, false}};
    for (const Case& c : refused) {
        *nc = NonCompType();
        FieldFiller filler;
        // A filled record makes the later comparison mean something, since fields that a refused
        // store had emptied or reset would stand out.
        FillNonComp(*nc, filler);
        form = HeaderFormModel();
        Show();
        // Copied only after Show, because showing may normalise the record. A copy taken earlier
        // could differ for that reason alone.
        const auto before = std::make_unique<NonCompType>(*nc);
        form.SetIndex("SportGroup", c.sport);
        // The items go in before the index, as loading items selects the first of them.
        form.SetItems("RaceTypeGroup", EventItemsFor(c.sport));
        form.SetIndex("RaceTypeGroup", 12);
        form.SetChecked("TelemarkCheckBox", c.telemark);
        form.SetChecked("ParaEventCheckBox", c.para);
        // The name and the fee are changed so that there is something to store. If they were
        // written before the check for three runs, the comparison below would fail.
        form.SetText("Edit3", QStringLiteral("Changed name"));
        form.SetText("Edit5", QStringLiteral("99"));
        // Emptied for each case, so that the count of one below covers this store only.
        prompt.shown.clear();
        EXPECT_EQ(Store(), HeaderStoreResult::Refused);
        EXPECT_TRUE(*nc == *before);
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
        EXPECT_EQ(prompt.shown[0].text,
                  QStringLiteral("Three-run slalom requires ordinary Alpine, with Para and Telemark unchecked."));
    }

    // Ordinary alpine takes it.
    form.SetIndex("SportGroup", AlpineSport);
    // The form still holds the last refused entries, including event 12 and the changed name. Only
    // the conditions that caused the refusal are put right.
    form.SetChecked("TelemarkCheckBox", false);
    form.SetChecked("ParaEventCheckBox", false);
    prompt.shown.clear();
    EXPECT_EQ(Store(), HeaderStoreResult::Stored);
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(nc->Header.RaceType, 2);
    EXPECT_EQ(nc->Header.NumRuns, 3);
    // The refused store did not lose the user's entries: the name typed before the refusal is
    // stored now.
    EXPECT_EQ(nc->Header.RaceName, QStringLiteral("Changed name"));
}

TEST_F(HeaderTransferTest, NumberTooBigForItsFieldKeepsThatFieldAndStoresTheRest)
{
    nc->Header.NumInTopSeed = 15;
    nc->Header.StartElev = 2100;
    Show();
    // Switched on after Show, so that the count at the end is for the store alone.
    SetErrorLoggingOn(true);
    form.SetText("Edit53", QStringLiteral("8"));  // read before "# in Top Seed"
    // Well above 2147483647, the largest value of a 32-bit field. The elevation below tries the
    // same at the negative end.
    form.SetText("ComboBox22", QStringLiteral("99999999999"));
    form.SetText("Edit11", QStringLiteral("-99999999999"));  // Start Elevation
    form.SetText("ReverseCombo", QStringLiteral("30"));
    form.SetText("Edit4", QStringLiteral("Downhill course"));
    form.SetText("ComboBox39", QStringLiteral("FORE, Runner"));
    form.SetText("RTRaceNameEdit", QStringLiteral("Live name"));
    ASSERT_EQ(Store(), HeaderStoreResult::Stored);
    // Both fields keep what they had before. They are neither cut to the limit nor set to 0, which
    // is what unreadable text would give.
    EXPECT_EQ(nc->Header.NumInTopSeed, 15);
    EXPECT_EQ(nc->Header.StartElev, 2100);
    // This and the checks below pick fields from different parts of the record, among them one
    // read before the bad number, to show that the fault ends with its own field.
    EXPECT_EQ(nc->Header.NumQual2ndRun, 8);
    EXPECT_EQ(nc->Header.NumToReverse, 30);
    EXPECT_EQ(nc->Header.RaceLocation, QStringLiteral("Downhill course"));
    EXPECT_EQ(nc->RunData[1].Forunner[1].Name, QStringLiteral("FORE, Runner"));
    EXPECT_EQ(nc->RTData.RTRaceName, QStringLiteral("Live name"));
    // One log entry for each of the two numbers that did not fit.
    EXPECT_EQ(ErrorCount(), 2);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("ERangeError"))) << ErrorLogText().toStdString();
}

// ---------------------------------------------------------------- the table

TEST(HeaderBindingTable, EveryBindingHasItsOwnControlAndField)
{
    auto n = std::make_unique<NonCompType>();
    // Left as constructed, which is enough here: a form knows the names of its controls before
    // anything is shown.
    const HeaderFormModel form;
    QSet<QString> controls;
    QSet<const void*> fields;
    for (const HeaderBinding& b : HeaderBindings()) {
        EXPECT_TRUE(form.Has(b.Control)) << b.Control.toStdString();
        EXPECT_FALSE(controls.contains(b.Control)) << b.Control.toStdString();
        controls.insert(b.Control);
        // The bindings return pointers of different types. The visitor turns them into plain
        // addresses so that one set can hold them. Two bindings on the same address would
        // overwrite each other's value when the form is stored.
        const void* field = std::visit([](auto* p) -> const void* { return p; }, b.Field(*n));
        EXPECT_FALSE(fields.contains(field)) << b.Control.toStdString();
        fields.insert(field);
    }
    // Besides the table, the transfer has rules of its own for these.
    const QStringList ruled = {"SportGroup",     "RaceTypeGroup",     "ComboBox20",        "SnowboardLevelCombo",
                               "ClassicOrFree",  "NumberRoundsCombo", "CurrentRoundCombo", "NumberJudgesCombo",
                               "ScoreBestCombo", "ScoreBestOfCombo",  "CheckBox2",         "ScoredCheckBox",
                               "Label68",        "Label177",          "BXInfoLabel",       "FISLiveCheckBox"};
    // This is the check in the other direction. A control added to the form without a binding or a
    // place in the list above fails here, so it cannot be silently left out of the transfer.
    for (const FormControlEntry& entry : HeaderFormControls())
        EXPECT_TRUE(controls.contains(entry.Name) || ruled.contains(entry.Name)) << entry.Name.toStdString();
}

}  // namespace
