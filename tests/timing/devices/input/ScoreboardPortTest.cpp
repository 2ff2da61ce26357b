// The scoreboard's and the custom scoreboard's serial ports, and the rule
// that one port serves one function: every chooser refuses a port another
// function holds (the scoreboard may share the 1st timer's). Pseudo-terminals
// stand in for the boards: 65, 66 and 67 are present, 68 is listed but has
// no device.

#include <gtest/gtest.h>

#include <termios.h>
#include <QCoreApplication>
#include <QSerialPort>
#include <memory>

#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "platform/SerialPortList.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "timing/devices/input/PortOwnership.h"
#include "timing/devices/input/SerialLineOut.h"
#include "timing/devices/input/SerialPorts.h"
#include "timing/devices/input/TimerPorts.h"
#include "timing/devices/input/TimingLogPort.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

// The text a port list shows when no port is chosen. A refused or failed port falls back to it.
const QString none = QStringLiteral("none");

// Gives each test three open pseudo-terminals and a controller working on the global timing data.
// Tests set the controller's list fields as the page would, call the matching change handler, and
// look at the ports, the stored data and the recorded prompts.
class ScoreboardPortTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // An empty scan keeps the machine's own serial devices out, so the port numbers don't
        // depend on where the test runs.
        SetSerialDeviceScanner([]() { return QStringList(); });
        ASSERT_TRUE(pty.Open());
        ASSERT_TRUE(pty2.Open());
        ASSERT_TRUE(pty3.Open());
        // The order fixes the numbers: pty becomes 65, pty2 becomes 66 and pty3 becomes 67.
        SetExtraSerialPortPathsOverride({pty.slavePath, pty2.slavePath, pty3.slavePath});
        // Must come before MakePorts, which constructs the controller from this data.
        ApplyTimingSetupDefaults(WorkingTimingData());
        MakePorts();
    }
    void TearDown() override
    {
        // The controller goes first, while the pseudo-terminals and the globals still exist. The
        // event loop then runs once, so that what was still queued is handled before the base
        // class takes the globals down.
        ports.reset();
        QCoreApplication::processEvents();
        GlobalsTest::TearDown();
    }
    void MakePorts()
    {
        // Destroys the old controller before the new one is constructed. The assignment below
        // alone would build the new one first, and for a moment both would exist on the same
        // ports.
        ports.reset();
        ports = std::make_unique<TimerPortController>(WorkingTimingData());
        ports->PortItems = PortItemsOfNames(SerialPortNames());
        // Makes 68 selectable although no device path belongs to it, which is how the tests get a
        // port that fails to open.
        ports->PortItems << QStringLiteral("68");
    }
    TimingDataType& Data() { return WorkingTimingData(); }
    // Only the prompts of kind "warning". Beeps don't show up here; tests that expect one look at
    // prompt.shown.
    QStringList Warnings() const { return prompt.Texts(QStringLiteral("warning")); }
    // The custom port's set-up has had its pause.
    bool CustomSetUpRuns()
    {
        // Runs the event loop until no set-up is pending and gives up after 2000 ms. It returns
        // true at once if none was started.
        return WaitFor([this]() { return !ports->CustomPortSetUpPending(); }, 2000);
    }

    PtyPair pty, pty2, pty3;
    std::unique_ptr<TimerPortController> ports;
};

// ---------------------------------------------------------------- one port, one function
// Rows: the chooser; columns: the function that holds the port. "" = the
// choice is allowed; otherwise the end of the refusal text.
const PortFunction holders[] = {
    PortFunction::Timer1,    PortFunction::Timer2, PortFunction::Scoreboard, PortFunction::CustomScoreboard,
    PortFunction::TimingLog, PortFunction::Dak,    PortFunction::Codi};
