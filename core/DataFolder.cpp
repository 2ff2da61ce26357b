/*
 * Finds, stores and hands out the data folder. InitDataPath runs the whole chain: documents
 * folder, stored setting, placeholder expanded, result normalised into dataPath. When the setting
 * cannot be read or is empty, the built-in default is written and used. WriteDataFolder stores a
 * setting and creates its folder but leaves DataPath as it was, while AssignDataPath changes only
 * the path in memory.
 */
#include "core/DataFolder.h"

#include <QDir>

#include "core/ErrorLog.h"
#include "core/Paths.h"
#include "core/Prompt.h"
#include "platform/SettingsStore.h"
#include "platform/SpecialFolders.h"

namespace {
QString dataPath;
QString myDocumentsPath;
const QString placeholder = QStringLiteral("<my documents>");
const QString valueName = QStringLiteral("Data Folder");

// A folder in the platform's form with one trailing separator.
QString normalised(const QString& folder)
{
    // An empty folder stays empty, which WriteDataFolder tests for. Backslashes are turned first
    // so that cleanPath sees them as separators on any platform.
    if (folder.isEmpty())
        return folder;
    return WithTrailingSeparator(QDir::cleanPath(QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/'))));
}
}  // namespace

const QString& DataPath() { return dataPath; }
void AssignDataPath(const QString& folder) { dataPath = normalised(folder); }
const QString& MyDocumentsPath() { return myDocumentsPath; }

void GetMyDocumentsPath()
{
    try {
        const QString docs = UserDocumentsFolder();
        // The throw goes to the handler below, so a failed lookup is logged and the path found
        // earlier stays.
        if (docs.isEmpty())
            throw EProgramError("Could not determine My Documents path");
        myDocumentsPath = docs;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("SetDataPath"), 36, ExceptionMessage(e), &e);
    }
}

void ExpandDataFolder(const QString& value, QString& folder)
{
    try {
        folder = value;
        const int at = folder.indexOf(placeholder);  // first occurrence, case-sensitive
        // With documents at D:/Docs, "<my documents>\Race" becomes "D:/Docs\Race"; callers
        // normalise the mixed separators.
        if (at >= 0)
            folder.replace(at, placeholder.size(), myDocumentsPath);
    }
    LOG_CATCH(QStringLiteral("SetDataPath"), 76)
}

bool ReadDataFolder(QString& folder)
{
    try {
        QString value;
        if (!SettingsReadString(ProgramSettingsKey, valueName, value)) {
            Prompt().Error(QStringLiteral("Error reading from registry"));
            return false;
        }
        ExpandDataFolder(value, folder);
        return !folder.isEmpty();
    }
    LOG_CATCH(QStringLiteral("SetDataPath"), 65)
    return false;
}

void WriteDataFolder(const QString& value)
{
    try {
        if (!SettingsWriteString(ProgramSettingsKey, valueName, value)) {
            Prompt().Error(QStringLiteral("Error writing to registry"));
            return;
        }
        // Without a documents folder the placeholder would expand to nothing and the path would
        // start at the root, so no folder is created.
        if (!myDocumentsPath.isEmpty()) {
            QString folder;
            ExpandDataFolder(value, folder);
            const QString path = normalised(folder);
            if (!path.isEmpty() && !QDir(path).exists())
                QDir().mkpath(path);
        }
    }
    LOG_CATCH(QStringLiteral("SetDataPath"), 104)
}

void InitDataPath()
{
    try {
        dataPath.clear();
        GetMyDocumentsPath();
        QString folder;
        if (ReadDataFolder(folder)) {
            dataPath = normalised(folder);
            return;
        }
        WriteDataFolder(DefaultDataFolderValue);
        ExpandDataFolder(DefaultDataFolderValue, folder);
        dataPath = normalised(folder);
    }
    LOG_CATCH(QStringLiteral("SetDataPath"), 136)
}

void ResetDataFolder()
{
    dataPath.clear();
    myDocumentsPath.clear();
}
