// The Live Results tab offscreen against a scripted live results service:
// registering and un-registering a race half, the tab's two faces, "Upload
// All Competitors" drained by the upload timer, the upload timer against a
// failing service, the logo previews, the PDF upload and the help boxes.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "app/MainForm.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/Https.h"
#include "core/RaceContext.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "exchange/LiveResultsExtras.h"
#include "exchange/LiveResultsRequests.h"
#include "exchange/windows/RTManageAttachmentsForm.h"
#include "reports/PrintReport.h"
#include "reports/windows/GraphicsReportProgressForm.h"
#include "reports/windows/PDFSaveNameForm.h"
#include "reports/windows/PrintForm.h"
#include "scoring/LiveResultQueue.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempConfigHome.h"
#include "tests/support/WhileModal.h"

namespace {

// The key the scripted service hands out on registering. Tests that skip registering write it
// straight into RTData, and requests are expected to carry it back as "k".
const QString Key = QStringLiteral("0123456789abcdef0123456789abcdef");

// The service's decoded form fields of a request.
QUrlQuery Fields(const LoopbackRequest& r)
{
    // Form encoding sends a space as "+", which QUrlQuery does not turn back. The swap comes
    // before any percent decoding, so a real plus, sent as %2B, is left alone.
    QByteArray body = r.Body;
    body.replace('+', ' ');
    return QUrlQuery(QString::fromUtf8(body));
}

// The service's confirmation of an upload or acknowledgement: twice its X.
QByteArray Confirmation(const LoopbackRequest& r)
{
    // X = 21 is confirmed by "42*". The number is even for any X, which is why the "43*" in the
    // table below can confirm no entry.
    return LoopbackHttpServer::Reply(200, QByteArray::number(2 * Fields(r).queryItemValue("X").toLongLong()) + "*");
}

// Ways the service fails the upload timer; each answers every rtcomp and
// rtack request while it holds.
struct FailingService {
    const char* What;
    // Gives the raw reply, or nullopt to leave the request unanswered. It is a plain function
    // pointer, so the lambdas in the table cannot capture anything.
    std::optional<QByteArray> (*Answer)(const LoopbackRequest&);
    // The connection status while it fails: "Unable to connect", or still
    // "Connected" with its row of dots for a reply that merely confirms nothing.
    bool StillConnected;
};
// The fixture's "failing" is an index into this table, and the failure test loops over its whole
// length, so an entry added here is tested without further changes.
const FailingService FailingServices[] = {
    {"a redirect",
     [](const LoopbackRequest&) -> std::optional<QByteArray> {
         // The target is on the loopback interface, so even a client that followed the redirect
         // would not leave the machine.
         return LoopbackHttpServer::Reply(302, "", "Location: https://127.0.0.1:1/rtcomp.php\r\n");
     },
     false},
    {"a server error",
     [](const LoopbackRequest&) -> std::optional<QByteArray> { return LoopbackHttpServer::Reply(500, "Oops"); }, false},
    {"an error reply",
     [](const LoopbackRequest&) -> std::optional<QByteArray> {
         // The HTTP status is 200, so the client has to read the body to notice that the upload
         // failed.
         return LoopbackHttpServer::Reply(200, "Error: database busy");
     },
     false},
    {"a confirmation of a number never sent",
     [](const LoopbackRequest&) -> std::optional<QByteArray> { return LoopbackHttpServer::Reply(200, "43*"); }, true},
    {"silence past the time-out", [](const LoopbackRequest&) -> std::optional<QByteArray> { return std::nullopt; },
     false},
    {"the race changed under the request",
     [](const LoopbackRequest& r) -> std::optional<QByteArray> {
         // The confirmation itself is correct, but it arrives under a newer race context than the
         // one the request started in. The client must not accept it, and the entry has to be sent
         // again.
         BumpRaceContextVersion();
         return Confirmation(r);
     },
     false},
};

// Loads a new race from a temporary folder and points the client at a TLS server on the loopback
// interface. Answer() scripts that server from the members below, so a test changes the service's
// behaviour by setting registration, deletion, uploadStatus or failing before the next request.
class LiveResultsTabTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(config.isValid() && dir.isValid());
        AssignDataPath(dir.path());
        const QString file = dir.filePath("Cup.Tindrel");
        ASSERT_TRUE(NewRace(file, true));
        // LoadRace() takes no path, so the file is named here first. The registration test later
        // reads the same file back from disk.
        Defaults().CurrentRace = file;
        ASSERT_TRUE(LoadRace());
        Race().CurrentSex = 1;
        // The queue is shared by the whole program, so entries left by an earlier test would be
        // sent here and upset the counts.
        ClearLiveResultQueue();
        HttpsTestOverrides overrides;
        // Lets the client accept the certificate of the loopback server, and so has to be set
        // before the first request.
        overrides.CaFile = LoopbackHttpServer::CaFile();
        SetHttpsTestOverrides(overrides);
        server = std::make_unique<LoopbackHttpServer>(LoopbackHttpServer::Mode::Tls,
                                                      [this](const LoopbackRequest& r) { return Answer(r); });
        // The address comes from the running server, so the server is started first, and the form
        // is built once the address is set.
        SetLiveResultsURL(server->Url(QString()));
        form = std::make_unique<TMainForm>();
        form->HeaderToScreen(CurrentHalf().NonComp);
    }
    void TearDown() override
    {
        // The form goes first because it owns the upload timer, which could otherwise fire a
        // request at a server that is gone.
        form.reset();
        server.reset();
        ClearHttpsTestOverrides();
        ClearLiveResultQueue();
        GlobalsTest::TearDown();
    }
    std::optional<QByteArray> Answer(const LoopbackRequest& r)
    {
        // A PDF's body is large: it is not decoded here.
        if (r.Target.endsWith("graphicsFileUpload.php"))
            return LoopbackHttpServer::Reply(uploadStatus, "**");
        // Read once into a local, so the test setting "failing" back to -1 between the check and
        // the lookup cannot lead to an index of -1.
        const int failure = failing.load();
        if (failure >= 0 && (r.Target.endsWith("/rtcomp.php") || r.Target.endsWith("/rtack.php")))
            return FailingServices[failure].Answer(r);
        // rtattachedreports.php is asked two things: with "rp" it returns the text of one report,
        // without it the list, with a "number,name" line after the "**". Pages not named here,
        // such as rtcomp.php and rtack.php, get the confirmation.
        QByteArray body;
        if (r.Target.endsWith("rtregister.php"))
            body = registration.toUtf8();
        else if (r.Target.endsWith("rtattachedreports.php"))
            body = Fields(r).hasQueryItem("rp") ? QByteArray("Run 1^^^  Bib 7\n") : QByteArray("**\n5,Run 1 Results\n");
        else if (r.Target.endsWith("rtdelete.php"))
            body = deletion.toUtf8();
        else
            return Confirmation(r);
        return LoopbackHttpServer::Reply(200, body);
    }
    QWidget* Control(const char* name) const { return form->HeaderControl(QLatin1String(name)); }
    void Type(const char* name, const QString& text) { qobject_cast<QLineEdit*>(Control(name))->setText(text); }
    // Polls about every 20 ms. QTest::qWait keeps the event loop running, so the form's timers and
    // replies make progress; a plain sleep would stall them. The condition is evaluated again
    // after the loop, so it must have no side effects, and one met during the last wait still
    // counts.
    bool WaitFor(const std::function<bool()>& done, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QTest::qWait(20);
        return done();
    }
    // A race number of 0 means the half is not registered.
    bool Registered() const { return CurrentHalf().NonComp.RTData.RTRaceID != 0; }

    TempConfigHome config;
    QTemporaryDir dir;
    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<TMainForm> form;
    // Race number, then key, each closed by "*": here race 12 with Key.
    QString registration = QStringLiteral("12*") + Key + QStringLiteral("*");
    QString deletion = QStringLiteral("deleted*");
    int uploadStatus = 200;
    // The index of the FailingServices entry answering the upload timer; -1
    // while the service answers as it should.
    std::atomic<int> failing{-1};
};

