#pragma once
// The officials look-up of the main window's name fields: the live list of
// officials whose names begin with the typed text, taking a list item into a
// name and number field, the number look-up of a formatted name, and the
// additional ACA officials of a header.

#include <QString>
#include <QStringList>
#include <span>

#include "core/RaceRecords.h"

// A list item of 85 characters: the name padded or cut to 60, the member
// number padded to 20, the member-type code padded to 5.
QString OfficialMatchItem(const OfficialType& official);

// What the typed text does to the live list.
enum class OfficialMatchAction {
    Keep,  // a blank or "(" in the text: the list stays as it is
    Hide,  // fewer than 2 characters, or no officials list
    Fill,  // the items of the matching officials (hidden when none)
};
OfficialMatchAction OfficialMatchActionFor(const QString& text, qsizetype officialsCount);
// The items of every official whose name, cut to the length of the text,
// equals the text ignoring case, in list order.
QStringList OfficialMatchItems(std::span<const OfficialType> officials, const QString& text);

// A list item taken: the name (characters 1 to 30, trimmed) with its nation
// in the 26-character form, the code (characters 81 to 85) when it is
// neither empty nor "*", else the default nation; the number is characters
// 61 to 80, trimmed. Raises EOfficialLookupError "OfficialsListBox item is
// too short." for an item under 30 characters.
struct AcceptedOfficial {
    QString Name;
    QString Number;
    bool operator==(const AcceptedOfficial&) const = default;
};
AcceptedOfficial AcceptOfficialItem(const QString& item, const QString& defaultNation);

// The number look-up runs for a formatted name: exactly 26 characters,
// the 26th ")".
bool IsFormattedOfficialName(const QString& text);
// The member number of a match line (characters 31 to 50), trailing blanks
// and "*" removed.
QString MatchLineNumber(const QString& line);
// More matches than this give a warning instead of the choice.
inline constexpr int MaxOfficialMatchesShown = 50;
QString TooManyOfficialMatchesText(const QString& name);

// The full name of the official whose number equals number after a leading
// letter A..Z or a..z is dropped; name when none does.
QString OfficialNameByNumber(std::span<const OfficialType> officials, const QString& name, const QString& number);

// ---------------------------------------------------------------- ACA officials
// The grid's rows below the title: one per entry (role, last, first, nation,
// number, "del"), then the add row while there are fewer than 100.
inline const QString ACAAddRowText = QStringLiteral("--- click here to add ---");
inline const QString ACADeleteText = QStringLiteral("del");
inline const QString ACADeleteQuestion = QStringLiteral("Do you really want to delete this official?");
QList<QStringList> ACAGridRows(const HeaderDataType& header);
// Entry r (1..n) removed: the later ones move up, the last slot cleared.
void DeleteACAOfficial(HeaderDataType& header, int entry);
// A new last entry; false when 100 are held.
bool AddACAOfficial(HeaderDataType& header, const ACAOfficialType& official);
