#include "timing/devices/input/TimerSimulator.h"

#include <QRandomGenerator>

#include "core/ErrorLog.h"
#include "core/RaceLogs.h"
#include "core/TextHelpers.h"
#include "timing/devices/input/TimerLineParser.h"
#include "timing/devices/input/TimerPorts.h"
#include "timing/devices/input/TimingSetup.h"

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

TimerSimulator::TimerSimulator()
    : Clock([] { return QTime::currentTime(); }),
      Random([] { return static_cast<int>(QRandomGenerator::global()->bounded(999)); }),
      RawData([](QChar c) { RawDataLines(RawDataList()).Append(c == u'\r' ? QStringLiteral("\n") : QString(c)); }),
      InString([]() -> QString& { return TimerInString1(); }),
      TimerIndex([] { return static_cast<int>(WorkingTimingData().TimerIndex); })
{
}

QString TimerSimulator::SimulatedTimeText() const
{
    try {
        return ::SimulatedTimeText(Clock(), Random());
    }
    LOG_CATCH(Unit, 2)
    return QString();
}

void TimerSimulator::SimulateImpulse(int n)
{
    try {
        const QString line = SimulatedImpulseLine(n, SimulatedTimeText());
        const int type = TimerIndex();
        QString& buffer = InString();
        for (const QChar c : line) {
            try {
                if (RawData)
                    RawData(c);
            }
            LOG_CATCH(Unit, 3)
            ProcessNewCharacter(1, type, buffer, c.unicode());
        }
    }
    LOG_CATCH(Unit, 4)
}
