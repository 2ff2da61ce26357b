#pragma once
// The graphic report options and rendering window (its condensed column choices are kept with the defaults file's
// peripheral settings). Until the window is built it has only the members that start-up and shut-down use; it exists
// from start-up to the end of the program.

#include <QDialog>

class TPrintGraphicsNewForm : public QDialog {
    Q_OBJECT

public:
    explicit TPrintGraphicsNewForm(QWidget* parent = nullptr);
    ~TPrintGraphicsNewForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TPrintGraphicsNewForm* PrintGraphicsNewForm();
