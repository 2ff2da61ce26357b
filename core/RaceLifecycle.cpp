/*
 * Moves the program's race between memory and disk: it clears, creates, loads, saves and backs it
 * up, and switches the current half. A new race or a save under another name is first written from
 * a separate record, and only when the file is stored do the race in memory and
 * Defaults().CurrentRace follow. Loading starts from that name and puts the last good one back on
 * failure. Save and backup moments and the backup stamp are shared in one state object, and the
 * window is reached through a replaceable view that falls back to a silent one. SaveRace,
 * SaveRaceAs and NewRace refuse to run while a race is loading or a race file is busy.
 */
#include "core/RaceLifecycle.h"

#include <QDate>
#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "core/ChangeQueue.h"
#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/CoreHooks.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DelphiDateTime.h"
#include "core/ErrorLog.h"
#include "core/Paths.h"
#include "core/Prompt.h"
#include "core/RaceContext.h"
#include "core/RaceFileReader.h"
#include "core/RaceFileSafety.h"
#include "core/RaceFileState.h"
#include "core/RaceFileWriter.h"
#include "core/RaceLogs.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/ReportGraphics.h"
#include "core/TextHelpers.h"

namespace {

const QString unit = QStringLiteral("DORODaz");

using SteadyClock = std::chrono::steady_clock;

// A moment as both clocks see it: the date-time for people, the steady
// instant for the interval timers.
struct Moment {
    double DateTime = 0;
    SteadyClock::time_point Tick{};
    static Moment Now() { return Moment{NowDelphi(), SteadyClock::now()}; }
};

// Taken on first use, not during static initialisation (the date-time needs
// the calendar of another unit).
struct LifecycleState {
    Moment LastSave = Moment::Now();
    // Copied from LastSave, so both timers start at the same moment. Members are initialised in
    // the order they are declared, so LastSave must stay above this one.
    Moment LastBackup = LastSave;
    // The change stamp at the last completed backup. BackupRace does nothing while it equals
    // LastChangeStamp().
    int64_t BackupChangeStamp = 0;
    int JudgeScoreMode = 5;
    QStringList RaceValueList;
};

// Created by the first call, so until a save or backup has been tried the "last" times are those
// of the first use.
LifecycleState& state()
{
    static LifecycleState s;
    return s;
}

// True while ChangeSex runs. It is not part of LifecycleState, so ResetRaceLifecycle clears it
// separately.
bool changingGender = false;

RaceLifecycleViews silentViews;
// Not owned. Null selects silentViews, so callers never have to test for a missing window.
RaceLifecycleViews* views = nullptr;

// Measured on the steady clock, so setting the computer's time does not shorten or stretch an
// interval. Part milliseconds are cut off.
int64_t MillisecondsSince(SteadyClock::time_point tick)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - tick).count();
}

// Clears the first status panel on every way out.
class StatusTextGuard {
public:
    explicit StatusTextGuard(const QString& text) { RaceLifecycleViewsInUse().SetStatusText(text); }
    // The panel is emptied, not put back to an earlier text. The fault is caught here because an
    // exception leaving a destructor ends the program.
    ~StatusTextGuard()
    {
        try {
            RaceLifecycleViewsInUse().SetStatusText(QString());
        }
        LOG_CATCH(unit, 8002)
    }
    StatusTextGuard(const StatusTextGuard&) = delete;
    StatusTextGuard& operator=(const StatusTextGuard&) = delete;
};

// Builds the record in the pipe form of the line writer, section name first: sex 2 gives
// "CurrentSex|<CurrentSex>2</CurrentSex>".
QString CurrentSexRecord(int sex)
{
    return QStringLiteral("CurrentSex|<CurrentSex>") + QString::number(sex) + QStringLiteral("</CurrentSex>");
}

// The name a race of an older version continues under: the name without its
// last four characters and the race-file extension. When a file of that name
// exists already, the first free "Name (n).Tindrel" from n = 2 on, so no race
// file is ever replaced by the conversion.
QString ConvertedRaceFileName(const QString& oldName, QString& takenName)
{
    // "Cup.xml" gives the base "Cup" and the wanted name "Cup.Tindrel". If that exists, "Cup
    // (2).Tindrel" is tried next.
    const QString base = oldName.left(oldName.size() - 4);
    const QString wanted = base + RaceFileExtension;
    takenName.clear();
    if (!QFileInfo::exists(wanted))
        return wanted;
    // Filled only when the wanted name is in use. LoadRace takes a non-empty text as the sign to
    // mention that file in its notice.
    takenName = wanted;
    for (int n = 2; n < 100000; ++n) {
        const QString candidate = base + QStringLiteral(" (%1)").arg(n) + RaceFileExtension;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    // Thrown before LoadRace has read anything, so the race in memory is still the old one.
    throw EWriteError(QStringLiteral("No free race file name for ") + wanted);
}

}  // namespace

