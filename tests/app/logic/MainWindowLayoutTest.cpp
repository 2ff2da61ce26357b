/*
 * Checks which controls the main window shows and enables for each kind of race, and their
 * captions, filled values and positions, without opening a window. A MainWindowLayoutInput goes
 * into LayoutFor, and the result holds maps keyed by control name, which the tests look up. The
 * race kinds are a table: each entry prepares its input and lists the names it cares about, and
 * one loop at the end of that test runs them. Smaller tests cover the filled values, the settings
 * that come from the window instead of the race, the speed traps and the window title.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "app/logic/MainWindowLayout.h"
#include "core/ErrorLog.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// Adds nothing to its base; TEST_F needs a class of its own to name this group of tests.
class MainWindowLayoutTest : public GlobalsTest {};

using Flags = std::vector<std::pair<const char*, bool>>;
using Texts = std::vector<std::pair<const char*, const char*>>;

// One kind of race with its expected results. setup receives a default input and fills it in. The
// lists need not be complete: a control they do not name is not checked for that case, so a change
// to it passes unnoticed there.
struct LayoutCase {
    const char* name;
    std::function<void(MainWindowLayoutInput&)> setup;
    Flags shown;
    Flags enabled;
    Texts captions;
};

// The common starting point of the cases: a United States race at level F, seen from the half with
// sex number 1, without speed traps. The cases then change only what makes their race special. The
// cross-country cases pass race type 0, because their kind is taken from XCRaceType.
MainWindowLayoutInput AlpineInput(int raceType, int numRuns)
{
    MainWindowLayoutInput in;
    in.Header.RaceType = raceType;
    in.Header.NumRuns = numRuns;
    in.Header.RaceLevel = QLatin1Char('F');
    in.Header.LGB = QStringLiteral("USSA");
    in.Header.Country = QStringLiteral("USA");
    in.CurrentSex = 1;
    in.NumSTText = QStringLiteral("none");
    return in;
}

// Every name the test looks at must be decided by the layout: a name missing
// from the result is a typo on one side or the other.
void ExpectFlags(const QMap<QString, bool>& map, const Flags& flags, const char* what)
{
    // The ASSERT ends this function at the first name that is missing, so later names in the list
    // go unchecked. A wrong value is only noted, and the loop goes on.
    for (const auto& [name, on] : flags) {
        // The test for presence is needed because QMap::value returns false for a missing key.
        // Without it, a misspelt name that is expected to be false would pass.
        const QString key = QLatin1String(name);
        ASSERT_TRUE(map.contains(key)) << what << " not decided: " << name;
        EXPECT_EQ(map.value(key), on) << what << ": " << name;
    }
}

TEST_F(MainWindowLayoutTest, EveryRaceKind)
{
    const std::vector<LayoutCase> cases = {
        {"alpine one run",
         [](MainWindowLayoutInput& in) { in = AlpineInput(3, 1); },
         {{"ComboBox39", true},
          {"ComboBox44", true},
          {"Label102", true},
          {"GroupBox2", false},
          {"GroupBoxR3", false},
          {"Audit2ndRun", false},
          {"Audit3rdRun", false},
          {"Label20", true},
          {"Label17", true},
          {"Edit53", false},
          {"ReverseCombo", false},
          {"Label62", false},
          {"ACbox", false},
          {"Label3", false},
          {"SplitOddEven1", true},
          {"SecondRunTiming", false},
          {"PGSBox", false},
          {"Label43", true},
          {"Label44", false},
          {"PointsListFISMenCombo", true},
          {"PointsListFISWomenCombo", false},
          {"Label56", true},
          {"USSAImage", true},
          {"CanHideButton", false}},
         {{"Edit30", true},
          {"SendSkiDataFile1", true},
          {"SkiDataButton", true},
          {"Edit29", false},
          {"Label24", true},
          {"Label23", false},
          {"Edit90", false},
          {"Label31", true},
          {"Label29", false},
          {"Label9", false},
          {"TrainingResults1", false},
          {"ScoredCheckBox", false}},
         {{"GroupBox3", "Run"},
          {"Label40", "Alpine Points List used for this Race"},
          {"Label4", "Chief of Race"},
          {"Label58", "Course Name"},
          {"Label59", "Start Elevation"},
          {"Label61", "Vertical Drop"},
          {"Label72", "Temp. Start"},
          {"Label80", "# of gates"},
          {"FirstRun1", "First Run"},
          {"Combined1", "Combined"},
          {"USSAPoints1", "USSA Points"},
          {"CompImport2", "Comp Import &2 (click for details - name separated)"}}},
        {"alpine two runs (slalom)",
         [](MainWindowLayoutInput& in) { in = AlpineInput(2, 2); },
         {{"ComboBox43", true},
          {"ComboBox44", false},
          {"GroupBox2", true},
          {"GroupBoxR3", false},
          {"Audit2ndRun", true},
          {"Audit3rdRun", false},
          {"Edit53", true},
          {"ReverseCombo", true},
          {"PrintSecondRun1", true},
          {"ThirdRun1", false},
          {"ComboBox14", true},
          {"ComboBox2", false},
          {"Label76", true},
          {"SecondRunTiming", true}},
         {{"Label9", true}, {"Label212", false}, {"RaceResultswithRanks1", true}, {"Edit29", true}},
         {{"GroupBox3", "1st Run"}}},
        {"alpine downhill",
         [](MainWindowLayoutInput& in) { in = AlpineInput(1, 1); },
         {{"Label62", true}, {"Edit27", true}, {"Label3", true}, {"Label76", false}, {"Label103", false}},
         {{"TrainingResults1", true}, {"TrainingResults2", true}, {"Edit28", true}},
         {}},
        {"three-run slalom",
         [](MainWindowLayoutInput& in) { in = AlpineInput(2, 3); },
         {{"GroupBoxR3", true},
          {"Audit3rdRun", true},
          {"AuditAllRuns", true},
          {"N3Intermediates3Runs1", true},
          {"ThirdRunTimingMenuOption", true},
          {"ThirdRun1", true},
          {"Ascending13", true},
          {"ComboBox2", true},
          {"Edit9", true}},
         {{"ThirdRun1", true}, {"Label212", true}},
         {}},
        {"alpine combined, first event not chosen",
         [](MainWindowLayoutInput& in) {
             in = AlpineInput(5, 2);
             // This is the prompt of the box and means that no first event is chosen. The course
             // length in Edit27 stays hidden even though the second event is a downhill, and
             // Label180 and Edit88 are shown instead.
             in.SCEvent1Text = QStringLiteral("choose");
             in.SCEvent2Text = QStringLiteral("Downhill");
         },
         {{"Label62", false},
          {"Edit27", false},
          {"Label180", true},
          {"Edit88", true},
          {"ACbox", true},
          {"Label3", true},
          {"ComboBox44", false}},
         {{"Edit81", true}, {"Edit82", true}, {"Edit83", true}},
         {}},
        {"alpine combined, downhill first",
         [](MainWindowLayoutInput& in) {
             in = AlpineInput(5, 2);
             // With the downhill as first event the picture turns round: Label62 is shown,
             // Label180 is hidden, and ComboBox44, hidden in the case above, appears.
             in.SCEvent1Text = QStringLiteral("Downhill");
             in.SCEvent2Text = QStringLiteral("Slalom");
         },
         {{"Label62", true}, {"Label180", false}, {"ComboBox44", true}, {"Label98", true}},
         {},
         {}},
        {"snowboard halfpipe, four judges",
         [](MainWindowLayoutInput& in) {
             in = AlpineInput(4, 2);
             // The same race type number means different events by discipline. With this flag,
             // type 4 is the halfpipe, so judges and scores take the place of times:
             // AssignJudgesScores1 is shown and AssignTimes1 is not.
             in.Header.Snowboard = true;
             // The position of the event in its list, which counts from 0 and so is one less than
             // the race type here.
             in.ShownEvent = 3;
             // Four judges reach as far as ComboBox37. The boxes after it, ComboBox38 and
             // ComboBox1, stay hidden.
             in.Header.SnowboardNumJudges = 4;
             in.Header.SnowboardBestOf = 2;
             // With three rounds the entries for round 3 are enabled and those for rounds 4 and 5
             // are not. ThirdRun1 shows why visibility and enabling are listed apart: it is
             // visible here, but disabled.
             in.Header.SnowboardRounds = 3;
         },
         {{"ComboBox36", true},
          {"ComboBox37", true},
          {"ComboBox38", false},
          {"ComboBox1", false},
          {"Label128", true},
          {"Label129", true},
          {"SSBox", false},
          {"Edit11", false},
          {"Label59", false},
          {"Label106", true},
          {"Label107", true},
          {"CheckBox2", false},
          {"TTRCheckBox", true},
          {"SnowboardLevelCombo", true},
          {"Label167", false},
          {"AssignTimes1", false},
          {"AssignJudgesScores1", true},
          {"KeyPadLog1", true},
          {"N2ndRun1", true},
          {"N3rdRun1", false},
          {"ThirdRun1", true},
          {"Ascending13", false},
          {"SecondRun1", false},
          {"PrintFirstRun1", false},
          {"Bibboon1st1", true},
          {"IntervalReports1", false},
          {"SnowboardHeat1", true},
          {"Label17", false},
          {"Label45", true},
          {"Edit53", false},
          {"PenaltyReport1", false},
          {"SplitOddEven1", false}},
         {{"Time1", false},
          {"Run21", true},
          {"Run31", false},
          {"Round31", true},
          {"Round32", true},
          {"Round41", false},
          {"Round52", false},
          {"ThirdRun1", false}},
         {{"Label58", "Pipe Name"},
          {"Label4", "Chief of Event"},
          {"Combined1", "Total\\Best"},
          {"Label105", "Snowboard"},
          {"Label80", "# of Features"},
          {"Label82", "# of Features"},
          {"Label59", "Start Elevation"},
          {"Label40", "Snowboard Points List used for this Race"}}},
        {"snowboard cross",
         [](MainWindowLayoutInput& in) {
             in = AlpineInput(5, 1);
             // Type 5 is the cross event under this flag, while it was the combined in the alpine
             // cases above. A cross is timed, so AssignTimes1 and Time1 return, and
             // SecondRunTiming is shown although the race has one run.
             in.Header.Snowboard = true;
             // The index of the cross event, again one below its race type. The box for a
             // consolation heat, CheckBox2, and BXInfoLabel are shown with it.
             in.ShownEvent = 4;
         },
         {{"CheckBox2", true},
          {"BXInfoLabel", true},
          {"Label106", true},
          {"Label107", false},
          {"ComboBox34", false},
          {"BXRanks1", true},
          {"BoarderXHeats1", true},
          {"SecondRunTiming", true},
          {"SecondRun1", false},
          {"Label62", true},
          {"Edit11", true},
          {"IntervalReports1", false},
          {"Bibboon1st1", false},
          {"ResultsbyClass1", false},
          {"AssignTimes1", true}},
         {{"Time1", true}, {"SendSkiDataFile1", true}},
         {{"Combined1", "Combined"}, {"Label105", "Snowboard"}}},
        {"freeski big air",
         [](MainWindowLayoutInput& in) {
             in = AlpineInput(4, 1);
             // Type 4 is Big Air in freeski. It is judged like the halfpipe, but it has its own
             // points labels: FreeskiPointsLabelOne is shown, while Label40, Label41 and the men's
             // USSA list are hidden.
             in.Header.Freestyle = true;
         },
         {{"SSBox", true},
          {"Label129", false},
          {"Label40", false},
          {"Label41", false},
          {"FreeskiPointsLabelOne", true},
          {"PointsListUSSAMenCombo", false},
          {"TTRCheckBox", false},
          {"SnowboardLevelCombo", true},
          {"Label45", false},
          {"ComboBox35", true}},
         {{"SendSkiDataFile1", false}, {"SkiDataButton", false}},
         {{"Label105", "Freeski"}, {"Label4", "Chief of Event"}}},
        {"parallel",
         [](MainWindowLayoutInput& in) { in = AlpineInput(7, 2); },
         {{"PGSBox", true},
          {"ComboBox22", false},
          {"ReverseCombo", false},
          {"Edit53", false},
          {"PGSQualifier1", true},
          {"PGSDualQualifier1", true},
          {"PrintFirstRun1", false},
          {"PrintSecondRun1", false},
          {"IntervalReports1", false}},
         {{"RaceResultswithRanks1", false}},
         {{"Label80", "# of gates"}}},
        {"cross country pursuit",
         [](MainWindowLayoutInput& in) {
             in = AlpineInput(0, 2);
             // With this flag the alpine course fields give way or take on other meanings. Label59
             // stays visible but is captioned for the height difference, and Edit11 beside it is
             // hidden.
             in.Header.XC = true;
             // Type 3 is the pursuit, the one cross-country case here that expects
             // PursuitSet2ndRunStartTimes1 to be shown.
             in.Header.XCRaceType = 3;
             // The first day is classic, so the caption of the second start list names freestyle.
             // The sprint case leaves this flag unset and expects classic in the same caption,
             // although the name of the control mentions freestyle both times.
             in.Header.XCClassic = true;
         },
         {{"Label108", true},
          {"XCHDEdit", true},
          {"Edit11", false},
          {"Label59", true},
          {"ClassicOrFree", true},
          {"Label142", true},
          {"Label20", false},
          {"Label18", false},
          {"Label17", true},
          {"ComboBox7", false},
          {"ComboBox14", true},
          {"ComboBox2", false},
          {"Label46", true},
          {"ComboBox50", true},
          {"Label71", false},
          {"ComboBox39", false},
          {"ComboBox44", false},
          {"Label80", false},
          {"AssignedStarts", true},
          {"SetStartTime", false},
          {"PursuitSet2ndRunStartTimes1", true},
          {"N2ndRunStartListforFreestyle1", true},
          {"Seed1", true},
          {"Sex1", true},
          {"PointsList1", false},
          {"StartNumber1", false},
          {"ReverseCombo", false},
          {"Label45", false}},
         {{"SeedCards1", false}, {"Label9", true}, {"SendSkiDataFile1", false}},
         {{"Label59", "      Height Diff."},
          {"Label60", "  Maximum Climb"},
          {"Label61", "    Total Climb"},
          {"Label72", "Snow Temp"},
          {"Label73", "  Air Temp"},
          {"Label4", "Chief of Comp."},
          {"FirstRun1", "Result"},
          {"N2ndRunStartListforFreestyle1", "2nd Run Start List (for Freestyle)"},
          {"Label40", "Cross Country Points List used for this Race"}}},
        {"cross country sprint",
         [](MainWindowLayoutInput& in) {
             in = AlpineInput(0, 1);
             in.Header.XC = true;
             // Type 4 is the sprint. Like the pursuit it has assigned starts in place of one start
             // time to set, but it does not offer the pursuit times for a second run.
             in.Header.XCRaceType = 4;
         },
         {{"AssignedStarts", true},
          {"SetStartTime", false},
          {"PursuitSet2ndRunStartTimes1", false},
          {"Label108", false}},
         {},
         {{"N2ndRunStartListforFreestyle1", "2nd Run Start List (for Classic)"}}},
        {"cross country mass start",
         [](MainWindowLayoutInput& in) {
             in = AlpineInput(0, 1);
             in.Header.XC = true;
             // Type 2 is the mass start, where the field starts together. AssignedStarts and
             // PublishedStartTime1 therefore go, and SetStartTime is shown, the reverse of the
             // pursuit and the sprint.
             in.Header.XCRaceType = 2;
         },
         {{"AssignedStarts", false}, {"PublishedStartTime1", false}, {"SetStartTime", true}},
         {},
         {}},
        {"masters at level U",
         [](MainWindowLayoutInput& in) {
             in = AlpineInput(3, 2);
             in.Header.Masters = true;
             // Replaces the level F that AlpineInput sets. For masters, U takes away the penalty
             // report, the points list and the FIS controls such as Label17, and it enables
             // ScoredCheckBox.
             in.Header.RaceLevel = QLatin1Char('U');
         },
         {{"PenaltyReport1", false},
          {"PointsList1", false},
          {"AgeClassGroupings1", true},
          {"Masters2ndRunSortOptions1", true},
          {"MastersRaceCodeLabel", true},
          {"Sex1", true},
          {"Label17", false},
          {"Label18", false},
          {"Label43", false},
          {"PointsListUSSAMenCombo", true},
          {"ComboBox22", false},
          {"ReverseCombo", false},
          {"AutomaticallyAssignBibsStartNumbers1", false},
          {"PointsOrder1", false},
          {"USSAPoints1", false},
          {"AuditReport", true},
          {"withAllPoints1", false},
          {"Label56", false}},
         {{"ScoredCheckBox", true}, {"Label19", false}},
         {{"Label40", "Masters Points List used for this Race"}}},
        {"FIS masters",
         [](MainWindowLayoutInput& in) {
             in = AlpineInput(3, 2);
             // The level stays at F, and that is the only difference from the case above. It is
             // enough to bring back PenaltyReport1, PointsList1 and withAllPoints1 and to disable
             // ScoredCheckBox.
             in.Header.Masters = true;
         },
         {{"Label17", true},
          {"Edit36", true},
          {"Label20", false},
          {"withAllPoints1", true},
          {"PenaltyReport1", true},
          {"PointsList1", true}},
         {{"ScoredCheckBox", false}},
         {}},
        {"para, women's half",
         [](MainWindowLayoutInput& in) {
             in = AlpineInput(3, 2);
             // A para event has its own points list, so both FIS lists are hidden, whichever half
             // is being looked at.
             in.Header.ParaEvent = true;
             // Number 2 is the women's half. The women's USSA list is shown and the men's is
             // hidden, so a mix-up of the two halves fails here.
             in.CurrentSex = 2;
         },
         {{"ParaPointsListLabel", true},
          {"ParaPointsListInfoButton", true},
          {"Label42", false},
          {"PointsListFISWomenCombo", false},
          {"PointsListFISMenCombo", false},
          {"Label44", true},
          {"Label43", false},
          {"PointsListUSSAWomenCombo", true},
          {"PointsListUSSAMenCombo", false},
          {"ParaCategory1", true},
          {"ParaTimeDetails1", true}},
         {},
         {}},
        {"telemark slalom with three runs",
         [](MainWindowLayoutInput& in) {
             in = AlpineInput(2, 3);
             // Three runs here do not mean the same as in the alpine slalom. The box of the third
             // run and its print entry are shown, but ThirdRun1, Audit3rdRun and Ascending13 stay
             // hidden.
             in.Header.TelemarkEvent = true;
         },
         {{"GroupBoxR3", true},
          {"Audit3rdRun", false},
          {"ThirdRun1", false},
          {"ThirdRunPrintMenuItem", true},
          {"Ascending13", false},
          {"SplitOddEven1", true}},
         {{"ThirdRun1", false}},
         {}},
        {"Canadian",
         [](MainWindowLayoutInput& in) {
             in = AlpineInput(3, 2);
             in.Header.Country = QStringLiteral("CAN");
             // Set together with the country, as for a real Canadian race, so the case does not
             // tell which of the two fields decides a given control. The captions change along
             // with the images: USSAPoints1 reads ACA Points.
             in.Header.LGB = QStringLiteral("ACA");
         },
         {{"CanHideButton", true},
          {"ACARoleStringGrid", true},
          {"ExtraLineForReportEdit", true},
          {"ACAImage", true},
          {"USSAImage", false},
          {"LaurentiennedeSkikids10TeamReport1", true}},
         {},
         {{"CompImport2", "Comp Import for Alpine Canada (click for details )"}, {"USSAPoints1", "ACA Points"}}},
    };

    for (const LayoutCase& c : cases) {
        // Failures of the different cases are reported from the same lines, so the name of the
        // case has to be added to the message.
        SCOPED_TRACE(c.name);
        // Made anew for each case, so nothing that one setup changes can reach the next.
        MainWindowLayoutInput in;
        c.setup(in);
        const MainWindowLayout layout = LayoutFor(in);
        ExpectFlags(layout.Visible, c.shown, "shown");
        ExpectFlags(layout.Enabled, c.enabled, "enabled");
        // No check for presence is needed for captions. A missing one comes back as an empty
        // string, and the expected texts are not empty.
        for (const auto& [name, text] : c.captions)
            EXPECT_EQ(layout.Captions.value(QLatin1String(name)), QString::fromUtf8(text)) << name;
    }
    // Checked once, after the loop and outside its trace, so a failure does not name the case. The
    // log text is printed to help find it.
    EXPECT_EQ(ErrorCount(), 0) << ErrorLogText().toStdString();
}

TEST_F(MainWindowLayoutTest, FilledValuesAndPositions)
{
    // A cross-country race whose heights are filled in. The parallel settings below are set too,
    // although they do not belong to this kind of race, and their values are expected in the
    // result all the same.
    MainWindowLayoutInput in = AlpineInput(0, 1);
    in.Header.XC = true;
    in.Header.XCRaceType = 1;
    in.Header.XCHD = 85;
    // A height of 0 means not entered and must be shown as an empty box, not as 0. The neighbours
    // 85 and 310 are shown as plain numbers.
    in.Header.XCMC = 0;
    in.Header.XCTC = 310;
    // Spaces and tabs are removed at both ends; the spaces between the words stay.
    in.Header.ExtraLineForReport = QStringLiteral("  Sponsored by the club \t");
    in.Header.PGSHowQualify = 1;
    // The stored number is itself the position in the list, so 2 selects position 2 without an
    // offset.
    in.Header.PGSNumQualify = 2;
    in.Header.PGSPSL = 1;
    const MainWindowLayout layout = LayoutFor(in);
    EXPECT_EQ(layout.Texts.value(QStringLiteral("XCHDEdit")), QStringLiteral("85"));
    EXPECT_EQ(layout.Texts.value(QStringLiteral("XCMCEdit")), QString());
    EXPECT_EQ(layout.Texts.value(QStringLiteral("XCTCEdit")), QStringLiteral("310"));
    EXPECT_EQ(layout.Texts.value(QStringLiteral("ExtraLineForReportEdit")), QStringLiteral("Sponsored by the club"));
    EXPECT_EQ(layout.ItemIndexes.value(QStringLiteral("PGSQualifyingRadio")), 1);
    EXPECT_EQ(layout.ItemIndexes.value(QStringLiteral("PGSNumQualifyCombo")), 2);
    EXPECT_EQ(layout.ItemIndexes.value(QStringLiteral("PGSPSLRadio")), 1);
    // Positions are fixed numbers that the layout hands out by control name. Those of the freeski
    // labels are expected even though this is a cross-country race.
    EXPECT_EQ(layout.Lefts.value(QStringLiteral("ACbox")), 416);
    EXPECT_EQ(layout.Tops.value(QStringLiteral("ACbox")), 240);
    EXPECT_EQ(layout.Lefts.value(QStringLiteral("XCDistanceEdit")), 128);
    EXPECT_EQ(layout.Lefts.value(QStringLiteral("Label140")), 192);
    EXPECT_EQ(layout.Tops.value(QStringLiteral("FreeskiPointsLabelOne")), 130);
    EXPECT_EQ(layout.Tops.value(QStringLiteral("FreeskiPointsLabelTwo")), 200);
}

TEST_F(MainWindowLayoutTest, WindowValues)
{
    MainWindowLayoutInput in = AlpineInput(2, 2);
    in.Header.Snowboard = true;
    in.ShownEvent = 0;
    // This and the three lines below describe the state of the window and the timer, not the race.
    // They are inputs of their own because the header does not hold them.
    in.SBOverwritePtsRangeChecked = true;
    in.USCSAChecked = true;
    in.TimerCanPrint = true;
    MainWindowLayout layout = LayoutFor(in);
    EXPECT_TRUE(layout.IsVisible(QStringLiteral("SBPointsMaxEdit")));
    EXPECT_TRUE(layout.IsVisible(QStringLiteral("SendUSCSAButton")));
    EXPECT_TRUE(layout.IsVisible(QStringLiteral("USCSATeamScoring1")));
    EXPECT_TRUE(layout.IsVisible(QStringLiteral("ReportstoPTB605ver131")));

    // The race stays as it was and only the settings are cleared, so what disappears must depend
    // on them.
    in.SBOverwritePtsRangeChecked = false;
    in.USCSAChecked = false;
    in.TimerCanPrint = false;
    layout = LayoutFor(in);
    EXPECT_FALSE(layout.IsVisible(QStringLiteral("SBPointsMaxEdit")));
    EXPECT_FALSE(layout.IsVisible(QStringLiteral("SendUSCSAButton")));
    EXPECT_FALSE(layout.IsVisible(QStringLiteral("USCSATeamScoring1")));
    EXPECT_FALSE(layout.IsVisible(QStringLiteral("ReportstoPTB605ver131")));
    // TimerCanPrint is still false. An open printing timer is enough by itself to show the report,
    // just as a timer able to print was enough in the first part.
    in.PrintingTimerOpen = true;
    EXPECT_TRUE(LayoutFor(in).IsVisible(QStringLiteral("ReportstoPTB605ver131")));
}

TEST_F(MainWindowLayoutTest, SpeedTrapsFollowTheTrapCount)
{
    // One flag for each trap. They build up from the first: a count of 2 enables traps 1 and 2 and
    // leaves trap 3 disabled.
    struct TrapCase {
        const char* text;
        bool trap1, trap2, trap3;
    };
    // The type is written out for each entry because the loop cannot work it out from bare braces.
    // The last entry is an empty box, which must act like none.
    for (const TrapCase& c :
         {TrapCase{"none", false, false, false}, TrapCase{"1", true, false, false}, TrapCase{"2", true, true, false},
          TrapCase{"3", true, true, true}, TrapCase{"", false, false, false}}) {
        SCOPED_TRACE(c.text);
        MainWindowLayoutInput in = AlpineInput(1, 1);
        in.NumSTText = QString::fromLatin1(c.text);
        const MainWindowLayout layout = LayoutFor(in);
        EXPECT_EQ(layout.IsEnabled(QStringLiteral("STLength1Edit")), c.trap1);
        // The speed units belong to the traps as a whole, so they are enabled as soon as there is
        // one trap.
        EXPECT_EQ(layout.IsEnabled(QStringLiteral("STSpeedUnitsCombo")), c.trap1);
        EXPECT_EQ(layout.IsEnabled(QStringLiteral("STDitto22")), c.trap2);
        EXPECT_EQ(layout.IsEnabled(QStringLiteral("STLength3Edit")), c.trap3);
        EXPECT_EQ(layout.IsEnabled(QStringLiteral("STDitto31")), c.trap3);
    }
}

TEST_F(MainWindowLayoutTest, WindowTitle)
{
    // The title is the file name without its folders, a dash, the name of the program, and the
    // version without the leading word Version. The revision is added as it stands, so it must
    // bring its own space: 27.01 and a space with rev 1 give 27.01 rev 1.
    EXPECT_EQ(WindowTitleFor(QStringLiteral("/home/user/Races/2027/Giant Slalom.Tindrel"),
                             QStringLiteral("Version 27.01"), QStringLiteral(" rev 1")),
              QStringLiteral("Giant Slalom.Tindrel - Tindrel Scoring Software 27.01 rev 1"));
    // A name without a folder is used whole. Words after the version number, such as beta, are
    // kept, and an empty revision leaves no space at the end.
    EXPECT_EQ(WindowTitleFor(QStringLiteral("Race.Tindrel"), QStringLiteral("Version 27.01 beta"), QString()),
              QStringLiteral("Race.Tindrel - Tindrel Scoring Software 27.01 beta"));
}

}  // namespace
