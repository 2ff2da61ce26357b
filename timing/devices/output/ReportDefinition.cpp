/*
 * Evaluates one-line templates by recursive descent: Evaluate splits a text at its weakest
 * operator, evaluates the parts, and ends at literals, fields and keywords. Results travel as
 * Value, which pairs each character with a mark telling template text from data;
 * EvaluateDefinition drops the marks and adds quotes, while EvaluateTemplate hands them on for
 * ExpandCharacterCodes. One static LanguageState holds the error flag, the queued boxes and the
 * inputs set from outside. Once the flag is up, evaluations return nothing until
 * ClearDefinitionError, and the boxes wait for ShowPendingDefinitionErrors.
 */
#include "timing/devices/output/ReportDefinition.h"

#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"

namespace {

// Goes to LOG_CATCH with a number that differs from function to function (1 to 9), so a log entry
// tells which one failed; a new handler needs a number of its own.
const QString Unit = QStringLiteral("EditCustomReport");

struct LanguageState {
    bool definitionError = false;
    QString errorSourceName;
    int32_t errorLineNumber = 0;
    int32_t reportPageNumber = 0;
    int32_t scoreboardTime = 0;
    int32_t scoreboardCompIndex = 0;
    // Finished box texts, oldest first, kept apart from definitionError: clearing the flag does
    // not drop them.
    QStringList pendingBoxes;
};

LanguageState& State()
{
    // Built on first use, so the accessors work even when called while other static objects are
    // still being constructed.
    static LanguageState state;
    return state;
}

const QString InvalidText = QStringLiteral("Invalid Text in Report Definition");

// A value on its way through the evaluation: the text without quotes, which
// of its characters are the template's own, and whether there is a value at
// all (the empty result is none; a quoted empty text is one).
struct Value {
    QString text;
    // One byte for each character of text, '\1' for the template's own and '\0' for data. Whatever
    // cuts, pads or joins text has to do the same here, or the marks slide onto the wrong
    // characters.
    QByteArray own;
    bool present = false;
};

// Every value counts one character per byte sent (a character outside the
// basic plane is one "?"), so lengths and alignments fit the board.
Value Data(const QString& text)
{
    // Converted before the marks are made, since the conversion can change the number of
    // characters and own must match the final size.
    const QString t = OneCharacterPerByte(text);
    return {t, QByteArray(t.size(), '\0'), true};
}

// Keeps the two kinds of nothing apart: no value gives an empty string, a present but empty text
// gives two apostrophes.
QString Quoted(const Value& v) { return v.present ? QuoteText(v.text) : QString(); }

bool IsQuoted(const QString& text)
{
    // The size test keeps a lone apostrophe from counting as both the opening and the closing one.
    return text.size() >= 2 && text.front() == QLatin1Char('\'') && text.back() == QLatin1Char('\'');
}

// A length or start as the fields read it: a whole number, 0 when the text
// is not one or lies outside the Integer range.
int32_t FieldNumber(const QString& text)
{
    const int64_t n = StrToInt64Safe(text);
    return n >= INT32_MIN && n <= INT32_MAX ? static_cast<int32_t>(n) : 0;
}

// Keywords and alignments ignore the case of ASCII letters alone.
QString AsciiUpper(const QString& text)
{
    QString up = text;
    // QString::toUpper would also change letters beyond a to z, and can even lengthen a text.
    for (QChar& c : up)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return up;
}

// Blanks for an empty text or an unranked "(RANK)n": the same 200 limit as
// an aligned field, so a mistyped length cannot ask for gigabytes of blanks
// on every tick.
Value Blanks(const QString& length)
{
    const int32_t n = FieldNumber(length);
    if (n > 200) {
        ReportDefinitionError(QStringLiteral("Length of Text outside of range of 1 to 200"), length);
        return {};
    }
    return Data(Spaces(n));
}

// Cut at start, then aligned in length: FormatLiteral on a value, its marks
// following the characters (added blanks are not the template's own).
Value FormatValue(Value v, const QString& alignment, const QString& length, const QString& start)
{
    const int32_t from = FieldNumber(start);
    // Starts count from 1, so 0 and 1 both cut nothing; start 3 turns "ABCDE" into "CDE". A start
    // past the end leaves an empty text that is still a value and can be padded.
    if (from > 1) {
        v.text = v.text.mid(from - 1);
        v.own = v.own.mid(from - 1);
    }
    // Without an alignment the length is not even looked at, but the cut at start has already been
    // made.
    if (alignment.isEmpty())
        return v;
    const int32_t width = FieldNumber(length);
    const QString detail = v.text + QLatin1Char(',') + alignment + QLatin1Char(',') + length;
    if (width < 1 || width > 200) {
        ReportDefinitionError(QStringLiteral("Length of Text outside of range of 1 to 200"), detail);
        return {};
    }
    const QString a = AsciiUpper(alignment);
    // The number of blanks put in front. A text longer than width gives 0 for each alignment, so
    // it loses its right end in the cut below, even when aligned R or C.
    int left = 0;
    if (a == QLatin1String("L"))
        left = 0;
    else if (a == QLatin1String("R"))
        left = std::max(0, width - static_cast<int>(v.text.size()));
    else if (a == QLatin1String("C"))
        left = std::max(0, width - static_cast<int>(v.text.size())) / 2;
    else {
        ReportDefinitionError(QStringLiteral("Justification must be L, R or C"), detail);
        return {};
    }
    // "SMITH" centred in 10 gets 5 / 2 = 2 blanks in front and the remaining 3 behind. Text and
    // marks go through the same steps and both end exactly width long.
    Value out;
    out.present = true;
    out.text = (Spaces(left) + v.text).left(width);
    out.own = (QByteArray(left, '\0') + v.own).left(width);
    const int rest = width - static_cast<int>(out.text.size());
    out.text += Spaces(rest);
    out.own += QByteArray(std::max(0, rest), '\0');
    return out;
}

// The texts between the top-level occurrences of searched, left to right.
QStringList SplitTopLevel(const QString& text, const QString& searched)
{
    QStringList parts;
    QString rest = text;
    // Each search starts just behind an operator found at the top level, where no literal or
    // bracket is open, so scanning the rest from a clean state is right.
    for (int at = FindTopLevel(rest, searched); at >= 0; at = FindTopLevel(rest, searched)) {
        parts.append(rest.left(at));
        rest = rest.mid(at + searched.size());
    }
    // Added even when empty, so a text without the operator gives exactly one part (callers test
    // for more than one) and a trailing operator gives an empty last operand.
    parts.append(rest);
    return parts;
}

// ---------------------------------------------------------------- keywords
enum class Keyword {
    PageNumber,
    Header1,
    Bib,
    Class,
    Team,
    FullName,
    FirstName,
    LastName,
    Result,
    Rank,
    RankInParens,
    RankText,
    Time
};

// A recognised keyword: code is the run handed to the result and rank functions, 9999 for the
// total and final forms, and 0 where the keyword takes no run.
struct KeywordUse {
    Keyword kind;
    int code;
};

// A table row whose code means two things: in the fixed table the code to hand on, in the families
// table the highest digit accepted.
struct NamedKeyword {
    const char* name;
    Keyword kind;
    int code;
};

// Tries the exact names first, then takes one digit out and looks up what is left among the
// families. The order matters: HEADER1 would otherwise lose its "R1" and be unknown. use is
// written only when the result is true.
bool FindKeyword(const QString& text, KeywordUse& use)
{
    static const NamedKeyword fixed[] = {
        {"PAGENUMBER", Keyword::PageNumber, 0},
        {"HEADER1", Keyword::Header1, 0},
        {"BIB", Keyword::Bib, 0},
        {"CLASS", Keyword::Class, 0},
        {"TEAM", Keyword::Team, 0},
        {"FULLNAME", Keyword::FullName, 0},
        {"FIRSTNAME", Keyword::FirstName, 0},
        {"LASTNAME", Keyword::LastName, 0},
        {"RESULTTOTAL", Keyword::Result, 9999},
        {"RESULTFINAL", Keyword::Result, 9999},
        {"RANKTOTAL", Keyword::Rank, 9999},
        {"RANKFINAL", Keyword::Rank, 9999},
        {"(RANKTOTAL)", Keyword::RankInParens, 9999},
        {"(RANKFINAL)", Keyword::RankInParens, 9999},
        {"RANKTOTALTEXT", Keyword::RankText, 9999},
        {"RANKFINALTEXT", Keyword::RankText, 9999},
        {"TIME", Keyword::Time, 0},
    };
    // The families with the highest digit each takes.
    static const NamedKeyword families[] = {
        {"RESULT", Keyword::Result, 2},
        {"RANK", Keyword::Rank, 2},
        {"(RANK)", Keyword::RankInParens, 9},
        {"RANKTEXT", Keyword::RankText, 9},
    };
    QString up = AsciiUpper(text);
    for (const NamedKeyword& k : fixed)
        if (up == QLatin1String(k.name)) {
            use = {k.kind, k.code};
            return true;
        }
    // The digit may be written n, Ln or Rn anywhere: the first of L1, R1, 1,
    // L2 ... 9 found is taken out.
    int digit = 0;
    for (int d = 1; d <= 9 && digit == 0; ++d) {
        const QString n = QString::number(d);
        // The two-character forms come before the bare digit, since taking just the 2 out of
        // RANKL2 would leave "RANKL", which no family matches.
        for (const QString& form : {QLatin1String("L") + n, QLatin1String("R") + n, n}) {
            const qsizetype at = up.indexOf(form);
            if (at >= 0) {
                up.remove(at, form.size());
                digit = d;
                break;
            }
        }
    }
    if (digit == 0)
        return false;
    // Only one digit was removed, so RANK12 is left as "RANK2" and fails here; RANK3 fails on its
    // limit of 2, while RANKTEXT3 and (RANK)3 pass.
    for (const NamedKeyword& k : families)
        if (up == QLatin1String(k.name) && digit <= k.code) {
            use = {k.kind, digit};
            return true;
        }
    return false;
}

// compIndex indexes the slots directly and must already be valid. The half is asked for on each
// call, so a template follows whichever half is current.
const CompetitorType& Competitor(int compIndex) { return CurrentHalf().Comps[compIndex]; }

// The value of a keyword; the rank in brackets of a competitor without a
// rank gives length blanks, not formatted by the field.
Value KeywordValue(const KeywordUse& use, int compIndex, const QString& alignment, const QString& length,
                   const QString& start)
{
    QString v;
    switch (use.kind) {
    case Keyword::PageNumber: v = QString::number(State().reportPageNumber); break;
    case Keyword::Header1: v = CurrentHalf().NonComp.Header.RaceName; break;
    case Keyword::Bib: v = Competitor(compIndex).Bib; break;
    case Keyword::Class: v = Competitor(compIndex).CompClass; break;
    case Keyword::Team: v = Competitor(compIndex).Team; break;
    case Keyword::FullName: v = Competitor(compIndex).Name; break;
    case Keyword::FirstName: v = FirstNameOf(Competitor(compIndex)); break;
    case Keyword::LastName: v = LastNameOf(Competitor(compIndex)); break;
    // Outer blanks go first, so that only the field around the keyword decides where the text
    // stands.
    case Keyword::Result: v = TrimText(RunResultText(Competitor(compIndex), use.code)); break;
    case Keyword::Rank: {
        const int rank = RankInRun(Competitor(compIndex), compIndex, use.code);
        // An unranked competitor still gives a value, an empty one, which the field pads to its
        // full length.
        v = rank > 0 ? QString::number(rank) : QString();
        break;
    }
    case Keyword::RankInParens: {
        const int rank = RankInRun(Competitor(compIndex), compIndex, use.code);
        // Returns past FormatValue, so alignment and start play no part: [(RANK)1,C,5] gives five
        // blanks without a rank and " (3) " with rank 3.
        if (rank <= 0)
            return Blanks(length);
        v = QLatin1Char('(') + QString::number(rank) + QLatin1Char(')');
        break;
    }
    case Keyword::RankText:
        v = OrdinalText(QString::number(RankInRun(Competitor(compIndex), compIndex, use.code)));
        break;
    case Keyword::Time: v = FormatMilliseconds(State().scoreboardTime, 10); break;
    }
    // Goes through Data, so the characters are marked as not the template's own and a code typed
    // into a name or team is never expanded.
    return FormatValue(Data(v), alignment, length, start);
}

// ---------------------------------------------------------------- evaluation
Value Evaluate(const QString& source, const QString& alignment, const QString& length, const QString& start,
               int compIndex);

// The operands of a chain of "++" or "+", evaluated from the right as the
// operator splits at its first place and evaluates the part after it first.
bool EvaluateOperands(const QStringList& parts, int compIndex, std::vector<Value>& values)
{
    // Sized in advance because the loop fills it from the back while the callers read it from the
    // front.
    values.assign(static_cast<std::size_t>(parts.size()), Value{});
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        // Operands are evaluated unformatted; alignment, length and start belong to the whole sum
        // or join and are applied once to that.
        values[static_cast<std::size_t>(i)] = Evaluate(parts[i], QString(), QString(), QString(), compIndex);
        // Stops at the first failure, so with two bad operands only the right-hand one is
        // reported.
        if (State().definitionError)
            return false;
    }
    return true;
}

