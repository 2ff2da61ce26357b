// The transmittal mail window offscreen: the recipient list (presets, the
// added recipients of "EMailList.txt", adding and deleting), the refusals of
// "Send E-Mail", the request's errors, and a send through a local HTTPS
// endpoint whose form fields are decoded as the endpoint does.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <optional>
#include <thread>

#include "app/logic/ThreadedPost.h"
#include "core/CodeTables.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/Exceptions.h"
#include "core/Https.h"
#include "core/RaceStore.h"
#include "exchange/Mail.h"
#include "exchange/TransmittalMail.h"
#include "exchange/windows/SkiDataEMailForm2.h"
#include "platform/SettingsStore.h"
#include "reports/TransmittalSession.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MailForm.h"
#include "tests/support/TempConfigHome.h"

namespace {

// Tests the transmittal mail window over a temporary settings home and data folder. SetUp stores
// the preset addresses, race header and one generated FIS file that the window reads, so each must
// be in place before a form is built. Sends go one of two ways: a replaced post function that
// counts calls, or a local TLS server set as the mail endpoint, whose received body is decoded and
// compared. Post function, HTTPS overrides and transmittal session are shared state, and the
// fixture resets them on both sides of a test.
QStringList Items(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text() + (list.item(i)->checkState() == Qt::Checked ? "[x]" : "[ ]");
    return out;
}

class SkiDataEMailForm2Test : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // Fatal: a test must not run on a folder that failed to be created, since everything below
        // writes settings or files.
        ASSERT_TRUE(config.isValid() && data.isValid());
        AssignDataPath(data.path());
        // Drops a post function left from another test, so that a send takes the real HTTPS path
        // unless the test replaces it.
        ResetThreadedHTTPPost();
        HttpsTestOverrides overrides;
        // Makes the client accept the local server's certificate, without which the TLS sends
        // would fail.
        overrides.CaFile = LoopbackHttpServer::CaFile();
        // Keeps a stuck reply from holding up the run. A server in these tests that delays its
        // answer must stay well below this second.
        overrides.ReplyBoundSeconds = 1;
        SetHttpsTestOverrides(overrides);

