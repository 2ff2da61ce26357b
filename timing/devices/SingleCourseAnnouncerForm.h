#pragma once
// The single-course announcer screen.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TSingleCourseAnnouncerForm : public QDialog {
    Q_OBJECT

public:
    explicit TSingleCourseAnnouncerForm(QWidget* parent = nullptr);
    ~TSingleCourseAnnouncerForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TSingleCourseAnnouncerForm* SingleCourseAnnouncerForm();
