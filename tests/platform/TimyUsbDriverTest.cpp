// The Timy's USB driver layer: the simulated Timy's devices, connection,
// scripted lines and record of calls, and the missing driver.

#include <gtest/gtest.h>

#include <QStringList>

#include "platform/TimyUsbDriver.h"

namespace {

// Every event the driver delivers, as a line of text.
TimyUsbEvents Recording(QStringList& events, ITimyUsbDriver& driver)
{
    // The handlers keep references to the list and the driver, so both must live as long as events
    // can arrive.
    TimyUsbEvents e;
    e.OnMessage = [&](const QString& m) { events << "OnMessage " + m; };
    // This event brings no data of its own; the handler has to fetch the chunk from the driver
    // while the event is being handled.
    e.OnUSBInputRaw = [&] { events << "OnUSBInputRaw " + driver.RawChunk(); };
    e.OnUSBInput = [&](const QString& line) { events << "OnUSBInput " + line; };
    e.OnPnPConnect = [&] { events << "OnPnPConnect"; };
    e.OnPnPRemove = [&] { events << "OnPnPRemove"; };
    e.OnError = [&](int32_t code, const QString& text) { events << QStringLiteral("OnError %1 %2").arg(code).arg(text); };
    e.OnProgress = [&](int32_t n, int32_t max) { events << QStringLiteral("OnProgress %1/%2").arg(n).arg(max); };
    e.OnUpdateCompleted = [&] { events << "OnUpdateCompleted"; };
    e.OnConnectionOpen = [&] { events << "OnConnectionOpen"; };
    e.OnConnectionClosed = [&] { events << "OnConnectionClosed"; };
    e.OnSendComplete = [&] { events << "OnSendComplete"; };
    return e;
}

}  // namespace

TEST(SimulatedTimyUsbDriver, OpensOnlyAPluggedInDeviceAndDeliversLinesWhileOpen)
{
    SimulatedTimyUsbDriver timy;
    QStringList events;
    // The handlers go in first, since an event sent earlier, such as the one for plugging in,
    // would not be recorded.
    timy.SetEvents(Recording(events, timy));

    ASSERT_TRUE(timy.Init());
    // Init succeeds without a device, so its result says only that the driver is there.
    EXPECT_EQ(timy.NumDevices(), 0);
    // Zero means success for opening and closing; the tests leave the failure codes open.
    EXPECT_NE(timy.OpenConnection(0), 0);

    timy.ScriptLine("0042 1  10:20:30.4567####");
    timy.ScriptLine("TIMY V1.0");
    // Lines wait while nothing is open.
    EXPECT_EQ(timy.DeliverScriptedLines(), 0);
    EXPECT_EQ(timy.PendingLines(), 2);

    // Plugging in announces the device but opens nothing, so the two lines go on waiting until
    // OpenConnection succeeds.
    timy.PlugIn();
    EXPECT_EQ(timy.NumDevices(), 1);
    EXPECT_NE(timy.OpenConnection(1), 0);  // no second device
    EXPECT_EQ(timy.OpenConnection(0), 0);
    EXPECT_TRUE(timy.ConnectionStateDeviceIsConnected());
    EXPECT_NE(timy.OpenConnection(0), 0);  // already open

    // The count is of lines, not events: each line is sent twice, first as a raw chunk and then as
    // a line, so these two give four events.
    EXPECT_EQ(timy.DeliverScriptedLines(), 2);
    EXPECT_EQ(timy.PendingLines(), 0);

    EXPECT_EQ(timy.CloseConnection(), 0);
    EXPECT_FALSE(timy.ConnectionStateDeviceIsConnected());
    EXPECT_NE(timy.CloseConnection(), 0);

    // The three refused openings and the second closing leave no event behind.
    EXPECT_EQ(events, QStringList({"OnPnPConnect", "OnConnectionOpen",
                                   "OnUSBInputRaw 0042 1  10:20:30.4567####",
                                   "OnUSBInput 0042 1  10:20:30.4567####", "OnUSBInputRaw TIMY V1.0",
                                   "OnUSBInput TIMY V1.0", "OnConnectionClosed"}));
}

