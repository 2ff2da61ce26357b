/*
 * Turns a race header and a handful of window values into maps of what each named control should
 * show, say and hold. LayoutFor first boils the input down to a Kind, then runs the sheet
 * functions and Menus in a fixed order, and each of them writes through a Builder into one shared
 * MainWindowLayout. Because a later insert under the same name replaces the earlier one, the order
 * of the calls, and of the lines inside them, is part of the rules. WindowTitleFor stands apart
 * and builds the caption from its three strings.
 */
#include "app/logic/MainWindowLayout.h"

#include <QFileInfo>
#include <initializer_list>

#include "core/ErrorLog.h"
#include "core/RaceKinds.h"

namespace {

// Goes to LOG_CATCH together with a number that differs at each guard here, so the pair tells the
// guards apart.
const char* const unit = "DORODaz";

using Names = std::initializer_list<const char*>;

// The race-kind terms the rules are written in. The snowboard event kinds
// come from the event item the input names, not from the window's seam, so
// the result depends on the input alone.
struct Kind {
    bool alpine = false;
    bool board = false;
    bool snowboard = false;
    bool freeski = false;
    bool xc = false;
    bool masters = false;
    bool para = false;
    bool halfpipe = false;
    bool slopestyle = false;
    bool bigAir = false;
    bool judged = false;  // halfpipe, slopestyle or big air
    bool cross = false;
    bool parallel = false;
    bool fisLevel = false;
    bool fisMasters = false;
    // Stricter than numRuns > 2: it also needs IsPlainAlpineSlalom, so menu items tied to it stay
    // hidden for other three-run races.
    bool threeRunSlalom = false;
    bool canadian = false;
    bool speedEvent = false;
    bool alpineCombined = false;
    // Header's XCRaceType, forced to 0 when the race is not cross-country, so a test such as
    // xcKind == 3 already implies xc.
    int xcKind = 0;
    // Raw number whose meaning depends on the discipline: 1 is downhill in an alpine race but
    // halfpipe in a freeski one. Combine it with a discipline flag where that matters.
    int raceType = 0;
    int numRuns = 0;
    // Left as a null character until KindOf fills it; a null level matches no letter in LevelIn.
    QChar level;
};

// Works out the terms once so that the sheet functions agree on them. The order of assignments
// matters: judged reads board, halfpipe, slopestyle and bigAir, fisMasters reads fisLevel, and the
// last alpine terms read alpine.
Kind KindOf(const MainWindowLayoutInput& in)
{
    const HeaderDataType& h = in.Header;
    Kind k;
    k.alpine = IsAlpineRace(h);
    k.snowboard = h.Snowboard;
    k.freeski = h.Freestyle;
    k.board = h.Snowboard || h.Freestyle;
    k.xc = h.XC;
    k.masters = h.Masters;
    k.para = h.ParaEvent;
    // Freeski events are told apart by the header's RaceType, snowboard events by the shown event
    // item. With ShownEvent at -1, a snowboard race therefore counts as none of halfpipe,
    // slopestyle or cross.
    k.halfpipe = (h.Freestyle && h.RaceType == 1) || (h.Snowboard && in.ShownEvent == SnowboardHalfPipeItem);
    k.slopestyle = (h.Freestyle && h.RaceType == 3) || (h.Snowboard && in.ShownEvent == SnowboardSlopestyleItem);
    k.bigAir = h.Freestyle && h.RaceType == 4;
    k.judged = k.board && (k.halfpipe || k.slopestyle || k.bigAir);
    k.cross = k.board && ((h.Snowboard && in.ShownEvent == SnowboardCrossItem) || (h.Freestyle && h.RaceType == 2));
    k.parallel = IsParallelRace(h);
    k.fisLevel = IsFISLevelRace(h);
    k.fisMasters = h.Masters && k.fisLevel;
    k.threeRunSlalom = IsPlainAlpineSlalom(h) && h.NumRuns == 3;
    k.canadian = h.Country == QLatin1String("CAN");
    k.speedEvent = k.alpine && (h.RaceType == 1 || h.RaceType == 4);
    k.alpineCombined = k.alpine && h.RaceType == 5;
    k.xcKind = h.XC ? h.XCRaceType : 0;
    k.raceType = h.RaceType;
    k.numRuns = h.NumRuns;
    k.level = h.RaceLevel;
    return k;
}

// Compares case-sensitively against each letter of a zero-terminated set, so 'K' is in "AKM" and
// 'k' is not. An empty set matches nothing.
bool LevelIn(QChar level, const char* letters)
{
    for (const char* p = letters; *p; ++p)
        if (level == QLatin1Char(*p))
            return true;
    return false;
}

// Exact, case-sensitive match with the two event names; an empty text or a slalom event gives
// false.
bool IsSpeedText(const QString& text) { return text == QLatin1String("Downhill") || text == QLatin1String("Super-G"); }

// The number in NumSTCombo's text; "none" and anything not a number are 0.
int SpeedTrapCount(const QString& text)
{
    // The ok flag separates a real number from a failed conversion. " 2 " gives 2, while "none",
    // "" and "-1" all give 0, so callers can compare with > without further checks.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// A zero becomes an empty text, so an unset measure leaves its edit blank instead of showing 0;
// negative values are still written out.
QString NonZeroText(int32_t value) { return value == 0 ? QString() : QString::number(value); }

// Writes rules into the layout it refers to and holds no state of its own, so that layout must
// outlive it. QMap::insert overwrites, which is what lets a later rule override an earlier one.
class Builder {
public:
    explicit Builder(MainWindowLayout& out) : out_(out) {}
    // Gives all the names one value, including false: hiding needs an explicit entry, since a name
    // without one keeps whatever state the window last had. The list is walked at once and not
    // kept, because its backing array ends with the call.
    void Show(Names names, bool on)
    {
        for (const char* n : names)
            out_.Visible.insert(QLatin1String(n), on);
    }
    void Enable(Names names, bool on)
    {
        for (const char* n : names)
            out_.Enabled.insert(QLatin1String(n), on);
    }
    void Caption(const char* name, const QString& text) { out_.Captions.insert(QLatin1String(name), text); }
    // Lets callers pass literals, or a conditional between two literals, and forwards them to the
    // QString form. The text is read as Latin-1.
    void Caption(const char* name, const char* text) { Caption(name, QString::fromLatin1(text)); }
    void Text(const char* name, const QString& text) { out_.Texts.insert(QLatin1String(name), text); }
    void Index(const char* name, int index) { out_.ItemIndexes.insert(QLatin1String(name), index); }
    void Left(const char* name, int left) { out_.Lefts.insert(QLatin1String(name), left); }
    void Top(const char* name, int top) { out_.Tops.insert(QLatin1String(name), top); }

private:
    MainWindowLayout& out_;
};

// Fills the rules for the F-factor and points-list controls. Visibility follows the discipline
// while enabling follows RaceType and level, so a row can be shown yet greyed.
void FFactorsSheet(Builder& b, const Kind& k, const MainWindowLayoutInput& in)
{
    b.Show({"Label17"}, k.alpine || k.xc || k.fisMasters);
    b.Show({"Label18", "Label19", "Label21", "Label22", "Label23", "Label24", "Label25", "Label169",
            "Label29", "Label30", "Label31", "Edit28",  "Edit29",  "Edit30",  "Edit31",  "Edit81",
            "Edit36",  "Edit37",  "Edit38",  "Edit39",  "Edit82",  "Edit40",  "Edit41",  "Edit42"},
           k.alpine || k.fisMasters);
    b.Show({"Label20", "Edit32", "Edit33", "Edit34", "Edit35", "Edit83", "Label170", "Edit89", "Edit90", "Edit91"},
           k.alpine);
    b.Show({"Label142", "Label143", "Label144", "Edit69", "Edit70", "Edit71"}, k.xc);

    // Discipline rows: label, F-value, national maximum, FIS maximum, in the
    // order of RaceType (1 downhill, 2 slalom, 3 giant slalom, 4 super-G,
    // 5 combined, 6 kinder kombi).
    b.Enable({"Label22", "Edit28", "Edit32", "Edit36"}, k.raceType == 1);
    // At most one discipline row is enabled, as each tests a different RaceType. For a giant
    // slalom, RaceType 3, the Label24 row is live and the other five are disabled.
    b.Enable({"Label23", "Edit29", "Edit33", "Edit37"}, k.raceType == 2);
    b.Enable({"Label24", "Edit30", "Edit34", "Edit38"}, k.raceType == 3);
    b.Enable({"Label25", "Edit31", "Edit35", "Edit39"}, k.raceType == 4);
    b.Enable({"Label169", "Edit81", "Edit83", "Edit82"}, k.raceType == 5);
    b.Enable({"Label170", "Edit89", "Edit90", "Edit91"}, k.raceType == 6);

    b.Enable({"Label19"}, k.fisLevel);
    // The three level rows exclude each other: A, K and M take the first, C the second, and a FIS
    // level outside those four letters the third. A level that fits none leaves all three
    // disabled.
    b.Enable({"Label29", "Edit40"}, LevelIn(k.level, "AKM"));
    b.Enable({"Label30", "Edit41"}, LevelIn(k.level, "C"));
    b.Enable({"Label31", "Edit42"}, k.fisLevel && !LevelIn(k.level, "ACKM"));

    b.Show({"Label45", "PointsListOfficialsCombo"}, k.alpine || k.masters || k.snowboard);
    b.Show({"Label69"}, k.alpine);

    if (k.alpine)
        b.Caption("Label40", "Alpine Points List used for this Race");
    else if (k.snowboard)
        b.Caption("Label40", "Snowboard Points List used for this Race");
    else if (k.xc)
        b.Caption("Label40", "Cross Country Points List used for this Race");
    else if (k.masters)
        b.Caption("Label40", "Masters Points List used for this Race");
    else if (k.freeski)
        b.Caption("Label40", "Freeski Points List used for this Race");
    // Freeski replaces this label pair with its own two labels. Both pairs get an entry each time,
    // so switching between disciplines brings the right one back.
    b.Show({"Label40", "Label41"}, !k.freeski);
    b.Show({"FreeskiPointsLabelOne", "FreeskiPointsLabelTwo"}, k.freeski);
    b.Top("FreeskiPointsLabelOne", 130);
    b.Top("FreeskiPointsLabelTwo", 200);
    b.Show({"Label138", "LoadPointsListButton"}, true);

    const bool someDiscipline = k.alpine || k.snowboard || k.xc || k.masters || k.freeski;
    // The caption chain above has no final else, so a race outside these five kinds leaves
    // Label40's old text in place; this flag hides Label42 in that case.
    b.Show({"Label42"}, someDiscipline && !k.para);
    const bool men = in.CurrentSex == 1;
    const bool women = in.CurrentSex == 2;
    b.Show({"Label43"}, men && !k.masters);
    // Masters races use this one combo for both sexes. With CurrentSex 2 in a masters race it is
    // shown and the women's combo is hidden; without masters the two swap by sex.
    b.Show({"PointsListUSSAMenCombo"}, (men || k.masters) && !k.freeski);
    b.Show({"Label44"}, women && !k.masters);
    b.Show({"PointsListUSSAWomenCombo"}, women && !k.masters && !k.freeski);
    b.Show({"PointsListFISMenCombo"}, men && !k.para);
    b.Show({"PointsListFISWomenCombo"}, women && !k.para);
    // The info button goes at LoadPointsListButton's top; the window places it.
    b.Show({"ParaPointsListLabel", "ParaPointsListDropDown", "ParaPointsListInfoButton"}, k.para);
}

// Covers the race header's controls and also fills some of them with header values. The texts and
// indexes are set whether or not their controls are visible, so a hidden control holds this half's
// value too.
void HeaderSheet(Builder& b, const Kind& k, const MainWindowLayoutInput& in)
{
    const HeaderDataType& h = in.Header;
    const bool jumpEvent = k.halfpipe || k.slopestyle || k.bigAir;

    b.Enable({"ScoredCheckBox"}, k.level == QLatin1Char('U'));
    b.Show({"Label56", "FISCodeEdit", "Label57", "Edit10"}, k.fisLevel);
    b.Show({"Label55", "Edit8"}, k.alpine || k.xc);
    b.Show({"Label141"}, k.alpine || k.xc);
    b.Show({"ComboBox22", "Label51"}, !k.masters && !k.parallel);
    // Needs a second run, and leaves out masters, parallel and cross-country races, even if they
    // have several runs.
    b.Show({"ReverseCombo", "Label164"}, !k.masters && !k.parallel && !k.xc && k.numRuns > 1);
    b.Show({"Edit53", "Label104"}, !k.xc && k.fisLevel && k.numRuns >= 2 && !k.parallel && !k.judged);
    b.Show({"ClassicOrFree", "XCDistanceEdit", "Label139", "Label140"}, k.xc);
    b.Left("XCDistanceEdit", 128);
    b.Left("Label140", 192);
    // Needs no test for cross-country, because xcKind is 0 in other races.
    b.Show({"Label108"}, k.xcKind == 3);
    b.Caption("Label58", k.halfpipe ? "Pipe Name" : "Course Name");

    bool courseLength = k.speedEvent || k.cross;
    // A combined race decides by its first event instead: with "Super-G" as event 1 and "Slalom"
    // as event 2, the Label62 group is shown and the Label180 group below is hidden.
    if (k.alpineCombined)
        courseLength = IsSpeedText(in.SCEvent1Text);
    b.Show({"Label62", "Edit27", "Label67"}, courseLength);
    b.Show({"Label180", "Edit88", "Label181"}, k.alpineCombined && IsSpeedText(in.SCEvent2Text));
    b.Show({"ACbox"}, (k.alpine || k.masters) && k.raceType == 5);
    b.Left("ACbox", 416);
    b.Top("ACbox", 240);

    // Both layouts share these three labels. Each branch must write all three, or the captions of
    // the previously shown race would stay after a change of discipline.
    if (k.xc) {
        b.Caption("Label59", "      Height Diff.");
        b.Caption("Label60", "  Maximum Climb");
        b.Caption("Label61", "    Total Climb");
    } else {
        b.Caption("Label59", "Start Elevation");
        b.Caption("Label60", "Finish Elevation");
        b.Caption("Label61", "Vertical Drop");
    }
    // Aligned with Edit11 by the window.
    b.Show({"XCHDEdit", "XCMCEdit", "XCTCEdit"}, k.xc);
    b.Text("XCHDEdit", NonZeroText(h.XCHD));
    b.Text("XCMCEdit", NonZeroText(h.XCMC));
    b.Text("XCTCEdit", NonZeroText(h.XCTC));
    b.Show({"Edit11", "Edit12"}, !k.xc && !jumpEvent);
    // These labels stay for cross-country, where they caption the XC edits, although Edit11 and
    // Edit12 give way there. Judged events hide both.
    b.Show({"Label59", "Label60", "Label61", "Label64", "Label65", "Label66"}, !jumpEvent);

    // Anything that is not snowboard gets "Freeski", including alpine races; the next line hides
    // the label unless the event is judged or cross.
    b.Caption("Label105", k.snowboard ? "Snowboard" : "Freeski");
    b.Show({"Label105"}, k.judged || k.cross);
    b.Show({"Label106", "NumberRoundsCombo", "NumberJudgesCombo", "ScoreBestCombo"}, k.judged || k.cross);
    b.Show({"Label107", "CurrentRoundCombo", "Label109", "Label110", "Label111", "Label112", "ScoreBestOfCombo",
            "RankingsByHeatCheckBox", "SnowboardToddBox"},
           k.judged);
    b.Show({"CheckBox2", "Label136", "Label137", "BXInfoLabel", "BXBestCheckBox"}, k.cross);
    b.Show({"TTRCheckBox", "SwapSnowboardFreeskiCheckBox"}, k.snowboard);
    b.Show({"SnowboardLevelCombo", "SBOverwritePtsRangeCheck"}, k.board);
    // The range edits need the overwrite box ticked as well as a board race, so the layout has to
    // be worked out again when that box changes.
    b.Show({"Label167", "Label168", "SBPointsMaxEdit", "SBPointsMinEdit"}, k.board && in.SBOverwritePtsRangeChecked);
    b.Show({"PGSBox"}, k.parallel);
    b.Index("PGSQualifyingRadio", h.PGSHowQualify);
    b.Index("PGSNumQualifyCombo", h.PGSNumQualify);
    b.Index("PGSPSLRadio", h.PGSPSL);
    b.Show({"Label129", "Label130", "Label131", "Label132", "Label133", "Label134", "Label135", "Edit65", "Edit66",
            "Edit67"},
           k.board && k.halfpipe);
    b.Show({"SSBox"}, (k.board && k.slopestyle) || k.bigAir);
    b.Show({"MastersRaceCodeLabel", "USSARaceCodeFemaleEdit"}, k.masters);
    b.Show({"SendUSCSAButton", "USCSADownloadButton", "USCSADownloadHelpButton", "USCSALabel2", "USCSAShowClass",
            "USCSAShowNumber"},
           in.USCSAChecked);
    // The comparison is exact, so an LGB other than "USSA", "NAT" or "ACA" hides both images.
    b.Show({"USSAImage"}, h.LGB == QLatin1String("USSA") || h.LGB == QLatin1String("NAT"));
    b.Show({"ACAImage"}, h.LGB == QLatin1String("ACA"));
    b.Show({"CanadianPointsHelpButton", "Label155", "ExtraLineForReportEdit", "CanHideButton", "CanHideHelpButton",
            "ACARoleStringGrid", "ExpandACARolesButton", "SpeedButton35", "ACARolesLabel"},
           k.canadian);
    b.Text("ExtraLineForReportEdit", h.ExtraLineForReport.trimmed());
}

// Sets up the officials' fields by discipline, number of runs and number of judges.
void OfficialsSheet(Builder& b, const Kind& k, const MainWindowLayoutInput& in)
{
    const int judges = in.Header.SnowboardNumJudges;

    b.Enable({"Label26"}, k.fisLevel);
    b.Show({"Edit2"}, k.fisLevel);
    b.Show({"Label46", "ComboBox19", "SpeedButton27", "Edit6", "Label53", "ComboBox50", "SpeedButton28", "Edit68"},
           k.xc);
    // Referee, start referee, finish referee, course setters 1 and 2: the
    // name combos and number edits.
    b.Show({"ComboBox7", "Edit15", "ComboBox11", "Edit19", "ComboBox12", "Edit20", "ComboBox13", "Edit21", "ComboBox14",
            "Edit22"},
           !k.xc);
    b.Enable({"Label9"}, k.numRuns > 1);
    // ComboBox14 and Edit22 were already entered with the group above, and this entry replaces
    // that one. It must stay after it: a one-run alpine race first gets true there and ends as
    // false here.
    b.Show({"ComboBox14", "SpeedButton12", "Edit22"}, k.numRuns > 1);
    b.Enable({"Label212"}, !k.xc && k.numRuns >= 3);
    b.Show({"ComboBox2", "SpeedButton36", "Edit9"}, !k.xc && k.numRuns >= 3);
    // Outside cross-country, RaceType 1, 4 or 5 is enough, and so is level 'W' with any RaceType:
    // a giant slalom, 3, shows this group at level W and hides it at others.
    b.Show({"Label3", "ComboBox8", "SpeedButton6", "Edit16"},
           !k.xc && (k.raceType == 1 || k.raceType == 4 || k.raceType == 5 || k.level == QLatin1Char('W')));
    b.Caption("Label4", k.xc ? "Chief of Comp." : (k.board ? "Chief of Event" : "Chief of Race"));

    b.Show({"ComboBox49",    "SpeedButton26", "Edit64",        "ComboBox34",    "ComboBox35",    "Edit54",
            "Edit55",        "Edit59",        "Edit60",        "SpeedButton3",  "SpeedButton17", "SpeedButton21",
            "SpeedButton22", "Label114",      "Label115",      "Label123",      "Label124",      "ComboBox36",
            "Edit56",        "Edit61",        "SpeedButton18", "SpeedButton23", "Label116",      "Label125",
            "Label119",      "Label120",      "Label121",      "Label122",      "Label128"},
           k.judged);
    // This block and the two after it add one judge each on top of the base block. With 3 judges
    // the base block stands alone, with 4 this one joins it, and 6 shows them all.
    b.Show({"ComboBox37", "Edit57", "Edit62", "SpeedButton19", "SpeedButton24", "Label117", "Label126"},
           k.judged && judges > 3);
    b.Show({"ComboBox38", "Edit58", "Edit63", "SpeedButton20", "SpeedButton25", "Label118", "Label127"},
           k.judged && judges > 4);
    b.Show({"ComboBox1", "Edit79", "Edit80", "SpeedButton31", "SpeedButton32", "Label165", "Label166"},
           k.judged && judges > 5);
}

// Sets up the run data controls: temperatures, forerunners, the group boxes of the runs and the
// gate fields.
void RunDataSheet(Builder& b, const Kind& k, const MainWindowLayoutInput& in)
{
    b.Caption("Label72", k.xc ? "Snow Temp" : "Temp. Start");
    b.Caption("Label73", k.xc ? "  Air Temp" : "Temp. Finish");
    b.Show({"Label71", "ComboBox27", "Edit13", "Label92", "Label93", "Label94", "Label95", "Label96", "Label97",
            "ComboBox39", "ComboBox40", "ComboBox41", "ComboBox42", "ComboBox43"},
           !k.xc);

    // Forerunners F to J of run 1. The combined block has its own guard so
    // that a failure there still lets the rest of the layout run.
    const auto lateForerunners = [&b](bool on) {
        b.Show({"Label98", "Label99", "Label100", "Label101", "Label102", "ComboBox44", "ComboBox45", "ComboBox46",
                "ComboBox47", "ComboBox48"},
               on);
    };
    // First the general rule by number of runs; the combined rule after it overwrites the same
    // names. A two-run combined race whose event 1 is "Downhill" is hidden here and shown again
    // below.
    lateForerunners(k.numRuns == 1 && !k.xc);
    try {
        if (k.alpineCombined)
            lateForerunners(IsSpeedText(in.SCEvent1Text));
    }
    LOG_CATCH(unit, 12401)

    b.Show({"GroupBox2"}, k.numRuns > 1);
    b.Show({"GroupBoxR3"}, k.numRuns > 2);
    b.Caption("GroupBox3", k.numRuns == 1 ? "Run" : "1st Run");
    // Parallel races keep the word gates even though they are board events; the other board events
    // count features.
    const char* gates = k.board && !k.parallel ? "# of Features" : "# of gates";
    b.Caption("Label80", gates);
    b.Caption("Label82", gates);
    b.Show({"Label80"}, !k.xc);
    // RaceType 2 to 5 leaves out downhill, 1, and kinder kombi, 6. Cross-country is ruled out
    // separately because its header can carry any RaceType.
    b.Show({"Label76", "Edit50"}, !k.xc && k.raceType >= 2 && k.raceType <= 5);
    b.Show({"Label103", "Edit52"}, k.raceType >= 2 && k.raceType <= 5);
}

// Enables as many speed trap rows as were chosen, plus the shared units and headings from the
// first one on. With "2" rows 1 and 2 are live and row 3 is greyed.
void IntervalsSheet(Builder& b, const MainWindowLayoutInput& in)
{
    const int n = SpeedTrapCount(in.NumSTText);
    b.Enable({"STLabel1", "STLength1Edit", "STDescription1Edit", "Label147", "Label148", "Label150", "Label151",
              "Label152", "STDistanceUnitsCombo", "STSpeedUnitsCombo"},
             n > 0);
    b.Enable({"STLabel2", "STLength2Edit", "STDescription2Edit", "STDitto21", "STDitto22"}, n > 1);
    b.Enable({"STLabel3", "STLength3Edit", "STDescription3Edit", "STDitto31", "STDitto32"}, n > 2);
}

// Decides the menu items, mixing visibility and enabling: some reports vanish when they do not
// apply, others stay in the menu greyed.
void Menus(Builder& b, const Kind& k, const MainWindowLayoutInput& in)
{
    const HeaderDataType& h = in.Header;
    // Equal to k.judged, since each of the three flags already requires a snowboard or freeski
    // header. A change to one of the two must keep them in step.
    const bool jumpEvent = k.halfpipe || k.slopestyle || k.bigAir;
    const int bestOf = h.SnowboardBestOf;
    const int rounds = h.SnowboardRounds;
    const bool mastersU = k.masters && k.level == QLatin1Char('U');

    b.Show({"AuditReport"}, k.alpine || k.masters);
    b.Show({"Audit2ndRun", "AuditBothRuns", "N2ndRunStartList1"}, k.numRuns > 1);
    b.Show({"Audit3rdRun", "AuditAllRuns", "N1Intermediate3Runs1", "N2Intermediates3Runs1", "N3Intermediates3Runs1"},
           k.threeRunSlalom);
    b.Show({"ThirdRunTimingMenuOption", "TotalofRun1Run2SortMenuItem", "Bibboon1st2ndRun1", "ThirdRunPrintMenuItem"},
           k.numRuns > 2);
    b.Show({"SnowboardHeat1"}, k.board);
    b.Enable({"LoadPointsLists1"}, true);
    // The hard copies of cross-country races and judged events are not
    // made yet, so neither can send its results files.
    b.Enable({"SendSkiDataFile1", "SkiDataButton"}, !k.xc && !k.judged);
    b.Show({"AgeClassGroupings1", "RunningorderbyClass1", "Masters2ndRunSortOptions1"}, k.masters);
    b.Show({"AssignTimes1"}, !jumpEvent);
    b.Show({"ReassignStartNumbers1", "AssignSnowSeed1", "StartNumber1", "TransmittalSheet1"}, !k.xc);
    b.Enable({"SeedCards1"}, !k.xc);
    b.Show({"AutomaticallyAssignBibsStartNumbers1"}, !k.xc && !k.masters);
    // Start times are handled by exclusive items: kind 2 gets SetStartTime instead of this group,
    // while other cross-country kinds get this group.
    b.Show({"AssignedStarts", "CopyAssignedStarts", "PublishedStartTime1"}, k.xc && k.xcKind != 2);
    b.Show({"SetStartTime"}, k.xcKind == 2);
    b.Show({"PursuitSet2ndRunStartTimes1", "N2ndRunStartListforFreestyle1"}, k.xcKind == 3);
    // Names the technique opposite to the header's: a classic first run is followed by freestyle.
    // The caption is set even when the item is hidden.
    b.Caption("N2ndRunStartListforFreestyle1",
              h.XCClassic ? "2nd Run Start List (for Freestyle)" : "2nd Run Start List (for Classic)");
    b.Show({"AssignJudgesScores1"}, jumpEvent);
    b.Show({"HalfPipewithKeyPads1", "HalfPipeKeyPadDivider", "KeyPadLog1", "HalfPFinalOrder1", "HalfPipePreQ1",
            "ResultsCurrentRound1"},
           k.judged);
    // Best-of and rounds come straight from the header, without a test for a judged event. A best
    // of 2 opens the second-run items and keeps the third-run ones closed; 3 rounds enable Round31
    // and Round32 but not the fourth.
    b.Enable({"Run21"}, bestOf > 1);
    b.Enable({"Run31"}, bestOf > 2);
    b.Show({"N2ndRun1"}, bestOf > 1);
    b.Show({"N3rdRun1"}, bestOf > 2);
    b.Enable({"Round31", "Round32"}, rounds > 2);
    b.Enable({"Round41", "Round42"}, rounds > 3);
    b.Enable({"Round51", "Round52"}, rounds > 4);
    b.Show({"BXRanks1", "BoarderX1", "BoarderXHeats1", "BXQualifyingResultswhenbest21"}, k.cross);
    b.Show({"withAllPoints1"}, k.alpine || k.fisMasters);
    b.Enable({"TrainingResults1", "TrainingResults2"}, k.speedEvent);
    // Snowboard races get PointReport1 instead, and that one needs a scored race, whereas here FIS
    // level alone is enough. Masters at level U are left out.
    b.Show({"PenaltyReport1"}, !k.snowboard && (h.ScoredRace || k.fisLevel) && !mastersU);
    b.Show({"PointReport1"}, k.snowboard && h.ScoredRace);
    b.Show({"RaceResultsdifferentXCformat1", "XCResultsbyClass1", "XCStartListReport", "Seed1", "Distance1",
            "N1stRunDualStarts1"},
           k.xc);
    b.Caption("FirstRun1", k.xc ? "Result" : "First Run");
    b.Show({"PointsOrder1", "Results2", "USSAPoints1"}, !k.masters);
    // Built from the header's LGB, so "ACA" gives "ACA Points".
    b.Caption("USSAPoints1", h.LGB + QStringLiteral(" Points"));
    b.Show({"PrintSecondRun1"}, !k.xc && !k.judged && !k.parallel && k.numRuns > 1);
    b.Show({"Bibboon1st1"}, jumpEvent || (!k.xc && !k.cross && k.numRuns > 1));
    b.Show({"Sex1"}, k.masters || k.xc);
    b.Show({"ResultsbyClass1"}, !k.xc && !jumpEvent && !k.cross && !k.masters);
    b.Show({"PrintFirstRun1"}, !k.xc && !jumpEvent && !k.parallel);
    b.Show({"SecondRun1", "Combined1"}, !k.xc && !jumpEvent && !k.cross);
    b.Caption("Combined1", k.judged ? "Total\\Best" : "Combined");
    b.Show({"ThirdRun1"}, k.threeRunSlalom || k.judged);
    // Narrower than the visibility of ThirdRun1: a judged event with a best of 2 shows the item
    // greyed and hides its two sort orders, while a three-run slalom has them all.
    const bool thirdRunOn = k.threeRunSlalom || (k.judged && bestOf > 2);
    b.Enable({"ThirdRun1"}, thirdRunOn);
    b.Show({"Ascending13", "Descending13"}, thirdRunOn);
    b.Show({"PointsList1"}, !k.xc && !mastersU);
    b.Show({"SplitOddEven1"}, k.alpine);
    b.Enable({"RaceResultswithRanks1", "N2ndRun2", "ResultsByClassCombined", "WithRanksforEachRun2"},
             !k.xc && !k.judged && !k.cross && !k.parallel && k.numRuns > 1);
    b.Show({"PGSQualifier1", "StartListforFinalsbrackets1"}, k.parallel);
    b.Show({"PGSDualQualifier1"}, k.parallel && k.numRuns > 1);
    b.Show({"IntervalReports1"}, !jumpEvent && !k.cross && !k.parallel);
    // Cross events need this item even with a single run, unlike the other second-run items.
    b.Show({"SecondRunTiming"}, k.numRuns > 1 || k.cross);
    b.Enable({"Time1"}, !jumpEvent);
    b.Show({"ParaCategory1", "ParaTimeDetails1"}, k.para);
    b.Show({"USCSATeamScoring1"}, in.USCSAChecked);
    b.Show({"LaurentiennedeSkikids10TeamReport1"}, k.canadian);
    // The ampersand in the second text makes 2 the item's keyboard mnemonic in Qt.
    b.Caption("CompImport2", k.canadian ? "Comp Import for Alpine Canada (click for details )"
                                        : "Comp Import &2 (click for details - name separated)");
    b.Show({"ReportstoPTB605ver131"}, in.PrintingTimerOpen || in.TimerCanPrint);
}

}  // namespace

MainWindowLayout LayoutFor(const MainWindowLayoutInput& input)
{
    // Declared outside the guarded block so that the entries made before a failure are still
    // returned. The sheets after the failing one then contribute nothing, and their controls keep
    // their current state.
    MainWindowLayout out;
    try {
        Builder b(out);
        const Kind k = KindOf(input);
        FFactorsSheet(b, k, input);
        HeaderSheet(b, k, input);
        OfficialsSheet(b, k, input);
        RunDataSheet(b, k, input);
        IntervalsSheet(b, input);
        Menus(b, k, input);
    }
    LOG_CATCH(unit, 12402)
    return out;
}

QString WindowTitleFor(const QString& raceFileName, const QString& versionLabelText, const QString& revisionString)
{
    try {
        // Drops the first word of the label: "Version 5.2" has its blank at 7, so the text from 8
        // on, "5.2", is kept. A label without a blank yields an empty version rather than the
        // whole label.
        const qsizetype blank = versionLabelText.indexOf(QLatin1Char(' '));
        const QString version = blank < 0 ? QString() : versionLabelText.mid(blank + 1);
        return QFileInfo(raceFileName).fileName() + QStringLiteral(" - Tindrel Scoring Software ") + version +
               revisionString;
    }
    LOG_CATCH(unit, 12403)
    return QString();
}