// One chooser with its expected answer for each holder.
struct ChooserRow {
    PortFunction chooser;
    const char* name;
    // Indexed like holders above. nullptr marks the chooser's own column, which the test skips.
    const char* refusals[7];
};
// The timer 1 and scoreboard rows allow each other, the only two "" entries. The wording depends
// on the chooser: a scoreboard on the port is "the Scoreboard" to timer 2, "the other Scoreboard
// output" to the custom scoreboard and "another function" to the timing log. The CODI output
// appears only as a holder and has no row.
const ChooserRow refusalTable[] = {
    {PortFunction::Timer1,
     "timer 1",
     {nullptr, "the 2nd Timer", "", "the Custom Scoreboard", "the Timing Log output", "the Dak Scoreboard",
      "the CODI output"}},
    {PortFunction::Scoreboard,
     "scoreboard",
     {"", "the 2nd Timer", nullptr, "the Custom Scoreboard", "the Timing Log output", "the Dak Scoreboard",
      "the CODI output"}},
    {PortFunction::Timer2,
     "timer 2",
     {"the 1st Timer", nullptr, "the Scoreboard", "the Custom Scoreboard", "the Timing Log output",
      "the Dak Scoreboard", "the CODI output"}},
    {PortFunction::CustomScoreboard,
     "custom scoreboard",
     {"the Timer", "the 2nd Timer", "the other Scoreboard output", nullptr, "the Timing Log output",
      "the Dak Scoreboard", "the CODI output"}},
    {PortFunction::TimingLog,
     "timing log",
     {"another function", "another function", "another function", "another function", nullptr, "another function",
      "another function"}},
    {PortFunction::Dak,
     "Dak board",
     {"the 1st Timer", "the 2nd Timer", "the Scoreboard", "the Custom Scoreboard", "the Timing Log output", nullptr,
      "the CODI output"}},
};

// Tries each pair of chooser and holder on port 66. Six rows of seven columns, less the chooser's
// own, make 36 pairs: 2 allowed and 34 refused.
TEST_F(ScoreboardPortTest, EveryChooserRefusesAPortAnotherFunctionHolds)
{
    for (const ChooserRow& row : refusalTable) {
        for (int h = 0; h < 7; ++h) {
            const char* expected = row.refusals[h];
            if (!expected)
                continue;
            const PortFunction holder = holders[h];
            SCOPED_TRACE(std::string(row.name) + " on the port of holder " + std::to_string(h));
            // A fresh start: nothing holds anything.
            MakePorts();
            ports->Showing = true;
            SetPortSetupDone(true);
            PeripheralSettings().SerialPortForLog = 0;
            // The registry is global, so a new controller doesn't clear it. A provider left from
            // the previous pair would still hold 66 and cause a refusal in this one.
            SerialPortOwners().RemoveProvider(PortFunction::Dak);
            SerialPortOwners().RemoveProvider(PortFunction::Codi);
            // The log gets a recording line instead of a device, so choosing 66 for it opens no
            // pseudo-terminal.
            LogSerialPort().SetOpener([](int) { return std::make_unique<RecordingSerialLine>(); });
            // Each pair is checked for exactly its own warnings, so those of the pair before must
            // be gone.
            prompt.shown.clear();

            // The holder shows port 66 in its list.
            const QString port = QStringLiteral("66");
            // The holder's value is written directly and no change handler runs. The refusal must
            // therefore come from what the lists, the log setting and the providers say when the
            // chooser asks, not from a port being open.
            switch (holder) {
            case PortFunction::Timer1: ports->TimerPort = port; break;
            case PortFunction::Timer2: ports->TimerPort2 = port; break;
            case PortFunction::Scoreboard: ports->SBPort = port; break;
            case PortFunction::CustomScoreboard: ports->CustomSBPortCombo = port; break;
            case PortFunction::TimingLog: PeripheralSettings().SerialPortForLog = 66; break;
            case PortFunction::Dak:
            case PortFunction::Codi: SerialPortOwners().SetProvider(holder, [] { return 66; }); break;
            }

            // The chooser takes it; what its list shows afterwards.
            QString shown;
            // Each chooser goes through its own entry point, and shown then reads back what is
            // left: the port if it was taken, "none" if it was refused.
            switch (row.chooser) {
            case PortFunction::Timer1:
                ports->TimerPort = port;
                ports->TimerPortChange(TimerPortController::ChangedList::TimerPort);
                shown = ports->TimerPort;
                break;
            case PortFunction::Scoreboard:
                ports->SBPort = port;
                ports->TimerPortChange(TimerPortController::ChangedList::SBPort);
                shown = ports->SBPort;
                break;
            case PortFunction::Timer2:
                ports->TimerPort2 = port;
                ports->TimerPort2Change();
                shown = ports->TimerPort2;
                break;
            case PortFunction::CustomScoreboard:
                ports->CustomSBPortCombo = port;
                ports->CustomSBPortComboChange();
                shown = ports->CustomSBPortCombo;
                break;
            case PortFunction::TimingLog:
                LogSerialPort().ChoosePort(port);
                // The log has no list field here, so its text is made from the stored number.
                shown = PortTextOfNumber(PeripheralSettings().SerialPortForLog);
                break;
            default: {
                // The Dak window asks the registry itself.
                const QString refusal = SerialPortOwners().Refusal(66, row.chooser);
                // Raised here by hand, so that the common check below also fits the Dak row, the
                // only one that reaches this branch.
                if (!refusal.isEmpty())
                    prompt.Warning(refusal);
                shown = refusal.isEmpty() ? port : none;
            }
            }

            // An empty string means allowed: no warning, and the chosen port stays.
            if (*expected == '\0') {
                EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join(u'|').toStdString();
                EXPECT_EQ(shown, port);
            } else {
                // Exactly one warning, with the holder's name at its end.
                EXPECT_EQ(Warnings(), QStringList{QStringLiteral("Sorry, that serial port is already\rassigned to ") +
                                                  QString::fromLatin1(expected)});
                EXPECT_EQ(shown, none);
            }
        }
    }
}

