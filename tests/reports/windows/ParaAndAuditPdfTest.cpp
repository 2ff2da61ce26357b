// The para time details as a PDF through the graphic output, read back with
// poppler-utils (and, with TINDREL_SCREENSHOT_DIR set, its first page as a
// picture); and a long audit page printed to a PDF printer, flowing onto
// further sheets with every line there.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/RaceFileReader.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/windows/GraphicReportOutput.h"
#include "reports/windows/PrintForm.h"
#include "scoring/AuditLines.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/ProgramOutput.h"

namespace {
QString run(const QString& program, const QStringList& args) { return ProgramOutput(program, args); }

// With no match, as when pdfinfo prints nothing, captured(1) is an empty string and toInt() gives
// 0. A missing or unreadable PDF therefore fails the page checks as 0 pages.
int pageCount(const QString& pdf)
{
    const QRegularExpression re("Pages:\\s+(\\d+)");
    return re.match(run("pdfinfo", {pdf})).captured(1).toInt();
}

// engine is constructed from ctx and model, so both must stay declared above it: members are
// initialized in declaration order, whatever the initializer list says.
class ParaAndAuditPdf : public HalfTest {
protected:
    ParaAndAuditPdf() : HalfTest(2), engine(ctx, model) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        ctx.NATListName[1] = "NAT24";
    }
    // Loads the race, fills the model and renders it to para.pdf in the temporary folder. It
    // returns a value, so it can't use the ASSERT macros; after a failed EXPECT it carries on and
    // still returns the path, and the caller's own checks fail on the file.
    QString ParaPdf()
    {
        EXPECT_TRUE(LoadRaceFile(QStringLiteral(TINDREL_TEST_DATA "/reports/para-race.Tindrel")));
        {
            // The scope object lives only while the engine builds the report. It is gone before
            // the model is rendered below.
            DoingGraphicsReportScope graphic;
            EXPECT_TRUE(engine.ParaTimeDetails(1, CurrentHalf().NumberComps));
        }
        const QString file = dir.path() + "/para.pdf";
        QString error;
        EXPECT_TRUE(WriteReportPdf(PrepareReport(RenderInputFromModel(model, false)), file,
                                   ReportDocumentInfo(CurrentHalf().NonComp.Header, "Para Time Details"), &error))
            << error.toStdString();
        return file;
    }

    QTemporaryDir dir;
    ReportContext ctx;
    GraphicReportModel model;
    PrintReport engine;
};
}  // namespace

TEST_F(ParaAndAuditPdf, ParaTimeDetailsPdf)
{
    const QString pdf = ParaPdf();
    ASSERT_EQ(pageCount(pdf), 1);
    // simplified() turns each run of blanks and line breaks into one blank, so the expected texts
    // depend on the order of the words but not on column widths.
    const QString text = run("pdftotext", {"-layout", pdf, "-"}).simplified();
    // The adjusted times are cut to hundredths, not rounded, and the total adds the cut values.
    // For bib 3, 55.00 x 0.8874 = 48.807 prints as 48.80, 56.00 gives 49.69, and together they
    // make 1:38.49. A factor of 0.0000 leaves the times as they were, and a DNF run makes the
    // total DNF too.
    for (const char* part :
         {"Bib Name NAT SpCl Factor Run 1 Run 2 Total Disc 1 Disc 2 Disc Tot", "Men / Vision Impaired",
          "3 VIEW, Vic CAN AS2 0.8874 55.00 56.00 1:51.00 48.80 49.69 1:38.49", "Guide: GUIDE, Gil",
          "4 VIEW, Val CAN AS1 0.0000 57.00 57.50 1:54.50 57.00 57.50 1:54.50", "Men / Standing", "Men / Sitting",
          "1 SIT, Sam CAN LW10-1 0.8750 1:01.23 1:02.00 2:03.23 53.57 54.25 1:47.82",
          "5 ODD, Oz CAN XX9 0.0000 1:00.00 DNF 1:00.00 DNF"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
    // The empty guide still has its row: the next competitor follows it.
    EXPECT_TRUE(text.contains("1:54.50 Guide: Men / Standing")) << text.toStdString();
}

TEST_F(ParaAndAuditPdf, ParaTimeDetailsPicture)
{
    const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    const QString pdf = ParaPdf();
    const QString base = QDir(folder).filePath("para-time-details");
    // With -singlefile pdftoppm adds no page number to the name, so the picture is exactly base
    // plus ".png", which the next check relies on.
    run("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", pdf, base});
    EXPECT_TRUE(QFile::exists(base + ".png"));
}

TEST_F(ParaAndAuditPdf, LongAuditPagePrintsEveryLine)
{
    // Nine histories of eleven lines outside a three-run slalom: one
    // logical page of some 145 lines.
    for (int k = 1; k <= 9; ++k) {
        CompetitorType& c = Append();
        c.Bib = QString::number(k);
        c.Name = QStringLiteral("RACER, No%1").arg(k);
        // Each entry gets its own text and clock time, so that the search below can tell them
        // apart: k = 3 and j = 4 give "53.14" at 10:04:05. Adding 10 to j keeps two decimals
        // throughout, from 11 to 21.
        for (int j = 1; j <= 11; ++j)
            AddAuditLineAt(c.Time[1], QStringLiteral("   5%1.%2").arg(k).arg(10 + j), AuditSourceSingleCourse,
                           QDateTime(QDate(2024, 1, 13), QTime(7 + k, j, 5)));
    }
    engine.AuditReport(1, 9, 1);
    const QStringList lines = engine.Lines();
    // A single marker means a single logical page, so any further sheet in the PDF comes from that
    // page running over, not from a second page.
    ASSERT_EQ(lines.count(PageMarker), 1);
    ASSERT_GT(lines.size(), 140);

    bool putSpacesLeft = true;
    const QList<PrintJob> jobs = SplitPrintJobs(lines, PrintRange{}, false, false, putSpacesLeft);
    ASSERT_EQ(jobs.size(), 1);
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = dir.path() + "/audit.pdf";
    // The callback sets the output file before the job is painted. It uses one fixed name, which
    // works because exactly one job was asserted above.
    PrintTextJobs(printer, jobs, [&](QPrinter& p, const PrintJob&) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    EXPECT_GE(pageCount(pdf), 2) << "the page goes on over further sheets";
    // Every line of the page, in order.
    const QString text = run("pdftotext", {"-layout", pdf, "-"}).simplified();
    // The search resumes behind the previous hit, so a line that is printed out of order counts as
    // missing. After a miss the position stays put, and the lines that follow still get a fair
    // search.
    qsizetype at = 0;
    int found = 0;
    for (const QString& line : lines) {
        const QString want = line.simplified();
        // An empty text would be found at any position and would inflate the count of found lines.
        if (want.isEmpty() || line == PageMarker)
            continue;
        const qsizetype next = text.indexOf(want, at);
        EXPECT_GE(next, 0) << "missing: " << line.toStdString();
        if (next < 0)
            continue;
        at = next + want.size();
        ++found;
    }
    // Keeps the loop from passing on a page of mostly blank lines: over 120 lines must really have
    // been found.
    EXPECT_GT(found, 120);
}
