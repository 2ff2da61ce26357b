// The live results service on loopback, reached through the client's own
// form post (QVPost) over HTTPS, SQLite underneath: one competitor entry
// posted and confirmed (the upload timer waits for it before the next),
// race2.php of a race of 500 competitors, and a 10 MiB PDF uploaded; and the
// competitor entry again with the service on a PostgreSQL server of the
// benchmark's own (skipped when PostgreSQL is not installed). Each reports
// the median of its requests besides the mean.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "core/Https.h"
#include "exchange/LiveResultsRequests.h"
#include "tests/support/LiveResultsServiceProcess.h"
#include "tests/support/TemporaryPostgres.h"

namespace {

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "tindrel_liveresults_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// The service started once for the program with the options given, one
// race registered on it.
struct Service {
    explicit Service(const QStringList& options = {})
    {
        EnsureApplication();
        if (!process.Start(options))
            return;
        Use();
        const QString reply =
            QVPost(QVEndpoint(QStringLiteral("rtregister")),
                   QStringLiteral("?c=USA&s=VT&r=Mount+Harrow&t1=Slalom&t2=Men&d=Bench+Cup&t=2026-01-15+10:00&S=U"),
                   QString());
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^([0-9]+)\\*([0-9a-f]{32})\\*$")).match(reply);
        if (m.hasMatch()) {
            Id = m.captured(1);
            Key = m.captured(2);
        }
    }
    ~Service() { ClearHttpsTestOverrides(); }
    bool Up() const { return !Key.isEmpty(); }
    // The client trusts this service and posts to it.
    void Use() const
    {
        SetHttpsTestOverrides({process.CertPath(), 30});
        SetLiveResultsURL(process.Url(QString()));
    }

    // A competitor entry as the upload sends it, with all its data.
    QString Entry(int bib, int x) const
    {
        const int run1 = 45000 + (bib * 37) % 5000;
        const int run2 = 46000 + (bib * 53) % 5000;
        return QStringLiteral("?sw=T27.01.1&R=") + Id + QStringLiteral("&X=") + QString::number(x) +
               QStringLiteral("&T=C&b=") + QString::number(bib) + QStringLiteral("&m=") +
               RTFix(QStringLiteral("Müller-Racer %1, Hans").arg(bib)) + QStringLiteral("&t=USA&c=") +
               RTFix(QStringLiteral("Harrow Ski & Snow Club")) + QStringLiteral("&s=U16&un=E") + QString::number(bib) +
               QStringLiteral("&up=120&r1=") + QString::number(run1 / 1000.0, 'f', 2) + QStringLiteral("&i1=") +
               QString::number(run1) + QStringLiteral("&r2=") + QString::number(run2 / 1000.0, 'f', 2) +
               QStringLiteral("&i2=") + QString::number(run2) + QStringLiteral("&r3=") +
               QString::number((run1 + run2) / 1000.0, 'f', 2) + QStringLiteral("&int11=") +
               QString::number(run1 / 2000.0, 'f', 2) + QStringLiteral("&inti11=") + QString::number(run1 / 20) +
               QStringLiteral("&int21=") + QString::number(run2 / 2000.0, 'f', 2) + QStringLiteral("&inti21=") +
               QString::number(run2 / 20) + QStringLiteral("&sp11=72.4%20km/h");
    }
    // Posts the entry; false unless the reply confirms it.
    bool PostEntry(int bib, int x) const
    {
        return QVPost(QVEndpoint(QStringLiteral("rtcomp")), Entry(bib, x), Key) ==
               QString::number(2 * x) + QLatin1Char('*');
    }

    LiveResultsServiceProcess process{QStringLiteral(TINDREL_LIVERESULTS_SERVICE)};
    QString Id;
    QString Key;
};

Service& TheService()
{
    static Service service;
    service.Use();
    return service;
}

// The service on a PostgreSQL server of the program's own; no service when
// the server did not start.
struct PostgresService {
    PostgresService()
    {
        if (cluster.Started())
            service = std::make_unique<Service>(QStringList{QStringLiteral("--database"), cluster.DatabaseOption()});
    }
    // The service goes before its server.
    TemporaryPostgres cluster;
    std::unique_ptr<Service> service;
};

PostgresService& ThePostgresService()
{
    EnsureApplication();
    static PostgresService postgres;
    if (postgres.service)
        postgres.service->Use();
    return postgres;
}

// Times each iteration of the loop; the median of them as a counter.
template <typename Work>
void Measure(benchmark::State& state, Work work)
{
    std::vector<double> ms;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        bool answered = false;
        try {
            answered = work();
        } catch (const std::exception&) {
        }
        if (!answered) {
            state.SkipWithError("the service did not answer as it should");
            return;
        }
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty())
        state.counters["median_ms"] = ms[ms.size() / 2];
}

// Entries for 450 bibs in turn, each with its exchange number.
void PostEntries(benchmark::State& state, const Service& service)
{
    int x = 0;
    Measure(state, [&] {
        x = x % 5000 + 1;
        return service.PostEntry(x % 450 + 1, x);
    });
}

void BM_LiveResultsCompetitorEntry(benchmark::State& state)
{
    Service& service = TheService();
    if (!service.Up()) {
        state.SkipWithError("the service did not start");
        return;
    }
    PostEntries(state, service);
}
BENCHMARK(BM_LiveResultsCompetitorEntry)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

void BM_LiveResultsCompetitorEntryPostgres(benchmark::State& state)
{
    PostgresService& postgres = ThePostgresService();
    if (!postgres.cluster.Installed()) {
        state.SkipWithError(TemporaryPostgres::MissingReason);
        return;
    }
    if (!postgres.service || !postgres.service->Up()) {
        state.SkipWithError("the service did not start on PostgreSQL");
        return;
    }
    PostEntries(state, *postgres.service);
}
BENCHMARK(BM_LiveResultsCompetitorEntryPostgres)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

void BM_LiveResultsRacePage500(benchmark::State& state)
{
    Service& service = TheService();
    if (!service.Up()) {
        state.SkipWithError("the service did not start");
        return;
    }
    for (int bib = 1; bib <= 500; ++bib)
        if (!service.PostEntry(bib, bib)) {
            state.SkipWithError("an entry was not confirmed");
            return;
        }
    const QString page = service.process.Url(QStringLiteral("/race2.php?r=") + service.Id);
    qsizetype bytes = 0;
    Measure(state, [&] {
        const HttpTransferResult result = PerformHttpTransfer(page, "https", false, QByteArray());
        bytes = result.Body.size();
        return result.Status == 200 && result.Body.count("<tr><td>") == 500;
    });
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LiveResultsRacePage500)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

void BM_LiveResultsPdfUpload10MiB(benchmark::State& state)
{
    Service& service = TheService();
    if (!service.Up()) {
        state.SkipWithError("the service did not start");
        return;
    }
    QByteArray pdf = "%PDF-1.4\n";
    pdf += QByteArray(10485760 - pdf.size(), 'x');
    for (qsizetype i = 9; i < pdf.size(); i += 97)
        pdf[i] = static_cast<char>(i % 251);
    const QString data = QStringLiteral("&RTID=") + service.Id + QStringLiteral("&RName=Bench+Results&greport=") +
                         QString::fromLatin1(pdf.toHex('.').toUpper());
    const QString url = LiveResultsURL() + QStringLiteral("/graphicsFileUpload.php");
    Measure(state, [&] { return QVPost(url, data, service.Key) == QLatin1String("uploaded*"); });
}
BENCHMARK(BM_LiveResultsPdfUpload10MiB)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
