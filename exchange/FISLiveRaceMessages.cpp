/*
 * Turns race events and recorded results into FIS Live message bodies and hands them to the
 * sender's queue. The event methods trim their text and drop the call when FIS Live is off or a
 * needed value is blank. The methods that set up a run first check that the race has that run.
 * Resending reads a competitor's recorded data and goes through the same event methods with the
 * correction flag set, so live and resent data pass the same guards. Nothing goes out from here;
 * the sender's timer does that later.
 */
#include "exchange/FISLiveRaceMessages.h"

#include <QStringList>
#include <algorithm>

#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/TimeTexts.h"
#include "exchange/FISLiveMessages.h"
#include "exchange/FISLiveProtocol.h"
#include "exchange/FISLiveSender.h"
#include "scoring/Ranks.h"
#include "scoring/RunTimes.h"
#include "scoring/SpeedTraps.h"
#include "scoring/TimeBehind.h"

namespace {

QString TimeText(int32_t ms) { return FormatMilliseconds(ms, 10).trimmed(); }

}  // namespace

bool FISLiveRaceMessages::Active() const { return sender_.Active(); }

// A time of 0 or less gives the present moment, so a resent value without a recorded time of day
// is stamped with the time of resending.
QString FISLiveRaceMessages::StampAt(int64_t micro)
{
    return FISTimestampAt(CurrentHalf().NonComp.Header.RaceDate, micro);
}

// ---------------------------------------------------------------- race events

void FISLiveRaceMessages::FISLiveStart(const QString& bib, const QString& eventStamp)
{
    try {
        const QString b = bib.trimmed();
        if (!sender_.Active() || b.isEmpty())
            return;
        sender_.AddToQueue(FISLiveStartBody(b, eventStamp.trimmed()));
    }
    LOG_CATCH("Main", 8620)
}

void FISLiveRaceMessages::FISLiveNextStart(const QString& bib)
{
    try {
        const QString b = bib.trimmed();
        if (!sender_.Active() || b.isEmpty())
            return;
        sender_.AddToQueue(FISLiveNextStartBody(b));
    }
    LOG_CATCH("Main", 8621)
}

void FISLiveRaceMessages::FISLiveIntermediate(const QString& bib, const QString& intTime, const QString& diff,
                                              const QString& rank, int intNum, bool correction,
                                              const QString& eventStamp)
{
    try {
        const QString b = bib.trimmed();
        const QString t = intTime.trimmed();
        // Bib and time are tested after trimming, so text of blanks alone counts as missing. A
        // blank difference or rank does not stop the message.
        if (!sender_.Active() || b.isEmpty() || t.isEmpty())
            return;
        sender_.AddToQueue(
            FISLiveIntermediateBody(b, t, diff.trimmed(), rank.trimmed(), intNum, correction, eventStamp.trimmed()));
    }
    LOG_CATCH("Main", 8622)
}

void FISLiveRaceMessages::FISLiveSpeed(const QString& bib, int speedNum, const QString& speed, const QString& rank,
                                       bool correction, const QString& eventStamp)
{
    try {
        const QString b = bib.trimmed();
        const QString s = speed.trimmed();
        if (!sender_.Active() || b.isEmpty() || s.isEmpty())
            return;
        sender_.AddToQueue(FISLiveSpeedBody(b, speedNum, s, rank.trimmed(), correction, eventStamp.trimmed()));
    }
    LOG_CATCH("Main", 8623)
}

void FISLiveRaceMessages::FISLiveFinish(const QString& bib, const QString& elapsedTime, const QString& diff,
                                        const QString& rank, bool correction, const QString& eventStamp)
{
    try {
        const QString b = bib.trimmed();
        const QString t = elapsedTime.trimmed();
        if (!sender_.Active() || b.isEmpty() || t.isEmpty())
            return;
        sender_.AddToQueue(FISLiveFinishBody(b, t, diff.trimmed(), rank.trimmed(), correction, eventStamp.trimmed()));
    }
    LOG_CATCH("Main", 8624)
}

void FISLiveRaceMessages::FISLiveStatus(const QString& bib, const QString& statusTag, bool correction)
{
    try {
        const QString b = bib.trimmed();
        const QString tag = statusTag.trimmed();
        if (!sender_.Active() || b.isEmpty())
            return;
        // The comparison is case-sensitive: "dnf" passes, "DNF" is dropped without a log entry.
        if (tag != QLatin1String("dns") && tag != QLatin1String("dnf") && tag != QLatin1String("dq") &&
            tag != QLatin1String("nps"))
            return;
        sender_.AddToQueue(FISLiveStatusBody(b, tag, correction));
    }
    LOG_CATCH("Main", 8625)
}

