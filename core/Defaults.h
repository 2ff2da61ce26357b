#pragma once
// Program-wide settings and new-race defaults (the global Defaults), with the
// import and export settings beside it. All three are saved together in the
// defaults file.

#include <QString>
#include <QStringList>

#include "core/RaceRecords.h"

struct OptionsType {
    bool AutoSort = false;
    bool AutoCapitalize = false;
    int32_t MinutesPerSave = 0;    // 0 off
    int32_t MinutesPerBackup = 0;  // 0 off
    int32_t BackupsToKeep = 0;     // 0 or less, or 999, keeps all
    bool AutoPrintLog = false;
    QString ProxyServer;
    QString ProxyUserName;
    QString ProxyPassword;  // plain in memory, scrambled in the file
    int32_t ProxyPort = 0;
    bool IncludeIgnoredTimesInLog = false;
    bool operator==(const OptionsType&) const = default;
};

struct ClassItemType {
    int32_t ClassAge = 0;  // highest age of the class, 0 unused
    QString ClassDescription;
    bool operator==(const ClassItemType&) const = default;
};

struct ClassDataType {
    FixedArray<ClassItemType, 15> ClassItem;  // ascending by age
    int32_t MastersMinAge = 0;
    bool operator==(const ClassDataType&) const = default;
};

// One timer's input mapping: [1, input] single-course function, [2, input]
// dual-course function.
using TimerMappingType = FixedArray<FixedArray<int8_t, 16>, 2>;

// The saved timing set-up (owned and interpreted by the timing set-up window).
struct TimingDataType {
    int8_t TimerSerialPort = 0;
    int8_t TimerSerialPortTwo = 0;
    int8_t TimerIndex = 0;
    int8_t TimerIndexTwo = 0;
    TimerMappingType TimerMapping;
    TimerMappingType TimerMappingTwo;
    bool DualSimultaneousStart = false;
    int8_t SBSerialPort = 0;
    int8_t SBIndex = 0;
    bool SBWorldCupFormat = false;
    // Input delays in ms, 16 elements: element 8 x (k - 1) + l is
    // InputDelay[k][l]; element 1 the start delay, element 2 the finish delay
    // (every channel other than the start), 3..16 stored only.
    FixedArray<FixedArray<int32_t, 8>, 2> InputDelay;
    uint16_t SBBaud = 0;
    uint16_t SBDisplayTime = 0;  // seconds a finish result stays on the scoreboard
    bool SBOnly2ndRun = false;   // send only the 2nd run time, not it and the combined time
    FixedArray<int32_t, 3> STStart;
    FixedArray<int32_t, 3> STEnd;
    int32_t SBAlgeFormat = 0;
    int32_t TAG980output = 0;
    int32_t TAG980intensity = 0;
    int32_t SerialLAN = 0;  // 0 serial, 1 LAN, 2 USB
    int32_t LANTimerIndex = 0;
    int32_t USBTimerIndex = 0;
    QString LANTimerIP;
    int32_t LANTimerPort = 0;
    int32_t CustomSBPort = 0;
    int32_t CustomSBBaud = 0;
    int32_t CustomSBBits = 0;
    int32_t CustomSBStopBits = 0;
    QString CustomSBParity;
    QString CustomSBTime;
    QString CustomSBClear;
    int32_t CustomSBDisplayTime = 0;
    bool CustomSBWorldCupFormat = false;
    QString CustomSBLStart;
    QString CustomSBLData;
    QString CustomSBLAlt;
    QString CustomSBLEnd;
    int32_t CustomSBLNum = 0;
    int32_t CustomSBLFreeze = 0;
    QString CustomSBUDPIP;
    QString CustomSBUDPPort;
    bool CustomSBUDPChecked = false;
    bool operator==(const TimingDataType&) const = default;
};

struct ImportType {
    int32_t Delimiter = 0;  // 0 comma, 1 tab
    int32_t LinesToIgnore = 0;
    int32_t OverwriteMethod = 0;  // duplicates by 0 bib, 1 national or FIS number
    int32_t Overwrite = 0;        // 0 keep, 1 update the imported fields, 2 replace
    QStringList ColumnUse;        // per file column, "--" ignored
    bool UTF8 = false;
    bool operator==(const ImportType&) const = default;
};

struct ExportType {
    int32_t Delimiter = 0;  // 0 comma, 1 tab
    bool QuotedTextFields = false;
    bool IncludeHeaderLine = false;
    int32_t TimeFormat = 0;
    QStringList ExportColumn;
    bool ExportUTF8 = false;
    bool operator==(const ExportType&) const = default;
};

