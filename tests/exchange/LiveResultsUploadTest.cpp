/*
 * Drives the upload of live results by hand, with recorders in place of the network, the random
 * numbers and the window. A test queues an entry and calls RTTimerTimer; the upload turns the
 * entry into a request and passes it to StartRequest, which stores it together with its callback.
 * Answer then plays the service's reply, and only a confirming one moves the queue on to the next
 * entry. With an empty queue, ticks lead to an acknowledgement request at intervals. A request has
 * to be answered before the next tick can start another.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "exchange/LiveResultsUpload.h"
#include "scoring/LiveResultQueue.h"
#include "tests/support/FisSlalomFixture.h"

namespace {

const QString Key = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString RaceFile = QStringLiteral("/races/Harrow Cup.Tindrel");

// One call of StartRequest as the upload made it. The callback is kept so that Answer can run it
// later, as a slow reply would.
struct StartedRequest {
    QString Url;
    QString Data;
    QString Key;
    TQVReply Callback;
};

// Connects the upload's hooks to this fixture's fields and registers the current half of the race
// with an id and a key. The tests then compare the exact text of requests, labels and status.
class LiveResultsUploadTest : public FisSlalomTest {
protected:
    void SetUp() override
    {
        FisSlalomTest::SetUp();
        SetErrorLoggingOn(true);
        FisSlalom();
        Defaults().CurrentRace = RaceFile;
        RTDataType& rt = Half().NonComp.RTData;
        rt.RTRaceID = 17;
        rt.RTRaceKey = Key;
        upload.State = [this] { return state; };
        upload.StartRequest = [this](const QString& url, const QString& data, const QString& key, TQVReply callback) {
            started.push_back({url, data, key, std::move(callback)});
            // Set here and cleared in Answer, so the upload sees a pending request just as long as
            // the test leaves it unanswered.
            pending = true;
        };
        upload.RequestPending = [this] { return pending; };
        upload.Random = [this](int32_t, int32_t) {
            // Without prepared draws the number is 21 each time, which is why "42*", twice that
            // number and a star, confirms a request throughout these tests.
            const int32_t n = draws.empty() ? 21 : draws.front();
            if (!draws.empty())
                draws.pop_front();
            return n;
        };
        upload.ShowStatus = [this](const QString& text) { status = text; };
        upload.ShowQueueLabel = [this](const QString& text) { labels << text; };
        upload.ShowQueuePanel = [this](const QString& text) { panels << text; };
        upload.AddDiagnostics = [this](const QString& line) { diagnostics << line; };
        upload.ShowRequest = [this](const QString& text) { shown << text; };
        upload.AddTrace = [this](const QString& line) { trace << line; };
        state.VersionNumber = QStringLiteral("27.01");
        state.RevisionNumber = QStringLiteral("3");
    }

    static void Queue(QChar task, int who, const QString& toSend = QString())
    {
        QueueLiveResult(task, who, toSend, QString(), QString());
    }
    // The worker's reply to the last request started.
    void Answer(const QString& reply, const QString& error = QString())
    {
        ASSERT_FALSE(started.empty());
        // Cleared before the callback runs, so the upload already finds no request pending while
        // it deals with the reply.
        pending = false;
        started.back().Callback(reply, error);
    }
    // One tick and the data of the entry upload it started ("" when none).
    QString TickData()
    {
        // Comparing the count tells a new request from an older one that is still last in the
        // list.
        const size_t before = started.size();
        upload.RTTimerTimer();
        if (started.size() == before)
            return QString();
        return started.back().Data;
    }
    // The data of an entry queued alone, confirmed afterwards.
    QString SentAlone(QChar task, int who, const QString& toSend = QString())
    {
        Queue(task, who, toSend);
        const QString data = TickData();
        // Confirming removes the entry from the queue, so a following call starts with its own
        // entry. This counts on the draw being 21.
        Answer(QStringLiteral("42*"));
        return data;
    }

    LiveResultsUpload upload;
    LiveResultsUploadState state;
    std::vector<StartedRequest> started;
    bool pending = false;
    std::deque<int32_t> draws;
    QString status;
    QStringList labels, panels, diagnostics, shown, trace;
};

// The part shared by the entry requests: version and revision, race id and drawn number. It ends
// at T=, and a test appends the task letter.
const QString Head = QStringLiteral("?sw=T27.01.3&R=17&X=21&T=");

TEST_F(LiveResultsUploadTest, RequestsOfCompetitorChanges)
{
    // Müller: 50.00 and 50.00.
    const QString personal =
        QStringLiteral("&b=1&m=M{252}ller,+Hans&t=USA&c=Harrow+SC&s=&un=E100&fn=100001&up=2000&fp=1000");
    // "A" with a run number sends the personal fields too and marks that run as On Course,
    // although its time is already there; the other run's result goes first. "R" sends only that
    // run's result. Both end with the total, 50.00 + 50.00 = 1:40.00, its colon escaped as {58}.
    EXPECT_EQ(SentAlone(u'C', 1, QStringLiteral("A1")),
              Head + "C" + personal + "&r2=50.00&i2=50000&r1=On+Course&i1=2147483500&r3=1{58}40.00");
    EXPECT_EQ(SentAlone(u'C', 1, QStringLiteral("A2")),
              Head + "C" + personal + "&r1=50.00&i1=50000&r2=On+Course&i2=2147483500&r3=1{58}40.00");
    EXPECT_EQ(SentAlone(u'C', 1, QStringLiteral("R1")), Head + "C&b=1&r1=50.00&i1=50000&r3=1{58}40.00");
    // Doyle: DNF in run 1, no run 2; Evans: DSQ at gate 12 in run 2.
    EXPECT_EQ(SentAlone(u'C', 6, QStringLiteral("R1")), Head + "C&b=6&r1=DNF&i1=2147483617&r3=");
    EXPECT_EQ(SentAlone(u'C', 7, QStringLiteral("R2")), Head + "C&b=7&r2=DQg12&i2=2147483627&r3=");
    EXPECT_EQ(SentAlone(u'C', 8, QStringLiteral("R2")), Head + "C&b=8&r2=DNS&i2=2147483607&r3=");

    // A typed bib cannot add parameters of its own.
    Comp(1).Bib = QStringLiteral("1&R=9");
    EXPECT_EQ(SentAlone(u'C', 1, QStringLiteral("R1")), Head + "C&b=1andR=9&r1=50.00&i1=50000&r3=1{58}40.00");

    // A slot above the competitors: the header only.
    QueueLiveResult(u'C', 7, QStringLiteral("R1"), QString(), QString());
    // The entry was queued while slot 7 still held a competitor. It is sent and confirmed all the
    // same, so it cannot block the entries behind it.
    Half().NumberComps = 5;
    EXPECT_EQ(TickData(), Head + "C");
    Answer(QStringLiteral("42*"));
    EXPECT_TRUE(LiveResultQueueEmpty());
}

TEST_F(LiveResultsUploadTest, IntermediatesAndSpeedsOfARun)
{
    HeaderDataType& h = H();
    h.NumIntervals = 2;
    h.STData.STNumSTs = 1;
    h.STData.STLength[1] = 2000;  // 20 m
    h.STData.STDistanceUnits = 1;
    h.STData.STSpeedUnits = 1;
    TimeType& run1 = Comp(1).Time[1];
    // 20,000,000 microseconds after the start give 20.00 as text and 2000 in hundredths, unlike
    // the run results, whose number is in milliseconds.
    run1.MicroInterval[1] = run1.MicroStart + 20000000;
    run1.MicroStartOfSpeed[1] = run1.MicroStart + 30000000;
    // 20 m in 0.8 s is 25 m/s, times 3.6 is the 90.00 km/h expected below.
    run1.MicroEndOfSpeed[1] = run1.MicroStart + 30800000;  // 25 m/s
    EXPECT_EQ(SentAlone(u'C', 1, QStringLiteral("I1")), Head + "C&b=1&int11=20.00&inti11=2000&sp11=90.00%20km/h");
    // Run 2 has none: nothing but the bib.
    EXPECT_EQ(SentAlone(u'C', 1, QStringLiteral("I2")), Head + "C&b=1");
}

TEST_F(LiveResultsUploadTest, ThreeRunSlalomAndMasters)
{
    H().NumRuns = 3;
    SetRunMs(Comp(1), 3, 51000);
    // r3 is taken by the total, so the third run travels as run3 and run3i. It is shown as On
    // Course, yet its 51.00 is already in the total: 50000 + 50000 + 51000 = 151000, or 2:31.00.
    EXPECT_EQ(SentAlone(u'C', 1, QStringLiteral("A3")),
              Head + "C&b=1&m=M{252}ller,+Hans&t=USA&c=Harrow+SC&s=&un=E100&fn=100001&up=2000&fp=1000"
                     "&r1=50.00&i1=50000&r2=50.00&i2=50000&run3=On+Course&run3i=2147483500&totalms=151000"
                     "&r3=2{58}31.00");
    EXPECT_EQ(SentAlone(u'C', 1, QStringLiteral("R2")),
              Head + "C&b=1&r2=50.00&i2=50000&run3=51.00&run3i=51000&totalms=151000&r3=2{58}31.00");

    H().NumRuns = 2;
    H().Masters = true;
    Comp(2).MastersSex = u'F';
    // The blanks are trimmed and the sex goes in front, giving s=F45. In a masters race the two
    // points fields, up and fp, are left out.
    Comp(2).CompClass = QStringLiteral(" 45 ");
    EXPECT_EQ(SentAlone(u'C', 2, QStringLiteral("A")),
              Head + QString::fromUtf8("C&b=2&m=Smith,+{201}mile&t=USA&c=&s=F45&un=E200&fn=100002"
                                       "&r1=50.00&i1=50000&r2=50.50&i2=50500&r3=1{58}40.50"));
}

TEST_F(LiveResultsUploadTest, MessagesReportsAndOptions)
{
    // For a message the number queued is its duration in minutes, not a competitor. The text is
    // trimmed and then escaped like other values.
    EXPECT_EQ(SentAlone(u'M', 15, QStringLiteral(" Course hold, 5% & more ")),
              Head + "M&min=15&mess=Course+hold,+5{37}+and+more");
    EXPECT_EQ(SentAlone(u'X', 0, RTHideTimesExtra(2)), Head + "X&STExtra=|hHT=2");
    // White space after the last ^^^ is cut off, while the mark itself stays.
    QueueLiveResult(u'R', 9, QString(), QStringLiteral("Run 1 Results"), QStringLiteral("a b^^^  \r\n"));
    EXPECT_EQ(TickData(), Head + "R&w=9&h=Run+1+Results&l=a+b^^^");
    Answer(QStringLiteral("42*"));
    EXPECT_EQ(SentAlone(u'D', 0), Head + "D");
}

TEST_F(LiveResultsUploadTest, OnlyTwiceTheNumberBeforeAStarConfirms)
{
    // The cases cover a missing star, a wrong number, text before the number, an empty reply, and
    // an error that overrides a matching reply. The two with an error come last, since the wait
    // count is checked after the loop.
    const struct {
        QString reply;
        QString error;
    } unconfirmed[] = {
        {"42", ""}, {"43*", ""}, {"Error 42*", ""}, {"", ""}, {"42*", "Race changed"}, {"", "timeout"},
    };
    Queue(u'C', 1, QStringLiteral("R1"));
    Queue(u'C', 2, QStringLiteral("R1"));
    for (const auto& c : unconfirmed) {
        const QString data = TickData();
        // The same bib each time: an entry that was not confirmed stays at the front and is sent
        // again, before the second one gets its turn.
        ASSERT_TRUE(data.contains(QStringLiteral("&X=21&T=C&b=1&"))) << c.reply.toStdString();
        Answer(c.reply, c.error);
        EXPECT_EQ(LiveResultQueueOut(), 1) << c.reply.toStdString();
    }
    // Failures set the wait to 160; an unconfirmed good reply does not.
    EXPECT_EQ(upload.RTWaitCount, 160);
    // A wait count of 160 is no delay, as the very next tick sends the entry again.
    EXPECT_TRUE(TickData().contains(QStringLiteral("&b=1&")));
    Answer(QStringLiteral("42*"));
    EXPECT_EQ(LiveResultQueueOut(), 2);
    EXPECT_EQ(upload.RTWaitCount, 0);
    EXPECT_TRUE(TickData().contains(QStringLiteral("&b=2&")));

    // No tick while a request is pending, none for an unregistered half.
    const size_t count = started.size();
    upload.RTTimerTimer();
    // This reply does not confirm, so the entry for bib 2 stays queued. The ticks below thus have
    // something to send, and only the upper-case key or RTDontSend can be what stops them.
    Answer(QStringLiteral("0*"));
    Half().NonComp.RTData.RTRaceKey = Key.toUpper();
    upload.RTTimerTimer();
    Half().NonComp.RTData.RTRaceKey = Key;
    Half().NonComp.RTData.RTDontSend = true;
    upload.RTTimerTimer();
    EXPECT_EQ(started.size(), count);
}

TEST_F(LiveResultsUploadTest, AcknowledgementEvery80TicksCarriesTheRaceParameters)
{
    H().RaceLevel = u'U';
    // Used up by the first acknowledgement, which therefore needs 2468* as its reply; the later
    // ones draw 21 again.
    draws = {1234};
    // 79 ticks with an empty queue start nothing; the eightieth sends the acknowledgement.
    for (int i = 1; i < 80; ++i)
        upload.RTTimerTimer();
    EXPECT_TRUE(started.empty());
    upload.RTTimerTimer();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].Url, QStringLiteral("https://live.quorvane.com/rtack.php"));
    EXPECT_EQ(started[0].Key, Key);
    EXPECT_EQ(started[0].Data, QStringLiteral("?R=17&X=1234&NR=2&F=1000&Ms=200&Sc=Y&Ch=N&MS=0&A=0&Z=0"));
    Answer(QStringLiteral("2468*"));
    EXPECT_EQ(upload.RTExtraHeaderSent, QStringLiteral("&NR=2&F=1000&Ms=200&Sc=Y&Ch=N&MS=0&A=0&Z=0"));

    // Confirmed parameters are not sent again until they change.
    for (int i = 0; i < 80; ++i)
        upload.RTTimerTimer();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].Data, QStringLiteral("?R=17&X=21"));
    Answer(QStringLiteral("42*"));
    // Changes MS from 0 to 150. One changed value is enough for the whole set of parameters to be
    // sent again.
    H().RaceLevel = u'F';
    for (int i = 0; i < 80; ++i)
        upload.RTTimerTimer();
    EXPECT_EQ(started.back().Data, QStringLiteral("?R=17&X=21&NR=2&F=1000&Ms=200&Sc=Y&Ch=N&MS=150&A=0&Z=0"));
    Answer(QStringLiteral("43*"));  // not confirmed: sent again next time
    // Still the set confirmed earlier. Storing the new one on an unconfirmed reply would keep it
    // from being sent again.
    EXPECT_EQ(upload.RTExtraHeaderSent, QStringLiteral("&NR=2&F=1000&Ms=200&Sc=Y&Ch=N&MS=0&A=0&Z=0"));

    // A snowboard race has no race parameters.
    H().Snowboard = true;
    // Cleared so that the missing parameters below can only be due to the snowboard race, not to
    // their having been confirmed already.
    upload.RTExtraHeaderSent.clear();
    for (int i = 0; i < 80; ++i)
        upload.RTTimerTimer();
    EXPECT_EQ(started.back().Data, QStringLiteral("?R=17&X=21"));
}

TEST_F(LiveResultsUploadTest, ConnectionStatusAndQueueTexts)
{
    // Acknowledgements answered but never confirmed.
    for (int i = 1; i <= 160; ++i) {
        upload.RTTimerTimer();
        // Each acknowledgement has to be answered, or the pending request would stop the next one.
        // 1* is a reply but not twice 21, so the connection never counts as confirmed.
        if (pending)
            Answer(QStringLiteral("1*"));
    }
    EXPECT_EQ(status, QStringLiteral("Connection Status : Connected ") + QString(40, u'.'));
    // After 160 ticks the status line still shows 40 dots; this one more tick gives up on the
    // connection.
    upload.RTTimerTimer();
    EXPECT_EQ(status, QStringLiteral("Connection Status : Unable to connect"));
    // One label after 161 ticks: the text is passed on only when it changes. The panel has not
    // been called at all, as there was no queue to report.
    EXPECT_EQ(labels, QStringList{QStringLiteral("no data waiting to be sent")});
    EXPECT_TRUE(panels.isEmpty());

    Queue(u'C', 1, QStringLiteral("A"));
    upload.RTTimerTimer();
    EXPECT_EQ(status, QStringLiteral("Connection Status : Unable to connect"));
    Answer(QStringLiteral("42*"));
    // The confirmation resets the count, but the status line is written by the tick, so the new
    // text needs another one.
    upload.RTTimerTimer();
    EXPECT_EQ(status, QStringLiteral("Connection Status : Connected "));

    Queue(u'C', 1, QStringLiteral("A"));
    Queue(u'C', 2, QStringLiteral("A"));
    upload.RTTimerTimer();
    Answer(QStringLiteral("42*"));
    upload.RTTimerTimer();
    Answer(QStringLiteral("42*"));
    EXPECT_EQ(labels, (QStringList{"no data waiting to be sent", "1 items left to send", "no data waiting to be sent",
                                   "2 items left to send", "1 items left to send", "no data waiting to be sent"}));
    EXPECT_EQ(panels, (QStringList{"QV=1", "", "QV=2", "QV=1", ""}));
}

TEST_F(LiveResultsUploadTest, DiagnosticsShowTheRequestWithoutThePasswordOrKey)
{
    state.DiagnosticsCapture = true;
    state.DiagnosticFieldVisible = true;
    state.TraceMemoVisible = true;
    Queue(u'M', 0, QStringLiteral("p=secret"));
    upload.RTTimerTimer();
    Answer(QStringLiteral("42*"));
    EXPECT_EQ(diagnostics, (QStringList{"QV B 0", "QV E"}));
    // Here "p=secret" is the value of mess and not a parameter of its own, so it is shown as
    // typed. The key is handed to StartRequest separately and is not part of the displayed text.
    EXPECT_EQ(shown, QStringList{"https://live.quorvane.com/rtcomp.php" + Head + "M&min=0&mess=p=secret"});
    EXPECT_EQ(trace, QStringList{"HTTP call via 2025 method - reply of 42*"});
    for (const QString& text : shown + trace)
        EXPECT_FALSE(text.contains(Key));
}

TEST_F(LiveResultsUploadTest, EntriesOfAnotherRaceAreDroppedWithALogLine)
{
    Queue(u'C', 1, QStringLiteral("A"));  // men's
    // The men's entry stays in the queue while the current half changes, so its race no longer
    // matches at the next tick.
    Race().CurrentSex = 2;
    SexType& women = CurrentHalf();
    women.NumberComps = 1;
    women.Comps[1].Bib = QStringLiteral("31");
    women.NonComp.RTData.RTRaceID = 18;
    women.NonComp.RTData.RTRaceKey = Key;
    Queue(u'C', 1, QStringLiteral("A"));  // women's
    // One tick both drops the men's entry and sends the women's; a dropped entry does not cost a
    // tick.
    EXPECT_TRUE(TickData().startsWith(QStringLiteral("?sw=T27.01.3&R=18&X=21&T=C&b=31&")));
    EXPECT_EQ(LiveResultQueueOut(), 2);
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Main 8704")));
    Answer(QStringLiteral("42*"));
    EXPECT_TRUE(LiveResultQueueEmpty());

    // Another race file: the same half and id are not enough.
    Queue(u'C', 1, QStringLiteral("A"));
    // Only the path differs now. An entry remembers the race file it was queued for, since another
    // file could hold the same half and id.
    Defaults().CurrentRace = QStringLiteral("/races/Other.Tindrel");
    EXPECT_EQ(TickData(), QString());
    EXPECT_TRUE(LiveResultQueueEmpty());
    EXPECT_EQ(ErrorCount(), 2);
}

TEST_F(LiveResultsUploadTest, UploadAllQueuesEveryCompetitorBetweenDAndZ)
{
    Half().NumberComps = 3;
    upload.RTUploadButtonClick();
    QStringList queued;
    // Walks from the next slot to send up to LiveResultQueueCount(), which is the slot after the
    // last entry and not a number of entries left.
    for (int slot = LiveResultQueueOut(); slot != LiveResultQueueCount(); ++slot)
        queued << LiveResultQueue()[slot].RTTask + QString::number(LiveResultQueue()[slot].RTWho) +
                      LiveResultQueue()[slot].RTToSend;
    EXPECT_EQ(queued, (QStringList{"D0", "C1A", "C2A", "C3A", "Z0"}));
    EXPECT_TRUE(prompt.shown.empty());

    // Emptied first, so that the final check shows that neither of the two refused clicks queued
    // anything.
    ClearLiveResultQueue();
    Half().NonComp.RTData.RTDontSend = true;
    upload.RTUploadButtonClick();
    Half().NonComp.RTData.RTDontSend = false;
    Half().NumberComps = 0;
    upload.RTUploadButtonClick();
    EXPECT_EQ(prompt.Texts("warning"),
              (QStringList{"The 'Send Data' option is not checked (below right),\rQuorvane data is currently not "
                           "being sent!",
                           "No competitors yet!"}));
    EXPECT_TRUE(LiveResultQueueEmpty());
}

TEST_F(LiveResultsUploadTest, SortValues)
{
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"", RTDNSSortValue},     {" DNS ", RTDNSSortValue}, {"DNF", RTDNFSortValue}, {"DQg12", RTDSQSortValue},
        {"DNQ", RTDSQSortValue},  {"DSQ2", RTDSQSortValue},  {"1:40.00", 100000},
    };
    // The second argument is returned only when the text is a time. 100000 is 1:40.00 in
    // milliseconds, whereas an empty text counts as DNS.
    for (const auto& c : cases)
        EXPECT_EQ(LiveResultsUpload::RTResultSortValue(QString::fromLatin1(c.text), 100000), c.value) << c.text;
    // The order the service's list depends on: 2147483500 for on course, then 2147483607 DNS,
    // 2147483617 DNF and 2147483627 DSQ, all within a signed 32-bit number.
    EXPECT_LT(RTOnCourseSortValue, RTDNSSortValue);
    EXPECT_LT(RTDNSSortValue, RTDNFSortValue);
    EXPECT_LT(RTDNFSortValue, RTDSQSortValue);
}

}  // namespace
