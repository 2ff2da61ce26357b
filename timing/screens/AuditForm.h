#pragma once
// "Result Audit": the audit lines of one run of a competitor, newest first.

#include <QDialog>

#include "core/RaceRecords.h"

class TAuditForm : public QDialog {
    Q_OBJECT

public:
    explicit TAuditForm(QWidget* parent = nullptr);
    ~TAuditForm() override;

    CompetitorType AuditComp;
};

// Creates the window over parent on a copy, with run (1..3) chosen, shows it
// modally and frees it.
void ShowAuditWindow(const CompetitorType& comp, int run, QWidget* parent);
