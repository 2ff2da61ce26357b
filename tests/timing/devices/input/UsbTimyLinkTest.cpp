// The USB Timy link over a simulated Timy driver: set-up with and without
// the driver, the automatic opening rule, the connection events, the Timy's
// lines and what the window's buttons do.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include "core/ErrorLog.h"
#include "platform/TimyUsbDriver.h"
#include "tests/support/GlobalsFixture.h"
#include "timing/devices/input/UsbTimyLink.h"

namespace {

// Runs a UsbTimyLink over a simulated driver and judges it by its public state, its signals and
// the calls the driver recorded. SetUp installs the simulation as the program's driver before a
// test creates its link, because the link is given no driver of its own. Ready then plugs devices
// in and initialises the link; from there a test opens it, lets the driver raise events or deliver
// lines, and compares the memos and button states. Messages accumulates across these steps, so
// tests either skip its first entry or clear it before the step they check.
class UsbTimyLinkTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // The missing-driver test reads the error log text, so logging has to be on.
        SetErrorLoggingOn(true);
        SetTimyUsbDriver(&timy);
    }
    void TearDown() override
    {
        // The link goes while its driver is still installed. The driver pointer is then cleared
        // because the simulation is a member and ends with the fixture.
        link.reset();
        SetTimyUsbDriver(nullptr);
        GlobalsTest::TearDown();
    }
    // The link set up over the twin with n Timys plugged in.
    UsbTimyLink& Ready(int devices = 1)
    {
        // Devices go in before the link exists, so Init finds them itself and no plug-and-play
        // message gets into Messages.
        for (int i = 0; i < devices; ++i)
            timy.PlugIn();
        link = std::make_unique<UsbTimyLink>();
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
        // returning a reference can't do.
        EXPECT_TRUE(link->Init());
        return *link;
    }
    // Counts entries equal to the whole text, arguments included: "OpenConnection(0)" doesn't
    // count an opening of device 1. Tests that want a call with any arguments filter by its name
    // instead.
    int Calls(const QString& call) const { return static_cast<int>(timy.Calls().count(call)); }

    // Declared before the link, so it is destroyed after it.
    SimulatedTimyUsbDriver timy;
    std::unique_ptr<UsbTimyLink> link;
};

TEST_F(UsbTimyLinkTest, InitListsTheTimysAndPlugAndPlayRefreshesTheList)
{
    UsbTimyLink& l = Ready(2);
    EXPECT_EQ(l.Messages, QStringList{QStringLiteral("Init done")});
    EXPECT_EQ(l.Devices, (QStringList{QStringLiteral("Timy1"), QStringLiteral("Timy2")}));
    EXPECT_EQ(l.DeviceIndex, 0);
    EXPECT_TRUE(l.OpenEnabled);
    // The flags are joined with "or", so a single enabled button fails the check.
    EXPECT_FALSE(l.CloseEnabled || l.SendEnabled || l.FlashEnabled);

    timy.Unplug();
    timy.Unplug();
    EXPECT_TRUE(l.Devices.isEmpty());
    // With the list empty the selection is -1, not a stale 0.
    EXPECT_EQ(l.DeviceIndex, -1);
    EXPECT_FALSE(l.OpenEnabled);
    timy.PlugIn();
    EXPECT_EQ(l.Devices, QStringList{QStringLiteral("Timy1")});
    EXPECT_TRUE(l.OpenEnabled);
    // Skips "Init done"; two removals and one arrival leave three messages, one for each event.
    EXPECT_EQ(l.Messages.mid(1), (QStringList{QStringLiteral("OnPnPRemove"), QStringLiteral("OnPnPRemove"),
                                              QStringLiteral("OnPnPConnect")}));
}

