/*
 * Turns points-list files on disk into in-memory lists of competitors and officials, and answers
 * look-ups in them. Discovery sorts the file names of a sport's folder into choices; the race's
 * settings then name one file per list, which a loader finds ignoring case, decodes, and passes
 * line by line to the column rules of the sport. The lists, the current choices and the callbacks
 * are shared by the whole process, and the loaders take the sport and the sex from Race().
 * Searches by number use hash tables and searches by name a sorted key order, both kept in the
 * list's Index, which has to match the entries it was built from.
 */
#include "competitors/lists/PointsLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>
#include <algorithm>
#include <numeric>
#include <utility>

#include "core/CodeTables.h"
#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/Paths.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"

namespace {

const QString Unit = QStringLiteral("PointsLists");

// Discovery puts this first in the choice lists, and the loaders treat it like an empty setting:
// no file is read and the list stays empty.
const QString NoList = QStringLiteral("none");
const QString PeopleFile = QStringLiteral("PEOPLE.TXT");
// Compared case-sensitively by discovery, by LoadFISList and by ParseFISLine, so the three agree
// on what counts as a para list.
const QString ParaListStart = QStringLiteral("FIS-points-list-PAL");
// Written in capitals because OfferFile compares it with the upper-cased name; ParseFISLine
// compares it ignoring case.
const QString SnowboardFISListStart = QStringLiteral("FIS-POINTS-LIST-SB-");

// The text is trimmed but its case counts: " none " means no list, while "None" is taken for a
// file name.
bool IsNoList(const QString& choice)
{
    const QString c = TrimText(choice);
    return c.isEmpty() || c == NoList;
}

// Characters up to code 32 count as blank, the same limit as in TrimView, so tabs and control
// characters are blank but a no-break space (160) is not.
bool IsBlank(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() > 32)
            return false;
    return true;
}

// The letters a to z upper-cased, every other character as it is.
QString AsciiUpper(const QString& text)
{
    // The length stays the same, so the character positions OfferFile tests are those of the
    // original name.
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 32);
    return out;
}

// QChar::isDigit would also accept the digits of other scripts, for which subtracting '0' gives no
// digit value.
bool IsAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// The current half: Race().CurrentSex, the men's half when none is chosen.
int CurrentSexOrMen() { return Race().CurrentSex == 2 ? 2 : 1; }

// No points: 0 in a snowboard race, 99900 in a Canadian race, else 99999.
int32_t DefaultPointsFor(const HeaderDataType& header)
{
    // The amounts are hundredths: 99900 is 999.00 and 99999 is 999.99. Snowboard is tested first,
    // so a Canadian snowboard race gets 0 too.
    if (header.Snowboard)
        return 0;
    return header.Country == QLatin1String("CAN") ? 99900 : 99999;
}

int YearOf(const QString& text)
{
    // The range is checked on the 64-bit value before the cast, so an overlong number raises
    // instead of wrapping round to some other year.
    const int64_t value = StrToInt64Safe(text);
    if (value < INT32_MIN || value > INT32_MAX)
        throw EConvertError(QStringLiteral("'%1' is not a valid year of birth").arg(TrimText(text)));
    return static_cast<int>(value);
}

// Plain digits (at most nine) read at once; anything else by the full rule.
int YearOf(QStringView text)
{
    // Nine digits reach at most 999999999, which fits an int; ten might not. An empty text also
    // takes the full rule below.
    if (!text.isEmpty() && text.size() <= 9) {
        int value = 0;
        for (QChar c : text) {
            if (!IsAsciiDigit(c))
                return YearOf(text.toString());
            value = value * 10 + (c.unicode() - '0');
        }
        return value;
    }
    return YearOf(text.toString());
}

// Points in hundredths as StrToHundredths reads them; plain "ddd.dd" texts
// (the lists' usual form) at once, anything else by StrToHundredths itself.
int32_t Hundredths(QStringView text)
{
    // The text is read in one pass: "12.5" gives whole 12 and fraction 5, padded to 50, hence
    // 1250. "12.345" gives 1234, since decimals after the second are dropped and not rounded. An
    // empty text gives 0.
    qsizetype i = 0;
    int32_t whole = 0;
    for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
        // An eighth digit leaves the quick path. With seven the largest result is 9999999 * 100 +
        // 99 = 999999999, which still fits 32 bits.
        if (i >= 7)
            return StrToHundredths(text.toString());
        whole = whole * 10 + (text[i].unicode() - '0');
    }
    int32_t fraction = 0;
    int decimals = 0;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        for (++i; i < text.size() && IsAsciiDigit(text[i]); ++i) {
            // Further decimals are stepped over without being used, so that i can still reach the
            // end of a plain number.
            if (decimals < 2) {
                fraction = fraction * 10 + (text[i].unicode() - '0');
                ++decimals;
            }
        }
    }
    // Something other than digits and one point is left, such as a sign or a blank. The whole text
    // is read again from its start, not just the remainder.
    if (i != text.size())
        return StrToHundredths(text.toString());
    for (; decimals < 2; ++decimals)
        fraction *= 10;
    return whole * 100 + fraction;
}

void ShowStatus(const QString& text)
{
    // Calling an empty std::function throws, so without a listener the text is dropped.
    if (PointsListStatusText())
        PointsListStatusText()(text);
}

// ---------------------------------------------------------------- splitting

