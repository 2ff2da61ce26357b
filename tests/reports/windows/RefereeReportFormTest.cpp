// The referee's window offscreen ("Add DSQ", the rows, the bib lines, the
// clock buttons, "Create Report" and Cancel) and the report it leads to: the
// run check, the preview's suggested name, and the form on US Letter as a
// PDF read back with poppler-utils.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

#include "core/ChangeStamps.h"
#include "core/DataFolder.h"
#include "core/RaceStore.h"
#include "reports/GraphicReportModel.h"
#include "reports/RefereeReport.h"
#include "reports/windows/GraphicReportOutput.h"
#include "reports/windows/GraphicReportPreview.h"
#include "reports/windows/GraphicsReportProgressForm.h"
#include "reports/windows/PrintGraphicsNewForm.h"
#include "reports/windows/RefereeReportDesign.h"
#include "reports/windows/RefereeReportForm.h"
#include "scoring/AuditLines.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/ProgramOutput.h"

namespace {

// Holds a race of two runs and a referee window that is never put on screen: the tests set its
// fields, call FormShow and click the buttons directly. Each test gets a new window, built once
// the race data is ready.
class RefereeWindow : public HalfTest {
protected:
    RefereeWindow() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        AssignDataPath(dir.path() + "/");
        Race().CurrentSex = 1;
        H().RaceName = "Harrow Cup";
        form = std::make_unique<TRefereeReportForm>();
        // A fixed clock makes the button texts predictable: 13:52:40 becomes "1:52 PM", and
        // fifteen minutes later is "2:07 PM".
        form->Clock = [] { return QDateTime(QDate(2026, 12, 19), QTime(13, 52, 40)); };
    }
    void TearDown() override
    {
        form.reset();
        HalfTest::TearDown();
    }
    // count competitors with the run-1 status, bibs from firstBib.
    static void AddWithStatus(int count, int status, int firstBib, int run = 1)
    {
        // Competitors are numbered from 1 in the order appended, across calls: after two with bibs
        // 1 and 2, a call for three from bib 10 makes Comp(3) to Comp(5) bibs 10 to 12. The tests
        // rely on this when they address Comp(n).
        for (int i = 0; i < count; ++i) {
            CompetitorType& c = Append();
            c.Bib = QString::number(firstBib + i);
            c.Name = QStringLiteral("RACER, No%1").arg(firstBib + i);
            c.Team = "USA";
            // For a later run the earlier ones get status 1, finished. Without it the competitor
            // would be missing from run 2, which lists just those who finished run 1.
            for (int r = 1; r < run; ++r)
                c.Time[r].Status = 1;
            c.Time[run].Status = status;
        }
    }
    void Show(int run)
    {
        form->RunNum = run;
        form->FormShow();
    }
    // The window is not on screen, so isVisible would be false for its children. isVisibleTo asks
    // whether the field would show if the window did. The first field stands for the row; r counts
    // from 0.
    bool RowShown(int r) const { return form->Edits[r][0]->isVisibleTo(form.get()); }

    QTemporaryDir dir;
    std::unique_ptr<TRefereeReportForm> form;
};

}  // namespace

