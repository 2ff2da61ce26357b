/*
 * Builds the bytes that make each scoreboard type show a finish, a running time or a blank board;
 * it returns them and sends nothing itself. FinishText, RunningTexts and BlankTexts choose a
 * layout by Options.Type, split the time once and join fixed-width fields, so a running text puts
 * its digits in the same cells as the finish that follows. Names and ranks are looked up by bib in
 * the current half of the race data. The Microgate layouts all end in MicroGraphFrame, which adds
 * the checksum. The one state kept between calls is MicrotabScrolling: starting a scrolling text
 * sets it, stopping or clearing resets it, and the running texts read it before they write a
 * static line.
 */
#include "timing/devices/output/ScoreboardFormats.h"

#include "core/CompetitorLists.h"
#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/FieldQueries.h"
#include "scoring/ParaClasses.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"

namespace {

constexpr char NUL = 0x00;
constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char TAB = 0x09;
constexpr char LF = 0x0A;
constexpr char CR = 0x0D;
constexpr char ESC = 0x1B;
constexpr char Dark = static_cast<char>(0xFF);

QByteArray A(const QString& text) { return EncodeCp1252(text); }
QByteArray Byte(char c) { return QByteArray(1, c); }
QByteArray Sp(int n) { return QByteArray(n, ' '); }

struct Split {
    int m, s, f, h;
};
// A negative time counts as zero, so no field ever gets a minus sign. Hundredths are cut, not
// rounded: 65439 ms gives m 1, s 5, f 439 and h 43.
Split SplitTime(int t)
{
    if (t < 0)
        t = 0;
    const int f = t % 1000;
    return {t / 60000, (t % 60000) / 1000, f, f / 10};
}

QString R(int64_t n, int w) { return IntRight(n, w); }
QString Z(int64_t n, int w) { return ZeroPadInt(n, w); }
QString RB(int64_t n, int w) { return IntRightOrBlank(n, w); }
// Padded or cut to a width counted in the bytes sent: a character outside
// the basic plane is one "?" byte, so it is made one character first.
QString PadR(const QString& text, int w) { return PadRight(OneCharacterPerByte(text), w); }
QString PadL(const QString& text, int w) { return PadLeft(OneCharacterPerByte(text), w); }

int64_t BibNumber(const QString& bib) { return StrToInt64Safe(SkipToFirstDigit(bib)); }
// Zero means there is no usable number. The field then stays blank but keeps its three cells, so
// the columns after it do not move.
QString B3(const QString& bib)
{
    const int64_t b = BibNumber(bib);
    return b == 0 ? Spaces(3) : R(b, 3);
}

// The variants below differ in width and in how they show a time under a minute. For 5 s, TA gives
// "  : 5", TA1 " : 5", TE "  5", TI "    5" and TQ "  :05"; for 65 s they give " 1:05", "1:05",
// "105", " 1:05" and " 1:05". Each board's blank text counts on the width of its variant.
QString TA(const Split& t) { return t.m == 0 ? "  :" + R(t.s, 2) : R(t.m, 2) + ":" + Z(t.s, 2); }
QString TA1(const Split& t) { return t.m == 0 ? " :" + R(t.s, 2) : R(t.m, 1) + ":" + Z(t.s, 2); }
QString TE(const Split& t) { return t.m == 0 ? " " + R(t.s, 2) : R(t.m, 1) + Z(t.s, 2); }
QString TI(const Split& t) { return t.m == 0 ? Spaces(3) + R(t.s, 2) : R(t.m, 2) + ":" + Z(t.s, 2); }
// The display running time of the Quorvane boards.
QString TQ(const Split& t) { return t.m == 0 ? "  :" + Z(t.s, 2) : R(t.m, 2) + ":" + Z(t.s, 2); }

// Replaces "0" by "?" from the left in positions first..last (1-based).
void DarkenLeadingZeros(QByteArray& text, int first, int last)
{
    for (int i = first; i <= last && i <= text.size(); ++i) {
        if (text[i - 1] != '0')
            break;
        text[i - 1] = '?';
    }
}

// The competitor of the current half with that bib, or null.
const CompetitorType* Found(const QString& bib, int* index = nullptr)
{
    int idx = 0;
    SexType& half = CurrentHalf();
    if (!FindCompetitorByBib(half, bib, idx))
        return nullptr;
    if (index)
        *index = idx;
    return &half.Comps[idx];
}

QString Trimmed(const QString& s) { return s.trimmed(); }

// Micrograph time texts.
QString MicroFinishTime(const Split& t)
{
    if (t.m > 9)
        return R(t.m, 2) + ":" + Z(t.s, 2) + "." + Z(t.f / 100, 1);
    if (t.m == 0)
        return Spaces(2) + R(t.s, 2) + "." + Z(t.h, 2);
    return R(t.m, 1) + ":" + Z(t.s, 2) + "." + Z(t.h, 2);
}
// Has the same seven cells as MicroFinishTime, with blanks for the decimals, so the digits do not
// jump when the finish time replaces the running one.
QString MicroRunningTime(const Split& t)
{
    if (t.m > 9)
        return R(t.m, 2) + ":" + Z(t.s, 2) + ". ";
    if (t.m == 0)
        return Spaces(2) + R(t.s, 2) + ".  ";
    return R(t.m, 1) + ":" + Z(t.s, 2) + ".  ";
}

}  // namespace

