#pragma once
// What the live results service keeps, over the database layer: races with
// their key hash and registration fields, competitors by race and bib (each
// upload changes only the fields it carries), the race's message, report
// attachments and PDFs by name, the display choice and the race parameters.
// Every statement is one SQL text for SQLite and PostgreSQL alike.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "services/liveresults/LiveResultsDb.h"

struct LiveRace {
    qint64 Id = 0;
    QByteArray KeyHash;
    QByteArray PasswordHash;  // empty when none was given
    QString UserId, Country, State, Resort, RaceType, Sex, Name, Start, LocationLogo, RaceLogo, NatCode, FisCode;
    int HideTimes = 0;  // 0 all results, 1 only run 1, 2 none
    QString Message;
    qint64 MessageExpiry = 0;  // seconds since the epoch; 0 = until cleared
    // The race parameters of the acknowledgements, by their field names
    // (NR, F, Ms, Sc, Ch, MS, A, Z); absent ones are not in the map.
    QMap<QString, QString> Parameters;
};

// One competitor as stored. Optional fields were never sent.
struct LiveCompetitor {
    QString Bib;
    // Texts by field name (m, t, c, s, un, fn, up, fp, loginID, r1, r2, run3, r3).
    QHash<QString, QString> Texts;
    // Sort values and times by field name (i1, i2, run3i, totalms).
    QHash<QString, qint64> Numbers;
    // Intermediates and speeds by field name (int11, inti11, sp21, ...).
    QMap<QString, QString> Splits;
};

struct LiveReportInfo {
    qint64 Id = 0;
    QString Name;
    int Kind = 0;
};

class LiveResultsStore {
public:
    // Creates the tables when missing.
    explicit LiveResultsStore(LiveResultsDb& db);

    // The text fields of a competitor upload and the column of each.
    static const QList<QString>& CompetitorTextFields();
    static const QList<QString>& CompetitorNumberFields();

    qint64 AddRace(const LiveRace& race);  // the new race's id
    std::optional<LiveRace> Race(qint64 id);
    QList<LiveRace> Races();
    bool DeleteRace(qint64 id);

    // Only the fields present in the maps change; the rest stay.
    void UpsertCompetitor(qint64 race, const QString& bib, const QHash<QString, QString>& texts,
                          const QHash<QString, qint64>& numbers, const QMap<QString, QString>& splits);
    QList<LiveCompetitor> Competitors(qint64 race);

    void SetMessage(qint64 race, const QString& message, qint64 expiry);
    void SetHideTimes(qint64 race, int hideTimes);
    void SetParameters(qint64 race, const QMap<QString, QString>& parameters);

    void PutReport(qint64 race, const QString& name, int kind, const QString& text);
    QList<LiveReportInfo> Reports(qint64 race);
    std::optional<QString> ReportText(qint64 race, qint64 report);
    bool DeleteReport(qint64 race, qint64 report);

    void PutPdf(qint64 race, const QString& name, const QByteArray& bytes);
    QStringList PdfNames(qint64 race);
    std::optional<QByteArray> Pdf(qint64 race, const QString& name);

private:
    qint64 NextId(const char* counter);

    LiveResultsDb& db_;
};
