#pragma once
// "Dual Course Timing": the window of the dual-course timing screen over
// DualCourseSession. Created anew by each opening while it does not show (a
// hidden earlier one is freed first).

#include <QDialog>

#include "timing/screens/logic/DualCourseSession.h"

class TDualCourseForm : public QDialog {
    Q_OBJECT

public:
    explicit TDualCourseForm(QWidget* parent = nullptr);
    ~TDualCourseForm() override;

    DualCourseSession Session;
};

// The window while it exists; nullptr otherwise.
TDualCourseForm* DualCourseForm();