TEST_F(LiveResultsTabTest, RegisteringShowsTheRaceAndUnRegisteringRemovesIt)
{
    EXPECT_EQ(form->RTRegisterRaceButton->text(), "Register Race");
    EXPECT_TRUE(form->RTUploadButton->isHidden());
    EXPECT_FALSE(form->RTTimer->isActive());

    // No race name: nothing is sent.
    form->RTRegisterRaceButton->click();
    EXPECT_EQ(prompt.Texts("warning"), QStringList{"Must have a Race Name or Description to register the race!"});
    Type("RTRaceNameEdit", QStringLiteral("Cup & Slalom"));
    // The space is what makes this password invalid. Besides the warning, the refusal empties the
    // field.
    Type("RTPasswordEdit", QStringLiteral("pw 1"));
    form->RTRegisterRaceButton->click();
    EXPECT_EQ(prompt.Texts("warning").last(), "Password may only include characters and digits!");
    EXPECT_EQ(qobject_cast<QLineEdit*>(Control("RTPasswordEdit"))->text(), "");
    // Covers both refusals above: neither the missing name nor the bad password got as far as a
    // request.
    EXPECT_TRUE(server->Requests().isEmpty());

    // A reply that is no registration changes nothing.
    registration = QStringLiteral("0*") + Key + QStringLiteral("*");
    // The refusal emptied the field, so a password is typed again. The reply now holds race number
    // 0, the very value that stands for "not registered", so it cannot be taken as a registration.
    Type("RTPasswordEdit", QStringLiteral("pw1"));
    form->RTRegisterRaceButton->click();
    EXPECT_EQ(prompt.Texts("warning").last(), "Quorvane did not return a valid secure registration.");
    EXPECT_FALSE(Registered());

    registration = QStringLiteral("12*") + Key + QStringLiteral("*");
    form->RTRegisterRaceButton->click();
    ASSERT_TRUE(Registered());
    const RTDataType& rt = CurrentHalf().NonComp.RTData;
    EXPECT_EQ(rt.RTRaceID, 12);
    EXPECT_EQ(rt.RTRaceKey, Key);
    const LoopbackRequest sent = server->Requests().last();
    EXPECT_TRUE(sent.Target.endsWith("/rtregister.php"));
    // The "&" typed in the name is sent as the word "and".
    EXPECT_EQ(Fields(sent).queryItemValue("d"), "Cup and Slalom");
    EXPECT_EQ(Fields(sent).queryItemValue("p"), "pw1");
    EXPECT_EQ(Fields(sent).queryItemValue("v"), "2");
    // There is no key to send yet; the service hands it out in its reply to this request.
    EXPECT_FALSE(Fields(sent).hasQueryItem("k"));
    EXPECT_TRUE(prompt.Texts("information").last().startsWith("Your race has been registered.\r\r"));
    EXPECT_EQ(form->RTRegisterRaceButton->text(), "Un-Register Race");
    EXPECT_EQ(form->RTIDLabel->text(), "Quorvane ID is:   12");
    EXPECT_EQ(form->RTLinkLabel2->text(), server->Url("/race2.php?r=12"));
    EXPECT_FALSE(form->RTUploadButton->isHidden());
    EXPECT_FALSE(Control("RTRaceNameEdit")->isEnabled());
    EXPECT_TRUE(form->RTTimer->isActive());
    auto* userPdf = form->findChild<QAction*>(QStringLiteral("UploadUserPDFtoQuorvane1"));
    ASSERT_NE(userPdf, nullptr);
    EXPECT_TRUE(userPdf->isEnabled());
    // The file saved holds the registration.
    QFile saved(Defaults().CurrentRace);
    // No save command was given, so finding the number on disk shows that registering saves the
    // race by itself.
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("<RTRaceID>12</RTRaceID>"));

    // Cancel keeps it; a reply without "*" is shown as it is; "deleted*"
    // removes it.
    form->RTRegisterRaceButton->click();
    // No answer was queued for this click, so the question falls back to the prompt's default,
    // which declines.
    EXPECT_TRUE(Registered());
    deletion = QStringLiteral("No such race");
    prompt.QueueAnswer(true);
    form->RTRegisterRaceButton->click();
    EXPECT_EQ(prompt.Texts("warning").last(), "No such race");
    EXPECT_TRUE(Registered());
    deletion = QStringLiteral("deleted*");
    prompt.QueueAnswer(true);
    form->RTRegisterRaceButton->click();
    EXPECT_FALSE(Registered());
    EXPECT_TRUE(CurrentHalf().NonComp.RTData.RTRaceKey.isEmpty());
    EXPECT_EQ(prompt.Texts("information").last(), "Your race is no longer registered");
    EXPECT_EQ(form->RTRegisterRaceButton->text(), "Register Race");
    EXPECT_FALSE(form->RTTimer->isActive());
    EXPECT_FALSE(userPdf->isEnabled());
    // The last request is the successful removal. It still carries the number and key, although
    // both are cleared in the half by now.
    const LoopbackRequest removal = server->Requests().last();
    EXPECT_EQ(Fields(removal).queryItemValue("R"), "12");
    EXPECT_EQ(Fields(removal).queryItemValue("k"), Key);
}

