/*
 * Turns the byte stream of a LAN timer into impulses. ProcessBytes joins the pieces into lines,
 * LANProcessData shows each line to the raw data handler and then decodes it with the current
 * set-up, and the decoder for the LAN type cuts out fixed positions and hands the time to the
 * sink. A value out of range is thrown as an exception and caught in DecodeLanTimerLine, so one
 * bad line does not stop the lines after it. The address check at the end stands apart from this
 * path.
 */
#include "timing/devices/input/LanTimerLines.h"

#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/TextHelpers.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

const QString Unit = QStringLiteral("TimingTest");

// A received line read by 1-based position. A position outside the line
// reads as empty: a field partly outside keeps only its characters inside.
class LanLine {
public:
    explicit LanLine(const QString& s) : s_(s) {}

    qsizetype L() const { return s_.size(); }
    QString Copy(qsizetype pos, qsizetype count) const
    {
        // The range is clipped at both ends before it is cut. In a line of 15 characters, Copy(14,
        // 4) gives characters 14 and 15, and Copy(-2, 4) gives character 1 alone.
        qsizetype first = pos;
        qsizetype last = pos + count - 1;
        if (first < 1)
            first = 1;
        if (last > L())
            last = L();
        if (count <= 0 || first > last)
            return QString();
        return s_.mid(first - 1, last - first + 1);
    }
    bool StartsWith(const char* text) const { return s_.startsWith(QLatin1String(text)); }
    // A numeric field: a plain number (trimmed), anything else 0; it must
    // lie in 0..65535.
    int64_t Field(qsizetype pos, qsizetype count) const { return CheckedTimeField(StrToInt64Safe(Copy(pos, count))); }
    bool IsDigit(qsizetype pos) const
    {
        const QString c = Copy(pos, 1);
        return !c.isEmpty() && c[0] >= u'0' && c[0] <= u'9';
    }

private:
    // A reference, not a copy: the string must outlive the LanLine.
    const QString& s_;
};

LanLineOutcome QueueInput(int64_t n, int64_t us, const TimerMappingType& mapping, ImpulseSink& sink)
{
    // Checked before n is used as an index into both mapping rows. A two-digit input such as 17
    // can get this far, and the exception drops its line.
    if (n < 1 || n > 16)
        throw ERangeError("Range check error");
    sink.AddTime(mapping[1][n], mapping[2][n], us, n);
    return LanLineOutcome::Decoded;
}

// TAG Heuer CP 540/545, times of day: "TN", input at 14-15, hh:mm:ss.fffdd at 17-30.
LanLineOutcome TimeOfDayLine(const LanLine& l, const TimerMappingType& mapping, ImpulseSink& sink)
{
    if (!l.StartsWith("TN"))
        return LanLineOutcome::RawOnly;
    // When position 14 reads as 0, being blank or a zero, position 15 alone is the input;
    // otherwise both digits count. So " 3" gives 3 and "12" gives 12.
    const int64_t input = l.Field(14, 1) == 0 ? l.Field(15, 1) : l.Field(14, 2);
    if (input == 0)
        return LanLineOutcome::RawOnly;
    // For 10:20:30.12345 the arguments are 10, 20, 30, 123, 4 and 5. The separators are skipped by
    // position and not checked, and a line without a digit at position 30 gets 0 as its last
    // argument.
    const int64_t us = TimerMicroTime(l.Field(17, 2), l.Field(20, 2), l.Field(23, 2), l.Field(26, 3), l.Field(29, 1),
                             l.IsDigit(30) ? l.Field(30, 1) : 0);
    return QueueInput(input, us, mapping, sink);
}

// TAG Heuer CP 540/545, net times: "RR", bib at 9-12, hh:mm:ss.ffff at 17-29.
LanLineOutcome NetTimeLine(const LanLine& l, ImpulseSink& sink)
{
    if (!l.StartsWith("RR"))
        return LanLineOutcome::RawOnly;
    const int64_t bib = l.Field(9, 4);
    if (bib == 0)
        return LanLineOutcome::RawOnly;
    const int64_t us = TimerMicroTime(l.Field(17, 2), l.Field(20, 2), l.Field(23, 2), l.Field(26, 3), l.Field(29, 1), 0);
    // The bib takes the place of a mapped input, so neither the mapping nor the 1..16 check
    // applies: bib 12 is passed on as 1012 in both channels and as the input number.
    sink.AddTime(1000 + bib, 1000 + bib, us, 1000 + bib);
    return LanLineOutcome::Decoded;
}

int MicrogateInput(const QString& codeA, const QString& codeB)
{
    // The position in this table gives the input, so the order matters: "0010" at index 2 is input
    // 3. A match here wins, and codeB is not looked at.
    static const char* const byCodeA[] = {"0000", "2550", "0010", "0020", "0030", "0040", "0050", "0060"};
    for (int i = 0; i < 8; ++i)
        if (codeA == QLatin1String(byCodeA[i]))
            return i + 1;
    struct CodeB {
        const char* code;
        int input;
    };
    // Several codes share an input, and this table yields inputs 1 to 4 only. A code found in
    // neither table gives 0, which the caller treats as raw data.
    static const CodeB byCodeB[] = {{"1000", 1}, {"1100", 1}, {"1500", 1}, {"1115", 2}, {"1015", 2},
                                    {"1515", 2}, {"1001", 3}, {"1101", 3}, {"1516", 3}, {"1501", 3},
                                    {"1532", 3}, {"1016", 4}, {"1116", 4}, {"1531", 4}, {"1502", 4},
                                    {"1547", 4}};
    for (const CodeB& b : byCodeB)
        if (codeB == QLatin1String(b.code))
            return b.input;
    return 0;
}

