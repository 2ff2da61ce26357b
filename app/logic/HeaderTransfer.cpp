/*
 * Carries a race's header record to an in-memory model of the set-up sheets and back. A table of
 * bindings ties a control name to a conversion and to a function that finds the field in a record;
 * ShowGroup and ReadGroup run the rows of one group in table order. HeaderToForm and FormToHeader
 * call the groups in a fixed order and treat by hand whatever depends on several values, such as
 * the event, the rounds and the shared combos. The model's setters also append to a list of
 * writes, so the order of calls is part of the result.
 */
#include "app/logic/HeaderTransfer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/DelphiDateTime.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/TextHelpers.h"
#include "scoring/Heats.h"

namespace {

// The unit name under which this code's failures are logged; the number beside it tells the places
// apart.
const char* const unit = "DORODaz";

QStringList Numbers(int from, int to)
{
    // Both ends are included, and a from beyond to gives an empty list.
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

// An index from a 64-bit computation, kept within what an item index can be.
int ClampIndex(int64_t index)
{
    // -1 means that nothing is chosen. The upper limit exists to make the cast safe; SetIndex then
    // fits the value to the real list, so 100000 becomes the last item of a radio group and no
    // selection in a combo.
    if (index < -1)
        return -1;
    if (index > 100000)
        return 100000;
    return static_cast<int>(index);
}

// A whole number read from a sheet goes into a 32-bit field.
int32_t FieldValue(int64_t value)
{
    // Throwing instead of cutting the number off lets the readers skip the assignment, so the
    // record keeps its earlier value. 3000000000 typed into a sheet is logged and not stored as
    // some negative number.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw ERangeError("Range check error");
    return static_cast<int32_t>(value);
}

// The way from a typed number to a record field. Callers evaluate it before they assign and catch
// what it throws.
int32_t NumberOf(const QString& text) { return FieldValue(StrToInt64Safe(text)); }

// The number formed by the first character of a text ("3 - Quarter-F" 3).
int32_t LeadingNumber(const QString& text) { return NumberOf(text.left(1)); }

QString DropText(int32_t high, int32_t low)
{
    // Both elevations are widened first so that the difference cannot overflow, and a drop of 0
    // shows as an empty label.
    return IntRightOrBlank(static_cast<int64_t>(high) - static_cast<int64_t>(low), 0);
}

// The item of a combo whose text equals the combo's text, among the
// combo's own items (the level combo's first item follows the governing
// body's abbreviation) or, without items, the design items.
int MatchingItem(const HeaderFormModel& form, const QString& name, const QStringList& designItems)
{
    // The live items come first because item 0 of the level combo may have been renamed; looking
    // in the design list would then miss it. The comparison is exact, and -1 means the text is not
    // an item, on which the caller leaves the field alone.
    QStringList items = form.Items(name);
    if (items.isEmpty())
        items = designItems;
    return static_cast<int>(items.indexOf(form.Text(name)));
}

// Delphi's general float text for the log lines.
QString FloatText(double value) { return QString::number(value, 'g', 15); }

}  // namespace

// ================================================================ item lists

QStringList DisciplineItems()
{
    // The position is the meaning: the sport constants are used directly as indexes into this
    // list, so a new discipline cannot be put in between without changing them.
    return {QStringLiteral("Alpine"), QStringLiteral("Snowboard"), QStringLiteral("Cross Country"),
            QStringLiteral("Masters Alpine"), QStringLiteral("Freeski")};
}

QStringList EventItemsFor(int discipline)
{
    // The position of an event is what the event functions below translate into race type and
    // runs, so the order here and the numbers there belong together. Alpine, masters and the
    // design-time call with -1 share the default list.
    switch (discipline) {
    case SnowboardSport:
        return {QStringLiteral("Slalom"),    QStringLiteral("Giant Slalom"),   QStringLiteral("Super-G"),
                QStringLiteral("HalfPipe"),  QStringLiteral("Snowboardcross"), QStringLiteral("PGS \\ PSL"),
                QStringLiteral("Slopestyle")};
    case CrossCountrySport:
        return {QStringLiteral("Individual Start"), QStringLiteral("Mass/Wave Start"), QStringLiteral("2 Day Pursuit"),
                QStringLiteral("Sprint (not completed)")};
    case FreeskiSport:
        return {QStringLiteral("HalfPipe"), QStringLiteral("Ski Cross"), QStringLiteral("Slopestyle"),
                QStringLiteral("Big Air")};
    default:
        return {QStringLiteral("Downhill"),           QStringLiteral("Slalom"),
                QStringLiteral("Giant Slalom"),       QStringLiteral("Super-G"),
                QStringLiteral("2 Run Downhill"),     QStringLiteral("1 Run Giant Slalom"),
                QStringLiteral("1 Run Slalom"),       QStringLiteral("Alpine Combined"),
                QStringLiteral("1 Run Kinder Kombi"), QStringLiteral("2 Run Kinder Kombi"),
                QStringLiteral("PGS \\ PSL"),         QStringLiteral("2 Run Super-G"),
                QStringLiteral("3 Run Slalom")};
    }
}

namespace {
// One letter for each entry of RaceLevelItems, in the same order. The array has a closing zero
// after the 14 letters, which the loops and bounds below leave out.
const char RaceLevelLetters[] = "UFACWNEJTKLMQS";
}

QStringList RaceLevelItems()
{
    return {QStringLiteral("USSA"),      QStringLiteral("FIS"),
            QStringLiteral("Nor Am"),    QStringLiteral("National Champs."),
            QStringLiteral("World Cup"), QStringLiteral("UNI"),
            QStringLiteral("ENL"),       QStringLiteral("NJR"),
            QStringLiteral("TRA"),       QStringLiteral("WJC"),
            QStringLiteral("NJC"),       QStringLiteral("ECOM"),
            QStringLiteral("FQUA"),      QStringLiteral("SAC")};
}

QChar RaceLevelLetter(int index)
{
    // An index of -1, no level chosen, gives a null character instead of reading outside the
    // letters.
    if (index < 0 || index >= 14)
        return QChar();
    return QLatin1Char(RaceLevelLetters[index]);
}

int RaceLevelIndex(QChar letter)
{
    // Stopping at 14 matters: one step further a null letter would match the closing zero and pass
    // for a level.
    for (int i = 0; i < 14; ++i)
        if (letter == QLatin1Char(RaceLevelLetters[i]))
            return i;
    return -1;
}

QStringList SnowboardLevelItems()
{
    // The record counts these levels from 1, so item 0 is level 1; both transfer directions add or
    // take off that one.
    return {QStringLiteral("Level 1   1000-500"), QStringLiteral("Level 2   500-50"),
            QStringLiteral("Level 3   360-50"), QStringLiteral("Level 4   260-50")};
}

QStringList DesignRoundItems() { return Numbers(1, 5); }

QStringList JudgedRoundItems()
{
    // The digit in front is data: LeadingNumber reads the number of rounds from it, and it equals
    // the item's position plus one. A new text has to keep both true.
    return {QStringLiteral("1 - Finals only"), QStringLiteral("2 - Semi-F/Finals only"),
            QStringLiteral("3 - Quarter-F/Semi-F/Finals")};
}

QStringList CrossRoundItems()
{
    // Extends the judged list, so the first three entries are the same in both and rounds 1 to 3
    // keep their positions.
    return JudgedRoundItems() << QStringLiteral("4 - Qual/Quarter-F/Semi-F/Finals")
                              << QStringLiteral("5 - Pre Q/Qual/Q-F/Semis-F/Finals");
}

QStringList CurrentRoundItems()
{
    return {QStringLiteral("1 - Finals"), QStringLiteral("2 - Semi-Finals"), QStringLiteral("3 - Quarter-Finals")};
}

QStringList JudgeCountItems() { return Numbers(3, 6); }
QStringList HeatSizeItems() { return Numbers(2, 10); }
QStringList BestItems() { return Numbers(1, 3); }
QStringList BestOfItems() { return Numbers(1, 3); }

// Offers the proper divisors of the heat size in rising order. For 6 the pairs are 1 with 6 and 2
// with 3, which gives 1, 2, 3; for 4 it gives 1, 2. A size below 2 has none and gives an empty
// list.
QStringList AdvanceItems(int64_t heatSize)
{
    QStringList out;
    try {
        if (heatSize < 2)
            return out;
        // Divisors in pairs up to the square root, so that a huge heat size
        // from a damaged file costs no time.
        std::vector<int64_t> low, high;
        // d * d is computed in 64 bits. The largest 32-bit heat size needs about 46000 turns of
        // this loop.
        for (int64_t d = 1; d * d <= heatSize; ++d) {
            if (heatSize % d != 0)
                continue;
            low.push_back(d);
            // For a square number the root is its own partner and must be listed once: 9 puts 3
            // into low alone.
            if (d != heatSize / d)
                high.push_back(heatSize / d);
        }
        for (int64_t d : low)
            out << QString::number(d);
        // The partners were collected from the largest down, so they are walked backwards to
        // continue the rising order. The heat size itself, partner of 1, is left out.
        for (auto it = high.rbegin(); it != high.rend(); ++it)
            if (*it < heatSize)
                out << QString::number(*it);
    }
    LOG_CATCH(unit, 12301)
    return out;
}

// With NoneText in front, an item's position equals the count it stands for, so a count can be
// shown by index: 0 intervals is item 0, 3 intervals is item 3.
QStringList IntervalCountItems() { return QStringList{NoneText} + Numbers(1, 6); }
QStringList SpeedTrapCountItems() { return QStringList{NoneText} + Numbers(1, 3); }
QStringList DistanceUnitItems() { return {QStringLiteral("Feet"), QStringLiteral("Meters")}; }
QStringList SpeedUnitItems() { return {QStringLiteral("Miles per hour"), QStringLiteral("KM per hour")}; }

QStringList HideTimesItems()
{
    // The record stores the position of the chosen entry, so changing the order would change the
    // meaning of races already saved.
    return {QStringLiteral("Display All Results"), QStringLiteral("Display only 1st run results"),
            QStringLiteral("Don't display any results")};
}

QStringList ClassicOrFreeItems() { return {QStringLiteral("Classic"), QStringLiteral("Freestyle")}; }

QStringList PGSQualifyingItems()
{
    return {QStringLiteral("One Run"), QStringLiteral("Two Run, Single or Dual,  Combined")};
}

QStringList PGSNumQualifyItems() { return {QStringLiteral("8"), QStringLiteral("16"), QStringLiteral("32")}; }
QStringList PGSPSLItems() { return {QStringLiteral("PGS"), QStringLiteral("PSL")}; }

QStringList FISLiveRadioItems()
{
    return {QStringLiteral("I have registered the race (fill in your password)"),
            QStringLiteral("Harrowmeade has registered the race")};
}

QStringList CombinedEventItems()
{
    return {QStringLiteral("Downhill"), QStringLiteral("Slalom"), QStringLiteral("Giant Slalom"),
            QStringLiteral("Super-G")};
}

// ================================================================ events

const std::vector<AlpineEventRow>& AlpineEventTable()
{
    // A row gives the list index, the race type, the number of runs and whether the race type
    // alone is enough. AlpineEventShown takes the first match, so the rows that also demand a
    // number of runs stand before the general row of the same type. If {3, 4, 1, true} came before
    // {11, 4, 2, false}, a two-run Super-G would show as the one-run event.
    static const std::vector<AlpineEventRow> rows = {
        {4, 1, 2, false}, {5, 3, 1, false}, {6, 2, 1, false},  {7, 5, 1, true},   {8, 6, 1, false},
        {9, 6, 2, false}, {10, 7, 2, true}, {11, 4, 2, false}, {12, 2, 3, false}, {0, 1, 1, true},
        {1, 2, 2, true},  {2, 3, 2, true},  {3, 4, 1, true},
    };
    return rows;
}

// Race type 2 with 3 runs matches index 12, with 1 run index 6, and with 2 runs falls through to
// the general row, index 1. The race type is passed by reference because an unknown one is
// repaired here.
int AlpineEventShown(int32_t& raceType, int32_t numRuns)
{
    for (const AlpineEventRow& row : AlpineEventTable())
        if (row.RaceType == raceType && (row.RaceTypeOnly || row.NumRuns == numRuns))
            return row.Index;
    // Types 1 to 5 each have a general row, so what arrives here is something else, for instance
    // type 6 with 3 runs. It becomes type 2, slalom, at index 1.
    if (raceType < 1 || raceType > 5)
        raceType = 2;
    return raceType - 1;
}

// The reverse lookup. An index not in the table, such as -1 for no event, returns false and leaves
// both outputs as they were.
bool AlpineEventFields(int index, int32_t& raceType, int32_t& numRuns)
{
    for (const AlpineEventRow& row : AlpineEventTable())
        if (row.Index == index) {
            raceType = row.RaceType;
            numRuns = row.NumRuns;
            return true;
        }
    return false;
}

void SnowboardEventFields(int index, bool oneRunQualifying, bool bestOfTwo, int32_t& raceType, int32_t& numRuns)
{
    // The race type is the list position plus one for each snowboard event.
    raceType = index + 1;
    // This sets the usual count, one run for Super-G and snowboardcross and two for the rest; the
    // two tests after it overrule it for the events where an option decides. Snowboardcross, index
    // 4, thus ends with two runs when best of two is ticked, and index 5 with one when the
    // qualifying has one run.
    numRuns = (index == 2 || index == 4) ? 1 : 2;
    if (index == 5)
        numRuns = oneRunQualifying ? 1 : 2;
    if (index == 4)
        numRuns = bestOfTwo ? 2 : 1;
}

void CrossCountryEventFields(int index, int32_t& xcRaceType, int32_t& numRuns)
{
    // The first two events, individual and mass start, have one run; the pursuit and the sprint
    // have two.
    numRuns = index < 2 ? 1 : 2;
    xcRaceType = index + 1;
}

// numRuns is read as well as written. Ski cross, index 1, sets it from the best-of-two option; the
// other events keep the count the race already had and merely lower it to 2, so a race with one
// run stays at one.
void FreeskiEventFields(int index, bool bestOfTwo, int32_t& raceType, int32_t& numRuns)
{
    raceType = index + 1;
    if (index == 1)
        numRuns = bestOfTwo ? 2 : 1;
    else if (numRuns > 2)
        numRuns = 2;
}

int FreeskiEventShown(const HeaderDataType& header)
{
    // RaceType is shared with the other disciplines, so its number says nothing about a freeski
    // event unless the flag is set.
    if (!header.Freestyle)
        return -1;
    switch (header.RaceType) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    default: return -1;
    }
}

