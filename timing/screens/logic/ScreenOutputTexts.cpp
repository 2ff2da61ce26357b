/*
 * Builds texts and orderings for outputs beyond the screen itself, reading times from the current
 * half of the race store or cells from a grid. A time of 0 means no time throughout, so it is
 * tested before times are compared. The snapshot functions strip separators from each field before
 * joining fields with commas, and the leader functions pair a result code with the slot order for
 * that code.
 */
#include "timing/screens/logic/ScreenOutputTexts.h"

#include <algorithm>

#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/RunTimes.h"

QString DifferenceFromWinnerString(int whoIAm, int runNumber, int resultWanted)
{
    try {
        if (Race().CurrentSex != 1 && Race().CurrentSex != 2)
            return QString();
        if (whoIAm < 1 || whoIAm > 500)
            return QString();
        // The leader is picked by runNumber but compared by resultWanted. The two codes may
        // differ, so the leader of one can be slower in the other and the sign can go either way.
        const SexType& half = CurrentHalf();
        const int32_t own = GetRunTime(half.Comps[whoIAm], resultWanted);
        if (own == 0)
            return QString();
        int winner = 0;
        int32_t best = 0;
        for (int i = 1; i <= half.NumberComps; ++i) {
            // Leaving out the competitor's own slot lets the leader be measured against the next
            // best, which gives a "-" text.
            if (i == whoIAm)
                continue;
            const int32_t t = GetRunTime(half.Comps[i], runNumber);
            if (t != 0 && (winner == 0 || t < best)) {
                winner = i;
                best = t;
            }
        }
        if (winner == 0)
            return QString();
        const int32_t w = GetRunTime(half.Comps[winner], resultWanted);
        if (w == 0)
            return QString();
        // The smaller time is subtracted from the larger, so the formatter gets a positive value
        // and the sign is added here: 62000 against 62500 is "-" and the text for 500.
        if (own < w)
            return QStringLiteral("-") + TrimText(FormatMilliseconds(w - own, 8));
        if (own > w)
            return QStringLiteral("+") + TrimText(FormatMilliseconds(own - w, 8));
        return QStringLiteral("0.00");
    }
    LOG_CATCH("SingleCourse", 12301)
    return QString();
}

QString SnapshotField(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Removed characters leave no blank behind: "A,B" becomes "AB".
        if (c == u',' || c == u'|' || c == u'<' || c == u'>' || c == u'\r' || c == u'\n' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            continue;
        out += c;
    }
    return out.trimmed();
}

QString SnapshotRowText(const GridText& grid, int row)
{
    const QString bib = SnapshotField(grid.Cell(row, 1));
    if (bib.isEmpty())
        return QString();
    // Empty cells keep their commas, so a field's position does not depend on what is filled in.
    QString text = bib + u',' + SnapshotField(grid.Cell(row, 6)) + u',' + SnapshotField(grid.Cell(row, 7)) + u',' +
                   SnapshotField(grid.Cell(row, 8));
    if (IsForerunnerCode(bib)) {
        // The name without the mark of the competitor the Dak board follows.
        QString name = grid.Cell(row, 2);
        // Has to happen before SnapshotField, which removes "<" and ">" and would leave "Dak"
        // stuck to the name.
        if (name.endsWith(QLatin1String("<Dak>")))
            name.chop(5);
        text += u',' + SnapshotField(name);
    }
    return text;
}

int MicrographLeadersCode(bool threeRun, int run)
{
    // Run 3 of the single-course screen falls through to the last return.
    if (!threeRun) {
        if (run == 1)
            return 1;
        if (run == 2) {
            const HeaderDataType& h = CurrentHalf().NonComp.Header;
            // The "BX/SX Qualifier by Best of Two" box shows for a snowboard
            // cross half only.
            return h.Snowboard && IsSnowboardCross(h) && h.BXBest ? 9998 : 9999;
        }
    }
    return CumulativeRunCode(run);
}

std::vector<int> MicrographLeadersOrder(int code)
{
    const SexType& half = CurrentHalf();
    const int n = std::clamp(half.NumberComps, 0, 500);
    // One element more than there are competitors, so a slot number indexes its key directly;
    // element 0 is unused.
    std::vector<int64_t> keys(static_cast<size_t>(n) + 1, 0);
    std::vector<int> order;
    order.reserve(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) {
        const int64_t t = GetRunTime(half.Comps[i], code);
        // Larger than any 32-bit time, so missing times sort last. Times 0, 61000, 60000 and 61000
        // in slots 1 to 4 give the order 3, 2, 4, 1.
        keys[static_cast<size_t>(i)] = t == 0 ? int64_t{2147483647000} : t;
        order.push_back(i);
    }
    // A stable sort gives the order of adjacent swaps made only when the
    // later key is strictly smaller.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)]; });
    return order;
}
