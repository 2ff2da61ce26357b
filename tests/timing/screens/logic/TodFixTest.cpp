// The impulse fix: the time read from a log line, the page and its
// navigation, the markers, the hint, the picks and the audit lines at close.

#include <gtest/gtest.h>

#include <ostream>

#include <QStringList>

#include "core/TimeTexts.h"
#include "scoring/AuditLines.h"
#include "tests/support/HalfFixture.h"
#include "timing/screens/logic/TodFix.h"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

constexpr int64_t Tod(int h, int m, int s, int micro = 0) { return ((int64_t{h} * 60 + m) * 60 + s) * 1000000 + micro; }

// Bib b's run-1 start and finish as the single-course screen logs them.
QString StartLine(int bib, int64_t t)
{
    return QStringLiteral("Bib %1 start assigned ").arg(bib, -4) + FormatMicroseconds(t, 15).trimmed() +
           QStringLiteral(" run 1");
}
QString FinishLine(int bib, int64_t t)
{
    return QStringLiteral("Bib %1 finish assigned ").arg(bib, -4) + FormatMicroseconds(t, 15) +
           QStringLiteral(" run 1");
}

// n filler lines with no time, with the given lines put at their indexes.
QStringList LogOf(int n, const std::vector<std::pair<int, QString>>& at = {})
{
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("  note %1  ").arg(i);
    for (const auto& [i, line] : at)
        lines[i] = line;
    return lines;
}

class TodFixTest : public HalfTest {
protected:
    TodFixTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        comp.Bib = QStringLiteral("12");
        comp.Name = QStringLiteral("Racer Twelve");
    }
    TodFixModel fix;
    CompetitorType comp;
};