// ---------------------------------------------------------------- the type table

QString ScoreboardTypeName(int type)
{
    // The position in this list is the type number, so the order must follow SBType. A new type
    // needs an entry here and a higher ScoreboardTypeCount, or ScoreboardTypeNames leaves it out.
    static const QStringList names = {
        "none",
        "TAG Heuer 502/503/505",
        "ALGE",
        "Harrowmeade",
        "Two x Harrowmeade",
        "Southern Cross",
        "2 x Southern Cross",
        "TAG Heuer CP705's Alge Output",
        "TAG HL 990 (mode 801)",
        "Electronumerics",
        "TAG Heuer mode \"000\"",
        "Phoenix B",
        "2 x ALGE (channel 2/4)",
        "TAG HL 980 (Alpha Numeric)",
        "Text Output 1 (ALGE RTNM)",
        "Text Output 2 (ALGE RTNM)",
        "Microgate Quorvane Display",
        "Microgate Quorvane Display2",
        "Infomaster (1 line of 8 characters)",
        "Infomaster (3 lines of 8 characters)",
        "Microgate Micrograph",
        "Microgate Micrograph 2 High",
        "Microgate Micrograph 2 High 2 Wide",
        "2 x TAG HL 980 (Alpha Numeric)",
    };
    return type >= 0 && type < names.size() ? names[type] : QString();
}

QStringList ScoreboardTypeNames()
{
    QStringList names;
    for (int i = 0; i < ScoreboardTypeCount; ++i)
        names << ScoreboardTypeName(i);
    return names;
}

int NumberOfBoardsOfType(int type)
{
    switch (type) {
    case SBType::TwoMakers:
    case SBType::TwoSouthernCross:
    case SBType::TwoAlge:
    case SBType::Quorvane2:
    case SBType::Micrograph2High:
    case SBType::Micrograph2High2Wide: return 2;
    // TwoHL980 also counts as one board: its finish and running texts carry both display lines,
    // "1" and "2", in a single message.
    default: return 1;
    }
}

QList<int> ScoreboardBaudRates(int type)
{
    // The cases are the plain SBType numbers. Types 0, 5 and 6, and any unknown number, get the
    // default pair.
    switch (type) {
    case 1:
    case 3:
    case 4: return {1200, 2400, 9600};
    case 2:
    case 7:
    case 11:
    case 12:
    case 14:
    case 15: return {2400, 9600};
    case 8:
    case 10:
    case 13:
    case 18:
    case 19:
    case 23: return {9600};
    case 9: return {1200};
    case 16:
    case 17:
    case 20:
    case 21:
    case 22: return {1200, 2400, 4800, 9600};
    default: return {1200, 2400};
    }
}

int ScoreboardDataBits(int type) { return type == SBType::Electronumerics ? 7 : 8; }
bool ScoreboardEvenParity(int type) { return type == SBType::Electronumerics; }

// ---------------------------------------------------------------- Microgate

QByteArray MicroGraphFrame(const QByteArray& content)
{
    QByteArray framed = Byte(ESC) + content + Byte(ETX);
    int sum = 0;
    for (char c : framed) {
        // The cast matters where char is signed: a byte above 127, such as an accented letter or
        // the dark digit, would otherwise lower the sum.
        sum += static_cast<unsigned char>(c);
        // At most one 128 comes off per byte, straight after it is added; with bytes above 127
        // this can differ from a remainder taken at the end. For the content "Ar" the sum runs 27,
        // 92, 206 less 128 = 78, and 81 after ETX, so the checksum byte is 81.
        if (sum > 127)
            sum -= 128;
    }
    framed += static_cast<char>(sum);
    return framed;
}

QByteArray MicroGraphSBString(int lineNum, const QString& s)
{
    return MicroGraphFrame(Byte(static_cast<char>(64 + lineNum)) + "S00" + A(PadR(s, 20)));
}

QByteArray MicroGraphGraphicalSBString(int x, int y, const QByteArray& s)
{
    QByteArray content("@S");
    // Only the low byte of a coordinate is sent, so positions must lie in 0..255. The zero bytes
    // are added as single characters because a zero inside a string literal would end it.
    content += static_cast<char>(x & 0xFF);
    content += NUL;
    content += static_cast<char>(y & 0xFF);
    content += NUL;
    content += NUL;
    content += STX;
    return MicroGraphFrame(content + s);
}

QByteArray MicroGraphResultRow(int type, int line, const QString& bib, const QString& place, const QString& time)
{
    if (type == SBType::Micrograph2High && line == 2)
        line = 3;
    const int y = (line - 1) * 16;
    // With nothing to show, each field is overwritten with one blank more than its text width: 4,
    // 8 and 3 instead of 3, 7 and 2.
    if (bib.isEmpty() && time.isEmpty() && place.isEmpty())
        return MicroGraphGraphicalSBString(0, y, Sp(4)) + MicroGraphGraphicalSBString(40, y, Sp(8)) +
               MicroGraphGraphicalSBString(107, y, Sp(3));
    return MicroGraphGraphicalSBString(0, y, A(PadR(bib, 3))) + MicroGraphGraphicalSBString(40, y, A(PadR(time, 7))) +
           MicroGraphGraphicalSBString(107, y, A(PadL(place, 2)));
}

