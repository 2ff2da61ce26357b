/*
 * Checks which fields move when setup data is copied from one NonCompType record to another, and
 * which must stay as they were. A table of Field rows gives, path by path, the expected outcome.
 * TwoHalves fills both records from seeds, snapshots the destination and, after the copy, compares
 * the rows with the source or the snapshot. The order matters: build the table, build TwoHalves,
 * adjust single values, copy, then Check. The last two tests work on hand-made data instead, one
 * for comparing factor records and one for the form fields that a button fills.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/logic/SetupCopy.h"

namespace {

// Gives a field a value of its own for the seed, so two halves differ in
// every field.
void Vary(QString& v, int seed) { v = QStringLiteral("text %1").arg(seed); }
void Vary(int32_t& v, int seed) { v = seed; }
void Vary(bool& v, int seed) { v = seed % 2 == 1; }
void Vary(double& v, int seed) { v = seed + 0.25; }
// Cycles through the letters A to Z. Seeds 1 and 1001 give B and N, because 1001 % 26 is 13, so
// adding 1000 to a seed does change the letter.
void Vary(QChar& v, int seed) { v = QChar('A' + seed % 26); }
// Members take consecutive seeds so that no two of them share one: seed 4 sets Name to "text 4",
// USSANum from 5 and MemberType from 6.
void Vary(OfficialType& v, int seed)
{
    Vary(v.Name, seed);
    Vary(v.USSANum, seed + 1);
    Vary(v.MemberType, seed + 2);
}
void Vary(ACAOfficialType& v, int seed)
{
    Vary(v.Role, seed);
    Vary(v.Last, seed + 1);
    Vary(v.ACANum, seed + 2);
}
// Sets MicroStart alone, which is enough to tell two times apart: seed 4 gives 4000 in one half
// and 1004000 in the other.
void Vary(TimeType& v, int seed) { v.MicroStart = seed * 1000; }
// Touches the count and one entry in each of three arrays, at indexes 2, 1 and 3. The remaining
// entries keep the value they had, so they are the same in both halves.
void Vary(STDataType& v, int seed)
{
    Vary(v.STNumSTs, seed);
    Vary(v.STLength[2], seed);
    Vary(v.STDescription[1], seed);
    Vary(v.STMinTime[3], seed);
}
// Gives the elements seeds 7 apart, so an array started with seed 1 uses 8, 15, 22 and so on. For
// built-in element types such as int32_t, the call inside finds just the overloads declared above
// this template, so a new one belongs before it.
template <typename T, std::size_t N>
void Vary(FixedArray<T, N>& a, int seed)
{
    int s = seed;
    for (T& v : a)
        Vary(v, s += 7);
}
// Covers single members and an array, which goes through the template: with seed 1, CrsSetter
// starts from 2 and its first element gets 9. A table row for Officials still compares the whole
// record with ==, not just the members set here.
void Vary(OfficialsDataType& v, int seed)
{
    Vary(v.TD, seed);
    Vary(v.CrsSetter, seed + 1);
    Vary(v.PacketAssemblerPhone, seed + 2);
    Vary(v.TDFISNumber, seed + 3);
}
void Vary(FFactorsDataType& v, int seed)
{
    Vary(v.FNumber, seed);
    Vary(v.SeedListUsed, seed + 1);
    Vary(v.ParaListUsed, seed + 2);
}
// Serves rows that name RTData as a whole, as the header table does. The live results test lists
// the members one at a time and so goes to the simple overloads.
void Vary(RTDataType& v, int seed)
{
    Vary(v.RTRaceName, seed);
    Vary(v.RTRaceID, seed + 1);
    Vary(v.RTTime, seed + 2);
}

// One row of an expectation table. The two functions hide the type of the field, so text, numbers,
// arrays and whole records can sit in the same vector.
struct Field {
    const char* name;
    // True means the copy must bring over the other half's value; false means the current half
    // must keep its own.
    bool copied;
    std::function<bool(const NonCompType&, const NonCompType&)> same;
    std::function<void(NonCompType&, int)> vary;
};

// Builds a Field from a member path. FIELD(RunData[1].StartTime, true) gets the name
// "RunData[1].StartTime", a comparison of a.RunData[1].StartTime with b.RunData[1].StartTime, and
// a setter calling Vary on that member. The path therefore needs a type that has both an == and a
// Vary overload.
#define FIELD(path, copied)                                                                          \
    Field                                                                                            \
    {                                                                                                \
        #path, copied, [](const NonCompType& a, const NonCompType& b) { return a.path == b.path; }, \
            [](NonCompType& n, int s) { Vary(n.path, s); }                                           \
    }

// Two halves where every field differs.
struct TwoHalves {
    std::unique_ptr<NonCompType> current = std::make_unique<NonCompType>();
    std::unique_ptr<NonCompType> other = std::make_unique<NonCompType>();
    // State of the current half just before the copy, against which the rows marked false are
    // compared. A test that changes current after construction must make the same change here.
    std::unique_ptr<NonCompType> before = std::make_unique<NonCompType>();
    // Seeds advance by 3 per row and the other half adds 1000. The third row, for example, uses 7
    // in current and 1007 in other. Row order thus decides the values, and inserting a row shifts
    // those of the rows after it.
    explicit TwoHalves(const std::vector<Field>& fields)
    {
        int seed = 1;
        for (const Field& f : fields) {
            f.vary(*current, seed);
            f.vary(*other, seed + 1000);
            seed += 3;
        }
        *before = *current;
    }
    // Each field as the table says: the other half's value, or its own.
    void Check(const std::vector<Field>& fields) const
    {
        // Uses EXPECT rather than ASSERT, so one run reports all the wrong rows by name instead of
        // stopping at the first. It has to run after the copy, since before it the copied rows are
        // compared with a source not yet taken over.
        for (const Field& f : fields) {
            if (f.copied)
                EXPECT_TRUE(f.same(*current, *other)) << f.name << " not copied";
            else
                EXPECT_TRUE(f.same(*current, *before)) << f.name << " changed";
        }
    }
};

// Rows marked false guard against a copy that takes too much. Note the close pairs: the elevations
// and CrsLength move but their SC counterparts stay, although SCRaceLocation moves; USCSARaceCode
// moves while USSARaceCode and FisRaceCode stay. From the run data, Homologation is expected to
// move for runs 1 to 3. A header field is tested only through its row, so a new one needs a row
// with the right flag.
std::vector<Field> HeaderFields()
{
    return {
        FIELD(Header.Country, true), FIELD(Header.GoverningBody, true), FIELD(Header.LGB, true),
        FIELD(Header.ClubName, true), FIELD(Header.SkiAreaName, true), FIELD(Header.Division, true),
        FIELD(Header.State, true), FIELD(Header.TimingEquipment, true), FIELD(Header.RaceName, true),
        FIELD(Header.USSARaceCode, false), FIELD(Header.USSARaceCodeF, false), FIELD(Header.NumIntervals, false),
        FIELD(Header.STData, false), FIELD(Header.RaceDate, true), FIELD(Header.RaceType, true),
        FIELD(Header.RaceLevel, true), FIELD(Header.RaceFee, true), FIELD(Header.RaceLocation, true),
        FIELD(Header.SCRaceLocation, true), FIELD(Header.StartElev, true), FIELD(Header.FinishElev, true),
        FIELD(Header.CrsLength, true), FIELD(Header.SCStartElev, false), FIELD(Header.SCFinishElev, false),
        FIELD(Header.SCCrsLength, false), FIELD(Header.Weather, true), FIELD(Header.Snow, true),
        FIELD(Header.StartTemp, true), FIELD(Header.FinishTemp, true), FIELD(Header.NumRuns, true),
        FIELD(Header.FisRaceCode, false), FIELD(Header.NumInTopSeed, true), FIELD(Header.NumToReverse, true),
        FIELD(Header.ScoredRace, true), FIELD(Header.USSAAppPenalty, false), FIELD(Header.FISAppPenalty, false),
        FIELD(Header.NumQual2ndRun, true), FIELD(Header.Snowboard, true), FIELD(Header.SnowboardLevel, true),
        FIELD(Header.SnowboardRounds, true), FIELD(Header.SnowboardCurrentRound, true),
        FIELD(Header.SnowboardNumJudges, true), FIELD(Header.SnowboardNumBest, true),
        FIELD(Header.SnowboardBestOf, true), FIELD(Header.SnowboardOverwritePtsRange, false),
        FIELD(Header.SnowboardOverwriteMaxPts, false), FIELD(Header.SnowboardOverwriteMinPts, false),
        FIELD(Header.HalfPJudge, false), FIELD(Header.HalfPJudgeFunction, false), FIELD(Header.HalfPHeadJudge, false),
        FIELD(Header.HalfPInclination, true), FIELD(Header.HalfPLength, true), FIELD(Header.HalfPWidth, true),
        FIELD(Header.BXNumberInHeat, true), FIELD(Header.BXNumberAdvance, true), FIELD(Header.BXConsolationHeat, true),
        FIELD(Header.XC, true), FIELD(Header.XCRaceType, true), FIELD(Header.XCHD, true), FIELD(Header.XCMC, true),
        FIELD(Header.XCTC, true), FIELD(Header.XCJury, false), FIELD(Header.XCClassic, true),
        FIELD(Header.XCDistance, true), FIELD(Header.Masters, true), FIELD(Header.ExtraLineForReport, true),
        FIELD(Header.PGSHowQualify, true), FIELD(Header.PGSNumQualify, true), FIELD(Header.PGSPSL, true),
        FIELD(Header.SSJumps, true), FIELD(Header.SSRails, true), FIELD(Header.SSOPtionsRail, true),
        FIELD(Header.SSRailOne, true), FIELD(Header.SSRailTwo, true), FIELD(Header.SSRailThree, true),
        FIELD(Header.SSOptionsTable, true), FIELD(Header.HalfPAverage, true), FIELD(Header.HalfPDropHiLow, true),
        FIELD(Header.TTR, true), FIELD(Header.SwapSnowboardFreeski, true), FIELD(Header.BXBest, true),
        FIELD(Header.SCEventOne, true), FIELD(Header.SCEventTwo, true), FIELD(Header.USCSAEvent, true),
        FIELD(Header.TelemarkEvent, true), FIELD(Header.ParaEvent, true), FIELD(Header.USCSARaceCode, true),
        FIELD(Header.USCSARaceType, true), FIELD(Header.Freestyle, true), FIELD(Header.GraphicName, false),
        FIELD(Header.GraphicChecked, false), FIELD(Header.NumACAOfficials, false), FIELD(Header.ACAOfficial, false),
        FIELD(RunData[1].Homologation, true), FIELD(RunData[2].Homologation, true),
        FIELD(RunData[3].Homologation, true), FIELD(RunData[1].StartTime, false), FIELD(RunData[2].Forunner, false),
        FIELD(Officials, false), FIELD(FFactors, false), FIELD(RTData, false),
    };
}

TEST(SetupCopy, TheHeaderCopyMovesExactlyItsFields)
{
    const std::vector<Field> fields = HeaderFields();
    TwoHalves h(fields);
    // The destination comes first and the source second, as in the other copy calls here.
    CopyHeaderFromOtherHalf(*h.current, *h.other);
    h.Check(fields);
}

TEST(SetupCopy, TheOfficialsCopyTakesOfficialsAndJudgesButNotJuryOrACA)
{
    // The judges and the jury both live in Header, so these rows pin where the copy has to stop:
    // the three HalfP judge entries move, XCJury and the ACA officials do not.
    const std::vector<Field> fields = {
        FIELD(Officials, true),          FIELD(Header.HalfPJudge, true),      FIELD(Header.HalfPJudgeFunction, true),
        FIELD(Header.HalfPHeadJudge, true), FIELD(Header.XCJury, false),      FIELD(Header.NumACAOfficials, false),
        FIELD(Header.ACAOfficial, false), FIELD(Header.RaceName, false),      FIELD(RunData[1].Forunner, false),
    };
    TwoHalves h(fields);
    CopyOfficialsFromOtherHalf(*h.current, *h.other);
    h.Check(fields);
}

TEST(SetupCopy, TheRunDataCopyTakesAllThreeRunsForerunnersAndKeepsHomologationAndMinimumTimes)
{
    std::vector<Field> fields = {
        FIELD(Header.Weather, true),   FIELD(Header.Snow, true),        FIELD(Header.StartTemp, true),
        FIELD(Header.FinishTemp, true), FIELD(Header.NumRuns, false),    FIELD(Header.RaceName, false),
    };
    // The true rows are spread over the runs so that a copy handling run 1 alone would fail.
    // Forunner is checked for all three, the other members for two runs each.
    for (Field f : {FIELD(RunData[1].StartTime, true), FIELD(RunData[1].NumGates, true),
                    FIELD(RunData[1].NumDirChanges, true), FIELD(RunData[1].Forunner, true),
                    FIELD(RunData[2].Forunner, true), FIELD(RunData[3].Forunner, true),
                    FIELD(RunData[3].StartTime, true), FIELD(RunData[3].NumGates, true),
                    FIELD(RunData[2].NumDirChanges, true), FIELD(RunData[1].Homologation, false),
                    FIELD(RunData[2].MinimumTime, false), FIELD(RunData[1].IntervalMinTime, false),
                    FIELD(RunData[1].ForunnerTimes, false), FIELD(RunData[3].RefereeNote, false),
                    FIELD(RunData[1].RefereeDeadline, false)})
        fields.push_back(f);
    // Must follow the loop above, because the constructor sets values just for the rows present at
    // that moment.
    TwoHalves h(fields);
    h.current->Header.NumRuns = 1;  // a one-run race still takes runs 2 and 3
    // NumRuns is the fifth row and was seeded with 13. Without the same change in the snapshot,
    // Check would compare 1 with 13 and report a change the copy never made.
    h.before->Header.NumRuns = 1;
    CopyRunDataFromOtherHalf(*h.current, *h.other);
    h.Check(fields);
}

TEST(SetupCopy, TheLiveResultsCopyKeepsTheRegistrationStartTimeAndDisplayOptions)
{
    // The user ID and password move, but the race ID and key stay, so the current half does not
    // take on the other half's registration.
    const std::vector<Field> fields = {
        FIELD(RTData.RTCountry, true),   FIELD(RTData.RTState, true),        FIELD(RTData.RTResort, true),
        FIELD(RTData.RTRaceName, true),  FIELD(RTData.RTDate, true),         FIELD(RTData.RTUserID, true),
        FIELD(RTData.RTPassword, true),  FIELD(RTData.RTLocationLogo, true), FIELD(RTData.RTRaceLogo, true),
        FIELD(RTData.RTRaceType, false), FIELD(RTData.RTSex, false),         FIELD(RTData.RTTime, false),
        FIELD(RTData.RTRaceID, false),   FIELD(RTData.RTRaceKey, false),     FIELD(RTData.RTDontSend, false),
        FIELD(RTData.RTDisableChatter, false), FIELD(RTData.RTHideTimes, false),
    };
    TwoHalves h(fields);
    h.current->RTData.RTRaceID = 0;  // unregistered, the other half registered
    // The other half still holds 1037 as its race ID, from the thirteenth row. The 0 has to
    // survive the copy, so the snapshot needs it too.
    h.before->RTData.RTRaceID = 0;
    CopyLiveResultsFromOtherHalf(*h.current, *h.other);
    h.Check(fields);
}

TEST(SetupCopy, TheACAAndFactorsCopiesTakeTheirWholeRecords)
{
    const std::vector<Field> aca = {FIELD(Header.NumACAOfficials, true), FIELD(Header.ACAOfficial, true),
                                    FIELD(Header.HalfPJudge, false), FIELD(FFactors, false)};
    TwoHalves a(aca);
    CopyACAOfficialsFromOtherHalf(*a.current, *a.other);
    a.Check(aca);

    // Starts again with new halves, so nothing left by the ACA copy can affect the rows checked
    // here.
    const std::vector<Field> factors = {FIELD(FFactors, true), FIELD(Header.Country, false)};
    TwoHalves f(factors);
    CopyFactorsFromOtherHalf(*f.current, *f.other);
    f.Check(factors);
}

TEST(SetupCopy, FactorsDifferOnlyInTheComparedEntries)
{
    FFactorsDataType a;
    Vary(a.FNumber, 1);
    Vary(a.USSAMaxSeed, 2);
    Vary(a.FISMaxSeed, 3);
    Vary(a.CategoryAdder, 4);
    // Taken after the four compared tables are filled, so both records agree on them and the two
    // edits below are the difference under test.
    FFactorsDataType b = a;
    // The points-list choices and the cross-country factors are not compared.
    b.SeedListUsed[1] = QStringLiteral("N2M.TXT");
    b.XCFNumber[2] = 99;
    EXPECT_FALSE(FactorsDiffer(a, b));
    // Each function raises one entry in one table, so every compared table has to be detected on
    // its own.
    const std::function<void(FFactorsDataType&)> changes[] = {
        [](FFactorsDataType& f) { f.FNumber[10] += 1; },
        [](FFactorsDataType& f) { f.USSAMaxSeed[1] += 1; },
        [](FFactorsDataType& f) { f.FISMaxSeed[6] += 1; },
        [](FFactorsDataType& f) { f.CategoryAdder[4] += 1; },
    };
    for (const auto& change : changes) {
        // A fresh copy per round keeps the changes apart; otherwise the first one would make the
        // later checks pass too.
        FFactorsDataType c = a;
        change(c);
        EXPECT_TRUE(FactorsDiffer(a, c));
    }
}

TEST(SetupCopy, PersonButtonsFillTheirFieldsFromTheOtherHalf)
{
    auto other = std::make_unique<NonCompType>();
    other->Officials.TD = {QStringLiteral("DOE, John"), QStringLiteral("O"), QStringLiteral("6512345")};
    other->Officials.CrsSetter[3] = {QStringLiteral("SETTER, Three"), QString(), QStringLiteral("333")};
    other->Officials.PacketAssembler = {QStringLiteral("PACK, Pat"), QString(), QStringLiteral("111")};
    other->Officials.PacketAssemblerPhone = QStringLiteral("555-1234");
    other->Header.HalfPJudge[2] = {QStringLiteral("JUDGE, Bee"), QString(), QStringLiteral("222")};
    other->Header.HalfPJudgeFunction[6] = QStringLiteral("Amplitude");
    other->Header.XCJury[2] = {QStringLiteral("JURY, Two"), QString(), QStringLiteral("444")};
    // The expected fields are listed in order, name first. The packet assembler's second field
    // takes the phone number and not the "111" of the record, a judge's function fills a single
    // field, and SpeedButton35 yields an empty list.
    const struct {
        const char* button;
        std::vector<FieldText> fields;
    } cases[] = {
        {"SpeedButton4", {{"ComboBox6", "DOE, John"}, {"Edit14", "6512345"}}},
        {"SpeedButton36", {{"ComboBox2", "SETTER, Three"}, {"Edit9", "333"}}},
        {"SpeedButton16", {{"ComboBox18", "PACK, Pat"}, {"Edit26", "555-1234"}}},
        {"SpeedButton17", {{"ComboBox35", "JUDGE, Bee"}, {"Edit55", "222"}}},
        {"SpeedButton32", {{"Edit80", "Amplitude"}}},
        {"SpeedButton28", {{"ComboBox50", "JURY, Two"}, {"Edit68", "444"}}},
        {"SpeedButton35", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PersonCopyFields(QLatin1String(c.button), *other), c.fields) << c.button;
    // Every button of the sheet has its fields.
    for (const QString& b : PersonCopyButtons())
        EXPECT_FALSE(PersonCopyFields(b, *other).empty()) << b.toStdString();
}

}  // namespace
