#include "core/RaceFileReader.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <array>
#include <condition_variable>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "core/ChangeQueue.h"
#include "core/ChangeStamps.h"
#include "core/CheckedMath.h"
#include "core/CoreHooks.h"
#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceContext.h"
#include "core/RaceFileSafety.h"
#include "core/RaceFileState.h"
#include "core/RaceFileWriter.h"
#include "core/RaceStore.h"
#include "core/ReportGraphics.h"
#include "core/Scrambler.h"

// ---------------------------------------------------------------- element views

// The bytes of a piece of a line. Every character that gives a line its
// shape (blanks, "<", ">", "/", "&", digits) is a single ASCII byte in both
// encodings of the file, so the line is taken apart on its bytes and only a
// value that is kept is decoded.
struct ByteView {
    const char* data = nullptr;
    qsizetype size = 0;

    bool isEmpty() const { return size == 0; }
    std::string_view View() const { return {data, static_cast<std::size_t>(size)}; }
    // Equal to an ASCII name (a literal: its size is known, so most names
    // are told apart by it alone).
    template <std::size_t N>
    bool Is(const char16_t (&name)[N]) const
    {
        if (size != static_cast<qsizetype>(N - 1))
            return false;
        for (qsizetype i = 0; i < size; ++i)
            if (static_cast<unsigned char>(data[i]) != name[i])
                return false;
        return true;
    }
    bool Is(const QString& name) const
    {
        if (name.size() != size)
            return false;
        for (qsizetype i = 0; i < size; ++i)
            if (static_cast<unsigned char>(data[i]) != name[i].unicode())
                return false;
        return true;
    }
};

// The tag of an element line (a closing tag keeps its "/").
struct TagView : ByteView {
    bool utf8 = false;
    template <std::size_t N>
    bool operator==(const char16_t (&name)[N]) const
    {
        return Is(name);
    }
    template <std::size_t N>
    bool operator!=(const char16_t (&name)[N]) const
    {
        return !Is(name);
    }
    bool operator==(const QString& name) const { return Is(name); }
    bool operator!=(const QString& name) const { return !Is(name); }
    QString Text() const;
};

// The value of an element line as it stands in the file (escaped); Text()
// is the value itself.
struct ValueView : ByteView {
    bool utf8 = false;
    bool escaped = false;  // holds a "&"
    QString Text() const;
    operator QString() const { return Text(); }
    template <std::size_t N>
    bool operator==(const char16_t (&text)[N]) const
    {
        return escaped || utf8 ? Text() == text : Is(text);
    }
};

// XMLElementType over views into the reader's buffer, valid until the next
// line is read.
struct XMLElementView {
    TagView Tag;
    int32_t Index = 0;
    ValueView Value;
    int64_t IntValue = 0;
    int32_t Line = 0;
};

// Where a line has its first ">" and its last "<" (nullptr when none),
// whether it holds a "&", the CRs it holds, and its first byte above the
// blank (nullptr when it has none).
struct XMLLineMarks {
    const char* first = nullptr;
    const char* gt = nullptr;
    const char* lt = nullptr;
    bool amp = false;
    int crs = 0;
};

namespace {

const QString Unit = QStringLiteral("XMLLib");
const QString RootTag = QStringLiteral("KRB_USSA_FIS_Race");
constexpr std::string_view RootTagBytes = "KRB_USSA_FIS_Race";

// ---------------------------------------------------------------- small parsers

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Trimmed of every character up to the blank, as the file's lines are.
template <typename Char>
void Trim(const Char*& b, const Char*& e)
{
    while (b < e && static_cast<std::make_unsigned_t<Char>>(*b) <= ' ')
        ++b;
    while (e > b && static_cast<std::make_unsigned_t<Char>>(e[-1]) <= ' ')
        --e;
}

// Equal bytes; the tags compared are short, so a plain loop beats a call.
bool SameBytes(const char* a, const char* b, std::size_t size)
{
    // Eight bytes at a time, the last word overlapping the one before.
    if (size >= 8) {
        uint64_t x = 0;
        uint64_t y = 0;
        for (std::size_t i = 0; i + 8 <= size; i += 8) {
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y)
                return false;
        }
        std::memcpy(&x, a + size - 8, 8);
        std::memcpy(&y, b + size - 8, 8);
        return x == y;
    }
    if (size >= 4) {
        uint32_t x = 0;
        uint32_t y = 0;
        std::memcpy(&x, a, 4);
        std::memcpy(&y, b, 4);
        if (x != y)
            return false;
        std::memcpy(&x, a + size - 4, 4);
        std::memcpy(&y, b + size - 4, 4);
        return x == y;
    }
    for (std::size_t i = 0; i < size; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Equal bytes, a before b, both readable up to limit: up to 16 of them in
// one compare, whatever their number, where 16 can be read from b.
inline bool SameBytesBefore(const char* a, const char* b, std::size_t size, const char* limit)
{
#ifdef __SSE2__
    if (size <= 16 && limit - b >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        const unsigned same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
        const unsigned wanted = (1u << size) - 1;
        return (same & wanted) == wanted;
    }
#endif
    return SameBytes(a, b, size);
}

// The bytes of a tag name: ASCII letters, digits and "_".
constexpr std::array<bool, 256> TagNameBytes = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    return t;
}();

// ---------------------------------------------------------------- line scan

// The marks of the bytes [b, e), with no line end among them.
void MarkBytes(const char* b, const char* e, XMLLineMarks& m)
{
    for (const char* p = b; p < e; ++p) {
        if (!m.first && static_cast<unsigned char>(*p) > ' ')
            m.first = p;
        switch (*p) {
        case '>':
            if (!m.gt)
                m.gt = p;
            break;
        case '<': m.lt = p; break;
        case '&': m.amp = true; break;
        case '\r': ++m.crs; break;
        default: break;
        }
    }
}

// One step of the line scan: bit i of each mask stands for the byte p[i]
// (full: every byte of the step). The marks take the bytes before the step's
// first LF; returns that LF, or nullptr when the step holds none.
inline __attribute__((always_inline)) const char* TakeScanStep(const char* p, uint32_t full, uint32_t lfMask,
                                                               uint32_t blankMask, uint32_t gtMask, uint32_t ltMask,
                                                               uint32_t crMask, uint32_t ampMask, XMLLineMarks& m)
{
    const uint32_t keep = lfMask ? (uint32_t{1} << __builtin_ctz(lfMask)) - 1 : full;
    if (!m.first)
        if (const uint32_t shown = ~blankMask & keep)
            m.first = p + __builtin_ctz(shown);
    gtMask &= keep;
    ltMask &= keep;
    if (gtMask && !m.gt)
        m.gt = p + __builtin_ctz(gtMask);
    if (ltMask)
        m.lt = p + 31 - __builtin_clz(ltMask);
    m.amp = m.amp || (ampMask & keep) != 0;
    for (uint32_t bits = crMask & keep; bits; bits &= bits - 1)
        ++m.crs;
    return lfMask ? p + __builtin_ctz(lfMask) : nullptr;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same scan 32 bytes at a time, for processors that have the wider
// instructions: a line of the file (about 40 bytes with its indentation)
// then takes two steps instead of three.
__attribute__((target("avx2"))) const char* ScanLineWide(const char* p, const char* end, XMLLineMarks& m)
{
    const __m256i blank = _mm256_set1_epi8(' ');
    const auto mask = [](__m256i a, char c) __attribute__((target("avx2"))) {
        return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, _mm256_set1_epi8(c))));
    };
    for (; end - p >= 32; p += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        // Bytes up to the blank are those whose unsigned maximum with the
        // blank is the blank.
        const auto blanks =
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(v, blank), blank)));
        if (const char* lf = TakeScanStep(p, 0xFFFFFFFFu, mask(v, '\n'), blanks, mask(v, '>'), mask(v, '<'),
                                          mask(v, '\r'), mask(v, '&'), m))
            return lf;
    }
    return p;
}

const bool HasWideScan = __builtin_cpu_supports("avx2");
#endif

// The end of the line that begins at b (its LF, or end when it has none),
// with the line's marks, in one pass over its bytes.
inline __attribute__((always_inline)) const char* ScanLine(const char* b, const char* end, XMLLineMarks& m)
{
    const char* p = b;
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasWideScan) {
        p = ScanLineWide(p, end, m);
        if (p < end && *p == '\n')
            return p;
    }
#endif
#ifdef __SSE2__
    const __m128i blank = _mm_set1_epi8(' ');
    const auto mask = [](__m128i a, char c) {
        return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_set1_epi8(c))));
    };
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto blanks = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, blank), blank)));
        if (const char* lf = TakeScanStep(p, 0xFFFFu, mask(v, '\n'), blanks, mask(v, '>'), mask(v, '<'),
                                          mask(v, '\r'), mask(v, '&'), m))
            return lf;
    }
#endif
    const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    const char* e = nl ? static_cast<const char*>(nl) : end;
    MarkBytes(p, e, m);
    return e;
}

// The value as a whole number: at most 18 digits, or "-" and digits; 0 for
// anything else (nothing is logged: most values are texts).
template <typename Char>
int64_t WholeNumber(const Char* b, const Char* e)
{
    Trim(b, e);
    if (b == e)
        return 0;
    const bool negative = *b == '-';
    if (negative)
        ++b;
    const qsizetype digits = e - b;
    if (digits == 0 || (!negative && digits > 18))
        return 0;
    int64_t value = 0;
    for (; b < e; ++b) {
        const auto c = static_cast<std::make_unsigned_t<Char>>(*b);
        if (c < '0' || c > '9')
            return 0;
        // Built downward so that the lowest 64-bit value itself is read.
        if (__builtin_mul_overflow(value, int64_t{10}, &value) ||
            __builtin_sub_overflow(value, int64_t{c - '0'}, &value))
            return 0;
    }
    if (negative)
        return value;
    return -value;
}

QString DecodeBytes(const char* data, qsizetype size, bool utf8)
{
    return utf8 ? QString::fromUtf8(data, size) : DecodeCp1252(data, size);
}

// One pass over the value: each escape is resolved once, so "&amp;lt;" reads
// back as "&lt;". Carriage return, line feed and tab travel as character
// references so that every value stays on its line. Every escape stands for
// one ASCII byte, so the bytes are un-escaped before they are decoded.
QString Unescape(const ByteView& v, bool utf8)
{
    static const struct {
        std::string_view text;
        char character;
    } escapes[] = {
        {"&lt;", '<'},  {"&gt;", '>'},    {"&quot;", '"'}, {"&apos;", '\''},
        {"&amp;", '&'}, {"&#13;", '\r'}, {"&#10;", '\n'}, {"&#9;", '\t'},
    };
    std::string out;
    out.reserve(static_cast<std::size_t>(v.size));
    const std::string_view s = v.View();
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t amp = s.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(s.substr(i));
            break;
        }
        out.append(s.substr(i, amp - i));
        i = amp;
        const std::string_view rest = s.substr(i);
        bool done = false;
        for (const auto& esc : escapes) {
            if (rest.substr(0, esc.text.size()) == esc.text) {
                out += esc.character;
                i += esc.text.size();
                done = true;
                break;
            }
        }
        if (!done) {
            out += '&';
            ++i;
        }
    }
    return DecodeBytes(out.data(), static_cast<qsizetype>(out.size()), utf8);
}

// Whether every byte is below 0x80, eight at a time.
bool IsAscii(const char* data, qsizetype size)
{
    uint64_t high = 0;
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, data + i, 8);
        high |= word;
    }
    for (; i < size; ++i)
        high |= static_cast<unsigned char>(data[i]);
    return (high & 0x8080808080808080ull) == 0;
}

// The audit lines and passwords: hexadecimal digits read straight from the
// line's bytes, or from the value's text when it is escaped or holds
// characters of more than one byte.
QString UnscrambleValue(int start, const ValueView& v, QStringView key)
{
    if (!v.escaped) {
        // Bytes beyond ASCII read as their characters first, so a bad digit
        // is named as the file shows it.
        if (IsAscii(v.data, v.size))
            return UnscrambleHexLatin1(start, v.data, v.size, key);
    }
    return UnscrambleHex(start, v.Text(), key);
}

// The value trimmed of every character up to the blank.
QString TrimmedText(const ValueView& v)
{
    if (v.escaped) {
        const QString text = v.Text();
        const auto* b = reinterpret_cast<const char16_t*>(text.constData());
        const char16_t* e = b + text.size();
        Trim(b, e);
        return QString(reinterpret_cast<const QChar*>(b), e - b);
    }
    const char* b = v.data;
    const char* e = v.data + v.size;
    Trim(b, e);
    return DecodeBytes(b, e - b, v.utf8);
}

// The older millisecond times in microseconds.
int64_t MicroOfMilli(const XMLElementView& e) { return CheckedMul(e.IntValue, 1000); }

// The entry of an indexed field; nullptr when the index is outside its
// bounds (the element then counts as unknown).
template <typename T, std::size_t N>
T* Entry(FixedArray<T, N>& a, int32_t index)
{
    return FixedArray<T, N>::InRange(index) ? &a[index] : nullptr;
}

// Names of older officials lists had a fixed width: 18 characters of name,
// then the five-digit member number. Only that form is re-spaced.
QString OfficialName(const QString& value)
{
    if (value.size() != 23)
        return value;
    for (qsizetype i = 18; i < 23; ++i)
        if (!IsDigit(value[i]))
            return value;
    return value.left(18) + QStringLiteral("   ") + value.mid(18);
}

