// A two-run slalom published live from the main window (offscreen) to the
// project's live results service, started as its own process on 127.0.0.1
// and trusted through its test certificate: the race registered from the
// Live Results tab, every competitor uploaded by the running upload timer, a
// first-run finish, the acknowledgement's race parameters, a timed message
// sent through the message window, and the race un-registered, with the
// service on SQLite and on PostgreSQL; and a first run timed by an ALGE
// timer on a pseudo-terminal through the single-course screen, its start and
// finish reaching the service by the upload timer alone. What the service
// kept is read from its database through the service's store, and its pages
// through the program's own HTTPS routine.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/MainForm.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/Https.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "core/RunRecords.h"
#include "exchange/LiveResultsRequests.h"
#include "exchange/windows/RTMessageForm.h"
#include "scoring/LiveResultQueue.h"
#include "scoring/ResultTexts.h"
#include "services/liveresults/LiveResultsDb.h"
#include "services/liveresults/LiveResultsKeys.h"
#include "services/liveresults/LiveResultsStore.h"
#include "tests/app/AlgeTimerScreenFixture.h"
#include "tests/support/FisSlalomFixture.h"
#include "tests/support/LiveResultsServiceProcess.h"
#include "tests/support/TempConfigHome.h"
#include "tests/support/TemporaryPostgres.h"

namespace {

// The two-run FIS slalom under the name and start it is registered with,
// reached from any fixture.
struct FisSlalomRace : FisSlalomTest {
    static void Fill()
    {
        FisSlalom();
        RTDataType& rt = Half().NonComp.RTData;
        rt.RTRaceName = QStringLiteral("Harrow Cup Slalom");
        rt.RTDate = H().RaceDate;
        rt.RTTime = 10.0 / 24;
    }
};

// The live results service of a test on the database named ("SQLite" in the
// service's folder, "PostgreSQL" on the test program's own server), the
// client pointed at it and trusting its certificate, and what the test reads
// of it.
class LiveResultsSite {
protected:
    // Empties the ring and the request state and starts the service.
    ::testing::AssertionResult OpenSite(const QString& database)
    {
        ClearLiveResultQueue();
        ResetQVRequests();
        service = std::make_unique<LiveResultsServiceProcess>(QStringLiteral(TINDREL_LIVERESULTS_SERVICE));
        const bool postgres = database == QLatin1String("PostgreSQL");
        const QString databaseOption = postgres ? SharedPostgres().DatabaseOption() : service->DatabasePath();
        if (!service->Start(postgres ? QStringList{QStringLiteral("--database"), databaseOption} : QStringList()))
            return ::testing::AssertionFailure() << "the service did not start: " << service->Err().toStdString();
        HttpsTestOverrides overrides;
        overrides.CaFile = service->CertPath();
        SetHttpsTestOverrides(overrides);
        SetLiveResultsURL(service->Url(QString()));
        db = OpenLiveResultsDb(databaseOption);
        store = std::make_unique<LiveResultsStore>(*db);
        return ::testing::AssertionSuccess();
    }
    // After the window has gone: the store closed, the service stopped.
    void CloseSite()
    {
        store.reset();
        db.reset();
        ClearHttpsTestOverrides();
        if (service) {
            EXPECT_EQ(service->Stop(), 0) << service->Err().toStdString();
        }
        ClearLiveResultQueue();
    }

    static bool WaitFor(const std::function<bool()>& done, int ms = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QTest::qWait(10);
        return done();
    }
    // The queue sent and every reply delivered.
    static bool Drained()
    {
        return WaitFor([] { return LiveResultQueueEmpty() && !QVRequestPending(); });
    }

    HttpTransferResult Get(const QString& path) const
    {
        return PerformHttpTransfer(service->Url(path), "https", false, QByteArray());
    }
    QString Page(int id) const
    {
        const HttpTransferResult page = Get(QStringLiteral("/race2.php?r=") + QString::number(id));
        EXPECT_EQ(page.Status, 200);
        return QString::fromUtf8(page.Body);
    }
    // The stored competitor with the bib; empty bib when there is none.
    LiveCompetitor Stored(int id, const QString& bib) const
    {
        for (const LiveCompetitor& c : store->Competitors(id))
            if (c.Bib == bib)
                return c;
        return {};
    }
    static QString Result(const CompetitorType& c, int code) { return LiveResultText(c, code).trimmed(); }
    // A run's result as uploaded: "DNS" for none.
    static QString RunResult(const CompetitorType& c, int run)
    {
        const QString text = Result(c, run);
        return text.isEmpty() ? QStringLiteral("DNS") : text;
    }

