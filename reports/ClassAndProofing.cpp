#include "reports/PrintReport.h"

void PrintReport::ResultsByClass(int, int, bool, bool, const QString&) {}
bool PrintReport::AskResultsByClassQuestions(bool& newPagePerClass)
{
    newPagePerClass = false;
    return false;
}
void PrintReport::WriteResultsByClass(int, int, bool, bool, const QString&, bool) {}
void PrintReport::ProofingReport(int, int, int, bool) {}
