#pragma once
// The Vola event database link.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TVola2Form : public QDialog {
    Q_OBJECT

public:
    explicit TVola2Form(QWidget* parent = nullptr);
    ~TVola2Form() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TVola2Form* Vola2Form();
