#include "timing/devices/input/TimerLineParser.h"

#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/TextHelpers.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"

#include <iterator>

namespace {

const QString Unit = QStringLiteral("TimingTest");

constexpr char16_t CR = 13;
constexpr char16_t LF = 10;
constexpr char16_t NUL = 0;
constexpr char16_t STX = 2;
constexpr char16_t EOT = 4;
constexpr char16_t HighestKeptCode = 150;

using Outcome = TimerLineOutcome;

// The line families and the site of their error-log entries.
enum class Family {
    AlgeS4 = 10201,
    AlgeComet = 10202,
    AlgeS3 = 10203,
    AlgeTdC8000 = 10204,
    AlgeTdC4000 = 10205,
    AlgeTimy = 10206,
    TagCP520 = 10601,
    TagNet520 = 10602,
    TagCP540 = 10603,
    TagNet540 = 10604,
    RaceTime2 = 10605,
    RTPro = 10606,
    Tag650 = 10607,
    OmegaTL5005 = 10608,
    OmegaOTR7 = 10609,
    Tag502 = 10610,
};

// Positions counted from 1 within a line that ends at position L; a
// position outside the line is out of range (the line is abandoned).
class Line {
public:
    Line(const QString& text, qsizetype first = 0) : s_(text), first_(first) {}

    int L() const { return static_cast<int>(s_.size() - first_); }

    char16_t At(int pos) const
    {
        Check(pos, 1);
        return s_[first_ + pos - 1].unicode();
    }
    bool Is(int pos, char16_t c) const { return pos >= 1 && pos <= L() && At(pos) == c; }
    QStringView Mid(int pos, int count) const
    {
        Check(pos, count);
        return QStringView(s_).mid(first_ + pos - 1, count);
    }
    bool MidIs(int pos, const char* text) const
    {
        const int n = static_cast<int>(qstrlen(text));
        if (pos < 1 || pos + n - 1 > L())
            return false;
        for (int i = 0; i < n; ++i)
            if (At(pos + i) != static_cast<unsigned char>(text[i]))
                return false;
        return true;
    }
    // A numeric field: trimmed; an optional "-" and digits, anything else 0.
    int64_t Num(int pos, int count) const { return StrToInt64Safe(Mid(pos, count).toString()); }
    // A time field: must lie in 0..65535.
    int64_t TimeField(int pos, int count) const { return CheckedTimeField(Num(pos, count)); }
    bool IsDigit(int pos) const
    {
        const char16_t c = At(pos);
        return c >= u'0' && c <= u'9';
    }

private:
    void Check(int pos, int count) const
    {
        if (pos < 1 || count < 0 || pos + count - 1 > L())
            throw ERangeError("Range check error");
    }

    const QString& s_;
    qsizetype first_;
};


// The usual layout hh?mm?ss?fff starting at hh.
int64_t SeparatedTime(const Line& l, int hh, int mm, int ss, int fff)
{
    return TimerMicroTime(l.TimeField(hh, 2), l.TimeField(mm, 2), l.TimeField(ss, 2), l.TimeField(fff, 3));
}

// The same with the digit of the tenth of a millisecond at d4.
int64_t SeparatedTime(const Line& l, int hh, int mm, int ss, int fff, int d4)
{
    return TimerMicroTime(l.TimeField(hh, 2), l.TimeField(mm, 2), l.TimeField(ss, 2), l.TimeField(fff, 3), l.Num(d4, 1));
}

// hhmmssfff without separators starting at hh.
int64_t PackedTime(const Line& l, int hh) { return SeparatedTime(l, hh, hh + 2, hh + 4, hh + 6); }

// The same followed by the digit of the tenth of a millisecond.
int64_t PackedTimeWithTenths(const Line& l, int hh) { return SeparatedTime(l, hh, hh + 2, hh + 4, hh + 6, hh + 9); }

struct Context {
    QString& buffer;
    const TimerMappingType& mapping;
    ImpulseSink& sink;
    int32_t type;

