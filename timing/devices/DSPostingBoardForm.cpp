#include "timing/devices/DSPostingBoardForm.h"

namespace {
TDSPostingBoardForm* instance = nullptr;
}

TDSPostingBoardForm::TDSPostingBoardForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DSPostingBoardForm"));
    setWindowTitle(QStringLiteral("Posting Board"));
    instance = this;
}

TDSPostingBoardForm::~TDSPostingBoardForm()
{
    if (instance == this)
        instance = nullptr;
}

TDSPostingBoardForm* DSPostingBoardForm() { return instance; }
