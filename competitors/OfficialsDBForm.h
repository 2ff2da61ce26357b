#pragma once
// The officials database window ("ACA Additional Officials").
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TOfficialsDBForm : public QDialog {
    Q_OBJECT

public:
    explicit TOfficialsDBForm(QWidget* parent = nullptr);
    ~TOfficialsDBForm() override;

    // Opens the officials database in the data folder (until the database is
    // built, that it is not there is logged once).
    void InitOfficialsDB();
};

// The window of the run; nullptr before it is created and after it is gone.
TOfficialsDBForm* OfficialsDBForm();
