// The serial timer ports end to end: a pseudo-terminal stands in for the
// timer (the test writes into its master end, the program opens the slave
// end as an extra serial port), and what the timer sends must come out as
// events of the timing queue. Also the rules of port choice, start-up,
// presence, the receive path and the tick's port checks.

#include <gtest/gtest.h>

#include <QFile>

#include <QTemporaryDir>

#include <termios.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/RaceLogs.h"
#include "platform/SerialPortList.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TimerPortFixture.h"
#include "timing/devices/input/SerialLineOut.h"
#include "timing/devices/input/SerialPorts.h"
#include "timing/devices/input/TimerLineParser.h"
#include "timing/devices/input/TimerPorts.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

// Runs the event loop for at least the given time, in slices of up to 10 ms, so posted events and
// port notifications are handled meanwhile. It serves where a test needs time to pass without a
// condition to wait for, such as proving that nothing further happens; where a condition exists,
// WaitFor is used instead.
void Spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A byte-stream link that hands out prepared bytes.
class FakeLink final : public TimerLink {
public:
    QByteArray bytes;
    // Index of the next unread byte. Tests read it back after ReceiveBytes to see how much the
    // receive path consumed.
    qsizetype pos = 0;
    TimerLinkKind Kind() const override { return TimerLinkKind::Serial; }
    QString Name() const override { return QStringLiteral("Fake"); }
    bool Open() override { return true; }
    void Close() override {}
    bool IsOpen() override { return true; }
    bool ReadChar(uint8_t& c) override
    {
        // An exhausted link answers false and leaves c untouched, which tells the reader that
        // there is nothing more for now.
        if (pos >= bytes.size())
            return false;
        // The cast keeps bytes above 0x7F in the range 128 to 255 where char is signed.
        c = static_cast<uint8_t>(bytes[pos++]);
        return true;
    }
    qint64 BytesWaiting() override { return bytes.size() - pos; }
};

// A sink that runs a hook on each impulse.
class HookSink final : public ImpulseSink {
public:
    // May stay empty. AddTime tests it first, because calling an empty std::function throws.
    std::function<void()> onImpulse;
    void AddTime(int64_t, int64_t, int64_t, int64_t) override
    {
        if (onImpulse)
            onImpulse();
    }
};

// Counts every occurrence in the whole error log text, not just those since the last call, so an
// expected value of 1 also proves that an earlier step logged nothing of the kind.
int CountLog(const QString& text) { return static_cast<int>(ErrorLogText().count(text)); }

class SerialPortTest : public TimerPortTest {
protected:
    // Asks the base fixture for two pseudo-terminals: pty answers as port 65 and pty2 as port 66
    // throughout these tests.
    SerialPortTest() : TimerPortTest(2) {}

    // Timer 1 of the type on the first pseudo-terminal (port 65), set up as
    // at start-up. Every input n is mapped to a channel of its own.
    void StartTimer1(int type)
    {
        // Type and mapping must be in the set-up before Initialize, since that call opens the port
        // with the line settings of the type.
        ChooseTimer1(type);
        // Inputs 1 to 12 map to themselves and 13 to 16 wrap round to 1 to 4, so the channel stays
        // within 1 to 12. An input number in a test line can therefore be compared directly with
        // the channel in the queue.
        for (int n = 1; n <= 16; ++n)
            Data().TimerMapping[1][n] = static_cast<int8_t>((n - 1) % 12 + 1);
        ports->Initialize();
    }
};

// ---------------------------------------------------------------- the whole path, one type per line family
struct FamilyCase {
    const char* family;
    int type;
    QByteArray line;
    // For a timed impulse this is the mapped input, for a net time it is 1000 plus the
    // competitor's number: "042" in the line is expected as 1042.
    int32_t channel;    // as the queue gives it back
    // Microseconds, counted from midnight for a time of day and from zero for a net time: 01:02.34
    // is 62.34 s, thus 62340000.
    int64_t microTime;  // -1000 for a net-time DNF
};

// Joins the port fixture with the parameter, so each family runs as a test of its own with a
// freshly built fixture and a queue sequence that starts again at 1.
class TimerLineFamilyTest : public SerialPortTest, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(TimerLineFamilyTest, LineWrittenIntoThePseudoTerminalBecomesAQueueEvent)
{
    const FamilyCase& c = GetParam();
    StartTimer1(c.type);
    ASSERT_TRUE(ports->TimerSerial.IsOpen()) << c.family;
    EXPECT_EQ(ports->TimerSerial.DevicePath(), pty.slavePath);
    EXPECT_TRUE(PortSetupDone());

