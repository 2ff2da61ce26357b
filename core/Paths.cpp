/*
 * Joins paths purely as text, with "/" as the separator throughout.
 */
#include "core/Paths.h"

#include <QDir>

QString WithTrailingSeparator(const QString& folder)
{
    QString f = folder;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Stopping at one character keeps the root "/" from being emptied.
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    if (f == QLatin1String("/"))
        return f;
    return f + QLatin1Char('/');
}

QString JoinPath(const QString& folder, const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    // WithTrailingSeparator would turn an empty folder into "/", making a relative name absolute.
    if (folder.isEmpty())
        return n;
    return WithTrailingSeparator(folder) + n;
}

QString JoinPath(const QString& folder, const QString& name, const QString& name2)
{
    return JoinPath(JoinPath(folder, name), name2);
}