TEST_F(TodFixTest, TimeTokenOfALine)
{
    struct Case {
        const char* line;
        int64_t time;
    } cases[] = {
        {"Bib 7    intermediate 3 10:00:01.234567 run 1", Tod(10, 0, 1, 234567)},
        {"Start received  10:00:00.000", Tod(10, 0, 0)},
        {"Bib 3    finish assigned 10:01:02.5 run 2", Tod(10, 1, 2, 500000)},
        {"10:00:07.25 Finish received", Tod(10, 0, 7, 250000)},
        // the word of the first colon, wherever the kind word is
        {"Blue Start 09:59:58.100000 assigned to bib 12", Tod(9, 59, 58, 100000)},
        {"False start,  bib 12", 0},                        // no kind word, no time
        {"Timer note 10:00:00.000", 0},                     // no kind word
        {"Finish ignored, no time", 0},                     // no colon
        {"Bib 4    start assigned 25:00:00.000 run 1", 0},  // out of the day
        {"Bib 4    start assigned 10:75:00.000 run 1", 0},
        {"Bib 4    start assigned 1x:00:00 run 1", 0},
        {"Start received :", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TodFixLineTime(QString::fromLatin1(c.line)), c.time) << c.line;
    // A refused word shows no box.
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(TodFixTest, OpensWithTheStartInTheSixthRow)
{
    struct Case {
        int lines;
        int startLine;  // -1: the run has no start
        int logStart;
    } cases[] = {{100, 60, 55}, {100, 3, 0}, {100, 98, 80}, {100, -1, 0}, {20, 10, 0}, {5, 2, 0}};
    for (const Case& c : cases) {
        CompetitorType k = comp;
        QStringList log = LogOf(c.lines);
        if (c.startLine >= 0) {
            k.Time[1].MicroStart = Tod(10, 0, 0);
            log[c.startLine] = StartLine(12, Tod(10, 0, 0));
        }
        fix.Open(k, 1, log);
        EXPECT_EQ(fix.LogStart, c.logStart) << c.lines << " " << c.startLine;
        if (c.startLine >= 0) {
            EXPECT_EQ(fix.MarkerAt(c.startLine - fix.LogStart), QStringLiteral("   Start->>"));
        }
    }
}

TEST_F(TodFixTest, NavigationStaysWithinTheLog)
{
    fix.Open(comp, 1, LogOf(20));
    EXPECT_FALSE(fix.CanGoUp());
    EXPECT_FALSE(fix.CanGoDown());
    fix.Down(TodFixPageStep);
    EXPECT_EQ(fix.LogStart, 0);
    EXPECT_EQ(fix.BarHeight(380), 0);

    fix.Open(comp, 1, LogOf(150));  // pages 0..130
    fix.Down(100);
    EXPECT_EQ(fix.LogStart, 100);
    EXPECT_EQ(fix.BarHeight(390), 300);
    fix.Down(100);
    EXPECT_EQ(fix.LogStart, 130);
    EXPECT_FALSE(fix.CanGoDown());
    EXPECT_EQ(fix.BarHeight(390), 390);
    fix.Up(TodFixPageStep);
    EXPECT_EQ(fix.LogStart, 111);
    fix.Up(100);
    EXPECT_EQ(fix.LogStart, 11);
    fix.Up(100);
    EXPECT_EQ(fix.LogStart, 0);
    EXPECT_FALSE(fix.CanGoUp());
    fix.Up(1);
    EXPECT_EQ(fix.LogStart, 0);

    // The last line of a short page is empty, as is its marker.
    fix.Open(comp, 1, LogOf(5));
    EXPECT_EQ(fix.LineAt(4), QStringLiteral("note 4"));
    EXPECT_TRUE(fix.LineAt(5).isEmpty());
    EXPECT_TRUE(fix.MarkerAt(19).isEmpty());
}

TEST_F(TodFixTest, MarkersOfTheCompetitorsLinesAndTimes)
{
    comp.Time[1].MicroStart = Tod(10, 0, 0);
    comp.Time[1].MicroFinish = Tod(10, 1, 0);
    comp.Time[1].MicroInterval[2] = Tod(10, 0, 30);
    const QStringList log = {
        StartLine(12, Tod(10, 0, 0)),                                     // its start
        FinishLine(12, Tod(10, 1, 0)),                                    // its finish
        QStringLiteral("Bib 12   intermediate 2 10:00:30.000000 run 1"),  // its intermediate
        QStringLiteral("Blue Start 10:02:00.000000 assigned to bib 12"),  // a dual line ending with the bib
        QStringLiteral("Start 10:03:00.000 assigned to Bib 12"),          // a cross-country line
        QStringLiteral("Finish received 10:01:00.000"),                   // its finish time on another line
        StartLine(1, Tod(10, 4, 0)),                                      // bib 1
        QStringLiteral("Blue Start 10:05:00.000000 assigned to bib 123"),
        QStringLiteral("False start,  bib 12"),  // its line without a time
    };
    fix.Open(comp, 1, log);
    const QStringList expected = {QStringLiteral("   Start->>"),
                                  QStringLiteral("  Finish->>"),
                                  QStringLiteral("   Int 2 ->>"),
                                  QStringLiteral("   =====>>"),
                                  QStringLiteral("   =====>>"),
                                  QStringLiteral("  Finish->>"),
                                  QString(),
                                  QString(),
                                  QStringLiteral("   =====>>")};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(fix.MarkerAt(i), expected[i]) << log[i].toStdString();

    // The same dual line is no line of bib 1.
    CompetitorType one;
    one.Bib = QStringLiteral("1");
    fix.Open(one, 1, log);
    EXPECT_TRUE(fix.MarkerAt(3).isEmpty());
    EXPECT_EQ(fix.MarkerAt(6), QStringLiteral("   =====>>"));
}

TEST_F(TodFixTest, HintForms)
{
    comp.Time[1].MicroStart = Tod(10, 0, 0);
    comp.Time[1].MicroFinish = Tod(10, 1, 0);
    const QStringList log = {
        StartLine(12, Tod(10, 0, 0)),                                     // 0 current start
        StartLine(5, Tod(10, 0, 10)),                                     // 1 valid start: 50 s
        StartLine(5, Tod(10, 2, 0)),                                      // 2 start after the finish
        FinishLine(12, Tod(10, 1, 0)),                                    // 3 current finish
        FinishLine(5, Tod(10, 1, 23, 456789)),                            // 4 valid finish
        FinishLine(5, Tod(9, 59, 0)),                                     // 5 finish before the start
        QStringLiteral("Bib 12   intermediate 3 10:00:30.000000 run 1"),  // 6 valid intermediate
        QStringLiteral("Bib 12   intermediate 9 10:00:30.000000 run 1"),  // 7 no such intermediate
        QStringLiteral("note without time"),                              // 8
    };
    fix.Open(comp, 1, log);
    auto hint = fix.HintAt(0);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->Form, TodFixHintForm::Current);
    EXPECT_EQ(hint->Label1, QStringLiteral("This is the current Start Time"));
    EXPECT_EQ(hint->Height, 29);
    EXPECT_EQ(hint->Colour, TodFixHintColour::Aqua);
    EXPECT_EQ(hint->Top, 20);

    hint = fix.HintAt(1);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->Form, TodFixHintForm::Valid);
    EXPECT_EQ(hint->Label1, QStringLiteral("This Start creates a valid elapsed of"));
    EXPECT_EQ(hint->Label2, FormatMilliseconds(50000, 27));
    EXPECT_EQ(hint->Label2.size(), 27);
    EXPECT_EQ(hint->Label3, QStringLiteral("Click on line to use this Start Time..."));
    EXPECT_EQ(hint->Height, 65);
    EXPECT_EQ(hint->Top, 39);

    hint = fix.HintAt(2);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->Form, TodFixHintForm::Mismatch);
    EXPECT_EQ(hint->Label1, QStringLiteral("This does not match the Finish Time"));
    EXPECT_EQ(hint->Label2, QStringLiteral("Click to use this Start Time anyway"));
    EXPECT_TRUE(hint->Label3.isEmpty());
    EXPECT_EQ(hint->Height, 47);
    EXPECT_EQ(hint->Colour, TodFixHintColour::ButtonFace);

    EXPECT_EQ(fix.HintAt(3)->Label1, QStringLiteral("This is the current Finish"));
    hint = fix.HintAt(4);
    EXPECT_EQ(hint->Label1, QStringLiteral("This Finish creates a valid elapsed of"));
    EXPECT_EQ(hint->Label2, FormatMilliseconds(83456, 27));  // truncated to the millisecond
    EXPECT_EQ(hint->Label3, QStringLiteral("Click on line to use this Finish..."));
    hint = fix.HintAt(5);
    EXPECT_EQ(hint->Label1, QStringLiteral("This does not match the Start Time"));
    EXPECT_EQ(hint->Label2, QStringLiteral("Click to use this Finish Time anyway"));
    hint = fix.HintAt(6);
    EXPECT_EQ(hint->Label1, QStringLiteral("This Intermediate creates a valid time"));
    EXPECT_EQ(hint->Label2, QStringLiteral("to Intermediate 3 of ") + FormatMilliseconds(30000, 10));
    EXPECT_EQ(hint->Label3, QStringLiteral("Click on line to use this Intermediate..."));
    EXPECT_FALSE(fix.HintAt(7));
    EXPECT_FALSE(fix.HintAt(8));
    EXPECT_FALSE(fix.HintAt(9));  // below the log

    // Without a finish no start is valid; without a start no finish.
    CompetitorType bare = comp;
    bare.Time[1] = TimeType{};
    fix.Open(bare, 1, log);
    EXPECT_EQ(fix.HintAt(1)->Form, TodFixHintForm::Mismatch);
    EXPECT_EQ(fix.HintAt(4)->Form, TodFixHintForm::Mismatch);
    EXPECT_EQ(fix.HintAt(6)->Label2, QStringLiteral("Click to use this Intermediate anyway"));
}