    // The line settings of the type reached the device, without flow control.
    const SerialLineSettings expected = TimerLineSettings(c.type);
    // Terminal settings belong to the device and not to a descriptor, so reading them through the
    // test's own slave descriptor shows what the port has set.
    termios tio{};
    ASSERT_EQ(::tcgetattr(pty.slave, &tio), 0);
    // The B constants of termios need not equal the number of baud, hence this table. A type with
    // a rate that is not listed leaves speed at 0 and fails the comparison below, so a new rate
    // needs a new row.
    const speed_t speeds[][2] = {{1200, B1200}, {2400, B2400}, {4800, B4800}, {9600, B9600}};
    speed_t speed = 0;
    for (const auto& s : speeds)
        if (static_cast<int>(s[0]) == expected.Baud)
            speed = s[1];
    EXPECT_EQ(::cfgetospeed(&tio), speed) << c.family;
    // CSTOPB set means two stop bits, clear means one.
    EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, expected.StopBits == 2) << c.family;
    EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u);
    // A pseudo-terminal always keeps 8 data bits without parity: the port
    // holds what it was given.
    QSerialPort& device = ports->TimerSerial.Device();
    EXPECT_EQ(device.dataBits(), expected.DataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8) << c.family;
    EXPECT_EQ(device.parity(), ParityOfLetter(expected.Parity)) << c.family;
    EXPECT_EQ(device.baudRate(), expected.Baud) << c.family;
    // The software half of flow control; CRTSCTS above was the hardware half. With IXON set, the
    // terminal would swallow XON and XOFF bytes instead of passing them on.
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(ports->TimerSerial.Device().flowControl(), QSerialPort::NoFlowControl);

    // A stray byte first, then the line in two pieces.
    const QByteArray bytes = QByteArray(1, '\0') + c.line;
    // The parser must skip the NUL and keep a partial line between two receive events. For S4
    // there are 17 bytes: the first write holds the NUL and "Z  12:3", the second "4:56.789" with
    // its carriage return.
    pty.Write(bytes.left(bytes.size() / 2));
    // Gives the program time to read the first half by itself; without the pause both halves could
    // arrive in one read and the split would test nothing.
    Spin(30);
    pty.Write(bytes.mid(bytes.size() / 2));
    ASSERT_TRUE(WaitFor([]() { return TimingQueue().TimeSequence() >= 1; })) << c.family;

    int32_t seq = 0, channel = 0, stime = 0;
    int64_t micro = 0;
    ASSERT_TRUE(TimingQueue().TimeAvailable(seq, channel, micro, stime)) << c.family;
    EXPECT_EQ(seq, 1);
    EXPECT_EQ(channel, c.channel) << c.family;
    EXPECT_EQ(micro, c.microTime) << c.family;
    // Taking the event leaves the sequence at 1, and a stray second event made from the same line
    // would show here.
    EXPECT_EQ(TimingQueue().TimeSequence(), 1) << c.family;
    EXPECT_TRUE(TimingQueue().TimesGrid().Row(1).Action.isEmpty());
    // The raw data got the bytes, the NUL as "(0)".
    EXPECT_TRUE(ports->RawDataText.Text().startsWith(QStringLiteral("(0)"))) << c.family;
}

constexpr int64_t T123456789 = 45296789000LL;   // 12:34:56.789
constexpr int64_t T0915000125 = 33300012500LL;  // 09:15:00.0125

// Line ends differ: most families close with a carriage return, OTR7 with byte 4, while the Timy
// and RTPro lines have none. The number of decimals differs too: .01234 must give 12340
// microseconds and .1234 must give 123400. The TL5005 literal is written in two parts because a
// hex escape takes in all hex digits that follow, so "\x02F" would be read as a single escape.
INSTANTIATE_TEST_SUITE_P(
    EveryFamily, TimerLineFamilyTest,
    ::testing::Values(FamilyCase{"S4", 6, "Z  12:34:56.789\r", 1, T123456789},
                      FamilyCase{"Comet", 8, "8 12:34:56.789\r", 3, T123456789},
                      FamilyCase{"S3", 9, "SZ  12:34:56.789\r", 1, T123456789},
                      FamilyCase{"TdC8000", 5, " 0001 C3  10:00:00.1234 00\r", 4, 36000123400LL},
                      FamilyCase{"TdC4000", 12, "042C       01:02.34   \r", 1042, 62340000LL},
                      FamilyCase{"Timy", 14, "0  12:34:56.78  ", 1, 45296780000LL},
                      FamilyCase{"CP520", 1, "T     00000 03 09:15:00.012500\r", 3, T0915000125},
                      FamilyCase{"520net", 20, "R        42    00:01:02.345   \r", 1042, 62345000LL},
                      FamilyCase{"CP540", 23, "TN           03 09:15:00.01234\r", 3, 33300012340LL},
                      FamilyCase{"CP540net", 24, "RR        42    00:01:02.3456 \r", 1042, 62345600LL},
                      FamilyCase{"RaceTime2", 10, "00000015   091500012\r", 2, 33300012000LL},
                      FamilyCase{"RTPro", 16, "xxxxxxxxxxxxxx11152550091500012500000001 ", 2, T0915000125},
                      FamilyCase{"650", 18, "T R        1 09:15:00.012   \r", 1, 33300012000LL},
                      FamilyCase{"TL5005", 19,
                                 QByteArray("\x02"
                                            "F   091500012 3 \r"),
                                 3, 33300012000LL},
                      FamilyCase{"OTR7", 21, QByteArray("042 00:01:02.345\x04"), 1042, 62345000LL},
                      FamilyCase{"502", 13, "   2091500012\r", 2, 33300012000LL}),
    [](const ::testing::TestParamInfo<FamilyCase>& info) {
        QString name = QString::fromLatin1(info.param.family);
        // GoogleTest accepts only letters, digits and underscores in parameter names, so a hyphen
        // in a family name would be refused.
        name.replace(QLatin1Char('-'), QLatin1Char('_'));
        return name.toStdString();
    });

