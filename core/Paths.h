#pragma once
// Joining folder and file names with the platform's separator.

#include <QString>

// folder + separator + name, never doubling the separator. Backslashes in the
// name (names written the Windows way) become the platform's separator.
QString JoinPath(const QString& folder, const QString& name);
QString JoinPath(const QString& folder, const QString& name, const QString& name2);

// The folder with exactly one trailing separator.
QString WithTrailingSeparator(const QString& folder);