// ---------------------------------------------------------------- window seam

RaceLifecycleViews& RaceLifecycleViewsInUse() { return views ? *views : silentViews; }
// The object stays the caller's and must outlive its use here. Null brings the silent views back.
void SetRaceLifecycleViews(RaceLifecycleViews* v) { views = v; }

// ---------------------------------------------------------------- state

double LastSaveTime() { return state().LastSave.DateTime; }
std::chrono::steady_clock::time_point LastSaveTick() { return state().LastSave.Tick; }
int64_t MillisecondsSinceLastSave() { return MillisecondsSince(state().LastSave.Tick); }

double LastBackupTime() { return state().LastBackup.DateTime; }
std::chrono::steady_clock::time_point LastBackupTick() { return state().LastBackup.Tick; }
int64_t MillisecondsSinceLastBackup() { return MillisecondsSince(state().LastBackup.Tick); }

int64_t BackupChangeStamp() { return state().BackupChangeStamp; }
void SetBackupChangeStamp(int64_t stamp) { state().BackupChangeStamp = stamp; }

int JudgeScoreMode() { return state().JudgeScoreMode; }
void SetJudgeScoreMode(int mode) { state().JudgeScoreMode = mode; }

QStringList& RaceValueList() { return state().RaceValueList; }

bool ChangingGender() { return changingGender; }

void ResetRaceLifecycle()
{
    // A fresh state takes the present moment, so both interval timers start again from zero and
    // the backup stamp returns to 0.
    state() = LifecycleState{};
    changingGender = false;
    views = nullptr;
}

// ---------------------------------------------------------------- the race and its file

void ClearRace()
{
    try {
        // Works in place on memory only. Defaults().CurrentRace keeps its name, so a SaveRace
        // after this writes the emptied race to that file.
        BumpRaceContextVersion();
        RaceType& race = Race();
        ClearSex(race.Sexes[1]);
        ClearSex(race.Sexes[2]);
        ClearTimingLog();
        RawDataList().clear();
        ClearKeyPadLog();
        race.CurrentSex = 1;
        SetGraphicsToDefault(race.ReportGraphics);
        // The clear record is queued before the sex record, in the order in which the race itself
        // was changed.
        UpdateChangeQueue(QStringLiteral("ClearRace"), QStringLiteral("ClearRace"));
        UpdateChangeQueue(QStringLiteral("CurrentSex"), CurrentSexRecord(1));
    }
    LOG_CATCH(unit, 8010)
}

namespace {
// The Vola link's snapshot of a race just loaded or created.
void tellVolaLinkRaceOpened()
{
    // Decided by Defaults().CurrentRace, so callers must have set the new name before they come
    // here.
    if (!IsVolaEventRace())
        return;
    // Caught here, so a fault in the link is logged but does not turn an opened race into a failed
    // one.
    try {
        RaceLifecycleViewsInUse().VolaRaceOpened();
    }
    LOG_CATCH(unit, 8582)
}
}  // namespace

bool SaveRace()
{
    try {
        if (LoadingRace() || RaceFileBusy())
            return false;
        // Set before the outcome is known: a failed write or a missing file name also restarts the
        // interval. A refused call leaves it alone.
        state().LastSave = Moment::Now();
        const QString fileName = Defaults().CurrentRace;
        // Without a file name there is nothing to store, and that counts as success.
        if (fileName.isEmpty())
            return true;
        StatusTextGuard status(QStringLiteral("Saving Race"));
        const bool saved = SaveCurrentRace(fileName, true);
        if (saved) {
            // Only a file that was really stored becomes the name LoadRace falls back to.
            SetLastGoodRaceFile(fileName);
            // The write-back is picked by the file name alone; whether the
            // event database really is the one the race came from is for the
            // Vola link to check.
            if (IsVolaEventRace()) {
                // The race file is already on disk, so a fault in the write-back is logged and the
                // result stays true.
                try {
                    RaceLifecycleViewsInUse().Vola2SaveTimes();
                }
                LOG_CATCH(unit, 8020)
            }
        }
        return saved;
    }
    LOG_CATCH(unit, 8021)
    return false;
}

