#pragma once
// The class titles of the masters reports: the class number of a class text
// ("F3", "M14": the sex letter and the class) and its age range from the
// masters age classes of the defaults.

#include <QString>

#include "core/Defaults.h"

// The class text after its first character read as a number; 0 when the
// text is shorter than 2 characters or the rest is not a number.
int MastersClassNumber(const QString& classText);

// "Women " (a class text beginning with "F") or "Men " followed, for a class
// number 1..15, by its ages: class 1 from the minimum age, class n from the
// highest age of class n - 1 plus one, up to the class's own highest age.
// An empty text for a class text shorter than 2 characters. A minimum age of
// 0 counts as 18 and is written as 18 into classes.
QString MastersAgeRange(const QString& classText, ClassDataType& classes);

// "CLASS " n ":  " (through the report wording), the age range and the class
// text in parentheses.
QString MastersClassTitle(const QString& classText, ClassDataType& classes);
