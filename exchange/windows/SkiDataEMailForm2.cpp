#include "exchange/windows/SkiDataEMailForm2.h"

namespace {
TSkiDataEMailForm2* instance = nullptr;
}

TSkiDataEMailForm2::TSkiDataEMailForm2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SkiDataEMailForm2"));
    setWindowTitle(QStringLiteral("Email Transmittal"));
    instance = this;
}

TSkiDataEMailForm2::~TSkiDataEMailForm2()
{
    if (instance == this)
        instance = nullptr;
}

TSkiDataEMailForm2* SkiDataEMailForm2() { return instance; }