    Outcome Clear()
    {
        buffer.clear();
        return Outcome::Cleared;
    }
    // Input n through the mapping (n outside 1..16 abandons), then empty.
    Outcome QueueInput(int64_t n, int64_t microTime)
    {
        const int64_t channel = mapping[1][n];
        const int64_t dual = mapping[2][n];
        sink.AddTime(channel, dual, microTime, n);
        buffer.clear();
        return Outcome::Decoded;
    }
    // Net time of a bib (a negative bib is no bib), then empty.
    Outcome QueueNet(int64_t bib, int64_t microTime)
    {
        if (bib < 0)
            return Clear();
        const int64_t channel = NetTimeChannelBase + bib;
        sink.AddTime(channel, channel, microTime, channel);
        buffer.clear();
        return Outcome::Decoded;
    }
};

bool EndsWith(const QString& b, char16_t c) { return !b.isEmpty() && b.back().unicode() == c; }

// A line read back from its end character: the buffer is kept until that
// character arrives, then the line (L characters) is decoded.
template <Outcome (*Decode)(Context&, const Line&, int), char16_t End = CR>
Outcome CompleteLine(Context& c)
{
    if (!EndsWith(c.buffer, End))
        return Outcome::Kept;
    const Line l(c.buffer);
    return Decode(c, l, l.L());
}

// ---------------------------------------------------------------- ALGE

Outcome DecodeAlgeS4(Context& c, const Line& l, int L)
{
    // The input code sits at L-15: a line needs 16 characters.
    if (L <= 15)
        return c.Clear();
    if (l.At(L - 14) == u'N')
        return c.Clear();
    int64_t input = 0;
    if (l.MidIs(L - 15, "Z "))
        input = 1;
    else if (l.IsDigit(L - 15) && l.IsDigit(L - 14)) {
        const int64_t code = l.Num(L - 15, 2);
        if (code >= 1 && code <= 15)
            input = code + 1;
    }
    if (input == 0)
        return c.Clear();
    return c.QueueInput(input, SeparatedTime(l, L - 12, L - 9, L - 6, L - 3));
}

Outcome ParseAlgeComet(Context& c)
{
    QString& b = c.buffer;
    if (!EndsWith(b, CR))
        return Outcome::Kept;
    if (b.size() <= 14)
        return c.Clear();
    // The newest "AL" in the buffer: the head of a broken line before this
    // one never takes its place.
    const qsizetype al = b.lastIndexOf(QLatin1String("AL"));
    if (al >= 0) {
        // The channel is the character before "AL" (none at the buffer's
        // start), the time starts four characters after it; rebuilt into the
        // usual line shape.
        const QChar channel = al >= 1 ? b[al - 1] : QChar(u'x');
        b = QStringLiteral("xxxxxxx") + channel + QLatin1Char('x') + b.mid(al + 4, 12) + QChar(CR);
    }
    const Line l(b);
    const int L = l.L();
    if (L <= 14)
        return c.Clear();
    int64_t input = 0;
    switch (l.At(L - 14)) {
    case u' ':
    case u'1': input = 1; break;
    case u'4': input = 2; break;
    case u'8': input = 3; break;
    case u'2': input = 4; break;
    default: return c.Clear();
    }
    return c.QueueInput(input, SeparatedTime(l, L - 12, L - 9, L - 6, L - 3));
}

Outcome DecodeAlgeS3(Context& c, const Line& l, int L)
{
    // The input sits at L-15: a line needs 16 characters.
    if (L <= 15)
        return c.Clear();
    int64_t input = 0;
    const char16_t code = l.At(L - 15);
    if (code >= u'1' && code <= u'6')
        input = code - u'1' + 3;
    else if (code == u'Z') {
        if (l.Is(L - 16, u'S'))
            input = 1;
        else if (l.Is(L - 16, u'Z'))
            input = 2;
    }
    if (input == 0)
        return c.Clear();
    return c.QueueInput(input, SeparatedTime(l, L - 12, L - 9, L - 6, L - 3));
}

Outcome DecodeAlgeTdC8000(Context& c, const Line& l, int L)
{
    if (L <= 26)
        return c.Clear();
    const char16_t mark = l.At(L - 26);
    if (mark != u' ' && mark != u'?')
        return c.Clear();
    if (l.At(L - 20) != u'C' || !l.IsDigit(L - 19))
        return c.Clear();
    const int64_t input = l.At(L - 19) - u'0' + 1;
    return c.QueueInput(input, SeparatedTime(l, L - 16, L - 13, L - 10, L - 7, L - 4));
}

Outcome ParseAlgeTdC4000(Context& c)
{
    const QString& b = c.buffer;
    const int L = static_cast<int>(b.size());
    // The bib sits at L-22..L-20: a shorter line is not one of ours yet.
    if (L <= 22 || !EndsWith(b, CR))
        return Outcome::Kept;
    const Line l(b);
    if (l.At(L - 19) != u'C')
        return Outcome::Kept;
    const int64_t bib = l.Num(L - 22, 3);
    const int64_t ms = (l.TimeField(L - 11, 2) * 60 + l.TimeField(L - 8, 2)) * 1000 + l.TimeField(L - 5, 2) * 10;
    return c.QueueNet(bib, ms * 1000);
}

Outcome ParseAlgeTimy(Context& c)
{
    QString& b = c.buffer;
    const int L = static_cast<int>(b.size());
    if (L < 16)
        return Outcome::Kept;
    if (b[L - 5].unicode() != u'.')  // position L-4
        return Outcome::Kept;
    if (b[L - 16].unicode() == u'T')  // position L-15
        return Outcome::Kept;
    for (int pos = L - 2; pos <= L; ++pos)
        if (b[pos - 1].unicode() == u' ')
            b[pos - 1] = QLatin1Char('0');
    const Line l(b);
    const int64_t input = l.Num(L - 15, 1) + 1;
    if (input < 1 || input > 8)
        return c.Clear();
    return c.QueueInput(input, SeparatedTime(l, L - 12, L - 9, L - 6, L - 3, L));
}

// ---------------------------------------------------------------- TAG Heuer

Outcome DecodeTagCP520(Context& c, const Line& l, int L)
{
    if (L < 31 || !l.MidIs(L - 30, "T "))
        return c.Clear();
    const int64_t input = l.Num(L - 18, 1) == 0 ? l.Num(L - 17, 1) : l.Num(L - 18, 2);
    if (input == 0)
        return c.Clear();
    return c.QueueInput(input, SeparatedTime(l, L - 15, L - 12, L - 9, L - 6, L - 3));
}

Outcome DecodeTagNet520(Context& c, const Line& l, int L)
{
    if (L < 31)
        return c.Clear();
    const bool runTime = l.MidIs(L - 30, "R ");
    if (!runTime && !l.MidIs(L - 30, "TA"))
        return c.Clear();
    const int64_t bib = l.Num(L - 24, 5);
    if (bib == 0)
        return c.Clear();
    const int64_t us = runTime ? SeparatedTime(l, L - 15, L - 12, L - 9, L - 6) : -1;
    return c.QueueNet(bib, us);
}

// The CP 540 lines are read from their start ("TN" or "RR" in characters 1
// and 2). The line is taken from its header on, so a leading LF, noise or
// the head of a broken line before it never shifts the fields. The length
// test counts a line feed right before the header, as the line arrives.
constexpr int CP540MinLength = 31;

// The 0-based start of the last header in the buffer whose line is long
// enough; -1 when there is none.
qsizetype FindCP540Line(const QString& b, const char* header)
{
    const QLatin1String h(header);
    qsizetype from = b.size() - 2;
    while (from >= 0) {
        const qsizetype k = b.lastIndexOf(h, from);
        if (k < 0)
            return -1;
        const qsizetype length = b.size() - k + ((k > 0 && b[k - 1].unicode() == LF) ? 1 : 0);
        if (length >= CP540MinLength)
            return k;
        from = k - 1;
    }
    return -1;
}

Outcome ParseTagCP540(Context& c)
{
    const QString& b = c.buffer;
    if (!EndsWith(b, CR))
        return Outcome::Kept;
    const qsizetype start = FindCP540Line(b, "TN");
    if (start < 0)
        return c.Clear();
    const Line l(b, start);
    const int64_t input = l.Num(14, 1) == 0 ? l.Num(15, 1) : l.Num(14, 2);
    if (input == 0)
        return c.Clear();
    const int64_t d5 = l.IsDigit(30) ? l.Num(30, 1) : 0;
    return c.QueueInput(input, SeparatedTime(l, 17, 20, 23, 26, 29) + d5 * 10);
}

Outcome ParseTagNet540(Context& c)
{
    const QString& b = c.buffer;
    if (!EndsWith(b, CR))
        return Outcome::Kept;
    const qsizetype start = FindCP540Line(b, "RR");
    if (start < 0)
        return c.Clear();
    const Line l(b, start);
    const int64_t bib = l.Num(9, 4);
    if (bib == 0)
        return c.Clear();
    return c.QueueNet(bib, SeparatedTime(l, 17, 20, 23, 26, 29));
}

Outcome DecodeTag650(Context& c, const Line& l, int L)
{
    // The "T" sits at L-28: a line needs 29 characters.
    if (L < 29 || l.At(L - 28) != u'T')
        return c.Clear();
    const bool one = l.At(L - 17) == u'1';
    int64_t input = 0;
    if (l.At(L - 26) == u'R')
        input = one ? 1 : 2;
    else if (one)
        input = 3;
    if (input == 0)
        return c.Clear();
    return c.QueueInput(input, SeparatedTime(l, L - 15, L - 12, L - 9, L - 6));
}

Outcome ParseTag502(Context& c)
{
    QString& b = c.buffer;
    if (!EndsWith(b, CR))
        return Outcome::Kept;
    if (c.type == 4 && b.size() >= 2 && b[b.size() - 2].unicode() == NUL)
        b.remove(b.size() - 2, 1);
    const Line l(b);
    const int L = l.L();
    if (L < 14)
        return c.Clear();
    const int64_t input = l.Num(c.type == 3 ? L - 11 : L - 10, 1);
    if (input == 0)
        return c.Clear();
    return c.QueueInput(input, PackedTime(l, L - 9));
}

// ---------------------------------------------------------------- Microgate

Outcome ParseRaceTime2(Context& c)
{
    const QString& b = c.buffer;
    const int L = static_cast<int>(b.size());
    if (L <= 20 || !EndsWith(b, CR))
        return Outcome::Kept;
    const Line l(b);
    if (l.At(L - 12) == u'Z')
        return Outcome::Kept;
    int64_t input = 5;
    switch (l.Num(L - 13, 1)) {
    case 0: input = 1; break;
    case 5: input = 2; break;
    case 1: input = 3; break;
    case 4: input = 4; break;
    default: break;
    }
    return c.QueueInput(input, PackedTime(l, L - 9));
}

int64_t RTProInput(const Line& l, int L)
{
    struct Code {
        const char* text;
        int input;
    };
    static const Code codesA[] = {{"0000", 1}, {"2550", 2}, {"0010", 3}, {"0020", 4},
                                  {"0030", 5}, {"0040", 6}, {"0050", 7}, {"0060", 8}};
    static const Code codesB[] = {{"1000", 1}, {"1100", 1}, {"1500", 1}, {"1115", 2}, {"1015", 2}, {"1515", 2},
                                  {"1001", 3}, {"1101", 3}, {"1516", 3}, {"1501", 3}, {"1532", 3}, {"1016", 4},
                                  {"1116", 4}, {"1531", 4}, {"1502", 4}, {"1547", 4}};
    for (const Code& code : codesA)
        if (l.MidIs(L - 22, code.text))
            return code.input;
    for (const Code& code : codesB)
        if (l.MidIs(L - 26, code.text))
            return code.input;
    return 0;
}

Outcome ParseRTPro(Context& c)
{
    const QString& b = c.buffer;
    const int L = static_cast<int>(b.size());
    if (L <= 40 || !EndsWith(b, u' '))
        return Outcome::Kept;
    const Line l(b);
    if (!l.IsDigit(L - 1))
        return Outcome::Kept;
    const int64_t input = RTProInput(l, L);
    if (input == 0)
        return c.Clear();
    return c.QueueInput(input, PackedTimeWithTenths(l, L - 18));
}

// ---------------------------------------------------------------- Omega

Outcome DecodeOmegaTL5005(Context& c, const Line& l, int L)
{
    // STX sits at L-17: a line needs 18 characters.
    if (L < 18 || l.At(L - 17) != STX || l.At(L - 16) != u'F')
        return c.Clear();
    const int64_t input = l.Num(L - 2, 1);
    if (input < 1 || input > 3)
        return c.Clear();
    return c.QueueInput(input, PackedTime(l, L - 12));
}

Outcome DecodeOmegaOTR7(Context& c, const Line& l, int L)
{
    // The bib sits at L-16..L-14: a shorter line has none.
    if (L < 17)
        return c.Clear();
    const int64_t bib = l.Num(L - 16, 3);
    if (bib == 0)
        return c.Clear();
    const int64_t fff = l.Num(L - 3, 1) * 100 + l.Num(L - 2, 1) * 10 + l.Num(L - 1, 1);
    const int64_t us = TimerMicroTime(l.TimeField(L - 12, 2), l.TimeField(L - 9, 2), l.TimeField(L - 6, 2), fff);
    if (us == 0)
        return c.Clear();
    return c.QueueNet(bib, us);
}

// The family of each timer type (0 to 25) and its parser; any other number
// is read as a TAG Heuer 502.
struct FamilyParser {
    Family family;
    Outcome (*parse)(Context&);
};

constexpr FamilyParser Tag502Parser{Family::Tag502, ParseTag502};

constexpr FamilyParser FamilyParsers[] = {
    Tag502Parser,                                             // 0
    {Family::TagCP520, CompleteLine<DecodeTagCP520>},         // 1
    {Family::TagCP520, CompleteLine<DecodeTagCP520>},         // 2
    Tag502Parser,                                             // 3
    Tag502Parser,                                             // 4
    {Family::AlgeTdC8000, CompleteLine<DecodeAlgeTdC8000>},   // 5
    {Family::AlgeS4, CompleteLine<DecodeAlgeS4>},             // 6
    {Family::AlgeS4, CompleteLine<DecodeAlgeS4>},             // 7
    {Family::AlgeComet, ParseAlgeComet},                      // 8
    {Family::AlgeS3, CompleteLine<DecodeAlgeS3>},             // 9
    {Family::RaceTime2, ParseRaceTime2},                      // 10
    {Family::RaceTime2, ParseRaceTime2},                      // 11
    {Family::AlgeTdC4000, ParseAlgeTdC4000},                  // 12
    Tag502Parser,                                             // 13
    {Family::AlgeTimy, ParseAlgeTimy},                        // 14
    {Family::TagCP520, CompleteLine<DecodeTagCP520>},         // 15
    {Family::RTPro, ParseRTPro},                              // 16
    Tag502Parser,                                             // 17
    {Family::Tag650, CompleteLine<DecodeTag650>},             // 18
    {Family::OmegaTL5005, CompleteLine<DecodeOmegaTL5005>},   // 19
    {Family::TagNet520, CompleteLine<DecodeTagNet520>},       // 20
    {Family::OmegaOTR7, CompleteLine<DecodeOmegaOTR7, EOT>},  // 21
    {Family::RaceTime2, ParseRaceTime2},                      // 22
    {Family::TagCP540, ParseTagCP540},                        // 23
    {Family::TagNet540, ParseTagNet540},                      // 24
    {Family::AlgeTdC8000, CompleteLine<DecodeAlgeTdC8000>},   // 25
};

const FamilyParser& FamilyParserOf(int32_t type)
{
    constexpr int32_t count = static_cast<int32_t>(std::size(FamilyParsers));
    return type >= 0 && type < count ? FamilyParsers[type] : Tag502Parser;
}

class QueueSink final : public ImpulseSink {
public:
    void AddTime(int64_t Channel, int64_t DualChannel, int64_t MicroTime, int64_t InputNum) override
    {
        ::AddTime(Channel, DualChannel, MicroTime, InputNum);
    }
};

ImpulseSink*& installedSink()
{
    static ImpulseSink* sink = nullptr;
    return sink;
}

const TimerMappingType& MappingOf(const TimingDataType& data, int32_t TNumber)
{
    if (TNumber == 1)
        return data.TimerMapping;
    if (TNumber == 2)
        return data.TimerMappingTwo;
    throw ERangeError("Range check error");
}

TimerLineParser& parser1()
{
    static TimerLineParser p(1);
    return p;
}

TimerLineParser& parser2()
{
    static TimerLineParser p(2);
    return p;
}

}  // namespace