bool SaveRaceAs(const QString& fileName, bool keepRegistration)
{
    try {
        if (LoadingRace() || RaceFileBusy())
            return false;
        // The registration is removed from a copy, so a failed write leaves the race in memory
        // with its RTRaceID and RTRaceKey.
        auto copy = std::make_unique<RaceType>(Race());
        if (!keepRegistration) {
            for (int s = 1; s <= 2; ++s) {
                copy->Sexes[s].NonComp.RTData.RTRaceID = 0;
                copy->Sexes[s].NonComp.RTData.RTRaceKey.clear();
            }
        }
        if (!SaveRaceFile(fileName, *copy, true))
            return false;
        // The second full race is no longer needed and is released before the rest of the work.
        copy.reset();

        BumpRaceContextVersion();
        // The race in memory takes only what the new file left out; anything
        // else it holds stays as it is.
        if (!keepRegistration) {
            for (int s = 1; s <= 2; ++s) {
                Race().Sexes[s].NonComp.RTData.RTRaceID = 0;
                Race().Sexes[s].NonComp.RTData.RTRaceKey.clear();
            }
        }
        // From here on SaveRace writes to the new file. This must not come before the file is
        // stored, or a failure would leave the program on a name that holds no race.
        Defaults().CurrentRace = fileName;
        SetLastGoodRaceFile(fileName);
        state().LastSave = Moment::Now();
        // The new file is already in use, so a fault in the notification is only logged.
        try {
            NotifyRaceFileOpened(fileName);
        }
        LOG_CATCH(unit, 8030)
        SaveDefaults();
        RaceLifecycleViewsInUse().SetMainWindowTitle();
        return true;
    }
    LOG_CATCH(unit, 8031)
    return false;
}

void InitNewRaceHalves(RaceType& race)
{
    try {
        const DefaultsType& defaults = Defaults();
        // Dates are counted in days, so adding 1 gives tomorrow.
        const double tomorrow = DateToDelphi(QDate::currentDate()) + 1;
        for (int s = 1; s <= 2; ++s) {
            NonCompType& nonComp = race.Sexes[s].NonComp;
            nonComp.Header = defaults.Header;
            // This and the next two values replace what the default header brought, so they must
            // follow its copy.
            nonComp.Header.RaceDate = tomorrow;
            nonComp.Header.NumInTopSeed = 30;
            nonComp.Header.NumToReverse = 30;
            nonComp.Officials = defaults.Officials;
            for (int r = 1; r <= 3; ++r) {
                nonComp.RunData[r] = defaults.RunData[r];
                // A time is a fraction of a day: 5.0 / 24.0 is about 0.2083, five in the morning.
                // With whole numbers the division would give 0, midnight.
                nonComp.RunData[r].StartTime = 5.0 / 24.0;
            }
            // The writer leaves a zero out and the reader gives a missing
            // alpine combined value its standard one: the new half holds
            // from the start what its file reads back as, so the race does
            // not change by being saved and opened again.
            nonComp.FFactors = defaults.FFactors;
            FillMissingAlpineCombinedFactors(nonComp.FFactors);
        }
        race.ReportGraphics = defaults.ReportGraphics;
    }
    LOG_CATCH(unit, 8040)
}

bool NewRace(const QString& fileName, bool fisRace)
{
    try {
        if (LoadingRace() || RaceFileBusy())
            return false;
        // The new race is built and stored beside the current one, so a failed save leaves the
        // open race untouched.
        auto fresh = std::make_unique<RaceType>();
        fresh->CurrentSex = 1;
        InitNewRaceHalves(*fresh);
        if (fisRace) {
            // Set after InitNewRaceHalves, which copies the default header over whatever level was
            // there. "F" is one of the letters IsFISLevelRace accepts.
            fresh->Sexes[1].NonComp.Header.RaceLevel = QLatin1Char('F');
            fresh->Sexes[2].NonComp.Header.RaceLevel = QLatin1Char('F');
        }
        // Saved without logs, because those in memory still belong to the old race. They are
        // cleared only after the swap below.
        if (!SaveRaceFile(fileName, *fresh, false))
            return false;

        BumpRaceContextVersion();
        Race() = std::move(*fresh);
        fresh.reset();
        ClearTimingLog();
        ClearKeyPadLog();
        RawDataList().clear();
        UpdateChangeQueue(QStringLiteral("ClearRace"), QStringLiteral("ClearRace"));
        Defaults().CurrentRace = fileName;
        SetLastGoodRaceFile(fileName);
        state().LastSave = Moment::Now();
        SaveDefaults();
        // Comes after CurrentRace is set, since the link is told only when that name is an event
        // name.
        tellVolaLinkRaceOpened();
        return true;
    }
    LOG_CATCH(unit, 8050)
    return false;
}

