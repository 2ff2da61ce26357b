/*
 * Checks the rules behind a race header: reading typed measurements, moving between fields,
 * captions, round limits, choice of discipline, and what a header change does to competitors. Many
 * tests run a small table of cases through a function and print the input when one fails. Those on
 * HeaderRulesHalfTest mostly fill one half of the global race through Add and watch functions
 * alter it in place, so there the order of calls matters.
 */
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "app/logic/HeaderRules.h"
#include "core/RaceStore.h"
#include "scoring/ParaClasses.h"
#include "tests/support/GlobalsFixture.h"

namespace {

struct TextCase {
    const char* in;
    const char* out;
};

TEST(HeaderRulesConversions, FeetToMetres)
{
    // A number ending in F, in either case, is feet: 3280 times 0.3048 is 999.744, rounded to
    // 1000. Without the F a whole number passes through, and unreadable text gives "0". Feet that
    // round to nothing give an empty text instead, as 1F does at 0.3048, while 2F at 0.6096 gives
    // "1".
    const TextCase cases[] = {
        {"5000F", "1524"},
        {"5000f", "1524"},
        {"3280F", "1000"},
        {"3281f", "1000"},
        {"F", "0"},
        {"abc", "0"},
        {"12ab", "0"},
        {"1,000", "0"},
        {"", "0"},
        {"100", "100"},
        {"0F", ""},
        {"1F", ""},
        {"2F", "1"},
        {"-3281F", "-1000"},
        // Beyond the 32-bit field: 0, never a value the record cannot take.
        {"99999999999", "0"},
        {"99999999999F", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FeetToMetresText(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(HeaderRulesConversions, RoundingGoesToTheEvenWholeNumber)
{
    // An exact half goes to the even neighbour, so 0.5 falls to 0 but 1.5 rises to 2; 2.51 is past
    // the half and goes up.
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.51), 3);
}

TEST(HeaderRulesConversions, HalfpipeHundredths)
{
    // Two decimals are kept here: 500 times 0.3048 is 152.40. Empty or unreadable text becomes
    // "0.00", yet zero feet gives an empty text.
    const TextCase cases[] = {
        {"500F", "152.40"}, {"500f", "152.40"}, {"150.5", "150.50"}, {"150", "150.00"},
        {"", "0.00"},       {"abc", "0.00"},    {"0F", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HalfpipeHundredthsText(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(HeaderRulesConversions, FahrenheitToCelsius)
{
    // Subtract 32, take five ninths and round: 33F is 0.56 and becomes 1, -4F is -36 times 5/9, or
    // -20.
    const TextCase converted[] = {{"50F", "10"}, {"-4F", "-20"}, {"32f", "0"}, {"33F", "1"}, {"212F", "100"}};
    for (const auto& c : converted) {
        QString out;
        ASSERT_TRUE(FahrenheitToCelsiusText(QString::fromLatin1(c.in), out)) << c.in;
        EXPECT_EQ(out, QString::fromLatin1(c.out)) << c.in;
    }
    // Without both a number and the F the function returns false and must leave the caller's text
    // alone, which the preset word reveals.
    for (const char* kept : {"32", "F", "", "-4", "5"}) {
        QString out = QStringLiteral("untouched");
        EXPECT_FALSE(FahrenheitToCelsiusText(QString::fromLatin1(kept), out)) << kept;
        EXPECT_EQ(out, QStringLiteral("untouched"));
    }
}

TEST(HeaderRulesConversions, WholeNumbersAndVerticalDrop)
{
    EXPECT_EQ(WholeNumberText(QStringLiteral("12")), QStringLiteral("12"));
    EXPECT_EQ(WholeNumberText(QStringLiteral("12x")), QStringLiteral("0"));
    EXPECT_EQ(WholeNumberText(QStringLiteral("99999999999")), QStringLiteral("0"));
    EXPECT_EQ(VerticalDropText(2000, 2000), QString());
    EXPECT_EQ(VerticalDropText(2500, 2000), QStringLiteral("500"));
    // The widest span of two 32-bit values does not fit an int, so a plain int subtraction would
    // overflow here.
    EXPECT_EQ(VerticalDropText(2147483647, -2147483647 - 1), QStringLiteral("4294967295"));
}

TEST(HeaderRulesNavigation, NextEnabledVisibleFieldOrStay)
{
    // 0 plain, 1 disabled, 2 hidden, 3 plain, 4 disabled.
    const std::vector<NavigationField> fields = {
        {true, true}, {false, true}, {true, false}, {true, true}, {false, true}};
    // The search starts after the given index and does not wrap round; the state of the starting
    // field makes no difference, as index 1 shows. -1 means stay, also for an index outside the
    // list.
    EXPECT_EQ(NextFieldIndex(fields, 0), 3);  // disabled and hidden passed over
    EXPECT_EQ(NextFieldIndex(fields, 1), 3);
    EXPECT_EQ(NextFieldIndex(fields, 3), -1);   // only a disabled one after it
    EXPECT_EQ(NextFieldIndex(fields, 4), -1);   // last
    EXPECT_EQ(NextFieldIndex(fields, -1), -1);  // not in this container
    EXPECT_EQ(NextFieldIndex(fields, 5), -1);
}

TEST(HeaderRulesKeys, EnterAlwaysAmpersandOnlyInCanadianRaces)
{
    EXPECT_TRUE(SwallowedFieldKey(QLatin1Char('\r'), false));
    EXPECT_TRUE(SwallowedFieldKey(QLatin1Char('&'), true));
    EXPECT_FALSE(SwallowedFieldKey(QLatin1Char('&'), false));
    EXPECT_FALSE(SwallowedFieldKey(QLatin1Char('a'), true));
}

TEST(HeaderRulesEffects, AbbreviationCaptions)
{
    // The abbreviation feeds the captions, while the second argument bears on whether level item 0
    // is selected: 'U' selects it, 'F' does not.
    const AbbreviationEffects e = AbbreviationEffectsFor(QStringLiteral("ACA"), QLatin1Char('U'));
    EXPECT_EQ(e.Captions.value(QStringLiteral("Label54")), QStringLiteral("ACA Code"));
    EXPECT_EQ(e.Captions.value(QStringLiteral("Label41")), QStringLiteral("ACA"));
    EXPECT_EQ(e.Captions.value(QStringLiteral("Label20")), QStringLiteral("ACA"));
    EXPECT_EQ(e.Captions.value(QStringLiteral("Label15")), QStringLiteral("ACA Number"));
    EXPECT_EQ(e.Captions.value(QStringLiteral("Label121")), QStringLiteral("ACA Number"));
    EXPECT_EQ(e.Captions.value(QStringLiteral("Label55")), QStringLiteral("ACA Penalty to Apply"));
    EXPECT_EQ(e.NumberColumnTitle, QStringLiteral("ACA/FIS#"));
    EXPECT_EQ(e.LevelItem0, QStringLiteral("ACA"));
    EXPECT_TRUE(e.SelectLevelItem0);
    EXPECT_FALSE(AbbreviationEffectsFor(QStringLiteral("ACA"), QLatin1Char('F')).SelectLevelItem0);
}

TEST(HeaderRulesEffects, AdderLevelAndCountryButtons)
{
    EXPECT_TRUE(AdderControlsShown(QStringLiteral("aus")));
    EXPECT_FALSE(AdderControlsShown(QStringLiteral("AUT")));

    // The flag turns true when the two levels differ, and one already true stays so even though
    // they are equal.
    EXPECT_TRUE(ScoredAfterLevelChange(false, QStringLiteral("FIS"), QStringLiteral("USSA")));
    EXPECT_FALSE(ScoredAfterLevelChange(false, QStringLiteral("USSA"), QStringLiteral("USSA")));
    EXPECT_TRUE(ScoredAfterLevelChange(true, QStringLiteral("USSA"), QStringLiteral("USSA")));

    EXPECT_EQ(USSettings().GoverningBody, QStringLiteral("U.S. SKI & SNOWBOARD"));
    EXPECT_EQ(CanadianSettings().GoverningBody, QStringLiteral("ALPINE CANADA ALPIN"));
}

TEST(HeaderRulesRounds, CurrentRoundWithinRounds)
{
    // An expected 0 means that the current round may stay; otherwise the result is the round to
    // set. A leading 3 against 2 gives 2, and an empty current round takes the highest, 3.
    struct Case {
        const char* current;
        const char* rounds;
        int expected;
    } cases[] = {
        {"3 - Quarter-Finals", "2 - Semi-F/Finals only", 2},
        {"2 - Semi-Finals", "3 - Quarter-F/Semi-F/Finals", 0},
        {"1 - Finals", "1 - Finals only", 0},
        {"", "3 - Quarter-F/Semi-F/Finals", 3},
        {"5", "5 - Pre Q/Qual/Q-F/Semis-F/Finals", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CorrectedCurrentRound(QString::fromLatin1(c.current), QString::fromLatin1(c.rounds)), c.expected)
            << c.current << " / " << c.rounds;
}

TEST(HeaderRulesRounds, BestWithinOneToOf)
{
    // A best above the count, below one or not a number is replaced by the count itself: "3" of
    // "2" gives "2", "0" of "3" gives "3".
    struct Case {
        const char* best;
        const char* of;
        const char* expected;
    } cases[] = {{"3", "2", "2"}, {"1", "2", "1"}, {"0", "3", "3"}, {"x", "3", "3"}, {"2", "2", "2"}};
    for (const auto& c : cases)
        EXPECT_EQ(CorrectedBestText(QString::fromLatin1(c.best), QString::fromLatin1(c.of)),
                  QString::fromLatin1(c.expected))
            << c.best << " of " << c.of;
}

TEST(HeaderRulesDisciplines, RefusalAndTheDisciplineSetBack)
{
    EXPECT_TRUE(MastersRefused(2, MastersSport));
    EXPECT_FALSE(MastersRefused(1, MastersSport));
    EXPECT_FALSE(MastersRefused(2, AlpineSport));

    // The flags pile up on one header and none is cleared, so from Freestyle on each step also
    // shows that the newly set flag outranks those before it.
    HeaderDataType h;
    EXPECT_EQ(DisciplineOfHeader(h), AlpineSport);
    h.Masters = true;  // a masters header in the women's half goes back to alpine
    EXPECT_EQ(DisciplineOfHeader(h), AlpineSport);
    h.Freestyle = true;
    EXPECT_EQ(DisciplineOfHeader(h), FreeskiSport);
    h.XC = true;
    EXPECT_EQ(DisciplineOfHeader(h), CrossCountrySport);
    h.Snowboard = true;
    EXPECT_EQ(DisciplineOfHeader(h), SnowboardSport);
}

TEST(HeaderRulesDisciplines, AlpineAndMastersKeepTheEvent)
{
    HeaderDataType alpine;
    HeaderDataType masters;
    masters.Masters = true;
    HeaderDataType snowboard;
    snowboard.Snowboard = true;
    EXPECT_TRUE(DisciplineChangeKeepsEvent(alpine, MastersSport));
    EXPECT_TRUE(DisciplineChangeKeepsEvent(masters, AlpineSport));
    EXPECT_FALSE(DisciplineChangeKeepsEvent(alpine, SnowboardSport));
    EXPECT_FALSE(DisciplineChangeKeepsEvent(snowboard, MastersSport));
    EXPECT_EQ(EventGroupHeightFor(alpine), 178);
    EXPECT_EQ(EventGroupHeightFor(masters), 178);
    EXPECT_EQ(EventGroupHeightFor(snowboard), 110);
}

// Gives each test one half of the global race to fill. Competitors count from 1: NumberComps is
// raised before it serves as index, so Add never writes slot 0.
class HeaderRulesHalfTest : public GlobalsTest {
protected:
    SexType& half = Race().Sexes[1];
    // The bib repeats the slot at the time of adding, which tells who is who after competitors
    // have moved. ParaFactor starts at 1 so that a row left alone can be recognised.
    CompetitorType& Add(const QString& team, const QString& paraClass = QString())
    {
        CompetitorType& c = half.Comps[++half.NumberComps];
        c.Bib = QString::number(half.NumberComps);
        c.Team = team;
        c.ParaClass = paraClass;
        c.ParaFactor = 1;
        return c;
    }
};

TEST_F(HeaderRulesHalfTest, ParaFactorsByRaceTypeWithBlanksIgnored)
{
    Add(QStringLiteral("CAN"), QStringLiteral("LW 2"));
    Add(QStringLiteral("CAN"), QStringLiteral("LW2"));
    Add(QStringLiteral("CAN"), QStringLiteral("XX9"));
    // The expected factors are read from the table itself, so the test checks the choice of row
    // and column, not the values.
    const ParaDataType* lw2 = nullptr;
    for (const ParaDataType& row : ParaClasses())
        if (row.ParaClass == QLatin1String("LW2"))
            lw2 = &row;
    ASSERT_NE(lw2, nullptr);

    // RaceType 1 DH, 2 SL, 3 GS, 4 SG; the table is ordered SL, GS, SG, DH.
    const int column[] = {0, 4, 1, 2, 3};
    // Race type 1 reads factor column 4 and type 2 column 1. The two LW2 entries are counted in
    // the result, XX9 is not.
    for (int raceType = 1; raceType <= 4; ++raceType) {
        EXPECT_EQ(RefreshParaFactors(half, raceType), 2);
        EXPECT_EQ(half.Comps[1].ParaFactor, lw2->Factors[column[raceType]]) << raceType;
        EXPECT_EQ(half.Comps[2].ParaFactor, lw2->Factors[column[raceType]]) << raceType;
        EXPECT_EQ(half.Comps[3].ParaFactor, 1);  // no row: unchanged
    }
    // The 7 is a mark that would be lost if type 5 wrote a factor.
    half.Comps[1].ParaFactor = 7;
    EXPECT_EQ(RefreshParaFactors(half, 5), 0);  // combined has no factor
    EXPECT_EQ(half.Comps[1].ParaFactor, 7);
}

TEST_F(HeaderRulesHalfTest, ParaRefreshOnlyForAUserClickThatChangedTheType)
{
    HeaderDataType h;
    h.ParaEvent = true;
    h.RaceType = 1;
    // This call meets each condition: a user click, not loading, previous type 2 against 1 now,
    // three competitors. The later ones each break a single condition; Masters comes last because
    // it stays set on h.
    EXPECT_TRUE(ParaFactorRefreshDue(true, false, 2, h, 3));
    EXPECT_FALSE(ParaFactorRefreshDue(false, false, 2, h, 3));  // set by code
    EXPECT_FALSE(ParaFactorRefreshDue(true, true, 2, h, 3));    // loading
    EXPECT_FALSE(ParaFactorRefreshDue(true, false, 1, h, 3));   // same type
    EXPECT_FALSE(ParaFactorRefreshDue(true, false, 2, h, 0));   // no competitors
    h.Masters = true;
    EXPECT_FALSE(ParaFactorRefreshDue(true, false, 2, h, 3));  // not alpine
}

TEST_F(HeaderRulesHalfTest, HideNonCanadiansKeepsCanInAnyCase)
{
    // Case is ignored but blanks count, so " CAN" is treated as another team. After hiding, the
    // gaps close: bib 3 moves from slot 3 to slot 2.
    Add(QStringLiteral("can"));
    Add(QStringLiteral("USA"));
    Add(QStringLiteral("CAN"));
    Add(QStringLiteral(" CAN"));
    const HideNonCanadiansResult r = HideNonCanadians(half);
    EXPECT_EQ(r.NonCanadians, 2);
    EXPECT_EQ(r.Hidden, 2);
    ASSERT_EQ(half.NumberComps, 2);
    EXPECT_EQ(half.Comps[1].Bib, QStringLiteral("1"));
    EXPECT_EQ(half.Comps[2].Bib, QStringLiteral("3"));
    ASSERT_EQ(half.NumberHidden, 2);
    EXPECT_EQ(half.HiddenComps[1].Bib, QStringLiteral("4"));  // last first
    EXPECT_EQ(half.HiddenComps[2].Bib, QStringLiteral("2"));
    EXPECT_EQ(HideNonCanadiansMessage(r), NonCanadiansHiddenText());
}

TEST_F(HeaderRulesHalfTest, HideNonCanadiansWithAFullHiddenListSaysSo)
{
    Add(QStringLiteral("USA"));
    Add(QStringLiteral("CAN"));
    // Raising the counter alone is enough to make the list count as full. The USA competitor is
    // then counted as non-Canadian but stays in Comps.
    half.NumberHidden = MaxHiddenCompetitors;
    const HideNonCanadiansResult r = HideNonCanadians(half);
    EXPECT_EQ(r.NonCanadians, 1);
    EXPECT_EQ(r.Hidden, 0);
    EXPECT_EQ(half.NumberComps, 2);
    const QString text = HideNonCanadiansMessage(r);
    EXPECT_NE(text, NonCanadiansHiddenText());
    EXPECT_TRUE(text.startsWith(QStringLiteral("0 of 1 Non-Canadian competitors have been hidden.")))
        << text.toStdString();
}

TEST(HeaderRulesTexts, USCSATextLayout)
{
    const QStringList lines = USCSAEventInfoText().split(QLatin1Char('\r'));
    // Stops the test on a short text, since the indexes up to 3 below would run past the end.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral(" When set to be a USCSA event:"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral(" - There will be additional fields in the Edit Competitor screen for"));
    EXPECT_EQ(lines[3], QStringLiteral("   'USCSA Number' and for 'USCSA Class'. USCSA Class is a mandatory field"));
    EXPECT_TRUE(lines.contains(QStringLiteral("   have a valid USCSA number to set a USCSA Class of \"A\" or \"B\".")));
    // This also shows that no CR follows the last line, as the split would then end in an empty
    // string.
    EXPECT_EQ(lines.back(), QStringLiteral("   USCSA Competitors List"));
}

}  // namespace
