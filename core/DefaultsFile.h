#pragma once
// The defaults file "Tindrel Defaults.Tindrel" in the data folder: the
// Defaults record, the import and export settings, and a few settings that
// live in other windows, in the line-oriented XML of the race file (root
// KRB_USSA_FIS_Defaults, sections and elements at level 2, their contents
// at level 3, class items' contents at level 4), saved through the safe save.
//
// Reading a section ("Header", "Options", "ClassData" ...) starts from an
// empty record of that section, so what the writer leaves out because it is
// empty, zero or false comes back empty, zero or false, and class items the
// user removed stay removed. A bad element is logged and passed over; the
// rest of the file is still read. A file that cannot be read is never deleted
// or overwritten: it is kept aside under a name that tells what happened. A
// file that fails the race file's structural check (cut short, a broken
// line) is kept aside the same way and read up to the damage: the section
// the damage cuts short is read over its values from before, so the
// built-in values stand for whatever came after the damage.
//
// Every routine catches at its boundary and logs under the unit "XMLLib".

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "core/Defaults.h"
#include "core/FixedArray.h"

class XMLReader;
struct XMLOutput;

// ---------------------------------------------------------------- settings of other windows
// One UDP output of the Dak scoreboard window.
struct DakUDPOutputType {
    QString IP;               // UDPIPEdit
    QString Port;             // UDPPortEdit
    bool SendViaUDP = false;  // UDPCheckBox ("Send via UDP")
    bool operator==(const DakUDPOutputType&) const = default;
};

// Values held by windows of other parts of the program that the defaults
// file keeps. The windows copy them in when they are created and back when
// they change, so a read and a write of the file never lose them. The start
// values are those of the windows as designed.
struct PeripheralSettingsType {
    // Serial port of the timing-log output, 0 none.
    int32_t SerialPortForLog = 0;
    // Listening port of the companion server.
    uint16_t BrackwinPort = 7511;
    // Condensed report options: "Class", "Year of Birth", "Team/Area/Nation",
    // "Club/Quota".
    bool CondensedClass = false;
    bool CondensedYOB = false;
    bool CondensedTeam = false;
    bool CondensedClub = false;
    // The Dak window's first and second UDP output.
    FixedArray<DakUDPOutputType, 2> DakUDP;
    // Optional-column choices of the four condensed graphic reports.
    FixedArray<QString, 4> CRS;
    // "Capture Diagnostics".
    bool CaptureDiagnostics = false;
    // Course colours of dual races.
    QString DualLeftColor = QStringLiteral("Red");
    QString DualRightColor = QStringLiteral("Blue");
    // Digital scoreboard: replacement graphic, logo timer interval (ms).
    QString DSReplacementGraphic;
    int32_t DSLogoInterval = 5000;
    // Timing set-up window: "Enable Timer Printing", Microtab numeric-only,
    // scroll speed and boards wide.
    bool TimerPrintingEnabled = true;
    bool MicrotabNumeric = false;
    QString MicrotabHundreds = QStringLiteral("1");
    QString MicrotabWidth = QStringLiteral("1");
    // Cross-country timer window: number of devices.
    QString SRTNumDevices;
    bool operator==(const PeripheralSettingsType&) const = default;
};

PeripheralSettingsType& PeripheralSettings();
// The names of the two courses of a dual or parallel race, as the course
// colour window sets them ("Red" and "Blue" at first): the dual input
// mapping, the competitor grid and the parallel reports show these.
QString LeftCourseName();
QString RightCourseName();

// ---------------------------------------------------------------- seams
// What reading the defaults file hands to windows. An empty function does
// nothing (no serial ports offered for the timing-log output).
struct DefaultsFileHooksType {
    // The main window applies the report language (0 English, 1 French).
    std::function<void(int)> SetReportLanguage;
    // The proxy settings go to the program's HTTP clients.
    std::function<void(const OptionsType&)> ApplyProxySettings;
    // The port numbers (as texts) the timing-log output window offers.
    std::function<QStringList()> LogSerialPortsOffered;
    // That window's port is set to the number and opened.
    std::function<void(int)> OpenLogSerialPort;
    // The main window's companion port label shows the text.
    std::function<void(const QString&)> ShowCompanionPort;
    // The File menu's recent-race items are rebuilt from the record.
    std::function<void(const DefaultsType&)> BuildRecentRacesMenu;
};

DefaultsFileHooksType& DefaultsFileHooks();

// Hands the proxy settings of the options to the web requests (core/Https)
// and to the hook (errors logged, unit "DORODaz").
void ApplyProxySettings(const OptionsType& options);

// Puts the file at the top of the recent races (an equal entry further down
// is taken out first, so the list holds no duplicate), then rebuilds the
// recent-race menu.
void AddRecentRace(DefaultsType& defaults, const QString& fileName);

// ---------------------------------------------------------------- the file
// Builds the whole file (declaration, root, content) as lines.
QStringList BuildDefaultsFileLines();
// Builds the file and stores it with the safe save. True when written. On a
// failure the error box "Unable to save defaults file:" says why and the
// file on disk stays as it was.
bool SaveDefaultsFile();
// Reads the file and applies every element. False when the file could not
// be read whole: it is then kept aside (see DefaultsFileKeptAside) and the
// user is told in one message; an unreadable file (or a folder in its
// place) leaves everything at its value, a damaged one is read up to the
// damage.
bool LoadDefaultsFile();

// The name an unreadable defaults file was given by the last load (empty
// when none, or when it could not be moved).
QString DefaultsFileKeptAside();

// ---------------------------------------------------------------- section writers
void XMLWriteOptions(XMLOutput& out, const OptionsType& options);
// sectionName "ClassData" or "MastersClassData".
void XMLWriteClassData(XMLOutput& out, const QString& sectionName, const ClassDataType& classes);
void XMLWriteTimingData(XMLOutput& out, const TimingDataType& timing);
void XMLWriteImportExport(XMLOutput& out);
void XMLWriteRTNM(XMLOutput& out);

// ---------------------------------------------------------------- section readers
// Each is called after its opening tag and reads up to its closing tag or the
// end of the lines.
void XMLReadOptions(XMLReader& reader, OptionsType& options);
// Stops at "/ClassData" or "/MastersClassData".
void XMLReadClassData(XMLReader& reader, ClassDataType& classes);
void XMLReadTimingData(XMLReader& reader, TimingDataType& timing);
void XMLReadImportOptions(XMLReader& reader);
void XMLReadExportOptions(XMLReader& reader);

// Start-up state of this file's globals (settings of other windows, seams,
// the kept-aside name).
void ResetDefaultsFileState();
