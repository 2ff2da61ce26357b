/*
 * Drives the timing log window and the log port window offscreen, checking paging, printing,
 * searching, copying, export and serial output. Both work on one global log: a line given to
 * AddToLog can show up in the page on view, complete a page for automatic printing and go out on
 * the log port. A page holds 55 lines, and most line counts in the tests sit on or next to that
 * limit. Building a log window empties the log, so lines have to be added after the fixture has
 * made its window. Print jobs and port output go to recorders, so neither a printer nor a device
 * is needed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "scoring/SmallHelpers.h"
#include "tests/support/GlobalsFixture.h"
#include "timing/devices/LogSerialOutputForm.h"
#include "timing/devices/PortListItems.h"
#include "timing/devices/TimingLogForm.h"
#include "timing/devices/input/PortOwnership.h"
#include "timing/devices/input/SerialLineOut.h"
#include "timing/devices/input/TimingLog.h"
#include "timing/devices/input/TimingLogPort.h"

namespace {

// One printed page. Its title ends in the page number; its lines are three head lines followed by
// the 55 lines of the page, so log line n of a page is at index n + 2.
struct PrintedJob {
    QString title;
    QStringList lines;
};

class TimingLogFormTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // Printing goes through a global hook; this one stores the jobs in the fixture in the
        // order they are printed.
        LogPrinting().PrintJob = [this](const QString& title, const QStringList& lines) {
            jobs.push_back({title, lines});
        };
        form = std::make_unique<TTimingLogForm>();
        // Fixed texts stand in for the version and caption that would otherwise be read from other
        // windows.
        form->VersionText = [] { return QStringLiteral("Version 27.01"); };
        form->MainCaption = [] { return QStringLiteral("Tindrel - Slalom"); };
    }
    void TearDown() override
    {
        // The window goes before the base fixture tears down the state it works on.
        form.reset();
        GlobalsTest::TearDown();
    }

    static void AddLines(int count, bool okToPrint = true)
    {
        // Taken once before the loop, because the count grows with each line added.
        const int from = TimingLogCount() + 1;
        for (int i = from; i < from + count; ++i)
            AddToLog(
                QStringLiteral("line %1 Bib %2 10:00:%3.000").arg(i).arg(i % 9).arg(i % 60, 2, 10, QLatin1Char('0')),
                okToPrint);
    }
    // An empty text document still has one block, so emptiness is tested first to give 0 and not
    // 1.
    int MemoLines() const { return form->Memo->document()->isEmpty() ? 0 : form->Memo->document()->blockCount(); }

    std::unique_ptr<TTimingLogForm> form;
    std::vector<PrintedJob> jobs;
};

TEST_F(TimingLogFormTest, EmptyLogShowsPageOneOfOneWithBothPageButtonsOff)
{
    // This line must be gone once the second window is built, which is what the count of 0 checks.
    AddToLog(QStringLiteral("before the window"), true);
    TTimingLogForm second;
    // A new window starts with an empty log.
    EXPECT_EQ(TimingLogCount(), 0);
    second.show();
    EXPECT_EQ(second.PageLabel->text(), QStringLiteral("Page 1 of 1"));
    // With a single page there is nowhere to turn, so both buttons are off.
    EXPECT_FALSE(second.PrevPageButton->isEnabled());
    EXPECT_FALSE(second.NextPageButton->isEnabled());
    EXPECT_TRUE(second.Memo->toPlainText().isEmpty());
    EXPECT_TRUE(second.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(second.windowTitle(), QStringLiteral("Timing Log"));
    EXPECT_EQ(second.TODLabel->text(), TimeOfDayClickCaption);
}

TEST_F(TimingLogFormTest, ALineThatOpensANewPageWaitsUntilThatPageIsShown)
{
    // Exactly one full page; the next line is the first of page 2.
    AddLines(55);
    form->show();
    form->NewDisplayPage(1);
    EXPECT_EQ(MemoLines(), 55);
    // The 56th line leaves the view at 55 lines but raises the page total, which turns on the Next
    // button.
    AddLines(1);
    EXPECT_EQ(MemoLines(), 55);
    EXPECT_EQ(form->PageLabel->text(), QStringLiteral("Page 1 of 2"));
    EXPECT_TRUE(form->NextPageButton->isEnabled());
    EXPECT_FALSE(form->PrevPageButton->isEnabled());

    form->NextPageButton->click();
    EXPECT_EQ(form->CurrentPage(), 2);
    // Index 55 is the 56th line, the one held back until now.
    EXPECT_EQ(form->Memo->toPlainText(), TimingLogLines()[55]);
    AddLines(1);
    EXPECT_EQ(MemoLines(), 2);
    EXPECT_EQ(form->PageLabel->text(), QStringLiteral("Page 2 of 2"));
    EXPECT_TRUE(form->PrevPageButton->isEnabled());

    // Showing the window again turns to the last page; clearing to page 1.
    form->PrevPageButton->click();
    form->hide();
    form->show();
    EXPECT_EQ(form->CurrentPage(), 2);
    ClearLog();
    EXPECT_EQ(form->CurrentPage(), 1);
    EXPECT_TRUE(form->Memo->toPlainText().isEmpty());
    EXPECT_EQ(form->PageLabel->text(), QStringLiteral("Page 1 of 1"));
}

TEST_F(TimingLogFormTest, EachFullPagePrintsOnceWhenTheOptionIsOn)
{
    AddLines(60);
    EXPECT_TRUE(jobs.empty());
    ClearLog();
    // Switched on after the log is cleared, so the count to a full page starts from zero.
    Defaults().Options.AutoPrintLog = true;
    AddLines(54);
    EXPECT_TRUE(jobs.empty());
    // The page prints when its 55th line arrives, without waiting for the line that opens the next
    // page.
    AddLines(1);
    ASSERT_EQ(jobs.size(), 1u);
    AddLines(56);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].title, QStringLiteral("Alpine/Snowboard/Cross Country Page 1"));
    EXPECT_EQ(jobs[1].title, QStringLiteral("Alpine/Snowboard/Cross Country Page 2"));
    EXPECT_TRUE(
        jobs[1].lines[0].startsWith(QStringLiteral("Timing Log for Alpine/Snowboard/Cross Country Version 27.01 - ")));
    EXPECT_TRUE(jobs[1].lines[1].startsWith(QStringLiteral("Printed ")));
    EXPECT_TRUE(jobs[1].lines[1].endsWith(QStringLiteral(" - Page 2")));
    EXPECT_EQ(jobs[1].lines[3], TimingLogLines()[55]);
    EXPECT_EQ(jobs[1].lines[57], TimingLogLines()[109]);

    // Lines restored from a race file never print.
    ClearLog();
    jobs.clear();
    // Two full pages with the option still on, so it is the false flag that keeps them from
    // printing.
    AddLines(110, false);
    EXPECT_TRUE(jobs.empty());

    // Without a print path nothing prints and "&Print" is off.
    LogPrinting().PrintJob = nullptr;
    ClearLog();
    // A full page with the option on and no print hook must pass without a call to the empty hook.
    AddLines(55);
    form->show();
    EXPECT_FALSE(form->PrintButton->isEnabled());
}

TEST_F(TimingLogFormTest, PrintButtonPrintsTheChosenPagesPerCopy)
{
    // 120 lines make three pages of 55, 55 and 10.
    AddLines(120);
    // Asks for pages 2 to 3 in two copies without collation. The leading true makes the range
    // count; with false, as further down, the whole log prints although the range says 1 to 1.
    std::optional<LogPrintChoice> choice = LogPrintChoice{true, 2, 3, 2, false};
    int lastPageOffered = 0;
    // Captures choice by reference, so the later changes to it take effect without setting the
    // hook again.
    LogPrinting().ChoosePages = [&](int lastPage) {
        lastPageOffered = lastPage;
        return choice;
    };
    form->show();
    ASSERT_TRUE(form->PrintButton->isEnabled());
    form->PrintButton->click();
    EXPECT_EQ(lastPageOffered, 3);
    // Two pages times two copies. The titles show the order: a whole set of pages for one copy,
    // then the next.
    ASSERT_EQ(jobs.size(), 4u);
    QStringList titles;
    for (const PrintedJob& j : jobs)
        titles << j.title.right(1);
    EXPECT_EQ(titles, (QStringList{"2", "3", "2", "3"}));
    // Pages printed from the button carry the total as well, unlike the automatic ones.
    EXPECT_TRUE(jobs[1].lines[1].endsWith(QStringLiteral(" - Page 3 of 3")));
    // The last page's 10 lines, then empty lines to 55.
    EXPECT_EQ(jobs[1].lines[3 + 9], TimingLogLines()[119]);
    EXPECT_TRUE(jobs[1].lines[3 + 10].isEmpty());
    EXPECT_FALSE(form->PrintingPanel->isVisible());

    // Collation is asked about; No prints nothing.
    jobs.clear();
    choice = LogPrintChoice{false, 1, 1, 1, true};
    form->PrintButton->click();
    // No answer was queued, so the prompt counts as declined; the queued true further down lets
    // the three pages print.
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Collate not available here!\r\rContinue ?"));
    EXPECT_TRUE(jobs.empty());
    EXPECT_FALSE(form->PrintingPanel->isVisible());
    prompt.QueueAnswer(true);
    form->PrintButton->click();
    EXPECT_EQ(jobs.size(), 3u);

    // Cancelled dialog: nothing.
    jobs.clear();
    // An empty choice stands for a cancelled dialog.
    choice.reset();
    form->PrintButton->click();
    EXPECT_TRUE(jobs.empty());
}

TEST_F(TimingLogFormTest, FindShowsTheMatchingLines)
{
    // Looking for 7 must find "bib 7" and pass over "Bib 71", so the number is matched whole and
    // not as a prefix. The trailing space is missing from the text shown.
    AddToLog(QStringLiteral("10:00:01.0000 start assigned bib 7 "), true);
    AddToLog(QStringLiteral("10:00:02.0000 finish assigned Bib 71 "), true);
    std::optional<QString> answer = QStringLiteral("7");
    form->AskBib = [&] { return answer; };
    form->FindButton->click();
    answer = QStringLiteral("9");
    form->FindButton->click();
    answer.reset();
    form->FindButton->click();
    // Three searches give two messages, because the last one has no answer and ends without a
    // word.
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("information"));
    EXPECT_EQ(prompt.shown[0].text,
              QStringLiteral("Results of Find for bib 7\r\r\r10:00:01.0000 start assigned bib 7"));
    EXPECT_EQ(prompt.shown[1].text, QStringLiteral("9\rSorry, bib not found"));
}

TEST_F(TimingLogFormTest, ClickOnATimeOfDayCopiesIt)
{
    AddToLog(QStringLiteral("Bib 7 finish 10:11:12.345 run 1:02.34"), true);
    form->show();
    QTextCursor cursor = form->Memo->textCursor();
    // The cursor is put inside the time, not at its start, so the copy has to extend to both ends
    // of the word.
    cursor.setPosition(static_cast<int>(form->Memo->toPlainText().indexOf(QStringLiteral("11:12"))));
    form->Memo->setTextCursor(cursor);
    // A known text on the clipboard makes it plain whether a click replaced it.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    form->MemoMouseUp();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("10:11:12.345"));
    EXPECT_EQ(form->Memo->textCursor().selectedText(), QStringLiteral("10:11:12.345"));
    EXPECT_EQ(form->TODLabel->text(), TimeOfDayCopiedCaption(QStringLiteral("10:11:12.345")));
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 3000);
    // Called directly, so the test need not wait out the three seconds. It puts the caption back
    // and stops the timer, making it a single shot.
    form->Timer1Timer();
    EXPECT_EQ(form->TODLabel->text(), TimeOfDayClickCaption);
    EXPECT_FALSE(form->Timer1->isActive());

    // With a selection, or on a word with one colon, nothing is copied.
    form->MemoMouseUp();
    cursor = form->Memo->textCursor();
    // "1:02.34" is a run time with one colon, whereas a time of day has two. Moving the cursor
    // also drops the selection that stopped the click before.
    cursor.setPosition(static_cast<int>(form->Memo->toPlainText().indexOf(QStringLiteral("1:02"))));
    form->Memo->setTextCursor(cursor);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    form->MemoMouseUp();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(form->TODLabel->text(), TimeOfDayClickCaption);
}

TEST_F(TimingLogFormTest, OpenInNotepadWritesTheFileInTheDocumentsFolder)
{
    AddToLog(QStringLiteral("Bib 7 start"), true);
    QStringList opened;
    form->OpenFile = [&](const QString& path) { opened << path; };
    // No documents folder is known yet, so this click must end in the error and open nothing.
    form->NotepadButton->click();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Unable to determine 'My Documents' path"));
    EXPECT_TRUE(opened.isEmpty());

    // The documents folder of a home of our own.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    // A null value marks a variable that was not set, so that it is removed again afterwards and
    // not left behind empty.
    std::vector<std::pair<const char*, QByteArray>> saved;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"})
        saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
    // The config folder named next does not exist in the new home, so no user setting can redirect
    // the documents folder and it resolves to Documents below this home.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    // Looks the folder up again under the changed environment before the second click.
    GetMyDocumentsPath();
    form->NotepadButton->click();
    // Restored before the assertions below, since a failed one returns early and would leave later
    // tests with the temporary home.
    for (const auto& [name, value] : saved) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    const QDir docs(home.filePath(QStringLiteral("Documents")));

    const QString path = docs.filePath(QStringLiteral("HarrowmeadeTimingLog.txt"));
    EXPECT_EQ(opened, QStringList{path});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Four lines, each ended by CR LF, split at LF into four pieces that keep their CR, plus an
    // empty fifth.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QByteArray("Timing Log for Tindrel - Slalom\r"));
    EXPECT_TRUE(lines[1].startsWith("Created "));
    EXPECT_EQ(lines[2], QByteArray("\r"));
    EXPECT_EQ(lines[3], QByteArray("Bib 7 start\r"));
}

TEST_F(TimingLogFormTest, PrintedHeadReadsTheMainWindowAndAboutBox)
{
    // The two functions find their windows by object name among the program's widgets, so plain
    // widgets with the right names will do.
    QWidget main;
    main.setObjectName(QStringLiteral("MainForm"));
    main.setWindowTitle(QStringLiteral("Tindrel - Giant Slalom"));
    QWidget about;
    about.setObjectName(QStringLiteral("AboutBox"));
    auto* label = new QLabel(QStringLiteral("Version 27.01"), &about);
    (void)label;
    EXPECT_EQ(MainWindowCaptionText(), QStringLiteral("Tindrel - Giant Slalom"));
    EXPECT_EQ(AboutVersionText(), QStringLiteral("Version 27.01"));
}

// ------------------------------------------------------------------ the log port window

class LogSerialOutputFormTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // Replaces the opening of real ports: 9 fails as a port that cannot be opened, and other
        // numbers give a line that records what is sent.
        LogSerialPort().SetOpener([this](int port) -> std::unique_ptr<SerialLineOut> {
            if (port == 9)
                return nullptr;
            auto line = std::make_unique<RecordingSerialLine>();
            // The log port takes ownership of the line, so this pointer is good only while that
            // line stays open. Each successful opening replaces it.
            current = line.get();
            return line;
        });
        form = std::make_unique<TLogSerialOutputForm>();
        // A fixed list in place of the machine's own ports, including one that is taken and one
        // that fails in the tests.
        form->ComboBox1Items = {QStringLiteral("none"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("9")};
    }
    void TearDown() override
    {
        form.reset();
        GlobalsTest::TearDown();
    }

    // Picks an entry the way a user does. The signal is emitted by hand because setCurrentIndex
    // does not emit activated, and a text missing from the list fails here.
    void Choose(const QString& text)
    {
        const int index = FindPortListValue(form->ComboBox1, text);
        ASSERT_GE(index, 0) << text.toStdString();
        form->ComboBox1->setCurrentIndex(index);
        emit form->ComboBox1->activated(index);
    }

    std::unique_ptr<TLogSerialOutputForm> form;
    RecordingSerialLine* current = nullptr;
};

TEST_F(LogSerialOutputFormTest, ChoosingAPortOpensItAndTheLogGoesThere)
{
    // The port is opened before the window is shown, so the box has to take its value from the
    // open port.
    form->OpenLogSerialPort(4);
    form->show();
    EXPECT_EQ(PortListValue(form->ComboBox1), QStringLiteral("4"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Timing Log to Serial Port"));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Data will be sent at 9600 N81"));
    // Checks that the hook is set before the next line calls it.
    ASSERT_TRUE(LogSerialVideoView().LogSerialPortOpen);
    EXPECT_TRUE(LogSerialVideoView().LogSerialPortOpen());

    // The 1st timer holds port 1.
    SerialPortOwners().SetProvider(PortFunction::Timer1, [] { return 1; });
    // The refusal also closes port 4, which was open until now, and saves 0 as the port.
    Choose(QStringLiteral("1"));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Sorry, that serial port is already\rassigned to another function"));
    EXPECT_EQ(PeripheralSettings().SerialPortForLog, 0);
    // The box goes back to "none".
    EXPECT_EQ(PortListValue(form->ComboBox1), QStringLiteral("none"));
    EXPECT_FALSE(LogSerialPort().IsOpen());
    EXPECT_FALSE(LogSerialVideoView().LogSerialPortOpen());

    Choose(QStringLiteral("9"));
    EXPECT_EQ(prompt.shown.back().text, QStringLiteral("Serial Port 9 cannot be found"));

    Choose(QStringLiteral("4"));
    ASSERT_TRUE(LogSerialPort().IsOpen());
    AddToLog(QStringLiteral("Bib 7"), true);
    // Choosing 4 again opened a fresh line, so it holds just this entry, ended by CR LF.
    EXPECT_EQ(current->AllText(), QByteArray("Bib 7\r\n"));

    Choose(QStringLiteral("none"));
    EXPECT_FALSE(LogSerialPort().IsOpen());
    // Showing the window again refreshes the box, which must still say "none" after the port was
    // closed.
    form->hide();
    form->show();
    EXPECT_EQ(PortListValue(form->ComboBox1), QStringLiteral("none"));
}

TEST_F(LogSerialOutputFormTest, TypingIntoTheBoxChangesNothing)
{
    form->show();
    form->ComboBox1->setFocus();
    // 4 is an entry in the list and Down would normally move to the next one, so either key could
    // change the port if the box took it.
    QTest::keyClick(form->ComboBox1, Qt::Key_4);
    QTest::keyClick(form->ComboBox1, Qt::Key_Down);
    EXPECT_EQ(PortListValue(form->ComboBox1), QStringLiteral("none"));
    EXPECT_EQ(PeripheralSettings().SerialPortForLog, 0);
}

TEST_F(LogSerialOutputFormTest, VideoCheckBoxIsHiddenUntilACollegiateEventShowsIt)
{
    form->show();
    EXPECT_FALSE(form->USCSACheckBox->isVisible());
    EXPECT_EQ(form->USCSACheckBox->text(), QStringLiteral("Use for USCSA data output for video"));
    form->ShowUSCSACheckBox(true);
    EXPECT_TRUE(form->USCSACheckBox->isVisible());
    // A click on the box switches the global video output setting at once.
    form->USCSACheckBox->click();
    EXPECT_TRUE(USCSAVideoOutput());

    // Shown again, the window follows the half's "USCSA Event".
    form->hide();
    Race().CurrentSex = 1;
    CurrentHalf().NonComp.Header.USCSAEvent = true;
    // The event flag is read on each showing: set, it makes the box visible and ticked; cleared,
    // it hides the box again.
    form->show();
    EXPECT_TRUE(form->USCSACheckBox->isVisible());
    EXPECT_TRUE(form->USCSACheckBox->isChecked());
    form->hide();
    CurrentHalf().NonComp.Header.USCSAEvent = false;
    form->show();
    EXPECT_FALSE(form->USCSACheckBox->isVisible());
}

}  // namespace
