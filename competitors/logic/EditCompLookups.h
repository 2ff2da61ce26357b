#pragma once
// The competitor editor's look-ups: the national and FIS points lists by
// number and by name, the collegiate list, the Quorvane competitor look-up
// and the para class factor. Each works on the texts of the editor's fields
// (EditorLookupFields) or on its working copy, never on the race store; the
// window moves the texts to and from its controls.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "competitors/lists/PointsLists.h"
#include "competitors/logic/EditCompRules.h"
#include "core/FixedArray.h"
#include "core/RaceRecords.h"

// ---------------------------------------------------------------- list panel

// The header line of the look-up list for the race.
QString CompLookupHeaderText(const HeaderDataType& header);
inline const QString CompLookupNoteText =
    QStringLiteral("Click to select or use  up and down arrow to choose and [Enter] to accept");

// The entry of Points [1..8] a list line shows for the race's discipline.
// The FIS list of a para race shows the para class instead: 0.
int NationalPointsIndex(const HeaderDataType& header);
int FISPointsIndex(const HeaderDataType& header);

// One line of the look-up list: 60 characters for display, then the entry's
// 1-based number in its list.
QString NationalListLine(const USSACompType& entry, int entryNumber, const HeaderDataType& header);
QString FISListLine(const FISCompType& entry, int entryNumber, const HeaderDataType& header);
// The entry number of a line (its text from character 61 on); 0 for none.
int ListLineEntryNumber(const QString& line);

// The lines the look-up list shows while the name field holds typed; none
// (the list hides) for a text with "(" or ",", fewer than 2 characters, or
// the race's list empty. A national-level race searches the national list
// with accents folded, any other race the FIS list without.
QStringList NameLookupLines(const QString& typed, const HeaderDataType& header, const USSAListType& national,
                            const FISListType& fis);

// ---------------------------------------------------------------- filling fields

// The editor fields a look-up may change, as texts.
struct EditorLookupFields {
    QString Name, YearOfBirth, Class, Team, Club, USSANumber, FISNumber, USCSANumber, Gender;
    // The text the para class list is set to; ParaClassSet tells the window
    // to show it and run its change handler.
    QString ParaClass;
    bool ParaClassSet = false;
    FixedArray<QString, PointsRows> NationalPoints;
    FixedArray<QString, PointsRows> FISPoints;
};

// A primary source fills name, year of birth and class as well; a follow-up
// source, shown after the primary one, overwrites what both give.
enum class ListSource { Primary, FollowUp };

void ShowNationalListEntry(const USSACompType& entry, ListSource source, const HeaderDataType& header,
                           EditorLookupFields& fields);
void ShowFISListEntry(const FISCompType& entry, ListSource source, const HeaderDataType& header,
                      EditorLookupFields& fields);
// In a collegiate event: the USCSA number and the school of the entry whose
// national number is the national number field's.
void FillUSCSAFromNationalNumber(const HeaderDataType& header, EditorLookupFields& fields);

// The look-ups of a left national or FIS number field (whether the text
// changed is the caller's test): the entry as primary source, then the
// other list's entry behind it as follow-up. True when an entry was found.
bool LookUpNationalNumber(const HeaderDataType& header, const USSAListType& national, const FISListType& fis,
                          EditorLookupFields& fields);
bool LookUpFISNumber(const HeaderDataType& header, const USSAListType& national, const FISListType& fis,
                     EditorLookupFields& fields);
// A picked line of the look-up list: its entry as primary source and the
// other list's entry behind it as follow-up. False (nothing changed) for a
// line without an entry number or one the list no longer holds.
bool PickListEntry(const QString& line, const HeaderDataType& header, const USSAListType& national,
                   const FISListType& fis, EditorLookupFields& fields);

// The warning for a FIS number (checked only while its field shows) or a
// national number that another competitor of 1..NumberComps (slot editWho
// passed over) holds exactly; the first match decides; empty otherwise.
QString CheckNumberDuplicates(const SexType& half, int editWho, bool fisNumberShown, const QString& fisNumber,
                              const QString& nationalNumber);

// ---------------------------------------------------------------- collegiate fields

inline const QString USCSAClassNeedsNumberText =
    QStringLiteral("Sorry, the competitor must have a USCSA Number to set the Class to 'A' or 'B'");
inline const QString USCSAFallbackClass = QStringLiteral("Unscored/Guest");
// Class A or B chosen while the USCSA number field is empty.
bool USCSAClassNeedsNumber(const QString& chosenClass, const QString& uscsaNumber);
// A left USCSA number field: true with the school when the collegiate list
// knows the number; otherwise the error (list loaded) or the warning (no
// list) is shown and the caller empties the field.
bool CheckUSCSANumber(const QString& number, QString& schoolAbbreviation);
QString USCSAHelpText();

// ---------------------------------------------------------------- Quorvane look-up

// The setting (program settings store) naming the live results service's
// competitor look-up: a host, a host and port, or an address beginning
// "https://". There is no built-in address.
inline const QString QuorvaneLookupSetting = QStringLiteral("Quorvane Lookup Address");
// The request for an ID: the script "QVIDLookup.php" at the address, the ID
// percent-encoded as the query's "QVID" value. Empty without an address.
QString QuorvaneLookupURL(const QString& address, const QString& id);
// Asks the service (HTTPS GET) for the ID. A failure, no address set
// included, goes to the error log only: false, reply untouched.
bool RequestQuorvaneLookup(const QString& id, QString& reply);

// A reply split at "|": at most 50 fields; the split ends when the rest is
// blank; a rest without "|" is the last field.
QStringList SplitFields(const QString& text);

struct QuorvaneReply {
    enum class Kind { Message, Incorrect, Data };
    Kind Result = Kind::Message;
    QString Message;  // the warning to show for Message and Incorrect
    int64_t LoginID = 0;
    QString QVID, Name, Team, Club;
    QString YearOfBirth;  // empty: leave the field
    QString USSANumber;   // empty: leave the field
    QString FISNumber;    // empty: leave the field
};
QuorvaneReply ReadQuorvaneReply(const QString& reply, const HeaderDataType& header);

inline const QString QuorvaneEmptyIDText = QStringLiteral("Must enter an ID to search for!!");
inline const QString QuorvaneOverwriteText =
    QStringLiteral("There is already data for this competitor, are you sure?");

// ---------------------------------------------------------------- para fields

// A para class chosen (para races only): the working copy's class and factor
// for the race's discipline (classes compared with blanks removed); the text
// the factor field then shows, blank for 0. Outside a para race the copy is
// left and the current factor text returned.
QString ChooseParaClass(CompetitorType& competitor, const QString& choice, const HeaderDataType& header);
// A typed factor into the copy; the text the field shows again.
QString TypeParaFactor(CompetitorType& competitor, const QString& text);
