// Printing, saving and attaching the preview; the time behind the winner;
// the wording tables.

#include <QFile>
#include <QTemporaryDir>

#include "core/Defaults.h"
#include "core/RaceStore.h"
#include "reports/ReportWording.h"
#include "scoring/LiveResultQueue.h"
#include "scoring/TimeBehind.h"
#include "tests/reports/ReportFixture.h"

namespace {
class EngineTest : public ReportTest {};

// Three pages, each closed by its own marker. The "$LeftOff" stands in the middle of page two, so
// one page shows both margins and the page after it shows whether the change lasts.
QStringList ThreePages()
{
    return {"a1", "a2", PageMarker, "b1", "$LeftOff", "b2", PageMarker, "c1", PageMarker};
}
}  // namespace

TEST_F(EngineTest, PrintJobsFollowMarkersRangeAndLeftMargin)
{
    // SplitPrintJobs both reads and updates this flag: true indents by 8 blanks, and after
    // "$LeftOff" it is false and the indent is 2. It must be true here for page one to start at 8.
    bool left = true;
    QList<PrintJob> jobs = SplitPrintJobs(ThreePages(), PrintRange(), false, false, left);
    ASSERT_EQ(jobs.size(), 3);
    // Five empty lines form the top margin. The marker ends the job and is not among its lines.
    EXPECT_EQ(jobs[0].Lines, QStringList({"", "", "", "", "", sp(8) + "a1", sp(8) + "a2"}));
    EXPECT_EQ(jobs[0].Title, "Alpine/Snowboard/Cross Country Page 1");
    EXPECT_EQ(jobs[0].PointSize, 10);
    EXPECT_EQ(jobs[1].Lines, QStringList({"", "", "", "", "", sp(8) + "b1", sp(2) + "b2"}));
    EXPECT_EQ(jobs[2].Lines, QStringList({"", "", "", "", "", sp(2) + "c1"}));
    EXPECT_FALSE(left) << "$LeftOff carries into the next print";

    // The call above left the flag false, so it is set again before the next split.
    left = true;
    jobs = SplitPrintJobs(ThreePages(), PrintRange{false, 2, 3}, false, false, left);
    ASSERT_EQ(jobs.size(), 2);
    // A job keeps its page number in the whole preview; a range of 2 to 3 does not count from 1
    // again.
    EXPECT_EQ(jobs[0].PageNumber, 2);
    EXPECT_EQ(jobs[1].PageNumber, 3);

    // Lines after the last marker form one more page; an empty preview none.
    EXPECT_EQ(SplitPrintJobs({"x", PageMarker, "y"}, PrintRange(), false, false, left).size(), 2);
    EXPECT_TRUE(SplitPrintJobs({}, PrintRange(), false, false, left).isEmpty());
    // Markers with no lines between them make no blank pages.
    EXPECT_TRUE(SplitPrintJobs({PageMarker, PageMarker}, PrintRange(), false, false, left).isEmpty());

    // Seed cards: no top margin, one blank, bold 22 pt for big labels.
    jobs = SplitPrintJobs({"$LeftOff", "card"}, PrintRange(), true, true, left);
    ASSERT_EQ(jobs.size(), 1);
    // In this mode "$LeftOff" is ordinary text and is printed, where the report mode takes it as a
    // command.
    EXPECT_EQ(jobs[0].Lines, QStringList({" $LeftOff", " card"}));
    EXPECT_EQ(jobs[0].PointSize, 22);
    EXPECT_TRUE(jobs[0].Bold);
}