TEST_F(TodFixTest, PicksSetTheTimesAndOnlyTheTimedStatuses)
{
    const QStringList log = {
        StartLine(12, Tod(10, 0, 0)),                                     // 0
        FinishLine(12, Tod(10, 1, 0)),                                    // 1
        FinishLine(3, Tod(9, 59, 0)),                                     // 2 before the start
        QStringLiteral("Bib 7    intermediate 3 10:00:01.234567 run 1"),  // 3
        QStringLiteral("Bib 7    intermediate 9 10:00:02.000000 run 1"),  // 4
        QStringLiteral("note"),                                           // 5
    };
    // DNS: a start gives DNF, then a finish TIME, then an earlier finish DNF.
    fix.Open(comp, 1, log);
    ASSERT_TRUE(fix.PickAt(0));
    EXPECT_EQ(fix.CurrentRun().MicroStart, Tod(10, 0, 0));
    EXPECT_EQ(fix.CurrentRun().Status, 2);
    ASSERT_TRUE(fix.PickAt(1));
    EXPECT_EQ(fix.CurrentRun().MicroFinish, Tod(10, 1, 0));
    EXPECT_EQ(fix.CurrentRun().Status, 1);
    ASSERT_TRUE(fix.PickAt(2));
    EXPECT_EQ(fix.CurrentRun().MicroFinish, Tod(9, 59, 0));
    EXPECT_EQ(fix.CurrentRun().Status, 2);
    // An intermediate 1..6 is taken; 9 and a line without a time are not.
    ASSERT_TRUE(fix.PickAt(3));
    EXPECT_EQ(fix.CurrentRun().MicroInterval[3], Tod(10, 0, 1, 234567));
    const TimeType before = fix.CurrentRun();
    EXPECT_FALSE(fix.PickAt(4));
    EXPECT_FALSE(fix.PickAt(5));
    EXPECT_FALSE(fix.PickAt(6));
    EXPECT_EQ(fix.CurrentRun(), before);

    // A finish without a start leaves DNS as it is.
    fix.Open(comp, 1, log);
    fix.PickAt(1);
    EXPECT_EQ(fix.CurrentRun().Status, 0);

    // Disqualified and the other judged statuses stay whatever is picked.
    for (int status : {4, 5, 6, 9, 12}) {
        CompetitorType k = comp;
        k.Time[1].Status = status;
        k.Time[1].MicroStart = Tod(10, 0, 0);
        fix.Open(k, 1, log);
        fix.PickAt(1);
        fix.PickAt(0);
        EXPECT_EQ(fix.CurrentRun().Status, status);
        EXPECT_EQ(fix.CurrentRun().MicroFinish, Tod(10, 1, 0));
    }

    // Run 2 is picked into run 2 only.
    fix.Open(comp, 2, log);
    fix.PickAt(0);
    EXPECT_EQ(fix.FixComp.Time[2].MicroStart, Tod(10, 0, 0));
    EXPECT_EQ(fix.FixComp.Time[1].MicroStart, 0);
}

