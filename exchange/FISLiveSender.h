#pragma once
// The sending side of the FIS Live client: messages queued for the race half
// they belong to, sent one at a time through the transport (a TCP client and
// its send jobs), each removed on its acknowledgement, kept and retried when
// the server cannot be reached, skipped (and written to "FIS Live Skipped.txt")
// when the server may have seen it, or pausing its race when it is a run
// activation of a three-run slalom. Messages of another race half are held
// until that half is current again. It runs on the user-interface thread;
// the window shows what it reports and gives it the race's current state.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// What the sender reads of the program at each step.
struct FISLiveRaceState {
    bool Sending = false;  // "Send data to FIS Live" is ticked
    QString FisCode;       // the header's FIS code box
    int CurrentSex = 0;
    QString RaceFile;  // the current race file
    double RaceDate = 0;
    bool ThreeRunSlalom = false;
    int WhoRegistered = 0;  // 0: the organiser registered the race
    QString Password;       // the half's FIS Live password
    QString DataFolder;     // empty: the user data folder
    bool LogTransmissions = false;
    QString FisRaceCode;  // the header's FIS race code (the log file's name)
    bool ChangingGender = false;
};

// The outcome of one send job.
struct FISLiveSendResult {
    int64_t Sequence = 0;  // 0 for a connect-only job
    bool Success = false;
    bool WriteAttempted = false;
    bool Connected = false;
    bool Rejected = false;
    QString Reply;
    QString Error;
};

// The TCP client of one race half and its send jobs (one at a time).
class FISLiveTransport {
public:
    virtual ~FISLiveTransport() = default;
    // A new client for the half (1 men, 2 women); it does not connect.
    virtual void Create(int sex) = 0;
    virtual bool Exists() const = 0;
    virtual bool Connected() = 0;
    // Starts a job: connect only for an empty message.
    virtual void Start(const QString& wireMessage, int64_t sequence) = 0;
    // A job was started and its result not taken yet.
    virtual bool Busy() const = 0;
    // The result of a finished job, once; nothing while it runs.
    virtual std::optional<FISLiveSendResult> TakeFinished() = 0;
    // Asks a running job to stop and waits for it to end.
    virtual void StopAndWait() = 0;
    // Disconnects (errors ignored) and drops the client.
    virtual void Free() = 0;
};

// The pending message's password replaced by "[redacted]", plain and in
// its XML-escaped form (a server may echo either).
QString FISLiveRedacted(const QString& text, const QString& password);

inline const QString FISLiveSkippedFileName = QStringLiteral("FIS Live Skipped.txt");

// A steady millisecond counter: the sender's clock in the program.
uint64_t SteadyMilliseconds();

class FISLiveSender {
public:
    // ---- what the program gives
    std::function<FISLiveRaceState()> State;
    std::function<uint64_t()> Tick = SteadyMilliseconds;
    // The maker's password, for races the maker registered (read only when
    // such a race queues a message).
    std::function<QString()> MakerPassword = [] { return QString(); };
    std::function<QDateTime()> LocalNow = [] { return QDateTime::currentDateTime(); };
    FISLiveTransport* Transport = nullptr;
    // Shows the status label's text and hint, the connection labels, the
    // memo's lines (changed), and sets the timer's interval.
    std::function<void(const QString& text, const QString& hint)> ShowQueueSize;
    std::function<void(bool connected)> ShowConnected;
    std::function<void()> MemoChanged;
    std::function<void(int milliseconds)> SetTimerInterval;
    // The keep-alive time and the retry delays, shortened by tests.
    int KeepAliveMs = 300000;
    int RetryMs = 3000;
    int LongRetryMs = 15000;

    // ---- the queue of the current race
    bool Active() const;
    QString Context() const;
    void AddToQueue(const QString& toSend);
    int FirstPending() const;
    int PendingCount() const;
    bool QueuePaused() const;
    int SkippedCount() const { return skipped_; }

    // ---- the timer and the sends
    void TimerTick();
    void SendFinished();
    void ProcessReply(const QString& reply);
    void SkipMessage(int index);
    void UpdateQueueSize();
    void Log(const QString& line);
    const QStringList& MemoLines() const { return memo_; }

    // ---- the client
    void SocketCreate();
    // The timer at 500 ms and one tick at once.
    void SocketOpen();
    void SocketDisconnectAndFree();

    // ---- commands; ask shows the warning (Yes and No)
    void RetryPaused(const std::function<bool(const QString& warning)>& ask);
    void DiscardPending(const std::function<bool(const QString& warning)>& ask);

private:
    FISLiveRaceState Now() const { return State ? State() : FISLiveRaceState(); }
    static QString ContextOf(const FISLiveRaceState& s);
    static bool ActiveIn(const FISLiveRaceState& s);
    void Remove(int index);
    QString FolderOf(const FISLiveRaceState& s) const;

    QString socketContext_;
    uint64_t retryAt_ = 0;
    uint64_t lastActivity_ = 0;
    int connectFailures_ = 0;
    bool inTimer_ = false;
    int skipped_ = 0;
    QStringList memo_;
};
