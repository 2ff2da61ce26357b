#include "reports/windows/ReportOptionsForm.h"

namespace {
TReportOptionsForm* instance = nullptr;
}

TReportOptionsForm::TReportOptionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportOptionsForm"));
    setWindowTitle(QStringLiteral("Report Options"));
    instance = this;
}

TReportOptionsForm::~TReportOptionsForm()
{
    if (instance == this)
        instance = nullptr;
}

TReportOptionsForm* ReportOptionsForm() { return instance; }
