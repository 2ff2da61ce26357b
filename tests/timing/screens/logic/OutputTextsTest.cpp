// What the alpine timing session gives to others: the difference from the
// winner, the companion snapshot, the three-run text line (formats 14 and
// 15) and the Micrograph leader pages.
#include <gtest/gtest.h>

#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "tests/timing/screens/logic/SessionFixture.h"
#include "timing/devices/output/ScoreboardFormats.h"
#include "timing/screens/logic/ScreenOutputTexts.h"

namespace {

// ---------------------------------------------------------------- difference

using DifferenceTest = SessionTest;

// The three arguments are a slot, the code that picks the winner and the code whose times are
// subtracted. Code 1 is the finish of run 1; 11 and 12 are its first and second intermediates.
// Slot 2 therefore gives 52.00 - 50.00 = +2.00 for code 1 and 18.95 - 20.00 = -1.05 for code 11,
// both against slot 1.
TEST_F(DifferenceTest, AgainstTheLeaderOfTheWinnerCode)
{
    // Run 1: 1 leads with 50.00; 2 is 1.05 s faster than 1 at intermediate
    // 1 but slower at the finish; 3 has the fastest intermediate and no
    // finish, so it is never the one compared with.
    SetRunMs(Comp(1), 1, 50000);
    SetRunMs(Comp(2), 1, 52000);
    SetRunMs(Comp(4), 1, 50000);
    // Intermediates are stored as a time of day in microseconds, not as elapsed time, so this is
    // 20.00 s after a start at ten o'clock.
    Comp(1).Time[1].MicroInterval[1] = TenOClock + 20000000;
    Comp(2).Time[1].MicroInterval[1] = TenOClock + 18950000;
    // Slot 3 never goes through SetRunMs, so its start is set by hand; the elapsed time at its
    // intermediate is counted from it.
    Comp(3).Time[1].MicroStart = TenOClock;
    Comp(3).Time[1].MicroInterval[1] = TenOClock + 15000000;
    struct Case {
        int who, winnerCode, wanted;
        const char* expected;
    };
    // 2 at intermediate 1 against 1's, not 3's; 1 and 4 tie (4 in the
    // higher slot); 3 and 5 have no finish of their own; 0 and 501 are no
    // slot.
    const Case cases[] = {
        {2, 1, 11, "-1.05"}, {2, 1, 1, "+2.00"}, {1, 1, 1, "0.00"}, {4, 1, 1, "0.00"},
        {3, 1, 1, ""},       {5, 1, 1, ""},      {0, 1, 1, ""},     {501, 1, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DifferenceFromWinnerString(c.who, c.winnerCode, c.wanted), QString::fromLatin1(c.expected))
            << c.who << " " << c.wanted;

    // The winner has no time for the code compared.
    Comp(2).Time[1].MicroInterval[2] = TenOClock + 30000000;
    // Slot 2 has a second intermediate but the leader has none, so there is nothing to subtract
    // from and the text is empty.
    EXPECT_EQ(DifferenceFromWinnerString(2, 1, 12), QString());
    // A competitor needs a time only for the code compared, not for the code that picks the
    // winner: slot 3 has no finish and still gets 15.00 - 20.00 = -5.00.
    EXPECT_EQ(DifferenceFromWinnerString(3, 1, 11), QStringLiteral("-5.00"));
}

TEST_F(DifferenceTest, ALoneFinisherHasNobodyToBeat)
{
    SetRunMs(Comp(2), 1, 52000);
    EXPECT_EQ(DifferenceFromWinnerString(2, 1, 1), QString());
    Race().CurrentSex = 0;
    SetRunMs(Comp(1), 1, 50000);
    EXPECT_EQ(DifferenceFromWinnerString(2, 1, 1), QString());
    Race().CurrentSex = 1;
    EXPECT_EQ(DifferenceFromWinnerString(2, 1, 1), QStringLiteral("+2.00"));
}

// The intermediate's difference is against the run's leader, at the
// intermediate: 2 leads run 1, 4 has the fastest intermediate.
class IntermediateDiffSink : public RecordingFisLive {
public:
    QStringList diffs;
    void Intermediate(const QString& bib, const QString&, const QString& diff, const QString&, int n, bool,
                      int64_t) override
    {
        // The number is filled in before the strings are joined, so a percent sign in a bib or a
        // difference is left as it is. An entry reads "bib intermediate difference".
        diffs << bib + QStringLiteral(" %1 ").arg(n) + diff;
    }
};

// Bib 1 starts at 10:05:00 and passes input 3 nineteen seconds later. The leader, slot 2, had
// 20.00 there, so the difference is -1.00; measured against slot 4's 15.00 it would have been
// +4.00.
TEST_F(DifferenceTest, AnIntermediateIsComparedWithTheRunsLeader)
{
    IntermediateDiffSink sink;
    sink.active = true;
    SetFisLive(&sink);
    SetRunMs(Comp(2), 1, 48000);
    SetRunMs(Comp(4), 1, 50000);
    Comp(2).Time[1].MicroInterval[1] = TenOClock + 20000000;
    Comp(4).Time[1].MicroInterval[1] = TenOClock + 15000000;
    ShowRun(1);
    TypeStartBib(QStringLiteral("1"));
    StartNow(Tod(10, 5, 0));
    Impulse(3, Tod(10, 5, 19));
    EXPECT_EQ(sink.diffs, QStringList{QStringLiteral("1 1 -1.00")});
}

// ---------------------------------------------------------------- snapshot

class SnapshotTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        TimingScreenView& v = session->View;
        // The sizes are rows, then columns. The snapshot reads start row 1 as S, on-course rows 5
        // and 7 as C5 and C7, and finished row 0 as F1. The finished grid begins with one row, so
        // the tests also cover elements that have no row behind them.
        v.StartGrid.SetSize(2, 9);
        v.OnCourseGrid.SetSize(9, 9);
        v.FinishedGrid.SetSize(1, 9);
    }
    // Cells are written from column 0, and columns past the end of the list keep what they had.
    // The grid only grows here, so a second call with a shorter list changes just the front of a
    // row.
    void Row(GridText& grid, int row, const QStringList& cells)
    {
        if (grid.RowCount() <= row)
            grid.SetSize(row + 1, 9);
        for (int c = 0; c < cells.size(); ++c)
            grid.SetCell(row, c, cells[c]);
    }
    static QString Empty(const char* tag) { return QStringLiteral("|<%1></%1>").arg(QLatin1String(tag)); }
};

