/*
 * Turns the stored cell times of a run into a speed, its texts and its rank, and keeps a table of
 * receivers for the timing screens. Speed texts and ranks all rest on one calculation, which uses
 * the current half's header at the moment of the call, so a changed trap length or unit alters the
 * speeds of runs already timed. Errors thrown in the calculation or the formatting are caught and
 * logged in the public speed routines.
 */
#include "scoring/SpeedTraps.h"

#include <array>
#include <cmath>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"

namespace {

// The speed of a run through a trap under a header's set-up; throws on a
// range fault.
double SpeedUnder(const STDataType& st, const TimeType& run, int trap)
{
    // Tested before the arrays are indexed, so a wrong trap number gives no speed instead of a
    // range fault.
    if (trap < 1 || trap > 3)
        return 0;
    const int64_t entry = run.MicroStartOfSpeed[trap];
    const int64_t exit = run.MicroEndOfSpeed[trap];
    if (entry <= 0 || exit <= entry || trap > st.STNumSTs || st.STLength[trap] <= 0)
        return 0;
    const double seconds = static_cast<double>(exit - entry) * 0.000001;
    // Lengths are whole hundredths of a foot, or centimetres when the distance unit is set; both
    // become feet.
    const double feet = st.STDistanceUnits == 0 ? st.STLength[trap] * 0.01 : st.STLength[trap] * 0.032808399;
    // Feet per second to mph: a length of 10000 (100 ft) passed in 1 s gives 3600 / 52.8 = 68.18,
    // or 109.72 km/h.
    double speed = 3600.0 / (5280.0 / feet) / seconds;
    if (st.STSpeedUnits != 0)
        speed *= 1.609344;
    return speed;
}

double CurrentSpeed(const TimeType& run, int trap)
{
    return SpeedUnder(CurrentHalf().NonComp.Header.STData, run, trap);
}

// The speed in hundredths, cut toward zero.
int64_t CutHundredths(double speed)
{
    const double h = std::trunc(speed * 100.0);
    // The bound lies just under the int64_t maximum, keeping the cast below defined.
    if (!std::isfinite(h) || h >= 9.2e18)
        throw EIntOverflow("Integer overflow");
    return static_cast<int64_t>(h);
}

QString UnitWord(int speedUnits) { return speedUnits != 0 ? QStringLiteral("km/h") : QStringLiteral("mph"); }

std::array<SpeedTrapReceiver*, 5> receivers{};

std::size_t ScreenSlot(TimingScreen screen) { return static_cast<std::size_t>(screen); }

}  // namespace

double SpeedTrapSpeed(const TimeType& run, int trap)
{
    try {
        return CurrentSpeed(run, trap);
    }
    LOG_CATCH("DORODaz", 9001)
    return 0;
}

QString SpeedTrapSpeedText(const TimeType& run, int trap)
{
    try {
        const double s = CurrentSpeed(run, trap);
        if (s == 0)
            return QString();
        return TrimText(FixedToStr(CutHundredths(s), 6, 2));
    }
    LOG_CATCH("DORODaz", 9002)
    return QString();
}

QString SpeedUnitText(const TimeType& run, int trap)
{
    try {
        const double s = CurrentSpeed(run, trap);
        if (s == 0)
            return QString();
        return UnitWord(CurrentHalf().NonComp.Header.STData.STSpeedUnits);
    }
    LOG_CATCH("DORODaz", 9003)
    return QString();
}

QString SpeedTrapSpeedWithUnit(const TimeType& run, int trap)
{
    // Set before the try, so a fault also returns the placeholder.
    QString text = QStringLiteral("    ? ");
    try {
        const double s = CurrentSpeed(run, trap);
        if (s == 0)
            return text;
        text = FixedToStr(CutHundredths(s), 6, 2) + QLatin1Char(' ') +
               UnitWord(CurrentHalf().NonComp.Header.STData.STSpeedUnits);
    }
    LOG_CATCH("DORODaz", 9004)
    return text;
}

QString SpeedTrapRankText(const TimeType& run, int runNumber, int trap)
{
    try {
        const SexType& half = CurrentHalf();
        const STDataType& st = half.NonComp.Header.STData;
        const double s = SpeedUnder(st, run, trap);
        if (!(s > 0))
            return QString();
        int faster = 0;
        int equal = 0;
        for (int i = 1; i <= half.NumberComps; ++i) {
            const double v = SpeedUnder(st, half.Comps[i].Time[runNumber], trap);
            // Exact comparison works because equal times pass through the same arithmetic; runs
            // without a speed give 0 and count in neither group.
            if (v > s)
                ++faster;
            else if (v == s)
                ++equal;
        }
        QString text = QString::number(faster + 1);
        // Speeds 70, 68, 68 give "2=" for either 68, since a stored run also meets itself once.
        if (equal > 1)
            text += QLatin1Char('=');
        return text;
    }
    LOG_CATCH("DORODaz", 9005)
    return QString();
}

SpeedTrapReceiver* SpeedTrapReceiverOf(TimingScreen screen)
{
    // The unsigned slot makes one upper bound enough.
    const std::size_t slot = ScreenSlot(screen);
    return slot < receivers.size() ? receivers[slot] : nullptr;
}

void SetSpeedTrapReceiver(TimingScreen screen, SpeedTrapReceiver* receiver)
{
    const std::size_t slot = ScreenSlot(screen);
    if (slot < receivers.size())
        receivers[slot] = receiver;
}

void ResetSpeedTrapReceivers() { receivers.fill(nullptr); }
