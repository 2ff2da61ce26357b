#include "reports/PrintReport.h"

const QString PageMarker = QString(35, QLatin1Char('~')) + QStringLiteral(" NEW PAGE ") + QString(35, QLatin1Char('~'));
