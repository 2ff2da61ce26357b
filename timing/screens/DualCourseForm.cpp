#include "timing/screens/DualCourseForm.h"

#include "timing/screens/TimingScreenRegistry.h"

namespace {
TDualCourseForm* instance = nullptr;
}

TDualCourseForm::TDualCourseForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DualCourseForm"));
    setWindowTitle(QStringLiteral("Dual Course Timing"));
    instance = this;
    TimingScreenWindows().SetWindow(TimingScreen::DualCourse, this);
    SetActiveDualCourseSession(&Session);
}

TDualCourseForm::~TDualCourseForm()
{
    if (ActiveDualCourseSession() == &Session)
        SetActiveDualCourseSession(nullptr);
    if (instance == this)
        instance = nullptr;
}

TDualCourseForm* DualCourseForm() { return instance; }
