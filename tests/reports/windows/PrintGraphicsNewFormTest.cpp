// The graphic report window offscreen: the panels each title shows, the
// condensed choices and their limit, the report graphics rows, the title box,
// and "Generate Report" through the preview to a PDF and a printer.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/DataFolder.h"
#include "core/DefaultsFile.h"
#include "core/RaceStore.h"
#include "reports/GraphicReportModel.h"
#include "reports/PrintReport.h"
#include "reports/windows/GraphicReportOutput.h"
#include "reports/windows/GraphicReportPreview.h"
#include "reports/windows/GraphicsReportProgressForm.h"
#include "reports/windows/PrintGraphicsNewForm.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// Gives 0 when pdfinfo fails or prints no page count, so a missing file shows up as a wrong number
// of pages.
int pdfPages(const QString& pdf)
{
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(30000);
    return QRegularExpression("Pages:\\s+(\\d+)")
        .match(QString::fromUtf8(p.readAllStandardOutput()))
        .captured(1)
        .toInt();
}

// Holds the report window and the progress window together, with the preview replaced by a
// callback that records what it would have shown. The model, the race and the print dialog hook
// are global, so SetUp starts them afresh and TearDown clears the model and the hook again. Most
// tests never show the window and call FormShow() through showWith().
class GraphicWindow : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        AssignDataPath(dir.path() + "/");
        GraphicReport().Reset();
        Race().CurrentSex = 1;
        form = std::make_unique<TPrintGraphicsNewForm>();
        progress = std::make_unique<TGraphicsReportProgressForm>();
        // Stands in for the preview window, so GenerateReport() runs through without waiting for a
        // user. The report and the name are copied because the preview belongs to the caller. The
        // tick is read at this moment, since the progress window may have changed by the time
        // GenerateReport() returns.
        form->ShowPreview = [this](TGraphicReportPreview& preview) {
            previewed = preview.Report();
            previewName = preview.SuggestedPdfName();
            generatingTicked = progress->GeneratingReportDone->isVisibleTo(progress.get());
            if (onPreview)
                onPreview(preview);
        };
    }
    void TearDown() override
    {
        form.reset();
        progress.reset();
        // A test's print hook captures its local variables, which are gone by now, so it must not
        // stay installed.
        SetReportPrintDialogSeam(nullptr);
        GraphicReport().Reset();
        GlobalsTest::TearDown();
    }

    // Runs the show handler without opening the window. The tests that use it this way must ask
    // isVisibleTo(form), because isVisible() is false for every child of a window that is not
    // shown.
    void showWith(const QString& title)
    {
        form->LTNameEdit->setText(title);
        form->FormShow();
    }

    // Builds the smallest report that can be paged: one column of racers and a race name in the
    // header. Old styles and data are cleared first, so that calling it again doesn't add to the
    // earlier rows.
    void fillRows(int rows)
    {
        GraphicReportModel& m = GraphicReport();
        m.ClearReportStyles();
        m.ClearReportData();
        int item = 0;
        int left = 80;
        m.SetField(item, left, 200, 10, false, 'L', "Name");
        for (int r = 1; r <= rows; ++r)
            m.SetCell(m.NewRow(1), 1, QStringLiteral("Racer %1").arg(r));
        m.SetHeaderField("RaceNameEdit", "Harrow Cup", true);
    }

    QTemporaryDir dir;
    std::unique_ptr<TPrintGraphicsNewForm> form;
    std::unique_ptr<TGraphicsReportProgressForm> progress;
    PreparedReport previewed;
    QString previewName;
    bool generatingTicked = false;
    // Optional steps to run while the preview exists. They run inside GenerateReport(), so the
    // variables they capture must live until it returns.
    std::function<void(TGraphicReportPreview&)> onPreview;
};

