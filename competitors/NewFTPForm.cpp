#include "competitors/NewFTPForm.h"

namespace {
TNewFTPForm* instance = nullptr;
}

TNewFTPForm::TNewFTPForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewFTPForm"));
    setWindowTitle(QStringLiteral("Download Points Lists"));
    instance = this;
}

TNewFTPForm::~TNewFTPForm()
{
    if (instance == this)
        instance = nullptr;
}

TNewFTPForm* NewFTPForm() { return instance; }
