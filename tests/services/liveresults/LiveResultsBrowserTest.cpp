// The live results service's pages as a browser shows them: headless
// Chromium reads race2.php, link.php and the listing from the service on
// 127.0.0.1, trusting the test certificate by its public key's hash, and
// dumps the document it built. A race of ten competitors over two runs, sent
// as the client sends them. Skipped when Chromium is not installed. With
// TINDREL_SCREENSHOT_DIR set, the race page is also saved as
// live-results-page.png there.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "core/Https.h"
#include "core/RaceContext.h"
#include "services/liveresults/LiveResultsDb.h"
#include "services/liveresults/LiveResultsStore.h"
#include "tests/services/liveresults/LiveResultsServiceSuite.h"
#include "tests/support/LiveResultsServiceProcess.h"

namespace {

// bib, name and club as the client escapes them, run 1 and run 2 as shown
// and as sort values, the total.
struct Racer {
    const char* Bib;
    const char* Name;
    const char* Club;
    const char* R1;
    qint64 I1;
    const char* R2;
    qint64 I2;
    const char* Total;
};
const Racer Racers[] = {
    {"1", "Lund{44}+Ola", "Harrow+SC", "45.10", 45100, "46.20", 46200, "1:31.30"},
    {"2", "Berg{44}+Ida", "Quarry+Hill", "44.80", 44800, "46.90", 46900, "1:31.70"},
    {"3", "Moreau{44}+Zo{233}", "Club+des+Neiges", "45.50", 45500, "45.60", 45600, "1:31.10"},
    {"4", "{60}script{62}x{60}/script{62}", "Harrow+SC", "46.00", 46000, "46.00", 46000, "1:32.00"},
    {"5", "Keller{44}+Tim", "Alpine+Team", "44.90", 44900, "46.30", 46300, "1:31.20"},
    {"6", "Novak{44}+Eva", "Quarry+Hill", "45.90", 45900, "DNF", 2147483617, "DNF"},
    {"7", "Ortiz{44}+Luis", "Alpine+Team", "46.40", 46400, "47.00", 47000, "1:33.40"},
    {"8", "Sato{44}+Ken", "Harrow+SC", "DNS", 2147483607, "DNS", 2147483607, "DNS"},
    {"9", "Weber{44}+Lena", "Club+des+Neiges", "45.20", 45200, "46.70", 46700, "1:31.90"},
    {"10", "Ahl{44}+Jon", "Quarry+Hill", "47.10", 47100, "45.95", 45950, "1:33.05"},
};

class LiveResultsBrowserTest : public LiveResultsServiceSuite {
protected:
    void SetUp() override
    {
        chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (chromium.isEmpty())
            GTEST_SKIP() << "chromium is not installed";
        ASSERT_NE(service_->Port(), 0);
        ASSERT_TRUE(profile.isValid());
        // The hash Chromium trusts the test certificate by.
        QProcess hash;
        hash.start(QStringLiteral("sh"),
                   {QStringLiteral("-c"),
                    QStringLiteral("openssl x509 -pubkey -noout -in \"$1\" | openssl pkey -pubin -outform der | "
                                   "openssl dgst -sha256 -binary | base64"),
                    QStringLiteral("sh"), service_->CertPath()});
        ASSERT_TRUE(hash.waitForFinished(30000));
        spki = QString::fromLatin1(hash.readAllStandardOutput()).trimmed();
        ASSERT_EQ(spki.size(), 44) << spki.toStdString();
    }

    // The document Chromium built from the page; with shot, the page saved
    // as that picture instead (and an empty text).
    QString Browse(const QString& path, const QString& shot = QString()) const
    {
        QStringList arguments{QStringLiteral("--headless"),
                              QStringLiteral("--no-sandbox"),
                              QStringLiteral("--disable-gpu"),
                              QStringLiteral("--hide-scrollbars"),
                              QStringLiteral("--user-data-dir=") + profile.path(),
                              QStringLiteral("--ignore-certificate-errors-spki-list=") + spki};
        if (shot.isEmpty())
            arguments << QStringLiteral("--dump-dom");
        else
            arguments << QStringLiteral("--window-size=1100,640") << QStringLiteral("--screenshot=") + shot;
        arguments << service_->Url(path);
        QProcess browser;
        browser.start(chromium, arguments);
        EXPECT_TRUE(browser.waitForFinished(60000));
        EXPECT_EQ(browser.exitCode(), 0) << browser.readAllStandardError().toStdString();
        return QString::fromUtf8(browser.readAllStandardOutput());
    }

