// The Live Results tab offscreen against a scripted live results service:
// registering and un-registering a race half, the tab's two faces, "Upload
// All Competitors" drained by the upload timer, and the help boxes.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>
#include <memory>

#include "app/MainForm.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/Https.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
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

const QString Key = QStringLiteral("0123456789abcdef0123456789abcdef");

// The service's decoded form fields of a request.
QUrlQuery Fields(const LoopbackRequest& r)
{
    QByteArray body = r.Body;
    body.replace('+', ' ');
    return QUrlQuery(QString::fromUtf8(body));
}

class LiveResultsTabTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(config.isValid() && dir.isValid());
        AssignDataPath(dir.path());
        const QString file = dir.filePath("Cup.Tindrel");
        ASSERT_TRUE(NewRace(file, true));
        Defaults().CurrentRace = file;
        ASSERT_TRUE(LoadRace());
        Race().CurrentSex = 1;
        ClearLiveResultQueue();
        HttpsTestOverrides overrides;
        overrides.CaFile = LoopbackHttpServer::CaFile();
        SetHttpsTestOverrides(overrides);
        server = std::make_unique<LoopbackHttpServer>(LoopbackHttpServer::Mode::Tls,
                                                      [this](const LoopbackRequest& r) { return Answer(r); });
        SetLiveResultsURL(server->Url(QString()));
        form = std::make_unique<TMainForm>();
        form->HeaderToScreen(CurrentHalf().NonComp);
    }
    void TearDown() override
    {
        form.reset();
        server.reset();
        ClearHttpsTestOverrides();
        ClearLiveResultQueue();
        GlobalsTest::TearDown();
    }
    std::optional<QByteArray> Answer(const LoopbackRequest& r)
    {
        const QUrlQuery f = Fields(r);
        QByteArray body;
        if (r.Target.endsWith("rtregister.php"))
            body = registration.toUtf8();
        else if (r.Target.endsWith("rtattachedreports.php"))
            body = f.hasQueryItem("rp") ? QByteArray("Run 1^^^  Bib 7\n") : QByteArray("**\n5,Run 1 Results\n");
        else if (r.Target.endsWith("graphicsFileUpload.php"))
            return LoopbackHttpServer::Reply(uploadStatus, "**");
        else if (r.Target.endsWith("rtdelete.php"))
            body = deletion.toUtf8();
        else
            body = QByteArray::number(2 * f.queryItemValue("X").toLongLong()) + "*";
        return LoopbackHttpServer::Reply(200, body);
    }
    QWidget* Control(const char* name) const { return form->HeaderControl(QLatin1String(name)); }
    void Type(const char* name, const QString& text) { qobject_cast<QLineEdit*>(Control(name))->setText(text); }
    bool WaitFor(const std::function<bool()>& done, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QTest::qWait(20);
        return done();
    }
    bool Registered() const { return CurrentHalf().NonComp.RTData.RTRaceID != 0; }

    TempConfigHome config;
    QTemporaryDir dir;
    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<TMainForm> form;
    QString registration = QStringLiteral("12*") + Key + QStringLiteral("*");
    QString deletion = QStringLiteral("deleted*");
    int uploadStatus = 200;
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
    Type("RTPasswordEdit", QStringLiteral("pw 1"));
    form->RTRegisterRaceButton->click();
    EXPECT_EQ(prompt.Texts("warning").last(), "Password may only include characters and digits!");
    EXPECT_EQ(qobject_cast<QLineEdit*>(Control("RTPasswordEdit"))->text(), "");
    EXPECT_TRUE(server->Requests().isEmpty());

    // A reply that is no registration changes nothing.
    registration = QStringLiteral("0*") + Key + QStringLiteral("*");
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
    EXPECT_EQ(Fields(sent).queryItemValue("d"), "Cup and Slalom");
    EXPECT_EQ(Fields(sent).queryItemValue("p"), "pw1");
    EXPECT_EQ(Fields(sent).queryItemValue("v"), "2");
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
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("<RTRaceID>12</RTRaceID>"));

    // Cancel keeps it; a reply without "*" is shown as it is; "deleted*"
    // removes it.
    form->RTRegisterRaceButton->click();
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
    half.NonComp.RTData.RTRaceID = 12;
    half.NonComp.RTData.RTRaceKey = Key;
    form->HeaderToScreen(half.NonComp);
    ASSERT_TRUE(form->RTTimer->isActive());
    form->RTUploadButton->click();
    EXPECT_EQ(LiveResultQueueCount() - LiveResultQueueOut(), 5);
    ASSERT_TRUE(WaitFor([] { return LiveResultQueueEmpty(); }));
    QStringList tasks;
    for (const LoopbackRequest& r : server->Requests())
        if (r.Target.endsWith("/rtcomp.php"))
            tasks << Fields(r).queryItemValue("T") + Fields(r).queryItemValue("b");
    EXPECT_EQ(tasks, (QStringList{"D", "C1", "C2", "C3", "Z"}));
    EXPECT_TRUE(WaitFor([this] { return form->RTQueueLabel->text() == "no data waiting to be sent"; }));
    EXPECT_TRUE(form->RTStatusLabel->text().startsWith("Connection Status : Connected "));
    EXPECT_TRUE(form->StatusPanelText(2).isEmpty());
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
    TRTManageAttachmentsForm attachments;
    TPrintForm preview;
    QStringList listed, viewed;
    prompt.QueueAnswer(true);
    EXPECT_TRUE(WhileModal<TRTManageAttachmentsForm>([this] { form->ManageAttachedReports1->trigger(); },
                                                     [&](TRTManageAttachmentsForm& w) {
                                                         for (int row = 0; row < w.ReportsGrid->rowCount(); ++row)
                                                             if (QTableWidgetItem* item = w.ReportsGrid->item(row, 1))
                                                                 listed << item->text();
                                                         // "View / Print Report": the report's lines in the report
                                                         // window.
                                                         w.ReportsGrid->setCurrentCell(0, 1);
                                                         prompt.QueueAnswer(true);
                                                         WhileModal<TPrintForm>([&w] { w.PrintButton->click(); },
                                                                                [&viewed](TPrintForm& p) {
                                                                                    viewed = TheReportEngine().Lines();
                                                                                    p.reject();
                                                                                });
                                                         w.reject();
                                                     }));
    EXPECT_EQ(listed, QStringList{"Run 1 Results"});
    EXPECT_EQ(viewed, (QStringList{"Run 1", "  Bib 7"}));
    const LoopbackRequest first = server->Requests().first();
    EXPECT_EQ(Fields(first).queryItemValue("R"), "12");
    EXPECT_EQ(Fields(first).queryItemValue("k"), Key);
}

