/*
 * Checks each competitor's USCSAClass against a fixed list and builds one message that names all
 * the offenders at once.
 */
#include "app/logic/CollegiateCommands.h"

#include <QStringList>

QString USCSAClassesError(const SexType& half)
{
    static const QStringList valid = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Individual"),
                                      QStringLiteral("Unscored/Guest")};
    QStringList bibs;
    // Competitors sit in slots 1 to n; the bound keeps a wrong count from reading past the array.
    const int n = qBound(0, half.NumberComps, MaxCompetitors);
    for (int i = 1; i <= n; ++i)
        if (!valid.contains(half.Comps[i].USCSAClass))
            bibs << half.Comps[i].Bib;
    // The list decides, not the joined text, so an offender with a blank bib still raises the
    // error.
    if (bibs.isEmpty())
        return QString();
    return QStringLiteral("The following competitors don't have a valid setting\rfor 'USCSA Class' for processing by "
                          "USCSA. This must be\rcorrected before sending.\r\rBibs: ") +
           bibs.join(QStringLiteral(", ")) + QStringLiteral("\r\r") +
           QStringLiteral("Acceptable values for USCSA Class are:") + QStringLiteral("\r") +
           QStringLiteral("'A'  'B'  'Individual'  'Unscored/Guest'");
}
