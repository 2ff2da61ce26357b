#include "reports/PrintReport.h"

// Not yet written: each entry point ends at once.
bool PrintReport::XCResults2(int, int, bool, bool) { return false; }
void PrintReport::XCResultsByClass(int, int, bool) {}