QByteArray MicroGraphNameRow(int line, const QString& name)
{
    return MicroGraphGraphicalSBString(0, (line * 2 - 1) * 16, A(PadR(name, 20)));
}

QByteArray MicroGraphRowString(int type, int row, int rank, const QString& bib, const QString& name,
                               const QString& time, bool runningTime)
{
    const int y = (row - 1) * 16;
    // The rank field has two cells, so higher ranks are shown as 99. Rank 0 means no rank and
    // blanks the field, as the running rows need.
    if (rank > 99)
        rank = 99;
    QByteArray out = rank == 0 ? MicroGraphGraphicalSBString(0, y, Sp(2))
                               : MicroGraphGraphicalSBString(0, y, A(PadR(R(rank, 0), 2)));
    out += MicroGraphGraphicalSBString(26, y, A(PadL(bib, 3)));
    if (type == SBType::Micrograph2High2Wide)
        out += MicroGraphGraphicalSBString(60, y, A(PadR(name, 20)));
    // The caller's padding is dropped and the time is filled up again here. "5.23" and "12.34"
    // both become seven bytes, with the dark digit in the second cell where a longer time such as
    // "1:05.23" has its colon.
    const QString trimmed = time.trimmed();
    QByteArray t = A(trimmed);
    if (!trimmed.contains('.'))
        t = " " + t + Sp(2);
    else if (t.size() == 4)
        t = " " + Byte(Dark) + " " + t;
    else if (t.size() == 5)
        t = " " + Byte(Dark) + t;
    // Replaces the point and the two decimals, so the time must come in with decimals even while
    // running. "1:05.00" becomes "1:05", the dark digit and two blanks, seven bytes again.
    if (runningTime)
        t = t.left(qMax<qsizetype>(0, t.size() - 3)) + Byte(Dark) + Sp(2);
    // On the wide board the name starts at column 60, so the time has to stand further right than
    // on the narrow one.
    out += MicroGraphGraphicalSBString(type == SBType::Micrograph2High2Wide ? 199 : 71, y, t);
    return out;
}

// ---------------------------------------------------------------- the formats

QByteArray ScoreboardFormats::brightness() const { return A(QString::number(3 - Options.TAG980intensity)); }

bool ScoreboardFormats::threeRunShowing() const { return IsThreeRunTimingShowing(); }

// Wraps finishText so that an exception while reading race data or building the text is handled by
// LOG_CATCH; the caller then gets an empty text.
QByteArray ScoreboardFormats::FinishText(int board, const QString& bib, int place, int t, int crs)
{
    try {
        return finishText(board, bib, place, t, crs);
    }
    LOG_CATCH("TimingTest", 1701)
    return QByteArray();
}

