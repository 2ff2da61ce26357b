#pragma once
// "Competitor List Options": nation or club with the year, and the extra
// field of the competitor lists. The window exists from start-up to the end
// of the program and is never reset, so the items chosen for one list are
// chosen for the next. While it exists the lists reach it through
// ShowCompetitorListOptions().

#include <QDialog>

#include "reports/CompetitorListChoices.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;

class TCompetitorListsOptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TCompetitorListsOptionsForm(QWidget* parent = nullptr);
    ~TCompetitorListsOptionsForm() override;

    // Shown modally, OptionsGroup only when showOptionsGroup; on OK the
    // checked items go to choices. True for OK; Cancel leaves choices alone.
    bool Execute(bool showOptionsGroup, CompetitorListChoices& choices);

    // 0 "Nation/Year", 1 "Club/Year".
    QGroupBox* OptionsGroup = nullptr;
    QButtonGroup* OptionsItems = nullptr;
    // 0 "-- not used --" .. 5 "Cross Reference 2".
    QGroupBox* ExtraGroup = nullptr;
    QButtonGroup* ExtraItems = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

// The window of the run; nullptr before it is created and after it is gone.
TCompetitorListsOptionsForm* CompetitorListsOptionsForm();
