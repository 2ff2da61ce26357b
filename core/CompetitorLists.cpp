#include "core/CompetitorLists.h"

#include <QSet>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "core/ChangeQueue.h"
#include "core/ChangeStamps.h"
#include "core/CoreHooks.h"
#include "core/Defaults.h"
#include "core/DelphiDateTime.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceFileState.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/RunRecords.h"
#include "core/TextHelpers.h"

namespace {
const QString unit = QStringLiteral("DORODaz");

// Receives the calls while no main window is installed, so callers need no null test.
MainWindowViews silentViews;
MainWindowViews* viewsInUse = nullptr;

// The run whose forerunners FA..FE get codes of their own: 2 or 3 while the
// single-course screen shows that run and the three-run screen does not
// show; 0 otherwise.
int SeparateForerunnerRun()
{
    // The three-run screen wins over the single-course one: while it shows, codes are never
    // translated.
    if (IsThreeRunTimingShowing())
        return 0;
    const TimingScreenQuery& screens = TimingScreens();
    // Existence is tested first, so a screen that does not exist is never asked whether it shows.
    if (!screens.Exists(TimingScreen::SingleCourse) || !screens.Showing(TimingScreen::SingleCourse))
        return 0;
    const int run = screens.SingleCourseRunNumber();
    // Run 1 gives 0 as well, so its forerunners keep the plain codes FA..FE.
    return run == 2 || run == 3 ? run : 0;
}

// A valid time in every run before the run.
bool ValidBefore(const CompetitorType& c, int run)
{
    // For run 1 the loop has no turns, so everybody qualifies.
    for (int r = 1; r < run; ++r)
        if (c.Time[r].Status != 1)
            return false;
    return true;
}

// Keeps the run usable as an index into Time[1..3]; 0, 4 or a negative number becomes 1.
int RunOrFirst(int run) { return run >= 1 && run <= 3 ? run : 1; }

// Builds the menu text from the non-empty bibs of the record. With n 3, EETrun 0, NumEETs 1 and
// the bibs 12 and 15 it gives "EET 3: Run 1, Bibs 12 15"; with no bib at all it gives "EET 3:
// unused".
QString CaptionOf(int n, const EETDataType& eet)
{
    bool any = false;
    for (const QString& c : eet.EETComp)
        if (!c.isEmpty())
            any = true;
    QString text;
    if (any) {
        // EETrun counts from 0 and is shown from 1. Widening it before the addition keeps the
        // largest 32-bit value from overflowing.
        text = QStringLiteral("Run ") + QString::number(int64_t{eet.EETrun} + 1) + QStringLiteral(", Bib");
        if (eet.NumEETs > 0)
            text += QLatin1Char('s');
        // Empty entries may lie between filled ones, so the whole array is walked and the gaps
        // leave no extra blanks.
        for (const QString& c : eet.EETComp)
            if (!c.isEmpty())
                text += QLatin1Char(' ') + c;
    } else {
        text = QStringLiteral("unused");
    }
    return QStringLiteral("EET ") + QString::number(n) + QStringLiteral(": ") + text;
}
}  // namespace

// ---------------------------------------------------------------- lookups

namespace {

// Whether text upper-cased equals wanted (already upper-cased). Plain ASCII
// texts, which bibs nearly always are, are compared in place; anything else
// is upper-cased as a whole, since a letter such as "ß" changes length.
bool UpperEquals(const QString& text, const QString& wanted)
{
    const qsizetype n = text.size();
    bool ascii = true;
    // Stops at the first character outside ASCII, which already decides the way of comparing.
    for (qsizetype i = 0; i < n && ascii; ++i)
        ascii = text.at(i).unicode() < 0x80;
    if (!ascii)
        return text.toUpper() == wanted;
    // Lengths can be compared only here, because upper-casing ASCII never changes the length.
    if (n != wanted.size())
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = text.at(i).unicode();
        // Lower and upper case lie 32 apart in ASCII, so "b" (98) becomes "B" (66); digits and
        // signs stay as they are.
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - (u'a' - u'A'));
        if (c != wanted.at(i).unicode())
            return false;
    }
    return true;
}

}  // namespace

