// The collegiate competitor list: splitting, loading, look-ups and the
// download from a loopback server.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <memory>

#include "core/Https.h"
#include "platform/SettingsStore.h"
#include "tests/competitors/lists/ListsFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempConfigHome.h"

namespace {

// The first line of the list files written here. Loading drops it, so a file holding nothing else
// gives a count of 0.
const char* const Heading = "ID,USSAID,Last,First,Gender,School,Abbr,Conference,Division";

class USCSATest : public ListsTest {
protected:
    static void WriteList(const QStringList& lines)
    {
        WriteLines(USCSAListFolder(), QStringLiteral("USCSACompetitorList.txt"), lines, false);
    }
    // A missing or unreadable file gives the same empty result as an empty one, so a comparison
    // tells something only after a list has been written.
    static QByteArray FileBytes()
    {
        QFile f(USCSAListFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A fatal assertion in a helper leaves just the helper: a failed write is reported, but the
    // calling test runs on.
    static void SetServer(const QString& address)
    {
        ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, USCSAServerSetting, address));
    }

    TempConfigHome config;
};

// The surrounding quotes go while commas between them stay, and blanks outside quotes are kept.
// Doubled quotes inside a field are not reduced to one, a quote left open takes the rest of the
// line, and a comma at the very end adds no empty field: "1, a ,b," gives three fields, not four.
TEST_F(USCSATest, LinesSplitAtCommasOutsideQuotes)
{
    struct Case {
        const char* line;
        QStringList fields;
    };
    const Case cases[] = {
        {"1,\"X12345\",Smith,Ann,F,\"Sierra College, North\",scn,West,II",
         {"1", "X12345", "Smith", "Ann", "F", "Sierra College, North", "scn", "West", "II"}},
        {"1,\"He said \"\"hi\"\"\",x", {"1", "He said \"\"hi\"\"", "x"}},
        {"1,2,\"", {"1", "2", "\""}},
        {"1,\"open, to the end", {"1", "open, to the end"}},
        {"1, a ,b,", {"1", " a ", "b"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitUSCSALine(QString::fromUtf8(c.line)), c.fields) << c.line;
}

TEST_F(USCSATest, LoadReadsEveryLineAfterTheHeadingAndLooksUp)
{
    // Nothing happens without a file.
    USCSAList().append(USCSACompType());
    // The entry appended beforehand is the marker: a load that emptied the list before finding the
    // file missing would give 0 here.
    LoadUSCSAList();
    EXPECT_EQ(USCSAListCount(), 1);
    EXPECT_EQ(USCSAListDateText(), QStringLiteral("List Downloaded: File Not Found"));

    // A file with no entries still replaces the list, so the marker goes.
    WriteList({Heading});
    LoadUSCSAList();
    EXPECT_EQ(USCSAListCount(), 0);

    WriteList({Heading, "7,\"X12345\",Smith,Ann,F,\"Sierra College, North\",scn,West,II,extra", "",
               "8,,Lé,Zoë,F,Other,OTH,East,I"});
    LoadUSCSAList();
    ASSERT_EQ(USCSAListCount(), 3);
    // How row 7 comes out: X12345 loses its X, the last name and the abbreviation are put in
    // capitals, and first name, school and conference stay as typed. The tenth field, "extra", has
    // no place in the entry.
    const USCSACompType ann{"7", "12345", "SMITH, Ann", "F", "Sierra College, North", "SCN", "West", "II"};
    EXPECT_EQ(USCSAList()[0], ann);
    // The empty line counts as an entry too. The name is built as last name, comma, blank, first
    // name, so two empty parts leave the separator alone.
    EXPECT_EQ(USCSAList()[1].Name, QStringLiteral(", "));
    // Capitals go beyond a to z here: é becomes É.
    EXPECT_EQ(USCSAList()[2].Name, QStringLiteral("LÉ, Zoë"));
    EXPECT_TRUE(USCSAListDateText().startsWith(QStringLiteral("List Downloaded: ")));
    EXPECT_NE(USCSAListDateText(), QStringLiteral("List Downloaded: File Not Found"));

    QString id;
    QString school;
    // The number is found with or without its X, though the list holds it as 12345.
    EXPECT_TRUE(FindUSCSAByUSSAID(QStringLiteral("X12345"), id, school));
    EXPECT_EQ(id, QStringLiteral("7"));
    EXPECT_EQ(school, QStringLiteral("SCN"));
    EXPECT_TRUE(FindUSCSAByUSSAID(QStringLiteral("12345"), id, school));
    // Two entries have an empty USSAID. An X with nothing after it, or an empty text, must not
    // match them.
    EXPECT_FALSE(FindUSCSAByUSSAID(QStringLiteral("X"), id, school));
    EXPECT_FALSE(FindUSCSAByUSSAID(QString(), id, school));

    // Blanks around the ID are ignored.
    EXPECT_TRUE(FindUSCSASchool(QStringLiteral(" 8 "), school));
    EXPECT_EQ(school, QStringLiteral("OTH"));
    EXPECT_FALSE(FindUSCSASchool(QStringLiteral("9"), school));
    // A failed search clears the school; it still held OTH from the search before.
    EXPECT_EQ(school, QString());

    for (const char* name : {"SMITH, Ann", "smith, ANN", "Smith, ann"}) {
        for (const char* abbreviation : {"SCN", "scn"}) {
            // Emptied on each pass, as a 7 left from the pass before would hide a search that sets
            // nothing.
            id.clear();
            EXPECT_TRUE(FindUSCSAIDByName(QString::fromUtf8(name), QString::fromUtf8(abbreviation), id)) << name;
            EXPECT_EQ(id, QStringLiteral("7"));
        }
    }
    EXPECT_FALSE(FindUSCSAIDByName(QStringLiteral("SMITH, Ann"), QStringLiteral("OTH"), id));
    // An empty abbreviation is not a wildcard: name and school must both match.
    EXPECT_FALSE(FindUSCSAIDByName(QStringLiteral("SMITH, Ann"), QString(), id));
}

TEST_F(USCSATest, AListNearTheLimitWarnsAndStopsAtIt)
{
    // The counts sit on the edges: 14500 is still silent, 14501 is the first to warn, and 15001
    // has one line more than the list takes.
    for (int count : {14500, 14501, 15001}) {
        QStringList lines{Heading};
        for (int i = 1; i <= count; ++i)
            lines << QStringLiteral("%1,,LAST,First,F,School,AB,C,D").arg(i);
        WriteList(lines);
        // The prompts pile up over the passes, so they are cleared to let the size check below
        // count one load.
        prompt.shown.clear();
        LoadUSCSAList();
        EXPECT_EQ(USCSAListCount(), std::min(count, 15000));
        // IDs run from 1 in file order, so a last ID of 15000 shows that the surplus is cut from
        // the end.
        EXPECT_EQ(USCSAList().last().ID, QString::number(std::min(count, 15000)));
        if (count == 14500) {
            EXPECT_TRUE(prompt.shown.empty());
            continue;
        }
        ASSERT_EQ(prompt.shown.size(), 1u) << count;
        EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("warning"));
        // The text gives the entries loaded, not the lines in the file: 14501 for the second
        // count, 15000 for the third.
        EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Please let Harrowmeade know that there are %1\r with a current "
                                                       "limit of 15000")
                                            .arg(std::min(count, 15000)));
    }
}

