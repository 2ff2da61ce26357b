/*
 * Converts between Windows-1252 bytes and UTF-16 text and cuts text files into lines. Decoding
 * gives one character for each byte; encoding searches the same table backwards and only then
 * tries a best fit, so decoded text encodes to the bytes it came from. OneCharacterPerByte repeats
 * the encoder's rule for surrogates and must change together with it. ReadTextLinesCp1252 joins
 * decoding and splitting. The functions with a try block give an empty result after an exception,
 * and ReadTextLinesCp1252 also leaves *ok false.
 */
#include "core/Cp1252.h"

#include <QFile>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/ErrorLog.h"

namespace {

// Characters of the bytes 0x80..0x9F.
constexpr char16_t HighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

// The byte of a character the code page holds; -1 when it holds none.
int DirectByte(char16_t c)
{
    // 0x80..0x9F must not pass here: as characters they are control codes, and only the five that
    // stand in the table encode to themselves.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // The position gives the byte: U+20AC at 0 becomes 0x80, U+201C at 19 becomes 0x93. U+0085 is
    // not in the table and ends at -1.
    for (int i = 0; i < 32; ++i)
        if (HighTable[i] == c)
            return 0x80 + i;
    return -1;
}

// Letters that have no decomposition but an obvious plain twin.
int PlainTwin(char16_t c)
{
    switch (c) {
    case 0x0141: return 'L';  // Ł
    case 0x0142: return 'l';  // ł
    case 0x0110: return 'D';  // Đ
    case 0x0111: return 'd';  // đ
    case 0x0131: return 'i';  // ı
    case 0x0126: return 'H';  // Ħ
    case 0x0127: return 'h';  // ħ
    case 0x0166: return 'T';  // Ŧ
    case 0x0167: return 't';  // ŧ
    default: return -1;
    }
}

// Best fit of a character the code page does not hold.
char BestFit(char16_t c)
{
    const int twin = PlainTwin(c);
    if (twin >= 0)
        return static_cast<char>(twin);
    // Canonical decomposition: a letter with its accents after it.
    const QString decomposed = QString(QChar(c)).normalized(QString::NormalizationForm_D);
    // A character without a decomposition comes back as itself and gets "?". The letter test stops
    // symbols: U+2260 splits into "=" and a stroke, and "=" would change its meaning. A base
    // letter outside the code page, such as a Greek one, also ends as "?".
    if (!decomposed.isEmpty() && decomposed[0] != QChar(c) && decomposed[0].isLetter()) {
        const int b = DirectByte(decomposed[0].unicode());
        if (b >= 0)
            return static_cast<char>(b);
    }
    return '?';
}

}  // namespace

QString DecodeCp1252(const QByteArray& bytes) { return DecodeCp1252(bytes.constData(), bytes.size()); }

QString DecodeCp1252(const char* data, qsizetype size)
{
    try {
        QString text(size, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        const auto* in = reinterpret_cast<const unsigned char*>(data);
        qsizetype i = 0;
#ifdef __SSE2__
        // Eight ASCII bytes at a time (most of a race file's text): each byte
        // widens to its own character.
        for (; i + 8 <= size; i += 8) {
            std::uint64_t word;
            // The input may start at any address, so the eight bytes are copied rather than read
            // through a cast pointer.
            std::memcpy(&word, in + i, sizeof word);
            // One set top bit among the eight bytes sends the whole block through the table,
            // because 0x80..0x9F do not widen to themselves.
            if (word & 0x8080808080808080ULL) {
                for (qsizetype j = i; j < i + 8; ++j) {
                    const unsigned char b = in[j];
                    // The mask picks out 0x80..0x9F: 0x93 & 0xE0 is 0x80, so entry 19 is used,
                    // while 0xE9 & 0xE0 is 0xE0 and the byte stays as it is.
                    out[j] = (b & 0xE0) == 0x80 ? HighTable[b - 0x80] : char16_t(b);
                }
                continue;
            }
            // Interleaving with zeros makes each byte the low half of a 16-bit unit, so 0x41
            // becomes 0x0041. Eight bytes are loaded and sixteen stored, which the loop condition
            // keeps inside both buffers.
            const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
        }
#endif
        // Takes the last bytes, at most seven, after the block loop, or the whole input when SSE2
        // is not compiled in.
        for (; i < size; ++i) {
            const unsigned char b = in[i];
            out[i] = (b & 0xE0) == 0x80 ? HighTable[b - 0x80] : char16_t(b);
        }
        return text;
    }
    LOG_CATCH("DORODaz", 1901)
    return QString();
}

char* EncodeCp1252Into(char* out, QStringView text)
{
    const QChar* in = text.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            *out++ = static_cast<char>(c);
            continue;
        }
        // Surrogates are in neither range nor table, so they give -1. A high one is handled before
        // BestFit, which sees a single unit and would leave the low half to produce a second "?".
        const int b = DirectByte(c);
        if (b >= 0) {
            *out++ = static_cast<char>(b);
        } else if (QChar::isHighSurrogate(c)) {
            // One character outside the basic plane: one "?".
            if (i + 1 < n && QChar::isLowSurrogate(in[i + 1].unicode()))
                ++i;
            *out++ = '?';
        } else {
            *out++ = BestFit(c);
        }
    }
    return out;
}

