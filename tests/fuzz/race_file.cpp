// The race-file reader: any bytes as a race file. A load either takes the
// race or refuses the file with its message; it never crashes, reads or
// writes out of bounds or hangs. Each file is loaded by one reader and by two
// (the Women section on a worker thread, as for a large file): both must take
// the same race or both refuse it with the same message.

#include <QFileInfo>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

#include "core/ChangeQueue.h"
#include "core/Prompt.h"
#include "core/ErrorLog.h"
#include "core/RaceFileReader.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {
// Keeps the last error box shown.
class ErrorKeeper : public SilentPrompt {
public:
    void Error(const QString& text) override { last = text; }
    QString last;
};

// The ids and stamps a load gives the competitors differ from load to load.
void ClearStamps(RaceType& race)
{
    for (SexType& half : race.Sexes) {
        for (CompetitorType& c : half.Comps)
            c.CompID = 0, c.ChangeStamp = 0;
        for (CompetitorType& c : half.HiddenComps)
            c.CompID = 0, c.ChangeStamp = 0;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzScratch scratch;
    static const auto first = std::make_unique<RaceType>();
    static ErrorKeeper errors;
    SetPrompt(&errors);
    scratch.Write(QStringLiteral("race.Tindrel"), data, size);
    const QString path = scratch.Path(QStringLiteral("race.Tindrel"));

    SetTwoReaderLoadMinimum(std::numeric_limits<qsizetype>::max());
    errors.last.clear();
    const bool one = LoadRaceFile(path);
    const QString oneError = errors.last;
    if (one) {
        ClearStamps(Race());
        *first = Race();
    }
    SetTwoReaderLoadMinimum(0);
    errors.last.clear();
    const bool two = LoadRaceFile(path);
    const QString twoError = errors.last;
    if (two)
        ClearStamps(Race());
    if (one != two || oneError != twoError || (one && !(*first == Race())))
        __builtin_trap();

    // What a load adds to (the change queue, the error log) starts empty
    // again; the race and the logs are replaced by the next load anyway.
    ResetErrorLog();
    ResetRaceLogs();
    ClearChangeQueue();
    scratch.Clear();
    return 0;
}
