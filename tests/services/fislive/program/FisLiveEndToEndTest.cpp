// A FIS slalom timed with FIS Live on, from the main window to the project's
// live-data server: the race registered on the server with add-race, the
// program pointed at it by its settings, "Send data to FIS Live" ticked, the
// first run set up, and a competitor's start, intermediate and finish written
// by an ALGE timer on a pseudo-terminal to the single-course screen. The
// server's journal then holds every message once, in the order sent.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "core/RunRecords.h"
#include "exchange/FISLiveMessages.h"
#include "exchange/FISLiveProtocol.h"
#include "exchange/FISLiveQueue.h"
#include "exchange/FISLiveSender.h"
#include "exchange/FISLiveTransport.h"
#include "exchange/windows/FISLiveSetRunForm.h"
#include "platform/SettingsStore.h"
#include "services/fislive/FisLiveJournal.h"
#include "tests/app/AlgeTimerScreenFixture.h"
#include "tests/support/FisLiveServerProcess.h"
#include "tests/support/FisSlalomFixture.h"
#include "tests/support/TempConfigHome.h"
#include "tests/support/WhileModal.h"

namespace {

const QString Password = QStringLiteral("Pw-Quartz&7");

// The two-run FIS slalom's set-up, reached from outside its fixture.
struct FisSlalomRace : FisSlalomTest {
    using FisSlalomTest::FisSlalom;
};

// Each timestamp attribute as "*": the ones stamped "now" are not known in
// advance.
QString Masked(QString body)
{
    static const QRegularExpression stamp(QStringLiteral("timestamp=\"[^\"]*\""));
    return body.replace(stamp, QStringLiteral("timestamp=\"*\""));
}

class FisLiveEndToEndTest : public AlgeTimerScreenTest {
protected:
    // Input 3 (channel c2) is intermediate 1.
    void MapTimer(TimerMappingType& mapping) override { mapping[1][3] = 3; }

    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        AlgeTimerScreenTest::SetUp();
        saved = TheFISLiveTimes();
        TheFISLiveTimes() = FISLiveTimes{2000, 20, 2000, 3000};
        InitFISLiveQueue();

        // The race: the FIS slalom with its run 1 still to be timed.
        FisSlalomRace::FisSlalom();
        for (int i = 1; i <= Half().NumberComps; ++i)
            for (int r = 1; r <= 2; ++r)
                ClearRun(Half().Comps[i].Time[r]);
        H().NumIntervals = 1;
        Half().NonComp.FISLiveData.FISLivePassword = Password;
        Half().NonComp.FISLiveData.FISLiveWhoRegistered = 0;
        codex = H().FisRaceCode;

        // The server, with the race registered as an organiser does it.
        races = dir.filePath(QStringLiteral("fislive-races.txt"));
        journal = dir.filePath(QStringLiteral("fislive-journal.xml"));
        QProcess add;
        add.start(QStringLiteral(TINDREL_FISLIVE_SERVER),
                  {QStringLiteral("add-race"), codex, QStringLiteral("--races"), races});
        add.write(Password.toUtf8() + '\n');
        add.closeWriteChannel();
        ASSERT_TRUE(add.waitForFinished(30000));
        ASSERT_EQ(add.exitCode(), 0) << add.readAllStandardError().constData();
        server = std::make_unique<FisLiveServerProcess>(QStringLiteral(TINDREL_FISLIVE_SERVER), races, journal);
        ASSERT_TRUE(server->Start());
        ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, FISLiveServerSetting, QStringLiteral("127.0.0.1")));
        ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, FISLiveMenPortSetting, QString::number(server->MenPort())));
    }
    void TearDown() override
    {
        AlgeTimerScreenTest::TearDown();
        if (server) {
            EXPECT_EQ(server->Stop(), 0);
        }
        InitFISLiveQueue();
        TheFISLiveTimes() = saved;
    }

    QAction* MenuItem(const char* name) const
    {
        return form->FISLiveSendMenu->findChild<QAction*>(QLatin1String(name));
    }
    // "Set for 1st Run": its question answered yes, the set-up window queues
    // the race information with the schedule, the start list and the
    // activation, and waits for the server's replies.
    void SetUpFirstRun()
    {
        TFISLiveSetRunForm setRun;
        prompt.QueueAnswer(true);
        QString finished;
        EXPECT_TRUE(WhileModal<TFISLiveSetRunForm>([this] { form->FISLiveSetRun1Button->click(); },
                                                   [&](TFISLiveSetRunForm& w) {
                                                       EXPECT_EQ(FISLiveQueueCount(), 4);
                                                       WaitFor([&w] { return w.FinishedLabel->isVisible(); }, 4500);
                                                       finished = w.FinishedLabel->text();
                                                       w.accept();
                                                   }));
        EXPECT_EQ(finished, "FIS replies received - verify the FIS display");
    }
    // The FIS Live tab as it stands, for the documentation, when
    // TINDREL_SCREENSHOT_DIR names a folder (under Xvfb).
    void ShootTab()
    {
        const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        form->resize(1024, 700);
        form->setAttribute(Qt::WA_DontShowOnScreen);
        form->ensurePolished();
        form->PageControl1->setCurrentWidget(form->TabSheetFISLive);
        QTest::qWait(100);
        form->grab();
        QTest::qWait(50);
        EXPECT_TRUE(form->grab().save(QDir(folder).filePath(QStringLiteral("fis-live-tab.png"))));
    }
    QList<FisLiveJournalEntry> Journal() const { return ReadFisLiveJournal(journal); }

    TempConfigHome config;
    FISLiveTimes saved;
    QString codex;
    QString races;
    QString journal;
    std::unique_ptr<FisLiveServerProcess> server;
};