QStringView TrimView(QStringView text)
{
    // The result is a view into the same characters, so the text must outlive it. An all-blank
    // text gives an empty view, because the second loop stops where the first one ended.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32)
        ++first;
    while (last > first && text[last - 1].unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

// National and officials lines: at most 20 fields, trimmed (a trailing empty
// field does not count; the rest after a comma is cut at 999 characters);
// column n of the line, empty beyond the last. The fields are views into
// the line.
struct NationalFields {
    // Element 0 stays unused so that the index is the column number; 20 fields therefore need 21
    // elements.
    QStringView f[21];
    int n = 0;
    explicit NationalFields(const QString& line)
    {
        QStringView rest(line);
        // The rest is trimmed after a comma, so a blank tail ends the loop: "a,b, " has 2 fields.
        // An empty field with a comma behind it counts: "a,,c" has 3 and "a,b,," also has 3. The
        // parsers' minimum counts rest on this.
        while (!rest.isEmpty() && n < 20) {
            const qsizetype p = rest.indexOf(QLatin1Char(','));
            if (p < 0) {
                f[++n] = TrimView(rest);
                rest = QStringView();
            } else {
                f[++n] = TrimView(rest.left(p));
                // Only the cut after the first comma can shorten the line, as what follows it is
                // then within 999 characters already.
                rest = TrimView(rest.mid(p + 1).left(999));
            }
        }
    }
    int Count() const { return n; }
    // A column past the end reads as empty, so the parsers can ask for optional columns without a
    // test. Hundredths turns such a column into 0, which is why a column whose absence must mean
    // "no points" is checked against n first.
    QStringView View(int c) const { return c >= 1 && c <= n ? f[c] : QStringView(); }
    QString operator()(int c) const { return View(c).toString(); }
};

// FIS lines: at most 50 fields, untrimmed, every double quote removed; a
// comma inside quotes still splits. Fields without quotes are views into
// the line.
struct FISFields {
    QVarLengthArray<QStringView, 50> f;
    // The views in f point at the characters of these strings. Growing the list moves the string
    // objects but not their character data, so earlier views stay valid.
    QStringList unquoted;  // the texts of fields that held quotes
    explicit FISFields(const QString& line)
    {
        QStringView rest(line);
        // A blank tail is not a field, but blanks inside fields are kept, so the sex letters and
        // codes compared later must stand in the file without padding.
        while (f.size() < 50 && !IsBlank(rest)) {
            // A rest without a comma is the last field.
            const qsizetype p = rest.indexOf(QLatin1Char(','));
            const QStringView field = p < 0 ? rest : rest.left(p);
            if (field.contains(QLatin1Char('"'))) {
                // The text is stored before the view is taken, since a view of the temporary
                // string would dangle after this statement.
                unquoted.append(field.toString().remove(QLatin1Char('"')));
                f.append(QStringView(unquoted.last()));
            } else {
                f.append(field);
            }
            rest = p < 0 ? QStringView() : rest.mid(p + 1).left(9999);
        }
    }
    int Count() const { return static_cast<int>(f.size()); }
    QStringView View(int c) const { return c >= 1 && c <= f.size() ? f[c - 1] : QStringView(); }
    QString operator()(int c) const { return View(c).toString(); }
};

// The sex column of a line matches the half: "M" men; for the women any of
// the letters given.
bool SexMatches(QStringView column, int sex, const char* womenLetters)
{
    // The comparison is exact: "m" or " M" matches neither half, and a line like that is left out
    // of a list that filters by sex.
    if (sex == 1)
        return column == u"M";
    if (column.size() != 1)
        return false;
    for (const char* l = womenLetters; *l; ++l)
        if (column[0] == QLatin1Char(*l))
            return true;
    return false;
}

// An empty first name leaves the comma and the blank, as in "Smith, ". Name searches run over this
// joined form, so typing "smith, j" narrows by first name.
QString NameOf(const QString& last, const QString& first) { return last + QStringLiteral(", ") + first; }

// A prefix column: its first character, a blank when it is empty.
QChar PrefixOf(QStringView column) { return column.isEmpty() ? QLatin1Char(' ') : column[0]; }

bool IsNATFileName(const QString& fileName)
{
    // Besides naming a file for both sexes, this decides which of the two alpine column layouts
    // ParseNationalLine applies.
    return fileName.startsWith(QLatin1String("NAT"), Qt::CaseInsensitive) &&
           fileName.endsWith(QLatin1String(".TXT"), Qt::CaseInsensitive);
}

// A FIS code as the decimal of its number: leading zeros dropped, "0" for a
// text that is not a number.
QString DecimalCode(QStringView column) { return QString::number(StrToInt64Safe(column.toString())); }

// ---------------------------------------------------------------- discovery

bool CharAt(const QString& upper, int position, char c)
{
    // Positions count from 1. The size is tested first, so a name too short for the position does
    // not match and is not read past its end.
    return upper.size() >= position && upper[position - 1] == QLatin1Char(c);
}

void AddChoice(QStringList& list, const QString& name) { list.append(name); }

// The rules of one file name for the header's sport, the first that matches
// deciding.
void OfferFile(const QString& name, const HeaderDataType& header, PointsListChoices& c)
{
    // This also guarantees that the last character read below exists.
    if (name.size() < 4)
        return;
    const QString upper = AsciiUpper(name);
    const QChar last = upper[upper.size() - 1];
    // A para race is decided here whether or not the name matches, so none of the other rules can
    // offer it a file.
    if (header.ParaEvent) {
        if (name.startsWith(ParaListStart))
            AddChoice(c.Para, name);
        return;
    }
    // The sport in the order of the points-list folders.
    const bool other = !IsAlpineRace(header) && !header.XC;
    if (other && !header.Snowboard && !header.Masters) {
        if (upper.startsWith(QLatin1String("FSFIS")) && upper.endsWith(QLatin1String("CSV"))) {
            // One file serves both halves; ParseFISLine later keeps the lines of the half being
            // loaded by their sex column.
            AddChoice(c.FISMen, name);
            AddChoice(c.FISWomen, name);
        }
        return;
    }
    if (other && header.Snowboard) {
        if (upper.startsWith(SnowboardFISListStart)) {
            // The choice can be stored upper-cased because ResolveFileIgnoringCase finds the file
            // whatever the case of its name on disk.
            AddChoice(c.FISMen, upper);
            AddChoice(c.FISWomen, upper);
        } else if (CharAt(upper, 1, 'N') && CharAt(upper, 3, 'M')) {
            AddChoice(c.NationalMen, upper);
        } else if (CharAt(upper, 1, 'N') && CharAt(upper, 3, 'W')) {
            AddChoice(c.NationalWomen, upper);
        } else if (CharAt(upper, 2, 'F') && CharAt(upper, 3, 'X') && last != QLatin1Char('P')) {
            // A name ending in P, as ".ZIP" does, is held back, so a downloaded archive is not
            // offered beside the list extracted from it.
            AddChoice(c.FISMen, name);
            AddChoice(c.FISWomen, name);
        }
        return;
    }
    // Alpine, cross country and masters.
    if (header.Masters && upper.startsWith(QLatin1String("MASF")) && upper.endsWith(QLatin1String("CSV")))
        AddChoice(c.FISMen, upper);
    else if (CharAt(upper, 1, 'N') && CharAt(upper, 3, 'M'))
        AddChoice(c.NationalMen, upper);
    else if (CharAt(upper, 1, 'N') && CharAt(upper, 3, 'W'))
        AddChoice(c.NationalWomen, upper);
    else if (CharAt(upper, 1, 'N') && CharAt(upper, 3, 'O'))
        AddChoice(c.Officials, upper);
    else if (CharAt(upper, 1, 'F') && CharAt(upper, 3, 'M'))
        AddChoice(c.FISMen, upper);
    else if (CharAt(upper, 1, 'F') && CharAt(upper, 3, 'W'))
        AddChoice(c.FISWomen, upper);
    else if (upper.startsWith(QLatin1String("MAS")) && !CharAt(upper, 4, 'F') && last != QLatin1Char('P'))
        AddChoice(c.NationalMen, upper);
    else if (upper.startsWith(QLatin1String("MASF")) && upper.size() == 7)
        AddChoice(c.FISMen, upper);
    else if (upper.startsWith(QLatin1String("NAT")) && upper.endsWith(QLatin1String(".TXT"))) {
        // The third letter T keeps these names clear of the N?M, N?W and N?O rules above. Both
        // halves are offered the file, and its sex column separates them when it is loaded.
        AddChoice(c.NationalMen, name);
        AddChoice(c.NationalWomen, name);
    } else if (upper.startsWith(QLatin1String("XCFIS")) && upper.indexOf(QLatin1String("TXT"), 1) >= 1) {
        // The search for "TXT" is not tied to the end of the name, so text may follow it. Here too
        // a sex column splits the file between the halves.
        AddChoice(c.FISMen, upper);
        AddChoice(c.FISWomen, upper);
    }
}

// The same three flags drive the inner runs and decide whether the officials choices start with
// "none", so a flag added to one place must be added to the other.
bool AnyInnerFlag(const HeaderDataType& header) { return header.Masters || header.Snowboard || header.ParaEvent; }

// The whole discovery for a header. A masters, snowboard or para race first
// runs it with that flag cleared (in this order); the officials choices are
// emptied only by a run without any of the flags, so those of the inner runs
// stay beside the race's own.
void DiscoverWithInnerRuns(HeaderDataType header, QStringList& officials, PointsListChoices& found)
{
    // For a masters race the run without the flag sets officials to the plain race's files, then
    // the masters run adds its own. With two flags set the plain run happens twice, and the second
    // one starts officials afresh, so nothing is left doubled from the first.
    for (bool HeaderDataType::*flag : {&HeaderDataType::Masters, &HeaderDataType::Snowboard, &HeaderDataType::ParaEvent}) {
        if (!(header.*flag))
            continue;
        header.*flag = false;
        DiscoverWithInnerRuns(header, officials, found);
        // The flag goes back before the next one is cleared, so an inner run lacks exactly one
        // flag of its caller. The header is a copy, and the race's own is untouched.
        header.*flag = true;
    }
    // This replaces what the inner runs left in found; only officials carries their result
    // outwards.
    found = DiscoverPointsListFiles(PointsListFolder(header), header);
    if (AnyInnerFlag(header))
        officials += found.Officials;
    else
        officials = found.Officials;
    found.Officials = officials;
}

// ---------------------------------------------------------------- index

// The name search key of one character: a to z upper-cased, then (national
// list) the accents folded.
char16_t KeyChar(QChar c, bool fold)
{
    char16_t u = c.unicode();
    // One character gives exactly one key character, which lets the callers size their output in
    // advance.
    if (u >= 'a' && u <= 'z')
        return static_cast<char16_t>(u - 32);
    // Only the capitals from À to Ü can fold. A small é (0xE9) lies above the range and stays é in
    // both the list's key and the typed one.
    if (!fold || u < 0xC0 || u > 0xDC)
        return u;
    switch (u) {
    case 0xC0:  // À
    case 0xC2:  // Â
    case 0xC4:  // Ä
        return 'A';
    case 0xC7:  // Ç
        return 'C';
    case 0xC8:  // È
    case 0xC9:  // É
    case 0xCA:  // Ê
    case 0xCB:  // Ë
        return 'E';
    case 0xCE:  // Î
    case 0xCF:  // Ï
        return 'I';
    case 0xD4:  // Ô
        return 'O';
    case 0xD9:  // Ù
    case 0xDB:  // Û
    case 0xDC:  // Ü
        return 'U';
    // The accented capitals not listed, such as Ö and Ñ, keep a key of their own.
    default: return u;
    }
}

// FNV-1a over the UTF-16 units: quick for the short numbers of a list.
size_t KeyHash(QStringView key)
{
    uint64_t h = 14695981039346656037ull;
    for (QChar c : key) {
        h ^= c.unicode();
        h *= 1099511628211ull;
    }
    // The tables use the low bits as the slot number, so higher bits are mixed into them to spread
    // the entries better.
    return static_cast<size_t>(h ^ (h >> 29));
}

// An open-addressing table of entry numbers for count entries whose keys
// keyOf gives: each key keeps the first entry that has it.
template <typename KeyOf>
void FillTable(QVector<int>& table, int count, KeyOf keyOf)
{
    // The size is a power of two, so a mask can stand in for the modulo, and at least twice the
    // count: 100 entries give 256 slots. The slots left empty are what ends the probing here and
    // in FindInTable.
    qsizetype size = 16;
    while (size < 2 * static_cast<qsizetype>(count))
        size *= 2;
    table.fill(-1, size);
    const size_t mask = static_cast<size_t>(size - 1);
    // Two buffers are needed: key may be a view into scratch, and building the key of the held
    // entry in the same buffer would overwrite it during the comparison.
    QString scratch;
    QString other;
    for (int i = 0; i < count; ++i) {
        const QStringView key = keyOf(i, scratch);
        for (size_t slot = KeyHash(key) & mask;; slot = (slot + 1) & mask) {
            const int held = table[static_cast<qsizetype>(slot)];
            if (held < 0) {
                table[static_cast<qsizetype>(slot)] = i;
                break;
            }
            // A duplicate is not entered, so a look-up gives the entry that comes first in the
            // file.
            if (keyOf(held, other) == key)
                break;
        }
    }
}

// keyOf must be the function the table was filled with; otherwise the hash leads to other slots
// and existing entries are missed.
template <typename KeyOf>
int FindInTable(const QVector<int>& table, QStringView key, KeyOf keyOf)
{
    // Without slots the mask would have all bits set and the first probe would read outside the
    // table.
    if (table.isEmpty())
        return -1;
    const size_t mask = static_cast<size_t>(table.size() - 1);
    QString scratch;
    for (size_t slot = KeyHash(key) & mask;; slot = (slot + 1) & mask) {
        const int held = table[static_cast<qsizetype>(slot)];
        // Entries are not taken out of a table one by one, so an empty slot proves that the key is
        // absent.
        if (held < 0)
            return -1;
        if (keyOf(held, scratch) == key)
            return held;
    }
}

// The unnamed buffer is there only to give the key functions one signature. The view points into
// the entry and holds only while the list is unchanged.
QStringView NationalNumberKey(const USSAListType& list, int i, QString&) { return list.Entries[i].USSANumber; }

// The trimmed join of FISCode and FISCode2.
QStringView FISCodeKey(const FISListType& list, int i, QString& scratch)
{
    const FISCompType& e = list.Entries[i];
    // The untrimmed fields of a FIS line can bring blanks into the code, while a look-up trims
    // what was typed, so the key is trimmed as well.
    if (e.FISCode2.isEmpty())
        return TrimView(e.FISCode);
    // The view returned points into scratch and is good only until the next call with the same
    // buffer.
    scratch = e.FISCode + e.FISCode2;
    return TrimView(scratch);
}

QStringView FISNationalNumberKey(const FISListType& list, int i, QString&) { return list.Entries[i].USSANumber; }

template <typename List>
void EnsureIndex(const List& list)
{
    // Only the count is compared. Code that changes a number or name in place, or swaps entries
    // without changing the count, must call Reindex() itself.
    if (list.Index.BuiltFor != list.Count())
        list.Reindex();
}

// The entries (in list order) whose name key begins with the typed text's.
template <typename List>
QVector<int> NameMatches(const List& list, const QString& typed, bool fold)
{
    // This comes first because a rebuild replaces the whole index, including the name keys used
    // below.
    EnsureIndex(list);
    PointsListIndex& index = list.Index;
    // The order is made at the first name search and then reused, so a list searched only by
    // number does not pay for the sort.
    if (!index.NameOrderMade) {
        // The keys once, then the entries sorted by key (the first four
        // characters packed in a number decide most comparisons), then by
        // entry.
        const int count = list.Count();
        index.NameKeys.resize(count);
        QVector<std::pair<uint64_t, int>> order(count);
        for (int i = 0; i < count; ++i) {
            // The keys are kept for later searches, so one list must be searched with the same
            // fold each time: the national list with true, the FIS list with false.
            index.NameKeys[i] = NameSearchKey(list.Entries[i].Name, fold);
            uint64_t packed = 0;
            // Four 16-bit units fill the 64 bits, the first character highest, so comparing
            // numbers compares text. A short key is filled up with zeros, which puts "AB" before
            // "ABC".
            for (int k = 0; k < 4; ++k)
                packed = packed << 16 | (k < index.NameKeys[i].size() ? index.NameKeys[i][k].unicode() : 0u);
            order[i] = {packed, i};
        }
        std::sort(order.begin(), order.end(), [&](const std::pair<uint64_t, int>& a, const std::pair<uint64_t, int>& b) {
            if (a.first != b.first)
                return a.first < b.first;
            // Only entries equal in their first four characters get here. The entry number breaks
            // ties between equal names, so the order is the same on every run.
            const int c = QStringView(index.NameKeys[a.second]).compare(index.NameKeys[b.second]);
            return c != 0 ? c < 0 : a.second < b.second;
        });
        index.ByName.resize(count);
        for (int i = 0; i < count; ++i)
            index.ByName[i] = order[i].second;
        index.NameOrderMade = true;
    }
    const QString key = NameSearchKey(typed, fold);
    const QVector<QString>& keys = index.NameKeys;
    // The matches lie side by side in key order. Typing "smi" gives the key SMI: among SMALL,
    // SMITH and SMYTH the search starts at SMITH, and the loop below stops at SMYTH.
    auto first = std::lower_bound(index.ByName.cbegin(), index.ByName.cend(), key,
                                  [&](int e, const QString& k) { return QStringView(keys[e]).compare(k) < 0; });
    QVector<int> matches;
    for (auto it = first; it != index.ByName.cend() && keys[*it].startsWith(key); ++it)
        matches.append(*it);
    // The matches come out in name order and are put back into list order by sorting their entry
    // numbers.
    std::sort(matches.begin(), matches.end());
    return matches;
}

}  // namespace

// ---------------------------------------------------------------- the lists

USSAListType& USSAList()
{
    // The object is not deleted, so references to it hold until the program ends, even while other
    // static objects are being destroyed.
    static USSAListType* list = new USSAListType();
    return *list;
}

FISListType& FISList()
{
    static FISListType* list = new FISListType();
    return *list;
}

OfficialsListType& OfficialsList()
{
    static OfficialsListType* list = new OfficialsListType();
    return *list;
}

void USSAListType::Reindex() const
{
    // Starting from a fresh index also drops the name order, whose entry numbers belong to the old
    // contents.
    Index = PointsListIndex();
    FillTable(Index.ByNumber, Count(), [this](int i, QString& s) { return NationalNumberKey(*this, i, s); });
    Index.BuiltFor = Count();
}

void FISListType::Reindex() const
{
    Index = PointsListIndex();
    // ByNumber holds the FIS codes here, and ByUSSANumber the national numbers the FIS list
    // carries. In both, the first entry with a given number wins, and the entries without a
    // national number share one slot.
    FillTable(Index.ByNumber, Count(), [this](int i, QString& s) { return FISCodeKey(*this, i, s); });
    FillTable(Index.ByUSSANumber, Count(), [this](int i, QString& s) { return FISNationalNumberKey(*this, i, s); });
    Index.BuiltFor = Count();
}

PointsListChoices& CurrentPointsListChoices()
{
    static PointsListChoices* choices = new PointsListChoices();
    return *choices;
}

// The caller assigns its listener through the returned reference. Until then the function is
// empty, and FindPointsListFiles tests for that before calling.
std::function<void(const PointsListChoices&)>& PointsListChoicesChanged()
{
    static std::function<void(const PointsListChoices&)> changed;
    return changed;
}

// Receives a text when a loader starts reading a file and an empty one when the reading has
// finished.
std::function<void(const QString&)>& PointsListStatusText()
{
    static std::function<void(const QString&)> status;
    return status;
}

// Called by LoadUSSAList when the first line of a freestyle list states when the list was created.
std::function<void(const QString&)>& FreeskiPointsLabelText()
{
    static std::function<void(const QString&)> label;
    return label;
}

// ---------------------------------------------------------------- discovery

PointsListChoices DiscoverPointsListFiles(const QString& folder, const HeaderDataType& header)
{
    // Declared outside the try block, so that after a logged failure the choices gathered up to
    // then are still returned.
    PointsListChoices c;
    try {
        c.NationalMen = c.NationalWomen = c.FISMen = c.FISWomen = c.Para = QStringList{NoList};
        // A run for a masters, snowboard or para race leaves this list empty, because
        // DiscoverWithInnerRuns appends it to the plain race's officials, which already start with
        // "none".
        if (!AnyInnerFlag(header))
            c.Officials = QStringList{NoList};
        if (folder.isEmpty())
            return c;
        QDir dir(folder);
        // A failure here is only logged: listing a folder that does not exist gives no names, so
        // the choices hold just "none".
        if (!dir.exists() && !QDir().mkpath(folder))
            LogError(Unit, 101, QStringLiteral("Cannot create the points-list folder ") + folder);
        // Sorting by name gives the choices the same order whatever order the file system returns.
        const QStringList names = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString& name : names)
            OfferFile(name, header, c);
    }
    LOG_CATCH(Unit, 102)
    return c;
}

