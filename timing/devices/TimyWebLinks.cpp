#include "timing/devices/TimyWebLinks.h"

#include <QDesktopServices>
#include <QSettings>
#include <QUrl>

#include "platform/SettingsStore.h"

namespace {
std::function<void(const QString&)>& opener()
{
    static std::function<void(const QString&)> o;
    return o;
}
}  // namespace

QString TimyLinkAddress(const QString& settingName, const QString& builtIn)
{
    // Read directly so an empty value (the link switched off) differs from
    // one that was never set.
    QSettings store(SettingsFilePath(), QSettings::IniFormat);
    const QString name = ProgramSettingsKey + QLatin1Char('/') + settingName;
    if (store.status() == QSettings::NoError && store.contains(name))
        return store.value(name).toString().trimmed();
    return builtIn;
}

void OpenTimyWebPage(const QString& address)
{
    const QString a = address.trimmed();
    if (a.isEmpty())
        return;
    if (opener())
        opener()(a);
    else
        QDesktopServices::openUrl(QUrl(a));
}

void SetTimyWebPageOpener(std::function<void(const QString&)> o) { opener() = std::move(o); }
