#pragma once
// The serial timer ports of the timing set-up: the 1st and the 2nd timer's
// port, the choice of port and timer type, the start-up set-up, the port
// presence poll, the receive path into the timer-line parser and the raw
// data, and the rules of the set-up window's 100 ms tick.
//
// TimerPortController holds what the window's lists, labels and buttons show
// (plain values) and every rule; the window only mirrors these values into
// its controls and hands user actions back. So the rules run without a
// display, and the ports and the receive path are the real ones.
//
// Notifications: warnings from the user's own actions and from start-up go
// straight to the prompt; warnings raised inside the 100 ms tick or a
// receive event are posted and shown after that handler has returned, so no
// message box ever holds up the tick, device polling or a receive event.
//
// Receive events never process other events while they run: the bytes of
// the two timers, the tick and the parser never interleave.
//
// Every routine catches at its boundary and logs (unit "TimingTest").

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "core/Defaults.h"
#include "timing/devices/input/LanTimerLines.h"
#include "timing/devices/input/LanTimerLink.h"
#include "timing/devices/input/PtbBoxLink.h"
#include "timing/devices/input/ReplayTimerLink.h"
#include "timing/devices/input/SerialPorts.h"
#include "timing/devices/input/Srt1000Link.h"
#include "timing/devices/input/TimerLink.h"
#include "timing/devices/input/TimingSetup.h"
#include "timing/devices/input/UsbTimyLines.h"
#include "timing/devices/input/UsbTimyLink.h"

// ---------------------------------------------------------------- texts
namespace TimerPortTexts {
inline const QString TimingLogPortTaken =
    QStringLiteral("Sorry, that serial port is already\rassigned to the Timing Log output");
inline const QString FirstTimerPortTaken =
    QStringLiteral("Sorry, that serial port is already\rassigned to the 1st Timer");
inline const QString ScoreboardPortTaken =
    QStringLiteral("Sorry, that serial port is already\rassigned to the Scoreboard");
inline const QString SRT1000Restart = QStringLiteral(
    "Because of the way the SRT1000 Timer interfaces\rwith the software you'll need to restart the\r"
    "software to change to a different timer.\rThe timer settings have been disabled for now...");
inline const QString InfiniteLoopStopped = QStringLiteral("Possible infinite loop stopped!");
inline const QString Reconfiguring = QStringLiteral("Reconfiguring ports, please wait . . .");

// "Serial Port " + port + " for " + who + " cannot be found" + CR CR +
// "It will be set to 'none'"; who: "Timer", "2nd Timer", "Scoreboard",
// "Custom Scorebaord" (the custom scoreboard's own spelling).
QString CannotBeFound(const QString& port, const QString& who);
// "Serial Port " + port + CR CR + "Serial port for " + who + " not found. It
// will be set to 'none'."; who: "Timer", "2nd Timer", "Scoreboard".
QString NotFoundAtStart(const QString& port, const QString& who);
// "Serial port " + port + " has been removed!" / " has been added!".
QString PortRemoved(const QString& port);
QString PortAdded(const QString& port);
// The tick's warning: prefix + port + ") could not be opened!".
QString CouldNotBeOpened(const QString& prefix, const QString& port);

// The ALGE S4 baud-rate change: the question and the note afterwards.
QString S4BaudQuestion(const QString& current, const QString& other);
QString S4BaudDone(const QString& other);
}  // namespace TimerPortTexts

// ---------------------------------------------------------------- small rules
// The port number a list text stands for ("none" and any non-number read 0).
int PortNumberOfText(const QString& text);
// The list text of a port number (0 gives "none").
QString PortTextOfNumber(int number);
// The port numbers offered: "none" and the number of each name ("COM7"
// gives 7: the characters from the 4th on), numbers above 0 only.
QStringList PortItemsOfNames(const QStringList& portNames);

// The four labels of a type as the table gives them (baud, parity letter,
// data bits, stop bits).
struct LineSettingLabels {
    QString Baud, Parity, Bits, StopBits;
    bool operator==(const LineSettingLabels&) const = default;
};
LineSettingLabels TimerLineLabels(int timerIndex);

// A received byte as the diagnostics show it: the character when, after
// turning a to z into capitals, it is a blank, ".", "0" to ":" or "A" to
// "Z"; otherwise its code in decimal.
QString DiagnosticsForm(uint8_t c);
// A received byte as the raw data get it: visible characters as
// themselves, CR as CR LF, 255 as nothing, anything else "(" + code + ")".
QString RawDataForm(uint8_t c);

// The mapping-button rule of the 1st timer: serial with a type that is not a
// net-time type; LAN with a type other than 2; USB with a type.
bool MappingButtonRule(const TimingDataType& data);
// A timer is configured for the connection kind in use.
bool TimerSetRule(const TimingDataType& data);
// The timer is a TAG Heuer CP 540/545 (serial 23 or 24, LAN 1 or 2).
bool CP540Rule(const TimingDataType& data);

