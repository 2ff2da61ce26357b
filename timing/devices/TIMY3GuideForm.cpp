#include "timing/devices/TIMY3GuideForm.h"

namespace {
TTIMY3GuideForm* instance = nullptr;
}

TTIMY3GuideForm::TTIMY3GuideForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TIMY3GuideForm"));
    setWindowTitle(QStringLiteral("TIMY3 Quickstart Guide"));
    instance = this;
}

TTIMY3GuideForm::~TTIMY3GuideForm()
{
    if (instance == this)
        instance = nullptr;
}

TTIMY3GuideForm* TIMY3GuideForm() { return instance; }
