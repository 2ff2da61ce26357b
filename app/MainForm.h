#pragma once
// The main window of the program.

#include <QMainWindow>

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;
};

// The main window of the run; nullptr before it is created and after it is
// gone.
TMainForm* MainForm();
