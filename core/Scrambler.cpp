#include "core/Scrambler.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <type_traits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <optional>

#include "core/ErrorLog.h"
#include "platform/SettingsStore.h"

namespace {
const QString Unit = QStringLiteral("DORODaz");
constexpr int KeyLength = 20;

std::mutex keyMutex;
std::optional<QString> cachedKey;

bool isUsableKey(const QString& key)
{
    if (key.size() != KeyLength)
        return false;
    for (const QChar c : key)
        if (c.unicode() < 33 || c.unicode() > 126)
            return false;
    return true;
}

// The scrambled text's hexadecimal digits, two per character kept, written at
// out (room for 2 * text.size()); returns the end. start is 1 or more.
template <typename Out>
Out* ScrambleHexDigits(Out* out, int start, QStringView text, QStringView key)
{
    static const char digits[] = "0123456789ABCDEF";
    if (key.size() != KeyLength)
        throw EProgramError("Bad scrambler key");
    // Same key position as counting down by 20 while above 20.
    int k = (start - 1) % KeyLength;
    for (const QChar c : text) {
        if (c.unicode() >= 256)
            continue;
        const char16_t x = c.unicode() ^ key[k].unicode();
        *out++ = Out(digits[(x >> 4) & 0xF]);
        *out++ = Out(digits[x & 0xF]);
        k = k + 1 == KeyLength ? 0 : k + 1;
    }
    return out;
}
}  // namespace

QString ScramblerKey()
{
    try {
        std::lock_guard<std::mutex> lock(keyMutex);
        if (!cachedKey) {
            QString value;
            if (SettingsReadString(ProgramSettingsKey, QStringLiteral("Scrambler Key"), value) && isUsableKey(value))
                cachedKey = value;
            else
                cachedKey = DefaultScramblerKey;
        }
        return *cachedKey;
    }
    LOG_CATCH(Unit, 3001)
    return DefaultScramblerKey;
}

void ResetScramblerKeyCache()
{
    std::lock_guard<std::mutex> lock(keyMutex);
    cachedKey.reset();
}

QString ScrambleText(int start, const QString& text)
{
    try {
        if (start < 1)
            throw ERangeError("Range check error");
        const QString key = ScramblerKey();
        QString out;
        out.reserve(text.size());
        // Same key position as counting down by 20 while above 20.
        int k = (start - 1) % KeyLength + 1;
        for (const QChar c : text) {
            if (c.unicode() >= 256)
                continue;
            out += QChar(static_cast<char16_t>(c.unicode() ^ key[k - 1].unicode()));
            k = k % KeyLength + 1;
        }
        return out;
    }
    LOG_CATCH(Unit, 3002)
    return QString();
}

char* ScrambleToHexInto(char* out, int start, QStringView text, QStringView key)
{
    if (start < 1)
        throw ERangeError("Range check error");
    return ScrambleHexDigits(out, start, text, key);
}

QString ScrambleToHex(int start, const QString& text)
{
    try {
        // A start below 1: ScrambleText logs the range error and gives "".
        if (start < 1)
            return ScrambleText(start, text);
        const QString key = ScramblerKey();
        QString hex(2 * text.size(), Qt::Uninitialized);
        QChar* end = ScrambleHexDigits(hex.data(), start, text, key);
        hex.truncate(end - hex.constData());
        return hex;
    }
    LOG_CATCH(Unit, 3003)
    return QString();
}

namespace {

// The value of a hexadecimal digit by its code below 256, -1 for any other.
constexpr std::array<int8_t, 256> HexValues = [] {
    std::array<int8_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] = static_cast<int8_t>(c >= '0' && c <= '9'   ? c - '0'
                                                             : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                             : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                                                    : -1);
    return t;
}();

template <typename Char>
int HexValue(Char c)
{
    const auto u = static_cast<std::make_unsigned_t<Char>>(c);
    return u < 256 ? HexValues[u] : -1;
}

#ifdef __SSE2__
// Sixteen digits from hex into eight codes at out, XOR-ed with the eight
// characters of keys from position on; false, with nothing written, when
// they hold anything but hexadecimal digits.
inline bool UnscrambleSixteen(const char* hex, const char16_t* keys, int position, char16_t* out)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hex));
    // Digits: v - '0' below 10. Letters of both cases: (v | 0x20) - 'a'
    // below 6, worth 10 more.
    const __m128i digit = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    const __m128i letter = _mm_sub_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
    const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter);
    if (_mm_movemask_epi8(_mm_or_si128(isDigit, isLetter)) != 0xFFFF)
        return false;
    const __m128i values =
        _mm_or_si128(_mm_and_si128(isDigit, digit), _mm_and_si128(isLetter, _mm_add_epi8(letter, _mm_set1_epi8(10))));
    // Each pair of digits into one 16-bit code: the first digit (the lane's
    // low byte) times 16, plus the second.
    const __m128i codes =
        _mm_add_epi16(_mm_slli_epi16(_mm_and_si128(values, _mm_set1_epi16(0x00FF)), 4), _mm_srli_epi16(values, 8));
    const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keys + position));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_xor_si128(codes, k));
    return true;
}

