// The reader of the Quorvane competitor look-up's reply: the first byte picks
// the race level (national or FIS), the rest is the reply's body, decoded as
// the HTTPS routine decodes an answer without a declared character set.

#include <cstddef>
#include <cstdint>

#include "competitors/logic/EditCompLookups.h"
#include "core/Https.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    HeaderDataType header;
    header.RaceLevel = (data[0] & 1) ? QLatin1Char('F') : QLatin1Char('U');
    const QByteArray body(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QString text = DecodeResponseBody(body, QByteArray());
    if (SplitFields(text).size() > 50)
        __builtin_trap();
    const QuorvaneReply reply = ReadQuorvaneReply(text, header);
    if (reply.Result == QuorvaneReply::Kind::Data && header.RaceLevel == QLatin1Char('U') &&
        !reply.FISNumber.isEmpty())
        __builtin_trap();
    return 0;
}
