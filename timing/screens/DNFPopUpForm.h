#pragma once
// The pop-up of the DNF list of an alpine timing screen: a small tool window
// centred on the screen, opened modally for a click on a DNF row and freed
// afterwards. It leaves the chosen entry in puAction (Undo DNF 1, Edit 2,
// TOD Edit 9, TOD Fix 10; 0 for Cancel or a close); the screen carries it
// out and stops its poll while the pop-up is open.

#include "timing/devices/PopUpList.h"
#include "timing/screens/logic/PopUpRules.h"

class TDNFPopUpForm : public TPopUpList {
    Q_OBJECT

public:
    explicit TDNFPopUpForm(const DNFPopUpEntries& entries, QWidget* parent = nullptr);

    void SetEntries(const DNFPopUpEntries& entries);

    TPopUpEntryLabel* UndoDNFLabel = nullptr;
    TPopUpEntryLabel* EditLabel = nullptr;
    TPopUpEntryLabel* TODEditLabel = nullptr;
    TPopUpEntryLabel* TODFixLabel = nullptr;
    TPopUpEntryLabel* CancelLabel = nullptr;
};
