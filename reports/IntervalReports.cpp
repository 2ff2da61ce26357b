#include "reports/PrintReport.h"

// Not yet written: each entry point ends at once.
void PrintReport::IntervalReports(int, int, int, bool) {}
