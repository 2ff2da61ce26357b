#pragma once
// The drawing of the finals ladder: the text written to the right of each
// ladder line, by bracket size (8, 16 or 32) and line counter.

#include <QString>

// The drawing's text for the line counter in a bracket of size; empty for a
// counter without one and for any other size.
QString BracketArt(int size, int counter);
