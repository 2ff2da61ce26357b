/*
 * Exercises the saving of a list of lines to a file, which writes a temporary file beside the
 * target and then puts it in the target's place. The tests work in a temporary folder of their own
 * and compare three things after a save or a refusal: the bytes of the target, the names left in
 * the folder, and the busy flag kept for each purpose. Failures are also checked through the error
 * log. The last test kills a separate process in the middle of its saving to show that the target
 * stays whole.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <csignal>

#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "core/SafeSave.h"
#include "tests/core/save_child/SaveChildContent.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class SafeSaveTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // The busy flags live outside the fixture, so they are cleared before and after a test;
        // one left set would make the next test's save refuse to run.
        ResetFileSaveBusy();
        ASSERT_TRUE(tmp.isValid());
        SetErrorLoggingOn(true);
    }
    void TearDown() override
    {
        ResetFileSaveBusy();
        GlobalsTest::TearDown();
    }
    QString path(const QString& name) const { return tmp.filePath(name); }
    // A file that cannot be opened reads as a marker text, so a missing target is not mistaken for
    // an empty one.
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // It returns nothing because ASSERT_TRUE can only be used in a void function; a failure there
    // ends this helper, not the calling test.
    static void write(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Hidden files are listed too, so a leftover temporary file cannot escape notice by its name.
    QStringList entries() const
    {
        return QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QTemporaryDir tmp;
};

// The three lines cover a character with its own Windows-1252 code, one without, the euro sign,
// and an empty last line.
const QStringList sample = {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                            QStringLiteral("  <Name>Zoë Wiśniewska €5</Name>"), QString()};
// In Windows-1252 ë is EB and € is 80; ś has no code there and is written as a plain s. The
// literal is split before the 5 because a hex escape would take that digit as part of itself. The
// empty last line still gets its own CR LF, hence two at the end.
const QByteArray sampleBytes = QByteArray(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "  <Name>Zo\xEB Wisniewska \x80"
    "5</Name>\r\n\r\n");

TEST_F(SafeSaveTest, WritesWindows1252WithCrLfAndNoByteOrderMarkOverAnOlderFile)
{
    const QString target = path(QStringLiteral("GS.Tindrel"));
    write(target, QByteArray(5000, 'x'));  // longer than the new content
    SaveListSafely(sample, target, FileSavePurposeRaceFile);
    EXPECT_EQ(read(target), sampleBytes);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("GS.Tindrel")});  // no temporary file left
    EXPECT_FALSE(FileSaveBusy(FileSavePurposeRaceFile));

    SaveListSafely(QStringList(), target, FileSavePurposeDefaults);  // no lines: an empty file
    EXPECT_EQ(read(target), QByteArray());
}

// Mode 0444 forbids writing into the file, but replacing it by a rename needs only write
// permission on the folder. The new file has to be given the old mode, or the protection would be
// lost with the first save.
TEST_F(SafeSaveTest, AReadOnlyFileIsReplacedAndReadOnlyAgain)
{
    const QString target = path(QStringLiteral("GS.Tindrel"));
    write(target, "old\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0444), 0);
    SaveListSafely(sample, target, FileSavePurposeRaceFile);
    EXPECT_EQ(read(target), sampleBytes);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    // The mask drops the file type bits, which st_mode also carries.
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("GS.Tindrel")});
}

// Both refusals are exceptions that leave the folder empty and the error log untouched, unlike
// failures of the file system, which are logged.
TEST_F(SafeSaveTest, PurposeAndBusyAreCheckedBeforeAnythingIsWritten)
{
    const QString target = path(QStringLiteral("GS.Tindrel"));
    for (int purpose : {0, 3, -1}) {
        try {
            SaveListSafely(sample, target, purpose);
            ADD_FAILURE() << "purpose " << purpose;
        } catch (const EProgramError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Invalid file-save purpose"));
        }
    }

    // The flag is set by hand to stand for a save under way. It is still set when the test ends,
    // and TearDown clears it.
    SetFileSaveBusy(FileSavePurposeRaceFile, true);
    try {
        SaveListSafely(sample, target, FileSavePurposeRaceFile);
        ADD_FAILURE() << "a busy purpose was saved";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("A save is already in progress: ") + target);
    }
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_TRUE(FileSaveBusy(FileSavePurposeRaceFile));  // the refusal leaves the running save's flag

    // The other purpose has its own flag.
    const QString defaults = path(QStringLiteral("Tindrel Defaults.Tindrel"));
    SaveListSafely(sample, defaults, FileSavePurposeDefaults);
    EXPECT_EQ(read(defaults), sampleBytes);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SafeSaveTest, AMissingFolderFailsWithTheSystemErrorAndWritesNothing)
{
    const QString target = path(QStringLiteral("gone/GS.Tindrel"));
    try {
        SaveListSafely(sample, target, FileSavePurposeRaceFile);
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const EOSError& e) {
        // The caller gets the system's own error code, so it can tell a missing folder from other
        // failures.
        EXPECT_EQ(e.ErrorCode(), ENOENT);
        EXPECT_FALSE(e.Message().contains(QStringLiteral("Save did not complete")));
    }
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(FileSaveBusy(FileSavePurposeRaceFile));  // freed on the way out
    EXPECT_TRUE(ErrorLogText().startsWith(QStringLiteral("FileToolsLibVesk 101 EOSError ")))
        << ErrorLogText().toStdString();
}

// A file cannot be renamed over a folder, so this save fails at its very last step, when the
// temporary file is already written. That file must then be removed and the busy flag freed.
TEST_F(SafeSaveTest, AFailedReplacementLeavesTheTargetAndNoTemporaryFile)
{
    // A target that cannot be replaced: a folder with a file in it.
    const QString target = path(QStringLiteral("GS.Tindrel"));
    ASSERT_TRUE(QDir().mkpath(target));
    write(target + QStringLiteral("/inside"), "keep");
    try {
        SaveListSafely(sample, target, FileSavePurposeRaceFile);
        ADD_FAILURE() << "replaced a folder";
    } catch (const EWriteError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot replace ") + target + QStringLiteral(": ")))
            << e.Message().toStdString();
        EXPECT_FALSE(e.Message().contains(QStringLiteral("Save did not complete")));
    }
    EXPECT_EQ(entries(), QStringList{QStringLiteral("GS.Tindrel")});
    EXPECT_EQ(read(target + QStringLiteral("/inside")), QByteArray("keep"));
    EXPECT_FALSE(FileSaveBusy(FileSavePurposeRaceFile));
    EXPECT_EQ(ErrorCount(), 1);
}

// The check has to try the folder without touching a file already there, even one with a likely
// name such as testfile.tmp, and must leave nothing of its own behind. A folder that does not
// exist gives false and a log entry.
TEST_F(SafeSaveTest, CanWriteToFolderLeavesTheUsersFilesAlone)
{
    write(path(QStringLiteral("testfile.tmp")), "the user's own");
    EXPECT_TRUE(CanWriteToFolder(tmp.path()));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("testfile.tmp")});
    EXPECT_EQ(read(path(QStringLiteral("testfile.tmp"))), QByteArray("the user's own"));
    EXPECT_EQ(ErrorCount(), 0);

    EXPECT_FALSE(CanWriteToFolder(path(QStringLiteral("gone"))));
    EXPECT_TRUE(ErrorLogText().startsWith(QStringLiteral("FileToolsLibVesk 110 Write permission check failed: ")))
        << ErrorLogText().toStdString();
}

// A save killed at any moment leaves the target holding one whole content,
// never a part of one and never the temporary file.
TEST_F(SafeSaveTest, AKilledSaveLeavesTheTargetWhole)
{
    // Builds the bytes a finished save should hold, with CR LF after each line, so the target can
    // be compared as a whole.
    auto encode = [](const QStringList& lines) {
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += EncodeCp1252(line) + "\r\n";
        return bytes;
    };
    const QByteArray a = encode(SaveChildContent(false));
    const QByteArray b = encode(SaveChildContent(true));
    const QString target = path(QStringLiteral("GS.Tindrel"));
    SaveListSafely(SaveChildContent(false), target, FileSavePurposeRaceFile);
    // A killed process cannot tidy up, so a temporary file may remain, but only under the target's
    // name followed by a GUID in braces and .tmp.
    const QRegularExpression leftover(
        QStringLiteral("^GS\\.Tindrel\\.\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}\\.tmp$"));

    int sawA = 0;
    int sawB = 0;
    for (int run = 0; run < 50; ++run) {
        QProcess child;
        child.start(QStringLiteral(TINDREL_SAVE_CHILD), {target});
        ASSERT_TRUE(child.waitForStarted(10000));
        // The first output of the child marks the point from which the kill is timed; without it
        // the kill could fall before the child has begun its work.
        ASSERT_TRUE(child.waitForReadyRead(10000)) << "run " << run;
        // The wait is random and below 20 milliseconds, so the fifty runs hit different moments of
        // the save.
        QThread::usleep(QRandomGenerator::global()->bounded(20000));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        // The signal works asynchronously. Only when the child has ended is it certain that
        // nothing more changes in the folder.
        ASSERT_TRUE(child.waitForFinished(10000));

        const QByteArray now = read(target);
        ASSERT_TRUE(now == a || now == b) << "run " << run << ": " << now.size() << " bytes";
        (now == a ? sawA : sawB) += 1;
        for (const QString& name : entries())
            ASSERT_TRUE(name == QStringLiteral("GS.Tindrel") || leftover.match(name).hasMatch()) << name.toStdString();
    }
    // Chance decides which content a run finds, so neither count is required on its own.
    EXPECT_GT(sawA + sawB, 0);
}

}  // namespace
