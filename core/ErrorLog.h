#pragma once
// The program-wide error log of the run. Nearly every routine catches any
// exception at its boundary and hands it to LogError with its unit name and a
// site number of its own, then goes on with a neutral result.
//
// While a race file or the defaults file is built or read, the first error
// logged is kept apart (first-error capture) and makes that operation fail.
// The capture belongs to the thread that switched it on: an error logged by a
// worker thread (a network connection) never fails a save or load running on
// the user-interface thread.

#include <QString>
#include <exception>

// Appends an entry (while logging is on and the text is below its cap),
// counts it, and records the first error of an active capture on this thread.
// Never raises.
void LogError(const QString& unit, int site, const QString& text, const std::exception* e = nullptr);

// The log text of the run and its entry count.
QString ErrorLogText();
int ErrorCount();
// Empties the text (after it was sent at close); the count stays.
void ClearErrorLogText();

// Logging is off until the start-up update check reached the maker's page.
bool ErrorLoggingOn();
void SetErrorLoggingOn(bool on);

// "Opened software at hh:nn:ss" + CR, set at start-up.
QString SessionStartText();
void SetSessionStartText(const QString& text);

// First-error capture on the calling thread.
bool CaptureFirstError();
void SetCaptureFirstError(bool on);
QString FirstSaveError();
void ClearFirstSaveError();

// Switches the capture on for its lifetime (and empties FirstSaveError),
// switching it off again when it ends.
class FirstErrorCapture {
public:
    FirstErrorCapture();
    ~FirstErrorCapture();
    FirstErrorCapture(const FirstErrorCapture&) = delete;
    FirstErrorCapture& operator=(const FirstErrorCapture&) = delete;
    QString FirstError() const { return FirstSaveError(); }

private:
    bool previous_;
};

// For its lifetime, errors logged on the calling thread are captured as
// above but neither written to the log nor counted: for work tried ahead and,
// when it meets an error, done again in full, which logs that error then.
class ErrorLogSilence {
public:
    ErrorLogSilence();
    ~ErrorLogSilence();
    ErrorLogSilence(const ErrorLogSilence&) = delete;
    ErrorLogSilence& operator=(const ErrorLogSilence&) = delete;

private:
    bool previous_;
};

// Start-up state: empty text, count 0, logging off, session start now.
void ResetErrorLog();

// Entry limit: entries are appended only while the text is shorter than this.
inline constexpr int ErrorLogTextCap = 5000;

// The call-site convention as a catch clause:
//   try { ... } LOG_CATCH("DORODaz", 1234)
#define LOG_CATCH(unit, site)                                                                                        \
    catch (const std::exception& logCatchE) { LogError((unit), (site), ExceptionClassName(logCatchE), &logCatchE); } \
    catch (...) { LogError((unit), (site), QStringLiteral("Exception"), nullptr); }

#include "core/Exceptions.h"