TEST_F(UsbTimyLinkTest, AMissingDriverGivesTheFiveLinesAndOffersNothing)
{
    SetTimyUsbDriver(nullptr);  // the program's missing driver
    UsbTimyLink l;
    EXPECT_FALSE(l.Init());
    EXPECT_FALSE(l.Initialized());
    EXPECT_EQ(l.Messages, TimyDriverMissingLines());
    ASSERT_EQ(l.Messages.size(), 5);
    EXPECT_EQ(l.Messages.front(), QStringLiteral("Error - TIMY USB Driver may not have been installed"));
    EXPECT_TRUE(l.Devices.isEmpty());
    EXPECT_FALSE(l.OpenEnabled);
    // From here to the size check, opening, the automatic tick, flashing and showing the state
    // must all be harmless without a driver and add nothing to the five lines.
    EXPECT_FALSE(l.Open());
    l.AutoOpenTick(true, 1);
    EXPECT_FALSE(l.IsOpen());
    l.Flash(QStringLiteral("Timy.bin"));
    l.ShowConnectionState();
    EXPECT_EQ(l.Messages.size(), 5);

    // Only the log button says so, in the error log.
    l.ToggleLog();
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("USBTimy")));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("TimyUSB1 is not initialized.")));
    // The caption keeps its starting text, since no log state was switched.
    EXPECT_EQ(l.LogCaption, QStringLiteral("Timy Log ON"));
}

TEST_F(UsbTimyLinkTest, OpenAndCloseFollowTheConnectionEvents)
{
    UsbTimyLink& l = Ready();
    std::vector<bool> status;
    QObject::connect(&l, &UsbTimyLink::ConnectionChanged, [&](bool connected) { status.push_back(connected); });
    ASSERT_TRUE(l.Open());
    EXPECT_TRUE(l.IsOpen());
    EXPECT_TRUE(l.StatusConnected);
    EXPECT_EQ(l.StatusText(), QStringLiteral("ALGE Timy Status : connected"));
    // Opening adds these four messages in this order after "Init done".
    EXPECT_EQ(l.Messages.mid(1), (QStringList{QStringLiteral("Connection opendSimulated firmware up to date"),
                                              QStringLiteral("ALGEUSB Version: simulated"),
                                              QStringLiteral("Driver API Version: simulated"),
                                              QStringLiteral("Driver Version: simulated Build:0 Flags:none")}));
    EXPECT_FALSE(l.OpenEnabled);
    EXPECT_TRUE(l.CloseEnabled && l.SendEnabled && l.FlashEnabled);
    EXPECT_EQ(Calls(QStringLiteral("OpenConnection(0)")), 1);

    l.Messages.clear();
    l.Close();
    EXPECT_FALSE(l.IsOpen());
    EXPECT_EQ(l.StatusText(), QStringLiteral("ALGE Timy Status : not connected"));
    EXPECT_EQ(l.Messages, (QStringList{QStringLiteral("Connection closed"), QStringLiteral("Close done")}));
    EXPECT_TRUE(l.OpenEnabled);
    EXPECT_FALSE(l.CloseEnabled || l.SendEnabled || l.FlashEnabled);
    // One signal for each change: neither opening nor closing reports twice.
    EXPECT_EQ(status, (std::vector<bool>{true, false}));

    // The second device of the list opens as device 1.
    timy.PlugIn();
    // The selection is a zero-based list position and is passed on to the driver as it is.
    l.SelectDevice(1);
    EXPECT_TRUE(l.Open());
    EXPECT_EQ(Calls(QStringLiteral("OpenConnection(1)")), 1);
}

