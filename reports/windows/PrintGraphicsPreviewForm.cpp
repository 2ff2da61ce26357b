/*
 * Records the dialog in a file-local pointer while it lives, so the accessor can hand it out.
 */
#include "reports/windows/PrintGraphicsPreviewForm.h"

namespace {
TPrintGraphicsPreviewForm* instance = nullptr;
}

TPrintGraphicsPreviewForm::TPrintGraphicsPreviewForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintGraphicsPreviewForm"));
    setWindowTitle(QStringLiteral("Graphic Report Preview"));
    instance = this;
}

TPrintGraphicsPreviewForm::~TPrintGraphicsPreviewForm()
{
    // An older window must not clear a newer one's registration.
    if (instance == this)
        instance = nullptr;
}

TPrintGraphicsPreviewForm* PrintGraphicsPreviewForm() { return instance; }
