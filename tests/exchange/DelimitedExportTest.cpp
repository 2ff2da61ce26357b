// The delimited export: lines of a small race under each delimiter and
// quoting, the result formats, the file's bytes, and the settings files
// written, read back and written again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/Cp1252.h"
#include "core/DataFolder.h"
#include "core/RaceStore.h"
#include "core/TimeTexts.h"
#include "exchange/DelimitedExport.h"
#include "tests/support/HalfFixture.h"

namespace {

class DelimitedExportTest : public HalfTest {
protected:
    DelimitedExportTest() : HalfTest(2) {}

    // Delimiter 0 is the comma and 1 the tab. What isn't given here keeps the defaults of
    // ExportType, so a test sets the header, time format or encoding itself.
    static ExportType Options(const QStringList& columns, int delimiter = 0, bool quoted = false)
    {
        ExportType o;
        o.Delimiter = delimiter;
        o.QuotedTextFields = quoted;
        o.ExportColumn = columns;
        return o;
    }
    // A file that can't be opened gives a marker text, so it never passes for an empty file.
    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
};

TEST_F(DelimitedExportTest, TheCatalogueHoldsEveryColumnOnceInItsOrder)
{
    // The positions are checked at the ends and at points in between, so a name added, lost or
    // moved in the middle shifts a later one and fails here.
    const QStringList& names = ExportColumnNames();
    ASSERT_EQ(names.size(), 177);
    EXPECT_EQ(names.first(), u"Bib");
    EXPECT_EQ(names[17], u"Third Run Result");
    EXPECT_EQ(names[35], u"Third Run Speed 3");
    EXPECT_EQ(names[50], u"Race Points");
    EXPECT_EQ(names[89], u"HP/SS Finals, Run 1, Judge 1");
    EXPECT_EQ(names[110], u"HP/SS Finals, Score For Round");
    EXPECT_EQ(names[154], u"HP/SS Quarter-Finals, Score For Round");
    EXPECT_EQ(names[163], u"HP/SS Quarter Finals Rank");
    EXPECT_EQ(names.last(), u"Telemark Jump Penalty Run 2");
    // A set drops duplicates, so the same size as the list means that no name occurs twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 177);
    EXPECT_TRUE(ExportColumnQuoted(QStringLiteral("Full Name")));
    EXPECT_FALSE(ExportColumnQuoted(QStringLiteral("Year of Birth")));
    // A name outside the catalogue counts as unquoted, which is why the Nickname field below stays
    // bare even when text fields are quoted.
    EXPECT_FALSE(ExportColumnQuoted(QStringLiteral("Nickname")));
}

// A value never breaks its line or column; an unknown column still gives a
// field, so the data stay under the header.
TEST_F(DelimitedExportTest, ValuesKeepTheirColumns)
{
    CompetitorType& c = Append();
    c.Bib = QStringLiteral("7");
    c.Name = QStringLiteral("SMITH, John");
    c.Notes = QStringLiteral("says \"hi\"\r\nline two\tand tab");
    c.YearOfBirth = 1990;
    const QStringList cols = {QStringLiteral("Bib"), QStringLiteral("Full Name"), QStringLiteral("Nickname"),
                              QStringLiteral("Notes"), QStringLiteral("Year of Birth")};
    struct Case {
        int delimiter;
        bool quoted;
        const char* line;
    };
    // The delimiter inside a value becomes a blank even within quotes: under the comma, "SMITH,
    // John" gets two blanks, one for the comma and one that was there. Under the tab the comma
    // stays and the tab is replaced. CR and LF become one blank each, under either delimiter.
    // Inner quotes are doubled only when fields are quoted, and the year is a number and stays
    // bare.
    const Case cases[] = {
        {0, false, "7,SMITH  John,,says \"hi\"  line two\tand tab,1990"},
        {0, true, "\"7\",\"SMITH  John\",,\"says \"\"hi\"\"  line two\tand tab\",1990"},
        {1, false, "7\tSMITH, John\t\tsays \"hi\"  line two and tab\t1990"},
        {1, true, "\"7\"\t\"SMITH, John\"\t\t\"says \"\"hi\"\"  line two and tab\"\t1990"},
    };
    for (const Case& k : cases) {
        ExportType o = Options(cols, k.delimiter, k.quoted);
        // The three numbers are the competitor to export, then the first and last competitor of
        // the range, against which ranks and points are worked out.
        EXPECT_EQ(BuildExportLine(o, 1, 1, 1), QString::fromUtf8(k.line)) << k.delimiter << k.quoted;
        o.IncludeHeaderLine = true;
        const QChar d = ExportDelimiterChar(o);
        // Header and data must hold the same number of delimiters, four for these five columns, or
        // the names would stand over the wrong values.
        EXPECT_EQ(BuildHeaderLine(o).count(d), BuildExportLine(o, 1, 1, 1).count(d));
    }
    ExportType none = Options({});
    none.IncludeHeaderLine = true;
    // Without columns the line is empty, with no stray delimiter.
    EXPECT_EQ(BuildExportLine(none, 1, 1, 1), QString());
    EXPECT_EQ(BuildHeaderLine(Options(cols)), QString());  // header off
    // The header keeps a name's comma and quotes the names with the fields.
    ExportType judged = Options({QStringLiteral("Bib"), QStringLiteral("HP/SS Finals, Run 1, Judge 1")}, 0, true);
    judged.IncludeHeaderLine = true;
    EXPECT_EQ(BuildHeaderLine(judged), u"\"Bib\",\"HP/SS Finals, Run 1, Judge 1\"");
    // Bare, the name's commas become blanks so the header keeps its columns.
    judged.QuotedTextFields = false;
    EXPECT_EQ(BuildHeaderLine(judged), u"Bib,HP/SS Finals  Run 1  Judge 1");
    // A single NUL counts as empty.
    EXPECT_EQ(QuoteField(QString(QChar(0)), true), u"\"\"");
}

TEST_F(DelimitedExportTest, RunResultsInEachFormat)
{
    CompetitorType& c = Append();
    // 3'723'450 ms is 1:02:03.45. The second run, 83'456 ms, shows that digits are cut and not
    // rounded: 1:23.456 gives 1:23.45, where rounding would give 1:23.46.
    SetRunMs(c, 1, 3723450);
    SetRunMs(c, 2, 83456);
    CompetitorType& dnf = Append();
    // Status 2 without a time exports as DNF. The second run is left untouched and exports as DNS.
    SetRunMsOrUntimed(dnf, 1, 0, 2);
    struct Case {
        int format;
        const char* run1;
        const char* run2;
    };
    const Case cases[] = {
        {0, "1:02:03.45", "1:23.45"}, {1, "1:02:03.4", "1:23.4"}, {2, "1:02:03", "1:23"},
        {3, "3723.45", "83.45"},      {7, "1:02:03.45", "1:23.45"},  // above 3 reads as 0
    };
    SetTimePrecision(1000);
    for (const Case& k : cases) {
        EXPECT_EQ(RunResultForExport(c, 1, k.format), QString::fromUtf8(k.run1)) << k.format;
        EXPECT_EQ(RunResultForExport(c, 2, k.format), QString::fromUtf8(k.run2)) << k.format;
        ExportType o = Options({QStringLiteral("First Run Result"), QStringLiteral("Second Run Result")});
        o.TimeFormat = k.format;
        // The status texts are the same in each format, as the format applies to times alone.
        EXPECT_EQ(BuildExportLine(o, 2, 1, 2), u"DNF,DNS") << k.format;
    }
    // The formats show two digits, one or none, yet the precision set before the loop must still
    // stand afterwards.
    EXPECT_EQ(TimePrecision(), 1000);
}

TEST_F(DelimitedExportTest, NumbersPointsAndJudgedScores)
{
    CompetitorType& c = Append();
    // Points, amounts and scores are held in hundredths: 1234 exports as 12.34 and 2500 as 25.00,
    // while a judge's score of 8550 shows one decimal, 85.5. The -50 checks that the sign survives
    // when the whole part is 0.
    c.UssaPoints[2] = 1234;
    c.FisPoints[3] = -50;
    c.AmountPaid = 2500;
    c.Distance = 0;
    c.HalfPRound[1].Run[1].Score[1] = 8550;
    c.Time[1].TeleGate = 3;
    CompetitorType& d = Append();
    // One field feeds two columns: the letter comes out under both the sex and the snowboard heat.
    d.MastersSex = QLatin1Char('F');
    const ExportType o = Options({QStringLiteral("NAT SL Points"), QStringLiteral("FIS GS Points"),
                                  QStringLiteral("Amount Paid"), QStringLiteral("Distance (XC)"),
                                  QStringLiteral("HP/SS Finals, Run 1, Judge 1"), QStringLiteral("Year of Birth"),
                                  QStringLiteral("Sex (Masters or XC)"), QStringLiteral("Snowboard Heat"),
                                  QStringLiteral("Telemark Gate Penalty Run 1"), QStringLiteral("First Run Rank")});
    EXPECT_EQ(BuildExportLine(o, 1, 1, 2), u"12.34,-0.50,25.00,0,85.5,,,,3,");
    // An unset number is not the same in each column: points and amounts give 0.00, the score 0.0
    // and the gate penalty 0, but the year of birth and the rank of an untimed run give an empty
    // field. The rank is last, so the line ends in a comma.
    EXPECT_EQ(BuildExportLine(o, 2, 1, 2), u"0.00,0.00,0.00,0,0.0,,F,F,0,");
}

// Race points are against the best time of the exported range only.
TEST_F(DelimitedExportTest, RacePointsOverTheExportedRange)
{
    H().RaceType = 3;
    Half().NonComp.FFactors.FNumber[3] = 1010;  // GS
    // Both runs take the same time, so the totals are 120, 122 and 124 seconds.
    for (int ms : {60000, 61000, 62000}) {
        CompetitorType& c = Append();
        SetRunMs(c, 1, ms);
        SetRunMs(c, 2, ms);
    }
    const ExportType o = Options({QStringLiteral("Race Points")});
    // The points are the factor times the share of time lost: 1010 * (124 / 120 - 1) = 33.67. With
    // the range starting at competitor 2 the best time is 122 s, and 1010 * (124 / 122 - 1) =
    // 16.56.
    EXPECT_EQ(BuildExportLine(o, 3, 1, 3), u"33.67");  // 124 s against 120 s
    EXPECT_EQ(BuildExportLine(o, 3, 2, 3), u"16.56");  // against 122 s
    EXPECT_EQ(BuildExportLine(o, 2, 2, 3), u"0.00");
    // No time, no points.
    Append();
    EXPECT_EQ(BuildExportLine(o, 4, 1, 4), QString());
}

TEST_F(DelimitedExportTest, ThirdRunColumnsOnlyInAThreeRunSlalom)
{
    // Race type 2 and three runs are both needed. The checks change one at a time: first type 2
    // with two runs, then type 2 with three, then type 3 with three.
    H().RaceType = 2;
    CompetitorType& c = Append();
    SetRunMs(c, 3, 45670);
    // The start is in microseconds, so 1500 after ten o'clock reads 10:00:00.001500.
    c.Time[3].Alt2Start = HalfTest::TenOClock + 1500;
    const ExportType o = Options({QStringLiteral("Third Run Result"), QStringLiteral("Third Run Rank"),
                                  QStringLiteral("Third Run Sys B Start"), QStringLiteral("Third Run Bogus")},
                                 0, true);
    EXPECT_EQ(BuildExportLine(o, 1, 1, 1), u"\"\",\"\",\"\",\"\"");  // two runs
    H().NumRuns = 3;
    // The competitor is alone in the range, hence rank 1. The made-up third-run name gives a
    // quoted empty field, unlike Nickname, which stays bare.
    EXPECT_EQ(BuildExportLine(o, 1, 1, 1), u"\"45.67\",\"1\",\"10:00:00.001500\",\"\"");
    H().RaceType = 3;  // a GS of three runs
    EXPECT_EQ(BuildExportLine(o, 1, 1, 1), u"\"\",\"\",\"\",\"\"");
}

TEST_F(DelimitedExportTest, SpeedShowsAQuestionMarkOnlyForATrapWithTimes)
{
    TimeType run;
    EXPECT_EQ(SpeedForExport(run, 1), QString());
    // A start without a finish is enough to count as a trap with times, but gives no speed to
    // show. The padded question mark loses its blanks in the export line.
    run.MicroStartOfSpeed[2] = HalfTest::TenOClock;
    EXPECT_EQ(SpeedForExport(run, 2), u"    ? ");
    CompetitorType& c = Append();
    c.Time[1] = run;
    EXPECT_EQ(BuildExportLine(Options({QStringLiteral("Speed 2 Run 1"), QStringLiteral("Speed 1 Run 1")}), 1, 1, 1),
              u"?,");
}

TEST_F(DelimitedExportTest, FileBytesInEitherEncoding)
{
    CompetitorType& c = Append();
    c.Name = QStringLiteral("MÜLLER, Émile");
    ExportType o = Options({QStringLiteral("Full Name")}, 1);
    o.IncludeHeaderLine = true;
    // In Windows-1252 each accented letter is one byte, and no byte order mark is written. The tab
    // delimiter leaves the comma in the name alone.
    EXPECT_EQ(ExportFileBytes(o, 1, 1), QByteArray("Full Name\r\nM\xDCLLER, \xC9mile\r\n"));
    o.ExportUTF8 = true;
    EXPECT_EQ(ExportFileBytes(o, 1, 1), QByteArray("\xEF\xBB\xBF") + "Full Name\r\n" +
                                            QStringLiteral("MÜLLER, Émile").toUtf8() + "\r\n");
    // A range that ends before it starts has no competitors, yet the file still gets its mark and
    // header.
    EXPECT_EQ(ExportFileBytes(o, 2, 1), QByteArray("\xEF\xBB\xBF") + "Full Name\r\n");

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("out.csv"));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    // The old file is made read-only, so the export has to lift that before it can write. The new
    // bytes must replace the old ones, and the file stays writable.
    f.setPermissions(QFileDevice::ReadOwner);
    WriteExportFile(name, o, 1, 1);
    EXPECT_EQ(ReadAll(name), ExportFileBytes(o, 1, 1));
    EXPECT_TRUE(QFileInfo(name).permissions() & QFileDevice::WriteOwner);
    EXPECT_THROW(WriteExportFile(dir.filePath(QStringLiteral("no/such/folder/x.csv")), o, 1, 1), EExportFileError);
}