TEST_F(UsbTimyLinkTest, AutoOpenNeedsUsbTheTimyAPluggedInDeviceAndNoConnection)
{
    struct Case {
        const char* name;
        bool usbChosen;
        int usbIndex;
        bool plugged;
        bool opens;
    };
    // Each row after the first changes one condition of the row that opens, so a failure names the
    // condition that was ignored.
    const std::vector<Case> cases = {
        {"USB, the Timy, plugged in", true, 1, true, true},
        {"serial chosen", false, 1, true, false},
        {"USB type none", true, 0, true, false},
        {"no device", true, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh driver for each row keeps plugged devices and recorded calls from carrying over.
        SimulatedTimyUsbDriver twin;
        SetTimyUsbDriver(&twin);
        if (c.plugged)
            twin.PlugIn();
        UsbTimyLink l;
        ASSERT_TRUE(l.Init());
        l.AutoOpenTick(c.usbChosen, c.usbIndex);
        EXPECT_EQ(l.IsOpen(), c.opens);
        EXPECT_EQ(twin.Calls().filter(QStringLiteral("OpenConnection")).size(), c.opens ? 1 : 0);
        SetTimyUsbDriver(&timy);
    }
}

TEST_F(UsbTimyLinkTest, AutoOpenOnceAPlugInArrivesNeverWhileConnectedAndNotAfterClose)
{
    link = std::make_unique<UsbTimyLink>();
    UsbTimyLink& l = *link;
    ASSERT_TRUE(l.Init());
    // A tick that finds no device doesn't use up the permission: the same tick opens after the
    // plug-in.
    l.AutoOpenTick(true, 1);
    EXPECT_FALSE(l.IsOpen());
    timy.PlugIn();
    l.AutoOpenTick(true, 1);
    EXPECT_TRUE(l.IsOpen());
    l.AutoOpenTick(true, 1);
    EXPECT_EQ(Calls(QStringLiteral("OpenConnection(0)")), 1);

    l.Close();
    // Closing by request withdraws the permission, and neither a tick nor plugging the Timy in
    // again restores it.
    EXPECT_FALSE(l.AutoOpenAllowed());
    l.AutoOpenTick(true, 1);
    timy.Unplug();
    timy.PlugIn();
    l.AutoOpenTick(true, 1);
    EXPECT_FALSE(l.IsOpen());
    EXPECT_EQ(Calls(QStringLiteral("OpenConnection(0)")), 1);

    // Choosing the connection kind again allows it.
    l.AllowAutoOpen();
    // AllowAutoOpen only gives the permission back; the tick does the opening.
    l.AutoOpenTick(true, 1);
    EXPECT_TRUE(l.IsOpen());

    // Unplugged under the program: not connected, and it opens again once
    // the Timy is back.
    timy.Unplug();
    EXPECT_FALSE(l.IsOpen());
    EXPECT_EQ(l.StatusText(), QStringLiteral("ALGE Timy Status : not connected"));
    timy.PlugIn();
    // Losing the device, unlike Close, leaves the permission in place, so no AllowAutoOpen is
    // needed here.
    l.AutoOpenTick(true, 1);
    EXPECT_TRUE(l.IsOpen());
}

TEST_F(UsbTimyLinkTest, TimyLinesAreShownOnlyOtherLinesAreHandedOnAndTheMemosKeepThirty)
{
    UsbTimyLink& l = Ready();
    QStringList lines;
    QObject::connect(&l, &TimerLink::LineReceived, [&](const QString& line) { lines << line; });
    ASSERT_TRUE(l.Open());
    timy.ScriptLine(QStringLiteral("TIMY: 3 V1.9"));
    timy.ScriptLine(QStringLiteral("0042 1  10:20:30.4567####"));
    timy.ScriptLine(QStringLiteral("timy in small letters"));
    ASSERT_EQ(timy.DeliverScriptedLines(), 3);
    // The memo takes all three lines unchanged, trailing characters included; only the signal
    // leaves out the "TIMY" line.
    EXPECT_EQ(l.USBInput, (QStringList{QStringLiteral("TIMY: 3 V1.9"), QStringLiteral("0042 1  10:20:30.4567####"),
                                       QStringLiteral("timy in small letters")}));
    EXPECT_EQ(l.RawChunk, l.USBInput);
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("0042 1  10:20:30.4567####"), QStringLiteral("timy in small letters")}));

    for (int i = 1; i <= 40; ++i)
        timy.ScriptLine(QStringLiteral("line %1").arg(i));
    timy.DeliverScriptedLines();
    ASSERT_EQ(l.USBInput.size(), 30);
    EXPECT_EQ(l.USBInput.front(), QStringLiteral("line 11"));
    EXPECT_EQ(l.USBInput.back(), QStringLiteral("line 40"));
    EXPECT_EQ(l.RawChunk, l.USBInput);

    // The driver's messages and errors keep their last lines too.
    for (int i = 1; i <= UsbTimyLink::LogLines + 5; ++i) {
        timy.Events().OnMessage(QStringLiteral("message %1").arg(i));
        timy.Events().OnError(i, QStringLiteral("error %1").arg(i));
    }
    ASSERT_EQ(l.Messages.size(), UsbTimyLink::LogLines);
    EXPECT_EQ(l.Messages.back(), QStringLiteral("message %1").arg(UsbTimyLink::LogLines + 5));
    ASSERT_EQ(l.ErrorMemo.size(), UsbTimyLink::LogLines);
    // LogLines + 5 errors push out numbers 1 to 5.
    EXPECT_EQ(l.ErrorMemo.front(), QStringLiteral("error 6"));
}