        Race().CurrentSex = 1;
        HeaderDataType& h = CurrentHalf().NonComp.Header;
        h.Country = QStringLiteral("USA");
        h.FisRaceCode = QStringLiteral("1234");
        h.USSARaceCode = QStringLiteral("U0815");
        // Decides which presets the window lists. With F there are two, the FIS and the national
        // alpine address; the first test sets W and gets the race entries address as well.
        h.RaceLevel = QLatin1Char('F');
        ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, TransmittalFISResultsAddressSetting, "fis@fis.org"));
        ASSERT_TRUE(
            SettingsWriteString(ProgramSettingsKey, TransmittalNationalAlpineResultsAddressSetting, "alpine@us.org"));
        Defaults().EmailFromName = QStringLiteral("Ann");
        Defaults().EmailFromEmail = QStringLiteral("ann@club.org");

        // The FIS file of a generation for two destinations.
        TransmittalSession& s = TheTransmittalSession();
        // A reference to the shared session, so this assignment clears what an earlier test left
        // before the fields are filled.
        s = TransmittalSession();
        s.ActiveDestination = 0;
        s.GeneratedFiles[0] = QStringLiteral("FIS/USA1234.xml");
        // 30 characters, the number the status text must give: 16 for "Official results", 2 for
        // the line end and 12 for the second line. The accented letter counts as one although it
        // takes two bytes in UTF-8, so it would show a count made in bytes.
        s.GeneratedReports[0] = QString::fromUtf8("Official results\r\nRacer & Co é");
        ASSERT_TRUE(QDir().mkpath(QDir(SkiDataFolder()).filePath("FIS")));
        QFile xml(QDir(SkiDataFolder()).filePath(s.GeneratedFiles[0]));
        ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
        xml.write("<?xml version=\"1.0\"?>\n<Fisresults>\n</Fisresults>\n");
    }
    void TearDown() override
    {
        ResetThreadedHTTPPost();
        ClearHttpsTestOverrides();
        TheTransmittalSession() = TransmittalSession();
        GlobalsTest::TearDown();
    }
    static void WriteList(const QByteArray& bytes)
    {
        QFile f(EmailListFileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray ListFile()
    {
        QFile f(EmailListFileName());
        // A file that cannot be opened reads as empty, which fails the comparisons without a
        // message of its own.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TempConfigHome config;
    QTemporaryDir data;
};

TEST_F(SkiDataEMailForm2Test, ListsPresetsAndAddedRecipientsAndKeepsTheListFile)
{
    WriteList("old@club.org\r\nbob@club.org\r\n\r\ncarl@club.org\r\n");
    CurrentHalf().NonComp.Header.RaceLevel = QLatin1Char('W');
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, TransmittalACARaceEntriesAddressSetting, "entries@aca.ca"));
    TSkiDataEMailForm2 form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Email FIS transmittal");
    EXPECT_EQ(form.RecipientsGroup->title(), "Recipients");
    EXPECT_FALSE(form.StatusMemo->isVisible());
    EXPECT_EQ(form.FromNameEdit->text(), "Ann");
    EXPECT_EQ(form.ReplyToEdit->text(), "ann@club.org");
    // Presets come first and are checked, the added recipients follow unchecked.
    EXPECT_EQ(Items(*form.RecipientList), (QStringList{"fis@fis.org[x]", "alpine@us.org[x]", "entries@aca.ca[x]",
                                                       "bob@club.org[ ]", "carl@club.org[ ]"}));
    // The number of presets at the head of the list. Rows below this number refuse to be deleted.
    EXPECT_EQ(form.NumProtected, 3);

    // A preset stays.
    form.RecipientList->setCurrentRow(1);
    form.DeleteRecipientButtonClick();
    EXPECT_EQ(
        prompt.Texts("warning"),
        QStringList{"alpine@us.org\r\rCan't delete this recipient,\runcheck if you don't want to send them mail"});
    EXPECT_EQ(form.RecipientList->count(), 5);

    // The blanks around the address must go before it is listed and saved.
    prompt.QueueInput(QStringLiteral(" dora@club.org "));
    form.AddRecipientButtonClick();
    EXPECT_EQ(prompt.inputCaptions, QStringList{"Add E-Mail recipient"});
    EXPECT_EQ(prompt.Texts("input"), QStringList{"Give E-Mail address"});
    EXPECT_EQ(Items(*form.RecipientList).last(), "dora@club.org[x]");
    // The file is rewritten whole: the reply address now in the window, then the added recipients.
    // Presets and check marks are not stored, and the old first line and the blank one are gone.
    EXPECT_EQ(ListFile(), "ann@club.org\r\nbob@club.org\r\ncarl@club.org\r\ndora@club.org\r\n");

    // An added one goes only on Yes.
    form.RecipientList->setCurrentRow(3);
    // No answer is queued, which counts as No, so the six rows stay: three presets, two from the
    // file and one just added.
    form.DeleteRecipientButtonClick();
    EXPECT_EQ(form.RecipientList->count(), 6);
    prompt.QueueAnswer(true);
    form.DeleteRecipientButtonClick();
    EXPECT_EQ(prompt.Texts("confirm"),
              QStringList(2, "bob@club.org\r\rAre you sure you want to delete this recipient"));
    EXPECT_EQ(ListFile(), "ann@club.org\r\ncarl@club.org\r\ndora@club.org\r\n");

    // Leaving the fields: the name trimmed into the defaults, the reply
    // address checked and saved either way.
    form.FromNameEdit->setText(" Ann B ");
    form.FromNameEditExit();
    EXPECT_EQ(Defaults().EmailFromName, "Ann B");
    form.ReplyToEdit->setText("ann.club.org");
    // Has no @, so it is warned about, yet it still becomes the first line of the list file.
    form.ReplyToEditExit();
    EXPECT_EQ(prompt.Texts("warning").last(), "Must have a valid Reply To E-Mail address");
    EXPECT_TRUE(ListFile().startsWith("ann.club.org\r\ncarl@club.org\r\n"));
}

