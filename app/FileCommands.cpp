/*
 * Carries out the File menu: saving, creating, opening and copying race files, and listing the
 * recent ones. A click handler of the main window stores the focused field, then calls a command,
 * which asks for a file name through FileCommandViews or Prompt(), saves the current race and only
 * then changes to another. Defaults().CurrentRace is the shared state: it holds the path of the
 * current race, so it has to be right before LoadRace runs. The commands log exceptions
 * themselves, so a click handler needs no handling of its own for them.
 */
#include "app/FileCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include "app/MainForm.h"
#include "app/ModalDialogs.h"
#include "app/QtPrompt.h"
#include "core/TextHelpers.h"
#include "exchange/windows/EmailRaceFileForm.h"
#include "exchange/windows/VolaOpenForm.h"
#include "core/CoreHooks.h"
#include "core/DataFolder.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Nations.h"
#include "core/Paths.h"
#include "core/Prompt.h"
#include "core/RaceFileState.h"
#include "core/RaceLifecycle.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"

namespace {
const QString unit = QStringLiteral("Main");

// Marks the items this file adds to the File menu, so a rebuild finds them
// whatever else the menu holds.
const char* const recentRaceProperty = "tindrelRecentRace";

bool isRecentRaceAction(const QAction* a) { return a->property(recentRaceProperty).toBool(); }

// Steps 4 and 5 of opening a race: the chosen file becomes the current race
// and is loaded; a failed load goes back to the file before.
void openChosenRace(const QString& fileName)
{
    DefaultsType& defaults = Defaults();
    // A copy, not a reference, because the next line overwrites the field it is read from.
    const QString previous = defaults.CurrentRace;
    defaults.CurrentRace = fileName;
    RaceLifecycleViewsInUse().SelectFirstCompetitorRow();
    if (LoadRace()) {
        SaveDefaults();
        SetRaceOpenMenuState();
    } else {
        // The defaults are written with the former name back in place, so the next program start
        // does not find the file that failed to load as the current race.
        Defaults().CurrentRace = previous;
        SaveDefaults();
    }
}

// Another race is not opened under a showing timing screen: its impulses
// would go to the other race's bibs, and the screen's close would clear that
// race's forerunner slots. The screen comes forward instead.
bool refusedWhileTiming()
{
    // True tells the caller to return at once, since the user has already been warned here. The
    // commands ask this before any dialog or save, so a refusal leaves the current race as it was.
    if (!IsSexChangeBlocked())
        return false;
    Prompt().Warning(QStringLiteral("Sorry, Can't change race while timing screen is enabled"));
    BringTimingScreenToFront();
    return true;
}

bool eitherHalfRegistered()
{
    // The halves are counted from 1 here, and a race ID of 0 means not registered. One registered
    // half is enough for the question in Save As.
    return Race().Sexes[1].NonComp.RTData.RTRaceID != 0 || Race().Sexes[2].NonComp.RTData.RTRaceID != 0;
}

// Starts the live results upload timer again however the command ends.
class RTTimerPause {
public:
    // The pause lasts as long as the object, so it has to be a named local variable; a temporary
    // would start the timer again at the end of its own statement.
    explicit RTTimerPause(FileCommandViews& views) : views_(views) { views_.StopRTTimer(); }
    ~RTTimerPause()
    {
        // A destructor that throws ends the program, so a failed restart of the timer is dropped
        // here.
        try {
            views_.StartRTTimer();
        } catch (...) {
        }
    }
    // A copy would have its own destructor and start the timer while the first object still wants
    // it stopped.
    RTTimerPause(const RTTimerPause&) = delete;
    RTTimerPause& operator=(const RTTimerPause&) = delete;

private:
    FileCommandViews& views_;
};
}  // namespace

// ---------------------------------------------------------------- recent races

