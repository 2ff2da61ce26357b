#include "reports/windows/ReportHeadersForm.h"

namespace {
TReportHeadersForm* instance = nullptr;
}

TReportHeadersForm::TReportHeadersForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportHeadersForm"));
    setWindowTitle(QStringLiteral("Report Headers and Footers"));
    instance = this;
}

TReportHeadersForm::~TReportHeadersForm()
{
    if (instance == this)
        instance = nullptr;
}

TReportHeadersForm* ReportHeadersForm() { return instance; }
