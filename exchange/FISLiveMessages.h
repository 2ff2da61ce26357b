#pragma once
// The bodies of the FIS Live messages (the XML inside the envelope): run
// commands, the race information and schedule of a run, the start list,
// free text and the race events. Every line ends with CR alone. Element
// texts and the bib and order attributes are escaped; the other attribute
// values are numbers. The time stamps are those of the FIS Live clock.

#include <QString>

#include "core/RaceRecords.h"

// "<" + tag + ">" + CR, with the timestamp of now after the tag text for
// "command", "raceevent", "message" and tags beginning "startlist ".
QString FISOpenTag(const QString& tag);
QString FISCloseTag(const QString& name);
// Start tag, escaped value, end tag, CR.
QString FISElement(const QString& name, const QString& value);

// ---- commands
QString FISLiveClearAllDataBody();
QString FISLiveActivateRunBody(int run);
QString FISLiveEndRunBody();
QString FISLiveMessageBody(const QString& text);

// ---- the run's information, its schedule and its start list, from the
// half (sex 1 men, 2 women)
QString FISLiveRaceInformationBody(const SexType& half, int sex, int run);
QString FISLiveScheduleBody(const SexType& half, int run);
// Every competitor in the list's present order; order is the start number
// in run 1 and the position in the list in the others.
QString FISLiveStartListBody(const SexType& half, int run);

// ---- race events; an empty stamp stands for now
QString FISLiveStartBody(const QString& bib, const QString& stamp);
QString FISLiveNextStartBody(const QString& bib);
// tag: "dns", "dnf", "dq" or "nps".
QString FISLiveStatusBody(const QString& bib, const QString& tag, bool correction);
// A blank diff becomes "0.00" for rank "1".
QString FISLiveIntermediateBody(const QString& bib, const QString& time, const QString& diff, const QString& rank,
                                int intermediate, bool correction, const QString& stamp);
QString FISLiveSpeedBody(const QString& bib, int trap, const QString& speed, const QString& rank, bool correction,
                         const QString& stamp);
QString FISLiveFinishBody(const QString& bib, const QString& time, const QString& diff, const QString& rank,
                          bool correction, const QString& stamp);
// The correction that clears the finish (0) or intermediate n (1..6).
QString FISLiveClearTimeBody(const QString& bib, int intermediate);
