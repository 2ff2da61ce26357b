#include "reports/PrintReport.h"

// Not yet written: each entry point ends at once.
bool PrintReport::BXBestOf2Results(int, int, bool) { return false; }
void PrintReport::AuditReport(int, int, int) {}
void PrintReport::QuotaReport(int, int) {}
