#pragma once
// The window that sends a message to the Quorvane live results service.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TRTMessageForm : public QDialog {
    Q_OBJECT

public:
    explicit TRTMessageForm(QWidget* parent = nullptr);
    ~TRTMessageForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TRTMessageForm* RTMessageForm();
