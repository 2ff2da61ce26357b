// The scripts and pages as functions of a request, over a SQLite database in
// a temporary folder and a clock the test sets.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

#include "services/liveresults/LiveResultsDb.h"
#include "services/liveresults/LiveResultsService.h"
#include "services/liveresults/LiveResultsStore.h"

namespace {

// Drives the service in process, with no network: requests go in as a path and a form body, and
// the tests check the reply, the rendered page or the rows in the store. SetUp stacks database,
// store and service, then registers one race and keeps its id and key for the uploads that follow.
// Page fetches that race's page and Order picks the bibs out of it, so ordering is checked on what
// a visitor would see. The service asks for the time through a callback on now_, so a test moves
// time by changing that field.
class LiveResultsServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        db_ = OpenLiveResultsSqlite(dir_.filePath(QStringLiteral("live.sqlite")));
        store_ = std::make_unique<LiveResultsStore>(*db_);
        service_ = std::make_unique<LiveResultsService>(*store_, QString(), [this] { return now_; });
        const LiveResultsReply reply = service_->Post(
            QStringLiteral("/rtregister.php"), "c=USA&d=Winter+Cup&t=2026-01-15+10:00&S=U&STExtra=|hHT=0&HTimes=0&v=2");
        ASSERT_EQ(reply.Status, 200);
        // The reply has the form id*key*rest, so it splits into three parts. The size is asserted
        // before the parts are indexed, and a fatal failure here keeps the test body from running.
        const QList<QByteArray> parts = reply.Body.split('*');
        ASSERT_EQ(parts.size(), 3);
        id_ = parts[0].toLongLong();
        key_ = parts[1];
    }

    LiveResultsReply Comp(const QByteArray& fields)
    {
        // The fields go into the body as they are, so callers write them already form-encoded ("+"
        // for a space). X is fixed at 7, which is why a confirmed upload answers "14*".
        return service_->Post(QStringLiteral("/rtcomp.php"),
                              "sw=T27.1&R=" + QByteArray::number(id_) + "&X=7&" + fields + "&v=2&k=" + key_);
    }
    QString Page()
    {
        return QString::fromUtf8(service_->Get(QStringLiteral("/race2.php"), {{"r", QString::number(id_)}}, "h").Body);
    }
    // The bibs of the results table, top to bottom.
    QStringList Order()
    {
        QStringList bibs;
        // The place cell may be empty, hence [0-9]* and not +; only the second cell, the bib, is
        // captured. A page with no such rows gives an empty list.
        const QRegularExpression row(QStringLiteral("<tr><td>[0-9]*</td><td>([^<]*)</td>"));
        for (auto it = row.globalMatch(Page()); it.hasNext();)
            bibs.append(it.next().captured(1));
        return bibs;
    }

    // Members are destroyed in reverse order: the service goes before the store it refers to, the
    // store before the database, and the database before the folder its file lies in.
    QTemporaryDir dir_;
    std::unique_ptr<LiveResultsDb> db_;
    std::unique_ptr<LiveResultsStore> store_;
    std::unique_ptr<LiveResultsService> service_;
    // Counted in seconds. Read as Unix time it is 10:00 UTC on 15 January 2026, the start that
    // SetUp registers.
    qint64 now_ = 1768471200;
    qint64 id_ = 0;
    QByteArray key_;
};

TEST_F(LiveResultsServiceTest, EveryTaskIsConfirmedWithTwiceItsNumber)
{
    // Content that cannot be used (a blank report name, minutes that are no
    // number, no display choice) is confirmed all the same, so the client's
    // queue goes on; nothing of it is kept.
    for (const char* task : {"T=C&b=1&m=A", "T=C", "T=M&min=0&mess=Hi", "T=R&w=9&h=Run+1&l=x", "T=X&STExtra=|hHT=1",
                             "T=D", "T=Z", "T=R&w=9&h=+&l=x", "T=M&min=x&mess=Lost", "T=X&STExtra=none"}) {
        const LiveResultsReply reply = Comp(task);
        EXPECT_EQ(reply.Status, 200) << task;
        EXPECT_EQ(reply.Body, "14*") << task;
    }
    EXPECT_EQ(Comp("T=Q").Status, 400);
    // This body leaves out both sw and X, which Comp adds to its uploads, and is refused although
    // T=D itself was confirmed above.
    EXPECT_EQ(
        service_->Post(QStringLiteral("/rtcomp.php"), "R=" + QByteArray::number(id_) + "&T=D&v=2&k=" + key_).Status,
        400);
    const LiveResultsReply ack = service_->Post(
        QStringLiteral("/rtack.php"),
        "R=" + QByteArray::number(id_) + "&X=2500&NR=2&F=1010&Ms=330&Sc=Y&Ch=N&MS=0&A=0&Z=0&v=2&k=" + key_);
    EXPECT_EQ(ack.Body, "5000*");
    // The eight fields from NR to Z are kept as race parameters; R, X, v and k are not. Names are
    // case-sensitive: Ms (330) and MS (0) are two entries.
    const QMap<QString, QString> parameters = store_->Race(id_)->Parameters;
    EXPECT_EQ(parameters.value(QStringLiteral("F")), QStringLiteral("1010"));
    EXPECT_EQ(parameters.value(QStringLiteral("Ms")), QStringLiteral("330"));
    EXPECT_EQ(parameters.value(QStringLiteral("MS")), QStringLiteral("0"));
    EXPECT_EQ(parameters.size(), 8);
}