// ---------------------------------------------------------------- the loss of the device
TEST_F(SerialPortTest, ClosedFarEndIsLoggedOnceThePortClosedAndTheTickShowsNone)
{
    StartTimer1(1);
    ASSERT_TRUE(ports->TimerSerial.IsOpen());
    // The saved set-up gets the same port first; otherwise the later check that it was cleared
    // would pass without anything having been done.
    Defaults().TimingData = Data();
    // The error count is compared with this starting value, because start-up may already have
    // logged something.
    const int before = ErrorCount();

    pty.CloseMaster();
    // The port is closed by the program itself, from within the event loop, when the device
    // reports its failure; the test only waits for that.
    ASSERT_TRUE(WaitFor([this]() { return !ports->TimerSerial.IsOpen(); }));
    // The device keeps failing while nothing reads it: the program does not
    // spin on it, and says it once.
    Spin(300);
    EXPECT_EQ(ErrorCount(), before + 1);
    EXPECT_EQ(CountLog(QStringLiteral("lost")), 1);

    // The tick finds the port closed: "none", the set-up forgets it, and the
    // warning comes after the tick, not inside it.
    ports->CheckTimerPorts();
    EXPECT_EQ(ports->TimerPort, QStringLiteral("none"));
    EXPECT_EQ(Data().TimerSerialPort, 0);
    EXPECT_EQ(Data().TimerIndex, 0);
    EXPECT_EQ(Defaults().TimingData.TimerSerialPort, 0);
    EXPECT_TRUE(prompt.shown.empty());
    // The warning was posted by the tick, so it appears only once the event loop runs. A prompt
    // opened inside the tick could let further ticks run while the first was unfinished.
    QCoreApplication::processEvents();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Serial Port for Timer (65) could not be opened!"));
    // Once only.
    ports->CheckTimerPorts();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompt.shown.size(), 1u);
}

TEST_F(SerialPortTest, TickChecksNothingBeforeThePortSetUpAndNeverLibraryTimers)
{
    // Both timers have a port text but no open device, the state that would draw a warning if the
    // tick did not first ask whether the port set-up is done.
    Data().TimerSerialPort = 65;
    ports->TimerPort = QStringLiteral("65");
    ports->TimerPort2 = QStringLiteral("66");
    ASSERT_FALSE(PortSetupDone());
    ports->CheckTimerPorts();
    QCoreApplication::processEvents();
    EXPECT_EQ(ports->TimerPort, QStringLiteral("65"));
    EXPECT_TRUE(prompt.shown.empty());

    SetPortSetupDone(true);
    // With these types the first timer is driven by a library, so its closed serial port is no
    // fault and the text stays at 65. The second timer is still checked on each tick.
    for (int type : {15, 17}) {
        Data().TimerIndex = static_cast<int8_t>(type);
        ports->CheckTimerPorts();
        EXPECT_EQ(ports->TimerPort, QStringLiteral("65")) << type;
    }
    // Timer 2 closed: reported with its own prefix.
    QCoreApplication::processEvents();
    // Two ticks have run, yet there is one warning: the first set TimerPort2 to "none", which left
    // the second nothing to report.
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Serial Port for Timer 2 (66) could not be opened!"));
    EXPECT_EQ(ports->TimerPort2, QStringLiteral("none"));
}

