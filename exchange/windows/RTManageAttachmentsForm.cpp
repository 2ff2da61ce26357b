#include "exchange/windows/RTManageAttachmentsForm.h"

namespace {
TRTManageAttachmentsForm* instance = nullptr;
}

TRTManageAttachmentsForm::TRTManageAttachmentsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RTManageAttachmentsForm"));
    setWindowTitle(QStringLiteral("Manage Attached Reports"));
    instance = this;
}

TRTManageAttachmentsForm::~TRTManageAttachmentsForm()
{
    if (instance == this)
        instance = nullptr;
}

TRTManageAttachmentsForm* RTManageAttachmentsForm() { return instance; }
