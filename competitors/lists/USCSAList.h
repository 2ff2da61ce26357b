#pragma once
// The collegiate association's competitor list: downloaded from its results
// server, kept below the data folder and searched by the competitor editor
// and the delimited import.

#include <QString>
#include <QVector>

struct USCSACompType {
    QString ID;
    QString USSAID;
    QString Name;  // "LAST, First"
    QString Gender;
    QString School;
    QString SchoolAbbreviation;
    QString Conference;
    QString Division;
    bool operator==(const USCSACompType&) const = default;
};

inline constexpr int USCSAListLimit = 15000;

QVector<USCSACompType>& USCSAList();
int USCSAListCount();

QString USCSAListFolder();
QString USCSAListFile();
// The setting (program settings store) naming the association's results
// server: a host ("results.example.org", plain HTTP on port 8080), a host and
// port, or an address beginning "http://" or "https://". There is no
// built-in server.
inline const QString USCSAServerSetting = QStringLiteral("USCSA Server Address");
// The list's address from that setting; empty when none is set.
QString USCSAListURL(const QString& setting);
// "List Downloaded: " + the file's local date and time, or
// "List Downloaded: File Not Found".
QString USCSAListDateText();
// Reads the file (nothing when it is missing); the warning above 14,500.
void LoadUSCSAList();
// Fetches the list (GET <server>/RaceNetData/CompetitorList/); on a 2xx reply
// with a body it replaces the file safely and loads it. False after any
// failure, with the file and the list as they were. The caller shows the
// messages.
bool DownloadUSCSAList();

bool FindUSCSAByUSSAID(const QString& number, QString& id, QString& schoolAbbreviation);
bool FindUSCSASchool(const QString& id, QString& schoolAbbreviation);
bool FindUSCSAIDByName(const QString& name, const QString& schoolAbbreviation, QString& id);
// One line split as the list file is (tests).
QStringList SplitUSCSALine(const QString& line);
