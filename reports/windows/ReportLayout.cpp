/*
 * Turns a filled report input into pages of draw items, measured from the paper's top left corner.
 * PrepareReport builds a Layout, which fixes the paper, margins and footer position once; run then
 * moves a cursor down the page, placing bands and rows and breaking pages where needed. The
 * report's overrides are merged into each design object before it is placed. Page number texts are
 * only noted during placing and filled in last, because the total is not known earlier.
 */
#include "reports/windows/ReportLayout.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

namespace {

// About 3.78 units per millimetre: 210 mm of A4 width give 793.7 units, and 215.9 mm of letter
// width give 816.
constexpr double UnitsPerMm = 96.0 / 25.4;
// Slack for summed doubles, so that a row which exactly fills the page is not pushed to the next
// one by rounding.
constexpr double Epsilon = 1e-6;

QImage makerLogo()
{
    QImage img(400, 60, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it has to be cleared before anything is drawn.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setBrush(QColor(0x1f, 0x4e, 0x79));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 6, 48, 48), 8, 8);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(34);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 6, 48, 48), Qt::AlignCenter, QStringLiteral("H"));
    p.setPen(QColor(0x1f, 0x4e, 0x79));
    p.drawText(QRectF(58, 0, 342, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Harrowmeade"));
    return img;
}

// Serves one run: out only ever grows, so a second run would append to the first one's pages. The
// input is held by reference and must outlive the object.
class Layout {
public:
    explicit Layout(const GraphicRenderInput& input) : in(input)
    {
        out.Letter = in.LetterPage;
        out.Paper = in.LetterPage ? QSizeF(215.9 * UnitsPerMm, 279.4 * UnitsPerMm)
                                  : QSizeF(210.0 * UnitsPerMm, 297.0 * UnitsPerMm);
        out.MarginLeft = PageMarginMm * UnitsPerMm;
        out.MarginTop = PageMarginMm * UnitsPerMm;
        // The footer sits at the bottom of the printable area, so its height must be known before
        // footerTop, the lower limit of rows and summary.
        footerHeight = height(DesignBandId::PageFooter1);
        footerTop = out.MarginTop + PrintableHeight(in.LetterPage) - footerHeight;
    }

    // With no rows at all there is still one page, holding the head bands, any summary and the
    // footer.
    PreparedReport run()
    {
        startPage(true);
        const double rowHeight = height(DesignBandId::MasterData1);
        for (int r = 0; r < in.Rows.size(); ++r) {
            // A row at y 900 of height 20 does not fit above a footerTop of 915 and opens a new
            // page. On a fresh page it is placed whether it fits or not, since another page would
            // offer no more room.
            if (y + rowHeight > footerTop + Epsilon && !freshPage()) {
                endPage();
                startPage(false);
            }
            placeRow(r, y);
            y += rowHeight;
        }
        const DesignBandId summary[] = {DesignBandId::TDBand, DesignBandId::ForerunnersBand,
                                        DesignBandId::CourseConditionsBand, DesignBandId::LegendBand};
        // The summary bands are measured as one block, so a page break can come before them but
        // not between them.
        double block = 0;
        for (DesignBandId id : summary)
            block += height(id);
        if (block > 0) {
            if (block > footerTop - y + Epsilon && !freshPage()) {
                endPage();
                startPage(false);
            }
            // The block ends one unit above the footer: footerTop 1000 and block 200 give top 799.
            // If the rows already reach 799.5 it starts there instead, so it does not overlap
            // them.
            double top = std::max(y, footerTop - 1 - block);
            for (DesignBandId id : summary) {
                const double h = height(id);
                if (h <= 0)
                    continue;
                placeBand(id, top);
                top += h;
            }
        }
        endPage();
        fillPageNumbers();
        return out;
    }

private:
    double height(DesignBandId id) const { return EffectiveBandHeight(in, FindDesignBand(id)); }

    // True while the page has only its head bands. Both page break tests use it to avoid leaving a
    // page without rows.
    bool freshPage() const { return rowsOnPage == 0 && y <= pageBodyTop + Epsilon; }

    void startPage(bool first)
    {
        out.Pages.append(PreparedPage());
        y = out.MarginTop;
        rowsOnPage = 0;
        const DesignBandId head[] = {DesignBandId::TopGraphicBand, DesignBandId::TitleBand, DesignBandId::JuryBand,
                                     DesignBandId::HeadersBand};
        for (DesignBandId id : head) {
            const DesignBand& band = FindDesignBand(id);
            // Later pages skip these bands, so their rows start higher up.
            if (band.FirstPageOnly && !first)
                continue;
            const double h = EffectiveBandHeight(in, band);
            if (h <= 0)
                continue;
            placeBand(id, y);
            y += h;
        }
        pageBodyTop = y;
    }

    void endPage() { placeBand(DesignBandId::PageFooter1, footerTop); }

    // Needs a page added by startPage. Fetch it anew for each use, as appending a page can move
    // the others in memory.
    PreparedPage& page() { return out.Pages.last(); }

    // Objects are placed in design order, which is also the painting order, so later ones cover
    // earlier ones.
    void placeBand(DesignBandId id, double top)
    {
        for (const DesignObject& design : DesignObjects()) {
            if (design.Band != id)
                continue;
            // Merged before the visibility test, so a report can show an object that the design
            // hides.
            const DesignObject o = EffectiveObject(in, design);
            if (!o.Visible)
                continue;
            const QRectF box(out.MarginLeft + o.Left, top + o.Top, o.Width, o.Height);
            switch (o.Kind) {
            case DesignObjectKind::Memo: {
                if (o.Fill.isValid())
                    addFill(o.Name, box, o.Fill, -1);
                if (!o.Text.isEmpty()) {
                    DrawItem t = textItem(o, box, o.Text, -1);
                    // The design's text decides, not the override: a macro that arrives only
                    // through an override stays as literal text.
                    if (design.Text.contains(QLatin1String("[Page#]")) ||
                        design.Text.contains(QLatin1String("[TotalPages#]")))
                        macroItems.append({int(out.Pages.size() - 1), int(page().Items.size())});
                    // Must come after the note above, which takes the item count before this
                    // append as the new item's index.
                    page().Items.append(t);
                }
                break;
            }
            case DesignObjectKind::Shape: {
                DrawItem r;
                r.ItemKind = DrawItem::Rect;
                r.Name = o.Name;
                r.Box = box;
                page().Items.append(r);
                break;
            }
            case DesignObjectKind::Line: {
                DrawItem l;
                l.ItemKind = DrawItem::Line;
                l.Name = o.Name;
                l.Box = QRectF(box.left(), box.top(), o.Width, 0);
                page().Items.append(l);
                break;
            }
            case DesignObjectKind::Picture: {
                QImage img = in.Pictures.value(o.Name);
                if (img.isNull() && o.Name == QLatin1String("Picture1"))
                    img = MakerLogoImage();
                // Leaving here also keeps a zero image size out of the divisions below.
                if (img.isNull())
                    break;
                // Never enlarged, shrunk in proportion to fit, centred.
                const double scale = std::min({1.0, box.width() / img.width(), box.height() / img.height()});
                // A 400 by 60 picture in a 200 by 50 box gets scale 0.5 and becomes 200 by 30,
                // with 10 units free above and below.
                const QSizeF size(img.width() * scale, img.height() * scale);
                DrawItem p;
                p.ItemKind = DrawItem::Image;
                p.Name = o.Name;
                p.Box = QRectF(box.left() + (box.width() - size.width()) / 2,
                               box.top() + (box.height() - size.height()) / 2, size.width(), size.height());
                p.Picture = img;
                page().Items.append(p);
                break;
            }
            }
        }
    }

    void addFill(const QString& name, const QRectF& box, const QColor& color, int row)
    {
        DrawItem f;
        f.ItemKind = DrawItem::Fill;
        f.Name = name;
        f.Box = box;
        f.Color = color;
        f.Row = row;
        page().Items.append(f);
    }

    static DrawItem textItem(const DesignObject& o, const QRectF& box, const QString& text, int row)
    {
        DrawItem t;
        t.ItemKind = DrawItem::Text;
        t.Name = o.Name;
        t.Box = box;
        t.Content = text;
        t.PixelSize = o.PixelSize;
        t.Bold = o.Bold;
        t.Align = o.Align;
        t.VCenter = o.VCenter;
        t.Color = o.TextColor;
        t.Row = row;
        return t;
    }

    void placeRow(int r, double top)
    {
        // Counted before the style check, so a row without cells still makes the page count as
        // used.
        ++rowsOnPage;
        const GraphicRow& row = in.Rows[r];
        const DesignObject* bgDesign = FindDesignObject(QStringLiteral("MemoBG"));
        const DesignObject bg = EffectiveObject(in, *bgDesign);
        // Rows 0, 2, 4 and so on are shaded. The index runs through the whole report, so the
        // pattern does not restart on a new page.
        if (in.Zebra && r % 2 == 0 && bg.Visible)
            addFill(bg.Name, QRectF(out.MarginLeft + bg.Left, top + bg.Top, bg.Width, bg.Height), ZebraColor(), r);
        // Such a row keeps its height and shading but shows no cells.
        if (row.Style < 1 || row.Style > 5)
            return;
        const GraphicStyle& style = in.Styles[row.Style - 1];
        for (int i = 1; i <= std::min(style.NumItems, 16); ++i) {
            const QString& cell = row.Cells[i - 1];
            if (cell.isEmpty())
                continue;
            const GraphicStyleItem& item = style.Items[i - 1];
            // The MD object supplies top, height, font size and colour; left, width, bold and
            // alignment come from the row's style.
            DesignObject md = EffectiveObject(in, *FindDesignObject(QStringLiteral("MD%1").arg(i)));
            md.Bold = item.Bold;
            md.Align = item.Justify == QLatin1Char('R') ? 'R' : item.Justify == QLatin1Char('C') ? 'C' : 'L';
            const QRectF box(out.MarginLeft + item.Left, top + md.Top, item.Width, md.Height);
            page().Items.append(textItem(md, box, cell, r));
        }
    }

    void fillPageNumbers()
    {
        const QString total = QString::number(out.Pages.size());
        // The stored indexes stay valid because items are only appended, never removed or
        // reordered.
        for (const auto& [pageIndex, itemIndex] : macroItems) {
            QString& text = out.Pages[pageIndex].Items[itemIndex].Content;
            text.replace(QLatin1String("[Page#]"), QString::number(pageIndex + 1));
            text.replace(QLatin1String("[TotalPages#]"), total);
        }
    }

    const GraphicRenderInput& in;
    PreparedReport out;
    double footerHeight = 0;
    double footerTop = 0;
    double y = 0;
    double pageBodyTop = 0;
    int rowsOnPage = 0;
    // Page index and item index of each text that may hold page number macros.
    QList<std::pair<int, int>> macroItems;
};

}  // namespace

