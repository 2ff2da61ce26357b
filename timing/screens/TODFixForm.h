#pragma once
// "Time Of Day Fix": the modal impulse fix. It lists the timing log and takes
// a clicked line's time as a start, finish or intermediate of run 1 or 2 of
// its working copy (FixComp). Whatever closes it, the copy with the audit
// lines of the changed results is handed back; the caller writes it over
// competitor Who only while the competitor's change stamp is unchanged.

#include <QDialog>

#include "core/RaceRecords.h"
#include "timing/screens/logic/TodFix.h"

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

class TTODFixForm : public QDialog {
    Q_OBJECT

public:
    explicit TTODFixForm(QWidget* parent = nullptr);
    ~TTODFixForm() override;

    // Loads the timing log and shows run 1 or 2 of the copy.
    void Open(const CompetitorType& copy, int who, int run);

    int Who = 0;  // 1-based slot in the current half
    CompetitorType FixComp;
    TodFixModel Model;

    QLabel* CompLabel = nullptr;
    QRadioButton* Run1Radio = nullptr;
    QRadioButton* Run2Radio = nullptr;
    QLabel* StartLabel = nullptr;
    QLabel* FinishLabel = nullptr;
    QLabel* ElapsedLabel = nullptr;
    QLabel* Label5 = nullptr;
    QTableWidget* TODGrid = nullptr;
    QFrame* Panel1 = nullptr;  // the hint
    QLabel* PLabel1 = nullptr;
    QLabel* PLabel2 = nullptr;
    QLabel* PLabel3 = nullptr;
    QPushButton* Up100Button = nullptr;
    QPushButton* Up10Button = nullptr;
    QPushButton* Up1Button = nullptr;
    QPushButton* Down1Button = nullptr;
    QPushButton* Down10Button = nullptr;
    QPushButton* Down100Button = nullptr;
    QPushButton* UndoButton = nullptr;
    QPushButton* OKButton = nullptr;
    QFrame* Panel3 = nullptr;         // the 3-pixel bar beside the grid
    QFrame* PositionPanel = nullptr;  // its black part
    QLabel* Label2 = nullptr;

    // The handlers, for the window's own signals and for tests.
    void ShowFixTimes();
    void FillLogGrid();
    void UpdateNavButtons();
    void ShowLineHint();
    void Navigate(int lines);  // negative: up
    void RunRadioClick();
    void UndoButtonClick();
    // The pointer at y within the grid's rows; a press picks the row.
    void GridMouseMove(int y);
    void GridMouseDown();

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool closed_ = false;
};

// Creates the window over parent for competitor who (its copy) and run 1 or
// 2, shows it modally and frees it: the working copy as it closed.
CompetitorType RunTODFix(const CompetitorType& copy, int who, int run, QWidget* parent);
