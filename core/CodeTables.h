#pragma once
// Code tables and report labels: the short codes and words of the
// federations that reports, federation files and result uploads name a race
// by, and the few file and folder names derived from the race.
// No routine raises: a failure is logged (unit "DORODaz"), texts are then
// empty or partly built, numbers 0.

#include <QString>

#include "core/RaceRecords.h"

// "HP", "SS" or "BA" for a halfpipe, slopestyle or big air; otherwise by
// discipline number 1 "D", 2 "S", 3 "G", 4 "Z", 5 "C"; else empty.
QString DisciplineLetter(const HeaderDataType& header, int discipline);
// "GS", "SL", "BX", "PGS", "OV", ...
QString DisciplineCode(const HeaderDataType& header);
// "NC FIS", "World Cup", ... by RaceLevel; the governing body (LGB) otherwise.
QString CategoryName(const HeaderDataType& header);
// "FIS" at a FIS level, else the governing body (LGB).
QString ListLabel(const HeaderDataType& header);
// "USSA SCORED", "CANADIAN", ... by the first letter of USSARaceCode.
QString ScoringKindName(const HeaderDataType& header);
// Year of RaceDate; the current year when the race date is not set.
int RaceYear(const HeaderDataType& header);
// The sport word in front of report titles ("SNOWBOARD ", "MASTERS ", ...).
QString SportHeading(const HeaderDataType& header);
// Discipline name of report headings for the current half (a current sex of
// 0 is set to 1 first).
QString EventName(int event);
// The F-value of the current half's discipline; 0 when it has none.
int GetFValue(const FFactorsDataType& factors);
// Edition number of a points list from its file name; 0 when none.
int ListNumberFromFileName(const QString& name);
// Editions of the FIS and national lists used by the current half.
int UsedFISListNumber(const FFactorsDataType& factors);
int UsedNATListNumber(const FFactorsDataType& factors);
// USSAMaxSeed[1..6] to the defaults of the governing body.
void SetUSSAMaxSeedDefaults(FFactorsDataType& factors, const QString& governingBody);
// Folder of the points lists of the current half's sport.
QString PointsListFolder();
// The same for a header: "Points Lists" below the data folder, then "Para"
// for a para event, else by sport (alpine none, "XC", "Snowboard",
// "Masters", "Freeski").
QString PointsListFolder(const HeaderDataType& header);
// Folder of the generated transmittal files.
QString SkiDataFolder();
// Country + race code (4 characters) + "." + TD's FIS number.
QString FISFileName();

// A text made safe as one part of a file name: path separators, reserved
// characters (: * ? " < > |) and control characters become "_", and no run
// of two or more dots (nor a name of dots alone) stays.
QString SafeFileNameComponent(const QString& text);
