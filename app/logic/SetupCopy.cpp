/*
 * Moves set-up values from one race half's record into the other's and, for the per-person
 * buttons, works out which form controls get which texts. The bulk copies write straight into
 * current, by single fields or whole records, and what they don't assign keeps its old value. The
 * per-person path changes no record: PersonCopyFields finds the button in tables that stay fixed,
 * reads the person from the other half and returns control names with texts for the caller to
 * apply. PersonCopyButtons draws its list from the same tables, so a listed name gets a non-empty
 * answer.
 */
#include "app/logic/SetupCopy.h"

#include <functional>

// Assigns field by field because the header also holds values that must survive this copy, such as
// HalfPJudge, XCJury and ACAOfficial; assigning the whole Header would overwrite them. A field
// added to HeaderDataType therefore stays behind until it gets a line here. Nothing is merged: an
// empty value in other replaces a filled one in current.
void CopyHeaderFromOtherHalf(NonCompType& current, const NonCompType& other)
{
    HeaderDataType& c = current.Header;
    const HeaderDataType& o = other.Header;
    c.Country = o.Country;
    c.GoverningBody = o.GoverningBody;
    c.LGB = o.LGB;
    c.ClubName = o.ClubName;
    c.SkiAreaName = o.SkiAreaName;
    c.Division = o.Division;
    c.State = o.State;
    c.TimingEquipment = o.TimingEquipment;
    c.RaceName = o.RaceName;
    c.RaceType = o.RaceType;
    c.RaceLevel = o.RaceLevel;
    c.RaceFee = o.RaceFee;
    c.RaceDate = o.RaceDate;
    c.RaceLocation = o.RaceLocation;
    c.SCRaceLocation = o.SCRaceLocation;
    c.StartElev = o.StartElev;
    c.FinishElev = o.FinishElev;
    c.CrsLength = o.CrsLength;
    c.Weather = o.Weather;
    c.Snow = o.Snow;
    c.StartTemp = o.StartTemp;
    c.FinishTemp = o.FinishTemp;
    c.NumRuns = o.NumRuns;
    c.NumInTopSeed = o.NumInTopSeed;
    c.NumToReverse = o.NumToReverse;
    c.ScoredRace = o.ScoredRace;
    c.NumQual2ndRun = o.NumQual2ndRun;
    // Homologation sits in RunData, not in the header. Runs count from 1, so the loop takes
    // entries 1, 2 and 3 and leaves entry 0 alone.
    for (int run = 1; run <= 3; ++run)
        current.RunData[run].Homologation = other.RunData[run].Homologation;
    c.Snowboard = o.Snowboard;
    c.SnowboardLevel = o.SnowboardLevel;
    c.SnowboardRounds = o.SnowboardRounds;
    c.SnowboardCurrentRound = o.SnowboardCurrentRound;
    c.SnowboardNumJudges = o.SnowboardNumJudges;
    c.SnowboardNumBest = o.SnowboardNumBest;
    c.SnowboardBestOf = o.SnowboardBestOf;
    c.HalfPInclination = o.HalfPInclination;
    c.HalfPLength = o.HalfPLength;
    c.HalfPWidth = o.HalfPWidth;
    c.BXNumberInHeat = o.BXNumberInHeat;
    c.BXNumberAdvance = o.BXNumberAdvance;
    c.BXConsolationHeat = o.BXConsolationHeat;
    c.XC = o.XC;
    c.XCRaceType = o.XCRaceType;
    c.XCHD = o.XCHD;
    c.XCMC = o.XCMC;
    c.XCTC = o.XCTC;
    c.XCClassic = o.XCClassic;
    c.XCDistance = o.XCDistance;
    c.Masters = o.Masters;
    c.ExtraLineForReport = o.ExtraLineForReport;
    c.PGSHowQualify = o.PGSHowQualify;
    c.PGSNumQualify = o.PGSNumQualify;
    c.PGSPSL = o.PGSPSL;
    c.SSJumps = o.SSJumps;
    c.SSRails = o.SSRails;
    c.SSOPtionsRail = o.SSOPtionsRail;
    c.SSRailOne = o.SSRailOne;
    c.SSRailTwo = o.SSRailTwo;
    c.SSRailThree = o.SSRailThree;
    c.SSOptionsTable = o.SSOptionsTable;
    c.HalfPAverage = o.HalfPAverage;
    c.HalfPDropHiLow = o.HalfPDropHiLow;
    c.TTR = o.TTR;
    c.SwapSnowboardFreeski = o.SwapSnowboardFreeski;
    c.BXBest = o.BXBest;
    c.SCEventOne = o.SCEventOne;
    c.SCEventTwo = o.SCEventTwo;
    c.USCSAEvent = o.USCSAEvent;
    c.TelemarkEvent = o.TelemarkEvent;
    c.ParaEvent = o.ParaEvent;
    c.USCSARaceCode = o.USCSARaceCode;
    c.USCSARaceType = o.USCSARaceType;
    c.Freestyle = o.Freestyle;
}