TEST_F(LiveResultsServiceTest, MessageShowsUntilItsExpiryOrUntilCleared)
{
    Comp("T=M&min=5&mess=Course+hold");
    EXPECT_TRUE(Page().contains(QStringLiteral("Course hold")));
    // The expiry is the sending time plus 5 * 60 = 300 seconds. At 299 seconds the message still
    // shows, at exactly 300 it is gone.
    now_ += 5 * 60 - 1;
    EXPECT_TRUE(Page().contains(QStringLiteral("Course hold")));
    now_ += 1;
    EXPECT_FALSE(Page().contains(QStringLiteral("Course hold")));

    // Zero minutes means no expiry, so the message is still there a day later; an upload with
    // empty text then takes it away.
    Comp("T=M&min=0&mess=First+run+is+complete");
    now_ += 24 * 3600;
    EXPECT_TRUE(Page().contains(QStringLiteral("First run is complete")));
    Comp("T=M&min=0&mess=");
    EXPECT_FALSE(Page().contains(QStringLiteral("First run is complete")));
}

TEST_F(LiveResultsServiceTest, ResultsInOrderOfTheSortValuesSent)
{
    // Two runs: totals first, then a first run only, then the statuses.
    Comp("T=C&b=1&m=A&r1=50.00&i1=50000&r2=50.00&i2=50000&r3=1:40.00");
    Comp("T=C&b=2&m=B&r1=49.00&i1=49000&r2=On+Course&i2=2147483500&r3=");
    Comp("T=C&b=3&m=C&r1=51.00&i1=51000&r2=48.00&i2=48000&r3=1:39.00");
    Comp("T=C&b=4&m=D&r1=DNF&i1=2147483617&r2=DNS&i2=2147483607&r3=DNF");
    Comp("T=C&b=5&m=E&r1=On+Course&i1=2147483500");
    // Bib 3 leads with 51000 + 48000 = 99000 against 100000 for bib 1, though its first run is the
    // slower. Bib 2 has one timed run. Bib 5 is still on course in run 1, and its 2147483500 sorts
    // ahead of the 2147483617 of bib 4's DNF.
    EXPECT_EQ(Order(), (QStringList{"3", "1", "2", "5", "4"}));
    EXPECT_TRUE(Page().contains(QStringLiteral("<tr><td>1</td><td>3</td>")));

    // Only the first run shown: its order, and no second-run times.
    Comp("T=X&STExtra=|hHT=1");
    // Now i1 alone decides: 49000, 50000, 51000, then the two large status values.
    EXPECT_EQ(Order(), (QStringList{"2", "1", "3", "5", "4"}));
    EXPECT_FALSE(Page().contains(QStringLiteral("48.00")));
    EXPECT_FALSE(Page().contains(QStringLiteral("Run 2")));

    // With hHT=2 the first run is hidden as well, and no competitor rows are left.
    Comp("T=X&STExtra=|hHT=2");
    EXPECT_TRUE(Order().isEmpty());
    EXPECT_FALSE(Page().contains(QStringLiteral("49.00")));
}

TEST_F(LiveResultsServiceTest, ThreeRunTotalOrdersWhenSent)
{
    // The totals sent agree with the runs: 33000 + 32000 + 30000 = 95000 for bib 8 and 32000 +
    // 31000 + 31000 = 94000 for bib 9, which leads although its third run is slower.
    Comp("T=C&b=8&run3=30.00&run3i=30000&totalms=95000&i1=33000&i2=32000&r3=1:35.00");
    Comp("T=C&b=9&run3=31.00&run3i=31000&totalms=94000&i1=32000&i2=31000&r3=1:34.00");
    EXPECT_EQ(Order(), (QStringList{"9", "8"}));
    EXPECT_TRUE(Page().contains(QStringLiteral("Run 3")));
}

