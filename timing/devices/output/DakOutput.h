#pragma once
// The Dak scoreboard controller: texts to its RTD frames 1 to 9 over a serial
// line and/or two UDP targets, and the control window's programme of its own
// (time of day or blank on frame 1, a test message on frame 2, a custom text
// on a chosen frame, a rotating series of pages on a chosen frame).
//
// DakOutput holds what the window shows (plain values: the display choice,
// the series list and its label, the text area's lines 3 to 5) and every
// rule; the window mirrors these values into its controls, hands user
// actions back and runs the 1000 ms timer while TimerEnabled() says so.
//
// Frames on the wire (single-byte Windows-1252, the same bytes on both):
//   serial  CR "0" ff "    " text(220) CR   = 229 bytes
//   UDP     CR c  ff "    " text(280) CR   = 289 bytes, c the target's
//           change counter "0".."9"
// ff is the frame with a leading zero. A CR or LF inside a text would end the
// frame early, so both go out as blanks, as "(" and ")" always do.
//
// The series is paced on a steady clock: a page put up just before midnight
// changes on time, although the time of day starts again at 0. The time of
// day is read only for the "hh:nn:ss  " prefix. A page stays up for
// SecondsPerPage seconds: at each step of the timer it is sent again, and the
// step on which that time has passed puts up the next page (after the last,
// the first). An empty list counts as one empty page.
//
// Every routine catches at its boundary and logs (unit "Dak").

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/DefaultsFile.h"
#include "core/FixedArray.h"
#include "timing/devices/output/OutputClock.h"

class SerialLineOut;

// Steady milliseconds for the series' pace and the time of day for the
// prefix: the clocks of every board output.
using DakClock = ScoreboardClock;
using SystemDakClock = SystemScoreboardClock;

// Sends one datagram to a UDP address and port (the window layer's
// socket; tests record).
class DatagramSender {
public:
    virtual ~DatagramSender() = default;
    virtual void SendDatagram(const QString& address, uint16_t port, const QByteArray& bytes) = 0;
};

// The display choices ("Display (frame)").
enum DakDisplayChoice : int {
    DakDisplayBlank = 0,       // "Blank (1)"
    DakDisplayTime = 1,        // "Time (1)"
    DakDisplayTest = 2,        // "Test (2)   blank and stop"
    DakDisplaySinglePage = 3,  // "Single Page"
    DakDisplaySeries = 4,      // "Series"
    DakDisplayCustom = 5,      // "Custom"
};

namespace DakTexts {
inline const QString NotActive = QStringLiteral("Serial Port to Dak not Active");
inline const QString EnterIPAndPort = QStringLiteral("IP and Port number must be entered first!");
inline const QString CustomFrameCaption = QStringLiteral("Custom Frame");
inline const QString CustomFramePrompt = QStringLiteral("Enter Custom Frame Number (1..9)");
inline const QString CustomTextCaption = QStringLiteral("Custom Text");
inline const QString CustomTextPrompt = QStringLiteral("Enter Custom Text");
}  // namespace DakTexts

// Serial frames go out only with more than the text's length + this many
// bytes free in the write buffer.
inline constexpr int DakMinFreeSpaceBeyondText = 230;
inline constexpr int DakSerialTextWidth = 220;
inline constexpr int DakUDPTextWidth = 280;

// The frames on the wire for a text already prepared by SendToDak (brackets,
// CR and LF blanked, prefix added); frame 1..9.
QByteArray DakSerialFrame(int frame, const QString& s);
QByteArray DakUDPDatagram(int counter, int frame, const QString& s);

// One UDP target: the address and port it was activated with, and its
// "Send via UDP" box.
struct DakUDPTarget {
    QString Address;
    uint16_t Port = 0;
    bool Checked = false;
};

class DakOutput {
public:
    using Opener = std::function<std::unique_ptr<SerialLineOut>(int port)>;

    // The clock and the sender are not owned; nullptr uses the system clock
    // and sends no datagrams.
    explicit DakOutput(DakClock* clock = nullptr, DatagramSender* sender = nullptr);
    ~DakOutput();
    DakOutput(const DakOutput&) = delete;
    DakOutput& operator=(const DakOutput&) = delete;

