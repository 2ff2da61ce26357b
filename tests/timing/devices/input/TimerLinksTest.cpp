// The controller's timer links: which link is timer 1's, the messages of the
// message kinds through the one receive path, and the 2nd timer's types.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceLogs.h"
#include "platform/PtbBoxLibrary.h"
#include "platform/SerialPortList.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/RecordedImpulses.h"
#include "tests/support/TimerPortFixture.h"
#include "timing/devices/input/TimerLineParser.h"
#include "timing/devices/input/TimerPorts.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

using recorded_impulses::Impulse;
using recorded_impulses::In;
using recorded_impulses::RecordingSink;
using recorded_impulses::TableMapping;

constexpr int64_t T102030456700 = 37230456700LL;  // 10:20:30.4567

class TimerLinksTest : public TimerPortTest {
protected:
    TimerLinksTest() : TimerPortTest(2) {}

    void SetUp() override
    {
        TimerPortTest::SetUp();
        Data().TimerMapping = TableMapping();
        SetImpulseSink(&sink);
    }
    void TearDown() override
    {
        SetImpulseSink(nullptr);
        TimerPortTest::TearDown();
    }

    RecordingSink sink;
};

TEST_F(TimerLinksTest, TimerOnesLinkFollowsTheKindAndTheType)
{
    struct Case {
        int serialLan;
        int type;
        TimerLink* link;
    };
    const Case cases[] = {
        {0, 0, &ports->TimerSerialLink}, {0, 2, &ports->TimerSerialLink}, {0, 15, &ports->PtbLink},
        {0, 17, &ports->SrtLink},        {1, 15, &ports->LanLink},        {2, 17, &ports->UsbLink},
    };
    for (const Case& c : cases) {
        Data().SerialLAN = static_cast<int8_t>(c.serialLan);
        Data().TimerIndex = static_cast<int8_t>(c.type);
        EXPECT_EQ(&ports->Timer1Link(), c.link) << c.serialLan << " " << c.type;
    }
    // An installed replay is timer 1's link whatever is chosen.
    ReplayTimerLink replay;
    ports->SetTimer1Replay(&replay);
    EXPECT_EQ(&ports->Timer1Link(), &replay);
    ports->SetTimer1Replay(nullptr);
    EXPECT_EQ(&ports->Timer1Link(), &ports->UsbLink);
    EXPECT_EQ(&ports->Timer2Link(), &ports->TimerSerial2Link);
}

TEST_F(TimerLinksTest, BoxMessageIsOneLineOfTheBoxType)
{
    Data().TimerIndex = 15;
    const QString message = QStringLiteral("T     00000 03 10:20:30.456700");
    ports->ReceiveLine(ports->PtbLink, message);
    EXPECT_EQ(sink.got, (std::vector<Impulse>{In(3, T102030456700)}));
    EXPECT_EQ(ports->RawDataText.Text(), message + QStringLiteral("\r\n"));
    EXPECT_EQ(RawDataList(), (QStringList{message, QString()}));
    EXPECT_TRUE(TimerInString1().isEmpty());

    // A message of a link that is not timer 1's is not taken.
    ports->ReceiveLine(ports->UsbLink, QStringLiteral("0042 1  10:20:30.4567abcd"));
    EXPECT_EQ(sink.got.size(), 1u);
    EXPECT_EQ(ports->RawDataText.Text(), message + QStringLiteral("\r\n"));
}

TEST_F(TimerLinksTest, TimyLinesGoToTheTimysDecoder)
{
    Data().SerialLAN = 2;
    Data().USBTimerIndex = 1;
    const QString line = QStringLiteral("0042 1  10:20:30.4567abcd");
    ports->ReceiveLine(ports->UsbLink, line);
    const QString status = QStringLiteral("TIMY V 1.9");
    ports->ReceiveLine(ports->UsbLink, status);
    EXPECT_EQ(sink.got, (std::vector<Impulse>{In(2, T102030456700)}));
    // The raw data: every line as it came, with CR LF.
    EXPECT_EQ(ports->RawDataText.Text(), line + QStringLiteral("\r\n") + status + QStringLiteral("\r\n"));
}

