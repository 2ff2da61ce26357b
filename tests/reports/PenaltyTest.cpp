// The race penalty: a table of small races worked out by hand (race points,
// A, B, C, the sum, the rounding, the para rule, the adders, the applied
// penalty and the Canadian cap), the text block of a national race in
// English and French, the graphic rows, and the race coming back unchanged
// around the national run and its minimum-penalty warning.

#include <functional>
#include <tuple>
#include <vector>

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "reports/TransmittalSession.h"
#include "scoring/Points.h"
#include "tests/reports/ReportFixture.h"

namespace {
// Compared as a whole with the shown text, including the carriage return between its two lines.
const QString ManualWarning = QStringLiteral("Penalty must be calculated manually because\rless than 10 competitors finished");

// One competitor of a table race: bib (also the start number), total time in
// hundredths (0: none), run-1 status and seed points of both lists.
struct Racer {
    QString bib;
    int centis = 0;
    // The status codes, as the expected texts of these tests show them: 0 DNS, 1 a timed run, 2
    // DNF, 4 DSQ, 5 DNQ, 6 NPS. The field matters when centis is 0; a racer with a time gets
    // status 1 on both runs.
    int run1Status = 1;
    // In hundredths, so 3000 is 30.00. 99999 stands for no list points and is counted at the
    // list's maximum.
    int seed = 0;
};

// Builds small giant slalom races and reads back the penalty, the text lines or the graphic rows.
// The transmittal session is shared by the whole program, so it is reset on both sides of a test.
// Table tests call TearDown() and SetUp() themselves to start each case with a fresh race.
class PenaltyTest : public ReportTest {
protected:
    // The lines of SixOfANationalRace() that a block in either language shows:
    // the three finishers among the best 10 at the finish (place, race points,
    // best 5, race points), and the best 5 at the start.
    static QString SixPerson(const QString& bib, const QString& code, const QString& name)
    {
        return r(bib, 7) + r(code, 9) + "  " + l(name, 29);
    }
    static QStringList SixFinishersInTheBestTen()
    {
        // The columns are rank, bib, code, name, list points, points counted for the best 5, and
        // race points. Half a second behind a winner at 100.00 s is 0.5 / 100 x 1000 = 5.00 race
        // points, a whole second 10.00.
        return {
            r("1", 6) + SixPerson("1", "E100", "ADAMS, Al") + " 30.00" + "    30.00" + "      0.00",
            r("2", 6) + SixPerson("2", "E200", "BAKER, Bo") + " 25.00" + "    25.00" + "      5.00",
            r("3", 6) + SixPerson("3", "E300", "CRANE, Cy") + " 40.00" + "    40.00" + "     10.00",
        };
    }
    static QStringList SixBestFiveAtStart()
    {
        // Sorted by list points, the best first, and adding up to 10 + 15 + 25 + 30 + 40 = 120.00,
        // the B of both languages. Bib 6 has the best points, 5.00, but did not start and so is
        // not in the list.
        return {
            "  DNF1" + SixPerson("4", "E400", "DOYLE, Di") + " 10.00",
            "  DNF1" + SixPerson("5", "E500", "EVANS, Ed") + " 15.00",
            r("2", 6) + SixPerson("2", "E200", "BAKER, Bo") + " 25.00",
            r("1", 6) + SixPerson("1", "E100", "ADAMS, Al") + " 30.00",
            r("3", 6) + SixPerson("3", "E300", "CRANE, Cy") + " 40.00",
        };
    }

    void SetUp() override
    {
        ReportTest::SetUp();
        TheTransmittalSession() = TransmittalSession();
        // A giant slalom at F 1000 with the winner at 100.00 s: race points
        // are ten times the hundredths behind.
        FFactorsDataType& ff = Half().NonComp.FFactors;
        // Index 3 is the giant slalom, the race type of these races. A test that changes the type
        // must also fill in the F value and the maximum at the new index.
        ff.FNumber[3] = 1000;
        // The maxima are whole points, while seeds and penalties are in hundredths: 200 here
        // counts as 200.00. The two lists have different maxima, so a sum shows which one was
        // used: each missing pick adds 200.00 in a national race and 150.00 in a FIS race.
        ff.USSAMaxSeed[3] = 200;
        ff.FISMaxSeed[3] = 150;
    }
    void TearDown() override
    {
        // Puts back a fresh session before the base class cleans up, so that an export flag or a
        // shown-warning flag does not reach the next test.
        TheTransmittalSession() = TransmittalSession();
        ReportTest::TearDown();
    }

    void National()
    {
        H().Country = "USA";
        H().LGB = "USSA";
        H().GoverningBody = "U.S. SKI & SNOWBOARD";
        H().RaceLevel = QLatin1Char('U');
    }
    void Fis()
    {
        // Keeps the U.S. country and governing body and changes the level alone, so a FIS race of
        // these tests can also be reported on the national list.
        National();
        H().RaceLevel = QLatin1Char('F');
    }

    // Run 1 50.00 s and run 2 the rest for a time; a status alone otherwise.
    static CompetitorType& Add(const Racer& racer, const QString& name = QString(), const QString& code = QString())
    {
        CompetitorType& c = Person(racer.bib, name.isEmpty() ? "RACER, No" + racer.bib : name, "USA");
        c.USSANumber = code;
        c.FISNumber = code;
        // Both lists get the same points. The FIS and the national penalty of one race then differ
        // by their maxima and rules, not by the seeds.
        c.UssaPoints[3] = racer.seed;
        c.FisPoints[3] = racer.seed;
        if (racer.centis > 0) {
            SetRunMs(c, 1, 50000, 1);
            // The total is in hundredths and the runs in milliseconds: 10050 becomes 50000 +
            // 50500. A timed racer needs a total above 5000, or run 2 would not be positive.
            SetRunMs(c, 2, int64_t(racer.centis) * 10 - 50000, 1);
        } else
            SetRunMsOrUntimed(c, 1, 0, racer.run1Status);
        return c;
    }

    // Three finishers, two run-1 DNFs and a DNS, in this order.
    void SixOfANationalRace()
    {
        // Bib and slot are equal, and the tests that use this race pass the range 1 to 6. The
        // national sums are A = 30 + 25 + 40 + 2 x 200 = 495.00, B = 120.00 and C = 0 + 5 + 10 + 2
        // x 10 = 35.00, so the penalty is (495 + 120 - 35) / 10 = 58.00.
        Add({"1", 10000, 1, 3000}, "ADAMS, Al", "E100");
        Add({"2", 10050, 1, 2500}, "BAKER, Bo", "E200");
        Add({"3", 10100, 1, 4000}, "CRANE, Cy", "E300");
        Add({"4", 0, 2, 1000}, "DOYLE, Di", "E400");
        Add({"5", 0, 2, 1500}, "EVANS, Ed", "E500");
        Add({"6", 0, 0, 500}, "FROST, Fa", "E600");
    }

