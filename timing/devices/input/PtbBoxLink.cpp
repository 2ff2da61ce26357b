/*
 * Runs the printing timer box through its library, with handle_ as the only sign of an open box.
 * Open obtains the handle, Poll fetches the waiting messages and emits them as lines, and the
 * output methods do nothing while the handle is 0. Two free functions build the clock setting, as
 * a byte record for the box and as a text command for the serial boxes.
 */
#include "timing/devices/input/PtbBoxLink.h"

#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "core/TextHelpers.h"

namespace {
// What the display line and the printer may take at once while the box is
// open: more than any line the program writes.
constexpr int OpenBoxWriteSpace = 65536;
constexpr int PrinterLineWidth = 24;
}  // namespace

bool PtbBoxLink::Open()
{
    // An open box keeps its handle, so a port changed with SetPort counts only after Close and a
    // new Open.
    if (handle_ != 0)
        return true;
    IPtbBoxLibrary& box = PtbBoxLibrary();
    const int32_t handle = box.PTB_Open(port_);
    if (handle == 0)
        return false;
    box.PTB_EnableMessage(handle, -1);
    handle_ = handle;
    return true;
}

void PtbBoxLink::Close()
{
    if (handle_ == 0)
        return;
    const int32_t handle = handle_;
    // Cleared before the library call, so code reached during PTB_Close already finds the link
    // closed.
    handle_ = 0;
    PtbBoxLibrary().PTB_Close(handle);
}

bool PtbBoxLink::Poll()
{
    // A closed box is no error; false is kept for a negative message count.
    if (handle_ == 0)
        return true;
    IPtbBoxLibrary& box = PtbBoxLibrary();
    const int32_t count = box.PTB_GetMessageCount(handle_);
    if (count < 0) {
        LogError(QStringLiteral("TimingTest"), 13401,
                 QStringLiteral("PTB message count %1").arg(count));
        return false;
    }
    // A receiver of LineReceived may close the link, so the handle is tested again before each
    // message. The count is read once, and messages beyond it wait for the next poll.
    for (int32_t i = 0; i < count && handle_ != 0; ++i) {
        PtbMessageBuffer buffer{};
        if (box.PTB_GetMessage(handle_, buffer))
            emit LineReceived(DecodeCp1252(PtbMessageText(buffer)));
    }
    return true;
}

int PtbBoxLink::FreeWriteSpace() { return handle_ != 0 ? OpenBoxWriteSpace : 0; }

void PtbBoxLink::WriteText(const QByteArray& text)
{
    if (handle_ == 0)
        return;
    QByteArray line = text;
    line.append('\0');
    PtbBoxLibrary().PTB_WriteToLine(handle_, line);
}

QByteArray PtbBoxLink::PrinterLineBytes(const QString& s)
{
    // Reduced to one byte per character first, so that 24 characters also make 24 bytes. "Ab" gets
    // 22 blanks, and with the zero byte the line is 25 bytes long.
    QByteArray bytes = EncodeCp1252(PadRight(OneCharacterPerByte(s), PrinterLineWidth).left(PrinterLineWidth));
    bytes.append('\0');
    return bytes;
}

void PtbBoxLink::WritePrinterLine(const QString& s)
{
    if (handle_ == 0)
        return;
    PtbBoxLibrary().PTB_WriteToPrinter(handle_, PrinterLineBytes(s));
}

bool PtbBoxLink::SetDateTime(const PtbDateTimeRecord& record)
{
    if (handle_ == 0)
        return false;
    PtbBoxLibrary().PTB_SetDateTime(handle_, record);
    return true;
}

void PtbBoxLink::ClearMemory()
{
    if (handle_ != 0)
        PtbBoxLibrary().PTB_ClearMemory(handle_);
}

std::optional<PtbDateTimeRecord> PtbDateTimeRecordFor(const QDate& date, int64_t hour, int64_t minute)
{
    // 5 March 2024 at 9:05 gives 24, 3, 5, 9, 5. The loop tests only that each value fits a byte,
    // not that it is a real time of day.
    const int64_t values[5] = {date.year() % 100, date.month(), date.day(), hour, minute};
    PtbDateTimeRecord record{};
    for (int i = 0; i < 5; ++i) {
        if (values[i] < 0 || values[i] > 255)
            return std::nullopt;
        record[static_cast<std::size_t>(i)] = static_cast<uint8_t>(values[i]);
    }
    record[5] = 255;
    return record;
}

namespace {
// At least two digits, a leading zero below 10; a longer number stays whole.
QString twoDigits(int64_t value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); }
}  // namespace

QString PtbBdmyCommand(const QDate& date, int64_t hour, int64_t minute)
{
    // 5 March 2024 at 9:05 gives "BDMY05.03.24 09h05" and CR. The month needs capital MM, as Qt
    // reads mm as minutes.
    return QStringLiteral("BDMY") + date.toString(QStringLiteral("dd.MM.yy")) + QLatin1Char(' ') +
           twoDigits(hour) + QLatin1Char('h') + twoDigits(minute) + QLatin1Char('\r');
}
