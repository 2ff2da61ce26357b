#pragma once
// "Dual Course Timing": the window of the dual-course timing screen over
// DualCourseSession. Created anew by each opening while it does not show (a
// hidden earlier one is freed first).
//
// A thin view: the 100 ms timer ticks the session and the window draws what
// the session asks for; the six course grids and the DNF list show what the
// session holds (cells written only when their text changes); keys, clicks
// and buttons go to the session. The left course's grids are on the left,
// the right course's on the right, the correction buttons of both below.

#include <QDialog>
#include <QTimer>
#include <array>

#include "timing/screens/logic/DualCourseSession.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The column widths of the six course grids at a window width: 40, 110, 60,
// 60, 60, and (width - 800) div 2 extra pixels dealt one at a time to the
// columns 0, 1, 2, 3, 4, 0, ...
std::array<int, 5> DualColumnWidths(int windowWidth);

class TDualCourseForm : public QDialog {
    Q_OBJECT

public:
    explicit TDualCourseForm(QWidget* parent = nullptr);
    ~TDualCourseForm() override;

    DualCourseSession Session;

    // ---- handlers (public for tests)
    void FormShow();
    // False when the session keeps the screen open (competitors on course).
    bool FormClose();
    void FormResize();
    // One 100 ms poll.
    void tick();
    // Once a second.
    void SecondTimerTimer();
    // Draws every grid and control from the session.
    void RedrawAll();
    // Paints each course's group boxes and button panel in its colour.
    void SetColors();
    // A start grid's key (course 1 left, 2 right): true when taken.
    bool StartGridKeyPress(int course, int key, const QString& text);
    void StartGridClick(int course, int row, int column);
    void OnCourseGridClick(int course, int row);
    void FinishedGridClick(int course, int row);
    void TrashGridClick(int row);
    // The pop-up for a competitor of one of the six grids (source 1..6),
    // opened `offset` pixels below the screen's top; the chosen action is
    // carried out by the session.
    void ShowCompetitorPopUp(int source, int offset, const QString& bib, int selectedRow);
    void CloseButtonClick();
    void MinimumTimeButtonClick();
    void ChangeColorsButtonClick();
    // The keyboard focus to the start grid of the session's active course.
    void SetActiveControl();

    // The grid of a course (1 left, 2 right).
    QTableWidget* StartGrid(int course) const { return course == 2 ? RightStartGrid : LeftStartGrid; }
    QTableWidget* OnCourseGrid(int course) const { return course == 2 ? RightOnCourseGrid : LeftOnCourseGrid; }
    QTableWidget* FinishedGrid(int course) const { return course == 2 ? RightFinishedGrid : LeftFinishedGrid; }

    // Set while the window itself moves a finished grid's selection.
    bool IgnoreFinishedGridClick = false;

    // ---- controls (objectName = the name here)
    QWidget* PanelLeft = nullptr;
    QWidget* PanelRight = nullptr;
    QGroupBox* LeftStartBox = nullptr;
    QGroupBox* LeftOnCourseBox = nullptr;
    QGroupBox* LeftFinishedBox = nullptr;
    QGroupBox* RightStartBox = nullptr;
    QGroupBox* RightOnCourseBox = nullptr;
    QGroupBox* RightFinishedBox = nullptr;
    QTableWidget* LeftStartGrid = nullptr;
    QTableWidget* LeftOnCourseGrid = nullptr;
    QTableWidget* LeftFinishedGrid = nullptr;
    QTableWidget* RightStartGrid = nullptr;
    QTableWidget* RightOnCourseGrid = nullptr;
    QTableWidget* RightFinishedGrid = nullptr;
    QWidget* Panel3 = nullptr;  // bottom
    QFrame* Panel1 = nullptr;   // the left course's buttons
    QFrame* Panel2 = nullptr;   // the right course's buttons
    QPushButton* LeftFalseStartButton = nullptr;
    QPushButton* LeftUndoFSButton = nullptr;
    QPushButton* LeftFalseFinishButton = nullptr;
    QPushButton* LeftUndoFFButton = nullptr;
    QPushButton* RightFalseStartButton = nullptr;
    QPushButton* RightUndoFSButton = nullptr;
    QPushButton* RightFalseFinishButton = nullptr;
    QPushButton* RightUndoFFButton = nullptr;
    QGroupBox* TrashBox = nullptr;
    QTableWidget* TrashGrid = nullptr;
    QPushButton* SpeedButton1 = nullptr;  // "Timing Log"
    QPushButton* SpeedButton2 = nullptr;  // "Min. Time"
    QLabel* MinimumTimeLabel = nullptr;
    QPushButton* SpeedButton3 = nullptr;  // "Change Colors"
    QPushButton* NotesButton = nullptr;
    QPushButton* RTMessageButton = nullptr;  // "Quorvane Message"
    QPushButton* CloseButton = nullptr;
    QLabel* Label1 = nullptr;  // "Forunners start with 'F'"
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* StartMessageLabel = nullptr;
    QLabel* PressEnterLabel = nullptr;
    QWidget* StatusBar1 = nullptr;
    std::array<QLabel*, 3> StatusPanels{};

    QTimer DualCourseTimer;  // the 100 ms queue poll
    QTimer SecondTimer;      // ages the undo stacks

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape closes as "&Close" does, through the close rules.
    void reject() override;

private:
    void Redraw(const DualRedraw& what);
    void Flush();
    void DrawStart(int course);
    void DrawOnCourse(int course);
    void DrawFinished(int course);
    void DrawTrash();
    void DrawButtons();
    void WriteRow(QTableWidget* grid, int row, int course, DualGrid kind, const QString& bib);
    void SetUpGrids();
    void UpdateTitle();
    int CourseOfGrid(const QObject* grid) const;
    // Runs a handler: errors logged, then what it changed drawn.
    template <typename F>
    void Handle(int site, F&& body);

    DualRedraw pending_;
    int handling_ = 0;
    bool confirming_ = false;
    int appliedWidth_ = -1;
};

// The window while it exists; nullptr otherwise.
TDualCourseForm* DualCourseForm();
