#include "competitors/LoadPointsListForm.h"

namespace {
TLoadPointsListForm* instance = nullptr;
}

TLoadPointsListForm::TLoadPointsListForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LoadPointsListForm"));
    setWindowTitle(QStringLiteral("Load Points List"));
    instance = this;
}

TLoadPointsListForm::~TLoadPointsListForm()
{
    if (instance == this)
        instance = nullptr;
}

TLoadPointsListForm* LoadPointsListForm() { return instance; }
