#pragma once
// The timing engine of the alpine single-course screens: one run of the
// current race half timed on one course. It takes the impulses of the timing
// event queue, gives each to the right competitor's run, keeps the start
// gate, the four on course, the finishers, the leaders and the DNFs, writes
// the timing log and the queue actions, and feeds the outputs through the
// seams of TimingSeams.h. The single-course window and the three-run window
// are two flavours of one screen over this class; it knows no widget.
//
// Everything runs on the user-interface thread. Questions go through
// Prompt(); nothing here re-enters itself: a tick that comes while a handler
// or a question is running only asks for a redraw.

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/RaceRecords.h"
#include "scoring/SpeedTraps.h"
#include "timing/screens/logic/TimingScreenView.h"

class TimingClock;

// ---------------------------------------------------------------- flavours
enum class ScreenKind { SingleCourse, ThreeRun };

// The result codes and texts of a screen kind and run (1..3).
struct ScreenFlavour {
    ScreenKind Kind = ScreenKind::SingleCourse;
    int Run = 1;

    bool ThreeRun() const { return Kind == ScreenKind::ThreeRun; }
    // "SingleCourse" / "ThreeRunTiming": the unit of logged errors.
    QString UnitName() const;
    // "Electronic Time (via Single Course Timing)" and its twins.
    QString ElectronicSource() const;
    QString PracticeSource() const;

    // The result after this run: leaders, ranks of finishers, finish outputs
    // and the leader of differences. Single course: 1 in run 1, else 9999;
    // three-run: CumulativeRunCode.
    int CumulativeCode() const;
    // The result before this run (scoreboard and CODI count, DNF column):
    // single course 1 in run 2, else 0; three-run PreviousCumulativeRunCode.
    int PreviousCode() const;
    // The cumulative result code at intermediate n (IntermediateCode).
    int IntermediateResultCode(int n) const;
    // Grid columns 6, 7 and 8 and the column of the running time.
    int FirstResultCode() const;
    int SecondResultRun() const;
    int CombinedResultCode() const;
    int CurrentRunColumn() const;
    // The course sent with a run result to the scoreboard.
    int ScoreboardCourse() const;
    // Column 2 of the DNF list: its heading ("1st Run", "Run 1 + 2") and the
    // code it shows (0: the column stays empty).
    QString DNFColumnHeading() const;
    int DNFColumnCode() const;
    // Headings of columns 6..8 of the start and leaders grids.
    QStringList ResultHeadings(int numRuns) const;
    // The window caption from the main window's caption.
    QString Caption(const QString& mainCaption, int numRuns) const;
    // Forerunner codes shown as FA..FE in runs 2 and 3 (single course only).
    bool MapsForerunners() const { return !ThreeRun(); }
};

// ---------------------------------------------------------------- lists
// Rows of the on-course grid that hold competitors, from the next to finish.
inline constexpr std::array<int, 4> OnCourseRows = {7, 5, 3, 1};
inline constexpr int MaxFinishedRows = 20;
inline constexpr int MaxLeaders = 20;

struct DNFListRow {
    QString Bib;  // as shown
    QString Name;
    QString Earlier;  // the earlier result with rank (column 2), or empty
};

// What the window must draw again after a call.
struct RedrawRequest {
    bool OnCourse = false;
    bool Finished = false;
    bool Leaders = false;
    bool Start = false;
    bool DNF = false;
    bool Buttons = false;  // blocks, undo, practice, caution label
};

// ---------------------------------------------------------------- the session
class TimingSession : public SpeedTrapReceiver {
public:
    explicit TimingSession(ScreenKind kind);
    ~TimingSession() override;