TEST_F(LiveResultsTabTest, UploadAllIsDrainedByTheTimerEntryByEntry)
{
    SexType& half = CurrentHalf();
    for (int i = 1; i <= 3; ++i) {
        half.Comps[i].Bib = QString::number(i);
        half.Comps[i].Name = QStringLiteral("Racer%1").arg(i);
    }
    half.NumberComps = 3;
    // Registers the half directly, without the service. HeaderToScreen() below then brings the tab
    // in line with it, which starts the upload timer.
    half.NonComp.RTData.RTRaceID = 12;
    half.NonComp.RTData.RTRaceKey = Key;
    form->HeaderToScreen(half.NonComp);
    ASSERT_TRUE(form->RTTimer->isActive());
    form->RTUploadButton->click();
    // Entries queued minus entries already out: one "D", a "C" for each of the three racers and a
    // closing "Z", so 1 + 3 + 1 = 5. The event loop has not run since the click, so the timer
    // cannot have sent any yet.
    EXPECT_EQ(LiveResultQueueCount() - LiveResultQueueOut(), 5);
    ASSERT_TRUE(WaitFor([] { return LiveResultQueueEmpty(); }));
    QStringList tasks;
    // Task letter and bib are joined, so racer 2 reads "C2", while "D" and "Z" have no bib. A
    // repeated, lost or reordered entry would change the list; the rtack.php requests are left
    // out.
    for (const LoopbackRequest& r : server->Requests())
        if (r.Target.endsWith("/rtcomp.php"))
            tasks << Fields(r).queryItemValue("T") + Fields(r).queryItemValue("b");
    EXPECT_EQ(tasks, (QStringList{"D", "C1", "C2", "C3", "Z"}));
    // The queue can be empty before the label is rewritten, so the text gets a wait of its own.
    EXPECT_TRUE(WaitFor([this] { return form->RTQueueLabel->text() == "no data waiting to be sent"; }));
    EXPECT_TRUE(form->RTStatusLabel->text().startsWith("Connection Status : Connected "));
    EXPECT_TRUE(form->StatusPanelText(2).isEmpty());
}

