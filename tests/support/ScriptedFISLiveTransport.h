/*
 * Start settles a job synchronously and parks its result; Busy then reports true until
 * TakeFinished hands that result over. Outcomes are used up front to back, and the connection
 * state follows the latest job.
 */
#pragma once
// A FIS Live transport for tests, with no network: each job ends at once
// with its scripted outcome; with none scripted a message is acknowledged
// and a connect succeeds. It records the clients made and the jobs started.

#include <QList>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "exchange/FISLiveSender.h"

class ScriptedFISLiveTransport : public FISLiveTransport {
public:
    using Outcome = std::function<FISLiveSendResult(const QString& wire, int64_t sequence)>;

    void Create(int sex) override
    {
        exists = true;
        created << sex;
    }
    bool Exists() const override { return exists; }
    // Start can set the flag with no client created, so both are checked.
    bool Connected() override { return exists && connected; }
    void Start(const QString& wire, int64_t sequence) override
    {
        started << wire;
        sequences << sequence;
        FISLiveSendResult r;
        if (!outcomes.empty()) {
            r = outcomes.front()(wire, sequence);
            outcomes.pop_front();
        } else {
            r = Ack(wire, sequence);
        }
        connected = r.Connected;
        // Replaces a result not yet taken, so take each one before the next Start.
        result = r;
    }
    bool Busy() const override { return result.has_value(); }
    std::optional<FISLiveSendResult> TakeFinished() override
    {
        // Copied out before the reset; a second call gets std::nullopt, and Busy is false again.
        std::optional<FISLiveSendResult> r = result;
        result.reset();
        return r;
    }
    void StopAndWait() override {}
    // Leaves a waiting result, the remaining outcomes and the recorded lists in place.
    void Free() override
    {
        exists = false;
        connected = false;
    }

    static FISLiveSendResult Ack(const QString& wire, int64_t sequence)
    {
        FISLiveSendResult r;
        r.Sequence = sequence;
        r.Success = true;
        r.Connected = true;
        // An empty wire is a bare connect: no write is reported and no reply is built. A message
        // with sequence 7 gets a reply carrying 7.
        r.WriteAttempted = !wire.isEmpty();
        if (!wire.isEmpty())
            r.Reply = QStringLiteral("<livetiming sequence=\"%1\"/>").arg(sequence);
        return r;
    }
    static FISLiveSendResult Unreachable(const QString&, int64_t sequence)
    {
        FISLiveSendResult r;
        r.Sequence = sequence;
        r.Error = QStringLiteral("EFISLiveError: Connection refused");
        return r;
    }
    // Differs from Unreachable in WriteAttempted: here the message counts as sent, and only the
    // acknowledgement is absent.
    static FISLiveSendResult Unanswered(const QString&, int64_t sequence)
    {
        FISLiveSendResult r;
        r.Sequence = sequence;
        r.WriteAttempted = true;
        r.Error = QStringLiteral("No matching FIS acknowledgement within 15 seconds [stage=await reply]");
        return r;
    }

    bool exists = false;
    bool connected = false;
    std::optional<FISLiveSendResult> result;
    std::deque<Outcome> outcomes;
    QStringList started;
    QList<int64_t> sequences;
    QList<int> created;
};