ShownEventKind ShownEventKindOf(const HeaderDataType& h, int eventIndex)
{
    // The two disciplines are judged by different sources: freeski by the race type in the record,
    // snowboard by the index in the event list. A caller therefore has to pass the index that goes
    // with the header, and a freeski header ignores it.
    ShownEventKind k;
    k.HalfPipe = (h.Freestyle && h.RaceType == 1) || (h.Snowboard && eventIndex == SnowboardHalfPipeItem);
    k.Slopestyle = (h.Freestyle && h.RaceType == 3) || (h.Snowboard && eventIndex == SnowboardSlopestyleItem);
    k.BigAir = h.Freestyle && h.RaceType == 4;
    k.Cross = (h.Snowboard && eventIndex == SnowboardCrossItem) || (h.Freestyle && h.RaceType == 2);
    return k;
}

QString BXInfoText(const HeaderDataType& header)
{
    QString text;
    try {
        // The second limit keeps a damaged round count from producing an endless text; five is
        // also the longest round list.
        for (int r = 1; r <= header.SnowboardRounds && r <= 5; ++r) {
            const int heats = HeatsInRound(header, r);
            // Widened before multiplying, since the heat size comes straight from the record and
            // could overflow 32 bits.
            const int64_t competitors = static_cast<int64_t>(heats) * header.BXNumberInHeat;
            text += QString::number(competitors);
            // The word appears in the first line alone. With 8 heats of 4 in round 1 and 4 heats
            // in round 2 the text is "32 competitors in 8 heats round 1", then "16 in 4 heats
            // round 2", each ended by CR.
            if (r == 1)
                text += QStringLiteral(" competitors");
            text += QStringLiteral(" in ") + QString::number(heats) + QLatin1Char(' ') +
                    PluralS(QStringLiteral("heat"), heats) + QStringLiteral(" round ") + QString::number(r) +
                    QLatin1Char('\r');
        }
    }
    LOG_CATCH(unit, 12302)
    return text;
}

// ================================================================ pickers

double PickerDateValue(double value)
{
    // A value without a valid date, or with a year before 100, becomes 0. Otherwise the fraction,
    // which is the time of day, is cut off and whole days remain.
    const QDate date = DelphiToDate(value);
    if (!date.isValid() || date.year() < 100)
        return 0;
    return std::trunc(value);
}

double PickerTimeValue(double value)
{
    if (!std::isfinite(value))
        return 0;
    // The time is the fraction of the value whatever its sign, so -2.25 and 2.25 both mean 06:00.
    const double fraction = std::fabs(value - std::trunc(value));
    // Rounding to whole milliseconds removes the noise of the binary fraction: 0.75 is 64800000 ms
    // and comes back as 0.75.
    double ms = std::nearbyint(fraction * 86400000.0);
    // A fraction just below 1 can round up to a full day, which would no longer be a time. It is
    // held at the last millisecond.
    if (ms >= 86400000.0)
        ms = 86399999.0;
    return ms / 86400000.0;
}

// ================================================================ the form model

