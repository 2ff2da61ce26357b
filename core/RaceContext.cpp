/*
 * Holds one process-wide atomic counter, reached through free functions, and a stateless check of
 * a key's text that does not touch it.
 */
#include "core/RaceContext.h"

#include <atomic>

namespace {
std::atomic<int> contextVersion{0};
}  // namespace

void BumpRaceContextVersion() { contextVersion.fetch_add(1); }

int RaceContextVersion() { return contextVersion.load(); }

bool QVValidRaceKey(const QString& key)
{
    // An empty key fails here too, and XMLReadRTData then sets the race ID to 0.
    if (key.size() != 32)
        return false;
    for (const QChar c : key) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool hex = c >= QLatin1Char('a') && c <= QLatin1Char('f');
        if (!digit && !hex)
            return false;
    }
    return true;
}

void ResetRaceContext() { contextVersion.store(0); }