    // A race registered, the ten competitors and a 15-minute message sent;
    // its id.
    static QByteArray PublishRace(const QByteArray& name)
    {
        QString reply;
        HTTPSPost(service_->Url(QStringLiteral("/rtregister.php")),
                  QString::fromUtf8("c=USA&s=VT&r=Mount+Harrow&t1=Slalom&t2=Women&d=" + name +
                                    "&t=2026-01-15+10:00&S=U&STExtra=|hHT=0&HTimes=0&v=2"),
                  reply);
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^([1-9][0-9]*)\\*([0-9a-f]{32})\\*$")).match(reply);
        EXPECT_TRUE(m.hasMatch()) << reply.toStdString();
        const QByteArray id = m.captured(1).toLatin1();
        key_ = m.captured(2).toLatin1();
        int x = 0;
        for (const Racer& r : Racers) {
            QByteArray fields = QByteArray("T=C&b=") + r.Bib + "&m=" + r.Name + "&c=" + r.Club +
                                "&t=USA&s=U16&r1=" + r.R1 + "&i1=" + QByteArray::number(r.I1) + "&r2=" + r.R2 +
                                "&i2=" + QByteArray::number(r.I2) + "&r3=" + r.Total;
            // The first intermediate at half the run, and a speed.
            if (r.I1 < 2147483500)
                fields += "&int11=" + QByteArray::number(r.I1 / 2000.0, 'f', 2) +
                          "&inti11=" + QByteArray::number(r.I1 / 20) + "&sp11=72.4+km/h";
            Comp(id, fields, ++x);
        }
        Comp(id, "T=M&min=15&mess=Second+run+will+start+shortly", ++x);
        return id;
    }
    // An upload entry, confirmed by twice its number.
    static void Comp(const QByteArray& id, const QByteArray& fields, int x)
    {
        QString reply;
        HTTPSPost(
            service_->Url(QStringLiteral("/rtcomp.php")),
            QString::fromUtf8("sw=T27.01.1&R=" + id + "&X=" + QByteArray::number(x) + "&" + fields + "&v=2&k=" + key_),
            reply);
        EXPECT_EQ(reply, QString::number(2 * x) + u'*') << fields.constData();
    }
    // The rank and bib of each result row, in the page's order.
    static QStringList Rows(const QString& document)
    {
        static const QRegularExpression row(QStringLiteral("<tr><td>([0-9]*)</td><td>([0-9]+)</td>"));
        QStringList rows;
        for (const QRegularExpressionMatch& m : row.globalMatch(document))
            rows << m.captured(1) + u':' + m.captured(2);
        return rows;
    }
    static LiveResultsStore& Store()
    {
        static std::unique_ptr<LiveResultsDb> db = OpenLiveResultsSqlite(service_->DatabasePath());
        static LiveResultsStore store(*db);
        return store;
    }

