/*
 * Builds the XML fragments of the live timing messages as strings; it neither sends them nor wraps
 * them in the envelope. Each body is put together from a few small pieces for attributes, elements
 * and open and close tags, while the escaping and the time stamps come from the protocol
 * functions. Race information, schedule and start list are read from the half handed in; the event
 * bodies get times, differences and ranks as ready texts. Nothing is kept between calls, so a body
 * depends on its arguments and, where no stamp is given, on the clock.
 */
#include "exchange/FISLiveMessages.h"

#include <QDate>
#include <QTime>

#include <cmath>

#include "core/CodeTables.h"
#include "core/RaceKinds.h"
#include "exchange/FISLiveProtocol.h"

namespace {

const QChar CR = u'\r';

// The value goes in as it is, so free text must pass through FISXmlEscape first; numbers need no
// escaping. The leading space lets calls be chained straight after a tag name.
QString Attr(const char* name, const QString& value)
{
    return u' ' + QLatin1String(name) + QStringLiteral("=\"") + value + u'"';
}

QString Number(qint64 n) { return QString::number(n); }

// Whole days are counted from 30 December 1899, so 45000.75 gives 15 March 2023; trunc drops the
// time of day.
QDate RaceDay(double raceDate) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::trunc(raceDate))); }

QTime StartTime(double fraction)
{
    // Only the fraction of the day counts: 0.4375 * 86400000 is 37800000 ms, which is 10:30.
    const double ms = std::round((fraction - std::floor(fraction)) * 86400000.0);
    // A fraction just short of 1 can round up to 86400000, which is no valid time of day; the
    // remainder turns it into 00:00.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms) % 86400000);
}

// The inner text is inserted unescaped, so it must already be finished XML.
QString EventLine(const QString& stamp, const QString& inner)
{
    return QStringLiteral("<raceevent") + FISTimestampAttr(stamp) + u'>' + inner + QStringLiteral("</raceevent>") + CR;
}

QString DiffOf(const QString& diff, const QString& rank)
{
    // The rank is trimmed before the test, so " 1" counts as first too. A diff that has any text,
    // even a space, is kept.
    return diff.isEmpty() && rank.trimmed() == QLatin1String("1") ? QStringLiteral("0.00") : diff;
}

QString DateElements(double raceDate)
{
    const QDate day = RaceDay(raceDate);
    return FISElement(QStringLiteral("year"), day.toString(QStringLiteral("yyyy"))) +
           FISElement(QStringLiteral("month"), day.toString(QStringLiteral("MM"))) +
           FISElement(QStringLiteral("day"), day.toString(QStringLiteral("dd")));
}

}  // namespace

QString FISOpenTag(const QString& tag)
{
    // The tag text may carry attributes, so the start list is matched by its beginning: startlist
    // runno="2" gets the stamp after its runno, while raceinfo or run no="2" get none.
    const bool stamped = tag == QLatin1String("command") || tag == QLatin1String("raceevent") ||
                         tag == QLatin1String("message") || tag.startsWith(QLatin1String("startlist "));
    return u'<' + tag + (stamped ? FISTimestampAttr(QString()) : QString()) + u'>' + CR;
}

// Takes the bare name, without the attributes the open tag was given: what was opened as run
// no="1" is closed as run.
QString FISCloseTag(const QString& name) { return QStringLiteral("</") + name + u'>' + CR; }

// A line break inside the value leaves as a character reference, so the only raw CR is the one
// that ends the line. The name is not escaped.
QString FISElement(const QString& name, const QString& value)
{
    return u'<' + name + u'>' + FISXmlEscape(value) + QStringLiteral("</") + name + u'>' + CR;
}

QString FISLiveClearAllDataBody()
{
    return FISOpenTag(QStringLiteral("command")) + QStringLiteral("<clear/>") + CR +
           FISCloseTag(QStringLiteral("command"));
}

QString FISLiveActivateRunBody(int run)
{
    return FISOpenTag(QStringLiteral("command")) + QStringLiteral("<activerun") + Attr("no", Number(run)) +
           QStringLiteral("/>") + CR + FISCloseTag(QStringLiteral("command"));
}

QString FISLiveEndRunBody()
{
    // Written out by hand because FISOpenTag would end the line after the start tag, and this
    // command stands on one line.
    return QStringLiteral("<command") + FISTimestampAttr(QString()) + QStringLiteral("><endrun/></command>") + CR;
}

QString FISLiveMessageBody(const QString& text)
{
    return FISOpenTag(QStringLiteral("message")) + FISElement(QStringLiteral("text"), text.trimmed()) +
           FISCloseTag(QStringLiteral("message"));
}

