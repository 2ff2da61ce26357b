/*
 * Keeps a list of the messages already given, guarded by one mutex, so that each goes to the
 * diagnostic output once until ResetNotThereYet empties the list.
 */
#include "core/NotThereYet.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtDebug>

namespace {
QMutex mutex;
QStringList& Logged()
{
    static QStringList logged;
    return logged;
}
}  // namespace

void LogNotThereYet(const QString& window, const QString& member)
{
    const QString message = window + QStringLiteral(" is not there yet: ") + member + QStringLiteral(" did nothing");
    {
        // Test and append share one lock, so two threads cannot both find the message new; the
        // block ends before the output is written.
        QMutexLocker lock(&mutex);
        if (Logged().contains(message))
            return;
        Logged().append(message);
    }
    qWarning().noquote() << message;
}

QStringList NotThereYetMessages()
{
    QMutexLocker lock(&mutex);
    return Logged();
}

void ResetNotThereYet()
{
    QMutexLocker lock(&mutex);
    Logged().clear();
}
