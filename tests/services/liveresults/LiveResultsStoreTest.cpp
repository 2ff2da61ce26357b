// The store over both databases, one SQL text per statement: SQLite in a
// temporary folder and a PostgreSQL server started in a temporary folder for
// the test (skipped when PostgreSQL is not installed).

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "core/Https.h"
#include "services/liveresults/LiveResultsDb.h"
#include "services/liveresults/LiveResultsStore.h"
#include "tests/support/LiveResultsServiceProcess.h"
#include "tests/support/TemporaryPostgres.h"

namespace {

// Checks what the store keeps, replaces and deletes, with each TEST_P run once per database named
// at the instantiation below. SetUp opens the chosen database and puts a store on it, so the test
// bodies hold nothing specific to either one. They work from the race ids that AddRace returns and
// never count races, so races left by other tests would not disturb them. The two plain tests at
// the end use PostgreSQL options without the fixture: one runs the whole service process over
// HTTPS, the other checks a refused connection string.
class LiveResultsStoreTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // The parameter is a const char*, so it is wrapped to compare the text and not the
        // pointers. Any name other than PostgreSQL opens SQLite.
        if (QLatin1String(GetParam()) == QLatin1String("PostgreSQL")) {
            // Skipping returns from SetUp with db_ and store_ still null, which is harmless
            // because GoogleTest then leaves out the test body.
            if (!SharedPostgres().Installed())
                GTEST_SKIP() << TemporaryPostgres::MissingReason;
            ASSERT_TRUE(SharedPostgres().Started()) << SharedPostgres().Failure().toStdString();
            db_ = OpenLiveResultsDb(SharedPostgres().DatabaseOption());
        } else {
            ASSERT_TRUE(dir_.isValid());
            db_ = OpenLiveResultsDb(dir_.filePath(QStringLiteral("live.sqlite")));
        }
        store_ = std::make_unique<LiveResultsStore>(*db_);
    }

    // Uses nothing of the fixture but store_, since the threads test calls it from several threads
    // at once.
    qint64 NewRace(const QString& name)
    {
        LiveRace race;
        race.Name = name;
        race.KeyHash = "00ff";
        return store_->AddRace(race);
    }

    // Declared first so that it is destroyed last, after the store and the database whose SQLite
    // file lies in it.
    QTemporaryDir dir_;
    std::unique_ptr<LiveResultsDb> db_;
    std::unique_ptr<LiveResultsStore> store_;
};

TEST_P(LiveResultsStoreTest, RacesKeepTheirFieldsAndGoWithAllTheyHold)
{
    LiveRace race;
    // The quote and the SQL after it must come back as plain text, as must an accented letter and
    // a character that takes two UTF-16 units.
    race.Name = QStringLiteral("x'); DROP TABLE races;-- \u00e9\U0001F600");
    race.KeyHash = "abc";
    race.PasswordHash = "pbkdf2-sha256$1$00$11";
    race.HideTimes = 1;
    const qint64 id = store_->AddRace(race);
    const qint64 next = NewRace(QStringLiteral("Other"));
    EXPECT_GT(id, 0);
    EXPECT_GT(next, id);
    const std::optional<LiveRace> back = store_->Race(id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Name, race.Name);
    EXPECT_EQ(back->KeyHash, race.KeyHash);
    EXPECT_EQ(back->PasswordHash, race.PasswordHash);
    EXPECT_EQ(back->HideTimes, 1);

    store_->SetParameters(id, {{QStringLiteral("NR"), QStringLiteral("2")}, {QStringLiteral("F"), QStringLiteral("1010")}});
    // A second call merges by name: F changes from 1010 to 720, and NR, which is not sent again,
    // stays.
    store_->SetParameters(id, {{QStringLiteral("F"), QStringLiteral("720")}});
    EXPECT_EQ(store_->Race(id)->Parameters,
              (QMap<QString, QString>{{QStringLiteral("NR"), QStringLiteral("2")}, {QStringLiteral("F"), QStringLiteral("720")}}));
    store_->SetMessage(id, QStringLiteral("Hold"), 1234);
    EXPECT_EQ(store_->Race(id)->MessageExpiry, 1234);

    // One row of each kind is added first, so that the empty lists after DeleteRace show that they
    // went with the race.
    store_->UpsertCompetitor(id, QStringLiteral("1"), {{QStringLiteral("m"), QStringLiteral("A")}}, {}, {});
    store_->PutReport(id, QStringLiteral("R"), 9, QStringLiteral("text"));
    store_->PutPdf(id, QStringLiteral("P"), "%PDF-");
    EXPECT_TRUE(store_->DeleteRace(id));
    // Deleting reports whether there was a race to delete, so the second call gives false and does
    // not throw.
    EXPECT_FALSE(store_->DeleteRace(id));
    EXPECT_FALSE(store_->Race(id));
    EXPECT_TRUE(store_->Competitors(id).isEmpty());
    EXPECT_TRUE(store_->Reports(id).isEmpty());
    EXPECT_TRUE(store_->PdfNames(id).isEmpty());
    EXPECT_TRUE(store_->Race(next));
}

