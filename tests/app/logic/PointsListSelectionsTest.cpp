/*
 * Checks how the points list choices move between the selector texts, the lists stored with one
 * half of a race, and the defaults. Kinds describes which entries each kind of race uses, and the
 * first test runs show, store and store again against that table, comparing whole structures so
 * that a write to a wrong entry is caught. The remaining tests cover blank choices, the separate
 * path for the officials list, and when the reload question is asked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/logic/PointsListSelections.h"

namespace {

using ListArray = FixedArray<QString, 5> FFactorsDataType::*;
using Selector = QString PointsListSelectorTexts::*;

// Every entry of every list array differs from every other.
void FillDistinct(FFactorsDataType& f, const QString& tag)
{
    // Each array gets its own name and each entry its index, for example "race-xc-2.TXT", so a
    // value read from the wrong place is recognised by its text. The list entries count from 1.
    const std::pair<ListArray, const char*> arrays[] = {
        {&FFactorsDataType::SeedListUsed, "alpine"},     {&FFactorsDataType::XCSeedListUsed, "xc"},
        {&FFactorsDataType::SBSeedListUsed, "sb"},       {&FFactorsDataType::MastersSeedListUsed, "masters"},
        {&FFactorsDataType::FreeskiSeedListUsed, "freeski"},
    };
    for (const auto& [array, name] : arrays)
        for (int i = 1; i <= 5; ++i)
            (f.*array)[i] = QStringLiteral("%1-%2-%3.TXT").arg(tag, QLatin1String(name)).arg(i);
    f.ParaListUsed = tag + QStringLiteral("-para.csv");
}

// The values are positional and must follow the member order of PointsListSelectorTexts. None of
// them equals a text made by FillDistinct.
PointsListSelectorTexts NewTexts()
{
    return {QStringLiteral("new NM"), QStringLiteral("new NW"), QStringLiteral("new FM"),
            QStringLiteral("new FW"), QStringLiteral("new OF"), QStringLiteral("new PA")};
}

// Ties one stored entry to the selector that shows it. The member pointers let the same loop work
// for every kind of race.
struct Use {
    ListArray Array;  // nullptr: ParaListUsed
    int Entry;
    Selector Text;
};

// The kind function sets the header flags that select the race kind. An entry missing from uses is
// expected to stay untouched.
struct KindCase {
    const char* name;
    std::function<void(HeaderDataType&)> kind;
    std::vector<Use> uses;
};

std::vector<KindCase> Kinds()
{
    using T = PointsListSelectorTexts;
    const ListArray alpine = &FFactorsDataType::SeedListUsed;
    const ListArray xc = &FFactorsDataType::XCSeedListUsed;
    const ListArray sb = &FFactorsDataType::SBSeedListUsed;
    const ListArray masters = &FFactorsDataType::MastersSeedListUsed;
    const ListArray freeski = &FFactorsDataType::FreeskiSeedListUsed;
    // Alpine sets no flag, so it is what a default header means. Masters has no women's entries
    // and freeski has the two FIS entries alone.
    return {
        {"para", [](HeaderDataType& h) { h.ParaEvent = true; }, {{nullptr, 0, &T::Para}}},
        {"alpine",
         [](HeaderDataType&) {},
         {{alpine, 1, &T::NationalMen},
          {alpine, 2, &T::NationalWomen},
          {alpine, 3, &T::FISMen},
          {alpine, 4, &T::FISWomen},
          {alpine, 5, &T::Officials}}},
        {"cross country",
         [](HeaderDataType& h) { h.XC = true; },
         {{xc, 1, &T::NationalMen}, {xc, 2, &T::NationalWomen}, {xc, 3, &T::FISMen}, {xc, 4, &T::FISWomen}}},
        {"snowboard",
         [](HeaderDataType& h) { h.Snowboard = true; },
         {{sb, 1, &T::NationalMen}, {sb, 2, &T::NationalWomen}, {sb, 3, &T::FISMen}, {sb, 4, &T::FISWomen}}},
        {"masters",
         [](HeaderDataType& h) { h.Masters = true; },
         {{masters, 1, &T::NationalMen}, {masters, 3, &T::FISMen}, {masters, 5, &T::Officials}}},
        {"freeski",
         [](HeaderDataType& h) { h.Freestyle = true; },
         {{freeski, 3, &T::FISMen}, {freeski, 4, &T::FISWomen}}},
    };
}

// The tags "race" and "defaults" tell which of the two sources a shown text came from.
struct Halves {
    std::unique_ptr<NonCompType> half = std::make_unique<NonCompType>();
    FFactorsDataType defaults;
    Halves()
    {
        FillDistinct(half->FFactors, QStringLiteral("race"));
        FillDistinct(defaults, QStringLiteral("defaults"));
    }
};

TEST(PointsListSelections, EachKindShowsAndStoresExactlyItsEntries)
{
    for (const KindCase& k : Kinds()) {
        SCOPED_TRACE(k.name);
        Halves h;
        k.kind(h.half->Header);
        // This copy has to be taken before anything is stored, since it is the base for the
        // expected result.
        const FFactorsDataType before = h.half->FFactors;

        // Shown: the used selectors show their entries, the others keep
        // what they showed.
        const PointsListSelectorTexts untouched = NewTexts();
        PointsListSelectorTexts shown = untouched;
        ShowPointsListSelections(*h.half, h.defaults, shown);
        PointsListSelectorTexts expectedShown = untouched;
        for (const Use& u : k.uses) {
            // The alpine officials list is shown from the defaults, not from the half. Masters
            // also uses entry 5 but shows the half's own.
            const bool defaultOfficials = std::string(k.name) == "alpine" && u.Entry == 5;
            const FFactorsDataType& from = defaultOfficials ? h.defaults : before;
            expectedShown.*u.Text = u.Array ? (from.*u.Array)[u.Entry] : from.ParaListUsed;
        }
        EXPECT_EQ(shown, expectedShown);

        // Stored back: every entry the kind does not use stays; the used
        // ones take what was shown.
        StorePointsListChoices(*h.half, shown);
        // For alpine this changes entry 5 even though the user chose nothing: the half held
        // "race-alpine-5.TXT" and now takes the shown "defaults-alpine-5.TXT".
        FFactorsDataType expected = before;
        for (const Use& u : k.uses)
            (u.Array ? (expected.*u.Array)[u.Entry] : expected.ParaListUsed) = shown.*u.Text;
        EXPECT_EQ(h.half->FFactors, expected);

        // New texts reach exactly the used entries.
        StorePointsListChoices(*h.half, NewTexts());
        const PointsListSelectorTexts fresh = NewTexts();
        for (const Use& u : k.uses)
            (u.Array ? (expected.*u.Array)[u.Entry] : expected.ParaListUsed) = fresh.*u.Text;
        EXPECT_EQ(h.half->FFactors, expected);
    }
}

TEST(PointsListSelections, ABlankAlpineNationalMenChoiceIsNotStored)
{
    Halves h;
    PointsListSelectorTexts texts = NewTexts();
    // Spaces count as blank too. The old first entry must survive while the other choices of the
    // same call are still stored, which the check on entry 2 shows.
    for (const char* blank : {"", "   "}) {
        texts.NationalMen = QLatin1String(blank);
        StorePointsListChoices(*h.half, texts);
        EXPECT_EQ(h.half->FFactors.SeedListUsed[1], QStringLiteral("race-alpine-1.TXT"));
        EXPECT_EQ(h.half->FFactors.SeedListUsed[2], QStringLiteral("new NW"));
    }
}

TEST(PointsListSelections, TheOfficialsChoiceGoesToTheHalfAndTheDefaultsOfItsKindOnly)
{
    // Snowboard stores its officials list here at entry 5, although that entry is not among the
    // ones its selectors use in Kinds.
    const struct {
        const char* name;
        std::function<void(HeaderDataType&)> kind;
        ListArray array;  // nullptr: stored nowhere
    } cases[] = {
        {"alpine", [](HeaderDataType&) {}, &FFactorsDataType::SeedListUsed},
        {"masters", [](HeaderDataType& h) { h.Masters = true; }, &FFactorsDataType::MastersSeedListUsed},
        {"snowboard", [](HeaderDataType& h) { h.Snowboard = true; }, &FFactorsDataType::SBSeedListUsed},
        {"cross country", [](HeaderDataType& h) { h.XC = true; }, nullptr},
        {"freeski", [](HeaderDataType& h) { h.Freestyle = true; }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Halves h;
        c.kind(h.half->Header);
        FFactorsDataType expectedHalf = h.half->FFactors;
        FFactorsDataType expectedDefaults = h.defaults;
        if (c.array) {
            (expectedHalf.*c.array)[5] = QStringLiteral("N2O.TXT");
            (expectedDefaults.*c.array)[5] = QStringLiteral("N2O.TXT");
        }
        // The result tells whether the choice was stored. For cross country and freeski it is
        // false, and both structures must stay equal to their copies.
        EXPECT_EQ(StoreOfficialsChoice(*h.half, h.defaults, QStringLiteral("N2O.TXT")), c.array != nullptr);
        EXPECT_EQ(h.half->FFactors, expectedHalf);
        EXPECT_EQ(h.defaults, expectedDefaults);
    }
}

TEST(PointsListSelections, TheReloadQuestionNeedsCompetitorsAndAListForTheCurrentSex)
{
    // Sex 1 looks at the men's list and sex 2 at the women's. Only the exact lower-case "none"
    // counts as no list, so "None" and an empty name still lead to the question.
    const struct {
        int comps;
        int sex;
        const char* men;
        const char* women;
        bool asked;
    } cases[] = {
        {0, 1, "N1M.TXT", "N1W.TXT", false},  {5, 1, "none", "N1W.TXT", false}, {5, 1, "N1M.TXT", "none", true},
        {5, 2, "N1M.TXT", "none", false},     {5, 2, "none", "N1W.TXT", true},  {5, 1, "", "", true},
        {5, 1, "None", "N1W.TXT", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReloadQuestionNeeded(c.comps, c.sex, QLatin1String(c.men), QLatin1String(c.women)), c.asked)
            << c.comps << " " << c.sex << " " << c.men << " " << c.women;
}

}  // namespace