    int Warnings() const
    {
        int n = 0;
        // Adds 1 for a shown message of the kind "warning" and 0 for other kinds. The count runs
        // on until a test clears the list.
        for (const auto& s : prompt.shown)
            n += s.kind == QLatin1String("warning");
        return n;
    }
    int Slot(const QString& bib) const
    {
        for (int k = 1; k <= Half().NumberComps; ++k)
            if (Comp(k).Bib == bib)
                return k;
        return 0;
    }
    QString RowText(int row) const
    {
        // Gives a graphic row as its style number and its cells 1 to 9, joined by bars. Empty
        // cells at the end are dropped, those in between stay: an empty row of style 2 is "2", and
        // a value in the fourth cell reads "3|Rounded|||58.00".
        const ReportLineType& line = model.ReportData().Lines[row];
        QStringList cells{QString::number(line.Style)};
        for (int i = 1; i <= 9; ++i)
            cells << line.Cells[i];
        // Stops at the first entry, so the style number stays even when all the cells are empty.
        while (cells.size() > 1 && cells.last().isEmpty())
            cells.removeLast();
        return cells.join(QLatin1Char('|'));
    }
};

// One row of the table. The cases name their fields in designated initializers, which must follow
// the order of declaration, so moving a field here breaks the cases that set it.
struct PenaltyCase {
    const char* name;
    std::vector<Racer> racers;
    // Expected race points by racer (-1: none).
    std::vector<int> racePoints;
    // A, B, C and Sum / 10 as printed; the penalty; the value before the
    // applied one; the warnings shown.
    QString a, b, c, sum;
    // In hundredths, like the engine's values: 1400 is 14.00. The text fields above hold the
    // printed form, with three decimals for the sum before it is rounded.
    int penalty = 0;
    // The value kept before the applied penalty or the Canadian cap replaces it. The para rule and
    // the adders are already in it.
    int before = 0;
    int warnings = 0;
    // The race: 'U' (U.S. national) or 'F' (FIS level), and changes of it.
    char level = 'U';
    // Run after the header is set for the level and before the racers are added, so it can
    // overrule what National() or Fis() wrote.
    std::function<void()> race;
    bool sortFirst = true;
    // The rank column of the top group's lines, when checked.
    QStringList topRanks;
    // A line the block must hold, when given.
    QString line;
};

// Finishers 1..n at 100.00 s plus 1.00 s per place.
std::vector<Racer> Ladder(std::vector<int> seeds)
{
    // Each place costs one second on a winner of 100.00 s, which at F 1000 is 10.00 race points.
    // The race points of a ladder are therefore 0, 1000, 2000 and so on in hundredths, easy to add
    // up for C.
    std::vector<Racer> out;
    for (size_t i = 0; i < seeds.size(); ++i)
        out.push_back({QString::number(i + 1), 10000 + int(i) * 100, 1, seeds[i]});
    return out;
}

std::vector<Racer> TieAtTenth()
{
    std::vector<Racer> v = Ladder({5000, 4000, 6000, 7000, 8000, 9000, 9500, 9600, 9700, 3000});
    // The same time as bib 10, which has 10000 + 9 x 100, so both are tenth and belong to the top
    // group. Bib 12, with the best list points of all, is outside it and counts at the start only.
    v.push_back({"11", 10900, 1, 2000});
    v.push_back({"12", 11200, 1, 1000});
    return v;
}
const std::vector<int> TieAtTenthPoints{0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 9000, 12000};

// Bibs 5 and 6 have the same 50.00 for the last place among the best five. A is 96.00 whichever is
// taken, but C tells them apart: 60 + 50 = 110.00 with bib 6, 60 + 40 = 100.00 with bib 5.
std::vector<Racer> EqualSeedsAtFifth() { return Ladder({1000, 1100, 1200, 1300, 5000, 5000, 9000}); }
const std::vector<int> EqualSeedsAtFifthPoints{0, 1000, 2000, 3000, 4000, 5000, 6000};

std::vector<Racer> ThreeWithRacePoints()
{
    // The same times, statuses and seeds as SixOfANationalRace(), so the 58.00 of the table and
    // that of the printed blocks must stay equal.
    return {{"1", 10000, 1, 3000}, {"2", 10050, 1, 2500}, {"3", 10100, 1, 4000},
            {"4", 0, 2, 1000},     {"5", 0, 2, 1500},     {"6", 0, 0, 500}};
}
const std::vector<int> ThreeWithRacePointsPoints{0, 500, 1000, -1, -1, -1};

// Five finishers with the fifth seed 10200 or 14600, and a run-1 DNF whose
// seed makes B.
std::vector<Racer> SumRace(std::vector<int> centis, int fifthSeed, int dnfSeed)
{
    // The first four seeds add up to 10.00, so A is 10.00 plus the fifth seed. The DNF's seed must
    // be below the fifth and above the other four: it then takes the fifth place in B, where one
    // hundredth moves the printed sum by 0.001.
    std::vector<Racer> v;
    const int seeds[] = {100, 200, 300, 400, fifthSeed};
    for (int i = 0; i < 5; ++i)
        v.push_back({QString::number(i + 1), centis[size_t(i)], 1, seeds[i]});
    v.push_back({"6", 0, 2, dnfSeed});
    return v;
}

std::vector<PenaltyCase> Cases()
{
    std::vector<PenaltyCase> cases;
    // A takes bibs 11, 10, 2, 1 and 3: 20 + 30 + 40 + 50 + 60 = 200.00. B swaps bib 3 for bib 12's
    // 10.00 and is 150.00. C is 90 + 90 + 10 + 0 + 20 = 210.00, so the sum is 140.00 / 10 =
    // 14.000. Without the tied bib 11 all of A and C would change.
    cases.push_back({.name = "a tie at 10th: a top group of 11, the 11th without a rank",
                     .racers = TieAtTenth(),
                     .racePoints = TieAtTenthPoints,
                     .a = "200.00", .b = "150.00", .c = "210.00", .sum = "14.000",
                     .penalty = 1400, .before = 1400,
                     .topRanks = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", ""}});
    cases.push_back({.name = "equal seeds at the 5th pick: the lower placed",
                     .racers = EqualSeedsAtFifth(),
                     .racePoints = EqualSeedsAtFifthPoints,
                     .a = "96.00", .b = "96.00", .c = "110.00", .sum = "8.200",
                     .penalty = 820, .before = 820, .level = 'F'});
    // The two DNFs count at the start but not at the finish. Each missing finisher puts the
    // maximum, 200.00, into A and the largest race points, 10.00, into C.
    cases.push_back({.name = "three with race points, national: two maxima in A, the largest race points twice in C",
                     .racers = ThreeWithRacePoints(),
                     .racePoints = ThreeWithRacePointsPoints,
                     .a = "495.00", .b = "120.00", .c = "35.00", .sum = "58.000",
                     .penalty = 5800, .before = 5800, .warnings = 1,
                     .topRanks = {"1", "2", "3", "", ""}});
    // The same race as above under the FIS rule: A = 95 + 2 x 150 = 395.00 and C = 0 + 5 + 10 =
    // 15.00, so the result is 50.00 and not 58.00.
    cases.push_back({.name = "three with race points, FIS: nothing in C for the missing picks",
                     .racers = ThreeWithRacePoints(),
                     .racePoints = ThreeWithRacePointsPoints,
                     .a = "395.00", .b = "120.00", .c = "15.00", .sum = "50.000",
                     .penalty = 5000, .before = 5000, .level = 'F'});
    {
        // Ten run-1 DNFs ahead of the two finishers, not sorted.
        std::vector<Racer> v;
        const int seeds[] = {1000, 2000, 3000, 4000, 5000, 6000, 6000, 6000, 6000, 6000};
        for (int i = 0; i < 10; ++i)
            v.push_back({QString::number(i + 1), 0, 2, seeds[i]});
        v.push_back({"11", 10000, 1, 8000});
        v.push_back({"12", 10100, 1, 9000});
        // The range is taken as it stands, so the ten DNFs in front make up the top group. A is
        // then five times the maximum, 5 x 200 = 1000.00, and C five times the largest race
        // points, 5 x 10 = 50.00. B is 10 + 20 + 30 + 40 + 50 = 150.00.
        cases.push_back({.name = "none of the top group with race points; the minimum itself gives no warning",
                         .racers = v,
                         .racePoints = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1000},
                         .a = "1000.00", .b = "150.00", .c = "50.00", .sum = "110.000",
                         .penalty = 11000, .before = 11000, .sortFirst = false,
                         .topRanks = {"", "", "", "", ""}});
    }
    // A and B are both 10 + 20 + 3 x 200 = 630.00. The four racers without list points are equal
    // at the maximum, and the lower placed are picked again: bibs 4, 5 and 6 give C = 0 + 10 + 30
    // + 40 + 50 = 130.00.
    cases.push_back({.name = "fewer than five with list points: the rest at the maximum",
                     .racers = Ladder({1000, 2000, 99999, 99999, 99999, 99999}),
                     .racePoints = {0, 1000, 2000, 3000, 4000, 5000},
                     .a = "630.00", .b = "630.00", .c = "130.00", .sum = "113.000",
                     .penalty = 11300, .before = 11300});
    // The FIS maximum of 150.00 limits both kinds of points. Bib 1's 200.00 on the list counts
    // 150.00 in A and B, and bib 5's 200.00 race points count 150.00 in C: 0 + 10 + 20 + 30 + 150
    // = 210.00.
    cases.push_back({.name = "list and race points above the maximum in A, B and C",
                     .racers = {{"1", 10000, 1, 20000}, {"2", 10100, 1, 1000}, {"3", 10200, 1, 2000},
                                {"4", 10300, 1, 3000}, {"5", 12000, 1, 4000}},
                     .racePoints = {0, 1000, 2000, 3000, 20000},
                     .a = "250.00", .b = "250.00", .c = "210.00", .sum = "29.000",
                     .penalty = 2900, .before = 2900, .level = 'F'});
    {
        std::vector<Racer> v = Ladder({2100, 2200, 2300, 2400, 2500, 2600, 2700, 2800, 1000, 1000});
        // This DNS and the NPS below have the best seeds, 1.00 and 2.00, and are passed over; the
        // DNF with 3.00 is taken. B is 3 + 10 + 10 + 21 + 22 = 66.00.
        v.push_back({"11", 0, 0, 100});
        v.push_back({"12", 0, 6, 200});
        v.push_back({"13", 0, 2, 300});
        cases.push_back({.name = "at the start a DNS or NPS never, a DNF picked, \"10\" before \"9\"; a negative sum",
                         .racers = v,
                         .racePoints = {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, -1, -1, -1},
                         .a = "86.00", .b = "66.00", .c = "200.00", .sum = "-4.800",
                         .penalty = -480, .before = -480});
    }
    // A = 10 + 102 = 112.00, B = 10 + 101.45 = 111.45 and C = 100.00, which leaves 123.45 / 10 =
    // 12.345. The next case lowers the DNF's seed by one hundredth to fall just under the half.
    cases.push_back({.name = "Sum 12345 rounds to 1235",
                     .racers = SumRace({10000, 10100, 10200, 10300, 10400}, 10200, 10145),
                     .racePoints = {0, 1000, 2000, 3000, 4000, -1},
                     .a = "112.00", .b = "111.45", .c = "100.00", .sum = "12.345",
                     .penalty = 1235, .before = 1235, .level = 'F'});
    cases.push_back({.name = "Sum 12344 rounds to 1234",
                     .racers = SumRace({10000, 10100, 10200, 10300, 10400}, 10200, 10144),
                     .racePoints = {0, 1000, 2000, 3000, 4000, -1},
                     .a = "112.00", .b = "111.44", .c = "100.00", .sum = "12.344",
                     .penalty = 1234, .before = 1234, .level = 'F'});
    // The slower times raise C to 0 + 50 + 100 + 140 + 145 = 435.00, more than A and B together,
    // which makes the sum negative: (156 + 155.55 - 435) / 10 = -12.345. Half up means toward the
    // larger number, so -1234.5 becomes -1234.
    cases.push_back({.name = "Sum -12345 rounds half up to -1234",
                     .racers = SumRace({10000, 10500, 11000, 11400, 11450}, 14600, 14555),
                     .racePoints = {0, 5000, 10000, 14000, 14500, -1},
                     .a = "156.00", .b = "155.55", .c = "435.00", .sum = "-12.345",
                     .penalty = -1234, .before = -1234, .level = 'F'});
    // -1234.6 goes to -1235, the nearest; cutting the decimals off would give -1234.
    cases.push_back({.name = "Sum -12346 rounds down to -1235 (not toward zero)",
                     .racers = SumRace({10000, 10500, 11000, 11400, 11450}, 14600, 14554),
                     .racePoints = {0, 5000, 10000, 14000, 14500, -1},
                     .a = "156.00", .b = "155.54", .c = "435.00", .sum = "-12.346",
                     .penalty = -1235, .before = -1235, .level = 'F'});
    // -1235.5 goes up to -1235, where rounding to the even neighbour would give -1236.
    cases.push_back({.name = "Sum -12355 rounds half up to -1235 (not to even)",
                     .racers = SumRace({10000, 10500, 11000, 11400, 11450}, 14600, 14545),
                     .racePoints = {0, 5000, 10000, 14000, 14500, -1},
                     .a = "156.00", .b = "155.45", .c = "435.00", .sum = "-12.355",
                     .penalty = -1235, .before = -1235, .level = 'F'});
    // The calculation is still printed, with (650 + 650 - 0) / 10 = 130.000, and the fixed 250.00
    // then takes its place. A single finisher is enough here, unlike in the case of one competitor
    // further down.
    cases.push_back({.name = "para fixed penalty, one finisher alone in the range",
                     .racers = {{"1", 10000, 1, 5000}},
                     .racePoints = {0},
                     .a = "650.00", .b = "650.00", .c = "0.00", .sum = "130.000",
                     .penalty = 25000, .before = 25000, .level = 'F',
                     .race = [] { Race().Sexes[1].NonComp.Header.ParaEvent = true; },
                     .line = "FIS PARA FIXED PENALTY (Points Rules 3.4.4)      250.00"});
    cases.push_back({.name = "para fixed penalty, two finishers",
                     .racers = {{"1", 10000, 1, 5000}, {"2", 10100, 1, 6000}, {"3", 0, 2, 7000}},
                     .racePoints = {0, 1000, -1},
                     .a = "560.00", .b = "480.00", .c = "10.00", .sum = "103.000",
                     .penalty = 25000, .before = 25000, .level = 'F',
                     .race = [] { Race().Sexes[1].NonComp.Header.ParaEvent = true; }});
    // The adder is in whole points and goes on after the rounding: 8.20 + 12.00 = 20.20.
    cases.push_back({.name = "the category adder at a FIS level",
                     .racers = EqualSeedsAtFifth(),
                     .racePoints = EqualSeedsAtFifthPoints,
                     .a = "96.00", .b = "96.00", .c = "110.00", .sum = "8.200",
                     .penalty = 2020, .before = 2020, .level = 'F',
                     .race = [] { Race().Sexes[1].NonComp.FFactors.CategoryAdder[3] = 12; },
                     .line = "CATEGORY ADDER" + QString(56, QLatin1Char(' ')) + "   12.00"});
    cases.push_back({.name = "the SSA adder in an Australian national race",
                     .racers = TieAtTenth(),
                     .racePoints = TieAtTenthPoints,
                     .a = "200.00", .b = "150.00", .c = "210.00", .sum = "14.000",
                     .penalty = 1900, .before = 1900,
                     .race =
                         [] {
                             SexType& half = Race().Sexes[1];
                             half.NonComp.Header.Country = "AUS";
                             half.NonComp.Header.LGB = "SSA";
                             half.NonComp.FFactors.CategoryAdder[3] = 12;
                             // An Australian national race takes its adder from index 4, not from
                             // the race type's index 3: 14.00 + 5.00 = 19.00. Adding the 12 as
                             // well would show as 31.00.
                             half.NonComp.FFactors.CategoryAdder[4] = 5;
                         },
                     .line = "SSA ADDER" + QString(61, QLatin1Char(' ')) + "    5.00"});
    // The printed sum stays 8.200 and the 8.20 remains readable as the value before the applied
    // penalty; what the report returns is the 25.00 of the header.
    cases.push_back({.name = "FISAppPenalty 2500 replaces the calculated penalty, which is kept",
                     .racers = EqualSeedsAtFifth(),
                     .racePoints = EqualSeedsAtFifthPoints,
                     .a = "96.00", .b = "96.00", .c = "110.00", .sum = "8.200",
                     .penalty = 2500, .before = 820, .level = 'F',
                     .race = [] { Race().Sexes[1].NonComp.Header.FISAppPenalty = 2500; }});
    cases.push_back({.name = "a Canadian national 612.34 is capped at 500.00",
                     .racers = {{"1", 10000, 1, 40000}, {"2", 0, 2, 42340}},
                     .racePoints = {0, -1},
                     .a = "3200.00", .b = "2923.40", .c = "0.00", .sum = "612.340",
                     .penalty = 50000, .before = 61234,
                     .race =
                         [] {
                             SexType& half = Race().Sexes[1];
                             half.NonComp.Header.Country = "CAN";
                             half.NonComp.Header.LGB = "ACA";
                             // The high maximum lifts the sum over the cap: A = 400 + 4 x 700 =
                             // 3200.00, B = 400 + 423.40 + 3 x 700 = 2923.40, C = 0, and a tenth
                             // of the total is 612.34.
                             half.NonComp.FFactors.USSAMaxSeed[3] = 700;
                         }});
    // 0.03 / 60 x 1010 is exactly 0.505 and must come out as 0.51. The hundredth shows in the sum
    // as well: (480 + 480 - 0.51) / 10 = 95.949, rounded to 95.95.
    cases.push_back({.name = "an exact half in the race points: 60.03 s against 60.00 s at F 1010 gives 0.51",
                     .racers = {{"1", 6000, 1, 1000}, {"2", 6003, 1, 2000}},
                     .racePoints = {0, 51},
                     .a = "480.00", .b = "480.00", .c = "0.51", .sum = "95.949",
                     .penalty = 9595, .before = 9595, .level = 'F',
                     .race = [] { Race().Sexes[1].NonComp.FFactors.FNumber[3] = 1010; }});
    // The sums stay empty in this and the next case, because the test stops checking once it has
    // seen that no lines were written.
    cases.push_back({.name = "one competitor: no penalty, nothing written",
                     .racers = {{"1", 10000, 1, 1000}},
                     .racePoints = {0},
                     .penalty = NoPenalty});
    cases.push_back({.name = "nobody finished: no penalty, nothing written",
                     .racers = {{"1", 0, 2, 1000}, {"2", 0, 4, 2000}, {"3", 0, 0, 3000}},
                     .racePoints = {-1, -1, -1},
                     .penalty = NoPenalty});
    return cases;
}
}  // namespace

TEST_F(PenaltyTest, HandWorkedCases)
{
    for (const PenaltyCase& pc : Cases()) {
        SCOPED_TRACE(pc.name);
        // All cases run in one test, so the fixture is taken down and set up by hand to empty the
        // race and the session. The messages and the preview are cleared next, since the checks
        // count the one and search the other.
        TearDown();
        SetUp();
        prompt.shown.clear();
        engine.ClearPreview();
        if (pc.level == 'F')
            Fis();
        else
            National();
        if (pc.race)
            pc.race();
        for (const Racer& racer : pc.racers)
            Add(racer);
        const int n = Half().NumberComps;
        for (size_t i = 0; i < pc.racers.size(); ++i) {
            // Read before the report runs, while slot i + 1 still holds racer i.
            const int32_t points = RacePointsFromTime(Comp(int(i) + 1), 1, n);
            EXPECT_EQ(points, pc.racePoints[i] < 0 ? NoRacePoints : pc.racePoints[i]) << "bib " << i + 1;
        }

        int penalty = 0;
        // The second argument turns the printed lines on; with false,
        // MinimumWarningDuringATransmittal gets the penalty and the warning but no lines. The
        // penalty comes back through the third.
        engine.DoPenaltyReport(pc.sortFirst, true, penalty, 1, n);
        EXPECT_EQ(penalty, pc.penalty);
        EXPECT_TRUE(engine.CreateRept);
        EXPECT_EQ(Warnings(), pc.warnings);
        const QStringList& lines = engine.Lines();
        if (pc.penalty == NoPenalty) {
            EXPECT_TRUE(lines.isEmpty());
            continue;
        }
        // Each list keeps its own value before the applied one, so the FIS cases and the national
        // cases look in different places.
        EXPECT_EQ(pc.level == 'F' ? engine.FISPenaltyBeforeApplied : engine.USSAPenaltyBeforeApplied, pc.before);
        EXPECT_EQ(engine.penaltyAppliedForGraphicsReport, pc.penalty);
        const QString calculated = "CALCULATED PENALTY " + r(pc.a, 7) + " +" + r(pc.b, 7) + " -" + r(pc.c, 7) +
                                   " : 10  =" + sp(18) + r(pc.sum, 9);
        EXPECT_TRUE(lines.contains(calculated)) << calculated.toStdString();
        EXPECT_EQ(ErrorCount(), 0) << ErrorLogText().toStdString();
        if (!pc.topRanks.isEmpty()) {
            // Five lines down from the heading: the heading itself, a blank, two lines of column
            // heads and another blank. The group ends one blank line before the next heading, so
            // rows for missing picks are included and show an empty rank.
            const qsizetype first = lines.indexOf(" THE BEST 10 AT FINISH:") + 5;
            const qsizetype last = lines.indexOf(" THE BEST 5 AT START:") - 1;
            QStringList ranks;
            for (qsizetype i = first; i < last; ++i)
                ranks << lines[i].left(6).trimmed();
            EXPECT_EQ(ranks, pc.topRanks);
        }
        if (!pc.line.isEmpty()) {
            EXPECT_TRUE(lines.contains(pc.line)) << pc.line.toStdString();
        }
        engine.ClearPreview();
    }
}

// The result column of the best five at the start: the rank, else the
// first failed run; a run-1 NPS is never picked.
TEST_F(PenaltyTest, StartColumnShowsRankOrTheFailedRun)
{
    struct Case {
        const char* name;
        int numRuns;
        int raceType;
        // Bib, seed and the status of each run; 101 is TIME without a time.
        std::vector<std::tuple<QString, int, std::vector<int>>> starters;
        QStringList expected;
    };
    // The expected texts are in the order of the list points, not of the bibs. In the second case
    // bib 6 has the best points but status 6 on run 1, and the other five fill the list. Bib 5 has
    // no failed run and no rank either, so its text is a dash.
    const Case cases[] = {
        {"two runs", 2, 3,
         {{"1", 5000, {1, 1}}, {"2", 100, {1, 4}}, {"3", 200, {1, 0}}, {"4", 300, {4, 0}}, {"5", 400, {1, 5}}},
         {"DSQ2", "DNS2", "DSQ1", "DNQ2", "1"}},
        {"three-run slalom", 3, 2,
         {{"1", 5000, {1, 1, 1}},
          {"2", 100, {1, 2, 0}},
          {"3", 200, {1, 1, 4}},
          {"4", 300, {5, 0, 0}},
          {"5", 400, {101, 101, 101}},
          {"6", 50, {6, 0, 0}}},
         {"DNF2", "DSQ3", "DNQ1", "-", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        engine.ClearPreview();
        National();
        H().NumRuns = c.numRuns;
        H().RaceType = c.raceType;
        Half().NonComp.FFactors.FNumber[c.raceType] = 1000;
        Half().NonComp.FFactors.USSAMaxSeed[c.raceType] = 200;
        // Each starter gets one status per run. Code 101 is the test's own: it is turned into
        // status 1 with no time, which a plain 1 would not give, as that sets 40.00 s.
        for (const auto& [bib, seed, statuses] : c.starters) {
            CompetitorType& comp = Person(bib, "RACER, No" + bib, "USA");
            comp.UssaPoints[c.raceType] = seed;
            for (size_t run = 0; run < statuses.size(); ++run) {
                if (statuses[run] == 1)
                    SetRunMs(comp, int(run) + 1, 40000, 1);
                else
                    SetRunMsOrUntimed(comp, int(run) + 1, 0, statuses[run] == 101 ? 1 : statuses[run]);
            }
        }
        int penalty = 0;
        engine.DoPenaltyReport(false, true, penalty, 1, Half().NumberComps);
        const QStringList& lines = engine.Lines();
        const qsizetype first = lines.indexOf(" THE BEST 5 AT START:") + 2;
        // A missing heading gives -1 + 2 = 1, so this stops the test before it reads lines from
        // the wrong place.
        ASSERT_GT(first, 1);
        QStringList texts;
        // value() gives an empty string past the end, so a block that is too short fails the
        // comparison and does not read out of range.
        for (qsizetype i = first; i < first + 5; ++i)
            texts << lines.value(i).left(6).trimmed();
        EXPECT_EQ(texts, c.expected);
    }
}

// A cross-country race goes to its own calculation, which needs a fifth
// finisher: no penalty and no lines.
TEST_F(PenaltyTest, CrossCountryWithoutAFifthFinisherGivesNoPenalty)
{
    National();
    for (const Racer& racer : ThreeWithRacePoints())
        Add(racer);
    // Set on a race that gives 58.00 as a giant slalom, so the flag alone is what takes the
    // penalty away.
    H().XC = true;
    int penalty = 0;
    engine.DoPenaltyReport(true, true, penalty, 1, 6);
    EXPECT_EQ(penalty, NoPenalty);
    EXPECT_TRUE(engine.Lines().isEmpty());
}

TEST_F(PenaltyTest, NationalBlockLineByLine)
{
    National();
    SixOfANationalRace();
    ASSERT_TRUE(engine.PenaltyReport(false, 1, 6));
    QStringList expected = {
        c80("U.S. SKI & SNOWBOARD"),
        "",
        c80("Test Cup"),
        "",
        c80("USSA RACE CODE No. A1234"),
        "Mont Club" + sp(46) + sp(9) + "JANUARY 13, 2024",
        "Mont Area" + sp(41) + sp(26) + "East",
        dash(80),
        c80("G I A N T   S L A L O M     M E N"),
        c80("USSA PENALTY CALCULATION"),
        "",
        " THE BEST 10 AT FINISH:",
        "",
        "  RACE    BIB    CODE   COMPETITOR" + sp(21) + "USSA" + "   BEST 5      RACE",
        " RESULT   NR.           SURNAME+NAME                 POINTS             POINTS",
        "",
    };
    expected += SixFinishersInTheBestTen();
    // The rows for the two missing finishers. Their 200.00 and 10.00 are part of the A and C
    // printed below: 95 + 400 = 495.00 and 15 + 20 = 35.00.
    expected += QStringList{
        sp(24) + "-" + sp(28) + "         200.00" + "     10.00",
        sp(24) + "-" + sp(28) + "         200.00" + "     10.00",
        "",
        " THE BEST 5 AT START:",
        "",
    };
    expected += SixBestFiveAtStart();
    expected += QStringList{
        "",
        "TOTALS" + sp(46) + "--------",
        "(B) USSA POINTS OF BEST 5 AT START" + sp(16) + "   120.00" + "  --------",
        "(A) USSA POINTS OF BEST 5 TO FINISH IN TOP 10" + sp(14) + "   495.00" + "   --------",
        "(C)  RACE POINTS OF CORRESPONDING COMPETITORS" + sp(24) + "    35.00",
        "",
        "CALCULATED PENALTY  495.00 + 120.00 -  35.00 : 10  =" + sp(18) + "   58.000",
        sp(22) + "(A)      (B)      (C)",
        "",
        "ROUNDED" + sp(63) + "   58.00",
        "",
        "PENALTY APPLIED:   " + sp(50) + "    58.00",
        "",
        sp(37) + QString(23, QLatin1Char('_')),
        sp(37) + "Smith, Ann (CAN)" + sp(10),
        "",
        "13-01-24 / Mont Area" + sp(16) + "LIST: NAT24" + sp(9) + "       A1234" + sp(5) + "GM9 / 1",
        dash(80),
        "DATA PROCESSING BY HARROWMEADE TIMING" + sp(37) + "ALGE TIMING",
        PageMarker,
    };
    // The whole block is compared in order, so a line added to the report anywhere must be added
    // to the list above too.
    EXPECT_TRUE(SameLines(expected, engine.Lines()));
    // Fewer than ten in the range and below the slalom's 110: the warning,
    // the penalty unchanged.
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, "warning");
    EXPECT_EQ(prompt.shown[0].text,
              "U.S. Ski & Snowboard national penalty: fewer than 10 finishers.\r\rThe minimum for GS is 110. The "
              "applied national penalty is 58.00.\rSet the national applied penalty in Header to at least 110 and "
              "regenerate the transmittal.\r\rThis minimum is for U.S. national scoring, not the FIS penalty.");
    EXPECT_EQ(engine.USSAPenaltyBeforeApplied, 5800);
}

// The fixture's Canadian race in French: missing picks add nothing to C.
TEST_F(PenaltyTest, CanadianBlockInFrench)
{
    // National() is not called here, so the fixture's Canadian header stays in force and the
    // language is the main setting changed. The list maximum is still the 200 from SetUp().
    Defaults().ReportLanguage = 1;
    Half().NonComp.Officials.TDFISNumber = "77";
    SixOfANationalRace();
    ASSERT_TRUE(engine.PenaltyReport(false, 1, 6));
    QStringList expected = {
        c80("ALPINE CANADA"),
        "",
        c80("Test Cup"),
        "",
        c80("CODEX ACA No. A1234"),
        "Mont Club" + sp(46) + sp(10) + "13 JANVIER 2024",
        "Mont Area" + sp(41) + sp(26) + "East",
        dash(80),
        c80("G I A N T   S L A L O M     M A S C U L I N"),
        c80(QStringLiteral("CALCUL DE PÉNALITÉ ACA")),
        "",
        QStringLiteral(" LES 10 MEILLEURS A L'ARRIVÉE:"),
        "",
        QStringLiteral("RÉSULTAT   No    CODE   CONCURRENTS                  POINTS      5      POINTS"),
        QStringLiteral(" COURSE   BIB           NOM et PRÉNOM") + sp(17) + " ACA" + "   MEILLEURS  COURSE",
        "",
    };
    expected += SixFinishersInTheBestTen();
    // The missing finishers add 200.00 each to A as in the U.S. block, but 0.00 to C. C is
    // therefore 15.00 and the penalty (495 + 120 - 15) / 10 = 60.00, not 58.00.
    expected += QStringList{
        sp(24) + "-" + sp(28) + "         200.00" + "      0.00",
        sp(24) + "-" + sp(28) + "         200.00" + "      0.00",
        "",
        QStringLiteral(" LES 5 MEILLEURS AU DÉPART:"),
        "",
    };
    expected += SixBestFiveAtStart();
    expected += QStringList{
        "",
        "TOTAUX" + sp(46) + "--------",
        QStringLiteral("(B)  POINTSACA DES 5 MEILLEURS AU DÉPART") + sp(10) + "   120.00" + "  --------",
        QStringLiteral("(A)  POINTSACA DES 5 MEILLEURS DANS LES 10 PREMIERS") + sp(8) + "   495.00" + "   --------",
        "(C)  POINTS DE COURSES DES CONCURRENTS CORRESPONDANTS" + sp(16) + "    15.00",
        "",
        QStringLiteral("PÉNALITÉ CALCULÉE   495.00 + 120.00 -  15.00 : 10  =") + sp(18) + "   60.000",
        sp(22) + "(A)      (B)      (C)",
        "",
        "ARRONDI" + sp(63) + "   60.00",
        "",
        QStringLiteral("PÉNALITÉ APPLIQUÉE:") + sp(50) + "    60.00",
        "",
        sp(37) + QString(23, QLatin1Char('_')),
        sp(37) + "Smith, Ann (CAN)" + sp(10) + "#77",
        "",
        "13-01-24 / Mont Area" + sp(16) + "LISTE: NAT24" + sp(8) + "       A1234" + sp(5) + "GM9 / 1",
        dash(80),
        QStringLiteral("DONNÉES TRAITÉES PAR HARROWMEADE SOFTWARE") + sp(21) + QStringLiteral("CHRONOMÉTRAGE ALGE"),
        PageMarker,
    };
    EXPECT_TRUE(SameLines(expected, engine.Lines()));
    // 60.00 from six competitors is below the U.S. minimum of 110 as well, but that warning
    // belongs to U.S. national races.
    EXPECT_TRUE(prompt.shown.empty());
}

// A race level prompt: the level and the points fallback when each warning
// shows.
class LevelRecordingPrompt : public ScriptedPrompt {
public:
    void Warning(const QString& text) override
    {
        // The base class records the message first, so the usual list of shown messages still
        // works; the state of the race is read while the warning is being shown, not after the
        // report has returned.
        ScriptedPrompt::Warning(text);
        levels << Race().Sexes[1].NonComp.Header.RaceLevel;
        fallbacks << FISPointsFallback();
    }
    QList<QChar> levels;
    QList<bool> fallbacks;
};

TEST_F(PenaltyTest, FisRaceBothListsPutsTheRaceBackBeforeTheWarning)
{
    Fis();
    SixOfANationalRace();
    ReportOptionsWanted asked;
    // Stands in for the options dialog: it keeps what the report asked for, ticks both lists and
    // returns true for OK.
    ctx.ShowReportOptions = [&](const ReportOptionsWanted& w, ReportOptionsChoices& choices) {
        asked = w;
        choices.IncludeFISResults = true;
        choices.IncludeUSSAResults = true;
        return true;
    };
    LevelRecordingPrompt recording;
    // The recording prompt is a local object, so the fixture's prompt goes back before the first
    // check. A failing ASSERT returns from the test and would otherwise leave a pointer to an
    // object that is gone.
    SetPrompt(&recording);
    const bool shown = engine.PenaltyReport(false, 1, 6);
    SetPrompt(&prompt);
    EXPECT_TRUE(shown);
    ReportOptionsWanted expected;
    expected.WantInclude = true;
    expected.WantClubFIS = true;
    EXPECT_EQ(asked, expected);
    // FIS: A 95.00 + 2 x 150.00, B 120.00, C 15.00; national: 58.00.
    EXPECT_EQ(engine.FISPenaltyBeforeApplied, 5000);
    EXPECT_EQ(engine.USSAPenaltyBeforeApplied, 5800);
    // Both calculations are in the same output, one block for each list.
    EXPECT_TRUE(engine.Lines().contains(c80("FIS PENALTY CALCULATION")));
    EXPECT_TRUE(engine.Lines().contains(c80("USSA PENALTY CALCULATION")));
    // The national minimum warning of the national run waits until the level
    // is back.
    ASSERT_EQ(recording.levels.size(), 1);
    EXPECT_EQ(recording.levels[0], QLatin1Char('F'));
    EXPECT_FALSE(recording.fallbacks[0]);
    EXPECT_EQ(H().RaceLevel, QLatin1Char('F'));
    EXPECT_FALSE(FISPointsFallback());
    // The national run changes the race for a while; zero means that all of these changes have
    // been taken back.
    EXPECT_EQ(engine.RaceChangesInForce(), 0);
}

TEST_F(PenaltyTest, GuardsComeBackAfterAnError)
{
    Fis();
    SixOfANationalRace();
    // Both lists are wanted, so the report has to get through its change to the national level and
    // back although the runs fail.
    ctx.ShowReportOptions = [](const ReportOptionsWanted&, ReportOptionsChoices& choices) {
        choices.IncludeFISResults = true;
        choices.IncludeUSSAResults = true;
        return true;
    };
    // Slot 501 does not exist: both runs fail inside.
    engine.PenaltyReport(false, 500, 501);
    EXPECT_TRUE(ErrorLogText().contains("Print 1101")) << ErrorLogText().toStdString();
    EXPECT_EQ(H().RaceLevel, QLatin1Char('F'));
    EXPECT_FALSE(FISPointsFallback());
    EXPECT_TRUE(engine.CreateRept);
    EXPECT_EQ(engine.RaceChangesInForce(), 0);

    // The same failure with the lines turned off: the switch that DoPenaltyReport() sets for its
    // run must be on again afterwards.
    int penalty = 0;
    engine.DoPenaltyReport(false, false, penalty, 500, 501);
    EXPECT_TRUE(engine.CreateRept);

    // The graphic scope is still open when the flag is checked, so it is the report itself, not
    // the end of the scope, that must have cleared the penalty flag after the error.
    DoingGraphicsReportScope graphic(true);
    engine.PenaltyReport(false, 500, 501);
    EXPECT_FALSE(DoingGraphicsPenaltyReport());
}

TEST_F(PenaltyTest, CancelledOptionsLeaveEverythingAsItWas)
{
    Fis();
    // The slower racer is added first and the report is asked to sort. An order of "2 1" at the
    // end therefore shows that nothing was sorted before the options were cancelled.
    Add({"2", 10100, 1, 2000});
    Add({"1", 10000, 1, 1000});
    ctx.ShowReportOptions = [](const ReportOptionsWanted&, ReportOptionsChoices&) { return false; };
    EXPECT_FALSE(engine.PenaltyReport(true, 1, 2));
    EXPECT_EQ(Order(), "2 1");
    EXPECT_TRUE(engine.Lines().isEmpty());
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(PenaltyTest, NoPenaltyAsksForAManualCalculation)
{
    struct Case {
        const char* name;
        std::vector<Racer> racers;
    };
    const Case cases[] = {
        {"one competitor", {{"1", 10000, 1, 1000}}},
        {"nobody finished", {{"1", 0, 2, 1000}, {"2", 0, 0, 1000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        prompt.shown.clear();
        National();
        for (const Racer& racer : c.racers)
            Add(racer);
        EXPECT_FALSE(engine.PenaltyReport(true, 1, Half().NumberComps));
        EXPECT_TRUE(engine.Lines().isEmpty());
        // Exactly one message: the request for a manual calculation comes alone, without the
        // minimum warning. The check also guards the access to the first entry.
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].text, ManualWarning);
    }
}

// A three-run slalom gets its order back, by competitor.
TEST_F(PenaltyTest, ThreeRunSlalomOrderComesBack)
{
    National();
    H().NumRuns = 3;
    H().RaceType = 2;
    Half().NonComp.FFactors.FNumber[2] = 1000;
    Half().NonComp.FFactors.USSAMaxSeed[2] = 200;
    // Bib 1 is the slower, 3 x 40.50 s against 3 x 40.00 s, so ranking by time swaps the two and
    // the order afterwards shows whether the swap was undone.
    for (const auto& [bib, ms] : {std::pair{"1", 40500}, std::pair{"2", 40000}}) {
        CompetitorType& c = Person(bib, QString("RACER, No") + bib, "USA");
        for (int run = 1; run <= 3; ++run)
            SetRunMs(c, run, ms, 1);
    }
    ASSERT_TRUE(engine.PenaltyReport(true, 1, 2));
    EXPECT_EQ(Order(), "1 2");
    // In the report the faster one ranks first.
    EXPECT_TRUE(engine.Lines().contains(r("1", 6) + r("2", 7) + r("", 9) + "  " + l("RACER, No2", 29) +
                                        "999.99" + "   200.00" + "      0.00"));
}

// The national minimum warning in a transmittal: only for the national
// destination and once per generation; outside one, every time.
TEST_F(PenaltyTest, MinimumWarningDuringATransmittal)
{
    National();
    SixOfANationalRace();
    TransmittalSession& session = TheTransmittalSession();
    int penalty = 0;
    // Runs the calculation without lines and returns the number of warnings so far. The count adds
    // up over calls until the list is cleared, hence 1 and then 2 outside a transmittal.
    auto run = [&] {
        engine.DoPenaltyReport(false, false, penalty, 1, 6);
        return Warnings();
    };
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(run(), 2);
    EXPECT_FALSE(session.PenaltyWarningShown);
    EXPECT_TRUE(engine.Lines().isEmpty());
    EXPECT_TRUE(engine.CreateRept);

    for (int generation = 1; generation <= 2; ++generation) {
        SCOPED_TRACE(generation);
        prompt.shown.clear();
        // A new generation starts with the flag down. If it stayed up from the first round, the
        // national run of the second would give no warning.
        session.PenaltyWarningShown = false;
        session.ExportActive = true;
        // Destination 0 is not the national one. Its run must not warn and must not raise the flag
        // either, or the first run for destination 1 below would stay silent.
        session.ActiveDestination = 0;
        EXPECT_EQ(run(), 0);
        session.ActiveDestination = 1;
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(run(), 1);
        EXPECT_TRUE(session.PenaltyWarningShown);
        // Holding back the warning does not touch the penalty.
        EXPECT_EQ(penalty, 5800);
        session.ExportActive = false;
    }
}

TEST_F(PenaltyTest, GraphicRowsAndColumns)
{
    National();
    SixOfANationalRace();
    {
        // The scope is closed before the checks: the rows and styles stay in the model, while the
        // penalty flag must be down again.
        DoingGraphicsReportScope graphic(true);
        ASSERT_TRUE(engine.PenaltyReport(false, 1, 6));
    }
    EXPECT_FALSE(DoingGraphicsPenaltyReport());
    EXPECT_EQ(engine.GraphicsReportType, "PENALTY CALCULATION");
    EXPECT_EQ(engine.penaltyAppliedForGraphicsReport, 5800);

    // Collects the layout of a style's columns, from item 1 to the count, as left edge, width,
    // bold and alignment, so that a whole style is compared at once.
    auto items = [&](int style, int count) {
        std::vector<std::tuple<int, int, bool, char>> out;
        for (int i = 1; i <= count; ++i) {
            const ReportStyleItemType& it = model.ReportStyle(style).Items[i];
            out.emplace_back(it.Left, it.Width, it.Bold, it.Justify.toLatin1());
        }
        return out;
    };
    using T = std::tuple<int, int, bool, char>;
    // Style 1 lays out a competitor's row, style 2 the headings and blank rows, style 3 the
    // totals, as the rows expected below use them.
    EXPECT_EQ(items(1, 9), (std::vector<T>{{40, 40, true, 'R'},
                                           {90, 20, true, 'R'},
                                           {120, 60, false, 'R'},
                                           {200, 150, true, 'L'},
                                           {355, 40, false, 'L'},
                                           {395, 40, false, 'L'},
                                           {445, 60, false, 'R'},
                                           {535, 40, false, 'R'},
                                           {605, 40, false, 'R'}}));
    EXPECT_EQ(items(2, 2), (std::vector<T>{{40, 500, true, 'L'}, {600, 1, true, 'L'}}));
    EXPECT_EQ(items(3, 5), (std::vector<T>{{40, 395, true, 'R'},
                                           {445, 60, true, 'R'},
                                           {535, 40, true, 'R'},
                                           {605, 40, true, 'R'},
                                           {600, 1, true, 'L'}}));
    EXPECT_EQ(model.Field("H3").Text, "   USSA Code");
    EXPECT_EQ(model.Field("H7").Text, "USSA Points");

    QStringList rows;
    for (int row = 1; row <= model.ReportData().NumLines; ++row)
        rows << RowText(row);
    // Where the text block has two dash rows and a blank line after the finishers, the graphic has
    // three empty rows of style 2. The missing picks still count in the totals, which are the same
    // 495.00, 120.00 and 35.00.
    const QStringList expected = {
        "2",
        "2|Best 10 at Finish",
        "2",
        "1|1|1|E100|ADAMS, Al||USA|30.00|30.00|0.00",
        "1|2|2|E200|BAKER, Bo||USA|25.00|25.00|5.00",
        "1|3|3|E300|CRANE, Cy||USA|40.00|40.00|10.00",
        "2",
        "2",
        "2",
        "2|Best 5 at Start",
        "2",
        "1|DNF1|4|E400|DOYLE, Di||USA|10.00",
        "1|DNF1|5|E500|EVANS, Ed||USA|15.00",
        "1|2|2|E200|BAKER, Bo||USA|25.00",
        "1|1|1|E100|ADAMS, Al||USA|30.00",
        "1|3|3|E300|CRANE, Cy||USA|40.00",
        "2",
        "3|TOTALS|______",
        "3|USSA Points of Best 5 at Start (B)|120.00|______",
        "3|USSA Points of Best 5 at Finish in Top 10 (A)||495.00|______",
        "3|Race Points of Corresponding Competitors (C)|||35.00",
        "2",
        "3|Calculated Penalty (A+B-C) : 10 =>|||58.000",
        "2",
        "3|Rounded|||58.00",
        "3|Calculated Penalty|||58.00",
        "2",
        "3|Penalty Applied|||58.00",
    };
    EXPECT_EQ(rows, expected);
}

// Missing picks at the start, the para rule and the adder in graphic rows.
TEST_F(PenaltyTest, GraphicRowsOfMissingStartPicksParaAndAdder)
{
    Fis();
    H().ParaEvent = true;
    Half().NonComp.FFactors.CategoryAdder[3] = 12;
    // One finisher leaves four places open in both groups. A and B are 50 + 4 x 150 = 650.00 each
    // and C is 0, so the rounded value is 130.00.
    Add({"1", 10000, 1, 5000}, "ADAMS, Al", "E100");
    DoingGraphicsReportScope graphic(true);
    ASSERT_TRUE(engine.PenaltyReport(false, 1, 1));
    QStringList rows;
    for (int row = 1; row <= model.ReportData().NumLines; ++row)
        rows << RowText(row);
    // Row 11 is the first pick at the start: three heading rows, the finisher, four empty rows for
    // the missing picks, then a blank, the heading and another blank. Missing picks at the start
    // get a dash row with the FIS maximum, unlike those at the finish.
    EXPECT_EQ(rows.mid(11, 5), (QStringList{"1|1|1|E100|ADAMS, Al||USA|50.00", "1||||-----|||150.00",
                                             "1||||-----|||150.00", "1||||-----|||150.00", "1||||-----|||150.00"}));
    // The last six rows show the order of the steps: the fixed 250.00 replaces the 130.00 first
    // and the adder comes on top, 250 + 12 = 262.00.
    EXPECT_EQ(rows.mid(24), (QStringList{"3|Rounded|||130.00", "3|FIS Para Fixed Penalty (3.4.4)|||250.00",
                                         "3|Category Adder|||12.00", "3|Calculated Penalty|||262.00", "2",
                                         "3|Penalty Applied|||262.00"}));
    EXPECT_EQ(engine.penaltyAppliedForGraphicsReport, 26200);
}
