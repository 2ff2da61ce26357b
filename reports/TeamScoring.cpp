#include "reports/PrintReport.h"

void PrintReport::GraphicsTeamScoringReport(int, int) {}
