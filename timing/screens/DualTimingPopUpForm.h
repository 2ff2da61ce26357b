#pragma once
// The action list of a competitor on the dual-course screen: a small dialog,
// on top, made for each click on one of the six course grids and freed
// afterwards. It shows the entries the dual engine offers and leaves the
// choice in puAction (DNF 1, Edit 2, passed 3, was passed by 4, swap with
// start 5, swap with finisher 6; 0 for Cancel or a close); the screen carries
// it out. A drag is pulled back near where it opened (TPopUpList).

#include <QPoint>
#include <QString>

#include "timing/devices/PopUpList.h"
#include "timing/screens/logic/DualCourseSession.h"

class QFrame;

class TDualTimingPopUpForm : public TPopUpList {
    Q_OBJECT

public:
    explicit TDualTimingPopUpForm(QWidget* parent = nullptr);

    // Caption "Bib - " + bib and the entries as the engine gives them. Edit
    // stays off: the competitor editor is not reached from here yet.
    void SetItems(const QString& bib, const DualPopUpItems& items);
    // Where it opens for a click on `source` (1..3 left course, 4..6 right)
    // of the dual screen `screen`: 390 (left course) or 260 (right) pixels
    // right of the screen's left edge, `offset` below its top, fitted into
    // the work area of the monitor nearest the screen.
    void PlaceFor(const QWidget* screen, int source, int offset);

    TPopUpEntryLabel* DNFLabel = nullptr;
    TPopUpEntryLabel* EditLabel = nullptr;
    TPopUpEntryLabel* PassedBibLabel = nullptr;
    TPopUpEntryLabel* PassedByLabel = nullptr;
    TPopUpEntryLabel* SwapWithStartLabel = nullptr;
    TPopUpEntryLabel* SwapWithFinisherLabel = nullptr;
    QFrame* Separator = nullptr;
    TPopUpEntryLabel* CancelLabel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Where PlaceFor put it: the place a drag is pulled back to (a framed
    // window may report its place without the frame while it is shown).
    QPoint placed_;
    bool hasPlace_ = false;
};