TEST_F(LiveResultsTabTest, AFailingServiceLosesNoEntryAndTheQueueDrainsOnceItAnswers)
{
    // A shorter reply bound, so the client gives up on the silent service
    // within seconds (libcurl counts the posted body in its speed window, so
    // it takes some seconds more than the bound).
    HttpsTestOverrides overrides;
    // The struct starts out fresh, so the certificate file given in SetUp() has to be named again.
    overrides.CaFile = LoopbackHttpServer::CaFile();
    overrides.ReplyBoundSeconds = 1;
    SetHttpsTestOverrides(overrides);
    RTDataType& rt = CurrentHalf().NonComp.RTData;
    rt.RTRaceID = 12;
    rt.RTRaceKey = Key;
    // RTData was written directly, so SetRT() is needed to update the tab and start the upload
    // timer.
    form->SetRT();
    ASSERT_TRUE(form->RTTimer->isActive());

    for (int i = 0; i < int(std::size(FailingServices)); ++i) {
        const FailingService& service = FailingServices[i];
        SCOPED_TRACE(service.What);
        const QString text = QStringLiteral("Course hold %1").arg(i);
        // Requests before this point belong to earlier rounds and are skipped when counting.
        const qsizetype seen = server->Requests().size();
        // The exchange numbers of the requests that carried this entry.
        const auto sent = [&] {
            QStringList numbers;
            for (const LoopbackRequest& r : server->Requests().mid(seen))
                if (r.Target.endsWith("/rtcomp.php") && Fields(r).queryItemValue("mess") == text)
                    numbers << Fields(r).queryItemValue("X");
            return numbers;
        };
        const QString unable = QStringLiteral("Connection Status : Unable to connect");
        // Set before the entry is queued, so that its very first sending already meets the
        // failure.
        failing = i;
        QueueLiveResult(u'M', 0, text, QString(), QString());
        // The position of the entry just queued. Sent entries keep their place and only the out
        // index moves on, so the positions continue from round to round.
        const int slot = LiveResultQueueCount() - 1;
        // Answered at least once and sent again.
        ASSERT_TRUE(WaitFor(
            [&] { return sent().size() >= 2 && (service.StillConnected || form->RTStatusLabel->text() == unable); },
            30000))
            << form->RTStatusLabel->text().toStdString();
        // The out index still points at this entry, so no failure was mistaken for a delivery.
        // After the recovery below it stands at slot + 1.
        EXPECT_EQ(LiveResultQueueOut(), slot);
        const QStringList numbers = sent();
        // A retry keeps the exchange number of the first try, so the confirmation, twice that
        // number, fits whichever attempt is answered.
        EXPECT_EQ(numbers.count(numbers.first()), numbers.size()) << "the same entry each time";
        EXPECT_EQ(numbers.first(), QString::number(LiveResultQueue()[slot].RTX));
        if (service.StillConnected)
            EXPECT_TRUE(form->RTStatusLabel->text().startsWith("Connection Status : Connected "));
        else
            EXPECT_EQ(form->RTStatusLabel->text(), unable);
        EXPECT_EQ(form->RTQueueLabel->text(), "1 items left to send");
        EXPECT_EQ(form->StatusPanelText(2), "QV=1");

        // The service recovers: the entry is confirmed and the queue drains.
        failing = -1;
        // The limit is long because a request still held by the silent service has to time out
        // before the entry can be sent again.
        ASSERT_TRUE(WaitFor([] { return LiveResultQueueEmpty(); }, 30000));
        EXPECT_EQ(LiveResultQueueOut(), slot + 1);
        EXPECT_TRUE(WaitFor([this] {
            return form->RTQueueLabel->text() == "no data waiting to be sent" &&
                   form->RTStatusLabel->text().startsWith("Connection Status : Connected ");
        }));
        EXPECT_TRUE(form->StatusPanelText(2).isEmpty());
    }
}

