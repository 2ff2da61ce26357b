#include "timing/screens/AuditForm.h"

TAuditForm::TAuditForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AuditForm"));
    setWindowTitle(QStringLiteral("Result Audit"));
}

TAuditForm::~TAuditForm() = default;

void ShowAuditWindow(const CompetitorType& /*comp*/, int /*run*/, QWidget* /*parent*/) {}
