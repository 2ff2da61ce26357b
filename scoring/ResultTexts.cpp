/*
 * Every result text grows out of a few base builders: RunResultText chooses between a time and a
 * status word, and the variants with a rank, a hand-entry mark or a disqualification reason call
 * it and add to its answer. The race settings come from the header of CurrentHalf(), so the
 * competitor's half must be the current one during a call. RankSuffix supplies the place through
 * the rank functions, and the signed difference texts stand apart, working from a plain number.
 * Each public function catches its own faults, so a failing text costs one cell rather than the
 * whole report.
 */
#include "scoring/ResultTexts.h"

#include <limits>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/Ranks.h"
#include "scoring/RunTimes.h"

namespace {

// Shared by every handler below; the number beside it differs per function, so a log entry shows
// which text failed.
const QString Unit = QStringLiteral("DORODaz");

// A time text right-aligned in width at the precision; a text that does not
// fit (an hour or more in 8) is given whole, so it never loses its hours.
QString TimeText(int32_t ms, int width, int precision) { return FormatMillisecondsRightIn(ms, width, precision); }

// Turns the telemark flag of a header off for a while and always puts it
// back, also when a fault leaves the scope.
class TelemarkEventOff {
public:
    // The old value is kept before the flag is cleared, so a guard made inside another one puts
    // back false and the outer one puts back the original.
    explicit TelemarkEventOff(HeaderDataType& header) : header_(header), was_(header.TelemarkEvent)
    {
        header_.TelemarkEvent = false;
    }
    ~TelemarkEventOff() { header_.TelemarkEvent = was_; }
    // A copy would restore the flag a second time, possibly after someone else had changed it.
    TelemarkEventOff(const TelemarkEventOff&) = delete;
    TelemarkEventOff& operator=(const TelemarkEventOff&) = delete;

private:
    // A reference to the live header, which must outlast the guard.
    HeaderDataType& header_;
    bool was_;
};

// " (rank)" when the competitor has a rank for the code: for codes above 3,
// or a run with status 1. The rank skips the first competitor of the list
// with an equal result, so it does not matter whether the record passed sits
// in the list; an equal result never counts as better.
QString RankSuffix(const CompetitorType& competitor, int code)
{
    // Codes above 3 skip the status test and depend on the zero result test below instead.
    if (code <= 3 && GetRunStatus(competitor, code) != 1)
        return QString();
    const RunTimeReader times;
    const int own = times.ResultMs(competitor, code);
    // Without a result (zero) there is no rank to show.
    if (own == 0)
        return QString();
    // The slot found here is what RankInRun skips while counting. When nobody in the current half
    // holds this result, no rank is shown.
    const int first = FirstSlotWithResult(CurrentHalf(), code, own);
    if (first == 0)
        return QString();
    // With results 60.00, 60.00 and 61.00, the second competitor gets first = 1 and nobody is
    // strictly better, so the rank is 1; the third has two better ones and gets 3.
    const int rank = RankInRun(competitor, first, code);
    return rank != 0 ? QStringLiteral(" (") + QString::number(rank) + QLatin1Char(')') : QString();
}

// Seconds with two decimals ("61.23"); empty for 0, "[-error]" below 0.
QString SecondsText(int64_t ms)
{
    // Minutes are not split off and the third decimal is cut, not rounded: 61239 gives 61 and 239
    // / 10 = 23, so "61.23". The zero padding keeps 61050 at "61.05".
    if (ms == 0)
        return QString();
    // Must precede the division, since the remainder of a negative number is negative too and
    // would spoil the decimals.
    if (ms < 0)
        return QStringLiteral("[-error]");
    return QString::number(ms / 1000) + QLatin1Char('.') + ZeroPadInt((ms % 1000) / 10, 2);
}

// The magnitude of a signed difference; beyond the range of the time texts
// it is a range fault.
int64_t Magnitude(int64_t d, int64_t limit)
{
    // The smallest 64-bit value has no positive counterpart, so it has to be refused before the
    // negation below.
    if (d == std::numeric_limits<int64_t>::min() || d > limit || d < -limit)
        throw ERangeError("Range check error");
    return d < 0 ? -d : d;
}

}  // namespace