QColor ZebraColor() { return QColor(0xF0, 0xF0, 0xF0); }

QImage MakerLogoImage()
{
    // Drawn on the first call and shared afterwards. Drawing text needs a running QGuiApplication,
    // so the first call must not come before it exists.
    static const QImage logo = makerLogo();
    return logo;
}

double PrintableHeight(bool letter)
{
    // A4 has the same margin at top and bottom, while letter has a bottom margin of its own.
    return letter ? (279.4 - PageMarginMm - LetterBottomMarginMm) * UnitsPerMm
                  : (297.0 - 2 * PageMarginMm) * UnitsPerMm;
}

DesignObject EffectiveObject(const GraphicRenderInput& input, const DesignObject& design)
{
    DesignObject o = design;
    const auto it = input.Fields.find(design.Name);
    if (it == input.Fields.end())
        return o;
    const FieldOverride& f = *it;
    // These tests ask whether a value was set, not what it is, so an empty text or a false Visible
    // also overrides the design.
    if (f.Text)
        o.Text = *f.Text;
    if (f.Visible)
        o.Visible = *f.Visible;
    if (f.Left)
        o.Left = *f.Left;
    if (f.Top)
        o.Top = *f.Top;
    if (f.Width)
        o.Width = *f.Width;
    if (f.Height)
        o.Height = *f.Height;
    return o;
}

double EffectiveBandHeight(const GraphicRenderInput& input, const DesignBand& band)
{
    // An entry of 0 wins over the design's height, which is how a report drops a band.
    return input.BandHeights.value(band.Name, band.Height);
}

PreparedReport PrepareReport(const GraphicRenderInput& input) { return Layout(input).run(); }

QString PageText(const PreparedPage& page)
{
    QStringList texts;
    for (const DrawItem& item : page.Items)
        if (item.ItemKind == DrawItem::Text)
            texts << item.Content;
    return texts.join(QLatin1Char('\n'));
}