// ---------------------------------------------------------------- choosing ports and types
TEST_F(SerialPortTest, ConflictsWithTheLogPortAndTheOtherTimer)
{
    StartTimer1(1);
    // The change handlers act only while the window is showing, so that filling its fields does
    // not count as a choice by the user.
    ports->Showing = true;
    // The log keeps port 66 through the next conflicts, which fixes the order of the checks for
    // the second timer: first the other timer, then the scoreboard, then the log. Only the first
    // match is reported, so each step below expects exactly one prompt.
    PeripheralSettings().SerialPortForLog = 66;

    // The 1st timer on the log's port: refused, back to "none".
    ports->TimerPort = QStringLiteral("66");
    ports->TimerPortChange(TimerPortController::ChangedList::TimerPort);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text,
              QStringLiteral("Sorry, that serial port is already\rassigned to the Timing Log output"));
    EXPECT_EQ(ports->TimerPort, QStringLiteral("none"));
    EXPECT_EQ(Data().TimerSerialPort, 0);
    // The refusal also closes port 65, which was open until then: a refused choice leaves the
    // timer without a port and does not fall back to the previous one.
    EXPECT_FALSE(ports->TimerSerial.IsOpen());
    prompt.shown.clear();

    // The 1st timer back on 65; the 2nd timer is compared with what the
    // window shows now, not with the port opened earlier.
    ports->TimerPort = QStringLiteral("65");
    ports->TimerPortChange(TimerPortController::ChangedList::TimerPort);
    ASSERT_TRUE(ports->TimerSerial.IsOpen());
    prompt.shown.clear();
    ports->TimerPort = QStringLiteral("66");  // shown, not applied
    ports->TimerPort2 = QStringLiteral("66");
    ports->TimerPort2Change();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Sorry, that serial port is already\rassigned to the 1st Timer"));
    EXPECT_EQ(ports->TimerPort2, QStringLiteral("none"));
    EXPECT_EQ(Data().TimerSerialPortTwo, 0);
    prompt.shown.clear();

    ports->TimerPort = QStringLiteral("65");
    // Port 66 now belongs to both the scoreboard and the log; the scoreboard is the one named.
    ports->SBPort = QStringLiteral("66");
    ports->TimerPort2 = QStringLiteral("66");
    ports->TimerPort2Change();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Sorry, that serial port is already\rassigned to the Scoreboard"));
    prompt.shown.clear();

    ports->SBPort = QStringLiteral("none");
    ports->TimerPort2 = QStringLiteral("66");
    ports->TimerPort2Change();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text,
              QStringLiteral("Sorry, that serial port is already\rassigned to the Timing Log output"));
    prompt.shown.clear();

    // A free port: taken at once into the working and the saved set-up.
    PeripheralSettings().SerialPortForLog = 0;
    ports->TimerPort2 = QStringLiteral("66");
    ports->TimerPort2Change();
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_TRUE(ports->TimerSerial2.IsOpen());
    EXPECT_EQ(Data().TimerSerialPortTwo, 66);
    EXPECT_EQ(Defaults().TimingData.TimerSerialPortTwo, 66);

    // Nothing happens while the window is not showing.
    ports->Showing = false;
    ports->TimerPort2 = QStringLiteral("none");
    ports->TimerPort2Change();
    // The text says "none" but the device stays open, which shows that the handler returned before
    // applying anything.
    EXPECT_TRUE(ports->TimerSerial2.IsOpen());
}

TEST_F(SerialPortTest, TypeChangeSetsMappingAndLineSettings)
{
    StartTimer1(1);
    ports->Showing = true;
    // The 1st timer's new type brings its default mapping.
    ports->TimerType = 19;
    ports->TimerPortChange(TimerPortController::ChangedList::TimerType);
    EXPECT_EQ(Data().TimerIndex, 19);
    EXPECT_EQ(Data().TimerMapping, ExternalTimers[19].DefaultMapping);
    // Two entries are checked by value as well, since comparing with the table alone would not
    // notice a changed table. This type swaps inputs 2 and 3.
    EXPECT_EQ(Data().TimerMapping[1][2], 3);
    EXPECT_EQ(Data().TimerMapping[1][3], 2);
    // The fields are baud, parity, data bits and stop bits, in that order.
    EXPECT_EQ(ports->TimerSerial.LineSettings(), (SerialLineSettings{9600, u'N', 7, 1}));
    EXPECT_EQ(ports->TimerLabels, (LineSettingLabels{QStringLiteral("9600"), QStringLiteral("N"), QStringLiteral("7"),
                                                     QStringLiteral("1")}));
    EXPECT_TRUE(ports->TimerSerial.IsOpen());

    ports->TimerType = 9;
    ports->TimerPortChange(TimerPortController::ChangedList::TimerType);
    EXPECT_EQ(ports->TimerSerial.LineSettings(), (SerialLineSettings{2400, u'N', 7, 2}));
    ports->TimerType = 21;
    ports->TimerPortChange(TimerPortController::ChangedList::TimerType);
    EXPECT_EQ(ports->TimerSerial.LineSettings(), (SerialLineSettings{9600, u'E', 7, 1}));
    EXPECT_FALSE(ports->MappingButtonEnabled);  // net times
    // Type 0, no timer, falls back to 2400 baud, no parity, 8 data bits and 1 stop bit.
    ports->TimerType = 0;
    ports->TimerPortChange(TimerPortController::ChangedList::TimerType);
    EXPECT_EQ(ports->TimerSerial.LineSettings(), (SerialLineSettings{2400, u'N', 8, 1}));

    // The 2nd timer's type change clears its mapping.
    for (int n = 1; n <= 16; ++n)
        Data().TimerMappingTwo[1][n] = 1;
    ports->TimerPort2 = QStringLiteral("66");
    ports->TimerType2 = 5;
    ports->TimerType2Change();
    EXPECT_EQ(Data().TimerIndexTwo, 5);
    EXPECT_EQ(Data().TimerMappingTwo, TimerMappingType());
    // The port text was set without calling its own handler, so it is the type change that applies
    // the port and opens it.
    EXPECT_TRUE(ports->TimerSerial2.IsOpen());
    EXPECT_TRUE(ports->MappingButton2Enabled);
}

TEST_F(SerialPortTest, CrossCountryTimerCannotBeChangedWithoutARestart)
{
    // The type is put straight into the set-up, as if this timer had been in use since start-up.
    // Even keeping type 17 and choosing a valid port is answered with the restart text, and type
    // and port both go back to none.
    Data().TimerIndex = 17;
    ports->Showing = true;
    ports->TimerType = 17;
    ports->TimerPort = QStringLiteral("65");
    ports->TimerPortChange(TimerPortController::ChangedList::TimerPort);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, TimerPortTexts::SRT1000Restart);
    EXPECT_EQ(Data().TimerIndex, 0);
    EXPECT_EQ(Data().TimerSerialPort, 0);
    EXPECT_EQ(ports->TimerPort, QStringLiteral("none"));
}