TEST_F(SkiDataEMailForm2Test, SendRefusesWhatTheEndpointCannotTake)
{
    QByteArray list = "ann@club.org\r\n";
    // Eleven added recipients, one more than the default mail server takes. With the two presets
    // the list has the 13 rows checked for below.
    for (int i = 1; i <= 11; ++i)
        list += "r" + QByteArray::number(i) + "@club.org\r\n";
    WriteList(list);
    const QString faultsHead =
        QStringLiteral("The following error(s) will need to be corrected before the file can be sent:\r\r");
    struct Case {
        const char* name;
        int checked;  // of the list, the two presets unchecked
        bool ownServer;
        // The extra text becomes one more checked row, which gets past the checks made on adding
        // an address.
        QString reply, extra;
        std::optional<QString> error;  // nothing: the mail is posted
    };
    const Case cases[] = {
        {"none checked", 0, false, "ann@club.org", {}, "Must have at least 1 recipient checked to send mail"},
        {"eleven", 11, false, "ann@club.org", {}, TooManyRecipientsText(11)},
        {"ten", 10, false, "ann@club.org", {}, std::nullopt},
        {"eleven through the user's own server", 11, true, "ann@club.org", {}, std::nullopt},
        {"no reply address", 1, false, "  ", {}, "Reply Address must be provided to send Email"},
        {"invalid addresses", 1, false, "ann@club", "x@y.z;boss@club.org",
         faultsHead + "Invalid 'To' Email: x@y.z;boss@club.org\r'Your Email' Address is Invalid: ann@club"},
    };
    int posts = 0;
    // Replaces the network: it counts the posts and answers "sent". It holds a reference to the
    // local counter, which is good for this test alone, and TearDown takes the function out again.
    SetHTTPPostRequestFunction([&posts](const QString&, const QString&) {
        ++posts;
        return QStringLiteral("sent");
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.shown.clear();
        posts = 0;
        // The limit of ten belongs to the default mail server, so the same eleven recipients go
        // through when this is set.
        Defaults().UseUsersSMTPServer = c.ownServer;
        TSkiDataEMailForm2 form;
        form.show();
        ASSERT_EQ(form.RecipientList->count(), 13);
        // Checks rows from 2 on, past the presets. For ten that is rows 2 to 11, so the number
        // checked is exactly the case's number.
        for (int i = 0; i < form.RecipientList->count(); ++i)
            form.RecipientList->item(i)->setCheckState(i >= 2 && i < 2 + c.checked ? Qt::Checked : Qt::Unchecked);
        // The list is the new item's parent, so the item is appended to it and deleted with it.
        if (!c.extra.isEmpty())
            (new QListWidgetItem(c.extra, form.RecipientList))->setCheckState(Qt::Checked);
        form.ReplyToEdit->setText(c.reply);
        form.SendButtonClick();
        // A refusal must come before anything is posted and leave the window open, so the user can
        // correct the entry. Faulty addresses are gathered into one message, the recipients'
        // before the user's own.
        if (c.error) {
            EXPECT_EQ(prompt.Texts("error"), QStringList{*c.error});
            EXPECT_EQ(posts, 0);
            EXPECT_TRUE(form.isVisible());
        } else {
            EXPECT_TRUE(prompt.Texts("error").isEmpty());
            EXPECT_EQ(prompt.Texts("information"), QStringList{"sent"});
            EXPECT_EQ(posts, 1);
            EXPECT_EQ(form.result(), int(QDialog::Accepted));
        }
    }
    EXPECT_TRUE(TooManyRecipientsText(11).startsWith(
        "Sorry, can't have more than 10 recipients with the default mail server (you selected 11)\r\r"));
}

TEST_F(SkiDataEMailForm2Test, SendsTheHardCopyAndTheFileToTheEndpoint)
{
    WriteList("ann@club.org\r\nbob@club.org\r\n");
    // Answers each request with status 200 and a text, which the window shows to the user as it
    // came.
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, [](const LoopbackRequest&) -> std::optional<QByteArray> {
        return LoopbackHttpServer::Reply(200, "Email sent to 3 recipients");
    });
    // The endpoint is read from the settings, and this is what sends the mail to the local server.
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, MailEndpointSetting,
                                    server.Url(QStringLiteral("/EmailFromSoftware.php"))));
    TSkiDataEMailForm2 form;
    form.show();
    // Row 2 is bob, the first after the two presets, which makes three recipients.
    form.RecipientList->item(2)->setCheckState(Qt::Checked);
    // Outer blanks and the control character must both be gone from the posted name: "Ann B".
    form.FromNameEdit->setText(" Ann\x01 B ");
    form.SendButtonClick();

    EXPECT_EQ(prompt.Texts("information"), QStringList{"Email sent to 3 recipients"});
    EXPECT_TRUE(prompt.Texts("error").isEmpty());
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(form.RecipientsGroup->title(), "Status");
    EXPECT_EQ(form.StatusMemo->toPlainText(),
              "Sending, please wait (may take a minute or two)...\n"
              "Including text results (30 characters) and XML attachment.");
    EXPECT_EQ(Defaults().EmailFromEmail, "ann@club.org");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].Target, "/EmailFromSoftware.php");
    const auto fields = DecodedMailFields(server.Requests()[0].Body);
    // The keys come back sorted with capitals before small letters, which is why "file" follows
    // "Subject". An added or dropped form field fails here.
    EXPECT_EQ(fields.keys(), (QStringList{"Body", "From", "FromName", "Subject", "file", "fileName", "sendTo", "to"}));
    // The checked rows in list order, joined by semicolons. The same text is posted under both
    // names.
    EXPECT_EQ(fields["to"], "fis@fis.org;alpine@us.org;bob@club.org");
    EXPECT_EQ(fields["sendTo"], fields["to"]);
    EXPECT_EQ(fields["From"], "ann@club.org");
    EXPECT_EQ(fields["FromName"], "Ann B");
    // Country and FIS race code from the header, joined by a dot.
    EXPECT_EQ(fields["Subject"], "USA.1234");
    EXPECT_EQ(fields["Body"], TheTransmittalSession().GeneratedReports[0]);
    // The name alone, without the "FIS/" folder that the session keeps in front of it.
    EXPECT_EQ(fields["fileName"], "USA1234.xml");
    // The file on disk has bare line feeds. They are posted as CR LF pairs, and the one at the
    // very end is dropped.
    EXPECT_EQ(fields["file"], "<?xml version=\"1.0\"?>\r\n<Fisresults>\r\n</Fisresults>");
}

