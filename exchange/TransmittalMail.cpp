/*
 * Prepares a transmittal mail up to the text of its request, but posts nothing. Recipients come
 * from two sources: preset addresses, chosen by the race's kind and level and read from the
 * settings, and the user's own list, kept in a text file with the reply address. The address
 * checks return their faults as lines for the caller to show, the list file functions report
 * trouble in a box and give false, and the request builder throws. The builder does not run the
 * address checks itself, so they belong before it.
 */
#include "exchange/TransmittalMail.h"

#include <QDir>
#include <QFileInfo>

#include "core/CodeTables.h"
#include "core/Cp1252.h"
#include "core/DataFolder.h"
#include "core/DropDownLists.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/Paths.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/RaceRecords.h"
#include "exchange/Mail.h"
#include "platform/SettingsStore.h"
#include "reports/TransmittalSession.h"

namespace {
const QString Unit = QStringLiteral("SkiDataEMail2");

bool IsBlank(const QString& text) { return text.trimmed().isEmpty(); }
}  // namespace

QStringList TransmittalPresetSettings(const HeaderDataType& header)
{
    // Snowboard is tested before cross-country, so a header with both flags set gets the snowboard
    // address alone.
    if (header.Snowboard)
        return {TransmittalNationalSnowboardResultsAddressSetting};
    if (header.XC)
        return {TransmittalNationalCrossCountryResultsAddressSetting};
    const bool fisLevel = IsFISLevelRace(header);
    QStringList names;
    if (fisLevel)
        names << TransmittalFISResultsAddressSetting;
    names << TransmittalNationalAlpineResultsAddressSetting;
    if (fisLevel)
        names << TransmittalNationalAlpineResultsAddress2Setting;
    // The level is tested apart from fisLevel, so an alpine race at level C that is not a FIS
    // level gets two names: the national alpine one, then this one.
    const QChar level = header.RaceLevel;
    if (level == u'A' || level == u'C' || level == u'W')
        names << TransmittalACARaceEntriesAddressSetting;
    return names;
}

QStringList TransmittalPresetRecipients(const HeaderDataType& header)
{
    QStringList addresses;
    for (const QString& name : TransmittalPresetSettings(header)) {
        // Declared inside the loop, so a setting that leaves it untouched counts as blank and
        // cannot repeat the address before it. Two settings with the same address do give it
        // twice.
        QString value;
        SettingsReadString(ProgramSettingsKey, name, value);
        if (!IsBlank(value))
            addresses << value.trimmed();
    }
    return addresses;
}

QString EmailListFileName() { return JoinPath(DataPath(), QStringLiteral("EMailList.txt")); }

bool ReadEmailList(QStringList& added)
{
    // Cleared before the file is looked at, so a missing or unreadable file leaves no recipients
    // from an earlier call.
    added.clear();
    const QString fileName = EmailListFileName();
    try {
        if (!QFileInfo::exists(fileName))
            return true;
        bool ok = false;
        const QStringList lines = ReadTextLinesCp1252(fileName, &ok);
        // Thrown inside the try so that an unreadable file ends in the same box as other failures.
        // Success returns within the try and never reaches the box.
        if (!ok)
            throw EReadError(QStringLiteral("Cannot read ") + fileName);
        for (qsizetype i = 1; i < lines.size(); ++i)
            if (!IsBlank(lines[i]))
                added << lines[i].trimmed();
        return true;
    }
    LOG_CATCH(Unit, 8440)
    Prompt().Error(QStringLiteral("File Error reading email list file\r\r") + fileName);
    return false;
}

bool SaveEmailList(const QString& replyTo, const QStringList& added)
{
    const QString fileName = EmailListFileName();
    try {
        if (!EnsureFileWritable(fileName))
            return false;
        // The reply address goes in even when empty: ReadEmailList skips the first line, and a
        // recipient standing there would be lost.
        WriteListFile(fileName, QStringList{replyTo.trimmed()} + added);
        return true;
    }
    LOG_CATCH(Unit, 8441)
    Prompt().Error(QStringLiteral("File Error saving email list file\r\r") + fileName);
    return false;
}

