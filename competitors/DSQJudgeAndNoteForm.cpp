#include "competitors/DSQJudgeAndNoteForm.h"

namespace {
TDSQJudgeAndNoteForm* instance = nullptr;
}

TDSQJudgeAndNoteForm::TDSQJudgeAndNoteForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DSQJudgeAndNoteForm"));
    setWindowTitle(QStringLiteral("Edit Judge and Note"));
    instance = this;
}

TDSQJudgeAndNoteForm::~TDSQJudgeAndNoteForm()
{
    if (instance == this)
        instance = nullptr;
}

TDSQJudgeAndNoteForm* DSQJudgeAndNoteForm() { return instance; }
