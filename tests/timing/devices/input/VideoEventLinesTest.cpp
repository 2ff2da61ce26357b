// The collegiate video event lines: what each event's line holds, that the
// "Ranks" line leaves the race and the shared sort keys as they were, and
// how the lines reach the timing log's serial port.
#include <gtest/gtest.h>

#include <vector>

#include "core/CoreHooks.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "scoring/Sort.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/ScreenShowing.h"
#include "timing/devices/input/SerialLineOut.h"
#include "timing/devices/input/TimingLogPort.h"
#include "timing/devices/input/VideoEventLines.h"

namespace {

// Five competitors: bib 12 (34.56 and 41.00), bib 7 (40.00 and 40.00),
// bib 3 (35.00 in run 1 only) and bibs 4 and 5 still on course.
class VideoEventLinesTest : public HalfTest {
protected:
    // Two runs make run 3 stand for the total; a test that needs a real third run raises NumRuns
    // itself.
    VideoEventLinesTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        // Returns the address of the appended competitor. The addresses are used after further
        // calls, so this relies on Append leaving earlier competitors where they are.
        auto add = [](const char* bib, const char* name, const char* team, const char* uscsa, const char* ussa) {
            CompetitorType& c = Append();
            c.Bib = QString::fromLatin1(bib);
            c.Name = QString::fromLatin1(name);
            c.Team = QString::fromLatin1(team);
            c.USCSANumber = QString::fromLatin1(uscsa);
            c.USSANumber = QString::fromLatin1(ussa);
            return &c;
        };
        // Slots count from 1 in the order added, so bib 12 is slot 1, bib 7 slot 2 and bib 3 slot
        // 3. The tests pass these slots, not bibs.
        CompetitorType* b12 = add("12", "LAST, First", "UVM", "", "E6543");
        CompetitorType* b7 = add("7", "SMITH, Ann", "MID", "C100", "");
        CompetitorType* b3 = add("3", "DOE, Jo", "DAR", "C101", "");
        add("4", "ROE, Al", "BATES", "C102", "");
        add("5", "POE, Ed", "COLBY", "C103", "");
        // The times give each ranking its own order: run 1 is 12, 3, 7; run 2 is 7, 12; the totals
        // are 75.56 for bib 12 and 80.00 for bib 7. A line built from the wrong run therefore
        // shows.
        SetRunMs(*b12, 1, 34560);
        SetRunMs(*b12, 2, 41000);
        SetRunMs(*b7, 1, 40000);
        SetRunMs(*b7, 2, 40000);
        SetRunMs(*b3, 1, 35000);
    }
    void TearDown() override
    {
        // A test may have set the address of its own local screen object, which is gone by now, so
        // the pointer is cleared before the next test can use it.
        SetTimingScreens(nullptr);
        HalfTest::TearDown();
    }
};