TEST_F(DelimitedExportTest, SettingsFileWrittenReadAndWrittenAgain)
{
    QTemporaryDir dir;
    ExportType o = Options({QStringLiteral("Bib"), QStringLiteral("Nickname"), QStringLiteral("Full Name")}, 1, true);
    o.TimeFormat = 3;
    o.ExportUTF8 = true;
    const QString first = dir.filePath(QStringLiteral("a.TindrelExport"));
    WriteExportSettingsFile(first, o);
    // The unknown column Nickname is written like the others, so a settings file does not lose
    // names that the catalogue lacks.
    EXPECT_EQ(ReadAll(first), QByteArray("<?xml version='1.0' ?>\r\n<ExportOptions>\r\n  <Delimiter>1</Delimiter>\r\n"
                                         "  <TimeFormat>3</TimeFormat>\r\n  <Quoted>T</Quoted>\r\n"
                                         "  <Header>F</Header>\r\n  <ExportColumn>Bib</ExportColumn>\r\n"
                                         "  <ExportColumn>Nickname</ExportColumn>\r\n"
                                         "  <ExportColumn>Full Name</ExportColumn>\r\n"
                                         "  <ExportUTFEight>T</ExportUTFEight>\r\n</ExportOptions>\r\n"));
    const ExportType back = ReadExportSettingsLines(ReadTextLinesCp1252(first));
    EXPECT_EQ(back, o);
    const QString second = dir.filePath(QStringLiteral("b.TindrelExport"));
    WriteExportSettingsFile(second, back);
    // The first file was compared with literal bytes above, so this can't pass on two unreadable
    // files.
    EXPECT_EQ(ReadAll(second), ReadAll(first));
}