// The bytes that switch an ALGE S4 to the other baud rate: 0x8A then CR
// when the caption is "4800", else 0x89 then CR. The other rate: "4800"
// when the caption is "2400", else "2400".
QByteArray S4BaudChangeBytes(const QString& currentCaption);
QString S4OtherBaud(const QString& currentCaption);

// ---------------------------------------------------------------- raw data
// A text kept to its last Cap characters: what a timer sent for the whole
// run, without growing without bound on a noisy line.
class BoundedText {
public:
    static constexpr int DefaultCap = 1024 * 1024;
    explicit BoundedText(int cap = DefaultCap) : cap_(cap) {}
    void Append(const QString& text);
    void Clear() { text_.clear(); }
    const QString& Text() const { return text_; }
    int Cap() const { return cap_; }

private:
    QString text_;
    int cap_;
};

// The lines of a raw-data view (the last entry is the line being received),
// kept to MaxLines lines of at most MaxLineLength characters: a longer line
// continues on the next one.
class RawDataLines {
public:
    static constexpr int DefaultMaxLines = 2000;
    static constexpr int DefaultMaxLineLength = 1000;
    explicit RawDataLines(QStringList& lines, int maxLines = DefaultMaxLines, int maxLineLength = DefaultMaxLineLength)
        : lines_(lines), maxLines_(maxLines), maxLineLength_(maxLineLength)
    {
    }
    // Adds text to the line being received; '\n' starts a new line.
    // Returns what a view showing these lines appends (the same text, with
    // a '\n' where a long line was continued).
    QString Append(const QString& text);
    const QStringList& Lines() const { return lines_; }
    int MaxLines() const { return maxLines_; }

private:
    QStringList& lines_;
    int maxLines_;
    int maxLineLength_;
};

// ---------------------------------------------------------------- seams
// The diagnostics capture: whether it captures, and a line added to it.
// Without hooks nothing is captured.
struct TimerDiagnosticsHooks {
    std::function<bool()> Capturing;
    std::function<void(const QString&)> Add;
};
void SetTimerDiagnosticsHooks(TimerDiagnosticsHooks hooks);
const TimerDiagnosticsHooks& TimerDiagnostics();

// The start-up port set-up has run (set at the end of the 2nd timer's set-up
// and never cleared again); from then on the tick watches the ports.
bool PortSetupDone();
void SetPortSetupDone(bool done);
// Start-up state: PortSetupDone false, no diagnostics hooks, the port registry
// with only the timing log's provider.
void ResetTimerPortGlobals();

// ---------------------------------------------------------------- the controller
class TimerPortController : public QObject {
    Q_OBJECT

public:
    // The lists whose change runs the change handler.
    enum class ChangedList { TimerPort, TimerType, SBPort, SBBaud, SBType };

    // data: the working timing set-up (the saved copy is Defaults().TimingData).
    explicit TimerPortController(TimingDataType& data, QObject* parent = nullptr);
    ~TimerPortController() override;

    TimingDataType& TimingData;
    TimingSerialPort TimerSerial;
    TimingSerialPort TimerSerial2;
    // The scoreboard's and the custom scoreboard's ports (output only).
    TimingSerialPort SBSerial;
    TimingSerialPort CustomSBSerial;

    // ---- timer links (see TimerLink.h)
    SerialTimerLink TimerSerialLink;   // over TimerSerial
    SerialTimerLink TimerSerial2Link;  // over TimerSerial2
    LanTimerLink LanLink;
    UsbTimyLink UsbLink;
    PtbBoxLink PtbLink;
    Srt1000Link SrtLink;
    SimulatorTimerLink SimulatorLink;
    // The line decoders of the LAN and the USB families.
    LanTimerLines LanLines;
    UsbTimyLines UsbLines;
    // Timer 1's link: the replay when one is installed; otherwise by the
    // connection kind (LAN, USB) and, on serial, by the type (15 the box, 17
    // the units, any other the port).
    TimerLink& Timer1Link();
    TimerLink& Timer2Link() { return TimerSerial2Link; }
    // Tests and the benchmark: timer 1's line played from a capture (not
    // owned; nullptr goes back to the chosen link).
    void SetTimer1Replay(ReplayTimerLink* link);
    ReplayTimerLink* Timer1Replay() const { return replay_; }