// Tests the forms from the weakest binding to the strongest: "++", "+", empty text, literal,
// field, keyword. The operators must be split off first, because the later tests look only at the
// first character. Alignment, length and start are those of the enclosing field, empty at the top
// level.
Value Evaluate(const QString& source, const QString& alignment, const QString& length, const QString& start,
               int compIndex)
{
    Value result;
    try {
        if (State().definitionError)
            return result;
        const QString text = TrimText(source);

        // Sums, then joins; each result is formatted as it is, never read
        // again as template.
        const QStringList terms = SplitTopLevel(text, QStringLiteral("++"));
        // '1' + '2' ++ '3' splits here into "'1' + '2'" and "'3'"; the join gives 12 and the sum
        // 15.
        if (terms.size() > 1) {
            std::vector<Value> values;
            if (!EvaluateOperands(terms, compIndex, values))
                return result;
            // Folds from the right: 2, 3 and 4 give 4, then 7, then 9. Quoting every value
            // satisfies the operand check of AddNumbers, and a missing value becomes the empty
            // text, which counts as 0.
            QString sum = Quoted(values.back());
            for (std::size_t i = values.size() - 1; i-- > 0;)
                sum = AddNumbers(Quoted(values[i]), sum);
            if (State().definitionError)
                return result;
            // A sum counts as data even when both numbers were literals, so its digits can never
            // complete a character code.
            return FormatValue(Data(UnquoteText(sum)), alignment, length, start);
        }
        const QStringList operands = SplitTopLevel(text, QStringLiteral("+"));
        if (operands.size() > 1) {
            std::vector<Value> values;
            if (!EvaluateOperands(operands, compIndex, values))
                return result;
            // Present from the start, so joining operands that have no value still gives an empty
            // text rather than no value.
            Value joined{QString(), QByteArray(), true};
            for (const Value& v : values) {
                joined.text += v.text;
                joined.own += v.own;
            }
            return FormatValue(joined, alignment, length, start);
        }

        // A field with nothing before its first comma, such as [,L,5], gives five blanks; an empty
        // text without a length is no value at all.
        if (text.isEmpty()) {
            if (FieldNumber(length) != 0)
                result = Blanks(length);
            return result;
        }
        if (text.front() == QLatin1Char('\'')) {
            const QString t = OneCharacterPerByte(UnquoteText(text));
            // The only place in the evaluation that marks characters as the template's own.
            return FormatValue({t, QByteArray(t.size(), '\1'), true}, alignment, length, start);
        }
        if (text.front() == QLatin1Char('[')) {
            FieldParts parts;
            // The field's own parts replace the format passed in, so in a field placed directly
            // inside another the inner format holds. A failed parse has already posted its error
            // and leaves result without a value.
            if (ParseField(text, parts))
                result = Evaluate(parts.Stuff, parts.Alignment, parts.Length, parts.Start, compIndex);
            return result;
        }
        KeywordUse use{};
        if (FindKeyword(text, use))
            return KeywordValue(use, compIndex, alignment, length, start);
        // Reached by whatever is neither quoted, bracketed nor a known keyword, bare numbers
        // included: 5 has to be written '5'.
        ReportDefinitionError(InvalidText, text);
    }
    LOG_CATCH(Unit, 1)
    return result;
}

}  // namespace

