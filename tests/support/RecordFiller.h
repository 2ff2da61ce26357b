/*
 * Hands out repeatable field values from one running counter, so the order of calls decides which
 * value a field gets.
 */
#pragma once
// Fills race records with values that are not zero in every field.

#include <QString>

#include "core/RaceRecords.h"

class FieldFiller {
public:
    int64_t Number() { return 1 + (counter_++ % 250); }
    QString Text(const QString& name) { return name + QString::number(counter_++); }
    QChar Letter() { return QChar(static_cast<char16_t>(u'A' + counter_++ % 26)); }
    // Steps of 1/8 are exact in binary, so 40000.0 to 40124.875 carry no rounding error.
    double Real() { return 40000.0 + static_cast<double>(counter_++ % 1000) / 8.0; }

private:
    int64_t counter_ = 0;
};

void FillTime(TimeType& r, FieldFiller& b);
void FillCompetitor(CompetitorType& r, FieldFiller& b);
void FillNonComp(NonCompType& r, FieldFiller& b);
void FillSex(SexType& half, int competitors, int hidden, FieldFiller& b);
