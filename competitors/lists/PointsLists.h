#pragma once
// The federations' points lists in memory: the national list, the FIS list
// and the officials list of the current race half, read from the files its
// points-list choices name in the points-list folder, and the look-ups into
// them. The lists hold the entries of one file each and grow with the file:
// no line of a large list is ever dropped.
//
// Loaders and look-ups run on the GUI thread. A loader reports a file it
// cannot read with its error box and keeps what it read before.

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "core/FixedArray.h"
#include "core/RaceRecords.h"

// One entry of the national list.
struct USSACompType {
    QString Name;  // "LAST, First"
    QString USSANumber;
    QChar NumberPrefix = QLatin1Char(' ');
    int YearOfBirth = 0;
    FixedArray<int32_t, 8> Points{};  // hundredths
    QString ClubQuota;
    QString Team;
    QString Sex;
    QString CompClass;
    QString FISNumber;
    QString ParaClass;
    bool operator==(const USSACompType&) const = default;
};

// One entry of the FIS list.
struct FISCompType {
    QString Name;
    QString FISCode;
    QString FISCode2;
    QString Nation;
    int YearOfBirth = 0;
    FixedArray<int32_t, 8> Points{};
    QString USSANumber;
    QString Sex;
    QString ParaClass;
    bool operator==(const FISCompType&) const = default;
};

// The look-up index of a list, made by the loaders once the file is read
// (and again by a look-up that finds it made for another number of entries;
// after changing entries in place call Reindex). Every look-up through it
// gives exactly the entry the straight pass over the list would give first.
struct PointsListIndex {
    int BuiltFor = -1;  // number of entries indexed; -1 none
    // Open-addressing tables of entry numbers (0-based, -1 free): the
    // national number / joined FIS code, and the FIS list's national number.
    QVector<int> ByNumber;
    QVector<int> ByUSSANumber;
    // The entries' name search keys and the entries in the order of their
    // keys, made by the first name search.
    QVector<QString> NameKeys;
    QVector<int> ByName;
    bool NameOrderMade = false;
};

struct USSAListType {
    QVector<USSACompType> Entries;
    int Count() const { return Entries.size(); }
    void Reindex() const;
    mutable PointsListIndex Index;
};
struct FISListType {
    QVector<FISCompType> Entries;
    int Count() const { return Entries.size(); }
    void Reindex() const;
    mutable PointsListIndex Index;
};
struct OfficialsListType {
    QVector<OfficialType> Entries;
    int Count() const { return Entries.size(); }
};

// The program's three lists.
USSAListType& USSAList();
FISListType& FISList();
OfficialsListType& OfficialsList();

// ---------------------------------------------------------------- choices
// The choice lists that discovery fills, shown alike by the defaults window
// and the main window: each begins with "none" (the officials list only when
// the half is neither masters, snowboard nor para).
struct PointsListChoices {
    QStringList NationalMen;
    QStringList NationalWomen;
    QStringList FISMen;
    QStringList FISWomen;
    QStringList Officials;
    QStringList Para;
    bool operator==(const PointsListChoices&) const = default;
};
PointsListChoices& CurrentPointsListChoices();
// Called after every discovery so both windows show the new choices (the
// windows install it; unset: nothing is shown).
std::function<void(const PointsListChoices&)>& PointsListChoicesChanged();

// Discovery in the current half's points-list folder (created when missing).
void FindPointsListFiles();
// The choices of one folder for a header, without touching any window (the
// rules of discovery, one run, no flag clearing).
PointsListChoices DiscoverPointsListFiles(const QString& folder, const HeaderDataType& header);

// The file each list uses for the current half ("none" or empty: no list).
QString NationalListChoice(const SexType& half, int sex);
QString FISListChoice(const SexType& half, int sex);
QString OfficialsListChoice(const SexType& half);
// The folder the officials list of the half is read from.
QString OfficialsListFolder(const SexType& half);

// ---------------------------------------------------------------- loaders
void LoadUSSAList(USSAListType& list);
void LoadFISList(FISListType& list);
void LoadOfficialsList(OfficialsListType& list);
// The status text the loaders show while they read (the main window installs
// it; it paints the status bar at once).
std::function<void(const QString&)>& PointsListStatusText();
// The freeski national loader's text for the main window's label
// FreeskiPointsLabelTwo ("USSA Current List (used automatically): " + date),
// given when the list's first line holds "Created" (the main window installs
// it).
std::function<void(const QString&)>& FreeskiPointsLabelText();

// Entries from one line of a file, by format (the loaders' rules; tests and
// benchmarks use them directly). False: the line is not taken. Raises
// EConvertError for a year of birth that does not fit an Integer (the loader
// then stops with its error box).
bool ParseNationalLine(const QString& line, const QString& fileName, const HeaderDataType& header, int sex,
                       USSACompType& entry);
bool ParseFISLine(const QString& line, const QString& fileName, const HeaderDataType& header, int sex,
                  FISCompType& entry);

// ---------------------------------------------------------------- look-ups
// Exact and case-sensitive, the first entry in list order; fewer than 2
// characters find nothing; a national number's leading non-digit is dropped.
bool FindUSSACompetitor(const USSAListType& list, const QString& number, USSACompType& found);
bool FindFISCompetitor(const FISListType& list, const QString& code, FISCompType& found);
bool FindFISCompetitorByUSSANumber(const FISListType& list, const QString& number, FISCompType& found);

// Name search of the competitor editor. The key of a text: the letters a to
// z upper-cased (nothing else), and for the national list the accents of
// À Â Ä Ç È É Ê Ë Î Ï Ô Ù Û Ü folded (FoldAccents). The entries (0-based, in
// list order) whose name key begins with the typed text's key; nothing for
// fewer than 2 typed characters.
QString NameSearchKey(const QString& text, bool foldAccents);
QString FoldAccents(const QString& text);
QVector<int> FindUSSAByNamePrefix(const USSAListType& list, const QString& typed);
QVector<int> FindFISByNamePrefix(const FISListType& list, const QString& typed);

// ---------------------------------------------------------------- files
// The file of that name in the folder, whatever the case of its letters on
// disk; empty when there is none.
QString ResolveFileIgnoringCase(const QString& folder, const QString& name);
// Lines of a text file, ended by CR LF or LF alike: the national list as
// UTF-8 (byte-order mark recognised), the others as Windows-1252. Raises
// EReadError when the file cannot be read.
QStringList ReadListFileLines(const QString& path, bool utf8);

// ---------------------------------------------------------------- reload
enum class ReloadMode { AllData, OnlyPoints };
// Reloads slots first..last of the half from the loaded lists: points reset
// and looked up again (and with AllData the personal data), each competitor
// stamped changed. A list without entries is passed over (its points are not
// reset) and named in NotLoaded. Misses: the bibs whose points were not
// found, in slot order (national misses in a national race, FIS misses at a
// FIS level). With neither list loaded nothing changes. A fault (a slot
// outside the half) raises; the competitors reloaded by then keep their data.
struct ReloadOutcome {
    QStringList Misses;
    bool NationalNotLoaded = false;
    bool FISNotLoaded = false;
};
ReloadOutcome ReloadFromPointsLists(SexType& half, int first, int last, ReloadMode mode,
                                    const USSAListType& national, const FISListType& fis);
// The para factor of slot from its para class (alpine para races only).
void SetParaFactorFromClass(SexType& half, int slot);