QString RunResultText(const CompetitorType& competitor, int code)
{
    // Declared outside the try so that a fault still returns whatever was built.
    QString text;
    try {
        const HeaderDataType& header = CurrentHalf().NonComp.Header;
        // With two runs or fewer there is no third run, so code 3 asks for the cumulative result.
        // Only the local copy changes; the caller keeps its own code.
        if (code == 3 && header.NumRuns <= 2)
            code = 9999;
        if (!header.XC)
            SetTimePrecision(100);
        const int precision = RunTimePrecision();

        // Codes above 3 leave here and so never reach the status words. A zero result gives an
        // empty text.
        if (code > 3) {
            // A negative total shows as "[-error]"; other codes show times only.
            const int r = RawRunResultMs(competitor, code);
            if ((code == 9999 && r != 0) || r > 0)
                text = TimeText(r, 8, precision);
            return text;
        }

        switch (GetRunStatus(competitor, code)) {
        case 0: text = QStringLiteral("     DNS"); break;
        case 1: text = TimeText(GetRunTime(competitor, code), 8, precision); break;
        case 2: text = QStringLiteral("     DNF"); break;
        case 4: {
            // Telemark penalties stand on a disqualified run as "(DSQ)".
            const int penalties = TelemarkPenaltyMs(competitor, code);
            text = penalties >= 1 ? TimeText(penalties, 8, precision) + QStringLiteral("(DSQ)")
                                  : QStringLiteral("         DSQ");
            break;
        }
        case 5: text = QStringLiteral("     DNQ"); break;
        case 6: text = QStringLiteral("     NPS"); break;
        case 7: text = QStringLiteral("    DNS2"); break;
        case 8: text = QStringLiteral("    DNF2"); break;
        case 9: text = QStringLiteral("    DSQ2"); break;
        case 10: text = QStringLiteral("    NPS2"); break;
        // A status without a word here, such as 3 or one above 10, gives an empty text.
        default: break;
        }
        return text;
    }
    LOG_CATCH(Unit, 5401)
    return text;
}

QString RunResultTextNoPenalty(const CompetitorType& competitor, int code)
{
    try {
        // The flag is cleared in the shared header, so anything else reading the current half
        // during this call also sees no telemark race. The returned text is complete before the
        // guard puts the flag back.
        TelemarkEventOff off(CurrentHalf().NonComp.Header);
        return RunResultText(competitor, code);
    }
    LOG_CATCH(Unit, 5402)
    return QString();
}

// Works mainly from the stored start and finish stamps instead of GetRunStatus. Codes other than 1
// to 3 and 9999 give an empty text.
QString XCRunResultText(const CompetitorType& competitor, int code)
{
    QString text;
    try {
        const HeaderDataType& header = CurrentHalf().NonComp.Header;
        if (code == 3 && header.NumRuns <= 2)
            code = 9999;
        SetTimePrecision(header.XCRaceType == 4 ? 100 : 10);

        if (code >= 1 && code <= 3) {
            const TimeType& run = competitor.Time[code];
            // The order of the tests matters. A disqualification wins whatever stamps exist, and
            // the start is tested before the finish because a competitor who never started has no
            // finish either and would otherwise read as DNF.
            if (run.Status == 4)
                text = QStringLiteral("DSQ");
            else if (run.MicroStart == 0)
                text = QStringLiteral("DNS");
            else if (run.MicroFinish == 0)
                text = QStringLiteral("DNF");
            else
                text = TrimText(FormatXCTime(GetRunTime(competitor, code), 15));
        } else if (code == 9999) {
            // A two-day pursuit: the total, or what stopped day 2 or day 1.
            const TimeType& day1 = competitor.Time[1];
            const TimeType& day2 = competitor.Time[2];
            // Day 2 counts only after a valid day 1: a competitor who stopped on day 1 shows DNF1
            // whatever day 2 holds. A day with both stamps but a status other than 1 or 4 leaves
            // the text empty.
            if (day1.Status == 1) {
                if (day2.Status == 1)
                    text = TrimText(FormatXCTime(GetRunTime(competitor, 9999), 15));
                else if (day2.Status == 4)
                    text = QStringLiteral("DSQ2");
                else if (day2.MicroStart == 0)
                    text = QStringLiteral("DNS2");
                else if (day2.MicroFinish == 0)
                    text = QStringLiteral("DNF2");
            } else {
                if (day1.Status == 4)
                    text = QStringLiteral("DSQ1");
                else if (day1.MicroStart == 0)
                    text = QStringLiteral("DNS1");
                else if (day1.MicroFinish == 0)
                    text = QStringLiteral("DNF1");
            }
        }
        return text;
    }
    LOG_CATCH(Unit, 5403)
    return text;
}

