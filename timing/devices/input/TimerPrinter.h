#pragma once
// The timer printers' texts (the dispatch is TimerPortController's
// SendToPrinter).

#include <QByteArray>
#include <QString>

// The TAG Heuer CP 540's checksum of the bytes sent: their sum modulo 65536
// as four upper-case hexadecimal digits ("PL abc" gives "01E2").
QString CP540Checksum(const QByteArray& bytes);
