#pragma once
// Program-wide options and defaults (the global Defaults). This holds the
// fields that the helpers read today; the defaults file fills the rest.

#include <QString>

#include "core/RaceRecords.h"

struct OptionsType {
    bool AutoSort = false;
    bool AutoCapitalize = false;
    int32_t MinutesPerSave = 0;
    int32_t MinutesPerBackup = 0;
    int32_t BackupsToKeep = 0;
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
    FixedArray<ClassItemType, 15> ClassItem;
    int32_t MastersMinAge = 0;
    bool operator==(const ClassDataType&) const = default;
};

struct DefaultsType {
    HeaderDataType Header;
    OfficialsDataType Officials;
    RunsDataType RunData;
    FFactorsDataType FFactors;
    OptionsType Options;
    QString CurrentRace;
    FixedArray<QString, 6> RecentRace;
    ClassDataType ClassData;
    ClassDataType MastersClassData;
    int32_t ReportLanguage = 0;  // 0 English, 1 French
};

DefaultsType& Defaults();

// Back to a zero record (test fixtures).
void ResetDefaults();