TEST_F(GraphicWindow, TitleDecidesThePanels)
{
    struct Case {
        const char* title;
        QChar level;
        bool options;
        bool radios;
        bool includes;
        bool condensed;
        int height;
    };
    // The heights add up from the visible panels: 409 for the bare window, 77 more with the
    // options and 160 more with the condensed choices. Both together make 409 + 77 + 160 = 646. A
    // Run 2 list shows the options at level 'U' but not at 'F', while Run 3 shows them at 'F' too.
    const Case cases[] = {
        {"Points List", 'F', false, false, false, false, 409},
        {"Run 1 Results", 'F', true, true, false, false, 486},
        {"Race Results", 'U', true, true, false, false, 486},
        {"Run 3 Start List", 'F', true, false, true, false, 486},
        {"Run 3 Condensed St", 'F', true, false, true, true, 646},
        {"Run 2 Start List", 'U', true, false, true, false, 486},
        {"Run 2 Start List", 'F', false, false, false, false, 409},
        {"Run 2 Condensed St", 'U', true, false, true, true, 646},
        {"Run 2 Condensed St", 'F', false, false, false, true, 569},
        {"Run 1 Condensed St", 'F', false, false, false, true, 569},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + QString(c.level).toStdString());
        CurrentHalf().NonComp.Header.RaceLevel = c.level;
        GraphicReport().CondensedNum = 1;
        // Ticked beforehand, so that the Run 3 titles have something to clear; the check at the
        // end of the loop looks for that.
        form->QuestionCheckBox1->setChecked(true);
        showWith(c.title);
        EXPECT_EQ(form->OptionsPanel->isVisibleTo(form.get()), c.options);
        EXPECT_EQ(form->OfficialRadio->isVisibleTo(form.get()), c.radios);
        EXPECT_EQ(form->QuestionCheckBox3->isVisibleTo(form.get()), c.includes);
        EXPECT_EQ(form->Choices().IncludeDSQsVisible, c.includes) << "a hidden box does not count";
        EXPECT_EQ(form->CondensedPanel->isVisibleTo(form.get()), c.condensed);
        EXPECT_EQ(form->DesignHeight(), c.height);
        if (QString(c.title).startsWith("Run 3")) {
            EXPECT_FALSE(form->QuestionCheckBox1->isChecked());
        }
    }
}

TEST_F(GraphicWindow, CondensedChoicesAreKeptAndTheirLimitBlocksOnlyGenerate)
{
    GraphicReport().CondensedNum = 3;
    showWith("Run 3 Condensed St");
    // One letter for each of the eight boxes, counted from 0. The single Y at position 5 is why
    // box 5 is ticked and the label says 1 selected.
    EXPECT_EQ(PeripheralSettings().CRS[3], "NNNNNYNN");
    EXPECT_EQ(form->CondensedBoxes[5]->text(), "Run 1 + Run 2");
    EXPECT_FALSE(form->CondensedBoxes[6]->isVisibleTo(form.get()));
    EXPECT_TRUE(form->CondensedBoxes[5]->isChecked());
    EXPECT_EQ(form->CondensedLabel->text(), "On this report, other than Bib and Name you may select 3 fields");
    EXPECT_EQ(form->SelectedLabel->text(), "1 selected");

    // A click keeps the letters for the next time.
    form->CondensedBoxes[0]->click();
    form->CondensedBoxes[2]->click();
    form->CondensedBoxes[7]->click();
    EXPECT_EQ(PeripheralSettings().CRS[3], "YNYNNYNY");
    EXPECT_EQ(form->SelectedLabel->text(), "4 selected");

    // The window has to be really shown here, because the next checks use isVisible() to tell
    // whether Generate closed it.
    form->show();
    form->GenerateButton->click();
    EXPECT_TRUE(form->isVisible());
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(prompt.shown.back().text,
              "Too many fields selected for this condensed report!\r\rPlease correct before continuing");
    form->CancelButton->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);

    // One field less and the report goes ahead.
    form->show();
    // This click unticks box 7 and leaves 0, 2 and 5, exactly the three allowed.
    form->CondensedBoxes[7]->click();
    form->GenerateButton->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // Condensed counts from 1 and the boxes from 0, so this entry belongs to box 0, the first one
    // clicked.
    EXPECT_EQ(TheReportContext().GraphicWindow.Condensed[1], true);
    EXPECT_EQ(NumCondensedSelected(TheReportContext().GraphicWindow), 3);
}

