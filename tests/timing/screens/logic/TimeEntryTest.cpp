// The manual time entry: what leaving the entry field stores by the entry
// kind, the refused times of day, the DSQ gate and the sort choice.

#include <gtest/gtest.h>

#include <ostream>

#include "core/RaceStore.h"
#include "scoring/AuditLines.h"
#include "scoring/ResultTexts.h"
#include "tests/support/HalfFixture.h"
#include "timing/screens/logic/TimeEntry.h"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Time of day in microseconds since midnight. Widening h first keeps the product in 64 bits, as
// 10:00:00 is already 36000000000. Tod(10, 2, 3, 450000) gives 36123450000.
constexpr int64_t Tod(int h, int m, int s, int micro = 0) { return ((int64_t{h} * 60 + m) * 60 + s) * 1000000 + micro; }

// Tries entries on one racer. A one-digit entry number is the result of that run. A two-digit one
// is a time of day: the first digit is the run, the second is 1 for the start or 2 for the finish,
// so 12 is the finish of run 1 and 21 the start of run 2.
class TimeEntryTest : public HalfTest {
protected:
    TimeEntryTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        AddRacers(1);
    }
    CompetitorType& c() { return Comp(1); }
    // Leaving the field with the text after the field showed what it shows
    // for the competitor.
    bool Leave(int runNumber, const QString& text)
    {
        // The shown value is taken after any change the test made, because the text is compared
        // with it to tell an edit from an untouched field. The result is true even for a text that
        // is then refused, and false when there was no entry.
        return StoreTimeEntry(c(), runNumber, text, TimeEntryShownValue(c(), runNumber, false));
    }
};