QString FISLiveRaceInformationBody(const SexType& half, int sex, int run)
{
    const HeaderDataType& h = half.NonComp.Header;
    // The run is used as an index without a check here, so the caller must pass one that RunData
    // holds; the schedule body relies on the same.
    const RunDataType& r = half.NonComp.RunData[run];
    const QTime start = StartTime(r.StartTime);
    QString out = FISOpenTag(QStringLiteral("raceinfo"));
    out += FISElement(QStringLiteral("event"), h.RaceName);
    out += FISElement(QStringLiteral("slope"), h.RaceLocation);
    out += FISElement(QStringLiteral("discipline"), DisciplineCode(h));
    // Every sex other than 1 is sent as L.
    out += FISElement(QStringLiteral("gender"), sex == 1 ? QStringLiteral("M") : QStringLiteral("L"));
    out += FISElement(QStringLiteral("category"), FISCategoryCode(h));
    out += FISElement(QStringLiteral("place"), h.SkiAreaName);
    out += FISElement(QStringLiteral("tempunit"), QStringLiteral("c"));
    out += FISElement(QStringLiteral("longunit"), QStringLiteral("m"));
    out += FISElement(QStringLiteral("speedunit"),
                      h.STData.STSpeedUnits != 0 ? QStringLiteral("kmh") : QStringLiteral("mph"));
    out += FISOpenTag(QStringLiteral("run no=\"") + Number(run) + u'"');
    out += QStringLiteral("<discipline />") + CR;
    out += FISElement(QStringLiteral("start"), Number(h.StartElev));
    out += FISElement(QStringLiteral("finish"), Number(h.FinishElev));
    // The vertical drop is derived, not stored: a start at 1850 and a finish at 1400 give 450.
    out += FISElement(QStringLiteral("height"), Number(h.StartElev - h.FinishElev));
    out += FISElement(QStringLiteral("length"), Number(h.CrsLength));
    out += FISElement(QStringLiteral("gates"), Number(r.NumGates));
    out += FISElement(QStringLiteral("turninggates"), Number(r.NumDirChanges));
    out += DateElements(h.RaceDate);
    out += FISElement(QStringLiteral("hour"), start.toString(QStringLiteral("HH")));
    out += FISElement(QStringLiteral("minute"), start.toString(QStringLiteral("mm")));
    out += FISOpenTag(QStringLiteral("racedef"));
    // The timing points are listed in the order intermediates, speed traps, finish, each kind
    // numbered from 1. Two intervals and one trap give inter 1, inter 2, speed 1, finish. The
    // intermediate and speed events name their point with the same i and s attributes.
    for (int i = 1; i <= h.NumIntervals; ++i)
        out += QStringLiteral("<inter") + Attr("i", Number(i)) + QStringLiteral("/>") + CR;
    for (int s = 1; s <= h.STData.STNumSTs; ++s)
        out += QStringLiteral("<speed") + Attr("s", Number(s)) + QStringLiteral("/>") + CR;
    out += QStringLiteral("<finish />") + CR;
    out += FISCloseTag(QStringLiteral("racedef"));
    out += FISCloseTag(QStringLiteral("run"));
    out += FISCloseTag(QStringLiteral("raceinfo"));
    return out;
}

QString FISLiveScheduleBody(const SexType& half, int run)
{
    const HeaderDataType& h = half.NonComp.Header;
    QString out = FISOpenTag(QStringLiteral("command"));
    // Only the outer command gets a time stamp; FISOpenTag leaves the scheduled tag without one,
    // and the planned start follows as date elements and a local time such as 10:30.
    out += FISOpenTag(QStringLiteral("scheduled runno=\"") + Number(run) + u'"');
    out += DateElements(h.RaceDate);
    out += FISElement(QStringLiteral("loctime"),
                      StartTime(half.NonComp.RunData[run].StartTime).toString(QStringLiteral("HH:mm")));
    out += FISCloseTag(QStringLiteral("scheduled"));
    out += FISCloseTag(QStringLiteral("command"));
    return out;
}

