// The live results service as a separate process on 127.0.0.1 with a free
// port, reached through the program's own HTTPS routine with a certificate
// the test makes (its checks stay on): what each script answers, refuses and
// keeps.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <memory>

#include "core/Https.h"
#include "core/RaceContext.h"
#include "services/liveresults/LiveResultsDb.h"
#include "services/liveresults/LiveResultsStore.h"
#include "tests/services/liveresults/LiveResultsServiceSuite.h"
#include "tests/support/LiveResultsServiceProcess.h"

namespace {

struct Answer {
    long Status = 0;
    QByteArray Body;
};

struct Registered {
    QByteArray Id;
    QByteArray Key;
};

class LiveResultsProgramTest : public LiveResultsServiceSuite {
protected:
    // A fatal failure here keeps the test body from running, so no test posts to port 0.
    void SetUp() override { ASSERT_NE(service_->Port(), 0); }

    // Uses the transfer routine directly because the tests check the HTTP status, which the text
    // filled in by HTTPSPost does not carry.
    static Answer Post(const QString& script, const QByteArray& body)
    {
        const HttpTransferResult result = PerformHttpTransfer(service_->Url(script), "https", true, body);
        return {result.Status, result.Body};
    }
    static Answer Get(const QString& path)
    {
        const HttpTransferResult result = PerformHttpTransfer(service_->Url(path), "https", false, QByteArray());
        return {result.Status, result.Body};
    }
    // Registers a race and takes its id and key from the reply, which has the form id*key*. The
    // extra text is put in the middle of the body, so it must bring its own leading &.
    static Registered Register(const QByteArray& name = "Winter+Cup", const QByteArray& extra = "")
    {
        QString reply;
        HTTPSPost(service_->Url(QStringLiteral("/rtregister.php")),
                  QString::fromUtf8("c=USA&s=VT&r=Quarry+Hill&t1=Slalom&t2=Men&d=" + name + "&t=2026-01-15+10:00&S=U" +
                                    extra + "&STExtra=|hHT=0&HTimes=0&v=2"),
                  reply);
        // The key part takes anything but a star, so that a malformed key reaches the
        // QVValidRaceKey check below instead of failing as a missing match.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^([1-9][0-9]*)\\*([^*]*)\\*$")).match(reply);
        EXPECT_TRUE(m.hasMatch()) << reply.toStdString();
        EXPECT_TRUE(QVValidRaceKey(m.captured(2))) << reply.toStdString();
        // The checks above do not stop the test: after a reply that did not match, both fields are
        // empty and the calls that follow fail in turn.
        return {m.captured(1).toLatin1(), m.captured(2).toLatin1()};
    }
    static QString Page(const Registered& race)
    {
        const Answer page = Get(QStringLiteral("/race2.php?r=") + QString::fromLatin1(race.Id));
        EXPECT_EQ(page.Status, 200);
        return QString::fromUtf8(page.Body);
    }
    // The service's database, read beside it.
    static LiveResultsStore& Store()
    {
        // Opened on the first call and kept for the later ones, so the service must be running by
        // then. The store is built on the database and declared after it, which makes it the first
        // of the two to be destroyed.
        static std::unique_ptr<LiveResultsDb> db = OpenLiveResultsSqlite(service_->DatabasePath());
        static LiveResultsStore store(*db);
        return store;
    }
    // A body that passes for a PDF by its first bytes, padded to the exact size asked for. The
    // header takes nine bytes, so Pdf(20) adds eleven fillers; a size below nine still gives the
    // whole header.
    static QByteArray Pdf(qsizetype size)
    {
        QByteArray bytes = "%PDF-1.4\n";
        bytes += QByteArray(size - bytes.size(), 'x');
        return bytes;
    }
    // The form the upload script reads: "%PDF" becomes 25.50.44.46. A file of n bytes takes 3n - 1
    // characters.
    static QByteArray Hex(const QByteArray& bytes) { return bytes.toHex('.').toUpper(); }
};

TEST_F(LiveResultsProgramTest, RegistrationGivesANewIdAndKeyEachTime)
{
    const Registered a = Register();
    const Registered b = Register();
    EXPECT_NE(a.Id, b.Id);
    EXPECT_NE(a.Key, b.Key);
    EXPECT_TRUE(Page(a).contains(QStringLiteral("Winter Cup")));
    EXPECT_TRUE(QString::fromUtf8(Get(QStringLiteral("/")).Body).contains(QStringLiteral("/race2.php?r=") + a.Id));
    const QString link = QString::fromUtf8(Get(QStringLiteral("/link.php?r=") + a.Id).Body);
    EXPECT_TRUE(link.contains(QStringLiteral("race2.php?r=") + a.Id)) << link.toStdString();
    EXPECT_TRUE(link.contains(QStringLiteral("&lt;a href=")));
    // Both pages ask the browser to reload them after 30 seconds.
    for (const QString& page : {Page(a), link})
        EXPECT_TRUE(page.contains(QStringLiteral("<meta http-equiv=\"refresh\" content=\"30\">")));
}

TEST_F(LiveResultsProgramTest, EveryKeyedScriptRefusesAWrongOrMissingKeyAndChangesNothing)
{
    const Registered race = Register();
    // The reply is twice X, so X=3 is confirmed with 6.
    ASSERT_EQ(
        Post(QStringLiteral("/rtcomp.php"), "R=" + race.Id + "&X=3&T=C&b=1&m=Kept&r1=45.00&i1=45000&v=2&k=" + race.Key)
            .Body,
        "6*");
    ASSERT_EQ(Post(QStringLiteral("/rtcomp.php"), "R=" + race.Id + "&X=3&T=R&w=9&h=Kept&l=x&v=2&k=" + race.Key).Status,
              200);
    // Taken after both accepted uploads, so that it holds the state the refused requests must
    // leave alone.
    const QString before = Page(race);
    const qsizetype reportsBefore = Store().Reports(race.Id.toLongLong()).size();

    const QByteArray other = Register().Key;  // a valid key of another race
    // The id of the report stored above, so that the delete request below names one that exists.
    // With no report, value(0) gives a default entry instead of reading past the end.
    const QByteArray report = QByteArray::number(Store().Reports(race.Id.toLongLong()).value(0).Id);
    const struct {
        const char* script;
        QByteArray fields;
    } requests[] = {
        {"/rtdelete.php", "R=" + race.Id},
        {"/rtcomp.php", "R=" + race.Id + "&X=3&T=C&b=1&m=Changed&r1=1.00&i1=1000"},
        {"/rtcomp.php", "R=" + race.Id + "&X=3&T=M&min=0&mess=Changed"},
        {"/rtcomp.php", "R=" + race.Id + "&X=3&T=X&STExtra=|hHT=2"},
        {"/rtcomp.php", "R=" + race.Id + "&X=3&T=R&w=9&h=Changed&l=x"},
        {"/rtack.php", "R=" + race.Id + "&X=3&NR=9"},
        {"/rtattachedreports.php", "R=" + race.Id},
        {"/rtattachedreports.php", "R=" + race.Id + "&rp=" + report + "&delete=Y"},
        {"/graphicsFileUpload.php", "RTID=" + race.Id + "&RName=Changed&greport=" + Hex(Pdf(20))},
    };
    // Nine requests with four keys each: another race's key, the right key in capitals, an empty
    // key and no key field at all.
    for (const auto& r : requests)
        for (const QByteArray& key :
             {QByteArray("&k=") + other, QByteArray("&k=") + race.Key.toUpper(), QByteArray("&k="), QByteArray()}) {
            // The version is sent along, so that the refusal is about the key (403) and not about
            // a missing version (400).
            const Answer answer = Post(QString::fromLatin1(r.script), r.fields + "&v=2" + key);
            EXPECT_EQ(answer.Status, 403) << r.script << " " << r.fields.constData() << key.constData();
        }
    // An unchanged page rules out a deleted race, a changed competitor, a new message and a new
    // display choice. Reports, PDF names and the NR parameter are read from the database as well.
    EXPECT_EQ(Page(race), before);
    EXPECT_EQ(Store().Reports(race.Id.toLongLong()).size(), reportsBefore);
    EXPECT_TRUE(Store().PdfNames(race.Id.toLongLong()).isEmpty());
    EXPECT_FALSE(Store().Race(race.Id.toLongLong())->Parameters.contains(QStringLiteral("NR")));
}

TEST_F(LiveResultsProgramTest, RefusesAnUnknownRaceAndAMissingVersion)
{
    const Registered race = Register();
    // The key belongs to a real race, yet the answer is 404 and not 403: an unknown race is
    // reported as such.
    EXPECT_EQ(Post(QStringLiteral("/rtcomp.php"), "R=999999&X=3&T=D&v=2&k=" + race.Key).Status, 404);
    // Race and key are right in this request and the next, so the 400 comes from the version
    // alone: it must be present, and 1 is not accepted.
    EXPECT_EQ(Post(QStringLiteral("/rtcomp.php"), "R=" + race.Id + "&X=3&T=D&k=" + race.Key).Status, 400);
    EXPECT_EQ(Post(QStringLiteral("/rtcomp.php"), "R=" + race.Id + "&X=3&T=D&v=1&k=" + race.Key).Status, 400);
    EXPECT_EQ(Post(QStringLiteral("/rtregister.php"), "d=No+version").Status, 400);
    EXPECT_EQ(Post(QStringLiteral("/rtother.php"), "v=2").Status, 404);
    EXPECT_EQ(Get(QStringLiteral("/race2.php?r=999999")).Status, 404);
}

TEST_F(LiveResultsProgramTest, ResentAndPartialUploadsKeepOneRowAndRunTwo)
{
    const Registered race = Register();
    const QByteArray all =
        "R=" + race.Id +
        "&X=21&T=C&b=7&m=Lund{44}+Ola&r1=45.10&i1=45100&r2=46.20&i2=46200&r3=1:31.30&v=2&k=" + race.Key;
    // Sending the same upload again is confirmed again with the same number, as a client that
    // missed the reply would need.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Post(QStringLiteral("/rtcomp.php"), all).Body, "42*");
    // Sends neither the name nor run 2. Fields left out keep their stored values, so 44.90 and the
    // earlier 46.20 stand beside the new total of 1:31.10.
    EXPECT_EQ(Post(QStringLiteral("/rtcomp.php"),
                   "R=" + race.Id + "&X=5&T=C&b=7&r1=44.90&i1=44900&r3=1:31.10&v=2&k=" + race.Key)
                  .Body,
              "10*");
    // Four uploads for bib 7 have to end as one row: the bib within the race decides which row is
    // updated.
    const QList<LiveCompetitor> competitors = Store().Competitors(race.Id.toLongLong());
    ASSERT_EQ(competitors.size(), 1);
    EXPECT_EQ(competitors[0].Texts.value(QStringLiteral("r1")), QStringLiteral("44.90"));
    EXPECT_EQ(competitors[0].Texts.value(QStringLiteral("r2")), QStringLiteral("46.20"));
    EXPECT_EQ(competitors[0].Texts.value(QStringLiteral("m")), QStringLiteral("Lund, Ola"));
    const QString page = Page(race);
    EXPECT_EQ(page.count(QStringLiteral("Lund, Ola")), 1);
    EXPECT_TRUE(page.contains(QStringLiteral("46.20")));
    EXPECT_FALSE(page.contains(QStringLiteral("45.10")));
}

TEST_F(LiveResultsProgramTest, TextsAreStoredAsTypedAndShownEscaped)
{
    // Decodes to x') DROP TABLE races;-- and would break out of an SQL string if it were pasted
    // into a statement.
    const Registered race = Register("x{39})+DROP+TABLE+races{59}--");
    ASSERT_EQ(Post(QStringLiteral("/rtcomp.php"),
                   "R=" + race.Id +
                       "&X=1&T=C&b=3&m={60}script{62}alert(1){60}/script{62}&c=O{39}Neil+{38}+Co&v=2&k=" + race.Key)
                  .Status,
              200);
    // Here the angle brackets come unencoded, and the page has to escape them just the same.
    ASSERT_EQ(Post(QStringLiteral("/rtcomp.php"), "R=" + race.Id + "&X=1&T=M&min=0&mess=<b>Hold</b>&v=2&k=" + race.Key)
                  .Status,
              200);
    const QString page = Page(race);
    EXPECT_TRUE(page.contains(QStringLiteral("x&#39;) DROP TABLE races;--"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
    EXPECT_TRUE(page.contains(QStringLiteral("O&#39;Neil &amp; Co")));
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;b&gt;Hold&lt;/b&gt;")));
    EXPECT_FALSE(page.contains(QStringLiteral("<script")));
    // The database holds the text as typed; escaping belongs to the page. If it were stored
    // escaped, the page would escape it twice.
    EXPECT_EQ(Store().Race(race.Id.toLongLong())->Name, QStringLiteral("x') DROP TABLE races;--"));
    // The races table can still be read and is not empty.
    EXPECT_GE(Store().Races().size(), 1);
}

TEST_F(LiveResultsProgramTest, BodiesOverTheLimitsAreRefusedAndNotKept)
{
    const Registered race = Register();
    // The message comes last, so filler added at the end lengthens its value and brings the whole
    // body to an exact size.
    const QByteArray head = "R=" + race.Id + "&X=4&T=M&min=0&v=2&k=" + race.Key + "&mess=";
    const qsizetype limit = 4 * 1024 * 1024;
    // The limit counts the entire body, field names and key included: exactly 4 MiB passes, and
    // one byte more gives 413.
    const Answer atLimit = Post(QStringLiteral("/rtcomp.php"), head + QByteArray(limit - head.size(), 'a'));
    EXPECT_EQ(atLimit.Status, 200);
    EXPECT_EQ(atLimit.Body, "8*");
    EXPECT_EQ(Post(QStringLiteral("/rtcomp.php"), head + QByteArray(limit - head.size() + 1, 'b')).Status, 413);
    // This body has no version either, which would give 400. The 413 shows that size is judged
    // first.
    EXPECT_EQ(Post(QStringLiteral("/rtregister.php"), QByteArray(limit + 1, 'c')).Status, 413);
    // PDF uploads have a larger limit of 32 MiB, since hexadecimal text takes about three times
    // the size of the file.
    EXPECT_EQ(Post(QStringLiteral("/graphicsFileUpload.php"), QByteArray(32 * 1024 * 1024 + 1, 'd')).Status, 413);
    // The refused body was filled with b, so a message made of a shows that the earlier one was
    // kept.
    EXPECT_EQ(Store().Race(race.Id.toLongLong())->Message, QString(limit - head.size(), QLatin1Char('a')));
    // A post to anything but a script is answered without its body read.
    for (const char* path : {"/x", "/rt_comp.php", "/includes/logos/a.gif"})
        EXPECT_EQ(Post(QLatin1String(path), "R=" + race.Id + "&v=2").Status, 404) << path;
    // The service goes on after the refusals.
    EXPECT_EQ(Post(QStringLiteral("/rtcomp.php"), "R=" + race.Id + "&X=9&T=D&v=2&k=" + race.Key).Body, "18*");
}

TEST_F(LiveResultsProgramTest, PdfUploadKeepsTheFileByNameAndRefusesWhatIsNotOne)
{
    const Registered race = Register();
    // The file's text comes last, so each case below just appends its own.
    const QByteArray head = "RTID=" + race.Id + "&RName=Run+1+Results&k=" + race.Key + "&v=2&greport=";
    // Well-formed hexadecimal with one wrong letter in the header, so it is refused for its
    // content and not for its encoding.
    const QByteArray notPdf = Hex("%PDX-1.4 text");
    const struct {
        const char* why;
        QByteArray greport;
    } refused[] = {
        {"empty", ""},         {"not hex", "25.50.44.46.2D.ZZ"},      {"no separator", "255044462D"},
        {"not a PDF", notPdf}, {"one byte over", Hex(Pdf(10485761))},
    };
    // The oversized file is 10485761 bytes, or 31457282 characters as hexadecimal. That is still
    // under the 32 MiB body limit, so the answer is 400 from the check on the PDF and not 413.
    for (const auto& r : refused)
        EXPECT_EQ(Post(QStringLiteral("/graphicsFileUpload.php"), head + r.greport).Status, 400) << r.why;
    EXPECT_TRUE(Store().PdfNames(race.Id.toLongLong()).isEmpty());

    const QByteArray small = Pdf(100);
    ASSERT_EQ(Post(QStringLiteral("/graphicsFileUpload.php"), head + Hex(small)).Status, 200);
    // Exactly 10 MiB, the largest size accepted. It goes up under the same name as the small file
    // and replaces it, which leaves one name in the list.
    const QByteArray largest = Pdf(10485760);
    ASSERT_EQ(Post(QStringLiteral("/graphicsFileUpload.php"), head + Hex(largest)).Status, 200);
    EXPECT_EQ(Store().PdfNames(race.Id.toLongLong()), QStringList{QStringLiteral("Run 1 Results")});
    const Answer served = Get(QStringLiteral("/pdf.php?r=") + race.Id + QStringLiteral("&n=Run%201%20Results"));
    EXPECT_EQ(served.Status, 200);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both ten-megabyte bodies on a
    // mismatch.
    EXPECT_TRUE(served.Body == largest);
    EXPECT_TRUE(
        Page(race).contains(QStringLiteral("/pdf.php?r=") + race.Id + QStringLiteral("&amp;n=Run%201%20Results")));
}

TEST_F(LiveResultsProgramTest, LogosAreListedAndServedFromTheirFolderOnly)
{
    // Two names the service lists and two it leaves out, one for its extension and one for its
    // space. Each file is closed at the end of its pass, so its bytes are on disk before the
    // service reads them.
    for (const char* name : {"resort.gif", "sponsor.jpg", "notes.png", "bad name.gif"}) {
        QFile file(service_->LogosFolder() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("GIF89a") + name);
    }
    QFile outside(service_->Folder() + QStringLiteral("/outside.gif"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("secret");
    // Closed by hand because the object lives until the end of the test, and its text could
    // otherwise still sit in the buffer.
    outside.close();

    EXPECT_EQ(Post(QStringLiteral("/rtlogos.php"), "v=2").Body, "resort.gif,sponsor.jpg");
    const Answer logo = Get(QStringLiteral("/includes/logos/resort.gif"));
    EXPECT_EQ(logo.Status, 200);
    EXPECT_EQ(logo.Body, "GIF89aresort.gif");
    // The first file exists but has a refused extension, the next two paths aim at the file
    // outside the folder, plain and percent-encoded, and the last names no file.
    for (const char* path : {"/includes/logos/notes.png", "/includes/logos/../outside.gif",
                             "/includes/logos/%2E%2E%2Foutside.gif", "/includes/logos/missing.gif"})
        EXPECT_EQ(Get(QString::fromLatin1(path)).Status, 404) << path;

    // The left logo is a listed file. The right one points out of the folder, so the page must
    // leave it out altogether.
    const Registered race = Register("Logo+Race", "&LL=resort.gif&RL=../outside.gif");
    const QString page = Page(race);
    EXPECT_TRUE(page.contains(QStringLiteral("<img src=\"/includes/logos/resort.gif\"")));
    EXPECT_FALSE(page.contains(QStringLiteral("outside.gif")));
}

TEST_F(LiveResultsProgramTest, DeletedRaceIsGone)
{
    const Registered race = Register();
    ASSERT_EQ(Post(QStringLiteral("/rtcomp.php"), "R=" + race.Id + "&X=1&T=C&b=1&m=A&v=2&k=" + race.Key).Status, 200);
    EXPECT_EQ(Post(QStringLiteral("/rtdelete.php"), "R=" + race.Id + "&v=2&k=" + race.Key).Body, "deleted*");
    EXPECT_EQ(Post(QStringLiteral("/rtcomp.php"), "R=" + race.Id + "&X=1&T=D&v=2&k=" + race.Key).Status, 404);
    // The key was right a moment ago, but without a race there is nothing to check it against: 404
    // again.
    EXPECT_EQ(Post(QStringLiteral("/rtdelete.php"), "R=" + race.Id + "&v=2&k=" + race.Key).Status, 404);
    EXPECT_EQ(Get(QStringLiteral("/race2.php?r=") + race.Id).Status, 404);
    // The competitor uploaded above went with its race.
    EXPECT_TRUE(Store().Competitors(race.Id.toLongLong()).isEmpty());
}

// A service of its own, so all of its output is read once it has stopped.
TEST(LiveResultsProgramOutput, NeverShowsAKeyOrPassword)
{
    LiveResultsServiceProcess service{QStringLiteral(TINDREL_LIVERESULTS_SERVICE)};
    ASSERT_TRUE(service.Start()) << service.Err().toStdString();
    // Both request routines used here rely on these overrides to accept this process's
    // certificate. They are cleared after the last request so that they do not reach beyond it.
    SetHttpsTestOverrides({service.CertPath(), 15});
    QString reply;
    HTTPSPost(service.Url(QStringLiteral("/rtregister.php")),
              QStringLiteral("d=Quiet&p=Organiser7Secret&ui=org&S=U&v=2"), reply);
    // The reply id*key* splits into three parts, the last one empty. The count is asserted because
    // parts 0 and 1 are read next.
    const QStringList parts = reply.split(QLatin1Char('*'));
    ASSERT_EQ(parts.size(), 3);
    const QByteArray body = "R=" + parts[0].toLatin1() + "&X=2&T=D&v=2&k=" + parts[1].toLatin1();
    EXPECT_EQ(PerformHttpTransfer(service.Url(QStringLiteral("/rtcomp.php")), "https", true, body).Status, 200);
    // The key is the last field, so the added x makes it one character too long.
    EXPECT_EQ(PerformHttpTransfer(service.Url(QStringLiteral("/rtcomp.php")), "https", true, body + "x").Status, 403);
    ClearHttpsTestOverrides();
    // The process has to end before its output is read, or the last lines could be absent.
    EXPECT_EQ(service.Stop(), 0);
    const QByteArray output = service.Out() + service.Err();
    // Requests are logged with their status, refused ones included. Without this check, empty
    // output would pass the search for secrets below.
    EXPECT_TRUE(output.contains("POST /rtcomp.php 403")) << output.constData();
    EXPECT_TRUE(output.endsWith("stopped\n"));
    for (const QByteArray& secret : {parts[1].toLatin1(), QByteArray("Organiser7Secret")})
        EXPECT_FALSE(output.contains(secret)) << output.constData();

    // Searches the raw bytes of the database file, so a key or password kept as plain text would
    // be found in whatever table it lay.
    QFile database(service.DatabasePath());
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    const QByteArray stored = database.readAll();
    EXPECT_FALSE(stored.contains(parts[1].toLatin1()));
    EXPECT_FALSE(stored.contains("Organiser7Secret"));
}

}  // namespace
