// The graphic results of a three-run slalom as a PDF read back with
// poppler-utils: a US Letter page with the failed runs' sections, and A4
// again for the next report.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/windows/GraphicReportOutput.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/ProgramOutput.h"

namespace {
QString run(const QString& program, const QStringList& args) { return ProgramOutput(program, args); }

class ThreeRunResultsPdf : public HalfTest {
protected:
    // Members are built in declaration order, whatever this list says, so ctx and model must stay
    // declared above engine, which is built from both.
    ThreeRunResultsPdf() : HalfTest(3), engine(ctx, model) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no report is written
        // without a directory to hold it.
        ASSERT_TRUE(dir.isValid());
        H().RaceType = 2;
        H().RaceLevel = QLatin1Char('U');
        H().RaceName = "Harrow Cup";
        const struct {
            const char* bib;
            const char* name;
            int r3;  // run 3 in ms; 0 a DNF
        } racers[] = {{"1", "ALPHA, Ann", 50000}, {"2", "BRAVO, Bo", 0}, {"3", "CHARLIE, Cy", 51000}};
        for (const auto& r : racers) {
            CompetitorType& c = Append();
            c.Bib = r.bib;
            c.StartNumber = r.bib;
            c.Name = r.name;
            SetRunMs(c, 1, 50000);
            // Three runs of 50000 ms add up to 150000 ms, the 2:30.00 total expected for ALPHA.
            // BRAVO has two timed runs and status 2 in run 3, so the row ends in DNF without a
            // total.
            SetRunMs(c, 2, 50000);
            if (r.r3 > 0)
                SetRunMs(c, 3, r.r3);
            else
                c.Time[3].Status = 2;
        }
    }
    // The report in the model written as a PDF file.
    QString WritePdf()
    {
        // The path is the same on each call, so a PDF must be read before the next one is written.
        const QString file = dir.path() + "/report.pdf";
        QString error;
        EXPECT_TRUE(WriteReportPdf(PrepareReport(RenderInputFromModel(model, false)), file,
                                   ReportDocumentInfo(H(), "Results"), &error))
            << error.toStdString();
        return file;
    }
    static QString PageSize(const QString& pdf)
    {
        // Sizes are rounded to whole points because A4 is not a whole number: about 595.28 x
        // 841.89 becomes "595 x 842". Output that doesn't match gives an empty string, which fails
        // the comparison.
        const QRegularExpression size("Page size:\\s+([\\d.]+) x ([\\d.]+) pts");
        const auto m = size.match(run("pdfinfo", {pdf}));
        return m.hasMatch() ? QString::number(qRound(m.captured(1).toDouble())) + " x " +
                                  QString::number(qRound(m.captured(2).toDouble()))
                            : QString();
    }

    QTemporaryDir dir;
    ReportContext ctx;
    GraphicReportModel model;
    PrintReport engine;
};
}  // namespace

TEST_F(ThreeRunResultsPdf, LetterPageThenA4Again)
{
    DoingGraphicsReportScope graphic;
    ASSERT_TRUE(engine.GraphicThreeRunResults(1, 3, true));
    QString pdf = WritePdf();
    EXPECT_EQ(PageSize(pdf), "612 x 792");
    // The layout option keeps a table row on one line, and simplified() cuts the column padding to
    // single blanks, so the expected rows don't depend on column widths.
    const QString text = run("pdftotext", {"-layout", pdf, "-"}).simplified();
    EXPECT_TRUE(text.contains("DID NOT FINISH 3rd RUN: 1 competitor")) << text.toStdString();
    EXPECT_TRUE(text.contains("BRAVO, Bo 50.00 50.00 DNF")) << text.toStdString();
    EXPECT_TRUE(text.contains("1 1 ALPHA, Ann 50.00 50.00 50.00 2:30.00")) << text.toStdString();

    // The same engine and model are used again, so a Letter size left over from the first report
    // would show up here.
    ASSERT_TRUE(engine.RunResults(1, 1, 3, false));
    pdf = WritePdf();
    EXPECT_EQ(PageSize(pdf), "595 x 842");
}
