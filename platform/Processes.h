#pragma once
// The system's process list, read from /proc.

#include <QString>

// True when a running process has the executable exeName, ignoring letter
// case: its process name, its first argument (argv[0], which names the
// Windows path for a program run under Wine) or that argument's file name,
// or its executable's full path or file name. A name with a folder matches
// only a full path. Processes that cannot be read are passed over.
bool ProcessIsRunning(const QString& exeName);
