#include "reports/PrintReport.h"

// Not yet written: each entry point ends at once.
bool PrintReport::ParaTimeDetails(int, int) { return false; }