// An address without a scheme, or with http, gets port 8080 unless it names one, while https
// without a port is left as it is. Blanks around the address are trimmed, the scheme may be in
// capitals, a base path is kept, and one slash joins it to the fixed path. No address gives no
// URL.
TEST_F(USCSATest, TheServerAddressGivesTheListsURL)
{
    const char* const cases[][2] = {
        {"results.example.org", "http://results.example.org:8080/RaceNetData/CompetitorList/"},
        {" results.example.org:9000 ", "http://results.example.org:9000/RaceNetData/CompetitorList/"},
        {"HTTP://results.example.org/", "http://results.example.org:8080/RaceNetData/CompetitorList/"},
        {"https://results.example.org", "https://results.example.org/RaceNetData/CompetitorList/"},
        {"https://results.example.org:8443/base/", "https://results.example.org:8443/base/RaceNetData/CompetitorList/"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(USCSAListURL(QString::fromUtf8(c[0])), QString::fromUtf8(c[1])) << c[0];
}

TEST_F(USCSATest, ADownloadReplacesTheListOnlyWithAGoodReply)
{
    // No server set: nothing is fetched.
    EXPECT_FALSE(DownloadUSCSAList());

    // The list that has to survive: one OLD entry, on disk and in memory, with its bytes and date
    // text noted for comparison after each failure.
    WriteList({Heading, "1,,OLD,List,F,School,OLD,C,D"});
    LoadUSCSAList();
    const QByteArray oldFile = FileBytes();
    const QString oldDate = USCSAListDateText();

    struct Case {
        const char* what;
        int status;
        QByteArray body;
    };
    // The 500 carries a body shaped like a list row, so the status has to be what rejects it. The
    // empty 200 shows that a good status is not enough either.
    const Case failures[] = {{"500", 500, "1,,ERROR,Page,F,S,ERR,C,D"}, {"404", 404, ""}, {"empty", 200, ""}};
    for (const Case& c : failures) {
        LoopbackHttpServer server(LoopbackHttpServer::Mode::Plain,
                                  [&](const LoopbackRequest&) { return LoopbackHttpServer::Reply(c.status, c.body); });
        // The port is known only once the server exists, so the setting is written after it on
        // each pass.
        SetServer(QStringLiteral("127.0.0.1:%1").arg(server.Port()));
        EXPECT_FALSE(DownloadUSCSAList()) << c.what;
        // One connection shows that the server was really asked and that a failure is not tried
        // again.
        EXPECT_EQ(server.Connections(), 1) << c.what;
        EXPECT_EQ(FileBytes(), oldFile) << c.what;
        EXPECT_EQ(USCSAListDateText(), oldDate) << c.what;
        ASSERT_EQ(USCSAListCount(), 1) << c.what;
        EXPECT_EQ(USCSAList()[0].SchoolAbbreviation, QStringLiteral("OLD")) << c.what;
    }
    {
        // A refused connection.
        quint16 port = 0;
        {
            // The inner block ends this server's life and keeps its port number, so nothing
            // listens there when the download runs.
            LoopbackHttpServer gone(LoopbackHttpServer::Mode::Plain, [](const LoopbackRequest&) { return std::nullopt; });
            port = gone.Port();
        }
        SetServer(QStringLiteral("http://127.0.0.1:%1").arg(port));
        EXPECT_FALSE(DownloadUSCSAList());
        EXPECT_EQ(FileBytes(), oldFile);
        EXPECT_EQ(USCSAListCount(), 1);
    }

    // Declared before the server because the handler holds it by reference and must not outlive
    // it.
    const QByteArray body = QByteArray(Heading) + "\r\n2,X54321,New,Bo,M,\"Big School, Inc\",big,C,D";
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Plain,
                              [&](const LoopbackRequest&) { return LoopbackHttpServer::Reply(200, body); });
    SetServer(QStringLiteral("127.0.0.1:%1").arg(server.Port()));
    ASSERT_TRUE(DownloadUSCSAList());
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests()[0].Method, QByteArray("GET"));
    EXPECT_EQ(server.Requests()[0].Target, QByteArray("/RaceNetData/CompetitorList/"));
    // The file gets the reply plus one line end. This reply has none of its own, so the addition
    // just closes the last row and the count stays 1.
    EXPECT_EQ(FileBytes(), body + "\r\n");
    EXPECT_TRUE(USCSAListDateText().startsWith(QStringLiteral("List Downloaded: ")));
    ASSERT_EQ(USCSAListCount(), 1);
    EXPECT_EQ(USCSAList()[0].School, QStringLiteral("Big School, Inc"));
    EXPECT_EQ(USCSAList()[0].USSAID, QStringLiteral("54321"));
    // No temporary file is left beside the list.
    EXPECT_EQ(QDir(USCSAListFolder()).entryList(QDir::Files), QStringList{"USCSACompetitorList.txt"});
}

TEST_F(USCSATest, AnHttpsAddressIsFetchedOverHttps)
{
    HttpsTestOverrides overrides;
    // The loopback certificate is checked against this authority, so it has to be in place before
    // the download starts.
    overrides.CaFile = LoopbackHttpServer::CaFile();
    SetHttpsTestOverrides(overrides);
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, [](const LoopbackRequest&) {
        return LoopbackHttpServer::Reply(200, QByteArray(Heading) + "\r\n3,,TLS,Ty,F,S,TLS,C,D\r\n");
    });
    // The server's own address carries its scheme; a bare host and port would be taken as http.
    SetServer(server.Url(QString()));
    ASSERT_TRUE(DownloadUSCSAList());
    ASSERT_EQ(USCSAListCount(), 2);
    EXPECT_EQ(USCSAList()[0].SchoolAbbreviation, QStringLiteral("TLS"));
    // The reply's own line end and the one added give an empty last line.
    EXPECT_EQ(USCSAList()[1].Name, QStringLiteral(", "));
}

}  // namespace