const std::vector<FormControlEntry>& HeaderFormControls()
{
    // Built on the first call and shared from then on. A control that a binding or the transfer
    // reads or sets has to be listed here, because the model creates its entries from this list
    // and refuses other names.
    static const std::vector<FormControlEntry> controls = [] {
        std::vector<FormControlEntry> c;
        const auto add = [&c](const QString& name, FormControl control, const QStringList& items = {}) {
            c.push_back({name, control, items});
        };
        // These three take names without items, for controls whose lists are filled elsewhere or
        // that have none.
        const auto edits = [&](std::initializer_list<const char*> names) {
            for (const char* n : names)
                add(QLatin1String(n), FormControl::Edit);
        };
        const auto combos = [&](std::initializer_list<const char*> names) {
            for (const char* n : names)
                add(QLatin1String(n), FormControl::Combo);
        };
        const auto checks = [&](std::initializer_list<const char*> names) {
            for (const char* n : names)
                add(QLatin1String(n), FormControl::Check);
        };

        // Header sheet.
        add(QStringLiteral("SportGroup"), FormControl::Radio, DisciplineItems());
        // -1 is no discipline and picks the alpine list, the same one that HeaderToForm replaces
        // when it shows the race's discipline.
        add(QStringLiteral("RaceTypeGroup"), FormControl::Radio, EventItemsFor(-1));
        // The difference between ListCombo and Combo shows in SetText: a ListCombo cannot hold a
        // text that is not an item, a Combo can.
        add(QStringLiteral("ComboBox20"), FormControl::ListCombo, RaceLevelItems());
        add(QStringLiteral("SnowboardLevelCombo"), FormControl::ListCombo, SnowboardLevelItems());
        add(QStringLiteral("ClassicOrFree"), FormControl::Radio, ClassicOrFreeItems());
        add(QStringLiteral("NumberRoundsCombo"), FormControl::ListCombo, DesignRoundItems());
        add(QStringLiteral("CurrentRoundCombo"), FormControl::ListCombo, CurrentRoundItems());
        // These are plain combos because a cross event puts other numbers into them, and a number
        // from the record must stay visible even if the list does not contain it.
        add(QStringLiteral("NumberJudgesCombo"), FormControl::Combo, JudgeCountItems());
        add(QStringLiteral("ScoreBestCombo"), FormControl::Combo, BestItems());
        add(QStringLiteral("ScoreBestOfCombo"), FormControl::Combo, BestOfItems());
        add(QStringLiteral("SCEvent1Combo"), FormControl::Combo, CombinedEventItems());
        add(QStringLiteral("SCEvent2Combo"), FormControl::Combo, CombinedEventItems());
        add(QStringLiteral("PGSQualifyingRadio"), FormControl::Radio, PGSQualifyingItems());
        add(QStringLiteral("PGSNumQualifyCombo"), FormControl::ListCombo, PGSNumQualifyItems());
        add(QStringLiteral("PGSPSLRadio"), FormControl::Radio, PGSPSLItems());
        add(QStringLiteral("DateTimePicker1"), FormControl::Date);
        add(QStringLiteral("Label68"), FormControl::Label);
        add(QStringLiteral("Label177"), FormControl::Label);
        add(QStringLiteral("BXInfoLabel"), FormControl::Label);
        edits({"Edit3",          "SBPointsMaxEdit", "SBPointsMinEdit", "Edit53",
               "XCDistanceEdit", "Edit5",           "Edit7",           "USSARaceCodeFemaleEdit",
               "Edit8",          "FISCodeEdit",     "Edit10",          "Edit4",
               "Edit11",         "Edit12",          "Edit27",          "Edit51",
               "Edit84",         "Edit85",          "Edit86",          "Edit88",
               "Edit87",         "Edit43",          "Edit44",          "Edit45",
               "XCHDEdit",       "XCMCEdit",        "XCTCEdit",        "ExtraLineForReportEdit",
               "Edit65",         "Edit66",          "Edit67",          "Edit72",
               "Edit73",         "Edit74",          "Edit75",          "Edit76",
               "Edit77",         "Edit78"});
        combos({"ComboBox22", "ReverseCombo", "ComboBox21", "ComboBox23", "ComboBox24", "ComboBox25", "ComboBox26"});
        checks({"SBOverwritePtsRangeCheck", "ScoredCheckBox", "USCSACheckBox", "TelemarkCheckBox", "ParaEventCheckBox",
                "CheckBox2", "BXBestCheckBox", "TTRCheckBox", "SwapSnowboardFreeskiCheckBox", "HalfPAverageBox",
                "HalfPDropHiLowBox"});

        // Run data sheet.
        combos({"ComboBox28", "ComboBox27"});
        edits({"Edit47", "Edit46", "Edit13", "Edit50", "Edit48", "Edit52", "EditR3Gates", "EditR3Directions"});
        add(QStringLiteral("DateTimePicker3"), FormControl::Time);
        add(QStringLiteral("DateTimePicker2"), FormControl::Time);
        add(QStringLiteral("DateTimePickerR3"), FormControl::Time);
        // The forerunner combos: 39 to 48 for run 1, 29 to 33 for run 2, and the five lettered
        // ones for run 3. BuildBindings forms the same names by the same loops, so the ranges must
        // be changed together.
        for (int n = 39; n <= 48; ++n)
            add(QStringLiteral("ComboBox%1").arg(n), FormControl::Combo);
        for (int n = 29; n <= 33; ++n)
            add(QStringLiteral("ComboBox%1").arg(n), FormControl::Combo);
        for (QChar l : QStringLiteral("ABCDE"))
            add(QStringLiteral("ComboBoxR3FR") + l, FormControl::Combo);

        // Intermediates and speed traps.
        add(QStringLiteral("NumIntervalsCombo"), FormControl::ListCombo, IntervalCountItems());
        add(QStringLiteral("NumSTCombo"), FormControl::ListCombo, SpeedTrapCountItems());
        add(QStringLiteral("STDistanceUnitsCombo"), FormControl::ListCombo, DistanceUnitItems());
        add(QStringLiteral("STSpeedUnitsCombo"), FormControl::ListCombo, SpeedUnitItems());
        edits({"STLength1Edit", "STLength2Edit", "STLength3Edit", "STDescription1Edit", "STDescription2Edit",
               "STDescription3Edit"});

        // Factors.
        edits({"Edit28", "Edit29", "Edit30", "Edit31", "Edit81", "Edit89", "Edit32",      "Edit33", "Edit34",
               "Edit35", "Edit83", "Edit90", "Edit36", "Edit37", "Edit38", "Edit39",      "Edit82", "Edit91",
               "Edit69", "Edit70", "Edit71", "Edit40", "Edit41", "Edit42", "SSAAdderEdit"});

        // Officials, judges, jury.
        combos({"ComboBox6",  "ComboBox7",  "ComboBox8",  "ComboBox9",  "ComboBox10", "ComboBox11",
                "ComboBox12", "ComboBox13", "ComboBox14", "ComboBox2",  "ComboBox15", "ComboBox16",
                "ComboBox18", "ComboBox49", "ComboBox34", "ComboBox35", "ComboBox36", "ComboBox37",
                "ComboBox38", "ComboBox1",  "ComboBox19", "ComboBox50"});
        edits({"Edit14", "Edit2",  "Edit15", "Edit16", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21", "Edit22",
               "Edit9",  "Edit23", "Edit24", "Edit26", "Edit64", "Edit54", "Edit55", "Edit56", "Edit57", "Edit58",
               "Edit79", "Edit6",  "Edit68", "Edit59", "Edit60", "Edit61", "Edit62", "Edit63", "Edit80"});

        // Live results.
        combos({"RTCountryCombo", "RTStateCombo", "RTRaceTypeCombo"});
        // The prompt is the single item at first. A stored logo name is still shown, as a Combo
        // accepts text outside its items.
        add(QStringLiteral("RTLocationLogoCombo"), FormControl::Combo, QStringList{LogoPromptText});
        add(QStringLiteral("RTRaceLogoCombo"), FormControl::Combo, QStringList{LogoPromptText});
        edits({"RTResortEdit", "RTRaceNameEdit", "RTUserIDEdit", "RTPasswordEdit"});
        add(QStringLiteral("RTSexLabel"), FormControl::Label);
        add(QStringLiteral("RTDatePicker"), FormControl::Date);
        add(QStringLiteral("RTTimePicker"), FormControl::Time);
        checks({"RTSendDataCheckbox", "RTDisableChatterCheckBox"});
        add(QStringLiteral("RTHideTimesCombo"), FormControl::ListCombo, HideTimesItems());

        // FIS Live.
        add(QStringLiteral("FISLiveRadio"), FormControl::Radio, FISLiveRadioItems());
        edits({"FISLivePWEdit"});
        checks({"FISLiveCheckBox"});
        return c;
    }();
    return controls;
}

HeaderFormModel::HeaderFormModel()
{
    // An entry starts with its control kind and its design items. emplace does not overwrite, so
    // if a name were listed twice the first entry would stand.
    for (const FormControlEntry& entry : HeaderFormControls()) {
        FormValue v;
        v.Control = entry.Control;
        v.Items = entry.Items;
        values_.emplace(entry.Name, v);
    }
}

bool HeaderFormModel::Has(const QString& name) const { return values_.count(name) != 0; }

FormValue& HeaderFormModel::At(const QString& name)
{
    auto it = values_.find(name);
    // A missing name is a mistake in the program, not in the data, so it throws instead of
    // creating an empty entry that would hide it.
    if (it == values_.end())
        throw EProgramError(QStringLiteral("No control ") + name);
    return it->second;
}

const FormValue& HeaderFormModel::At(const QString& name) const
{
    auto it = values_.find(name);
    if (it == values_.end())
        throw EProgramError(QStringLiteral("No control ") + name);
    return it->second;
}

FormControl HeaderFormModel::ControlOf(const QString& name) const { return At(name).Control; }
QString HeaderFormModel::Text(const QString& name) const { return At(name).Text; }
int HeaderFormModel::Index(const QString& name) const { return At(name).Index; }
bool HeaderFormModel::Checked(const QString& name) const { return At(name).Checked; }
double HeaderFormModel::DateTime(const QString& name) const { return At(name).DateTime; }
QStringList HeaderFormModel::Items(const QString& name) const { return At(name).Items; }

void HeaderFormModel::SetText(const QString& name, const QString& text)
{
    FormValue& v = At(name);
    // A Combo keeps the text and looks for its position, which may be -1. A ListCombo or Radio
    // goes the other way: the position decides, and a text that is not an item leaves the control
    // empty.
    switch (v.Control) {
    case FormControl::Combo:
        v.Text = text;
        v.Index = static_cast<int>(v.Items.indexOf(text));
        break;
    case FormControl::ListCombo:
    case FormControl::Radio:
        v.Index = static_cast<int>(v.Items.indexOf(text));
        v.Text = v.Index >= 0 ? text : QString();
        break;
    default: v.Text = text; break;
    }
    FormWrite w;
    w.Kind = FormWrite::What::Text;
    w.Name = name;
    // The list of writes gets the text as requested, even when the model itself dropped it for
    // lack of an item.
    w.Text = text;
    writes_.push_back(w);
}

void HeaderFormModel::SetIndex(const QString& name, int index)
{
    FormValue& v = At(name);
    const int count = static_cast<int>(v.Items.size());
    // A radio group moves an index outside its list to the nearest valid value, -1 or the last
    // item; the other controls treat it as no selection. With 5 items, index 9 selects item 4 in a
    // radio group and nothing in a combo. An empty radio group ends at -1 by the second test.
    if (v.Control == FormControl::Radio) {
        if (index < -1)
            index = -1;
        if (index >= count)
            index = count - 1;
    } else if (index < 0 || index >= count) {
        index = -1;
    }
    v.Index = index;
    // Text and index are kept in step, so a reader may use either. Without a selection the text is
    // empty, also in a Combo that held free text before.
    v.Text = index >= 0 ? v.Items[index] : QString();
    FormWrite w;
    w.Kind = FormWrite::What::Index;
    w.Name = name;
    // The corrected index is recorded, unlike SetText, which records what it was asked for.
    w.Number = index;
    writes_.push_back(w);
}

