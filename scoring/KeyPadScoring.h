#pragma once
// The judges' keypad scoring of a judged event: one line per rider gathered
// from the keypad log, the acceptance of a complete line into the rider's
// run, the leader list, the texts for the Dak board and the judged-event
// update file that an outside results display reads.
//
// A line holds the scores grid's 14 cells (bib, name, judges A-F, score,
// status or wait seconds, the time of day it was made, the Dak mark, the
// remove cell and the best total) and, beside the judge cells, the exact
// hundredths each judge gave: a cell shows one decimal (8.2 for 825), the
// run gets 825.
//
// Scores go into HalfPRound[SnowboardCurrentRound].Run[RunIndex + 1] of the
// rider in the current half; only judges 1..SnowboardNumJudges are stored
// (the others 0), Status becomes 1 and the competitor is stamped changed.
//
// The update file is written whole (a temporary file renamed over it), in
// Windows-1252 without an XML declaration, each line ended by CR LF. Its
// path is the settings value "Event Update File" (platform/SettingsStore.h);
// without one, "Skerrow2.xml" in the data folder.
//
// Questions, warnings and input boxes go through Prompt(); the Dak board,
// the keypad log window and the announcer through KeyPadSeams(). Every
// operation catches its own errors and logs them (unit "KeyPad"); it stops
// where the error occurred.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// ---------------------------------------------------------------- grid columns
inline constexpr int KeyPadGridColumns = 14;
inline constexpr int KeyPadBibCol = 0;
inline constexpr int KeyPadNameCol = 1;
inline constexpr int KeyPadFirstJudgeCol = 2;  // judge A; judge F is column 7
inline constexpr int KeyPadLastJudgeCol = 7;
inline constexpr int KeyPadScoreCol = 8;
inline constexpr int KeyPadStatusCol = 9;
inline constexpr int KeyPadMadeCol = 10;
inline constexpr int KeyPadDakCol = 11;
inline constexpr int KeyPadRemCol = 12;
inline constexpr int KeyPadBestCol = 13;

// The leader grid: 10 rows below the heading row, 6 columns.
inline constexpr int KeyPadLeaderRows = 10;
inline constexpr int KeyPadLeaderColumns = 6;

// The settings value of the update file's path.
inline const QString EventUpdateFileSetting = QStringLiteral("Event Update File");

namespace KeyPadTexts {
inline const QString Caption = QStringLiteral("Keypad Interface");
inline const QString StatusOK = QStringLiteral("OK");
inline const QString DakMark = QStringLiteral("<---");
inline const QString OKWithoutAllScores = QStringLiteral("OK without all scores!");
inline const QString NotThisManyJudges = QStringLiteral("Not this many Judges!");
inline const QString NoScoresForAll = QStringLiteral("Don't have scores for all judges!");
inline const QString CloseQuery = QStringLiteral("Scores that are not OK'd will be lost!\r\rClose anyway?");
inline const QString AddCaption = QStringLiteral("Add to List");
inline const QString AddPrompt = QStringLiteral("Bib to Add ");
inline const QString TwoSetsHelp = QStringLiteral(
    "Two Sets of Judges\r\rIf you have 3 judges per person you can have 2 sets of judges.\r\r"
    "Keypad 1 is still the head judge\rKeypads 2, 3 && 4 are for the 1st set of judges\r"
    "Keypads 5, 6 && 7 are for the 2nd set of judges");
}  // namespace KeyPadTexts

// The scores grid's heading texts; the judge headings D, E and F only for at
// least 4, 5 and 6 judges.
std::array<QString, KeyPadGridColumns> KeyPadGridHeadings(int numJudges);
// The leader grid's headings; "  Run 2" only when best of more than 1 run,
// "  Run 3" only above 2.
std::array<QString, KeyPadLeaderColumns> KeyPadLeaderHeadings(int bestOf);

// The status clock: "h:nn:ss am/pm" (12-hour, hour without a leading zero)
// followed by six blanks.
QString KeyPadStatusClockText(int32_t timeOfDayMs);
// The update file's time: "h:nn:ss", 24-hour, hour without a leading zero.
QString KeyPadUpdateTimeText(int32_t timeOfDayMs);
// The update file's path (see the header comment).
QString EventUpdateFileName();

// One line of the scores grid.
struct KeyPadLine {
    std::array<QString, KeyPadGridColumns> Cells;
    // The exact hundredths behind judge cells A..F (index 0..5); 0 for an
    // empty cell.
    std::array<int32_t, 6> Hundredths{};
    bool Empty() const;
};

// A judge's score as its cell shows it: FixedToStr(hundredths div 10, 5, 1).
QString KeyPadJudgeCellText(int32_t hundredths);

class KeyPadScoring {
public:
    KeyPadScoring();

