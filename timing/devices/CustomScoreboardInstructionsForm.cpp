#include "timing/devices/CustomScoreboardInstructionsForm.h"

namespace {
TCustomScoreboardInstructionsForm* instance = nullptr;
}

TCustomScoreboardInstructionsForm::TCustomScoreboardInstructionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CustomScoreboardInstructionsForm"));
    setWindowTitle(QStringLiteral("Custom Scoreboard Instructions"));
    instance = this;
}

TCustomScoreboardInstructionsForm::~TCustomScoreboardInstructionsForm()
{
    if (instance == this)
        instance = nullptr;
}

TCustomScoreboardInstructionsForm* CustomScoreboardInstructionsForm() { return instance; }
