/*
 * Plays the part of a timer box from a queue of scripted messages, and picks the library object
 * that callers get. Messages leave in the order they were added, while each call is logged as text
 * and written lines and clock records are also kept raw. Handles are logged but not checked. With
 * no object installed, one shared missing library answers.
 */
#include "platform/PtbBoxLibrary.h"

#include <cstring>

QByteArray PtbMessageText(const PtbMessageBuffer& buffer)
{
    const void* nul = std::memchr(buffer.data(), 0, buffer.size());
    // A full buffer has no zero byte, so the length is capped at 32 instead of relying on a
    // terminator.
    const int length = nul ? static_cast<int>(static_cast<const char*>(nul) - buffer.data()) : PtbMessageBufferSize;
    return QByteArray(buffer.data(), length);
}

namespace {
// Bytes as a call line shows them: printable ASCII as itself, a zero byte
// as \0, a quote or backslash escaped, anything else \xNN.
QString shownBytes(const QByteArray& bytes)
{
    QString s;
    for (const char ch : bytes) {
        // Plain char may be signed: byte 0xE9 has to become 233 to be shown as \xe9.
        const auto c = static_cast<uint8_t>(ch);
        if (c == 0)
            s += QStringLiteral("\\0");
        else if (c == '"' || c == '\\') {
            s += QLatin1Char('\\');
            s += QLatin1Char(ch);
        }
        else if (c >= 0x20 && c < 0x7F)
            s += QLatin1Char(ch);
        else
            s += QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
    }
    return s;
}
}  // namespace

// The cut to 32 bytes here is what keeps the memcpy in PTB_GetMessage inside its buffer.
void SimulatedPtbBoxLibrary::AddMessage(const QByteArray& message) { messages_.push_back(message.left(PtbMessageBufferSize)); }

int32_t SimulatedPtbBoxLibrary::PTB_Open(int32_t port)
{
    calls_ << QStringLiteral("PTB_Open(%1)").arg(port);
    return openHandle_;
}

void SimulatedPtbBoxLibrary::PTB_EnableMessage(int32_t handle, int32_t mask)
{
    calls_ << QStringLiteral("PTB_EnableMessage(%1, %2)").arg(handle).arg(mask);
}

int32_t SimulatedPtbBoxLibrary::PTB_GetMessageCount(int32_t handle)
{
    calls_ << QStringLiteral("PTB_GetMessageCount(%1)").arg(handle);
    // A scripted count changes this answer alone. With a count of 3 and one message queued,
    // PTB_GetMessage succeeds once and then returns false.
    return count_ ? *count_ : static_cast<int32_t>(messages_.size());
}

bool SimulatedPtbBoxLibrary::PTB_GetMessage(int32_t handle, PtbMessageBuffer& buffer)
{
    calls_ << QStringLiteral("PTB_GetMessage(%1)").arg(handle);
    if (messages_.empty())
        return false;
    const QByteArray m = messages_.front();
    messages_.pop_front();
    // Clearing first ends a short message: 5 bytes leave 27 zeros, and nothing of an earlier
    // message remains.
    buffer.fill(0);
    std::memcpy(buffer.data(), m.constData(), static_cast<std::size_t>(m.size()));
    return true;
}

void SimulatedPtbBoxLibrary::PTB_WriteToPrinter(int32_t handle, const QByteArray& text)
{
    // The text is filled in last, so a "%1" within it is not taken for a placeholder.
    calls_ << QStringLiteral("PTB_WriteToPrinter(%1, \"%2\")").arg(handle).arg(shownBytes(text));
    printerLines_ << text;
}

void SimulatedPtbBoxLibrary::PTB_WriteToLine(int32_t handle, const QByteArray& text)
{
    calls_ << QStringLiteral("PTB_WriteToLine(%1, \"%2\")").arg(handle).arg(shownBytes(text));
    displayLines_ << text;
}

void SimulatedPtbBoxLibrary::PTB_SetDateTime(int32_t handle, const PtbDateTimeRecord& record)
{
    calls_ << QStringLiteral("PTB_SetDateTime(%1, {%2, %3, %4, %5, %6, %7})")
                  .arg(handle)
                  .arg(record[0])
                  .arg(record[1])
                  .arg(record[2])
                  .arg(record[3])
                  .arg(record[4])
                  .arg(record[5]);
    dateTimes_ << record;
}

void SimulatedPtbBoxLibrary::PTB_ClearMemory(int32_t handle)
{
    calls_ << QStringLiteral("PTB_ClearMemory(%1)").arg(handle);
}

void SimulatedPtbBoxLibrary::PTB_Close(int32_t handle) { calls_ << QStringLiteral("PTB_Close(%1)").arg(handle); }

namespace {
IPtbBoxLibrary* installed = nullptr;

MissingPtbBoxLibrary& programMissingLibrary()
{
    static MissingPtbBoxLibrary missing;
    return missing;
}
}  // namespace

IPtbBoxLibrary& PtbBoxLibrary() { return installed ? *installed : programMissingLibrary(); }

void SetPtbBoxLibrary(IPtbBoxLibrary* library) { installed = library; }
