#include "exchange/windows/EmailRaceFileForm.h"

namespace {
TEmailRaceFileForm* instance = nullptr;
}

TEmailRaceFileForm::TEmailRaceFileForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EmailRaceFileForm"));
    setWindowTitle(QStringLiteral("Email Race File"));
    instance = this;
}

TEmailRaceFileForm::~TEmailRaceFileForm()
{
    if (instance == this)
        instance = nullptr;
}

TEmailRaceFileForm* EmailRaceFileForm() { return instance; }