TEST_F(SnapshotTest, AnEmptyCourseKeepsEveryElement)
{
    // The bib comes from column 1 and the three times from columns 6 to 8. Blanks around the texts
    // are trimmed, and empty times keep their commas, so the count of fields stays the same.
    Row(session->View.StartGrid, 1, {"", " 3 ", "Name 3", "T3", "", "", "  50.00", "", ""});
    EXPECT_EQ(session->BrackwinData(), QStringLiteral("|<S>3,50.00,,</S>") + Empty("C1") + Empty("C3") + Empty("C5") +
                                           Empty("C7") + Empty("F1") + Empty("F2") + Empty("F3"));
}

TEST_F(SnapshotTest, AForerunnerOnCourseAddsItsName)
{
    TimingScreenView& v = session->View;
    Row(v.StartGrid, 1, {"", "2", "Name 2"});
    // A comma separates the fields of an element, so the one inside the name has to go or it would
    // count as another field. The name is a fifth field, which the numbered bibs do not get.
    Row(v.OnCourseGrid, 7, {"", "FA", "Fore, A", "", "", "", "12.3", "", ""});
    Row(v.OnCourseGrid, 5, {"", "4", "Name 4", "", "", "", "50.00", "8.1", "58.10"});
    Row(v.FinishedGrid, 0, {"1", "1", "Name 1", "", "", "", "49.00", "", ""});
    // The comma is dropped while the snapshot is built; the grid itself keeps the name as entered.
    EXPECT_EQ(v.OnCourseGrid.Cell(7, 2), QStringLiteral("Fore, A"));
    EXPECT_EQ(session->BrackwinData(), QStringLiteral("|<S>2,,,</S>") + Empty("C1") + Empty("C3") +
                                           QStringLiteral("|<C5>4,50.00,8.1,58.10</C5>|<C7>FA,12.3,,,Fore A</C7>"
                                                          "|<F1>1,49.00,,</F1>") +
                                           Empty("F2") + Empty("F3"));
    // Followed by the Dak board: the grid's mark is not part of the name.
    Row(v.OnCourseGrid, 7, {"", "FA", "Fore, A<Dak>"});
    // The row was rewritten only up to column 2, so the 12.3 in column 6 is still the one from
    // before.
    EXPECT_TRUE(session->BrackwinData().contains(QStringLiteral("|<C7>FA,12.3,,,Fore A</C7>")));
}

