/*
 * Turns a race in memory into nested lines, one element on each, and stores them as a race file.
 * The section writers go through a few shared emitters, which put the same elements into an
 * XMLOutput as a list of lines, as the bytes of the file or as one text joined by "|". A save
 * builds the bytes, checks their structure and only then hands them to SaveBytesSafely. The
 * writers log their own errors and carry on, so a save watches the log to learn that something was
 * lost. The pipe form serves single header and competitor records.
 */
#include "core/RaceFileWriter.h"

#include <QFileInfo>
#include <QStringView>
#include <algorithm>
#include <atomic>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <iterator>

#include "core/Cp1252.h"
#include "core/DelphiDateTime.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceFileSafety.h"
#include "core/RaceFileState.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "core/RunRecords.h"
#include "core/SafeSave.h"
#include "core/Scrambler.h"
#include "core/TextHelpers.h"

namespace {

// The name under which errors of this code are logged. The number beside it tells the routine; 270
// is shared by the two builders of the whole file.
const QString Unit = QStringLiteral("XMLLib");

// Width of a timing-log line in the file.
constexpr int TimingLogLineWidth = 80;

// ---------------------------------------------------------------- escaping

bool IsEscaped(char16_t c)
{
    // CR and LF belong to the set because a raw one would split an element over two lines. Other
    // control characters, a tab for example, are not escaped.
    return c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\'' || c == u'\r' || c == u'\n';
}

// One pass; a value with nothing to escape is returned as it is (shared, no
// copy), which is nearly every value.
QString Escape(const QString& text)
{
    // Finds the first character that needs escaping; what stands before it is copied in one piece.
    // For A&B, first stops at 1, "A" is copied, and the loop appends "&amp;" and "B".
    qsizetype first = 0;
    const qsizetype n = text.size();
    const QChar* p = text.constData();
    while (first < n && !IsEscaped(p[first].unicode()))
        ++first;
    if (first == n)
        return text;
    QString out;
    // The 16 extra units are only a start for the entities; append makes more room when a text
    // holds many of them.
    out.reserve(n + 16);
    out.append(p, first);
    for (qsizetype i = first; i < n; ++i) {
        switch (p[i].unicode()) {
        case u'&': out.append(u"&amp;"); break;
        case u'<': out.append(u"&lt;"); break;
        case u'>': out.append(u"&gt;"); break;
        case u'"': out.append(u"&quot;"); break;
        case u'\'': out.append(u"&apos;"); break;
        case u'\r': out.append(u"&#13;"); break;
        case u'\n': out.append(u"&#10;"); break;
        default: out.append(p[i]); break;
        }
    }
    return out;
}

// ---------------------------------------------------------------- raw line output

// Two blanks per level.
const QString& Indent(int level)
{
    // Ready-made indentations for levels 0 to 6, so that the usual line needs no new string for
    // its blanks.
    static const QString indents[] = {
        QString(),
        QStringLiteral("  "),
        QStringLiteral("    "),
        QStringLiteral("      "),
        QStringLiteral("        "),
        QStringLiteral("          "),
        QStringLiteral("            "),
    };
    if (level <= 0)
        return indents[0];
    if (level < static_cast<int>(std::size(indents)))
        return indents[level];
    // One string per thread, overwritten by the next call for a deep level: the returned reference
    // must be used up before Indent is called again.
    static thread_local QString deeper;
    deeper = QString(2 * level, QLatin1Char(' '));
    return deeper;
}

// Copies text into a line being filled.
inline QChar* Put(QChar* at, QStringView text)
{
    // Nothing checks the space here. The caller has sized the line to the exact number of
    // characters, so a change to what is put into a line needs the same change in its size.
    std::copy(text.begin(), text.end(), at);
    return at + text.size();
}

inline QChar* Put(QChar* at, char16_t c)
{
    *at = QChar(c);
    return at + 1;
}

// ---------------------------------------------------------------- byte mode
// Each line is written straight into the file's bytes: room for the line's
// most bytes (one per UTF-16 unit, six for an escaped one) is made first, then
// it is filled through a plain pointer.

// Room for at least n more bytes after those written.
char* Room(XMLOutput& out, qsizetype n)
{
    // Bytes.size() is the room there is, Used the part already written. With 100000 bytes, 99950
    // of them used, and n = 100, only 50 are free, so the buffer grows to the larger of 200000 and
    // 165586. Growing may move the buffer: a pointer from an earlier call must not be used after
    // this one.
    if (out.Bytes.size() - out.Used < n)
        out.Bytes.resize(std::max(out.Bytes.size() * 2, out.Used + n + 65536));
    return out.Bytes.data() + out.Used;
}

// A line counts only from here on. When filling it raises an error, Used still stands at the end
// of the line before, and the next line overwrites the unfinished one. The pointer must stem from
// the latest Room.
inline void Commit(XMLOutput& out, const char* at) { out.Used = at - out.Bytes.constData(); }

inline char* PutBlanks(char* at, qsizetype n)
{
    std::memset(at, ' ', static_cast<std::size_t>(n));
    return at + n;
}

inline char* PutLineEnd(char* at)
{
    at[0] = '\r';
    at[1] = '\n';
    return at + 2;
}

// Blank to 0x7F. CR, LF, tab and the other control characters below the blank are not plain, so a
// copy stops at them and the caller decides.
inline bool IsPlainAscii(char16_t c) { return c >= 0x20 && c < 0x80; }

// Copies the leading characters of p[0, n) that are plain ASCII (and, when
// escaped is set, need no escaping) to at, eight at a time where the
// processor allows; returns how many it copied.
inline qsizetype CopyPlain(char* at, const char16_t* p, qsizetype n, bool escaped)
{
    // Counts what has been copied; both loops below advance it, and the caller goes on at exactly
    // this character.
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i belowBlank = _mm_set1_epi16(0x1F);
    const __m128i beyondAscii = _mm_set1_epi16(0x80);
    const __m128i amp = _mm_set1_epi16(u'&');
    const __m128i lt = _mm_set1_epi16(u'<');
    const __m128i gt = _mm_set1_epi16(u'>');
    const __m128i quot = _mm_set1_epi16(u'"');
    const __m128i apos = _mm_set1_epi16(u'\'');
    // Only whole blocks of eight are loaded and stored, so neither the text nor the n bytes of the
    // target are overrun.
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // Signed compares: units from 0x8000 count as negative, so below blank.
        __m128i ok = _mm_and_si128(_mm_cmpgt_epi16(v, belowBlank), _mm_cmplt_epi16(v, beyondAscii));
        if (escaped) {
            const __m128i special = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi16(v, amp), _mm_cmpeq_epi16(v, lt)),
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, gt), _mm_cmpeq_epi16(v, quot)), _mm_cmpeq_epi16(v, apos)));
            // Takes the five markup characters out of the accepted units. CR and LF need no
            // compare of their own, as they already fail the test against the blank.
            ok = _mm_andnot_si128(special, ok);
        }
        // All 16 bits are set only when all eight units passed. Otherwise nothing of the block is
        // stored and the loop below finds the exact place: in "abc&defg" it copies "abc" and the
        // result is 3.
        if (_mm_movemask_epi8(ok) != 0xFFFF)
            break;
        // Packing narrows the eight units to eight bytes. They are all below 0x80 here, so the
        // saturation of the instruction changes none of them.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at + i), _mm_packus_epi16(v, v));
    }
#endif
    // Handles the last units short of a block, the block that failed above, or the whole text
    // where SSE2 is not there. It must accept the same characters as the block test, or the result
    // would depend on the position in the text.
    for (; i < n; ++i) {
        const char16_t c = p[i];
        if (!IsPlainAscii(c) || (escaped && (c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\'')))
            break;
        at[i] = static_cast<char>(c);
    }
    return i;
}

// A tag name. Anything but plain ASCII in it leaves the structure of the line
// to be judged on its text.
char* PutName(XMLOutput& out, char* at, QStringView name)
{
    // A name that is plain throughout is finished by this one copy. If the copy stopped early, the
    // encoding below starts again at the same place and overwrites the part already written.
    if (CopyPlain(at, name.utf16(), name.size(), false) == name.size())
        return at + name.size();
    // Stays set for the rest of the output: one such name makes SaveRaceFile check the file as
    // lines of text instead of as bytes.
    out.Suspect = true;
    return EncodeCp1252Into(at, name);
}