QByteArray ScoreboardFormats::finishText(int board, const QString& bib, int place, int t, int crs)
{
    const Split ts = SplitTime(t);
    const QString b3 = B3(bib);
    switch (Options.Type) {
    case SBType::None: return QByteArray();
    case SBType::TagHeuer502: {
        const int64_t b = BibNumber(bib);
        QByteArray out = Byte(Dark) +
                         A((b == 0 ? QString("000") : Z(b, 3)) + "0" + (ts.m == 0 ? QString("00") : Z(ts.m, 2)) +
                           Z(ts.s, 2) + Z(ts.h, 2) + R(place, 3)) +
                         Byte(CR);
        DarkenLeadingZeros(out, 2, 3);
        DarkenLeadingZeros(out, 6, 8);
        return out;
    }
    case SBType::Alge:
        // The older layout has no room for the place or the thousandths. Its text is 22 characters
        // in the finish, running and blank forms alike, with the colon in cell 14.
        if (Options.AlgeFormat == 1)
            return A(b3 + Spaces(9) + TA1(ts) + "." + Z(ts.h, 2) + Spaces(3)) + Byte(CR);
        return Byte(CR) + A(b3 + "       :" + TA(ts) + "." + Z(ts.f, 3) + R(place, 2)) + Byte(CR);
    case SBType::Makers:
    case SBType::TwoMakers: return A(MakersFinishText(bib, place, t));
    case SBType::SouthernCross:
    case SBType::TwoSouthernCross: {
        const int64_t b = BibNumber(bib);
        // Minutes and seconds share one five-cell number: 2:05 becomes 2005, so the minutes stand
        // left of a zero and the seconds fill the last two cells. Under a minute only the seconds
        // appear. From "S" to the last blank there are 27 characters, as in the blank text and the
        // bib line.
        return Byte(NUL) +
               A("S" + R(board, 1) + (b == 0 ? Spaces(6) : R(b, 3) + Spaces(3)) + R(place, 3) + Spaces(6) +
                 R(ts.m * 1000 + ts.s, 5) + "." + Z(ts.h, 2) + Spaces(2)) +
               Byte(LF) + Byte(NUL);
    }
    case SBType::CP705Alge: return A("A" + b3 + Spaces(8) + TA(ts) + "." + Z(ts.f, 3) + R(place, 2)) + Byte(CR);
    case SBType::HL990:
        return Byte(STX) + "L0" + Byte(TAB) + A("A" + b3) + Byte(TAB) + A(Spaces(3) + TA(ts) + "." + Z(ts.f, 3)) +
               Byte(TAB) + Byte(CR) + Byte(LF);
    case SBType::Electronumerics: return A("#" + b3 + TE(ts) + Z(ts.h, 2)) + Byte(CR);
    case SBType::TagMode000:
        return Byte(STX) + "L0" + Byte(TAB) + A("A" + b3 + " " + TE(ts) + Z(ts.h, 2)) + Byte(TAB) + Byte(CR) + Byte(LF);
    case SBType::PhoenixB: {
        // The place is left-aligned in three cells with a colon after the first. The point stands
        // between the tens and the units of the seconds, so place 3 at 1:05.43 gives "3:
        // :10.543".
        const QString p = PadR(QString::number(place), 3);
        const QString tens = ts.m == 0 ? " " + RB(ts.s / 10, 1) : R(ts.m % 10, 1) + R(ts.s / 10, 1);
        return Byte(CR) + A(Spaces(9) + p[0] + ":" + p[1] + p[2] + ":" + tens + "." + R(ts.s % 10, 1) + Z(ts.h, 2)) +
               Byte(CR);
    }
    case SBType::TwoAlge:
        return Byte(CR) + A((board == 2 ? "D" : "B") + b3 + "       :" + TA(ts) + "." + Z(ts.f, 3) + R(place, 2)) +
               Byte(CR);
    case SBType::HL980:
    case SBType::TwoHL980: {
        // At the race's own precision, whatever another text left set.
        QByteArray out = Byte(STX) + "1" + brightness() + A(FormatMillisecondsAt(t, 8, RaceTimePrecision())) + Byte(LF);
        // The second line has eight cells, four for the bib and four for the place, and a place of
        // 0 is left blank.
        if (Options.Type == SBType::TwoHL980)
            out += Byte(STX) + "2" + brightness() + A(PadR(bib, 4) + RB(place, 4)) + Byte(LF);
        return out;
    }
    case SBType::TextOutput1:
    case SBType::TextOutput2: return TextOutputFinish(bib, crs);
    case SBType::Quorvane: {
        QString s = PadR(bib, 4) + (ts.m == 0 ? Z(ts.s, 2) : QString::number(ts.m) + ":" + Z(ts.s, 2)) + "." +
                    Z(ts.h, 2) + " (" + QString::number(place) + ")  ";
        int idx = 0;
        // An unknown bib still gets its time and place; only the second result and the name need
        // the competitor. While the three-run screen shows, the code comes from its run number,
        // and code 0 leaves the second result out.
        if (const CompetitorType* c = Found(bib, &idx)) {
            int code = 0;
            if (threeRunShowing())
                code = ThreeRun.RunNumber ? CumulativeRunCode(ThreeRun.RunNumber()) : 0;
            else
                code = 9999;
            if (code != 0 && GetRunTime(*c, code) > 0)
                s += Trimmed(RunResultText(*c, code)) + " (" + RB(RankInRun(*c, idx, code), 0) + ")  ";
            if (!Options.NumericOnly)
                s += c->Name;
        }
        return QuorvaneScrolling('A', s);
    }
    case SBType::Quorvane2: {
        QString s = PadR(bib, 4) + (ts.m == 0 ? QString::number(ts.s) : QString::number(ts.m) + ":" + Z(ts.s, 2)) +
                    "." + Z(ts.h, 2);
        if (place > 0)
            s += " (" + QString::number(place) + ")  ";
        if (!Options.NumericOnly)
            if (const CompetitorType* c = Found(bib))
                s += Spaces(2) + c->Name;
        return QuorvaneScrolling(board == 2 ? 'C' : 'B', s);
    }
    case SBType::Infomaster1: return A(TI(ts) + "." + Z(ts.h, 2)) + Byte(CR);
    case SBType::Infomaster3: {
        const CompetitorType* c = Found(bib);
        // Three groups of eight characters, one for each line of the display: the time, then "B"
        // with the bib and "R" with the place, then the last name cut to eight. An unknown bib
        // fills the last group with blanks to keep the length at 24.
        return A(TI(ts) + "." + Z(ts.h, 2) + "B" + PadL(bib, 3) + " R" + R(place, 2) +
                 (c ? PadR(LastNameOf(*c), 8) : Spaces(8))) +
               Byte(CR);
    }
    case SBType::Micrograph:
        return MicroGraphResultRow(Options.Type, board, bib, place > 0 ? R(place, 2) : QString(), MicroFinishTime(ts));
    case SBType::Micrograph2High: {
        // While the timing screen shows, board 2 gets only place and time: its bib field is
        // blanked and no name row is sent. Otherwise both boards get bib and name.
        const bool screen = IsTimingScreenShowing();
        QByteArray out = MicroGraphResultRow(Options.Type, board, board == 2 && screen ? QString() : bib,
                                             place > 0 ? R(place, 2) : QString(), MicroFinishTime(ts));
        if (board == 1 || !screen)
            if (const CompetitorType* c = Found(bib))
                out += MicroGraphNameRow(board, c->Name);
        return out;
    }
    case SBType::Micrograph2High2Wide: {
        // The row shows the competitor's own bib and name, so without a match nothing is sent and
        // the board keeps what it has.
        const CompetitorType* c = Found(bib);
        if (!c)
            return QByteArray();
        return MicroGraphRowString(Options.Type, 1, place, c->Bib, c->Name, TI(ts) + "." + Z(ts.h, 2),
                                   false);
    }
    default: return QByteArray();
    }
}

