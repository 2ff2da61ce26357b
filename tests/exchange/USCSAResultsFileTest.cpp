// The collegiate results file (its bytes, escaping and reading back) and its
// upload through a real FTP server on loopback.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <optional>

#include "core/DataFolder.h"
#include "core/DelphiDateTime.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "exchange/USCSAResultsFile.h"
#include "platform/SettingsStore.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/LoopbackFtpServer.h"
#include "tests/support/TempConfigHome.h"

namespace {

// Fixture for the file tests. Settings and data go to temporary folders, and the race is filled on
// demand by FillRace, so a test can change it before it asks for the bytes.
class USCSAFileTest : public HalfTest {
protected:
    USCSAFileTest() : HalfTest(2) {}
    void SetUp() override
    {
        // The base comes first. The two folders are checked before the data path points at one of
        // them, and a failed ASSERT here keeps the test body from running.
        HalfTest::SetUp();
        ASSERT_TRUE(config.isValid() && data.isValid());
        AssignDataPath(data.path());
        Race().CurrentSex = 1;
    }

    // Sender and header values as a form might hand them over, with blanks around them.
    // ExpectedFile holds them trimmed: " R1234 " becomes "R1234", and of the race type text just
    // the leading "CL" is left.
    static USCSAFileFields Fields()
    {
        USCSAFileFields f;
        f.RaceCode = QStringLiteral(" R1234 ");
        f.RaceTypeText = QStringLiteral("CL  (Classic - XC)");
        f.Name = QStringLiteral(" Ann O'Hara ");
        f.Email = QStringLiteral("ann@example.org");
        f.Phone = QStringLiteral("555-0100 ");
        f.VersionNumber = QStringLiteral("27.01");
        f.RevisionNumber = QStringLiteral("3");
        return f;
    }

    // A FIS-level race with every status, a guest, entities and letters
    // outside Latin-1.
    static void FillRace()
    {
        // The level decides whether FISNum is written: 'F' gives it here, while the tests that set
        // 'U' afterwards expect none.
        H().RaceLevel = QLatin1Char('F');
        H().RaceDate = DateToDelphi(QDate(2026, 1, 17));
        H().RaceName = QStringLiteral("Carnival \"Cup\" & <Final>");
        CompetitorType& a = Append();
        a.Bib = QStringLiteral("1");
        // Names are held as "Last, First" and split at the comma, so this one becomes LastName
        // Müller and FirstName Émile, with no blank left in front.
        a.Name = QStringLiteral("Müller, Émile");
        a.USCSANumber = QStringLiteral("C100");
        a.USSANumber = QStringLiteral("E555");
        a.FISNumber = QStringLiteral("6530001");
        a.Team = QStringLiteral("Bates & Colby");
        a.USCSAClass = QStringLiteral("A");
        // 61230 ms is written as "61.23": plain seconds with two decimals, not minutes and
        // seconds.
        SetRunMs(a, 1, 61230);
        // The last argument is the status code of an untimed run. ExpectedFile shows what each
        // becomes: 2 is DNF, 4 is DSQ, 5 is DNQ, and both 0 and 6 are written as DNS. Such a
        // Result has no Time element.
        SetRunMsOrUntimed(a, 2, 0, 2);
        CompetitorType& b = Append();
        b.Bib = QStringLiteral("2");
        b.Name = QStringLiteral("Šimić, Zoë");
        b.Team = QStringLiteral("Œ Team");
        b.USCSAClass = QStringLiteral("B");
        SetRunMsOrUntimed(b, 1, 0, 4);
        SetRunMsOrUntimed(b, 2, 0, 5);
        CompetitorType& c = Append();
        c.Bib = QStringLiteral("3");
        c.Name = QStringLiteral("Guest, Gus");
        c.USSANumber = QStringLiteral("E777");
        // This team does not reach the file: for the class Unscored/Guest it is written as NONE,
        // as for a competitor without a team.
        c.Team = QStringLiteral("Ski Club");
        c.USCSAClass = QStringLiteral("Unscored/Guest");
        SetRunMsOrUntimed(c, 1, 0, 0);
        SetRunMsOrUntimed(c, 2, 0, 6);
        CompetitorType& d = Append();
        d.Bib = QStringLiteral("4");
        // Without a comma the whole text is the last name. FirstName is still written, but empty,
        // whereas the class missing here leaves out its element altogether.
        d.Name = QStringLiteral("Nobody");
        SetRunMs(d, 1, 59000);
        SetRunMs(d, 2, 60010);
    }

