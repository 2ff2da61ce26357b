#pragma once
// The FIS XML results file of a race half (root element Fisresults), for the
// FIS and, as a national copy, for the national federation. Every sector is
// written: alpine, masters, snowboard, freeski and cross country, para events
// and the cross formats.
//
// The writer never reads a widget: what it needs of the main window comes in
// FisXmlContext; the transmittal state comes from TheTransmittalSession().

#include <QString>
#include <QStringList>

#include <functional>

struct SexType;
class PrintReport;

struct FisXmlContext {
    // The assistant-referee box (ComboBox8) and the course-length box
    // (Edit27) are shown.
    bool AssistantRefereeShown = false;
    bool CourseLengthShown = true;
    // The country box (Edit45).
    QString CountryBox;
    // The points-list boxes: national men and women, FIS men.
    QString PointsListUSSAMen;
    QString PointsListUSSAWomen;
    QString PointsListFISMen;
    bool MastersByGender = false;
    // The masters gender dialog's choice: 0 mixed, 1 men, 2 ladies.
    int MastersGender = 0;
    // The program's version.
    QString Version;
    // The report engine that computes the penalties (its penalty fields are
    // read afterwards); the program's engine when null.
    PrintReport* Engine = nullptr;
    // The officials list's full name of the entry with that number (a
    // leading letter dropped); the given name when there is none.
    std::function<QString(const QString& name, const QString& number)> OfficialNameByNumber;
};

// Writes the file of the half into the folder of generated transmittal files
// and records its name, relative to that folder, in the transmittal session.
// False (after its box) when no valid name can be made or the file cannot be
// written.
bool MakeFISResultsFile(SexType& half, const FisXmlContext& context);

// The lines of the file without writing it (declaration first, no line
// ends); the penalties are those given, in hundredths.
QStringList FISResultsLines(SexType& half, const FisXmlContext& context, int fisPenalty, int nationalPenalty,
                            int fisBefore, int nationalBefore);

// Shows why the FIS file name cannot be made.
void CheckFISTransmittal();
// Country + race code padded to 4 + "_" + TD's FIS number + ".xml", each part
// made safe as a file name part; empty after an error.
void FISTransmittalFileName(QString& name);

// One line of the file: 2 x level blanks and the text, folded to plain
// letters (control characters and other characters above 128 become blanks).
QString ResultsLineText(int level, const QString& text);
