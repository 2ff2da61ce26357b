/*
 * Builds a data folder with a Backups folder inside, fills it with aged files under real and
 * near-miss temporary names, then runs saves or the start-up sweep and compares the complete list
 * of what is left. The same set of bystanders goes into both folder tests, so a rule that removes
 * too much shows up in either. Age matters as much as the name, which is why the fixture sets
 * modification times itself. A separate test checks the rule for names without any files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <utime.h>

#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/RaceFileSafety.h"
#include "core/SafeSave.h"
#include "tests/support/GlobalsFixture.h"

// Saves cut short by a crash leave their temporary files behind: the next
// save of the same target, and the start-up for the data folder, remove
// them, and nothing else.

namespace {

// Two different GUIDs, so that one target can have two entries with a temporary name in the same
// folder.
const QString guid = QStringLiteral(".{0F8FAD5B-D9CB-469F-A165-70867728950E}.tmp");
const QString otherGuid = QStringLiteral(".{7C9E6679-7425-40DE-944B-E07FC1F90AE7}.tmp");

class StaleTempFilesTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The defaults file is saved without a path being passed, so the data path must point at
        // the test's folder first.
        AssignDataPath(dir.path());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Backups")));
        SetErrorLoggingOn(true);
    }
    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // A file last changed an hour ago (a save that crashed).
    void Stale(const QString& name, const QByteArray& bytes = "partial")
    {
        const QString p = Path(name);
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The file is closed before its time is set, because bytes flushed later would stamp it
        // with the present time again.
        f.close();
        struct utimbuf times {};
        // 3600 seconds back, so the file is clearly older than any save the test starts.
        times.actime = times.modtime = ::time(nullptr) - 3600;
        ASSERT_EQ(::utime(QFile::encodeName(p).constData(), &times), 0);
    }
    // Every entry under the data folder, sorted, one a line.
    std::string Entries() const
    {
        QStringList all;
        // The data folder itself and Backups are listed, no deeper level. Backups therefore also
        // appears as an entry of its own, and the tests have to expect it.
        for (const QString& sub : {QString(), QStringLiteral("Backups")}) {
            const QDir d(QDir(dir.path()).filePath(sub));
            for (const QFileInfo& i :
                 d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
                all << (sub.isEmpty() ? QString() : sub + QLatin1Char('/')) + i.fileName();
        }
        // Sorted once more over both folders, because each listing is in order only within itself.
        all.sort();
        return all.join(QLatin1Char('\n')).toStdString();
    }
    QTemporaryDir dir;
};

// Files that look like ours but are not a temporary file of a save, or are
// not stale, or not a plain file: never removed.
QStringList Bystanders(const std::function<void(const QString&)>& stale, const QString& root)
{
    // The caller passes in how to make an aged file, since this function stands outside the
    // fixture. In turn the names lack a GUID, go on after .tmp, have braces without a GUID, or are
    // ordinary files. The last one has a proper temporary ending, but its target is notes.txt and
    // not a .Tindrel file.
    stale(QStringLiteral("GS.Tindrel.tmp"));
    stale(QStringLiteral("GS.Tindrel") + guid + QStringLiteral(".keep"));
    stale(QStringLiteral("GS.Tindrel.{not-a-guid}.tmp"));
    stale(QStringLiteral("notes.txt"));
    stale(QStringLiteral("Backups/GS00001.Tindrel"));
    stale(QStringLiteral("Backups/notes.txt") + guid);
    // Named like a temporary file but a folder, and a link.
    QDir(root).mkdir(QStringLiteral("GS.Tindrel") + otherGuid);
    // The link leads to notes.txt, itself an hour old, so its age is not what spares it.
    QFile::link(QDir(root).filePath(QStringLiteral("notes.txt")),
                QDir(root).filePath(QStringLiteral("Slalom.Tindrel") + otherGuid));
    // The same names as Entries shows them, to be taken over into the expected list.
    return {QStringLiteral("GS.Tindrel.tmp"),
            QStringLiteral("GS.Tindrel") + guid + QStringLiteral(".keep"),
            QStringLiteral("GS.Tindrel.{not-a-guid}.tmp"),
            QStringLiteral("notes.txt"),
            QStringLiteral("Backups/GS00001.Tindrel"),
            QStringLiteral("Backups/notes.txt") + guid,
            QStringLiteral("GS.Tindrel") + otherGuid,
            QStringLiteral("Slalom.Tindrel") + otherGuid};
}

}  // namespace

TEST_F(StaleTempFilesTest, EachSaveRemovesTheStaleTemporaryFilesOfItsOwnTarget)
{
    const QString race = Path(QStringLiteral("GS.Tindrel"));
    // This first save makes the race file, which the backup later needs as its source. It comes
    // before the aged files, so it has nothing to remove.
    SaveListSafely({QStringLiteral("race")}, race, FileSavePurposeRaceFile);
    const QStringList bystanders = Bystanders([this](const QString& n) { Stale(n); }, dir.path());
    // The temporary files of all three kinds of save, beside their targets.
    Stale(QStringLiteral("GS.Tindrel") + guid);
    // Each of these belongs to a later step: the defaults file to SaveDefaultsFile, the two in
    // Backups to BackupRaceFile.
    Stale(QStringLiteral("Tindrel Defaults.Tindrel") + guid);
    Stale(QStringLiteral("Backups/GS00002.Tindrel") + guid);
    // The backup made below gets number 2, as GS00001 exists already. The leftover of number 7
    // must go too, so the clean-up covers the backups of the race whatever their number.
    Stale(QStringLiteral("Backups/GS00007.Tindrel") + otherGuid);
    // Temporary files of other targets wait for their own save.
    Stale(QStringLiteral("Slalom.Tindrel") + guid);
    // This one is a leftover in the same Backups folder but of another race, so backing up GS must
    // not take it.
    Stale(QStringLiteral("Backups/Slalom00001.Tindrel") + guid);
    // One younger than the save (a save of the same target under way
    // elsewhere) stays.
    Stale(QStringLiteral("GS.Tindrel") + QStringLiteral(".{11111111-2222-3333-4444-555555555555}.tmp"));
    struct utimbuf later {};
    // An hour ahead, so the file counts as newer than the save that begins right after.
    later.actime = later.modtime = ::time(nullptr) + 3600;
    ASSERT_EQ(::utime(QFile::encodeName(Path(QStringLiteral("GS.Tindrel.{11111111-2222-3333-4444-555555555555}.tmp")))
                          .constData(),
                      &later),
              0);

    SaveListSafely({QStringLiteral("race again")}, race, FileSavePurposeRaceFile);
    ASSERT_TRUE(SaveDefaultsFile());
    BackupRaceFile(race, Path(QStringLiteral("Backups")), 0);

    // Beside the bystanders there remain the race file, the defaults, the new backup, the
    // leftovers of the other race and the one temporary file that is too young.
    QStringList expected = bystanders;
    expected << QStringLiteral("GS.Tindrel") << QStringLiteral("Tindrel Defaults.Tindrel")
             << QStringLiteral("Slalom.Tindrel") + guid << QStringLiteral("Backups/Slalom00001.Tindrel") + guid
             << QStringLiteral("GS.Tindrel.{11111111-2222-3333-4444-555555555555}.tmp")
             << QStringLiteral("Backups/GS00002.Tindrel");
    expected << QStringLiteral("Backups");
    expected.sort();
    EXPECT_EQ(Entries(), expected.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(ErrorCount(), 0) << ErrorLogText().toStdString();
    // The clean-up works without putting anything before the user.
    EXPECT_TRUE(prompt.shown.empty());
    // The bystanders are as they were.
    QFile notes(Path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(notes.readAll(), QByteArray("partial"));
}

// At start-up no single target is meant, so the leftovers of both races and of the defaults go, in
// the data folder and in Backups alike. The bystanders that survive here show that the name, the
// age and the kind of entry still count.
TEST_F(StaleTempFilesTest, TheStartUpSweepsTheDataFolderAndItsBackups)
{
    const QStringList bystanders = Bystanders([this](const QString& n) { Stale(n); }, dir.path());
    Stale(QStringLiteral("GS.Tindrel") + guid);
    Stale(QStringLiteral("Slalom.Tindrel") + guid);
    Stale(QStringLiteral("Tindrel Defaults.Tindrel") + otherGuid);
    Stale(QStringLiteral("Backups/GS00002.Tindrel") + guid);
    Stale(QStringLiteral("Backups/Slalom00001.Tindrel") + otherGuid);

    RemoveStaleTempFilesOfDataFolder(dir.path());

    QStringList expected = bystanders;
    expected << QStringLiteral("Backups");
    expected.sort();
    EXPECT_EQ(Entries(), expected.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(ErrorCount(), 0) << ErrorLogText().toStdString();
}

// The name must be a target, a dot, a GUID in braces and .tmp in lower case. The second argument
// is optional and receives the target's name.
TEST(SaveTempNameTest, OnlyTheNamesASafeSaveMakes)
{
    QString target;
    EXPECT_TRUE(IsSaveTempName(QStringLiteral("GS.Tindrel") + guid, &target));
    EXPECT_EQ(target, QStringLiteral("GS.Tindrel"));
    // NewGuidText brings its own braces, so only the dot and the ending are added.
    EXPECT_TRUE(IsSaveTempName(QStringLiteral("GS.Tindrel.") + NewGuidText() + QStringLiteral(".tmp")));
    // Each name breaks one part of the rule: no target in front, no dot before the brace, a
    // capital ending, one character too many, a plus for a hyphen, round brackets, and a G, which
    // is no hex digit.
    for (const QString& name : {QStringLiteral(".{0F8FAD5B-D9CB-469F-A165-70867728950E}.tmp"),
                                QStringLiteral("GS.Tindrel{0F8FAD5B-D9CB-469F-A165-70867728950E}.tmp"),
                                QStringLiteral("GS.Tindrel.{0F8FAD5B-D9CB-469F-A165-70867728950E}.TMP"),
                                QStringLiteral("GS.Tindrel.{0F8FAD5B-D9CB-469F-A165-70867728950EX}.tmp"),
                                QStringLiteral("GS.Tindrel.{0F8FAD5B+D9CB-469F-A165-70867728950E}.tmp"),
                                QStringLiteral("GS.Tindrel.(0F8FAD5B-D9CB-469F-A165-70867728950E).tmp"),
                                QStringLiteral("GS.Tindrel.{0F8FAD5G-D9CB-469F-A165-70867728950E}.tmp")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(IsSaveTempName(name));
    }
}
