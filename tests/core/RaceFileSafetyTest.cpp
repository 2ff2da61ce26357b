/*
 * Checks two services around race files: the structural check that accepts or refuses a file's
 * contents, and the numbered backups made of it. The check is tried over a list of lines and over
 * raw bytes, and its outcome is turned into a string so that acceptance and the exact error text
 * compare alike. Damage is made by small edits of one sample, and the expected line numbers are
 * counted from its positions. The backup tests work in a temporary directory and judge a call by
 * its message and by what the folder holds afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/ErrorLog.h"
#include "core/RaceFileSafety.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// ---------------------------------------------------------------- structural check

// A whole race file, small: declaration, root, both halves, one competitor.
QStringList WholeFile()
{
    // Other tests address these lines by index, so adding or moving one shifts their cases.
    // Indexes run from 0 (declaration) to 13 (closing root), with Men at 3 to 9 and Women at 10 to
    // 12; a reported error line is the index plus one.
    return {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
            QStringLiteral("<KRB_USSA_FIS_Race>"),
            QStringLiteral("  <CurrentSex>Men</CurrentSex>"),
            QStringLiteral("  <Men>"),
            QStringLiteral("    <NumberComps>1</NumberComps>"),
            QStringLiteral("    <Comp>"),
            QStringLiteral("      <Bib>7</Bib>"),
            QStringLiteral("      <Name></Name>"),
            QStringLiteral("    </Comp>"),
            QStringLiteral("  </Men>"),
            QStringLiteral("  <Women>"),
            QStringLiteral("    <NumberComps>0</NumberComps>"),
            QStringLiteral("  </Women>"),
            QStringLiteral("</KRB_USSA_FIS_Race>")};
}

// No exception gives "accepted", an EReadError gives its message. Any other exception type escapes
// and fails the calling test.
QString CheckMessage(const QStringList& lines)
{
    try {
        CheckRaceFileStructure(lines);
        return QStringLiteral("accepted");
    } catch (const EReadError& e) {
        return e.Message();
    }
}

QString LineError(int line) { return QStringLiteral("Incomplete or invalid race file at line %1.").arg(line); }
const QString incomplete = QStringLiteral("Incomplete race file: missing race or gender sections.");

TEST(RaceFileStructureTest, AcceptsWholeFilesWithDeclarationsAndBlankLines)
{
    EXPECT_EQ(CheckMessage(WholeFile()), QStringLiteral("accepted"));
    QStringList lines = WholeFile();
    lines.insert(1, QStringLiteral("<?xml version=\"1.0\"?>"));  // two declarations before the root
    // This index already counts the second declaration inserted above, so the blank line lands
    // between Men and NumberComps.
    lines.insert(5, QStringLiteral("   "));
    lines.append(QString());
    EXPECT_EQ(CheckMessage(lines), QStringLiteral("accepted"));
}

TEST(RaceFileStructureTest, RefusesBrokenFilesAtTheirLine)
{
    struct Case {
        const char* what;
        int index;         // line replaced (0-based), -1 = none
        const char* line;  // its new text, or nullptr to remove it
        int insertAt;      // line inserted before (0-based), -1 = none
        const char* inserted;
        QString expected;
    };
    // A list entry must be a single line: the last three cases show that a line feed or carriage
    // return in it is refused even when the rest of the entry is blank.
    const Case cases[] = {
        {"closing root missing", 13, nullptr, -1, nullptr, incomplete},
        {"second Men", -1, nullptr, 10, "  <Men>", LineError(11)},
        {"Name value without closing tag", 7, "      <Name>Smith", -1, nullptr, LineError(8)},
        {"Comp with a value", 5, "    <Comp>x</Comp>", -1, nullptr, LineError(6)},
        {"Men with a value", 3, "  <Men>x</Men>", -1, nullptr, LineError(4)},
        {"declaration after the root", -1, nullptr, 2, "<?xml version=\"1.0\"?>", LineError(3)},
        {"line after the root closed", -1, nullptr, 14, "<Extra>1</Extra>", LineError(15)},
        {"wrong closing tag", 8, "    </Bib>", -1, nullptr, LineError(9)},
        {"closing tag with a rest", 8, "    </Comp>x", -1, nullptr, LineError(9)},
        {"no opening bracket", 4, "    NumberComps>1</NumberComps>", -1, nullptr, LineError(5)},
        {"empty name", 4, "    <>1", -1, nullptr, LineError(5)},
        {"bad name character", 4, "    <Number-Comps>1</Number-Comps>", -1, nullptr, LineError(5)},
        {"wrong root", 1, "<Race>", -1, nullptr, LineError(2)},
        {"root with a value", 1, "<KRB_USSA_FIS_Race>x</KRB_USSA_FIS_Race>", -1, nullptr, LineError(2)},
        {"Women missing", -1, nullptr, -1, nullptr, incomplete},  // handled below
        {"container left open", 11, "    <Notes>", -1, nullptr, LineError(13)},
        {"entry with a line feed", 6, "      <Bib>7</Bib>\n<Bib>8</Bib>", -1, nullptr, LineError(7)},
        {"entry ending in a carriage return", 6, "      <Bib>7</Bib>\r", -1, nullptr, LineError(7)},
        {"blank entry with a line feed", -1, nullptr, 4, "\n", LineError(5)},
    };
    for (const Case& c : cases) {
        QStringList lines = WholeFile();
        // Three lines have to go, 10 to 12, which one index cannot express, so the case is
        // recognised by its name. With another text there the sample would stay whole and be
        // accepted.
        if (QByteArray(c.what) == "Women missing") {
            lines.erase(lines.begin() + 10, lines.begin() + 13);
        } else {
            if (c.index >= 0) {
                if (c.line)
                    lines[c.index] = QString::fromUtf8(c.line);
                else
                    lines.removeAt(c.index);
            }
            if (c.insertAt >= 0)
                lines.insert(c.insertAt, QString::fromUtf8(c.inserted));
        }
        EXPECT_EQ(CheckMessage(lines), c.expected) << c.what;
    }
    EXPECT_EQ(CheckMessage(QStringList()), incomplete);
}

QString CheckMessage(QByteArrayView bytes)
{
    try {
        CheckRaceFileStructure(bytes);
        return QStringLiteral("accepted");
    } catch (const EReadError& e) {
        return e.Message();
    }
}

// The end follows every line, the last included, so a case that wants the file to stop at the
// closing root chops two bytes off.
QByteArray WithLineEnds(const QStringList& lines, const char* end = "\r\n")
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + end;
    return bytes;
}

// The bytes of a file: lines end in CR LF, and a CR or LF on its own is a
// break inside a line.
TEST(RaceFileStructureTest, BytesEndTheirLinesOnlyWithCrLf)
{
    const QByteArray whole = WithLineEnds(WholeFile());
    QByteArray crInside = whole;
    crInside.insert(whole.indexOf("<Bib>"), '\r');
    QByteArray doubleCr = whole;
    doubleCr.replace("<NumberComps>1</NumberComps>\r\n", "<NumberComps>1</NumberComps>\r\r\n");
    // A name far longer than sixteen bytes, and the root closed at the very
    // end of the bytes: the wide scans stop where the bytes do.
    QStringList longNames = WholeFile();
    longNames.insert(
        7, QStringLiteral("      <AVeryLongElementNameOfManyLetters_2>x</AVeryLongElementNameOfManyLetters_2>"));
    QStringList wrongLongName = longNames;
    // Changes the opening name only, and only in its last character, so a comparison that stopped
    // early would take the two names as equal.
    wrongLongName[7].replace(QStringLiteral("Letters_2>x"), QStringLiteral("Letters_3>x"));
    const struct {
        const char* what;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"CR LF", whole, QStringLiteral("accepted")},
        {"no line end after the last line", whole.chopped(2), QStringLiteral("accepted")},
        {"a blank line at the end", whole + "\r\n  \r\n", QStringLiteral("accepted")},
        {"LF alone", WithLineEnds(WholeFile(), "\n"), LineError(1)},
        {"CR alone", WithLineEnds(WholeFile(), "\r"), LineError(1)},
        {"a CR inside a line", crInside, LineError(7)},
        {"CR CR LF", doubleCr, LineError(5)},
        {"a CR after the last line", whole + "\r", LineError(15)},
        {"root closed without its last byte", whole.chopped(3), LineError(14)},
        {"a long name", WithLineEnds(longNames).chopped(2), QStringLiteral("accepted")},
        {"a long name closed as another", WithLineEnds(wrongLongName), LineError(8)},
        {"a byte beyond ASCII in a name",
         WithLineEnds(WholeFile())
             .replace("<Bib>7</Bib>",
                      "<B\xe9"
                      "b>7</B\xe9"
                      "b>"),
         LineError(7)},
        {"nothing", QByteArray(), incomplete},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckMessage(c.bytes), c.expected) << c.what;
}

// Whatever the damage, the bytes of the lines fail at the same line with the
// same message as the lines.
TEST(RaceFileStructureTest, BytesGiveTheAnswerOfTheirLines)
{
    const QStringList whole = WholeFile();
    const auto changed = [&whole](int index, const char* line) {
        QStringList lines = whole;
        if (line)
            lines[index] = QString::fromLatin1(line);
        else
            lines.removeAt(index);
        return lines;
    };
    // Several entries stop before a tag is complete, such as a lone opening bracket. A scan over
    // bytes could run on into the next line there, while one over a list entry cannot.
    const QStringList cases[] = {
        whole,
        changed(13, nullptr),
        changed(7, "      <Name>Smith"),
        changed(5, "    <Comp>x</Comp>"),
        changed(1, "<?xml version=\"1.0\"?>"),
        changed(8, "    </Bib>"),
        changed(8, "    </Comp>x"),
        changed(8, "    </Com>"),
        changed(8, "\t</Comp>\t"),
        changed(4, "    <>1"),
        changed(4, "    <Number-Comps>1</Number-Comps>"),
        changed(4, "    <NumberComps>1</NumberComps"),
        changed(4, "    <NumberComps>1</NumberComp>"),
        changed(4, "    <NumberComps>1<NumberComps>"),
        changed(3, "  <Women>"),
        changed(12, "  </Men>"),
        changed(11, "    <Notes>"),
        changed(0, "  <?xml version=\"1.0\"?>  "),
        changed(0, "<?xml?>"),
        changed(13, "</KRB_USSA_FIS_Race>x"),
        changed(2, "<"),
        changed(2, "</"),
        changed(2, "<x"),
        changed(9, "</"),
        whole.mid(0, 9),
        QStringList{QStringLiteral("<KRB_USSA_FIS_Race>"), QStringLiteral("</KRB_USSA_FIS_Race>")},
    };
    // Both answers are computed here and compared with each other, so a case needs no expected
    // message; the tests above fix the absolute answers.
    for (const QStringList& lines : cases)
        EXPECT_EQ(CheckMessage(WithLineEnds(lines)), CheckMessage(lines)) << qPrintable(lines.join(u'|'));
}

TEST(RaceFileStructureTest, RaiseRaceFileErrorNumbersFromOne)
{
    try {
        RaiseRaceFileError(0);
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), LineError(1));
    }
}

// ---------------------------------------------------------------- numbered backups

TEST(BackupSequenceNumberTest, OnlyFiveDigitsAfterTheRaceNameWithTheExtension)
{
    // Zero means that the name is no backup of this race, which is also the result for 00000.
    // Folders in front of the name and letter case make no difference.
    const QString race = QStringLiteral("/races/GS.Tindrel");
    struct Case {
        const char* name;
        int number;
    };
    const Case cases[] = {
        {"GS00017.Tindrel", 17}, {"/backups/GS00017.Tindrel", 17},
        {"gs00017.TINDREL", 17}, {"GS99999.Tindrel", 99999},
        {"GS200001.Tindrel", 0}, {"GS0017.Tindrel", 0},
        {"GS00017.txt", 0},      {"GS0001a.Tindrel", 0},
        {"SL00017.Tindrel", 0},  {"GS00017", 0},
        {"GS.Tindrel", 0},       {"GS00000.Tindrel", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackupSequenceNumber(QString::fromUtf8(c.name), race), c.number) << c.name;
    // The same name reads differently for another race. After GS come six digits, so it is no
    // backup of GS; after GS2 come the five digits 00001, giving 1.
    EXPECT_EQ(BackupSequenceNumber(QStringLiteral("GS200001.Tindrel"), QStringLiteral("GS2.Tindrel")), 1);
}

// Gives each test its own race file and the path of a backup folder that does not exist yet, nor
// does its parent. Either seed or the call under test creates them.
class BackupRaceFileTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        race = tmp.filePath(QStringLiteral("GS.Tindrel"));
        backups = tmp.filePath(QStringLiteral("data/Backups"));
        put(race, "race\r\n");
    }
    static void put(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The marker tells a file that cannot be opened from an empty one.
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Folders and hidden entries are listed too, so a leftover temporary file would show up in a
    // comparison.
    QStringList files() const
    {
        return QDir(backups).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Each file holds its own name as content, which lets a test see whether it was overwritten.
    void seed(const QStringList& names)
    {
        ASSERT_TRUE(QDir().mkpath(backups));
        for (const QString& n : names)
            put(QDir(backups).filePath(n), n.toUtf8());
    }
    QString backupMessage(int keep)
    {
        try {
            BackupRaceFile(race, backups, keep);
            return QStringLiteral("done");
        } catch (const EProgramError& e) {
            return e.Message();
        }
    }
    QTemporaryDir tmp;
    QString race;
    QString backups;
};

TEST_F(BackupRaceFileTest, NextNumberAfterTheHighestAndPrunesTheLowest)
{
    // Only the first two are backups of GS. The highest is 10, so the copy becomes 11, and keeping
    // 2 out of 3, 10 and 11 deletes 3. The others differ in digit count, race name or extension
    // and have to survive.
    seed({QStringLiteral("GS00003.Tindrel"), QStringLiteral("GS00010.Tindrel"), QStringLiteral("GS200001.Tindrel"),
          QStringLiteral("SL00050.Tindrel"), QStringLiteral("GS00040.txt")});
    EXPECT_EQ(backupMessage(2), QStringLiteral("done"));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("GS00010.Tindrel"), QStringLiteral("GS00011.Tindrel"),
                                    QStringLiteral("GS00040.txt"), QStringLiteral("GS200001.Tindrel"),
                                    QStringLiteral("SL00050.Tindrel")}));
    EXPECT_EQ(read(QDir(backups).filePath(QStringLiteral("GS00011.Tindrel"))), QByteArray("race\r\n"));
}

// The limits 0, 999 and -1 all switch pruning off, so three calls leave three files.
TEST_F(BackupRaceFileTest, CreatesTheFolderAndKeepsAllWithZeroOr999)
{
    EXPECT_EQ(backupMessage(0), QStringLiteral("done"));  // folder and parents created
    EXPECT_EQ(backupMessage(999), QStringLiteral("done"));
    EXPECT_EQ(backupMessage(-1), QStringLiteral("done"));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("GS00001.Tindrel"), QStringLiteral("GS00002.Tindrel"),
                                    QStringLiteral("GS00003.Tindrel")}));
    // The new copy counts towards the limit: number 4 is made and 1 to 3 are deleted.
    EXPECT_EQ(backupMessage(1), QStringLiteral("done"));
    EXPECT_EQ(files(), QStringList{QStringLiteral("GS00004.Tindrel")});
}

TEST_F(BackupRaceFileTest, AFullSequenceCopiesAndDeletesNothing)
{
    // Five digits end at 99999, so there is no next number although lower ones are free. The
    // refusal must come before pruning, or the limit of 1 would cost the backup 00001.
    seed({QStringLiteral("GS00001.Tindrel"), QStringLiteral("GS99999.Tindrel")});
    EXPECT_EQ(backupMessage(1), QStringLiteral("Backup sequence is full; existing backups were preserved."));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("GS00001.Tindrel"), QStringLiteral("GS99999.Tindrel")}));
}

TEST_F(BackupRaceFileTest, FailuresRaiseAndLeaveNoTemporaryFile)
{
    SetErrorLoggingOn(true);
    // The next name is taken by a folder: never replaced.
    seed({QStringLiteral("GS00001.Tindrel")});
    ASSERT_TRUE(QDir().mkpath(QDir(backups).filePath(QStringLiteral("GS00002.Tindrel"))));
    EXPECT_TRUE(backupMessage(1).startsWith(QStringLiteral("System Error. Code: "))) << backupMessage(1).toStdString();
    EXPECT_EQ(files(), (QStringList{QStringLiteral("GS00001.Tindrel"), QStringLiteral("GS00002.Tindrel")}));
    // The content is still the file's own name, so the old backup was neither pruned nor
    // overwritten although only 1 was to be kept.
    EXPECT_EQ(read(QDir(backups).filePath(QStringLiteral("GS00001.Tindrel"))), QByteArray("GS00001.Tindrel"));

    // The race file is missing.
    QDir(backups).rmdir(QStringLiteral("GS00002.Tindrel"));
    QFile::remove(race);
    EXPECT_TRUE(backupMessage(0).startsWith(QStringLiteral("Cannot create race backup: ")));
    EXPECT_EQ(files(), QStringList{QStringLiteral("GS00001.Tindrel")});

    // The backup folder cannot be made: a file stands where a parent should be.
    put(race, "race");
    put(tmp.filePath(QStringLiteral("blocked")), "x");
    backups = tmp.filePath(QStringLiteral("blocked/Backups"));
    EXPECT_EQ(backupMessage(0), QStringLiteral("Cannot create backup folder: ") + backups);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("RaceFileSafety 103 EWriteError")));
}

}  // namespace
