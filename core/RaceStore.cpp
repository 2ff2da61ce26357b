/*
 * Holds the one race and a scratch half, and decides which slots competitors and forerunners may
 * take. CurrentHalf answers with the working copy while a scope has set one, otherwise with the
 * half in the store. The slot functions all build on LowestForerunnerSlot, so the rule has a
 * single source.
 */
#include "core/RaceStore.h"

#include <algorithm>
#include <memory>

#include "core/ErrorLog.h"
#include "core/RunRecords.h"

namespace {
std::unique_ptr<RaceType>& racePtr()
{
    // Built on the first call, so code running during static initialisation can use it too.
    static std::unique_ptr<RaceType> race = std::make_unique<RaceType>();
    return race;
}
std::unique_ptr<SexType>& savedHalfPtr()
{
    static std::unique_ptr<SexType> half = std::make_unique<SexType>();
    return half;
}
}  // namespace

RaceType& Race() { return *racePtr(); }

SexType& SavedRaceHalf() { return *savedHalfPtr(); }

namespace {
// The working copy CurrentHalf() answers with, while a scope holds one.
SexType* workingHalf = nullptr;
}  // namespace

// While a working copy is set, CurrentSex is not read.
SexType& CurrentHalf() { return workingHalf ? *workingHalf : Race().Sexes[Race().CurrentSex]; }

// Only the address is kept, so the copy must outlive the scope.
WorkingHalfScope::WorkingHalfScope(SexType& copy) : previous_(workingHalf) { workingHalf = &copy; }

WorkingHalfScope::~WorkingHalfScope() { workingHalf = previous_; }

void ClearSex(SexType& half)
{
    try {
        for (auto& c : half.Comps)
            ClearCompetitor(c);
        for (auto& c : half.HiddenComps)
            ClearCompetitor(c);
        half.NonComp = NonCompType{};
        half.NumberComps = 0;
        half.NumberHidden = 0;
    } catch (const std::exception& e) {
        LogError("DORODaz", 101, ExceptionClassName(e), &e);
    }
}

void ResetRaceStore()
{
    ClearSex(Race().Sexes[1]);
    ClearSex(Race().Sexes[2]);
    Race().CurrentSex = 0;
    Race().ReportGraphics = ReportGraphicsType{};
    ClearSex(SavedRaceHalf());
}

int LowestForerunnerSlot(const SexType& half)
{
    int lowest = MaxCompetitors + 1;
    // Walks down from the top and stops at the first empty bib or regular competitor. With 100
    // competitors and bibs in 500 and 499 only, the result is 499, so CompetitorCapacity gives 498
    // and NextForerunnerSlot 498.
    for (int s = MaxCompetitors; s >= FirstForerunnerSlot; --s) {
        if (s <= half.NumberComps || half.Comps[s].Bib.isEmpty())
            break;
        lowest = s;
    }
    return lowest;
}

int CompetitorCapacity(const SexType& half) { return std::min(MaxCompetitors, LowestForerunnerSlot(half) - 1); }

int PromptedCompetitorCapacity(const SexType& half)
{
    return std::min(MaxPromptedCompetitors, CompetitorCapacity(half));
}

bool CanAppendCompetitor(const SexType& half) { return half.NumberComps < CompetitorCapacity(half); }

int NextForerunnerSlot(const SexType& half)
{
    const int s = LowestForerunnerSlot(half) - 1;
    if (s < FirstForerunnerSlot || s <= half.NumberComps)
        return 0;
    return s;
}