TEST_F(LiveResultsTabTest, HelpBoxesAndTheLinkToTheClipboard)
{
    CurrentHalf().NonComp.RTData.RTRaceID = 7;
    form->SetRT();
    form->RTUploadAllHelpButton->click();
    form->RTPasswordHelpButton->click();
    form->SendDataInfoButton->click();
    form->RTLink2Clipboard->click();
    const QStringList shown = prompt.Texts("information");
    // One box per click, in click order. The size is asserted first because the checks below index
    // into the list.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_TRUE(shown[0].startsWith("Competitor information will automatically be uploaded\r"));
    EXPECT_TRUE(shown[1].contains("\rAt https://www.quorvane.com you'll be able to edit your race\r"));
    EXPECT_TRUE(shown[2].startsWith("Uncheck this box if you don't want data sent to Quorvane."));
    EXPECT_EQ(shown[3], "Link has been copied to clipboard");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), server->Url("/race2.php?r=7"));
}

TEST_F(LiveResultsTabTest, AttachedReportsAreListedAndViewed)
{
    CurrentHalf().NonComp.RTData.RTRaceID = 12;
    CurrentHalf().NonComp.RTData.RTRaceKey = Key;
    // The test owns the windows that the command brings up, so they are created before it is
    // triggered and outlive both modal loops.
    TRTManageAttachmentsForm attachments;
    TPrintForm preview;
    QStringList listed, viewed;
    prompt.QueueAnswer(true);
    // The first function starts the command, which blocks in the window's modal loop; the second
    // runs inside that loop. It has to end with reject(), or trigger() would never return.
    EXPECT_TRUE(WhileModal<TRTManageAttachmentsForm>([this] { form->ManageAttachedReports1->trigger(); },
                                                     [&](TRTManageAttachmentsForm& w) {
                                                         // Column 1 holds the report's name. A cell without
                                                         // an item gives null and is skipped.
                                                         for (int row = 0; row < w.ReportsGrid->rowCount(); ++row)
                                                             if (QTableWidgetItem* item = w.ReportsGrid->item(row, 1))
                                                                 listed << item->text();
                                                         // "View / Print Report": the report's lines in the report
                                                         // window.
                                                         w.ReportsGrid->setCurrentCell(0, 1);
                                                         prompt.QueueAnswer(true);
                                                         // A second modal loop inside the first. The print
                                                         // window is closed before the attachments window, so
                                                         // the loops unwind in the right order, and the lines
                                                         // are copied while the report is on show.
                                                         WhileModal<TPrintForm>([&w] { w.PrintButton->click(); },
                                                                                [&viewed](TPrintForm& p) {
                                                                                    viewed = TheReportEngine().Lines();
                                                                                    p.reject();
                                                                                });
                                                         w.reject();
                                                     }));
    // From the service's line "5,Run 1 Results" the name alone is shown; the leading "**" line
    // makes no row.
    EXPECT_EQ(listed, QStringList{"Run 1 Results"});
    // "^^^" in the reply separates the report's lines, and the blanks that indent "Bib 7" are
    // kept.
    EXPECT_EQ(viewed, (QStringList{"Run 1", "  Bib 7"}));
    const LoopbackRequest first = server->Requests().first();
    EXPECT_EQ(Fields(first).queryItemValue("R"), "12");
    EXPECT_EQ(Fields(first).queryItemValue("k"), Key);
}

TEST_F(LiveResultsTabTest, PrintPreviewHoldsTheUploadAndAttachesOnlyForARegisteredRace)
{
    // Starts with an unregistered half, where there is no race to attach a report to.
    TPrintForm preview;
    EXPECT_TRUE(WhileModal<TPrintForm>([&] { preview.exec(); },
                                       [](TPrintForm& w) {
                                           EXPECT_FALSE(w.AttachRTButton->isEnabled());
                                           w.reject();
                                       }));
    CurrentHalf().NonComp.RTData.RTRaceID = 12;
    CurrentHalf().NonComp.RTData.RTRaceKey = Key;
    form->SetRT();
    ASSERT_TRUE(form->RTTimer->isActive());
    EXPECT_TRUE(WhileModal<TPrintForm>([&] { preview.exec(); },
                                       [this](TPrintForm& w) {
                                           EXPECT_TRUE(w.AttachRTButton->isEnabled());
                                           // The timer ran just before exec(), so it is the open
                                           // preview that stops it. The check after the window
                                           // closes shows that uploads resume even when the
                                           // preview was rejected.
                                           EXPECT_FALSE(form->RTTimer->isActive());
                                           w.reject();
                                       }));
    EXPECT_TRUE(form->RTTimer->isActive());
}

