#include "reports/PrintReport.h"

// Not yet written: each entry point ends at once.
bool PrintReport::ResultsWithRanks(int, int, bool) { return false; }
bool PrintReport::ResultsByBest(int, int, bool) { return false; }
