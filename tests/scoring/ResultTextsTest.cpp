/*
 * Checks the texts that show race results, from plain run times to ranks, disqualification
 * reasons, signed differences and hand-entry marks, by comparing them to exact strings with their
 * padding. The tests fill competitors through the fixture, set the race kind in the header and ask
 * for a text by result code: 1 to 3 name a run, 4 and 9998 the best run, 9997 runs 1 and 2
 * together, 9999 the total. Code 3 means the total when the race has two runs. The texts depend on
 * shared state, namely the header, the selected half and the global time precision, so the order
 * of calls within a test matters. Where the error count is checked, it tells an intended empty
 * text from a logged fault.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/CoreHooks.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TimeTexts.h"
#include "scoring/FieldQueries.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "tests/support/HalfFixture.h"

namespace {

QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }

class ResultTextsTest : public HalfTest {
protected:
    ResultTextsTest() : HalfTest(1) {}

    // The added 0.5 makes the cast round to the nearest microsecond, so a decimal that binary
    // holds slightly too low does not lose one. This works for zero and above only: S(-1.0) would
    // give -999999, which is why negative times are written as -S(1.0).
    static constexpr int64_t S(double seconds) { return static_cast<int64_t>(seconds * 1000000.0 + 0.5); }
};

// ---------------------------------------------------------------- tables

TEST_F(ResultTextsTest, RunResultTextByStatus)
{
    const int i = Add();
    SetRunMicro(Comp(i), 1, S(83.45));
    // Indexed by status. Status 1 takes the run's time; 3 and everything from 11 up have no text.
    // The texts are 8 characters wide except DSQ, which takes 12.
    const char* expected[] = {"     DNS", " 1:23.45", "     DNF", "",         "         DSQ", "     DNQ",
                              "     NPS", "    DNS2", "    DNF2", "    DSQ2", "    NPS2",     "",
                              "",         "",         "",         ""};
    for (int status = 0; status <= 15; ++status) {
        Comp(i).Time[1].Status = status;
        EXPECT_EQ(RunResultText(Comp(i), 1), QString::fromLatin1(expected[status])) << status;
    }
    // A status below the table gives an empty text, like one above it, and is not logged as a
    // fault.
    Comp(i).Time[1].Status = -1;
    EXPECT_EQ(RunResultText(Comp(i), 1), QString());
    EXPECT_EQ(RunResultText(Comp(i), 0), QStringLiteral("     DNS"));  // no code: status 0
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ResultTextsTest, TimeTextsKeepTheirWidthAndTheirHours)
{
    const int i = Add();
    CompetitorType& c = Comp(i);
    struct Case {
        double seconds;
        const char* result;
        const char* live;
        const char* thousandths;
        const char* plainSeconds;
    };
    // Times are cut, not rounded: 83.4567 s reads 1:23.45 and not 1:23.46. The result text is
    // padded to 8 characters but grows when hours need more room, while the live text is held to
    // exactly 7 and loses its end instead.
    const Case cases[] = {
        {83.45, " 1:23.45", "1:23.45", " 1:23.450", "83.45"},
        {5.67, "    5.67", "   5.67", "    5.670", "5.67"},
        {83.4567, " 1:23.45", "1:23.45", " 1:23.456", "83.45"},
        {754.999, "12:34.99", "12:34.9", "12:34.999", "754.99"},  // live: the first 7 characters
        {3723.4, "1:02:03.40", "1:02:03", "1:02:03.400", "3723.40"},
        {360000.5, "100:00:00.50", "100:00:", "100:00:00.500", "360000.50"},
    };
    for (const Case& k : cases) {
        SetRunMicro(c, 1, S(k.seconds));
        EXPECT_EQ(RunResultText(c, 1), QString::fromLatin1(k.result)) << k.seconds;
        EXPECT_EQ(LiveResultText(c, 1), QString::fromLatin1(k.live)) << k.seconds;
        EXPECT_EQ(RunTimeThousandthsText(c, 1), QString::fromLatin1(k.thousandths)) << k.seconds;
        EXPECT_EQ(RunTimeSecondsText(c, 1), QString::fromLatin1(k.plainSeconds)) << k.seconds;
        // With a single run the total code gives the same text as run 1.
        EXPECT_EQ(RunResultText(c, 9999), QString::fromLatin1(k.result)) << k.seconds;
        // The thousandths text formats at precision 1000, so this also checks that it puts the
        // race's hundredths back before the next row.
        EXPECT_EQ(TimePrecision(), 100);
    }
    // A finish before the start stays an error in the texts.
    SetRunMicro(c, 1, -S(1.23456));
    EXPECT_EQ(RunResultText(c, 1), QStringLiteral("[-error]"));
    EXPECT_EQ(RunResultText(c, 9999), QStringLiteral("[-error]"));
    EXPECT_EQ(RunResultWithRankText(c, 1), QStringLiteral("[-error]"));  // and has no rank
    // The error text has 8 characters and the live text keeps 7, so the closing bracket is lost.
    EXPECT_EQ(LiveResultText(c, 1), QStringLiteral("[-error"));
    EXPECT_EQ(RunTimeSecondsText(c, 1), QStringLiteral("[-error]"));
    EXPECT_EQ(RunTimeThousandthsText(c, 1), QStringLiteral("[-error]"));
    // Status 1 without a finish: no time, no text.
    c.Time[1].MicroFinish = 0;
    EXPECT_EQ(RunResultText(c, 1), QString());
    EXPECT_EQ(RunTimeSecondsText(c, 1), QString());
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ResultTextsTest, LiveResultTextByStatusAndCode)
{
    Header().NumRuns = 2;
    const int i = Add();
    CompetitorType& c = Comp(i);
    SetRunMicro(c, 1, S(50.12));
    SetRunMicro(c, 2, S(51.0));
    // Indexed by status, 7 characters in each entry. Unlike the result text, an entry without a
    // word is seven blanks and not an empty string, statuses 11 to 14 have words of their own, and
    // status 4 is shortened to DQ, which leaves room for a gate number.
    const char* run1[] = {"    DNS", "  50.12", "    DNF", "       ", "     DQ", "       ", "    NPS", "   DNS2",
                          "   DNF2", "   DSQ2", "   NPS2", "   DNS3", "   DNF3", "   DSQ3", "   NPS3", "       "};
    for (int status = 0; status <= 15; ++status) {
        c.Time[1].Status = status;
        EXPECT_EQ(LiveResultText(c, 1), QString::fromLatin1(run1[status])) << status;
    }
    c.Time[1].Status = 4;
    c.Time[1].GateNumber = 12;
    EXPECT_EQ(LiveResultText(c, 1), QStringLiteral("  DQg12"));
    c.Time[2].Status = 5;
    EXPECT_EQ(LiveResultText(c, 2), QStringLiteral("    DNQ"));  // DNQ shows from run 2 on
    // The total: status 0 shows nothing; code 3 of a two-run race is the total.
    EXPECT_EQ(LiveResultText(c, 9999), Blanks(7));
    EXPECT_EQ(LiveResultText(c, 3), Blanks(7));
    c.Time[1].Status = 1;
    c.Time[2].Status = 1;
    // 50.12 + 51.00 = 101.12 s, which reads 1:41.12 and just fills the 7 characters.
    EXPECT_EQ(LiveResultText(c, 3), QStringLiteral("1:41.12"));
    // Raising the number of runs changes what code 3 means: it was the total above and is run 3
    // from here on.
    Header().NumRuns = 3;
    c.Time[3].Status = 5;
    EXPECT_EQ(LiveResultText(c, 3), QStringLiteral("    DNQ"));
}

TEST_F(ResultTextsTest, SecondsTextsByStatusAndRunsOneAndTwo)
{
    Header().NumRuns = 2;
    const int i = Add();
    CompetitorType& c = Comp(i);
    SetRunMicro(c, 1, S(61.234));
    SetRunMicro(c, 2, S(60.0));
    EXPECT_EQ(RunTimeSecondsText(c, 1), QStringLiteral("61.23"));
    // Each run is cut before the sum: 61.234 becomes 61.23, and 61.23 + 60.00 = 121.23. Minutes
    // are not split off in this text.
    EXPECT_EQ(RunTimeSecondsText(c, 3), QStringLiteral("121.23"));  // runs 1 and 2
    EXPECT_EQ(RunTimeSecondsText(c, 9999), QStringLiteral("121.23"));
    EXPECT_EQ(RunTimeSecondsText(c, 9998), QStringLiteral("60.00"));
    // Statuses 4, 5 and 6 give bare words here, whereas the others keep the padded words of the
    // result text. The sum of runs 1 and 2 stays empty for each of them, since it has no word for
    // a failed run.
    const struct {
        int status;
        const char* text;
    } cases[] = {{4, "DSQ"}, {5, "DNQ"}, {6, "NPS"}, {0, "     DNS"}, {2, "     DNF"}, {8, "    DNF2"}};
    for (const auto& k : cases) {
        c.Time[2].Status = k.status;
        EXPECT_EQ(RunTimeSecondsText(c, 2), QString::fromLatin1(k.text)) << k.status;
        EXPECT_EQ(RunTimeSecondsText(c, 3), QString()) << k.status;
    }
    // Runs 1 and 2 need a time in both.
    c.Time[2].Status = 1;
    c.Time[2].MicroFinish = 0;
    EXPECT_EQ(RunTimeSecondsText(c, 3), QString());
    // A finish before the start spoils the sum even though 61.23 - 2.00 would still be a positive,
    // believable 59.23 s.
    SetRunMicro(c, 2, -S(2.0));
    EXPECT_EQ(RunTimeSecondsText(c, 3), QStringLiteral("[-error]"));
}

TEST_F(ResultTextsTest, DisqualificationReasons)
{
    // A fresh run has neither gate nor rule and falls back to gate 0. The rule is used only when
    // the gate is 0 and the rule is not empty. The gate number is padded to 5 places in the long
    // form and 3 in the short one.
    TimeType run;
    EXPECT_EQ(DSQReasonText(run), QStringLiteral("Gate    0"));
    EXPECT_EQ(DSQReasonCode(run), QStringLiteral("GATE  0"));
    run.GateNumber = 12;
    EXPECT_EQ(DSQReasonText(run), QStringLiteral("Gate   12"));
    EXPECT_EQ(DSQReasonCode(run), QStringLiteral("GATE 12"));
    run.DSQRule = QStringLiteral("614.2.1");
    EXPECT_EQ(DSQReasonText(run), QStringLiteral("Gate   12"));  // a gate wins over the rule
    run.GateNumber = 0;
    EXPECT_EQ(DSQReasonText(run), QStringLiteral("Rule 614.2.1"));
    EXPECT_EQ(DSQReasonCode(run), QStringLiteral("RL 614.2.1"));

    const int i = Add();
    CompetitorType& c = Comp(i);
    c.Time[1].Status = 4;
    c.Time[1].GateNumber = 12;
    EXPECT_EQ(RunResultWithDSQReason(c, 1), QStringLiteral("         DSQ   Gate   12"));
    // The gate number 12 is still stored, but a reason is added only to a disqualification.
    c.Time[1].Status = 2;
    EXPECT_EQ(RunResultWithDSQReason(c, 1), QStringLiteral("     DNF"));
    // No run 4: what was built stays, the fault is logged.
    EXPECT_EQ(RunResultWithDSQReason(c, 4), QString());
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(ResultTextsTest, SignedDifferences)
{
    // The argument is in milliseconds and the text is 13 characters wide with the sign next to the
    // first digit. Zero has no sign. Digits are cut toward zero, so -83456 ms reads -1:23.45.
    EXPECT_EQ(SignedTimeDiffText(-1230), Blanks(8) + "-1.23");
    EXPECT_EQ(SignedTimeDiffText(1230), Blanks(8) + "+1.23");
    EXPECT_EQ(SignedTimeDiffText(0), Blanks(9) + "0.00");
    EXPECT_EQ(SignedTimeDiffText(3723400), QStringLiteral("  +1:02:03.40"));
    EXPECT_EQ(SignedTimeDiffText(-83456), Blanks(5) + "-1:23.45");
    // This variant takes microseconds, shows four decimals and is 14 characters wide: 1234567
    // becomes +1.2345.
    EXPECT_EQ(SignedMicroDiffText(0), Blanks(8) + "0.0000");
    EXPECT_EQ(SignedMicroDiffText(1234567), Blanks(7) + "+1.2345");
    EXPECT_EQ(SignedMicroDiffText(-83456789), Blanks(4) + "-1:23.4567");
    EXPECT_EQ(ErrorCount(), 0);
    // Beyond what a time text holds: logged, empty.
    EXPECT_EQ(SignedTimeDiffText(std::numeric_limits<int64_t>::min()), QString());
    EXPECT_EQ(SignedTimeDiffText(int64_t{1} << 40), QString());
    EXPECT_EQ(SignedMicroDiffText(std::numeric_limits<int64_t>::min()), QString());
    EXPECT_EQ(ErrorCount(), 3);
}

TEST_F(ResultTextsTest, HandEntryMark)
{
    const int a = Add();
    SetRunMicro(Comp(a), 1, S(50.0));
    const int b = Add();
    SetRunMicro(Comp(b), 1, S(51.0));
    struct Case {
        const char* newest;
        bool marked;
    };
    // The mark depends on the wording of the newest audit line. An empty line, an electronic time
    // and an import leave the result unmarked; the other wordings here count as entered by hand.
    const Case cases[] = {
        {"", false},
        {"1/5/2025,10:00:00 am,   50.00, Time Entry via Competitors Tab", true},
        {"1/5/2025,10:00:00 am,   50.00, Electronic Time (via Single Course Timing)", false},
        {"1/5/2025,10:00:00 am,   50.00, Import", false},
        {"1/5/2025,10:00:00 am,   50.00, import by hand", true},  // letter case counts
    };
    for (const Case& k : cases) {
        Comp(a).Time[1].Audit[1] = QString::fromLatin1(k.newest);
        // The mark is a star and a blank put in front of the unchanged text with its rank, so a
        // marked text is two characters longer and columns shift.
        EXPECT_EQ(RunResultWithRankMarked(Comp(a), 1),
                  QString::fromLatin1(k.marked ? "*    50.00 (1)" : "   50.00 (1)"))
            << k.newest;
    }
    // Only the newest line counts, and only for runs 1..3.
    Comp(b).Time[1].Audit[1] = QStringLiteral("x, Import");
    Comp(b).Time[1].Audit[2] = QStringLiteral("y, Time Entry via Competitors Tab");
    EXPECT_EQ(RunResultWithRankMarked(Comp(b), 1), QStringLiteral("   51.00 (2)"));
    Comp(a).Time[1].Audit[1] = QStringLiteral("y, Time Entry via Competitors Tab");
    EXPECT_EQ(RunResultWithRankMarked(Comp(a), 9999), QStringLiteral("   50.00 (1)"));
}

TEST_F(ResultTextsTest, RankSuffixRules)
{
    const int a = Add();
    SetRunMicro(Comp(a), 1, S(50.0));
    const int b = Add();
    SetRunMicro(Comp(b), 1, S(50.0));
    const int dns = Add();
    EXPECT_EQ(RunResultWithRankText(Comp(a), 1), QStringLiteral("   50.00 (1)"));
    EXPECT_EQ(RunResultWithRankText(Comp(b), 1), QStringLiteral("   50.00 (1)"));
    EXPECT_EQ(RunResultWithRankText(Comp(dns), 1), QStringLiteral("     DNS"));
    // This variant drops the DNS of a competitor who did not start and leaves other texts alone,
    // as the DNF and the ranked time below show.
    EXPECT_EQ(RunResultWithRankIfStarted(Comp(dns), 1), QString());
    Comp(dns).Time[1].Status = 2;
    EXPECT_EQ(RunResultWithRankIfStarted(Comp(dns), 1), QStringLiteral("     DNF"));
    EXPECT_EQ(RunResultWithRankIfStarted(Comp(a), 1), QStringLiteral("   50.00 (1)"));

    // A record outside the list ranks as the first competitor of equal
    // result; with no equal result in the list it shows no rank.
    CompetitorType probe = Comp(a);
    EXPECT_EQ(RunResultWithRankText(probe, 1), QStringLiteral("   50.00 (1)"));
    // 49.00 would beat both listed times, yet the text has no suffix instead of a first place,
    // because the rank is looked up among listed competitors with an equal result.
    SetRunMicro(probe, 1, S(49.0));
    EXPECT_EQ(RunResultWithRankText(probe, 1), QStringLiteral("   49.00"));
}

// ---------------------------------------------------------------- precision

TEST_F(ResultTextsTest, ThousandthsTextsAreRealAndRanksStayAtTheRacePrecision)
{
    const int a = Add();
    SetRunMicro(Comp(a), 1, S(83.4567));
    const int b = Add();
    SetRunMicro(Comp(b), 1, S(83.4512));
    // Tenths are deliberately not the precision of this alpine race. The thousandths text must put
    // back the value it found, 10, and not the 100 the race would use.
    SetTimePrecision(10);  // whatever a text set before
    EXPECT_EQ(RunTimeThousandthsText(Comp(a), 1), QStringLiteral(" 1:23.456"));
    EXPECT_EQ(TimePrecision(), 10);
    // Hundredths decide the rank: both are 1:23.45.
    EXPECT_EQ(RunTimeThousandthsWithRank(Comp(a), 1), QStringLiteral(" 1:23.456 (1)"));
    EXPECT_EQ(RunTimeThousandthsWithRank(Comp(b), 1), QStringLiteral(" 1:23.451 (1)"));
    // 83.4567 and 83.4512 s are both cut to 83450 ms. Ranking compares these values, so the two
    // share first place although their printed thousandths differ.
    EXPECT_EQ(GetRunTime(Comp(a), 1), 83450);
    EXPECT_EQ(RunTimeThousandthsText(Comp(a), 9999), QStringLiteral(" 1:23.456"));
    EXPECT_EQ(RunTimeThousandthsText(Comp(a), 2), QString());
}

TEST_F(ResultTextsTest, TextsSetTheGlobalPrecisionButRunTimesFollowTheRaceKind)
{
    const int i = Add();
    SetRunMicro(Comp(i), 1, S(165.678));  // 2:45.678

    // Cross country, individual start: tenths before and after any text.
    Header().XC = true;
    Header().XCRaceType = 1;
    // 165.678 s is cut to 165600 ms because the race kind decides the precision of a run time, not
    // the global value, which is still 100 here.
    EXPECT_EQ(GetRunTime(Comp(i), 1), 165600);
    EXPECT_EQ(RunResultText(Comp(i), 1), QStringLiteral("  2:45.6"));
    EXPECT_EQ(TimePrecision(), 100);  // RunResultText leaves it alone in cross country
    EXPECT_EQ(XCRunResultText(Comp(i), 1), QStringLiteral("2:45.6"));
    EXPECT_EQ(TimePrecision(), 10);
    EXPECT_EQ(GetRunTime(Comp(i), 1), 165600);

    // Sprint: hundredths.
    Header().XCRaceType = 4;
    EXPECT_EQ(GetRunTime(Comp(i), 1), 165670);
    EXPECT_EQ(XCRunResultText(Comp(i), 1), QStringLiteral("2:45.67"));
    EXPECT_EQ(TimePrecision(), 100);

    // Alpine: hundredths even after a cross-country text left tenths.
    Header().XC = false;
    Header().XCRaceType = 0;
    // Called only for its side effect: race type 0 is not a sprint, so this text sets the global
    // precision to tenths. The checks below show that the alpine run time ignores that and that
    // the next result text sets it back to hundredths.
    XCRunResultText(Comp(i), 1);
    EXPECT_EQ(TimePrecision(), 10);
    EXPECT_EQ(GetRunTime(Comp(i), 1), 165670);
    EXPECT_EQ(RunResultText(Comp(i), 1), QStringLiteral(" 2:45.67"));
    EXPECT_EQ(TimePrecision(), 100);
}

// ---------------------------------------------------------------- race fixtures

// Alpine, two runs.
//   bib 1: 50.12 + 51.00 = 1:41.12    bib 2: 49.50 + 52.00 = 1:41.50
//   bib 3: 50.12 + DNF                bib 4: DSQ gate 12 + DNS
//   bib 5: 51.999 (51.99) + 49.13 = 1:41.12
TEST_F(ResultTextsTest, AlpineTwoRuns)
{
    Header().NumRuns = 2;
    for (int i = 1; i <= 5; ++i)
        Add();
    SetRunMicro(Comp(1), 1, S(50.12));
    SetRunMicro(Comp(1), 2, S(51.0));
    SetRunMicro(Comp(2), 1, S(49.5));
    SetRunMicro(Comp(2), 2, S(52.0));
    SetRunMicro(Comp(3), 1, S(50.12));
    SetRunMicro(Comp(3), 2, S(20.0), 2);
    // The helper has written a finish along with the status, so it is cleared to make this a run
    // that was really not finished. Run 2 of bib 4 is left untouched and counts as DNS through its
    // default status 0.
    Comp(3).Time[2].MicroFinish = 0;
    Comp(4).Time[1].Status = 4;
    Comp(4).Time[1].GateNumber = 12;
    SetRunMicro(Comp(5), 1, S(51.999));
    SetRunMicro(Comp(5), 2, S(49.13));

    auto texts = [&](int code) {
        std::vector<QString> t;
        for (int i = 1; i <= 5; ++i)
            t.push_back(RunResultWithRankText(Comp(i), code));
        return t;
    };
    // Equal times share a rank and the following ranks are skipped: 49.50 is first, both 50.12 are
    // second and 51.99 is fourth.
    EXPECT_EQ(texts(1),
              (std::vector<QString>{"   50.12 (2)", "   49.50 (1)", "   50.12 (2)", "         DSQ", "   51.99 (4)"}));
    EXPECT_EQ(texts(2), (std::vector<QString>{"   51.00 (2)", "   52.00 (3)", "     DNF", "     DNS", "   49.13 (1)"}));
    // 51.999 is cut to 51.99, and 51.99 + 49.13 = 101.12 ties bib 5 with bib 1. Rounding to 52.00
    // would give 101.13 and break the tie. Codes 9999, 3 and 9997 must agree, as the race has two
    // runs.
    const std::vector<QString> totals{" 1:41.12 (1)", " 1:41.50 (3)", "", "", " 1:41.12 (1)"};
    EXPECT_EQ(texts(9999), totals);
    EXPECT_EQ(texts(3), totals);
    EXPECT_EQ(texts(9997), totals);
    // The best run needs just one valid run, so bib 3 is ranked despite its DNF. Bib 4 has none
    // and gets an empty text, not a status word.
    EXPECT_EQ(texts(4), (std::vector<QString>{"   50.12 (3)", "   49.50 (2)", "   50.12 (3)", "", "   49.13 (1)"}));
    EXPECT_EQ(LiveResultText(Comp(4), 1), QStringLiteral("  DQg12"));
    EXPECT_EQ(LiveResultText(Comp(4), 2), QStringLiteral("    DNS"));
    EXPECT_EQ(LiveResultText(Comp(4), 9999), Blanks(7));
    EXPECT_EQ(LiveResultText(Comp(3), 2), QStringLiteral("    DNF"));
    EXPECT_EQ(RunResultWithDSQReason(Comp(4), 1), QStringLiteral("         DSQ   Gate   12"));
    EXPECT_EQ(RunTimeSecondsText(Comp(1), 3), QStringLiteral("101.12"));
    EXPECT_EQ(ErrorCount(), 0);
}

// Three-run slalom.
//   A: 40.00 41.00 42.00 = 2:03.00   B: 39.00 42.00 43.00 = 2:04.00
//   C: 38.00 45.00 DNF               runs 1+2: A 1:21.00, B 1:21.00, C 1:23.00
TEST_F(ResultTextsTest, ThreeRunSlalom)
{
    Header().NumRuns = 3;
    Header().RaceType = 2;
    // The 0 in the last row only fills the place of C's third run, whose status and finish are set
    // after the loop.
    const double runs[3][3] = {{40, 41, 42}, {39, 42, 43}, {38, 45, 0}};
    for (int i = 1; i <= 3; ++i) {
        Add();
        for (int r = 1; r <= 3; ++r)
            SetRunMicro(Comp(i), r, S(runs[i - 1][r - 1]));
    }
    Comp(3).Time[3].Status = 2;
    Comp(3).Time[3].MicroFinish = 0;

    auto texts = [&](int code) {
        return std::vector<QString>{RunResultWithRankText(Comp(1), code), RunResultWithRankText(Comp(2), code),
                                    RunResultWithRankText(Comp(3), code)};
    };
    EXPECT_EQ(texts(3), (std::vector<QString>{"   42.00 (1)", "   43.00 (2)", "     DNF"}));
    // 40 + 41 and 39 + 42 both give 81 s, so A and B share first place and C is third with 83 s.
    // C's DNF in run 3 does not matter to this code, but it empties C's total below.
    EXPECT_EQ(texts(9997), (std::vector<QString>{" 1:21.00 (1)", " 1:21.00 (1)", " 1:23.00 (3)"}));
    EXPECT_EQ(texts(9999), (std::vector<QString>{" 2:03.00 (1)", " 2:04.00 (2)", ""}));
    EXPECT_EQ(texts(9998), (std::vector<QString>{"   40.00 (3)", "   39.00 (2)", "   38.00 (1)"}));
    EXPECT_EQ(LiveResultText(Comp(3), 3), QStringLiteral("    DNF"));
    EXPECT_EQ(RunTimeSecondsText(Comp(1), 3), QStringLiteral("81.00"));  // code 3 here: runs 1 and 2

    // After each run, the screens show the cumulative result of that run.
    struct Screens final : TimingScreenQuery {
        bool Exists(TimingScreen) const override { return true; }
        bool Showing(TimingScreen s) const override { return s == TimingScreen::ThreeRun; }
        void BringToFront(TimingScreen) override {}
        int SingleCourseRunNumber() const override { return 0; }
    } screens;
    SetTimingScreens(&screens);
    EXPECT_EQ(RunResultWithRankText(Comp(2), DisplayedResultCode(2)), QStringLiteral(" 1:21.00 (1)"));
    EXPECT_EQ(RunResultWithRankText(Comp(2), DisplayedResultCode(3)), QStringLiteral(" 2:04.00 (2)"));
    // The global pointer refers to a local object, so it must be cleared before the test ends.
    // Without screens the displayed code falls back to the total.
    SetTimingScreens(nullptr);
    EXPECT_EQ(DisplayedResultCode(2), 9999);
}

// Cross country, two-day pursuit (tenths; day 1 in whole seconds in the total).
//   P1: 25:01.95 + 30:00.05 -> 25:01.9 + 30:00.0, total 25:01 + 30:00.0 = 55:01.0
//   P2: 24:59.99 + 30:02.00 -> 24:59.9 + 30:02.0, total 24:59 + 30:02.0 = 55:01.0
//   P3: DSQ on day 1; P4: no start on day 2; P5: no finish on day 2.
TEST_F(ResultTextsTest, CrossCountryPursuit)
{
    Header().XC = true;
    Header().XCRaceType = 3;
    Header().NumRuns = 2;
    for (int i = 1; i <= 5; ++i)
        Add();
    SetRunMicro(Comp(1), 1, S(1501.95));
    SetRunMicro(Comp(1), 2, S(1800.05));
    SetRunMicro(Comp(2), 1, S(1499.99));
    SetRunMicro(Comp(2), 2, S(1802.0));
    // The run has a time as well as status 4; the status wins, so the time appears in no text and
    // gives no rank.
    SetRunMicro(Comp(3), 1, S(1400.0), 4);
    SetRunMicro(Comp(4), 1, S(1560.0));
    SetRunMicro(Comp(5), 1, S(1620.0));
    SetRunMicro(Comp(5), 2, S(10.0), 2);
    Comp(5).Time[2].MicroFinish = 0;

    const std::vector<QString> day1{"25:01.9", "24:59.9", "DSQ", "26:00.0", "27:00.0"};
    // In a total the word carries the number of the day that failed, while the text of a single
    // day leaves it out. These texts have no padding, unlike those with a rank.
    const std::vector<QString> total{"55:01.0", "55:01.0", "DSQ1", "DNS2", "DNF2"};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(XCRunResultText(Comp(i), 1), day1[i - 1]) << i;
        EXPECT_EQ(XCRunResultText(Comp(i), 9999), total[i - 1]) << i;
        EXPECT_EQ(XCRunResultText(Comp(i), 3), total[i - 1]) << i;
    }
    EXPECT_EQ(XCRunResultText(Comp(4), 2), QStringLiteral("DNS"));
    EXPECT_EQ(XCRunResultText(Comp(5), 2), QStringLiteral("DNF"));
    // This text has no form for runs 1 and 2 together and gives an empty string for that code, not
    // the total.
    EXPECT_EQ(XCRunResultText(Comp(1), 9997), QString());

    std::vector<int> ranks1, ranksTotal;
    for (int i = 1; i <= 5; ++i) {
        ranks1.push_back(RankInRun(Comp(i), i, 1));
        ranksTotal.push_back(RankInRun(Comp(i), i, 9999));
    }
    // Rank 0 means no rank. P4 and P5 are ranked on day 1, where both have valid times, and lose
    // their rank in the total.
    EXPECT_EQ(ranks1, (std::vector<int>{2, 1, 0, 3, 4}));
    EXPECT_EQ(ranksTotal, (std::vector<int>{1, 1, 0, 0, 0}));
    EXPECT_EQ(RunResultWithRankText(Comp(2), 9999), QStringLiteral(" 55:01.0 (1)"));
    // Day 1 counts as 1501 whole seconds and day 2 as 1800.0, which makes 3301000 ms. Keeping the
    // tenths of day 1 would give 3301900.
    EXPECT_EQ(RunResultMs(Comp(1), 9999), 3301000);

    // Day 1 DNS and DNF, day 2 DSQ.
    Comp(3).Time[1] = TimeType{};
    EXPECT_EQ(XCRunResultText(Comp(3), 9999), QStringLiteral("DNS1"));
    SetRunMicro(Comp(3), 1, 0, 2);
    Comp(3).Time[1].MicroFinish = 0;
    EXPECT_EQ(XCRunResultText(Comp(3), 9999), QStringLiteral("DNF1"));
    Comp(4).Time[2].Status = 4;
    EXPECT_EQ(XCRunResultText(Comp(4), 9999), QStringLiteral("DSQ2"));
}

// Cross-country sprint qualification (hundredths), one run.
TEST_F(ResultTextsTest, CrossCountrySprint)
{
    Header().XC = true;
    Header().XCRaceType = 4;
    // The first two times differ by 7 ms but are both cut to 165.67, so they tie and the third
    // competitor is ranked 3, not 2.
    const double times[] = {165.678, 165.671, 166.0};
    for (double t : times)
        SetRunMicro(Comp(Add()), 1, S(t));
    EXPECT_EQ(XCRunResultText(Comp(1), 1), QStringLiteral("2:45.67"));
    EXPECT_EQ(XCRunResultText(Comp(2), 1), QStringLiteral("2:45.67"));
    EXPECT_EQ(RunResultWithRankText(Comp(1), 1), QStringLiteral(" 2:45.67 (1)"));
    EXPECT_EQ(RunResultWithRankText(Comp(2), 1), QStringLiteral(" 2:45.67 (1)"));
    EXPECT_EQ(RunResultWithRankText(Comp(3), 1), QStringLiteral(" 2:46.00 (3)"));
    // An individual start cuts to tenths: still tied, 2:46.0 third.
    Header().XCRaceType = 1;
    EXPECT_EQ(RunResultWithRankText(Comp(3), 1), QStringLiteral("  2:46.0 (3)"));
}

// Masters: ranks by the class shown in results.
TEST_F(ResultTextsTest, Masters)
{
    Header().Masters = true;
    Header().ParaEvent = true;  // no para factor outside alpine races
    struct Entry {
        char sex;
        const char* compClass;
        double seconds;
    };
    const Entry entries[] = {{'F', "45", 60.0}, {'M', "45", 58.0}, {'F', "45", 59.0}, {'F', "50", 57.0}};
    for (const Entry& e : entries) {
        CompetitorType& c = Comp(Add());
        c.MastersSex = QLatin1Char(e.sex);
        c.CompClass = QString::fromLatin1(e.compClass);
        // A factor of 5000 would halve the times if it were applied. The 1:00.00 expected at the
        // end proves that it is left out in a masters race.
        c.ParaFactor = 5000;
        SetRunMicro(c, 1, S(e.seconds));
    }
    // A class is sex and class name together. The women of 45 compare 60 s with 59 s and rank 2
    // and 1, while the man of 45 and the woman of 50 are each alone in theirs.
    const int inClass[] = {2, 1, 1, 1};
    const int overall[] = {4, 2, 3, 1};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(RankInClassText(Comp(i), i, 1), inClass[i - 1]) << i;
        EXPECT_EQ(RankInRun(Comp(i), i, 1), overall[i - 1]) << i;
    }
    EXPECT_EQ(RunResultWithRankText(Comp(1), 1), QStringLiteral(" 1:00.00 (4)"));
}

// Alpine para race at FIS level (factors applied, cut to hundredths):
//   LW10-1 80.00 x 0.7010 = 56.08   LW11 75.00 x 0.7663 = 57.4725 -> 57.47
//   LW4 60.00 x 0.9604 = 57.624 -> 57.62   AS1 95.00 x 0.6025 = 57.2375 -> 57.23
TEST_F(ResultTextsTest, ParaAlpine)
{
    Header().ParaEvent = true;
    Header().RaceLevel = QLatin1Char('F');
    struct Entry {
        const char* paraClass;
        int factor;
        double seconds;
    };
    // Factors are in ten-thousandths: 7010 stands for 0.7010. The product is cut after
    // multiplying, so 57.2375 becomes 57.23 and not 57.24.
    const Entry entries[] = {{"LW10-1", 7010, 80.0}, {"LW11", 7663, 75.0}, {"LW4", 9604, 60.0}, {"AS1", 6025, 95.0}};
    for (const Entry& e : entries) {
        CompetitorType& c = Comp(Add());
        c.ParaClass = QString::fromLatin1(e.paraClass);
        c.ParaFactor = e.factor;
        SetRunMicro(c, 1, S(e.seconds));
    }
    auto texts = [&] {
        std::vector<QString> t;
        for (int i = 1; i <= 4; ++i)
            t.push_back(RunResultWithRankText(Comp(i), 1));
        return t;
    };
    // At this level ranks are given within groups of classes. LW10-1 and LW11 are compared with
    // each other, while LW4 and AS1 each lead their own group.
    EXPECT_EQ(texts(), (std::vector<QString>{"   56.08 (1)", "   57.47 (2)", "   57.62 (1)", "   57.23 (1)"}));
    // At this level all four are ranked in one list by factored time: 56.08, 57.23, 57.47, 57.62.
    // The times stay the same and only the ranks change.
    Header().RaceLevel = QLatin1Char('U');
    EXPECT_EQ(texts(), (std::vector<QString>{"   56.08 (1)", "   57.47 (3)", "   57.62 (4)", "   57.23 (2)"}));
}

// Telemark, one run: penalties join a valid time only.
//   T1 1:00.00 + 2 s + 1 s = 1:03.00; T2 1:02.00; T3 DNF with 5 s; T4 DSQ with 3 s;
//   T5 DSQ without penalties; T6 on course with 1 s.
TEST_F(ResultTextsTest, Telemark)
{
    Header().TelemarkEvent = true;
    for (int i = 1; i <= 6; ++i)
        Add();
    SetRunMicro(Comp(1), 1, S(60.0));
    Comp(1).Time[1].TeleGate = 2;
    Comp(1).Time[1].TeleJump = 1;
    SetRunMicro(Comp(2), 1, S(62.0));
    SetRunMicro(Comp(3), 1, 0, 2);
    Comp(3).Time[1].MicroFinish = 0;
    Comp(3).Time[1].TeleGate = 5;
    SetRunMicro(Comp(4), 1, S(61.0), 4);
    Comp(4).Time[1].TeleJump = 3;
    SetRunMicro(Comp(5), 1, S(61.0), 4);
    SetRunMicro(Comp(6), 1, 0);
    Comp(6).Time[1].MicroFinish = 0;
    Comp(6).Time[1].TeleGate = 1;

    // T1 has the faster clock time but ranks behind T2 after its penalties. A disqualified run
    // shows its penalty seconds in front of the word if it has some. The DNF hides its 5 s, and
    // the 1 s of the run on course must not pass for a time.
    const std::vector<QString> expected{" 1:03.00 (2)",  " 1:02.00 (1)", "     DNF",
                                        "    3.00(DSQ)", "         DSQ", ""};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(RunResultWithRankText(Comp(i), 1), expected[i - 1]) << i;
    EXPECT_EQ(RunResultTextNoPenalty(Comp(1), 1), QStringLiteral(" 1:00.00"));
    EXPECT_EQ(RunResultTextNoPenalty(Comp(4), 1), QStringLiteral("         DSQ"));
    // The text without penalties switches this flag while it formats. If it stayed off, T1 would
    // count as 60 s in the checks that follow.
    EXPECT_TRUE(Header().TelemarkEvent);  // put back
    EXPECT_EQ(LiveResultText(Comp(6), 1), Blanks(7));
    // T2's 62000 ms is the best: T1 counts as 63000 with its penalties, and the bare penalty
    // seconds of the others are no times.
    EXPECT_EQ(BestTimeOfCompetitors(1, 6), 62000);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ResultTextsTest, WithoutAHalfTheTextsAreEmptyAndLogged)
{
    const int i = Add();
    SetRunMicro(Comp(i), 1, S(50.0));
    // The copy is taken while the half is still selected, so the calls below have a valid record
    // and fail only for want of a half.
    const CompetitorType c = Comp(i);
    Race().CurrentSex = 0;
    EXPECT_EQ(RunResultText(c, 1), QString());
    EXPECT_EQ(XCRunResultText(c, 1), QString());
    EXPECT_EQ(LiveResultText(c, 1), QString());
    EXPECT_EQ(RunResultTextNoPenalty(c, 1), QString());
    // Four calls and four entries: each text logs its fault exactly once, even where it relies on
    // another routine.
    EXPECT_EQ(ErrorCount(), 4);
}

}  // namespace