// ---------------------------------------------------------------- program-wide state
bool DefinitionError() { return State().definitionError; }

// Lowers the flag alone; boxes already posted are still shown, and time, page and competitor stay
// as they are.
void ClearDefinitionError() { State().definitionError = false; }

QString& ErrorSourceName() { return State().errorSourceName; }

int32_t& ErrorLineNumber() { return State().errorLineNumber; }

int32_t& ReportPageNumber() { return State().reportPageNumber; }

int32_t& ScoreboardTime() { return State().scoreboardTime; }

int32_t& ScoreboardCompIndex() { return State().scoreboardCompIndex; }

// Replaces the whole state, so boxes not yet shown are dropped with it.
void ResetReportDefinitionState() { State() = LanguageState(); }

// ---------------------------------------------------------------- errors
void ReportDefinitionError(const QString& message, const QString& text)
{
    try {
        LanguageState& s = State();
        // Raised before the box text is built, so evaluation stops even if building the text
        // fails.
        s.definitionError = true;
        s.pendingBoxes.append(message + QStringLiteral("\r\r") + text + QStringLiteral("\r\r") +
                              QStringLiteral("From ") + s.errorSourceName + QStringLiteral(" Line ") +
                              QString::number(s.errorLineNumber));
    }
    LOG_CATCH(Unit, 2)
}

