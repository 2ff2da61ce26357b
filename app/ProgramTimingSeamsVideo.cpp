#include "app/ProgramTimingSeams.h"
#include "scoring/SmallHelpers.h"
#include "timing/devices/input/VideoEventLines.h"

// The collegiate video lines go to the timing log's serial port while the
// half is a collegiate event, "Use for USCSA data output for video" is
// checked and that port is open.
bool ProgramTimingOutputs::VideoOutputActive() const { return IsUSCSAVideoOutputActive(); }

void ProgramTimingOutputs::SendSerialEvent(int slot, int code, const QString& event)
{
    ::SendSerialEvent(slot, code, event);
}
