/*
 * Looks up para classes in a fixed table and derives from the matching row the category, its texts
 * and the factor for a race type; it also decides when a para race has a fixed penalty. The public
 * lookups go through FindParaRow, directly or by way of ParaCategory, so they agree on what counts
 * as a known class. Failures are logged and answered with the same neutral value as an unknown
 * class or race type.
 */
#include "scoring/ParaClasses.h"

#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "scoring/Sort.h"

namespace {

struct ParaRow {
    const char* paraClass;
    const char* fisCode;
    int category;
    int sl, gs, sg, dh;
};

// The factors stand in the order sl, gs, sg, dh, which BuildTable copies to columns 1..4. That is
// not the race type order, so go through ParaFactorColumn. A change in the number of rows must
// also be made in BuildTable's loop and must fit ParaClassTable.
constexpr ParaRow Rows[20] = {
    {"AS1", "AS01", 1, 6025, 6194, 6375, 6288},
    {"AS2", "AS02", 1, 8625, 8874, 9084, 9046},
    {"AS3", "AS03", 1, 8898, 9105, 9430, 9467},
    {"AS4", "AS04", 1, 9549, 9625, 9943, 9991},
    {"LW1", "ASLW01", 2, 8287, 8062, 8364, 8532},
    {"LW2", "ASLW02", 2, 9616, 8581, 8829, 9053},
    {"LW3", "ASLW03", 2, 9475, 9317, 9540, 9580},
    {"LW4", "ASLW04", 2, 9604, 9728, 9774, 9801},
    {"LW5/7-1", "ASLW0105", 2, 8611, 8976, 9178, 9270},
    {"LW5/7-2", "ASLW0205", 2, 9037, 9280, 9338, 9472},
    {"LW5/7-3", "ASLW0305", 2, 9498, 9378, 9594, 9674},
    {"LW6/8-1", "ASLW0106", 2, 9478, 9577, 9687, 9734},
    {"LW6/8-2", "ASLW0206", 2, 10000, 10000, 10000, 10000},
    {"LW9-1", "ASLW0109", 2, 8303, 8777, 9101, 9175},
    {"LW9-2", "ASLW0209", 2, 8658, 9021, 9226, 9366},
    {"LW10-1", "ASLW0110", 3, 7010, 7864, 8357, 8530},
    {"LW10-2", "ASLW0210", 3, 7537, 8158, 8453, 8618},
    {"LW11", "ASLW11", 3, 7663, 8277, 8623, 8715},
    {"LW12-1", "ASLW0112", 3, 7898, 8519, 8807, 8831},
    {"LW12-2", "ASLW0212", 3, 8137, 8568, 8836, 8859},
};

ParaClassTable BuildTable()
{
    ParaClassTable table;
    for (int i = 1; i <= 20; ++i) {
        // Rows counts from 0, the table from 1.
        const ParaRow& r = Rows[i - 1];
        ParaDataType& row = table[i];
        row.ParaClass = QString::fromLatin1(r.paraClass);
        row.FISCode = QString::fromLatin1(r.fisCode);
        row.Category = r.category;
        row.Factors[1] = r.sl;
        row.Factors[2] = r.gs;
        row.Factors[3] = r.sg;
        row.Factors[4] = r.dh;
    }
    return table;
}

const QString Unit = QStringLiteral("ParaInfo");

// Stands for "no fixed penalty applies"; callers must test for it before using the result as
// points.
constexpr int32_t NoFixedPenalty = 99999;

// The first row whose class equals the text, blanks removed from both;
// nullptr when none.
const ParaDataType* FindParaRow(const QString& paraClass)
{
    // Only blanks are ignored: "LW 11" finds LW11, but "lw11" does not, since the comparison is
    // case-sensitive. The FIS code is not searched.
    const QString wanted = RemoveSpaces(paraClass);
    for (const ParaDataType& row : ParaClasses())
        if (RemoveSpaces(row.ParaClass) == wanted)
            return &row;
    return nullptr;
}

}  // namespace

