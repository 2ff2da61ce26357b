#pragma once
// The on-screen timing board as plain values: which competitor it shows,
// the digits of its three rows, the finishers waiting to be shown and the
// paged list of the ten best. The board follows the alpine timing screen in
// use (DescribeActiveTimingScreen) and reads the race store; the window
// copies the face onto its labels, writing only what differs.
//
// The paging, the page label and the fading colour of recent finishers are
// shared with the posting board.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

#include "timing/screens/logic/DigitalTimingSource.h"

class TimingSession;
struct CompetitorType;

// ---------------------------------------------------------------- shared rules

// Colours as 0xRRGGBB.
inline constexpr uint32_t BoardYellow = 0xFFFF00;
inline constexpr uint32_t BoardWhite = 0xFFFFFF;

// A finisher's row colour from the half-seconds since the finish: yellow for
// a minute, then its blue part raised by 0x11 a second up to 0xEE, white from
// 75 seconds on.
uint32_t FadeColour(int32_t halfSeconds);
// The fade of a competitor's row for run: measured from the run's finish
// (its start impulse's PC time plus its run time; a run without a time
// measures from the start).
uint32_t FinishFadeColour(const CompetitorType& competitor, int run, int32_t nowMs);

// " Page 2 / 3" below ten pages, "Page 2/10" from ten on.
QString BoardPageLabel(int page, int pages);

// One step of a paged list shown ticksPerPage ticks a page, before the
// page's rows are drawn: page 0 or beyond the pages, or a single page, goes
// to page 1; a spent counter moves on (after the last page back to 1); the
// last page of several is shortened by ticksPerEmptyPlace for each empty
// place. The caller counts the counter down after drawing.
struct BoardPaging {
    int Page = 0;
    int Counter = 0;
    void Step(int entries, int perPage, int ticksPerPage, int ticksPerEmptyPlace);
    static int Pages(int entries, int perPage) { return entries <= 0 ? 1 : (entries - 1) / perPage + 1; }
};

// ---------------------------------------------------------------- the board's face

struct DigitalBoardFace {
    QString Name, Team, Club, Class;
    // Rows 1..3 at indexes 0..2.
    std::array<std::array<QString, 8>, 3> Cells{};
    std::array<bool, 3> DigitsVisible{true, true, true};
    std::array<QString, 3> Status{};
    std::array<bool, 3> StatusVisible{};
    std::array<QString, 3> Rank{};
    std::array<bool, 3> RankVisible{};
    std::array<QString, 3> RunLabel{};
    std::array<bool, 3> RunLabelVisible{};
    // The leader list: the result column's header, the page label and ten
    // rows of rank, bib, name and result with the row's colour.
    QString ResultHeader = QStringLiteral("Result");
    QString PageLabel;
    std::array<std::array<QString, 4>, 10> Leaders{};
    std::array<uint32_t, 10> LeaderColour{BoardYellow, BoardYellow, BoardYellow, BoardYellow, BoardYellow,
                                          BoardYellow, BoardYellow, BoardYellow, BoardYellow, BoardYellow};
    bool operator==(const DigitalBoardFace&) const = default;
};

// ---------------------------------------------------------------- the board

class DigitalTimingBoard {
public:
    static constexpr int MaxQueue = 10;
    static constexpr int LeaderTicksPerPage = 30;

    using Describe = std::function<bool(TimingSourceType&)>;
    // describe: which screen the board follows (DescribeActiveTimingScreen
    // unless a test gives its own).
    explicit DigitalTimingBoard(Describe describe = DescribeActiveTimingScreen);

    // The window shows; only then do the ticks and the queue act.
    bool Showing = false;

    // The window was shown: queue emptied, paging restarted.
    void Shown();
    // Timer1 (100 ms): a queued finisher, else the competitor on course,
    // else the next starter.
    void Timer1Tick();
    // LeadersTimer (500 ms): the page of the ten best.
    void LeadersTick();
    // A timing screen gave the bib a finish / took it out of its finished grid.
    void AddToQueue(const QString& bib);
    void RemoveFromQueue(const QString& bib);

    // The row's text and rank as the board shows them: "DNS" blank; a
    // status text instead of the digits in rows 1 and 2; eight cells.
    void SetBoardRow(int row, const QString& text, int rank);
    void ClearBoard();

    const DigitalBoardFace& Face() const { return face_; }
    const QStringList& Queue() const { return queue_; }
    int NumInQueue() const { return static_cast<int>(queue_.size()); }
    int QueueItemCounter() const { return queueItemCounter_; }
    int LeaderPage() const { return paging_.Page; }
    int LeaderCounter() const { return paging_.Counter; }
    // Ticks of Timer1 each finisher stays: the set-up's display time in
    // seconds, at least one.
    static int DisplayTicks();

private:
    bool Sync();
    void SetDigitRowVisible(int row, bool visible);
    void ShowRunResultRow(int row, int code);
    void ShowCompetitor(int index, const QString& nameText, const QString& timeText);
    void ShowQueuedOrOnCourse();
    void ClearLeaders();

    Describe describe_;
    TimingSourceType source_;
    const TimingSession* sourceForm_ = nullptr;
    int sourceRun_ = 0;
    int sourceSex_ = 0;
    QStringList queue_;
    int queueItemCounter_ = 0;
    BoardPaging paging_;
    DigitalBoardFace face_;
    int shownIndex_ = 0;
};

// A forerunner's bib ("F..."): the board shows no result for it.
bool BibStartsWithF(const QString& bib);
