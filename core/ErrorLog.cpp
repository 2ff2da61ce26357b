/*
 * Keeps the run's error text, entry count and session start line in process-wide variables behind
 * one mutex, with an atomic on/off switch that is tested without the lock. The capture flag, the
 * silence flag and the first captured error are per thread, so one thread's error stays out of
 * another's save or load. LogError serves both sides: it records for the capture first, then
 * appends and counts. The two scope classes set a per-thread flag and put its earlier value back
 * when they end.
 */
#include "core/ErrorLog.h"

#include <cxxabi.h>
#include <QTime>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace {
std::mutex logMutex;
QString logText;
int logCount = 0;
std::atomic<bool> loggingOn{false};
QString sessionStart;

// The capture of the thread that switched it on.
thread_local bool captureOn = false;
thread_local QString firstSaveError;
thread_local bool silenced = false;

QString hhnnss() { return QTime::currentTime().toString(QStringLiteral("hh:mm:ss")); }
}  // namespace

QString ExceptionClassName(const std::exception& e)
{
    // Through a reference to a polymorphic class, typeid gives the class of the object itself, so
    // an ERangeError caught as std::exception is still named ERangeError.
    const char* mangled = typeid(e).name();
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    if (status == 0 && demangled)
        return QString::fromUtf8(demangled.get());
    return QString::fromUtf8(mangled);
}

QString ExceptionMessage(const std::exception& e)
{
    if (auto* p = dynamic_cast<const EProgramError*>(&e))
        return p->Message();
    return QString::fromUtf8(e.what());
}

QString ExceptionStackTrace(const std::exception& e)
{
    if (auto* p = dynamic_cast<const EProgramError*>(&e))
        return p->StackTrace();
    return QString();
}

void LogError(const QString& unit, int site, const QString& text, const std::exception* e)
{
    try {
        // Comes before the silence and logging tests, so a capture also sees errors that are kept
        // out of the log.
        if (captureOn && firstSaveError.isEmpty())
            firstSaveError = unit + QStringLiteral(": ") + text;
        if (silenced || !loggingOn.load())
            return;
        QString entry;
        std::lock_guard<std::mutex> lock(logMutex);
        // The cap is compared before appending, so the last entry may pass it: at 4990 characters
        // an entry of 60 still goes in and makes 5050. Later errors are only counted.
        if (logText.size() < ErrorLogTextCap) {
            QString stack;
            if (e) {
                const QString trace = ExceptionStackTrace(*e);
                if (!trace.isEmpty()) {
                    const QStringList pieces = trace.split(QStringLiteral("\r\n"));
                    for (int i = 0; i < pieces.size() && i < 5; ++i)
                        stack += pieces[i] + QStringLiteral("\r\n");
                }
            }
            entry = unit + QLatin1Char(' ') + QString::number(site) + QLatin1Char(' ') + text + QLatin1Char(' ') +
                    hhnnss() + QLatin1Char('\r');
            if (!stack.isEmpty())
                entry += stack + QLatin1Char('\r');
            logText += entry;
        }
        ++logCount;
    } catch (...) {
        // The log never fails towards its caller.
    }
}

QString ErrorLogText()
{
    std::lock_guard<std::mutex> lock(logMutex);
    return logText;
}

int ErrorCount()
{
    std::lock_guard<std::mutex> lock(logMutex);
    return logCount;
}

void ClearErrorLogText()
{
    std::lock_guard<std::mutex> lock(logMutex);
    logText.clear();
}

bool ErrorLoggingOn() { return loggingOn.load(); }
void SetErrorLoggingOn(bool on) { loggingOn.store(on); }

QString SessionStartText()
{
    std::lock_guard<std::mutex> lock(logMutex);
    return sessionStart;
}

void SetSessionStartText(const QString& text)
{
    std::lock_guard<std::mutex> lock(logMutex);
    sessionStart = text;
}

bool CaptureFirstError() { return captureOn; }
void SetCaptureFirstError(bool on) { captureOn = on; }
QString FirstSaveError() { return firstSaveError; }
void ClearFirstSaveError() { firstSaveError.clear(); }

FirstErrorCapture::FirstErrorCapture() : previous_(captureOn)
{
    // Emptied here but not by the destructor, so the text can still be read after the scope has
    // ended.
    firstSaveError.clear();
    captureOn = true;
}

FirstErrorCapture::~FirstErrorCapture() { captureOn = previous_; }

ErrorLogSilence::ErrorLogSilence() : previous_(silenced) { silenced = true; }

ErrorLogSilence::~ErrorLogSilence() { silenced = previous_; }

// Also runs while the program loads; the variables it sets are defined earlier in the same source
// file and so are initialised before it. The capture is reset for the calling thread only.
void ResetErrorLog()
{
    {
        std::lock_guard<std::mutex> lock(logMutex);
        logText.clear();
        logCount = 0;
        sessionStart = QStringLiteral("Opened software at ") + hhnnss() + QLatin1Char('\r');
    }
    loggingOn.store(false);
    captureOn = false;
    firstSaveError.clear();
}

namespace {
// Start-up state of the log, set when the program loads.
const bool errorLogInitialised = (ResetErrorLog(), true);
}  // namespace