// The characters from i on that are beyond ASCII, encoded as one piece (so a
// surrogate pair stays whole); i is moved past them.
inline char* PutNonAscii(char* at, QStringView text, qsizetype& i)
{
    // The character at i is already known to be beyond ASCII, so the search starts at the next
    // one. For "aéüb" and i = 1, j stops at 3 and both letters are encoded in one call.
    qsizetype j = i + 1;
    while (j < text.size() && text[j].unicode() >= 0x80)
        ++j;
    at = EncodeCp1252Into(at, text.sliced(i, j - i));
    i = j;
    return at;
}

// A value already escaped (or one that needs none), as EncodeCp1252 writes
// it. A CR or LF in it would break its line.
char* PutRaw(XMLOutput& out, char* at, QStringView text)
{
    // Alternates between a run of plain characters copied in bulk and the one character, or the
    // run beyond ASCII, that stopped it. Each round moves i forward, so the loop ends.
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype plain = CopyPlain(at, p + i, n - i, false);
        at += plain;
        i += plain;
        if (i == n)
            break;
        const char16_t c = p[i];
        if (c >= 0x80) {
            at = PutNonAscii(at, text, i);
            continue;
        }
        // CopyPlain stopped here at a control character. It is written as one byte whatever it is;
        // only CR and LF raise the flag, because only they change how the file falls into lines.
        if (c == u'\r' || c == u'\n')
            out.Suspect = true;
        *at++ = static_cast<char>(c);
        ++i;
    }
    return at;
}

// XMLEscape of the text, as EncodeCp1252 writes it.
char* PutEscaped(char* at, QStringView text)
{
    // The same alternation as in PutRaw, but the bulk copy also stops at the markup characters.
    // "A<é" gives "A" from the copy, "&lt;" from the switch and the last letter from PutNonAscii.
    // CR and LF become entities, so no value written here can break its line and Suspect need not
    // be set.
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype plain = CopyPlain(at, p + i, n - i, true);
        at += plain;
        i += plain;
        if (i == n)
            break;
        const char16_t c = p[i];
        if (c >= 0x80) {
            at = PutNonAscii(at, text, i);
            continue;
        }
        // Moved on before the switch, because its default branch goes straight to the next round
        // of the loop.
        ++i;
        const char* entity = nullptr;
        switch (c) {
        case u'&': entity = "&amp;"; break;
        case u'<': entity = "&lt;"; break;
        case u'>': entity = "&gt;"; break;
        case u'"': entity = "&quot;"; break;
        case u'\'': entity = "&apos;"; break;
        case u'\r': entity = "&#13;"; break;
        case u'\n': entity = "&#10;"; break;
        // A control character without an entity, written as it is. The continue belongs to the
        // while loop, so the entity copy below, which would follow a null pointer, is passed over.
        default: *at++ = static_cast<char>(c); continue;
        }
        while (*entity)
            *at++ = *entity++;
    }
    return at;
}

// A short copy without a call: eight bytes at a time, up to seven bytes past
// the end (the room of every line has them to spare).
inline char* CopyShort(char* at, const char* from, std::size_t n)
{
    // With n = 10 two words, 16 bytes, are copied and the result points behind the tenth; the 6
    // bytes too many are overwritten by what follows or lie beyond the committed end. The last
    // word may also read past the name, which stays inside the room of the line. The target starts
    // at least n bytes behind the source, so no byte of the name is overwritten before it is read.
    for (std::size_t i = 0; i < n; i += 8) {
        uint64_t word;
        std::memcpy(&word, from + i, 8);
        std::memcpy(at + i, &word, 8);
    }
    return at + n;
}

// "<name>" value "</name>" CR LF at the indentation of the level; put writes
// the value, at most valueRoom bytes.
template <typename PutValue>
void EmitBytesElement(XMLOutput& out, int level, QStringView name, qsizetype valueRoom, PutValue put)
{
    // A negative level counts as 0. Of the two sevens in the room below, the first stands for the
    // five tag characters and CR LF, the second for the spare bytes. Level 3, the name "Bib" and
    // an escaped value of two characters ask for 6 + 6 + 12 + 14 = 38 bytes.
    const qsizetype indent = 2 * static_cast<qsizetype>(std::max(level, 0));
    // Seven bytes to spare for CopyShort.
    char* at = Room(out, indent + 2 * name.size() + valueRoom + 7 + 7);
    at = PutBlanks(at, indent);
    *at++ = '<';
    // The closing tag is copied from these bytes, so the name is encoded once and both tags are
    // the same. The pointer holds because nothing calls Room before the line is committed.
    const char* const nameBytes = at;
    at = PutName(out, at, name);
    // Measured from what was written, not taken from name.size(), since a name beyond ASCII has
    // gone through the encoder.
    const std::size_t nameSize = static_cast<std::size_t>(at - nameBytes);
    *at++ = '>';
    // put must return the position behind its last byte, stay within valueRoom and not call Room
    // itself, which could move the buffer under at and nameBytes.
    at = put(at);
    *at++ = '<';
    *at++ = '/';
    at = CopyShort(at, nameBytes, nameSize);
    *at++ = '>';
    Commit(out, PutLineEnd(at));
}

// ---------------------------------------------------------------- raw line output

// Appends one line that begins with "<" and ends with ">" (so pipe mode's
// trimming has nothing to take).
void EmitTag(XMLOutput& out, int level, QStringView open, QStringView name)
{
    // The 3 in the room below stands for ">" and CR LF. The opening characters are cast to bytes
    // without encoding, which is right because Open and Close pass only "<" and "</".
    if (out.ByteMode()) {
        const qsizetype indent = 2 * static_cast<qsizetype>(std::max(level, 0));
        char* at = Room(out, indent + open.size() + name.size() + 3);
        at = PutBlanks(at, indent);
        for (const QChar c : open)
            *at++ = static_cast<char>(c.unicode());
        at = PutName(out, at, name);
        *at++ = '>';
        Commit(out, PutLineEnd(at));
        return;
    }
    // Pipe mode knows neither indentation nor line ends. The separator goes in front of each piece
    // but the first, so the text never ends with one: "<Header>|<Country>USA</Country>|</Header>".
    if (out.PipeMode()) {
        QString& t = out.PipeText;
        if (!t.isEmpty())
            t.append(u'|');
        t.append(open);
        t.append(name);
        t.append(u'>');
        return;
    }
    const QString& indent = Indent(level);
    // Allocated once at its exact length, the 1 being the ">". The characters are uninitialized
    // until filled, so the pieces below must add up to this size.
    QString line(indent.size() + open.size() + name.size() + 1, Qt::Uninitialized);
    QChar* at = line.data();
    at = Put(at, indent);
    at = Put(at, open);
    at = Put(at, name);
    Put(at, u'>');
    out.Lines.append(std::move(line));
}

void Open(XMLOutput& out, int level, QStringView name) { EmitTag(out, level, u"<", name); }
void Close(XMLOutput& out, int level, QStringView name) { EmitTag(out, level, u"</", name); }

// "<name>value</name>" with a value already escaped.
void EmitElement(XMLOutput& out, int level, QStringView name, QStringView value)
{
    // One byte for each character of the value is enough, as it is not escaped again here.
    if (out.ByteMode()) {
        EmitBytesElement(out, level, name, value.size(), [&](char* at) { return PutRaw(out, at, value); });
        return;
    }
    if (out.PipeMode()) {
        QString& t = out.PipeText;
        if (!t.isEmpty())
            t.append(u'|');
        t.append(u'<');
        t.append(name);
        t.append(u'>');
        t.append(value);
        t.append(u"</");
        t.append(name);
        t.append(u'>');
        return;
    }
    const QString& indent = Indent(level);
    // The 5 counts the characters "<", ">", "<", "/" and ">" around the two names and the value.
    QString line(indent.size() + 2 * name.size() + value.size() + 5, Qt::Uninitialized);
    QChar* at = line.data();
    at = Put(at, indent);
    at = Put(at, u'<');
    at = Put(at, name);
    at = Put(at, u'>');
    at = Put(at, value);
    at = Put(at, u'<');
    at = Put(at, u'/');
    at = Put(at, name);
    Put(at, u'>');
    out.Lines.append(std::move(line));
}

// "<name>value</name>" with the value escaped.
void EmitText(XMLOutput& out, int level, QStringView name, const QString& value)
{
    // The longest entities, "&quot;" and "&apos;", have six bytes, so a value of four quotation
    // marks needs 24. The other modes escape into a string first and share EmitElement.
    if (out.ByteMode())
        EmitBytesElement(out, level, name, 6 * value.size(), [&](char* at) { return PutEscaped(at, value); });
    else
        EmitElement(out, level, name, Escape(value));
}