TEST_F(ScoreboardPortTest, ScoreboardOnTheFirstTimersPortIsWrittenThroughTheTimer)
{
    // Both functions are stored on 65 from the start, so sharing has to be recognised during
    // Initialize and not only when a list changes.
    Data().TimerSerialPort = 65;
    Data().TimerIndex = 1;
    Data().SBSerialPort = 65;
    Data().SBIndex = 2;
    ports->Initialize();
    EXPECT_TRUE(ports->TimerSerial.IsOpen());
    EXPECT_EQ(ports->SBPort, QStringLiteral("65"));
    // Never opened itself; the note shows and the type can be chosen.
    EXPECT_FALSE(ports->SBSerial.IsOpen());
    EXPECT_TRUE(ports->SBWrittenThroughTimerPort());
    EXPECT_TRUE(ports->SharesTimerNoteVisible);
    EXPECT_TRUE(ports->SBTypeEnabled);
    EXPECT_EQ(Data().SBSerialPort, 65);

    // Moving the board onto the timer's port closes its own.
    ports->Showing = true;
    // Port 66 is free, so the board leaves the shared port, opens a line of its own and the note
    // disappears.
    ports->SBPort = QStringLiteral("66");
    ports->TimerPortChange(TimerPortController::ChangedList::SBPort);
    ASSERT_TRUE(ports->SBSerial.IsOpen());
    EXPECT_FALSE(ports->SharesTimerNoteVisible);
    // Now the timer moves, onto the port the board has open. No warning comes: the timer ends up
    // with pty2, the board's own line is closed and the board is again written through the timer.
    ports->TimerPort = QStringLiteral("66");
    ports->TimerPortChange(TimerPortController::ChangedList::TimerPort);
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_TRUE(ports->TimerSerial.IsOpen());
    EXPECT_EQ(ports->TimerSerial.DevicePath(), pty2.slavePath);
    EXPECT_FALSE(ports->SBSerial.IsOpen());
    EXPECT_TRUE(ports->SharesTimerNoteVisible);
}

// ---------------------------------------------------------------- the scoreboard's line
struct LineCase {
    int type;
    QStringList bauds;  // the type's list, as the page fills it
    QString shownBaud;
    QString parityLabel;
    int dataBits;
    // Baud, parity letter, data bits and stop bits the device must end up with. The baud may
    // differ from the one shown: a shown "0" with the list {"1200"} gives 1200.
    SerialLineSettings expected;
};

