#pragma once
// The rules of the settings windows that need no display: the defaults
// window's officials pick list, the options window's choices and its change
// of the data folder, and the new-season move of the race files.

#include <QString>
#include <QStringList>

#include "competitors/lists/PointsLists.h"
#include "core/Defaults.h"

// ---------------------------------------------------------------- defaults window: officials pick list
// A name field's text is searched only while it holds neither "(" nor a
// blank, so a completed name is not searched again.
bool DefaultsOfficialTextSearched(const QString& text);
// The pick list's lines for the text: every entry whose name begins with it,
// ignoring case, as the name padded to 60, the member number padded to 20 and
// the member type padded to 5. Empty (the list hidden) for fewer than 2
// characters or an empty officials list.
QStringList FilterDefaultsOfficialLines(const OfficialsListType& list, const QString& text);

struct DefaultsOfficialPick {
    QString Name;       // completed with the country in parentheses
    QString Number;     // characters 61 to 80, trimmed
    bool SetsNumber = false;  // false for the "Phone #" field
};
// Taking a line: the name is characters 1 to 30, trimmed. Characters 81 to
// 85 hold the list's member type ("O", "CO"), not a country, so the country
// is taken from there only when it is a three-letter code; otherwise it is
// the defaults' country.
DefaultsOfficialPick AcceptDefaultsOfficialLine(const QString& line, bool numberFieldIsPhone,
                                                const QString& defaultsCountry);

// ---------------------------------------------------------------- options window
// The options window's controls as the texts they show.
struct OptionsFormValues {
    QString ComboBox1;  // Save every
    QString ComboBox2;  // Backup every
    QString ComboBox3;  // Number of Backups to keep
    bool CheckBox1 = false;  // Automatically Capitalize
    bool CheckBox2 = false;  // Automatically Sort
    bool AutoPrintLogCheckBox = false;
    bool IncludeIgnoredTimesInLogCheckBox = false;
    QString ProxyServerEdit;
    QString ProxyPortEdit;
    QString ProxyUserNameEdit;
    QString ProxyPasswordEdit;
    bool operator==(const OptionsFormValues&) const = default;
};
inline const QStringList SaveEveryChoices = {"1", "3", "5", "10", "15", "20", "30"};
inline const QStringList BackupEveryChoices = {"never", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                               "15", "20", "25", "30", "35", "40", "45", "60"};
inline const QStringList BackupsToKeepChoices = {"5", "10", "20", "50", "Unlimited"};

// Record to controls: backups "never" for 0; kept "10" for 0, "Unlimited"
// for 999.
void ShowOptionsInForm(const OptionsType& options, OptionsFormValues& form);
// Controls to record: the save interval only when a number other than 0;
// "never" 0; "Unlimited" 999; a port that is not a number 0.
void ReadOptionsFromForm(OptionsType& options, const OptionsFormValues& form);

// The warning for a data folder in OneDrive.
inline const QString OneDriveFolderWarning = QStringLiteral(
    "You have selected a \"OneDrive\" folder. Please choose a different folder as this can cause file errors!");

// The value stored for a data folder: its first occurrence of the documents
// folder (exact case) replaced by "<my documents>".
QString DataFolderSettingValue(const QString& folder, const QString& myDocuments);

// OK in the options window: when the folder shown differs from DataPath,
// asks whether to change the data folder; on OK copies the defaults file
// into it (a failed copy is reported), makes it the data folder and stores
// it. Then, whatever the answer, stores the options, hands the proxy to the
// web clients and saves the defaults file (to the data folder now current).
// The officials database stays open in the old folder until the program is
// started again.
void OptionsFormOK(const OptionsFormValues& form, const QString& folderShown);

// ---------------------------------------------------------------- new season
// The season text is the About box's ("2026 / 27").
// DataPath + "Backup before " + characters 1-4 of the season text + "_" +
// characters 8-9.
QString NewSeasonBackupFolder(const QString& seasonText);
// True for a data-folder entry the move takes: a name ending, ignoring case,
// in "XML" or the race-file extension, except the defaults file.
bool IsNewSeasonMoved(const QString& name);
// Moves the entries into the backup folder when it does not exist yet
// (creating it); a failed move is logged and passed over. False when the
// folder existed already and nothing was moved.
bool MoveRaceFilesForNewSeason(const QString& seasonText);
// OK in the new-season window: the move when asked for, then the season is
// marked done and the defaults file saved.
void NewSeasonOK(bool moveFiles, const QString& seasonText);
