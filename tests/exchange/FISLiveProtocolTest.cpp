// The FIS Live wire protocol: escaping, stamps, the envelope, cutting
// replies out of the byte stream and checking them.

#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <ctime>

#include "exchange/FISLiveProtocol.h"
#include "tests/support/ScopedEnv.h"

namespace {

// Stamps depend on the time zone and on the clock, both process-wide. The fixture fixes the zone
// to Zurich and the clock to the morning of 29 March 2026, the day summer time begins there.
class FISLiveProtocolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The zone member is built before SetUp runs, so the variable is already set when the C
        // library reads it here.
        tzset();
        FISLiveClock() = [] { return QDateTime(QDate(2026, 3, 29), QTime(9, 30, 5, 123), Qt::UTC); };
    }
    void TearDown() override
    {
        FISLiveClock() = [] { return QDateTime::currentDateTimeUtc(); };
        // The variable has to be given back before the second tzset, or the library would keep
        // Zurich for the tests that follow.
        zone.reset();
        tzset();
    }
    // Held in an optional so that TearDown can end it early; as a plain member it would last until
    // after the final tzset.
    std::optional<ScopedEnv> zone{std::in_place, "TZ", "Europe/Zurich"};
};

TEST_F(FISLiveProtocolTest, EscapingKeepsTheDocumentWellFormed)
{
    // Tabs and line ends become numeric references because a parser turns them into blanks inside
    // an attribute. Control characters, half surrogate pairs, U+FFFE and U+FFFF are not allowed in
    // XML 1.0 even as references, so each becomes one blank. A complete surrogate pair is kept.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"a<b & 'c'", "a&lt;b &amp; &apos;c&apos;"},
        {"Tab\there", "Tab&#9;here"},
        {"line\r\nend\"", "line&#13;&#10;end&quot;"},
        {QString("x") + QChar(0x01) + QChar(0x1F) + "y>", "x  y&gt;"},
        {QString::fromUtf8("M\u00fcller \U0001F3BF"), QString::fromUtf8("M\u00fcller \U0001F3BF")},
        {QString("end") + QChar(0xD83C), "end "},
        {QString(QChar(0xDF3F)) + "a" + QChar(0xFFFE) + QChar(0xFFFF), " a  "},
    };
    for (const auto& c : cases) {
        const QString escaped = FISXmlEscape(c.in);
        EXPECT_EQ(escaped, c.out) << c.in.toStdString();
        // The same escaped text is put in an attribute and in an element, since both use this one
        // function and their rules differ.
        QXmlStreamReader xml("<t a=\"" + escaped + "\">" + escaped + "</t>");
        // The reader finds faults only as it advances, so it is run to the end; an error ends the
        // loop too.
        while (!xml.atEnd())
            xml.readNext();
        EXPECT_FALSE(xml.hasError()) << escaped.toStdString();
    }
}

TEST_F(FISLiveProtocolTest, StampsAreUtcAcrossTheDaylightSavingChange)
{
    EXPECT_EQ(FISTimestampNow(), "2026-03-29T09:30:05.123Z");
    // Day 46109 in the count from 30 December 1899; the Sunday is 46110.
    const double saturday = QDate(1899, 12, 30).daysTo(QDate(2026, 3, 28));
    const double sunday = saturday + 1;
    // Microseconds since local midnight: 36000 seconds are 10:00, and the rest is a quarter of a
    // second. The value is read as clock time, so the same number gives 09:00 UTC on Saturday and
    // 08:00 on Sunday, although the night of the change is an hour shorter.
    const int64_t tenOClock = 36000LL * 1000000 + 250000;
    EXPECT_EQ(FISTimestampAt(saturday, tenOClock), "2026-03-28T09:00:00.250Z");  // CET
    EXPECT_EQ(FISTimestampAt(sunday, tenOClock), "2026-03-29T08:00:00.250Z");    // CEST
    // A time of 0 counts as no time and gives the current instant, not midnight.
    EXPECT_EQ(FISTimestampAt(sunday, 0), "2026-03-29T09:30:05.123Z");
    // Date 0: today, local time.
    EXPECT_EQ(FISTimestampAt(0, 36000LL * 1000000), "2026-03-29T08:00:00.000Z");
    EXPECT_EQ(FISTimestampAttr(""), " timestamp=\"2026-03-29T09:30:05.123Z\"");
    EXPECT_EQ(FISTimestampAttr("a&b"), " timestamp=\"a&amp;b\"");
    EXPECT_EQ(FISCorrectionAttr(true), " correction=\"y\"");
    EXPECT_TRUE(FISCorrectionAttr(false).isEmpty());
}

TEST_F(FISLiveProtocolTest, EnvelopeIsExactlyTheWireText)
{
    // Codex and password are escaped as attributes, but the body goes in unchanged and must
    // already be valid XML. No line end follows the closing tag.
    EXPECT_EQ(FISEnvelope("<keepalive/>\r", "1234", "p\"w&", 7),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<livetiming codex=\"1234\" passwd=\"p&quot;w&amp;\" sequence=\"7\" "
              "timestamp=\"2026-03-29T09:30:05.123Z\">\r\n<keepalive/>\r</livetiming>");
    // Positions count from 1 and 0 means not found. In "xabab" the search from 3 skips the match
    // at 2 and finds the one at 4.
    EXPECT_EQ(FISFindFrom("ab", "xabab", 1), 2);
    EXPECT_EQ(FISFindFrom("ab", "xabab", 3), 4);
    EXPECT_EQ(FISFindFrom("ab", "xabab", 5), 0);
}

