#pragma once
// The audit trail of a run: every change of a run's result leaves a line
// saying when it happened, what the result became and where it came from.
// A run keeps its 20 newest lines, line 1 the newest; an empty line is unused.
//
// A line reads "m/d/yyyy,h:mm:ss am/pm, <result>, <source>": the date with
// month and day without leading zeros, directly after the first comma the
// 12-hour time, then ", " and the result text as the caller gave it, then
// ", " and the source. The separators are always "/" and ":" so that lines
// read the same on every computer.
//
// The fields are found by their commas, so a comma inside the result text
// (a disqualification rule, a note) would move the source into the result.
// The writer therefore puts ";" in place of every comma of the result text,
// and a blank in place of every control character (line breaks, tabs) of the
// result and the source, which would break the line in the grid and the
// audit report. Everything else is written as given.
//
// No routine raises: a fault (a line number outside 1..20) is logged (unit
// "DORODaz"), the part asked for is empty and the trail unchanged.

#include <QDateTime>
#include <QString>

#include "core/RaceRecords.h"

// The sources that the program writes.
inline constexpr char AuditSourceSingleCourse[] = "Electronic Time (via Single Course Timing)";
inline constexpr char AuditSourceThreeRun[] = "Electronic Time (via Three Run Timing)";
inline constexpr char AuditSourcePracticeSingleCourse[] = "Practice Time (via Single Course Timing)";
inline constexpr char AuditSourcePracticeThreeRun[] = "Practice Time (via Three Run Timing)";
inline constexpr char AuditSourceTODFix[] = "Electronic Time (via TOD Fix)";
inline constexpr char AuditSourceTODEdit[] = "TOD Edit";
inline constexpr char AuditSourceTODEntry[] = "TOD Entry via Competitors Tab";
inline constexpr char AuditSourceTimeEntry[] = "Time Entry via Competitors Tab";
inline constexpr char AuditSourceEditCompetitor[] = "Edit Competitor";
inline constexpr char AuditSourceImport[] = "Import";
inline constexpr char AuditSourceRefereeReport[] = "Referee Report";

inline constexpr int AuditLineCount = 20;

// Adds a line stamped with the current local date and time. The source is
// trimmed; an empty source adds nothing. The lines move down by one (the
// oldest dropped), except when the source and line 1 both contain
// "Time Entry via Competitors Tab" and line 1 contains "DSQ   GATE    0":
// then line 1 is overwritten.
void AddAuditLine(TimeType& run, const QString& resultText, const QString& source);
// The same, stamped with the given date and time.
void AddAuditLineAt(TimeType& run, const QString& resultText, const QString& source, const QDateTime& when);

// "m/d/yyyy,h:mm:ss am/pm" of a local date and time (the first two fields).
QString AuditLineStampText(const QDateTime& when);

// The number of lines that are not blank (0..20).
int CountAuditLines(const TimeType& run);

// The parts of line n (1..20); all empty when the line lacks a comma where
// one is sought.
// Before the first comma, trimmed.
QString AuditLineDate(const TimeType& run, int n);
// Between the first and the second comma, trimmed.
QString AuditLineTime(const TimeType& run, int n);
// Between the second and the third comma, trimmed, every run of blanks one blank.
QString AuditLineResult(const TimeType& run, int n);
// After the third comma, untrimmed (with its leading blank), at most 999 characters.
QString AuditLineSource(const TimeType& run, int n);