TEST_F(GraphicWindow, GraphicRowsLoadFromAnywhereIntoTheGraphicsFolder)
{
    EXPECT_FALSE(TPrintGraphicsNewForm::PictureFilter().contains("emf", Qt::CaseInsensitive));
    EXPECT_FALSE(TPrintGraphicsNewForm::PictureFilter().contains("wmf", Qt::CaseInsensitive));
    const QString elsewhere = dir.path() + "/elsewhere";
    QDir().mkpath(elsewhere);
    QImage logo(200, 30, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(elsewhere + "/club.png"));
    QString caption;
    // Plays the user choosing a picture outside the graphics folder and keeps the caption, which
    // shows that the dialog was opened for the right row.
    form->OpenPictureDialog = [&](const QString& c, const QString&, const QString&) {
        caption = c;
        return elsewhere + "/club.png";
    };
    showWith("Points List");
    form->LoadButtons[1]->click();
    EXPECT_EQ(caption, "Load Bottom Center Graphic");
    // The picture must be copied into the graphics folder, because the row keeps only the bare
    // name "club.png" and not the path it came from.
    EXPECT_TRUE(QFileInfo::exists(ReportGraphicsDirectory() + "/club.png"));
    EXPECT_EQ(form->GraphicNameLabels[1]->text(), "club.png");
    EXPECT_TRUE(form->DisplayCheckBoxes[1]->isChecked());
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_TRUE(prompt.shown.back().text.startsWith("Since your file (club.png) was opened from a different location"));

    // Ticking a row whose file is gone is refused.
    form->DisplayCheckBoxes[0]->click();
    EXPECT_FALSE(form->DisplayCheckBoxes[0]->isChecked());
    EXPECT_TRUE(prompt.shown.back().text.startsWith("Either a graphic has not been selected"));

    // "Save as default" and "Load defaults" share the names.
    form->SaveDefaultButton->click();
    // The header's names count from 1 and the rows from 0, so row 1 is saved as GraphicName[2].
    // Row 0 has no graphic and is saved as an empty name, which shows as "N/A" after loading.
    EXPECT_EQ(Defaults().Header.GraphicName[2], "club.png");
    EXPECT_EQ(Defaults().Header.GraphicName[1], "");
    // The row was ticked when its picture was loaded, so this click clears it. Only then does the
    // tick after loading the defaults prove anything.
    form->DisplayCheckBoxes[1]->click();
    form->LoadDefaultButton->click();
    EXPECT_TRUE(form->DisplayCheckBoxes[1]->isChecked());
    EXPECT_EQ(form->GraphicNameLabels[0]->text(), "N/A");
    EXPECT_EQ(prompt.shown.back().text, "All 3 graphics names have been loaded from the defaults.");
}

TEST_F(GraphicWindow, TitleBoxKeepsOnlyTheAllowedCharacters)
{
    showWith("");
    // Sent key by key, as a user would type: the "#", ":" and "/" are dropped while brackets and
    // the underscore stay.
    QTest::keyClicks(form->LTNameEdit, "Run #1: (A)/b_c");
    EXPECT_EQ(form->LTNameEdit->text(), "Run 1 (A)b_c");
    // A preset or pasted title is cleaned when used.
    form->LTNameEdit->setText("../x <b>?é 12");
    EXPECT_EQ(form->ReportTitle(), "x b 12");
}

