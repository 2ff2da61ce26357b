#include "reports/PrintReport.h"

void PrintReport::USCSATeamScoring(int, int) {}
void PrintReport::LaurentienneKidsTeamReport(int, int) {}
