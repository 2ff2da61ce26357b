/*
 * Turns event databases into rows for a pick list and carries changed run results back into their
 * times tables. Listing goes event by event through ReadVolaEvent, where a failed read costs one
 * row and not the list. Saving runs through VolaLink::SaveTimes: the race's file name leads to the
 * event number, VolaChangedRuns compares the current half with the snapshot, VolaBibNumber turns
 * bibs into row keys, and VolaWriteDatabase picks the file that one transaction then writes. The
 * snapshot ties saves together, so it has to be taken for the same race file name before a save
 * can write anything, and it moves on after a commit or when there was nothing to write.
 */
#include "exchange/VolaLink.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "core/ErrorLog.h"
#include "core/Paths.h"
#include "core/Prompt.h"
#include "core/RaceLifecycle.h"
#include "core/SqliteStatements.h"
#include "core/TextHelpers.h"
#include "scoring/RunTimes.h"

namespace {

const QString listUnit = QStringLiteral("VolaOpen");
const QString unit = QStringLiteral("Vola2");

// Waiting for a lock while the list is read: Vola holds one only for the
// moment of a write.
constexpr int listBusyTimeoutMs = 200;

QString eventBaseName(int eventNumber) { return QStringLiteral("Event") + VolaEventNumberText(eventNumber); }

// The event number of a race file "Event" + nnn + ".Tindrel"; 0 for another
// name.
int eventNumberOfRaceFile(const QString& raceFileName)
{
    // The name check comes first because the cut below takes three characters at a fixed place and
    // would read digits out of unrelated names.
    if (!IsVolaEventRaceName(raceFileName))
        return 0;
    // "Event007.Tindrel" has its digits at index 5, so mid(5, 3) is "007" and the result 7.
    // "Event000.Tindrel" gives 0, which callers take as no event.
    const QString name = QFileInfo(raceFileName).fileName();
    const int64_t n = StrToInt64Safe(name.mid(5, 3));
    return n >= 1 && n <= 999 ? static_cast<int>(n) : 0;
}

// The columns of a times table after C_NUM: all whole numbers, 0 in a new
// row.
QStringList numberColumns()
{
    // CREATE TABLE and INSERT both build their column lists from here, so a new table and a new
    // row agree on the same 29 names: 3 here, 18 for the two groups and 8 for C_DATA.
    QStringList columns = {QStringLiteral("C_STATUS"), QStringLiteral("C_TIME"), QStringLiteral("C_PENALTY")};
    for (const char* group : {"C_INTER", "C_SPEED"})
        for (int i = 1; i <= 9; ++i)
            columns << QLatin1String(group) + QString::number(i);
    for (int i = 1; i <= 8; ++i)
        columns << QStringLiteral("C_DATA") + QString::number(i);
    return columns;
}

QStringList tableNames(sqlite3* db)
{
    QStringList names;
    SqliteStatement s = SqlitePrepare(db, "SELECT name FROM sqlite_master WHERE type='table'");
    // SQLite treats table names without regard to case, but QStringList::contains does not. Upper
    // case here matches the upper-case names of VolaTimesTable.
    while (SqliteStep(db, s.get()))
        names << SqliteColumnText(s.get(), 0).toUpper();
    return names;
}

// Whether an existing file holds the times tables, read-only. Raises when
// the file cannot be read (Vola writing it, say), so that a save never turns
// to another file meanwhile.
bool fileHasTimesTables(const QString& fileName)
{
    // A missing file is an ordinary answer and not an error, so it is settled before a connection
    // is tried.
    if (!QFileInfo(fileName).isFile())
        return false;
    SqliteConnection db(fileName, SqliteOpenMode::ReadOnly, listBusyTimeoutMs);
    return VolaHasTimesTables(db.Handle());
}

}  // namespace

QString DefaultVolaPath()
{
    return WithTrailingSeparator(JoinPath(QDir::homePath(), QStringLiteral(".wine/drive_c/SkiAlpPro/Events")));
}

// The width is a minimum: 7 gives "007", 200 stays "200", and a number of four digits would not be
// cut.
QString VolaEventNumberText(int eventNumber) { return QStringLiteral("%1").arg(eventNumber, 3, 10, QLatin1Char('0')); }

QString VolaEventFileName(const QString& volaPath, int eventNumber)
{
    return JoinPath(volaPath, eventBaseName(eventNumber) + QStringLiteral(".scdb"));
}

QString VolaTimesFileName(const QString& volaPath, int eventNumber)
{
    return JoinPath(volaPath, eventBaseName(eventNumber) + QStringLiteral("Ex.scdb"));
}