TEST_F(FISLiveProtocolTest, ReplyAppearsExactlyAtItsLastBracket)
{
    // Brackets that do not close a tag stand in a comment, in a quoted attribute and in CDATA, so
    // a simple count of "<" and ">" would end the reply at the wrong byte.
    const QByteArray whole =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- hi > there -->"
        "<livetiming sequence=\"3\" note='a>b'><x/><![CDATA[<]]></livetiming>";
    QByteArray buffer;
    QString reply;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        buffer.append(whole[i]);
        const bool done = FISExtractReply(buffer, reply);
        // The reply must not be reported before its last byte, nor any later, whatever way the
        // stream is cut into reads.
        ASSERT_EQ(done, i == whole.size() - 1) << i;
    }
    // The three bytes left out are the byte-order mark.
    EXPECT_EQ(reply, QString::fromUtf8(whole.mid(3)));
    EXPECT_TRUE(buffer.isEmpty());
}

TEST_F(FISLiveProtocolTest, TwoRepliesAndFramingFaults)
{
    // The line end between the replies stays in the buffer and becomes the start of the second
    // one, so the check of a reply has to accept blanks before the XML declaration.
    QByteArray two = "<livetiming sequence=\"1\"/>\r\n<livetiming sequence=\"2\"><error>x</error></livetiming><live";
    QString reply;
    ASSERT_TRUE(FISExtractReply(two, reply));
    EXPECT_EQ(reply, "<livetiming sequence=\"1\"/>");
    ASSERT_TRUE(FISExtractReply(two, reply));
    EXPECT_EQ(reply, "\r\n<livetiming sequence=\"2\"><error>x</error></livetiming>");
    EXPECT_FALSE(FISExtractReply(two, reply));
    EXPECT_EQ(two, "<live");

    // A fault is raised only once it is certain: a declaration without its closing bracket is
    // still incomplete, and so is half a byte-order mark. The size limit counts plain blanks too.
    const struct {
        QByteArray buffer;
        const char* raised;  // nullptr: incomplete
    } cases[] = {
        {"<!DOCTYPE livetiming><livetiming/>", "Declarations are not allowed in FIS replies"},
        {"<!DOCTYPE livetiming", nullptr},
        {"ok <livetiming/>", "Unexpected text outside FIS reply"},
        {"<![CDATA[x]]>", "CDATA outside FIS reply"},
        {"</livetiming>", "Unexpected closing tag in FIS reply"},
        {"< >", "Empty XML tag in FIS reply"},
        {"<livetiming><a>", nullptr},
        {"\xEF\xBB", nullptr},
        {"<!-- open", nullptr},
        {QByteArray(FISReplyLimit + 1, ' '), "FIS reply exceeds 64 KB"},
    };
    for (const auto& c : cases) {
        // Extraction takes bytes out of the buffer, so it works on a copy and the case stays whole
        // for the messages.
        QByteArray buffer = c.buffer;
        if (c.raised) {
            try {
                FISExtractReply(buffer, reply);
                ADD_FAILURE() << c.buffer.left(40).constData();
            } catch (const EFISLiveError& e) {
                EXPECT_EQ(e.Message(), c.raised);
            }
        } else {
            EXPECT_FALSE(FISExtractReply(buffer, reply)) << c.buffer.constData();
            // Incomplete text is left as it was, so that the next read can be appended to it.
            EXPECT_EQ(buffer, c.buffer);
        }
    }
}

TEST_F(FISLiveProtocolTest, ReplyCheckNeedsARootAndAPositiveSequence)
{
    // The result says whether the reply is well formed with a usable sequence, not whether the
    // message was accepted: a rejection returns true with its error text. An error without a
    // sequence returns false but still hands its text over. 9223372036854775808 is one more than a
    // signed 64-bit number can hold.
    const struct {
        QString reply;
        bool ok;
        int64_t sequence;
        QString error;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<livetiming codex=\"1\" sequence=\"12\" timestamp=\"t\"/>",
         true, 12, ""},
        {"<livetiming sequence=\"7\"><error> wrong password </error></livetiming>", true, 7, "wrong password"},
        {"\r\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<livetiming sequence=\"8\"/>", true, 8, ""},
        {"<livetiming sequence=\"7\"><error/></livetiming>", true, 7, "FIS rejected this message"},
        {"<livetiming sequence=\"0\"/>", false, 0, ""},
        {"<livetiming sequence=\"-1\"/>", false, 0, ""},
        {"<livetiming sequence=\"7a\"/>", false, 0, ""},
        {"<livetiming sequence=\"9223372036854775808\"/>", false, 0, ""},
        {"<livetiming/>", false, 0, ""},
        {"<livetiming><error>down</error></livetiming>", false, 0, "down"},
        {"<other sequence=\"5\"/>", false, 0, ""},
        {"<!DOCTYPE livetiming><livetiming sequence=\"5\"/>", false, 0, ""},
        {"<livetiming sequence=\"5\">", false, 0, ""},
    };
    for (const auto& c : cases) {
        // Both outputs start with values that no case expects, which shows that they are
        // overwritten even when the check fails.
        int64_t sequence = -5;
        QString error = "stale";
        EXPECT_EQ(FISCheckReply(c.reply, sequence, error), c.ok) << c.reply.toStdString();
        EXPECT_EQ(sequence, c.sequence) << c.reply.toStdString();
        EXPECT_EQ(error, c.error) << c.reply.toStdString();
    }
}

}  // namespace