    QString chromium;
    QString spki;
    QTemporaryDir profile;
    static QByteArray key_;
};

QByteArray LiveResultsBrowserTest::key_;

TEST_F(LiveResultsBrowserTest, TheRacePageShowsTheResultsInOrderTheMessageAndNoScript)
{
    const QByteArray id = PublishRace("Harrow+Cup+Giant+Slalom");
    const QString page = QStringLiteral("/race2.php?r=") + QString::fromLatin1(id);
    const QString document = Browse(page);
    ASSERT_TRUE(document.contains(QStringLiteral("<h1>Harrow Cup Giant Slalom</h1>"))) << document.toStdString();
    // Finished totals first, then a run-1 time alone, then no result.
    EXPECT_EQ(Rows(document), (QStringList{"1:3", "2:5", "3:1", "4:2", "5:9", "6:4", "7:10", "8:7", ":6", ":8"}));
    EXPECT_TRUE(document.contains(QStringLiteral("<td>Moreau, Zoé</td>")));
    EXPECT_TRUE(document.contains(QStringLiteral("<th>Run 2</th>")));
    EXPECT_TRUE(document.contains(QStringLiteral("<td>1:31.10</td>")));
    EXPECT_TRUE(document.contains(QStringLiteral("<td>I1 22.55, S1 72.4 km/h</td>")));
    // The name is text in its cell: no script element was made of it.
    EXPECT_TRUE(document.contains(QStringLiteral("<td>&lt;script&gt;x&lt;/script&gt;</td>")));
    EXPECT_FALSE(document.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
    EXPECT_TRUE(document.contains(QStringLiteral("<strong>Second run will start shortly</strong>")));

    const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        const QString shot = QDir(folder).filePath(QStringLiteral("live-results-page.png"));
        QFile::remove(shot);
        Browse(page, shot);
        EXPECT_TRUE(QFile::exists(shot));
    }
}

TEST_F(LiveResultsBrowserTest, TheDisplayChoiceAndTheMessagesExpiryShowInTheBrowser)
{
    const QByteArray id = PublishRace("Display+Choice+Cup");
    const QString page = QStringLiteral("/race2.php?r=") + QString::fromLatin1(id);
    Comp(id, "T=X&STExtra=|hHT=1", 50);
    const QString firstRunOnly = Browse(page);
    // By run 1 alone; run 2, the total and the second run's results are gone.
    EXPECT_EQ(Rows(firstRunOnly), (QStringList{"1:2", "2:5", "3:1", "4:9", "5:3", "6:6", "7:4", "8:7", "9:10", ":8"}))
        << firstRunOnly.toStdString();
    EXPECT_FALSE(firstRunOnly.contains(QStringLiteral("<th>Run 2</th>")));
    EXPECT_FALSE(firstRunOnly.contains(QStringLiteral("<th>Total</th>")));
    EXPECT_FALSE(firstRunOnly.contains(QStringLiteral("46.20")));
    EXPECT_TRUE(firstRunOnly.contains(QStringLiteral("Second run will start shortly")));

    // Once its minutes have passed the message is gone from the page.
    const LiveRace race = *Store().Race(id.toLongLong());
    Store().SetMessage(race.Id, race.Message, QDateTime::currentSecsSinceEpoch() - 1);
    const QString expired = Browse(page);
    EXPECT_TRUE(expired.contains(QStringLiteral("<td>45.10</td>")));
    EXPECT_FALSE(expired.contains(QStringLiteral("Second run will start shortly")));

    Comp(id, "T=X&STExtra=|hHT=2", 51);
    const QString none = Browse(page);
    EXPECT_TRUE(Rows(none).isEmpty());
    EXPECT_TRUE(none.contains(QStringLiteral("Results are not displayed for this race.")));
}

TEST_F(LiveResultsBrowserTest, TheLinkPageAndTheListingLeadToTheRace)
{
    const QByteArray id = PublishRace("Link+Cup");
    const QString race = service_->Url(QStringLiteral("/race2.php?r=") + QString::fromLatin1(id));
    const QString link = Browse(QStringLiteral("/link.php?r=") + QString::fromLatin1(id));
    EXPECT_TRUE(link.contains(QStringLiteral("<a href=\"") + race + QStringLiteral("\">Link Cup</a>")))
        << link.toStdString();
    // The HTML to copy is shown as text.
    EXPECT_TRUE(link.contains(QStringLiteral("&lt;a href=\"") + race + QStringLiteral("\"&gt;Link Cup&lt;/a&gt;")));
    const QString listing = Browse(QStringLiteral("/"));
    EXPECT_TRUE(listing.contains(QStringLiteral("<a href=\"/race2.php?r=") + QString::fromLatin1(id) +
                                 QStringLiteral("\">Link Cup</a>")))
        << listing.toStdString();
}

}  // namespace