// One differing member is enough for true. CopyFactorsFromOtherHalf replaces the whole record, so
// false here doesn't prove that the copy would change nothing.
bool FactorsDiffer(const FFactorsDataType& a, const FFactorsDataType& b)
{
    return a.FNumber != b.FNumber || a.USSAMaxSeed != b.USSAMaxSeed || a.FISMaxSeed != b.FISMaxSeed ||
           a.CategoryAdder != b.CategoryAdder;
}

// The officials are spread over two places: the Officials record, assigned whole, so a member
// added to it comes along by itself, and the judge fields of the header, which need a line each.
void CopyOfficialsFromOtherHalf(NonCompType& current, const NonCompType& other)
{
    current.Officials = other.Officials;
    current.Header.HalfPJudge = other.Header.HalfPJudge;
    current.Header.HalfPJudgeFunction = other.Header.HalfPJudgeFunction;
    current.Header.HalfPHeadJudge = other.Header.HalfPHeadJudge;
}

// Count and entries must travel together, or NumACAOfficials would describe one half's list while
// the entries were the other's.
void CopyACAOfficialsFromOtherHalf(NonCompType& current, const NonCompType& other)
{
    current.Header.NumACAOfficials = other.Header.NumACAOfficials;
    current.Header.ACAOfficial = other.Header.ACAOfficial;
}

void CopyRunDataFromOtherHalf(NonCompType& current, const NonCompType& other)
{
    // These four are kept once per half in the header, not per run, so CopyHeaderFromOtherHalf
    // takes them too and either copy alone brings them over.
    current.Header.Weather = other.Header.Weather;
    current.Header.Snow = other.Header.Snow;
    current.Header.StartTemp = other.Header.StartTemp;
    current.Header.FinishTemp = other.Header.FinishTemp;
    for (int run = 1; run <= 3; ++run) {
        // Assigning the whole run record would also carry over Homologation, which belongs to the
        // header copy.
        RunDataType& c = current.RunData[run];
        const RunDataType& o = other.RunData[run];
        c.StartTime = o.StartTime;
        c.NumGates = o.NumGates;
        c.NumDirChanges = o.NumDirChanges;
        c.Forunner = o.Forunner;
    }
}

void CopyLiveResultsFromOtherHalf(NonCompType& current, const NonCompType& other)
{
    RTDataType& c = current.RTData;
    const RTDataType& o = other.RTData;
    c.RTCountry = o.RTCountry;
    c.RTState = o.RTState;
    c.RTResort = o.RTResort;
    c.RTRaceName = o.RTRaceName;
    c.RTDate = o.RTDate;
    // User and password go over as a pair; one without the other would leave current with a mixed
    // login.
    c.RTUserID = o.RTUserID;
    c.RTPassword = o.RTPassword;
    c.RTLocationLogo = o.RTLocationLogo;
    c.RTRaceLogo = o.RTRaceLogo;
}

void CopyFactorsFromOtherHalf(NonCompType& current, const NonCompType& other) { current.FFactors = other.FFactors; }

