/*
 * Builds the numbered list of serial ports from two sources and answers lookups against it. System
 * devices come from a sysfs scan and take their number from their name; configured extra paths
 * take theirs from their position in the list. SerialPortList joins both, and the name and path
 * lookups call it afresh each time, so they reflect what is plugged in at that moment. Two
 * function-local statics hold optional replacements for the sources, and every call reads them.
 */
#include "platform/SerialPortList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <optional>

#include "platform/SettingsStore.h"

namespace {

std::function<QStringList()>& scannerOverride()
{
    static std::function<QStringList()> scanner;
    return scanner;
}

// Unset and empty differ here: unset means the environment and the setting are read, while an
// empty list means there are no extra paths.
std::optional<QStringList>& extraOverride()
{
    static std::optional<QStringList> paths;
    return paths;
}

struct NamedFamily {
    const char* prefix;
    int first;  // number of device 0
    int count;  // devices numbered
};

// The ranges must stay disjoint and leave 65..100 free for the extra paths. The last ttyUSB number
// is 101 + 26 = 127, the top of the signed byte.
constexpr NamedFamily families[] = {
    {"ttyS", 1, 32},
    {"ttyACM", 33, 32},
    {"ttyUSB", 101, 27},
};

// A serial-core port (ttyS) that the driver registered without hardware
// reports type 0 (unknown) in sysfs. Reading the attribute needs no open, so
// a port this program holds open (exclusively) is still seen as present.
bool isRealSerialCorePort(const QString& name)
{
    QFile type(QStringLiteral("/sys/class/tty/") + name + QStringLiteral("/type"));
    // A port whose type cannot be read counts as absent, as does one whose text is not a number.
    if (!type.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    const int value = QString::fromLatin1(type.readAll()).trimmed().toInt(&ok);
    return ok && value != 0;
}

// The system's serial devices: entries of /sys/class/tty backed by a device,
// whose device file exists.
QStringList scanSystemDevices()
{
    QStringList paths;
    const QDir sys(QStringLiteral("/sys/class/tty"));
    const QStringList names = sys.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& name : names) {
        // The name test comes first, so consoles and other unnumbered terminals are dropped
        // without further file lookups.
        if (SerialPortNumberForDevice(QStringLiteral("/dev/") + name) == 0)
            continue;
        // Virtual terminals have no "device" entry in sysfs; ports backed by hardware do.
        if (!QFileInfo::exists(sys.filePath(name) + QStringLiteral("/device")))
            continue;
        if (name.startsWith(QLatin1String("ttyS")) && !isRealSerialCorePort(name))
            continue;
        const QString dev = QStringLiteral("/dev/") + name;
        if (QFileInfo::exists(dev))
            paths << dev;
    }
    return paths;
}

QStringList splitPaths(const QString& text)
{
    // Both characters split, so a listed path cannot contain either one. "/dev/a; ;/dev/b" gives
    // two paths: SkipEmptyParts keeps the blank middle part, and the test after trimming drops it.
    static const QRegularExpression separators(QStringLiteral("[;:]"));
    QStringList out;
    for (const QString& part : text.split(separators, Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (!p.isEmpty())
            out << p;
    }
    return out;
}

}  // namespace

int SerialPortNumberForDevice(const QString& devicePath)
{
    // At most three digits are accepted, so the conversion to int below cannot overflow.
    static const QRegularExpression pattern(QStringLiteral("^/dev/(ttyS|ttyUSB|ttyACM)(\\d{1,3})$"));
    const QRegularExpressionMatch m = pattern.match(devicePath);
    if (!m.hasMatch())
        return 0;
    const QString prefix = m.captured(1);
    const int n = m.captured(2).toInt();
    // "ttyS01" is not a kernel name; keep one spelling per number.
    if (m.captured(2).size() > 1 && m.captured(2).startsWith(QLatin1Char('0')))
        return 0;
    // ttyS0 gives 1, ttyACM5 gives 38 and ttyUSB26 gives 127; ttyUSB27 lies past its family's
    // count and gives 0, which keeps it out of the list.
    for (const NamedFamily& f : families)
        if (prefix == QLatin1String(f.prefix))
            return n < f.count ? f.first + n : 0;
    return 0;
}

QStringList ExtraSerialPortPaths()
{
    QStringList all;
    if (extraOverride()) {
        all = *extraOverride();
    } else {
        all = splitPaths(qEnvironmentVariable(ExtraSerialPortsVariable.toLatin1().constData()));
        QString setting;
        // When the settings store cannot be read, the paths from the environment still stand.
        if (SettingsReadString(ProgramSettingsKey, ExtraSerialPortsSetting, setting))
            all += splitPaths(setting);
    }
    // A path's place in this list decides its number, so duplicates go before counting: "a;b" from
    // the environment and "b;c" from the setting become a, b, c, numbered 65, 66, 67. Paths are
    // compared as text.
    QStringList unique;
    for (const QString& p : all) {
        if (!p.isEmpty() && !unique.contains(p))
            unique << p;
        // Stopping at 36 paths keeps the last extra number at 100, just below the first ttyUSB
        // number.
        if (unique.size() == MaxExtraSerialPorts)
            break;
    }
    return unique;
}

QList<SerialPortEntry> SerialPortList()
{
    QList<SerialPortEntry> entries;
    QSet<int> seen;
    const QStringList system = scannerOverride() ? scannerOverride()() : scanSystemDevices();
    for (const QString& path : system) {
        const int number = SerialPortNumberForDevice(path);
        if (number > 0 && !seen.contains(number)) {
            seen.insert(number);
            entries.append({number, path});
        }
    }
    const QStringList extra = ExtraSerialPortPaths();
    for (int i = 0; i < extra.size(); ++i) {
        // The number follows the configured position, not the count of paths present. If the first
        // path is missing, the second still gets 66.
        const int number = 65 + i;
        if (QFileInfo::exists(extra[i]) && !seen.contains(number)) {
            seen.insert(number);
            entries.append({number, extra[i]});
        }
    }
    // Needed because the scan goes by name, where ttyACM0 (33) precedes ttyS0 (1), and the extra
    // paths were appended after it.
    std::sort(entries.begin(), entries.end(),
              [](const SerialPortEntry& a, const SerialPortEntry& b) { return a.Number < b.Number; });
    return entries;
}

QStringList SerialPortNames()
{
    QStringList names;
    for (const SerialPortEntry& e : SerialPortList())
        names << QStringLiteral("COM") + QString::number(e.Number);
    return names;
}

QString SerialPortDevicePath(int number)
{
    if (number <= 0)
        return QString();
    for (const SerialPortEntry& e : SerialPortList())
        if (e.Number == number)
            return e.DevicePath;
    return QString();
}

void SetSerialDeviceScanner(std::function<QStringList()> scanner) { scannerOverride() = std::move(scanner); }

void SetExtraSerialPortPathsOverride(const QStringList& paths) { extraOverride() = paths; }

void ClearExtraSerialPortPathsOverride() { extraOverride().reset(); }

void ResetSerialPortList()
{
    scannerOverride() = nullptr;
    extraOverride().reset();
}

void UseNoSerialPorts()
{
    // A scanner that returns nothing is not the same as no scanner: a null function here would
    // bring the real scan back.
    scannerOverride() = []() { return QStringList(); };
    extraOverride() = QStringList();
}