    std::unique_ptr<LiveResultsServiceProcess> service;
    std::unique_ptr<LiveResultsDb> db;
    std::unique_ptr<LiveResultsStore> store;
};

class LiveResultsEndToEndTest : public FisSlalomTest,
                                public ::testing::WithParamInterface<const char*>,
                                protected LiveResultsSite {
protected:
    void SetUp() override
    {
        FisSlalomTest::SetUp();
        const QString database = QLatin1String(GetParam());
        if (database == QLatin1String("PostgreSQL")) {
            if (!SharedPostgres().Installed())
                GTEST_SKIP() << TemporaryPostgres::MissingReason;
            ASSERT_TRUE(SharedPostgres().Started()) << SharedPostgres().Failure().toStdString();
        }
        ASSERT_TRUE(config.isValid() && dir.isValid());
        AssignDataPath(dir.path());
        const QString file = dir.filePath(QStringLiteral("Harrow Cup.Tindrel"));
        ASSERT_TRUE(NewRace(file, true));
        Defaults().CurrentRace = file;
        ASSERT_TRUE(LoadRace());
        Race().CurrentSex = 1;
        H().NumRuns = 2;
        // The two-run slalom as a national race.
        FisSlalomRace::Fill();
        H().RaceLevel = QLatin1Char('U');
        ASSERT_TRUE(OpenSite(database));

        form = std::make_unique<TMainForm>();
        form->HeaderToScreen(Half().NonComp);
    }
    void TearDown() override
    {
        // A request still on its way is delivered before the window goes.
        WaitFor([] { return !QVRequestPending(); });
        form.reset();
        CloseSite();
        FisSlalomTest::TearDown();
    }

    int SlotOf(const QString& bib) const
    {
        for (int i = 1; i <= Half().NumberComps; ++i)
            if (Half().Comps[i].Bib == bib)
                return i;
        return 0;
    }
    // The registered tab, for the documentation, when TINDREL_SCREENSHOT_DIR
    // names a folder (under Xvfb); once, on SQLite.
    void ShootTab()
    {
        const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
        if (folder.isEmpty() || QLatin1String(GetParam()) != QLatin1String("SQLite"))
            return;
        form->resize(1024, 700);
        form->setAttribute(Qt::WA_DontShowOnScreen);
        form->ensurePolished();
        form->PageControl1->setCurrentWidget(form->TabQuorvane);
        QTest::qWait(100);
        form->grab();
        QTest::qWait(50);
        EXPECT_TRUE(form->grab().save(QDir(folder).filePath(QStringLiteral("live-results-tab.png"))));
    }

    TempConfigHome config;
    QTemporaryDir dir;
    std::unique_ptr<TMainForm> form;
};

TEST_P(LiveResultsEndToEndTest, ARegisteredRaceIsPublishedUpdatedAndRemoved)
{
    // Registration: the box, the registered face of the tab, the file saved.
    form->RTRegisterRaceButton->click();
    const RTDataType& rt = Half().NonComp.RTData;
    ASSERT_GT(rt.RTRaceID, 0) << prompt.Texts("warning").join(u'|').toStdString();
    const int id = rt.RTRaceID;
    const QString key = rt.RTRaceKey;
    EXPECT_EQ(prompt.Texts("information"), QStringList{RTRegisteredText(LiveResultsWebSite())});
    EXPECT_EQ(form->RTRegisterRaceButton->text(), "Un-Register Race");
    EXPECT_EQ(form->RTIDLabel->text(), QStringLiteral("Quorvane ID is:   ") + QString::number(id));
    EXPECT_EQ(form->RTLinkLabel2->text(), service->Url(QStringLiteral("/race2.php?r=") + QString::number(id)));
    EXPECT_TRUE(form->RTTimer->isActive());
    {
        QFile saved(Defaults().CurrentRace);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray text = saved.readAll();
        EXPECT_TRUE(text.contains("<RTRaceID>" + QByteArray::number(id) + "</RTRaceID>"));
        EXPECT_TRUE(text.contains("<RTRaceKey>" + key.toLatin1() + "</RTRaceKey>"));
    }
    const std::optional<LiveRace> registered = store->Race(id);
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->Name, "Harrow Cup Slalom");
    EXPECT_EQ(registered->Start, "2025-01-15 10:00");
    EXPECT_TRUE(LiveRaceKeyMatches(key, registered->KeyHash));

