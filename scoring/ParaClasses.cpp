#include "scoring/ParaClasses.h"

#include "core/ErrorLog.h"
#include "core/TextHelpers.h"

namespace {

struct ParaRow {
    const char* paraClass;
    const char* fisCode;
    int category;
    int sl, gs, sg, dh;
};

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

}  // namespace

const ParaClassTable& ParaClasses()
{
    static const ParaClassTable table = BuildTable();
    return table;
}

int ParaCategory(const QString& paraClass)
{
    try {
        const QString wanted = RemoveSpaces(paraClass);
        for (const ParaDataType& row : ParaClasses())
            if (RemoveSpaces(row.ParaClass) == wanted)
                return row.Category;
    }
    LOG_CATCH("ParaInfo", 101)
    return ParaCategoryUnknown;
}
