#pragma once
// The live results service's small database layer: one statement at a time,
// every input a bound parameter, written once for SQLite and PostgreSQL
// alike. Statements number their parameters $1, $2, ... ; the values are
// null (an invalid QVariant), whole numbers (qint64), texts (QString) or
// bytes (QByteArray). Result cells come back the same way.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>

class ELiveResultsDbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using LiveDbRow = QList<QVariant>;

class LiveResultsDb {
public:
    virtual ~LiveResultsDb() = default;
    // Runs one statement and returns its rows. Raises ELiveResultsDbError.
    virtual QList<LiveDbRow> Exec(const char* sql, const QList<QVariant>& params = {}) = 0;
    // Runs the work as one transaction of this thread's connection: all of
    // it or, when it raises, none of it (the exception passes on).
    virtual void InTransaction(const std::function<void()>& work) = 0;
    // The column type of stored files: BLOB or BYTEA.
    virtual const char* BytesType() const = 0;
};

// SQLite in WAL mode, one connection per thread that uses it, each with a
// busy wait. Raises ELiveResultsDbError when the file cannot be opened.
std::unique_ptr<LiveResultsDb> OpenLiveResultsSqlite(const QString& path);

// PostgreSQL through libpq, one connection per thread; the conninfo names
// no password (libpq takes it from its own files or environment).
std::unique_ptr<LiveResultsDb> OpenLiveResultsPostgres(const QString& conninfo);

// By the --database option: "postgresql:<conninfo>" or a SQLite file path.
std::unique_ptr<LiveResultsDb> OpenLiveResultsDb(const QString& database);
