/*
 * Turns the competitor grid's live selection into a 1-based slot range. The two public functions
 * each work it out afresh, so a block command should fetch both ends before it changes the
 * selection.
 */
#include "app/MainFormSelection.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>

#include "app/MainForm.h"
#include "core/ErrorLog.h"

namespace {

const QString unit = QStringLiteral("Main");

struct Range {
    int First = 1;
    int Last = 1;
};

Range selectedRange()
{
    Range range;
    TMainForm* form = MainForm();
    if (!form || !form->CompGrid || !form->CompGrid->model())
        return range;
    const int rows = form->CompGrid->model()->rowCount();
    // An empty grid still gives 1 to 1, so Last never falls below First.
    range.Last = std::max(rows, 1);
    const QItemSelectionModel* selection = form->CompGrid->selectionModel();
    if (!selection)
        return range;
    const QModelIndexList selected = selection->selectedRows();
    if (selected.size() < 2)
        return range;
    // The order of the selected rows is not relied on, hence the scan for both ends. Gaps are
    // filled: grid rows 2 and 5 give slots 3 to 6.
    int top = selected.first().row();
    int bottom = top;
    for (const QModelIndex& index : selected) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
    }
    return {top + 1, bottom + 1};
}

}  // namespace

int FirstSelectedRow()
{
    try {
        return selectedRange().First;
    }
    LOG_CATCH(unit, 6391)
    return 1;
}

int LastSelectedRow()
{
    try {
        return selectedRange().Last;
    }
    LOG_CATCH(unit, 6392)
    return 1;
}
