#include "exchange/windows/RTMessageForm.h"

namespace {
TRTMessageForm* instance = nullptr;
}

TRTMessageForm::TRTMessageForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RTMessageForm"));
    setWindowTitle(QStringLiteral("Live Results Message"));
    instance = this;
}

TRTMessageForm::~TRTMessageForm()
{
    if (instance == this)
        instance = nullptr;
}

TRTMessageForm* RTMessageForm() { return instance; }
