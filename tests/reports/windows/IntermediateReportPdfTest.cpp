// The graphic intermediate reports as PDF files read back with
// poppler-utils: the two-run report with speeds through two traps (its
// run 1 and run 2 speed rows and the legend), and the three-run slalom
// report sorted by the total. With TINDREL_SCREENSHOT_DIR set, page 1 of
// the two-run report is also saved there as intermediate-report.png.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/RaceFileReader.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/windows/GraphicReportOutput.h"
#include "reports/windows/ReportLayout.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/ProgramOutput.h"

namespace {
// Has its own context, model and engine, so a report made here is read back from this model and
// not from the shared one.
class IntermediateReportPdf : public HalfTest {
protected:
    IntermediateReportPdf() : HalfTest(2), engine(ctx, model) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    // A failed ASSERT leaves this helper but not the test that called it, so the test would go on
    // after a failed load.
    void Load(const char* file)
    {
        ASSERT_TRUE(LoadRaceFile(QStringLiteral(TINDREL_TEST_DATA "/reports/") + QLatin1String(file))) << file;
    }
    // Prints whatever the last report call left in the model. The file name is fixed, so a second
    // call writes over the first PDF; read the text before calling again.
    QString WritePdf()
    {
        const QString file = dir.path() + "/intermediate.pdf";
        QString error;
        EXPECT_TRUE(WriteReportPdf(PrepareReport(RenderInputFromModel(model, false)), file,
                                   ReportDocumentInfo(CurrentHalf().NonComp.Header, "Intermediate Report"), &error))
            << error.toStdString();
        return file;
    }
    static QString Text(const QString& pdf) { return ProgramOutput("pdftotext", {"-layout", pdf, "-"}); }
    // Lists the bibs in the order the race holds its competitors, whose array is used from index
    // 1.
    static QString Bibs()
    {
        QStringList bibs;
        for (int i = 1; i <= CurrentHalf().NumberComps; ++i)
            bibs << CurrentHalf().Comps[i].Bib;
        return bibs.join(' ');
    }

    QTemporaryDir dir;
    ReportContext ctx;
    GraphicReportModel model;
    // Constructed from ctx and model, so it must stay declared after them: members are built in
    // the order of declaration.
    PrintReport engine;
};
}  // namespace

TEST_F(IntermediateReportPdf, TwoRunsWithSpeedsOfTwoTraps)
{
    Load("intermediates-graphic-two-run.Tindrel");
    // Set before the report is made, as the speed rows are part of the lines the engine puts in
    // the model.
    engine.IntermediatesGraphicsIncludeSpeeds = true;
    ASSERT_TRUE(engine.GraphicsIntermediateReports(3, 1, 3, false));
    const QString pdf = WritePdf();
    const QString text = Text(pdf);
    // Runs of spaces and line breaks become one space, so the expected texts do not depend on
    // column widths and may reach across rows.
    const QString flat = text.simplified();
    // The times are cut, not rounded: 10.000 + 10.500 + 19.625 is 40.125 and prints as 40.12. With
    // the second run's 41.00 the sum is 81.125, printed as 1:21.12. As 60 mph is 88 feet a second,
    // a trap of 88 ft passed in one second reads 60.00 mph.
    for (const char* expected : {"INTERMEDIATE REPORT", "St to Int1 Int1 to Int2 Int2 to Fin Result",
                                 "1 1 HSC CAN ALPHA, Ann 10.000 (2) 10.500 (1) 19.625 (1) 40.12 (3)",
                                 "second run: 10.500 (2) 10.500 (1) 20.000 (1) 41.00 (1)", "combined: 1:21.12 (1)",
                                 "run 1: 60.00 mph 120.00 mph", "run 2: 80.00 mph", "run 1: 80.00 mph 30.00 mph",
                                 "run 2: 60.00 mph", "1st Speed Upper trap 88.00 ft", "2nd Speed Lower trap 44.00 ft"})
        EXPECT_TRUE(flat.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    // The speed rows follow the competitor's rows, the legend comes last.
    EXPECT_LT(flat.indexOf("combined: 1:21.12"), flat.indexOf("run 1: 60.00 mph"));
    // The first "run 1: 60.00 mph" must stand before the next competitor's name. A missing name
    // gives -1 and fails here.
    EXPECT_LT(flat.indexOf("run 1: 60.00 mph"), flat.indexOf("BRAVO, Bo"));
    EXPECT_LT(flat.indexOf("CHARLIE, Cy"), flat.indexOf("1st Speed"));

    const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    // Unset and empty are treated alike: no picture is made.
    if (!folder.isEmpty()) {
        const QString base = QDir(folder).filePath("intermediate-report");
        // With -singlefile pdftoppm adds no page number to the name, only ".png", which the next
        // check relies on.
        ProgramOutput("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", pdf, base});
        EXPECT_TRUE(QFile::exists(base + ".png"));
    }
}

TEST_F(IntermediateReportPdf, ThreeRunSlalomByTotal)
{
    Load("intermediates-three-run-slalom.Tindrel");
    ASSERT_TRUE(engine.GraphicsIntermediateReports(12, 1, 4, true));
    // Bib 13 stands last in the race but is printed first, with rank 1, so the sorting by total
    // shows in the report and not in the race's own order.
    EXPECT_EQ(Bibs(), "11 14 12 13");
    const QString text = Text(WritePdf());
    const QString flat = text.simplified();
    // The sums can be followed: 9.500 + 14.500 + 15.000 = 39.00 for run 1, and 1:19.50 for two
    // runs plus 41.50 for the third gives 2:01.00.
    for (const char* expected : {"1 13 U16 CAN FOXTROT, Fi 9.500 (1) 14.500 (1) 15.000 (1) 39.00 (1)",
                                 "Run 3: 10.500 (1) 15.000 (1) 16.000 (2) 41.50 (1)", "Run 1 + 2 1:19.50 (1)",
                                 "Combined 2:01.00 (1)", "14 U18 USA GOLF, Gus DNS", "12 Run 2: 10.200 (2) DNF"})
        EXPECT_TRUE(flat.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    // Those without a total last, in the race's order.
    const QStringList names = {"FOXTROT, Fi", "DELTA, Dee", "GOLF, Gus", "ECHO, Ed"};
    // Comparing each name with the one before it fixes the order of all four.
    for (int i = 1; i < names.size(); ++i)
        EXPECT_LT(flat.indexOf(names[i - 1]), flat.indexOf(names[i])) << names[i].toStdString();

    // Elsewhere: the message, and nothing.
    Load("intermediates-graphic-two-run.Tindrel");
    // Cleared so that the count below covers the messages of this one call.
    prompt.shown.clear();
    EXPECT_FALSE(engine.GraphicsIntermediateReports(12, 1, 3, true));
    // The same model held the slalom report a moment ago, so this also shows that none of its
    // lines remain after the refusal.
    EXPECT_EQ(model.ReportData().NumLines, 0);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, "This intermediate report requires a three-run slalom race.");
    EXPECT_EQ(Bibs(), "1 2 3");
}
