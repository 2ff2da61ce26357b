// The line readers of the federations' points lists and of the collegiate
// list: the first byte picks the sport, the half and the file name (so every
// national and FIS format is reached), the rest is a line, read as UTF-8 for
// the national list and as Windows-1252 for the others.

#include <cstddef>
#include <cstdint>

#include "competitors/lists/PointsLists.h"
#include "competitors/lists/USCSAList.h"
#include "core/Cp1252.h"

namespace {

const char* const FileNames[] = {"NAT0125.TXT", "N1M.TXT", "FIS-points-list-PAL-2025.csv", "FIS-POINTS-LIST-SB-2025.CSV"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t pick = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    HeaderDataType header;
    switch (pick % 7) {
    case 1: header.XC = true; break;
    case 2: header.Snowboard = true; break;
    case 3: header.Masters = true; break;
    case 4: header.Freestyle = true; break;
    case 5: header.ParaEvent = true; break;
    case 6: header.Country = QStringLiteral("CAN"); break;
    default: break;
    }
    const int sex = (pick & 0x08) ? 2 : 1;
    const QString fileName = QString::fromLatin1(FileNames[(pick >> 4) % 4]);
    try {
        USSACompType national;
        ParseNationalLine(QString::fromUtf8(bytes), fileName, header, sex, national);
    } catch (const EConvertError&) {
        // A year of birth beyond an Integer: the loader's error box.
    }
    const QString line = DecodeCp1252(bytes);
    try {
        FISCompType fis;
        ParseFISLine(line, fileName, header, sex, fis);
    } catch (const EConvertError&) {
    }
    if (SplitUSCSALine(line).size() > 20)
        __builtin_trap();
    return 0;
}