void FindPointsListFiles()
{
    try {
        const HeaderDataType& header = Race().Sexes[CurrentSexOrMen()].NonComp.Header;
        QStringList officials;
        // The run fills local variables and the shared choices are replaced only at the end, so an
        // exception leaves the previous ones in place.
        PointsListChoices found;
        DiscoverWithInnerRuns(header, officials, found);
        CurrentPointsListChoices() = found;
        if (PointsListChoicesChanged())
            PointsListChoicesChanged()(CurrentPointsListChoices());
    }
    LOG_CATCH(Unit, 103)
}

// ---------------------------------------------------------------- file choices

QString NationalListChoice(const SexType& half, int sex)
{
    const HeaderDataType& h = half.NonComp.Header;
    const FFactorsDataType& f = half.NonComp.FFactors;
    // Slot 1 is the men's national list and slot 2 the women's. The sports are tested in the same
    // order as in ParseNationalLine; if the two differed, a race with several flags could read one
    // sport's file with another's columns.
    const int i = sex == 2 ? 2 : 1;
    if (IsAlpineRace(h))
        return f.SeedListUsed[i];
    if (h.XC)
        return f.XCSeedListUsed[i];
    if (h.Snowboard)
        return f.SBSeedListUsed[i];
    // Both halves use slot 1, since the national masters list is not filtered by sex; the sex is
    // stored in the entry instead.
    if (h.Masters)
        return f.MastersSeedListUsed[1];
    return PeopleFile;
}