void ShowPendingDefinitionErrors()
{
    try {
        // Taken first: a box may run the event loop, and a tick under it may
        // post the next one.
        const QStringList boxes = std::exchange(State().pendingBoxes, QStringList());
        for (const QString& box : boxes)
            Prompt().Error(box);
    }
    LOG_CATCH(Unit, 3)
}

// ---------------------------------------------------------------- texts
QString UnquoteText(const QString& text) { return IsQuoted(text) ? text.mid(1, text.size() - 2) : text; }

// Apostrophes inside are neither doubled nor escaped; UnquoteText takes off just the outer pair,
// so the two undo each other for any text.
QString QuoteText(const QString& text) { return QLatin1Char('\'') + text + QLatin1Char('\''); }

int FindTopLevel(const QString& text, const QString& searched)
{
    bool inLiteral = false;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // In 'a+b' + BIB the plus at 2 lies inside the literal and is passed over, so the answer
        // is 6. A literal left open hides everything behind it.
        if (!inLiteral && depth == 0 && QStringView(text).mid(i).startsWith(searched))
            return static_cast<int>(i);
        const QChar c = text[i];
        if (c == QLatin1Char('\''))
            inLiteral = !inLiteral;
        else if (!inLiteral && c == QLatin1Char('['))
            ++depth;
        else if (!inLiteral && c == QLatin1Char(']') && depth > 0)
            --depth;
    }
    return -1;
}

