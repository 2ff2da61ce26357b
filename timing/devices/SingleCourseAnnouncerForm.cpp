#include "timing/devices/SingleCourseAnnouncerForm.h"

namespace {
TSingleCourseAnnouncerForm* instance = nullptr;
}

TSingleCourseAnnouncerForm::TSingleCourseAnnouncerForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SingleCourseAnnouncerForm"));
    setWindowTitle(QStringLiteral("Announcer"));
    instance = this;
}

TSingleCourseAnnouncerForm::~TSingleCourseAnnouncerForm()
{
    if (instance == this)
        instance = nullptr;
}

TSingleCourseAnnouncerForm* SingleCourseAnnouncerForm() { return instance; }