    // Built at each call, because the data path is set in SetUp, after the members exist. No
    // separator is added here, so the two parts must already join into a path.
    QString Working() const { return DataPath() + USCSAWorkingFileName; }

    // Keeps the settings written by the send tests, the FTP password among them, out of the user's
    // own configuration.
    TempConfigHome config;
    QTemporaryDir data;
};

// Written by hand from the file's layout: two blanks per level, CR LF, the
// entities, Latin-1 bytes (0xFC ü, 0xC9 É, 0xEB ë) and references for Š, ć, Œ.
const char* const ExpectedFile =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
    "<USCSAResults xmlns=\"http://www.uscsa.org/schema/results/alpxc\">\r\n"
    "  <Software>\r\n"
    "    <Company>Harrowmeade</Company>\r\n"
    "    <Name>Tindrel</Name>\r\n"
    "    <Version>27.01</Version>\r\n"
    "    <Revision>3</Revision>\r\n"
    "  </Software>\r\n"
    "  <Sender>\r\n"
    "    <Name>Ann O&apos;Hara</Name>\r\n"
    "    <Email>ann@example.org</Email>\r\n"
    "    <Phone>555-0100</Phone>\r\n"
    "  </Sender>\r\n"
    "  <Header>\r\n"
    "    <RaceCode>R1234</RaceCode>\r\n"
    "    <RaceDate>2026-01-17</RaceDate>\r\n"
    "    <RaceType>CL</RaceType>\r\n"
    "    <Description1>Carnival &quot;Cup&quot; &amp; &lt;Final&gt;</Description1>\r\n"
    "  </Header>\r\n"
    "  <Competitor>\r\n"
    "    <USCSANum>C100</USCSANum>\r\n"
    "    <USSANum>E555</USSANum>\r\n"
    "    <FISNum>6530001</FISNum>\r\n"
    "    <Bib>1</Bib>\r\n"
    "    <FirstName>\xC9mile</FirstName>\r\n"
    "    <LastName>M\xFCller</LastName>\r\n"
    "    <Gender>M</Gender>\r\n"
    "    <Team>Bates &amp; Colby</Team>\r\n"
    "    <Class>A</Class>\r\n"
    "    <Result>\r\n"
    "      <Course>1</Course>\r\n"
    "      <Status>Time</Status>\r\n"
    "      <Time>61.23</Time>\r\n"
    "    </Result>\r\n"
    "    <Result>\r\n"
    "      <Course>2</Course>\r\n"
    "      <Status>DNF</Status>\r\n"
    "    </Result>\r\n"
    "  </Competitor>\r\n"
    "  <Competitor>\r\n"
    "    <Bib>2</Bib>\r\n"
    "    <FirstName>Zo\xEB</FirstName>\r\n"
    "    <LastName>&#352;imi&#263;</LastName>\r\n"
    "    <Gender>M</Gender>\r\n"
    "    <Team>&#338; Team</Team>\r\n"
    "    <Class>B</Class>\r\n"
    "    <Result>\r\n"
    "      <Course>1</Course>\r\n"
    "      <Status>DSQ</Status>\r\n"
    "    </Result>\r\n"
    "    <Result>\r\n"
    "      <Course>2</Course>\r\n"
    "      <Status>DNQ</Status>\r\n"
    "    </Result>\r\n"
    "  </Competitor>\r\n"
    "  <Competitor>\r\n"
    "    <USSANum>E777</USSANum>\r\n"
    "    <Bib>3</Bib>\r\n"
    "    <FirstName>Gus</FirstName>\r\n"
    "    <LastName>Guest</LastName>\r\n"
    "    <Gender>M</Gender>\r\n"
    "    <Team>NONE</Team>\r\n"
    "    <Class>Unscored/Guest</Class>\r\n"
    "    <Result>\r\n"
    "      <Course>1</Course>\r\n"
    "      <Status>DNS</Status>\r\n"
    "    </Result>\r\n"
    "    <Result>\r\n"
    "      <Course>2</Course>\r\n"
    "      <Status>DNS</Status>\r\n"
    "    </Result>\r\n"
    "  </Competitor>\r\n"
    "  <Competitor>\r\n"
    "    <Bib>4</Bib>\r\n"
    "    <FirstName></FirstName>\r\n"
    "    <LastName>Nobody</LastName>\r\n"
    "    <Gender>M</Gender>\r\n"
    "    <Team>NONE</Team>\r\n"
    "    <Result>\r\n"
    "      <Course>1</Course>\r\n"
    "      <Status>Time</Status>\r\n"
    "      <Time>59.00</Time>\r\n"
    "    </Result>\r\n"
    "    <Result>\r\n"
    "      <Course>2</Course>\r\n"
    "      <Status>Time</Status>\r\n"
    "      <Time>60.01</Time>\r\n"
    "    </Result>\r\n"
    "  </Competitor>\r\n"
    "</USCSAResults>\r\n";

// Checks the same bytes twice: against the handwritten text, and through an independent XML
// parser, which would also notice a wrong encoding declaration or a broken entity.
TEST_F(USCSAFileTest, WritesTheExpectedFileAndReadsBackAsTheRaceHoldsIt)
{
    FillRace();
    const QByteArray bytes = USCSAResultsBytes(Half(), 1, Fields());
    // Compared byte for byte, so line ends, indentation and the single Latin-1 bytes all count.
    EXPECT_EQ(bytes.toStdString(), std::string(ExpectedFile));

    // An XML reader decodes every name as the race holds it.
    QXmlStreamReader reader(bytes);
    // FirstName and LastName go into one list in file order, so each competitor adds two entries,
    // first name first.
    QStringList names, teams;
    QString description;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        // The tag is a view into the reader and holds until the reader moves on. Each branch
        // therefore compares first and reads the element text last.
        const QStringView tag = reader.name();
        if (tag == QLatin1String("FirstName") || tag == QLatin1String("LastName"))
            names << reader.readElementText();
        else if (tag == QLatin1String("Team"))
            teams << reader.readElementText();
        else if (tag == QLatin1String("Description1"))
            description = reader.readElementText();
    }
    // atEnd() also turns true at a parse error, so the loop ends on a broken file too. This check
    // tells the two apart before the collected lists are compared.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(names, (QStringList{"Émile", "Müller", "Zoë", "Šimić", "Gus", "Guest", "", "Nobody"}));
    EXPECT_EQ(teams, (QStringList{"Bates & Colby", "Œ Team", "NONE", "NONE"}));
    EXPECT_EQ(description, H().RaceName);
}

