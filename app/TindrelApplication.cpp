/*
 * Catches what event handlers throw and passes it to one replaceable handler, or to the log when
 * none is installed. Catching around the base dispatch keeps the exception out of Qt's own code.
 */
#include "app/TindrelApplication.h"

#include "core/ErrorLog.h"

namespace {
ApplicationExceptionHandler& installedHandler()
{
    // Created on first use, so it exists whenever a handler is installed or looked up.
    static ApplicationExceptionHandler handler;
    return handler;
}

void handle(const std::exception* e)
{
    try {
        if (installedHandler())
            installedHandler()(e);
        else
            LogGlobalException(e);
    } catch (...) {
        // The handler's own failure goes no further.
    }
}
}  // namespace

void SetApplicationExceptionHandler(ApplicationExceptionHandler handler) { installedHandler() = std::move(handler); }

void LogGlobalException(const std::exception* e)
{
    const QString className = e ? ExceptionClassName(*e) : QStringLiteral("unknown");
    LogError(QStringLiteral("Main"), 3471, QStringLiteral(" Global Exception!!! ") + className, e);
}

TindrelApplication::TindrelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TindrelApplication::notify(QObject* receiver, QEvent* event) { return GuardedNotify(*this, receiver, event); }

bool TindrelApplication::GuardedNotify(QApplication& app, QObject* receiver, QEvent* event)
{
    try {
        // The qualified name skips the virtual call; a plain notify() would come back here without
        // end.
        return app.QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        handle(&e);
    } catch (...) {
        handle(nullptr);
    }
    return false;
}
