/*
 * Holds the logic behind three windows: picking an official in the defaults window, showing and
 * storing the options, and setting race files aside for a new season. The options travel as texts
 * and flags between OptionsType and OptionsFormValues, with 0 and 999 standing for special words.
 * OptionsFormOK and NewSeasonOK are the entry points on OK. Both change the shared Defaults()
 * record, save it, and log exceptions instead of passing them on. The data folder from DataPath()
 * decides where defaults and race files are looked for, so the order around a folder change
 * matters.
 */
#include "competitors/logic/SettingsRules.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <limits>
#include <system_error>

#include "core/DataFolder.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Paths.h"
#include "core/Prompt.h"
#include "core/RaceFileState.h"
#include "core/TextHelpers.h"

namespace {

const QString optionsUnit = QStringLiteral("Options.pas");
const QString seasonUnit = QStringLiteral("NewSeason.pas");

// A number outside the 32-bit range becomes 0 instead of wrapping, so 3000000000 gives 0. Callers
// must therefore treat 0 as possibly meaning an unusable entry.
int32_t NumberOf(const QString& text)
{
    const int64_t value = StrToInt64Safe(text.trimmed());
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(value);
}

// A rename, or for another file system a copy followed by the removal of
// the original.
void MoveEntry(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code ec;
    // With an error code, a failed rename does not throw but falls through to the copy. Any rename
    // error takes that path, not just a move between file systems.
    std::filesystem::rename(from, to, ec);
    if (!ec)
        return;
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, ec);
    if (ec)
        throw EWriteError(QString::fromStdString(ec.message()));
    // Reached only after the whole copy succeeded, so a failed copy leaves the original in place.
    std::filesystem::remove_all(from, ec);
    if (ec)
        throw EWriteError(QString::fromStdString(ec.message()));
}

}  // namespace

// ---------------------------------------------------------------- defaults window

bool DefaultsOfficialTextSearched(const QString& text)
{
    return !text.contains(QLatin1Char('(')) && !text.contains(QLatin1Char(' '));
}

QStringList FilterDefaultsOfficialLines(const OfficialsListType& list, const QString& text)
{
    QStringList lines;
    // A single typed letter gives an empty list; matching starts at two characters and looks at
    // the beginning of the name only.
    if (text.size() < 2 || list.Entries.isEmpty())
        return lines;
    for (const OfficialType& entry : list.Entries)
        if (entry.Name.startsWith(text, Qt::CaseInsensitive))
            lines << PadRight(entry.Name, 60) + PadRight(entry.USSANum, 20) + PadRight(entry.MemberType, 5);
    // The widths put the number at offset 60 with 20 characters, which is where
    // AcceptDefaultsOfficialLine cuts it out. Change both together.
    return lines;
}

DefaultsOfficialPick AcceptDefaultsOfficialLine(const QString& line, bool numberFieldIsPhone,
                                                const QString& defaultsCountry)
{
    DefaultsOfficialPick pick;
    const QString name = line.left(30).trimmed();
    // The list's last column is the official's nation; "*" or nothing means
    // the race's own.
    const QString code = line.mid(80, 5).trimmed();
    const bool ownNation = code.isEmpty() || code == QLatin1String("*");
    pick.Name = AppendCountryCode(name, ownNation ? defaultsCountry : code);
    // When the field holds a phone number, Number stays empty and SetsNumber is false, so the
    // caller can tell this from an official without a number.
    pick.SetsNumber = !numberFieldIsPhone;
    if (pick.SetsNumber)
        pick.Number = line.mid(60, 20).trimmed();
    return pick;
}

// ---------------------------------------------------------------- options window

void ShowOptionsInForm(const OptionsType& o, OptionsFormValues& form)
{
    form.ComboBox1 = QString::number(o.MinutesPerSave);
    form.ComboBox2 = o.MinutesPerBackup == 0 ? QStringLiteral("never") : QString::number(o.MinutesPerBackup);
    // A stored 0 is displayed as "10", so pressing OK without touching the box stores 10. 999 is
    // the stored form of "Unlimited" and is turned back by ReadOptionsFromForm.
    if (o.BackupsToKeep == 0)
        form.ComboBox3 = QStringLiteral("10");
    else if (o.BackupsToKeep == 999)
        form.ComboBox3 = QStringLiteral("Unlimited");
    else
        form.ComboBox3 = QString::number(o.BackupsToKeep);
    form.CheckBox1 = o.AutoCapitalize;
    form.CheckBox2 = o.AutoSort;
    form.AutoPrintLogCheckBox = o.AutoPrintLog;
    form.IncludeIgnoredTimesInLogCheckBox = o.IncludeIgnoredTimesInLog;
    form.ProxyServerEdit = o.ProxyServer;
    form.ProxyPortEdit = QString::number(o.ProxyPort);
    form.ProxyUserNameEdit = o.ProxyUserName;
    form.ProxyPasswordEdit = o.ProxyPassword;
}