bool IsValidTransmittalAddress(const QString& address)
{
    // Tests that both characters are present, not where they stand or how often.
    if (!address.contains(QLatin1Char('@')) || !address.contains(QLatin1Char('.')))
        return false;
    for (const QChar c : address)
        if (c.category() == QChar::Other_Control || c.isSpace() || c == u';' || c == u',')
            return false;
    return true;
}

QString TooManyRecipientsText(int count)
{
    // Builds the text and compares nothing; the caller decides when the count is over the limit.
    return QStringLiteral("Sorry, can't have more than ") + QString::number(MaxDefaultServerRecipients) +
           QStringLiteral(" recipients with the default mail server (you selected ") + QString::number(count) +
           QStringLiteral(")") + QStringLiteral("\r\r") +
           QStringLiteral("To send to more people send in 2 groups, but for the second group") + QStringLiteral("\r") +
           QStringLiteral("uncheck all the preset names at the top of the list to avoid duplicates.");
}

// Addresses are trimmed before the check, so blanks around them do no harm while one inside is a
// fault. An empty reply address is a fault too, as it holds no "@".
QStringList TransmittalAddressFaults(const QStringList& to, const QString& replyTo)
{
    QStringList faults;
    for (const QString& address : to)
        if (!IsValidTransmittalAddress(address.trimmed()))
            faults << QStringLiteral("Invalid 'To' Email: ") + address.trimmed();
    if (!IsValidTransmittalAddress(replyTo.trimmed()))
        faults << QStringLiteral("'Your Email' Address is Invalid: ") + replyTo.trimmed();
    return faults;
}

QString TransmittalSubject(const HeaderDataType& header)
{
    // The trim comes after the joining: country "USA" with code "0123" gives "USA.0123", and two
    // empty fields give ".".
    if (IsFISLevelRace(header))
        return (header.Country + QLatin1Char('.') + header.FisRaceCode).trimmed();
    return header.USSARaceCode.trimmed();
}

QString BuildTransmittalEmailRequest(const TransmittalSession& session, const QString& to, const QString& subject,
                                     const QString& replyTo, const QString& fromName)
{
    // One index serves both GeneratedFiles and GeneratedReports. The range is checked against the
    // files, so the two lists must be of equal length.
    const int d = session.ActiveDestination;
    if (d < 0 || d >= int(session.GeneratedFiles.size()))
        throw EProgramError(QStringLiteral("No transmittal file is selected. Regenerate the transmittal."));
    const QString& hardCopy = session.GeneratedReports[d];
    if (IsBlank(hardCopy))
        throw EProgramError(
            QStringLiteral("The text results are empty. Regenerate the transmittal before emailing it."));
    const QString& file = session.GeneratedFiles[d];
    if (IsBlank(file))
        throw EProgramError(QStringLiteral("No transmittal file is selected. Regenerate the transmittal."));
    const QString path = QDir(SkiDataFolder()).filePath(file);
    QString text;
    // ReadWholeTextFile shows no box, so the exception is what tells the user.
    if (!ReadWholeTextFile(path, text))
        throw EProgramError(QStringLiteral("Transmittal file not found: ") + QDir::toNativeSeparators(path));

    // The values go in unencoded because BuildMailRequest encodes them; encoding here as well
    // would do it twice. The recipients must already be joined with ";".
    MailRequestFields fields;
    fields.To = to;
    fields.FromEmail = replyTo.trimmed();
    fields.FromName = fromName.trimmed();
    fields.Subject = subject;
    fields.Body = hardCopy;
    fields.FileName = QFileInfo(file).fileName();
    fields.FileText = text;
    return BuildMailRequest(fields);
}
