// A keypad message as the cross-country timer library hands it over: the
// bytes fill the record's seven Integers and ten 22-byte text buffers as they
// come (buffers need not hold a NUL), and the record goes through the keypad
// log's reader, note and row into the log.

#include <cstddef>
#include <cstdint>

#include "core/ErrorLog.h"
#include "core/KeyPadRecords.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "tests/fuzz/SrtRecordOfBytes.h"

namespace {

void MakeRace()
{
    Race().CurrentSex = 1;
    SexType& half = Race().Sexes[1];
    for (int i = 1; i <= 3; ++i)
        half.Comps[i].Bib = QString::number(10 + i);
    half.NumberComps = 3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (MakeRace(), true);
    (void)ready;
    const SrtRecord record = SrtRecordOfBytes(data, size);
    const KeyPadMessage message = ReadKeyPadRecord(record);
    const KeyPadLogRow row = KeyPadLogRowFor(Race().Sexes[1], message, QDateTime());
    AppendKeyPadLogRow(row);
    if (KeyPadLog().Rows.size() > 1000)
        ClearKeyPadLog();
    return 0;
}
