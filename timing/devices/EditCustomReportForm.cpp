/*
 * Publishes the latest window built through a file-local pointer, which the constructor sets and
 * the destructor clears.
 */
#include "timing/devices/EditCustomReportForm.h"

namespace {
TEditCustomReportForm* instance = nullptr;
}

TEditCustomReportForm::TEditCustomReportForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EditCustomReportForm"));
    setWindowTitle(QStringLiteral("Custom Report"));
    instance = this;
}

TEditCustomReportForm::~TEditCustomReportForm()
{
    // A newer window may hold the pointer by now; it then stays.
    if (instance == this)
        instance = nullptr;
}

TEditCustomReportForm* EditCustomReportForm() { return instance; }
