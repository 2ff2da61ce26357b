#pragma once
// One message as the live-data server reads it: the "livetiming" envelope
// around a body, and the server's answer to it.

#include <QByteArray>
#include <QString>
#include <cstdint>

struct FisLiveEnvelope {
    bool WellFormed = false;  // an envelope with codex, passwd, a sequence above 0 and timestamp
    QString Codex;
    QString Password;
    int64_t Sequence = 0;  // 0 when there is none
    QString Timestamp;
    QString Body;      // the XML inside the envelope, as the client built it
    QString BodyRoot;  // the name of the body's root element; empty when it has none
};

// Reads one complete document cut out of the stream. Not well formed: not
// XML, a DTD or an entity reference, a root other than "livetiming", an
// attribute missing, a sequence that is not all digits and above 0, a
// character that XML does not allow (a control character, for one). The
// codex and the sequence read before the fault are kept for the answer.
FisLiveEnvelope ReadFisLiveEnvelope(const QString& text);

// True for the roots of the messages the server takes: command, raceinfo,
// startlist, message, raceevent, keepalive.
bool IsFisLiveMessageKind(const QString& root);

// The answer: the declaration and CR LF, then an empty "livetiming" element
// with codex, sequence and the server's time stamp of now, or with an
// "error" child holding the error when there is one.
QByteArray FisLiveAnswer(const QString& codex, int64_t sequence, const QString& error = QString());
