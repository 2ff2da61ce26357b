// The text intermediate and speed reports: the result codes they read, the
// pages of a short and a long layout written out by hand from the column
// tables, paging of the long layouts, and the ranks and combined result of
// the speed-trap report in two- and three-run races.

#include <QRegularExpression>
#include <algorithm>

#include "core/ErrorLog.h"
#include "core/RaceFileReader.h"
#include "core/RaceStore.h"
#include "core/TimeTexts.h"
#include "reports/IntermediateCodes.h"
#include "reports/IntervalReportLayouts.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/ScriptedPrompt.h"

namespace {

class IntervalReportsTest : public ReportTest {
protected:
    void Load(const char* file)
    {
        ASSERT_TRUE(LoadRaceFile(QStringLiteral(TINDREL_TEST_DATA "/reports/") + QLatin1String(file)))
            << file << " " << (prompt.shown.empty() ? QString() : prompt.shown.back().text).toStdString();
        ASSERT_EQ(Race().CurrentSex, 1);
    }
    static QString c79(const QString& s)
    {
        const int free = 79 - int(s.size());
        return sp(free / 2) + s + sp(free - free / 2);
    }
    // The page title, the event and the report's name.
    static QStringList Title()
    {
        return CanadianTitle("Harrow Cup") << "" << c80("S L A L O M     M E N") << c80("INTERMEDIATE REPORT") << ""
                                            << "";
    }
    // Blank lines up to line 44 of the count, two more and the footer.
    static QStringList Close(int counted, int code, int page)
    {
        QStringList out;
        for (int i = counted; i < 44 + 2; ++i)
            out << "";
        out << ""
            << "13-01-24 / Mont Area" + sp(16) + "LIST: NAT24" + sp(9) + "       A1234" + sp(5) + "SM" +
                   QString::number(code) + " /" + r(QString::number(page), 2)
            << dash(80) << "DATA PROCESSING BY HARROWMEADE SOFTWARE" + sp(30) + "TIMING ALGE" << PageMarker;
        return out;
    }
    // The lines of the report after its rule (of the length given), up to
    // the first blank line.
    QStringList Block(int rule)
    {
        const QStringList& lines = engine.Lines();
        // The title block above has a rule of its own.
        const qsizetype at = lines.indexOf(dash(rule), 13);
        QStringList out;
        for (qsizetype i = at + 1; at >= 0 && i < lines.size() && !lines[i].isEmpty(); ++i)
            out << lines[i];
        return out;
    }
};

// ---------------------------------------------------------------- codes

TEST_F(IntervalReportsTest, CodesMeasureEachStretchOfTheRunsInMs)
{
    H().RaceType = 2;
    H().NumRuns = 3;
    H().NumIntervals = 3;
    CompetitorType& c = Person("1", "ALPHA, Ann", "QC");
    SetRunMs(c, 1, 60250);
    SetRunMs(c, 2, 61000);
    SetRunMs(c, 3, 59000);
    const int64_t ms = 1000;
    for (int run = 1; run <= 3; ++run) {
        TimeType& t = c.Time[run];
        t.MicroInterval[1] = t.MicroStart + 20123 * ms;
        t.MicroInterval[2] = t.MicroStart + 35456 * ms;
        t.MicroInterval[3] = t.MicroStart + 48789 * ms;
    }
    struct Case {
        int code;
        int literal;
        int expected;
    };
    const Case cases[] = {
        {StartToIntermediateCode(1, 1), 11, 20123},
        {IntermediateToIntermediateCode(1, 1, 2), 112, 15333},
        {IntermediateToIntermediateCode(1, 2, 3), 123, 13333},
        {IntermediateToFinishCode(1, 3), 63, 11461},
        {StartToIntermediateCode(2, 1), 21, 20123},
        {Run1AndIntermediateOfRun2Code(1), 91, 60250 + 20123},
        {Runs1And2AndIntermediateOfRun3Code(1), 401, 60250 + 61000 + 20123},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.code, k.literal);
        EXPECT_EQ(GetRunTime(c, k.code), k.expected) << k.literal;
    }
    // Run a's segment ending at point b of n intermediates.
    struct Segment {
        int run, point, n, code;
    };
    const Segment segments[] = {{1, 1, 1, 11},  {1, 2, 1, 61}, {2, 1, 3, 21},  {2, 2, 3, 212},
                                {2, 3, 3, 223}, {2, 4, 3, 73}, {3, 6, 6, 356}, {3, 7, 6, 86}};
    for (const Segment& s : segments)
        EXPECT_EQ(SegmentCode(s.run, s.point, s.n), s.code) << s.run << " " << s.point << " " << s.n;
    EXPECT_EQ(TotalCodeFor(true), 9997);
    EXPECT_EQ(TotalCodeFor(false), 9999);
    EXPECT_EQ(IntermediateTotalCode(), 9997);
    H().NumRuns = 2;
    EXPECT_EQ(IntermediateTotalCode(), 9999);
}

