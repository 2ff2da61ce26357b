#pragma once
// What the judges' keypad scoring window reaches outside the scoring layer:
// the Dak board, the keypad log window, the Dak control window and the
// announcer screen. The program installs the real calls when it starts; until
// then each action does nothing and says once on the diagnostic output that
// its window is not there, and the announcer answers "not showing".

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct KeyPadFormSeams {
    // The Dak board (its control window's SendToDak, ClearSeries,
    // AddToSeries, StartSeries and the display choice, by item index:
    // 3 "Single Page").
    std::function<void(int frame, const QString& text)> SendToDak;
    std::function<void()> ClearSeries;
    std::function<void(const QString& page)> AddToSeries;
    std::function<void(int frame)> StartSeries;
    std::function<void(int choice)> SetDakDisplayChoice;

    // "Show Key Pad Log" and "Dak Control": show those windows.
    std::function<void()> ShowKeyPadLog;
    std::function<void()> ShowDakControl;
    // The keypad log's rows changed (a note was written): its window shows
    // them again.
    std::function<void()> RefreshKeyPadLog;

    // The announcer screen: whether it shows, "Announcer Screen" (show it),
    // ShowLine (a line of the scores grid), AddToRecent (a bib just
    // accepted) and the rows of its leader grid (rows 1.., six cells each).
    std::function<bool()> AnnouncerShowing;
    std::function<void()> ShowAnnouncer;
    std::function<void(int line)> AnnouncerShowLine;
    std::function<void(const QString& bib)> AnnouncerAddToRecent;
    std::function<void(const std::vector<QStringList>& rows)> AnnouncerLeaderRows;

    // The main window's event name field (the update file's name attribute)
    // and the text of its current-round choice. Without one installed: the
    // race name of the current half's header, and the round's own text
    // ("1 - Finals", "2 - Semi-Finals", "3 - Quarter-Finals").
    std::function<QString()> EventName;
    std::function<QString()> RoundDescription;
};

// The seams in use; every member that was left empty acts as said above.
const KeyPadFormSeams& KeyPadSeams();
// Installs the seams (copied); an empty member keeps its "not there" default.
void SetKeyPadFormSeams(const KeyPadFormSeams& seams);
// Back to "nothing there" (tests).
void ResetKeyPadFormSeams();
