/*
 * Turns failed opens, prepares, binds and steps of the SQLite C interface into ESQLiteError, and
 * gives handles back through destructors. A caller opens a connection, passes its raw handle to
 * the free functions that prepare, bind and step, and may put a transaction around them. Those
 * functions take the connection beside the statement because SQLite keeps the error text with the
 * connection. Statements and transactions must be gone before their connection closes, as both
 * still use its handle.
 */
#include "core/SqliteStatements.h"

#include <sqlite3.h>

#include <QFile>
#include <utility>

void SqliteStatementFinalizer::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

void RaiseSqliteError(sqlite3* db) { throw ESQLiteError(QString::fromUtf8(sqlite3_errmsg(db))); }

SqliteStatement SqlitePrepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* s = nullptr;
    // A failed prepare leaves s null, and finalizing null does nothing, so the connection's error
    // text is still there to be raised.
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        RaiseSqliteError(db);
    }
    return SqliteStatement(s);
}

void SqliteBindTexts(sqlite3* db, sqlite3_stmt* s, const QStringList& values)
{
    for (int i = 0; i < values.size(); ++i) {
        // The bytes live for one pass of the loop only, so SQLITE_TRANSIENT makes SQLite take its
        // own copy during the call.
        const QByteArray text = values.at(i).toUtf8();
        if (sqlite3_bind_text(s, i + 1, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK)
            RaiseSqliteError(db);
    }
}

void SqliteBindInt64(sqlite3* db, sqlite3_stmt* s, int index, int64_t value)
{
    if (sqlite3_bind_int64(s, index, static_cast<sqlite3_int64>(value)) != SQLITE_OK)
        RaiseSqliteError(db);
}

bool SqliteStep(sqlite3* db, sqlite3_stmt* s)
{
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    RaiseSqliteError(db);
}

// A returned row counts as a failure here, so a SELECT that finds something raises.
void SqliteRun(sqlite3* db, const char* sql, const QStringList& values)
{
    SqliteStatement s = SqlitePrepare(db, sql);
    SqliteBindTexts(db, s.get(), values);
    if (sqlite3_step(s.get()) != SQLITE_DONE)
        RaiseSqliteError(db);
}

int64_t SqliteSingleInt64(sqlite3* db, const char* sql, const QStringList& values)
{
    SqliteStatement s = SqlitePrepare(db, sql);
    SqliteBindTexts(db, s.get(), values);
    if (sqlite3_step(s.get()) != SQLITE_ROW)
        RaiseSqliteError(db);
    return sqlite3_column_int64(s.get(), 0);
}

QString SqliteColumnText(sqlite3_stmt* s, int column)
{
    // The text is fetched before its byte count, since fetching may convert the value to UTF-8 and
    // so change the count.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    if (!text)
        return QString();
    return QString::fromUtf8(text, sqlite3_column_bytes(s, column));
}

// ---------------------------------------------------------------- connection

SqliteConnection::SqliteConnection(const QString& fileName, SqliteOpenMode mode, int busyTimeoutMs)
{
    int flags = SQLITE_OPEN_READONLY;
    if (mode == SqliteOpenMode::ReadWrite)
        flags = SQLITE_OPEN_READWRITE;
    else if (mode == SqliteOpenMode::ReadWriteCreate)
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* handle = nullptr;
    const QByteArray name = QFile::encodeName(fileName);
    const int rc = sqlite3_open_v2(name.constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails; the message is copied out of it
        // before the close frees it.
        const QString message =
            handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(handle);
        throw ESQLiteError(message + QStringLiteral(": ") + fileName);
    }
    if (busyTimeoutMs > 0)
        sqlite3_busy_timeout(handle, busyTimeoutMs);
    db_ = handle;
}

SqliteConnection::~SqliteConnection() { Close(); }

SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept
{
    if (this != &other) {
        Close();
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

void SqliteConnection::Close()
{
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

sqlite3* SqliteConnection::Release() { return std::exchange(db_, nullptr); }

// ---------------------------------------------------------------- transaction

SqliteTransaction::SqliteTransaction(sqlite3* db) : db_(db)
{
    SqliteRun(db_, "BEGIN IMMEDIATE");
    open_ = true;
}

SqliteTransaction::~SqliteTransaction()
{
    if (open_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::Commit()
{
    // If COMMIT raises, open_ stays true and the destructor still sends ROLLBACK.
    SqliteRun(db_, "COMMIT");
    open_ = false;
}
