/*
 * Links the timing program to the SRT1000 units' library. RunInitialization starts the units step
 * by step, after which each Poll fetches at most one record through CheckKeyPads and emits it as
 * TimingRecord when its device number is not 0. Two free functions turn the device and input
 * numbers into a channel and a raw-data line. Library exceptions are caught and logged within the
 * link, so they do not reach the caller's tick.
 */
#include "timing/devices/input/Srt1000Link.h"

#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "platform/SRT1000Library.h"

namespace {
const QString unit = QStringLiteral("SummitSRT1000");
}

int Srt1000Channel(int32_t device, int32_t input)
{
    // The table goes by the code unit * 10 + input.
    const int64_t code = int64_t{device} * 10 + input;
    // Unit 1 input 8 gives code 18 and channel 8; unit 2 input 3 gives 23 and, in the next range,
    // channel 11.
    if (code >= 11 && code <= 18)
        return static_cast<int>(code - 10);
    if (code >= 21 && code <= 24)
        return static_cast<int>(code - 12);
    switch (code) {
    case 31: return 13;
    case 41: return 14;
    case 51: return 15;
    case 61: return 16;
    default: return 0;
    }
}

QString Srt1000RawLine(int32_t device, int32_t input, int32_t ms)
{
    return QStringLiteral("Device ") + QString::number(device) + QStringLiteral(" Input ") + QString::number(input) +
           QStringLiteral(" at ") + TrimText(FormatMillisecondsThousandths(ms, 12));
}

bool Srt1000TypeUsable() { return SrtTimerLibrary().available(); }

bool Srt1000Link::Open()
{
    open_ = true;
    return true;
}

void Srt1000Link::Close() { open_ = false; }

bool Srt1000Link::Poll()
{
    try {
        int32_t device = 0;
        int32_t input = 0;
        int32_t ms = 0;
        CheckKeyPads(device, input, ms);
        // Device 0 covers both an empty poll and a rejected record. The result is true in either
        // case, and also after a logged exception.
        if (device != 0)
            emit TimingRecord(device, input, ms);
    }
    LOG_CATCH(unit, 13501)
    return true;
}

void Srt1000Link::CheckKeyPads(int32_t& DeviceNum, int32_t& InputNum, int32_t& Time)
{
    // Zero means no usable record. The real number is assigned only after the time has been read,
    // so every early return or exception before that leaves 0, even if InputNum is already filled.
    DeviceNum = 0;
    try {
        SrtRecord record;
        if (SrtTimerLibrary().getNextTimerRecord(1, record) != 1)
            return;
        InputNum = record.Integer(7);
        // The time is followed by one character that is not part of it. The
        // poll runs inside the tick: a text that does not read is logged,
        // never shown.
        QString text = DecodeCp1252(record.Text(8));
        text.chop(1);
        QString error;
        int32_t ms = 0;
        if (!ParseTimeTextQuietly(text, ms, error)) {
            LogError(unit, 13502,
                     QStringLiteral("Unit ") + QString::number(record.Integer(3)) + QStringLiteral(" input ") +
                         QString::number(InputNum) + QStringLiteral(": ") + error);
            return;
        }
        Time = ms;
        DeviceNum = record.Integer(3);
    }
    LOG_CATCH(unit, 13503)
}

void Srt1000Link::SyncTimers(int32_t Method, const QString& Time)
{
    try {
        // At most 201 characters: the buffer's last byte stays its zero.
        SrtSynchText buffer{};
        SetSrtBufferText(buffer.data(), SrtSynchTextSize, EncodeCp1252(Time).left(SrtSynchTextSize - 1));
        SrtTimerLibrary().synchTimers(Method, buffer);
    }
    LOG_CATCH(unit, 13504)
}

bool Srt1000Link::RunInitialization(int32_t units, int32_t port, bool reset,
                                    const std::function<void(const QString&)>& progress)
{
    // Declared outside the try so the handler can still read it: a failure in step 3 is logged as
    // 13513.
    int step = 0;
    try {
        ISrtTimerLibrary& library = SrtTimerLibrary();
        if (!library.available()) {
            LogError(unit, 13505, SrtLibraryNotAvailableText);
            return false;
        }
        // The callback may be empty. If it throws, the exception counts as a failure of the
        // current step and ends the initialisation.
        auto done = [&](const QString& caption) {
            if (progress)
                progress(caption);
        };
        step = 1;
        int32_t status = 0;
        SrtTextBuffer text{};
        library.initializeDllTask(status, text);
        done(QStringLiteral("Step 1"));
        step = 2;
        library.setNumberOfTimers(units);
        done(QStringLiteral("Step 2"));
        step = 3;
        library.setCommPort(port);
        done(QStringLiteral("Step 3"));
        step = 4;
        library.startCommunicatingWithTimers();
        done(QStringLiteral("Step 4"));
        // Without a reset the count goes from 4 to 6 and "Step 5" is not reported.
        if (reset) {
            step = 5;
            library.resetTimers();
            done(QStringLiteral("Step 5"));
        }
        step = 6;
        // Reached only when every earlier step has returned; a failure before this leaves open_ as
        // it was.
        open_ = true;
        done(QStringLiteral("Running"));
        return true;
    }
    LOG_CATCH(unit, 13510 + step)
    return false;
}
