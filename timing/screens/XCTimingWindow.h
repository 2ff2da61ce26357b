#pragma once
// What the one-lane and the two-lane cross-country timing windows share: the
// widgets over the cross-country engine (queues, done grids, leaders, bib
// edits, buttons, note, status bar clock, the two timers), their drawing and
// their handlers. Each window gives its caption, its lanes and its note.

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include "timing/screens/logic/XcTimingEngine.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;

class XCTimingWindow : public QDialog {
    Q_OBJECT

public:
    ~XCTimingWindow() override;

    // The run timed; set by the opener before the window shows.
    int RunNumber = 1;
    XcTimingEngine Engine;

    // One queue's controls (lane 2 only on the two-lane window).
    struct QueuePanel {
        QLabel* BibLabel = nullptr;
        QLineEdit* BibEdit = nullptr;
        QTableWidget* QueueGrid = nullptr;
        QPushButton* RemoveTop = nullptr;
        QPushButton* RemoveBottom = nullptr;
        QPushButton* Undo = nullptr;
        QPushButton* Dup = nullptr;
        QPushButton* DupPlus = nullptr;
        QPushButton* InsertBottom = nullptr;
        QLabel* InputLabel = nullptr;  // the timer input the lane uses (two lanes)
    };
    QueuePanel& Panel(XcTimingEngine::Queue queue) { return panels_[queue]; }

    QLabel *StartBibLabel = nullptr, *Start2BibLabel = nullptr, *FinishBibLabel = nullptr;
    QLineEdit *StartBibEdit = nullptr, *Start2BibEdit = nullptr, *FinishBibEdit = nullptr;
    QTableWidget *StartQueueGrid = nullptr, *Start2QueueGrid = nullptr, *FinishQueueGrid = nullptr;
    QTableWidget* StartDoneGrid = nullptr;
    QTableWidget* FinishDoneGrid = nullptr;
    QTableWidget* LeadersGrid = nullptr;
    QPushButton* LoadAllButton = nullptr;
    QPushButton* TimingLobButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* ClockPanel = nullptr;  // the status bar's third panel
    QTimer Timer1;
    QTimer Timer2;

    // Draws every grid, header and button from the engine.
    void Draw();
    // "Load Start....": the options dialog, then the loading.
    void LoadAllButtonClick();
    // The bib edit's exit handler (also Enter): the text keyed, the edit cleared.
    void BibEditExit(XcTimingEngine::Queue queue);

protected:
    XCTimingWindow(int lanes, const QString& objectName, const QString& caption, const QStringList& note,
                   QWidget* parent);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build(const QStringList& note);
    void BuildPanel(XcTimingEngine::Queue queue, const QString& prefix, const QString& removeTop,
                    const QString& removeBottom);
    void FormShow();
    void Tick();
    void EditEntered(XcTimingEngine::Queue queue);
    XcTimingEngine::Queue QueueOfEdit(QObject* edit) const;
    QString Unit() const;

    QueuePanel panels_[3];
};
