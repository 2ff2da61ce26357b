/*
 * Runs SQL text on a SQLite file for the LiveResultsDb interface: values go in as QVariants, rows
 * come back as lists of QVariants, and a failed open, prepare, bind or step is thrown as
 * ELiveResultsDbError. Each thread works on its own connection, opened the first time that thread
 * needs one. A transaction therefore covers just the Exec calls made on the thread that began it.
 */
#include <sqlite3.h>
#include <QHash>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "services/liveresults/LiveResultsDb.h"

namespace {

std::atomic<quint64> nextStoreSerial{1};

// This thread's connection of each open database, by the database's serial
// (a closed database's serial is never used again).
thread_local std::unordered_map<quint64, sqlite3*> threadConnections;

class SqliteDb final : public LiveResultsDb {
public:
    explicit SqliteDb(const QString& path) : path_(path.toUtf8()), serial_(nextStoreSerial++)
    {
        Connection();  // an unusable file is refused at once
    }

    // Closes the connections of all threads, so none may still be inside Exec. The pointers left
    // in their thread-local maps are not looked up again, because no later database gets this
    // serial.
    ~SqliteDb() override
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (sqlite3* db : all_)
            sqlite3_close_v2(db);
    }

    QList<LiveDbRow> Exec(const char* sql, const QList<QVariant>& params) override
    {
        sqlite3* db = Connection();
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
            Fail(db, "prepare");
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
        for (qsizetype i = 0; i < params.size(); ++i) {
            // SQLite takes $1 as a name, not a position, so the index is looked up: params[0]
            // belongs to "$1", params[1] to "$2". A value whose number does not occur in the
            // statement is skipped.
            const QByteArray name = "$" + QByteArray::number(i + 1);
            const int index = sqlite3_bind_parameter_index(stmt.get(), name.constData());
            if (index == 0)
                continue;
            Bind(db, stmt.get(), index, params[i]);
        }
        QList<LiveDbRow> rows;
        for (;;) {
            const int rc = sqlite3_step(stmt.get());
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                Fail(db, "step");
            LiveDbRow row;
            const int columns = sqlite3_column_count(stmt.get());
            for (int c = 0; c < columns; ++c)
                row.append(Column(stmt.get(), c));
            rows.append(row);
        }
        return rows;
    }

    void InTransaction(const std::function<void()>& work) override
    {
        // BEGIN IMMEDIATE takes the write lock at once (waiting for it), so
        // a transaction never fails half-way on a busy database.
        Exec("BEGIN IMMEDIATE", {});
        // COMMIT is inside the try so that a failed commit is rolled back too. ROLLBACK bypasses
        // Exec, whose throw would replace the error being passed on. Calls must not nest: SQLite
        // refuses a BEGIN inside a transaction.
        try {
            work();
            Exec("COMMIT", {});
        } catch (...) {
            sqlite3_exec(Connection(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    const char* BytesType() const override { return "BLOB"; }

private:
    [[noreturn]] static void Fail(sqlite3* db, const char* what)
    {
        throw ELiveResultsDbError(std::string("SQLite ") + what + ": " + sqlite3_errmsg(db));
    }

    static void Bind(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& value)
    {
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(stmt, index);
            break;
        // A null QString still has the type QString, so it is bound as empty text and not as NULL.
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which die with this block.
        case QMetaType::QString: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt, index, text.constData(), static_cast<sqlite3_uint64>(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(stmt, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default:
            rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
            break;
        }
        if (rc != SQLITE_OK)
            Fail(db, "bind");
    }

    static QVariant Column(sqlite3_stmt* stmt, int c)
    {
        switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER:
            return QVariant::fromValue<qint64>(sqlite3_column_int64(stmt, c));
        // The fraction is cut off: 2.9 is read as 2.
        case SQLITE_FLOAT:
            return QVariant::fromValue<qint64>(static_cast<qint64>(sqlite3_column_double(stmt, c)));
        case SQLITE_TEXT:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                     sqlite3_column_bytes(stmt, c));
        case SQLITE_BLOB: {
            const void* data = sqlite3_column_blob(stmt, c);
            return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(stmt, c));
        }
        // NULL becomes an invalid QVariant, which callers can tell from an empty text.
        default:
            return QVariant();
        }
    }

    sqlite3* Connection()
    {
        const auto found = threadConnections.find(serial_);
        if (found != threadConnections.end())
            return found->second;
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(path_.constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        // SQLite normally hands back a handle even when opening fails. It holds the message, so
        // the text is copied before the close; closing a null handle does nothing.
        if (rc != SQLITE_OK) {
            const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close_v2(db);
            throw ELiveResultsDbError("Cannot open the database " + path_.toStdString() + ": " + message);
        }
        sqlite3_busy_timeout(db, 10000);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        // SQLite keeps this setting per connection, so each new one needs it. Without it, ON
        // DELETE CASCADE would leave the rows of a deleted race behind.
        sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
        {
            // Several threads may open connections at once and all_ is common to them; the
            // thread-local map needs no lock.
            std::lock_guard<std::mutex> guard(lock_);
            all_.push_back(db);
        }
        threadConnections.emplace(serial_, db);
        return db;
    }

    QByteArray path_;
    quint64 serial_;
    std::mutex lock_;
    std::vector<sqlite3*> all_;
};

}  // namespace

std::unique_ptr<LiveResultsDb> OpenLiveResultsSqlite(const QString& path)
{
    return std::make_unique<SqliteDb>(path);
}
