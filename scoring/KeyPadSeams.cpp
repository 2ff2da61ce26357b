/*
 * Holds the one set of callbacks through which keypad scoring reaches the windows around it. Every
 * set, at first use, install or reset, passes through WithDefaults, which fills each empty member,
 * so callers can invoke any member without testing it first. The set is a function-local static
 * that is overwritten in place, so a reference obtained earlier from KeyPadSeams() sees the newly
 * installed functions.
 */
#include "scoring/KeyPadSeams.h"

#include "core/NotThereYet.h"
#include "core/RaceStore.h"

namespace {

// The windows an action belongs to, as the diagnostic line names them.
const QString DakWindow = QStringLiteral("TDakForm");
const QString KeyPadLogWindow = QStringLiteral("TKeyPadLogForm");
const QString AnnouncerWindow = QStringLiteral("TAnnouncerScreenForm");

QString RoundText(int round)
{
    switch (round) {
    case 1:
        return QStringLiteral("1 - Finals");
    case 2:
        return QStringLiteral("2 - Semi-Finals");
    case 3:
        return QStringLiteral("3 - Quarter-Finals");
    default:
        return QString();
    }
}

// Works on its own copy, so the caller's struct stays as it was. A member added to the struct
// needs a default here as well, because calling an empty std::function throws
// std::bad_function_call.
KeyPadFormSeams WithDefaults(KeyPadFormSeams s)
{
    if (!s.SendToDak)
        s.SendToDak = [](int, const QString&) { LogNotThereYet(DakWindow, QStringLiteral("SendToDak")); };
    if (!s.ClearSeries)
        s.ClearSeries = [] { LogNotThereYet(DakWindow, QStringLiteral("ClearSeries")); };
    if (!s.AddToSeries)
        s.AddToSeries = [](const QString&) { LogNotThereYet(DakWindow, QStringLiteral("AddToSeries")); };
    if (!s.StartSeries)
        s.StartSeries = [](int) { LogNotThereYet(DakWindow, QStringLiteral("StartSeries")); };
    if (!s.SetDakDisplayChoice)
        s.SetDakDisplayChoice = [](int) { LogNotThereYet(DakWindow, QStringLiteral("DisplayTypeRadio")); };
    if (!s.ShowKeyPadLog)
        s.ShowKeyPadLog = [] { LogNotThereYet(KeyPadLogWindow, QStringLiteral("Show")); };
    if (!s.ShowDakControl)
        s.ShowDakControl = [] { LogNotThereYet(DakWindow, QStringLiteral("Show")); };
    if (!s.RefreshKeyPadLog)
        s.RefreshKeyPadLog = [] { LogNotThereYet(KeyPadLogWindow, QStringLiteral("Refresh")); };
    // A question rather than an action, so it answers false without writing a diagnostic line.
    if (!s.AnnouncerShowing)
        s.AnnouncerShowing = [] { return false; };
    if (!s.ShowAnnouncer)
        s.ShowAnnouncer = [] { LogNotThereYet(AnnouncerWindow, QStringLiteral("Show")); };
    if (!s.AnnouncerShowLine)
        s.AnnouncerShowLine = [](int) { LogNotThereYet(AnnouncerWindow, QStringLiteral("ShowLine")); };
    if (!s.AnnouncerAddToRecent)
        s.AnnouncerAddToRecent = [](const QString&) { LogNotThereYet(AnnouncerWindow, QStringLiteral("AddToRecent")); };
    if (!s.AnnouncerLeaderRows)
        s.AnnouncerLeaderRows = [](const std::vector<QStringList>&) {
            LogNotThereYet(AnnouncerWindow, QStringLiteral("LeaderGrid"));
        };
    // The header is read at each call, not when the default is installed, so the name follows a
    // change of the current half; the round text below works the same way.
    if (!s.EventName)
        s.EventName = [] { return CurrentHalf().NonComp.Header.RaceName; };
    if (!s.RoundDescription)
        s.RoundDescription = [] { return RoundText(CurrentHalf().NonComp.Header.SnowboardCurrentRound); };
    return s;
}

KeyPadFormSeams& Installed()
{
    static KeyPadFormSeams seams = WithDefaults(KeyPadFormSeams{});
    return seams;
}

}  // namespace

const KeyPadFormSeams& KeyPadSeams() { return Installed(); }

// Replaces the whole set: a member left empty falls back to its default, not to the function
// installed before. To change one member, start from a copy of KeyPadSeams().
void SetKeyPadFormSeams(const KeyPadFormSeams& seams) { Installed() = WithDefaults(seams); }

void ResetKeyPadFormSeams() { Installed() = WithDefaults(KeyPadFormSeams{}); }
