/*
 * Queues message bodies and sends them one at a time through Transport, driven by TimerTick.
 * AddToQueue stores each body with the codex, password and race context of that moment, and only
 * entries of the current context are sent; the others are held. Each tick first takes in the
 * result of the previous send, then starts at most one new one. An acknowledged message is
 * removed, one that was never written is retried later, and one written but unconfirmed or
 * rejected is skipped, or pauses the queue if it is a run activation. Times for retry and
 * keepalive come from Tick().
 */
#include "exchange/FISLiveSender.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <chrono>
#include <cmath>

#include "core/CodeTables.h"
#include "exchange/FISLiveProtocol.h"
#include "exchange/FISLiveQueue.h"

namespace {

// The index is 1-based and not checked. The reference does not outlive a resize in AddToQueue, and
// after Remove it may show a different message.
FISLiveQueueType& Entry(int index) { return FISLiveQueue()[static_cast<size_t>(index)]; }

bool AppendUtf8(const QString& path, const QString& text, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        error = file.errorString();
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    // Flushing here brings a failed write to light while the error can still be returned. The file
    // is not opened in text mode, so callers supply CR LF themselves.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace

// A steady clock never jumps when the computer's time is set, so intervals measured with it stay
// right.
uint64_t SteadyMilliseconds()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

QString FISLiveRedacted(const QString& text, const QString& password)
{
    if (password.isEmpty())
        return text;
    QString out = text;
    out.replace(password, QStringLiteral("[redacted]"));
    // The password may also appear in its XML form: "a&b" is written "a&amp;b" in an envelope,
    // which the first replacement would not find.
    const QString escaped = FISXmlEscape(password);
    if (escaped != password)
        out.replace(escaped, QStringLiteral("[redacted]"));
    return out;
}

bool FISLiveSender::ActiveIn(const FISLiveRaceState& s)
{
    return s.Sending && !s.FisCode.trimmed().isEmpty() && (s.CurrentSex == 1 || s.CurrentSex == 2);
}

bool FISLiveSender::Active() const { return ActiveIn(Now()); }

// Two entries belong to the same race when these strings are equal. Lower case makes the spelling
// of the file name irrelevant, and truncation drops the time of day: a date of 45000.75 gives
// 45000.
QString FISLiveSender::ContextOf(const FISLiveRaceState& s)
{
    if (s.CurrentSex != 1 && s.CurrentSex != 2)
        return QString();
    return s.RaceFile.toLower() + u'\t' + QString::number(s.CurrentSex) + u'\t' + s.FisCode.trimmed() + u'\t' +
           QString::number(static_cast<qint64>(std::trunc(s.RaceDate)));
}

QString FISLiveSender::Context() const { return ContextOf(Now()); }

QString FISLiveSender::FolderOf(const FISLiveRaceState& s) const
{
    if (!s.DataFolder.isEmpty())
        return s.DataFolder;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return folder;
}

void FISLiveSender::AddToQueue(const QString& toSend)
{
    const FISLiveRaceState s = Now();
    if (toSend.isEmpty() || !ActiveIn(s))
        return;
    // Codex, password and context are copied now, so a later change of race or settings does not
    // alter a message already waiting.
    FISLiveQueueType e;
    e.FLToSend = toSend;
    // Only a run activation in a three-run slalom stops the queue when it fails; the results
    // behind it depend on the right run being active.
    e.PauseOnFailure = s.ThreeRunSlalom && toSend.contains(QLatin1String("<activerun "));
    e.Context = ContextOf(s);
    e.Codex = s.FisCode.trimmed();
    e.Password = s.WhoRegistered != 0 ? MakerPassword() : s.Password;
    SetFISLiveSequence(FISLiveSequence() + 1);
    e.FLSequence = FISLiveSequence();
    std::vector<FISLiveQueueType>& queue = FISLiveQueue();
    const int count = FISLiveQueueCount();
    // Index count + 1 must exist before it is written. With 501 entries and a count of 500, index
    // 501 is needed, so the vector grows to 1001.
    if (static_cast<size_t>(count) + 1 >= queue.size())
        queue.resize(static_cast<size_t>(count) + 501);
    SetFISLiveQueueCount(count + 1);
    Entry(count + 1) = e;
    UpdateQueueSize();
}

// Entries of other races are stepped over, not removed; they become eligible again when their race
// is current. The result is 0 when none waits.
int FISLiveSender::FirstPending() const
{
    const QString context = Context();
    for (int i = 1; i <= FISLiveQueueCount(); ++i)
        if (Entry(i).Context == context)
            return i;
    return 0;
}

int FISLiveSender::PendingCount() const
{
    const QString context = Context();
    int n = 0;
    for (int i = 1; i <= FISLiveQueueCount(); ++i)
        if (Entry(i).Context == context)
            ++n;
    return n;
}

// Looking at the first entry is enough, because nothing behind it is sent before it leaves the
// queue.
bool FISLiveSender::QueuePaused() const
{
    const int i = FirstPending();
    return i > 0 && Entry(i).Paused;
}

void FISLiveSender::Remove(int index)
{
    const int count = FISLiveQueueCount();
    if (index < 1 || index > count)
        return;
    // Later entries move down by one, so the order of sending is kept. Removing 2 of 4 moves 3 to
    // 2 and 4 to 3; slot 4 is then emptied, password included.
    for (int i = index; i < count; ++i)
        Entry(i) = std::move(Entry(i + 1));
    Entry(count) = FISLiveQueueType();
    SetFISLiveQueueCount(count - 1);
}

void FISLiveSender::TimerTick()
{
    const FISLiveRaceState s = Now();
    // The flag turns away a tick that arrives while another is still running, for example from
    // within a callback.
    if (!Transport || s.ChangingGender || inTimer_)
        return;
    inTimer_ = true;
    // The destructor resets the flag on every way out, including the early returns below and an
    // exception.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{inTimer_};

    // The finished send must be taken in before a new one is chosen, since it may remove the first
    // entry or set the retry time.
    SendFinished();
    if (Transport->Busy())
        return;
    UpdateQueueSize();
    if (!ActiveIn(s) || Tick() < retryAt_)
        return;
    // A connection belongs to the race it was created for; after a change of race it is dropped
    // and a new one made.
    if (Transport->Exists() && socketContext_ != ContextOf(s))
        SocketDisconnectAndFree();
    if (!Transport->Exists())
        SocketCreate();
    const int i = FirstPending();
    if (i == 0) {
        if (Transport->Connected()) {
            // The keepalive is an ordinary queue entry with its own sequence number. It goes out
            // on a later tick and is awaited like any message.
            if (Tick() - lastActivity_ >= static_cast<uint64_t>(KeepAliveMs))
                AddToQueue(QStringLiteral("<keepalive/>\r"));
        } else {
            // An empty text with sequence 0 only opens the connection; SendFinished knows such a
            // result by the 0.
            Transport->Start(QString(), 0);
        }
        return;
    }
    FISLiveQueueType& e = Entry(i);
    if (e.Paused)
        return;
    // Built once: a message sent again goes out exactly as before.
    if (e.WireMessage.isEmpty())
        e.WireMessage = FISEnvelope(e.FLToSend, e.Codex, e.Password, e.FLSequence);
    ++e.Attempts;
    const QDateTime now = LocalNow();
    // The moment is kept as days since 1899-12-30 with the time as a fraction: noon on 1900-01-01
    // gives 2.5.
    e.Sent = double(QDate(1899, 12, 30).daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 86400000.0;
    Log(QStringLiteral("Sending #") + QString::number(e.FLSequence) + QStringLiteral(" for codex ") + e.Codex);
    // The body is logged rather than the envelope, because the envelope carries the password.
    Log(e.FLToSend);
    Transport->Start(e.WireMessage, e.FLSequence);
}

void FISLiveSender::SendFinished()
{
    if (!Transport)
        return;
    const std::optional<FISLiveSendResult> r = Transport->TakeFinished();
    if (!r)
        return;
    // Once something was written the connection had been made, so the run of connection failures
    // is over even if the send failed.
    if (r->Success || r->WriteAttempted)
        connectFailures_ = 0;
    if (r->Success) {
        lastActivity_ = Tick();
        retryAt_ = 0;
        if (!r->Reply.isEmpty())
            ProcessReply(r->Reply);
    } else {
        int delay = RetryMs;
        if (!r->WriteAttempted) {
            // The counter stops at 3: the first two failures in a row wait RetryMs, the third and
            // all later ones LongRetryMs.
            if (connectFailures_ < 3)
                ++connectFailures_;
            if (connectFailures_ == 3)
                delay = LongRetryMs;
        }
        retryAt_ = Tick() + static_cast<uint64_t>(delay);
        const QString seconds = QString::number(delay / 1000);
        int index = 0;
        for (int i = 1; i <= FISLiveQueueCount() && r->Sequence != 0; ++i)
            if (Entry(i).FLSequence == r->Sequence) {
                index = i;
                break;
            }
        if (index > 0) {
            FISLiveQueueType& e = Entry(index);
            e.Paused = false;
            e.LastError = FISLiveRedacted(r->Error, e.Password);
            if (r->WriteAttempted) {
                // The server may have received it: never sent again by itself.
                SkipMessage(index);
                // The connection did work, so the next message need not wait. If the entry was
                // paused instead, the pause itself holds the queue.
                retryAt_ = 0;
            } else {
                Log(QStringLiteral("FIS connection unavailable; #") + QString::number(e.FLSequence) +
                    QStringLiteral(" attempt ") + QString::number(e.Attempts) +
                    QStringLiteral("; unsent message retained; retry in ") + seconds + QStringLiteral(" seconds. ") +
                    e.LastError);
            }
        } else if (r->Sequence == 0) {
            Log(QStringLiteral("FIS connection unavailable; retry in ") + seconds + QStringLiteral(" seconds. ") +
                r->Error);
        }
    }
    if (ShowConnected)
        ShowConnected(r->Connected);
    UpdateQueueSize();
}

void FISLiveSender::ProcessReply(const QString& reply)
{
    int64_t sequence = 0;
    QString error;
    if (!FISCheckReply(reply, sequence, error)) {
        Log(QStringLiteral("Invalid FIS reply; no pending message was removed."));
        return;
    }
    // The whole queue is searched, not just the current race, so a late reply still settles its
    // message after a change of race.
    for (int i = 1; i <= FISLiveQueueCount(); ++i) {
        FISLiveQueueType& e = Entry(i);
        if (e.FLSequence != sequence)
            continue;
        if (!error.isEmpty()) {
            e.LastError = FISLiveRedacted(QStringLiteral("FIS rejected message: ") + error.left(500), e.Password);
            SkipMessage(i);
        } else {
            Remove(i);
            Log(QStringLiteral("Reply received for #") + QString::number(sequence));
        }
        // The loop must end here: the entry may be gone and the later ones moved down, so e and i
        // no longer fit.
        break;
    }
    UpdateQueueSize();
}

void FISLiveSender::SkipMessage(int index)
{
    if (index < 1 || index > FISLiveQueueCount())
        return;
    FISLiveQueueType& e = Entry(index);
    // A paused activation stays first in the queue and is not counted as skipped; it waits for
    // RetryPaused or DiscardPending.
    if (e.PauseOnFailure) {
        e.Paused = true;
        Log(QStringLiteral("Run activation was not confirmed for codex ") + e.Codex +
            QStringLiteral(". Sending paused. Check the FIS display and use Other Options to retry or discard pending "
                           "messages."));
        return;
    }
    ++skipped_;
    const QString line = LocalNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" SKIPPED #") +
                         QString::number(e.FLSequence) + QStringLiteral(" codex ") + e.Codex + QStringLiteral(": ") +
                         e.LastError;
    Log(line + QStringLiteral(". Continuing automatically."));
    const QString path = QDir(FolderOf(Now())).filePath(FISLiveSkippedFileName);
    QString fault;
    if (!AppendUtf8(path,
                    line + QStringLiteral("\r\n") + QStringLiteral("Race context: ") + e.Context +
                        QStringLiteral("\r\n") + e.FLToSend + QStringLiteral("\r\n"),
                    fault))
        Log(QStringLiteral("Could not save skipped-message log: ") + fault);
    // Removal comes last, since the log line and the file record still read e. It happens even if
    // the file could not be written.
    Remove(index);
}

void FISLiveSender::UpdateQueueSize()
{
    const int pending = PendingCount();
    QString text = QStringLiteral("Awaiting reply: ") + QString::number(pending);
    // Held entries are the live ones of other races: with 5 live and 3 of this race the text reads
    // "Awaiting reply: 3 (2 held)".
    if (FISLiveQueueCount() > pending)
        text += QStringLiteral(" (") + QString::number(FISLiveQueueCount() - pending) + QStringLiteral(" held)");
    const bool paused = QueuePaused();
    if (paused)
        text += QStringLiteral(" - PAUSED (Other Options to retry)");
    if (skipped_ > 0)
        text += QStringLiteral(" - Skipped this session: ") + QString::number(skipped_);
    QString hint = QStringLiteral(
        "Automatic recovery: unsent messages are retained. After three connection failures, retry every 15 seconds. "
        "Sent but unconfirmed or rejected messages are skipped. See FIS Live Skipped.txt in the data folder. Held "
        "records belong to other races.");
    if (paused) {
        const FISLiveQueueType& e = Entry(FirstPending());
        hint = QStringLiteral("Paused #") + QString::number(e.FLSequence) + QStringLiteral(": ") + e.LastError +
               QStringLiteral("\r\n") +
               QStringLiteral("No automatic retry. Use Other Options to retry or discard after checking FIS.");
    }
    if (ShowQueueSize)
        ShowQueueSize(text, hint);
}

void FISLiveSender::Log(const QString& line)
{
    const QDateTime now = LocalNow();
    // The oldest line goes only once more than 40 are held, so the memo levels off at 41 lines.
    if (memo_.size() > 40)
        memo_.removeFirst();
    memo_ << now.toString(QStringLiteral("HH:mm:ss")) + u' ' + line;
    if (MemoChanged)
        MemoChanged();
    const FISLiveRaceState s = Now();
    if (!s.LogTransmissions)
        return;
    const QString path =
        QDir(FolderOf(s))
            .filePath(QStringLiteral("FIS Live Log ") + SafeFileNameComponent(s.FisRaceCode) + QStringLiteral(".txt"));
    // A failure to write is dropped, because reporting it through Log would lead straight back to
    // this write.
    QString ignored;
    AppendUtf8(path, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u' ' + line + QStringLiteral("\r\n"),
               ignored);
}

void FISLiveSender::SocketCreate()
{
    SocketDisconnectAndFree();
    const FISLiveRaceState s = Now();
    Transport->Create(s.CurrentSex);
    // This must follow SocketDisconnectAndFree, which clears the context. Setting the activity
    // time as well makes the keepalive interval count from the creation.
    socketContext_ = ContextOf(s);
    lastActivity_ = Tick();
}

void FISLiveSender::SocketOpen()
{
    if (SetTimerInterval)
        SetTimerInterval(500);
    // Ticking at once starts the connection without waiting for the timer's first interval.
    TimerTick();
}

void FISLiveSender::SocketDisconnectAndFree()
{
    if (Transport->Busy()) {
        Transport->StopAndWait();
        // The result of the stopped send is taken in before the transport is freed, so its message
        // is settled as removed, skipped, paused or kept for retry.
        SendFinished();
    }
    Transport->Free();
    socketContext_.clear();
    if (ShowConnected)
        ShowConnected(false);
}

void FISLiveSender::RetryPaused(const std::function<bool(const QString& warning)>& ask)
{
    // A result that has just come in may change which entry is first, so it is handled before the
    // paused one is looked up.
    SendFinished();
    const int i = FirstPending();
    if (i == 0 || !Entry(i).Paused)
        return;
    if (!ask(QStringLiteral("FIS may already have received this message. Check the FIS display first.\r\rRetrying a "
                            "startlist or clear command can erase results. Retry this message?")))
        return;
    FISLiveQueueType& e = Entry(i);
    // WireMessage is left as it is, so the retry sends the same envelope with the same sequence
    // number.
    e.Paused = false;
    e.LastError.clear();
    Log(QStringLiteral("Manual retry requested for #") + QString::number(e.FLSequence));
    retryAt_ = 0;
    UpdateQueueSize();
}

void FISLiveSender::DiscardPending(const std::function<bool(const QString& warning)>& ask)
{
    if (!ask(QStringLiteral("Discard all pending FIS messages for the current race?\r\rLocal race results will "
                            "remain. Any messages already received by FIS cannot be recalled.")))
        return;
    // Stopping first settles a message still being sent, so no result arrives later for an entry
    // that has been discarded.
    SocketDisconnectAndFree();
    const QString context = Context();
    // Counting down keeps the index right, because Remove moves only the entries above it, which
    // have already been checked. Entries of other races stay.
    for (int i = FISLiveQueueCount(); i >= 1; --i)
        if (Entry(i).Context == context)
            Remove(i);
    UpdateQueueSize();
}