struct DefaultsType {
    HeaderDataType Header;
    OfficialsDataType Officials;
    RunsDataType RunData;
    FFactorsDataType FFactors;
    OptionsType Options;
    QString CurrentRace;
    FixedArray<QString, 6> RecentRace;  // 1 the newest
    ClassDataType ClassData;
    bool UseUsersSMTPServer = false;
    QString UsersSMTPServer;
    QString UsersSMTPUserName;
    int32_t UsersSMTPPort = 0;
    QString FTPProxyIP;
    int32_t FTPProxyPort = 0;
    TimingDataType TimingData;
    ClassDataType MastersClassData;
    bool FactorsUpdated2627x = false;
    int32_t DakPortNum = 0;
    int32_t CodiPortNum = 0;
    int32_t CodiTextColor = 0;
    int32_t CodiFont = 0;
    int32_t CodiTimeX = 0;
    int32_t CodiTimeY = 0;
    int32_t CodiToBeatX = 0;
    int32_t CodiToBeatY = 0;
    int32_t CodiPlaceX = 0;
    int32_t CodiPlaceY = 0;
    int32_t CodiFreezeTime = 0;
    int32_t CodiToBeatTime = 0;
    int32_t CodiFreezeInterval = 0;
    int32_t CodiFreezeIntervalB = 0;
    int32_t CodiFreezeSpeed = 0;
    int32_t CodiFreezeIntervalTime = 0;
    FixedArray<QString, 30> RTNM;
    int32_t ReportLanguage = 0;  // 0 English, 1 French
    QString USCSAName;
    QString USCSAEmail;
    QString USCSAPhone;
    ReportGraphicsType ReportGraphics;  // of older defaults files; read, never written
    QString EmailTo;
    QString EmailFromName;
    QString EmailFromEmail;
    QString VolaPath;
    FixedArray<QString, 3> DSTODText;
    bool operator==(const DefaultsType&) const = default;
};

DefaultsType& Defaults();
ImportType& ImportOptions();
ExportType& ExportOptions();

// Back to zero records (start of the program, test fixtures).
void ResetDefaults();

// "Tindrel Defaults.Tindrel" in the data folder, and the ".xml" name of older
// versions.
QString DefaultsFileName();
QString OldDefaultsFileName();
bool DefaultsFileExists();

// The built-in values used when no defaults file exists.
void SetBuiltInDefaults();
void SetFFactors();
// Built-in masters age classes when the table is unused.
void SetBuiltInMastersClasses(ClassDataType& classes);

// Start-up: the built-in values, written as the defaults file when there is
// none, then overlaid by the defaults file; an unused masters class table
// gets the built-in masters classes (and the file is saved again).
void InitDefaults();
// Writes the defaults file; failures are logged and go no further.
void SaveDefaults();

// The controls of the defaults window, as the texts they show. Numbers are
// decimal texts; read back, a text that is not a number gives 0.
struct DefaultsFormValues {
    // Header tab.
    QString Edit42;     // Governing Body
    QString Edit43;     // Gov Body Abrev.
    QString Edit44;     // Country (3 chars)
    QString Edit45;     // State
    QString Edit46;     // Division
    QString Edit47;     // Club Name
    QString Edit48;     // Ski Area Name
    QString ComboBox6;  // Timing
    // Factors/Lists tab: F factors, national and FIS seed maxima of downhill,
    // slalom, giant slalom, super-G, alpine combined and Kinder Kombi.
    QString Edit27, Edit28, Edit29, Edit30, Edit49, Edit52;
    QString Edit31, Edit32, Edit33, Edit34, Edit50, Edit53;
    QString Edit35, Edit36, Edit37, Edit38, Edit51, Edit54;
    // Category adders: Nor Am Level, National Champs, Other FIS.
    QString Edit39, Edit40, Edit41;
    // Points lists: national men, national women, FIS men, FIS women.
    QString DefaultsPointsUSSAMenCombo, ComboBox2, ComboBox3, ComboBox4;
    // Officials list: shown only (the window stores its own changes).
    QString ComboBox5;
    // Officials tab: names, then national numbers.
    QString Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11;
    QString Edit14, Edit15, Edit16, Edit17, Edit18, Edit19, Edit20, Edit21, Edit22, Edit23, Edit24;
    QString Edit13;  // Packet Assembler
    QString Edit26;  // Phone #
    bool operator==(const DefaultsFormValues&) const = default;
};

// Record to controls.
void ShowDefaultsInForm(const DefaultsType& defaults, DefaultsFormValues& form);
// Controls to record (course setter 3, which the window does not show, is
// emptied; the officials list is left alone), then SaveDefaults.
void ReadDefaultsFromForm(DefaultsType& defaults, const DefaultsFormValues& form);
