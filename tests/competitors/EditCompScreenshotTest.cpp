// Pictures of the competitor editor for the documentation: an alpine FIS
// race, and the look-up list offered while a name is typed. Runs only when TINDREL_SCREENSHOT_DIR names a folder (under
// Xvfb, as the README says); otherwise skipped.
#include <gtest/gtest.h>

#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QTest>

#include "competitors/EditCompForm.h"
#include "core/ChangeStamps.h"
#include "scoring/AuditLines.h"
#include "tests/competitors/LookupListsFixture.h"
#include "tests/support/HalfFixture.h"

namespace {

class EditCompScreenshotTest : public HalfTest {
protected:
    EditCompScreenshotTest() : HalfTest(2) {}
};

TEST_F(EditCompScreenshotTest, AlpineFISRace)
{
    // The folder is read before any data is set up, so an ordinary run is reported as skipped and
    // writes no picture.
    const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    H().RaceType = 3;
    H().RaceLevel = QLatin1Char('F');
    H().LGB = QStringLiteral("USSA");
    H().Country = QStringLiteral("USA");
    CompetitorType& c = Append();
    c.Bib = QStringLiteral("12");
    c.StartNumber = QStringLiteral("12");
    c.Name = QStringLiteral("LAMBERT, Elise");
    c.USSANumber = QStringLiteral("6530444");
    c.FISNumber = QStringLiteral("540121");
    c.YearOfBirth = 2005;
    c.Team = QStringLiteral("FRA");
    c.ClubQuota = QStringLiteral("MBSC");
    c.CompClass = QStringLiteral("U21");
    c.AmountPaid = 8500;
    // Points are held in hundredths, so i = 1 gives 2350 + 411 = 2761, or 27.61, and i = 6 gives
    // 4816, or 48.16.
    for (int i = 1; i <= 6; ++i) {
        c.UssaPoints[i] = 2350 + 411 * i;
        c.FisPoints[i] = 2870 + 377 * i;
    }
    // Must follow the loop, which would otherwise put 2870 + 377 = 3247 back into this entry.
    c.FisPoints[1] = 104250;  // 1042.50
    // 71234 ms is 1:11.234; the audit line below gives the same time cut to hundredths.
    SetRunMs(c, 1, 71234);
    AddAuditLine(c.Time[1], QStringLiteral("1:11.23"), QStringLiteral("Electronic Time (via Single Course Timing)"));
    // Run 2 carries a status and a gate number where run 1 has a time.
    c.Time[2].Status = 4;
    c.Time[2].GateNumber = 23;
    StampCompetitorChange(c);
    TEditCompForm form;
    // Loaded only now, when the record above is complete.
    form.LoadCompetitor(Half(), 1);
    form.show();
    // Runs the event loop so that the window is laid out and painted before it is grabbed.
    QTest::qWait(200);
    ASSERT_TRUE(form.grab().save(QDir(folder).filePath(QStringLiteral("competitor-editor.png"))));
}

using EditCompLookupScreenshotTest = LookupListsTest;

TEST_F(EditCompLookupScreenshotTest, NameLookupList)
{
    const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    TEditCompForm form;
    form.ClearEditComp();
    form.show();
    form.Edit5->setFocus();
    // Setting the text is enough to open the list: the panel must be visible on the next line,
    // before any events are run. The fixture's lists hold MÜLLER and MULLER.
    form.Edit5->setText(QStringLiteral("MÜL"));
    ASSERT_TRUE(form.CompLookupPanel->isVisible());
    QTest::qWait(200);
    ASSERT_TRUE(form.grab().save(QDir(folder).filePath(QStringLiteral("editor-lookup.png"))));
}

}  // namespace