TEST_F(LiveResultsServiceTest, ResendsAndPartialUploadsKeepOneCompetitor)
{
    // {44} carries a comma by its character code, so the name is stored as "Smith, Jo".
    const QByteArray all =
        "T=C&b=12&m=Smith{44}+Jo&c=Club&r1=45.10&i1=45100&r2=46.20&i2=46200&r3=1:31.30"
        "&int11=12.00&inti11=1200&sp11=80.1%20km/h";
    Comp(all);
    Comp(all);
    // Run 1 and the total change while r2 is not sent and must stay: 44.00 + 46.20 gives the
    // 1:30.20. The next upload adds one split and must leave int11 alone.
    Comp("T=C&b=12&r1=44.00&i1=44000&r3=1:30.20");
    Comp("T=C&b=12&int12=20.00&inti12=2000");
    const QList<LiveCompetitor> competitors = store_->Competitors(id_);
    ASSERT_EQ(competitors.size(), 1);
    const LiveCompetitor& c = competitors[0];
    EXPECT_EQ(c.Texts.value(QStringLiteral("m")), QStringLiteral("Smith, Jo"));
    EXPECT_EQ(c.Texts.value(QStringLiteral("r1")), QStringLiteral("44.00"));
    EXPECT_EQ(c.Numbers.value(QStringLiteral("i1")), 44000);
    EXPECT_EQ(c.Texts.value(QStringLiteral("r2")), QStringLiteral("46.20"));
    EXPECT_EQ(c.Numbers.value(QStringLiteral("i2")), 46200);
    EXPECT_EQ(c.Texts.value(QStringLiteral("r3")), QStringLiteral("1:30.20"));
    EXPECT_EQ(c.Splits.value(QStringLiteral("int11")), QStringLiteral("12.00"));
    EXPECT_EQ(c.Splits.value(QStringLiteral("int12")), QStringLiteral("20.00"));
    EXPECT_EQ(c.Splits.value(QStringLiteral("sp11")), QStringLiteral("80.1 km/h"));
}

TEST_F(LiveResultsServiceTest, EachRunsSplitsShowIntermediatesThenSpeedsByNumber)
{
    // Sent out of order, with an intermediate 10 that sorts before 2 as text.
    Comp("T=C&b=4&r1=45.10&i1=45100&int110=40.00&inti110=4000&sp12=75.0&int12=20.00&inti12=2000&sp11=70.5"
         "&int11=10.00&inti11=1000&int21=11.00&inti21=1100&sp21=71.0&int101=9.99&int10=0.50");
    // In a split's name the first digit is the run and the rest the number: int110 is run 1,
    // intermediate 10, and int21 is run 2, intermediate 1. A semicolon parts the runs.
    const QString page = Page();
    EXPECT_TRUE(page.contains(QStringLiteral("<td>I1 10.00, I2 20.00, I10 40.00, S1 70.5, S2 75.0; "
                                             "I1 11.00, S1 71.0</td>")))
        << page.toStdString();
    // Fields of no intermediate number (0, or a leading zero) are kept but not shown.
    EXPECT_FALSE(page.contains(QStringLiteral("9.99")));
    // 0.50 came as int10 (run 1, number 0) and 9.99 as int101 (run 1, number 01).
    EXPECT_FALSE(page.contains(QStringLiteral("0.50")));
}

TEST_F(LiveResultsServiceTest, AttachedReportsListViewReplaceAndDelete)
{
    const QByteArray race = "R=" + QByteArray::number(id_);
    auto attached = [&](const QByteArray& fields) {
        return service_->Post(QStringLiteral("/rtattachedreports.php"), race + fields + "&v=2&k=" + key_);
    };
    EXPECT_EQ(attached("").Body, "**\n");
    Comp("T=R&w=9&h=Run+1+Results&l=Line+one{13}{10}Line+two{13}{10}");
    Comp("T=R&w=9&h=Start+List&l=Bib+1");
    // The same title again replaces the first report, so two remain, not three. Its {10} comes
    // back as ^^^ when the report is viewed, which keeps the text on one line of the reply.
    Comp("T=R&w=9&h=Run+1+Results&l=Replaced{10}text");
    const QList<LiveReportInfo> reports = store_->Reports(id_);
    ASSERT_EQ(reports.size(), 2);
    // An upload's confirmation does not carry the report's id, so the ids are read from the store.
    const QByteArray first = QByteArray::number(reports[0].Id);
    EXPECT_EQ(attached("").Body,
              "**\n" + first + ",Run 1 Results\n" + QByteArray::number(reports[1].Id) + ",Start List\n");
    EXPECT_EQ(attached("&rp=" + first).Body, "Replaced^^^text\n");
    EXPECT_EQ(attached("&rp=" + first + "&delete=Y").Body, "**");
    EXPECT_EQ(attached("&rp=" + first).Status, 404);
    EXPECT_EQ(store_->Reports(id_).size(), 1);
}

}  // namespace
