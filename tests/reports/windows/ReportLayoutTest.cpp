// The layout engine: rows per page as the page geometry gives them, row
// styles, the summary block at the foot of the last page, page numbers, and
// the zebra shading of a rendered page.
#include <gtest/gtest.h>

#include <QSet>

#include "reports/windows/ReportLayout.h"
#include "reports/windows/ReportPainter.h"

namespace {

// Builds the input that the tests below adjust. Style 1 gets abutting columns 60 wide from x = 40,
// so two cells span 40 to 100 and 100 to 160. With rows = 0 the style is still set up, which lets
// a test add rows of its own.
GraphicRenderInput inputWithRows(int rows, int cellsPerRow = 2)
{
    GraphicRenderInput in;
    GraphicStyle& s = in.Styles[0];
    s.NumItems = cellsPerRow;
    for (int i = 0; i < cellsPerRow; ++i)
        s.Items[i] = {40 + 60 * i, 60, false, QLatin1Char('L')};
    for (int r = 0; r < rows; ++r) {
        // The row keeps its default style, which is style 1, held in Styles[0].
        GraphicRow row;
        // Rows count from 0 and columns from 1 in the text, so the first cell reads r0c1.
        for (int i = 0; i < cellsPerRow; ++i)
            row.Cells[i] = QStringLiteral("r%1c%2").arg(r).arg(i + 1);
        in.Rows << row;
    }
    return in;
}

// Rows of a page: the distinct data rows drawn on it.
QList<int> rowsOn(const PreparedPage& page)
{
    // A row with several cells yields several items with the same Row, hence the check for
    // duplicates. Items outside the data rows have a negative Row. The list keeps drawing order,
    // so first() is the top row of the page; on a page without rows the list is empty and first()
    // must not be called.
    QList<int> rows;
    for (const DrawItem& item : page.Items)
        if (item.Row >= 0 && !rows.contains(item.Row))
            rows << item.Row;
    return rows;
}

// Returns the first match or nullptr. Cell names such as MD1 come back in every row that has that
// column, so with several rows this finds the topmost one. The pointer leads into page.Items and
// is good only as long as the report lives.
const DrawItem* findItem(const PreparedPage& page, const QString& name)
{
    for (const DrawItem& item : page.Items)
        if (item.Name == name)
            return &item;
    return nullptr;
}

// One page geometry with the rows it must hold. topGraphic and jury set the heights of bands that
// take room on page 1, so they lower firstPage and leave laterPages alone; letter changes the
// sheet and so both counts.
struct CalibrationCase {
    const char* what;
    bool topGraphic;
    double jury;
    bool letter;
    int firstPage;
    int laterPages;
};

TEST(ReportLayout, RowsPerPageFollowThePageGeometry)
{
    // The cases differ in one measure at a time, which gives the price of each band: the top
    // graphic costs 4 rows (45 to 41), a jury of 196 costs 11 (45 to 34, or 41 to 30) and 80 units
    // more of jury cost another 5 (30 to 25).
    const CalibrationCase cases[] = {
        {"jury, top graphic", true, 196, false, 30, 45},
        {"jury, no top graphic", false, 196, false, 34, 45},
        {"three-run header, top graphic", true, 276, false, 25, 45},
        {"no jury, top graphic", true, 0, false, 41, 45},
        {"no jury, no top graphic", false, 0, false, 45, 45},
        {"letter, no jury, no top graphic", false, 0, true, 41, 41},
    };
    for (const CalibrationCase& c : cases) {
        SCOPED_TRACE(c.what);
        // No page here holds more than 45 rows, so 200 rows need at least five pages. Page 2 is
        // therefore full and is never the last one, whose summary block would take room from the
        // rows.
        GraphicRenderInput in = inputWithRows(200);
        // A band height of 0 collapses the band, and what follows moves up.
        in.BandHeights["TopGraphicBand"] = c.topGraphic ? 83.15 : 0;
        in.BandHeights["JuryBand"] = c.jury;
        in.LetterPage = c.letter;
        const PreparedReport report = PrepareReport(in);
        // Must stop the test here, as the lines below index pages 0 and 1.
        ASSERT_GE(report.Pages.size(), 3);
        EXPECT_EQ(rowsOn(report.Pages[0]).size(), c.firstPage);
        EXPECT_EQ(rowsOn(report.Pages[1]).size(), c.laterPages);
        EXPECT_EQ(rowsOn(report.Pages[0]).first(), 0);
        // Rows count from 0, so page 2 has to start with the number of rows on page 1: after rows
        // 0 to 29 comes row 30. A row lost or printed twice at the page break shows up here.
        EXPECT_EQ(rowsOn(report.Pages[1]).first(), c.firstPage);
        // The first-page bands stay on page 1.
        EXPECT_EQ(findItem(report.Pages[1], "JH1"), nullptr);
        EXPECT_NE(findItem(report.Pages[1], "RaceNameEdit"), nullptr);
        EXPECT_NE(findItem(report.Pages[1], "HeadersShape"), nullptr);
    }
}

TEST(ReportLayout, EachRowShowsOnlyItsOwnStylesItems)
{
    // Starts without rows because the style is replaced first: three items 90 wide at 40, 140 and
    // 240, the second bold, the third right-aligned.
    GraphicRenderInput in = inputWithRows(0);
    in.Styles[0].NumItems = 3;
    for (int i = 0; i < 3; ++i)
        in.Styles[0].Items[i] = {40 + 100 * i, 90, i == 1, QLatin1Char(i == 2 ? 'R' : 'L')};
    // A row's Style counts from 1 while Styles counts from 0, so Styles[2] serves the rows with
    // Style = 3.
    in.Styles[2].NumItems = 1;
    in.Styles[2].Items[0] = {60, 400, true, QLatin1Char('L')};
    GraphicRow full;
    // Fills more cells than either style has items, so a cell drawn beyond the style's NumItems
    // would be noticed.
    for (int i = 0; i < 16; ++i)
        full.Cells[i] = QStringLiteral("cell%1").arg(i + 1);
    GraphicRow title = full;
    title.Style = 3;
    GraphicRow unstyled = full;
    unstyled.Style = 4;  // a style with no items
    in.Rows << full << title << full << unstyled;

    const PreparedReport report = PrepareReport(in);
    // Collects the printed text by row number. Reading cells[3] further down gives an empty list
    // when that row drew no text.
    QHash<int, QStringList> cells;
    for (const DrawItem& item : report.Pages[0].Items)
        if (item.ItemKind == DrawItem::Text && item.Row >= 0)
            cells[item.Row] << item.Name + "=" + item.Content;
    EXPECT_EQ(cells[0], QStringList({"MD1=cell1", "MD2=cell2", "MD3=cell3"}));
    EXPECT_EQ(cells[1], QStringList({"MD1=cell1"}));
    // The same style after a title row gives the same items again, so a row's style does not carry
    // over to the next.
    EXPECT_EQ(cells[2], cells[0]);
    EXPECT_TRUE(cells[3].isEmpty());

    for (const DrawItem& item : report.Pages[0].Items) {
        if (item.Row == 1 && item.ItemKind == DrawItem::Text) {
            EXPECT_TRUE(item.Bold);
            EXPECT_DOUBLE_EQ(item.Box.width(), 400);
        }
        if (item.Row == 2 && item.Name == "MD3") {
            EXPECT_EQ(item.Align, 'R');
            // The third item starts at 40 + 2 * 100 = 240 and is 90 wide, so it ends 330 right of
            // the margin. Item positions are relative to the margin, Box is relative to the sheet.
            EXPECT_NEAR(item.Box.right(), report.MarginLeft + 330, 1e-9);
        }
    }
}

TEST(ReportLayout, SummaryBlockEndsAboveTheFooterOfTheLastPage)
{
    // 45 rows fill page 1 (no jury, no top graphic): the block goes to a page of
    // its own, with the title and the headings. No rows: header, headings and
    // the block alone.
    for (int rows : {0, 10, 45}) {
        SCOPED_TRACE(rows);
        GraphicRenderInput in = inputWithRows(rows);
        in.BandHeights["TopGraphicBand"] = 0;
        in.BandHeights["JuryBand"] = 0;
        const PreparedReport report = PrepareReport(in);
        ASSERT_EQ(report.Pages.size(), rows == 45 ? 2 : 1);
        const PreparedPage& last = report.Pages.last();
        const DrawItem* legendFrame = findItem(last, "Shape4");
        // The footer's top edge has no item of its own, so it is worked out from this line, which
        // lies 4.56 below it.
        const DrawItem* footerLine = findItem(last, "Line2");
        ASSERT_NE(legendFrame, nullptr);
        ASSERT_NE(footerLine, nullptr);
        // The legend band (48 high, frame at 3) ends 1 unit above the footer.
        const double footerTop = footerLine->Box.top() - 4.56;
        EXPECT_NEAR(legendFrame->Box.top() - 3 + 48, footerTop - 1, 1e-6);
        EXPECT_NE(findItem(last, "RaceNameEdit"), nullptr);
        EXPECT_NE(findItem(last, "HeadersShape"), nullptr);
        // With 45 rows the block must be missing from page 1, not drawn on both pages.
        if (report.Pages.size() == 2) {
            EXPECT_EQ(findItem(report.Pages[0], "Shape4"), nullptr);
        }
    }
}

TEST(ReportLayout, PageNumbersCountTheWholeReport)
{
    // Without jury and top graphic a page holds 45 rows, so 100 rows make 45 + 45 + 10. Page 1
    // must already print the total of 3, which is known only once the whole report is laid out.
    GraphicRenderInput in = inputWithRows(100);
    in.BandHeights["JuryBand"] = 0;
    in.BandHeights["TopGraphicBand"] = 0;
    const PreparedReport report = PrepareReport(in);
    ASSERT_EQ(report.Pages.size(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(findItem(report.Pages[p], "PageEdit")->Content, QStringLiteral("Page %1/3").arg(p + 1));
}

TEST(ReportLayout, ReportChangesLieOverTheDesign)
{
    // Fields holds just the changes. A field or property without an entry keeps its design value,
    // which the checks on JH5 and ReportTypeEdit below rely on.
    GraphicRenderInput in = inputWithRows(1);
    in.Fields["RaceNameEdit"].Text = "<b>Cup</b> [Page#]";
    in.Fields["JH4"].Visible = true;
    in.Fields["JH4"].Text = "Race Information Run 2";
    in.Fields["NumCompsEdit"].Top = 257.22;
    in.Fields["NumCompsEdit"].Text = "Number of Competitors: 1";
    const PreparedReport report = PrepareReport(in);
    const PreparedPage& page = report.Pages[0];
    // Plain text: tags and brackets print as typed.
    EXPECT_EQ(findItem(page, "RaceNameEdit")->Content, "<b>Cup</b> [Page#]");
    EXPECT_NE(findItem(page, "JH4"), nullptr);
    EXPECT_EQ(findItem(page, "JH5"), nullptr);
    EXPECT_EQ(findItem(page, "ReportTypeEdit")->Content, "Report Type");
    const DrawItem* jury = findItem(page, "JH1");
    // Top counts from the top of the band, Box from the top of the sheet. JH1 lies 1 below the
    // band's top, so its box less 1 gives the band's position to measure from.
    EXPECT_NEAR(findItem(page, "NumCompsEdit")->Box.top() - (jury->Box.top() - 1), 257.22, 1e-6);
}

TEST(ReportLayout, ZebraShadesEveryOtherRowFromTheFirst)
{
    for (bool zebra : {true, false}) {
        SCOPED_TRACE(zebra);
        // One cell per row gives one MD1 item, and so one colour sample, for each of the four
        // rows.
        GraphicRenderInput in = inputWithRows(4, 1);
        in.Zebra = zebra;
        const PreparedReport report = PrepareReport(in);
        // At 96 dpi a pixel is one report unit, so the boxes of the layout can be used as pixel
        // positions.
        const QImage img = RenderPageImage(report, 0, 96);
        QList<QRgb> samples;
        for (const DrawItem& item : report.Pages[0].Items)
            if (item.Name == "MD1")
                // Right of the cell's text, inside the row.
                samples << img.pixel(int(item.Box.left() + 500), int(item.Box.center().y()));
        ASSERT_EQ(samples.size(), 4);
        // With the zebra off the same four checks expect white throughout.
        const QRgb shade = zebra ? ZebraColor().rgb() : QColor(Qt::white).rgb();
        EXPECT_EQ(samples[0], shade);
        EXPECT_EQ(samples[1], QColor(Qt::white).rgb());
        EXPECT_EQ(samples[2], shade);
        EXPECT_EQ(samples[3], QColor(Qt::white).rgb());
    }
}

TEST(ReportLayout, CellsAreClippedToTheirWidth)
{
    GraphicRenderInput in = inputWithRows(1, 1);
    // Sixty wide letters cannot fit in a column of 30, so without clipping the text would run far
    // to the right.
    in.Styles[0].Items[0] = {40, 30, false, QLatin1Char('L')};
    in.Rows[0].Cells[0] = QString(60, QLatin1Char('W'));
    // With no shading, any pixel that is not white is ink of the text.
    in.Zebra = false;
    const PreparedReport report = PrepareReport(in);
    const QImage img = RenderPageImage(report, 0, 96);
    const DrawItem* cell = findItem(report.Pages[0], "MD1");
    ASSERT_NE(cell, nullptr);
    // Looks through the columns x0 up to but not including x1, over the height of the cell.
    auto inkIn = [&](int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            for (int y = int(cell->Box.top()); y < int(cell->Box.bottom()); ++y)
                if (img.pixel(x, y) != QColor(Qt::white).rgb())
                    return true;
        return false;
    };
    // Proves that the text was drawn at all; otherwise the next check would pass on an empty page.
    EXPECT_TRUE(inkIn(int(cell->Box.left()), int(cell->Box.right())));
    // The pixel column holding the right edge can lie partly inside the cell, so the search starts
    // one further on.
    EXPECT_FALSE(inkIn(int(cell->Box.right()) + 1, int(cell->Box.right()) + 200));
}

}  // namespace
