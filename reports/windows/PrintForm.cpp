#include "reports/windows/PrintForm.h"

namespace {
TPrintForm* instance = nullptr;
}

TPrintForm::TPrintForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintForm"));
    setWindowTitle(QStringLiteral("Print Preview"));
    instance = this;
}

TPrintForm::~TPrintForm()
{
    if (instance == this)
        instance = nullptr;
}

TPrintForm* PrintForm() { return instance; }
