#pragma once
// The race the race-file benchmarks save and load: both halves with the given
// numbers of competitors and hidden competitors, every field filled, three
// runs with all audit lines, a timing log of 2000 lines and a keypad log.
// The full race is 500 + 500 a half (MaxCompetitors, MaxHiddenCompetitors).

#include <QString>
#include <memory>

#include "core/RaceLogs.h"
#include "core/RaceRecords.h"
#include "tests/support/RecordFiller.h"

inline std::unique_ptr<RaceType> FullRace(int competitors = MaxCompetitors, int hidden = MaxHiddenCompetitors)
{
    auto race = std::make_unique<RaceType>();
    FieldFiller filler;
    for (int s = 1; s <= 2; ++s) {
        FillSex(race->Sexes[s], competitors, hidden, filler);
        NonCompType& n = race->Sexes[s].NonComp;
        n.Header.NumACAOfficials = MaxACAOfficials;
        n.RTData.RTRaceKey = QStringLiteral("0123456789abcdef0123456789abcdef");
    }
    race->CurrentSex = 1;
    ClearTimingLog();
    for (int i = 0; i < 2000; ++i)
        AddToTimingLog(QStringLiteral("%1 C%2 impulse %3").arg(i, 5, 10, QLatin1Char('0')).arg(i % 8).arg(i * 37),
                       false);
    ClearKeyPadLog();
    KeyPadLog().PosInGrid = 3;
    KeyPadLog().Rows.resize(21);
    for (std::size_t r = 1; r < KeyPadLog().Rows.size(); ++r)
        KeyPadLog().Rows[r] = {QStringLiteral("10:00:%1").arg(r),
                               QStringLiteral("1"),
                               QStringLiteral("   2"),
                               QString::number(r),
                               QStringLiteral("55"),
                               QString()};
    return race;
}
