#pragma once
// Windows that later parts of the program bring are stand-ins until then:
// they have only the members that are called today, and a member that cannot
// do its work says so once on the program's diagnostic output instead of
// passing for one that did. Their callers' commands stay disabled.

#include <QString>
#include <QStringList>

// Logs "<window> is not there yet: <member> did nothing" the first time it is
// called for that window and member in a run.
void LogNotThereYet(const QString& window, const QString& member);

// The messages logged so far in this run, oldest first (for tests).
QStringList NotThereYetMessages();
void ResetNotThereYet();
