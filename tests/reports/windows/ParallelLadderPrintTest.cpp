// The finals ladder printed to PDF files through the text print path: the
// ladder of 32 with its page 2, every line on the sheets (a ladder page runs
// longer than a sheet and flows on); with TINDREL_SCREENSHOT_DIR set, a
// picture of the printed ladder of 16 (docs/finals-ladder.png).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/DefaultsFile.h"
#include "core/RaceFileReader.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/windows/PrintForm.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/ProgramOutput.h"

namespace {

class ParallelLadderPrintTest : public HalfTest {
protected:
    ParallelLadderPrintTest() : HalfTest(2), engine(ctx, model) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(LoadRaceFile(QStringLiteral(TINDREL_TEST_DATA "/reports/parallel-16.Tindrel")));
        PeripheralSettings().DualLeftColor = QStringLiteral("Red");
        PeripheralSettings().DualRightColor = QStringLiteral("Blue");
        ctx.NATListName[1] = QStringLiteral("NAT24");
    }
    // The preview printed, one PDF file per job; the files.
    QStringList Print(QPageSize::PageSizeId sheet = QPageSize::A4)
    {
        bool putSpacesLeft = true;
        const QList<PrintJob> jobs = SplitPrintJobs(engine.Lines(), PrintRange{}, false, false, putSpacesLeft);
        QStringList files;
        QPrinter printer;
        PrintTextJobs(printer, jobs, [&](QPrinter& p, const PrintJob&) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setPageSize(QPageSize(sheet));
            files << QDir(dir.path()).filePath(QStringLiteral("job%1-%2.pdf").arg(sheet).arg(files.size() + 1));
            p.setOutputFileName(files.last());
        });
        return files;
    }
    static int Sheets(const QString& pdf)
    {
        return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
            .match(ProgramOutput(QStringLiteral("pdfinfo"), {pdf}))
            .captured(1)
            .toInt();
    }
    // The printed text's lines, blanks run together, empty lines left out.
    static QStringList PrintedLines(const QString& pdf)
    {
        QStringList out;
        const QString text = ProgramOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (!line.simplified().isEmpty())
                out << line.simplified();
        return out;
    }

    QTemporaryDir dir;
    ReportContext ctx;
    GraphicReportModel model;
    PrintReport engine;
};

}  // namespace

TEST_F(ParallelLadderPrintTest, LadderOfThirtyTwoPrintsEveryLineOfBothPages)
{
    H().PGSNumQualify = 2;
    for (int b = 17; b <= 32; ++b) {
        CompetitorType& c = Append();
        c.Bib = c.StartNumber = QString::number(b);
        c.Name = QStringLiteral("RACER, No%1").arg(b);
        c.Team = QStringLiteral("QC");
    }
    engine.PGSBracket(1, 32);
    // Each page of the preview (up to its marker), its lines in order.
    QList<QStringList> pages(1);
    for (const QString& line : engine.Lines()) {
        if (line == PageMarker)
            pages << QStringList();
        else if (!line.simplified().isEmpty())
            pages.last() << line.simplified();
    }
    // A ladder page of 70 printed lines fills an A4 sheet; on the shorter
    // Letter sheet it goes on over a second one.
    const struct {
        QPageSize::PageSizeId sheet;
        int sheets;
    } cases[] = {{QPageSize::A4, 1}, {QPageSize::Letter, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QPageSize::name(c.sheet).toStdString());
        const QStringList files = Print(c.sheet);
        ASSERT_EQ(files.size(), 2);
        for (int p = 0; p < 2; ++p) {
            SCOPED_TRACE(p + 1);
            EXPECT_EQ(Sheets(files[p]), c.sheets);
            const QStringList printed = PrintedLines(files[p]);
            qsizetype at = 0;
            for (const QString& line : pages[p]) {
                while (at < printed.size() && printed[at] != line)
                    ++at;
                ASSERT_LT(at, printed.size()) << "not printed: " << line.toStdString();
                ++at;
            }
        }
    }
    EXPECT_TRUE(pages[1].contains(QStringLiteral("FINALS LADDER PAGE 2")));
    EXPECT_EQ(pages[1].filter(QRegularExpression(QStringLiteral("^Group 16 "))).size(), 1);
}

TEST_F(ParallelLadderPrintTest, ScreenshotOfTheLadderOfSixteen)
{
    const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    engine.PGSBracket(1, 16);
    const QStringList files = Print();
    ASSERT_EQ(files.size(), 1);
    const QString prefix = QDir(folder).filePath(QStringLiteral("finals-ladder"));
    ProgramOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                               QStringLiteral("-l"), QStringLiteral("1"), files[0], prefix});
    EXPECT_TRUE(QFile::exists(prefix + QStringLiteral(".png")));
}
