#include "timing/screens/TimeEntryForm.h"

namespace {
TTimeEntryForm* instance = nullptr;
}

TTimeEntryForm::TTimeEntryForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TimeEntryForm"));
    setWindowTitle(QStringLiteral("Time Entry"));
    instance = this;
}

TTimeEntryForm::~TTimeEntryForm()
{
    if (instance == this)
        instance = nullptr;
}

void TTimeEntryForm::SetRunNumber(int runNumber) { runNumber_ = runNumber; }

TTimeEntryForm* TimeEntryForm() { return instance; }