const ParaClassTable& ParaClasses()
{
    // Built on the first call and kept until the program ends, so the row pointers FindParaRow
    // returns stay valid.
    static const ParaClassTable table = BuildTable();
    return table;
}

int ParaCategory(const QString& paraClass)
{
    try {
        if (const ParaDataType* row = FindParaRow(paraClass))
            return row->Category;
    }
    // After a logged error control falls through to the return below, so an error and an unknown
    // class give the same answer.
    LOG_CATCH(Unit, 101)
    return ParaCategoryUnknown;
}

int ParaCategoryOf(const CompetitorType& competitor)
{
    try {
        return ParaCategory(competitor.ParaClass);
    }
    LOG_CATCH("DORODaz", 5220)
    return 0;
}

QString ParaCategoryDescription(const QString& paraClass)
{
    try {
        switch (ParaCategory(paraClass)) {
        case ParaVisionImpaired: return QStringLiteral("Vision Impaired");
        case ParaStanding: return QStringLiteral("Standing");
        case ParaSitting: return QStringLiteral("Sitting");
        default: break;
        }
    }
    LOG_CATCH(Unit, 102)
    return QString();
}

QString ParaCategoryCode(const QString& paraClass)
{
    try {
        switch (ParaCategory(paraClass)) {
        case ParaVisionImpaired: return QStringLiteral("VI");
        case ParaStanding: return QStringLiteral("ST");
        case ParaSitting: return QStringLiteral("SI");
        default: break;
        }
    }
    LOG_CATCH(Unit, 103)
    return QString();
}

// Translates a race type into a factor column; 0 means the type has no factor. Downhill is race
// type 1 but column 4.
int ParaFactorColumn(int raceType)
{
    switch (raceType) {
    case 1: return 4;  // downhill
    case 2: return 1;  // slalom
    case 3: return 2;  // giant slalom
    case 4: return 3;  // super-G
    default: return 0;
    }
}

int32_t ParaClassFactor(const QString& paraClass, int raceType)
{
    try {
        const int column = ParaFactorColumn(raceType);
        if (column == 0)
            return 0;
        // Example: class LW11 in a giant slalom (race type 3) uses column 2 and gives 8277. A
        // result of 0 means no factor was found, so it must not be applied as one.
        if (const ParaDataType* row = FindParaRow(paraClass))
            return row->Factors[column];
    }
    LOG_CATCH(Unit, 104)
    return 0;
}

int32_t ParaFixedPenalty(int32_t finishers, int32_t overMaximum, int32_t maximumPoints)
{
    try {
        const HeaderDataType& header = CurrentHalf().NonComp.Header;
        // Both conditions are needed: a para event below FIS level gets no fixed penalty, whatever
        // the counts.
        if (!header.ParaEvent || !IsFISLevelRace(header))
            return NoFixedPenalty;
        // Tested before overMaximum, so with one or two finishers the race type alone decides,
        // even when overMaximum is 3 or more. Zero finishers is not caught here and goes on to the
        // overMaximum test.
        if (finishers == 1 || finishers == 2) {
            switch (header.RaceType) {
            case 1:
            case 4: return 34000;  // downhill, super-G
            case 2:
            case 3: return 25000;  // slalom, giant slalom
            default: return NoFixedPenalty;
            }
        }
        // With overMaximum 3 the result is maximumPoints as passed in; with 2 it is
        // NoFixedPenalty.
        return overMaximum >= 3 ? maximumPoints : NoFixedPenalty;
    }
    LOG_CATCH(Unit, 105)
    return NoFixedPenalty;
}

void SetParaPenalty()
{
    try {
        // Covers slots 1..NumberComps of the current half. Nothing is returned, and an error is
        // only logged, so the caller cannot tell that the sort failed.
        SortForPenalty(1, CurrentHalf().NumberComps);
    }
    LOG_CATCH(Unit, 106)
}
