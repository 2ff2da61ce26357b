#include "reports/PrintReport.h"

// Not yet written: each entry point ends at once.
bool PrintReport::HalfPResults(int, int, bool) { return false; }
bool PrintReport::HalfPResultsFromRound(int, int, bool) { return false; }
void PrintReport::BXHeatsReport(int, int) {}
