#pragma once
// What an alpine timing session reaches outside the race store: the clock,
// the scoreboards and displays, the timer's printer, the serial video output,
// the Dak board and the CODI overlay, FIS Live and the live-results message
// window, and the editors a pop-up opens. Each is an interface whose default
// does nothing (and answers "not there"), so the session runs headless and a
// test records what went out; the program installs its own as the windows
// behind them come.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

#include "core/RaceRecords.h"

// ---------------------------------------------------------------- clock
// The computer's time of day as the timing screens read it.
class TimingClock {
public:
    virtual ~TimingClock() = default;
    // Milliseconds since midnight.
    virtual int32_t TimeOfDayMs() const;
    // The local date and time (status bar, audit lines).
    virtual QDateTime Now() const;
};

// ---------------------------------------------------------------- outputs
// Scoreboards, displays, printer and the other devices a timing screen feeds.
// Every call is made at the step where the screen decides it; the defaults
// send nothing.
class TimingScreenOutputs {
public:
    virtual ~TimingScreenOutputs() = default;

    // Timer printer: the timer has a printer (printing timer box open, or a
    // TAG Heuer CP 540/545, ALGE Timy or Microgate REI2); one printed line.
    virtual bool TimerHasPrinter() const { return false; }
    virtual void SendToPrinter(const QString& /*line*/) {}

    // Scoreboards.
    virtual int NumberOfBoards() const { return 1; }
    virtual void ResultToScoreboard(int /*board*/, const QString& /*bib*/, int /*place*/, int32_t /*ms*/,
                                    int /*course*/)
    {
    }
    virtual void ScoreboardCountFrom(int /*board*/, const QString& /*bib*/, int32_t /*startMs*/, int /*course*/) {}
    virtual void ClearScoreboardCount(int /*board*/) {}

    // The digital scoreboard window's display queue.
    virtual bool DSTimingShowing() const { return false; }
    virtual void DSAddToQueue(const QString& /*bib*/) {}
    virtual void DSRemoveFromQueue(const QString& /*bib*/) {}

    // Serial video output: active, and one event line ("StartGate", "Start",
    // "Finish", "DNF", "Ranks") for a competitor slot and a run or result code.
    virtual bool VideoOutputActive() const { return false; }
    virtual void SendSerialEvent(int /*slot*/, int /*code*/, const QString& /*event*/) {}

    // The Dak board (its window's calls): the window exists, its "Fast
    // Output" is checked, the display choice (3 "Single Page"), one text to
    // a frame, and the rotating series of pages.
    virtual bool DakAvailable() const { return false; }
    virtual bool DakFastData() const { return false; }
    virtual void SetDakDisplayChoice(int /*choice*/) {}
    virtual void SendToDak(int /*frame*/, const QString& /*text*/) {}
    virtual void DakClearSeries() {}
    virtual void DakAddToSeries(const QString& /*page*/) {}
    virtual void DakStartSeries(int /*frame*/) {}

    // The scoreboard's raw output (Micrograph leader pages): the board is a
    // Micrograph one (port set, type 20..22), its type, and one text.
    virtual bool MicroGraphScoreboard() const { return false; }
    virtual int ScoreboardType() const { return 0; }
    virtual void SendToScoreboard(const QByteArray& /*text*/) {}

    // The CODI window's timing settings, as numbers (0 for "none").
    struct CodiTimingSettings {
        int32_t FreezeTime = 5;       // F: seconds the finish (or an intermediate) stays frozen
        int32_t ToBeatTime = 3;       // W: seconds before the leader's time the time to beat shows
        int32_t FreezeInterval = 0;   // "Freeze on interval number"
        int32_t FreezeIntervalB = 0;  // the second one
        int32_t FreezeSpeed = 0;      // "Freeze on speed number"
    };
    virtual bool CodiAvailable() const { return false; }
    virtual CodiTimingSettings CodiSettings() const { return {}; }
    virtual void CodiDisplayTimeToBeat(int32_t /*ms*/) {}
    virtual void CodiClearTimeToBeat() {}
    virtual void CodiClearPlace() {}
    virtual void CodiShowSpeed(const QString& /*speed*/) {}

