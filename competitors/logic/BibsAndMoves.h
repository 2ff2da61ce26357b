#pragma once
// Handing out a run of bibs to a block of competitors, and moving a block of
// competitors to another place in the list. Competitor indexes are 1-based
// slots of the current half.

#include <QList>
#include <QSet>
#include <QString>

#include "core/RaceRecords.h"

// One line of the bib list: the bib as text (" *" appended when a competitor
// outside the block holds it) and whether it is to be given out.
struct BibListItem {
    QString Text;
    bool Checked = false;
    bool operator==(const BibListItem&) const = default;
};

// The bibs held by the competitors of the half outside slots start..fini.
QSet<QString> BibsOutsideBlock(const SexType& half, int start, int fini);

// Whether the item may be given out. An item already marked fails with a
// warning; an item whose bib is held outside the block fails and is marked
// (" *" appended, marked set). Otherwise it passes.
bool BibAvailable(BibListItem& item, const QSet<QString>& outside, bool& marked);

// Brings the list to exactly fini - start + 1 checked items that pass: checked
// items that fail are unchecked, then bibs are appended upward (from firstBib
// when the list is empty, else from the last item's number + 1) until enough
// pass, each checked when it passes; one surplus item is dropped from the end.
// Returns true when some item was marked on the way.
bool FillBibList(const SexType& half, int start, int fini, const QString& firstBib, QList<BibListItem>& items);

// "Last Bib   " and the text of the last item.
QString LastBibText(const QList<BibListItem>& items);

// A first bib the list may start from: a whole number of 1 or more.
bool FirstBibValid(const QString& text);

// Gives the checked items, in list order, as bibs to the competitors from
// slot start upward, never beyond the competitors of the half.
void AssignBibs(SexType& half, int start, const QList<BibListItem>& items);

// Moves the block firstComp..lastComp of the current half so that it stands
// before the competitor at where (NumberComps + 1: behind the last one),
// keeping its order; a where inside the block moves nothing. A where outside
// 1..NumberComps + 1 is logged and nothing moves; false then.
bool MoveTo(int firstComp, int lastComp, int where);
