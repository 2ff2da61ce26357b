#include "timing/devices/input/TimerPrinter.h"

#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "timing/devices/input/TimerPorts.h"

namespace {
const QString unit = QStringLiteral("TimingTest");
}  // namespace

QString CP540Checksum(const QByteArray& bytes)
{
    quint32 sum = 0;
    for (const char c : bytes)
        sum += static_cast<uint8_t>(c);
    return QStringLiteral("%1").arg(sum % 65536u, 4, 16, QLatin1Char('0')).toUpper();
}

void TimerPortController::SendToPrinter(const QString& s)
{
    try {
        if (!TimerPrinterChecked)
            return;
        if (PtbLink.IsOpen())
            PtbLink.WritePrinterLine(s);
        else if (TIMY())
            SendToTimyPrinter(s);
        else if (REI2())
            SendToREI2Printer(s);
        else if (CP540Rule(TimingData))
            SendTo540Printer(s);
        // Any other timer has no printer we know how to drive.
    }
    LOG_CATCH(unit, 13601)
}

void TimerPortController::SendToTimyPrinter(const QString& s)
{
    try {
        // A Timy on USB prints nothing.
        if (TimingData.SerialLAN != 0)
            return;
        const QString line = OneCharacterPerByte(s).left(99);
        // "DTP" and CR beside the line: length + 4.
        if (line.size() + 4 < TimerSerial.FreeWriteSpace())
            TimerSerial.WriteText(EncodeCp1252(QStringLiteral("DTP") + line + QLatin1Char('\r')));
    }
    LOG_CATCH(unit, 13602)
}

void TimerPortController::SendToREI2Printer(const QString& s)
{
    try {
        if (TimingData.SerialLAN != 0 || s.isEmpty())
            return;
        const QString line = OneCharacterPerByte(s);
        // The print character and CR LF beside the line: length + 3.
        if (line.size() + 3 < TimerSerial.FreeWriteSpace())
            TimerSerial.WriteText(EncodeCp1252(QChar(25) + line + QStringLiteral("\r\n")));
    }
    LOG_CATCH(unit, 13603)
}

void TimerPortController::SendTo540Printer(const QString& s)
{
    try {
        if (TimingData.SerialLAN == 0) {
            const QByteArray command = EncodeCp1252(QStringLiteral("PL ") + s);
            QByteArray bytes = '#' + command + '\t';
            bytes += CP540Checksum(command).toLatin1();
            bytes += "\r\n";
            // Sent only when the whole command fits.
            if (bytes.size() < TimerSerial.FreeWriteSpace())
                TimerSerial.WriteText(bytes);
            return;
        }
        // On the network the checksum is not sent; the link ends the line
        // with CR LF.
        if (LanLink.IsOpen())
            LanLink.WriteLine(QStringLiteral("#PL ") + s + QLatin1Char('\t'));
    }
    LOG_CATCH(unit, 13604)
}
