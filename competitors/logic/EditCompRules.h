#pragma once
// The competitor editor's rules: what it shows for the race kind of the
// current half, how its points grid maps onto the sport's arrays, how a typed
// run result or cross-country time changes a run, the amount paid, the year
// of birth, the duplicate warnings, the audit lines and the read-back on OK.
// The window only moves texts between its controls and these functions.

#include <QString>
#include <cstdint>

#include "competitors/logic/AmountPaid.h"
#include "core/FixedArray.h"
#include "core/RaceRecords.h"

// ---------------------------------------------------------------- race kind

// The sport whose points the grid shows, tested in this order.
enum class PointsSport { CrossCountry, Freeski, Snowboard, Alpine, Masters };
PointsSport PointsSportOf(const HeaderDataType& header);

inline constexpr int PointsRows = 7;

// Which controls show, and their captions, for a header.
struct EditorVisibility {
    QString NationalNumberCaption;  // LGB + " Number"
    QString NationalPointsCaption;  // LGB + " Points"
    int ClassMaxLength = 4;         // 5 in cross country
    QString ClassCaption;           // "Class (eg J-1)" or "Class (1..14)"

    bool StartNumber = false;
    bool FISNumber = false;
    bool DistanceSeed = false;
    bool GenderHeat = false;
    QString GenderHeatCaption;    // "Gender (M/F)" or "            Heat"
    int GenderHeatMaxLength = 0;  // 1 for the heat letter, 0 no limit
    bool GenderAsWord = false;    // masters / cross country: "Male" or "Female", keys M and F only
    bool SnowSeed = false;
    bool PreQualify = false;
    bool TTRGR = false;
    QString TTRGRCaption;  // "TTR G/R" or "     G/R"
    bool TTROther = false;
    bool USCSA = false;
    bool TelemarkRun1 = false;
    bool TelemarkRun2 = false;
    bool Para = false;

    // Points grid, rows 1..7.
    bool NationalHeader = false;
    bool FISHeader = false;
    FixedArray<bool, PointsRows> NationalCell;
    FixedArray<bool, PointsRows> FISCell;
    FixedArray<bool, PointsRows> RowLabelShown;
    FixedArray<QString, PointsRows> RowLabel;
    FixedArray<bool, PointsRows> RowLabelEnabled;
    bool Row7CellsEnabled = false;

    // Result rows.
    bool ThreeRunSlalom = false;
    FixedArray<bool, 3> RunResult;
    bool JudgedRounds = false;  // rounds 1..3 open the judge-score editor
    bool CrossRounds = false;   // rounds 1..5 open the heat editor
    FixedArray<bool, 5> Round;
    bool PublishedStart = false;
    bool XCTimes = false;
    bool Pursuit = false;
    QString PursuitCaption;
};

// Judged event: halfpipe, slopestyle or big air.
bool IsJudgedEvent(const HeaderDataType& header);
// A three-run ordinary alpine slalom (as IsThreeRunSlalom, for this header).
bool IsThreeRunSlalomHeader(const HeaderDataType& header);

EditorVisibility EditorVisibilityFor(const HeaderDataType& header);

// ---------------------------------------------------------------- points grid

// The points field behind cell row 1..7 of the national (fis false) or FIS
// column for the sport; nullptr when the sport has no field there.
int32_t* PointsCell(CompetitorType& competitor, PointsSport sport, int row, bool fis);

// The grid's texts: two decimals without padding (so 1000.00 and above read
// back as shown); empty where the sport has no field.
struct PointsGridTexts {
    FixedArray<QString, PointsRows> National;
    FixedArray<QString, PointsRows> FIS;
};
PointsGridTexts PointsToGrid(const CompetitorType& competitor, PointsSport sport);
// Every cell of the sport, shown or not, back into its field.
void GridToPoints(const PointsGridTexts& texts, PointsSport sport, CompetitorType& competitor);

// ---------------------------------------------------------------- run results

// Applies a typed result of run 1..3 to the competitor. A combined-event code
// outside a level M race empties the text and warns (the empty text then
// changes nothing). A time equal to the stored one at hundredths keeps the
// stored run whole (its exact start and finish, intermediates, audit lines).
void ApplyRunResultText(CompetitorType& competitor, int run, QString& text, const HeaderDataType& header);

// The warning for a combined-event code typed into run 1..3 outside a level M
// race; empty when the text is allowed.
QString CombinedCodeWarning(int run, const QString& text, const HeaderDataType& header);

