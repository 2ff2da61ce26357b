/*
 * Creates a titled, empty dialog and keeps a file-level pointer to it, which the destructor clears
 * and the accessor returns.
 */
#include "app/OverbyteHTTPForm.h"

namespace {
TOverbyteHTTPForm* instance = nullptr;
}

TOverbyteHTTPForm::TOverbyteHTTPForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OverbyteHTTPForm"));
    setWindowTitle(QStringLiteral("Overbyte HTTP"));
    instance = this;
}

TOverbyteHTTPForm::~TOverbyteHTTPForm()
{
    if (instance == this)
        instance = nullptr;
}

TOverbyteHTTPForm* OverbyteHTTPForm() { return instance; }