// A time of day missing or before the one it is measured from gives no time,
// no rank and no speed.
TEST_F(IntervalReportsTest, ATimeOutOfOrderHasNoTimeNoRankAndNoSpeed)
{
    H().RaceType = 2;
    H().NumRuns = 1;
    H().NumIntervals = 2;
    H().STData.STNumSTs = 1;
    H().STData.STLength[1] = 10000;
    const int64_t ms = 1000;
    CompetitorType& a = Person("7", "ALPHA, Ann", "QC");
    SetRunMs(a, 1, 60250);
    a.Time[1].MicroInterval[1] = a.Time[1].MicroStart + 20000 * ms;
    a.Time[1].MicroInterval[2] = a.Time[1].MicroStart + 35000 * ms;
    a.Time[1].MicroStartOfSpeed[1] = a.Time[1].MicroStart + 30000 * ms;
    a.Time[1].MicroEndOfSpeed[1] = a.Time[1].MicroStart + 31100 * ms;
    CompetitorType& b = Person("8", "BRAVO, Bo", "ON");
    SetRunMs(b, 1, 61000);
    // Intermediate 2 before intermediate 1; the trap's exit before its entry.
    b.Time[1].MicroInterval[1] = b.Time[1].MicroStart + 21000 * ms;
    b.Time[1].MicroInterval[2] = b.Time[1].MicroStart + 19000 * ms;
    b.Time[1].MicroStartOfSpeed[1] = b.Time[1].MicroStart + 30000 * ms;
    b.Time[1].MicroEndOfSpeed[1] = b.Time[1].MicroStart + 29000 * ms;

    EXPECT_EQ(GetRunTime(b, 112), 0);
    EXPECT_EQ(GetRunTime(b, 62), 42000) << "the finish is after intermediate 2";
    engine.IntervalReports(19, 1, 2, false);
    const QStringList expected = {
        l("1", 4) + l("7", 4) + l("ALPHA, Ann", 16) + l("   20.00 (1)", 12) + l("   15.00 (1)", 12) +
            l("   25.25 (1)", 13) + r(" 61.98 mph", 11) + " 1:00.25",
        l("2", 4) + l("8", 4) + l("BRAVO, Bo", 16) + l("   21.00 (2)", 12) + sp(12) + l("   42.00 (2)", 13) +
            r("    ? ", 11) + " 1:01.00",
    };
    EXPECT_TRUE(SameLines(expected, Block(80)));
}

// ---------------------------------------------------------------- whole pages

