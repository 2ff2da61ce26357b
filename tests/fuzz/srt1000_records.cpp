// A timing record as the cross-country units' library hands it over: the
// bytes fill the record's seven Integers and ten 22-byte text buffers as they
// come (buffers need not hold a NUL), and the record goes through the timing
// poll's reader, the channel table and the raw line; the bytes also go out
// as a clock synchronisation text.

#include <cstddef>
#include <cstdint>

#include "core/ErrorLog.h"
#include "platform/SRT1000Library.h"
#include "tests/fuzz/SrtRecordOfBytes.h"
#include "timing/devices/input/Srt1000Link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (SetErrorLoggingOn(true), true);
    (void)ready;
    const SrtRecord record = SrtRecordOfBytes(data, size);

    SimulatedSrtTimerLibrary units;
    units.AddRecord(record);
    SetSrtTimerLibrary(&units);
    Srt1000Link link;
    int32_t device = 0, input = 0, ms = 0;
    link.CheckKeyPads(device, input, ms);
    if (device != 0) {
        (void)Srt1000Channel(device, input);
        (void)Srt1000RawLine(device, input, ms);
    }
    (void)Srt1000Channel(record.Integers[2], record.Integers[6]);
    link.SyncTimers(record.Integers[0],
                    QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    SetSrtTimerLibrary(nullptr);
    ClearErrorLogText();
    return 0;
}