// Guards runningTexts as FinishText guards finishText; after an exception the list is empty and
// there is nothing to send for this time step.
QList<QByteArray> ScoreboardFormats::RunningTexts(int board, const QString& countingBib, int e, int countingRun)
{
    try {
        return runningTexts(board, countingBib, e, countingRun);
    }
    LOG_CATCH("TimingTest", 1702)
    return {};
}

QList<QByteArray> ScoreboardFormats::runningTexts(int board, const QString& bib, int e, int countingRun)
{
    const Split ts = SplitTime(e);
    const QString b3 = B3(bib);
    switch (Options.Type) {
    case SBType::None:
    case SBType::Alge:
    case SBType::TagMode000:
        if (Options.AlgeFormat == 1)
            return {A(b3 + Spaces(9) + TA1(ts) + "." + Spaces(5)) + Byte(CR)};
        return {Byte(CR) + A(b3 + "       :" + TA(ts) + ".") + Byte(CR)};
    case SBType::TagHeuer502: {
        QByteArray out =
            Byte(Dark) + A("???0" + (ts.m == 0 ? QString("00") : Z(ts.m, 2)) + Z(ts.s, 2) + "??000") + Byte(CR);
        DarkenLeadingZeros(out, 6, 8);
        return {out};
    }
    case SBType::CP705Alge: return {A("A" + b3 + Spaces(8) + TA(ts) + "." + Spaces(5)) + Byte(CR)};
    case SBType::HL990:
        return {Byte(STX) + "L0" + Byte(TAB) + A("A" + b3) + Byte(TAB) + A(Spaces(3) + TA(ts) + "." + Spaces(3)) +
                Byte(TAB) + Byte(CR) + Byte(LF)};
    case SBType::Electronumerics: return {A("#" + b3 + TE(ts) + Spaces(2)) + Byte(CR)};
    case SBType::PhoenixB: {
        // The cells that hold the place in the finish text hold the bib while the time runs, again
        // left-aligned around the colon.
        const QString q = PadR(RB(BibNumber(bib), 0), 3);
        const QString tens = ts.m == 0 ? " " + RB(ts.s / 10, 1) : R(ts.m % 10, 1) + R(ts.s / 10, 1);
        return {Byte(CR) + A(Spaces(9) + q[0] + ":" + q[1] + q[2] + ":" + tens + "." + R(ts.s % 10, 1) + Spaces(2)) +
                Byte(CR)};
    }
    case SBType::TwoAlge: return {Byte(CR) + A((board == 2 ? "D" : "B") + b3 + "       :" + TA(ts) + ".") + Byte(CR)};
    case SBType::HL980:
    case SBType::TwoHL980: {
        QByteArray out = Byte(STX) + "1" + brightness() + A(FormatWholeSeconds(e / 1000, 5) + Spaces(3)) + Byte(LF);
        if (Options.Type == SBType::TwoHL980)
            out += Byte(STX) + "2" + brightness() + A(PadR(SkipToFirstDigit(bib), 4) + Spaces(4)) + Byte(LF);
        return {out};
    }
    case SBType::TextOutput1:
    case SBType::TextOutput2: {
        const QByteArray line = TextOutputRunning(bib, e, countingRun);
        // An empty line means there is no competitor. It becomes an empty list, not a list with an
        // empty text, so that the caller has nothing to send.
        return line.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{line};
    }
    case SBType::Quorvane: {
        QList<QByteArray> out;
        // The stop command has to come before the static text, and the flag keeps it from being
        // repeated at each new time: QuorvaneStopScrolling resets it, so later calls send only the
        // time.
        if (MicrotabScrolling[1])
            out << QuorvaneStopScrolling();
        out << QuorvaneStatic('A', PadR(bib, 4) + TQ(ts));
        return out;
    }
    case SBType::Quorvane2: {
        QList<QByteArray> out;
        if (MicrotabScrolling[board == 2 ? 2 : 1])
            out << QuorvaneClearLine(board == 2 ? 'C' : 'A');
        out << QuorvaneStatic(board == 2 ? 'C' : 'B', PadR(bib, 4) + TQ(ts));
        return out;
    }
    case SBType::Infomaster1: return {A(TI(ts) + ".  ") + Byte(CR)};
    case SBType::Infomaster3: {
        const CompetitorType* c = Found(bib);
        return {A(TI(ts) + ".  " + "B" + PadL(bib, 3) + Spaces(4) + (c ? PadR(LastNameOf(*c), 8) : Spaces(8))) +
                Byte(CR)};
    }
    case SBType::Micrograph: {
        QList<QByteArray> out{MicroGraphResultRow(Options.Type, board, bib, QString(), MicroRunningTime(ts))};
        if (IsTimingScreenShowing() && board == 1)
            if (const CompetitorType* c = Found(bib))
                out << MicroGraphNameRow(1, c->Name);
        return out;
    }
    case SBType::Micrograph2High: {
        QList<QByteArray> out{MicroGraphResultRow(Options.Type, board, bib, QString(), MicroRunningTime(ts))};
        if (const CompetitorType* c = Found(bib))
            out << MicroGraphNameRow(board, c->Name);
        return out;
    }
    case SBType::Micrograph2High2Wide: {
        const CompetitorType* c = Found(bib);
        if (!c)
            return {};
        // Board 1 uses row 1 and board 2 row 3, both without a rank. The ".00" is never shown: it
        // gives MicroGraphRowString the three characters it replaces for a running time.
        return {MicroGraphRowString(Options.Type, board * 2 - 1, 0, bib, c->Name, TI(ts) + ".00", true)};
    }
    default:  // 3 to 6: the engine's own handling
        return {};
    }
}

