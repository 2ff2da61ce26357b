// The set-up window's entry to the timer's printer: the timing screens, the
// box's report window and the test button print through here.

#include "core/ErrorLog.h"
#include "timing/devices/TimingTestForm.h"

namespace {
const QString unit = QStringLiteral("TimingTest");
}  // namespace

void TTimingTestForm::SendToPrinter(const QString& s)
{
    try {
        Ports.SendToPrinter(s);
    }
    LOG_CATCH(unit, 13605)
}
