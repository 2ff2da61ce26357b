// Speed of the points lists: a national and a FIS list of 25,000 entries
// each, read from a file and indexed, then looked up by number and by name
// prefix. Before timing, each look-up is checked against a straight pass
// over the list, which must give the same first entry.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "competitors/lists/PointsLists.h"
#include "core/DataFolder.h"
#include "core/Paths.h"
#include "core/RaceStore.h"

namespace {

// Entries in each list. The load benchmarks compare against it, and BM_FindByNumber takes its
// numbers modulo Count + 1, so a change here also changes which numbers are looked up.
constexpr int Count = 25000;

const char* const Syllables[] = {"MUL", "LER", "SCH", "MID", "BER", "GER", "HOF", "MAN", "NIL", "SEN", "OL",
                                 "SON", "KAR", "LS",  "DU",  "PON", "T",   "MAR", "TIN", "EZ",  "SMI", "TH"};
// The constructor picks from these with i % 8, so the divisor has to follow the array's length.
const char* const FirstNames[] = {"Anna", "Ben", "Clara", "David", "Emma", "Felix", "Greta", "Hans"};

QString LastName(std::mt19937& random)
{
    // Both ends of the distribution are inclusive, hence the - 1: 22 syllables give indexes 0 to
    // 21.
    std::uniform_int_distribution<int> syllable(0, static_cast<int>(std::size(Syllables)) - 1);
    std::uniform_int_distribution<int> length(2, 4);
    QString name;
    for (int n = length(random); n > 0; --n)
        name += QString::fromLatin1(Syllables[syllable(random)]);
    return name;
}

// A national list (NAT format) and a FIS list (alpine), the same people in
// both; every hundredth national number repeats an earlier one.
struct Lists {
    // Declared as a member so that the folder exists before the constructor body runs and lives as
    // long as the Lists object.
    QTemporaryDir data;
    Lists()
    {
        AssignDataPath(data.path());
        ResetRaceStore();
        Race().CurrentSex = 1;
        FFactorsDataType& f = Race().Sexes[1].NonComp.FFactors;
        // These names must match the files written at the end of the constructor.
        f.SeedListUsed[1] = QStringLiteral("NAT0125.txt");
        f.SeedListUsed[3] = QStringLiteral("F1M.TXT");
        // The fixed seed gives the same names and points on every run with the same standard
        // library, so timings stay comparable.
        std::mt19937 random(2025);
        std::uniform_int_distribution<int> points(0, 99999);
        QByteArray national;
        QByteArray fis;
        for (int i = 1; i <= Count; ++i) {
            const QString last = LastName(random);
            const QString first = QString::fromLatin1(FirstNames[i % 8]);
            // For i = 100 this gives 6500050, which entry 50 already has, so a look-up by number
            // has to settle on the first of the two.
            const int number = i % 100 == 0 ? 6500000 + i / 2 : 6500000 + i;
            // Each call draws a new value from 0.00 to 999.99, always with two decimals.
            auto p = [&] { return QString::number(points(random) / 100.0, 'f', 2); };
            // Each arg call fills the lowest markers still open, so the calls must keep the order
            // of the columns. The fifth points value is appended after the last comma.
            national += QStringLiteral("U16,,%1,%2,CLUB%3,TEAM,%4,%5,M,%6,%7,%8,%9,")
                            .arg(last, first)
                            .arg(i % 50)
                            .arg(number)
                            .arg(1990 + i % 20)
                            .arg(p(), p(), p(), p())
                            .toUtf8() +
                        p().toUtf8() + "\r\n";
            fis += QStringLiteral("%1,%2,USA,%3,M,%4,%5,%6,%7,%8,%9,")
                       .arg(last, first)
                       .arg(i, 7, 10, QLatin1Char('0'))
                       .arg(1990 + i % 20)
                       .arg(p(), p(), p(), p(), p())
                       .toUtf8() +
                   QByteArray::number(number) + ",x,y\r\n";
        }
        const QString folder = JoinPath(DataPath(), QStringLiteral("Points Lists"));
        QDir().mkpath(folder);
        Write(JoinPath(folder, QStringLiteral("NAT0125.txt")), national);
        Write(JoinPath(folder, QStringLiteral("F1M.TXT")), fis);
    }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
};

Lists& TheLists()
{
    // Built on the first call and never deleted, so the files are written once, however often the
    // library reruns a benchmark to settle its iteration count, and the folder stays in place
    // throughout.
    static Lists* lists = new Lists();
    return *lists;
}

// The look-ups as a straight pass over the list, entry 1 to the last.
int StraightNumber(const USSAListType& list, const QString& number)
{
    // Going up from index 0 makes the first of several equal numbers win; -1 means none.
    for (int i = 0; i < list.Count(); ++i)
        if (list.Entries[i].USSANumber == number)
            return i;
    return -1;
}

int StraightPrefix(const USSAListType& list, const QString& typed)
{
    // The typed text and the entry names go through NameSearchKey with the same flag, so the two
    // keys can be compared.
    const QString key = NameSearchKey(typed, true);
    for (int i = 0; i < list.Count(); ++i)
        if (NameSearchKey(list.Entries[i].Name, true).startsWith(key))
            return i;
    return -1;
}

void BM_LoadNationalList(benchmark::State& state)
{
    TheLists();
    for (auto _ : state) {
        LoadUSSAList(USSAList());
        benchmark::DoNotOptimize(USSAList().Count());
    }
    // Checked after the loop, so it costs no measured time. As the same list is loaded again and
    // again, it would also catch entries piling up from one load to the next.
    if (USSAList().Count() != Count)
        state.SkipWithError("the national list did not load every entry");
}
BENCHMARK(BM_LoadNationalList)->Unit(benchmark::kMillisecond);

// The same with the first name search, which puts the entries in name order.
void BM_LoadNationalListAndFirstNameSearch(benchmark::State& state)
{
    TheLists();
    for (auto _ : state) {
        LoadUSSAList(USSAList());
        // The search follows a fresh load in each iteration, so it is a first search every time;
        // the difference from BM_LoadNationalList is its cost.
        benchmark::DoNotOptimize(FindUSSAByNamePrefix(USSAList(), QStringLiteral("MUL")));
    }
}
BENCHMARK(BM_LoadNationalListAndFirstNameSearch)->Unit(benchmark::kMillisecond);

void BM_LoadFISList(benchmark::State& state)
{
    TheLists();
    for (auto _ : state) {
        LoadFISList(FISList());
        benchmark::DoNotOptimize(FISList().Count());
    }
    if (FISList().Count() != Count)
        state.SkipWithError("the FIS list did not load every entry");
}
BENCHMARK(BM_LoadFISList)->Unit(benchmark::kMillisecond);

void BM_FindByNumber(benchmark::State& state)
{
    TheLists();
    // Loaded here too, so that the benchmark also works when it is run alone through a filter.
    LoadUSSAList(USSAList());
    const USSAListType& list = USSAList();
    QStringList numbers;
    for (int i = 1; i <= 1000; ++i)
        numbers << QString::number(6500000 + (i * 24989) % (Count + 1));
    USSACompType found;
    for (const QString& n : numbers) {
        const int straight = StraightNumber(list, n);
        const bool ok = FindUSSACompetitor(list, n, found);
        // Found or not found must agree first; only then is the entry compared, so list.Entries is
        // never indexed with -1.
        if (ok != (straight >= 0) || (ok && !(found == list.Entries[straight]))) {
            state.SkipWithError("the indexed look-up differs from the straight pass");
            return;
        }
    }
    int k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindUSSACompetitor(list, numbers[k], found));
        k = (k + 1) % numbers.size();
    }
}
BENCHMARK(BM_FindByNumber)->Unit(benchmark::kMicrosecond);