template <typename T>
using Handler = void (*)(XMLReader&, T&, const XMLElementView&);

// The handlers of a section by tag, looked up by the tag's bytes in an
// open-addressed table (a handful of tags per section, read at every line).
template <typename T>
class HandlerTable {
public:
    HandlerTable(std::initializer_list<std::pair<QString, Handler<T>>> entries)
    {
        std::size_t size = 16;
        while (size < entries.size() * 4)
            size *= 2;
        slots_.resize(size);
        for (const auto& [tag, handler] : entries) {
            std::string key = tag.toStdString();
            std::size_t i = Hash(key) & (size - 1);
            while (slots_[i].handler)
                i = (i + 1) & (size - 1);
            slots_[i] = Slot{std::move(key), handler};
        }
    }
    Handler<T> Find(const TagView& tag) const
    {
        const std::size_t mask = slots_.size() - 1;
        const std::string_view key = tag.View();
        for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (!slot.handler)
                return nullptr;
            if (slot.tag.size() == key.size() && SameBytes(slot.tag.data(), key.data(), key.size()))
                return slot.handler;
        }
    }

private:
    struct Slot {
        std::string tag;
        Handler<T> handler = nullptr;
    };
    // The size and the bytes at both ends and in the middle: enough to keep
    // the tags of a section apart, read at every line without a loop.
    static std::size_t Hash(std::string_view key)
    {
        const std::size_t n = key.size();
        if (n == 0)
            return 0;
        const auto at = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(key[i])); };
        std::size_t h = n;
        h = h * 131 + at(0);
        h = h * 131 + at(n - 1);
        h = h * 131 + at(n / 2);
        h = h * 131 + at(n > 1 ? n - 2 : 0);
        h *= 0x9E3779B97F4A7C15ull;
        return h ^ (h >> 29);
    }
    std::vector<Slot> slots_;
};

// The common loop of a section: up to its closing tag or the end.
template <typename T>
void ReadSection(XMLReader& reader, const QString& closingTag, const HandlerTable<T>& table, T& target)
{
    while (!reader.XMLAtEnd()) {
        const XMLElementView e = reader.NextElement();
        if (e.Tag == closingTag)
            return;
        if (e.Tag.isEmpty())
            continue;
        if (const Handler<T> h = table.Find(e.Tag))
            h(reader, target, e);
    }
}

// The first element of a load whose number did not fit its field, when that
// was the first error of the load: the load names it in its message.
thread_local QString fieldRefusal;

// The refusal of a number too big for its field, naming the element and its
// line (without a line, as the range check of any other number).
ERangeError FieldRangeError(const QString& element, int32_t line)
{
    if (line <= 0)
        return ERangeError("Range check error");
    const QString message = QStringLiteral("Number too big for its field: <%1> at line %2.").arg(element).arg(line);
    if (CaptureFirstError() && FirstSaveError().isEmpty() && fieldRefusal.isEmpty())
        fieldRefusal = message;
    return ERangeError(message);
}

template <typename E>
ERangeError FieldRangeError(const E& e)
{
    const QString tag = [&] {
        if constexpr (std::is_same_v<E, XMLElementType>)
            return e.Tag;
        else
            return e.Tag.Text();
    }();
    return FieldRangeError(e.Index == 0 ? tag : tag + QString::number(e.Index), e.Line);
}

// The 0-based line of a position in the text.
template <typename Text>
int LineOfPosition(const Text& text, qsizetype position)
{
    int line = 0;
    for (qsizetype i = 0; i < position; ++i)
        if (text[i] == '\n')
            ++line;
    return line;
}

template <typename E>
int32_t Int32In(const E& e)
{
    if (e.IntValue < std::numeric_limits<int32_t>::min() || e.IntValue > std::numeric_limits<int32_t>::max())
        throw FieldRangeError(e);
    return static_cast<int32_t>(e.IntValue);
}

template <typename E>
int8_t Int8In(const E& e)
{
    if (e.IntValue < -128 || e.IntValue > 127)
        throw FieldRangeError(e);
    return static_cast<int8_t>(e.IntValue);
}

template <typename E>
uint16_t WordIn(const E& e)
{
    if (e.IntValue < 0 || e.IntValue > 65535)
        throw FieldRangeError(e);
    return static_cast<uint16_t>(e.IntValue);
}

template <typename E>
uint8_t ByteIn(const E& e)
{
    if (e.IntValue < 0 || e.IntValue > 255)
        throw FieldRangeError(e);
    return static_cast<uint8_t>(e.IntValue);
}

}  // namespace

QString TagView::Text() const { return DecodeBytes(data, size, utf8); }

QString ValueView::Text() const { return escaped ? Unescape(*this, utf8) : DecodeBytes(data, size, utf8); }

// ---------------------------------------------------------------- element values

int32_t Int32Of(const XMLElementType& e) { return Int32In(e); }
int8_t Int8Of(const XMLElementType& e) { return Int8In(e); }
uint16_t WordOf(const XMLElementType& e) { return WordIn(e); }
uint8_t ByteOf(const XMLElementType& e) { return ByteIn(e); }
bool YesOf(const XMLElementType& e) { return e.Value == u"Y"; }

namespace {
int32_t Int32Of(const XMLElementView& e) { return Int32In(e); }
uint16_t WordOf(const XMLElementView& e) { return WordIn(e); }
uint8_t ByteOf(const XMLElementView& e) { return ByteIn(e); }
bool YesOf(const XMLElementView& e) { return e.Value.Is(u"Y"); }
}  // namespace

// ==================================================================== the structural check

// The structural check of a race file (as CheckRaceFileStructure and
// FirstDamagedLine with the race file's rules give it), fed one line at a
// time as the reader reads it: optional declarations, then the root holding
// exactly one Men and one Women section, every container closed in order, one
// element per line. The open containers are views into the reader's buffer.
class RaceFileStructureCheck {
public:
    // False at the first bad line (its 0-based index is kept).
    // limit: the end of the bytes that can be read after the line.
    __attribute__((always_inline)) bool Take(const char* begin, const char* end, const char* limit,
                                             const XMLLineMarks& marks, int index)
    {
        if (damaged_ < 0 && !Good(begin, end, limit, marks))
            damaged_ = index;
        return damaged_ < 0;
    }
    bool Damaged() const { return damaged_ >= 0; }
    // The check of a part of the file that starts inside the root.
    void StartInsideRoot()
    {
        rootOpened_ = true;
        stack_.assign(1, std::string(RootTagBytes));
    }
    // True when every line seen was good and only the root is open.
    bool AtRootLevel() const { return damaged_ < 0 && rootOpened_ && !rootClosed_ && stack_.size() == 1; }
    // Takes the lines of a section just opened as good and closed, as read by
    // another check: true when that section is the one open in the root.
    bool StepOverSection(std::string_view name)
    {
        if (damaged_ >= 0 || stack_.size() != 2 || stack_.back() != name)
            return false;
        stack_.pop_back();
        return true;
    }
    // Raises the check's error; returns normally when the lines seen form a
    // whole race file.
    void Raise() const
    {
        if (damaged_ >= 0)
            RaiseRaceFileError(damaged_);
        if (!rootClosed_ || !stack_.empty() || men_ == 0 || women_ == 0)
            throw EReadError(QStringLiteral("Incomplete race file: missing race or gender sections."));
    }

private:
    // The name [b, e) of a line whose bytes can be read up to limit.
    __attribute__((always_inline)) static bool IsTagName(const char* b, const char* e, const char* limit)
    {
        if (b == e)
            return false;
#ifdef __SSE2__
        // A name of up to 16 bytes with 16 bytes of its line to read: all
        // its bytes at once. (v | 0x20) - 'a' is below 26 for the letters of
        // both cases alone.
        if (e - b <= 16 && limit - b >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
            const __m128i letter = _mm_sub_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
            const __m128i digit = _mm_sub_epi8(v, _mm_set1_epi8('0'));
            const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(25)), letter);
            const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
            const __m128i isUnderscore = _mm_cmpeq_epi8(v, _mm_set1_epi8('_'));
            const unsigned ok = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(isLetter, isDigit), isUnderscore)));
            const unsigned wanted = (1u << (e - b)) - 1;
            return (ok & wanted) == wanted;
        }
#endif
        for (; b < e; ++b)
            if (!TagNameBytes[static_cast<unsigned char>(*b)])
                return false;
        return true;
    }

    static bool Same(const char* b, std::size_t size, std::string_view name)
    {
        return size == name.size() && SameBytes(b, name.data(), size);
    }

    __attribute__((always_inline)) bool Good(const char* b, const char* e, const char* limit, const XMLLineMarks& m)
    {
        // A CR inside an entry would break it into several lines of the
        // file, so such an entry is refused, blank or not. (A line never
        // holds an LF: the lines are cut there.)
        if (m.crs > 0)
            return false;
        // The line comes trimmed.
        if (b == e)
            return true;
        const std::size_t size = static_cast<std::size_t>(e - b);
        if (!rootOpened_ && size >= 5 && std::memcmp(b, "<?xml", 5) == 0 && e[-2] == '?' && e[-1] == '>')
            return true;
        if (rootClosed_)
            return false;
        if (*b != '<')
            return false;
        // The first ">" of the trimmed line is that of the whole line.
        if (!m.gt || m.gt - b < 2)
            return false;
        const char* name = b + 1;
        const std::size_t nameSize = static_cast<std::size_t>(m.gt - name);
        const bool restEmpty = m.gt + 1 == e;

        if (*name == '/') {
            if (!restEmpty || stack_.empty() || !Same(name + 1, nameSize - 1, stack_.back()))
                return false;
            stack_.pop_back();
            if (stack_.empty())
                rootClosed_ = true;
            return true;
        }

        if (!IsTagName(name, m.gt, limit))
            return false;
        if (!rootOpened_) {
            if (!Same(name, nameSize, RootTagBytes) || !restEmpty)
                return false;
            rootOpened_ = true;
            stack_.emplace_back(name, nameSize);
            return true;
        }
        const bool men = Same(name, nameSize, "Men");
        const bool women = Same(name, nameSize, "Women");
        if (stack_.size() == 1) {
            if ((men && ++men_ > 1) || (women && ++women_ > 1))
                return false;
        }
        if (!restEmpty) {
            // "</name>" at the end of the line: its "<" is the last of the
            // line, as a tag name holds none.
            const char* close = e - static_cast<std::ptrdiff_t>(nameSize + 3);
            if (m.lt != close || close <= m.gt || close[1] != '/' || e[-1] != '>' ||
                !SameBytesBefore(name, close + 2, nameSize, limit))
                return false;
            if (men || women || Same(name, nameSize, "Comp"))
                return false;
        } else {
            stack_.emplace_back(name, nameSize);
        }
        return true;
    }

    std::vector<std::string> stack_;
    bool rootOpened_ = false;
    bool rootClosed_ = false;
    int men_ = 0;
    int women_ = 0;
    int damaged_ = -1;
};

// ==================================================================== sources

XMLReader::XMLReader() = default;

XMLReader::XMLReader(QStringList lines) : XMLReader() { UseLines(std::move(lines)); }

XMLReader::~XMLReader() = default;

void XMLReader::UseLines(QStringList lines)
{
    CloseSource();
    // One buffer of UTF-8 for all lines; a line keeps any CR or LF it holds.
    qsizetype total = 0;
    for (const QString& l : lines)
        total += l.size();
    buffer_.reserve(total * 3 + 1);
    table_.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& l : lines) {
        const qsizetype start = buffer_.size();
        buffer_ += l.toUtf8();
        table_.emplace_back(start, buffer_.size() - start);
    }
    filled_ = buffer_.size();
    lineEnds_ = LineEnds::Table;
    utf8_ = true;
}

bool XMLReader::OpenTextFile(const QString& fileName)
{
    try {
        CloseSource();
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        buffer_ = file.readAll();
        filled_ = buffer_.size();
        utf8_ = buffer_.startsWith("\xEF\xBB\xBF");
        firstFileLine_ = true;
        lineEnds_ = LineEnds::TextFile;
        return true;
    }
    LOG_CATCH(Unit, 501)
    return false;
}

void XMLReader::UseRaceFileBytes(QByteArray bytes, bool utf8)
{
    CloseSource();
    buffer_ = std::move(bytes);
    filled_ = buffer_.size();
    utf8_ = utf8;
    lineEnds_ = LineEnds::RaceFile;
    check_ = std::make_unique<RaceFileStructureCheck>();
}

namespace {
// The size of a piece of a race file read at a time.
constexpr qsizetype RacePiece = qsizetype{1} << 20;
// The first piece is smaller: from a file that is not in the system's cache
// it comes off the disk sooner, and the system reads ahead of it while its
// lines are read.
constexpr qsizetype FirstRacePiece = qsizetype{64} << 10;

// The 0-based line of a NUL at nul, lines before the buffer's data, counting
// the line ends from data on.
int LineOfNul(int linesBefore, const char* data, const char* nul)
{
    int line = linesBefore;
    for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\n', nul - p))) != nullptr; ++p)
        ++line;
    return line;
}
}  // namespace