TEST_F(LiveResultsTabTest, UploadPdfSendsTheFileUnderItsNameAndShowsAFailure)
{
    CurrentHalf().NonComp.RTData.RTRaceID = 12;
    CurrentHalf().NonComp.RTData.RTRaceKey = Key;
    TPDFSaveNameForm names;
    TGraphicsReportProgressForm progress;
    const QString file = dir.filePath("Course map of the slalom.pdf");
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4 x");
    // Closed so that the bytes are on disk before the upload reads the file.
    pdf.close();
    const auto upload = [&] {
        // Queued inside the lambda, so that each upload finds a file choice waiting.
        prompt.QueueOpenFile(file);
        return WhileModal<TPDFSaveNameForm>([this] { form->UploadPDF1->trigger(); },
                                            [](TPDFSaveNameForm& w) { w.accept(); });
    };
    ASSERT_TRUE(upload());
    const LoopbackRequest sent = server->Requests().last();
    EXPECT_TRUE(sent.Target.endsWith("/graphicsFileUpload.php"));
    // The name loses its ".pdf" and is cut to 20 characters, which ends it in the middle of
    // "slalom".
    EXPECT_EQ(Fields(sent).queryItemValue("RName"), "Course map of the sl");
    // The ten bytes of the file as hexadecimal pairs: "%" is 25, "P" is 50, and the final "x" is
    // 78.
    EXPECT_EQ(Fields(sent).queryItemValue("greport"), "25.50.44.46.2D.31.2E.34.20.78");
    EXPECT_TRUE(prompt.Texts("error").isEmpty());

    // A refusal closes the progress window and shows why.
    uploadStatus = 413;
    ASSERT_TRUE(upload());
    EXPECT_FALSE(progress.isVisible());
    // The first upload left no error, so this one belongs to the refused upload.
    ASSERT_EQ(prompt.Texts("error").size(), 1);
    EXPECT_TRUE(prompt.Texts("error")[0].startsWith("Quorvane rejected the request (HTTP 413)."));
}

TEST_F(LiveResultsTabTest, APdfAtTheSizeLimitIsPostedOnceAndOneByteMoreIsRefusedUnsent)
{
    CurrentHalf().NonComp.RTData.RTRaceID = 12;
    CurrentHalf().NonComp.RTData.RTRaceKey = Key;
    TPDFSaveNameForm names;
    TGraphicsReportProgressForm progress;
    const QString file = dir.filePath("Limit.pdf");
    // Writes a file of exactly the given size: the 9-byte start, then "x" up to the end, so
    // 10485751 of them at the limit. Both writes are checked for length, since a short file would
    // make the limit test pass for the wrong reason.
    const auto write = [&file](qint64 size) {
        QFile pdf(file);
        if (!pdf.open(QIODevice::WriteOnly))
            return false;
        const QByteArray start = "%PDF-1.7\n";
        return pdf.write(start) == start.size() &&
               pdf.write(QByteArray(size - start.size(), 'x')) == size - start.size();
    };
    const auto upload = [&] {
        prompt.QueueOpenFile(file);
        return WhileModal<TPDFSaveNameForm>([this] { form->UploadPDF1->trigger(); },
                                            [](TPDFSaveNameForm& w) { w.accept(); });
    };
    // Counts the PDF posts alone, so other traffic to the service cannot blur "posted once".
    const auto uploads = [this] {
        QList<LoopbackRequest> found;
        for (const LoopbackRequest& r : server->Requests())
            if (r.Target.endsWith("/graphicsFileUpload.php"))
                found << r;
        return found;
    };

    // 10 * 1024 * 1024 bytes, the 10 MB named in the error message.
    const qint64 limit = 10485760;
    ASSERT_TRUE(write(limit));
    ASSERT_TRUE(upload());
    EXPECT_TRUE(prompt.Texts("error").isEmpty());
    ASSERT_EQ(uploads().size(), 1);
    // Each byte as two hexadecimal digits, the bytes separated by ".".
    const QByteArray head = "RTID=12&RName=Limit&greport=";
    const QByteArray tail = "&v=2&k=" + Key.toUtf8();
    const QByteArray body = uploads()[0].Body;
    // n bytes take 2n digits and n - 1 dots, so 3n - 1 characters: 31457279 at the limit. The raw
    // body is compared, which avoids decoding a text of that length.
    EXPECT_EQ(body.size(), head.size() + (3 * limit - 1) + tail.size());
    EXPECT_TRUE(body.startsWith(head + "25.50.44.46.2D.31.2E.37.0A.78."));
    EXPECT_TRUE(body.endsWith(".78.78" + tail));
    EXPECT_FALSE(progress.isVisible());

    ASSERT_TRUE(write(limit + 1));
    // A true result does not mean that the file was sent: it is true here too, though the count
    // below stays at the one earlier upload.
    ASSERT_TRUE(upload());
    EXPECT_EQ(uploads().size(), 1) << "nothing sent";
    EXPECT_EQ(prompt.Texts("error"), QStringList{"Report file exceeds the 10 MB upload limit."});
    EXPECT_FALSE(progress.isVisible());
}