TEST_P(LiveResultsStoreTest, CompetitorUploadsChangeOnlyTheFieldsSent)
{
    const qint64 id = NewRace(QStringLiteral("Cup"));
    const qint64 other = NewRace(QStringLiteral("Other"));
    store_->UpsertCompetitor(id, QStringLiteral("7"),
                             {{QStringLiteral("m"), QStringLiteral("Lund")}, {QStringLiteral("r1"), QStringLiteral("45.10")},
                              {QStringLiteral("r2"), QStringLiteral("46.20")}},
                             {{QStringLiteral("i1"), 45100}, {QStringLiteral("i2"), 2147483627}},
                             {{QStringLiteral("int11"), QStringLiteral("12.00")}});
    store_->UpsertCompetitor(id, QStringLiteral("7"), {{QStringLiteral("r1"), QStringLiteral("44.90")}},
                             {{QStringLiteral("i1"), 44900}}, {{QStringLiteral("int11"), QStringLiteral("11.90")}});
    // The same bib in another race is another competitor: this name must not reach the first race.
    store_->UpsertCompetitor(other, QStringLiteral("7"), {{QStringLiteral("m"), QStringLiteral("Elsewhere")}}, {}, {});
    const QList<LiveCompetitor> competitors = store_->Competitors(id);
    ASSERT_EQ(competitors.size(), 1);
    EXPECT_EQ(competitors[0].Texts.value(QStringLiteral("m")), QStringLiteral("Lund"));
    EXPECT_EQ(competitors[0].Texts.value(QStringLiteral("r1")), QStringLiteral("44.90"));
    EXPECT_EQ(competitors[0].Texts.value(QStringLiteral("r2")), QStringLiteral("46.20"));
    EXPECT_EQ(competitors[0].Numbers.value(QStringLiteral("i1")), 44900);
    EXPECT_EQ(competitors[0].Numbers.value(QStringLiteral("i2")), 2147483627);
    // A number never sent must be absent, not zero. Numbers.value() would give 0 in both cases, so
    // the test asks contains().
    EXPECT_FALSE(competitors[0].Numbers.contains(QStringLiteral("totalms")));
    EXPECT_EQ(competitors[0].Splits.value(QStringLiteral("int11")), QStringLiteral("11.90"));
}