// ---------------------------------------------------------------- the list

QString VolaDateText(const QString& value)
{
    // "45000" counts 45000 days on from the base date and gives 15 March 2023, written in the
    // system's short form.
    const int64_t days = StrToInt64Safe(value);
    if (days <= 0)
        return QString();
    const QDate date = QDate(1899, 12, 30).addDays(days);
    // A count too large for QDate makes the date invalid and shows as no date.
    if (!date.isValid())
        return QString();
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

VolaEventInfo ReadVolaEvent(const QString& eventFileName)
{
    try {
        SqliteConnection db(eventFileName, SqliteOpenMode::ReadOnly, listBusyTimeoutMs);
        SqliteStatement s = SqlitePrepare(db.Handle(), "SELECT C_PARAM, C_VALUE FROM TPARAMETERS");
        // The row lives inside the try, so a read that fails halfway drops the titles already
        // found and the caller gets a wholly empty row.
        VolaEventInfo row;
        while (SqliteStep(db.Handle(), s.get())) {
            const QString name = SqliteColumnText(s.get(), 0);
            const QString value = SqliteColumnText(s.get(), 1);
            if (name == u"TITLE1")
                row.Title1 = value;
            else if (name == u"TITLE2")
                row.Title2 = value;
            else if (name == u"DATE")
                row.Date = VolaDateText(value);
        }
        return row;
    }
    LOG_CATCH(listUnit, 8560)
    return {};
}

QVector<VolaEventInfo> ListVolaEvents(const QString& volaPath)
{
    // All rows exist from the start, so event i stays at index i - 1 whichever files are absent or
    // unreadable.
    QVector<VolaEventInfo> rows(VolaEventCount);
    try {
        for (int i = 1; i <= VolaEventCount; ++i) {
            const QString fileName = VolaEventFileName(volaPath, i);
            // Testing for the file first keeps unused event numbers from each logging a failed
            // open.
            if (QFileInfo(fileName).isFile())
                rows[i - 1] = ReadVolaEvent(fileName);
        }
    }
    LOG_CATCH(listUnit, 8561)
    return rows;
}

QString VolaOpenProblem(const QString& volaPath, int eventNumber, const VolaEventInfo& row)
{
    // The files are tested before the row because a missing file also leaves an empty row, and the
    // more exact message should win. An event whose read failed arrives as an empty row too and
    // gets the last message.
    const QString race = VolaEventFileName(volaPath, eventNumber);
    if (!QFileInfo::exists(race))
        return QStringLiteral("Vola Race file not found!\r") + race;
    const QString times = VolaTimesFileName(volaPath, eventNumber);
    if (!QFileInfo::exists(times))
        return QStringLiteral("Vola Times file not found!\r") + times;
    if (row.IsEmpty())
        return QStringLiteral("Vola Race file ") + QString::number(eventNumber) + QStringLiteral(" is empty!");
    return QString();
}

bool WaitWhileVolaRuns(const std::function<bool()>& isRunning)
{
    while (isRunning())
        if (!Prompt().WarningAbortRetry(VolaRunningWarning))
            return false;
    return true;
}

// ---------------------------------------------------------------- the times

VolaRunRow VolaRowOfRun(const TimeType& run)
{
    // The two numberings differ, so a status can't be passed through: 0 here is 1 there, 1 here is
    // 0 with a time, and 4 here is 3 there. A run of 61.237 s is stored as 61230. Any other status
    // becomes 0 with time 0, which clears a result written earlier.
    switch (run.Status) {
    case 0: return {1, 0};
    case 1: return {0, RunElapsedAtPrecision(run, 2)};
    case 2: return {2, 0};
    case 4: return {3, 0};
    default: return {0, 0};
    }
}

bool VolaBibNumber(const QString& bib, int64_t& number)
{
    const QString t = bib.trimmed();
    // Eighteen digits fit a 64-bit integer whatever they are, so the conversion below can't
    // overflow. On false, number keeps the caller's value.
    if (t.isEmpty() || t.size() > 18)
        return false;
    // Comparing with '0' to '9' turns away signs, inner blanks and the digits of other scripts.
    // Leading zeros pass, so "007" and "7" share the row 7.
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    number = t.toLongLong();
    return true;
}

VolaSavedHalf VolaSaveHalf(const SexType& half)
{
    VolaSavedHalf saved;
    // The clamp keeps the loop inside the competitor array even if the stored count is out of
    // range.
    const int count = std::clamp(half.NumberComps, 0, MaxCompetitors);
    saved.reserve(count);
    // Competitors without a bib are kept as well; skipping one would shift the later ones, and
    // VolaChangedRuns relies on slot i being at index i - 1.
    for (int i = 1; i <= count; ++i) {
        const CompetitorType& c = half.Comps[i];
        saved.push_back({c.Bib, c.Time[1], c.Time[2]});
    }
    return saved;
}

QVector<VolaRunChange> VolaChangedRuns(const SexType& half, const VolaSavedHalf& saved)
{
    QVector<VolaRunChange> changes;
    const int count = std::clamp(half.NumberComps, 0, MaxCompetitors);
    // The walk covers present competitors, so one deleted since the snapshot yields no change and
    // its row in the database is left alone.
    for (int i = 1; i <= count; ++i) {
        const CompetitorType& c = half.Comps[i];
        if (c.Bib.isEmpty())
            continue;
        // The own slot is tried first for the sake of duplicate bibs: with bib 12 in slots 3 and
        // 8, a plain search would compare slot 8 with the runs of slot 3.
        const VolaSavedCompetitor* old = nullptr;
        if (i <= saved.size() && saved[i - 1].Bib == c.Bib)
            old = &saved[i - 1];
        // This search catches competitors whose slot moved, for instance after a sort; it ends at
        // the first match.
        for (qsizetype k = 0; !old && k < saved.size(); ++k)
            if (saved[k].Bib == c.Bib)
                old = &saved[k];
        // One added since the snapshot (inserted, imported, a bib changed)
        // counts as a competitor without runs, so its timed runs go too.
        static const VolaSavedCompetitor none;
        if (!old)
            old = &none;
        for (int heat = 1; heat <= 2; ++heat) {
            const TimeType& before = heat == 1 ? old->Run1 : old->Run2;
            const TimeType& now = c.Time[heat];
            // Times are compared as they would be stored: 61.234 s changed to 61.238 s is 61.23
            // both times and is not written. Without a time in the run, the status alone decides.
            const bool changed = before.Status != now.Status ||
                                 (now.Status == 1 && RunElapsedAtPrecision(before, 2) != RunElapsedAtPrecision(now, 2));
            if (changed)
                changes.push_back({c.Bib, heat, now});
        }
    }
    return changes;
}

QString VolaTimesTable(int heat)
{
    return heat == 2 ? QStringLiteral("TTIMEINFOS_HEAT2") : QStringLiteral("TTIMEINFOS_HEAT1");
}

bool VolaHasTimesTables(sqlite3* db)
{
    const QStringList names = tableNames(db);
    return names.contains(VolaTimesTable(1)) && names.contains(VolaTimesTable(2));
}

void Vola2CreateTimesTablesIfNeeded(sqlite3* db)
{
    const QStringList names = tableNames(db);
    for (int heat = 1; heat <= 2; ++heat) {
        const QString table = VolaTimesTable(heat);
        // Each table is checked by itself, so a database holding one of the two gets the other and
        // keeps its rows.
        if (names.contains(table))
            continue;
        // C_NUM gets no unique constraint; one row per bib comes from the lookup that
        // Vola2SaveTime makes before it inserts.
        QString sql = QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (C_NUM INTEGER");
        for (const QString& column : numberColumns())
            sql += QStringLiteral(", ") + column + QStringLiteral(" INTEGER");
        sql += QStringLiteral(", C_REASON VARCHAR(90))");
        SqliteRun(db, sql.toUtf8().constData());
    }
}

void Vola2SaveTime(sqlite3* db, int64_t bib, int heat, const TimeType& run)
{
    // The table's name is one of two fixed texts; the values are parameters.
    const QString table = VolaTimesTable(heat);
    const QByteArray select = (QStringLiteral("SELECT C_NUM FROM ") + table + QStringLiteral(" WHERE C_NUM = ?")).toUtf8();
    // The inner block ends the lookup statement before the table is written.
    bool found = false;
    {
        SqliteStatement s = SqlitePrepare(db, select.constData());
        SqliteBindInt64(db, s.get(), 1, bib);
        found = SqliteStep(db, s.get());
    }
    if (!found) {
        const QStringList columns = numberColumns();
        // The UPDATE further down would match nothing for a new bib, so a row of zeros is made
        // first. C_REASON is not named and stays NULL in a table created here.
        QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (C_NUM, ") +
                      columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?");
        for (qsizetype i = 0; i < columns.size(); ++i)
            sql += QStringLiteral(", 0");
        sql += QLatin1Char(')');
        SqliteStatement s = SqlitePrepare(db, sql.toUtf8().constData());
        SqliteBindInt64(db, s.get(), 1, bib);
        SqliteStep(db, s.get());
    }
    const VolaRunRow row = VolaRowOfRun(run);
    // Only status and time are set, so penalty, intermediate and speed values already in the row
    // survive.
    const QByteArray update =
        (QStringLiteral("UPDATE ") + table + QStringLiteral(" SET C_STATUS = ?, C_TIME = ? WHERE C_NUM = ?")).toUtf8();
    SqliteStatement s = SqlitePrepare(db, update.constData());
    SqliteBindInt64(db, s.get(), 1, row.Status);
    SqliteBindInt64(db, s.get(), 2, row.Time);
    SqliteBindInt64(db, s.get(), 3, bib);
    SqliteStep(db, s.get());
}

QString VolaEventFileOfRace(const QString& raceFileName)
{
    const int n = eventNumberOfRaceFile(raceFileName);
    if (n == 0)
        return QString();
    // The event is looked for in the race file's own folder, so a race copied elsewhere without
    // its event file is no longer linked.
    const QString event = VolaEventFileName(QFileInfo(raceFileName).absolutePath(), n);
    return QFileInfo(event).isFile() ? event : QString();
}

QString VolaWriteDatabase(const QString& raceFileName)
{
    const QString event = VolaEventFileOfRace(raceFileName);
    if (event.isEmpty())
        return QString();
    const QString times =
        VolaTimesFileName(QFileInfo(raceFileName).absolutePath(), eventNumberOfRaceFile(raceFileName));
    // The choice is made afresh at each save. An exception from either check reaches the inner
    // catch of SaveTimes, which keeps the snapshot.
    if (fileHasTimesTables(times))
        return times;
    if (fileHasTimesTables(event))
        return event;
    return times;
}

// ---------------------------------------------------------------- the link

void VolaLink::TakeSnapshot(const RaceType& race, const QString& raceFileName)
{
    // SaveTimes compares this text exactly, so the same file under another spelling of its path
    // counts as another race.
    snapshotFile_ = raceFileName;
    for (int s = 1; s <= 2; ++s)
        snapshot_[s] = VolaSaveHalf(race.Sexes[s]);
}

bool VolaLink::SaveTimes(const RaceType& race, const QString& raceFileName)
{
    try {
        if (VolaEventFileOfRace(raceFileName).isEmpty())
            return false;
        // Another race's snapshot never applies: without one of this file the
        // save only takes it.
        if (snapshotFile_ != raceFileName) {
            TakeSnapshot(race, raceFileName);
            return true;
        }
        // Any value but 2 selects half 1, which keeps the index within the snapshot's two halves.
        const int sex = race.CurrentSex == 2 ? 2 : 1;
        struct Write {
            int64_t Bib;
            int Heat;
            TimeType Run;
        };
        // The changes are gathered before a connection is opened, so a save without any takes no
        // lock on the database.
        QVector<Write> writes;
        QStringList notNumbers;
        for (const VolaRunChange& change : VolaChangedRuns(race.Sexes[sex], snapshot_[sex])) {
            int64_t bib = 0;
            if (VolaBibNumber(change.Bib, bib))
                writes.push_back({bib, change.Heat, change.Run});
            else if (!notNumbers.contains(change.Bib))
                notNumbers << change.Bib;
        }
        // A bib with both runs changed is named once. It does not hold back the others, and as the
        // snapshot advances over it too, it is logged again only when one of its runs changes
        // again.
        if (!notNumbers.isEmpty())
            LogError(unit, 8567,
                     QStringLiteral("Bibs that are not whole numbers are not written to Vola: ") +
                         notNumbers.join(QStringLiteral(", ")));
        if (!writes.isEmpty()) {
            try {
                // Choosing the file belongs inside this try: a failure there, like a failed write,
                // returns before the snapshot moves.
                SqliteConnection db(VolaWriteDatabase(raceFileName), SqliteOpenMode::ReadWrite, BusyTimeoutMs);
                // Declared after the connection, the transaction is destroyed before it. New
                // tables and all runs are committed together.
                SqliteTransaction transaction(db.Handle());
                Vola2CreateTimesTablesIfNeeded(db.Handle());
                for (const Write& w : writes)
                    Vola2SaveTime(db.Handle(), w.Bib, w.Heat, w.Run);
                transaction.Commit();
            } catch (const std::exception& e) {
                LogError(unit, 8566, ExceptionClassName(e), &e);
                return false;
            }
        }
        // Only the half written moves on: the other half's runs timed since
        // go at the save made while it is current.
        snapshot_[sex] = VolaSaveHalf(race.Sexes[sex]);
        return true;
    }
    LOG_CATCH(unit, 8569)
    return false;
}
