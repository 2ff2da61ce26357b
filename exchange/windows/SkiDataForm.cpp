#include "exchange/windows/SkiDataForm.h"

#include "reports/TransmittalSession.h"

namespace {
TSkiDataForm* instance = nullptr;
}

TSkiDataForm::TSkiDataForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SkiDataForm"));
    setWindowTitle(QStringLiteral("Results Transmittal"));
    instance = this;
}

TSkiDataForm::~TSkiDataForm()
{
    if (instance == this)
        instance = nullptr;
}

TransmittalSession& TSkiDataForm::Session() const { return TheTransmittalSession(); }

QString TSkiDataForm::DestinationName(int index) { return ::DestinationName(index); }

TSkiDataForm* SkiDataForm() { return instance; }
