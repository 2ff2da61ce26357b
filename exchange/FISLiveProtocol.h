#pragma once
// The FIS Live wire protocol, shared by the client and the project's own
// live-data server: the escaping of XML text, the UTC time stamps, the
// "livetiming" envelope around every message, cutting complete XML documents
// out of a byte stream, and the check of an acknowledgement.
//
// XML is written one way throughout: "<", the name, for each attribute one
// blank, name="value", then ">" ("/>" for an empty element); "</name>" to
// end; no other blanks inside tags.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>

#include "core/Exceptions.h"

// A framing fault of the received bytes (the text says which).
class EFISLiveError : public EProgramError {
public:
    using EProgramError::EProgramError;
};

// The most a reply (and the receive buffer) may hold.
inline constexpr int FISReplyLimit = 65536;

// TAB, LF and CR as character references, the five markup characters as
// entities, every other control character, a lone surrogate, U+FFFE and
// U+FFFF as one blank; a surrogate pair is kept.
QString FISXmlEscape(const QString& text);

// "yyyy-mm-ddThh:nn:ss.zzzZ" of a local moment expressed in UTC (with the
// daylight-saving rule in force at that moment).
QString FISTimestampFromLocal(const QDateTime& local);
// The clock's current moment in UTC, in the same form.
QString FISTimestampNow();
// The stamp of a time of day (microseconds) of a race date (days since
// 1899-12-30, as the race stores it): now for a time of 0 or less; a date
// of 0 or less stands for today.
QString FISTimestampAt(double raceDate, int64_t micro);
// " timestamp=\"…\"" with the stamp escaped, or with now when it is empty.
QString FISTimestampAttr(const QString& stamp);
// " correction=\"y\"" for a correction, else empty.
QString FISCorrectionAttr(bool correction);

// The clock the stamps read (UTC); tests set their own.
std::function<QDateTime()>& FISLiveClock();

// The whole wire text of a message: the declaration and CR LF, the
// "livetiming" start tag with codex, passwd, sequence and timestamp (now)
// and CR LF, the body as it is, the end tag (no line end: the writer adds
// CR LF).
QString FISEnvelope(const QString& body, const QString& codex, const QString& password, int64_t sequence);

// 1-based position of needle in text at or after the 1-based start, 0 when
// absent.
int FISFindFrom(const QByteArray& needle, const QByteArray& text, int start);

// Cuts the first complete XML document out of the front of buffer: true
// with reply set to it (decoded from UTF-8, a leading byte-order mark left
// out) and its bytes gone from the buffer; false while it is incomplete
// (the buffer as it was). Comments, processing instructions and white space
// before the root travel with the reply. Raises EFISLiveError for a buffer
// over 64 KB, text outside the root, CDATA outside it, a declaration
// ("<!…>"), an empty tag and a closing tag without its opening one. The
// server reads messages with a larger limit than the client's replies.
bool FISExtractReply(QByteArray& buffer, QString& reply, qsizetype limit = FISReplyLimit);

// True when reply is a well-formed "livetiming" document (no DTD) whose
// sequence attribute is all digits and above 0: sequence is then set, and
// error holds the trimmed text of its first "error" child ("FIS rejected
// this message" when that is empty), else empty. A document with an error
// but no valid sequence gives false with the error text kept.
bool FISCheckReply(const QString& reply, int64_t& sequence, QString& error);