    // The one receive path. Bytes waiting on a link of timer 1 or 2 (serial,
    // LAN, simulator, replay): for timer 1 the diagnostics and the cap of
    // one event, the raw data, then the decoder of the line family (the
    // serial parser of the timer's type, or the LAN decoder). Timer 1's
    // bytes count only from its chosen link (Timer1Link()) or the
    // simulator; any other link's bytes are read and dropped.
    void ReceiveBytes(int timerNumber, TimerLink& link);
    // One whole message of timer 1: a Timy line (the Timy's decoder) or a
    // box message (a complete type-15 line, and the raw data).
    void ReceiveLine(TimerLink& link, const QString& line);
    // One record of the cross-country units: its channel, queued when it
    // has one, and the raw-data line.
    void ReceiveSrtTiming(int32_t device, int32_t input, int32_t ms);
    // Steps 1 and 2 of the 100 ms tick: timer 1 of type 15 polls the box;
    // otherwise type 17 polls the units, unless the judges' keypads are open.
    // False: the tick's remaining steps are skipped this time.
    bool PollTimerLinks(bool keyPadsOpen);

    // The timer's printer (only while TimerPrinterChecked): the box, the
    // Timy's "DTP", the REI2's print character or the CP 540's "#PL".
    void SendToPrinter(const QString& s);
    void SendToTimyPrinter(const QString& s);
    void SendToREI2Printer(const QString& s);
    void SendTo540Printer(const QString& s);

    // ---- what the window shows
    QStringList PortItems{QStringLiteral("none")};  // items of every port list
    QString TimerPort = QStringLiteral("none");
    QString TimerPort2 = QStringLiteral("none");
    QString SBPort = QStringLiteral("none");
    QString CustomSBPortCombo = QStringLiteral("none");
    int TimerType = 0;   // item of the 1st timer's type list
    int TimerType2 = 0;  // item of the 2nd timer's type list
    LineSettingLabels TimerLabels;
    LineSettingLabels Timer2Labels;
    bool TimerTypeEnabled = false;
    bool Timer2TypeEnabled = false;
    bool MappingButtonEnabled = false;
    bool MappingButton2Enabled = false;
    bool OptionsButtonEnabled = false;
    QString OptionsButtonCaption;
    bool TimerPrinterVisible = false;
    bool TimerPrinterButtonEnabled = false;
    bool TimerPrinterChecked = true;
    bool TimyGuideVisible = false;
    bool ReconfiguringVisible = false;
    // The window is showing: the change handlers and the poll act only then.
    bool Showing = false;

    // ---- the scoreboard's port. The "Scoreboard" page sets the type's
    // values (SBType, SBBaudItems, SBParityLabel, SBDataBits) when the type
    // changes and mirrors the rest.
    // The item of the type list; 0 "none": the board gets nothing, its port
    // is held closed while SBPort, SBSerialPort and SBIndex stay.
    int SBType = 0;
    QStringList SBBaudItems;                      // the type's baud rates, the first the default
    QString SBBaud;                               // the baud list's text
    QString SBParityLabel = QStringLiteral("N");  // "E": even parity
    int SBDataBits = 8;                           // the type's data bits
    bool SBTypeEnabled = false;
    // "The scoreboard shares the timer's port" note, and the text-output
    // panel (types 14 and 15).
    bool SharesTimerNoteVisible = false;
    bool TextOutputPanelVisible = false;
    // The board's texts go out on the 1st timer's line: the scoreboard's
    // list shows the timer's port (not "none") and a type.
    bool SBWrittenThroughTimerPort() const;

    // ---- the custom scoreboard's port: the texts its page shows.
    QString CustomSBBaudCombo = QStringLiteral("9600");
    QString CustomSBParityCombo = QStringLiteral("None");
    QString CustomSBBitsCombo = QStringLiteral("8");
    QString CustomSBStopBitsCombo = QStringLiteral("1");

    // ---- receive state (the line buffers are the parsers', TimerInString1()
    // and TimerInString2())
    BoundedText RawDataText;
    BoundedText RawDataText2;
    // Lines of the 2nd timer's raw-data view (the 1st timer's are
    // RawDataList() of the race logs, which are cleared with the race).
    QStringList RawData2Lines;
    // Characters one receive event of the 1st timer handles at most.
    int ReceiveCap = 10000;

    // ---- operations
    // The start-up set-up: InitializeLists, InitializeScoreboardType, both
    // timers' settings (the scoreboard's port with the 1st timer's), then
    // InitializeCustomScoreboard.
    void Initialize();
    // Its first part: stored ports that are not present become "none" for
    // this run (with the "not found" warnings), the lists show the stored
    // ports and types.
    void InitializeLists();
    // The start-up steps of the two scoreboard pages (their hooks below).
    void InitializeScoreboardType();
    void InitializeCustomScoreboard();
    void TimerPortChange(ChangedList sender);
    void TimerPort2Change();
    void TimerType2Change();
    void ApplyTimerSettings();
    void ApplyTimer2Settings();
    void OpenTimerPort();
    void OpenTimer2Port();
    // A port without a baud rate gets 9600 N 8 1; then it is opened (a
    // failure shows as the port still closed).
    void OpenScoreboardPort();

