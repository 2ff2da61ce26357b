// The program's sender and its TCP transport against the real live-data
// server when things go wrong: a server that stalls (SIGSTOP) past the wait
// for the acknowledgement or only for part of it, a three-run activation
// left unconfirmed, and a wrong password, with the password looked for in
// everything the two sides write.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <thread>

#include "core/ErrorLog.h"
#include "exchange/FISLiveMessages.h"
#include "exchange/FISLiveProtocol.h"
#include "exchange/FISLiveQueue.h"
#include "exchange/FISLiveTransport.h"
#include "platform/SettingsStore.h"
#include "services/fislive/FisLiveJournal.h"
#include "services/fislive/FisLiveRaces.h"
#include "tests/support/FISLiveTicks.h"
#include "tests/support/FisLiveServerProcess.h"
#include "tests/support/TempConfigHome.h"

namespace {

const QString Codex = QStringLiteral("5012");
// The & matters: it makes the XML-escaped form differ from the plain one, so the last test has two
// spellings to search for.
const QString Password = QStringLiteral("Pw-Quartz&7");
constexpr int TestIterations = 1000;
// The wait for an acknowledgement, shortened.
constexpr int WaitMs = 2400;

// Bodies differ only in the bib, as the timestamp is fixed. Their lines end in a lone carriage
// return, which lets a test split the skipped file at CR LF without cutting a body apart.
QString EventBody(int bib)
{
    return QStringLiteral(
               "<raceevent timestamp=\"2026-01-15T09:30:05.123Z\">\r<start bib=\"%1\"/>\r"
               "</raceevent>\r")
        .arg(bib);
}

// Sets up a server process, the TCP transport and the sender for each test, with the test's own
// thread standing in for the timer. Tests change state_ or pause the server, then tick the sender
// until something happens. The queue and the wait times are shared by the whole process, so
// TearDown puts them back.
class FisLiveSenderFaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid() && config_.isValid());
        QFile races(races_);
        ASSERT_TRUE(races.open(QIODevice::WriteOnly));
        // The server is given this file's path, so the race with its password has to be written
        // before Start().
        races.write(FisLiveRaceLine(MakeFisLiveRace(Codex, Password, TestIterations)));
        races.close();
        saved_ = TheFISLiveTimes();
        // Only the last value, the wait for the acknowledgement, matters to the timing in the
        // tests; saved_ holds the old set for TearDown.
        TheFISLiveTimes() = FISLiveTimes{2000, 20, 2000, WaitMs};
        InitFISLiveQueue();
        ResetErrorLog();
        SetErrorLoggingOn(true);
        ASSERT_TRUE(server_.Start());
        ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, FISLiveServerSetting, QStringLiteral("127.0.0.1")));
        // The port is asked of the running server, so this setting can be written only after
        // Start().
        ASSERT_TRUE(
            SettingsWriteString(ProgramSettingsKey, FISLiveMenPortSetting, QString::number(server_.MenPort())));

        state_.Sending = true;
        state_.FisCode = Codex;
        state_.FisRaceCode = Codex;
        state_.CurrentSex = 1;
        state_.RaceFile = dir_.filePath(QStringLiteral("Cup.Tindrel"));
        state_.RaceDate = 46037;
        state_.Password = Password;
        state_.DataFolder = dir_.path();
        // Returns the current state_ at each call, so a test can change the password or the race
        // type midway and the sender sees it.
        sender_.State = [this] { return state_; };
        // Both retry delays are short, so that a retry made by mistake would fall within the time
        // the tests watch.
        sender_.RetryMs = 100;
        sender_.LongRetryMs = 300;
        sender_.Transport = &transport_;
        sender_.ShowQueueSize = [this](const QString& text, const QString&) { label_ = text; };
    }
    void TearDown() override
    {
        // The transport lets go of its connection before the server is stopped and before the
        // shared queue and times are reset.
        transport_.Free();
        server_.Stop();
        InitFISLiveQueue();
        TheFISLiveTimes() = saved_;
        ResetErrorLog();
    }

    // Ticks as the timer does until done (true) or ms have passed (false).
    bool TickUntil(const std::function<bool()>& done, int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            // Ticks before it looks, so done() sees the effect of the latest tick. The time limit
            // is checked only between rounds.
            sender_.TimerTick();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // The leading :: is needed, because this member hides the free function of the same name and
    // would otherwise be looked up instead.
    bool TickUntilSent(int ms = 5000) { return ::TickUntilSent(sender_, transport_, ms); }

    // The memo without its "hh:nn:ss " prefix.
    QStringList Memo() const
    {
        QStringList out;
        for (const QString& line : sender_.MemoLines())
            out << line.mid(9);
        return out;
    }
    QByteArray DataFile(const QString& name) const
    {
        QFile file(dir_.filePath(name));
        // A missing file reads as empty, so an isEmpty() check also passes when the file was never
        // created.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Reads the file anew at each call, so a test can poll it while the server is still writing.
    QList<FisLiveJournalEntry> Journal() const { return ReadFisLiveJournal(journal_); }
    // Counts entries and does not stop at the first, so a message journaled twice gives 2 and
    // fails a check for 1.
    int Journaled(int64_t sequence) const
    {
        int n = 0;
        for (const FisLiveJournalEntry& e : Journal())
            n += e.Sequence == sequence ? 1 : 0;
        return n;
    }

    QTemporaryDir dir_;
    TempConfigHome config_;
    // Members are initialized in the order they are declared: the two paths need dir_, and server_
    // needs both paths. transport_ stands before sender_, so it is destroyed after the sender that
    // points to it.
    QString races_ = dir_.filePath(QStringLiteral("races.txt"));
    QString journal_ = dir_.filePath(QStringLiteral("journal.xml"));
    FisLiveServerProcess server_{QStringLiteral(TINDREL_FISLIVE_SERVER), races_, journal_};
    FISLiveTimes saved_;
    FISLiveRaceState state_;
    FISLiveTcpTransport transport_;
    FISLiveSender sender_;
    QString label_;
};

TEST_F(FisLiveSenderFaultsTest, AMessageStalledPastTheWaitIsSkippedAndNeverSentAgain)
{
    // A stopped process still has its listening socket, and the system completes connections and
    // buffers data for it. The sender can therefore connect and write, and only the reply fails to
    // come.
    ASSERT_TRUE(server_.Pause());
    sender_.AddToQueue(EventBody(1));
    sender_.AddToQueue(EventBody(2));
    // Returns right after the tick that skips #1, so the server can be woken before #2 has used up
    // its own wait.
    ASSERT_TRUE(TickUntil([this] { return sender_.SkippedCount() == 1; }, 3 * WaitMs));
    ASSERT_EQ(FISLiveQueueCount(), 1);
    // The queue counts from 1. What is now in front is the second message, still with its own
    // number.
    EXPECT_EQ(FISLiveQueue()[1].FLSequence, 2);
    ASSERT_TRUE(server_.Continue());
    ASSERT_TRUE(TickUntilSent());

    // The skipped file's three lines: what was skipped and why, the race,
    // and the body as it was.
    const QStringList skipped = QString::fromUtf8(DataFile(FISLiveSkippedFileName)).split(QStringLiteral("\r\n"));
    // Three lines that each end in CR LF split into four pieces, the last one empty.
    ASSERT_EQ(skipped.size(), 4) << skipped.join(QLatin1Char('|')).toStdString();
    // The 15 seconds are fixed wording in the message; the wait in this test is 2.4 seconds.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d SKIPPED #1 codex 5012: "
                                                  "No matching FIS acknowledgement within 15 seconds "
                                                  "\\[stage=await reply; [^\\]]*; expected=1\\]$"))
                    .match(skipped[0])
                    .hasMatch())
        << skipped[0].toStdString();
    EXPECT_EQ(skipped[1], QStringLiteral("Race context: ") + sender_.Context());
    EXPECT_EQ(skipped[2], EventBody(1));
    EXPECT_EQ(skipped[3], QString());
    EXPECT_EQ(label_, QStringLiteral("Awaiting reply: 0 - Skipped this session: 1"));

    // The server got the stalled message once (it read it when it went on)
    // and the sender never wrote it again; the next one went and was
    // acknowledged.
    EXPECT_EQ(Memo().filter(QStringLiteral("Sending #1 for codex")).size(), 1);
    EXPECT_EQ(Memo().filter(QStringLiteral("Reply received for #2")).size(), 1);
    // Polled, because the server reads #1 from the abandoned connection in its own time, possibly
    // after it has answered #2.
    ASSERT_TRUE(TickUntil([this] { return Journaled(1) == 1; }, 2000));
    // Needs no polling: #2 was acknowledged, and the tests count on an acknowledged message being
    // in the journal already.
    EXPECT_EQ(Journaled(2), 1);
    EXPECT_EQ(Journal().size(), 2);
    // The server is stopped before its output is searched, so that the output is complete. An exit
    // code of 0 shows it ended normally.
    EXPECT_EQ(server_.Stop(), 0);
    EXPECT_TRUE(server_.Out().contains("M 5012 1 journaled")) << server_.Out().constData();
    EXPECT_FALSE(server_.Out().contains("repeated")) << server_.Out().constData();
    EXPECT_EQ(sender_.SkippedCount(), 1);
}

