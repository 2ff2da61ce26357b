#include "timing/devices/TimyWebLinks.h"

#include <QDesktopServices>
#include <QSettings>
#include <QUrl>

#include "core/ErrorLog.h"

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
    // Only web pages: the address comes from a file the user can write, and
    // anything else (a file, a program) would be started by the desktop.
    const QUrl url(a, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) {
        LogError(QStringLiteral("USBTimy"), 13581, QStringLiteral("Not a web address: ") + a);
        return;
    }
    if (opener())
        opener()(a);
    else
        QDesktopServices::openUrl(QUrl(a));
}

void SetTimyWebPageOpener(std::function<void(const QString&)> o) { opener() = std::move(o); }
