#pragma once
// The para-alpine class table: 20 classes, each with its FIS code, its
// category and one time factor per discipline. Built into the program and
// available from start-up; nothing edits it.

#include <QString>

#include "core/FixedArray.h"
#include "core/RaceRecords.h"

// Para categories.
inline constexpr int ParaVisionImpaired = 1;
inline constexpr int ParaStanding = 2;
inline constexpr int ParaSitting = 3;
inline constexpr int ParaCategoryUnknown = 9;

struct ParaDataType {
    QString ParaClass;  // class code, compared with blanks removed
    QString FISCode;
    int32_t Category = 0;            // 1 vision impaired, 2 standing, 3 sitting
    FixedArray<int32_t, 4> Factors;  // 1/10000, in the order SL, GS, SG, DH
};

using ParaClassTable = FixedArray<ParaDataType, 20>;

const ParaClassTable& ParaClasses();

// Every lookup below takes a competitor's class text and compares it with each
// row's class after removing every blank from both (letter case counts); rows
// are tried in order and the first match wins.

// Category of the matching row; 9 when no row matches or after a fault.
int ParaCategory(const QString& paraClass);
// Para category of the competitor's class (1 VI, 2 ST, 3 SI, 9 not in the
// table); 0 after a fault.
int ParaCategoryOf(const CompetitorType& competitor);
// "Vision Impaired", "Standing" or "Sitting"; empty for a class not in the
// table or after a fault.
QString ParaCategoryDescription(const QString& paraClass);
// "VI", "ST" or "SI"; empty for a class not in the table or after a fault.
QString ParaCategoryCode(const QString& paraClass);

// The factor column (index into Factors) of a discipline: RaceType 1
// (downhill) the DH factor (4), 2 (slalom) SL (1), 3 (giant slalom) GS (2),
// 4 (super-G) SG (3). 0 for every other RaceType: it has no factor.
int ParaFactorColumn(int raceType);
// The factor of the class for the discipline, as copied into
// CompetitorType.ParaFactor; 0 when the class is in no row, the discipline has
// no factor column, or after a fault (a factor of 0 leaves times unchanged).
int32_t ParaClassFactor(const QString& paraClass, int raceType);

// The fixed race penalty of a para race at a FIS level, in hundredths of a
// point, or 99999 when there is none. Read from the current half's header:
// ParaEvent, RaceLevel and RaceType. finishers: competitors of the penalty
// range with a result; overMaximum: how many of the five competitors of the
// penalty's first sum have list points above the discipline maximum;
// maximumPoints: that maximum in hundredths. 99999 after a fault.
int32_t ParaFixedPenalty(int32_t finishers, int32_t overMaximum, int32_t maximumPoints);

// Puts competitors 1..NumberComps of the current half into the penalty order
// (SortForPenalty: the result, ties by the points of the race's list). The
// results report calls it before it lists a para race at a FIS level.
void SetParaPenalty();
