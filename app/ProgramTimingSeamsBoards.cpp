/*
 * Passes bib queue changes and a visibility query to the DS timing window; without that window the
 * changes do nothing and the query answers false.
 */
#include "app/ProgramTimingSeams.h"

#include "timing/devices/DSTimingForm.h"

bool ProgramTimingOutputs::DSTimingShowing() const
{
    const TDSTimingForm* board = DSTimingForm();
    return board && board->isVisible();
}

void ProgramTimingOutputs::DSAddToQueue(const QString& bib)
{
    if (TDSTimingForm* board = DSTimingForm())
        board->AddToQueue(bib);
}

void ProgramTimingOutputs::DSRemoveFromQueue(const QString& bib)
{
    if (TDSTimingForm* board = DSTimingForm())
        board->RemoveFromQueue(bib);
}