QString FISListChoice(const SexType& half, int sex)
{
    const HeaderDataType& h = half.NonComp.Header;
    const FFactorsDataType& f = half.NonComp.FFactors;
    // The FIS lists follow the national ones in the slots: 3 for the men, 4 for the women. The
    // order of the tests matches ParseFISLine and has to stay so.
    const int i = sex == 2 ? 4 : 3;
    if (h.ParaEvent)
        return f.ParaListUsed;
    if (IsAlpineRace(h))
        return f.SeedListUsed[i];
    if (h.Snowboard)
        return f.SBSeedListUsed[i];
    if (h.XC)
        return f.XCSeedListUsed[i];
    if (h.Masters)
        return f.MastersSeedListUsed[3];
    return f.FreeskiSeedListUsed[i];
}

QString OfficialsListChoice(const SexType& half)
{
    const HeaderDataType& h = half.NonComp.Header;
    const FFactorsDataType& f = half.NonComp.FFactors;
    // Slot 5 is the officials' list. It does not depend on the half's sex, as one list serves
    // both.
    if (h.Masters)
        return f.MastersSeedListUsed[5];
    if (h.Snowboard)
        return f.SBSeedListUsed[5];
    if (h.Freestyle)
        return PeopleFile;
    return f.SeedListUsed[5];
}

