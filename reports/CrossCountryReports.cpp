#include "reports/PrintReport.h"

// Not yet written: each entry point ends at once.
void PrintReport::XCResultHeader(const QString&) {}
bool PrintReport::XCStartList(int, int, bool) { return false; }
bool PrintReport::XCPursuit2ndRunStartList(int, int, bool) { return false; }
bool PrintReport::XCResults(int, int, bool, bool) { return false; }
bool PrintReport::XCPursuitResults(int, int, bool, bool) { return false; }
