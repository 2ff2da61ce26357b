/*
 * Checks the text files behind the drop-down lists, the lookup of officials by abbreviation and
 * two checks on file access. LoadDropDownList and RememberDropDownEntry share one file per list
 * name in the data folder and work on a list that the caller owns. The tests use real files,
 * permissions, inode flags and locks in a temporary folder, and messages to the user are read back
 * from prompt.shown.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "core/DataFolder.h"
#include "core/DropDownLists.h"
#include "core/ErrorLog.h"
#include "tests/support/DataFolderFixture.h"

namespace {

class DropDownListsTest : public DataFolderTest {
protected:
    QString PathOf(const QString& name) const { return dir.filePath(name); }
    // A fatal assertion needs a function returning void, and it leaves only this helper, not the
    // calling test. The file is closed on return, so the bytes are on hand for the code under
    // test.
    void WriteBytes(const QString& name, const QByteArray& bytes) const
    {
        QFile f(PathOf(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty, so a comparison with expected bytes fails
    // without a separate check.
    QByteArray ReadBytes(const QString& name) const
    {
        QFile f(PathOf(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(DropDownListsTest, ListFileLivesInTheDataFolder)
{
    EXPECT_EQ(DropDownListFileName(QStringLiteral("Club")), PathOf(QStringLiteral("DropDownClub.txt")));
}

TEST_F(DropDownListsTest, LoadDropsBlankLinesAndSpreadsTwentyThreeCharacterEntries)
{
    // The input mixes both kinds of line end. The 23 letters come back as the first 18, three
    // spaces and the last 5, while " Padded " keeps its outer spaces. Without a byte order mark
    // the single byte E9 is read as an accented e.
    WriteBytes(QStringLiteral("DropDownClub.txt"),
               "Alpine Club\r\n\r\n   \r\nABCDEFGHIJKLMNOPQRSTUVW\r\n Padded \r\nCaf\xE9\nLast\r\n\r\n");
    // The old item must be gone afterwards, since a successful load replaces the list and does not
    // append to it.
    QStringList items{QStringLiteral("old item")};
    LoadDropDownList(QStringLiteral("Club"), items);
    EXPECT_EQ(items, (QStringList{QStringLiteral("Alpine Club"), QStringLiteral("ABCDEFGHIJKLMNOPQR   STUVW"),
                                  QStringLiteral(" Padded "), QStringLiteral("Caf\u00E9"), QStringLiteral("Last")}));
}

TEST_F(DropDownListsTest, ByteOrderMarkDecidesTheEncoding)
{
    // The same two names are given in UTF-8 and in UTF-16 of both byte orders. The UTF-16 cases
    // pass their length, 2 bytes of mark plus 11 units of 2 bytes, because the text would
    // otherwise end at its first zero byte.
    struct Case {
        QByteArray bytes;
    } cases[] = {
        {QByteArray("\xEF\xBB\xBF"
                    "Z\xC3\xBCrich\r\nB\xC5\x91r\r\n")},
        {QByteArray("\xFF\xFEZ\0\xFC\0r\0i\0c\0h\0\r\0\n\0B\0\x51\x01r\0", 24)},
        {QByteArray("\xFE\xFF\0Z\0\xFC\0r\0i\0c\0h\0\r\0\n\0B\x01\x51\0r", 24)},
    };
    for (const Case& c : cases) {
        WriteBytes(QStringLiteral("DropDownSnow.txt"), c.bytes);
        QStringList items;
        LoadDropDownList(QStringLiteral("Snow"), items);
        EXPECT_EQ(items, (QStringList{QStringLiteral("Z\u00FCrich"), QStringLiteral("B\u0151r")}));
    }
}

TEST_F(DropDownListsTest, MissingFileLeavesTheItems)
{
    // The blank entry must stay too: without a file the list is not even filtered, and no error is
    // counted.
    QStringList items{QStringLiteral("kept"), QStringLiteral("  ")};
    LoadDropDownList(QStringLiteral("Weather"), items);
    EXPECT_EQ(items, (QStringList{QStringLiteral("kept"), QStringLiteral("  ")}));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(DropDownListsTest, RememberAddsANewEntryAndWritesTheWholeList)
{
    QStringList items{QStringLiteral("Sunny"), QStringLiteral("Caf\u00E9")};
    RememberDropDownEntry(QStringLiteral("Weather"), items, QStringLiteral("Light snow"));
    EXPECT_EQ(items, (QStringList{QStringLiteral("Sunny"), QStringLiteral("Caf\u00E9"), QStringLiteral("Light snow")}));
    // The file gets one byte per accented letter, no byte order mark and a CR LF after the last
    // entry as well.
    EXPECT_EQ(ReadBytes(QStringLiteral("DropDownWeather.txt")), QByteArray("Sunny\r\nCaf\xE9\r\nLight snow\r\n"));

    // Round trip.
    QStringList loaded;
    LoadDropDownList(QStringLiteral("Weather"), loaded);
    EXPECT_EQ(loaded, items);
}

TEST_F(DropDownListsTest, RememberIgnoresAnEntryThatDiffersOnlyInCase)
{
    QStringList items{QStringLiteral("Sunny")};
    RememberDropDownEntry(QStringLiteral("Weather"), items, QStringLiteral("SUNNY"));
    EXPECT_EQ(items, QStringList{QStringLiteral("Sunny")});
    // With nothing new to remember the file is not even created.
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("DropDownWeather.txt"))));
}

TEST_F(DropDownListsTest, FailedWriteLeavesTheItems)
{
    // The folder does not exist, so the file cannot be created. The new entry must then be absent
    // from the list in memory too, and one error is counted.
    AssignDataPath(dir.filePath(QStringLiteral("missing/folder")));
    QStringList items{QStringLiteral("Sunny")};
    RememberDropDownEntry(QStringLiteral("Weather"), items, QStringLiteral("Fog"));
    EXPECT_EQ(items, QStringList{QStringLiteral("Sunny")});
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(DropDownListsTest, ExpandOfficialAbbreviation)
{
    // Two entries differ only in case and carry different numbers, so the result shows which one
    // is taken: the first in list order.
    const std::vector<OfficialType> officials{
        {QStringLiteral("SMITH, John"), QString(), QStringLiteral("111")},
        {QStringLiteral("J.SMITH"), QString(), QStringLiteral("222")},
        {QStringLiteral("j.smith"), QString(), QStringLiteral("333")},
        {QStringLiteral("A."), QString(), QStringLiteral("444")},
    };
    // A full name is left alone even though the list holds it exactly. The country in parentheses
    // is ignored when a space comes before it.
    struct Case {
        QString text;
        QString number;
    } cases[] = {
        {QStringLiteral("J.SMITH (USA)"), QStringLiteral("222")},
        {QStringLiteral("j.Smith"), QStringLiteral("222")},
        {QStringLiteral("SMITH, John"), QStringLiteral("unchanged")},
        {QStringLiteral("A. (CAN)"), QStringLiteral("444")},  // "A. " has three characters
        {QStringLiteral("A.(CAN)"), QStringLiteral("unchanged")},
        {QStringLiteral("K.NOBODY"), QStringLiteral("unchanged")},
        {QString(), QStringLiteral("unchanged")},
    };
    for (const Case& c : cases) {
        // The number is changed only on a match, so a marker value tells "not found" apart from
        // any number in the list.
        QString number = QStringLiteral("unchanged");
        ExpandOfficialAbbreviation(c.text, number, officials);
        EXPECT_EQ(number, c.number) << c.text.toStdString();
    }
}

TEST_F(DropDownListsTest, EnsureFileWritableClearsTheReadOnlyFlagSilently)
{
    // A missing file counts as writable.
    EXPECT_TRUE(EnsureFileWritable(PathOf(QStringLiteral("none.txt"))));

    const QString file = PathOf(QStringLiteral("ro.txt"));
    WriteBytes(QStringLiteral("ro.txt"), "x");
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    EXPECT_TRUE(EnsureFileWritable(file));
    EXPECT_TRUE(QFile::permissions(file) & QFileDevice::WriteOwner);
    // The owner's write permission is added to the existing ones; the group's read permission must
    // not be lost.
    EXPECT_TRUE(QFile::permissions(file) & QFileDevice::ReadGroup);
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(DropDownListsTest, EnsureFileWritableTellsWhenTheFileCannotBeMadeWritable)
{
    const QString file = PathOf(QStringLiteral("locked.txt"));
    WriteBytes(QStringLiteral("locked.txt"), "x");
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner));
    // An immutable file refuses a change of mode even to its owner.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    // The present flags are read first so that only the immutable bit is added. The comma
    // expression sets that bit between the two calls. Setting it needs a special privilege and a
    // file system that supports it, hence the skip below.
    const bool immutable = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                           (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (!immutable) {
        ::close(fd);
        GTEST_SKIP() << "no immutable files here";
    }
    // The result is kept and the flag cleared before anything is asserted. A fatal assertion would
    // otherwise return early and leave a file that the temporary folder could not delete.
    const bool result = EnsureFileWritable(file);
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);

    EXPECT_FALSE(result);
    // This must be fatal, as the next lines read the first element.
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Unable to write to file:\r\r") + file +
                                        QStringLiteral("\r\rEither the file is on a read-only medium such as a CD,\r"
                                                       "or the file is locked by another application."));
}

TEST_F(DropDownListsTest, IsFileInUse)
{
    EXPECT_FALSE(IsFileInUse(PathOf(QStringLiteral("none.txt"))));

    const QString file = PathOf(QStringLiteral("race.txt"));
    WriteBytes(QStringLiteral("race.txt"), "x");
    EXPECT_FALSE(IsFileInUse(file));
    EXPECT_FALSE(IsFileInUse(file));  // the test's own handle was closed again

    // An flock lock belongs to the open file, so it also conflicts with a second open in the same
    // process. Closing the only descriptor releases it, which the check after the close relies on.
    const int holder = ::open(QFile::encodeName(file).constData(), O_RDWR);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    EXPECT_TRUE(IsFileInUse(file));
    ::close(holder);
    EXPECT_FALSE(IsFileInUse(file));

    // A read-only file is reported as in use although nobody holds a lock on it.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner));
    EXPECT_TRUE(IsFileInUse(file));
}

}  // namespace
