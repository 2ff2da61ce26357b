#pragma once
// The state of one results transmittal while it is generated and shown:
// shared by the penalty calculation (its national minimum warning), the
// results file writer (the destination folder, the file written) and the
// transmittal window (destinations chosen, files and hard copies made).
// Destinations: 0 the FIS, 1 the U.S. national federation, 2 Alpine Canada.

#include <QSet>
#include <QString>

#include <array>

struct TransmittalSession {
    QString SkiDataFileName;
    // The last results file written, relative to the transmittal folder.
    QString XMLSkiDataFileName;
    bool WantAsXML = true;
    // A generation is under way.
    bool ExportActive = false;
    // The national minimum-penalty warning was shown in this generation.
    bool PenaltyWarningShown = false;
    QSet<int> SelectedDestinations;
    int ActiveDestination = 0;
    // By destination 0..2: the file made and the text of its hard copy.
    std::array<QString, 3> GeneratedFiles;
    std::array<QString, 3> GeneratedReports;
};

// "FIS", "USSA", "ACA" for 0, 1, 2 (also the destinations' folder names);
// empty for any other index.
QString DestinationName(int index);
// 2 for a Canadian race, else 1.
int NationalDestination(bool canadianRace);

// The program's one session (held by the transmittal window).
TransmittalSession& TheTransmittalSession();
