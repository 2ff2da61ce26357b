/*
 * Runs one timing screen: timer impulses become starts, finishes and net times of competitors in
 * the current run. Tick polls the queue, Dispatch sends the impulses to a receiver by channel, and
 * the receivers change the stored run, then the session's lists, then scoreboard, printer, live
 * feeds and log. Show must come first, with RunNumber set, because it resets this state and the
 * reading position; Close stops the poll and stores the forerunners. OnCourse is a packed queue of
 * four places whose first entry gets the next finish impulse. Lists hold bibs as displayed, while
 * StartBibKeep holds the code used to find the competitor.
 */
#include "timing/screens/logic/TimingSession.h"

#include <algorithm>
#include <limits>

#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/CoreHooks.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/RaceLifecycle.h"
#include "core/RaceLogs.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/RunRecords.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "core/UndoStacks.h"
#include "scoring/AuditLines.h"
#include "scoring/LiveResultQueue.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"
#include "timing/devices/input/LanUsbTimerTypes.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"
#include "timing/devices/output/ScoreboardCallers.h"
#include "timing/screens/logic/ScreenOutputTexts.h"
#include "timing/screens/logic/MinimumTimeText.h"
#include "timing/screens/logic/ScreenBasics.h"
#include "timing/screens/logic/ScreenScoreboard.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

TimingScreen ScreenOf(ScreenKind kind)
{
    return kind == ScreenKind::ThreeRun ? TimingScreen::ThreeRun : TimingScreen::SingleCourse;
}

// One registered session per screen kind, index 1 for three-run and 0 for the single-course
// screen. The pointers do not own their sessions; the destructor of a session clears its own entry
// so that no dangling pointer stays behind.
TimingSession* activeSessions[2] = {nullptr, nullptr};

int KindIndex(ScreenKind kind) { return kind == ScreenKind::ThreeRun ? 1 : 0; }


