#pragma once
// Masters: the choice of sex for the federation file.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TMastersSkiDataSelectForm : public QDialog {
    Q_OBJECT

public:
    explicit TMastersSkiDataSelectForm(QWidget* parent = nullptr);
    ~TMastersSkiDataSelectForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TMastersSkiDataSelectForm* MastersSkiDataSelectForm();