TEST_F(ScoreboardPortTest, ScoreboardPortGetsTheLineOfItsType)
{
    const LineCase cases[] = {
        // Electronumerics: 7E1; a baud that reads 0 becomes the type's first.
        {9, {QStringLiteral("1200")}, QStringLiteral("0"), QStringLiteral("E"), 7, {1200, u'E', 7, 1}},
        {2,
         {QStringLiteral("2400"), QStringLiteral("9600")},
         QStringLiteral("9600"),
         QStringLiteral("N"),
         8,
         {9600, u'N', 8, 1}},
    };
    // Pairs each rate with its termios constant, because the constants need not have the rate as
    // their value.
    const speed_t speeds[][2] = {{1200, B1200}, {2400, B2400}, {9600, B9600}};
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.type);
        // A new controller for each type, so the port opened for the previous one is closed and
        // its type hook is gone.
        MakePorts();
        Data().SBSerialPort = 66;
        Data().SBIndex = static_cast<int8_t>(c.type);
        // Plays the page's part in filling the lists for the chosen type. It has to be set before
        // Initialize, which opens the port with these values.
        ports->ScoreboardTypeSetUp = [&]() {
            ports->SBBaudItems = c.bauds;
            ports->SBBaud = c.shownBaud;
            ports->SBParityLabel = c.parityLabel;
            ports->SBDataBits = c.dataBits;
        };
        ports->Initialize();
        ASSERT_TRUE(ports->SBSerial.IsOpen());
        EXPECT_EQ(ports->SBSerial.DevicePath(), pty2.slavePath);
        EXPECT_EQ(ports->SBType, c.type);
        EXPECT_TRUE(ports->SBTypeEnabled);
        // For type 9 the shown "0" has been replaced by 1200, in the list's text and in the stored
        // data alike.
        EXPECT_EQ(ports->SBBaud, QString::number(c.expected.Baud));
        EXPECT_EQ(Data().SBBaud, c.expected.Baud);
        EXPECT_EQ(Data().SBSerialPort, 66);

        // What the device was given (a pseudo-terminal keeps 8 bits without
        // parity itself: the port holds what it set).
        QSerialPort& device = ports->SBSerial.Device();
        EXPECT_EQ(device.baudRate(), c.expected.Baud);
        EXPECT_EQ(device.parity(), ParityOfLetter(c.expected.Parity));
        EXPECT_EQ(device.dataBits(), c.expected.DataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8);
        EXPECT_EQ(device.stopBits(), QSerialPort::OneStop);
        EXPECT_EQ(device.flowControl(), QSerialPort::NoFlowControl);
        // Reads the settings back from the terminal itself, as a second check besides what
        // QSerialPort reports.
        termios tio{};
        ASSERT_EQ(::tcgetattr(pty2.slave, &tio), 0);
        for (const auto& s : speeds) {
            if (static_cast<int>(s[0]) == c.expected.Baud) {
                EXPECT_EQ(::cfgetospeed(&tio), s[1]);
            }
        }
        // A clear CSTOPB means one stop bit, and a clear CRTSCTS means no hardware flow control.
        // Parity and data bits are left out, since a pseudo-terminal doesn't keep them.
        EXPECT_EQ(tio.c_cflag & CSTOPB, 0u);
        EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u);
    }
}

