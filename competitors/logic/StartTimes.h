#pragma once
// Published start times of a block of competitors, and start numbers typed
// in by bib. Competitor indexes are 1-based slots of the half.

#include <QString>
#include <cstdint>

#include "core/RaceRecords.h"

// The interval of the chosen button: 15, 30, 45 or 60 seconds, or the custom
// interval (30 seconds when it is 0), in ms.
enum class StartInterval { Seconds15, Seconds30, Seconds45, Minute, Custom };
int32_t StartIntervalMs(StartInterval choice, int32_t customInterval);

// The published start time of the n-th competitor (1-based) of a block that
// starts at startTime, perInterval competitors sharing each time. Counted in
// 64 bits; past midnight it keeps counting.
int64_t PublishedStartOf(int64_t n, int32_t startTime, int32_t interval, int64_t perInterval);

// The largest published start time the competitor record holds.
inline constexpr int64_t MaxPublishedStart = 2147483647;

// The confirmation shown before the times are set.
QString PublishedStartsConfirmation(int numComps, const QString& firstStartText, int32_t lastStart);

// The warning when the block's last time does not fit the record.
QString PublishedStartsTooLateText(int numComps);

// Sets Time[1].AssStart of slots firstComp..lastComp, groups of perInterval
// one interval apart. Nothing changes when the last time would not fit
// (false then).
bool SetPublishedStartTimes(SexType& half, int firstComp, int lastComp, int32_t startTime, int32_t interval,
                            int64_t perInterval);

// Gives the competitor with the bib the trimmed start number (empty clears
// it) and stamps it changed; index is its slot. False, nothing changed and
// index 0, when no competitor has the bib. Duplicates are allowed.
bool SetManualStartNumber(SexType& half, const QString& bib, const QString& startNumber, int& index);
