#pragma once
// "Time Of Day Fix": the modal impulse fix. It lists the timing log and takes
// a clicked line's time as a start, finish or intermediate of run 1 or 2 of
// its working copy (FixComp). Whatever closes it, the copy with the audit
// lines of the changed results is handed back; the caller writes it over
// competitor Who only while the competitor's change stamp is unchanged.

#include <QDialog>

#include "core/RaceRecords.h"

class TTODFixForm : public QDialog {
    Q_OBJECT

public:
    explicit TTODFixForm(QWidget* parent = nullptr);
    ~TTODFixForm() override;

    int Who = 0;  // 1-based slot in the current half
    CompetitorType FixComp;
};

// Creates the window over parent for competitor who (its copy) and run 1 or
// 2, shows it modally and frees it: the working copy as it closed.
CompetitorType RunTODFix(const CompetitorType& copy, int who, int run, QWidget* parent);