    // ---- state the window reads (and tests set)
    ScreenFlavour Flavour;
    int32_t RunNumber = 1;     // set before Show, never changed by the session
    QString StartBibKeep;      // the bib accepted as waiting at the start
    QString StartBibCell;      // start-grid row 1's bib cell as typed
    int32_t TimeSequence = 0;  // last queue sequence taken
    bool PracticeMode = false;
    bool Showing = false;       // between Show and Close
    bool TimerRunning = false;  // the 100 ms poll runs (stopped while a pop-up is open)
    bool StartBlocked = false;
    bool FinishBlocked = false;
    bool EditingStartBib = false;  // "Press [Enter]" shows: the start bib is being typed
    bool DakBoxVisible = false;    // the window's Dak control box shows
    bool CautionVisible = false;   // "Bib in start already has a time for this run!"
    bool NetTimesOnly = false;     // the timer delivers net times (net-time panel)
    QString NetTimerName;
    int32_t DNFTime = 0;  // time of day (ms) of the last DNF from the DNF list
    int32_t DakDisplayCount = 0;
    QString DakDiffString;
    QString BibToDak;
    QString BibToCodi;
    bool CodiToBeatDisplayed = false;
    bool CodiIntToBeatDisplayed = false;
    int32_t CodiIntFreezeTime = 0;
    int32_t Tag = 0;  // paces the redraws (Timer1.Tag)
    // The on-course bibs (as shown) of rows 7, 5, 3, 1; empty = free.
    std::array<QString, 4> OnCourse{};
    // The finished grid, row 0 (newest) first; at most 20.
    QStringList Finished;
    // The DNF list, row 1 (newest) first.
    std::vector<DNFListRow> DNFList;
    // The leaders' slots in rank order (at most 20), from the last RefreshLeaders,
    // and their ranks, worked out once per redraw.
    std::vector<int> Leaders;
    std::vector<int> LeaderRanks;
    // Status bar: counts, sex title, clock.
    QString StatusCountsText;
    QString SexTitleText;
    QString ClockText;
    QString MinimumTimeText;        // "Minimum Time: ..."
    QString IntervalMinTimesText1;  // "Int: ..."
    QString IntervalMinTimesText2;  // "Spd: ..."

    // What the window shows, for the boards, the announcer and the snapshot.
    TimingScreenView View;

    // The Dak box's controls (model values; the window mirrors them).
    bool DakLeadersChosen = false;   // DakSelectionRadio: "Leaders"
    bool DakAutoNextBib = true;      // "Auto Next Bib"
    bool DakSwapFirstLast = false;   // "Swap First/Last"
    int32_t DakHoldSeconds = 10;     // "Hold Time"
    int32_t DakIntHoldSeconds = 10;  // "Int Hold Time"
    // The Micrograph leader page last shown (0 at each show).
    int32_t MicrographLeadersPage = 0;

    // The window is told what to draw again (may be empty in tests).
    std::function<void(const RedrawRequest&)> OnRedraw;

    // ---- life cycle (show, close, poll)
    // The refusal text of a show, empty when the screen may time (three-run:
    // run not 1..3, not a three-run alpine half, the other screen showing).
    QString ShowRefusal() const;
    // The show steps: refused shows log the text and return false (the window
    // warns and closes). Practice mode is told by the window (no timer set).
    bool Show(bool timerSet);
    // The close question and the forerunner write-back; false when the
    // operator keeps the screen open.
    bool Close();
    // One 100 ms tick: once-a-second work, dispatch of every new event,
    // redraw pacing. Re-entered (a tick during a handler or a question) it
    // only asks for a redraw.
    void Tick();
    // The pop-ups stop the poll while they are open; the last one to close
    // puts it back as it was before the first opened (a poll that was not
    // running stays stopped). Speed-trap impulses that arrive meanwhile wait
    // and are handed on, in order, when it closes.
    void StopPoll();
    void RestartPoll();

    // ---- lists
    int OnCourseIndexOfRow(int gridRow) const;  // 0..3 for rows 7,5,3,1, else -1
    QString OnCourseBibAtRow(int gridRow) const;
    bool IsOnCourse(const QString& bib) const;
    void RemoveFromCourse(const QString& bib);
    void AddToFinished(const QString& bib, int row);
    void RemoveFromFinished(const QString& bib);
    void AddToDNFList(const QString& bib);
    void RemoveFromDNFList(const QString& bib);
    QString NextStartBib(const QString& bib) const;
    void RefreshLeaders();
    void UpdateScoreboardCount();
    void UpdateStatusTexts();

