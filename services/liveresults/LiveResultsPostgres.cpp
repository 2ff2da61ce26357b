/*
 * Runs SQL for the live results on PostgreSQL through libpq, with one connection for each pair of
 * thread and database object. Exec takes the calling thread's connection, which Connection opens
 * on first use, sends the parameters and turns the result into rows of QVariant. InTransaction
 * relies on this: BEGIN, the work and COMMIT share a connection because they run on one thread, so
 * the work must not pass statements to another thread. The object also lists the connections its
 * threads opened and closes them all in its destructor.
 */
#include <libpq-fe.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/liveresults/LiveResultsDb.h"

namespace {

// Type numbers of the result columns read as whole numbers or bytes.
constexpr Oid Int8Type = 20;
constexpr Oid Int2Type = 21;
constexpr Oid Int4Type = 23;
constexpr Oid ByteaType = 17;

std::atomic<quint64> nextDbSerial{1};
// The key is the object's serial and not its address. The destructor leaves entries behind in the
// threads' maps, and a later object at the same address would otherwise find a closed connection.
thread_local std::unordered_map<quint64, PGconn*> threadConnections;

class PostgresDb final : public LiveResultsDb {
public:
    explicit PostgresDb(const QString& conninfo) : conninfo_(conninfo.toUtf8()), serial_(nextDbSerial++)
    {
        // This comes before the first connection, so a refused string never reaches the server.
        CheckNoPassword();
        Connection();  // an unreachable server is refused at once
    }

    ~PostgresDb() override
    {
        // This closes the connections of other threads too, so none of them may still be using the
        // object.
        std::lock_guard<std::mutex> guard(lock_);
        for (PGconn* conn : all_)
            PQfinish(conn);
    }

    QList<LiveDbRow> Exec(const char* sql, const QList<QVariant>& params) override
    {
        PGconn* conn = Connection();
        // held owns the bytes that values points into and must live until PQexecParams returns. It
        // gets its full size here, so its elements do not move.
        std::vector<QByteArray> held(static_cast<size_t>(params.size()));
        std::vector<const char*> values(held.size(), nullptr);
        std::vector<int> lengths(held.size(), 0);
        std::vector<int> formats(held.size(), 0);
        for (qsizetype i = 0; i < params.size(); ++i) {
            const QVariant& value = params[i];
            const size_t at = static_cast<size_t>(i);
            switch (value.typeId()) {
            case QMetaType::UnknownType:
                // The pointer in values stays null, which libpq sends as NULL.
                continue;  // NULL
            case QMetaType::QString:
                held[at] = value.toString().toUtf8();
                break;
            case QMetaType::QByteArray:
                held[at] = value.toByteArray();
                formats[at] = 1;  // bytes as they are
                break;
            default:
                // Any other type goes as a whole number in decimal text, a bool as 1 or 0.
                held[at] = QByteArray::number(value.toLongLong());
                break;
            }
            values[at] = held[at].constData();
            lengths[at] = static_cast<int>(held[at].size());
        }
        // Without parameter types the server infers them from the statement. The last 0 asks for
        // results as text, which is the form Cell reads.
        std::unique_ptr<PGresult, void (*)(PGresult*)> result(
            PQexecParams(conn, sql, static_cast<int>(params.size()), nullptr, values.data(), lengths.data(),
                         formats.data(), 0),
            PQclear);
        // libpq may return no result at all, for instance when memory runs out; that is treated as
        // a failed statement.
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw ELiveResultsDbError(std::string("PostgreSQL: ") + PQerrorMessage(conn));
        QList<LiveDbRow> rows;
        const int count = PQntuples(result.get());
        const int columns = PQnfields(result.get());
        for (int r = 0; r < count; ++r) {
            LiveDbRow row;
            for (int c = 0; c < columns; ++c)
                row.append(Cell(result.get(), r, c));
            rows.append(row);
        }
        return rows;
    }

