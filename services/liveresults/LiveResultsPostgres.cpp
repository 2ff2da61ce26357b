#include "services/liveresults/LiveResultsDb.h"

std::unique_ptr<LiveResultsDb> OpenLiveResultsPostgres(const QString&)
{
    throw ELiveResultsDbError("PostgreSQL is not available in this build");
}
