#pragma once
// The amount-paid field of the competitor editor and the block edit.

#include <QString>
#include <cstdint>

// An amount text in hundredths, as StrToHundredths reads it, without its
// silent 0 for a number too big: false when it does not fit.
bool AmountHundredths(const QString& text, int32_t& value);

// The field's text once it is left: a text beginning with C or c reads
// "Comp"; a text with "." is an amount with hundredths, any other a whole
// number of units, both shown with two decimals ("*" and other words read as
// 0: "0.00"). An empty text stays empty. A number too big for the field is
// logged under the caller's unit and site, and the text is kept as typed.
QString AmountPaidExitText(const QString& text, const QString& unit, int site);
