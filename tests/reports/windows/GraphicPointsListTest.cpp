// The graphic points list from its entry point to the PDF: the rows that fit
// on each page with and without the top graphic, and the page texts.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/DataFolder.h"
#include "core/RaceStore.h"
#include "reports/GraphicReportModel.h"
#include "reports/PrintReport.h"
#include "reports/windows/GraphicReportOutput.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/ProgramOutput.h"

namespace {

QString run(const QString& program, const QStringList& args) { return ProgramOutput(program, args); }

// Builds a race in a temporary data folder with one graphic file, and turns a points list of a
// chosen length into a PDF.
class GraphicPointsList : public HalfTest {
protected:
    GraphicPointsList() : HalfTest(1) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        AssignDataPath(dir.path() + "/");
        // The graphic report model is shared by the whole program, so it is emptied before and
        // after each test.
        GraphicReport().Reset();
        // The folder has to exist before the picture is saved, as QImage::save() creates no
        // folders.
        EnsureFolder(ReportGraphicsDirectory());
        QImage top(640, 80, QImage::Format_RGB32);
        top.fill(QColor(0, 120, 0));
        ASSERT_TRUE(top.save(ReportGraphicsDirectory() + "/top.png"));
        H().RaceName = "Harrow Cup";
        H().RaceLevel = 'U';
        H().GraphicName[1] = "top.png";
    }
    void TearDown() override
    {
        GraphicReport().Reset();
        HalfTest::TearDown();
    }

    // Makes the list for competitors 1 to the given number and returns the path of its PDF. It
    // uses EXPECT and not ASSERT, because ASSERT can only be used in a function returning void.
    QString generate(int competitors, bool topGraphic)
    {
        // Competitors are added but never removed. After the case of 91 rows the case of 86 adds
        // nobody, and the range given to PointsList limits the list.
        while (Half().NumberComps < competitors) {
            const int slot = Add();
            Comp(slot).Name = QStringLiteral("Skier%1, Bo").arg(slot);
        }
        H().GraphicChecked[1] = topGraphic;
        {
            // The scope object lives just for this block, around the making of the list; the
            // rendering below comes after its end.
            DoingGraphicsReportScope graphic;
            EXPECT_TRUE(TheReportEngine().PointsList(1, competitors, false));
        }
        GraphicRenderInput in = RenderInputFromModel(GraphicReport(), true);
        ApplyReportGraphics(in, H());
        const QString pdf = dir.path() + QStringLiteral("/points%1.pdf").arg(competitors);
        EXPECT_TRUE(WriteReportPdf(PrepareReport(in), pdf, ReportDocumentInfo(H(), "Points List")));
        return pdf;
    }

    QTemporaryDir dir;
};

TEST_F(GraphicPointsList, PagesHoldTheRowsTheGeometryGives)
{
    struct Case {
        int rows;
        bool top;
        int pages;
    };
    // Each pair sits on either side of a page break. Without the graphic two pages hold 45 + 45 =
    // 90 rows, and row 91 needs a third. With it the first page holds 41 and the second 45, so 86
    // rows fit and 87 do not.
    for (const Case c : {Case{90, false, 2}, Case{91, false, 3}, Case{86, true, 2}, Case{87, true, 3}}) {
        SCOPED_TRACE(QStringLiteral("%1 rows, top graphic %2").arg(c.rows).arg(c.top).toStdString());
        const QString pdf = generate(c.rows, c.top);
        const QString info = run("pdfinfo", {pdf});
        // If pdfinfo gives no page count, the capture is empty and toInt() returns 0, which fails
        // the check.
        EXPECT_EQ(QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt(), c.pages)
            << info.toStdString();
        const int firstPage = c.top ? 41 : 45;
        const QString p1 = run("pdftotext", {"-layout", "-f", "1", "-l", "1", pdf, "-"});
        const QString p2 = run("pdftotext", {"-layout", "-f", "2", "-l", "2", pdf, "-"});
        EXPECT_TRUE(p1.contains(QStringLiteral("Skier%1, Bo").arg(firstPage)));
        EXPECT_FALSE(p1.contains(QStringLiteral("Skier%1, Bo").arg(firstPage + 1)));
        EXPECT_TRUE(p2.contains(QStringLiteral("Skier%1, Bo").arg(firstPage + 1)));
        EXPECT_TRUE(p1.contains("POINTS LIST"));
        EXPECT_TRUE(p1.contains(QStringLiteral("Page 1/%1").arg(c.pages)));
        EXPECT_TRUE(p2.contains("Harrow Cup"));
    }
}

}  // namespace