// Milliseconds between two times of day, clamped to the Integer range.
int32_t ElapsedMs(int64_t fromMicro, int64_t toMicro)
{
    // Integer division drops the part below a millisecond, toward zero: a difference of 1,999
    // microseconds gives 1 ms. If toMicro lies before fromMicro the result is negative or 0, so
    // callers check the order themselves.
    const int64_t ms = (toMicro - fromMicro) / 1000;
    // The clamp has to come before the cast, since a 64-bit value outside the 32-bit range would
    // not keep its meaning when narrowed.
    return static_cast<int32_t>(
        std::clamp<int64_t>(ms, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}


}  // namespace

// ---------------------------------------------------------------- the session's place

TimingSession* ActiveTimingSession(ScreenKind kind) { return activeSessions[KindIndex(kind)]; }

void SetActiveTimingSession(ScreenKind kind, TimingSession* session) { activeSessions[KindIndex(kind)] = session; }

TimingSession::TimingSession(ScreenKind kind) { Flavour.Kind = kind; }

// Both registrations are undone only if they still point here. If another session has since taken
// the place for the same screen, it keeps it.
TimingSession::~TimingSession()
{
    const TimingScreen screen = ScreenOf(Flavour.Kind);
    if (SpeedTrapReceiverOf(screen) == this)
        SetSpeedTrapReceiver(screen, nullptr);
    if (ActiveTimingSession(Flavour.Kind) == this)
        SetActiveTimingSession(Flavour.Kind, nullptr);
}

// ---------------------------------------------------------------- helpers

SexType& TimingSession::Half() const { return CurrentHalf(); }

// Gives direct write access to the stored run, even from const methods, because the data belongs
// to the current half of the race and not to the session. Neither slot nor RunNumber is checked
// here, so take the slot from a successful lookup.
TimeType& TimingSession::RunOf(int slot) const { return Half().Comps[slot].Time[RunNumber]; }

QString TimingSession::PaddedBib(const QString& shownBib) const
{
    return QStringLiteral("Bib ") + PadRight(shownBib, 4);
}

// OnCourse, Finished, DNFList and startedIds_ hold bibs in this displayed form. A stored bib has
// to pass through here before it is compared with one of them, otherwise a mapped forerunner would
// not be found.
QString TimingSession::DisplayBib(const QString& storedBib) const
{
    return Flavour.MapsForerunners() ? ForerunnerDisplayCode(Half(), storedBib) : storedBib;
}

bool TimingSession::FindSlot(const QString& bib, int& slot) const { return FindCompetitorByBib(Half(), bib, slot); }

bool TimingSession::FindOrMakeForerunner(const QString& bib, int& slot)
{
    if (FindSlot(bib, slot))
        return true;
    // Zero stands for "no slot" on both failing paths. AcceptStartCell ignores the return value
    // and tests the slot alone, so a leftover value from the failed search must not remain.
    slot = 0;
    if (!IsForerunnerCode(bib))
        return false;
    // A forerunner code takes a free top slot; it never asks.
    ResolveRunSlot(Half(), bib, slot, RunNumber);
    return slot != 0;
}

// Regular competitors fill slots 1 to NumberComps and forerunners sit above them in the same
// array. With 80 competitors, slot 80 is a regular one and slot 81 counts as a forerunner.
bool TimingSession::IsForerunnerSlot(int slot) const { return slot > Half().NumberComps; }

void TimingSession::WriteLog(const QString& text) { AddToTimingLog(text, true); }

// On the three-run screen the question goes through PrepareRun with the current run number, so
// this is more than a plain query there. Ask it right before sending an event, as the callers here
// do.
bool TimingSession::FisLiveOn() { return Flavour.ThreeRun() ? FisLive().PrepareRun(RunNumber) : FisLive().Active(); }

// A race ID of 0 switches live results off. A bib that is found is judged by its slot; one that is
// not found is judged by the form of its code, so an unknown ordinary bib still counts as on.
bool TimingSession::LiveResultsOn(const QString& bib) const
{
    if (Half().NonComp.RTData.RTRaceID == 0)
        return false;
    int slot = 0;
    if (FindSlot(bib, slot))
        return !IsForerunnerSlot(slot);
    return !IsForerunnerCode(bib);
}

void TimingSession::Redraw(const RedrawRequest& what)
{
    if (OnRedraw)
        OnRedraw(what);
}

TimingClock& TimingSession::Clock() const { return TimingScreenClock(); }

// ---------------------------------------------------------------- show and close

QString TimingSession::ShowRefusal() const
{
    // An empty text means the screen may open. The single-course screen has no conditions of its
    // own; the checks below are for three-run timing, and the first one that fails supplies the
    // text that Show logs.
    if (!Flavour.ThreeRun())
        return QString();
    if (RunNumber < 1 || RunNumber > 3)
        return QStringLiteral("Set ThreeRunTimingForm.RunNumber to 1, 2 or 3 before Show.");
    const HeaderDataType& h = Half().NonComp.Header;
    if (h.NumRuns != 3 || !IsAlpineRace(h) || h.ParaEvent || h.Snowboard)
        return QStringLiteral("This timing screen requires a three-run Alpine event.");
    const TimingScreenQuery& screens = TimingScreens();
    if (screens.Exists(TimingScreen::SingleCourse) && screens.Showing(TimingScreen::SingleCourse))
        return QStringLiteral("Close the other timing screen before opening three-run timing.");
    return QString();
}

// Starts a session from a blank state and returns whether the window counts as shown. A refusal is
// logged and returns before lists, undo stacks or start bib are touched. RunNumber must hold the
// run before the call.
bool TimingSession::Show(bool timerSet)
{
    BusyScope busy(busy_);
    TimerRunning = false;
    Showing = false;
    // Flavour answers questions such as CumulativeCode() without being given a run, so its copy
    // must be set before the first of them; filling the DNF list below already asks one.
    Flavour.Run = RunNumber;
    try {
        const QString refusal = ShowRefusal();
        if (!refusal.isEmpty()) {
            LogError(Flavour.UnitName(), 17001, refusal);
            return false;
        }
        // The window shows from here on (forerunner codes map while it does).
        Showing = true;
        if (Flavour.ThreeRun())
            SetTimePrecision(100);

        ClearUndoStack(UndoFSStack());
        ClearUndoStack(UndoFFStack());
        // Without a timer the session is practice. FinishReceived uses this to choose the source
        // named in the audit line.
        PracticeMode = !timerSet;

        DNFTime = 0;
        DakDisplayCount = 0;
        const TimingDataType& saved = Defaults().TimingData;
        NetTimesOnly = false;
        NetTimerName.clear();
        // There are two ways to a timer that sends finished net times: with SerialLAN 0 the timer
        // type is tested, with SerialLAN 1 the LAN entry at index 2 counts. The name comes from
        // the list belonging to the same branch.
        if (saved.SerialLAN == 0 && IsNetTimeTimer(saved.TimerIndex)) {
            NetTimesOnly = true;
            NetTimerName = TimerTypeText(1, saved.TimerIndex);
        } else if (saved.SerialLAN == 1 && saved.LANTimerIndex == 2) {
            NetTimesOnly = true;
            NetTimerName = LANTimerTypeListItems().value(2);
        }

        lastSecondMs_ = Clock().TimeOfDayMs();
        UpdateStatusTexts();
        ShowMinimumTime();
        ShowIntervalMinTimes();

        // The DNFs stored for this run, as they are: nothing is stamped.
        DNFList.clear();
        SexType& half = Half();
        // AddDNFRow inserts at the front, so the walk upward leaves the highest slot on top: DNFs
        // in slots 3, 7 and 12 are listed as 12, 7, 3.
        for (int i = 1; i <= half.NumberComps; ++i)
            if (half.Comps[i].Time[RunNumber].Status == 2)
                AddDNFRow(i);

        SnowSeedBoxVisible = AnySnowSeed(half, 1, half.NumberComps);

        OnCourse = {};
        Finished.clear();
        Leaders.clear();
        LeaderRanks.clear();
        Tag = 0;
        EditingStartBib = false;
        CautionVisible = false;
        // The first forerunner waits at the start; its slot is made now.
        StartBibKeep = QStringLiteral("FA");
        StartBibCell = StartBibKeep;
        int slot = 0;
        FindOrMakeForerunner(StartBibKeep, slot);
        // Both "last announced" values start equal to the waiting bib, so opening the screen sends
        // neither a start gate event nor a next-start message. The first change of StartBibKeep
        // does.
        lastCommittedStart_ = StartBibKeep;
        lastNextStart_ = StartBibKeep;

        WriteLog(QString());
        WriteLog(QStringLiteral("Starting timing session, run ") + QString::number(RunNumber) + QStringLiteral(", ") +
                 SexTitle());
        WriteLog(QString());

        // Impulses queued before the show are never assigned.
        TimeSequence = TimingQueue().TimeSequence();

        BibToDak.clear();
        DakDiffString.clear();
        BibToCodi.clear();
        CodiToBeatDisplayed = false;
        CodiIntToBeatDisplayed = false;
        CodiIntFreezeTime = 0;
        pendingTraps_.clear();
        startedIds_.clear();

        SexTitleText = SexTitle();
        // The poll is released once the lists, the start bib and the queue position are ready.
        // Until then Tick does nothing but redraw, so no impulse can meet half-reset state.
        TimerRunning = true;
        SetSpeedTrapReceiver(ScreenOf(Flavour.Kind), this);
    }
    LOG_CATCH(Flavour.UnitName(), 17002)
    Redraw({true, true, true, true, true, true});
    return Showing;
}

// Returns false in one case: the operator declines to close, and the session then goes on
// unchanged. A failure while closing is logged and still returns true.
bool TimingSession::Close()
{
    BusyScope busy(busy_);
    try {
        // The list is kept packed, so an empty first place means nobody is on course. The question
        // is skipped when the poll is not running.
        if (TimerRunning && !OnCourse[0].isEmpty()) {
            if (!Prompt().Confirm(QStringLiteral("CAUTION\r\rThere are still competitors on course\r\rClosing will "
                                                 "lose times ! Close anyway ?")))
                return false;
            WriteLog(QStringLiteral("Operator closed timing screen with competitors still on course"));
        }
        TimerRunning = false;
        Showing = false;
        const TimingScreen screen = ScreenOf(Flavour.Kind);
        if (SpeedTrapReceiverOf(screen) == this)
            SetSpeedTrapReceiver(screen, nullptr);

        // Forerunners go back into the run's forerunner list and leave the
        // top slots; only slots above the regular competitors are walked.
        SexType& half = Half();
        RunDataType& runData = half.NonComp.RunData[RunNumber];
        // The walk goes down from the highest slot and stops at the first one without a forerunner
        // code, so forerunners are expected without gaps from the top. The second limit protects
        // regular competitors when a large field reaches into the forerunner range.
        for (int s = MaxCompetitors; s >= FirstForerunnerSlot && s > half.NumberComps; --s) {
            CompetitorType& entry = half.Comps[s];
            if (!IsForerunnerCode(entry.Bib))
                break;
            // The letter as shown: FM..FQ (run 2) and FR..FV (run 3) of the
            // single-course screen are its FA..FE.
            char16_t letter = entry.Bib[1].unicode();
            // In run 2 the code FN has the letter N, one past M, and becomes B; in run 3 FT is two
            // past R and becomes C. Letters outside the run's range stay as they are.
            if (Flavour.MapsForerunners()) {
                if (RunNumber == 2 && letter >= u'M' && letter <= u'Q')
                    letter = char16_t(u'A' + (letter - u'M'));
                else if (RunNumber == 3 && letter >= u'R' && letter <= u'V')
                    letter = char16_t(u'A' + (letter - u'R'));
            }
            // The letters A to J become places 1 to 10 in the run's list, so C goes to place 3. A
            // code with another letter gets no place there, but its slot is cleared all the same.
            if (letter >= u'A' && letter <= u'J') {
                const int k = letter - u'A' + 1;
                runData.Forunner[k].USSANum = entry.USSANumber;
                runData.ForunnerTimes[k] = entry.Time[RunNumber];
            }
            // Clearing comes after the number and the run time have been copied out, since the
            // slot is their source.
            ClearCompetitor(entry);
        }
    }
    LOG_CATCH(Flavour.UnitName(), 17003)
    return true;
}

// ---------------------------------------------------------------- the poll

void TimingSession::OnceASecond()
{
    // Tick makes at most one call here per tick, even when more than a second has passed, so after
    // a stall the undo stacks advance by one step and not by the seconds missed.
    TickUndoStack(UndoFSStack());
    TickUndoStack(UndoFFStack());
    UpdateStatusTexts();
}

// One step of the poll: housekeeping once a second, then the waiting impulses, then the slower
// displays. The parts that changed are collected in one request, so the window is redrawn once at
// the end.
void TimingSession::Tick()
{
    if (busy_ || !Showing || !TimerRunning) {
        // A handler or a question is open, or the poll is stopped: draw only.
        Redraw({true, false, false, false, false, false});
        return;
    }
    // Handlers may open a question while this tick is still running. With busy_ held, another tick
    // arriving meanwhile only redraws and cannot dispatch impulses out of order.
    BusyScope busy(busy_);
    RedrawRequest what;
    what.OnCourse = true;
    try {
        const int32_t now = Clock().TimeOfDayMs();
        // The second test covers midnight, when the time of day falls back, for example from
        // 86,399,500 to 200. The difference is then negative and the once-a-second work would
        // otherwise stop for most of a day.
        if (now - lastSecondMs_ >= 1000 || now < lastSecondMs_) {
            lastSecondMs_ = now;
            OnceASecond();
            what.Buttons = true;
        }

        int32_t channel = 0;
        int64_t microTime = 0;
        int32_t pcTime = 0;
        // TimeSequence is the session's reading position in the queue. The loop empties the queue
        // within one tick, so impulses close together are handled in their order before the lists
        // are drawn.
        while (TimingQueue().TimeAvailable(TimeSequence, channel, microTime, pcTime)) {
            Dispatch(TimeSequence, channel, microTime, pcTime);
            Tag = 2;
            what.Start = what.DNF = what.Buttons = true;
        }

        // Tag spreads the list work over several ticks. When idle it runs 0, 2, 1, 0, so the
        // leaders are rebuilt on every third tick and the finished list is drawn on the tick
        // after. An impulse sets it to 2: the finished list is drawn at once and the leaders
        // follow two ticks later, provided no further impulse comes.
        if (Tag == 2)
            what.Finished = true;
        if (Tag < 1) {
            RefreshLeaders();
            what.Leaders = true;
            Tag = 3;
        }
        --Tag;

        // The Dak board and the CODI overlay while the Dak box shows: the
        // competitor line on every tick with fast output, else once a second.
        if (DakBoxVisible) {
            ++DakDisplayCount;
            if (TimingOutputs().DakFastData() || DakDisplayCount % 10 == 0)
                DakSendCompetitor();
            UpdateCodi();
        }

        // Warns that the competitor waiting at the start already has a time in this run, which a
        // start impulse would discard. The check rests while the operator is typing, and the
        // buttons are redrawn only when the answer changes.
        if (!EditingStartBib) {
            int slot = 0;
            const bool caution = FindSlot(StartBibKeep, slot) && RunOf(slot).Status == 1;
            if (caution != CautionVisible) {
                CautionVisible = caution;
                what.Buttons = true;
            }
        }
    }
    LOG_CATCH(Flavour.UnitName(), 17004)
    Redraw(what);
}

void TimingSession::Dispatch(int32_t sequence, int32_t channel, int64_t microTime, int32_t pcTimeMs)
{
    // Each handler catches at its own boundary; this one keeps a failure of
    // one event from stopping the others.
    try {
        // Channels 3 to 8 are intermediates 1 to 6, so channel 5 is intermediate 3. Net times
        // carry the bib in the channel itself: NetTimeChannelBase + 27 is bib 27. Their value is a
        // duration, not a time of day: 65,432,000 microseconds is passed on as 65,432 ms, and
        // -1,000 as -1, which NetTimeReceived takes as a DNF.
        if (channel == 1)
            StartReceived(sequence, pcTimeMs, microTime);
        else if (channel == 2)
            FinishReceived(sequence, microTime);
        else if (channel >= 3 && channel <= 8)
            IntermediateReceived(sequence, channel - 2, microTime);
        else if (channel == 9)
            HandStartReceived(sequence, pcTimeMs, microTime);
        else if (channel == 10)
            HandFinishReceived(microTime);
        else if (channel == 11)
            SystemBStartReceived(sequence, pcTimeMs, microTime);
        else if (channel == 12)
            SystemBFinishReceived(microTime);
        else if (channel > NetTimeChannelBase)
            NetTimeReceived(channel - NetTimeChannelBase, static_cast<int32_t>(microTime / 1000));
        // Any other channel is only passed over.
    }
    LOG_CATCH(Flavour.UnitName(), 17005)
}

void TimingSession::StopPoll()
{
    // Pauses nest, and the first one alone records whether the poll was running. With two pop-ups
    // open the count goes 0, 1, 2; a second recording would store the already stopped state and
    // the poll would not come back.
    if (pollPauses_++ == 0)
        pollRanBeforePause_ = TimerRunning;
    TimerRunning = false;
}

void TimingSession::RestartPoll()
{
    if (pollPauses_ == 0)
        return;  // not paused: nothing to put back
    if (--pollPauses_ > 0)
        return;  // another pop-up is still open
    // The state from before the first pause returns, unless the screen was closed while the pop-up
    // was open.
    TimerRunning = pollRanBeforePause_ && Showing;
    // The impulses that waited go through the receivers again, in the order
    // they came; with the poll still stopped they wait on.
    std::vector<PendingTrap> waiting;
    // The waiting impulses move into a local list first. A receiver may put one back into
    // pendingTraps_ when the poll is still stopped, and that must not change the list being
    // walked.
    waiting.swap(pendingTraps_);
    for (const PendingTrap& p : waiting) {
        if (p.End)
            SpeedTrapEndReceived(p.Trap, p.Time);
        else
            SpeedTrapStartReceived(p.Trap, p.Time);
    }
}

// ---------------------------------------------------------------- lists

int TimingSession::OnCourseIndexOfRow(int gridRow) const
{
    // OnCourseRows says in which grid row each of the four places is drawn. The result is the
    // place in OnCourse, or -1 when the row belongs to none of them.
    for (int i = 0; i < 4; ++i)
        if (OnCourseRows[static_cast<std::size_t>(i)] == gridRow)
            return i;
    return -1;
}

QString TimingSession::OnCourseBibAtRow(int gridRow) const
{
    const int i = OnCourseIndexOfRow(gridRow);
    return i < 0 ? QString() : OnCourse[static_cast<std::size_t>(i)];
}

bool TimingSession::IsOnCourse(const QString& bib) const
{
    // Free places in OnCourse are empty strings, so without this test an empty bib would be found
    // on course as soon as a place is free.
    if (bib.isEmpty())
        return false;
    return std::find(OnCourse.begin(), OnCourse.end(), bib) != OnCourse.end();
}

void TimingSession::RemoveFromCourse(const QString& bib)
{
    if (bib.isEmpty())
        return;
    auto it = std::find(OnCourse.begin(), OnCourse.end(), bib);
    if (it == OnCourse.end())
        return;
    // Everyone who started later moves one place toward the finish.
    std::move(it + 1, OnCourse.end(), it);
    // The move leaves the last place to be emptied: removing 12 from 12, 7, 5 and a free place
    // gives 7, 5 and two free places. If the bib was in the last place nothing moves, and this
    // line alone removes it.
    OnCourse.back().clear();
}

void TimingSession::AddToFinished(const QString& bib, int row)
{
    if (row < 0 || row > MaxFinishedRows)
        return;
    // A row beyond the current end is pulled back to the end, so row 5 in a list of two appends.
    // Row 0 puts the newest finisher on top, and the loop below then drops the oldest ones past
    // the limit.
    Finished.insert(std::min<qsizetype>(row, Finished.size()), bib);
    while (Finished.size() > MaxFinishedRows)
        Finished.removeLast();
}

void TimingSession::RemoveFromFinished(const QString& bib)
{
    const qsizetype i = Finished.indexOf(bib);
    if (i < 0)
        return;
    // Leaving the list also takes the bib out of the display queue. FinishReceived therefore calls
    // this before it queues the new result.
    Finished.removeAt(i);
    TimingOutputs().DSRemoveFromQueue(bib);
}

// Builds the displayed row without touching status or change stamp, which lets Show list stored
// DNFs as they are. A column code of 0 means there is no earlier result to show. Duplicates are
// not checked here.
void TimingSession::AddDNFRow(int slot)
{
    const CompetitorType& c = Half().Comps[slot];
    DNFListRow row;
    row.Bib = DisplayBib(c.Bib);
    row.Name = c.Name;
    const int code = Flavour.DNFColumnCode();
    if (code != 0)
        row.Earlier = RunResultWithRankText(c, code);
    DNFList.insert(DNFList.begin(), row);
}

void TimingSession::AddToDNFList(const QString& bib)
{
    try {
        int slot = 0;
        if (!FindSlot(bib, slot))
            return;
        CompetitorType& c = Half().Comps[slot];
        TimeType& run = c.Time[RunNumber];
        // The time of the latest DNF moves only when the run was not a DNF before, so listing the
        // same one again does not renew it. A row is added either way; callers remove an old row
        // first.
        if (run.Status != 2)
            DNFTime = Clock().TimeOfDayMs();
        run.Status = 2;
        AddDNFRow(slot);
        StampCompetitorChange(c);
    }
    LOG_CATCH(Flavour.UnitName(), 17006)
}

void TimingSession::RemoveFromDNFList(const QString& bib)
{
    auto it = std::find_if(DNFList.begin(), DNFList.end(), [&bib](const DNFListRow& r) { return r.Bib == bib; });
    if (it != DNFList.end())
        DNFList.erase(it);
}

// Proposes who starts after the given bib: the next forerunner code, else a competitor still
// waiting. The result is empty for an unknown bib and "FA" when nobody waits or the search fails.
QString TimingSession::NextStartBib(const QString& bib) const
{
    try {
        // Forerunner codes follow the alphabet, so FA gives FB, whether or not that forerunner has
        // a slot yet. The operator enters a regular bib to leave the sequence early.
        if (IsForerunnerCode(bib) && bib[1] != QLatin1Char('Y'))
            return QStringLiteral("F") + QChar(char16_t(bib[1].unicode() + 1));
        const SexType& half = Half();
        int i = 0;
        if (!IsForerunnerCode(bib)) {
            if (!FindSlot(bib, i))
                return QString();
        }
        // After "FY", the last forerunner code, the search starts at the top.
        const QString own = bib.toUpper();
        // Waiting means no status in this run, not on course and not the bib asked about. The last
        // test matters in StartReceived: the starter has just been taken off the course list and
        // may still have status 0, so a search from the top could return the same bib. OnCourse
        // holds displayed codes, hence the DisplayBib call.
        auto waiting = [&](int j) {
            const CompetitorType& c = half.Comps[j];
            return c.Time[RunNumber].Status == 0 && c.Bib.toUpper() != own && !IsOnCourse(DisplayBib(c.Bib));
        };
        // In run 1 the snow seed group starts in reverse order. With the group in slots 41 to 46
        // and 46 starting, the search gives 45, then 44, down to 41. After that i becomes 0 and
        // the search goes on from slot 1.
        if (i >= 1 && i <= half.NumberComps && RunNumber == 1 && half.Comps[i].SnowSeed && !IgnoreSnowSeed) {
            for (int j = i - 1; j >= 1; --j)
                if (half.Comps[j].SnowSeed && waiting(j))
                    return half.Comps[j].Bib;
            i = 0;
        }
        // Outside the snow seed group the search looks at later slots, so a competitor passed over
        // earlier is not proposed again from here; the operator can still enter that bib.
        for (int j = i + 1; j <= half.NumberComps; ++j)
            if (waiting(j))
                return half.Comps[j].Bib;
    }
    LOG_CATCH(Flavour.UnitName(), 17007)
    return QStringLiteral("FA");
}

void TimingSession::RefreshLeaders()
{
    try {
        const SexType& half = Half();
        const int code = Flavour.CumulativeCode();
        // Own keys: the shared sort keys belong to whatever report is sorting.
        struct Entry {
            int Slot;
            int32_t Key;
            int32_t Time;
        };
        std::vector<Entry> timed;
        std::vector<int32_t> times;
        for (int i = 1; i <= half.NumberComps; ++i) {
            const CompetitorType& c = half.Comps[i];
            const int32_t t = GetRunTime(c, code);
            if (t == 0)
                continue;
            const int32_t v = RunResultMs(c, code);
            // Entries without a positive result share one key. The stable sort then leaves them,
            // like competitors with equal results, in slot order.
            timed.push_back({i, v > 0 ? v : NoResultSortKey, t});
            if (t > 0)
                times.push_back(t);
        }
        std::stable_sort(timed.begin(), timed.end(), [](const Entry& a, const Entry& b) { return a.Key < b.Key; });
        // A leader's rank is one more than the number of competitors with a
        // smaller time: every one of them is among those timed, so the ranks
        // come from one sorted list instead of a pass over the field for
        // each leader. Para races at a FIS level rank within the category.
        std::sort(times.begin(), times.end());
        const HeaderDataType& header = half.NonComp.Header;
        const bool byCategory = header.ParaEvent && IsFISLevelRace(header);
        Leaders.clear();
        LeaderRanks.clear();
        for (const Entry& e : timed) {
            if (static_cast<int>(Leaders.size()) >= MaxLeaders)
                break;
            Leaders.push_back(e.Slot);
            // For times 60100, 60500, 60500 and 61000 the first position of 60500 is index 1, so
            // both get rank 2, and 61000 at index 3 gets rank 4. An entry without a positive time
            // keeps rank 0 here. LeaderRanks must grow together with Leaders, since the two are
            // matched by index.
            int rank = 0;
            if (byCategory)
                rank = RankInRun(half.Comps[e.Slot], e.Slot, code);
            else if (e.Time > 0)
                rank = static_cast<int>(std::lower_bound(times.begin(), times.end(), e.Time) - times.begin()) + 1;
            LeaderRanks.push_back(rank);
        }
    }
    LOG_CATCH(Flavour.UnitName(), 17008)
}

// Shows the competitor who is next to finish. An empty course is passed on as an empty bib with a
// null competitor, while a forerunner or an unknown bib returns early and leaves the board as it
// was.
void TimingSession::UpdateScoreboardCount()
{
    try {
        const QString& bib = OnCourse[0];
        int slot = 0;
        const CompetitorType* c = nullptr;
        if (!bib.isEmpty()) {
            if (!FindSlot(bib, slot) || IsForerunnerSlot(slot))
                return;
            c = &Half().Comps[slot];
        }
        ScreenScoreboard board(TimingOutputs());
        if (Flavour.ThreeRun())
            ThreeRunCountToScoreboard(board, CurrentScoreboardCallerOptions(), bib, c, RunNumber);
        else
            SingleCourseCountToScoreboard(board, CurrentScoreboardCallerOptions(), bib, c, RunNumber);
    }
    LOG_CATCH(Flavour.UnitName(), 17009)
}

void TimingSession::UpdateStatusTexts()
{
    try {
        const SexType& half = Half();
        int timed = 0, dns = 0, dnf = 0, dsq = 0, dnq = 0;
        for (int i = 1; i <= half.NumberComps; ++i) {
            // These are the status codes used throughout: 1 timed, 2 DNF, 4 DSQ, 5 DNQ. Status 0
            // means no result yet, so competitors still waiting or on course are counted under DNS
            // as well.
            switch (half.Comps[i].Time[RunNumber].Status) {
            case 0: ++dns; break;
            case 1: ++timed; break;
            case 2: ++dnf; break;
            case 4: ++dsq; break;
            case 5: ++dnq; break;
            default: break;
            }
        }
        StatusCountsText =
            QStringLiteral("Number with a time=%1  DNS=%2  DNF=%3  DSQ=%4").arg(timed).arg(dns).arg(dnf).arg(dsq);
        if (dnq != 0)
            StatusCountsText += QStringLiteral("  DNQ=") + QString::number(dnq);
        SexTitleText = SexTitle();
        ClockText = ClockTextOf(Clock().Now().time()) + Spaces(6);
    }
    LOG_CATCH(Flavour.UnitName(), 17010)
}

// ---------------------------------------------------------------- the start gate

void TimingSession::BeginStartBibEdit()
{
    // Holds back the caution check in Tick while the cell is being edited; StartGridExit or
    // CommitStartBib ends the edit.
    EditingStartBib = true;
    Redraw({false, false, false, true, false, true});
}

// Moves the text of the start cell into StartBibKeep if it leads to a slot. Otherwise StartBibKeep
// stays, and the callers copy it back into the cell, so a refused entry gives way to the previous
// bib.
bool TimingSession::AcceptStartCell(bool mayAsk)
{
    const QString bib = TrimText(StartBibCell).toUpper();
    if (bib.isEmpty())
        return false;
    int slot = 0;
    if (mayAsk) {
        // Only the operator's own bib may ask whether to create it.
        ResolveRunSlot(Half(), bib, slot, RunNumber);
    } else {
        // Without permission to ask, an unknown ordinary bib is refused and only forerunner codes
        // may take a new slot. StartReceived relies on this, so an impulse does not wait for an
        // answer.
        FindOrMakeForerunner(bib, slot);
    }
    if (slot == 0)
        return false;
    StartBibKeep = bib;
    return true;
}

void TimingSession::AnnounceStartGate()
{
    if (StartBibKeep == lastCommittedStart_)
        return;
    // The bib is remembered even when video output is off. Switching the output on later therefore
    // does not announce a bib that has been waiting for some time.
    lastCommittedStart_ = StartBibKeep;
    int slot = 0;
    if (TimingOutputs().VideoOutputActive() && FindSlot(StartBibKeep, slot))
        TimingOutputs().SendSerialEvent(slot, RunNumber, QStringLiteral("StartGate"));
}

void TimingSession::AnnounceNextStart()
{
    if (StartBibKeep == lastNextStart_)
        return;
    lastNextStart_ = StartBibKeep;
    int slot = 0;
    const bool forerunner = FindSlot(StartBibKeep, slot) ? IsForerunnerSlot(slot) : IsForerunnerCode(StartBibKeep);
    if (!forerunner && FisLiveOn())
        FisLive().NextStart(StartBibKeep);
}

void TimingSession::StartGridExit()
{
    BusyScope busy(busy_);
    try {
        EditingStartBib = false;
        // The old bib must be saved first, because AcceptStartCell overwrites StartBibKeep.
        const QString replaced = StartBibKeep;
        if (AcceptStartCell(true)) {
            // The operator put another competitor at the start: the one who
            // waited there did not start.
            if (!Flavour.ThreeRun() && !replaced.isEmpty() && replaced != StartBibKeep) {
                int slot = 0;
                const bool forerunner = FindSlot(replaced, slot) ? IsForerunnerSlot(slot) : IsForerunnerCode(replaced);
                if (!forerunner && FisLiveOn())
                    FisLive().DNSStart(replaced, false);
            }
        }
        StartBibCell = StartBibKeep;
        AnnounceStartGate();
        AnnounceNextStart();
    }
    LOG_CATCH(Flavour.UnitName(), 17011)
    Redraw({false, false, false, true, false, true});
}

// Takes the cell like StartGridExit, but asks no question and reports no DNS for the bib that was
// replaced.
void TimingSession::CommitStartBib()
{
    try {
        EditingStartBib = false;
        AcceptStartCell(false);
        StartBibCell = StartBibKeep;
        AnnounceStartGate();
        AnnounceNextStart();
    }
    LOG_CATCH(Flavour.UnitName(), 17012)
    Redraw({false, false, false, true, false, true});
}

// ---------------------------------------------------------------- blocks and settings

void TimingSession::BlockStartButtonClick()
{
    // The flag is tested when an impulse arrives. A start that comes while blocked is logged and
    // dropped, so unblocking does not bring it back.
    StartBlocked = !StartBlocked;
    StartBlockCaption =
        StartBlocked ? QStringLiteral("START is BLOCKED - click here to unblock") : QStringLiteral("block");
    Redraw({false, false, false, false, false, true});
}

void TimingSession::BlockFinishButtonClick()
{
    FinishBlocked = !FinishBlocked;
    FinishBlockCaption =
        FinishBlocked ? QStringLiteral("FINISH is BLOCKED - click here to unblock") : QStringLiteral("block");
    Redraw({false, false, false, false, false, true});
}

// Returns whether the text was accepted. The caption is rebuilt from the stored value in both
// cases, so a refused text shows the old minimum again.
bool TimingSession::SetMinimumTimeText(const QString& text)
{
    BusyScope busy(busy_);
    bool stored = false;
    try {
        int32_t ms = 0;
        if (ReadMinimumTimeText(text, ms, Flavour.UnitName(), 17013)) {
            Half().NonComp.RunData[RunNumber].MinimumTime = ms;
            stored = true;
        }
    }
    LOG_CATCH(Flavour.UnitName(), 17014)
    ShowMinimumTime();
    Redraw({false, false, false, false, false, true});
    return stored;
}

void TimingSession::SetIntervalMinTimes(const QStringList& texts)
{
    try {
        SexType& half = Half();
        RunDataType& runData = half.NonComp.RunData[RunNumber];
        STDataType& traps = half.NonComp.Header.STData;
        // An empty box is 0 (no minimum); a text that is not a whole number
        // keeps the value held.
        auto store = [&](int index, int32_t& field) {
            // A list that is too short leaves the remaining fields unchanged instead of setting
            // them to 0.
            if (index >= texts.size())
                return;
            // The number is read into 64 bits so that one such as 3,000,000,000 can be recognised
            // as too large and refused, rather than wrapping in the 32-bit field.
            int64_t v = 0;
            if (TrimText(texts[index]).isEmpty())
                field = 0;
            else if (ReadWholeNumber(texts[index], v) && v <= std::numeric_limits<int32_t>::max())
                field = static_cast<int32_t>(v);
        };
        for (int k = 1; k <= 6; ++k)
            store(k - 1, runData.IntervalMinTime[k]);
        for (int n = 1; n <= 3; ++n) {
            // After six interval boxes come three boxes for each speed trap, in the order minimum
            // time, minimum speed, maximum speed. Trap 2 starts at 6 + 1 * 3 = 9 and so uses
            // indexes 9, 10 and 11.
            const int base = 6 + (n - 1) * 3;
            store(base, traps.STMinTime[n]);
            store(base + 1, traps.STMinSpeed[n]);
            store(base + 2, traps.STMaxSpeed[n]);
        }
    }
    LOG_CATCH(Flavour.UnitName(), 17015)
    ShowIntervalMinTimes();
    Redraw({false, false, false, false, false, true});
}

void TimingSession::ShowMinimumTime()
{
    try {
        // Stored in milliseconds and shown in whole seconds, so 45,000 appears as 45. Zero
        // switches the check off in FinishReceived and is shown as "none".
        const int32_t minimum = Half().NonComp.RunData[RunNumber].MinimumTime;
        MinimumTimeText = QStringLiteral("Minimum Time: ") +
                          (minimum == 0 ? QStringLiteral("none") : FormatWholeSeconds(minimum / 1000, 5));
    }
    LOG_CATCH(Flavour.UnitName(), 17016)
}

void TimingSession::ShowIntervalMinTimes()
{
    try {
        const SexType& half = Half();
        const RunDataType& runData = half.NonComp.RunData[RunNumber];
        const HeaderDataType& h = half.NonComp.Header;
        QStringList ints;
        // The list follows the number of intervals set for the race, capped at the six that can
        // have a minimum. Speed traps below are capped at three in the same way.
        for (int k = 1; k <= std::min(h.NumIntervals, 6); ++k) {
            const int32_t v = runData.IntervalMinTime[k];
            ints << (v == 0 ? QStringLiteral("none") : QString::number(v));
        }
        QStringList speeds;
        for (int n = 1; n <= std::min(h.STData.STNumSTs, 3); ++n)
            speeds << QString::number(h.STData.STMinSpeed[n]) + QLatin1Char('-') +
                          QString::number(h.STData.STMaxSpeed[n]);
        IntervalMinTimesText1 = QStringLiteral("Int: ") + ints.join(QLatin1Char(','));
        IntervalMinTimesText2 = QStringLiteral("Spd: ") + speeds.join(QLatin1Char(','));
    }
    LOG_CATCH(Flavour.UnitName(), 17017)
}

// ---------------------------------------------------------------- starts and finishes

void TimingSession::StartReceived(int32_t sequence, int32_t pcTimeMs, int64_t microTime)
{
    try {
        const QString t = FormatMicroseconds(microTime, 15);
        if (StartBlocked) {
            WriteLog(QStringLiteral("Start  ") + t + QStringLiteral(" not assigned (start blocked)"));
            return;
        }
        // The list is packed, so an occupied fourth place means it is full. This is tested before
        // anything changes, so even a restart of someone on course is refused while four are out.
        if (!OnCourse[3].isEmpty()) {
            WriteLog(QStringLiteral("Start ") + t + QStringLiteral(" not assigned (too many on course)"));
            return;
        }
        int slot = 0;
        if (!FindOrMakeForerunner(StartBibKeep, slot)) {
            WriteLog(QStringLiteral("Start ") + t + QStringLiteral(" not assigned (no competitor at start)"));
            return;
        }
        CompetitorType& c = Half().Comps[slot];
        const QString shown = DisplayBib(c.Bib);
        // A restart of a bib on course: one row per bib.
        const bool wasNextToFinish = OnCourse[0] == shown;
        RemoveFromCourse(shown);
        WriteLog(PaddedBib(shown) + QStringLiteral(" start assigned ") + t + QStringLiteral(" run ") +
                 QString::number(RunNumber));

        // The next competitor waits at the start; the one who started is no "dns".
        StartBibCell = NextStartBib(StartBibKeep);
        // The next bib moves up before the start is stored. If NextStartBib found nobody to
        // propose, the cell is empty and StartBibKeep stays as it was.
        AcceptStartCell(false);
        StartBibCell = StartBibKeep;
        AnnounceStartGate();

        TimeType& run = c.Time[RunNumber];
        // A restart must not keep intermediates or a result from the earlier attempt, so both go
        // before the new start is written. The bib also leaves the finished and DNF lists, which
        // would otherwise still show that attempt.
        ClearRunIntermediates(run);
        run.Status = 0;
        SetRunStart(c, RunNumber, sequence, microTime, pcTimeMs);
        RemoveFromFinished(shown);
        RemoveFromDNFList(shown);
        TimingQueue().SetTimeAction(sequence, QStringLiteral("Start  to ") + c.Bib);

        // The first free place is behind everyone already out. The board follows the first place:
        // if 12 restarts from 12, 7 the order becomes 7, 12 and the board must change to 7,
        // although 12 was not put in first place.
        for (std::size_t i = 0; i < OnCourse.size(); ++i) {
            if (OnCourse[i].isEmpty()) {
                OnCourse[i] = shown;
                if (i == 0 || wasNextToFinish)
                    UpdateScoreboardCount();
                break;
            }
        }

        if (DakBoxVisible && BibToCodi == shown) {
            // Code 0 means there is no earlier total and the overlay counts from zero; otherwise
            // the count begins at the time already collected in earlier runs.
            const int code = CodiEarlierCode();
            TimingOutputs().CodiCountFrom(code == 0 ? 0 : GetRunTime(c, code));
        }

        const bool forerunner = IsForerunnerSlot(slot);
        if (LiveResultsOn(shown))
            QueueLiveResult(QLatin1Char('C'), slot, QStringLiteral("A") + QString::number(RunNumber), QString(),
                            QString());
        TimingOutputs().ClearMessageWhenTimingResumes();

        // The speed traps see the start only now it is stored, on the input
        // the impulse came on.
        const int64_t input = TimingQueue().TimeInput(sequence);
        if (input != 0)
            TimingQueue().CheckTimeForSpeedTrap(input, microTime);

        StampCompetitorChange(c);
        // Remembers who started under this bib. If the bib belongs to another competitor by the
        // time of the finish, FinishReceived sees a different CompID and does not give that person
        // the time.
        startedIds_.insert(shown, c.CompID);
        if (TimingOutputs().VideoOutputActive())
            TimingOutputs().SendSerialEvent(slot, RunNumber, QStringLiteral("Start"));
        if (FisLiveOn() && !forerunner)
            FisLive().Start(shown, microTime);
        // The next-start message waits until here so that the live service gets the start itself
        // first.
        AnnounceNextStart();
    }
    LOG_CATCH(Flavour.UnitName(), 17020)
}

void TimingSession::FinishReceived(int32_t sequence, int64_t microTime)
{
    try {
        const QString t = FormatMicroseconds(microTime, 15);
        if (FinishBlocked) {
            WriteLog(QStringLiteral("Finish ") + t + QStringLiteral(" not assigned (finish blocked)"));
            return;
        }
        // The finish goes to whoever started first among those on course. This is a copy because
        // RemoveFromCourse shifts the list while the bib is still needed.
        const QString shown = OnCourse[0];
        if (shown.isEmpty()) {
            WriteLog(QStringLiteral("Finish ") + t + QStringLiteral(" not assigned (nobody on course)"));
            return;
        }
        int slot = 0;
        // A bib without a remembered start passes on its slot alone; where a start was remembered,
        // the CompID has to match as well.
        const auto started = startedIds_.constFind(shown);
        if (!FindSlot(shown, slot) || (started != startedIds_.constEnd() && *started != Half().Comps[slot].CompID)) {
            WriteLog(QStringLiteral("Finish ") + t + QStringLiteral(" not assigned (bib not found)"));
            // The entry that cannot be timed leaves the course, so the next impulse goes to the
            // competitor behind it. The two refusals below keep the competitor on course, waiting
            // for another finish.
            RemoveFromCourse(shown);
            UpdateScoreboardCount();
            return;
        }
        CompetitorType& c = Half().Comps[slot];
        TimeType& run = c.Time[RunNumber];
        if (microTime <= run.MicroStart) {
            WriteLog(QStringLiteral("Finish ") + t + QStringLiteral(" not assigned (not after the start)"));
            return;
        }
        const int32_t minimum = Half().NonComp.RunData[RunNumber].MinimumTime;
        // A stray impulse soon after the start is filtered by the minimum: with 45,000 set, a
        // finish 30,000,000 microseconds after the start gives 30,000 ms and is ignored. Exactly
        // 45,000 is accepted.
        const int32_t elapsed = ElapsedMs(run.MicroStart, microTime);
        if (minimum != 0 && elapsed < minimum) {
            WriteLog(QStringLiteral("Finish ") + t + QStringLiteral(" ignored, elapsed (") +
                     TrimText(FormatMilliseconds(elapsed, 12)) + QStringLiteral(") less than minimum of ") +
                     TrimText(FormatWholeSeconds(minimum / 1000, 5)));
            return;
        }

        SetRunFinish(c, RunNumber, sequence, microTime);
        TimingQueue().SetTimeAction(sequence, QStringLiteral("Finish  to ") + shown);
        // The speed traps see the finish only now it is assigned, on the
        // input the impulse came on, while the finisher is still on course
        // (a trap that ends on the finish line is the finisher's).
        const int64_t input = TimingQueue().TimeInput(sequence);
        if (input != 0)
            TimingQueue().CheckTimeForSpeedTrap(input, microTime);
        // A disqualification entered while the competitor was on course survives the finish: the
        // time is stored but the status stays 4.
        if (run.Status != 4)
            run.Status = 1;
        RemoveFromCourse(shown);
        // Removing before inserting keeps one row per bib, with the latest finish on top.
        RemoveFromFinished(shown);
        AddToFinished(shown, 0);
        WriteLog(PaddedBib(shown) + QStringLiteral(" finish assigned ") + FormatMicroseconds(run.MicroFinish, 15) +
                 QStringLiteral(" run ") + QString::number(RunNumber));
        WriteLog(PaddedBib(shown) + QStringLiteral(" elapsed ") + RunResultText(c, RunNumber));

        // The result after this run: 1 in run 1, then the total so far.
        const int cumulative = Flavour.CumulativeCode();
        TimingScreenOutputs& out = TimingOutputs();
        if (out.TimerHasPrinter()) {
            out.SendToPrinter(PadRight(c.Bib, 3) + PadRight(c.Name, 17) + PadLeft(c.Team, 4));
            // The receipt repeats the earlier runs with their ranks. The combined line starts in
            // run 2, since in run 1 it would repeat the run itself.
            for (int r = 1; r <= RunNumber; ++r)
                out.SendToPrinter(QStringLiteral("   ") + OrdinalText(QString::number(r)) + QStringLiteral(" Run") +
                                  RunResultWithRankText(c, r));
            if (RunNumber >= 2)
                out.SendToPrinter(QStringLiteral("  Combined") + RunResultWithRankText(c, cumulative));
            out.SendToPrinter(QString());
        }

        const bool forerunner = IsForerunnerSlot(slot);
        if (!forerunner) {
            ScreenScoreboard board(out);
            if (Flavour.ThreeRun())
                ThreeRunFinishToScoreboard(board, CurrentScoreboardCallerOptions(), c, slot, shown, RunNumber);
            else
                SingleCourseFinishToScoreboard(board, CurrentScoreboardCallerOptions(), c, slot, shown, RunNumber);
        }
        // Called for forerunners too, because whoever was behind them is now next to finish. It
        // comes after the result has gone to the board.
        UpdateScoreboardCount();

        if (out.DSTimingShowing())
            out.DSAddToQueue(shown);

        // The overlay stops at the finish time with rank and time to beat. The flags and the
        // freeze time of the earlier displays are cleared so that they do not carry over.
        if (DakBoxVisible && BibToCodi == shown) {
            const int code = CodiFinishCode();
            out.CodiStopAt(GetRunTime(c, code),
                           QStringLiteral(" ") + QString::number(RankInRun(c, slot, code)) + QStringLiteral(" "),
                           out.CodiToBeat(slot, code, code));
            CodiToBeatDisplayed = false;
            CodiIntToBeatDisplayed = false;
            CodiIntFreezeTime = 0;
        }
        if (BibToDak == shown)
            DakDiffString = DifferenceFromWinnerString(slot, cumulative, cumulative);

        if (LiveResultsOn(shown))
            QueueLiveResult(QLatin1Char('C'), slot, QStringLiteral("R") + QString::number(RunNumber), QString(),
                            QString());
        AddAuditLineAt(run, RunResultWithDSQReason(c, RunNumber),
                       PracticeMode ? Flavour.PracticeSource() : Flavour.ElectronicSource(), Clock().Now());
        StampCompetitorChange(c);

        if (out.VideoOutputActive()) {
            out.SendSerialEvent(slot, RunNumber, QStringLiteral("Finish"));
            out.SendSerialEvent(slot, RunNumber, QStringLiteral("Ranks"));
            // In run 1 the cumulative code is 1, the same as the run, so a second event would
            // repeat the ranks just sent.
            if (RunNumber >= 2)
                out.SendSerialEvent(slot, cumulative, QStringLiteral("Ranks"));
        }

        // The live service gets the total so far, with the difference and rank for that total, not
        // the time of this run alone. In run 1 the two are the same.
        if (!forerunner && FisLiveOn())
            FisLive().Finish(shown, TrimText(FormatMilliseconds(GetRunTime(c, cumulative), 10)),
                             DifferenceFromWinnerString(slot, cumulative, cumulative),
                             QString::number(RankInRun(c, slot, cumulative)), false, microTime);
    }
    LOG_CATCH(Flavour.UnitName(), 17021)
}

// Stores a duration measured by the timer itself. The bib comes with the time, so the competitor
// need not be first on course, or on course at all, and neither the finish block nor the minimum
// time is consulted.
void TimingSession::NetTimeReceived(int32_t bibNumber, int32_t ms)
{
    // A net time writes no action into its queue row.
    try {
        const QString bib = QString::number(bibNumber);
        int slot = 0;
        if (!FindSlot(bib, slot)) {
            WriteLog(QStringLiteral("Bib ") + bib + QStringLiteral(" net time not assigned (bib not found)"));
            return;
        }
        CompetitorType& c = Half().Comps[slot];
        const QString shown = DisplayBib(c.Bib);
        // The timer finished the run: the competitor is no longer on course.
        const bool nextToFinish = OnCourse[0] == shown;
        RemoveFromCourse(shown);
        if (nextToFinish)
            UpdateScoreboardCount();
        // A time of -1 is the timer's DNF. In both branches the bib leaves the DNF and finished
        // lists before it is added to one, so a repeated message does not produce a second row.
        if (ms == -1) {
            SetRunStatus(c, RunNumber, 2);
            RemoveFromDNFList(shown);
            RemoveFromFinished(shown);
            AddToDNFList(shown);
            WriteLog(PaddedBib(shown) + QStringLiteral(" DNF run ") + QString::number(RunNumber));
        } else {
            SetRunElapsed(c, RunNumber, ms);
            SetRunStatus(c, RunNumber, 1);
            RemoveFromDNFList(shown);
            RemoveFromFinished(shown);
            AddToFinished(shown, 0);
            WriteLog(PaddedBib(shown) + QStringLiteral(" elapsed ") + FormatMilliseconds(ms, 8) +
                     QStringLiteral(" run ") + QString::number(RunNumber));
        }
        AddAuditLineAt(c.Time[RunNumber], RunResultWithDSQReason(c, RunNumber), Flavour.ElectronicSource(),
                       Clock().Now());
        StampCompetitorChange(c);
    }
    LOG_CATCH(Flavour.UnitName(), 17022)
}
