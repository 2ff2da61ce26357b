#pragma once
// The hidden auxiliary HTTP window.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TOverbyteHTTPForm : public QDialog {
    Q_OBJECT

public:
    explicit TOverbyteHTTPForm(QWidget* parent = nullptr);
    ~TOverbyteHTTPForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TOverbyteHTTPForm* OverbyteHTTPForm();