    // ---------------------------------------------------------------- outputs
    // How a numbered port is opened (empty: no port ever opens). The
    // program's opener is OpenDakSerialLine.
    void SetOpener(Opener opener);
    // The port box's choice: closes the port and, when the text is a whole
    // number above 0, opens that port (a port that does not open is left
    // closed without a message).
    void DakPortBoxChange(const QString& text);
    bool SerialOpen() const;
    // The number of the open port; 0 when none is open.
    int PortNumber() const;

    // "Send via UDP" of target 1 or 2 clicked to the state checked. Checking
    // with a non-blank address and a port 1..65535 activates the target; else
    // the error box "IP and Port number must be entered first!" and the box
    // goes back unchecked. Unchecking stops its datagrams (the address and
    // port stay). Gives the box's state afterwards.
    bool UDPCheckBoxClick(int target, bool checked, const QString& address, const QString& portText);
    // The saved outputs at start-up: each one saved checked goes through the
    // click's rule with its saved address and port.
    void RestoreUDPOutputs(const FixedArray<DakUDPOutputType, 2>& saved);
    const DakUDPTarget& UDPTarget(int target) const { return targets_[target]; }

    // ---------------------------------------------------------------- sending
    // Sends s to a frame (see the header comment for the bytes).
    void SendToDak(int Frame, const QString& s);

    // ---------------------------------------------------------------- series
    void ClearSeries();
    void AddToSeries(const QString& s);
    // With at least one page: the series goes to FrameNum from its first
    // page at once, and the display choice becomes Series.
    void StartSeries(int FrameNum);
    // A click on row (1-based) of the series list shows that page at once
    // and restarts its time.
    void SeriesRowClick(int row);
    const QStringList& SeriesPages() const { return seriesPages_; }
    // The "Page #" cell of a row: two blanks + the row number.
    static QString SeriesPageNumberText(int row);
    int SeriesFrameNum = 0;
    // The page shown, 1-based (0 before the first); the window selects its
    // row in the list.
    int CurrentSeriesPage = 0;
    QString SeriesFrameLabel;
    // "Seconds per page" (10 at start).
    int SecondsPerPage = 10;

    // ---------------------------------------------------------------- custom
    // The two buttons' input boxes; a frame other than 1..9 is ignored.
    void SetCustomFrameClick();
    void SetCustomTextClick();
    int CustomFrame = 1;
    QString CustomText;

    // ---------------------------------------------------------------- programme
    // A click on the display choice; fromUser when the list has the keyboard
    // focus. Starts the timer. The user cannot pick Single Page or Series
    // (the program sets those): the choice goes back to the one held. Gives
    // the choice afterwards.
    int DisplayTypeRadioClick(int choice, bool fromUser);
    // The list gets the focus: the choice now shown is held.
    void DisplayTypeRadioEnter();
    int DisplayChoice() const { return displayChoice_; }
    int DisplayRadioHold = DakDisplayTime;

    // One step of the 1000 ms timer.
    void DakTimerTimer();
    bool TimerEnabled() const { return timerEnabled_; }

    // "Fast Output (same data, don't use serial)", checked at start; the
    // timing screens read it.
    bool FastDataRadio = true;

    // ---------------------------------------------------------------- text area
    // Line 3 (">>" + last text), line 4 (frame or "not active") and line 5
    // ("  Custom(" + frame + ")>" + text).
    QString SentLine;
    QString FrameLine;
    QString CustomLine;

    // The change counter (0..9) of UDP target 1 and 2: the digit of its next
    // datagram.
    int UDPChangeFlag1 = 0;
    int UDPChangeFlag2 = 0;

private:
    void SetCustom();
    void SeriesStep();
    bool AnyUDPChecked() const;

    DakClock* clock_;
    DatagramSender* sender_;
    std::unique_ptr<DakClock> ownClock_;
    Opener opener_;
    std::unique_ptr<SerialLineOut> line_;
    int portNumber_ = 0;
    FixedArray<DakUDPTarget, 2> targets_;
    QStringList seriesPages_;
    // Steady ms the current page went up; none: change at the next step.
    bool pageTimeSet_ = false;
    int64_t SeriesPageTime = 0;
    int displayChoice_ = DakDisplayTime;
    bool timerEnabled_ = true;
};

// Opens a numbered port for the Dak board at 9600 baud, even parity, 8 data
// bits, 1 stop bit, no flow control, DTR and RTS off; nullptr when it cannot
// be opened.
std::unique_ptr<SerialLineOut> OpenDakSerialLine(int port);