TEST_F(SerialPortTest, OpenFailureIsSilentAtStartUpAndWarnsLater)
{
    // Port 66 is listed, but its device disappears before it is opened. The
    // port is a link of its own to the pseudo-terminal, so that no other test
    // running meanwhile can bring a device back under that name.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString link = dir.filePath(QStringLiteral("timer2"));
    ASSERT_TRUE(QFile::link(pty2.slavePath, link));
    // The position in this list gives the port number: the first path is 65, the second 66.
    SetExtraSerialPortPathsOverride({pty.slavePath, link});
    ports->PortItems = PortItemsOfNames(SerialPortNames());
    Data().TimerSerialPortTwo = 66;
    Data().TimerIndexTwo = 1;
    Defaults().TimingData = Data();
    // The presence check must run while the link still exists. Were the link removed earlier, port
    // 66 would be treated as not found, and the open that is to fail would never be tried.
    ports->InitializeLists();
    ASSERT_TRUE(QFile::remove(link));  // the device is gone
    pty2.CloseAll();
    ports->ApplyTimerSettings();
    ports->ApplyTimer2Settings();
    EXPECT_EQ(ports->TimerPort2, QStringLiteral("none"));
    EXPECT_EQ(Data().TimerSerialPortTwo, 0);
    EXPECT_EQ(Data().TimerIndexTwo, 0);
    // A port that was listed but fails to open is dropped from the saved set-up as well, whereas
    // one that is not listed at start-up stays saved.
    EXPECT_EQ(Defaults().TimingData.TimerIndexTwo, 0);
    ASSERT_EQ(prompt.shown.size(), 1u);
    // Before the window shows, the only sign is a beep; the same failure after the user's choice
    // gives a second prompt with the text.
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("beep"));
    EXPECT_TRUE(PortSetupDone());

    prompt.shown.clear();
    ports->Showing = true;
    ports->TimerPort2 = QStringLiteral("66");
    ports->TimerPort2Change();
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[1].text,
              QStringLiteral("Serial Port 66 for 2nd Timer cannot be found\r\rIt will be set to 'none'"));
}

TEST_F(SerialPortTest, PortMissingAtStartUpIsNoneForThisRunButTheSavedSetUpKeepsIt)
{
    Data().TimerSerialPort = 70;  // not present
    Data().TimerIndex = 1;
    Data().TimerSerialPortTwo = 66;
    Data().SBSerialPort = 71;
    // The saved copy holds all three ports, two of which are not present. This makes the
    // difference between the working and the saved set-up visible after Initialize.
    Defaults().TimingData = Data();
    ports->Initialize();
    ASSERT_EQ(prompt.Texts().filter(QStringLiteral("not found")).size(), 2);
    EXPECT_EQ(prompt.shown[0].text,
              QStringLiteral("Serial Port 70\r\rSerial port for Timer not found. It will be set to 'none'."));
    EXPECT_EQ(prompt.Texts().filter(QStringLiteral("Serial port for Scoreboard not found")).size(), 1);
    EXPECT_EQ(ports->TimerPort, QStringLiteral("none"));
    EXPECT_EQ(Data().TimerSerialPort, 0);
    // A missing port for one device does not keep the others from being opened.
    EXPECT_TRUE(ports->TimerSerial2.IsOpen());
    // The saved set-up is not touched, and what is saved at the close keeps
    // the missing ports.
    EXPECT_EQ(Defaults().TimingData.TimerSerialPort, 70);
    EXPECT_EQ(Defaults().TimingData.SBSerialPort, 71);
    // The working set-up already has 0 here. TimingDataForDefaults puts the remembered number
    // back, so that closing the program while a device is unplugged does not lose the choice.
    EXPECT_EQ(ports->TimingDataForDefaults().TimerSerialPort, 70);
    EXPECT_EQ(ports->TimingDataForDefaults().SBSerialPort, 71);
    EXPECT_EQ(ports->TimingDataForDefaults().TimerSerialPortTwo, 66);

    // Once the user chooses a port for the timer, that choice is saved.
    ports->Showing = true;
    ports->TimerPort = QStringLiteral("none");
    ports->TimerPortChange(TimerPortController::ChangedList::TimerPort);
    // An explicit choice ends the remembering, even when it is "none"; otherwise port 70 would
    // come back at the next start.
    EXPECT_EQ(ports->TimingDataForDefaults().TimerSerialPort, 0);
}