// Microgate RTPro/REIPro: fields counted from the line's end.
LanLineOutcome MicrogateLine(const LanLine& l, const TimerMappingType& mapping, ImpulseSink& sink)
{
    // In a line of 40 characters the first code is at 17-20 and the second at 14-17, sharing
    // character 17; the time follows without separators at 21-30. In a line too short for these
    // positions both codes read as empty, so no input is found.
    const qsizetype L = l.L();
    const int input = MicrogateInput(l.Copy(L - 23, 4), l.Copy(L - 26, 4));
    if (input == 0)
        return LanLineOutcome::RawOnly;
    const int64_t us =
        TimerMicroTime(l.Field(L - 19, 2), l.Field(L - 17, 2), l.Field(L - 15, 2), l.Field(L - 13, 3), l.Field(L - 10, 1), 0);
    return QueueInput(input, us, mapping, sink);
}

}  // namespace

LanLineOutcome DecodeLanTimerLine(int32_t LANTimerIndex, const QString& s, const TimerMappingType& mapping,
                                  ImpulseSink& sink)
{
    try {
        switch (LANTimerIndex) {
        case 1:
        case 2: {
            // Kept in a named variable because LanLine refers to it for the whole decoding.
            const QString line = s.startsWith(QLatin1Char('\n')) ? s.mid(1) : s;
            const LanLine l(line);
            return LANTimerIndex == 1 ? TimeOfDayLine(l, mapping, sink) : NetTimeLine(l, sink);
        }
        case 3:
            return MicrogateLine(LanLine(s), mapping, sink);
        default:
            return LanLineOutcome::RawOnly;
        }
    } catch (const std::exception& e) {
        LogError(Unit, 10640, ExceptionClassName(e) + QStringLiteral(" s=") + s, &e);
    } catch (...) {
        LogError(Unit, 10640, QStringLiteral("Exception s=") + s, nullptr);
    }
    return LanLineOutcome::Abandoned;
}

const TimingDataType& LanTimerLines::Data() const { return timingData_ ? *timingData_ : WorkingTimingData(); }

LanLineOutcome LanTimerLines::LANProcessData(const QString& s)
{
    try {
        // This has its own try block, so a failing raw data handler is logged and the line is
        // still decoded.
        if (raw_)
            raw_(s);
    }
    LOG_CATCH(Unit, 10641)
    const TimingDataType& data = Data();
    return DecodeLanTimerLine(data.LANTimerIndex, s, data.TimerMapping, sink_ ? *sink_ : CurrentImpulseSink());
}

void LanTimerLines::ProcessBytes(const QByteArray& bytes)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype lf = bytes.indexOf('\n', start);
        if (lf < 0) {
            // No LF is left in this piece, so the rest is kept for the next call, unless it
            // belongs to a line already being dropped.
            if (!discarding_)
                partial_ += QString::fromLatin1(bytes.constData() + start, bytes.size() - start);
            if (partial_.size() > MaxLineLength) {
                LogError(Unit, 13701,
                         QStringLiteral("LAN timer line of more than ") + QString::number(MaxLineLength) +
                             QStringLiteral(" characters dropped"));
                partial_.clear();
                // While this is set nothing is added to the partial line, so an overlong line is
                // logged once, however many pieces follow.
                discarding_ = true;
            }
            return;
        }
        // This LF ends the overlong line; its tail is thrown away and normal reading resumes with
        // the next character.
        if (discarding_) {
            discarding_ = false;
            start = lf + 1;
            continue;
        }
        QString line = partial_ + QString::fromLatin1(bytes.constData() + start, lf - start);
        partial_.clear();
        start = lf + 1;
        // Tested on the joined line, so a CR that came in an earlier piece than its LF is removed
        // too.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            LANProcessData(line);
    }
}

LanTimerIPCheck CheckLanTimerIP(const QString& answer)
{
    LanTimerIPCheck check;
    const QString a = answer.trimmed();
    for (const QChar c : a)
        if (c != u'.' && !(c >= u'0' && c <= u'9')) {
            check.Error = a + QStringLiteral("\r\rInvalid characters in IP!\r\rMay only contain digits and periods");
            return check;
        }
    const QStringList parts = a.split(QLatin1Char('.'));
    QStringList numbers;
    for (const QString& part : parts) {
        // Leading zeros count for nothing, so a long part of zeros is still small.
        qsizetype i = 0;
        // Stops before the last character, so "000" becomes "0" and not an empty part; "010"
        // becomes "10".
        while (i < part.size() - 1 && part[i] == u'0')
            ++i;
        const QString digits = part.mid(i);
        // The length test comes before toInt, which keeps the number small enough to convert.
        // Leaving the loop here makes numbers shorter than parts, which the count test below
        // reports as a format error.
        if (digits.isEmpty() || digits.size() > 3 || digits.toInt() > 255)
            break;
        numbers << digits;
    }
    // Both counts are needed: "1.2.3.4.999" stops with four good numbers but has five parts. An
    // empty answer splits into one empty part and also ends here.
    if (parts.size() != 4 || numbers.size() != 4) {
        check.Error = a + QStringLiteral("\r\rInvalid format for IP!\r\rmust be nnn.nnn.nnn.nnn");
        return check;
    }
    check.Ok = true;
    check.Address = numbers.join(QLatin1Char('.'));
    return check;
}
