#include "reports/windows/PrintGraphicsNewForm.h"

namespace {
TPrintGraphicsNewForm* instance = nullptr;
}

TPrintGraphicsNewForm::TPrintGraphicsNewForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintGraphicsNewForm"));
    setWindowTitle(QStringLiteral("Graphic Reports"));
    instance = this;
}

TPrintGraphicsNewForm::~TPrintGraphicsNewForm()
{
    if (instance == this)
        instance = nullptr;
}

TPrintGraphicsNewForm* PrintGraphicsNewForm() { return instance; }