// The 2nd timer's set-up writes its port into the saved set-up at once: a
// port missing at start-up must not be saved as none by it.
TEST_F(SerialPortTest, SecondTimerPortMissingAtStartUpStaysSaved)
{
    Data().TimerSerialPortTwo = 72;  // not present
    Data().TimerIndexTwo = 1;
    Defaults().TimingData = Data();
    ports->Initialize();
    EXPECT_EQ(prompt.Texts().filter(QStringLiteral("Serial port for 2nd Timer not found")).size(), 1);
    EXPECT_EQ(ports->TimerPort2, QStringLiteral("none"));
    EXPECT_EQ(Data().TimerSerialPortTwo, 0);
    // The working set-up has 0 while the saved one still has 72, so the immediate write has to
    // carry the remembered port and not the one in use.
    EXPECT_EQ(Defaults().TimingData.TimerSerialPortTwo, 72);
    EXPECT_EQ(ports->TimingDataForDefaults().TimerSerialPortTwo, 72);

    // The user's own choice of "none" is saved.
    ports->Showing = true;
    ports->TimerPort2 = QStringLiteral("none");
    ports->TimerPort2Change();
    EXPECT_EQ(Defaults().TimingData.TimerSerialPortTwo, 0);
}

TEST_F(SerialPortTest, PresencePollFollowsPortsThatComeAndGo)
{
    StartTimer1(1);
    ports->Showing = true;
    ports->TimerPort2 = QStringLiteral("66");
    ports->TimerPort2Change();
    ASSERT_TRUE(ports->TimerSerial2.IsOpen());
    // The scoreboard fields are set to the same port directly, without the conflict check, so that
    // one removal must reset all three users of port 66.
    ports->SBPort = QStringLiteral("66");
    ports->CustomSBPortCombo = QStringLiteral("66");
    int itemsChanged = 0;
    QObject::connect(ports.get(), &TimerPortController::PortItemsChanged, [&](const QStringList&) { ++itemsChanged; });

    // The poll compares with the ports it knows. An unchanged list gives neither a prompt nor a
    // signal, so the window's lists are not rebuilt on each poll.
    ports->PortManagerTimerTimer({QStringLiteral("COM65"), QStringLiteral("COM66")});
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(itemsChanged, 0);

    // One poll sees a removal and an addition together: removals are reported first, and the new
    // item list is announced by a single signal.
    ports->PortManagerTimerTimer({QStringLiteral("COM65"), QStringLiteral("COM101")});
    EXPECT_EQ(prompt.Texts(), (QStringList{QStringLiteral("Serial port 66 has been removed!"),
                                           QStringLiteral("Serial port 101 has been added!")}));
    EXPECT_EQ(ports->TimerPort2, QStringLiteral("none"));
    EXPECT_EQ(ports->SBPort, QStringLiteral("none"));
    EXPECT_EQ(ports->CustomSBPortCombo, QStringLiteral("none"));
    EXPECT_FALSE(ports->TimerSerial2.IsOpen());
    EXPECT_EQ(Data().TimerSerialPortTwo, 0);
    // The first timer's port is in both lists, so its text and its open device are left alone.
    EXPECT_EQ(ports->TimerPort, QStringLiteral("65"));
    EXPECT_TRUE(ports->TimerSerial.IsOpen());
    EXPECT_EQ(ports->PortItems, (QStringList{QStringLiteral("none"), QStringLiteral("65"), QStringLiteral("101")}));
    EXPECT_EQ(itemsChanged, 1);
}

// ---------------------------------------------------------------- the receive path
TEST_F(SerialPortTest, FloodStopsAfterTheCapOnceAndTheTailIsReadAfterwards)
{
    Data().TimerIndex = 1;
    for (int n = 1; n <= 16; ++n)
        Data().TimerMapping[1][n] = static_cast<int8_t>(n <= 12 ? n : 0);
    // The simulator's bytes are received ones: the cap holds for them too.
    ports->SimulatorLink.Feed(QByteArray(12000 - 31, 'x') + "T     00000 03 09:15:00.012500\r");
    EXPECT_EQ(ports->SimulatorLink.BytesWaiting(), 2000);
    EXPECT_EQ(CountLog(TimerPortTexts::InfiniteLoopStopped), 1);
    EXPECT_EQ(TimingQueue().TimeSequence(), 0);
    // The rest is read as soon as the event is over, without new bytes.
    QCoreApplication::processEvents();
    EXPECT_EQ(ports->SimulatorLink.BytesWaiting(), 0);
    EXPECT_EQ(TimingQueue().TimeSequence(), 1);
    EXPECT_EQ(CountLog(TimerPortTexts::InfiniteLoopStopped), 1);

    // The 2nd timer has no cap.
    FakeLink second;
    second.bytes = QByteArray(12000, 'x');
    ports->ReceiveBytes(2, second);
    // All 12000 bytes are taken in one call, and the log count does not grow.
    EXPECT_EQ(second.pos, 12000);
    EXPECT_EQ(CountLog(TimerPortTexts::InfiniteLoopStopped), 1);
}

