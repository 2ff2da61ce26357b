#pragma once
// The data folder: the root under which every file of the program lives. Its
// location is the settings value "Data Folder", which may hold the
// placeholder "<my documents>" for the user's documents folder.

#include <QString>

// The data folder in use, in native form with exactly one trailing separator.
const QString& DataPath();
void AssignDataPath(const QString& folder);

// The user's documents folder as last found, without a trailing separator.
const QString& MyDocumentsPath();

// Built-in default value of the setting.
inline const QString DefaultDataFolderValue = QStringLiteral("<my documents>\\Harrowmeade\\Tindrel");

void GetMyDocumentsPath();
bool ReadDataFolder(QString& folder);
void ExpandDataFolder(const QString& value, QString& folder);
void WriteDataFolder(const QString& value);
void InitDataPath();

// Back to start-up state (tests).
void ResetDataFolder();
