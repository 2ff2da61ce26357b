#include "timing/devices/SummitSRT1000Form.h"

namespace {
TSummitSRT1000Form* instance = nullptr;
}

TSummitSRT1000Form::TSummitSRT1000Form(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SummitSRT1000Form"));
    setWindowTitle(QStringLiteral("Summit SRT1000"));
    instance = this;
}

TSummitSRT1000Form::~TSummitSRT1000Form()
{
    if (instance == this)
        instance = nullptr;
}

TSummitSRT1000Form* SummitSRT1000Form() { return instance; }
