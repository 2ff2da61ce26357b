#pragma once
// The options of reloading competitors from a points list.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TReloadFromSeedListOptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TReloadFromSeedListOptionsForm(QWidget* parent = nullptr);
    ~TReloadFromSeedListOptionsForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TReloadFromSeedListOptionsForm* ReloadFromSeedListOptionsForm();
