#pragma once
// What the main window shows, hides, enables and captions for the race half
// it displays, and its title, as plain values. The window applies the result
// to its controls and menu items by object name; nothing here touches a
// widget, so the rules are tested without a display.

#include <QMap>
#include <QString>
#include <cstdint>

#include "core/RaceRecords.h"

// The values the layout reads: the current half's header and the few window
// values the rules look at.
struct MainWindowLayoutInput {
    HeaderDataType Header;
    int CurrentSex = 1;    // 1 men, 2 women
    int ShownEvent = -1;   // item chosen in the event group, -1 none
    QString SCEvent1Text;  // SCEvent1Combo's text
    QString SCEvent2Text;  // SCEvent2Combo's text
    QString NumSTText;     // NumSTCombo's text ("none", "1", ...)
    bool SBOverwritePtsRangeChecked = false;
    bool USCSAChecked = false;
    // The printing timer box is open, or the timing set-up's timer can print
    // (TAG Heuer CP 540, ALGE Timy, Microgate REI2).
    bool PrintingTimerOpen = false;
    bool TimerCanPrint = false;
};

// The result by object name. A control or menu item missing from a map is
// left as it is.
struct MainWindowLayout {
    QMap<QString, bool> Visible;
    QMap<QString, bool> Enabled;
    QMap<QString, QString> Captions;  // label, group box and menu item texts
    QMap<QString, QString> Texts;     // contents of edits the layout fills
    QMap<QString, int> ItemIndexes;   // radio groups and combos set by index
    QMap<QString, int> Lefts;         // stated positions
    QMap<QString, int> Tops;

    bool IsVisible(const QString& name) const { return Visible.value(name, false); }
    bool IsEnabled(const QString& name) const { return Enabled.value(name, false); }
};

// The layout for a race half. Rules apply in order; where two rules name the
// same control the later one decides. A failure is logged and the result
// holds what was decided before it.
MainWindowLayout LayoutFor(const MainWindowLayoutInput& input);

// The main window's caption: the race file's name without its folder,
// " - Tindrel Scoring Software ", the About box's version label after its
// first blank and its revision string.
QString WindowTitleFor(const QString& raceFileName, const QString& versionLabelText, const QString& revisionString);