QList<RecentRaceItem> RecentRaceItems(const DefaultsType& defaults, bool currentRaceExists)
{
    QList<RecentRaceItem> items;
    // With an existing current race, entry 1 is passed over and entries 2 to 6 are offered,
    // otherwise entries 1 to 5. RecentRace must therefore be valid up to index 6.
    const int first = currentRaceExists ? 2 : 1;
    for (int i = first; i < first + 5; ++i) {
        const QString& name = defaults.RecentRace[i];
        // An empty entry leaves a gap in the numbers, because they come from the position and not
        // from the count: with first = 2 and entry 3 empty, the items are numbered 1, 3, 4 and 5.
        if (!name.isEmpty())
            items.append({i - first + 1, name});
    }
    return items;
}

QString RecentRaceCaption(int number, const QString& fileName)
{
    QString shown = fileName;
    // A single ampersand in a menu text marks the access key, so those of the path are doubled to
    // show as one. Number 2 with "R&D" becomes "&2  R&&D", and 2 is the access key.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QLatin1Char('&') + QString::number(number) + QStringLiteral("  ") + shown;
}

QList<QAction*> RecentRaceActions(const QMenu& fileMenu)
{
    QList<QAction*> out;
    // The separator above the recent races carries the same mark, so it is left out to return just
    // the races, in menu order.
    for (QAction* a : fileMenu.actions())
        if (isRecentRaceAction(a) && !a->isSeparator())
            out.append(a);
    return out;
}

// Replaces the marked items as a whole: the old ones go first, then the new separator and races
// are inserted above the menu's last separator. Calling it again therefore does not pile up items.
void ApplyRecentRacesToMenu(QMenu& fileMenu, const QList<RecentRaceItem>& items,
                            const std::function<void(const QString&)>& onReopen)
{
    // actions() returns its list by value, so taking items out of the menu does not disturb this
    // loop.
    for (QAction* a : fileMenu.actions())
        if (isRecentRaceAction(a)) {
            fileMenu.removeAction(a);
            a->deleteLater();  // the chosen item may still be on the call stack
        }
    // The menu's own last separator stands just above "E&xit".
    QAction* before = nullptr;
    // Read again after the removal and searched from the end. A menu without a separator leaves
    // before null, and insertAction then appends at the end.
    const QList<QAction*> all = fileMenu.actions();
    for (qsizetype i = all.size() - 1; i >= 0 && !before; --i)
        if (all[i]->isSeparator())
            before = all[i];

    // It is added even when there are no races to list; QMenu by default shows neighbouring
    // separators as one.
    auto* separator = new QAction(&fileMenu);
    separator->setSeparator(true);
    separator->setProperty(recentRaceProperty, true);
    fileMenu.insertAction(before, separator);
    for (const RecentRaceItem& item : items) {
        auto* action = new QAction(RecentRaceCaption(item.Number, item.FileName), &fileMenu);
        // The path is kept beside the caption because the caption has a number in front and
        // doubled ampersands and could not be used to open the file.
        action->setData(item.FileName);
        action->setProperty(recentRaceProperty, true);
        // The action is also the context of the connection, so the connection goes with it.
        // onReopen is copied into the lambda because the click comes long after this function has
        // returned.
        QObject::connect(action, &QAction::triggered, action, [onReopen, action] {
            if (onReopen)
                onReopen(action->data().toString());
        });
        fileMenu.insertAction(before, action);
    }
}

// ---------------------------------------------------------------- file names

QString VolaRaceFileName(const QString& volaPath, int eventNumber)
{
    // The number is padded to three digits but not cut: event 7 gives "Event007" and event 1234
    // gives "Event1234", each followed by the race file extension.
    return JoinPath(volaPath, QStringLiteral("Event") + QStringLiteral("%1").arg(eventNumber, 3, 10, QLatin1Char('0')) +
                                  RaceFileExtension);
}

QString KeepRegistrationQuestion()
{
    return QStringLiteral(
        "Should the New Race keep the Quorvane Registration?\r\rOne or both of the sexes in the current race file "
        "are registered with\rQuorvane. Should the 'saved as' file keep the same\rregistration?\r\rIn other words if "
        "you are using 'save as' to move the race to a different\rcomputer choose 'Yes', and if you are using 'save "
        "as' to make a\rdifferent race, choose 'No'");
}

// ---------------------------------------------------------------- commands

