#pragma once
// Which function holds which serial port. One port serves one function: the
// 1st and 2nd timer, the scoreboard, the custom scoreboard, the timing log's
// echo, the Dak board and the CODI character generator each ask here before
// they take a port, and a port another function holds is refused with
// "Sorry, that serial port is already\rassigned to the " + that function
// (the timing log's chooser has always said "assigned to another function").
// The one exception: the scoreboard may share the 1st timer's port (its texts
// then go out on the timer's line).
//
// Each function registers how to read the port it holds now (as its chooser
// shows it), so the registry never keeps a stale copy. A provider given with
// an owner is removed only by that owner, so an object that goes away takes
// its own provider with it and never one registered after it.

#include <QString>
#include <array>
#include <functional>
#include <optional>

enum class PortFunction { Timer1, Timer2, Scoreboard, CustomScoreboard, TimingLog, Dak, Codi };
inline constexpr int PortFunctionCount = 7;

class PortOwnership {
public:
    using Provider = std::function<int()>;

    // The port the function holds now (0 none); a function without a
    // provider holds none.
    void SetProvider(PortFunction function, Provider provider, const void* owner = nullptr);
    // Removes the provider; with an owner only when that owner set it.
    void RemoveProvider(PortFunction function, const void* owner = nullptr);
    int PortOf(PortFunction function) const;
    // Removes every provider (start-up state).
    void Clear();

    // The function other than `asking` that holds `port` (port 0: none).
    // When several hold it, the first in the order of PortFunction.
    std::optional<PortFunction> Holder(int port, PortFunction asking) const;
    // The warning for `asking` taking `port`; empty when the port is free.
    QString Refusal(int port, PortFunction asking) const;

    // The end of the refusal text: how the asking chooser names the holder
    // ("1st Timer", "Scoreboard", "Timing Log output", ...).
    static QString HolderName(PortFunction holder, PortFunction asking);
    static QString RefusalText(PortFunction holder, PortFunction asking);

private:
    struct Entry {
        Provider provider;
        const void* owner = nullptr;
    };
    std::array<Entry, PortFunctionCount> providers_{};
};

// The program's registry.
PortOwnership& SerialPortOwners();
