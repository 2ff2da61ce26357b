#pragma once
// Where graphic reports go and what they are called: the reports and report
// graphics folders, the suggested PDF name, the document information, and the
// three graphics of the race half put into the report. Names made from race
// text are cleaned so a file always stays in its folder.

#include <QString>

#include "core/RaceRecords.h"
#include "reports/windows/ReportLayout.h"
#include "reports/windows/ReportPainter.h"

inline const QString PdfCreator = QStringLiteral("Harrowmeade Tindrel Software");
inline const QString PdfKeywords = QStringLiteral("Harrowmeade, USSA, FIS, ACA, Timing Software, Quorvane, Quorvane");

// The data folder's "Reports" and "Report Graphics" (no trailing separator).
QString ReportsDirectory();
QString ReportGraphicsDirectory();
// Creates the folder when missing; false when it cannot be made.
bool EnsureFolder(const QString& folder);

// Text made fit for a file name: / \ : * ? " < > | and control characters
// become "_", and so do leading dots.
QString SanitisedFileNamePart(const QString& text);
// The report title as the title box takes it: blanks, "(", ")", "-", digits,
// letters A-Z, a-z and "_" only, at most 20 characters.
QString CleanReportTitle(const QString& title);
// ReportsDirectory + "/" + race name + " M " (sex 1) or " L " + title + ".pdf".
QString SuggestedPdfName(const QString& raceName, int sex, const QString& title);

// A graphic of the race half in the graphics folder: only the file name of
// what the race file holds is used. Empty for an empty name.
QString GraphicFilePath(const QString& name);

// The top, bottom centre and bottom right graphics (P1, P2, P3): shown when
// ticked and the file can be read; the top band collapses otherwise.
void ApplyReportGraphics(GraphicRenderInput& input, const HeaderDataType& header);

// Author the club, title the race name, subject the report title.
PdfDocumentInfo ReportDocumentInfo(const HeaderDataType& header, const QString& title);
