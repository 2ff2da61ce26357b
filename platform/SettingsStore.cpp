/*
 * Reads and writes named strings in one INI file through QSettings. Each call works out the file
 * path and opens its own QSettings object, so no state is kept here between calls. Both directions
 * build the entry name with fullName, which is what makes a written value findable again.
 */
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

QString SettingsFilePath()
{
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Harrowmeade/Tindrel.conf");
}

namespace {
// QSettings separates groups with '/', so registry-style keys are converted: "\Software\X" with
// name "Y" becomes "Software/X/Y". An empty key leaves the bare name.
QString fullName(const QString& key, const QString& name)
{
    QString k = key;
    k.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (k.startsWith(QLatin1Char('/')))
        k.remove(0, 1);
    return k.isEmpty() ? name : k + QLatin1Char('/') + name;
}
}  // namespace

bool SettingsReadString(const QString& key, const QString& name, QString& value)
{
    // Cleared first, so the caller holds an empty text, not an old one, when the read fails.
    value.clear();
    const QString path = SettingsFilePath();
    const QFileInfo info(path);
    // A file that does not exist yet is no error; its values read as empty.
    if (info.exists() && !info.isReadable())
        return false;
    QSettings s(path, QSettings::IniFormat);
    if (s.status() != QSettings::NoError)
        return false;
    value = s.value(fullName(key, name)).toString();
    return true;
}

bool SettingsWriteString(const QString& key, const QString& name, const QString& value)
{
    const QString path = SettingsFilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSettings s(path, QSettings::IniFormat);
    s.setValue(fullName(key, name), value);
    // setValue only changes the copy in memory. The sync writes the file, so the status is
    // meaningful only after it.
    s.sync();
    return s.status() == QSettings::NoError;
}
