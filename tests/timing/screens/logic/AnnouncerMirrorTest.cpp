// The announcer's copy of a timing screen: the column widths at a window
// width, and a mirror that writes only what changed and empties itself when
// no screen is followed.
#include <gtest/gtest.h>

#include "timing/screens/logic/AnnouncerMirror.h"
#include "timing/screens/logic/TimingSession.h"

namespace {

TEST(AnnouncerWidths, TheWidthAbove600IsHandedOutInTurn)
{
    const std::array<int, 9> w = ColWidthsDefault;  // 541 in all
    struct Case {
        int startColumns;
        int windowWidth;
        std::vector<int> expected;
    };
    for (const Case& c : {
             // 100 pixels over nine columns: the first gets 12, the rest 11.
             Case{9, 700, {42, 51, 161, 51, 51, 51, 78, 78, 78}},
             Case{9, 600, {30, 40, 150, 40, 40, 40, 67, 67, 67}},
             Case{9, 450, {30, 40, 150, 40, 40, 40, 67, 67, 67}},
             // At most nine columns take part, however many the grid has.
             Case{15, 610, {32, 41, 151, 41, 41, 41, 68, 68, 68}},
             // Fewer columns share the same pixels.
             Case{7, 603, {31, 41, 151, 40, 40, 40, 67}},
             Case{0, 900, {}},
         }) {
        SCOPED_TRACE(testing::Message() << c.startColumns << " columns at " << c.windowWidth);
        EXPECT_EQ(AnnouncerColumnWidths(w, c.startColumns, c.windowWidth), c.expected);
    }
    EXPECT_EQ(AnnouncerFinishedHeight(1080), 365);
    EXPECT_EQ(AnnouncerFinishedHeight(351), 0);
}

class AnnouncerMirrorTest : public testing::Test {
protected:
    AnnouncerMirrorTest()
    {
        view.StartGrid.SetSize(2, 9);
        view.OnCourseGrid.SetSize(9, 9);
        view.FinishedGrid.SetSize(1, 9);
        view.LeadersGrid.SetSize(2, 9);
        view.StartGrid.SetCell(0, 1, QStringLiteral("Bib"));
        view.StartGrid.SetCell(1, 1, QStringLiteral("7"));
        view.OnCourseGrid.SetCell(7, 1, QStringLiteral("3"));
        view.StatusTexts = {QStringLiteral("1 on course"), QStringLiteral("Women"), QStringLiteral("10:00:00")};
        view.StatusWidths = {200, 300, 80};
        view.Caption = QStringLiteral("Single Course Timing - Run 1");
        source.Form = &session;
        source.Run = 1;
        source.View = &view;
        source.ColWidths = view.ColWidths;
    }
    TimingSession session{ScreenKind::SingleCourse};
    TimingScreenView view;
    TimingSourceType source;
    AnnouncerMirror mirror;
};

TEST_F(AnnouncerMirrorTest, WritesOnlyWhatChanged)
{
    AnnouncerUpdate first = mirror.Follow(&source);
    EXPECT_TRUE(first.SourceChanged);
    EXPECT_EQ(first.Resized, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(first.Cells.size(), 3u);  // the three cells with text
    EXPECT_TRUE(first.PanelsRebuilt);
    EXPECT_EQ(mirror.StatusWidths(), (std::vector<int>{200, 300, 80}));
    EXPECT_EQ(first.PanelTexts, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(first.CaptionChanged);
    EXPECT_EQ(mirror.Caption(), view.Caption);
    EXPECT_EQ(mirror.Grid(AnnouncerGrid::OnCourse).Cell(7, 1), QStringLiteral("3"));
    EXPECT_EQ(mirror.Grid(AnnouncerGrid::Leaders).ColumnCount(), 9);

    // Nothing changed: nothing to write.
    EXPECT_TRUE(mirror.Follow(&source).Empty());

    // One cell and one panel change; the finished grid grows by a row.
    view.OnCourseGrid.SetCell(7, 4, QStringLiteral("12.3"));
    view.StatusTexts[2] = QStringLiteral("10:00:01");
    view.FinishedGrid.SetSize(2, 9);
    view.FinishedGrid.SetCell(1, 1, QStringLiteral("5"));
    const AnnouncerUpdate next = mirror.Follow(&source);
    EXPECT_FALSE(next.SourceChanged);
    EXPECT_EQ(next.Resized, (std::array<bool, 4>{false, false, true, false}));
    ASSERT_EQ(next.Cells.size(), 2u);
    EXPECT_EQ(next.Cells[0].Grid, static_cast<int>(AnnouncerGrid::OnCourse));
    EXPECT_EQ(next.Cells[0].Row, 7);
    EXPECT_EQ(next.Cells[0].Column, 4);
    EXPECT_EQ(next.Cells[0].Text, QStringLiteral("12.3"));
    EXPECT_EQ(next.Cells[1].Grid, static_cast<int>(AnnouncerGrid::Finished));
    EXPECT_FALSE(next.PanelsRebuilt);
    EXPECT_EQ(next.PanelTexts, std::vector<int>{2});
    EXPECT_FALSE(next.CaptionChanged);

    // Another run of the same screen: the widths are worked out anew; a
    // fourth panel rebuilds the status bar.
    source.Run = 2;
    view.StatusTexts.push_back(QStringLiteral("Practice"));
    view.StatusWidths.push_back(90);
    const AnnouncerUpdate run2 = mirror.Follow(&source);
    EXPECT_TRUE(run2.SourceChanged);
    EXPECT_EQ(mirror.SourceRun, 2);
    EXPECT_TRUE(run2.PanelsRebuilt);
    EXPECT_EQ(mirror.StatusTexts().size(), 4u);
    EXPECT_EQ(mirror.StatusWidths().back(), 90);
}

TEST_F(AnnouncerMirrorTest, WithoutASourceEverythingEmptiesAndTheCaptionIsAnnouncer)
{
    // Before any source: the design's grids, empty, caption "Announcer".
    AnnouncerUpdate none = mirror.Follow(nullptr);
    EXPECT_TRUE(none.Cells.empty());
    EXPECT_TRUE(none.CaptionChanged);
    EXPECT_EQ(mirror.Caption(), QStringLiteral("Announcer"));
    EXPECT_EQ(mirror.Grid(AnnouncerGrid::Start).ColumnCount(), AnnouncerMirror::DesignColumns);

    mirror.Follow(&source);
    none = mirror.Follow(nullptr);
    EXPECT_EQ(mirror.SourceForm, nullptr);
    EXPECT_EQ(none.Cells.size(), 3u);  // the three cells that had text
    for (const auto& w : none.Cells)
        EXPECT_TRUE(w.Text.isEmpty());
    // The rows stay, emptied; the panels stay, without text.
    EXPECT_EQ(mirror.Grid(AnnouncerGrid::OnCourse).RowCount(), 9);
    EXPECT_EQ(mirror.Grid(AnnouncerGrid::OnCourse).Cell(7, 1), QString());
    EXPECT_EQ(mirror.StatusTexts(), (std::vector<QString>(3)));
    EXPECT_EQ(mirror.Caption(), QStringLiteral("Announcer"));
    EXPECT_TRUE(mirror.Follow(nullptr).Empty());

    // The same screen again: followed anew.
    const AnnouncerUpdate back = mirror.Follow(&source);
    EXPECT_TRUE(back.SourceChanged);
    EXPECT_EQ(back.Cells.size(), 3u);
    EXPECT_EQ(mirror.Caption(), view.Caption);
}

}  // namespace
