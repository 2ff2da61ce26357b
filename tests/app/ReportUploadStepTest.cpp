// A graphic report's upload to a scripted live results service: the PDF in
// the reports folder is what the service receives, and a refusal shows its
// box.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "app/ReportUploadStep.h"
#include "core/DataFolder.h"
#include "core/Https.h"
#include "core/RaceStore.h"
#include "exchange/LiveResultsRequests.h"
#include "reports/GraphicReportModel.h"
#include "reports/windows/ReportLayout.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

// Runs UploadGraphicReport end to end against a TLS server on the loopback interface. SetUp gives
// the current half a race ID and key, then points the global live results URL and HTTPS overrides
// at that server. One test compares the form fields received with the PDF read back from disk; the
// other changes the reply status before uploading.
const QString Key = QStringLiteral("0123456789abcdef0123456789abcdef");

class ReportUploadStepTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        AssignDataPath(dir.path());
        Race().CurrentSex = 1;
        CurrentHalf().NonComp.RTData.RTRaceID = 12;
        CurrentHalf().NonComp.RTData.RTRaceKey = Key;
        HttpsTestOverrides overrides;
        overrides.CaFile = LoopbackHttpServer::CaFile();
        SetHttpsTestOverrides(overrides);
        // The handler reads status when a request arrives, so a test can still change the reply
        // after SetUp.
        server = std::make_unique<LoopbackHttpServer>(LoopbackHttpServer::Mode::Tls, [this](const LoopbackRequest&) {
            return LoopbackHttpServer::Reply(status, "**");
        });
        SetLiveResultsURL(server->Url(QString()));
    }
    void TearDown() override
    {
        // The server goes first, while the status its handler reads through the fixture still
        // exists.
        server.reset();
        ClearHttpsTestOverrides();
        GlobalsTest::TearDown();
    }
    QTemporaryDir dir;
    std::unique_ptr<LoopbackHttpServer> server;
    int status = 200;
};

TEST_F(ReportUploadStepTest, TheServiceGetsTheBytesOfThePdfInTheReportsFolder)
{
    const PreparedReport report = PrepareReport(GraphicRenderInput());
    ASSERT_TRUE(UploadGraphicReport(report, QStringLiteral("Run 1 Results")));
    // The leading 12 is the RTRaceID from SetUp, which also comes back as RTID below.
    QFile pdf(QDir(ReportsDirectory()).filePath("12 Run 1 Results.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    ASSERT_TRUE(bytes.startsWith("%PDF-"));

    // Exactly one request: a repeated upload fails here, and the index below stays in range.
    ASSERT_EQ(server->Requests().size(), 1);
    const LoopbackRequest sent = server->Requests()[0];
    EXPECT_TRUE(sent.Target.endsWith("/graphicsFileUpload.php"));
    QByteArray body = sent.Body;
    // QUrlQuery leaves a plus as it is, so form-encoded spaces are restored first; a real plus,
    // sent as %2B, is decoded only afterwards.
    const QUrlQuery fields(QString::fromUtf8(body.replace('+', ' ')));
    EXPECT_EQ(fields.queryItemValue("RTID"), "12");
    EXPECT_EQ(fields.queryItemValue("RName"), "Run 1 Results");
    EXPECT_EQ(fields.queryItemValue("k"), Key);
    // The PDF travels as hex digits with dots among them: without the dots, 2550 decodes to "%P",
    // the start of the file.
    EXPECT_EQ(QByteArray::fromHex(fields.queryItemValue("greport").remove(QLatin1Char('.')).toLatin1()), bytes);
}

TEST_F(ReportUploadStepTest, ARefusalShowsTheUploadBox)
{
    status = 413;
    EXPECT_FALSE(UploadGraphicReport(PrepareReport(GraphicRenderInput()), QStringLiteral("Results")));
    ASSERT_EQ(prompt.Texts("error").size(), 1);
    EXPECT_EQ(prompt.Texts("error")[0],
              "Report upload failed: Quorvane rejected the request (HTTP 413). Check the software version and race "
              "registration.\r\rThe report is still available to preview and save.");
}

}  // namespace
