#pragma once
// A record of the cross-country units' library filled from fuzz bytes as
// they come: its seven Integers first, then its ten 22-byte text buffers
// (which need not hold a NUL). What the bytes do not reach stays zero.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/SRT1000Library.h"

inline SrtRecord SrtRecordOfBytes(const uint8_t* data, size_t size)
{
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
    return record;
}