// Each blank must cover the cells its finish and running texts use, so a changed field width there
// has to be followed here. Points and colons that stay in place are sent again among the blanks.
QList<QByteArray> ScoreboardFormats::BlankTexts(int board)
{
    try {
        switch (Options.Type) {
        case SBType::None:
        case SBType::SouthernCross:
        case SBType::TwoSouthernCross: return {Byte(NUL) + A("S" + R(board, 1) + Spaces(25)) + Byte(LF) + Byte(NUL)};
        case SBType::TagHeuer502: return {Byte(Dark) + QByteArray(13, '?') + Byte(CR)};
        case SBType::Alge:
            if (Options.AlgeFormat == 1)
                return {QByteArray("             :  .     ") + Byte(CR)};
            return {QByteArray("          :  :  .   ") + Byte(CR)};
        case SBType::PhoenixB: return {QByteArray("          :  :  .   ") + Byte(CR)};
        case SBType::CP705Alge: return {"A" + Sp(22) + Byte(CR)};
        case SBType::HL990:
            return {Byte(STX) + "L0" + Byte(TAB) + "A" + Sp(3) + Byte(TAB) + "     :  .   " + Byte(TAB) + Byte(CR) +
                    Byte(LF)};
        case SBType::Electronumerics: return {"#" + Sp(8) + Byte(CR)};
        case SBType::TagMode000: return {Byte(STX) + "L0" + Byte(TAB) + "A" + Sp(9) + Byte(TAB) + Byte(CR) + Byte(LF)};
        case SBType::TwoAlge: return {QByteArray(board == 2 ? "D" : "B") + "          :  :  .   " + Byte(CR)};
        case SBType::HL980:
        case SBType::TwoHL980: {
            QList<QByteArray> out;
            for (int n = 1; n <= 9; ++n)
                out << Byte(STX) + A(R(n, 0)) + "1" + Sp(8) + Byte(LF);
            return out;
        }
        case SBType::TextOutput1:
        case SBType::TextOutput2: return {TextOutputBlank()};
        case SBType::Quorvane: return {QuorvaneStopScrolling()};
        case SBType::Quorvane2: return {QuorvaneClearLine(board == 2 ? 'C' : 'B')};
        case SBType::Infomaster1: return {Sp(8) + Byte(CR)};
        case SBType::Infomaster3: return {Sp(24) + Byte(CR)};
        case SBType::Micrograph:
            return {MicroGraphSBString(1, QString()), MicroGraphSBString(2, QString()),
                    MicroGraphSBString(3, QString()), MicroGraphSBString(4, QString())};
        case SBType::Micrograph2High:
            return {
                MicroGraphResultRow(Options.Type, 1, QString(), QString(), QString()), MicroGraphNameRow(1, QString()),
                MicroGraphResultRow(Options.Type, 2, QString(), QString(), QString()), MicroGraphNameRow(2, QString())};
        case SBType::Micrograph2High2Wide: {
            QList<QByteArray> out{MicroGraphSBString(1, QString())};
            if (!IsTimingScreenShowing())
                out << MicroGraphSBString(2, QString()) << MicroGraphSBString(3, QString())
                    << MicroGraphSBString(4, QString());
            return out;
        }
        default:  // 3, 4: the engine blanks the wanted text
            return {};
        }
    }
    LOG_CATCH("TimingTest", 1703)
    return {};
}

// ---------------------------------------------------------------- the maker's boards

QString ScoreboardFormats::MakersFinishText(const QString& bib, int place, int t)
{
    const Split ts = SplitTime(t);
    const int64_t b = BibNumber(bib);
    const QString bibField = b >= 1 && b <= 999 ? R(b, 3) : Spaces(3);
    const QString placeField = place == 0 ? Spaces(2) : place > 99 ? QString("99") : R(place, 2);
    return bibField + placeField + (ts.m == 0 ? QString(" ") : R(ts.m % 10, 1)) +
           (ts.m == 0 && ts.s < 10 ? QString(" ") : R(ts.s / 10, 1)) + R(ts.s % 10, 1) + Z(ts.h, 2);
}