TEST_F(GraphicWindow, GenerateReportShowsThePreviewThatPrintsAndExports)
{
    Race().CurrentSex = 2;
    HeaderDataType& h = CurrentHalf().NonComp.Header;
    h.RaceName = "../x";
    h.ClubName = "Harrow Ski Club";
    showWith("Points List");
    // A top graphic ticked in the race file whose file was deleted.
    form->GraphicNameLabels[0]->setText("gone.png");
    // setChecked() does not emit clicked(), unlike the click() used for the refused row in the
    // earlier test, so the tick stays although the file does not exist.
    form->DisplayCheckBoxes[0]->setChecked(true);
    form->ZebraStripingCheckBox->setChecked(false);
    form->GenerateButton->click();
    ASSERT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(h.GraphicName[1], "gone.png");
    EXPECT_TRUE(h.GraphicChecked[1]);
    EXPECT_FALSE(TheReportContext().GraphicWindow.ZebraStriping);
    // The entry point fills the model after "Generate Report".
    fillRows(100);

    QString printed = dir.path() + "/printed.pdf";
    onPreview = [&](TGraphicReportPreview& preview) {
        EXPECT_EQ(preview.PageLabel->text(), "1 / 3");
        preview.NextButton->click();
        EXPECT_EQ(preview.PageIndex(), 1);
        preview.LastButton->click();
        EXPECT_FALSE(preview.NextButton->isEnabled());
        // The width has to be read before the zoom click, because the click replaces the pixmap.
        const int before = preview.PageView->pixmap().width();
        preview.ZoomInButton->click();
        EXPECT_GT(preview.PageView->pixmap().width(), before);
        EXPECT_TRUE(preview.ExportPdf());
        // Plays the print dialog: it is offered all three pages, chooses 2 to 3 and sends them to
        // a PDF. That is why the printed file has two pages further down, while the exported one
        // has three.
        SetReportPrintDialogSeam([&](QPrinter& printer, int pages) {
            EXPECT_EQ(pages, 3);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(2, 3);
            return true;
        });
        EXPECT_TRUE(preview.PrintReport());
    };
    // The preview steps above all run within this call, so the results can be checked as soon as
    // it returns.
    form->GenerateReport();
    EXPECT_TRUE(generatingTicked);
    ASSERT_EQ(previewed.Pages.size(), 3);
    // The top band collapsed: the title starts at the top of page 1.
    for (const DrawItem& item : previewed.Pages[0].Items) {
        if (item.Name == "ReportTypeEdit") {
            EXPECT_NEAR(item.Box.top(), previewed.MarginTop, 1e-6);
        }
    }
    // The zebra box was off.
    for (const DrawItem& item : previewed.Pages[0].Items)
        EXPECT_NE(item.Name, "MemoBG");
    // In the file name each of the two dots and the slash of "../x" becomes an underscore, unlike
    // in the title box, where such characters are removed. The result stays a plain name in the
    // reports folder, as the next check confirms.
    EXPECT_EQ(QFileInfo(previewName).fileName(), "___x L Points List.pdf");
    EXPECT_EQ(QFileInfo(previewName).absolutePath(), QFileInfo(ReportsDirectory()).absoluteFilePath());
    EXPECT_EQ(pdfPages(previewName), 3);
    EXPECT_EQ(pdfPages(printed), 2);
    EXPECT_FALSE(progress->isVisible());
}

TEST_F(GraphicWindow, ProgressWindowStartsFromTheGeneratingLine)
{
    // As a user-PDF upload leaves it: only the uploading line, ticked.
    progress->GeneratingReportLabel->hide();
    progress->UploadingLabel->show();
    progress->UploadingDone->show();
    progress->show();
    EXPECT_TRUE(progress->GeneratingReportLabel->isVisible());
    EXPECT_FALSE(progress->GeneratingReportDone->isVisible());
    EXPECT_FALSE(progress->UploadingLabel->isVisible());
    EXPECT_FALSE(progress->UploadingDone->isVisible());
    EXPECT_EQ(progress->windowTitle(), "Report Progress");
    progress->Finish(false);
    EXPECT_FALSE(progress->isVisible());
}

}  // namespace
