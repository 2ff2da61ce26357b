// The service's reading of what the client sends: the form decoder, the PDF's
// hexadecimal text and the logo names it will serve.

#include <gtest/gtest.h>

#include "services/liveresults/LiveResultsForm.h"
#include "services/liveresults/LiveResultsService.h"

namespace {

// Decoding runs in two passes: plus signs and percent codes first, then each decimal number in
// braces as one UTF-16 unit. With that order {43} can yield a real plus, because the pass that
// turns plus into a space is already over. "%7B43%7D" becomes {43} in the first pass and + in the
// second.
TEST(LiveResultsForm, DecodesFormThenBraceCodes)
{
    struct Case {
        const char* encoded;
        QString decoded;
    };
    // What does not form a valid code stays as typed: 65536 is one above the largest UTF-16 unit,
    // and a lone percent sign or an unclosed brace is plain text.
    const Case cases[] = {
        {"Caf{233}", QStringLiteral("Caf\u00e9")},
        {"{55357}{56832}", QString::fromUtf16(u"\U0001F600")},  // a surrogate pair, one unit at a time
        {"1{43}1", QStringLiteral("1+1")},
        {"50{37}", QStringLiteral("50%")},
        {"Course+hold", QStringLiteral("Course hold")},
        {"80.1%20km/h", QStringLiteral("80.1 km/h")},
        {"%C3%A9", QStringLiteral("\u00e9")},
        {"{65536}", QStringLiteral("{65536}")},
        {"{}{x}{12", QStringLiteral("{}{x}{12")},
        {"{0123456}", QStringLiteral("{0123456}")},
        {"100%", QStringLiteral("100%")},
        {"%4", QStringLiteral("%4")},
        // Decoded once: a code that forms another code stays as it came out.
        {"{123}43}", QStringLiteral("{43}")},
        {"%7B43%7D", QStringLiteral("+")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeLiveResultsFormValue(c.encoded), c.decoded) << c.encoded;
}

TEST(LiveResultsForm, SplitsPairsByCaseSensitiveName)
{
    // Eight names result: sw, R, X, T, t, flag, a and e. The doubled & adds no entry with an empty
    // name, and the later of two equal names wins.
    const LiveResultsForm form = DecodeLiveResultsForm("sw=T27.1&R=5&X=21&T=C&t=Team+A&&flag&a=1&a=2&e=");
    EXPECT_EQ(form.value(QStringLiteral("T")), QStringLiteral("C"));
    EXPECT_EQ(form.value(QStringLiteral("t")), QStringLiteral("Team A"));
    EXPECT_EQ(form.value(QStringLiteral("a")), QStringLiteral("2"));
    EXPECT_TRUE(form.contains(QStringLiteral("flag")));
    EXPECT_TRUE(form.contains(QStringLiteral("e")));
    EXPECT_TRUE(form.value(QStringLiteral("e")).isEmpty());
    EXPECT_FALSE(form.contains(QString()));
    EXPECT_EQ(form.size(), 8);
}

TEST(LiveResultsForm, ReadsThePdfHexText)
{
    QByteArray bytes;
    // Two digits to a byte with a dot between bytes, in either letter case. Empty text is an
    // error, not zero bytes.
    ASSERT_TRUE(DecodeLiveResultsHex(QStringLiteral("00.1F.ab"), bytes));
    EXPECT_EQ(bytes, QByteArray::fromHex("001fab"));
    for (const char* bad : {"", "0", "00.", "00.1", "001F", "00-1F", "0G", ".00", "00..1F"})
        EXPECT_FALSE(DecodeLiveResultsHex(QString::fromLatin1(bad), bytes)) << bad;
}

TEST(LiveResultsForm, ServesOnlyPlainLogoNames)
{
    for (const char* good : {"resort.gif", "A-b_c.1.JPG", "x.jpeg"})
        EXPECT_TRUE(IsLiveLogoName(QString::fromLatin1(good))) << good;
    // The last name ends in a newline, which a pattern closed with $ would let through.
    for (const char* bad : {"logo.png", "../secret.gif", "a/b.gif", "a b.gif", ".gif/..", "", "gif", "a.gif\n"})
        EXPECT_FALSE(IsLiveLogoName(QString::fromLatin1(bad))) << bad;
}

TEST(LiveResultsForm, EscapesEveryStoredTextForHtml)
{
    // The control character at the end is dropped, not escaped.
    EXPECT_EQ(LiveHtml(QStringLiteral("<script>a&\"b'</script>\x01")),
              QStringLiteral("&lt;script&gt;a&amp;&quot;b&#39;&lt;/script&gt;"));
}

}  // namespace
