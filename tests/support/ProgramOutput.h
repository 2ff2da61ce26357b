#pragma once
// The standard output of a program run to its end (the tests read PDFs back
// with poppler-utils this way).

#include <QProcess>
#include <QString>
#include <QStringList>

inline QString ProgramOutput(const QString& program, const QStringList& arguments, int timeoutMs = 30000)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(timeoutMs);
    return QString::fromUtf8(p.readAllStandardOutput());
}