TEST_F(TodFixTest, CloseAuditsOnlyChangedResults)
{
    comp.Time[1].Status = 1;
    comp.Time[1].MicroStart = Tod(10, 0, 0);
    comp.Time[1].MicroFinish = Tod(10, 1, 0);
    const QStringList log = {FinishLine(12, Tod(10, 1, 5)),
                             QStringLiteral("Bib 12   intermediate 1 10:00:30.000000 run 1")};

    // Picks reverted: nothing changed, no line.
    fix.Open(comp, 1, log);
    fix.PickAt(0);
    fix.Revert();
    EXPECT_EQ(fix.FixComp, comp);
    CompetitorType closed = fix.Close();
    EXPECT_EQ(CountAuditLines(closed.Time[1]), 0);
    EXPECT_EQ(closed, comp);

    // An intermediate leaves the result: no line.
    fix.Open(comp, 1, log);
    fix.PickAt(1);
    closed = fix.Close();
    EXPECT_EQ(closed.Time[1].MicroInterval[1], Tod(10, 0, 30));
    EXPECT_EQ(CountAuditLines(closed.Time[1]), 0);

    // Another finish: one line on run 1, none on run 2.
    fix.Open(comp, 1, log);
    fix.PickAt(0);
    closed = fix.Close();
    EXPECT_EQ(closed.Time[1].MicroFinish, Tod(10, 1, 5));
    ASSERT_EQ(CountAuditLines(closed.Time[1]), 1);
    EXPECT_EQ(AuditLineSource(closed.Time[1], 1).trimmed(), QStringLiteral("Electronic Time (via TOD Fix)"));
    EXPECT_TRUE(AuditLineResult(closed.Time[1], 1).contains(QStringLiteral("1:05.00")))
        << AuditLineResult(closed.Time[1], 1).toStdString();
    EXPECT_EQ(CountAuditLines(closed.Time[2]), 0);
}

TEST_F(TodFixTest, RunSwitchShowsTheOtherRunAtItsStart)
{
    comp.Time[2].Status = 1;
    comp.Time[2].MicroStart = Tod(11, 0, 0);
    comp.Time[2].MicroFinish = Tod(11, 1, 2, 345678);
    QStringList log = LogOf(200);
    log[150] = QStringLiteral("Bib 12   start assigned 11:00:00.000000 run 2");
    fix.Open(comp, 1, log);
    EXPECT_EQ(fix.LogStart, 0);
    EXPECT_TRUE(fix.StartText().trimmed().isEmpty());
    fix.SetRun(2);
    EXPECT_EQ(fix.LogStart, 145);
    EXPECT_EQ(fix.StartText(), QStringLiteral("11:00:00.000000"));
    EXPECT_EQ(fix.FinishText(), QStringLiteral("11:01:02.345678"));
    EXPECT_TRUE(fix.ElapsedText().startsWith(QStringLiteral("      ")));
    EXPECT_TRUE(fix.ElapsedText().contains(QStringLiteral("1:02.34")));
    EXPECT_EQ(fix.CompLabelText(), QStringLiteral("Bib: 12   Racer Twelve"));
}

}  // namespace
