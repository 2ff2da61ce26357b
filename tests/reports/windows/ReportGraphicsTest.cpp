/*
 * Tests the pictures at the top and bottom of printed reports. Plain functions come first: they
 * turn a stored entry into a file name and size, and a size and offset into a rectangle on the
 * preview. The form tests then work on Race().ReportGraphics, indexed by page and position: one
 * form copies entries from race files and draws the page, the other moves and resizes a picture.
 * The form tests use a temporary data folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/DataFolder.h"
#include "core/RaceStore.h"
#include "core/ReportGraphics.h"
#include "reports/windows/PositionGraphicForm.h"
#include "reports/windows/ReportGraphicsGeometry.h"
#include "reports/windows/ReportHeadersForm.h"
#include "tests/support/HalfFixture.h"

namespace {

const QSize preview(410, 534);

// The side margins are at 41 and 369, so a band is 328 wide, and the top one is 80 high. A 400 x
// 100 picture would be 82 high at full width, so the height decides: 320 x 80, then 240 x 60 at 75
// %.
TEST(ReportGraphicsGeometry, PicturesFitTheirBandAndStayOnThePreview)
{
    EXPECT_EQ(ReportGraphicsTopMargin(preview), 80);
    EXPECT_EQ(ReportGraphicsBottomMargin(preview), 480);
    EXPECT_EQ(ReportGraphicsLeftMargin(preview), 41);
    EXPECT_EQ(ReportGraphicsRightMargin(preview), 369);
    const QSize picture(400, 100);
    struct Case {
        int position, size, x, y;
        QRect expected;
    };
    const Case cases[] = {
        // Fitted 320 x 80, drawn 240 x 60 at 75 %, top 0 + 10 + 1.
        {1, 75, 0, 0, QRect(42, 11, 240, 60)},
        {1, 100, 0, 0, QRect(42, 1, 320, 80)},
        {2, 75, 0, 0, QRect(41 + 164 - 120, 11, 240, 60)},
        {3, 75, 0, 0, QRect(369 - 240, 11, 240, 60)},
        // Offsets in 1/500 of the preview; pushed past an edge it stays at it.
        {1, 75, 10, 5, QRect(42 + 8, 11 + 5, 240, 60)},
        {1, 75, -500, -500, QRect(0, 0, 240, 60)},
        {3, 75, 500, 0, QRect(410 - 240, 11, 240, 60)},
        // Bottom band 480..534 (54 high): fitted 216 x 54, drawn 162 x 41 (40.5 rounded).
        {4, 75, 0, 0, QRect(42, 480 + 6 + 1, 162, 41)},
        {5, 75, 0, 500, QRect(41 + 164 - 81, 534 - 41, 162, 41)},
    };
    // The offsets traced: x 10 is 10 * 410 / 500 = 8.2, drawn as 8, and y 5 is 5 * 534 / 500 =
    // 5.34, drawn as 5. At position 5 a y of 500 would leave the page, so the top stops at 534 -
    // 41 = 493.
    for (const Case& c : cases)
        EXPECT_EQ(ReportGraphicRect(preview, picture, c.position, c.size, c.x, c.y), c.expected)
            << c.position << " " << c.size << " " << c.x << " " << c.y;
    EXPECT_EQ(ReportGraphicsPreviewSize(65536), preview);
    // 81920 is 1.25 times 65536, which gives 512.5 x 667.5 with the fractions dropped.
    EXPECT_EQ(ReportGraphicsPreviewSize(81920), QSize(512, 667));
}

TEST(ReportGraphicsGeometry, DefaultsFollowTheCountryAndTheFISLevel)
{
    ReportGraphicsType g;
    SetGraphicsToDefault(g);
    const ResolvedReportGraphic can = ResolveReportGraphic(g[1][1], 1, QStringLiteral("CAN"), false, false);
    EXPECT_TRUE(can.Draw);
    EXPECT_EQ(can.FileName, QStringLiteral("AlpineCanada.png"));
    EXPECT_EQ(can.Size, 75);
    const ResolvedReportGraphic usa = ResolveReportGraphic(g[1][1], 1, QStringLiteral("USA"), false, false);
    EXPECT_EQ(usa.FileName, QStringLiteral("USSA.png"));
    EXPECT_EQ(usa.Size, 33);
    EXPECT_EQ(usa.YOffset, 8);
    struct FisCase {
        bool fisLevel, showing, draws;
    };
    // The FIS logo is drawn when the race is of FIS level or the window is showing; otherwise it
    // is not drawn and no file is named.
    for (const FisCase c : {FisCase{false, false, false}, FisCase{true, false, true}, FisCase{false, true, true}}) {
        const ResolvedReportGraphic fis =
            ResolveReportGraphic(g[2][3], 3, QStringLiteral("USA"), c.fisLevel, c.showing);
        EXPECT_EQ(fis.Draw, c.draws);
        EXPECT_EQ(fis.FileName, c.draws ? QStringLiteral("FIS.jpg") : QString());
    }
    // The default entry at position 2 stays undrawn even with both flags set, while an empty entry
    // at position 6 becomes the maker's logo at size 50.
    EXPECT_FALSE(ResolveReportGraphic(g[1][2], 2, QStringLiteral("USA"), true, true).Draw);
    const ResolvedReportGraphic logo = ResolveReportGraphic(ReportImageType{}, 6, QString(), false, false);
    EXPECT_TRUE(logo.MakersLogo);
    EXPECT_EQ(logo.Size, 50);
}

TEST(ReportGraphicsGeometry, ANameFromARaceFileIsCutToItsFileName)
{
    // Both kinds of slash are cut, whichever platform runs the test, so the bare name is what
    // remains. Of ".." nothing usable is left, and it isn't drawn.
    for (const char* name : {"..\\..\\secret\\logo.png", "../../logo.png", "/etc/logo.png", "C:\\Pics\\logo.png"}) {
        const ResolvedReportGraphic r =
            ResolveReportGraphic(ReportImageType{QLatin1String(name), 60, 1, 2}, 2, QString(), false, false);
        EXPECT_TRUE(r.Draw) << name;
        EXPECT_EQ(r.FileName, QStringLiteral("logo.png")) << name;
        EXPECT_EQ(r.Size, 60);
    }
    EXPECT_FALSE(
        ResolveReportGraphic(ReportImageType{QStringLiteral(".."), 60, 0, 0}, 2, QString(), false, false).Draw);
}

class ReportHeadersFormTest : public HalfTest {
protected:
    ReportHeadersFormTest() : HalfTest(1) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        AssignDataPath(dir.path());
    }
    // Writes a small race file with or without the graphics section. Graphic12 means page 1,
    // position 2, so it lands in ReportGraphics[1][2]. The file is closed when f goes out of
    // scope, before the form reads it.
    QString RaceFile(const char* name, bool withGraphics)
    {
        const QString path = QDir(dir.path()).filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray text = "<?xml version=\"1.0\"?>\r\n<KRB_USSA_FIS>\r\n";
        if (withGraphics)
            text +=
                "<ReportGraphics>\r\n<Graphic12>\r\n<ImageName>club.png</ImageName>\r\n<Size>40</Size>\r\n"
                "</ReportGraphics>\r\n";
        text += "</KRB_USSA_FIS>\r\n";
        f.write(text);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(ReportHeadersFormTest, GraphicsAreCopiedOnlyFromAFileThatHoldsThem)
{
    TReportHeadersForm form;
    SetGraphicsToDefault(Race().ReportGraphics);
    const ReportGraphicsType before = Race().ReportGraphics;

    form.CopyGraphicsFromRaceFile(RaceFile("none.Tindrel", false));
    EXPECT_EQ(Race().ReportGraphics, before);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_NE(prompt.shown[0].text, QStringLiteral("Graphics copied"));

    form.CopyGraphicsFromRaceFile(QDir(dir.path()).filePath(QStringLiteral("missing.Tindrel")));
    EXPECT_EQ(prompt.shown.back().kind, QStringLiteral("error"));
    EXPECT_TRUE(prompt.shown.back().text.startsWith(QStringLiteral("File '")));

    form.CopyGraphicsFromRaceFile(RaceFile("with.Tindrel", true));
    EXPECT_EQ(prompt.shown.back().text, QStringLiteral("Graphics copied"));
    EXPECT_EQ(Race().ReportGraphics[1][2].ImageName, QStringLiteral("club.png"));
    EXPECT_EQ(Race().ReportGraphics[1][2].Size, 40);
}

TEST_F(ReportHeadersFormTest, MissingFilesAreListedAndTheBandFitIsDrawn)
{
    TReportHeadersForm form;
    SetGraphicsToDefault(Race().ReportGraphics);
    // QImage::save doesn't create folders, so this has to come first.
    QDir().mkpath(ReportGraphicsFolder());
    QImage picture(400, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QDir(ReportGraphicsFolder()).filePath(QStringLiteral("wide.png"))));
    Race().ReportGraphics[1][2] = ReportImageType{QStringLiteral("wide.png"), 75, 0, 0};

    const QImage page = form.PagePreview(1, 0);
    EXPECT_EQ(page.size(), preview);
    // The national default is missing; the FIS logo is not asked for while
    // the window is hidden in a national race.
    EXPECT_EQ(form.MissingGraphics, QStringList{QStringLiteral("  - USSA.png")});
    // The middle graphic fills 240 x 60 from (126, 11).
    EXPECT_EQ(QColor(page.pixel(126 + 120, 11 + 30)), QColor(Qt::red));
    // The picture covers rows 11 to 70, so row 72 is just past its lower edge.
    EXPECT_NE(QColor(page.pixel(126 + 120, 11 + 61)), QColor(Qt::red));
}

TEST_F(ReportHeadersFormTest, AGraphicMovedDownToTheBottomEdgeCannotGoFurther)
{
    TReportHeadersForm headers;
    TPositionGraphicForm position;
    QDir().mkpath(ReportGraphicsFolder());
    QImage picture(400, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QDir(ReportGraphicsFolder()).filePath(QStringLiteral("foot.png"))));
    Race().ReportGraphics[1][4] = ReportImageType{QStringLiteral("foot.png"), 75, 0, 5};
    position.PageNum = 1;
    position.AdNum = 4;
    position.TempImage = headers.PagePreview(1, 4);
    position.Redraw();
    EXPECT_TRUE(position.DownButton->isEnabled());
    // With offset 5 the top is at 487 + 5 = 492 and the picture, 41 high, ends at 533. Offset 6
    // moves the top to 493 and the end to 534, the edge, so Down has nowhere left to go.
    position.Change(0, 0, 1);
    EXPECT_EQ(Race().ReportGraphics[1][4].YOffset, 6);
    // bottom() of a QRect is the last row inside it, hence the + 1.
    EXPECT_EQ(headers.RectTo.bottom() + 1, 534);
    EXPECT_FALSE(position.DownButton->isEnabled());
    EXPECT_TRUE(position.UpButton->isEnabled());
    EXPECT_EQ(position.SizeLabel->text(), QStringLiteral("Size : 75%"));
    // Size stays within 1..100.
    for (int i = 0; i < 30; ++i)
        position.Change(1, 0, 0);
    // Thirty steps of one from 75 would reach 105, so it is the limit that stops it.
    EXPECT_EQ(Race().ReportGraphics[1][4].Size, 100);
    EXPECT_FALSE(position.BiggerButton->isEnabled());
}

}  // namespace
