/*
 * Tests a reversible text scrambler that XORs each character with a 20 character key, starting at
 * a chosen key position and going round the key as often as needed. The result is either text or
 * two hex digits a character. The key comes from a setting, or from a built-in default, and is
 * cached, so a test that changes the setting must drop the cache before the change counts. Later
 * tests hold the variants that work on raw buffers and bytes against the text versions, which
 * serve as the reference for results and errors.
 */
#include <QByteArray>
#include <climits>
#include <string>

#include "core/ErrorLog.h"
#include "core/Scrambler.h"
#include "platform/SettingsStore.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/TempConfigHome.h"

namespace {

// Every test reads its settings from a configuration folder of its own, so
// the user's settings never take part and are never touched.
class ScramblerTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        ASSERT_TRUE(config_.isValid());
        // The cached key may come from an earlier test, so it is dropped once this test's own
        // configuration folder is in place.
        ResetScramblerKeyCache();
    }
    void TearDown() override
    {
        ResetScramblerKeyCache();
        GlobalsTest::TearDown();
    }
    // Writing the setting alone would change nothing for a key already read, so the cache is
    // dropped as well.
    void SetKeySetting(const QString& key)
    {
        ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, QStringLiteral("Scrambler Key"), key));
        ResetScramblerKeyCache();
    }

private:
    TempConfigHome config_;
};

// Codes 1 to 255 in order: 255 characters, all within the range the scrambler keeps, so their hex
// form has 510 digits.
QString allCodes()
{
    QString t;
    for (int c = 1; c <= 255; ++c)
        t += QChar(static_cast<char16_t>(c));
    return t;
}

