/*
 * Builds a half's results as XML bytes and uploads them by FTP. The bytes are built apart from the
 * sending: USCSAResultsBytes gathers header and competitors in memory, and SendUSCSAResults saves
 * what it is given to a working file, then stores that file on the server under a name made from
 * the race code. Server, port and login are read from the settings at each send. The XML is
 * declared ISO-8859-1, and USCSAXmlEscape keeps the values within that encoding. Progress and
 * failures reach the caller as lines through addLine.
 */
#include "exchange/USCSAResultsFile.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QSaveFile>

#include "core/CodeTables.h"
#include "core/DataFolder.h"
#include "core/DelphiDateTime.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "platform/SettingsStore.h"
#include "scoring/ResultTexts.h"

namespace {

const QString Unit = QStringLiteral("ConnectToUSCSA");

// The lines of the file, each indented by two blanks per level and ended by
// CR LF.
class Lines {
public:
    void Line(int level, const QByteArray& text)
    {
        bytes_ += QByteArray(2 * level, ' ');
        bytes_ += text;
        bytes_ += "\r\n";
    }
    void Open(int level, const char* tag) { Line(level, QByteArray("<") + tag + '>'); }
    void Close(int level, const char* tag) { Line(level, QByteArray("</") + tag + '>'); }
    // Escapes the value but not the tag, so tags must be valid XML names. An empty value still
    // gives an opening and a closing tag; callers test first where an element is to be left out.
    void Element(int level, const char* tag, const QString& value)
    {
        Line(level, QByteArray("<") + tag + '>' + USCSAXmlEscape(value) + "</" + tag + '>');
    }
    void Append(const Lines& other) { bytes_ += other.bytes_; }
    const QByteArray& Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// "Time" here is a marker as well as a text: WriteCompetitor compares with it to decide whether a
// time follows. Statuses outside 1, 2, 4 and 5 come out as "DNS".
QString StatusText(const CompetitorType& c, int run)
{
    switch (c.Time[run].Status) {
    case 1: return QStringLiteral("Time");
    case 2:
    case 4:
    case 5: return RunResultText(c, run).trimmed();
    default: return QStringLiteral("DNS");
    }
}

// The numbers and the class are left out when empty, while bib, names, gender and team are written
// in any case. A sex of 1 gives "M", any other value "F".
void WriteCompetitor(Lines& out, const CompetitorType& c, bool fisLevel, int sex)
{
    out.Open(1, "Competitor");
    if (!c.USCSANumber.isEmpty())
        out.Element(2, "USCSANum", c.USCSANumber);
    if (!c.USSANumber.isEmpty())
        out.Element(2, "USSANum", c.USSANumber);
    if (fisLevel && !c.FISNumber.isEmpty())
        out.Element(2, "FISNum", c.FISNumber);
    out.Element(2, "Bib", c.Bib);
    out.Element(2, "FirstName", FirstNameOf(c));
    out.Element(2, "LastName", LastNameOf(c));
    out.Element(2, "Gender", sex == 1 ? QStringLiteral("M") : QStringLiteral("F"));
    // A guest's team is replaced by "NONE" even when one is entered, but the class element still
    // says "Unscored/Guest".
    const bool guest = c.USCSAClass == QLatin1String("Unscored/Guest");
    out.Element(2, "Team", !c.Team.isEmpty() && !guest ? c.Team : QStringLiteral("NONE"));
    if (!c.USCSAClass.isEmpty())
        out.Element(2, "Class", c.USCSAClass);
    // Both runs get a Result block, also when one has no time; its status then tells why. Runs are
    // counted from 1, as in the Time array.
    for (int run = 1; run <= 2; ++run) {
        out.Open(2, "Result");
        out.Element(3, "Course", QString::number(run));
        const QString status = StatusText(c, run);
        out.Element(3, "Status", status);
        if (status == QLatin1String("Time"))
            out.Element(3, "Time", RunTimeSecondsText(c, run).trimmed());
        out.Close(2, "Result");
    }
    out.Close(1, "Competitor");
}

// Trimmed, so a setting of blanks alone counts as not set for the callers that test for an empty
// text.
QString Setting(const QString& name)
{
    QString value;
    SettingsReadString(ProgramSettingsKey, name, value);
    return value.trimmed();
}

// The settings file holds the password: readable by its user only.
void KeepSettingsFilePrivate()
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QFile file(SettingsFilePath());
    // The permissions are changed only when group or others have some right; the owner is then
    // left with read and write. A failure is logged and not thrown, so the upload goes on.
    if (file.exists() && (file.permissions() & others) &&
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        LogError(Unit, 8452, QStringLiteral("Cannot make the settings file private: ") + file.errorString());
}

}  // namespace

// Turns UTF-16 text into ISO-8859-1 bytes for XML. A character beyond that set becomes a numeric
// reference, so nothing is lost to the encoding.
QByteArray USCSAXmlEscape(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        // These continue the for loop, not the switch, so an escaped character skips the range
        // tests below.
        case '&': out += "&amp;"; continue;
        case '"': out += "&quot;"; continue;
        case '\'': out += "&apos;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        default: break;
        }
        // Tabs and line ends fall here too: each becomes one blank, and a value stays on its line.
        if (c < 32) {
            out += ' ';
        } else if (c <= 255) {
            // Codes up to 255 are the same in Unicode and ISO-8859-1, so U+00E9 is written as the
            // single byte E9.
            out += static_cast<char>(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // The two halves make one reference: D83D and DE00 give the number 128512. The extra
            // step of i keeps the low half from being read again as a lone surrogate and written
            // as "?".
            out += "&#" + QByteArray::number(QChar::surrogateToUcs4(c, text.at(i + 1).unicode())) + ';';
            ++i;
        } else if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            out += '?';  // no character XML can hold
        } else {
            out += "&#" + QByteArray::number(c) + ';';
        }
    }
    return out;
}

