#include "reports/windows/GraphicsReportProgressForm.h"

namespace {
TGraphicsReportProgressForm* instance = nullptr;
}

TGraphicsReportProgressForm::TGraphicsReportProgressForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GraphicsReportProgressForm"));
    setWindowTitle(QStringLiteral("Graphic Report Progress"));
    instance = this;
}

TGraphicsReportProgressForm::~TGraphicsReportProgressForm()
{
    if (instance == this)
        instance = nullptr;
}

TGraphicsReportProgressForm* GraphicsReportProgressForm() { return instance; }