QString OfficialsListFolder(const SexType& half)
{
    // A para race reads the officials list of the folder its officials
    // choices came from: the folder of the race without the para option.
    HeaderDataType header = half.NonComp.Header;
    // Only the local copy is changed, so the race keeps its para option.
    header.ParaEvent = false;
    const QString folder = PointsListFolder(header);
    const QFileInfo info(folder);
    // The officials list of these races is read one level up: a folder ending in "Masters" or
    // "Snowboard" is replaced by its parent. Clearing the para flag first lets this test see the
    // folder of the underlying race.
    if (info.fileName() == QLatin1String("Masters") || info.fileName() == QLatin1String("Snowboard"))
        return QDir::toNativeSeparators(info.path());
    return folder;
}

// ---------------------------------------------------------------- files

QString ResolveFileIgnoringCase(const QString& folder, const QString& name)
{
    // An empty result covers a blank name, an unset folder, a missing file and a logged failure.
    // The loaders take it as "no list" and show no error.
    try {
        if (TrimText(name).isEmpty() || folder.isEmpty())
            return QString();
        const QString exact = JoinPath(folder, name);
        // The exact name is tried first, so it wins over a file that differs only in case.
        if (QFileInfo(exact).isFile())
            return exact;
        // The names are sorted, so when several differ only in case the same one is picked each
        // time. Hidden files count as well.
        const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString& entry : names)
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return JoinPath(folder, entry);
    }
    LOG_CATCH(Unit, 104)
    return QString();
}

QStringList ReadListFileLines(const QString& path, bool utf8)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EReadError(QStringLiteral("Cannot open ") + path + QStringLiteral(": ") + file.errorString());
    QByteArray bytes = file.readAll();
    // readAll returns what it has even after an error, so without this test a partly read file
    // would pass for a complete list.
    if (file.error() != QFileDevice::NoError)
        throw EReadError(QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + file.errorString());
    if (!utf8)
        return SplitTextLines(DecodeCp1252(bytes));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return SplitTextLines(QString::fromUtf8(bytes));
}

// ---------------------------------------------------------------- line formats

