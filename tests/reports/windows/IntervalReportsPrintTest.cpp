// A long-layout intermediate report printed to PDF files, one per page: its
// uncounted speed lines make a page longer than a sheet, and the printed
// sheets still hold every block.

#include <gtest/gtest.h>

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include "reports/GraphicReportModel.h"
#include "reports/PrintReport.h"
#include "reports/windows/PrintForm.h"
#include "tests/support/HalfFixture.h"

namespace {

class IntervalReportsPrintTest : public HalfTest {
protected:
    IntervalReportsPrintTest() : HalfTest(1) {}

    static QString Run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static int Sheets(const QString& file)
    {
        const QString info = Run(QStringLiteral("pdfinfo"), {file});
        for (const QString& line : info.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("Pages:")))
                return line.mid(6).trimmed().toInt();
        return 0;
    }
};

TEST_F(IntervalReportsPrintTest, PagesLongerThanASheetLoseNoBlock)
{
    H().RaceType = 2;
    H().RaceName = QStringLiteral("Harrow Cup");
    H().STData.STNumSTs = 3;
    for (int t = 1; t <= 3; ++t)
        H().STData.STLength[t] = 10000;
    AddRacers(24);
    ReportContext ctx;
    GraphicReportModel model;
    PrintReport engine(ctx, model);
    // Six intermediates: five blocks of 7 rows, 3 speed lines and a blank
    // on the first page, 6 on the second and 1 on the third.
    engine.IntervalReports(17, 1, 24, false);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    bool putSpacesLeft = true;
    const QList<PrintJob> jobs = SplitPrintJobs(engine.Lines(), PrintRange(), false, false, putSpacesLeft);
    ASSERT_EQ(jobs.size(), 3);
    QStringList files;
    QPrinter printer(QPrinter::HighResolution);
    PrintTextJobs(printer, jobs, [&](QPrinter& p, const PrintJob&) {
        p.setOutputFormat(QPrinter::PdfFormat);
        files << QDir(dir.path()).filePath(QStringLiteral("page%1.pdf").arg(files.size() + 1));
        p.setOutputFileName(files.last());
    });
    ASSERT_EQ(files.size(), 3);
    EXPECT_GT(Sheets(files[0]), 1) << "the first page is longer than a sheet";
    const int blocks[] = {5, 6, 1};
    for (int i = 0; i < 3; ++i) {
        const QString text =
            Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), files[i], QStringLiteral("-")});
        EXPECT_EQ(text.count(QStringLiteral("End")), blocks[i] + 1) << "each block's end row, and the legend";
        EXPECT_EQ(text.count(QStringLiteral("Speed3")), blocks[i]) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("DATA PROCESSING BY")), 1) << "the footer";
    }
}

}  // namespace