namespace {

using PersonOf = std::function<const OfficialType&(const NonCompType&)>;

// One row of the per-person table. Person picks the official out of whichever record it is handed,
// so the table keeps no pointer into a race half.
struct PersonButton {
    QString Button;
    QString NameField;
    QString NumberField;
    PersonOf Person;
};

// Built on the first call and unchanged afterwards. The lambdas spell out their reference return
// type: without it they would return a copy, and the reference passed on by std::function would
// dangle.
const std::vector<PersonButton>& PersonButtons()
{
    static const std::vector<PersonButton> buttons = [] {
        std::vector<PersonButton> b = {
            {"SpeedButton4", "ComboBox6", "Edit14", [](const NonCompType& n) -> const OfficialType& { return n.Officials.TD; }},
            {"SpeedButton5", "ComboBox7", "Edit15", [](const NonCompType& n) -> const OfficialType& { return n.Officials.Ref; }},
            {"SpeedButton6", "ComboBox8", "Edit16",
             [](const NonCompType& n) -> const OfficialType& { return n.Officials.AsstRef; }},
            {"SpeedButton7", "ComboBox9", "Edit17",
             [](const NonCompType& n) -> const OfficialType& { return n.Officials.ChiefOfRace; }},
            {"SpeedButton8", "ComboBox10", "Edit18",
             [](const NonCompType& n) -> const OfficialType& { return n.Officials.ChiefOfCrs; }},
            {"SpeedButton9", "ComboBox11", "Edit19",
             [](const NonCompType& n) -> const OfficialType& { return n.Officials.StartRef; }},
            {"SpeedButton10", "ComboBox12", "Edit20",
             [](const NonCompType& n) -> const OfficialType& { return n.Officials.FinishRef; }},
            {"SpeedButton11", "ComboBox13", "Edit21",
             [](const NonCompType& n) -> const OfficialType& { return n.Officials.CrsSetter[1]; }},
            {"SpeedButton12", "ComboBox14", "Edit22",
             [](const NonCompType& n) -> const OfficialType& { return n.Officials.CrsSetter[2]; }},
            {"SpeedButton36", "ComboBox2", "Edit9",
             [](const NonCompType& n) -> const OfficialType& { return n.Officials.CrsSetter[3]; }},
            {"SpeedButton13", "ComboBox15", "Edit23",
             [](const NonCompType& n) -> const OfficialType& { return n.Officials.RaceAdmin; }},
            {"SpeedButton14", "ComboBox16", "Edit24",
             [](const NonCompType& n) -> const OfficialType& { return n.Officials.ChiefOfTC; }},
            // The packet assembler's second field is the phone (below).
            {"SpeedButton16", "ComboBox18", QString(),
             [](const NonCompType& n) -> const OfficialType& { return n.Officials.PacketAssembler; }},
            {"SpeedButton26", "ComboBox49", "Edit64",
             [](const NonCompType& n) -> const OfficialType& { return n.Header.HalfPHeadJudge; }},
        };
        const char* judgeButtons[] = {"SpeedButton3",  "SpeedButton17", "SpeedButton18",
                                      "SpeedButton19", "SpeedButton20", "SpeedButton31"};
        const char* judgeNames[] = {"ComboBox34", "ComboBox35", "ComboBox36", "ComboBox37", "ComboBox38", "ComboBox1"};
        const char* judgeNumbers[] = {"Edit54", "Edit55", "Edit56", "Edit57", "Edit58", "Edit79"};
        // The name arrays count from 0 and the judges from 1: i = 0 ties SpeedButton3, ComboBox34
        // and Edit54 to HalfPJudge[1], i = 5 ties SpeedButton31, ComboBox1 and Edit79 to
        // HalfPJudge[6]. The lambda captures i by value because it outlives the loop.
        for (int i = 0; i < 6; ++i)
            b.push_back({QLatin1String(judgeButtons[i]), QLatin1String(judgeNames[i]), QLatin1String(judgeNumbers[i]),
                         [i](const NonCompType& n) -> const OfficialType& { return n.Header.HalfPJudge[i + 1]; }});
        b.push_back({"SpeedButton27", "ComboBox19", "Edit6",
                     [](const NonCompType& n) -> const OfficialType& { return n.Header.XCJury[1]; }});
        b.push_back({"SpeedButton28", "ComboBox50", "Edit68",
                     [](const NonCompType& n) -> const OfficialType& { return n.Header.XCJury[2]; }});
        return b;
    }();
    return buttons;
}

// The judge-function buttons and their fields.
const char* const FunctionButtons[] = {"SpeedButton21", "SpeedButton22", "SpeedButton23",
                                       "SpeedButton24", "SpeedButton25", "SpeedButton32"};
// Parallel to FunctionButtons: the same index means the same judge. Both need six entries, as
// PersonCopyFields loops to a fixed 6.
const char* const FunctionFields[] = {"Edit59", "Edit60", "Edit61", "Edit62", "Edit63", "Edit80"};

}  // namespace

// Tries the person table first, then the judge functions. SpeedButton4, for example, gives
// ComboBox6 the name of other's Officials.TD and Edit14 its USSANum.
std::vector<FieldText> PersonCopyFields(const QString& button, const NonCompType& other)
{
    for (const PersonButton& b : PersonButtons()) {
        if (b.Button != button)
            continue;
        const OfficialType& person = b.Person(other);
        // An empty NumberField stands for the packet assembler's row, whose phone is kept beside
        // the person and not in it. Another row with an empty NumberField would get this phone
        // too.
        if (b.NumberField.isEmpty())
            return {{b.NameField, person.Name}, {QStringLiteral("Edit26"), other.Officials.PacketAssemblerPhone}};
        return {{b.NameField, person.Name}, {b.NumberField, person.USSANum}};
    }
    // A function button sets a single field. SpeedButton23 has index 2, so Edit61 gets
    // HalfPJudgeFunction[3].
    for (int i = 0; i < 6; ++i)
        if (button == QLatin1String(FunctionButtons[i]))
            return {{QLatin1String(FunctionFields[i]), other.Header.HalfPJudgeFunction[i + 1]}};
    return {};
}

// Collects the names from the lookup tables, persons first and judge functions after them, so a
// row added to PersonButtons is listed without a change here.
const std::vector<QString>& PersonCopyButtons()
{
    static const std::vector<QString> names = [] {
        std::vector<QString> n;
        for (const PersonButton& b : PersonButtons())
            n.push_back(b.Button);
        for (const char* f : FunctionButtons)
            n.push_back(QLatin1String(f));
        return n;
    }();
    return names;
}
