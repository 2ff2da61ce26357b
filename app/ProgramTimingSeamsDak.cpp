/*
 * Forwards the timing screens' calls to the Dak and CODI windows. The window pointer is fetched
 * anew in each call, so a window that appears or goes between calls is noticed at once. While a
 * window is missing, commands to it are dropped, not queued for later, and queries answer with
 * false, 0 or default settings.
 */
#include "app/ProgramTimingSeams.h"
#include "timing/devices/CodiForm.h"
#include "timing/devices/DakForm.h"

// The timing screens' Dak board and CODI overlay: the two windows, when they
// exist (the Dak window from start-up, the CODI window once the main window
// shows).

bool ProgramTimingOutputs::DakAvailable() const { return DakForm() != nullptr; }

// The && stops at a missing window, so FastData() is not called through a null pointer.
bool ProgramTimingOutputs::DakFastData() const { return DakForm() && DakForm()->FastData(); }

void ProgramTimingOutputs::SetDakDisplayChoice(int choice)
{
    if (TDakForm* dak = DakForm())
        dak->SetDisplayChoice(choice);
}

void ProgramTimingOutputs::SendToDak(int frame, const QString& text)
{
    if (TDakForm* dak = DakForm())
        dak->SendToDak(frame, text);
}

void ProgramTimingOutputs::DakClearSeries()
{
    if (TDakForm* dak = DakForm())
        dak->ClearSeries();
}

void ProgramTimingOutputs::DakAddToSeries(const QString& page)
{
    if (TDakForm* dak = DakForm())
        dak->AddToSeries(page);
}

void ProgramTimingOutputs::DakStartSeries(int frame)
{
    if (TDakForm* dak = DakForm())
        dak->StartSeries(frame);
}

bool ProgramTimingOutputs::CodiAvailable() const { return CodiForm() != nullptr; }

TimingScreenOutputs::CodiTimingSettings ProgramTimingOutputs::CodiSettings() const
{
    // Without a window the caller gets the settings just as CodiTimingSettings constructs them,
    // with no sign that they did not come from the window. CodiAvailable() tells the two cases
    // apart.
    CodiTimingSettings s;
    if (const TCodiForm* codi = CodiForm()) {
        s.FreezeTime = codi->FreezeSeconds();
        s.ToBeatTime = codi->WinnerToBeatSeconds();
        s.FreezeInterval = codi->FreezeInterval();
        s.FreezeIntervalB = codi->FreezeIntervalB();
        s.FreezeSpeed = codi->FreezeSpeed();
    }
    return s;
}

void ProgramTimingOutputs::CodiDisplayTimeToBeat(int32_t ms)
{
    if (TCodiForm* codi = CodiForm())
        codi->CodiDisplayTimeToBeat(ms);
}

void ProgramTimingOutputs::CodiClearTimeToBeat()
{
    if (TCodiForm* codi = CodiForm())
        codi->CodiClearTimeToBeat();
}

void ProgramTimingOutputs::CodiClearPlace()
{
    if (TCodiForm* codi = CodiForm())
        codi->CodiClearPlace();
}

void ProgramTimingOutputs::CodiShowSpeed(const QString& speed)
{
    if (TCodiForm* codi = CodiForm())
        codi->CodiShowSpeed(speed);
}

void ProgramTimingOutputs::CodiCountFrom(int32_t ms)
{
    if (TCodiForm* codi = CodiForm())
        codi->CodiCountFrom(ms);
}

void ProgramTimingOutputs::CodiStopAt(int32_t ms, const QString& place, int32_t toBeatMs)
{
    if (TCodiForm* codi = CodiForm())
        codi->CodiStopAt(ms, place, toBeatMs);
}

int32_t ProgramTimingOutputs::CodiToBeat(int ownSlot, int runCode, int resultCode) const
{
    const TCodiForm* codi = CodiForm();
    // The 0 also stands for a missing window, so a caller that must tell it from a 0 worked out by
    // the window has to ask CodiAvailable() as well.
    return codi ? codi->CodiToBeat(ownSlot, runCode, resultCode) : 0;
}

void ProgramTimingOutputs::CodiReset()
{
    if (TCodiForm* codi = CodiForm())
        codi->ResetButtonClick();
}
