#pragma once
// The time behind the fastest competitor of the current half, as reports and
// the timing screens show it.

#include <QString>

// whoIAm is the 1-based slot; the fastest competitor is sought for result
// code runNumber (in a para race among whoIAm's para category), the times
// compared for resultWanted.
//
// Unsigned (reports): the fastest competitor of everyone, on equal times the
// lower slot; empty for slot 0, for the fastest competitor itself, and when
// either time is 0 or both are equal; otherwise the difference as a time
// text with its blanks trimmed ("1.23", "1:02.50").
//
// Signed (timing screens, FIS Live): against the fastest other competitor;
// "+" or "-" and the difference, "0.00" when equal; empty when either time
// is 0.
QString DifferenceFromWinnerString(int whoIAm, int runNumber, int resultWanted, bool signedForm);
