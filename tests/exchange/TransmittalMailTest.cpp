// The transmittal mail's rules without a window: the preset recipients by
// race kind, the address check, the subject and the list file's errors.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/DataFolder.h"
#include "core/RaceRecords.h"
#include "exchange/TransmittalMail.h"
#include "platform/SettingsStore.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/TempConfigHome.h"

namespace {

// Runs the mail rules against temporary settings and a temporary data folder, so that stored
// addresses and the list file start out empty in a test.
class TransmittalMailTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, and the data path is assigned after it so that the temporary
        // folder is the one in force.
        GlobalsTest::SetUp();
        ASSERT_TRUE(config.isValid() && data.isValid());
        AssignDataPath(data.path());
    }
    static void Set(const QString& name, const QString& value)
    {
        ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, name, value));
    }
    TempConfigHome config;
    QTemporaryDir data;
};

TEST_F(TransmittalMailTest, PresetRecipientsFollowTheRaceKind)
{
    // The addresses differ from one another, so a wrong choice of setting shows up in the result.
    // The alpine one has blanks around it to check the trimming.
    Set(TransmittalFISResultsAddressSetting, "fis@fis.org");
    Set(TransmittalNationalAlpineResultsAddressSetting, " alpine@us.org ");
    Set(TransmittalNationalAlpineResultsAddress2Setting, "  ");  // blank: not listed
    Set(TransmittalNationalSnowboardResultsAddressSetting, "board@us.org");
    Set(TransmittalNationalCrossCountryResultsAddressSetting, "xc@us.org");
    Set(TransmittalACARaceEntriesAddressSetting, "entries@aca.ca");

    // The second national setting belongs to this list although its value is blank. It therefore
    // appears among the expected settings but not among the addresses.
    const QStringList fisAlpine = {TransmittalFISResultsAddressSetting, TransmittalNationalAlpineResultsAddressSetting,
                                   TransmittalNationalAlpineResultsAddress2Setting};
    struct Case {
        const char* name;
        bool snowboard, xc;
        char level;
        QStringList settings, addresses;
    };
    // Snowboard and cross country get their own single address even at a FIS level, so the kind is
    // decided before the level. For alpine, F gives the FIS and national settings, U the national
    // one alone, and A, C and W add the ACA entries address at the end.
    const Case cases[] = {
        {"snowboard at a FIS level",
         true,
         false,
         'A',
         {TransmittalNationalSnowboardResultsAddressSetting},
         {"board@us.org"}},
        {"cross country at a FIS level",
         false,
         true,
         'F',
         {TransmittalNationalCrossCountryResultsAddressSetting},
         {"xc@us.org"}},
        {"alpine FIS level", false, false, 'F', fisAlpine, {"fis@fis.org", "alpine@us.org"}},
        {"alpine national level",
         false,
         false,
         'U',
         {TransmittalNationalAlpineResultsAddressSetting},
         {"alpine@us.org"}},
        {"alpine level A",
         false,
         false,
         'A',
         fisAlpine + QStringList{TransmittalACARaceEntriesAddressSetting},
         {"fis@fis.org", "alpine@us.org", "entries@aca.ca"}},
        {"alpine level C",
         false,
         false,
         'C',
         fisAlpine + QStringList{TransmittalACARaceEntriesAddressSetting},
         {"fis@fis.org", "alpine@us.org", "entries@aca.ca"}},
        {"alpine level W",
         false,
         false,
         'W',
         fisAlpine + QStringList{TransmittalACARaceEntriesAddressSetting},
         {"fis@fis.org", "alpine@us.org", "entries@aca.ca"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderDataType h;
        h.Snowboard = c.snowboard;
        h.XC = c.xc;
        h.RaceLevel = QLatin1Char(c.level);
        // The first call gives the names of the settings, the second their trimmed values with
        // blank ones left out. Both keep the same order.
        EXPECT_EQ(TransmittalPresetSettings(h), c.settings);
        EXPECT_EQ(TransmittalPresetRecipients(h), c.addresses);
    }
}

TEST_F(TransmittalMailTest, AnAddressNeedsAtAndDotAndNothingThatSplitsIt)
{
    // Semicolon, comma, blank, tab and line break each make an address invalid, even when an at
    // sign and a dot are present. A plus sign is allowed.
    const std::pair<const char*, bool> cases[] = {
        {"ann@club.org", true},
        {"ann.b+results@club.co.uk", true},
        {"ann.club.org", false},
        {"ann@cluborg", false},
        {"", false},
        {"ann@club.org;boss@club.org", false},
        {"ann@club.org,boss@club.org", false},
        {"ann @club.org", false},
        {"ann@club.org\r\nBcc: x@y.z", false},
        {"ann@club.org\t", false},
    };
    for (const auto& [address, valid] : cases)
        EXPECT_EQ(IsValidTransmittalAddress(QString::fromLatin1(address)), valid) << address;

    // Recipients are trimmed before the check and in the message, so " bad " is reported as "bad".
    // Their faults come before the sender's, and "me@x" fails for want of a dot.
    EXPECT_EQ(TransmittalAddressFaults({"ok@club.org", " bad "}, "me@x"),
              (QStringList{"Invalid 'To' Email: bad", "'Your Email' Address is Invalid: me@x"}));
    EXPECT_TRUE(TransmittalAddressFaults({" ok@club.org "}, "me@x.org").isEmpty());
}

TEST_F(TransmittalMailTest, SubjectIsTheFISCodeAtAFISLevelElseTheNationalCode)
{
    HeaderDataType h;
    // The codes carry stray blanks. At level F the country and the trimmed FIS code are joined by
    // a dot, giving "USA.1234"; at level U the trimmed national code stands alone.
    h.Country = QStringLiteral("USA");
    h.FisRaceCode = QStringLiteral("1234 ");
    h.USSARaceCode = QStringLiteral(" U0815 ");
    h.RaceLevel = QLatin1Char('F');
    EXPECT_EQ(TransmittalSubject(h), "USA.1234");
    h.RaceLevel = QLatin1Char('U');
    EXPECT_EQ(TransmittalSubject(h), "U0815");
}

TEST_F(TransmittalMailTest, ListFileRoundTripsAndItsErrorsAreShown)
{
    QStringList added;
    // No file yet: nothing added, no box.
    EXPECT_TRUE(ReadEmailList(added));
    EXPECT_TRUE(added.isEmpty());

    // The sender's address is the first line of the file and the added addresses follow, one a
    // line. The text is stored in Windows-1252, so ö becomes the byte F6.
    ASSERT_TRUE(SaveEmailList(" me@club.org ", {QString::fromUtf8("jörg@club.de"), "b@club.org"}));
    QFile file(EmailListFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("me@club.org\r\nj\xF6rg@club.de\r\nb@club.org\r\n"));
    // Closed here because the file is read again and then removed, and Windows does not remove a
    // file that is still open.
    file.close();
    EXPECT_TRUE(ReadEmailList(added));
    // Reading hands back the added addresses without the sender's first line.
    EXPECT_EQ(added, (QStringList{QString::fromUtf8("jörg@club.de"), "b@club.org"}));
    EXPECT_TRUE(prompt.shown.empty());

    // A list that cannot be read or written (a folder in its place).
    ASSERT_TRUE(QFile::remove(EmailListFileName()));
    ASSERT_TRUE(QDir().mkdir(EmailListFileName()));
    EXPECT_FALSE(ReadEmailList(added));
    // The list still held two addresses from the read before, so a failed read must empty it
    // rather than leave old entries.
    EXPECT_TRUE(added.isEmpty());
    EXPECT_FALSE(SaveEmailList("me@club.org", {}));
    EXPECT_EQ(prompt.Texts("error"), (QStringList{"File Error reading email list file\r\r" + EmailListFileName(),
                                                  "File Error saving email list file\r\r" + EmailListFileName()}));
}

}  // namespace
