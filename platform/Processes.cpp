/*
 * Finds a program by walking the numeric folders of /proc and comparing several names of each
 * process with the one wanted. The search ends at the first match. Files and links that cannot be
 * read give empty names, which match nothing.
 */
#include "platform/Processes.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray readSmallFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.read(64 * 1024);
}

// The part after the last "/" or "\".
QString fileNameOf(const QString& path)
{
    // Without a separator both searches give -1, so mid(0) keeps the whole name.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

bool same(const QString& a, const QString& b) { return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

bool ProcessIsRunning(const QString& exeName)
{
    const QString wanted = exeName.trimmed();
    if (wanted.isEmpty())
        return false;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString folder = proc.filePath(entry);
        const QString comm = QString::fromLocal8Bit(readSmallFile(folder + QStringLiteral("/comm"))).trimmed();
        const QByteArray cmdline = readSmallFile(folder + QStringLiteral("/cmdline"));
        const QString argv0 = QString::fromLocal8Bit(cmdline.left(cmdline.indexOf('\0')));
        const QString exe = QFileInfo(folder + QStringLiteral("/exe")).symLinkTarget();
        // Linux cuts comm to 15 characters, so a longer name can match only through argv[0] or the
        // executable link.
        for (const QString& name : {comm, argv0, fileNameOf(argv0), exe, fileNameOf(exe)})
            if (same(name, wanted))
                return true;
    }
    return false;
}