// Takes one window through no DSQ, three and more than ten to check its growth: 390 high without
// rows, 465 with three, and 615 at most, which is nine rows' worth.
TEST_F(RefereeWindow, CaptionUploadBoxAndRows)
{
    Half().NonComp.RTData.RTRaceID = 4711;
    AddWithStatus(2, 1, 1);
    AddWithStatus(3, 4, 10);
    Comp(3).Time[1].DSQRule = "614.3";
    Comp(4).Time[1].GateNumber = 12;
    Comp(4).Time[1].DSQGateJudge = "Gate Judge";
    Comp(5).Time[1].DSQNote = "hooked";
    Show(2);
    EXPECT_EQ(form->windowTitle(), "Report By The Referee - 2nd Run");
    // A registered half that sends data uploads.
    EXPECT_TRUE(form->UploadCheckBox->isChecked());
    EXPECT_TRUE(form->UploadCheckBox->isEnabled());
    EXPECT_EQ(form->NumDSQs, 0);
    EXPECT_TRUE(form->NoDSQsLabel->isVisibleTo(form.get()));
    EXPECT_EQ(form->height(), 390);

    Half().NonComp.RTData.RTDontSend = true;
    Show(1);
    EXPECT_EQ(form->windowTitle(), "Report By The Referee - 1st Run");
    EXPECT_FALSE(form->UploadCheckBox->isChecked());
    EXPECT_EQ(form->NumDSQs, 3);
    EXPECT_FALSE(form->NoDSQsLabel->isVisibleTo(form.get()));
    EXPECT_EQ(form->height(), 390 + 3 * 25);
    EXPECT_EQ(form->AddDSQButton->y(), 50 + 3 * 25);
    EXPECT_TRUE(RowShown(2));
    EXPECT_FALSE(RowShown(3));
    EXPECT_EQ(form->Labels[0][0]->text(), "10");
    EXPECT_EQ(form->Labels[0][1]->text(), "RACER, No10");
    EXPECT_EQ(form->Labels[0][2]->text(), "USA");
    // One field serves both rule and gate: competitor 3 has a rule and shows "614.3", competitor 4
    // a gate number and shows "12". Competitor 5 has neither, and its gate 0 comes out as an empty
    // text.
    EXPECT_EQ(form->Edits[0][0]->text(), "614.3");
    EXPECT_EQ(form->Edits[1][0]->text(), "12");
    EXPECT_EQ(form->Edits[1][1]->text(), "Gate Judge");
    EXPECT_EQ(form->Edits[2][0]->text(), "");
    EXPECT_EQ(form->Edits[2][2]->text(), "hooked");
    // Row k sits 25 below row k-1; the columns 10 apart after their widths.
    EXPECT_EQ(form->Edits[1][0]->y() - form->Edits[0][0]->y(), 25);
    EXPECT_EQ(form->Edits[0][0]->x(), form->Labels[0][2]->x() + 25 + 10);
    EXPECT_EQ(form->Edits[0][2]->width(), 100);

    // Ten rows: the button goes, the heading says so, the window stops at nine rows' growth.
    AddWithStatus(8, 4, 20);
    // Three plus eight makes eleven DSQs, yet NumDSQs ends at 10: the window has ten rows and
    // leaves the rest out.
    Show(1);
    EXPECT_EQ(form->NumDSQs, 10);
    EXPECT_FALSE(form->AddDSQButton->isVisibleTo(form.get()));
    EXPECT_EQ(form->height(), 390 + 9 * 25);
    EXPECT_EQ(form->findChild<QLabel*>("DSQHeadingLabel")->text(),
              "DSQ:        Fill in extra fields (no additional DSQs may be added via this screen)");
}

TEST_F(RefereeWindow, AddDsq)
{
    AddWithStatus(3, 1, 1);
    Comp(3).Time[1].Status = 4;
    Show(1);
    // Showing the rows stamps nobody changed.
    EXPECT_EQ(Comp(3).ChangeStamp, 0);
    EXPECT_NE(Comp(3).CompID, 0);
    // Cancel at the box (no bib, as an empty answer), then empty, not found
    // and already DSQ: nothing changes.
    prompt.QueueInput(std::nullopt);
    prompt.QueueInput("  ");
    prompt.QueueInput("77");
    prompt.QueueInput("3");
    // Each click asks once and takes the next queued answer, so the warnings come in the order of
    // the queue. Blanks around a bib are trimmed: two blanks count as empty, and " 2 " below finds
    // bib 2.
    for (int i = 0; i < 4; ++i)
        form->AddDSQButton->click();
    EXPECT_EQ(prompt.Texts("warning"), (QStringList{"No Bib entered!", "No Bib entered!", "Bib 77 not found!",
                                                    "Bib 3 is already DSQ for run 1."}));
    EXPECT_EQ(prompt.inputCaptions, QStringList(4, "Set competitor to DSQ"));
    EXPECT_EQ(prompt.Texts("input"), QStringList(4, "Bib Number:"));
    EXPECT_EQ(form->NumDSQAdded, 0);
    EXPECT_EQ(form->NumDSQs, 1);

    // Success: typed details of the shown row survive the reload.
    form->Edits[0][1]->setText("typed judge");
    form->NoteEdit->setText("typed note");
    prompt.shown.clear();
    const int64_t before = LastChangeStamp();
    prompt.QueueInput(" 2 ");
    form->AddDSQButton->click();
    EXPECT_EQ(prompt.Texts("information"), QStringList{"Bib 2 set to DSQ"});
    EXPECT_EQ(form->NumDSQAdded, 1);
    EXPECT_EQ(Comp(2).Time[1].Status, 4);
    EXPECT_EQ(CountAuditLines(Comp(2).Time[1]), 1);
    EXPECT_EQ(AuditLineSource(Comp(2).Time[1], 1), " Referee Report");
    EXPECT_GT(Comp(2).ChangeStamp, before);
    EXPECT_EQ(form->NumDSQs, 2);
    EXPECT_EQ(form->Labels[0][0]->text(), "2");
    EXPECT_EQ(form->Labels[1][0]->text(), "3");
    EXPECT_EQ(form->Edits[1][1]->text(), "typed judge");
    EXPECT_EQ(form->NoteEdit->text(), "typed note");
}

