#include "reports/windows/PDFSaveNameForm.h"

namespace {
TPDFSaveNameForm* instance = nullptr;
}

TPDFSaveNameForm::TPDFSaveNameForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PDFSaveNameForm"));
    setWindowTitle(QStringLiteral("PDF File Name"));
    instance = this;
}

TPDFSaveNameForm::~TPDFSaveNameForm()
{
    if (instance == this)
        instance = nullptr;
}

TPDFSaveNameForm* PDFSaveNameForm() { return instance; }
