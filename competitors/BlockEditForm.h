#pragma once
// "Block Edit": the same values set on every competitor of the rows selected
// in the competitor grid. A blank control leaves the field unchanged, "*"
// clears it. Created for each use and shown modally.

#include <QDialog>

#include "competitors/logic/BlockEdit.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TBlockEditForm : public QDialog {
    Q_OBJECT

public:
    explicit TBlockEditForm(QWidget* parent = nullptr);

    int BlockStart = 0;
    int BlockFinish = 0;

    QLabel* CountLabel = nullptr;
    QComboBox* TeamCombo = nullptr;
    QComboBox* ClubCombo = nullptr;
    QComboBox* ClassCombo = nullptr;
    QLineEdit* SexEdit = nullptr;
    QLineEdit* DistanceEdit = nullptr;
    QLineEdit* XCSeedEdit = nullptr;
    QLineEdit* AmountPaidEdit = nullptr;
    QLineEdit* NotesEdit = nullptr;
    QLineEdit* PublishedStartEdit = nullptr;
    QLineEdit* ActualStartEdit = nullptr;
    QLabel* ActualStartLabel = nullptr;
    QLineEdit* Run2Edit = nullptr;
    QLineEdit* HeatEdit = nullptr;
    QLineEdit* Custom1Edit = nullptr;
    QLineEdit* Custom2Edit = nullptr;
    QComboBox* USCSAClassCombo = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void OKButtonClick();
    void AmountPaidEditExit();
    void SexEditExit();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BlockEditTexts Texts() const;
    void ShowTexts(const BlockEditTexts& texts);
};
