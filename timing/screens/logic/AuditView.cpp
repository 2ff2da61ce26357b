/*
 * Supplies the fixed texts and widths of the audit grid and turns the audit lines of one run into
 * its rows. The rows are built anew from the run record at each call, and nothing is kept between
 * calls.
 */
#include "timing/screens/logic/AuditView.h"

#include <QStringList>

#include "scoring/AuditLines.h"

const QStringList AuditGridHeaders = {QStringLiteral("Computer Date"), QStringLiteral("& Time"),
                                      QStringLiteral("Result"), QStringLiteral("Source")};
// Widths pair with AuditGridHeaders by position, so both lists must keep the same length and
// order.
const std::vector<int> AuditGridWidths = {80, 70, 140, 330};
const QStringList AuditMemoLines = {
    QStringLiteral("The Result Audit shows where the result for a particular run came from with the"),
    QStringLiteral("ability to track if, how and when the result may have been changed."),
    QString(),
    QStringLiteral("- Whenever a result is created or changed an Audit entry is added for that competitors"),
    QStringLiteral("  run. A run may have up to 20 Audit entries."),
    QStringLiteral("- Audit entries are stored with the race but are encrypted. They cannot be edited or"),
    QStringLiteral("  deleted."),
    QStringLiteral("- Sources for an entry include: Electronic Time (via timing screen or TOD Fix), EET,"),
    QStringLiteral("  Competitor Edit, TOD Edit, Import, or Manual Entry via competitor screen."),
};

std::vector<AuditGridRow> AuditGridRows(const TimeType& run)
{
    const int n = CountAuditLines(run);
    // The blank row means the result is never empty, even for a run without audit lines.
    if (n == 0)
        return {AuditGridRow{}};
    std::vector<AuditGridRow> rows;
    rows.reserve(static_cast<size_t>(n));
    // Audit lines are numbered from 1 to n inclusive, not from 0.
    for (int i = 1; i <= n; ++i)
        rows.push_back({AuditLineDate(run, i), AuditLineTime(run, i), AuditLineResult(run, i),
                        AuditLineSource(run, i)});
    return rows;
}
