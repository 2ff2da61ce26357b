#include "reports/windows/CondensedReportOptionsForm.h"

namespace {
TCondensedReportOptionsForm* instance = nullptr;
}

TCondensedReportOptionsForm::TCondensedReportOptionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CondensedReportOptionsForm"));
    setWindowTitle(QStringLiteral("Condensed Report Options"));
    instance = this;
}

TCondensedReportOptionsForm::~TCondensedReportOptionsForm()
{
    if (instance == this)
        instance = nullptr;
}

TCondensedReportOptionsForm* CondensedReportOptionsForm() { return instance; }
