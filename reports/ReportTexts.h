#pragma once
// Small texts the report layouts share.

#include <QString>

#include "core/CodeTables.h"
#include "core/RaceKinds.h"
#include "core/RaceRecords.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"

inline QString Dashes(int count) { return RepeatChar(QLatin1Char('-'), count); }
// The race date as yyyymmdd.
inline int RaceDateCode(const HeaderDataType& h) { return DateToYYYYMMDD(h.RaceDate); }
// A run's start time as "h:nn".
inline QString StartTimeText(double startTime) { return FormatHourMinutes(startTime); }
// The sport heading and the discipline of a judged or cross event, else
// the heading and eventText.
inline QString EventDescription(const HeaderDataType& h, const QString& eventText)
{
    const QString d = SportHeading(h);
    if (IsHalfPipe(h))
        return d + QStringLiteral(" HALFPIPE");
    if (IsSlopestyle(h))
        return d + QStringLiteral(" SLOPESTYLE");
    if (IsBigAir(h))
        return d + QStringLiteral(" BIG AIR");
    if (h.Freestyle && IsCrossEvent(h))
        return d + QStringLiteral(" SKI CROSS");
    if (h.Snowboard && IsCrossEvent(h))
        return d + QStringLiteral(" SNOWBOARDCROSS");
    return d + eventText;
}
// A rank as " (n)" left-aligned in 6 columns, or six blanks without one, so
// the next column stays in place.
inline QString RankCell(int rank)
{
    return rank > 0 ? PadRight(QStringLiteral(" (") + QString::number(rank) + QLatin1Char(')'), 6) : Spaces(6);
}
