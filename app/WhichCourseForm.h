#pragma once
// "Which run ?": the small question of "Enter Times (Elapsed)" in a race of
// more than one run.

#include <QDialog>

class TWhichCourseForm : public QDialog {
    Q_OBJECT

public:
    explicit TWhichCourseForm(QWidget* parent = nullptr);
    ~TWhichCourseForm() override;
};

// Asks over parent; the run chosen (1 or 2), 0 on Cancel.
int AskWhichRun(QWidget* parent);