TEST_F(SkiDataEMailForm2Test, AnEmptyReplyTellsTheMailWasNotSent)
{
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, [](const LoopbackRequest&) -> std::optional<QByteArray> {
        return LoopbackHttpServer::Reply(200, "");
    });
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, MailEndpointSetting,
                                    server.Url(QStringLiteral("/EmailFromSoftware.php"))));
    TSkiDataEMailForm2 form;
    form.show();
    form.SendButtonClick();
    EXPECT_EQ(server.Requests().size(), 1u);
    // Status 200 is not enough: without a text from the endpoint the mail counts as not sent. The
    // window still closes as accepted.
    EXPECT_EQ(prompt.Texts("error"), QStringList{MailNotSentText});
    EXPECT_TRUE(prompt.Texts("information").isEmpty());
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
}

TEST_F(SkiDataEMailForm2Test, RequestErrorsStopTheSendAndBringTheListBack)
{
    // A reference, so the changes made for each case reach the session the form reads.
    TransmittalSession& s = TheTransmittalSession();
    // Built like the path in the message, with the separators of the platform, so that the texts
    // match exactly.
    const QString missing = QDir::toNativeSeparators(QDir(SkiDataFolder()).filePath("FIS/gone.xml"));
    struct Case {
        const char* name;
        QString file, hardCopy, error;
    };
    const Case cases[] = {
        {"blank hard copy", s.GeneratedFiles[0], " \r\n ",
         "The text results are empty. Regenerate the transmittal before emailing it."},
        {"no file", "", s.GeneratedReports[0], "No transmittal file is selected. Regenerate the transmittal."},
        {"file gone", "FIS/gone.xml", s.GeneratedReports[0], "Transmittal file not found: " + missing},
    };
    int posts = 0;
    SetHTTPPostRequestFunction([&posts](const QString&, const QString&) {
        ++posts;
        return QStringLiteral("sent");
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.shown.clear();
        s.GeneratedFiles[0] = c.file;
        s.GeneratedReports[0] = c.hardCopy;
        TSkiDataEMailForm2 form;
        form.show();
        try {
            // Called directly first to see the plain error. The button further down must turn the
            // same error into a message with its own heading instead of letting it escape.
            form.BuildEmailRequest("fis@fis.org", "USA.1234");
            // Reached only when nothing was thrown; without it a request that wrongly succeeds
            // would pass unnoticed.
            ADD_FAILURE() << "no error raised";
        } catch (const EProgramError& e) {
            EXPECT_EQ(e.Message(), c.error);
        }
        form.SendButtonClick();
        EXPECT_EQ(prompt.Texts("error"), QStringList{"Unable to send the transmittal:\r\r" + c.error});
        EXPECT_EQ(posts, 0);
        EXPECT_TRUE(form.isVisible());
        // A send swaps the list for the status text. After an error the list and its title must be
        // back, or the user could not try again.
        EXPECT_TRUE(form.RecipientList->isVisible());
        EXPECT_FALSE(form.StatusMemo->isVisible());
        EXPECT_EQ(form.RecipientsGroup->title(), "Recipients");
    }
}

}  // namespace

