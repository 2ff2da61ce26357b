// Reloading a half's competitors from the loaded national and FIS lists.

#include <QLatin1Char>

#include "competitors/lists/PointsLists.h"
#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/TextHelpers.h"
#include "scoring/ParaClasses.h"
#include "scoring/Points.h"

namespace {

const QString Unit = QStringLiteral("PointsLists");

// The national number a competitor carries when its real one is unknown;
// a FIS entry does not replace it.
const QString NumberPlaceholder = QStringLiteral("X0000000");

// Decides whose class rule applies: with CAN the national list's own class is used and a FIS entry
// leaves the class alone, otherwise both derive it from the year of birth.
bool IsCanadian(const HeaderDataType& header) { return header.Country == QLatin1String("CAN"); }

// The name, and the year of birth when the list gives one.
template <typename Entry>
void TakeNameAndBirthYear(CompetitorType& c, const Entry& entry)
{
    c.Name = entry.Name;
    if (entry.YearOfBirth > 0)
        c.YearOfBirth = entry.YearOfBirth;
}

// A list's snowboard points: entries 2..7 in place, entry 8 into slot 1.
template <typename Target, typename Points>
void TakeSnowboardPoints(Target& target, const Points& points)
{
    // Entry 1 is never read. For example, a list value of 4500 in entry 8 lands in slot 1, while
    // entry 2 stays in slot 2.
    for (int i = 2; i <= 7; ++i)
        target[i] = points[i];
    target[1] = points[8];
}

// Copies a found national entry into the slot. OnlyPoints skips the personal block, so name,
// class, team and numbers stay as they were. The points go to the array of the race kind, and
// other kinds take none.
void TakeNationalEntry(SexType& half, int slot, const USSACompType& entry, ReloadMode mode)
{
    CompetitorType& c = half.Comps[slot];
    const HeaderDataType& header = half.NonComp.Header;
    if (mode == ReloadMode::AllData) {
        TakeNameAndBirthYear(c, entry);
        c.CompClass = IsCanadian(header) ? entry.CompClass : AgeClassForBirthYear(entry.YearOfBirth);
        // An X prefix leaves the team as it was.
        if (entry.NumberPrefix != QLatin1Char('X'))
            c.Team = header.Country;
        // A blank quota in the list keeps the one already entered.
        if (!TrimText(entry.ClubQuota).isEmpty())
            c.ClubQuota = entry.ClubQuota;
        // A list without prefixes gives a blank one: the number alone.
        c.USSANumber = entry.NumberPrefix.isSpace() ? entry.USSANumber : entry.NumberPrefix + entry.USSANumber;
        c.ParaClass = TrimText(entry.ParaClass);
        // Must follow the assignment of ParaClass, because the factor is worked out from the
        // competitor's stored class.
        SetParaFactorFromClass(half, slot);
    }
    if (IsAlpineRace(header)) {
        for (int i = 1; i <= 6; ++i)
            c.UssaPoints[i] = entry.Points[i];
    } else if (header.XC) {
        for (int i = 1; i <= 3; ++i)
            c.XCPoints[i] = entry.Points[i];
    } else if (header.Snowboard) {
        TakeSnowboardPoints(c.SBPoints, entry.Points);
    }
    StampCompetitorChange(c);
}

// The FIS counterpart of TakeNationalEntry. In AllData mode it writes some of the same fields, so
// whichever runs last decides them.
void TakeFISEntry(SexType& half, int slot, const FISCompType& entry, ReloadMode mode)
{
    CompetitorType& c = half.Comps[slot];
    const HeaderDataType& header = half.NonComp.Header;
    if (mode == ReloadMode::AllData) {
        TakeNameAndBirthYear(c, entry);
        if (!IsCanadian(header))
            c.CompClass = AgeClassForBirthYear(entry.YearOfBirth);
        c.Team = entry.Nation;
        if (header.Masters && !entry.Sex.isEmpty())
            c.MastersSex = entry.Sex[0];
        // Comparing from the second character keeps a prefixed number: E1234567 against a list
        // value of 1234567 counts as equal and keeps its E. A different number is replaced, unless
        // it is the placeholder.
        if (c.USSANumber.isEmpty() || (c.USSANumber.mid(1) != entry.USSANumber && c.USSANumber != NumberPlaceholder))
            c.USSANumber = entry.USSANumber;
    }
    if (IsAlpineRace(header) || header.Masters) {
        for (int i = 1; i <= 5; ++i)
            c.FisPoints[i] = entry.Points[i];
    } else if (header.Snowboard) {
        TakeSnowboardPoints(c.SBFISPoints, entry.Points);
    }
    StampCompetitorChange(c);
}

}  // namespace

// Each slot goes through the national list first and the FIS list second, so with AllData and both
// found, the FIS name and team win.
ReloadOutcome ReloadFromPointsLists(SexType& half, int first, int last, ReloadMode mode,
                                    const USSAListType& national, const FISListType& fis)
{
    ReloadOutcome outcome;
    outcome.NationalNotLoaded = national.Count() == 0;
    outcome.FISNotLoaded = fis.Count() == 0;
    // Without either list nothing is looked up, so nothing is reset.
    if (outcome.NationalNotLoaded && outcome.FISNotLoaded)
        return outcome;
    const HeaderDataType& header = half.NonComp.Header;
    const bool nationalLevel = header.RaceLevel == QLatin1Char('U');
    const bool fisLevel = IsFISLevelRace(header);
    for (int slot = first; slot <= last; ++slot) {
        CompetitorType& c = half.Comps[slot];
        bool missed = false;
        // Only the points of a list that can give them again are reset.
        if (!outcome.NationalNotLoaded) {
            // Resetting before the look-up means a miss doesn't leave the old points standing.
            ResetNATPoints(c);
            USSACompType entry;
            // An empty number counts as a miss too, but only at national level.
            if (!c.USSANumber.isEmpty() && FindUSSACompetitor(national, c.USSANumber, entry))
                TakeNationalEntry(half, slot, entry, mode);
            else if (nationalLevel)
                missed = true;
        }
        if (!outcome.FISNotLoaded) {
            ResetFISPoints(c);
            FISCompType entry;
            // The FIS look-up uses the number the competitor already had; taking a national entry
            // doesn't change FISNumber.
            if (!c.FISNumber.isEmpty() && FindFISCompetitor(fis, c.FISNumber, entry))
                TakeFISEntry(half, slot, entry, mode);
            else if (fisLevel)
                missed = true;
        }
        // One flag serves both lists, so a slot adds its bib at most once.
        if (missed)
            outcome.Misses.append(c.Bib);
    }
    return outcome;
}

void SetParaFactorFromClass(SexType& half, int slot)
{
    try {
        const HeaderDataType& header = half.NonComp.Header;
        if (!IsAlpineRace(header) || !header.ParaEvent)
            return;
        CompetitorType& c = half.Comps[slot];
        // Cleared first, so a competitor without a para class ends with factor 0 instead of an
        // earlier one.
        c.ParaFactor = 0;
        if (!c.ParaClass.isEmpty())
            c.ParaFactor = ParaClassFactor(c.ParaClass, header.RaceType);
    }
    LOG_CATCH(Unit, 130)
}