TEST_F(VideoEventLinesTest, EachEventGivesItsLine)
{
    struct Case {
        int slot;
        int run;
        const char* event;
        const char* line;
    };
    // Worked case for slot 2, run 2: 40.00 + 40.00 is 80.00, shown as 1:20.00. That is behind the
    // 75.56 of bib 12, hence RankCombined=2 although Rank2 is 1. The last three rows, slot 0, an
    // unknown event and a name in the wrong case, must give an empty line.
    const Case cases[] = {
        // No collegiate number: the field stays, empty.
        {1, 2, "StartGate",
         "EVENT=StartGate|Bib=12|USCSAID=|USSAID=E6543|Name=LAST, First|Team=UVM|Result1=34.56|Rank1=1"},
        {2, 2, "Start", "EVENT=StartRun2|Bib=7"},
        {1, 1, "Finish", "EVENT=FinishRun1|Bib=12|Result1=34.56|Rank1=1"},
        // The single-course screen's combined result is the total.
        {2, 2, "Finish", "EVENT=FinishRun2|Bib=7|Result2=40.00|Rank2=1|Combined=1:20.00|RankCombined=2"},
        {2, 1, "DNF", "EVENT=DNFRun1|Bib=7"},
        // Three finished, two on course.
        {4, 1, "Ranks", "EVENT=RanksRun1|R1=12|R2=3|R3=7"},
        {1, 2, "Ranks", "EVENT=RanksRun2|R1=7|R2=12"},
        // Run 3 of a two-run race is the total.
        {1, 3, "Ranks", "EVENT=RanksCombined|R1=12|R2=7"},
        {1, 9999, "Ranks", "EVENT=RanksCombined|R1=12|R2=7"},
        {0, 1, "Start", ""},
        {1, 1, "Lap", ""},
        {1, 1, "start", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slot << " " << c.run << " " << c.event);
        EXPECT_EQ(SerialEventLine(c.slot, c.run, QString::fromLatin1(c.event)).toStdString(), c.line);
    }
    // The rows that give an empty line must not be logged as errors either.
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(VideoEventLinesTest, TheCombinedResultFollowsTheScreenShowing)
{
    // With three runs, run 3 is a run of its own and no longer the total, so the head reads
    // RanksRun3 and not RanksCombined.
    H().NumRuns = 3;
    // Nobody has a third run yet: the head alone goes out.
    EXPECT_EQ(SerialEventLine(1, 3, QStringLiteral("Ranks")), QStringLiteral("EVENT=RanksRun3"));

    // The third run turns the order round: 125.56 for bib 12 against 122.00 for bib 7. Over runs 1
    // and 2 alone bib 12 still leads, 75.56 to 80.00, so the two kinds of combined result cannot
    // be mistaken for each other.
    SetRunMs(Comp(1), 3, 50000);
    SetRunMs(Comp(2), 3, 42000);
    // Single-course screen: the total of all three runs.
    EXPECT_EQ(SerialEventLine(2, 2, QStringLiteral("Finish")),
              QStringLiteral("EVENT=FinishRun2|Bib=7|Result2=40.00|Rank2=1|Combined=2:02.00|RankCombined=1"));
    // Three-run screen: runs 1 and 2.
    ScreenShowing threeRun(TimingScreen::ThreeRun);
    // Same call and same times as above; only the screen differs. TearDown takes the pointer away
    // again after this local object ends.
    SetTimingScreens(&threeRun);
    EXPECT_EQ(SerialEventLine(2, 2, QStringLiteral("Finish")),
              QStringLiteral("EVENT=FinishRun2|Bib=7|Result2=40.00|Rank2=1|Combined=1:20.00|RankCombined=2"));
    // Code 9997 ranks by runs 1 and 2. The total of three runs would put bib 7 first.
    EXPECT_EQ(SerialEventLine(1, 9997, QStringLiteral("Ranks")), QStringLiteral("EVENT=RanksCombined|R1=12|R2=7"));
}

TEST_F(VideoEventLinesTest, ImportedTextCannotShiftAFieldOrSplitTheLine)
{
    // Each bar, CR, LF or tab becomes one blank, so the LF at the end of the name leaves a blank
    // before the next bar.
    Comp(1).Name = QStringLiteral("O|BRIEN,\rPat\n");
    Comp(1).Team = QStringLiteral("U\tV|M");
    Comp(1).Bib = QStringLiteral("1|2");
    const QString line = SerialEventLine(1, 1, QStringLiteral("StartGate"));
    EXPECT_EQ(line, QStringLiteral("EVENT=StartGate|Bib=1 2|USCSAID=|USSAID=E6543|Name=O BRIEN, Pat |Team=U V "
                                   "M|Result1=34.56|Rank1=1"));
    // Eight fields need seven bars; one more would mean that a bar from the data got through.
    EXPECT_EQ(line.count(QLatin1Char('|')), 7);
    EXPECT_EQ(SerialEventLine(2, 1, QStringLiteral("Ranks")), QStringLiteral("EVENT=RanksRun1|R1=1 2|R2=3|R3=7"));
}

TEST_F(VideoEventLinesTest, RanksLeaveTheRaceAndTheSortKeysAsFilled)
{
    const std::string before = Order();
    SerialEventLine(1, 1, QStringLiteral("Ranks"));
    EXPECT_EQ(Order(), before);
    // The keys stay with the positions they were filled for: unsorted.
    const SortKeyArray& keys = SortKeys();
    // The run 1 keys are filled by slot: 34.56 in slot 1, 35.00 in slot 3, 40.00 in slot 2, and
    // slot 4, without a time, above them all. Had the ranking sorted the shared keys, keys[2]
    // would be below keys[3].
    EXPECT_LT(keys[1], keys[3]);
    EXPECT_LT(keys[3], keys[2]);
    EXPECT_LT(keys[2], keys[4]);
}

TEST_F(VideoEventLinesTest, AWriteNeedsAnOpenLineWithMoreThan200BytesFree)
{
    struct Case {
        bool open;
        int free;
        bool sent;
    };
    // The limit is fixed and strict: this line takes only 23 bytes, yet 200 free bytes are refused
    // and 201 accepted.
    for (const Case c :
         {Case{true, 4096, true}, Case{true, 201, true}, Case{true, 200, false}, Case{false, 4096, false}}) {
        SCOPED_TRACE(testing::Message() << c.open << " " << c.free);
        RecordingSerialLine line;
        line.Open = c.open;
        line.FreeSpace = c.free;
        EXPECT_EQ(SendSerialEventTo(&line, 2, 2, QStringLiteral("Start")), c.sent);
        EXPECT_EQ(line.AllText(), c.sent ? QByteArray("EVENT=StartRun2|Bib=7\r\n") : QByteArray());
    }
    RecordingSerialLine line;
    // Slot 0 gives an empty line, which must not go out as a bare CR LF. The text compared at the
    // end of the test also proves that this call wrote nothing.
    EXPECT_FALSE(SendSerialEventTo(&line, 0, 1, QStringLiteral("Start")));
    EXPECT_FALSE(SendSerialEventTo(nullptr, 1, 1, QStringLiteral("Start")));
    // Windows-1252 at the port.
    Comp(2).Bib = QStringLiteral("7\u00DC");
    // U+00DC must leave as the single byte DC; UTF-8 would send two.
    EXPECT_TRUE(SendSerialEventTo(&line, 2, 1, QStringLiteral("DNF")));
    EXPECT_EQ(line.AllText(), QByteArray("EVENT=DNFRun1|Bib=7\xDC\r\n"));
}

TEST_F(VideoEventLinesTest, TheLogPortCarriesTheLineByteForByte)
{
    PtyPair pty;
    ASSERT_TRUE(pty.OpenAsOnlySerialPort());
    // Nothing while the log port is closed.
    EXPECT_FALSE(SendSerialEvent(1, 1, QStringLiteral("Finish")));
    LogSerialPort().OpenLogSerialPort(65);
    ASSERT_TRUE(LogSerialPort().IsOpen());
    ASSERT_TRUE(SendSerialEvent(1, 1, QStringLiteral("Finish")));
    const QByteArray expected("EVENT=FinishRun1|Bib=12|Result1=34.56|Rank1=1\r\n");
    QByteArray got;
    // The bytes may arrive in pieces, so they are collected until enough are there. Surplus bytes
    // end the wait too and then fail the comparison.
    WaitFor([&] {
        got += pty.ReadMaster();
        return got.size() >= expected.size();
    });
    EXPECT_EQ(got, expected);
    // The port object is shared, so it is closed for the tests that follow.
    LogSerialPort().Close();
}

}  // namespace
