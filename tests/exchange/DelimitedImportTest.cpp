// The delimited import over files in a temporary data folder: splitting,
// the pick list, duplicates and their summaries, the uses that need care
// (names, DNQ runs, times of day, the third run), the slot rule, the check
// of the whole file before anything changes, and the settings files.
#include "exchange/DelimitedImport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "competitors/lists/USCSAList.h"
#include "core/CompetitorLists.h"
#include "core/Cp1252.h"
#include "core/RaceFileWriter.h"
#include "core/RaceStore.h"
#include "scoring/RunTimes.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/ScriptedPrompt.h"

namespace {

// Splits single lines under both delimiters. The expected fields show that empty fields at the end
// are dropped while a field holding one blank is kept, so "12,Smith," gives two fields and
// "12,Smith, ," gives three.
TEST(DelimitedImportSplit, FieldsAsTheLineReads)
{
    struct Case {
        const char* line;
        int delimiter;
        QStringList fields;
        // Set when the line ends inside quotes; the fields read so far are still returned.
        bool openQuote;
    };
    // Quotes may open or close inside a field, and the parts are joined: ab"c" gives abc. Under
    // the comma a quoted comma turns into a blank, but under the tab a quoted tab stays as it is.
    // A line of blanks alone gives no fields at all.
    const Case cases[] = {
        {"12,,Smith", 0, {"12", "", "Smith"}, false},
        {"12,Smith,", 0, {"12", "Smith"}, false},
        {"12,Smith, ,", 0, {"12", "Smith", " "}, false},
        {"SMITH, John,12", 0, {"SMITH", " John", "12"}, false},
        // A quoted field keeps its place; its comma becomes a blank.
        {"\"SMITH, John\",12", 0, {"SMITH  John", "12"}, false},
        {"1,\"say \"\"hi\"\"\",x", 0, {"1", "say \"hi\"", "x"}, false},
        {"1,ab\"c\",d", 0, {"1", "abc", "d"}, false},
        {"1,\"ab\"cd,e", 0, {"1", "abcd", "e"}, false},
        {"1,\"open, never closed", 0, {"1", "open  never closed"}, true},
        {"1\t\"a\tb, c\"\t3", 1, {"1", "a\tb, c", "3"}, false},
        {"1\tSMITH, John\t\t", 1, {"1", "SMITH, John"}, false},
        {"   ", 0, {}, false},
    };
    for (const Case& c : cases) {
        const ImportLineFields got = SplitImportFields(QString::fromUtf8(c.line), c.delimiter, MaxImportFields);
        EXPECT_EQ(got.Fields, c.fields) << c.line;
        EXPECT_EQ(got.OpenQuote, c.openQuote) << c.line;
    }
    QString wide;
    // Sixty numbers, each followed by a comma; the empty field after the last comma is dropped.
    for (int i = 0; i < 60; ++i)
        wide += QString::number(i) + QLatin1Char(',');
    // The split for the columns stops at 50 fields, while the split for the import returns the 60
    // that are there. Both ways of counting columns, from raw lines and from lines already split,
    // stop at 50 as well.
    EXPECT_EQ(SplitColumnsLine(wide, 0).size(), 50);
    EXPECT_EQ(SplitImportLine(wide, 0).size(), 60);
    const QStringList lines{wide, "1,2"};
    EXPECT_EQ(ImportColumnCount(lines, 0), 50);
    EXPECT_EQ(ImportColumnCount(QVector<QStringList>{SplitImportLine(wide, 0), {"1", "2"}}), 50);
}

// A first line whose last fields are empty still sets the width: only a
// line wider than it is refused.
TEST(DelimitedImportCheck, TheFirstLineCountsItsEmptyLastFields)
{
    // The first filled line is 4 wide, though two of its fields are empty. If they were dropped as
    // in the plain split, its width would be 2 and the full line after it would be reported too.
    for (int delimiter : {0, 1}) {
        const QString d = delimiter == 0 ? QStringLiteral(",") : QStringLiteral("\t");
        ImportFileLines file;
        // A blank line before them sets nothing.
        file.Lines = QStringList{QString(), QStringList{"1", "A", "", ""}.join(d),
                                 QStringList{"2", "B", "C", "D"}.join(d), QStringList{"3", "B", "C", "D", "E"}.join(d)};
        const QVector<ImportFileProblem> problems =
            CheckDelimitedImportLines(file, delimiter, {"Bib", "Team", "Notes", "Custom 1"});
        EXPECT_EQ(problems, (QVector<ImportFileProblem>{{4, 0, "5 fields, more than the 4 of the first line"}}))
            << delimiter;
    }
}

// The third-run names must appear only when asked for, and in one block, without moving the other
// names against each other.
TEST(DelimitedImportUses, PickListInOrderWithThirdRunAndJudges)
{
    const QStringList two = ImportUsePickList(false);
    const QStringList three = ImportUsePickList(true);
    EXPECT_EQ(two.front(), "--");
    // The nine names run from Third Run Result to Third Run Sys B Elapsed. They stand between the
    // last name of the second run and the first of the points.
    EXPECT_EQ(two.size() + 9, three.size());
    EXPECT_FALSE(two.contains("Third Run Result"));
    const qsizetype third = three.indexOf("Third Run Result");
    EXPECT_EQ(three[third - 1], "2nd Run Sys B Elapsed");
    EXPECT_EQ(three[third + 8], "Third Run Sys B Elapsed");
    EXPECT_EQ(three[third + 9], "NAT DH Points");
    const qsizetype judges = three.indexOf("HP/SS Finals, Run 1, Judge 1");
    EXPECT_EQ(three[judges - 1], "FIS XC Combined Points");
    // The judges close the list: 3 rounds of 3 runs with 6 judges each make 54 names.
    EXPECT_EQ(three.size() - judges, 54);
    EXPECT_EQ(three.back(), "HP/SS Quarter-Finals, Run 3, Judge 6");
    EXPECT_EQ(three.indexOf("Cross Reference 2") + 1, three.indexOf("1st Run Start TOD"));
}

// With a single blank the last name is the first word. A double blank marks where a last name of
// several words ends, as in VAN DER BERG. A name that has its comma, or is one word, comes back
// unchanged.
TEST(DelimitedImportUses, FullNameAndMicroseconds)
{
    EXPECT_EQ(ImportFullName("SMITH John"), "SMITH, John");
    EXPECT_EQ(ImportFullName("VAN DER BERG  Anna Lena"), "VAN DER BERG, Anna Lena");
    EXPECT_EQ(ImportFullName("SMITH  John"), "SMITH, John");
    EXPECT_EQ(ImportFullName("SMITH, John"), "SMITH, John");
    EXPECT_EQ(ImportFullName("SMITH"), "SMITH");
    // 1:02.50 is 62.5 seconds, given in microseconds. Text without a time gives 0, so a DNF can't
    // be told from rubbish by this value alone.
    EXPECT_EQ(ImportInteger("1:02.50"), 62500000);
    EXPECT_EQ(ImportInteger("DNF"), 0);
    EXPECT_EQ(ImportInteger("abc"), 0);
}

// Runs imports from files in a temporary data folder into one sex of the race, with a scripted
// prompt that answers the questions and keeps the texts shown. Tests set up competitors with Add,
// write the input with File, and pass a Choice that says what each column is for.
class DelimitedImportTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // The import works on the current sex, and Half() reads Sexes[1], so the two must agree.
        Race().CurrentSex = 1;
        Half().NonComp.Header.NumRuns = 2;
        SetPrompt(&prompt);
    }
    void TearDown() override
    {
        // The prompt is a member of this fixture, so the pointer to it must be taken back before
        // the fixture goes. The USCSA list outlives a test and is emptied so that its rows don't
        // reach the next one.
        SetPrompt(nullptr);
        USCSAList().clear();
        DataFolderTest::TearDown();
    }
    static SexType& Half() { return Race().Sexes[1]; }
    static CompetitorType& Comp(int i) { return Half().Comps[i]; }
    static CompetitorType& Add(const QString& bib, const QString& name)
    {
        // Competitors are counted from 1, so the count is raised first and then used as the index.
        CompetitorType& c = Comp(++Half().NumberComps);
        c.Bib = bib;
        c.Name = name;
        return c;
    }
    // The file is closed when this returns, so its bytes are on disk before the import reads them.
    // A second call with the same name replaces the first file.
    QString File(const QByteArray& bytes, const QString& name = QStringLiteral("in.csv"))
    {
        const QString path = QDir(dir.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Overwrite 0 keeps a duplicate as it is, 1 updates the columns that are imported, and 2
    // replaces the whole competitor. Method 0 finds duplicates by bib, 1 by NAT or FIS number.
    static DelimitedImportChoice Choice(QStringList uses, int overwrite = 0, int method = 0)
    {
        DelimitedImportChoice c;
        c.ColumnUse = std::move(uses);
        c.Overwrite = overwrite;
        c.OverwriteMethod = method;
        return c;
    }
    ScriptedPrompt prompt;
};

TEST_F(DelimitedImportTest, DuplicatesKeptUpdatedOrReplacedWithTheirSummaries)
{
    struct Case {
        int method;
        int overwrite;
        const char* summary;
        const char* name2;  // the duplicate's name afterwards
        const char* team2;
    };
    // The team is not among the imported columns, so it tells an update from a replacement: the
    // update keeps Old, the replacement leaves it empty. The first line of the file matches by bib
    // and by FIS number alike, so both methods must give the same results.
    const Case cases[] = {
        {0, 0, "1 competitor imported\r1 duplicate not imported", "OLD, Two", "Old"},
        {0, 1, "1 new competitor imported\r1 duplicate updated", "NEW, Two", "Old"},
        {0, 2, "1 new competitor imported\r1 duplicate replaced", "NEW, Two", ""},
        {1, 0, "1 competitor imported\r1 duplicate not imported", "OLD, Two", "Old"},
        {1, 1, "1 new competitor imported\r1 duplicate updated", "NEW, Two", "Old"},
        {1, 2, "1 new competitor imported\r1 duplicate replaced", "NEW, Two", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.method << "/" << c.overwrite);
        // The cases share one fixture, so the competitors and the texts of the case before are
        // cleared first.
        ClearSex(Half());
        prompt.shown.clear();
        CompetitorType& old = Add("2", "OLD, Two");
        old.Team = "Old";
        old.FISNumber = "F2";
        const QString path = File("2,NEW Two,F2\n9,NEW Nine,F9\n");
        ASSERT_TRUE(RunDelimitedImport(path, Choice({"Bib", "Full Name", "FIS Number"}, c.overwrite, c.method)));
        EXPECT_EQ(prompt.Texts("information"), QStringList{c.summary});
        EXPECT_EQ(Half().NumberComps, 2);
        EXPECT_EQ(Comp(1).Name, c.name2);
        EXPECT_EQ(Comp(1).Team, c.team2);
        EXPECT_EQ(Comp(1).Bib, "2");
        EXPECT_EQ(Comp(2).Bib, "9");
        EXPECT_EQ(Comp(2).Name, "NEW, Nine");
    }
    // Zero takes the plural, and the line about duplicates is there even when none were found.
    EXPECT_EQ(ImportSummary(0, 2, 0), "2 competitors imported\r0 duplicates not imported");
}

// The one line of the file matches two competitors, the first by NAT number and the second by FIS
// number. The FIS match must win although the NAT match comes first both in the race and in the
// columns.
TEST_F(DelimitedImportTest, NumberDuplicatePrefersTheFISMatchAndAMissingColumnAsks)
{
    Add("1", "NAT, Match").USSANumber = "N1";
    Add("2", "FIS, Match").FISNumber = "F1";
    const QString path = File("N1,F1,Updated\n");
    ASSERT_TRUE(RunDelimitedImport(path, Choice({"NAT Number", "FIS Number", "Team"}, 1, 1)));
    EXPECT_EQ(Comp(2).Team, "Updated");
    EXPECT_EQ(Comp(1).Team, "");

    // No number column: the question, and Cancel imports nothing.
    prompt.shown.clear();
    // Without a column to match by, the import asks before it goes on. No answer is queued here,
    // which counts as Cancel.
    EXPECT_FALSE(RunDelimitedImport(path, Choice({"Team"}, 1, 1)));
    EXPECT_EQ(prompt.Texts("infookcancel"), QStringList{ImportNoNumberColumnQuestion()});
    EXPECT_EQ(Half().NumberComps, 2);
    // No bib column, answered OK: every line is a new competitor without a bib.
    prompt.QueueAnswer(true);
    // By bib the same question arises when no column is the bib. Going on means that no line can
    // match, so the line is appended even though its team is already in the race.
    EXPECT_TRUE(RunDelimitedImport(path, Choice({"--", "--", "Team"})));
    EXPECT_EQ(Half().NumberComps, 3);
    EXPECT_EQ(Comp(3).Bib, "");
    EXPECT_EQ(Comp(3).Team, "Updated");
}

// The name is put together from two columns in whichever order they come. The second round updates
// the competitors the first one added, so a part joined to the old name instead of a fresh one
// would show.
TEST_F(DelimitedImportTest, FirstAndLastInEitherOrderAndAnUpdateDoesNotGrowTheName)
{
    // Both files are needed in each round, so they can't share the default name.
    const QString lastFirst = File("5,SMITH,John\n", "one.csv");
    const QString firstLast = File("6,Anna,JONES\n", "two.csv");
    for (int twice = 0; twice < 2; ++twice) {
        ASSERT_TRUE(RunDelimitedImport(lastFirst, Choice({"Bib", "Last", "First"}, 1)));
        ASSERT_TRUE(RunDelimitedImport(firstLast, Choice({"Bib", "First", "Last"}, 1)));
    }
    EXPECT_EQ(Half().NumberComps, 2);
    EXPECT_EQ(Comp(1).Name, "SMITH, John");
    EXPECT_EQ(Comp(2).Name, "JONES, Anna");
}

TEST_F(DelimitedImportTest, RunsDNQTimesOfDayAndTheThirdRun)
{
    CompetitorType& dnq = Add("1", "DNQ, One");
    // Status 5 in the second run is a DNQ. Both competitors who have it also get a second-run
    // result from the file, which must not replace it, hence the count of 2 in the message.
    dnq.Time[2].Status = 5;
    Add("2", "Two, Two").Time[2].Status = 5;
    const QString path = File(
        "1,61.23,55.00,0,0\n"
        "2,DNF,1:01.00,36000000000,0\n"
        "3,,,0,36000000000\n"
        "4,,,1000,2000\n");
    ASSERT_TRUE(RunDelimitedImport(
        path, Choice({"Bib", "First Run Result", "Second Run Result", "1st Run Start TOD", "1st Run Finish TOD"}, 1)));
    // The message about the DNQs comes before the summary of the import.
    EXPECT_EQ(prompt.Texts("information").front(), ImportDNQMessage(2));
    EXPECT_EQ(ImportDNQMessage(2).left(33), "2 2nd run DNQs not overwritten\r\rD");
    EXPECT_EQ(ImportDNQMessage(1).left(21), "1 2nd run DNQ not ove");
    EXPECT_EQ(Comp(1).Time[2].Status, 5);
    // A start of day with a finish of 0, or a start of 0, sets no status.
    EXPECT_EQ(Comp(2).Time[1].Status, 2);
    EXPECT_EQ(Comp(3).Time[1].Status, 0);
    EXPECT_EQ(Comp(4).Time[1].Status, 1);
    // The bare 2000 is stored as 20'000'000, ten thousand times the digits as written, so the
    // value is converted on its way in.
    EXPECT_EQ(Comp(4).Time[1].MicroFinish, 20000000);
    EXPECT_EQ(Comp(1).Time[1].Audit[1].isEmpty(), false);

    // Third-run columns outside a three-run slalom: refused, nothing changes.
    const SexType before = Half();
    prompt.shown.clear();
    EXPECT_FALSE(RunDelimitedImport(path, Choice({"Bib", "Third Run Result"})));
    EXPECT_EQ(prompt.Texts("error"), QStringList{ImportThirdRunRefusal()});
    EXPECT_TRUE(Half() == before);
    // The third run needs race type 2 and three runs together; with both set, the same file and
    // columns are accepted.
    Half().NonComp.Header.RaceType = 2;
    Half().NonComp.Header.NumRuns = 3;
    EXPECT_TRUE(RunDelimitedImport(path, Choice({"Bib", "Third Run Result"}, 1)));
    EXPECT_EQ(Comp(1).Time[3].Status, 1);
}

TEST_F(DelimitedImportTest, AppendsUpToTheForerunnerBlockAndKeepsWhatWasImported)
{
    for (int i = 1; i <= 497; ++i)
        Add(QString::number(i), "Racer");
    // Slot 500 is filled directly, without raising the count, so the racers still number 497 and
    // two free slots remain before it.
    Comp(500).Bib = "FA";
    const QString path = File("1001,A\n1002,B\n1003,C\n");
    // The first two lines fill slots 498 and 499 and the third finds no room. The import still
    // returns true and keeps the two, so the error text is the one sign that it stopped early.
    EXPECT_TRUE(RunDelimitedImport(path, Choice({"Bib", "Full Name"})));
    EXPECT_EQ(prompt.Texts("error"), QStringList{"Import not completed\r\rCan't have more than 499Competitors!"});
    EXPECT_EQ(Half().NumberComps, 499);
    EXPECT_EQ(Comp(499).Bib, "1002");
    EXPECT_EQ(Comp(500).Bib, "FA");
    EXPECT_EQ(ImportCapacityMessage(500), "Import not completed\r\rCan't have more than 500Competitors!");
}

TEST_F(DelimitedImportTest, ClassFromYearIsAskedBeforeAnyLineChanges)
{
    const QString path = File("1,1990\n2,1991\n");
    int asked = 0;
    // Runs while the question is open. A count of 0 at that moment shows that no line has been
    // imported yet, and asked shows that two lines with a year raise one question, not two.
    prompt.whileAsking = [&] {
        ++asked;
        EXPECT_EQ(Half().NumberComps, 0);
    };
    prompt.QueueAnswer(false);
    ASSERT_TRUE(RunDelimitedImport(path, Choice({"Bib", "Year of Birth"})));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(prompt.Texts("confirm"), QStringList{"Set Class from YOB?"});
    EXPECT_EQ(Comp(2).YearOfBirth, 1991);
}

TEST_F(DelimitedImportTest, UsesThatLookUpOrPick)
{
    // C77 is in the list and C99 is not, so one number can be looked up and the other can't.
    USCSAList().append(USCSACompType{"C77", "", "X, Y", "M", "School", "SCH", "", ""});
    const QString path = File("1,C77,lw 12- 1,f,Q,x,12.5\n2,C99,nope,x,,y,\n");
    ASSERT_TRUE(RunDelimitedImport(
        path, Choice({"Bib", "USCSA Number", "Para Class", "Sex (Masters or XC)", "Snowboard Heat", "Notes",
                      "HP/SS Semi-Finals, Run 2, Judge 3"})));
    EXPECT_EQ(Comp(1).USCSANumber, "C77");
    // A USCSA number that the list lacks is left out, and so is a para class that can't be read. A
    // readable one is put in its standard form: "lw 12- 1" becomes LW12-1.
    EXPECT_EQ(Comp(2).USCSANumber, "");
    EXPECT_EQ(Comp(1).ParaClass, "LW12-1");
    EXPECT_EQ(Comp(2).ParaClass, "");
    // The sex letter, then the heat's first character over it.
    EXPECT_EQ(Comp(1).MastersSex, QChar('Q'));
    // The x is no sex letter and the heat field is empty, so nothing is set.
    EXPECT_EQ(Comp(2).MastersSex, QChar());
    // The round, run and judge in the column's name become the three indexes, and 12.5 is stored
    // in hundredths.
    EXPECT_EQ(Comp(1).HalfPRound[2].Run[2].Score[3], 1250);
}

// One bad line among good ones: the question names it; No leaves the race
// exactly as it was, Yes imports the lines as they read.
TEST_F(DelimitedImportTest, MalformedLinesAreNamedBeforeAnythingChanges)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool utf8;
        const char* named;
    };
    // The fault is in the middle line each time, so lines before and after it are good. In the
    // encoding cases, E9 followed by a plain letter can't be UTF-8, while C3 89 is a valid UTF-8
    // pair and is reported when the file is read as Windows-1252.
    const Case cases[] = {
        {"a field too many", "1,A,1990,1.5,61.2\n2,B,1991,2.5,62.3,extra\n3,C,1992,3,63\n", false,
         "Line 2: 6 fields, more than the 5 of the first line"},
        {"an open quote", "1,A,1990,1.5,61.2\n2,\"B,1991,2.5,62.3\n3,C,1992,3,63\n", false,
         "Line 2: a quote is not closed"},
        {"a year", "1,A,1990,1.5,61.2\n2,B,19x5,2.5,62.3\n3,C,1992,3,63\n", false,
         "Line 2, column 3: \"19x5\" is not a whole number"},
        {"points", "1,A,1990,1.5,61.2\n2,B,1991,abc,62.3\n3,C,1992,3,63\n", false,
         "Line 2, column 4: \"abc\" is not a number"},
        {"a result", "1,A,1990,1.5,61.2\n2,B,1991,2.5,1:2x.3\n3,C,1992,3,63\n", false,
         "Line 2, column 5: \"1:2x.3\" is not a result"},
        {"Windows-1252 under UTF-8", "1,A,1990,1.5,61.2\n2,\xE9mile,1991,2.5,62.3\n3,C,1992,3,63\n", true,
         "Line 2: not UTF-8 text"},
        {"UTF-8 as Windows-1252", "1,A,1990,1.5,61.2\n2,\xC3\x89mile,1991,2.5,62.3\n3,C,1992,3,63\n", false,
         "Line 2: UTF-8 text in a Windows-1252 file"},
    };
    const QStringList uses{"Bib", "Full Name", "Year of Birth", "FIS SL Points", "First Run Result"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSex(Half());
        // Set again because ClearSex has just run; the result column below belongs to a two-run
        // race.
        Half().NonComp.Header.NumRuns = 2;
        Add("7", "HELD, Already").Team = "Kept";
        // The race as it would be saved, taken as a snapshot. After a No the lines must be the
        // same, which covers the fields that aren't checked one by one.
        const QStringList before = BuildRaceFileLines(Race(), true);
        prompt.shown.clear();
        prompt.QueueAnswer(false);
        DelimitedImportChoice choice = Choice(uses);
        choice.UTF8 = c.utf8;
        const QString path = File(c.bytes);
        EXPECT_FALSE(RunDelimitedImport(path, choice));
        // One question only: the No ends the import before the question about the class is
        // reached.
        ASSERT_EQ(prompt.Texts("confirm").size(), 1);
        EXPECT_TRUE(prompt.Texts("confirm").front().contains(QString::fromUtf8(c.named)))
            << prompt.Texts("confirm").front().toStdString();
        EXPECT_EQ(BuildRaceFileLines(Race(), true), before);

        prompt.shown.clear();
        // Two questions come now, and the answers are taken in this order: first the one about the
        // bad line, then the one about the class, which the year column raises.
        prompt.QueueAnswer(true);  // import anyway
        prompt.QueueAnswer(false);  // no class from the year
        EXPECT_TRUE(RunDelimitedImport(path, choice));
        // One competitor was there and three lines are added, the bad one included, so the lines
        // of the file land in slots 2 to 4.
        EXPECT_EQ(Half().NumberComps, 4);
        EXPECT_EQ(Comp(2).Bib, "1");
        EXPECT_EQ(Comp(4).Bib, "3");
        // Points are stored in hundredths, so the 3 in the file becomes 300.
        EXPECT_EQ(Comp(4).FisPoints[2], 300);
        EXPECT_EQ(Comp(2).Time[1].Status, 1);
    }
    // The bad fields read as the import always read them.
    EXPECT_EQ(Comp(3).YearOfBirth, 1991);
}

