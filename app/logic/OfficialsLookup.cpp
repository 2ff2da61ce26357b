/*
 * Matches typed names and numbers against a list of officials and edits the ACA officials held in
 * a race header. A typed text is first classed by OfficialMatchActionFor, OfficialMatchItems then
 * builds fixed-width items, and AcceptOfficialItem cuts a chosen item apart at the same columns.
 * The ACA functions share the header's 1-based array and its count, which each clamps before use.
 */
#include "app/logic/OfficialsLookup.h"

#include <algorithm>

#include "core/Exceptions.h"
#include "core/TextHelpers.h"

// Cutting before padding keeps a long name from shifting the later columns, which start at offsets
// 60 and 80.
QString OfficialMatchItem(const OfficialType& official)
{
    return PadRight(official.Name.left(60), 60) + PadRight(official.USSANum.left(20), 20) +
           PadRight(official.MemberType.left(5), 5);
}

OfficialMatchAction OfficialMatchActionFor(const QString& text, qsizetype officialsCount)
{
    if (text.contains(QLatin1Char('(')) || text.contains(QLatin1Char(' ')))
        return OfficialMatchAction::Keep;
    if (text.size() < 2 || officialsCount == 0)
        return OfficialMatchAction::Hide;
    return OfficialMatchAction::Fill;
}

// Expects a non-empty text, since an empty one matches every official; OfficialMatchActionFor
// screens out texts under 2 characters.
QStringList OfficialMatchItems(std::span<const OfficialType> officials, const QString& text)
{
    QStringList items;
    for (const OfficialType& o : officials)
        if (o.Name.left(text.size()).compare(text, Qt::CaseInsensitive) == 0)
            items << OfficialMatchItem(o);
    return items;
}

AcceptedOfficial AcceptOfficialItem(const QString& item, const QString& defaultNation)
{
    if (item.size() < 30)
        throw EProgramError(QStringLiteral("OfficialsListBox item is too short."));
    const QString name = item.left(30).trimmed();
    // An item shorter than 81 characters gives an empty code here, so the default nation applies.
    const QString code = item.mid(80, 5).trimmed();
    const QString nation = code.isEmpty() || code == QLatin1String("*") ? defaultNation : code;
    return {AppendCountryCode(name, nation), item.size() > 60 ? item.mid(60, 20).trimmed() : QString()};
}

bool IsFormattedOfficialName(const QString& text) { return text.size() == 26 && text.at(25) == QLatin1Char(')'); }

// Match lines have their own layout, with the number at offset 30 rather than 60. Blanks and stars
// are stripped in any mix: "1234 * " gives "1234".
QString MatchLineNumber(const QString& line)
{
    QString number = line.mid(30, 20);
    while (!number.isEmpty() && (number.back() == QLatin1Char(' ') || number.back() == QLatin1Char('*')))
        number.chop(1);
    return number;
}

QString TooManyOfficialMatchesText(const QString& name)
{
    return QStringLiteral("More than 50 matches found with ") + name +
           QStringLiteral("\r\rA more complete name is required to match \rto pull up their USSA number");
}

QList<QStringList> ACAGridRows(const HeaderDataType& header)
{
    QList<QStringList> rows;
    const int n = std::clamp(header.NumACAOfficials, 0, MaxACAOfficials);
    for (int i = 1; i <= n; ++i) {
        const ACAOfficialType& a = header.ACAOfficial[i];
        rows << QStringList{a.Role, a.Last, a.First, a.Nation, a.ACANum, ACADeleteText};
    }
    if (n < MaxACAOfficials)
        rows << QStringList{ACAAddRowText, QString(), QString(), QString(), QString(), QString()};
    return rows;
}

void DeleteACAOfficial(HeaderDataType& header, int entry)
{
    const int n = std::clamp(header.NumACAOfficials, 0, MaxACAOfficials);
    if (entry < 1 || entry > n)
        return;
    // Deleting entry 2 of 4 copies 3 to 2 and 4 to 3, then clears slot 4 and sets the count to 3.
    for (int i = entry; i < n; ++i)
        header.ACAOfficial[i] = header.ACAOfficial[i + 1];
    header.ACAOfficial[n] = ACAOfficialType();
    header.NumACAOfficials = n - 1;
}

bool AddACAOfficial(HeaderDataType& header, const ACAOfficialType& official)
{
    const int n = std::clamp(header.NumACAOfficials, 0, MaxACAOfficials);
    if (n >= MaxACAOfficials)
        return false;
    header.NumACAOfficials = n + 1;
    header.ACAOfficial[n + 1] = official;
    return true;
}

QString OfficialNameByNumber(std::span<const OfficialType> officials, const QString& name, const QString& number)
{
    QString wanted = number;
    if (!wanted.isEmpty() && wanted.at(0).unicode() < 128 && wanted.at(0).isLetter())
        wanted.remove(0, 1);
    // Without this return, an empty number would match the first official who has none.
    if (wanted.isEmpty())
        return name;
    for (const OfficialType& official : officials)
        if (official.USSANum == wanted)
            return official.Name;
    return name;
}
