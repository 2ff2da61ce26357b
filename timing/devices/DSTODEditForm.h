#pragma once
// The editor of the time-of-day display's text.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TDSTODEditForm : public QDialog {
    Q_OBJECT

public:
    explicit TDSTODEditForm(QWidget* parent = nullptr);
    ~TDSTODEditForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TDSTODEditForm* DSTODEditForm();
