#pragma once
// The officials pick list.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TSelectOfficialForm : public QDialog {
    Q_OBJECT

public:
    explicit TSelectOfficialForm(QWidget* parent = nullptr);
    ~TSelectOfficialForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TSelectOfficialForm* SelectOfficialForm();