void XMLReader::UseRaceFileStream(std::unique_ptr<QFile> file, QByteArray start)
{
    CloseSource();
    file_ = std::move(file);
    fileDone_ = false;
    lineEnds_ = LineEnds::RaceFile;
    check_ = std::make_unique<RaceFileStructureCheck>();
    buffer_ = std::move(start);
    filled_ = buffer_.size();
    if (const void* nul = std::memchr(buffer_.constData(), 0, static_cast<std::size_t>(filled_))) {
        nulLine_ = LineOfNul(0, buffer_.constData(), static_cast<const char*>(nul));
        stopped_ = true;
    }
}

// Keeps the line begun at position_, reads the next piece behind it and
// looks for a NUL in it.
void XMLReader::ReadPiece()
{
    if (fileDone_ || stopped_)
        return;
    const qsizetype kept = filled_ - position_;
    if (position_ > 0 && kept > 0)
        std::memmove(buffer_.data(), buffer_.constData() + position_, static_cast<std::size_t>(kept));
    position_ = 0;
    filled_ = kept;
    if (buffer_.size() - filled_ < RacePiece / 2)
        buffer_.resize(std::max(buffer_.size() * 2, filled_ + RacePiece));
    const qint64 got = file_->read(buffer_.data() + filled_, buffer_.size() - filled_);
    if (got < 0) {
        readError_ = file_->errorString();
        fileDone_ = stopped_ = true;
        return;
    }
    if (got == 0) {
        fileDone_ = true;
        return;
    }
    const char* fresh = buffer_.constData() + filled_;
    filled_ += got;
    if (const void* nul = std::memchr(fresh, 0, static_cast<std::size_t>(got))) {
        nulLine_ = LineOfNul(line_, buffer_.constData(), static_cast<const char*>(nul));
        stopped_ = true;
    }
}

// After the walk stopped early: the rest of the file is still read for an
// error in reading it and for its first NUL, which come before the damage.
void XMLReader::DrainFile()
{
    if (!file_)
        return;
    int lines = line_ + LineOfNul(0, buffer_.constData() + position_, buffer_.constData() + filled_);
    QByteArray piece(RacePiece, Qt::Uninitialized);
    while (!fileDone_) {
        const qint64 got = file_->read(piece.data(), piece.size());
        if (got < 0) {
            readError_ = file_->errorString();
            break;
        }
        if (got == 0)
            break;
        if (nulLine_ < 0) {
            if (const void* nul = std::memchr(piece.constData(), 0, static_cast<std::size_t>(got)))
                nulLine_ = LineOfNul(lines, piece.constData(), static_cast<const char*>(nul));
            else
                lines = LineOfNul(lines, piece.constData(), piece.constData() + got);
        }
    }
    fileDone_ = true;
}

bool XMLReader::ReadWholeRaceFile(qsizetype minimum)
{
    if (!file_ || lineEnds_ != LineEnds::RaceFile || stopped_ || position_ != 0 || line_ != 0)
        return false;
    const qint64 size = file_->size();
    if (size < minimum)
        return false;
    // Room for the whole file and a piece more, so that the rest is read in
    // one go and its end is seen without growing the buffer.
    buffer_.resize(std::max<qsizetype>(buffer_.size(), static_cast<qsizetype>(size) + RacePiece));
    while (!fileDone_ && !stopped_)
        ReadPiece();
    return !stopped_ && filled_ >= minimum;
}

void XMLReader::RewindWholeRaceFile()
{
    position_ = 0;
    line_ = 0;
    stopped_ = false;
    check_ = std::make_unique<RaceFileStructureCheck>();
    staging_ = XMLReadStaging{};
    refusal_.clear();
    scratch_.reset();
    compHidden_ = false;
    sawFreestylePoints_ = false;
    womenReading_ = nullptr;
}

void XMLReader::CheckRestOfStructure()
{
    if (!check_)
        return;
    const char* b = nullptr;
    const char* e = nullptr;
    XMLLineMarks marks;
    while (NextLine(b, e, marks)) {
    }
    DrainFile();
    if (!readError_.isEmpty())
        throw EReadError(QStringLiteral("Cannot read file \"%1\". %2")
                             .arg(QDir::toNativeSeparators(file_->fileName()), readError_));
    if (nulLine_ >= 0)
        RaiseRaceFileError(nulLine_);
    check_->Raise();
}

void XMLReader::CloseSource()
{
    buffer_.clear();
    table_.clear();
    tableIndex_ = 0;
    position_ = 0;
    filled_ = 0;
    line_ = 0;
    lineEnds_ = LineEnds::Table;
    utf8_ = false;
    firstFileLine_ = false;
    check_.reset();
    file_.reset();
    fileDone_ = true;
    stopped_ = false;
    readError_.clear();
    nulLine_ = -1;
}

// Built into each caller's loop: it runs for every line of the file.
inline __attribute__((always_inline)) bool XMLReader::NextLine(const char*& begin, const char*& end,
                                                               XMLLineMarks& marks)
{
    if (lineEnds_ == LineEnds::Table) {
        if (tableIndex_ >= table_.size())
            return false;
        marks = XMLLineMarks{};
        const auto [start, size] = table_[tableIndex_++];
        begin = buffer_.constData() + start;
        end = begin + size;
        MarkBytes(begin, end, marks);
        Trim(begin, end);
        ++line_;
        return true;
    }
    if (stopped_)
        return false;
    // The buffer is refilled only here, as the next line is asked for: the
    // views of the line before stay valid until then.
    if (position_ >= filled_) {
        ReadPiece();
        if (stopped_ || position_ >= filled_)
            return false;
    }
    const char* b = nullptr;
    const char* e = nullptr;
    const char* last = nullptr;
    for (;;) {
        marks = XMLLineMarks{};
        const char* data = buffer_.constData();
        last = data + filled_;
        b = data + position_;
        e = ScanLine(b, last, marks);
        // A line not ended within the buffer goes on in the next piece.
        if (e < last || fileDone_)
            break;
        ReadPiece();
        if (stopped_) {
            // Reading stopped inside this line: nothing more is walked.
            position_ = filled_;
            return false;
        }
    }
    position_ = e < last ? e - buffer_.constData() + 1 : filled_;
    if (lineEnds_ == LineEnds::RaceFile) {
        // A CR before the LF belongs to the line end, and so does one that
        // ends the file; any other stays.
        if (e > b && e[-1] == '\r' && (e < last || fileDone_)) {
            --e;
            --marks.crs;
        }
    } else {
        if (firstFileLine_ && utf8_)
            b += std::min<qsizetype>(3, e - b);
        firstFileLine_ = false;
        while (e > b && (e[-1] == '\r' || e[-1] == '\n'))
            --e;
    }
    // Trimmed once here for both the check and the element reader; the
    // marks hold for the trimmed line, as blanks are neither "<" nor ">",
    // and its CRs are counted already. The first byte above the blank is
    // never the CR of the line end.
    if (lineEnds_ == LineEnds::RaceFile)
        b = marks.first ? marks.first : e;
    Trim(b, e);
    begin = b;
    end = e;
    if (check_ && !check_->Take(b, e, buffer_.constData() + filled_, marks, line_)) {
        // The rest is walked by nobody: the load fails at this line.
        ++line_;
        stopped_ = true;
        return false;
    }
    ++line_;
    return true;
}

bool XMLReader::XMLAtEnd() const
{
    if (lineEnds_ == LineEnds::Table)
        return tableIndex_ >= table_.size();
    if (stopped_)
        return true;
    if (position_ < filled_)
        return false;
    return fileDone_ || file_->atEnd();
}

// ==================================================================== elements

XMLElementView XMLReader::NextElement()
{
    XMLElementView e;
    try {
        const char* b = nullptr;
        const char* end = nullptr;
        XMLLineMarks m;
        if (!NextLine(b, end, m))
            return e;
        // The line comes trimmed; its marks are those of the trimmed line:
        // blanks are neither "<" nor ">".
        if (!m.lt || (end - b >= 2 && b[0] == '<' && b[1] == '?'))
            return e;

        const char* tagBegin = b + 1;
        const char* tagEnd = m.gt && m.gt - b > 1 ? m.gt : tagBegin;
        int32_t index = 0;
        if (tagEnd - tagBegin > 1 && !IsDigit(*tagBegin)) {
            const char* d = tagEnd;
            while (d > tagBegin && IsDigit(d[-1]))
                --d;
            if (d < tagEnd) {
                int64_t n = 0;
                for (const char* c = d; c < tagEnd; ++c) {
                    n = n * 10 + (*c - '0');
                    if (n > std::numeric_limits<int32_t>::max())
                        throw FieldRangeError(DecodeBytes(tagBegin, tagEnd - tagBegin, utf8_), line_);
                }
                index = static_cast<int32_t>(n);
                tagEnd = d;
            }
        }
        if (tagEnd == tagBegin)
            tagBegin = tagEnd = nullptr;

        const char* valueBegin = nullptr;
        qsizetype valueSize = 0;
        if (m.gt && m.lt > m.gt) {
            valueBegin = m.gt + 1;
            valueSize = m.lt - valueBegin;
        }

        e.Tag.data = tagBegin;
        e.Tag.size = tagEnd - tagBegin;
        e.Tag.utf8 = utf8_;
        e.Index = index;
        e.Value.data = valueBegin;
        e.Value.size = valueSize;
        e.Value.utf8 = utf8_;
        e.Value.escaped = m.amp && valueSize > 0 && std::memchr(valueBegin, '&', static_cast<std::size_t>(valueSize));
        if (e.Value.escaped) {
            const QString text = e.Value.Text();
            const auto* t = reinterpret_cast<const char16_t*>(text.constData());
            e.IntValue = WholeNumber(t, t + text.size());
        } else {
            e.IntValue = WholeNumber(valueBegin, valueBegin + valueSize);
        }
        e.Line = line_;
        return e;
    }
    LOG_CATCH(Unit, 502)
    // Every path returns e itself, so the view is built where the caller
    // keeps it (a copy of it just written is a stall on every line).
    e = XMLElementView{};
    return e;
}

XMLElementType XMLReader::XMLReadElement()
{
    XMLElementType e;
    try {
        const XMLElementView v = NextElement();
        if (v.Line == 0)
            return e;
        e.Tag = v.Tag.Text();
        e.Index = v.Index;
        e.Value = v.Value.Text();
        e.IntValue = v.IntValue;
        e.Line = v.Line;
        return e;
    }
    LOG_CATCH(Unit, 502)
    return XMLElementType{};
}

// ==================================================================== small sections

void XMLReader::XMLReadOfficial(const QString& containerName, OfficialType& official)
{
    try {
        const QString closing = QLatin1Char('/') + containerName;
        while (!XMLAtEnd()) {
            const XMLElementView e = NextElement();
            if (e.Tag == closing)
                break;
            if (e.Tag == u"Name")
                official.Name = OfficialName(e.Value);
            else if (e.Tag == u"USSANum")
                official.USSANum = e.Value;
        }
    }
    LOG_CATCH(Unit, 511)
}

void XMLReader::XMLReadACAOfficial(ACAOfficialType& official)
{
    try {
        while (!XMLAtEnd()) {
            const XMLElementView e = NextElement();
            if (e.Tag == u"/ACAOfficial")
                break;
            if (e.Tag == u"Role")
                official.Role = e.Value;
            else if (e.Tag == u"Last")
                official.Last = e.Value;
            else if (e.Tag == u"First")
                official.First = e.Value;
            else if (e.Tag == u"Nation")
                official.Nation = e.Value;
            else if (e.Tag == u"ACANum")
                official.ACANum = e.Value;
        }
    }
    LOG_CATCH(Unit, 521)
}

// ==================================================================== a run

