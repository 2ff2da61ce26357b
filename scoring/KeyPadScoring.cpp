#include "scoring/KeyPadScoring.h"

#include "core/TimeTexts.h"

KeyPadScoring::KeyPadScoring() : TimeOfDay([] { return TimeOfDayMs(); }), lines_(1) {}

bool KeyPadLine::Empty() const
{
    for (const QString& c : Cells)
        if (!c.isEmpty())
            return false;
    return true;
}