void FISLiveRaceMessages::FISLiveDNSStart(const QString& bib, bool correction)
{
    FISLiveStatus(bib, QStringLiteral("dns"), correction);
}

void FISLiveRaceMessages::FISLiveDNF(const QString& bib, bool correction)
{
    FISLiveStatus(bib, QStringLiteral("dnf"), correction);
}

void FISLiveRaceMessages::FISLiveClearTime(const QString& bib, int intermediate)
{
    try {
        const QString b = bib.trimmed();
        // Index 0 stands for the finish here, so 0 is a valid value and only numbers outside 0 to
        // 6 are refused.
        if (!sender_.Active() || b.isEmpty() || intermediate < 0 || intermediate > 6)
            return;
        sender_.AddToQueue(FISLiveClearTimeBody(b, intermediate));
    }
    LOG_CATCH("Main", 8626)
}

// ---------------------------------------------------------------- runs

bool FISLiveRaceMessages::FISLiveRunAllowed(int runNum) const
{
    try {
        const int sex = Race().CurrentSex;
        if (sex != 1 && sex != 2)
            return false;
        // Run 2 depends on the number of runs in the header, run 3 on the three-run slalom test
        // alone; any other number is refused.
        switch (runNum) {
        case 1: return true;
        case 2: return CurrentHalf().NonComp.Header.NumRuns >= 2;
        case 3: return IsThreeRunSlalom();
        default: return false;
        }
    }
    LOG_CATCH("Main", 8627)
    return false;
}

bool FISLiveRaceMessages::FISLivePrepareRun(int runNum)
{
    try {
        if (!sender_.Active() || !FISLiveRunAllowed(runNum))
            return false;
        // The activation is queued here, before the caller queues its data, and the queue keeps
        // that order. Each call queues another one, so resending three bibs in a three-run slalom
        // gives three activations.
        if (IsThreeRunSlalom())
            FISLiveActivateRun(runNum);
        return true;
    }
    LOG_CATCH("Main", 8628)
    return false;
}

void FISLiveRaceMessages::FISLiveActivateRun(int runNum)
{
    try {
        // There is no three-run test here: a direct call queues the activation in any race that
        // has the run.
        if (!sender_.Active() || !FISLiveRunAllowed(runNum))
            return;
        sender_.AddToQueue(FISLiveActivateRunBody(runNum));
    }
    LOG_CATCH("Main", 8629)
}

void FISLiveRaceMessages::FISLiveSendRaceInformation(int runNum)
{
    try {
        if (!sender_.Active() || !FISLiveRunAllowed(runNum))
            return;
        const SexType& half = CurrentHalf();
        // Both bodies are built before either is queued, so a fault never
        // leaves the information without its schedule.
        const QString info = FISLiveRaceInformationBody(half, Race().CurrentSex, runNum);
        const QString schedule = FISLiveScheduleBody(half, runNum);
        sender_.AddToQueue(info);
        sender_.AddToQueue(schedule);
    }
    LOG_CATCH("Main", 8630)
}

void FISLiveRaceMessages::FISLiveSendStartList(int runNum)
{
    try {
        if (!sender_.Active() || !FISLiveRunAllowed(runNum))
            return;
        sender_.AddToQueue(FISLiveStartListBody(CurrentHalf(), runNum));
    }
    LOG_CATCH("Main", 8631)
}

void FISLiveRaceMessages::FISLiveSendMessage(const QString& s)
{
    try {
        // The text is neither trimmed nor tested for blank, because an empty message is
        // meaningful: it clears the one on display.
        if (!sender_.Active())
            return;
        sender_.AddToQueue(FISLiveMessageBody(s));
    }
    LOG_CATCH("Main", 8632)
}

// ---------------------------------------------------------------- resending

int FISLiveRaceMessages::FinishCode(int runNum)
{
    // In a three-run slalom the result of a run is the cumulative time up to it. Otherwise run 1
    // uses code 1 and any other run code 3.
    if (IsThreeRunSlalom())
        return CumulativeRunCode(runNum);
    return runNum == 1 ? 1 : 3;
}

