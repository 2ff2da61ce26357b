/*
 * Checks the commands behind the report menu: the order in which they talk to the windows, the
 * sort question, the cleanup after a cancel or a failure, and which reports can be chosen for a
 * race. FakeViews writes most window calls into one list, and the entry points made by the fixture
 * write to the same list, so a single comparison proves the whole sequence. The later tests need
 * no window and ask the header-based rules directly.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <optional>
#include <stdexcept>

#include "app/logic/ReportCommands.h"
#include "core/CoreHooks.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// Records what a command did with the windows.
class FakeViews : public ReportCommandViews {
public:
    // This getter and ZebraStriping leave no trace in the calls, so the expected lists say nothing
    // about how often they are read.
    bool AutoSort() override { return autoSort; }
    int FirstSelectedRow() override
    {
        calls << QStringLiteral("first");
        return first;
    }
    int LastSelectedRow() override
    {
        calls << QStringLiteral("last");
        return last;
    }
    void ShowPrintPreview() override { calls << QStringLiteral("preview"); }
    // The flag is kept as well as recorded, because the options window and the generation check
    // that it is on while they run.
    void SetDoingGraphicsReport(bool on) override
    {
        doingGraphics = on;
        calls << (on ? QStringLiteral("graphics on") : QStringLiteral("graphics off"));
    }
    // The returned value plays the user's decision: true stands for "Generate Report" and false
    // for Cancel.
    bool ShowGraphicOptions(const QString& title, int condensedNum) override
    {
        calls << QStringLiteral("options %1 %2").arg(title).arg(condensedNum);
        EXPECT_TRUE(doingGraphics);
        return generate;
    }
    // The zebra state is written before the throw, so a failed generation still shows up in the
    // calls together with the setting it ran under.
    void GenerateReport() override
    {
        EXPECT_TRUE(doingGraphics);
        calls << QStringLiteral("generate zebra %1").arg(zebra);
        if (generateThrows)
            throw std::runtime_error("render failed");
    }
    bool ZebraStriping() override { return zebra; }
    void SetZebraStriping(bool on) override { zebra = on; }
    void RefreshCompetitorGrid() override { calls << QStringLiteral("refresh"); }

    bool autoSort = false;
    bool generate = true;
    bool generateThrows = false;
    bool doingGraphics = false;
    bool zebra = true;
    // These rows appear in the recorded entry text: "entry 2 5 1" means rows 2 to 5 with sorting
    // first.
    int first = 2, last = 5;
    QStringList calls;
};

// The prompt used by the tests comes from the base fixture. It records the questions shown and
// gives back queued answers.
class ReportCommandsTest : public GlobalsTest {
protected:
    // An entry point that records its arguments and returns made (or throws).
    ReportEntryPoint Entry(bool made, bool throws = false)
    {
        // The lambda holds a pointer to the fixture, so it must not outlive the test. The two
        // flags are copied, and the call is recorded before a throw so that a failing entry point
        // can still be seen.
        return [this, made, throws](int first, int last, bool sortFirst) {
            views.calls << QStringLiteral("entry %1 %2 %3").arg(first).arg(last).arg(sortFirst);
            // Noted only when the box is clear, which lets the zebra test prove that it was
            // cleared before the entry point ran and not just before generation.
            if (!views.zebra)
                views.calls << QStringLiteral("zebra off");
            if (throws)
                throw std::runtime_error("failed");
            return made;
        };
    }
    FakeViews views;
};

TEST_F(ReportCommandsTest, TextReportsSortByTheConventionAndShowThePreviewOnlyWhenMade)
{
    struct Case {
        bool autoSort;
        std::optional<bool> answer;  // the answer to "Sort first ?", none when not asked
        ReportSort sort;
        bool made;
        QStringList calls;
    };
    // With Ask, automatic sorting answers the question by itself and the entry gets 1. With Never
    // the entry gets 0 even when automatic sorting is on. The last row is read before the first,
    // and the grid is refreshed even if no report was made.
    const Case cases[] = {
        {true, std::nullopt, ReportSort::Ask, true, {"last", "first", "entry 2 5 1", "preview", "refresh"}},
        {false, true, ReportSort::Ask, true, {"last", "first", "entry 2 5 1", "preview", "refresh"}},
        {false, false, ReportSort::Ask, false, {"last", "first", "entry 2 5 0", "refresh"}},
        {false, std::nullopt, ReportSort::Never, true, {"last", "first", "entry 2 5 0", "preview", "refresh"}},
        {true, std::nullopt, ReportSort::Never, true, {"last", "first", "entry 2 5 0", "preview", "refresh"}},
    };
    for (const Case& c : cases) {
        // The views and the prompt live through the whole loop, so what an earlier case recorded
        // has to go first.
        views.calls.clear();
        views.autoSort = c.autoSort;
        prompt.shown.clear();
        // An answer is queued only where a question is expected. The check on the shown prompts
        // below then catches a question too many or too few.
        if (c.answer)
            prompt.QueueAnswer(*c.answer);
        RunTextReport(views, 1, c.sort, Entry(c.made));
        EXPECT_EQ(views.calls, c.calls);
        if (c.answer) {
            ASSERT_EQ(prompt.shown.size(), 1u);
            EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("confirm"));
            EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Sort first ?"));
        } else {
            EXPECT_TRUE(prompt.shown.empty());
        }
    }
}

TEST_F(ReportCommandsTest, GraphicReportsClearTheSwitchOnEveryPath)
{
    views.autoSort = true;
    // The full order for a report that succeeds: the switch goes on before the rows are read, and
    // off again after generation but before the grid is refreshed.
    RunGraphicReport(views, 1, ReportSort::Ask, QStringLiteral("Points List"), 0, Entry(true));
    EXPECT_EQ(views.calls, QStringList({"graphics on", "last", "first", "options Points List 0", "entry 2 5 1",
                                        "generate zebra 1", "graphics off", "refresh"}));

    // Cancel in the options window: no entry point, nothing generated.
    views.calls.clear();
    views.generate = false;
    RunGraphicReport(views, 1, ReportSort::Ask, QStringLiteral("Run 1 Condensed St"), 2, Entry(true));
    EXPECT_EQ(views.calls,
              QStringList({"graphics on", "last", "first", "options Run 1 Condensed St 2", "graphics off", "refresh"}));

    // The entry point returns false: nothing generated.
    views.calls.clear();
    views.generate = true;
    RunGraphicReport(views, 1, ReportSort::Ask, QStringLiteral("x"), 0, Entry(false));
    EXPECT_FALSE(views.calls.contains(QStringLiteral("generate zebra 1")));
    EXPECT_FALSE(views.doingGraphics);

    // A failure is logged; the switch is cleared and the grid refreshed.
    views.calls.clear();
    // The entry point throws here, and the exception must not leave the command. The last two
    // calls have to be the same cleanup as after a success.
    RunGraphicReport(views, 7, ReportSort::Ask, QStringLiteral("x"), 0, Entry(true, true));
    EXPECT_FALSE(views.doingGraphics);
    EXPECT_EQ(views.calls.mid(views.calls.size() - 2), QStringList({"graphics off", "refresh"}));
    EXPECT_FALSE(views.calls.contains(QStringLiteral("generate zebra 1")));
}

TEST_F(ReportCommandsTest, WithoutZebraStripingTheBoxIsClearedForTheReportAndPutBackOnEveryPath)
{
    views.autoSort = true;
    struct Case {
        bool zebra;          // the box before
        bool generate;       // "Generate Report" against Cancel
        bool entryThrows;
        bool generateThrows;
        QStringList calls;
    };
    // In each case where the entry point runs, it sees the box cleared. The second case starts
    // with the box already clear, which must give the same calls and leave it clear afterwards.
    const Case cases[] = {
        {true, true, false, false,
         {"graphics on", "last", "first", "options Penalty Calculation 0", "entry 2 5 1", "zebra off",
          "generate zebra 0", "graphics off", "refresh"}},
        {false, true, false, false,
         {"graphics on", "last", "first", "options Penalty Calculation 0", "entry 2 5 1", "zebra off",
          "generate zebra 0", "graphics off", "refresh"}},
        // Cancel: the box is not touched.
        {true, false, false, false,
         {"graphics on", "last", "first", "options Penalty Calculation 0", "graphics off", "refresh"}},
        {true, true, true, false,
         {"graphics on", "last", "first", "options Penalty Calculation 0", "entry 2 5 1", "zebra off",
          "graphics off", "refresh"}},
        {true, true, false, true,
         {"graphics on", "last", "first", "options Penalty Calculation 0", "entry 2 5 1", "zebra off",
          "generate zebra 0", "graphics off", "refresh"}},
    };
    for (const Case& c : cases) {
        views.calls.clear();
        views.zebra = c.zebra;
        views.generate = c.generate;
        views.generateThrows = c.generateThrows;
        // The last argument asks for a report without zebra striping. The false and the null
        // header before it leave out the three-run check.
        RunGraphicReport(views, 1, ReportSort::Ask, QStringLiteral("Penalty Calculation"), 0,
                         Entry(true, c.entryThrows), false, nullptr, true);
        EXPECT_EQ(views.calls, c.calls);
        // The calls cannot show this, because SetZebraStriping does not record itself. The box
        // must end as it began even after the entry point or the generation throws.
        EXPECT_EQ(views.zebra, c.zebra);
    }
}

TEST_F(ReportCommandsTest, RaceResultsTakeTheBranchOfTheRaceKindAndEveryBranchCanBeChosen)
{
    using B = RaceResultsBranch;
    struct Case {
        const char* race;
        std::function<void(HeaderDataType&)> set;
        int shownEvent;
        B text, graphic;
    };
    // Each row sets just the flags its race needs. Snowboard events are told apart by the shown
    // event index, or by the race type for the parallel, while the freestyle ones go by race type.
    const Case cases[] = {
        {"alpine", [](HeaderDataType&) {}, -1, B::Other, B::Other},
        {"cross-country", [](HeaderDataType& h) { h.XC = true; }, -1, B::CrossCountry, B::CrossCountry},
        {"snowboard halfpipe", [](HeaderDataType& h) { h.Snowboard = true; }, SnowboardHalfPipeItem, B::Judged,
         B::Judged},
        // The graphic item passes a freestyle judged event on to the later branches.
        {"freestyle halfpipe",
         [](HeaderDataType& h) {
             h.Freestyle = true;
             h.RaceType = 1;
         },
         -1, B::Judged, B::Other},
        {"freestyle big air",
         [](HeaderDataType& h) {
             h.Freestyle = true;
             h.RaceType = 4;
         },
         -1, B::Judged, B::Other},
        {"snowboard cross", [](HeaderDataType& h) { h.Snowboard = true; }, SnowboardCrossItem, B::CrossEvent,
         B::CrossEvent},
        {"ski cross",
         [](HeaderDataType& h) {
             h.Freestyle = true;
             h.RaceType = 2;
         },
         -1, B::CrossEvent, B::CrossEvent},
        {"alpine parallel", [](HeaderDataType& h) { h.RaceType = 7; }, -1, B::AlpineParallel, B::AlpineParallel},
        {"snowboard parallel",
         [](HeaderDataType& h) {
             h.Snowboard = true;
             h.RaceType = 6;
         },
         -1, B::SnowboardParallel, B::SnowboardParallel},
        {"masters", [](HeaderDataType& h) { h.Masters = true; }, -1, B::Masters, B::Masters},
        // Cross events come before the masters branch.
        {"masters ski cross",
         [](HeaderDataType& h) {
             h.Masters = true;
             h.Freestyle = true;
             h.RaceType = 2;
         },
         -1, B::CrossEvent, B::CrossEvent},
    };
    for (const Case& c : cases) {
        HeaderDataType h;
        // The race type is set before the case's own function runs, so a case that does not
        // mention it is tested with 3.
        h.RaceType = 3;
        c.set(h);
        // The shown event is global state and not part of the header, so it has to be set for each
        // case, with -1 where no event is shown.
        SetShownEventIndex(c.shownEvent);
        // The second argument selects the graphic item. For a freestyle halfpipe, false gives
        // Judged and true gives Other.
        EXPECT_EQ(RaceResultsBranchOf(h, false), c.text) << c.race;
        EXPECT_EQ(RaceResultsBranchOf(h, true), c.graphic) << c.race;
        EXPECT_TRUE(ReportItemEnabled(QStringLiteral("RaceResults1"), h)) << c.race;
        EXPECT_TRUE(ReportItemEnabled(QStringLiteral("RaceResultsGraphicsFormat"), h)) << c.race;
    }
    // Puts the global index back so that the snowboard cases cannot influence code that runs
    // later.
    SetShownEventIndex(-1);
}

TEST_F(ReportCommandsTest, TheSecondRunListsAskToIncludeNonFinishersOnlyInNationalRacesAndRaceType5)
{
    struct Case {
        int raceType;
        char level;
        std::optional<bool> answer;  // none: not asked
        bool include;
    };
    // Level U brings up the question with race type 2, and race type 5 brings it up even with
    // level F. Where nothing is asked, the non-finishers are left out.
    const Case cases[] = {
        {2, 'F', std::nullopt, false},
        {3, 'F', std::nullopt, false},
        {2, 'U', true, true},
        {2, 'U', false, false},
        {5, 'F', true, true},
        {5, 'F', false, false},
    };
    for (const Case& c : cases) {
        HeaderDataType h;
        h.RaceType = c.raceType;
        h.RaceLevel = QLatin1Char(c.level);
        prompt.shown.clear();
        if (c.answer)
            prompt.QueueAnswer(*c.answer);
        EXPECT_EQ(IncludeNonFinishersInSecondRunList(h), c.include) << c.raceType << c.level;
        if (c.answer) {
            ASSERT_EQ(prompt.shown.size(), 1u);
            EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("confirm"));
            EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Include DNFs, DQs and DNSs in the start list ?"));
        } else {
            EXPECT_TRUE(prompt.shown.empty());
        }
    }
}

TEST_F(ReportCommandsTest, AThreeRunReportOfATwoRunRaceSaysSoAndDoesNothingElse)
{
    HeaderDataType header;
    header.NumRuns = 2;
    views.autoSort = true;
    // The true before the header asks for the three-run check. It comes ahead of everything else,
    // so not even "graphics on" is recorded and there is no switch to clear.
    RunGraphicReport(views, 1, ReportSort::Ask, QStringLiteral("Run 3 Results"), 0, Entry(true), true, &header);
    EXPECT_TRUE(views.calls.isEmpty());
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("This report requires a three-run race.")});
    // The same call with three runs must get through to generation, which shows that the run count
    // alone stopped it before.
    header.NumRuns = 3;
    RunGraphicReport(views, 1, ReportSort::Ask, QStringLiteral("Run 3 Results"), 0, Entry(true), true, &header);
    EXPECT_TRUE(views.calls.contains(QStringLiteral("generate zebra 1")));
}

TEST_F(ReportCommandsTest, ThePopUpHoldsEveryItemOnceAndOnlyBuiltReportsCanBeChosen)
{
    // Names are collected during the walk, so this set also checks the order: an entry listed
    // ahead of its parent fails, because the parent is not in the set yet.
    QSet<QString> names;
    for (const ReportMenuEntry& e : ReportMenuEntries()) {
        EXPECT_FALSE(names.contains(e.Name)) << e.Name.toStdString();
        names.insert(e.Name);
        EXPECT_TRUE(e.Parent.isEmpty() || names.contains(e.Parent)) << e.Name.toStdString();
    }
    // These names must exist in the menu whether or not they can be chosen.
    // UploadUserPDFtoQuorvane1 is here and is expected to be disabled further down.
    for (const char* n : {"Language1",
                          "English1",
                          "French1",
                          "DefineHeaderandFooterGraphics1",
                          "GraphicsFormatPointsList",
                          "StartListGraphicsFormat1",
                          "StartListOldFormat1",
                          "StartListCondensedGraphicsFormat",
                          "GraphicsFormat3Column1",
                          "CondensedStartList1",
                          "StartListforhandtimers1",
                          "Run1ResultsGraphicsFormat1",
                          "Results1",
                          "Run2ResultsGraphicsFormat1",
                          "Results2",
                          "Results6",
                          "StartList3",
                          "StartListforhandtimers2",
                          "AuditReport",
                          "Audit1stRun",
                          "SeedCards1",
                          "UploadUserPDFtoQuorvane1",
                          "ReportstoPTB605ver131",
                          "N6Intervals1RunLong1",
                          "LaurentiennedeSkikids10TeamReport1",
                          "StartListoriginal1"})
        EXPECT_TRUE(names.contains(QLatin1String(n))) << n;

    HeaderDataType national;
    national.NumRuns = 2;
    // A copy of the national header with one flag changed, so a difference between the two columns
    // below can come from the masters flag alone.
    HeaderDataType masters = national;
    masters.Masters = true;
    struct Case {
        const char* name;
        bool national, masters;
    };
    // An item has to be enabled or disabled exactly as listed for both headers. Both have two
    // runs, yet N3Intermediates3Runs1 is expected to be enabled, so the run count does not disable
    // that item in the menu.
    const Case cases[] = {
        {"StartListGraphicsFormat1", true, true},
        {"StartListOldFormat1", true, true},
        {"Results1", true, true},
        {"Run1ResultsGraphicsFormat1", true, true},
        {"StartListforhandtimers1", true, true},
        {"CondensedStartList1", true, true},
        {"GraphicsFormatPointsList", true, true},
        {"Results2", true, true},
        {"StartList2", true, true},
        {"StartListCondensedGraphicsFormatRun2", true, true},
        {"CondensedStartList2", true, true},
        {"StartList6", true, true},
        {"N3Column1", true, true},
        {"TrainingResults1", true, true},
        {"TrainingResults2", true, true},
        {"PenaltyReportOriginalFormat1", true, true},
        {"GraphicsFormatPenalty", true, true},
        {"RaceResults1", true, true},
        {"ResultsbyClass1", true, true},
        {"N1stRun2", true, true},
        {"Timesforproofing1", true, true},
        {"RefereeReport3", true, true},
        {"TeamScoring1", true, true},
        {"SeedCards1", true, true},
        {"AuditReport", true, true},
        {"Audit1stRun", true, true},
        {"QuotaReport1", true, true},
        {"ParaTimeDetails1", true, true},
        {"N3Intermediates3Runs1", true, true},
        {"N6Intervals1RunLong1", true, true},
        {"UploadUserPDFtoQuorvane1", false, false},
        {"PrintFirstRun1", true, true},
        {"PrintSecondRun1", true, true},
        {"FirstRunStartList1", true, true},
        {"CompetitorLists1", true, true},
        {"ReportstoPTB605ver131", true, true},
        {"StartList4", true, true},
        {"N2ndRunStartList1", true, true},
        {"Results4", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReportItemEnabled(QLatin1String(c.name), national), c.national) << c.name;
        EXPECT_EQ(ReportItemEnabled(QLatin1String(c.name), masters), c.masters) << c.name;
    }

    // The cross-country penalty has text lines only: no graphic item.
    HeaderDataType crossCountry = national;
    // Changes only the cross-country flag, so the graphic penalty item, enabled for the national
    // header above, is now switched off by the race kind.
    crossCountry.XC = true;
    EXPECT_TRUE(ReportItemEnabled(QStringLiteral("PenaltyReportOriginalFormat1"), crossCountry));
    EXPECT_FALSE(ReportItemEnabled(QStringLiteral("GraphicsFormatPenalty"), crossCountry));
    EXPECT_TRUE(ReportItemEnabled(QStringLiteral("PenaltyReport1"), crossCountry));
}

TEST_F(ReportCommandsTest, FirstRunStartListTitleFollowsTheRuns)
{
    HeaderDataType h;
    // With one run there is nothing to tell apart, so the title has no run number. From the
    // two-run case on this line's pattern changes to "Run 1 Start List".
    h.NumRuns = 1;
    EXPECT_EQ(FirstRunStartListTitle(h), QStringLiteral("Start List"));
    h.NumRuns = 2;
    EXPECT_EQ(FirstRunStartListTitle(h), QStringLiteral("Run 1 Start List"));
}

}  // namespace