// Both bibs are added at the same clock reading and the later one wins. It is still there after
// 4000 ms and gone at exactly 5000 ms, so the limit itself no longer counts.
TEST_F(SnapshotTest, TheNewestDNFShowsForFiveSeconds)
{
    ShowRun(1);
    session->AddToDNFList(QStringLiteral("4"));
    session->AddToDNFList(QStringLiteral("5"));
    clock.Ms += 4000;
    EXPECT_TRUE(session->BrackwinData().endsWith(QStringLiteral("|<F3></F3>|<DNF>5</DNF>")))
        << session->BrackwinData().toStdString();
    clock.Ms += 1000;
    EXPECT_TRUE(session->BrackwinData().endsWith(QStringLiteral("|<F3></F3>")));
    // A new show forgets the last DNF.
    clock.Ms -= 3000;
    // The clock now stands 2000 ms after the DNF, still inside the five seconds. Only forgetting
    // the DNF, not its age, can explain why it is missing after the new show.
    session->Close();
    ShowRun(1);
    EXPECT_FALSE(session->BrackwinData().contains(QStringLiteral("<DNF>")));
}

TEST_F(SnapshotTest, NoTextSplitsARowAnElementOrTheLine)
{
    TimingScreenView& v = session->View;
    // Bars, angle brackets and line ends are structure in the snapshot, so they are removed from
    // names and times alike: "1:0|2.00" becomes "1:02.00" and "<F2>" inside the name becomes "F2".
    Row(v.FinishedGrid, 0, {"", "FB", "Fore, B|x<F2>y\r\nz", "", "", "", "1:0|2.00", "", ""});
    Row(v.OnCourseGrid, 1, {"", "6\n", "Name 6", "", "", "", "<b>9.1", "", ""});
    const QString snapshot = session->BrackwinData();
    EXPECT_FALSE(snapshot.contains(QLatin1Char('\r')) || snapshot.contains(QLatin1Char('\n')));
    // Each of the eight elements begins with a bar, so splitting yields one empty part in front
    // and eight parts after it.
    EXPECT_EQ(snapshot.split(QLatin1Char('|')).size(), 9);  // empty head, eight elements
    EXPECT_TRUE(snapshot.contains(QStringLiteral("|<F1>FB,1:02.00,,,Fore BxF2yz</F1>"))) << snapshot.toStdString();
    EXPECT_TRUE(snapshot.contains(QStringLiteral("|<C1>6,b9.1,,</C1>"))) << snapshot.toStdString();
    // A row beyond the end of the grid gives an empty text, which is how missing finishers become
    // empty elements.
    EXPECT_EQ(SnapshotRowText(v.FinishedGrid, 5), QString());
}

// ---------------------------------------------------------------- the three-run text line

class ThreeRunTextLineTest : public ThreeRunSessionTest {
protected:
    // The times make the lead change hands. Slot 2 leads run 1 with 48.50, but after two runs slot
    // 1 has 50.00 + 51.00 = 1:41.00 against 1:41.50. Slot 1 alone has a third run, for a total of
    // 2:30.00.
    void SetUp() override
    {
        ThreeRunSessionTest::SetUp();
        Comp(1).Name = QStringLiteral("Name\t1");  // a tab in an imported name
        // A carriage return ends the text line, so one inside a club name must not reach the
        // output or the line would be cut short.
        Comp(1).ClubQuota = QStringLiteral("CLB\r");
        Comp(1).CompClass = QStringLiteral("U16");
        SetRunMs(Comp(1), 1, 50000);
        SetRunMs(Comp(2), 1, 48500);
        SetRunMs(Comp(4), 1, 51000);
        SetRunMs(Comp(1), 2, 51000);
        SetRunMs(Comp(2), 2, 53000);
        SetRunMs(Comp(1), 3, 49000);
        session->RunNumber = 1;
    }
    QString Text(const char* bib, int format, bool running = false, int ms = 0) const
    {
        return session->ScoreboardText(QString::fromLatin1(bib), format, running, ms);
    }
};

