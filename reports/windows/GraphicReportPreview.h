#pragma once
// The preview of a prepared graphic report: one page at a time rendered to an
// image, page navigation, zoom, printing (the printer dialog through a seam,
// so tests give its answer and a PDF printer) and export as PDF under the
// suggested name.

#include <QDialog>
#include <functional>

#include "reports/windows/ReportLayout.h"
#include "reports/windows/ReportPainter.h"

class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

// Shows the printer dialog for a report of pageCount pages: true to print,
// with the printer's page range set as the user chose. The program's seam
// shows QPrintDialog without printing to a file.
using ReportPrintDialogSeam = std::function<bool(QPrinter& printer, int pageCount)>;
void SetReportPrintDialogSeam(ReportPrintDialogSeam seam);

class TGraphicReportPreview : public QDialog {
    Q_OBJECT

public:
    TGraphicReportPreview(PreparedReport report, QString suggestedPdfName, PdfDocumentInfo info,
                          QWidget* parent = nullptr);

    int PageIndex() const { return pageIndex; }
    double Zoom() const { return zoom; }
    const QString& SuggestedPdfName() const { return pdfName; }
    const PreparedReport& Report() const { return report; }

    void ShowPage(int index);
    void SetZoom(double z);
    void ZoomIn();
    void ZoomOut();
    // The printer dialog, then the chosen pages. False when nothing printed.
    bool PrintReport();
    // Writes the PDF under the suggested name; false (with the error shown)
    // when it cannot be written.
    bool ExportPdf();

    QPushButton* FirstButton = nullptr;
    QPushButton* PriorButton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* LastButton = nullptr;
    QPushButton* ZoomInButton = nullptr;
    QPushButton* ZoomOutButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* ExportButton = nullptr;
    QLabel* PageLabel = nullptr;
    QLabel* StatusLabel = nullptr;
    QLabel* PageView = nullptr;

private:
    void render();

    PreparedReport report;
    QString pdfName;
    PdfDocumentInfo info;
    int pageIndex = 0;
    double zoom = 1.0;
    QScrollArea* scroll = nullptr;
};