void BackupRace()
{
    try {
        // Taken on every call, even when no backup follows, so the backup interval counts from the
        // last attempt.
        state().LastBackup = Moment::Now();
        const QString fileName = Defaults().CurrentRace;
        // The order matters: the save runs only when there is a file name and something has
        // changed since the last backup. It must succeed first, because the backup is made from
        // the file on disk. With both stamps at 41 the routine returns without saving.
        if (fileName.isEmpty() || LastChangeStamp() == state().BackupChangeStamp || !SaveRace())
            return;
        try {
            BackupRaceFile(fileName, JoinPath(DataPath(), QStringLiteral("Backups")), Defaults().Options.BackupsToKeep);
            // Moved on only after the backup is complete, so a failed one is tried again on the
            // next call even if the race has not changed.
            state().BackupChangeStamp = LastChangeStamp();
        } catch (const std::exception& e) {
            LogError(unit, 8060, ExceptionClassName(e), &e);
            Prompt().Error(QStringLiteral("Unable to complete race backup.\r\r") + ExceptionMessage(e));
        }
    }
    LOG_CATCH(unit, 8061)
}

bool LoadRace()
{
    try {
        // Holds the loading flag for the whole routine, so a save or a new race started meanwhile
        // returns false and cannot store a half-read race.
        RaceFileFlagGuard loading(SetLoadingRace);
        RaceLifecycleViews& window = RaceLifecycleViewsInUse();
        DefaultsType& defaults = Defaults();
        // Having no current race is a valid state, not a failure: the pages and race menu items
        // are switched off and the result is true.
        if (defaults.CurrentRace.isEmpty()) {
            window.SetPageControlVisible(false);
            window.SetRaceMenuItemsEnabled(false);
            return true;
        }
        window.SetPageControlVisible(true);
        window.SetRaceMenuItemsEnabled(true);
        bool loaded = false;
        try {
            // Cleared on every way out, so a failed load leaves no
            // "Loading Race" behind.
            StatusTextGuard status(QStringLiteral("Loading Race"));
            // A copy, because CurrentRace takes the new name below while the notice still has to
            // show the old one.
            const QString fileName = defaults.CurrentRace;
            if (!QFileInfo::exists(fileName)) {
                Prompt().Error(QStringLiteral("Unable to find race file:\r\r") + fileName +
                               QStringLiteral("\r\rYour current race has not been changed."));
            } else if (fileName.right(3).compare(QLatin1String("XML"), Qt::CaseInsensitive) == 0) {
                // The new name is settled before the race is read, so a
                // failure leaves the race in memory as it was.
                QString taken;
                const QString newName = ConvertedRaceFileName(fileName, taken);
                if (LoadRaceFile(fileName)) {
                    // Only the name changes here and no file is written; the file in the new
                    // format appears with the next save.
                    defaults.CurrentRace = newName;
                    QString notice = fileName +
                                     QStringLiteral(
                                         "\r\rThe file being loaded is in the .xml format used by older "
                                         "versions of this software.\rThe race will be saved in the new "
                                         ".Tindrel format with the name:\r\r") +
                                     newName;
                    if (!taken.isEmpty())
                        notice += QStringLiteral("\r\rA race file named ") + taken +
                                  QStringLiteral(" exists already and is left as it is.");
                    Prompt().Information(notice);
                    SaveDefaults();
                    loaded = true;
                }
            } else {
                loaded = LoadRaceFile(fileName);
            }

            if (loaded) {
                RaceType& race = Race();
                // The value comes from the file and selects one of the halves 1 and 2, so it is
                // put right before CurrentHalf is used.
                if (race.CurrentSex != 1 && race.CurrentSex != 2)
                    race.CurrentSex = 1;
                ReloadPointsLists();
                RefreshMainWindow(CurrentHalf());
                window.SetupMainWindowForRaceType();
                ShowCompetitorCount();
                tellVolaLinkRaceOpened();
            }
        } catch (...) {
            // Puts the last good name back, then passes the fault on to the outer handler, which
            // logs it and returns false.
            defaults.CurrentRace = LastGoodRaceFile();
            throw;
        }
        // The same step for a load that failed without an exception, such as a missing file, so
        // that later saves go to the last good file.
        if (!loaded)
            defaults.CurrentRace = LastGoodRaceFile();
        return loaded;
    }
    LOG_CATCH(unit, 8070)
    return false;
}