TEST_F(DelimitedExportTest, SettingsReaderTakesWhatItKnows)
{
    const ExportType read = ReadExportSettingsLines({
        QStringLiteral("<Delimiter>1</Delimiter>"),  // before the options: skipped
        QStringLiteral("<?xml version='1.0' ?>"),
        QStringLiteral("  <ExportOptions>"),
        QStringLiteral("<Delimiter>x</Delimiter>"),
        QStringLiteral("<TimeFormat>99999999999</TimeFormat>"),
        QStringLiteral("<Header>T</Header>"),
        QStringLiteral("<Colour>red</Colour>"),
        QStringLiteral("  <ExportColumn>  Team  </ExportColumn>  "),
        QStringLiteral("<ExportColumn>Who?</ExportColumn>"),  // a "?" line never counts
        QStringLiteral("<ExportColumn>Bib"),                  // no closing tag: empty
        QStringLiteral("</ExportOptions>"),
        QStringLiteral("<ExportColumn>After</ExportColumn>"),
    });
    // The delimiter that is no number and the time format too large for 32 bits leave the defaults
    // in place, and the unknown Colour element is passed over. The blanks around Team are trimmed.
    // The column without a closing tag still takes its place as an empty name.
    ExportType expected;
    expected.IncludeHeaderLine = true;
    expected.ExportColumn = {QStringLiteral("Team"), QString()};
    EXPECT_EQ(read, expected);
}

TEST_F(DelimitedExportTest, ThePresetIsWrittenOnlyIntoANewFolder)
{
    QTemporaryDir dir;
    AssignDataPath(dir.path());
    const QString folder = EnsureExportSettingsFolder();
    EXPECT_EQ(folder, QDir(dir.path()).filePath(QStringLiteral("Export Settings")));
    const QString preset = QDir(folder).filePath(QStringLiteral("DOS tmg format.TindrelExport"));
    const QByteArray bytes = ReadAll(preset);
    // The preset has no encoding element, and reading it must still give the same settings, so a
    // missing element means the default.
    EXPECT_FALSE(bytes.contains("ExportUTFEight"));
    EXPECT_EQ(ReadExportSettingsLines(SplitTextLines(DecodeCp1252(bytes))), DOSTmgExportPreset());
    // The folder now exists without its preset. The second call must not bring it back, so a user
    // who deletes the preset is rid of it.
    QFile::remove(preset);
    EnsureExportSettingsFolder();
    EXPECT_FALSE(QFileInfo::exists(preset));
}

}  // namespace
