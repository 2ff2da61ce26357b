#pragma once
// The rules of the judge-score and heat editors: score texts and their
// 16-bit slots, the status list's items and bytes, and the heat and rank
// corrections.

#include <QString>
#include <cstdint>

// The status list item of a stored byte: "OK" 1, "DNF" 2, "DSQ" 4, "DNS"
// for any other byte.
QString JudgeStatusItem(uint8_t status);
// The byte of an item: "DNS" 0, "OK" 1, "DNF" 2, "DSQ" 4, any other text 1.
uint8_t JudgeStatusByte(const QString& item);
// The byte a run keeps: the stored one while its list still shows the item
// of that byte (so NPS stays NPS), else the byte of the chosen item.
uint8_t ReadJudgeStatus(uint8_t stored, const QString& item);

// A score text in hundredths; false (score untouched) when it does not fit
// the 16-bit slot: negative or above 327.67.
bool ParseJudgeScore(const QString& text, uint16_t& score);
// Two decimals.
QString JudgeScoreText(uint16_t score);

// The heat kept when the heat field is left: a value below 0 or above the
// round's number of heats becomes that number.
int ClampHeat(int64_t heat, int heatsInRound);
// The rank kept when the rank field is left: outside 1..numberInHeat (0
// included) it becomes numberInHeat.
int ClampRank(int64_t rank, int numberInHeat);
