/*
 * Turns the port and type lists of the timing set-up into open serial ports, and puts a list back
 * on "none" when its port cannot be used. A change handler closes the port concerned, asks the
 * port owners about conflicts and runs an apply step, which copies the lists into TimingData, sets
 * the line and opens the port. Initialize has to fill the lists first, because the apply steps
 * read them back. Failures while applying go through portNotFound, later losses are found by
 * CheckTimerPorts, and PortManagerTimerTimer follows ports that come and go.
 */
#include "timing/devices/input/TimerPorts.h"

#include <QTimer>
#include <algorithm>

#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceLogs.h"
#include "core/TextHelpers.h"
#include "platform/SerialPortList.h"
#include "timing/devices/input/PortOwnership.h"
#include "timing/devices/input/TimerLineParser.h"
#include "timing/devices/input/TimingLogPort.h"
#include "timing/devices/input/TimingSetup.h"

namespace {
const QString unit = QStringLiteral("TimingTest");
const QString none = QStringLiteral("none");

TimerDiagnosticsHooks& diagnosticsHooks()
{
    // Built on the first call, so the hooks exist whatever the order in which static objects of
    // other units are initialised.
    static TimerDiagnosticsHooks hooks;
    return hooks;
}

// Set at the end of ApplyTimer2Settings. While it is false, portNotFound only beeps and
// CheckTimerPorts does nothing.
bool& portSetupDone()
{
    static bool done = false;
    return done;
}

// The bounds for indexing ExternalTimers; an index from a list or a stored set-up is checked here
// first.
bool validTimerIndex(int index) { return index >= 0 && index <= 25; }

bool isVisible(uint8_t c)
{
    // Lower case is folded to upper case for the test alone: 'a' (97) becomes 65. The range '0' to
    // ':' takes in the colon because it directly follows '9', so the characters of a time such as
    // 12:03.45 all count as visible.
    const uint8_t u = (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c;
    return u == ' ' || u == '.' || (u >= '0' && u <= ':') || (u >= 'A' && u <= 'Z');
}

// Opens a closed port; one never given line settings opens at 9600 N 8 1.
// A failure shows as the port still closed.
void openAtDefaultLine(TimingSerialPort& port)
{
    // A baud rate of 0 stands for a port without line settings; settings made earlier are left as
    // they are.
    if (port.LineSettings().Baud == 0)
        port.SetLineSettings(SerialLineSettings{9600, u'N', 8, 1});
    port.Open();
}

// The port-number fields of the set-up record are signed bytes.
bool fitsPortField(int number) { return number >= 0 && number <= 127; }

// The scoreboard types of the type list: 0 "none" to 23.
bool validScoreboardType(int type) { return type >= 0 && type <= 23; }

// The custom scoreboard's parity text as a letter: "None" none, "Even"
// even, anything else odd.
QChar customParityLetter(const QString& text)
{
    if (text == QLatin1String("None"))
        return u'N';
    if (text == QLatin1String("Even"))
        return u'E';
    return u'O';
}

int32_t numberOfText(const QString& text)
{
    // The range test comes before the cast, so a number too large for 32 bits becomes 0 instead of
    // wrapping. Callers treat 0 as no usable number.
    const int64_t n = StrToInt64Safe(text);
    return (n >= 0 && n <= 1000000000) ? static_cast<int32_t>(n) : 0;
}
}  // namespace

// ---------------------------------------------------------------- texts
namespace TimerPortTexts {
QString CannotBeFound(const QString& port, const QString& who)
{
    return QStringLiteral("Serial Port ") + port + QStringLiteral(" for ") + who +
           QStringLiteral(" cannot be found\r\rIt will be set to 'none'");
}

QString NotFoundAtStart(const QString& port, const QString& who)
{
    return QStringLiteral("Serial Port ") + port + QStringLiteral("\r\rSerial port for ") + who +
           QStringLiteral(" not found. It will be set to 'none'.");
}

QString PortRemoved(const QString& port)
{
    return QStringLiteral("Serial port ") + port + QStringLiteral(" has been removed!");
}
QString PortAdded(const QString& port)
{
    return QStringLiteral("Serial port ") + port + QStringLiteral(" has been added!");
}

QString CouldNotBeOpened(const QString& prefix, const QString& port)
{
    // The prefix has to end with the opening bracket that the text after the port closes: "Serial
    // Port for Timer (" and "3" give "Serial Port for Timer (3) could not be opened!".
    return prefix + port + QStringLiteral(") could not be opened!");
}

QString S4BaudQuestion(const QString& current, const QString& other)
{
    return QStringLiteral("Press OK to send a code to the S4 to change the Baud rate\rfrom ") + current +
           QStringLiteral(" to ") + other + QStringLiteral(".") + QStringLiteral("\r\r") +
           QStringLiteral("But before doing this make sure you can receive inputs at") + QStringLiteral("\r") +
           QStringLiteral("the current speed and have a bi-directional cable to the S4.") + QStringLiteral("\r") +
           QStringLiteral("If using a scoreboard adapter this will need to be removed") + QStringLiteral("\r") +
           QStringLiteral("for a direct connection.");
}

QString S4BaudDone(const QString& other)
{
    return QStringLiteral("The S4 should now be at ") + other + QStringLiteral("\r\r") +
           QStringLiteral("This can be checked by clicking the \"line test\" toggle up and") + QStringLiteral("\r") +
           QStringLiteral("looking at the 3rd baud rate (bd3).") + QStringLiteral("\r") +
           QStringLiteral("If it is at ") + other + QStringLiteral(" then you are ready to change the timer type") +
           QStringLiteral("\r") + QStringLiteral("and check you can recieve inputs at the new speed");
}
}  // namespace TimerPortTexts

// ---------------------------------------------------------------- small rules
int PortNumberOfText(const QString& text)
{
    // Anything outside 1..100000 becomes 0, which the callers read as no port. The limit here is
    // wider than the set-up's signed-byte fields, so those callers check fitsPortField as well.
    const int64_t n = StrToInt64Safe(text);
    return (n > 0 && n <= 100000) ? static_cast<int>(n) : 0;
}

// The way back from PortNumberOfText: 3 gives "3", while 0 and negative numbers give "none".
QString PortTextOfNumber(int number) { return number > 0 ? QString::number(number) : none; }

QStringList PortItemsOfNames(const QStringList& portNames)
{
    // "none" is the first entry even when no port exists; PortManagerTimerTimer relies on this and
    // starts its loops at index 1.
    QStringList items{none};
    for (const QString& name : portNames) {
        // Skips a three-character prefix, so "COM12" gives 12. A name without a positive number
        // after it is left out of the list.
        const int64_t number = StrToInt64Safe(name.mid(3));
        if (number > 0)
            items << QString::number(number);
    }
    return items;
}

LineSettingLabels TimerLineLabels(int timerIndex)
{
    // An index outside the table gives four empty labels instead of a read past its end.
    if (!validTimerIndex(timerIndex))
        return {};
    const ExternalTimerType& t = ExternalTimers[timerIndex];
    return {QString::number(t.Baud), QString(t.Parity), QString::number(t.DataBits), QString::number(t.StopBits)};
}

// A visible character stands for itself and any other byte appears as its decimal code: 65 gives
// "A", 13 gives "13".
QString DiagnosticsForm(uint8_t c) { return isVisible(c) ? QString(QChar(c)) : QString::number(c); }

QString RawDataForm(uint8_t c)
{
    if (isVisible(c))
        return QString(QChar(c));
    // CR alone makes the line break. A following LF is shown as "(10)", and 255 adds nothing to
    // the text.
    if (c == 13)
        return QStringLiteral("\r\n");
    if (c == 255)
        return QString();
    return QStringLiteral("(") + QString::number(c) + QStringLiteral(")");
}

bool MappingButtonRule(const TimingDataType& data)
{
    // SerialLAN picks which type field counts: 0 serial, 1 LAN, 2 USB. Net-time timers and LAN
    // type 2 get no mapping button, and an unknown kind gives false.
    switch (data.SerialLAN) {
    case 0: return data.TimerIndex != 0 && !IsNetTimeTimer(data.TimerIndex);
    case 1: return data.LANTimerIndex != 0 && data.LANTimerIndex != 2;
    case 2: return data.USBTimerIndex != 0;
    default: return false;
    }
}

bool TimerSetRule(const TimingDataType& data)
{
    // A port number is required for the serial kind alone; the LAN and USB kinds need just a type.
    switch (data.SerialLAN) {
    case 0: return data.TimerSerialPort != 0 && data.TimerIndex != 0;
    case 1: return data.LANTimerIndex != 0;
    case 2: return data.USBTimerIndex != 0;
    default: return false;
    }
}

bool CP540Rule(const TimingDataType& data)
{
    if (data.SerialLAN == 0)
        return data.TimerIndex == 23 || data.TimerIndex == 24;
    if (data.SerialLAN == 1)
        return data.LANTimerIndex == 1 || data.LANTimerIndex == 2;
    return false;
}

QByteArray S4BaudChangeBytes(const QString& currentCaption)
{
    QByteArray bytes;
    // Works as a pair with S4OtherBaud. With "4800" shown, 0x8A and CR are built and the other
    // rate is "2400"; with "2400" shown, 0x89 and CR are built and the other rate is "4800".
    bytes.append(static_cast<char>(currentCaption == QLatin1String("4800") ? 0x8A : 0x89));
    bytes.append('\r');
    return bytes;
}

QString S4OtherBaud(const QString& currentCaption)
{
    return currentCaption == QLatin1String("2400") ? QStringLiteral("4800") : QStringLiteral("2400");
}

// ---------------------------------------------------------------- raw data
void BoundedText::Append(const QString& text)
{
    text_ += text;
    if (text_.size() <= cap_)
        return;
    // Drop the oldest part, a quarter of the cap at a time, so trimming is
    // rare; start at a line when one begins soon after the cut.
    qsizetype cut = text_.size() - cap_ + cap_ / 4;
    // With a cap of 1000 and 1100 characters held, the cut is at 100 + 250 = 350 and 750
    // characters stay. If a line break follows fewer than 256 characters later, the cut moves just
    // past it, so the text starts with a whole line; otherwise a line may be split.
    const qsizetype lineStart = text_.indexOf(QLatin1Char('\n'), cut);
    if (lineStart >= 0 && lineStart - cut < 256)
        cut = lineStart + 1;
    text_.remove(0, cut);
}

QString RawDataLines::Append(const QString& text)
{
    // Collects what a view showing the same lines has to append. It equals the given text except
    // for the extra breaks put in where a line reached its maximum length.
    QString view;
    if (lines_.isEmpty())
        lines_.append(QString());
    for (const QChar ch : text) {
        if (ch == u'\n') {
            lines_.append(QString());
            view += u'\n';
        } else {
            // The break is made before the character that would not fit. With a maximum of 3,
            // "abcde" is stored as "abc" and "de" and returned as "abc\nde". A line that is
            // exactly full stays unbroken until another character comes.
            if (lines_.last().size() >= maxLineLength_) {
                lines_.append(QString());
                view += u'\n';
            }
            lines_.last() += ch;
            view += ch;
        }
    }
    // Old lines are dropped after the whole text is in, so the list can exceed its maximum for the
    // length of this call. The returned text is not shortened to match.
    if (lines_.size() > maxLines_)
        lines_.erase(lines_.begin(), lines_.begin() + (lines_.size() - maxLines_));
    return view;
}

// ---------------------------------------------------------------- seams
void SetTimerDiagnosticsHooks(TimerDiagnosticsHooks hooks) { diagnosticsHooks() = std::move(hooks); }
const TimerDiagnosticsHooks& TimerDiagnostics() { return diagnosticsHooks(); }
bool PortSetupDone() { return portSetupDone(); }
void SetPortSetupDone(bool done) { portSetupDone() = done; }

void ResetTimerPortGlobals()
{
    // Controllers register their ports in their constructor, so one that exists before this call
    // does not enter the cleared owners again by itself. The timing log's entry is renewed here
    // for that reason.
    portSetupDone() = false;
    diagnosticsHooks() = TimerDiagnosticsHooks();
    SerialPortOwners().Clear();
    RegisterTimingLogPortOwner();
}

// ---------------------------------------------------------------- the controller
TimerPortController::TimerPortController(TimingDataType& data, QObject* parent)
    : QObject(parent),
      TimingData(data),
      TimerSerial(QStringLiteral("TimerSerial")),
      TimerSerial2(QStringLiteral("TimerSerial2")),
      SBSerial(QStringLiteral("SBSerial")),
      CustomSBSerial(QStringLiteral("CustomSBSerial")),
      TimerSerialLink(TimerSerial),
      TimerSerial2Link(TimerSerial2)
{
    connectLinks();
    registerOwners();
}

TimerPortController::~TimerPortController()
{
    // The registered functions capture this controller, so they have to go before it does; a later
    // conflict question would otherwise read a destroyed object.
    PortOwnership& owners = SerialPortOwners();
    for (PortFunction f :
         {PortFunction::Timer1, PortFunction::Timer2, PortFunction::Scoreboard, PortFunction::CustomScoreboard})
        owners.RemoveProvider(f, this);
}

void TimerPortController::registerOwners()
{
    // Each function holds the port its list shows; a scoreboard on the 1st
    // timer's port holds none of its own.
    PortOwnership& owners = SerialPortOwners();
    // The number is read from the list text at the time of the question, not from the set-up
    // record. A new choice therefore counts as held as soon as the text changes, before it has
    // been applied.
    owners.SetProvider(
        PortFunction::Timer1, [this]() { return PortNumberOfText(TimerPort); }, this);
    owners.SetProvider(
        PortFunction::Timer2, [this]() { return PortNumberOfText(TimerPort2); }, this);
    owners.SetProvider(
        PortFunction::Scoreboard, [this]() { return SBPort == TimerPort ? 0 : PortNumberOfText(SBPort); }, this);
    owners.SetProvider(
        PortFunction::CustomScoreboard, [this]() { return PortNumberOfText(CustomSBPortCombo); }, this);
    RegisterTimingLogPortOwner();
}

bool TimerPortController::portListedNow(int number) const
{
    // Compares with the list last taken into PortItems, not with the system itself. Zero and
    // negative stored numbers count as not listed.
    return number > 0 && PortItems.contains(QString::number(number));
}

void TimerPortController::Initialize()
{
    // The order matters. The lists must show the stored values before ApplyTimerSettings copies
    // them into the record, or the stored ports would be overwritten. ApplyTimer2Settings then
    // sets the flag that lets warnings through, so a timer or scoreboard port that fails to open
    // before that falls to "none" with a beep only.
    InitializeLists();
    InitializeScoreboardType();
    ApplyTimerSettings();
    ApplyTimer2Settings();
    InitializeCustomScoreboard();
}

void TimerPortController::InitializeScoreboardType()
{
    // Runs before ApplyTimerSettings because that step opens the scoreboard's port with SBBaud,
    // SBParityLabel and SBDataBits as they stand then.
    try {
        if (ScoreboardTypeSetUp)
            ScoreboardTypeSetUp();
    }
    LOG_CATCH(unit, 10439)
}

void TimerPortController::InitializeCustomScoreboard()
{
    // Without a hook the port is set up directly. That set-up finishes after a 500 ms pause, so
    // Initialize returns before the custom port is open.
    try {
        if (CustomScoreboardSetUp)
            CustomScoreboardSetUp();
        else
            OpenCustomScoreboardPort();
    }
    LOG_CATCH(unit, 10440)
}

void TimerPortController::InitializeLists()
{
    try {
        // Stored ports the system does not list: "none" for this run. The
        // saved set-up keeps them, so a device that appears late is used at
        // the next start.
        missingTimer_ = 0;
        missingTimer2_ = 0;
        missingSB_ = 0;
        missingCustomSB_ = 0;
        if (TimingData.TimerSerialPort != 0 && !portListedNow(TimingData.TimerSerialPort)) {
            Prompt().Warning(
                TimerPortTexts::NotFoundAtStart(QString::number(TimingData.TimerSerialPort), QStringLiteral("Timer")));
            // Remembers the number while the working record goes to 0. With port 7 stored but not
            // listed, the list shows "none", the record holds 0, and TimingDataForDefaults still
            // hands out 7.
            missingTimer_ = TimingData.TimerSerialPort;
            TimingData.TimerSerialPort = 0;
        }
        if (TimingData.TimerSerialPortTwo != 0 && !portListedNow(TimingData.TimerSerialPortTwo)) {
            Prompt().Warning(TimerPortTexts::NotFoundAtStart(QString::number(TimingData.TimerSerialPortTwo),
                                                             QStringLiteral("2nd Timer")));
            missingTimer2_ = TimingData.TimerSerialPortTwo;
            TimingData.TimerSerialPortTwo = 0;
        }
        // The lists show the stored ports and types.
        TimerPort = PortTextOfNumber(TimingData.TimerSerialPort);
        // Read after the check above, so a port that is not listed already shows as "none" and the
        // apply step does not try to open it.
        TimerPort2 = PortTextOfNumber(TimingData.TimerSerialPortTwo);
        if (!validTimerIndex(TimingData.TimerIndex))
            TimingData.TimerIndex = 0;
        // The 2nd timer takes neither the box (polled for the 1st timer
        // only) nor the units: a stored 15 or 17 reads as none.
        if (TimingData.TimerIndexTwo < 0 || TimingData.TimerIndexTwo > 24 || TimingData.TimerIndexTwo == 15 ||
            TimingData.TimerIndexTwo == 17)
            TimingData.TimerIndexTwo = 0;
        // List and record agree from here on, so the apply steps see no change of type at start-up
        // and leave the stored mappings alone.
        TimerType = TimingData.TimerIndex;
        TimerType2 = TimingData.TimerIndexTwo;
        // The scoreboard's port, checked the same way.
        if (TimingData.SBSerialPort != 0 && !portListedNow(TimingData.SBSerialPort)) {
            Prompt().Warning(TimerPortTexts::NotFoundAtStart(QString::number(TimingData.SBSerialPort),
                                                             QStringLiteral("Scoreboard")));
            missingSB_ = TimingData.SBSerialPort;
            TimingData.SBSerialPort = 0;
        }
        SBPort = PortTextOfNumber(TimingData.SBSerialPort);
        // A stored type outside 0..23 becomes 0, which keeps the scoreboard's port closed until a
        // type is chosen.
        if (!validScoreboardType(TimingData.SBIndex))
            TimingData.SBIndex = 0;
        SBType = TimingData.SBIndex;
        SBBaud = QString::number(TimingData.SBBaud);
        // The custom scoreboard's port: one that is not present is "none"
        // for this run (the saved set-up keeps it, as for the other ports).
        CustomSBPortCombo = none;
        // Zero means that no port was chosen and gives no warning.
        if (TimingData.CustomSBPort != 0) {
            if (portListedNow(TimingData.CustomSBPort)) {
                CustomSBPortCombo = QString::number(TimingData.CustomSBPort);
            } else {
                Prompt().Warning(TimerPortTexts::CannotBeFound(QString::number(TimingData.CustomSBPort),
                                                               QStringLiteral("Custom Scorebaord")));
                missingCustomSB_ = TimingData.CustomSBPort;
                TimingData.CustomSBPort = 0;
            }
        }
        // Stored values that the lists do not offer fall back to 9600, "None", 8 and 1. A stored
        // 19200, for example, shows as "9600", and customPortSetUp later writes that back to the
        // working record.
        const int32_t baud = TimingData.CustomSBBaud;
        CustomSBBaudCombo = (baud == 2400 || baud == 4800) ? QString::number(baud) : QStringLiteral("9600");
        const QString parity = TimingData.CustomSBParity;
        CustomSBParityCombo =
            (parity == QLatin1String("Even") || parity == QLatin1String("Odd")) ? parity : QStringLiteral("None");
        CustomSBBitsCombo = TimingData.CustomSBBits == 7 ? QStringLiteral("7") : QStringLiteral("8");
        CustomSBStopBitsCombo = TimingData.CustomSBStopBits == 2 ? QStringLiteral("2") : QStringLiteral("1");
        // A display time of 0 is replaced by 10.
        if (TimingData.SBDisplayTime == 0)
            TimingData.SBDisplayTime = 10;
        emit ViewChanged();
    }
    LOG_CATCH(unit, 10420)
}

void TimerPortController::refuseTimerPort()
{
    // The list goes back to "none" and the set-up follows what it shows.
    TimerPort = none;
    // With the list on "none" this closes the port and stores port 0. The chosen timer type and
    // its mapping stay in the record.
    ApplyTimerSettings();
}

void TimerPortController::TimerPortChange(ChangedList sender)
{
    try {
        // Changes of the lists count while Showing is set; filling them at other times must not
        // close or open ports.
        if (!Showing)
            return;
        // The port in question: the 1st timer's for its port list, else the
        // scoreboard's; it is closed.
        const bool timerPort = sender == ChangedList::TimerPort;
        // The port is closed first because ApplyTimerSettings opens a port only if it finds it
        // closed. Without this, the old connection would stay in use after a new choice.
        if (timerPort) {
            TimerSerial.Close();
            // The user's choice replaces the port missed at start-up, so TimingDataForDefaults
            // stops putting the old number back.
            missingTimer_ = 0;
        } else {
            // Every sender other than the 1st timer's port list ends up here, so the scoreboard
            // reopens with its current line settings. The missed port is forgotten only when the
            // port list itself was changed.
            SBSerial.Close();
            if (sender == ChangedList::SBPort)
                missingSB_ = 0;
        }
        // A port another function holds is refused (the scoreboard may share
        // the 1st timer's).
        const QString chosen = timerPort ? TimerPort : SBPort;
        // The choice "none" holds no port and needs no question to the owners.
        if (chosen != none) {
            const QString refusal = SerialPortOwners().Refusal(
                PortNumberOfText(chosen), timerPort ? PortFunction::Timer1 : PortFunction::Scoreboard);
            if (!refusal.isEmpty()) {
                Prompt().Warning(refusal);
                if (timerPort) {
                    refuseTimerPort();
                } else {
                    // The set-up follows the list, back on "none".
                    SBPort = none;
                    ApplyTimerSettings();
                }
                return;
            }
        }
        // Leaving type 17 for another type, or changing a port while it stays selected, resets
        // port and type and skips the apply step. Choosing type 0 does not come in here and is
        // applied normally.
        if (TimingData.TimerIndex == 17 && TimerType != 0) {
            TimingData.TimerSerialPort = 0;
            TimingData.TimerIndex = 0;
            TimerPort = none;
            TimerType = 0;
            emit ViewChanged();
            Prompt().Warning(TimerPortTexts::SRT1000Restart);
            return;
        }
        ApplyTimerSettings();
    }
    LOG_CATCH(unit, 10421)
}

void TimerPortController::TimerPort2Change()
{
    try {
        if (!Showing)
            return;
        // Cleared before anything is applied, because ApplyTimer2Settings leaves the saved port
        // untouched while a missed one is remembered and the list is on "none".
        missingTimer2_ = 0;
        // The 1st timer's and the scoreboard's ports as the window shows them
        // now, the timing log's, the custom scoreboard's, the Dak board's and
        // the character generator's.
        QString refusal;
        if (TimerPort2 != none)
            refusal = SerialPortOwners().Refusal(PortNumberOfText(TimerPort2), PortFunction::Timer2);
        if (!refusal.isEmpty()) {
            Prompt().Warning(refusal);
            TimerPort2 = none;
        }
        // "none" is settled here without the apply step. Port 0 goes into both the working and the
        // saved set-up, while the type and the mapping stay for the next port.
        if (TimerPort2 == none) {
            TimerSerial2.Close();
            TimingData.TimerSerialPortTwo = 0;
            Defaults().TimingData.TimerSerialPortTwo = 0;
            Timer2TypeEnabled = TimingData.TimerIndexTwo == 15 || TimingData.TimerIndexTwo == 17;
            emit ViewChanged();
            return;
        }
        // Closed first, since ApplyTimer2Settings opens the port only when it finds it closed.
        TimerSerial2.Close();
        ApplyTimer2Settings();
    }
    LOG_CATCH(unit, 10422)
}

void TimerPortController::TimerType2Change()
{
    try {
        if (!Showing)
            return;
        // Closing makes the apply step open the port again with the line settings of the new type.
        TimerSerial2.Close();
        ApplyTimer2Settings();
    }
    LOG_CATCH(unit, 10423)
}

void TimerPortController::portNotFound(QString& portList, const QString& function, const std::function<void()>& forget)
{
    // Copied because portList refers to the list text itself, which is overwritten with "none"
    // before the warning needs the old number.
    const QString shown = portList;
    Prompt().Beep();
    portList = none;
    // The caller's clean-up runs before the view is refreshed and the warning is shown, so list,
    // record and port agree while the message box is open.
    forget();
    if (PortSetupDone()) {
        emit ViewChanged();
        Prompt().Warning(TimerPortTexts::CannotBeFound(shown, function));
    }
}

void TimerPortController::applyLineSettings(TimingSerialPort& port, int timerIndex, LineSettingLabels& labels)
{
    // An index outside the table empties the labels and leaves the port's present line settings in
    // force.
    labels = TimerLineLabels(timerIndex);
    if (validTimerIndex(timerIndex))
        port.SetLineSettings(TimerLineSettings(timerIndex));
}

void TimerPortController::ApplyTimerSettings()
{
    try {
        // This method changes the saved set-up only when a port fails; otherwise it writes to the
        // working record.
        TimingDataType& saved = Defaults().TimingData;
        // A scoreboard moved onto the 1st timer's port is written through
        // the timer's line: its own port closes.
        if (SBPort != none && SBPort == TimerPort && SBSerial.IsOpen())
            SBSerial.Close();
        // The record from the lists.
        int port = PortNumberOfText(TimerPort);
        // Choosing port 200 gives -1 here: the record gets 0 instead of a wrapped signed byte, and
        // the test for a failed port further down puts the list back on "none".
        if (!fitsPortField(port))
            port = -1;  // cannot be kept in the set-up: fails below
        TimingData.TimerSerialPort = static_cast<int8_t>(port > 0 ? port : 0);
        const int sbPort = PortNumberOfText(SBPort);
        TimingData.SBSerialPort = static_cast<int8_t>(fitsPortField(sbPort) ? sbPort : 0);
        // The field has 16 bits. "115200" is stored as 65535; a plain cast would give 49664.
        TimingData.SBBaud = static_cast<uint16_t>(std::min<int32_t>(numberOfText(SBBaud), 65535));
        // The type: a new one brings its default mapping.
        if (TimerType != TimingData.TimerIndex && validTimerIndex(TimerType)) {
            TimingData.TimerIndex = static_cast<int8_t>(TimerType);
            // The box belongs to timer 1: it closes when timer 1's type
            // leaves 15, and only then.
            if (TimerType != 15 && PtbLink.IsOpen())
                PtbLink.Close();
            // These two types do not use TimerSerial. Type 15 opens the port through PtbLink,
            // which could not share it with an open TimerSerial.
            if (TimerType == 15 || TimerType == 17)
                TimerSerial.Close();
            // Reached only when the type really changes. Applying the same type again keeps a
            // mapping that has been edited since.
            TimingData.TimerMapping = ExternalTimers[TimerType].DefaultMapping;
        }
        // Taken from the record, because a list value outside 0..25 was not carried over and must
        // not select anything below.
        const int type = TimingData.TimerIndex;
        // Line settings.
        applyLineSettings(TimerSerial, type, TimerLabels);
        // The port.
        if (TimerPort == none) {
            TimerSerial.Close();
            TimerSerial.SetPortNumber(0);
        } else if (port > 0) {
            TimerSerial.SetPortNumber(port);
            if (type == 15) {
                if (!PtbLink.IsOpen()) {
                    PtbLink.SetPort(port);
                    PtbLink.Open();
                }
            } else if (type == 17) {
                // Nothing is opened for type 17 here; the signal asks its receiver to do the
                // set-up, and the failure test below therefore leaves this type out.
                emit SRT1000SetupWanted();
            } else if (!TimerSerial.IsOpen()) {
                OpenTimerPort();
            }
        }
        // A port that did not open: "none", and the set-up forgets it.
        const bool failed = TimerPort != none && (port <= 0 || (type == 15 && !PtbLink.IsOpen()) ||
                                                  (type != 15 && type != 17 && !TimerSerial.IsOpen()));
        if (failed) {
            // Port and type are cleared in the working and the saved set-up, so this port is not
            // tried at the next start. A port that was merely not listed at start-up is treated
            // more gently and stays remembered.
            portNotFound(TimerPort, QStringLiteral("Timer"), [&]() {
                TimerSerial.Close();
                TimingData.TimerSerialPort = 0;
                TimingData.TimerIndex = 0;
                saved.TimerSerialPort = 0;
                saved.TimerIndex = 0;
            });
        }
        // Read again because the failure step may just have set the type to 0; the buttons have to
        // follow that value.
        const int typeNow = TimingData.TimerIndex;
        // Enabling.
        TimerTypeEnabled = typeNow == 15 || typeNow == 17 || TimerSerial.IsOpen();
        MappingButtonEnabled = MappingButtonRule(TimingData);
        OptionsButtonEnabled = false;
        OptionsButtonCaption.clear();
        // Caption and state were reset above, so a type without options shows no caption left over
        // from the one before.
        if (typeNow == 15 || typeNow == 17 || TimerSerial.IsOpen()) {
            if (typeNow == 1 || typeNow == 2 || typeNow == 15) {
                OptionsButtonCaption = QStringLiteral("605/520/705 &Options");
                OptionsButtonEnabled = true;
            } else if (typeNow == 6 || typeNow == 7) {
                OptionsButtonCaption = QStringLiteral("Change S4 Baud Rate");
                OptionsButtonEnabled = true;
            } else if (typeNow == 17) {
                OptionsButtonCaption = QStringLiteral("SRT 1000 &Options");
                OptionsButtonEnabled = true;
            }
        }
        // The scoreboard.
        applyScoreboardPort();
        // Timer printer, guide button, the panel.
        UpdateTimerPrinterControls();
        TimyGuideVisible = TIMY();
        ReconfiguringVisible = false;
        emit ViewChanged();
    }
    LOG_CATCH(unit, 10424)
}

void TimerPortController::applyScoreboardPort()
{
    TimingDataType& saved = Defaults().TimingData;
    TextOutputPanelVisible = SBType == 14 || SBType == 15;
    const bool shares = SBPort != none && SBPort == TimerPort;
    // The note belongs to the serial kind: with a LAN or USB timer chosen it stays hidden even if
    // both lists show the same port.
    SharesTimerNoteVisible = TimingData.SerialLAN == 0 && shares;
    // Closed: no port, the 1st timer's port (the board is written through
    // the timer's line), or the type list on "none" (nothing is sent; the
    // port and the stored type stay chosen).
    if (SBPort == none || shares || SBType == 0) {
        SBSerial.Close();
        // The number is reset for "none" alone. When the port is shared or the type is 0, the port
        // object keeps its last number although it is closed.
        if (SBPort == none)
            SBSerial.SetPortNumber(0);
    } else {
        int port = PortNumberOfText(SBPort);
        if (!fitsPortField(port))
            port = 0;
        // A baud text without a usable number would give a rate of 0, so the first rate offered is
        // taken. The record has to be written again because ApplyTimerSettings stored the old text
        // before calling this.
        if (numberOfText(SBBaud) == 0 && !SBBaudItems.isEmpty()) {
            SBBaud = SBBaudItems.first();
            TimingData.SBBaud = static_cast<uint16_t>(std::min<int32_t>(numberOfText(SBBaud), 65535));
        }
        if (port > 0) {
            SBSerial.SetPortNumber(port);
            // Only the label "E" gives even parity, any other gives none. Any data length but 7
            // becomes 8, and there is one stop bit.
            SBSerial.SetLineSettings(SerialLineSettings{
                numberOfText(SBBaud), SBParityLabel == QLatin1String("E") ? u'E' : u'N', SBDataBits == 7 ? 7 : 8, 1});
            if (!SBSerial.IsOpen())
                OpenScoreboardPort();
        }
        // Covers both a port that failed to open and a number above 127, which became 0 above and
        // was not tried.
        if (!SBSerial.IsOpen()) {
            portNotFound(SBPort, QStringLiteral("Scoreboard"), [&]() {
                SBSerial.Close();
                SBSerial.SetPortNumber(0);
                TimingData.SBSerialPort = 0;
                TimingData.SBIndex = 0;
                saved.SBSerialPort = 0;
                saved.SBIndex = 0;
                // The type list follows the type cleared: a port chosen again
                // must not open with one type's framing while the board gets
                // another's texts.
                SBType = 0;
            });
        }
    }
    // The type list: while the board's port is open, or it shares the 1st
    // timer's working port, or its port is held closed by the type "none"
    // (so that a type can be chosen again).
    const bool sharesNow = SBPort != none && SBPort == TimerPort;
    // The sharing is worked out again just above because portNotFound may have set SBPort to
    // "none". With both lists on "3", the scoreboard's own port is closed, so the timer's open
    // port decides, or type 15, whose port is held by the box and not by TimerSerial.
    SBTypeEnabled = SBSerial.IsOpen() || (sharesNow && (TimingData.TimerIndex == 15 || TimerSerial.IsOpen())) ||
                    (SBPort != none && !sharesNow && SBType == 0);
}

bool TimerPortController::SBWrittenThroughTimerPort() const
{
    // The counterpart of the closed case in applyScoreboardPort: the ports are shared, but a type
    // has to be chosen as well, since nothing is sent for type 0.
    return SBType != 0 && SBPort != none && SBPort == TimerPort;
}

void TimerPortController::OpenScoreboardPort()
{
    try {
        if (SBSerial.IsOpen())
            return;
        openAtDefaultLine(SBSerial);
    }
    LOG_CATCH(unit, 10441)
}

void TimerPortController::OpenCustomScoreboardPort()
{
    try {
        CustomSBSerial.Close();
        // The rest after a pause in which the event loop runs on; a newer
        // set-up replaces this one.
        customSetUpPending_ = true;
        // Each call takes a new number, and only the latest one is carried out. Two changes within
        // 500 ms take, say, 4 and 5: the first timer finds 5 instead of 4 and does nothing, so the
        // set-up runs once, 500 ms after the last change. With this controller as the timer's
        // context, the call is dropped if the controller is destroyed first.
        const int token = ++customSetUpToken_;
        QTimer::singleShot(500, this, [this, token]() {
            if (token == customSetUpToken_)
                customPortSetUp();
        });
    }
    LOG_CATCH(unit, 10442)
}

void TimerPortController::customPortSetUp()
{
    try {
        // The pause is over, so CheckTimerPorts may judge this port again. By the time it next
        // runs, the port is open or the list is on "none".
        customSetUpPending_ = false;
        TimingDataType& saved = Defaults().TimingData;
        const int port = PortNumberOfText(CustomSBPortCombo);
        // Stored without the limit of 127 that the other three port numbers have.
        TimingData.CustomSBPort = port;
        TimingData.CustomSBBaud = numberOfText(CustomSBBaudCombo);
        TimingData.CustomSBBits = numberOfText(CustomSBBitsCombo);
        TimingData.CustomSBStopBits = numberOfText(CustomSBStopBitsCombo);
        TimingData.CustomSBParity = CustomSBParityCombo;
        if (port != 0)
            CustomSBSerial.SetPortNumber(port);
        // The settings are given before the port is opened. Data bits other than 7 become 8, and
        // stop bits other than 1 become 2.
        CustomSBSerial.SetLineSettings(
            SerialLineSettings{TimingData.CustomSBBaud, customParityLetter(CustomSBParityCombo),
                               TimingData.CustomSBBits == 7 ? 7 : 8, TimingData.CustomSBStopBits == 1 ? 1 : 2});
        // A list text that is not "none" but gives no number skips the opening and is reported as
        // not found like a port that failed.
        if (CustomSBPortCombo != none && !CustomSBSerial.IsOpen()) {
            if (port != 0)
                CustomSBSerial.Open();  // a failure shows as the port still closed
            if (!CustomSBSerial.IsOpen()) {
                portNotFound(CustomSBPortCombo, QStringLiteral("Custom Scorebaord"), [&]() {
                    TimingData.CustomSBPort = 0;
                    saved.CustomSBPort = 0;
                });
            }
        }
        emit ViewChanged();
        // Sent after a failure too; a receiver has to look at the port or the list to learn the
        // outcome.
        emit CustomPortSetUpDone();
    }
    LOG_CATCH(unit, 10443)
}

void TimerPortController::CustomSBPortComboChange()
{
    try {
        if (!Showing)
            return;
        // Closed before the conflict check, so a refused choice leaves no port open.
        CustomSBSerial.Close();
        missingCustomSB_ = 0;
        if (CustomSBPortCombo != none) {
            const QString refusal =
                SerialPortOwners().Refusal(PortNumberOfText(CustomSBPortCombo), PortFunction::CustomScoreboard);
            if (!refusal.isEmpty()) {
                Prompt().Warning(refusal);
                // The set-up follows the list, back on "none".
                CustomSBPortCombo = none;
                emit ViewChanged();
            }
        }
        // Also runs for "none": the delayed set-up then stores port 0 in the record.
        OpenCustomScoreboardPort();
    }
    LOG_CATCH(unit, 10444)
}

void TimerPortController::CustomSBBaudComboChange()
{
    try {
        if (!Showing)
            return;
        // The port is closed and set up afresh from all the custom lists after the pause; several
        // quick changes lead to one opening.
        OpenCustomScoreboardPort();
    }
    LOG_CATCH(unit, 10445)
}

void TimerPortController::ApplyTimer2Settings()
{
    try {
        TimingDataType& saved = Defaults().TimingData;
        // The 2nd timer's list offers neither the printing timer box (it is
        // polled for the 1st timer only) nor the cross-country units: those
        // types are taken as none.
        if (TimerType2 == 15 || TimerType2 == 17)
            TimerType2 = 0;
        // A number above 127 becomes -1, is stored as 0 and counts as a failed port below, as for
        // the 1st timer.
        int port = PortNumberOfText(TimerPort2);
        if (!fitsPortField(port))
            port = -1;
        TimingData.TimerSerialPortTwo = static_cast<int8_t>(port > 0 ? port : 0);
        // A port missing at start-up stays saved until the user chooses
        // another for the 2nd timer.
        if (missingTimer2_ == 0 || TimingData.TimerSerialPortTwo != 0)
            saved.TimerSerialPortTwo = TimingData.TimerSerialPortTwo;
        // Type 25 is not taken over for the 2nd timer. A new type starts with a
        // default-constructed mapping, whereas the 1st timer gets the mapping from the type table.
        if (TimerType2 != TimingData.TimerIndexTwo && TimerType2 >= 0 && TimerType2 <= 24) {
            TimingData.TimerIndexTwo = static_cast<int8_t>(TimerType2);
            TimingData.TimerMappingTwo = TimerMappingType();
        }
        if (TimingData.TimerIndexTwo == 15 || TimingData.TimerIndexTwo == 17)
            TimingData.TimerIndexTwo = 0;
        const int type = TimingData.TimerIndexTwo;
        applyLineSettings(TimerSerial2, type, Timer2Labels);
        if (TimerPort2 == none) {
            TimerSerial2.Close();
            TimerSerial2.SetPortNumber(0);
        } else if (port > 0) {
            TimerSerial2.SetPortNumber(port);
            if (!TimerSerial2.IsOpen())
                OpenTimer2Port();
        }
        // A port that was open already passes, so applying again without a change does not disturb
        // a running connection.
        const bool failed = TimerPort2 != none && (port <= 0 || !TimerSerial2.IsOpen());
        if (failed) {
            // Port and type are cleared in both set-ups. The list shows "none" from then on, and
            // the flag set further down has not been set yet on the first run, so no warning
            // appears at start-up.
            portNotFound(TimerPort2, QStringLiteral("2nd Timer"), [&]() {
                TimerSerial2.Close();
                TimingData.TimerSerialPortTwo = 0;
                TimingData.TimerIndexTwo = 0;
                saved.TimerSerialPortTwo = 0;
                saved.TimerIndexTwo = 0;
            });
        }
        const int typeNow = TimingData.TimerIndexTwo;
        Timer2TypeEnabled = typeNow == 15 || typeNow == 17 || TimerSerial2.IsOpen();
        MappingButton2Enabled = TimerType2 != 0;
        // Set after the 1st timer's, the scoreboard's and this port have been tried. From now on
        // CheckTimerPorts takes a closed port for a lost one, which would have been wrong while
        // they were still being opened.
        SetPortSetupDone(true);
        emit ViewChanged();
    }
    LOG_CATCH(unit, 10425)
}

void TimerPortController::OpenTimerPort()
{
    try {
        // Port number 0 means that "none" was applied, so there is nothing to open.
        if (TimerSerial.PortNumber() == 0)
            return;
        const int type = TimingData.TimerIndex;
        // The box takes its port number from TimerSerial, which itself stays closed and only
        // carries the number.
        if (type == 15) {
            if (!PtbLink.IsOpen()) {
                PtbLink.SetPort(TimerSerial.PortNumber());
                PtbLink.Open();
            }
            return;
        }
        if (type == 17 || TimerSerial.IsOpen())
            return;
        openAtDefaultLine(TimerSerial);
    }
    LOG_CATCH(unit, 10426)
}

void TimerPortController::OpenTimer2Port()
{
    try {
        if (TimerSerial2.PortNumber() == 0)
            return;
        const int type = TimingData.TimerIndexTwo;
        if (type == 15 || type == 17 || TimerSerial2.IsOpen())
            return;
        // No default line is set here as it is for the 1st timer: ApplyTimer2Settings gives the
        // port its type's settings before calling this.
        TimerSerial2.Open();
    }
    LOG_CATCH(unit, 10427)
}

// The tick uses the system's present ports; the other form takes the names from the caller.
void TimerPortController::PortManagerTimerTimer() { PortManagerTimerTimer(SerialPortNames()); }

void TimerPortController::PortManagerTimerTimer(const QStringList& portNames)
{
    try {
        if (!Showing)
            return;
        const QStringList now = PortItemsOfNames(portNames);
        bool changed = false;
        // Starts after "none". With 3 and 4 known and 4 and 5 present now, 3 is reported as
        // removed here and 5 as added in the second loop.
        for (int i = 1; i < PortItems.size(); ++i) {
            const QString port = PortItems[i];
            if (now.contains(port))
                continue;
            changed = true;
            Prompt().Information(TimerPortTexts::PortRemoved(port));
            if (TimerPort == port) {
                // The list goes to "none" before the change handler runs, so the handler closes
                // the port and does not try to open the removed one again. The lists are tested
                // one by one, without else, because the scoreboard may share the 1st timer's port
                // and both must then be reset.
                TimerPort = none;
                TimerPortChange(ChangedList::TimerPort);
            }
            if (TimerPort2 == port) {
                TimerPort2 = none;
                TimerPort2Change();
            }
            if (SBPort == port) {
                SBPort = none;
                TimerPortChange(ChangedList::SBPort);
            }
            if (CustomSBPortCombo == port) {
                CustomSBPortCombo = none;
                CustomSBPortComboChange();
                // An extra signal for the custom scoreboard, whose set-up is still waiting for its
                // pause at this point.
                emit CustomSBPortCleared();
            }
        }
        for (int i = 1; i < now.size(); ++i) {
            if (!PortItems.contains(now[i])) {
                changed = true;
                Prompt().Information(TimerPortTexts::PortAdded(now[i]));
            }
        }
        if (changed) {
            // Replaced only after both loops, which compare the old list with the new one.
            PortItems = now;
            emit PortItemsChanged(now);
            emit ViewChanged();
        }
    }
    LOG_CATCH(unit, 10428)
}

void TimerPortController::handleLost(int timerNumber)
{
    try {
        // The port is closed already; the tick sets its list to "none".
        if (timerNumber == 1)
            TimerTypeEnabled = TimingData.TimerIndex == 15 || TimingData.TimerIndex == 17;
        else
            Timer2TypeEnabled = TimingData.TimerIndexTwo == 15 || TimingData.TimerIndexTwo == 17;
        // Only the type list's state changes here. Port number, type and saved set-up are cleared
        // by CheckTimerPorts, which finds the port closed while its list still shows a number.
        emit ViewChanged();
    }
    LOG_CATCH(unit, 10433)
}

void TimerPortController::CheckTimerPorts()
{
    try {
        if (!PortSetupDone())
            return;
        TimingDataType& saved = Defaults().TimingData;
        // Types 15 and 17 work without TimerSerial, so for them a closed port is normal and no
        // loss.
        if (TimerPort != none && !TimerSerial.IsOpen() && TimingData.TimerIndex != 15 && TimingData.TimerIndex != 17) {
            const QString shown = TimerPort;
            TimerPort = none;
            // Both set-ups forget port and type. As the list is on "none" as well, the next tick
            // finds nothing to report and the warning comes once.
            TimingData.TimerSerialPort = 0;
            TimingData.TimerIndex = 0;
            saved.TimerSerialPort = 0;
            saved.TimerIndex = 0;
            TimerSerial.SetPortNumber(0);
            TimerTypeEnabled = false;
            MappingButtonEnabled = MappingButtonRule(TimingData);
            emit ViewChanged();
            // Queued, not shown at once: a message box here would hold up the checks of the
            // remaining ports below.
            PostWarning(TimerPortTexts::CouldNotBeOpened(QStringLiteral("Serial Port for Timer ("), shown));
        }
        // A scoreboard on the 1st timer's port is written through that port,
        // and one held closed by the type "none" is not missing.
        if (SBPort != none && !SBSerial.IsOpen() && SBPort != TimerPort && SBType != 0) {
            const QString shown = SBPort;
            SBPort = none;
            TimingData.SBSerialPort = 0;
            TimingData.SBIndex = 0;
            saved.SBSerialPort = 0;
            saved.SBIndex = 0;
            SBType = 0;
            SBSerial.SetPortNumber(0);
            SBTypeEnabled = false;
            SharesTimerNoteVisible = false;
            emit ViewChanged();
            PostWarning(TimerPortTexts::CouldNotBeOpened(QStringLiteral("Serial Port for Scoreboard ("), shown));
        }
        // Needs no exception for types 15 and 17, because ApplyTimer2Settings turns them into 0.
        if (TimerPort2 != none && !TimerSerial2.IsOpen()) {
            const QString shown = TimerPort2;
            TimerPort2 = none;
            TimingData.TimerSerialPortTwo = 0;
            TimingData.TimerIndexTwo = 0;
            saved.TimerSerialPortTwo = 0;
            saved.TimerIndexTwo = 0;
            TimerSerial2.SetPortNumber(0);
            Timer2TypeEnabled = false;
            emit ViewChanged();
            PostWarning(TimerPortTexts::CouldNotBeOpened(QStringLiteral("Serial Port for Timer 2 ("), shown));
        }
        // The custom port is closed on purpose while its set-up pauses.
        if (CustomSBPortCombo != none && !CustomSBSerial.IsOpen() && !customSetUpPending_) {
            const QString shown = CustomSBPortCombo;
            CustomSBPortCombo = none;
            TimingData.CustomSBPort = 0;
            saved.CustomSBPort = 0;
            CustomSBSerial.SetPortNumber(0);
            emit ViewChanged();
            PostWarning(TimerPortTexts::CouldNotBeOpened(QStringLiteral("Serial Port for Custom Scoreboard ("), shown));
        }
    }
    LOG_CATCH(unit, 10434)
}

void TimerPortController::PostWarning(const QString& text)
{
    try {
        pendingWarnings_ << text;
        // One posted flush shows everything queued by then, so several ports lost in one tick need
        // a single timer.
        if (flushPosted_)
            return;
        flushPosted_ = true;
        QTimer::singleShot(0, this, [this]() { flushWarnings(); });
    }
    LOG_CATCH(unit, 10435)
}

void TimerPortController::flushWarnings()
{
    try {
        // Reset before the first box opens. A warning that arrives while a box is waiting can then
        // post its own flush and is not left in the queue.
        flushPosted_ = false;
        // Each box is shown after the handler that raised it has returned;
        // while one is open the tick and the ports go on.
        while (!pendingWarnings_.isEmpty()) {
            // Taken out before it is shown, so a second flush that runs while this box is open
            // does not show the same text again.
            const QString text = pendingWarnings_.takeFirst();
            Prompt().Warning(text);
        }
    }
    LOG_CATCH(unit, 10436)
}

bool TimerPortController::TIMY() const
{
    // Over serial the type must be 14 with a port chosen; over USB the type alone decides. A LAN
    // timer gives false.
    if (TimingData.SerialLAN == 0)
        return TimingData.TimerSerialPort > 0 && TimingData.TimerIndex == 14;
    if (TimingData.SerialLAN == 2)
        return TimingData.USBTimerIndex == 1;
    return false;
}

bool TimerPortController::REI2() const
{
    return TimingData.SerialLAN == 0 && TimingData.TimerSerialPort > 0 && TimingData.TimerIndex == 16;
}

void TimerPortController::UpdateTimerPrinterControls()
{
    try {
        // TIMY also holds for the USB connection, which is shut out here, so the Timy's printer
        // controls appear for the serial one only.
        TimerPrinterVisible = PtbLink.IsOpen() || CP540Rule(TimingData) || (TIMY() && TimingData.SerialLAN == 0) || REI2();
        TimerPrinterButtonEnabled = TimerPrinterChecked;
    }
    LOG_CATCH(unit, 10437)
}

void TimerPortController::AddRawDataLine(int timerNumber, const QString& line)
{
    // The line end is added because AddRawDataText breaks lines at the CR.
    AddRawDataText(timerNumber, line + QStringLiteral("\r\n"));
}

void TimerPortController::AddRawDataText(int timerNumber, const QString& text)
{
    try {
        // Any number other than 1 goes to the 2nd timer's text and lines.
        const bool first = timerNumber == 1;
        (first ? RawDataText : RawDataText2).Append(text);
        RawDataLines view(first ? RawDataList() : RawData2Lines);
        QString viewText = text;
        // The LFs must go before the CRs are turned into LFs: "12\r\n" becomes "12\r" and then
        // "12\n", one break. In the reverse order the removal would take out the new breaks too.
        // The bounded text above keeps the original CR LF.
        viewText.remove(QLatin1Char('\n'));
        viewText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        emit RawDataAdded(timerNumber, view.Append(viewText));
    }
    LOG_CATCH(unit, 10438)
}

TimingDataType TimerPortController::TimingDataForDefaults() const
{
    // Works on a copy, so the running set-up keeps its 0 for a missing port.
    TimingDataType out = TimingData;
    // The remembered number goes back only while the field is still 0. If 7 was missing at
    // start-up and the user has since chosen 4, then 4 is kept.
    if (missingTimer_ != 0 && out.TimerSerialPort == 0)
        out.TimerSerialPort = static_cast<int8_t>(missingTimer_);
    if (missingTimer2_ != 0 && out.TimerSerialPortTwo == 0)
        out.TimerSerialPortTwo = static_cast<int8_t>(missingTimer2_);
    if (missingSB_ != 0 && out.SBSerialPort == 0)
        out.SBSerialPort = static_cast<int8_t>(missingSB_);
    if (missingCustomSB_ != 0 && out.CustomSBPort == 0)
        out.CustomSBPort = missingCustomSB_;
    return out;
}
