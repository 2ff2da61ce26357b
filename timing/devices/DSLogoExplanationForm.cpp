#include "timing/devices/DSLogoExplanationForm.h"

namespace {
TDSLogoExplanationForm* instance = nullptr;
}

TDSLogoExplanationForm::TDSLogoExplanationForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DSLogoExplanationForm"));
    setWindowTitle(QStringLiteral("Logos and Display Time"));
    instance = this;
}

TDSLogoExplanationForm::~TDSLogoExplanationForm()
{
    if (instance == this)
        instance = nullptr;
}

TDSLogoExplanationForm* DSLogoExplanationForm() { return instance; }