TEST_F(ThreeRunTextLineTest, FormatFourteen)
{
    // After the bib's own time comes its difference, 50.00 - 48.50 = +1.50, then the leader's name
    // and time, and last the bib's own rank and club. The 2 is bib 1's place in run 1, not the
    // leader's bib.
    const QString finished = Text("1", 14);
    EXPECT_EQ(finished, QStringLiteral("   1Name 1              T1       50.00   +1.50") + Spaces(10) +
                            QStringLiteral("Name 2                    48.50   2CLB  \r"));
    EXPECT_EQ(finished.size(), 97);

    // Running in run 2: the total so far, or nothing without a run-1 time.
    session->RunNumber = 2;
    // Position 27 is where the time column of 11 characters begins. The total so far is 50.00 +
    // 12.345 = 62.345 s, shown as 1:02 with the decimals left blank while the clock runs.
    EXPECT_EQ(Text("1", 14, true, 12345).mid(27, 11), QStringLiteral("    1:02.  "));
    const QString noFirstRun = Text("3", 14, true, 12345);
    // The time, difference, rank and club are padded with blanks, so the line stays 97 characters
    // long. The leader shown is the one after two runs, slot 1 with 1:41.00.
    EXPECT_EQ(noFirstRun, QStringLiteral("   3Name 3              T3 ") + Spaces(11 + 8 + 10) +
                              QStringLiteral("Name 1                  1:41.00") + Spaces(4 + 5) + u'\r');
    EXPECT_EQ(noFirstRun.size(), 97);

    // A run without a time shows its status.
    Comp(3).Time[2].Status = 2;
    EXPECT_EQ(Text("3", 14).mid(27, 11), QStringLiteral("        DNF"));
}

TEST_F(ThreeRunTextLineTest, FormatFifteenInRunThree)
{
    session->RunNumber = 3;
    const QString line = Text("1", 15);
    // After 34 characters of bib, name, team and class come three columns of 15, each a time and a
    // rank: runs 1 + 2, run 3, and the total. With the final carriage return that makes 34 + 45 +
    // 1 = 80.
    EXPECT_EQ(line, QStringLiteral("   1Name 1              T1   U16  ") + QStringLiteral("   1:41.00    1") +
                        QStringLiteral("     49.00    1") + QStringLiteral("   2:30.00    1") + u'\r');
    EXPECT_EQ(line.size(), 80);
    // Running: run 3 so far, and the total with runs 1 + 2.
    EXPECT_EQ(Text("1", 15, true, 30500).mid(34), QStringLiteral("   1:41.00    1") +
                                                      QStringLiteral("     30.       ") +
                                                      QStringLiteral("   2:11.       ") + u'\r');
    // Run 1: only the first column runs.
    session->RunNumber = 1;
    // Slot 4 already has 51.00 in run 1, but the running flag puts the running time in its place.
    // At zero milliseconds only the decimal point is left.
    EXPECT_EQ(Text("4", 15, true, 0).mid(34), QStringLiteral("       .       ") + Spaces(30) + u'\r');
}

TEST_F(ThreeRunTextLineTest, NothingForAnotherBibOrFormat)
{
    // An unknown bib and the format numbers on either side of 14 and 15 all give an empty text.
    EXPECT_EQ(Text("99", 14), QString());
    EXPECT_EQ(Text("1", 13), QString());
    EXPECT_EQ(Text("1", 16), QString());
}

// ---------------------------------------------------------------- Micrograph leader pages

class MicrographOutputs : public RecordingOutputs {
public:
    int type = SBType::Micrograph2High2Wide;
    QList<QByteArray> sent;
    bool MicroGraphScoreboard() const override { return true; }
    int ScoreboardType() const override { return type; }
    void SendToScoreboard(const QByteArray& text) override { sent << text; }
};

class MicrographPagesTest : public SessionTest {
protected:
    explicit MicrographPagesTest(ScreenKind kind = ScreenKind::SingleCourse, int runs = 2) : SessionTest(kind, runs) {}
    void SetUp() override
    {
        SessionTest::SetUp();
        // This comes after the base set-up so that the board is the output in use when the test
        // body runs.
        SetTimingOutputs(&board);
    }
    // The texts of one tick.
    QList<QByteArray> Tick()
    {
        // The list is emptied first and returned as a copy, so each result holds the texts of one
        // tick and survives the next call.
        board.sent.clear();
        session->MicrographLeadersTick();
        return board.sent;
    }
    // The expected bytes come from the same function that formats scoreboard rows. These tests
    // therefore check the line, competitor, rank and time chosen, not the byte layout.
    static QByteArray Line(int line, int slot, int rank, const char* time)
    {
        const CompetitorType& c = Comp(slot);
        return MicroGraphRowString(SBType::Micrograph2High2Wide, line, rank, c.Bib, c.Name, QString::fromLatin1(time),
                                   false);
    }
    static QByteArray Blank(int line) { return MicroGraphSBString(line, QString()); }
    MicrographOutputs board;
};