// The tab's logo previews through the real loader against a service that
// answers each logo on a connection of its own, and holds "A.jpg" back until
// the test lets it go.
class LiveResultsLogoTest : public LiveResultsTabTest {
protected:
    void SetUp() override
    {
        LiveResultsTabTest::SetUp();
        // The cache outlives a single test, and a logo left in it would keep the expected fetch
        // from happening.
        TheLogoCache().Clear();
        // Replaces the server of the base fixture. With replies given one after another, B.jpg
        // would wait behind the held A.jpg and could never overtake it. The new server has its own
        // address, so the URL is set again below.
        server = std::make_unique<LoopbackHttpServer>(
            LoopbackHttpServer::Mode::Tls, [this](const LoopbackRequest& r) { return Logo(r); },
            LoopbackHttpServer::Serving::Concurrent);
        SetLiveResultsURL(server->Url(QString()));
        left = qobject_cast<QComboBox*>(Control("RTLocationLogoCombo"));
        leftPreview = qobject_cast<QLabel*>(Control("imgLeftLogo"));
        right = qobject_cast<QComboBox*>(Control("RTRaceLogoCombo"));
        rightPreview = qobject_cast<QLabel*>(Control("imgRightLogo"));
        ASSERT_TRUE(left && leftPreview && right && rightPreview);
    }
    void TearDown() override
    {
        // Comes first, or a handler still holding A.jpg would keep Settle() waiting. Settling
        // before the cache is cleared stops a late load from filling it again or reaching a form
        // that is being destroyed.
        release = true;
        Settle();
        TheLogoCache().Clear();
        LiveResultsTabTest::TearDown();
    }

