#include "competitors/OfficialsDBForm.h"

#include "core/NotThereYet.h"

namespace {
TOfficialsDBForm* instance = nullptr;
}

TOfficialsDBForm::TOfficialsDBForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OfficialsDBForm"));
    setWindowTitle(QStringLiteral("ACA Additional Officials"));
    instance = this;
}

TOfficialsDBForm::~TOfficialsDBForm()
{
    if (instance == this)
        instance = nullptr;
}

void TOfficialsDBForm::InitOfficialsDB()
{
    LogNotThereYet(QStringLiteral("TOfficialsDBForm"), QStringLiteral("InitOfficialsDB"));
}

TOfficialsDBForm* OfficialsDBForm() { return instance; }
