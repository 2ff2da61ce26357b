#pragma once
// The transfer between the main window's set-up sheets (header, run data,
// officials, factors, intermediates and speed traps, live results, FIS Live)
// and one race half's block, as plain values.
//
// The window's controls are described by a form model: one value per control
// (by object name) with the control's kind and item list. HeaderToForm fills
// the model from the block, normalising a few out-of-range values in the
// block as it goes, and records every change as an ordered write that the
// window carries out on its widgets (so a handler runs where a user's change
// would run it). FormToHeader reads the model back into the block. Most
// fields go through one table of bindings (control, conversion, field); the
// discipline, event, level, rounds and judges have rules of their own.
//
// Nothing here touches a widget. Failures are logged with the unit
// "DORODaz". A number too big for its 32-bit field is logged and leaves that
// field as it was; every other field is still stored.

#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <variant>
#include <vector>

#include "core/RaceRecords.h"

// ---------------------------------------------------------------- item lists

// SportGroup: "Alpine", "Snowboard", "Cross Country", "Masters Alpine",
// "Freeski".
QStringList DisciplineItems();
inline constexpr int AlpineSport = 0;
inline constexpr int SnowboardSport = 1;
inline constexpr int CrossCountrySport = 2;
inline constexpr int MastersSport = 3;
inline constexpr int FreeskiSport = 4;

// RaceTypeGroup's items for a discipline; any index outside 0..4 (no
// discipline chosen) gets the alpine list.
QStringList EventItemsFor(int discipline);

// Race level (ComboBox20): item texts and their RaceLevel letters.
QStringList RaceLevelItems();
QChar RaceLevelLetter(int index);  // a null QChar outside 0..13
int RaceLevelIndex(QChar letter);  // -1 for a letter not in the table

// "Level 1   1000-500" ... "Level 4   260-50".
QStringList SnowboardLevelItems();

// Rounds: the design items "1".."5", the judged items (three) and the cross
// items (five); the current round's items.
QStringList DesignRoundItems();
QStringList JudgedRoundItems();
QStringList CrossRoundItems();
QStringList CurrentRoundItems();

// Judges "3".."6"; heat sizes "2".."10"; best "1".."3"; best of "1".."3".
QStringList JudgeCountItems();
QStringList HeatSizeItems();
QStringList BestItems();
QStringList BestOfItems();
// The numbers advancing from a heat: every divisor d of the heat size with
// 1 <= d < heat size, ascending (none for a heat size below 2).
QStringList AdvanceItems(int64_t heatSize);

QStringList IntervalCountItems();   // "none", "1".."6"
QStringList SpeedTrapCountItems();  // "none", "1".."3"
QStringList DistanceUnitItems();    // "Feet", "Meters"
QStringList SpeedUnitItems();       // "Miles per hour", "KM per hour"
QStringList HideTimesItems();
QStringList ClassicOrFreeItems();
QStringList PGSQualifyingItems();
QStringList PGSNumQualifyItems();
QStringList PGSPSLItems();
QStringList FISLiveRadioItems();
QStringList CombinedEventItems();  // "Downhill", "Slalom", "Giant Slalom", "Super-G"

// Texts the sheets show in place of an empty value.
inline const QString NoneText = QStringLiteral("none");
inline const QString ChooseText = QStringLiteral("choose");
inline const QString LogoPromptText = QStringLiteral("click button below then select...");
inline const QString ThreeRunSlalomRefusedText =
    QStringLiteral("Three-run slalom requires ordinary Alpine, with Para and Telemark unchecked.");

// ---------------------------------------------------------------- events

// The alpine and masters event table: index, RaceType, NumRuns.
struct AlpineEventRow {
    int Index;
    int32_t RaceType;
    int32_t NumRuns;
    bool RaceTypeOnly;  // matches on RaceType alone when shown
};
// Rows in the order they are tried when an event is shown.
const std::vector<AlpineEventRow>& AlpineEventTable();
// The event index of a header: the first matching row; with none, a
// RaceType outside 1..5 becomes 2 and the index is RaceType - 1.
int AlpineEventShown(int32_t& raceType, int32_t numRuns);
// RaceType and NumRuns of an alpine event index; false (nothing changed)
// for an index outside 0..12.
bool AlpineEventFields(int index, int32_t& raceType, int32_t& numRuns);

// What ScreenToHeader makes of the event index of the other disciplines.
void SnowboardEventFields(int index, bool oneRunQualifying, bool bestOfTwo, int32_t& raceType, int32_t& numRuns);
void CrossCountryEventFields(int index, int32_t& xcRaceType, int32_t& numRuns);
void FreeskiEventFields(int index, bool bestOfTwo, int32_t& raceType, int32_t& numRuns);
// The freeski event of a header: 0 halfpipe, 1 ski cross, 2 slopestyle,
// 3 big air, -1 none of them.
int FreeskiEventShown(const HeaderDataType& header);

// The kind of event the sheets describe: the header's flags with the event
// chosen in RaceTypeGroup (which decides for a snowboard race).
struct ShownEventKind {
    bool HalfPipe = false;
    bool Slopestyle = false;
    bool BigAir = false;
    bool Cross = false;
    bool Judged() const { return HalfPipe || Slopestyle || BigAir; }
};
ShownEventKind ShownEventKindOf(const HeaderDataType& header, int eventIndex);

// The cross event's heats, one line per round ("16 competitors in 4 heats
// round 1\r" ...).
QString BXInfoText(const HeaderDataType& header);

// ---------------------------------------------------------------- pickers

// What a date picker holds of a date-time: its whole days (0 for a value no
// picker can show); what a time picker holds: the time of day to the
// millisecond, as a fraction of a day.
double PickerDateValue(double value);
double PickerTimeValue(double value);

