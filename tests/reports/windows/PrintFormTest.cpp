/*
 * Drives the text print window from the Print and Save buttons to the files they leave, without a
 * real printer or system dialog. The fixture replaces the hooks behind PrintSeams(): one answers
 * the print dialog, one lists the printers, and one turns each job into a numbered PDF and records
 * its title. The tests then read those PDFs back with pdftotext, both for the words and for where
 * they stand on the sheet. The hooks and the report engine are shared by the whole process, so
 * every test has to put them back when it ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "core/DataFolder.h"
#include "reports/PrintReport.h"
#include "reports/windows/PrintForm.h"
#include "tests/support/HalfFixture.h"

namespace {

class PrintFormTest : public HalfTest {
protected:
    PrintFormTest() : HalfTest(1) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        AssignDataPath(dir.path());
        // The copy must be taken before the hooks below are replaced. They capture this fixture
        // and would dangle if they outlived it.
        saved = PrintSeams();
        PrintSeams().Dialog = [this](QPrinter&, int maxPage, PrintRange& r) {
            dialogMaxPages << maxPage;
            // An empty answer plays the user who cancels the dialog.
            if (!answer)
                return false;
            r = *answer;
            return true;
        };
        PrintSeams().Printers = [this] { return printers; };
        // Runs once for each job before it is painted, which is why the file name can still be set
        // here. The counter rises first, so the names start at job1.pdf. paintRect is read after
        // the switch to PDF output and in points, the unit that pdftotext -bbox reports.
        PrintSeams().BeforeJob = [this](QPrinter& printer, const PrintJob& job) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            const QString file = QDir(dir.path()).filePath(QStringLiteral("job%1.pdf").arg(++jobs));
            printer.setOutputFileName(file);
            titles << job.Title;
            files << file;
            paintRect = printer.pageLayout().paintRect(QPageLayout::Point);
        };
        form = std::make_unique<TPrintForm>();
        form->Engine().PutSpacesLeft = true;
    }
    void TearDown() override
    {
        // The window goes first, while the hooks are still in place. The preview and the margin
        // flag of TheReportEngine() would otherwise carry over into the next test.
        form.reset();
        PrintSeams() = saved;
        TheReportEngine().ClearPreview();
        TheReportEngine().PutSpacesLeft = true;
        HalfTest::TearDown();
    }
    // A preview of pages whose lines read "page n line k".
    static QStringList Pages(int count, int linesEach)
    {
        QStringList lines;
        for (int p = 1; p <= count; ++p) {
            for (int k = 1; k <= linesEach; ++k)
                lines << QStringLiteral("page %1 line %2").arg(p).arg(k);
            lines << PageMarker;
        }
        return lines;
    }
    // Shows the window with lines and clicks Print.
    void Print(const QStringList& lines)
    {
        form->Engine().SetLines(lines);
        // exec() blocks, so both steps are queued beforehand and run in order inside its event
        // loop. A successful print closes the window; if printing stopped or was cancelled, it is
        // still open and the second step rejects it, so that exec() returns and the test does not
        // hang.
        QTimer::singleShot(0, form.get(), [this] { form->PrintButtonClick(); });
        QTimer::singleShot(0, form.get(), [this] {
            if (form->isVisible())
                form->reject();
        });
        form->exec();
    }
    static QString PdfText(const QString& file)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Where the first word of a printed page starts, in blanks of the 10-pt
    // fixed-pitch font (6 pt wide) from the printable area's left, and in
    // points from its top.
    QPointF FirstWordAt(const QString& file) const
    {
        // Needs a job to have been printed before, since paintRect comes from the last one.
        // Without any word in the PDF it returns -1, -1, which no margin check accepts. A word
        // that starts 48 points right of the printable area gives x = 8.0.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
        p.waitForFinished(20000);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\""));
        const QRegularExpressionMatch m = word.match(out);
        if (!m.hasMatch())
            return {-1, -1};
        return {(m.captured(1).toDouble() - paintRect.left()) / 6.0, m.captured(2).toDouble() - paintRect.top()};
    }
    QRectF paintRect;

    QTemporaryDir dir;
    TextPrintSeams saved;
    std::unique_ptr<TPrintForm> form;
    // The default range prints all pages; a test sets its own range or resets the answer to
    // cancel.
    std::optional<PrintRange> answer = PrintRange{};
    QStringList printers{QStringLiteral("Test printer")};
    QList<int> dialogMaxPages;
    QStringList titles, files;
    int jobs = 0;
};

TEST_F(PrintFormTest, EachPagePrintsAsOneJobBehindItsMargins)
{
    Print(Pages(3, 4));
    EXPECT_EQ(dialogMaxPages, QList<int>{3});
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(titles, QStringList({"Alpine/Snowboard/Cross Country Page 1", "Alpine/Snowboard/Cross Country Page 2",
                                   "Alpine/Snowboard/Cross Country Page 3"}));
    for (int p = 1; p <= 3; ++p) {
        const QString text = PdfText(files[p - 1]);
        // The extracted text begins directly with the page's first words, so neither the empty
        // lines nor the left blanks show up in it. The margins are therefore measured by position
        // below.
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Five empty lines on top, then the page's lines behind 8 blanks.
        EXPECT_TRUE(lines.startsWith(QStringLiteral("page %1 line 1").arg(p))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("page %1 line 4").arg(p)));
        const QPointF at = FirstWordAt(files[p - 1]);
        EXPECT_NEAR(at.x(), 8.0, 0.2);
        // Five lines of the 10-pt font take at least 50 points and the sixth must start before 78,
        // which allows for a line height between 10 and 13 points.
        EXPECT_GT(at.y(), 5 * 10.0);
        EXPECT_LT(at.y(), 6 * 13.0);
        // A page's file must hold nothing from another page: page 1 is searched for page 2's
        // lines, the others for page 1's.
        EXPECT_FALSE(text.contains(QStringLiteral("page %1 line").arg(p == 1 ? 2 : 1)));
    }
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

TEST_F(PrintFormTest, ARangePrintsItsPagesAndTheLeftMarginStateCarriesOn)
{
    answer = PrintRange{false, 2, 3};
    QStringList lines = Pages(3, 2);
    // The margin line stands on page 1, which the range 2 to 3 leaves out. Page 2 still starts
    // behind 2 blanks instead of 8, so the control lines of skipped pages must be obeyed as well.
    lines.insert(0, LeftOffLine);
    Print(lines);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(titles, QStringList({"Alpine/Snowboard/Cross Country Page 2", "Alpine/Snowboard/Cross Country Page 3"}));
    EXPECT_TRUE(PdfText(files[0]).startsWith(QStringLiteral("page 2 line 1")));
    EXPECT_NEAR(FirstWordAt(files[0]).x(), 2.0, 0.2);
    EXPECT_FALSE(form->Engine().PutSpacesLeft);
    // The dialog offers the range last chosen.
    EXPECT_FALSE(form->PrintDialogRange.AllPages);

    // The next report prints behind 2 blanks until "$LeftOn".
    files.clear();
    answer = PrintRange{};
    Print({QStringLiteral("after"), PageMarker, LeftOnLine, QStringLiteral("back"), PageMarker});
    ASSERT_EQ(files.size(), 2);
    EXPECT_NEAR(FirstWordAt(files[0]).x(), 2.0, 0.2);
    EXPECT_TRUE(PdfText(files[1]).startsWith(QStringLiteral("back")));
    EXPECT_NEAR(FirstWordAt(files[1]).x(), 8.0, 0.2);
}

TEST_F(PrintFormTest, NothingIsPrintedWithoutPagesOrWhenTheDialogIsCancelled)
{
    // With neither pages nor printers there is no message, so an empty report has to end before
    // the printer check.
    printers.clear();
    Print({});
    EXPECT_EQ(jobs, 0);
    EXPECT_TRUE(prompt.shown.empty());

    // The printer list is still empty here. A cancelled dialog must end the print quietly, before
    // the missing printers are reported.
    answer.reset();
    Print(Pages(1, 1));
    EXPECT_EQ(jobs, 0);
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(PrintFormTest, WithoutPrintersOrDialogPrintingStopsAndTheReportStays)
{
    printers.clear();
    Print(Pages(2, 1));
    EXPECT_EQ(jobs, 0);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Printing stopped: No printers available.\r\rCheck the printer, "
                                                   "then try again. The report is still available."));
    // After a failure the window has to be usable again: the button enabled, the wait panel gone
    // and the lines untouched, so that the user can retry.
    EXPECT_TRUE(form->PrintButton->isEnabled());
    EXPECT_TRUE(form->PleaseWaitPanel->isHidden());
    EXPECT_EQ(form->Engine().Lines(), Pages(2, 1));

    prompt.shown.clear();
    printers << QStringLiteral("Test printer");
    // Now there is a printer but no dialog hook, which must end in a message of its own and not in
    // a crash on an empty function.
    PrintSeams().Dialog = nullptr;
    Print(Pages(2, 1));
    EXPECT_EQ(jobs, 0);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("Printing stopped: Print dialog is not available.")));
}

TEST_F(PrintFormTest, SaveAddsTheExtensionAndAsksBeforeItReplaces)
{
    const QString base = QDir(dir.path()).filePath(QStringLiteral("Results"));
    form->Engine().SetLines({QStringLiteral("Été"), PageMarker});
    // The window is never shown in this test, so the edit box is filled by hand.
    form->PrintPreviewEdit->setPlainText(form->Engine().Lines().join(QLatin1Char('\n')));

    // A queued answer is the chosen name and the filter's number, counted from 1: 1 is text, 2 is
    // Word.
    prompt.QueueSaveFile(std::make_pair(base, 1));
    form->SaveToFileButtonClick();
    QFile txt(base + QStringLiteral(".txt"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    // The file holds one byte per character, É as C9 and é as E9, with CRLF line ends, and the
    // page marker is saved like any other line. The hex escapes end where they should because
    // neither "t" nor a backslash is a hex digit.
    EXPECT_EQ(txt.readAll(), QByteArray("\xC9t\xE9\r\n") + PageMarker.toLatin1() + "\r\n");
    txt.close();
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Save as . . ."));
    EXPECT_EQ(prompt.saveFilters[0], QStringLiteral("Text files (*.txt)|Word file (*.doc)"));

    // A ".doc" name under the text filter: Retry shows the dialog again, and
    // the word file under its own filter is written.
    prompt.shown.clear();
    prompt.QueueSaveFile(std::make_pair(base + QStringLiteral(".doc"), 1));
    prompt.QueueAnswer(true);
    prompt.QueueSaveFile(std::make_pair(base + QStringLiteral(".doc"), 2));
    form->SaveToFileButtonClick();
    // At least three prompts: the save dialog, the extension message and the save dialog again.
    ASSERT_GE(prompt.shown.size(), 3u);
    EXPECT_EQ(prompt.shown[1].text, base + QStringLiteral(".doc\r\rInvalid extension for type of file selected"));
    EXPECT_TRUE(QFile::exists(base + QStringLiteral(".doc")));

    // An existing file: No keeps it.
    prompt.shown.clear();
    form->PrintPreviewEdit->setPlainText(QStringLiteral("changed"));
    prompt.QueueSaveFile(std::make_pair(base + QStringLiteral(".txt"), 1));
    prompt.QueueAnswer(false);
    form->SaveToFileButtonClick();
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[1].text,
              base + QStringLiteral(".txt already exists\r\rDo you want to overwrite this file ?"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    // The edit box says "changed" by now, so the old first word proves that the file was not
    // rewritten.
    EXPECT_TRUE(txt.readAll().startsWith("\xC9t\xE9"));
}

TEST_F(PrintFormTest, TheWindowShowsTheReportAndPausesTheUploadTimer)
{
    LiveResultsTimerSeam& seam = RTTimerSeam();
    // seam is a reference to the shared hooks and before is a copy. The new hooks capture the
    // local list, so the copy must go back before this function returns.
    const LiveResultsTimerSeam before = seam;
    QStringList calls;
    seam.Pause = [&calls] {
        calls << QStringLiteral("pause");
        // The value returned here comes back as the argument of Restore, which makes the last
        // entry "restore 1".
        return true;
    };
    seam.Restore = [&calls](bool running) { calls << QStringLiteral("restore %1").arg(running); };
    form->Engine().SetLines({QStringLiteral("line 1"), QStringLiteral("line 2")});
    QTimer::singleShot(0, form.get(), [this, &calls] {
        calls << form->PrintPreviewEdit->toPlainText();
        calls << QString::number(form->PrintPreviewEdit->textCursor().position());
        EXPECT_FALSE(form->AttachRTButton->isEnabled());
        EXPECT_EQ(form->PrintPreviewEdit->lineWrapMode(), QPlainTextEdit::NoWrap);
        form->reject();
    });
    form->exec();
    seam = before;
    // The order matters: the pause comes before the window is up, the restore after it closes. The
    // 0 is the cursor, so the report opens at its top.
    EXPECT_EQ(calls, QStringList({"pause", "line 1\nline 2", "0", "restore 1"}));
}

}  // namespace
