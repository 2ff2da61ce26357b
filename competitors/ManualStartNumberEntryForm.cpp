#include "competitors/ManualStartNumberEntryForm.h"

namespace {
TManualStartNumberEntryForm* instance = nullptr;
}

TManualStartNumberEntryForm::TManualStartNumberEntryForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ManualStartNumberEntryForm"));
    setWindowTitle(QStringLiteral("Assign Start Numbers"));
    instance = this;
}

TManualStartNumberEntryForm::~TManualStartNumberEntryForm()
{
    if (instance == this)
        instance = nullptr;
}

TManualStartNumberEntryForm* ManualStartNumberEntryForm() { return instance; }
