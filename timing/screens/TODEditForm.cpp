#include "timing/screens/TODEditForm.h"

TTODEditForm::TTODEditForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TODEditForm"));
    setWindowTitle(QStringLiteral("Time of Day / Intermediate / Speed Trap Edit"));
}

TTODEditForm::~TTODEditForm() = default;

std::optional<CompetitorType> RunTODEditor(const CompetitorType& /*copy*/, QWidget* /*parent*/) { return std::nullopt; }