void SetRaceOpenMenuState()
{
    RaceLifecycleViewsInUse().SetRaceMenuItemsEnabled(true);
    RaceLifecycleViewsInUse().SetPageControlVisible(true);
}

void SaveRaceCommand(FileCommandViews& views)
{
    try {
        // Without a current race there is no file to write to, so Save turns into Save As and asks
        // for a name.
        if (!Defaults().CurrentRace.isEmpty())
            SaveRace();
        else
            SaveRaceAsCommand(views);
    }
    LOG_CATCH(unit, 2285)
}

void NewRaceCommand(FileCommandViews& views)
{
    try {
        if (refusedWhileTiming())
            return;
        QString fileName;
        // Repeats until the name is free. OK on the message shows the dialog again, while Cancel
        // there or an empty name ends the command with nothing changed; replacing an existing file
        // is not offered.
        for (;;) {
            fileName = views.NewRaceFileName(QStringLiteral("New Race"), DataPath());
            if (fileName.isEmpty())
                return;
            if (!QFileInfo::exists(fileName))
                break;
            if (!Prompt().WarningOkCancel(QStringLiteral("File '") + fileName + QStringLiteral("' already exists") +
                                          QStringLiteral("\r\r") +
                                          QStringLiteral("You need to give a unique name for the race")))
                return;
        }
        // The save comes after the name is settled and before the race in memory is replaced. If
        // it fails, the command stops and the current race stays open.
        if (!SaveRace())
            return;
        if (NewRace(fileName, false)) {
            RaceLifecycleViewsInUse().SetPageControlVisible(true);
            LoadRace();
        }
    }
    LOG_CATCH(unit, 2313)
}

void SaveRaceAsCommand(FileCommandViews& views)
{
    try {
        // The result is not tested, because Save comes here exactly when there is no current race,
        // and the command must still go on to ask for a name.
        SaveRace();
        // Yes also stands for the case where neither half is registered and no question is asked.
        YesNoCancel keep = YesNoCancel::Yes;
        if (eitherHalfRegistered()) {
            keep = views.AskYesNoCancel(KeepRegistrationQuestion());
            if (keep == YesNoCancel::Cancel)
                return;
        }
        QString fileName;
        for (;;) {
            fileName = views.SaveRaceFileName(QStringLiteral("Save As . ."), DataPath());
            if (fileName.isEmpty())
                return;
            if (!QFileInfo::exists(fileName))
                break;
            // No goes back to the dialog for another name instead of ending the command.
            if (Prompt().Confirm(QStringLiteral("File '") + fileName + QStringLiteral("' already exists") +
                                 QStringLiteral("\r\r") + QStringLiteral("Do you want to replace it ?")))
                break;
        }
        // The folder is asked about once the name is final. Unlike the question before it, a No
        // here ends the command instead of returning to the dialog.
        if (IsOneDriveFolder(QFileInfo(fileName).absolutePath()) &&
            !Prompt().Confirm(QStringLiteral("The folder selected for saving the file is a \"OneDrive\" "
                                             "folder.\r\rUsing a OneDrive folder can cause errors!!!\r\rContinue "
                                             "anyway?")))
            return;
        // Cancel has already returned, so keep is Yes or No here and only a No gives up the
        // registration.
        const bool keepRegistration = keep != YesNoCancel::No;
        if (SaveRaceAs(fileName, keepRegistration)) {
            SetRaceOpenMenuState();
            // Without the registration the upload timer must not go on as before, so the Live
            // Results tab is set up again; a kept registration changes nothing there.
            if (!keepRegistration)
                views.SetRT();
        }
    }
    LOG_CATCH(unit, 2472)
}

void OpenRaceCommand(FileCommandViews& views)
{
    try {
        if (refusedWhileTiming())
            return;
        QString fileName;
        for (;;) {
            fileName = views.OpenRaceFileName(QStringLiteral("Open"), DataPath());
            if (fileName.isEmpty())
                return;
            // A name without a file is reported and asked for again, so only an empty name, which
            // means the dialog was cancelled, leaves the loop early.
            if (QFileInfo::exists(fileName))
                break;
            Prompt().Error(QStringLiteral("File '") + fileName + QStringLiteral("' doesn't exist"));
        }
        // openChosenRace changes the current race and loads over the data in memory, so changes
        // not written by now would be lost. A failed save keeps the race open.
        if (!SaveRace())
            return;
        openChosenRace(fileName);
    }
    LOG_CATCH(unit, 2499)
}