void HeaderFormModel::SetChecked(const QString& name, bool checked)
{
    // At is called for its check as well: an unknown name throws before a write is recorded.
    At(name).Checked = checked;
    FormWrite w;
    w.Kind = FormWrite::What::Checked;
    w.Name = name;
    w.Flag = checked;
    writes_.push_back(w);
}

void HeaderFormModel::SetDateTime(const QString& name, double value)
{
    FormValue& v = At(name);
    // The value is normalised by the kind of control, so a Time entry holds a fraction of a day
    // and a date entry whole days. The write below records the normalised value.
    v.DateTime = v.Control == FormControl::Time ? PickerTimeValue(value) : PickerDateValue(value);
    FormWrite w;
    w.Kind = FormWrite::What::DateTime;
    w.Name = name;
    w.Real = v.DateTime;
    writes_.push_back(w);
}

void HeaderFormModel::SetItems(const QString& name, const QStringList& items)
{
    FormValue& v = At(name);
    v.Items = items;
    // New items invalidate the old position, so the selection and the text are cleared. Whoever
    // calls this has to set the index or text afterwards; the other order would lose it.
    v.Index = -1;
    v.Text.clear();
    FormWrite w;
    w.Kind = FormWrite::What::Items;
    w.Name = name;
    w.Items = items;
    writes_.push_back(w);
}

void HeaderFormModel::SetVisible(const QString& name, bool visible)
{
    // Visibility is not kept in the model, just recorded, and the name is not looked up. That
    // allows names outside the control list, such as the menu entry StartListforhandtimers1.
    FormWrite w;
    w.Kind = FormWrite::What::Visible;
    w.Name = name;
    w.Flag = visible;
    writes_.push_back(w);
}

void HeaderFormModel::SetHeight(const QString& name, int height)
{
    // Recorded without being stored, as in SetVisible.
    FormWrite w;
    w.Kind = FormWrite::What::Height;
    w.Name = name;
    w.Number = height;
    writes_.push_back(w);
}

void HeaderFormModel::Call(const QString& name)
{
    // Puts a named action among the writes, so that it takes place between the settings before it
    // and those after it.
    FormWrite w;
    w.Kind = FormWrite::What::Call;
    w.Name = name;
    writes_.push_back(w);
}

void HeaderFormModel::Take(const QString& name, const FormValue& value)
{
    // Takes over a control's state without recording a write. The kind stays as listed, because
    // SetText and SetIndex choose their behaviour by it and the incoming value may carry another
    // one.
    FormValue& v = At(name);
    const FormControl control = v.Control;
    v = value;
    v.Control = control;
}

// ================================================================ bindings