bool FindCompetitorByBib(const SexType& half, const QString& bib, int& index)
{
    index = 0;
    try {
        // Without this test an empty bib would match the first competitor who has none.
        if (bib.isEmpty())
            return false;
        const QString wanted = bib.toUpper();
        // The list is searched before the forerunner block, so a competitor whose bib reads like a
        // forerunner code is found first.
        for (int i = 1; i <= half.NumberComps; ++i) {
            if (UpperEquals(half.Comps[i].Bib, wanted)) {
                index = i;
                return true;
            }
        }
        if (!IsForerunnerCode(bib))
            return false;
        // The forerunner block: from 500 down to 451, never into the list.
        const QString stored = ForerunnerStoredCode(half, bib).toUpper();
        // The second bound matters when the list has grown into slots 451 and above: with 460
        // competitors the search ends at slot 461.
        for (int s = MaxCompetitors; s >= FirstForerunnerSlot && s > half.NumberComps; --s) {
            const QString& slotBib = half.Comps[s].Bib;
            // The block is filled from the top without gaps, so the first empty slot means that no
            // further forerunner follows.
            if (slotBib.isEmpty())
                break;
            if (UpperEquals(slotBib, stored)) {
                index = s;
                return true;
            }
        }
    }
    // A search that found nothing and a failure both go on below this line, so either way the
    // index ends as 0.
    LOG_CATCH(unit, 6001)
    index = 0;
    return false;
}

namespace {
// The first of slots 1..NumberComps whose text field equals the text,
// upper-cased on both sides.
bool FindByNumber(const SexType& half, QString CompetitorType::*field, const QString& number, int& index)
{
    // The field is passed as a pointer to member, so one search serves both kinds of member
    // number. Failures are left to the two callers, which log them under their own numbers.
    index = 0;
    if (number.isEmpty())
        return false;
    const QString wanted = number.toUpper();
    for (int i = 1; i <= half.NumberComps; ++i) {
        if ((half.Comps[i].*field).toUpper() == wanted) {
            index = i;
            return true;
        }
    }
    return false;
}
}  // namespace

bool FindCompetitorByUSSANumber(const SexType& half, const QString& number, int& index)
{
    try {
        return FindByNumber(half, &CompetitorType::USSANumber, number, index);
    }
    LOG_CATCH(unit, 6002)
    index = 0;
    return false;
}

bool FindCompetitorByFISNumber(const SexType& half, const QString& number, int& index)
{
    try {
        return FindByNumber(half, &CompetitorType::FISNumber, number, index);
    }
    LOG_CATCH(unit, 6003)
    index = 0;
    return false;
}

bool FindBibInEitherSex(const RaceType& race, const QString& bib, int& index, int& sex)
{
    index = 0;
    sex = 0;
    try {
        if (bib.isEmpty())
            return false;
        const int current = race.CurrentSex;
        const int other = OtherSexOf(current);
        // The current half goes first, so a bib worn in both halves resolves to the one being
        // worked on.
        if (FindCompetitorByBib(race.Sexes[current], bib, index)) {
            sex = current;
            return true;
        }
        if (FindCompetitorByBib(race.Sexes[other], bib, index)) {
            sex = other;
            return true;
        }
    }
    LOG_CATCH(unit, 6004)
    index = 0;
    sex = 0;
    return false;
}

// Shifts the letter into the group of the run on screen. In run 3 "FC" is 2 past A, and R plus 2
// gives "FT"; in run 2 the same code gives "FO".
QString ForerunnerStoredCode(const SexType& half, const QString& shownCode)
{
    (void)half;
    try {
        if (shownCode.size() != 2 || shownCode[0] != QLatin1Char('F'))
            return shownCode;
        const char16_t letter = shownCode[1].unicode();
        if (letter < u'A' || letter > u'E')
            return shownCode;
        const int run = SeparateForerunnerRun();
        if (run == 0)
            return shownCode;
        const char16_t first = run == 2 ? u'M' : u'R';
        return QStringLiteral("F") + QChar(char16_t(first + (letter - u'A')));
    }
    LOG_CATCH(unit, 6005)
    return shownCode;
}

// The way back from ForerunnerStoredCode: "FT" lies 2 past R and is shown as "FC". The group comes
// from the letter itself; the screen only decides whether to translate at all.
QString ForerunnerDisplayCode(const SexType& half, const QString& storedCode)
{
    (void)half;
    try {
        if (storedCode.size() != 2 || storedCode[0] != QLatin1Char('F'))
            return storedCode;
        const char16_t letter = storedCode[1].unicode();
        char16_t first = 0;
        if (letter >= u'M' && letter <= u'Q')
            first = u'M';
        else if (letter >= u'R' && letter <= u'V')
            first = u'R';
        else
            return storedCode;
        if (SeparateForerunnerRun() == 0)
            return storedCode;
        return QStringLiteral("F") + QChar(char16_t(u'A' + (letter - first)));
    }
    LOG_CATCH(unit, 6006)
    return storedCode;
}

