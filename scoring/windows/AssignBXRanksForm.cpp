#include "scoring/windows/AssignBXRanksForm.h"

namespace {
TAssignBXRanksForm* instance = nullptr;
}

TAssignBXRanksForm::TAssignBXRanksForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AssignBXRanksForm"));
    setWindowTitle(QStringLiteral("Assign BX/SX Ranks"));
    instance = this;
}

TAssignBXRanksForm::~TAssignBXRanksForm()
{
    if (instance == this)
        instance = nullptr;
}

TAssignBXRanksForm* AssignBXRanksForm() { return instance; }