TEST_F(SerialPortTest, ReceiveHandlersNeverRunOtherEventsInside)
{
    // An event posted while a receive event runs (a tick, the other timer's
    // bytes) waits until the receive event is over.
    bool ranInside = false;
    bool posted = false;
    bool inside = false;
    HookSink sink;
    sink.onImpulse = [&]() {
        if (!posted) {
            posted = true;
            // A timer of 0 ms fires only when an event loop runs. If the receive path processed
            // events, this would run while inside is still true and record it.
            QTimer::singleShot(0, [&]() { ranInside = inside; });
        }
    };
    SetImpulseSink(&sink);
    Data().TimerIndex = 2;
    Data().TimerIndexTwo = 2;
    // Sixteen copies are sent, so many lines follow the first impulse, and a receive path that ran
    // events between lines would have ample chance to be caught.
    const QByteArray line("T     00000 03 09:15:00.012500\r");
    for (int timer : {1, 2}) {
        posted = false;
        ranInside = false;
        inside = true;
        if (timer == 1) {
            ports->SimulatorLink.Feed(line.repeated(16));
        } else {
            FakeLink source;
            source.bytes = line.repeated(16);
            ports->ReceiveBytes(timer, source);
        }
        // Must be cleared before the events are processed: the posted call is meant to run now and
        // then finds false.
        inside = false;
        QCoreApplication::processEvents();
        // Without this check the test would also pass if no line ever reached the sink.
        EXPECT_TRUE(posted);
        EXPECT_FALSE(ranInside) << timer;
    }
    // The sink is a local object, so its address must be withdrawn before the function ends.
    SetImpulseSink(nullptr);
}

TEST_F(SerialPortTest, RawDataAndDiagnosticsShowEveryByte)
{
    QStringList diagnostics;
    // The first hook says whether diagnostics are wanted, the second receives each line.
    SetTimerDiagnosticsHooks({[]() { return true; }, [&](const QString& line) { diagnostics << line; }});
    QStringList view;
    QObject::connect(ports.get(), &TimerPortController::RawDataAdded,
                     [&](int timer, const QString& text) { view << QString::number(timer) + text; });
    // The NUL is built separately because a plain literal would end at it. In all there are nine
    // bytes: two printable ones, 0, 255, 127 and the four of "9:", carriage return and "Z".
    const QByteArray bytes =
        QByteArray("a.", 2) + QByteArray(1, '\0') + QByteArray(1, '\xff') + QByteArray(1, '\x7f') + "9:\rZ";
    ports->SimulatorLink.Feed(bytes);
    // Byte 255 leaves no trace here, 127 appears as its code in brackets, and the carriage return
    // becomes a full line end.
    EXPECT_EQ(ports->RawDataText.Text(), QStringLiteral("a.(0)(127)9:\r\nZ"));
    EXPECT_EQ(RawDataList(), (QStringList{QStringLiteral("a.(0)(127)9:"), QStringLiteral("Z")}));
    // The view gets one text for the whole receive event and not one per byte, with a bare newline
    // as the line end.
    EXPECT_EQ(view, QStringList{QStringLiteral("1a.(0)(127)9:\nZ")});
    EXPECT_EQ(diagnostics.mid(0, 4), (QStringList{QStringLiteral("Rx B a"), QStringLiteral("Rx E a"),
                                                  QStringLiteral("Rx B ."), QStringLiteral("Rx E .")}));
    EXPECT_TRUE(diagnostics.contains(QStringLiteral("Rx B 0")));  // NUL: its code
    EXPECT_TRUE(diagnostics.contains(QStringLiteral("Rx B 255")));
    EXPECT_TRUE(diagnostics.contains(QStringLiteral("Rx B 13")));
    // Each byte gives a B and an E line, so nine bytes give 18. Byte 255, absent from the raw
    // data, is counted here as well.
    EXPECT_EQ(diagnostics.size(), 2 * bytes.size());

    // The 2nd timer: its own raw data, no diagnostics.
    diagnostics.clear();
    FakeLink second;
    second.bytes = "b\r";
    ports->ReceiveBytes(2, second);
    EXPECT_EQ(ports->RawDataText2.Text(), QStringLiteral("b\r\n"));
    // The carriage return closes the line "b" and at once opens the next one, still empty.
    EXPECT_EQ(ports->RawData2Lines, (QStringList{QStringLiteral("b"), QString()}));
    EXPECT_TRUE(diagnostics.isEmpty());
}

TEST_F(SerialPortTest, RawDataStaysBounded)
{
    BoundedText text(1000);
    // The 500 lines come to 4890 characters, far above the limit of 1000, so old text must be
    // dropped many times over.
    for (int i = 0; i < 500; ++i)
        text.Append(QStringLiteral("line %1\r\n").arg(i));
    EXPECT_LE(text.Text().size(), 1000);
    EXPECT_TRUE(text.Text().endsWith(QStringLiteral("line 499\r\n")));
    EXPECT_TRUE(text.Text().startsWith(QStringLiteral("line ")));  // cut at a line

    QStringList lines;
    // The limits are 10 lines and 20 characters per line. The run of 45 characters is therefore
    // split into 20, 20 and 5, and the returned text has three newlines: two from the splits and
    // the one that was given.
    RawDataLines view(lines, 10, 20);
    const QString shown = view.Append(QString(45, u'x') + u'\n' + QStringLiteral("y"));
    EXPECT_EQ(lines, (QStringList{QString(20, u'x'), QString(20, u'x'), QString(5, u'x'), QStringLiteral("y")}));
    EXPECT_EQ(shown.count(u'\n'), 3);
    for (int i = 0; i < 50; ++i)
        view.Append(QStringLiteral("\n%1").arg(i));
    // Four lines plus fifty more would be 54; the list stays at 10 and keeps the newest at its
    // end.
    EXPECT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.last(), QStringLiteral("49"));
}