TEST_F(ScoreboardPortTest, TypeNoneHoldsThePortClosedAndKeepsTheChoice)
{
    Data().SBSerialPort = 66;
    Data().SBIndex = 9;
    ports->Initialize();
    ASSERT_TRUE(ports->SBSerial.IsOpen());
    ports->Showing = true;

    // The page shows "none": the port closes, the port and the stored type
    // stay, the type list stays usable, and the tick finds nothing missing.
    ports->SBType = 0;
    ports->TimerPortChange(TimerPortController::ChangedList::SBType);
    EXPECT_FALSE(ports->SBSerial.IsOpen());
    EXPECT_EQ(ports->SBPort, QStringLiteral("66"));
    EXPECT_EQ(Data().SBSerialPort, 66);
    EXPECT_EQ(Data().SBIndex, 9);
    EXPECT_TRUE(ports->SBTypeEnabled);
    ports->CheckTimerPorts();
    // The tick delivers its reports through the event loop, so the loop must run before an empty
    // prompt list proves anything.
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompt.shown.empty());
    // Nor is it written through a timer on that port.
    ports->TimerPort = QStringLiteral("66");
    // Timer and board both show 66 now, which would count as sharing if the board's type weren't
    // "none".
    EXPECT_FALSE(ports->SBWrittenThroughTimerPort());
    // Takes the timer off 66 again, so that the board opens its own line below instead of sharing.
    ports->TimerPort = none;

    // A type again: the port opens again.
    ports->SBType = 9;
    ports->TimerPortChange(TimerPortController::ChangedList::SBType);
    EXPECT_TRUE(ports->SBSerial.IsOpen());
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(ScoreboardPortTest, PortThatFailsIsSilentAtStartUpAndWarnedLater)
{
    // 68 is listed, but there is no device behind it.
    Data().SBSerialPort = 68;
    Data().SBIndex = 2;
    // The defaults get the same values, so the loop below can show that a failed port is cleared
    // in both copies.
    Defaults().TimingData = Data();
    ports->Initialize();
    EXPECT_EQ(prompt.shown.size(), 1u);
    // During start-up the failure gives a beep and no text.
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("beep"));
    EXPECT_EQ(ports->SBPort, none);
    for (const TimingDataType* d : {&Data(), &Defaults().TimingData}) {
        EXPECT_EQ(d->SBSerialPort, 0);
        EXPECT_EQ(d->SBIndex, 0);
    }
    // The type list follows: a port chosen again does not open with the old
    // type's framing while the board gets no type's texts.
    EXPECT_EQ(ports->SBType, 0);

    // Once the start-up set-up is over, the same failure is told.
    prompt.shown.clear();
    // The first failure cleared the type, so it is put back in the stored data and in the list;
    // otherwise the board would show "none" and its port would be kept closed.
    Data().SBIndex = 2;
    ports->SBType = 2;
    ports->Showing = true;
    ports->SBPort = QStringLiteral("68");
    ports->TimerPortChange(TimerPortController::ChangedList::SBPort);
    // The same failure now gives a text, and port and type are cleared once more.
    EXPECT_EQ(Warnings(),
              QStringList{QStringLiteral("Serial Port 68 for Scoreboard cannot be found\r\rIt will be set to 'none'")});
    EXPECT_EQ(ports->SBPort, none);
    EXPECT_EQ(Data().SBIndex, 0);
    EXPECT_EQ(ports->SBType, 0);
}

// ---------------------------------------------------------------- the tick
TEST_F(ScoreboardPortTest, TickReportsClosedBoardPortsButNotSharedHeldOrPausedOnes)
{
    Data().TimerSerialPort = 65;
    Data().TimerIndex = 1;
    Data().SBSerialPort = 66;
    Data().SBIndex = 2;
    Data().CustomSBPort = 67;
    ports->Initialize();
    ASSERT_TRUE(ports->SBSerial.IsOpen());
    // The custom port opens only after its pause, so the test waits here; otherwise the tick would
    // be looking at a set-up still pending.
    ASSERT_TRUE(CustomSetUpRuns());
    ASSERT_TRUE(ports->CustomSBSerial.IsOpen());
    // Gives the defaults the same ports, so that clearing them there can be seen at the end.
    Defaults().TimingData = Data();

    // Not reported: a board on the timer's port, a board whose type shows
    // "none", the custom port while its set-up pauses.
    ports->SBPort = QStringLiteral("65");
    ports->CheckTimerPorts();
    ports->SBPort = QStringLiteral("66");
    ports->SBType = 0;
    // Closed by hand while the type is "none": the tick must accept this closed port. It stays
    // closed until the type is set again below, and then it is reported.
    ports->SBSerial.Close();
    ports->CheckTimerPorts();
    // Starting the set-up again closes the line at once. It stays closed during the pause, which
    // is when the next tick looks at it.
    ports->OpenCustomScoreboardPort();
    ASSERT_FALSE(ports->CustomSBSerial.IsOpen());
    ports->CheckTimerPorts();
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompt.shown.empty());
    ASSERT_TRUE(CustomSetUpRuns());

    // Reported, after the tick, once each.
    ports->SBType = 2;
    // Closed with no set-up pending, so nothing excuses the custom port any more.
    ports->CustomSBSerial.Close();
    ports->CheckTimerPorts();
    // The tick itself shows nothing; the warnings come when the event loop runs.
    EXPECT_TRUE(prompt.shown.empty());
    QCoreApplication::processEvents();
    // The second tick finds both lists on "none" and has nothing left to report, so the total
    // stays at two warnings.
    ports->CheckTimerPorts();
    QCoreApplication::processEvents();
    EXPECT_EQ(Warnings(), (QStringList{QStringLiteral("Serial Port for Scoreboard (66) could not be opened!"),
                                       QStringLiteral("Serial Port for Custom Scoreboard (67) could not be opened!")}));
    EXPECT_EQ(ports->SBPort, none);
    EXPECT_EQ(ports->CustomSBPortCombo, none);
    for (const TimingDataType* d : {&Data(), &Defaults().TimingData}) {
        EXPECT_EQ(d->SBSerialPort, 0);
        EXPECT_EQ(d->SBIndex, 0);
        EXPECT_EQ(d->CustomSBPort, 0);
    }
    EXPECT_EQ(ports->SBType, 0);
    // The timer's port is open, so clearing the boards leaves it alone.
    EXPECT_EQ(ports->TimerPort, QStringLiteral("65"));
}