void OpenVolaRaceCommand(FileCommandViews& views)
{
    try {
        if (refusedWhileTiming())
            return;
        int eventNumber = 0;
        // False covers a cancelled window as well as an event number below 1, so the number is
        // used only after true.
        if (!views.ChooseVolaEvent(eventNumber))
            return;
        if (!SaveRace())
            return;
        // The inner block logs failures of the change of race under its own number, apart from
        // those of choosing the event and saving.
        try {
            const QString fileName = VolaRaceFileName(Defaults().VolaPath, eventNumber);
            // The event number alone decides the file: the first opening of an event creates it,
            // and later ones find it and just make it current.
            if (QFileInfo::exists(fileName))
                Defaults().CurrentRace = fileName;
            else if (!NewRace(fileName, true))
                return;
            if (LoadRace()) {
                SaveDefaults();
                SetRaceOpenMenuState();
            }
        }
        LOG_CATCH(unit, 2534)
    }
    LOG_CATCH(unit, 2588)
}

namespace {

const QString copyRaceExtension = QStringLiteral("Tindrel");

// The two questions before a file is replaced; true only for Yes to both.
bool replaceConfirmed(const QString& target)
{
    const QString head = QStringLiteral("File already exists\r\r") + target + QStringLiteral("\r\r");
    // A No to the first question skips the second.
    return Prompt().Confirm(head + QStringLiteral("Replace?")) &&
           Prompt().Confirm(head + QStringLiteral("REPLACE?    ARE YOU SURE?    The overwritten data WILL BE LOST!"));
}

// Both names reach one existing file (links and case followed by the system).
bool sameExistingFile(const QString& a, const QString& b)
{
    // canonicalFilePath is empty for a file that does not exist. Without the isEmpty test two
    // missing files would compare as the same one.
    const QString realA = QFileInfo(a).canonicalFilePath();
    return !realA.isEmpty() && realA == QFileInfo(b).canonicalFilePath();
}

void showCopyFailed(const QString& source, const QString& target)
{
    Prompt().Error(QStringLiteral("Unable to copy the race file\r\r") + source + QStringLiteral("\r\rto\r\r") +
                   target + QStringLiteral("\r\rSee the error log for the reason."));
}

}  // namespace

// Writes a copy of the current race elsewhere and stays with the original: CurrentRace is not
// changed, so later saves do not go to the copy.
void CopyRaceToCommand()
{
    try {
        // The copy is made from the file on disk, so the data in memory has to be written first.
        if (!SaveRace())
            return;
        const QString source = Defaults().CurrentRace;
        // Goes into the dialog as the suggested name and comes back as the chosen path.
        QString target = QFileInfo(source).fileName();
        int filterIndex = 1;
        if (!Prompt().SaveFileName(QStringLiteral("Save Race File To"), DataPath(),
                                   {QStringLiteral("Race  (*.Tindrel)"), QStringLiteral("All Files  (*.*)")}, target,
                                   filterIndex) ||
            target.trimmed().isEmpty())
            return;
        // Only a name with no suffix gets one: "Cup" becomes "Cup.Tindrel", while "Cup.bak" stays.
        // Text after the last dot counts as a suffix, so "Cup.2" stays too.
        if (QFileInfo(target).suffix().isEmpty())
            target += QLatin1Char('.') + copyRaceExtension;
        // Tested with the suffix in place, because only then is the name final, and before the
        // replace questions, which would otherwise offer to overwrite the open race with itself.
        if (sameExistingFile(source, target)) {
            Prompt().Warning(QStringLiteral("The race is already saved in\r\r") + target +
                             QStringLiteral("\r\rNothing was copied."));
            return;
        }
        if (QFileInfo::exists(target) && !replaceConfirmed(target))
            return;
        if (!CopyFileLogged(source, target)) {
            showCopyFailed(source, target);
            return;
        }
        Prompt().Information(QStringLiteral("File Copied to\r\r") + target);
    }
    LOG_CATCH(unit, 8490)
}