// Two lines per competitor: the first run with its intermediate and the
// rank by the total, the second run and the total; a DNF, a DNS and times
// that were never taken leave their columns blank.
TEST_F(IntervalReportsTest, OneIntermediateTwoRunsPage)
{
    Load("intermediates-two-run.Tindrel");
    engine.IntervalReports(3, 1, 5, false);
    auto first = [&](const QString& rank, const QString& bib, const QString& cls, const QString& team,
                     const QString& name, const QString& toInt, const QString& toFin, const QString& run) {
        return l(rank, 5) + l(bib, 4) + l(cls, 4) + l(team, 4) + l(name, 17) + l(toInt, 14) + l(toFin, 14) + l(run, 14);
    };
    auto second = [&](const QString& toInt, const QString& toFin, const QString& run, const QString& total) {
        return sp(19) + "second run     " + l(toInt, 14) + l(toFin, 14) + l(run, 14) + l(total, 15);
    };
    QStringList expected = Title();
    expected << " Pl Bib Cls Team    Name             st to int1   int1 to fin       Time    Combined" << dash(80)
             << first("  2", "1", "J1", "QC", "ALPHA, Ann", "   20.123 (2)", "   40.127 (2)", " 1:00.25 (2)")
             << second("   20.500 (2)", "   40.500 (2)", " 1:01.00 (2)", " 2:01.25")
             << first("  3", "2", "J2", "ON", "BRAVO, Bo", "   19.900 (1)", "   40.200 (3)", " 1:00.10 (1)")
             << second("   20.400 (1)", "   40.900 (3)", " 1:01.30 (3)", " 2:01.40")
             << first("", "3", "J1", "BC", "CHARLIE, Cy", "   20.300 (4)", "   40.600 (4)", " 1:00.90 (4)")
             << second("   20.800 (4)", "", "     DNF", "")
             << first("", "4", "J2", "AB", "DELTA, Di", "   21.000 (5)", "", "     DNF")
             << second("", "", "     DNS", "")
             << first("  1", "5", "J1", "QC", "ECHO, Ed", "   20.200 (3)", "   40.050 (1)", " 1:00.25 (2)")
             << second("   20.600 (3)", "   40.200 (1)", " 1:00.80 (1)", " 2:01.05");
    expected << Close(4 + 5 * 2, 3, 1);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
    EXPECT_EQ(engine.DescriptionHold, "Slalom      ");
}