void ResolveRunSlot(SexType& half, const QString& bib, int& slot, int runNumber)
{
    // Set first, so that each early return below reports no competitor.
    slot = 0;
    try {
        int found = 0;
        if (FindCompetitorByBib(half, bib, found)) {
            slot = found;
            return;
        }
        // A competitor without a bib could never be found again: every empty
        // bib would create one more.
        if (TrimText(bib).isEmpty())
            return;

        if (IsForerunnerCode(bib)) {
            const QString stored = ForerunnerStoredCode(half, bib);
            // A new entry always takes a free slot, and 0 means that none is left, so no existing
            // forerunner or competitor is overwritten.
            const int s = NextForerunnerSlot(half);
            if (s == 0) {
                LogError(unit, 6007, QStringLiteral("No available Forerunner slot found."));
                return;
            }
            slot = s;
            CompetitorType& entry = half.Comps[s];
            // Clearing comes before any field is set, as it would wipe the name and the bib.
            ClearCompetitor(entry);
            const char16_t letter = bib[1].unicode();
            // Uses the letter as typed, not the stored one: run data is already kept per run, so
            // FA is forerunner 1 of whichever run is meant. Codes outside FA..FJ get an entry
            // without a name.
            if (letter >= u'A' && letter <= u'J') {
                int run = runNumber;
                if (run < 1 || run > 3) {
                    LogError(unit, 6008, QStringLiteral("Invalid RunNumber: ") + QString::number(runNumber));
                    run = 1;
                }
                // Forerunners count from 1, so A gives 1 and J gives 10.
                const OfficialType& forerunner = half.NonComp.RunData[run].Forunner[letter - u'A' + 1];
                entry.Name = forerunner.Name;
                entry.USSANumber = forerunner.USSANum;
            }
            // The stored code is what FindCompetitorByBib looks for in the block, so the next time
            // for this bib lands in the same slot.
            entry.Bib = stored;
            return;
        }

        Prompt().Beep();
        if (!Prompt().Confirm(bib + QStringLiteral("\r\rBib not found, create ?")))
            return;
        // Checked after the question, so the operator learns of a full list only after answering
        // Yes, and then through the log.
        if (half.NumberComps >= PromptedCompetitorCapacity(half)) {
            LogError(unit, 6009, QStringLiteral("Maximum number of competitors reached."));
            return;
        }
        const int s = half.NumberComps + 1;
        CompetitorType& entry = half.Comps[s];
        ClearCompetitor(entry);
        entry.MastersSex = QLatin1Char('M');
        entry.Bib = bib;
        // The list grows only once the new record is filled in, so a failure before this point
        // leaves NumberComps unchanged.
        half.NumberComps = s;
        slot = s;
    } catch (const std::exception& e) {
        LogError(unit, 6010, ExceptionClassName(e) + QStringLiteral(": ") + ExceptionMessage(e), &e);
    } catch (...) {
        LogError(unit, 6010, QStringLiteral("Exception"));
    }
}

// ---------------------------------------------------------------- list maintenance

void SwapCompetitors(int i, int j)
{
    // Whole records change places, CompID and times included. Neither is stamped as changed here;
    // a caller that needs stamps has MarkCompetitorsChanged.
    try {
        SexType& half = CurrentHalf();
        CompetitorType& a = half.Comps[i];
        CompetitorType& b = half.Comps[j];
        std::swap(a, b);
    }
    LOG_CATCH(unit, 6011)
}

