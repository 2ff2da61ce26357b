/*
 * Checks what closing the main window asks, saves, stores and sends, and in which order. Most of
 * the decision tests drive the static RunCloseSequence with fake steps, which record their names
 * and can be told to fail, so the order and the outcome are visible without a window. Two tests
 * then cover the text of the error report on its own. The window tests run FormClose or close() on
 * a real TMainForm, with a local TLS server standing in for the report's endpoint and the stored
 * settings read back from disk. Questions are answered through the fixture's prompt, whose answers
 * must be queued before the sequence starts.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <stdexcept>

#include "app/AboutBox.h"
#include "app/MainForm.h"
#include "app/UpdateCheck.h"
#include "app/logic/ThreadedPost.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/DelphiDateTime.h"
#include "core/ErrorLog.h"
#include "core/Https.h"
#include "core/Paths.h"
#include "core/RaceFileState.h"
#include "core/RaceLifecycle.h"
#include "core/TextHelpers.h"
#include "platform/SettingsStore.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempConfigHome.h"
#include "timing/devices/CodiForm.h"
#include "timing/devices/DakForm.h"

namespace {

using Outcome = TMainForm::CloseOutcome;

// Close steps that record what ran and do what the test sets.
class FakeCloseSteps : public TMainForm::CloseSteps {
public:
    void FISLiveSendFinished() override { Run("FISLiveSendFinished"); }
    int FISLiveQueueCount() override
    {
        Run("FISLiveQueueCount");
        return fisQueue;
    }
    QString LiveResultsPending() override
    {
        Run("LiveResultsPending");
        return pending;
    }
    bool TimingScreenShowing() override
    {
        Run("TimingScreenShowing");
        return timingScreen;
    }
    void ScreenToHeader() override { Run("ScreenToHeader"); }
    bool SaveRace() override
    {
        Run("SaveRace");
        // With no function set the save counts as successful, so a test only sets one when the
        // result or a real save matters.
        return save ? save() : true;
    }
    void DisableInput() override { Run("DisableInput"); }
    void StoreDakSettings() override { Run("StoreDakSettings"); }
    void StoreCodiSettings() override { Run("StoreCodiSettings"); }
    void StopFISLive() override { Run("StopFISLive"); }
    void SendDiagnostics() override { Run("SendDiagnostics"); }
    void PostErrorReport() override { Run("PostErrorReport"); }

    // Step names in call order, repeated when a step is asked twice; the tests compare the tail of
    // this list as well as its contents.
    QStringList ran;
    int fisQueue = 0;
    // Any non-empty text means that live data is still waiting.
    QString pending;
    bool timingScreen = false;
    std::function<bool()> save;
    QString throwIn;  // the step that raises

private:
    // The name is recorded before the throw, so a step that fails still shows in the list. The
    // fault tests depend on this: the failing step keeps its place in the expected order.
    void Run(const char* step)
    {
        ran << QString::fromLatin1(step);
        if (throwIn == QLatin1String(step))
            throw std::runtime_error("injected");
    }
};

// What must run once the save is past, in this order. LiveResultsPending is asked before the save
// too; this second call at the end is what separates Close from EndProcessAtOnce, as the table
// below shows.
const QStringList afterSave = {"DisableInput",    "StoreDakSettings", "StoreCodiSettings", "StopFISLive",
                               "SendDiagnostics", "PostErrorReport",  "LiveResultsPending"};

class ShutdownTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        AssignDataPath(dir.path());
        // A race must count as open, since the sequence skips ScreenToHeader and SaveRace when
        // this text is empty.
        Defaults().CurrentRace = QStringLiteral("/races/Open.Tindrel");
    }
    QTemporaryDir dir;
    FakeCloseSteps steps;
};

// Each row sets up one state of the program and gives the outcome, whether the save ran and
// whether the steps after it ran. The two questions point opposite ways: Yes to the FIS question
// goes on closing, while Yes to the live data question means wait and keeps the program open. For
// example, live data waiting with the answer No saves, posts the report and ends as
// EndProcessAtOnce.
TEST_F(ShutdownTest, CloseDecisionTable)
{
    struct Case {
        const char* name;
        int fisQueue;
        bool pending;
        bool timingScreen;
        bool currentRace;
        bool saves;
        // Given to the prompt in the order asked; empty where the row expects no question.
        std::vector<bool> answers;
        Outcome outcome;
        // Stands for ScreenToHeader as well, as the two must run together or not at all. It is
        // true for the failed save, because the step ran even though it returned false.
        bool saveRan;
        bool postRan;
    };
    const Case cases[] = {
        {"two FIS messages, No", 2, false, false, true, true, {false}, Outcome::StayOpen, false, false},
        {"two FIS messages, Yes", 2, false, false, true, true, {true}, Outcome::Close, true, true},
        {"live data waiting, Yes (wait)", 0, true, false, true, true, {true}, Outcome::StayOpen, false, false},
        {"live data waiting, No", 0, true, false, true, true, {false}, Outcome::EndProcessAtOnce, true, true},
        {"timing screen showing", 0, false, true, true, true, {}, Outcome::StayOpen, false, false},
        {"no race file open", 0, false, false, false, true, {}, Outcome::Close, false, true},
        {"failed save", 0, false, false, true, false, {}, Outcome::StayOpen, true, false},
        {"plain close", 0, false, false, true, true, {}, Outcome::Close, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row, so the recorded names start empty; the fixture's own steps
        // would carry over those of earlier rows.
        FakeCloseSteps s;
        s.fisQueue = c.fisQueue;
        s.pending = c.pending ? QStringLiteral("*") : QString();
        s.timingScreen = c.timingScreen;
        s.save = [&c] { return c.saves; };
        Defaults().CurrentRace = c.currentRace ? QStringLiteral("/races/Open.Tindrel") : QString();
        // The prompt is shared by all rows, so shown texts and unused answers of the row before
        // are dropped here.
        prompt.shown.clear();
        prompt.answers.assign(c.answers.begin(), c.answers.end());

        EXPECT_EQ(TMainForm::RunCloseSequence(s), c.outcome);
        EXPECT_EQ(s.ran.contains(QStringLiteral("SaveRace")), c.saveRan);
        EXPECT_EQ(s.ran.contains(QStringLiteral("ScreenToHeader")), c.saveRan);
        EXPECT_EQ(s.ran.contains(QStringLiteral("PostErrorReport")), c.postRan);
        if (c.postRan) {
            // Takes the last seven names, so the check fails both when a step is missing or out of
            // order and when anything else runs after them.
            EXPECT_EQ(s.ran.mid(s.ran.size() - afterSave.size()), afterSave);
        }
    }
}

TEST_F(ShutdownTest, QuestionsAndRefusalUseTheirTexts)
{
    // All three obstacles are set at once. Yes to the first question and No to the second let the
    // sequence reach the timing screen, which refuses with a warning that needs no answer. The
    // three prompts therefore also prove the order of the checks.
    steps.fisQueue = 2;
    steps.pending = QStringLiteral("*");
    steps.timingScreen = true;
    prompt.QueueAnswer(true);
    prompt.QueueAnswer(false);
    EXPECT_EQ(TMainForm::RunCloseSequence(steps), Outcome::StayOpen);
    ASSERT_EQ(prompt.shown.size(), 3u);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("There are 2 FIS Live messages awaiting a reply.\r\rClosing now "
                                                   "will discard these pending messages. Close anyway?"));
    EXPECT_EQ(prompt.shown[1].text,
              QStringLiteral("Wait for Quorvane data?\r\rThere is still Quorvane Data to be sent for this sex\rYou "
                             "should wait until it's all sent before closing the software\r\rWait?"));
    EXPECT_EQ(prompt.shown[2].kind, QStringLiteral("warning"));
    EXPECT_EQ(prompt.shown[2].text, QStringLiteral("Can't close program while timing screen is open!"));
}

TEST_F(ShutdownTest, FaultAfterTheSaveIsLoggedAndTheProgramStillCloses)
{
    SetErrorLoggingOn(true);
    const QString file = JoinPath(dir.path(), QStringLiteral("Closing.Tindrel"));
    ASSERT_TRUE(NewRace(file, false));
    // The new race's file is removed again, so that finding it after the close proves that the
    // save wrote it.
    ASSERT_TRUE(QFile::remove(file));
    // The program's real save, not the fake step of the same name.
    steps.save = [] { return ::SaveRace(); };
    steps.throwIn = QStringLiteral("StoreCodiSettings");

    EXPECT_EQ(TMainForm::RunCloseSequence(steps), Outcome::Close);
    EXPECT_TRUE(QFileInfo::exists(file));  // saved before the fault
    // StoreCodiSettings is in the list although it threw, and the steps behind it still ran: a
    // fault in one step after the save must not cost the others.
    EXPECT_EQ(steps.ran.mid(steps.ran.size() - afterSave.size()), afterSave);
    EXPECT_TRUE(ErrorLogText().startsWith(QStringLiteral("Main 2754 std::runtime_error")))
        << ErrorLogText().toStdString();
}

// Before the save is done a fault must not lose the race, so the program stays open. A throw is
// tried in a question, in the step before the save and in the save itself; DisableInput, the first
// step after the save, must not have run in any of them.
TEST_F(ShutdownTest, FaultUpToTheSaveKeepsTheProgramOpen)
{
    for (const char* step : {"FISLiveQueueCount", "ScreenToHeader", "SaveRace"}) {
        FakeCloseSteps s;
        s.throwIn = QString::fromLatin1(step);
        EXPECT_EQ(TMainForm::RunCloseSequence(s), Outcome::StayOpen) << step;
        EXPECT_FALSE(s.ran.contains(QStringLiteral("DisableInput"))) << step;
    }
}

// The values hold the characters that would break a form body: ampersand, equals sign, percent,
// plus, space, carriage return and a letter outside ASCII. Splitting at the raw separators and
// decoding must give them back. The computer and user names lose their outer spaces, while the log
// keeps its final carriage return.
TEST(ErrorReport, BodyKeepsEveryValueWhateverItHolds)
{
    TMainForm::ErrorReportFields f;
    f.VersionNumber = QStringLiteral("27.01");
    f.RevisionNumber = QStringLiteral("1");
    f.SubRevision = QStringLiteral("1");
    f.ComputerName = QStringLiteral(" race-pc ");
    f.UserName = QStringLiteral("  Ann & Lee=1  ");
    f.DateCreated = QStringLiteral("11/3/2026");
    f.Log = QStringLiteral("2 errors\rMain 12 a+b=c & 100% \u00e9\r");
    const QString body = TMainForm::BuildErrorReportBody(f);

    ASSERT_TRUE(body.startsWith(QStringLiteral("&software=Tindrel&ver=27.01&rev=1&subRev=1&cname=")));
    EXPECT_FALSE(body.contains(QLatin1Char('\r')));
    EXPECT_FALSE(body.contains(QLatin1Char(' ')));
    QStringList fields = body.split(QLatin1Char('&'));
    // The body begins with an ampersand, so the first piece of the split is empty.
    ASSERT_EQ(fields.takeFirst(), QString());
    QStringList names, values;
    for (const QString& field : fields) {
        names << field.section(QLatin1Char('='), 0, 0);
        // Takes everything after the first equals sign, so an unencoded one inside a value would
        // not shorten it.
        values << QUrl::fromPercentEncoding(field.section(QLatin1Char('='), 1).toLatin1());
    }
    EXPECT_EQ(names, (QStringList{"software", "ver", "rev", "subRev", "cname", "cuser", "SWdate", "log"}));
    EXPECT_EQ(values, (QStringList{"Tindrel", "27.01", "1", "1", "race-pc", "Ann & Lee=1", "11/3/2026", f.Log}));

    // A name of spaces only is empty once trimmed, and is then reported as Unknown.
    f.UserName = QStringLiteral("  ");
    EXPECT_TRUE(TMainForm::BuildErrorReportBody(f).contains(QStringLiteral("&cuser=Unknown&")));
}

TEST(ErrorReport, LogFieldCountsTheErrorsAndEndsWithTheTimer)
{
    // A day number plus the time as a fraction of a day. The extra 0.7 second must be cut off, not
    // rounded: the expected text says 17:30:05, not 17:30:06.
    const double closing = DateToDelphi(QDate(2026, 1, 5)) + TimeToDelphi(QTime(17, 30, 5)) + 0.7 / 86400;
    EXPECT_EQ(TMainForm::ErrorReportLog(1, QStringLiteral("Main 2148 ERangeError 17:29:00\r"),
                                        QStringLiteral("Opened software at 08:00:00\r"), closing,
                                        QStringLiteral("Timer : none!?\r")),
              QStringLiteral("1 errors\rMain 2148 ERangeError 17:29:00\r\rOpened software at 08:00:00\rClosing "
                             "software at 17:30:05\rTimer : none!?\r"));
}

// The whole close of the program's main window, against a local endpoint.
class ShutdownWindowTest : public ShutdownTest {
protected:
    void SetUp() override
    {
        ShutdownTest::SetUp();
        // Done here and again in TearDown, so that no state of the threaded post passes from one
        // test to the next.
        ResetThreadedHTTPPost();
        HttpsTestOverrides overrides;
        // The server's certificate is checked against this authority, which lets the TLS
        // connection succeed.
        overrides.CaFile = LoopbackHttpServer::CaFile();
        SetHttpsTestOverrides(overrides);
        // The base fixture names a race that does not exist on disk; without a current race the
        // close goes past the save.
        Defaults().CurrentRace.clear();
    }
    void TearDown() override
    {
        ResetThreadedHTTPPost();
        ShutdownTest::TearDown();
    }
    TempConfigHome config;
};

TEST_F(ShutdownWindowTest, ErrorReportReachesTheEndpointWithItsFields)
{
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, [](const LoopbackRequest&) {
        return std::optional<QByteArray>(LoopbackHttpServer::Reply(200, "ok"));
    });
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, ErrorReportSetting,
                                    server.Url(QStringLiteral("/SoftwareErrorLogCapture.php"))));
    SetErrorLoggingOn(true);
    LogError(QStringLiteral("Main"), 9999, QStringLiteral("ERangeError & more"));

    TMainForm form;
    // Starts as the opposite of what is expected, so that Close can only come from FormClose.
    Outcome action = Outcome::StayOpen;
    form.FormClose(action);
    EXPECT_EQ(action, Outcome::Close);
    // The log is empty again after it has been sent.
    EXPECT_EQ(ErrorLogText(), QString());

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_EQ(requests[0].Target, "/SoftwareErrorLogCapture.php");
    QStringList fields = QString::fromLatin1(requests[0].Body).split(QLatin1Char('&'));
    ASSERT_EQ(fields.takeFirst(), QString());
    QMap<QString, QString> got;
    QStringList names;
    for (const QString& f : fields) {
        names << f.section(QLatin1Char('='), 0, 0);
        got[names.last()] = QUrl::fromPercentEncoding(f.section(QLatin1Char('='), 1).toLatin1());
    }
    EXPECT_EQ(names, (QStringList{"software", "ver", "rev", "subRev", "cname", "cuser", "SWdate", "log"}));
    EXPECT_EQ(got["software"], QStringLiteral("Tindrel"));
    EXPECT_EQ(got["ver"], TindrelVersionNumber);
    EXPECT_EQ(got["rev"], TindrelRevisionNumber);
    EXPECT_EQ(got["subRev"], TindrelSubRevision);
    EXPECT_EQ(got["cname"], GetComputerNameText().trimmed());
    // The user name depends on the account that runs the test, so only its presence is checked.
    EXPECT_FALSE(got["cuser"].isEmpty());
    EXPECT_EQ(got["SWdate"], TindrelDateCreated);
    EXPECT_TRUE(got["log"].startsWith(QStringLiteral("1 errors\rMain 9999 ERangeError & more ")))
        << got["log"].toStdString();
    EXPECT_TRUE(got["log"].contains(SessionStartText() + QStringLiteral("Closing software at ")));
    EXPECT_TRUE(got["log"].endsWith(QStringLiteral("\rTimer : none!?\r")));
}

// Both halves of the condition are tried: first an address with an empty log, then a logged error
// with an empty address. The count of connections at the end covers both closes.
TEST_F(ShutdownWindowTest, EmptyLogOrEmptyAddressSendsNothing)
{
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, [](const LoopbackRequest&) {
        return std::optional<QByteArray>(LoopbackHttpServer::Reply(200, "ok"));
    });
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, ErrorReportSetting, server.Url(QStringLiteral("/r.php"))));
    TMainForm form;
    Outcome action = Outcome::StayOpen;
    form.FormClose(action);
    EXPECT_EQ(action, Outcome::Close);

    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, ErrorReportSetting, QString()));
    SetErrorLoggingOn(true);
    LogError(QStringLiteral("Main"), 9999, QStringLiteral("E"));
    TMainForm second;
    second.FormClose(action);
    EXPECT_EQ(action, Outcome::Close);
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(ShutdownWindowTest, DakAndCodiSettingsSurviveTheClose)
{
    // An empty address keeps the close from posting anything, so the test needs no server.
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, ErrorReportSetting, QString()));
    DefaultsType& d = Defaults();
    d.DakPortNum = 3;
    d.CodiPortNum = 4;
    d.CodiTextColor = 2;
    d.CodiFreezeIntervalTime = 15;
    const DefaultsType before = d;

    TMainForm form;
    Outcome action = Outcome::StayOpen;
    form.FormClose(action);
    EXPECT_EQ(action, Outcome::Close);

    // Clears the values in memory, so that those checked below can only come from the file the
    // close wrote.
    ResetDefaults();
    ASSERT_TRUE(LoadDefaultsFile());
    EXPECT_EQ(Defaults().DakPortNum, 3);
    EXPECT_EQ(Defaults().CodiPortNum, 4);
    EXPECT_EQ(Defaults().CodiTextColor, 2);
    EXPECT_EQ(Defaults().CodiFreezeIntervalTime, 15);
    EXPECT_EQ(Defaults().CodiFont, before.CodiFont);
}

// With the device windows open, their values must win over those in Defaults. The ports and Codi
// settings are set on the windows only, and must be in the file after the close.
TEST_F(ShutdownWindowTest, DakAndCodiWindowsHandTheirValuesBack)
{
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, ErrorReportSetting, QString()));
    TDakForm dak;
    dak.DakPortNum = 3;
    // The test does not delete this window; after the close CodiForm() must give null.
    auto* codi = new TCodiForm();
    codi->CodiPortNum = 5;
    TCodiForm::CodiSettingsType shown;
    shown.CodiFont = 2;
    shown.CodiFreezeIntervalTime = 9;
    codi->FillSettings(shown);
    // Differs from the 0 expected at the end, which shows that the emptied box replaced the stored
    // value.
    Defaults().CodiTimeX = 40;
    codi->TimeXEdit->clear();  // a box emptied in the window gives 0

    TMainForm form;
    Outcome action = Outcome::StayOpen;
    form.FormClose(action);
    EXPECT_EQ(action, Outcome::Close);
    EXPECT_EQ(CodiForm(), nullptr);

    ResetDefaults();
    ASSERT_TRUE(LoadDefaultsFile());
    EXPECT_EQ(Defaults().DakPortNum, 3);
    EXPECT_EQ(Defaults().CodiPortNum, 5);
    EXPECT_EQ(Defaults().CodiFont, 2);
    EXPECT_EQ(Defaults().CodiFreezeIntervalTime, 9);
    EXPECT_EQ(Defaults().CodiTimeX, 0);
    EXPECT_EQ(Defaults().CodiTimeY, 400);
    EXPECT_EQ(Defaults().CodiFreezeInterval, 0);  // "none"
}

// The post may let events through while it waits, so a second close request can arrive inside the
// first. It must be refused without starting the sequence again.
TEST_F(ShutdownWindowTest, SecondCloseRequestDuringTheSequenceIsIgnored)
{
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, ErrorReportSetting, QString()));
    TMainForm form;
    form.show();
    int sequences = 0;
    struct ReenteringSteps : FakeCloseSteps {
        TMainForm* window = nullptr;
        int* count = nullptr;
        void SendDiagnostics() override
        {
            // Counts the sequences that get this far; a nested one would make it 2.
            ++*count;
            // As the window system's close request during the post's wait.
            QCloseEvent again;
            // sendEvent delivers at once, so the window handles the request while its first close
            // is still running. A QCloseEvent starts out accepted, so finding it not accepted
            // shows that the window refused it.
            QCoreApplication::sendEvent(window, &again);
            EXPECT_FALSE(again.isAccepted());
        }
    } reentering;
    reentering.window = &form;
    reentering.count = &sequences;
    // Makes the window's own close event run these steps, where the tests above call FormClose or
    // RunCloseSequence directly.
    form.CloseStepsInUse = &reentering;
    // The outer close must still succeed after the refused one, and hide the window.
    EXPECT_TRUE(form.close());
    EXPECT_EQ(sequences, 1);
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
