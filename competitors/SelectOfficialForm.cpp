/*
 * Publishes the officials window through a file-local pointer set on construction.
 */
#include "competitors/SelectOfficialForm.h"

namespace {
TSelectOfficialForm* instance = nullptr;
}

TSelectOfficialForm::TSelectOfficialForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectOfficialForm"));
    setWindowTitle(QStringLiteral("Select Official"));
    instance = this;
}

TSelectOfficialForm::~TSelectOfficialForm()
{
    // A newer window may have replaced this one; its pointer must stay.
    if (instance == this)
        instance = nullptr;
}

TSelectOfficialForm* SelectOfficialForm() { return instance; }