// The sex is given once and written for each competitor, so the half must hold one sex.
QByteArray USCSAResultsBytes(const SexType& half, int sex, const USCSAFileFields& fields)
{
    const HeaderDataType& header = half.NonComp.Header;
    Lines out;
    // This declaration must agree with the bytes USCSAXmlEscape writes; with UTF-8 here, a name
    // with an accent would make the file unreadable to an XML parser.
    out.Line(0, QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    out.Line(0, "<USCSAResults xmlns=\"" + USCSAXmlEscape(fields.SchemaAddress) + "\">");

    out.Open(1, "Software");
    out.Element(2, "Company", QStringLiteral("Harrowmeade"));
    out.Element(2, "Name", QStringLiteral("Tindrel"));
    out.Element(2, "Version", fields.VersionNumber);
    out.Element(2, "Revision", fields.RevisionNumber);
    out.Close(1, "Software");

    out.Open(1, "Sender");
    out.Element(2, "Name", fields.Name.trimmed());
    out.Element(2, "Email", fields.Email.trimmed());
    out.Element(2, "Phone", fields.Phone.trimmed());
    out.Close(1, "Sender");

    out.Open(1, "Header");
    out.Element(2, "RaceCode", fields.RaceCode.trimmed());
    const QDate date = DelphiToDate(header.RaceDate);
    // A date that does not convert leaves an empty RaceDate element rather than stopping the file.
    out.Element(2, "RaceDate", date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    out.Element(2, "RaceType", fields.RaceTypeText.left(2));
    if (!header.RaceName.isEmpty())
        out.Element(2, "Description1", header.RaceName);
    out.Close(1, "Header");

    const bool fisLevel = IsFISLevelRace(header);
    // Slots run from 1 to NumberComps inclusive. An exception in one is logged and the loop goes
    // on, so the file can lack a competitor with the log alone to tell.
    for (int slot = 1; slot <= half.NumberComps; ++slot) {
        try {
            // A block that fails is left out whole, not half written.
            Lines block;
            WriteCompetitor(block, half.Comps[slot], fisLevel, sex);
            out.Append(block);
        }
        LOG_CATCH(Unit, 8450)
    }
    out.Line(0, QByteArrayLiteral("</USCSAResults>"));
    return out.Bytes();
}

// The bytes reach the real name at commit. A short write or failed commit throws, and an earlier
// file of that name stays as it was.
void WriteUSCSAFile(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EUSCSAFileError(
            QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw EUSCSAFileError(
            QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

QString USCSARemoteFileName(const QString& raceCode)
{
    return SafeFileNameComponent(raceCode.trimmed()) + QStringLiteral(".xml");
}

FtpAccount USCSAFtpAccount()
{
    FtpAccount account;
    account.Host = Setting(USCSAFtpServerSetting);
    bool ok = false;
    const int port = Setting(USCSAFtpPortSetting).toInt(&ok);
    // A blank, a text that is no number, 0 or 70000 all give the default port.
    account.Port = ok && port >= 1 && port <= 65535 ? port : USCSAFtpDefaultPort;
    account.User = Setting(USCSAFtpAccountSetting);
    account.Password = Setting(USCSAFtpPasswordSetting);
    if (!account.Password.isEmpty())
        KeepSettingsFilePrivate();
    return account;
}

QString USCSASchemaAddress()
{
    const QString value = Setting(USCSASchemaAddressSetting);
    return value.isEmpty() ? USCSADefaultSchemaAddress : value;
}

// True means the file was stored. The working file is written before the connection is opened, so
// a disk fault ends the call without touching the network.
bool SendUSCSAResults(const QByteArray& bytes, const QString& raceCode,
                      const std::function<void(const QString&)>& addLine)
{
    const QString working = DataPath() + USCSAWorkingFileName;
    try {
        WriteUSCSAFile(working, bytes);
    } catch (const EUSCSAFileError& e) {
        LogError(Unit, 8451, e.Message(), &e);
        addLine(e.Message());
        return false;
    }

    addLine(QStringLiteral("Connecting to USCSA..."));
    const FtpAccount account = USCSAFtpAccount();
    if (account.Host.isEmpty()) {
        const QString reason = QStringLiteral("No USCSA FTP server is set (setting \"%1\")").arg(USCSAFtpServerSetting);
        LogError(Unit, 8453, reason);
        addLine(reason);
        return false;
    }
    FtpClient client(account);
    // Tells the two failures apart in the log: 8454 while connecting, 8455 afterwards. It is set
    // before the working file is opened, so a failure to read that file counts as 8455.
    bool sending = false;
    try {
        client.Connect();
        addLine(QString());
        addLine(QStringLiteral("Sending"));
        sending = true;
        QFile source(working);
        if (!source.open(QIODevice::ReadOnly))
            throw EUSCSAFileError(
                QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(working), source.errorString()));
        client.Store(USCSARemoteFileName(raceCode), source);
    } catch (const std::exception& e) {
        client.Close();
        // The client's messages never hold the login.
        const auto* known = dynamic_cast<const EProgramError*>(&e);
        // An EProgramError shows its own message. Any other exception shows the general text,
        // while the log gets the exception itself.
        const QString reason = known ? known->Message() : QStringLiteral("The upload failed");
        LogError(Unit, sending ? 8455 : 8454, reason, &e);
        addLine(reason);
        return false;
    }
    client.Close();
    for (const QString& line :
         {QString(), QStringLiteral("Race successfully sent to USCSA"), QString(), QStringLiteral("Thank You")})
        addLine(line);
    // The source file was local to the try block and is closed by now; Windows would refuse to
    // delete it while open. A failed delete is logged but the result stays true, as the race was
    // sent. After a failed upload the file remains, and the next send overwrites it.
    if (!QFile::remove(working))
        LogError(Unit, 8456, QStringLiteral("Cannot delete ") + QDir::toNativeSeparators(working));
    return true;
}
