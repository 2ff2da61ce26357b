/*
 * Answers whether collegiate video output can run now and builds proxy settings for a client. The
 * serial window supplies its port state as a callback in one shared object.
 */
#include "scoring/SmallHelpers.h"

#include "core/ErrorLog.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"

namespace {
const QString Unit = QStringLiteral("DORODaz");
LogSerialVideoViewType logSerialVideoView;

ProxyConfig ClearedProxy()
{
    ProxyConfig config;
    config.Port = QStringLiteral("80");
    return config;
}
}  // namespace

LogSerialVideoViewType& LogSerialVideoView() { return logSerialVideoView; }

void ResetLogSerialVideoView() { logSerialVideoView = LogSerialVideoViewType{}; }

bool IsUSCSAVideoOutputActive()
{
    try {
        const LogSerialVideoViewType& view = logSerialVideoView;
        // The callback is tested before it is called, because calling an empty std::function
        // throws.
        return CurrentHalf().NonComp.Header.USCSAEvent && USCSAVideoOutput() && view.LogSerialPortOpen &&
               view.LogSerialPortOpen();
    }
    LOG_CATCH(Unit, 7201)
    return false;
}

ProxyConfig ServerOnlyProxyConfig(const OptionsType& options)
{
    try {
        // Trimming serves this test alone; the server is copied as entered, and a blank one drops
        // the credentials too.
        if (TrimText(options.ProxyServer).isEmpty())
            return ClearedProxy();
        ProxyConfig config;
        config.Server = options.ProxyServer;
        config.Port = QString::number(options.ProxyPort);
        config.UserName = options.ProxyUserName;
        config.Password = options.ProxyPassword;
        return config;
    }
    LOG_CATCH(Unit, 7202)
    return ClearedProxy();
}
