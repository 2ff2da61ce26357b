#pragma once
// The records of a race: the whole race, its two halves, competitors, runs,
// header, officials, run data and the smaller records they hold.
// Field names and order are those of the race file, which is a one-to-one
// image of these records apart from the fields marked "in memory only".
// Every field starts at zero / empty; a default-constructed record is a
// cleared one.

#include <QChar>
#include <QString>
#include <cstdint>

#include "core/FixedArray.h"

// ---------------------------------------------------------------- small records

// One official: name "Last, First", member type code (not in the race file),
// member number.
struct OfficialType {
    QString Name;
    QString MemberType;
    QString USSANum;
    bool operator==(const OfficialType&) const = default;
};

// An official entered by role (extra officials of the header).
struct ACAOfficialType {
    QString Role;
    QString Last;
    QString First;
    QString Nation;
    QString ACANum;
    bool operator==(const ACAOfficialType&) const = default;
};

// Speed traps of a half.
struct STDataType {
    int32_t STNumSTs = 0;             // 0 none, 1..3
    FixedArray<int32_t, 3> STLength;  // 1/100 ft (units 0) or cm (units 1)
    int32_t STDistanceUnits = 0;      // 0 feet, 1 metres
    FixedArray<QString, 3> STDescription;
    int32_t STSpeedUnits = 0;  // 0 mph, 1 km/h
    FixedArray<int32_t, 3> STMinTime;
    FixedArray<int32_t, 3> STMinSpeed;
    FixedArray<int32_t, 3> STMaxSpeed;
    bool operator==(const STDataType&) const = default;
};

// One judged run: six judges' scores and a status (0 none, else a run status).
struct JudgedRunType {
    FixedArray<uint16_t, 6> Score;
    uint8_t Status = 0;
    bool operator==(const JudgedRunType&) const = default;
};

// One judged round of a competitor: three judged runs ("Run1".."Run3").
struct HalfPipeScoresType {
    FixedArray<JudgedRunType, 3> Run;
    bool operator==(const HalfPipeScoresType&) const = default;
};

// One cross round of a competitor: heat number and rank within the heat.
struct BXScoresType {
    uint16_t Heat = 0;
    uint16_t Rank = 0;
    bool operator==(const BXScoresType&) const = default;
};

// One report graphic slot.
struct ReportImageType {
    QString ImageName;
    int32_t Size = 0;
    int32_t XOffset = 0;
    int32_t YOffset = 0;
    bool operator==(const ReportImageType&) const = default;
};

// The race's ten report graphic slots, [1..2, 1..5].
using ReportGraphicsType = FixedArray<FixedArray<ReportImageType, 5>, 2>;

// ---------------------------------------------------------------- a run

// One run of a competitor or forerunner. Times of day are microseconds since
// midnight, 0 meaning no time. A run time is never stored: it is derived from
// MicroStart and MicroFinish.
struct TimeType {
    int32_t Status = 0;  // 0 DNS, 1 TIME, 2 DNF, 4 DSQ, 5 DNQ, 6 NPS, 7..10, 11..14
    int64_t MicroStart = 0;
    int64_t MicroFinish = 0;
    FixedArray<int64_t, 6> MicroInterval;
    FixedArray<int64_t, 3> MicroStartOfSpeed;
    FixedArray<int64_t, 3> MicroEndOfSpeed;
    bool FromEET = false;  // in memory only
    int32_t GateNumber = 0;
    QString DSQRule;
    QString DSQGateJudge;
    QString DSQNote;
    int32_t SystemStart = 0;  // PC clock time of the start impulse, ms
    int32_t StartSequence = 0;
    int32_t FinishSequence = 0;
    int32_t AssStart = 0;   // published start time of day, ms
    int64_t Alt1Start = 0;  // hand timing
    int64_t Alt1Fini = 0;
    int64_t Alt1Elapsed = 0;
    int64_t Alt2Start = 0;  // backup timer ("System B")
    int64_t Alt2Fini = 0;
    int64_t Alt2Elapsed = 0;
    FixedArray<QString, 20> Audit;  // 1 = newest
    int32_t TeleGate = 0;           // telemark penalties, whole seconds
    int32_t TeleJump = 0;
    // PC time of day (ms) at which a timing screen's pop-up set the run DNF;
    // in memory only.
    int32_t SystemDNF = 0;
    bool operator==(const TimeType&) const = default;
};

