#pragma once
// The per-user settings store that stands in for the registry: named string
// values under a key path such as "Software/Harrowmeade/Tindrel", kept in an
// INI file in the user's configuration folder (XDG_CONFIG_HOME).

#include <QString>

// The file that holds the settings: <config>/Harrowmeade/Tindrel.conf.
QString SettingsFilePath();

// The key path of the program's own values.
inline const QString ProgramSettingsKey = QStringLiteral("Software/Harrowmeade/Tindrel");

// Reads a value; an absent value reads as empty. False when the store cannot
// be opened or read.
bool SettingsReadString(const QString& key, const QString& name, QString& value);

// Writes a value and flushes the store. False when it cannot be written.
bool SettingsWriteString(const QString& key, const QString& name, const QString& value);