QString FormatLiteral(const QString& literal, const QString& alignment, const QString& length, const QString& start)
{
    try {
        // After an error there is no value and the caller gets an empty string, while a correct
        // but empty text comes back as two apostrophes.
        return Quoted(FormatValue(Data(UnquoteText(literal)), alignment, length, start));
    }
    LOG_CATCH(Unit, 4)
    return QString();
}

// The first character is dropped unchecked: the caller must have seen the "[", as Evaluate has.
// Parts are only cut apart and trimmed here; whether alignment and length make sense is decided
// when a value is formatted.
bool ParseField(const QString& text, FieldParts& parts)
{
    try {
        parts = FieldParts();
        const QString t = TrimText(text);
        if (!t.endsWith(QLatin1Char(']'))) {
            ReportDefinitionError(QStringLiteral("']' Expected in Report Definition"), t);
            return false;
        }
        const QString inside = TrimText(t.mid(1, t.size() - 2));
        // Only a top-level comma separates, so commas in a literal or a nested field stay within
        // the stuff.
        const int comma = FindTopLevel(inside, QStringLiteral(","));
        if (comma < 0) {
            ReportDefinitionError(QStringLiteral("Comma Expected in []"), inside);
            return false;
        }
        parts.Stuff = TrimText(inside.left(comma));
        QString rest = inside.mid(comma + 1);
        // Filled in order until the commas run out, the rest staying empty from the reset above.
        // [BIB,R,6,2] gives R, then 6, and leaves 2 for Start.
        QString* const next[] = {&parts.Alignment, &parts.Length};
        for (QString* part : next) {
            const int at = FindTopLevel(rest, QStringLiteral(","));
            if (at < 0) {
                *part = TrimText(rest);
                return true;
            }
            *part = TrimText(rest.left(at));
            rest = rest.mid(at + 1);
        }
        parts.Start = TrimText(rest);
        return true;
    }
    LOG_CATCH(Unit, 5)
    return false;
}

namespace {

// The operands of JoinTexts and AddNumbers, unquoted; false after the error.
bool Operands(const QString& a, const QString& b, QString& ua, QString& ub)
{
    // Both operands are checked before either output is written, so a failure leaves ua and ub
    // untouched.
    for (const QString& operand : {a, b}) {
        const QString t = TrimText(operand);
        if (!t.isEmpty() && !IsQuoted(t)) {
            ReportDefinitionError(InvalidText, t);
            return false;
        }
    }
    ua = UnquoteText(TrimText(a));
    ub = UnquoteText(TrimText(b));
    return true;
}

}  // namespace

