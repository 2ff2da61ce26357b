/*
 * Drives the window that mails the current race file, from its prefilled fields to the message
 * shown after the reply. The fixture creates a race on disk in a temporary folder and sets
 * program-wide state: the defaults, the HTTPS overrides and the threaded post. The mail travels
 * through that post to a loopback TLS server, and the request recorded there is decoded to see
 * what was sent. A server's URL must be in the settings before OK is clicked. One test swaps the
 * request function instead, to hold the post busy, and another catches the modal window through a
 * hook.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/FileCommands.h"
#include "app/MainForm.h"
#include "app/ModalDialogs.h"
#include "app/logic/ThreadedPost.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/Https.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "exchange/Mail.h"
#include "exchange/windows/EmailRaceFileForm.h"
#include "platform/SettingsStore.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MailForm.h"
#include "tests/support/TempConfigHome.h"

namespace {

// The race carries two secrets, a live timing key and a FIS Live password, so that the tests can
// tell the file on disk from the copy that is mailed.
class EmailRaceFileFormTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        AssignDataPath(data.path());
        // Done here and again in TearDown(), because tests change the post's wait limit and its
        // request function, and neither may carry over into the next test.
        ResetThreadedHTTPPost();
        HttpsTestOverrides overrides;
        // The loopback server's certificate is checked against this CA file, as the connection is
        // real TLS.
        overrides.CaFile = LoopbackHttpServer::CaFile();
        overrides.ReplyBoundSeconds = 1;
        SetHttpsTestOverrides(overrides);

        raceFile = data.filePath("Cup.Tindrel");
        // The order matters: the file has to exist and CurrentRace has to name it before
        // LoadRace(), which takes no path.
        ASSERT_TRUE(NewRace(raceFile, false));
        Defaults().CurrentRace = raceFile;
        ASSERT_TRUE(LoadRace());
        // The name goes into the stored half and the current half alike, so that it is the same
        // whichever of the two is read.
        Race().Sexes[1].NonComp.Header.RaceName = QStringLiteral("Spring Cup");
        CurrentHalf().NonComp.Header.RaceName = QStringLiteral("Spring Cup");
        Race().Sexes[1].NonComp.RTData.RTRaceKey = QStringLiteral("live-key-42");
        Race().Sexes[1].NonComp.FISLiveData.FISLivePassword = QStringLiteral("fis-pw");
        Defaults().EmailTo = QStringLiteral("office@club.org");
        Defaults().EmailFromName = QStringLiteral("Ann");
        Defaults().EmailFromEmail = QStringLiteral("ann@club.org");
    }
    void TearDown() override
    {
        ResetThreadedHTTPPost();
        ClearHttpsTestOverrides();
        GlobalsTest::TearDown();
    }
    // Must run before OK is clicked. The URL is written to the settings, which is what the
    // temporary config home is there for.
    void UseEndpoint(const LoopbackHttpServer& server)
    {
        ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, MailEndpointSetting,
                                        server.Url(QStringLiteral("/EmailFromSoftware.php"))));
    }

    TempConfigHome config;
    QTemporaryDir data;
    QString raceFile;
};

TEST_F(EmailRaceFileFormTest, SendsTheSavedRaceFileWithoutItsSecrets)
{
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, [](const LoopbackRequest&) -> std::optional<QByteArray> {
        return LoopbackHttpServer::Reply(200, "Email sent to office@club.org");
    });
    UseEndpoint(server);
    TEmailRaceFileForm form;
    form.show();
    EXPECT_EQ(form.SubjectEdit->text(), "Spring Cup");
    EXPECT_EQ(form.ToEdit->text(), "office@club.org");
    EXPECT_EQ(form.FromNameEdit->text(), "Ann");
    EXPECT_EQ(form.FromEmailEdit->text(), "ann@club.org");
    // The button replaces the whole address and does not append to it.
    form.ToHarrowmeadeButtonClick();
    EXPECT_EQ(form.ToEdit->text(), "support@harrowmeade.com");
    // The plus sign, the semicolon and the blank each change their meaning in a form body if they
    // are not escaped; a bare plus would arrive as a blank.
    form.ToEdit->setText("office+results@club.org; support@harrowmeade.com");
    form.CommentMemo->setPlainText(QString::fromUtf8("Times 100% checked\n€ paid"));
    form.OKButtonClick();

    EXPECT_EQ(prompt.Texts("information"), QStringList{"Email sent to office@club.org"});
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    // The address as typed becomes the default for the next mail.
    EXPECT_EQ(Defaults().EmailTo, "office+results@club.org; support@harrowmeade.com");
    ASSERT_EQ(server.Requests().size(), 1u);
    const LoopbackRequest request = server.Requests()[0];
    EXPECT_EQ(request.Target, "/EmailFromSoftware.php");
    const auto fields = DecodedMailFields(request.Body);
    EXPECT_EQ(fields["to"], "office+results@club.org; support@harrowmeade.com");
    EXPECT_EQ(fields["sendTo"], fields["to"]);
    EXPECT_EQ(fields["From"], "ann@club.org");
    EXPECT_EQ(fields["FromName"], "Ann");
    EXPECT_EQ(fields["Subject"], "Spring Cup");
    // The text arrives with CR LF line ends and in a one-byte encoding where the euro sign is
    // 0x80. fromLatin1() keeps that byte as it is, so the comparison is made on the raw value.
    EXPECT_EQ(fields["Body"], QString::fromLatin1("Times 100% checked\r\n\x80 paid"));
    EXPECT_EQ(fields["fileName"], "Cup.Tindrel");
    // The race was saved before the mail: the file on disk has the key, the mail not.
    const QString onDisk = EmailReadWholeFile(raceFile);
    EXPECT_TRUE(onDisk.contains("live-key-42"));
    EXPECT_TRUE(onDisk.contains("<FISLivePasswordX>"));
    EXPECT_FALSE(fields["file"].contains("live-key-42"));
    // Looking for the name without its closing bracket also catches the FISLivePasswordX tag that
    // the file on disk contains.
    EXPECT_FALSE(fields["file"].contains("FISLivePassword"));
    // Apart from the removed secrets the attachment is the saved file, unchanged.
    EXPECT_EQ(fields["file"], WithoutMailSecrets(onDisk));
}

// A reply of status 200 with an empty body counts as a failure too. The HTTP error is added to the
// text when the server gave one; silence yields the bare text.
TEST_F(EmailRaceFileFormTest, FailedPostsShowWhy)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> answer;
        QString error;
    };
    const Case cases[] = {
        {"empty reply", LoopbackHttpServer::Reply(200, ""), MailNotSentText},
        {"server error", LoopbackHttpServer::Reply(500, "oops"),
         MailNotSentText + "\r\rHTTP Error: HTTPS request failed (HTTP 500)"},
        {"no answer", std::nullopt, MailNotSentText},
    };
    // At 400 ms this is shorter than the reply bound of 1 second from SetUp(), so the silent
    // server does not hold the test up for the full second.
    SetHTTPPostWaitLimitMs(400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scripted prompt lasts for the whole test, so it is emptied to leave each case with
        // its own messages.
        prompt.shown.clear();
        LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls,
                                  [&c](const LoopbackRequest&) -> std::optional<QByteArray> { return c.answer; });
        UseEndpoint(server);
        TEmailRaceFileForm form;
        form.show();
        form.OKButtonClick();
        EXPECT_EQ(prompt.Texts("error"), QStringList{c.error});
        EXPECT_TRUE(prompt.Texts("information").isEmpty());
        EXPECT_FALSE(form.SendingPanel->isVisible());
    }
}

TEST_F(EmailRaceFileFormTest, WhileAnotherPostRunsTheBoxSaysSo)
{
    // Atomic because the request function counts on the posting thread while the test reads on its
    // own.
    std::atomic<int> requests{0};
    SetHTTPPostRequestFunction([&requests](const QString&, const QString&) -> QString {
        ++requests;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return QStringLiteral("first done");
    });
    TEmailRaceFileForm form;
    form.show();
    // The mail is sent while the other post waits for its reply.
    QTimer::singleShot(50, &form, [&form] { form.OKButtonClick(); });
    QString reply;
    // This call waits for its reply but keeps events running, or the timer could not fire. The
    // click comes at about 50 ms, well inside the 300 ms the first request takes.
    ThreadedHTTPPost(QStringLiteral("https://127.0.0.1/other"), QStringLiteral("a=1"), reply);
    EXPECT_EQ(reply, "first done");
    // Still one request: the mail was turned away before it reached the request function.
    EXPECT_EQ(requests.load(), 1);
    EXPECT_EQ(prompt.Texts("error"), QStringList{MailBusyText});
}

TEST_F(EmailRaceFileFormTest, FaultsAreListedAndNothingIsSent)
{
    // The server would accept a mail, so an empty request list can be put down to the window's own
    // checks.
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, [](const LoopbackRequest&) -> std::optional<QByteArray> {
        return LoopbackHttpServer::Reply(200, "sent");
    });
    UseEndpoint(server);
    TEmailRaceFileForm form;
    form.show();
    // One bad address beside a good one: the message names just the bad one, yet the whole mail is
    // held back.
    form.ToEdit->setText("nobody;office@club.org");
    form.FromEmailEdit->setText("");
    // A subject of blanks counts as missing.
    form.SubjectEdit->setText("  ");
    form.OKButtonClick();
    EXPECT_EQ(prompt.Texts("error"),
              QStringList{"The following error(s) will need to be corrected before the file can be sent:\r\r"
                          "Invalid 'To'  Email: nobody\rMissing 'From' Email address\rMissing 'Subject'"});
    EXPECT_TRUE(server.Requests().empty());
    // The fields are kept for the next try.
    EXPECT_EQ(Defaults().EmailTo, "nobody;office@club.org");
    EXPECT_NE(form.result(), int(QDialog::Accepted));
}

TEST_F(EmailRaceFileFormTest, FileMenuShowsTheWindowModally)
{
    TEmailRaceFileForm window;
    TMainForm main;
    QDialog* shown = nullptr;
    // The hook stands in for showing the window, so trigger() returns without waiting for a user.
    ModalDialogHook() = [&shown](QDialog& d) {
        shown = &d;
        return int(QDialog::Rejected);
    };
    main.EmailRaceFile1->trigger();
    // The hook is program-wide and refers to a local variable, so it has to be removed before the
    // test ends.
    ModalDialogHook() = nullptr;
    // The menu shows the window that already exists and does not make another.
    EXPECT_EQ(shown, &window);
}

}  // namespace
