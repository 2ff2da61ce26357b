/*
 * Checks the audit trail kept in a run's Audit array: how a line is composed, added and split into
 * its parts again. A stored line is a date, a time, a result and a source separated by commas,
 * with the newest at index 1 and room for 20. Most tests add lines with a fixed time and read them
 * back through the part readers, while a few write Audit directly to give the readers malformed or
 * blank lines. The fixture's run starts out new for each test.
 */
#include <gtest/gtest.h>

#include "core/ErrorLog.h"
#include "scoring/AuditLines.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class AuditLinesTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // The out-of-range test compares the error count and searches the log text, so it depends
        // on logging being on.
        SetErrorLoggingOn(true);
    }
    static QDateTime At(int y, int mo, int d, int h, int mi, int s)
    {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
    }
    const QDateTime when = At(2024, 3, 5, 13, 2, 3);
    TimeType run;
};

TEST_F(AuditLinesTest, StampUsesTwelveHourClockAndFixedSeparators)
{
    struct Case {
        QDateTime when;
        const char* text;
    };
    // Hour 13 becomes 1 pm, hour 0 is 12 am and hour 12 is 12 pm. Month, day and hour have no
    // leading zero, but minutes and seconds have two digits and the year four, so 987 gives 0987.
    const Case cases[] = {
        {At(2024, 3, 5, 13, 2, 3), "3/5/2024,1:02:03 pm"},  {At(2024, 12, 31, 0, 5, 9), "12/31/2024,12:05:09 am"},
        {At(2024, 1, 1, 12, 0, 0), "1/1/2024,12:00:00 pm"}, {At(2024, 1, 1, 11, 59, 59), "1/1/2024,11:59:59 am"},
        {At(987, 7, 4, 23, 0, 0), "7/4/0987,11:00:00 pm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AuditLineStampText(c.when), QString::fromLatin1(c.text)) << c.text;
}

TEST_F(AuditLinesTest, LineAndItsParts)
{
    AddAuditLineAt(run, QStringLiteral(" 1:23.45"), QStringLiteral("  Import "), when);
    // The source is trimmed before it is stored, but the result keeps its own leading blank after
    // the separator's blank, hence two blanks before 1:23.45. The result reader strips them.
    EXPECT_EQ(run.Audit[1], QStringLiteral("3/5/2024,1:02:03 pm,  1:23.45, Import"));
    EXPECT_EQ(AuditLineDate(run, 1), QStringLiteral("3/5/2024"));
    EXPECT_EQ(AuditLineTime(run, 1), QStringLiteral("1:02:03 pm"));
    EXPECT_EQ(AuditLineResult(run, 1), QStringLiteral("1:23.45"));
    EXPECT_EQ(AuditLineSource(run, 1), QStringLiteral(" Import"));  // keeps its blank
    EXPECT_EQ(CountAuditLines(run), 1);
}

TEST_F(AuditLinesTest, TwentyFirstChangeDropsTheOldest)
{
    // Newer lines push older ones to higher indexes. After 21 additions S21 is at 1, S2 is at 20
    // and S1 is gone.
    for (int i = 1; i <= 21; ++i)
        AddAuditLineAt(run, QStringLiteral("r%1").arg(i), QStringLiteral("S%1").arg(i), when);
    EXPECT_EQ(CountAuditLines(run), 20);
    EXPECT_EQ(AuditLineSource(run, 1), QStringLiteral(" S21"));
    EXPECT_EQ(AuditLineSource(run, 20), QStringLiteral(" S2"));
    EXPECT_EQ(AuditLineResult(run, 20), QStringLiteral("r2"));
}

TEST_F(AuditLinesTest, GateZeroDisqualificationIsOverwrittenOnlyFromTheCompetitorsTab)
{
    const QString tab = QString::fromLatin1(AuditSourceTimeEntry);
    const QString gateZero = QStringLiteral("DSQ   GATE    0");
    struct Case {
        QString firstResult, firstSource, newSource;
        bool overwrites;
    };
    // Overwriting needs the earlier result to match the gate-zero text with its exact spacing, and
    // both sources to hold the tab's text. The new source may have other text around it, as in the
    // second case. Gate 3, one blank fewer, or another source on either side adds a line instead.
    const Case cases[] = {
        {gateZero, tab, tab, true},
        {gateZero, tab, QStringLiteral("x ") + tab + QStringLiteral(" y"), true},
        {QStringLiteral("DSQ   GATE    3"), tab, tab, false},
        {QStringLiteral("DSQ  GATE    0"), tab, tab, false},
        {gateZero, QStringLiteral("Edit Competitor"), tab, false},
        {gateZero, tab, QStringLiteral("Edit Competitor"), false},
    };
    for (const Case& c : cases) {
        TimeType r;
        AddAuditLineAt(r, QStringLiteral("older"), QStringLiteral("Import"), when);
        AddAuditLineAt(r, c.firstResult, c.firstSource, when);
        AddAuditLineAt(r, QStringLiteral(" 1:00.00"), c.newSource, when);
        // Three additions leave three lines, or two when the third replaces the second. The
        // "older" line then sits directly below the new one, which shows that only the newest line
        // was replaced.
        EXPECT_EQ(CountAuditLines(r), c.overwrites ? 2 : 3) << c.firstResult.toStdString();
        EXPECT_EQ(AuditLineResult(r, 1), QStringLiteral("1:00.00"));
        EXPECT_EQ(AuditLineResult(r, 2), c.overwrites ? QStringLiteral("older") : c.firstResult.simplified());
    }
}

TEST_F(AuditLinesTest, EmptyOrBlankSourceChangesNothing)
{
    AddAuditLineAt(run, QStringLiteral("a"), QStringLiteral("Import"), when);
    // Comparing the whole run also catches a change outside the audit lines.
    const TimeType before = run;
    AddAuditLineAt(run, QStringLiteral("b"), QString(), when);
    AddAuditLineAt(run, QStringLiteral("b"), QStringLiteral("   \t "), when);
    AddAuditLine(run, QStringLiteral("b"), QStringLiteral(" "));
    EXPECT_EQ(run, before);
}

TEST_F(AuditLinesTest, ResultBlanksCollapse)
{
    AddAuditLineAt(run, QStringLiteral("     DNF   Gate    3"), QStringLiteral("Import"), when);
    EXPECT_EQ(AuditLineResult(run, 1), QStringLiteral("DNF Gate 3"));
}

TEST_F(AuditLinesTest, CountSkipsBlankLines)
{
    run.Audit[1] = QStringLiteral("x");
    run.Audit[2] = QStringLiteral("y");
    run.Audit[3] = QStringLiteral("   ");
    // Index 4 stays empty, so the count must go on past a gap: 1, 2 and 5 count, while 3 holds
    // only blanks.
    run.Audit[5] = QStringLiteral("z");
    EXPECT_EQ(CountAuditLines(run), 3);
}

TEST_F(AuditLinesTest, FreeTextCannotShiftTheFields)
{
    // A disqualification rule and a note with commas and a line break.
    AddAuditLineAt(run, QStringLiteral("DSQ Rule 614.2, gate 12\r\nlate, see note"), QStringLiteral("Referee\tReport"),
                   when);
    EXPECT_EQ(AuditLineDate(run, 1), QStringLiteral("3/5/2024"));
    EXPECT_EQ(AuditLineTime(run, 1), QStringLiteral("1:02:03 pm"));
    // Commas in the result are stored as semicolons, and the line break ends up as a single blank.
    // A comma left in would end the result early and push the rest into the source.
    EXPECT_EQ(AuditLineResult(run, 1), QStringLiteral("DSQ Rule 614.2; gate 12 late; see note"));
    EXPECT_EQ(AuditLineSource(run, 1), QStringLiteral(" Referee Report"));
    EXPECT_FALSE(run.Audit[1].contains(QLatin1Char('\n')));
}

TEST_F(AuditLinesTest, MissingCommasGiveEmptyParts)
{
    run.Audit[1] = QStringLiteral("no commas");
    run.Audit[2] = QStringLiteral(" d ,t");
    run.Audit[3] = QStringLiteral("d, t ,r");
    // Date, time and result each need a closing comma, so "d, t ,r" has a time but no result. The
    // source is whatever follows the third comma, further commas included.
    run.Audit[4] = QStringLiteral("d,t,r,s,with, commas");
    EXPECT_EQ(AuditLineDate(run, 1), QString());
    EXPECT_EQ(AuditLineDate(run, 2), QStringLiteral("d"));
    EXPECT_EQ(AuditLineTime(run, 2), QString());
    EXPECT_EQ(AuditLineTime(run, 3), QStringLiteral("t"));
    EXPECT_EQ(AuditLineResult(run, 3), QString());
    EXPECT_EQ(AuditLineSource(run, 3), QString());
    EXPECT_EQ(AuditLineSource(run, 4), QStringLiteral("s,with, commas"));
    // The source reader returns at most 999 characters, so 201 of these 1200 are cut.
    run.Audit[5] = QStringLiteral("d,t,r,") + QString(1200, QLatin1Char('x'));
    EXPECT_EQ(AuditLineSource(run, 5).size(), 999);
}

TEST_F(AuditLinesTest, LineNumberOutsideTheTrailIsLogged)
{
    AddAuditLineAt(run, QStringLiteral("a"), QStringLiteral("Import"), when);
    const TimeType before = run;
    // Valid indexes run from 1 to 20. The four calls below use 0, 21, -1 and 21, and each returns
    // an empty string and logs one error, hence the count plus 4.
    const int errors = ErrorCount();
    EXPECT_EQ(AuditLineDate(run, 0), QString());
    EXPECT_EQ(AuditLineTime(run, 21), QString());
    EXPECT_EQ(AuditLineResult(run, -1), QString());
    EXPECT_EQ(AuditLineSource(run, 21), QString());
    EXPECT_EQ(ErrorCount(), errors + 4);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DORODaz 5905 ERangeError")));
    EXPECT_EQ(run, before);
}

}  // namespace
