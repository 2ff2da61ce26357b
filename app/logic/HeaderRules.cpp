/*
 * Turns typed header texts into the values a sheet shows and decides what a changed field brings
 * with it, working on plain values and race records. The text conversions share the helpers at the
 * top: a trailing F marks feet, the number is divided, rounded half to even and made 0 when it
 * leaves the 32-bit range. The round, best-of, discipline and caption rules hand back a value for
 * the caller to show, while RefreshParaFactors and HideNonCanadians alter the competitor half they
 * are given. A function with a catch logs the failure under its own number and returns a neutral
 * or partial result.
 */
#include "app/logic/HeaderRules.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/TextHelpers.h"
#include "scoring/ParaClasses.h"

namespace {

const QString unit = QStringLiteral("Main");

bool FitsInt32(int64_t value)
{
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// The 32-bit value a conversion gives; one that does not fit is 0, so the
// field never holds a number its record field cannot take.
int64_t Int32OrZero(double value)
{
    // NaN and the infinities have no whole number, so they become 0 before the rounding.
    if (!std::isfinite(value))
        return 0;
    const int64_t rounded = RoundHalfEven(value);
    // An oversized value is replaced by 0, not held at the limit: 3000000000 gives 0, not
    // 2147483647.
    return FitsInt32(rounded) ? rounded : 0;
}

// The overload for values that are whole already. It keeps them out of double, which cannot hold
// each integer above 2^53 exactly.
int64_t Int32OrZero(int64_t value) { return FitsInt32(value) ? value : 0; }

// "nnnF" / "nnnf" with at least one character before the F: the text before
// it; otherwise false.
bool FeetText(const QString& text, QString& number)
{
    // Upper-casing first lets one test accept both "f" and "F". The size test refuses a lone "F",
    // which has no number before it, and the number handed back comes from the upper-cased text.
    const QString upper = text.toUpper();
    if (upper.size() < 2 || !upper.endsWith(QLatin1Char('F')))
        return false;
    number = upper.left(upper.size() - 1);
    return true;
}

}  // namespace

// ================================================================ conversions

int64_t RoundHalfEven(double value)
{
    // Every double in this range converts; beyond it there is no Int64.
    constexpr double limit = 9223372036854775808.0;
    // nearbyint follows the current rounding mode, which is half to even unless the program
    // changes it: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(value);
    // The upper bound is exclusive because 2^63 itself is one more than an int64_t can hold, while
    // -2^63 still fits. The test is written as a negated "inside" so that NaN, which fails both
    // comparisons, also ends at 0. Casting a value outside the range would be undefined behaviour.
    if (!(r < limit && r >= -limit))
        return 0;
    return static_cast<int64_t>(r);
}

// Feet and plain numbers take different ways out. "1000F" is 1000 / 3.2808399 = 304.8, shown as
// "305"; "1F" is 0.3048, rounds to 0 and so shows an empty text. A plain "0" stays visible as "0".
QString FeetToMetresText(const QString& text)
{
    try {
        QString feet;
        if (FeetText(text, feet)) {
            const double metres = static_cast<double>(StrToInt64Safe(feet)) / FeetPerMetre;
            return IntRightOrBlank(Int32OrZero(metres), 0);
        }
        return IntRight(Int32OrZero(StrToInt64Safe(text.toUpper())), 0);
    }
    LOG_CATCH(unit, 5101)
    return QString();
}

QString HalfpipeHundredthsText(const QString& text)
{
    try {
        QString feet;
        if (FeetText(text, feet)) {
            const double metres = static_cast<double>(StrToHundredths(feet)) / FeetPerMetre;
            return FixedToStrOrBlank(Int32OrZero(metres), 0, 2);
        }
        return FixedToStr(StrToHundredths(text.toUpper()), 0, 2);
    }
    LOG_CATCH(unit, 5102)
    return QString();
}

// The result text is assigned just before true is returned, so after false the caller's celsius is
// as it was. "50F" gives (50 - 32) * 5 / 9 = 10 and "20F" gives -6.67, shown as "-7".
bool FahrenheitToCelsiusText(const QString& text, QString& celsius)
{
    try {
        // This also protects text.back() below, which may not be called on an empty string.
        if (text.size() < 2)
            return false;
        const QChar last = text.back();
        if (last != QLatin1Char('F') && last != QLatin1Char('f'))
            return false;
        const double f = static_cast<double>(StrToInt64Safe(text.left(text.size() - 1)));
        celsius = QString::number(Int32OrZero((f - 32.0) * 5.0 / 9.0));
        return true;
    }
    LOG_CATCH(unit, 5103)
    return false;
}

QString WholeNumberText(const QString& text)
{
    // A failure here ends in "0" and not in an empty text, so the field still shows a number
    // afterwards.
    try {
        return IntRight(Int32OrZero(StrToInt64Safe(text)), 0);
    }
    LOG_CATCH(unit, 5104)
    return QStringLiteral("0");
}

QString VerticalDropText(int32_t startElevation, int32_t finishElevation)
{
    try {
        // One operand is widened before the subtraction, since two 32-bit elevations of opposite
        // sign can differ by more than 32 bits hold. 1200 and 850 give "350"; a finish above the
        // start gives a negative number.
        return IntRightOrBlank(static_cast<int64_t>(startElevation) - finishElevation, 0);
    }
    LOG_CATCH(unit, 5105)
    return QString();
}

// ================================================================ keys and Enter

int NextFieldIndex(const std::vector<NavigationField>& ordered, int current)
{
    // Covers an empty list and a current of -1. Past this point current + 1 is a valid place to
    // start, even if it is already the end of the list.
    if (current < 0 || current >= static_cast<int>(ordered.size()))
        return -1;
    // The search does not wrap to the start. With fields usable, disabled, hidden, usable and
    // current 0 the answer is 3; from 3 it is -1.
    for (int i = current + 1; i < static_cast<int>(ordered.size()); ++i)
        if (ordered[static_cast<size_t>(i)].Enabled && ordered[static_cast<size_t>(i)].Visible)
            return i;
    return -1;
}

bool SwallowedFieldKey(QChar key, bool canadianRace)
{
    if (key == QLatin1Char('\r') || key == QLatin1Char('\n'))
        return true;
    return canadianRace && key == QLatin1Char('&');
}

// ================================================================ field side effects

AbbreviationEffects AbbreviationEffectsFor(const QString& abbreviation, QChar raceLevel)
{
    // Created outside the try so that a failure halfway still returns the captions set up to then.
    AbbreviationEffects e;
    try {
        const QString& a = abbreviation;
        // The keys are the object names of labels, so they must match the window's own names
        // letter for letter; a caption under another name reaches no label.
        e.Captions.insert(QStringLiteral("Label54"), a + QStringLiteral(" Code"));
        e.Captions.insert(QStringLiteral("Label41"), a);
        e.Captions.insert(QStringLiteral("Label20"), a);
        e.Captions.insert(QStringLiteral("Label15"), a + QStringLiteral(" Number"));
        e.Captions.insert(QStringLiteral("Label121"), a + QStringLiteral(" Number"));
        e.Captions.insert(QStringLiteral("Label55"), a + QStringLiteral(" Penalty to Apply"));
        e.NumberColumnTitle = a + QStringLiteral("/FIS#");
        e.LevelItem0 = a;
        // 'U' is the letter of item 0 in the race-level list, the same item whose text LevelItem0
        // replaces.
        e.SelectLevelItem0 = raceLevel == QLatin1Char('U');
    }
    LOG_CATCH(unit, 5107)
    return e;
}

// The case is ignored but blanks are not, so "aus" matches and "AUS " does not.
bool AdderControlsShown(const QString& countryText) { return countryText.toUpper() == QLatin1String("AUS"); }

bool ScoredAfterLevelChange(bool scoredChecked, const QString& levelText, const QString& nationalLevelText)
{
    // The rule can switch the tick on but not off: going back to the national level returns
    // scoredChecked unchanged.
    return scoredChecked || levelText != nationalLevelText;
}

CountrySettings USSettings()
{
    // The values are given in the order of the struct's fields: country, governing body,
    // abbreviation.
    return {QStringLiteral("USA"), QStringLiteral("U.S. SKI & SNOWBOARD"), QStringLiteral("NAT")};
}

CountrySettings CanadianSettings()
{
    return {QStringLiteral("CAN"), QStringLiteral("ALPINE CANADA ALPIN"), QStringLiteral("ACA")};
}

// ================================================================ rounds and best-of

int LeadingNumber(const QString& text)
{
    // One character is read, so "10" counts as 1. The round lists stay below ten, which is what
    // makes this enough for them.
    try {
        return static_cast<int>(StrToInt64Safe(text.left(1)));
    }
    LOG_CATCH(unit, 5109)
    return 0;
}

// The result 0 means that nothing needs correcting. With a current text "3 - Quarter-Finals" and a
// rounds text "2 - Semi-F/Finals only", 3 is beyond 2 and the result is 2. A rounds text without a
// leading digit gives 0 as well.
int CorrectedCurrentRound(const QString& currentRoundText, const QString& roundsText)
{
    const int r = LeadingNumber(currentRoundText);
    const int n = LeadingNumber(roundsText);
    return (r >= 1 && r <= n) ? 0 : n;
}

QString CorrectedBestText(const QString& bestText, const QString& ofText)
{
    try {
        const int64_t of = StrToInt64Safe(ofText);
        QString best = bestText;
        const int64_t b = StrToInt64Safe(best);
        // The "of" text is taken over as it stands, without being formatted again: best "5" of "3"
        // becomes "3", and so does a best of "0".
        if (b < 1 || b > of)
            best = ofText;
        const int64_t now = StrToInt64Safe(best);
        if (now == 0 || now > of)
            best = ofText;
        return best;
    }
    LOG_CATCH(unit, 5110)
    return bestText;
}

// ================================================================ disciplines and events

bool MastersRefused(int currentSex, int discipline) { return currentSex == 2 && discipline == MastersSport; }

// The order of the tests decides for a header with more than one flag set: the earliest match
// wins. Masters is not among the tests, so a header with just that flag gives AlpineSport.
int DisciplineOfHeader(const HeaderDataType& header)
{
    if (header.Snowboard)
        return SnowboardSport;
    if (header.XC)
        return CrossCountrySport;
    if (header.Freestyle)
        return FreeskiSport;
    return AlpineSport;
}

bool DisciplineChangeKeepsEvent(const HeaderDataType& before, int newDiscipline)
{
    try {
        // Alpine and masters share one event list, so an index means the same event in both.
        // Between other disciplines the same index would name a different event.
        return (IsAlpineRace(before) && newDiscipline == MastersSport) ||
               (before.Masters && newDiscipline == AlpineSport);
    }
    LOG_CATCH(unit, 5111)
    return false;
}

int EventGroupHeightFor(const HeaderDataType& header)
{
    try {
        // The alpine and masters list has 13 events, the others at most 7, hence the taller group.
        // HeaderToForm sets the same two heights and has to agree with these.
        return (IsAlpineRace(header) || header.Masters) ? 178 : 110;
    }
    LOG_CATCH(unit, 5112)
    return 110;
}

// ================================================================ para factors

bool ParaFactorRefreshDue(bool eventGroupFocused, bool loadingRace, int raceTypeBefore,
                          const HeaderDataType& headerAfter, int numberComps)
{
    try {
        // The race type is compared with the one from before the click, so clicking the event
        // already chosen refreshes nothing. While a race is being loaded the record changes
        // without a user's choice, which loadingRace keeps out.
        return eventGroupFocused && !loadingRace && headerAfter.RaceType != raceTypeBefore &&
               IsAlpineRace(headerAfter) && headerAfter.ParaEvent && numberComps > 0;
    }
    LOG_CATCH(unit, 5113)
    return false;
}

int RefreshParaFactors(SexType& half, int raceType)
{
    int changed = 0;
    try {
        // Column 0 stands for a race type without factors, and the half is then left untouched.
        const int column = ParaFactorColumn(raceType);
        if (column == 0)
            return 0;
        const ParaClassTable& table = ParaClasses();
        // Limiting the count to MaxCompetitors keeps a damaged NumberComps from running past the
        // array. Competitors are counted from 1.
        const int count = std::min(half.NumberComps, MaxCompetitors);
        for (int i = 1; i <= count; ++i) {
            CompetitorType& c = half.Comps[i];
            const QString wanted = RemoveSpaces(c.ParaClass);
            bool matched = false;
            // The search goes on after a match, so if two rows have the same class the later one
            // supplies the factor. The matched flag still counts the competitor once, and it
            // counts one whose factor already had that value.
            for (const ParaDataType& row : table) {
                if (RemoveSpaces(row.ParaClass) == wanted) {
                    c.ParaFactor = row.Factors[column];
                    matched = true;
                }
            }
            if (matched)
                ++changed;
        }
    }
    LOG_CATCH(unit, 5114)
    return changed;
}

// ================================================================ hiding non-Canadians

HideNonCanadiansResult HideNonCanadians(SexType& half)
{
    HideNonCanadiansResult result;
    try {
        // The walk goes downward so that a deletion at i which closes the gap shifts just the
        // entries already examined; going upward, the next competitor would slip into place i and
        // be passed over.
        for (int i = std::min(half.NumberComps, MaxCompetitors); i >= 1; --i) {
            if (half.Comps[i].Team.toUpper() == QLatin1String("CAN"))
                continue;
            ++result.NonCanadians;
            const int hiddenBefore = half.NumberHidden;
            DeleteCompetitor(half, i);
            // A grown NumberHidden is the sign that the competitor really was moved. The loop
            // continues when it did not grow, so NonCanadians stays complete: five to hide with
            // room for three gives 5 and 3.
            if (half.NumberHidden > hiddenBefore)
                ++result.Hidden;
        }
    }
    LOG_CATCH(unit, 5115)
    return result;
}

QString HideNonCanadiansMessage(const HideNonCanadiansResult& result)
{
    // Also true when there were no non-Canadians at all, since 0 >= 0, so that case gets the usual
    // text.
    if (result.Hidden >= result.NonCanadians)
        return NonCanadiansHiddenText();
    return QStringLiteral(
               "%1 of %2 Non-Canadian competitors have been hidden.\r"
               "The hidden list is full (%3 competitors), so the others\r"
               "are still in the competitor list.")
        .arg(result.Hidden)
        .arg(result.NonCanadians)
        .arg(MaxHiddenCompetitors);
}

// ================================================================ box texts

QString CanadianSettingsInfoText()
{
    return QStringLiteral(
        "You may see buttons with a blue/white question mark and 'CAN'\r"
        "in some areas of the software. Click these for instructions specific\r"
        "to Canadian users");
}

QString USCSAEventInfoText()
{
    // Each point on a new line after " - ", its continuation lines indented.
    const QList<QStringList> points = {
        {QStringLiteral("There will be additional fields in the Edit Competitor screen for"),
         QStringLiteral("'USCSA Number' and for 'USCSA Class'. USCSA Class is a mandatory field"),
         QStringLiteral("for sending the results to USCSA and must be set to one of the drop"),
         QStringLiteral("down choices of  'A',  'B', 'Individual' or 'Unscored/Guest'.")},
        {QStringLiteral("There is an option to download the USCSA Competitor List on the "),
         QStringLiteral("Factors/Lists tab. All entries must be validated to this list which"),
         QStringLiteral("is done automatically when competitors are entered. Competitors must"),
         QStringLiteral("have a valid USCSA number to set a USCSA Class of \"A\" or \"B\".")},
        {QStringLiteral("There will be an additional field in 'Block Edit' to set the USCSA Class.")},
        {QStringLiteral("There will be an additional report in the report menu: 'USCSA Team Scoring'"),
         QStringLiteral("which calculates the ghost time, assigns points and ranks the teams.")},
        {QStringLiteral("A button will be available on the Competitors Tab to send Race"),
         QStringLiteral("Results to USCSA. Before doing this the data is verified to meet"),
         QStringLiteral("Class rules listed above.")},
        {QStringLiteral("Two additional options will be visible below on this screen to allow"),
         QStringLiteral("USCSA information be displayed on the Competitors tab.")},
        {QStringLiteral("There will be options on the top right of the Factors/Lists tab to download"),
         QStringLiteral("USCSA Competitors List")},
    };
    // This line ends in CR and the loop puts another CR before each line, which leaves an empty
    // line under the heading and no CR at the very end.
    QString text = QStringLiteral(" When set to be a USCSA event:\r");
    for (const QStringList& point : points) {
        for (int i = 0; i < point.size(); ++i)
            text += QLatin1Char('\r') + (i == 0 ? QStringLiteral(" - ") : QStringLiteral("   ")) + point[i];
    }
    return text;
}

QString MastersForWomenText()
{
    return QStringLiteral(
        "Sorry, before selecting Masters you \rmust first change sex to Male.\r\r"
        "Masters allows you to have both sexes\rin the same 'race' and to keep consistency\r"
        "they're always kept in the Male data section.");
}

QString ParaFactorsUpdatedText() { return QStringLiteral("Para Factors for all competitors have been updated."); }

QString SSAAdderInfoText()
{
    // The condition told here is the one AdderControlsShown tests; a change to one needs the
    // other.
    return QStringLiteral(
        "This is only available for races listed with a country code of AUS. \r"
        "If this is a value other than 0 it will be added to the penalty calculation.");
}

QString HideHelpText()
{
    return QStringLiteral(
        "Hide and Expose\r\rThe Hide option removes a competitor or a block of competitors,\r"
        "with the ability to bring them back using the Expose option.\r"
        "Once a competitor is hidden, they don't exist as far as the\r"
        "rest of the software is concerned.\r"
        "The Expose option will add all hidden competitors to end the\r"
        "of the competitor list.");
}

QString HideTimesInfoText()
{
    return QStringLiteral(
        "Quorvane Display Options:\r\r"
        "Depending on your selection, times and rankings may be hidden.\r"
        "Competitor names and bib numbers will always be displayed.\r\r"
        "You can change this option at any time - no need to unregister\r"
        "or re-register. Changes take effect immediately.\r\r"
        "All times and rankings will automatically become visible the\r"
        "day after the race date.");
}

QString CanHideHelpText()
{
    // Describes what HideNonCanadians does, including that it goes by the Team field and the exact
    // code CAN.
    return QStringLiteral(
        "Hide Non-Canadians\r\r"
        "This option will use the 'Hide' feature from the competitor screen\r"
        "to hide all competitors whose Team/Area/Nation is not listed as CAN.\r"
        " This option was created to deal with the following request:\r\r"
        "\"We would like non-Canadian racers to be able to race with us,\r"
        "but not be included in the results sent to the points system.\"\r\r"
        "To bring the competitors back into the list once finished use the\r"
        "'Expose' option from the Competitors screen.");
}

QString NonCanadiansHiddenText()
{
    return QStringLiteral(
        "All Non-Canadian competitors have been hidden.\r"
        "All features of the software will now act as though those\r"
        "competitors don't exist.\r"
        "To bring them back use the 'Expose' option from the\r"
        "Competitor Screen");
}

QString NoCompetitorsToTimeText() { return QStringLiteral("Sorry, can't time a race without any competitors"); }

QString AlreadyTimingText() { return QStringLiteral("Already Timing!"); }
