/*
 * Names the single-course flavour of the alpine timing screen and publishes its one window through
 * a file-level pointer.
 */
#include "timing/screens/SingleCourseForm.h"

#include "timing/screens/logic/ScreenOutputTexts.h"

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
    // Another window may have taken over the pointer since; then it is left alone.
    if (instance == this)
        instance = nullptr;
}

QString TSingleCourseForm::BrackwinData() const { return Session.BrackwinData(); }

QString TSingleCourseForm::DifferenceFromWinnerString(int whoIAm, int runNumber, int resultWanted) const
{
    // The :: selects the free function; without it the member would call itself without end.
    return ::DifferenceFromWinnerString(whoIAm, runNumber, resultWanted);
}

TSingleCourseForm* SingleCourseForm() { return instance; }
