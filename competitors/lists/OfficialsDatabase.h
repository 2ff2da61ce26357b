#pragma once
// The local officials database: one SQLite file in the data folder that keeps
// every additional official entered on this computer, searched by name
// prefix while a name is typed. Every statement is fixed text; every value
// the user typed reaches the database as a bound parameter. A "%" or "_"
// typed into a search still acts as LIKE's wildcard (it can only widen the
// search); the comparisons that decide an update are exact.
//
// Also the rules of the two officials windows that need no display: the
// officials-list matches shown beside the database, and the match window's
// choices, height and pick.
//
// The database is opened once at start-up from the data folder of that
// moment; after a change of the data folder it stays in the old folder until
// the program is started again.

#include <QString>
#include <QStringList>
#include <QVector>

#include "competitors/lists/PointsLists.h"

struct sqlite3;

// One row of the database.
struct TOfficial {
    int ID = 0;
    QString First;
    QString Last;
    QString ACA;
    QString Nation;
    QString Role;
    bool operator==(const TOfficial&) const = default;
};

// DataPath + "Officials Database/OfficialsDatabase.db".
QString OfficialsDatabaseFileName();

class OfficialsDatabase {
public:
    OfficialsDatabase() = default;
    ~OfficialsDatabase();
    OfficialsDatabase(const OfficialsDatabase&) = delete;
    OfficialsDatabase& operator=(const OfficialsDatabase&) = delete;

    // Opens (and creates) the file, its folder and the schema. A failure is
    // logged and the database stays closed.
    bool Open(const QString& fileName);
    void Close();
    bool IsOpen() const { return db != nullptr; }

    // The rows whose last and first names begin with the texts (an empty
    // text is no condition), ignoring the case of Latin letters, ordered by
    // last and first name. Nothing while closed or on a failure (logged).
    QVector<TOfficial> Search(const QString& last, const QString& first) const;
    // Removes the row with that ID (above 0). False when nothing was run.
    bool Delete(int id);
    // Stores a person with at most one change:
    //  1. a non-empty ACA number already stored: those rows get the names,
    //     nation and role;
    //  2. else rows of exactly that last and first name whose ACA number is
    //     empty or the one given get the nation, the role and the number
    //     (an empty number never empties a stored one);
    //  3. else a new row (a same-name row with another number is another
    //     person).
    // False when closed or on a failure (logged).
    bool AddOfficial(const QString& last, const QString& first, const QString& nation, const QString& aca,
                     const QString& role);

private:
    sqlite3* db = nullptr;
};

// "1 match", else the number and " matches".
QString MatchesText(int count);

// ---------------------------------------------------------------- officials list beside the database
struct OfficialsListMatch {
    QString Last;
    QString First;
    QString Nation;  // always "CAN"
    QString Number;
    bool operator==(const OfficialsListMatch&) const = default;
};
// The entries, in list order, whose last name (before the comma) begins with
// the typed last name and whose first name begins with the typed first name,
// ignoring case; the typed texts are trimmed; an empty one is no condition,
// both empty find nothing.
QVector<OfficialsListMatch> MatchOfficialsList(const OfficialsListType& list, const QString& last,
                                               const QString& first);

// ---------------------------------------------------------------- match window
// The typed name as the match window shows and compares it: trimmed, at most
// 21 characters (the blanks before a country in parentheses dropped),
// upper-cased.
QString OfficialsMatchName(const QString& typed);
// One choice: the name padded to 30, the member number padded to 20, the
// member type padded to 5.
QString OfficialsMatchChoice(const OfficialType& entry);
// The choices of every entry whose name begins with the match name, ignoring
// case, in list order.
QStringList OfficialsMatchChoices(const OfficialsListType& list, const QString& typed);
// The window's height for that many choices.
int OfficialsMatchFormHeight(int choices);
// The member number of a chosen choice: characters 31 to 50, trimmed.
QString OfficialsMatchNumber(const QString& choice);
