// The audit window's rows: the lines of one run split into their four
// columns, newest first.

#include <gtest/gtest.h>

#include <QDateTime>

#include "scoring/AuditLines.h"
#include "scoring/ResultTexts.h"
#include "tests/support/HalfFixture.h"
#include "timing/screens/logic/AuditView.h"

namespace {

// Gives runs audit lines stamped with fixed times and compares the rows AuditGridRows makes of
// them, blanks included. The cases cover a run without lines, one with more lines than the grid
// shows, and a result whose own comma could be taken for a column break.
class AuditViewTest : public HalfTest {
protected:
    AuditViewTest() : HalfTest(2) {}
};

TEST_F(AuditViewTest, NoLinesGiveOneBlankRow)
{
    const std::vector<AuditGridRow> rows = AuditGridRows(TimeType{});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], AuditGridRow{});
}

TEST_F(AuditViewTest, TwentyLinesNewestFirst)
{
    TimeType run;
    const QDateTime first(QDate(2026, 1, 9), QTime(8, 5, 7));
    for (int i = 1; i <= 22; ++i)
        AddAuditLineAt(run, QStringLiteral("1:0%1.00    ").arg(i % 10), QStringLiteral("Source %1").arg(i),
                       first.addSecs(3600 * i));
    const std::vector<AuditGridRow> rows = AuditGridRows(run);
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[0], (AuditGridRow{"1/10/2026", "6:05:07 am", "1:02.00", " Source 22"}));
    EXPECT_EQ(rows[19].Source, " Source 3");
    EXPECT_EQ(rows[19].Time, "11:05:07 am");
}

TEST_F(AuditViewTest, DisqualificationRuleWithACommaSplitsIntoItsColumns)
{
    CompetitorType c;
    c.Time[1].Status = 4;
    c.Time[1].DSQRule = QStringLiteral("614.2, line 3");
    const QString result = RunResultWithDSQReason(c, 1);
    ASSERT_TRUE(result.contains(QLatin1Char(',')));
    AddAuditLineAt(c.Time[1], result, QString::fromLatin1(AuditSourceTODEdit),
                   QDateTime(QDate(2026, 2, 3), QTime(14, 0, 9)));
    const std::vector<AuditGridRow> rows = AuditGridRows(c.Time[1]);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Date, "2/3/2026");
    EXPECT_EQ(rows[0].Time, "2:00:09 pm");
    // The rule's comma comes out as a semicolon, which keeps the result in one column and the
    // source in the next.
    EXPECT_EQ(rows[0].Result, "DSQ Rule 614.2; line 3");
    EXPECT_EQ(rows[0].Source, " TOD Edit");
}

}  // namespace