    // The custom scoreboard's port set-up: closes the port and, after a
    // pause of 500 ms (queued: the event loop runs meanwhile), stores the
    // shown port, baud, bits, stop bits and parity into the working set-up,
    // configures and opens the port. A port that does not open becomes
    // "none" (working and saved set-up) with a beep and, once PortSetupDone,
    // the warning. A new set-up replaces one still waiting.
    void OpenCustomScoreboardPort();
    // The set-up waits for its pause.
    bool CustomPortSetUpPending() const { return customSetUpPending_; }
    // The user chose a port (only while showing): a port another function
    // holds is refused (the list goes back to "none"); otherwise the set-up.
    void CustomSBPortComboChange();
    // The baud rate changed (only while showing): the set-up again.
    void CustomSBBaudComboChange();
    // The presence poll over the names the system lists now.
    void PortManagerTimerTimer();
    void PortManagerTimerTimer(const QStringList& portNames);
    // The receive events of the two serial ports.
    void TimerSerialRxChar();
    void TimerSerial2RxChar();
    // Tick step: the port checks of timer 1, the scoreboard, timer 2 and the
    // custom scoreboard (only once PortSetupDone). The warnings are posted,
    // never shown inside the tick.
    void CheckTimerPorts();
    // Shows a warning once the running handler has returned (for warnings
    // raised inside the tick or a receive event).
    void PostWarning(const QString& text);

    bool TIMY() const;
    bool REI2() const;
    void UpdateTimerPrinterControls();

    // Adds a whole line to the 1st timer's raw data (with CR LF) as the LAN,
    // USB and library timers do, or text as it comes (the simulator).
    void AddRawDataLine(int timerNumber, const QString& line);
    void AddRawDataText(int timerNumber, const QString& text);

    // The set-up to save: the working record, with each port that was
    // missing at start-up put back while the user has not chosen another
    // for it, so a device plugged in late is not forgotten.
    TimingDataType TimingDataForDefaults() const;
    // Ports remembered as missing at start-up (0: none).
    int MissingTimerPort() const { return missingTimer_; }
    int MissingTimerPort2() const { return missingTimer2_; }
    int MissingSBPort() const { return missingSB_; }
    int MissingCustomSBPort() const { return missingCustomSB_; }

    // ---- seams (the scoreboard pages)
    // Start-up, after the scoreboard's port list is shown: the scoreboard
    // page's type change (it sets SBType, SBBaudItems, SBBaud, SBParityLabel
    // and SBDataBits). Unset: nothing.
    std::function<void()> ScoreboardTypeSetUp;
    // Start-up, after both timers' settings: the custom scoreboard's page
    // fills its controls from the set-up and applies them. Unset: the
    // custom port's set-up with the values shown.
    std::function<void()> CustomScoreboardSetUp;

signals:
    // A shown value changed: the window mirrors the values again.
    void ViewChanged();
    // Text for a raw-data view of timer 1 or 2 ('\n' starts a new line).
    void RawDataAdded(int timerNumber, const QString& viewText);
    // The port lists' items changed (the presence poll).
    void PortItemsChanged(const QStringList& items);
    // The custom scoreboard's list was set to "none" by the presence poll
    // (its change handler has run).
    void CustomSBPortCleared();
    // The custom port's set-up has run (after its pause).
    void CustomPortSetUpDone();
    // The set-up gave timer 1 the type 17: the units' initialisation window
    // is to be shown (modally).
    void SRT1000SetupWanted();

private:
    void receive(int timerNumber, TimerLink& link, bool deferred);
    void handleLost(int timerNumber);
    void linkLost(TimerLink& link);
    void connectLinks();
    void flushWarnings();
    void applyLineSettings(TimingSerialPort& port, int timerIndex, LineSettingLabels& labels);
    // A port that did not open: a beep, its list back on "none", forget()
    // clears what the set-up holds of it, and once the set-up is done the
    // window is shown the change and warned that the function's port cannot
    // be found.
    void portNotFound(QString& portList, const QString& function, const std::function<void()>& forget);
    void refuseTimerPort();
    bool portListedNow(int number) const;
    void applyScoreboardPort();
    void customPortSetUp();
    void registerOwners();

    QStringList pendingWarnings_;
    bool flushPosted_ = false;
    bool drainPosted1_ = false;
    bool drainPosted2_ = false;
    int missingTimer_ = 0;
    int missingTimer2_ = 0;
    int missingSB_ = 0;
    int missingCustomSB_ = 0;
    bool customSetUpPending_ = false;
    int customSetUpToken_ = 0;
    ReplayTimerLink* replay_ = nullptr;
    QMetaObject::Connection replayData_;
    QMetaObject::Connection replayLost_;
};
