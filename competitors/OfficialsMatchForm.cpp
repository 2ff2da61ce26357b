#include "competitors/OfficialsMatchForm.h"

namespace {
TOfficialsMatchForm* instance = nullptr;
}

TOfficialsMatchForm::TOfficialsMatchForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OfficialsMatchForm"));
    setWindowTitle(QStringLiteral("Officials Matches"));
    instance = this;
}

TOfficialsMatchForm::~TOfficialsMatchForm()
{
    if (instance == this)
        instance = nullptr;
}

TOfficialsMatchForm* OfficialsMatchForm() { return instance; }
