#include "exchange/windows/Vola2Form.h"

namespace {
TVola2Form* instance = nullptr;
}

TVola2Form::TVola2Form(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Vola2Form"));
    setWindowTitle(QStringLiteral("Vola"));
    instance = this;
}

TVola2Form::~TVola2Form()
{
    if (instance == this)
        instance = nullptr;
}

TVola2Form* Vola2Form() { return instance; }