    // ---------------------------------------------------------------- the window's choices
    // RunNumberRadio's item (0 for run 1); the scores go into run RunIndex + 1.
    int RunIndex = 0;
    bool TwoSetsOfJudges = false;     // "Two Sets of Judges"
    bool AutoToDak = true;            // "Automatically send score to Dak when OK received"
    bool ResultsToSkerrow = true;     // "Results to Skerrow": write the update file
    QString HeatText;                 // "Heat (if checked in header)"
    // The time of day in milliseconds (TimeOfDayMs unless a test sets one).
    std::function<int32_t()> TimeOfDay;

    // ---------------------------------------------------------------- lines
    // The grid's lines 1..LineCount(); an empty grid has one empty line.
    int LineCount() const { return static_cast<int>(lines_.size()); }
    const KeyPadLine& Line(int line) const;
    const QString& Cell(int line, int column) const;
    // The first line whose bib, trimmed, equals bib; 0 when none.
    int FindLine(const QString& bib) const;
    // Makes line 1 a new empty line, every line moving one down (the grid
    // grows unless it holds only one empty line).
    void InsertLineOnTop();
    // A new line 1 for bib: its name and best column when the bib is a
    // competitor's of the current half, the time it was made.
    void NewLine(const QString& bib);
    // Judge's keypad score (judge 1..6, the keypad - 1) into its column of a
    // line; with two sets a judge above the number of judges writes into the
    // first set's column.
    void SetJudgeScore(int line, int judge, int32_t hundredths);
    // Every judge column 1..SnowboardNumJudges of the line holds a text;
    // false when the check fails.
    bool ReadyForOK(int line) const;
    // Stores the line's scores in the rider's run (see the header comment),
    // shows score and "OK", refreshes the best column and the leaders, writes
    // the update file when asked and tells the announcer.
    void AcceptRow(int line);
    // Lines not yet "OK" show the whole seconds they have been waiting.
    void UpdateWaitTimes();
    // The best column of every line whose rider's chosen run is scored, then
    // the leaders.
    void RefreshBestColumn();

    // Takes every new usable row of the keypad log: a new line per unknown
    // bib, keypad 1 accepts a ready line (else the row's note "OK without all
    // scores!"), the others write their score.
    void ProcessKeyPadScores();

    // ---------------------------------------------------------------- leaders
    // Competitors of the current half with a total in the current round (by
    // heat when "Rankings by heat" is on and HeatText is one character), by
    // total from high to low, equal totals in competitor order.
    void BuildLeaderList();
    const std::vector<int>& LeaderIndex() const { return leaderIndex_; }
    const std::vector<int32_t>& LeaderScore() const { return leaderScore_; }
    int LeaderCount() const { return static_cast<int>(leaderIndex_.size()); }
    // BuildLeaderList, then the ten rows of the leader grid (and the
    // announcer's): bib, name, runs 1..3 as the event has them, best.
    void FillLeaderGrids();
    const std::vector<QStringList>& LeaderRows() const { return leaderRows_; }

    // ---------------------------------------------------------------- Dak
    // The text of a line for frame 3: 100 characters once accepted, else the
    // first 50 and 50 blanks; brackets become blanks.
    QString RowDakText(int line) const;
    // The first marked line of a competitor to frame 3 as "Single Page".
    void SendRowToDak();
    // The leader pages: five lines of 40 characters; a short last page gets
    // 30 blanks per missing line.
    QStringList LeaderDakPages();
    // "Leaders to Dak": the pages as a series to frame 4 (nothing without
    // leaders).
    void LeadersToDakClick();

    // ---------------------------------------------------------------- update file
    // The lines of the update file for the competitor at position.
    QStringList EventUpdateLines(int position);
    // Writes them to EventUpdateFileName(); a failure is logged.
    void WriteEventUpdateFile(int position);

    // ---------------------------------------------------------------- the operator
    // A click in the scores grid (line 1-based, column 0..13).
    void ScoresGridClick(int line, int column);
    // "Add Competitor".
    void AddCompetitorClick();
    // The close query: true when the window may close.
    bool CloseQuery();
    // One step of the 100 ms timer: the status clock's text (when it changed,
    // once a second, the marked line goes to the Dak board), then the keypad
    // log's new rows and the wait times.
    void TimerStep();
    const QString& StatusClock() const { return statusClock_; }

private:
    KeyPadLine& line(int line);
    void removeLine(int line);
    void judgeCellClick(int line, int column);
    void statusCellClick(int line);
    void dakCellClick(int line);
    void removeCellClick(int line);
    void clearDakMarks();

    std::vector<KeyPadLine> lines_;
    std::vector<int> leaderIndex_;
    std::vector<int32_t> leaderScore_;
    std::vector<QStringList> leaderRows_;
    QString statusClock_;
};
