#include "app/MainFormCompetitorGridAccess.h"

#include <algorithm>

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QTableView>
#include <QWidget>

#include "app/CompetitorGrid.h"
#include "app/MainForm.h"
#include "competitors/CompetitorGridAccess.h"
#include "core/RaceStore.h"

namespace {

// Grid rows are 0-based; competitor slots 1-based.
class GridAccess final : public CompetitorGridAccess {
public:
    void RefreshCompetitorGrid() override
    {
        if (MainForm())
            ::RefreshCompetitorGrid(CurrentHalf());
    }
    void SelectCompetitorRow(int row) override
    {
        if (QTableView* grid = Grid())
            grid->selectRow(row - 1);
    }
    int FirstSelectedRow() const override { return SelectedEnd(true); }
    int LastSelectedRow() const override { return SelectedEnd(false); }
    void DisableListButtons() override
    {
        TMainForm* form = MainForm();
        if (!form)
            return;
        for (const char* name : {"EditCompButton", "DeleteButton", "FindButton", "SortButton", "MoveButton",
                                 "PrintButton", "OtherOptionsButton"})
            if (auto* button = form->findChild<QAbstractButton*>(QLatin1String(name)))
                button->setEnabled(false);
    }
    void SetAssignBibsWaitPanelVisible(bool visible) override
    {
        if (TMainForm* form = MainForm())
            if (auto* panel = form->findChild<QWidget*>(QStringLiteral("AssignBibsWaitPanel"))) {
                panel->setVisible(visible);
                if (visible)
                    panel->repaint();
            }
    }

private:
    static QTableView* Grid()
    {
        TMainForm* form = MainForm();
        return form ? form->CompGrid : nullptr;
    }
    static int SelectedEnd(bool first)
    {
        QTableView* grid = Grid();
        if (!grid || !grid->selectionModel())
            return 0;
        const QModelIndexList rows = grid->selectionModel()->selectedRows();
        if (rows.isEmpty())
            return 0;
        int end = rows.first().row();
        for (const QModelIndex& index : rows)
            end = first ? std::min(end, index.row()) : std::max(end, index.row());
        return end + 1;
    }
};

}  // namespace

CompetitorGridAccess& MainFormCompetitorGridAccess()
{
    static GridAccess access;
    return access;
}