TEST_F(MicrographPagesTest, FourFinishersPageOneTwoOne)
{
    SetRunMs(Comp(5), 1, 47000);
    SetRunMs(Comp(2), 1, 48000);
    SetRunMs(Comp(4), 1, 48000);  // same time: slot order
    SetRunMs(Comp(1), 1, 49000);
    session->RunNumber = 1;
    const QList<QByteArray> first{Line(2, 5, 1, "47.00"), Line(3, 2, 2, "48.00"), Line(4, 4, 2, "48.00")};
    EXPECT_EQ(Tick(), first);
    // The field holds the page just shown, so the following tick works out its page from it.
    EXPECT_EQ(session->MicrographLeadersPage, 1);
    EXPECT_EQ(Tick(), (QList<QByteArray>{Line(2, 1, 4, "49.00"), Blank(3), Blank(4)}));
    EXPECT_EQ(session->MicrographLeadersPage, 2);
    EXPECT_EQ(Tick(), first);
}

// Exactly three finishers fill one page, the edge where a wrong page count would alternate with an
// empty second page.
TEST_F(MicrographPagesTest, ThreeFinishersAlwaysPageOne)
{
    for (int i = 1; i <= 3; ++i)
        SetRunMs(Comp(i), 1, 50000 + i * 100);
    session->RunNumber = 1;
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_EQ(Tick().size(), 3);
        EXPECT_EQ(session->MicrographLeadersPage, 1);
    }
}

TEST_F(MicrographPagesTest, NothingWithoutFinishersOrOnAnotherMicrographType)
{
    session->RunNumber = 1;
    // Page 2 is set beforehand so that a reset would show: a tick without finishers sends nothing
    // and leaves the page alone.
    session->MicrographLeadersPage = 2;
    EXPECT_TRUE(Tick().isEmpty());
    EXPECT_EQ(session->MicrographLeadersPage, 2);
    SetRunMs(Comp(1), 1, 50000);
    for (int type : {SBType::Micrograph, SBType::Micrograph2High}) {
        board.type = type;
        EXPECT_TRUE(Tick().isEmpty()) << type;
    }
}

TEST_F(MicrographPagesTest, RunCodes)
{
    // Run 2 of the single-course screen ranks on the total.
    SetRunMs(Comp(1), 1, 50000);
    // The totals are 1:40.00 for slot 1 and 1:39.00 for slot 2, so the slower first run of slot 2
    // is made good.
    SetRunMs(Comp(1), 2, 50000);
    SetRunMs(Comp(2), 1, 52000);
    SetRunMs(Comp(2), 2, 47000);
    session->RunNumber = 2;
    const QList<QByteArray> sent = Tick();
    // Two finishers still make three texts, because the unused line is sent as well. The assertion
    // stops the test before an index could go past the end.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0], Line(2, 2, 1, "1:39.00"));
    EXPECT_EQ(MicrographLeadersCode(false, 1), 1);
    EXPECT_EQ(MicrographLeadersCode(false, 2), 9999);
    EXPECT_EQ(MicrographLeadersCode(false, 3), 9999);
    // With the flag set, run 2 has a code of its own, while run 3 shares 9999 with the later runs
    // of the other screen.
    EXPECT_EQ(MicrographLeadersCode(true, 2), 9997);
    EXPECT_EQ(MicrographLeadersCode(true, 3), 9999);
}

class SingleCourseRunThreeMicrographTest : public MicrographPagesTest {
protected:
    SingleCourseRunThreeMicrographTest() : MicrographPagesTest(ScreenKind::SingleCourse, 3) {}
};

TEST_F(SingleCourseRunThreeMicrographTest, RanksOnTheTotalOfThreeRuns)
{
    // 1 has the faster third run, 2 the faster total.
    for (int r = 1; r <= 3; ++r) {
        // Slot 1 adds up to 52 + 52 + 45 = 149 s, or 2:29.00, and slot 2 to 3 x 49 = 147 s, or
        // 2:27.00. Ranking on run 3 alone would put slot 1 first.
        SetRunMs(Comp(1), r, r == 3 ? 45000 : 52000);
        SetRunMs(Comp(2), r, 49000);
    }
    session->RunNumber = 3;
    const QList<QByteArray> sent = Tick();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0], Line(2, 2, 1, "2:27.00"));
    EXPECT_EQ(sent[1], Line(3, 1, 2, "2:29.00"));
    EXPECT_EQ(sent[2], Blank(4));
}

}  // namespace