QString RunResultWithRankText(const CompetitorType& competitor, int code)
{
    QString text;
    try {
        // Stored before the rank is looked up, so a fault in the ranking still leaves the plain
        // result to show.
        text = RunResultText(competitor, code);
        text += RankSuffix(competitor, code);
        return text;
    }
    LOG_CATCH(Unit, 5404)
    return text;
}

QString RunResultWithRankMarked(const CompetitorType& competitor, int code)
{
    QString text;
    try {
        text = RunResultWithRankText(competitor, code);
        // The range test protects the index into Time; totals have no audit lines of their own
        // here and never get the mark.
        if (code >= 1 && code <= 3) {
            // A result typed by hand: the newest audit line names neither an
            // import nor an electronic time.
            const QString& newest = competitor.Time[code].Audit[1];
            // A run with no audit line stays unmarked. The words are matched with letter case, so
            // changing how they are written to the audit would mark imported times as typed.
            if (!newest.isEmpty() && !newest.contains(QLatin1String("Import")) &&
                !newest.contains(QLatin1String("Electronic")))
                text = QStringLiteral("* ") + text;
        }
        return text;
    }
    LOG_CATCH(Unit, 5405)
    return text;
}

QString RunResultWithRankIfStarted(const CompetitorType& competitor, int code)
{
    try {
        // Status 0 is what RunResultText would show as DNS; here it leaves the place blank.
        if (GetRunStatus(competitor, code) == 0)
            return QString();
        return RunResultWithRankText(competitor, code);
    }
    LOG_CATCH(Unit, 5406)
    return QString();
}

QString RunTimeThousandthsText(const CompetitorType& competitor, int code)
{
    try {
        // Lives outside the inner block because the text is made after the precision scope has
        // closed; TimeText is given 1000 explicitly and does not need that scope. No status is
        // looked at, so no status word appears.
        int ms = 0;
        {
            // Computed at thousandths, so the third decimal is real.
            ThousandthsPrecisionScope thousandths;
            ms = GetRunTime(competitor, code);
        }
        return TimeText(ms, 9, 1000);
    }
    LOG_CATCH(Unit, 5407)
    return QString();
}

// Equal ranks can stand beside different times: at hundredths 61.231 and 61.234 both count as
// 61.23, so they share a rank although the texts differ.
QString RunTimeThousandthsWithRank(const CompetitorType& competitor, int code)
{
    QString text;
    try {
        text = RunTimeThousandthsText(competitor, code);
        // The rank at the race's precision, as every rank.
        text += RankSuffix(competitor, code);
        return text;
    }
    LOG_CATCH(Unit, 5408)
    return text;
}

QString RunTimeSecondsText(const CompetitorType& competitor, int code)
{
    try {
        if (code == 3) {
            // Runs 1 and 2 together, whatever the number of runs.
            if (GetRunStatus(competitor, 1) != 1 || GetRunStatus(competitor, 2) != 1)
                return QString();
            // Widened to 64 bits so the sum cannot overflow. Runs of 30120 and 31110 give 61230,
            // shown as "61.23".
            const int64_t a = GetRunTime(competitor, 1);
            const int64_t b = GetRunTime(competitor, 2);
            // A run without a time makes no sum; one before its start an error.
            if (a < 0 || b < 0)
                return SecondsText(-1);
            // Tested after the negative case, so a negative run beside an empty one shows the
            // error text and not a blank.
            if (a == 0 || b == 0)
                return QString();
            return SecondsText(a + b);
        }
        const int status = GetRunStatus(competitor, code);
        if (code > 3 || status == 1)
            return SecondsText(GetRunTime(competitor, code));
        // These words come without padding, and answering status 4 here keeps telemark penalties
        // out of the text. The remaining statuses fall through to RunResultText with its padded
        // words.
        switch (status) {
        case 4: return QStringLiteral("DSQ");
        case 5: return QStringLiteral("DNQ");
        case 6: return QStringLiteral("NPS");
        default: return RunResultText(competitor, code);
        }
    }
    LOG_CATCH(Unit, 5409)
    return QString();
}

