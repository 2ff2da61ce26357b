#include "reports/PrintReport.h"

// Not yet written: each entry point ends at once.
int PrintReport::MastersReports(int, int, int, bool) { return 2; }
