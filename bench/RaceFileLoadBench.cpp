// Speed of File > Open on a race file: LoadRaceFile as the program calls it
// (reading, decoding, the structural check, the parse into a fresh record and
// the take-over), side by side with a plain read() of the same file in the
// same iteration, so that every figure has its baseline from the same run.
//
// The race has 100, 500 or 500 + 500 hidden competitors in each half, every
// field filled, three runs with all their audit lines, a timing log of 2000
// lines and a keypad log. Warm: the file stays in the page cache. Cold:
// before each load and each read the file is synced and its pages dropped
// (posix_fadvise POSIX_FADV_DONTNEED), so both sides come from the disk.
// The race a load replaces is freed behind it on a worker thread: each load
// starts once that is done, as a user's next load would.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/FullRaceFile.h"
#include "core/RaceFileReader.h"
#include "core/RaceFileWriter.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"

namespace {

using Clock = std::chrono::steady_clock;

// The race file of the given size, written once per size by the program's
// own save.
class RaceFileOnDisk {
public:
    RaceFileOnDisk(int competitors, int hidden)
    {
        const auto race = FullRace(competitors, hidden);
        path_ = dir_.filePath(QStringLiteral("Load.Tindrel"));
        if (!SaveRaceFile(path_, *race, true)) {
            std::fprintf(stderr, "cannot write the race file\n");
            std::abort();
        }
        native_ = QFile::encodeName(path_);
        size_ = QFile(path_).size();
    }
    const QString& Path() const { return path_; }
    qint64 Size() const { return size_; }

    // Synced, then its pages dropped from the cache.
    void DropFromCache() const
    {
        const int fd = ::open(native_.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            std::abort();
        ::fsync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }

    // The baseline: the whole file with read() into one buffer.
    void ReadWhole(std::vector<char>& buffer) const
    {
        const int fd = ::open(native_.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            std::abort();
        buffer.resize(static_cast<std::size_t>(size_));
        std::size_t done = 0;
        while (done < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
    }

private:
    QTemporaryDir dir_;
    QString path_;
    QByteArray native_;
    qint64 size_ = 0;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void LoadAgainstRead(benchmark::State& state, bool cold)
{
    const RaceFileOnDisk file(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<char> buffer;
    double loadTotal = 0;
    double readTotal = 0;
    for (auto _ : state) {
        if (cold)
            file.DropFromCache();
        const auto r0 = Clock::now();
        file.ReadWhole(buffer);
        const auto r1 = Clock::now();

        if (cold)
            file.DropFromCache();
        // The race the last load replaced is freed behind it; a user's next
        // load comes long after that, so it is waited for here, outside the
        // timed span.
        WaitForReplacedRaceFreed();
        const auto l0 = Clock::now();
        const bool loaded = LoadRaceFile(file.Path());
        const auto l1 = Clock::now();
        if (!loaded)
            state.SkipWithError("load failed");

        readTotal += Seconds(r1 - r0);
        loadTotal += Seconds(l1 - l0);
        state.SetIterationTime(Seconds(l1 - l0));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["read_ms"] = readTotal / n * 1e3;
    state.counters["ratio_vs_read"] = readTotal > 0 ? loadTotal / readTotal : 0;
    state.counters["file_bytes"] = static_cast<double>(file.Size());
    state.SetBytesProcessed(state.iterations() * file.Size());
}

void BM_LoadRaceFileWarm(benchmark::State& state) { LoadAgainstRead(state, false); }
void BM_LoadRaceFileCold(benchmark::State& state) { LoadAgainstRead(state, true); }

// Competitors and hidden competitors in each half.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->Args({100, 0})->Args({500, 0})->Args({500, 500})->ArgNames({"comps", "hidden"});
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_LoadRaceFileWarm)->Apply(Sizes);
BENCHMARK(BM_LoadRaceFileCold)->Apply(Sizes);

}  // namespace