bool ParseNationalLine(const QString& line, const QString& fileName, const HeaderDataType& header, int sex,
                       USSACompType& entry)
{
    // Clearing the entry first lets the loader reuse one object for all lines, even after its
    // contents were moved into the list, and keeps fields of the last line out of this one.
    entry = USSACompType();
    if (IsBlank(line))
        return false;
    const NationalFields c(line);
    const int n = c.Count();
    const int32_t noPoints = DefaultPointsFor(header);

    if (IsAlpineRace(header)) {
        if (IsNATFileName(fileName)) {
            // This layout holds both sexes, so the lines of the other half are turned away before
            // anything is converted.
            if (!SexMatches(c.View(9), sex, "F"))
                return false;
            entry.CompClass = c(1);
            entry.ParaClass = c(2);
            entry.Name = NameOf(c(3), c(4));
            entry.ClubQuota = c(5);
            entry.Team = c(6);
            entry.USSANumber = c(7);
            entry.YearOfBirth = YearOf(c.View(8));
            entry.Points[2] = Hundredths(c.View(10));
            entry.Points[3] = Hundredths(c.View(11));
            entry.Points[4] = Hundredths(c.View(12));
            // Slot 1 comes from column 13, behind the columns of slots 2 to 4, so the columns and
            // the slots do not run in step here as they do in the layout below.
            entry.Points[1] = Hundredths(c.View(13));
            entry.Points[5] = Hundredths(c.View(14));
            entry.Points[6] = noPoints;
            return true;
        }
        // There is no sex test: OfferFile gives these files to one half by their third letter.
        entry.Name = NameOf(c(2), c(3));
        entry.NumberPrefix = PrefixOf(c.View(4));
        entry.USSANumber = c(5);
        entry.YearOfBirth = YearOf(c.View(7));
        for (int i = 1; i <= 4; ++i)
            entry.Points[i] = Hundredths(c.View(7 + i));
        // A line of 11 columns lacks this one; read without the test it would give 0 points
        // instead of the no-points value.
        entry.Points[5] = n >= 12 ? Hundredths(c.View(12)) : noPoints;
        entry.Points[6] = noPoints;
        if (n >= 14)
            entry.ClubQuota = c(14);
        return true;
    }

    // Cross country, snowboard, masters and freestyle share columns 2 to 7.
    auto common = [&] {
        entry.Name = NameOf(c(2), c(3));
        entry.NumberPrefix = PrefixOf(c.View(4));
        entry.USSANumber = c(5);
        entry.YearOfBirth = YearOf(c.View(7));
    };
    if (header.XC) {
        // Lines too short for the layout are skipped without an error, so headings or remarks do
        // not stop the load.
        if (n < 10)
            return false;
        common();
        for (int i = 1; i <= 3; ++i)
            entry.Points[i] = Hundredths(c.View(7 + i));
        if (n > 10)
            entry.FISNumber = c(11);
        return true;
    }
    if (header.Snowboard) {
        if (n < 10)
            return false;
        common();
        entry.Points[5] = Hundredths(c.View(8));
        // The list has one technical value, and it is copied to slots 2, 3, 4 and 7 so that a
        // reader of any of them finds it.
        const int32_t technical = Hundredths(c.View(9));
        entry.Points[2] = entry.Points[3] = entry.Points[4] = entry.Points[7] = technical;
        entry.Points[6] = Hundredths(c.View(10));
        entry.Points[1] = Hundredths(c.View(11));
        return true;
    }
    if (header.Masters) {
        if (n < 7)
            return false;
        common();
        // Masters lines of both sexes are kept, so the entry has to carry its sex. Points are not
        // read from this list.
        entry.Sex = c(6);
        return true;
    }
    // Freestyle: every line after the first.
    if (n < 15 || !SexMatches(c.View(6), sex, "F"))
        return false;
    // A line whose first column is not "C" still counts as a competitor when one of columns 12 to
    // 15 is above zero; with all four at zero it is left out.
    bool anyPoints = false;
    for (int col = 12; col <= 15; ++col)
        anyPoints = anyPoints || Hundredths(c.View(col)) > 0;
    if (c.View(1) != u"C" && !anyPoints)
        return false;
    common();
    entry.Points[1] = Hundredths(c.View(12));
    entry.Points[2] = Hundredths(c.View(14));
    entry.Points[3] = Hundredths(c.View(15));
    // Column 13 goes to slot 4, while columns 14 and 15 go to slots 2 and 3.
    entry.Points[4] = Hundredths(c.View(13));
    return true;
}

