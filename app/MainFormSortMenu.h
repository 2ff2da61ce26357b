#pragma once
// The main window's Sort pop-up: its items, their commands over the grid's
// selection, and the Sort button that opens it.

#include <QPoint>

class QMenu;
class QPushButton;
class QString;
class QWidget;
class TMainForm;

// Builds SortPopUp (once; later calls return it) with every item, each
// running its command, and makes a mouse release over the window's
// SortButton (when there is one) call SortButtonMouseUp.
QMenu* CreateSortPopUp(TMainForm& form);
// The pop-up, or nullptr before CreateSortPopUp.
QMenu* SortPopUp(const TMainForm& form);

// Where the pop-up opens: x = the window's left + the button's left + 8,
// y = the window's top + the button's top + 96.
QPoint SortPopUpPoint(const QPoint& windowTopLeft, const QPoint& buttonTopLeft);
// Pops SortPopUp up at SortPopUpPoint.
void SortButtonMouseUp(TMainForm& form);

// The click of a pop-up item by its handler's name ("Ascending1Click"): the
// command over FirstSelectedRow..LastSelectedRow of the current half, then
// the grid refreshed unless the command was cancelled or failed.
void SortPopUpItemClick(TMainForm& form, const QString& handler);
