/*
 * Builds the timing log's texts for printing, searching, copying and saving. Printed pages are cut
 * from the shared TimingLogLines() by TimingLogPageSize, the same size that triggers automatic
 * printing, while the search and file functions work on lines the caller passes in. The print
 * hooks are one shared object, handed out by reference and put back to defaults by
 * ResetTimingLogGlobals. WriteTimingLogFile lets its exception reach the caller.
 */
#include "timing/devices/input/TimingLog.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/RaceLogs.h"
#include "core/TextHelpers.h"
#include "timing/devices/input/TimingLogPort.h"

namespace {
const QString Unit = QStringLiteral("TimingLog");

const QString PrintFooter = QStringLiteral("Race timing and scoring by Harrowmeade - www.harrowmeade.com");

// The name without its folder, whichever separator the stored path uses.
QString FileNameOnly(const QString& path)
{
    // lastIndexOf gives -1 when a separator is absent; if both are, cut + 1 is 0 and the whole
    // name is returned.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}
LogPrintingHooks logPrinting;
}  // namespace

LogPrintingHooks& LogPrinting() { return logPrinting; }

void ResetTimingLogGlobals()
{
    logPrinting = LogPrintingHooks{};
    ResetLogSerialPort();
}

QString TimingLogPageLabel(int currentPage, int numPages)
{
    return QStringLiteral("Page ") + QString::number(currentPage) + QStringLiteral(" of ") + QString::number(numPages);
}

// Gives the number of the page that the latest line has just filled, or 0 for nothing to print.
// The count must be an exact multiple of the page size, so a caller that adds several lines
// between calls can step over a page.
int AutoPrintPageFor(int logCount, bool okToPrint, bool autoPrintOn)
{
    if (logCount > 0 && logCount % TimingLogPageSize == 0 && okToPrint && autoPrintOn)
        return logCount / TimingLogPageSize;
    return 0;
}

QString TimingLogStamp(const QDateTime& when)
{
    try {
        const QLocale locale = QLocale::system();
        // The long time form names the time zone on most systems; a printed
        // log gives only the clock time.
        QString timeFormat = locale.timeFormat(QLocale::LongFormat);
        static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
        // A space replaces the zone so that parts on either side of it stay apart; trimming then
        // removes one left at an end. For example, "HH:mm:ss t" becomes "HH:mm:ss".
        timeFormat.replace(zone, QStringLiteral(" "));
        timeFormat = timeFormat.trimmed();
        return locale.toString(when.date(), QLocale::ShortFormat) + QStringLiteral(", ") +
               locale.toString(when.time(), timeFormat);
    }
    LOG_CATCH(Unit, 11)
    return QString();
}

QStringList TimingLogPrintedPage(int page, const TimingLogPrintHeader& header, bool withTotal)
{
    QStringList out;
    try {
        out << QStringLiteral("Timing Log for Alpine/Snowboard/Cross Country ") + header.VersionText +
                   QStringLiteral(" - ") + FileNameOnly(header.RaceFileName);
        QString second = QStringLiteral("Printed ") + header.Stamp + QStringLiteral(" - Page ") + QString::number(page);
        if (withTotal)
            second += QStringLiteral(" of ") + QString::number(NumPagesInLog());
        out << second << QString();
        const QStringList& lines = TimingLogLines();
        // Pages count from 1, so page 1 starts at index 0. The cast comes before the
        // multiplication to widen it where qsizetype is larger than int.
        const qsizetype first = static_cast<qsizetype>(page - 1) * TimingLogPageSize;
        // A short last page is filled with empty lines, which keeps the footer at the same height
        // on each page.
        for (qsizetype i = first; i < first + TimingLogPageSize; ++i)
            out << ((i >= 0 && i < lines.size()) ? lines[i] : QString());
        out << QString() << QString() << PrintFooter;
    }
    LOG_CATCH(Unit, 12)
    return out;
}

QString TimingLogPrintTitle(int page)
{
    return QStringLiteral("Alpine/Snowboard/Cross Country Page ") + QString::number(page);
}

QString FindBibInLogText(const QStringList& lines, const QString& bib)
{
    try {
        // The closing space keeps a search for bib 1 from also finding bib 12. It also means that
        // a bib number ending its line is not found.
        const QString lower = QStringLiteral("bib ") + bib + QLatin1Char(' ');
        const QString upper = QStringLiteral("Bib ") + bib + QLatin1Char(' ');
        QString found;
        for (const QString& line : lines) {
            if (line.contains(lower) || line.contains(upper))
                found += QLatin1Char('\r') + TrimText(line);
        }
        if (!found.isEmpty())
            return QStringLiteral("Results of Find for bib ") + bib + QStringLiteral("\r\r") + found;
    }
    LOG_CATCH(Unit, 13)
    return bib + QStringLiteral("\r") + QStringLiteral("Sorry, bib not found");
}

bool TimeOfDayWordAt(const QString& text, int caret, int& start, int& length)
{
    try {
        if (caret < 0 || caret > text.size())
            return false;
        // Widens from the caret to the nearest space on each side. In "Bib 12 10:15:30.123 ok" a
        // caret at 9 gives start 7 and length 12. A caret just behind a word still selects it.
        qsizetype from = caret;
        while (from > 0 && text[from - 1] != QLatin1Char(' '))
            --from;
        qsizetype to = caret;
        while (to < text.size() && text[to] != QLatin1Char(' '))
            ++to;
        const QString word = text.mid(from, to - from);
        // Only the punctuation is checked, not the digits. On a false return start and length keep
        // the caller's values.
        if (word.count(QLatin1Char(':')) != 2 || word.count(QLatin1Char('.')) != 1)
            return false;
        start = static_cast<int>(from);
        length = static_cast<int>(to - from);
        return true;
    }
    LOG_CATCH(Unit, 14)
    return false;
}

QString TimeOfDayCopiedCaption(const QString& word)
{
    return Spaces(20) + QLatin1Char(' ') + word + QStringLiteral(" Copied to ClipBoard");
}

QStringList TimingLogFileLines(const QString& mainCaption, const QString& stamp, const QStringList& lines)
{
    QStringList out;
    out << QStringLiteral("Timing Log for ") + mainCaption << QStringLiteral("Created ") + stamp << QString();
    out += lines;
    return out;
}

void WriteTimingLogFile(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += EncodeCp1252(line) + QByteArrayLiteral("\r\n");
    QFile file(path);
    // Opening with Truncate discards the old contents at once, so a later failure does not bring
    // them back. The flush pushes buffered bytes out here, where an error can still be reported,
    // rather than in close(), which returns nothing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw EWriteError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    file.close();
}