bool ParseFISLine(const QString& line, const QString& fileName, const HeaderDataType& header, int sex,
                  FISCompType& entry)
{
    entry = FISCompType();
    if (IsBlank(line))
        return false;
    const FISFields c(line);
    const int n = c.Count();
    const int32_t noPoints = DefaultPointsFor(header);

    if (header.ParaEvent) {
        // The file name is tested as well as the columns, so another kind of list chosen for a
        // para race gives no entries.
        if (!fileName.startsWith(ParaListStart) || n < 31 || !SexMatches(c.View(12), sex, "FLW"))
            return false;
        entry.FISCode = c(8);
        entry.Name = NameOf(c(9), c(10));
        entry.Nation = c(11);
        entry.YearOfBirth = YearOf(c.View(17));
        entry.Points[1] = Hundredths(c.View(20));
        entry.Points[2] = Hundredths(c.View(32));
        entry.Points[3] = Hundredths(c.View(29));
        entry.Points[4] = Hundredths(c.View(23));
        entry.Points[5] = Hundredths(c.View(26));
        return true;
    }
    // Alpine and masters lists: both sexes in one list.
    auto alpine = [&] {
        entry.Name = NameOf(c(1), c(2));
        entry.Nation = c(3);
        // Look-ups compare text, so the code is brought to one form: "012345" is stored as
        // "12345". The para, snowboard, cross-country and freestyle layouts keep the code as
        // written.
        entry.FISCode = DecimalCode(c.View(4));
        entry.YearOfBirth = YearOf(c.View(6));
        for (int i = 1; i <= 5; ++i)
            entry.Points[i] = Hundredths(c.View(6 + i));
        entry.Points[6] = noPoints;
        entry.USSANumber = c(12);
    };
    if (IsAlpineRace(header)) {
        if (n < 14)
            return false;
        alpine();
        return true;
    }
    if (header.Snowboard) {
        // Two snowboard layouts exist, and the start of the file name selects one, since the same
        // column number means different things in each.
        if (fileName.startsWith(SnowboardFISListStart, Qt::CaseInsensitive)) {
            if (n < 31 || !SexMatches(c.View(12), sex, "FLW"))
                return false;
            entry.FISCode = c(8);
            entry.Name = NameOf(c(9), c(10));
            entry.Nation = c(11);
            entry.USSANumber = c(15);
            entry.YearOfBirth = YearOf(c.View(17));
            const int32_t technical = Hundredths(c.View(19));
            entry.Points[2] = entry.Points[3] = entry.Points[4] = entry.Points[7] = technical;
            entry.Points[6] = Hundredths(c.View(22));
            entry.Points[5] = Hundredths(c.View(25));
            entry.Points[8] = Hundredths(c.View(31));
            return true;
        }
        if (n < 11 || !SexMatches(c.View(5), sex, "FLW"))
            return false;
        entry.Name = NameOf(c(1), c(2));
        entry.Nation = c(3);
        entry.FISCode = c(4);
        entry.YearOfBirth = YearOf(c.View(6));
        entry.Points[5] = Hundredths(c.View(7));
        const int32_t technical = Hundredths(c.View(8));
        entry.Points[2] = entry.Points[3] = entry.Points[4] = entry.Points[7] = technical;
        entry.Points[6] = Hundredths(c.View(9));
        entry.Points[8] = Hundredths(c.View(10));
        // A line of 11 columns is accepted; the national number is then empty.
        entry.USSANumber = c(12);
        return true;
    }
    if (header.XC) {
        // Only "L" marks the women here, while the other FIS layouts that filter by sex accept
        // further letters.
        if (n < 6 || !SexMatches(c.View(1), sex, "L"))
            return false;
        entry.FISCode = c(2);
        entry.Name = NameOf(c(3), c(4));
        entry.Nation = c(5);
        // The last four characters are the year whether the column holds a full date or the year
        // alone: "12.03.1998" and "1998" both give 1998.
        entry.YearOfBirth = YearOf(c.View(6).right(4));
        entry.Points[1] = Hundredths(c.View(7));
        entry.Points[2] = Hundredths(c.View(8));
        return true;
    }
    if (header.Masters) {
        if (n < 11)
            return false;
        alpine();
        // No line is dropped for its sex, so the entry records it.
        entry.Sex = c(5);
        return true;
    }
    // Freestyle.
    if (n < 20 || !SexMatches(c.View(1), sex, "FW"))
        return false;
    entry.FISCode = c(2);
    entry.Name = NameOf(c(3), c(4));
    entry.YearOfBirth = YearOf(c.View(5));
    entry.Nation = c(6);
    entry.USSANumber = c(7);
    // The slots do not follow the column order: 18, 15, 21 and 24 fill slots 1 to 4.
    entry.Points[1] = Hundredths(c.View(18));
    entry.Points[2] = Hundredths(c.View(15));
    entry.Points[3] = Hundredths(c.View(21));
    entry.Points[4] = Hundredths(c.View(24));
    return true;
}

// ---------------------------------------------------------------- loaders

