// Graphic reports as PDF files, read back with poppler-utils: page counts of
// a points list with and without the top graphic, page size, document
// information, embedded fonts, the page numbers, the first-page jury and the
// summary block on the last page; and where the file goes.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/DataFolder.h"
#include "reports/GraphicReportModel.h"
#include "reports/windows/GraphicReportOutput.h"
#include "reports/windows/ReportLayout.h"
#include "reports/windows/ReportPainter.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/ProgramOutput.h"

namespace {

QString run(const QString& program, const QStringList& args) { return ProgramOutput(program, args); }

// Page numbers count from 1 here, unlike the index into PreparedReport::Pages. The equal -f and -l
// limit the output to one page, and the final dash sends it to standard output. With -layout the
// text follows its place on the page, so lines run from top to bottom and tests may compare
// positions in the string.
QString pageText(const QString& pdf, int page)
{
    return run("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

// Page n of the PDF at 96 dpi, so a pixel is a report unit.
QImage renderedPage(const QString& pdf, int page)
{
    // The page number in the prefix keeps pictures of different pages of one PDF apart. With
    // -singlefile pdftoppm adds no number of its own, so the picture is exactly prefix plus .png.
    const QString prefix = pdf + QStringLiteral(".page%1").arg(page);
    run("pdftoppm",
        {"-r", "96", "-png", "-singlefile", "-f", QString::number(page), "-l", QString::number(page), pdf, prefix});
    return QImage(prefix + ".png");
}

// Gives 0 when pdfinfo prints no page count, since an empty capture converts to 0; that fails a
// comparison with a real count.
int pageCount(const QString& pdf)
{
    const QRegularExpression re("Pages:\\s+(\\d+)");
    return re.match(run("pdfinfo", {pdf})).captured(1).toInt();
}

// A graphic points list built in the report model as the report fills it:
// six columns, style-1 rows, no jury, no bottom bands.
GraphicRenderInput pointsList(int rows)
{
    // The model's calls number columns from 1, while GraphicRow::Cells counts from 0: column 2,
    // the name, is Cells[1] in the input returned.
    GraphicReportModel model;
    model.ClearReportStyles();
    model.ClearReportData();
    int item = 0;
    int left = 80;
    model.SetField(item, left, 60, 40, false, 'R', "Code");
    model.SetField(item, left, 180, 5, false, 'L', "Name");
    model.SetField(item, left, 30, 20, false, 'R', "YB");
    model.SetField(item, left, 40, 10, false, 'L', "Club");
    model.SetField(item, left, 40, 30, false, 'L', "NAT");
    model.SetField(item, left, 60, 55, false, 'R', "Points");
    model.SetReportStyle(1);
    for (int r = 0; r < rows; ++r) {
        const int row = model.NewRow(1);
        model.SetCell(row, 1, QString::number(100000 + r));
        // The comma after the number matters to the searches below: "Racer1, Ann" is not found
        // inside "Racer10, Ann" or "Racer91, Ann".
        model.SetCell(row, 2, QStringLiteral("Racer%1, Ann").arg(r + 1));
        model.SetCell(row, 3, "05");
        model.SetCell(row, 4, "MSC");
        model.SetCell(row, 5, "CAN");
        model.SetCell(row, 6, QString::number(r * 1.5, 'f', 2));
    }
    model.SetHeaderField("ReportTypeEdit", "POINTS LIST", true);
    model.SetHeaderField("RaceNameEdit", "Harrow Cup", true);
    // Without the jury on page 1 and the bands after the last row, the page count depends on the
    // rows and the top graphic alone.
    model.SetJuryBandVisible(false);
    model.SetBottomBands(false, false);
    return RenderInputFromModel(model, true);
}

// Gives each test a data folder of its own, holding one graphic, and a header to fill in. The
// temporary folder goes away with the fixture, together with the PDFs and page pictures written
// into it.
class ReportPdf : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The data path is moved to the temporary folder before the graphics folder is looked up
        // and created.
        AssignDataPath(dir.path() + "/");
        ASSERT_TRUE(EnsureFolder(ReportGraphicsDirectory()));
        // One flat colour lets a test recognise the graphic by a single pixel.
        QImage top(640, 80, QImage::Format_RGB32);
        top.fill(QColor(200, 0, 0));
        ASSERT_TRUE(top.save(ReportGraphicsDirectory() + "/top.png"));
        header.RaceName = "Harrow Cup";
        header.ClubName = "Harrow Ski Club";
    }

    // Lays out the report and writes it, returning the path even after a failure, which EXPECT has
    // then recorded; ASSERT cannot be used in a function that returns a value. Calls with the same
    // name overwrite the earlier file, so a loop must read a PDF back before it writes the next.
    QString write(const GraphicRenderInput& in, const QString& name = "report.pdf")
    {
        const QString file = dir.path() + "/" + name;
        QString error;
        EXPECT_TRUE(WriteReportPdf(PrepareReport(in), file, ReportDocumentInfo(header, "Points List"), &error))
            << error.toStdString();
        return file;
    }

    QTemporaryDir dir;
    HeaderDataType header;
};

TEST_F(ReportPdf, PointsListPagesFollowTheRowsThatFit)
{
    struct Case {
        int rows;
        bool topGraphic;
        int pages;
    };
    // Each pair sits on either side of a page break. Without the graphic two pages hold 45 + 45 =
    // 90 rows and the 91st opens a third; with it page 1 holds 41, so 41 + 45 = 86 fit and the
    // 87th does not.
    for (const Case c : {Case{90, false, 2}, Case{91, false, 3}, Case{86, true, 2}, Case{87, true, 3}}) {
        SCOPED_TRACE(QStringLiteral("%1 rows, top graphic %2").arg(c.rows).arg(c.topGraphic).toStdString());
        GraphicRenderInput in = pointsList(c.rows);
        // Entry 1 is the top graphic. The header outlives the pass of the loop, so the name and
        // the tick are set anew each time, before ApplyReportGraphics reads them.
        header.GraphicName[1] = "top.png";
        header.GraphicChecked[1] = c.topGraphic;
        ApplyReportGraphics(in, header);
        const QString pdf = write(in);
        // Stops here on a wrong count, as the loop below reads pages up to c.pages.
        ASSERT_EQ(pageCount(pdf), c.pages);
        for (int p = 1; p <= c.pages; ++p)
            EXPECT_TRUE(pageText(pdf, p).contains(QStringLiteral("Page %1/%2").arg(p).arg(c.pages)));
        // The top graphic on page 1 only.
        const bool red = QColor(renderedPage(pdf, 1).pixel(360, 70)) == QColor(200, 0, 0);
        // The pixel at y = 70 lies about 32 units below the top margin of 37.8, inside the band of
        // 83.15 that the graphic fills.
        EXPECT_EQ(red, c.topGraphic);
        EXPECT_NE(QColor(renderedPage(pdf, 2).pixel(360, 70)), QColor(200, 0, 0));
        // The last row is on the last page, the first on page 1.
        EXPECT_TRUE(pageText(pdf, c.pages).contains(QStringLiteral("Racer%1, Ann").arg(c.rows)));
        EXPECT_TRUE(pageText(pdf, 1).contains("Racer1, Ann"));
    }
}

TEST_F(ReportPdf, DocumentInformationPageSizeAndFonts)
{
    for (bool letter : {false, true}) {
        SCOPED_TRACE(letter);
        GraphicRenderInput in = pointsList(3);
        in.LetterPage = letter;
        // Puts markup into the name column of the first row; the text read back at the end must
        // still show the tags.
        in.Rows[0].Cells[1] = "<b>Bold</b> & Co";
        const QString pdf = write(in);
        const QString info = run("pdfinfo", {pdf});
        const QRegularExpression size("Page size:\\s+([\\d.]+) x ([\\d.]+) pts");
        const auto m = size.match(info);
        ASSERT_TRUE(m.hasMatch()) << info.toStdString();
        // An A4 sheet is about 595 by 842 points and a Letter sheet 612 by 792. The tolerance of
        // 1.5 covers rounding and still tells the two sizes apart.
        EXPECT_NEAR(m.captured(1).toDouble(), letter ? 612 : 595, 1.5);
        EXPECT_NEAR(m.captured(2).toDouble(), letter ? 792 : 842, 1.5);
        EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Harrow Cup\n"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression("Creator:\\s+Harrowmeade Tindrel Software\n")));
        // Club, report title and keywords are looked for in the XMP metadata, which pdfinfo prints
        // with -meta. The title is matched from the end of its opening tag, because that tag can
        // carry a language attribute.
        const QString meta = run("pdfinfo", {"-meta", pdf});
        EXPECT_TRUE(meta.contains("<rdf:li>Harrow Ski Club</rdf:li>")) << meta.toStdString();
        EXPECT_TRUE(meta.contains(">Points List</rdf:li>"));
        EXPECT_TRUE(meta.contains("<pdf:Keywords>" + PdfKeywords + "</pdf:Keywords>"));

        // Drops the two heading lines of pdffonts, the column names and the dashes, leaving one
        // line per font.
        const QStringList fonts = run("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
        // Without this an empty list would let the loop below pass with nothing checked.
        ASSERT_FALSE(fonts.isEmpty());
        // An embedded subset has a prefix before the font's name, hence contains. The second
        // pattern is tied to the end of the line, since type and encoding may contain blanks; its
        // first yes is the emb column, while sub and uni may be either.
        for (const QString& f : fonts) {
            EXPECT_TRUE(f.contains("LiberationSans")) << f.toStdString();
            // Columns: name type encoding emb sub uni object ID.
            EXPECT_TRUE(f.contains(QRegularExpression("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$")))
                << f.toStdString();
        }
        // Plain text: the tags print as typed.
        EXPECT_TRUE(pageText(pdf, 1).contains("<b>Bold</b> & Co"));
    }
}

TEST_F(ReportPdf, JuryOnFirstPageOnlyAndSummaryBlockLast)
{
    // Forty rows are more than the 34 that fit beside the jury on page 1, so six go on to page 2,
    // where the summary block follows them.
    GraphicRenderInput in = pointsList(40);
    // As "Generate Report" puts them before every report.
    in.BandHeights["JuryBand"] = 196;
    // The jury band needs its height back as well as its headings, because pointsList() hides it.
    for (const char* name : {"JH1", "JH2", "JH3"})
        in.Fields[name].Visible = true;
    // Removing an entry differs from setting it to 0: without an entry a band takes its design
    // height. That brings back the summary block that pointsList() turned off.
    for (const char* band : {"TDBand", "ForerunnersBand", "CourseConditionsBand", "LegendBand"})
        in.BandHeights.remove(band);
    in.Fields["TD2"].Text = "Jane Doe #1234 _____";
    ApplyReportGraphics(in, header);
    const QString pdf = write(in);
    ASSERT_EQ(pageCount(pdf), 2);
    const QString p1 = pageText(pdf, 1);
    const QString p2 = pageText(pdf, 2);
    for (const char* jury : {"Jury", "Technical Data", "Race Information"}) {
        EXPECT_TRUE(p1.contains(jury)) << jury;
        EXPECT_FALSE(p2.contains(jury)) << jury;
    }
    for (const char* summary : {"Technical Delegate:", "Forerunners", "Conditions on course", "Legend:"}) {
        EXPECT_FALSE(p1.contains(summary)) << summary;
        EXPECT_TRUE(p2.contains(summary)) << summary;
    }
    // The jury headings are black bars on page 1 (margin 37.8 + title 76 + 1).
    const QImage page1 = renderedPage(pdf, 1);
    // The position works out at x = 327 and y = 123 after the fractions are cut off, 9 units down
    // in the first heading bar. Dark means below 40 on the grey scale of 0 to 255.
    EXPECT_LT(qGray(page1.pixel(37.8 + 290, 37.8 + 76 + 1 + 9)), 40);
    // The same spot on page 2 must be light, which shows that the bar is not repeated there.
    EXPECT_GT(qGray(renderedPage(pdf, 2).pixel(37.8 + 290, 37.8 + 76 + 1 + 9)), 200);
    // 34 rows on page 1 (jury, no top graphic), the rest and the block on page 2.
    EXPECT_TRUE(p1.contains("Racer34, Ann"));
    EXPECT_FALSE(p1.contains("Racer35, Ann"));
    EXPECT_TRUE(p2.contains("Racer40, Ann"));
    // Position in the text stands for position on the page: last row, then summary block, then
    // page number.
    EXPECT_LT(p2.indexOf("Racer40, Ann"), p2.indexOf("Conditions on course"));
    EXPECT_LT(p2.indexOf("Conditions on course"), p2.indexOf("Page 2/2"));
}

TEST_F(ReportPdf, TopGraphicOnlyWhenTickedAndReadable)
{
    struct Case {
        const char* what;
        QString name;
        bool checked;
        bool shown;
    };
    // A graphic that is ticked but cannot be found has to behave like an unticked one. In the last
    // two cases the folders in the name are dropped, so both lead to the top.png made in SetUp.
    const Case cases[] = {
        {"ticked", "top.png", true, true},
        {"unticked", "top.png", false, false},
        {"deleted file", "gone.png", true, false},
        // Another computer's path: only the file name is looked up here.
        {"foreign folder", "C:\\Logos\\top.png", true, true},
        {"climbing out", "../../top.png", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        header.GraphicName[1] = c.name;
        header.GraphicChecked[1] = c.checked;
        GraphicRenderInput in = pointsList(1);
        ApplyReportGraphics(in, header);
        const PreparedReport report = PrepareReport(in);
        // Checks the painter's own picture, with no PDF in between. At 96 dpi the pixel (360, 70)
        // is the same spot as in the PDF test.
        const QImage page = RenderPageImage(report, 0, 96);
        // The title starts at the top of the page when the band collapses.
        double titleTop = 0;
        // Box is measured from the edge of the sheet, so the margin is taken off to get the height
        // of what lies above the title.
        for (const DrawItem& item : report.Pages[0].Items)
            if (item.Name == "ReportTypeEdit")
                titleTop = item.Box.top() - report.MarginTop;
        EXPECT_NEAR(titleTop, c.shown ? 83.15 : 0, 1e-6);
        EXPECT_EQ(QColor(page.pixel(360, 70)) == QColor(200, 0, 0), c.shown);
    }
}

TEST_F(ReportPdf, SuggestedNameStaysInTheReportsFolder)
{
    struct Case {
        QString race;
        int sex;
        QString title;
        QString expected;
    };
    // Sex 1 gives M and 2 gives L. In the race name every forbidden character becomes an
    // underscore, leading dots too, so "../x" turns into three underscores and an x. In the report
    // title such characters are dropped instead: "../T?itle" becomes "Title".
    const Case cases[] = {
        {"Harrow Cup", 1, "Points List", "Harrow Cup M Points List.pdf"},
        {"Harrow Cup", 2, "Points List", "Harrow Cup L Points List.pdf"},
        {"../x", 1, "Run 1 Results", "___x M Run 1 Results.pdf"},
        {"a/b\\c:d*e?f\"g<h>i|j\tk", 2, "../T?itle", "a_b_c_d_e_f_g_h_i_j_k L Title.pdf"},
        {"..hidden", 1, "Start List", "__hidden M Start List.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race.toStdString());
        const QString name = SuggestedPdfName(c.race, c.sex, c.title);
        EXPECT_EQ(QFileInfo(name).fileName().toStdString(), c.expected.toStdString());
        // Comparing the folder as well shows that no separator left in the name leads elsewhere.
        EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(ReportsDirectory()).absoluteFilePath());
    }
}

}  // namespace
