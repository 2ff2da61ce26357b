#pragma once
// The timing engine of the dual-course screen: two courses side by side, the
// left one stored in run 1 of its competitors and called "Blue" in every
// text, the right one stored in run 2 and called "Red", whatever colours the
// screen shows. Each course has its start gate (the kept bib), up to four
// competitors on course in start order and its newest nine finishers; a DNF
// list serves both. The engine reads the dual grid of the timing event queue
// and writes the timing log, the queue's action column, the scoreboards, the
// timer's printer and the live results queue through the seams of
// TimingSeams.h. It knows no widget: the window draws what it holds.
//
// The race half is the current one; the program refuses a switch while the
// screen shows. Everything runs on the user-interface thread. Redraws never
// create competitors: only a bib typed at a gate may ask "Bib not found,
// create ?" (forerunner codes get a slot without asking).

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/RaceRecords.h"
#include "timing/screens/logic/ScreenBasics.h"

class RankCache;
class TimingClock;
struct UndoStackType;

// ---------------------------------------------------------------- lists
// Rows of the on-course grids that hold competitors: place 0 (row 7) is the
// earliest starter, the next to finish; place 3 (row 1) the latest.
inline constexpr std::array<int, 4> DualOnCourseRows = {7, 5, 3, 1};
inline constexpr int DualFinishedMax = 9;

// The grids a row belongs to, as the window passes them.
enum class DualGrid { Start, OnCourse, Finished };

struct DualCourseLane {
    int Course = 1;                   // 1 left (run 1, "Blue", "L"), 2 right (run 2, "Red", "R")
    QString StartBibKeep;             // the bib confirmed at the gate (the next starter)
    QString StartCell;                // the start grid's row 1 as typed
    bool EditingStart = false;        // typing at the gate: "Press [Enter]  when finished" shows
    std::array<QString, 4> OnCourse;  // places 0..3 (rows 7, 5, 3, 1); empty = free
    QStringList Finished;             // newest first, at most DualFinishedMax
};

struct DualTrashRow {
    QString Course;  // "L" or "R"
    QString Bib;     // as stored
    QString Name;
};

// One row of a course grid: bib, name, run 1, run 2, "Combined". An unknown
// bib shows its bib and empty cells.
struct DualRowText {
    std::array<QString, 5> Cells;
    bool Known = false;
    // On-course rows only: the competitor has been on course for no whole
    // second yet, so the window keeps what columns 2 and 3 showed.
    bool KeepRunColumns = false;
};

// What the pop-up offers for a click (source 1..6: left start, on course,
// finished, right start, on course, finished).
struct DualPopUpItems {
    bool DNF = false;
    bool Edit = false;  // never offered yet: the competitor editor comes later
    bool Passed = false;
    bool WasPassedBy = false;
    bool SwapWithStart = false;
    bool SwapWithFinisher = false;
    QString PassedCaption = QStringLiteral("&Passed bib . . .");
    QString WasPassedByCaption = QStringLiteral("&Was passed by bib . . .");
};

// What the window must draw again after a call.
struct DualRedraw {
    bool OnCourse = false;
    bool Finished = false;
    bool Start = false;
    bool Trash = false;
    bool Buttons = false;  // false start / finish, undo buttons, minimum-time label
};

// The display colour of a course's name ("Red", "Blue", "Yellow", "Green";
// anything else the button face), and whether its captions are black.
enum class DualColour { Red, Blue, Yellow, Green, ButtonFace };
DualColour DualColourOf(const QString& name);
bool DualCaptionBlack(DualColour colour);

// ---------------------------------------------------------------- the session
class DualCourseSession {
public:
    DualCourseSession();
    ~DualCourseSession();
    DualCourseSession(const DualCourseSession&) = delete;
    DualCourseSession& operator=(const DualCourseSession&) = delete;

    // ---- state the window reads (and tests set)
    DualCourseLane Left;
    DualCourseLane Right;
    std::vector<DualTrashRow> Trash;  // newest first
    int32_t TimeSequence = 0;         // last dual-queue sequence taken
    int32_t MinimumTime = 0;          // ms; 0 = none
    int ActiveCourse = 1;             // the course whose start grid has the focus
    int Tag = 0;                      // paces the finished grids' redraws
    bool Showing = false;             // between Show and Close
    bool TimerRunning = false;        // the 100 ms poll runs (stopped while the pop-up is open)
    int BusyDepth = 0;                // see BusyScope
    QString MinimumTimeText;          // "Minimum Time: ..."
    QString ClockText;                // status panel 2: "h:nn:ss am/pm      "
    bool RTMessageEnabled = false;    // "Quorvane Message": the half is registered
    std::function<void(const DualRedraw&)> OnRedraw;

    bool Busy() const { return BusyDepth > 0; }
    DualCourseLane& Lane(int course);
    const DualCourseLane& Lane(int course) const;

    // ---- life cycle
    // The show steps (undo stacks emptied, FA / FB at the gates, log lines,
    // the queue's current sequence, DC1 to the timer, the poll on).
    void Show();
    // Refused ("There are still competitors on course...") while the poll
    // runs and either course has a competitor in row 7; else the poll stops
    // and the forerunner slots 500 down to 451 are cleared.
    bool Close();
    // One 100 ms poll: every new dual event dispatched, redraw pacing.
    // Nothing happens while a holder of the guard runs or the poll is off.
    void Tick();
    // Once a second: the four undo stacks age.
    void SecondTick();
    // The pop-up stops the poll while it is open and puts it back after.
    void StopPoll();
    void RestartPoll();

