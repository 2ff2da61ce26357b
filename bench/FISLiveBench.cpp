// FIS Live through the project's live-data server on loopback, with the
// sender's timer at 500 ms as the program runs it: a finish from being
// queued to its acknowledgement (a FIS display waits for it), and a start
// list of 500 racers sent and acknowledged.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <thread>

#include "exchange/FISLiveMessages.h"
#include "exchange/FISLiveQueue.h"
#include "exchange/FISLiveTransport.h"
#include "platform/SettingsStore.h"
#include "services/fislive/FisLiveRaces.h"

namespace {

const QString Codex = QStringLiteral("1234");
const QString Password = QStringLiteral("bench-pw");

// The server on a free port, the settings pointing at it, and a sender.
class LiveFeed {
public:
    LiveFeed()
    {
        static int argc = 1;
        static char name[] = "tindrel_fislive_bench";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
        const QString races = dir.filePath("races.txt");
        QFile file(races);
        if (file.open(QIODevice::WriteOnly))
            file.write(FisLiveRaceLine(MakeFisLiveRace(Codex, Password, 1000)));
        file.close();
        server.start(QStringLiteral(TINDREL_FISLIVE_SERVER),
                     {"--men-port", "0", "--women-port", "0", "--races", races, "--journal", dir.filePath("j.xml")});
        server.waitForStarted(5000);
        while (!server.canReadLine() && server.waitForReadyRead(10000)) {
        }
        const QRegularExpressionMatch m =
            QRegularExpression("men ([0-9]+)").match(QString::fromUtf8(server.readLine()));
        SettingsWriteString(ProgramSettingsKey, FISLiveServerSetting, QStringLiteral("127.0.0.1"));
        SettingsWriteString(ProgramSettingsKey, FISLiveMenPortSetting, m.captured(1));
        InitFISLiveQueue();
        state.Sending = true;
        state.FisCode = Codex;
        state.CurrentSex = 1;
        state.Password = Password;
        state.DataFolder = dir.path();
        sender.State = [this] { return state; };
        sender.Transport = &transport;
    }
    ~LiveFeed()
    {
        transport.Free();
        server.terminate();
        server.waitForFinished(5000);
    }
    // Ticks every 500 ms, the first a full interval after the message was
    // queued, until the acknowledgement is in; false after 10 s.
    bool SendQueued()
    {
        const uint64_t end = SteadyMilliseconds() + 10000;
        while (SteadyMilliseconds() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            sender.TimerTick();
            // The acknowledgement is in when the job has ended with it.
            while (transport.Busy() && SteadyMilliseconds() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                sender.SendFinished();
            }
            if (FISLiveQueueCount() == 0)
                return true;
        }
        return false;
    }

    QTemporaryDir dir;
    QProcess server;
    FISLiveRaceState state;
    FISLiveTcpTransport transport;
    FISLiveSender sender;
};

void BM_FISLiveFinishToAcknowledgement(benchmark::State& state)
{
    LiveFeed feed;
    int bib = 0;
    for (auto _ : state) {
        feed.sender.AddToQueue(FISLiveFinishBody(QString::number(++bib), "1:01.23", "", "1", false, QString()));
        if (!feed.SendQueued())
            state.SkipWithError("no acknowledgement");
    }
}
BENCHMARK(BM_FISLiveFinishToAcknowledgement)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_FISLiveStartList500(benchmark::State& state)
{
    LiveFeed feed;
    auto half = std::make_unique<SexType>();
    for (int i = 1; i <= 500; ++i) {
        CompetitorType& c = half->Comps[i];
        c.Bib = QString::number(i);
        c.StartNumber = QString::number(i);
        c.Name = QStringLiteral("RACER%1, First").arg(i);
        c.Team = QStringLiteral("SUI");
        c.FISNumber = QString::number(500000 + i);
    }
    half->NumberComps = 500;
    const QString body = FISLiveStartListBody(*half, 1);
    for (auto _ : state) {
        feed.sender.AddToQueue(body);
        if (!feed.SendQueued())
            state.SkipWithError("no acknowledgement");
    }
    state.counters["bytes"] = static_cast<double>(body.toUtf8().size());
}
BENCHMARK(BM_FISLiveStartList500)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
