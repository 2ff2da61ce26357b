#pragma once
// The File menu's race commands: new race, open race, open a Vola event as a
// race, save, save as, the recent races at the foot of the menu and the
// change of the current sex. They only ask the user and check the names;
// every operation on the race itself belongs to the race-file lifecycle.
//
// The commands are plain functions over a small set of views (the file
// dialogs, the Yes/No/Cancel question, the windows of other parts), so tests
// run them with scripted answers; TMainForm passes its own views.

#include <QList>
#include <QString>
#include <functional>

#include "core/Defaults.h"

class QAction;
class QMenu;
class QObject;
class QSortFilterProxyModel;

// "Race File (*.Tindrel)" as a Qt file-dialog filter.
inline const QString RaceFileDialogFilter = QStringLiteral("Race File (*.Tindrel)");

// The listing of the race-file dialogs over their file system model: every
// entry but the defaults file, which has the race files' extension but is no
// race.
QSortFilterProxyModel* NewRaceFileDialogListing(QObject* parent);

// The number of items of the File menu as designed, up to and including
// "E&xit".
inline constexpr int FileMenuOriginalSize = 15;

// ---------------------------------------------------------------- recent races

struct RecentRaceItem {
    int Number = 0;    // 1..5, by position in the listed range; gaps stay
    QString FileName;  // the full path, as stored
    bool operator==(const RecentRaceItem&) const = default;
};

// The entries the menu lists: when the current race file exists, entries 2
// to 6 (entry 1 is the race in hand), else entries 1 to 5; empty entries are
// skipped without their number being reused.
QList<RecentRaceItem> RecentRaceItems(const DefaultsType& defaults, bool currentRaceExists);

// "&" + number + "  " + name, with every "&" of the name doubled so it shows
// as typed instead of making a mnemonic.
QString RecentRaceCaption(int number, const QString& fileName);

// Replaces the recent-race items of the File menu (and the separator above
// them) by the items given, just before the menu's last separator. Each item
// keeps its file name in data() and calls onReopen with it when chosen.
// Raises what Qt raises; the menu's builder catches.
void ApplyRecentRacesToMenu(QMenu& fileMenu, const QList<RecentRaceItem>& items,
                            const std::function<void(const QString&)>& onReopen);

// The recent-race actions the menu holds now, in order.
QList<QAction*> RecentRaceActions(const QMenu& fileMenu);

// ---------------------------------------------------------------- file names

// VolaPath + "Event" + the event number as three digits + ".Tindrel", with
// one separator between folder and file name.
QString VolaRaceFileName(const QString& volaPath, int eventNumber);

// ---------------------------------------------------------------- commands

enum class YesNoCancel { Yes, No, Cancel };

// What the commands need of the windows. Dialogs start in the data folder
// with the race-file filter and give an empty name when cancelled.
class FileCommandViews {
public:
    virtual ~FileCommandViews() = default;
    // A dialog that accepts a name that does not exist yet (New Race).
    virtual QString NewRaceFileName(const QString& title, const QString& folder) = 0;
    virtual QString OpenRaceFileName(const QString& title, const QString& folder) = 0;
    virtual QString SaveRaceFileName(const QString& title, const QString& folder) = 0;
    virtual YesNoCancel AskYesNoCancel(const QString& text) = 0;
    // The Vola event window, modal: true on OK with the chosen event.
    virtual bool ChooseVolaEvent(int& eventNumber) = 0;
    // The live results tab set up again from the race.
    virtual void SetRT() = 0;
    // The live results upload timer.
    virtual void StopRTTimer() = 0;
    virtual void StartRTTimer() = 0;
    // Blocks for the time given.
    virtual void Pause(int milliseconds) = 0;
};

// The race-open state of the window: the race menu items enabled and the
// set-up sheets shown.
void SetRaceOpenMenuState();

// New, Open, Open Vola and Reopen are refused while a timing screen shows
// ("Sorry, Can't change race while timing screen is enabled"), and the screen
// is brought forward.
void SaveRaceCommand(FileCommandViews& views);
void NewRaceCommand(FileCommandViews& views);
void SaveRaceAsCommand(FileCommandViews& views);
void OpenRaceCommand(FileCommandViews& views);
void OpenVolaRaceCommand(FileCommandViews& views);
void ReopenRaceCommand(const QString& fileName, FileCommandViews& views);

// Copy Race > "To... (specify)": saves the race and copies its file to a
// file the user names, asking twice before one is replaced. A failed copy
// shows an error; the race's own file is never copied onto itself.
void CopyRaceToCommand();
// Copy Race > "From... (specify)": copies a race file into the data folder,
// asking twice before one is replaced, and opens the copy. Does nothing
// while the single-course, three-run or one-lane cross-country timing screen
// shows. A failed copy shows an error and keeps the race in hand; a file
// that already is the data folder's one is opened without a copy.
void CopyRaceFromCommand();

// The question of Save As when a half is registered with the live results
// service.
QString KeepRegistrationQuestion();

// The views of the program: Qt file dialogs and message box, and the live
// results parts that do not exist yet doing nothing.
FileCommandViews& ProgramFileCommandViews();
