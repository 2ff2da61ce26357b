// The set-up sheets of the main window with their controls, and the transfer
// through the real widgets: a round trip of every binding for each race kind,
// race files of each kind, edits that survive a save and a reload, the
// three-run refusal and a number too big for its field.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <memory>

#include "app/HeaderSheets.h"
#include "app/MainForm.h"
#include "app/logic/HeaderTransfer.h"
#include "app/logic/MainWindowLayout.h"
#include "core/CoreHooks.h"
#include "core/DelphiDateTime.h"
#include "core/ErrorLog.h"
#include "core/RaceFileReader.h"
#include "core/RaceFileState.h"
#include "core/RaceFileWriter.h"
#include "core/RaceKinds.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "core/Scrambler.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/RecordFiller.h"
#include "tests/support/TempConfigHome.h"

namespace {

// Each test gets its own window over the global race store. The settings home is a temporary one,
// so nothing a test writes there reaches the next test. The prompts that the code under test shows
// are read back through prompt.shown, which many tests expect to stay empty.
class HeaderSheetsTest : public GlobalsTest {
protected:
    // An ASSERT that fails here keeps the test body from running, but TearDown still runs. It
    // copes with that because form is then an empty pointer and reset() on it does nothing.
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(dir.isValid() && config.isValid());
        // The scrambler key of the FIS Live password comes from the settings.
        ResetScramblerKeyCache();
        // Set before the window is built, so the window starts on half 1. The halves are numbered
        // from 1, and for a race that is not Masters the sex label of this half reads "Men".
        Race().CurrentSex = 1;
        form = std::make_unique<TMainForm>();
    }
    void TearDown() override
    {
        // The window goes first, while the global race state it works on still stands. The base
        // class takes that state down last.
        form.reset();
        // Drops the key derived from this test's temporary settings, so that the next test reads
        // its own.
        ResetScramblerKeyCache();
        GlobalsTest::TearDown();
    }

