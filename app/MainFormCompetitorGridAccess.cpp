/*
 * Lets callers of CompetitorGridAccess refresh the main window's grid, select rows and read the
 * selection without knowing TMainForm. Each call asks for MainForm() afresh and keeps no pointer,
 * so one shared object serves however often the window comes or goes. Buttons and the wait panel
 * are found by object name, and a name that isn't found is passed over.
 */
#include "app/MainFormCompetitorGridAccess.h"

#include <QAbstractButton>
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
        if (TMainForm* form = MainForm())
            form->SelectCompetitorRow(row);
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
                // repaint() draws the panel at once, without waiting for the event loop, which the
                // caller's work may keep busy.
                panel->setVisible(visible);
                if (visible)
                    panel->repaint();
            }
    }

private:
    static int SelectedEnd(bool first)
    {
        TMainForm* form = MainForm();
        // Without a main window both ends read as row 0.
        if (!form)
            return 0;
        int top = 0, bottom = 0;
        form->SelectionEnds(top, bottom);
        return first ? top : bottom;
    }
};

}  // namespace

CompetitorGridAccess& MainFormCompetitorGridAccess()
{
    static GridAccess access;
    return access;
}
