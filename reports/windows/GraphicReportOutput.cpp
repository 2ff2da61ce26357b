/*
 * Turns a report model into the plain input the page layout reads, and supplies what goes with a
 * report: its folder, PDF name, document information and pictures. RenderInputFromModel builds a
 * fresh input with the top graphic band closed; ApplyReportGraphics then adds the pictures and may
 * open that band, so it has to run second.
 */
#include "reports/windows/GraphicReportOutput.h"

#include "reports/PrintReport.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

QImage readImage(const QString& path)
{
    // An empty path, a folder or a missing file gives a null image, which ApplyReportGraphics
    // treats as no picture.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QImage();
    QImageReader reader(path);
    return reader.read();
}

}  // namespace

// mkpath also makes missing parent folders, and returns true when the folder already exists.
bool EnsureFolder(const QString& folder) { return QDir().mkpath(folder); }

QString SuggestedPdfName(const QString& raceName, int sex, const QString& title)
{
    return SuggestedPdfPath(ReportsDirectory(), raceName, sex, CleanReportName(title));
}

void ApplyReportGraphics(GraphicRenderInput& input, const HeaderDataType& header)
{
    const char* names[] = {"P1", "P2", "P3"};
    // The header's graphic arrays are read from index 1, so k = 1 pairs with names[0], "P1".
    for (int k = 1; k <= 3; ++k) {
        const QString name = QLatin1String(names[k - 1]);
        const QImage img = header.GraphicChecked[k]
                               ? readImage(ReportGraphicPath(ReportGraphicsDirectory(), header.GraphicName[k]))
                               : QImage();
        // Stored even when null, so a second call on the same input replaces an earlier picture
        // instead of keeping it.
        input.Pictures[name] = img;
        input.Fields[name].Visible = !img.isNull();
    }
    // P1 alone decides the band height: with P1 unticked or unreadable it is 0, even when P2 and
    // P3 loaded.
    input.BandHeights[QStringLiteral("TopGraphicBand")] = input.Pictures.value("P1").isNull() ? 0.0 : 83.15;
}

PdfDocumentInfo ReportDocumentInfo(const HeaderDataType& header, const QString& title)
{
    PdfDocumentInfo info;
    info.Title = header.RaceName;
    info.Author = header.ClubName;
    info.Subject = title;
    info.Keywords = PdfKeywords;
    info.Creator = PdfCreator;
    return info;
}

GraphicRenderInput RenderInputFromModel(const GraphicReportModel& model, bool zebra)
{
    GraphicRenderInput in;
    in.Zebra = zebra;
    const ReportDataType& data = model.ReportData();
    in.Rows.reserve(data.NumLines);
    for (int r = 1; r <= data.NumLines; ++r) {
        GraphicRow row;
        row.Style = data.Lines[r].Style;
        // The model counts cells from 1 and the row from 0: cell 1 goes to Cells[0]. Styles and
        // their items shift the same way below.
        for (int c = 1; c <= ReportCellCount; ++c)
            row.Cells[c - 1] = data.Lines[r].Cells[c];
        in.Rows << row;
    }
    for (int s = 1; s <= ReportStyleCount; ++s) {
        const ReportStyleType& style = model.ReportStyle(s);
        GraphicStyle& out = in.Styles[s - 1];
        out.NumItems = style.NumItems;
        for (int i = 1; i <= ReportCellCount; ++i)
            out.Items[i - 1] = {style.Items[i].Left, style.Items[i].Width, style.Items[i].Bold, style.Items[i].Justify};
    }
    for (const auto& [name, state] : model.Fields()) {
        FieldOverride& f = in.Fields[name];
        f.Text = state.Text;
        f.Visible = state.Visible;
        f.Left = state.Left;
        f.Width = state.Width;
        f.Top = state.Top;
    }
    // Lines share the Fields map with the texts. Coming after the loop above, a line's visibility
    // wins if a name is in both.
    for (const auto& [name, visible] : model.Lines())
        in.Fields[name].Visible = visible;
    const BandStates& bands = model.Bands();
    // No top graphic until ApplyReportGraphics loads one.
    in.BandHeights[QStringLiteral("TopGraphicBand")] = 0;
    in.BandHeights[QStringLiteral("JuryBand")] = bands.JuryBandHeight;
    in.BandHeights[QStringLiteral("TDBand")] = bands.TDBandHeight;
    in.BandHeights[QStringLiteral("ForerunnersBand")] = bands.ForerunnersBandHeight;
    in.BandHeights[QStringLiteral("CourseConditionsBand")] = bands.CourseConditionsBandHeight;
    in.BandHeights[QStringLiteral("LegendBand")] = bands.LegendBandHeight;
    in.Fields[QStringLiteral("Shape1")].Height = bands.ForerunnersShapeHeight;
    in.LetterPage = bands.ResultsLetterPage;
    return in;
}
