/*
 * Turns a text line from the USB timer into one impulse for the sink. LineReceived sets aside
 * lines starting with "TIMY" and passes the rest to DecodeUsbTimyLine, which cuts the trailing
 * characters, reads the fields by their distance from the right end and looks up both channels in
 * the mapping. USBTimyTimeReceived decodes directly, with the program's own buffer, set-up and
 * sink.
 */
#include "timing/devices/input/UsbTimyLines.h"

#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/TextHelpers.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

const QString Unit = QStringLiteral("TimingTest");
constexpr int DecodeSite = 13301;
constexpr int ReceiveSite = 13302;

// Characters the driver adds after the time.
constexpr int TrailingCharacters = 4;
// The leftmost character read is at L - 15, so 16 is the shortest length that keeps it at position
// 1 or later.
constexpr int MinimumLength = 16;
constexpr int TimyInputs = 8;

// The character at 1-based position pos of s.
QChar At(const QString& s, int pos) { return s[pos - 1]; }

// A numeric field: StrToInt64Safe of count characters from pos.
int64_t Num(const QString& s, int pos, int count) { return StrToInt64Safe(s.mid(pos - 1, count)); }

// A time field: must lie in 0..65535.
int64_t TimeField(const QString& s, int pos, int count) { return CheckedTimeField(Num(s, pos, count)); }

// QChar::isDigit would also accept digits of other scripts, for which subtracting '0' gives a
// wrong number.
bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

UsbTimyOutcome DecodeUsbTimyLine(const QString& s, QString& TInString, const TimerMappingType& mapping,
                                 ImpulseSink& sink)
{
    try {
        // The qMax matters for lines under four characters: left() with a negative count returns
        // the whole string. The buffer is written even when the line is then ignored.
        TInString = s.left(qMax<qsizetype>(0, s.size() - TrailingCharacters));
        const int L = static_cast<int>(TInString.size());
        if (L < MinimumLength || At(TInString, L - 4) != u'.' || At(TInString, L - 15) == u'T')
            return UsbTimyOutcome::Ignored;
        // Blank decimals after the first count as zeros, so ".4" and three spaces reads as
        // ".4000".
        for (int pos = L - 2; pos <= L; ++pos)
            if (At(TInString, pos) == u' ')
                TInString[pos - 1] = u'0';

        const QChar channel = At(TInString, L - 15);
        // Digits count from 0 and inputs from 1: '2' is input 3, and a non-digit is input 1. '8'
        // and '9' give 9 and 10, which end as NotQueued below.
        const int n = (IsAsciiDigit(channel) ? channel.unicode() - u'0' : 0) + 1;
        const int64_t hh = TimeField(TInString, L - 12, 2);
        const int64_t mm = TimeField(TInString, L - 9, 2);
        const int64_t ss = TimeField(TInString, L - 6, 2);
        const int64_t fff = TimeField(TInString, L - 3, 3);
        const int64_t digit = Num(TInString, L, 1);
        const int64_t us = TimerMicroTime(hh, mm, ss, fff, digit);
        if (n < 1 || n > TimyInputs)
            return UsbTimyOutcome::NotQueued;
        sink.AddTime(mapping[1][n], mapping[2][n], us, n);
        return UsbTimyOutcome::Decoded;
    }
    LOG_CATCH(Unit, DecodeSite)
    return UsbTimyOutcome::Abandoned;
}

void USBTimyTimeReceived(const QString& s)
{
    try {
        DecodeUsbTimyLine(s, TimerInString1(), WorkingTimingData().TimerMapping, CurrentImpulseSink());
    }
    LOG_CATCH(Unit, ReceiveSite)
}

UsbTimyLineResult UsbTimyLines::LineReceived(const QString& line)
{
    UsbTimyLineResult result;
    result.RawData = line + QStringLiteral("\r\n");
    // Returns before decoding, so the buffer keeps the previous line.
    if (line.startsWith(QStringLiteral("TIMY"))) {
        result.Outcome = UsbTimyOutcome::Shown;
        return result;
    }
    const TimingDataType& data = timingData_ ? *timingData_ : WorkingTimingData();
    result.Outcome = DecodeUsbTimyLine(line, buffer_ ? *buffer_ : TimerInString1(), data.TimerMapping,
                                       sink_ ? *sink_ : CurrentImpulseSink());
    return result;
}
