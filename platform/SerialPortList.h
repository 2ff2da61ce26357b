#pragma once
// The serial ports of this computer, each with a stable number.
//
// The program stores and shows serial ports by number ("COM" and the
// number). Device files get their number from their name, so a port keeps
// its number across restarts and re-plugging. The timing set-up stores a
// port in a signed byte, so every number stays within 1..127:
//   /dev/ttyS<n>    -> 1 + n      (n 0..31:  1..32)
//   /dev/ttyACM<n>  -> 33 + n     (n 0..31:  33..64)
//   extra paths     -> 65 + i     (i-th path of the setting, from 0: 65..100)
//   /dev/ttyUSB<n>  -> 101 + n    (n 0..26:  101..127)
// Extra paths are device files the system does not list: a pseudo-terminal
// standing in for a timer, a /dev/serial/by-id link, an on-board UART with
// another name. They come from the environment variable
// TINDREL_EXTRA_SERIAL_PORTS and from the setting "Extra Serial Ports" under
// the program's settings key (both a list of paths separated by ';' or ':'),
// environment first. An extra path is listed only while it exists.
// Any other device name is not numbered and not listed.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct SerialPortEntry {
    int Number = 0;      // stable number, > 0
    QString DevicePath;  // the device file to open
    bool operator==(const SerialPortEntry&) const = default;
};

inline constexpr int MaxExtraSerialPorts = 36;
inline const QString ExtraSerialPortsVariable = QStringLiteral("TINDREL_EXTRA_SERIAL_PORTS");
inline const QString ExtraSerialPortsSetting = QStringLiteral("Extra Serial Ports");

// The number of a system device path by the rules above; 0 when the name
// does not follow them.
int SerialPortNumberForDevice(const QString& devicePath);

// The configured extra paths, in order, duplicates removed, at most
// MaxExtraSerialPorts (whether or not they exist).
QStringList ExtraSerialPortPaths();

// The ports present now: the system's numbered serial devices and the extra
// paths that exist, in increasing number. A number met twice keeps its first
// device.
QList<SerialPortEntry> SerialPortList();

// The present ports' names, "COM" + number, in increasing number.
QStringList SerialPortNames();

// The device file of a present port number; empty when the number is not
// present.
QString SerialPortDevicePath(int number);

// Test seams. The scanner gives the system's serial device paths in place of
// the real scan; the extra paths replace the environment and the setting.
// An empty function / std::nullopt-like reset goes back to the real sources.
void SetSerialDeviceScanner(std::function<QStringList()> scanner);
void SetExtraSerialPortPathsOverride(const QStringList& paths);
void ClearExtraSerialPortPathsOverride();
// Back to the real scanner and the real extra-path sources.
void ResetSerialPortList();
// For tests: no system port and no extra path, whatever the computer has,
// until a test sets its own.
void UseNoSerialPorts();