TEST_F(FisLiveSenderFaultsTest, AnAcknowledgementLateInTheWaitIsAccepted)
{
    ASSERT_TRUE(server_.Pause());
    sender_.AddToQueue(EventBody(1));
    // One tick is enough to start the job. The transport then works by itself, as no tick is made
    // during the sleep below.
    sender_.TimerTick();
    ASSERT_TRUE(transport_.Busy());
    // The job connects and writes at once; the server answers at about two
    // thirds of the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(WaitMs * 2 / 3));
    ASSERT_TRUE(server_.Continue());
    ASSERT_TRUE(TickUntilSent());
    EXPECT_EQ(sender_.SkippedCount(), 0);
    EXPECT_TRUE(Memo().contains(QStringLiteral("Reply received for #1")));
    EXPECT_TRUE(DataFile(FISLiveSkippedFileName).isEmpty());
    EXPECT_EQ(Journaled(1), 1);
}

TEST_F(FisLiveSenderFaultsTest, AnUnconfirmedThreeRunActivationPausesTheRaceUntilItsRetry)
{
    // With this set, an activation that gets no answer holds the queue, whereas an ordinary
    // message would be skipped.
    state_.ThreeRunSlalom = true;
    const QString activation = FISLiveActivateRunBody(2);
    ASSERT_TRUE(activation.contains(QStringLiteral("<activerun no=\"2\"/>")));
    ASSERT_TRUE(server_.Pause());
    sender_.AddToQueue(activation);
    sender_.AddToQueue(EventBody(4));
    ASSERT_TRUE(TickUntil([this] { return sender_.QueuePaused(); }, 3 * WaitMs));
    // Copied before the retry, while the entry is still in the queue, so that its timestamp can be
    // compared with the journal later.
    const QString wire = FISLiveQueue()[1].WireMessage;
    ASSERT_FALSE(wire.isEmpty());
    ASSERT_TRUE(server_.Continue());
    // Paused: nothing more goes for this race, however long it waits.
    EXPECT_FALSE(TickUntil([this] { return !sender_.QueuePaused() || transport_.Busy(); }, 600));
    // Both messages are still queued: the activation was not dropped, and the event behind it did
    // not overtake it.
    EXPECT_EQ(FISLiveQueueCount(), 2);
    EXPECT_EQ(Memo().filter(QStringLiteral("Sending #")).size(), 1);
    EXPECT_EQ(sender_.SkippedCount(), 0);
    EXPECT_TRUE(DataFile(FISLiveSkippedFileName).isEmpty());

    // The retry sends the identical envelope; the server, which read the
    // first from the closed connection, acknowledges it without journaling
    // it again, and the race goes on.
    sender_.RetryPaused([](const QString&) { return true; });
    ASSERT_TRUE(TickUntilSent());
    EXPECT_EQ(FISLiveQueueCount(), 0);
    EXPECT_TRUE(Memo().contains(QStringLiteral("Reply received for #1")));
    EXPECT_TRUE(Memo().contains(QStringLiteral("Reply received for #2")));
    const QList<FisLiveJournalEntry> journal = Journal();
    // Three messages reached the server but only two are journaled, as the repeated activation
    // adds no entry.
    ASSERT_EQ(journal.size(), 2);
    EXPECT_EQ(journal[0].Sequence, 1);
    EXPECT_EQ(journal[0].Body, activation);
    // The journal carries the timestamp of the envelope taken from the queue before the retry, so
    // the entry belongs to that first envelope.
    EXPECT_EQ(journal[0].Timestamp,
              QRegularExpression(QStringLiteral("<livetiming [^>]*timestamp=\"([^\"]+)\"")).match(wire).captured(1));
    EXPECT_EQ(journal[1].Sequence, 2);
    EXPECT_EQ(server_.Stop(), 0);
    EXPECT_TRUE(server_.Out().contains("M 5012 1 repeated")) << server_.Out().constData();
}

