// The replay link: a capture file played as timer 1's line, at once or at
// the pace of the timer's baud rate, through the controller's receive path.
// Played as an ALGE TdC 8000 Plus it must give the queue exactly the rows the
// same bytes give when a real port receives them.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "core/ErrorLog.h"
#include "core/RaceLogs.h"
#include "platform/SerialPortList.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TimerPortFixture.h"
#include "timing/devices/input/ReplayTimerLink.h"
#include "timing/devices/input/TimerLineParser.h"
#include "timing/devices/input/TimerPorts.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

const QString capturePath = QStringLiteral(TINDREL_TEST_DATA "/alge-tdc8001/race-run1.dump");
constexpr int algeTdc8000Plus = 5;

// What a queue row shows, without the computer's clock.
struct ShownRow {
    int32_t Seq;
    int64_t Channel;
    int64_t MicroTime;
    QString Input;
    QString FromTimer;
    bool operator==(const ShownRow&) const = default;
};

void PrintTo(const ShownRow& r, std::ostream* os)
{
    *os << r.Seq << " " << r.Input.toStdString() << " " << r.FromTimer.toStdString();
}

std::vector<ShownRow> Rows(TimingQueueModel& grid)
{
    std::vector<ShownRow> rows;
    for (int n = 1; n <= grid.EventCount(); ++n) {
        const TimingQueueRow& r = grid.Row(n);
        rows.push_back({r.Seq, r.Channel, r.MicroTime, r.Input(), r.FromTimer()});
    }
    return rows;
}

class ReplayTimerLinkTest : public TimerPortTest {};

TEST_F(ReplayTimerLinkTest, CaptureGivesTheRowsItsBytesGiveOnAPort)
{
    QFile file(capturePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << capturePath.toStdString();
    QByteArray sent = file.readAll();
    sent.replace('\n', '\r');
    const auto lines = sent.count('\r');

    // The bytes on a pseudo-terminal as timer 1.
    ChooseTimer1(algeTdc8000Plus);
    Data().TimerMapping = ExternalTimers[algeTdc8000Plus].DefaultMapping;
    ports->Initialize();
    ASSERT_TRUE(ports->TimerSerial.IsOpen());
    pty.Write(sent);
    ASSERT_TRUE(WaitFor([&]() { return ports->RawDataText.Text().count(QLatin1Char('\n')) == lines; }, 10000));
    const std::vector<ShownRow> onPort = Rows(TimingQueue().TimesGrid());
    const int dualOnPort = TimingQueue().DualGrid().EventCount();
    ASSERT_GT(onPort.size(), 100u);
    const QString rawOnPort = ports->RawDataText.Text();

    // The capture through the replay link, played at once.
    TimingQueue().Reset();
    TimerParser(1).Clear();
    ports->RawDataText.Clear();
    ReplayTimerLink replay;
    QString error;
    ASSERT_TRUE(replay.Load(capturePath, &error)) << error.toStdString();
    EXPECT_EQ(replay.Capture(), sent);
    replay.SetSpeedFactor(0);
    ports->SetTimer1Replay(&replay);
    EXPECT_EQ(&ports->Timer1Link(), &replay);
    int finished = 0;
    QObject::connect(&replay, &ReplayTimerLink::Finished, [&]() { ++finished; });
    ASSERT_TRUE(replay.Open());
    // Bytes past the cap of one receive event follow right after it.
    ASSERT_TRUE(WaitFor([&]() { return replay.AtEnd(); }));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Rows(TimingQueue().TimesGrid()), onPort);
    EXPECT_EQ(TimingQueue().DualGrid().EventCount(), dualOnPort);
    EXPECT_EQ(ports->RawDataText.Text(), rawOnPort);

    // While the replay is timer 1's link, what the port receives is not
    // decoded.
    const int rows = TimingQueue().TimesGrid().EventCount();
    pty.Write(sent.left(200));
    WaitFor([]() { return false; }, 200);
    EXPECT_EQ(TimingQueue().TimesGrid().EventCount(), rows);
    EXPECT_EQ(ports->RawDataText.Text(), rawOnPort);

    // Removed again: the chosen link is timer 1's.
    ports->SetTimer1Replay(nullptr);
    EXPECT_EQ(&ports->Timer1Link(), &ports->TimerSerialLink);
}

TEST_F(ReplayTimerLinkTest, PacedReplayReleasesBytesAtTheBaudRateTimesTheFactor)
{
    ReplayTimerLink replay;
    replay.SetCapture(QByteArray(1200, 'x'));
    // 9600 baud, 960 bytes a second, ten times faster: 1200 bytes take at
    // least 125 ms.
    replay.SetBaud(9600);
    replay.SetSpeedFactor(10);
    int ready = 0;
    QObject::connect(&replay, &TimerLink::DataReady, [&]() { ++ready; });
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(replay.Open());
    EXPECT_EQ(replay.BytesWaiting(), 0);
    qsizetype read = 0;
    uint8_t c = 0;
    ASSERT_TRUE(WaitFor(
        [&]() {
            while (replay.ReadChar(c))
                ++read;
            return replay.AtEnd();
        },
        5000));
    EXPECT_EQ(read, 1200);
    EXPECT_GE(t.elapsed(), 120);
    EXPECT_GT(ready, 1);

    // Unpaced: everything at Open, DataReady once; Close forgets what waits.
    ready = 0;
    replay.SetSpeedFactor(0);
    ASSERT_TRUE(replay.Open());
    EXPECT_EQ(replay.BytesWaiting(), 1200);
    EXPECT_EQ(ready, 1);
    replay.Close();
    EXPECT_FALSE(replay.IsOpen());
    EXPECT_EQ(replay.BytesWaiting(), 0);
    EXPECT_FALSE(replay.ReadChar(c));
}

TEST_F(ReplayTimerLinkTest, InstalledReplayPlaysAtTheFirstTimersBaudRate)
{
    WorkingTimingData().TimerIndex = 5;  // ALGE TdC8000 Plus
    ReplayTimerLink replay;
    ports->SetTimer1Replay(&replay);
    EXPECT_EQ(replay.Baud(), TimerLineSettings(5).Baud);
    ports->SetTimer1Replay(nullptr);
    ReplayTimerLink fast;
    fast.SetBaud(115200);  // a rate given stays
    ports->SetTimer1Replay(&fast);
    EXPECT_EQ(fast.Baud(), 115200);
    ports->SetTimer1Replay(nullptr);
}

TEST_F(ReplayTimerLinkTest, UnreadableFileKeepsWhatWasLoaded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("capture.dump"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("a\nb\n");
    out.close();

    ReplayTimerLink replay;
    ASSERT_TRUE(replay.Load(path));
    EXPECT_EQ(replay.Capture(), QByteArray("a\rb\r"));
    QString error;
    const QString missing = dir.filePath(QStringLiteral("missing.dump"));
    EXPECT_FALSE(replay.Load(missing, &error));
    EXPECT_TRUE(error.contains(missing)) << error.toStdString();
    EXPECT_FALSE(replay.Load(dir.path(), &error));  // a folder
    EXPECT_EQ(replay.Capture(), QByteArray("a\rb\r"));
}

}  // namespace