QString FISLiveStartListBody(const SexType& half, int run)
{
    QString out = FISOpenTag(QStringLiteral("startlist runno=\"") + Number(run) + u'"');
    // Comps is read from index 1, and the second test keeps a count above MaxCompetitors from
    // reading past that limit.
    for (int i = 1; i <= half.NumberComps && i <= MaxCompetitors; ++i) {
        const CompetitorType& c = half.Comps[i];
        // From run 2 on the position is sent as the order, so the list must already be sorted into
        // the start order of that run. The start number is text, hence the escaping below.
        const QString order = run == 1 ? c.StartNumber : Number(i);
        out += QStringLiteral("<racer") + Attr("order", FISXmlEscape(order)) + u'>' + CR;
        out += FISElement(QStringLiteral("bib"), c.Bib);
        out += FISElement(QStringLiteral("lastname"), LastNameOf(c));
        out += FISElement(QStringLiteral("firstname"), FirstNameOf(c));
        out += FISElement(QStringLiteral("nat"), c.Team);
        out += FISElement(QStringLiteral("fiscode"), c.FISNumber);
        out += FISCloseTag(QStringLiteral("racer"));
    }
    out += FISCloseTag(QStringLiteral("startlist"));
    return out;
}

QString FISLiveStartBody(const QString& bib, const QString& stamp)
{
    return EventLine(stamp, QStringLiteral("<start") + Attr("bib", FISXmlEscape(bib)) + QStringLiteral("/>"));
}

QString FISLiveNextStartBody(const QString& bib)
{
    // The empty stamp makes the event carry the moment this body is built.
    return EventLine(QString(), QStringLiteral("<nextstart") + Attr("bib", FISXmlEscape(bib)) + QStringLiteral("/>"));
}

// The tag becomes the element name unescaped, so it must be a valid XML name. Bib 14 with "dnf"
// gives a dnf element with bib="14", plus correction="y" for a correction.
QString FISLiveStatusBody(const QString& bib, const QString& tag, bool correction)
{
    return EventLine(
        QString(), u'<' + tag + Attr("bib", FISXmlEscape(bib)) + FISCorrectionAttr(correction) + QStringLiteral("/>"));
}

QString FISLiveIntermediateBody(const QString& bib, const QString& time, const QString& diff, const QString& rank,
                                int intermediate, bool correction, const QString& stamp)
{
    // A given stamp is kept as it is, so an event sent late still carries the time it happened.
    return QStringLiteral("<raceevent") + FISTimestampAttr(stamp) + QStringLiteral("><inter") +
           Attr("bib", FISXmlEscape(bib)) + Attr("i", Number(intermediate)) + FISCorrectionAttr(correction) + u'>' +
           CR + FISElement(QStringLiteral("time"), time) + FISElement(QStringLiteral("diff"), DiffOf(diff, rank)) +
           FISElement(QStringLiteral("rank"), rank) + FISCloseTag(QStringLiteral("inter")) +
           FISCloseTag(QStringLiteral("raceevent"));
}

QString FISLiveSpeedBody(const QString& bib, int trap, const QString& speed, const QString& rank, bool correction,
                         const QString& stamp)
{
    return QStringLiteral("<raceevent") + FISTimestampAttr(stamp) + QStringLiteral("><speed") +
           Attr("bib", FISXmlEscape(bib)) + Attr("s", Number(trap)) + FISCorrectionAttr(correction) + u'>' + CR +
           FISElement(QStringLiteral("speed"), speed) + FISElement(QStringLiteral("rank"), rank) +
           FISCloseTag(QStringLiteral("speed")) + FISCloseTag(QStringLiteral("raceevent"));
}

QString FISLiveFinishBody(const QString& bib, const QString& time, const QString& diff, const QString& rank,
                          bool correction, const QString& stamp)
{
    return QStringLiteral("<raceevent") + FISTimestampAttr(stamp) + QStringLiteral("><finish") +
           Attr("bib", FISXmlEscape(bib)) + FISCorrectionAttr(correction) + u'>' + CR +
           FISElement(QStringLiteral("time"), time) + FISElement(QStringLiteral("diff"), DiffOf(diff, rank)) +
           FISElement(QStringLiteral("rank"), rank) + FISCloseTag(QStringLiteral("finish")) +
           FISCloseTag(QStringLiteral("raceevent"));
}

QString FISLiveClearTimeBody(const QString& bib, int intermediate)
{
    // Any other number yields an empty string, which the caller has to recognise as no message.
    if (intermediate < 0 || intermediate > 6)
        return QString();
    const QString element = intermediate == 0 ? QStringLiteral("finish") : QStringLiteral("inter");
    QString tag = u'<' + element + Attr("bib", FISXmlEscape(bib));
    if (intermediate > 0)
        tag += Attr("i", Number(intermediate));
    tag += FISCorrectionAttr(true) + u'>';
    // The clearing is a correction with the time 0.00. For bib 14 and intermediate 2 the element
    // is inter with bib="14" i="2" correction="y"; for 0 it is finish and has no i.
    return EventLine(QString(), tag + QStringLiteral("<time>0.00</time></") + element + u'>');
}
