#include "timing/devices/input/PtbBoxLink.h"

// Stub: the box's link is filled in with the box's library.
bool PtbBoxLink::Open() { return false; }
void PtbBoxLink::Close() { handle_ = 0; }
bool PtbBoxLink::Poll() { return true; }
int PtbBoxLink::FreeWriteSpace() { return 0; }
void PtbBoxLink::WriteText(const QByteArray&) {}
void PtbBoxLink::WritePrinterLine(const QString&) {}
bool PtbBoxLink::SetDateTime(const PtbDateTimeRecord&) { return false; }
void PtbBoxLink::ClearMemory() {}
