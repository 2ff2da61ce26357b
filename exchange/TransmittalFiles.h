#pragma once
// Saving the generated results transmittals: each destination's results file
// copied from the transmittal folder into the folder the user chose (into a
// sub-folder per destination when there are several), with its hard copy, the
// text results report, beside it.

#include <QList>
#include <QString>
#include <QStringList>

#include "core/Exceptions.h"

struct GeneratedTransmittal {
    // "FIS", "USSA" or "ACA".
    QString Destination;
    // The file's name relative to the transmittal folder; empty when none was made.
    QString File;
    // The text results report written for it.
    QString HardCopy;
};

// Copies every generated file into folder and, with includeHardCopy, writes
// "<file name without extension> Hard Copy.txt" (Windows-1252, CR LF) beside
// it. A file that already is the target (the same file on disk) is listed
// but not copied. Gives the paths saved, in order. Raises EProgramError with
// the message to show when a file is missing, a hard copy is empty, nothing
// was generated, no folder is given, a folder cannot be made or a file cannot
// be written.
QStringList SaveGeneratedFilesToFolder(const QList<GeneratedTransmittal>& generated, const QString& transmittalFolder,
                                       const QString& folder, bool includeHardCopy);
