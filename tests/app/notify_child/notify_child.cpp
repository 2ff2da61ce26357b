// Helper process of the exception-handler test: the program's application
// object dispatches a posted event whose handler throws, then a second one.
// Prints "next event" when the second was handled, then the error log.
#include <QTimer>
#include <cstdio>
#include <stdexcept>

#include "app/TindrelApplication.h"
#include "core/ErrorLog.h"

namespace {
class Thrower : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("boom");
        if (e->type() == QEvent::Type(QEvent::User + 1)) {
            std::printf("next event\n");
            QCoreApplication::quit();
            return true;
        }
        return QObject::event(e);
    }
};
}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TindrelApplication app(argc, argv);
    ResetErrorLog();
    SetErrorLoggingOn(argc > 1 && QByteArray(argv[1]) == "on");
    Thrower target;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(QEvent::User + 1)));
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(3); });
    const int result = QCoreApplication::exec();
    std::printf("count %d\n", ErrorCount());
    std::printf("log [%s]\n", ErrorLogText().toUtf8().constData());
    std::fflush(stdout);
    return result;
}
