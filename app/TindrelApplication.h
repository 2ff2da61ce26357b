#pragma once
// The application object. An exception that escapes an event handler must
// not cross Qt's event loop: notify() catches it, hands it to the handler
// installed (the main window's, which logs it) and the program goes on with
// the next event.

#include <QApplication>
#include <exception>
#include <functional>

class TindrelApplication : public QApplication {
    Q_OBJECT

public:
    TindrelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The base dispatch of app, guarded as above; what notify() does.
    static bool GuardedNotify(QApplication& app, QObject* receiver, QEvent* event);
};

// The handler of exceptions that reach the event loop; e is nullptr for an
// exception that is no std::exception. An exception raised by the handler
// itself is swallowed. Without a handler installed the exception is logged
// the same way.
using ApplicationExceptionHandler = std::function<void(const std::exception* e)>;
void SetApplicationExceptionHandler(ApplicationExceptionHandler handler);

// " Global Exception!!! " + the class name ("unknown" for e nullptr), unit
// "Main", site 3471.
void LogGlobalException(const std::exception* e);
