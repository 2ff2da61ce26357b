/*
 * Maps races, competitors, reports and PDFs to rows and back, with fixed SQL statements run
 * through LiveResultsDb. Values and columns are matched by position alone, so the column lists in
 * the SQL, the field lists below them and the row indexes in the readers must change together.
 * Writes run inside a transaction, which also covers the counter step that gives a new race or
 * report its id. In the partial updates a NULL parameter means "not sent" and leaves the stored
 * value as it was.
 */
#include "services/liveresults/LiveResultsStore.h"

#include <QDateTime>
#include <utility>

namespace {

// The tables; %1 is the column type of stored files, the one difference
// between the two databases.
const char* const Schema[] = {
    "CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, val BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS races (id BIGINT PRIMARY KEY, key_hash TEXT NOT NULL, password_hash TEXT, "
    "user_id TEXT, country TEXT, state TEXT, resort TEXT, race_type TEXT, sex TEXT, name TEXT, start_text TEXT, "
    "location_logo TEXT, race_logo TEXT, nat_code TEXT, fis_code TEXT, hide_times BIGINT NOT NULL DEFAULT 0, "
    "message TEXT NOT NULL DEFAULT '', message_expiry BIGINT NOT NULL DEFAULT 0, num_runs TEXT, f_value TEXT, "
    "nat_max TEXT, scored TEXT, chatter TEXT, fis_max TEXT, adder TEXT, z_value TEXT, created BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS competitors (race_id BIGINT NOT NULL REFERENCES races (id) ON DELETE CASCADE, "
    "bib TEXT NOT NULL, name TEXT, team TEXT, club TEXT, comp_class TEXT, nat_number TEXT, fis_number TEXT, "
    "nat_points TEXT, fis_points TEXT, login_id TEXT, r1 TEXT, r2 TEXT, run3 TEXT, total_text TEXT, i1 BIGINT, "
    "i2 BIGINT, run3i BIGINT, totalms BIGINT, PRIMARY KEY (race_id, bib))",
    "CREATE TABLE IF NOT EXISTS splits (race_id BIGINT NOT NULL REFERENCES races (id) ON DELETE CASCADE, "
    "bib TEXT NOT NULL, field TEXT NOT NULL, val TEXT NOT NULL, PRIMARY KEY (race_id, bib, field))",
    "CREATE TABLE IF NOT EXISTS reports (id BIGINT PRIMARY KEY, race_id BIGINT NOT NULL REFERENCES races (id) "
    "ON DELETE CASCADE, name TEXT NOT NULL, kind BIGINT NOT NULL, body TEXT NOT NULL, UNIQUE (race_id, name))",
    "CREATE TABLE IF NOT EXISTS pdfs (race_id BIGINT NOT NULL REFERENCES races (id) ON DELETE CASCADE, "
    "name TEXT NOT NULL, data %1 NOT NULL, PRIMARY KEY (race_id, name))",
    "INSERT INTO counters (name, val) VALUES ('race', 0) ON CONFLICT (name) DO NOTHING",
    "INSERT INTO counters (name, val) VALUES ('report', 0) ON CONFLICT (name) DO NOTHING",
};

// Steps the counter and reads the new value in one statement, so two writers can't get the same
// number. Counters start at 0, which makes the first id 1, and deleting a row does not lower them.
const char* const NextCounter = "UPDATE counters SET val = val + 1 WHERE name = $1 RETURNING val";

// The message columns are left to their defaults and the race parameters to NULL; SetMessage and
// SetParameters fill them later.
const char* const InsertRace =
    "INSERT INTO races (id, key_hash, password_hash, user_id, country, state, resort, race_type, sex, name, "
    "start_text, location_logo, race_logo, nat_code, fis_code, hide_times, created) VALUES ($1, $2, $3, $4, $5, "
    "$6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17)";

// RaceOfRow reads these columns by position: 0 to 17 are the fixed fields, and 18 to 25 the
// parameters in the order of ParameterFields. SelectRaces must keep the same list.
const char* const SelectRace =
    "SELECT id, key_hash, password_hash, user_id, country, state, resort, race_type, sex, name, start_text, "
    "location_logo, race_logo, nat_code, fis_code, hide_times, message, message_expiry, num_runs, f_value, "
    "nat_max, scored, chatter, fis_max, adder, z_value FROM races WHERE id = $1";
const char* const SelectRaces =
    "SELECT id, key_hash, password_hash, user_id, country, state, resort, race_type, sex, name, start_text, "
    "location_logo, race_logo, nat_code, fis_code, hide_times, message, message_expiry, num_runs, f_value, "
    "nat_max, scored, chatter, fis_max, adder, z_value FROM races ORDER BY id DESC";
// RETURNING yields a row just when the race existed, which is how DeleteRace knows its result. The
// race's competitors, splits, reports and PDFs go with it through ON DELETE CASCADE.
const char* const DeleteRaceSql = "DELETE FROM races WHERE id = $1 RETURNING id";

// The parameter order of the upsert: race, bib, the text fields, the number fields.
const char* const UpsertCompetitorSql =
    "INSERT INTO competitors (race_id, bib, name, team, club, comp_class, nat_number, fis_number, nat_points, "
    "fis_points, login_id, r1, r2, run3, total_text, i1, i2, run3i, totalms) VALUES ($1, $2, $3, $4, $5, $6, $7, "
    "$8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19) ON CONFLICT (race_id, bib) DO UPDATE SET "
    "name = COALESCE(excluded.name, competitors.name), team = COALESCE(excluded.team, competitors.team), "
    "club = COALESCE(excluded.club, competitors.club), "
    "comp_class = COALESCE(excluded.comp_class, competitors.comp_class), "
    "nat_number = COALESCE(excluded.nat_number, competitors.nat_number), "
    "fis_number = COALESCE(excluded.fis_number, competitors.fis_number), "
    "nat_points = COALESCE(excluded.nat_points, competitors.nat_points), "
    "fis_points = COALESCE(excluded.fis_points, competitors.fis_points), "
    "login_id = COALESCE(excluded.login_id, competitors.login_id), r1 = COALESCE(excluded.r1, competitors.r1), "
    "r2 = COALESCE(excluded.r2, competitors.r2), run3 = COALESCE(excluded.run3, competitors.run3), "
    "total_text = COALESCE(excluded.total_text, competitors.total_text), "
    "i1 = COALESCE(excluded.i1, competitors.i1), i2 = COALESCE(excluded.i2, competitors.i2), "
    "run3i = COALESCE(excluded.run3i, competitors.run3i), "
    "totalms = COALESCE(excluded.totalms, competitors.totalms)";
// No COALESCE is needed here: val is never NULL, and splits that were not sent get no statement at
// all.
const char* const UpsertSplit =
    "INSERT INTO splits (race_id, bib, field, val) VALUES ($1, $2, $3, $4) ON CONFLICT (race_id, bib, field) "
    "DO UPDATE SET val = excluded.val";
// A bib is text, so the order is that of text: "10" comes before "2".
const char* const SelectCompetitors =
    "SELECT bib, name, team, club, comp_class, nat_number, fis_number, nat_points, fis_points, login_id, r1, r2, "
    "run3, total_text, i1, i2, run3i, totalms FROM competitors WHERE race_id = $1 ORDER BY bib";
const char* const SelectSplits = "SELECT bib, field, val FROM splits WHERE race_id = $1";

const char* const UpdateMessage = "UPDATE races SET message = $2, message_expiry = $3 WHERE id = $1";
const char* const UpdateHideTimes = "UPDATE races SET hide_times = $2 WHERE id = $1";
// $2 to $9 follow the order of ParameterFields, and a NULL keeps the column's old value.
const char* const UpdateParameters =
    "UPDATE races SET num_runs = COALESCE($2, num_runs), f_value = COALESCE($3, f_value), "
    "nat_max = COALESCE($4, nat_max), scored = COALESCE($5, scored), chatter = COALESCE($6, chatter), "
    "fis_max = COALESCE($7, fis_max), adder = COALESCE($8, adder), z_value = COALESCE($9, z_value) WHERE id = $1";

// The id is not among the updated columns, so a replaced report keeps its first one. If a report
// has id 5 and its name is stored again with the counter at 5, the counter moves to 6 but the row
// stays 5; the next new name gets 7.
const char* const UpsertReport =
    "INSERT INTO reports (id, race_id, name, kind, body) VALUES ($1, $2, $3, $4, $5) ON CONFLICT (race_id, name) "
    "DO UPDATE SET kind = excluded.kind, body = excluded.body";
const char* const SelectReports = "SELECT id, name, kind FROM reports WHERE race_id = $1 ORDER BY id";
// The race is part of the condition, so a report's id finds nothing under another race.
// DeleteReportSql does the same.
const char* const SelectReportText = "SELECT body FROM reports WHERE race_id = $1 AND id = $2";
const char* const DeleteReportSql = "DELETE FROM reports WHERE race_id = $1 AND id = $2 RETURNING id";

const char* const UpsertPdf =
    "INSERT INTO pdfs (race_id, name, data) VALUES ($1, $2, $3) ON CONFLICT (race_id, name) "
    "DO UPDATE SET data = excluded.data";
const char* const SelectPdfNames = "SELECT name FROM pdfs WHERE race_id = $1 ORDER BY name";
const char* const SelectPdf = "SELECT data FROM pdfs WHERE race_id = $1 AND name = $2";

// The order is that of the columns from name to total_text in UpsertCompetitorSql and
// SelectCompetitors. The last entry, r3, lands in total_text, while run3 has the column of its own
// name.
const QList<QString> TextFields = {QStringLiteral("m"),  QStringLiteral("t"),  QStringLiteral("c"),
                                   QStringLiteral("s"),  QStringLiteral("un"), QStringLiteral("fn"),
                                   QStringLiteral("up"), QStringLiteral("fp"), QStringLiteral("loginID"),
                                   QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("run3"),
                                   QStringLiteral("r3")};
const QList<QString> NumberFields = {QStringLiteral("i1"), QStringLiteral("i2"), QStringLiteral("run3i"),
                                     QStringLiteral("totalms")};
// Ms and MS are two different fields, kept in nat_max and fis_max, so these names must be compared
// with their case.
const QList<QString> ParameterFields = {QStringLiteral("NR"), QStringLiteral("F"),  QStringLiteral("Ms"),
                                        QStringLiteral("Sc"), QStringLiteral("Ch"), QStringLiteral("MS"),
                                        QStringLiteral("A"),  QStringLiteral("Z")};

// The result is a valid QVariant even for an empty string. An empty text that was sent thus
// replaces the stored one, where QVariant() would keep it.
QVariant Text(const QString& text)
{
    return QVariant(text);
}

QVariant Number(qint64 value)
{
    return QVariant::fromValue<qint64>(value);
}

QString CellText(const QVariant& cell)
{
    return cell.isValid() ? cell.toString() : QString();
}

// The row must have the 26 columns of SelectRace. NULL texts become empty strings, so a race
// without a password gets an empty PasswordHash.
LiveRace RaceOfRow(const LiveDbRow& row)
{
    LiveRace race;
    race.Id = row[0].toLongLong();
    race.KeyHash = CellText(row[1]).toLatin1();
    race.PasswordHash = CellText(row[2]).toLatin1();
    race.UserId = CellText(row[3]);
    race.Country = CellText(row[4]);
    race.State = CellText(row[5]);
    race.Resort = CellText(row[6]);
    race.RaceType = CellText(row[7]);
    race.Sex = CellText(row[8]);
    race.Name = CellText(row[9]);
    race.Start = CellText(row[10]);
    race.LocationLogo = CellText(row[11]);
    race.RaceLogo = CellText(row[12]);
    race.NatCode = CellText(row[13]);
    race.FisCode = CellText(row[14]);
    race.HideTimes = static_cast<int>(row[15].toLongLong());
    race.Message = CellText(row[16]);
    race.MessageExpiry = row[17].toLongLong();
    // A NULL parameter stays out of the map, so "not sent" remains distinct from "sent empty".
    for (qsizetype i = 0; i < ParameterFields.size(); ++i)
        if (row[18 + i].isValid())
            race.Parameters.insert(ParameterFields[i], row[18 + i].toString());
    return race;
}

}  // namespace

