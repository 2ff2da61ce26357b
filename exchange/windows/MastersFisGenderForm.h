#pragma once
// Masters: the sex written to the FIS results file.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TMastersFisGenderForm : public QDialog {
    Q_OBJECT

public:
    explicit TMastersFisGenderForm(QWidget* parent = nullptr);
    ~TMastersFisGenderForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TMastersFisGenderForm* MastersFisGenderForm();
