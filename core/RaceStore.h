#pragma once
// The race store: the one race of the program, the scratch half, the
// clearing of a half and the slot rule shared by every routine that adds a
// competitor or a forerunner to a half.

#include "core/RaceRecords.h"

// The race of the program (on the heap: it is several megabytes).
RaceType& Race();

// Scratch copy of the current half, taken and given back by the reports that
// change the half for a while.
SexType& SavedRaceHalf();

// The half that Race().CurrentSex selects. Throws ERangeError when the current
// sex is neither 1 nor 2. While a WorkingHalfScope lives, its working copy.
SexType& CurrentHalf();

// Points CurrentHalf() at a working copy of a half for one synchronous call,
// so a report can change the half it reads (other runs' times, the number of
// runs) while the race store, which saves, backups and the timing screens
// use, stays exactly as it was. Scopes nest; the previous half comes back on
// every path.
class WorkingHalfScope {
public:
    explicit WorkingHalfScope(SexType& copy);
    ~WorkingHalfScope();
    WorkingHalfScope(const WorkingHalfScope&) = delete;
    WorkingHalfScope& operator=(const WorkingHalfScope&) = delete;

private:
    SexType* previous_;
};

// Empties one half: every competitor and hidden competitor cleared, then the
// whole half (non-competitor data included) set to zero. Failures are logged
// and the clearing stops there.
void ClearSex(SexType& half);

// Resets the whole store to zero (start of the program, test fixtures).
void ResetRaceStore();

// ---------------------------------------------------------------- slot rule
// Forerunners live above the competitors, in slots 451..500, filled from 500
// downward without gaps. Regular competitors fill slots 1..NumberComps. The two
// never meet: a half holds regular competitors only below the lowest slot a
// forerunner occupies, and a forerunner never takes a slot at or below
// NumberComps.

// Lowest slot of the forerunner block (the unbroken run of slots from 500
// downward that hold a bib and lie above NumberComps); 501 when there is none.
int LowestForerunnerSlot(const SexType& half);

// How many regular competitors the half can hold now: 500, or one less than
// the lowest forerunner slot.
int CompetitorCapacity(const SexType& half);

// How many competitors a bib prompt may create: at most 450, and never into
// the forerunner block.
int PromptedCompetitorCapacity(const SexType& half);

// True when one more regular competitor fits (NumberComps < capacity).
bool CanAppendCompetitor(const SexType& half);

// The slot a new forerunner takes: the slot under the forerunner block when
// that is at least 451 and above NumberComps; 0 when none is free.
int NextForerunnerSlot(const SexType& half);