    // The upload timer as quick as the test wants: the acknowledgement
    // comes every 80 ticks.
    form->RTTimer->setInterval(5);
    form->RTUploadButton->click();
    EXPECT_EQ(LiveResultQueueCount() - LiveResultQueueOut(), Half().NumberComps + 2);
    ASSERT_TRUE(Drained());
    const QList<LiveCompetitor> all = store->Competitors(id);
    ASSERT_EQ(all.size(), Half().NumberComps);
    const QString page = Page(id);
    for (int i = 1; i <= Half().NumberComps; ++i) {
        const CompetitorType& c = Half().Comps[i];
        const LiveCompetitor s = Stored(id, c.Bib);
        ASSERT_EQ(s.Bib, c.Bib);
        // Accented names and a comma come back as typed.
        EXPECT_EQ(s.Texts.value("m"), c.Name.trimmed());
        EXPECT_EQ(s.Texts.value("r1"), RunResult(c, 1)) << i;
        EXPECT_EQ(s.Texts.value("r2"), RunResult(c, 2)) << i;
        EXPECT_EQ(s.Texts.value("r3"), Result(c, 9999)) << i;
        EXPECT_TRUE(page.contains(QStringLiteral("<td>") + c.Name + QStringLiteral("</td>"))) << i;
    }
    EXPECT_EQ(form->RTQueueLabel->text(), "no data waiting to be sent");

    // A national race's parameters with the acknowledgement.
    ASSERT_TRUE(WaitFor([&] { return store->Race(id)->Parameters.contains("Z"); }));
    const QMap<QString, QString> parameters = store->Race(id)->Parameters;
    EXPECT_EQ(parameters.value("NR"), "2");
    EXPECT_EQ(parameters.value("MS"), "0");
    EXPECT_EQ(parameters.value("A"), "0");
    EXPECT_EQ(parameters.value("Z"), "0");

    // A run-1 finish as the timing screens queue it: run 1 and the total
    // change, run 2 stays as sent even when it has changed meanwhile.
    const int slot = SlotOf(QStringLiteral("5"));
    ASSERT_GT(slot, 0);
    CompetitorType& clark = Half().Comps[slot];
    const LiveCompetitor before = Stored(id, clark.Bib);
    SetRunMs(clark, 1, 47000);
    SetRunMs(clark, 2, 48000);
    QueueLiveResult(u'C', slot, QStringLiteral("R1"), QString(), QString());
    ASSERT_TRUE(Drained());
    const LiveCompetitor after = Stored(id, clark.Bib);
    EXPECT_EQ(after.Texts.value("r1"), RunResult(clark, 1));
    EXPECT_NE(after.Texts.value("r1"), before.Texts.value("r1"));
    EXPECT_EQ(after.Texts.value("r3"), Result(clark, 9999));
    EXPECT_NE(after.Texts.value("r3"), before.Texts.value("r3"));
    EXPECT_EQ(after.Texts.value("r2"), before.Texts.value("r2"));
    EXPECT_EQ(after.Texts.value("m"), before.Texts.value("m"));
    EXPECT_EQ(after.Numbers.value("i2"), before.Numbers.value("i2"));

    // A message for 15 minutes, through the message window.
    TRTMessageForm message;
    message.RadioButton3->setChecked(true);
    message.MinutesCombo->setCurrentText(QStringLiteral("15"));
    message.MessageCombo->setCurrentText(QStringLiteral("Course hold, racing will resume shortly"));
    const qint64 sentAt = QDateTime::currentSecsSinceEpoch();
    message.SendButton->click();
    ASSERT_TRUE(Drained());
    const LiveRace withMessage = *store->Race(id);
    EXPECT_EQ(withMessage.Message, "Course hold, racing will resume shortly");
    EXPECT_GE(withMessage.MessageExpiry, sentAt + 15 * 60);
    EXPECT_LE(withMessage.MessageExpiry, QDateTime::currentSecsSinceEpoch() + 15 * 60);
    const QString shown = Page(id);
    EXPECT_TRUE(shown.contains(QStringLiteral("<strong>Course hold, racing will resume shortly</strong>")));
    // The run-1 finish put bib 5 in the lead.
    const qsizetype firstRow = shown.indexOf(QStringLiteral("<tr><td>"), shown.indexOf(QStringLiteral("</th></tr>")));
    EXPECT_EQ(shown.mid(firstRow, 28), QStringLiteral("<tr><td>1</td><td>5</td><td>"));