TEST_F(RefereeWindow, CancelKeepsAddedDsqsWithANote)
{
    AddWithStatus(5, 1, 1);
    const QString one =
        "NOTE: Even though you've hit Cancel the DSQ added has already been set as DSQ.\rTo change "
        "it back use the Edit Competitor screen.";
    const QString three =
        "NOTE: Even though you've hit Cancel the 3 DSQs added have already been set as DSQ.\rTo "
        "change them back use the Edit Competitor screen.";
    const struct {
        QStringList bibs;
        QStringList warnings;
    } cases[] = {{{}, {}}, {{"1"}, {one}}, {{"2", "3", "4"}, {three}}};
    // A DSQ is set when it is added, not at Create Report, and the cases share one race, so each
    // needs fresh bibs. Show must also start the added count at 0, or the third case would report
    // 4 instead of 3.
    for (const auto& c : cases) {
        Show(1);
        for (const QString& bib : c.bibs) {
            prompt.QueueInput(bib);
            form->AddDSQButton->click();
        }
        prompt.shown.clear();
        form->CancelButton->click();
        EXPECT_EQ(prompt.Texts("warning"), c.warnings);
        EXPECT_EQ(form->result(), QDialog::Rejected);
        for (const QString& bib : c.bibs)
            EXPECT_EQ(Comp(bib.toInt()).Time[1].Status, 4);
    }
}

// Status 0 goes to the DNS lines, 6 to the NPS line and 2 to the DNF lines; 1 appears on none.
TEST_F(RefereeWindow, BibLinesFollowTheReportsRule)
{
    // Run 1: bibs 1..60 did not start, 61 not permitted, 62 did not finish,
    // 63 finished. Run 2 lists only those who finished run 1.
    AddWithStatus(60, 0, 1);
    AddWithStatus(1, 6, 61);
    AddWithStatus(1, 2, 62);
    AddWithStatus(1, 1, 63);
    Comp(63).Time[2].Status = 1;
    AddWithStatus(1, 0, 64, 2);
    AddWithStatus(1, 6, 65, 2);
    AddWithStatus(1, 2, 66, 2);
    Show(1);
    const QString first = form->DNSLines[0]->text();
    const QString second = form->DNSLines[1]->text();
    EXPECT_TRUE(first.startsWith("1  2  3  ")) << first.toStdString();
    EXPECT_TRUE(second.endsWith("...")) << second.toStdString();
    // The first line is full: its next bib would not fit.
    const QString nextBib = second.section("  ", 0, 0);
    EXPECT_EQ(nextBib.toInt(), first.section("  ", -1).toInt() + 1);
    EXPECT_GT(form->DNSLines[0]->fontMetrics().horizontalAdvance(first + "  " + nextBib), form->DNSLines[0]->width());
    EXPECT_FALSE(second.contains("61"));
    EXPECT_EQ(form->NPSLine->text(), "61");
    EXPECT_EQ(form->DNFLines[0]->text(), "62");

    Show(2);
    EXPECT_EQ(form->DNSLines[0]->text(), "64");
    EXPECT_EQ(form->DNSLines[1]->text(), "");
    EXPECT_EQ(form->NPSLine->text(), "65");
    EXPECT_EQ(form->DNFLines[0]->text(), "66");
}

