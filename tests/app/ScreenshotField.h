#pragma once
// The field of the pictures in docs/: the same competitors on every screen
// and report the README shows.

#include <QString>
#include <iterator>

#include "core/RaceRecords.h"

inline const char* const ScreenshotNames[] = {
    "BERGSTROM, Anna", "CALDWELL, Jess", "DUPONT, Margaux", "ERIKSEN, Sofie", "FONTAINE, Chloe", "GALLAGHER, Niamh",
    "HOLLAND, Tess",   "IVERSEN, Kari",  "JANSSEN, Lotte",  "KOWALSKI, Ola",  "LAMBERT, Elise",  "MORRISON, Kate",
    "NYGAARD, Ingrid", "OKAFOR, Ada",    "PELLETIER, Jade", "QUINN, Maeve",   "ROSSI, Giulia",   "SANDOVAL, Lucia",
    "THORNE, Ellie",   "UNDSET, Marit",  "VALENTIN, Nora",  "WESTLAKE, Amy",  "YAMADA, Rin",     "ZELLER, Lena"};
inline const char* const ScreenshotTeams[] = {"USA", "CAN", "NOR", "FRA", "AUT", "SUI", "ITA", "SWE"};
inline constexpr int ScreenshotFieldSize = static_cast<int>(std::size(ScreenshotNames));

// Appends competitor i (0-based) of the field to the half: bib and start
// number i + 1, name, team, year of birth, member numbers, class and points
// of the half's discipline; no runs.
inline CompetitorType& AddScreenshotCompetitor(SexType& half, int i)
{
    CompetitorType& c = half.Comps[++half.NumberComps];
    c = CompetitorType();
    c.Bib = QString::number(i + 1);
    c.StartNumber = c.Bib;
    c.Name = QLatin1String(ScreenshotNames[i % ScreenshotFieldSize]);
    c.Team = QLatin1String(ScreenshotTeams[i % std::size(ScreenshotTeams)]);
    c.YearOfBirth = 2004 + i % 5;
    c.USSANumber = QString::number(6530000 + 37 * i);
    c.FISNumber = QString::number(540000 + 11 * i);
    c.CompClass = QStringLiteral("U21");
    c.UssaPoints[half.NonComp.Header.RaceType] = 1850 + 131 * i;
    c.FisPoints[half.NonComp.Header.RaceType] = 2210 + 97 * i;
    return c;
}