// The text without the blanks and control characters at its ends (TrimText).
QStringView TrimmedView(QStringView text)
{
    // The result is a view into the text, which must outlive it. A text of blanks only ends with
    // first equal to last and gives an empty view.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32)
        ++first;
    while (last > first && text[last - 1].unicode() <= 32)
        --last;
    return text.sliced(first, last - first);
}

// ---------------------------------------------------------------- typed elements
// As a rule an element is left out when its value is empty: a text when
// empty, a number when 0, a Boolean when false (written only as "Y").

QString IndexedName(QStringView base, int index)
{
    // Room for three digits, enough for the indexes used here; a longer number would only make the
    // string grow. "Time" and 2 give "Time2".
    QString name;
    name.reserve(base.size() + 3);
    name.append(base);
    name.append(QString::number(index));
    return name;
}

// The decimal text of a number or an element name with its index, held on
// the stack: most lines of a race file are numbers under indexed names, and
// building them without allocations keeps a full race fast.
class ShortText {
public:
    explicit ShortText(int64_t value) { AppendNumber(value); }
    ShortText(QStringView base, int index)
    {
        // 24 places are held back for the number, so a base may have at most 40 characters. The
        // longest number, a negative Int64, takes 20, so AppendNumber needs no check of its own.
        if (base.size() > Capacity - 24)
            throw EProgramError("Element name too long");
        for (const QChar c : base)
            buf_[len_++] = c.unicode();
        AppendNumber(index);
    }
    // The view points into this object. As a temporary in a call it lives until the call has
    // returned, which is long enough for the emitters; the view must not be kept longer.
    operator QStringView() const { return QStringView(buf_, len_); }

private:
    static constexpr qsizetype Capacity = 64;
    void AppendNumber(int64_t value)
    {
        // The digits come out lowest first and are then appended in reverse: -305 yields 5, 0, 3,
        // then the sign and "305". The loop runs at least once, so 0 becomes "0" and not an empty
        // text.
        char16_t digits[24];
        int n = 0;
        // The magnitude as unsigned, so the smallest Int64 has one too.
        uint64_t rest = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        do {
            digits[n++] = static_cast<char16_t>(u'0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (value < 0)
            buf_[len_++] = u'-';
        while (n > 0)
            buf_[len_++] = digits[--n];
    }
    char16_t buf_[Capacity];
    qsizetype len_ = 0;
};

// The decimal text of a number, at most 20 bytes.
char* PutNumber(char* at, int64_t value)
{
    // The largest magnitude of an Int64 has 19 digits; with the sign that makes the 20 bytes that
    // EmitNumber reserves. The method is that of ShortText, and both must give the same text, so
    // that the file is the same in every mode.
    char digits[20];
    int n = 0;
    uint64_t rest = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        digits[n++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0)
        *at++ = '-';
    while (n > 0)
        *at++ = digits[--n];
    return at;
}

// Digits and a minus sign never need escaping, so a number goes past the escaping in every mode.
void EmitNumber(XMLOutput& out, int level, QStringView name, int64_t value)
{
    if (out.ByteMode())
        EmitBytesElement(out, level, name, 20, [value](char* at) { return PutNumber(at, value); });
    else
        EmitElement(out, level, name, ShortText(value));
}

// For elements that must be there even without a value: an empty text comes out as "<Bib></Bib>",
// where Text would write no line.
void TextAlways(XMLOutput& out, int level, QStringView name, const QString& value)
{
    EmitText(out, level, name, value);
}

void Text(XMLOutput& out, int level, QStringView name, const QString& value)
{
    if (!value.isEmpty())
        EmitText(out, level, name, value);
}

void IntAlways(XMLOutput& out, int level, QStringView name, int64_t value) { EmitNumber(out, level, name, value); }

// Only 0 is left out; a negative number is written.
void Int(XMLOutput& out, int level, QStringView name, int64_t value)
{
    if (value != 0)
        EmitNumber(out, level, name, value);
}

// Element base + index, the name built only when the value is written.
void Int(XMLOutput& out, int level, QStringView base, int index, int64_t value)
{
    if (value != 0)
        EmitNumber(out, level, ShortText(base, index), value);
}

void Bool(XMLOutput& out, int level, QStringView name, bool value)
{
    if (value)
        EmitElement(out, level, name, u"Y");
}

// The null character stands for "not set". Any other goes through the escaping as a text of one
// character.
void Char(XMLOutput& out, int level, QStringView name, QChar value)
{
    if (!value.isNull())
        EmitText(out, level, name, QString(value));
}

// An element carries the index of its array entry, so a left-out zero leaves a gap and moves
// nothing: 5, 0, 7 at the indexes 1 to 3 under "UssaPoints" give UssaPoints1 and UssaPoints3.
template <typename T, std::size_t N>
void IntArray(XMLOutput& out, int level, QStringView base, const FixedArray<T, N>& values)
{
    for (long long i = values.Low(); i <= values.High(); ++i)
        if (values[i] != 0)
            EmitNumber(out, level, ShortText(base, static_cast<int>(i)), values[i]);
}

template <std::size_t N>
void TextArray(XMLOutput& out, int level, QStringView base, const FixedArray<QString, N>& values)
{
    for (long long i = values.Low(); i <= values.High(); ++i)
        if (!values[i].isEmpty())
            EmitText(out, level, ShortText(base, static_cast<int>(i)), values[i]);
}

// A points-list name: left out when empty or "none".
template <std::size_t N>
void ListNameArray(XMLOutput& out, int level, QStringView base, const FixedArray<QString, N>& values)
{
    // The comparison heeds letter case: only "none" in small letters counts as no list.
    for (long long i = values.Low(); i <= values.High(); ++i)
        if (!values[i].isEmpty() && values[i] != u"none")
            EmitText(out, level, ShortText(base, static_cast<int>(i)), values[i]);
}

// A custom field or cross reference: only when its trimmed text is not
// empty, then untrimmed. Pipe mode writes the cross references unescaped.
void UserField(XMLOutput& out, QStringView name, const QString& value, bool rawInPipe)
{
    if (TrimText(value).isEmpty())
        return;
    // Both conditions are needed: in the two file forms a cross reference is escaped like any
    // other text, since a raw "<" would spoil the structure of its line.
    if (rawInPipe && out.PipeMode())
        EmitElement(out, 3, name, value);
    else
        EmitText(out, 3, name, value);
}

// Pipe mode leaves out a run with no status, no times of day, no published
// start and no alternate timing.
bool IsEmptyForPipe(const TimeType& run)
{
    // Intervals, gate, disqualification notes and sequence numbers do not count: a run that holds
    // nothing but these is left out as well.
    return run.Status == 0 && run.MicroStart == 0 && run.MicroFinish == 0 && run.AssStart == 0 &&
           IsAltTimingEmpty(run.Alt1Start, run.Alt1Fini, run.Alt1Elapsed) &&
           IsAltTimingEmpty(run.Alt2Start, run.Alt2Fini, run.Alt2Elapsed);
}

// The names for which XMLWriteElement skips the escaping in pipe mode, matching what UserField
// does for the same two fields.
bool IsXRefName(const QString& name) { return name == u"XRef1" || name == u"XRef2"; }

}  // namespace

// ---------------------------------------------------------------- line writer

QString XMLEscape(const QString& text)
{
    try {
        return Escape(text);
    }
    LOG_CATCH(Unit, 101)
    return QString();
}

// For a line that is not an element, such as the declaration at the head of the file. The text is
// neither escaped nor checked for tags, so the caller answers for its form.
void XMLWriteLine(XMLOutput& out, int level, const QString& line)
{
    try {
        if (out.ByteMode()) {
            // Written as it is: its structure is judged on its text unless
            // it is plain ASCII.
            for (const QChar c : line)
                if (!IsPlainAscii(c.unicode()))
                    out.Suspect = true;
            // Room for the blanks, at most one byte per character and CR LF.
            const qsizetype indent = 2 * static_cast<qsizetype>(std::max(level, 0));
            char* at = Room(out, indent + line.size() + 2);
            at = EncodeCp1252Into(PutBlanks(at, indent), line);
            Commit(out, PutLineEnd(at));
        } else if (out.PipeMode()) {
            if (!out.PipeText.isEmpty())
                out.PipeText.append(u'|');
            out.PipeText.append(TrimText(line));
        } else {
            out.Lines.append(Indent(level) + line);
        }
    }
    LOG_CATCH(Unit, 102)
}

void XMLOpenTag(XMLOutput& out, int level, const QString& name)
{
    try {
        Open(out, level, name);
    }
    LOG_CATCH(Unit, 103)
}

void XMLCloseTag(XMLOutput& out, int level, const QString& name)
{
    try {
        Close(out, level, name);
    }
    LOG_CATCH(Unit, 104)
}

void XMLWriteElement(XMLOutput& out, int level, const QString& name, const QString& value)
{
    try {
        // In the file forms this name check has no effect and the value is escaped like the
        // others.
        if (out.PipeMode() && IsXRefName(name))
            EmitElement(out, level, name, value);
        else
            EmitText(out, level, name, value);
    }
    LOG_CATCH(Unit, 105)
}

// ---------------------------------------------------------------- section writers

void XMLWriteOfficial(XMLOutput& out, const QString& name, const OfficialType& official)
{
    try {
        // Returning before the container is opened keeps unused officials out of the file. With
        // only one of the two fields filled, the container holds just that one.
        if (official.Name.isEmpty() && official.USSANum.isEmpty())
            return;
        Open(out, 3, name);
        Text(out, 4, u"Name", official.Name);
        Text(out, 4, u"USSANum", official.USSANum);
        Close(out, 3, name);
    }
    LOG_CATCH(Unit, 110)
}

void XMLWriteACAOfficial(XMLOutput& out, const ACAOfficialType& official)
{
    try {
        // The container has no number in its name, so the entries are told apart by their order
        // alone. All five fields are written even when empty, which keeps every entry the same
        // shape.
        Open(out, 3, u"ACAOfficial");
        TextAlways(out, 4, u"Role", official.Role);
        TextAlways(out, 4, u"Last", official.Last);
        TextAlways(out, 4, u"First", official.First);
        TextAlways(out, 4, u"Nation", official.Nation);
        TextAlways(out, 4, u"ACANum", official.ACANum);
        Close(out, 3, u"ACAOfficial");
    }
    LOG_CATCH(Unit, 115)
}

void XMLWriteHeader(XMLOutput& out, const HeaderDataType& h)
{
    try {
        constexpr int L = 3;
        // The whole header goes out in a fixed order, most of it by the rule that an empty value
        // gives no line. In pipe mode the same code yields the text of PipeHeaderText.
        Open(out, 2, u"Header");
        Text(out, L, u"Country", h.Country);
        Text(out, L, u"GoverningBody", h.GoverningBody);
        Text(out, L, u"LGB", h.LGB);
        Text(out, L, u"ClubName", h.ClubName);
        Text(out, L, u"SkiAreaName", h.SkiAreaName);
        Text(out, L, u"Division", h.Division);
        Text(out, L, u"State", h.State);
        Text(out, L, u"TimingEquipment", h.TimingEquipment);
        Text(out, L, u"RaceName", h.RaceName);
        Text(out, L, u"USSARaceCode", h.USSARaceCode);
        Text(out, L, u"USSARaceCodeF", h.USSARaceCodeF);
        Int(out, L, u"NumIntervals", h.NumIntervals);
        const STDataType& st = h.STData;
        // Stricter than Int, which would also write a negative count.
        if (st.STNumSTs > 0)
            IntAlways(out, L, u"STNumSTs", st.STNumSTs);
        IntArray(out, L, u"STLength", st.STLength);
        Int(out, L, u"STDistanceUnits", st.STDistanceUnits);
        TextArray(out, L, u"STDescription", st.STDescription);
        Int(out, L, u"STSpeedUnits", st.STSpeedUnits);
        // The three arrays are interleaved: minimum time, minimum speed and maximum speed of 1
        // first, then those of 2 and 3. IntArray would write one array after the other.
        for (int n = 1; n <= 3; ++n) {
            Int(out, L, u"STMinTime", n, st.STMinTime[n]);
            Int(out, L, u"STMinSpeed", n, st.STMinSpeed[n]);
            Int(out, L, u"STMaxSpeed", n, st.STMaxSpeed[n]);
        }
        // The date is written as the whole number that DelphiDateToDays returns; like other
        // numbers it is left out when that is 0.
        Int(out, L, u"RaceDate", DelphiDateToDays(h.RaceDate));
        Int(out, L, u"RaceType", h.RaceType);
        Char(out, L, u"RaceLevel", h.RaceLevel);
        Int(out, L, u"RaceFee", h.RaceFee);
        Text(out, L, u"RaceLocation", h.RaceLocation);
        Int(out, L, u"StartElev", h.StartElev);
        Int(out, L, u"FinishElev", h.FinishElev);
        Int(out, L, u"CrsLength", h.CrsLength);
        Text(out, L, u"SCRaceLocation", h.SCRaceLocation);
        Int(out, L, u"SCStartElev", h.SCStartElev);
        Int(out, L, u"SCFinishElev", h.SCFinishElev);
        Int(out, L, u"SCCrsLength", h.SCCrsLength);
        Text(out, L, u"SCEventOne", h.SCEventOne);
        Text(out, L, u"SCEventTwo", h.SCEventTwo);
        Text(out, L, u"Weather", h.Weather);
        Text(out, L, u"Snow", h.Snow);
        Int(out, L, u"StartTemp", h.StartTemp);
        Int(out, L, u"FinishTemp", h.FinishTemp);
        Int(out, L, u"NumRuns", h.NumRuns);
        Text(out, L, u"FisRaceCode", h.FisRaceCode);
        Int(out, L, u"NumInTopSeed", h.NumInTopSeed);
        Int(out, L, u"NumToReverse", h.NumToReverse);
        Bool(out, L, u"ScoredRace", h.ScoredRace);
        Int(out, L, u"USSAAppPenalty", h.USSAAppPenalty);
        Int(out, L, u"FISAppPenalty", h.FISAppPenalty);
        Int(out, L, u"NumQual2ndRun", h.NumQual2ndRun);
        Bool(out, L, u"Snowboard", h.Snowboard);
        Int(out, L, u"SnowboardLevel", h.SnowboardLevel);
        Bool(out, L, u"SnowboardOverwritePtsRange", h.SnowboardOverwritePtsRange);
        Int(out, L, u"SnowboardOverwriteMaxPts", h.SnowboardOverwriteMaxPts);
        Int(out, L, u"SnowboardOverwriteMinPts", h.SnowboardOverwriteMinPts);
        Int(out, L, u"SnowboardRounds", h.SnowboardRounds);
        Int(out, L, u"SnowboardCurrentRound", h.SnowboardCurrentRound);
        Int(out, L, u"SnowboardNumJudges", h.SnowboardNumJudges);
        Int(out, L, u"SnowboardNumBest", h.SnowboardNumBest);
        Int(out, L, u"SnowboardBestOf", h.SnowboardBestOf);
        // Derived from the race kind (in a snowboard race: the event shown in
        // the main window); written for other programs, never read back.
        Bool(out, L, u"HalfP", IsHalfPipe(h));
        Bool(out, L, u"SlopeS", IsSlopestyle(h));
        Bool(out, L, u"BigAir", IsBigAir(h));
        Bool(out, L, u"BoarderX", IsCrossEvent(h));
        for (int n = 1; n <= 6; ++n)
            XMLWriteOfficial(out, IndexedName(u"HalfPJudge", n), h.HalfPJudge[n]);
        TextArray(out, L, u"HalfPJudgeFunction", h.HalfPJudgeFunction);
        XMLWriteOfficial(out, QStringLiteral("HalfPHeadJudge"), h.HalfPHeadJudge);
        Int(out, L, u"HalfPInclination", h.HalfPInclination);
        Int(out, L, u"HalfPLength", h.HalfPLength);
        Int(out, L, u"HalfPWidth", h.HalfPWidth);
        Bool(out, L, u"HalfPAverage", h.HalfPAverage);
        Bool(out, L, u"TTR", h.TTR);
        Bool(out, L, u"SwapSnowboardFreeski", h.SwapSnowboardFreeski);
        Bool(out, L, u"BXBest", h.BXBest);
        Bool(out, L, u"HalfPDropHiLow", h.HalfPDropHiLow);
        Int(out, L, u"SSJumps", h.SSJumps);
        Text(out, L, u"SSOptionsTable", h.SSOptionsTable);
        Int(out, L, u"SSRails", h.SSRails);
        Int(out, L, u"SSOPtionsRail", h.SSOPtionsRail);
        Int(out, L, u"SSRailOne", h.SSRailOne);
        Int(out, L, u"SSRailTwo", h.SSRailTwo);
        Int(out, L, u"SSRailThree", h.SSRailThree);
        Int(out, L, u"BXNumberInHeat", h.BXNumberInHeat);
        Int(out, L, u"BXNumberAdvance", h.BXNumberAdvance);
        Bool(out, L, u"BXConsolationHeat", h.BXConsolationHeat);
        Bool(out, L, u"XC", h.XC);
        Int(out, L, u"XCRaceType", h.XCRaceType);
        Int(out, L, u"XCHD", h.XCHD);
        Int(out, L, u"XCMC", h.XCMC);
        Int(out, L, u"XCTC", h.XCTC);
        for (int n = 1; n <= 2; ++n)
            XMLWriteOfficial(out, IndexedName(u"XCJury", n), h.XCJury[n]);
        Bool(out, L, u"XCClassic", h.XCClassic);
        Text(out, L, u"XCDistance", h.XCDistance);
        Bool(out, L, u"Masters", h.Masters);
        Bool(out, L, u"Freestyle", h.Freestyle);
        Text(out, L, u"ExtraLineForReport", h.ExtraLineForReport);
        Int(out, L, u"PGSHowQualify", h.PGSHowQualify);
        Int(out, L, u"PGSNumQualify", h.PGSNumQualify);
        Int(out, L, u"PGSPSL", h.PGSPSL);
        Bool(out, L, u"USCSAEvent", h.USCSAEvent);
        Text(out, L, u"USCSARaceCode", h.USCSARaceCode);
        Text(out, L, u"USCSARaceType", h.USCSARaceType);
        // A setting of the timing-log serial output window, saved with the race.
        Bool(out, L, u"USCSAVideoOutput", USCSAVideoOutput());
        Bool(out, L, u"TelemarkEvent", h.TelemarkEvent);
        Bool(out, L, u"ParaEvent", h.ParaEvent);
        // The number stands in the middle of these names, so TextArray, which puts the index at
        // the end, cannot build them.
        Text(out, L, u"Graphic1Name", h.GraphicName[1]);
        Text(out, L, u"Graphic2Name", h.GraphicName[2]);
        Text(out, L, u"Graphic3Name", h.GraphicName[3]);
        Bool(out, L, u"Graphic1Checked", h.GraphicChecked[1]);
        Bool(out, L, u"Graphic2Checked", h.GraphicChecked[2]);
        Bool(out, L, u"Graphic3Checked", h.GraphicChecked[3]);
        // The cap keeps the index inside the array when the stored count is larger. A count of 0
        // or less writes no entry.
        const int officials = std::min(h.NumACAOfficials, MaxACAOfficials);
        for (int n = 1; n <= officials; ++n)
            XMLWriteACAOfficial(out, h.ACAOfficial[n]);
        Close(out, 2, u"Header");
    }
    LOG_CATCH(Unit, 120)
}

void XMLWriteOfficials(XMLOutput& out, const OfficialsDataType& o)
{
    try {
        Open(out, 2, u"Officials");
        XMLWriteOfficial(out, QStringLiteral("TD"), o.TD);
        // A direct child of Officials, not of TD, whose container is closed by now. It is
        // therefore written even when TD itself was left out for being empty.
        Text(out, 3, u"TDFISNumber", o.TDFISNumber);
        XMLWriteOfficial(out, QStringLiteral("Ref"), o.Ref);
        XMLWriteOfficial(out, QStringLiteral("AsstRef"), o.AsstRef);
        XMLWriteOfficial(out, QStringLiteral("ChiefOfRace"), o.ChiefOfRace);
        XMLWriteOfficial(out, QStringLiteral("ChiefOfCrs"), o.ChiefOfCrs);
        XMLWriteOfficial(out, QStringLiteral("StartRef"), o.StartRef);
        XMLWriteOfficial(out, QStringLiteral("FinishRef"), o.FinishRef);
        XMLWriteOfficial(out, QStringLiteral("RaceAdmin"), o.RaceAdmin);
        XMLWriteOfficial(out, QStringLiteral("ChiefOfTC"), o.ChiefOfTC);
        XMLWriteOfficial(out, QStringLiteral("PacketAssembler"), o.PacketAssembler);
        for (int n = 1; n <= 3; ++n)
            XMLWriteOfficial(out, IndexedName(u"CrsSetter", n), o.CrsSetter[n]);
        Text(out, 3, u"PacketAssemblerPhone", o.PacketAssemblerPhone);
        Close(out, 2, u"Officials");
    }
    LOG_CATCH(Unit, 130)
}

void XMLWriteRunData(XMLOutput& out, const RunsDataType& runs)
{
    try {
        // The three containers are written even when a run holds no data, so RunData1 to RunData3
        // are present in every half.
        for (int r = 1; r <= 3; ++r) {
            const RunDataType& run = runs[r];
            const QString container = IndexedName(u"RunData", r);
            Open(out, 2, container);
            // Each forerunner is followed by the matching time. An unused official leaves no
            // trace, but in the file forms its ForunnerTimes container is still written.
            for (int f = 1; f <= 10; ++f) {
                XMLWriteOfficial(out, IndexedName(u"Forunner", f), run.Forunner[f]);
                XMLWriteRunTime(out, IndexedName(u"ForunnerTimes", f), run.ForunnerTimes[f]);
            }
            Text(out, 3, u"Homologation", run.Homologation);
            // The time of day goes out as the number of seconds that DelphiTimeToSeconds returns;
            // a result of 0 writes no line.
            Int(out, 3, u"StartTime", DelphiTimeToSeconds(run.StartTime));
            Int(out, 3, u"NumGates", run.NumGates);
            Int(out, 3, u"NumDirChanges", run.NumDirChanges);
            Int(out, 3, u"MinimumTime", run.MinimumTime);
            IntArray(out, 3, u"IntervalMinTime", run.IntervalMinTime);
            // Level 4 changes only the blanks in front: these three are direct children of the
            // RunData container like the fields above.
            Text(out, 4, u"RefereeNote", run.RefereeNote);
            Text(out, 4, u"RefereePublished", run.RefereePublished);
            Text(out, 4, u"RefereeDeadline", run.RefereeDeadline);
            Close(out, 2, container);
        }
    }
    LOG_CATCH(Unit, 140)
}

void XMLWriteRunTime(XMLOutput& out, const QString& name, const TimeType& run)
{
    try {
        // Has to come before Open, or an empty container would be left in the record. The file
        // forms write the container even for an unused run.
        if (out.PipeMode() && IsEmptyForPipe(run))
            return;
        constexpr int L = 4;
        // The levels are fixed at 3 and 4, so this serves wherever a run stands directly inside a
        // level 2 container: the times of a competitor and those of the forerunners.
        Open(out, 3, name);
        Int(out, L, u"Status", run.Status);
        Int(out, L, u"MicroStart", run.MicroStart);
        Int(out, L, u"MicroFinish", run.MicroFinish);
        IntArray(out, L, u"MicroInterval", run.MicroInterval);
        // Start and end of a speed trap are written in pairs, trap by trap.
        for (int n = 1; n <= 3; ++n) {
            Int(out, L, u"MicroStartOfSpeed", n, run.MicroStartOfSpeed[n]);
            Int(out, L, u"MicroEndOfSpeed", n, run.MicroEndOfSpeed[n]);
        }
        Int(out, L, u"GateNumber", run.GateNumber);
        Text(out, L, u"DSQRule", run.DSQRule);
        Text(out, L, u"DSQGateJudge", run.DSQGateJudge);
        Text(out, L, u"DSQNote", run.DSQNote);
        Int(out, L, u"SystemStart", run.SystemStart);
        Int(out, L, u"StartSequence", run.StartSequence);
        Int(out, L, u"FinishSequence", run.FinishSequence);
        Int(out, L, u"AssStart", run.AssStart);
        Int(out, L, u"Alt1Start", run.Alt1Start);
        Int(out, L, u"Alt1Fini", run.Alt1Fini);
        Int(out, L, u"Alt1Elapsed", run.Alt1Elapsed);
        Int(out, L, u"Alt2Start", run.Alt2Start);
        Int(out, L, u"Alt2Fini", run.Alt2Fini);
        Int(out, L, u"Alt2Elapsed", run.Alt2Elapsed);
        // The audit lines go into the file only; a pipe record carries none of them.
        if (!out.PipeMode()) {
            // Audit line n is scrambled from key position n.
            for (int n = 1; n <= 20; ++n) {
                if (out.ByteMode()) {
                    // A view into the run's own text, so nothing is copied. It stays valid because
                    // the value is written before this round of the loop ends.
                    const QStringView line = TrimmedView(run.Audit[n]);
                    if (line.isEmpty())
                        continue;
                    // The key is fetched at the first audit line that is not empty and then kept
                    // in the output for the rest of the file. A race without audit lines never
                    // asks for it.
                    if (out.Key.isNull())
                        out.Key = ScramblerKey();
                    // Two hexadecimal digits per character: a line of 12 characters needs 24
                    // bytes.
                    EmitBytesElement(out, L, ShortText(u"Audit", n), 2 * line.size(),
                                     [&](char* at) { return ScrambleToHexInto(at, n, line, out.Key); });
                    continue;
                }
                // The form for lines of text. It must trim, skip and scramble exactly as the byte
                // form does, because a save may judge the file by these lines and then store the
                // bytes.
                const QString line = TrimText(run.Audit[n]);
                if (!line.isEmpty())
                    EmitElement(out, L, ShortText(u"Audit", n), ScrambleToHex(n, line));
            }
        }
        Int(out, L, u"TeleGate", run.TeleGate);
        Int(out, L, u"TeleJump", run.TeleJump);
        Close(out, 3, name);
    }
    LOG_CATCH(Unit, 150)
}

void XMLWriteFFactors(XMLOutput& out, const FFactorsDataType& f)
{
    try {
        Open(out, 2, u"FFactors");
        IntArray(out, 3, u"FNumber", f.FNumber);
        IntArray(out, 3, u"USSAMaxSeed", f.USSAMaxSeed);
        IntArray(out, 3, u"FISMaxSeed", f.FISMaxSeed);
        IntArray(out, 3, u"CategoryAdder", f.CategoryAdder);
        ListNameArray(out, 3, u"SeedListUsed", f.SeedListUsed);
        ListNameArray(out, 3, u"XCSeedListUsed", f.XCSeedListUsed);
        ListNameArray(out, 3, u"SBSeedListUsed", f.SBSeedListUsed);
        ListNameArray(out, 3, u"MastersSeedListUsed", f.MastersSeedListUsed);
        ListNameArray(out, 3, u"FreeskiSeedListUsed", f.FreeskiSeedListUsed);
        IntArray(out, 3, u"XCFNumber", f.XCFNumber);
        // The single name follows the rule of ListNameArray: "none" is sorted out here and an
        // empty name by Text.
        if (f.ParaListUsed != u"none")
            Text(out, 3, u"ParaListUsed", f.ParaListUsed);
        Close(out, 2, u"FFactors");
    }
    LOG_CATCH(Unit, 160)
}

void XMLWriteRTData(XMLOutput& out, const RTDataType& rt)
{
    try {
        constexpr int L = 3;
        Open(out, 2, u"RTData");
        Text(out, L, u"RTCountry", rt.RTCountry);
        Text(out, L, u"RTState", rt.RTState);
        // RTResort, RTSex, RTDate, RTTime and RTHideTimes have a line even when empty or 0; the
        // other fields of this section appear only when set.
        TextAlways(out, L, u"RTResort", rt.RTResort);
        Text(out, L, u"RTRaceName", rt.RTRaceName);
        Text(out, L, u"RTUserID", rt.RTUserID);
        // The password itself never goes into the file: one "*" a character.
        if (!rt.RTPassword.isEmpty())
            EmitElement(out, L, u"RTPassword", QString(rt.RTPassword.size(), QLatin1Char('*')));
        Text(out, L, u"RTRaceType", rt.RTRaceType);
        TextAlways(out, L, u"RTSex", rt.RTSex);
        IntAlways(out, L, u"RTDate", DelphiDateToDays(rt.RTDate));
        IntAlways(out, L, u"RTTime", DelphiTimeToSeconds(rt.RTTime));
        Text(out, L, u"RTRaceKey", rt.RTRaceKey);
        Int(out, L, u"RTRaceID", rt.RTRaceID);
        Text(out, L, u"RTLocationLogo", rt.RTLocationLogo);
        Text(out, L, u"RTRaceLogo", rt.RTRaceLogo);
        Bool(out, L, u"RTDontSend", rt.RTDontSend);
        Bool(out, L, u"RTDisableChatter", rt.RTDisableChatter);
        IntAlways(out, L, u"RTHideTimes", rt.RTHideTimes);
        Close(out, 2, u"RTData");
    }
    LOG_CATCH(Unit, 170)
}

void XMLWriteFISLiveData(XMLOutput& out, const FISLiveDataType& fisLive)
{
    try {
        // The section is opened and closed whatever it holds, so without sending, registration and
        // password it is an empty container.
        Open(out, 2, u"FISLiveData");
        Bool(out, 3, u"FISLiveSending", fisLive.FISLiveSending);
        Int(out, 3, u"FISLiveWhoRegistered", fisLive.FISLiveWhoRegistered);
        // Kept out of the file in the clear: scrambled from key position 1,
        // as hexadecimal text.
        if (!fisLive.FISLivePassword.isEmpty())
            EmitElement(out, 3, u"FISLivePasswordX", ScrambleToHex(1, fisLive.FISLivePassword));
        Close(out, 2, u"FISLiveData");
    }
    LOG_CATCH(Unit, 180)
}

void XMLWriteNotes(XMLOutput& out, const NotesType& notes)
{
    try {
        Open(out, 2, u"Notes");
        // Page 0 would be left out by Int; here the number is written whatever it is.
        IntAlways(out, 3, u"CurrentPage", notes.CurrentPage);
        for (int n = 1; n <= 5; ++n) {
            const QString& page = notes.Page[n];
            if (page.isEmpty())
                continue;
            // Every CR LF becomes "|"; a lone CR or LF left is escaped.
            QString joined = page;
            // Works on a copy, so the race keeps its line ends. "a", CR LF, "b", CR, "c" becomes
            // "a|b" followed by "&#13;c". The pairs must be replaced before the escaping, which
            // would turn each of them into two entities.
            joined.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
            EmitText(out, 3, ShortText(u"Page", n), joined);
        }
        Close(out, 2, u"Notes");
    }
    LOG_CATCH(Unit, 190)
}

void XMLWriteEETData(XMLOutput& out, int index, const EETDataType& eet)
{
    try {
        // EETComp alone decides whether the block is written. Counts, settings and GoodComp
        // without an entry in EETComp leave no trace in the file.
        bool used = false;
        for (const QString& bib : eet.EETComp)
            used = used || !bib.isEmpty();
        if (!used)
            return;
        const QString container = IndexedName(u"EETData", index);
        Open(out, 2, container);
        // Once the block is in use, the five numbers are written even when 0, while the two lists
        // below still leave out their empty entries.
        IntAlways(out, 3, u"NumEETs", eet.NumEETs);
        IntAlways(out, 3, u"EETrun", eet.EETrun);
        IntAlways(out, 3, u"SourceNum", eet.SourceNum);
        IntAlways(out, 3, u"InputData", eet.InputData);
        IntAlways(out, 3, u"EETType", eet.EETType);
        TextArray(out, 3, u"GoodComp", eet.GoodComp);
        TextArray(out, 3, u"EETComp", eet.EETComp);
        Close(out, 2, container);
    }
    LOG_CATCH(Unit, 200)
}

void XMLWriteHalfPRound(XMLOutput& out, int round, const HalfPipeScoresType& scores)
{
    try {
        // One status or one score other than 0 in any of the runs is enough to have the round
        // written.
        bool used = false;
        for (const JudgedRunType& run : scores.Run) {
            used = used || run.Status != 0;
            for (const uint16_t score : run.Score)
                used = used || score != 0;
        }
        if (!used)
            return;
        const QString container = IndexedName(u"HalfPRound", round);
        Open(out, 3, container);
        // In a round that is used all three runs get their container, also those without data, so
        // an empty Run1 may stand before a filled Run2.
        for (int r = 1; r <= 3; ++r) {
            const QString runName = IndexedName(u"Run", r);
            Open(out, 4, runName);
            Int(out, 5, u"Status", scores.Run[r].Status);
            IntArray(out, 5, u"Score", scores.Run[r].Score);
            Close(out, 4, runName);
        }
        Close(out, 3, container);
    }
    LOG_CATCH(Unit, 210)
}

void XMLWriteBXRound(XMLOutput& out, int round, const BXScoresType& scores)
{
    try {
        // Both must be 0 for the round to be left out. Heat 2 with rank 0 writes the two lines,
        // the 0 included.
        if (scores.Heat == 0 && scores.Rank == 0)
            return;
        const QString container = IndexedName(u"BXRound", round);
        Open(out, 3, container);
        IntAlways(out, 4, u"Heat", scores.Heat);
        IntAlways(out, 4, u"Rank", scores.Rank);
        Close(out, 3, container);
    }
    LOG_CATCH(Unit, 220)
}

void XMLWriteComp(XMLOutput& out, const CompetitorType& c, bool hidden, int sex)
{
    try {
        constexpr int L = 3;
        Open(out, 2, u"Comp");
        // A pipe record stands alone, outside a Men or Women section, so it has to say itself whom
        // it belongs to. Any sex other than 1 counts as "F".
        if (out.PipeMode()) {
            IntAlways(out, L, u"CompID", c.CompID);
            EmitElement(out, L, u"Sex", sex == 1 ? u"M" : u"F");
        }
        TextAlways(out, L, u"Bib", c.Bib);
        TextAlways(out, L, u"Name", c.Name);
        Text(out, L, u"StartNumber", c.StartNumber);
        Text(out, L, u"USSANumber", c.USSANumber);
        Text(out, L, u"FISNumber", c.FISNumber);
        Text(out, L, u"CompClass", c.CompClass);
        Text(out, L, u"USCSAClass", c.USCSAClass);
        Text(out, L, u"USCSANumber", c.USCSANumber);
        Text(out, L, u"Team", c.Team);
        Int(out, L, u"YearOfBirth", c.YearOfBirth);
        IntArray(out, L, u"UssaPoints", c.UssaPoints);
        IntArray(out, L, u"FisPoints", c.FisPoints);
        Bool(out, L, u"Disabled", c.Disabled);
        // AmountPaidComp is a marker and not an amount, so it is tested first and written as a
        // word; Int would write it as a number.
        if (c.AmountPaid == AmountPaidComp)
            EmitElement(out, L, u"AmountPaid", u"Comp");
        else
            Int(out, L, u"AmountPaid", c.AmountPaid);
        Text(out, L, u"Notes", c.Notes);
        Bool(out, L, u"LicenceFulfilled", c.LicenceFulfilled);
        Bool(out, L, u"SnowSeed", c.SnowSeed);
        Text(out, L, u"ClubQuota", c.ClubQuota);
        IntArray(out, L, u"XCPoints", c.XCPoints);
        IntArray(out, L, u"XCFISPoints", c.XCFISPoints);
        IntArray(out, L, u"SBPoints", c.SBPoints);
        IntArray(out, L, u"SBFISPoints", c.SBFISPoints);
        // The first entry is written even when 0; entries 2 to 5 follow the usual rule, which is
        // why IntArray is not used for this array.
        IntAlways(out, L, u"FreestylePoints1", c.FreestylePoints[1]);
        for (int n = 2; n <= 5; ++n)
            Int(out, L, u"FreestylePoints", n, c.FreestylePoints[n]);
        IntArray(out, L, u"FreestyleFISPoints", c.FreestyleFISPoints);
        Char(out, L, u"MastersSex", c.MastersSex);
        Int(out, L, u"Distance", c.Distance);
        Text(out, L, u"XCSeed", c.XCSeed);
        // In the file forms the three Time containers are there for every competitor, raced or
        // not, whereas the rounds below appear only when they hold something.
        for (int r = 1; r <= 3; ++r)
            XMLWriteRunTime(out, IndexedName(u"Time", r), c.Time[r]);
        for (int r = 1; r <= 3; ++r)
            XMLWriteHalfPRound(out, r, c.HalfPRound[r]);
        Bool(out, L, u"SnowboardPreQ", c.SnowboardPreQ);
        for (int r = 1; r <= 5; ++r)
            XMLWriteBXRound(out, r, c.BXRound[r]);
        Text(out, L, u"TTRGR", c.TTRGR);
        Text(out, L, u"TTRNationality", c.TTRNationality);
        Text(out, L, u"TTRSponsor", c.TTRSponsor);
        Text(out, L, u"TTRBirthdate", c.TTRBirthdate);
        Text(out, L, u"TTRID", c.TTRID);
        // The last argument allows the raw form in pipe mode, which only the two cross references
        // use; custom fields are escaped everywhere.
        UserField(out, u"Custom1", c.Custom[1], false);
        UserField(out, u"Custom2", c.Custom[2], false);
        UserField(out, u"XRef1", c.XRef[1], true);
        UserField(out, u"XRef2", c.XRef[2], true);
        Text(out, L, u"ParaClass", c.ParaClass);
        Int(out, L, u"ParaFactor", c.ParaFactor);
        Text(out, L, u"ParaGuide", c.ParaGuide);
        Text(out, L, u"ParaGuideFISNum", c.ParaGuideFISNum);
        Text(out, L, u"ParaGuideNation", c.ParaGuideNation);
        Text(out, L, u"QVID", c.QVID);
        Int(out, L, u"QVLoginID", c.QVLoginID);
        // Comes from the caller, not from the competitor: the mark tells which of the two lists of
        // the half the entry was taken from.
        Bool(out, L, u"Hidden", hidden);
        Close(out, 2, u"Comp");
    }
    LOG_CATCH(Unit, 230)
}

void XMLWriteSex(XMLOutput& out, int sex, const SexType& half)
{
    try {
        const QStringView section = sex == 1 ? QStringView(u"Men") : QStringView(u"Women");
        Open(out, 1, section);
        // Counts the visible competitors only. The hidden ones follow them in the same section and
        // are known by their Hidden element.
        IntAlways(out, 2, u"NumberComps", half.NumberComps);
        const NonCompType& nc = half.NonComp;
        XMLWriteHeader(out, nc.Header);
        XMLWriteOfficials(out, nc.Officials);
        XMLWriteRunData(out, nc.RunData);
        XMLWriteFFactors(out, nc.FFactors);
        XMLWriteRTData(out, nc.RTData);
        XMLWriteFISLiveData(out, nc.FISLiveData);
        XMLWriteNotes(out, nc.Notes);
        // The ten blocks are offered in order; those without a bib are skipped, and the number in
        // the name keeps the others in their places.
        for (int n = 1; n <= 10; ++n)
            XMLWriteEETData(out, n, nc.EETData[n]);
        // A count beyond the slots fails the checked index: logged, and a
        // save then fails rather than store a half that lost competitors.
        for (int i = 1; i <= half.NumberComps; ++i)
            XMLWriteComp(out, half.Comps[i], false, sex);
        // Must stay behind the loop above, so that the first NumberComps entries of the section
        // are the visible ones.
        for (int i = 1; i <= half.NumberHidden; ++i)
            XMLWriteComp(out, half.HiddenComps[i], true, sex);
        // Passed over when an error has ended the try block. The section is then left open, but a
        // save stops on the logged error before it looks at the structure.
        Close(out, 1, section);
    }
    LOG_CATCH(Unit, 240)
}

void XMLWriteTimingLog(XMLOutput& out, const QStringList& lines)
{
    try {
        Open(out, 2, u"TimingLog");
        for (const QString& line : lines) {
            if (out.ByteMode()) {
                // Cut or padded to the width, then escaped (blanks need none).
                const QStringView cut = QStringView(line).left(TimingLogLineWidth);
                // Cut first and escaped afterwards, so the width counts characters and no entity
                // is cut in two. A line of 30 characters gets 50 blanks and asks for 6 * 30 + 50 =
                // 230 bytes; one of 95 is cut to 80 and gets none.
                const qsizetype pad = TimingLogLineWidth - cut.size();
                EmitBytesElement(out, 3, u"Log", 6 * cut.size() + pad,
                                 [&](char* at) { return PutBlanks(PutEscaped(at, cut), pad); });
                continue;
            }
            // With the last argument true, leftJustified also cuts longer lines, which gives the
            // same 80 characters as the byte form above.
            EmitElement(out, 3, u"Log", Escape(line.leftJustified(TimingLogLineWidth, QLatin1Char(' '), true)));
        }
        Close(out, 2, u"TimingLog");
    }
    LOG_CATCH(Unit, 250)
}

void XMLWriteKeyPadLog(XMLOutput& out, const KeyPadLogType& keyPadLog)
{
    try {
        const std::vector<KeyPadLogRow>& rows = keyPadLog.Rows;
        // A heading and one blank row: nothing logged.
        if (rows.size() == 2 && rows[1][0].isEmpty())
            return;
        // In the order of the cells of a row: the index of a name here is the index of its cell.
        static const QStringView columns[6] = {u"Stamp", u"KeyPad", u"Judge", u"Bib", u"Score", u"Notes"};
        Open(out, 1, u"KeyPadLog");
        IntAlways(out, 2, u"PosInGrid", keyPadLog.PosInGrid);
        // Row 0 is the heading and is not written. With a heading alone the section holds only
        // PosInGrid.
        for (std::size_t r = 1; r < rows.size(); ++r) {
            Open(out, 2, u"KeyPadLogRow");
            // Cells are trimmed, and those then empty are left out. The container of the row is
            // written even when no cell remains.
            for (int col = 0; col < 6; ++col)
                Text(out, 3, columns[col], TrimText(rows[r][static_cast<std::size_t>(col)]));
            Close(out, 2, u"KeyPadLogRow");
        }
        Close(out, 1, u"KeyPadLog");
    }
    LOG_CATCH(Unit, 260)
}

// ---------------------------------------------------------------- the race file

namespace {

void WriteRaceFile(XMLOutput& out, const RaceType& race, bool withLogs)
{
    // The declaration is no element and has no closing tag, so it goes out as a plain line ahead
    // of the root.
    XMLWriteLine(out, 0, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    Open(out, 0, u"KRB_USSA_FIS_Race");
    EmitElement(out, 1, u"CurrentSex", race.CurrentSex == 1 ? u"Men" : u"Women");
    // Both halves are written whether or not they have competitors: the structure check wants
    // exactly one Men and one Women section.
    XMLWriteSex(out, 1, race.Sexes[1]);
    XMLWriteSex(out, 2, race.Sexes[2]);
    // The logs come from the program's shared state and not from the race passed in, so a caller
    // saving another race decides by withLogs whether they belong to it.
    if (withLogs) {
        XMLWriteTimingLog(out, TimingLogLines());
        XMLWriteKeyPadLog(out, KeyPadLog());
    }
    Close(out, 0, u"KRB_USSA_FIS_Race");
}

// The size of the last race file built as bytes: the next save of the same
// race needs about as much room.
std::atomic<qsizetype> lastFileSize{0};

// Room ahead for the bytes of the race's file: the last file's size and a
// little more, or a guess from the numbers of competitors and log lines.
qsizetype SizeAhead(const RaceType& race, bool withLogs)
{
    // A negative count is taken as 0, so it cannot shrink the guess.
    qsizetype competitors = 0;
    for (const SexType& half : race.Sexes)
        competitors += std::max(half.NumberComps, 0) + std::max(half.NumberHidden, 0);
    // Without logs, 200 competitors give 262144 + 819200 = 1081344 bytes. If the last file had
    // 1600000, the room is 1700000 instead. Too low a guess does no harm, since Room still
    // enlarges the buffer.
    qsizetype guess = 256 * 1024 + competitors * 4096;
    if (withLogs)
        guess += static_cast<qsizetype>(TimingLogLines().size()) * 112 +
                 static_cast<qsizetype>(KeyPadLog().Rows.size()) * 256;
    // Relaxed order is enough: the number is a hint for the size, and no other data is read on the
    // strength of it.
    const qsizetype last = lastFileSize.load(std::memory_order_relaxed);
    return std::max(guess, last + last / 16);
}

// The buffer of the last save, kept for the next one: a file of many
// megabytes is then written into memory already mapped, not into fresh
// pages that the system must first clear.
thread_local QByteArray spareBuffer;

}  // namespace

QStringList BuildRaceFileLines(const RaceType& race, bool withLogs)
{
    try {
        // This constructor argument selects the list of lines. Errors inside a section writer are
        // logged there and do not reach the catch below, so the list may come back with parts
        // missing; the caller has to watch the log.
        XMLOutput out(QLatin1Char('F'));
        out.Lines.reserve(4096);
        WriteRaceFile(out, race, withLogs);
        // The explicit move is needed because Lines is a member: a plain return would copy the
        // list object instead of taking it over.
        return std::move(out.Lines);
    }
    LOG_CATCH(Unit, 270)
    return QStringList();
}

XMLOutput BuildRaceFileBytes(const RaceType& race, bool withLogs)
{
    // The same routine as BuildRaceFileLines, in the other form.
    try {
        XMLOutput out(QLatin1Char('B'));
        // Takes over the spare buffer and leaves an empty one in its place. It still holds the
        // bytes of an earlier file, so only the first Used bytes, as given by WrittenBytes, mean
        // anything.
        out.Bytes.swap(spareBuffer);
        const qsizetype ahead = SizeAhead(race, withLogs);
        // Replaced and not resized, because resizing would copy old contents that nobody needs.
        if (out.Bytes.size() < ahead)
            out.Bytes = QByteArray(ahead, Qt::Uninitialized);
        WriteRaceFile(out, race, withLogs);
        // Taken after the last line is written, as Used is the true length and Bytes.size()
        // includes the unused room.
        lastFileSize.store(out.Used, std::memory_order_relaxed);
        return out;
    }
    LOG_CATCH(Unit, 270)
    return XMLOutput(QLatin1Char('B'));
}

bool SaveRaceFile(const QString& fileName, const RaceType& race, bool withLogs)
{
    // Must stand before the guard, which sets the very flag that is tested here. The refusal is
    // silent: no message and no log entry.
    if (RaceFileBusy())
        return false;
    try {
        // Declared outside the inner try, so the flag also stays set while the error message is
        // shown; a save started meanwhile is refused.
        RaceFileFlagGuard saving(SetSavingRaceFile);
        try {
            // Both checks come before the file is built, so a missing name or folder costs no work
            // and gets a message of its own.
            if (TrimText(fileName).isEmpty())
                throw EWriteError("No race filename was selected.");
            if (!QFileInfo(QFileInfo(fileName).absolutePath()).isDir())
                throw EWriteError("The race folder is unavailable. Use Save As to choose another folder.");
            {
                // Has to exist before the build starts: the writers swallow their errors after
                // logging them, and this is how the save learns of the first one.
                FirstErrorCapture capture;
                XMLOutput file = BuildRaceFileBytes(race, withLogs);
                // A logged error means that part of the race may be missing, so the save is given
                // up while the file on disk is still untouched.
                if (!capture.FirstError().isEmpty())
                    throw EWriteError(capture.FirstError());
                // A line the bytes may show otherwise than its text is judged
                // as text, as the lines of the file.
                if (file.Suspect)
                    CheckRaceFileStructure(BuildRaceFileLines(race, withLogs));
                else
                    CheckRaceFileStructure(file.WrittenBytes());
                // Reached only when nothing was logged during the build and the structure check
                // returned without raising.
                SaveBytesSafely(file.WrittenBytes(), fileName, FileSavePurposeRaceFile);
                // Given back only after the file is stored. When an error comes first, the buffer
                // is freed with the output and the next save allocates a new one.
                spareBuffer.swap(file.Bytes);
            }
            return true;
        } catch (const std::exception& e) {
            // The structure check's error about a bad line arrives here too, so the message to the
            // user names the line.
            LogError(Unit, 280, ExceptionClassName(e), &e);
            Prompt().Error(QStringLiteral("Unable to save race file:\r\r") + fileName + QStringLiteral("\r\r") +
                           ExceptionMessage(e) +
                           QStringLiteral("\r\rYour race is still in memory. Use Save As to save elsewhere."));
            return false;
        }
    }
    LOG_CATCH(Unit, 281)
    return false;
}

bool SaveCurrentRace(const QString& fileName, bool withLogs)
{
    try {
        // Race() is called inside the try, so an error in getting the race also ends as a logged
        // failure and the result false.
        return SaveRaceFile(fileName, Race(), withLogs);
    }
    LOG_CATCH(Unit, 290)
    return false;
}

// ---------------------------------------------------------------- companion records

QString PipeHeaderText(const HeaderDataType& header)
{
    try {
        // Selects the pipe form. XMLWriteHeader handles its own errors, so after one the text
        // holds what was written up to that point; the empty result is for errors outside it.
        XMLOutput out(QLatin1Char('P'));
        XMLWriteHeader(out, header);
        return out.PipeText;
    }
    LOG_CATCH(Unit, 300)
    return QString();
}

QString PipeCompText(const CompetitorType& competitor, bool hidden, int sex)
{
    try {
        XMLOutput out(QLatin1Char('P'));
        // In this form the competitor carries CompID and Sex, while runs without timing data and
        // all audit lines are left out.
        XMLWriteComp(out, competitor, hidden, sex);
        return out.PipeText;
    }
    LOG_CATCH(Unit, 310)
    return QString();
}
