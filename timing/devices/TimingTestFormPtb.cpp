// The set-up window's parts of the TAG Heuer boxes: the options window of
// timer types 1, 2 and 15, and a board sharing the printing box's line.
#include "timing/devices/PTBOptionsForm.h"
#include "timing/devices/TimingTestForm.h"

void TTimingTestForm::showPtbOptions()
{
    TPTBOptionsForm form(Ports, this);
    form.exec();
}

void TTimingTestForm::connectPrintingBoxLine()
{
    // The engine's line ends in its zero byte; the box's display line adds
    // its own.
    scoreboard_->PrintingTimerBoxLine = [this](const QByteArray& line) {
        if (Ports.PtbLink.IsOpen())
            Ports.PtbLink.WriteText(line.endsWith('\0') ? line.chopped(1) : line);
    };
}