TEST(SimulatedTimyUsbDriver, UnpluggingTheOpenDeviceClosesItFirst)
{
    SimulatedTimyUsbDriver timy;
    QStringList events;
    timy.SetEvents(Recording(events, timy));
    timy.PlugIn();
    ASSERT_EQ(timy.OpenConnection(0), 0);
    // Drops the events of plugging in and opening, so the list below holds only what unplugging
    // causes.
    events.clear();

    timy.Unplug();
    EXPECT_FALSE(timy.IsOpen());
    EXPECT_EQ(timy.NumDevices(), 0);
    // With this order a listener can give up its connection before it hears that the device is
    // gone.
    EXPECT_EQ(events, QStringList({"OnConnectionClosed", "OnPnPRemove"}));

    // With nothing plugged in, unplugging is no event.
    events.clear();
    timy.Unplug();
    EXPECT_TRUE(events.isEmpty());
}

TEST(SimulatedTimyUsbDriver, KeepsEveryCallWithItsArguments)
{
    SimulatedTimyUsbDriver timy;
    QStringList events;
    timy.SetEvents(Recording(events, timy));
    timy.Init();
    // Sending and flashing with nothing open report nothing.
    timy.SendCommand("NSF?");
    EXPECT_NE(timy.FlashUpdate("Timy.bin"), 0);
    EXPECT_TRUE(events.isEmpty());

    timy.PlugIn();
    timy.OpenConnection(0);
    // The doubled backslash puts a backslash and the letter r into the command, not a carriage
    // return, and the log keeps the two characters as they are.
    timy.SendCommand("NSF?\\r");
    // Progress 0/100, 100/100 and the completion have all been delivered by the time a good update
    // returns.
    EXPECT_EQ(timy.FlashUpdate("Timy.bin"), 0);
    // The scripted result is handed back unchanged, so 3 here stands for any failed update.
    timy.SetFlashResult(3);
    EXPECT_EQ(timy.FlashUpdate("bad.bin"), 3);
    timy.LogSwitchOn();
    timy.LogSwitchOff();

    // Refused calls are listed with the others in the order they were made. PlugIn, SetEvents and
    // SetFlashResult steer the simulation and are not logged.
    EXPECT_EQ(timy.Calls(),
              QStringList({"Init()", "SendCommand(\"NSF?\")", "FlashUpdate(\"Timy.bin\")", "OpenConnection(0)",
                           "SendCommand(\"NSF?\\r\")", "FlashUpdate(\"Timy.bin\")", "FlashUpdate(\"bad.bin\")",
                           "LogSwitchOn()", "LogSwitchOff()"}));
    // A failed update neither progresses nor completes.
    EXPECT_EQ(events, QStringList({"OnPnPConnect", "OnConnectionOpen", "OnSendComplete", "OnProgress 0/100",
                                   "OnProgress 100/100", "OnUpdateCompleted"}));
}

TEST(MissingTimyUsbDriver, FailsInitFindsNothingAndOpensNothing)
{
    MissingTimyUsbDriver missing;
    QStringList events;
    // Handlers are attached so that the empty list at the end proves silence, not just that nobody
    // was listening.
    missing.SetEvents(Recording(events, missing));
    EXPECT_FALSE(missing.Init());
    // A caller that goes on after the failed Init finds no device and gets a failure code for each
    // attempt to open or flash.
    EXPECT_EQ(missing.NumDevices(), 0);
    EXPECT_NE(missing.OpenConnection(0), 0);
    EXPECT_FALSE(missing.ConnectionStateDeviceIsConnected());
    EXPECT_NE(missing.FlashUpdate("Timy.bin"), 0);
    missing.SendCommand("NSF?");
    EXPECT_TRUE(events.isEmpty());

    EXPECT_EQ(TimyDriverMissingLines(),
              QStringList({"Error - TIMY USB Driver may not have been installed",
                           "Driver must be downloaded via the link above and",
                           "then the Timy must be attached to the computer for",
                           "the computer to finish installation.",
                           "This must be done before starting the software."}));
}

TEST(TimyUsbDriver, ProgramUsesTheMissingDriverUnlessOneIsInstalled)
{
    // This relies on no earlier test having left a driver installed.
    EXPECT_FALSE(TimyUsbDriver().Init());
    SimulatedTimyUsbDriver timy;
    SetTimyUsbDriver(&timy);
    // Comparing addresses shows that the program gets the installed object itself, so whatever a
    // test scripts on it reaches the program.
    EXPECT_EQ(&TimyUsbDriver(), &timy);
    // The driver is a local object, so it must be taken out before the test ends; nullptr brings
    // the missing driver back, as the failing Init shows.
    SetTimyUsbDriver(nullptr);
    EXPECT_FALSE(TimyUsbDriver().Init());
}