TEST_F(TimerLinksTest, UnitsRecordIsQueuedByItsChannelAndAlwaysInTheRawData)
{
    Data().TimerIndex = 17;
    ports->ReceiveSrtTiming(1, 8, 37'230'456);
    ports->ReceiveSrtTiming(6, 1, 37'230'457);
    // Unit 2 has inputs 1..4 only: no channel, the raw line still.
    ports->ReceiveSrtTiming(2, 5, 37'230'458);
    EXPECT_EQ(sink.got, (std::vector<Impulse>{In(8, 37'230'456'000), In(16, 37'230'457'000)}));
    EXPECT_EQ(ports->RawDataText.Text(), QStringLiteral("Device 1 Input 8 at 10:20:30.456\r\n"
                                                        "Device 6 Input 1 at 10:20:30.457\r\n"
                                                        "Device 2 Input 5 at 10:20:30.458\r\n"));
}

TEST_F(TimerLinksTest, SecondTimerTakesNeitherTheBoxNorTheUnits)
{
    // Stored: read as none, the port opens for a timer without a type.
    Data().TimerSerialPortTwo = 66;
    for (int type : {15, 17}) {
        Data().TimerIndexTwo = static_cast<int8_t>(type);
        ports->Initialize();
        EXPECT_EQ(Data().TimerIndexTwo, 0) << type;
        EXPECT_EQ(ports->TimerType2, 0) << type;
        EXPECT_EQ(ports->TimerPort2, QStringLiteral("66")) << type;
        EXPECT_TRUE(ports->TimerSerial2.IsOpen()) << type;
    }
    // Chosen in the list: the same.
    ports->Showing = true;
    Data().TimerIndexTwo = 2;
    ports->TimerType2 = 2;
    ports->TimerType2Change();
    ASSERT_EQ(Data().TimerIndexTwo, 2);
    ports->TimerType2 = 15;
    ports->TimerType2Change();
    EXPECT_EQ(Data().TimerIndexTwo, 0);
    EXPECT_EQ(ports->TimerType2, 0);
    EXPECT_TRUE(ports->TimerSerial2.IsOpen());
}

TEST_F(TimerLinksTest, BoxClosesOnlyWhenTimerOnesTypeLeavesFifteen)
{
    SimulatedPtbBoxLibrary box;
    SetPtbBoxLibrary(&box);
    ChooseTimer1(15);
    ports->Initialize();
    ASSERT_TRUE(ports->PtbLink.IsOpen());
    EXPECT_EQ(ports->PtbLink.Port(), 65);
    EXPECT_EQ(&ports->Timer1Link(), &ports->PtbLink);
    EXPECT_FALSE(ports->TimerSerial.IsOpen());
    EXPECT_EQ(box.Calls(), (QStringList{QStringLiteral("PTB_Open(65)"), QStringLiteral("PTB_EnableMessage(1, -1)")}));

    // The 2nd timer's settings, and timer 1's again with the same type,
    // leave the box alone.
    ports->Showing = true;
    ports->TimerPort2 = QStringLiteral("66");
    ports->TimerType2 = 2;
    ports->TimerPort2Change();
    ASSERT_TRUE(ports->TimerSerial2.IsOpen());
    ports->ApplyTimer2Settings();
    ports->ApplyTimerSettings();
    EXPECT_TRUE(ports->PtbLink.IsOpen());
    EXPECT_EQ(box.Calls().size(), 2);

    // Timer 1 leaves type 15: the box closes, the port opens.
    ports->TimerType = 2;
    ports->ApplyTimerSettings();
    EXPECT_FALSE(ports->PtbLink.IsOpen());
    EXPECT_EQ(box.Calls().last(), QStringLiteral("PTB_Close(1)"));
    EXPECT_TRUE(ports->TimerSerial.IsOpen());
    EXPECT_EQ(&ports->Timer1Link(), &ports->TimerSerialLink);
    SetPtbBoxLibrary(nullptr);
}

}  // namespace
