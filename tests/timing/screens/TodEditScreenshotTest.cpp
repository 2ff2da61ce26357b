// A picture of the time-of-day editor for the documentation: a competitor of
// a two-run race with both runs timed, intermediates, a speed trap and a
// hand time. Runs only when TINDREL_SCREENSHOT_DIR names a folder (under
// Xvfb, as the README says); otherwise skipped.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "scoring/AuditLines.h"
#include "tests/support/HalfFixture.h"
#include "timing/screens/TODEditForm.h"

namespace {

constexpr int64_t Second = 1000000;

class TodEditScreenshotTest : public HalfTest {
protected:
    TodEditScreenshotTest() : HalfTest(2) {}
};

TEST_F(TodEditScreenshotTest, TwoTimedRuns)
{
    const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    H().NumIntervals = 2;
    H().STData.STNumSTs = 1;
    H().STData.STLength[1] = 2000;  // 20 feet
    CompetitorType c;
    c.Bib = QStringLiteral("12");
    c.Name = QStringLiteral("LAMBERT, Elise");
    SetRunMicro(c, 1, 61234567);
    c.Time[1].MicroInterval[1] = TenOClock + 21 * Second + 412300;
    c.Time[1].MicroInterval[2] = TenOClock + 43 * Second + 87100;
    c.Time[1].MicroStartOfSpeed[1] = TenOClock + 50 * Second;
    c.Time[1].MicroEndOfSpeed[1] = TenOClock + 50 * Second + 210000;
    c.Time[1].Alt1Start = TenOClock;
    c.Time[1].Alt1Fini = TenOClock + 61 * Second + 300000;
    AddAuditLine(c.Time[1], QStringLiteral("1:01.23"), QString::fromLatin1(AuditSourceSingleCourse));
    SetRunMicro(c, 2, 63908211);
    c.Time[2].MicroStart += 3600 * Second;
    c.Time[2].MicroFinish += 3600 * Second;
    c.Time[2].MicroInterval[1] = c.Time[2].MicroStart + 22 * Second + 5000;
    AddAuditLine(c.Time[2], QStringLiteral("1:03.90"), QString::fromLatin1(AuditSourceSingleCourse));
    AddAuditLine(c.Time[2], QStringLiteral("1:03.90"), QString::fromLatin1(AuditSourceTODEdit));
    TTODEditForm form;
    form.TODComp = c;
    form.show();
    QTest::qWait(200);
    ASSERT_TRUE(form.grab().save(QDir(folder).filePath(QStringLiteral("tod-editor.png"))));
}

}  // namespace