namespace {

using Field = std::function<FieldRef(NonCompType&)>;

// Adds rows that share one group. It refers to the vector instead of owning it, so it must not
// outlive the table under construction. The last argument asks for the converted text to be
// written back to the sheet after reading.
struct TableBuilder {
    std::vector<HeaderBinding>& rows;
    BindingGroup group;
    void operator()(const QString& control, Conversion kind, Field field, bool rewrite = false)
    {
        rows.push_back({control, kind, group, std::move(field), rewrite});
    }
};

void OfficialRow(TableBuilder& add, const QString& nameControl, const QString& numberControl,
                 std::function<OfficialType&(NonCompType&)> official)
{
    // The accessor is copied into both lambdas because the rows are used long after this function
    // has returned.
    add(nameControl, Conversion::Text, [official](NonCompType& n) -> FieldRef { return &official(n).Name; });
    // An official without a number control, given as an empty name, gets a row for the name alone.
    if (!numberControl.isEmpty())
        add(numberControl, Conversion::Text, [official](NonCompType& n) -> FieldRef { return &official(n).USSANum; });
}

std::vector<HeaderBinding> BuildBindings()
{
    using C = Conversion;
    using G = BindingGroup;
    // The order of the rows is the order in which a group is shown and read, and the groups are
    // run one by one from the transfer functions. A new row also needs a conversion that fits its
    // field's type and a control in HeaderFormControls.
    std::vector<HeaderBinding> t;
    const auto group = [&t](G g) { return TableBuilder{t, g}; };
    const auto name = [](const char* n) { return QLatin1String(n); };

    {
        auto add = group(G::Name);
        add(name("Edit3"), C::Text, [](NonCompType& n) -> FieldRef { return &n.Header.RaceName; });
    }
    {
        auto add = group(G::Overwrite);
        add(name("SBOverwritePtsRangeCheck"), C::Check,
            [](NonCompType& n) -> FieldRef { return &n.Header.SnowboardOverwritePtsRange; });
        add(name("SBPointsMaxEdit"), C::Number,
            [](NonCompType& n) -> FieldRef { return &n.Header.SnowboardOverwriteMaxPts; });
        add(name("SBPointsMinEdit"), C::Number,
            [](NonCompType& n) -> FieldRef { return &n.Header.SnowboardOverwriteMinPts; });
    }
    {
        auto add = group(G::FirstFields);
        add(name("Edit53"), C::Number, [](NonCompType& n) -> FieldRef { return &n.Header.NumQual2ndRun; });
    }
    {
        auto add = group(G::CrossCountry);
        // Stored letter for letter; the Text conversion used for the other texts would take tabs
        // out.
        add(name("XCDistanceEdit"), C::TextAsTyped, [](NonCompType& n) -> FieldRef { return &n.Header.XCDistance; });
    }
    {
        auto add = group(G::EventFlags);
        add(name("USCSACheckBox"), C::Check, [](NonCompType& n) -> FieldRef { return &n.Header.USCSAEvent; });
        add(name("TelemarkCheckBox"), C::Check, [](NonCompType& n) -> FieldRef { return &n.Header.TelemarkEvent; });
        add(name("ParaEventCheckBox"), C::Check, [](NonCompType& n) -> FieldRef { return &n.Header.ParaEvent; });
    }
    {
        auto add = group(G::Header);
        add(name("DateTimePicker1"), C::Date, [](NonCompType& n) -> FieldRef { return &n.Header.RaceDate; });
        add(name("ComboBox22"), C::Number, [](NonCompType& n) -> FieldRef { return &n.Header.NumInTopSeed; });
        add(name("ReverseCombo"), C::Number, [](NonCompType& n) -> FieldRef { return &n.Header.NumToReverse; });
        // Held in hundredths: 2550 shows as "25.50", and 0 shows as NoneText.
        add(name("Edit5"), C::HundredthsOrNone, [](NonCompType& n) -> FieldRef { return &n.Header.RaceFee; });
        add(name("Edit7"), C::Text, [](NonCompType& n) -> FieldRef { return &n.Header.USSARaceCode; });
        add(name("USSARaceCodeFemaleEdit"), C::Text,
            [](NonCompType& n) -> FieldRef { return &n.Header.USSARaceCodeF; });
        add(name("Edit8"), C::HundredthsOrNone, [](NonCompType& n) -> FieldRef { return &n.Header.USSAAppPenalty; });
        add(name("FISCodeEdit"), C::Text, [](NonCompType& n) -> FieldRef { return &n.Header.FisRaceCode; });
        add(name("Edit10"), C::HundredthsOrNone, [](NonCompType& n) -> FieldRef { return &n.Header.FISAppPenalty; });
        add(name("Edit4"), C::Text, [](NonCompType& n) -> FieldRef { return &n.Header.RaceLocation; });
        add(name("Edit11"), C::NumberOrBlank, [](NonCompType& n) -> FieldRef { return &n.Header.StartElev; });
        add(name("Edit12"), C::NumberOrBlank, [](NonCompType& n) -> FieldRef { return &n.Header.FinishElev; });
        add(name("Edit27"), C::NumberOrBlank, [](NonCompType& n) -> FieldRef { return &n.Header.CrsLength; });
        // The homologation belongs to the run data even though it is edited with the header
        // fields: run 1 here, and run 2 for the second event's Edit87 below.
        add(name("Edit51"), C::Text, [](NonCompType& n) -> FieldRef { return &n.RunData[1].Homologation; });
        add(name("Edit84"), C::Text, [](NonCompType& n) -> FieldRef { return &n.Header.SCRaceLocation; });
        add(name("Edit85"), C::NumberOrBlank, [](NonCompType& n) -> FieldRef { return &n.Header.SCStartElev; });
        add(name("Edit86"), C::NumberOrBlank, [](NonCompType& n) -> FieldRef { return &n.Header.SCFinishElev; });
        add(name("Edit88"), C::NumberOrBlank, [](NonCompType& n) -> FieldRef { return &n.Header.SCCrsLength; });
        add(name("Edit87"), C::Text, [](NonCompType& n) -> FieldRef { return &n.RunData[2].Homologation; });
        // An empty field is shown as ChooseText and that text is read back as empty, so the prompt
        // does not get into the record.
        add(name("SCEvent1Combo"), C::ChooseText, [](NonCompType& n) -> FieldRef { return &n.Header.SCEventOne; });
        add(name("SCEvent2Combo"), C::ChooseText, [](NonCompType& n) -> FieldRef { return &n.Header.SCEventTwo; });
        add(name("Edit43"), C::Text, [](NonCompType& n) -> FieldRef { return &n.Header.GoverningBody; });
        add(name("Edit44"), C::Text, [](NonCompType& n) -> FieldRef { return &n.Header.LGB; });
        add(name("Edit45"), C::Text, [](NonCompType& n) -> FieldRef { return &n.Header.Country; });
        add(name("ComboBox21"), C::Text, [](NonCompType& n) -> FieldRef { return &n.Header.State; });
        add(name("ComboBox23"), C::Text, [](NonCompType& n) -> FieldRef { return &n.Header.Division; });
        add(name("ComboBox24"), C::Text, [](NonCompType& n) -> FieldRef { return &n.Header.ClubName; });
        add(name("ComboBox25"), C::Text, [](NonCompType& n) -> FieldRef { return &n.Header.SkiAreaName; });
        add(name("ComboBox26"), C::Text, [](NonCompType& n) -> FieldRef { return &n.Header.TimingEquipment; });
        add(name("XCHDEdit"), C::Number, [](NonCompType& n) -> FieldRef { return &n.Header.XCHD; });
        add(name("XCMCEdit"), C::Number, [](NonCompType& n) -> FieldRef { return &n.Header.XCMC; });
        add(name("XCTCEdit"), C::Number, [](NonCompType& n) -> FieldRef { return &n.Header.XCTC; });
        add(name("ExtraLineForReportEdit"), C::TextTrimmed,
            [](NonCompType& n) -> FieldRef { return &n.Header.ExtraLineForReport; });
        // These three store the position as it is, including -1 when nothing is chosen.
        add(name("PGSQualifyingRadio"), C::Index, [](NonCompType& n) -> FieldRef { return &n.Header.PGSHowQualify; });
        add(name("PGSNumQualifyCombo"), C::Index, [](NonCompType& n) -> FieldRef { return &n.Header.PGSNumQualify; });
        add(name("PGSPSLRadio"), C::Index, [](NonCompType& n) -> FieldRef { return &n.Header.PGSPSL; });
    }
    {
        auto add = group(G::Weather);
        add(name("ComboBox28"), C::Text, [](NonCompType& n) -> FieldRef { return &n.Header.Weather; });
        add(name("ComboBox27"), C::Text, [](NonCompType& n) -> FieldRef { return &n.Header.Snow; });
        add(name("Edit47"), C::NumberOrBlank, [](NonCompType& n) -> FieldRef { return &n.Header.StartTemp; });
        add(name("Edit46"), C::NumberOrBlank, [](NonCompType& n) -> FieldRef { return &n.Header.FinishTemp; });
    }
    {
        auto add = group(G::Intervals);
        // Shown by position and read by the number in the text. The two agree because the items
        // are NoneText followed by 1, 2, 3 and so on.
        add(name("NumIntervalsCombo"), C::CountText, [](NonCompType& n) -> FieldRef { return &n.Header.NumIntervals; });
        add(name("NumSTCombo"), C::IndexNotNegative,
            [](NonCompType& n) -> FieldRef { return &n.Header.STData.STNumSTs; });
        // The loop variable is captured by value, since the functions run after the loop has
        // ended. The true at the end makes a typed length such as "12.5" appear as "12.50" once it
        // is read.
        for (int i = 1; i <= 3; ++i)
            add(
                QStringLiteral("STLength%1Edit").arg(i), C::Hundredths,
                [i](NonCompType& n) -> FieldRef { return &n.Header.STData.STLength[i]; }, true);
        add(name("STDistanceUnitsCombo"), C::IndexNotNegative,
            [](NonCompType& n) -> FieldRef { return &n.Header.STData.STDistanceUnits; });
        for (int i = 1; i <= 3; ++i)
            add(QStringLiteral("STDescription%1Edit").arg(i), C::Text,
                [i](NonCompType& n) -> FieldRef { return &n.Header.STData.STDescription[i]; });
        add(name("STSpeedUnitsCombo"), C::IndexNotNegative,
            [](NonCompType& n) -> FieldRef { return &n.Header.STData.STSpeedUnits; });
    }
    {
        auto add = group(G::RunData);
        // Gathers the control names of one run so that the three runs, which differ in names and
        // in the number of forerunners, can share one loop.
        struct RunControls {
            const char* start;
            const char* gates;
            const char* directions;
            QStringList forerunners;
        };
        QStringList run1, run2, run3;
        for (int c = 39; c <= 48; ++c)
            run1 << QStringLiteral("ComboBox%1").arg(c);
        for (int c = 29; c <= 33; ++c)
            run2 << QStringLiteral("ComboBox%1").arg(c);
        for (QChar l : QStringLiteral("ABCDE"))
            run3 << QStringLiteral("ComboBoxR3FR") + l;
        // The numbers in the names do not follow the runs: run 1 uses DateTimePicker3 and run 2
        // DateTimePicker2. Run 1 has ten forerunner combos, the other two have five.
        const RunControls runs[3] = {{"DateTimePicker3", "Edit13", "Edit50", run1},
                                     {"DateTimePicker2", "Edit48", "Edit52", run2},
                                     {"DateTimePickerR3", "EditR3Gates", "EditR3Directions", run3}};
        for (int r = 1; r <= 3; ++r) {
            // The table counts from 0, the record's runs from 1.
            const RunControls& rc = runs[r - 1];
            add(name(rc.start), C::Time, [r](NonCompType& n) -> FieldRef { return &n.RunData[r].StartTime; });
            add(name(rc.gates), C::NumberOrBlank, [r](NonCompType& n) -> FieldRef { return &n.RunData[r].NumGates; });
            add(name(rc.directions), C::NumberOrBlank,
                [r](NonCompType& n) -> FieldRef { return &n.RunData[r].NumDirChanges; });
            // Forerunners too are counted from 1 in the record and from 0 in the name list. Both
            // numbers are captured by value.
            for (int f = 1; f <= rc.forerunners.size(); ++f)
                add(rc.forerunners[f - 1], C::Text,
                    [r, f](NonCompType& n) -> FieldRef { return &n.RunData[r].Forunner[f].Name; });
        }
    }
    {
        auto add = group(G::Factors);
        // Six rows of the sheet by three columns. The names are not in numeric order, since the
        // fifth and sixth places have numbers outside the series, so they are listed instead of
        // computed.
        const char* fNumbers[] = {"Edit28", "Edit29", "Edit30", "Edit31", "Edit81", "Edit89"};
        const char* national[] = {"Edit32", "Edit33", "Edit34", "Edit35", "Edit83", "Edit90"};
        const char* fis[] = {"Edit36", "Edit37", "Edit38", "Edit39", "Edit82", "Edit91"};
        for (int i = 1; i <= 6; ++i)
            add(name(fNumbers[i - 1]), C::Number, [i](NonCompType& n) -> FieldRef { return &n.FFactors.FNumber[i]; });
        for (int i = 1; i <= 6; ++i)
            add(name(national[i - 1]), C::Number,
                [i](NonCompType& n) -> FieldRef { return &n.FFactors.USSAMaxSeed[i]; });
        for (int i = 1; i <= 6; ++i)
            add(name(fis[i - 1]), C::Number, [i](NonCompType& n) -> FieldRef { return &n.FFactors.FISMaxSeed[i]; });
        const char* xc[] = {"Edit69", "Edit70", "Edit71"};
        for (int i = 1; i <= 3; ++i)
            add(name(xc[i - 1]), C::Number, [i](NonCompType& n) -> FieldRef { return &n.FFactors.XCFNumber[i]; });
        // The fourth adder is the one whose controls depend on the country; it is transferred in
        // the same way whether they are shown or not.
        const char* adders[] = {"Edit40", "Edit41", "Edit42", "SSAAdderEdit"};
        for (int i = 1; i <= 4; ++i)
            add(name(adders[i - 1]), C::Number,
                [i](NonCompType& n) -> FieldRef { return &n.FFactors.CategoryAdder[i]; });
    }
    {
        auto add = group(G::Officials);
        OfficialRow(add, name("ComboBox6"), name("Edit14"),
                    [](NonCompType& n) -> OfficialType& { return n.Officials.TD; });
        // The TD has a second number beside the one OfficialRow binds, so it gets a row of its
        // own.
        add(name("Edit2"), C::Text, [](NonCompType& n) -> FieldRef { return &n.Officials.TDFISNumber; });
        OfficialRow(add, name("ComboBox7"), name("Edit15"),
                    [](NonCompType& n) -> OfficialType& { return n.Officials.Ref; });
        OfficialRow(add, name("ComboBox8"), name("Edit16"),
                    [](NonCompType& n) -> OfficialType& { return n.Officials.AsstRef; });
        OfficialRow(add, name("ComboBox9"), name("Edit17"),
                    [](NonCompType& n) -> OfficialType& { return n.Officials.ChiefOfRace; });
        OfficialRow(add, name("ComboBox10"), name("Edit18"),
                    [](NonCompType& n) -> OfficialType& { return n.Officials.ChiefOfCrs; });
        OfficialRow(add, name("ComboBox11"), name("Edit19"),
                    [](NonCompType& n) -> OfficialType& { return n.Officials.StartRef; });
        OfficialRow(add, name("ComboBox12"), name("Edit20"),
                    [](NonCompType& n) -> OfficialType& { return n.Officials.FinishRef; });
        // Three setters for up to three runs, in the order of the array, which counts from 1.
        const char* setters[3][2] = {{"ComboBox13", "Edit21"}, {"ComboBox14", "Edit22"}, {"ComboBox2", "Edit9"}};
        for (int i = 1; i <= 3; ++i)
            OfficialRow(add, name(setters[i - 1][0]), name(setters[i - 1][1]),
                        [i](NonCompType& n) -> OfficialType& { return n.Officials.CrsSetter[i]; });
        OfficialRow(add, name("ComboBox15"), name("Edit23"),
                    [](NonCompType& n) -> OfficialType& { return n.Officials.RaceAdmin; });
        OfficialRow(add, name("ComboBox16"), name("Edit24"),
                    [](NonCompType& n) -> OfficialType& { return n.Officials.ChiefOfTC; });
        // The one official here without a number control; a phone number takes that place in the
        // next row.
        OfficialRow(add, name("ComboBox18"), QString(),
                    [](NonCompType& n) -> OfficialType& { return n.Officials.PacketAssembler; });
        add(name("Edit26"), C::Text, [](NonCompType& n) -> FieldRef { return &n.Officials.PacketAssemblerPhone; });
        // The head judge, the judges and the jury are stored in the header record, not among the
        // officials, though the sheet shows them together.
        OfficialRow(add, name("ComboBox49"), name("Edit64"),
                    [](NonCompType& n) -> OfficialType& { return n.Header.HalfPHeadJudge; });
        const char* judges[6][2] = {{"ComboBox34", "Edit54"}, {"ComboBox35", "Edit55"}, {"ComboBox36", "Edit56"},
                                    {"ComboBox37", "Edit57"}, {"ComboBox38", "Edit58"}, {"ComboBox1", "Edit79"}};
        for (int i = 1; i <= 6; ++i)
            OfficialRow(add, name(judges[i - 1][0]), name(judges[i - 1][1]),
                        [i](NonCompType& n) -> OfficialType& { return n.Header.HalfPJudge[i]; });
        const char* jury[2][2] = {{"ComboBox19", "Edit6"}, {"ComboBox50", "Edit68"}};
        for (int i = 1; i <= 2; ++i)
            OfficialRow(add, name(jury[i - 1][0]), name(jury[i - 1][1]),
                        [i](NonCompType& n) -> OfficialType& { return n.Header.XCJury[i]; });
    }
    {
        // A group apart from the officials, because HeaderToForm fills in empty functions just
        // before it shows them.
        auto add = group(G::JudgeFunctions);
        const char* functions[] = {"Edit59", "Edit60", "Edit61", "Edit62", "Edit63", "Edit80"};
        for (int i = 1; i <= 6; ++i)
            add(name(functions[i - 1]), C::Text,
                [i](NonCompType& n) -> FieldRef { return &n.Header.HalfPJudgeFunction[i]; });
    }
    {
        auto add = group(G::Judged);
        add(name("Edit65"), C::Hundredths, [](NonCompType& n) -> FieldRef { return &n.Header.HalfPInclination; });
        add(name("Edit66"), C::Hundredths, [](NonCompType& n) -> FieldRef { return &n.Header.HalfPLength; });
        add(name("Edit67"), C::Hundredths, [](NonCompType& n) -> FieldRef { return &n.Header.HalfPWidth; });
        add(name("BXBestCheckBox"), C::Check, [](NonCompType& n) -> FieldRef { return &n.Header.BXBest; });
        add(name("TTRCheckBox"), C::Check, [](NonCompType& n) -> FieldRef { return &n.Header.TTR; });
        add(name("SwapSnowboardFreeskiCheckBox"), C::Check,
            [](NonCompType& n) -> FieldRef { return &n.Header.SwapSnowboardFreeski; });
        add(name("HalfPAverageBox"), C::Check, [](NonCompType& n) -> FieldRef { return &n.Header.HalfPAverage; });
        add(name("HalfPDropHiLowBox"), C::Check, [](NonCompType& n) -> FieldRef { return &n.Header.HalfPDropHiLow; });
    }
    {
        auto add = group(G::Slopestyle);
        // PlainNumber shows a 0 as "0", where NumberOrBlank would leave the field empty.
        add(name("Edit72"), C::PlainNumber, [](NonCompType& n) -> FieldRef { return &n.Header.SSJumps; });
        // A text among the numbers around it, trimmed when shown and when read.
        add(name("Edit73"), C::TextTrimmed, [](NonCompType& n) -> FieldRef { return &n.Header.SSOptionsTable; });
        add(name("Edit74"), C::PlainNumber, [](NonCompType& n) -> FieldRef { return &n.Header.SSRails; });
        add(name("Edit75"), C::PlainNumber, [](NonCompType& n) -> FieldRef { return &n.Header.SSOPtionsRail; });
        add(name("Edit76"), C::PlainNumber, [](NonCompType& n) -> FieldRef { return &n.Header.SSRailOne; });
        add(name("Edit77"), C::PlainNumber, [](NonCompType& n) -> FieldRef { return &n.Header.SSRailTwo; });
        add(name("Edit78"), C::PlainNumber, [](NonCompType& n) -> FieldRef { return &n.Header.SSRailThree; });
    }
    {
        auto add = group(G::Live);
        add(name("RTCountryCombo"), C::Text, [](NonCompType& n) -> FieldRef { return &n.RTData.RTCountry; });
        add(name("RTStateCombo"), C::Text, [](NonCompType& n) -> FieldRef { return &n.RTData.RTState; });
        add(name("RTResortEdit"), C::Text, [](NonCompType& n) -> FieldRef { return &n.RTData.RTResort; });
        add(name("RTRaceNameEdit"), C::Text, [](NonCompType& n) -> FieldRef { return &n.RTData.RTRaceName; });
        add(name("RTUserIDEdit"), C::Text, [](NonCompType& n) -> FieldRef { return &n.RTData.RTUserID; });
        add(name("RTPasswordEdit"), C::Text, [](NonCompType& n) -> FieldRef { return &n.RTData.RTPassword; });
        add(name("RTRaceTypeCombo"), C::Text, [](NonCompType& n) -> FieldRef { return &n.RTData.RTRaceType; });
        add(name("RTSexLabel"), C::Text, [](NonCompType& n) -> FieldRef { return &n.RTData.RTSex; });
        add(name("RTDatePicker"), C::Date, [](NonCompType& n) -> FieldRef { return &n.RTData.RTDate; });
        add(name("RTTimePicker"), C::Time, [](NonCompType& n) -> FieldRef { return &n.RTData.RTTime; });
        add(name("RTLocationLogoCombo"), C::LogoText,
            [](NonCompType& n) -> FieldRef { return &n.RTData.RTLocationLogo; });
        add(name("RTRaceLogoCombo"), C::LogoText, [](NonCompType& n) -> FieldRef { return &n.RTData.RTRaceLogo; });
        // The box asks whether to send, the record stores that it must not, so the value is turned
        // round in both directions.
        add(name("RTSendDataCheckbox"), C::NotCheck, [](NonCompType& n) -> FieldRef { return &n.RTData.RTDontSend; });
        add(name("RTDisableChatterCheckBox"), C::Check,
            [](NonCompType& n) -> FieldRef { return &n.RTData.RTDisableChatter; });
        add(name("RTHideTimesCombo"), C::Index, [](NonCompType& n) -> FieldRef { return &n.RTData.RTHideTimes; });
    }
    {
        auto add = group(G::FISLive);
        add(name("FISLiveRadio"), C::Index,
            [](NonCompType& n) -> FieldRef { return &n.FISLiveData.FISLiveWhoRegistered; });
        add(name("FISLivePWEdit"), C::Text, [](NonCompType& n) -> FieldRef { return &n.FISLiveData.FISLivePassword; });
    }
    return t;
}

void ShowBinding(const HeaderBinding& b, NonCompType& n, HeaderFormModel& form)
{
    // The pointer type inside the reference has to fit the conversion: std::get throws if, for
    // example, a Check row points at a number.
    const FieldRef ref = b.Field(n);
    const QString& c = b.Control;
    switch (b.Kind) {
    case Conversion::Text:
    case Conversion::TextAsTyped: form.SetText(c, *std::get<QString*>(ref)); break;
    case Conversion::TextTrimmed: form.SetText(c, TrimText(*std::get<QString*>(ref))); break;
    // The stored text stays empty; the prompt exists on the sheet alone.
    case Conversion::ChooseText: {
        const QString& s = *std::get<QString*>(ref);
        form.SetText(c, s.isEmpty() ? ChooseText : s);
        break;
    }
    case Conversion::LogoText: {
        const QString& s = *std::get<QString*>(ref);
        form.SetText(c, s.isEmpty() ? LogoPromptText : s);
        break;
    }
    case Conversion::Number: form.SetText(c, QString::number(*std::get<int32_t*>(ref))); break;
    case Conversion::NumberOrBlank: form.SetText(c, IntRightOrBlank(*std::get<int32_t*>(ref), 0)); break;
    case Conversion::PlainNumber: form.SetText(c, IntRight(*std::get<int32_t*>(ref), 0)); break;
    case Conversion::Hundredths: form.SetText(c, FixedToStr(*std::get<int32_t*>(ref), 0, 2)); break;
    case Conversion::HundredthsOrNone: {
        const int32_t v = *std::get<int32_t*>(ref);
        form.SetText(c, v == 0 ? NoneText : FixedToStr(v, 0, 2));
        break;
    }
    case Conversion::Check: form.SetChecked(c, *std::get<bool*>(ref)); break;
    case Conversion::NotCheck: form.SetChecked(c, !*std::get<bool*>(ref)); break;
    // These three differ when they are read, not here. A position outside the items is corrected
    // by SetIndex, so the sheet may show less than the record holds.
    case Conversion::Index:
    case Conversion::IndexNotNegative:
    case Conversion::CountText: form.SetIndex(c, *std::get<int32_t*>(ref)); break;
    case Conversion::Date:
    case Conversion::Time: form.SetDateTime(c, *std::get<double*>(ref)); break;
    }
}

// Reads one binding; the field is written only once its value is known, so
// a value that does not fit leaves it as it was.
void ReadBinding(const HeaderBinding& b, HeaderFormModel& form, NonCompType& n)
{
    const FieldRef ref = b.Field(n);
    const QString& c = b.Control;
    switch (b.Kind) {
    // Tabs are removed from ordinary texts; blanks at the ends stay, unlike in TextTrimmed.
    case Conversion::Text: *std::get<QString*>(ref) = RemoveTabs(form.Text(c)); break;
    case Conversion::TextTrimmed: *std::get<QString*>(ref) = TrimText(form.Text(c)); break;
    case Conversion::TextAsTyped: *std::get<QString*>(ref) = form.Text(c); break;
    case Conversion::ChooseText:
    case Conversion::LogoText: {
        const QString text = form.Text(c);
        // The counterpart of the prompts in ShowBinding: the same constants must be used in both,
        // or a prompt would be stored as if it were a name.
        const QString& empty = b.Kind == Conversion::ChooseText ? ChooseText : LogoPromptText;
        *std::get<QString*>(ref) = text == empty ? QString() : RemoveTabs(text);
        break;
    }
    case Conversion::Number:
    case Conversion::NumberOrBlank:
    case Conversion::PlainNumber:
    // A text beyond 32 bits throws inside NumberOf, before the assignment takes place.
    case Conversion::CountText: *std::get<int32_t*>(ref) = NumberOf(form.Text(c)); break;
    case Conversion::Hundredths:
    case Conversion::HundredthsOrNone: {
        const int32_t v = StrToHundredths(form.Text(c));
        *std::get<int32_t*>(ref) = v;
        // The write-back uses the stored value, so the sheet and the record agree afterwards. This
        // is why reading needs a form it may change.
        if (b.RewriteOnRead)
            form.SetText(c, FixedToStr(v, 0, 2));
        break;
    }
    case Conversion::Check: *std::get<bool*>(ref) = form.Checked(c); break;
    case Conversion::NotCheck: *std::get<bool*>(ref) = !form.Checked(c); break;
    case Conversion::Index: *std::get<int32_t*>(ref) = form.Index(c); break;
    // Without a selection the first item counts, so the record does not get -1 here.
    case Conversion::IndexNotNegative: *std::get<int32_t*>(ref) = std::max(form.Index(c), 0); break;
    case Conversion::Date:
    case Conversion::Time: *std::get<double*>(ref) = form.DateTime(c); break;
    }
}

void ShowGroup(BindingGroup group, NonCompType& n, HeaderFormModel& form)
{
    // There is no catch here: a failure leaves the group and ends HeaderToForm, which reports
    // false.
    for (const HeaderBinding& b : HeaderBindings())
        if (b.Group == group)
            ShowBinding(b, n, form);
}

void ReadGroup(BindingGroup group, HeaderFormModel& form, NonCompType& n)
{
    for (const HeaderBinding& b : HeaderBindings()) {
        if (b.Group != group)
            continue;
        // The catch is inside the loop so that one unreadable field costs just itself and the rows
        // after it are still read.
        try {
            ReadBinding(b, form, n);
        }
        LOG_CATCH(unit, 12303)
    }
}

}  // namespace