// Sixteen digits at a time for a line of single-byte digits (the audit lines
// of a race file): eight codes out per step, XOR-ed with eight characters of
// the key. Returns the digits done: all whole (at least 16) digits, the last
// sixteen read over the step before where they overlap it (a code depends on
// its own pair and key character alone, so it is written twice the same);
// or the digits before the first sixteen that hold anything but hexadecimal
// digits, which the digit-by-digit loop then reads (and names when it is
// bad).
qsizetype UnscrambleSixteenAtATime(const char* hex, qsizetype whole, const char16_t* key, int position, char16_t* out)
{
    // The key twice over and a step more, so that eight characters from any
    // position are read in one go; made once for the key of the thread's
    // lines (a file's audit lines all have the same).
    thread_local std::array<char16_t, KeyLength * 2 + 8> keys{};
    thread_local bool made = false;
    if (!made || std::memcmp(keys.data(), key, KeyLength * sizeof(char16_t)) != 0) {
        std::memcpy(keys.data(), key, KeyLength * sizeof(char16_t));
        std::memcpy(keys.data() + KeyLength, key, KeyLength * sizeof(char16_t));
        std::memcpy(keys.data() + 2 * KeyLength, key, 8 * sizeof(char16_t));
        made = true;
    }
    const int first = position;
    qsizetype i = 0;
    for (; i + 16 <= whole; i += 16) {
        if (!UnscrambleSixteen(hex + i, keys.data(), position, out + i / 2))
            return i;
        position += 8;
        if (position >= KeyLength)
            position -= KeyLength;
    }
    if (i < whole) {
        const qsizetype last = whole - 16;
        if (!UnscrambleSixteen(hex + last, keys.data(), static_cast<int>((first + last / 2) % KeyLength),
                               out + last / 2))
            return i;
        i = whole;
    }
    return i;
}
#endif

// The unscrambled text of pairs of hexadecimal digits, written straight into
// the result: every code read is below 256, so none is dropped.
template <typename Char>
QString UnscrambleHexDigits(int start, const Char* hex, qsizetype size, QStringView key)
{
    // Taking the rest after each pair up to 9999 characters reads at most
    // the first 10001 characters.
    const qsizetype used = std::min<qsizetype>(size, 10001);
    // A bad start position is the scrambler's own error, raised once the
    // digits have been read.
    const bool badStart = start < 1;
    if (!badStart && key.size() != KeyLength)
        throw EProgramError("Bad scrambler key");
    const auto* k = reinterpret_cast<const char16_t*>(key.data());
    const auto refuse = [&](qsizetype i) {
        QString pair;
        for (qsizetype j = i; j < used && j < i + 2; ++j)
            pair += QChar(char16_t(static_cast<std::make_unsigned_t<Char>>(hex[j])));
        throw EConvertError(QStringLiteral("'") + pair + QStringLiteral("' is not a valid integer value"));
    };
    QString out((used + 1) / 2, Qt::Uninitialized);
    auto* o = reinterpret_cast<char16_t*>(out.data());
    int position = badStart ? 0 : (start - 1) % KeyLength;
    const auto put = [&](int code) {
        *o++ = static_cast<char16_t>(code ^ k[position]);
        position = position + 1 == KeyLength ? 0 : position + 1;
    };
    // Whole pairs, then a last digit alone, read as it stands.
    const qsizetype whole = used & ~qsizetype{1};
    qsizetype i = 0;
#ifdef __SSE2__
    if constexpr (sizeof(Char) == 1) {
        if (!badStart && whole >= 16) {
            i = UnscrambleSixteenAtATime(hex, whole, k, position, o);
            o += i / 2;
            position = static_cast<int>((position + i / 2) % KeyLength);
        }
    }
#endif
    for (; i < whole; i += 2) {
        const int high = HexValue(hex[i]);
        const int low = HexValue(hex[i + 1]);
        if ((high | low) < 0)
            refuse(i);
        if (!badStart)
            put(high * 16 + low);
    }
    if (whole < used) {
        const int high = HexValue(hex[whole]);
        if (high < 0)
            refuse(whole);
        if (!badStart)
            put(high);
    }
    if (badStart)
        return ScrambleText(start, QString());
    return out;
}

}  // namespace

QString UnscrambleHex(int start, const QString& hex)
{
    return UnscrambleHex(start, hex, start < 1 ? QStringView() : QStringView(ScramblerKey()));
}

QString UnscrambleHexLatin1(int start, const char* hex, qsizetype size)
{
    return UnscrambleHexLatin1(start, hex, size, start < 1 ? QStringView() : QStringView(ScramblerKey()));
}

QString UnscrambleHex(int start, const QString& hex, QStringView key)
{
    try {
        return UnscrambleHexDigits(start, reinterpret_cast<const char16_t*>(hex.constData()), hex.size(), key);
    }
    LOG_CATCH(Unit, 3004)
    return QString();
}

QString UnscrambleHexLatin1(int start, const char* hex, qsizetype size, QStringView key)
{
    try {
        return UnscrambleHexDigits(start, hex, size, key);
    }
    LOG_CATCH(Unit, 3004)
    return QString();
}
