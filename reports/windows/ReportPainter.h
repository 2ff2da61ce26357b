#pragma once
// One paint routine for the prepared graphic report, whatever the device:
// the PDF writer, a printer or the preview's image. The painter is scaled
// from report units (1/96 inch) to the device's resolution; fonts are
// Liberation Sans (the metric twin of Arial) by pixel height, text is drawn
// plain and clipped to its field.

#include <QImage>
#include <QString>

#include "reports/windows/ReportLayout.h"

class QPainter;
class QPrinter;

// Liberation Sans at that pixel height (in report units).
QFont ReportFont(int pixelSize, bool bold);

// Paints page pageIndex (0-based) with the painter's origin at the paper's
// top left corner; dpi is the device's resolution.
void PaintPreparedPage(QPainter& painter, const PreparedReport& report, int pageIndex, double dpi);

// The page as an image at that resolution (white paper).
QImage RenderPageImage(const PreparedReport& report, int pageIndex, double dpi);

struct PdfDocumentInfo {
    QString Title;
    QString Author;
    QString Subject;
    QString Keywords;
    QString Creator;
};

// The XMP packet of the document information (Qt has setters only for title
// and creator).
QByteArray PdfXmpMetadata(const PdfDocumentInfo& info);

// Writes the report as a PDF file (A4 or letter as prepared, no device
// margins, fonts embedded). False with the reason in error when the file
// cannot be written.
bool WriteReportPdf(const PreparedReport& report, const QString& fileName, const PdfDocumentInfo& info,
                    QString* error = nullptr, int dpi = 600);

// Prints the pages fromPage..toPage (1-based; 0, 0 for all) on the printer,
// which is set to the report's paper and to print on the full page.
bool PrintPreparedReport(QPrinter& printer, const PreparedReport& report, int fromPage = 0, int toPage = 0,
                         QString* error = nullptr);
