/*
 * Collects diagnostic lines in a buffer of limited size, reads the system's memory figures, and
 * encodes the result as the body of a form post. The capture keeps its starting snapshot apart
 * from the running lines, so making room drops only old lines. Both parts are UTF-8 with a CR
 * after each line; the trimming relies on that ending, and the post body reads the two parts
 * directly.
 */
#include "app/logic/Diagnostics.h"

#include <QByteArrayView>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <initializer_list>

void DiagnosticsCapture::Add(const QString& line)
{
    if (!Capturing)
        return;
    QByteArray entry = line.toUtf8();
    entry += '\r';
    // The lines' one buffer, taken once; its pages fill as lines come.
    if (lines_.capacity() < cap_)
        lines_.reserve(cap_);
    // The bytes by which the new entry would pass the cap. With cap_ 1600, Size() 1590 and an
    // entry of 50 bytes, over is 40, and at least 40 + 100 bytes of old lines go if that many are
    // there.
    const qsizetype over = Size() + entry.size() - cap_;
    if (over > 0 && !lines_.isEmpty()) {
        // The oldest lines go a sixteenth of the cap at a time, so the rest
        // is moved seldom. A line ends at the last CR of a run: the
        // character a timer line reports may itself be a CR.
        qsizetype last = std::min(lines_.size(), over + cap_ / 16) - 1;
        // Moves on to the end of the line the cut falls in, so no partial line or split UTF-8
        // character is left at the front. The buffer ends with a CR, as each entry does, so the
        // search stops inside it at the latest on the last byte.
        while (!(lines_[last] == '\r' && (last + 1 == lines_.size() || lines_[last + 1] != '\r')))
            ++last;
        const qsizetype kept = lines_.size() - (last + 1);
        char* bytes = lines_.data();
        // Source and target overlap when more is kept than dropped, which memmove allows and
        // memcpy does not.
        std::memmove(bytes, bytes + last + 1, static_cast<size_t>(kept));
        lines_.truncate(kept);
    }
    // A line longer than the room the snapshot leaves is not kept.
    if (Size() + entry.size() <= cap_)
        lines_ += entry;
}

void DiagnosticsCapture::AddSnapshot(const QStringList& lines)
{
    // The snapshot is taken only as the first content; once there is a snapshot or a line, further
    // calls do nothing until Clear. The cap is not applied here, so a large snapshot leaves less
    // room for lines.
    if (!Capturing || !IsEmpty())
        return;
    for (const QString& line : lines) {
        snapshot_ += line.toUtf8();
        snapshot_ += '\r';
    }
}

void DiagnosticsCapture::Clear()
{
    // Assigning new arrays gives up the reserved buffer as well; the next captured line reserves
    // it again. Capturing itself is not changed.
    snapshot_ = QByteArray();
    lines_ = QByteArray();
}

QString DiagnosticsCapture::Text() const
{
    QString text = QString::fromUtf8(snapshot_);
    text += QString::fromUtf8(lines_);
    return text;
}

MemoryFigures MemoryFiguresFromMemInfo(const QString& memInfo)
{
    MemoryFigures figures;
    // In multiline mode ^ and $ match at each line, so the two entries are found wherever they
    // stand in the text. A figure whose line is missing keeps its default.
    static const QRegularExpression line(QStringLiteral("^(MemTotal|MemAvailable):\\s*(\\d+)\\s*(kB)?\\s*$"),
                                         QRegularExpression::MultilineOption);
    auto it = line.globalMatch(memInfo);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        int64_t value = m.captured(2).toLongLong();
        // The figures are kept in bytes: "MemTotal: 2048 kB" gives 2097152, while a number without
        // a unit is taken as it is.
        if (!m.captured(3).isEmpty())
            value *= 1024;
        if (m.captured(1) == QLatin1String("MemTotal"))
            figures.Total = value;
        else
            figures.Available = value;
    }
    return figures;
}

MemoryFigures SystemMemoryFigures()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    // Where the system has no such file, the default figures are returned and no error is raised.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return MemoryFiguresFromMemInfo(QString::fromLatin1(file.readAll()));
}

QStringList InitialDiagnosticsLines(const QString& version, const QString& revision, const QStringList& headerTexts,
                                    const MemoryFigures& memory)
{
    QStringList lines{QStringLiteral("Ver ") + version + QStringLiteral("  Rev ") + revision};
    lines << headerTexts;
    lines << QStringLiteral("Total memory: %1 Bytes").arg(memory.Total);
    lines << QStringLiteral("Available memory: %1 Bytes").arg(memory.Available);
    return lines;
}

// "Smith, Jo" becomes "Smith - Jo", as the blank after the comma stays; an apostrophe becomes a
// backtick.
QString SanitiseDiagnosticsField(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char(','), QStringLiteral(" -"));
    s.replace(QLatin1Char('\''), QLatin1Char('`'));
    return s;
}

namespace {

// Form values are percent-encoded from their UTF-8 bytes: everything but
// letters, digits and "-._~".
bool Unreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Must count just as AppendEncoded writes, one byte for a kept character and three for an encoded
// one, or the reserved size no longer fits.
qsizetype EncodedSize(QByteArrayView bytes)
{
    qsizetype size = 0;
    for (const char c : bytes)
        size += Unreserved(c) ? 1 : 3;
    return size;
}

void AppendEncoded(QByteArray& out, QByteArrayView bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        if (Unreserved(c)) {
            out += c;
        } else {
            // char may be signed, and a byte above 127 would then give a negative index into hex.
            // As unsigned, the two bytes of "é" give %C3%A9.
            const auto u = static_cast<unsigned char>(c);
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
}

// The body in one buffer of its final size, the data given in parts (the
// capture's snapshot and lines), then one conversion to text.
QString PostBody(const QString& software, const QString& name, const QString& email, const QString& comment,
                 std::initializer_list<QByteArrayView> data)
{
    // Holds the converted bytes for both passes, the measuring and the writing, so each text is
    // converted only once.
    const struct {
        const char* Name;
        QByteArray Value;
    } fields[] = {
        {"software", software.toUtf8()},
        {"name", name.toUtf8()},
        {"email", email.toUtf8()},
        {"comment", comment.toUtf8()},
    };
    qsizetype size = qstrlen("&data=");
    for (const auto& f : fields)
        size += 2 + qstrlen(f.Name) + EncodedSize(f.Value);
    for (const QByteArrayView part : data)
        size += EncodedSize(part);
    QByteArray body;
    body.reserve(size);
    for (const auto& f : fields) {
        body += '&';
        body += f.Name;
        body += '=';
        AppendEncoded(body, f.Value);
    }
    body += "&data=";
    for (const QByteArrayView part : data)
        AppendEncoded(body, part);
    // After the encoding the body is plain ASCII, so the Latin-1 conversion loses nothing.
    return QString::fromLatin1(body);
}

}  // namespace

QString DiagnosticsPostBody(const QString& software, const QString& name, const QString& email,
                            const QString& comment, const QString& data)
{
    // The temporary UTF-8 array lives until PostBody returns, so the view of it stays valid
    // throughout the call.
    return PostBody(software, name, email, comment, {data.toUtf8()});
}

QString DiagnosticsPostBody(const QString& software, const QString& name, const QString& email,
                            const QString& comment, const DiagnosticsCapture& data)
{
    // Encodes the capture's two buffers in the order Text() joins them, without first building
    // that text and converting it back to UTF-8.
    return PostBody(software, name, email, comment, {data.snapshot_, data.lines_});
}
