#pragma once
// The intermediate pop-up of an alpine timing screen: for the competitor
// above a clicked intermediate line, the false and missed entries of its
// intermediates and speed traps. A sizeable tool window opened modally and
// freed afterwards; a click leaves puAction (false int 1, int missed 2,
// false speed 3, speed missed 4; 0 for Cancel or a close) and the number in
// puInt (1, 2, 4) or puSpeed (3). The screen carries the choice out.

#include "core/FixedArray.h"
#include "timing/devices/PopUpList.h"
#include "timing/screens/logic/PopUpRules.h"

class TIntervalPopUpForm : public TPopUpList {
    Q_OBJECT

public:
    explicit TIntervalPopUpForm(const IntervalPopUpEntries& entries, QWidget* parent = nullptr);

    void SetEntries(const IntervalPopUpEntries& entries);

    int puInt = 0;
    int puSpeed = 0;

    FixedArray<TPopUpEntryLabel*, 6> FalseIntLabel;     // FalseInt1Label ..
    FixedArray<TPopUpEntryLabel*, 6> IntMissedLabel;    // Int1MissedLabel ..
    FixedArray<TPopUpEntryLabel*, 3> FalseSpeedLabel;   // FalseSpeed1Label ..
    FixedArray<TPopUpEntryLabel*, 3> MissedSpeedLabel;  // MissedSpeed1Label ..
    TPopUpEntryLabel* CancelLabel = nullptr;

    // The client size as designed.
    static constexpr int DesignWidth = 123;
    static constexpr int DesignHeight = 369;

protected:
    void showEvent(QShowEvent* event) override;
};
