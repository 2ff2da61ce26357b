#pragma once
// Special folders of the user.

#include <QString>

// The user's documents folder (XDG), else the home folder's "Documents";
// empty only when the user has no home folder at all. No trailing separator.
QString UserDocumentsFolder();
