#pragma once
// "Reload From Points List": whether reloading competitors from the points
// lists takes all their data or only their points. It exists from start-up
// to the end of the program.

#include <QDialog>

#include "competitors/lists/PointsLists.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;

class TReloadFromSeedListOptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TReloadFromSeedListOptionsForm(QWidget* parent = nullptr);
    ~TReloadFromSeedListOptionsForm() override;

    // "Reload for all competitors" or "Reload for the n selected competitors".
    void SetRange(bool block, int count);
    // Item 0 "Reload all data", item 1 "Reload only points".
    int ItemIndex() const;
    void SetItemIndex(int index);
    ReloadMode Mode() const { return ItemIndex() == 1 ? ReloadMode::OnlyPoints : ReloadMode::AllData; }

    QLabel* Label1 = nullptr;
    QGroupBox* ReloadOptionsRadio = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    QButtonGroup* group_ = nullptr;
};

// The window of the run; nullptr before it is created and after it is gone.
TReloadFromSeedListOptionsForm* ReloadFromSeedListOptionsForm();
