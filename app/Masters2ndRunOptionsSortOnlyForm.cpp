#include "app/Masters2ndRunOptionsSortOnlyForm.h"

namespace {
TMasters2ndRunOptionsSortOnlyForm* instance = nullptr;
}

TMasters2ndRunOptionsSortOnlyForm::TMasters2ndRunOptionsSortOnlyForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Masters2ndRunOptionsSortOnlyForm"));
    setWindowTitle(QStringLiteral("Masters - 2nd Run Sort Options"));
    instance = this;
}

TMasters2ndRunOptionsSortOnlyForm::~TMasters2ndRunOptionsSortOnlyForm()
{
    if (instance == this)
        instance = nullptr;
}

TMasters2ndRunOptionsSortOnlyForm* Masters2ndRunOptionsSortOnlyForm() { return instance; }