TEST_F(FisLiveSenderFaultsTest, AWrongPasswordIsRejectedAndNoPasswordIsWrittenAnywhere)
{
    // Turns on the log file that is searched below.
    state_.LogTransmissions = true;
    // One message accepted (so the journal and the log have something), then
    // one under a wrong password.
    sender_.AddToQueue(EventBody(1));
    ASSERT_TRUE(TickUntilSent());
    // Has several characters that XML must escape, so its plain and escaped forms differ too.
    const QString wrong = QStringLiteral("Wr&ng<pw>\"1");
    state_.Password = wrong;
    sender_.AddToQueue(EventBody(2));
    // A rejected message leaves the queue as well, so this returns true for a skip just as for an
    // acknowledgement.
    ASSERT_TRUE(TickUntilSent());
    EXPECT_EQ(sender_.SkippedCount(), 1);
    const QStringList rejected = Memo().filter(QStringLiteral("SKIPPED #2 codex 5012: "));
    ASSERT_EQ(rejected.size(), 1);
    EXPECT_TRUE(rejected[0].contains(QStringLiteral("wrong password"))) << rejected[0].toStdString();
    EXPECT_TRUE(QString::fromUtf8(DataFile(FISLiveSkippedFileName)).contains(QStringLiteral("wrong password")));
    // Only the first message is journaled; a rejected one must leave no entry.
    ASSERT_EQ(Journal().size(), 1);
    EXPECT_EQ(Journal()[0].Sequence, 1);

    // Stopped first, so that the output, the error text and the journal are final when they are
    // read below.
    EXPECT_EQ(server_.Stop(), 0);

    const QByteArray logFile = DataFile(QStringLiteral("FIS Live Log ") + Codex + QStringLiteral(".txt"));
    // Shows that the log covers the message under the wrong password, without which searching it
    // would prove little.
    EXPECT_TRUE(logFile.contains("Sending #2 for codex 5012")) << logFile.constData();
    QFile journalFile(journal_);
    ASSERT_TRUE(journalFile.open(QIODevice::ReadOnly));
    const struct {
        const char* name;
        QByteArray text;
        bool written;  // something must be there to search
    } places[] = {
        {"memo", sender_.MemoLines().join(QLatin1Char('\n')).toUtf8(), true},
        {"transmission log", logFile, true},
        {"skipped file", DataFile(FISLiveSkippedFileName), true},
        {"error log", ErrorLogText().toUtf8(), false},
        {"server output", server_.Out(), true},
        {"server error", server_.Err(), false},
        {"journal", journalFile.readAll(), true},
    };
    for (const auto& place : places) {
        // An empty text would pass the search below without proving anything. The two error texts
        // may be empty, because nothing has to go wrong on either side.
        EXPECT_TRUE(!place.written || !place.text.isEmpty()) << place.name;
        for (const QString& secret : {Password, wrong})
            for (const QString& form : {secret, FISXmlEscape(secret)})
                EXPECT_FALSE(place.text.contains(form.toUtf8())) << place.name << ": " << place.text.constData();
    }
}

}  // namespace