QString LiveResultText(const CompetitorType& competitor, int code)
{
    QString text;
    try {
        const HeaderDataType& header = CurrentHalf().NonComp.Header;
        if (code == 3 && header.NumRuns <= 2)
            code = 9999;
        switch (GetRunStatus(competitor, code)) {
        case 0:
            // A total with status 0 stays blank, so only a single run can read DNS.
            if (code != 9999)
                text = QStringLiteral("DNS");
            break;
        // Trimmed first because TimeText fills 8 places while this text is aligned in 7.
        case 1: text = TrimText(TimeText(GetRunTime(competitor, code), 8, RunTimePrecision())); break;
        case 2: text = QStringLiteral("DNF"); break;
        case 4:
            // The code is checked before it indexes Time, since a total has no gate. A
            // disqualification at gate 12 gives "DQg12", and one without a gate just "DQ".
            if (code >= 1 && code <= 3 && competitor.Time[code].GateNumber != 0)
                text = QStringLiteral("DQg") + QString::number(competitor.Time[code].GateNumber);
            else
                text = QStringLiteral("DQ");
            break;
        case 5:
            // DNQ is shown for a later run only; for run 1 or a total this status leaves blanks.
            if (code == 2 || code == 3)
                text = QStringLiteral("DNQ");
            break;
        case 6: text = QStringLiteral("NPS"); break;
        case 7: text = QStringLiteral("DNS2"); break;
        case 8: text = QStringLiteral("DNF2"); break;
        case 9: text = QStringLiteral("DSQ2"); break;
        case 10: text = QStringLiteral("NPS2"); break;
        case 11: text = QStringLiteral("DNS3"); break;
        case 12: text = QStringLiteral("DNF3"); break;
        case 13: text = QStringLiteral("DSQ3"); break;
        case 14: text = QStringLiteral("NPS3"); break;
        default: break;
        }
        // Reached by every status, so even an empty text is padded and keeps its column; a fault
        // earlier returns the text unpadded.
        text = PadLeft(text, 7);
        return text;
    }
    LOG_CATCH(Unit, 5410)
    return text;
}

QString RunResultWithDSQReason(const CompetitorType& competitor, int run)
{
    QString text;
    try {
        text = RunResultText(competitor, run);
        // The run indexes Time directly without a range test, so callers must pass 1 to 3, never a
        // total code.
        if (competitor.Time[run].Status == 4)
            text += QStringLiteral("   ") + DSQReasonText(competitor.Time[run]);
        return text;
    }
    LOG_CATCH(Unit, 5411)
    return text;
}

QString DSQReasonText(const TimeType& run)
{
    try {
        // The gate wins when both are stored, and the rule shows only when the gate is 0. With
        // neither, the gate form appears with number 0.
        if (run.GateNumber != 0 || run.DSQRule.isEmpty())
            return QStringLiteral("Gate ") + IntRight(run.GateNumber, 4);
        return QStringLiteral("Rule ") + run.DSQRule;
    }
    LOG_CATCH(Unit, 5412)
    return QString();
}

QString DSQReasonCode(const TimeType& run)
{
    try {
        // The same choice as DSQReasonText, so both forms name the same reason for a run; change
        // the two together.
        if (run.GateNumber != 0 || run.DSQRule.isEmpty())
            return QStringLiteral("GATE") + IntRight(run.GateNumber, 3);
        return QStringLiteral("RL ") + run.DSQRule;
    }
    LOG_CATCH(Unit, 5413)
    return QString();
}

QString SignedTimeDiffText(int64_t milliseconds)
{
    try {
        QString text;
        if (milliseconds == 0) {
            text = QStringLiteral("0.00");
        } else {
            // The limit makes the cast to 32 bits below lossless; a larger difference throws, is
            // logged and gives an empty text. The sign is added after trimming so it touches the
            // digits: at hundredths -1230 becomes "-1.23", then is padded to 13.
            const int64_t m = Magnitude(milliseconds, std::numeric_limits<int32_t>::max());
            text = (milliseconds < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
                   TrimText(FormatMillisecondsAt(static_cast<int32_t>(m), 12, RunTimePrecision()));
        }
        return PadLeft(text, 13);
    }
    LOG_CATCH(Unit, 5414)
    return QString();
}

QString SignedMicroDiffText(int64_t microseconds)
{
    try {
        QString text;
        if (microseconds == 0) {
            text = QStringLiteral("0.0000");
        } else {
            // The formatter takes 64 bits, so only the smallest value is refused. Unlike the
            // millisecond form, the decimals do not follow the race precision: 1234500 gives
            // "+1.2345".
            const int64_t m = Magnitude(microseconds, std::numeric_limits<int64_t>::max());
            text =
                (microseconds < 0 ? QStringLiteral("-") : QStringLiteral("+")) + TrimText(FormatTenThousandths(m, 13));
        }
        return PadLeft(text, 14);
    }
    LOG_CATCH(Unit, 5415)
    return QString();
}