TEST_P(LiveResultsStoreTest, ReportsAndPdfsAreReplacedByName)
{
    const qint64 id = NewRace(QStringLiteral("Cup"));
    store_->PutReport(id, QStringLiteral("Run 1"), 9, QStringLiteral("old"));
    // The same name replaces both text and kind (9 becomes 2) and leaves one report.
    store_->PutReport(id, QStringLiteral("Run 1"), 2, QStringLiteral("new"));
    const QList<LiveReportInfo> reports = store_->Reports(id);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].Kind, 2);
    EXPECT_EQ(store_->ReportText(id, reports[0].Id), QStringLiteral("new"));
    // A report is found only under its own race: the report id is right here, but the race id is
    // not.
    EXPECT_FALSE(store_->ReportText(id + 1, reports[0].Id));

    // Holds each byte value from 0 to 255 once. Zero bytes and bytes above 127 would be cut off or
    // changed if the PDF were handled as text somewhere on the way.
    QByteArray every(256, '\0');
    for (int i = 0; i < 256; ++i)
        every[i] = static_cast<char>(i);
    store_->PutPdf(id, QStringLiteral("Results"), "first");
    store_->PutPdf(id, QStringLiteral("Results"), every);
    EXPECT_EQ(store_->PdfNames(id), QStringList{QStringLiteral("Results")});
    EXPECT_EQ(store_->Pdf(id, QStringLiteral("Results")), every);
    EXPECT_TRUE(store_->DeleteReport(id, reports[0].Id));
    EXPECT_FALSE(store_->DeleteReport(id, reports[0].Id));
}

TEST_P(LiveResultsStoreTest, ThreadsWriteThroughTheirOwnConnections)
{
    const qint64 id = NewRace(QStringLiteral("Cup"));
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            try {
                for (int i = 0; i < 25; ++i) {
                    // Each thread has its own bibs, 0 to 24 for the first and 300 to 324 for the
                    // last, so 4 * 25 = 100 competitors must be there at the end.
                    store_->UpsertCompetitor(id, QString::number(t * 100 + i), {{QStringLiteral("m"), QStringLiteral("x")}},
                                             {}, {});
                    NewRace(QStringLiteral("Race"));
                }
            } catch (const ELiveResultsDbError&) {
                ++failures;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(store_->Competitors(id).size(), 100);
}

// The database name becomes the last part of the test's name, so it may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Databases, LiveResultsStoreTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(LiveResultsPostgres, ServiceRunsOnIt)
{
    if (!SharedPostgres().Installed())
        GTEST_SKIP() << TemporaryPostgres::MissingReason;
    ASSERT_TRUE(SharedPostgres().Started()) << SharedPostgres().Failure().toStdString();
    LiveResultsServiceProcess service{QStringLiteral(TINDREL_LIVERESULTS_SERVICE)};
    ASSERT_TRUE(service.Start({QStringLiteral("--database"), SharedPostgres().DatabaseOption()}))
        << service.Err().toStdString();
    // These overrides last beyond this statement: they must be set before the first request and
    // are cleared again after the last one.
    SetHttpsTestOverrides({service.CertPath(), 15});
    QString reply;
    HTTPSPost(service.Url(QStringLiteral("/rtregister.php")), QStringLiteral("d=On+PostgreSQL&v=2"), reply);
    const QStringList parts = reply.split(QLatin1Char('*'));
    ASSERT_EQ(parts.size(), 3) << reply.toStdString();
    // The id and key from the registration go into the upload. X=4 is confirmed with twice its
    // value, "8*".
    HTTPSPost(service.Url(QStringLiteral("/rtcomp.php")),
              QStringLiteral("R=%1&X=4&T=C&b=5&m=Berg&r1=50.00&i1=50000&v=2&k=%2").arg(parts[0], parts[1]), reply);
    EXPECT_EQ(reply, QStringLiteral("8*"));
    QString page;
    HTTPSGet(service.Url(QStringLiteral("/race2.php?r=") + parts[0]), page);
    EXPECT_TRUE(page.contains(QStringLiteral("On PostgreSQL")));
    EXPECT_TRUE(page.contains(QStringLiteral("Berg")));
    ClearHttpsTestOverrides();
    EXPECT_EQ(service.Stop(), 0);
}

TEST(LiveResultsPostgres, RefusesAPasswordOnTheCommandLine)
{
    try {
        // Needs no PostgreSQL and so has no skip. The refusal must point to the password file and
        // must not repeat the password in its text.
        OpenLiveResultsDb(QStringLiteral("postgresql:host=/nowhere dbname=x password=secret"));
        FAIL() << "a password in the connection string was taken";
    } catch (const ELiveResultsDbError& e) {
        EXPECT_NE(std::string(e.what()).find("password file"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos);
    }
}

}  // namespace
