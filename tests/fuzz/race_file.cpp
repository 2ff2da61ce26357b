// The race-file reader: any bytes as a race file. A load either takes the
// race or refuses the file with its message; it never crashes, reads or
// writes out of bounds or hangs.

#include <QFileInfo>
#include <cstddef>
#include <cstdint>

#include "core/ChangeQueue.h"
#include "core/ErrorLog.h"
#include "core/RaceFileReader.h"
#include "core/RaceLogs.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzScratch scratch;
    scratch.Write(QStringLiteral("race.Tindrel"), data, size);
    LoadRaceFile(scratch.Path(QStringLiteral("race.Tindrel")));
    // What a load adds to (the change queue, the error log) starts empty
    // again; the race and the logs are replaced by the next load anyway.
    ResetErrorLog();
    ResetRaceLogs();
    ClearChangeQueue();
    scratch.Clear();
    return 0;
}