// ---------------------------------------------------------------- the custom scoreboard's port
TEST_F(ScoreboardPortTest, CustomPortIsSetUpAfterAPauseWithTheShownValues)
{
    // Counts finished set-ups. Two are started below, and a count of 1 shows that the replaced one
    // never completed.
    int setUps = 0;
    QObject::connect(ports.get(), &TimerPortController::CustomPortSetUpDone, [&]() { ++setUps; });
    ports->CustomSBPortCombo = QStringLiteral("67");
    ports->CustomSBBaudCombo = QStringLiteral("4800");
    ports->CustomSBParityCombo = QStringLiteral("Even");
    ports->CustomSBBitsCombo = QStringLiteral("7");
    ports->CustomSBStopBitsCombo = QStringLiteral("2");
    // The pause does not hold up the caller; a second set-up replaces the
    // first one still waiting.
    ports->OpenCustomScoreboardPort();
    ports->OpenCustomScoreboardPort();
    EXPECT_TRUE(ports->CustomPortSetUpPending());
    EXPECT_FALSE(ports->CustomSBSerial.IsOpen());
    ASSERT_TRUE(CustomSetUpRuns());
    EXPECT_EQ(setUps, 1);
    ASSERT_TRUE(ports->CustomSBSerial.IsOpen());
    EXPECT_EQ(ports->CustomSBSerial.DevicePath(), pty3.slavePath);
    // The reference is used again after the second set-up below, so it relies on the port keeping
    // the same device object when it is reopened.
    QSerialPort& device = ports->CustomSBSerial.Device();
    EXPECT_EQ(device.baudRate(), 4800);
    EXPECT_EQ(device.parity(), QSerialPort::EvenParity);
    EXPECT_EQ(device.dataBits(), QSerialPort::Data7);
    EXPECT_EQ(device.stopBits(), QSerialPort::TwoStop);
    // The set-up also stores the shown values in the working data, as numbers except for the
    // parity, which stays text.
    EXPECT_EQ(Data().CustomSBPort, 67);
    EXPECT_EQ(Data().CustomSBBaud, 4800);
    EXPECT_EQ(Data().CustomSBBits, 7);
    EXPECT_EQ(Data().CustomSBStopBits, 2);
    EXPECT_EQ(Data().CustomSBParity, QStringLiteral("Even"));
    // Any other parity text is odd.
    ports->CustomSBParityCombo = QStringLiteral("Mark");
    ports->OpenCustomScoreboardPort();
    ASSERT_TRUE(CustomSetUpRuns());
    EXPECT_EQ(device.parity(), QSerialPort::OddParity);
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(ScoreboardPortTest, CustomPortThatFailsIsWarnedOnceThePortSetUpIsDone)
{
    Data().CustomSBPort = 68;
    Defaults().TimingData.CustomSBPort = 68;
    // The first half needs the start-up phase, in which a failure only beeps; the flag is set by
    // hand further down.
    ASSERT_FALSE(PortSetupDone());
    ports->CustomSBPortCombo = QStringLiteral("68");
    ports->OpenCustomScoreboardPort();
    ASSERT_TRUE(CustomSetUpRuns());
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("beep"));

    prompt.shown.clear();
    // From here on the same failure is told in words.
    SetPortSetupDone(true);
    ports->Showing = true;
    ports->CustomSBPortCombo = QStringLiteral("68");
    ports->CustomSBPortComboChange();
    ASSERT_TRUE(CustomSetUpRuns());
    EXPECT_EQ(Warnings(), QStringList{QStringLiteral(
                              "Serial Port 68 for Custom Scorebaord cannot be found\r\rIt will be set to 'none'")});
    EXPECT_EQ(ports->CustomSBPortCombo, none);
    // The port is cleared in the working data and in the defaults, so the failed choice isn't kept
    // in either.
    EXPECT_EQ(Data().CustomSBPort, 0);
    EXPECT_EQ(Defaults().TimingData.CustomSBPort, 0);
}