namespace {

// The course the national and FIS loaders share: the list emptied; the half's
// choice (choiceOf; empty or "none": no list) found in its points-list folder
// and read line by line, take(lines, i, choice, header, sex) adding the
// entries of line i; the look-up index rebuilt. A failure is logged at
// logSite and, once a file was found, reported as failureText + its path.
template <typename List, typename ChoiceOf, typename Take>
void LoadPointsListFile(List& list, const ChoiceOf& choiceOf, const QString& statusText, bool utf8, const Take& take,
                        int logSite, const QString& failureText)
{
    // Declared outside the try block, so that the handler can tell whether a file had been found
    // and name it.
    QString path;
    try {
        // The list is emptied before anything can return or fail, so a race without a list does
        // not go on using the entries of the one before.
        list.Entries.clear();
        list.Reindex();
        const int sex = CurrentSexOrMen();
        const SexType& half = Race().Sexes[sex];
        const HeaderDataType& header = half.NonComp.Header;
        const QString choice = choiceOf(half, sex);
        if (IsNoList(choice))
            return;
        path = ResolveFileIgnoringCase(PointsListFolder(header), choice);
        // A chosen file that is not in the folder leaves the list empty without an error box.
        if (path.isEmpty())
            return;
        ShowStatus(statusText);
        const QStringList lines = ReadListFileLines(path, utf8);
        list.Entries.reserve(lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            take(lines, i, choice, header, sex);
        list.Reindex();
        ShowStatus(QString());
    } catch (const std::exception& e) {
        // An exception from one line ends the load there. The entries read before it stay in the
        // list, and rebuilding the index keeps them findable.
        list.Reindex();
        LogError(Unit, logSite, ExceptionClassName(e), &e);
        if (!path.isEmpty())
            Prompt().Error(failureText + path);
    }
}

}  // namespace

void LoadUSSAList(USSAListType& list)
{
    // One entry is reused for all lines. It is moved into the list when the parser accepts it, and
    // the parser resets it at its next call.
    USSACompType entry;
    LoadPointsListFile(
        list, [](const SexType& half, int sex) { return NationalListChoice(half, sex); },
        QStringLiteral("Loading USSA List"), true,
        [&](const QStringList& lines, qsizetype i, const QString& choice, const HeaderDataType& header, int sex) {
            const QString& line = lines[i];
            // The same fall-through as in ParseNationalLine: a race that is none of the four other
            // kinds is read as freestyle.
            const bool freestyle = !IsAlpineRace(header) && !header.XC && !header.Snowboard && !header.Masters;
            if (freestyle && i == 0) {
                // The first line is the list's date, never an entry.
                const qsizetype created = line.indexOf(QLatin1String("Created"));
                // "Created" has 7 characters, so adding 8 also skips the one behind it: "Created
                // 01-Nov" leaves "01-Nov". At most 99 characters are shown.
                if (created >= 0 && FreeskiPointsLabelText())
                    FreeskiPointsLabelText()(QStringLiteral("USSA Current List (used automatically): ") +
                                             line.mid(created + 8, 99));
                return;
            }
            if (ParseNationalLine(line, choice, header, sex, entry))
                list.Entries.append(std::move(entry));
        },
        110, QStringLiteral("File Error reading National Points List\r\r"));
}

void LoadFISList(FISListType& list)
{
    FISCompType entry;
    LoadPointsListFile(
        list,
        [](const SexType& half, int sex) {
            const QString choice = FISListChoice(half, sex);
            // A para race takes only a para list.
            if (half.NonComp.Header.ParaEvent && !IsNoList(choice) && !choice.startsWith(ParaListStart))
                return QString();
            return choice;
        },
        QStringLiteral("Loading FIS List"), false,
        [&](const QStringList& lines, qsizetype i, const QString& choice, const HeaderDataType& header, int sex) {
            if (ParseFISLine(lines[i], choice, header, sex, entry))
                list.Entries.append(std::move(entry));
        },
        111, QStringLiteral("File Error reading FIS Points List\r\r"));
}

void LoadOfficialsList(OfficialsListType& list)
{
    // The officials have no look-up index, and their folder differs from that of the competitors'
    // lists, so this loader runs its own course instead of the shared one.
    QString path;
    try {
        list.Entries.clear();
        const SexType& half = Race().Sexes[CurrentSexOrMen()];
        const QString choice = OfficialsListChoice(half);
        if (IsNoList(choice))
            return;
        path = ResolveFileIgnoringCase(OfficialsListFolder(half), choice);
        if (path.isEmpty())
            return;
        ShowStatus(QStringLiteral("Loading Officials"));
        const QStringList lines = ReadListFileLines(path, false);
        const HeaderDataType& header = half.NonComp.Header;
        const bool freestyle = !IsAlpineRace(header) && !header.Masters && !header.Snowboard && header.Freestyle;
        list.Entries.reserve(lines.size());
        // A pointer is enough, since lines is not changed during the loop and its strings stay
        // where they are.
        const QString* previous = nullptr;
        for (const QString& line : lines) {
            // A line repeating the one before it (both read from their second
            // character on) is passed over; a blank line is no entry but is
            // still the line before the next.
            const bool repeat = previous && QStringView(line).mid(1) == QStringView(*previous).mid(1);
            // Updated before the line can be skipped, so of three identical lines in a row the
            // second and the third both drop out.
            previous = &line;
            if (repeat || IsBlank(line))
                continue;
            const NationalFields c(line);
            OfficialType official;
            if (freestyle) {
                // The freestyle file also holds competitors; only lines marked "O" or "CO" are
                // officials. Their MemberType is left at its default.
                if (c.View(1) != u"O" && c.View(1) != u"CO")
                    continue;
            } else {
                official.MemberType = c(1);
            }
            official.Name = NameOf(c(2), c(3));
            official.USSANum = c(5);
            list.Entries.append(std::move(official));
        }
        ShowStatus(QString());
    } catch (const std::exception& e) {
        // Officials read before the failure stay in the list.
        LogError(Unit, 112, ExceptionClassName(e), &e);
        if (!path.isEmpty())
            Prompt().Error(QStringLiteral("Unable to read Officials List\r\r") + path);
    }
}

// ---------------------------------------------------------------- look-ups

namespace {

// The shared course of the look-ups by number: a key of fewer than 2
// characters finds nothing; a national number loses a first character that
// is not a digit (its prefix, so X12345 finds 12345). The first entry, in
// list order, whose key (keyOf) equals it is copied out. table is a member
// of list.Index, valid across the rebuild.
template <typename List, typename KeyOf>
bool FindEntryByKey(const List& list, const QVector<int>& table, const QString& key, bool dropsPrefix,
                    const KeyOf& keyOf, typename decltype(List::Entries)::value_type& found)
{
    QString k = TrimText(key);
    // The length is tested before the prefix goes, so "X1" passes and is looked up as "1".
    if (k.size() < 2)
        return false;
    // Just one character is dropped: "XX123" becomes "X123" and is searched in that form.
    if (dropsPrefix && !IsAsciiDigit(k[0]))
        k.remove(0, 1);
    EnsureIndex(list);
    const int i = FindInTable(table, k, keyOf);
    if (i < 0)
        return false;
    // The entry is copied, so the caller's result outlives a reload of the list. When nothing is
    // found, the caller's object is left as it was.
    found = list.Entries[i];
    return true;
}

}  // namespace

bool FindUSSACompetitor(const USSAListType& list, const QString& number, USSACompType& found)
{
    try {
        // The prefix is dropped because the national lists store the number without it, in
        // NumberPrefix where the layout has one.
        return FindEntryByKey(
            list, list.Index.ByNumber, number, true,
            [&list](int e, QString& s) { return NationalNumberKey(list, e, s); }, found);
    }
    LOG_CATCH(Unit, 120)
    return false;
}

bool FindFISCompetitor(const FISListType& list, const QString& code, FISCompType& found)
{
    try {
        // A FIS code is searched as typed apart from outer blanks: a leading letter is kept and
        // counts as part of the code.
        return FindEntryByKey(
            list, list.Index.ByNumber, code, false, [&list](int e, QString& s) { return FISCodeKey(list, e, s); },
            found);
    }
    LOG_CATCH(Unit, 121)
    return false;
}

bool FindFISCompetitorByUSSANumber(const FISListType& list, const QString& number, FISCompType& found)
{
    try {
        // The table and the key function must belong together: ByUSSANumber was filled with
        // national numbers, ByNumber with FIS codes.
        return FindEntryByKey(
            list, list.Index.ByUSSANumber, number, true,
            [&list](int e, QString& s) { return FISNationalNumberKey(list, e, s); }, found);
    }
    LOG_CATCH(Unit, 122)
    return false;
}

QString FoldAccents(const QString& text)
{
    // The characters start out uninitialized, which is fine because the loop writes every
    // position.
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Only the capitals that the key folds; a to z stay as they are.
        out[i] = QChar(u >= 'a' && u <= 'z' ? u : KeyChar(text[i], true));
    }
    return out;
}

QString NameSearchKey(const QString& text, bool foldAccents)
{
    // Both the list's names and the typed text go through here, and that is what makes the search
    // ignore the case of a to z. "Élan" gives ELAN with folding and ÉLAN without, whereas
    // FoldAccents gives "Elan".
    QString key(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        key[i] = QChar(KeyChar(text[i], foldAccents));
    return key;
}

QVector<int> FindUSSAByNamePrefix(const USSAListType& list, const QString& typed)
{
    try {
        // An empty key would match every entry. The typed text is not trimmed, so a leading blank
        // counts as a character and has to match.
        if (typed.size() < 2)
            return {};
        return NameMatches(list, typed, true);
    }
    LOG_CATCH(Unit, 123)
    return {};
}

QVector<int> FindFISByNamePrefix(const FISListType& list, const QString& typed)
{
    try {
        if (typed.size() < 2)
            return {};
        // The accents are not folded for the FIS list, so a typed "É" finds only names with É, and
        // "E" does not find them.
        return NameMatches(list, typed, false);
    }
    LOG_CATCH(Unit, 124)
    return {};
}
