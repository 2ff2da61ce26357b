// Speed of File > Save at its limit: SaveRaceFile of a race with its logs to
// a file in a temporary folder, the whole path (building the file, its
// encoding, the structure check, the safe save with its syncs). Beside it, in
// the same run, the floor any save has to pay: the same bytes written to a
// new file, synced, renamed over a target and the folder synced. Each
// iteration measures both, the floor untimed, so that both see the same
// state of the disk; the counters give their medians and the ratio.
// Sizes: competitors and hidden competitors per half.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/FullRaceFile.h"
#include "core/RaceFileWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The floor: write + fsync + rename + fsync of the folder, in milliseconds.
double WriteSyncRename(const QString& folder, const QByteArray& bytes)
{
    const QByteArray temp = QFile::encodeName(folder + QStringLiteral("/floor.tmp"));
    const QByteArray target = QFile::encodeName(folder + QStringLiteral("/floor.Tindrel"));
    const QByteArray dir = QFile::encodeName(folder);
    const auto start = Clock::now();
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        std::abort();
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n <= 0)
            std::abort();
        p += n;
        left -= n;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.constData(), target.constData()) != 0)
        std::abort();
    const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || ::fsync(dfd) != 0 || ::close(dfd) != 0)
        std::abort();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_SaveRace(benchmark::State& state)
{
    const auto race = FullRace(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // TINDREL_BENCH_DIR puts the folder on another disk.
    const QByteArray base = qgetenv("TINDREL_BENCH_DIR");
    QTemporaryDir dir(base.isEmpty() ? QString() : QString::fromLocal8Bit(base) + QStringLiteral("/save-XXXXXX"));
    if (!dir.isValid()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const QString target = dir.filePath(QStringLiteral("race.Tindrel"));
    if (!SaveRaceFile(target, *race, true)) {
        state.SkipWithError("the save failed");
        return;
    }
    QFile saved(target);
    if (!saved.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the saved file cannot be read");
        return;
    }
    const QByteArray bytes = saved.readAll();
    saved.close();

    std::vector<double> floor;
    std::vector<double> save;
    for (auto _ : state) {
        state.PauseTiming();
        floor.push_back(WriteSyncRename(dir.path(), bytes));
        state.ResumeTiming();
        const auto start = Clock::now();
        const bool ok = SaveRaceFile(target, *race, true);
        save.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!ok) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    const double floorMs = Median(floor);
    const double saveMs = Median(save);
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["save_ms"] = saveMs;
    state.counters["write_sync_ms"] = floorMs;
    state.counters["ratio_vs_baseline"] = floorMs > 0 ? saveMs / floorMs : 0;
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_SaveRace)
    ->ArgNames({"comps", "hidden"})
    ->Args({100, 0})
    ->Args({500, 0})
    ->Args({500, 500})
    ->Unit(benchmark::kMillisecond);

}  // namespace