void XMLReader::XMLReadRunTime(const QString& containerName, TimeType& run)
{
    try {
        using R = TimeType;
        using E = XMLElementView;
        static const HandlerTable<R> table = {
            {QStringLiteral("Status"), [](XMLReader&, R& r, const E& e) { r.Status = Int32Of(e); }},
            {QStringLiteral("MicroStart"), [](XMLReader&, R& r, const E& e) { r.MicroStart = e.IntValue; }},
            {QStringLiteral("MicroFinish"), [](XMLReader&, R& r, const E& e) { r.MicroFinish = e.IntValue; }},
            {QStringLiteral("MicroInterval"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.MicroInterval, e.Index))
                     *p = e.IntValue;
             }},
            {QStringLiteral("MicroStartOfSpeed"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.MicroStartOfSpeed, e.Index))
                     *p = e.IntValue;
             }},
            {QStringLiteral("MicroEndOfSpeed"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.MicroEndOfSpeed, e.Index))
                     *p = e.IntValue;
             }},
            // Older files: milliseconds. Whichever of the two forms comes
            // later wins.
            {QStringLiteral("Start"), [](XMLReader&, R& r, const E& e) { r.MicroStart = MicroOfMilli(e); }},
            {QStringLiteral("Finish"), [](XMLReader&, R& r, const E& e) { r.MicroFinish = MicroOfMilli(e); }},
            {QStringLiteral("Interval"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.MicroInterval, e.Index))
                     *p = MicroOfMilli(e);
             }},
            {QStringLiteral("StartOfSpeed"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.MicroStartOfSpeed, e.Index))
                     *p = MicroOfMilli(e);
             }},
            {QStringLiteral("EndOfSpeed"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.MicroEndOfSpeed, e.Index))
                     *p = MicroOfMilli(e);
             }},
            {QStringLiteral("GateNumber"), [](XMLReader&, R& r, const E& e) { r.GateNumber = Int32Of(e); }},
            {QStringLiteral("DSQRule"), [](XMLReader&, R& r, const E& e) { r.DSQRule = e.Value; }},
            {QStringLiteral("DSQGateJudge"), [](XMLReader&, R& r, const E& e) { r.DSQGateJudge = e.Value; }},
            {QStringLiteral("DSQNote"), [](XMLReader&, R& r, const E& e) { r.DSQNote = e.Value; }},
            {QStringLiteral("SystemStart"), [](XMLReader&, R& r, const E& e) { r.SystemStart = Int32Of(e); }},
            {QStringLiteral("StartSequence"), [](XMLReader&, R& r, const E& e) { r.StartSequence = Int32Of(e); }},
            {QStringLiteral("FinishSequence"), [](XMLReader&, R& r, const E& e) { r.FinishSequence = Int32Of(e); }},
            {QStringLiteral("AssStart"), [](XMLReader&, R& r, const E& e) { r.AssStart = Int32Of(e); }},
            {QStringLiteral("Alt1Start"), [](XMLReader&, R& r, const E& e) { r.Alt1Start = e.IntValue; }},
            {QStringLiteral("Alt1Fini"), [](XMLReader&, R& r, const E& e) { r.Alt1Fini = e.IntValue; }},
            {QStringLiteral("Alt1Elapsed"), [](XMLReader&, R& r, const E& e) { r.Alt1Elapsed = e.IntValue; }},
            {QStringLiteral("Alt2Start"), [](XMLReader&, R& r, const E& e) { r.Alt2Start = e.IntValue; }},
            {QStringLiteral("Alt2Fini"), [](XMLReader&, R& r, const E& e) { r.Alt2Fini = e.IntValue; }},
            {QStringLiteral("Alt2Elapsed"), [](XMLReader&, R& r, const E& e) { r.Alt2Elapsed = e.IntValue; }},
            {QStringLiteral("Audit"),
             [](XMLReader& x, R& r, const E& e) {
                 if (auto* p = Entry(r.Audit, e.Index))
                     *p = UnscrambleValue(e.Index, e.Value, x.ReadScramblerKey());
             }},
            {QStringLiteral("TeleGate"), [](XMLReader&, R& r, const E& e) { r.TeleGate = Int32Of(e); }},
            {QStringLiteral("TeleJump"), [](XMLReader&, R& r, const E& e) { r.TeleJump = Int32Of(e); }},
        };
        ReadSection(*this, QLatin1Char('/') + containerName, table, run);
    }
    LOG_CATCH(Unit, 531)
}

// ==================================================================== header

void XMLReader::XMLReadHeader(HeaderDataType& header)
{
    try {
        using R = HeaderDataType;
        using E = XMLElementView;
        // Older spellings of the national governing body.
        static const HandlerTable<R> table = {
            {QStringLiteral("Country"), [](XMLReader&, R& r, const E& e) { r.Country = e.Value; }},
            {QStringLiteral("GoverningBody"),
             [](XMLReader&, R& r, const E& e) {
                 if (e.Value == u"U.S. SKI AND SNOWBOARD ASSOCIATION" || e.Value == u"U.S. SKI & AND SNOWBOARD")
                     r.GoverningBody = QStringLiteral("U.S. SKI & SNOWBOARD");
                 else
                     r.GoverningBody = e.Value;
             }},
            {QStringLiteral("LGB"),
             [](XMLReader&, R& r, const E& e) {
                 r.LGB = e.Value == u"USSA" ? QStringLiteral("NAT") : e.Value;
             }},
            {QStringLiteral("ClubName"), [](XMLReader&, R& r, const E& e) { r.ClubName = e.Value; }},
            {QStringLiteral("SkiAreaName"), [](XMLReader&, R& r, const E& e) { r.SkiAreaName = e.Value; }},
            {QStringLiteral("Division"), [](XMLReader&, R& r, const E& e) { r.Division = e.Value; }},
            {QStringLiteral("State"), [](XMLReader&, R& r, const E& e) { r.State = e.Value; }},
            {QStringLiteral("TimingEquipment"), [](XMLReader&, R& r, const E& e) { r.TimingEquipment = e.Value; }},
            {QStringLiteral("RaceName"), [](XMLReader&, R& r, const E& e) { r.RaceName = e.Value; }},
            {QStringLiteral("USSARaceCode"), [](XMLReader&, R& r, const E& e) { r.USSARaceCode = e.Value; }},
            {QStringLiteral("USSARaceCodeF"), [](XMLReader&, R& r, const E& e) { r.USSARaceCodeF = e.Value; }},
            {QStringLiteral("NumIntervals"), [](XMLReader&, R& r, const E& e) { r.NumIntervals = Int32Of(e); }},
            {QStringLiteral("STNumSTs"), [](XMLReader&, R& r, const E& e) { r.STData.STNumSTs = Int32Of(e); }},
            {QStringLiteral("STLength"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.STData.STLength, e.Index))
                     *p = Int32Of(e);
             }},
            {QStringLiteral("STDistanceUnits"),
             [](XMLReader&, R& r, const E& e) { r.STData.STDistanceUnits = Int32Of(e); }},
            {QStringLiteral("STDescription"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.STData.STDescription, e.Index))
                     *p = e.Value;
             }},
            {QStringLiteral("STSpeedUnits"), [](XMLReader&, R& r, const E& e) { r.STData.STSpeedUnits = Int32Of(e); }},
            {QStringLiteral("STMinTime"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.STData.STMinTime, e.Index))
                     *p = Int32Of(e);
             }},
            {QStringLiteral("STMinSpeed"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.STData.STMinSpeed, e.Index))
                     *p = Int32Of(e);
             }},
            {QStringLiteral("STMaxSpeed"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.STData.STMaxSpeed, e.Index))
                     *p = Int32Of(e);
             }},
            {QStringLiteral("RaceDate"),
             [](XMLReader&, R& r, const E& e) { r.RaceDate = static_cast<double>(e.IntValue); }},
            {QStringLiteral("RaceType"), [](XMLReader&, R& r, const E& e) { r.RaceType = Int32Of(e); }},
            {QStringLiteral("RaceLevel"),
             [](XMLReader&, R& r, const E& e) {
                 if (!e.Value.isEmpty())
                     r.RaceLevel = e.Value.Text()[0];
             }},
            {QStringLiteral("RaceFee"), [](XMLReader&, R& r, const E& e) { r.RaceFee = Int32Of(e); }},
            {QStringLiteral("RaceLocation"), [](XMLReader&, R& r, const E& e) { r.RaceLocation = e.Value; }},
            {QStringLiteral("StartElev"), [](XMLReader&, R& r, const E& e) { r.StartElev = Int32Of(e); }},
            {QStringLiteral("FinishElev"), [](XMLReader&, R& r, const E& e) { r.FinishElev = Int32Of(e); }},
            {QStringLiteral("CrsLength"), [](XMLReader&, R& r, const E& e) { r.CrsLength = Int32Of(e); }},
            {QStringLiteral("SCRaceLocation"), [](XMLReader&, R& r, const E& e) { r.SCRaceLocation = e.Value; }},
            {QStringLiteral("SCStartElev"), [](XMLReader&, R& r, const E& e) { r.SCStartElev = Int32Of(e); }},
            {QStringLiteral("SCFinishElev"), [](XMLReader&, R& r, const E& e) { r.SCFinishElev = Int32Of(e); }},
            {QStringLiteral("SCCrsLength"), [](XMLReader&, R& r, const E& e) { r.SCCrsLength = Int32Of(e); }},
            {QStringLiteral("SCEventOne"), [](XMLReader&, R& r, const E& e) { r.SCEventOne = e.Value; }},
            {QStringLiteral("SCEventTwo"), [](XMLReader&, R& r, const E& e) { r.SCEventTwo = e.Value; }},
            {QStringLiteral("Weather"), [](XMLReader&, R& r, const E& e) { r.Weather = e.Value; }},
            {QStringLiteral("Snow"), [](XMLReader&, R& r, const E& e) { r.Snow = e.Value; }},
            {QStringLiteral("StartTemp"), [](XMLReader&, R& r, const E& e) { r.StartTemp = Int32Of(e); }},
            {QStringLiteral("FinishTemp"), [](XMLReader&, R& r, const E& e) { r.FinishTemp = Int32Of(e); }},
            {QStringLiteral("NumRuns"), [](XMLReader&, R& r, const E& e) { r.NumRuns = Int32Of(e); }},
            {QStringLiteral("FisRaceCode"), [](XMLReader&, R& r, const E& e) { r.FisRaceCode = e.Value; }},
            {QStringLiteral("NumInTopSeed"), [](XMLReader&, R& r, const E& e) { r.NumInTopSeed = Int32Of(e); }},
            {QStringLiteral("NumToReverse"), [](XMLReader&, R& r, const E& e) { r.NumToReverse = Int32Of(e); }},
            {QStringLiteral("ScoredRace"), [](XMLReader&, R& r, const E& e) { r.ScoredRace = YesOf(e); }},
            {QStringLiteral("USSAAppPenalty"), [](XMLReader&, R& r, const E& e) { r.USSAAppPenalty = Int32Of(e); }},
            {QStringLiteral("FISAppPenalty"), [](XMLReader&, R& r, const E& e) { r.FISAppPenalty = Int32Of(e); }},
            {QStringLiteral("NumQual2ndRun"), [](XMLReader&, R& r, const E& e) { r.NumQual2ndRun = Int32Of(e); }},
            {QStringLiteral("Snowboard"), [](XMLReader&, R& r, const E& e) { r.Snowboard = YesOf(e); }},
            {QStringLiteral("SnowboardLevel"), [](XMLReader&, R& r, const E& e) { r.SnowboardLevel = Int32Of(e); }},
            {QStringLiteral("SnowboardOverwritePtsRange"),
             [](XMLReader&, R& r, const E& e) { r.SnowboardOverwritePtsRange = YesOf(e); }},
            {QStringLiteral("SnowboardOverwriteMaxPts"),
             [](XMLReader&, R& r, const E& e) { r.SnowboardOverwriteMaxPts = Int32Of(e); }},
            {QStringLiteral("SnowboardOverwriteMinPts"),
             [](XMLReader&, R& r, const E& e) { r.SnowboardOverwriteMinPts = Int32Of(e); }},
            {QStringLiteral("SnowboardRounds"), [](XMLReader&, R& r, const E& e) { r.SnowboardRounds = Int32Of(e); }},
            {QStringLiteral("SnowboardCurrentRound"),
             [](XMLReader&, R& r, const E& e) { r.SnowboardCurrentRound = Int32Of(e); }},
            {QStringLiteral("SnowboardNumJudges"),
             [](XMLReader&, R& r, const E& e) { r.SnowboardNumJudges = Int32Of(e); }},
            {QStringLiteral("SnowboardNumBest"), [](XMLReader&, R& r, const E& e) { r.SnowboardNumBest = Int32Of(e); }},
            {QStringLiteral("SnowboardBestOf"), [](XMLReader&, R& r, const E& e) { r.SnowboardBestOf = Int32Of(e); }},
            // HalfP, SlopeS, BigAir and BoarderX are derived from the header
            // when it is written; they are not read back.
            {QStringLiteral("HalfPJudge"),
             [](XMLReader& x, R& r, const E& e) {
                 if (auto* p = Entry(r.HalfPJudge, e.Index))
                     x.XMLReadOfficial(QStringLiteral("HalfPJudge"), *p);
             }},
            {QStringLiteral("HalfPJudgeFunction"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.HalfPJudgeFunction, e.Index))
                     *p = e.Value;
             }},
            {QStringLiteral("HalfPHeadJudge"),
             [](XMLReader& x, R& r, const E&) { x.XMLReadOfficial(QStringLiteral("HalfPHeadJudge"), r.HalfPHeadJudge); }},
            {QStringLiteral("HalfPInclination"), [](XMLReader&, R& r, const E& e) { r.HalfPInclination = Int32Of(e); }},
            {QStringLiteral("HalfPLength"), [](XMLReader&, R& r, const E& e) { r.HalfPLength = Int32Of(e); }},
            {QStringLiteral("HalfPWidth"), [](XMLReader&, R& r, const E& e) { r.HalfPWidth = Int32Of(e); }},
            {QStringLiteral("HalfPAverage"), [](XMLReader&, R& r, const E& e) { r.HalfPAverage = YesOf(e); }},
            {QStringLiteral("TTR"), [](XMLReader&, R& r, const E& e) { r.TTR = YesOf(e); }},
            {QStringLiteral("SwapSnowboardFreeski"),
             [](XMLReader&, R& r, const E& e) { r.SwapSnowboardFreeski = YesOf(e); }},
            {QStringLiteral("BXBest"), [](XMLReader&, R& r, const E& e) { r.BXBest = YesOf(e); }},
            {QStringLiteral("HalfPDropHiLow"), [](XMLReader&, R& r, const E& e) { r.HalfPDropHiLow = YesOf(e); }},
            {QStringLiteral("SSJumps"), [](XMLReader&, R& r, const E& e) { r.SSJumps = Int32Of(e); }},
            {QStringLiteral("SSOptionsTable"), [](XMLReader&, R& r, const E& e) { r.SSOptionsTable = e.Value; }},
            {QStringLiteral("SSRails"), [](XMLReader&, R& r, const E& e) { r.SSRails = Int32Of(e); }},
            {QStringLiteral("SSOPtionsRail"), [](XMLReader&, R& r, const E& e) { r.SSOPtionsRail = Int32Of(e); }},
            {QStringLiteral("SSRailOne"), [](XMLReader&, R& r, const E& e) { r.SSRailOne = Int32Of(e); }},
            {QStringLiteral("SSRailTwo"), [](XMLReader&, R& r, const E& e) { r.SSRailTwo = Int32Of(e); }},
            {QStringLiteral("SSRailThree"), [](XMLReader&, R& r, const E& e) { r.SSRailThree = Int32Of(e); }},
            {QStringLiteral("BXNumberInHeat"), [](XMLReader&, R& r, const E& e) { r.BXNumberInHeat = Int32Of(e); }},
            {QStringLiteral("BXNumberAdvance"), [](XMLReader&, R& r, const E& e) { r.BXNumberAdvance = Int32Of(e); }},
            {QStringLiteral("BXConsolationHeat"),
             [](XMLReader&, R& r, const E& e) { r.BXConsolationHeat = YesOf(e); }},
            {QStringLiteral("XC"), [](XMLReader&, R& r, const E& e) { r.XC = YesOf(e); }},
            {QStringLiteral("XCRaceType"), [](XMLReader&, R& r, const E& e) { r.XCRaceType = Int32Of(e); }},
            {QStringLiteral("XCHD"), [](XMLReader&, R& r, const E& e) { r.XCHD = Int32Of(e); }},
            {QStringLiteral("XCMC"), [](XMLReader&, R& r, const E& e) { r.XCMC = Int32Of(e); }},
            {QStringLiteral("XCTC"), [](XMLReader&, R& r, const E& e) { r.XCTC = Int32Of(e); }},
            {QStringLiteral("XCJury"),
             [](XMLReader& x, R& r, const E& e) {
                 if (auto* p = Entry(r.XCJury, e.Index))
                     x.XMLReadOfficial(QStringLiteral("XCJury"), *p);
             }},
            {QStringLiteral("XCClassic"), [](XMLReader&, R& r, const E& e) { r.XCClassic = YesOf(e); }},
            {QStringLiteral("XCDistance"), [](XMLReader&, R& r, const E& e) { r.XCDistance = e.Value; }},
            {QStringLiteral("Masters"), [](XMLReader&, R& r, const E& e) { r.Masters = YesOf(e); }},
            {QStringLiteral("Freestyle"), [](XMLReader&, R& r, const E& e) { r.Freestyle = YesOf(e); }},
            {QStringLiteral("ExtraLineForReport"),
             [](XMLReader&, R& r, const E& e) { r.ExtraLineForReport = e.Value; }},
            {QStringLiteral("PGSHowQualify"), [](XMLReader&, R& r, const E& e) { r.PGSHowQualify = Int32Of(e); }},
            {QStringLiteral("PGSNumQualify"), [](XMLReader&, R& r, const E& e) { r.PGSNumQualify = Int32Of(e); }},
            {QStringLiteral("PGSPSL"), [](XMLReader&, R& r, const E& e) { r.PGSPSL = Int32Of(e); }},
            {QStringLiteral("USCSAEvent"), [](XMLReader&, R& r, const E& e) { r.USCSAEvent = YesOf(e); }},
            {QStringLiteral("USCSARaceCode"), [](XMLReader&, R& r, const E& e) { r.USCSARaceCode = e.Value; }},
            {QStringLiteral("USCSARaceType"), [](XMLReader&, R& r, const E& e) { r.USCSARaceType = e.Value; }},
            // A setting of the timing log's serial output window, applied
            // only once the whole file was read.
            {QStringLiteral("USCSAVideoOutput"),
             [](XMLReader& x, R&, const E& e) {
                 x.Staging().USCSAVideoOutput = YesOf(e);
                 x.Staging().USCSAVideoOutputRead = true;
             }},
            {QStringLiteral("TelemarkEvent"), [](XMLReader&, R& r, const E& e) { r.TelemarkEvent = YesOf(e); }},
            {QStringLiteral("ParaEvent"), [](XMLReader&, R& r, const E& e) { r.ParaEvent = YesOf(e); }},
            {QStringLiteral("Graphic1Name"), [](XMLReader&, R& r, const E& e) { r.GraphicName[1] = e.Value; }},
            {QStringLiteral("Graphic2Name"), [](XMLReader&, R& r, const E& e) { r.GraphicName[2] = e.Value; }},
            {QStringLiteral("Graphic3Name"), [](XMLReader&, R& r, const E& e) { r.GraphicName[3] = e.Value; }},
            {QStringLiteral("Graphic1Checked"), [](XMLReader&, R& r, const E& e) { r.GraphicChecked[1] = YesOf(e); }},
            {QStringLiteral("Graphic2Checked"), [](XMLReader&, R& r, const E& e) { r.GraphicChecked[2] = YesOf(e); }},
            {QStringLiteral("Graphic3Checked"), [](XMLReader&, R& r, const E& e) { r.GraphicChecked[3] = YesOf(e); }},
            {QStringLiteral("ACAOfficial"),
             [](XMLReader& x, R& r, const E&) {
                 if (r.NumACAOfficials < MaxACAOfficials) {
                     ++r.NumACAOfficials;
                     r.ACAOfficial[r.NumACAOfficials] = ACAOfficialType{};
                     x.XMLReadACAOfficial(r.ACAOfficial[r.NumACAOfficials]);
                 } else {
                     ACAOfficialType ignored;
                     x.XMLReadACAOfficial(ignored);
                 }
             }},
        };
        // The count is that of the containers read, so reading a header
        // again never piles the same officials up twice.
        header.NumACAOfficials = 0;
        ReadSection(*this, QStringLiteral("/Header"), table, header);
    }
    LOG_CATCH(Unit, 541)
}