// Runs at each start and changes nothing once the tables exist: the counter rows are inserted with
// DO NOTHING and keep their values. The order of Schema matters, since races must exist before the
// tables that refer to it, and counters before its rows. The store keeps only a reference, so db
// must outlive it.
LiveResultsStore::LiveResultsStore(LiveResultsDb& db) : db_(db)
{
    db_.InTransaction([this] {
        for (const char* statement : Schema)
            db_.Exec(QByteArray(statement).replace("%1", db_.BytesType()).constData());
    });
}

const QList<QString>& LiveResultsStore::CompetitorTextFields()
{
    return TextFields;
}

const QList<QString>& LiveResultsStore::CompetitorNumberFields()
{
    return NumberFields;
}

// Call it inside the transaction that stores the row, so that a rollback takes back the counter
// step as well. A missing counter row throws, which undoes the caller's transaction.
qint64 LiveResultsStore::NextId(const char* counter)
{
    const QList<LiveDbRow> rows = db_.Exec(NextCounter, {Text(QLatin1String(counter))});
    if (rows.isEmpty() || rows[0].isEmpty())
        throw ELiveResultsDbError(std::string("no counter ") + counter);
    return rows[0][0].toLongLong();
}

// The id comes from the counter and race.Id is ignored, as are the message and the parameters. The
// creation time is taken here, in seconds. If a statement throws, neither the race nor the counter
// step remains.
qint64 LiveResultsStore::AddRace(const LiveRace& race)
{
    qint64 id = 0;
    db_.InTransaction([&] {
        id = NextId("race");
        db_.Exec(InsertRace,
                 {Number(id), Text(QString::fromLatin1(race.KeyHash)),
                  race.PasswordHash.isEmpty() ? QVariant() : Text(QString::fromLatin1(race.PasswordHash)),
                  Text(race.UserId), Text(race.Country), Text(race.State), Text(race.Resort), Text(race.RaceType),
                  Text(race.Sex), Text(race.Name), Text(race.Start), Text(race.LocationLogo), Text(race.RaceLogo),
                  Text(race.NatCode), Text(race.FisCode), Number(race.HideTimes),
                  Number(QDateTime::currentSecsSinceEpoch())});
    });
    return id;
}

