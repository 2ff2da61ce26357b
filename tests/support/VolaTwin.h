#pragma once
// A stand-in for the Vola timing program (SkiAlp Pro) in tests: it makes an
// event folder as Vola does (EventNNN.scdb with its TPARAMETERS rows,
// EventNNNEx.scdb with or without the times tables), reads the times rows
// back, and holds a database's write lock as a running Vola does. The
// running program itself is tests/support/SkiAlpStandIn.h.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QVector>
#include <cstdint>

class VolaTwin {
public:
    struct TimesRow {
        int64_t Num = 0;
        int Status = 0;
        int Time = 0;
        int64_t OtherNumbers = 0;  // the sum of every other number column
        bool operator==(const TimesRow&) const = default;
    };

    explicit VolaTwin(const QString& folder) : folder_(folder) { QDir().mkpath(folder); }

    const QString& Folder() const { return folder_; }
    QString EventFile(int n) const { return QDir(folder_).filePath(Base(n) + QStringLiteral(".scdb")); }
    QString TimesFile(int n) const { return QDir(folder_).filePath(Base(n) + QStringLiteral("Ex.scdb")); }

    // The event with its titles and DATE value (an empty value: no row); the
    // times file is made unless withTimesFile is false, with the times
    // tables when timesTables is set.
    void MakeEvent(int n, const QString& title1, const QString& title2, const QString& date, bool timesTables = true,
                   bool withTimesFile = true) const
    {
        Exec(EventFile(n), "CREATE TABLE TPARAMETERS (C_PARAM VARCHAR(40), C_VALUE VARCHAR(255));"
                           "CREATE TABLE TCOMPETITORS (C_NUM INTEGER, C_NAME VARCHAR(60));");
        const std::pair<const char*, QString> rows[] = {
            {"TITLE1", title1}, {"TITLE2", title2}, {"DATE", date}, {"PLACE", QStringLiteral("Harrowmeade")}};
        for (const auto& [name, value] : rows)
            if (!value.isEmpty())
                Exec(EventFile(n), QStringLiteral("INSERT INTO TPARAMETERS VALUES ('%1', '%2');")
                                       .arg(QLatin1String(name), QString(value).replace(QLatin1Char('\''),
                                                                                         QStringLiteral("''")))
                                       .toUtf8());
        if (withTimesFile) {
            Exec(TimesFile(n), "CREATE TABLE TRUNINFOS (C_HEAT INTEGER, C_STARTTIME INTEGER);");
            if (timesTables)
                MakeTimesTables(TimesFile(n));
        }
    }

    // The two times tables as Vola makes them.
    static void MakeTimesTables(const QString& file)
    {
        for (const char* table : {"TTIMEINFOS_HEAT1", "TTIMEINFOS_HEAT2"}) {
            QString sql = QStringLiteral("CREATE TABLE %1 (C_NUM INTEGER, C_STATUS INTEGER, C_TIME INTEGER, "
                                         "C_PENALTY INTEGER")
                              .arg(QLatin1String(table));
            for (const char* group : {"C_INTER", "C_SPEED"})
                for (int i = 1; i <= 9; ++i)
                    sql += QStringLiteral(", %1%2 INTEGER").arg(QLatin1String(group)).arg(i);
            for (int i = 1; i <= 8; ++i)
                sql += QStringLiteral(", C_DATA%1 INTEGER").arg(i);
            sql += QStringLiteral(", C_REASON VARCHAR(90));");
            Exec(file, sql.toUtf8());
        }
    }

    // A row Vola wrote itself: its own penalty and intermediate.
    static void AddVolaRow(const QString& file, int heat, int64_t num, int status, int time)
    {
        Exec(file, QStringLiteral("INSERT INTO TTIMEINFOS_HEAT%1 (C_NUM, C_STATUS, C_TIME, C_PENALTY, C_INTER1, "
                                  "C_REASON) VALUES (%2, %3, %4, 100, 30000, 'Vola');")
                       .arg(heat)
                       .arg(num)
                       .arg(status)
                       .arg(time)
                       .toUtf8());
    }

    // The bytes of a file that is no database at all.
    void MakeDamagedEvent(int n, const QByteArray& bytes) const
    {
        QFile f(EventFile(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // The rows of a heat's table ordered by number; empty when the file or
    // the table is missing.
    static QVector<TimesRow> Rows(const QString& file, int heat)
    {
        QVector<TimesRow> rows;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return rows;
        }
        QString sql = QStringLiteral("SELECT C_NUM, C_STATUS, C_TIME, IFNULL(C_PENALTY, 0)");
        for (const char* group : {"C_INTER", "C_SPEED"})
            for (int i = 1; i <= 9; ++i)
                sql += QStringLiteral(" + IFNULL(%1%2, 0)").arg(QLatin1String(group)).arg(i);
        for (int i = 1; i <= 8; ++i)
            sql += QStringLiteral(" + IFNULL(C_DATA%1, 0)").arg(i);
        sql += QStringLiteral(" FROM TTIMEINFOS_HEAT%1 ORDER BY C_NUM").arg(heat);
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW) {
                EXPECT_EQ(sqlite3_column_type(s, 0), SQLITE_INTEGER) << "C_NUM holds a whole number";
                rows.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int(s, 1), sqlite3_column_int(s, 2),
                                sqlite3_column_int64(s, 3)});
            }
        sqlite3_finalize(s);
        sqlite3_close(db);
        return rows;
    }

    // The names of a file's tables, sorted.
    static QStringList Tables(const QString& file)
    {
        QStringList names;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &s,
                                   nullptr) == SQLITE_OK)
                while (sqlite3_step(s) == SQLITE_ROW)
                    names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return names;
    }

    // Vola writing: the file's write lock until it goes (readers may still
    // read); exclusive also keeps them out, as at the moment of a commit.
    class Lock {
    public:
        explicit Lock(const QString& file, bool exclusive = false)
        {
            EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr),
                      SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db_, exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        ~Lock()
        {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
        }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        sqlite3* db_ = nullptr;
    };

    static void Exec(const QString& file, const QByteArray& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                  nullptr),
                  SQLITE_OK);
        char* error = nullptr;
        sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sql.constData();
        sqlite3_free(error);
        sqlite3_close(db);
    }

private:
    static QString Base(int n) { return QStringLiteral("Event%1").arg(n, 3, 10, QLatin1Char('0')); }
    QString folder_;
};
