// The time-of-day display's clock text, and the logo slideshow's order,
// filter, position, captions and its log of files that cannot be shown.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/ErrorLog.h"
#include "tests/support/GlobalsFixture.h"
#include "timing/devices/output/PublicDisplays.h"

namespace {

TEST(TimeOfDayTextTest, TwelveHourClockWithTheHourRightAligned)
{
    // The text is eight characters wide in each case, with a blank in place of a missing tens
    // digit of the hour. Midnight and noon both read 12:00:00, and nothing marks morning or
    // afternoon: 23:59:59 gives 11:59:59.
    const struct {
        QTime time;
        const char* text;
    } cases[] = {
        {QTime(9, 5, 7), " 9:05:07"},    {QTime(12, 0, 0), "12:00:00"}, {QTime(0, 0, 0), "12:00:00"},
        {QTime(23, 59, 59), "11:59:59"}, {QTime(13, 5, 9), " 1:05:09"}, {QTime(10, 0, 1), "10:00:01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeOfDayText(c.time), QLatin1String(c.text)) << c.time.toString().toStdString();
}

// Gives each test its own empty folder, which QTemporaryDir deletes again when the fixture is
// destroyed.
class LogoFolderTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // The test of LoadFailed counts log entries, so logging has to be on before the test body
        // runs.
        SetErrorLoggingOn(true);
        ASSERT_TRUE(dir.isValid());
    }
    // Creates an empty file, which is enough because the tests look only at which names are
    // listed. A failed ASSERT here leaves this helper but not the calling test.
    void Touch(const QString& name)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Strips the paths to file names after checking that each file lies directly in the test
    // folder. It uses EXPECT because ASSERT cannot be used in a function that returns a value.
    QStringList Names(const QStringList& files)
    {
        QStringList names;
        for (const QString& f : files) {
            EXPECT_EQ(QFileInfo(f).absolutePath(), QDir(dir.path()).absolutePath());
            names << QFileInfo(f).fileName();
        }
        return names;
    }
    QTemporaryDir dir;
};

TEST_F(LogoFolderTest, ListsThePictureExtensionsInNameOrderWithoutCase)
{
    // Upper and lower case extensions both count, while .tiff is left out although .tif is listed.
    // Only the last extension decides, so .png.txt is no picture. A.jpg and a.jpg differ only in
    // case, so the test needs a file system that keeps them apart.
    for (const char* name : {"b.png", "a.jpg", "A.jpg", "notes.txt", "X.TIF", "y.tiff", "c.JPEG", "d.gif", "E.bmp",
                             "f.wmf", "g.emf", "noextension", ".png.txt"})
        Touch(QLatin1String(name));
    // A folder named like a picture, and a picture inside it, are not shown.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("h.png")));
    Touch(QStringLiteral("h.png/inner.png"));
    EXPECT_EQ(Names(ListLogoFiles(dir.path())),
              (QStringList{"A.jpg", "a.jpg", "b.png", "c.JPEG", "d.gif", "E.bmp", "f.wmf", "g.emf", "X.TIF"}));
}

TEST_F(LogoFolderTest, MissingOrEmptyFolderListsNothing)
{
    EXPECT_TRUE(ListLogoFiles(dir.filePath(QStringLiteral("missing"))).isEmpty());
    EXPECT_TRUE(ListLogoFiles(dir.path()).isEmpty());
    // QDir takes an empty path as the current directory, so this expects an unset folder not to
    // list whatever lies there.
    EXPECT_TRUE(ListLogoFiles(QString()).isEmpty());
}

TEST_F(LogoFolderTest, SlideshowGoesRoundAndFollowsTheFolder)
{
    for (const char* name : {"b.png", "A.jpg", "notes.txt"})
        Touch(QLatin1String(name));
    LogoSlideshowState show;
    QStringList seen, captions;
    // Three steps over two logos: the position goes 0, 1 and back to 0.
    for (int i = 0; i < 3; ++i) {
        const LogoSlideshowState::Step step = show.Next(dir.path());
        seen << QFileInfo(step.File).fileName();
        captions << step.Caption;
    }
    EXPECT_EQ(seen, (QStringList{"A.jpg", "b.png", "A.jpg"}));
    EXPECT_EQ(captions[1], QStringLiteral("Harrowmeade Timing - Logo 2 of 2"));

    // A file added shows at the next change; one removed leaves the position
    // wrapping into the shorter list.
    Touch(QStringLiteral("c.gif"));
    // The position stood at 0, so the next two steps are 1 and 2 in the new list A.jpg, b.png,
    // c.gif.
    EXPECT_EQ(QFileInfo(show.Next(dir.path()).File).fileName(), QStringLiteral("b.png"));
    EXPECT_EQ(QFileInfo(show.Next(dir.path()).File).fileName(), QStringLiteral("c.gif"));
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("c.gif"))));
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("b.png"))));
    // Removing files does not move the position; only the next call to Next notices that 2 is past
    // the end of a list of one. LogoNum counts from 0, the caption from 1.
    EXPECT_EQ(show.LogoNum, 2);
    const LogoSlideshowState::Step one = show.Next(dir.path());
    EXPECT_EQ(QFileInfo(one.File).fileName(), QStringLiteral("A.jpg"));
    EXPECT_EQ(one.Caption, QStringLiteral("Harrowmeade Timing - Logo 1 of 1"));

    // No logo left: no file, the caption names the folder, the position is
    // reset so the next logo is the first again.
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("A.jpg"))));
    const LogoSlideshowState::Step none = show.Next(dir.path());
    EXPECT_TRUE(none.File.isEmpty());
    EXPECT_EQ(none.Caption, QStringLiteral("Harrowmeade Timing - No logos found in folder ") + dir.path());
    EXPECT_EQ(show.LogoNum, -1);
}

TEST_F(LogoFolderTest, AFileThatCannotBeShownIsLoggedOncePerName)
{
    LogoSlideshowState show;
    // Compared with the count at the start, so entries logged earlier do not matter.
    const int before = ErrorCount();
    // The result tells whether this call made a log entry: true for a new name, false for a
    // repeated one.
    EXPECT_TRUE(show.LoadFailed(QStringLiteral("/logos/broken.png"), QStringLiteral("Unsupported image format")));
    EXPECT_FALSE(show.LoadFailed(QStringLiteral("/logos/broken.png"), QStringLiteral("Unsupported image format")));
    EXPECT_TRUE(show.LoadFailed(QStringLiteral("/logos/other.wmf"), QStringLiteral("Unsupported image format")));
    EXPECT_EQ(ErrorCount(), before + 2);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DSLogos 1 Unable to show logo \"/logos/broken.png\"")));
}

TEST(NextLogoIndexTest, WrapsAndResets)
{
    // The next index is one higher while that is still below the count, otherwise 0: from 2 of 3
    // it would be 3, so it wraps. With a count of 0 the result is -1, from which the next
    // non-empty list starts at 0.
    const struct {
        int logoNum, count, next;
    } cases[] = {{-1, 3, 0}, {0, 3, 1}, {2, 3, 0}, {5, 3, 0}, {1, 0, -1}, {-1, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(NextLogoIndex(c.logoNum, c.count), c.next) << c.logoNum << " of " << c.count;
}

}  // namespace