// Brings a race file into the data folder under its own name and opens it from there, so later
// saves go to the copy and not to the source.
void CopyRaceFromCommand()
{
    try {
        // Both cases end without a message from this function. The save is tried first, so it has
        // already run when a showing timing screen ends the command.
        if (!SaveRace() || IsTimingScreenShowing())
            return;
        // Exists is asked first, so Showing is only called for a screen that has been made.
        if (TimingScreens().Exists(TimingScreen::XCTiming) && TimingScreens().Showing(TimingScreen::XCTiming))
            return;
        QString source;
        if (!Prompt().OpenFileName(QStringLiteral("Open RaceFile"), DataPath(),
                                   {QStringLiteral("Scoring File  (*.Tindrel)"), QStringLiteral("All Files  (*.*)")},
                                   source) ||
            source.trimmed().isEmpty())
            return;
        // Only the file name is taken over: "Cup.Tindrel" from any folder becomes "Cup.Tindrel" in
        // the data folder.
        const QString target = QDir(DataPath()).filePath(QFileInfo(source).fileName());
        // The chosen file is already the one in the data folder, so there is nothing to copy or
        // replace and it is simply opened.
        if (sameExistingFile(source, target)) {
            openChosenRace(target);
            return;
        }
        if (QFileInfo::exists(target) && !replaceConfirmed(target))
            return;
        if (!CopyFileLogged(source, target)) {
            showCopyFailed(source, target);
            return;
        }
        openChosenRace(target);
        // openChosenRace returns nothing, but after a failed load it puts the former name back.
        // The message is then left out if that name was another file.
        if (Defaults().CurrentRace == target)
            Prompt().Information(QStringLiteral("File has been Copied and Opened"));
    }
    LOG_CATCH(unit, 8491)
}

void ReopenRaceCommand(const QString& fileName, FileCommandViews& views)
{
    try {
        if (refusedWhileTiming())
            return;
        if (!SaveRace())
            return;
        // The menu was built earlier, and the file may have been moved or deleted since.
        if (!QFileInfo::exists(fileName)) {
            Prompt().Warning(fileName + QStringLiteral("\r\r") + QStringLiteral("File not found!"));
            return;
        }
        // Made only after the checks, so a refused command does not touch the timer. It lives to
        // the end of the try block and so covers the pause and the whole load.
        RTTimerPause paused(views);
        views.Pause(500);
        openChosenRace(fileName);
    }
    LOG_CATCH(unit, 13804)
}

// ---------------------------------------------------------------- the dialogs' listing

namespace {
// Sits between the file system model and the dialog's list and hides a single entry, the defaults
// file, so it cannot be picked there as a race.
class RaceFileDialogListing : public QSortFilterProxyModel {
public:
    explicit RaceFileDialogListing(QObject* parent) : QSortFilterProxyModel(parent) {}

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override
    {
        try {
            const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
            // FilePathRole belongs to QFileSystemModel, so this listing works only on top of that
            // model, which Qt's own file dialog provides.
            const QString path = index.data(QFileSystemModel::FilePathRole).toString();
            const QFileInfo defaults(DefaultsFileName());
            // The name first: most entries go no further.
            if (QFileInfo(path).fileName() != defaults.fileName())
                return true;
            // A file of the same name in another folder stays listed; only the defaults file
            // itself is dropped.
            return QFileInfo(path) != defaults;
        }
        // An exception must not travel into Qt's filtering. The entry then stays visible, so an
        // error here does not hide a race.
        LOG_CATCH(unit, 2500)
        return true;
    }
};
}  // namespace

QSortFilterProxyModel* NewRaceFileDialogListing(QObject* parent) { return new RaceFileDialogListing(parent); }

// ---------------------------------------------------------------- the program's views

