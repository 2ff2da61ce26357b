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
    handle_ = 0;
    PtbBoxLibrary().PTB_Close(handle);
}

bool PtbBoxLink::Poll()
{
    if (handle_ == 0)
        return true;
    IPtbBoxLibrary& box = PtbBoxLibrary();
    const int32_t count = box.PTB_GetMessageCount(handle_);
    if (count < 0) {
        LogError(QStringLiteral("TimingTest"), 13401,
                 QStringLiteral("PTB message count %1").arg(count));
        return false;
    }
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
