/*
 * Checks how serial devices get their COM numbers and how the port list is joined from a scan of
 * system devices and a list of extra paths. Each source has its own range: ttyS has 1 to 32,
 * ttyACM 33 to 64, extra paths start at 65 and ttyUSB has 101 to 127. The scanner and the extra
 * paths are process-wide settings, so the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/SerialPortList.h"

namespace {

class SerialPortListTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSerialPortList(); }
    void TearDown() override { ResetSerialPortList(); }
};

TEST_F(SerialPortListTest, DeviceNamesGiveStableNumbers)
{
    // The number is the device's index plus the start of its range: ttyUSB7 gives 101 + 7 = 108
    // and ttyACM31 gives 33 + 31 = 64. Zero means no number, as for an index past the range
    // (ttyS32 would land on ttyACM0's 33), a leading zero, absent digits or a name without /dev/.
    const struct {
        const char* path;
        int number;
    } cases[] = {
        {"/dev/ttyS0", 1},     {"/dev/ttyS3", 4},     {"/dev/ttyS31", 32},    {"/dev/ttyS32", 0},
        {"/dev/ttyUSB0", 101}, {"/dev/ttyUSB7", 108}, {"/dev/ttyUSB26", 127}, {"/dev/ttyUSB27", 0},
        {"/dev/ttyACM0", 33},  {"/dev/ttyACM31", 64}, {"/dev/ttyACM32", 0},   {"/dev/ttyS01", 0},
        {"/dev/tty0", 0},      {"/dev/pts/3", 0},     {"ttyUSB0", 0},         {"/dev/ttyUSB", 0},
        {"/dev/ttyAMA0", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SerialPortNumberForDevice(QString::fromLatin1(c.path)), c.number) << c.path;
}

TEST_F(SerialPortListTest, ListJoinsSystemDevicesAndExistingExtraPaths)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString present = dir.filePath(QStringLiteral("timer1"));
    const QString missing = dir.filePath(QStringLiteral("timer2"));
    const QString second = dir.filePath(QStringLiteral("timer3"));
    // Only timer1 and timer3 are created; timer2 stays a gap in the list.
    for (const QString& p : {present, second}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The scanner's order does not matter; a number met twice keeps its
    // first device; names outside the rules are not listed.
    SetSerialDeviceScanner([]() {
        return QStringList{QStringLiteral("/dev/ttyUSB1"), QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS0"),
                           QStringLiteral("/dev/ttyAMA0")};
    });
    // The repeated path uses up no number: timer1 gets 65, timer2 66 and timer3 67, not 68.
    SetExtraSerialPortPathsOverride({present, missing, present, second});

    const QList<SerialPortEntry> list = SerialPortList();
    const QList<SerialPortEntry> expected{
        {1, QStringLiteral("/dev/ttyS0")}, {65, present}, {67, second}, {102, QStringLiteral("/dev/ttyUSB1")}};
    // The list is sorted by number, although the scanner named ttyUSB1 first.
    EXPECT_EQ(list, expected);
    // A missing extra path keeps its place: the next path does not take its
    // number.
    EXPECT_EQ(SerialPortNames(), (QStringList{QStringLiteral("COM1"), QStringLiteral("COM65"), QStringLiteral("COM67"),
                                              QStringLiteral("COM102")}));
    EXPECT_EQ(SerialPortDevicePath(65), present);
    EXPECT_EQ(SerialPortDevicePath(66), QString());
    EXPECT_EQ(SerialPortDevicePath(0), QString());

    // The device appears: it gets the number of its place in the setting.
    QFile f(missing);
    // Opening for writing creates the file. The lookup below finds it at once, so existence is
    // tested on each call and not remembered.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_EQ(SerialPortDevicePath(66), missing);
}

TEST_F(SerialPortListTest, ExtraPathsComeFromTheEnvironmentAndAreCapped)
{
    QStringList many;
    for (int i = 0; i < MaxExtraSerialPorts + 5; ++i)
        many << QStringLiteral("/tmp/port%1").arg(i);
    qputenv(ExtraSerialPortsVariable.toLatin1().constData(), many.join(QLatin1Char(';')).toLatin1());
    const QStringList extra = ExtraSerialPortPaths();
    // Removed before the first assertion that can leave the test, so a failure does not pass the
    // variable on to later tests.
    qunsetenv(ExtraSerialPortsVariable.toLatin1().constData());
    ASSERT_GE(extra.size(), MaxExtraSerialPorts);
    EXPECT_EQ(extra.size(), MaxExtraSerialPorts);
    EXPECT_EQ(extra.first(), QStringLiteral("/tmp/port0"));
    // The last extra number stays below the USB adapters' numbers.
    EXPECT_LT(65 + MaxExtraSerialPorts - 1, 101);
}

}  // namespace
