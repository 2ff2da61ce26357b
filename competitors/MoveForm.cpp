#include "competitors/MoveForm.h"

namespace {
TMoveForm* instance = nullptr;
}

TMoveForm::TMoveForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MoveForm"));
    setWindowTitle(QStringLiteral("Move"));
    instance = this;
}

TMoveForm::~TMoveForm()
{
    if (instance == this)
        instance = nullptr;
}

TMoveForm* MoveForm() { return instance; }
