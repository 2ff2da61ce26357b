#pragma once
// Where graphic reports go and what they are called: the reports and report
// graphics folders, the suggested PDF name, the document information, and the
// three graphics of the race half put into the report. Names made from race
// text are cleaned so a file always stays in its folder.

#include <QString>

#include "core/RaceRecords.h"
#include "reports/GraphicReportModel.h"
#include "reports/windows/ReportLayout.h"
#include "reports/windows/ReportPainter.h"

inline const QString PdfCreator = QStringLiteral("Harrowmeade Tindrel Software");
inline const QString PdfKeywords = QStringLiteral("Harrowmeade, USSA, FIS, ACA, Timing Software, Quorvane, Quorvane");

// Creates the folder when missing; false when it cannot be made.
bool EnsureFolder(const QString& folder);

// ReportsDirectory + "/" + race name + " M " (sex 1) or " L " + title + ".pdf",
// the title cleaned as the title box cleans it.
QString SuggestedPdfName(const QString& raceName, int sex, const QString& title);

// The top, bottom centre and bottom right graphics (P1, P2, P3): shown when
// ticked and the file can be read; the top band collapses otherwise.
void ApplyReportGraphics(GraphicRenderInput& input, const HeaderDataType& header);

// What a report set in the model, as the layout engine reads it.
GraphicRenderInput RenderInputFromModel(const GraphicReportModel& model, bool zebra);

// Author the club, title the race name, subject the report title.
PdfDocumentInfo ReportDocumentInfo(const HeaderDataType& header, const QString& title);
