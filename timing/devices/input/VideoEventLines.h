#pragma once
// The serial event lines for a video production system at collegiate races:
// one "|"-separated line per moment of a run (a competitor in the start gate,
// a start, a finish with results and ranks, a DNF, the current top ten),
// written with CR LF to the timing log's serial port. The line format is the
// contract with the video system:
//
//   EVENT=StartGate|Bib=b|USCSAID=u|USSAID=s|Name=n|Team=t|Result1=R|Rank1=K
//   EVENT=StartRun2|Bib=b
//   EVENT=FinishRun1|Bib=b|Result1=R|Rank1=K
//   EVENT=FinishRun2|Bib=b|Result2=R|Rank2=K|Combined=R|RankCombined=K
//   EVENT=DNFRun1|Bib=b
//   EVENT=RanksRun1|R1=b|R2=b...   (or EVENT=RanksCombined...)
//
// R is the competitor's live result text for the code, trimmed; K its rank
// for the code, 0 when it has none. Every value passes LineSafeText with "|"
// blanked too, so an imported name can neither shift the fields nor split
// the line.
//
// Errors are logged with the unit "DORODaz"; nothing is sent then.

#include <QString>

class SerialLineOut;

// The line (without CR LF) of an event for the competitor at compIndex
// (1..500) of the current half and a run (1..3) or result code; empty for a
// compIndex of 0 (or beyond 500), or an event other than
// "StartGate", "Start", "Finish", "DNF" and "Ranks".
//
// "Finish" in a run other than 1 adds the cumulative result
// (DisplayedResultCode: the three-run screen's code while it shows, else
// 9999). "Ranks" orders the competitors 1..NumberComps by the shared sort
// keys of the code (BuildRunSortKeys; run 3 of a half of at most two runs is
// 9999), stably, in a list of positions: the race records stay where they
// are and the keys stay as filled. Positions 1..10 whose competitor has a
// time for the code give "|Ri=bib"; the others are skipped without
// renumbering, and the head alone goes out when none has a time.
QString SerialEventLine(int compIndex, int run, const QString& event);

// Writes the event's line + CR LF, as Windows-1252, to the line when it is
// open and has more than 200 bytes free; true when it was written.
bool SendSerialEventTo(SerialLineOut* line, int compIndex, int run, const QString& event);

// The same to the timing log's serial port (nothing while it is closed).
bool SendSerialEvent(int compIndex, int run, const QString& event);