// Create Report must write to the competitor behind each row, not to whoever has the same bib:
// competitor 1 also has bib 7 but finished, and its DSQ fields must stay empty.
TEST_F(RefereeWindow, ClockButtonsAndCreateReport)
{
    // Two competitors share bib 7; the second is the DSQ in the rows.
    AddWithStatus(1, 1, 7);
    AddWithStatus(2, 4, 7);
    Comp(3).Bib = "8";
    Comp(2).Time[1].DSQRule = "614.3";
    Show(1);
    form->CurrentTimeButton->click();
    form->PlusFifteenButton->click();
    EXPECT_EQ(form->PublishedEdit->text(), "1:52 PM");
    EXPECT_EQ(form->DeadlineEdit->text(), "2:07 PM");
    form->NoteEdit->setText("Course hold");
    // What is typed decides where it goes: the whole number "12" becomes the gate number, "614.3"
    // the rule. A gate leaves an earlier rule in place, so competitor 2 ends with gate 12 and rule
    // 614.3.
    form->Edits[0][0]->setText("12");
    form->Edits[0][1]->setText("Judge One");
    form->Edits[1][0]->setText("614.3");
    form->Edits[1][2]->setText("straddle");
    form->CreateButton->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const RunDataType& data = Half().NonComp.RunData[1];
    EXPECT_EQ(data.RefereeNote, "Course hold");
    EXPECT_EQ(data.RefereePublished, "1:52 PM");
    EXPECT_EQ(data.RefereeDeadline, "2:07 PM");
    EXPECT_EQ(Comp(2).Time[1].GateNumber, 12);
    EXPECT_EQ(Comp(2).Time[1].DSQRule, "614.3");
    EXPECT_EQ(Comp(2).Time[1].DSQGateJudge, "Judge One");
    EXPECT_EQ(Comp(3).Time[1].GateNumber, 0);
    EXPECT_EQ(Comp(3).Time[1].DSQRule, "614.3");
    EXPECT_EQ(Comp(3).Time[1].DSQNote, "straddle");
    EXPECT_TRUE(Comp(1).Time[1].DSQGateJudge.isEmpty());
    EXPECT_TRUE(Comp(1).Time[1].DSQRule.isEmpty());
    EXPECT_EQ(Comp(1).Time[1].GateNumber, 0);
}

// ---------------------------------------------------------------- the report

namespace {

// Runs the report from start to end without opening a dialog. RefereeReport checks the run, calls
// RunModal and, after an accepted result, hands the prepared page to ShowPreview. Both hooks are
// replaced here; the second keeps a copy of the report, and a null previewed means none was
// reached.
class RefereeReportRun : public RefereeWindow {
protected:
    void SetUp() override
    {
        RefereeWindow::SetUp();
        graphics = std::make_unique<TPrintGraphicsNewForm>();
        progress = std::make_unique<TGraphicsReportProgressForm>();
        graphics->ShowPreview = [this](TGraphicReportPreview& preview) {
            previewed = std::make_unique<PreparedReport>(preview.Report());
            previewName = preview.SuggestedPdfName();
        };
        // Takes the place of the modal loop. whileShown plays the user's typing first; then accept
        // chooses between Cancel and the real Create Report handler, whose own result is passed
        // on.
        form->RunModal = [this](TRefereeReportForm& f) {
            ++dialogsShown;
            if (whileShown)
                whileShown(f);
            if (!accept)
                return int(QDialog::Rejected);
            f.CreateReportClick();
            return f.result();
        };
        H().SkiAreaName = "Harrow Peak";
        H().Country = "USA";
        H().USSARaceCode = "U0421";
        H().LGB = "USSA";
        H().RaceLevel = QLatin1Char('U');
        // The race date is a day count from 30 December 1899: 19 December 2026 is 46375, which the
        // form prints as 12/19/2026.
        H().RaceDate = QDate(1899, 12, 30).daysTo(QDate(2026, 12, 19));
        Half().NonComp.Officials.Ref.Name = "Rita Referee";
    }
    void TearDown() override
    {
        graphics.reset();
        progress.reset();
        RefereeWindow::TearDown();
    }
    // Nine DSQs (bibs 101..109, rows 2 to 10), DNS, NPS and DNF bibs, a
    // note and the two times set in the window.
    void FillSample()
    {
        AddWithStatus(9, 4, 101);
        Comp(1).Time[1].GateNumber = 17;
        Comp(1).Time[1].DSQGateJudge = "Jones";
        AddWithStatus(3, 0, 201);
        AddWithStatus(1, 6, 301);
        AddWithStatus(2, 2, 401);
        AddWithStatus(1, 1, 501);
        // Nothing is typed yet: the function is kept and runs inside RunModal, so FillSample has
        // to come before RefereeReport.
        whileShown = [](TRefereeReportForm& f) {
            f.NoteEdit->setText("Course hold at 11:00");
            f.SetCurrentTimeClick();
            f.PlusFifteenClick();
        };
    }
    QString WritePdf()
    {
        const QString file = dir.path() + "/referee.pdf";
        QString error;
        EXPECT_TRUE(WriteReportPdf(*previewed, file, ReportDocumentInfo(H(), "Referee Report Run 1"), &error))
            << error.toStdString();
        return file;
    }

