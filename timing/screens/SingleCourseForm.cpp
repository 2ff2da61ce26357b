#include "timing/screens/SingleCourseForm.h"

namespace {
TSingleCourseForm* instance = nullptr;
}

TSingleCourseForm::TSingleCourseForm(QWidget* parent) : TAlpineTimingScreen(ScreenKind::SingleCourse, parent)
{
    setObjectName(QStringLiteral("SingleCourseForm"));
    setWindowTitle(QStringLiteral("Three Run Timing - Single Course"));
    instance = this;
}

TSingleCourseForm::~TSingleCourseForm()
{
    if (instance == this)
        instance = nullptr;
}

TSingleCourseForm* SingleCourseForm() { return instance; }
