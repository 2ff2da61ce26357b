/*
 * Covers the small text routines, which read numbers, pad and format columns, clean up texts and
 * take names apart, and the logged copying of files. Most tests are tables of calls with their
 * expected results. Bad input seldom throws here: a routine returns zero, an empty text or false,
 * and a real error adds an entry to the error log. The count of entries is therefore checked along
 * with the result, which separates input that is quietly read as nothing from input that is
 * reported. The copy tests use a temporary folder and also look for files left behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>
#include <cmath>
#include <csignal>
#include <limits>

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class TextHelpersTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // Logging is switched on after the base set-up, since most tests below count the entries.
        SetErrorLoggingOn(true);
    }
};

// ---------------------------------------------------------------- number parsing

struct Int64Case {
    const char* text;
    int64_t expected;
    // How many entries this one call adds to the error log.
    int logged;
};

// Blanks and control characters around the number are trimmed; after that only digits with an
// optional leading minus are read, and other texts give 0 without an error. A number without a
// sign may have 18 digits at most. With a minus there is no such limit on the length: the
// conversion itself decides, so the lowest 64 bit value is still read and the next one below is
// logged.
TEST_F(TextHelpersTest, StrToInt64SafeReadsOnlyPlainDecimalTexts)
{
    const Int64Case cases[] = {
        {" 42 ", 42, 0},
        {"-42", -42, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {"+5", 0, 0},
        {"1 2", 0, 0},
        {"- 5", 0, 0},
        {"--5", 0, 0},
        {"1.5", 0, 0},
        {"12a", 0, 0},
        {"\t007\r\n", 7, 0},
        {"999999999999999999", 999999999999999999LL, 0},      // 18 digits
        {"1000000000000000000", 0, 0},                        // 19 digits: not read, not an error
        {"-1000000000000000000", -1000000000000000000LL, 0},  // "-" and 19 digits
        {"-9223372036854775808", std::numeric_limits<int64_t>::min(), 0},
        {"-9223372036854775809", 0, 1},
        {"-10000000000000000000", 0, 1},  // "-" and 20 digits
        {"-000000000000000000000001", -1, 0},
    };
    for (const auto& c : cases) {
        // The log keeps growing through the loop, so each case is measured by the difference.
        const int before = ErrorCount();
        EXPECT_EQ(StrToInt64Safe(QString::fromLatin1(c.text)), c.expected) << c.text;
        EXPECT_EQ(ErrorCount() - before, c.logged) << c.text;
    }
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DORODaz 1002 EConvertError")));
}

// An empty text counts as all digits, so a caller that needs a number must test for emptiness
// itself.
TEST_F(TextHelpersTest, IsAllDigitsTrimsAndAcceptsEmpty)
{
    EXPECT_TRUE(IsAllDigits(QString()));
    EXPECT_TRUE(IsAllDigits(QStringLiteral("  0123 ")));
    EXPECT_FALSE(IsAllDigits(QStringLiteral("1 2")));
    EXPECT_FALSE(IsAllDigits(QStringLiteral("-1")));
    // Other scripts' digits are not 0 to 9.
    EXPECT_FALSE(IsAllDigits(QString(QChar(0x0663))));
}

// One text with its value in the three scales, that is times 100, 1000 and 10000.
struct ScaledCase {
    const char* text;
    int32_t hundredths;
    int32_t thousandths;
    int32_t tenThousandths;
};

// Surplus decimals are cut, not rounded: 12.349 is 1234 hundredths. The minus applies to the
// fraction as well, so -1.25 is -125 and not -75. The whole part and the fraction are read
// separately: in "1.5x" the fraction fails and counts as 0, which leaves 100, while "1,5" has no
// point and fails as a whole. None of this is logged.
TEST_F(TextHelpersTest, DecimalTextsCutTheirDecimalsToTheScale)
{
    const ScaledCase cases[] = {
        {"", 0, 0, 0},
        {"1.5", 150, 1500, 15000},
        {"-1.5", -150, -1500, -15000},
        {"-1.25", -125, -1250, -12500},
        {"12.3", 1230, 12300, 123000},
        {"12.34", 1234, 12340, 123400},
        {"12.349", 1234, 12349, 123490},
        {"1.2345", 123, 1234, 12345},
        {"1.23456", 123, 1234, 12345},
        {"12.", 1200, 12000, 120000},
        {".5", 50, 500, 5000},
        {"1,5", 0, 0, 0},
        {"1.5x", 100, 1000, 10000},
        {"7", 700, 7000, 70000},
        {"-", 0, 0, 0},
        // Blanks around the number count for nothing (the fraction was cut
        // from the padded text: "8.5 " read as 8.05).
        {"8.5 ", 850, 8500, 85000},
        {" 85.5", 8550, 85500, 855000},
    };
    for (const auto& c : cases) {
        const QString t = QString::fromLatin1(c.text);
        EXPECT_EQ(StrToHundredths(t), c.hundredths) << c.text;
        EXPECT_EQ(StrToThousandths(t), c.thousandths) << c.text;
        EXPECT_EQ(StrToTenThousandths(t), c.tenThousandths) << c.text;
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(TextHelpersTest, DecimalTextOutside32BitsIsLoggedWithTheText)
{
    // 21474836.47 is the highest value in hundredths.
    EXPECT_EQ(StrToHundredths(QStringLiteral("21474836.47")), 2147483647);
    // One hundredth more is 2147483648, which a signed 32 bit number cannot hold.
    EXPECT_EQ(StrToHundredths(QStringLiteral("21474836.48")), 0);
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DORODaz 1003 ERangeError s=21474836.48")));

    // 18 digits times 100 does not fit 64 bits: an error, never a wrapped value.
    EXPECT_EQ(StrToHundredths(QStringLiteral("999999999999999999")), 0);
    EXPECT_EQ(StrToTenThousandths(QStringLiteral("999999999999999999.5")), 0);
    EXPECT_EQ(StrToThousandths(QStringLiteral("-999999999999999999")), 0);
    // The one entry from above and three new ones.
    EXPECT_EQ(ErrorCount(), 4);
}

// Positive halves always go up, while negative halves go to the even neighbour: -2.5 gives -2 but
// -3.5 gives -4. Changing this to one symmetric rule would alter results for one of the two signs.
TEST_F(TextHelpersTest, RoundHalfUpRoundsPositiveHalvesUpAndNegativeHalvesToEven)
{
    const struct {
        double value;
        int64_t expected;
    } cases[] = {
        {2.5, 3},   {3.5, 4},  {0.5, 1},   {2.4, 2},   {2.6, 3}, {-2.5, -2},
        {-3.5, -4}, {-0.5, 0}, {-2.6, -3}, {-2.4, -2}, {0.0, 0}, {1e15 + 0.5, 1000000000000001LL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfUp(c.value), c.expected) << c.value;
    EXPECT_EQ(ErrorCount(), 0);

    // None of these has a 64 bit integer value; 1e19 lies above the limit of about 9.22e18. Each
    // gives 0 and one log entry.
    EXPECT_EQ(RoundHalfUp(std::nan("")), 0);
    EXPECT_EQ(RoundHalfUp(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(RoundHalfUp(1e19), 0);
    EXPECT_EQ(ErrorCount(), 3);
}

// ---------------------------------------------------------------- widths

TEST_F(TextHelpersTest, WidthRoutines)
{
    // Texts too long for their width keep their beginning, even in PadLeft. CenterText puts the
    // odd blank on the right: AB in 5 gets one before and two after. IntRight and ZeroPadInt cut a
    // long number to its first digits, whereas FixedToStr fills the width with stars, as 1234.56
    // does not fit 5. Width 0 means no padding and no cutting for IntRight and FixedToStr. The
    // lowest 64 bit value is listed because its positive counterpart does not fit the type.
    const struct {
        QString actual;
        const char* expected;
    } cases[] = {
        {Spaces(3), "   "},
        {Spaces(0), ""},
        {Spaces(-2), ""},
        {RepeatChar(QLatin1Char('='), 4), "===="},
        {RepeatChar(QLatin1Char('='), -1), ""},
        {PadRight(QStringLiteral("AB"), 4), "AB  "},
        {PadRight(QStringLiteral("ABCDEF"), 3), "ABC"},
        {PadLeft(QStringLiteral("AB"), 4), "  AB"},
        {PadLeft(QStringLiteral("ABCDEF"), 3), "ABC"},
        {PadLeft(QStringLiteral("AB"), -1), ""},
        {CenterText(QStringLiteral("AB"), 5), " AB  "},
        {CenterText(QStringLiteral("AB"), 6), "  AB  "},
        {CenterText(QStringLiteral("AB"), 2), "AB"},
        {CenterText(QStringLiteral("ABCD"), 3), "ABC"},
        {IntRight(5, 3), "  5"},
        {IntRight(1234, 2), "12"},
        {IntRight(1234, 0), "1234"},
        {IntRight(12345, 3), "123"},
        {IntRight(-5, 3), " -5"},
        {IntRightOrBlank(0, 3), "   "},
        {IntRightOrBlank(7, 3), "  7"},
        {ZeroPadInt(7, 3), "007"},
        {ZeroPadInt(12345, 3), "123"},
        {ZeroPadInt(0, 2), "00"},
        {FixedToStr(-5, 6, 2), " -0.05"},
        {FixedToStr(123456, 5, 2), "*****"},
        {FixedToStr(7, 0, 0), "7"},
        {FixedToStr(12345, 0, 2), "123.45"},
        {FixedToStr(5, 0, 2), "0.05"},
        {FixedToStr(12345, 0, 0), "12345"},
        {FixedToStr(0, 5, 2), " 0.00"},
        {FixedToStr(1500, 8, 3), "   1.500"},
        {FixedToStr(12345, 6, 2), "123.45"},
        {FixedToStr(std::numeric_limits<int64_t>::min(), 0, 2), "-92233720368547758.08"},
        {FixedToStr(std::numeric_limits<int64_t>::min(), 0, 0), "-9223372036854775808"},
        {FixedToStr(std::numeric_limits<int64_t>::max(), 0, 9), "9223372036.854775807"},
        {FixedToStrOrBlank(0, 4, 2), "    "},
        {FixedToStrOrBlank(5, 5, 2), " 0.05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, QString::fromLatin1(c.expected)) << c.expected;
    // The routines ran while the table was being built, so this count covers every row.
    EXPECT_EQ(ErrorCount(), 0);
}

// The scale may be 0 to 9. Beyond that PowerOfTen gives 0, which is no power of ten and must not
// be used as a divisor, and FixedToStr gives an empty text without padding to the width. Each of
// the four refusals is logged.
TEST_F(TextHelpersTest, PowerOfTenAndFixedToStrRefuseDecimalsBeyondNine)
{
    EXPECT_EQ(PowerOfTen(0), 1);
    EXPECT_EQ(PowerOfTen(9), 1000000000);
    EXPECT_EQ(PowerOfTen(10), 0);
    EXPECT_EQ(PowerOfTen(-1), 0);
    EXPECT_EQ(FixedToStr(5, 4, 10), QString());
    EXPECT_EQ(FixedToStr(5, 4, -1), QString());
    EXPECT_EQ(ErrorCount(), 4);
}

TEST_F(TextHelpersTest, PointsToStrBlanksNoPointsOutsideCanada)
{
    // The current sex is set to 1, and the country below is changed in the header of that same
    // sex.
    Race().CurrentSex = 1;
    EXPECT_EQ(PointsToStr(99999, 7, 2), QStringLiteral("       "));
    EXPECT_EQ(PointsToStr(0, 7, 2), QStringLiteral("   0.00"));
    EXPECT_EQ(PointsToStr(2550, 7, 2), QStringLiteral("  25.50"));
    Race().Sexes[1].NonComp.Header.Country = QStringLiteral("CAN");
    EXPECT_EQ(PointsToStr(99999, 7, 2), QStringLiteral(" 999.99"));
    EXPECT_EQ(PointsToStr(99999, 5, 2), QStringLiteral("*****"));
}

// ---------------------------------------------------------------- cleaning and small texts

TEST_F(TextHelpersTest, CleaningRoutines)
{
    // TrimText removes control characters along with blanks at both ends, while RemoveSpaces takes
    // out blanks and leaves tabs. In StripTags a tag runs from '<' to the next '>', so "<<b>>x"
    // leaves ">x"; an unclosed '<' drops the rest of the text, and a lone '>' stays.
    // CapitalizeWords starts a new word after a hyphen too and leaves an accented first letter as
    // it is. CapitalizeFirstWord lowers the rest of the first word only.
    const struct {
        QString actual;
        QString expected;
    } cases[] = {
        {TrimText(QStringLiteral("\t\r\n  a b \x01\x1f ")), QStringLiteral("a b")},
        {TrimText(QStringLiteral(" \t ")), QString()},
        // A no-break space is not a control character: it stays.
        {TrimText(QString(QChar(0xA0)) + QStringLiteral("x ")), QString(QChar(0xA0)) + QStringLiteral("x")},
        {RemoveSpaces(QStringLiteral(" a b\tc ")), QStringLiteral("ab\tc")},
        {RemoveTabs(QStringLiteral("\ta b\t")), QStringLiteral("a b")},
        {StripTags(QStringLiteral("<b>Bold</b> and <i>x</i>")), QStringLiteral("Bold and x")},
        {StripTags(QStringLiteral("a > b")), QStringLiteral("a > b")},
        {StripTags(QStringLiteral("<a")), QString()},
        {StripTags(QStringLiteral("keep <b>this</b> not <this")), QStringLiteral("keep this not ")},
        {StripTags(QStringLiteral("<<b>>x")), QStringLiteral(">x")},
        {SkipToFirstDigit(QStringLiteral("Bib 12a")), QStringLiteral("12a")},
        {SkipToFirstDigit(QStringLiteral("none")), QString()},
        {SkipToFirstDigit(QStringLiteral("7up")), QStringLiteral("7up")},
        {SpreadLetters(QStringLiteral("ABC")), QStringLiteral("A B C")},
        {SpreadLetters(QStringLiteral("A")), QStringLiteral("A")},
        {CapitalizeWords(QStringLiteral("jean-luc de la rue éa")), QStringLiteral("Jean-Luc De La Rue éa")},
        {CapitalizeFirstWord(QStringLiteral("mcDONALD JOHN")), QStringLiteral("Mcdonald JOHN")},
        {CapitalizeFirstWord(QStringLiteral("ÉTIENNE")), QStringLiteral("Étienne")},
        {BoolToTF(true) + BoolToTF(false) + BoolToYN(true) + BoolToYN(false), QStringLiteral("TFYN")},
        {PluralS(QStringLiteral("run"), 1), QStringLiteral("run")},
        {PluralS(QStringLiteral("run"), 0), QStringLiteral("runs")},
        {PluralS(QStringLiteral("run"), 2), QStringLiteral("runs")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.expected.toStdString();
}

// The limit applies only when something was dropped in front. One leading x cuts 1500 digits to
// 999, but a text that starts with a digit comes back unchanged at its full length.
TEST_F(TextHelpersTest, SkipToFirstDigitKeeps999CharactersAfterTheFirstDrop)
{
    const QString text = QStringLiteral("x") + QString(1500, QLatin1Char('5'));
    EXPECT_EQ(SkipToFirstDigit(text), QString(999, QLatin1Char('5')));
    const QString digitsFirst = QString(1500, QLatin1Char('5'));
    EXPECT_EQ(SkipToFirstDigit(digitsFirst), digitsFirst);
}

TEST_F(TextHelpersTest, AutoCapitalizeFollowsTheOption)
{
    // The option is off after the fixture's set-up, so the text must come back untouched. Once it
    // is on, only the plain letters change and é stays small.
    EXPECT_EQ(AutoCapitalizeText(QStringLiteral("smith é")), QStringLiteral("smith é"));
    Defaults().Options.AutoCapitalize = true;
    EXPECT_EQ(AutoCapitalizeText(QStringLiteral("smith é")), QStringLiteral("SMITH é"));
}

TEST_F(TextHelpersTest, SexNamesAndMastersHalves)
{
    EXPECT_EQ(SexName(1), QStringLiteral("Men"));
    EXPECT_EQ(SexName(2), QStringLiteral("Women"));
    EXPECT_EQ(SexNameUpper(1), QStringLiteral("MEN"));
    EXPECT_EQ(SexNameUpper(2), QStringLiteral("WOMEN"));
    // Setting Masters for the second sex takes away that sex's name only. This is a normal case
    // and is not logged, whereas a sex outside 1 and 2 also gives an empty text but counts as an
    // error.
    Race().Sexes[2].NonComp.Header.Masters = true;
    EXPECT_EQ(SexName(2), QString());
    EXPECT_EQ(SexNameUpper(2), QString());
    EXPECT_EQ(SexName(1), QStringLiteral("Men"));
    EXPECT_EQ(ErrorCount(), 0);

    EXPECT_EQ(SexName(0), QString());
    EXPECT_EQ(SexNameUpper(3), QString());
    EXPECT_EQ(ErrorCount(), 2);
}

TEST_F(TextHelpersTest, OrdinalTexts)
{
    // The last two digits decide before the last one does: 11, 12, 13, 111 and 112 take "th", but
    // 101 takes "st". The number is written anew, so 007 becomes 7th. Texts without a number count
    // as 0, and a negative number gets no ending.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"1", "1st"},   {"2", "2nd"},     {"3", "3rd"},     {"4", "4th"},     {"11", "11th"},
        {"12", "12th"}, {"13", "13th"},   {"21", "21st"},   {"22", "22nd"},   {"23", "23rd"},
        {"007", "7th"}, {"112", "112th"}, {"111", "111th"}, {"101", "101st"}, {" 13 ", "13th"},
        {"", "0th"},    {"abc", "0th"},   {"-3", "-3"},     {"0", "0th"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrdinalText(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected)) << c.text;
    EXPECT_EQ(ErrorCount(), 0);
    // Three thousand million is a plain number but exceeds 32 bits, which is logged and gives an
    // empty text.
    EXPECT_EQ(OrdinalText(QStringLiteral("3000000000")), QString());
    EXPECT_EQ(ErrorCount(), 1);
}

// ---------------------------------------------------------------- name parts

TEST_F(TextHelpersTest, NameParts)
{
    // Without a parenthesis TextBeforeParen returns the text untrimmed; with one it trims. If the
    // closing one is missing, TextInParens keeps three characters, so "(USAX" gives USA. A name
    // without a comma has neither a part before nor after it, and further commas belong to the
    // part after the first. AppendCountryCode aligns the code: 11 letters of name, 10 blanks and
    // the 5 of "(USA)" make 26. A code already present is kept and moved into that column, and
    // texts of 26 characters or more stay unchanged.
    const struct {
        QString actual;
        QString expected;
    } cases[] = {
        {TextBeforeParen(QStringLiteral(" SMITH, John ")), QStringLiteral(" SMITH, John ")},
        {TextBeforeParen(QStringLiteral("SMITH, John  (USA)")), QStringLiteral("SMITH, John")},
        {TextInParens(QStringLiteral("SMITH, John")), QString()},
        {TextInParens(QStringLiteral("SMITH, John ( USA )")), QStringLiteral("USA")},
        {TextInParens(QStringLiteral("SMITH, John (USA")), QStringLiteral("USA")},
        {TextInParens(QStringLiteral("SMITH, John (USAX")), QStringLiteral("USA")},
        {TextBeforeComma(QStringLiteral("SMITH")), QString()},
        {TextBeforeComma(QStringLiteral(" SMITH , John")), QStringLiteral("SMITH")},
        {TextAfterComma(QStringLiteral("SMITH")), QString()},
        {TextAfterComma(QStringLiteral("SMITH,John")), QStringLiteral("John")},
        {TextAfterComma(QStringLiteral("SMITH, John (TD)")), QStringLiteral("John")},
        {TextAfterComma(QStringLiteral("SMITH, John, Jr")), QStringLiteral("John, Jr")},
        {AppendCountryCode(QString(), QStringLiteral("USA")), QString()},
        {AppendCountryCode(QStringLiteral("SMITH, John"), QStringLiteral("USA")),
         QStringLiteral("SMITH, John          (USA)")},
        // 25 characters: cut to 21, then the nation fills the 26.
        {AppendCountryCode(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"), QStringLiteral("USA")),
         QStringLiteral("ABCDEFGHIJKLMNOPQRSTU(USA)")},
        {AppendCountryCode(QStringLiteral("SMITH, John (CAN)"), QStringLiteral("USA")),
         QStringLiteral("SMITH, John          (CAN)")},
        {AppendCountryCode(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), QStringLiteral("USA")),
         QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")},
        {AppendCountryCode(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW (X)"), QStringLiteral("USA")),
         QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW (X)")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.expected.toStdString();
    EXPECT_EQ(AppendCountryCode(QStringLiteral("SMITH, John"), QStringLiteral("USA")).size(), 26);
}

// Fields are numbered from 1 and trimmed. An empty field between two commas counts, but nothing
// after a last comma does, so "a," is one field.
TEST_F(TextHelpersTest, SplitCommaFields)
{
    CommaFieldsType f = SplitCommaFields(QStringLiteral("a, b ,,c"));
    ASSERT_EQ(f.Count, 4);
    EXPECT_EQ(f.Field[1], QStringLiteral("a"));
    EXPECT_EQ(f.Field[2], QStringLiteral("b"));
    EXPECT_EQ(f.Field[3], QString());
    EXPECT_EQ(f.Field[4], QStringLiteral("c"));

    f = SplitCommaFields(QStringLiteral("a,"));
    EXPECT_EQ(f.Count, 1);
    f = SplitCommaFields(QString());
    EXPECT_EQ(f.Count, 0);

    QStringList many;
    for (int i = 1; i <= 25; ++i)
        many << QString::number(i);
    // There is room for 20 fields. The last five are dropped without a log entry, so the count
    // alone does not tell that something is missing.
    f = SplitCommaFields(many.join(QLatin1Char(',')));
    EXPECT_EQ(f.Count, 20);
    EXPECT_EQ(f.Field[20], QStringLiteral("20"));
    EXPECT_EQ(ErrorCount(), 0);
}

// ---------------------------------------------------------------- file copy

class CopyFileLoggedTest : public TextHelpersTest {
protected:
    // The folder belongs to this fixture and is removed with it, so the tests need not delete
    // their files.
    QString Path(const QString& name) const { return dir.filePath(name); }
    void Write(const QString& path, const QByteArray& data) const
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A short write would make a later comparison fail for the wrong reason, so the size is
        // checked here.
        ASSERT_EQ(f.write(data), data.size());
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Hidden files are included, so a temporary file left by a copy would be seen.
    QStringList Leftovers() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir dir;
};

TEST_F(CopyFileLoggedTest, CopiesIntoAMissingFolder)
{
    // Three MiB and 17 bytes, so a copy made in blocks must also handle a short last one.
    QByteArray data(3 * 1048576 + 17, Qt::Uninitialized);
    // A running pattern instead of a single value, so that bytes lost or doubled at a block's edge
    // would show.
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    Write(Path(QStringLiteral("a.bin")), data);
    const QString target = Path(QStringLiteral("new/deeper/b.bin"));
    // Blanks around the source name are trimmed, and both missing levels of the target's folder
    // are made.
    EXPECT_TRUE(CopyFileLogged(QStringLiteral("  ") + Path(QStringLiteral("a.bin")) + QStringLiteral(" "), target));
    EXPECT_EQ(Read(target), data);
    EXPECT_EQ(QDir(Path(QStringLiteral("new/deeper"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("b.bin")});
    EXPECT_EQ(ErrorCount(), 0);
}

// The new contents are shorter than the old ones, so an overwrite in place that did not cut the
// file would leave a tail.
TEST_F(CopyFileLoggedTest, ReplacesAnExistingTarget)
{
    Write(Path(QStringLiteral("a.txt")), "new contents");
    Write(Path(QStringLiteral("b.txt")), "old contents that were longer");
    EXPECT_TRUE(CopyFileLogged(Path(QStringLiteral("a.txt")), Path(QStringLiteral("b.txt"))));
    EXPECT_EQ(Read(Path(QStringLiteral("b.txt"))), QByteArray("new contents"));
    EXPECT_EQ(Leftovers().size(), 2);
}

// The source and the existing target are both readable by everyone. The restricted copy must take
// its permissions from neither, whether the target is new or replaced.
TEST_F(CopyFileLoggedTest, AnOwnerOnlyCopyIsItsUsersNewOrReplacing)
{
    const QFileDevice::Permissions everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                              QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    Write(Path(QStringLiteral("a.txt")), "secret");
    ASSERT_TRUE(QFile::setPermissions(Path(QStringLiteral("a.txt")), everyone));
    Write(Path(QStringLiteral("old.txt")), "older");
    ASSERT_TRUE(QFile::setPermissions(Path(QStringLiteral("old.txt")), everyone));
    for (const char* target : {"new.txt", "old.txt"}) {
        EXPECT_TRUE(CopyFileLogged(Path(QStringLiteral("a.txt")), Path(target), CopiedFileAccess::OwnerOnly));
        EXPECT_EQ(Read(Path(target)), QByteArray("secret")) << target;
        EXPECT_EQ(QFile::permissions(Path(target)) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                  QFileDevice::Permissions())
            << target;
    }
    EXPECT_EQ(ErrorCount(), 0);
}

// The same file under three names: the identical path, a path with a needless "./" and a symbolic
// link. Comparing the texts of the names would catch only the first.
TEST_F(CopyFileLoggedTest, RefusesToCopyAFileOntoItself)
{
    const QString a = Path(QStringLiteral("a.txt"));
    Write(a, "precious");
    ASSERT_TRUE(QFile::link(a, Path(QStringLiteral("sym.txt"))));

    EXPECT_FALSE(CopyFileLogged(a, a));
    EXPECT_FALSE(CopyFileLogged(a, dir.path() + QStringLiteral("/./a.txt")));
    EXPECT_FALSE(CopyFileLogged(a, Path(QStringLiteral("sym.txt"))));
    EXPECT_EQ(Read(a), QByteArray("precious"));
    EXPECT_EQ(ErrorCount(), 3);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Source and target are the same file: ") + a));
}

// A hard link is a second name of equal rank. Resolving the path does not reveal it; only the
// identity of the file on its device does.
TEST_F(CopyFileLoggedTest, RefusesAHardLinkOfTheSource)
{
    const QString a = Path(QStringLiteral("a.txt"));
    const QString b = Path(QStringLiteral("b.txt"));
    Write(a, "precious");
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()), 0);
    EXPECT_FALSE(CopyFileLogged(a, b));
    EXPECT_EQ(Read(a), QByteArray("precious"));
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(CopyFileLoggedTest, EmptyOrMissingSourcesCopyNothing)
{
    const QString empty = Path(QStringLiteral("empty.txt"));
    Write(empty, QByteArray());
    EXPECT_FALSE(CopyFileLogged(empty, Path(QStringLiteral("t1.txt"))));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("t1.txt"))));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Source file is empty: ") + empty));

    const QString missing = Path(QStringLiteral("missing.txt"));
    EXPECT_FALSE(CopyFileLogged(missing, Path(QStringLiteral("t2.txt"))));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("t2.txt"))));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Source file does not exist: ") + missing));

    EXPECT_FALSE(CopyFileLogged(QStringLiteral("  "), Path(QStringLiteral("t3.txt"))));
    // The source is an empty file here, yet the log names the empty target name: both names are
    // checked before the source is looked at.
    EXPECT_FALSE(CopyFileLogged(empty, QString()));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Source filename is empty")));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Target filename is empty")));
    EXPECT_EQ(ErrorCount(), 4);
}

TEST_F(CopyFileLoggedTest, FailedCopyKeepsTheOldTarget)
{
    const QString source = Path(QStringLiteral("a.bin"));
    const QString target = Path(QStringLiteral("b.txt"));
    Write(source, QByteArray(3 * 1048576, 'x'));
    Write(target, "old target");

    // Files may grow to 1.5 MiB only: the copy fails in its second block.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered, because a process without special rights can raise that
    // again, but not the hard one.
    rlimit small = saved;
    small.rlim_cur = 1048576 + 524288;
    // Going over the limit raises SIGXFSZ, which ends the process by default. While the signal is
    // ignored, the write returns an error instead, and that is the failure wanted here. It must be
    // ignored before the limit takes effect.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool copied = CopyFileLogged(source, target);
    // The limit holds for the whole process, so it is lifted before any check can fail and end the
    // test early.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(copied);
    EXPECT_EQ(Read(target), QByteArray("old target"));
    // Just the source and the old target: the partly written copy is gone.
    EXPECT_EQ(Leftovers(), (QStringList{QStringLiteral("a.bin"), QStringLiteral("b.txt")}));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("File copy failed: EWriteError - ")))
        << ErrorLogText().toStdString();
    EXPECT_EQ(ErrorCount(), 1);
}

// The two obstacles stop the copy at different stages, and the log text tells which one it was,
// the folder or the file itself.
TEST_F(CopyFileLoggedTest, TargetThatCannotBeMadeIsLogged)
{
    Write(Path(QStringLiteral("a.txt")), "data");
    // A file stands where the target's folder should be.
    EXPECT_FALSE(CopyFileLogged(Path(QStringLiteral("a.txt")), Path(QStringLiteral("a.txt/sub/b.txt"))));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Cannot create target directory: EWriteError - ")));
    // A folder stands where the target file should be.
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("folder"))));
    EXPECT_FALSE(CopyFileLogged(Path(QStringLiteral("a.txt")), Path(QStringLiteral("folder"))));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Cannot create target file: EWriteError - ")));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("folder"))).isDir());
    EXPECT_EQ(ErrorCount(), 2);
}

TEST_F(CopyFileLoggedTest, UnreadableSourceIsLogged)
{
    // A folder passes the existence test but cannot be opened as a file.
    EXPECT_FALSE(CopyFileLogged(dir.path(), Path(QStringLiteral("t.txt"))));
    // The source is opened before anything is made at the target, so a failed opening leaves no
    // empty file there.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("t.txt"))));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Cannot open source file: EReadError - ")));
}

}  // namespace
