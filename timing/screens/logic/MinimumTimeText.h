#pragma once
// The text typed into the "Minimum Time" dialog of the timing screens.

#include <QString>
#include <cstdint>

// A whole number of digits (at most 18) read into value; false otherwise.
bool ReadWholeNumber(const QString& text, int64_t& value);

// "0" for none, whole seconds (sss) or minutes and seconds (m:ss), read into
// ms. Any other text is refused with a warning (nothing else changes); a time
// beyond the 32-bit range of milliseconds is refused and logged under unit
// and site. True only when ms holds the minimum to keep.
bool ReadMinimumTimeText(const QString& text, int32_t& ms, const QString& unit, int site);