// Slot and run are used as indexes without a test, so the callers must have checked both, the run
// through FISLivePrepareRun.
void FISLiveRaceMessages::SendResult(int who, int runNum, bool includeDNS)
{
    const SexType& half = CurrentHalf();
    const CompetitorType& c = half.Comps[who];
    const TimeType& run = c.Time[runNum];
    const bool threeRun = IsThreeRunSlalom();
    const int finish = FinishCode(runNum);
    switch (GetRunStatus(c, runNum)) {
    case 1:
        // In a three-run slalom a finished run without a cumulative time above 0 sends nothing.
        // The time, difference and rank share the finish code, while the stamp comes from this
        // run's own finish.
        if (!threeRun || GetRunTime(c, finish) > 0)
            FISLiveFinish(c.Bib, TimeText(GetRunTime(c, finish)), DifferenceFromWinnerString(who, finish, finish, true),
                          QString::number(RankInRun(c, who, finish)), true, StampAt(run.MicroFinish));
        break;
    case 2: FISLiveDNF(c.Bib, true); break;
    case 4: FISLiveStatus(c.Bib, QStringLiteral("dq"), true); break;
    case 6: FISLiveStatus(c.Bib, QStringLiteral("nps"), true); break;
    // Status 0 is reported as "dns" only on request, so that a resend can leave out competitors
    // who have no result yet.
    case 0:
        if (includeDNS)
            FISLiveDNSStart(c.Bib, true);
        break;
    default: break;
    }
}

void FISLiveRaceMessages::FISLiveSendAllDataCompRun(int who, int runNum, bool includeDNS)
{
    try {
        // The slot is tested before FISLivePrepareRun is called, because that call may already
        // queue an activation; a bad slot therefore queues nothing at all.
        if (who < 1 || who > CurrentHalf().NumberComps || !FISLivePrepareRun(runNum))
            return;
        const SexType& half = CurrentHalf();
        const HeaderDataType& header = half.NonComp.Header;
        const CompetitorType& c = half.Comps[who];
        const TimeType& run = c.Time[runNum];
        const bool threeRun = IsThreeRunSlalom();
        // The base is one less than the code of the first intermediate, so base + i is the code of
        // intermediate i. Outside a three-run slalom, intermediate 2 has code 12 in run 1 and code
        // 92 in run 2.
        const int base = threeRun ? IntermediateCode(runNum, 1) - 1 : (runNum == 1 ? 10 : 90);
        const int diffRun = threeRun ? FinishCode(runNum) : 1;

        // A run keeps six intermediates at most.
        const int intervals = std::min(header.NumIntervals, 6);
        for (int i = 1; i <= intervals; ++i) {
            const int code = base + i;
            const int32_t t = GetRunTime(c, code);
            // Intermediates without a recorded time are passed over, but i still counts them: with
            // only the third one recorded, the message carries number 3.
            if (t > 0)
                FISLiveIntermediate(c.Bib, TimeText(t), DifferenceFromWinnerString(who, diffRun, code, true),
                                    QString::number(RankInRun(c, who, code)), i, true, StampAt(run.MicroInterval[i]));
        }
        // At most three speed traps are sent, even if the header names more.
        const int traps = std::min(header.STData.STNumSTs, 3);
        for (int s = 1; s <= traps; ++s) {
            if (SpeedTrapSpeed(run, s) > 0)
                FISLiveSpeed(c.Bib, s, SpeedTrapSpeedText(run, s), SpeedTrapRankText(run, runNum, s), true,
                             StampAt(run.MicroEndOfSpeed[s]));
        }
        // The result is queued last, after the intermediates and speeds that precede it on the
        // course.
        SendResult(who, runNum, includeDNS);
    }
    LOG_CATCH("Main", 8633)
}

void FISLiveRaceMessages::FISLiveSendCompResultOnly(int who, int runNum)
{
    try {
        if (who < 1 || who > CurrentHalf().NumberComps || !FISLivePrepareRun(runNum))
            return;
        // A missing start is included here, unlike in the full resend, where the caller decides.
        SendResult(who, runNum, true);
    }
    LOG_CATCH("Main", 8634)
}

void FISLiveRaceMessages::FISLiveSendResultsForBibs(const QString& bibs, int runNum)
{
    try {
        const QStringList parts = bibs.split(u',');
        for (const QString& part : parts) {
            const QString bib = part.trimmed();
            int slot = 0;
            // Blank parts and unknown bibs do not end the loop: "7,,12" resends 7 and 12. A bib
            // listed twice is resent twice.
            if (bib.isEmpty() || !FindCompetitorByBib(CurrentHalf(), bib, slot))
                continue;
            FISLiveSendAllDataCompRun(slot, runNum, true);
        }
    }
    LOG_CATCH("Main", 8635)
}