// ---------------------------------------------------------------- a competitor

// The largest Integer: a complimentary entry ("Comp").
inline constexpr int32_t AmountPaidComp = 2147483647;
// No team time.
inline constexpr int32_t NoTeamTime = 2147483647;
// No bracket position.
inline constexpr int32_t NoBracketPosition = 999;

struct CompetitorType {
    QString Bib;
    QString StartNumber;
    QString Name;
    QString USSANumber;
    QString FISNumber;
    QString CompClass;
    QString Team;
    int32_t YearOfBirth = 0;
    FixedArray<int32_t, 10> UssaPoints;  // index = header RaceType
    FixedArray<int32_t, 10> FisPoints;
    bool Disabled = false;
    FixedArray<TimeType, 3> Time;
    int32_t AmountPaid = 0;
    QString Notes;
    bool LicenceFulfilled = false;
    int32_t ClassSortKey = 0;  // in memory only
    bool SnowSeed = false;
    QString ClubQuota;
    FixedArray<HalfPipeScoresType, 3> HalfPRound;
    bool SnowboardPreQ = false;
    FixedArray<BXScoresType, 5> BXRound;
    FixedArray<int32_t, 3> XCPoints;
    FixedArray<int32_t, 3> XCFISPoints;
    FixedArray<int32_t, 5> FreestylePoints;
    FixedArray<int32_t, 5> FreestyleFISPoints;
    FixedArray<int32_t, 8> SBPoints;
    FixedArray<int32_t, 8> SBFISPoints;
    QChar MastersSex;  // 'M' or 'F' in a masters race; 0 none
    int32_t Distance = 0;
    QString XCSeed;
    int32_t BracketPosition = 0;  // in memory only; 999 none
    QString TTRGR;
    QString TTRNationality;
    QString TTRSponsor;
    QString TTRBirthdate;
    QString TTRID;
    int32_t CompID = 0;       // change records only, never in the race file
    int64_t ChangeStamp = 0;  // in memory only
    FixedArray<QString, 2> Custom;
    FixedArray<QString, 2> XRef;
    QString USCSAClass;
    QString USCSANumber;
    bool USCSACounts = false;    // in memory only
    int32_t TeamTime = 0;        // in memory only; 2147483647 none
    int32_t TeamTimeValid = 0;   // in memory only
    int32_t TeamPoints = 0;      // in memory only
    int32_t TeamTotal = 0;       // in memory only; 999 not enough members
    int32_t TeamRank = 0;        // in memory only
    bool CountsForTeam = false;  // in memory only
    QString ScoringTeam;         // in memory only
    QString ParaClass;
    QString ParaGuide;
    QString ParaGuideFISNum;
    QString ParaGuideNation;
    int32_t ParaFactor = 0;  // x 10000
    QString QVID;
    int32_t QVLoginID = 0;
    bool operator==(const CompetitorType&) const = default;
};

// ---------------------------------------------------------------- non-competitor data

inline constexpr int MaxACAOfficials = 100;

