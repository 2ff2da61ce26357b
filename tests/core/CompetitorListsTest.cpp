/*
 * Tests the competitor list of one half: looking up bibs, finding or creating the slot for a timed
 * run, deleting and restoring, numbering, counting, age classes, and the main window texts built
 * from it. Competitors fill slots 1 to NumberComps upward, while forerunners sit outside that
 * count in a block from slot 500 downward, so each growth of one side must respect the other.
 * Deleted competitors move to a hidden list and come back from its end. Fakes stand in for the
 * timing screens and the main window, because the screen in front changes how forerunner codes are
 * stored.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <map>
#include <vector>

#include "core/ChangeQueue.h"
#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/CoreHooks.h"
#include "core/Defaults.h"
#include "core/DelphiDateTime.h"
#include "core/ErrorLog.h"
#include "core/RaceFileState.h"
#include "core/RaceStore.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// Stands in for the timing screens. A screen that was not entered in the maps neither exists nor
// shows, so a new object means that no timing screen is open.
class FakeScreens final : public TimingScreenQuery {
public:
    std::map<TimingScreen, bool> exists, showing;
    int singleCourseRun = 0;
    // The count is tested first because at() throws for a missing key, and operator[] can't be
    // used on a map in a const method.
    bool Exists(TimingScreen s) const override { return exists.count(s) && exists.at(s); }
    bool Showing(TimingScreen s) const override { return showing.count(s) && showing.at(s); }
    void BringToFront(TimingScreen) override {}
    int SingleCourseRunNumber() const override { return singleCourseRun; }

    // Sets the run together with both flags, since the run number matters only while the screen is
    // showing.
    void ShowSingleCourse(int run)
    {
        exists[TimingScreen::SingleCourse] = showing[TimingScreen::SingleCourse] = true;
        singleCourseRun = run;
    }
    void ShowThreeRun() { exists[TimingScreen::ThreeRun] = showing[TimingScreen::ThreeRun] = true; }
};

class CompetitorListsTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        Race().CurrentSex = 1;
        SetErrorLoggingOn(true);
        // The fake is a member and lives as long as the test, so the stored pointer stays valid
        // for the whole test body.
        SetTimingScreens(&screens);
    }
    void TearDown() override
    {
        // The views are local objects of the test bodies and already gone here. The pointer to
        // them must be cleared before the base teardown and the next test.
        SetMainWindowViews(nullptr);
        GlobalsTest::TearDown();
    }

    SexType& Half() { return Race().Sexes[1]; }

    // Appends competitors with these bibs (names "Comp <bib>").
    void AddComps(const QStringList& bibs)
    {
        for (const QString& bib : bibs) {
            // The count is raised first, so the first competitor lands in slot 1.
            CompetitorType& c = Half().Comps[++Half().NumberComps];
            c.Bib = bib;
            c.Name = QStringLiteral("Comp ") + bib;
        }
    }
    // Sets the list to exactly this many competitors with bibs 1 to count. It overwrites bibs and
    // does not append, unlike AddComps.
    void FillComps(int count)
    {
        for (int i = 1; i <= count; ++i)
            Half().Comps[i].Bib = QString::number(i);
        Half().NumberComps = count;
    }
    // Forerunner entries in slots 500 downward.
    void AddForerunnerEntries(int count, const QString& bib = QStringLiteral("FX"))
    {
        // A count of 50 fills 500 down to 451, the whole block. NumberComps is not changed, as
        // forerunners are not part of it.
        for (int s = 500; s > 500 - count; --s)
            Half().Comps[s].Bib = bib;
    }
    // Writes to the hidden list directly, without DeleteCompetitor, so no deletion is queued and
    // no competitor leaves the list.
    void Hide(const QString& name) { Half().HiddenComps[++Half().NumberHidden].Name = name; }

    FakeScreens screens;
};

// ---------------------------------------------------------------- lookups

TEST_F(CompetitorListsTest, FindCompetitorByBibComparesUpperCasedFirstMatchWins)
{
    // Bib 7 occurs twice, in slots 2 and 3, and the lower slot must win.
    AddComps({QStringLiteral("12A"), QStringLiteral("7"), QStringLiteral("7")});
    struct Case {
        QString bib;
        bool found;
        int index;
    } cases[] = {
        {QStringLiteral("12a"), true, 1},
        {QStringLiteral("12A"), true, 1},
        {QStringLiteral("7"), true, 2},
        {QStringLiteral("8"), false, 0},
        {QString(), false, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that a miss really writes 0 and does not just leave the variable
        // alone.
        int index = -1;
        EXPECT_EQ(FindCompetitorByBib(Half(), c.bib, index), c.found) << c.bib.toStdString();
        EXPECT_EQ(index, c.index) << c.bib.toStdString();
    }
}

TEST_F(CompetitorListsTest, ForerunnerSearchWalksTheBlockFrom500To451Only)
{
    FillComps(10);
    // A full block 500..451, and a stray entry just under it.
    AddForerunnerEntries(50);
    // The block has 50 slots, so 451 is the last one searched. FC at 470 is found, but FB at 450
    // is outside even though no empty slot lies between.
    Half().Comps[470].Bib = QStringLiteral("FC");
    Half().Comps[450].Bib = QStringLiteral("FB");
    int index = -1;
    EXPECT_TRUE(FindCompetitorByBib(Half(), QStringLiteral("FC"), index));
    EXPECT_EQ(index, 470);
    EXPECT_FALSE(FindCompetitorByBib(Half(), QStringLiteral("FB"), index));
    EXPECT_EQ(index, 0);
}

TEST_F(CompetitorListsTest, ForerunnerSearchStopsAtTheFirstEmptySlot)
{
    // Slot 499 is empty, so the search ends there and never reaches FB in 498. Forerunners
    // therefore have to be stored without gaps.
    Half().Comps[500].Bib = QStringLiteral("FA");
    Half().Comps[498].Bib = QStringLiteral("FB");
    int index = -1;
    EXPECT_TRUE(FindCompetitorByBib(Half(), QStringLiteral("FA"), index));
    EXPECT_EQ(index, 500);
    EXPECT_FALSE(FindCompetitorByBib(Half(), QStringLiteral("FB"), index));
}

TEST_F(CompetitorListsTest, ForerunnerSearchNeverTakesACompetitorOfTheList)
{
    // A full list whose last competitor happens to wear the stored code of FA.
    FillComps(500);
    // With run 2 on the single-course screen, FA is looked up as FM. The list fills all 500 slots,
    // so slot 500 belongs to a competitor, and taking it for a forerunner would give that
    // competitor the forerunner's time.
    Half().Comps[500].Bib = QStringLiteral("FM");
    screens.ShowSingleCourse(2);
    int index = -1;
    EXPECT_FALSE(FindCompetitorByBib(Half(), QStringLiteral("FA"), index));
    EXPECT_EQ(index, 0);
}

TEST_F(CompetitorListsTest, FindByMemberNumbers)
{
    AddComps({QStringLiteral("1"), QStringLiteral("2")});
    // Stored in lower case and searched in upper case, so the comparison has to ignore case.
    Half().Comps[1].USSANumber = QStringLiteral("e123");
    Half().Comps[2].FISNumber = QStringLiteral("504");
    int index = -1;
    EXPECT_TRUE(FindCompetitorByUSSANumber(Half(), QStringLiteral("E123"), index));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(FindCompetitorByFISNumber(Half(), QStringLiteral("504"), index));
    EXPECT_EQ(index, 2);
    // Empty numbers never match the empty numbers of the list.
    EXPECT_FALSE(FindCompetitorByUSSANumber(Half(), QString(), index));
    EXPECT_FALSE(FindCompetitorByFISNumber(Half(), QString(), index));
    EXPECT_EQ(index, 0);
}

TEST_F(CompetitorListsTest, FindBibInEitherSexTriesTheCurrentHalfFirst)
{
    // Bib 6 exists in both halves, in men's slot 2 and women's slot 1. With the women current, the
    // women's entry must be returned, and the men's half is searched only for a bib missing there,
    // such as 5.
    Race().CurrentSex = 2;
    Race().Sexes[1].Comps[1].Bib = QStringLiteral("5");
    Race().Sexes[1].Comps[2].Bib = QStringLiteral("6");
    Race().Sexes[1].NumberComps = 2;
    Race().Sexes[2].Comps[1].Bib = QStringLiteral("6");
    Race().Sexes[2].NumberComps = 1;
    int index = -1, sex = -1;
    EXPECT_TRUE(FindBibInEitherSex(Race(), QStringLiteral("6"), index, sex));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(sex, 2);
    EXPECT_TRUE(FindBibInEitherSex(Race(), QStringLiteral("5"), index, sex));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(sex, 1);
    EXPECT_FALSE(FindBibInEitherSex(Race(), QStringLiteral("9"), index, sex));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(FindBibInEitherSex(Race(), QString(), index, sex));
}

TEST_F(CompetitorListsTest, ForerunnerCodesByTimingScreen)
{
    // Forerunners of different runs share the letters A to E on screen but need separate entries.
    // Run 2 moves the letter on by 12 (A to M, E to Q) and run 3 by 17 (A to R, E to V). FF,
    // ordinary bibs and run 1 keep their text, and so does each code while the three-run screen is
    // showing. Each row is checked in both directions.
    struct Case {
        int run;        // single-course run shown, 0 = screen not showing
        bool threeRun;  // three-run screen showing
        QString shown, stored;
    } cases[] = {
        {2, false, QStringLiteral("FA"), QStringLiteral("FM")}, {2, false, QStringLiteral("FE"), QStringLiteral("FQ")},
        {3, false, QStringLiteral("FA"), QStringLiteral("FR")}, {3, false, QStringLiteral("FE"), QStringLiteral("FV")},
        {2, false, QStringLiteral("FF"), QStringLiteral("FF")}, {2, false, QStringLiteral("12"), QStringLiteral("12")},
        {1, false, QStringLiteral("FA"), QStringLiteral("FA")}, {2, true, QStringLiteral("FA"), QStringLiteral("FA")},
        {0, false, QStringLiteral("FA"), QStringLiteral("FA")},
    };
    for (const Case& c : cases) {
        FakeScreens s;
        if (c.run > 0)
            s.ShowSingleCourse(c.run);
        if (c.threeRun)
            s.ShowThreeRun();
        SetTimingScreens(&s);
        EXPECT_EQ(ForerunnerStoredCode(Half(), c.shown), c.stored) << c.run << c.shown.toStdString();
        EXPECT_EQ(ForerunnerDisplayCode(Half(), c.stored), c.shown) << c.run << c.stored.toStdString();
    }
    // Run 2 hidden behind a screen that is not showing keeps the codes.
    FakeScreens hidden;
    // The screen exists but is not showing, so its run number must be ignored.
    hidden.exists[TimingScreen::SingleCourse] = true;
    hidden.singleCourseRun = 2;
    SetTimingScreens(&hidden);
    EXPECT_EQ(ForerunnerStoredCode(Half(), QStringLiteral("FA")), QStringLiteral("FA"));
    EXPECT_EQ(ForerunnerDisplayCode(Half(), QStringLiteral("FM")), QStringLiteral("FM"));
    // The local fake ends with this test body, so the pointer goes back to the member before that
    // happens.
    SetTimingScreens(&screens);
}

// ---------------------------------------------------------------- ResolveRunSlot

TEST_F(CompetitorListsTest, ResolveRunSlotFindsAKnownBibWithoutAsking)
{
    AddComps({QStringLiteral("3"), QStringLiteral("4")});
    int slot = -1;
    // A known bib must be answered from the list alone: no prompt and no new competitor.
    ResolveRunSlot(Half(), QStringLiteral("4"), slot, 1);
    EXPECT_EQ(slot, 2);
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(Half().NumberComps, 2);
}

TEST_F(CompetitorListsTest, ResolveRunSlotPutsForerunnersInto500Then499)
{
    AddComps({QStringLiteral("1")});
    int slot = -1;
    // A forerunner code is entered without a question. The first takes slot 500 and the next 499,
    // while NumberComps stays 1.
    ResolveRunSlot(Half(), QStringLiteral("FK"), slot, 1);
    EXPECT_EQ(slot, 500);
    ResolveRunSlot(Half(), QStringLiteral("FL"), slot, 1);
    EXPECT_EQ(slot, 499);
    EXPECT_EQ(Half().Comps[500].Bib, QStringLiteral("FK"));
    EXPECT_EQ(Half().Comps[499].Bib, QStringLiteral("FL"));
    EXPECT_EQ(Half().NumberComps, 1);
    EXPECT_TRUE(prompt.shown.empty());
    // Known now: the same code finds its entry again.
    ResolveRunSlot(Half(), QStringLiteral("FK"), slot, 1);
    EXPECT_EQ(slot, 500);
}

TEST_F(CompetitorListsTest, ResolveRunSlotFillsTheGapUnderTheBlock)
{
    // 500 and 499 are taken, so the new entry goes directly below them, which keeps the block free
    // of gaps for the search.
    Half().Comps[500].Bib = QStringLiteral("FA");
    Half().Comps[499].Bib = QStringLiteral("FB");
    int slot = -1;
    ResolveRunSlot(Half(), QStringLiteral("FC"), slot, 1);
    EXPECT_EQ(slot, 498);
}

TEST_F(CompetitorListsTest, ForerunnerOfRunTwoIsStoredUnderItsOwnCodeWithItsName)
{
    screens.ShowSingleCourse(2);
    // The three values are the name, a text left empty here, and the number that ends up in
    // USSANumber. The entry for run 1 is a decoy: its name would appear if the run passed in were
    // ignored.
    Half().NonComp.RunData[2].Forunner[1] = {QStringLiteral("FORE, Anna"), QString(), QStringLiteral("X42")};
    Half().NonComp.RunData[1].Forunner[1] = {QStringLiteral("WRONG, Run"), QString(), QStringLiteral("X1")};
    Half().Comps[500].ChangeStamp = 99;  // leftovers in the slot are cleared

    int slot = -1;
    ResolveRunSlot(Half(), QStringLiteral("FA"), slot, 2);
    ASSERT_EQ(slot, 500);
    const CompetitorType& entry = Half().Comps[500];
    EXPECT_EQ(entry.Bib, QStringLiteral("FM"));
    EXPECT_EQ(entry.Name, QStringLiteral("FORE, Anna"));
    EXPECT_EQ(entry.USSANumber, QStringLiteral("X42"));
    EXPECT_EQ(entry.ChangeStamp, 0);

    int index = 0;
    // The search translates the code in the same way as the store did, so FA finds the entry saved
    // as FM.
    EXPECT_TRUE(FindCompetitorByBib(Half(), QStringLiteral("FA"), index));
    EXPECT_EQ(index, 500);

    // On the three-run screen FA is FA, a separate entry.
    screens.ShowThreeRun();
    // With the three-run screen showing, FA is no longer translated. The FM entry does not match
    // it, and a second entry goes into the next free slot.
    ResolveRunSlot(Half(), QStringLiteral("FA"), slot, 2);
    EXPECT_EQ(slot, 499);
    EXPECT_EQ(Half().Comps[499].Bib, QStringLiteral("FA"));
}

TEST_F(CompetitorListsTest, ForerunnerNamesComeFromAToJOnlyAndABadRunIsLogged)
{
    // FJ is the tenth letter and takes forerunner 10. Run 7 is outside the valid runs, so the
    // error is logged and the name is taken from run 1.
    Half().NonComp.RunData[1].Forunner[10] = {QStringLiteral("TEN, Tom"), QString(), QStringLiteral("10")};
    int slot = -1;
    ResolveRunSlot(Half(), QStringLiteral("FJ"), slot, 7);
    ASSERT_EQ(slot, 500);
    EXPECT_EQ(Half().Comps[500].Name, QStringLiteral("TEN, Tom"));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Invalid RunNumber: 7")));

    // FK would be the eleventh forerunner, for which there is no name. It still gets a slot, with
    // the name left empty.
    ResolveRunSlot(Half(), QStringLiteral("FK"), slot, 1);
    ASSERT_EQ(slot, 499);
    EXPECT_EQ(Half().Comps[499].Name, QString());
}

TEST_F(CompetitorListsTest, NoForerunnerSlotLeft)
{
    // Three ways to run out of room: all 50 slots of the block are used; a list of 460 leaves only
    // 461 to 500, and 40 forerunners fill them; or the list itself takes all 500.
    struct Case {
        int numberComps;
        int forerunners;
    } cases[] = {{10, 50}, {460, 40}, {500, 0}};
    for (const Case& c : cases) {
        ResetRaceStore();
        Race().CurrentSex = 1;
        ClearErrorLogText();
        FillComps(c.numberComps);
        AddForerunnerEntries(c.forerunners);
        // Copies the whole half to the heap, as it holds two lists of hundreds of competitors.
        // Comparing it afterwards proves that a refused forerunner changes nothing at all.
        auto before = std::make_unique<SexType>(Half());
        int slot = -1;
        ResolveRunSlot(Half(), QStringLiteral("FA"), slot, 1);
        EXPECT_EQ(slot, 0) << c.numberComps;
        EXPECT_TRUE(Half() == *before) << c.numberComps;
        EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("No available Forerunner slot found.")));
    }
}

TEST_F(CompetitorListsTest, UnknownBibIsCreatedOnYes)
{
    AddComps({QStringLiteral("1")});
    // Data left in the slot behind the list must not show up in the new competitor.
    Half().Comps[2].Name = QStringLiteral("leftover");
    prompt.QueueAnswer(true);
    int slot = -1;
    ResolveRunSlot(Half(), QStringLiteral("77b"), slot, 1);
    EXPECT_EQ(slot, 2);
    EXPECT_EQ(Half().NumberComps, 2);
    EXPECT_EQ(Half().Comps[2].Bib, QStringLiteral("77b"));
    EXPECT_EQ(Half().Comps[2].MastersSex, QLatin1Char('M'));
    EXPECT_EQ(Half().Comps[2].Name, QString());
    // The beep comes before the question, and the question shows the bib as it was typed, with the
    // b in lower case.
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("beep"));
    EXPECT_EQ(prompt.shown[1].kind, QStringLiteral("confirm"));
    EXPECT_EQ(prompt.shown[1].text, QStringLiteral("77b\r\rBib not found, create ?"));
}

TEST_F(CompetitorListsTest, UnknownBibDeclinedGivesNoSlot)
{
    AddComps({QStringLiteral("1")});
    prompt.QueueAnswer(false);
    int slot = -1;
    ResolveRunSlot(Half(), QStringLiteral("77"), slot, 1);
    // Slot 0 tells the caller that there is nowhere to store the time.
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(Half().NumberComps, 1);
    EXPECT_EQ(prompt.shown.size(), 2u);
}

TEST_F(CompetitorListsTest, CreatingStopsAt450)
{
    // 450 is the limit itself and 470 a list already beyond it. The queued yes must not help in
    // either case, since the slots from 451 up are kept for forerunners.
    for (int count : {450, 470}) {
        ResetRaceStore();
        Race().CurrentSex = 1;
        ClearErrorLogText();
        FillComps(count);
        prompt.QueueAnswer(true);
        int slot = -1;
        ResolveRunSlot(Half(), QStringLiteral("999"), slot, 1);
        EXPECT_EQ(slot, 0);
        EXPECT_EQ(Half().NumberComps, count);
        EXPECT_EQ(Half().Comps[count + 1].Bib, QString());
        EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Maximum number of competitors reached.")));
    }
}

TEST_F(CompetitorListsTest, EmptyBibNeitherAsksNorCreates)
{
    for (const QString& bib : {QString(), QStringLiteral("  ")}) {
        // A yes is waiting, so if the question were asked after all, a competitor would be created
        // and the checks below would fail.
        prompt.QueueAnswer(true);
        int slot = -1;
        ResolveRunSlot(Half(), bib, slot, 1);
        EXPECT_EQ(slot, 0);
    }
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(Half().NumberComps, 0);
}

// ---------------------------------------------------------------- list maintenance

TEST_F(CompetitorListsTest, DeleteHideAndUndeleteKeepTheirOrder)
{
    AddComps({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    for (int i = 1; i <= 3; ++i)
        Half().Comps[i].CompID = 10 + i;
    // The next id lies above the ids 11 to 13 given by hand, so a new id can be told from an old
    // one.
    SetNextCompID(50);

    // Deleting slot 2 moves C down to 2, and deleting slot 1 moves it on to 1. The hidden list
    // grows at its end, in the order of deletion: B, then A.
    DeleteCompetitor(Half(), 2);  // B
    DeleteCompetitor(Half(), 1);  // A
    ASSERT_EQ(Half().NumberComps, 1);
    EXPECT_EQ(Half().Comps[1].Bib, QStringLiteral("C"));
    // The slots freed at the end are reset to an empty competitor, so no copy of C stays behind
    // the list.
    EXPECT_EQ(Half().Comps[2], CompetitorType{});
    EXPECT_EQ(Half().Comps[3], CompetitorType{});
    ASSERT_EQ(Half().NumberHidden, 2);
    EXPECT_EQ(Half().HiddenComps[1].Bib, QStringLiteral("B"));
    EXPECT_EQ(Half().HiddenComps[2].Bib, QStringLiteral("A"));

    ASSERT_EQ(ChangeQueue().size(), 2u);
    // The record names the competitor by id, 12 for B, because its slot now belongs to someone
    // else.
    EXPECT_EQ(ChangeQueue()[0].Description, QStringLiteral("DeleteComp12"));
    EXPECT_EQ(ChangeQueue()[0].Data, QStringLiteral("DeleteComp12"));
    EXPECT_EQ(ChangeQueue()[1].Description, QStringLiteral("DeleteComp11"));

    // The most recently hidden comes back first, with a new id.
    UndeleteAllCompetitors(Half());
    ASSERT_EQ(Half().NumberComps, 3);
    EXPECT_EQ(Half().Comps[2].Bib, QStringLiteral("A"));
    EXPECT_EQ(Half().Comps[3].Bib, QStringLiteral("B"));
    // The old ids 12 and 11 are already queued as deleted, so the restored competitors must go on
    // under ids of their own. A comes back first and gets 50.
    EXPECT_EQ(Half().Comps[2].CompID, 50);
    EXPECT_EQ(Half().Comps[3].CompID, 51);
    EXPECT_EQ(NextCompID(), 52);
    EXPECT_NE(Half().Comps[2].ChangeStamp, 0);
    // Each restored competitor is stamped in turn, so a reader of the changes receives them in
    // list order.
    EXPECT_GT(Half().Comps[3].ChangeStamp, Half().Comps[2].ChangeStamp);
    EXPECT_EQ(Half().NumberHidden, 0);
    EXPECT_EQ(Half().HiddenComps[1], CompetitorType{});
    EXPECT_EQ(Half().HiddenComps[2], CompetitorType{});
}

TEST_F(CompetitorListsTest, UndeleteFromTheMiddleClosesTheHiddenList)
{
    Hide(QStringLiteral("X"));
    Hide(QStringLiteral("Y"));
    Hide(QStringLiteral("Z"));
    // Takes Y out of the middle: Z moves from 3 to 2, and the freed slot 3 is emptied.
    UndeleteCompetitor(Half(), 2);
    ASSERT_EQ(Half().NumberComps, 1);
    EXPECT_EQ(Half().Comps[1].Name, QStringLiteral("Y"));
    ASSERT_EQ(Half().NumberHidden, 2);
    EXPECT_EQ(Half().HiddenComps[1].Name, QStringLiteral("X"));
    EXPECT_EQ(Half().HiddenComps[2].Name, QStringLiteral("Z"));
    EXPECT_EQ(Half().HiddenComps[3], CompetitorType{});
}

TEST_F(CompetitorListsTest, DeleteRefusesAFullHiddenListAndSlotsOutsideTheList)
{
    AddComps({QStringLiteral("A"), QStringLiteral("B")});
    Half().Comps[500].Bib = QStringLiteral("FA");
    auto before = std::make_unique<SexType>(Half());
    // 0 lies before the list, 3 directly behind its two competitors, and 500 holds a forerunner,
    // who can't be deleted as a competitor.
    for (int n : {0, 3, 500}) {
        DeleteCompetitor(Half(), n);
        EXPECT_TRUE(Half() == *before) << n;
    }

    // The hidden list counts as full at 500. The delete must then be refused as a whole, because
    // the competitor would otherwise be lost without a way back.
    Half().NumberHidden = 500;
    *before = Half();
    DeleteCompetitor(Half(), 1);
    EXPECT_TRUE(Half() == *before);
    EXPECT_TRUE(ChangeQueue().empty());
}

TEST_F(CompetitorListsTest, UndeleteAllStopsAtTheForerunnerBlock)
{
    // With 497 competitors and forerunners in 499 and 500, exactly one slot is free. Z, hidden
    // last, takes 498; X and Y stay hidden, and neither forerunner is overwritten.
    FillComps(497);
    Half().Comps[500].Bib = QStringLiteral("FA");
    Half().Comps[499].Bib = QStringLiteral("FB");
    Hide(QStringLiteral("X"));
    Hide(QStringLiteral("Y"));
    Hide(QStringLiteral("Z"));

    UndeleteAllCompetitors(Half());
    EXPECT_EQ(Half().NumberComps, 498);
    EXPECT_EQ(Half().Comps[498].Name, QStringLiteral("Z"));
    EXPECT_EQ(Half().Comps[499].Bib, QStringLiteral("FB"));
    EXPECT_EQ(Half().Comps[500].Bib, QStringLiteral("FA"));
    EXPECT_EQ(Half().NumberHidden, 2);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Maximum number of competitors reached.")));

    // A single undelete is refused the same way.
    UndeleteCompetitor(Half(), 1);
    EXPECT_EQ(Half().NumberComps, 498);
    EXPECT_EQ(Half().NumberHidden, 2);

    // Without forerunners the list may be filled up to 500.
    Half().Comps[500] = CompetitorType{};
    // Removing the forerunners frees two slots, just enough for the two still hidden: 498 + 2 =
    // 500. The limit of 450 for creating competitors does not apply to restoring them.
    Half().Comps[499] = CompetitorType{};
    UndeleteAllCompetitors(Half());
    EXPECT_EQ(Half().NumberComps, 500);
    EXPECT_EQ(Half().NumberHidden, 0);
}

TEST_F(CompetitorListsTest, AssignStartNumbersSkipsNumbersHeldOutsideTheRange)
{
    // A number held outside the range is passed over. In the first row slot 5 holds 2, so slots 1
    // to 3 get 1, 3 and 4. In the second, slot 4 holds 5, so counting from 4 gives 4, 6 and 7. In
    // the third, "007" is compared by value and blocks 7, so slots 2 and 3 get 6 and 8.
    struct Case {
        QStringList before;  // start numbers of slots 1..n
        int first, last, start;
        QStringList after;
    } cases[] = {
        {{"", "", "", "", "2"}, 1, 3, 1, {"1", "3", "4", "", "2"}},
        // Numbers inside the range are given anew, not skipped.
        {{"1", "2", "3", "5"}, 1, 3, 4, {"4", "6", "7", "5"}},
        {{"9", "", "", "007"}, 2, 3, 6, {"9", "6", "8", "007"}},
        {{"3", "4", "1", "2"}, 3, 4, 1, {"3", "4", "1", "2"}},
    };
    for (const Case& c : cases) {
        // The reset also drops the current sex, so it is set again before the list is filled.
        ResetRaceStore();
        Race().CurrentSex = 1;
        for (const QString& n : c.before)
            Half().Comps[++Half().NumberComps].StartNumber = n;
        AssignStartNumbers(Half(), c.first, c.last, c.start);
        QStringList after;
        for (int i = 1; i <= Half().NumberComps; ++i)
            after << Half().Comps[i].StartNumber;
        EXPECT_EQ(after, c.after) << c.before.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(CompetitorListsTest, SwapAndMarkChanged)
{
    AddComps({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // Takes no half as an argument: the swap acts on the current one, here the men's.
    SwapCompetitors(1, 3);
    EXPECT_EQ(Half().Comps[1].Name, QStringLiteral("Comp C"));
    EXPECT_EQ(Half().Comps[3].Name, QStringLiteral("Comp A"));
    SwapCompetitors(1, 501);  // logged, nothing changed
    EXPECT_EQ(Half().Comps[1].Name, QStringLiteral("Comp C"));

    // Both ends of the range are included. The slots are stamped in ascending order, so the last
    // change is that of slot 3, and competitors without an id receive one.
    MarkCompetitorsChanged(Half(), 2, 3);
    EXPECT_EQ(Half().Comps[1].ChangeStamp, 0);
    EXPECT_NE(Half().Comps[2].ChangeStamp, 0);
    EXPECT_NE(Half().Comps[3].CompID, 0);
    EXPECT_EQ(LastChangeStamp(), Half().Comps[3].ChangeStamp);
}

// ---------------------------------------------------------------- questions

TEST_F(CompetitorListsTest, RunStatusQuestions)
{
    AddComps({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    EXPECT_FALSE(AnyRunStatus(Half()));
    // 1: time, DNF; 2: DNF in run 1, DNF in run 2; 3: time, time.
    Half().Comps[1].Time[1].Status = 1;
    Half().Comps[1].Time[2].Status = 2;
    Half().Comps[2].Time[1].Status = 2;
    Half().Comps[2].Time[2].Status = 2;
    Half().Comps[3].Time[1].Status = 1;
    Half().Comps[3].Time[2].Status = 1;
    // A status beyond the list does not count.
    Half().Comps[4].Time[3].Status = 4;
    EXPECT_TRUE(AnyRunStatus(Half()));

    // The last argument of the count decides about earlier runs. With false, a competitor who did
    // not finish an earlier run drops out: DNF in run 2 applies to 1 and 2, but 2 was already out
    // in run 1, which leaves 1 against 2. Likewise, for run 3 without a status only competitor 3
    // is left of three.
    struct Case {
        int run, status;
        bool any;
        int counted, countedAnyEarlier;
    } cases[] = {
        {2, 2, true, 1, 2}, {2, 1, true, 1, 1}, {1, 2, true, 1, 1},
        {0, 1, true, 2, 2},  // run outside 1..3 counts as 1
        {9, 2, true, 1, 1}, {3, 0, true, 1, 3}, {3, 4, false, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnyWithStatusInRun(Half(), 1, 3, c.run, c.status), c.any) << c.run << "/" << c.status;
        EXPECT_EQ(CountWithStatusInRun(Half(), 1, 3, c.run, c.status, false), c.counted) << c.run << "/" << c.status;
        EXPECT_EQ(CountWithStatusInRun(Half(), 1, 3, c.run, c.status, true), c.countedAnyEarlier)
            << c.run << "/" << c.status;
    }
}

TEST_F(CompetitorListsTest, ClubQuotaSnowSeedAndTeams)
{
    AddComps({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    // A quota made up of blanks counts as none, so the first range finds nothing and only Q1 in
    // slot 3 makes the answer true.
    Half().Comps[1].ClubQuota = QStringLiteral("   ");
    Half().Comps[3].ClubQuota = QStringLiteral("Q1");
    Half().Comps[2].SnowSeed = true;
    EXPECT_FALSE(AnyClubQuota(Half(), 1, 2));
    EXPECT_TRUE(AnyClubQuota(Half(), 1, 3));
    // The range is respected: the mark in slot 2 lies outside 3 to 4.
    EXPECT_FALSE(AnySnowSeed(Half(), 3, 4));
    EXPECT_TRUE(AnySnowSeed(Half(), 1, 4));

    Half().Comps[1].Team = QStringLiteral("USA");
    Half().Comps[2].Team = QStringLiteral("usa");
    Half().Comps[3].Team = QStringLiteral("USA");
    EXPECT_EQ(CountTeams(Half()), 2);

    // With 150 different team names the count stops at its limit of 100.
    FillComps(150);
    for (int i = 1; i <= 150; ++i)
        Half().Comps[i].Team = QStringLiteral("T") + QString::number(i);
    EXPECT_EQ(CountTeams(Half()), 100);
}

TEST_F(CompetitorListsTest, CategoryAdderByRaceLevel)
{
    // Four different values, so the result tells which adder was used.
    Half().NonComp.FFactors.CategoryAdder[1] = 11;
    Half().NonComp.FFactors.CategoryAdder[2] = 22;
    Half().NonComp.FFactors.CategoryAdder[3] = 33;
    Half().NonComp.FFactors.CategoryAdder[4] = 44;
    // Levels A, K and M take the first adder, C the second, and F and W the third. Level U takes
    // the fourth for a country of aus and none for USA. A header without a level gets 0.
    struct Case {
        char level;
        const char* country;
        int adder;
    } cases[] = {
        {'A', "AUS", 11}, {'K', "", 11},    {'M', "", 11},   {'C', "AUS", 22}, {'F', "AUS", 33},
        {'W', "", 33},    {'U', "aus", 44}, {'U', "USA", 0}, {0, "", 0},
    };
    for (const Case& c : cases) {
        Half().NonComp.Header.RaceLevel = QChar(char16_t(c.level));
        Half().NonComp.Header.Country = QString::fromLatin1(c.country);
        EXPECT_EQ(GetCategoryAdder(Half()), c.adder) << c.level << c.country;
    }
}

TEST_F(CompetitorListsTest, AgeClassForBirthYear)
{
    ClassDataType& classes = Defaults().ClassData;
    // Each class holds its highest age and its name, in ascending order. The first class whose
    // highest age reaches the competitor's age is taken, so age 14 stops at the second entry and
    // 15 at the third.
    classes.ClassItem[1] = {13, QStringLiteral("U14")};
    classes.ClassItem[2] = {14, QStringLiteral("U16 first")};
    classes.ClassItem[3] = {15, QStringLiteral("U16")};
    classes.ClassItem[4] = {99, QStringLiteral("Senior")};
    HeaderDataType& header = Half().NonComp.Header;

    // The age follows the season, which changes on 1 July. A race in January to June 2025 counts
    // from 2024, so someone born in 2010 is 14; from 1 July the same person is 15. Ages outside 1
    // to 99 and an unknown year give no class.
    struct Case {
        QDate raceDate;
        int yearOfBirth;
        QString cls;
    } cases[] = {
        {QDate(2025, 1, 15), 2010, QStringLiteral("U16 first")},  // age 14
        {QDate(2025, 7, 15), 2010, QStringLiteral("U16")},        // age 15
        {QDate(2025, 6, 30), 2010, QStringLiteral("U16 first")},
        {QDate(2025, 7, 1), 2024, QStringLiteral("U14")},     // age 1
        {QDate(2025, 1, 1), 2024, QString()},                 // age 0
        {QDate(2025, 1, 1), 0, QString()},                    // unknown year
        {QDate(2025, 7, 1), 1926, QStringLiteral("Senior")},  // age 99
        {QDate(2025, 7, 1), 1925, QString()},                 // age 100
    };
    for (const Case& c : cases) {
        header.RaceDate = DateToDelphi(c.raceDate);
        EXPECT_EQ(AgeClassForBirthYear(c.yearOfBirth), c.cls) << c.raceDate.toString().toStdString() << c.yearOfBirth;
    }

    // No class reaches the age.
    classes.ClassItem[4] = {};
    // Born in 1980 means age 45, and the highest class left ends at 15, so the result is empty.
    header.RaceDate = DateToDelphi(QDate(2025, 7, 1));
    EXPECT_EQ(AgeClassForBirthYear(1980), QString());
}

TEST_F(CompetitorListsTest, MastersAgeClassesHaveAMinimumAge)
{
    HeaderDataType& header = Half().NonComp.Header;
    header.Masters = true;
    header.RaceDate = DateToDelphi(QDate(2025, 8, 1));
    ClassDataType& masters = Defaults().MastersClassData;
    masters.ClassItem[1] = {29, QStringLiteral("M1")};
    masters.ClassItem[2] = {99, QStringLiteral("M9")};
    // A decoy in the ordinary table: its name would appear if masters were not looked up in their
    // own classes.
    Defaults().ClassData.ClassItem[1] = {99, QStringLiteral("Ordinary")};

    EXPECT_EQ(AgeClassForBirthYear(2008), QString());  // 17, below the minimum of 18
    EXPECT_EQ(masters.MastersMinAge, 18);
    EXPECT_EQ(AgeClassForBirthYear(2007), QStringLiteral("M1"));
    EXPECT_EQ(AgeClassForBirthYear(1990), QStringLiteral("M9"));

    masters.MastersMinAge = 30;
    // At 29 the competitor would fit M1, but the minimum of 30 is checked before the classes.
    EXPECT_EQ(AgeClassForBirthYear(1996), QString());  // 29
    EXPECT_EQ(AgeClassForBirthYear(1995), QStringLiteral("M9"));
}

// ---------------------------------------------------------------- main window

class RecordingViews final : public MainWindowViews {
public:
    // Keeps the calls in the order in which they arrive, so a test can check the sequence as well
    // as the fact.
    std::vector<QString> calls;
    QString sport, raceKind, panel;
    std::map<int, QString> captions;
    bool loadingDuringRefresh = false;
    QString headerRaceName;
    int panelSets = 0;

    void RefreshCompetitorGrid() override
    {
        calls.push_back(QStringLiteral("grid"));
        // The loading flag has to be read here, during the call, because it is put back before
        // RefreshMainWindow returns.
        loadingDuringRefresh = LoadingRace();
    }
    void HeaderToScreen(NonCompType& nonComp) override
    {
        calls.push_back(QStringLiteral("header"));
        headerRaceName = nonComp.Header.RaceName;
    }
    void LoadPointsLists() override { calls.push_back(QStringLiteral("points")); }
    QString SportItemText() const override { return sport; }
    QString RaceKindItemText() const override { return raceKind; }
    QString CompetitorCountPanelText() const override { return panel; }
    void SetCompetitorCountPanelText(const QString& text) override
    {
        // Stores the text so that the next read of the panel returns it. The counter then shows
        // whether an unchanged text was set again.
        panel = text;
        ++panelSets;
    }
    void SetEETMenuCaption(int n, const QString& caption) override { captions[n] = caption; }
};

TEST_F(CompetitorListsTest, RefreshMainWindowHoldsLoadingRaceMeanwhile)
{
    RecordingViews views;
    SetMainWindowViews(&views);
    Race().Sexes[2].NonComp.Header.RaceName = QStringLiteral("Women's GS");
    // The women's half is passed while the men's is current, which proves that the header shown
    // comes from the argument.
    RefreshMainWindow(Race().Sexes[2]);
    EXPECT_EQ(views.calls, (std::vector<QString>{QStringLiteral("grid"), QStringLiteral("header")}));
    EXPECT_TRUE(views.loadingDuringRefresh);
    EXPECT_EQ(views.headerRaceName, QStringLiteral("Women's GS"));
    EXPECT_FALSE(LoadingRace());

    // The flag was already on before the refresh, so it must still be on afterwards: the earlier
    // value is restored, not simply switched off.
    SetLoadingRace(true);
    RefreshMainWindow(Half());
    EXPECT_TRUE(LoadingRace());

    ReloadPointsLists();
    EXPECT_EQ(views.calls.back(), QStringLiteral("points"));
}

TEST_F(CompetitorListsTest, CompetitorCountInTheStatusBar)
{
    RecordingViews views;
    SetMainWindowViews(&views);
    // The count has no argument and uses the current half, so switching the sex further down
    // changes both the word and the number.
    Race().CurrentSex = 2;
    SexType& women = Race().Sexes[2];
    women.NumberComps = 37;
    women.NumberHidden = 2;
    views.sport = QStringLiteral("Alpine");
    views.raceKind = QStringLiteral("Giant Slalom");

    ShowCompetitorCount();
    EXPECT_EQ(views.panel, QStringLiteral("Alpine, Giant Slalom, Women - 37 Comps + 2 Hidden"));
    ShowCompetitorCount();
    EXPECT_EQ(views.panelSets, 1);  // unchanged text is not set again

    women.NumberHidden = 0;
    // An empty sport takes its comma with it, and no hidden competitors means no second number.
    views.sport.clear();
    ShowCompetitorCount();
    EXPECT_EQ(views.panel, QStringLiteral("Giant Slalom, Women - 37 Comps"));

    Race().CurrentSex = 1;
    Half().NumberComps = 4;
    ShowCompetitorCount();
    EXPECT_EQ(views.panel, QStringLiteral("Giant Slalom, Men - 4 Comps"));

    // Masters races have no Men or Women in the text, so the count follows the race kind directly.
    Half().NonComp.Header.Masters = true;
    views.sport = QStringLiteral("Masters");
    ShowCompetitorCount();
    EXPECT_EQ(views.panel, QStringLiteral("Masters, Giant Slalom - 4 Comps"));
    EXPECT_EQ(SportPrefix(), QStringLiteral("Masters, "));
}

TEST_F(CompetitorListsTest, EETMenuCaptions)
{
    EETDataType& first = Half().NonComp.EETData[1];
    // The stored run counts from 0, so 1 is shown as run 2, and the second entry, left at 0, as
    // run 1.
    first.EETrun = 1;
    first.NumEETs = 2;
    first.EETComp[1] = QStringLiteral("12");
    // Element 2 stays empty to show that gaps are skipped and the bibs are joined without a hole.
    // The caption says "Bibs" for several and "Bib" for one.
    first.EETComp[3] = QStringLiteral("15");
    EETDataType& second = Half().NonComp.EETData[2];
    // NumEETs is left unset here and the bib still appears, so the caption goes by the filled bibs
    // and not by that count.
    second.EETComp[2] = QStringLiteral("7");

    EXPECT_EQ(EETMenuCaption(1), QStringLiteral("EET 1: Run 2, Bibs 12 15"));
    EXPECT_EQ(EETMenuCaption(2), QStringLiteral("EET 2: Run 1, Bib 7"));
    EXPECT_EQ(EETMenuCaption(3), QStringLiteral("EET 3: unused"));

    RecordingViews views;
    SetMainWindowViews(&views);
    UpdateEETMenuCaptions(Race());
    // All ten menu items are set, the unused ones too, so a caption from an earlier race can't
    // remain.
    ASSERT_EQ(views.captions.size(), 10u);
    EXPECT_EQ(views.captions[1], QStringLiteral("EET 1: Run 2, Bibs 12 15"));
    EXPECT_EQ(views.captions[10], QStringLiteral("EET 10: unused"));
}

}  // namespace