// ---------------------------------------------------------------- the line output
TEST_F(SerialPortTest, PortWritesLinesAndReportsItsFreeSpace)
{
    std::unique_ptr<SerialLineOut> line = OpenSerialLineOut(66);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->IsOpen());
    EXPECT_GT(line->FreeWriteSpace(), 200);
    line->WriteText(QByteArray("Bib 1 finish\r\n"));
    // The line interface does not give access to the device, which the test needs so that it can
    // wait until the bytes are really written.
    auto* port = dynamic_cast<TimingSerialPort*>(line.get());
    ASSERT_NE(port, nullptr);
    port->Device().waitForBytesWritten(1000);
    QByteArray got;
    ASSERT_TRUE(WaitFor([&]() {
        // The bytes may arrive in several pieces, so they are gathered until all 14 are there. The
        // comparison below then also shows that the line end passed through unaltered.
        got += pty2.ReadMaster();
        return got.size() >= 14;
    }));
    EXPECT_EQ(got, QByteArray("Bib 1 finish\r\n"));
    EXPECT_EQ(OpenSerialLineOut(99), nullptr);

    RecordingSerialLine recording;
    recording.WriteText("a");
    // A closed line drops what is written, without queuing it for later: "b" does not appear.
    recording.Open = false;
    recording.WriteText("b");
    EXPECT_EQ(recording.AllText(), QByteArray("a"));
}

// ---------------------------------------------------------------- small rules
TEST(SerialPortRules, QueriesOfTheTimerInUse)
{
    // SerialLAN selects which index counts: 0 the serial type, 1 LANTimerIndex, 2 USBTimerIndex.
    // The values of the other connections stay in the structure and must be ignored.
    TimingDataType d;
    EXPECT_FALSE(TimerSetRule(d));
    d.TimerSerialPort = 3;
    d.TimerIndex = 23;
    EXPECT_TRUE(TimerSetRule(d));
    EXPECT_TRUE(CP540Rule(d));
    EXPECT_TRUE(MappingButtonRule(d));
    // Type 24 sends net times, which belong to a competitor and not to an input, so there is
    // nothing to map.
    d.TimerIndex = 24;
    EXPECT_FALSE(MappingButtonRule(d));
    d.SerialLAN = 1;
    // The serial port and type are still set, but with the LAN chosen and no LAN timer the answer
    // is no.
    EXPECT_FALSE(TimerSetRule(d));
    d.LANTimerIndex = 2;
    EXPECT_TRUE(TimerSetRule(d));
    EXPECT_TRUE(CP540Rule(d));
    EXPECT_FALSE(MappingButtonRule(d));
    d.LANTimerIndex = 3;
    EXPECT_TRUE(MappingButtonRule(d));
    EXPECT_FALSE(CP540Rule(d));
    d.SerialLAN = 2;
    EXPECT_FALSE(MappingButtonRule(d));
    d.USBTimerIndex = 1;
    EXPECT_TRUE(MappingButtonRule(d));
    EXPECT_TRUE(TimerSetRule(d));
}

TEST(SerialPortRules, S4BaudChangeAndPortTexts)
{
    EXPECT_EQ(S4BaudChangeBytes(QStringLiteral("2400")), QByteArray("\x89\r"));
    EXPECT_EQ(S4BaudChangeBytes(QStringLiteral("4800")), QByteArray("\x8a\r"));
    EXPECT_EQ(S4OtherBaud(QStringLiteral("2400")), QStringLiteral("4800"));
    EXPECT_EQ(S4OtherBaud(QStringLiteral("4800")), QStringLiteral("2400"));
    // "COMx" has no number and is left out, while "none" is put first in the list.
    EXPECT_EQ(PortItemsOfNames({QStringLiteral("COM7"), QStringLiteral("COMx"), QStringLiteral("COM101")}),
              (QStringList{QStringLiteral("none"), QStringLiteral("7"), QStringLiteral("101")}));
    EXPECT_EQ(PortNumberOfText(QStringLiteral("none")), 0);
    EXPECT_EQ(PortNumberOfText(QStringLiteral("12")), 12);
    EXPECT_EQ(TimerPortTexts::CannotBeFound(QStringLiteral("3"), QStringLiteral("Timer")),
              QStringLiteral("Serial Port 3 for Timer cannot be found\r\rIt will be set to 'none'"));
    EXPECT_EQ(RawDataForm(13), QStringLiteral("\r\n"));
    EXPECT_EQ(RawDataForm(255), QString());
    EXPECT_EQ(RawDataForm(0), QStringLiteral("(0)"));
    EXPECT_EQ(RawDataForm('z'), QStringLiteral("z"));
    EXPECT_EQ(DiagnosticsForm('z'), QStringLiteral("z"));
    // Only some characters are shown as themselves: the hyphen is given by its code 45, while
    // RawDataForm leaves printable text readable.
    EXPECT_EQ(DiagnosticsForm('-'), QStringLiteral("45"));
}

}  // namespace
