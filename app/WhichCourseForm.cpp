#include "app/WhichCourseForm.h"

TWhichCourseForm::TWhichCourseForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WhichCourseForm"));
    setWindowTitle(QStringLiteral("Which run ?"));
}

TWhichCourseForm::~TWhichCourseForm() = default;

int AskWhichRun(QWidget* /*parent*/) { return 0; }
