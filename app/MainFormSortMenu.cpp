/*
 * Builds the Sort pop-up from the SortMenuEntries table and finds it again by object name, so no
 * separate pointer has to be kept. A chosen item hands its name plus "Click" to
 * SortPopUpItemClick, which turns the grid's selection into a SortCommandContext for
 * RunSortCommand. The Sort button takes another path: an event filter calls SortButtonMouseUp,
 * which does nothing until CreateSortPopUp has run.
 */
#include "app/MainFormSortMenu.h"

#include <QAction>
#include <QEvent>
#include <QHash>
#include <QMenu>
#include <QPushButton>

#include "app/CompetitorGrid.h"
#include "app/MainForm.h"
#include "app/Masters2ndRunOptionsSortOnlyForm.h"
#include "app/logic/SortCommands.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"

namespace {

const QString unit = QStringLiteral("Main");
const QString popUpName = QStringLiteral("SortPopUp");

// Any mouse button released over the Sort button opens the pop-up.
class SortButtonWatcher final : public QObject {
public:
    SortButtonWatcher(TMainForm& form, QObject* parent) : QObject(parent), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            SortButtonMouseUp(form_);
        // The base class returns false, so the release still reaches the button and its own click
        // handling goes on.
        return QObject::eventFilter(watched, event);
    }

private:
    TMainForm& form_;
};

}  // namespace

QMenu* SortPopUp(const TMainForm& form) { return form.findChild<QMenu*>(popUpName); }

QMenu* CreateSortPopUp(TMainForm& form)
{
    // Returning here also keeps a second event filter off the button; with two, one release would
    // open the pop-up twice.
    if (QMenu* existing = SortPopUp(form))
        return existing;
    auto* popUp = new QMenu(&form);
    popUp->setObjectName(popUpName);
    QHash<QString, QMenu*> menus;
    for (const SortMenuEntry& e : SortMenuEntries()) {
        // A parent not yet in the hash falls back to the top level, so the table must list a
        // sub-menu before its items.
        QMenu* parent = e.Parent.isEmpty() ? popUp : menus.value(e.Parent, popUp);
        if (e.SubMenu) {
            QMenu* sub = parent->addMenu(e.Caption);
            sub->setObjectName(e.Name);
            // The grid refresh and the layout find a sub-menu's item by the
            // same name.
            sub->menuAction()->setObjectName(e.Name);
            menus.insert(e.Name, sub);
        } else {
            QAction* action = parent->addAction(e.Caption);
            action->setObjectName(e.Name);
            const QString handler = e.Name + QStringLiteral("Click");
            QObject::connect(action, &QAction::triggered, &form,
                             [&form, handler] { SortPopUpItemClick(form, handler); });
        }
    }
    // The button owns the watcher, which is therefore destroyed together with it.
    if (auto* button = form.findChild<QPushButton*>(QStringLiteral("SortButton")))
        button->installEventFilter(new SortButtonWatcher(form, button));
    return popUp;
}

QPoint SortPopUpPoint(const QPoint& windowTopLeft, const QPoint& buttonTopLeft)
{
    // With the window at (100, 50) and the button at (20, 10) the pop-up opens at (128, 156).
    return {windowTopLeft.x() + buttonTopLeft.x() + 8, windowTopLeft.y() + buttonTopLeft.y() + 96};
}

void SortButtonMouseUp(TMainForm& form)
{
    try {
        QMenu* popUp = SortPopUp(form);
        auto* button = form.findChild<QPushButton*>(QStringLiteral("SortButton"));
        if (!popUp || !button)
            return;
        popUp->popup(SortPopUpPoint(form.pos(), button->pos()));
    }
    LOG_CATCH(unit, 6390)
}

void SortPopUpItemClick(TMainForm& form, const QString& handler)
{
    SortCommandContext context;
    // The bottom of the range first, then its top.
    context.Last = form.LastSelectedRow();
    context.First = form.FirstSelectedRow();
    context.Header = CurrentHalf().NonComp.Header;
    context.MastersOptions = [](int& timeOrder, int& dnfPlacement) {
        TMasters2ndRunOptionsSortOnlyForm* dialog = Masters2ndRunOptionsSortOnlyForm();
        if (!dialog)
            throw EProgramError(QStringLiteral("Masters2ndRunOptionsSortOnlyForm not created"));
        return dialog->Execute(timeOrder, dnfPlacement);
    };
    if (RunSortCommand(handler, context))
        RefreshCompetitorGrid(CurrentHalf());
}
