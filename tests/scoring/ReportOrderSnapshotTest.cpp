/*
 * Checks a scope object that remembers the order of the current half and the sort keys, and puts
 * both back when it is destroyed. Competitors are matched by CompID, so records are moved back
 * into place and edits made in the meantime survive. Each test takes a snapshot in an inner block,
 * disturbs the list there, and compares the bibs after the block has closed. The cases cover a
 * switched-off snapshot, competitors joining or leaving, shared ids and a change of half.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <QSet>

#include "core/ChangeStamps.h"
#include "core/RaceStore.h"
#include "scoring/ReportOrderSnapshot.h"
#include "scoring/Sort.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// Bib and slot agree at the start, so a list of bibs reads directly as the order of the slots.
class ReportOrderSnapshotTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        Race().CurrentSex = 1;
        Fill(CurrentHalf(), 8);
    }
    static void Fill(SexType& half, int n)
    {
        half.NumberComps = n;
        for (int i = 1; i <= n; ++i) {
            half.Comps[i].Bib = QString::number(i);
            // Names run against the bibs: with n = 8, bib 1 is NAME H and bib 8 is NAME A.
            half.Comps[i].Name = QStringLiteral("NAME %1").arg(QChar('A' + (n - i)));
            if (i % 3 != 0)  // some competitors have no id yet
                StampCompetitorChange(half.Comps[i]);
        }
    }
    static QString Bibs(const SexType& half)
    {
        QStringList bibs;
        for (int i = 1; i <= half.NumberComps; ++i)
            bibs << half.Comps[i].Bib;
        return bibs.join(QLatin1Char(' '));
    }
    // Swaps each slot from the last down with a random one at or before it, keeping to slots
    // 1..NumberComps.
    static void Shuffle(SexType& half, std::mt19937& g)
    {
        for (int i = half.NumberComps; i > 1; --i)
            std::swap(half.Comps[i], half.Comps[std::uniform_int_distribution<int>(1, i)(g)]);
    }
    // Finds a record by bib because its slot is unknown once the list is reordered. The reference
    // stays with the slot, not the competitor, so use it before the next reordering.
    static CompetitorType& ByBib(SexType& half, const QString& bib)
    {
        for (int i = 1; i <= half.NumberComps; ++i)
            if (half.Comps[i].Bib == bib)
                return half.Comps[i];
        throw std::runtime_error("no such bib");
    }
};

TEST_F(ReportOrderSnapshotTest, OrderComesBackAndTimesStoredMeanwhileStay)
{
    SexType& half = CurrentHalf();
    // All 500 keys are filled, not just the eight in use, because the whole table is expected
    // back.
    for (int p = 1; p <= 500; ++p)
        SortKeys()[p] = 1000 + p;
    {
        TReportOrderSnapshot snapshot(true);
        // begin() is slot 1, so the range covers exactly the listed competitors.
        std::reverse(half.Comps.begin(), half.Comps.begin() + half.NumberComps);  // the report's order
        for (int p = 1; p <= 500; ++p)
            SortKeys()[p] = -p;
        // Meanwhile the timing screen stores a finish for bib 3 and a
        // disqualification for bib 7.
        CompetitorType& three = ByBib(half, QStringLiteral("3"));
        three.Time[1].Status = 1;
        three.Time[1].MicroStart = 1000000;
        three.Time[1].MicroFinish = 62345000;
        // Bib 3 had no id until the snapshot gave it one. Stamping it again must leave that id
        // alone, or it could not be matched to its old place.
        StampCompetitorChange(three);
        ByBib(half, QStringLiteral("7")).Time[2].Status = 4;
    }
    EXPECT_EQ(Bibs(half), QStringLiteral("1 2 3 4 5 6 7 8"));
    // Slot 3 holds bib 3 again, with the finish written while it stood in slot 6: the record was
    // moved, not replaced by an old copy.
    EXPECT_EQ(half.Comps[3].Time[1].MicroFinish, 62345000);
    EXPECT_EQ(half.Comps[3].Time[1].Status, 1);
    EXPECT_EQ(half.Comps[7].Time[2].Status, 4);
    for (int p = 1; p <= 500; ++p)
        ASSERT_EQ(SortKeys()[p], 1000 + p);
}

TEST_F(ReportOrderSnapshotTest, CompetitorsWithoutIdAreStampedWhenTaken)
{
    SexType& half = CurrentHalf();
    // Guards the premise: Fill leaves every third competitor without an id, here slots 3 and 6.
    ASSERT_EQ(half.Comps[3].CompID, 0);
    const int64_t before = LastChangeStamp();
    TReportOrderSnapshot snapshot(true);
    EXPECT_NE(half.Comps[3].CompID, 0);
    EXPECT_NE(half.Comps[6].CompID, 0);
    EXPECT_GT(LastChangeStamp(), before);
    QList<int32_t> ids;
    for (int i = 1; i <= half.NumberComps; ++i)
        ids << half.Comps[i].CompID;
    // A set drops repeats, so equal sizes mean that no two competitors share an id.
    EXPECT_EQ(QSet<int32_t>(ids.begin(), ids.end()).size(), ids.size());
}

TEST_F(ReportOrderSnapshotTest, DisabledSnapshotKeepsNothing)
{
    SexType& half = CurrentHalf();
    SortKeys()[1] = 5;
    {
        // With false, the reversed order and the changed key must both outlast the block.
        TReportOrderSnapshot snapshot(false);
        std::reverse(half.Comps.begin(), half.Comps.begin() + half.NumberComps);
        SortKeys()[1] = 6;
    }
    EXPECT_EQ(Bibs(half), QStringLiteral("8 7 6 5 4 3 2 1"));
    EXPECT_EQ(SortKeys()[1], 6);
    EXPECT_EQ(half.Comps[3].CompID, 0);  // id-less competitors untouched
}

TEST_F(ReportOrderSnapshotTest, RandomOrdersAlwaysComeBack)
{
    // A fixed seed makes the shuffles repeatable. Another seed could mark one competitor twice and
    // bring the final count below 20.
    std::mt19937 g(7);
    SexType& half = CurrentHalf();
    Fill(half, 500);
    const QString original = Bibs(half);
    for (int round = 0; round < 20; ++round) {
        {
            TReportOrderSnapshot snapshot(true);
            Shuffle(half, g);
            // Marks whoever the shuffle put in this slot; the mark has to travel home with its
            // record.
            half.Comps[1 + round].Notes = QStringLiteral("changed %1").arg(round);
        }
        ASSERT_EQ(Bibs(half), original);
    }
    int changed = 0;
    for (int i = 1; i <= 500; ++i)
        changed += half.Comps[i].Notes.startsWith(QStringLiteral("changed")) ? 1 : 0;
    EXPECT_EQ(changed, 20);
}

TEST_F(ReportOrderSnapshotTest, AddedAndRemovedCompetitors)
{
    SexType& half = CurrentHalf();
    {
        TReportOrderSnapshot snapshot(true);
        // Reversed, the list reads 8 7 6 5 4 3 2 1. Moving bib 5 to the end gives 8 7 6 4 3 2 1 5,
        // and the new record then takes over that last slot, so NumberComps stays 8.
        std::reverse(half.Comps.begin(), half.Comps.begin() + half.NumberComps);
        // Bib 5 (now at 4) leaves the list; bib 9 is appended.
        for (int i = 4; i < half.NumberComps; ++i)
            std::swap(half.Comps[i], half.Comps[i + 1]);
        // Clearing the whole record also drops bib 5's id, so the stamp below makes this a
        // competitor the snapshot has never seen. Such records end up behind the known ones.
        half.Comps[8] = CompetitorType{};
        half.Comps[8].Bib = QStringLiteral("9");
        StampCompetitorChange(half.Comps[8]);
        // Slot 9 lies beyond NumberComps and must be left as it is.
        half.Comps[9].Bib = QStringLiteral("not in the list");
    }
    EXPECT_EQ(half.NumberComps, 8);
    EXPECT_EQ(Bibs(half), QStringLiteral("1 2 3 4 6 7 8 9"));
    EXPECT_EQ(half.Comps[9].Bib, QStringLiteral("not in the list"));
}

TEST_F(ReportOrderSnapshotTest, RepeatedIdsKeepTheirPresentOrder)
{
    SexType& half = CurrentHalf();
    // Bibs 1 and 2 now share an id, so the snapshot cannot tell them apart. Both return to the
    // front, but in the order the reversal left them: 2 before 1.
    half.Comps[2].CompID = half.Comps[1].CompID;  // a copied record
    {
        TReportOrderSnapshot snapshot(true);
        std::reverse(half.Comps.begin(), half.Comps.begin() + half.NumberComps);
    }
    EXPECT_EQ(Bibs(half), QStringLiteral("2 1 3 4 5 6 7 8"));
}

TEST_F(ReportOrderSnapshotTest, RestoresTheHalfItWasTakenFrom)
{
    Fill(Race().Sexes[2], 3);
    {
        TReportOrderSnapshot snapshot(true);
        std::reverse(CurrentHalf().Comps.begin(), CurrentHalf().Comps.begin() + 8);
        // The snapshot belongs to half 1. Switching halves must neither redirect the restore nor
        // undo the swap made in half 2.
        Race().CurrentSex = 2;
        std::swap(CurrentHalf().Comps[1], CurrentHalf().Comps[3]);
    }
    EXPECT_EQ(Bibs(Race().Sexes[1]), QStringLiteral("1 2 3 4 5 6 7 8"));
    EXPECT_EQ(Bibs(Race().Sexes[2]), QStringLiteral("3 2 1"));
}

TEST_F(ReportOrderSnapshotTest, NoCurrentHalfKeepsNothing)
{
    // The half is chosen when the snapshot is taken; selecting one later inside the block does not
    // make it start keeping an order.
    Race().CurrentSex = 0;
    {
        TReportOrderSnapshot snapshot(true);
        Race().CurrentSex = 1;
        std::reverse(CurrentHalf().Comps.begin(), CurrentHalf().Comps.begin() + 8);
    }
    EXPECT_EQ(Bibs(CurrentHalf()), QStringLiteral("8 7 6 5 4 3 2 1"));
}

}  // namespace