// ==================================================================== officials and runs

void XMLReader::XMLReadOfficials(OfficialsDataType& officials)
{
    try {
        using R = OfficialsDataType;
        using E = XMLElementView;
        static const HandlerTable<R> table = {
            {QStringLiteral("TD"), [](XMLReader& x, R& r, const E&) { x.XMLReadOfficial(QStringLiteral("TD"), r.TD); }},
            {QStringLiteral("TDFISNumber"), [](XMLReader&, R& r, const E& e) { r.TDFISNumber = e.Value; }},
            {QStringLiteral("Ref"),
             [](XMLReader& x, R& r, const E&) { x.XMLReadOfficial(QStringLiteral("Ref"), r.Ref); }},
            {QStringLiteral("AsstRef"),
             [](XMLReader& x, R& r, const E&) { x.XMLReadOfficial(QStringLiteral("AsstRef"), r.AsstRef); }},
            {QStringLiteral("ChiefOfRace"),
             [](XMLReader& x, R& r, const E&) { x.XMLReadOfficial(QStringLiteral("ChiefOfRace"), r.ChiefOfRace); }},
            {QStringLiteral("ChiefOfCrs"),
             [](XMLReader& x, R& r, const E&) { x.XMLReadOfficial(QStringLiteral("ChiefOfCrs"), r.ChiefOfCrs); }},
            {QStringLiteral("StartRef"),
             [](XMLReader& x, R& r, const E&) { x.XMLReadOfficial(QStringLiteral("StartRef"), r.StartRef); }},
            {QStringLiteral("FinishRef"),
             [](XMLReader& x, R& r, const E&) { x.XMLReadOfficial(QStringLiteral("FinishRef"), r.FinishRef); }},
            {QStringLiteral("RaceAdmin"),
             [](XMLReader& x, R& r, const E&) { x.XMLReadOfficial(QStringLiteral("RaceAdmin"), r.RaceAdmin); }},
            {QStringLiteral("ChiefOfTC"),
             [](XMLReader& x, R& r, const E&) { x.XMLReadOfficial(QStringLiteral("ChiefOfTC"), r.ChiefOfTC); }},
            {QStringLiteral("PacketAssembler"),
             [](XMLReader& x, R& r, const E&) {
                 x.XMLReadOfficial(QStringLiteral("PacketAssembler"), r.PacketAssembler);
             }},
            {QStringLiteral("CrsSetter"),
             [](XMLReader& x, R& r, const E& e) {
                 if (auto* p = Entry(r.CrsSetter, e.Index))
                     x.XMLReadOfficial(QStringLiteral("CrsSetter"), *p);
             }},
            {QStringLiteral("PacketAssemblerPhone"),
             [](XMLReader&, R& r, const E& e) { r.PacketAssemblerPhone = e.Value; }},
        };
        ReadSection(*this, QStringLiteral("/Officials"), table, officials);
    }
    LOG_CATCH(Unit, 551)
}

void XMLReader::XMLReadRunData(RunDataType& run)
{
    try {
        using R = RunDataType;
        using E = XMLElementView;
        static const HandlerTable<R> table = {
            {QStringLiteral("Forunner"),
             [](XMLReader& x, R& r, const E& e) {
                 if (auto* p = Entry(r.Forunner, e.Index))
                     x.XMLReadOfficial(QStringLiteral("Forunner"), *p);
             }},
            {QStringLiteral("ForunnerTimes"),
             [](XMLReader& x, R& r, const E& e) {
                 if (auto* p = Entry(r.ForunnerTimes, e.Index))
                     x.XMLReadRunTime(QStringLiteral("ForunnerTimes"), *p);
             }},
            {QStringLiteral("Homologation"), [](XMLReader&, R& r, const E& e) { r.Homologation = e.Value; }},
            // Whole seconds since midnight back to a fraction of the day.
            {QStringLiteral("StartTime"),
             [](XMLReader&, R& r, const E& e) { r.StartTime = static_cast<double>(e.IntValue) / 86400.0; }},
            {QStringLiteral("NumGates"), [](XMLReader&, R& r, const E& e) { r.NumGates = Int32Of(e); }},
            {QStringLiteral("NumDirChanges"), [](XMLReader&, R& r, const E& e) { r.NumDirChanges = Int32Of(e); }},
            {QStringLiteral("MinimumTime"), [](XMLReader&, R& r, const E& e) { r.MinimumTime = Int32Of(e); }},
            {QStringLiteral("IntervalMinTime"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.IntervalMinTime, e.Index))
                     *p = Int32Of(e);
             }},
            {QStringLiteral("RefereeNote"), [](XMLReader&, R& r, const E& e) { r.RefereeNote = e.Value; }},
            {QStringLiteral("RefereePublished"), [](XMLReader&, R& r, const E& e) { r.RefereePublished = e.Value; }},
            {QStringLiteral("RefereeDeadline"), [](XMLReader&, R& r, const E& e) { r.RefereeDeadline = e.Value; }},
        };
        ReadSection(*this, QStringLiteral("/RunData"), table, run);
    }
    LOG_CATCH(Unit, 561)
}

// ==================================================================== live results, FIS Live, notes, EET

void XMLReader::XMLReadRTData(RTDataType& rt)
{
    try {
        using R = RTDataType;
        using E = XMLElementView;
        static const HandlerTable<R> table = {
            {QStringLiteral("RTCountry"), [](XMLReader&, R& r, const E& e) { r.RTCountry = e.Value; }},
            {QStringLiteral("RTState"), [](XMLReader&, R& r, const E& e) { r.RTState = e.Value; }},
            {QStringLiteral("RTResort"), [](XMLReader&, R& r, const E& e) { r.RTResort = e.Value; }},
            {QStringLiteral("RTRaceName"), [](XMLReader&, R& r, const E& e) { r.RTRaceName = e.Value; }},
            {QStringLiteral("RTUserID"), [](XMLReader&, R& r, const E& e) { r.RTUserID = e.Value; }},
            // The file holds one asterisk per character of the password, never
            // the password; what comes back is that row of asterisks.
            {QStringLiteral("RTPassword"), [](XMLReader&, R& r, const E& e) { r.RTPassword = e.Value; }},
            {QStringLiteral("RTRaceType"), [](XMLReader&, R& r, const E& e) { r.RTRaceType = e.Value; }},
            {QStringLiteral("RTSex"), [](XMLReader&, R& r, const E& e) { r.RTSex = e.Value; }},
            {QStringLiteral("RTDate"),
             [](XMLReader&, R& r, const E& e) { r.RTDate = static_cast<double>(e.IntValue); }},
            {QStringLiteral("RTTime"),
             [](XMLReader&, R& r, const E& e) { r.RTTime = static_cast<double>(e.IntValue) / 86400.0; }},
            {QStringLiteral("RTRaceKey"), [](XMLReader&, R& r, const E& e) { r.RTRaceKey = e.Value; }},
            {QStringLiteral("RTRaceID"), [](XMLReader&, R& r, const E& e) { r.RTRaceID = Int32Of(e); }},
            {QStringLiteral("RTLocationLogo"), [](XMLReader&, R& r, const E& e) { r.RTLocationLogo = e.Value; }},
            {QStringLiteral("RTRaceLogo"), [](XMLReader&, R& r, const E& e) { r.RTRaceLogo = e.Value; }},
            {QStringLiteral("RTDontSend"), [](XMLReader&, R& r, const E&) { r.RTDontSend = true; }},
            {QStringLiteral("RTDisableChatter"), [](XMLReader&, R& r, const E&) { r.RTDisableChatter = true; }},
            {QStringLiteral("RTHideTimes"), [](XMLReader&, R& r, const E& e) { r.RTHideTimes = Int32Of(e); }},
        };
        ReadSection(*this, QStringLiteral("/RTData"), table, rt);
        // A registration without a valid key cannot be used.
        if (!QVValidRaceKey(rt.RTRaceKey)) {
            rt.RTRaceID = 0;
            rt.RTRaceKey.clear();
        }
    }
    LOG_CATCH(Unit, 571)
}

