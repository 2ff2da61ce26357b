/*
 * Chooses the database by prefix: text after "postgresql:" becomes the conninfo, anything else a
 * SQLite path.
 */
#include "services/liveresults/LiveResultsDb.h"

std::unique_ptr<LiveResultsDb> OpenLiveResultsDb(const QString& database)
{
    const QString prefix = QStringLiteral("postgresql:");
    if (database.startsWith(prefix))
        return OpenLiveResultsPostgres(database.mid(prefix.size()));
    return OpenLiveResultsSqlite(database);
}
