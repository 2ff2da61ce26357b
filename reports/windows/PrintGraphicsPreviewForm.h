#pragma once
// The graphic report preview.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TPrintGraphicsPreviewForm : public QDialog {
    Q_OBJECT

public:
    explicit TPrintGraphicsPreviewForm(QWidget* parent = nullptr);
    ~TPrintGraphicsPreviewForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TPrintGraphicsPreviewForm* PrintGraphicsPreviewForm();