const std::vector<HeaderBinding>& HeaderBindings()
{
    // Built on first use and then shared. The language makes this initialisation happen once even
    // with several threads.
    static const std::vector<HeaderBinding> table = BuildBindings();
    return table;
}

// ================================================================ the transfer

bool HeaderToForm(NonCompType& n, HeaderFormModel& form, double today)
{
    // The record is changed as well as shown: values outside their range are repaired in n before
    // they go to the form. After false the form can be partly filled and some repairs may already
    // be made.
    try {
        using G = BindingGroup;
        // A reference, so the repairs below land in the race's own header.
        HeaderDataType& h = n.Header;

        // 1. The race name.
        ShowGroup(G::Name, n, form);

        // 2. Discipline and event, only while no discipline is chosen.
        if (form.Index(QStringLiteral("SportGroup")) < 0) {
            // The work is done on a copy that is stored back at the end of the block; if something
            // throws on the way, the race's header is still as it was.
            HeaderDataType copy = h;
            int sport = AlpineSport;
            int64_t event = -1;
            // Tested in this order, so a header with several flags shows as the earliest one. With
            // none of the three it is alpine or masters.
            if (copy.Snowboard) {
                sport = SnowboardSport;
                // Subtracted in 64 bits so that the lowest 32-bit number cannot overflow;
                // ClampIndex brings the result back into range.
                event = static_cast<int64_t>(copy.RaceType) - 1;
            } else if (copy.XC) {
                sport = CrossCountrySport;
                event = static_cast<int64_t>(copy.XCRaceType) - 1;
            } else if (copy.Freestyle) {
                sport = FreeskiSport;
                event = FreeskiEventShown(copy);
            } else {
                sport = copy.Masters ? MastersSport : AlpineSport;
                // May change copy.RaceType when the type is unknown, which then reaches the record
                // with the copy.
                event = AlpineEventShown(copy.RaceType, copy.NumRuns);
            }
            form.SetIndex(QStringLiteral("SportGroup"), sport);
            // The items have to be in place before the index, since SetItems clears the selection
            // and SetIndex limits the index to the list.
            form.SetItems(QStringLiteral("RaceTypeGroup"), EventItemsFor(sport));
            form.SetIndex(QStringLiteral("RaceTypeGroup"), 0);
            form.SetIndex(QStringLiteral("RaceTypeGroup"), ClampIndex(event));
            // The same rule and heights as EventGroupHeightFor.
            form.SetHeight(QStringLiteral("RaceTypeGroup"), IsAlpineRace(copy) || copy.Masters ? 178 : 110);
            h = copy;
        }

        // 3. Race level.
        form.SetIndex(QStringLiteral("ComboBox20"), RaceLevelIndex(h.RaceLevel));

        // 4. Snowboard level.
        if (h.Snowboard || h.Freestyle) {
            // An unknown level becomes 4, the last item, and stays so in the record. Afterwards
            // the subtraction below gives 0 to 3.
            if (h.SnowboardLevel < 1 || h.SnowboardLevel > 4)
                h.SnowboardLevel = 4;
            form.SetIndex(QStringLiteral("SnowboardLevelCombo"), h.SnowboardLevel - 1);
        }

        // 5. The first fields of the header sheet.
        ShowGroup(G::Overwrite, n, form);
        // Handled outside the table because storing it depends on the discipline and the race
        // level too.
        form.SetChecked(QStringLiteral("ScoredCheckBox"), h.ScoredRace);
        ShowGroup(G::FirstFields, n, form);
        // The flag and the list run opposite ways: true is item 0, classic.
        form.SetIndex(QStringLiteral("ClassicOrFree"), h.XCClassic ? 0 : 1);
        ShowGroup(G::CrossCountry, n, form);
        ShowGroup(G::EventFlags, n, form);

        // 6. Rounds and judged scoring.
        const ShownEventKind kind = ShownEventKindOf(h, form.Index(QStringLiteral("RaceTypeGroup")));
        if (kind.Judged() || kind.Cross)
            form.SetItems(QStringLiteral("NumberRoundsCombo"), kind.Cross ? CrossRoundItems() : JudgedRoundItems());
        // Repairs run from the outer limit to the inner one: first the number of rounds, by the
        // length of the list in use, then the current round within it. For events that are neither
        // judged nor cross the number of rounds is left as it is.
        if (kind.Judged() && (h.SnowboardRounds < 1 || h.SnowboardRounds > 3))
            h.SnowboardRounds = 2;
        if (kind.Cross && (h.SnowboardRounds < 1 || h.SnowboardRounds > 5))
            h.SnowboardRounds = 3;
        // An impossible current round becomes the first to be held, which has the highest number.
        // With 3 rounds, a current round of 5 or 0 becomes 3, the quarter-finals.
        if (h.SnowboardCurrentRound < 1 || h.SnowboardCurrentRound > h.SnowboardRounds)
            h.SnowboardCurrentRound = h.SnowboardRounds;
        if (h.SnowboardNumJudges < 3 || h.SnowboardNumJudges > 6)
            h.SnowboardNumJudges = 5;
        if (h.SnowboardNumBest < 1 || h.SnowboardNumBest > 3)
            h.SnowboardNumBest = 2;
        // Comes after the default above because that default may itself be too large: 0 best of 1
        // first becomes 2 and then 1. 3 best of 2 passes the first test and is lowered to 2 here.
        if (h.SnowboardNumBest < 1 || h.SnowboardNumBest > h.SnowboardBestOf)
            h.SnowboardNumBest = h.SnowboardBestOf;
        form.SetIndex(QStringLiteral("NumberRoundsCombo"), ClampIndex(static_cast<int64_t>(h.SnowboardRounds) - 1));
        form.SetIndex(QStringLiteral("CurrentRoundCombo"),
                      ClampIndex(static_cast<int64_t>(h.SnowboardCurrentRound) - 1));
        // Two combos have a double use. For a cross event they hold the heat size and the number
        // advancing, otherwise the number of judges and the best scores. FormToHeader makes the
        // same distinction when it reads them.
        if (kind.Cross) {
            form.SetItems(QStringLiteral("NumberJudgesCombo"), HeatSizeItems());
            form.SetText(QStringLiteral("NumberJudgesCombo"), QString::number(h.BXNumberInHeat));
            // The choices depend on the heat size; for 4 in a heat they are 1 and 2. The items go
            // in before the text so that SetText can find its position.
            form.SetItems(QStringLiteral("ScoreBestCombo"), AdvanceItems(h.BXNumberInHeat));
            form.SetText(QStringLiteral("ScoreBestCombo"), QString::number(h.BXNumberAdvance));
            form.SetText(QStringLiteral("BXInfoLabel"), BXInfoText(h));
        } else {
            // The lists are set again here because the form may still hold those of a cross event
            // shown earlier.
            form.SetItems(QStringLiteral("NumberJudgesCombo"), JudgeCountItems());
            form.SetText(QStringLiteral("NumberJudgesCombo"), QString::number(h.SnowboardNumJudges));
            form.SetItems(QStringLiteral("ScoreBestCombo"), BestItems());
            form.SetText(QStringLiteral("ScoreBestCombo"), QString::number(h.SnowboardNumBest));
        }
        form.SetChecked(QStringLiteral("CheckBox2"), h.BXConsolationHeat);
        form.SetText(QStringLiteral("ScoreBestOfCombo"), QString::number(h.SnowboardBestOf));

        // 7. The rest of the header, weather, intermediates and speed traps.
        ShowGroup(G::Header, n, form);
        // The drops are computed from the record, not from the elevation texts just shown. The
        // label is filled for cross country too, but hidden there.
        form.SetText(QStringLiteral("Label68"), DropText(h.StartElev, h.FinishElev));
        form.SetVisible(QStringLiteral("Label68"), !h.XC);
        form.SetText(QStringLiteral("Label177"), DropText(h.SCStartElev, h.SCFinishElev));
        form.SetVisible(QStringLiteral("StartListforhandtimers1"), !h.Masters && !IsFISLevelRace(h));
        ShowGroup(G::Weather, n, form);
        ShowGroup(G::Intervals, n, form);

        // The notes, then the run data.
        form.Call(NotesToFormCall);
        ShowGroup(G::RunData, n, form);

        // F-factors, the cross-country values defaulted first.
        FFactorsDataType& f = n.FFactors;
        // A 0 counts as not set, and the default is written into the race, so it is saved with it
        // and not just displayed. The three are tested one by one; a factor already entered is
        // kept.
        if (f.XCFNumber[1] == 0)
            f.XCFNumber[1] = 800;
        if (f.XCFNumber[2] == 0)
            f.XCFNumber[2] = 1000;
        if (f.XCFNumber[3] == 0)
            f.XCFNumber[3] = 600;
        ShowGroup(G::Factors, n, form);

        // Officials, judges and jury; empty judge functions defaulted.
        ShowGroup(G::Officials, n, form);
        const QString functions[6] = {QStringLiteral("Motion"),
                                      QStringLiteral("Rotation"),
                                      QStringLiteral("Amplitude"),
                                      QStringLiteral("Overall Impression"),
                                      QStringLiteral("Overall Impression"),
                                      QStringLiteral("Overall Impression")};
        // The functions are defaulted by position and kept in the record. This has to precede the
        // next line, which shows them.
        for (int i = 1; i <= 6; ++i)
            if (h.HalfPJudgeFunction[i].isEmpty())
                h.HalfPJudgeFunction[i] = functions[i - 1];
        ShowGroup(G::JudgeFunctions, n, form);
        ShowGroup(G::Judged, n, form);
        ShowGroup(G::Slopestyle, n, form);

        // Live results: a missing or invalid date is today, a missing or
        // invalid start time 05:00.
        RTDataType& rt = n.RTData;
        // Split in two so that a date simply not set yet is replaced silently, while a negative or
        // non-finite one is logged first.
        if (rt.RTDate == 0) {
            rt.RTDate = std::trunc(today);
        } else if (rt.RTDate < 0 || !std::isfinite(rt.RTDate)) {
            // The old value has to be logged before the next line overwrites it. isfinite is
            // needed for NaN, which is not below 0.
            LogError(QLatin1String(unit), 12304, QStringLiteral("Invalid RTDate: ") + FloatText(rt.RTDate));
            rt.RTDate = std::trunc(today);
        }
        // Times are fractions of a day, so five o'clock is 5 / 24, about 0.2083.
        const double fiveOClock = 5.0 / 24.0;
        if (rt.RTTime == 0) {
            // Midnight is stored as 0 as well and therefore cannot be told from a missing time; it
            // becomes 05:00 too.
            rt.RTTime = fiveOClock;
        } else if (rt.RTTime < 0 || rt.RTTime >= 1 || !std::isfinite(rt.RTTime)) {
            LogError(QLatin1String(unit), 12305, QStringLiteral("Invalid RTTime: ") + FloatText(rt.RTTime));
            rt.RTTime = fiveOClock;
        }
        ShowGroup(G::Live, n, form);
        // The logo calls follow the Live group, which has put the prompt into the combo for an
        // empty name by then.
        if (rt.RTLocationLogo.isEmpty())
            form.Call(QStringLiteral("ClearLocationLogo"));
        if (rt.RTRaceLogo.isEmpty())
            form.Call(QStringLiteral("ClearRaceLogo"));

        // FIS Live.
        ShowGroup(G::FISLive, n, form);
        form.SetChecked(QStringLiteral("FISLiveCheckBox"), n.FISLiveData.FISLiveSending);
        return true;
    }
    LOG_CATCH(unit, 12306)
    return false;
}

