#pragma once
// The arithmetic of the graphic team scoring, apart from the race: the points
// each competitor earns from its place, the teams made of runs of equal team
// keys, and the ranks of those teams.
//
// Participation: every competitor scores its place (a non-finisher the number
// of finishers + 1) and the lowest total wins. Performance: a finisher whose
// place is 30th or better scores the World Cup points of that place, everyone
// else 0, and the highest total wins. Equal results share a place (1, 2, 2, 4).

#include <QString>
#include <vector>

// What a team total reads when the team has fewer members than count.
inline constexpr int NotEnoughForTeamTotal = 999;
inline constexpr int WorldCupPlaces = 30;

// The World Cup points of places 1..30; 0 for any other place.
int WorldCupPoints(int place);

// One team of a report run.
struct TeamScoreType {
    int TStart = 0;  // first index of its members in the team order
    int TFini = 0;   // last such index
    int TTot = 0;    // the total (NotEnoughForTeamTotal when Incomplete)
    int TRank = 0;
    QString TName;
    // Participation only: fewer members than count. The real sum of its
    // members is in Sum.
    bool Incomplete = false;
    int Sum = 0;
    // The points of its first count members in team order (fewer when the
    // team has fewer members); the ranking compares them after the total.
    std::vector<int> MemberPoints;
};

// The points of each competitor from its result in ms in results order (0:
// did not finish). Equal results next to each other share a place.
std::vector<int> TeamPlacePoints(const std::vector<int>& resultsInOrder, bool performance);

// The teams of keys in team order (equal keys next to each other), each
// member with its points. counts[i] tells whether member i's points count
// for its team: the first count members, in performance only those with
// points.
std::vector<TeamScoreType> FormTeams(const std::vector<QString>& keys, const std::vector<int>& points, int count,
                                     bool performance, std::vector<bool>& counts);

// Ranks the teams: complete teams before incomplete ones, then by total,
// then by their first, second, ... member's points (fewest first in
// participation, most first in performance), a missing member counting as
// worse than any. Equal teams keep their order and share a dense rank
// (1, 1, 2, 3). Returns the team indices in rank order; sets TRank.
std::vector<int> RankTeams(std::vector<TeamScoreType>& teams, bool performance);
