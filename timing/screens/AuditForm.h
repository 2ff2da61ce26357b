#pragma once
// "Result Audit": the audit lines of one run of a competitor, newest first.
// It only reads them; the opener copies the competitor into AuditComp and
// chooses the run.

#include <QDialog>

#include "core/RaceRecords.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class TAuditForm : public QDialog {
    Q_OBJECT

public:
    explicit TAuditForm(QWidget* parent = nullptr);
    ~TAuditForm() override;

    CompetitorType AuditComp;

    // The run shown, 1..3 (the radio's item index + 1).
    int Run() const;
    void SetRun(int run);
    // Fills the grid from the chosen run of AuditComp.
    void ShowAuditLines();

    QGroupBox* RunRadio = nullptr;
    QButtonGroup* RunButtons = nullptr;
    QLabel* BibLabel = nullptr;
    QLabel* NameLabel = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label3 = nullptr;
    // Its header is the grid's fixed row; one row below it per line, at least one.
    QTableWidget* AuditGrid = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FitColumns();
};

// Creates the window over parent on a copy, with run (1..3) chosen, shows it
// modally and frees it.
void ShowAuditWindow(const CompetitorType& comp, int run, QWidget* parent);