std::optional<LiveRace> LiveResultsStore::Race(qint64 id)
{
    const QList<LiveDbRow> rows = db_.Exec(SelectRace, {Number(id)});
    if (rows.isEmpty())
        return std::nullopt;
    return RaceOfRow(rows[0]);
}

QList<LiveRace> LiveResultsStore::Races()
{
    QList<LiveRace> races;
    for (const LiveDbRow& row : db_.Exec(SelectRaces))
        races.append(RaceOfRow(row));
    return races;
}

bool LiveResultsStore::DeleteRace(qint64 id)
{
    bool deleted = false;
    db_.InTransaction([&] { deleted = !db_.Exec(DeleteRaceSql, {Number(id)}).isEmpty(); });
    return deleted;
}

// Builds 19 parameters: $1 the race, $2 the bib, $3 to $15 the texts, $16 to $19 the numbers. If
// only r1 is sent, it is the tenth text and becomes $12; $3 to $11 and $13 to $19 are NULL, so
// COALESCE keeps what a known bib already has, and a new bib starts with NULLs there. The race
// must exist, or the foreign key makes the insert throw.
void LiveResultsStore::UpsertCompetitor(qint64 race, const QString& bib, const QHash<QString, QString>& texts,
                                        const QHash<QString, qint64>& numbers, const QMap<QString, QString>& splits)
{
    QList<QVariant> params{Number(race), Text(bib)};
    for (const QString& field : TextFields)
        params.append(texts.contains(field) ? Text(texts.value(field)) : QVariant());
    for (const QString& field : NumberFields)
        params.append(numbers.contains(field) ? Number(numbers.value(field)) : QVariant());
    // The competitor and its splits are committed together, so a page read in between can't show
    // new times with only part of the splits.
    db_.InTransaction([&] {
        db_.Exec(UpsertCompetitorSql, params);
        for (auto it = splits.cbegin(); it != splits.cend(); ++it)
            db_.Exec(UpsertSplit, {Number(race), Text(bib), Text(it.key()), Text(it.value())});
    });
}

