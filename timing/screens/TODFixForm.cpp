#include "timing/screens/TODFixForm.h"

TTODFixForm::TTODFixForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TODFixForm"));
    setWindowTitle(QStringLiteral("Time Of Day Fix"));
}

TTODFixForm::~TTODFixForm() = default;

CompetitorType RunTODFix(const CompetitorType& copy, int /*who*/, int /*run*/, QWidget* /*parent*/) { return copy; }
