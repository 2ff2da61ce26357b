#pragma once
// The live results upload: the main window's upload timer (every 250 ms
// while the current half is registered) sends the entries of the live
// results queue one at a time to the service's rtcomp script, each confirmed
// before the next goes out, and every 80 ticks an acknowledgement request to
// rtack that proves the connection and carries the race's scoring
// parameters. The connection status, the queue label and the status bar
// panel show how it goes.
//
// It reads the race store (the current half) and the queue, and reaches the
// window and the worker only through the members below, which the main
// window sets and tests replace. It runs on the user-interface thread; the
// object must outlive any request it started (the main window's lifetime).

#include <QString>
#include <cstdint>
#include <functional>

#include "exchange/LiveResultsRequests.h"
#include "scoring/ProgramRandom.h"

struct SexType;

// The one-letter code of this software at the start of every upload.
inline constexpr char16_t LiveResultsSoftwareCode = u'T';

// What the upload reads of the windows at each tick.
struct LiveResultsUploadState {
    QString VersionNumber;   // as the About window shows it ("27.01")
    QString RevisionNumber;  // as the About window shows it ("3")
    bool DiagnosticsCapture = false;      // the main window's diagnostics capture is on
    bool DiagnosticFieldVisible = false;  // the tab's hidden request field was made visible
    bool TraceMemoVisible = false;        // the tab's HTTP trace memo is visible
};

// Sort values of results that are not times.
inline constexpr int32_t RTOnCourseSortValue = 2147483500;
inline constexpr int32_t RTDNSSortValue = 2147483607;
inline constexpr int32_t RTDNFSortValue = 2147483617;
inline constexpr int32_t RTDSQSortValue = 2147483627;

class LiveResultsUpload {
public:
    // ---- what the program gives
    std::function<LiveResultsUploadState()> State;
    // Starts a worker request (QVStartRequest); the callback runs later on
    // the user-interface thread.
    std::function<void(const QString& url, const QString& data, const QString& key, TQVReply callback)>
        StartRequest = QVStartRequest;
    std::function<bool()> RequestPending = QVRequestPending;
    // A whole number low..high (both included).
    std::function<int32_t(int32_t low, int32_t high)> Random = RandomBetween;
    // The tab's connection status label.
    std::function<void(const QString& text)> ShowStatus;
    // The tab's queue label and the status bar's third panel ("QV=n"), each
    // called only when its text changes.
    std::function<void(const QString& text)> ShowQueueLabel;
    std::function<void(const QString& text)> ShowQueuePanel;
    // A line for the diagnostics capture.
    std::function<void(const QString& line)> AddDiagnostics;
    // The tab's diagnostic field: the endpoint and the request data, the
    // password redacted (called only while the field is visible).
    std::function<void(const QString& text)> ShowRequest;
    // A line for the tab's HTTP trace memo (called only while it is visible).
    std::function<void(const QString& line)> AddTrace;

    // ---- state, all 0 or empty when the window is shown
    bool InRTTimer = false;
    int RTTickCount = 0;  // ticks since start-up
    int RTWaitCount = 0;  // ticks since the last confirmation; 160 after a failure
    int RTAckRandom = 0;
    QString RTAckExtraHeader;   // the race parameters of the last acknowledgement request
    QString RTExtraHeaderSent;  // the race parameters the service confirmed

    // The timer's tick. Never raises.
    void RTTimerTimer();
    // Callbacks of the entry upload and of the acknowledgement request.
    void RTCompReply(const QString& reply, const QString& error);
    void RTAckReply(const QString& reply, const QString& error);
    // n + " items left to send" and "QV=" + n, or "no data waiting to be
    // sent" and an empty panel.
    void UpdateRTQueueLabel();
    // "Upload All Competitors": the warnings through Prompt(), else a "D"
    // entry, a "C" entry "A" for every competitor and a "Z" entry queued.
    void RTUploadButtonClick();

    // The request data of the queue entry in the slot, sent with rtx, for
    // the current half (without the diagnostic field or a request).
    QString RTEntryData(int slot, int32_t rtx) const;

    // ---- parts of the request, for the current half
    // "&int<run><i>=", "&inti<run><i>=" for the intermediates and "&sp<run><s>="
    // for the speeds of the competitor in the slot; code "I1", "I2", "I3".
    static QString RTIntermediateParams(int slot, const QString& code);
    // The sort value of a result text and its time in ms.
    static int32_t RTResultSortValue(const QString& text, int32_t time);
    // The text, or "DNS" when it is empty.
    static QString RTResultOrDNS(const QString& text);
    // The race parameters of an alpine half ("&NR=" ... "&Z=0"), else empty.
    static QString RTAlpineExtraHeader();

private:
    LiveResultsUploadState Now() const { return State ? State() : LiveResultsUploadState(); }
    void SendQueueEntry(const LiveResultsUploadState& s);
    void SendAcknowledgement(const LiveResultsUploadState& s);
    void Trace(const QString& line) const;
    void SetQueueTexts(const QString& label, const QString& panel);

    int sentSlot_ = 0;
    int32_t sentRTX_ = 0;
    QString queueLabel_;
    QString queuePanel_;
    bool queueTextsShown_ = false;
};
