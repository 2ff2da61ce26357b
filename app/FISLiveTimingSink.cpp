/*
 * Passes each timing event straight on to the race-message sender it holds by reference, which
 * must outlive it. Texts go through unchanged, except that a speed trap becomes a number. Calls
 * that carry an impulse time convert it with StampAt inside a try block, so an exception from the
 * conversion or the sending ends in the error log there; the other calls have no handler and let
 * exceptions through to the timing screen.
 */
#include "app/FISLiveTimingSink.h"

#include "core/ErrorLog.h"

bool TFISLiveTimingSink::Active() const { return messages_.Active(); }

bool TFISLiveTimingSink::PrepareRun(int run) { return messages_.FISLivePrepareRun(run); }

void TFISLiveTimingSink::Start(const QString& bib, int64_t stampMicro)
{
    try {
        messages_.FISLiveStart(bib, FISLiveRaceMessages::StampAt(stampMicro));
    }
    LOG_CATCH("Main", 8636)
}

void TFISLiveTimingSink::NextStart(const QString& bib) { messages_.FISLiveNextStart(bib); }

void TFISLiveTimingSink::Finish(const QString& bib, const QString& time, const QString& diff, const QString& rank,
                                bool correction, int64_t stampMicro)
{
    try {
        messages_.FISLiveFinish(bib, time, diff, rank, correction, FISLiveRaceMessages::StampAt(stampMicro));
    }
    LOG_CATCH("Main", 8637)
}

void TFISLiveTimingSink::Intermediate(const QString& bib, const QString& time, const QString& diff, const QString& rank,
                                      int n, bool correction, int64_t stampMicro)
{
    try {
        messages_.FISLiveIntermediate(bib, time, diff, rank, n, correction, FISLiveRaceMessages::StampAt(stampMicro));
    }
    LOG_CATCH("Main", 8638)
}

void TFISLiveTimingSink::DNSStart(const QString& bib, bool correction) { messages_.FISLiveDNSStart(bib, correction); }

void TFISLiveTimingSink::DNF(const QString& bib, bool correction) { messages_.FISLiveDNF(bib, correction); }

void TFISLiveTimingSink::Speed(const QString& bib, const QString& trap, const QString& speed, const QString& rank,
                               bool correction, int64_t stampMicro)
{
    try {
        // The sender takes the trap as a number: " 2 " gives 2, and an empty or non-numeric text
        // gives 0.
        messages_.FISLiveSpeed(bib, trap.trimmed().toInt(), speed, rank, correction,
                               FISLiveRaceMessages::StampAt(stampMicro));
    }
    LOG_CATCH("Main", 8639)
}

void TFISLiveTimingSink::ClearTime(const QString& bib, int intermediate)
{
    messages_.FISLiveClearTime(bib, intermediate);
}
