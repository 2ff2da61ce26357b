#include "reports/windows/Masters2ndRunOptionsForm.h"

namespace {
TMasters2ndRunOptionsForm* instance = nullptr;
}

TMasters2ndRunOptionsForm::TMasters2ndRunOptionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Masters2ndRunOptionsForm"));
    setWindowTitle(QStringLiteral("Masters - 2nd Run Options"));
    instance = this;
}

TMasters2ndRunOptionsForm::~TMasters2ndRunOptionsForm()
{
    if (instance == this)
        instance = nullptr;
}

TMasters2ndRunOptionsForm* Masters2ndRunOptionsForm() { return instance; }
