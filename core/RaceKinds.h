#pragma once
// What kind of race a half is (alpine, masters, snowboard, freeski, cross
// country; halfpipe, slopestyle, big air, cross, parallel; national or FIS
// level) and the small per-competitor views that many places share.
//
// In a snowboard race the kind of event is the item chosen in the main
// window's event group (ShownEventIndex), not the header's RaceType: the
// tests then describe the half shown in the main window. Items from 0:
// Slalom, Giant Slalom, Super-G, HalfPipe, Snowboardcross, PGS \ PSL,
// Slopestyle.

#include <QChar>
#include <QString>

#include "core/Defaults.h"
#include "core/RaceRecords.h"

// Event items of a snowboard race.
inline constexpr int SnowboardHalfPipeItem = 3;
inline constexpr int SnowboardCrossItem = 4;
inline constexpr int SnowboardSlopestyleItem = 6;

bool IsAlpineRace(const HeaderDataType& header);
bool IsPlainAlpineSlalom(const HeaderDataType& header);
bool IsParallelRace(const HeaderDataType& header);
bool IsHalfPipe(const HeaderDataType& header);
bool IsSnowboardCross(const HeaderDataType& header);
bool IsSkiCross(const HeaderDataType& header);
bool IsCrossEvent(const HeaderDataType& header);
bool IsSlopestyle(const HeaderDataType& header);
bool IsBigAir(const HeaderDataType& header);
// RaceLevel is one of A, C, E, F, J, K, L, M, N, Q, S, T, W.
bool IsFISLevelRace(const HeaderDataType& header);

// The FIS category code of the race level ("NAC", "ECOM", ...), empty when
// the level is not a FIS level.
QString FISCategoryCode(const HeaderDataType& header);

// The class shown in results: in a masters race the sex letter and the class
// ("F45"), otherwise the class.
QString ClassText(const CompetitorType& competitor);
// Masters: the competitor's sex letter; otherwise 'M' in the men's half and
// 'F' in the women's half; 'M' after a fault.
QChar CompetitorSexLetter(const CompetitorType& competitor);

// "LAST, First": the text after the first comma, trimmed (empty without a
// comma), and the text before it, untrimmed (the whole text without a comma).
QString FirstNameOf(const CompetitorType& competitor);
QString LastNameOf(const CompetitorType& competitor);
QString GuideFirstNameOf(const CompetitorType& competitor);
QString GuideLastNameOf(const CompetitorType& competitor);

// FISNumber in a FIS-level race of the current half, else USSANumber.
QString CompetitorListNumber(const CompetitorType& competitor);
// "*" for a snow seed, else a blank.
QString SnowSeedMark(const CompetitorType& competitor);
// Position 1..15 of the used class (age not 0) whose description is text,
// the last one when listed twice; 16 when none.
int ClassPosition(const ClassDataType& classes, const QString& text);
