/*
 * Sorts a race half into one PointsListKind from its header flags, and that kind picks the factor
 * array that is copied to or from the selector texts. Showing and storing use the same entry
 * positions in each array, so a change to one switch needs the same change in the other. The
 * officials choice has its own path, which writes the half and the defaults together. The last two
 * functions only decide on the reload question and build the closing text; they change no data.
 */
#include "app/logic/PointsListSelections.h"

#include "core/RaceKinds.h"
#include "core/TextHelpers.h"

PointsListKind PointsListKindOf(const HeaderDataType& header)
{
    if (header.ParaEvent)
        return PointsListKind::Para;
    if (IsAlpineRace(header))
        return PointsListKind::Alpine;
    if (header.XC)
        return PointsListKind::CrossCountry;
    // A header can carry several flags and the earlier test wins: with Snowboard and Masters both
    // set the result is Snowboard, and the masters array is neither shown nor stored.
    if (header.Snowboard)
        return PointsListKind::Snowboard;
    if (header.Masters)
        return PointsListKind::Masters;
    if (header.Freestyle)
        return PointsListKind::Freeski;
    return PointsListKind::None;
}

namespace {

// The four-entry arrays of cross country and snowboard.
FixedArray<QString, 5>* FourListArray(FFactorsDataType& f, PointsListKind kind)
{
    if (kind == PointsListKind::CrossCountry)
        return &f.XCSeedListUsed;
    if (kind == PointsListKind::Snowboard)
        return &f.SBSeedListUsed;
    // Null for the other kinds, so a caller must already know that it has one of these two.
    return nullptr;
}

}  // namespace

void ShowPointsListSelections(const NonCompType& nonComp, const FFactorsDataType& defaultsFactors,
                              PointsListSelectorTexts& texts)
{
    const FFactorsDataType& f = nonComp.FFactors;
    switch (PointsListKindOf(nonComp.Header)) {
    case PointsListKind::Para: texts.Para = f.ParaListUsed; break;
    case PointsListKind::Alpine:
        // Positions mean the same in each array: 1 national men, 2 national women, 3 FIS men, 4
        // FIS women, 5 officials.
        texts.NationalMen = f.SeedListUsed[1];
        texts.NationalWomen = f.SeedListUsed[2];
        texts.FISMen = f.SeedListUsed[3];
        texts.FISWomen = f.SeedListUsed[4];
        texts.Officials = defaultsFactors.SeedListUsed[5];
        break;
    case PointsListKind::CrossCountry:
    case PointsListKind::Snowboard: {
        // Picked here by hand because f is const and FourListArray takes a non-const record.
        const FixedArray<QString, 5>& a =
            PointsListKindOf(nonComp.Header) == PointsListKind::CrossCountry ? f.XCSeedListUsed : f.SBSeedListUsed;
        texts.NationalMen = a[1];
        texts.NationalWomen = a[2];
        texts.FISMen = a[3];
        texts.FISWomen = a[4];
        break;
    }
    case PointsListKind::Masters:
        // Entries 2 and 4 are not used for masters, so both women's texts stay as the caller
        // passed them.
        texts.NationalMen = f.MastersSeedListUsed[1];
        texts.FISMen = f.MastersSeedListUsed[3];
        texts.Officials = f.MastersSeedListUsed[5];
        break;
    case PointsListKind::Freeski:
        texts.FISMen = f.FreeskiSeedListUsed[3];
        texts.FISWomen = f.FreeskiSeedListUsed[4];
        break;
    case PointsListKind::None: break;
    }
}

void StorePointsListChoices(NonCompType& nonComp, const PointsListSelectorTexts& texts)
{
    FFactorsDataType& f = nonComp.FFactors;
    const PointsListKind kind = PointsListKindOf(nonComp.Header);
    switch (kind) {
    case PointsListKind::Para: f.ParaListUsed = texts.Para; break;
    case PointsListKind::Alpine:
        // Trimming serves the test only: a text of blanks keeps the old entry, while " A " is
        // stored with its blanks. The entries below also accept an empty text.
        if (!TrimText(texts.NationalMen).isEmpty())
            f.SeedListUsed[1] = texts.NationalMen;
        f.SeedListUsed[2] = texts.NationalWomen;
        f.SeedListUsed[3] = texts.FISMen;
        f.SeedListUsed[4] = texts.FISWomen;
        f.SeedListUsed[5] = texts.Officials;
        break;
    case PointsListKind::CrossCountry:
    case PointsListKind::Snowboard: {
        // Both labels give a kind for which FourListArray returns an array; a further label here
        // would need its own branch there, or this would dereference null.
        FixedArray<QString, 5>& a = *FourListArray(f, kind);
        a[1] = texts.NationalMen;
        a[2] = texts.NationalWomen;
        a[3] = texts.FISMen;
        a[4] = texts.FISWomen;
        break;
    }
    case PointsListKind::Masters:
        f.MastersSeedListUsed[1] = texts.NationalMen;
        f.MastersSeedListUsed[3] = texts.FISMen;
        f.MastersSeedListUsed[5] = texts.Officials;
        break;
    case PointsListKind::Freeski:
        f.FreeskiSeedListUsed[3] = texts.FISMen;
        f.FreeskiSeedListUsed[4] = texts.FISWomen;
        break;
    case PointsListKind::None: break;
    }
}

bool StoreOfficialsChoice(NonCompType& nonComp, FFactorsDataType& defaultsFactors, const QString& text)
{
    const HeaderDataType& h = nonComp.Header;
    // A pointer to member lets one choice of array be applied to two records, the half's and the
    // defaults'.
    FixedArray<QString, 5> FFactorsDataType::* array = nullptr;
    if (IsAlpineRace(h))
        array = &FFactorsDataType::SeedListUsed;
    else if (h.Masters)
        array = &FFactorsDataType::MastersSeedListUsed;
    else if (h.Snowboard)
        array = &FFactorsDataType::SBSeedListUsed;
    if (!array)
        return false;
    (nonComp.FFactors.*array)[5] = text;
    (defaultsFactors.*array)[5] = text;
    return true;
}

bool ReloadQuestionNeeded(int numberComps, int sex, const QString& menText, const QString& womenText)
{
    if (numberComps <= 0)
        return false;
    // The comparison is exact, so "None" or an empty text still leads to the question, as does a
    // sex other than 1 or 2.
    if (sex == 1 && menText == QLatin1String("none"))
        return false;
    if (sex == 2 && womenText == QLatin1String("none"))
        return false;
    return true;
}

QString ReloadFinishedText(const QStringList& misses, bool nationalNotLoaded, bool fisNotLoaded)
{
    QString text = QStringLiteral("Finished");
    // Bibs 7 and 12 give "7, 12" on a line of its own; with no misses the whole sentence is left
    // out.
    if (!misses.isEmpty())
        text += QStringLiteral("\r\rbut points could not be found for the following bibs:\r") +
                misses.join(QStringLiteral(", "));
    if (nationalNotLoaded)
        text += QStringLiteral("\r\rNo national points list is loaded: national points were left as they were.");
    if (fisNotLoaded)
        text += QStringLiteral("\r\rNo FIS points list is loaded: FIS points were left as they were.");
    return text;
}