    // ---- the start gate
    // The operator typed into the start cell (hints switch).
    void BeginStartBibEdit();
    // Start-grid commit after the operator typed a bib (may ask "Bib not
    // found, create ?", may queue a FIS Live "dns" for the replaced bib).
    void StartGridExit();
    // Commit after the session itself put a bib into the cell (a start, a
    // false start, a pop-up action): never asks, never a "dns".
    void CommitStartBib();
    bool IgnoreSnowSeed = false;  // "Ignore Snow Seed" checked
    bool SnowSeedBoxVisible = false;

    // ---- impulses
    void StartReceived(int32_t sequence, int32_t pcTimeMs, int64_t microTime);
    void FinishReceived(int32_t sequence, int64_t microTime);
    void NetTimeReceived(int32_t bibNumber, int32_t ms);
    void IntermediateReceived(int32_t sequence, int n, int64_t microTime);
    void HandStartReceived(int32_t sequence, int32_t pcTimeMs, int64_t microTime);
    void HandFinishReceived(int64_t microTime);
    void SystemBStartReceived(int32_t sequence, int32_t pcTimeMs, int64_t microTime);
    void SystemBFinishReceived(int64_t microTime);
    // SpeedTrapReceiver (TimingSessionSpeedTraps.cpp): a trap's start goes
    // to the earliest starter on course without one (and past the minimum
    // time of the intermediate the trap's start input also feeds), its end
    // to the earliest with a start and no end; the speed is logged and, when
    // within the limits, goes to the live results, the CODI overlay and FIS
    // Live. While the poll is stopped the impulses wait, in order.
    void SpeedTrapStartReceived(int trap, int64_t microTime) override;
    void SpeedTrapEndReceived(int trap, int64_t microTime) override;
    // The intermediate (1..6) whose channel the trap's start input also
    // feeds on the first timer; 0 when none.
    int SpeedTrapIntermediate(int trap) const;

    // ---- blocks and settings
    // The block buttons' captions: "block", or "START is BLOCKED - click
    // here to unblock" / "FINISH is BLOCKED - click here to unblock".
    QString StartBlockCaption = QStringLiteral("block");
    QString FinishBlockCaption = QStringLiteral("block");
    void BlockStartButtonClick();
    void BlockFinishButtonClick();
    // The minimum-time dialog's text on OK; false (and a warning) when the
    // text is not "0", sss or m:ss, the minimum then unchanged.
    bool SetMinimumTimeText(const QString& text);
    // The 15 edits of the intermediate / speed-trap dialog on OK (Edit1..6,
    // then EditS11..S33 row by row); a text that is not a whole number keeps
    // its value.
    void SetIntervalMinTimes(const QStringList& texts);
    void ShowMinimumTime();
    void ShowIntervalMinTimes();

    // ---- corrections
    void FalseStartButtonClick();
    void FalseFinishButtonClick();
    void UndoFSButtonClick();
    void UndoFFButtonClick();
    void PracticeStartButtonClick();
    void PracticeFinishButtonClick();

    // ---- pop-ups (the window shows the lists, the session acts)
    // Competitor pop-up: gridKind 1 start, 2 on course, 3 finished, 4
    // leaders; selectedRow the clicked grid row; action the puAction.
    void CompetitorPopUpAction(int gridKind, int selectedRow, const QString& bib, int action);
    // DNF list pop-up on the DNF row's bib.
    void DNFPopUpAction(const QString& bib, int action);
    // Intermediate pop-up: action 1 false int, 2 int missed, 3 false speed,
    // 4 speed missed; number the intermediate or trap. StampForIntervalPopUp
    // runs before the pop-up shows (it stamps even on Cancel).
    void StampForIntervalPopUp(const QString& bib);
    void IntervalPopUpAction(const QString& bib, int action, int number);
    // The editors with the change-stamp guard ("New timing data arrived...").
    void OpenTODEditor(const QString& bib);
    void OpenTODFix(const QString& bib);