    std::optional<QByteArray> Logo(const LoopbackRequest& r)
    {
        // The part after the last slash, still percent-encoded, so Serve() has to be given names
        // in that form, such as "b%20c.jpg".
        const QByteArray name = r.Target.mid(r.Target.lastIndexOf('/') + 1);
        if (name == "A.jpg") {
            QElapsedTimer t;
            t.start();
            // The 20-second bound lets a failed test end by itself, and it lies within the 30
            // seconds that Settle() waits.
            while (!release && t.elapsed() < 20000)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Locked only after the wait. Held during it, the lock would block Serve() and the replies
        // for the other logos.
        const std::lock_guard<std::mutex> guard(logoLock);
        if (!logos.contains(name))
            return LoopbackHttpServer::Reply(404, "");
        return LoopbackHttpServer::Reply(200, logos.value(name));
    }
    void Serve(const QByteArray& name, const QByteArray& bytes)
    {
        const std::lock_guard<std::mutex> guard(logoLock);
        logos.insert(name, bytes);
    }
    static QByteArray Jpeg(Qt::GlobalColor colour)
    {
        // JPEG is lossy, so the colour may come back slightly changed; that is why previews are
        // compared with Near().
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPEG");
        return bytes;
    }
    // A one-pixel GIF of one colour.
    static QByteArray Gif(char red, char green, char blue)
    {
        // The length is given because the data contains zero bytes, at which a conversion from a
        // plain string would stop.
        QByteArray bytes("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
        const char colours[] = {red, green, blue, 0, 0, 0};
        bytes.append(colours, sizeof colours);
        bytes += QByteArray("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B", 16);
        return bytes;
    }
    void Choose(QComboBox* combo, const QString& name)
    {
        // Leaves the chosen name as the sole entry, then calls the form's change handler directly,
        // so the test does not rely on a signal of the combo box to start the load.
        combo->clear();
        combo->addItem(name);
        combo->setCurrentIndex(0);
        if (combo == left)
            form->RTLocationLogoComboChange();
        else
            form->RTRaceLogoComboChange();
    }
    // The colour in the middle of the preview, or an invalid one when it is empty.
    static QColor Shown(const QLabel* preview)
    {
        const QImage picture = preview->pixmap().toImage();
        return picture.isNull() ? QColor() : picture.pixelColor(picture.width() / 2, picture.height() / 2);
    }
    static bool Near(const QColor& shown, Qt::GlobalColor expected)
    {
        // Each channel may be off by up to 39, which leaves room for JPEG losses but keeps red,
        // green and blue well apart. An empty preview gives an invalid colour and is near nothing.
        const QColor e(expected);
        return shown.isValid() && std::abs(shown.red() - e.red()) < 40 && std::abs(shown.green() - e.green()) < 40 &&
               std::abs(shown.blue() - e.blue()) < 40;
    }
    int Fetches(const QByteArray& name) const
    {
        int n = 0;
        // The comparison counts as 1 or 0. It covers the full path, so the name must be given as
        // it is encoded in the request.
        for (const LoopbackRequest& r : server->Requests())
            n += r.Target == "/includes/logos/" + name;
        return n;
    }
    // Every load finished and its answer handed to the window.
    static void Settle()
    {
        // Waiting for the pool blocks this thread, so results meant for the window can only be
        // queued meanwhile. The two calls below deliver them; without those a check could still
        // see the old preview.
        QThreadPool::globalInstance()->waitForDone(30000);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    QComboBox* left = nullptr;
    QLabel* leftPreview = nullptr;
    QComboBox* right = nullptr;
    QLabel* rightPreview = nullptr;
    // Atomic because the test sets it while the server's handler is polling it.
    std::atomic<bool> release{false};
    std::mutex logoLock;
    QHash<QByteArray, QByteArray> logos;
};

TEST_F(LiveResultsLogoTest, TheLaterChoiceWinsOverASlowerEarlierOne)
{
    Serve("A.jpg", Jpeg(Qt::red));
    Serve("B.jpg", Jpeg(Qt::blue));
    Choose(left, "A.jpg");
    // The request is recorded on arrival, before its held reply. Waiting for it makes sure that A
    // is really under way when B is chosen.
    ASSERT_TRUE(WaitFor([this] { return Fetches("A.jpg") == 1; }));
    Choose(left, "B.jpg");
    ASSERT_TRUE(WaitFor([this] { return Near(Shown(leftPreview), Qt::blue); }));
    // A arrives last and is kept, but not shown.
    release = true;
    ASSERT_TRUE(WaitFor([this] { return !TheLogoCache().Find(server->Url("/includes/logos/A.jpg")).isEmpty(); }));
    // A may be in the cache before its result reaches the window. Settling gives the late picture
    // its chance to replace B, so the check below means something.
    Settle();
    EXPECT_TRUE(Near(Shown(leftPreview), Qt::blue));
}

TEST_F(LiveResultsLogoTest, ALogoIsFetchedOnceAndAskedForByItsBareEncodedName)
{
    Serve("C.gif", Gif('\x00', '\xFF', '\x00'));
    Choose(left, "C.gif");
    ASSERT_TRUE(WaitFor([this] { return Near(Shown(leftPreview), Qt::green); }));
    // A picture the preview cannot show empties it and asks nothing.
    Choose(left, "Sponsor.png");
    // Checked without waiting: the preview is emptied within the change handler itself.
    EXPECT_FALSE(Shown(leftPreview).isValid());
    Choose(left, "C.gif");
    ASSERT_TRUE(WaitFor([this] { return Near(Shown(leftPreview), Qt::green); }));
    // The second choice of C.gif was shown from the cache.
    EXPECT_EQ(Fetches("C.gif"), 1);

    Serve("b%20c.jpg", Jpeg(Qt::red));
    // The folder part is dropped and the space encoded, so "a/b c.jpg" is asked for as
    // "b%20c.jpg".
    Choose(right, "a/b c.jpg");
    ASSERT_TRUE(WaitFor([this] { return Near(Shown(rightPreview), Qt::red); }));
    Settle();
    const QList<LoopbackRequest> asked = server->Requests();
    // One request for C.gif and one for the right logo. A request for Sponsor.png would have made
    // it three.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].Target, "/includes/logos/b%20c.jpg");
    EXPECT_EQ(asked[1].Method, "GET");
    EXPECT_EQ(asked[1].Header("User-Agent"), "QuorvaneLogoPreview");
}

TEST_F(LiveResultsLogoTest, ALogoOverTwoMebibytesIsNeitherShownNorKept)
{
    QByteArray big = Jpeg(Qt::red);
    // Pads the picture with zeros to 3 MiB. JPEG readers ignore what follows the end of the image,
    // so it is too large but still readable.
    big += QByteArray(3 * 1024 * 1024 - big.size(), '\0');
    QImage whole;
    // Rules out the other explanation for an empty preview, a picture that cannot be decoded.
    ASSERT_TRUE(whole.loadFromData(big, "JPEG")) << "the picture itself can be shown";
    Serve("big.jpg", big);
    Choose(left, "big.jpg");
    ASSERT_TRUE(WaitFor([this] { return Fetches("big.jpg") == 1; }));
    // That nothing is shown or kept can be judged only once the load has finished; before that the
    // checks would pass for any logo.
    Settle();
    EXPECT_FALSE(Shown(leftPreview).isValid());
    EXPECT_TRUE(TheLogoCache().Find(server->Url("/includes/logos/big.jpg")).isEmpty());
}

}  // namespace
