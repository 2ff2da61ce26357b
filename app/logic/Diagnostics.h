#pragma once
// The diagnostics capture: short lines gathered while the capture is
// switched on (each received timer character before and after it is
// processed, a snapshot of the computer at start), and the form that posts
// them to the maker at exit.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// The captured text: the start-up snapshot and the newest lines, each ended
// by CR, held as UTF-8 in two buffers. A chatty timer cannot exhaust memory:
// beyond Cap bytes the oldest whole lines (never the snapshot) are dropped,
// a slice at a time, and the lines' buffer keeps the one allocation it
// reserved.
class DiagnosticsCapture {
public:
    static constexpr qsizetype DefaultCap = 8 * 1024 * 1024;
    explicit DiagnosticsCapture(qsizetype cap = DefaultCap) : cap_(cap) {}

    // Appends the line and CR, only while capturing.
    void Add(const QString& line);
    // The snapshot lines, only while capturing and while nothing is
    // captured yet.
    void AddSnapshot(const QStringList& lines);
    void Clear();
    bool IsEmpty() const { return snapshot_.isEmpty() && lines_.isEmpty(); }
    QString Text() const;
    // Bytes of captured text.
    qsizetype Size() const { return snapshot_.size() + lines_.size(); }

    bool Capturing = false;

private:
    friend QString DiagnosticsPostBody(const QString&, const QString&, const QString&, const QString&,
                                       const DiagnosticsCapture&);
    qsizetype cap_;
    QByteArray snapshot_;
    QByteArray lines_;
};

// The computer's memory in bytes from the kernel's figures (the text of
// /proc/meminfo: "MemTotal:  16318412 kB", "MemAvailable: ..."); 0 for a
// figure that is missing.
struct MemoryFigures {
    int64_t Total = 0;
    int64_t Available = 0;
};
MemoryFigures MemoryFiguresFromMemInfo(const QString& memInfo);
MemoryFigures SystemMemoryFigures();

// The snapshot: "Ver " + version + "  Rev " + revision, the five header
// texts as they stand, then the memory lines.
QStringList InitialDiagnosticsLines(const QString& version, const QString& revision, const QStringList& headerTexts,
                                    const MemoryFigures& memory);

// A send-window field as it is sent: "," becomes " -" and "'" becomes "`".
QString SanitiseDiagnosticsField(const QString& text);
// "&software=...&name=...&email=...&comment=...&data=...", every value
// percent-encoded; the second form takes the captured text as it is held,
// without a copy of it as text first.
QString DiagnosticsPostBody(const QString& software, const QString& name, const QString& email,
                            const QString& comment, const QString& data);
QString DiagnosticsPostBody(const QString& software, const QString& name, const QString& email,
                            const QString& comment, const DiagnosticsCapture& data);
// The setting that holds the address of the maker's diagnostics endpoint; it
// has no built-in value, so nothing is posted until it is set.
inline const QString DiagnosticsEndpointSetting = QStringLiteral("Diagnostics Endpoint");
