#pragma once
// The main window's Edit menu.

class QMenu;
class TMainForm;

// The "&Edit" menu ("Edit1", after the File menu) with "&Notes" ("Notes2",
// Ctrl+N), made once; later calls return it.
QMenu* CreateEditMenu(TMainForm& form);

// "&Notes": shows the notes window, not modal.
void Notes2Click();