    std::unique_ptr<TPrintGraphicsNewForm> graphics;
    std::unique_ptr<TGraphicsReportProgressForm> progress;
    std::unique_ptr<PreparedReport> previewed;
    QString previewName;
    int dialogsShown = 0;
    bool accept = true;
    std::function<void(TRefereeReportForm&)> whileShown;
};

// The words of the PDF with their boxes in points (pdftotext -bbox).
struct Word {
    QString text;
    QRectF box;
};
QList<Word> pdfWords(const QString& pdf)
{
    QList<Word> words;
    const QRegularExpression re(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    // The final "-" sends the result to standard output. Both pdftotext and the prepared page
    // count y downwards from the top, so their boxes can be compared without turning one over.
    auto it = re.globalMatch(ProgramOutput("pdftotext", {"-bbox", pdf, "-"}));
    while (it.hasNext()) {
        const auto m = it.next();
        words << Word{m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))};
    }
    return words;
}
// A box of the prepared page in points.
QRectF pagePoints(const PreparedReport& report, const QString& name)
{
    // Item boxes are in 96ths of an inch and points in 72nds, hence 0.75: a width of 816 becomes
    // 612. A name not found gives a null rectangle, which contains no word, so the check fails.
    for (const DrawItem& item : report.Pages[0].Items)
        if (item.Name == name)
            return QRectF(item.Box.topLeft() * 0.75, item.Box.size() * 0.75);
    return QRectF();
}

}  // namespace

// The run is checked before the window opens, which dialogsShown proves by still being 0 after
// runs 0, 3 and 4.
TEST_F(RefereeReportRun, RunsTheRaceLacksGiveTheMessageAndNoWindow)
{
    for (int run : {0, 3, 4}) {
        prompt.shown.clear();
        graphics->RefereeReport(run);
        EXPECT_EQ(prompt.Texts("information"), QStringList{"The selected run is not available for this race."});
    }
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_FALSE(previewed);

    // Cancel in the window: no report.
    accept = false;
    graphics->RefereeReport(2);
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_FALSE(previewed);
}