TEST_F(ScoreboardPortTest, CustomPortMissingAtStartUpIsToldAndKeptForTheNextStart)
{
    // Unlike 68, port 70 isn't in the list at all. This case is warned about even during start-up.
    Data().CustomSBPort = 70;  // not present
    Data().CustomSBBaud = 2400;
    Data().CustomSBParity = QStringLiteral("Odd");
    Data().CustomSBBits = 7;
    Data().CustomSBStopBits = 2;
    Defaults().TimingData = Data();
    ports->Initialize();
    ASSERT_TRUE(CustomSetUpRuns());
    EXPECT_EQ(Warnings(), QStringList{QStringLiteral(
                              "Serial Port 70 for Custom Scorebaord cannot be found\r\rIt will be set to 'none'")});
    EXPECT_EQ(ports->CustomSBPortCombo, none);
    // The lists show the stored line; the set-up keeps it.
    EXPECT_EQ(ports->CustomSBBaudCombo, QStringLiteral("2400"));
    EXPECT_EQ(ports->CustomSBParityCombo, QStringLiteral("Odd"));
    EXPECT_EQ(Data().CustomSBBits, 7);
    EXPECT_EQ(Data().CustomSBStopBits, 2);
    EXPECT_EQ(Data().CustomSBPort, 0);
    // The working data already holds 0, but the data meant for saving still names 70. A device
    // that is merely unplugged today is thus not forgotten.
    EXPECT_EQ(ports->TimingDataForDefaults().CustomSBPort, 70);

    // The user's own choice is what is saved.
    ports->Showing = true;
    ports->CustomSBPortCombo = none;
    // The list showed "none" before as well; running the change handler is what makes it the
    // user's choice and ends the keeping of 70.
    ports->CustomSBPortComboChange();
    ASSERT_TRUE(CustomSetUpRuns());
    EXPECT_EQ(ports->TimingDataForDefaults().CustomSBPort, 0);
}

// ---------------------------------------------------------------- the registry
TEST(PortRegistry, ProvidersAreReadNowAndRemovedOnlyByTheirOwner)
{
    // A registry of its own, separate from the global one, so no other function holds a port here.
    PortOwnership owners;
    int shown = 5;
    // Only the addresses of first and second are used, as the identity of two owners; their values
    // play no part.
    int first = 0;
    int second = 0;
    owners.SetProvider(
        PortFunction::Dak, [&] { return shown; }, &first);
    EXPECT_EQ(owners.Refusal(5, PortFunction::Timer2),
              QStringLiteral("Sorry, that serial port is already\rassigned to the Dak Scoreboard"));
    // The provider captures shown by reference and is asked at each query, so port 5 is free as
    // soon as the value changes, without registering again.
    shown = 6;
    EXPECT_TRUE(owners.Refusal(5, PortFunction::Timer2).isEmpty());
    // Port 0 is the number stored for "none", and choosing it is not refused.
    EXPECT_TRUE(owners.Refusal(0, PortFunction::Timer2).isEmpty());
    // A function never refuses itself.
    EXPECT_TRUE(owners.Refusal(6, PortFunction::Dak).isEmpty());

    // An owner that goes away removes its own provider, never a newer one.
    owners.SetProvider(
        PortFunction::Dak, [] { return 7; }, &second);
    // The second owner has replaced the provider by now, so a removal under the first owner's
    // address changes nothing and 7 stays.
    owners.RemoveProvider(PortFunction::Dak, &first);
    EXPECT_EQ(owners.PortOf(PortFunction::Dak), 7);
    owners.RemoveProvider(PortFunction::Dak, &second);
    // A function without a provider holds port 0, that is, none.
    EXPECT_EQ(owners.PortOf(PortFunction::Dak), 0);
}

}  // namespace
