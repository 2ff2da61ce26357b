/*
 * Checks the rules that start-up decides by, as plain function calls with no window shown. Where a
 * rule has a limit, the values tested lie on both sides of it, and the results are compared
 * exactly. The tests share no fixture: each builds its own input, and none depends on another
 * having run.
 */
#include <gtest/gtest.h>

#include "app/MainFormStartup.h"
#include "timing/devices/input/TimerPorts.h"

namespace {

TEST(StartUpRules, SeasonNoticeAroundTheLimitDate)
{
    const QString v = QStringLiteral("Version 27.01");
    const QString r = QStringLiteral("Revision 1");
    const QString text = QStringLiteral(
        "Version 27.01 Revision 1\r\rThis version may not be valid for the coming season.\r\rAn update is "
        "typically available in early November\ronce we hear of any changes to points and/or rules.\r\rThank You.");
    EXPECT_EQ(SeasonLimitDate(2026), QDate(2027, 11, 30));
    struct Case {
        QDate today;
        SeasonNotice::Kind box;
        QString suffix;
    };
    // Past the limit date the box is an error. Up to it, the days remaining include the limit day
    // itself: 30 November gives 1, 31 October gives 30 + 1 = 31 and 2 October gives 60. 1 October
    // would give 61 and shows no box.
    const Case cases[] = {
        {QDate(2027, 12, 1), SeasonNotice::Kind::Error, QString()},
        {QDate(2028, 3, 1), SeasonNotice::Kind::Error, QString()},
        {QDate(2027, 11, 30), SeasonNotice::Kind::Information, QStringLiteral("   (1 days remaining)")},
        {QDate(2027, 10, 31), SeasonNotice::Kind::Information, QStringLiteral("   (31 days remaining)")},
        {QDate(2027, 10, 2), SeasonNotice::Kind::Information, QStringLiteral("   (60 days remaining)")},
        {QDate(2027, 10, 1), SeasonNotice::Kind::None, QString()},
        {QDate(2026, 12, 21), SeasonNotice::Kind::None, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        const SeasonNotice n = SeasonNoticeFor(c.today, 2026, v, r);
        EXPECT_EQ(n.Box, c.box);
        // Without a box the text must be empty too; the error box carries the base text with no
        // count of days.
        EXPECT_EQ(n.Text, c.box == SeasonNotice::Kind::None ? QString() : text + c.suffix);
    }
}

TEST(StartUpRules, ColumnWidthsSpreadTheSurplusFromColumnZero)
{
    const auto base = BaseCompGridColWidths();
    const std::vector<int32_t> first9(base.begin(), base.begin() + 9);
    EXPECT_EQ(first9, (std::vector<int32_t>{25, 30, 65, 130, 30, 35, 35, 35, 40}));
    for (size_t c = 9; c < base.size(); ++c)
        EXPECT_EQ(base[c], 0);

    const std::vector<int32_t> all(base.begin(), base.end());
    // The base widths belong to a window 800 wide. A narrower one, such as 640, does not shrink
    // the columns.
    EXPECT_EQ(CompGridWidthsFor(800, base, 21), all);
    EXPECT_EQ(CompGridWidthsFor(640, base, 21), all);

    // The 3 pixels beyond 800 go one each to columns 0, 1 and 2.
    std::vector<int32_t> w803 = all;
    for (int c = 0; c < 3; ++c)
        ++w803[static_cast<size_t>(c)];
    EXPECT_EQ(CompGridWidthsFor(803, base, 21), w803);

    // A surplus of 43 over 21 columns is two full rounds and one pixel left, so every column gains
    // 2 and column 0 a third, including those whose base width is 0.
    const std::vector<int32_t> w = CompGridWidthsFor(800 + 2 * 21 + 1, base, 21);
    EXPECT_EQ(w[0], base[0] + 3);
    for (size_t c = 1; c < 21; ++c)
        EXPECT_EQ(w[c], base[c] + 2);

    // Cycling runs over the grid's own column count.
    EXPECT_EQ(CompGridWidthsFor(810, base, 9)[0], 25 + 2);
    // With 9 columns a surplus of 10 is one full round plus one: column 0 gains 2, column 1 only
    // 1.
    EXPECT_EQ(CompGridWidthsFor(810, base, 9)[1], 30 + 1);
    // With no columns there is nowhere to put the surplus, and the list comes back empty.
    EXPECT_TRUE(CompGridWidthsFor(1000, base, 0).empty());
}

TEST(StartUpRules, PanelsLargeTextAndGridFont)
{
    EXPECT_EQ(StatusPanel1Width(1024), 464);
    EXPECT_EQ(SecondRunBoxWidth(800), 392);
    // Half of the width beyond 800 is added in whole pixels: 225 / 2 = 112, and 392 + 112 = 504.
    EXPECT_EQ(SecondRunBoxWidth(1025), 504);
    EXPECT_EQ(SecondRunBoxWidth(799), 392);  // (-1) / 2 rounds toward zero
    EXPECT_FALSE(LargeTextEnabled(1200));
    EXPECT_TRUE(LargeTextEnabled(1201));

    // The larger choice needs both flags; with only one of them, size 10 goes back to 8. Size 8
    // with neither flag and size 12 with both yield no choice at all.
    EXPECT_EQ(GridFontFor(10, true, false), (GridFontChoice{8, 20}));
    EXPECT_EQ(GridFontFor(10, false, true), (GridFontChoice{8, 20}));
    EXPECT_EQ(GridFontFor(8, false, false), std::nullopt);
    EXPECT_EQ(GridFontFor(8, true, true), (GridFontChoice{10, 22}));
    EXPECT_EQ(GridFontFor(10, true, true), (GridFontChoice{10, 22}));
    EXPECT_EQ(GridFontFor(12, true, true), std::nullopt);
}

TEST(StartUpRules, DiskSpaceWarning)
{
    // The limit is 10 * 1024 * 1024 = 10485760 bytes, which is itself enough, while one byte less
    // is low. A negative count is treated as low as well.
    EXPECT_TRUE(DiskSpaceIsLow(-1));
    EXPECT_TRUE(DiskSpaceIsLow(1048576));
    EXPECT_TRUE(DiskSpaceIsLow(10485759));
    EXPECT_FALSE(DiskSpaceIsLow(10485760));
    EXPECT_EQ(LowDiskSpaceText(QStringLiteral("/home"), 1048576),
              QStringLiteral("Drive /home: is low on available disk space (1048576 bytes)\r\rIdeally, please close "
                             "the software and free up space before continuing\r\rClose Now?"));
}

TEST(StartUpRules, ClassAgesAndFNumbers)
{
    ClassDataType classes;
    EXPECT_FALSE(ClassAgesNeedUpdate(classes));
    classes.ClassItem[8].ClassDescription = QStringLiteral("J-3");
    EXPECT_TRUE(ClassAgesNeedUpdate(classes));
    classes.ClassItem[8].ClassDescription.clear();
    classes.ClassItem[9].ClassDescription = QStringLiteral("J-3");  // only entries 1 to 8 count
    EXPECT_FALSE(ClassAgesNeedUpdate(classes));

    // Lies beyond the nine new classes, to show that the update also empties entries 10 to 15.
    classes.ClassItem[15] = {55, QStringLiteral("OLD")};
    SetUpdatedClassAges(classes);
    const std::pair<int, QString> expected[] = {{7, "U8"},   {9, "U10"},  {11, "U12"}, {13, "U14"}, {15, "U16"},
                                                {17, "U18"}, {20, "U21"}, {98, "SR"},  {99, ""}};
    for (int i = 1; i <= 9; ++i) {
        EXPECT_EQ(classes.ClassItem[i].ClassAge, expected[i - 1].first) << i;
        EXPECT_EQ(classes.ClassItem[i].ClassDescription, expected[i - 1].second) << i;
    }
    for (int i = 10; i <= 15; ++i)
        EXPECT_EQ(classes.ClassItem[i], ClassItemType{}) << i;

    FFactorsDataType f;
    const int32_t right[] = {1250, 730, 1010, 1190, 1360};
    for (int i = 1; i <= 5; ++i)
        f.FNumber[i] = right[i - 1];
    EXPECT_FALSE(FFactorsNeedUpdate(f));
    f.FNumber[6] = 999;  // beyond the five that count
    EXPECT_FALSE(FFactorsNeedUpdate(f));
    // One differing entry among the first five is enough: 1010 becomes 1000.
    f.FNumber[3] = 1000;
    EXPECT_TRUE(FFactorsNeedUpdate(f));

    EXPECT_TRUE(NewSeasonDue(2026, false));
    EXPECT_FALSE(NewSeasonDue(2026, true));
    EXPECT_FALSE(NewSeasonDue(2027, false));
}

TEST(StartUpRules, SplashSerialPortsAndSteps)
{
    EXPECT_EQ(SplashRemainingMs(0, 3000), 3000);
    // What is left of the minimum time, 3000 - 2200 = 800, and zero rather than a negative value
    // once it has passed.
    EXPECT_EQ(SplashRemainingMs(2200, 3000), 800);
    EXPECT_EQ(SplashRemainingMs(4000, 3000), 0);

    EXPECT_EQ(PortItemsOfNames({}), QStringList{QStringLiteral("none")});
    // COM0 and COMx drop out, and "none" stays the first item even when ports are found.
    EXPECT_EQ(PortItemsOfNames({QStringLiteral("COM1"), QStringLiteral("COM101"), QStringLiteral("COM0"),
                                QStringLiteral("COMx"), QStringLiteral("COM201")}),
              (QStringList{QStringLiteral("none"), QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("201")}));

    const std::vector<int> steps = StartUpStepOrder();
    // Fatal on purpose, as the loop below indexes 38 elements.
    ASSERT_EQ(steps.size(), 38u);
    for (int i = 0; i < 38; ++i)
        EXPECT_EQ(steps[static_cast<size_t>(i)], i + 1);
}

TEST(StartUpRules, GridTitlesAndHints)
{
    EXPECT_EQ(CompGridTitles.size(), 9);
    EXPECT_EQ(CompGridTitles[8], QStringLiteral("    Pts."));
    EXPECT_EQ(CompGridTitleHint(0), QStringLiteral("Sort by Bib"));
    EXPECT_EQ(CompGridTitleHint(2), QString());
    EXPECT_EQ(CompGridTitleHint(7), QStringLiteral("Sort by Class"));
    EXPECT_EQ(CompGridTitleHint(8), QString());
}

}  // namespace