    ShootTab();

    // Un-registering removes the race and its page.
    prompt.QueueAnswer(true);
    form->RTRegisterRaceButton->click();
    EXPECT_EQ(prompt.Texts("information").last(), "Your race is no longer registered");
    EXPECT_EQ(Half().NonComp.RTData.RTRaceID, 0);
    EXPECT_FALSE(form->RTTimer->isActive());
    EXPECT_FALSE(store->Race(id));
    EXPECT_EQ(Get(QStringLiteral("/race2.php?r=") + QString::number(id)).Status, 404);
}

INSTANTIATE_TEST_SUITE_P(Databases, LiveResultsEndToEndTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The FIS slalom's first run still to be timed, registered, with the ALGE
// timer's line on a pseudo-terminal and the single-course screen.
class LiveResultsTimedRunTest : public AlgeTimerScreenTest, protected LiveResultsSite {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        AlgeTimerScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        FisSlalomRace::Fill();
        for (int i = 1; i <= Half().NumberComps; ++i)
            for (int r = 1; r <= 2; ++r)
                ClearRun(Half().Comps[i].Time[r]);
        ASSERT_TRUE(OpenSite(QStringLiteral("SQLite")));
        form->HeaderToScreen(Half().NonComp);
    }
    void TearDown() override
    {
        WaitFor([] { return !QVRequestPending(); });
        AlgeTimerScreenTest::TearDown();
        CloseSite();
    }

    TempConfigHome config;
};

TEST_F(LiveResultsTimedRunTest, AFinishFromTheTimerIsUploadedAsTheScreenTimedIt)
{
    form->RTRegisterRaceButton->click();
    const int id = Half().NonComp.RTData.RTRaceID;
    ASSERT_GT(id, 0) << prompt.Texts("warning").join(u'|').toStdString();
    ASSERT_TRUE(form->RTTimer->isActive());
    form->RTTimer->setInterval(5);
    ASSERT_TRUE(Drained());
    EXPECT_TRUE(store->Competitors(id).isEmpty());

    OpenFirstRun();
    TypeAtStart(QStringLiteral("1"));
    ASSERT_EQ(screen->Session.StartBibKeep, "1");
    const CompetitorType& muller = Half().Comps[SlotOf(1)];

    // The start puts the competitor on the page, on course.
    Write(Line(1, 0, 0));
    ASSERT_TRUE(Drained());
    const LiveCompetitor started = Stored(id, muller.Bib);
    ASSERT_EQ(started.Bib, "1");
    EXPECT_EQ(started.Texts.value("m"), muller.Name);
    EXPECT_EQ(started.Texts.value("r1"), "On Course");

    // The finish 52.34 s later: run 1 and the total as the screen computed
    // them, the competitor's other data as the start sent it.
    Write(QStringLiteral(" 0001 C1  10:00:52.3400 00"));
    ASSERT_EQ(muller.Time[1].Status, 1);
    ASSERT_EQ(muller.Time[1].MicroFinish - muller.Time[1].MicroStart, 52340000);
    ASSERT_TRUE(Drained());
    const LiveCompetitor finished = Stored(id, muller.Bib);
    EXPECT_EQ(finished.Texts.value("r1"), "52.34");
    EXPECT_EQ(finished.Texts.value("r1"), RunResult(muller, 1));
    EXPECT_EQ(finished.Texts.value("r3"), Result(muller, 9999));
    EXPECT_EQ(finished.Texts.value("m"), started.Texts.value("m"));
    EXPECT_EQ(finished.Texts.value("r2"), started.Texts.value("r2"));
    EXPECT_EQ(store->Competitors(id).size(), 1);

    const QString page = Page(id);
    EXPECT_TRUE(page.contains(QStringLiteral("<tr><td>1</td><td>1</td><td>") + muller.Name + QStringLiteral("</td>")))
        << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<td>52.34</td>"))) << page.toStdString();
}

}  // namespace
