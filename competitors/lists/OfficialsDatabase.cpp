/*
 * Keeps officials in a local SQLite table and finds names in it and in the separate officials
 * list. Open must succeed before the other database methods can work: they share one connection,
 * db, which is null while closed. Exceptions inside them are caught and logged, so callers see
 * only false or an empty result. The free functions further down touch no database; they filter
 * the officials list and build fixed-width choice lines from which a member number is later cut.
 */
#include "competitors/lists/OfficialsDatabase.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>

#include "core/DataFolder.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/Paths.h"
#include "core/SqliteStatements.h"
#include "core/TextHelpers.h"

namespace {

const QString unit = QStringLiteral("OfficialsDB.pas");

const char* const createTable =
    "CREATE TABLE IF NOT EXISTS Officials (  ID INTEGER PRIMARY KEY AUTOINCREMENT,  ACA TEXT,  First TEXT,  "
    "Last TEXT,  Nation TEXT,  Role TEXT)";
const char* const createIndex = "CREATE INDEX IF NOT EXISTS idx_officials_last_first ON Officials (Last, First)";

}  // namespace

QString OfficialsDatabaseFileName()
{
    return JoinPath(DataPath(), QStringLiteral("Officials Database"), QStringLiteral("OfficialsDatabase.db"));
}

OfficialsDatabase::~OfficialsDatabase() { Close(); }

bool OfficialsDatabase::Open(const QString& fileName)
{
    // A failed Open therefore leaves the object closed instead of still on the previous file.
    Close();
    sqlite3* handle = nullptr;
    try {
        const QString folder = QFileInfo(fileName).absolutePath();
        // SQLite creates a missing file but not a missing folder; mkpath also succeeds when the
        // folder is already there.
        if (!QDir().mkpath(folder))
            throw EWriteError(QStringLiteral("Unable to create directory ") + folder);
        handle = SqliteConnection(fileName, SqliteOpenMode::ReadWriteCreate).Release();
        SqliteRun(handle, createTable);
        SqliteRun(handle, createIndex);
        // The member is set last, after both schema statements ran, so IsOpen never reports a
        // half-prepared database. If one of them throws, the local handle is closed below instead;
        // sqlite3_close accepts null for the case that opening itself failed.
        db = handle;
        return true;
    }
    LOG_CATCH(unit, 1)
    sqlite3_close(handle);
    return false;
}

void OfficialsDatabase::Close()
{
    if (db) {
        sqlite3_close(db);
        // Makes a second Close harmless, which the destructor needs after an explicit one.
        db = nullptr;
    }
}

QVector<TOfficial> OfficialsDatabase::Search(const QString& last, const QString& first) const
{
    QVector<TOfficial> rows;
    if (!db)
        return rows;
    try {
        // The one assembled statement: fixed pieces chosen by which texts are
        // given; the texts themselves are parameters.
        QByteArray sql = "SELECT ID, Last, First, Nation, ACA, Role FROM Officials WHERE 1=1";
        // An omitted condition also keeps rows whose column is NULL, which LIKE '%' would drop.
        if (!last.isEmpty())
            sql += " AND Last LIKE :Last";
        if (!first.isEmpty())
            sql += " AND First LIKE :First";
        sql += " ORDER BY Last, First";
        SqliteStatement s = SqlitePrepare(db, sql.constData());
        QStringList values;
        // SQLite numbers the parameters in order of appearance, so the values must be added in the
        // order of the conditions above: with only a first name given, :First is parameter 1.
        if (!last.isEmpty())
            values << last + QLatin1Char('%');
        if (!first.isEmpty())
            values << first + QLatin1Char('%');
        SqliteBindTexts(db, s.get(), values);
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            TOfficial o;
            o.ID = sqlite3_column_int(s.get(), 0);
            o.Last = SqliteColumnText(s.get(), 1);
            o.First = SqliteColumnText(s.get(), 2);
            o.Nation = SqliteColumnText(s.get(), 3);
            o.ACA = SqliteColumnText(s.get(), 4);
            o.Role = SqliteColumnText(s.get(), 5);
            rows.push_back(o);
        }
        // The loop ends on any code but a row; only SQLITE_DONE means the result is complete, so a
        // partly read one is given up.
        if (rc != SQLITE_DONE)
            RaiseSqliteError(db);
        return rows;
    }
    LOG_CATCH(unit, 2)
    return {};
}