// Reads the competitors first, then hands each split to its competitor by bib, which takes two
// queries however many competitors there are.
QList<LiveCompetitor> LiveResultsStore::Competitors(qint64 race)
{
    QList<LiveCompetitor> competitors;
    QHash<QString, qsizetype> byBib;
    for (const LiveDbRow& row : db_.Exec(SelectCompetitors, {Number(race)})) {
        LiveCompetitor competitor;
        competitor.Bib = CellText(row[0]);
        for (qsizetype i = 0; i < TextFields.size(); ++i)
            if (row[1 + i].isValid())
                competitor.Texts.insert(TextFields[i], row[1 + i].toString());
        // The numbers follow the bib and the 13 texts, so i1 is column 14 and totalms column 17.
        for (qsizetype i = 0; i < NumberFields.size(); ++i)
            if (row[1 + TextFields.size() + i].isValid())
                competitor.Numbers.insert(NumberFields[i], row[1 + TextFields.size() + i].toLongLong());
        // The size before the append is the index the competitor will get. An index stays right
        // when the list grows, where a pointer to an element could dangle.
        byBib.insert(competitor.Bib, competitors.size());
        competitors.append(std::move(competitor));
    }
    for (const LiveDbRow& row : db_.Exec(SelectSplits, {Number(race)})) {
        const auto found = byBib.constFind(CellText(row[0]));
        // Splits refer to the race and not to a competitor row, so a bib may be absent here, for
        // example when it was first stored between the two queries. Its splits are passed over.
        if (found != byBib.cend())
            competitors[*found].Splits.insert(CellText(row[1]), CellText(row[2]));
    }
    return competitors;
}

