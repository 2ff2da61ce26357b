/*
 * Works out what the scoreboard set-up page shows after a type change and which bytes and preview
 * lines make up each step of a board test. A test keeps one ScoreboardTestPattern: every call of
 * Next() switches on the type, fills a step with texts, preview and wait, and advances step_, the
 * counter that decides what comes next. The caller sends the texts in list order and asks for the
 * next step once the wait is over. The byte helpers at the top build the frames, and the RTNM
 * functions at the end stand apart from the pattern and queue on a paced serial line.
 */
#include "timing/devices/output/ScoreboardTest.h"

#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "core/TextHelpers.h"
#include "timing/devices/input/PacedSerialLine.h"

namespace {

const char STX = '\x02';
const char CR = '\r';
const char LF = '\n';
const char TAB = '\t';

QByteArray Sp(int n) { return QByteArray(n, ' '); }
QByteArray Rep(char c, int n) { return QByteArray(n, c); }
// The double modulo maps any int to '0' to '9', negative ones too: 12 gives '2', and -1 gives -1 %
// 10 = -1, then 9, so '9'. Callers can pass sums such as k + 5 or differences without checking the
// range.
char DigitChar(int d) { return static_cast<char>('0' + ((d % 10) + 10) % 10); }

// dd ":" dd ":" dd "." dd, the ALGE layout of one digit.
QByteArray AlgeDigits(char d)
{
    const QByteArray dd = Rep(d, 2);
    return dd + ':' + dd + ':' + dd + '.' + dd;
}

// dd ":" dd "." dd.
QByteArray ShortDigits(char d)
{
    const QByteArray dd = Rep(d, 2);
    return dd + ':' + dd + '.' + dd;
}

QString Text(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

// "hh:nn:ss" of a time of day in ms.
QString HhNnSs(int32_t ms)
{
    // Dividing first drops the milliseconds, then the double modulo wraps into 0 to 86399:
    // 86,400,000 ms shows as "00:00:00" and -1000 ms as "23:59:59".
    const int32_t s = ((ms / 1000) % 86400 + 86400) % 86400;
    return ZeroPadInt(s / 3600, 2) + QLatin1Char(':') + ZeroPadInt(s / 60 % 60, 2) + QLatin1Char(':') +
           ZeroPadInt(s % 60, 2);
}

// A count of whole seconds as a Micrograph running time ("5.00", "1:05.00").
QString SecondsAsTime(int seconds)
{
    // There is no hours field, so minutes run on: 65 gives "1:05.00" and 3600 gives "60:00.00".
    if (seconds < 60)
        return QString::number(seconds) + QStringLiteral(".00");
    return QString::number(seconds / 60) + QLatin1Char(':') + ZeroPadInt(seconds % 60, 2) + QStringLiteral(".00");
}

// One name for each row of the largest Micrograph layout; microGraphStep() indexes this with the
// row number, so a fifth row there needs a fifth name here.
const char* const SampleNames[4] = {"SMITH, Anna", "BROWN, Tom", "KELLY, Jo", "MOORE, Sam"};

}  // namespace

// ---------------------------------------------------------------- type change

ScoreboardTypeView SBTypeChangeRule(int chosenItem, const QString& shownBaud, bool showing, int sbIndex)
{
    // Starts from the stored type and replaces it only when the chosen item lies strictly between
    // 0 and ScoreboardTypeCount. Item 0 or one out of range therefore keeps sbIndex, offers no
    // rates and leaves the list disabled.
    ScoreboardTypeView v;
    v.SBIndex = sbIndex;
    const bool none = chosenItem <= 0 || chosenItem >= ScoreboardTypeCount;
    if (!none) {
        v.BaudListEnabled = true;
        v.SBIndex = chosenItem;
        v.ALGEradioVisible = chosenItem == SBType::Alge;
        v.TAG980ButtonVisible = chosenItem == SBType::HL980 || chosenItem == SBType::TwoHL980;
        for (int baud : ScoreboardBaudRates(chosenItem))
            v.BaudItems << QString::number(baud);
        v.Baud = shownBaud;
        // The forced 1200 still passes the check against BaudItems below, so it holds only when
        // the type offers that rate.
        if ((chosenItem == SBType::Quorvane || chosenItem == SBType::Quorvane2) && showing)
            v.Baud = QStringLiteral("1200");
    }
    // With "none" the framing comes from type 0, not from the stored type, so a kept sbIndex has
    // no influence on the parity and bits labels.
    const int framingType = none ? 0 : chosenItem;
    v.DataBits = ScoreboardDataBits(framingType);
    v.ParityLabel = ScoreboardEvenParity(framingType) ? QStringLiteral("E") : QStringLiteral("N");
    v.BitsLabel = QString::number(v.DataBits);
    // The rate shown before the change survives when the new type offers it too; otherwise the
    // first offered rate takes its place. This has to come after both assignments of Baud above.
    if (!v.BaudItems.isEmpty() && !v.BaudItems.contains(v.Baud))
        v.Baud = v.BaudItems.first();
    v.DefineRTNMButtonVisible = chosenItem == SBType::TextOutput1 || chosenItem == SBType::TextOutput2;
    if (none)
        v.Baud.clear();
    v.MicrotabControlsVisible = chosenItem == SBType::Quorvane || chosenItem == SBType::Quorvane2;
    return v;
}

// ---------------------------------------------------------------- the test

ScoreboardTestLayout ScoreboardTestLayoutOf(int type)
{
    ScoreboardTestLayout l;
    // The range test relies on the Micrograph types having neighbouring numbers, 20 to 22; a new
    // type numbered in between would get their layout as well.
    l.WidePanel = type == SBType::Quorvane || type == SBType::Quorvane2 ||
                  (type >= SBType::Micrograph && type <= SBType::Micrograph2High2Wide);
    const bool fourLines = type == SBType::Micrograph2High || type == SBType::Micrograph2High2Wide;
    l.PreviewLines = fourLines ? 4 : 2;
    l.NoteVisible = !fourLines;
    l.SecondLineUsed = type == SBType::TwoMakers || type == SBType::TwoSouthernCross || type == SBType::TwoAlge ||
                       (type >= SBType::Micrograph && type <= SBType::Micrograph2High2Wide);
    l.TextOutputPreview = type == SBType::TextOutput1 || type == SBType::TextOutput2;
    return l;
}

const QString ScoreboardTestPattern::ScrollSample = QStringLiteral("Quorvane - live results from the hill to you");

ScoreboardTestPattern::ScoreboardTestPattern(int type, ScoreboardFormats& formats, std::function<int32_t()> timeOfDayMs)
    : type_(type), formats_(formats), timeOfDay_(std::move(timeOfDayMs))
{
    // Both strings need their ten characters from the start, because makersStep() overwrites
    // single positions by index and never lengthens them.
    makersShown_[0] = Spaces(10);
    makersShown_[1] = Spaces(10);
}

// Step 0 gives 1, step 8 gives 9, step 9 gives 0 and step 10 gives 1 again.
int ScoreboardTestPattern::digit() const { return (step_ % 10 + 1) % 10; }

bool ScoreboardTestPattern::ResetsBoardsAtEnd() const { return type_ == SBType::Makers || type_ == SBType::TwoMakers; }

QList<QByteArray> ScoreboardTestPattern::EndTexts()
{
    if (type_ == SBType::Quorvane2)
        return {formats_.QuorvaneClearLine(QLatin1Char('B')), formats_.QuorvaneClearLine(QLatin1Char('C'))};
    return {};
}

// Changes one position on each board per step and keeps the rest, so the preview mixes old and new
// digits until a sweep is complete. At step 13, k is 1 and p is 3: board 1 is sent "031" and CR,
// board 2 "136" and CR, and index 9 - 3 = 6 of each preview string changes.
ScoreboardTestStep ScoreboardTestPattern::makersStep()
{
    // Ten positions a sweep, one sweep per digit: board 1 shows k, board 2
    // k + 5.
    ScoreboardTestStep s;
    const int k = step_ / 10;
    const int p = step_ % 10;  // the position digit: 0 the 10th (rightmost) position
    // makersShown_ has two entries, so the number of boards must not go above 2.
    const int boards = NumberOfBoardsOfType(type_);
    for (int b = 1; b <= boards; ++b) {
        const char c = DigitChar(b == 1 ? k : k + 5);
        // The first character is wrapped in a QByteArray because char + char would be an integer
        // sum; after it, each + appends.
        s.Texts << QByteArray(1, DigitChar(b - 1)) + DigitChar(p) + c + CR;
        makersShown_[b - 1][9 - p] = QLatin1Char(c);
        s.Preview << makersShown_[b - 1];
    }
    s.WaitMs = 333;
    return s;
}

// Only the first row changes from step to step: its time is step_ + 1 whole seconds and it is
// marked as running. The other rows are fixed samples, one more for the single-height type and
// three more for the two-high types.
ScoreboardTestStep ScoreboardTestPattern::microGraphStep()
{
    ScoreboardTestStep s;
    struct Row {
        int rank;
        QString bib;
        QString time;
        bool running;
    };
    QList<Row> rows{{0, QStringLiteral("123"), SecondsAsTime(step_ + 1), true},
                    {1, QStringLiteral("8"), QStringLiteral("41.73"), false}};
    if (type_ != SBType::Micrograph) {
        rows << Row{2, QStringLiteral("71"), QStringLiteral("42.00"), false};
        rows << Row{3, QStringLiteral("26"), QStringLiteral("1:02.86"), false};
    }
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const QString name = type_ == SBType::Micrograph2High2Wide ? QString::fromLatin1(SampleNames[i]) : QString();
        s.Texts << MicroGraphRowString(type_, i + 1, r.rank, r.bib, name, r.time, r.running);
        // Columns of the preview: rank 2, bib 3 and time 7, parted by blanks, 14 characters in
        // all; a name adds a blank and 20 more. Rank 0, the running row, shows as two blanks.
        QString line = (r.rank > 0 ? IntRight(r.rank, 2) : Spaces(2)) + QLatin1Char(' ') + PadLeft(r.bib, 3);
        if (!name.isEmpty())
            line += QLatin1Char(' ') + PadRight(name, 20);
        line += QLatin1Char(' ') + PadLeft(r.time, 7);
        s.Preview << line;
    }
    s.WaitMs = 1000;
    return s;
}

