#pragma once
// Finding competitors by bib or member number, the place of every bib the
// timing screens produce (a known competitor, a forerunner or a competitor
// created on the spot), the small operations that keep a half's competitor
// list (hiding and restoring, swapping, numbering starts, stamping changes),
// the questions reports ask of the list, and the refresh of the main window's
// view of a half.
//
// Competitor indexes are 1-based slots of SexType::Comps. Slots 451..500 also
// hold forerunner entries (filled from 500 downward, never counted in
// NumberComps); core/RaceStore.h decides how competitors and forerunners share
// them. No routine raises: failures are logged (unit "DORODaz") and the
// routine ends with what it had done.

#include <QString>

#include "core/RaceRecords.h"

// ---------------------------------------------------------------- lookups
// A false result always leaves the index 0.

// The first of slots 1..NumberComps whose Bib equals the bib, both
// upper-cased. Failing that, a forerunner code is mapped to its stored code
// and looked for in the forerunner block, from 500 downward, stopping at the
// first empty slot. False for an empty bib.
bool FindCompetitorByBib(const SexType& half, const QString& bib, int& index);
// The first of slots 1..NumberComps with that member number, both
// upper-cased; false for an empty number.
bool FindCompetitorByUSSANumber(const SexType& half, const QString& number, int& index);
bool FindCompetitorByFISNumber(const SexType& half, const QString& number, int& index);
// The bib in the current half, then in the other one; sex is the half where
// it was found (1 men, 2 women), 0 when not found.
bool FindBibInEitherSex(const RaceType& race, const QString& bib, int& index, int& sex);

// While the single-course timing screen shows run 2 or run 3 (and the
// three-run screen does not show), the forerunner codes FA..FE stand for
// FM..FQ (run 2) and FR..FV (run 3), so each run's forerunners are entries of
// their own. Any other code, or any code at any other time, is unchanged.
QString ForerunnerStoredCode(const SexType& half, const QString& shownCode);
QString ForerunnerDisplayCode(const SexType& half, const QString& storedCode);

// The slot of a bib for timing: a known competitor; for a forerunner code a
// fresh entry under the forerunner block, named from run data for FA..FJ;
// otherwise, after a beep and a Yes to "<bib>\r\rBib not found, create ?", a
// new competitor appended to the list. slot is 0 when there is no competitor
// (declined, no room, empty bib); nothing already held is ever overwritten.
void ResolveRunSlot(SexType& half, const QString& bib, int& slot, int runNumber);

// ---------------------------------------------------------------- list maintenance

// Exchanges the whole records of slots i and j of the current half.
void SwapCompetitors(int i, int j);
// Numbers slots first..last consecutively from start, skipping every number
// that another competitor of the list already holds.
void AssignStartNumbers(SexType& half, int first, int last, int start);
// Stamps each of slots first..last changed.
void MarkCompetitorsChanged(SexType& half, int first, int last);
// Moves slot n (1..NumberComps) to the end of the hidden list and tells the
// companion program ("DeleteComp" + CompID). Nothing happens when 500 are
// hidden already.
void DeleteCompetitor(SexType& half, int n);
// Takes slot n (1..NumberComps) out of the list for good: tells the companion
// program ("DeleteComp" + CompID), closes the gap and clears the freed last
// slot. A slot outside the list raises ERangeError.
void RemoveCompetitorSlot(SexType& half, int n);
// Appends hidden entry k (1..NumberHidden) to the competitor list with a new
// CompID, stamped changed. Nothing happens when the list is full (the
// forerunner block counts as full).
void UndeleteCompetitor(SexType& half, int k);
// Restores hidden competitors, the most recently hidden first, while they fit.
void UndeleteAllCompetitors(SexType& half);

// ---------------------------------------------------------------- questions about the list

// Some competitor has a status other than 0 in run 1, 2 or 3.
bool AnyRunStatus(const SexType& half);
// Some competitor of slots first..last has a valid time in every run before
// the run and the status in it (a run outside 1..3 counts as 1).
bool AnyWithStatusInRun(const SexType& half, int first, int last, int run, int status);
// The number of competitors of slots first..last with the status in the run;
// unless anyEarlier, only those with a valid time in every earlier run.
int CountWithStatusInRun(const SexType& half, int first, int last, int run, int status, bool anyEarlier);
bool AnyClubQuota(const SexType& half, int first, int last);
bool AnySnowSeed(const SexType& half, int first, int last);
// Distinct non-empty Team texts (exact, case included), at most 100.
int CountTeams(const SexType& half);
// The category adder of the half's F-factors by the race level.
int GetCategoryAdder(const SexType& half);
// The age class (current half's race date and masters table) of a year of
// birth; empty when the age is not 1..99 or no class fits.
QString AgeClassForBirthYear(int yearOfBirth);

// ---------------------------------------------------------------- main window

// What the race library needs of the main window. The main window installs
// its own; without one every call does nothing and every text is empty.
class MainWindowViews {
public:
    virtual ~MainWindowViews() = default;
    // Refill the competitor grid from the current half.
    virtual void RefreshCompetitorGrid() {}
    // Show the half's header, officials and settings in the set-up sheets;
    // the sheets bring a few out-of-range values of the block back in range.
    virtual void HeaderToScreen(NonCompType& nonComp) { (void)nonComp; }
    // Load the national and the FIS points lists of the current half.
    virtual void LoadPointsLists() {}
    // Text of the chosen sport item / race-kind item; empty when none.
    virtual QString SportItemText() const { return QString(); }
    virtual QString RaceKindItemText() const { return QString(); }
    // Status-bar panel 1 (the second panel).
    virtual QString CompetitorCountPanelText() const { return QString(); }
    virtual void SetCompetitorCountPanelText(const QString& text) { (void)text; }
    // Caption of EET menu item n (1..10).
    virtual void SetEETMenuCaption(int n, const QString& caption)
    {
        (void)n;
        (void)caption;
    }
};

// The views in use; nullptr goes back to the silent default. Not owned.
MainWindowViews& MainWindowViewsInUse();
void SetMainWindowViews(MainWindowViews* views);

// Fills the competitor grid and the set-up sheets from the half, with
// LoadingRace set meanwhile (its previous value restored after).
void RefreshMainWindow(SexType& half);
// Loads the current half's national and FIS points lists again.
void ReloadPointsLists();
// The competitor count of the current half in the status bar, e.g.
// "Alpine, Giant Slalom, Women - 37 Comps + 2 Hidden"; set only when it
// differs from what the panel shows.
void ShowCompetitorCount();
QString CompetitorCountText();
// The chosen sport item followed by ", "; empty when none is chosen.
QString SportPrefix();
// "EET n: " and what EET record n of the current half holds.
QString EETMenuCaption(int n);
// The ten EET menu captions from the current half.
void UpdateEETMenuCaptions(const RaceType& race);
