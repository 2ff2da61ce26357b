#pragma once
// What every exchange with the live results service (Quorvane) shares: its
// addresses (settings), the form post with its checks (QVPost), the text
// escaping of every value sent (RTFix), the reply of a registration, the
// worker that runs one request in the background and hands the reply to the
// user-interface thread (QVStartRequest), and the rules of the live results
// tab's registration and un-registration as plain functions over plain
// values, so the tab only reads its controls and shows what they return.
//
// Requests carry the race key and the organiser's password: nothing here logs
// or shows them (QVRedacted is the form for any display).

#include <QString>
#include <functional>

#include "core/Exceptions.h"

// ---------------------------------------------------------------- addresses

inline const QString LiveResultsAddressSetting = QStringLiteral("Live Results Address");
inline const QString BuiltInLiveResultsAddress = QStringLiteral("https://live.quorvane.com");
inline const QString LiveResultsPublicSiteSetting = QStringLiteral("Live Results Web Site");
inline const QString BuiltInLiveResultsPublicSite = QStringLiteral("https://www.quorvane.com");
inline const QString BuiltInLiveResultsScriptExt = QStringLiteral("php");

// The value of an address setting under the program's settings key: the
// stored text (trimmed) when the setting exists, even when it is empty, else
// the built-in address.
QString LiveResultsSettingAddress(const QString& settingName, const QString& builtIn);

// Reads the service's base address ("Live Results Address", any trailing "/"
// removed) and sets the script extension ("php"). The main window calls it
// once at start-up; until then the built-in address holds.
void LoadLiveResultsSettings();
// The base address (HTTPS, no trailing "/") and the scripts' extension.
QString LiveResultsURL();
QString LiveResultsScriptExt();
// Tests and start-up: sets the base address (trailing "/" removed).
void SetLiveResultsURL(const QString& address);
// The public site shown to the organiser ("Live Results Web Site").
QString LiveResultsWebSite();
// The base address + "/" + script + "." + the extension.
QString QVEndpoint(const QString& script);
// The service's page of a race: the base address + "/race2.php?r=" + id.
QString QVRacePage(int raceID);

// ---------------------------------------------------------------- the form post

// Raised by QVPost for a refused destination, parameters in the address, a
// bad race key and a status outside 200..299. Transport failures raise the
// HTTPS routine's EHTTPClientError.
class EQuorvaneError : public EProgramError {
public:
    using EProgramError::EProgramError;
};

// Posts Data to URL and returns the reply text, on the calling thread:
// - a URL to the plain-HTTP form of the base address is sent over HTTPS;
// - a URL not under the base address raises "Invalid Quorvane destination",
//   one holding "?" "Quorvane parameters must use POST", a non-empty Key
//   that is not a valid race key "Invalid Quorvane race key", all before
//   anything is sent;
// - the body is Data without its leading "&" and "?", then "&v=2", then
//   "&k=" + Key when Key is not empty (values are not encoded here: callers
//   pass them through RTFix);
// - redirects are not followed; a status outside 200..299 raises
//   "Quorvane rejected the request (HTTP %d). Check the software version and
//   race registration.".
QString QVPost(const QString& URL, const QString& Data, const QString& Key);

// The form body QVPost sends for Data and Key.
QString QVPostBody(const QString& Data, const QString& Key);

// A request text as it may be shown (the tab's diagnostic field, the trace):
// the value of every "p" parameter (the organiser's password) and of every
// "k" parameter (the race key) replaced by "[redacted]".
QString QVRedacted(const QString& text);

// ---------------------------------------------------------------- escaping

// A value made safe for a form body that the service decodes: a blank
// becomes "+", an apostrophe "`", an ampersand "and", a number sign is
// removed, "+" and "%" become "{43}" and "{37}", and every character outside
// the safe set (! # $ ( ) * , - . / 0-9 = @ A-Z [ \ ] ^ _ ` a-z ~) becomes
// "{" + its UTF-16 code unit in decimal + "}". A fault gives an empty text
// (logged).
QString RTFix(const QString& text);

