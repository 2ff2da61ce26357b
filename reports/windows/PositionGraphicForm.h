#pragma once
// The window that resizes or moves a report graphic.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TPositionGraphicForm : public QDialog {
    Q_OBJECT

public:
    explicit TPositionGraphicForm(QWidget* parent = nullptr);
    ~TPositionGraphicForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TPositionGraphicForm* PositionGraphicForm();
