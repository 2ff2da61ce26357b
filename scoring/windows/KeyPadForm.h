#pragma once
// "Keypad Interface": the judges' keypad scoring window of a judged event. It
// gathers the keypad log's rows into one line per rider, shows how long each
// line has waited, and when the head judge (keypad 1) or the operator
// confirms a complete line, stores the judges' scores in the rider's run of
// the current round, rebuilds the leaders and sends the result on: to the Dak
// board, to the announcer screen and into the judged-event update file.
//
// The window is thin: the lines, the leaders, the Dak texts, the update file
// and every click's rule are KeyPadScoring (scoring/KeyPadScoring.h); the
// window shows its lines through a table model, hands clicks and buttons to
// it and runs the 100 ms timer. Outside the scoring layer it reaches the Dak
// board, the keypad log window and the announcer screen through
// KeyPadFormSeams (scoring/KeyPadSeams.h), which the program installs.
//
// The main window creates the window with InitialRunNumber set, shows it and
// frees it once it has been closed (closing only hides it).

#include <QAbstractTableModel>
#include <QDialog>
#include <memory>

#include "scoring/KeyPadScoring.h"
#include "scoring/KeyPadSeams.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QTableWidget;
class QTimer;

// The scores grid as a table: the heading row as the column headers, the
// lines from row 0 of the model (line 1 of the grid). The announcer screen
// reads the texts through it.
class KeyPadScoresModel : public QAbstractTableModel {
    Q_OBJECT

public:
    KeyPadScoresModel(const KeyPadScoring& scoring, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The lines changed: shows them again (rows added, removed or written).
    void Refresh();

private:
    const KeyPadScoring& scoring_;
    int shownRows_ = 0;
};

class TKeyPadForm : public QDialog {
    Q_OBJECT

public:
    explicit TKeyPadForm(QWidget* parent = nullptr);
    ~TKeyPadForm() override;

    // The run (1..3) the window opens on; set before the window is shown.
    int InitialRunNumber = 1;

    // True when every judge column of line row holds a text (false also when
    // the check fails). The announcer screen asks.
    bool ReadyForOK(int RowNum) const;

    // The logic behind the window (its lines, leaders and rules).
    KeyPadScoring& Scoring() { return *scoring_; }
    const KeyPadScoring& Scoring() const { return *scoring_; }

    // One 100 ms step: the status clock (and once a second the marked line to
    // the Dak board), the keypad log's new rows, the wait times.
    void Timer1Timer();
    // A click in the scores grid at a line (1-based) and column.
    void ScoresGridClick(int line, int column);

    QTableView* ScoresGrid = nullptr;
    KeyPadScoresModel* ScoresModel = nullptr;
    QTableWidget* LeaderGrid = nullptr;
    QGroupBox* RunNumberRadio = nullptr;
    QButtonGroup* RunNumberButtons = nullptr;
    QLabel* RoundDescriptionLabel = nullptr;
    QLineEdit* HeatEdit = nullptr;
    QCheckBox* AutoToDakCheckBox = nullptr;
    QCheckBox* TwoSetsJudgesCheckBox = nullptr;
    QPushButton* TwoSetsHelpButton = nullptr;
    QCheckBox* SkerrowCheckBox = nullptr;
    QPushButton* ShowKeyPadLogButton = nullptr;
    QPushButton* DakControlButton = nullptr;
    QPushButton* LeadersToDakButton = nullptr;
    QPushButton* AddCompetitorButton = nullptr;
    QPushButton* AnnouncerScreenButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QTimer* Timer1 = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusClockPanel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // The lines and the leaders as the logic holds them now.
    void ShowLines();
    void ShowLeaders();

    std::unique_ptr<KeyPadScoring> scoring_;
    // RunNumberRadio has been set from InitialRunNumber (at the first show).
    bool runChosen_ = false;
};

// The window while it exists (nullptr before the main window creates it and
// after it is freed).
TKeyPadForm* KeyPadForm();
