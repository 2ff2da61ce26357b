/*
 * Small helpers without state that the timing screens share: the clock text, a fixed notice and a
 * check of the timer type.
 */
#include "timing/screens/logic/ScreenBasics.h"

#include <QTime>

QString ClockTextOf(const QTime& time)
{
    // Midnight and noon both give 0 here and show as 12; am or pm comes from the unreduced hour,
    // so 00:05:09 reads "12:05:09 am".
    int hour = time.hour() % 12;
    if (hour == 0)
        hour = 12;
    return QString::number(hour) + QLatin1Char(':') + QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0')) +
           QLatin1Char(':') + QStringLiteral("%1").arg(time.second(), 2, 10, QLatin1Char('0')) +
           (time.hour() < 12 ? QStringLiteral(" am") : QStringLiteral(" pm"));
}

QString NetTimeTimerNotice()
{
    return QStringLiteral(
        "ALGE TdC4000\r\rThis simply expects elapsed times from the TdC 4000\rNothing needs to be done except watch the "
        "screen and\rresults should appear in the Finished Window.");
}

bool TimerWantsDC1(int timerIndex) { return timerIndex == 1 || timerIndex == 2 || timerIndex == 15; }