struct HeaderDataType {
    QString Country;
    QString GoverningBody;
    QString LGB;
    QString ClubName;
    QString SkiAreaName;
    QString Division;
    QString State;
    QString TimingEquipment;
    QString RaceName;
    QString USSARaceCode;
    QString USSARaceCodeF;
    int32_t NumIntervals = 0;
    STDataType STData;
    double RaceDate = 0;
    int32_t RaceType = 0;
    QChar RaceLevel;
    int32_t RaceFee = 0;
    QString RaceLocation;
    QString SCRaceLocation;
    int32_t StartElev = 0;
    int32_t FinishElev = 0;
    int32_t CrsLength = 0;
    int32_t SCStartElev = 0;
    int32_t SCFinishElev = 0;
    int32_t SCCrsLength = 0;
    QString Weather;
    QString Snow;
    int32_t StartTemp = 0;
    int32_t FinishTemp = 0;
    int32_t NumRuns = 0;
    QString FisRaceCode;
    int32_t NumInTopSeed = 0;
    int32_t NumToReverse = 0;
    bool ScoredRace = false;
    int32_t USSAAppPenalty = 0;
    int32_t FISAppPenalty = 0;
    int32_t NumQual2ndRun = 0;
    bool Snowboard = false;
    int32_t SnowboardLevel = 0;
    int32_t SnowboardRounds = 0;
    int32_t SnowboardCurrentRound = 0;
    int32_t SnowboardNumJudges = 0;
    int32_t SnowboardNumBest = 0;
    int32_t SnowboardBestOf = 0;
    bool SnowboardOverwritePtsRange = false;
    int32_t SnowboardOverwriteMaxPts = 0;
    int32_t SnowboardOverwriteMinPts = 0;
    FixedArray<OfficialType, 6> HalfPJudge;
    FixedArray<QString, 6> HalfPJudgeFunction;
    OfficialType HalfPHeadJudge;
    int32_t HalfPInclination = 0;
    int32_t HalfPLength = 0;
    int32_t HalfPWidth = 0;
    int32_t BXNumberInHeat = 0;
    int32_t BXNumberAdvance = 0;
    bool BXConsolationHeat = false;
    bool XC = false;
    int32_t XCRaceType = 0;  // 1 individual, 2 mass/wave, 3 pursuit, 4 sprint
    int32_t XCHD = 0;
    int32_t XCMC = 0;
    int32_t XCTC = 0;
    FixedArray<OfficialType, 2> XCJury;
    bool XCClassic = false;
    QString XCDistance;
    bool Masters = false;
    QString ExtraLineForReport;
    int32_t PGSHowQualify = 0;
    int32_t PGSNumQualify = 0;
    int32_t PGSPSL = 0;
    int32_t SSJumps = 0;
    int32_t SSRails = 0;
    int32_t SSOPtionsRail = 0;
    int32_t SSRailOne = 0;
    int32_t SSRailTwo = 0;
    int32_t SSRailThree = 0;
    QString SSOptionsTable;
    bool HalfPAverage = false;
    bool HalfPDropHiLow = false;
    bool TTR = false;
    bool SwapSnowboardFreeski = false;
    bool BXBest = false;
    QString SCEventOne;
    QString SCEventTwo;
    bool USCSAEvent = false;
    bool TelemarkEvent = false;
    bool ParaEvent = false;
    QString USCSARaceCode;
    QString USCSARaceType;
    bool Freestyle = false;
    FixedArray<QString, 3> GraphicName;
    FixedArray<bool, 3> GraphicChecked;
    int32_t NumACAOfficials = 0;
    FixedArray<ACAOfficialType, MaxACAOfficials> ACAOfficial;
    bool operator==(const HeaderDataType&) const = default;
};

struct OfficialsDataType {
    OfficialType TD;
    OfficialType Ref;
    OfficialType AsstRef;
    OfficialType ChiefOfRace;
    OfficialType ChiefOfCrs;
    OfficialType StartRef;
    OfficialType FinishRef;
    OfficialType RaceAdmin;
    OfficialType ChiefOfTC;
    OfficialType PacketAssembler;
    FixedArray<OfficialType, 3> CrsSetter;
    QString PacketAssemblerPhone;
    QString TDFISNumber;
    bool operator==(const OfficialsDataType&) const = default;
};

struct RunDataType {
    FixedArray<OfficialType, 10> Forunner;
    FixedArray<TimeType, 10> ForunnerTimes;
    QString Homologation;
    double StartTime = 0;  // fraction of a day
    int32_t NumGates = 0;
    int32_t NumDirChanges = 0;
    int32_t MinimumTime = 0;
    FixedArray<int32_t, 6> IntervalMinTime;
    QString RefereeNote;
    QString RefereePublished;
    QString RefereeDeadline;
    bool operator==(const RunDataType&) const = default;
};