QByteArray EncodeCp1252(const QString& text)
{
    try {
        // At most one byte per UTF-16 unit; a surrogate pair gives one.
        QByteArray bytes(text.size(), Qt::Uninitialized);
        char* end = EncodeCp1252Into(bytes.data(), text);
        // The buffer is sized for the worst case. "A" and one surrogate pair are three units but
        // two bytes, and the unwritten third byte must not stay in the result.
        bytes.truncate(end - bytes.constData());
        return bytes;
    }
    LOG_CATCH("DORODaz", 1902)
    return QByteArray();
}

QString OneCharacterPerByte(const QString& text)
{
    try {
        const QChar* in = text.constData();
        const qsizetype n = text.size();
        qsizetype i = 0;
        // Finds the first surrogate. Text without one is returned unchanged; otherwise the part
        // before it is copied in one go.
        while (i < n && !in[i].isSurrogate())
            ++i;
        if (i == n)
            return text;
        QString out;
        out.reserve(n);
        out.append(in, i);
        for (; i < n; ++i) {
            const QChar c = in[i];
            if (!c.isSurrogate()) {
                out.append(c);
                continue;
            }
            // Skips the low half of a complete pair, so "A", a pair and "B" go from four units to
            // three characters.
            if (c.isHighSurrogate() && i + 1 < n && in[i + 1].isLowSurrogate())
                ++i;
            out.append(QLatin1Char('?'));
        }
        return out;
    }
    LOG_CATCH("DORODaz", 1904)
    return QString();
}

QStringList ReadTextLinesCp1252(const QString& path, bool* ok)
{
    // Set before anything can fail, so each early return and an exception report failure. An empty
    // file that was read gives no lines but *ok true.
    if (ok)
        *ok = false;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray data = file.readAll();
        // readAll returns what it got even when reading broke off, so only error() tells a cut-off
        // file from a short one.
        if (file.error() != QFileDevice::NoError)
            return {};
        file.close();

        static const QByteArray bom("\xEF\xBB\xBF");
        const QString text =
            data.startsWith(bom) ? QString::fromUtf8(data.constData() + 3, data.size() - 3) : DecodeCp1252(data);
        const QStringList lines = SplitTextLines(text);
        if (ok)
            *ok = true;
        return lines;
    }
    LOG_CATCH("DORODaz", 1903)
    return {};
}

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    // A final line end opens no further line: "a\n" gives one line, "\n\n" two empty ones, and an
    // empty text none.
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0)
            end = text.size();
        qsizetype len = end - start;
        // The length test keeps an empty line from looking at the character before its start,
        // which at the beginning of the text would be index -1. One CR at most is dropped, also
        // from a last line without LF.
        if (len > 0 && text[end - 1] == QLatin1Char('\r'))
            --len;
        lines.append(text.mid(start, len));
        start = next;
    }
    return lines;
}