void XMLReader::XMLReadFISLiveData(FISLiveDataType& fisLive)
{
    try {
        while (!XMLAtEnd()) {
            const XMLElementView e = NextElement();
            if (e.Tag == u"/FISLiveData")
                break;
            if (e.Tag == u"FISLiveSending")
                fisLive.FISLiveSending = true;
            else if (e.Tag == u"FISLiveWhoRegistered")
                fisLive.FISLiveWhoRegistered = Int32Of(e);
            else if (e.Tag == u"FISLivePassword")  // older files: as typed
                fisLive.FISLivePassword = e.Value;
            else if (e.Tag == u"FISLivePasswordX")
                fisLive.FISLivePassword = UnscrambleValue(1, e.Value, ReadScramblerKey());
        }
    }
    LOG_CATCH(Unit, 581)
}

void XMLReader::XMLReadNotes(NotesType& notes)
{
    try {
        while (!XMLAtEnd()) {
            const XMLElementView e = NextElement();
            if (e.Tag == u"/Notes")
                break;
            if (e.Tag == u"CurrentPage") {
                notes.CurrentPage = Int32Of(e);
            } else if (e.Tag == u"Page") {
                if (auto* p = Entry(notes.Page, e.Index)) {
                    QString page = e.Value;
                    *p = page.replace(QLatin1Char('|'), QStringLiteral("\r\n"));
                }
            }
        }
    }
    LOG_CATCH(Unit, 591)
}

void XMLReader::XMLReadEETData(EETDataType& eet)
{
    try {
        while (!XMLAtEnd()) {
            const XMLElementView e = NextElement();
            if (e.Tag == u"/EETData")
                break;
            if (e.Tag == u"NumEETs")
                eet.NumEETs = Int32Of(e);
            else if (e.Tag == u"EETrun")
                eet.EETrun = Int32Of(e);
            else if (e.Tag == u"SourceNum")
                eet.SourceNum = Int32Of(e);
            else if (e.Tag == u"InputData")
                eet.InputData = Int32Of(e);
            else if (e.Tag == u"EETType")
                eet.EETType = Int32Of(e);
            else if (e.Tag == u"GoodComp") {
                if (auto* p = Entry(eet.GoodComp, e.Index))
                    *p = e.Value;
            } else if (e.Tag == u"EETComp") {
                if (auto* p = Entry(eet.EETComp, e.Index))
                    *p = e.Value;
            }
        }
    }
    LOG_CATCH(Unit, 601)
}

// ==================================================================== F-factors

void FillMissingAlpineCombinedFactors(FFactorsDataType& factors)
{
    if (factors.FNumber[5] == 0)
        factors.FNumber[5] = 1000;
    if (factors.USSAMaxSeed[5] == 0)
        factors.USSAMaxSeed[5] = 990;
    if (factors.FISMaxSeed[5] == 0)
        factors.FISMaxSeed[5] = 990;
}

void XMLReader::XMLReadFFactors(FFactorsDataType& factors)
{
    try {
        using R = FFactorsDataType;
        using E = XMLElementView;
        static const HandlerTable<R> table = {
            {QStringLiteral("FNumber"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.FNumber, e.Index))
                     *p = Int32Of(e);
             }},
            {QStringLiteral("USSAMaxSeed"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.USSAMaxSeed, e.Index))
                     *p = Int32Of(e);
             }},
            {QStringLiteral("FISMaxSeed"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.FISMaxSeed, e.Index))
                     *p = Int32Of(e);
             }},
            // The penalty category adders are no longer taken from files.
            {QStringLiteral("CategoryAdder"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.CategoryAdder, e.Index))
                     *p = 0;
             }},
            {QStringLiteral("SeedListUsed"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.SeedListUsed, e.Index))
                     *p = e.Value;
             }},
            {QStringLiteral("XCSeedListUsed"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.XCSeedListUsed, e.Index))
                     *p = e.Value;
             }},
            {QStringLiteral("SBSeedListUsed"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.SBSeedListUsed, e.Index))
                     *p = e.Value;
             }},
            {QStringLiteral("MastersSeedListUsed"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.MastersSeedListUsed, e.Index))
                     *p = e.Value;
             }},
            {QStringLiteral("FreeskiSeedListUsed"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.FreeskiSeedListUsed, e.Index))
                     *p = e.Value;
             }},
            {QStringLiteral("XCFNumber"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.XCFNumber, e.Index))
                     *p = Int32Of(e);
             }},
            {QStringLiteral("ParaListUsed"), [](XMLReader&, R& r, const E& e) { r.ParaListUsed = e.Value; }},
        };
        ReadSection(*this, QStringLiteral("/FFactors"), table, factors);
        FillMissingAlpineCombinedFactors(factors);
    }
    LOG_CATCH(Unit, 611)
}

// ==================================================================== judged and cross rounds

void XMLReader::ReadJudgedRun(JudgedRunType& run)
{
    try {
        while (!XMLAtEnd()) {
            const XMLElementView e = NextElement();
            if (e.Tag == u"/Run")
                break;
            if (e.Tag == u"Status") {
                run.Status = ByteOf(e);
            } else if (e.Tag == u"Score") {
                if (auto* p = Entry(run.Score, e.Index))
                    *p = WordOf(e);
            }
        }
    }
    LOG_CATCH(Unit, 621)
}

void XMLReader::XMLReadHalfPRound(HalfPipeScoresType& scores)
{
    try {
        while (!XMLAtEnd()) {
            const XMLElementView e = NextElement();
            if (e.Tag == u"/HalfPRound")
                break;
            if (e.Tag == u"Run") {
                if (auto* p = Entry(scores.Run, e.Index))
                    ReadJudgedRun(*p);
            }
        }
    }
    LOG_CATCH(Unit, 631)
}

void XMLReader::XMLReadBXRound(BXScoresType& scores)
{
    try {
        while (!XMLAtEnd()) {
            const XMLElementView e = NextElement();
            if (e.Tag == u"/BXRound")
                break;
            if (e.Tag == u"Heat")
                scores.Heat = WordOf(e);
            else if (e.Tag == u"Rank")
                scores.Rank = WordOf(e);
        }
    }
    LOG_CATCH(Unit, 641)
}

// ==================================================================== a competitor

bool XMLReader::XMLReadComp(CompetitorType& competitor)
{
    compHidden_ = false;
    try {
        using R = CompetitorType;
        using E = XMLElementView;
        static const HandlerTable<R> table = {
            // CompID and Sex belong to the companion's records only.
            {QStringLiteral("Bib"), [](XMLReader&, R& r, const E& e) { r.Bib = TrimmedText(e.Value); }},
            {QStringLiteral("Name"), [](XMLReader&, R& r, const E& e) { r.Name = e.Value; }},
            {QStringLiteral("StartNumber"), [](XMLReader&, R& r, const E& e) { r.StartNumber = e.Value; }},
            {QStringLiteral("USSANumber"), [](XMLReader&, R& r, const E& e) { r.USSANumber = e.Value; }},
            {QStringLiteral("FISNumber"), [](XMLReader&, R& r, const E& e) { r.FISNumber = e.Value; }},
            {QStringLiteral("CompClass"), [](XMLReader&, R& r, const E& e) { r.CompClass = e.Value; }},
            {QStringLiteral("USCSAClass"), [](XMLReader&, R& r, const E& e) { r.USCSAClass = e.Value; }},
            {QStringLiteral("USCSANumber"), [](XMLReader&, R& r, const E& e) { r.USCSANumber = e.Value; }},
            {QStringLiteral("Team"), [](XMLReader&, R& r, const E& e) { r.Team = e.Value; }},
            {QStringLiteral("YearOfBirth"), [](XMLReader&, R& r, const E& e) { r.YearOfBirth = Int32Of(e); }},
            {QStringLiteral("UssaPoints"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.UssaPoints, e.Index))
                     *p = Int32Of(e);
             }},
            {QStringLiteral("FisPoints"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.FisPoints, e.Index))
                     *p = Int32Of(e);
             }},
            {QStringLiteral("Disabled"), [](XMLReader&, R& r, const E& e) { r.Disabled = YesOf(e); }},
            {QStringLiteral("AmountPaid"),
             [](XMLReader&, R& r, const E& e) { r.AmountPaid = e.Value == u"Comp" ? AmountPaidComp : Int32Of(e); }},
            {QStringLiteral("Notes"), [](XMLReader&, R& r, const E& e) { r.Notes = e.Value; }},
            {QStringLiteral("LicenceFulfilled"), [](XMLReader&, R& r, const E& e) { r.LicenceFulfilled = YesOf(e); }},
            {QStringLiteral("SnowSeed"), [](XMLReader&, R& r, const E& e) { r.SnowSeed = YesOf(e); }},
            {QStringLiteral("ClubQuota"), [](XMLReader&, R& r, const E& e) { r.ClubQuota = e.Value; }},
            {QStringLiteral("XCPoints"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.XCPoints, e.Index))
                     *p = Int32Of(e);
             }},
            {QStringLiteral("XCFISPoints"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.XCFISPoints, e.Index))
                     *p = Int32Of(e);
             }},
            {QStringLiteral("SBPoints"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.SBPoints, e.Index))
                     *p = Int32Of(e);
             }},
            {QStringLiteral("SBFISPoints"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.SBFISPoints, e.Index))
                     *p = Int32Of(e);
             }},
            {QStringLiteral("FreestylePoints"),
             [](XMLReader& x, R& r, const E& e) {
                 x.sawFreestylePoints_ = true;
                 if (auto* p = Entry(r.FreestylePoints, e.Index))
                     *p = Int32Of(e);
             }},
            {QStringLiteral("FreestyleFISPoints"),
             [](XMLReader& x, R& r, const E& e) {
                 x.sawFreestylePoints_ = true;
                 if (auto* p = Entry(r.FreestyleFISPoints, e.Index))
                     *p = Int32Of(e);
             }},
            {QStringLiteral("MastersSex"),
             [](XMLReader&, R& r, const E& e) {
                 if (!e.Value.isEmpty())
                     r.MastersSex = e.Value.Text()[0];
             }},
            {QStringLiteral("Distance"), [](XMLReader&, R& r, const E& e) { r.Distance = Int32Of(e); }},
            {QStringLiteral("XCSeed"), [](XMLReader&, R& r, const E& e) { r.XCSeed = e.Value; }},
            {QStringLiteral("Time"),
             [](XMLReader& x, R& r, const E& e) {
                 if (auto* p = Entry(r.Time, e.Index))
                     x.XMLReadRunTime(QStringLiteral("Time"), *p);
             }},
            {QStringLiteral("HalfPRound"),
             [](XMLReader& x, R& r, const E& e) {
                 if (auto* p = Entry(r.HalfPRound, e.Index))
                     x.XMLReadHalfPRound(*p);
             }},
            {QStringLiteral("SnowboardPreQ"), [](XMLReader&, R& r, const E& e) { r.SnowboardPreQ = YesOf(e); }},
            {QStringLiteral("BXRound"),
             [](XMLReader& x, R& r, const E& e) {
                 if (auto* p = Entry(r.BXRound, e.Index))
                     x.XMLReadBXRound(*p);
             }},
            {QStringLiteral("TTRGR"), [](XMLReader&, R& r, const E& e) { r.TTRGR = e.Value; }},
            {QStringLiteral("TTRNationality"), [](XMLReader&, R& r, const E& e) { r.TTRNationality = e.Value; }},
            {QStringLiteral("TTRSponsor"), [](XMLReader&, R& r, const E& e) { r.TTRSponsor = e.Value; }},
            {QStringLiteral("TTRBirthdate"), [](XMLReader&, R& r, const E& e) { r.TTRBirthdate = e.Value; }},
            {QStringLiteral("TTRID"), [](XMLReader&, R& r, const E& e) { r.TTRID = e.Value; }},
            {QStringLiteral("Custom"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.Custom, e.Index))
                     *p = e.Value;
             }},
            {QStringLiteral("XRef"),
             [](XMLReader&, R& r, const E& e) {
                 if (auto* p = Entry(r.XRef, e.Index))
                     *p = e.Value;
             }},
            {QStringLiteral("ParaClass"), [](XMLReader&, R& r, const E& e) { r.ParaClass = e.Value; }},
            {QStringLiteral("ParaFactor"), [](XMLReader&, R& r, const E& e) { r.ParaFactor = Int32Of(e); }},
            {QStringLiteral("ParaGuide"), [](XMLReader&, R& r, const E& e) { r.ParaGuide = e.Value; }},
            {QStringLiteral("ParaGuideFISNum"), [](XMLReader&, R& r, const E& e) { r.ParaGuideFISNum = e.Value; }},
            {QStringLiteral("ParaGuideNation"), [](XMLReader&, R& r, const E& e) { r.ParaGuideNation = e.Value; }},
            {QStringLiteral("QVID"), [](XMLReader&, R& r, const E& e) { r.QVID = e.Value; }},
            {QStringLiteral("QVLoginID"), [](XMLReader&, R& r, const E& e) { r.QVLoginID = Int32Of(e); }},
            {QStringLiteral("Hidden"), [](XMLReader& x, R&, const E& e) { x.compHidden_ = YesOf(e); }},
        };
        ReadSection(*this, QStringLiteral("/Comp"), table, competitor);
    }
    LOG_CATCH(Unit, 651)
    return compHidden_;
}