TEST_F(DelimitedImportTest, SkippedLinesAndAByteOrderMark)
{
    // The text is in two pieces because B is a hex digit: joined, the last escape would run on
    // into Bib.
    const QString path = File("\xEF\xBB\xBF"
                              "Bib,Name\r\n1,M\xC3\xBCller Hans\r\n");
    DelimitedImportChoice choice = Choice({"Bib", "Full Name"});
    choice.LinesToIgnore = 1;
    choice.UTF8 = true;
    ASSERT_TRUE(RunDelimitedImport(path, choice));
    EXPECT_EQ(Comp(1).Name, QStringLiteral("M\u00FCller, Hans"));
    // Read as UTF-8, the mark is expected and raises no question.
    EXPECT_TRUE(prompt.Texts("confirm").isEmpty());

    // The same file as Windows-1252: the mark names line 1 although skipped.
    prompt.QueueAnswer(false);
    choice.UTF8 = false;
    EXPECT_FALSE(RunDelimitedImport(path, choice));
    EXPECT_TRUE(prompt.Texts("confirm").front().contains("Line 1: the file is UTF-8"));
    // A file that can't be read also returns true, so success has to be judged by the error text
    // and not by the result.
    EXPECT_TRUE(RunDelimitedImport(dir.filePath("missing.csv"), choice));
    EXPECT_EQ(prompt.Texts("error").back(), ImportReadErrorMessage(dir.filePath("missing.csv")));
}

