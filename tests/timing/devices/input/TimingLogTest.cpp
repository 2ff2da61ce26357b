/*
 * Follows a timing log line from AddToLog to the places it can end up: a page, a printout, a
 * search result, a text file, a serial port and the race file. Pages are worked out from the line
 * count at 55 lines each. The port tests replace the opener by one that hands out recording lines,
 * so the bytes sent can be compared. The race file tests build on that fixture, because loading a
 * log must restore its lines without sending them out again.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/RaceFileReader.h"
#include "core/RaceFileWriter.h"
#include "core/RaceLogs.h"
#include "core/Scrambler.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/TempConfigHome.h"
#include "timing/devices/input/PortOwnership.h"
#include "timing/devices/input/SerialLineOut.h"
#include "timing/devices/input/TimingLog.h"
#include "timing/devices/input/TimingLogPort.h"

namespace {

// Numbers the lines from the given start, so that after two other lines AddLines(56, 3) makes the
// number in the text equal to the position in the log.
void AddLines(int count, int from = 1)
{
    for (int i = from; i < from + count; ++i)
        AddToLog(QStringLiteral("line %1").arg(i), true);
}

// ------------------------------------------------------------------ pages

class TimingLogPagesTest : public GlobalsTest {};

TEST_F(TimingLogPagesTest, PagesOf55Lines)
{
    struct Case {
        int lines;
        int pages;
    };
    // An empty log still has one page. A full page does not open the next one: 55 lines are one
    // page, and the 56th begins page 2.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{55, 1}, Case{56, 2}, Case{110, 2}, Case{111, 3}}) {
        ClearLog();
        AddLines(c.lines);
        EXPECT_EQ(TimingLogCount(), c.lines);
        EXPECT_EQ(NumPagesInLog(), c.pages) << c.lines;
    }
    // 111 lines: page 2 holds 56..110, page 3 the one last line.
    EXPECT_EQ(TimingLogPageLines(2).size(), 55);
    EXPECT_EQ(TimingLogPageLines(2).front(), QStringLiteral("line 56"));
    EXPECT_EQ(TimingLogPageLines(2).back(), QStringLiteral("line 110"));
    EXPECT_EQ(TimingLogPageLines(3), QStringList{QStringLiteral("line 111")});
    // Page numbers outside 1 to 3 give no lines rather than an error.
    EXPECT_TRUE(TimingLogPageLines(0).isEmpty());
    EXPECT_TRUE(TimingLogPageLines(4).isEmpty());
    EXPECT_EQ(TimingLogPageLabel(1, 3), QStringLiteral("Page 1 of 3"));

    // The current page must go back to 1 with the clearing, or it would still point at page 3 of a
    // log that has only one.
    SetTimingLogCurrentPage(3);
    ClearLog();
    EXPECT_EQ(TimingLogCurrentPage(), 1);
    EXPECT_EQ(TimingLogCount(), 0);
}

TEST_F(TimingLogPagesTest, OnlyTheLineThatCompletesAPagePrintsIt)
{
    struct Case {
        int count;
        bool okToPrint;
        bool autoPrint;
        int page;
    };
    // The result is the page to print, or 0 for none. The count must be a multiple of 55 above
    // zero and both flags must be on: 110 gives 110 / 55 = 2, while 56 gives 0 because page 1 was
    // already complete one line earlier. A count of 0 divides evenly too but completes nothing.
    for (const Case c :
         {Case{54, true, true, 0}, Case{55, true, true, 1}, Case{56, true, true, 0}, Case{110, true, true, 2},
          Case{165, true, true, 3}, Case{55, false, true, 0}, Case{55, true, false, 0}, Case{0, true, true, 0}})
        EXPECT_EQ(AutoPrintPageFor(c.count, c.okToPrint, c.autoPrint), c.page) << c.count;
}

TEST_F(TimingLogPagesTest, PrintedPageAlwaysHas55LinesUnderItsHeader)
{
    // 58 lines fill page 1 and leave three for page 2.
    AddLines(58);
    TimingLogPrintHeader header{QStringLiteral("Version 27.01"), QStringLiteral("/home/u/Races/Slalom Day.Tindrel"),
                                QStringLiteral("1/2/26, 10:11:12")};
    const QStringList page = TimingLogPrintedPage(2, header, false);
    // Three header lines, 55 log lines and three footer lines make 61, so the log lines have the
    // indexes 3 to 57 and the footer 58 to 60.
    ASSERT_EQ(page.size(), 3 + 55 + 3);
    EXPECT_EQ(page[0],
              QStringLiteral("Timing Log for Alpine/Snowboard/Cross Country Version 27.01 - Slalom Day.Tindrel"));
    EXPECT_EQ(page[1], QStringLiteral("Printed 1/2/26, 10:11:12 - Page 2"));
    EXPECT_EQ(page[2], QString());
    EXPECT_EQ(page[3], QStringLiteral("line 56"));
    EXPECT_EQ(page[5], QStringLiteral("line 58"));
    // The 3 lines of the last page are followed by 52 empty ones.
    for (int i = 6; i < 3 + 55; ++i)
        EXPECT_TRUE(page[i].isEmpty()) << i;
    EXPECT_TRUE(page[58].isEmpty());
    EXPECT_TRUE(page[59].isEmpty());
    // The footer is two empty lines followed by one with text.
    EXPECT_FALSE(page[60].isEmpty());

    // The folder is cut off at backslashes as well as at slashes, so a path in Windows form also
    // leaves just the file name in the title.
    header.RaceFileName = QStringLiteral("C:\\Races\\Old.Tindrel");
    // With the last argument true the page number is followed by the total, here 2 for 58 lines.
    const QStringList withTotal = TimingLogPrintedPage(1, header, true);
    EXPECT_EQ(withTotal[0],
              QStringLiteral("Timing Log for Alpine/Snowboard/Cross Country Version 27.01 - Old.Tindrel"));
    EXPECT_EQ(withTotal[1], QStringLiteral("Printed 1/2/26, 10:11:12 - Page 1 of 2"));
    EXPECT_EQ(TimingLogPrintTitle(2), QStringLiteral("Alpine/Snowboard/Cross Country Page 2"));
    EXPECT_FALSE(TimingLogStamp(QDateTime(QDate(2026, 1, 2), QTime(10, 11, 12))).contains(QStringLiteral("CET")));
}

// ------------------------------------------------------------------ find and click

TEST(TimingLogFind, MatchesBibOrCapitalBibFollowedByABlank)
{
    // Only the first two lines match bib 7. The third has bib 71, the fourth has the word all in
    // capitals, and in the fifth the line ends right after the 7, so the blank that must follow is
    // absent. The first line also shows that a hit loses its outer blanks in the result.
    const QStringList lines = {
        QStringLiteral("  10:00:01.0000 Start assigned bib 7 run 1  "),
        QStringLiteral("10:00:02.0000 finish Bib 7 1:02.34"),
        QStringLiteral("10:00:03.0000 finish bib 71 1:03.00"),
        QStringLiteral("10:00:04.0000 finish BIB 7 1:04.00"),
        QStringLiteral("10:00:05.0000 DNF Bib 7"),
    };
    EXPECT_EQ(FindBibInLogText(lines, QStringLiteral("7")),
              QStringLiteral("Results of Find for bib 7\r\r\r10:00:01.0000 Start assigned bib 7 run 1"
                             "\r10:00:02.0000 finish Bib 7 1:02.34"));
    EXPECT_EQ(FindBibInLogText(lines, QStringLiteral("8")), QStringLiteral("8\rSorry, bib not found"));
    EXPECT_EQ(FindBibInLogText({}, QStringLiteral("7")), QStringLiteral("7\rSorry, bib not found"));
}

TEST(TimingLogClick, TakesOnlyAWordWithTwoColonsAndOnePoint)
{
    const QString text = QStringLiteral("Bib 7 10:11:12.345 start\nrun 1:02.34 and 10:11:12.3.4 end 09:00:00.1");
    struct Case {
        const char* at;  // the caret is put on the first character of this text
        // Added to the position of that text; an offset as long as the word puts the caret just
        // behind its last character.
        int offset;
        bool copies;
        const char* word;
    };
    // A caret at the front, inside or directly behind a word finds it: offset 12 is the end of
    // 10:11:12.345. The word 1:02.34 fails with one colon and 10:11:12.3.4 with two points. The
    // last time ends the text, so offset 10 also tries the caret position equal to the text size.
    for (const Case c : {Case{"10:11:12.345", 0, true, "10:11:12.345"}, Case{"10:11:12.345", 12, true, "10:11:12.345"},
                         Case{"1:02.34", 3, false, ""}, Case{"10:11:12.3.4", 4, false, ""},
                         Case{"09:00:00.1", 10, true, "09:00:00.1"}, Case{"Bib", 0, false, ""}}) {
        const int caret = static_cast<int>(text.indexOf(QString::fromLatin1(c.at))) + c.offset;
        int start = -1;
        int length = -1;
        EXPECT_EQ(TimeOfDayWordAt(text, caret, start, length), c.copies) << c.at;
        // start and length are compared only after a hit; for a refused word the test demands
        // nothing of them.
        if (c.copies) {
            EXPECT_EQ(text.mid(start, length), QString::fromLatin1(c.word));
        }
    }
    // A line break is no bound: the word runs on into the next line.
    int start = 0;
    int length = 0;
    EXPECT_FALSE(TimeOfDayWordAt(text, static_cast<int>(text.indexOf(QStringLiteral("start"))), start, length));
    // Caret positions run from 0 to the size of the text. One step outside on either side is
    // refused without reading the text there.
    EXPECT_FALSE(TimeOfDayWordAt(text, -1, start, length));
    EXPECT_FALSE(TimeOfDayWordAt(text, static_cast<int>(text.size()) + 1, start, length));
    EXPECT_EQ(TimeOfDayCopiedCaption(QStringLiteral("10:11:12.345")),
              QString(20, QLatin1Char(' ')) + QStringLiteral(" 10:11:12.345 Copied to ClipBoard"));
}

TEST(TimingLogFile, HeaderThenEveryLineInWindows1252WithCrLf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(TimingLogFileName);
    const QStringList lines = TimingLogFileLines(QStringLiteral("Tindrel - Slalom"), QStringLiteral("1/2/26, 10:11:12"),
                                                 {QStringLiteral("Bib 7 Müller"), QStringLiteral("Bib 8")});
    WriteTimingLogFile(path, lines);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The ü is the single byte FC in Windows-1252, where UTF-8 would need two. The escape ends
    // before the l, which is no hex digit. An empty line separates the two header lines from the
    // log, and the last line has its CR LF as well.
    EXPECT_EQ(f.readAll(), QByteArray("Timing Log for Tindrel - Slalom\r\nCreated 1/2/26, 10:11:12\r\n\r\n"
                                      "Bib 7 M\xfcller\r\nBib 8\r\n"));
    // A folder that does not exist is not created; the failure reaches the caller as an exception.
    EXPECT_THROW(WriteTimingLogFile(dir.filePath(QStringLiteral("no/such/folder/x.txt")), lines), EWriteError);
}

// ------------------------------------------------------------------ the log port

class TimingLogPortTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // Takes the place of opening a real port. Every attempt is noted, also the one for
        // missingPort, which gets nullptr as its answer.
        LogSerialPort().SetOpener([this](int port) -> std::unique_ptr<SerialLineOut> {
            opened.push_back(port);
            if (port == missingPort)
                return nullptr;
            auto line = std::make_unique<RecordingSerialLine>();
            // The line is handed over to the caller as a unique_ptr, so the plain pointer has to
            // be taken first and may be used only as long as the log port keeps the line.
            current = line.get();
            return line;
        });
    }

    std::vector<int> opened;
    int missingPort = 9;
    RecordingSerialLine* current = nullptr;
};

TEST_F(TimingLogPortTest, EveryNewLineGoesOutWithCrLfWhileMoreThan200BytesAreFree)
{
    LogSerialPort().OpenLogSerialPort(4);
    ASSERT_TRUE(LogSerialPort().IsOpen());
    EXPECT_EQ(PeripheralSettings().SerialPortForLog, 4);

    AddToLog(QStringLiteral("10:00:00.0000 Start assigned Bib 7 Müller"), true);
    // The limit is strict: with exactly 200 bytes free the line is dropped, with 201 it goes out.
    // A dropped line is not sent later, as the two writes below show.
    current->FreeSpace = 200;
    AddToLog(QStringLiteral("dropped for the port"), true);
    current->FreeSpace = 201;
    AddToLog(QStringLiteral("sent"), true);
    // The line reports itself closed without LogSerialPort() being told. IsOpen() and Line() must
    // notice that by themselves.
    current->Open = false;
    AddToLog(QStringLiteral("port closed"), true);

    ASSERT_EQ(current->Writes.size(), 2);
    EXPECT_EQ(current->Writes[0], QByteArray("10:00:00.0000 Start assigned Bib 7 M\xfcller\r\n"));
    EXPECT_EQ(current->Writes[1], QByteArray("sent\r\n"));
    // The log keeps every line.
    EXPECT_EQ(TimingLogCount(), 4);
    EXPECT_FALSE(LogSerialPort().IsOpen());
    EXPECT_EQ(LogSerialPort().Line(), nullptr);
}

TEST_F(TimingLogPortTest, ChoosingAPortAnotherFunctionHoldsIsRefused)
{
    // The ports as the other functions' choosers show them.
    PortOwnership& owners = SerialPortOwners();
    owners.SetProvider(PortFunction::Timer1, [] { return 3; });
    owners.SetProvider(PortFunction::Timer2, [] { return 5; });
    owners.SetProvider(PortFunction::Scoreboard, [] { return 6; });
    owners.SetProvider(PortFunction::CustomScoreboard, [] { return 7; });
    owners.SetProvider(PortFunction::Dak, [] { return 8; });
    // Port 4 belongs to none of the others, so it opens. It gives the loop below an open port that
    // a refused choice has to close.
    LogSerialPort().ChoosePort(QStringLiteral("4"));
    ASSERT_TRUE(LogSerialPort().IsOpen());

    for (const char* taken : {"3", "5", "6", "7", "8"}) {
        // Cleared in each round, so that the one message found belongs to this choice.
        prompt.shown.clear();
        LogSerialPort().ChoosePort(QString::fromLatin1(taken));
        ASSERT_EQ(prompt.shown.size(), 1u) << taken;
        EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("warning"));
        EXPECT_EQ(prompt.shown[0].text,
                  QStringLiteral("Sorry, that serial port is already\rassigned to another function"));
        // A refusal does not fall back to port 4: the setting goes to 0 and the port is closed.
        EXPECT_EQ(PeripheralSettings().SerialPortForLog, 0);
        EXPECT_FALSE(LogSerialPort().IsOpen());
    }
    // The opener was asked for port 4 alone, so the ownership check comes before any attempt to
    // open.
    EXPECT_EQ(opened, std::vector<int>{4});
}

TEST_F(TimingLogPortTest, AMissingPortIsReportedAndTheSettingStays)
{
    LogSerialPort().ChoosePort(QStringLiteral("9"));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Serial Port 9 cannot be found"));
    // Unlike a port that is taken, a port that cannot be found stays in the settings although
    // nothing is open.
    EXPECT_EQ(PeripheralSettings().SerialPortForLog, 9);
    EXPECT_FALSE(LogSerialPort().IsOpen());

    // "none" and any text that is not a number close the port.
    LogSerialPort().ChoosePort(QStringLiteral("2"));
    EXPECT_TRUE(LogSerialPort().IsOpen());
    // COM2 counts as no number although it contains one. The open port 2 is closed by the first of
    // the three texts; the other two must leave it closed.
    for (const char* none : {"none", "COM2", ""}) {
        LogSerialPort().ChoosePort(QString::fromLatin1(none));
        EXPECT_EQ(PeripheralSettings().SerialPortForLog, 0);
        EXPECT_FALSE(LogSerialPort().IsOpen());
    }
    EXPECT_EQ(opened, (std::vector<int>{9, 2}));
    // Without a port nothing is sent and nothing fails.
    SetErrorLoggingOn(true);
    AddToLog(QStringLiteral("no port"), true);
    EXPECT_EQ(ErrorCount(), 0);
}

// ------------------------------------------------------------------ the race file

class TimingLogRaceFileTest : public TimingLogPortTest {
protected:
    void SetUp() override
    {
        TimingLogPortTest::SetUp();
        ASSERT_TRUE(dir.isValid() && config.isValid());
        // Reset here and again in TearDown, so that no cached key passes from one test's temporary
        // config home to another's.
        ResetScramblerKeyCache();
    }
    void TearDown() override
    {
        ResetScramblerKeyCache();
        TimingLogPortTest::TearDown();
    }

    TempConfigHome config;
    QTemporaryDir dir;
};

TEST_F(TimingLogRaceFileTest, LinesComeBackPaddedOrCutTo80AndAreNotSentAgain)
{
    // 14 + 90 = 104 characters, so the race file keeps the first 80 and drops 24.
    const QString longLine = QStringLiteral("10:00:00.0000 ") + QString(90, QLatin1Char('x'));
    AddToLog(longLine, true);
    // Characters with a meaning in markup, which must come back from the file unchanged.
    AddToLog(QStringLiteral("Bib 7 <finish> & \"more\""), true);
    AddLines(56, 3);
    const QString file = dir.filePath(QStringLiteral("logs.Tindrel"));
    ASSERT_TRUE(SaveCurrentRace(file, true));

    // The port is opened after the log was filled and saved, so any write recorded up to the check
    // below could come only from loading.
    LogSerialPort().OpenLogSerialPort(4);
    ASSERT_TRUE(LogSerialPort().IsOpen());
    // Emptied before loading, so the 58 lines found afterwards can come only from the file.
    ClearLog();
    ASSERT_TRUE(LoadRaceFile(file));

    const QStringList& lines = TimingLogLines();
    ASSERT_EQ(lines.size(), 58);
    EXPECT_EQ(NumPagesInLog(), 2);
    EXPECT_EQ(lines[0], longLine.left(80));
    EXPECT_EQ(lines[1], QStringLiteral("Bib 7 <finish> & \"more\"").leftJustified(80, QLatin1Char(' ')));
    EXPECT_EQ(lines[57], QStringLiteral("line 58").leftJustified(80, QLatin1Char(' ')));
    for (const QString& line : lines)
        EXPECT_EQ(line.size(), 80);
    // The old log went out when it was written; loading does not send it again.
    EXPECT_TRUE(current->Writes.isEmpty());
    AddToLog(QStringLiteral("new impulse"), true);
    EXPECT_EQ(current->AllText(), QByteArray("new impulse\r\n"));

    // Saved again, the padded lines stay as they are.
    const QStringList before = TimingLogLines();
    const QString again = dir.filePath(QStringLiteral("again.Tindrel"));
    ASSERT_TRUE(SaveCurrentRace(again, true));
    ASSERT_TRUE(LoadRaceFile(again));
    EXPECT_EQ(TimingLogLines().mid(0, 58), before.mid(0, 58));
    EXPECT_EQ(TimingLogLines()[58], QStringLiteral("new impulse").leftJustified(80, QLatin1Char(' ')));
}

}  // namespace
