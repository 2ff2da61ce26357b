#pragma once
// Report header and footer graphics: the default content of a race's ten
// report graphic graphics.

#include "core/RaceRecords.h"

// All ten graphics zero, with the image name "default" in graphics (1,1), (1,3),
// (2,1) and (2,3).
void SetGraphicsToDefault(ReportGraphicsType& graphics);