namespace {
class QtFileCommandViews : public FileCommandViews {
public:
    QString NewRaceFileName(const QString& title, const QString& folder) override
    {
        // A save dialog, because the name must not exist yet; the command
        // checks that itself.
        return RunDialog(title, folder, QFileDialog::AcceptSave);
    }
    QString OpenRaceFileName(const QString& title, const QString& folder) override
    {
        return RunDialog(title, folder, QFileDialog::AcceptOpen);
    }
    QString SaveRaceFileName(const QString& title, const QString& folder) override
    {
        return RunDialog(title, folder, QFileDialog::AcceptSave);
    }
    YesNoCancel AskYesNoCancel(const QString& text) override
    {
        QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), PromptDisplayText(text),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // A text with angle brackets, such as a file name, could otherwise be taken for rich text.
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Yes);
        switch (box.exec()) {
        case QMessageBox::Yes: return YesNoCancel::Yes;
        case QMessageBox::No: return YesNoCancel::No;
        // Escape and closing the box also arrive here, so leaving without an answer counts as
        // Cancel.
        default: return YesNoCancel::Cancel;
        }
    }
    // The Vola event window, modal.
    bool ChooseVolaEvent(int& eventNumber) override
    {
        TVolaOpenForm* form = VolaOpenForm();
        if (!form || form->exec() != QDialog::Accepted)
            return false;
        eventNumber = form->VolaRaceNumber;
        // eventNumber is already overwritten when a number below 1 is refused, so the caller has
        // to go by the result.
        return eventNumber >= 1;
    }
    // The Live Results tab of the main window and its upload timer.
    void SetRT() override
    {
        if (TMainForm* form = MainForm())
            form->SetRT();
    }
    void StopRTTimer() override
    {
        if (TMainForm* form = MainForm(); form && form->RTTimer)
            form->RTTimer->stop();
    }
    // The timer runs again exactly while the half is registered.
    void StartRTTimer() override { SetRT(); }
    // Blocks the calling thread. When that is the window's thread, it neither repaints nor handles
    // input until the time is over.
    void Pause(int milliseconds) override { QThread::msleep(static_cast<unsigned long>(milliseconds)); }

private:
    // The three file name questions differ only in the mode. An empty result means that nothing
    // was chosen, which the commands take as the signal to stop.
    static QString RunDialog(const QString& title, const QString& folder, QFileDialog::AcceptMode mode)
    {
        QFileDialog dialog(nullptr, title, folder, RaceFileDialogFilter);
        dialog.setAcceptMode(mode);
        // Open accepts only a file that exists; saving must also accept a name that does not exist
        // yet.
        dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // The commands ask about an existing file themselves, each in its own way, so the dialog's
        // question would come on top of theirs.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        // mid(1) drops the leading dot of the extension. Qt adds the suffix only to a name typed
        // without one.
        dialog.setDefaultSuffix(RaceFileExtension.mid(1));
        // Qt's own dialog, the one whose listing can leave the defaults
        // file out.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        // The dialog becomes the parent of the listing and deletes it. A native dialog would
        // ignore the proxy model, so this depends on the option set above.
        dialog.setProxyModel(NewRaceFileDialogListing(&dialog));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    }
};
}  // namespace

FileCommandViews& ProgramFileCommandViews()
{
    // Made at the first call and kept until the program ends, so the returned reference stays
    // valid. It has no data of its own, so all callers can share it.
    static QtFileCommandViews views;
    return views;
}

// ---------------------------------------------------------------- the main window's File menu

