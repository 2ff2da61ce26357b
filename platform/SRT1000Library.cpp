/*
 * Moves text in and out of fixed-size record buffers, plays back scripted timer records, and
 * provides a missing library that reports itself once. Callers reach whichever object is installed
 * through SrtTimerLibrary, or else the shared missing one. Record arguments are numbered from 1
 * and are checked before they become array positions. The report function is kept apart from the
 * missing library, so the two can be set up in either order.
 */
#include "platform/SRT1000Library.h"

#include <QtGlobal>
#include <cstring>
#include <stdexcept>
#include <utility>

QByteArray SrtBufferText(const char* buffer, int size)
{
    const void* nul = std::memchr(buffer, 0, static_cast<std::size_t>(size));
    const int length = nul ? static_cast<int>(static_cast<const char*>(nul) - buffer) : size;
    return QByteArray(buffer, length);
}

void SetSrtBufferText(char* buffer, int size, const QByteArray& text)
{
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    // The smaller length wins: 30 bytes into a 22-byte buffer keep the first 22 and no closing
    // zero, which SrtBufferText accepts.
    std::memcpy(buffer, text.constData(), static_cast<std::size_t>(qMin<qsizetype>(text.size(), size)));
}

namespace {
std::size_t checkedIndex(int number, int count, const char* what)
{
    // For the seven integers, 1 becomes index 0 and 7 becomes index 6, while 0 and 8 throw.
    if (number < 1 || number > count)
        throw std::out_of_range(what);
    return static_cast<std::size_t>(number - 1);
}

// A record as the library hands it over: zeros, argument 1 the caller's.
void clearRecord(int32_t argument1, SrtRecord& record)
{
    record = SrtRecord{};
    // Has to follow the reset, which would otherwise wipe argument 1 again.
    record.SetInteger(1, argument1);
}
}  // namespace

int32_t SrtRecord::Integer(int argument) const
{
    return Integers[checkedIndex(argument, SrtRecordIntegers, "SRT1000 record: no such Integer argument")];
}

void SrtRecord::SetInteger(int argument, int32_t value)
{
    Integers[checkedIndex(argument, SrtRecordIntegers, "SRT1000 record: no such Integer argument")] = value;
}

QByteArray SrtRecord::Text(int buffer) const
{
    const SrtTextBuffer& b = Texts[checkedIndex(buffer, SrtRecordTexts, "SRT1000 record: no such text buffer")];
    return SrtBufferText(b.data(), SrtTextBufferSize);
}

void SrtRecord::SetText(int buffer, const QByteArray& text)
{
    SrtTextBuffer& b = Texts[checkedIndex(buffer, SrtRecordTexts, "SRT1000 record: no such text buffer")];
    SetSrtBufferText(b.data(), SrtTextBufferSize, text);
}

// ---------------------------------------------------------------- simulated units

void SimulatedSrtTimerLibrary::AddRecord(const SrtRecord& record) { records_.push_back(record); }

// Both references are only logged; the caller's status and text keep their values.
void SimulatedSrtTimerLibrary::initializeDllTask(int32_t& status, SrtTextBuffer& text)
{
    calls_ << QStringLiteral("dll_initialize_dll_task(%1, \"%2\")")
                  .arg(status)
                  .arg(QString::fromLatin1(SrtBufferText(text.data(), SrtTextBufferSize)));
}

void SimulatedSrtTimerLibrary::setNumberOfTimers(int32_t count)
{
    calls_ << QStringLiteral("dll_set_number_of_timers(%1)").arg(count);
}

void SimulatedSrtTimerLibrary::setCommPort(int32_t port)
{
    calls_ << QStringLiteral("dll_set_comm_port(%1)").arg(port);
}

void SimulatedSrtTimerLibrary::startCommunicatingWithTimers()
{
    calls_ << QStringLiteral("dll_start_communicating_with_timers()");
}

void SimulatedSrtTimerLibrary::resetTimers() { calls_ << QStringLiteral("dll_reset_timers()"); }

int32_t SimulatedSrtTimerLibrary::getNextTimerRecord(int32_t argument1, SrtRecord& record)
{
    calls_ << QStringLiteral("dll_get_next_timer_record(%1)").arg(argument1);
    // Done before the queue is looked at, so a call that returns 0 does not leave the previous
    // record's data behind.
    clearRecord(argument1, record);
    if (records_.empty())
        return 0;
    record = records_.front();
    records_.pop_front();
    // The copy has just replaced argument 1 with the scripted value, so the caller's is put back.
    record.SetInteger(1, argument1);
    return 1;
}

void SimulatedSrtTimerLibrary::synchTimers(int32_t method, SrtSynchText& text)
{
    calls_ << QStringLiteral("dll_synch_timers(%1, \"%2\")")
                  .arg(method)
                  .arg(QString::fromLatin1(SrtBufferText(text.data(), SrtSynchTextSize)));
}

// ---------------------------------------------------------------- missing library

MissingSrtTimerLibrary::MissingSrtTimerLibrary(std::function<void(const QString&)> report) : report_(std::move(report))
{
}

void MissingSrtTimerLibrary::reportOnce()
{
    if (reported_)
        return;
    // Set before reporting, so a report function that calls the library again does not start a
    // second report. It is also set when there is no function to call.
    reported_ = true;
    if (report_)
        report_(SrtLibraryNotAvailableText);
}

void MissingSrtTimerLibrary::initializeDllTask(int32_t&, SrtTextBuffer&) { reportOnce(); }
void MissingSrtTimerLibrary::setNumberOfTimers(int32_t) { reportOnce(); }
void MissingSrtTimerLibrary::setCommPort(int32_t) { reportOnce(); }
void MissingSrtTimerLibrary::startCommunicatingWithTimers() { reportOnce(); }
void MissingSrtTimerLibrary::resetTimers() { reportOnce(); }

int32_t MissingSrtTimerLibrary::getNextTimerRecord(int32_t argument1, SrtRecord& record)
{
    reportOnce();
    // The record is reset here too, so an empty poll looks the same as with the simulated units.
    clearRecord(argument1, record);
    return 0;
}

void MissingSrtTimerLibrary::synchTimers(int32_t, SrtSynchText&) { reportOnce(); }

// ---------------------------------------------------------------- the program's library

namespace {
std::function<void(const QString&)> programReport;

MissingSrtTimerLibrary& programMissingLibrary()
{
    // The lambda reads programReport at each report instead of capturing it, so a function
    // installed after this object was created is still used.
    static MissingSrtTimerLibrary missing([](const QString& text) {
        if (programReport)
            programReport(text);
        else
            qWarning("%s", qUtf8Printable(text));
    });
    return missing;
}

ISrtTimerLibrary* installed = nullptr;
}  // namespace

ISrtTimerLibrary& SrtTimerLibrary() { return installed ? *installed : programMissingLibrary(); }

// Only the pointer is kept, so the object must outlive its use here or be replaced first.
void SetSrtTimerLibrary(ISrtTimerLibrary* library) { installed = library; }

void SetSrtLibraryReport(std::function<void(const QString&)> report) { programReport = std::move(report); }

// Clears the reported flag alone; the installed library and the report function stay as they are.
void ResetMissingSrtTimerLibrary() { programMissingLibrary().ClearReported(); }
