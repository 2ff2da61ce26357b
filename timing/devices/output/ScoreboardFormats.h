#pragma once
// The texts every scoreboard type receives: the finish result, the running
// time and the blank board, the Southern Cross commands, the one-character
// messages of Harrowmeade's own boards, the two fixed-column text outputs,
// the Microgate frames and rows, and the table of types (names, boards, line
// settings).
//
// Every text is single-byte and built as bytes: control characters, the dark
// digit 0xFF, the maker's letter codes and Microgate checksums go out as the
// bytes they are; names and other race texts are encoded to Windows-1252
// where they are put in.
//
// Times are in ms. m = T div 60000, s = (T mod 60000) div 1000,
// f = T mod 1000, h = f div 10.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/FixedArray.h"

// The board types, as the scoreboard type list numbers them.
namespace SBType {
enum : int {
    None = 0,
    TagHeuer502 = 1,
    Alge = 2,
    Makers = 3,
    TwoMakers = 4,
    SouthernCross = 5,
    TwoSouthernCross = 6,
    CP705Alge = 7,
    HL990 = 8,
    Electronumerics = 9,
    TagMode000 = 10,
    PhoenixB = 11,
    TwoAlge = 12,
    HL980 = 13,
    TextOutput1 = 14,
    TextOutput2 = 15,
    Quorvane = 16,
    Quorvane2 = 17,
    Infomaster1 = 18,
    Infomaster3 = 19,
    Micrograph = 20,
    Micrograph2High = 21,
    Micrograph2High2Wide = 22,
    TwoHL980 = 23,
};
}
inline constexpr int ScoreboardTypeCount = 24;

// ---------------------------------------------------------------- the type table
// The list text of a type (0..23); empty outside.
QString ScoreboardTypeName(int type);
QStringList ScoreboardTypeNames();
// 2 for the two-board types 4, 6, 12, 17, 21, 22; 1 for every other.
int NumberOfBoardsOfType(int type);
// The baud rates offered for a type, the first the default.
QList<int> ScoreboardBaudRates(int type);
// Type 9 runs at 7 data bits and even parity, every other at 8 and none.
int ScoreboardDataBits(int type);
bool ScoreboardEvenParity(int type);

// ---------------------------------------------------------------- Microgate
// ESC + content + ETX + checksum: every byte of ESC, content and ETX is
// added, less 128 each time the total then passes 127.
QByteArray MicroGraphFrame(const QByteArray& content);
// Text line n (1 is "A"): chr(64 + n) "S00" and the text in 20.
QByteArray MicroGraphSBString(int lineNum, const QString& s);
// Text placed at pixel column x and row y.
QByteArray MicroGraphGraphicalSBString(int x, int y, const QByteArray& s);
// Bib, time and place at result line `line`; type 21 puts line 2 on line 3.
QByteArray MicroGraphResultRow(int type, int line, const QString& bib, const QString& place, const QString& time);
QByteArray MicroGraphNameRow(int line, const QString& name);
// One leader row; the name only on type 22. With runningTime the time's last
// three characters (all it has when shorter) become 0xFF and two blanks.
QByteArray MicroGraphRowString(int type, int row, int rank, const QString& bib, const QString& name,
                               const QString& time, bool runningTime);

// ---------------------------------------------------------------- options
// What the texts read of the set-up: the working copy's choices.
struct ScoreboardOptions {
    int Type = 0;              // SBIndex
    int AlgeFormat = 0;        // 0 "Usual Data Format", 1 "Alternate Format (older display)"
    int TAG980intensity = 0;   // brightness digit G = 3 - this
    int ScrollSpeed = 0;       // hundredths to pause when scrolling (0 when not a number)
    int BoardsWide = 1;        // 1..3
    bool NumericOnly = false;  // "Numeric Data Only"
};

// The three-run timing screen's own scoreboard line for the text outputs
// (the bib, format 14 or 15, running or not, ms) and its run number; unset
// until that screen provides them, and then the race's lines are used.
struct ThreeRunScoreboardSource {
    std::function<QString(const QString& bib, int format, bool isRunning, int ms)> ScoreboardText;
    std::function<int()> RunNumber;
};

class ScoreboardFormats {
public:
    ScoreboardOptions Options;
    ThreeRunScoreboardSource ThreeRun;
    // True while a scrolling message runs on a line of board 1 or 2.
    FixedArray<bool, 2> MicrotabScrolling{};

    // The text queued for a finish (empty for type 0, and for types 14, 15
    // and 22 without a found competitor). Types 3 and 4: the 10 characters
    // the board should show.
    QByteArray FinishText(int board, const QString& bib, int place, int t, int crs);
    // The running texts of a board at elapsed time e, in the order they are
    // sent (none for types 3 to 6, and for 14, 15, 22 without a competitor).
    QList<QByteArray> RunningTexts(int board, const QString& countingBib, int e, int countingRun);
    // The texts that blank a board (types 3, 4: none, the board's wanted
    // text becomes blanks; 14, 15: the repeated line, see TextOutputBlank).
    QList<QByteArray> BlankTexts(int board);

    // Types 3 and 4: the wanted 10 characters.
    static QString MakersFinishText(const QString& bib, int place, int t);
    static QString MakersRunningText(const QString& toSend, int e);
    // At a count start: the bib field and seven blanks; ten blanks for a bib
    // outside 1..999.
    static QString MakersCountStartText(const QString& bib);
    // Position p (1..10) of board b showing character c.
    static QByteArray MakersCharacterMessage(int board, int position, QChar c);

    // Types 5 and 6.
    static QByteArray SouthernCrossBibLine(int board, const QString& bib);
    static QByteArray CountFrom(int t);

    // Types 14 and 15: the line for a finish or the running time; empty when
    // the competitor is not found in the current half.
    QByteArray TextOutputFinish(const QString& bib, int crs);
    QByteArray TextOutputRunning(const QString& countingBib, int e, int countingRun);
    static QByteArray TextOutputBlank();

    // Types 16 and 17: the display line commands (line "A", "B" or "C").
    QByteArray QuorvaneStatic(QChar line, const QString& s);
    QByteArray QuorvaneScrolling(QChar line, const QString& s);
    QByteArray QuorvaneStopScrolling();
    QByteArray QuorvaneClearLine(QChar line);
    // "Send Message to Microtab".
    QByteArray MicrotabMessage(const QString& message);

private:
    QByteArray finishText(int board, const QString& bib, int place, int t, int crs);
    QList<QByteArray> runningTexts(int board, const QString& bib, int e, int countingRun);
    QByteArray brightness() const;
    bool threeRunShowing() const;
    static int boardOfLine(QChar line);
};
