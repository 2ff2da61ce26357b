// The rows the timing screens draw: which result goes in which column on
// which screen, grid and run; the running time; the intermediate line; that a
// bib of no competitor is only looked up, never created, and logged once;
// the button states; and the layout for a window width.
#include <gtest/gtest.h>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "tests/support/HalfFixture.h"
#include "timing/screens/logic/TimingRows.h"
#include "timing/screens/logic/TimingSession.h"

namespace {

constexpr int32_t TenMs = 36000 * 1000;  // 10:00:00 in ms

class TimingRowsTest : public HalfTest {
protected:
    TimingRowsTest() : HalfTest(3) {}

    // Three competitors with all three runs timed; bib 2 is the fastest in
    // run 1, bib 3 in run 2 and in total.
    void Field()
    {
        for (int i = 0; i < 3; ++i) {
            CompetitorType& c = Append();
            c.Bib = QString::number(i + 1);
            c.Name = QStringLiteral("Racer %1").arg(i + 1);
            c.Team = QStringLiteral("T%1").arg(i + 1);
        }
        SetRunMs(Comp(1), 1, 61000);
        SetRunMs(Comp(2), 1, 60000);
        SetRunMs(Comp(3), 1, 62000);
        SetRunMs(Comp(1), 2, 59000);
        SetRunMs(Comp(2), 2, 59500);
        SetRunMs(Comp(3), 2, 55000);
        SetRunMs(Comp(1), 3, 58000);
        SetRunMs(Comp(2), 3, 57000);
        SetRunMs(Comp(3), 3, 56000);
    }
    // Competitor 1 on course in the run: started at 10:00, run cleared.
    void OnCourse(int run)
    {
        TimeType& t = Run(1, run);
        t = TimeType();
        t.MicroStart = TenOClock;
        t.SystemStart = TenMs;
    }
    CompetitorRow Row(TimingSession& s, int run, TimingGrid grid, const QString& bib, int32_t now = TenMs + 65000)
    {
        s.RunNumber = run;
        s.Flavour.Run = run;
        TimingRowBuilder rows(s);
        rows.BeginRedraw(now);
        return rows.FillCompetitorRow(grid, grid == TimingGrid::OnCourse ? 7 : 1, 9, bib);
    }
};

TEST_F(TimingRowsTest, ColumnsByScreenRunAndGrid)
{
    Field();
    struct Case {
        ScreenKind kind;
        int run;
        TimingGrid grid;
        bool onCourse;
        int rankCode;              // col 0 (0: empty)
        std::array<int, 3> codes;  // cols 6..8 (0: empty, -1: running time)
    };
    const Case cases[] = {
        {ScreenKind::SingleCourse, 1, TimingGrid::OnCourse, true, 0, {-1, 0, 0}},
        {ScreenKind::SingleCourse, 2, TimingGrid::OnCourse, true, 0, {1, -1, 0}},
        {ScreenKind::SingleCourse, 3, TimingGrid::OnCourse, true, 0, {0, 0, -1}},
        {ScreenKind::SingleCourse, 1, TimingGrid::Finished, false, 1, {1, 2, 9999}},
        {ScreenKind::SingleCourse, 2, TimingGrid::Leaders, false, 9999, {1, 2, 9999}},
        {ScreenKind::SingleCourse, 2, TimingGrid::Start, false, 0, {1, 2, 9999}},
        {ScreenKind::ThreeRun, 2, TimingGrid::OnCourse, true, 0, {1, -1, 0}},
        {ScreenKind::ThreeRun, 3, TimingGrid::OnCourse, true, 0, {9997, -1, 0}},
        {ScreenKind::ThreeRun, 2, TimingGrid::Finished, false, 9997, {1, 2, 9997}},
        {ScreenKind::ThreeRun, 3, TimingGrid::Finished, false, 9999, {9997, 3, 9999}},
        {ScreenKind::ThreeRun, 3, TimingGrid::Leaders, false, 9999, {9997, 3, 9999}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (k.kind == ScreenKind::ThreeRun ? "three-run" : "single") << " run " << k.run
                                        << " grid " << static_cast<int>(k.grid));
        Field();
        if (k.onCourse)
            OnCourse(k.run);
        TimingSession s(k.kind);
        const CompetitorRow row = Row(s, k.run, k.grid, QStringLiteral("1"));
        ASSERT_EQ(row.What, CompetitorRow::Outcome::Filled);
        EXPECT_EQ(row.Cells[1], "1");
        EXPECT_EQ(row.Cells[2], "Racer 1");
        EXPECT_EQ(row.Cells[3], "T1");
        EXPECT_EQ(row.Cells[0], k.rankCode ? QString::number(RankInRun(Comp(1), 1, k.rankCode)) : QString());
        for (int col = 6; col <= 8; ++col) {
            const int code = k.codes[static_cast<size_t>(col - 6)];
            if (code == -1)
                EXPECT_EQ(row.Cells[col], "    1:05") << col;
            else if (code == 0)
                EXPECT_EQ(row.Cells[col], "") << col;
            else
                EXPECT_EQ(row.Cells[col], RunResultWithRankText(Comp(1), code)) << col;
        }
    }
    // The run-1 result on course in run 2 carries its rank: bib 2 was faster.
    Field();
    OnCourse(2);
    TimingSession s(ScreenKind::SingleCourse);
    EXPECT_EQ(Row(s, 2, TimingGrid::OnCourse, QStringLiteral("1")).Cells[6], " 1:01.00 (2)");
}

TEST_F(TimingRowsTest, RunningTimeOfZeroOrLessIsEmpty)
{
    Field();
    OnCourse(1);
    TimingSession s(ScreenKind::SingleCourse);
    for (const int32_t now : {TenMs + 999, TenMs, TenMs - 5000}) {
        const CompetitorRow row = Row(s, 1, TimingGrid::OnCourse, QStringLiteral("1"), now);
        ASSERT_EQ(row.What, CompetitorRow::Outcome::Filled);
        EXPECT_EQ(row.Cells[6], "") << now;
    }
    EXPECT_EQ(Row(s, 1, TimingGrid::OnCourse, QStringLiteral("1"), TenMs + 1000).Cells[6], "       1");
}

// The line under an on-course competitor: "Int" and intermediates 1-2 in
// col 2, 3 in col 3, 4-6 in col 4; the highest trap with something to show
// in col 6.
TEST_F(TimingRowsTest, IntermediateLine)
{
    Field();
    OnCourse(1);
    TimeType& t = Run(1, 1);
    for (int k = 1; k <= 6; ++k)
        t.MicroInterval[k] = TenOClock + 10000000LL * k;
    t.MicroInterval[2] = -1;  // missed
    t.MicroInterval[5] = 0;   // not (yet) taken
    TimingSession s(ScreenKind::SingleCourse);
    struct Case {
        int intervals;
        QString col2, col3, col4;
    };
    const QString blanks(10, QLatin1Char(' '));
    const Case cases[] = {
        {2, QStringLiteral("Int1=10.00 (1)   2=missed  "), QString(), QString()},
        {3, QStringLiteral("Int1=10.00 (1)   2=missed  "), QStringLiteral("3=30.00 (1)   "), QString()},
        {6, QStringLiteral("Int1=10.00 (1)   2=missed  "), QStringLiteral("3=30.00 (1)   "),
         QStringLiteral("4=40.00 (1)   ") + blanks + QStringLiteral("6=1:00.00 (1)   ")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.intervals);
        H().NumIntervals = k.intervals;
        const CompetitorRow row = Row(s, 1, TimingGrid::OnCourse, QStringLiteral("1"));
        ASSERT_TRUE(row.HasIntermediateLine);
        EXPECT_EQ(row.IntermediateLine[1], "1");
        EXPECT_EQ(row.IntermediateLine[2], k.col2);
        EXPECT_EQ(row.IntermediateLine[3], k.col3);
        EXPECT_EQ(row.IntermediateLine[4], k.col4);
        EXPECT_EQ(row.IntermediateLine[6], "");
    }

    // Traps: 88 ft in one second is 60 mph.
    H().NumIntervals = 0;
    STDataType& st = H().STData;
    st.STLength[1] = 8800;
    st.STLength[2] = 8800;
    t.MicroStartOfSpeed[1] = TenOClock + 5000000;
    t.MicroEndOfSpeed[1] = TenOClock + 6000000;
    st.STNumSTs = 1;
    EXPECT_EQ(Row(s, 1, TimingGrid::OnCourse, QStringLiteral("1")).IntermediateLine[6], " 60.00 mph");
    st.STNumSTs = 2;
    t.MicroStartOfSpeed[2] = -1;
    EXPECT_EQ(Row(s, 1, TimingGrid::OnCourse, QStringLiteral("1")).IntermediateLine[6], "ST2=missed");
    t.MicroStartOfSpeed[2] = TenOClock + 20000000;
    EXPECT_EQ(Row(s, 1, TimingGrid::OnCourse, QStringLiteral("1")).IntermediateLine[6], "ST2=started");
    t.MicroStartOfSpeed[2] = 0;
    EXPECT_EQ(Row(s, 1, TimingGrid::OnCourse, QStringLiteral("1")).IntermediateLine[6], "ST1= 60.00 mph");

    // No intermediates and no traps: no line at all.
    st.STNumSTs = 0;
    EXPECT_FALSE(Row(s, 1, TimingGrid::OnCourse, QStringLiteral("1")).HasIntermediateLine);
}

// A bib deleted while on course: every redraw only looks it up (the
// scripted prompt fails on any question), the row stays as it is and the
// bib is logged once.
TEST_F(TimingRowsTest, UnknownBibIsLoggedOnceAndNeverCreated)
{
    Field();
    TimingSession s(ScreenKind::SingleCourse);
    TimingRowBuilder rows(s);
    for (int tick = 0; tick < 50; ++tick) {
        rows.BeginRedraw(TenMs);
        EXPECT_EQ(rows.FillCompetitorRow(TimingGrid::OnCourse, 7, 9, QStringLiteral("77")).What,
                  CompetitorRow::Outcome::Unchanged);
    }
    EXPECT_EQ(Half().NumberComps, 3);
    EXPECT_EQ(ErrorLogText().count(QStringLiteral("Invalid Who: 0 CompBib: 77")), 1);

    // Bad rows change nothing and say so; an empty bib clears the row and
    // its line.
    EXPECT_EQ(rows.FillCompetitorRow(TimingGrid::OnCourse, 9, 9, QStringLiteral("1")).What,
              CompetitorRow::Outcome::Unchanged);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Invalid RowNumber: 9 RowCount: 9")));
    const CompetitorRow empty = rows.FillCompetitorRow(TimingGrid::OnCourse, 7, 9, QString());
    EXPECT_EQ(empty.What, CompetitorRow::Outcome::Cleared);
    EXPECT_TRUE(empty.HasIntermediateLine);
}

TEST_F(TimingRowsTest, FalseStartAndFalseFinishButtons)
{
    TimingSession s(ScreenKind::SingleCourse);
    EXPECT_FALSE(FalseStartEnabled(s));
    EXPECT_FALSE(FalseFinishEnabled(s));
    s.OnCourse[0] = QStringLiteral("1");
    s.Finished = QStringList{QStringLiteral("2")};
    EXPECT_TRUE(FalseStartEnabled(s));
    EXPECT_TRUE(FalseFinishEnabled(s));
    s.OnCourse = {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    EXPECT_FALSE(FalseFinishEnabled(s));  // four on course: a false finish has no row
}

TEST(TimingLayoutTest, WidthsAndTextSize)
{
    const ResizeLayout at808 = FormResize({808, 600, 9, false, false, false, true});
    EXPECT_EQ(at808.ColumnWidths, ColWidthsDefault);
    EXPECT_EQ(at808.StartGridWidth, 564);
    EXPECT_EQ(at808.GroupBox3Height, 128);
    EXPECT_EQ(at808.BlockStartLeft, 528);

    const ResizeLayout at817 = FormResize({817, 600, 9, true, false, false, true});
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(at817.ColumnWidths[i], ColWidthsDefault[i] + 1) << i;
    EXPECT_EQ(at817.BlockStartLeft, 317);  // blocked: the wide red caption
    EXPECT_EQ(at817.BlockFinishLeft, 537);
    // Seven columns share the nine pixels from column 0 on.
    const ResizeLayout seven = FormResize({817, 600, 7, false, false, false, false});
    EXPECT_EQ(seven.ColumnWidths[0], 32);
    EXPECT_EQ(seven.ColumnWidths[2], 151);
    EXPECT_EQ(seven.ColumnWidths[8], 67);

    const ResizeLayout at1200 = FormResize({1200, 800, 9, false, false, true, true});
    EXPECT_FALSE(at1200.LargeTextEnabled);
    EXPECT_FALSE(at1200.LargeLayout);
    EXPECT_EQ(at1200.FontPoints, 8);
    EXPECT_EQ(at1200.NotesButtonTop, 280);  // the custom-scoreboard radio and room below it
    const ResizeLayout at1201 = FormResize({1201, 600, 9, false, false, false, true});
    EXPECT_TRUE(at1201.LargeLayout);
    EXPECT_EQ(at1201.FontPoints, 11);
    EXPECT_EQ(at1201.RowHeight, 19);
    EXPECT_EQ(at1201.Panel1Height, 210);
    EXPECT_FALSE(FormResize({1201, 600, 9, false, false, false, false}).LargeLayout);
}

}  // namespace
