#pragma once
// The three-letter nation code of a country name, the test whether a folder
// lies in the user's OneDrive, and the folder of the digital scoreboard logos.

#include <QString>

// The code of a country name (compared exactly, case included), or the name
// itself when the table has no row for it.
QString NationCodeFromName(const QString& name);

// The environment variables "OneDrive" and "OneDriveCommercial"; empty when
// not set (as on a computer without OneDrive).
QString OneDriveFolder();
QString OneDriveCommercialFolder();

// True when the folder begins with the OneDrive folder or else with the
// commercial OneDrive folder (where set), regardless of case. Only the
// beginning is compared, so a sibling whose name extends the OneDrive
// folder's name counts as well.
bool IsOneDriveFolder(const QString& folder);

// The data folder's "Digital Scoreboard Logos".
QString DigitalScoreboardLogosFolder();
