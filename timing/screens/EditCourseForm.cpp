#include "timing/screens/EditCourseForm.h"

namespace {
TEditCourseForm* instance = nullptr;
}

TEditCourseForm::TEditCourseForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EditCourseForm"));
    setWindowTitle(QStringLiteral("Course Colors for Duals"));
    instance = this;
}

TEditCourseForm::~TEditCourseForm()
{
    if (instance == this)
        instance = nullptr;
}

TEditCourseForm* EditCourseForm() { return instance; }
