/*
 * Finds the user's documents folder and returns it as a cleaned path, or an empty text when there
 * is no usable home.
 */
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QStandardPaths>

QString UserDocumentsFolder()
{
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty()) {
        const QString home = QDir::homePath();
        // QDir::homePath() falls back to the root folder when no home is set, so root counts as
        // having none.
        if (home.isEmpty() || QDir(home).isRoot())
            return QString();
        docs = home + QStringLiteral("/Documents");
    }
    docs = QDir::cleanPath(docs);
    while (docs.size() > 1 && docs.endsWith(QLatin1Char('/')))
        docs.chop(1);
    return docs;
}
