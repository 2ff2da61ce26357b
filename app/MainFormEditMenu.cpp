/*
 * Builds the main window's Edit menu, whose Notes action leads to Notes2Click. The menu's object
 * name doubles as the mark that it exists, which is how a later call finds it.
 */
#include "app/MainFormEditMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/MainForm.h"
#include "competitors/NotesForm.h"
#include "core/ErrorLog.h"

namespace {
const QString unit = QStringLiteral("Main");
}

QMenu* CreateEditMenu(TMainForm& form)
{
    if (auto* existing = form.menuBar()->findChild<QMenu*>(QStringLiteral("Edit1")))
        return existing;
    auto* edit = new QMenu(QStringLiteral("&Edit"), form.menuBar());
    edit->setObjectName(QStringLiteral("Edit1"));
    // After the File menu: before the first menu that follows it.
    QAction* before = nullptr;
    const QList<QAction*> menus = form.menuBar()->actions();
    const qsizetype file = form.File1 ? menus.indexOf(form.File1->menuAction()) : -1;
    // With File first of three menus, the new one goes before the second. With File last or
    // absent, before stays null and insertMenu appends.
    if (file >= 0 && file + 1 < menus.size())
        before = menus.at(file + 1);
    form.menuBar()->insertMenu(before, edit);
    QAction* notes = edit->addAction(QStringLiteral("&Notes"));
    notes->setObjectName(QStringLiteral("Notes2"));
    notes->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    QObject::connect(notes, &QAction::triggered, &form, [] { Notes2Click(); });
    return edit;
}

void Notes2Click()
{
    try {
        TNotesForm* notes = NotesForm();
        if (!notes)
            return;
        notes->show();
        // A notes window already open behind others is brought to the front and given the focus.
        notes->raise();
        notes->activateWindow();
    }
    LOG_CATCH(unit, 6381)
}
