#include "reports/windows/PrintGraphicsNewForm.h"

void TPrintGraphicsNewForm::RefereeReport(int) {}
