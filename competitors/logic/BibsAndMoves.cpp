/*
 * Hands out rising bibs to a block of slots and shifts a block within the current half.
 * FillBibList collects the bibs held outside the block, tests the list against them through
 * BibAvailable and extends it until enough items are checked. AssignBibs then writes the checked
 * items to the slots, so the list must be filled first. MoveTo stands apart and works by swapping
 * neighbours.
 */
#include "competitors/logic/BibsAndMoves.h"

#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"

QSet<QString> BibsOutsideBlock(const SexType& half, int start, int fini)
{
    QSet<QString> bibs;
    for (int i = 1; i <= half.NumberComps; ++i)
        if (i < start || i > fini)
            bibs.insert(half.Comps[i].Bib);
    return bibs;
}

bool BibAvailable(BibListItem& item, const QSet<QString>& outside, bool& marked)
{
    // A blank is what tells a marked item, so "6 *" is refused with a warning naming 6, without a
    // look at the set.
    const qsizetype blank = item.Text.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        Prompt().Warning(item.Text.left(blank) + QStringLiteral("\r\r") +
                         QStringLiteral("This bib is already assigned to a competitor outside the selection"));
        return false;
    }
    if (outside.contains(item.Text)) {
        item.Text += QStringLiteral(" *");
        marked = true;
        return false;
    }
    return true;
}

bool FillBibList(const SexType& half, int start, int fini, const QString& firstBib, QList<BibListItem>& items)
{
    bool marked = false;
    try {
        const QSet<QString> outside = BibsOutsideBlock(half, start, fini);
        const int needed = fini - start + 1;
        // The half does not change while the list fills, so an item that
        // passed once passes again: counting as bibs are appended gives the
        // list that testing every item again after each append would give.
        int passing = 0;
        for (BibListItem& item : items) {
            if (!item.Checked)
                continue;
            if (BibAvailable(item, outside, marked))
                ++passing;
            else
                item.Checked = false;
        }
        // With three bibs needed, an empty list, first bib 5 and bib 6 held outside, the list
        // becomes 5, "6 *", 7, 8; the marked item stays in, unchecked, and 7 is counted on from
        // it.
        while (passing < needed) {
            BibListItem next;
            if (items.isEmpty()) {
                next.Text = firstBib;
            } else {
                const QString& last = items.constLast().Text;
                const qsizetype blank = last.indexOf(QLatin1Char(' '));
                next.Text = QString::number(StrToInt64Safe(blank >= 0 ? last.left(blank) : last) + 1);
            }
            next.Checked = BibAvailable(next, outside, marked);
            if (next.Checked)
                ++passing;
            items.append(next);
        }
        if (passing > needed && !items.isEmpty())
            items.removeLast();
    }
    LOG_CATCH("AssignBibs.pas", 1)
    return marked;
}

QString LastBibText(const QList<BibListItem>& items)
{
    return QStringLiteral("Last Bib   ") + (items.isEmpty() ? QString() : items.constLast().Text);
}

bool FirstBibValid(const QString& text)
{
    const QString t = TrimText(text);
    return IsAllDigits(t) && !t.isEmpty() && StrToInt64Safe(t) >= 1;
}

void AssignBibs(SexType& half, int start, const QList<BibListItem>& items)
{
    try {
        // The block's end is not known here: the number of checked items decides how many slots
        // change, and slots beyond them keep their bibs.
        int slot = start;
        for (const BibListItem& item : items) {
            if (!item.Checked)
                continue;
            if (slot > half.NumberComps)
                break;
            half.Comps[slot].Bib = item.Text;
            ++slot;
        }
    }
    LOG_CATCH("AssignBibs.pas", 2)
}

bool MoveTo(int firstComp, int lastComp, int where)
{
    try {
        const int count = CurrentHalf().NumberComps;
        if (where < 1 || where > count + 1) {
            LogError(QStringLiteral("Move.pas"), 3,
                     QStringLiteral("Move target %1 outside 1..%2").arg(where).arg(count + 1));
            return false;
        }
        // Moving up starts with the front competitor, so each passes only competitors outside the
        // block: 4..5 moved to 2 turns A B C D E into A D E B C.
        if (where < firstComp) {
            for (int i = firstComp; i <= lastComp; ++i)
                for (int k = 0; k < firstComp - where; ++k)
                    SwapCompetitors(i - k, i - k - 1);
        } else if (where > lastComp) {
            // Moving down starts from the back for the same reason. The target still counts the
            // block itself, hence the - 1: 2..3 moved to 6 takes two swaps each, and a target of
            // lastComp + 1 takes none.
            for (int i = lastComp; i >= firstComp; --i)
                for (int k = 0; k < where - lastComp - 1; ++k)
                    SwapCompetitors(i + k, i + k + 1);
        }
        return true;
    }
    LOG_CATCH("Move.pas", 4)
    return false;
}