// ==================================================================== a half

// The scrambler key, fetched at the first scrambled value and kept for the
// rest of the read: the setting does not change while a file is read.
QStringView XMLReader::ReadScramblerKey()
{
    if (!scramblerKey_)
        scramblerKey_ = ScramblerKey();
    return *scramblerKey_;
}

void XMLReader::Refuse(const QString& message)
{
    if (refusal_.isEmpty() && FirstSaveError().isEmpty())
        refusal_ = message;
    throw EReadError(message);
}

// The competitor just read goes to the next competitor slot, or to the next
// hidden slot when it is marked hidden; each kind holds at most 500.
// Slots past a half's counts are fresh records, so a competitor is read
// straight into the next competitor slot; one that turns out hidden trades
// places with the fresh hidden slot, which leaves the competitor slot fresh
// again. Only when every competitor slot is taken is the competitor read
// into the scratch record (a hidden one still has room).
void XMLReader::PlaceCompetitor(SexType& half)
{
    if (half.NumberComps < MaxCompetitors) {
        CompetitorType& slot = half.Comps[half.NumberComps + 1];
        if (!XMLReadComp(slot)) {
            ++half.NumberComps;
            return;
        }
        if (half.NumberHidden >= MaxHiddenCompetitors) {
            slot = CompetitorType{};
            Refuse(QStringLiteral("Too many hidden competitors in race file."));
        }
        ++half.NumberHidden;
        std::swap(slot, half.HiddenComps[half.NumberHidden]);
        return;
    }
    if (scratch_)
        *scratch_ = CompetitorType{};
    else
        scratch_ = std::make_unique<CompetitorType>();
    const bool hidden = XMLReadComp(*scratch_);
    if (!hidden)
        Refuse(QStringLiteral("Too many competitors in race file."));
    if (half.NumberHidden >= MaxHiddenCompetitors)
        Refuse(QStringLiteral("Too many hidden competitors in race file."));
    ++half.NumberHidden;
    half.HiddenComps[half.NumberHidden] = std::move(*scratch_);
}

void XMLReader::XMLReadSex(int sex, SexType& half)
{
    try {
        using R = SexType;
        using E = XMLElementView;
        // NumberComps is not read: the count is that of the Comp containers.
        static const HandlerTable<R> table = {
            {QStringLiteral("Header"), [](XMLReader& x, R& r, const E&) { x.XMLReadHeader(r.NonComp.Header); }},
            {QStringLiteral("Officials"),
             [](XMLReader& x, R& r, const E&) { x.XMLReadOfficials(r.NonComp.Officials); }},
            {QStringLiteral("RunData"),
             [](XMLReader& x, R& r, const E& e) {
                 if (auto* p = Entry(r.NonComp.RunData, e.Index))
                     x.XMLReadRunData(*p);
             }},
            {QStringLiteral("FFactors"), [](XMLReader& x, R& r, const E&) { x.XMLReadFFactors(r.NonComp.FFactors); }},
            {QStringLiteral("RTData"), [](XMLReader& x, R& r, const E&) { x.XMLReadRTData(r.NonComp.RTData); }},
            {QStringLiteral("FISLiveData"),
             [](XMLReader& x, R& r, const E&) { x.XMLReadFISLiveData(r.NonComp.FISLiveData); }},
            {QStringLiteral("Notes"), [](XMLReader& x, R& r, const E&) { x.XMLReadNotes(r.NonComp.Notes); }},
            {QStringLiteral("EETData"),
             [](XMLReader& x, R& r, const E& e) {
                 if (auto* p = Entry(r.NonComp.EETData, e.Index))
                     x.XMLReadEETData(*p);
             }},
            {QStringLiteral("Comp"), [](XMLReader& x, R& r, const E&) { x.PlaceCompetitor(r); }},
        };
        sawFreestylePoints_ = false;
        ReadSection(*this, sex == 1 ? QStringLiteral("/Men") : QStringLiteral("/Women"), table, half);

        // Older freeski ski-cross files kept the points in the snowboard
        // cross entries.
        const HeaderDataType& h = half.NonComp.Header;
        if (h.Freestyle && h.RaceType == 2 && !sawFreestylePoints_) {
            for (int i = 1; i <= half.NumberComps; ++i) {
                half.Comps[i].FreestylePoints[2] = half.Comps[i].SBPoints[6];
                half.Comps[i].FreestyleFISPoints[2] = half.Comps[i].SBFISPoints[6];
            }
            for (int i = 1; i <= half.NumberHidden; ++i) {
                half.HiddenComps[i].FreestylePoints[2] = half.HiddenComps[i].SBPoints[6];
                half.HiddenComps[i].FreestyleFISPoints[2] = half.HiddenComps[i].SBFISPoints[6];
            }
        }
    }
    LOG_CATCH(Unit, 661)
}

// ==================================================================== logs

void XMLReader::XMLReadTimingLog()
{
    try {
        while (!XMLAtEnd()) {
            const XMLElementView e = NextElement();
            if (e.Tag == u"/TimingLog")
                break;
            if (e.Tag == u"Log")
                staging_.TimingLogLines.append(e.Value);
        }
    }
    LOG_CATCH(Unit, 671)
}

void XMLReader::XMLReadKeyPadLog()
{
    try {
        static const QString columns[6] = {QStringLiteral("Stamp"), QStringLiteral("KeyPad"), QStringLiteral("Judge"),
                                           QStringLiteral("Bib"),   QStringLiteral("Score"),  QStringLiteral("Notes")};
        while (!XMLAtEnd()) {
            const XMLElementView e = NextElement();
            if (e.Tag == u"/KeyPadLog")
                break;
            if (e.Tag == u"PosInGrid") {
                staging_.PosInGrid = Int32Of(e);
            } else if (e.Tag == u"KeyPadLogRow") {
                staging_.KeyPadRows.push_back(KeyPadLogRow{});
            } else {
                for (int c = 0; c < 6; ++c) {
                    if (e.Tag != columns[c])
                        continue;
                    if (staging_.KeyPadRows.empty())
                        throw EReadError("Keypad log entry outside a row");
                    QString value = e.Value;
                    // The grid shows the judges indented under the head judge.
                    if (c == 2 && value != u"Head")
                        value.prepend(QStringLiteral("   "));
                    staging_.KeyPadRows.back()[c] = value;
                    break;
                }
            }
        }
    }
    LOG_CATCH(Unit, 681)
}

void XMLReader::XMLReadReportGraphics(ReportGraphicsType& graphics)
{
    try {
        int row = 1;
        int slot = 1;
        while (!XMLAtEnd()) {
            const XMLElementView e = NextElement();
            if (e.Tag == u"/ReportGraphics")
                break;
            if (e.Tag == u"Graphic") {
                const int r = e.Index / 10;
                const int s = e.Index % 10;
                if (e.Index >= 10 && e.Index <= 99 && r >= 1 && r <= 2 && s >= 1 && s <= 5) {
                    row = r;
                    slot = s;
                }
            } else if (e.Tag == u"ImageName") {
                graphics[row][slot].ImageName = e.Value;
            } else if (e.Tag == u"Size") {
                graphics[row][slot].Size = Int32Of(e);
            } else if (e.Tag == u"XOffset") {
                graphics[row][slot].XOffset = Int32Of(e);
            } else if (e.Tag == u"YOffset") {
                graphics[row][slot].YOffset = Int32Of(e);
            }
        }
    }
    LOG_CATCH(Unit, 691)
}

// ==================================================================== the Women section on a worker

namespace {
// True when the trimmed line [b, e) is the given text.
bool LineIs(const char* b, const char* e, std::string_view text)
{
    Trim(b, e);
    return static_cast<std::size_t>(e - b) == text.size() && std::memcmp(b, text.data(), text.size()) == 0;
}

// The first "<W" in [b, e), or nullptr: where a "<Women>" line can start.
// The Men section before it holds a "<" on every line but few a "W".
const char* FindLessW(const char* b, const char* e)
{
    for (b += b < e ? 1 : 0; b < e; ++b) {
        b = static_cast<const char*>(std::memchr(b, 'W', static_cast<std::size_t>(e - b)));
        if (!b)
            return nullptr;
        if (b[-1] == '<')
            return b - 1;
    }
    return nullptr;
}

// The start of the line holding at, in data.
const char* LineStart(const char* data, const char* at)
{
    while (at > data && at[-1] != '\n')
        --at;
    return at;
}

// The end of the line holding at (after its LF), in [data, end).
const char* LineEnd(const char* at, const char* end)
{
    const void* lf = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
    return lf ? static_cast<const char*>(lf) + 1 : end;
}
}  // namespace

// The Women section of a large race file is read by a second reader on a
// worker thread while the first reader reads the rest: the two halves are
// most of a race file. The worker finds the section in the file's bytes (from
// its first "<Women>" line to the last "</Women>" line) and reads it into the
// loaded race's women; the first reader, on meeting its Women element where
// that section starts, steps over it. Anything unexpected (the first reader
// meets Women elsewhere or twice, the section does not end at its last line,
// either reader meets an error) fails the trial, and the file is then read
// again by one reader alone, which gives the same messages and log entries as
// a file read that way from the start.
class WomenSectionReading {
public:
    WomenSectionReading(XMLReader& first, SexType& women) : women_(women)
    {
        first.ReadScramblerKey();
        second_.buffer_ = first.buffer_;
        second_.filled_ = first.filled_;
        second_.fileDone_ = true;
        second_.lineEnds_ = XMLReader::LineEnds::RaceFile;
        second_.scramblerKey_ = first.scramblerKey_;
        worker_ = std::thread([this] { Work(); });
    }
    ~WomenSectionReading() { Join(); }
    WomenSectionReading(const WomenSectionReading&) = delete;
    WomenSectionReading& operator=(const WomenSectionReading&) = delete;

    // The first reader has just read a Women element. True when the section
    // is the worker's: the reader stepped over it, or the trial failed and
    // the reader was stopped. False when the worker found no section to read:
    // the reader reads this one itself.
    bool StepOver(XMLReader& first)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        found_.wait(lock, [this] { return boundsKnown_; });
        if (sectionStart_ < 0 && !failed_)
            return false;
        lock.unlock();
        if (!failed_ && !steppedOver_ && first.position_ == afterFirstLine_ && first.check_ &&
            first.check_->StepOverSection("Women")) {
            first.position_ = sectionEnd_;
            steppedOver_ = true;
            // What the section stages comes between what the first reader
            // staged before it and what it stages after it.
            videoBefore_ = {first.staging_.USCSAVideoOutputRead, first.staging_.USCSAVideoOutput};
            first.staging_.USCSAVideoOutputRead = false;
            return true;
        }
        failed_ = true;
        Join();
        first.stopped_ = true;
        return true;
    }

    // Waits for the worker: true when the women read by it are those a
    // single reader would have read; the first reader then has what the
    // section staged.
    bool Succeeded(XMLReader& first)
    {
        Join();
        if (failed_)
            return false;
        if (sectionStart_ < 0)
            return true;
        const XMLReadStaging& staged = second_.staging_;
        if (!workerRead_ || !steppedOver_ || !staged.TimingLogLines.isEmpty() || !staged.KeyPadRows.empty() ||
            staged.PosInGrid != XMLReadStaging{}.PosInGrid)
            return false;
        if (!first.staging_.USCSAVideoOutputRead) {
            first.staging_.USCSAVideoOutputRead = staged.USCSAVideoOutputRead || videoBefore_.first;
            first.staging_.USCSAVideoOutput =
                staged.USCSAVideoOutputRead ? staged.USCSAVideoOutput : videoBefore_.second;
        }
        return true;
    }

private:
    void Join()
    {
        if (worker_.joinable())
            worker_.join();
    }

    void Publish(qsizetype start, qsizetype afterFirstLine, qsizetype end)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sectionStart_ = start;
        afterFirstLine_ = afterFirstLine;
        sectionEnd_ = end;
        boundsKnown_ = true;
        found_.notify_all();
    }

    void Work()
    {
        ErrorLogSilence silence;
        FirstErrorCapture capture;
        fieldRefusal.clear();
        try {
            const char* data = second_.buffer_.constData();
            const char* end = data + second_.filled_;
            constexpr std::string_view open = "<Women>";
            constexpr std::string_view close = "</Women>";
            const std::string_view bytes(data, static_cast<std::size_t>(end - data));
            const char* first = nullptr;
            for (const char* at = data; (at = FindLessW(at, end)) != nullptr; ++at) {
                const char* b = LineStart(data, at);
                if (LineIs(b, LineEnd(at, end), open)) {
                    first = b;
                    break;
                }
            }
            const char* last = nullptr;
            if (first) {
                for (std::size_t at = bytes.rfind(close); at != std::string_view::npos && data + at > first;
                     at = at == 0 ? std::string_view::npos : bytes.rfind(close, at - 1)) {
                    const char* e = LineEnd(data + at, end);
                    if (LineIs(LineStart(data, data + at), e, close)) {
                        last = e;
                        break;
                    }
                }
            }
            if (!first || !last) {
                Publish(-1, -1, -1);
                return;
            }
            Publish(first - data, LineEnd(first, end) - data, last - data);

            second_.position_ = first - data;
            second_.filled_ = last - data;
            second_.check_ = std::make_unique<RaceFileStructureCheck>();
            second_.check_->StartInsideRoot();
            const XMLElementView e = second_.NextElement();
            if (e.Tag != u"Women" || e.Index != 0)
                return;
            second_.XMLReadSex(2, women_);
            workerRead_ = second_.XMLAtEnd() && second_.check_->AtRootLevel() && second_.refusal_.isEmpty() &&
                          fieldRefusal.isEmpty() && capture.FirstError().isEmpty();
        } catch (...) {
            // The trial fails; the file is read again by one reader.
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (!boundsKnown_) {
            boundsKnown_ = true;
            failed_ = true;
            found_.notify_all();
        }
    }

    SexType& women_;
    XMLReader second_;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable found_;
    bool boundsKnown_ = false;
    qsizetype sectionStart_ = -1;
    qsizetype afterFirstLine_ = -1;
    qsizetype sectionEnd_ = -1;
    bool workerRead_ = false;
    bool steppedOver_ = false;
    bool failed_ = false;
    std::pair<bool, bool> videoBefore_{false, false};
};

