/*
 * Tests the sort pop-up in two layers: SortCallFor turns a handler name into a SortCall, and
 * RunSortCommand also asks the user what it needs before passing the call on. The fixture replaces
 * the dialogs with a scripted prompt and the sorting with a callback that records the call's text,
 * so most checks compare strings. RunSortCommand's result tells whether the grid should be
 * refreshed, which is not the same as whether anything was sorted. The menu entries are also
 * checked against the engine and for the names the layout relies on.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "app/logic/SortCommands.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/ScriptedPrompt.h"

namespace {

// Holds the prompt, the context and the recorded calls that RunSortCommand works with. The rows
// run from 3 to 9, so the expected texts contain "3, 9".
class SortCommandsTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        SetPrompt(&prompt);
        context.First = 3;
        context.Last = 9;
        context.Header.NumRuns = 2;
        context.Header.RaceType = 2;
        // Comes back as the default of the Bibbo input box, which the last test expects to read
        // "15".
        context.Header.NumToReverse = 15;
        // Reads count at the time of the call, so a test can set the result after SetUp has run.
        // The lambda holds a pointer to the fixture and is valid only as long as the fixture is.
        context.Run = [this](const SortCall& call) {
            calls << call.Text();
            return count;
        };
    }
    void TearDown() override
    {
        // The prompt is a member of the fixture, so the global pointer to it has to be cleared
        // before the fixture is destroyed.
        SetPrompt(nullptr);
        GlobalsTest::TearDown();
    }
    ScriptedPrompt prompt;
    SortCommandContext context;
    QStringList calls;
    // What the recorded routine returns; the Bibbo test uses it as the number of racers reversed.
    int count = 0;
};

// Every item of the pop-up and the call it makes over rows 3..9.
TEST_F(SortCommandsTest, EachItemCallsItsRoutineWithItsArguments)
{
    HeaderDataType alpine;
    alpine.NumRuns = 2;
    alpine.RaceType = 2;
    // Goes by what the call does rather than the item's name: Ascending27Click, for one, is
    // expected to pass false. The values 2, 1 and 30 handed to SortCallFor below turn up only in
    // the Masters and Bibbo rows, as "2, 1" and "30". An unknown handler gives the text "none".
    const std::pair<const char*, const char*> table[] = {
        {"Ascending1Click", "SortByBib(3, 9, true)"},
        {"Descending1Click", "SortByBib(3, 9, false)"},
        {"Descending2Click", "SortByStartNumber(3, 9, false)"},
        {"Ascending3Click", "SortByName(3, 9, true)"},
        {"Descending4Click", "SortByYearOfBirth(3, 9, false)"},
        {"Ascending5Click", "SortByTeam(3, 9, true)"},
        {"Descending16Click", "SortBySex(3, 9, false)"},
        {"Ascending6Click", "SortByClass(3, 9, true)"},
        {"Ascending28Click", "SortByParaCategory(3, 9, true)"},
        {"Ascending27Click", "SortByParaCategory(3, 9, false)"},
        {"Descending18Click", "SortByDistance(3, 9, false)"},
        {"Ascending17Click", "SortByAgeClassGroup(3, 9, true)"},
        {"Descending17Click", "SortByAgeClassGroup(3, 9, false)"},
        {"RunningorderbyClass1Click", "SortRunningOrderByClass(3, 9, false)"},
        {"Ascending15Click", "SortByClubQuota(3, 9, true)"},
        {"Descending7Click", "SortByUSSAPoints(3, 9, false)"},
        {"Ascending8Click", "SortByFISPoints(3, 9, true)"},
        {"Descending26Click", "SortByUSSANumber(3, 9, false)"},
        {"Ascending9Click", "SortByNotes(3, 9, true)"},
        {"Descending21Click", "SortBySeed(3, 9, false)"},
        {"Ascending14Click", "SortByPublishedStartTime(3, 9, true)"},
        {"Ascending10Click", "SortByRun(1, 3, 9, true)"},
        {"Descending11Click", "SortByRun(2, 3, 9, false)"},
        {"Ascending29Click", "SortByRun(9997, 3, 9, true)"},
        {"Descending27Click", "SortByRun(9997, 3, 9, false)"},
        {"Descending12Click", "SortByRun(9999, 3, 9, false)"},
        {"Ascending19Click", "SortByRun(4, 3, 9, true)"},
        {"Descending20Click", "SortBySnowboardHeat(3, 9, false)"},
        {"HalfPFinalOrder1Click", "SortJudgedFinalOrder(3, 9)"},
        {"PreQFirst1Click", "SortPreQFirst(3, 9)"},
        {"PreQLast1Click", "SortPreQLast(3, 9)"},
        {"Rank1Click", "SortByBXRank(3, 9)"},
        {"FinalRound1Click", "SortByBXRound(3, 9, 1)"},
        {"Round22Click", "SortByBXRound(3, 9, 2)"},
        {"Round52Click", "SortByBXRound(3, 9, 5)"},
        {"Random2Click", "SortRandom(3, 9)"},
        {"Random1Click", "ReverseOrder(3, 9)"},
        {"SplitOddEven1Click", "SplitOddEven(3, 9)"},
        {"Ascending22Click", "SortByCustom(3, 9, 1, true, true)"},
        {"Descending23Click", "SortByCustom(3, 9, 1, false, false)"},
        {"Descending24Click", "SortByCustom(3, 9, 2, true, false)"},
        {"Ascending25Click", "SortByCustom(3, 9, 2, false, true)"},
        {"Masters2ndRunSortOptions1Click", "SortMastersSecondRun(3, 9, 2, 1)"},
        {"Bibboon1st1Click", "SortBibboFirstRun(3, 9, 30)"},
        {"Bibboon1st2ndRun1Click", "SortBibboRuns1And2(3, 9, 30)"},
        {"NoSuchClick", "none"},
    };
    for (const auto& [handler, expected] : table)
        EXPECT_EQ(SortCallFor(handler, 3, 9, alpine, 2, 1, 30).Text(), expected) << handler;

    // Every item of the pop-up has a call the engine knows.
    int items = 0;
    // Goes through the real menu, so an item added there without a matching call is caught even if
    // it has no row in the table above.
    for (const SortMenuEntry& e : SortMenuEntries()) {
        if (e.SubMenu)
            continue;
        ++items;
        // First 1 and last 0 form an empty range, so running the call below concerns no rows and
        // just shows whether the engine knows the routine.
        const SortCall call = SortCallFor(e.Name + "Click", 1, 0, alpine, 0, 0, 1);
        // The two third-run items may have no routine here, because the header has two runs.
        EXPECT_FALSE(call.Routine.isEmpty() && e.Name != "Ascending13" && e.Name != "Descending13")
            << e.Name.toStdString();
        // Starts as false, so the engine has to confirm the routine itself. That includes the
        // empty call of the third-run items.
        bool known = false;
        RunSortCall(call, &known);
        EXPECT_TRUE(known) << e.Name.toStdString();
    }
    // Pins the number of items and also proves that the loop did run; adding or removing one means
    // changing this figure.
    EXPECT_EQ(items, 72);
}

TEST_F(SortCommandsTest, ThirdRunSortsByTheRaceKind)
{
    // The same two items mean different things by race kind: run 3 for a slalom of three runs,
    // SortByRun with 4 for a half-pipe, and no sorting for a slalom of two runs or a cross-country
    // race, even one of three runs.
    HeaderDataType slalom3;
    slalom3.RaceType = 2;
    slalom3.NumRuns = 3;
    HeaderDataType slalom2 = slalom3;
    slalom2.NumRuns = 2;
    HeaderDataType halfpipe;
    halfpipe.Freestyle = true;
    halfpipe.RaceType = 1;
    HeaderDataType xc;
    xc.XC = true;
    xc.NumRuns = 3;
    // Makes sure the header really is of the kind the rows below suppose, so a change in the
    // classification shows up here first.
    ASSERT_TRUE(IsPlainAlpineSlalom(slalom3));
    const std::pair<const HeaderDataType*, const char*> table[] = {
        {&slalom3, "SortByRun(3, 3, 9, false)"},
        {&slalom2, "none"},
        {&xc, "none"},
    };
    for (const auto& [header, expected] : table)
        EXPECT_EQ(SortCallFor("Descending13Click", 3, 9, *header).Text(), expected);
    ASSERT_TRUE(IsHalfPipe(halfpipe));
    EXPECT_EQ(SortCallFor("Ascending13Click", 3, 9, halfpipe).Text(), "SortByRun(4, 3, 9, true)");

    // No sorting, but the grid is still refreshed.
    context.Header = slalom2;
    // The callback is still invoked, with a call whose text is "none", and the command returns
    // true.
    EXPECT_TRUE(RunSortCommand("Ascending13Click", context));
    EXPECT_EQ(calls, QStringList{"none"});
}

TEST_F(SortCommandsTest, MenuHoldsTheNamesTheLayoutUses)
{
    QSet<QString> names;
    QStringList ampersandParents;
    // Collects the parents whose Ascending item carries an ampersand, in menu order and without
    // repeats, while checking that no name occurs twice. Handlers are found by name, so a
    // duplicate would be ambiguous.
    for (const SortMenuEntry& e : SortMenuEntries()) {
        EXPECT_FALSE(names.contains(e.Name)) << e.Name.toStdString();
        names.insert(e.Name);
        if (e.Caption == "&Ascending" && !ampersandParents.contains(e.Parent))
            ampersandParents << e.Parent;
    }
    // Names looked up one by one, so renaming one of them in the menu fails here with the name in
    // the message.
    for (const char* name : {"ThirdRun1",
                             "Ascending13",
                             "Descending13",
                             "SecondRun1",
                             "Combined1",
                             "FISPoints1",
                             "FirstRun1",
                             "Sex1",
                             "Seed1",
                             "Distance1",
                             "USSAPoints1",
                             "ParaCategory1",
                             "SnowboardHeat1",
                             "AgeClassGroupings1",
                             "RunningorderbyClass1",
                             "Masters2ndRunSortOptions1",
                             "TotalofRun1Run2SortMenuItem",
                             "Bibboon1st1",
                             "Bibboon1st2ndRun1",
                             "SplitOddEven1",
                             "HalfPFinalOrder1",
                             "HalfPipePreQ1",
                             "Round32",
                             "Round42",
                             "Round52",
                             "BoarderX1",
                             "PublishedStartTime1",
                             "StartNumber1"})
        EXPECT_TRUE(names.contains(name)) << name;
    EXPECT_EQ(ampersandParents, (QStringList{"Sex1", "Class1", "ParaCategory1", "AgeClassGroupings1",
                                             "TotalofRun1Run2SortMenuItem", "Combined1", "Bestof2runs1"}));
    EXPECT_EQ(SortMenuEntries().front().Caption, "Bib");
    EXPECT_EQ(SortMenuEntries().back().Name, "Descending25");
}

TEST_F(SortCommandsTest, ConfirmationsAndTheMastersOptionsSortOnlyOnOK)
{
    // Answers are queued before the command that uses them. Of the three commands just the second
    // is confirmed, so a single call is recorded although three questions were shown.
    prompt.QueueAnswer(false);
    EXPECT_FALSE(RunSortCommand("Ascending17Click", context));
    prompt.QueueAnswer(true);
    EXPECT_TRUE(RunSortCommand("Descending17Click", context));
    prompt.QueueAnswer(false);
    EXPECT_FALSE(RunSortCommand("RunningorderbyClass1Click", context));
    EXPECT_EQ(calls, QStringList{"SortByAgeClassGroup(3, 9, false)"});
    ASSERT_EQ(prompt.shown.size(), 3u);
    EXPECT_EQ(prompt.shown[0].kind, "confirmokcancel");
    EXPECT_EQ(prompt.shown[0].text,
              "The order for this will be:\r\rGroup A Men's Classes 1-4\rGroup B Men's "
              "Classes 5-7\rGroup C Women's Classes 1-14\rGroup D Men's Classes 8-14");
    // The descending item lists the same groups from D to A, so the question has to follow the
    // chosen direction.
    EXPECT_EQ(prompt.shown[1].text,
              "The order for this will be:\r\rGroup D Men's Classes 8-14\rGroup C Women's "
              "Classes 1-14\rGroup B Men's Classes 5-7\rGroup A Men's Classes 1-4");
    EXPECT_EQ(prompt.shown[2].text,
              "The running order will be sorted as follows:\r\rF13...M13...F12...M12...F11...M11...F10...M10...\r"
              "F9...F8...F7...F6...F5...F4...F3...F2...F1...\rM9...M8...M7...M6...M5...M4...M3...M2...M1");

    calls.clear();
    bool answer = false;
    // Takes the place of the options dialog: it writes the two choices through the references and
    // returns whether OK was pressed. It captures answer by reference, so the change below takes
    // effect without installing it again.
    context.MastersOptions = [&](int& timeOrder, int& dnf) {
        timeOrder = 1;
        dnf = 1;
        return answer;
    };
    EXPECT_FALSE(RunSortCommand("Masters2ndRunSortOptions1Click", context));
    answer = true;
    EXPECT_TRUE(RunSortCommand("Masters2ndRunSortOptions1Click", context));
    // One entry proves both halves: the cancelled round recorded nothing even though it had filled
    // in the options, and the accepted round passed them on as "1, 1".
    EXPECT_EQ(calls, QStringList{"SortMastersSecondRun(3, 9, 1, 1)"});
}

TEST_F(SortCommandsTest, BibboAsksTheNumberAndReportsWhatWasReversed)
{
    // One round of the Bibbo dialog: what is typed, how many the sort reports as reversed, and the
    // expected refresh, call and message.
    struct Case {
        const char* entry;  // nullptr: Cancel
        int reversed;
        bool refresh;
        const char* call;
        const char* message;  // "" none
    };
    // After a sort the reported number is compared with the one typed. For 30, a result of 32 is
    // explained as a tie, 12 is reported plainly, and 15 for 15 needs no message. Text, zero and
    // negative numbers bring an error message and no sort, yet still a refresh, whereas Cancel
    // gives neither. The number 2147483647 is the largest a signed 32-bit integer holds and is
    // still accepted.
    const Case cases[] = {
        {nullptr, 0, false, "", ""},
        {"abc", 0, true, "", "'abc'\r\rInvalid entry for number to reverse in Bibbo"},
        {"0", 0, true, "", "'0'\r\rInvalid entry for number to reverse in Bibbo"},
        {"-1", 0, true, "", "'-1'\r\rInvalid entry for number to reverse in Bibbo"},
        {"30", 32, true, "SortBibboFirstRun(3, 9, 30)", "There was a tie for 30th so 32 were reversed !"},
        {"30", 12, true, "SortBibboFirstRun(3, 9, 30)", "12 were reversed !"},
        {"15", 15, true, "SortBibboFirstRun(3, 9, 15)", ""},
        {"2147483647", 3, true, "SortBibboFirstRun(3, 9, 2147483647)", "3 were reversed !"},
        // Beyond 32 bits: logged, nothing sorted, no refresh.
        {"2147483648", 0, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry ? c.entry : "Cancel");
        // The rounds share one fixture, so the records of the previous round have to go before the
        // next is judged.
        calls.clear();
        prompt.shown.clear();
        // The error count keeps running across rounds, so the difference is what matters.
        const int errorsBefore = ErrorCount();
        // For Cancel nothing is queued, and the prompt then answers as if the box had been closed.
        if (c.entry)
            prompt.QueueInput(c.entry);
        count = c.reversed;
        EXPECT_EQ(RunSortCommand("Bibboon1st1Click", context), c.refresh);
        EXPECT_EQ(calls.join(""), c.call);
        // An ASSERT, because the next lines read the first entry and must not run on an empty
        // list.
        ASSERT_GE(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].kind, "input");
        EXPECT_EQ(prompt.shown[0].text, "Number to reverse");
        EXPECT_EQ(prompt.inputCaptions.last(), "Bibbo");
        EXPECT_EQ(prompt.inputDefaults.last(), "15");
        // A second entry exists only if a message followed the input box. Otherwise a null QString
        // is compared, which equals the empty text in the table.
        EXPECT_EQ(prompt.shown.size() > 1 ? prompt.shown[1].text : QString(), c.message);
        EXPECT_EQ(ErrorCount() - errorsBefore, QString(c.entry) == "2147483648" ? 1 : 0);
    }
    // The variant for both runs asks the same way but has to reach its own routine, with the
    // number typed and not the default of 15.
    prompt.QueueInput("40");
    count = 2;
    calls.clear();
    EXPECT_TRUE(RunSortCommand("Bibboon1st2ndRun1Click", context));
    EXPECT_EQ(calls, QStringList{"SortBibboRuns1And2(3, 9, 40)"});
}

}  // namespace