// Two competitors side by side, one row per timing point, with a speed line
// per trap; the fifth of an odd range stands alone on the left.
TEST_F(IntervalReportsTest, ThreeIntermediatesLongPageWithSpeeds)
{
    Load("intermediates-two-run.Tindrel");
    engine.IntervalReports(14, 1, 5, false);
    auto first = [&](const QString& bibA, const QString& nameA, const QString& clsA, const QString& a,
                     const QString& bibB, const QString& nameB, const QString& clsB, const QString& b) {
        QString line = l(bibA, 4) + l(nameA, 15) + " " + l(clsA, 4) + l(a, 12) + "  Int1   ";
        if (!bibB.isEmpty())
            line += l(b, 12) + l(clsB, 4) + l(nameB, 15) + " " + l(bibB, 4);
        return line;
    };
    auto row = [&](const QString& letter, const QString& segA, const QString& cumA, const QString& label,
                   const QString& cumB, const QString& segB) {
        QString line = sp(7) + letter + ":" + l(segA, 15) + l(cumA, 12) + label;
        if (!label.endsWith("|"))
            line += l(cumB, 12) + "  " + letter + ":  " + l(segB, 15);
        else
            line.chop(1);
        return line;
    };
    auto speed = [&](int trap, const QString& a, const QString& b) {
        return r(a, 32) + "     Speed" + QString::number(trap) + "   " + (b.isEmpty() ? QString() : r(b, 10));
    };
    QStringList expected = Title();
    expected << c79("Harrow Cup") << ""
             << "              a = Int1 - Int2     b = Int2 - Int3      c = Int3 - End"
             << "     Speed 1 = Top"
             << "     Speed 2 = Bottom"
             << dash(80)
             // bibs 1 and 2
             << first("1", "ALPHA, Ann", "J1", "   20.12 (2)", "2", "BRAVO, Bo", "J2", "   19.90 (1)")
             << row("a", "   15.33 (2)", "   35.45 (2)", "  Int2   ", "   35.60 (3)", "   15.70 (3)")
             << row("b", "   13.33 (3)", "   48.78 (3)", "  Int3   ", "   48.70 (2)", "   13.10 (1)")
             << row("c", "   11.46 (2)", " 1:00.25 (2)", "   End   ", " 1:00.10 (1)", "   11.40 (1)")
             << speed(1, " 61.98 mph", " 64.93 mph") << speed(2, " 60.60 mph", " 57.41 mph")
             << ""
             // bibs 3 and 4: no intermediate 2 for 3, no intermediate 3 and no finish for 4
             << first("3", "CHARLIE, Cy", "J1", "   20.30 (4)", "4", "DELTA, Di", "J2", "   21.00 (5)")
             << row("a", "", "", "  Int2   ", "   37.00 (4)", "   16.00 (4)")
             << row("b", "", "   49.00 (4)", "  Int3   ", "", "")
             << row("c", "   11.90 (4)", " 1:00.90 (4)", "   End   ", "     DNF", "")
             << speed(1, "    ? ", " 56.81 mph") << speed(2, " 59.28 mph", "    ? ")
             << ""
             // bib 5 alone
             << first("5", "ECHO, Ed", "J1", "   20.20 (3)", "", "", "", "")
             << row("a", "   15.10 (1)", "   35.30 (1)", "  Int2   |", "", "")
             << row("b", "   13.20 (2)", "   48.50 (1)", "  Int3   |", "", "")
             << row("c", "   11.75 (3)", " 1:00.25 (2)", "   End   |", "", "") << speed(1, " 63.13 mph", "")
             << speed(2, " 61.98 mph", "") << "";
    expected << Close(4 + 3 * 5, 14, 1);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

// A run not started (DNS) leaves its result off the line; a DNF shows it.
TEST_F(IntervalReportsTest, ARunNotStartedLeavesItsResultOff)
{
    Load("intermediates-two-run.Tindrel");
    engine.IntervalReports(12, 3, 4, false);
    const QStringList& lines = engine.Lines();
    const qsizetype rule = lines.indexOf(dash(80), 13);
    ASSERT_GT(rule, 0);
    const QString second = sp(8) + "2nd Run" + sp(19);
    const QString combined = sp(8) + "Combined" + sp(56) + sp(8);
    const QStringList expected = {
        sp(4) + l("3", 4) + l("J1", 5) + l("BC", 5) + l("CHARLIE, Cy", 16) + l("   20.30 (4)", 12) + sp(12) + sp(14) +
            " 1:00.90",
        second + l("   20.80 (4)", 12) + sp(12) + sp(14) + "     DNF",
        combined,
        "",
        sp(4) + l("4", 4) + l("J2", 5) + l("AB", 5) + l("DELTA, Di", 16) + l("   21.00 (5)", 12) +
            l("   16.00 (4)", 12) + sp(14) + "     DNF",
        second + sp(12) + sp(12) + sp(14),
        combined,
        "",
    };
    EXPECT_TRUE(SameLines(expected, lines.mid(rule + 1, 8)));
}

// ---------------------------------------------------------------- paging of the long layouts

// A page takes blocks while fewer than 44 lines are counted (4 at the top of
// the first page, 1 at the top of the others); a block is never split and
// its speed lines are not counted.
TEST_F(IntervalReportsTest, LongLayoutsCountTheirBlocksAndNeverSplitOne)
{
    H().RaceType = 2;
    H().NumRuns = 1;
    H().STData.STNumSTs = 3;
    H().STData.STLength[1] = H().STData.STLength[2] = H().STData.STLength[3] = 10000;
    AddRacers(60);
    struct Case {
        int number, counted, rows, onFirstPage, onSecondPage;
    };
    const Case cases[] = {{14, 5, 4, 8, 9}, {15, 6, 5, 7, 8}, {16, 7, 6, 6, 7}, {17, 8, 7, 5, 6}};
    for (const Case& k : cases) {
        const IntervalReportLayout* layout = IntervalReportLayoutOf(k.number);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->linesCounted, k.counted);
        engine.IntervalReports(k.number, 1, 60, false);
        QList<QStringList> pages{{}};
        for (const QString& line : engine.Lines()) {
            if (line == PageMarker)
                pages << QStringList();
            else
                pages.last() << line;
        }
        pages.removeLast();
        ASSERT_GE(pages.size(), 3) << k.number;
        int blocks = 0;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            const QStringList& page = pages[p];
            const auto starts = page.filter(QRegularExpression("^\\d+ +Racer \\d+ .*  Int1   ")).size();
            const auto ends = page.filter("   End   ").size();
            EXPECT_EQ(starts, ends) << k.number << " page " << p + 1;
            const auto speeds = page.filter("     Speed3   ").size();
            EXPECT_EQ(speeds, starts) << k.number << " page " << p + 1;
            if (p == 0) {
                EXPECT_EQ(starts, k.onFirstPage) << k.number;
            } else if (p + 1 < pages.size()) {
                EXPECT_EQ(starts, k.onSecondPage) << k.number << " page " << p + 1;
            }
            blocks += int(starts);
            // The heading is written again on every page; the event is not.
            EXPECT_EQ(page.filter("a" + QString(k.number == 16 || k.number == 17 ? "=" : " = ") + "Int1").size(), 1);
            EXPECT_EQ(page.filter("INTERMEDIATE REPORT").size(), p == 0 ? 1 : 0);
            // Each block is its rows and a blank, plus three speed lines.
            const qsizetype rule = page.indexOf(dash(80), 8);
            ASSERT_GT(rule, 0);
            const int expectedLength = int(rule) + 1 + int(starts) * (k.rows + 3 + 1) +
                                       std::max(0, 44 - (p == 0 ? 4 : 1) - int(starts) * k.counted) + 2 + 4;
            EXPECT_EQ(page.size(), expectedLength) << k.number << " page " << p + 1;
        }
        EXPECT_EQ(blocks, 30) << k.number;
    }
}