// The file and its smaller variant pass the schema written from the
// file's element tables.
TEST_F(USCSAFileTest, PassesTheSchema)
{
    FillRace();
    // Taken before the race is changed below; the byte array keeps the full variant while the
    // second one is built from the reduced race.
    const QByteArray full = USCSAResultsBytes(Half(), 1, Fields());
    H().RaceLevel = QLatin1Char('U');
    H().RaceName.clear();
    Half().NumberComps = 0;
    // The second element is built here, after the changes above: no FIS level, no race name, no
    // competitors, and the women's half.
    for (const QByteArray& bytes : {full, USCSAResultsBytes(Half(), 2, Fields())}) {
        const QString path = data.filePath(QStringLiteral("results.xml"));
        WriteUSCSAFile(path, bytes);
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                                  QStringLiteral(TINDREL_TEST_DATA "/uscsa/uscsa-results.xsd"), path});
        // False both when xmllint could not be started and when it ran longer than 30 seconds. The
        // exit code means nothing in either case, hence the ASSERT.
        ASSERT_TRUE(xmllint.waitForFinished(30000)) << "xmllint (libxml2-utils) did not run";
        EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
    }
}

// Below a FIS level no FISNum; no race name, no Description1; the women's
// half says "F"; a half without competitors ends after the header.
TEST_F(USCSAFileTest, LeavesOutWhatTheRaceDoesNotHave)
{
    FillRace();
    H().RaceLevel = QLatin1Char('U');
    H().RaceName.clear();
    const QByteArray bytes = USCSAResultsBytes(Half(), 2, Fields());
    EXPECT_FALSE(bytes.contains("FISNum"));
    EXPECT_FALSE(bytes.contains("Description1"));
    EXPECT_TRUE(bytes.contains("    <USSANum>E555</USSANum>\r\n"));
    // One Gender for each of the four competitors. It follows the second argument: SetUp made half
    // 1 current, and the argument 2 still gives "F".
    EXPECT_EQ(bytes.count("<Gender>F</Gender>"), 4);
    EXPECT_FALSE(bytes.contains("<Gender>M</Gender>"));

    // The four records stay in their slots and just the count drops to zero, so the writer has to
    // go by NumberComps.
    Half().NumberComps = 0;
    const QByteArray empty = USCSAResultsBytes(Half(), 1, Fields());
    EXPECT_TRUE(empty.endsWith("  </Header>\r\n</USCSAResults>\r\n")) << empty.toStdString();
}

