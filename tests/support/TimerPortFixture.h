#pragma once
// Test fixture for the timer ports: pseudo-terminals are the computer's only
// serial ports (the first is port 65, the second 66), and a
// TimerPortController works on the working set-up with its defaults applied
// and its port list read. The error log is on, so tests can read it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <memory>

#include "core/ErrorLog.h"
#include "platform/SerialPortList.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "timing/devices/input/TimerPorts.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"

class TimerPortTest : public GlobalsTest {
protected:
    // terminals: how many pseudo-terminals stand in for ports, 1 or 2.
    explicit TimerPortTest(int terminals = 1) : terminals_(terminals) {}

    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        SetSerialDeviceScanner([]() { return QStringList(); });
        ASSERT_TRUE(pty.Open());
        QStringList paths{pty.slavePath};
        if (terminals_ > 1) {
            ASSERT_TRUE(pty2.Open());
            paths << pty2.slavePath;
        }
        SetExtraSerialPortPathsOverride(paths);
        ports = std::make_unique<TimerPortController>(WorkingTimingData());
        ports->PortItems = PortItemsOfNames(SerialPortNames());
        ApplyTimingSetupDefaults(WorkingTimingData());
        TimingQueue().Reset();
    }
    void TearDown() override
    {
        ports.reset();
        QCoreApplication::processEvents();
        GlobalsTest::TearDown();
    }
    TimingDataType& Data() { return WorkingTimingData(); }

    // Timer 1 of the type, serial, on the first pseudo-terminal (port 65);
    // opening it is the caller's.
    void ChooseTimer1(int type)
    {
        Data().SerialLAN = 0;
        Data().TimerSerialPort = 65;
        Data().TimerIndex = static_cast<int8_t>(type);
    }

    PtyPair pty;
    PtyPair pty2;
    std::unique_ptr<TimerPortController> ports;

private:
    int terminals_;
};