QMenu* TMainForm::CreateFileMenu()
{
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&File"));
    menu->setObjectName(QStringLiteral("File1"));
    // The object name repeats the member's name, so an item can be found by it whatever its
    // caption says.
    const auto item = [menu](const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    New1 = item("New1", QStringLiteral("&New Race"));
    Open1 = item("Open1", QStringLiteral("&Open Race"));
    OpenVolaFile1 = item("OpenVolaFile1", QStringLiteral("Open &Vola Race"));
    Save1 = item("Save1", QStringLiteral("Sa&ve"));
    SaveAs1 = item("SaveAs1", QStringLiteral("Save &As"));
    QMenu* copyRaceMenu = new QMenu(QStringLiteral("Copy Race"), menu);
    copyRaceMenu->setObjectName(QStringLiteral("CopyRaceMenu"));
    CopyRace1 = menu->addMenu(copyRaceMenu);
    CopyRace1->setObjectName(QStringLiteral("CopyRace1"));
    Tospecify1 = copyRaceMenu->addAction(QStringLiteral("To... (specify)"));
    Tospecify1->setObjectName(QStringLiteral("Tospecify1"));
    Fromspecify1 = copyRaceMenu->addAction(QStringLiteral("From... (specify)"));
    Fromspecify1->setObjectName(QStringLiteral("Fromspecify1"));
    EmailRaceFile1 = item("EmailRaceFile1", QStringLiteral("Email Race File"));
    menu->addSeparator();
    ChangeSex1 = item("ChangeSex1", QStringLiteral("Change &Gender"));
    SwapGender1 = item("SwapGender1", QStringLiteral("Swap all data with the other Gender"));
    menu->addSeparator();
    QMenu* importMenu = new QMenu(QStringLiteral("&Import"), menu);
    importMenu->setObjectName(QStringLiteral("ImportMenu"));
    // addMenu returns the action that opens the sub-menu. Import1 is that action, so disabling it
    // closes off all the import items at once.
    Import1 = menu->addMenu(importMenu);
    Import1->setObjectName(QStringLiteral("Import1"));
    const auto importItem = [importMenu](const char* name, const QString& caption) {
        QAction* a = importMenu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    ImportCustom1 = importItem("ImportCustom1", QStringLiteral("&Import from any Comma or Tab separated file"));
    RegistrationfilefromUSSA1 =
        importItem("RegistrationfilefromUSSA1", QStringLiteral("&Registration file from USSA (Nor-Am+)"));
    CompImportclickfordetails1 =
        importItem("CompImportclickfordetails1", QStringLiteral("&Comp Import  (click for details)"));
    CompImport2 = importItem("CompImport2", QStringLiteral("Comp Import &2 (click for details - name separated)"));
    Export1 = item("Export1", QStringLiteral("&Export"));
    // This has to stay the last separator of the menu, because ApplyRecentRacesToMenu puts the
    // recent races directly above it.
    menu->addSeparator();
    Exit1 = item("Exit1", QStringLiteral("E&xit"));

    Open1->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    Save1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+S")));
    // Ctrl+S changes the gender here and does not save, which is why Save has Ctrl+Alt+S. Qt
    // treats one shortcut on two active items as ambiguous and triggers neither.
    ChangeSex1->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));

    connect(New1, &QAction::triggered, this, &TMainForm::New1Click);
    connect(Open1, &QAction::triggered, this, &TMainForm::Open1Click);
    connect(OpenVolaFile1, &QAction::triggered, this, &TMainForm::OpenVolaFile1Click);
    connect(Save1, &QAction::triggered, this, &TMainForm::Save1Click);
    connect(SaveAs1, &QAction::triggered, this, &TMainForm::SaveAs1Click);
    connect(ChangeSex1, &QAction::triggered, this, &TMainForm::ChangeSex1Click);
    connect(SwapGender1, &QAction::triggered, this, &TMainForm::SwapCompetitorstotheotherSex1Click);
    connect(Exit1, &QAction::triggered, this, &TMainForm::Exit1Click);
    connect(Tospecify1, &QAction::triggered, this, &TMainForm::Tospecify1Click);
    connect(Fromspecify1, &QAction::triggered, this, &TMainForm::Fromspecify1Click);
    connect(EmailRaceFile1, &QAction::triggered, this, &TMainForm::EMailRaceFile1Click);
    connect(Export1, &QAction::triggered, this, &TMainForm::Export1Click);
    connect(ImportCustom1, &QAction::triggered, this, &TMainForm::ImportCustomClick);
    connect(RegistrationfilefromUSSA1, &QAction::triggered, this, &TMainForm::RegistrationfilefromUSSA1Click);
    connect(CompImportclickfordetails1, &QAction::triggered, this, &TMainForm::CompImportclickfordetails1Click);
    connect(CompImport2, &QAction::triggered, this, &TMainForm::CompImport2Click);

    // Until a race is open.
    for (QAction* a : {Save1, SaveAs1, ChangeSex1, SwapGender1, Import1, Export1})
        a->setEnabled(false);

    // The recent races follow every change of the list, however it comes.
    const QPointer<TMainForm> form(this);
    // The hook is stored outside the window and may be called after it is gone; the QPointer is
    // null by then and the call does nothing. Its argument is unused because BuildRecentRacesMenu
    // reads Defaults() itself.
    DefaultsFileHooks().BuildRecentRacesMenu = [form](const DefaultsType&) {
        if (form)
            form->BuildRecentRacesMenu();
    };
    // This handler captures nothing of the window, so it needs no such guard.
    SetRaceFileOpenedHandler([](const QString& fileName) { AddRecentRace(Defaults(), fileName); });
    return menu;
}

