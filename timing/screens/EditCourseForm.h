#pragma once
// The course colours of dual races (kept with the defaults file's peripheral settings).
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TEditCourseForm : public QDialog {
    Q_OBJECT

public:
    explicit TEditCourseForm(QWidget* parent = nullptr);
    ~TEditCourseForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TEditCourseForm* EditCourseForm();
