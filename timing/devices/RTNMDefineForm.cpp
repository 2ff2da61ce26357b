#include "timing/devices/RTNMDefineForm.h"

namespace {
TRTNMDefineForm* instance = nullptr;
}

TRTNMDefineForm::TRTNMDefineForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RTNMDefineForm"));
    setWindowTitle(QStringLiteral("RTNM Screen Definitions"));
    instance = this;
}

TRTNMDefineForm::~TRTNMDefineForm()
{
    if (instance == this)
        instance = nullptr;
}

TRTNMDefineForm* RTNMDefineForm() { return instance; }
