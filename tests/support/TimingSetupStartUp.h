#pragma once
// The timing set-up window brought up as the main window brings it up: its
// working record from the defaults and its four port lists from the serial
// ports found. Initialize() is the caller's, so seams can be set before it.

#include <QStringList>

#include "core/Defaults.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/TimerPorts.h"

inline void LoadTimingSetup(TTimingTestForm& form)
{
    form.TimingData = Defaults().TimingData;
    const QStringList items = PortItemsOfNames(form.SerialPortNames());
    form.TimerPortItems = items;
    form.TimerPort2Items = items;
    form.SBPortItems = items;
    form.CustomSBPortComboItems = items;
}
