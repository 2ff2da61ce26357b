/*
 * Drives the Report pop-up of a real main window and checks what each choice asks, shows and
 * leaves behind. Choosing an item blocks while a window is open, so answers are queued and clicks
 * are put on zero timers beforehand. Text reports come back as the preview's text in shownPreview,
 * while graphic reports are exported to a PDF and read with pdftotext. The fixture gives its six
 * competitors start numbers in reverse, so the order string tells whether a report sorted the
 * race. Options live in the global defaults, and one test sends them through the defaults file and
 * a new main window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "app/CompetitorGrid.h"
#include "app/MainForm.h"
#include "app/MainFormReports.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "reports/GraphicReportModel.h"
#include "reports/PrintReport.h"
#include "reports/windows/GraphicReportPreview.h"
#include "reports/windows/PrintForm.h"
#include "reports/windows/PrintGraphicsNewForm.h"
#include "reports/windows/ReportOptionsForm.h"
#include "tests/app/PopUpChoice.h"
#include "tests/app/ReportPopUpFixture.h"
#include "tests/support/HalfFixture.h"

namespace {

TEST_F(ReportPopUpTest, TheReportButtonOpensThePopUpWithEveryItemUnderItsName)
{
    auto* button = form->findChild<QPushButton*>(QStringLiteral("PrintButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Report"));
    EXPECT_TRUE(button->isEnabled());
    // The two points add up to (400, 70), and the pop-up opens 8 further right and 76 further
    // down.
    EXPECT_EQ(PrintPopUpPoint(QPoint(100, 50), QPoint(300, 20)), QPoint(408, 146));
    // The reports are reached through the button alone: no menu in the menu bar carries that
    // title, and the audit report sits under Other1.
    for (QMenu* m : form->menuBar()->findChildren<QMenu*>())
        EXPECT_NE(m->title(), QStringLiteral("&Reports"));
    EXPECT_EQ(form->findChild<QMenu*>(QStringLiteral("Reports1")), nullptr);
    ASSERT_NE(form->AuditReport, nullptr);
    auto* other = form->findChild<QMenu*>(QStringLiteral("Other1"));
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->actions().contains(form->AuditReport->menuAction()));
    EXPECT_EQ(form->AuditReport->title(), QStringLiteral("TD Result Audit Report"));
    ASSERT_NE(Item("DefineHeaderandFooterGraphics1"), nullptr);
    // The item exists under its name but is hidden, so looking it up succeeds where a user would
    // not see it.
    EXPECT_FALSE(Item("DefineHeaderandFooterGraphics1")->isVisible());
}

TEST_F(ReportPopUpTest, ItemsOfReportsNotYetMadeStayDisabledWhateverTheLayoutSays)
{
    form->SetupMainWindowForRaceType();
    PrintPopUpPopup(*form);
    for (const char* name : {"UploadUserPDFtoQuorvane1"}) {
        ASSERT_NE(Item(name), nullptr) << name;
        EXPECT_FALSE(Item(name)->isEnabled()) << name;
        // Enabling the item directly, as layout code might, must have no effect: it stays
        // disabled.
        Item(name)->setEnabled(true);
        EXPECT_FALSE(Item(name)->isEnabled()) << name;
    }
    for (const char* name : {"StartListOldFormat1", "StartListforhandtimers1", "Results1", "PointsListOriginalFormat1",
                             "CondensedStartList1", "RaceResultswithRanks1", "Audit1stRun", "Timesforproofing2"})
        EXPECT_TRUE(Item(name)->isEnabled()) << name;

    // A masters race: the items that make the masters report.
    H().Masters = true;
    // The pop-up is opened again because that is when its items are brought in line with the race,
    // here with the masters flag just set.
    PrintPopUpPopup(*form);
    EXPECT_TRUE(Item("StartListOldFormat1")->isEnabled());
    EXPECT_TRUE(Item("Results1")->isEnabled());
    EXPECT_TRUE(Item("StartListforhandtimers1")->isEnabled());
}

TEST_F(ReportPopUpTest, TheOriginalStartListShowsPrintPreviewAndAutosortAsksNothing)
{
    // With autosort on, the list is sorted without a question. Racer1 has start number 6 and
    // Racer6 has 1, which gives the order 6 5 4 3 2 1.
    Defaults().Options.AutoSort = true;
    Choose("StartListOldFormat1");
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("Fixture Cup"))) << shownPreview.toStdString();
    EXPECT_TRUE(shownPreview.contains(PageMarker));
    for (const auto& s : prompt.shown)
        EXPECT_NE(s.text, QStringLiteral("Sort first ?"));
    // Sorted by start number, and the grid shows the report's order.
    EXPECT_EQ(Order(), "6 5 4 3 2 1");
    EXPECT_EQ(form->CompGrid->model()->index(0, 0).data().toString(), QStringLiteral("6"));

    // Autosort off: asked once; No keeps the order.
    Defaults().Options.AutoSort = false;
    // Earlier prompts are dropped so that the count below covers only the second report.
    prompt.shown.clear();
    prompt.QueueAnswer(false);
    Choose("StartListforhandtimers1");
    int asked = 0;
    for (const auto& s : prompt.shown)
        asked += s.text == QStringLiteral("Sort first ?");
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(shownPreview.isEmpty());
}

TEST_F(ReportPopUpTest, TheGraphicStartListGoesThroughTheOptionsWindowToThePdf)
{
    TPrintGraphicsNewForm window;
    Defaults().Options.AutoSort = true;
    QString title, pdf;
    // Stands in for showing the preview: it notes the suggested file name and exports straight
    // away, so no preview window waits for a user.
    window.ShowPreview = [&pdf](TGraphicReportPreview& p) {
        pdf = p.SuggestedPdfName();
        EXPECT_TRUE(p.ExportPdf());
    };
    // Runs inside the options window while Choose is still waiting. That is the only time
    // DoingGraphicsReport is true; it must be false again once the choice returns.
    QTimer::singleShot(0, &window, [&window, &title] {
        title = window.LTNameEdit->text();
        EXPECT_TRUE(DoingGraphicsReport());
        window.GenerateReportClick();
    });
    Choose("StartListGraphicsFormat1");
    EXPECT_FALSE(DoingGraphicsReport());
    EXPECT_EQ(title, QStringLiteral("Run 1 Start List"));
    // The name is built from the race name, M and the report title, inside the Reports folder of
    // the data path.
    EXPECT_EQ(pdf, QDir(dir.path()).filePath(QStringLiteral("Reports/Fixture Cup M Run 1 Start List.pdf")));
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess text;
    // The tool must be installed on the machine: if it cannot start, waitForFinished returns false
    // and the test stops. The final "-" sends the text to standard output.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("Fixture Cup"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Racer6, Ann")));
    // A graphic report must not also appear in the text preview.
    EXPECT_TRUE(shownPreview.isEmpty());
    EXPECT_EQ(Order(), "6 5 4 3 2 1");

    // Cancel in the options window: no report, and a text report after it
    // goes to the text preview.
    pdf.clear();
    QTimer::singleShot(0, &window, [&window] { window.reject(); });
    Choose("Run1ResultsGraphicsFormat1");
    EXPECT_TRUE(pdf.isEmpty());
    EXPECT_FALSE(DoingGraphicsReport());
    // If the cancelled choice left the graphics state on, this text report would not arrive in the
    // text preview.
    Choose("StartListOldFormat1");
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("Fixture Cup")));
}

TEST_F(ReportPopUpTest, RunResultsAskTheReportOptionsBeforeThePreview)
{
    TReportOptionsForm options;
    Defaults().Options.AutoSort = true;
    for (int i = 1; i <= 6; ++i)
        SetRunMs(Comp(i), 1, 60000 - 1000 * i);
    // Cancel: no preview.
    QTimer::singleShot(0, &options, [&options] { options.reject(); });
    Choose("Results1");
    EXPECT_TRUE(shownPreview.isEmpty());
    // OK with "Official": the results in the preview, winner first, and the
    // choice kept for the next report.
    QTimer::singleShot(0, &options, [&options] {
        EXPECT_FALSE(options.Panel3->isVisibleTo(&options));
        options.OfficialResults->setChecked(true);
        options.accept();
    });
    Choose("Results1");
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("Racer6, Ann"))) << shownPreview.toStdString();
    // indexOf gives -1 for a missing name, so this also fails when Racer1 is not in the report at
    // all.
    EXPECT_LT(shownPreview.indexOf(QStringLiteral("Racer6, Ann")), shownPreview.indexOf(QStringLiteral("Racer1, Ann")));
    // Read from the shared report context rather than the window, since that is where the next
    // report finds the choice.
    EXPECT_TRUE(TheReportContext().ReportOptions.OfficialResults);
    EXPECT_EQ(Order(), "6 5 4 3 2 1");
}

TEST_F(ReportPopUpTest, TheCurrentRoundOfAJudgedEventIsNeverSorted)
{
    // A freestyle halfpipe.
    H().Freestyle = true;
    H().RaceType = 1;
    Defaults().Options.AutoSort = false;
    const std::string before = Order();
    // Yes is queued although no question is expected: if the command did ask, it would sort, and
    // the changed order would show it.
    prompt.QueueAnswer(true);
    Choose("StartList3");
    for (const auto& s : prompt.shown)
        EXPECT_NE(s.text, QStringLiteral("Sort first ?"));
    EXPECT_EQ(Order(), before);
}

TEST_F(ReportPopUpTest, FrenchSurvivesADefaultsReload)
{
    auto* language = form->findChild<QMenu*>(QStringLiteral("Language1"));
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->title(), QStringLiteral("Report Language (English)"));
    EXPECT_FALSE(Item("English1")->isEnabled());
    // Choosing a language changes the menu title, disables the chosen item and enables the other.
    // It also saves the defaults, since the test itself writes no file before loading one below.
    Item("French1")->trigger();
    EXPECT_EQ(language->title(), QStringLiteral("Report Language (French)"));
    EXPECT_FALSE(Item("French1")->isEnabled());
    EXPECT_TRUE(Item("English1")->isEnabled());
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_TRUE(prompt.shown[0].text.contains(QStringLiteral("reports that havn't been\rconverted")));

    // A restart: the defaults come back from the file.
    ResetDefaults();
    form.reset();
    form = std::make_unique<TMainForm>();
    // The old menu was destroyed with the old form, so it has to be looked up again before it is
    // used.
    language = form->findChild<QMenu*>(QStringLiteral("Language1"));
    EXPECT_EQ(language->title(), QStringLiteral("Report Language (English)"));
    // Loading alone must bring the menu title up to date, as nothing is called on the form between
    // the two title checks.
    ASSERT_TRUE(LoadDefaultsFile());
    EXPECT_EQ(Defaults().ReportLanguage, 1);
    EXPECT_EQ(language->title(), QStringLiteral("Report Language (French)"));

    // The way back is checked as well: English must overwrite the stored French. The form is kept
    // this time, so the menu pointer stays valid.
    Item("English1")->trigger();
    ResetDefaults();
    ASSERT_TRUE(LoadDefaultsFile());
    EXPECT_EQ(Defaults().ReportLanguage, 0);
    EXPECT_EQ(language->title(), QStringLiteral("Report Language (English)"));
}

}  // namespace