bool FormRefused(const HeaderFormModel& form)
{
    // Three-run slalom only as ordinary alpine.
    const int sport = form.Index(QStringLiteral("SportGroup"));
    // Event 12 is the three-run slalom of the shared alpine and masters list. Other disciplines
    // are tested out first, as their lists are shorter and the number has no meaning there. For
    // masters the answer is yes at once; for alpine the para or telemark tick decides.
    const int event = form.Index(QStringLiteral("RaceTypeGroup"));
    return (sport == AlpineSport || sport == MastersSport) && event == 12 &&
           (sport != AlpineSport || form.Checked(QStringLiteral("ParaEventCheckBox")) ||
            form.Checked(QStringLiteral("TelemarkCheckBox")));
}

HeaderStoreResult FormToHeader(HeaderFormModel& form, NonCompType& n)
{
    using G = BindingGroup;
    try {
        // Both are read before anything is stored, and the steps below use these two values
        // throughout.
        const int sport = form.Index(QStringLiteral("SportGroup"));
        const int event = form.Index(QStringLiteral("RaceTypeGroup"));

        // 2. Three-run slalom only as ordinary alpine.
        if (FormRefused(form)) {
            // Nothing has been written to the race yet, so after a refusal the record is entirely
            // as before. Storing goes on past single unreadable fields, and the function then
            // still returns Stored; Refused comes from here alone.
            Prompt().Error(ThreeRunSlalomRefusedText);
            return HeaderStoreResult::Refused;
        }
        HeaderDataType& h = n.Header;

        // 3. The race name.
        ReadGroup(G::Name, form, n);

        // 4 and 5. Discipline flags and the event. With no discipline chosen
        // the radios say nothing, and the race keeps its kind.
        if (sport >= 0) {
            // The four flags are set together, so at most one is true afterwards; alpine is the
            // case where none is. They have to be right before the steps below, which ask for
            // them.
            h.Snowboard = sport == SnowboardSport;
            h.XC = sport == CrossCountrySport;
            h.Masters = sport == MastersSport;
            h.Freestyle = sport == FreeskiSport;
            switch (sport) {
            case SnowboardSport:
                // Position 0 of the qualifying radio is "One Run". The best-of-two box is read
                // here directly, ahead of its own field, because the number of runs depends on it.
                SnowboardEventFields(event, form.Index(QStringLiteral("PGSQualifyingRadio")) == 0,
                                     form.Checked(QStringLiteral("BXBestCheckBox")), h.RaceType, h.NumRuns);
                break;
            case CrossCountrySport: CrossCountryEventFields(event, h.XCRaceType, h.NumRuns); break;
            case FreeskiSport:
                // The race's present number of runs goes in and may come out unchanged, as
                // FreeskiEventFields keeps 1 or 2 for events other than ski cross.
                FreeskiEventFields(event, form.Checked(QStringLiteral("BXBestCheckBox")), h.RaceType, h.NumRuns);
                break;
            // With no event chosen the lookup finds no row and leaves race type and runs alone, so
            // the result needs no test.
            default: AlpineEventFields(event, h.RaceType, h.NumRuns); break;
            }
        }

        // 6 and 7. Race level and snowboard level, when the text is an item.
        const int level = MatchingItem(form, QStringLiteral("ComboBox20"), RaceLevelItems());
        // A level whose letter was unknown shows as an empty text, matches no item and so keeps
        // its letter in the record.
        if (level >= 0)
            h.RaceLevel = RaceLevelLetter(level);
        const int sbLevel = MatchingItem(form, QStringLiteral("SnowboardLevelCombo"), SnowboardLevelItems());
        // The position counts from 0 and the level from 1; a text that is no item leaves the old
        // level.
        if (sbLevel >= 0)
            h.SnowboardLevel = sbLevel + 1;

        // 8. The snowboard points range.
        ReadGroup(G::Overwrite, form, n);

        // 9. Cross country: technique and distance.
        if (h.XC) {
            // In cross country RaceType holds the technique, 1 for classic and 2 for freestyle,
            // while the event is in XCRaceType. This must follow the event step, which sets the
            // latter.
            const int technique = form.Index(QStringLiteral("ClassicOrFree"));
            h.XCClassic = technique == 0;
            h.RaceType = technique + 1;
            ReadGroup(G::CrossCountry, form, n);
        }

        // 10 and 11. Rounds, judges or heat size, best or advancing.
        const auto guarded = [](auto&& read) {
            // Gives each of these reads its own catch, as ReadGroup does for the table. Since the
            // number is worked out before it is assigned, a failed read leaves that field
            // unchanged and the next one still runs.
            try {
                read();
            }
            LOG_CATCH(unit, 12307)
        };
        guarded([&] { h.SnowboardRounds = LeadingNumber(form.Text(QStringLiteral("NumberRoundsCombo"))); });
        guarded([&] { h.SnowboardCurrentRound = LeadingNumber(form.Text(QStringLiteral("CurrentRoundCombo"))); });
        // Asks the flags and race type stored a moment ago, not the old ones, because they tell
        // what the two shared combos contain. Asked earlier, a heat size could end up as a number
        // of judges.
        if (ShownEventKindOf(h, event).Cross) {
            guarded([&] { h.BXNumberInHeat = NumberOf(form.Text(QStringLiteral("NumberJudgesCombo"))); });
            guarded([&] { h.BXNumberAdvance = NumberOf(form.Text(QStringLiteral("ScoreBestCombo"))); });
        } else {
            guarded([&] { h.SnowboardNumJudges = NumberOf(form.Text(QStringLiteral("NumberJudgesCombo"))); });
            guarded([&] { h.SnowboardNumBest = NumberOf(form.Text(QStringLiteral("ScoreBestCombo"))); });
        }
        h.BXConsolationHeat = form.Checked(QStringLiteral("CheckBox2"));
        guarded([&] { h.SnowboardBestOf = NumberOf(form.Text(QStringLiteral("ScoreBestOfCombo"))); });

        // 12. Scored, never for a national masters race.
        h.ScoredRace = form.Checked(QStringLiteral("ScoredCheckBox"));
        // Needs the discipline and the level from the earlier steps. 'U' is the national level,
        // item 0 of the level list.
        if (h.Masters && h.RaceLevel == QLatin1Char('U'))
            h.ScoredRace = false;

        // 13 to 16. The remaining fields.
        for (G g : {G::FirstFields, G::Header, G::Weather, G::Intervals, G::EventFlags, G::RunData, G::Factors,
                    G::Officials, G::JudgeFunctions, G::Judged, G::Slopestyle, G::Live, G::FISLive})
            ReadGroup(g, form, n);

        // The FIS Live box shows the stored state (its own handler switches
        // sending) and the state is read back from it.
        form.SetChecked(QStringLiteral("FISLiveCheckBox"), n.FISLiveData.FISLiveSending);
        n.FISLiveData.FISLiveSending = form.Checked(QStringLiteral("FISLiveCheckBox"));
    }
    LOG_CATCH(unit, 12308)
    return HeaderStoreResult::Stored;
}