    // Finds a control by object name and casts it to the kind the test expects. An unknown name
    // and a widget of another class both give null and a recorded failure with the name. The check
    // is an EXPECT because an ASSERT can't be used in a function that returns a value.
    template <typename T>
    T* Control(const char* name) const
    {
        T* w = qobject_cast<T*>(form->HeaderControl(QLatin1String(name)));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Shows a half as after loading a race: the discipline cleared, the
    // refill under LoadingRace.
    void ShowLoaded(NonCompType& nonComp)
    {
        // With no discipline selected, the refill has to select one again even when the new race
        // has the same discipline as the one shown before.
        form->SetRadioGroupIndex(QStringLiteral("SportGroup"), -1);
        // The flag must come down again after the refill. While it is up ScreenToHeader stores
        // nothing, so a later edit in the same test would be lost.
        SetLoadingRace(true);
        form->HeaderToScreen(nonComp);
        SetLoadingRace(false);
    }

    // An ASSERT only leaves the function it stands in. After a failed load the failure is
    // recorded, but the calling test carries on with whatever the store holds.
    void LoadFixture(const char* file)
    {
        // TINDREL_TEST_DATA has to expand to a string literal, because the compiler joins it with
        // the slash.
        ASSERT_TRUE(LoadRaceFile(QStringLiteral(TINDREL_TEST_DATA "/") + QLatin1String(file))) << file;
    }

    // Members are destroyed in reverse order, so the settings home outlives both the window and
    // the directory for saved files.
    TempConfigHome config;
    std::unique_ptr<TMainForm> form;
    QTemporaryDir dir;
};

// A race file of each kind, in tests/data.
const char* const RaceFilesOfEachKind[] = {
    "roundtrip-alpine.Tindrel", "roundtrip-slalom-three-runs.Tindrel", "roundtrip-snowboard-judged.Tindrel",
    "roundtrip-cross.Tindrel",  "roundtrip-cross-country.Tindrel",     "roundtrip-masters.Tindrel",
    "roundtrip-para.Tindrel"};

// The first line where two halves differ in their race-file form, for the
// failure message.
std::string FirstDifference(const NonCompType& a, const NonCompType& b)
{
    // Each half is put into the same place of an otherwise default race, so any line that differs
    // comes from the halves themselves.
    auto ra = std::make_unique<RaceType>();
    auto rb = std::make_unique<RaceType>();
    ra->Sexes[1].NonComp = a;
    rb->Sexes[1].NonComp = b;
    const QStringList la = BuildRaceFileLines(*ra, false);
    const QStringList lb = BuildRaceFileLines(*rb, false);
    // Only the lines both lists have are compared. When one list is merely longer, the loop finds
    // nothing and the last return reports the line count.
    for (qsizetype i = 0; i < std::min(la.size(), lb.size()); ++i)
        if (la[i] != lb[i])
            return (la[i] + QStringLiteral("  <>  ") + lb[i]).toStdString();
    // "No difference in the file form" can still accompany a failed ==. It means the halves differ
    // in something the written lines don't tell apart.
    return la.size() == lb.size() ? "no difference in the file form" : "line count differs";
}

// ---------------------------------------------------------------- the controls

TEST_F(HeaderSheetsTest, EveryControlOfTheTransferExistsOnceWithItsKind)
{
    // The table that drives the transfer drives this test too, so a new entry is checked without a
    // change here.
    for (const FormControlEntry& entry : HeaderFormControls()) {
        SCOPED_TRACE(entry.Name.toStdString());
        QWidget* w = form->HeaderControl(entry.Name);
        ASSERT_NE(w, nullptr);
        // The transfer finds controls by name, so a second widget with the same name anywhere
        // below the window would make it unclear which one is read and written.
        EXPECT_EQ(form->findChildren<QWidget*>(entry.Name).size(), 1);
        // Cast once ahead of the switch. It is null for entries that are not combos, and the item
        // check after the switch relies on that.
        auto* combo = qobject_cast<QComboBox*>(w);
        switch (entry.Control) {
        case FormControl::Edit: EXPECT_NE(qobject_cast<QLineEdit*>(w), nullptr); break;
        // Both combo kinds are QComboBox, so only editability tells them apart: a Combo takes free
        // text, a ListCombo only a choice from its list. The ASSERT guards the call on the
        // pointer.
        case FormControl::Combo:
            ASSERT_NE(combo, nullptr);
            EXPECT_TRUE(combo->isEditable());
            break;
        case FormControl::ListCombo:
            ASSERT_NE(combo, nullptr);
            EXPECT_FALSE(combo->isEditable());
            break;
        case FormControl::Check: EXPECT_NE(qobject_cast<QCheckBox*>(w), nullptr); break;
        case FormControl::Radio: EXPECT_NE(qobject_cast<TRadioGroup*>(w), nullptr); break;
        case FormControl::Date: EXPECT_NE(qobject_cast<QDateEdit*>(w), nullptr); break;
        case FormControl::Time: EXPECT_NE(qobject_cast<QTimeEdit*>(w), nullptr); break;
        case FormControl::Label: EXPECT_NE(qobject_cast<QLabel*>(w), nullptr); break;
        }
        // Compares the items the table lists, from the first on. A combo may hold more items than
        // that, but a missing one fails, because itemText gives an empty string past the end.
        if (combo) {
            for (int i = 0; i < entry.Items.size(); ++i)
                EXPECT_EQ(combo->itemText(i), entry.Items[i]);
        }
    }
}

// Gathers the names that LayoutFor uses over a spread of races and looks each one up in the
// window. A layout entry whose name matches no widget would otherwise go unnoticed, since nothing
// else here ties the two together.
TEST_F(HeaderSheetsTest, EveryControlTheLayoutNamesIsThere)
{
    // Names in this set are skipped in the lookup, so the test says nothing about whether they
    // exist. A menu item newly named by the layout has to be added here, or it is searched for as
    // a widget and fails.
    const QSet<QString> menuItems = {"AuditReport",
                                     "Audit2ndRun",
                                     "AuditBothRuns",
                                     "N2ndRunStartList1",
                                     "Audit3rdRun",
                                     "AuditAllRuns",
                                     "N1Intermediate3Runs1",
                                     "N2Intermediates3Runs1",
                                     "N3Intermediates3Runs1",
                                     "ThirdRunTimingMenuOption",
                                     "TotalofRun1Run2SortMenuItem",
                                     "Bibboon1st2ndRun1",
                                     "ThirdRunPrintMenuItem",
                                     "SnowboardHeat1",
                                     "SendSkiDataFile1",
                                     "LoadPointsLists1",
                                     "AgeClassGroupings1",
                                     "RunningorderbyClass1",
                                     "Masters2ndRunSortOptions1",
                                     "AssignTimes1",
                                     "ReassignStartNumbers1",
                                     "AssignSnowSeed1",
                                     "StartNumber1",
                                     "TransmittalSheet1",
                                     "SeedCards1",
                                     "AutomaticallyAssignBibsStartNumbers1",
                                     "AssignedStarts",
                                     "CopyAssignedStarts",
                                     "PublishedStartTime1",
                                     "SetStartTime",
                                     "PursuitSet2ndRunStartTimes1",
                                     "N2ndRunStartListforFreestyle1",
                                     "AssignJudgesScores1",
                                     "HalfPipewithKeyPads1",
                                     "HalfPipeKeyPadDivider",
                                     "KeyPadLog1",
                                     "HalfPFinalOrder1",
                                     "HalfPipePreQ1",
                                     "ResultsCurrentRound1",
                                     "Run21",
                                     "Run31",
                                     "N2ndRun1",
                                     "N3rdRun1",
                                     "Round31",
                                     "Round41",
                                     "Round51",
                                     "Round32",
                                     "Round42",
                                     "Round52",
                                     "BXRanks1",
                                     "BoarderX1",
                                     "BoarderXHeats1",
                                     "BXQualifyingResultswhenbest21",
                                     "withAllPoints1",
                                     "TrainingResults1",
                                     "TrainingResults2",
                                     "PenaltyReport1",
                                     "PointReport1",
                                     "RaceResultsdifferentXCformat1",
                                     "XCResultsbyClass1",
                                     "XCStartListReport",
                                     "Seed1",
                                     "Distance1",
                                     "N1stRunDualStarts1",
                                     "FirstRun1",
                                     "PointsOrder1",
                                     "Results2",
                                     "USSAPoints1",
                                     "PrintSecondRun1",
                                     "Bibboon1st1",
                                     "Sex1",
                                     "ResultsbyClass1",
                                     "PrintFirstRun1",
                                     "SecondRun1",
                                     "Combined1",
                                     "ThirdRun1",
                                     "Ascending13",
                                     "Descending13",
                                     "PointsList1",
                                     "SplitOddEven1",
                                     "RaceResultswithRanks1",
                                     "N2ndRun2",
                                     "ResultsByClassCombined",
                                     "WithRanksforEachRun2",
                                     "PGSQualifier1",
                                     "StartListforFinalsbrackets1",
                                     "PGSDualQualifier1",
                                     "IntervalReports1",
                                     "FirstRunTiming",
                                     "SecondRunTiming",
                                     "Time1",
                                     "ParaCategory1",
                                     "ParaTimeDetails1",
                                     "USCSATeamScoring1",
                                     "LaurentiennedeSkikids10TeamReport1",
                                     "CompImport2",
                                     "ReportstoPTB605ver131"};
    // A set, because the layouts of the different kinds name many of the same controls.
    QSet<QString> names;
    // Takes only the keys, whatever the value is. The maps are walked in pairs because a braced
    // list in a range-for needs elements of one type, and ItemIndexes gets a loop of its own.
    const auto collect = [&names](const MainWindowLayout& l) {
        for (const auto* map : {&l.Visible, &l.Enabled})
            for (auto it = map->cbegin(); it != map->cend(); ++it)
                names.insert(it.key());
        for (const auto* map : {&l.Captions, &l.Texts})
            for (auto it = map->cbegin(); it != map->cend(); ++it)
                names.insert(it.key());
        for (auto it = l.ItemIndexes.cbegin(); it != l.ItemIndexes.cend(); ++it)
            names.insert(it.key());
    };
    // Kind 0 leaves all five flags off, and kinds 1 to 5 set exactly one each. With two sexes that
    // makes twelve layouts.
    for (int kind = 0; kind < 6; ++kind)
        for (int sex = 1; sex <= 2; ++sex) {
            MainWindowLayoutInput in;
            in.CurrentSex = sex;
            in.Header.Snowboard = kind == 1;
            in.Header.XC = kind == 2;
            in.Header.Masters = kind == 3;
            in.Header.Freestyle = kind == 4;
            in.Header.ParaEvent = kind == 5;
            // The same event number serves every kind. With the Snowboard flag it is the snowboard
            // cross, so the names of the cross controls are gathered as well.
            in.Header.RaceType = 5;
            collect(LayoutFor(in));
        }
    for (const QString& name : names) {
        if (menuItems.contains(name))
            continue;
        EXPECT_TRUE(form->findChild<QWidget*>(name) != nullptr) << name.toStdString();
    }
}

TEST_F(HeaderSheetsTest, SheetsPasswordsAndCaptions)
{
    EXPECT_EQ(Control<QLineEdit>("RTPasswordEdit")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Control<QLineEdit>("FISLivePWEdit")->echoMode(), QLineEdit::Password);
    // Tab captions are collected and then searched, so neither their order nor the presence of
    // further tabs matters.
    QStringList tabs;
    for (int i = 0; i < form->PageControl1->count(); ++i)
        tabs << form->PageControl1->tabText(i);
    for (const char* caption :
         {"Header", "Officials...", "Run Data", "Factors / Lists...", "Intermediates / Speed Traps", "FIS Live"})
        EXPECT_TRUE(tabs.contains(QLatin1String(caption))) << caption;
    // In Qt a doubled ampersand in a button text stands for one that is shown, while a single one
    // would mark a shortcut key. On screen this reads "Drop High & Low".
    EXPECT_EQ(Control<QCheckBox>("HalfPDropHiLowBox")->text(), QStringLiteral("Drop High && Low"));
    // Items count from 0, so this is the second choice. The two spaces before "Combined" belong to
    // the text.
    EXPECT_EQ(Control<TRadioGroup>("PGSQualifyingRadio")->ItemText(1),
              QStringLiteral("Two Run, Single or Dual,  Combined"));
    EXPECT_EQ(Control<QComboBox>("ComboBox6")->toolTip(),
              QStringLiteral("Last, First (NAT)   or pick from list as last name is entered"));
}

// The clicks vector records every Click signal of the event group in order, and the whole sequence
// is compared at the end. A step added in between that selects an event changes that expected
// list.
TEST_F(HeaderSheetsTest, RadioGroupIndexByNameAndTheShownEvent)
{
    TRadioGroup* events = Control<TRadioGroup>("RaceTypeGroup");
    std::vector<int> clicks;
    QObject::connect(events, &TRadioGroup::Click, [&clicks](int i) { clicks.push_back(i); });

    form->SetRadioGroupIndex(QStringLiteral("SportGroup"), SnowboardSport);
    // Choosing the discipline may itself touch the event group, so clicks up to here are dropped
    // and the count starts with the explicit rebuild.
    clicks.clear();
    form->SetRaceTypeOptions();
    EXPECT_EQ(events->Items(), EventItemsFor(SnowboardSport));
    // A rebuild selects the first event of the new list, and ShownEventIndex follows the group
    // without a separate call.
    EXPECT_EQ(form->RadioGroupIndex(QStringLiteral("RaceTypeGroup")), 0);
    EXPECT_EQ(ShownEventIndex(), 0);
    form->SetRadioGroupIndex(QStringLiteral("RaceTypeGroup"), 3);
    EXPECT_EQ(ShownEventIndex(), 3);
    EXPECT_TRUE(IsHalfPipe(HeaderDataType{.Snowboard = true}));
    // Past the last item: the last item; below -1: none.
    form->SetRadioGroupIndex(QStringLiteral("RaceTypeGroup"), 40);
    // The snowboard list ends at item 6, so asking for 40 selects 6 and reports a click with 6,
    // not with 40.
    EXPECT_EQ(ShownEventIndex(), 6);
    form->SetRadioGroupIndex(QStringLiteral("RaceTypeGroup"), -5);
    EXPECT_EQ(ShownEventIndex(), -1);
    EXPECT_EQ(form->RadioGroupIndex(QStringLiteral("RaceTypeGroup")), -1);
    // A selection again after a rebuild is a click, even of the same item.
    form->SetRaceTypeOptions();
    // Trace of the clicks: the first rebuild gives 0, selecting 3 gives 3, asking for 40 gives 6,
    // and these two rebuilds give 0 each. Asking for -5 clears the selection and adds no click,
    // hence five entries.
    form->SetRaceTypeOptions();
    EXPECT_EQ(clicks, (std::vector<int>{0, 3, 6, 0, 0}));
    // An unknown group answers -1, the same as a group with nothing selected, so a caller can't
    // tell the two apart.
    EXPECT_EQ(form->RadioGroupIndex(QStringLiteral("NoSuchGroup")), -1);
}

// ---------------------------------------------------------------- round trips

enum class Kind {
    // The round trip traces a kind by its number, counted from 0 here, so a failure under 6
    // belongs to Cross and one under 10 to Para. Reordering the list changes those numbers.
    AlpineOneRun,
    AlpineTwoRuns,
    ThreeRunSlalom,
    Combined,
    Parallel,
    SnowboardJudged,
    Cross,
    SkiCross,
    CrossCountryPursuit,
    Masters,
    Para
};

// A filled half whose values every control can show, for a race kind.
std::unique_ptr<NonCompType> FilledFor(Kind kind)
{
    // Works in three layers: the filler gives the fields values, the lines after it replace those
    // that a control could not show and give back unchanged, and the switch sets what makes the
    // kind. A new field behind a combo, radio group or date control may need a fitting value here.
    auto n = std::make_unique<NonCompType>();
    FieldFiller filler;
    FillNonComp(*n, filler);
    HeaderDataType& h = n->Header;
    // The filler may have set several of these. They are cleared together so that the switch can
    // turn on one discipline flag at most.
    h.Snowboard = h.XC = h.Masters = h.Freestyle = false;
    h.TelemarkEvent = h.ParaEvent = h.USCSAEvent = false;
    h.TTR = h.HalfPDropHiLow = false;
    // A whole number, since a date control carries no time of day. Delphi dates count days from 30
    // December 1899, so 45123 is 16 July 2023.
    h.RaceDate = 45123;
    h.RaceLevel = QLatin1Char('F');
    h.SnowboardLevel = 2;
    // Numbers that depend on each other are kept consistent: the current round lies within the
    // rounds, and the number of best scores within the number of judges.
    h.SnowboardRounds = 3;
    h.SnowboardCurrentRound = 2;
    h.SnowboardNumJudges = 4;
    h.SnowboardNumBest = 2;
    h.SnowboardBestOf = 3;
    h.NumIntervals = 3;
    h.STData.STNumSTs = 2;
    h.STData.STDistanceUnits = 1;
    h.STData.STSpeedUnits = 0;
    h.PGSHowQualify = 1;
    h.PGSNumQualify = 2;
    h.PGSPSL = 1;
    h.SCEventOne = QStringLiteral("Super-G");
    h.SCEventTwo = QStringLiteral("Slalom");
    h.XCClassic = false;
    // Times are fractions of a day. For run 1 the sum is 0.4137, or 9:55:43.68, which is no whole
    // second. PickerTimeValue turns it into a value that comes back equal from the time control.
    // The three runs get different times, so mixing them up would show.
    for (int r = 1; r <= 3; ++r)
        n->RunData[r].StartTime = PickerTimeValue(0.4 + r * 0.0137);
    n->RTData.RTDate = 45124;
    n->RTData.RTTime = PickerTimeValue(0.3819);
    n->RTData.RTHideTimes = 2;
    n->RTData.RTDontSend = false;
    n->FISLiveData.FISLiveWhoRegistered = 1;
    n->Notes.CurrentPage = 3;
    // Runs last, because some kinds replace values set above. Cross raises the rounds from 3 to 4
    // and the current round from 2 to 3, and the cross-country pursuit turns XCClassic on.
    switch (kind) {
    case Kind::AlpineOneRun: h.RaceType = 1, h.NumRuns = 1; break;
    case Kind::AlpineTwoRuns: h.RaceType = 3, h.NumRuns = 2; break;
    case Kind::ThreeRunSlalom: h.RaceType = 2, h.NumRuns = 3; break;
    case Kind::Combined: h.RaceType = 5, h.NumRuns = 1; break;
    case Kind::Parallel: h.RaceType = 7, h.NumRuns = 2; break;
    case Kind::SnowboardJudged: h.Snowboard = true, h.RaceType = 4, h.NumRuns = 2; break;
    case Kind::Cross:
        // BXBest and NumRuns go together. Storing a snowboard cross sets two runs when BXBest is
        // on and one when it is off, so any other pair would not come back unchanged.
        h.Snowboard = true, h.RaceType = 5, h.BXBest = true, h.NumRuns = 2;
        h.BXNumberInHeat = 6, h.BXNumberAdvance = 3, h.SnowboardRounds = 4, h.SnowboardCurrentRound = 3;
        break;
    case Kind::SkiCross:
        h.Freestyle = true, h.RaceType = 2, h.BXBest = false, h.NumRuns = 1;
        h.BXNumberInHeat = 4, h.BXNumberAdvance = 2;
        break;
    case Kind::CrossCountryPursuit:
        h.XC = true, h.XCRaceType = 3, h.NumRuns = 2, h.XCClassic = true, h.RaceType = 1;
        break;
    case Kind::Masters: h.Masters = true, h.RaceType = 2, h.NumRuns = 2; break;
    case Kind::Para: h.ParaEvent = true, h.RaceType = 4, h.NumRuns = 1; break;
    }
    return n;
}

// The halves are built in memory, so unlike the test with race files this one can demand exact
// equality after showing and after storing, with no corrections to the expected half.
TEST_F(HeaderSheetsTest, EveryBindingRoundTripsThroughTheWidgetsForEachRaceKind)
{
    for (Kind kind :
         {Kind::AlpineOneRun, Kind::AlpineTwoRuns, Kind::ThreeRunSlalom, Kind::Combined, Kind::Parallel,
          Kind::SnowboardJudged, Kind::Cross, Kind::SkiCross, Kind::CrossCountryPursuit, Kind::Masters, Kind::Para}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // A reference into the race store, not a copy: the show and the store below work on the
        // current half itself.
        NonCompType& half = CurrentHalf().NonComp;
        half = *FilledFor(kind);
        // The Live Results tab's sex label shows the half's sex.
        half.RTData.RTSex = half.Header.Masters ? QStringLiteral("Masters") : QStringLiteral("Men");
        // Copied only after the sex label text is set, because storing reads that label back and
        // would otherwise count as a change.
        const auto original = std::make_unique<NonCompType>(half);
        ShowLoaded(half);
        // These halves need no normalising.
        EXPECT_TRUE(half == *original) << FirstDifference(*original, half);
        form->ScreenToHeader(half);
        EXPECT_TRUE(half == *original) << FirstDifference(*original, half);
        // A second show and store changes nothing either.
        form->HeaderToScreen(half);
        // The show just before this ran without LoadingRace and with the discipline still
        // selected, so this store also covers a refill in which the handlers of the controls are
        // free to act.
        form->ScreenToHeader(half);
        EXPECT_TRUE(half == *original) << FirstDifference(*original, half);
    }
    // The text after << is evaluated only when the expectation fails, and then the list has at
    // least one entry, so front() is valid.
    EXPECT_TRUE(prompt.shown.empty()) << prompt.shown.front().text.toStdString();
}

// Showing and storing may each adjust a half. The expected half is copied between the two, so only
// the changes made by storing have to be spelled out.
TEST_F(HeaderSheetsTest, RaceFilesOfEachKindRoundTripThroughTheWidgets)
{
    for (const char* file : RaceFilesOfEachKind) {
        SCOPED_TRACE(file);
        // A window of its own: a combo that only a board race sets (the
        // snowboard level) keeps what the race shown before put there.
        form = std::make_unique<TMainForm>();
        // Loading replaces the race in the store, so the half is fetched again for each file.
        LoadFixture(file);
        NonCompType& half = CurrentHalf().NonComp;
        ShowLoaded(half);
        auto expected = std::make_unique<NonCompType>(half);
        // What the store itself brings into line: a national masters race is
        // never scored; a snowboard cross runs twice only when the best of
        // two runs qualifies.
        HeaderDataType& h = expected->Header;
        if (h.Masters && h.RaceLevel == QLatin1Char('U'))
            h.ScoredRace = false;
        if (h.Snowboard && h.RaceType == 5)
            h.NumRuns = h.BXBest ? 2 : 1;
        // The Live Results tab's sex label shows the half's sex.
        expected->RTData.RTSex = SexTitle().left(1) + SexTitle().mid(1).toLower();
        // The expected sex label was built from the title by keeping its first letter and lowering
        // the rest, so "MEN" would give "Men".
        form->ScreenToHeader(half);
        EXPECT_TRUE(half == *expected) << FirstDifference(*expected, half);
    }
    // Prompts gather over all the files. Each one becomes a failure with its own text, so an
    // unexpected refusal can be read in the test output.
    for (const auto& shown : prompt.shown)
        ADD_FAILURE() << shown.text.toStdString();
}

TEST_F(HeaderSheetsTest, ShowingNormalisesAndLaysOutTheKindOfRace)
{
    LoadFixture("roundtrip-cross.Tindrel");
    NonCompType& half = CurrentHalf().NonComp;
    // Level 0 stands for no choice in the combo. Showing has to put 4 into the half itself as well
    // as into the control, which the next checks read separately.
    half.Header.SnowboardLevel = 0;
    ShowLoaded(half);
    EXPECT_EQ(ShownEventIndex(), SnowboardCrossItem);
    EXPECT_EQ(half.Header.SnowboardLevel, 4);
    EXPECT_EQ(Control<QComboBox>("SnowboardLevelCombo")->currentText(), QStringLiteral("Level 4   260-50"));
    EXPECT_EQ(half.Header.SnowboardRounds, 3);
    EXPECT_EQ(Control<QComboBox>("NumberRoundsCombo")->count(), 5);
    EXPECT_EQ(Control<QComboBox>("ScoreBestCombo")->currentText(), QStringLiteral("2"));
    EXPECT_EQ(Control<QLabel>("BXInfoLabel")->text(), BXInfoText(half.Header));
    // Without this the comparison before it would also pass if both texts were empty.
    EXPECT_FALSE(Control<QLabel>("BXInfoLabel")->text().isEmpty());

    // The same window now shows another discipline, so the checks below also cover the change of
    // layout from snowboard to cross-country.
    LoadFixture("roundtrip-cross-country.Tindrel");
    NonCompType& xc = CurrentHalf().NonComp;
    ShowLoaded(xc);
    EXPECT_EQ(form->RadioGroupIndex(QStringLiteral("SportGroup")), CrossCountrySport);
    EXPECT_EQ(Control<TRadioGroup>("RaceTypeGroup")->height(), 110);
    EXPECT_EQ(Control<QLineEdit>("Edit70")->text(), QStringLiteral("1000"));
    // The field and the half must agree: the 1000 shown in Edit70 is element 2 of this array.
    EXPECT_EQ(xc.FFactors.XCFNumber[2], 1000);
    EXPECT_EQ(Control<QLineEdit>("Edit69")->text(), QStringLiteral("1200"));
}

TEST_F(HeaderSheetsTest, ShowingWithoutLoadingRunsTheHandlersAndEnds)
{
    // Setting the controls runs their handlers as a user's change would;
    // every cascade ends and leaves the half as the loading refresh does.
    for (const char* file : {"roundtrip-alpine.Tindrel", "roundtrip-snowboard-judged.Tindrel",
                             "roundtrip-cross-country.Tindrel", "roundtrip-para.Tindrel"}) {
        // Each file is shown twice in the same window, first under LoadingRace and then without
        // it.
        SCOPED_TRACE(file);
        LoadFixture(file);
        NonCompType& half = CurrentHalf().NonComp;
        ShowLoaded(half);
        // The state after the loading refresh is the yardstick. Whatever the handlers do in the
        // second show, they must end up at the same half.
        const auto expected = std::make_unique<NonCompType>(half);
        form->SetRadioGroupIndex(QStringLiteral("SportGroup"), -1);
        form->HeaderToScreen(half);
        EXPECT_TRUE(half == *expected) << FirstDifference(*expected, half);
        // A filling mark left up would make ScreenToHeader skip every later store.
        EXPECT_FALSE(form->HeaderFilling());
    }
}

// ---------------------------------------------------------------- edits, saving and faults

TEST_F(HeaderSheetsTest, EditedFieldsSurviveSavingAndReloading)
{
    LoadFixture("roundtrip-alpine.Tindrel");
    NonCompType& half = CurrentHalf().NonComp;
    ShowLoaded(half);

    // The edits cover each kind of control and each sheet's part of the half. They go only to the
    // widgets, so whatever the half holds afterwards came through ScreenToHeader or a handler.
    Control<QLineEdit>("Edit3")->setText(QStringLiteral("Winter Cup"));
    Control<QLineEdit>("Edit11")->setText(QStringLiteral("1850"));
    Control<QLineEdit>("Edit5")->setText(QStringLiteral("12.5"));
    Control<QComboBox>("ComboBox20")->setCurrentIndex(1);
    Control<QComboBox>("NumSTCombo")->setCurrentIndex(2);
    Control<QLineEdit>("STLength1Edit")->setText(QStringLiteral("100"));
    Control<QComboBox>("ComboBox39")->setEditText(QStringLiteral("FORE, Anna"));
    Control<QLineEdit>("Edit2")->setText(QStringLiteral("FIS123"));
    Control<QLineEdit>("FISLivePWEdit")->setText(QStringLiteral("secret9"));
    Control<QComboBox>("RTHideTimesCombo")->setCurrentIndex(1);
    Control<QTimeEdit>("DateTimePicker3")->setTime(QTime(10, 15));
    Control<QDateEdit>("DateTimePicker1")->setDate(QDate(2026, 2, 14));
    Control<QCheckBox>("RTDisableChatterCheckBox")->setChecked(true);
    form->ScreenToHeader(half);

    EXPECT_EQ(half.Header.RaceName, QStringLiteral("Winter Cup"));
    EXPECT_EQ(half.Header.StartElev, 1850);
    // Amounts and lengths are held as whole hundredths. The typed 12.5 becomes 1250, and the trap
    // length 100 becomes 10000.
    EXPECT_EQ(half.Header.RaceFee, 1250);
    EXPECT_EQ(half.Header.RaceLevel, QLatin1Char('F'));
    EXPECT_EQ(half.Header.STData.STNumSTs, 2);
    EXPECT_EQ(half.Header.STData.STLength[1], 10000);
    // The field was typed as "100" and now reads with two decimals, so the text is rewritten from
    // the stored form.
    EXPECT_EQ(Control<QLineEdit>("STLength1Edit")->text(), QStringLiteral("100.00"));
    EXPECT_EQ(half.RunData[1].Forunner[1].Name, QStringLiteral("FORE, Anna"));
    EXPECT_EQ(half.Officials.TDFISNumber, QStringLiteral("FIS123"));
    EXPECT_EQ(half.FISLiveData.FISLivePassword, QStringLiteral("secret9"));
    EXPECT_EQ(half.RTData.RTHideTimes, 1);
    // A start time is the minutes since midnight over the 1440 minutes of a day: 10:15 is 615 /
    // 1440, about 0.427.
    EXPECT_DOUBLE_EQ(half.RunData[1].StartTime, (10 * 60 + 15) / 1440.0);
    EXPECT_DOUBLE_EQ(half.Header.RaceDate, DateToDelphi(QDate(2026, 2, 14)));
    EXPECT_TRUE(half.RTData.RTDisableChatter);

    // A copy is needed because half refers into the race store, which is emptied before the
    // reload.
    const auto stored = std::make_unique<NonCompType>(half);
    const int sex = Race().CurrentSex;
    const QString file = dir.filePath(QStringLiteral("edited.Tindrel"));
    ASSERT_TRUE(SaveCurrentRace(file, true));
    // Empties the store, so that the values compared below can only have come from the file.
    ResetRaceStore();
    ASSERT_TRUE(LoadRaceFile(file));
    ASSERT_EQ(Race().CurrentSex, sex);
    NonCompType& reloaded = CurrentHalf().NonComp;
    // The race file keeps the live results password as asterisks only.
    stored->RTData.RTPassword = QString(stored->RTData.RTPassword.size(), QLatin1Char('*'));
    EXPECT_TRUE(reloaded == *stored) << FirstDifference(*stored, reloaded);

    // A fresh window has no texts left from the edits, so the checks below prove that the reloaded
    // half fills them. After the swap the old window belongs to second and is destroyed there.
    auto second = std::make_unique<TMainForm>();
    form.swap(second);
    second.reset();
    ShowLoaded(reloaded);
    EXPECT_EQ(Control<QLineEdit>("Edit3")->text(), QStringLiteral("Winter Cup"));
    EXPECT_EQ(Control<QLineEdit>("Edit5")->text(), QStringLiteral("12.50"));
    EXPECT_EQ(Control<QComboBox>("ComboBox20")->currentText(), QStringLiteral("FIS"));
    EXPECT_EQ(Control<QLineEdit>("STLength1Edit")->text(), QStringLiteral("100.00"));
    EXPECT_EQ(Control<QTimeEdit>("DateTimePicker3")->time(), QTime(10, 15));
    EXPECT_EQ(Control<QComboBox>("ComboBox39")->currentText(), QStringLiteral("FORE, Anna"));
    EXPECT_TRUE(prompt.shown.empty());
}

// The same six fields are edited whatever the kind, including a judge's function and the gates of
// run 2, so values that a discipline may not use must survive as well.
TEST_F(HeaderSheetsTest, EditsOfEachKindOfRaceComeBackAfterAReload)
{
    for (const char* file : RaceFilesOfEachKind) {
        SCOPED_TRACE(file);
        form = std::make_unique<TMainForm>();
        LoadFixture(file);
        NonCompType& half = CurrentHalf().NonComp;
        ShowLoaded(half);
        Control<QLineEdit>("Edit4")->setText(QStringLiteral("North Face"));
        Control<QLineEdit>("Edit12")->setText(QStringLiteral("1420"));
        Control<QComboBox>("ComboBox6")->setEditText(QStringLiteral("DELEGATE, Tom (USA)"));
        Control<QLineEdit>("Edit48")->setText(QStringLiteral("44"));
        Control<QLineEdit>("Edit61")->setText(QStringLiteral("Execution"));
        Control<QLineEdit>("RTUserIDEdit")->setText(QStringLiteral("timer7"));
        form->ScreenToHeader(half);
        EXPECT_EQ(half.Header.RaceLocation, QStringLiteral("North Face"));
        EXPECT_EQ(half.Header.FinishElev, 1420);
        EXPECT_EQ(half.Officials.TD.Name, QStringLiteral("DELEGATE, Tom (USA)"));
        EXPECT_EQ(half.RunData[2].NumGates, 44);
        EXPECT_EQ(half.Header.HalfPJudgeFunction[3], QStringLiteral("Execution"));
        EXPECT_EQ(half.RTData.RTUserID, QStringLiteral("timer7"));

        // The whole race is copied, not just the current half, because the half of the other sex
        // must come through the save unchanged too.
        auto stored = std::make_unique<RaceType>(Race());
        // One file name serves every pass, so each save writes over the file of the kind before
        // it.
        const QString saved = dir.filePath(QStringLiteral("saved.Tindrel"));
        ASSERT_TRUE(SaveCurrentRace(saved, true));
        ResetRaceStore();
        ASSERT_TRUE(LoadRaceFile(saved));
        for (int s = 1; s <= 2; ++s) {
            RTDataType& rt = stored->Sexes[s].NonComp.RTData;
            // The expected password becomes asterisks of the same length, as the file holds it. An
            // empty one stays empty.
            rt.RTPassword = QString(rt.RTPassword.size(), QLatin1Char('*'));
            EXPECT_TRUE(Race().Sexes[s].NonComp == stored->Sexes[s].NonComp)
                << FirstDifference(stored->Sexes[s].NonComp, Race().Sexes[s].NonComp);
        }
    }
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(HeaderSheetsTest, AnOverLongNumberKeepsItsFieldAndEveryOtherEditIsStored)
{
    LoadFixture("roundtrip-alpine.Tindrel");
    NonCompType& half = CurrentHalf().NonComp;
    ShowLoaded(half);
    // The value from before the edit is what must remain, neither 0 nor a cut-off number.
    const int32_t topSeed = half.Header.NumInTopSeed;
    // The error count and the log text are checked below, so logging is switched on before the
    // store that should add an entry.
    SetErrorLoggingOn(true);
    const int errors = ErrorCount();
    // The value is above 2147483647, the largest that a 32-bit field such as this one can hold.
    Control<QComboBox>("ComboBox22")->setEditText(QStringLiteral("99999999999"));
    Control<QComboBox>("ReverseCombo")->setEditText(QStringLiteral("30"));
    Control<QLineEdit>("Edit4")->setText(QStringLiteral("Upper Course"));
    Control<QLineEdit>("Edit24")->setText(QStringLiteral("T-77"));
    Control<QLineEdit>("RTResortEdit")->setText(QStringLiteral("Resort Name"));
    form->ScreenToHeader(half);
    EXPECT_EQ(half.Header.NumInTopSeed, topSeed);
    EXPECT_EQ(half.Header.NumToReverse, 30);
    EXPECT_EQ(half.Header.RaceLocation, QStringLiteral("Upper Course"));
    EXPECT_EQ(half.Officials.ChiefOfTC.USSANum, QStringLiteral("T-77"));
    EXPECT_EQ(half.RTData.RTResort, QStringLiteral("Resort Name"));
    // Exactly one entry: the failed number is reported once and does not stop the fields stored
    // along with it.
    EXPECT_EQ(ErrorCount(), errors + 1);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("ERangeError")));
}