void ReadOptionsFromForm(OptionsType& o, const OptionsFormValues& form)
{
    // An entry that reads as 0 keeps the previous save interval. The backup interval differs:
    // there 0 is a valid value and is shown as "never".
    const int32_t save = NumberOf(form.ComboBox1);
    if (save != 0)
        o.MinutesPerSave = save;
    o.MinutesPerBackup = form.ComboBox2 == QLatin1String("never") ? 0 : NumberOf(form.ComboBox2);
    o.BackupsToKeep = form.ComboBox3 == QLatin1String("Unlimited") ? 999 : NumberOf(form.ComboBox3);
    o.AutoCapitalize = form.CheckBox1;
    o.AutoSort = form.CheckBox2;
    o.AutoPrintLog = form.AutoPrintLogCheckBox;
    o.IncludeIgnoredTimesInLog = form.IncludeIgnoredTimesInLogCheckBox;
    o.ProxyServer = form.ProxyServerEdit;
    o.ProxyPort = NumberOf(form.ProxyPortEdit);
    o.ProxyUserName = form.ProxyUserNameEdit;
    o.ProxyPassword = form.ProxyPasswordEdit;
}

QString DataFolderSettingValue(const QString& folder, const QString& myDocuments)
{
    QString value = folder;
    // An empty search text would be found at position 0 and put the marker in front of any folder.
    if (myDocuments.isEmpty())
        return value;
    // Only the first match is replaced, with case respected: with documents in D:\Docs,
    // D:\Docs\Race is stored as <my documents>\Race.
    const qsizetype at = value.indexOf(myDocuments, 0, Qt::CaseSensitive);
    if (at >= 0)
        value.replace(at, myDocuments.size(), QStringLiteral("<my documents>"));
    return value;
}

void OptionsFormOK(const OptionsFormValues& form, const QString& folderShown)
{
    try {
        const QString oldFolder = DataPath();
        // The folder chooser gives no trailing separator; the same folder
        // chosen again is no change.
        if (!folderShown.isEmpty() && WithTrailingSeparator(QDir::cleanPath(folderShown)) != oldFolder &&
            Prompt().ConfirmOkCancel(QStringLiteral("Change the data folder from:\r\r") + oldFolder +
                                     QStringLiteral("\r\r") + QStringLiteral("to:") + QStringLiteral("\r\r") +
                                     folderShown + QStringLiteral("\r\r") + QStringLiteral("Are you sure?"))) {
            GetMyDocumentsPath();
            // The name is taken before AssignDataPath, so the copy is made from the defaults file
            // in use until now. A failed copy only warns; the folder is still switched below.
            const QString source = DefaultsFileName();
            if (QFileInfo::exists(source)) {
                const QString target = JoinPath(folderShown, QFileInfo(source).fileName());
                // The defaults file holds the proxy password.
                if (CopyFileLogged(source, target, CopiedFileAccess::OwnerOnly))
                    Prompt().Information(
                        QStringLiteral("Defaults file has been copied to the new data location\r\r"
                                       "Change will take effect once software is restarted"));
                else
                    Prompt().Warning(QStringLiteral("The defaults file could not be copied to the new data "
                                                    "location:\r\r") +
                                     target);
            }
            AssignDataPath(folderShown);
            WriteDataFolder(DataFolderSettingValue(folderShown, MyDocumentsPath()));
        }
        // Runs whether or not the folder was changed, so cancelling the folder question still
        // stores the other options.
        ReadOptionsFromForm(Defaults().Options, form);
        ApplyProxySettings(Defaults().Options);
        SaveDefaults();
    }
    LOG_CATCH(optionsUnit, 1)
}

// ---------------------------------------------------------------- new season

QString NewSeasonBackupFolder(const QString& seasonText)
{
    // For "2025/2026" the first four characters and the two from offset 7 give "Backup before
    // 2025_26", which keeps the slash out of the folder name.
    return DataPath() + QStringLiteral("Backup before ") + seasonText.left(4) + QLatin1Char('_') +
           seasonText.mid(7, 2);
}

bool IsNewSeasonMoved(const QString& name)
{
    // Tested first, because the endings below could also match the defaults file, which has to
    // stay in the data folder.
    if (name == QFileInfo(DefaultsFileName()).fileName())
        return false;
    return name.endsWith(QLatin1String("XML"), Qt::CaseInsensitive) ||
           name.endsWith(RaceFileExtension, Qt::CaseInsensitive);
}

bool MoveRaceFilesForNewSeason(const QString& seasonText)
{
    const QString folder = NewSeasonBackupFolder(seasonText);
    // An existing folder means nothing is moved, so a second run for the same season cannot mix
    // files into the earlier backup.
    if (QFileInfo::exists(folder))
        return false;
    if (!QDir().mkpath(folder)) {
        LogError(seasonUnit, 2, QStringLiteral("Unable to create directory ") + folder);
        return false;
    }
    const QDir data(DataPath());
    // The names are collected before the first move, so moving entries does not disturb the loop.
    // Directories, hidden and system entries are included and go through the same name test.
    const QStringList names =
        data.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!IsNewSeasonMoved(name))
            continue;
        try {
            MoveEntry(QFile::encodeName(data.filePath(name)).toStdString(),
                      QFile::encodeName(JoinPath(folder, name)).toStdString());
        } catch (const std::exception& e) {
            // A failed entry is logged and the loop goes on with the next one.
            LogError(seasonUnit, 3, QStringLiteral("Unable to move ") + name + QStringLiteral(": ") +
                                        ExceptionMessage(e));
        }
    }
    // True means the folder was created and the matching entries were tried, not that each one was
    // moved.
    return true;
}

void NewSeasonOK(bool moveFiles, const QString& seasonText)
{
    try {
        if (moveFiles)
            MoveRaceFilesForNewSeason(seasonText);
        // Set and saved even when the user chose not to move files.
        Defaults().FactorsUpdated2627x = true;
        SaveDefaults();
        Prompt().Information(QStringLiteral("New Season Processes Completed."));
    }
    LOG_CATCH(seasonUnit, 1)
}
