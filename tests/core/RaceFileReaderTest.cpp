/*
 * Loads race files written line by line into a temporary folder and compares the race in memory,
 * the logs, the message boxes and the change queue with what the lines say. Each test of the
 * fixture runs twice, with a size limit that makes the load use one reader or two. The good loads
 * cover older forms, encodings, limits and repeated loads; the refused ones check that nothing in
 * memory changed and that the box names the right line. Expected line numbers are mostly worked
 * out from positions in the list of lines, so the helpers that build and change that list matter
 * to them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <limits>
#include <memory>
#include <string>

#include "core/ChangeQueue.h"
#include "core/CoreHooks.h"
#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "core/RaceContext.h"
#include "core/RaceFileReader.h"
#include "core/RaceFileSafety.h"
#include "core/RaceFileState.h"
#include "core/RaceFileWriter.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "core/Scrambler.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// Kept apart from LoadBox so that a test can take it off again and compare just the beginning of a
// box.
const QString LoadBoxEnd = QStringLiteral("\r\rOpen a complete race file or a copy from the Backups folder.");

QString LoadBox(const QString& file, const QString& message)
{
    return QStringLiteral("Unable to load race file:\r\r") + file + QStringLiteral("\r\r") + message + LoadBoxEnd;
}

// Takes the line as a person counts it, from 1. Positions found with indexOf count from 0, so the
// callers add one.
QString LineError(int line) { return QStringLiteral("Incomplete or invalid race file at line %1.").arg(line); }
// The element is given without its brackets and with its index as written in the file, for example
// STMinTime2.
QString FieldError(const QString& element, int line)
{
    return QStringLiteral("Number too big for its field: <%1> at line %2.").arg(element).arg(line);
}

// A file that cannot be opened gives empty bytes, the same as an empty file, so a test that needs
// content has to check for it.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// An ASSERT leaves just this helper: the failure is recorded, but the calling test goes on.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Encodes as Windows-1252 and ends the last line with CR LF too; cutting two bytes off the result
// gives a file without a final line end.
QByteArray Crlf(const QStringList& lines)
{
    return EncodeCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// A whole race file around the given lines of each half and of the root.
QStringList RaceLines(const QStringList& men, const QStringList& women, const QStringList& root = {},
                      const QString& currentSex = QStringLiteral("Men"))
{
    // These three lines have the fixed positions 0 to 2, and the halves follow in the order Men,
    // Women, then the root's own sections. Tests that look for a line or rebuild the order rely on
    // this.
    QStringList l{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), QStringLiteral("<KRB_USSA_FIS_Race>"),
                  QStringLiteral("  <CurrentSex>") + currentSex + QStringLiteral("</CurrentSex>"),
                  QStringLiteral("  <Men>")};
    l << men << QStringLiteral("  </Men>") << QStringLiteral("  <Women>") << women << QStringLiteral("  </Women>")
      << root << QStringLiteral("</KRB_USSA_FIS_Race>");
    return l;
}

// Bibs and names count from 1 in every call, so both halves of a file can hold the same lines. A
// test then picks the Men's line with indexOf and the Women's with lastIndexOf.
QStringList Comps(int count, bool hidden)
{
    QStringList l;
    for (int i = 1; i <= count; ++i) {
        l << QStringLiteral("<Comp>") << QStringLiteral("<Bib>%1</Bib>").arg(i)
          << QStringLiteral("<Name>N%1</Name>").arg(i);
        if (hidden)
            l << QStringLiteral("<Hidden>Y</Hidden>");
        l << QStringLiteral("</Comp>");
    }
    return l;
}

// Every case runs with the file read by one reader and by two (the Women
// section on a worker thread), as a large file is.
class RaceFileReaderTest : public GlobalsTest, public ::testing::WithParamInterface<int> {
protected:
    // The limit is the size from which a load uses two readers: 0 lets every file qualify, and the
    // largest possible size lets none. The small files of these tests would otherwise not show how
    // a large file is read.
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        SetTwoReaderLoadMinimum(GetParam() == 2 ? 0 : std::numeric_limits<qsizetype>::max());
    }
    // The limit is shared by the whole program, so it goes back to its former value before the
    // next test.
    void TearDown() override
    {
        SetTwoReaderLoadMinimum(defaultMinimum);
        GlobalsTest::TearDown();
    }
    // Read while the fixture is being constructed, which is before SetUp changes the limit.
    const qsizetype defaultMinimum = TwoReaderLoadMinimum();

    QString Path(const QString& name) const { return dir.filePath(name); }

    // Writes the lines as a CR LF file in the temporary folder and returns its path; a second call
    // with the same name replaces the file.
    QString Write(const QString& name, const QStringList& lines)
    {
        const QString p = Path(name);
        WriteAll(p, Crlf(lines));
        return p;
    }

    // Loads lines as a file; the boxes shown are left in prompt.
    bool Load(const QStringList& lines) { return LoadRaceFile(Write(QStringLiteral("t.Tindrel"), lines)); }

    // An empty text means that no box was shown, so a comparison with an expected box fails
    // cleanly instead of reading an empty list.
    QString LastBox() const { return prompt.shown.empty() ? QString() : prompt.shown.back().text; }

    QTemporaryDir dir;
};

// ------------------------------------------------------------------ element reader

TEST_P(RaceFileReaderTest, ElementReaderSplitsTagIndexValueAndNumber)
{
    struct Case {
        QString line;
        QString tag;
        int index;
        QString value;
        qint64 number;
    };
    // A number at the end of a tag is split off as the index, so UssaPoints10 gives UssaPoints and
    // 10, while the digit inside Graphic1Name stays. Entities are resolved once: "&amp;lt;" ends
    // as "&lt;". Of the numeric references 13, 10 and 9 are resolved, and "&#176;" stays as text.
    // A value of 18 digits still becomes a number; one of 19 gives 0 and keeps its text. Blanks
    // stay in the value but do not stop " 12 " from giving 12.
    const Case cases[] = {
        {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), QString(), 0, QString(), 0},
        {QStringLiteral("   "), QString(), 0, QString(), 0},
        {QStringLiteral("no tag here"), QString(), 0, QString(), 0},
        {QStringLiteral("    <Name>DOE, John</Name>"), QStringLiteral("Name"), 0, QStringLiteral("DOE, John"), 0},
        {QStringLiteral("<Header>"), QStringLiteral("Header"), 0, QString(), 0},
        {QStringLiteral("</RunData2>"), QStringLiteral("/RunData"), 2, QString(), 0},
        {QStringLiteral("<UssaPoints10>-125</UssaPoints10>"), QStringLiteral("UssaPoints"), 10, QStringLiteral("-125"),
         -125},
        {QStringLiteral("<Graphic1Name>a.png</Graphic1Name>"), QStringLiteral("Graphic1Name"), 0,
         QStringLiteral("a.png"), 0},
        {QStringLiteral("<X>&amp;lt;</X>"), QStringLiteral("X"), 0, QStringLiteral("&lt;"), 0},
        {QStringLiteral("<X>&lt;b&gt; &quot;q&quot; &apos;</X>"), QStringLiteral("X"), 0, QStringLiteral("<b> \"q\" '"),
         0},
        {QStringLiteral("<X>a&#13;&#10;b&#9;c&amp;#10;&#176;</X>"), QStringLiteral("X"), 0,
         QStringLiteral("a\r\nb\tc&#10;&#176;"), 0},
        {QStringLiteral("<XRef1>A<B</XRef1>"), QStringLiteral("XRef"), 1, QStringLiteral("A<B"), 0},
        {QStringLiteral("<MicroStart>123456789012345678</MicroStart>"), QStringLiteral("MicroStart"), 0,
         QStringLiteral("123456789012345678"), 123456789012345678LL},
        {QStringLiteral("<MicroStart>1234567890123456789</MicroStart>"), QStringLiteral("MicroStart"), 0,
         QStringLiteral("1234567890123456789"), 0},
        {QStringLiteral("<Name>-12345678901234567890123</Name>"), QStringLiteral("Name"), 0,
         QStringLiteral("-12345678901234567890123"), 0},
        {QStringLiteral("<Bib> 12 </Bib>"), QStringLiteral("Bib"), 0, QStringLiteral(" 12 "), 12},
    };
    QStringList lines;
    for (const Case& c : cases)
        lines << c.line;
    // One reader goes through all the lines, so an element that consumed too little or too much
    // would shift every case after it.
    XMLReader reader(lines);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        ASSERT_FALSE(reader.XMLAtEnd());
        const XMLElementType e = reader.XMLReadElement();
        EXPECT_EQ(e.Tag, c.tag);
        EXPECT_EQ(e.Index, c.index);
        EXPECT_EQ(e.Value, c.value);
        EXPECT_EQ(e.IntValue, c.number);
    }
    EXPECT_TRUE(reader.XMLAtEnd());
    // Reading past the end gives an empty element and raises nothing.
    EXPECT_EQ(reader.XMLReadElement().Tag, QString());
    // Long numbers in texts are no error.
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_P(RaceFileReaderTest, AnIndexBeyondAnIntegerIsALoggedError)
{
    // Logging has to be on for the error's text to be kept. The index 99999999999 is above
    // 2147483647, the largest int, so the element comes back without a tag, with one logged error
    // in its place.
    SetErrorLoggingOn(true);
    XMLReader reader(QStringList{QStringLiteral("<Score99999999999>1</Score99999999999>")});
    const XMLElementType e = reader.XMLReadElement();
    EXPECT_TRUE(e.Tag.isEmpty());
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(ErrorLogText().startsWith(QStringLiteral("XMLLib 502 ERangeError")));
}

// A line array, as the defaults reader hands over, feeds the same section
// readers, each stopping at its own closing tag.
TEST_P(RaceFileReaderTest, SectionReadersWorkOnALineArray)
{
    // The lines hold the inside of a header without its opening tag, as a section reader is called
    // after that tag was read. The nested judge and official sections must each end at their own
    // closing tag, or the lines after them would be taken for the wrong section. Unknown elements
    // are passed over without an error.
    XMLReader reader(QStringList{
        QStringLiteral("<Country>CAN</Country>"), QStringLiteral("<HalfPJudge2>"),
        QStringLiteral("<Name>Judge Two</Name>"), QStringLiteral("</HalfPJudge2>"), QStringLiteral("<HalfPJudge7>"),
        QStringLiteral("<Name>ignored</Name>"), QStringLiteral("</HalfPJudge7>"),
        QStringLiteral("<STMinTime4>9</STMinTime4>"), QStringLiteral("<Unknown>x</Unknown>"),
        QStringLiteral("<ACAOfficial>"), QStringLiteral("<Role>TD</Role>"), QStringLiteral("<Last>Lee</Last>"),
        QStringLiteral("</ACAOfficial>"), QStringLiteral("<ScoredRace>y</ScoredRace>"), QStringLiteral("<XC>Y</XC>"),
        QStringLiteral("</Header>"), QStringLiteral("<Country>after</Country>")});
    auto header = std::make_unique<HeaderDataType>();
    reader.XMLReadHeader(*header);
    EXPECT_EQ(header->Country, QStringLiteral("CAN"));
    EXPECT_EQ(header->HalfPJudge[2].Name, QStringLiteral("Judge Two"));
    EXPECT_EQ(header->NumACAOfficials, 1);
    EXPECT_EQ(header->ACAOfficial[1].Role, QStringLiteral("TD"));
    EXPECT_EQ(header->ACAOfficial[1].Last, QStringLiteral("Lee"));
    EXPECT_FALSE(header->ScoredRace);  // only "Y" is true
    EXPECT_TRUE(header->XC);
    EXPECT_FALSE(reader.XMLAtEnd());
    // The header reader must stop right behind its closing tag. Had it read on, Country would have
    // become "after" and this element would be missing.
    EXPECT_EQ(reader.XMLReadElement().Value, QStringLiteral("after"));
    EXPECT_EQ(ErrorCount(), 0);
}

// ------------------------------------------------------------------ older files

TEST_P(RaceFileReaderTest, OlderFormIsConverted)
{
    const QString file = QStringLiteral(TINDREL_TEST_DATA "/RaceFileOlderForm.xml");
    // The bytes are compared again after the load, since converting an older form happens in
    // memory and must not write to the file.
    const QByteArray before = ReadAll(file);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(LoadRaceFile(file)) << LastBox().toStdString();
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(ReadAll(file), before);

    const RaceType& race = Race();
    EXPECT_EQ(race.CurrentSex, 2);  // "women"

    // Report graphics: the defaults, then the older section's slots.
    EXPECT_EQ(race.ReportGraphics[1][1].ImageName, QStringLiteral("default"));
    EXPECT_EQ(race.ReportGraphics[1][3].ImageName, QStringLiteral("default"));
    EXPECT_EQ(race.ReportGraphics[2][1].ImageName, QStringLiteral("default"));
    EXPECT_EQ(race.ReportGraphics[1][2].ImageName, QStringLiteral("club-logo.png"));
    EXPECT_EQ(race.ReportGraphics[1][2].Size, 40);
    EXPECT_EQ(race.ReportGraphics[1][2].XOffset, 5);
    EXPECT_EQ(race.ReportGraphics[1][2].YOffset, 7);
    EXPECT_EQ(race.ReportGraphics[2][5].ImageName, QStringLiteral("sponsor.jpg"));
    EXPECT_EQ(race.ReportGraphics[2][5].Size, 25);

    const SexType& men = race.Sexes[1];
    const HeaderDataType& h = men.NonComp.Header;
    EXPECT_EQ(h.GoverningBody, QStringLiteral("U.S. SKI & SNOWBOARD"));
    EXPECT_EQ(h.LGB, QStringLiteral("NAT"));
    EXPECT_EQ(h.RaceDate, 38000.0);
    EXPECT_EQ(h.RaceLevel, QLatin1Char('U'));
    EXPECT_EQ(h.Weather, QString::fromUtf8("Sunny, -5 \u00B0C"));
    EXPECT_EQ(race.Sexes[2].NonComp.Header.GoverningBody, QStringLiteral("U.S. SKI & SNOWBOARD"));

    // Fixed-width names of older lists are re-spaced; ordinary names are not.
    EXPECT_EQ(men.NonComp.Officials.TD.Name, QStringLiteral("ABCDEFGHIJKLMNOPQR   12345"));
    EXPECT_EQ(men.NonComp.Officials.TD.USSANum, QStringLiteral("X123"));
    EXPECT_EQ(men.NonComp.Officials.Ref.Name, QStringLiteral("Anderson, Michael (USA)"));

    const RunDataType& run1 = men.NonComp.RunData[1];
    EXPECT_EQ(run1.Forunner[1].Name, QStringLiteral("KELLY, Ann"));
    // Times of day are counted in microseconds: 35900000000 is 35900 seconds after midnight, or
    // 09:58:20. The run's start time below is a fraction of a day instead, 36000 seconds of 86400,
    // which is 10:00.
    EXPECT_EQ(run1.ForunnerTimes[1].MicroStart, 35900000000LL);
    EXPECT_EQ(run1.ForunnerTimes[1].MicroFinish, 35960123000LL);
    EXPECT_DOUBLE_EQ(run1.StartTime, 36000.0 / 86400.0);

    const FFactorsDataType& f = men.NonComp.FFactors;
    EXPECT_EQ(f.FNumber[3], 1010);
    EXPECT_EQ(f.FNumber[5], 1000);
    EXPECT_EQ(f.USSAMaxSeed[5], 990);
    EXPECT_EQ(f.FISMaxSeed[5], 990);
    EXPECT_EQ(f.CategoryAdder[1], 0);
    // Together with the factors above this shows that values of the older form reach the fields
    // used now, with the fifth entries filled as well.
    EXPECT_EQ(f.SeedListUsed[1], QStringLiteral("USSA-Men.txt"));

    EXPECT_TRUE(men.NonComp.FISLiveData.FISLiveSending);
    EXPECT_EQ(men.NonComp.FISLiveData.FISLivePassword, QStringLiteral("old-plain"));

    ASSERT_EQ(men.NumberComps, 2);
    const CompetitorType& doe = men.Comps[1];
    EXPECT_EQ(doe.Bib, QStringLiteral("7"));
    // An older entry can hold a special payment, which is kept as the constant AmountPaidComp,
    // while the second competitor has the plain amount 45.
    EXPECT_EQ(doe.AmountPaid, AmountPaidComp);
    EXPECT_EQ(doe.Time[1].Status, 1);
    EXPECT_EQ(doe.Time[1].MicroStart, 36000000000LL);
    EXPECT_EQ(doe.Time[1].MicroFinish, 36075432000LL);
    EXPECT_EQ(doe.Time[1].MicroInterval[1], 36030000000LL);
    EXPECT_EQ(doe.Time[1].MicroStartOfSpeed[2], 36040000000LL);
    EXPECT_EQ(doe.Time[1].MicroEndOfSpeed[2], 36040500000LL);
    // The later of the two forms wins.
    EXPECT_EQ(doe.Time[2].MicroStart, 40000000123LL);
    EXPECT_EQ(doe.Time[2].MicroFinish, 40071000000LL);
    EXPECT_EQ(men.Comps[2].AmountPaid, 45);

    // Freeski ski-cross of an older version: the points came from the
    // snowboard cross entries, for hidden competitors too.
    const SexType& women = race.Sexes[2];
    ASSERT_EQ(women.NumberComps, 1);
    ASSERT_EQ(women.NumberHidden, 1);
    EXPECT_EQ(women.Comps[1].FreestylePoints[2], 120);
    EXPECT_EQ(women.Comps[1].FreestyleFISPoints[2], 85);
    EXPECT_EQ(women.HiddenComps[1].Bib, QStringLiteral("22"));
    EXPECT_EQ(women.HiddenComps[1].FreestylePoints[2], 60);
    // The one regular competitor is in slot 1, so slot 2 must be empty even though a hidden
    // competitor was read in the same half.
    EXPECT_TRUE(women.Comps[2].Bib.isEmpty());

    ASSERT_EQ(TimingLogLines().size(), 2);
    EXPECT_EQ(TimingLogLines()[1], QStringLiteral("10:01:15.432  Finish  Bib 7"));
    const KeyPadLogType& kp = KeyPadLog();
    EXPECT_EQ(kp.PosInGrid, 1);
    // The heading and two rows from the file.
    ASSERT_EQ(kp.Rows.size(), 3u);
    EXPECT_EQ(kp.Rows[0][1], QStringLiteral("KeyPad"));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. Entries that the file leaves out stay empty texts, such as the stamp of the
    // second row, and its judge "2" gets the three blanks of indentation.
    EXPECT_EQ((kp.Rows[1]), (KeyPadLogRow{QStringLiteral("10:02:00"), QStringLiteral("1"), QStringLiteral("Head"),
                                          QStringLiteral("7"), QStringLiteral("55"), QString()}));
    EXPECT_EQ((kp.Rows[2]), (KeyPadLogRow{QString(), QStringLiteral("2"), QStringLiteral("   2"), QStringLiteral("7"),
                                          QStringLiteral("61"), QStringLiteral("re-scored")}));
}

TEST_P(RaceFileReaderTest, FreeskiPointsOfANewerFileAreLeftAlone)
{
    // This competitor has snowboard points of 120 in entry 6, as in an older file, but also an
    // entry of its own for freestyle points. The 120 must not be copied over, so
    // FreestylePoints[2] stays 0.
    ASSERT_TRUE(Load(
        RaceLines({}, {QStringLiteral("<Header>"), QStringLiteral("<Freestyle>Y</Freestyle>"),
                       QStringLiteral("<RaceType>2</RaceType>"), QStringLiteral("</Header>"), QStringLiteral("<Comp>"),
                       QStringLiteral("<Bib>1</Bib>"), QStringLiteral("<FreestylePoints1>0</FreestylePoints1>"),
                       QStringLiteral("<SBPoints6>120</SBPoints6>"), QStringLiteral("</Comp>")})));
    EXPECT_EQ(Race().Sexes[2].Comps[1].FreestylePoints[2], 0);
}

// ------------------------------------------------------------------ values and edge cases

TEST_P(RaceFileReaderTest, CurrentSexSelectsTheWomenOnlyForWomenOrTwo)
{
    // "Women" counts in any case, and so does the number 2; any other text, even "Ladies" or "0",
    // selects the Men.
    const std::pair<QString, int> cases[] = {
        {QStringLiteral("Women"), 2}, {QStringLiteral("women"), 2},  {QStringLiteral("WOMEN"), 2},
        {QStringLiteral("2"), 2},     {QStringLiteral("Ladies"), 1}, {QStringLiteral("Men"), 1},
        {QStringLiteral("0"), 1},
    };
    for (const auto& [value, sex] : cases) {
        SCOPED_TRACE(value.toStdString());
        ASSERT_TRUE(Load(RaceLines({}, {}, {}, value)));
        EXPECT_EQ(Race().CurrentSex, sex);
    }
}

TEST_P(RaceFileReaderTest, LiveResultsRegistrationNeedsAValidKey)
{
    const QString valid = QStringLiteral("0123456789abcdef0123456789abcdef");
    // Three keys that must fail: 31 characters, one capital letter, and no key at all.
    const std::pair<QString, bool> cases[] = {
        {valid, true},
        {valid.left(31), false},
        {QStringLiteral("0123456789Abcdef0123456789abcdef"), false},
        {QString(), false},
    };
    for (const auto& [key, kept] : cases) {
        SCOPED_TRACE(key.toStdString());
        QStringList rt{QStringLiteral("<RTData>"),
                       QStringLiteral("<RTRaceID>4711</RTRaceID>"),
                       QStringLiteral("<RTPassword>****</RTPassword>"),
                       QStringLiteral("<RTDontSend>N</RTDontSend>"),
                       QStringLiteral("<RTDate>45000</RTDate>"),
                       QStringLiteral("<RTTime>43200</RTTime>")};
        // The empty case leaves the element out, so it tests a file without a key and not one with
        // an empty element.
        if (!key.isEmpty())
            rt << QStringLiteral("<RTRaceKey>") + key + QStringLiteral("</RTRaceKey>");
        rt << QStringLiteral("</RTData>");
        ASSERT_TRUE(Load(RaceLines(rt, {})));
        const RTDataType& r = Race().Sexes[1].NonComp.RTData;
        // The id and the key stand or fall together: without a valid key the id goes back to 0.
        // The other entries of the section are kept in either case.
        EXPECT_EQ(r.RTRaceID, kept ? 4711 : 0);
        EXPECT_EQ(r.RTRaceKey, kept ? key : QString());
        // The stored row of asterisks is what comes back.
        EXPECT_EQ(r.RTPassword, QStringLiteral("****"));
        // The file says "N", yet the flag is set, because the element's presence decides and its
        // value is not looked at.
        EXPECT_TRUE(r.RTDontSend);  // present at all
        EXPECT_EQ(r.RTDate, 45000.0);
        // The file gives seconds and the field a fraction of a day: 43200 of 86400 is 0.5.
        EXPECT_DOUBLE_EQ(r.RTTime, 0.5);
    }
}

TEST_P(RaceFileReaderTest, FISLivePasswordIsReadInBothForms)
{
    // The element ending in X holds the scrambled form and the one without it the plain text. Each
    // half carries one of the two, and both must give the readable password in memory. The "&"
    // shows that the scrambled form needs no escaping in the file.
    const QString scrambled = ScrambleToHex(1, QStringLiteral("s3cr&t"));
    ASSERT_TRUE(
        Load(RaceLines({QStringLiteral("<FISLiveData>"),
                        QStringLiteral("<FISLivePasswordX>") + scrambled + QStringLiteral("</FISLivePasswordX>"),
                        QStringLiteral("</FISLiveData>")},
                       {QStringLiteral("<FISLiveData>"), QStringLiteral("<FISLivePassword>plain</FISLivePassword>"),
                        QStringLiteral("</FISLiveData>")})));
    EXPECT_EQ(Race().Sexes[1].NonComp.FISLiveData.FISLivePassword, QStringLiteral("s3cr&t"));
    EXPECT_EQ(Race().Sexes[2].NonComp.FISLiveData.FISLivePassword, QStringLiteral("plain"));
}

TEST_P(RaceFileReaderTest, ValuesOfACompetitor)
{
    // One load covers many single rules: the nested rounds and runs have to reach their own slots,
    // a text of two letters fills a one-letter field, and the elements that are not taken over
    // must not stop the load.
    ASSERT_TRUE(Load(RaceLines(
        {QStringLiteral("<Notes>"),
         QStringLiteral("<Page2>a|b||c&#10;d</Page2>"),
         QStringLiteral("<CurrentPage>1</CurrentPage>"),
         QStringLiteral("</Notes>"),
         QStringLiteral("<Comp>"),
         QStringLiteral("<Bib>7</Bib>"),
         QStringLiteral("<Name>A&amp;lt;B &lt;b&gt;</Name>"),
         QStringLiteral("<MastersSex>Fx</MastersSex>"),
         QStringLiteral("<UssaPoints11>5</UssaPoints11>"),
         QStringLiteral("<Time1>"),
         QStringLiteral("<Audit3>") + ScrambleToHex(3, QStringLiteral("changed by hand")) + QStringLiteral("</Audit3>"),
         QStringLiteral("</Time1>"),
         QStringLiteral("<HalfPRound2>"),
         QStringLiteral("<Run3>"),
         QStringLiteral("<Status>4</Status>"),
         QStringLiteral("<Score6>65535</Score6>"),
         QStringLiteral("</Run3>"),
         QStringLiteral("</HalfPRound2>"),
         QStringLiteral("<BXRound5>"),
         QStringLiteral("<Heat>3</Heat>"),
         QStringLiteral("<Rank>2</Rank>"),
         QStringLiteral("</BXRound5>"),
         QStringLiteral("<CompID>99</CompID>"),
         QStringLiteral("<Sex>F</Sex>"),
         QStringLiteral("</Comp>")},
        {})));
    const SexType& men = Race().Sexes[1];
    // Each "|" stands for a line end and becomes CR LF, so the double one gives an empty line. The
    // reference "&#10;" is a lone line feed in the text and stays one.
    EXPECT_EQ(men.NonComp.Notes.Page[2], QStringLiteral("a\r\nb\r\n\r\nc\nd"));
    EXPECT_EQ(men.NonComp.Notes.CurrentPage, 1);
    const CompetitorType& c = men.Comps[1];
    // "&amp;lt;" is resolved once to "&lt;", while "&lt;b&gt;" becomes real brackets. Resolving
    // twice would lose the difference.
    EXPECT_EQ(c.Name, QStringLiteral("A&lt;B <b>"));
    EXPECT_EQ(c.MastersSex, QLatin1Char('F'));
    EXPECT_EQ(c.Time[1].Audit[3], QStringLiteral("changed by hand"));
    EXPECT_EQ(c.HalfPRound[2].Run[3].Status, 4);
    // 65535 is the largest unsigned 16-bit number; it must come back unchanged and not as -1.
    EXPECT_EQ(c.HalfPRound[2].Run[3].Score[6], 65535);
    EXPECT_EQ(c.BXRound[5].Heat, 3);
    EXPECT_EQ(c.BXRound[5].Rank, 2);
    // The companion's record fields are not taken from a file; the load
    // hands out its own id.
    EXPECT_NE(c.CompID, 99);
    EXPECT_GT(c.ChangeStamp, 0);
}

// Just the exact spelling "Head" stays at the margin; "head" and "3" both get three blanks. The
// sizes include the heading, so three rows in the file make four in the log.
TEST_P(RaceFileReaderTest, KeyPadJudgesAreIndentedUnderTheHeadJudge)
{
    ASSERT_TRUE(Load(RaceLines(
        {}, {},
        {QStringLiteral("<KeyPadLog>"), QStringLiteral("<PosInGrid>2</PosInGrid>"), QStringLiteral("<KeyPadLogRow>"),
         QStringLiteral("<Judge>Head</Judge>"), QStringLiteral("</KeyPadLogRow>"), QStringLiteral("<KeyPadLogRow>"),
         QStringLiteral("<Judge>head</Judge>"), QStringLiteral("</KeyPadLogRow>"), QStringLiteral("<KeyPadLogRow>"),
         QStringLiteral("<Judge>3</Judge>"), QStringLiteral("</KeyPadLogRow>"), QStringLiteral("</KeyPadLog>")})));
    const KeyPadLogType& kp = KeyPadLog();
    EXPECT_EQ(kp.PosInGrid, 2);
    ASSERT_EQ(kp.Rows.size(), 4u);
    EXPECT_EQ(kp.Rows[1][2], QStringLiteral("Head"));
    EXPECT_EQ(kp.Rows[2][2], QStringLiteral("   head"));
    EXPECT_EQ(kp.Rows[3][2], QStringLiteral("   3"));
}

// ------------------------------------------------------------------ the load's effects

TEST_P(RaceFileReaderTest, ALoadReplacesTheRaceAndTellsTheCompanion)
{
    QStringList opened;
    SetRaceFileOpenedHandler([&](const QString& name) { opened << name; });
    // The race replaced holds competitors in slots the loaded race leaves
    // empty: none of them may stay.
    Race().Sexes[1].NumberComps = 3;
    for (int i = 1; i <= 3; ++i)
        Race().Sexes[1].Comps[i].Name = QStringLiteral("old");
    // The last hidden slot is filled as well, far behind the counters, so clearing just the slots
    // that are counted as used would not be enough.
    Race().Sexes[1].HiddenComps[MaxHiddenCompetitors].Bib = QStringLiteral("9");
    Race().Sexes[2].Comps[3].Time[1].MicroFinish = 123;
    Race().Sexes[2].HiddenComps[2].FISNumber = QStringLiteral("old");
    RawDataList() << QStringLiteral("raw");
    AddToTimingLog(QStringLiteral("old line"), false);
    // Taken before the load, because the version is a running count and just its rise by one can
    // be checked.
    const int version = RaceContextVersion();

    const QString file =
        Write(QStringLiteral("ok.Tindrel"),
              RaceLines({QStringLiteral("<Header>"), QStringLiteral("<RaceName>Cup</RaceName>"),
                         QStringLiteral("<USCSAVideoOutput>Y</USCSAVideoOutput>"), QStringLiteral("</Header>")},
                        Comps(2, false) + Comps(1, true), {}, QStringLiteral("Women")));
    ASSERT_TRUE(LoadRaceFile(file));

    EXPECT_EQ(Race().Sexes[1].NumberComps, 0);
    EXPECT_EQ(Race().Sexes[2].NumberComps, 2);
    EXPECT_EQ(Race().Sexes[2].NumberHidden, 1);
    // Checks every slot behind the used ones in both halves against a fresh competitor. It stops
    // at the first difference, since hundreds of slots would otherwise report the same fault.
    for (int s = 1; s <= 2; ++s) {
        const SexType& half = Race().Sexes[s];
        for (int i = half.NumberComps + 1; i <= MaxCompetitors; ++i)
            ASSERT_TRUE(half.Comps[i] == CompetitorType{}) << s << " " << i;
        for (int i = half.NumberHidden + 1; i <= MaxHiddenCompetitors; ++i)
            ASSERT_TRUE(half.HiddenComps[i] == CompetitorType{}) << s << " hidden " << i;
    }
    EXPECT_EQ(Race().Sexes[2].Comps[2].Name, QStringLiteral("N2"));
    EXPECT_EQ(Race().Sexes[2].HiddenComps[1].Name, QStringLiteral("N1"));
    EXPECT_EQ(LastGoodRaceFile(), file);
    EXPECT_EQ(RaceContextVersion(), version + 1);
    EXPECT_TRUE(USCSAVideoOutput());
    EXPECT_TRUE(RawDataList().isEmpty());
    EXPECT_TRUE(TimingLogLines().isEmpty());
    // The file has no keypad section, so the log is back in its cleared state: no position, the
    // heading and one empty row. The raw data and the timing log are emptied in the same way.
    EXPECT_EQ(KeyPadLog().PosInGrid, -1);
    EXPECT_EQ(KeyPadLog().Rows.size(), 2u);
    EXPECT_EQ(opened, QStringList{file});
    EXPECT_FALSE(RaceFileBusy());

    const auto& q = ChangeQueue();
    // The order counts: ClearRace comes before the records of the new race, so the companion drops
    // the old race first. Four entries for three loaded competitors also show that the load queues
    // no entry for each competitor; they are just given ids and stamps.
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0].Description, QStringLiteral("ClearRace"));
    EXPECT_EQ(q[0].Data, QStringLiteral("ClearRace"));
    EXPECT_EQ(q[1].Description, QStringLiteral("CurrentSex"));
    EXPECT_EQ(q[1].Data, QStringLiteral("CurrentSex|<CurrentSex>2</CurrentSex>"));
    EXPECT_EQ(q[2].Description, QStringLiteral("Header1"));
    // A queue entry is the record's name, a "|" and then the record's text.
    EXPECT_EQ(q[2].Data, QStringLiteral("Header1|") + PipeHeaderText(Race().Sexes[1].NonComp.Header));
    EXPECT_TRUE(q[2].Data.contains(QStringLiteral("<RaceName>Cup</RaceName>")));
    EXPECT_EQ(q[3].Description, QStringLiteral("Header2"));
    for (const CompetitorType* c :
         {&Race().Sexes[2].Comps[1], &Race().Sexes[2].Comps[2], &Race().Sexes[2].HiddenComps[1]}) {
        EXPECT_GT(c->CompID, 0);
        EXPECT_GT(c->ChangeStamp, 0);
    }
    EXPECT_TRUE(prompt.shown.empty());
}

// The collegiate video setting belongs to the race that has it: a race
// loaded next without it has it off, and saving that race leaves it out.
TEST_P(RaceFileReaderTest, TheVideoSettingOfOneRaceDoesNotCarryOverToTheNext)
{
    ASSERT_TRUE(LoadRaceFile(
        Write(QStringLiteral("with.Tindrel"),
              RaceLines({QStringLiteral("<Header>"), QStringLiteral("<USCSAVideoOutput>Y</USCSAVideoOutput>"),
                         QStringLiteral("</Header>")},
                        {}))));
    // Without this check the test would pass even if the setting were never read from the file.
    ASSERT_TRUE(USCSAVideoOutput());
    const QString second = Write(QStringLiteral("without.Tindrel"), RaceLines(Comps(1, false), {}));
    ASSERT_TRUE(LoadRaceFile(second));
    EXPECT_FALSE(USCSAVideoOutput());
    ASSERT_TRUE(SaveRaceFile(second, Race(), true));
    const QByteArray saved = ReadAll(second);
    // Shows that the save did write the race, so the missing setting below is not just the result
    // of an empty file.
    EXPECT_TRUE(saved.contains("<Bib>1</Bib>"));
    EXPECT_FALSE(saved.contains("USCSAVideoOutput"));
}

TEST_P(RaceFileReaderTest, NoLoadWhileARaceFileIsBusy)
{
    // The file itself is good, so the busy state is the one reason for the refusals.
    const QString file = Write(QStringLiteral("ok.Tindrel"), RaceLines(Comps(1, false), {}));
    SetSavingRaceFile(true);
    EXPECT_FALSE(LoadRaceFile(file));
    SetSavingRaceFile(false);
    SetReadingRaceFile(true);
    EXPECT_FALSE(LoadRaceFile(file));
    // The refused load must leave the flag as it found it: it belongs to the load already under
    // way, and clearing it would let another one start.
    EXPECT_TRUE(ReadingRaceFile());
    SetReadingRaceFile(false);
    // A refusal for this reason is silent, unlike one for a damaged file.
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(Race().Sexes[1].NumberComps, 0);
}

// Each damaged file is refused with its message; the race, the logs and the
// file stay exactly as they were.
TEST_P(RaceFileReaderTest, DamagedFilesAreRefusedAndChangeNothing)
{
    // A race in memory, with logs, taken from a good file.
    const QStringList good = RaceLines(
        {QStringLiteral("<Header>"), QStringLiteral("<RaceName>Good</RaceName>"), QStringLiteral("</Header>"),
         QStringLiteral("<Comp>"), QStringLiteral("<Bib>1</Bib>"), QStringLiteral("<Name>ONE, Ann</Name>"),
         QStringLiteral("<YearOfBirth>2001</YearOfBirth>"), QStringLiteral("</Comp>")},
        Comps(2, false),
        {QStringLiteral("<TimingLog>"), QStringLiteral("<Log>line one</Log>"), QStringLiteral("</TimingLog>"),
         QStringLiteral("<KeyPadLog>"), QStringLiteral("<PosInGrid>0</PosInGrid>"), QStringLiteral("<KeyPadLogRow>"),
         QStringLiteral("<Judge>Head</Judge>"), QStringLiteral("</KeyPadLogRow>"), QStringLiteral("</KeyPadLog>")});
    ASSERT_TRUE(Load(good));
    ASSERT_EQ(Race().Sexes[1].Comps[1].Name, QStringLiteral("ONE, Ann"));
    // Held on the heap because a race is too big for the stack. It is the state every refused load
    // below is compared with.
    const auto race = std::make_unique<RaceType>(Race());
    const QStringList log = TimingLogLines();
    const KeyPadLogType keyPad = KeyPadLog();
    const QString lastGood = LastGoodRaceFile();
    const int version = RaceContextVersion();
    const QByteArray goodBytes = Crlf(good);
    // Position of the name line, counted from 0. The file's line is thus nameLine + 1, the year
    // after it nameLine + 2 and the closing tag of the competitor nameLine + 3.
    const int nameLine = static_cast<int>(good.indexOf(QStringLiteral("<Name>ONE, Ann</Name>")));
    ASSERT_GT(nameLine, 0);

    // Replaces the first line equal to the given text. The new text may hold a line end of its
    // own, which is how the keypad case adds a line.
    auto replaced = [&](const QString& from, const QString& to) {
        QStringList l = good;
        l.replace(l.indexOf(from), to);
        return Crlf(l);
    };
    // The length is given because the text holds a NUL, at which a plain C string would end:
    // "ONE,", the NUL and "Ann" make 8 bytes.
    QByteArray nul = goodBytes;
    nul.replace("ONE, Ann", QByteArray("ONE,\0Ann", 8));
    // C3 announces a second byte from 80 to BF, and 28 is none, so the text is not valid UTF-8.
    // The literal is split before "Ann" because the "A" would otherwise be read as a further digit
    // of the hex escape.
    QByteArray badUtf8 = QByteArray("\xEF\xBB\xBF") + goodBytes;
    badUtf8.replace("ONE, Ann",
                    "ONE,\xC3\x28"
                    "Ann");
    QByteArray goodUtf8 = QByteArray("\xEF\xBB\xBF") + goodBytes;
    goodUtf8.replace("ONE, Ann", "ONE, \xC3\x85sa");

    struct Case {
        const char* what;
        QByteArray bytes;
        QString message;
    };
    // Damage to the structure is reported by line, a number that does not fit by element and line.
    // A file cut after a whole line has no bad line to name, so the message speaks of missing
    // sections. The number of 18 digits still fits 64 bits and must be caught when it is put into
    // its field; the index is checked in the same way as a value.
    const Case cases[] = {
        {"cut short", Crlf(good.mid(0, nameLine + 1)),
         QStringLiteral("Incomplete race file: missing race or gender sections.")},
        {"empty", QByteArray(), QStringLiteral("Incomplete race file: missing race or gender sections.")},
        {"broken line", replaced(QStringLiteral("<Name>ONE, Ann</Name>"), QStringLiteral("<Name>ONE, Ann</Nam>")),
         LineError(nameLine + 1)},
        {"wrong section", replaced(QStringLiteral("</Comp>"), QStringLiteral("</Header>")), LineError(nameLine + 3)},
        {"NUL byte", nul, LineError(nameLine + 1)},
        {"invalid UTF-8 after a byte-order mark", badUtf8, LineError(nameLine + 1)},
        // Whole numbers too big for their field name the element and line.
        {"11 digits",
         replaced(QStringLiteral("<YearOfBirth>2001</YearOfBirth>"),
                  QStringLiteral("<YearOfBirth>99999999999</YearOfBirth>")),
         FieldError(QStringLiteral("YearOfBirth"), nameLine + 2)},
        {"18 digits",
         replaced(QStringLiteral("<YearOfBirth>2001</YearOfBirth>"),
                  QStringLiteral("<YearOfBirth>999999999999999999</YearOfBirth>")),
         FieldError(QStringLiteral("YearOfBirth"), nameLine + 2)},
        {"negative, 11 digits",
         replaced(QStringLiteral("<YearOfBirth>2001</YearOfBirth>"),
                  QStringLiteral("<YearOfBirth>-99999999999</YearOfBirth>")),
         FieldError(QStringLiteral("YearOfBirth"), nameLine + 2)},
        {"index too big",
         replaced(QStringLiteral("<YearOfBirth>2001</YearOfBirth>"),
                  QStringLiteral("<Score99999999999>1</Score99999999999>")),
         FieldError(QStringLiteral("Score99999999999"), nameLine + 2)},
        {"indexed element",
         replaced(QStringLiteral("<RaceName>Good</RaceName>"), QStringLiteral("<STMinTime2>99999999999</STMinTime2>")),
         FieldError(QStringLiteral("STMinTime2"),
                    static_cast<int>(good.indexOf(QStringLiteral("<RaceName>Good</RaceName>"))) + 1)},
        {"keypad entry outside a row",
         replaced(QStringLiteral("<PosInGrid>0</PosInGrid>"),
                  QStringLiteral("<PosInGrid>0</PosInGrid>\r\n<Bib>4</Bib>")),
         QStringLiteral("XMLLib: EReadError")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = Path(QStringLiteral("bad.Tindrel"));
        WriteAll(file, c.bytes);
        // Cleared for each case, so the count of one below means that this load showed exactly one
        // box.
        prompt.shown.clear();
        EXPECT_FALSE(LoadRaceFile(file));
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
        EXPECT_EQ(prompt.shown[0].text, LoadBox(file, c.message));
        EXPECT_TRUE(*race == Race());
        EXPECT_EQ(TimingLogLines(), log);
        EXPECT_EQ(KeyPadLog().Rows, keyPad.Rows);
        EXPECT_EQ(KeyPadLog().PosInGrid, keyPad.PosInGrid);
        EXPECT_EQ(LastGoodRaceFile(), lastGood);
        EXPECT_EQ(RaceContextVersion(), version);
        // A refused file stays on the disk byte for byte.
        EXPECT_EQ(ReadAll(file), c.bytes);
        // A load that ends in an error must release the busy state too, or every later load would
        // be refused.
        EXPECT_FALSE(RaceFileBusy());
    }

    // A missing file names the file.
    prompt.shown.clear();
    const QString missing = Path(QStringLiteral("missing.Tindrel"));
    EXPECT_FALSE(LoadRaceFile(missing));
    ASSERT_EQ(prompt.shown.size(), 1u);
    // The rest of this message comes after the quoted file name and is not fixed by the test, so
    // the common ending is cut off and just the beginning is compared.
    EXPECT_TRUE(prompt.shown[0].text.startsWith(
        LoadBox(missing, QStringLiteral("Cannot open file \"")).chopped(LoadBoxEnd.size())));
    EXPECT_TRUE(*race == Race());

    // Valid UTF-8 after a byte-order mark is read as UTF-8.
    prompt.shown.clear();
    // The mark decides the encoding: the bytes C3 85 behind it are the one letter "Å", which as
    // Windows-1252 would be two characters.
    WriteAll(Path(QStringLiteral("utf8.Tindrel")), goodUtf8);
    ASSERT_TRUE(LoadRaceFile(Path(QStringLiteral("utf8.Tindrel"))));
    EXPECT_EQ(Race().Sexes[1].Comps[1].Name, QString::fromUtf8("ONE, \u00C5sa"));
}

// The structure is checked in the same walk as the parse: the first bad line
// and the message are those of a check of the whole file before the parse,
// wherever the damage lies (after sections already read, after an element
// whose number did not fit, behind the first piece of a big file), and a NUL
// comes before any damage.
TEST_P(RaceFileReaderTest, TheWalkFindsTheFirstDamageAsAWholeFileCheck)
{
    QStringList timingLog{QStringLiteral("<TimingLog>")};
    // Enough lines to run well past the pieces the file is read in.
    for (int i = 0; i < 40000; ++i)
        timingLog << QStringLiteral("<Log>%1 C0 impulse padding padding</Log>").arg(i, 6, 10, QLatin1Char('0'));
    timingLog << QStringLiteral("</TimingLog>");
    const QStringList good = RaceLines(
        {QStringLiteral("<Header>"), QStringLiteral("<HalfPJudge2>"), QStringLiteral("<Name>Judge</Name>"),
         QStringLiteral("</HalfPJudge2>"), QStringLiteral("<RaceName>Good</RaceName>"), QStringLiteral("</Header>"),
         QStringLiteral("<Comp>"), QStringLiteral("<Bib>1</Bib>"), QStringLiteral("<Name>ONE, Ann</Name>"),
         QStringLiteral("<YearOfBirth>2001</YearOfBirth>"), QStringLiteral("</Comp>")},
        Comps(2, false), timingLog);
    ASSERT_TRUE(Load(good));
    const auto race = std::make_unique<RaceType>(Race());
    const QStringList log = TimingLogLines();

    // Position of the first line equal to the text, counted from 0; the expected messages add one.
    const auto at = [&](const QString& line) { return static_cast<int>(good.indexOf(line)); };
    const int judge = at(QStringLiteral("<Name>Judge</Name>"));
    const int raceName = at(QStringLiteral("<RaceName>Good</RaceName>"));
    const int name = at(QStringLiteral("<Name>ONE, Ann</Name>"));
    const int year = at(QStringLiteral("<YearOfBirth>2001</YearOfBirth>"));
    const int deepLog = at(QStringLiteral("<Log>035000 C0 impulse padding padding</Log>"));
    const int women = at(QStringLiteral("  <Women>"));
    // indexOf gives -1 for a line that is not there, and the cases below would then change or name
    // a wrong line.
    ASSERT_TRUE(judge > 0 && raceName > 0 && name > 0 && deepLog > 0 && women > 0);
    // The file is read in pieces of 1 MiB.
    ASSERT_GT(Crlf(good.mid(0, deepLog)).size(), 1 << 20);

    // Lines changed by index: each pair replaces a line (an empty text
    // removes it).
    const auto changed = [&](std::initializer_list<std::pair<int, QString>> changes) {
        QStringList l = good;
        for (const auto& [i, text] : changes)
            l[i] = text;
        l.removeAll(QString());
        return l;
    };
    const QString incomplete = QStringLiteral("Incomplete race file: missing race or gender sections.");
    QByteArray cut = Crlf(good);
    // Five bytes into the tag, so the file ends with "<Race" and no line end.
    cut.truncate(cut.indexOf("<RaceName>") + 5);
    QByteArray crInValue = Crlf(good).replace("ONE, Ann", "ONE,\rAnn");
    QByteArray crBeforeLineEnd = Crlf(good).replace("ONE, Ann</Name>\r\n", "ONE, Ann</Name>\r\r\n");
    // Two faults in one file: a broken closing tag near the start and a NUL far behind it. The NUL
    // has to be the one reported, although the walk meets the other first.
    QByteArray nulDeep = Crlf(changed({{name, QStringLiteral("<Name>ONE, Ann</Nam>")}}));
    // Nine bytes replace nine, with the NUL in place of the blank.
    nulDeep.replace("035000 C0", QByteArray("035000\0C0", 9));

    struct Case {
        const char* what;
        QByteArray bytes;
        QString message;
    };
    // The message is that of the first fault in the structure, even when a number that did not fit
    // came earlier: in the third case the year is too big, but the broken log line far behind it
    // is named. The number women + 9 is the closing line of the Women section: two competitors of
    // four lines each lie between the tags.
    const Case cases[] = {
        {"bad line inside a section a handler reads",
         Crlf(changed({{judge, QStringLiteral("<Name>Judge</Nme>")}})), LineError(judge + 1)},
        {"bad line after a nested section was read",
         Crlf(changed({{raceName, QStringLiteral("<RaceName>Good</RaceNam>")}})), LineError(raceName + 1)},
        {"damage after a number too big for its field",
         Crlf(changed({{year, QStringLiteral("<YearOfBirth>99999999999</YearOfBirth>")},
                       {deepLog, QStringLiteral("<Log>x</Lg>")}})),
         LineError(deepLog + 1)},
        {"bad line behind the first piece", Crlf(changed({{deepLog, QStringLiteral("<Log>x")}})),
         LineError(deepLog + 1)},
        {"cut inside a line", cut, LineError(raceName + 1)},
        {"cut after a whole line", Crlf(good.mid(0, women)), incomplete},
        {"CR inside a value", crInValue, LineError(name + 1)},
        {"CR before the line end", crBeforeLineEnd, LineError(name + 1)},
        {"missing Women section", Crlf(changed({{women, QString()}, {women + 9, QString()}})), incomplete},
        {"second Men section",
         Crlf(changed({{women, QStringLiteral("  <Men>")}, {women + 9, QStringLiteral("  </Men>")}})),
         LineError(women + 1)},
        {"NUL behind the first piece, after damage", nulDeep, LineError(deepLog + 1)},
        // Tag names and closing tags of every length, told apart in the middle.
        {"closing tag differing in its middle",
         Crlf(changed({{raceName, QStringLiteral("<RaceName>Good</RaceNbme>")}})), LineError(raceName + 1)},
        {"closing tag differing in its last byte",
         Crlf(changed({{raceName, QStringLiteral("<RaceName>Good</RaceNamf>")}})), LineError(raceName + 1)},
        {"sixteen-byte closing tag differing in its last byte",
         Crlf(changed({{raceName, QStringLiteral("<RaceNameOfTheDay>Good</RaceNameOfTheDaz>")}})),
         LineError(raceName + 1)},
        {"long closing tag differing in one byte",
         Crlf(changed({{raceName, QStringLiteral("<RaceNameOfTheDayX>Good</RaceNameOfTheDayY>")}})),
         LineError(raceName + 1)},
        {"a byte outside a tag name", Crlf(changed({{raceName, QStringLiteral("<Race-Name>Good</Race-Name>")}})),
         LineError(raceName + 1)},
        {"a byte outside a tag name near the end of a long name",
         Crlf(changed({{raceName, QStringLiteral("<RaceNameOfTheDa.>Good</RaceNameOfTheDa.>")}})),
         LineError(raceName + 1)},
        {"a byte above 127 in a tag name",
         Crlf(changed({{raceName, QStringLiteral("<RaceN\u00E4me>Good</RaceN\u00E4me>")}})),
         LineError(raceName + 1)},
        {"a short opening tag with a bad byte", Crlf(changed({{judge - 1, QStringLiteral("<Half@>")}})),
         LineError(judge)},
        // Deep indentation, across the blocks a line is scanned in.
        {"bad line indented past two blocks",
         Crlf(changed({{judge, QString(37, u' ') + QStringLiteral("<Name>Judge</Nme>")}})), LineError(judge + 1)},
        {"CR among the leading blanks", Crlf(good).replace("<RaceName>Good", "      \r   <RaceName>Good"),
         LineError(raceName + 1)},
        {"CR among many leading blanks",
         Crlf(good).replace("<RaceName>Good", QByteArray(20, ' ') + "\r" + QByteArray(20, ' ') + "<RaceName>Good"),
         LineError(raceName + 1)},
    };
    // Guards the distance of 9 used in the cases above; a change of the two competitors would make
    // them hit another line.
    ASSERT_EQ(good[women + 9], QStringLiteral("  </Women>"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = Path(QStringLiteral("bad.Tindrel"));
        WriteAll(file, c.bytes);
        prompt.shown.clear();
        EXPECT_FALSE(LoadRaceFile(file));
        EXPECT_EQ(LastBox(), LoadBox(file, c.message));
        EXPECT_TRUE(*race == Race());
        EXPECT_EQ(TimingLogLines(), log);
        // The check of the whole list of lines agrees.
        if (!c.bytes.contains('\0')) {
            try {
                // Has to raise, with the same text as the box has; returning normally is a
                // failure.
                CheckRaceFileStructure(SplitTextLines(DecodeCp1252(c.bytes)));
                ADD_FAILURE() << "the whole-file check passes";
            } catch (const EReadError& e) {
                EXPECT_EQ(ExceptionMessage(e), c.message);
            }
        }
    }

    // Line feeds alone, no line end after the last line, a CR alone ending
    // the file, and blanks and tabs of any width around the lines (blank
    // lines too) read the same.
    QStringList padded;
    // The widths run through different cycles, up to 40 blanks or 6 tabs in front and 18 blanks
    // behind, so lines begin and end at many different offsets. A line of blanks follows every
    // 97th line.
    for (int i = 0; i < good.size(); ++i) {
        const QString lead = i % 3 == 0 ? QString(i % 41, u' ') : QString(i % 7, u'\t');
        padded << lead + good[i].trimmed() + QString(i % 19, u' ');
        if (i % 97 == 0)
            padded << QString(i % 35, u' ');
    }
    // Five forms of one good file: line feeds without a last one, CR LF without the last pair, the
    // same ending in a lone CR, and the padded lines with either line end.
    for (const QByteArray& bytes :
         {EncodeCp1252(good.join(u'\n')), Crlf(good).chopped(2), Crlf(good).chopped(1), Crlf(padded), EncodeCp1252(padded.join(u'\n'))}) {
        // Empties the store first, so the values checked below come from this load and not from
        // the one before.
        ResetRaceStore();
        WriteAll(Path(QStringLiteral("lf.Tindrel")), bytes);
        ASSERT_TRUE(LoadRaceFile(Path(QStringLiteral("lf.Tindrel"))));
        const SexType& men = Race().Sexes[1];
        EXPECT_EQ(men.NonComp.Header.HalfPJudge[2].Name, QStringLiteral("Judge"));
        EXPECT_EQ(men.NonComp.Header.RaceName, QStringLiteral("Good"));
        ASSERT_EQ(men.NumberComps, 1);
        EXPECT_EQ(men.Comps[1].Name, QStringLiteral("ONE, Ann"));
        EXPECT_EQ(Race().Sexes[2].NumberComps, 2);
        EXPECT_EQ(TimingLogLines(), log);
    }
}

// The limit counts regular and hidden competitors apart: 500 of each fit,
// the 501st of either kind is refused.
TEST_P(RaceFileReaderTest, AHalfHoldsAtMost500OfEachKind)
{
    // A thousand competitors in one half load, as each kind has its own count and its own 500
    // slots.
    ASSERT_TRUE(Load(RaceLines({}, Comps(500, false) + Comps(500, true))));
    EXPECT_EQ(Race().Sexes[2].NumberComps, 500);
    EXPECT_EQ(Race().Sexes[2].NumberHidden, 500);
    EXPECT_EQ(Race().Sexes[2].Comps[500].Bib, QStringLiteral("500"));
    EXPECT_EQ(Race().Sexes[2].HiddenComps[500].Bib, QStringLiteral("500"));

    const auto race = std::make_unique<RaceType>(Race());
    // The second case has just three regular competitors, so its refusal can come from the hidden
    // count alone. The Men's half is good in both, and must still not reach the race in memory.
    const std::pair<QStringList, QString> cases[] = {
        {Comps(501, false), QStringLiteral("Too many competitors in race file.")},
        {Comps(3, false) + Comps(501, true), QStringLiteral("Too many hidden competitors in race file.")},
    };
    for (const auto& [women, message] : cases) {
        SCOPED_TRACE(message.toStdString());
        prompt.shown.clear();
        EXPECT_FALSE(Load(RaceLines(Comps(2, false), women)));
        EXPECT_EQ(LastBox(), LoadBox(Path(QStringLiteral("t.Tindrel")), message));
        EXPECT_TRUE(*race == Race());
    }
}

// Competitors are read straight into their slots: a hidden one must not leave
// anything behind in the competitor slot it was read into, and the limits
// hold whichever kind fills up first.
TEST_P(RaceFileReaderTest, HiddenCompetitorsLeaveNothingInTheCompetitorSlots)
{
    // The second competitor is hidden and has a team and a factor, while the third has neither.
    // Read into the same slot, the third would show "H" and 7 if the slot were not emptied in
    // between.
    const QStringList women{
        QStringLiteral("<Comp>"),
        QStringLiteral("<Bib>1</Bib>"),
        QStringLiteral("<Team>T1</Team>"),
        QStringLiteral("</Comp>"),
        QStringLiteral("<Comp>"),
        QStringLiteral("<Bib>2</Bib>"),
        QStringLiteral("<Team>H</Team>"),
        QStringLiteral("<ParaFactor>7</ParaFactor>"),
        QStringLiteral("<Hidden>Y</Hidden>"),
        QStringLiteral("</Comp>"),
        QStringLiteral("<Comp>"),
        QStringLiteral("<Bib>3</Bib>"),
        QStringLiteral("</Comp>"),
    };
    ASSERT_TRUE(Load(RaceLines({}, women)));
    const SexType& half = Race().Sexes[2];
    ASSERT_EQ(half.NumberComps, 2);
    ASSERT_EQ(half.NumberHidden, 1);
    EXPECT_EQ(half.Comps[1].Team, QStringLiteral("T1"));
    EXPECT_EQ(half.Comps[2].Bib, QStringLiteral("3"));
    EXPECT_EQ(half.Comps[2].Team, QString());
    EXPECT_EQ(half.Comps[2].ParaFactor, 0);
    EXPECT_EQ(half.HiddenComps[1].Team, QStringLiteral("H"));
    EXPECT_EQ(half.HiddenComps[1].ParaFactor, 7);
    EXPECT_TRUE(half.Comps[3] == CompetitorType{});
    EXPECT_TRUE(half.HiddenComps[2] == CompetitorType{});

    // 500 hidden, then competitors: both kinds full.
    ASSERT_TRUE(Load(RaceLines({}, Comps(500, true) + Comps(500, false))));
    EXPECT_EQ(Race().Sexes[2].NumberComps, 500);
    EXPECT_EQ(Race().Sexes[2].NumberHidden, 500);
    EXPECT_EQ(Race().Sexes[2].Comps[500].Bib, QStringLiteral("500"));
    EXPECT_EQ(Race().Sexes[2].HiddenComps[500].Bib, QStringLiteral("500"));

    // The 501st hidden competitor after 500 competitors is still refused.
    const auto race = std::make_unique<RaceType>(Race());
    prompt.shown.clear();
    // The element that marks a competitor as hidden is the last one in it, so its kind is not
    // known when reading starts. With all 500 regular slots taken, such a competitor still has to
    // be read, and the 501st must be refused with the message for hidden ones.
    EXPECT_FALSE(Load(RaceLines({}, Comps(500, false) + Comps(501, true))));
    EXPECT_EQ(LastBox(),
              LoadBox(Path(QStringLiteral("t.Tindrel")), QStringLiteral("Too many hidden competitors in race file.")));
    EXPECT_TRUE(*race == Race());
}

namespace {
// The race without the ids and stamps a load gives its competitors (a race is
// too big for the stack).
std::unique_ptr<RaceType> WithoutStamps(const RaceType& race)
{
    // Works on a copy, so the loaded race keeps its ids. Without this step two loads of the same
    // file could differ in their ids and stamps alone.
    auto copy = std::make_unique<RaceType>(race);
    for (int s = 1; s <= 2; ++s)
        for (auto* comps : {&copy->Sexes[s].Comps, &copy->Sexes[s].HiddenComps})
            for (int i = 1; i <= MaxCompetitors; ++i) {
                (*comps)[i].CompID = 0;
                (*comps)[i].ChangeStamp = 0;
            }
    return copy;
}

// Like Comps, but with fields that the small file leaves empty, so leftovers can be seen. For a
// regular competitor the place of the Hidden element is an empty line, which the reader passes
// over.
QStringList BusyCompetitors(int count, bool hidden)
{
    QStringList l;
    for (int i = 1; i <= count; ++i)
        l << QStringLiteral("<Comp>") << QStringLiteral("<Bib>%1</Bib>").arg(i)
          << QStringLiteral("<Team>Team %1</Team>").arg(i) << QStringLiteral("<ParaFactor>%1</ParaFactor>").arg(i)
          << (hidden ? QStringLiteral("<Hidden>Y</Hidden>") : QString()) << QStringLiteral("</Comp>");
    return l;
}
}  // namespace

// The race a load replaces is freed behind it: loads in a row each give what
// the same file gives a first load.
TEST_P(RaceFileReaderTest, LoadsInARowEachGiveTheirOwnFile)
{
    const QStringList small = RaceLines(Comps(2, false), Comps(1, true));
    // Both halves mix the two kinds, and the Women have the hidden ones first, so slots of either
    // kind are filled that the small file does not use.
    const QStringList busy = RaceLines(BusyCompetitors(40, false) + BusyCompetitors(9, true),
                                       BusyCompetitors(30, true) + BusyCompetitors(12, false));
    ASSERT_TRUE(Load(small));
    // Kept as the measure for the later rounds, since nothing of the larger file has been loaded
    // yet.
    const auto first = WithoutStamps(Race());
    ASSERT_TRUE(Load(busy));
    const auto busyFirst = WithoutStamps(Race());
    EXPECT_EQ(Race().Sexes[1].NumberComps, 40);
    EXPECT_EQ(Race().Sexes[2].NumberHidden, 30);
    // Alternating between the files means that each load replaces a race of another size. The
    // whole race is compared, so a value left in any slot or counter would show.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Load(small));
        EXPECT_TRUE(*WithoutStamps(Race()) == *first);
        ASSERT_TRUE(Load(busy));
        EXPECT_TRUE(*WithoutStamps(Race()) == *busyFirst);
    }
}

// The program may end right after a load, with the old race still being
// freed: it ends cleanly (no thread left running, nothing leaked).
TEST_P(RaceFileReaderTest, TheProgramMayEndRightAfterALoad)
{
    // In this style the test program is started afresh for the child process instead of just being
    // forked, which matters because a load may have threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QStringList busy = RaceLines(BusyCompetitors(300, false), BusyCompetitors(300, true));
    // The block runs in the child, which reports 0 just when both loads succeeded. It leaves
    // through std::exit, so the clean-up of static objects runs while the old race may still be on
    // its way out.
    EXPECT_EXIT(
        {
            ResetRaceStore();
            Race().Sexes[1].NumberComps = 1;
            Race().Sexes[1].Comps[1].Team = QStringLiteral("old");
            const bool first = Load(busy);
            const bool second = Load(busy);
            std::exit(first && second ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Around and inside the Women section: the halves land where they belong
// whatever the line ends or the order of the sections, and a refusal names
// the line of the whole file, inside the section and after it.
TEST_P(RaceFileReaderTest, TheWomenSectionLoadsAndItsRefusalsNameTheWholeFilesLine)
{
    const QStringList men = Comps(3, false);
    // The video setting stands in the Women's header alone, so a good load must bring it over from
    // that section, whichever reader read it.
    const QStringList women =
        QStringList{QStringLiteral("<Header>"), QStringLiteral("<USCSAVideoOutput>Y</USCSAVideoOutput>"),
                    QStringLiteral("</Header>")}
        << Comps(4, false);
    const QStringList logs{
        QStringLiteral("<TimingLog>"), QStringLiteral("<Log>after the women</Log>"), QStringLiteral("</TimingLog>"),
        QStringLiteral("<KeyPadLog>"), QStringLiteral("<PosInGrid>0</PosInGrid>"),   QStringLiteral("</KeyPadLog>")};
    const QStringList good = RaceLines(men, women, logs);
    const int logLine = static_cast<int>(good.indexOf(QStringLiteral("<PosInGrid>0</PosInGrid>")));
    // Both halves hold a bib 3, and the last one is the Women's; the assertion after it makes sure
    // of that.
    const int womenBib3 = static_cast<int>(good.lastIndexOf(QStringLiteral("<Bib>3</Bib>")));
    ASSERT_GT(womenBib3, static_cast<int>(good.indexOf(QStringLiteral("  <Women>"))));

    // Returns a changed copy, so each case starts from the good file.
    auto changed = [&](int at, const QString& to) {
        QStringList l = good;
        l[at] = to;
        return l;
    };
    // A "<Women>" container inside a competitor of the Men section comes
    // before the section itself.
    QStringList nested = good;
    nested.insert(static_cast<int>(nested.indexOf(QStringLiteral("<Name>N2</Name>"))), QStringLiteral("<Women>"));
    nested.insert(static_cast<int>(nested.indexOf(QStringLiteral("<Name>N2</Name>"))) + 1, QStringLiteral("</Women>"));
    // Women first, then Men.
    QStringList swapped{good[0], good[1], good[2], QStringLiteral("  <Women>")};
    swapped << women << QStringLiteral("  </Women>") << QStringLiteral("  <Men>") << men << QStringLiteral("  </Men>")
            << logs << QStringLiteral("</KRB_USSA_FIS_Race>");

    const struct {
        const char* name;
        QStringList lines;
        bool lf;
        QString error;  // empty: loads
        int menComps;
        int womenComps;
    } cases[] = {
        {"whole file", good, false, QString(), 3, 4},
        {"lines ended by LF alone", good, true, QString(), 3, 4},
        {"a number too big in the Women section",
         changed(womenBib3 + 1, QStringLiteral("<YearOfBirth>99999999999</YearOfBirth>")), false,
         FieldError(QStringLiteral("YearOfBirth"), womenBib3 + 2), 0, 0},
        {"a broken line in the Women section", changed(womenBib3 + 1, QStringLiteral("<Name>N3</Nam>")), false,
         LineError(womenBib3 + 2), 0, 0},
        {"the Women section not closed",
         changed(static_cast<int>(good.indexOf(QStringLiteral("  </Women>"))), QStringLiteral("  <Comp>")),
         // The root's closing line then closes no container of its own.
         false, LineError(static_cast<int>(good.size())), 0, 0},
        {"a Women container inside a Men competitor", nested, false, QString(), 3, 4},
        {"Women before Men", swapped, false, QString(), 3, 4},
        // Past the Women section the lines are still counted and
        // checked as the whole file's.
        {"a number too big after the Women section",
         changed(logLine, QStringLiteral("<PosInGrid>99999999999</PosInGrid>")), false,
         FieldError(QStringLiteral("PosInGrid"), logLine + 1), 0, 0},
        {"a broken line after the Women section", changed(logLine, QStringLiteral("<Log>after the women</Lo>")), false,
         LineError(logLine + 1), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The store and the video setting are reset for each case, so what is found afterwards was
        // set by this file.
        ResetRaceStore();
        SetUSCSAVideoOutput(false);
        prompt.shown.clear();
        const QString path = Path(QStringLiteral("ahead.Tindrel"));
        WriteAll(path, c.lf ? EncodeCp1252(c.lines.join(QLatin1Char('\n')) + QLatin1Char('\n')) : Crlf(c.lines));
        const bool loaded = LoadRaceFile(path);
        if (c.error.isEmpty()) {
            ASSERT_TRUE(loaded) << LastBox().toStdString();
            EXPECT_EQ(Race().Sexes[1].NumberComps, c.menComps);
            EXPECT_EQ(Race().Sexes[2].NumberComps, c.womenComps);
            EXPECT_EQ(Race().Sexes[2].Comps[4].Name, QStringLiteral("N4"));
            EXPECT_EQ(Race().Sexes[1].Comps[2].Name, QStringLiteral("N2"));
            EXPECT_TRUE(USCSAVideoOutput());
            EXPECT_EQ(TimingLogLines().value(0), QStringLiteral("after the women"));
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(LastBox(), LoadBox(path, c.error));
            // A refused file leaves the emptied race empty, also when the fault comes after a
            // complete Women section.
            EXPECT_EQ(Race().Sexes[2].NumberComps, 0);
        }
    }
}

// Damaged files that two readers refuse as one does: the same box, the race
// left alone, and the same error log entries, none lost or written twice by
// the reading on the worker.
TEST_P(RaceFileReaderTest, TwoReadersRefuseAndLogAsOneReaderDoes)
{
    const QStringList good = RaceLines(Comps(3, false), Comps(4, false),
                                       {QStringLiteral("<TimingLog>"), QStringLiteral("<Log>a</Log>"),
                                        QStringLiteral("</TimingLog>")});
    // Changes the Men's line or, with last set, the Women's, as the two halves hold equal lines.
    auto changed = [&](const QString& from, bool last, const QString& to) {
        QStringList l = good;
        l[static_cast<int>(last ? l.lastIndexOf(from) : l.indexOf(from))] = to;
        return l;
    };
    const QString bigYear = QStringLiteral("<YearOfBirth>99999999999</YearOfBirth>");
    const struct {
        const char* name;
        QStringList lines;
    } cases[] = {
        {"a number too big in the Women section", changed(QStringLiteral("<Name>N3</Name>"), true, bigYear)},
        {"a number too big in the Men section", changed(QStringLiteral("<Name>N3</Name>"), false, bigYear)},
        {"numbers too big in both", [&] {
             // The Women's third name and the Men's second both become the number that is too big,
             // so both readers meet an error and the load still has to report as one reader would.
             QStringList l = changed(QStringLiteral("<Name>N3</Name>"), true, bigYear);
             l[static_cast<int>(l.indexOf(QStringLiteral("<Name>N2</Name>")))] = bigYear;
             return l;
         }()},
        {"a broken line in the Women section", changed(QStringLiteral("<Name>N2</Name>"), true, QStringLiteral("<Name>"))},
        {"a second Women section", [&] {
             QStringList l = good;
             // Both lines go in right before the timing log. The first insertion moves the log
             // down by one, so the second lands behind the first and the pair is in the right
             // order.
             l.insert(static_cast<int>(l.indexOf(QStringLiteral("<TimingLog>"))), QStringLiteral("<Women>"));
             l.insert(static_cast<int>(l.indexOf(QStringLiteral("<TimingLog>"))), QStringLiteral("</Women>"));
             return l;
         }()},
        {"an indexed Women section", changed(QStringLiteral("  <Women>"), false, QStringLiteral("  <Women2>"))},
    };
    // Log entries carry the time of day, which can differ between the two runs, so it is taken out
    // before the texts are compared.
    const QRegularExpression clock(QStringLiteral("\\d\\d:\\d\\d:\\d\\d"));
    const QString path = Path(QStringLiteral("both.Tindrel"));
    SetErrorLoggingOn(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path, Crlf(c.lines));
        QString boxes[2];
        QString logs[2];
        int counts[2] = {0, 0};
        for (int readers = 1; readers <= 2; ++readers) {
            // Sets the limit itself for both runs, so the test's own parameter has no part in the
            // comparison; TearDown puts the former value back.
            SetTwoReaderLoadMinimum(readers == 2 ? 0 : std::numeric_limits<qsizetype>::max());
            ResetRaceStore();
            ClearErrorLogText();
            prompt.shown.clear();
            // The count runs on across loads while the log text is cleared, so just the difference
            // belongs to this load.
            const int before = ErrorCount();
            EXPECT_FALSE(LoadRaceFile(path));
            EXPECT_EQ(Race().Sexes[1].NumberComps + Race().Sexes[2].NumberComps, 0);
            boxes[readers - 1] = LastBox();
            logs[readers - 1] = ErrorLogText().replace(clock, QString());
            counts[readers - 1] = ErrorCount() - before;
        }
        // Two missing boxes would also be equal, so the first one must hold a message.
        EXPECT_FALSE(boxes[0].isEmpty());
        EXPECT_EQ(boxes[1], boxes[0]);
        EXPECT_EQ(logs[1], logs[0]);
        EXPECT_EQ(counts[1], counts[0]);
    }
}

// ------------------------------------------------------------------ report graphics of another file

TEST_P(RaceFileReaderTest, ReportGraphicsOfAnotherFileLeaveTheRaceAlone)
{
    Race().Sexes[1].NumberComps = 1;
    Race().Sexes[1].Comps[1].Bib = QStringLiteral("9");
    const auto race = std::make_unique<RaceType>(Race());
    ReportGraphicsType graphics;
    // The file has nothing for this slot, so the text must still be there afterwards: reading
    // fills the slots it finds and leaves the others.
    graphics[2][2].ImageName = QStringLiteral("kept");
    // Also while a load is under way: the reader has its own state.
    SetReadingRaceFile(true);
    // Works although the reading flag is set, where LoadRaceFile would refuse. The older file's
    // section is read into the caller's own object, and the race stays as it was.
    ASSERT_TRUE(ReadReportGraphicsFromFile(QStringLiteral(TINDREL_TEST_DATA "/RaceFileOlderForm.xml"), graphics));
    SetReadingRaceFile(false);
    EXPECT_EQ(graphics[1][2].ImageName, QStringLiteral("club-logo.png"));
    EXPECT_EQ(graphics[1][2].YOffset, 7);
    EXPECT_EQ(graphics[2][5].ImageName, QStringLiteral("sponsor.jpg"));
    EXPECT_EQ(graphics[2][2].ImageName, QStringLiteral("kept"));
    EXPECT_TRUE(*race == Race());
    // A missing file is answered with false and raises nothing.
    EXPECT_FALSE(ReadReportGraphicsFromFile(Path(QStringLiteral("none.Tindrel")), graphics));

    // A text file with a byte-order mark; slot (1,1) until the first valid slot.
    QByteArray bytes("\xEF\xBB\xBF");
    bytes +=
        Crlf({QStringLiteral("<ReportGraphics>"), QStringLiteral("<ImageName>\u00C5.png</ImageName>"),
              QStringLiteral("<Graphic31>"), QStringLiteral("<Size>12</Size>"), QStringLiteral("</ReportGraphics>")})
            .replace("\xC5", "\xC3\x85");
    WriteAll(Path(QStringLiteral("g.Tindrel")), bytes);
    ReportGraphicsType other;
    // The image name comes before any slot is named and goes to slot (1,1). "Graphic31" names no
    // valid slot, so the size after it goes there too. That section is also never closed, and the
    // reading still succeeds.
    ASSERT_TRUE(ReadReportGraphicsFromFile(Path(QStringLiteral("g.Tindrel")), other));
    EXPECT_EQ(other[1][1].ImageName, QString::fromUtf8("\u00C5.png"));
    EXPECT_EQ(other[1][1].Size, 12);
}

}  // namespace

// Runs every test of the fixture with the parameters 1 and 2. The name function puts OneReader or
// TwoReaders into the test names, where a plain position would not tell which way of reading
// failed.
INSTANTIATE_TEST_SUITE_P(Readers, RaceFileReaderTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? std::string("TwoReaders") : std::string("OneReader");
                         });