void TMainForm::SetRaceMenuItemsEnabled(bool enabled)
{
    // The same six items that CreateFileMenu starts disabled; a change to one list belongs in the
    // other. Actions that are still null are passed over.
    for (QAction* a : {Save1, SaveAs1, ChangeSex1, SwapGender1, Import1, Export1})
        if (a)
            a->setEnabled(enabled);
}

namespace {
FileCommandViews& viewsOf(const TMainForm& form)
{
    // Views set on the form take precedence over the program's dialogs, so the commands can run
    // with other answers.
    return form.FileCommandViewsInUse ? *form.FileCommandViewsInUse : ProgramFileCommandViews();
}
}  // namespace

// Each command that saves the race or opens another one first stores the
// field being typed into: a menu or a shortcut does not leave it.
void TMainForm::New1Click()
{
    StoreFocusedField();
    NewRaceCommand(viewsOf(*this));
}
void TMainForm::Open1Click()
{
    StoreFocusedField();
    OpenRaceCommand(viewsOf(*this));
}
void TMainForm::OpenVolaFile1Click()
{
    StoreFocusedField();
    OpenVolaRaceCommand(viewsOf(*this));
}
void TMainForm::Save1Click()
{
    StoreFocusedField();
    SaveRaceCommand(viewsOf(*this));
}
void TMainForm::SaveAs1Click()
{
    StoreFocusedField();
    SaveRaceAsCommand(viewsOf(*this));
}
void TMainForm::Reopen1Click(const QString& fileName)
{
    StoreFocusedField();
    ReopenRaceCommand(fileName, viewsOf(*this));
}
// Takes the same path as a click on the status bar, so both ways of changing the gender behave
// alike.
void TMainForm::ChangeSex1Click() { StatusBar1Click(); }
void TMainForm::Tospecify1Click()
{
    StoreFocusedField();
    CopyRaceToCommand();
}
void TMainForm::Fromspecify1Click()
{
    StoreFocusedField();
    CopyRaceFromCommand();
}
void TMainForm::EMailRaceFile1Click()
{
    // No command with its own handler stands behind this click, so exceptions are logged here.
    try {
        StoreFocusedField();
        if (TEmailRaceFileForm* form = EmailRaceFileForm())
            ShowModal(*form);
    }
    LOG_CATCH(unit, 8492)
}

void TMainForm::BuildRecentRacesMenu()
{
    try {
        const QString current = Defaults().CurrentRace;
        // The result decides whether entry 1 of the recent list is passed over. If the current
        // file is gone, the list starts at entry 1 instead.
        const bool currentExists = !current.isEmpty() && QFileInfo::exists(current);
        const QPointer<TMainForm> form(this);
        // File1 must already point to the menu when this runs. The items keep the lambda, which is
        // why it holds a QPointer and not the bare window.
        ApplyRecentRacesToMenu(*File1, RecentRaceItems(Defaults(), currentExists), [form](const QString& fileName) {
            if (form)
                form->Reopen1Click(fileName);
        });
    }
    LOG_CATCH("DORODaz", 3277)
}
