#pragma once
// The competitor list report options.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TCompetitorListsOptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TCompetitorListsOptionsForm(QWidget* parent = nullptr);
    ~TCompetitorListsOptionsForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TCompetitorListsOptionsForm* CompetitorListsOptionsForm();
