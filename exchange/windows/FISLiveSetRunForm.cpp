#include "exchange/windows/FISLiveSetRunForm.h"

namespace {
TFISLiveSetRunForm* instance = nullptr;
}

TFISLiveSetRunForm::TFISLiveSetRunForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FISLiveSetRunForm"));
    setWindowTitle(QStringLiteral("FIS Live - Set Run"));
    instance = this;
}

TFISLiveSetRunForm::~TFISLiveSetRunForm()
{
    if (instance == this)
        instance = nullptr;
}

TFISLiveSetRunForm* FISLiveSetRunForm() { return instance; }
void TFISLiveSetRunForm::showEvent(QShowEvent* e) { QDialog::showEvent(e); }
void TFISLiveSetRunForm::StartSetup() {}
void TFISLiveSetRunForm::Timer1Timer() {}
