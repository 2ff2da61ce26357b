#pragma once
// The entries the timing screens' pop-ups offer, worked out from the session
// and the race data, and where a dragged pop-up may go. The windows only show
// what these give.

#include <QPoint>
#include <QString>
#include <array>

class TimingSession;

struct PopUpEntry {
    QString Caption;
    bool Enabled = true;
    bool Visible = true;
};

// The competitor action list (TTimingPopUpForm); puAction codes: DNF 1,
// Edit 2, passed 3, was passed 4, swap with start 5, swap with finisher 6,
// To Dak 7, To CODI 8, TOD Edit 9, TOD Fix 10.
struct CompetitorPopUpEntries {
    QString Caption;  // "Bib - " + bib
    PopUpEntry DNF, Edit, PassedBib, PassedBy, SwapWithStart, SwapWithFinisher, ToDak, ToCodi, TODEdit, TODFix, Cancel;
    // "DN&F" and "&Edit" widened to the width of "&TOD Edit" (Dak box hidden).
    bool WidenDNFAndEdit = false;
};
CompetitorPopUpEntries CompetitorPopUpFor(const TimingSession& session, int gridKind, int selectedRow,
                                          const QString& bib);

// The DNF list's pop-up (TDNFPopUpForm): Undo DNF 1, Edit 2, TOD Edit 9,
// TOD Fix 10.
struct DNFPopUpEntries {
    QString Caption;
    PopUpEntry UndoDNF, Edit, TODEdit, TODFix, Cancel;
};
DNFPopUpEntries DNFPopUpFor(const TimingSession& session, const QString& bib);

// The intermediate pop-up (TIntervalPopUpForm): false int (puAction 1,
// puInt), int missed (2, puInt), false speed (3, puSpeed), speed missed (4,
// puInt).
struct IntervalPopUpEntries {
    QString Caption;  // "Bib - " + bib + " Intervals"
    std::array<PopUpEntry, 6> FalseInt, IntMissed;
    std::array<PopUpEntry, 3> FalseSpeed, SpeedMissed;
    PopUpEntry Cancel;
};
IntervalPopUpEntries IntervalPopUpFor(const TimingSession& session, const QString& bib);

// The speed trap whose start input is the main timer's input mapped to
// intermediate k, or 0.
int SpeedTrapForIntermediate(int k);

// A pop-up moved by the user is pulled back to within 400 pixels left or
// right and 200 above or 400 below where it opened.
QPoint ClampPopUpPosition(const QPoint& opened, const QPoint& moved);