bool OfficialsDatabase::Delete(int id)
{
    try {
        if (!db)
            throw ESQLiteError(QStringLiteral("The officials database is not open"));
        if (id <= 0)
            return false;
        SqliteStatement s = SqlitePrepare(db, "DELETE FROM Officials WHERE ID = :ID");
        if (sqlite3_bind_int(s.get(), 1, id) != SQLITE_OK || sqlite3_step(s.get()) != SQLITE_DONE)
            RaiseSqliteError(db);
        // Also reached when no row had that ID, since a DELETE that matches nothing still ends in
        // SQLITE_DONE.
        return true;
    }
    LOG_CATCH(unit, 3)
    return false;
}

bool OfficialsDatabase::AddOfficial(const QString& last, const QString& first, const QString& nation,
                                    const QString& aca, const QString& role)
{
    try {
        if (!db)
            throw ESQLiteError(QStringLiteral("The officials database is not open"));
        // The number outranks the name: a known number overwrites a changed spelling of the name
        // instead of adding a second row. An empty number identifies nobody and skips this step.
        if (!aca.isEmpty() && SqliteSingleInt64(db, "SELECT COUNT(*) FROM Officials WHERE ACA = ?", {aca}) > 0) {
            SqliteRun(db, "UPDATE Officials SET Last = ?, First = ?, Nation = ?, Role = ? WHERE ACA = ?",
                {last, first, nation, role, aca});
            return true;
        }
        // The same name is the same person only while the numbers do not
        // tell them apart.
        const char* const sameName =
            "SELECT COUNT(*) FROM Officials WHERE Last = ? AND First = ? AND "
            "(ACA IS NULL OR ACA = '' OR ACA = ?)";
        if (SqliteSingleInt64(db, sameName, {last, first, aca}) > 0) {
            // Say a row has no number and "123" is given: NULLIF passes it on and it is stored.
            // With an empty number NULLIF yields NULL and COALESCE keeps the row's own value.
            SqliteRun(db,
                "UPDATE Officials SET Nation = ?, ACA = COALESCE(NULLIF(?, ''), ACA), Role = ? "
                "WHERE Last = ? AND First = ? AND (ACA IS NULL OR ACA = '' OR ACA = ?)",
                {nation, aca, role, last, first, aca});
            return true;
        }
        SqliteRun(db, "INSERT INTO Officials (Last, First, Nation, ACA, Role) VALUES (?, ?, ?, ?, ?)",
            {last, first, nation, aca, role});
        return true;
    }
    LOG_CATCH(unit, 4)
    return false;
}

QString MatchesText(int count)
{
    if (count == 1)
        return QStringLiteral("1 match");
    return QString::number(count) + QStringLiteral(" matches");
}

QVector<OfficialsListMatch> MatchOfficialsList(const OfficialsListType& list, const QString& last,
                                               const QString& first)
{
    QVector<OfficialsListMatch> matches;
    const QString l = last.trimmed().toUpper();
    const QString f = first.trimmed().toUpper();
    if (l.isEmpty() && f.isEmpty())
        return matches;
    for (const OfficialType& entry : list.Entries) {
        const QString entryLast = TextBeforeComma(entry.Name);
        const QString entryFirst = TextAfterComma(entry.Name);
        if (!l.isEmpty() && !entryLast.startsWith(l, Qt::CaseInsensitive))
            continue;
        if (!f.isEmpty() && !entryFirst.startsWith(f, Qt::CaseInsensitive))
            continue;
        matches.push_back({entryLast, entryFirst, QStringLiteral("CAN"), entry.USSANum});
    }
    return matches;
}

// A formatted field holds the name in its first 21 characters and the
// country after them; the blanks between are not part of the name.
QString OfficialsMatchName(const QString& typed) { return typed.trimmed().left(21).trimmed().toUpper(); }

QString OfficialsMatchChoice(const OfficialType& entry)
{
    return PadRight(entry.Name, 30) + PadRight(entry.USSANum, 20) + PadRight(entry.MemberType, 5);
}

QStringList OfficialsMatchChoices(const OfficialsListType& list, const QString& typed)
{
    QStringList choices;
    // An empty name is a prefix of each entry, so unlike MatchOfficialsList this then returns the
    // whole list.
    const QString name = OfficialsMatchName(typed);
    for (const OfficialType& entry : list.Entries)
        if (entry.Name.startsWith(name, Qt::CaseInsensitive))
            choices << OfficialsMatchChoice(entry);
    return choices;
}

int OfficialsMatchFormHeight(int choices) { return choices > 14 ? 15 * choices + 105 : 30 * choices + 105; }

// Positions count from 0 here, so the cut starts right after the 30-wide name column of
// OfficialsMatchChoice; the widths must change together.
QString OfficialsMatchNumber(const QString& choice) { return choice.mid(30, 20).trimmed(); }