QString ScoreboardFormats::MakersRunningText(const QString& toSend, int e)
{
    const Split ts = SplitTime(e);
    // The first five cells, bib and place, are taken from the text passed in and only the time
    // cells are made new. The hundredths stay blank until the finish.
    return PadR(toSend, 5) + (ts.m == 0 ? QString(" ") : R(ts.m % 10, 1)) +
           (ts.m == 0 && ts.s < 10 ? QString(" ") : R(ts.s / 10, 1)) + R(ts.s % 10, 1) + Spaces(2);
}

QString ScoreboardFormats::MakersCountStartText(const QString& bib)
{
    const int64_t b = BibNumber(bib);
    // A bib the board cannot show leaves the bib field blank: keeping the
    // last text would show the last finisher's bib and place beside this
    // competitor's running time.
    return b >= 1 && b <= 999 ? R(b, 3) + Spaces(7) : Spaces(10);
}

QByteArray ScoreboardFormats::MakersCharacterMessage(int board, int position, QChar c)
{
    // The address is two digits, the board from 0 and the position counted backwards: board 2,
    // position 3 gives "17", and position 10 gives 0. A character outside the cases below adds no
    // byte, which leaves only the address and CR.
    QByteArray out = A(R(board - 1, 0) + R(10 - position, 1));
    const char16_t u = c.unicode();
    if (u == ' ' || (u >= '0' && u <= '9'))
        out += static_cast<char>(u);
    else if (u == 'B' || u == 'b')
        out += static_cast<char>(0xFC);
    else if (u == 'R' || u == 'r')
        out += static_cast<char>(0xD0);
    else if (u == 'p')
        out += static_cast<char>(0xF3);
    out += CR;
    return out;
}

// ---------------------------------------------------------------- Southern Cross

QByteArray ScoreboardFormats::SouthernCrossBibLine(int board, const QString& bib)
{
    return Byte(NUL) + A("S" + R(board, 1) + B3(bib) + Spaces(22)) + Byte(LF) + Byte(NUL);
}

QByteArray ScoreboardFormats::CountFrom(int t)
{
    const Split ts = SplitTime(t);
    // Hours are fixed at 0, so an hour is sent as 60 minutes. The part below a second is dropped:
    // 65430 ms gives "T1 0H 01M 05.000S".
    return Byte(NUL) + A("T1 0H " + Z(ts.m, 2) + "M " + Z(ts.s, 2) + ".000S") + Byte(LF) + Byte(NUL);
}

// ---------------------------------------------------------------- text outputs

QByteArray ScoreboardFormats::TextOutputFinish(const QString& bib, int crs)
{
    // While the three-run screen shows and supplies a line, its text is sent exactly as given, and
    // no CR is added here.
    if (threeRunShowing() && ThreeRun.ScoreboardText)
        return A(ThreeRun.ScoreboardText(bib, Options.Type, false, 0));
    int idx = 0;
    const CompetitorType* found = Found(bib, &idx);
    if (!found)
        return QByteArray();
    const CompetitorType& c = *found;
    QString line = PadL(c.Bib, 4) + PadR(c.Name, 20);
    if (Options.Type == SBType::TextOutput1) {
        line += PadR(c.Team, 3);
        // After the first course the column shows the result for code 9999. While run 2 still has
        // a stored time of 0, it shows run 2's own text instead.
        const int timeCode = crs == 1 ? 1 : (GetRunTime(c, 2) == 0 ? 2 : 9999);
        line += PadL(Trimmed(RunResultText(c, timeCode)), 11);
        const int k = crs == 1 ? 1 : 9999;
        const bool hasTime = crs == 1 ? GetRunTime(c, 1) != 0 : GetRunTime(c, 2) > 0;
        // Index 0 stands for nobody, either because this competitor has no time to compare or
        // because no fastest one was found. The 49 blanks in the other branch equal the gap 8,
        // filler 10, name 20 and time 11, so the rank column stays in place.
        const int fastest = hasTime ? FindFastestCompetitor(idx, k, ParaCategoryOf(c)) : 0;
        if (fastest > 0) {
            const CompetitorType& f = CurrentHalf().Comps[fastest];
            const int fastestTime = GetRunTime(f, k);
            // The sign is seen from this competitor: with the fastest at 61000 ms and an own time
            // of 61500, d is -500 and the gap is shown with a plus. The size is made positive
            // before it is formatted.
            const int d = fastestTime - GetRunTime(c, k);
            if (d == 0)
                line += PadL("0.00", 8);
            else if (d > 0)
                line += PadL("-" + Trimmed(FormatMilliseconds(d, 9)), 8);
            else
                line += PadL("+" + Trimmed(FormatMilliseconds(-d, 9)), 8);
            line += Spaces(10) + PadR(f.Name, 20) + PadL(Trimmed(FormatMilliseconds(fastestTime, 11)), 11);
        } else {
            line += Spaces(49);
        }
        line += RB(RankInRun(c, idx, k), 4);
        if (crs == 1)
            line += PadR(c.ClubQuota, 5);
    } else {
        line += PadR(c.Team, 5) + PadR(c.CompClass, 5);
        line += PadL(Trimmed(RunResultText(c, 1)), 10) + RB(RankInRun(c, idx, 1), 5);
        // Run 2 and code 9999 each take 15 cells, 10 for the time and 5 for the rank. Without a
        // positive time the same 15 are left blank.
        for (int code : {2, 9999}) {
            if (GetRunTime(c, code) > 0)
                line += PadL(Trimmed(RunResultText(c, code)), 10) + RB(RankInRun(c, idx, code), 5);
            else
                line += Spaces(15);
        }
    }
    return A(line) + Byte(CR);
}

