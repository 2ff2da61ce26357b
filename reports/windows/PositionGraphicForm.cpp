#include "reports/windows/PositionGraphicForm.h"

namespace {
TPositionGraphicForm* instance = nullptr;
}

TPositionGraphicForm::TPositionGraphicForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PositionGraphicForm"));
    setWindowTitle(QStringLiteral("Position Graphic"));
    instance = this;
}

TPositionGraphicForm::~TPositionGraphicForm()
{
    if (instance == this)
        instance = nullptr;
}

TPositionGraphicForm* PositionGraphicForm() { return instance; }
