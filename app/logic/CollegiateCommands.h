#pragma once
// The collegiate event's rules of the main window.

#include <QString>

#include "core/RaceRecords.h"

// The competitors' collegiate classes before the upload: empty when every
// competitor of the half holds "A", "B", "Individual" or "Unscored/Guest"
// (compared exactly); otherwise the error text that lists the bibs of the
// others, in competitor order.
QString USCSAClassesError(const SexType& half);