TEST_F(UsbTimyLinkTest, SendCommandOnlyWhileConnectedWithCrAsTwoCharacters)
{
    UsbTimyLink& l = Ready();
    l.SendCommand(QStringLiteral("NSF?"), true);
    EXPECT_EQ(timy.Calls().filter(QStringLiteral("SendCommand")).size(), 0);
    ASSERT_TRUE(l.Open());
    l.Messages.clear();
    l.SendCommand(QStringLiteral("NSF?"), true);
    l.SendCommand(QStringLiteral("NSF?"), false);
    // The doubled backslash stands for a backslash and the letter r, not a carriage return. The
    // second argument decides whether they are added.
    EXPECT_EQ(timy.Calls().filter(QStringLiteral("SendCommand")),
              (QStringList{QStringLiteral("SendCommand(\"NSF?\\r\")"), QStringLiteral("SendCommand(\"NSF?\")")}));
    EXPECT_EQ(l.Messages, (QStringList{QStringLiteral("Send Complete"), QStringLiteral("Send Complete")}));
}

TEST_F(UsbTimyLinkTest, TheLogButtonsCaptionNamesTheStateSetLast)
{
    UsbTimyLink& l = Ready();
    EXPECT_EQ(l.LogCaption, QStringLiteral("Timy Log ON"));
    l.ToggleLog();
    // The first press switches the log off, so the caption tells the state just set, not what the
    // next press will do.
    EXPECT_EQ(l.LogCaption, QStringLiteral("Timy Log OFF"));
    l.ToggleLog();
    EXPECT_EQ(l.LogCaption, QStringLiteral("Timy Log ON"));
    EXPECT_EQ(timy.Calls().filter(QStringLiteral("LogSwitch")),
              (QStringList{QStringLiteral("LogSwitchOff()"), QStringLiteral("LogSwitchOn()")}));
}

TEST_F(UsbTimyLinkTest, FlashNeedsAnOpenTimyAndAFileAndShowsItsProgress)
{
    UsbTimyLink& l = Ready();
    QTemporaryDir dir;
    const QString firmware = dir.filePath(QStringLiteral("Timy.bin"));
    QFile f(firmware);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("firmware");
    f.close();

    // The file exists here, so only the missing connection can stop the update.
    l.Flash(firmware);
    EXPECT_EQ(l.Messages.back(), QStringLiteral("No device open!"));
    ASSERT_TRUE(l.Open());
    l.Flash(dir.filePath(QStringLiteral("missing.bin")));
    EXPECT_EQ(l.Messages.back(), QStringLiteral("Flash File not found!"));
    // Neither refusal reached the driver.
    EXPECT_EQ(timy.Calls().filter(QStringLiteral("FlashUpdate")).size(), 0);

    l.Messages.clear();
    l.Flash(firmware);
    EXPECT_EQ(timy.Calls().filter(QStringLiteral("FlashUpdate")).size(), 1);
    EXPECT_EQ(l.Messages, (QStringList{QStringLiteral("Update Complete"), QStringLiteral("Flash ok")}));
    EXPECT_EQ(l.Progress, 100);
    EXPECT_FALSE(l.ProgressVisible);
    // Once the update is done the buttons of an open connection are off, though Close was not
    // called.
    EXPECT_FALSE(l.FlashEnabled || l.CloseEnabled || l.SendEnabled);

    // A failed update says nothing more.
    timy.SetFlashResult(3);
    l.Messages.clear();
    l.Flash(firmware);
    // Empty also rules out the two refusal messages above, so the update was not turned down for
    // want of a device or file.
    EXPECT_TRUE(l.Messages.isEmpty());
}

}  // namespace
