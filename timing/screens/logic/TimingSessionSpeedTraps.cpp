// The speed traps on the alpine timing screens: which competitor on course a
// trap's start or end impulse belongs to, the speed it gives and where the
// speed goes (timing log, live results, the CODI overlay, FIS Live).

#include "core/ChangeStamps.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TimeTexts.h"
#include "scoring/LiveResultQueue.h"
#include "scoring/RunTimes.h"
#include "scoring/SpeedTraps.h"
#include "timing/devices/input/TimingSetup.h"
#include "timing/screens/logic/TimingSeams.h"
#include "timing/screens/logic/TimingSession.h"

int TimingSession::SpeedTrapIntermediate(int trap) const
{
    if (trap < 1 || trap > 3)
        return 0;
    const TimingDataType& data = WorkingTimingData();
    const int32_t input = data.STStart[trap];
    if (input < 1 || input > 16)
        return 0;
    // Channels 3..8 are intermediates 1..6.
    const int channel = data.TimerMapping[1][input];
    return channel >= 3 && channel <= 8 ? channel - 2 : 0;
}

void TimingSession::SpeedTrapStartReceived(int trap, int64_t microTime)
{
    if (TimerRunning)
        ApplySpeedTrapStart(trap, microTime);
    else
        pendingTraps_.push_back({trap, false, microTime});
}

void TimingSession::SpeedTrapEndReceived(int trap, int64_t microTime)
{
    if (TimerRunning)
        ApplySpeedTrapEnd(trap, microTime);
    else
        pendingTraps_.push_back({trap, true, microTime});
}

void TimingSession::ApplySpeedTrapStart(int trap, int64_t microTime)
{
    try {
        const QString t = FormatMicroseconds(microTime, 15);
        const int intermediate = SpeedTrapIntermediate(trap);
        const int32_t minimum = intermediate == 0 ? 0 : Half().NonComp.RunData[RunNumber].IntervalMinTime[intermediate];
        // The earliest starter still on course comes first.
        for (const QString& bib : OnCourse) {
            int slot = 0;
            if (bib.isEmpty() || !FindSlot(bib, slot))
                continue;
            CompetitorType& c = Half().Comps[slot];
            TimeType& run = c.Time[RunNumber];
            // A start of its own, or one marked missed (-1).
            if (run.MicroStartOfSpeed[trap] != 0)
                continue;
            // Too soon after this competitor's start to be at the
            // intermediate the trap starts on.
            if (minimum != 0 && int64_t{minimum} * 1000 >= (microTime - GetRunStart(c, RunNumber)) / 1000)
                continue;
            run.MicroStartOfSpeed[trap] = microTime;
            StampCompetitorChange(c);
            WriteLog(PaddedBib(bib) + QStringLiteral(" start of speed trap ") + QString::number(trap) +
                     QLatin1Char(' ') + t + QStringLiteral(" run ") + QString::number(RunNumber));
            return;
        }
        WriteLog(QStringLiteral("Start of speed trap ") + QString::number(trap) + QStringLiteral(" at ") + t +
                 QStringLiteral(" not assigned"));
    }
    LOG_CATCH(Flavour.UnitName(), 17090)
}

void TimingSession::ApplySpeedTrapEnd(int trap, int64_t microTime)
{
    try {
        const QString t = FormatMicroseconds(microTime, 15);
        for (const QString& bib : OnCourse) {
            int slot = 0;
            if (bib.isEmpty() || !FindSlot(bib, slot))
                continue;
            CompetitorType& c = Half().Comps[slot];
            TimeType& run = c.Time[RunNumber];
            if (run.MicroStartOfSpeed[trap] == 0 || run.MicroEndOfSpeed[trap] != 0)
                continue;

            run.MicroEndOfSpeed[trap] = microTime;
            const QString n = QString::number(trap);
            WriteLog(PaddedBib(bib) + QStringLiteral(" end  of speed trap ") + n + QLatin1Char(' ') + t +
                     QStringLiteral(" run ") + QString::number(RunNumber));
            WriteLog(PaddedBib(bib) + QStringLiteral(" speed ") + n + QStringLiteral(" = ") +
                     SpeedTrapSpeedWithUnit(run, trap));

            // Plausibility: a speed outside the limits loses its end, the
            // start stays for a later end.
            const STDataType& st = Half().NonComp.Header.STData;
            const double v = SpeedTrapSpeed(run, trap);
            if (st.STMinSpeed[trap] > 0 && v < st.STMinSpeed[trap]) {
                run.MicroEndOfSpeed[trap] = 0;
                WriteLog(PaddedBib(bib) + QStringLiteral(" end of speed removed, speed below min (") +
                         QString::number(st.STMinSpeed[trap]) + QLatin1Char(')'));
            } else if (st.STMaxSpeed[trap] > 0 && v > st.STMaxSpeed[trap]) {
                run.MicroEndOfSpeed[trap] = 0;
                WriteLog(PaddedBib(bib) + QStringLiteral(" end of speed removed, speed above max (") +
                         QString::number(st.STMaxSpeed[trap]) + QLatin1Char(')'));
            } else {
                StampCompetitorChange(c);
                if (LiveResultsOn(bib))
                    QueueLiveResult(QLatin1Char('C'), slot, QStringLiteral("I") + QString::number(RunNumber), QString(),
                                    QString());
                TimingScreenOutputs& out = TimingOutputs();
                const int32_t freezeOn = out.CodiSettings().FreezeSpeed;
                if (DakBoxVisible && BibToCodi == bib && freezeOn != 0 && freezeOn == trap) {
                    // The overlay stays on the speed for the CODI freeze time.
                    out.CodiShowSpeed(SpeedTrapSpeedWithUnit(run, trap));
                    CodiToBeatDisplayed = false;
                    CodiIntToBeatDisplayed = false;
                    CodiIntFreezeTime = Clock().TimeOfDayMs();
                }
            }

            // FIS Live, whatever the limits said: a removed end has no speed
            // and sends nothing.
            if (!IsForerunnerSlot(slot)) {
                const bool send =
                    Flavour.ThreeRun() ? FisLive().PrepareRun(RunNumber) : (FisLive().Active() && RunNumber == 1);
                const QString speed = SpeedTrapSpeedText(run, trap);
                if (send && !speed.isEmpty())
                    FisLive().Speed(c.Bib, n, speed, SpeedTrapRankText(run, RunNumber, trap), false, microTime);
            }
            return;
        }
        WriteLog(QStringLiteral("End of speed trap ") + QString::number(trap) + QStringLiteral(" at ") + t +
                 QStringLiteral(" not assigned"));
    }
    LOG_CATCH(Flavour.UnitName(), 17091)
}
