#include "reports/PrintReport.h"

// Not yet written: each entry point ends at once.
bool PrintReport::GraphicsIntermediateReports(int, int, int, bool) { return false; }