TEST_F(RefereeReportRun, LetterFormWithTheFieldsInTheirBoxes)
{
    FillSample();
    graphics->RefereeReport(1);
    ASSERT_TRUE(previewed);
    EXPECT_TRUE(previewed->Letter);
    EXPECT_EQ(previewName, QDir(dir.path() + "/Reports").filePath("Harrow Cup M Referee Report Run 1.pdf"));

    const QString pdf = WritePdf();
    const QString info = ProgramOutput("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+612 x 792 pts"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\b"))) << info.toStdString();
    // Layout mode keeps a table row on one line and simplified() shrinks the gaps to one blank, so
    // a whole row can be looked up as one string.
    const QString text = ProgramOutput("pdftotext", {"-layout", pdf, "-"}).simplified();
    for (const char* s : {"Report by the Referee", "Course hold at 11:00", "Run 1", "Harrow Peak", "USA", "U0421",
                          "Harrow Cup", "12/19/2026", "MEN", "Rita Referee", "1:52 PM", "2:07 PM",
                          "No. Name - Surname Nat. Gate Number Gate Judge Notes", "101 RACER, No101 USA 17 Jones",
                          "Time published", "The Referee"})
        EXPECT_TRUE(text.contains(s)) << s << "\n" << text.toStdString();

    // Each bib lies inside its box of the drawn form, and row 1 is empty.
    const QList<Word> words = pdfWords(pdf);
    // The centre of the word must lie in the drawn box, and the whole word in its text field, with
    // 1 point of slack sideways and 3 up and down. A word not found counts as outside.
    const auto inside = [&](const QString& word, const QString& field) {
        for (const Word& w : words)
            if (w.text == word)
                return pagePoints(*previewed, "Box" + field).contains(w.box.center()) &&
                       pagePoints(*previewed, field).adjusted(-1, -3, 1, 3).contains(w.box);
        return false;
    };
    // Nine DSQs leave row 1 free and start at row 2: k = 0 expects bib 101 in Q2A, k = 8 bib 109
    // in Q10A.
    for (int k = 0; k < 9; ++k)
        EXPECT_TRUE(inside(QString::number(101 + k), QStringLiteral("Q%1A").arg(k + 2))) << k;
    // The field numbers run on from section to section: DNS bibs start at Memo1, the NPS bib is in
    // Memo37, after the 36 DNS places, and the second DNF bib is in Memo48.
    EXPECT_TRUE(inside("201", "Memo1"));
    EXPECT_TRUE(inside("203", "Memo3"));
    EXPECT_TRUE(inside("301", "Memo37"));
    EXPECT_TRUE(inside("402", "Memo48"));
    EXPECT_FALSE(text.contains("501"));
    // Length 3 picks row 1's fields, such as Q1A, and passes over row 10's, such as Q10A.
    for (const DrawItem& item : previewed->Pages[0].Items)
        EXPECT_FALSE(item.Name.startsWith("Q1") && item.Name.size() == 3 && item.ItemKind == DrawItem::Text)
            << item.Name.toStdString();
}

// Each section gets one bib more than it holds: 37 for 36 DNS places, 11 for 10 NPS, 50 for 49
// DNF. That gives three warnings; the last bib of each is left out, but the report is still made.
TEST_F(RefereeReportRun, NoDsqsAndTheFullSections)
{
    AddWithStatus(37, 0, 1);
    AddWithStatus(11, 6, 101);
    AddWithStatus(50, 2, 201);
    graphics->RefereeReport(1);
    ASSERT_TRUE(previewed);
    EXPECT_EQ(prompt.Texts("warning").size(), 3);
    const QString text = ProgramOutput("pdftotext", {"-layout", WritePdf(), "-"});
    EXPECT_TRUE(text.contains("NO DSQs")) << text.toStdString();
    const QString words = text.simplified();
    EXPECT_TRUE(words.contains(" 36 ")) << words.toStdString();
    EXPECT_FALSE(words.contains(" 37 "));
    EXPECT_TRUE(words.contains(" 110 "));
    EXPECT_FALSE(words.contains(" 111 "));
    EXPECT_TRUE(words.contains(" 249 "));
    EXPECT_FALSE(words.contains(" 250"));
}

// Here the rows fill from 1 instead of 2, so k = 0 expects bib 101 in Q1A. Bib 111 is the eleventh
// and is left off the form.
TEST_F(RefereeReportRun, TenDsqsFillRowsOneToTenAndAnEleventhIsWarned)
{
    AddWithStatus(11, 4, 101);
    graphics->RefereeReport(1);
    ASSERT_TRUE(previewed);
    const QStringList warnings = prompt.Texts("warning");
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith("Too many DSQs!\r\rThere is only room on the form for\r10 DSQs"))
        << warnings[0].toStdString();
    const QString pdf = WritePdf();
    const QList<Word> words = pdfWords(pdf);
    const auto inside = [&](const QString& word, const QString& field) {
        for (const Word& w : words)
            if (w.text == word)
                return pagePoints(*previewed, field).adjusted(-1, -3, 1, 3).contains(w.box);
        return false;
    };
    for (int k = 0; k < 10; ++k)
        EXPECT_TRUE(inside(QString::number(101 + k), QStringLiteral("Q%1A").arg(k + 1))) << k;
    const QString text = ProgramOutput("pdftotext", {"-layout", pdf, "-"});
    EXPECT_FALSE(text.contains("111")) << text.toStdString();
}

TEST_F(RefereeReportRun, Screenshot)
{
    const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    FillSample();
    graphics->RefereeReport(1);
    ASSERT_TRUE(previewed);
    const QString prefix = QDir(folder).filePath("referee-report");
    // With -singlefile the name gets no page number, so the file is the prefix plus .png. At 60
    // dots per inch the page is 510 x 660 pixels.
    ProgramOutput("pdftoppm", {"-r", "60", "-png", "-singlefile", WritePdf(), prefix});
    EXPECT_TRUE(QFile::exists(prefix + ".png"));
}

TEST_F(RefereeReportRun, TheNextGraphicReportIsOnA4Again)
{
    // GraphicReport() is shared beyond this fixture, so it is reset before and after. The letter
    // size of the referee's form must not carry over to the next report.
    GraphicReport().Reset();
    graphics->RefereeReport(1);
    ASSERT_TRUE(previewed);
    EXPECT_TRUE(previewed->Letter);
    graphics->GenerateReport();
    EXPECT_FALSE(previewed->Letter);
    const QString info = ProgramOutput("pdfinfo", {WritePdf()});
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595[.\\d]* x 84[12][.\\d]* pts")))
        << info.toStdString();
    GraphicReport().Reset();
}