    void InTransaction(const std::function<void()>& work) override
    {
        Exec("BEGIN", {});
        try {
            work();
            Exec("COMMIT", {});
        } catch (...) {
            // PQexec is used here because Exec would throw on a failed rollback and hide the error
            // being passed on. A failed COMMIT comes this way too.
            PQclear(PQexec(Connection(), "ROLLBACK"));
            throw;
        }
    }

    const char* BytesType() const override { return "BYTEA"; }

private:
    // The password belongs in libpq's password file or environment, where
    // no process listing shows it.
    void CheckNoPassword() const
    {
        char* error = nullptr;
        PQconninfoOption* options = PQconninfoParse(conninfo_.constData(), &error);
        if (!options) {
            const std::string why = error ? error : "not a connection string";
            PQfreemem(error);
            throw ELiveResultsDbError("PostgreSQL connection string: " + why);
        }
        bool password = false;
        // The array ends with an entry whose keyword is null. Parsing fills in only what the
        // string itself says, so a password from PGPASSWORD is not seen here; an empty password
        // passes as well.
        for (PQconninfoOption* o = options; o->keyword; ++o)
            if (std::string(o->keyword) == "password" && o->val && *o->val)
                password = true;
        PQconninfoFree(options);
        if (password)
            throw ELiveResultsDbError(
                "The PostgreSQL password goes in the password file (~/.pgpass) or PGPASSWORD, not the command line");
    }

    static QVariant Cell(const PGresult* result, int r, int c)
    {
        // PQgetvalue gives an empty string for NULL, so only this test tells the two apart.
        if (PQgetisnull(result, r, c))
            return QVariant();
        const char* text = PQgetvalue(result, r, c);
        const Oid type = PQftype(result, c);
        if (type == Int8Type || type == Int4Type || type == Int2Type)
            return QVariant::fromValue<qint64>(QByteArray(text).toLongLong());
        if (type == ByteaType) {
            size_t length = 0;
            // The bytes come as escaped text and are decoded into a buffer of libpq's, copied and
            // then freed. The length is needed because the data may contain zero bytes.
            unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
            if (!bytes)
                throw ELiveResultsDbError("PostgreSQL: cannot read stored bytes");
            QByteArray out(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length));
            PQfreemem(bytes);
            return out;
        }
        return QString::fromUtf8(text, PQgetlength(result, r, c));
    }

    PGconn* Connection()
    {
        const auto found = threadConnections.find(serial_);
        if (found != threadConnections.end()) {
            // PQreset reconnects inside the same PGconn, so the pointers in the map and in all_
            // stay valid. If it fails, the next statement reports the error.
            if (PQstatus(found->second) == CONNECTION_BAD)
                PQreset(found->second);
            return found->second;
        }
        PGconn* conn = PQconnectdb(conninfo_.constData());
        if (!conn || PQstatus(conn) != CONNECTION_OK) {
            // The message is copied first, because PQfinish frees the connection it belongs to. A
            // failed connection must be finished too.
            const std::string message = conn ? PQerrorMessage(conn) : "out of memory";
            PQfinish(conn);
            throw ELiveResultsDbError("Cannot connect to PostgreSQL: " + message);
        }
        // Exec sends text as UTF-8 and Cell reads it as UTF-8, whatever the encoding of the
        // database.
        PQsetClientEncoding(conn, "UTF8");
        PQclear(PQexec(conn, "SET client_min_messages TO warning"));
        {
            // Threads may open their connections at the same time; only the shared list needs the
            // lock, so the slow connecting is done outside it.
            std::lock_guard<std::mutex> guard(lock_);
            all_.push_back(conn);
        }
        threadConnections.emplace(serial_, conn);
        return conn;
    }

    QByteArray conninfo_;
    quint64 serial_;
    std::mutex lock_;
    std::vector<PGconn*> all_;
};

}  // namespace

std::unique_ptr<LiveResultsDb> OpenLiveResultsPostgres(const QString& conninfo)
{
    return std::make_unique<PostgresDb>(conninfo);
}
