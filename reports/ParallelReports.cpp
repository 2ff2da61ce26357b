#include "reports/PrintReport.h"

// Not yet written: each entry point ends at once.
void PrintReport::PGSFirstRunStartList(int, int, bool, bool) {}
void PrintReport::PGSQualifierResults(int, int, bool) {}
void PrintReport::PGSBracket(int, int) {}
void PrintReport::AlpinePGSFinalResults(int, int) {}
void PrintReport::SnowboardPGSFinalResults(int, int) {}
