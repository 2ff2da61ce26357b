// A graphic report's upload before the request: when it goes, where its PDF
// is written, and the file as the text of the form body.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/DataFolder.h"
#include "core/Exceptions.h"
#include "reports/GraphicReportModel.h"
#include "reports/ReportUpload.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// Each test gets its own temporary folder, which QTemporaryDir deletes together with the fixture.
// Write puts chosen bytes into a new PDF there, and Refusal turns the exception ConvertToHex
// throws for a file into a text to compare.
class ReportUploadTest : public GlobalsTest {
protected:
    QString Write(const QByteArray& bytes)
    {
        // The counter gives each file a new name, so several files in one test do not overwrite
        // each other.
        const QString path = dir.filePath(QStringLiteral("r%1.pdf").arg(++files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QString Refusal(const QString& path)
    {
        try {
            ConvertToHex(path);
        } catch (const EProgramError& e) {
            return e.Message();
        }
        // An empty text means that the file was accepted.
        return QString();
    }
    QTemporaryDir dir;
    int files = 0;
};

TEST_F(ReportUploadTest, TheFileBecomesUpperCasePairsJoinedByDots)
{
    // The length 3 is needed because a C string would end at the leading zero byte.
    EXPECT_EQ(ConvertToHex(Write(QByteArray("\x00\x1F\xAB", 3))), "00.1F.AB");
    EXPECT_EQ(ConvertToHex(Write("%")), "25");

    const QString limit = Write(QByteArray(MaxReportUploadBytes, 'x'));
    // Two digits a byte and a dot between bytes: 10485760 * 3 - 1 = 31457279.
    EXPECT_EQ(ConvertToHex(limit).size(), 31457279);
    EXPECT_EQ(Refusal(Write(QByteArray(MaxReportUploadBytes + 1, 'x'))), "Report file exceeds the 10 MB upload limit.");
    EXPECT_EQ(Refusal(Write(QByteArray())), "The report file is empty.");
    EXPECT_FALSE(Refusal(dir.filePath("missing.pdf")).isEmpty());
}

TEST_F(ReportUploadTest, OnlyARegisteredSendingRaceWithTheBoxAndATitleUploads)
{
    RTDataType rt;
    rt.RTRaceID = 12;
    EXPECT_TRUE(ReportUploadWanted(rt, true, "Results"));
    EXPECT_FALSE(ReportUploadWanted(rt, false, "Results"));
    EXPECT_FALSE(ReportUploadWanted(rt, true, "  "));
    rt.RTDontSend = true;
    EXPECT_FALSE(ReportUploadWanted(rt, true, "Results"));
    // The flag goes back first, so that the race ID of 0 is the only reason left to refuse.
    rt.RTDontSend = false;
    rt.RTRaceID = 0;
    EXPECT_FALSE(ReportUploadWanted(rt, true, "Results"));
}

TEST_F(ReportUploadTest, TheFileStaysInTheReportsFolder)
{
    AssignDataPath(dir.path());
    const QString name = ReportUploadFileName(12, QStringLiteral("../../Run 1 / Results"));
    EXPECT_EQ(QFileInfo(name).absolutePath(), QDir(ReportsDirectory()).absolutePath());
    // The space on each side of the dropped slash stays, hence two spaces.
    EXPECT_EQ(QFileInfo(name).fileName(), "12 Run 1  Results.pdf");
    EXPECT_EQ(ReportUploadData(12, "Run+1", "25.50"), "&RTID=12&RName=Run+1&greport=25.50");
}

}  // namespace
