/*
 * Spreads published start times over a block of slots and sets a start number on a competitor
 * found by bib. PublishedStartOf does the arithmetic; SetPublishedStartTimes uses it first to test
 * the block's last time, then to fill the slots. Both setters write straight into the half they
 * are given, while the text functions only build messages.
 */
#include "competitors/logic/StartTimes.h"

#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"

int32_t StartIntervalMs(StartInterval choice, int32_t customInterval)
{
    switch (choice) {
    case StartInterval::Seconds15: return 15000;
    case StartInterval::Seconds30: return 30000;
    case StartInterval::Seconds45: return 45000;
    case StartInterval::Minute: return 60000;
    case StartInterval::Custom: return customInterval == 0 ? 30000 : customInterval;
    }
    return 30000;
}

int64_t PublishedStartOf(int64_t n, int32_t startTime, int32_t interval, int64_t perInterval)
{
    // A position or group size below 1 gives the plain start time, which also keeps zero out of
    // the division. The division drops its remainder before the multiplication: with 2 per
    // interval and 30000 ms, competitors 3 and 4 both get 30000 ms more than the first.
    if (n < 1 || perInterval < 1)
        return startTime;
    // At most 500 groups of at most 2^31 ms: far inside 64 bits.
    return int64_t{startTime} + (n - 1) / perInterval * int64_t{interval};
}

QString PublishedStartsConfirmation(int numComps, const QString& firstStartText, int32_t lastStart)
{
    return QStringLiteral("Published Times will be set for ") + QString::number(numComps) +
           QStringLiteral(" Competitors") + QStringLiteral("\r") + QStringLiteral("First competitor  ") +
           firstStartText + QStringLiteral("\r") + QStringLiteral("Last competitor  ") +
           TrimText(FormatMilliseconds(lastStart, 12));
}

QString PublishedStartsTooLateText(int numComps)
{
    return QStringLiteral("Published Times cannot be set for ") + QString::number(numComps) +
           QStringLiteral(" Competitors") + QStringLiteral("\r\r") +
           QStringLiteral("The last competitor's start time would be beyond the largest time that can be kept");
}

bool SetPublishedStartTimes(SexType& half, int firstComp, int lastComp, int32_t startTime, int32_t interval,
                            int64_t perInterval)
{
    try {
        const int64_t count = int64_t{lastComp} - firstComp + 1;
        if (count < 1)
            return true;
        // With an interval that is not negative the last time is the largest, so this one test
        // covers the narrowing cast in the loop, and a refusal leaves every slot as it was.
        if (PublishedStartOf(count, startTime, interval, perInterval) > MaxPublishedStart)
            return false;
        for (int i = firstComp; i <= lastComp; ++i)
            half.Comps[i].Time[1].AssStart =
                static_cast<int32_t>(PublishedStartOf(i - firstComp + 1, startTime, interval, perInterval));
        return true;
    }
    LOG_CATCH("AssignedStarts.pas", 1)
    return false;
}

bool SetManualStartNumber(SexType& half, const QString& bib, const QString& startNumber, int& index)
{
    index = 0;
    try {
        if (!FindCompetitorByBib(half, bib, index))
            return false;
        CompetitorType& competitor = half.Comps[index];
        competitor.StartNumber = TrimText(startNumber);
        StampCompetitorChange(competitor);
        return true;
    }
    LOG_CATCH("ManualStartNumberEntry.pas", 1)
    return false;
}