// Works on quoted texts, which have no room for marks; Evaluate therefore joins its Values itself.
QString JoinTexts(const QString& a, const QString& b)
{
    try {
        QString ua, ub;
        if (Operands(a, b, ua, ub))
            return QuoteText(ua + ub);
    }
    LOG_CATCH(Unit, 6)
    return QString();
}

QString AddNumbers(const QString& a, const QString& b)
{
    try {
        QString ua, ub;
        if (Operands(a, b, ua, ub)) {
            // Wraps on overflow as Int64 arithmetic without overflow checks does.
            const auto sum = static_cast<uint64_t>(StrToInt64Safe(ua)) + static_cast<uint64_t>(StrToInt64Safe(ub));
            // Read back as signed, so negative numbers come out right: -5 and 3 give -2.
            return QuoteText(QString::number(static_cast<int64_t>(sum)));
        }
    }
    LOG_CATCH(Unit, 7)
    return QString();
}

QString EvaluateDefinition(const QString& text, const QString& alignment, const QString& length, const QString& start,
                           int compIndex)
{
    try {
        return Quoted(Evaluate(text, alignment, length, start, compIndex));
    }
    LOG_CATCH(Unit, 8)
    return QString();
}

// ---------------------------------------------------------------- character codes
TemplateText EvaluateTemplate(const QString& text, int compIndex)
{
    try {
        // No value and an empty text look alike to the caller from here on; DefinitionError tells
        // whether an error was the cause.
        const Value v = Evaluate(text, QString(), QString(), QString(), compIndex);
        return {v.text, v.own};
    }
    LOG_CATCH(Unit, 9)
    return {};
}

namespace {

// The code of one to three decimal or hexadecimal digits; -1 when they are
// not a number from 0 to 255.
int CodeOf(const QString& digits, bool hex)
{
    // The caller passes at most three digits, so the number peaks at 4095 and cannot overflow.
    // Hexadecimal "1F" gives 1 * 16 + 15 = 31; decimal "256" is complete but over the limit and
    // gives -1.
    int code = 0;
    for (const QChar c : digits) {
        int d = -1;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d = c.unicode() - '0';
        else if (hex && c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            d = c.unicode() - 'a' + 10;
        else if (hex && c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            d = c.unicode() - 'A' + 10;
        if (d < 0)
            return -1;
        code = code * (hex ? 16 : 10) + d;
    }
    return code <= 255 ? code : -1;
}

}  // namespace

QString ExpandCharacterCodes(const TemplateText& text)
{
    try {
        QString out = text.Text;
        // Brought to the length of the text: characters without a mark count as data, and surplus
        // marks are cut off.
        QByteArray own = text.Own.leftJustified(text.Text.size(), '\0', true);
        for (qsizetype i = 0; i + 1 < out.size(); ++i) {
            const QChar marker = out[i];
            if (marker != QLatin1Char('#') && marker != QLatin1Char('$'))
                continue;
            const qsizetype dot = out.indexOf(QLatin1Char('.'), i + 1);
            const qsizetype digits = dot - i - 1;
            // A marker with no dot close enough behind it is ordinary text and stays, as in "#1 of
            // 20.".
            if (dot < 0 || digits < 1 || digits > 3)
                continue;
            // Marker, digits and dot must all be the template's own; a literal "#" joined to a BIB
            // of 65 and a literal "." stays "#65.".
            if (own.mid(i, digits + 2).contains('\0'))
                continue;
            const QString number = out.mid(i + 1, digits);
            const int code = CodeOf(number, marker == QLatin1Char('$'));
            // The throw ends in the handler below, so one bad code empties the whole text, codes
            // already expanded included.
            if (code < 0)
                throw EConvertError(QStringLiteral("'%1' is not a valid character code").arg(marker + number));
            // In "A#65.B" the four characters from 1 become one "A", giving "AAB". The marks
            // shrink alike, and the loop then steps past the new character, so the "#" made by
            // "#35." does not start another code.
            out.replace(i, digits + 2, DecodeCp1252(QByteArray(1, static_cast<char>(code))));
            own.replace(i, digits + 2, QByteArray(1, '\1'));
        }
        return out;
    }
    LOG_CATCH("TimingTest", 1)
    return QString();
}
