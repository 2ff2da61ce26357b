/*
 * Finds out which function holds a serial port by asking the functions themselves. SetProvider
 * stores one callback per function, Holder compares the answers PortOf gets from them, and Refusal
 * turns a match into the warning text. No port number is kept here, so a provider must stay
 * callable until it is removed or replaced.
 */
#include "timing/devices/input/PortOwnership.h"

namespace {
int indexOf(PortFunction f) { return static_cast<int>(f); }

// Guards the array index against enum values cast from numbers outside 0..6.
bool validFunction(PortFunction f) { return indexOf(f) >= 0 && indexOf(f) < PortFunctionCount; }
}  // namespace

void PortOwnership::SetProvider(PortFunction function, Provider provider, const void* owner)
{
    if (!validFunction(function))
        return;
    // Replaces whatever provider was there, whoever owned it; the latest registration wins.
    providers_[indexOf(function)] = Entry{std::move(provider), owner};
}

void PortOwnership::RemoveProvider(PortFunction function, const void* owner)
{
    if (!validFunction(function))
        return;
    Entry& e = providers_[indexOf(function)];
    // A null owner skips this test and removes the entry whoever set it.
    if (owner && e.owner != owner)
        return;
    e = Entry{};
}

void PortOwnership::Clear() { providers_ = {}; }

int PortOwnership::PortOf(PortFunction function) const
{
    if (!validFunction(function))
        return 0;
    const Provider& p = providers_[indexOf(function)].provider;
    // Calling an empty std::function would throw, so a function without a provider answers 0.
    return p ? p() : 0;
}

std::optional<PortFunction> PortOwnership::Holder(int port, PortFunction asking) const
{
    // Functions that hold nothing answer 0, so without this test asking for port 0 would name the
    // first of them.
    if (port <= 0)
        return std::nullopt;
    // Skipping a function does not end the search: when the scoreboard asks for port 3 and both
    // Timer1 and Dak hold it, Timer1 is passed over and Dak is returned.
    for (int i = 0; i < PortFunctionCount; ++i) {
        const auto f = static_cast<PortFunction>(i);
        // A function's own port is no conflict, so it may choose the same port again.
        if (f == asking)
            continue;
        // The scoreboard may be written through the 1st timer's line.
        if ((asking == PortFunction::Scoreboard && f == PortFunction::Timer1) ||
            (asking == PortFunction::Timer1 && f == PortFunction::Scoreboard))
            continue;
        if (PortOf(f) == port)
            return f;
    }
    return std::nullopt;
}

QString PortOwnership::HolderName(PortFunction holder, PortFunction asking)
{
    switch (holder) {
    case PortFunction::Timer1:
        // The custom scoreboard's page has always said "the Timer".
        return asking == PortFunction::CustomScoreboard ? QStringLiteral("Timer") : QStringLiteral("1st Timer");
    case PortFunction::Timer2:
        return QStringLiteral("2nd Timer");
    case PortFunction::Scoreboard:
        return asking == PortFunction::CustomScoreboard ? QStringLiteral("other Scoreboard output")
                                                        : QStringLiteral("Scoreboard");
    case PortFunction::CustomScoreboard:
        return QStringLiteral("Custom Scoreboard");
    case PortFunction::TimingLog:
        return QStringLiteral("Timing Log output");
    case PortFunction::Dak:
        return QStringLiteral("Dak Scoreboard");
    case PortFunction::Codi:
        return QStringLiteral("CODI output");
    }
    // Reached only by a value that is not one of the enumerators.
    return {};
}

QString PortOwnership::RefusalText(PortFunction holder, PortFunction asking)
{
    // The timing log's chooser names no holder.
    if (asking == PortFunction::TimingLog)
        return QStringLiteral("Sorry, that serial port is already\rassigned to another function");
    return QStringLiteral("Sorry, that serial port is already\rassigned to the ") + HolderName(holder, asking);
}

QString PortOwnership::Refusal(int port, PortFunction asking) const
{
    const auto holder = Holder(port, asking);
    // An empty text is the go-ahead for the caller.
    return holder ? RefusalText(*holder, asking) : QString();
}

PortOwnership& SerialPortOwners()
{
    static PortOwnership owners;
    return owners;
}