// ---------------------------------------------------------------- the speed-trap report of two runs

// Line 1 is ranked by runs 1 and 2 in a three-run slalom; line 2 ends with
// the combined result without its first character.
TEST_F(IntervalReportsTest, SpeedTrapTwoRunsRanksByRunsOneAndTwoInAThreeRunSlalom)
{
    Load("intermediates-three-run.Tindrel");
    engine.IntervalReports(21, 1, 3, false);
    auto first = [&](const QString& rank, const QString& bib, const QString& name, const QString& toInt,
                     const QString& toFin, const QString& speed, const QString& run) {
        return l(rank, 4) + l(bib, 4) + l(name, 17) + l(toInt, 14) + l(toFin, 14) + r(speed, 9) + l(run, 15);
    };
    auto second = [&](const QString& toInt, const QString& toFin, const QString& speed, const QString& run,
                      const QString& combined) {
        return sp(18) + "Run 2  " + l(toInt, 14) + l(toFin, 14) + r(speed, 9) + l(run, 15) + l(combined, 12);
    };
    // The speed with its unit is 10 wide and is cut to the 9 of its column.
    const QStringList expected = {
        first("  2", "1", "ALPHA, Ann", "   20.100 (2)", "   29.900 (2)", " 61.98 mp", "   50.00 (2)"),
        second("   20.600 (2)", "   31.400 (2)", " 68.18 mp", "   52.00 (2)", "1:42.00 (2)"),
        first("  3", "2", "BRAVO, Bo", "   19.800 (1)", "   29.200 (1)", " 64.93 mp", "   49.00 (1)"),
        second("   21.000 (3)", "   33.000 (3)", " 56.81 mp", "   54.00 (3)", "1:43.00 (3)"),
        first("  1", "3", "CHARLIE, Cy", "   20.500 (3)", "   30.500 (3)", " 63.13 mp", "   51.00 (3)"),
        second("   20.200 (1)", "   30.300 (1)", " 66.84 mp", "   50.50 (1)", "1:41.50 (1)"),
    };
    EXPECT_TRUE(SameLines(expected, Block(89)));
    const QStringList& lines = engine.Lines();
    EXPECT_EQ(lines.indexOf(dash(89)) - lines.indexOf("     Speed 1 = Top"), 3) << "speeds come before the heading";
}

