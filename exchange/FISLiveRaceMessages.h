#pragma once
// The FIS Live senders of the program: the race events the timing screens
// report, the set-up of a run (its activation, race information, schedule and
// start list), free text, and the resending of what is recorded for a
// competitor. Each reads the current race half as it is, tests that FIS Live
// is active and hands complete bodies to the sender's queue. Nothing is
// queued for a blank bib, time or speed, an unknown status, a clear index
// outside 0..6, a slot outside the list or a run the race does not have.

#include <QString>
#include <cstdint>

class FISLiveSender;

class FISLiveRaceMessages {
public:
    explicit FISLiveRaceMessages(FISLiveSender& sender) : sender_(sender) {}

    // The sender's FIS Live is switched on for the race.
    bool Active() const;
    // The event stamp of a time of day (microseconds) on the race date.
    static QString StampAt(int64_t micro);

    // ---- race events; text arguments are trimmed, an empty stamp is now
    void FISLiveStart(const QString& bib, const QString& eventStamp);
    void FISLiveNextStart(const QString& bib);
    void FISLiveIntermediate(const QString& bib, const QString& intTime, const QString& diff, const QString& rank,
                             int intNum, bool correction, const QString& eventStamp);
    void FISLiveSpeed(const QString& bib, int speedNum, const QString& speed, const QString& rank, bool correction,
                      const QString& eventStamp);
    void FISLiveFinish(const QString& bib, const QString& elapsedTime, const QString& diff, const QString& rank,
                       bool correction, const QString& eventStamp);
    // statusTag: "dns", "dnf", "dq" or "nps"; anything else sends nothing.
    void FISLiveStatus(const QString& bib, const QString& statusTag, bool correction);
    void FISLiveDNSStart(const QString& bib, bool correction);
    void FISLiveDNF(const QString& bib, bool correction);
    // Clears the finish (0) or intermediate 1..6.
    void FISLiveClearTime(const QString& bib, int intermediate);

    // ---- runs
    // Run 1 always, run 2 with two runs or more, run 3 in a three-run
    // slalom; never without a current half (sex 1 or 2).
    bool FISLiveRunAllowed(int runNum) const;
    // Active and allowed; in a three-run slalom it also queues the run's
    // activation.
    bool FISLivePrepareRun(int runNum);
    void FISLiveActivateRun(int runNum);
    // The race information, then the schedule of the run.
    void FISLiveSendRaceInformation(int runNum);
    void FISLiveSendStartList(int runNum);
    // An empty text clears the message FIS shows.
    void FISLiveSendMessage(const QString& s);

    // ---- resending a competitor's data of a run, as corrections
    // Intermediates, speeds and the finish or status ("dns" only with
    // includeDNS).
    void FISLiveSendAllDataCompRun(int who, int runNum, bool includeDNS);
    // The finish or the status alone ("dns" always).
    void FISLiveSendCompResultOnly(int who, int runNum);
    // Bibs separated by commas; each competitor found gets everything resent
    // (includeDNS); unknown bibs are passed over.
    void FISLiveSendResultsForBibs(const QString& bibs, int runNum);

private:
    // The finish or status of step four; false when the slot or run is out.
    void SendResult(int who, int runNum, bool includeDNS);
    static int FinishCode(int runNum);

    FISLiveSender& sender_;
};
