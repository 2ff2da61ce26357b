/*
 * Builds one fixed two-run race in half 1, with known times, seeds and officials. FisSlalom writes
 * the header, factors, officials and run data straight into the half's records, then appends eight
 * competitors through Racer and gives them times and statuses with the inherited run helpers. It
 * clears nothing first, so it expects an empty half: a second call in the same test would append
 * eight more.
 */
#include "tests/support/FisSlalomFixture.h"

#include <QDate>

#include "core/RaceRecords.h"

CompetitorType& FisSlalomTest::Racer(const QString& bib, const QString& name, const QString& fis, const QString& nat,
                                     int seed, const QString& team)
{
    CompetitorType& c = Append();
    c.Bib = bib;
    c.StartNumber = bib;
    c.Name = name;
    c.FISNumber = fis;
    c.USSANumber = nat;
    c.Team = team;
    // The lists are filled from 1, and each of the ten entries gets the same value, so the seed
    // doesn't depend on which entry a calculation reads. Seed 1000 gives 1000 FIS and 2000
    // national points.
    for (int i = 1; i <= 10; ++i) {
        c.FisPoints[i] = seed;
        c.UssaPoints[i] = seed + 1000;
    }
    return c;
}

void FisSlalomTest::FisSlalom()
{
    HeaderDataType& h = H();
    h.Country = QStringLiteral("USA");
    h.LGB = QStringLiteral("USSA");
    h.RaceLevel = QLatin1Char('F');
    h.RaceType = 2;
    // The date is kept as a count of days from 30 December 1899, which makes 15 January 2025 day
    // 45672.
    h.RaceDate = double(QDate(1899, 12, 30).daysTo(QDate(2025, 1, 15)));
    h.ClubName = QStringLiteral("Harrow Club");
    h.SkiAreaName = QStringLiteral("MOUNT HARROW");
    h.State = QStringLiteral("VT");
    h.TimingEquipment = QStringLiteral("ALGE TdC 8000");
    h.RaceName = QStringLiteral("Harrow Cup");
    // The blanks around the code are part of the stored text.
    h.USSARaceCode = QStringLiteral(" U0123 ");
    h.FisRaceCode = QStringLiteral("1234");
    h.ScoredRace = true;
    h.StartElev = 1200;
    h.FinishElev = 1000;
    h.CrsLength = 550;
    h.Weather = QStringLiteral("Sunny");
    h.Snow = QStringLiteral("Hard");
    h.StartTemp = -5;
    h.FinishTemp = -2;
    h.FISAppPenalty = 2800;
    FFactorsDataType& ff = Half().NonComp.FFactors;
    // Index 2 is the RaceType set above; the two must change together.
    ff.FNumber[2] = 1000;
    ff.FISMaxSeed[2] = 150;
    ff.USSAMaxSeed[2] = 200;
    OfficialsDataType& o = Half().NonComp.Officials;
    o.TD = {QStringLiteral("Jones Pat (USA)"), QString(), QString()};
    o.TDFISNumber = QStringLiteral("567");
    o.ChiefOfRace = {QStringLiteral("Adams, Al"), QString(), QStringLiteral("X1234")};
    o.Ref = {QStringLiteral("Baker Bo"), QString(), QString()};
    o.AsstRef = {QStringLiteral("Hidden Helper"), QString(), QStringLiteral("H1")};
    o.ChiefOfCrs = {QStringLiteral("Crane Cy"), QString(), QStringLiteral("C77x")};
    o.StartRef = {QStringLiteral("Start Sam"), QString(), QString()};
    o.FinishRef = {QStringLiteral("Finish Fay"), QString(), QString()};
    o.RaceAdmin = {QStringLiteral("Doyle Di"), QString(), QStringLiteral("D1")};
    o.ChiefOfTC = {QStringLiteral("Evans Ed"), QString(), QStringLiteral("E2")};
    o.CrsSetter[1] = {QStringLiteral("Frost Fa (CAN)"), QString(), QStringLiteral("F9")};
    o.CrsSetter[2] = {QStringLiteral("Ives"), QString(), QString()};
    RunsDataType& rd = Half().NonComp.RunData;
    rd[1].Homologation = QStringLiteral("12345/01/25");
    // Start times are fractions of a day: 10.0 / 24 is 10:00 and 13.5 / 24 is 13:30.
    rd[1].StartTime = 10.0 / 24;
    rd[1].NumGates = 60;
    rd[1].NumDirChanges = 58;
    rd[1].Forunner[1].Name = QStringLiteral("Green, Gil");
    rd[1].Forunner[2].Name = QStringLiteral("Hal Hill");
    rd[2].StartTime = 13.5 / 24;
    rd[2].NumGates = 62;
    rd[2].NumDirChanges = 60;

    auto finisher = [](CompetitorType& c, int run1, int run2) {
        SetRunMs(c, 1, run1);
        SetRunMs(c, 2, run2);
    };
    // The winner's total is 100 s, so with F 1000 the 0.50 s that bibs 2 and 3 lose give 0.5 / 100
    // * 1000 = 5.00 points.
    CompetitorType& muller = Racer("1", QString::fromUtf8("Müller, Hans"), "100001", "E100", 1000);
    muller.ClubQuota = QStringLiteral("Harrow SC");
    muller.YearOfBirth = 2005;
    finisher(muller, 50000, 50000);
    CompetitorType& smith = Racer("2", QString::fromUtf8("Smith, Émile"), "100002", "E200", 2000);
    smith.YearOfBirth = 104;
    finisher(smith, 50000, 50500);
    finisher(Racer("3", QString::fromUtf8("Muñoz, Carlos"), "100003", "", 3000, "MEX"), 50500, 50000);
    finisher(Racer("4", "Brown, Tom", "", "E400", 4000), 50000, 51000);
    finisher(Racer("5", "Clark, Bob", "100005", "E500", 5000), 50000, 52000);
    // A time of 0 sets only the status, so run 1 has no start or finish and run 2 isn't touched.
    SetRunMsOrUntimed(Racer("6", "Doyle, Dan", "100006", "E600", 6000), 1, 0, 2);
    CompetitorType& evans = Racer("7", "Evans, Ed", "100007", "E700", 7000);
    SetRunMs(evans, 1, 50000);
    SetRunMsOrUntimed(evans, 2, 0, 4);
    evans.Time[2].GateNumber = 12;
    evans.Time[2].DSQRule = QStringLiteral("614.2");
    // The lowest seed of the field belongs to the racer who has no time in either run.
    SetRunMsOrUntimed(Racer("8", "Frost, Fred", "100008", "E800", 500), 1, 0, 0);
}
