#include "timing/devices/input/TimerPrinter.h"

#include "timing/devices/input/TimerPorts.h"

// Stubs until the timer printers are built.
QString CP540Checksum(const QByteArray&) { return QString(); }
void TimerPortController::SendToPrinter(const QString&) {}
void TimerPortController::SendToTimyPrinter(const QString&) {}
void TimerPortController::SendToREI2Printer(const QString&) {}
void TimerPortController::SendTo540Printer(const QString&) {}
