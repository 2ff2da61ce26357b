#pragma once
// The heat editor: heat number and rank of one round of a boarder-cross or
// ski-cross event, on a copy that the caller takes back on OK.

#include <QDialog>

#include "core/RaceRecords.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TEditBXForm : public QDialog {
    Q_OBJECT

public:
    explicit TEditBXForm(QWidget* parent = nullptr);
    ~TEditBXForm() override;

    BXScoresType BXScore;
    int BXRoundNum = 1;  // 1 final .. 5 pre-qualifier

    QLineEdit* HeatEdit = nullptr;
    QLineEdit* RankEdit = nullptr;
    QLabel* HeatRangeLabel = nullptr;
    QLabel* RankRangeLabel = nullptr;
    QPushButton* BitBtn1 = nullptr;  // OK
    QPushButton* BitBtn2 = nullptr;  // Cancel

    void HeatEditExit();
    void RankEditExit();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The open heat editor; nullptr while none is open.
TEditBXForm* EditBXForm();