ScoreboardTestStep ScoreboardTestPattern::Next()
{
    ScoreboardTestStep s;
    try {
        const char d = DigitChar(digit());
        switch (type_) {
        case SBType::TagHeuer502:
            // The frame carries 13 digits without separators; the preview splits the same 13 into
            // 3, 1, 6 and 3 so that they can be read.
            s.Texts << '\xFF' + Rep(d, 13) + CR;
            s.Preview << Text(Rep(d, 3) + ' ' + d + ' ' + ShortDigits(d) + ' ' + Rep(d, 3));
            s.WaitMs = 3000;
            break;
        case SBType::Alge:
            // The option is read through the formats_ reference at each step, so a change made
            // during a test shows from the next step on.
            if (formats_.Options.AlgeFormat == 1) {
                s.Texts << ' ' + Rep(d, 2) + Sp(9) + d + ':' + Rep(d, 2) + '.' + Rep(d, 2) + Sp(3) + CR;
                s.Preview << Text(Rep(d, 2) + Sp(2) + d + ':' + Rep(d, 2) + '.' + Rep(d, 2));
            } else {
                s.Texts << CR + Sp(8) + AlgeDigits(d) + ' ' + CR;
                s.Preview << Text(AlgeDigits(d));
            }
            s.WaitMs = 3000;
            break;
        case SBType::Makers:
        case SBType::TwoMakers: s = makersStep(); break;
        case SBType::SouthernCross:
        case SBType::TwoSouthernCross: {
            // Board 1 counts from 0, board 2 from 9.
            const char d1 = DigitChar(step_);
            // The leading zero byte is built by count, since a string literal would end at it. A
            // text is 30 bytes: zero, "S1", 23 digits, two blanks, LF and zero.
            s.Texts << QByteArray(1, '\0') + "S1" + Rep(d1, 23) + Sp(2) + LF + '\0';
            s.Preview << Text(Rep(d1, 23));
            if (type_ == SBType::TwoSouthernCross) {
                const char d2 = DigitChar(step_ + 9);
                s.Texts << QByteArray(1, '\0') + "S2" + Rep(d2, 23) + Sp(2) + LF + '\0';
                s.Preview << Text(Rep(d2, 23));
            }
            s.WaitMs = 7000;
            break;
        }
        case SBType::CP705Alge:
            s.Texts << 'A' + Rep(d, 3) + Sp(8) + ShortDigits(d) + Sp(3) + CR;
            s.Preview << Text(Rep(d, 3) + Sp(2) + ShortDigits(d));
            s.WaitMs = 3000;
            break;
        case SBType::HL990:
            // "L0" has to be a QByteArray here: a char plus a bare literal would move the pointer
            // instead of joining the two.
            s.Texts << STX + QByteArray("L0") + TAB + 'A' + Rep(d, 3) + TAB + Sp(3) + ShortDigits(d) + ' ' + TAB + CR +
                           LF;
            s.Preview << Text(Rep(d, 3) + Sp(2) + ShortDigits(d));
            s.WaitMs = 3000;
            break;
        case SBType::Electronumerics:
            s.Texts << '#' + Rep(d, 8) + CR;
            s.Preview << Text(Rep(d, 3) + ' ' + d + ':' + Rep(d, 2) + '.' + Rep(d, 2));
            s.WaitMs = 3000;
            break;
        case SBType::TagMode000:
            s.Texts << STX + QByteArray("L0") + TAB + 'A' + Rep(d, 9) + TAB + CR + LF;
            s.Preview << Text(Rep(d, 9));
            s.WaitMs = 3000;
            break;
        case SBType::PhoenixB: {
            static const QByteArray blank = QByteArray(10, ' ') + ":  :  .   " + CR;
            // Odd steps send blanks with only the separators, so each time is followed by an
            // emptied display. The full cycle is four steps, 12 seconds.
            switch (step_ % 4) {
            case 0:
                s.Texts << CR + Sp(9) + "1:23:45.678" + CR;
                s.Preview << QStringLiteral("1:23:45.678");
                break;
            case 2:
                s.Texts << CR + Sp(9) + "8:88:88.888" + CR;
                s.Preview << QStringLiteral("8:88:88.888");
                break;
            default:
                s.Texts << CR + blank;
                s.Preview << QString();
                break;
            }
            s.WaitMs = 3000;
            break;
        }
        case SBType::TwoAlge: {
            // d counts 1 to 4, 0; board 2 shows d + 5.
            static const int digits[5] = {1, 2, 3, 4, 0};
            // Step 0 shows 1 and 6, step 4 shows 0 and 5, so five steps take the two boards
            // through all ten digits between them.
            const char d1 = DigitChar(digits[step_ % 5]);
            const char d2 = DigitChar(digits[step_ % 5] + 5);
            s.Texts << QByteArray(1, CR) + 'B' + Sp(8) + AlgeDigits(d1) + ' ' + CR;
            s.Texts << QByteArray(1, CR) + 'D' + Sp(8) + AlgeDigits(d2) + ' ' + CR;
            s.Preview << Text(AlgeDigits(d1)) << Text(AlgeDigits(d2));
            s.WaitMs = 3000;
            break;
        }
        case SBType::HL980:
        case SBType::TwoHL980: {
            // A letter on every display line, then each line's number.
            const char g = DigitChar(3 - formats_.Options.TAG980intensity);
            // Halving the step keeps one letter for a letter step and the number step after it;
            // steps 0 and 1 belong to A, steps 2 and 3 to B, and step 52 is back at A.
            const char letter = static_cast<char>('A' + (step_ / 2) % 26);
            // Both texts fill eight characters, eight letters or 4 blanks, the number and 3
            // blanks, so each step covers the whole of what the one before wrote.
            for (int n = 1; n <= 9; ++n) {
                if (step_ % 2 == 0)
                    s.Texts << STX + QByteArray(1, DigitChar(n)) + g + Rep(letter, 8) + LF;
                else
                    s.Texts << STX + QByteArray(1, DigitChar(n)) + g + Sp(4) + DigitChar(n) + Sp(3) + LF;
            }
            s.Preview << (step_ % 2 == 0 ? Text(Rep(letter, 8)) : QStringLiteral("The Board Number"));
            s.WaitMs = 2000;
            break;
        }
        case SBType::TextOutput1:
        case SBType::TextOutput2: {
            // The clock function may be unset, and calling an empty std::function throws, so
            // midnight stands in for it. In the second format mid(1) drops the first hour digit:
            // "09:15:00" goes out as "9:15:00".
            const QString tod = HhNnSs(timeOfDay_ ? timeOfDay_() : 0);
            QString line;
            if (type_ == SBType::TextOutput1)
                line = QStringLiteral("1234Competitor Name     NZL") + tod +
                       QStringLiteral(".00+1.11.11          Leader Name         ") +
                       QStringLiteral("12:34:45.67 123Club ");
            else
                line = QStringLiteral("12345Competitor Name     TEAM CLASS") + tod.mid(1) + QStringLiteral(".00") +
                       QStringLiteral("  1112:22:22.22  2223:33:33.33  333");
            // The two preview parts are cut from the text before encoding and without the CR:
            // characters 0 to 49, then 50 to 98.
            s.Texts << EncodeCp1252(line) + CR;
            s.Text1to50 = line.left(50);
            s.Text51to99 = line.mid(50, 49);
            s.WaitMs = 1000;
            break;
        }
        case SBType::Quorvane:
            if (step_ % 2 == 0) {
                s.Texts << formats_.QuorvaneScrolling(QLatin1Char('A'), ScrollSample);
                s.Preview << ScrollSample;
                s.WaitMs = 12000;
            } else {
                // The stop text must precede the static one in the list, as the caller sends them
                // in this order after the scrolling step.
                s.Texts << formats_.QuorvaneStopScrolling();
                s.Texts << formats_.QuorvaneStatic(QLatin1Char('A'), QStringLiteral("Test Two"));
                s.Preview << QStringLiteral("Test Two");
                s.WaitMs = 5000;
            }
            break;
        case SBType::Quorvane2:
            if (step_ % 2 == 0) {
                s.Texts << formats_.QuorvaneScrolling(QLatin1Char('B'), QStringLiteral("Board One Test"));
                s.Texts << formats_.QuorvaneScrolling(QLatin1Char('C'), QStringLiteral("Board Two Test"));
                s.Preview << QStringLiteral("Board One Test") << QStringLiteral("Board Two Test");
            } else {
                s.Texts << formats_.QuorvaneStatic(QLatin1Char('B'), QStringLiteral("Board One 1:11.11"));
                s.Texts << formats_.QuorvaneStatic(QLatin1Char('C'), QStringLiteral("Board Two 2:22.22"));
                s.Preview << QStringLiteral("Board One 1:11.11") << QStringLiteral("Board Two 2:22.22");
            }
            s.WaitMs = 12000;
            break;
        case SBType::Infomaster1:
            // Both texts end in CR, so the board takes each one.
            s.Texts << (step_ % 2 == 0 ? QByteArray("12:34.56") : QByteArray("Testing ")) + CR;
            // Drops the CR from the preview. "Testing " ends in a blank to reach the eight
            // characters of "12:34.56".
            s.Preview << Text(s.Texts.first().chopped(1));
            s.WaitMs = 3000;
            break;
        case SBType::Infomaster3:
            s.Texts << (step_ % 2 == 0 ? QByteArray("12:34.56ABCDEFGHIJKLMNOP")
                                       : QByteArray("Testing Line Two3rd Line")) +
                           CR;
            {
                // One text of 24 characters holds three display lines of eight, "Testing ", "Line
                // Two" and "3rd Line"; the preview cuts it at 8 and 16.
                const QString t = Text(s.Texts.first().chopped(1));
                s.Preview << t.left(8) + QLatin1Char(' ') + t.mid(8, 8) + QLatin1Char(' ') + t.mid(16, 8);
            }
            s.WaitMs = 3000;
            break;
        case SBType::Micrograph:
        case SBType::Micrograph2High:
        case SBType::Micrograph2High2Wide: s = microGraphStep(); break;
        default:
            // "none" and unknown types send nothing.
            s.WaitMs = 1000;
            break;
        }
    }
    // The counter moves on after a caught exception too, so a step that failed is not tried again
    // at the next call, and the caller gets whatever had been filled in.
    LOG_CATCH("TimingTest", 1901)
    ++step_;
    return s;
}

// ---------------------------------------------------------------- RTNM screens

QByteArray RTNMSelect::CodeText(int k) { return QByteArray::number(932 + k) + CR; }

QByteArray RTNMSelect::CustomLinesText(const QString& line1, const QString& line2)
{
    // Each line is padded before they are joined, so that the second starts at character 17 even
    // when the first is empty. The CR is added last, since LineSafeText would blank a control
    // character.
    return EncodeCp1252(LineSafeText(PadRight(line1, 16) + PadRight(line2, 16))) + CR;
}

void RTNMScreenSelect(int k, PacedSerialLine& line, const QStringList& customLines)
{
    try {
        const auto send = [&line](const QByteArray& text) { line.Send(text, static_cast<int>(text.size())); };
        send(RTNMSelect::CodeText(k));
        line.Pause(RTNMSelect::PauseMs);
        // value() gives an empty string for an index the list lacks, so a missing custom line goes
        // out as 16 blanks.
        if (k == RTNMSelect::CustomEntry)
            send(RTNMSelect::CustomLinesText(customLines.value(0), customLines.value(1)));
        else
            send(RTNMSelect::CodeText(k));
    }
    LOG_CATCH("TimingTest", 1902)
}