void AssignStartNumbers(SexType& half, int first, int last, int start)
{
    try {
        // The old numbers of the range are dropped first, otherwise they would count as taken and
        // push the new numbering upward.
        for (int i = first; i <= last; ++i)
            half.Comps[i].StartNumber.clear();
        // The values the list holds, kept up to date as numbers are given.
        std::vector<int64_t> held;
        for (int i = 1; i <= half.NumberComps; ++i)
            held.push_back(StrToInt64Safe(half.Comps[i].StartNumber));
        // Compares as numbers, not texts, so "007" and "7" should count as the same start number.
        const auto isHeld = [&held](int64_t n) { return std::find(held.begin(), held.end(), n) != held.end(); };
        int64_t n = start;
        for (int i = first; i <= last; ++i) {
            // Example: numbering slots 2..4 from 1 while slot 1 holds 2 gives 1, 3 and 4.
            while (isHeld(n))
                ++n;
            half.Comps[i].StartNumber = QString::number(n);
            // held starts at index 0 and covers only the list, so slot i is entry i - 1 and a slot
            // above NumberComps has no entry to update.
            if (i >= 1 && i <= half.NumberComps)
                held[static_cast<size_t>(i - 1)] = n;
            ++n;
        }
    }
    LOG_CATCH(unit, 6012)
}

void MarkCompetitorsChanged(SexType& half, int first, int last)
{
    try {
        for (int i = first; i <= last; ++i)
            StampCompetitorChange(half.Comps[i]);
    }
    LOG_CATCH(unit, 6013)
}

void DeleteCompetitor(SexType& half, int n)
{
    try {
        // A full hidden list ends the call without a log entry; the competitor then stays in the
        // list.
        if (half.NumberHidden >= MaxHiddenCompetitors)
            return;
        // Only a slot of the list: anything else would move an empty or a
        // forerunner entry into the hidden list and shorten the list.
        if (n < 1 || n > half.NumberComps)
            throw ERangeError("Range check error");
        // The copy must come before the removal, which overwrites slot n with its neighbour.
        half.HiddenComps[half.NumberHidden + 1] = half.Comps[n];
        ++half.NumberHidden;
        RemoveCompetitorSlot(half, n);
    }
    LOG_CATCH(unit, 6014)
}

void RemoveCompetitorSlot(SexType& half, int n)
{
    // Raises to the caller instead of logging, unlike the other list routines here;
    // DeleteCompetitor catches it.
    if (n < 1 || n > half.NumberComps)
        throw ERangeError("Range check error");
    const int count = half.NumberComps;
    // The CompID is read before the shift, because afterwards slot n holds somebody else.
    const QString change = QStringLiteral("DeleteComp") + QString::number(half.Comps[n].CompID);
    UpdateChangeQueue(change, change);
    // With 5 competitors and n 3, slot 4 moves to 3 and 5 to 4; slot 5 is then cleared and the
    // count becomes 4. For the last slot nothing moves.
    for (int i = n; i < count; ++i)
        half.Comps[i] = std::move(half.Comps[i + 1]);
    // The freed slot keeps no stale copy (the forerunner search reads the
    // slots above the list).
    ClearCompetitor(half.Comps[count]);
    half.NumberComps = count - 1;
}

void UndeleteCompetitor(SexType& half, int k)
{
    try {
        if (!CanAppendCompetitor(half)) {
            LogError(unit, 6015, QStringLiteral("Maximum number of competitors reached."));
            return;
        }
        if (k < 1 || k > half.NumberHidden)
            throw ERangeError("Range check error");
        const int32_t id = NextCompID();
        // The largest id is refused because id + 1 would overflow. This is tested before anything
        // is changed, so both lists stay as they were.
        if (id == std::numeric_limits<int32_t>::max())
            throw EIntOverflow("Integer overflow");
        const int s = half.NumberComps + 1;
        half.Comps[s] = half.HiddenComps[k];
        half.NumberComps = s;
        // Replaces the id that came with the hidden copy: its removal was already announced under
        // the old one, so the restored competitor counts as new.
        half.Comps[s].CompID = id;
        SetNextCompID(id + 1);
        StampCompetitorChange(half.Comps[s]);
        const int hidden = half.NumberHidden;
        // Closes the gap in the hidden list, keeping the order of the entries behind k.
        for (int i = k; i < hidden; ++i)
            half.HiddenComps[i] = std::move(half.HiddenComps[i + 1]);
        ClearCompetitor(half.HiddenComps[hidden]);
        half.NumberHidden = hidden - 1;
    }
    LOG_CATCH(unit, 6016)
}

void UndeleteAllCompetitors(SexType& half)
{
    try {
        // Works from the end of the hidden list, so no entry has to be moved up.
        while (half.NumberHidden >= 1) {
            if (!CanAppendCompetitor(half)) {
                LogError(unit, 6017, QStringLiteral("Maximum number of competitors reached."));
                return;
            }
            // UndeleteCompetitor catches its own failures, so an unchanged count is the only sign
            // of one; without this check the loop would never end.
            const int before = half.NumberHidden;
            UndeleteCompetitor(half, half.NumberHidden);
            if (half.NumberHidden == before)
                return;  // it failed and logged why
        }
    }
    LOG_CATCH(unit, 6018)
}

