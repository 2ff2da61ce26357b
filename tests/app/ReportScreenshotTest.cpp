// Pictures of the reports for the documentation: Print Preview with the
// text start list, and page 1 of the graphic start list, of the run-1
// results, of the race results of a FIS race and of the results of a
// three-run slalom (their PDF files turned into pictures with pdftoppm). Runs only
// when TINDREL_SCREENSHOT_DIR names a folder (under Xvfb, as the README
// says); otherwise skipped.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/CompetitorGrid.h"
#include "app/MainForm.h"
#include "app/MainFormReports.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/RaceFileReader.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/windows/GraphicReportPreview.h"
#include "reports/windows/PrintForm.h"
#include "reports/windows/PrintGraphicsNewForm.h"
#include "tests/app/ScreenshotField.h"
#include "tests/support/HalfFixture.h"

namespace {

class ReportScreenshotTest : public HalfTest {
protected:
    ReportScreenshotTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(LoadRaceFile(QStringLiteral(TINDREL_TEST_DATA "/roundtrip-alpine.Tindrel")));
        AssignDataPath(dir.path());
        SexType& half = CurrentHalf();
        half.NumberComps = 0;
        const int n = 18;
        for (int i = 0; i < n; ++i) {
            CompetitorType& c = AddScreenshotCompetitor(half, i);
            if (i == 5) {
                c.Time[1].Status = 2;  // DNF
                c.Time[1].MicroStart = TenOClock;
                continue;
            }
            if (i == 9) {
                c.Time[1].Status = 0;  // DNS
                continue;
            }
            SetRunMs(c, 1, 58000 + 373 * ((i * 7) % n) + 41 * i);
        }
        half.NumberHidden = 0;
        Defaults().Options.AutoSort = true;
    }
    // Page 1 of a PDF as a picture in the folder.
    void PdfPageOne(const QString& pdf, const char* picture)
    {
        const QString base = QDir(folder).filePath(QLatin1String(picture));
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                             QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                             QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, base});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0);
        EXPECT_TRUE(QFile::exists(base + QStringLiteral(".png")));
    }
    // A graphic report of the pop-up, generated with the options as they
    // come, exported under its suggested name.
    QString Graphic(TMainForm& form, const char* item)
    {
        TPrintGraphicsNewForm window;
        QString pdf;
        window.ShowPreview = [&pdf](TGraphicReportPreview& preview) {
            pdf = preview.SuggestedPdfName();
            EXPECT_TRUE(preview.ExportPdf());
        };
        QTimer::singleShot(0, &window, [&window] { window.GenerateReportClick(); });
        PrintPopUpItemClick(form, QLatin1String(item));
        return pdf;
    }
    QString folder;
    QTemporaryDir dir;
};

TEST_F(ReportScreenshotTest, PrintPreviewAndGraphicReports)
{
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    TMainForm form;
    TPrintForm preview;
    preview.resize(760, 620);
    prompt.QueueThreeWay(PromptAnswer::Yes);
    QTimer::singleShot(0, &preview, [this, &preview] {
        QTest::qWait(150);
        EXPECT_TRUE(preview.grab().save(QDir(folder).filePath(QStringLiteral("print-preview-start-list.png"))));
        preview.reject();
    });
    PrintPopUpItemClick(form, QStringLiteral("StartListOldFormat1"));
    EXPECT_FALSE(preview.PrintPreviewEdit->toPlainText().isEmpty());

    const QString startList = Graphic(form, "StartListGraphicsFormat1");
    ASSERT_FALSE(startList.isEmpty());
    PdfPageOne(startList, "graphic-start-list");
    const QString results = Graphic(form, "Run1ResultsGraphicsFormat1");
    ASSERT_FALSE(results.isEmpty());
    PdfPageOne(results, "graphic-run1-results");
}

TEST_F(ReportScreenshotTest, RaceResultsAndThreeRunResults)
{
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    // The field as a FIS giant slalom of two runs: both runs timed, the
    // run-1 DNF and DNS as they are, a DNF in run 2.
    SexType& half = CurrentHalf();
    HeaderDataType& h = half.NonComp.Header;
    h.RaceLevel = QLatin1Char('F');
    h.RaceType = 3;
    h.NumRuns = 2;
    half.NonComp.FFactors.FNumber[3] = 1010;
    half.NonComp.FFactors.FISMaxSeed[3] = 330;
    half.NonComp.FFactors.CategoryAdder[3] = 15;
    for (int i = 1; i <= half.NumberComps; ++i) {
        CompetitorType& c = half.Comps[i];
        if (c.Time[1].Status != 1)
            continue;
        SetRunMs(c, 2, 59000 + 211 * ((i * 5) % half.NumberComps) + 29 * i, i == 12 ? 2 : 1);
    }
    TMainForm form;
    RefreshCompetitorGrid(half);
    const QString raceResults = Graphic(form, "RaceResultsGraphicsFormat");
    ASSERT_FALSE(raceResults.isEmpty());
    PdfPageOne(raceResults, "graphic-race-results");

    // A slalom of three runs: its results on US Letter.
    h.RaceType = 2;
    h.NumRuns = 3;
    half.NonComp.FFactors.FNumber[2] = 730;
    half.NonComp.FFactors.FISMaxSeed[2] = 330;
    for (int i = 1; i <= half.NumberComps; ++i) {
        CompetitorType& c = half.Comps[i];
        c.FisPoints[2] = c.FisPoints[3];
        if (c.Time[1].Status == 1 && c.Time[2].Status == 1)
            SetRunMs(c, 3, 47000 + 173 * ((i * 11) % half.NumberComps) + 17 * i, i == 7 ? 4 : 1);
    }
    const QString threeRuns = Graphic(form, "RaceResultsGraphicsFormat");
    ASSERT_FALSE(threeRuns.isEmpty());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {threeRuns});
    ASSERT_TRUE(info.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("612 x 792 pts")));
    PdfPageOne(threeRuns, "graphic-three-run-results");
}

}  // namespace