namespace {

TEST_F(SkiDataEMailForm2Test, WhileTheMailIsPostedTheWindowTakesNoCommand)
{
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, [](const LoopbackRequest&) -> std::optional<QByteArray> {
        // Holds the reply long enough for the 100 ms timer below to fire while the post is under
        // way, and stays inside the one second reply bound set in SetUp.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return LoopbackHttpServer::Reply(200, "Sent");
    });
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, MailEndpointSetting,
                                    server.Url(QStringLiteral("/EmailFromSoftware.php"))));
    TSkiDataEMailForm2 form;
    form.show();
    QStringList during;
    // Fires inside SendButtonClick, which works because the window keeps handling events while it
    // waits. The answers are collected here and compared once the send is over.
    QTimer::singleShot(100, &form, [&] {
        during << (form.SendButton->isEnabled() ? "send on" : "send off")
               << (form.CancelButton->isEnabled() ? "cancel on" : "cancel off");
        // What Escape does in a dialog. It must be ignored during the post, when the form is still
        // in use by the send.
        form.reject();
        during << (form.isVisible() ? "open" : "closed");
    });
    form.SendButtonClick();
    EXPECT_EQ(during, (QStringList{"send off", "cancel off", "open"}));
    EXPECT_EQ(prompt.Texts("information"), QStringList{"Sent"});
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    // The buttons must come back on after the send, even though the window has closed.
    EXPECT_TRUE(form.SendButton->isEnabled());
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(SkiDataEMailForm2Test, AListThatCannotBeReadIsNotWrittenOver)
{
    // A folder in the place of the list file makes opening it fail, whatever rights the user
    // running the test has.
    ASSERT_TRUE(QDir().mkpath(EmailListFileName()));
    TSkiDataEMailForm2 form;
    form.show();
    EXPECT_EQ(prompt.Texts("error"), QStringList{"File Error reading email list file\r\r" + EmailListFileName()});
    prompt.QueueInput(QStringLiteral("new@club.org"));
    // Adding a recipient and leaving the reply field both save the list in normal use, so both are
    // tried here.
    form.AddRecipientButtonClick();
    form.ReplyToEditExit();
    // Added for this mail, but nothing written in place of the list.
    EXPECT_EQ(form.RecipientList->count(), form.NumProtected + 1);
    // Still the one error from loading: the two saves are skipped quietly. Had they written, the
    // recipients that could not be read would be lost.
    EXPECT_EQ(prompt.Texts("error").size(), 1);
    EXPECT_TRUE(QFileInfo(EmailListFileName()).isDir());
}

}  // namespace