void ChangeSex()
{
    // A second switch, started from a window message handled while the
    // first one waits, is refused.
    if (changingGender)
        return;
    try {
        // Set only after the test above, and cleared on every way out, including the early returns
        // below.
        RaceFileFlagGuard switching([](bool on) { changingGender = on; });
        RaceLifecycleViews& window = RaceLifecycleViewsInUse();
        if (IsSexChangeBlocked()) {
            Prompt().Warning(QStringLiteral("Sorry, Can't change sex while timing screen is enabled"));
            BringTimingScreenToFront();
            return;
        }
        if (Defaults().CurrentRace.isEmpty())
            return;

        window.SelectFirstCompetitorRow();
        window.SetPageControlVisible(false);
        window.SetMainPanelVisible(false);
        window.ShowWaitingPanel(QStringLiteral("changing sex, please wait...."));
        // Whatever happens, the main window comes back.
        struct PanelsBack {
            RaceLifecycleViews& window;
            bool shown = false;
            void Show()
            {
                // Set before the window calls: if one of them throws, the destructor does not run
                // them a second time.
                shown = true;
                window.HideWaitingPanel();
                window.SetMainPanelVisible(true);
                window.SetPageControlVisible(true);
            }
            // Acts only when the switch was left by an exception before Show was called. Its own
            // fault must not leave the destructor.
            ~PanelsBack()
            {
                try {
                    if (!shown)
                        Show();
                }
                LOG_CATCH(unit, 8080)
            }
        } panelsBack{window};

        // Window messages are handled here and once more below, and these are the points where a
        // second ChangeSex can arrive and be refused.
        window.ProcessPendingMessages();
        BumpRaceContextVersion();
        // Switched before the record is built and the lists are reloaded, since these work from
        // the new value: from 1 the record carries 2.
        Race().CurrentSex = OtherSex();
        UpdateChangeQueue(QStringLiteral("CurrentSex"), CurrentSexRecord(Race().CurrentSex));
        ReloadPointsLists();
        RefreshMainWindow(CurrentHalf());
        window.SetMainWindowTitle();
        ShowCompetitorCount();
        window.SetStatusText(QString());
        MainWindowViewsInUse().RefreshCompetitorGrid();
        window.SetupMainWindowForRaceType();
        window.ProcessPendingMessages();
        // Brings the panels back before the socket call, so they do not wait for it. The
        // destructor then has nothing left to do.
        panelsBack.Show();
        window.FISSocket2Create();
    }
    LOG_CATCH(unit, 8081)
}

QString SexTitle()
{
    try {
        const RaceType& race = Race();
        // Tested before the value is used as an index. Anything but 1 or 2 gives an empty title.
        if (race.CurrentSex != 1 && race.CurrentSex != 2)
            return QString();
        // Masters comes first, so such a race has the same title in both halves.
        if (race.Sexes[race.CurrentSex].NonComp.Header.Masters)
            return QStringLiteral("MASTERS");
        return race.CurrentSex == 1 ? QStringLiteral("MEN") : QStringLiteral("WOMEN");
    }
    LOG_CATCH(unit, 8090)
    return QString();
}

// Any value other than 1 gives 1, so the result is a valid half even when CurrentSex is not.
int OtherSex() { return Race().CurrentSex == 1 ? 2 : 1; }

bool IsVolaEventRaceName(const QString& fileName)
{
    try {
        // The file name itself, whichever separator the path was written with.
        const qsizetype slash =
            std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
        if (slash < 0)
            return false;
        const QString name = fileName.mid(slash + 1);
        // "Event" and three characters make 8, so the extension must start at position 8:
        // "Event012.Tindrel" passes, while "Event12.Tindrel" has it at 7 and fails. Upper and
        // lower case must match.
        if (name.indexOf(RaceFileExtension) != 8 || !name.startsWith(QLatin1String("Event")))
            return false;
        // The three characters after "Event" are the number: "012" gives 12 and passes, "000"
        // gives 0 and does not.
        return StrToInt64Safe(name.mid(5, 3)) > 0;
    }
    LOG_CATCH(unit, 8100)
    return false;
}

bool IsVolaEventRace() { return IsVolaEventRaceName(Defaults().CurrentRace); }