TEST_F(IntervalReportsTest, SpeedTrapTwoRunsRanksByRunOneElsewhere)
{
    Load("intermediates-two-run.Tindrel");
    engine.IntervalReports(21, 1, 5, false);
    const QStringList block = Block(89);
    ASSERT_EQ(block.size(), 10);
    QStringList ranks;
    for (int i = 0; i < 10; i += 2)
        ranks << block[i].left(4);
    EXPECT_EQ(ranks, QStringList({"  2 ", "  1 ", "  4 ", "    ", "  2 "}));
    EXPECT_EQ(block[1].right(12), "2:01.25 (2) ");
    EXPECT_EQ(block[9].right(12), "2:01.05 (1) ");
}

// ---------------------------------------------------------------- orders

TEST_F(IntervalReportsTest, LongLayoutsSortByBibAndSaySo)
{
    Load("intermediates-two-run.Tindrel");
    SortByBib(1, 5, false);
    engine.IntervalReports(9, 1, 5, true);
    EXPECT_EQ(Order(), "1 2 3 4 5");
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, "information");
    EXPECT_EQ(prompt.shown[0].text, "Note: This report is sorted by Bib");
}

// The sorted order stays in the race, except in a three-run slalom, whose
// order is put back after the report.
TEST_F(IntervalReportsTest, SortingStaysInTheRaceExceptInAThreeRunSlalom)
{
    Load("intermediates-two-run.Tindrel");
    engine.IntervalReports(13, 1, 5, true);
    EXPECT_EQ(Order(1, 3), "5 1 2") << "the results order: by the total";
    EXPECT_TRUE(prompt.shown.empty());

    Load("intermediates-three-run.Tindrel");
    engine.IntervalReports(3, 1, 3, true);
    EXPECT_EQ(Order(), "1 2 3");
    // Sorted by runs 1 and 2 while it was written.
    const QStringList block = Block(80);
    ASSERT_EQ(block.size(), 6);
    EXPECT_EQ(block[0].left(9), "  1  3   ");
    EXPECT_EQ(block[2].left(9), "  2  1   ");
    EXPECT_EQ(block[4].left(9), "  3  2   ");
}

TEST_F(IntervalReportsTest, AnUnknownNumberWritesThePageWithoutCompetitors)
{
    Load("intermediates-two-run.Tindrel");
    engine.IntervalReports(4, 1, 5, true);
    QStringList expected = Title();
    expected << Close(4, 4, 1);
    EXPECT_TRUE(SameLines(expected, engine.Lines()));
    EXPECT_EQ(Order(), "1 2 3 4 5");
}

// Every menu caption once, in the order of the numbers.
TEST_F(IntervalReportsTest, TheTableHoldsTheSixteenReports)
{
    QList<int> numbers;
    for (const IntervalReportLayout& layout : IntervalReportLayouts())
        numbers << layout.number;
    EXPECT_EQ(numbers, QList<int>({2, 3, 5, 7, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
    EXPECT_EQ(IntervalReportLayoutOf(20)->caption, "3 Intermediates, 1 Speed Trap, 1 Run Short");
    EXPECT_EQ(IntervalReportLayoutOf(1), nullptr);
}

// The precision the result texts set while they format is put back.
TEST_F(IntervalReportsTest, TimePrecisionIsBackAfterTheReport)
{
    Load("intermediates-two-run.Tindrel");
    SetTimePrecision(10);
    engine.IntervalReports(3, 1, 5, false);
    EXPECT_EQ(TimePrecision(), 10);
    SetTimePrecision(100);
}

// An error part-way ends the report with what was written; the order of a
// three-run slalom and the precision are put back all the same.
TEST_F(IntervalReportsTest, AnErrorEndsTheReportAndPutsTheOrderBack)
{
    Load("intermediates-three-run.Tindrel");
    SetTimePrecision(10);
    ClearErrorLogText();
    // No slot 501.
    engine.IntervalReports(3, 1, MaxCompetitors + 1, true);
    EXPECT_TRUE(ErrorLogText().contains("Print 7400")) << ErrorLogText().toStdString();
    ASSERT_FALSE(engine.Lines().isEmpty());
    EXPECT_NE(engine.Lines().last(), PageMarker) << "the last page is not closed";
    EXPECT_EQ(Order(), "1 2 3");
    EXPECT_EQ(TimePrecision(), 10);
    SetTimePrecision(100);
}

}  // namespace
