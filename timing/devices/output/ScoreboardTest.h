#pragma once
// The rules of the set-up window's "Scoreboard" page, without a display:
// what a change of the scoreboard type shows (the baud list, the framing
// labels, the option controls), the test pattern that lets the operator see
// that cabling, baud rate and protocol match (one step: the bytes, the
// preview lines, the wait), and the RTNM screen selection the timing screens
// send to a text-output board.
//
// The pattern never waits itself: the page runs it from a timer, one step
// per timeout, so the 100 ms tick and the stop button keep working.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "timing/devices/output/ScoreboardFormats.h"

// ---------------------------------------------------------------- type change
// What the page shows after the type list changed.
struct ScoreboardTypeView {
    int SBIndex = 0;               // the stored type ("none" keeps the old one)
    bool BaudListEnabled = false;  // false for "none"
    QStringList BaudItems;         // the rates offered, the first the default
    QString Baud;                  // the rate shown after the change ("" for "none")
    QString ParityLabel;           // "E" for type 9, else "N"
    QString BitsLabel;             // "7" for type 9, else "8"
    int DataBits = 8;              // what the scoreboard port gets
    bool ALGEradioVisible = false;
    bool TAG980ButtonVisible = false;
    bool DefineRTNMButtonVisible = false;
    bool MicrotabControlsVisible = false;
};

// chosenItem: the item of the type list (0 "none"); shownBaud: the baud shown
// before the change; showing: the window is showing (types 16 and 17 then
// take 1200); sbIndex: the stored type.
ScoreboardTypeView SBTypeChangeRule(int chosenItem, const QString& shownBaud, bool showing, int sbIndex);

// ---------------------------------------------------------------- the test
// How the preview panel is laid out for a type.
struct ScoreboardTestLayout {
    bool WidePanel = false;          // types 16, 17, 20, 21, 22: as wide as the page
    int PreviewLines = 2;            // 4 for types 21 and 22
    bool SecondLineUsed = false;     // types 4, 6, 12, 20, 21, 22
    bool NoteVisible = true;         // the forerunner note; not for 21 and 22
    bool TextOutputPreview = false;  // types 14 and 15: characters 1 to 50 and 51 to 99
};
ScoreboardTestLayout ScoreboardTestLayoutOf(int type);

// One step of a test pattern.
struct ScoreboardTestStep {
    QList<QByteArray> Texts;  // sent to the scoreboard in this order
    QStringList Preview;      // the preview lines (as many as the layout has)
    QString Text1to50;        // text outputs: what the board gets, characters 1 to 50
    QString Text51to99;       // and 51 to 99
    int WaitMs = 1000;        // the wait after this step
};

// The pattern of a type, step by step. d is the digit that starts at 1 and
// counts 1, 2, ..., 9, 0, 1, ... one step per wait.
class ScoreboardTestPattern {
public:
    // formats: the engine's (its options give the ALGE format, the HL 980
    // brightness and the Microgate scroll settings; its scroll flags move);
    // timeOfDayMs: for the text-output samples.
    ScoreboardTestPattern(int type, ScoreboardFormats& formats, std::function<int32_t()> timeOfDayMs);

    ScoreboardTestStep Next();
    // Sent when the test ends, before the boards are blanked (type 17
    // clears lines B and C).
    QList<QByteArray> EndTexts();
    // The maker's boards: the board states are reset before the blanking.
    bool ResetsBoardsAtEnd() const;
    int Type() const { return type_; }
    // Steps taken so far.
    int StepCount() const { return step_; }

    // The sample sentence the Quorvane display scrolls.
    static const QString ScrollSample;

private:
    ScoreboardTestStep makersStep();
    ScoreboardTestStep microGraphStep();
    int digit() const;  // d of the current step

    int type_;
    ScoreboardFormats& formats_;
    std::function<int32_t()> timeOfDay_;
    int step_ = 0;
    // The maker's boards: what each board shows, position by position.
    QString makersShown_[2];
};

// ---------------------------------------------------------------- RTNM screens
// Choosing entry k (counted from 0) of the timing screens' "RTNM Screen
// Select..." list sends the code 932 + k and CR, pauses 100 ms, then sends
// the custom screen's two lines (k = 2), each padded to 16 (control
// characters as blanks), and one CR, or the code and CR again (any other k).
namespace RTNMSelect {
inline constexpr int CustomEntry = 2;
inline constexpr int PauseMs = 100;
QByteArray CodeText(int k);
QByteArray CustomLinesText(const QString& line1, const QString& line2);
}  // namespace RTNMSelect

class PacedSerialLine;

// Queues the selection of entry k on the scoreboard's paced line: nothing
// sleeps, and nothing else goes out on that line during the pause. Each text
// makes the scoreboard's room test (more than its length free) when it is written.
// customLines: the two lines of "RTNM Custom Output" (read for k = 2 only).
void RTNMScreenSelect(int k, PacedSerialLine& line, const QStringList& customLines);