// An unknown race matches no row and raises no error; the same holds for SetHideTimes and
// SetParameters. The expiry is only stored here, not compared with the time.
void LiveResultsStore::SetMessage(qint64 race, const QString& message, qint64 expiry)
{
    db_.InTransaction([&] { db_.Exec(UpdateMessage, {Number(race), Text(message), Number(expiry)}); });
}

void LiveResultsStore::SetHideTimes(qint64 race, int hideTimes)
{
    db_.InTransaction([&] { db_.Exec(UpdateHideTimes, {Number(race), Number(hideTimes)}); });
}

// With only F in the map, $3 carries its value and the other seven parameters are NULL, so just
// f_value changes.
void LiveResultsStore::SetParameters(qint64 race, const QMap<QString, QString>& parameters)
{
    QList<QVariant> params{Number(race)};
    for (const QString& field : ParameterFields)
        params.append(parameters.contains(field) ? Text(parameters.value(field)) : QVariant());
    db_.InTransaction([&] { db_.Exec(UpdateParameters, params); });
}

// An id is drawn before it is known whether the name exists, so replacing a report leaves a gap in
// the numbers.
void LiveResultsStore::PutReport(qint64 race, const QString& name, int kind, const QString& text)
{
    db_.InTransaction([&] {
        const qint64 id = NextId("report");
        db_.Exec(UpsertReport, {Number(id), Number(race), Text(name), Number(kind), Text(text)});
    });
}

QList<LiveReportInfo> LiveResultsStore::Reports(qint64 race)
{
    QList<LiveReportInfo> reports;
    for (const LiveDbRow& row : db_.Exec(SelectReports, {Number(race)}))
        reports.append({row[0].toLongLong(), CellText(row[1]), static_cast<int>(row[2].toLongLong())});
    return reports;
}

// An empty optional means that this race has no such report; a report with an empty body gives an
// empty string.
std::optional<QString> LiveResultsStore::ReportText(qint64 race, qint64 report)
{
    const QList<LiveDbRow> rows = db_.Exec(SelectReportText, {Number(race), Number(report)});
    if (rows.isEmpty())
        return std::nullopt;
    return CellText(rows[0][0]);
}

bool LiveResultsStore::DeleteReport(qint64 race, qint64 report)
{
    bool deleted = false;
    db_.InTransaction([&] { deleted = !db_.Exec(DeleteReportSql, {Number(race), Number(report)}).isEmpty(); });
    return deleted;
}

// The QVariant must hold a QByteArray, because the type decides that the value is bound as bytes
// and not as text. A PDF of the same name is replaced.
void LiveResultsStore::PutPdf(qint64 race, const QString& name, const QByteArray& bytes)
{
    db_.InTransaction([&] { db_.Exec(UpsertPdf, {Number(race), Text(name), QVariant(bytes)}); });
}

QStringList LiveResultsStore::PdfNames(qint64 race)
{
    QStringList names;
    for (const LiveDbRow& row : db_.Exec(SelectPdfNames, {Number(race)}))
        names.append(CellText(row[0]));
    return names;
}

// No value means no PDF of that name in this race, while a stored empty file gives an empty array.
std::optional<QByteArray> LiveResultsStore::Pdf(qint64 race, const QString& name)
{
    const QList<LiveDbRow> rows = db_.Exec(SelectPdf, {Number(race), Text(name)});
    if (rows.isEmpty())
        return std::nullopt;
    return rows[0][0].toByteArray();
}
