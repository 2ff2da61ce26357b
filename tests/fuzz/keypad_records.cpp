// A keypad message as the cross-country timer library hands it over: the
// bytes fill the record's seven Integers and ten 22-byte text buffers as they
// come (buffers need not hold a NUL), and the record goes through the keypad
// log's reader, note and row into the log.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/ErrorLog.h"
#include "core/KeyPadRecords.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"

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
    SrtRecord record;
    size_t at = 0;
    for (int32_t& n : record.Integers) {
        if (at + sizeof n > size)
            break;
        std::memcpy(&n, data + at, sizeof n);
        at += sizeof n;
    }
    for (auto& buffer : record.Texts) {
        const size_t n = std::min(buffer.size(), size - std::min(size, at));
        std::memcpy(buffer.data(), data + at, n);
        at += n;
    }
    const KeyPadMessage message = ReadKeyPadRecord(record);
    const KeyPadLogRow row = KeyPadLogRowFor(Race().Sexes[1], message, QDateTime());
    AppendKeyPadLogRow(row);
    if (KeyPadLog().Rows.size() > 1000)
        ClearKeyPadLog();
    return 0;
}
