#pragma once
// The action list of a competitor on an alpine timing screen: a small window
// without a frame that the screen opens modally for each click on a grid and
// frees afterwards. It only shows the entries the pop-up rules give and
// leaves the chosen action in puAction (DNF 1, Edit 2, passed 3, was passed
// 4, swap with start 5, swap with finisher 6, To Dak 7, To CODI 8, TOD Edit
// 9, TOD Fix 10; 0 for Cancel or a close); the screen carries it out. The
// screen stops its poll while the list is open.
//
// One instance made at start-up (with the designed captions) is kept with
// the program's long-lived windows.

#include "timing/devices/PopUpList.h"
#include "timing/screens/logic/PopUpRules.h"

class QGridLayout;
class QLabel;

class TTimingPopUpForm : public TPopUpList {
    Q_OBJECT

public:
    // The designed entries.
    explicit TTimingPopUpForm(QWidget* parent = nullptr);
    // The entries for one competitor and grid.
    explicit TTimingPopUpForm(const CompetitorPopUpEntries& entries, QWidget* parent = nullptr);
    ~TTimingPopUpForm() override;

    // Captions, enabling, visibility and the widening of "DN&F" and "&Edit".
    void SetEntries(const CompetitorPopUpEntries& entries);

    QLabel* CaptionLabel = nullptr;
    TPopUpEntryLabel* DNFLabel = nullptr;
    TPopUpEntryLabel* EditLabel = nullptr;
    TPopUpEntryLabel* TODEditLabel = nullptr;
    TPopUpEntryLabel* TODFixLabel = nullptr;
    TPopUpEntryLabel* PassedBibLabel = nullptr;
    TPopUpEntryLabel* PassedByLabel = nullptr;
    TPopUpEntryLabel* SwapWithStartLabel = nullptr;
    TPopUpEntryLabel* SwapWithFinisherLabel = nullptr;
    TPopUpEntryLabel* ToDakLabel = nullptr;
    TPopUpEntryLabel* ToCodiLabel = nullptr;
    TPopUpEntryLabel* CancelLabel = nullptr;

private:
    void build();
    QGridLayout* grid_ = nullptr;
};

// The long-lived instance; nullptr before it is created and after it is gone.
TTimingPopUpForm* TimingPopUpForm();