// ---------------------------------------------------------------- questions about the list

bool AnyRunStatus(const SexType& half)
{
    try {
        // Stops at NumberComps, so forerunner times do not count.
        for (int i = 1; i <= half.NumberComps; ++i) {
            const CompetitorType& c = half.Comps[i];
            if (c.Time[1].Status != 0 || c.Time[2].Status != 0 || c.Time[3].Status != 0)
                return true;
        }
    }
    LOG_CATCH(unit, 6019)
    return false;
}

bool AnyWithStatusInRun(const SexType& half, int first, int last, int run, int status)
{
    try {
        // Must come before the loop, since both ValidBefore and the Time index rely on a run of
        // 1..3.
        run = RunOrFirst(run);
        for (int i = first; i <= last; ++i) {
            const CompetitorType& c = half.Comps[i];
            if (ValidBefore(c, run) && c.Time[run].Status == status)
                return true;
        }
    }
    LOG_CATCH(unit, 6021)
    return false;
}

int CountWithStatusInRun(const SexType& half, int first, int last, int run, int status, bool anyEarlier)
{
    int count = 0;
    try {
        run = RunOrFirst(run);
        for (int i = first; i <= last; ++i) {
            const CompetitorType& c = half.Comps[i];
            // Example for run 2: a competitor with the wanted status there but no valid first run
            // is counted only when anyEarlier is set.
            if (c.Time[run].Status == status && (anyEarlier || ValidBefore(c, run)))
                ++count;
        }
    }
    LOG_CATCH(unit, 6022)
    return count;
}

bool AnyClubQuota(const SexType& half, int first, int last)
{
    try {
        // Texts of blanks alone count as no quota.
        for (int i = first; i <= last; ++i)
            if (!TrimText(half.Comps[i].ClubQuota).isEmpty())
                return true;
    }
    LOG_CATCH(unit, 6023)
    return false;
}

bool AnySnowSeed(const SexType& half, int first, int last)
{
    try {
        for (int i = first; i <= last; ++i)
            if (half.Comps[i].SnowSeed)
                return true;
    }
    LOG_CATCH(unit, 6024)
    return false;
}

int CountTeams(const SexType& half)
{
    constexpr int maxTeams = 100;
    QSet<QString> teams;
    try {
        // Reaching the limit ends the scan, so with more teams than that the result is exactly
        // 100.
        for (int i = 1; i <= half.NumberComps && teams.size() < maxTeams; ++i) {
            const QString& team = half.Comps[i].Team;
            if (!team.isEmpty())
                teams.insert(team);
        }
    }
    LOG_CATCH(unit, 6025)
    return static_cast<int>(teams.size());
}

int GetCategoryAdder(const SexType& half)
{
    try {
        const HeaderDataType& header = half.NonComp.Header;
        const FixedArray<int32_t, 4>& adder = half.NonComp.FFactors.CategoryAdder;
        const QChar level = header.RaceLevel;
        // The order decides: a level named here or in the next test takes that adder even if it
        // also counts as a FIS level. The Australian adder applies only when no level matched, and
        // everything else gets 0.
        if (level == QLatin1Char('A') || level == QLatin1Char('K') || level == QLatin1Char('M'))
            return adder[1];
        if (level == QLatin1Char('C'))
            return adder[2];
        if (IsFISLevelRace(header))
            return adder[3];
        if (header.Country.toUpper() == QLatin1String("AUS"))
            return adder[4];
    }
    LOG_CATCH(unit, 6026)
    return 0;
}

