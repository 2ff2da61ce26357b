#pragma once
// Small texts the report layouts share.

#include <QString>

#include "core/RaceRecords.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"

inline QString Dashes(int count) { return RepeatChar(QLatin1Char('-'), count); }
// The race date as yyyymmdd.
inline int RaceDateCode(const HeaderDataType& h) { return DateToYYYYMMDD(h.RaceDate); }
// A run's start time as "h:nn".
inline QString StartTimeText(double startTime) { return FormatHourMinutes(startTime); }
