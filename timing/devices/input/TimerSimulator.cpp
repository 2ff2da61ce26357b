/*
 * Turns a simulated button press into the bytes of a timer line and feeds them to a link.
 * SimulateImpulse fetches the link first, so Clock and Random are not called when there is none.
 */
#include "timing/devices/input/TimerSimulator.h"

#include <QRandomGenerator>

#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "core/TextHelpers.h"
#include "timing/devices/input/TimerLink.h"

namespace {
const QString Unit = QStringLiteral("TimerSimulator");
}  // namespace

QString SimulatedTimeText(const QTime& time, int random)
{
    try {
        return ZeroPadInt(time.hour(), 2) + QLatin1Char(':') + ZeroPadInt(time.minute(), 2) + QLatin1Char(':') +
               ZeroPadInt(time.second(), 2) + QLatin1Char('.') + ZeroPadInt(time.msec(), 3) + ZeroPadInt(random, 3);
    }
    LOG_CATCH(Unit, 1)
    return QString();
}

QString SimulatedImpulseLine(int n, const QString& timeText)
{
    return QStringLiteral("T     00000 0") + QString::number(n) + QLatin1Char(' ') + timeText + QLatin1Char('\r');
}

// bounded(999) excludes its upper limit, so the random part fits three digits. The default Link
// returns null, so SimulateImpulse only logs an error until a caller assigns one.
TimerSimulator::TimerSimulator()
    : Clock([] { return QTime::currentTime(); }),
      Random([] { return static_cast<int>(QRandomGenerator::global()->bounded(999)); }),
      Link([]() -> SimulatorTimerLink* { return nullptr; })
{
}

QString TimerSimulator::SimulatedTimeText() const
{
    try {
        // The leading :: is needed: inside the class the member's own name hides the two-argument
        // free function.
        return ::SimulatedTimeText(Clock(), Random());
    }
    LOG_CATCH(Unit, 2)
    return QString();
}

void TimerSimulator::SimulateImpulse(int n)
{
    try {
        // Calling an empty std::function throws, so Link is tested before its result is.
        SimulatorTimerLink* link = Link ? Link() : nullptr;
        if (!link) {
            LogError(Unit, 3, QStringLiteral("No timer link to feed the simulated line into"));
            return;
        }
        link->Feed(EncodeCp1252(SimulatedImpulseLine(n, SimulatedTimeText())));
    }
    LOG_CATCH(Unit, 4)
}
