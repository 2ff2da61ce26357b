/*
 * Exercises the mail code from raw text to finished request: escaping of form values, reading a
 * race file, address faults, the request itself, the reply boxes and the two settings. The fixture
 * supplies a temporary folder and separate settings, while message boxes land in prompt, where the
 * tests read them by kind, such as "error". The request test goes round in a circle: it saves a
 * race, builds the request from the file, undoes the escaping with DecodeRequest and compares
 * plain values with the text on disk.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/RaceFileWriter.h"
#include "core/RaceStore.h"
#include "exchange/Mail.h"
#include "platform/SettingsStore.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/TempConfigHome.h"

namespace {

class MailTest : public GlobalsTest {
protected:
    // Returns the full path so that the call can stand inside an expectation. The file object
    // closes on return, which flushes the bytes before the caller reads them. A failed open is
    // recorded as a test failure but does not stop the test.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    // The settings of the test live in a folder of its own.
    TempConfigHome config;
};

TEST_F(MailTest, EncoderPassesTheSafeSetAndWritesEveryOtherByteAsHashHex)
{
    // The hex digits are upper case and give the Windows-1252 byte, so "10 €" becomes "10", "#20"
    // for the blank and "#80" for the euro sign. The emoji takes two UTF-16 units in the input yet
    // yields a single "#3F".
    const std::pair<QString, QString> cases[] = {
        {"me+race@x.org", "me#2Brace@x.org"},  // form decoding would make "+" a blank
        {"100%41", "100#2541"},                // and "%41" an "A"
        {"#41", "#2341"},                      // the endpoint restores "#41" as "A" otherwise
        {QString::fromUtf8("10 €"), "10#20#80"},
        {QString::fromUtf8("é"), "#E9"},
        {QString::fromUtf8("ő"), "o"},     // best fit in Windows-1252
        {QString::fromUtf8("✓😀"), "#3F#3F"},  // nothing fits: one "?" a character
        {"a_b&c=d", "a#5Fb#26c=d"},
        {"!$()*,-./09=@AZ[\\]^`az~", "!$()*,-./09=@AZ[\\]^`az~"},
        {"\"':;<>?{|}", "#22#27#3A#3B#3C#3E#3F#7B#7C#7D"},
        {"\r\n\t", "#0D#0A#09"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(EmailMyEncode(in), out) << in.toStdString();
}

TEST_F(MailTest, ReadWholeFileJoinsTheLinesWithCrLf)
{
    // The input mixes both line ends and stores ü as the single byte FC. A bare LF comes back as
    // CRLF, and the line end after the last line is dropped.
    EXPECT_EQ(EmailReadWholeFile(Write("a.txt", "one\r\ntwo\nM\xFCller\r\n")), QString::fromUtf8("one\r\ntwo\r\nMüller"));
    EXPECT_EQ(EmailReadWholeFile(Write("b.txt", "last without end")), QStringLiteral("last without end"));
    EXPECT_TRUE(prompt.shown.empty());

    // A file that cannot be read gives an empty text and one error box that names the path.
    const QString missing = dir.filePath("missing.Tindrel");
    EXPECT_EQ(EmailReadWholeFile(missing), QString());
    EXPECT_EQ(prompt.Texts("error"), QStringList{"Unable to Read Race File\r\r" + missing});
}

TEST_F(MailTest, ToFromAndSubjectChecks)
{
    struct Case {
        QString to, from, subject;
        QStringList faults;
    };
    // Empty entries between semicolons are skipped and blanks around an address are ignored. The
    // expected text has two blanks after 'To' for an entry that a semicolon follows and one for
    // the entry that ends the list. A line break inside an address makes it invalid, so no extra
    // header can ride along.
    const Case cases[] = {
        {"a@b.com", "me@x.org", "Race", {}},
        {" a@b.com;;c@d.com; ", "me@x.org", "Race", {}},
        {"a@b.com;nobody", "me@x.org", "Race", {"Invalid 'To' Email: nobody"}},
        {"nobody;a@b.com", "me@x.org", "Race", {"Invalid 'To'  Email: nobody"}},
        {"a@bcom;x.y;", "me@x.org", "Race", {"Invalid 'To'  Email: a@bcom", "Invalid 'To'  Email: x.y"}},
        {"a@b.com\r\nBcc: c@d.com", "me@x.org", "Race", {"Invalid 'To' Email: a@b.com\r\nBcc: c@d.com"}},
        {"  ", "", " ", {"Missing 'To' Email address", "Missing 'From' Email address", "Missing 'Subject'"}},
        {"a@b.com", "me-at-x.org", "Race", {"Invalid 'From Email: me-at-x.org"}},
        {"a@b.com", "me@x.org\nBcc: c@d.com", "Race", {"Invalid 'From Email: me@x.org\nBcc: c@d.com"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaceFileMailFaults(c.to, c.from, c.subject), c.faults) << c.to.toStdString();
}

// The form's values, decoded as the endpoint does.
QMap<QString, QString> DecodeRequest(const QString& request)
{
    QMap<QString, QString> fields;
    // The request starts with "&", so the empty first part has to be skipped. A "&" inside a value
    // arrives as "#26" and cannot split a pair.
    for (const QString& pair : request.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // The encoder leaves "=" as it is, so the first one ends the name and later ones belong to
        // the value.
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        QByteArray bytes;
        const QString value = pair.mid(eq + 1);
        for (qsizetype i = 0; i < value.size(); ++i) {
            if (value[i] == QLatin1Char('#')) {
                bytes.append(static_cast<char>(value.mid(i + 1, 2).toInt(nullptr, 16)));
                // Together with the loop's own step this passes the "#" and its two digits: "#2B"
                // adds the byte 2B and reading goes on three characters further.
                i += 2;
            } else {
                bytes.append(value[i].toLatin1());
            }
        }
        // Bytes turn into the characters of the same code, which differs from Windows-1252 for 80
        // to 9F. A name that came twice would keep its last value.
        fields[pair.left(eq)] = QString::fromLatin1(bytes);
    }
    return fields;
}

TEST_F(MailTest, RaceFileRequestHoldsTheFileWithoutItsSecrets)
{
    const QString file = dir.filePath("Cup & Slalom.Tindrel");
    RaceType& race = Race();
    // The race keys are set for both sexes, so that a filter which handles one half alone would be
    // noticed.
    race.Sexes[1].NonComp.Header.RaceName = QStringLiteral("Cup");
    race.Sexes[1].NonComp.RTData.RTRaceKey = QStringLiteral("key-men-123");
    race.Sexes[2].NonComp.RTData.RTRaceKey = QStringLiteral("key-women-456");
    race.Sexes[1].NonComp.FISLiveData.FISLivePassword = QStringLiteral("fis-secret");
    ASSERT_TRUE(SaveRaceFile(file, race, true));
    const QString onDisk = EmailReadWholeFile(file);
    // Without the secrets in the saved file, their absence from the request further down would
    // prove nothing.
    ASSERT_TRUE(onDisk.contains("key-men-123"));
    ASSERT_TRUE(onDisk.contains("<FISLivePasswordX>"));

    // Line breaks are put into the sender's name, the subject and the body. The first two must
    // lose them, since they could start a new header, while the body keeps its own.
    const QString request = BuildRaceFileEmailRequest(" a@b.com;c@d.com ", "me+x@y.org", "Ann\r\nBcc: z@z.z",
                                                      "Cup\nX: 1", "Line 1\r\n100%", file);
    EXPECT_TRUE(request.startsWith("&to="));
    const auto fields = DecodeRequest(request);
    // QMap sorts its keys, capitals before small letters, so this checks which fields exist and
    // not the order in which they are sent.
    EXPECT_EQ(fields.keys(), (QStringList{"Body", "From", "FromName", "Subject", "file", "fileName", "sendTo", "to"}));
    EXPECT_EQ(fields["to"], "a@b.com;c@d.com");
    EXPECT_EQ(fields["sendTo"], "a@b.com;c@d.com");
    EXPECT_EQ(fields["From"], "me+x@y.org");
    EXPECT_EQ(fields["FromName"], "AnnBcc: z@z.z");
    EXPECT_EQ(fields["Subject"], "CupX: 1");
    EXPECT_EQ(fields["Body"], "Line 1\r\n100%");
    EXPECT_EQ(fields["fileName"], "Cup & Slalom.Tindrel");
    QString expected = onDisk;
    // The expected text is the file less the whole lines with a race key or the FIS password.
    // Removing the CRLF along with the line leaves no blank line behind.
    for (const QString& line : onDisk.split("\r\n"))
        if (line.contains("<RTRaceKey>") || line.contains("<FISLivePasswordX>"))
            expected.remove(line + "\r\n");
    EXPECT_EQ(fields["file"], expected);
    EXPECT_FALSE(fields["file"].contains("key-"));
    EXPECT_TRUE(fields["file"].contains("<RTData>"));
    // The file on disk keeps them.
    EXPECT_TRUE(EmailReadWholeFile(file).contains("key-women-456"));

    prompt.shown.clear();
    // With an unreadable file the result is an empty string instead of a request without its
    // attachment.
    EXPECT_EQ(BuildRaceFileEmailRequest("a@b.com", "me@y.org", "", "S", "", dir.filePath("gone.Tindrel")), QString());
    EXPECT_EQ(prompt.Texts("error"), QStringList{"Unable to Read Race File\r\r" + dir.filePath("gone.Tindrel")});
}

TEST_F(MailTest, ReplyBoxes)
{
    // The four calls cover a reply text, no reply, no reply with an error detail, and the busy
    // flag. A reply text goes to an information box; the others raise error boxes, with the detail
    // added after two line breaks.
    ShowMailReply("Mail sent to a@b.com", false, QString());
    ShowMailReply(QString(), false, QString());
    ShowMailReply(QString(), false, "HTTP Error: HTTPS request failed (HTTP 500)");
    ShowMailReply(QString(), true, QString());
    EXPECT_EQ(prompt.Texts("information"), QStringList{"Mail sent to a@b.com"});
    EXPECT_EQ(prompt.Texts("error"),
              (QStringList{MailNotSentText, MailNotSentText + "\r\rHTTP Error: HTTPS request failed (HTTP 500)",
                           MailBusyText}));
    EXPECT_EQ(MailNotSentText, "Error sending email\r\rProbably because not online\ror HTML access is not being "
                               "allowed to www.harrowmeade.com");
}

TEST_F(MailTest, EndpointAndSupportAddressAreSettingsWithBuiltInValues)
{
    // The built-in values have to be checked before the settings are written. The later reads then
    // show that a stored value takes effect at once and that blanks around the endpoint address
    // are trimmed.
    EXPECT_EQ(MailEndpointAddress(), "https://www.harrowmeade.com/EmailFromSoftware.php");
    EXPECT_EQ(SupportAddress(), "support@harrowmeade.com");
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, MailEndpointSetting, " https://127.0.0.1:9/m.php "));
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, SupportAddressSetting, "help@example.org"));
    EXPECT_EQ(MailEndpointAddress(), "https://127.0.0.1:9/m.php");
    EXPECT_EQ(SupportAddress(), "help@example.org");
}

}  // namespace