    // ---- the Dak board and the CODI overlay (TimingSessionDak.cpp)
    // One tick's Dak competitor line (every tick with fast output, else
    // every tenth) and the CODI steps; both only while the Dak box shows.
    void DakSendCompetitor();
    void UpdateCodi();
    // "Leaders" chosen: the leader pages as a rotating series.
    void DakSendLeaders();
    // The CODI overlay moves on to the next competitor (after a finish's
    // freeze, or a DNF of the followed bib).
    void CodiSelectCompetitor();
    QString DakCompetitorName(int slot) const;
    // "CODI Clear": the overlay reset, no bib followed, its state cleared
    // (the three-run screen only while the CODI window exists).
    void CodiClearButtonClick();
    // The CODI and Dak codes of the run: the three-run codes on the
    // three-run screen and in run 3 on the single-course one.
    bool UsesThreeRunCodes() const;
    // The result the CODI clock adds to a run's elapsed time (0: none).
    int CodiEarlierCode() const;
    // The run and result code of the CODI time to beat and stop at a finish.
    int CodiFinishCode() const;
    // The CODI clock's time for a competitor on course: since its start,
    // plus the earlier result in a later run.
    int64_t CodiElapsedMs(int slot) const;
    // Intermediate n of the followed bib in slot: when it is one the CODI
    // window freezes on, the clock stops at it with its rank and time to
    // beat, and the freeze starts.
    void CodiIntermediateFreeze(int slot, int n);

    // ---- outputs read by others (TimingSessionOutputs.cpp)
    // The companion program's snapshot of this screen (one line).
    QString BrackwinData() const;
    // The text outputs' line (format 14 or 15) for a bib on the three-run
    // screen's run; empty for a bib of no competitor or another format.
    QString ScoreboardText(const QString& bib, int formatNumber, bool isRunning, int32_t runningMs) const;
    // One tick of the Micrograph leader pages (type 22 only).
    void MicrographLeadersTick();

    // ---- helpers shared by the handlers
    SexType& Half() const;
    TimeType& RunOf(int slot) const;
    QString PaddedBib(const QString& shownBib) const;  // "Bib " + padded display bib
    QString DisplayBib(const QString& storedBib) const;
    bool FindSlot(const QString& bib, int& slot) const;        // never asks, never creates
    bool FindOrMakeForerunner(const QString& bib, int& slot);  // forerunners get a slot, nobody else
    void WriteLog(const QString& text);
    bool FisLiveOn();                              // FISLiveActive / FISLivePrepareRun by flavour
    bool LiveResultsOn(const QString& bib) const;  // registered and no forerunner
    void Redraw(const RedrawRequest& what);
    TimingClock& Clock() const;

private:
    void Dispatch(int32_t sequence, int32_t channel, int64_t microTime, int32_t pcTimeMs);
    void AddDNFRow(int slot);
    // A slot above the regular competitors (a forerunner while timing).
    bool IsForerunnerSlot(int slot) const;
    // The start cell's bib becomes StartBibKeep when it has a slot (found, or
    // a forerunner given one); false leaves StartBibKeep as it was.
    bool AcceptStartCell(bool mayAsk);
    // "StartGate" and FIS Live "nextstart", each only when the bib at the
    // start changed since it last went out.
    void AnnounceStartGate();
    void AnnounceNextStart();
    void OnceASecond();
    void CodiClear();
    int busy_ = 0;  // BusyScope depth: a tick meanwhile only redraws
    int32_t lastSecondMs_ = 0;
    QString lastNextStart_;
    // The competitor id each bib had when it started here: a finish goes to
    // the same competitor record, never to another that took the bib since
    // (a deleted competitor, another race).
    QHash<QString, int32_t> startedIds_;
    struct PendingTrap {
        int Trap;
        bool End;
        int64_t Time;
    };
    std::vector<PendingTrap> pendingTraps_;
    // Pop-ups open now, and whether the poll ran before the first.
    int pollPauses_ = 0;
    bool pollRanBeforePause_ = false;
    void ApplySpeedTrapStart(int trap, int64_t microTime);
    void ApplySpeedTrapEnd(int trap, int64_t microTime);
    QString lastCommittedStart_;
};

// The session of each screen kind while its window exists (nullptr otherwise).
TimingSession* ActiveTimingSession(ScreenKind kind);
void SetActiveTimingSession(ScreenKind kind, TimingSession* session);