// Lower case digits are refused here on purpose: reading accepts both cases, but writing must
// produce capitals.
bool isUpperHex(const QString& hex)
{
    for (const QChar c : hex)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

TEST_F(ScramblerTest, BuiltInKeyIsFixed)
{
    EXPECT_EQ(DefaultScramblerKey, QStringLiteral("Hq7#Rw2!Lm9$Tz4&Kp6%"));
    EXPECT_EQ(ScramblerKey(), DefaultScramblerKey);
    // 'A' ^ 'H' = 0x09, 'B' ^ 'q' = 0x33: texts already written stay readable.
    EXPECT_EQ(ScrambleToHex(1, "AB"), "0933");
    EXPECT_EQ(UnscrambleHex(1, "0933"), "AB");
}

TEST_F(ScramblerTest, RoundTripsForEveryStartPosition)
{
    const QString texts[] = {QStringLiteral("Start 10:15:30.123456 #42"), allCodes()};
    // The text has to be longer than the 20 character key, so that even start 1 runs past its end.
    ASSERT_EQ(texts[0].size(), 25);
    // All 20 positions of the key, and one start beyond it.
    const int starts[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 25};
    for (const QString& t : texts) {
        for (int start : starts) {
            const QString hex = ScrambleToHex(start, t);
            EXPECT_EQ(hex.size(), 2 * t.size());
            EXPECT_TRUE(isUpperHex(hex)) << start;
            EXPECT_EQ(UnscrambleHex(start, hex), t) << start;
            // XOR with the same key character undoes itself, so scrambling twice from the same
            // start gives the text back.
            EXPECT_EQ(ScrambleText(start, ScrambleText(start, t)), t) << start;
        }
        // Starts beyond the key wrap: 25 and 45 both mean position 5. INT_MAX is 2147483647, and
        // (2147483647 - 1) % 20 + 1 = 7; adding to the start before reducing it would overflow
        // here.
        EXPECT_EQ(ScrambleText(25, t), ScrambleText(5, t));
        EXPECT_EQ(ScrambleText(45, t), ScrambleText(5, t));
        EXPECT_EQ(ScrambleText(INT_MAX, t), ScrambleText(7, t));
        EXPECT_NE(ScrambleText(1, t), ScrambleText(2, t));
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ScramblerTest, CyclesThroughTheKeyFromTheSetting)
{
    const QString key = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    SetKeySetting(key);
    EXPECT_EQ(ScramblerKey(), key);
    const QString text = QStringLiteral("abcdefghijklmnopqrstuvwxy");
    const QString out = ScrambleText(19, text);
    ASSERT_EQ(out.size(), 25);
    // Key positions 19, 20, 1, 2, ..., 23 reads as 3.
    const int positions[] = {19, 20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 1, 2, 3};
    // Positions count from 1 and the string's index from 0, hence the minus one.
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(out[i].unicode(), text[i].unicode() ^ key[positions[i] - 1].unicode()) << i;
    // 'a' is 0x61 and the first key character 'A' is 0x41; their XOR is 0x20.
    EXPECT_EQ(ScrambleToHex(1, "a"), "20");
}

// A usable key has exactly 20 characters, with no blank, control character or character beyond
// ASCII. The values are in turn empty, too short, one too long, and three of the right length with
// one bad character in the middle. A bad setting is replaced as a whole, never padded or cut.
TEST_F(ScramblerTest, UnusableSettingFallsBackToTheBuiltInKey)
{
    const QString bad[] = {QString(),
                           QStringLiteral("short"),
                           QStringLiteral("ABCDEFGHIJKLMNOPQRSTU"),
                           QStringLiteral("ABCDEFGHIJ LMNOPQRST"),
                           QStringLiteral("ABCDEFGHIJ\x7fLMNOPQRST"),
                           QString::fromUtf8("ABCDEFGHIJéLMNOPQRST")};
    for (const QString& value : bad) {
        SetKeySetting(value);
        EXPECT_EQ(ScramblerKey(), DefaultScramblerKey) << value.toStdString();
        EXPECT_EQ(ScrambleToHex(1, "AB"), "0933");
    }
}

TEST_F(ScramblerTest, TheKeyIsReadOnceUntilTheCacheIsDropped)
{
    SetKeySetting(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(ScrambleToHex(1, "a"), "20");
    // Written directly, not through SetKeySetting, because that helper would drop the cache. The
    // old key still gives 20; after the reset 'a' ^ 'b' is 0x61 ^ 0x62 = 03.
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, QStringLiteral("Scrambler Key"),
                                    QStringLiteral("bbbbbbbbbbbbbbbbbbbb")));
    EXPECT_EQ(ScrambleToHex(1, "a"), "20");
    ResetScramblerKeyCache();
    EXPECT_EQ(ScrambleToHex(1, "a"), "03");
}

// Dropped characters use up no key position: the text scrambles exactly like the four characters
// that remain of it. The emoji is two UTF-16 units, both beyond 255, and vanishes entirely. The
// loss is silent, so a round trip gives the shortened text.
TEST_F(ScramblerTest, CharactersBeyondTheFirst256CodesVanish)
{
    const QString text = QString::fromUtf8("AБ\u00e9中D😀x");
    const QString kept = QString::fromUtf8("A\u00e9Dx");
    EXPECT_EQ(ScrambleText(3, text).size(), kept.size());
    EXPECT_EQ(ScrambleText(3, text), ScrambleText(3, kept));
    EXPECT_EQ(UnscrambleHex(3, ScrambleToHex(3, text)), kept);
    EXPECT_EQ(ErrorCount(), 0);
}

// With an odd number of digits the last one stands alone. The text "0" is therefore code 0, and 0
// ^ 'H' gives 'H'.
TEST_F(ScramblerTest, HexInEitherCaseAndOddLength)
{
    const QString t = QStringLiteral("Proxy Pass!");
    EXPECT_EQ(UnscrambleHex(4, ScrambleToHex(4, t).toLower()), t);
    // A single last digit is a code of its own: 4 ^ '7' = '3'.
    EXPECT_EQ(UnscrambleHex(1, "09334"), "AB3");
    EXPECT_EQ(UnscrambleHex(1, "0"), "H");
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ScramblerTest, EmptyTextsGiveEmptyTexts)
{
    EXPECT_EQ(ScrambleText(1, ""), "");
    EXPECT_EQ(ScrambleToHex(1, ""), "");
    EXPECT_EQ(UnscrambleHex(1, ""), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// Blanks and signs are listed because ordinary number parsing often lets them through. Here a pair
// must be two hex digits, and the start must be at least 1. A failure gives an empty text even
// when earlier pairs were good, as 09 is in "09ZZ".
TEST_F(ScramblerTest, BadPairOrStartIsLoggedOnceAndGivesEmpty)
{
    struct Call {
        const char* what;
        QString (*run)();
    };
    const Call calls[] = {
        {"bad pair", [] { return UnscrambleHex(1, "09ZZ"); }},
        {"blank in pair", [] { return UnscrambleHex(1, "0 33"); }},
        {"sign in pair", [] { return UnscrambleHex(1, "+1"); }},
        {"bad last digit", [] { return UnscrambleHex(1, "093g"); }},
        {"start 0 text", [] { return ScrambleText(0, "abc"); }},
        {"start 0 hex out", [] { return ScrambleToHex(0, "abc"); }},
        {"start 0 hex in", [] { return UnscrambleHex(0, "0933"); }},
        {"negative start", [] { return UnscrambleHex(-3, "0933"); }},
    };
    for (const auto& c : calls) {
        // Emptying the log before each call makes the count of 1 belong to that call alone.
        ResetErrorLog();
        SetErrorLoggingOn(true);
        EXPECT_EQ(c.run(), "") << c.what;
        EXPECT_EQ(ErrorCount(), 1) << c.what;
        EXPECT_TRUE(ErrorLogText().startsWith("DORODaz 30")) << c.what;
    }
}

}  // namespace

namespace {

// The caller supplies the buffer and the key, and gets back a pointer just past the last digit
// written. No terminator is added, so the length comes from that pointer.
TEST_F(ScramblerTest, IntoABufferGivesTheSameDigits)
{
    const QString key = ScramblerKey();
    const struct {
        int start;
        QString text;
    } cases[] = {
        {1, QStringLiteral("AB")},
        {20, QStringLiteral("wraps after the twentieth key position")},
        {47, allCodes()},
        {3, QStringLiteral("\u0150dd \u4e2d \U0001F600 kept")},  // beyond 255: dropped
        {5, QString()},
    };
    for (const auto& c : cases) {
        // Two digits a character is the most that can be needed. The extra byte is a guard that
        // must still be '#' afterwards; dropped characters leave further bytes unused.
        QByteArray out(2 * c.text.size() + 1, '#');
        char* end = ScrambleToHexInto(out.data(), c.start, c.text, key);
        EXPECT_EQ(QByteArray(out.constData(), end - out.constData()), ScrambleToHex(c.start, c.text).toLatin1())
            << c.start;
        EXPECT_EQ(out.back(), '#') << c.start;
    }
    char room[8];
    // With nothing to return as an empty text, the buffer version throws on a bad start and leaves
    // the log alone, where ScrambleToHex logs and returns empty.
    EXPECT_THROW(ScrambleToHexInto(room, 0, QStringLiteral("a"), key), ERangeError);
    EXPECT_EQ(ErrorCount(), 0);
}

// The digits read straight from a line's bytes give what the text gives,
// errors and their log sites included.
TEST_F(ScramblerTest, DigitsFromBytesReadAsTheText)
{
    const QString longText = QString(6000, QLatin1Char('x'));
    const struct {
        int start;
        QString hex;
    } cases[] = {
        {1, ScrambleToHex(1, QStringLiteral("Audit 10:01:02 start"))},
        {25, ScrambleToHex(25, QStringLiteral("wraps the key"))},
        {4, ScrambleToHex(4, QStringLiteral("Proxy Pass!")).toLower()},
        {1, QStringLiteral("09334")},
        {1, QStringLiteral("")},
        {3, ScrambleToHex(3, longText)},  // only the first 10001 digits count
        {1, QStringLiteral("09ZZ")},
        {1, QStringLiteral("093g")},
        {0, QStringLiteral("0933")},
        {0, QStringLiteral("09ZZ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex.left(20).toStdString() + " from " + std::to_string(c.start));
        ResetErrorLog();
        SetErrorLoggingOn(true);
        const QString fromText = UnscrambleHex(c.start, c.hex);
        // Only the beginning of the entry is compared, since an entry also holds its time, which
        // may differ between the two calls.
        const QString textLog = ErrorLogText().left(12);
        ResetErrorLog();
        SetErrorLoggingOn(true);
        const QByteArray bytes = c.hex.toLatin1();
        EXPECT_EQ(UnscrambleHexLatin1(c.start, bytes.constData(), bytes.size()), fromText);
        EXPECT_EQ(ErrorLogText().left(12), textLog);
    }
}

// The byte digits are read many at a time: every length, start and case,
// and a bad digit at every place, read as the character digits read them.
TEST_F(ScramblerTest, ByteDigitsReadAsTheCharacterDigitsAtEveryLengthAndStart)
{
    const QString text = QStringLiteral("Audit 10:01:02.345 Bib 12 start \u00e9\u00ff and more text here");
    for (int start : {1, 2, 7, 13, 20, 21, 39}) {
        const QString full = ScrambleToHex(start, text);
        // Odd lengths are included, so the lone last digit is tried at every distance from the
        // start.
        for (qsizetype length = 0; length <= full.size(); ++length) {
            for (const bool lower : {false, true}) {
                QString hex = full.left(length);
                if (lower)
                    hex = hex.toLower();
                const QByteArray bytes = hex.toLatin1();
                SCOPED_TRACE(hex.toStdString() + " from " + std::to_string(start));
                EXPECT_EQ(UnscrambleHexLatin1(start, bytes.constData(), bytes.size()), UnscrambleHex(start, hex));
            }
        }
        // Forty digits are twenty characters, so the bad digit visits both halves of every pair
        // over one full turn of the key.
        for (qsizetype bad = 0; bad < 40; ++bad) {
            // The first six are the direct neighbours of the valid ranges: '/' and ':' around 0 to
            // 9, '@' and 'G' around A to F, '`' and 'g' around a to f. The last is a byte beyond
            // ASCII, which is negative where char is signed.
            for (const char c : {'g', 'G', '/', ':', '@', '`', ' ', '\xE9'}) {
                QByteArray bytes = full.left(40).toLatin1();
                bytes[bad] = c;
                const QString hex = QString::fromLatin1(bytes);
                SCOPED_TRACE(bytes.toStdString() + " from " + std::to_string(start));
                ResetErrorLog();
                SetErrorLoggingOn(true);
                const QString fromText = UnscrambleHex(start, hex);
                const QString textLog = ErrorLogText();
                ResetErrorLog();
                SetErrorLoggingOn(true);
                EXPECT_EQ(UnscrambleHexLatin1(start, bytes.constData(), bytes.size()), fromText);
                // The entry without its time: unit, site and error class.
                EXPECT_EQ(ErrorLogText().section(QLatin1Char(' '), 0, 2), textLog.section(QLatin1Char(' '), 0, 2));
            }
        }
    }
}

}  // namespace
