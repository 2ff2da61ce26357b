#pragma once
// A small layer over the SQLite C API for the program's local databases:
// opening a file, statements of fixed text prepared once per use, every value
// a bound parameter, and the errors as exceptions for the caller's boundary
// to log. Nothing here ever puts outside text into a statement.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "core/Exceptions.h"

struct sqlite3;
struct sqlite3_stmt;

// An error reported by SQLite; the message is SQLite's own.
class ESQLiteError : public EProgramError {
public:
    using EProgramError::EProgramError;
};

struct SqliteStatementFinalizer {
    void operator()(sqlite3_stmt* s) const;
};
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer>;

// Raises SQLite's last error of the connection.
[[noreturn]] void RaiseSqliteError(sqlite3* db);

// Prepares one statement of fixed text.
SqliteStatement SqlitePrepare(sqlite3* db, const char* sql);
// Binds the values to the parameters 1, 2 ... in order, as UTF-8 text.
void SqliteBindTexts(sqlite3* db, sqlite3_stmt* s, const QStringList& values);
// Binds a whole number to the parameter (1-based).
void SqliteBindInt64(sqlite3* db, sqlite3_stmt* s, int index, int64_t value);
// Steps the statement: true for a row, false when it is done; any other
// result raises.
bool SqliteStep(sqlite3* db, sqlite3_stmt* s);
// Runs a statement that returns no rows, with text parameters.
void SqliteRun(sqlite3* db, const char* sql, const QStringList& values = {});
// The first column of the first row of a statement that returns one.
int64_t SqliteSingleInt64(sqlite3* db, const char* sql, const QStringList& values = {});
// A column of the current row as text (UTF-8); empty for NULL.
QString SqliteColumnText(sqlite3_stmt* s, int column);

// How a file is opened.
enum class SqliteOpenMode {
    ReadOnly,         // an existing file, never written
    ReadWrite,        // an existing file
    ReadWriteCreate,  // made when missing
};

// One open connection, closed when it goes. A busy time-out above 0 lets a
// statement wait that long for a lock another program holds before it fails
// with "database is locked".
class SqliteConnection {
public:
    SqliteConnection() = default;
    // Opens the file; raises ESQLiteError (message and file name) on failure.
    SqliteConnection(const QString& fileName, SqliteOpenMode mode, int busyTimeoutMs = 0);
    ~SqliteConnection();
    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection& operator=(SqliteConnection&& other) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* Handle() const { return db_; }
    bool IsOpen() const { return db_ != nullptr; }
    void Close();
    // Hands the connection over; the caller closes it (sqlite3_close).
    sqlite3* Release();

private:
    sqlite3* db_ = nullptr;
};

// One transaction: BEGIN IMMEDIATE (the write lock is taken at once, waiting
// up to the busy time-out), COMMIT by Commit(), ROLLBACK when it goes
// without one.
class SqliteTransaction {
public:
    explicit SqliteTransaction(sqlite3* db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void Commit();

private:
    sqlite3* db_;
    bool open_ = false;
};
