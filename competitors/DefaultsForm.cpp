#include "competitors/DefaultsForm.h"

namespace {
TDefaultsForm* instance = nullptr;
}

TDefaultsForm::TDefaultsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DefaultsForm"));
    setWindowTitle(QStringLiteral("Defaults"));
    instance = this;
}

TDefaultsForm::~TDefaultsForm()
{
    if (instance == this)
        instance = nullptr;
}

TDefaultsForm* DefaultsForm() { return instance; }