// A cross-country finish text (run 1 finish or pursuit finish): the words
// DSQ, DNS, DNF and NPS first (DSQ status 4; DNS start and finish cleared,
// status 0; DNF finish cleared, status 2; NPS status 6, times kept), then
// the letters Q, S, F, P in that order, else a time of day into the finish
// with status 1. A time the parser refuses (it warns) changes nothing.
void ApplyXCFinishText(TimeType& run, QString& text);

// The start of a cross-country run from "Actual Start Time" / pursuit
// "Start"; a refused text (the parser warns) changes nothing.
void ApplyXCStartText(TimeType& run, QString& text);
// The published start of run 1; a refused text changes nothing.
void ApplyPublishedStartText(TimeType& run, QString& text);

// ---------------------------------------------------------------- amount, year of birth

// "Comp" for a complimentary entry, else two decimals.
QString AmountPaidText(int32_t amount);
// The value OK stores: complimentary for a first letter C or c, else the
// hundredths of the text.
int32_t ParseAmountPaid(const QString& text);

// The warning for a year of birth (trimmed text) outside 1900..raceYear;
// empty when the text is empty or the year is valid.
QString YearOfBirthWarning(const QString& text, int raceYear);
// The class the field then shows: the age class of the year replaces a
// non-empty class outside Canada; otherwise the class stays.
QString ClassAfterYearOfBirth(const QString& yearText, const QString& currentClass, bool canadian);

// ---------------------------------------------------------------- duplicates

enum class DuplicateField { Bib, StartNumber, Name };
// The warning when another competitor of 1..NumberComps (slot editWho
// passed over) holds the same text (compared upper-cased); empty otherwise
// and for a blank text.
QString DuplicateWarning(const SexType& half, int editWho, DuplicateField field, const QString& text);

// ---------------------------------------------------------------- OK

// The controls' texts that OK reads back, as the window holds them.
struct EditCompFields {
    QString QVID, Bib, StartNumber, USSANumber, FISNumber, Name, YearOfBirth, Team, Club, Class;
    QString USCSAClass, USCSANumber, AmountPaid, Notes, Distance, Seed, GenderHeat;
    PointsGridTexts Points;
    QString TTRGR, TTRNationality, TTRSponsor, TTRBirthdate, TTRID;
    FixedArray<QString, 3> Result, Gate, Rule, DSQJudge, DSQNote;
    bool SnowSeed = false;
    bool PreQualify = false;
    FixedArray<QString, 2> Custom;
    FixedArray<QString, 4> Tele;  // gate and jump of run 1, then of run 2
};

// A name is given when the trimmed name is not empty.
bool NameGiven(const QString& name);

// Result + gate + rule of a run, as taken when the editor was shown and
// compared on OK.
QString RunAuditKey(const QString& result, const QString& gate, const QString& rule);

// Reads the fields back into the competitor in OK's order, then adds an
// audit line "Edit Competitor" to each run whose result, gate and rule
// differ from the key taken at show (run 3 only in a three-run slalom).
void ReadBackEditor(const EditCompFields& fields, const FixedArray<QString, 3>& originalAudit,
                    const HeaderDataType& header, CompetitorType& competitor);

// ---------------------------------------------------------------- run rows

// What the run rows show for the competitor.
struct RunRowsView {
    FixedArray<QString, 3> Result;
    FixedArray<QString, 3> GateLabel;  // "Gate #" or the para line
    FixedArray<bool, 3> GateLabelShown;
    FixedArray<QString, 3> Gate;
    FixedArray<bool, 3> GateShown;
    FixedArray<QString, 3> Rule;
    FixedArray<bool, 3> RuleShown;
    FixedArray<bool, 3> JudgeNoteShown;
    QString PublishedStart, ActualStart, Finish, Elapsed;
    QString PursuitStart, PursuitFinish, PursuitElapsed;
    FixedArray<QString, 5> Round;
};

// The run rows of the working copy. In cross country a run 1 (and a pursuit
// run 2) without a finish that is neither DSQ nor NPS becomes DNF with a
// start and DNS without, in the copy.
RunRowsView ShowRunFields(CompetitorType& competitor, const HeaderDataType& header);

// ---------------------------------------------------------------- write back

// The information shown when the competitor changed while the editor was
// open.
QString NewTimingDataText();

// Writes the editor's copy into slot 1..500 of the half only while the
// competitor there still has the change stamp taken when the editor opened;
// otherwise shows NewTimingDataText and keeps the record. True when written.
bool WriteBackIfStampUnchanged(SexType& half, int slot, const CompetitorType& copy, int64_t openedStamp);