TEST(USCSAXmlEscapeTest, EscapesEveryCharacterOnItsOwnAndCutsNothing)
{
    // Pairs of input and exact output. The surrogate pair of U+1F3BF gives one reference, 127935,
    // not two. Tab, CR, LF and the control character 1 become one blank each, so CR LF leaves two
    // blanks. Half a surrogate pair cannot be encoded and becomes "?", with the text after it
    // kept.
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&apos;f"},
        {QStringLiteral("Émile ñ ÿ"), "\xC9mile \xF1 \xFF"},
        // Outside Latin-1, with text after it that must not be lost.
        {QStringLiteral("Š € Œ tail"), "&#352; &#8364; &#338; tail"},
        {QString::fromUtf8("ski \xF0\x9F\x8E\xBF!"), "ski &#127935;!"},
        {QStringLiteral("a\tb\r\nc") + QChar(1), "a b  c "},
        {QString(QChar(0xD800)) + QStringLiteral("x"), "?x"},
        {QString(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(USCSAXmlEscape(c.text), c.bytes) << c.text.toStdString();
}

// The code is trimmed and each dot, slash or colon is replaced by one underscore before ".xml" is
// added. "../x" has three such characters and gives "___x.xml", which can no longer name a parent
// folder.
TEST(USCSARemoteFileNameTest, KeepsTheNameInsideOneFolder)
{
    EXPECT_EQ(USCSARemoteFileName(QStringLiteral(" R1234 ")), QStringLiteral("R1234.xml"));
    EXPECT_EQ(USCSARemoteFileName(QStringLiteral("../x")), QStringLiteral("___x.xml"));
    EXPECT_EQ(USCSARemoteFileName(QStringLiteral("a/b:c")), QStringLiteral("a_b_c.xml"));
}

// Adds a running FTP server and the settings that lead to it. A test calls Send, then looks at the
// collected progress lines, the server's folder, the working file and the error log.
class USCSASendTest : public USCSAFileTest {
protected:
    void SetUp() override
    {
        USCSAFileTest::SetUp();
        // The failure tests read the error log, so logging has to be on before anything is sent.
        SetErrorLoggingOn(true);
        logins.Writable = true;
        Arrange();
    }
    // A writable server and the settings that name it.
    void Arrange()
    {
        // emplace ends a server that is still there and starts a new one, so Arrange can be called
        // again after a test has stopped or replaced it.
        server.emplace(logins);
        ASSERT_TRUE(server->Running());
        SettingsWriteString(ProgramSettingsKey, USCSAFtpServerSetting, QStringLiteral("127.0.0.1"));
        // The port is known once the server runs, so it is read from the server and stored anew at
        // each Arrange.
        SettingsWriteString(ProgramSettingsKey, USCSAFtpPortSetting, QString::number(server->Port()));
        SettingsWriteString(ProgramSettingsKey, USCSAFtpAccountSetting, logins.User);
        SettingsWriteString(ProgramSettingsKey, USCSAFtpPasswordSetting, logins.Password);
    }
    bool Send(const QString& code = QStringLiteral(" R1234 "))
    {
        // Emptied first, so that the list holds the lines of this one send.
        lines.clear();
        return SendUSCSAResults(bytes, code, [this](const QString& line) { lines << line; });
    }

    LoopbackFtpLogins logins;
    // Optional, so that a test can stop the server with reset() or put another in its place.
    std::optional<LoopbackFtpServer> server;
    // The handwritten file serves as content, so the send tests need neither a filled race nor the
    // writer.
    const QByteArray bytes = QByteArray(ExpectedFile);
    QStringList lines;
};

TEST_F(USCSASendTest, StoresTheWrittenBytesUnderTheCodeAndRemovesTheWorkingFile)
{
    ASSERT_TRUE(Send());
    EXPECT_EQ(lines, (QStringList{"Connecting to USCSA...", "", "Sending", "", "Race successfully sent to USCSA", "",
                                  "Thank You"}));
    // The code was given as " R1234 " and the file is stored under the trimmed name.
    QFile stored(server->AccountHome() + QStringLiteral("/R1234.xml"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), bytes);
    EXPECT_FALSE(QFile::exists(Working()));
    // The settings file holds the FTP password, so neither group nor others may read it. The
    // masked permissions must come out empty.
    EXPECT_EQ(QFile::permissions(SettingsFilePath()) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

    // A second send replaces the file; a code with a path stays in the home.
    ASSERT_TRUE(Send(QStringLiteral("../R1234")));
    EXPECT_TRUE(QFile::exists(server->AccountHome() + QStringLiteral("/___R1234.xml")));
    // This is where "../R1234" would have landed had the path been taken as it stands: one folder
    // above the account's home.
    EXPECT_FALSE(QFile::exists(QFileInfo(server->AccountHome()).absolutePath() + QStringLiteral("/R1234.xml")));
}

// Each failure leaves its reason as the list's last line after the step it
// reached, keeps the working file with the bytes, and shows the password
// neither in the list nor in the error log.
TEST_F(USCSASendTest, AFailureEndsTheListWithItsReasonAndKeepsTheFile)
{
    // Each case spoils one thing in the working arrangement. linesBeforeReason counts the lines
    // passed before the failure: 1 is the connecting line alone, 3 matches the successful list up
    // to "Sending".
    const struct {
        const char* what;
        std::function<void()> arrange;
        int linesBeforeReason;
    } cases[] = {
        {"wrong password",
         [&] { SettingsWriteString(ProgramSettingsKey, USCSAFtpPasswordSetting, QStringLiteral("Wr0ngSecret99")); }, 1},
        {"stopped server", [&] { server.reset(); }, 1},
        {"no server set", [&] { SettingsWriteString(ProgramSettingsKey, USCSAFtpServerSetting, QString()); }, 1},
        {"store refused",
         [&] {
             // Left at its defaults, without the Writable that SetUp turns on, so the login passes
             // and the store is refused. The new server has its own port, which must be stored
             // again.
             LoopbackFtpLogins readOnly;
             server.emplace(readOnly);
             SettingsWriteString(ProgramSettingsKey, USCSAFtpPortSetting, QString::number(server->Port()));
         },
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the server and all four settings, so no case inherits the damage of the one
        // before.
        Arrange();
        ClearErrorLogText();
        c.arrange();
        QString password;
        // Read back after the case has changed the settings. In the first case this is the wrong
        // password, and the loop below looks for it as well as for the right one.
        SettingsReadString(ProgramSettingsKey, USCSAFtpPasswordSetting, password);
        EXPECT_FALSE(Send());
        // Fatal, because lines[0] and lines.last() below need a list that is not empty.
        ASSERT_EQ(lines.size(), c.linesBeforeReason + 1) << lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("Connecting to USCSA..."));
        EXPECT_FALSE(lines.last().trimmed().isEmpty());
        for (const QString& secret : {password, logins.Password}) {
            EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(secret));
            EXPECT_FALSE(ErrorLogText().contains(secret));
        }
        EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("ConnectToUSCSA")));
        QFile working(Working());
        ASSERT_TRUE(working.open(QIODevice::ReadOnly));
        EXPECT_EQ(working.readAll(), bytes);
    }
}

// The working file cannot be written: nothing is uploaded.
TEST_F(USCSASendTest, AFailedWriteUploadsNothing)
{
    ASSERT_TRUE(QDir().mkpath(Working()));  // a folder in the file's place
    EXPECT_FALSE(Send());
    // The single line is the write error. Even "Connecting to USCSA..." is missing, so the file is
    // written before any connection is tried.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(USCSAWorkingFileName)) << lines[0].toStdString();
    // The server is running and writable here, so an empty home shows that the send stopped by
    // itself.
    EXPECT_TRUE(QDir(server->AccountHome()).entryList(QDir::Files).isEmpty());
}

}  // namespace