QByteArray ScoreboardFormats::TextOutputRunning(const QString& countingBib, int e, int countingRun)
{
    if (threeRunShowing() && ThreeRun.ScoreboardText)
        return A(ThreeRun.ScoreboardText(countingBib, Options.Type, true, e));
    int idx = 0;
    const CompetitorType* found = Found(countingBib, &idx);
    if (!found)
        return QByteArray();
    const CompetitorType& c = *found;
    QString line = PadL(c.Bib, 4) + PadR(c.Name, 20);
    if (Options.Type == SBType::TextOutput1) {
        line += PadR(c.Team, 3);
        // From the second run on, the clock shows run 1's time plus the elapsed time, so a
        // competitor with 60000 ms from run 1 starts run 2 at one minute.
        const int x = countingRun == 1 ? e : GetRunTime(c, 1) + e;
        line += PadL(Trimmed(FormatWholeSeconds(x / 1000, 8)), 8) + ".  ";
        const int fastest = FindFastestCompetitor(idx, 1, ParaCategoryOf(c));
        if (fastest > 0) {
            const CompetitorType& f = CurrentHalf().Comps[fastest];
            line +=
                Spaces(8) + Spaces(10) + PadR(f.Name, 20) + PadL(Trimmed(FormatMilliseconds(GetRunTime(f, 1), 11)), 11);
        } else {
            line += Spaces(49);
        }
        line += Spaces(4) + PadR(c.ClubQuota, 5);
    } else {
        line += PadR(c.Team, 5) + PadR(c.CompClass, 5);
        // The running time fills one 15-cell column and moves with the run: the first column in
        // run 1, the second in run 2. In run 2 the first column shows run 1's result and rank, and
        // the last column stays blank while the time runs.
        const QString running = PadL(Trimmed(FormatWholeSeconds(e / 1000, 8)), 7) + ".  " + Spaces(5);
        if (countingRun == 1)
            line += running;
        else
            line += PadL(Trimmed(RunResultText(c, 1)), 10) + RB(RankInRun(c, idx, 1), 5);
        line += countingRun == 2 ? running : Spaces(15);
        line += Spaces(15);
    }
    return A(line) + Byte(CR);
}

// Longer than both line layouts, which take up to 96 cells for format 14 and 79 for format 15, so
// nothing of an old line is left over.
QByteArray ScoreboardFormats::TextOutputBlank() { return Sp(98) + Byte(CR); }

// ---------------------------------------------------------------- Quorvane display lines

int ScoreboardFormats::boardOfLine(QChar line) { return line == 'C' ? 2 : 1; }

// Leaves MicrotabScrolling alone, so a caller must first stop or clear a line that is still
// scrolling, as runningTexts does.
QByteArray ScoreboardFormats::QuorvaneStatic(QChar line, const QString& s)
{
    return MicroGraphFrame(A(QString(line) + "S00" + PadR(s, 20)));
}

QByteArray ScoreboardFormats::QuorvaneScrolling(QChar line, const QString& s)
{
    static const char* const widths[] = {"09", "18", "27"};
    // One board takes "09", two "18" and three "27". The bound keeps a BoardsWide outside 1..3
    // from reading past the table.
    const QByteArray w = widths[qBound(1, Options.BoardsWide, 3) - 1];
    QByteArray out;
    // Line "A" first gets the same stop frame that QuorvaneStopScrolling sends, so the new message
    // does not meet one still running. The flag is set below, after the text is built.
    if (line == 'A')
        out = MicroGraphFrame("Ar");
    out += MicroGraphFrame(A(QString(line) + "O00") + w + "0" + A(Z(Options.ScrollSpeed, 2) + s) + Sp(3));
    MicrotabScrolling[boardOfLine(line)] = true;
    return out;
}

QByteArray ScoreboardFormats::QuorvaneStopScrolling()
{
    MicrotabScrolling[1] = false;
    return MicroGraphFrame("Ar");
}

QByteArray ScoreboardFormats::QuorvaneClearLine(QChar line)
{
    MicrotabScrolling[boardOfLine(line)] = false;
    return MicroGraphFrame(A(QString(line) + "R"));
}

QByteArray ScoreboardFormats::MicrotabMessage(const QString& message)
{
    // The two-board types other than Quorvane2 get the message on line "B", the rest on line "A".
    // Either way it scrolls and marks board 1 as scrolling, so the next running time on a Quorvane
    // board ends it.
    const bool lineA = Options.Type == SBType::Quorvane2 || NumberOfBoardsOfType(Options.Type) == 1;
    return QuorvaneScrolling(lineA ? 'A' : 'B', message);
}
