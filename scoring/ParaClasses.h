#pragma once
// The para-alpine class table: 20 classes, each with its FIS code, its
// category and one time factor per discipline. Built into the program and
// available from start-up; nothing edits it.

#include <QString>

#include "core/FixedArray.h"

// Para categories.
inline constexpr int ParaVisionImpaired = 1;
inline constexpr int ParaStanding = 2;
inline constexpr int ParaSitting = 3;
inline constexpr int ParaCategoryUnknown = 9;

struct ParaDataType {
    QString ParaClass;               // class code, compared with blanks removed
    QString FISCode;
    int32_t Category = 0;            // 1 vision impaired, 2 standing, 3 sitting
    FixedArray<int32_t, 4> Factors;  // 1/10000, in the order SL, GS, SG, DH
};

using ParaClassTable = FixedArray<ParaDataType, 20>;

const ParaClassTable& ParaClasses();

// Category of the first row whose class equals the text, blanks removed from
// both (letter case counts); 9 when no row matches or after a fault.
int ParaCategory(const QString& paraClass);
