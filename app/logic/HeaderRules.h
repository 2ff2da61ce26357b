#pragma once
// The rules behind the set-up sheets' field handlers, as plain functions:
// the conversions a field applies to its own text (feet to metres, halfpipe
// sizes in hundredths, Fahrenheit to Celsius), the choice of the next field
// for Enter, the keys a field swallows, the captions and values that follow a
// field's change, the round and best-of checks, the masters refusal, the
// para-factor refresh and the hiding of non-Canadian competitors. Nothing here
// touches a widget; the window reads its controls, calls these and shows the
// result. Failures are logged (unit "Main") and a neutral result returned.

#include <QChar>
#include <QMap>
#include <QString>
#include <cstdint>
#include <vector>

#include "app/logic/HeaderTransfer.h"
#include "core/RaceRecords.h"

// ---------------------------------------------------------------- conversions

inline constexpr double FeetPerMetre = 3.2808399;

// Rounds to the nearest whole number, halves to the even one.
int64_t RoundHalfEven(double value);

// Elevations, lengths and the cross-country course figures: "nnnnF" (any
// case) is feet, shown in whole metres, empty when that is 0; any other text
// shows the whole number it reads as ("0" for anything that is not one). A
// value that does not fit the 32-bit field it goes to becomes 0.
QString FeetToMetresText(const QString& text);

// The halfpipe's length and width in hundredths: "nnn.nnF" is feet, shown in
// metres with two decimals (empty when 0); anything else is shown as read
// with two decimals.
QString HalfpipeHundredthsText(const QString& text);

// "nnF" / "nnf" (at least two characters) in a temperature field: true, and
// the Celsius value as text (rounded, halves to even). False for any other
// text, which stays as typed.
bool FahrenheitToCelsiusText(const QString& text, QString& celsius);

// A field that holds a whole number: the number its text reads as, "0" for
// anything else (and for a value beyond the 32-bit field).
QString WholeNumberText(const QString& text);

// The vertical drop label: start - finish, empty when 0.
QString VerticalDropText(int32_t startElevation, int32_t finishElevation);

// ---------------------------------------------------------------- keys and Enter

// A field of a container, in the container's tab order.
struct NavigationField {
    bool Enabled = true;
    bool Visible = true;
};

// The field Enter moves to from field current (an index into ordered): the
// first one after it that is enabled and visible. -1 when there is none, or
// when current is not in the list: the focus stays.
int NextFieldIndex(const std::vector<NavigationField>& ordered, int current);

// The character is swallowed by a sheet field: Enter always, "&" in a
// Canadian race.
bool SwallowedFieldKey(QChar key, bool canadianRace);

// ---------------------------------------------------------------- field side effects

// What a new governing body abbreviation changes at once.
struct AbbreviationEffects {
    QMap<QString, QString> Captions;  // label objectName -> caption
    QString NumberColumnTitle;        // title of column 2 of the competitor grid
    QString LevelItem0;               // item 0 of the race-level combo
    bool SelectLevelItem0 = false;    // the level is national: the combo shows item 0
};
AbbreviationEffects AbbreviationEffectsFor(const QString& abbreviation, QChar raceLevel);

// The SSA adder controls are shown for a race of the country AUS.
bool AdderControlsShown(const QString& countryText);

// "Scored" after a new level text: checked when the level is not the
// national one (item 0); otherwise as it was.
bool ScoredAfterLevelChange(bool scoredChecked, const QString& levelText, const QString& nationalLevelText);

// The values the "Set to US Settings" / "Set to Canadian Settings" buttons
// put into the header fields.
struct CountrySettings {
    QString Country;        // Edit45
    QString GoverningBody;  // Edit43
    QString Abbreviation;   // Edit44
};
CountrySettings USSettings();
CountrySettings CanadianSettings();

// ---------------------------------------------------------------- rounds and best-of

// The number formed by the first character of a combo text ("3 - Quarter-F"
// reads 3); 0 when it is not a digit.
int LeadingNumber(const QString& text);

// The round check: the current round (first character of its text) must be
// within 1..rounds. 0 when it is; otherwise the round to show instead, which
// is the number of rounds.
int CorrectedCurrentRound(const QString& currentRoundText, const QString& roundsText);

// The best-of check of a judged event: the text "Score is Best" takes so that
// 1 <= best <= of (the "of" text when best is outside it or not a number).
QString CorrectedBestText(const QString& bestText, const QString& ofText);

// ---------------------------------------------------------------- disciplines and events

// Disciplines are SportGroup's items (AlpineSport ... FreeskiSport).

// Masters is refused in the women's half.
bool MastersRefused(int currentSex, int discipline);
// The discipline the header describes (the one a refusal sets back):
// snowboard, else cross country, else freeski, else alpine.
int DisciplineOfHeader(const HeaderDataType& header);
// Alpine to masters and masters to alpine keep the event index; every other
// change of discipline starts from item 0.
bool DisciplineChangeKeepsEvent(const HeaderDataType& before, int newDiscipline);
// Height of the event group: 178 for an alpine or masters race, else 110.
int EventGroupHeightFor(const HeaderDataType& header);

// ---------------------------------------------------------------- para factors

// The para factors are refreshed after a user's click on an event of a para
// alpine race with competitors that changed the race type.
bool ParaFactorRefreshDue(bool eventGroupFocused, bool loadingRace, int raceTypeBefore,
                          const HeaderDataType& headerAfter, int numberComps);
// Every competitor whose para class matches a row of the class table
// (blanks removed from both) gets that row's factor for the race type
// (1 DH, 2 SL, 3 GS, 4 SG); other race types and unmatched classes change
// nothing. The number of competitors changed.
int RefreshParaFactors(SexType& half, int raceType);

// ---------------------------------------------------------------- hiding non-Canadians

struct HideNonCanadiansResult {
    int NonCanadians = 0;  // competitors whose team is not CAN
    int Hidden = 0;        // of them, moved to the hidden list
};
// From the last competitor to the first, each whose Team upper-cased is not
// exactly "CAN" is hidden; a full hidden list stops the hiding.
HideNonCanadiansResult HideNonCanadians(SexType& half);
// The box after the hiding: the usual text when every non-Canadian was
// hidden, otherwise how many were and why the rest were not.
QString HideNonCanadiansMessage(const HideNonCanadiansResult& result);

// ---------------------------------------------------------------- box texts

QString CanadianSettingsInfoText();
QString USCSAEventInfoText();
QString MastersForWomenText();
QString ParaFactorsUpdatedText();
QString SSAAdderInfoText();
QString HideHelpText();
QString HideTimesInfoText();
QString CanHideHelpText();
QString NonCanadiansHiddenText();
QString NoCompetitorsToTimeText();
QString AlreadyTimingText();