TEST_F(EngineTest, WordFileEscapesAndDropsLateBreaks)
{
    // The first marker becomes \page; the second, with only two lines after it, disappears without
    // leaving an empty paragraph. Braces and backslashes get a backslash so that RTF does not read
    // them as its own syntax.
    const QByteArray rtf = ReportRtfBytes({"a{b}\\c", "x", PageMarker, "1", "2", "3", "4", PageMarker, "5", "É"});
    const QByteArray expected =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 "
        "Symbol;}{\\f2\\fmodern Courier New;}}\r\n"
        "{\\colortbl\\red0\\green0\\blue0;}\r\n"
        "\\deflang1033\\pard\\plain\\f2\\fs16a\\{b\\}\\\\c\r\n"
        "\\par x\r\n"
        "\\page \r\n"
        "\\par 1\r\n\\par 2\r\n\\par 3\r\n\\par 4\r\n"
        "\\par 5\r\n\\par \xC9\r\n"
        "\\par }\r\n";
    EXPECT_EQ(rtf, expected);
    // Characters outside the code page get a best fit, else "?".
    EXPECT_EQ(ReportTextBytes({QStringLiteral("Łódź ✓")}), QByteArray("L\xF3" "dz ?\r\n"));
}

TEST_F(EngineTest, SaveKeepsExtensionRules)
{
    QTemporaryDir dir;
    engine.SetLines({"one", PageMarker});
    EXPECT_EQ(engine.SaveToFile(dir.filePath("Results"), 1), PrintReport::SaveOutcome::Saved);
    QFile f(dir.filePath("Results.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A text file keeps the marker as a line of its own, and the last line also ends in CR LF.
    EXPECT_EQ(f.readAll(), "one\r\n" + PageMarker.toLatin1() + "\r\n");

    prompt.QueueAnswer(true);  // Retry
    EXPECT_EQ(engine.SaveToFile(dir.filePath("Results.doc"), 1), PrintReport::SaveOutcome::Retry);
    EXPECT_EQ(prompt.shown.back().kind, "retrycancel");
    EXPECT_EQ(prompt.shown.back().text,
              dir.filePath("Results.doc") + "\r\rInvalid extension for type of file selected");
    // The refused save must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("Results.doc")));

    // An existing file is kept when the user says No.
    EXPECT_EQ(engine.SaveToFile(dir.filePath("Results.txt"), 1), PrintReport::SaveOutcome::NotSaved);
    EXPECT_TRUE(prompt.shown.back().text.endsWith(" already exists\r\rDo you want to overwrite this file ?"));
    // The extension is matched without regard to case. No overwrite question comes up, since the
    // refused save above created nothing.
    EXPECT_EQ(engine.SaveToFile(dir.filePath("Results.DOC"), 2), PrintReport::SaveOutcome::Saved);
}

TEST_F(EngineTest, AttachCleansTheNameAndQueuesTheJoinedText)
{
    EXPECT_EQ(CleanReportName("Slalom Run #1!"), "Slalom Run 1");
    // The 26 letters are cut to the first 20.
    EXPECT_EQ(CleanReportName("abcdefghijklmnopqrstuvwxyz"), "abcdefghijklmnopqrst");
    engine.SetLines({"L1", PageMarker, "L2"});
    prompt.QueueInput(QStringLiteral("Slalom Run #1!"));
    engine.AttachReport();
    ASSERT_EQ(LiveResultQueueCount(), 2);
    const RTQueueType& q = LiveResultQueue()[1];
    EXPECT_EQ(q.RTTask, QLatin1Char('R'));
    EXPECT_EQ(q.RTWho, 9);
    EXPECT_EQ(q.RTReport.RTName, "Slalom Run 1");
    // "^^^" follows each line, the last one included, and the page marker travels as "*PB*" like
    // any other line.
    EXPECT_EQ(q.RTReport.RTLine, "L1^^^*PB*^^^L2^^^");

    // Cleaning removes all three characters, so the name ends up empty and the report is dropped
    // with a message.
    prompt.QueueInput(QStringLiteral("#!?"));
    engine.AttachReport();
    EXPECT_EQ(LiveResultQueueCount(), 2) << "nothing queued";
    EXPECT_EQ(prompt.shown.back().text, "File Name is empty! (perhaps due to removing invalid characters)");
}

TEST_F(EngineTest, DifferenceFromWinnerSignedAndUnsigned)
{
    // Competitors 1 and 3 tie at 61.000 and 2 is 1340 ms behind, hence 1.34. Without a sign the
    // leaders get an empty text, with one "0.00"; 4 has a status in place of a time and 0 is no
    // competitor, so both stay empty.
    SetRunMs(Person("1", "A", "CAN"), 1, 61000);
    SetRunMs(Person("2", "B", "CAN"), 1, 62340);
    SetRunMs(Person("3", "C", "CAN"), 1, 61000);
    Person("4", "D", "CAN").Time[1].Status = 2;
    struct Case {
        int who;
        QString unsignedText, signedText;
    } cases[] = {{1, "", "0.00"}, {2, "1.34", "+1.34"}, {3, "", "0.00"}, {4, "", ""}, {0, "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(DifferenceFromWinnerString(c.who, 1, 1, false), c.unsignedText) << c.who;
        EXPECT_EQ(DifferenceFromWinnerString(c.who, 1, 1, true), c.signedText) << c.who;
    }
    // Against the best of the others, a winner is ahead.
    SetRunMs(Comp(3), 1, 61500);
    // Competitor 3 was moved to 61.500 because the tie would have hidden the lead: 61.000 less
    // 61.500, the best of the others, is -0.50.
    EXPECT_EQ(DifferenceFromWinnerString(1, 1, 1, true), "-0.50");
}

TEST_F(EngineTest, WordingByLanguageAndMode)
{
    // Matching is on the whole text, trailing blanks included: "SURNAME+NAME" is translated only
    // with its two blanks, and "GIANT" alone is not found though "GIANT SLALOM" is. Text that is
    // not found comes back unchanged.
    struct Case {
        int language;
        bool graphic;
        QString in, out;
    } cases[] = {
        {0, false, "DOWNHILL", "DOWNHILL"},
        {1, false, "WOMEN", "FÉMININ"},
        {1, false, "LADIES", "FÉMININ"},
        {1, false, "MEN", "MASCULIN"},
        {1, false, "SURNAME+NAME  ", "NOM et PRÉNOM "},
        {1, false, "SURNAME+NAME", "SURNAME+NAME"},
        {1, false, "Run 1", "Run 1"},
        {1, true, "Run 1", "Manche 1"},
        {1, true, "FINISH", "ARRIVÉE"},
        {1, false, "DID NOT START 1st RUN", "ABSENTS (DNS) MANCHE 1"},
        {1, true, "DID NOT START 1st RUN", "ABSENCES (DNS) MANCHE 1"},
        {1, false, "ALPINE COMBINED", "SUPERCOMBINÉ"},
        {1, true, "GIANT SLALOM", "SLALOM GÉANT"},
        {1, true, "ALPINE COMBINED", "COMBINÉ ALPIN"},
        {1, true, "2 RUN DOWNHILL", "DH - 2 MANCHES"},
        {1, true, "1 RUN GIANT SLALOM", "SL GÉANT - 1 MANCHE"},
        {1, true, "1", "1"},
        {1, true, "2", "2"},
        {1, true, "GIANT", "GIANT"},
    };
    for (const Case& c : cases) {
        Defaults().ReportLanguage = c.language;
        // The scope lasts for one pass of the loop, so no case inherits the switch of the one
        // before.
        DoingGraphicsReportScope scope(c.graphic);
        EXPECT_EQ(Language(c.in), c.out) << c.in.toStdString() << " graphic " << c.graphic;
    }
    EXPECT_FALSE(DoingGraphicsReport()) << "the scope puts the switch back";
    // A three-run slalom's text report tries the graphic table first.
    Defaults().ReportLanguage = 1;
    // The graphic switch is off here, yet "Run 1" is translated, unlike in the text case of the
    // table above; these two header fields make the difference.
    H().NumRuns = 3;
    H().RaceType = 2;
    EXPECT_EQ(Language("Run 1"), "Manche 1");
}
