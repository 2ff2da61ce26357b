// The impulse fix on a real timing log: the single-course screen times the
// u12 recording from the ALGE TdC 8000 Plus on a pseudo-terminal, then the
// fix opens for the first starter at its start, the operator moves to
// another competitor's finish and clicks it: the run is TIME with that
// finish and one "Electronic Time (via TOD Fix)" line.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/RaceLogs.h"
#include "scoring/AuditLines.h"
#include "tests/app/AlgeTimerScreenFixture.h"
#include "tests/support/WhileModal.h"
#include "timing/screens/TODFixForm.h"

namespace {

class TodFixOnRecordedLogTest : public AlgeTimerScreenTest {
protected:
    // The recording's lines and its bibs in start order.
    void ReadRecording()
    {
        lines = RecordingLines();
        for (const QString& line : lines) {
            const QStringList p = line.simplified().split(QLatin1Char(' '));
            if (p.size() >= 3 && p[1] == QLatin1String("C0"))
                bibs << QString::number(p[0].toInt());
        }
    }
    // The first log line that starts with the text.
    static int LogLineOf(const QString& start)
    {
        const QStringList& log = TimingLogLines();
        for (int i = 0; i < log.size(); ++i)
            if (log[i].trimmed().startsWith(start))
                return i;
        return -1;
    }
    QStringList lines;
    QStringList bibs;
};

TEST_F(TodFixOnRecordedLogTest, AnotherFinishIsPickedFromTheScreensLog)
{
    ReadRecording();
    ASSERT_GT(bibs.size(), 2);
    for (const QString& bib : bibs) {
        CompetitorType& c = Append();
        c.Bib = bib;
        c.StartNumber = bib;
        c.Name = QStringLiteral("U12 RACER ") + bib;
    }
    OpenFirstRun();
    TypeAtStart(bibs[0]);
    for (const QString& line : lines)
        Write(line);
    ASSERT_TRUE(WaitFor([this] { return screen->Session.OnCourse[0].isEmpty(); }));

    const int first = SlotOf(bibs[0].toInt());
    const int other = SlotOf(bibs[2].toInt());
    const CompetitorType timed = Half().Comps[first];
    ASSERT_EQ(timed.Time[1].Status, 1);
    const int64_t otherFinish = Half().Comps[other].Time[1].MicroFinish;
    ASSERT_GT(otherFinish, timed.Time[1].MicroFinish);
    const int finishLine = LogLineOf(QStringLiteral("Bib %1 finish assigned").arg(bibs[2], -4));
    ASSERT_GE(finishLine, 0);

    // The screen closed, as for the main window's "TOD Fix" (its window
    // would lie over the fix's under the pointer).
    prompt.QueueAnswer(true);
    screen->close();
    ASSERT_TRUE(WaitFor([this] { return !screen->isVisible(); }));
    const size_t boxes = prompt.shown.size();

    CompetitorType fixed;
    const bool ran = WhileModal<TTODFixForm>(
        [&] { fixed = RunTODFix(timed, first, 1, form.get()); },
        [&](TTODFixForm& fix) {
            // Opened at the start, which is marked in the sixth row or above.
            const int startLine = LogLineOf(QStringLiteral("Bib %1 start assigned").arg(bibs[0], -4));
            ASSERT_GE(startLine, 0);
            EXPECT_EQ(fix.TODGrid->item(startLine - fix.Model.LogStart, 0)->text(), QStringLiteral("   Start->>"));
            // Down to the other finish, over it and a click.
            while (finishLine - fix.Model.LogStart >= TodFixRows && fix.Down1Button->isEnabled())
                fix.Down1Button->click();
            const int row = finishLine - fix.Model.LogStart;
            ASSERT_GE(row, 1);
            ASSERT_LT(row, TodFixRows);
            // From the row above onto it (the hint follows a change of row).
            QTest::mouseMove(fix.TODGrid->viewport(), QPoint(100, (row - 1) * TodFixRowPitch + 5));
            const QPoint at(100, row * TodFixRowPitch + 5);
            QTest::mouseMove(fix.TODGrid->viewport(), at);
            EXPECT_EQ(fix.PLabel1->text(), QStringLiteral("This Finish creates a valid elapsed of"));
            QTest::mouseClick(fix.TODGrid->viewport(), Qt::LeftButton, {}, at);
            fix.OKButton->click();
        });
    ASSERT_TRUE(ran);
    EXPECT_EQ(prompt.shown.size(), boxes) << prompt.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fixed.Time[1].MicroFinish, otherFinish);
    EXPECT_EQ(fixed.Time[1].MicroStart, timed.Time[1].MicroStart);
    EXPECT_EQ(fixed.Time[1].Status, 1);
    int fixLines = 0;
    for (int n = 1; n <= CountAuditLines(fixed.Time[1]); ++n)
        fixLines += AuditLineSource(fixed.Time[1], n).trimmed() == QLatin1String(AuditSourceTODFix) ? 1 : 0;
    EXPECT_EQ(fixLines, 1);
    EXPECT_EQ(CountAuditLines(fixed.Time[1]), CountAuditLines(timed.Time[1]) + 1);
}

}  // namespace
