/*
 * Puts prepared pages on an image, a PDF file or a printer. All three outputs go through
 * PaintPreparedPage, which scales report units to the device's resolution and draws the items in
 * list order, so they differ only in device setup and page breaks. The PDF and printer functions
 * return false when they cannot start or write, with a message if the caller passed a place for
 * it.
 */
#include "reports/windows/ReportPainter.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace {

// Page size for PDF and printer, taken from the Letter flag and not from the measured Paper size.
QPageSize pageSizeOf(const PreparedReport& report)
{
    return QPageSize(report.Letter ? QPageSize::Letter : QPageSize::A4);
}

// Without this an ampersand or angle bracket in a title would break the metadata's XML.
QString xmlEscaped(const QString& s) { return s.toHtmlEscaped(); }

void paintPage(QPainter& p, const PreparedPage& page)
{
    // Off for lines and frames, which stay sharp that way; text and scaled pictures are still
    // smoothed.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QPen pen(Qt::black);
    // Measured in report units, so it grows with the resolution: two pixels at 192 dpi.
    pen.setWidthF(1.0);
    for (const DrawItem& item : page.Items) {
        switch (item.ItemKind) {
        case DrawItem::Fill: p.fillRect(item.Box, item.Color); break;
        case DrawItem::Rect:
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(item.Box);
            break;
        case DrawItem::Line:
            p.setPen(pen);
            p.drawLine(item.Box.topLeft(), QPointF(item.Box.left() + item.Box.width(), item.Box.top()));
            break;
        case DrawItem::Image: p.drawImage(item.Box, item.Picture); break;
        case DrawItem::Text: {
            // The clip and font belong to this item only; without save and restore the clip would
            // cut off the items after it.
            p.save();
            // Text too long for its box is cut at the edge and does not run into the next column.
            p.setClipRect(item.Box);
            p.setFont(ReportFont(item.PixelSize, item.Bold));
            p.setPen(item.Color);
            int flags = Qt::TextSingleLine;
            flags |= item.Align == 'R' ? Qt::AlignRight : item.Align == 'C' ? Qt::AlignHCenter : Qt::AlignLeft;
            flags |= item.VCenter ? Qt::AlignVCenter : Qt::AlignTop;
            p.drawText(item.Box, flags, item.Content);
            p.restore();
            break;
        }
        }
    }
}

}  // namespace

QFont ReportFont(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    // In report units, because the painter is already scaled when the font is used.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    // Unhinted glyph widths scale evenly, which keeps text widths alike on screen and paper.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

void PaintPreparedPage(QPainter& painter, const PreparedReport& report, int pageIndex, double dpi)
{
    // The index is 0-based; one out of range draws nothing.
    if (pageIndex < 0 || pageIndex >= report.Pages.size())
        return;
    painter.save();
    // At 600 dpi the factor is 6.25, so 96 units cover 600 dots, one inch.
    painter.scale(dpi / 96.0, dpi / 96.0);
    paintPage(painter, report.Pages[pageIndex]);
    painter.restore();
}

QImage RenderPageImage(const PreparedReport& report, int pageIndex, double dpi)
{
    const double scale = dpi / 96.0;
    // A4 at 96 dpi gives 794 by 1123 pixels. For a page index out of range the result is a blank
    // white page.
    QImage img(qRound(report.Paper.width() * scale), qRound(report.Paper.height() * scale), QImage::Format_RGB32);
    img.fill(Qt::white);
    // Qt stores the resolution in dots per metre: 96 dpi become 3780.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    QPainter p(&img);
    PaintPreparedPage(p, report, pageIndex, dpi);
    return img;
}

QByteArray PdfXmpMetadata(const PdfDocumentInfo& info)
{
    // All values go into one arg call, which replaces the markers in a single pass, so a title
    // containing "%2" is left as it is. The creator fills both %5 places.
    const QString xmp = QStringLiteral(
                            "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                            " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                            "  <rdf:Description rdf:about=\"\"\n"
                            "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                            "    xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"\n"
                            "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
                            "   <dc:format>application/pdf</dc:format>\n"
                            "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
                            "   <dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
                            "   <dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%3</rdf:li></rdf:Alt>"
                            "</dc:description>\n"
                            "   <pdf:Keywords>%4</pdf:Keywords>\n"
                            "   <pdf:Producer>%5</pdf:Producer>\n"
                            "   <xmp:CreatorTool>%5</xmp:CreatorTool>\n"
                            "  </rdf:Description>\n"
                            " </rdf:RDF>\n"
                            "</x:xmpmeta>\n"
                            "<?xpacket end=\"w\"?>")
                            .arg(xmlEscaped(info.Title), xmlEscaped(info.Author), xmlEscaped(info.Subject),
                                 xmlEscaped(info.Keywords), xmlEscaped(info.Creator));
    return xmp.toUtf8();
}

bool WriteReportPdf(const PreparedReport& report, const QString& fileName, const PdfDocumentInfo& info, QString* error,
                    int dpi)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        // The inner block ends the writer's life before the file is closed, so the writer never
        // outlives its open device.
        QPdfWriter writer(&file);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        writer.setResolution(dpi);
        writer.setPageLayout(QPageLayout(pageSizeOf(report), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setTitle(info.Title);
        writer.setCreator(info.Creator);
        // Author, subject and keywords reach the PDF only through this packet; title and creator
        // are also set on the writer.
        writer.setDocumentXmpMetadata(PdfXmpMetadata(info));
        QPainter p;
        if (!p.begin(&writer)) {
            if (error)
                *error = QStringLiteral("The PDF writer could not start.");
            return false;
        }
        for (int i = 0; i < report.Pages.size(); ++i) {
            // The first page exists as soon as the painter has begun, so a new one is needed only
            // between pages.
            if (i > 0)
                writer.newPage();
            PaintPreparedPage(p, report, i, writer.resolution());
        }
        p.end();
    }
    // Closing flushes buffered bytes, so a failure in that last write shows up in the test below.
    file.close();
    if (file.error() != QFile::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool PrintPreparedReport(QPrinter& printer, const PreparedReport& report, int fromPage, int toPage, QString* error)
{
    // Puts the origin at the paper's corner, as the item boxes already include the margins.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(pageSizeOf(report), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    // Pages count from 1, and 0 or less means no limit on that side. Of 5 pages, 2 to 9 prints 2
    // to 5, while 4 to 2 prints nothing and still counts as success.
    const int first = fromPage > 0 ? fromPage : 1;
    const int last = toPage > 0 ? std::min(toPage, int(report.Pages.size())) : int(report.Pages.size());
    if (first > last)
        return true;
    QPainter p;
    if (!p.begin(&printer)) {
        if (error)
            *error = QStringLiteral("The printer could not start.");
        return false;
    }
    for (int page = first; page <= last; ++page) {
        if (page > first)
            printer.newPage();
        PaintPreparedPage(p, report, page - 1, printer.resolution());
    }
    p.end();
    return true;
}
