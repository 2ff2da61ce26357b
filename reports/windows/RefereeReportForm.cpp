#include "reports/windows/RefereeReportForm.h"

namespace {
TRefereeReportForm* instance = nullptr;
}

TRefereeReportForm::TRefereeReportForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RefereeReportForm"));
    setWindowTitle(QStringLiteral("Report by the Referee"));
    instance = this;
}

TRefereeReportForm::~TRefereeReportForm()
{
    if (instance == this)
        instance = nullptr;
}

TRefereeReportForm* RefereeReportForm() { return instance; }
