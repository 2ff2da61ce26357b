#pragma once
// The rules of the judges' score entry window ("Scores"): the operator types
// judges A..E and a status for one run of one rider; each change is stored
// at once in the rider's judged run of the current round
// (HalfPRound[SnowboardCurrentRound].Run[run]) and the rider is stamped
// changed. The window (scoring/windows/AssignJudgesScoresForm.h) only moves
// texts between these routines and its controls.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

#include "core/RaceRecords.h"

// Judges the window takes: A..E. (Score[6] is never written.)
inline constexpr int EntryJudges = 5;

// The status pick list, in its order: "OK", "DNS", "DNF", "DSQ".
const QStringList& JudgeStatusTexts();
// The code of a status text: DNS 0, OK 1, DNF 2, DSQ 4 (the list holds no
// other text; any other counts as OK, 1).
int JudgeStatusCode(const QString& text);
// The text of a status code: 0 DNS, 1 OK, 2 DNF, 4 DSQ; any other "DNS".
QString JudgeStatusText(int code);

// A judge field's score in hundredths: 0 for an empty field, else a decimal
// number of points ("85.5" is 8550) that lies in 0..65535 hundredths;
// nothing for another text or a value out of that range.
std::optional<uint16_t> JudgeScoreFromText(const QString& text);
// The score as a judge field shows it: 8550 as "85.50", 0 as "0.00".
QString JudgeScoreText(int score);

// Edit5 ("- E -") is shown for five judges or more.
bool JudgeEShown(int numberOfJudges);

// What the window holds: the bib as typed, the judge fields A..E and the
// status text.
struct JudgeScoresEntry {
    QString Bib;
    std::array<QString, EntryJudges> Scores;
    QString StatusText;
};

// The judged run the window edits for the rider of slot index.
JudgedRunType& EntryRun(SexType& half, int index, int run);

// StoreJudgeScores: the rider with the bib (FindCompetitorByBib); nothing
// when there is none. Otherwise Score[1..5] from the judge fields and Status
// from the status text, then the rider is stamped changed; Score[6] stays.
// A judge field that is not a score (JudgeScoreFromText) stores nothing of
// the entry and is logged (unit "AssignJudgesScores"). True when stored.
bool StoreJudgeScores(SexType& half, int run, const JudgeScoresEntry& entry);

// What ShowJudgeScores puts into the window for the bib.
struct JudgeScoresView {
    // The bib belongs to a rider; else nothing else is filled and the
    // fields keep what was typed.
    bool Found = false;
    // The rider's slot (the main grid's row).
    int Index = 0;
    std::array<QString, EntryJudges> Scores;
    QString StatusText;
    // "Result:  " + JudgedRunStatusText of the run.
    QString ResultText;
};
JudgeScoresView ShowJudgeScores(const SexType& half, int run, const QString& bib);
