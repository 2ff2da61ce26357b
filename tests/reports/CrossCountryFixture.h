#pragma once
// The cross-country report tests: three small races read from
// tests/data/reports (an individual start with a tie at tenths and every
// kind of non-finisher, a mass start at FIS level, a pursuit over two days),
// the routines that made those files once, and the page frame of each race
// written out by hand.

#include <QStringList>

#include "core/Defaults.h"
#include "core/RaceFileReader.h"
#include "core/RaceFileWriter.h"
#include "core/RaceStore.h"
#include "tests/reports/ReportFixture.h"

class CrossCountryTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ctx.ShowReportOptions = [this](const ReportOptionsWanted& w, ReportOptionsChoices& c) {
            ++optionsShown;
            wanted = w;
            c.OfficialResults = official;
            return answerOk;
        };
    }
    void TearDown() override
    {
        Defaults().ReportLanguage = 0;
        ReportTest::TearDown();
    }

    static QString DataFile(const char* name)
    {
        return QStringLiteral(TINDREL_TEST_DATA "/reports/") + QLatin1String(name);
    }
    static void Load(const char* name) { ASSERT_TRUE(LoadRaceFile(DataFile(name))) << name; }

    // ---------------------------------------------------------- the races
    // Start µs of a time of day.
    static int64_t At(int h, int m, int s, int tenths = 0)
    {
        return ((h * 3600LL + m * 60 + s) * 10 + tenths) * 100000;
    }
    // Run r of c from start lasting ms (0: started, no finish) with status.
    static void Timed(CompetitorType& c, int r, int64_t start, int64_t ms, int status)
    {
        c.Time[r].Status = status;
        c.Time[r].MicroStart = start;
        c.Time[r].MicroFinish = ms == 0 ? 0 : start + ms * 1000;
        c.Time[r].AssStart = int32_t(start / 1000);
    }
    static CompetitorType& Skier(const QString& bib, const QString& name, const QString& number, const QString& team,
                                 int year, const QString& cls)
    {
        CompetitorType& c = Append();
        c.Bib = bib;
        c.StartNumber = bib;
        c.Name = name;
        c.USSANumber = number;
        c.FISNumber = number;
        c.Team = team;
        c.YearOfBirth = year;
        c.CompClass = cls;
        c.MastersSex = QLatin1Char('M');
        c.Distance = 10;
        for (int i = 1; i <= 2; ++i) {
            c.XCPoints[i] = 99999;
            c.XCFISPoints[i] = 99999;
        }
        return c;
    }
    static void CommonHeader()
    {
        HeaderDataType& h = H();
        h.Country = QStringLiteral("USA");
        h.GoverningBody = QStringLiteral("U.S. SKI & SNOWBOARD");
        h.LGB = QStringLiteral("NAT");
        h.ClubName = QStringLiteral("Harrow Nordic");
        h.SkiAreaName = QStringLiteral("Harrow Peak");
        h.Division = QStringLiteral("East");
        h.TimingEquipment = QStringLiteral("ALGE");
        h.USSARaceCode = QStringLiteral("X0101");
        h.RaceLevel = QLatin1Char('U');
        h.RaceDate = QDate(1899, 12, 30).daysTo(QDate(2025, 1, 18));
        h.XC = true;
        h.XCDistance = QStringLiteral("10");
        h.RaceLocation = QStringLiteral("Upper Loop");
        h.XCHD = 45;
        h.XCMC = 32;
        h.XCTC = 380;
        h.XCJury[1].Name = QStringLiteral("JURY, Jan");
        h.XCJury[2].Name = QStringLiteral("HILL, Ola");
        h.Weather = QStringLiteral("Cloudy");
        h.StartTemp = -8;
        h.FinishTemp = -3;
        OfficialsDataType& o = Half().NonComp.Officials;
        o.TD.Name = QStringLiteral("BROOK, Dana (USA)");
        o.ChiefOfRace.Name = QStringLiteral("STONE, Pat");
        o.ChiefOfCrs.Name = QStringLiteral("PINE, Lou");
        Half().NonComp.RunData[1].StartTime = 10.0 / 24;
        Half().NonComp.RunData[2].StartTime = 10.0 / 24;
        Race().CurrentSex = 1;
    }
    // A national one-run classic race at F 1200: 62.31 and 62.38 tie at
    // tenths, and so do 63.45 and 63.48; then one more finisher, a DNS, two
    // DNF and a DSQ; two classes; bib 3 without points.
    static void MakeIndividualRace()
    {
        CommonHeader();
        HeaderDataType& h = H();
        h.RaceName = QStringLiteral("Nordic Cup");
        h.RaceType = 1;
        h.NumRuns = 1;
        h.ScoredRace = true;
        h.XCRaceType = 1;
        h.XCClassic = true;
        Half().NonComp.FFactors.XCFNumber[3] = 1200;
        struct Row {
            const char* bib;
            const char* name;
            int year;
            const char* team;
            const char* cls;
            int ms;  // 0 and status 2: started, no finish
            int status;
            int seed;
        };
        const Row rows[] = {
            {"1", "WEST, Wes", 2004, "VT", "U18", 65000, 1, 1000},
            {"2", "EAST, Erik", 2005, "NH", "U20", 62380, 1, 2000},
            {"3", "LAKE, Lars", 0, "NY", "U18", 63480, 1, 99999},
            {"4", "GLEN, Gus", 2007, "ME", "U18", -1, 0, 99999},
            {"5", "NORTH, Nils", 2006, "VT", "U18", 62310, 1, 4000},
            {"6", "BROOK, Ben", 2006, "NH", "U18", 0, 2, 99999},
            {"7", "SOUTH, Sam", 2006, "ME", "U18", 63450, 1, 3000},
            {"8", "RIDGE, Rob", 2005, "VT", "U20", 0, 2, 99999},
            {"9", "VALE, Vic", 2004, "NY", "U20", 64000, 4, 99999},
        };
        int k = 0;
        for (const Row& row : rows) {
            CompetitorType& c = Skier(QString::fromLatin1(row.bib), QString::fromLatin1(row.name),
                                      QStringLiteral("I100") + QString::fromLatin1(row.bib), QString::fromLatin1(row.team),
                                      row.year, QString::fromLatin1(row.cls));
            c.XCPoints[2] = row.seed;
            if (row.ms >= 0)
                Timed(c, 1, At(10, 0, 30 * k), row.ms, row.status);
            else
                c.Time[1].AssStart = int32_t(At(10, 0, 30 * k) / 1000);
            ++k;
        }
    }
    // A FIS mass start in freestyle: three skiers written out of bib order,
    // each with a published start that a mass start does not print.
    static void MakeMassStartRace()
    {
        CommonHeader();
        HeaderDataType& h = H();
        h.Country = QStringLiteral("NOR");
        h.GoverningBody = QStringLiteral("NORGES SKIFORBUND");
        h.LGB = QStringLiteral("NSF");
        h.RaceName = QStringLiteral("Fjell Mass Start");
        h.ClubName = QStringLiteral("Fjell IL");
        h.SkiAreaName = QStringLiteral("Fjellstua");
        h.Division.clear();
        h.RaceLevel = QLatin1Char('F');
        h.FisRaceCode = QStringLiteral("1234");
        h.RaceDate = QDate(1899, 12, 30).daysTo(QDate(2025, 2, 1));
        h.RaceType = 2;
        h.NumRuns = 1;
        h.XCRaceType = 2;
        h.XCClassic = false;
        h.XCDistance = QStringLiteral("15");
        h.Weather = QStringLiteral("Sunny");
        h.StartTemp = -12;
        h.FinishTemp = -5;
        Half().NonComp.Officials.TD.Name = QStringLiteral("FJORD, Kari (NOR)");
        Half().NonComp.Officials.TDFISNumber = QStringLiteral("N55");
        Half().NonComp.RunData[1].StartTime = 11.5 / 24;
        const struct {
            const char* bib;
            const char* name;
            const char* number;
            int seed;
        } rows[] = {{"3", "HAUG, Per", "3420003", 5000}, {"1", "BERG, Bo", "3420001", 2500}, {"2", "DAL, Ivar", "3420002", 0}};
        for (const auto& row : rows) {
            CompetitorType& c = Skier(QString::fromLatin1(row.bib), QString::fromLatin1(row.name),
                                      QString::fromLatin1(row.number), QStringLiteral("NOR"), 2001, QString());
            c.Distance = 15;
            c.XCFISPoints[2] = row.seed;
            c.Time[1].AssStart = int32_t(At(11, 30, 0) / 1000);
        }
    }
    // A national pursuit, classic on day 1: two skiers timed on both days,
    // a DNF on day 2, a DNS on day 1, one more timed on both.
    static void MakePursuitRace()
    {
        CommonHeader();
        HeaderDataType& h = H();
        h.RaceName = QStringLiteral("Pursuit Cup");
        h.RaceType = 3;
        h.NumRuns = 2;
        h.ScoredRace = false;
        h.XCRaceType = 3;
        h.XCClassic = true;
        struct Row {
            const char* bib;
            const char* name;
            int day1;  // tenths; -1 DNS
            int day2;  // tenths; 0 DNF; -1 no start
            int start2;  // seconds after 10:00:00 on day 2
            int points;
        };
        const Row rows[] = {
            {"1", "AAS, Ola", 15000, 18004, 0, 1500},
            {"2", "BAKKE, Tor", 15107, 17993, 10, 2500},
            {"3", "LIE, Kjell", 15200, 0, 20, 3500},
            {"4", "MOEN, Arne", -1, -1, 0, 4500},
            {"5", "RUD, Jon", 15300, 17950, 30, 99999},
        };
        for (const Row& row : rows) {
            CompetitorType& c = Skier(QString::fromLatin1(row.bib), QString::fromLatin1(row.name),
                                      QStringLiteral("U00") + QString::fromLatin1(row.bib), QStringLiteral("VT"), 2005,
                                      QString());
            c.XCPoints[2] = row.points;
            if (row.day1 < 0)
                continue;
            Timed(c, 1, At(10, 0, 0), int64_t(row.day1) * 100, 1);
            if (row.day2 < 0)
                continue;
            Timed(c, 2, At(10, 0, row.start2), int64_t(row.day2) * 100, row.day2 == 0 ? 2 : 1);
        }
    }

    // ---------------------------------------------------------- the page frame
    // The individual and pursuit races' title.
    static QStringList HarrowTitle()
    {
        return {
            c80("U.S. SKI & SNOWBOARD"),
            "",
            c80(QStringLiteral("Nordic Cup")),
            "",
            c80("NAT RACE CODE No. X0101"),
            l("Harrow Nordic", 55) + r("JANUARY 18, 2025", 25),
            l("Harrow Peak", 50) + r("East", 30),
            dash(80),
        };
    }
    // The cross-country header under the title of the national races.
    static QStringList HarrowHeader(const QString& eventSpread, const QString& description)
    {
        return {
            "",
            c80(eventSpread),
            c80(description),
            sp(68) + "START: 10:00",
            l("JURY", 46) + "TECHNICAL DATA",
            "",
            "TD" + sp(5) + sp(10) + l("BROOK, Dana (USA)", 29) + "COURSE " + r("Upper Loop", 27),
            "CHIEF OF COMP.   " + l("STONE, Pat", 29) + "HD - Height Difference" + r("45", 10) + " M",
            "CHIEF OF COURSE  " + l("PINE, Lou", 29) + "MC - Maximum Climb    " + r("32", 10) + " M",
            "JURY MEMBERS #1  " + l("JURY, Jan", 29) + "TC - Total Climb      " + r("380", 10) + " M",
            "             #2  " + l("HILL, Ola", 29),
            "",
            "WEATHER: " + l("Cloudy", 37) + "SNOW TEMP: -8 C     AIR TEMP: -3 C",
        };
    }
    // A page footer of the national races: discipline letter, sex letter,
    // report code and page.
    static QStringList HarrowFooter(const QString& codes, int page)
    {
        return {
            "",
            "18-01-25 / " + l("Harrow Peak", 25) + sp(20) + l(sp(7) + "X0101", 17) + codes + " /" + r(QString::number(page), 2),
            dash(80),
            "DATA PROCESSING BY HARROWMEADE TIMING" + r("ALGE TIMING", 48),
            PageMarker,
        };
    }
    static QStringList Blanks(int n)
    {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << QString();
        return out;
    }

    int optionsShown = 0;
    ReportOptionsWanted wanted;
    bool official = true;
    bool answerOk = true;
};
