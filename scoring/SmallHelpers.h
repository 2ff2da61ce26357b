#pragma once
// Small helpers that other parts call: whether the collegiate video output of
// the timing-log serial window is active, and the proxy settings an HTTP
// client with a server-only rule takes.

#include <QString>
#include <functional>

#include "core/Defaults.h"

// ---------------------------------------------------------------- collegiate video
// What the scoring engine knows of the "Timing Log to Serial Port" window,
// kept up to date by that window. Its check box "Use for USCSA data output
// for video" keeps its state as the race's USCSA video flag
// (USCSAVideoOutput); it is shown exactly while the current half is a
// collegiate event (the header's USCSAEvent), so that flag, not the widget,
// says whether it is visible.
struct LogSerialVideoViewType {
    // Whether the window's log serial port is open; without one it is closed.
    std::function<bool()> LogSerialPortOpen;
};

LogSerialVideoViewType& LogSerialVideoView();
void ResetLogSerialVideoView();

// True when the current half is a collegiate event, the check box is checked
// and the log serial port is open; false after a fault (logged, unit
// "DORODaz").
bool IsUSCSAVideoOutputActive();

// ---------------------------------------------------------------- proxy
// The proxy settings of one HTTP client. The port is text, as that client
// takes it.
struct ProxyConfig {
    QString Server;
    QString Port;
    QString UserName;
    QString Password;  // never logged
    bool operator==(const ProxyConfig&) const = default;
};

// The settings of a client that takes the proxy only when a server is set:
// with a server (trimmed, not empty) the options' server, port as decimal
// text, user name and password; otherwise no server, no credentials and port
// "80". After a fault (logged, unit "DORODaz") the cleared settings.
ProxyConfig ServerOnlyProxyConfig(const OptionsType& options);
