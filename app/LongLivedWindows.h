#pragma once
// The windows that live for the whole run: created at start-up in one fixed
// order (the main window first), each reached through the global named after
// its class without the "T" (MainForm(), AboutBox(), TimingTestForm() ...),
// and destroyed in the reverse order before the application object ends.
//
// A window's constructor only builds its widgets; what the window does when
// it is created is its FormCreate, called inside a guard, so an exception
// there is logged and every window still exists.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;
class TSoftwareUpdateForm;

struct LongLivedWindowEntry {
    QString ClassName;
    // Makes the window (or hands over one that its global makes on first
    // use); the registry owns it from then on.
    std::function<QWidget*()> Create;
    // The creation logic; empty when the window has none.
    std::function<void(QWidget*)> FormCreate;
    // The window's global instance.
    std::function<QWidget*()> Global;
};

// The 79 windows in their order of creation. The three-run timing screen is
// not among them: it is made the first time three-run timing opens and then
// adopted (AdoptLongLivedWindow).
const std::vector<LongLivedWindowEntry>& LongLivedWindowTable();

// Creates the windows of the table in order. Only the first keeps "quit on
// close": the message loop ends when the main window closes.
void CreateLongLivedWindows(const std::vector<LongLivedWindowEntry>& table = LongLivedWindowTable());
// Adds a window made later in start-up (the CODI and keypad-log timer
// windows) to those destroyed at the end.
void AdoptLongLivedWindow(QWidget* window);
// Destroys every window in the reverse order of creation.
void DestroyLongLivedWindows();

// The class names of the windows created, in order.
QStringList LongLivedWindowsCreated();

// The update window (its class lives with the update check).
TSoftwareUpdateForm* SoftwareUpdateForm();