TEST_F(LiveResultsTabTest, PrintPreviewHoldsTheUploadAndAttachesOnlyForARegisteredRace)
{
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
    pdf.close();
    const auto upload = [&] {
        prompt.QueueOpenFile(file);
        return WhileModal<TPDFSaveNameForm>([this] { form->UploadPDF1->trigger(); },
                                            [](TPDFSaveNameForm& w) { w.accept(); });
    };
    ASSERT_TRUE(upload());
    const LoopbackRequest sent = server->Requests().last();
    EXPECT_TRUE(sent.Target.endsWith("/graphicsFileUpload.php"));
    EXPECT_EQ(Fields(sent).queryItemValue("RName"), "Course map of the sl");
    EXPECT_EQ(Fields(sent).queryItemValue("greport"), "25.50.44.46.2D.31.2E.34.20.78");
    EXPECT_TRUE(prompt.Texts("error").isEmpty());

    // A refusal closes the progress window and shows why.
    uploadStatus = 413;
    ASSERT_TRUE(upload());
    EXPECT_FALSE(progress.isVisible());
    ASSERT_EQ(prompt.Texts("error").size(), 1);
    EXPECT_TRUE(prompt.Texts("error")[0].startsWith("Quorvane rejected the request (HTTP 413)."));
}

}  // namespace
