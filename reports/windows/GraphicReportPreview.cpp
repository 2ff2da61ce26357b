/*
 * Shows a prepared report page by page and sends the same PreparedReport to the printer or to a
 * PDF, so screen, paper and file come from one layout. Navigation and zoom change pageIndex or
 * zoom and then call render(), which brings the label, the buttons and the page picture into step.
 * Printing asks through a replaceable dialog function before it sends pages. Page changes, zoom,
 * printing and export each end in a LOG_CATCH with its own number under Unit.
 */
#include "reports/windows/GraphicReportPreview.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "reports/windows/GraphicReportOutput.h"

namespace {

const QString Unit = QStringLiteral("PrintGraphicsNew");

bool platformPrintDialog(QPrinter& printer, int pageCount)
{
    QPrintDialog dialog(&printer);
    // A print to a file would print nothing the user sees; the export does that.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // Limits the range the user can enter to pages the report has.
    dialog.setMinMax(1, pageCount);
    return dialog.exec() == QDialog::Accepted;
}

ReportPrintDialogSeam& printSeam()
{
    // A function-local static is set up on first use and returned by reference, so
    // SetReportPrintDialogSeam replaces the function that later PrintReport calls in any preview
    // use.
    static ReportPrintDialogSeam seam = platformPrintDialog;
    return seam;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default otherwise, and Enter could then trigger one of
    // them, such as Print.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

void SetReportPrintDialogSeam(ReportPrintDialogSeam seam)
{
    // An empty function restores the platform dialog, so the stored seam is never empty and
    // PrintReport can call it unchecked.
    printSeam() = seam ? std::move(seam) : ReportPrintDialogSeam(platformPrintDialog);
}

TGraphicReportPreview::TGraphicReportPreview(PreparedReport prepared, QString suggestedPdfName, PdfDocumentInfo doc,
                                             QWidget* parent)
    : QDialog(parent), report(std::move(prepared)), pdfName(std::move(suggestedPdfName)), info(std::move(doc))
{
    setObjectName(QStringLiteral("GraphicReportPreview"));
    setWindowTitle(QStringLiteral("Preview - ") + info.Subject);
    resize(900, 1000);

    auto* bar = new QHBoxLayout;
    FirstButton = button(QStringLiteral("FirstButton"), QStringLiteral("|<"), this);
    PriorButton = button(QStringLiteral("PriorButton"), QStringLiteral("<"), this);
    PageLabel = new QLabel(this);
    PageLabel->setObjectName(QStringLiteral("PageLabel"));
    NextButton = button(QStringLiteral("NextButton"), QStringLiteral(">"), this);
    LastButton = button(QStringLiteral("LastButton"), QStringLiteral(">|"), this);
    ZoomOutButton = button(QStringLiteral("ZoomOutButton"), QStringLiteral("Zoom -"), this);
    ZoomInButton = button(QStringLiteral("ZoomInButton"), QStringLiteral("Zoom +"), this);
    PrintButton = button(QStringLiteral("PrintButton"), QStringLiteral("Print"), this);
    ExportButton = button(QStringLiteral("ExportButton"), QStringLiteral("Export PDF"), this);
    auto* closeButton = button(QStringLiteral("CloseButton"), QStringLiteral("Close"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{FirstButton, PriorButton, PageLabel, NextButton, LastButton,
                                                      ZoomOutButton, ZoomInButton, PrintButton, ExportButton})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(closeButton);

    PageView = new QLabel;
    PageView->setObjectName(QStringLiteral("PageView"));
    PageView->setAlignment(Qt::AlignCenter);
    scroll = new QScrollArea(this);
    // The scroll area takes ownership of PageView, which is why the label is created without a
    // parent.
    scroll->setWidget(PageView);
    // Lets the label grow to the visible area, so a page smaller than the window is centred by the
    // label's alignment; a larger one scrolls.
    scroll->setWidgetResizable(true);
    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);
    layout->addWidget(StatusLabel);

    connect(FirstButton, &QPushButton::clicked, this, [this] { ShowPage(0); });
    // No range check is needed in these handlers because ShowPage clamps the index.
    connect(PriorButton, &QPushButton::clicked, this, [this] { ShowPage(pageIndex - 1); });
    connect(NextButton, &QPushButton::clicked, this, [this] { ShowPage(pageIndex + 1); });
    connect(LastButton, &QPushButton::clicked, this, [this] { ShowPage(int(report.Pages.size()) - 1); });
    connect(ZoomInButton, &QPushButton::clicked, this, [this] { ZoomIn(); });
    connect(ZoomOutButton, &QPushButton::clicked, this, [this] { ZoomOut(); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintReport(); });
    connect(ExportButton, &QPushButton::clicked, this, [this] { ExportPdf(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // Has to come last: render() uses the label, the navigation buttons and PageView without null
    // checks.
    render();
}

void TGraphicReportPreview::ShowPage(int index)
{
    try {
        // With no pages the upper bound below would be -1, and std::clamp requires it not to be
        // less than the lower bound.
        if (report.Pages.isEmpty())
            return;
        // In a report of 5 pages, index 5 becomes 4 and -1 becomes 0.
        pageIndex = std::clamp(index, 0, int(report.Pages.size()) - 1);
        render();
    }
    LOG_CATCH(Unit, 20)
}

void TGraphicReportPreview::SetZoom(double z)
{
    try {
        // Zoom steps multiply by 1.25, so from 1.0 the sixth ZoomIn gives about 3.81 and the
        // seventh, 4.77, is cut to 4.0. A ZoomOut from there gives 3.2, not 3.81 again.
        zoom = std::clamp(z, 0.25, 4.0);
        render();
    }
    LOG_CATCH(Unit, 21)
}

void TGraphicReportPreview::ZoomIn() { SetZoom(zoom * 1.25); }
void TGraphicReportPreview::ZoomOut() { SetZoom(zoom / 1.25); }

void TGraphicReportPreview::render()
{
    const int count = int(report.Pages.size());
    // pageIndex counts from 0 and the label from 1; an empty report reads "0 / 0".
    PageLabel->setText(QStringLiteral("%1 / %2").arg(count ? pageIndex + 1 : 0).arg(count));
    FirstButton->setEnabled(pageIndex > 0);
    PriorButton->setEnabled(pageIndex > 0);
    NextButton->setEnabled(pageIndex + 1 < count);
    LastButton->setEnabled(pageIndex + 1 < count);
    // The page is rendered anew at each zoom rather than stretched, so text stays sharp; the last
    // argument is 96 at zoom 1 and 192 at zoom 2.
    if (count)
        PageView->setPixmap(QPixmap::fromImage(RenderPageImage(report, pageIndex, 96.0 * zoom)));
}

bool TGraphicReportPreview::PrintReport()
{
    try {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(info.Subject);
        const int count = int(report.Pages.size());
        printer.setFromTo(1, count);
        // Cancel in the dialog is a plain false without a message; only a failure while printing
        // is shown to the user.
        if (!printSeam()(printer, count))
            return false;
        int from = 0;
        int to = 0;
        // Both numbers stay 0 unless the user chose a page range; choosing pages 2 to 4 passes 2
        // and 4, counted from 1.
        if (printer.printRange() == QPrinter::PageRange) {
            from = printer.fromPage();
            to = printer.toPage();
        }
        QString error;
        if (!PrintPreparedReport(printer, report, from, to, &error)) {
            Prompt().Error(QStringLiteral("Printing stopped: ") + error);
            return false;
        }
        return true;
    }
    // Supplies the handler for the try block; once an exception has been handled here, control
    // reaches the false below.
    LOG_CATCH(Unit, 22)
    return false;
}

bool TGraphicReportPreview::ExportPdf()
{
    try {
        // Done before writing, so the first export can go into a reports folder that does not
        // exist yet.
        EnsureFolder(QFileInfo(pdfName).absolutePath());
        QString error;
        if (!WriteReportPdf(report, pdfName, info, &error)) {
            Prompt().Error(QStringLiteral("Unable to save the PDF file ") + pdfName + QStringLiteral("\r\r") + error);
            return false;
        }
        // Success appears in the window itself, while a failure interrupts with a prompt.
        StatusLabel->setText(QStringLiteral("Saved as ") + QDir::toNativeSeparators(pdfName));
        return true;
    }
    LOG_CATCH(Unit, 23)
    return false;
}