TEST_F(FisLiveEndToEndTest, ATimedRunReachesTheServerOnceEachInOrder)
{
    // The header as the window shows the race, then FIS Live switched on.
    form->HeaderToScreen(Half().NonComp);
    ASSERT_EQ(qobject_cast<QLineEdit*>(form->HeaderControl(QStringLiteral("FISCodeEdit")))->text(), codex);
    form->FISLiveCheckBox->click();
    ASSERT_TRUE(form->FISLive().Active());
    // The timer's one step per tick, quicker than the program's 500 ms.
    form->FISLiveTimer->setInterval(50);
    form->AddFISLiveThreeRunItems();
    SetUpFirstRun();
    ASSERT_EQ(FISLiveQueueCount(), 0);

    OpenFirstRun();
    TypeAtStart(QStringLiteral("1"));
    ASSERT_EQ(screen->Session.StartBibKeep, "1");
    Write(Line(1, 0, 0));   // start
    Write(Line(1, 2, 30));  // intermediate 1
    Write(Line(1, 1, 52));  // finish
    const TimeType& run = Half().Comps[SlotOf(1)].Time[1];
    ASSERT_EQ(run.Status, 1);
    EXPECT_EQ(run.MicroFinish - run.MicroStart, 52LL * 1000000);
    ASSERT_TRUE(WaitFor([this] { return Journal().size() >= 9 && FISLiveQueueCount() == 0; }, 10000))
        << Journal().size() << " " << FISLiveQueueCount();
    EXPECT_TRUE(WaitFor([this] { return form->FISLiveQueueSizeLabel->text() == "Awaiting reply: 0"; }, 2000))
        << form->FISLiveQueueSizeLabel->text().toStdString();

    // Every message once, in the order queued: the run's set-up, then the
    // competitor put at the start (next to start), started, the next one at
    // the start, the intermediate and the finish. The events carry the times
    // of day of their impulses; the rest are stamped when queued.
    const SexType& half = Half();
    const QString next = QStringLiteral("<raceevent timestamp=\"*\"><nextstart bib=\"%1\"/></raceevent>\r");
    const QStringList expected = {
        Masked(FISLiveRaceInformationBody(half, 1, 1)),
        Masked(FISLiveScheduleBody(half, 1)),
        Masked(FISLiveStartListBody(half, 1)),
        Masked(FISLiveActivateRunBody(1)),
        next.arg(1),
        QStringLiteral("<raceevent timestamp=\"*\"><start bib=\"1\"/></raceevent>\r"),
        next.arg(2),
        QStringLiteral("<raceevent timestamp=\"*\"><inter bib=\"1\" i=\"1\">\r<time>30.00</time>\r"
                       "<diff>0.00</diff>\r<rank>1</rank>\r</inter>\r</raceevent>\r"),
        QStringLiteral("<raceevent timestamp=\"*\"><finish bib=\"1\">\r<time>52.00</time>\r"
                       "<diff>0.00</diff>\r<rank>1</rank>\r</finish>\r</raceevent>\r"),
    };
    const QList<FisLiveJournalEntry> entries = Journal();
    QStringList got;
    for (const FisLiveJournalEntry& e : entries) {
        EXPECT_EQ(e.Codex, codex);
        EXPECT_EQ(e.Half, QLatin1Char('M'));
        EXPECT_EQ(e.Sequence, got.size() + 1);
        got << Masked(e.Body);
    }
    // Each written once by the program.
    EXPECT_EQ(form->FISLiveMemo->toPlainText().count(QStringLiteral(" Sending #")), 9);
    ASSERT_EQ(got.size(), expected.size()) << got.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].toStdString(), expected[i].toStdString()) << i;
    const auto stamped = [&](int i, int seconds) {
        return entries[i].Body.contains(QStringLiteral("timestamp=\"") +
                                        FISTimestampAt(H().RaceDate, TenOClock + seconds * 1000000LL) + u'"');
    };
    EXPECT_TRUE(stamped(5, 0));
    EXPECT_TRUE(stamped(7, 30));
    EXPECT_TRUE(stamped(8, 52));

    // The start list names every competitor, in the list's order, with the
    // start number as the order.
    ASSERT_GE(got.size(), 3);
    for (int i = 1; i <= half.NumberComps; ++i)
        EXPECT_TRUE(got[2].contains(QStringLiteral("<racer order=\"%1\">\r<bib>%1</bib>\r").arg(half.Comps[i].Bib)))
            << i;
    EXPECT_EQ(got[2].count(QStringLiteral("<racer ")), 8);
    ShootTab();
}

}  // namespace
