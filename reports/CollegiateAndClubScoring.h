#pragma once
// The scores behind the collegiate team scoring and the children's club
// scoring, computed on the current race half (whose order they change), so
// they can be checked apart from the printed pages.

#include <QList>
#include <QString>
#include <cstdint>
#include <limits>

#include "core/FixedArray.h"

// ---------------------------------------------------------------- collegiate teams

// One team of the collegiate scoring.
struct TeamType {
    QString TeamName;
    int NumUsed = 0;  // members counted, 0..3
    int Rank = 0;
    int PlacePoints = 0;
    int64_t Total = 0;  // ms, ghost times included
};

struct TeamScores {
    QList<TeamType> Teams;  // in rank order
    int64_t GhostTime = 0;  // ms: the slowest counted time + 10 %
};

// Sorts the whole half by result (run 1 of a one-run race, else the total),
// then stably by team; sets USCSACounts of every competitor; counts the best
// three class "A" members of each team, fills the missing ones with the ghost
// time and the worst place + 1, and returns the teams ranked.
TeamScores ComputeTeamScores();
// Stable, ascending by Total.
void SortTeamsByTotal(QList<TeamType>& teams);
// 1 for the first; an equal Total shares the rank before it, any other takes
// its position (1, 2, 2, 4).
void RankTeams(QList<TeamType>& teams);

// ---------------------------------------------------------------- clubs of one group

inline constexpr int NoClubResult = std::numeric_limits<int>::max();
inline constexpr int MaxClubQuotas = 500;

// One club of the club scoring. Total[1] and [2] are the run averages, [3]
// their sum; NoClubResult when there is none, and then Rank 0.
struct ClubQuotaType {
    QString ClubQuotaName;
    FixedArray<int, 2> NumUsed;
    FixedArray<int, 3> Total;
    FixedArray<int, 3> Rank;
};

struct ClubScores {
    QList<ClubQuotaType> Clubs;  // in the order of Total[3]
    // Per run: the best time of the group and 150 % of it (NoClubResult
    // when nobody has a time; every time then counts).
    FixedArray<int, 2> Best;
    FixedArray<int, 2> Limit;
};

// Sorts slots first..last by bib, then stably by club, and scores each club
// of that group: per run the average of its times within the limit when it
// has at least three, and the sum of both averages.
ClubScores ComputeClubScores(int first, int last);
// Stable, ascending by Total[index] (no result last).
void SortClubsByTotal(QList<ClubQuotaType>& clubs, int index);
// Rank 0 without a result; 1 for the first; an equal total shares the rank
// before it, any other takes its position.
void RankClubs(QList<ClubQuotaType>& clubs, int index);
