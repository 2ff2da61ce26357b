#include "timing/screens/SingleCourseForm.h"

#include <QGroupBox>

namespace {
TSingleCourseForm* instance = nullptr;
}

TSingleCourseForm::TSingleCourseForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SingleCourseForm"));
    setWindowTitle(QStringLiteral("Single Course Timing"));
    DakControlBox = new QGroupBox(QStringLiteral("Dak Control"), this);
    DakControlBox->setObjectName(QStringLiteral("DakControlBox"));
    DakControlBox->setVisible(false);
    instance = this;
}

TSingleCourseForm::~TSingleCourseForm()
{
    if (instance == this)
        instance = nullptr;
}

TSingleCourseForm* SingleCourseForm() { return instance; }
