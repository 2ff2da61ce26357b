#pragma once
// The decisions of the main window's start-up, creation and resize, as plain
// functions: what the window then shows or does follows from them.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/Defaults.h"

// ---------------------------------------------------------------- disk space
// Below this the start-up warns (10 MiB).
inline constexpr int64_t LowDiskSpaceBytes = 10485760;

// True when the free space is below 10 MiB or could not be read (-1).
bool DiskSpaceIsLow(int64_t freeBytes);
// "Drive " + drive + ": is low on available disk space (" + bytes + "
// bytes)\r\rIdeally, please close ...\r\rClose Now?"; drive names the file
// system (its mount point).
QString LowDiskSpaceText(const QString& drive, int64_t freeBytes);

// ---------------------------------------------------------------- season notice
struct SeasonNotice {
    enum class Kind { None, Error, Information };
    Kind Box = Kind::None;
    QString Text;
    bool operator==(const SeasonNotice&) const = default;
};
// 30 November of the year after the season.
QDate SeasonLimitDate(int32_t season);
// After the limit: an error box with the text; fewer than 60 days before it
// (or on it): an information box with "   (" + days + " days remaining)"
// added, days being the whole days left plus 1; otherwise nothing.
// versionCaption and revisionCaption are the About window's "Version 27.01"
// and "Revision 1".
SeasonNotice SeasonNoticeFor(const QDate& today, int32_t season, const QString& versionCaption,
                             const QString& revisionCaption);

// ---------------------------------------------------------------- defaults checks
// Any of the first eight classes is described "J-3".
bool ClassAgesNeedUpdate(const ClassDataType& classes);
// All 15 entries cleared, then U8 .. U21 and SR by age, entry 9 age 99.
void SetUpdatedClassAges(ClassDataType& classes);
inline const QString ClassAgesQuestion =
    QStringLiteral("Update the default class ages and descriptions\rto U16/U18 etc. per rule 607.3 ?");

// FNumber[1..5] differ from 1250, 730, 1010, 1190, 1360.
bool FFactorsNeedUpdate(const FFactorsDataType& factors);
extern const QString FFactorsQuestion;

// The new-season window is due: season 2026 and the factors of 2026/27 not
// yet updated.
bool NewSeasonDue(int32_t season, bool factorsUpdated2627x);

// ---------------------------------------------------------------- splash
// How much longer the splash must stay after elapsed milliseconds.
int64_t SplashRemainingMs(int64_t elapsedMs, int64_t minimumMs);

// ---------------------------------------------------------------- grid
inline const QStringList CompGridTitles = {QStringLiteral("Bib"),  QStringLiteral("St #"),  QStringLiteral("NAT#/FIS#"),
                                           QStringLiteral("Name"), QStringLiteral("YOB"),   QStringLiteral("Team"),
                                           QStringLiteral("Club"), QStringLiteral("Class"), QStringLiteral("    Pts.")};
// The hint of a grid title (column 0-based); empty when it has none.
QString CompGridTitleHint(int column);
// 25, 30, 65, 130, 30, 35, 35, 35, 40, then 0 for columns 9 to 20.
std::array<int32_t, 21> BaseCompGridColWidths();
// The widths of the first columnCount columns for a window width: the base
// widths, and above 800 pixels the surplus spread one pixel at a time from
// column 0 on, cycling.
std::vector<int32_t> CompGridWidthsFor(int windowWidth, const std::array<int32_t, 21>& base, int columnCount);

// Status-bar panel 1 and the "2nd Run" box.
int StatusPanel1Width(int windowWidth);
int SecondRunBoxWidth(int windowWidth);
// "Larger Text" can be chosen above 1200 pixels.
bool LargeTextEnabled(int windowWidth);
struct GridFontChoice {
    int PointSize = 8;
    int RowHeight = 20;
    bool operator==(const GridFontChoice&) const = default;
};
// The grid font for its current size and the "Larger Text" box; nothing when
// it stays.
std::optional<GridFontChoice> GridFontFor(int currentPointSize, bool largeTextEnabled, bool largeTextChecked);

// The roles grid of the additional officials.
inline const std::array<int, 6> ACARoleColWidths = {130, 100, 100, 45, 50, 40};
inline const QStringList ACARoleTitles = {QStringLiteral("Role"),   QStringLiteral("Last"), QStringLiteral("First"),
                                          QStringLiteral("Nation"), QStringLiteral("ACA#"), QStringLiteral("Delete")};

// ---------------------------------------------------------------- the sequence
// The steps of the start-up sequence, in order.
std::vector<int> StartUpStepOrder();

// Error texts of the start-up.
inline const QString UnableToCreateDataPathText = QStringLiteral("Unable to create Default Data Path : ");
inline const QString UnableToCreateLogoFolderText = QStringLiteral("Unable to create Logo Folder : ");
QString UnableToWriteDataFolderText(const QString& dataFolder);
extern const QString OneDriveNotice;
// The companion's entry naming the software.
inline const QString CompanionSoftwareDescription = QStringLiteral("Software");
inline const QString CompanionSoftwareData = QStringLiteral("Software|<Software>TL</Software>");
// The live results service: its address setting and built-in address.
