/*
 * Checks the two ways of importing competitors from a text file: the general competitor import and
 * the registration file. The line rules are tested directly first, from splitting a line to
 * building a competitor out of its fields. The command tests then write a small file to a
 * temporary folder, queue the answers and the file name in the scripted prompt, run the command
 * and read back both the half and the messages shown. Answers must be queued before the command
 * starts, in the order it asks, and a question without one is declined. The points lists are
 * global and are emptied after each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/logic/CompetitorImports.h"
#include "competitors/lists/PointsLists.h"
#include "core/Cp1252.h"
#include "core/RaceStore.h"
#include "tests/support/HalfFixture.h"

namespace {

// ---------------------------------------------------------------- line rules

TEST(CompImportRules, SplitsAtEveryCommaUpToTwentyFields)
{
    struct Case {
        const char* line;
        QStringList expected;  // the leading fields; the rest must be empty
    };
    const Case cases[] = {
        // Quotes are removed and do not protect a comma.
        {"12,\"SMITH, John\",x", {"12", "SMITH", " John", "x"}},
        // Fields keep their blanks; an empty field between commas stays.
        {" 12 ,,  a", {" 12 ", "", "  a"}},
        // A trailing comma or blanks add no field.
        {"a,b,  ", {"a", "b"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const QStringList fields = splitImportFields(QString::fromUtf8(c.line));
        // Stops before the comparison if the count is wrong. Even an empty line gives the full
        // number of fields, so later code can index them without checking the length.
        ASSERT_EQ(fields.size(), CompImportFieldCount) << c.line;
        QStringList expected = c.expected;
        while (expected.size() < CompImportFieldCount)
            expected << QString();
        EXPECT_EQ(fields, expected) << c.line;
    }
    // A line of 25 fields gives the first 20.
    QStringList many;
    // Fields 21 to 25 are dropped; they are not joined to the last one kept.
    for (int i = 1; i <= 25; ++i)
        many << QString::number(i);
    const QStringList fields = splitImportFields(many.join(QLatin1Char(',')));
    EXPECT_EQ(fields.first(), QStringLiteral("1"));
    EXPECT_EQ(fields.last(), QStringLiteral("20"));
}

TEST(CompImportRules, NameAndYearOfBirth)
{
    // The first run of blanks separates last from first name and becomes a comma and a blank;
    // later runs shrink to one blank. A single word stays without a comma.
    EXPECT_EQ(ImportedName(QStringLiteral("SMITH  John   Paul")), QStringLiteral("SMITH, John Paul"));
    EXPECT_EQ(ImportedName(QStringLiteral("SMITH")), QStringLiteral("SMITH"));
    // One or two digits up to 10 fall in the 2000s and from 11 in the 1900s, so 10 gives 2010 but
    // 11 gives 1911. Four digits are taken as they are. Blank text, stray letters and a number too
    // large for an int give 0, while a written 0 means 2000.
    const std::pair<const char*, int> years[] = {
        {"99", 1999}, {"10", 2010}, {"11", 1911}, {"1988", 1988}, {"1901", 1901}, {"07", 2007},
        {"00", 2000}, {"0", 2000}, {"", 0},       {"  ", 0},      {"19x5", 0},    {"99999999999", 0},
    };
    for (const auto& [text, year] : years)
        EXPECT_EQ(ImportedYearOfBirth(QString::fromLatin1(text)), year) << text;
}

TEST(CompImportRules, ImportOneLineGivesTheCompetitor)
{
    // With the name in one field, the year is field 6 and the first national points are field 10.
    // Points are stored in hundredths, so 10.5 becomes 1050, and 4.25 in field 17 becomes 425.
    const CompetitorType c = CompetitorFromImportFields(
        splitImportFields(QStringLiteral("12,5,E123,FIS9,SMITH  John   Paul,07,USA,SVSEF,U16,10.5,,,,,,,4.25")),
        CompImportKind::NameTogether, false);
    EXPECT_EQ(c.Bib, QStringLiteral("12"));
    EXPECT_EQ(c.StartNumber, QStringLiteral("5"));
    EXPECT_EQ(c.USSANumber, QStringLiteral("E123"));
    EXPECT_EQ(c.FISNumber, QStringLiteral("FIS9"));
    EXPECT_EQ(c.Name, QStringLiteral("SMITH, John Paul"));
    EXPECT_EQ(c.YearOfBirth, 2007);
    EXPECT_EQ(c.Team, QStringLiteral("USA"));
    EXPECT_EQ(c.ClubQuota, QStringLiteral("SVSEF"));
    EXPECT_EQ(c.CompClass, QStringLiteral("U16"));
    EXPECT_EQ(c.UssaPoints[1], 1050);
    EXPECT_EQ(c.FisPoints[4], 425);
}

TEST(CompImportRules, ImportTwoLineByCountry)
{
    // Last and first name take a field each here, so everything from the year on sits one field
    // later than in the other kind.
    const QStringList f = splitImportFields(QStringLiteral("7,3,N1,F1,Roy,Émile,1999,CAN,Club,U21,a,b,note,9.9,1.5"));
    const CompetitorType us = CompetitorFromImportFields(f, CompImportKind::NameSeparated, false);
    EXPECT_EQ(us.Name, QStringLiteral("Roy, Émile"));
    EXPECT_EQ(us.YearOfBirth, 1999);
    EXPECT_EQ(us.CompClass, QStringLiteral("U21"));
    // Without the Canadian layout fields 11 to 13 are points columns, so the a in field 11 must
    // not reach the custom fields.
    EXPECT_EQ(us.Custom[1], QString());
    EXPECT_EQ(us.UssaPoints[4], 990);  // field 14
    EXPECT_EQ(us.FisPoints[1], 150);   // field 15
    // The same fields read the Canadian way: 11 and 12 fill the custom fields and 13 the notes.
    // The numbers in 14 and 15 are then not taken as points.
    const CompetitorType ca = CompetitorFromImportFields(f, CompImportKind::NameSeparated, true);
    EXPECT_EQ(ca.Custom[1], QStringLiteral("a"));
    EXPECT_EQ(ca.Custom[2], QStringLiteral("b"));
    EXPECT_EQ(ca.Notes, QStringLiteral("note"));
    EXPECT_EQ(ca.FisPoints[1], 0);
    EXPECT_EQ(ca.UssaPoints[1], 0);
}

TEST(CompImportRules, RegistrationFieldsTrimTheRest)
{
    // Blanks go in front of each field after the first and at the end of the line. The first field
    // keeps its own, and E12 keeps the blank before its comma.
    const QStringList f = SplitRegistrationFields(QStringLiteral(" 1 ,  E12 ,  FIS 7,Smith  "));
    ASSERT_EQ(f.size(), RegistrationFieldCount);
    EXPECT_EQ(f.mid(0, 5), (QStringList{" 1 ", "E12 ", "FIS 7", "Smith", ""}));
    // The columns are padded to 15, 15, 7 and 10 characters to stand under the headings of the
    // preview. The leading x is not printed.
    EXPECT_EQ(RegistrationNotFoundLine(SplitRegistrationFields(QStringLiteral("x,E12,F7,SMITH,Ann,2009"))),
              QStringLiteral("SMITH          Ann            2009   E12       F7"));
}

// ---------------------------------------------------------------- the commands

class CompImportTest : public HalfTest {
protected:
    CompImportTest() : HalfTest(1) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    // The lists outlive the test, so entries left in them could be found by the next one. They are
    // emptied before the base class tears down.
    void TearDown() override
    {
        USSAList().Entries.clear();
        FISList().Entries.clear();
        HalfTest::TearDown();
    }
    // Writes the bytes unchanged, so a test controls line ends and encoding, and returns the full
    // path. An existing file of that name is replaced. The check is an EXPECT because a fatal
    // assertion cannot be used in a function that returns a value. The file is closed when the
    // function ends, before the import opens it.
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // Comp Import of the file, answering OK to the first question.
    void Import(CompImportKind kind, const QString& path)
    {
        // The order follows the command, which asks its question before it opens the file dialog.
        // A later question finds nothing queued and is answered No.
        prompt.QueueAnswer(true);
        prompt.QueueOpenFile(path);
        CompImportCommand(kind);
    }
    // Slots 499 and 500 hold forerunners; competitors fill up to 497.
    static void FillBelowTwoForerunners()
    {
        // Rows 1 to 497 are filled and the first forerunner is in 499, so the capacity is 498 and
        // exactly one more competitor fits.
        for (int i = 0; i < 497; ++i)
            Add();
        Comp(499).Bib = QStringLiteral("F2");
        Comp(500).Bib = QStringLiteral("F1");
        ASSERT_EQ(CompetitorCapacity(Half()), 498);
    }
    QTemporaryDir dir;
};

TEST_F(CompImportTest, ImportsEveryLineButBlankOnesAndCounts)
{
    // Mixes both line ends, an empty line and a line of blanks only. Neither of the blank lines
    // may become a competitor or be counted in the final message.
    const QString path = Write(QStringLiteral("comps.txt"),
                               "1,1,,,SMITH  John,07,USA\r\n\r\n   \r\n2,2,,,BROWN Ann,88,CAN\n");
    Import(CompImportKind::NameTogether, path);
    ASSERT_EQ(Half().NumberComps, 2);
    EXPECT_EQ(Comp(1).Name, QStringLiteral("SMITH, John"));
    EXPECT_EQ(Comp(2).Name, QStringLiteral("BROWN, Ann"));
    EXPECT_EQ(Comp(2).YearOfBirth, 1988);
    // The file has no ID column, so the import itself has to assign one.
    EXPECT_NE(Comp(2).CompID, 0);
    EXPECT_EQ(prompt.Texts(QStringLiteral("confirmokcancel")),
              QStringList{CompImportQuestion(CompImportKind::NameTogether, false)});
    EXPECT_EQ(prompt.Texts(QStringLiteral("openfile")), QStringList{QStringLiteral("Comp Import . . .")});
    EXPECT_EQ(prompt.openFolders, QStringList{QDir::homePath()});
    EXPECT_EQ(prompt.openFilters,
              QStringList{QStringLiteral("Text File (*.txt)|CSV File (*.csv)|All files (*.*)")});
    EXPECT_EQ(prompt.Texts(QStringLiteral("information")), QStringList{QStringLiteral("2 Competitors imported")});
}

TEST_F(CompImportTest, CancelMissingAndUnreadableFilesImportNothing)
{
    // Nothing is queued, and the file dialog must not open after a Cancel.
    CompImportCommand(CompImportKind::NameTogether);  // the question answered Cancel
    EXPECT_TRUE(prompt.Texts(QStringLiteral("openfile")).isEmpty());

    const QString missing = dir.filePath(QStringLiteral("none.txt"));
    Import(CompImportKind::NameTogether, missing);
    EXPECT_EQ(prompt.Texts(QStringLiteral("error")), QStringList{missing + QStringLiteral("\r\rfile not found")});

    // The folder exists, so it gets past the test for a missing file and fails only on reading,
    // with a different message.
    Import(CompImportKind::NameSeparated, dir.path());  // a folder cannot be read as a file
    // The messages add up over the test, so the error of the missing file is still in front of
    // this one.
    EXPECT_EQ(prompt.Texts(QStringLiteral("error")).last(), QStringLiteral("Unable to read Import File\r\r") + dir.path());
    EXPECT_EQ(Half().NumberComps, 0);
    EXPECT_TRUE(prompt.Texts(QStringLiteral("information")).isEmpty());
}

TEST_F(CompImportTest, BadNumbersAskFirstNoImportsNothingYesImportsAsRead)
{
    // Line 3 has a bad year (column 6) and bad downhill points (column 10).
    const QString path =
        Write(QStringLiteral("bad.txt"), "1,1,,,SMITH John,07\r\n\r\n2,2,,,BROWN Ann,19x5,,,,abc\r\n3,3,,,LEE Kim,01\r\n");
    Import(CompImportKind::NameTogether, path);  // the check answered No
    const QStringList asked = prompt.Texts(QStringLiteral("confirm"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("Line 3, column 6: \"19x5\" is not a whole number\r")))
        << asked[0].toStdString();
    EXPECT_TRUE(asked[0].contains(QStringLiteral("Line 3, column 10: \"abc\" is not a number\r")));
    EXPECT_EQ(Half().NumberComps, 0);
    EXPECT_TRUE(prompt.Texts(QStringLiteral("information")).isEmpty());

    // The second try needs three entries in the order they are used: OK to the question, the file,
    // and Yes to the warning.
    prompt.QueueAnswer(true);
    prompt.QueueOpenFile(path);
    prompt.QueueAnswer(true);  // import anyway
    CompImportCommand(CompImportKind::NameTogether);
    ASSERT_EQ(Half().NumberComps, 3);
    // Only the unreadable values become 0; the rest of the line and the lines around it are
    // imported as usual.
    EXPECT_EQ(Comp(2).YearOfBirth, 0);
    EXPECT_EQ(Comp(2).UssaPoints[1], 0);
    EXPECT_EQ(Comp(3).YearOfBirth, 2001);
    EXPECT_EQ(prompt.Texts(QStringLiteral("information")), QStringList{QStringLiteral("3 Competitors imported")});
}

TEST_F(CompImportTest, EncodingByKindCountryAndByteOrderMark)
{
    // Files with separate names are read as UTF-8 for Canada or after a byte order mark, and
    // otherwise as 1252. Bytes that don't fit the encoding expected raise a question, and its No
    // imports nothing.
    struct Case {
        const char* name;
        CompImportKind kind;
        bool canadian;
        QByteArray bytes;
        bool asks;
        QString firstName;  // when imported
    };
    // The É takes two bytes in UTF-8 and one in 1252, so the same name tells the two encodings
    // apart.
    const QByteArray utf8 = QStringLiteral("Émile").toUtf8();
    const QByteArray cp1252 = EncodeCp1252(QStringLiteral("Émile"));
    // The byte order mark is a string literal of its own, because a hex escape would otherwise run
    // on into the digit 1 that follows.
    const Case cases[] = {
        {"two, Canadian, UTF-8", CompImportKind::NameSeparated, true, "1,1,,,ROY," + utf8 + ",99", false, "Émile"},
        {"two, Canadian, 1252", CompImportKind::NameSeparated, true, "1,1,,,ROY," + cp1252 + ",99", true, {}},
        {"two, UTF-8 with a mark", CompImportKind::NameSeparated, false, "\xEF\xBB\xBF" "1,1,,,ROY," + utf8 + ",99",
         false, "Émile"},
        {"two, 1252", CompImportKind::NameSeparated, false, "1,1,,,ROY," + cp1252 + ",99", false, "Émile"},
        {"two, UTF-8 without a mark", CompImportKind::NameSeparated, false, "1,1,,,ROY," + utf8 + ",99", true, {}},
        {"one, UTF-8 with a mark", CompImportKind::NameTogether, false, "\xEF\xBB\xBF" "1,1,,,ROY " + cp1252 + ",99",
         true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Half().NumberComps = 0;
        H().Country = c.canadian ? QStringLiteral("CAN") : QStringLiteral("USA");
        // The prompt keeps what it has shown, so it is cleared for each case; otherwise the count
        // of questions would include those of earlier cases.
        prompt.shown.clear();
        Import(c.kind, Write(QStringLiteral("enc.txt"), c.bytes));  // a question is answered No
        EXPECT_EQ(prompt.Texts(QStringLiteral("confirm")).size(), c.asks ? 1 : 0);
        if (c.asks) {
            EXPECT_EQ(Half().NumberComps, 0);
        } else {
            ASSERT_EQ(Half().NumberComps, 1);
            EXPECT_EQ(Comp(1).Name, QStringLiteral("ROY, ") + c.firstName);
        }
    }
}

TEST_F(CompImportTest, StopsAtTheCapacityKeepingWhatWasImported)
{
    // Without forerunners the 501st competitor is refused.
    for (int i = 0; i < 499; ++i)
        Add();
    // With 499 rows filled, A takes slot 500 and B is refused. The import ends there, so three
    // lines give one error, and the closing message still counts the 1 competitor kept.
    Import(CompImportKind::NameSeparated, Write(QStringLiteral("full.txt"), "1,,,,A,a\r\n2,,,,B,b\r\n3,,,,C,c\r\n"));
    EXPECT_EQ(Half().NumberComps, 500);
    EXPECT_EQ(Comp(499).Bib, QStringLiteral("499"));
    EXPECT_EQ(Comp(500).Name, QStringLiteral("A, a"));
    EXPECT_EQ(prompt.Texts(QStringLiteral("error")), QStringList{QStringLiteral("Maximum competitors exceeded!")});
    EXPECT_EQ(prompt.Texts(QStringLiteral("information")), QStringList{QStringLiteral("1 Competitors imported")});
}

TEST_F(CompImportTest, NeverImportsIntoForerunnerSlots)
{
    FillBelowTwoForerunners();
    // A takes the one free slot, 498. B would need 499 and is refused, so both forerunners keep
    // their places.
    Import(CompImportKind::NameTogether, Write(QStringLiteral("f.txt"), "1,,,,A a\r\n2,,,,B b\r\n"));
    EXPECT_EQ(Half().NumberComps, 498);
    EXPECT_EQ(Comp(498).Name, QStringLiteral("A, a"));
    EXPECT_EQ(Comp(499).Bib, QStringLiteral("F2"));
    EXPECT_EQ(Comp(500).Bib, QStringLiteral("F1"));
    EXPECT_EQ(prompt.Texts(QStringLiteral("error")), QStringList{QStringLiteral("Maximum competitors exceeded!")});
}

// ---------------------------------------------------------------- the registration file

class RegistrationImportTest : public CompImportTest {
protected:
    void SetUp() override
    {
        CompImportTest::SetUp();
        // KNOWN is in both lists with a different name and year in each, so the result shows which
        // list a field was taken from.
        FISCompType fis;
        fis.Name = QStringLiteral("KNOWN, Fis");
        fis.FISCode = QStringLiteral("6530001");
        fis.Nation = QStringLiteral("USA");
        fis.YearOfBirth = 2004;
        // A different value at each index, so points copied to the wrong place would show: index 5
        // must give 5000.
        for (int i = 1; i <= 5; ++i)
            fis.Points[i] = 1000 * i;
        FISList().Entries = {fis};
        USSACompType national;
        national.Name = QStringLiteral("KNOWN, Fis (national)");
        national.USSANumber = QStringLiteral("5000001");
        // The letter is held apart from the number in the list and is put in front when the
        // competitor is filled, giving E5000001.
        national.NumberPrefix = QLatin1Char('E');
        national.YearOfBirth = 2003;
        national.ClubQuota = QStringLiteral("SVSEF");
        national.Points[1] = 11;
        // Starts as a copy, so the prefix E carries over, and only the fields that must differ are
        // set again.
        USSACompType other = national;
        other.Name = QStringLiteral("NATIONAL, Only");
        other.USSANumber = QStringLiteral("5000002");
        other.YearOfBirth = 2008;
        other.ClubQuota = QStringLiteral("BBTS");
        other.Points[2] = 222;
        USSAList().Entries = {national, other};
    }
    // The file is queued before the answer, the reverse of the general import, because the
    // question quotes the count, sex and race codes from the file's first line.
    void Run(const QString& path)
    {
        prompt.QueueOpenFile(path);
        prompt.QueueAnswer(true);
        RegistrationImportCommand([this](const QStringList& lines) { preview << lines; });
    }
    // Gets one entry for each call of the preview, so its size tells how often the preview was
    // opened.
    QList<QStringList> preview;
};

TEST_F(RegistrationImportTest, LooksUpFisThenNationalAndPreviewsTheUnknown)
{
    // The first line that isn't blank is the header: number of competitors, sex and the two race
    // codes. The records follow, one found by FIS number, one by national number only and one in
    // neither list.
    const QString path = Write(QStringLiteral("entries.usr"),
                               "\r\n3,M,U0123,FIS0456\r\n"
                               "1,5000001,6530001,Known,Fis,2004\r\n"
                               "\r\n"
                               "2,E5000002,,Only,National,2008\r\n"
                               "3,5999999,  9999999,NOBODY,Sam,2010\r\n");
    Run(path);
    EXPECT_EQ(prompt.Texts(QStringLiteral("openfile")), QStringList{QStringLiteral("Import from USSA . . .")});
    EXPECT_EQ(prompt.openFilters, QStringList{QStringLiteral("USSA Registration (*.usr)|All files (*.*)")});
    EXPECT_EQ(prompt.Texts(QStringLiteral("confirmokcancel")),
              QStringList{QStringLiteral(
                  "This list contains 3 Competitors where:\rSex = M\rUSSA Code = U0123\rFIS Code = FIS0456\r\r"
                  "Also, the points list you need to use for this race must \rbe loaded and selected for this race"
                  "\r\rContinue ?")});
    EXPECT_EQ(H().USSARaceCode, QStringLiteral("U0123"));
    EXPECT_EQ(H().FisRaceCode, QStringLiteral("FIS0456"));
    ASSERT_EQ(Half().NumberComps, 3);

    // Name, year, nation and FIS points come from the FIS entry, hence 2004 and not the 2003 of
    // the national one. The national entry then adds its number with the letter, the club and its
    // own points.
    const CompetitorType& fis = Comp(1);
    EXPECT_EQ(fis.Name, QStringLiteral("KNOWN, Fis"));
    EXPECT_EQ(fis.YearOfBirth, 2004);
    EXPECT_EQ(fis.Team, QStringLiteral("USA"));
    EXPECT_EQ(fis.FISNumber, QStringLiteral("6530001"));
    EXPECT_EQ(fis.FisPoints[5], 5000);
    EXPECT_EQ(fis.USSANumber, QStringLiteral("E5000001"));
    EXPECT_EQ(fis.ClubQuota, QStringLiteral("SVSEF"));
    EXPECT_EQ(fis.UssaPoints[1], 11);

    const CompetitorType& national = Comp(2);
    EXPECT_EQ(national.Name, QStringLiteral("NATIONAL, Only"));
    EXPECT_EQ(national.YearOfBirth, 2008);
    EXPECT_EQ(national.ClubQuota, QStringLiteral("BBTS"));
    EXPECT_EQ(national.UssaPoints[2], 222);
    // A number given with its letter does not get it twice.
    EXPECT_EQ(national.USSANumber, QStringLiteral("E5000002"));
    EXPECT_EQ(national.FisPoints[1], 0);

    // Someone in neither list is still imported with the number from the file but without a name.
    // The name from the file appears only in the preview.
    EXPECT_EQ(Comp(3).Name, QString());
    EXPECT_EQ(Comp(3).USSANumber, QStringLiteral("5999999"));

    ASSERT_EQ(preview.size(), 1);
    EXPECT_EQ(preview[0], (QStringList{QStringLiteral("Registration file from USSA : ") + path,
                                       "",
                                       "The following records could not be found:",
                                       "",
                                       "Last Name      First Name     YOB    USSA #    FIS #",
                                       "",
                                       "NOBODY         Sam            2010   5999999   9999999",
                                       "",
                                       "1 records not found, 3 competitors imported",
                                       "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~ NEW PAGE "
                                       "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"}));
    // The preview already ends with the counts, so no separate message follows it.
    EXPECT_TRUE(prompt.Texts(QStringLiteral("information")).isEmpty());
}

TEST_F(RegistrationImportTest, EveryoneFoundIsCountedWithoutPreview)
{
    // The records stop after the first name. The year is missing, but both are found by number, so
    // nothing is left to preview.
    Run(Write(QStringLiteral("ok.usr"), "2,F,U1,F1\n1,E5000001,6530001,Known,Fis\n2,5000002,,Only,National\n"));
    EXPECT_EQ(Half().NumberComps, 2);
    EXPECT_TRUE(preview.isEmpty());
    EXPECT_EQ(prompt.Texts(QStringLiteral("information")),
              QStringList{QStringLiteral("2 Competitors successfully imported")});
}

TEST_F(RegistrationImportTest, CancelEmptyAndFullFiles)
{
    const QString path = Write(QStringLiteral("x.usr"), "2,F,U1,F1\n1,E5000001,6530001,Known,Fis\n");
    // Only the file is queued, so the question with the header's data is declined. The race code
    // must then stay blank although the header was already read.
    prompt.QueueOpenFile(path);
    RegistrationImportCommand([this](const QStringList& lines) { preview << lines; });  // Cancel at the header
    EXPECT_EQ(Half().NumberComps, 0);
    EXPECT_EQ(H().USSARaceCode, QString());

    // With nothing but blank lines there is no header, which is reported as a read error.
    const QString empty = Write(QStringLiteral("empty.usr"), "\r\n  \r\n");
    Run(empty);
    EXPECT_EQ(prompt.Texts(QStringLiteral("error")),
              QStringList{QStringLiteral("File Error reading USSA Registration File\r\r") + empty});

    // Removes the error of the empty file, so the list checked below holds only the one for the
    // full half.
    prompt.shown.clear();
    FillBelowTwoForerunners();
    // The first record takes slot 498 and stays. The second has no room, which ends the import
    // with the same error text as a read failure and without a preview.
    Run(Write(QStringLiteral("two.usr"), "2,F,U1,F1\n1,E5000001,6530001,Known,Fis\n2,5000002,,Only,National\n"));
    EXPECT_EQ(Half().NumberComps, 498);
    EXPECT_EQ(Comp(498).Name, QStringLiteral("KNOWN, Fis"));
    EXPECT_EQ(Comp(499).Bib, QStringLiteral("F2"));
    EXPECT_EQ(prompt.Texts(QStringLiteral("error")),
              QStringList{QStringLiteral("File Error reading USSA Registration File\r\r") + dir.filePath("two.usr")});
    EXPECT_TRUE(preview.isEmpty());
}

}  // namespace
