/*
 * Resets the graphics, then names four of them; the reset comes first because it would wipe the
 * names.
 */
#include "core/ReportGraphics.h"

#include "core/ErrorLog.h"

void SetGraphicsToDefault(ReportGraphicsType& graphics)
{
    try {
        graphics = ReportGraphicsType{};
        for (int row = 1; row <= 2; ++row) {
            graphics[row][1].ImageName = QStringLiteral("default");
            graphics[row][3].ImageName = QStringLiteral("default");
        }
    }
    LOG_CATCH("ReportHeaders", 101)
}
