#pragma once
// The reports attached to the live results.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TRTManageAttachmentsForm : public QDialog {
    Q_OBJECT

public:
    explicit TRTManageAttachmentsForm(QWidget* parent = nullptr);
    ~TRTManageAttachmentsForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TRTManageAttachmentsForm* RTManageAttachmentsForm();
