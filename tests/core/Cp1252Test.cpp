/*
 * Checks conversion between Windows-1252 bytes and QString in both directions, the fallback for
 * characters the code page cannot hold, and the splitting of files into lines. Most cases are
 * tables of literal input and expected output run through one loop, with the input streamed on
 * failure to identify the case. The file tests write raw bytes to a temporary directory first,
 * then read them back through ReadTextLinesCp1252.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class Cp1252Test : public GlobalsTest {};

TEST_F(Cp1252Test, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = DecodeCp1252(all);
    // Must be an ASSERT: the loop below indexes text up to 255, which a shorter result would not
    // allow.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(EncodeCp1252(text), all);

    // Latin-1 outside 0x80..0x9F is its own character; the five bytes the
    // code page leaves undefined are too.
    for (int b = 0; b < 256; ++b) {
        // Of these 32 bytes, 27 map to characters above U+00FF: 0x80 gives U+20AC, while the
        // undefined 0x81 stays U+0081.
        const bool table = b >= 0x80 && b <= 0x9F;
        const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        if (!table || undefined)
            EXPECT_EQ(text[b].unicode(), b) << b;
        else
            EXPECT_GT(text[b].unicode(), 0xFF) << b;
    }
}

// Texts of every length with a byte beyond ASCII at every place (ASCII runs
// are widened in blocks) decode as their bytes one by one.
TEST_F(Cp1252Test, LongTextsDecodeAsTheirBytes)
{
    // The first and last bytes of the remapped range, and one that keeps its Latin-1 value.
    for (const char high : {'\x80', '\x9F', '\xE9'}) {
        for (int size = 0; size <= 40; ++size) {
            // -1 matches no index, so each size is also tried as pure ASCII; for size 0 that is
            // the only pass.
            for (int at = -1; at < size; ++at) {
                QByteArray bytes;
                for (int i = 0; i < size; ++i)
                    bytes.append(i == at ? high : static_cast<char>('a' + i % 26));
                QString expected;
                // A one-byte input holds no run to widen, so these single decodes serve as the
                // reference for the whole text.
                for (const char b : bytes)
                    expected += DecodeCp1252(QByteArray(1, b));
                ASSERT_EQ(DecodeCp1252(bytes), expected) << size << " " << at;
            }
        }
    }
}

TEST_F(Cp1252Test, TableCharacters)
{
    const struct {
        char16_t c;
        unsigned char b;
    } cases[] = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x2026, 0x85}, {0x0160, 0x8A}, {0x0152, 0x8C},
        {0x017D, 0x8E}, {0x2018, 0x91}, {0x201D, 0x94}, {0x2013, 0x96}, {0x2014, 0x97}, {0x2122, 0x99},
        {0x0161, 0x9A}, {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}, {0x00E9, 0xE9}, {0x00FF, 0xFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeCp1252(QString(QChar(c.c))), QByteArray(1, static_cast<char>(c.b))) << int(c.c);
        EXPECT_EQ(DecodeCp1252(QByteArray(1, static_cast<char>(c.b))), QString(QChar(c.c))) << int(c.b);
    }
}

TEST_F(Cp1252Test, BestFitForCharactersTheCodePageCannotHold)
{
    // "L\xF3" and "dz" are separate literals because a hex escape takes in every hex digit after
    // it, and d is one.
    const struct {
        QString text;
        QByteArray expected;
    } cases[] = {
        {QStringLiteral("€"), QByteArray("\x80")},
        {QStringLiteral("é"), QByteArray("\xE9")},
        {QStringLiteral("ł"), QByteArray("l")},
        {QStringLiteral("Łódź"), QByteArray("L\xF3"
                                            "dz")},
        {QStringLiteral("Đorđe"), QByteArray("Dorde")},
        {QStringLiteral("ı"), QByteArray("i")},
        {QStringLiteral("Mikuláš Čermák"), QByteArray("Mikul\xE1\x9A Cerm\xE1k")},
        {QStringLiteral("Ő ă ș ț ę"), QByteArray("O a s t e")},
        // The decomposed form itself: the base letter stays, the accent has no fit.
        {QStringLiteral("e\u0301"), QByteArray("e?")},
        {QString(QChar(0x4E2D)), QByteArray("?")},
        {QStringLiteral("Жук"), QByteArray("???")},
        {QStringLiteral("≠"), QByteArray("?")},
        // One character outside the basic plane is one "?"; so is a lone surrogate.
        {QStringLiteral("a😀b"), QByteArray("a?b")},
        {QString(QChar(0xD800)), QByteArray("?")},
        // C1 controls without a place in the code page.
        {QString(QChar(0x0080)), QByteArray("?")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeCp1252(c.text), c.expected) << c.text.toStdString();
    // Falling back to a near letter or "?" must not count as an error.
    EXPECT_EQ(ErrorCount(), 0);
}

// A width counted on the result is a width in bytes on the line.
TEST_F(Cp1252Test, OneCharacterPerByteWritten)
{
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("Ann 😀 Dale"), QStringLiteral("Ann ? Dale")},
        {QStringLiteral("😀🎿"), QStringLiteral("??")},
        {QStringLiteral("a") + QChar(0xD800), QStringLiteral("a?")},
        {QString(QChar(0xDC00)) + QStringLiteral("b"), QStringLiteral("?b")},
        {QString(QChar(0xD800)) + QStringLiteral("x"), QStringLiteral("?x")},
        // Best fits and characters without one already take one byte each.
        {QStringLiteral("Zoë € ő Жук"), QStringLiteral("Zoë € ő Жук")},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        const QString got = OneCharacterPerByte(c.text);
        EXPECT_EQ(got, c.expected) << c.text.toStdString();
        // Replacing characters must not change what gets written. "Ann 😀 Dale" is 11 UTF-16 units
        // but 10 bytes; the result has 10 units and the same bytes.
        EXPECT_EQ(EncodeCp1252(got), EncodeCp1252(c.text)) << c.text.toStdString();
        EXPECT_EQ(EncodeCp1252(got).size(), got.size()) << c.text.toStdString();
    }
}

class ReadTextLinesTest : public Cp1252Test {
protected:
    // Returns the path of a new file holding exactly these bytes. The QFile closes on return, so
    // the data is flushed before a caller reads it. The open check is an EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    QString WriteFile(const QByteArray& data)
    {
        const QString path = dir.filePath(QStringLiteral("f%1.txt").arg(++n));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return path;
    }
    // Each test gets its own fixture object, hence its own directory, which is removed with it.
    QTemporaryDir dir;
    int n = 0;
};

TEST_F(ReadTextLinesTest, CrLfAndLfLinesReadAlike)
{
    const QStringList expected{QStringLiteral("SMITH, John"), QString(), QStringLiteral("Mülle€")};
    // The same three lines four ways: CRLF, LF, mixed without a final line ending, and UTF-8 after
    // a byte order mark, where ü and € take two and three bytes. A final line ending adds no
    // fourth, empty line.
    const QByteArray files[] = {
        QByteArray("SMITH, John\r\n\r\nM\xFCll"
                   "e\x80\r\n"),
        QByteArray("SMITH, John\n\nM\xFCll"
                   "e\x80\n"),
        QByteArray("SMITH, John\r\n\nM\xFCll"
                   "e\x80"),
        QByteArray("\xEF\xBB\xBFSMITH, John\r\n\r\nM\xC3\xBCll"
                   "e\xE2\x82\xAC\r\n"),
    };
    for (const auto& data : files) {
        bool ok = false;
        EXPECT_EQ(ReadTextLinesCp1252(WriteFile(data), &ok), expected) << data.toStdString();
        EXPECT_TRUE(ok);
    }
}

TEST_F(ReadTextLinesTest, EmptyAndMissingFiles)
{
    bool ok = false;
    EXPECT_TRUE(ReadTextLinesCp1252(WriteFile(QByteArray()), &ok).isEmpty());
    EXPECT_TRUE(ok);
    // A lone line ending is one empty line, whereas the empty file above has none.
    EXPECT_EQ(ReadTextLinesCp1252(WriteFile("\r\n"), &ok), QStringList{QString()});

    // ok is still true from the reads above, so the call itself has to set it to false.
    EXPECT_TRUE(ReadTextLinesCp1252(dir.filePath(QStringLiteral("missing.txt")), &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(ReadTextLinesCp1252(dir.filePath(QStringLiteral("missing.txt"))).isEmpty());
}

TEST_F(ReadTextLinesTest, CarriageReturnInsideALineStays)
{
    // Only the \r directly before \n belongs to the line ending. The extra parentheses keep the
    // macro from splitting its argument at the comma inside the braces.
    EXPECT_EQ(ReadTextLinesCp1252(WriteFile("a\rb\r\nc")), (QStringList{QStringLiteral("a\rb"), QStringLiteral("c")}));
}

}  // namespace