TEST_F(TimeEntryTest, FinishTimeOfDayIsCheckedAgainstTheStart)
{
    // A start of 0 counts as no start. The expected boxes repeat the typed time with six decimals,
    // so 10:00:05 comes back as 10:00:05.000000.
    struct Case {
        const char* name;
        int64_t start;
        const char* typed;
        const char* error;  // empty: stored
    } cases[] = {
        {"no start", 0, "10:01:00",
         "10:01:00.000000\rCannot assign a finish time of Day to a competitor without a start!"},
        {"before the start", Tod(10, 1, 0), "10:00:05",
         "10:00:05.000000\r\rStart is later than the finish you are trying to assign!\rStart is 10:01:00.000000"},
        {"equal to the start", Tod(10, 1, 0), "10:01:00",
         "10:01:00.000000\r\rStart is the same as the finish you are trying to assign!\rStart is 10:01:00.000000"},
        {"after the start", Tod(10, 1, 0), "10:02:03.45", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Run and prompt are reset per case, or a finish or box left from the case before would
        // upset the checks.
        c().Time[1] = TimeType{};
        c().Time[1].MicroStart = k.start;
        prompt.shown.clear();
        EXPECT_TRUE(Leave(12, QString::fromLatin1(k.typed)));
        if (*k.error) {
            ASSERT_EQ(prompt.Texts(QStringLiteral("error")), QStringList{QString::fromLatin1(k.error)});
            EXPECT_EQ(c().Time[1].MicroFinish, 0);
            EXPECT_EQ(c().Time[1].Status, 0);
            EXPECT_EQ(CountAuditLines(c().Time[1]), 0);
        } else {
            EXPECT_TRUE(prompt.shown.empty());
            // The fraction .45 becomes 450000 microseconds. An accepted finish also moves the
            // status from 0 to 1 and adds an audit line.
            EXPECT_EQ(c().Time[1].MicroFinish, Tod(10, 2, 3, 450000));
            EXPECT_EQ(c().Time[1].Status, 1);
            ASSERT_EQ(CountAuditLines(c().Time[1]), 1);
            EXPECT_EQ(AuditLineSource(c().Time[1], 1).trimmed(), QStringLiteral("TOD Entry via Competitors Tab"));
        }
    }
    // A finish keeps a disqualification.
    c().Time[1] = TimeType{};
    // 4 is the status that typing DSQ gives; the finish is stored without turning it into 1.
    c().Time[1].Status = 4;
    c().Time[1].MicroStart = Tod(10, 0, 0);
    EXPECT_TRUE(Leave(12, QStringLiteral("10:01:00")));
    EXPECT_EQ(c().Time[1].MicroFinish, Tod(10, 1, 0));
    EXPECT_EQ(c().Time[1].Status, 4);

    // A text out of the day is refused by the parser's box; nothing stored.
    c().Time[2].MicroStart = Tod(10, 0, 0);
    prompt.shown.clear();
    EXPECT_TRUE(Leave(22, QStringLiteral("10:75:00")));
    EXPECT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(c().Time[2].MicroFinish, 0);
}

TEST_F(TimeEntryTest, StartTimeOfDayOnAFinishedRunIsCheckedAndAudited)
{
    SetRunMs(c(), 1, 60000);  // 10:00:00 to 10:01:00
    // This has to be a copy, since c() refers to the stored racer and would be compared with
    // itself.
    const TimeType before = c().Time[1];

    // Not earlier than the finish: refused.
    for (const char* typed : {"10:01:00", "10:02:00"}) {
        prompt.shown.clear();
        EXPECT_TRUE(Leave(11, QString::fromLatin1(typed)));
        ASSERT_EQ(prompt.Texts(QStringLiteral("error")).size(), 1) << typed;
        // A start equal to the finish is refused like a later one, so no run of zero length can
        // arise here.
        EXPECT_TRUE(prompt.Texts(QStringLiteral("error"))[0].endsWith(QStringLiteral("\rFinish is 10:01:00.000000")));
        EXPECT_EQ(c().Time[1], before);
    }
    // Earlier: the start and the result change, with a line.
    prompt.shown.clear();
    EXPECT_TRUE(Leave(11, QStringLiteral("10:00:10")));
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(c().Time[1].MicroStart, Tod(10, 0, 10));
    EXPECT_EQ(c().Time[1].Status, 1);
    ASSERT_EQ(CountAuditLines(c().Time[1]), 1);
    EXPECT_EQ(AuditLineSource(c().Time[1], 1).trimmed(), QStringLiteral("TOD Entry via Competitors Tab"));
    // The finish stays at 10:01:00, so a start at 10:00:10 leaves 50.00.
    EXPECT_TRUE(AuditLineResult(c().Time[1], 1).contains(QStringLiteral("50.00")));

    // A start on a run without a finish: stored, no status change, no line.
    c().Time[2].Status = 0;
    EXPECT_TRUE(Leave(21, QStringLiteral("11:00:00")));
    EXPECT_EQ(c().Time[2].MicroStart, Tod(11, 0, 0));
    EXPECT_EQ(c().Time[2].Status, 0);
    EXPECT_EQ(CountAuditLines(c().Time[2]), 0);
}

TEST_F(TimeEntryTest, LeavingTheFieldUnchangedStoresNothing)
{
    c().Time[1].Status = 1;
    // The odd microseconds matter: the run lasts 83.456788 s but the field shows 1:23.45, so
    // storing the untouched text would lose 6788 microseconds.
    c().Time[1].MicroStart = Tod(10, 0, 0, 1);
    c().Time[1].MicroFinish = Tod(10, 1, 23, 456789);
    const CompetitorType before = c();
    for (int runNumber : {1, 11, 12}) {
        const QString shown = TimeEntryShownValue(c(), runNumber, false);
        EXPECT_FALSE(StoreTimeEntry(c(), runNumber, shown, shown)) << runNumber;
    }
    // An emptied field stores nothing either.
    for (int runNumber : {1, 11, 12})
        EXPECT_FALSE(Leave(runNumber, QString())) << runNumber;
    EXPECT_EQ(c(), before);
    EXPECT_TRUE(prompt.shown.empty());

    // What the field shows.
    EXPECT_EQ(TimeEntryShownValue(c(), 1, false), QStringLiteral("1:23.45"));
    EXPECT_EQ(TimeEntryShownValue(c(), 11, false), QStringLiteral("10:00:00.000001"));
    EXPECT_EQ(TimeEntryShownValue(c(), 12, false), QStringLiteral("10:01:23.456789"));
    EXPECT_TRUE(TimeEntryShownValue(c(), 21, false).isEmpty());
    EXPECT_EQ(TimeEntryShownValue(c(), 1, true), XCRunResultText(c(), 1).trimmed());

    // A changed result is stored with a line.
    EXPECT_TRUE(Leave(1, QStringLiteral("1:20.00")));
    // 1:20.00 is 80 s. Just the difference is checked, as the entry gives a duration and no time
    // of day.
    EXPECT_EQ(c().Time[1].MicroFinish - c().Time[1].MicroStart, 80000000);
    EXPECT_EQ(CountAuditLines(c().Time[1]), 1);
    EXPECT_EQ(AuditLineSource(c().Time[1], 1).trimmed(), QStringLiteral("Time Entry via Competitors Tab"));
}

TEST_F(TimeEntryTest, ResultWordsAndTimes)
{
    // Digits without separators are read from the right as hundredths, seconds and minutes: 12345
    // is 1:23.45, or 83450000 microseconds. Two colons mean hours, so 1:02:03 is 3600 + 120 + 3 =
    // 3723 s.
    struct Case {
        const char* typed;
        int status;
        int64_t elapsed;  // -1: no time
    } cases[] = {{"DSQ", 4, -1},
                 {"f", 2, -1},
                 {"S", 0, -1},
                 {"DNQ", 5, -1},
                 {"12345", 1, 83450000},
                 {"45.5", 1, 45500000},
                 {"1:02:03", 1, 3723000000}};
    for (const Case& k : cases) {
        c().Time[3] = TimeType{};
        // No case expects status 6. With the default 0, the status check for S would pass even if
        // nothing were stored.
        c().Time[3].Status = 6;
        EXPECT_TRUE(Leave(3, QString::fromLatin1(k.typed))) << k.typed;
        EXPECT_EQ(c().Time[3].Status, k.status) << k.typed;
        if (k.elapsed >= 0) {
            EXPECT_EQ(c().Time[3].MicroFinish - c().Time[3].MicroStart, k.elapsed) << k.typed;
        }
        EXPECT_EQ(CountAuditLines(c().Time[3]), 1) << k.typed;
    }
    // An unreadable text is refused with a box and stores nothing; an
    // emptied field is no entry.
    SetRunMs(c(), 3, 45000);
    const TimeType before = c().Time[3];
    EXPECT_TRUE(Leave(3, QStringLiteral("1:2x")));
    // An unreadable result raises a warning, whereas the refused times of day raise an error.
    EXPECT_EQ(prompt.Texts(QStringLiteral("warning")),
              QStringList{QStringLiteral("1:2x\r\rNot a valid result: ") + TimeEntryResultHint});
    EXPECT_FALSE(Leave(3, QString()));
    EXPECT_EQ(c().Time[3], before);
}

TEST_F(TimeEntryTest, DsqThenItsGateLeavesOneLine)
{
    EXPECT_FALSE(TimeEntryGateVisible(c(), 1));
    EXPECT_TRUE(Leave(1, QStringLiteral("DSQ")));
    ASSERT_TRUE(TimeEntryGateVisible(c(), 1));
    // The gate belongs to the result entry of a disqualified run, so the start time of the same
    // run does not offer it.
    EXPECT_FALSE(TimeEntryGateVisible(c(), 11));
    ASSERT_EQ(CountAuditLines(c().Time[1]), 1);
    EXPECT_TRUE(AuditLineResult(c().Time[1], 1).contains(QStringLiteral("DSQ Gate 0")))
        << AuditLineResult(c().Time[1], 1).toStdString();

    // The gate field shows 0; leaving it as it was changes nothing.
    EXPECT_FALSE(StoreGateEntry(c(), 1, QStringLiteral("0"), QStringLiteral("0")));
    EXPECT_TRUE(StoreGateEntry(c(), 1, QStringLiteral("12"), QStringLiteral("0")));
    EXPECT_EQ(c().Time[1].GateNumber, 12);
    // Going from gate 0 to 12 completes the disqualification just entered, so its audit line is
    // rewritten and the count stays at 1.
    ASSERT_EQ(CountAuditLines(c().Time[1]), 1);
    EXPECT_TRUE(AuditLineResult(c().Time[1], 1).contains(QStringLiteral("DSQ")));
    EXPECT_TRUE(AuditLineResult(c().Time[1], 1).contains(QStringLiteral("DSQ Gate 12")));
    EXPECT_EQ(AuditLineSource(c().Time[1], 1).trimmed(), QStringLiteral("Time Entry via Competitors Tab"));

    // A later gate is a change of its own, kept beside the earlier one.
    EXPECT_TRUE(StoreGateEntry(c(), 1, QStringLiteral("14"), QStringLiteral("12")));
    EXPECT_EQ(CountAuditLines(c().Time[1]), 2);
    // The line with gate 12 has moved from first to second place, so newer lines come first.
    EXPECT_TRUE(AuditLineResult(c().Time[1], 2).contains(QStringLiteral("DSQ Gate 12")));
}

TEST_F(TimeEntryTest, LabelAndSortChoice)
{
    EXPECT_EQ(TimeEntryLabelText(1), QStringLiteral("Result"));
    EXPECT_EQ(TimeEntryLabelText(3), QStringLiteral("Result"));
    EXPECT_EQ(TimeEntryLabelText(11), QStringLiteral("  TOD:"));
    EXPECT_EQ(TimeEntryLabelText(22), QStringLiteral("  TOD:"));

    // Results is chosen when both numbers match. An earlier run or a time-of-day number gives
    // RunOne, even 22 with 2.
    EXPECT_EQ(TimeEntrySortChoice(2, 2), TimeEntrySort::Results);
    EXPECT_EQ(TimeEntrySortChoice(1, 1), TimeEntrySort::Results);
    EXPECT_EQ(TimeEntrySortChoice(2, 1), TimeEntrySort::RunOne);
    EXPECT_EQ(TimeEntrySortChoice(2, 22), TimeEntrySort::RunOne);
    EXPECT_EQ(TimeEntrySortChoice(1, 11), TimeEntrySort::RunOne);
}

TEST_F(TimeEntryTest, TimeOfDayEntriesSortByRunOne)
{
    // Run 1: racer 2 faster; run 2: racer 1 faster, total racer 1 better.
    CompetitorType& two = Append();
    two.Bib = QStringLiteral("2");
    // The totals are 61 + 50 = 111 s for racer 1 and 60 + 70 = 130 s for racer 2, so the two sorts
    // must give opposite orders.
    SetRunMs(Comp(1), 1, 61000);
    SetRunMs(Comp(1), 2, 50000);
    SetRunMs(Comp(2), 1, 60000);
    SetRunMs(Comp(2), 2, 70000);
    // The racers were added as 1, 2, so the order 2 1 can come from sorting alone.
    SortForTimeEntry(21);
    EXPECT_EQ(Order(), "2 1");
    SortForTimeEntry(2);
    EXPECT_EQ(Order(), "1 2");
}

}  // namespace