TEST_F(HeaderSheetsTest, ThreeRunSlalomWithTelemarkIsRefusedAndTheHalfStaysAsItWas)
{
    LoadFixture("roundtrip-alpine.Tindrel");
    NonCompType& half = CurrentHalf().NonComp;
    ShowLoaded(half);
    // The half after showing, so normalising by the show is not mistaken for something the refused
    // store did.
    const auto before = std::make_unique<NonCompType>(half);
    {
        // The controls as a user leaves them, without their handlers.
        TRadioGroup* events = Control<TRadioGroup>("RaceTypeGroup");
        QCheckBox* telemark = Control<QCheckBox>("TelemarkCheckBox");
        // Both blockers end with this block, so the name edit after it sends its signals again.
        // Without them the handlers could react to one of the two choices and the forbidden pair
        // might never stand on screen together.
        const QSignalBlocker blockEvents(events);
        const QSignalBlocker blockTelemark(telemark);
        // Item 12 of the Alpine event list is the three-run slalom, which the refusal text below
        // confirms.
        events->SetItemIndex(12);
        telemark->setChecked(true);
    }
    // This edit is valid by itself. That it doesn't reach the half shows the refusal covers the
    // whole store and not only the two conflicting fields.
    Control<QLineEdit>("Edit3")->setText(QStringLiteral("Another name"));
    // Leaves only prompts raised by the store itself, so the count of one is exact.
    prompt.shown.clear();
    form->ScreenToHeader(half);
    EXPECT_TRUE(half == *before) << FirstDifference(*before, half);
    // An ASSERT, because the next lines read element 0.
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(prompt.shown[0].text,
              QStringLiteral("Three-run slalom requires ordinary Alpine, with Para and Telemark unchecked."));

    // Nothing is stored while a race is loading, or while the controls are
    // being filled.
    SetLoadingRace(true);
    // The forbidden pair is still on screen. The prompt count stays at one, so a store during
    // loading ends before it even checks the pair.
    form->ScreenToHeader(half);
    SetLoadingRace(false);
    EXPECT_EQ(prompt.shown.size(), 1u);
    EXPECT_TRUE(half == *before);
}

}  // namespace
