#pragma once
// The manual time entry window: results, or start and finish times of day,
// typed bib by bib. It exists from start-up to the end of the program and is
// shown modelessly beside the main window by its commands. The rules are in
// timing/screens/logic/TimeEntry.h; the window moves the focus, stamps the
// competitor and keeps the main window's competitor grid on it.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;

class TTimeEntryForm : public QDialog {
    Q_OBJECT

public:
    explicit TTimeEntryForm(QWidget* parent = nullptr);
    ~TTimeEntryForm() override;

    // What is entered: 1..3 the result of that run; 11 / 12 start / finish
    // time of day of run 1; 21 / 22 of run 2. The field's label follows.
    void SetRunNumber(int runNumber);
    int RunNumber() const { return runNumber_; }

    QLabel* Label1 = nullptr;  // "Bib"
    QLineEdit* BibEdit = nullptr;
    QLabel* Label2 = nullptr;  // "Result" or "  TOD:"
    QLineEdit* ResultEdit = nullptr;
    QLabel* Label3 = nullptr;  // "Gate"
    QLineEdit* GateEdit = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "Jump to Competitor"
    QCheckBox* CheckBox2 = nullptr;  // "Keep list sorted"

    // The handlers, for the window's own events and for tests.
    void BibEditChange();
    void ResultEditEnter();
    void ResultEditExit();
    void GateEditExit();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetGateVisible(bool visible);
    // The competitor's slot in the current half; 0 when the bib is none.
    int FoundSlot() const;
    // Sorts when asked and refreshes the grid on the competitor's row.
    void AfterEntry(QString bib);

    int runNumber_ = 1;
    QString shown_;      // what the entry field showed for the bib
    QString gateShown_;  // what the gate field showed
};

// The window of the run; nullptr before it is created and after it is gone.
TTimeEntryForm* TimeEntryForm();
