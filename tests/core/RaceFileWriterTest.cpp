/*
 * Tests how a race in memory becomes the saved file or the bar-separated pipe text, and how a save
 * behaves when it is refused or fails. A filled RaceType goes through SaveRaceFile or the single
 * write functions, and the result is compared with a golden file, a reread race, exact strings, or
 * the race's lines encoded one by one. The logs, the reading and saving flags and the race that
 * the reader fills are global, so tests set or clear them before they depend on them. Message
 * boxes are not shown but collected in prompt.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "core/CoreHooks.h"
#include "core/Cp1252.h"
#include "core/DelphiDateTime.h"
#include "core/ErrorLog.h"
#include "core/RaceFileReader.h"
#include "core/RaceFileSafety.h"
#include "core/RaceFileState.h"
#include "core/RaceFileWriter.h"
#include "core/RaceKinds.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "core/Scrambler.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/RecordFiller.h"
#include "tests/support/TempConfigHome.h"

namespace {

// The breaks in the box text are bare carriage returns, and the comparisons below are exact.
const QString BoxTail = QStringLiteral("\r\rYour race is still in memory. Use Save As to save elsewhere.");

QString BoxText(const QString& fileName, const QString& message)
{
    return QStringLiteral("Unable to save race file:\r\r") + fileName + QStringLiteral("\r\r") + message + BoxTail;
}

// A file that cannot be opened gives the same empty array as an empty file, so the golden test
// checks for emptiness separately.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The trimmed lines, for finding an element whatever its indentation.
QStringList Trimmed(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines)
        out << l.trimmed();
    return out;
}

// The key cache is cleared on both sides of a test: before, so that a key read under other
// settings is not used, and after, so that the key of the temporary settings does not reach a
// later test. The temporary settings are a member and so are in place before SetUp runs.
class RaceFileWriterTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // The scrambler key comes from the settings; keep the user's out.
        ASSERT_TRUE(config.isValid());
        ResetScramblerKeyCache();
        race = std::make_unique<RaceType>();
    }
    void TearDown() override
    {
        ResetScramblerKeyCache();
        GlobalsTest::TearDown();
    }

    TempConfigHome config;
    std::unique_ptr<RaceType> race;
};

// The small race of the golden file: two competitors and one hidden in the
// men's half, an almost empty women's half, both logs.
void FillGoldenRace(RaceType& race)
{
    // Half 1 is the men's and half 2 the women's, and the arrays are filled from index 1. The
    // women's half is current although the racers are in the men's.
    race.CurrentSex = 2;
    SexType& men = race.Sexes[1];
    HeaderDataType& h = men.NonComp.Header;
    h.Country = QStringLiteral("USA");
    h.GoverningBody = QStringLiteral("A&B<C");
    h.ClubName = QStringLiteral("O'Neil Ski Club");
    h.RaceName = QStringLiteral("The \"Cup\" > all");
    // This value and the next two exercise the encoding: é and the euro sign exist in code page
    // 1252, ł has only a best fit, and the CJK character has none.
    h.RaceLocation = QStringLiteral("Caf\u00e9 \u20ac");
    h.Weather = QStringLiteral("S\u0142onecznie");
    h.Snow = QStringLiteral("\u4e2d");
    // Minus one counts as not set and is left out of the file, whereas the temperature of -5 is
    // written; the test of numbers and dates shows both.
    h.STData.STNumSTs = -1;
    h.STData.STLength[1] = 1500;
    h.STData.STDescription[2] = QStringLiteral("Trap 2");
    h.STData.STMinSpeed[1] = 20;
    h.STData.STMaxSpeed[3] = 140;
    // The fraction is a time of day, 18:00, and is dropped: the file gets 45000.
    h.RaceDate = 45000.75;
    h.RaceType = 3;
    h.RaceLevel = QLatin1Char('U');
    h.StartTemp = -5;
    h.NumRuns = 2;
    h.ScoredRace = true;
    h.HalfPJudge[2].Name = QStringLiteral("JUDGE, Two");
    h.HalfPJudgeFunction[2] = QStringLiteral("Amplitude");
    h.GraphicName[2] = QStringLiteral("logo.png");
    h.GraphicChecked[2] = true;
    // Only as many officials as this count are written, so the role in the third entry must not
    // reach the file.
    h.NumACAOfficials = 2;
    h.ACAOfficial[1] = {QStringLiteral("Jury"), QStringLiteral("Doe"), QStringLiteral("Jo"), QStringLiteral("CAN"),
                        QStringLiteral("A1")};
    h.ACAOfficial[2].Role = QStringLiteral("Timing");
    h.ACAOfficial[3].Role = QStringLiteral("NotCounted");

    OfficialsDataType& o = men.NonComp.Officials;
    o.TD = {QStringLiteral("TECH, Del"), QStringLiteral("T"), QStringLiteral("E123")};
    o.TDFISNumber = QStringLiteral("FIS9");
    o.CrsSetter[2].USSANum = QStringLiteral("S2");
    o.PacketAssemblerPhone = QStringLiteral("555-0100");

    RunDataType& run1 = men.NonComp.RunData[1];
    run1.Forunner[1].Name = QStringLiteral("FORE, Runner");
    run1.ForunnerTimes[1].Status = 1;
    // Ten o'clock as microseconds of the day: 36,000 seconds. The finish is 65,430,000 later, a
    // run of 65.43 seconds.
    run1.ForunnerTimes[1].MicroStart = 36000000000;
    run1.ForunnerTimes[1].MicroFinish = 36065430000;
    run1.StartTime = 0.5;
    run1.NumGates = 45;
    run1.IntervalMinTime[2] = 1000;
    run1.RefereeNote = QStringLiteral("Fog");
    // 3/256 of a day is exactly 1012.5 seconds: halves go to the even 1012.
    men.NonComp.RunData[2].StartTime = 3.0 / 256.0;

    FFactorsDataType& f = men.NonComp.FFactors;
    f.FNumber[3] = 730;
    f.CategoryAdder[1] = 50;
    f.SeedListUsed[1] = QStringLiteral("NATM.txt");
    f.SeedListUsed[2] = QStringLiteral("none");
    f.ParaListUsed = QStringLiteral("none");
    f.XCFNumber[3] = 1200;

    RTDataType& rt = men.NonComp.RTData;
    rt.RTCountry = QStringLiteral("USA");
    rt.RTPassword = QStringLiteral("abcd");
    rt.RTSex = QStringLiteral("M");
    // Rounding this date would give 45002 and truncating it 45001, so the fraction tells the two
    // apart in the output.
    rt.RTDate = 45001.9;
    rt.RTTime = 0.75;
    rt.RTRaceID = 77;
    rt.RTRaceKey = QStringLiteral("0123456789abcdef0123456789abcdef");
    rt.RTDontSend = true;

    men.NonComp.FISLiveData.FISLiveSending = true;
    men.NonComp.FISLiveData.FISLiveWhoRegistered = 1;
    men.NonComp.FISLiveData.FISLivePassword = QStringLiteral("s3cret");

    men.NonComp.Notes.CurrentPage = 1;
    men.NonComp.Notes.Page[1] = QStringLiteral("line one\r\nline two");
    men.NonComp.Notes.Page[3] = QStringLiteral("a\rb\nc|d");

    men.NonComp.EETData[1].GoodComp[1] = QStringLiteral("3");  // no EETComp: left out
    // This entry names a competitor and is therefore written. GoodComp is set at places 1 and 10
    // with a gap between them.
    EETDataType& eet = men.NonComp.EETData[4];
    eet.NumEETs = 1;
    eet.EETrun = 2;
    eet.GoodComp[1] = QStringLiteral("5");
    eet.GoodComp[10] = QStringLiteral("8");
    eet.EETComp[1] = QStringLiteral("12");

    men.NumberComps = 2;
    CompetitorType& c1 = men.Comps[1];
    c1.Bib = QStringLiteral("7");
    // This amount is written as the word Comp. The second racer's 2147483646 is an ordinary amount
    // and stays a number.
    c1.AmountPaid = AmountPaidComp;
    c1.Notes = QStringLiteral("x\r\ny");
    c1.MastersSex = QLatin1Char('F');
    c1.Time[1].Status = 1;
    c1.Time[1].MicroStart = 36000000000;
    c1.Time[1].MicroFinish = 36061234000;
    c1.Time[1].MicroInterval[1] = 36030000000;
    c1.Time[1].MicroEndOfSpeed[2] = 36040000000;
    c1.Time[1].Alt1Elapsed = 61230000;
    // Padded and blank-only texts, here and in Custom, fix what the file does with surrounding
    // spaces.
    c1.Time[1].Audit[1] = QStringLiteral("  Finish 1:01.23 ");
    c1.Time[1].Audit[2] = QStringLiteral("   ");
    c1.Time[1].Audit[3] = QStringLiteral("Start");
    c1.HalfPRound[2].Run[1].Score[3] = 85;
    c1.BXRound[1].Heat = 2;
    c1.BXRound[1].Rank = 1;
    c1.Custom[1] = QStringLiteral("  ");
    c1.Custom[2] = QStringLiteral(" c2 ");
    c1.XRef[1] = QStringLiteral("A<B");
    // The id is written in pipe mode only, so the golden file does not contain it.
    c1.CompID = 41;

    CompetitorType& c2 = men.Comps[2];
    c2.Bib = QStringLiteral("12");
    c2.Name = QStringLiteral("SMITH, Jane");
    c2.AmountPaid = 2147483646;
    c2.UssaPoints[3] = 1234;
    c2.YearOfBirth = 2001;
    c2.Time[1].Status = 4;
    c2.Time[1].GateNumber = 17;
    c2.Time[1].DSQRule = QStringLiteral("614.2");

    // Hidden racers have their own array and their own count; the file writes them as further Comp
    // elements marked Hidden.
    men.NumberHidden = 1;
    men.HiddenComps[1].Bib = QStringLiteral("99");
    men.HiddenComps[1].Name = QStringLiteral("GONE, Gary");

    race.Sexes[2].NonComp.Header.Country = QStringLiteral("CAN");

    // The logs are not part of the race object, so lines left from earlier use have to go before
    // these are added.
    ClearTimingLog();
    // The letters come after the eightieth character, where a log line is cut.
    AddToTimingLog(QStringLiteral("12345678901234567890123456789012345678901234567890123456789012345678901234567890"
                                  "ABCDEFGHIJKLMNO"),
                   false);
    AddToTimingLog(QStringLiteral("Bib 7 <ok>"), false);
    ClearKeyPadLog();
    KeyPadLog().Rows[1] = {QStringLiteral(" 10:00:01 "), QStringLiteral("1"),  QStringLiteral("   J1"),
                           QStringLiteral("7"),          QStringLiteral("85"), QString()};
    // Row 1 is there after the clear and is filled in place; further rows are appended.
    KeyPadLog().Rows.push_back({QStringLiteral("10:00:05"), QStringLiteral("2"), QStringLiteral("Head"),
                                QStringLiteral("12"), QStringLiteral("70"), QStringLiteral("late")});
    KeyPadLog().PosInGrid = 1;
    SetUSCSAVideoOutput(true);
}

}  // namespace

// ---------------------------------------------------------------- the whole file

TEST_F(RaceFileWriterTest, SmallRaceMatchesTheGoldenFileByteForByte)
{
    FillGoldenRace(*race);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("small.Tindrel"));
    // The last argument asks for the logs to be written as well.
    ASSERT_TRUE(SaveRaceFile(target, *race, true));
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_FALSE(SavingRaceFile());

    const QByteArray actual = ReadAll(target);
    // TINDREL_TEST_DATA has to be a string literal, because it is joined to the file name at
    // compile time.
    const QByteArray golden = ReadAll(QStringLiteral(TINDREL_TEST_DATA "/golden-small.Tindrel"));
    if (actual != golden) {
        // Left beside the build for a diff.
        WriteAll(QDir::current().filePath(QStringLiteral("golden-small.actual.Tindrel")), actual);
    }
    // Stands after the dump, so that a missing golden file, which reads as empty, still leaves the
    // actual bytes behind.
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(actual, golden);
    // The characters of the value table at the byte level: the euro sign is
    // 0x80, é 0xE9, ł gets its best fit l, a CJK character "?".
    EXPECT_TRUE(actual.contains("<RaceLocation>Caf\xe9 \x80</RaceLocation>"));
    EXPECT_TRUE(actual.contains("<Weather>Slonecznie</Weather>"));
    EXPECT_TRUE(actual.contains("<Snow>?</Snow>"));
}

TEST_F(RaceFileWriterTest, FilledRaceIsProperlyNestedAndKeepsSecretsOut)
{
    FieldFiller filler;
    // The two numbers are the visible and the hidden racers of the half; the counts expected below
    // are sums of them.
    FillSex(race->Sexes[1], 30, 5, filler);
    FillSex(race->Sexes[2], 20, 3, filler);
    race->CurrentSex = 1;
    race->Sexes[1].NonComp.Header.NumACAOfficials = 250;  // more than the array holds
    race->Sexes[1].NonComp.Notes.Page[2] = QStringLiteral("a\r\nb\rc\nd");
    race->Sexes[1].Comps[3].Notes = QStringLiteral("first\r\nsecond");
    race->Sexes[1].NonComp.FISLiveData.FISLivePassword = QStringLiteral("TopSecret42");
    race->Sexes[1].NonComp.RTData.RTPassword = QStringLiteral("LiveResults99");

    FirstErrorCapture capture;
    const QStringList lines = BuildRaceFileLines(*race, true);
    EXPECT_EQ(capture.FirstError(), QString());
    EXPECT_NO_THROW(CheckRaceFileStructure(lines));

    const QStringList t = Trimmed(lines);
    // The men's count of 250 is held to 100. The women's count comes from the filler, so the same
    // limit is applied to it here.
    EXPECT_EQ(t.count(QStringLiteral("<ACAOfficial>")),
              100 + std::min(race->Sexes[2].NonComp.Header.NumACAOfficials, 100));
    // Hidden racers are Comp elements too: 35 for the men and 23 for the women make 58, and 8 of
    // them carry the mark.
    EXPECT_EQ(t.count(QStringLiteral("<Comp>")), 30 + 5 + 20 + 3);
    EXPECT_EQ(t.count(QStringLiteral("<Hidden>Y</Hidden>")), 5 + 3);
    // In a notes page CR LF becomes a bar and a lone CR or LF a character reference, while a
    // racer's notes keep CR LF as two references. Either way no raw break gets into a line.
    EXPECT_TRUE(t.contains(QStringLiteral("<Page2>a|b&#13;c&#10;d</Page2>")));
    EXPECT_TRUE(t.contains(QStringLiteral("<Notes>first&#13;&#10;second</Notes>")));
    // The expected text is made with the same scrambler, because its key comes from the settings.
    // The other password is replaced by asterisks, so the file does not give it back.
    EXPECT_TRUE(t.contains(QStringLiteral("<FISLivePasswordX>") + ScrambleToHex(1, QStringLiteral("TopSecret42")) +
                           QStringLiteral("</FISLivePasswordX>")));
    EXPECT_TRUE(t.contains(QStringLiteral("<RTPassword>*************</RTPassword>")));
    // Looks through the complete output, so a secret that turned up in some other element would be
    // found as well.
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(QStringLiteral("TopSecret42"))) << qPrintable(line);
        EXPECT_FALSE(line.contains(QStringLiteral("LiveResults99"))) << qPrintable(line);
        EXPECT_FALSE(line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')));
        EXPECT_FALSE(line.contains(QStringLiteral("<FISLivePassword>")));
    }
}

TEST_F(RaceFileWriterTest, ReaderTakesBackWhatTheWriterStored)
{
    FieldFiller filler;
    FillSex(race->Sexes[1], 4, 2, filler);
    FillSex(race->Sexes[2], 3, 1, filler);
    race->CurrentSex = 2;
    // Brings the source into a shape that can survive the trip. Officials beyond the count are not
    // written and would come back blank, so they are blanked here, and the count itself is limited
    // to what the array holds.
    for (SexType& half : race->Sexes) {
        HeaderDataType& h = half.NonComp.Header;
        h.NumACAOfficials = std::min(h.NumACAOfficials, 100);
        for (int i = h.NumACAOfficials + 1; i <= 100; ++i)
            h.ACAOfficial[i] = ACAOfficialType{};
        // This and the next three texts carry special characters and line breaks that the reader
        // has to turn back exactly, including a CR at the very end of a value.
        h.RaceName = QStringLiteral("x\ry<&>'\"");
        half.NonComp.Notes.Page[1] = QStringLiteral("a\r\nb\rc\nd");
        half.Comps[1].Notes = QStringLiteral("n1\r\nn2");
        half.Comps[1].XRef[1] = QStringLiteral("A<B&\r");
    }
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("trip.Tindrel"));
    ASSERT_TRUE(SaveRaceFile(target, *race, false));
    // The reader fills the global race, so the fixture's race stays as the original to compare
    // with.
    ASSERT_TRUE(LoadRaceFile(target));
    EXPECT_TRUE(prompt.shown.empty());

    // What the file does not hold: the fields kept in memory only, member
    // types of officials, the time of day of the race date.
    const auto memoryOnly = [](CompetitorType c) {
        // The argument is a copy and the function is applied to both sides, so neither race is
        // changed and these fields compare equal whatever the reader left in them.
        c.ClassSortKey = 0;
        c.BracketPosition = 0;
        c.CompID = 0;
        c.ChangeStamp = 0;
        c.USCSACounts = false;
        c.TeamTime = c.TeamTimeValid = c.TeamPoints = c.TeamTotal = c.TeamRank = 0;
        c.CountsForTeam = false;
        c.ScoringTeam.clear();
        for (TimeType& t : c.Time)
            t.FromEET = false;
        return c;
    };
    EXPECT_EQ(Race().CurrentSex, 2);
    for (int s = 1; s <= 2; ++s) {
        const SexType& a = race->Sexes[s];
        const SexType& b = Race().Sexes[s];
        // Fatal, as is the next check, because the counts bound the loops over the racers.
        ASSERT_EQ(b.NumberComps, a.NumberComps);
        ASSERT_EQ(b.NumberHidden, a.NumberHidden);
        for (int i = 1; i <= a.NumberComps; ++i)
            EXPECT_EQ(memoryOnly(b.Comps[i]), memoryOnly(a.Comps[i])) << s << " " << i;
        for (int i = 1; i <= a.NumberHidden; ++i)
            EXPECT_EQ(memoryOnly(b.HiddenComps[i]), memoryOnly(a.HiddenComps[i])) << s << " " << i;
        HeaderDataType h = a.NonComp.Header;
        // The expected header is reduced to what the file can give back: a race date of 45000.75,
        // for example, returns as 45000.
        h.RaceDate = std::trunc(h.RaceDate);
        for (OfficialType& o : h.HalfPJudge)
            o.MemberType.clear();
        for (OfficialType& o : h.XCJury)
            o.MemberType.clear();
        h.HalfPHeadJudge.MemberType.clear();
        EXPECT_EQ(b.NonComp.Header, h);
        EXPECT_EQ(b.NonComp.Notes, a.NonComp.Notes);
        EXPECT_EQ(b.NonComp.FISLiveData, a.NonComp.FISLiveData);
        EXPECT_EQ(b.NonComp.EETData, a.NonComp.EETData);
        // Start times pass through whole seconds, so the expected value is rebuilt from them. A
        // start of 3/256 of a day is stored as 1012 and returns as 1012/86400, not as the original
        // fraction.
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(b.NonComp.RunData[r].StartTime, DelphiTimeToSeconds(a.NonComp.RunData[r].StartTime) / 86400.0);
    }
}

// ---------------------------------------------------------------- line format

TEST_F(RaceFileWriterTest, EscapesEachSpecialCharacterOnce)
{
    // The input that already holds an entity shows that nothing is escaped twice: its ampersand is
    // replaced once and the rest stays. CR LF is not treated as a pair at this level; turning it
    // into a bar is done for notes pages only.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"A&B<C", "A&amp;B&lt;C"},
        {"\"q\"", "&quot;q&quot;"},
        {"it's", "it&apos;s"},
        {"a>b", "a&gt;b"},
        {"&lt;", "&amp;lt;"},
        {"a\r\nb", "a&#13;&#10;b"},
        {"x\ry\nz", "x&#13;y&#10;z"},
        {"plain | text", "plain | text"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XMLEscape(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(RaceFileWriterTest, NumbersDatesAndTimesFollowTheirRules)
{
    // Fields at their empty value give no line, so of the whole header just the date and the
    // temperature remain between the two tags.
    HeaderDataType h;
    h.STData.STNumSTs = -1;
    h.StartTemp = -5;
    h.RaceDate = 45000.75;
    XMLOutput header;
    XMLWriteHeader(header, h);
    EXPECT_EQ(header.Lines,
              (QStringList{QStringLiteral("    <Header>"), QStringLiteral("      <RaceDate>45000</RaceDate>"),
                           QStringLiteral("      <StartTemp>-5</StartTemp>"), QStringLiteral("    </Header>")}));

    // Fractions over 256 are exact in binary, so their products with 86400 lie exactly on a half.
    // Going to the even neighbour gives 1012 and 1688; rounding both up would give 1013 for the
    // first, and cutting off would give 1687 for the second.
    const struct {
        double startTime;
        const char* line;  // nullptr: left out
    } starts[] = {
        {0.5, "<StartTime>43200</StartTime>"},
        {3.0 / 256.0, "<StartTime>1012</StartTime>"},  // 1012.5 s to the even neighbour
        {5.0 / 256.0, "<StartTime>1688</StartTime>"},  // 1687.5 s
        {0.0, nullptr},
    };
    for (const auto& s : starts) {
        // The other runs keep a start of zero, which is left out, so a StartTime line can come
        // from run 1 alone.
        RunsDataType runs;
        runs[1].StartTime = s.startTime;
        XMLOutput out;
        XMLWriteRunData(out, runs);
        const QStringList t = Trimmed(out.Lines);
        const bool any = std::any_of(t.begin(), t.end(), [](const QString& l) { return l.startsWith(u"<StartTime>"); });
        if (s.line)
            EXPECT_TRUE(t.contains(QString::fromUtf8(s.line))) << s.startTime;
        else
            EXPECT_FALSE(any);
    }

    const struct {
        int32_t paid;
        const char* line;
    } paid[] = {{2147483647, "<AmountPaid>Comp</AmountPaid>"},
                {2147483646, "<AmountPaid>2147483646</AmountPaid>"},
                {0, nullptr}};
    for (const auto& p : paid) {
        CompetitorType c;
        c.Bib = QStringLiteral("7");
        c.AmountPaid = p.paid;
        XMLOutput out;
        XMLWriteComp(out, c, false, 1);
        const QStringList t = Trimmed(out.Lines);
        // Positions are fixed: index 0 is the opening Comp, then come Bib and a Name that is
        // written even when empty. If the amount is left out, the first freestyle points, written
        // even at zero, move up to index 3.
        EXPECT_EQ(t[1], QStringLiteral("<Bib>7</Bib>"));
        EXPECT_EQ(t[2], QStringLiteral("<Name></Name>"));
        EXPECT_EQ(t[3], p.line ? QString::fromUtf8(p.line) : QStringLiteral("<FreestylePoints1>0</FreestylePoints1>"));
    }

    const struct {
        int32_t sex;
        const char* line;
    } sexes[] = {{1, "  <CurrentSex>Men</CurrentSex>"},
                 {2, "  <CurrentSex>Women</CurrentSex>"},
                 {7, "  <CurrentSex>Women</CurrentSex>"}};
    for (const auto& s : sexes) {
        race->CurrentSex = s.sex;
        // Index 2 follows the declaration and the root. The value 7 stands for an unexpected
        // number and is written as Women, like 2.
        EXPECT_EQ(BuildRaceFileLines(*race, false).value(2), QString::fromUtf8(s.line)) << s.sex;
    }
}

TEST_F(RaceFileWriterTest, LogsAreWrittenOnlyWhenAskedAndKeypadLogOnlyWhenUsed)
{
    // Emptied first, because a single used cell is enough to have the keypad log written. The
    // timing log depends on the request alone: its element appears even when it has no lines.
    ClearKeyPadLog();
    AddToTimingLog(QStringLiteral("x"), false);
    QStringList t = Trimmed(BuildRaceFileLines(*race, true));
    EXPECT_TRUE(t.contains(QStringLiteral("<TimingLog>")));
    EXPECT_FALSE(t.contains(QStringLiteral("<KeyPadLog>")));

    KeyPadLog().Rows[1][0] = QStringLiteral("10:00:00");
    t = Trimmed(BuildRaceFileLines(*race, true));
    EXPECT_TRUE(t.contains(QStringLiteral("<KeyPadLog>")));
    // Minus one is the position after a clear, since only a cell was set here.
    EXPECT_TRUE(t.contains(QStringLiteral("<PosInGrid>-1</PosInGrid>")));

    t = Trimmed(BuildRaceFileLines(*race, false));
    EXPECT_FALSE(t.contains(QStringLiteral("<TimingLog>")));
    EXPECT_FALSE(t.contains(QStringLiteral("<KeyPadLog>")));
}

// ---------------------------------------------------------------- pipe mode

TEST_F(RaceFileWriterTest, PipeModeDiffersFromFileModeInItsThreePoints)
{
    CompetitorType c;
    c.Bib = QStringLiteral("7");
    c.Name = QStringLiteral("SMITH, Jo");
    c.CompID = 41;
    c.Time[1].Status = 1;
    c.Time[1].MicroStart = 1000;
    c.Time[1].Audit[1] = QStringLiteral("edited");
    c.Time[3].Alt2Elapsed = 5;  // alternate timing keeps a run in the record
    c.XRef[1] = QStringLiteral("A<B");
    c.XRef[2] = QStringLiteral("x|y");

    // The pipe text starts with the id and the sex, leaves out run 2, which has no data, and
    // carries no audit. Run 3 appears for its alternate time alone. Values stand unescaped, so
    // XRef1 keeps its less-than sign.
    EXPECT_EQ(PipeCompText(c, false, 2),
              QStringLiteral("<Comp>|<CompID>41</CompID>|<Sex>F</Sex>|<Bib>7</Bib>|<Name>SMITH, Jo</Name>|"
                             "<FreestylePoints1>0</FreestylePoints1>|"
                             "<Time1>|<Status>1</Status>|<MicroStart>1000</MicroStart>|</Time1>|"
                             "<Time3>|<Alt2Elapsed>5</Alt2Elapsed>|</Time3>|"
                             "<XRef1>A<B</XRef1>|<XRef2>x|y</XRef2>|</Comp>"));
    EXPECT_TRUE(PipeCompText(c, true, 1).startsWith(QStringLiteral("<Comp>|<CompID>41</CompID>|<Sex>M</Sex>|")));
    EXPECT_TRUE(PipeCompText(c, true, 1).endsWith(QStringLiteral("|<Hidden>Y</Hidden>|</Comp>")));

    XMLOutput file;
    // The same racer in file mode, without id and sex; in a whole file the surrounding half tells
    // the sex.
    XMLWriteComp(file, c, false, 2);
    const QStringList t = Trimmed(file.Lines);
    EXPECT_FALSE(t.contains(QStringLiteral("<CompID>41</CompID>")));
    EXPECT_FALSE(t.contains(QStringLiteral("<Sex>F</Sex>")));
    EXPECT_TRUE(t.contains(QStringLiteral("<Audit1>") + ScrambleToHex(1, QStringLiteral("edited")) +
                           QStringLiteral("</Audit1>")));
    // File mode writes the empty run as an opening and a closing tag next to each other. Were both
    // missing, 0 would be compared with -1 and the check would fail.
    EXPECT_EQ(t.indexOf(QStringLiteral("<Time2>")) + 1, t.indexOf(QStringLiteral("</Time2>")));
    EXPECT_TRUE(t.contains(QStringLiteral("<XRef1>A&lt;B</XRef1>")));
    // Trimmed keeps the number and order of the lines, so an index found there fetches the
    // indented original.
    EXPECT_EQ(file.Lines.value(t.indexOf(QStringLiteral("<Status>1</Status>"))),
              QStringLiteral("        <Status>1</Status>"));
}

TEST_F(RaceFileWriterTest, HeaderPipeTextIsExact)
{
    HeaderDataType h;
    h.Country = QStringLiteral("USA");
    h.RaceName = QStringLiteral("Tom & Jerry's");
    h.RaceType = 4;
    h.NumRuns = 2;
    h.Snowboard = true;
    h.HalfPJudge[1].Name = QStringLiteral("JUDGE, One");
    // The event shown is global state and not part of the header, so it has to be set before the
    // text is made.
    SetShownEventIndex(SnowboardHalfPipeItem);
    // Unlike a racer's values, header values are escaped in pipe mode too.
    EXPECT_EQ(PipeHeaderText(h),
              QStringLiteral("<Header>|<Country>USA</Country>|<RaceName>Tom &amp; Jerry&apos;s</RaceName>|"
                             "<RaceType>4</RaceType>|<NumRuns>2</NumRuns>|<Snowboard>Y</Snowboard>|<HalfP>Y</HalfP>|"
                             "<HalfPJudge1>|<Name>JUDGE, One</Name>|</HalfPJudge1>|</Header>"));

    // Pipe mode ignores the indentation argument, trims the line and puts a bar between lines but
    // not after the last. The text collects in PipeText and Lines stays empty.
    XMLOutput lineByLine(QLatin1Char('P'));
    XMLWriteLine(lineByLine, 3, QStringLiteral("  <A>1</A> "));
    XMLWriteLine(lineByLine, 0, QStringLiteral("<B>"));
    EXPECT_EQ(lineByLine.PipeText, QStringLiteral("<A>1</A>|<B>"));
    EXPECT_TRUE(lineByLine.Lines.isEmpty());
}

// ---------------------------------------------------------------- failures

TEST_F(RaceFileWriterTest, RefusesAMissingFolderAndAnEmptyName)
{
    QTemporaryDir dir;
    // The temporary directory exists but the folder inside it does not; the save refuses instead
    // of creating it.
    const QString target = dir.filePath(QStringLiteral("no such folder/race.Tindrel"));
    EXPECT_FALSE(SaveRaceFile(target, *race, false));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(prompt.shown[0].text,
              BoxText(target, QStringLiteral("The race folder is unavailable. Use Save As to choose another folder.")));

    // A name of blanks counts as no name, yet the box shows it as it was given.
    EXPECT_FALSE(SaveRaceFile(QStringLiteral("  "), *race, false));
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[1].text, BoxText(QStringLiteral("  "), QStringLiteral("No race filename was selected.")));
    // Both switches have to be down again after a refusal, since a saving flag left up would turn
    // the next save away as busy.
    EXPECT_FALSE(SavingRaceFile());
    EXPECT_FALSE(CaptureFirstError());
}

TEST_F(RaceFileWriterTest, AnErrorDuringTheBuildLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("race.Tindrel"));
    WriteAll(target, QByteArray("old contents\r\n"));
    race->CurrentSex = 1;
    // The men's half comes first and is sound, so the error strikes when part of the output has
    // already been built.
    race->Sexes[2].NumberComps = 501;  // beyond the slots: the checked index fails

    EXPECT_FALSE(SaveRaceFile(target, *race, true));
    ASSERT_EQ(prompt.shown.size(), 1u);
    // The range error is caught within the save and shown by its class name; the caller just gets
    // false.
    EXPECT_EQ(prompt.shown[0].text, BoxText(target, QStringLiteral("XMLLib: ERangeError")));
    EXPECT_EQ(ReadAll(target), QByteArray("old contents\r\n"));
    // Hidden files are listed as well, so a temporary file left behind would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("race.Tindrel")});
    EXPECT_FALSE(SavingRaceFile());
    EXPECT_FALSE(CaptureFirstError());

    // Mended, the same race saves.
    race->Sexes[2].NumberComps = 0;
    EXPECT_TRUE(SaveRaceFile(target, *race, true));
    EXPECT_TRUE(ReadAll(target).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<KRB_USSA_FIS_Race>\r\n"));
    // An empty timing log still gives its two tags, placed after the women's half and before the
    // root closes.
    EXPECT_TRUE(
        ReadAll(target).endsWith("  </Women>\r\n    <TimingLog>\r\n    </TimingLog>\r\n</KRB_USSA_FIS_Race>\r\n"));
}

TEST_F(RaceFileWriterTest, BusyRaceFileRefusesAtOnceWithoutABox)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("race.Tindrel"));
    // A read in progress blocks saving. The refusal shows no box, creates no file and leaves the
    // reading flag up, because that flag belongs to the read.
    SetReadingRaceFile(true);
    EXPECT_FALSE(SaveRaceFile(target, *race, true));
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(ReadingRaceFile());
    SetReadingRaceFile(false);

    SetSavingRaceFile(true);
    // SaveCurrentRace writes the global race and obeys the same rule.
    EXPECT_FALSE(SaveCurrentRace(target, false));
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_TRUE(SavingRaceFile());  // the running save keeps its flag
    SetSavingRaceFile(false);

    // With both flags down the same call succeeds, so it was the flag that caused the refusal.
    Race().CurrentSex = 1;
    EXPECT_TRUE(SaveCurrentRace(target, false));
    EXPECT_TRUE(QFile::exists(target));
}

// ---------------------------------------------------------------- the bytes of a save

namespace {

// The file the lines make: each encoded and ended by CR LF.
QByteArray EncodedLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += EncodeCp1252(line) + "\r\n";
    return bytes;
}

// Reduces the outcome of the check to a string, so that the answers for bytes and for lines can be
// compared directly; the overload below does the same for a list.
QString StructureMessage(QByteArrayView bytes)
{
    try {
        CheckRaceFileStructure(bytes);
        return QStringLiteral("accepted");
    } catch (const EReadError& e) {
        return e.Message();
    }
}

QString StructureMessage(const QStringList& lines)
{
    try {
        CheckRaceFileStructure(lines);
        return QStringLiteral("accepted");
    } catch (const EReadError& e) {
        return e.Message();
    }
}

}  // namespace

// The save writes its bytes straight, not lines that are encoded later: every
// character must still come out as the encoding of the lines makes it.
TEST_F(RaceFileWriterTest, SavedBytesAreTheEncodedLinesWhateverTheCharacters)
{
    FieldFiller filler;
    FillSex(race->Sexes[1], 12, 3, filler);
    FillSex(race->Sexes[2], 4, 1, filler);
    race->CurrentSex = 1;
    // Best fits, characters with none, pairs, stray halves, a C1 control,
    // characters the code page holds, and every escape.
    const QString odd = QStringLiteral("\u0150 \u0142 \u4e2d \U0001F600 e\u0301 \u0080 \u20ac \u00e9 &<>\"'\r\n|") +
                        QChar(0xD800) + QStringLiteral("x") + QChar(0xDC00);
    CompetitorType& c = race->Sexes[1].Comps[2];
    c.Name = odd;
    c.Team = QString(40, QChar(0x00FC));  // long enough for the wide copy, all held
    c.Notes = QStringLiteral("plain ascii text long enough to be copied eight at a time") + odd;
    c.XRef[1] = odd;
    c.Time[2].Audit[4] = QStringLiteral("  \u0150dd \u4e2d audit\t ");  // trimmed, then beyond 255 dropped
    race->Sexes[1].NonComp.Header.RaceName = odd;
    race->Sexes[2].NonComp.Notes.Page[1] = odd + QStringLiteral("\r\n") + odd;
    race->Sexes[2].NonComp.FISLiveData.FISLivePassword = QStringLiteral("p\u0142ss");
    ClearTimingLog();
    // A pair cut by the width of 80, a line far longer, a short one.
    AddToTimingLog(QString(79, QLatin1Char('a')) + QStringLiteral("\U0001F600"), false);
    AddToTimingLog(QString(200, QLatin1Char('<')), false);
    AddToTimingLog(odd, false);
    KeyPadLog().Rows[1] = {odd, QStringLiteral("1"), QStringLiteral("J"), QStringLiteral("7"), QString(), odd};

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("odd.Tindrel"));
    ASSERT_TRUE(SaveRaceFile(target, *race, true));
    const QByteArray saved = ReadAll(target);
    EXPECT_EQ(saved, EncodedLines(BuildRaceFileLines(*race, true)));
    // Ő becomes O and ł becomes l; the CJK character and the emoji pair give one question mark
    // each, and the combining accent leaves e with a question mark behind it. The control U+0080
    // is not held and gives a question mark, while the euro sign is the byte 0x80. Each stray
    // surrogate half gives its own question mark.
    EXPECT_TRUE(saved.contains("<Name>O l ? ? e? ? \x80 \xe9 &amp;&lt;&gt;&quot;&apos;&#13;&#10;|?x?</Name>"));
    // The cut at 80 falls between the two halves of the pair, and the half that remains is written
    // as a question mark.
    EXPECT_TRUE(saved.contains("<Log>" + QByteArray(79, 'a') + "?</Log>"));

    // The next save reuses the buffer: a smaller file keeps nothing of it.
    auto small = std::make_unique<RaceType>();
    small->Sexes[1].NumberComps = 1;
    small->Sexes[1].Comps[1].Name = QStringLiteral("\u0141ast");
    // Emptied to make the second file shorter still, so that leftovers of the first would stand
    // out at its end.
    ClearTimingLog();
    ASSERT_TRUE(SaveRaceFile(target, *small, true));
    EXPECT_EQ(ReadAll(target), EncodedLines(BuildRaceFileLines(*small, true)));
    EXPECT_TRUE(prompt.shown.empty());
}

// Byte mode writes what file mode's lines encode to, and marks the lines
// whose bytes could show another structure than their text.
TEST_F(RaceFileWriterTest, ByteModeMatchesTheLinesAndMarksLinesToJudgeAsText)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas capture nothing; each writer runs
        // once per mode.
        void (*write)(XMLOutput&);
        bool suspect;
    };
    // A raw break or a character beyond ASCII in the structure marks a line. As a tag name Ő would
    // be encoded as O, so the bytes would show a plain name that the text does not have. In the
    // value of an element neither matters: breaks are escaped first, and the first case stays
    // unmarked.
    const Case cases[] = {
        {"plain tags and elements",
         [](XMLOutput& o) {
             XMLOpenTag(o, 1, QStringLiteral("Header"));
             XMLWriteElement(o, 2, QStringLiteral("Name"), QStringLiteral("x\r\ny <\u0150>"));
             XMLCloseTag(o, 1, QStringLiteral("Header"));
         },
         false},
        {"a plain line as it is", [](XMLOutput& o) { XMLWriteLine(o, 9, QStringLiteral("<A>1</A>")); }, false},
        {"a line with a CR", [](XMLOutput& o) { XMLWriteLine(o, 1, QStringLiteral("<A>1\r</A>")); }, true},
        {"a line with a LF", [](XMLOutput& o) { XMLWriteLine(o, 0, QStringLiteral("<A>\n</A>")); }, true},
        {"a line beyond ASCII", [](XMLOutput& o) { XMLWriteLine(o, 0, QStringLiteral("<?xml \u0150?>")); }, true},
        {"a tag name beyond ASCII", [](XMLOutput& o) { XMLOpenTag(o, 1, QStringLiteral("\u0150")); }, true},
        {"an element name beyond ASCII",
         [](XMLOutput& o) { XMLWriteElement(o, 2, QStringLiteral("N\u00e4me"), QStringLiteral("1")); }, true},
    };
    for (const Case& c : cases) {
        XMLOutput lines(QLatin1Char('F'));
        XMLOutput bytes(QLatin1Char('B'));
        c.write(lines);
        c.write(bytes);
        EXPECT_EQ(bytes.WrittenBytes(), EncodedLines(lines.Lines)) << c.what;
        EXPECT_EQ(bytes.Suspect, c.suspect) << c.what;
        EXPECT_TRUE(bytes.Lines.isEmpty()) << c.what;
    }
}

// The check over the bytes of a save names the same first bad line as the
// check over its lines, wherever the damage is.
TEST_F(RaceFileWriterTest, DamagedBytesOfARealFileFailAtTheSameLineAsItsLines)
{
    FieldFiller filler;
    FillSex(race->Sexes[1], 6, 2, filler);
    FillSex(race->Sexes[2], 3, 0, filler);
    const QStringList whole = BuildRaceFileLines(*race, true);
    const XMLOutput file = BuildRaceFileBytes(*race, true);
    // Comes before the comparison, because for a marked line the bytes alone do not settle the
    // structure.
    ASSERT_FALSE(file.Suspect);
    ASSERT_EQ(file.WrittenBytes(), EncodedLines(whole));
    EXPECT_EQ(StructureMessage(file.WrittenBytes()), QStringLiteral("accepted"));

    // Both searches want the exact line with its indentation. They put the damage on the last Comp
    // element and on a run in the second half of the file, and the asserts reject the -1 of a
    // search that found nothing.
    const qsizetype closeComp = whole.lastIndexOf(QStringLiteral("    </Comp>"));
    const qsizetype openTime = whole.indexOf(QStringLiteral("      <Time2>"), whole.size() / 2);
    ASSERT_GT(closeComp, 0);
    ASSERT_GT(openTime, 0);
    const struct {
        const char* what;
        QStringList lines;
    } cases[] = {
        {"a container left open",
         [&] {
             // Each case edits its own copy, and the lambda is called on the spot, so the table
             // holds finished lists.
             QStringList l = whole;
             l.removeAt(closeComp);
             return l;
         }()},
        {"a container closed twice",
         [&] {
             QStringList l = whole;
             l.insert(closeComp, l[closeComp]);
             return l;
         }()},
        {"a run closed as another",
         [&] {
             QStringList l = whole;
             // The opening tag now names run 3 while the closing one still names run 2, so the
             // mismatch shows at the closing line and not at the edited one.
             l[openTime] = QStringLiteral("      <Time3>");
             return l;
         }()},
        {"a line cut in two",
         [&] {
             QStringList l = whole;
             l[openTime] = QStringLiteral("      <Tim");
             return l;
         }()},
        {"the file cut short", whole.mid(0, whole.size() / 3)},
        {"the last line cut",
         [&] {
             QStringList l = whole;
             l.last().chop(1);
             return l;
         }()},
    };
    for (const auto& c : cases) {
        // The lines supply the expected answer. It has to be a refusal, or two wrong acceptances
        // would pass as agreement.
        const QString expected = StructureMessage(c.lines);
        EXPECT_NE(expected, QStringLiteral("accepted")) << c.what;
        EXPECT_EQ(StructureMessage(EncodedLines(c.lines)), expected) << c.what;
    }
    // Bytes cut inside a line: that line is the last, without its end.
    const QByteArrayView bytes = file.WrittenBytes();
    // Three bytes into the tag, so the last line ends with the bracket and two letters. The view
    // points into the buffer of file, which must stay alive and unchanged meanwhile.
    const qsizetype cut = bytes.indexOf("<Time2>") + 3;
    const QStringList upToCut = SplitTextLines(DecodeCp1252(bytes.first(cut).toByteArray()));
    EXPECT_EQ(StructureMessage(bytes.first(cut)), StructureMessage(upToCut));
    // The unfinished line is the last entry, so its number, counted from one, equals the number of
    // entries.
    EXPECT_EQ(StructureMessage(upToCut),
              QStringLiteral("Incomplete or invalid race file at line %1.").arg(upToCut.size()));
}