// ---------------------------------------------------------------- the form model

enum class FormControl { Edit, Combo, ListCombo, Check, Radio, Date, Time, Label };

// One control: Combo is an editable combo box (any text), ListCombo one that
// shows only its items.
struct FormControlEntry {
    QString Name;
    FormControl Control;
    QStringList Items;  // the design-time items
};
// Every control the transfer reads or writes.
const std::vector<FormControlEntry>& HeaderFormControls();

struct FormValue {
    FormControl Control = FormControl::Edit;
    QString Text;
    int Index = -1;
    bool Checked = false;
    double DateTime = 0;  // date: whole days; time: fraction of a day
    QStringList Items;
};

// One change for the window to carry out, in order.
struct FormWrite {
    enum class What { Text, Index, Checked, DateTime, Items, Visible, Height, Call };
    What Kind = What::Text;
    QString Name;
    QString Text;
    int Number = 0;
    bool Flag = false;
    double Real = 0;
    QStringList Items;
};

// The calls HeaderToForm asks for in the middle of the writes.
inline const QString NotesToFormCall = QStringLiteral("NotesToForm");

class HeaderFormModel {
public:
    // Every control of HeaderFormControls, empty, with its design items.
    HeaderFormModel();

    bool Has(const QString& name) const;
    FormControl ControlOf(const QString& name) const;
    QString Text(const QString& name) const;
    int Index(const QString& name) const;
    bool Checked(const QString& name) const;
    double DateTime(const QString& name) const;
    QStringList Items(const QString& name) const;

    // Changes as a control takes them, each recorded as a write. A radio
    // group clamps an index to -1..items-1; a combo shows no item for an
    // index outside its items; a list combo shows nothing for a text that is
    // not one of its items.
    void SetText(const QString& name, const QString& text);
    void SetIndex(const QString& name, int index);
    void SetChecked(const QString& name, bool checked);
    void SetDateTime(const QString& name, double value);
    void SetItems(const QString& name, const QStringList& items);
    // Writes for the window alone (a control or menu item shown or hidden,
    // a height, a call); names outside the model are allowed.
    void SetVisible(const QString& name, bool visible);
    void SetHeight(const QString& name, int height);
    void Call(const QString& name);

    // A value as the window holds it; not recorded as a write.
    void Take(const QString& name, const FormValue& value);

    const std::vector<FormWrite>& Writes() const { return writes_; }
    void ClearWrites() { writes_.clear(); }

private:
    FormValue& At(const QString& name);
    const FormValue& At(const QString& name) const;
    std::map<QString, FormValue> values_;
    std::vector<FormWrite> writes_;
};

// ---------------------------------------------------------------- bindings

// How a field is shown and read back.
enum class Conversion {
    Text,              // as stored / tabs removed
    TextTrimmed,       // trimmed both ways
    TextAsTyped,       // as stored / as typed
    Number,            // decimal text / StrToInt64Safe
    NumberOrBlank,     // empty for 0 / as number
    PlainNumber,       // decimal text, "0" included / as number
    Hundredths,        // 12.50 for 1250 / StrToHundredths
    HundredthsOrNone,  // "none" for 0 / StrToHundredths
    Check,
    NotCheck,          // the box shows the opposite of the field
    Index,             // item index; -1 for no selection
    IndexNotNegative,  // as index; -1 is stored as 0
    Date,
    Time,
    ChooseText,  // "choose" for an empty text, and back
    LogoText,    // "click button below then select..." for an empty text, and back
    CountText,   // shown as index, read as the number of its text ("none" 0)
};

// Where a binding comes in the two orders.
enum class BindingGroup {
    Name,          // race name
    Overwrite,     // snowboard points range
    FirstFields,   // "# Qualify 2nd Run"
    CrossCountry,  // distance, read for cross country only
    EventFlags,    // USCSA, telemark, para
    Header,        // the rest of the header sheet
    Weather,       // weather, snow, temperatures
    Intervals,     // intermediates and speed traps
    RunData,
    Factors,
    Officials,  // officials, judges, jury
    JudgeFunctions,
    Judged,  // halfpipe sizes and judged/cross options
    Slopestyle,
    Live,  // live results
    FISLive,
};

using FieldRef = std::variant<QString*, int32_t*, bool*, double*>;

struct HeaderBinding {
    QString Control;
    Conversion Kind;
    BindingGroup Group;
    std::function<FieldRef(NonCompType&)> Field;
    // The edit is rewritten in the shown form as soon as it is read.
    bool RewriteOnRead = false;
};

// The bindings in the order HeaderToForm shows them.
const std::vector<HeaderBinding>& HeaderBindings();

// ---------------------------------------------------------------- the transfer

// Fills the form from the block (HeaderToScreen without the widgets),
// normalising the block: discipline and event (only while SportGroup has no
// selection), snowboard level, rounds, judges, best-of, empty judge
// functions, cross-country F-values, live results date and time. today is
// the date of the run (Delphi days). False when a failure (logged) ended it;
// the writes made before it stay.
bool HeaderToForm(NonCompType& nonComp, HeaderFormModel& form, double today);

enum class HeaderStoreResult { Stored, Refused };

// Reads the form into the block (ScreenToHeader without the widgets). A
// three-run slalom that is not plain alpine is refused with the error box,
// and the block is left exactly as it was. The speed-trap lengths are
// rewritten in the form (as writes).
HeaderStoreResult FormToHeader(HeaderFormModel& form, NonCompType& nonComp);
// True when FormToHeader would refuse the form (and show its box).
bool FormRefused(const HeaderFormModel& form);