int64_t TimerMicroTime(int64_t hh, int64_t mm, int64_t ss, int64_t fff, int64_t d4, int64_t d5)
{
    return (((hh * 60 + mm) * 60 + ss) * 1000 + fff) * 1000 + d4 * 100 + d5 * 10;
}

int64_t CheckedTimeField(int64_t value)
{
    if (value < 0 || value > 65535)
        throw ERangeError("Range check error");
    return value;
}

// ============================================================== sinks

ImpulseSink& QueueImpulseSink()
{
    static QueueSink sink;
    return sink;
}

void SetImpulseSink(ImpulseSink* sink) { installedSink() = sink; }

ImpulseSink& CurrentImpulseSink() { return installedSink() ? *installedSink() : QueueImpulseSink(); }

// ============================================================== the parser

TimerLineOutcome ProcessTimerCharacter(int32_t TIndex, QString& TInString, char16_t InChar,
                                       const TimerMappingType& mapping, ImpulseSink& sink)
{
    if (InChar > HighestKeptCode)
        return Outcome::Dropped;
    const FamilyParser& parser = FamilyParserOf(TIndex);
    const Family family = parser.family;
    try {
        TInString.append(QChar(InChar));
        if (TInString.size() > TimerInStringMax)
            TInString.remove(0, 1);
        Context c{TInString, mapping, sink, TIndex};
        return parser.parse(c);
    } catch (const std::exception& e) {
        LogError(Unit, static_cast<int>(family), ExceptionClassName(e), &e);
    } catch (...) {
        LogError(Unit, static_cast<int>(family), QStringLiteral("Exception"), nullptr);
    }
    // An abandoned line of a family read from the line's start would spoil
    // the next line; the families read from the end keep it (it leaves the
    // buffer with the next complete line or the length limit).
    if (family == Family::TagCP540 || family == Family::TagNet540)
        TInString.clear();
    return Outcome::Abandoned;
}