QString AgeClassForBirthYear(int yearOfBirth)
{
    try {
        const HeaderDataType& header = CurrentHalf().NonComp.Header;
        const QDate raceDate = DelphiToDate(header.RaceDate);
        // Without a race date there is no age to reckon, so the class stays empty.
        if (!raceDate.isValid())
            return QString();
        int64_t age = int64_t{raceDate.year()} - yearOfBirth;
        // Before July the age is one year lower. Born in 2008 gives 15 for a race in February 2024
        // and 16 for one in December 2024.
        if (raceDate.month() < 7)
            --age;
        if (age < 1 || age > 99)
            return QString();
        // A reference to the shared defaults, not a copy, so the minimum age filled in below stays
        // set for later calls.
        ClassDataType& table = header.Masters ? Defaults().MastersClassData : Defaults().ClassData;
        if (header.Masters) {
            if (table.MastersMinAge == 0)
                table.MastersMinAge = 18;
            if (age < table.MastersMinAge)
                return QString();
        }
        // ClassAge is the upper age of a class and the first fit wins, so the table has to be in
        // rising order. With limits 12, 14 and 16 an age of 13 gets the class of 14. Entries with
        // 0 are passed over, since the age is at least 1.
        for (const ClassItemType& item : table.ClassItem)
            if (item.ClassAge >= age)
                return item.ClassDescription;
    }
    LOG_CATCH(unit, 6027)
    return QString();
}

// ---------------------------------------------------------------- main window

MainWindowViews& MainWindowViewsInUse() { return viewsInUse ? *viewsInUse : silentViews; }

// Only the pointer is kept, so the object must live until another one or nullptr is set.
void SetMainWindowViews(MainWindowViews* views) { viewsInUse = views; }

void RefreshMainWindow(SexType& half)
{
    // Remembered rather than assumed false, so a refresh made during a load does not end the
    // loading state early. The restore stands after the catch and so also runs when the window
    // calls fail.
    const bool previous = LoadingRace();
    try {
        SetLoadingRace(true);
        MainWindowViewsInUse().RefreshCompetitorGrid();
        MainWindowViewsInUse().HeaderToScreen(half.NonComp);
    }
    LOG_CATCH(unit, 6028)
    SetLoadingRace(previous);
}

void ReloadPointsLists()
{
    try {
        MainWindowViewsInUse().LoadPointsLists();
    }
    LOG_CATCH(unit, 6029)
}

// The separator belongs to the prefix, so a missing sport leaves no stray comma in front of the
// race kind.
QString SportPrefix()
{
    try {
        const QString sport = MainWindowViewsInUse().SportItemText();
        if (sport.isEmpty())
            return QString();
        return sport + QStringLiteral(", ");
    }
    LOG_CATCH(unit, 6030)
    return QString();
}

QString CompetitorCountText()
{
    try {
        const SexType& half = CurrentHalf();
        const QString kind = MainWindowViewsInUse().RaceKindItemText();
        QString text = SportPrefix() + kind;
        // Masters races leave out the sex; elsewhere any current sex other than 2 reads as men.
        if (!half.NonComp.Header.Masters) {
            const QString sexTitle = Race().CurrentSex == 2 ? QStringLiteral("WOMEN") : QStringLiteral("MEN");
            text += QStringLiteral(", ") + CapitalizeWords(sexTitle.toLower());
        }
        text += QStringLiteral(" - ") + QString::number(half.NumberComps) + QStringLiteral(" Comps");
        if (half.NumberHidden != 0)
            text += QStringLiteral(" + ") + QString::number(half.NumberHidden) + QStringLiteral(" Hidden");
        return text;
    }
    LOG_CATCH(unit, 6031)
    return QString();
}

void ShowCompetitorCount()
{
    // CompetitorCountText catches its own failures and returns an empty text, which would blank
    // the panel. Asking for the half here first ends the call before the panel is touched.
    try {
        CurrentHalf();  // a race without a current half shows nothing
        const QString text = CompetitorCountText();
        MainWindowViews& views = MainWindowViewsInUse();
        // Comparing first spares the status bar a needless update when this is called often.
        if (views.CompetitorCountPanelText() != text)
            views.SetCompetitorCountPanelText(text);
    }
    LOG_CATCH(unit, 6032)
}

QString EETMenuCaption(int n)
{
    try {
        return CaptionOf(n, CurrentHalf().NonComp.EETData[n]);
    }
    LOG_CATCH(unit, 6033)
    return QString();
}

// Takes the half from the race passed in, whereas EETMenuCaption reads the current half; both
// build the text with CaptionOf. A failure ends the loop and leaves the remaining captions as they
// were.
void UpdateEETMenuCaptions(const RaceType& race)
{
    try {
        const SexType& half = race.Sexes[race.CurrentSex];
        for (int n = 1; n <= 10; ++n)
            MainWindowViewsInUse().SetEETMenuCaption(n, CaptionOf(n, half.NonComp.EETData[n]));
    }
    LOG_CATCH(unit, 6034)
}