// ==================================================================== the race

void XMLReader::XMLReadRace(RaceType& race)
{
    try {
        while (!XMLAtEnd()) {
            const XMLElementView e = NextElement();
            if (e.Tag == u"/KRB_USSA_FIS_Race")
                break;
            if (e.Tag == u"CurrentSex") {
                const bool women = e.Value.Text().compare(u"Women", Qt::CaseInsensitive) == 0 || e.Value == u"2";
                race.CurrentSex = women ? 2 : 1;
            } else if (e.Tag == u"Men") {
                XMLReadSex(1, race.Sexes[1]);
            } else if (e.Tag == u"Women") {
                if (!womenReading_ || !womenReading_->StepOver(*this))
                    XMLReadSex(2, race.Sexes[2]);
            } else if (e.Tag == u"TimingLog") {
                XMLReadTimingLog();
            } else if (e.Tag == u"KeyPadLog") {
                XMLReadKeyPadLog();
            } else if (e.Tag == u"ReportGraphics") {
                XMLReadReportGraphics(race.ReportGraphics);
            }
        }
    }
    LOG_CATCH(Unit, 701)
}

// ==================================================================== loading

namespace {

// Hands the race file to the reader: Windows-1252 piece by piece, or, after
// a byte-order mark, decoded whole in the encoding it names and handed on as
// UTF-8. A NUL character or bytes that are not text in that encoding make the
// file invalid at their line.
void OpenRaceFile(const QString& fileName, XMLReader& reader)
{
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EReadError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(fileName), file->errorString()));
    const auto readError = [&] {
        return EReadError(
            QStringLiteral("Cannot read file \"%1\". %2").arg(QDir::toNativeSeparators(fileName), file->errorString()));
    };
    QByteArray start(FirstRacePiece, Qt::Uninitialized);
    const qint64 got = file->read(start.data(), start.size());
    if (got < 0)
        throw readError();
    start.truncate(got);

    // Only a byte-order mark names an encoding here; the decoder drops it.
    const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(start);
    if (!bom) {
        reader.UseRaceFileStream(std::move(file), std::move(start));
        return;
    }
    const QByteArray data = start + file->readAll();
    if (file->error() != QFileDevice::NoError)
        throw readError();
    file->close();
    QStringDecoder decoder(*bom, QStringDecoder::Flag::Stateless);
    const QString text = decoder(data);
    if (decoder.hasError()) {
        const qsizetype bad = text.indexOf(QChar::ReplacementCharacter);
        RaiseRaceFileError(bad < 0 ? 0 : LineOfPosition(text, bad));
    }
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        RaiseRaceFileError(LineOfPosition(text, nul));
    reader.UseRaceFileBytes(text.toUtf8(), true);
}

// The old race is freed behind the load. Destroying a race's many strings
// is a good part of a load, so the record the loaded race replaced goes to a
// worker thread that destroys it. At most one record is in the worker's
// hands: the next load, and the end of the program, wait for it first, so
// freed races never pile up.
class OldRaceFreeing {
public:
    OldRaceFreeing() = default;
    OldRaceFreeing(const OldRaceFreeing&) = delete;
    OldRaceFreeing& operator=(const OldRaceFreeing&) = delete;
    ~OldRaceFreeing() { Wait(); }

    // Frees the record behind the caller (at once when no thread can start).
    void Free(std::unique_ptr<RaceType> old)
    {
        Wait();
        RaceType* record = old.get();
        try {
            worker_ = std::thread([record] { delete record; });
            old.release();
        } catch (const std::system_error&) {
            old.reset();
        }
    }

    void Wait()
    {
        if (worker_.joinable())
            worker_.join();
    }

private:
    std::thread worker_;
};

OldRaceFreeing& OldRaceFreer()
{
    static OldRaceFreeing freeing;
    return freeing;
}

// True when a competitor slot holds exactly what a new slot holds: bytes equal
// to a new slot's are a new slot's state, as every member is a plain value or
// a string without storage. Padding that differs only makes a blank slot count
// as used, which costs a move and loses nothing.
bool IsBlankSlot(const CompetitorType& slot)
{
    static const CompetitorType blank{};
    return std::memcmp(static_cast<const void*>(&slot), static_cast<const void*>(&blank), sizeof slot) == 0;
}

// The slots of a loaded half move into the program's half. The loaded half's
// slots past its count are fresh by construction (the reader fills slots in
// order), so one past the count is left alone wherever the program's slot is
// blank too: there is nothing to move either way.
template <std::size_t N>
void MoveLoadedSlots(FixedArray<CompetitorType, N>& to, FixedArray<CompetitorType, N>& from, int fromCount)
{
    CompetitorType* a = to.begin();
    CompetitorType* b = from.begin();
    for (std::size_t i = 0; i < N; ++i)
        if (i < static_cast<std::size_t>(fromCount) || !IsBlankSlot(a[i]))
            a[i] = std::move(b[i]);
}

// The loaded race moves into the program's race, which keeps its address
// (much points into it); the loaded record is left with what the program's
// race held, to be freed behind the load. A race uses a part of its slots,
// and moving the record's empty rest was a good part of the take-over.
void MoveLoadedRace(RaceType& to, RaceType& from)
{
    // Every member is bound by name: a member added to SexType or RaceType
    // stops the build here until it is moved too.
    auto& [toSexes, toCurrentSex, toGraphics] = to;
    auto& [fromSexes, fromCurrentSex, fromGraphics] = from;
    for (std::size_t s = 0; s < toSexes.size(); ++s) {
        auto& [toComps, toNonComp, toNumberComps, toHidden, toNumberHidden] = toSexes.begin()[s];
        auto& [fromComps, fromNonComp, fromNumberComps, fromHidden, fromNumberHidden] = fromSexes.begin()[s];
        MoveLoadedSlots(toComps, fromComps, fromNumberComps);
        toNonComp = std::move(fromNonComp);
        std::swap(toNumberComps, fromNumberComps);
        MoveLoadedSlots(toHidden, fromHidden, fromNumberHidden);
        std::swap(toNumberHidden, fromNumberHidden);
    }
    std::swap(toCurrentSex, fromCurrentSex);
    toGraphics = std::move(fromGraphics);
}

// Steps after a successful parse: the new race replaces the old one, the
// logs and windows take what was staged, the companion learns of the change.
void TakeOverLoadedRace(const QString& fileName, RaceType& loaded, const XMLReadStaging& staging)
{
    BumpRaceContextVersion();
    MoveLoadedRace(Race(), loaded);
    SetLastGoodRaceFile(fileName);
    // A race file without the setting is a race with it off, as a new race:
    // the setting of the race loaded before must not carry over.
    SetUSCSAVideoOutput(staging.USCSAVideoOutputRead && staging.USCSAVideoOutput);
    RawDataList().clear();
    ClearTimingLog();
    for (const QString& line : staging.TimingLogLines)
        AddToTimingLog(line, false);
    ClearKeyPadLog();
    KeyPadLogType& keyPad = KeyPadLog();
    keyPad.PosInGrid = staging.PosInGrid;
    if (!staging.KeyPadRows.empty()) {
        keyPad.Rows.resize(staging.KeyPadRows.size() + 1);
        for (std::size_t i = 0; i < staging.KeyPadRows.size(); ++i)
            keyPad.Rows[i + 1] = staging.KeyPadRows[i];
    }

    UpdateChangeQueue(QStringLiteral("ClearRace"), QStringLiteral("ClearRace"));
    UpdateChangeQueue(QStringLiteral("CurrentSex"), QStringLiteral("CurrentSex|<CurrentSex>") +
                                                        QString::number(Race().CurrentSex) +
                                                        QStringLiteral("</CurrentSex>"));
    for (int s = 1; s <= 2; ++s) {
        SexType& half = Race().Sexes[s];
        const QString description = QStringLiteral("Header") + QString::number(s);
        UpdateChangeQueue(description, description + QLatin1Char('|') + PipeHeaderText(half.NonComp.Header));
        for (int i = 1; i <= half.NumberComps; ++i)
            StampCompetitorChange(half.Comps[i]);
        for (int i = 1; i <= half.NumberHidden; ++i)
            StampCompetitorChange(half.HiddenComps[i]);
    }
}

// Reads the race file's lines into race: the message of the error that
// refuses the file, or nothing when it was read whole. The structure is
// checked as the lines are read: a file that is not whole is refused for
// that (raised), whatever the parse found.
QString ReadLoadedRace(XMLReader& reader, RaceType& race)
{
    FirstErrorCapture capture;
    fieldRefusal.clear();
    while (!reader.XMLAtEnd())
        if (reader.NextElement().Tag == RootTag)
            break;
    reader.XMLReadRace(race);
    reader.CheckRestOfStructure();
    if (!reader.RefusalMessage().isEmpty())
        return reader.RefusalMessage();
    if (!fieldRefusal.isEmpty())
        return fieldRefusal;
    return capture.FirstError();
}

qsizetype twoReaderMinimum = qsizetype{4} << 20;

}  // namespace

qsizetype TwoReaderLoadMinimum() { return twoReaderMinimum; }

void SetTwoReaderLoadMinimum(qsizetype bytes) { twoReaderMinimum = bytes; }

bool LoadRaceFile(const QString& fileName)
{
    if (RaceFileBusy())
        return false;
    RaceFileFlagGuard reading(SetReadingRaceFile);
    try {
        auto reader = std::make_unique<XMLReader>();
        OpenRaceFile(fileName, *reader);

        // The race freed behind the last load is gone first.
        OldRaceFreer().Wait();
        const auto newRecord = [] {
            auto record = std::make_unique<RaceType>();
            record->CurrentSex = 1;
            SetGraphicsToDefault(record->ReportGraphics);
            return record;
        };
        auto loaded = newRecord();
        // A large file is read by two readers at once where the machine has
        // the cores; a trial that fails is read again by one reader.
        bool read = false;
        if (std::thread::hardware_concurrency() >= 2 && reader->ReadWholeRaceFile(twoReaderMinimum)) {
            {
                ErrorLogSilence silence;
                try {
                    WomenSectionReading women(*reader, loaded->Sexes[2]);
                    reader->SetWomenSectionReading(&women);
                    read = ReadLoadedRace(*reader, *loaded).isEmpty();
                    read = women.Succeeded(*reader) && read;
                } catch (...) {
                    read = false;
                }
                reader->SetWomenSectionReading(nullptr);
            }
            if (!read) {
                reader->RewindWholeRaceFile();
                loaded = newRecord();
            }
        }
        if (!read) {
            const QString refusal = ReadLoadedRace(*reader, *loaded);
            if (!refusal.isEmpty())
                throw EReadError(refusal);
        }

        TakeOverLoadedRace(fileName, *loaded, reader->Staging());
        // loaded now holds the race that was replaced.
        OldRaceFreer().Free(std::move(loaded));
        try {
            NotifyRaceFileOpened(fileName);
        }
        LOG_CATCH(Unit, 711)
        return true;
    } catch (const std::exception& e) {
        LogError(Unit, 712, ExceptionClassName(e), &e);
        Prompt().Error(QStringLiteral("Unable to load race file:\r\r") + fileName + QStringLiteral("\r\r") +
                       ExceptionMessage(e) +
                       QStringLiteral("\r\rOpen a complete race file or a copy from the Backups folder."));
    } catch (...) {
        LogError(Unit, 712, QStringLiteral("Exception"), nullptr);
        Prompt().Error(QStringLiteral("Unable to load race file:\r\r") + fileName +
                       QStringLiteral("\r\r\r\rOpen a complete race file or a copy from the Backups folder."));
    }
    return false;
}

void WaitForReplacedRaceFreed() { OldRaceFreer().Wait(); }

bool ReadReportGraphicsFromFile(const QString& fileName, ReportGraphicsType& graphics, int* sectionsRead)
{
    try {
        if (sectionsRead)
            *sectionsRead = 0;
        XMLReader reader;
        if (!reader.OpenTextFile(fileName))
            return false;
        while (!reader.XMLAtEnd())
            if (reader.XMLReadElement().Tag == u"ReportGraphics") {
                reader.XMLReadReportGraphics(graphics);
                if (sectionsRead)
                    ++*sectionsRead;
            }
        return true;
    }
    LOG_CATCH(Unit, 721)
    return false;
}
