#pragma once
// What the cross-country text reports share: the precision their time texts
// are cut to, the year cell, the run-time parts and the rank of a list in
// result order.

#include <QString>

#include "core/RaceRecords.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/RunTimes.h"

// TimePrecision at the race's cross-country precision (tenths, hundredths
// in a sprint) for the guard's lifetime, the previous value back on every
// path out. The result texts set that precision as they go; the report's
// own time cells read it from the first line on, and nothing is left
// changed for the reports that follow.
class XCPrecisionScope {
public:
    XCPrecisionScope() { SetTimePrecision(RaceTimePrecision()); }

private:
    TimePrecisionScope previous_;
};

// "/" and the last two digits of the year of birth, or 3 blanks without one.
inline QString XCYearCell(const CompetitorType& c)
{
    return c.YearOfBirth == 0 ? Spaces(3) : QLatin1Char('/') + ZeroPadInt(c.YearOfBirth % 100, 2);
}

// The sex letter, a blank when there is none (a letter that is not set
// must not put a control character into the text).
inline QString XCSexLetter(const CompetitorType& c)
{
    return c.MastersSex.isNull() || c.MastersSex.unicode() < 32 ? QStringLiteral(" ") : QString(c.MastersSex);
}

// A time in ms in the 12 characters the reports slice: at tenths two
// leading blanks, the whole part in 8 ("h:mm:ss" with blanks for the
// missing parts), the point and the tenth.
inline QString XCTime12(int ms) { return FormatMilliseconds(ms, 12); }
// The run's time cut to tenths, without the first of its 12 characters.
inline QString XCRunTimeCell(const TimeType& run) { return XCTime12(RunElapsedAtPrecision(run, 1)).mid(1); }
// The first 10 of the 12 characters (whole seconds at tenths).
inline QString XCFirstTen(int ms) { return XCTime12(ms).left(10); }

// Ranks down a list in result order: the first finisher takes its position,
// each later one its position when its time is greater than that of the
// finisher written before it, else that finisher's rank (equal times share).
class XCRankCounter {
public:
    int Next(int position, int64_t time)
    {
        if (!any_ || time > last_)
            rank_ = position;
        any_ = true;
        last_ = time;
        return rank_;
    }

private:
    bool any_ = false;
    int64_t last_ = 0;
    int rank_ = 0;
};