    // ---- impulses
    void StartReceived(int course, int32_t sequence, int32_t systemMs, int64_t microTime);
    void FinishReceived(int course, int32_t sequence, int64_t microTime);
    void UpdateRunningTimes();

    // ---- minimum time and corrections
    // The minimum-time dialog's text on OK: "0", sss or m:ss; any other text
    // is refused with a warning and the minimum is kept.
    bool SetMinimumTimeText(const QString& text);
    void ShowMinimumTime();
    void FalseStartButtonClick(int course);
    void FalseFinishButtonClick(int course);
    void UndoFSButtonClick(int course);
    void UndoFFButtonClick(int course);
    bool FalseStartEnabled(int course) const;
    bool FalseFinishEnabled(int course) const;
    static UndoStackType& FSStack(int course);
    static UndoStackType& FFStack(int course);

    // ---- the gates
    // The bib after a starter on the same course (forerunners FA, FC, FE ...
    // on one, FB, FD ... on the other; competitors every second slot).
    QString NextStarter(const QString& bib) const;
    // The start grid's key filter: lower case made upper; Backspace, Tab,
    // digits and A..Z kept; false for any other key (discarded).
    static bool FilterStartKey(QChar& key);
    void BeginStartEdit(int course);
    // The gate's confirmation: typed (the operator's Enter or leaving the
    // grid) may ask to create the bib; the engine's own confirmations never
    // ask. A bib without a slot gives the kept bib back.
    void StartGridExit(int course, bool typed);
    // Enter in a start grid: the typed confirmation, then the other course's
    // start grid takes the focus (ActiveCourse).
    void StartGridEnter(int course);

    // ---- grid operations
    // The place (0..3) of an on-course grid row, -1 for other rows.
    static int PlaceOfRow(int gridRow);
    void RemoveFromCourse(int course, const QString& bib);
    void AddToFinished(int course, const QString& bib, int row);
    void RemoveFromFinished(int course, const QString& bib);
    void RemoveFromTrash(const QString& letter, const QString& bib);
    // One row's texts: running seconds on course, results elsewhere.
    DualRowText RowText(int course, DualGrid grid, const QString& bib) const;

    // ---- the pop-up and the DNF list
    DualPopUpItems PopUpItems(int source, int selectedRow, const QString& bib) const;
    // puAction 1 DNF, 3 passed bib, 4 was passed by, 5 swap with start, 6
    // swap with finisher (0 and 2 only confirm the gate again).
    void PopUpAction(int source, int selectedRow, const QString& bib, int action);
    void AddToTrash(const QString& letter, const QString& bib);
    // A click on a DNF-list row (1-based as in the grid): asks whether to put
    // the competitor back on course.
    void TrashClick(int row);

    // ---- helpers
    SexType& Half() const;
    TimeType& RunOf(int slot, int course) const;
    // Never asks, never creates.
    bool FindSlot(const QString& bib, int& slot) const;
    // Never asks; a forerunner code (F + A..Y) gets a free top slot, its
    // name from the forerunner list of run (the course's run; run 1 at show).
    bool FindOrMakeForerunner(const QString& bib, int& slot, int run);
    void WriteLog(const QString& text);
    bool LiveResultsOn() const;  // the half is registered
    void Redraw(const DualRedraw& what);
    TimingClock& Clock() const;

    // "Blue" for the left course, "Red" for the right; "L" / "R".
    static QString CourseName(int course);
    static QString CourseLetter(int course);

private:
    void Dispatch(int32_t sequence, int32_t channel, int64_t microTime, int32_t systemMs);
    // A live-results entry for a competitor of the half (never a forerunner)
    // while the half is registered.
    void QueueLive(int slot, const QString& text) const;
    // The pop-up's actions on the course of the click.
    void PopUpDNF(int course, const QString& bib);
    void PopUpPass(int course, int selectedRow, const QString& bib, bool passed);
    void PopUpSwapWithStart(int course, int source, int selectedRow, const QString& bib);
    void PopUpSwapWithFinisher(int course, int source, int selectedRow, const QString& bib);
    // The redraws' look-ups: the slot each bib was last found in (used
    // again while that slot still holds the bib) and the ranks, read once
    // while no competitor has changed (the change stamps).
    bool RowSlot(const QString& bib, int& slot) const;
    RankCache& Ranks() const;
    mutable QHash<QString, int> lastSlots_;
    mutable std::unique_ptr<RankCache> ranks_;
    mutable int64_t ranksStamp_ = -1;
    mutable const SexType* ranksHalf_ = nullptr;
    mutable int ranksCount_ = -1;
    // Bibs of no competitor a redraw met, each logged once.
    mutable QSet<QString> loggedUnknown_;
    int pollPauses_ = 0;
    bool pollRanBeforePause_ = false;
};

// The session while the dual-course window exists (nullptr otherwise).
DualCourseSession* ActiveDualCourseSession();
void SetActiveDualCourseSession(DualCourseSession* session);
