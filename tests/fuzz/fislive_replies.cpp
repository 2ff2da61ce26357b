// The FIS Live client's reader of the server's bytes: replies cut out of the
// received stream with the client's limit, each checked as the send job
// checks it. A reply always comes out whole from the front of the buffer.

#include <cstddef>
#include <cstdint>

#include "exchange/FISLiveProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray buffer(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString reply;
    try {
        while (true) {
            const qsizetype before = buffer.size();
            if (!FISExtractReply(buffer, reply))
                break;
            // Bytes leave the buffer with every reply, so the loop ends.
            if (buffer.size() >= before)
                __builtin_trap();
            int64_t sequence = -1;
            QString error;
            const bool ok = FISCheckReply(reply, sequence, error);
            if (ok != (sequence > 0))
                __builtin_trap();
        }
    } catch (const EFISLiveError&) {
        // A framing fault ends the send with its message.
    }
    return 0;
}
