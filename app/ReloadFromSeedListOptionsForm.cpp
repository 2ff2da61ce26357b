#include "app/ReloadFromSeedListOptionsForm.h"

namespace {
TReloadFromSeedListOptionsForm* instance = nullptr;
}

TReloadFromSeedListOptionsForm::TReloadFromSeedListOptionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReloadFromSeedListOptionsForm"));
    setWindowTitle(QStringLiteral("Reload From Points List"));
    instance = this;
}

TReloadFromSeedListOptionsForm::~TReloadFromSeedListOptionsForm()
{
    if (instance == this)
        instance = nullptr;
}

TReloadFromSeedListOptionsForm* ReloadFromSeedListOptionsForm() { return instance; }
