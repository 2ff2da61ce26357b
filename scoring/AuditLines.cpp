/*
 * Writes and takes apart the comma-separated lines of a run's audit trail, kept in run.Audit with
 * the newest at index 1. AddAuditLine supplies the current time to AddAuditLineAt, which cleans
 * the texts, builds the line and moves the older ones down. The four part readers find the first
 * three commas and cut between them. This works because the stamp contributes exactly one comma,
 * the result none, and the source comes last.
 */
#include "scoring/AuditLines.h"

#include <utility>

#include "core/ErrorLog.h"
#include "core/TextHelpers.h"

namespace {

const QString TimeEntrySource = QString::fromLatin1(AuditSourceTimeEntry);
const QString GateZeroDSQ = QStringLiteral("DSQ   GATE    0");

bool IsControl(QChar c) { return c.unicode() < 32 || c.unicode() == 127; }

// Free text made safe for a line: no control characters, and in the result
// no comma that would end the field early.
QString CleanField(const QString& text, bool replaceCommas)
{
    // Characters are replaced one for one, so the length and the spacing of the text stay as
    // given.
    QString clean = text;
    for (QChar& c : clean) {
        if (IsControl(c))
            c = QLatin1Char(' ');
        else if (replaceCommas && c == QLatin1Char(','))
            c = QLatin1Char(';');
    }
    return clean;
}

// Positions (0-based) of the first three commas of a line; -1 when missing.
struct CommaPlaces {
    qsizetype first = -1;
    qsizetype second = -1;
    qsizetype third = -1;
};

// Each search starts only when the one before succeeded, so a missing comma leaves all later
// places at -1. A reader therefore needs to test only the last comma it uses.
CommaPlaces FindCommas(const QString& line)
{
    CommaPlaces p;
    p.first = line.indexOf(QLatin1Char(','));
    if (p.first >= 0)
        p.second = line.indexOf(QLatin1Char(','), p.first + 1);
    if (p.second >= 0)
        p.third = line.indexOf(QLatin1Char(','), p.second + 1);
    return p;
}

QString CollapseBlanks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' ')))
            continue;
        out += c;
    }
    return out;
}

}  // namespace

QString AuditLineStampText(const QDateTime& when)
{
    try {
        const QDate d = when.date();
        const QTime t = when.time();
        const int hour = t.hour();
        // Hours 0 and 12 both read 12, with am or pm telling them apart; 15 becomes 3.
        const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
        // Built by appending: an import stamps tens of thousands of lines.
        const auto padded = [](int value, int width) {
            return QString::number(value).rightJustified(width, QLatin1Char('0'));
        };
        QString text;
        text.reserve(24);
        text += QString::number(d.month());
        text += QLatin1Char('/');
        text += QString::number(d.day());
        text += QLatin1Char('/');
        text += padded(d.year(), 4);
        text += QLatin1Char(',');
        text += QString::number(hour12);
        text += QLatin1Char(':');
        text += padded(t.minute(), 2);
        text += QLatin1Char(':');
        text += padded(t.second(), 2);
        // Completes the stamp: 5 March 2024, 15:04:09 gives "3/5/2024,3:04:09 pm". The comma has
        // no blank after it.
        text += hour < 12 ? QLatin1String(" am") : QLatin1String(" pm");
        return text;
    }
    LOG_CATCH("DORODaz", 5901)
    return QString();
}

void AddAuditLineAt(TimeType& run, const QString& resultText, const QString& source, const QDateTime& when)
{
    try {
        // Commas may stay in the source because it is the last field and the readers stop looking
        // after the third comma.
        const QString src = CleanField(TrimText(source), false);
        if (src.isEmpty())
            return;
        const QString& newest = run.Audit[1];
        const bool overwrite =
            src.contains(TimeEntrySource) && newest.contains(TimeEntrySource) && newest.contains(GateZeroDSQ);
        // Built before the trail is touched, so an exception here leaves the old lines in place.
        const QString line =
            AuditLineStampText(when) + QStringLiteral(", ") + CleanField(resultText, true) + QStringLiteral(", ") + src;
        if (!overwrite) {
            for (int i = AuditLineCount; i >= 2; --i)
                run.Audit[i] = std::move(run.Audit[i - 1]);
        }
        run.Audit[1] = line;
    }
    LOG_CATCH("DORODaz", 5902)
}

void AddAuditLine(TimeType& run, const QString& resultText, const QString& source)
{
    try {
        AddAuditLineAt(run, resultText, source, QDateTime::currentDateTime());
    }
    LOG_CATCH("DORODaz", 5903)
}

int CountAuditLines(const TimeType& run)
{
    try {
        int count = 0;
        // Looks at the whole trail instead of stopping at the first blank line, so gaps do not
        // hide older lines.
        for (const QString& line : run.Audit)
            if (!TrimText(line).isEmpty())
                ++count;
        return count;
    }
    LOG_CATCH("DORODaz", 5904)
    return 0;
}

QString AuditLineDate(const TimeType& run, int n)
{
    try {
        const QString& line = run.Audit[n];
        const CommaPlaces p = FindCommas(line);
        // Only the first comma is needed, so a line that breaks off after it still yields its
        // date.
        if (p.first < 0)
            return QString();
        return TrimText(line.left(p.first));
    }
    LOG_CATCH("DORODaz", 5905)
    return QString();
}

QString AuditLineTime(const TimeType& run, int n)
{
    try {
        const QString& line = run.Audit[n];
        const CommaPlaces p = FindCommas(line);
        if (p.second < 0)
            return QString();
        return TrimText(line.mid(p.first + 1, p.second - p.first - 1));
    }
    LOG_CATCH("DORODaz", 5906)
    return QString();
}

QString AuditLineResult(const TimeType& run, int n)
{
    try {
        const QString& line = run.Audit[n];
        const CommaPlaces p = FindCommas(line);
        if (p.third < 0)
            return QString();
        // A stored "DSQ   GATE    0" comes back as "DSQ GATE 0"; the line itself keeps its
        // spacing, which AddAuditLineAt looks for.
        return CollapseBlanks(TrimText(line.mid(p.second + 1, p.third - p.second - 1)));
    }
    LOG_CATCH("DORODaz", 5907)
    return QString();
}

QString AuditLineSource(const TimeType& run, int n)
{
    try {
        const QString& line = run.Audit[n];
        const CommaPlaces p = FindCommas(line);
        if (p.third < 0)
            return QString();
        // Any further commas belong to the source and are returned with it.
        return line.mid(p.third + 1, 999);
    }
    LOG_CATCH("DORODaz", 5908)
    return QString();
}