void ProcessNewCharacter(int32_t TNumber, int32_t TIndex, QString& TInString, char16_t InChar)
{
    try {
        ProcessTimerCharacter(TIndex, TInString, InChar, MappingOf(WorkingTimingData(), TNumber), CurrentImpulseSink());
    }
    LOG_CATCH(Unit, 10620)
}

// ============================================================== per-timer parser

TimerLineParser::TimerLineParser(int32_t TNumber) : number_(TNumber) {}

const TimerMappingType& TimerLineParser::Mapping() const
{
    return MappingOf(timingData_ ? *timingData_ : WorkingTimingData(), number_);
}

TimerLineOutcome TimerLineParser::ProcessNewCharacter(int32_t TIndex, char16_t InChar)
{
    try {
        return ProcessTimerCharacter(TIndex, buffer_, InChar, Mapping(), sink_ ? *sink_ : CurrentImpulseSink());
    }
    LOG_CATCH(Unit, 10621)
    return Outcome::Abandoned;
}

void TimerLineParser::ProcessBytes(int32_t TIndex, const QByteArray& bytes)
{
    try {
        for (char byte : bytes)
            ProcessNewCharacter(TIndex, static_cast<unsigned char>(byte));
    }
    LOG_CATCH(Unit, 10622)
}

TimerLineParser& TimerParser(int32_t TNumber)
{
    if (TNumber == 1)
        return parser1();
    if (TNumber == 2)
        return parser2();
    throw ERangeError("Range check error");
}

QString& TimerInString1() { return parser1().InString(); }

QString& TimerInString2() { return parser2().InString(); }

void ResetTimerParsers()
{
    for (TimerLineParser* p : {&parser1(), &parser2()}) {
        p->Clear();
        p->SetTimingData(nullptr);
        p->SetSink(nullptr);
    }
    SetImpulseSink(nullptr);
}