    // CODI overlay.
    virtual void CodiCountFrom(int32_t /*ms*/) {}
    virtual void CodiStopAt(int32_t /*ms*/, const QString& /*place*/, int32_t /*toBeatMs*/) {}
    virtual int32_t CodiToBeat(int /*ownSlot*/, int /*runCode*/, int /*resultCode*/) const { return 0; }
    virtual void CodiReset() {}

    // The live-results message window: when its choice is "Send Message,
    // erase when timing resumes", switch to "Clear any Message", empty the
    // message and send.
    virtual void ClearMessageWhenTimingResumes() {}
    // "Quorvane Message": the live-results message window, shown without
    // waiting.
    virtual void ShowLiveResultsMessage() {}
};

// ---------------------------------------------------------------- FIS Live
// The FIS Live senders of the main window. stampMicro is the impulse's time
// of day in microseconds (the event stamp is made from it and the race date).
class FisLiveSink {
public:
    virtual ~FisLiveSink() = default;
    // FIS Live switched on for the race, a FIS code and a valid sex.
    virtual bool Active() const { return false; }
    // Active and the run may be sent; for a three-run race it also makes it
    // the run FIS Live shows.
    virtual bool PrepareRun(int /*run*/) { return false; }
    virtual void Start(const QString& /*bib*/, int64_t /*stampMicro*/) {}
    virtual void NextStart(const QString& /*bib*/) {}
    virtual void Finish(const QString& /*bib*/, const QString& /*time*/, const QString& /*diff*/,
                        const QString& /*rank*/, bool /*correction*/, int64_t /*stampMicro*/)
    {
    }
    virtual void Intermediate(const QString& /*bib*/, const QString& /*time*/, const QString& /*diff*/,
                              const QString& /*rank*/, int /*n*/, bool /*correction*/, int64_t /*stampMicro*/)
    {
    }
    virtual void DNSStart(const QString& /*bib*/, bool /*correction*/) {}
    virtual void DNF(const QString& /*bib*/, bool /*correction*/) {}
    // A speed through trap n (an empty speed is not sent).
    virtual void Speed(const QString& /*bib*/, const QString& /*trap*/, const QString& /*speed*/,
                       const QString& /*rank*/, bool /*correction*/, int64_t /*stampMicro*/)
    {
    }
    // Clears the bib's time at intermediate 1..6, or its finish for 0.
    virtual void ClearTime(const QString& /*bib*/, int /*intermediate*/) {}
};

// ---------------------------------------------------------------- editors
// The editors a pop-up opens on a copy of a competitor. Each answers the
// edited copy on OK and nothing otherwise; the session writes it back only
// while the competitor's change stamp is unchanged.
enum class TimingEditor { Competitor, TimeOfDay, ImpulseFix };

class TimingEditorLauncher {
public:
    virtual ~TimingEditorLauncher() = default;
    // The editor's window is part of the program.
    virtual bool Available(TimingEditor /*editor*/) const { return false; }
    // The competitor editor (editWho = the slot); wantTODEdit: the editor
    // asked for the time-of-day editor next.
    virtual std::optional<CompetitorType> EditCompetitor(const CompetitorType& /*copy*/, int /*slot*/,
                                                         bool& wantTODEdit)
    {
        wantTODEdit = false;
        return std::nullopt;
    }
    virtual std::optional<CompetitorType> EditTimeOfDay(const CompetitorType& /*copy*/) { return std::nullopt; }
    // The impulse fix on runs 1 or 2 (run = the radio checked).
    virtual std::optional<CompetitorType> FixImpulse(const CompetitorType& /*copy*/, int /*slot*/, int /*run*/)
    {
        return std::nullopt;
    }
};

// ---------------------------------------------------------------- the program's seams
// What the program installed (not owned); nullptr goes back to the default,
// which does nothing.
TimingClock& TimingScreenClock();
void SetTimingScreenClock(TimingClock* clock);
TimingScreenOutputs& TimingOutputs();
void SetTimingOutputs(TimingScreenOutputs* outputs);
FisLiveSink& FisLive();
void SetFisLive(FisLiveSink* sink);
TimingEditorLauncher& TimingEditors();
void SetTimingEditors(TimingEditorLauncher* editors);
// All back to the defaults (start-up, tests).
void ResetTimingSeams();