TEST_F(DelimitedImportTest, SettingsFilesRoundTripAndThePreset)
{
    EnsureImportSettingsFolder();
    QFile preset(ImportSettingsFolder() + "/DOS tmg format.TindrelImport");
    ASSERT_TRUE(preset.open(QIODevice::ReadOnly));
    const QByteArray presetBytes = preset.readAll();
    EXPECT_EQ(presetBytes,
              "<?xml version='1.0' ?>\r\n<ImportOptions>\r\n  <Delimiter>0</Delimiter>\r\n"
              "  <LinesToIgnore>0</LinesToIgnore>\r\n  <Overwrite>0</Overwrite>\r\n"
              "  <ColumnUse>Bib</ColumnUse>\r\n  <ColumnUse>Class</ColumnUse>\r\n  <ColumnUse>Team</ColumnUse>\r\n"
              "  <ColumnUse>Full Name</ColumnUse>\r\n  <ColumnUse>First Run Result</ColumnUse>\r\n"
              "  <ColumnUse>Second Run Result</ColumnUse>\r\n  <ColumnUse>--</ColumnUse>\r\n</ImportOptions>\r\n");
    const ImportType read = ReadImportSettings(presetBytes);
    EXPECT_EQ(read.ColumnUse.size(), 7);
    // The preset has no element for the encoding, and its absence reads as false.
    EXPECT_FALSE(read.UTF8);
    // Only a missing folder gets the preset.
    preset.close();
    ASSERT_TRUE(QFile::remove(preset.fileName()));
    EnsureImportSettingsFolder();
    EXPECT_FALSE(QFile::exists(preset.fileName()));

    ImportType options;
    options.Delimiter = 1;
    options.LinesToIgnore = 2;
    options.Overwrite = 2;
    options.OverwriteMethod = 1;
    options.UTF8 = true;
    // The accented letter checks the encoding of the settings file itself: it must be the single
    // byte E9 of Windows-1252, whatever the UTF8 option says about the files to import.
    options.ColumnUse = {"Bib", QStringLiteral("Caf\u00E9 use"), "--"};
    const QString first = dir.filePath("a.TindrelImport");
    const QString second = dir.filePath("b.TindrelImport");
    ASSERT_TRUE(WriteImportSettingsFile(first, options));
    QFile a(first);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    const QByteArray bytes = a.readAll();
    const ImportType back = ReadImportSettings(bytes);
    EXPECT_EQ(back.OverwriteMethod, 0);  // not part of the file
    // The method was 1 when written and comes back as 0, so it is put to 0 here before the rest is
    // compared.
    options.OverwriteMethod = 0;
    EXPECT_EQ(back, options);
    ASSERT_TRUE(WriteImportSettingsFile(second, back));
    QFile b(second);
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // Written again from what was read, the file must be the same byte for byte, so nothing is
    // lost or added on the way.
    EXPECT_EQ(b.readAll(), bytes);
    EXPECT_TRUE(bytes.contains("Caf\xE9 use"));

    // Lines before the opening element and after the closing one are not read.
    const ImportType partial = ReadImportSettings(
        "<Delimiter>1</Delimiter>\n<ImportOptions>\n <ColumnUse> Team </ColumnUse>\n<?x <Overwrite>2</Overwrite>\n"
        "</ImportOptions>\n<ColumnUse>Bib</ColumnUse>\n");
    // The delimiter stands before the opening element and the overwrite on a line with a question
    // mark, so both keep their defaults. Team loses its blanks, and the Bib after the closing
    // element is not added.
    EXPECT_EQ(partial.Delimiter, 0);
    EXPECT_EQ(partial.Overwrite, 0);
    EXPECT_EQ(partial.ColumnUse, QStringList{"Team"});
    // A folder that doesn't exist is reported by the return value and not by an exception.
    EXPECT_FALSE(WriteImportSettingsFile(dir.filePath("no/such/folder/x.TindrelImport"), options));
}

}  // namespace