using RunsDataType = FixedArray<RunDataType, 3>;

struct FFactorsDataType {
    FixedArray<int32_t, 10> FNumber;
    FixedArray<int32_t, 10> USSAMaxSeed;
    FixedArray<int32_t, 10> FISMaxSeed;
    FixedArray<int32_t, 4> CategoryAdder;
    FixedArray<QString, 5> SeedListUsed;  // 1..4 national/FIS men/women, 5 officials
    FixedArray<QString, 5> XCSeedListUsed;
    FixedArray<QString, 5> SBSeedListUsed;
    FixedArray<int32_t, 3> XCFNumber;  // 1 mass start, 2 sprint, 3 other
    FixedArray<QString, 5> MastersSeedListUsed;
    FixedArray<QString, 5> FreeskiSeedListUsed;
    QString ParaListUsed;
    bool operator==(const FFactorsDataType&) const = default;
};

// Registration of a half at the live results service.
struct RTDataType {
    QString RTCountry;
    QString RTState;
    QString RTResort;
    QString RTRaceName;
    QString RTRaceType;
    QString RTSex;
    double RTDate = 0;
    double RTTime = 0;
    int32_t RTRaceID = 0;  // 0 not registered
    QString RTRaceKey;
    QString RTUserID;
    QString RTPassword;  // in memory; the race file holds asterisks
    QString RTLocationLogo;
    QString RTRaceLogo;
    bool RTDontSend = false;
    bool RTDisableChatter = false;
    int32_t RTHideTimes = 0;
    bool operator==(const RTDataType&) const = default;
};

struct FISLiveDataType {
    bool FISLiveSending = false;
    int32_t FISLiveWhoRegistered = 0;
    QString FISLivePassword;
    bool operator==(const FISLiveDataType&) const = default;
};

struct EETDataType {
    int32_t NumEETs = 0;
    int32_t EETrun = 0;
    int32_t SourceNum = 0;
    int32_t InputData = 0;
    int32_t EETType = 0;
    FixedArray<QString, 10> GoodComp;
    FixedArray<QString, 3> EETComp;
    bool operator==(const EETDataType&) const = default;
};

struct NotesType {
    FixedArray<QString, 5> Page;  // line breaks are CR LF
    int32_t CurrentPage = 0;      // 0-based
    bool operator==(const NotesType&) const = default;
};

struct NonCompType {
    HeaderDataType Header;
    OfficialsDataType Officials;
    RunsDataType RunData;
    FFactorsDataType FFactors;
    RTDataType RTData;
    FISLiveDataType FISLiveData;
    FixedArray<EETDataType, 10> EETData;
    NotesType Notes;
    bool operator==(const NonCompType&) const = default;
};

// ---------------------------------------------------------------- halves and the race

inline constexpr int MaxCompetitors = 500;
inline constexpr int MaxHiddenCompetitors = 500;
// Forerunner entries use slots 451..500, filled from 500 downward.
inline constexpr int FirstForerunnerSlot = 451;
// A competitor created from a bib prompt raises NumberComps only this far.
inline constexpr int MaxPromptedCompetitors = 450;

// One half of the race (one sex). Several megabytes: never put one on the stack.
struct SexType {
    FixedArray<CompetitorType, MaxCompetitors> Comps;
    NonCompType NonComp;
    int32_t NumberComps = 0;
    FixedArray<CompetitorType, MaxHiddenCompetitors> HiddenComps;
    int32_t NumberHidden = 0;
    bool operator==(const SexType&) const = default;
};

struct RaceType {
    FixedArray<SexType, 2> Sexes;  // 1 men, 2 women
    int32_t CurrentSex = 0;
    ReportGraphicsType ReportGraphics;
    bool operator==(const RaceType&) const = default;
};