// ---------------------------------------------------------------- registration

// The reply of rtregister, trimmed: "id*key*" with an id above 0 and a valid
// race key. Only then are raceID and raceKey set and the result true.
bool QVParseRegistrationReply(const QString& reply, int& raceID, QString& raceKey);

// "&STExtra=|hHT=" + the results-display choice (0 all, 1 first run only,
// 2 none).
QString RTHideTimesExtra(int index);

// The tab's fields as the registration sends them.
struct RTRegistrationValues {
    QString Country;
    QString State;
    QString Resort;
    QString RaceType;
    QString SexTitle;  // "Men", "Women", "Masters"
    QString RaceName;
    double RaceDate = 0;   // Delphi date-time: the date counts
    double StartTime = 0;  // Delphi date-time: the time of day counts
    QString LocationLogo;
    QString RaceLogo;
    QString Password;
    QString UserID;
    QString NationalRaceCode;  // HeaderDataType.USSARaceCode
    QString FisRaceCode;
    int HideTimes = 0;  // RTHideTimes, also the display choice's index
};

// Empty when the race may be registered, else the warning to show: a blank
// race name "Must have a Race Name or Description to register the race!",
// a trimmed password holding anything but 0-9, A-Z, a-z "Password may only
// include characters and digits!" (the tab then empties its password).
QString RTRegistrationRefusal(const QString& raceName, const QString& trimmedPassword);

// The request data of rtregister: "?c=", "&s=", "&r=", "&t1=", "&t2=", "&d=",
// "&t=" (date "yyyy-mm-dd " and time "hh:nn"), "&S=U", then "&LL=", "&RL=",
// "&p=", "&ui=", "&UC=", "&FC=" each only when not empty, then
// RTHideTimesExtra and "&HTimes=". Every value through RTFix.
QString RTRegistrationData(const RTRegistrationValues& values);

inline const QString RTRegisteredInvalidReply =
    QStringLiteral("Quorvane did not return a valid secure registration.");
// The information shown after a registration.
QString RTRegisteredText(const QString& publicSite);

inline const QString RTUnregisterQuestion =
    QStringLiteral("This will delete the race listing from the web site\r\rAre you sure?");

// What the tab does with the reply of rtdelete.
struct RTUnregisterAction {
    enum class Kind {
        // Bump the race context, clear the id, key and password, refresh the
        // tab, save the race, show Text as information.
        Deleted,
        // Show Text (the reply as it is) as a warning; nothing changes.
        ShowReply,
        // Show Text as a warning; nothing changes.
        Failed,
    };
    Kind What = Kind::Failed;
    QString Text;
    bool operator==(const RTUnregisterAction&) const = default;
};
// A reply with "*" that holds "deleted": Deleted ("Your race is no longer
// registered"); a reply without "*": ShowReply; anything else: Failed
// ("Unable to delete the race listing").
RTUnregisterAction RTUnregisterReply(const QString& reply);

// ---------------------------------------------------------------- the worker

// The reply of a worker request and its error text (empty on success).
using TQVReply = std::function<void(const QString& reply, const QString& error)>;

inline const QString QVRequestPendingText = QStringLiteral("A Quorvane request is already pending");
inline const QString QVRaceChangedText = QStringLiteral("Race changed");

// Starts one request on a worker thread (TQVWorker): QVPost with the URL,
// data and key; the callback then runs on the user-interface thread (the
// application object's thread) with the reply, or an empty reply and the
// error's message. When the race context version moved since the start, the
// reply is emptied and the error is "Race changed". The busy flag is set
// here (compare-and-swap; "A Quorvane request is already pending" when it
// was set) and cleared after the delivery, also when the callback raises.
// Call from the user-interface thread; the callback's objects must outlive
// the request. Once the application stops processing events (it quits), a
// worker whose reply can no longer be delivered gives up.
void QVStartRequest(const QString& URL, const QString& Data, const QString& Key, TQVReply Callback);
// True while a worker request is pending.
bool QVRequestPending();

// Test use: the busy flag cleared (a worker still running is not affected).
void ResetQVRequests();