void BM_FindByNamePrefix(benchmark::State& state)
{
    TheLists();
    LoadUSSAList(USSAList());
    const USSAListType& list = USSAList();
    // The mix covers lower case, prefixes of several syllables (SMITHMAR is SMI, TH, MAR) and one
    // that ends inside a syllable (DUPO, from DU and PON).
    const QStringList prefixes = {"MUL", "schmid", "NILSEN", "DUPO", "SMITHMAR", "TINEZ", "HOFMAN", "KARLS"};
    for (const QString& p : prefixes) {
        const QVector<int> found = FindUSSAByNamePrefix(list, p);
        const int straight = StraightPrefix(list, p);
        // Only the first hit is compared: it must be the match that stands earliest in the list,
        // not the first by alphabet. An empty result counts as -1, the straight pass's value for
        // no match.
        if ((found.isEmpty() ? -1 : found.first()) != straight) {
            state.SkipWithError("the indexed name search differs from the straight pass");
            return;
        }
    }
    int k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindUSSAByNamePrefix(list, prefixes[k]));
        // Cycling through the prefixes averages the time over short and long result lists.
        k = (k + 1) % prefixes.size();
    }
}
BENCHMARK(BM_FindByNamePrefix)->Unit(benchmark::kMicrosecond);

}  // namespace
